/*
 * Finds the raw-cotton book's last sheet and the days whose entries are on no sheet, and gathers
 * what the way out of a refused sheet needs. SalidaApuntesAnteriores takes the pending days, sets
 * aside those no sheet may bear, looks up the sheets from the first remaining day on and hands it
 * all to SalidaApuntesSinHoja.
 */
#include "datos/LibroContabilidadAlgodon.h"

#include "datos/CierreDelDia.h"
#include "vb/Conversion.h"
#include "vb/Fecha.h"
#include "vb/Texto.h"

namespace vexadat {

bool LibroContabilidadAlgodon::EsValido() {
    return TextoRequerido("Numero_Hoja", "Numero Hoja") && ValorRequerido("Fecha", "Fecha Asiento") &&
           ValorRequerido("Total_Hoja_Salidas", "Total Hoja Salidas") &&
           ValorRequerido("Total_Hoja_Entradas", "Total Hoja Entradas");
}

std::optional<LibroContabilidadAlgodon::Hoja> LibroContabilidadAlgodon::UltimaHoja() {
    const Lista l =
        LeerLista("SELECT TOP 1 Numero_Hoja, Fecha FROM Libro_Contabilidad_Algodon ORDER BY Fecha DESC");
    // Cells are addressed column first, then row; a null date counts as no sheet.
    if (!l || l->Filas() == 0 || (*l)(1, 0).esNull()) return std::nullopt;
    return Hoja{vb::Texto((*l)(0, 0)), vb::DateValue(vb::CDate((*l)(1, 0)))};
}

std::vector<vb::Fecha> LibroContabilidadAlgodon::DiasConApuntesSinHoja(vb::Fecha antesDe) {
    const Lista l = LeerLista(
        "SELECT DISTINCT Fecha_Asiento FROM Contabilidad_Algodon WHERE (Id_Libro_Contabilidad = 0 OR "
        "Id_Libro_Contabilidad IS NULL) AND Fecha_Asiento < ? ORDER BY Fecha_Asiento",
        {vb::Variant(vb::DateValue(antesDe))});
    std::vector<vb::Fecha> dias;
    for (std::size_t f = 0; l && f < l->Filas(); ++f) {
        const vb::Fecha dia = vb::DateValue(vb::CDate((*l)(0, f)));
        // DISTINCT still tells hours apart, so 05/03 08:00 and 05/03 17:00 come as two rows; the
        // date order puts them together and comparing with the last day kept is enough.
        if (dias.empty() || dias.back() != dia) dias.push_back(dia);
    }
    return dias;
}

CaminoSalida LibroContabilidadAlgodon::SalidaApuntesAnteriores(vb::Fecha fecha, bool conSuDia) {
    // The limit is exclusive, so counting the entries of 10/03 itself means asking for those
    // before 11/03.
    std::vector<vb::Fecha> dias =
        DiasConApuntesSinHoja(conSuDia ? vb::DateAdd("d", 1, vb::DateValue(fecha)) : fecha);
    // A day no sheet may bear (an older build stored the entry so) is mended in the entries' window.
    const std::vector<vb::Fecha> fuera = SacarDiasNoAdmitidos(*Conexion(), dias);
    // This return must come before the sheet query, which reads dias.front().
    if (dias.empty())
        return SalidaApuntesSinHoja(kLibroAlgodonBruto, dias, {}, fuera, kVentanaApuntesAlgodon);
    // A day on or before the book's last sheet is booked only once the sheets from it on are deleted.
    const std::optional<vb::Fecha> cierre = UltimoDiaCerrado(*Conexion());
    std::vector<HojaDeLibro> posteriores;
    const Lista hojas = LeerLista(
        "SELECT Numero_Hoja, Fecha, Numero_Paquete_SSCC FROM Libro_Contabilidad_Algodon WHERE Fecha >= ? "
        "ORDER BY Fecha, Numero_Hoja",
        {vb::Variant(dias.front())});
    for (std::size_t f = 0; hojas && f < hojas->Filas(); ++f) {
        const vb::Fecha dia = vb::DateValue(vb::CDate((*hojas)(1, f)));
        const vb::Variant& paquete = (*hojas)(2, f);
        // The first flag is set once seven days after the sheet have been closed: with the last
        // close on 20/03, a sheet of 13/03 has it and one of 14/03 does not. The second is set by
        // a package number other than null, empty or zero.
        posteriores.push_back({vb::Texto((*hojas)(0, f)), dia, cierre && vb::DateAdd("d", 7, dia) <= *cierre,
                               !paquete.esNull() && !paquete.esEmpty() && vb::CDbl(paquete) != 0});
    }
    return SalidaApuntesSinHoja(kLibroAlgodonBruto, dias, posteriores, fuera, kVentanaApuntesAlgodon);
}

}  // namespace vexadat
