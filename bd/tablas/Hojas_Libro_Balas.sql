CREATE TABLE Hojas_Libro_Balas (
    Id                              DOUBLE PRIMARY KEY NOT NULL,
    Numero_Hoja                     TEXT(4) COLLATE ES,
    Tren_Desmotado                  TEXT(1) COLLATE ES,
    Id_Tercero_Personal_Desmotadora DOUBLE,
    Fecha_Creacion                  DATETIME,
    Numero_Balas_Hoja               LONG,
    Peso_Hoja                       LONG,
    Numero_Balas_Acumuladas         LONG,
    Peso_Acumulado                  LONG,
    Diferencias_Repeso              LONG,
    Fecha_Repeso                    DATETIME,
    Numero_Paquete_SSCC             LONG,
    Usuario                         BYTE,
    Fecha_Alta                      DATETIME,
    Fecha_Modificacion              DATETIME
);
CREATE INDEX Hojas_Libro_Balas_Tren_Numero ON Hojas_Libro_Balas (Tren_Desmotado, Numero_Hoja);
-- The look-up of whether a party is named here, before he is deleted.
CREATE INDEX Hojas_Libro_Balas_Personal_Desmotadora ON Hojas_Libro_Balas (Id_Tercero_Personal_Desmotadora);
