#include "datos/ConfiguracionAlmacenes.h"

namespace vexadat {

bool ConfiguracionAlmacenes::EsValido() {
    return TextoRequerido("Codigo_Almacen", "Código Almacén") &&
           TextoRequerido("Denominacion_Almacen", "Denominación Almacén");
}

}  // namespace vexadat
