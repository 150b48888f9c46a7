CREATE TABLE Libro_Contabilidad_Algodon (
    Id                          DOUBLE PRIMARY KEY NOT NULL,
    Fecha                       DATETIME,
    Numero_Hoja                 TEXT(4) COLLATE ES,
    Total_Hoja_Salidas          LONG,
    Total_Hoja_Entradas         LONG,
    Acumulado_Anterior_Salidas  LONG,
    Acumulado_Anterior_Entradas LONG,
    Existencias                 LONG,
    Id_Personal_Desmotadora     DOUBLE,
    Numero_Paquete_SSCC         LONG,
    Usuario                     BYTE,
    Fecha_Alta                  DATETIME,
    Fecha_Modificacion          DATETIME
);
CREATE INDEX Libro_Contabilidad_Algodon_Fecha ON Libro_Contabilidad_Algodon (Fecha);
-- The look-up of whether a party is named here, before he is deleted.
CREATE INDEX Libro_Contabilidad_Algodon_Personal_Desmotadora ON Libro_Contabilidad_Algodon (Id_Personal_Desmotadora);
