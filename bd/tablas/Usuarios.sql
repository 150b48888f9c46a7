CREATE TABLE Usuarios (
    Id                         DOUBLE PRIMARY KEY NOT NULL,
    Codigo                     TEXT(6) COLLATE ES,
    Nombre                     TEXT(100) COLLATE ES,
    -- a password hash, never the password itself
    Contraseña                 TEXT(128) COLLATE ES,
    Pin                        LONG,
    Activo                     YESNO DEFAULT 0,
    Fecha_Ultima_Activacion    DATETIME,
    Fecha_Ultima_Desactivacion DATETIME,
    Importacion_Exportacion    YESNO DEFAULT 0,
    Contabilidad_Productos     YESNO DEFAULT 0,
    Recepcion                  YESNO DEFAULT 0,
    Productos_Desmotacion      YESNO DEFAULT 0,
    Configuracion              YESNO DEFAULT 0,
    Usuario                    BYTE,
    Fecha_Alta                 DATETIME,
    Fecha_Modificacion         DATETIME
);
