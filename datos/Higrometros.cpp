/*
 * Requires a hygrometer's description and both its limits, stopping at the first one missing.
 */
#include "datos/Higrometros.h"

namespace vexadat {

bool Higrometros::EsValido() {
    return TextoRequerido("Descripcion_Higrometro", "Descripción Higrometro") &&
           TextoRequerido("Valor_Maximo", "Valor_Maximo") && TextoRequerido("Valor_Minimo", "Valor_Minimo");
}

}  // namespace vexadat
