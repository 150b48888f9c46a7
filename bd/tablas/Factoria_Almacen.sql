-- Gins ('F') and warehouses of the region, offered as the producing gin of own production.
CREATE TABLE Factoria_Almacen (
    Codigo_Factoria_Almacen TEXT(2) COLLATE ES NOT NULL,
    Denominacion            TEXT(100) COLLATE ES,
    F_A                     TEXT(1) COLLATE ES NOT NULL,
    PRIMARY KEY (Codigo_Factoria_Almacen, F_A)
);
