CREATE TABLE Autorizados (
    Id                     DOUBLE PRIMARY KEY NOT NULL,
    Id_Tercero_Autorizador DOUBLE,
    Id_Tercero_Autorizado  DOUBLE,
    Cargo_Autorizado       TEXT(100) COLLATE ES,
    Usuario                BYTE,
    Fecha_Alta             DATETIME,
    Fecha_Modificacion     DATETIME
);
-- The look-ups of whether a party is named here, before he is deleted.
CREATE INDEX Autorizados_Autorizador ON Autorizados (Id_Tercero_Autorizador);
CREATE INDEX Autorizados_Autorizado ON Autorizados (Id_Tercero_Autorizado);
