CREATE TABLE Libro_Productos_Desmotacion (
    Id                          DOUBLE PRIMARY KEY NOT NULL,
    Fecha                       DATETIME,
    Numero_Hoja                 TEXT(4) COLLATE ES,
    Tipo_Producto               TEXT(1) COLLATE ES,
    Total_Hoja_Salidas          LONG,
    Total_Hoja_Entradas         LONG,
    Total_Balas_Salidas         LONG,
    Total_Balas_Entradas        LONG,
    Acumulado_Anterior_Salidas  LONG,
    Acumulado_Anterior_Entradas LONG,
    Existencias                 LONG,
    Acumulado_Balas_Salidas     LONG,
    Acumulado_Balas_Entradas    LONG,
    Existencias_Balas           LONG,
    Id_Personal_Desmotadora     DOUBLE,
    Numero_Paquete_SSCC         LONG,
    Usuario                     BYTE,
    Fecha_Alta                  DATETIME,
    Fecha_Modificacion          DATETIME
);
CREATE INDEX Libro_Productos_Desmotacion_Producto_Fecha ON Libro_Productos_Desmotacion (Tipo_Producto, Fecha);
-- The look-up of whether a party is named here, before he is deleted.
CREATE INDEX Libro_Productos_Desmotacion_Personal_Desmotadora ON Libro_Productos_Desmotacion (Id_Personal_Desmotadora);
