/*
 * Decides what stands in the way of making, deleting or writing behind a raw-cotton book sheet,
 * and builds the refusal's words together with the acts that clear it. Nothing is changed here:
 * the functions read the stored sheets, bales and closes and hand back text, a Negativa or a
 * CaminoSalida. One private function works out both the refusal and the way of a sheet's deletion,
 * so the two public ones that share it agree as long as the data has not changed between calls.
 */
#include "registro/basLibroContabilidadAlgodon.h"

#include "ado/Literales.h"
#include "datos/Balas.h"
#include "datos/CargasPorVolver.h"
#include "datos/CierreDelDia.h"
#include "produccion/basBalasTardias.h"
#include "produccion/basLibroBalas.h"
#include "registro/basBorradoHojas.h"
#include "registro/basRegistro.h"
#include "shell/Globales.h"
#include "shell/basRutinas.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace vexa {

std::string BalasQueEsperaHojaAlgodon(vb::Fecha fecha, std::vector<vexadat::CaminoSalida>* salidas) {
    fecha = vb::DateValue(fecha);
    // The same list picks the waiting bales and, below, the sheets that follow from them; the two
    // must not differ.
    const std::vector<std::string> trenes = TrenesQueAsientanAlgodon();
    const auto balas = oBalas->SinHojaLibroBalas(fecha, trenes);
    // Leaves before `salidas` is touched, so the caller's vector stays as it was.
    if (balas.empty()) return {};
    // Once the bale-book sheets are made, this book takes the raw cotton they consumed: the sheets of
    // their days after its last one, and of any day between with entries on no sheet, go before this
    // day's.
    const auto hojas = [&](const std::vector<vexadat::CaminoSalida>& caminos) {
        return HojasDelLibroTrasBalas(caminos, trenes, fecha, vexadat::kLibroAlgodonBruto,
                                      FechaUltimaHojaLibro(),
                                      oLibroContabilidadAlgodon->DiasConApuntesSinHoja(fecha));
    };
    return TextoBalasSinHojaLibro(
        balas, "No se creará la hoja del Libro de Contabilidad de Existencias de Algodón Sin Desmotar.",
        salidas, hojas);
}

vexadat::CaminoSalida SalidaHojasAlgodonDesde(vb::Fecha fecha) {
    fecha = vb::DateValue(fecha);
    const vexadat::Lista hojas = oLibroContabilidadAlgodon->LeerLista(
        "SELECT Min(Fecha), Max(Numero_Paquete_SSCC) FROM Libro_Contabilidad_Algodon WHERE Fecha >= ?",
        {vb::Variant(fecha)});
    // One packet number other than 0 among these sheets is enough for Max to bring it up, and the
    // whole run is then passed on as sent; null or 0 counts as not sent.
    if (!hojas || hojas->Filas() == 0) return {};
    return vexadat::BorrarHojasDesde(*ConexionBD, (*hojas)(0, 0),
                                     vb::IsNumeric((*hojas)(1, 0)) && vb::CDbl((*hojas)(1, 0)) != 0,
                                     vexadat::kLibroAlgodonBruto);
}

vexadat::CaminoSalida SalidaApunteAlgodonConHoja(vb::Fecha fecha) {
    return vexadat::GuardarEntreHojas(SalidaHojasAlgodonDesde(fecha), vexadat::kLibroAlgodonBruto);
}

namespace {

// The refusal of the book sheet's deletion and its way; both empty when it may go.
std::pair<Negativa, vexadat::CaminoSalida> BorradoHojaLibro(double id) {
    using T = vexadat::ActoSalida::Tipo;
    const vexadat::Lista hoja = oLibroContabilidadAlgodon->LeerLista(
        "SELECT Numero_Hoja, Fecha, Numero_Paquete_SSCC FROM Libro_Contabilidad_Algodon WHERE Id = " +
        IdSql(id));
    if (!hoja || hoja->Filas() == 0) return {};
    const std::string numero = vb::Texto((*hoja)(0, 0));
    const vb::Fecha fecha = vb::DateValue(vb::CDate((*hoja)(1, 0)));
    const bool enviada = vb::IsNumeric((*hoja)(2, 0)) && vb::CDbl((*hoja)(2, 0)) != 0;
    // Later means a higher number on the same day or after. Val compares as numbers, so sheet 10
    // follows sheet 9, which a text comparison would reverse.
    const vexadat::Lista posteriores = oLibroContabilidadAlgodon->LeerLista(
        "SELECT Numero_Hoja FROM Libro_Contabilidad_Algodon WHERE Fecha >= " +
        ado::SqlFecha(vb::Variant(fecha)) + " AND Val(Numero_Hoja) > " +
        ado::SqlNumero(vb::Variant(vb::Val(numero))) + " ORDER BY Val(Numero_Hoja)");
    const bool ultima = !posteriores || posteriores->Filas() == 0;
    // A sheet of 3 March counts as final once 10 March is closed.
    const bool cerrada = DiaCerrado(vb::DateAdd("d", 7, fecha));
    if (ultima && !cerrada && !enviada) return {};
    Negativa n;
    vexadat::CaminoSalida camino;
    // Goes in ahead of the sheets' deletion because the acts are listed in the order they must be
    // done.
    if (auto deshacer = vexadat::DeshacerCierresDesde(*ConexionBD, fecha, 7))
        camino.actos.push_back(std::move(*deshacer));
    if (!ultima) {
        // The query's numeric order makes its first and last rows the ends of the range: for sheet
        // 9 with 10, 11 and 12 after it, from 10 to 12.
        vexadat::ActoSalida borrar{T::BorrarHojasAlgodon};
        borrar.hoja = vb::Texto((*posteriores)(0, 0));
        borrar.hojaHasta = vb::Texto((*posteriores)(0, posteriores->Filas() - 1));
        camino.actos.push_back(std::move(borrar));
    }
    // Reached with no acts only by the book's last sheet, closed or sent, with no close to undo.
    if (camino.actos.empty()) camino.quien = "Solo la Orvania puede anular una hoja que ya se le envió.";
    vexadat::NombrarCargasPorVolver(*ConexionBD, camino);
    const std::string texto = vexadat::TextoSalida(camino);
    // Not being the last outranks the other two reasons: 717 is given even when the day is also
    // closed or the sheet sent. Below, closed outranks sent.
    if (!ultima) {
        n.mensaje = 717;
        n.extra = texto;
        return {std::move(n), std::move(camino)};
    }
    n.advertencia = true;
    n.texto =
        (cerrada ? "Siete días posteriores a la fecha de este asiento está cerrado.\rNo se procesará la "
                   "baja solicitada."
                 : "La hoja " + numero +
                       " del Libro de Contabilidad de Existencias de Algodón Sin Desmotar ya se envió a la "
                       "Orvania en un paquete: no puede borrarse.") +
        "\r" + texto;
    return {std::move(n), std::move(camino)};
}

}  // namespace

Negativa ComprobarBorradoHojaLibro(double id) {
    return BorradoHojaLibro(id).first;
}

vexadat::CaminoSalida SalidaBorradoHojaLibro(double id) {
    return BorradoHojaLibro(id).second;
}

}  // namespace vexa
