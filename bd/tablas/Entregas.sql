-- Importada_Orvania: -1 when the authority's deliveries package brought the delivery (the authority
-- issued it); 0 when typed at the gin; no value when an older build stored it, which did not keep it.
CREATE TABLE Entregas (
    Id                              DOUBLE PRIMARY KEY NOT NULL,
    Id_Tercero_Controlador          DOUBLE,
    Id_Tercero_Transportista        DOUBLE,
    Id_Relacion_Entrada             DOUBLE,
    Id_Tercero_Personal_Desmotadora DOUBLE,
    Codigo_Centro_Recepcion         TEXT(6) COLLATE ES,
    Id_Tercero_Cont_Calidad         DOUBLE,
    Codigo_Desmotadora_Origen       TEXT(2) COLLATE ES,
    Numero_Entrega                  TEXT(6) COLLATE ES,
    Peso_Bruto                      LONG,
    Numero_Documento_Calidad        LONG,
    Tara_Vehiculo                   LONG,
    Tara_Sacos                      LONG,
    Peso_Neto                       LONG,
    Fecha_Recepcion                 DATETIME,
    Hora_Recepcion                  DATETIME,
    Procedencia                     TEXT(10) COLLATE ES,
    Color                           TEXT(10) COLLATE ES,
    Grado                           TEXT(10) COLLATE ES,
    Hebra                           TEXT(10) COLLATE ES,
    Rendimiento                     TEXT(10) COLLATE ES,
    Otros                           TEXT(10) COLLATE ES,
    Tipo_Embalaje                   TEXT(1) COLLATE ES,
    Tipo_Recoleccion                TEXT(1) COLLATE ES,
    Matricula_Vehiculo_Traccion     TEXT(15) COLLATE ES,
    Matricula_Contenedor            TEXT(15) COLLATE ES,
    Tipo_Entrega                    TEXT(1) COLLATE ES,
    Entrega_Multiple                YESNO DEFAULT 0,
    Numero_Paquete_SSCC             LONG,
    Numero_Paquete                  LONG,
    Identificador_Jaula             TEXT(30) COLLATE ES,
    Observaciones_Transporte        TEXT(250) COLLATE ES,
    Humedad                         DOUBLE,
    Sano_Cabal_Comercial            YESNO DEFAULT 0,
    Plasticos                       YESNO DEFAULT 0,
    Boleta_Anulada                  YESNO DEFAULT 0,
    Impurezas                       DOUBLE,
    Usuario                         BYTE,
    Fecha_Alta                      DATETIME,
    Fecha_Modificacion              DATETIME,
    Importada_Orvania               LONG
);
CREATE INDEX Entregas_Fecha_Recepcion ON Entregas (Fecha_Recepcion);
CREATE UNIQUE INDEX Entregas_Centro_Numero ON Entregas (Codigo_Centro_Recepcion, Numero_Entrega);
-- The last delivery of a centre on a day or before it: the number a delivery out of its run can take.
CREATE INDEX Entregas_Centro_Fecha ON Entregas (Codigo_Centro_Recepcion, Fecha_Recepcion, Numero_Entrega);
-- The deliveries of a register sheet, and the earliest day of those on none. It replaces the index
-- Entregas_Id_Relacion_Entrada of earlier files, dropped when the file is opened.
CREATE INDEX Entregas_Relacion_Fecha ON Entregas (Id_Relacion_Entrada, Fecha_Recepcion);
-- The tare check of a delivery: the earlier deliveries of the same vehicle.
CREATE INDEX Entregas_Vehiculo ON Entregas (Matricula_Vehiculo_Traccion, Matricula_Contenedor, Identificador_Jaula);
-- The look-ups of whether a party is named here, before he is deleted.
CREATE INDEX Entregas_Controlador ON Entregas (Id_Tercero_Controlador);
CREATE INDEX Entregas_Transportista ON Entregas (Id_Tercero_Transportista);
CREATE INDEX Entregas_Personal_Desmotadora ON Entregas (Id_Tercero_Personal_Desmotadora);
CREATE INDEX Entregas_Cont_Calidad ON Entregas (Id_Tercero_Cont_Calidad);
-- The quality document number names one delivery: the look-up of the one that bears a number, and
-- the books' check of the numbers given to more than one.
CREATE INDEX Entregas_Documento_Calidad ON Entregas (Numero_Documento_Calidad);
