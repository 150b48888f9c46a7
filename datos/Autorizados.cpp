/*
 * Checks an authorisation link's two parties, authorising one first, stopping at the first
 * failure.
 */
#include "datos/Autorizados.h"

namespace vexadat {

bool Autorizados::EsValido() {
    return ValorRequerido("Id_Tercero_Autorizador", "Identificador de tercero autorizador") &&
           ValorRequerido("Id_Tercero_Autorizado", "Identificador de tercero autorizado");
}

}  // namespace vexadat
