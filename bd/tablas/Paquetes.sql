CREATE TABLE Paquetes (
    Id                    DOUBLE PRIMARY KEY NOT NULL,
    Tipo_Paquete          TEXT(2) COLLATE ES,
    Exportacion           YESNO DEFAULT 0,
    Numero_Paquete        LONG,
    Descripcion_Paquete   TEXT(100) COLLATE ES,
    Usuario               BYTE,
    Fecha_Alta            DATETIME,
    Fecha_Modificacion    DATETIME,
    Fecha_Emision_Paquete DATETIME,
    Registro_Oculto       YESNO DEFAULT 0
);
CREATE INDEX Paquetes_Tipo_Paquete ON Paquetes (Tipo_Paquete);
