CREATE TABLE Solicitudes_Terceros (
    Id                          DOUBLE PRIMARY KEY NOT NULL,
    Apellido1                   TEXT(100) COLLATE ES,
    Apellido2                   TEXT(100) COLLATE ES,
    Nombre                      TEXT(100) COLLATE ES,
    Cif_Nif                     TEXT(20) COLLATE ES,
    Numero_Solicitud_Pago_Unico TEXT(11) COLLATE ES
);
CREATE INDEX Solicitudes_Terceros_Cif_Nif ON Solicitudes_Terceros (Cif_Nif);
