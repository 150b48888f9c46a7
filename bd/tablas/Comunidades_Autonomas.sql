-- Reference data brought with the database; the program only reads it.
CREATE TABLE Comunidades_Autonomas (
    Codigo_Comunidad TEXT(2) COLLATE ES PRIMARY KEY NOT NULL,
    Descripcion      TEXT(100) COLLATE ES
);
