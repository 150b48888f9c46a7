CREATE TABLE Higrometros (
    Descripcion_Higrometro TEXT(100) COLLATE ES,
    Valor_Maximo           DOUBLE,
    Valor_Minimo           DOUBLE,
    Id                     DOUBLE PRIMARY KEY NOT NULL,
    Usuario                BYTE,
    Fecha_Alta             DATETIME,
    Fecha_Modificacion     DATETIME
);
