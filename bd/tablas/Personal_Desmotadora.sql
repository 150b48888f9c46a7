CREATE TABLE Personal_Desmotadora (
    Id                 DOUBLE PRIMARY KEY NOT NULL,
    Id_Tercero         DOUBLE,
    Cargo              TEXT(100) COLLATE ES,
    En_Virtud_De       TEXT(100) COLLATE ES,
    Usuario            BYTE,
    Fecha_Alta         DATETIME,
    Fecha_Modificacion DATETIME
);
