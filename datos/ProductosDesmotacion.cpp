#include "datos/ProductosDesmotacion.h"

namespace vexadat {

bool ProductosDesmotacion::EsValido() {
    return TextoRequerido("Numero_Albaran", "Numero de Albarán") &&
           TextoRequerido("Entrada_Salida", "Entrada - Salida") &&
           TextoRequerido("Tipo_Producto", "Tipo de Producto") &&
           TextoRequerido("Produccion", "Producción") && ValorRequerido("Fecha_Asiento", "Fecha Asiento") &&
           ValorRequerido("Cantidad", "Cantidad");
}

}  // namespace vexadat
