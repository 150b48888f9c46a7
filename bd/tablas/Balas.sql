CREATE TABLE Balas (
    Id                      DOUBLE PRIMARY KEY NOT NULL,
    Tren_Desmotado          TEXT(1) COLLATE ES,
    Numero_Bala             TEXT(5) COLLATE ES,
    Tipo_Bala               TEXT(1) COLLATE ES,
    Fecha_Creacion          DATETIME,
    Turno_Desmotacion       TEXT(1) COLLATE ES,
    Peso_Neto               LONG,
    Peso_Bruto              LONG,
    Peso_Arpillera          LONG,
    Modificacion_Peso_Neto  LONG,
    Fecha_Modificacion_Peso DATETIME,
    Id_Lote                 DOUBLE,
    Id_Higrometro           DOUBLE,
    Id_Hoja_Libro_Balas     DOUBLE,
    Humedad                 SINGLE,
    Numero_Paquete          LONG,
    Numero_Paquete_SSCC     LONG,
    Usuario                 BYTE,
    Fecha_Alta              DATETIME,
    Fecha_Modificacion      DATETIME
);
CREATE INDEX Balas_Id_Lote ON Balas (Id_Lote);
CREATE INDEX Balas_Id_Hoja_Libro_Balas ON Balas (Id_Hoja_Libro_Balas);
CREATE INDEX Balas_Numero_Bala ON Balas (Numero_Bala, Tren_Desmotado);
-- Bale numbers not written as five digits, for the duplicate check that compares numbers by value.
-- Its condition is written as the check's statement reaches the engine (text literals carry ES).
CREATE INDEX Balas_Numero_Irregular ON Balas (Tren_Desmotado)
    WHERE Numero_Bala NOT GLOB ('[0-9][0-9][0-9][0-9][0-9]' COLLATE ES);
-- The bales of a stand and day, for its bale-book sheet, and the stand's bales no sheet has taken yet
-- (without the second, the planner reads every earlier bale of the stand through the first).
CREATE INDEX Balas_Tren_Fecha ON Balas (Tren_Desmotado, Fecha_Creacion, Numero_Bala);
CREATE INDEX Balas_Tren_Sin_Hoja ON Balas (Tren_Desmotado, Id_Hoja_Libro_Balas, Fecha_Creacion);
