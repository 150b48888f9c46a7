/*
 * Checks the required fields of a raw-cotton entry, and offers two free checks that give an empty
 * text when the value is acceptable and the message otherwise.
 */
#include "datos/ContabilidadAlgodon.h"

#include "datos/ReglasCampos.h"
#include "vb/Texto.h"

namespace vexadat {

bool ContabilidadAlgodon::EsValido() {
    return TextoRequerido("Entrada_Salida", "Entrada - Salida") &&
           ValorRequerido("Fecha_Asiento", "Fecha Asiento") && ValorRequerido("Cantidad", "Cantidad");
}

std::string ConceptoAlgodonNoValido(std::string_view concepto) {
    if (!vb::Trim(concepto).empty()) return {};
    return "Por favor, introduzca el concepto del Asiento de Contabilida.";
}

std::string SignoAlgodonNoValido(std::string_view signo) {
    // The sign is compared untrimmed: "" and " " pass, "+ " does not.
    if (signo == "+" || signo == "-" || vb::Trim(signo).empty()) return {};
    return "debe ser +, - o un blanco";
}

}  // namespace vexadat
