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
-- A lot's stock rows found from its bales by stand and number, whatever gin code the stock number carries:
-- the statements that join them compare these very expressions.
CREATE INDEX Stock_Balas_Tren_Numero ON Stock_Balas (substr(Numero_Bala, 3, 1) COLLATE ES,
    substr(Numero_Bala, 4, 7) COLLATE ES);
