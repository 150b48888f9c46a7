CREATE TABLE Configuracion_Almacenes (
    Id                    DOUBLE PRIMARY KEY NOT NULL,
    Codigo_Almacen        TEXT(6) COLLATE ES,
    Denominacion_Almacen  TEXT(100) COLLATE ES,
    Direccion_Almacen     TEXT(100) COLLATE ES,
    Codigo_Postal_Almacen TEXT(5) COLLATE ES,
    Codigo_Provincia      TEXT(2) COLLATE ES,
    Codigo_Ine_Municipio  TEXT(3) COLLATE ES,
    Usuario               BYTE,
    Fecha_Alta            DATETIME,
    Fecha_Modificacion    DATETIME
);
