#include "datos/CierreDelDia.h"

namespace vexadat {

bool CierreDelDia::EsValido() {
    return ValorRequerido("Fecha_Cierre", "Fecha del Cierre");
}

}  // namespace vexadat
