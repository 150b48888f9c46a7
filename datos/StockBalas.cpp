/*
 * Requires a bale's number, type and origin, stopping at the first missing.
 */
#include "datos/StockBalas.h"

namespace vexadat {

bool StockBalas::EsValido() {
    return TextoRequerido("Numero_Bala", "Numero de Bala") && TextoRequerido("Tipo", "Tipo") &&
           TextoRequerido("Origen", "Origen");
}

}  // namespace vexadat
