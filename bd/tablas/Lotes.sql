CREATE TABLE Lotes (
    Id                              DOUBLE PRIMARY KEY NOT NULL,
    Tren_Desmotado                  TEXT(1) COLLATE ES,
    Numero_Lote                     TEXT(10) COLLATE ES,
    Tipo_Bala                       TEXT(1) COLLATE ES,
    Fecha_Creacion                  DATETIME,
    Peso                            LONG,
    Grado                           TEXT(7) COLLATE ES,
    Sistema_Desmotado               TEXT(1) COLLATE ES,
    Numero_Balas                    LONG,
    Id_Tercero_Personal_Desmotadora DOUBLE,
    Numero_Paquete                  LONG,
    Numero_Paquete_SSCC             LONG,
    Usuario                         BYTE,
    Fecha_Alta                      DATETIME,
    Fecha_Modificacion              DATETIME,
    Fecha_Mod_Lote                  DATETIME
);
-- The look-up of whether a party is named here, before he is deleted.
CREATE INDEX Lotes_Personal_Desmotadora ON Lotes (Id_Tercero_Personal_Desmotadora);
-- The lots of a type by day.
CREATE INDEX Lotes_Tipo_Fecha ON Lotes (Tipo_Bala, Fecha_Creacion);
-- A lot's key (its bale type and the value of its number), the type's highest number and a lot's
-- nearest numbers below and above, looked up on every save: the number is text ("005"), compared by
-- its value.
CREATE INDEX Lotes_Tipo_Numero ON Lotes (Tipo_Bala, jet_val(Numero_Lote));
