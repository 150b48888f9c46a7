CREATE TABLE Cierre_del_Dia (
    Id                  DOUBLE PRIMARY KEY NOT NULL,
    Id_Primer_Anticipo  DOUBLE,
    Id_Segundo_Anticipo DOUBLE,
    Id_Ayuda            DOUBLE,
    Fecha_Cierre        DATETIME,
    Usuario             BYTE,
    Numero_Paquete_SSCC LONG,
    Fecha_Alta          DATETIME,
    Fecha_Modificacion  DATETIME
);
CREATE INDEX Cierre_del_Dia_Fecha_Cierre ON Cierre_del_Dia (Fecha_Cierre);
