CREATE TABLE Productos_Desmotacion (
    Id                 DOUBLE PRIMARY KEY NOT NULL,
    Numero_Albaran     TEXT(15) COLLATE ES,
    Fecha_Asiento      DATETIME,
    Entrada_Salida     TEXT(1) COLLATE ES,
    Tipo_Producto      TEXT(1) COLLATE ES,
    Concepto           TEXT(80) COLLATE ES,
    Produccion         TEXT(1) COLLATE ES,
    Cantidad           LONG,
    Cantidad_Origen    LONG,
    Origen_Produccion  TEXT(2) COLLATE ES,
    Numero_Balas       LONG,
    Id_Libro_Balas     DOUBLE,
    Id_Libro_Productos DOUBLE,
    Id_Tercero         DOUBLE,
    Usuario            BYTE,
    Fecha_Alta         DATETIME,
    Fecha_Modificacion DATETIME
);
CREATE INDEX Productos_Desmotacion_Id_Libro_Productos ON Productos_Desmotacion (Id_Libro_Productos);
-- The entries a bale-book sheet posted, read when the sheet or a bale on it is deleted or corrected.
CREATE INDEX Productos_Desmotacion_Id_Libro_Balas ON Productos_Desmotacion (Id_Libro_Balas);
-- The look-up of whether a party is named here, before he is deleted.
CREATE INDEX Productos_Desmotacion_Id_Tercero ON Productos_Desmotacion (Id_Tercero);
