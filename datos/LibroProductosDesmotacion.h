#pragma once
// One sheet of the ginning-products stock book of one product: its date and number, the kilos and
// bales in and out on it, the carried totals, the opening stock and the signer.
#include "datos/ClaseTabla.h"

namespace vexadat {

class LibroProductosDesmotacion : public ClaseTabla {
public:
    LibroProductosDesmotacion()
        : ClaseTabla("Libro_Productos_Desmotacion",
                     Variantes{.generacionA = true, .memoVacioComoCero = true}) {}

    using ClaseTabla::sMensajeValidacion;

    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(vb::Fecha, Fecha, "Fecha")
    VEXA_DIA_LIBROS("Fecha", "La hoja del Libro de Productos de Desmotación")
    VEXA_PROPIEDAD(std::string, NumeroHoja, "Numero_Hoja")
    VEXA_PROPIEDAD(std::string, TipoProducto, "Tipo_Producto")
    VEXA_PROPIEDAD(std::int32_t, TotalHojaSalidas, "Total_Hoja_Salidas")
    VEXA_PROPIEDAD(std::int32_t, TotalHojaEntradas, "Total_Hoja_Entradas")
    VEXA_PROPIEDAD(std::int32_t, TotalBalasSalidas, "Total_Balas_Salidas")
    VEXA_PROPIEDAD(std::int32_t, TotalBalasEntradas, "Total_Balas_Entradas")
    VEXA_PROPIEDAD(std::int32_t, AcumuladoAnteriorSalidas, "Acumulado_Anterior_Salidas")
    VEXA_PROPIEDAD(std::int32_t, AcumuladoAnteriorEntradas, "Acumulado_Anterior_Entradas")
    VEXA_PROPIEDAD(std::int32_t, Existencias, "Existencias")
    VEXA_PROPIEDAD(std::int32_t, AcumuladoBalasSalidas, "Acumulado_Balas_Salidas")
    VEXA_PROPIEDAD(std::int32_t, AcumuladoBalasEntradas, "Acumulado_Balas_Entradas")
    VEXA_PROPIEDAD(std::int32_t, ExistenciasBalas, "Existencias_Balas")
    VEXA_PROPIEDAD(double, IdPersonalDesmotadora, "Id_Personal_Desmotadora")
    VEXA_PROPIEDAD(std::int32_t, NumeroPaqueteSSCC, "Numero_Paquete_SSCC")
    VEXA_PROPIEDADES_AUDITORIA(vb::Fecha)

    bool EsValido() override;
};

}  // namespace vexadat
