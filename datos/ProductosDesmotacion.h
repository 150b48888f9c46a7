#pragma once
// One entry of the ginning-products accounting: a dated movement of one product into or out of the
// stock, or a correction, with its links to the bale-book and products-book sheets.
#include "datos/ClaseTabla.h"

namespace vexadat {

class ProductosDesmotacion : public ClaseTabla {
public:
    ProductosDesmotacion()
        : ClaseTabla("Productos_Desmotacion", Variantes{.generacionA = true, .memoVacioComoCero = true}) {}

    using ClaseTabla::sMensajeValidacion;

    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(std::string, NumeroAlbaran, "Numero_Albaran")
    VEXA_PROPIEDAD(vb::Fecha, FechaAsiento, "Fecha_Asiento")
    VEXA_DIA_LIBROS("Fecha_Asiento", "El asiento de productos")
    VEXA_PROPIEDAD(std::string, EntradaSalida, "Entrada_Salida")
    VEXA_PROPIEDAD(std::string, TipoProducto, "Tipo_Producto")
    VEXA_PROPIEDAD(std::string, Concepto, "Concepto")
    VEXA_PROPIEDAD(std::string, Produccion, "Produccion")
    VEXA_PROPIEDAD(std::int32_t, Cantidad, "Cantidad")
    VEXA_PROPIEDAD(std::int32_t, CantidadOrigen, "Cantidad_Origen")
    VEXA_PROPIEDAD(std::string, OrigenProduccion, "Origen_Produccion")
    VEXA_PROPIEDAD(std::int32_t, NumeroBalas, "Numero_Balas")
    VEXA_PROPIEDAD(double, IdLibroBalas, "Id_Libro_Balas")
    VEXA_PROPIEDAD(double, IdLibroProductos, "Id_Libro_Productos")
    VEXA_PROPIEDAD(double, IdTercero, "Id_Tercero")
    VEXA_PROPIEDADES_AUDITORIA(vb::Fecha)

    bool EsValido() override;

    // The day an entry may carry (FechaNoAdmitidaEnLibros), as every path says it; empty when the books
    // can take it. Añadir and a change of date ask it (its declared day).
    static std::string FechaNoAdmitida(ado::Connection& c, vb::Fecha dia);
};

}  // namespace vexadat
