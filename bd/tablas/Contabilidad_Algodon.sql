CREATE TABLE Contabilidad_Algodon (
    Id                    DOUBLE PRIMARY KEY NOT NULL,
    Fecha_Asiento         DATETIME,
    Entrada_Salida        TEXT(1) COLLATE ES,
    Concepto              TEXT(100) COLLATE ES,
    Cantidad              LONG,
    Id_Libro_Contabilidad DOUBLE,
    Id_Relacion_Entrada   DOUBLE,
    Usuario               BYTE,
    Fecha_Alta            DATETIME,
    Fecha_Modificacion    DATETIME
);
CREATE INDEX Contabilidad_Algodon_Id_Libro_Contabilidad ON Contabilidad_Algodon (Id_Libro_Contabilidad);
-- The movement a register sheet or a bale-book sheet posted, read when the sheet is deleted.
CREATE INDEX Contabilidad_Algodon_Id_Relacion_Entrada ON Contabilidad_Algodon (Id_Relacion_Entrada);
