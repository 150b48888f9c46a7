#include "datos/ContabilidadAlgodon.h"

namespace vexadat {

bool ContabilidadAlgodon::EsValido() {
    return TextoRequerido("Entrada_Salida", "Entrada - Salida") &&
           ValorRequerido("Fecha_Asiento", "Fecha Asiento") && ValorRequerido("Cantidad", "Cantidad");
}

}  // namespace vexadat
