/*
 * Holds the rules for an entry of the products accounting: required fields, admissible day and
 * sign of the quantity. EsValido asks only the first, so the other two must be asked separately.
 */
#include "datos/ProductosDesmotacion.h"

#include "datos/FechaLibros.h"
#include "datos/ReglasCampos.h"

namespace vexadat {

bool ProductosDesmotacion::EsValido() {
    return TextoRequerido("Numero_Albaran", "Numero de Albarán") &&
           TextoRequerido("Entrada_Salida", "Entrada - Salida") &&
           TextoRequerido("Tipo_Producto", "Tipo de Producto") &&
           TextoRequerido("Produccion", "Producción") && ValorRequerido("Fecha_Asiento", "Fecha Asiento") &&
           ValorRequerido("Cantidad", "Cantidad");
}

std::string ProductosDesmotacion::FechaNoAdmitida(ado::Connection& c, vb::Fecha dia) {
    return FechaNoAdmitidaEnLibros(c, dia, "El asiento de productos");
}

std::string CantidadProductoNoValida(std::string_view operacion, std::int32_t cantidad) {
    // "M" with 5 gets the message; "M" with 0 or -5, or another operation with 5, gets the empty
    // text.
    if ((operacion != "M" && operacion != "N") || cantidad <= 0) return {};
    return "Está insertando un registro negativo. La cantidad no puede ser mayor que 0.";
}

}  // namespace vexadat
