-- One row (Registro 1): which security-code key is the gin's own, as the fingerprint of its values (never
-- the key itself). A key file whose fingerprint differs is another gin's and makes no code.
CREATE TABLE Clave_Seguridad_Factoria (
    Registro           LONG PRIMARY KEY NOT NULL CHECK (Registro = 1),
    Huella             TEXT(64) COLLATE ES NOT NULL,
    Usuario            BYTE,
    Fecha_Modificacion DATETIME
);
