CREATE TABLE Grado_Lotes (
    Id                 DOUBLE PRIMARY KEY NOT NULL,
    Grado              TEXT(7) COLLATE ES,
    Usuario            BYTE,
    Fecha_Alta         DATETIME,
    Fecha_Modificacion DATETIME
);
