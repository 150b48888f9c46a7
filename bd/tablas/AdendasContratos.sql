CREATE TABLE AdendasContratos (
    Id                 DOUBLE PRIMARY KEY NOT NULL,
    Id_Contrato        DOUBLE,
    Numero_Adenda      LONG,
    Kilos_Adenda       DOUBLE,
    Fecha_Adenda       DATETIME,
    Usuario            BYTE,
    Fecha_Alta         DATETIME,
    Fecha_Modificacion DATETIME
);
CREATE INDEX AdendasContratos_Id_Contrato ON AdendasContratos (Id_Contrato);
