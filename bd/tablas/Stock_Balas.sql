CREATE TABLE Stock_Balas (
    Id                 DOUBLE PRIMARY KEY NOT NULL,
    Numero_Bala        TEXT(10) COLLATE ES,
    Salida             YESNO DEFAULT 0,
    Tipo               TEXT(1) COLLATE ES,
    Origen             TEXT(1) COLLATE ES,
    Peso_Entrada       DOUBLE,
    Peso_Salida        DOUBLE,
    Usuario            BYTE,
    Fecha_Alta         DATETIME,
    Fecha_Modificacion DATETIME
);
CREATE INDEX Stock_Balas_Numero_Bala ON Stock_Balas (Numero_Bala);
