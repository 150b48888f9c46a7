CREATE TABLE ContratosTerceros (
    Id                 DOUBLE PRIMARY KEY NOT NULL,
    CifNif             TEXT(20) COLLATE ES,
    Contrato           TEXT(8) COLLATE ES,
    Fecha_Contrato     DATETIME,
    KilosContratados   DOUBLE,
    Adenda             YESNO DEFAULT 0,
    Numero_Paquete     LONG,
    Usuario            BYTE,
    Fecha_Alta         DATETIME,
    Fecha_Modificacion DATETIME
);
CREATE INDEX ContratosTerceros_CifNif ON ContratosTerceros (CifNif);
CREATE INDEX ContratosTerceros_Contrato ON ContratosTerceros (Contrato);
