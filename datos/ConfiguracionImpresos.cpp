/*
 * Accepts a row only with all four print settings present; && stops at the first missing one,
 * whose message stays.
 */
#include "datos/ConfiguracionImpresos.h"

namespace vexadat {

bool ConfiguracionImpresos::EsValido() {
    return ValorRequerido("Numero_Documento", "Número_Documento") &&
           ValorRequerido("Numero_Copias", "Numero de Copias") &&
           ValorRequerido("Previsualizar", "Previsualización") &&
           ValorRequerido("Dialogo_Impresion", "Diálogo Impresión");
}

}  // namespace vexadat
