/*
 * Requires a bale sheet's number, train, creation date, weight and bale count, in that order,
 * stopping at the first failure.
 */
#include "datos/HojasLibroBalas.h"

namespace vexadat {

bool HojasLibroBalas::EsValido() {
    return TextoRequerido("Numero_Hoja", "Número de Hoja") &&
           TextoRequerido("Tren_Desmotado", "Tren Desmotado") &&
           ValorRequerido("Fecha_Creacion", "Fecha Creación") && TextoRequerido("Peso_Hoja", "Peso Hoja") &&
           TextoRequerido("Numero_Balas_Hoja", "Nº de Balas de la Hoja");
}

}  // namespace vexadat
