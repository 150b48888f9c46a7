-- One row: the highest reference ever given to a letter to a grower without application. A letter's
-- reference is never given again, also when its row goes with a deleted delivery or grower.
CREATE TABLE Ultimo_Orden_Sin_Solicitud (
    Ultimo_Orden LONG NOT NULL
);
