-- Reference data brought with the database; a municipality code is unique only within its province.
CREATE TABLE Municipios_Ine (
    Codigo_Provincia     TEXT(2) COLLATE ES NOT NULL,
    Codigo_Ine_Municipio TEXT(3) COLLATE ES NOT NULL,
    Descripcion          TEXT(100) COLLATE ES,
    PRIMARY KEY (Codigo_Provincia, Codigo_Ine_Municipio)
);
