#include "registro/basLibroContabilidadAlgodon.h"

#include "ado/Literales.h"
#include "datos/Balas.h"
#include "intercambio/basCierresQueDeshacer.h"
#include "produccion/basLibroBalas.h"
#include "registro/basBorradoHojas.h"
#include "registro/basRegistro.h"
#include "shell/Globales.h"
#include "shell/basRutinas.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace vexa {

namespace {

// The book as the ways out name it.
constexpr const char* kLibroAlgodonBruto = "Libro de Contabilidad de Algodón Bruto";
// The window that lists its entries.
constexpr const char* kVentanaApuntes = "Contabilidad Algodón Sin Desmotar";

// The days, oldest first, before `antesDe` with raw-cotton entries on no sheet.
std::vector<vb::Fecha> DiasConApuntesSinHoja(vb::Fecha antesDe) {
    const vexadat::Lista l = oContabilidadAlgodon->LeerLista(
        "SELECT DISTINCT Fecha_Asiento FROM Contabilidad_Algodon WHERE (Id_Libro_Contabilidad = 0 OR "
        "Id_Libro_Contabilidad IS NULL) AND Fecha_Asiento < " +
        SqlDia(antesDe) + " ORDER BY Fecha_Asiento");
    std::vector<vb::Fecha> dias;
    for (std::size_t f = 0; l && f < l->Filas(); ++f) {
        const vb::Fecha dia = vb::DateValue(vb::CDate((*l)(0, f)));
        if (dias.empty() || dias.back() != dia) dias.push_back(dia);
    }
    return dias;
}

}  // namespace

vexadat::CaminoSalida SalidaApuntesAnteriores(vb::Fecha fecha, bool conSuDia) {
    std::vector<vb::Fecha> dias =
        DiasConApuntesSinHoja(conSuDia ? vb::DateAdd("d", 1, vb::DateValue(fecha)) : fecha);
    // A day no sheet may bear (an older build stored the entry so) is mended in the entries' window.
    const std::vector<vb::Fecha> fuera = oLibroContabilidadAlgodon->SacarDiasNoAdmitidos(*ConexionBD, dias);
    if (dias.empty())
        return vexadat::SalidaApuntesSinHoja(kLibroAlgodonBruto, dias, {}, fuera, kVentanaApuntes);
    // A day on or before the book's last sheet is booked only once the sheets from it on are deleted.
    std::vector<vexadat::HojaDeLibro> posteriores;
    const vexadat::Lista hojas = oLibroContabilidadAlgodon->LeerLista(
        "SELECT Numero_Hoja, Fecha, Numero_Paquete_SSCC FROM Libro_Contabilidad_Algodon WHERE Fecha >= " +
        SqlDia(dias.front()) + " ORDER BY Fecha, Numero_Hoja");
    for (std::size_t f = 0; hojas && f < hojas->Filas(); ++f) {
        const vb::Fecha dia = vb::DateValue(vb::CDate((*hojas)(1, f)));
        const vb::Variant& paquete = (*hojas)(2, f);
        posteriores.push_back({vb::Texto((*hojas)(0, f)), dia, DiaCerrado(vb::DateAdd("d", 7, dia)),
                               !paquete.esNull() && !paquete.esEmpty() && vb::CDbl(paquete) != 0});
    }
    return vexadat::SalidaApuntesSinHoja(kLibroAlgodonBruto, dias, posteriores, fuera, kVentanaApuntes);
}

std::string BalasQueEsperaHojaAlgodon(vb::Fecha fecha, std::vector<vexadat::CaminoSalida>* salidas) {
    fecha = vb::DateValue(fecha);
    const std::vector<std::string> trenes = TrenesQueAsientanAlgodon();
    const auto balas = oBalas->SinHojaLibroBalas(fecha, trenes);
    if (balas.empty()) return {};
    // Once the bale-book sheets are made, this book takes the raw cotton they consumed: the sheets of
    // their days after its last one, and of any day between with entries on no sheet, go before this
    // day's.
    const auto hojas = [&](const std::vector<vexadat::CaminoSalida>& caminos) {
        return HojasDelLibroTrasBalas(caminos, trenes, fecha, kLibroAlgodonBruto, FechaUltimaHojaLibro(),
                                      DiasConApuntesSinHoja(fecha));
    };
    return TextoBalasSinHojaLibro(
        balas, "No se creará la hoja del Libro de Contabilidad de Existencias de Algodón Sin Desmotar.",
        salidas, hojas);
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
    const vexadat::Lista posteriores = oLibroContabilidadAlgodon->LeerLista(
        "SELECT Numero_Hoja FROM Libro_Contabilidad_Algodon WHERE Fecha >= " +
        ado::SqlFecha(vb::Variant(fecha)) + " AND Val(Numero_Hoja) > " +
        ado::SqlNumero(vb::Variant(vb::Val(numero))) + " ORDER BY Val(Numero_Hoja)");
    const bool ultima = !posteriores || posteriores->Filas() == 0;
    const bool cerrada = DiaCerrado(vb::DateAdd("d", 7, fecha));
    if (ultima && !cerrada && !enviada) return {};
    Negativa n;
    vexadat::CaminoSalida camino;
    if (auto deshacer = DeshacerCierresDesde(fecha, 7)) camino.actos.push_back(std::move(*deshacer));
    if (!ultima) {
        vexadat::ActoSalida borrar{T::BorrarHojasAlgodon};
        borrar.hoja = vb::Texto((*posteriores)(0, 0));
        borrar.hojaHasta = vb::Texto((*posteriores)(0, posteriores->Filas() - 1));
        camino.actos.push_back(std::move(borrar));
    }
    if (camino.actos.empty()) camino.quien = "Solo la Orvania puede anular una hoja que ya se le envió.";
    const std::string texto = vexadat::TextoSalida(camino);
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
