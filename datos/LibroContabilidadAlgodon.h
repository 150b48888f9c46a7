#pragma once
// One sheet of the raw-cotton stock book: its number and date, the kilos in and out on it, the
// totals carried from earlier sheets, the opening stock, the signer and the package that sent it.
#include <optional>
#include <string>

#include "datos/ClaseTabla.h"

namespace vexadat {

class LibroContabilidadAlgodon : public ClaseTabla {
public:
    LibroContabilidadAlgodon()
        : ClaseTabla("Libro_Contabilidad_Algodon",
                     Variantes{.generacionA = true, .memoVacioComoCero = true}) {}

    using ClaseTabla::sMensajeValidacion;

    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(vb::Fecha, Fecha, "Fecha")
    VEXA_DIA_LIBROS("Fecha", "La hoja del Libro de Contabilidad de Existencias de Algodón Sin Desmotar")
    VEXA_PROPIEDAD(std::string, NumeroHoja, "Numero_Hoja")
    VEXA_PROPIEDAD(std::int32_t, TotalHojaSalidas, "Total_Hoja_Salidas")
    VEXA_PROPIEDAD(std::int32_t, TotalHojaEntradas, "Total_Hoja_Entradas")
    VEXA_PROPIEDAD(std::int32_t, AcumuladoAnteriorSalidas, "Acumulado_Anterior_Salidas")
    VEXA_PROPIEDAD(std::int32_t, AcumuladoAnteriorEntradas, "Acumulado_Anterior_Entradas")
    VEXA_PROPIEDAD(std::int32_t, Existencias, "Existencias")
    VEXA_PROPIEDAD(double, IdPersonalDesmotadora, "Id_Personal_Desmotadora")
    VEXA_PROPIEDAD(std::int32_t, NumeroPaqueteSSCC, "Numero_Paquete_SSCC")
    VEXA_PROPIEDADES_AUDITORIA(vb::Fecha)

    bool EsValido() override;

    // The book's last sheet: its number and date (a sheet a date, in date order).
    struct Hoja {
        std::string numero;
        vb::Fecha fecha;
    };
    std::optional<Hoja> UltimaHoja();
};

}  // namespace vexadat
