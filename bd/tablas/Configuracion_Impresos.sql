CREATE TABLE Configuracion_Impresos (
    Id                 DOUBLE PRIMARY KEY NOT NULL,
    Numero_Documento   TEXT(2) COLLATE ES,
    Numero_Copias      SHORT,
    Previsualizar      YESNO DEFAULT 0,
    Dialogo_Impresion  YESNO DEFAULT 0,
    Usuario            BYTE,
    Fecha_Alta         DATETIME,
    Fecha_Modificacion DATETIME
);
