CREATE TABLE Cultivadores_Entrega (
    Id                          DOUBLE PRIMARY KEY NOT NULL,
    Id_Tercero_Autorizado       DOUBLE,
    Id_Tercero_Cultivador       DOUBLE,
    Id_Entrega                  DOUBLE,
    Comunidad_Autonoma          TEXT(2) COLLATE ES,
    Peso_Neto                   LONG,
    Cultivador_Sin_Solicitud    YESNO DEFAULT 0,
    NumeroContrato1             TEXT(8) COLLATE ES,
    NumeroContrato2             TEXT(8) COLLATE ES,
    KilosContrato1              DOUBLE,
    KilosContrato2              DOUBLE,
    Usuario                     BYTE,
    Fecha_Alta                  DATETIME,
    Fecha_Modificacion          DATETIME,
    Numero_Solicitud_Pago_Unico TEXT(11) COLLATE ES
);
CREATE INDEX Cultivadores_Entrega_Id_Entrega ON Cultivadores_Entrega (Id_Entrega);
CREATE INDEX Cultivadores_Entrega_Cultivador ON Cultivadores_Entrega (Id_Tercero_Cultivador);
-- The kilos a contract already has, as first or as second contract of a delivery, each with its
-- delivery (whether it was annulled): the sums read these indexes alone. They replace the indexes
-- Cultivadores_Entrega_Contrato1 and _Contrato2 of earlier files, dropped when the file is opened.
CREATE INDEX Cultivadores_Entrega_Contrato1_Entrega ON Cultivadores_Entrega (NumeroContrato1, KilosContrato1, Id_Entrega);
CREATE INDEX Cultivadores_Entrega_Contrato2_Entrega ON Cultivadores_Entrega (NumeroContrato2, KilosContrato2, Id_Entrega);
-- The look-up of whether a party is named here, before he is deleted.
CREATE INDEX Cultivadores_Entrega_Autorizado ON Cultivadores_Entrega (Id_Tercero_Autorizado);
