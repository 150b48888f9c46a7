#include "datos/ContabilidadAlgodon.h"

#include "datos/ReglasCampos.h"
#include "vb/Texto.h"

namespace vexadat {

bool ContabilidadAlgodon::EsValido() {
    return TextoRequerido("Entrada_Salida", "Entrada - Salida") &&
           ValorRequerido("Fecha_Asiento", "Fecha Asiento") && ValorRequerido("Cantidad", "Cantidad");
}

bool ConceptoAlgodonValido(std::string_view concepto) {
    return !vb::Trim(concepto).empty();
}

}  // namespace vexadat
