#include "datos/Lotes.h"

#include <utility>
#include <vector>

#include "ado/Literales.h"
#include "datos/Balas.h"
#include "datos/FechaLibros.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"

namespace vexadat {

bool Lotes::EsValido() {
    return TextoRequerido("Numero_Lote", "Número de Lote") &&
           TextoRequerido("Tren_Desmotado", "Tren Desmotado") && TextoRequerido("Tipo_Bala", "Tipo Bala") &&
           ValorRequerido("Fecha_Creacion", "Fecha Creación") && TextoRequerido("Peso", "Peso") &&
           TextoRequerido("Numero_Balas", "Nº de Balas");
}

std::string Lotes::FechaNoAdmitida(ado::Connection& c, std::string_view numero, vb::Fecha dia) {
    return FechaNoAdmitidaEnLibros(c, dia, "El lote " + std::string(numero));
}

namespace {

std::string Dia(const vb::Variant& v) {
    return v.esNull() || v.esEmpty() ? std::string() : vb::Format(vb::Variant(vb::CDate(v)), "dd/mm/yyyy");
}

std::string TextoDe(const vb::Variant& v) {
    return v.esNull() || v.esEmpty() ? std::string() : vb::Texto(v);
}

// The first stored lot the statement finds (Id, stand, number, date, bale count).
std::optional<Lotes::Guardado> Primero(ado::Connection& c, const std::string& sql,
                                       std::vector<vb::Variant> parametros) {
    ado::Recordset rs;
    rs.Open("SELECT Id, Tren_Desmotado, Numero_Lote, Fecha_Creacion, Numero_Balas FROM Lotes WHERE " + sql, c,
            ado::adOpenStatic, ado::adLockReadOnly, std::move(parametros));
    if (rs.Eof()) return std::nullopt;
    const vb::Variant balas = rs.Fields(4).Value();
    return Lotes::Guardado{vb::CDbl(rs.Fields(0).Value()), TextoDe(rs.Fields(1).Value()),
                           TextoDe(rs.Fields(2).Value()), Dia(rs.Fields(3).Value()),
                           balas.esNull() || balas.esEmpty() ? 0L : static_cast<long>(vb::CDbl(balas))};
}

}  // namespace

std::optional<Lotes::Guardado> Lotes::ConSuNumero(ado::Connection& c, std::string_view tipo,
                                                  std::string_view numero, double propio) {
    return Primero(c, "Tipo_Bala = ? AND Val(Numero_Lote) = ? AND Id <> ?",
                   {vb::Variant(std::string(tipo)), vb::Variant(vb::Val(numero)), vb::Variant(propio)});
}

std::string Lotes::TrenNoValido(std::string_view tipo, std::string_view tren) {
    return tren == "0" ? std::string() : Balas::TrenNoValido(tipo, tren);
}

Lotes::Guardado Lotes::Actual() const {
    const vb::Variant balas = ObtenerValorCampo("Numero_Balas");
    return {TextoDe(ObtenerValorCampo("Id")).empty() ? 0.0 : vb::CDbl(ObtenerValorCampo("Id")),
            TextoDe(ObtenerValorCampo("Tren_Desmotado")), TextoDe(ObtenerValorCampo("Numero_Lote")),
            Dia(ObtenerValorCampo("Fecha_Creacion")),
            TextoDe(balas).empty() ? 0L : static_cast<long>(vb::CDbl(balas))};
}

std::string Lotes::NumeroOcupado(std::string_view numero, const Guardado& otro) {
    return "Ya existe un lote con el número " + std::string(numero) + " de ese tipo de bala: el lote " +
           otro.numero + " del tren " + otro.tren + (otro.dia.empty() ? "" : ", del " + otro.dia) + ", con " +
           std::to_string(otro.balas) + (otro.balas == 1 ? " bala." : " balas.");
}

std::string Lotes::FueraDeOrden(ado::Connection& c, std::string_view tipo, std::string_view numero,
                                vb::Fecha dia, double propio) {
    dia = vb::DateValue(dia);
    const vb::Variant t{std::string(tipo)}, v{vb::Val(numero)}, p{propio};
    // A lower number of a later day, the nearest first; then a higher number of an earlier day.
    std::optional<Guardado> otro = Primero(c,
                                           "Tipo_Bala = ? AND Id <> ? AND Val(Numero_Lote) < ? AND "
                                           "Fecha_Creacion >= ? ORDER BY Val(Numero_Lote) DESC",
                                           {t, p, v, vb::Variant(vb::DateAdd("d", 1, dia))});
    const bool menor = otro.has_value();
    if (!otro)
        otro = Primero(c,
                       "Tipo_Bala = ? AND Id <> ? AND Val(Numero_Lote) > ? AND Fecha_Creacion < ? ORDER BY "
                       "Val(Numero_Lote)",
                       {t, p, v, vb::Variant(dia)});
    if (!otro) return {};
    return "El lote " + std::string(numero) + " del " + Dia(vb::Variant(dia)) + " es de un día " +
           (menor ? "anterior" : "posterior") + " al lote " + otro->numero + " de su tipo de bala, del " +
           otro->dia + ", que tiene un número " + (menor ? "menor" : "mayor") +
           ": los números de lote de un tipo de bala siguen el orden de sus fechas. Corrija su fecha o su "
           "número.";
}

void Lotes::ComprobarCambio(ado::Connection& c, ado::Recordset& fila) {
    const vb::Variant antes = fila.Fields("Fecha_Creacion").Value();
    const std::string numero = TextoDe(ObtenerValorCampo("Numero_Lote"));
    const std::string tipo = TextoDe(ObtenerValorCampo("Tipo_Bala"));
    const vb::Variant fecha = ObtenerValorCampo("Fecha_Creacion");
    ComprobarFechaNueva(
        fecha, &antes, [&](vb::Fecha dia) { return FechaNoAdmitida(c, numero, dia); }, "Actualizar");
    // The key and the run are asked again only of what changes.
    const bool clave = tipo != TextoDe(fila.Fields("Tipo_Bala").Value()) ||
                       vb::Val(numero) != vb::Val(TextoDe(fila.Fields("Numero_Lote").Value()));
    const double id = vb::CDbl(fila.Fields("Id").Value());
    if (clave && !tipo.empty())
        if (const auto otro = ConSuNumero(c, tipo, numero, id))
            throw vb::ErrorVB(ErrorFilaDuplicada, "Actualizar", NumeroOcupado(numero, *otro));
    if (tipo.empty() || fecha.esNull() || fecha.esEmpty()) return;
    if (!clave && Dia(fecha) == Dia(antes)) return;
    if (std::string motivo = FueraDeOrden(c, tipo, numero, vb::CDate(fecha), id); !motivo.empty())
        throw vb::ErrorVB(ErrorValidacion, "Actualizar", motivo);
}

void Lotes::ComprobarDuplicado(ado::Connection& c) {
    const std::string tipo = TextoDe(ObtenerValorCampo("Tipo_Bala"));
    const vb::Variant numero = ObtenerValorCampo("Numero_Lote");
    const vb::Variant fecha = ObtenerValorCampo("Fecha_Creacion");
    ComprobarFechaNueva(
        fecha, nullptr, [&](vb::Fecha dia) { return FechaNoAdmitida(c, TextoDe(numero), dia); }, "Añadir");
    if (tipo.empty() || numero.esNull()) return;
    // As the bale class says it.
    if (const std::string motivo = TrenNoValido(tipo, TextoDe(ObtenerValorCampo("Tren_Desmotado")));
        !motivo.empty())
        throw vb::ErrorVB(ErrorValidacion, "Añadir", "Tren de desmotado no válido: " + motivo + ".");
    if (const auto otro = ConSuNumero(c, tipo, vb::Texto(numero)))
        throw vb::ErrorVB(ErrorFilaDuplicada, "Añadir", NumeroOcupado(vb::Texto(numero), *otro));
    if (fecha.esNull() || fecha.esEmpty()) return;
    if (std::string motivo = FueraDeOrden(c, tipo, vb::Texto(numero), vb::CDate(fecha)); !motivo.empty())
        throw vb::ErrorVB(ErrorValidacion, "Añadir", motivo);
}

void Lotes::BorrarAuxiliar(bool transaccion) {
    // The lot is found again by its key alone: lot numbers repeat across bale types, so a search by
    // number could reach another type's lot.
    std::string clausula;
    try {
        clausula = "Id = " + ado::SqlNumero(ObtenerValorCampo("Id"));
    } catch (const vb::ErrorVB& e) {
        throw vb::ErrorVB(e.numero, "BorrarAuxiliar", e.descripcion);
    }
    if (!LeerFila(clausula))
        throw vb::ErrorVB(ErrorFilaBorrada, "BorrarAuxiliar", "La fila ha sido borrada por otro proceso.");
    Borrar(transaccion);
}

}  // namespace vexadat
