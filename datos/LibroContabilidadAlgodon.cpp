#include "datos/LibroContabilidadAlgodon.h"

#include "vb/Conversion.h"
#include "vb/Fecha.h"

namespace vexadat {

bool LibroContabilidadAlgodon::EsValido() {
    return TextoRequerido("Numero_Hoja", "Numero Hoja") && ValorRequerido("Fecha", "Fecha Asiento") &&
           ValorRequerido("Total_Hoja_Salidas", "Total Hoja Salidas") &&
           ValorRequerido("Total_Hoja_Entradas", "Total Hoja Entradas");
}

std::optional<LibroContabilidadAlgodon::Hoja> LibroContabilidadAlgodon::UltimaHoja() {
    const Lista l =
        LeerLista("SELECT TOP 1 Numero_Hoja, Fecha FROM Libro_Contabilidad_Algodon ORDER BY Fecha DESC");
    if (!l || l->Filas() == 0 || (*l)(1, 0).esNull()) return std::nullopt;
    return Hoja{vb::Texto((*l)(0, 0)), vb::DateValue(vb::CDate((*l)(1, 0)))};
}

}  // namespace vexadat
