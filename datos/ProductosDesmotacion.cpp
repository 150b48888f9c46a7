#include "datos/ProductosDesmotacion.h"

#include "datos/FechaLibros.h"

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

void ProductosDesmotacion::ComprobarDuplicado(ado::Connection& c) {
    ComprobarFechaNueva(
        ObtenerValorCampo("Fecha_Asiento"), nullptr, [&](vb::Fecha dia) { return FechaNoAdmitida(c, dia); },
        "Añadir");
}

void ProductosDesmotacion::ComprobarCambio(ado::Connection& c, ado::Recordset& fila) {
    const vb::Variant antes = fila.Fields("Fecha_Asiento").Value();
    ComprobarFechaNueva(
        ObtenerValorCampo("Fecha_Asiento"), &antes, [&](vb::Fecha dia) { return FechaNoAdmitida(c, dia); },
        "Actualizar");
}

}  // namespace vexadat
