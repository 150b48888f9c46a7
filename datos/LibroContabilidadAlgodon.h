#pragma once
// One sheet of the raw-cotton stock book: its number and date, the kilos in and out on it, the
// totals carried from earlier sheets, the opening stock, the signer and the package that sent it.
#include <optional>
#include <string>
#include <vector>

#include "datos/CaminoSalida.h"
#include "datos/ClaseTabla.h"
#include "vb/Fecha.h"

namespace vexadat {

// The book as the ways out name it, and the window that lists its entries.
inline constexpr const char* kLibroAlgodonBruto = "Libro de Contabilidad de Algodón Bruto";
inline constexpr const char* kVentanaApuntesAlgodon = "Contabilidad Algodón Sin Desmotar";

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

    // The days, oldest first, before `antesDe` with raw-cotton entries on no sheet.
    std::vector<vb::Fecha> DiasConApuntesSinHoja(vb::Fecha antesDe);
    // The way out of a sheet refused for entries of earlier days on no sheet: the sheet of each of those
    // days, the earliest first; the book's sheets from the first of them on deleted before, the last
    // first, and made again among them. Who alone can mend it when one of those sheets cannot be
    // deleted. With `conSuDia` the entries of that day count too (a sheet of a day the book has passed).
    // The book's window and the day close ask it here.
    CaminoSalida SalidaApuntesAnteriores(vb::Fecha fecha, bool conSuDia = false);
};

}  // namespace vexadat
