/*
 * Requires a bale line's number, type, origin and weight; the first one missing sets the message.
 */
#include "datos/ContabilidadBalas.h"

namespace vexadat {

bool ContabilidadBalas::EsValido() {
    return TextoRequerido("Numero_Bala", "Numero de Bala") && TextoRequerido("Tipo", "Tipo") &&
           TextoRequerido("Origen", "Origen") && ValorRequerido("Peso", "Peso");
}

}  // namespace vexadat
