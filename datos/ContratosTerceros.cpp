#include "datos/ContratosTerceros.h"

namespace vexadat {

bool ContratosTerceros::EsValido() {
    return TextoRequerido("Contrato", "Número Contrato") && TextoRequerido("CifNif", "CifNif");
}

}  // namespace vexadat
