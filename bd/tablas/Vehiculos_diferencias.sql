-- Vehicles whose deliveries were weighed with different tares (the anomalous-tares report joins it).
CREATE VIEW Vehiculos_diferencias AS
SELECT Matricula_Vehiculo_Traccion, Matricula_Contenedor, Identificador_Jaula,
       Max(Tara_Vehiculo) AS MAXIMO, Min(Tara_Vehiculo) AS MINIMO
FROM Entregas
GROUP BY Matricula_Vehiculo_Traccion, Matricula_Contenedor, Identificador_Jaula
HAVING Max(Tara_Vehiculo) <> Min(Tara_Vehiculo);
