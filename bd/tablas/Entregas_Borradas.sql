-- The loads deleted from the deliveries list to be typed again under another number (to make room for a
-- load of an earlier day): what recognises each and the quality document (Anexo 2) it came with, which
-- is its own paper. A row goes when its load is stored again; one the clerk says will not come back stays,
-- dismissed, with who dismissed it and when.
CREATE TABLE Entregas_Borradas (
    Id                       DOUBLE PRIMARY KEY NOT NULL,
    Codigo_Centro_Recepcion  TEXT(6) COLLATE ES,
    Numero_Entrega           TEXT(6) COLLATE ES,
    Fecha_Recepcion          DATETIME,
    Id_Tercero_Cultivador    DOUBLE,
    Cultivador               TEXT(250) COLLATE ES,
    Numero_Documento_Calidad LONG,
    Peso_Bruto               LONG,
    Peso_Neto                LONG,
    Usuario                  BYTE,
    Fecha_Alta               DATETIME,
    Fecha_Descarte           DATETIME,
    Usuario_Descarte         BYTE
);
-- The loads of a centre still to type again, by day and number: what a refusal names.
CREATE INDEX Entregas_Borradas_Centro ON Entregas_Borradas (Codigo_Centro_Recepcion, Fecha_Recepcion, Numero_Entrega);
-- The one of a grower at a centre, whose quality document the editor proposes.
CREATE INDEX Entregas_Borradas_Cultivador ON Entregas_Borradas (Codigo_Centro_Recepcion, Id_Tercero_Cultivador, Fecha_Recepcion);
-- The one a stored load brings again, by its quality document.
CREATE INDEX Entregas_Borradas_Documento_Calidad ON Entregas_Borradas (Numero_Documento_Calidad);
-- The loads still to type again (not dismissed), by day: what every sheet and close of their day or later
-- names.
CREATE INDEX Entregas_Borradas_Pendientes ON Entregas_Borradas (Fecha_Descarte, Fecha_Recepcion);
