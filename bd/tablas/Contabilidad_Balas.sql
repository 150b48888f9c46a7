CREATE TABLE Contabilidad_Balas (
    Id                 DOUBLE PRIMARY KEY NOT NULL,
    Numero_Bala        TEXT(10) COLLATE ES,
    Tipo               TEXT(1) COLLATE ES,
    Origen             TEXT(1) COLLATE ES,
    Origen_Produccion  TEXT(2) COLLATE ES,
    Peso               DOUBLE,
    Id_Productos       DOUBLE,
    Usuario            BYTE,
    Fecha_Alta         DATETIME,
    Fecha_Modificacion DATETIME
);
CREATE INDEX Contabilidad_Balas_Id_Productos ON Contabilidad_Balas (Id_Productos);
CREATE INDEX Contabilidad_Balas_Numero_Bala ON Contabilidad_Balas (Numero_Bala);
