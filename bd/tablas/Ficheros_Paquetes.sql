-- One row per package file recorded as made (the daily file under type "10"): the folder it was
-- written in, so that every workstation of the gin looks for it there; whether it was seen under its
-- own name; and whether the clerk has been told that it is missing.
CREATE TABLE Ficheros_Paquetes (
    Tipo_Paquete   TEXT(2) COLLATE ES NOT NULL,
    Numero_Paquete LONG NOT NULL,
    Carpeta        TEXT(255) COLLATE ES NOT NULL,
    Nombrado       YESNO DEFAULT 0,
    Avisado        YESNO DEFAULT 0,
    Fecha_Alta     DATETIME
);
CREATE UNIQUE INDEX Ficheros_Paquetes_Tipo_Numero ON Ficheros_Paquetes (Tipo_Paquete, Numero_Paquete);
CREATE INDEX Ficheros_Paquetes_Pendientes ON Ficheros_Paquetes (Nombrado, Avisado);
CREATE INDEX Ficheros_Paquetes_Carpeta ON Ficheros_Paquetes (Carpeta);
