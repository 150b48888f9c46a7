/*
 * Accepts a register sheet when its number, date and delivery count pass, stopping at the first
 * failure.
 */
#include "datos/RelacionDeEntradas.h"

namespace vexadat {

bool RelacionDeEntradas::EsValido() {
    return TextoRequerido("Numero_Relacion", "Número de Relacion") &&
           ValorRequerido("Fecha_Relacion", "Fecha Relacion") &&
           TextoRequerido("Numero_Entregas", "Numero de Entregas");
}

}  // namespace vexadat
