CREATE TABLE Personal_Desmotadora (
    Id                 DOUBLE PRIMARY KEY NOT NULL,
    Id_Tercero         DOUBLE,
    Cargo              TEXT(100) COLLATE ES,
    En_Virtud_De       TEXT(100) COLLATE ES,
    Usuario            BYTE,
    Fecha_Alta         DATETIME,
    Fecha_Modificacion DATETIME
);
-- The look-up of whether a party is named here, before he is deleted.
CREATE INDEX Personal_Desmotadora_Id_Tercero ON Personal_Desmotadora (Id_Tercero);
