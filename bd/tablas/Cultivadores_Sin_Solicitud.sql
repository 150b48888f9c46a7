CREATE TABLE Cultivadores_Sin_Solicitud (
    Id          DOUBLE PRIMARY KEY NOT NULL,
    Id_Tercero  DOUBLE,
    Id_Firmante DOUBLE,
    Id_Entrega  DOUBLE,
    Fecha       TEXT(20) COLLATE ES,
    -- numeric, so that MAX(Orden) + 1 gives the next number past 9, 99 ...
    Orden       LONG
);
CREATE INDEX Cultivadores_Sin_Solicitud_Orden ON Cultivadores_Sin_Solicitud (Orden);
CREATE INDEX Cultivadores_Sin_Solicitud_Id_Entrega ON Cultivadores_Sin_Solicitud (Id_Entrega);
-- The look-ups of whether a party is named here, before he is deleted.
CREATE INDEX Cultivadores_Sin_Solicitud_Id_Tercero ON Cultivadores_Sin_Solicitud (Id_Tercero);
CREATE INDEX Cultivadores_Sin_Solicitud_Id_Firmante ON Cultivadores_Sin_Solicitud (Id_Firmante);
