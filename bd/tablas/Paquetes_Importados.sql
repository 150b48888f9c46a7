-- One row per package the gin imported that became the last one of its type: the date it carried, so
-- that when a later package of the type is undone the date beside the counter is this one's again.
CREATE TABLE Paquetes_Importados (
    Tipo_Paquete          TEXT(2) COLLATE ES NOT NULL,
    Numero_Paquete        LONG NOT NULL,
    Fecha_Emision_Paquete DATETIME,
    Fecha_Alta            DATETIME
);
CREATE UNIQUE INDEX Paquetes_Importados_Tipo_Numero ON Paquetes_Importados (Tipo_Paquete, Numero_Paquete);
