namespace comun {}
