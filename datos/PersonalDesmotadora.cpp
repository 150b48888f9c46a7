/*
 * Checks a staff row's required fields in turn; the first that fails ends the check.
 */
#include "datos/PersonalDesmotadora.h"

namespace vexadat {

bool PersonalDesmotadora::EsValido() {
    return TextoRequerido("Id_Tercero", "Identificador Tercero") && TextoRequerido("Cargo", "Cargo") &&
           TextoRequerido("En_Virtud_De", "En Virtud De");
}

}  // namespace vexadat
