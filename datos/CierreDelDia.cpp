/*
 * Works out which daily closes keep a day's books from changing and lists, in order, the acts that
 * clear the way. One query over Cierre_del_Dia gives the range to undo; BorrarHojasDesde puts that
 * act before the deletion of the sheets, and GuardarEntreHojas extends the same path with the
 * saving and whatever must be made again after it. The acts are described here, not carried out.
 */
#include "datos/CierreDelDia.h"

#include <algorithm>

#include "datos/CargasPorVolver.h"
#include "vb/Conversion.h"

namespace vexadat {

bool CierreDelDia::EsValido() {
    return ValorRequerido("Fecha_Cierre", "Fecha del Cierre");
}

std::optional<vb::Fecha> UltimoDiaCerrado(ado::Connection& c) {
    ado::Recordset rs;
    rs.Open("SELECT Max(Fecha_Cierre) FROM Cierre_del_Dia", c, ado::adOpenStatic, ado::adLockReadOnly);
    // Max over an empty table still gives one row, holding Null, so Eof alone would not tell that
    // no day is closed.
    if (rs.Eof() || rs.Fields(0).Value().esNull() || rs.Fields(0).Value().esEmpty()) return std::nullopt;
    return vb::DateValue(vb::CDate(rs.Fields(0).Value()));
}

std::optional<ActoSalida> DeshacerCierresDesde(ado::Connection& c, vb::Fecha dia, int dias) {
    ado::Recordset rs;
    // With `dia` the 1st and `dias` 7, closes from the 8th on count. The ascending order makes the
    // first row the range's start and the last its end.
    rs.Open(
        "SELECT Fecha_Cierre, Numero_Paquete_SSCC FROM Cierre_del_Dia WHERE Fecha_Cierre >= ? ORDER BY "
        "Fecha_Cierre",
        c, ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(vb::DateAdd("d", dias, vb::DateValue(dia)))});
    if (rs.Eof()) return std::nullopt;
    ActoSalida a{ActoSalida::Tipo::DeshacerCierres};
    a.dia = vb::DateValue(vb::CDate(rs.Fields(0).Value()));
    for (; !rs.Eof(); rs.MoveNext()) {
        a.hasta = vb::DateValue(vb::CDate(rs.Fields(0).Value()));
        const vb::Variant paquete = rs.Fields(1).Value();
        // One close with a nonzero package number marks the whole range as sent.
        a.enviado = a.enviado || (vb::IsNumeric(paquete) && vb::CDbl(paquete) != 0);
    }
    return a;
}

ActoSalida CerrarDeNuevo(const ActoSalida& deshacer) {
    ActoSalida cerrar{ActoSalida::Tipo::CerrarElDia};
    cerrar.dia = deshacer.dia;
    cerrar.hasta = deshacer.hasta;
    cerrar.enviado = deshacer.enviado;
    return cerrar;
}

CaminoSalida BorrarHojasDesde(ado::Connection& c, const vb::Variant& primera, bool enviadas,
                              const std::string& libro) {
    CaminoSalida camino;
    if (vb::IsNull(primera) || vb::Texto(primera).empty()) return camino;
    const vb::Fecha desde = vb::DateValue(vb::CDate(primera));
    // `enviadas` matters only when no close is found; that refusal carries no acts, so
    // GuardarEntreHojas returns it unchanged.
    if (auto deshacer = DeshacerCierresDesde(c, desde, 7))
        camino.actos.push_back(std::move(*deshacer));
    else if (enviadas) {
        camino.quien = "Solo la Orvania puede anular una hoja que ya se le envió.";
        return camino;
    }
    ActoSalida borrar{ActoSalida::Tipo::BorrarHojasLibros};
    borrar.dia = desde;
    borrar.libros = {libro};
    camino.actos.push_back(std::move(borrar));
    // The closes it undoes are made again: the loads to type again of their days come back first.
    NombrarCargasPorVolver(c, camino);
    return camino;
}

CaminoSalida GuardarEntreHojas(CaminoSalida camino, const std::string& libro) {
    if (camino.actos.empty()) return camino;
    // Copied, not referenced: the push_back calls below may reallocate the vector. `crear` is
    // likewise filled from `borrar` before the first of them.
    const std::optional<ActoSalida> deshacer = camino.actos.front().tipo == ActoSalida::Tipo::DeshacerCierres
                                                   ? std::optional<ActoSalida>(camino.actos.front())
                                                   : std::nullopt;
    const auto borrar = std::find_if(camino.actos.begin(), camino.actos.end(), [](const ActoSalida& a) {
        return a.tipo == ActoSalida::Tipo::BorrarHojasLibros;
    });
    std::optional<ActoSalida> crear;
    if (borrar != camino.actos.end()) {
        crear = ActoSalida{ActoSalida::Tipo::CrearHojasLibros};
        crear->dia = borrar->dia;
        crear->libros = {libro};
    }
    // Undo, delete becomes undo, delete, save, create, close again.
    camino.actos.push_back({ActoSalida::Tipo::GuardarApunte});
    if (crear) camino.actos.push_back(std::move(*crear));
    if (deshacer) camino.actos.push_back(CerrarDeNuevo(*deshacer));
    return camino;
}

}  // namespace vexadat
