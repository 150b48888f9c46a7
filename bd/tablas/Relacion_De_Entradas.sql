CREATE TABLE Relacion_De_Entradas (
    Id                      DOUBLE PRIMARY KEY NOT NULL,
    Numero_Relacion         TEXT(4) COLLATE ES,
    Codigo_Centro_Recepcion TEXT(6) COLLATE ES,
    Fecha_Relacion          DATETIME,
    Numero_Entregas         LONG,
    Peso_Total              LONG,
    Id_Tercero_Desmotadora  DOUBLE,
    Id_Tercero_Controlador  DOUBLE,
    Numero_Paquete          LONG,
    Numero_Paquete_SSCC     LONG,
    Usuario                 BYTE,
    Fecha_Alta              DATETIME,
    Fecha_Modificacion      DATETIME
);
-- The register sheet's number and its place in date order, checked when a sheet is made.
CREATE INDEX Relacion_De_Entradas_Centro_Numero ON Relacion_De_Entradas (Codigo_Centro_Recepcion, Numero_Relacion);
CREATE INDEX Relacion_De_Entradas_Fecha ON Relacion_De_Entradas (Fecha_Relacion);
-- The look-ups of whether a party is named here, before he is deleted.
CREATE INDEX Relacion_De_Entradas_Desmotadora ON Relacion_De_Entradas (Id_Tercero_Desmotadora);
CREATE INDEX Relacion_De_Entradas_Controlador ON Relacion_De_Entradas (Id_Tercero_Controlador);
