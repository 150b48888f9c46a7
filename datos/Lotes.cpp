/*
 * Guards the numbering of lots: within a bale type a number belongs to one lot, and numbers follow
 * the order of the lots' dates. ComprobarDuplicado applies these rules to a lot being added and
 * ComprobarCambio to a changed one, both through NumeroNoValido, ConSuNumero and FueraDeOrden,
 * whose texts become the errors thrown. Siguiente proposes the next number without reserving it,
 * so the checks are still needed when the lot is saved. Stored lots are read through one shared
 * column list into Guardado.
 */
#include "datos/Lotes.h"

#include <algorithm>
#include <cmath>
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

// Gives the day without its hour, or an empty text for a missing date, so two results can also be
// compared to tell whether the day changed.
std::string Dia(const vb::Variant& v) {
    return v.esNull() || v.esEmpty() ? std::string() : vb::Format(vb::Variant(vb::CDate(v)), "dd/mm/yyyy");
}

// Leido and FueraDeOrden read these columns by position, so their order must change together with
// those readers. The text ends in WHERE for the callers' conditions.
constexpr const char* ColumnasGuardado =
    "SELECT Id, Tren_Desmotado, Numero_Lote, Fecha_Creacion, Numero_Balas FROM Lotes "
    "WHERE ";

void Abrir(ado::Recordset& rs, ado::Connection& c, const std::string& sql,
           std::vector<vb::Variant> parametros) {
    rs.Open(ColumnasGuardado + sql, c, ado::adOpenStatic, ado::adLockReadOnly, std::move(parametros));
}

// The stored lot at the recordset's row (Id, stand, number, date, bale count).
Lotes::Guardado Leido(ado::Recordset& rs) {
    // A missing bale count is read as 0, since it only serves to describe the lot in messages.
    const vb::Variant balas = rs.Fields(4).Value();
    return Lotes::Guardado{vb::CDbl(rs.Fields(0).Value()), vb::Texto(rs.Fields(1).Value()),
                           vb::Texto(rs.Fields(2).Value()), Dia(rs.Fields(3).Value()),
                           balas.esNull() || balas.esEmpty() ? 0L : static_cast<long>(vb::CDbl(balas))};
}

// The first stored lot the statement finds.
std::optional<Lotes::Guardado> Primero(ado::Connection& c, const std::string& sql,
                                       std::vector<vb::Variant> parametros) {
    ado::Recordset rs;
    Abrir(rs, c, sql, std::move(parametros));
    if (rs.Eof()) return std::nullopt;
    return Leido(rs);
}

}  // namespace

// Numbers are compared by value, so "7" and "007" are the same lot number. The lot whose Id is
// `propio` is left out, or a stored lot would clash with itself.
std::optional<Lotes::Guardado> Lotes::ConSuNumero(ado::Connection& c, std::string_view tipo,
                                                  std::string_view numero, double propio) {
    return Primero(c, "Tipo_Bala = ? AND Val(Numero_Lote) = ? AND Id <> ?",
                   {vb::Variant(std::string(tipo)), vb::Variant(vb::Val(numero)), vb::Variant(propio)});
}

std::string Lotes::NumeroNoValido(std::string_view numero) {
    // Val gives 0 for text that does not begin with a number, which the lower limit then refuses;
    // 12.5 falls on the comparison with its floor.
    const double v = vb::Val(numero);
    if (v >= 1 && v <= NumeroMaximo && v == std::floor(v)) return {};
    return "debe ser un número entero entre 1 y " + std::to_string(NumeroMaximo) +
           ", los que caben en las 3 cifras del número de lote del paquete de lotes";
}

std::string Lotes::Siguiente(ado::Connection& c, std::string_view tipo, std::string* agotados) {
    const vb::Variant t{std::string(tipo)};
    ado::Recordset rs;
    // The highest number through the key's index, from its end.
    rs.Open("SELECT MAX(Val(Numero_Lote)) FROM Lotes WHERE Tipo_Bala = ?", c, ado::adOpenStatic,
            ado::adLockReadOnly, {t});
    const vb::Variant m = rs.Eof() ? vb::Variant() : rs.Fields(0).Value();
    // With no lots of the type MAX is null and the count starts from 0, giving "001"; a highest
    // number of 41 gives "042". Gaps below the highest are not proposed.
    const double mayor = m.esNull() || m.esEmpty() ? 0 : std::max(0.0, std::floor(vb::CDbl(m)));
    if (mayor < NumeroMaximo) return vb::Format(vb::Variant(mayor + 1), "000");
    // The search for free numbers is made only for a caller that wants the explanation; either way
    // the empty result means there is no next number.
    if (!agotados) return {};
    // The numbers a deleted lot left free, which the clerk may still give a lot of their days.
    ado::Recordset usados;
    usados.Open(
        "SELECT DISTINCT Val(Numero_Lote) FROM Lotes WHERE Tipo_Bala = ? AND Val(Numero_Lote) >= 1 AND "
        "Val(Numero_Lote) <= ?",
        c, ado::adOpenStatic, ado::adLockReadOnly, {t, vb::Variant(static_cast<double>(NumeroMaximo))});
    // One place more than the maximum lets a lot number be its own index; place 0 stays unused.
    std::vector<bool> usado(NumeroMaximo + 1, false);
    long libres = NumeroMaximo;
    for (; !usados.Eof(); usados.MoveNext()) {
        const double v = vb::CDbl(usados.Fields(0).Value());
        // The query keeps v between 1 and NumeroMaximo, so it fits the vector. A fractional number
        // takes no whole number's place, and a repeated one must not lower `libres` twice.
        if (v != std::floor(v) || usado[static_cast<std::size_t>(v)]) continue;
        usado[static_cast<std::size_t>(v)] = true;
        --libres;
    }
    *agotados = "Los lotes de ese tipo de bala llegan al número " + std::to_string(NumeroMaximo) +
                ", el mayor que cabe en las 3 cifras del número de lote del paquete de lotes: no queda un "
                "número siguiente que proponer. ";
    if (libres == 0) {
        *agotados +=
            "Los " + std::to_string(NumeroMaximo) +
            " números de ese tipo están usados y ningún lote nuevo de ese tipo cabe en el paquete de "
            "lotes: consulte a la administración que recibe los paquetes cómo seguir.";
        return {};
    }
    // At least one number is free here, so the descent stops before reaching 0. If only 3 and 7
    // were free it would stop at 7 and the text would offer "007".
    long alto = NumeroMaximo;
    while (usado[static_cast<std::size_t>(alto)]) --alto;
    *agotados +=
        (libres == 1 ? "Queda un número sin usar, el "
                     : "Quedan " + std::to_string(libres) + " números sin usar; el más alto es el ") +
        vb::Format(vb::Variant(static_cast<double>(alto)), "000") +
        ": escríbalo en Nº Lote, y el lote se guardará si su fecha sigue el orden de los números de "
        "su tipo de bala.";
    return {};
}

// Train "0" is accepted for a lot of whatever type; the others go by the bale class's rule.
std::string Lotes::TrenNoValido(std::string_view tipo, std::string_view tren) {
    return tren == "0" ? std::string() : Balas::TrenNoValido(tipo, tren);
}

// Describes the lot from the values this object holds, without a query. An empty Id or bale count
// becomes 0, because converting the empty text is avoided.
Lotes::Guardado Lotes::Actual() const {
    const vb::Variant balas = ObtenerValorCampo("Numero_Balas");
    return {vb::Texto(ObtenerValorCampo("Id")).empty() ? 0.0 : vb::CDbl(ObtenerValorCampo("Id")),
            vb::Texto(ObtenerValorCampo("Tren_Desmotado")), vb::Texto(ObtenerValorCampo("Numero_Lote")),
            Dia(ObtenerValorCampo("Fecha_Creacion")),
            vb::Texto(balas).empty() ? 0L : static_cast<long>(vb::CDbl(balas))};
}

// The other lot's date is left out of the sentence when it has none.
std::string Lotes::NumeroOcupado(std::string_view numero, const Guardado& otro) {
    return "Ya existe un lote con el número " + std::string(numero) + " de ese tipo de bala: el lote " +
           otro.numero + " del tren " + otro.tren + (otro.dia.empty() ? "" : ", del " + otro.dia) + ", con " +
           std::to_string(otro.balas) + (otro.balas == 1 ? " bala." : " balas.");
}

// Returns why the lot breaks the run, or an empty text. With lot 10 of 05/10 and lot 12 of 08/10
// stored, lot 11 may carry any day from 05/10 to 08/10, both included; on 09/10 it is refused
// against lot 12, and on 04/10 against lot 10.
std::string Lotes::FueraDeOrden(ado::Connection& c, std::string_view tipo, std::string_view numero,
                                vb::Fecha dia, double propio) {
    dia = vb::DateValue(dia);
    // These values fill the three question marks of the neighbour query, in this order: type,
    // number, own Id.
    const std::vector<vb::Variant> clave{vb::Variant(std::string(tipo)), vb::Variant(vb::Val(numero)),
                                         vb::Variant(propio)};
    // The run is asked of the lot's two neighbours, the nearest dated numbers below and above, each one
    // look-up from the key's index, from where the number falls (an undated lot an older build left is
    // passed over). Where the stored lots follow their days, a lower number of a later day, or a higher
    // number of an earlier one, is a neighbour if there is any; where an older build left them out of
    // order, the lot still follows both its neighbours. The "+" keeps the date index out.
    const auto vecino = [&](const char* lado,
                            const char* orden) -> std::optional<std::pair<Guardado, vb::Fecha>> {
        // The comparison sign and the sort direction are joined into the text because SQL
        // parameters can only stand for values. They go in pairs: "<" with DESC and ">" with ASC,
        // or LIMIT 1 would return the farthest lot instead of the nearest.
        ado::Recordset rs;
        Abrir(rs, c,
              std::string("Tipo_Bala = ? AND Val(Numero_Lote) ") + lado +
                  " ? AND Id <> ? AND +Fecha_Creacion IS NOT NULL ORDER BY Val(Numero_Lote) " + orden +
                  " LIMIT 1",
              clave);
        // No neighbour on this side means no limit on this side, as for the first lot of a type.
        if (rs.Eof()) return std::nullopt;
        // By day: a stored date may carry an hour.
        return std::pair{Leido(rs), vb::DateValue(vb::CDate(rs.Fields(3).Value()))};
    };
    std::optional<Guardado> otro;
    bool menor = false;
    // The number above is looked up only when the one below raises no objection, so the message
    // names a single lot. Equal days pass on both sides.
    if (const auto debajo = vecino("<", "DESC"); debajo && debajo->second > dia) {
        otro = debajo->first;
        menor = true;
    } else if (const auto encima = vecino(">", "ASC"); encima && encima->second < dia) {
        otro = encima->first;
    }
    if (!otro) return {};
    return "El lote " + std::string(numero) + " del " + Dia(vb::Variant(dia)) + " es de un día " +
           (menor ? "anterior" : "posterior") + " al lote " + otro->numero + " de su tipo de bala, del " +
           otro->dia + ", que tiene un número " + (menor ? "menor" : "mayor") +
           ": los números de lote de un tipo de bala siguen el orden de sus fechas. Corrija su fecha o su "
           "número.";
}

// `fila` holds the row as stored and this object the values about to replace it; each check
// depends on what differs between them.
void Lotes::ComprobarCambio(ado::Connection& c, ado::Recordset& fila) {
    const vb::Variant antes = fila.Fields("Fecha_Creacion").Value();
    const std::string numero = vb::Texto(ObtenerValorCampo("Numero_Lote"));
    const std::string tipo = vb::Texto(ObtenerValorCampo("Tipo_Bala"));
    const vb::Variant fecha = ObtenerValorCampo("Fecha_Creacion");
    // The key and the run are asked again only of what changes.
    const bool clave = tipo != vb::Texto(fila.Fields("Tipo_Bala").Value()) ||
                       vb::Val(numero) != vb::Val(vb::Texto(fila.Fields("Numero_Lote").Value()));
    // The lot's own Id goes into both searches, so its stored row is neither a duplicate nor a
    // neighbour of itself.
    const double id = vb::CDbl(fila.Fields("Id").Value());
    // Compared as text, unlike the key: going from "7" to "007" has the number validated again but
    // does not count as a new key. An unchanged number is not validated, so an older one outside
    // the range does not block other edits.
    if (numero != vb::Texto(fila.Fields("Numero_Lote").Value()))
        if (const std::string motivo = NumeroNoValido(numero); !motivo.empty())
            throw vb::ErrorVB(ErrorValidacion, "Actualizar", "Número de lote no válido: " + motivo + ".");
    if (clave && !tipo.empty())
        if (const auto otro = ConSuNumero(c, tipo, numero, id))
            throw vb::ErrorVB(ErrorFilaDuplicada, "Actualizar", NumeroOcupado(numero, *otro));
    // Without a type or a date there is no place in the run to check.
    if (tipo.empty() || fecha.esNull() || fecha.esEmpty()) return;
    // A lot already stored out of order can still be saved while its type, number and day stay the
    // same; a change of hour alone does not count.
    if (!clave && Dia(fecha) == Dia(antes)) return;
    if (std::string motivo = FueraDeOrden(c, tipo, numero, vb::CDate(fecha), id); !motivo.empty())
        throw vb::ErrorVB(ErrorValidacion, "Actualizar", motivo);
}

// The order of the checks decides which error is seen: train, number, number already taken, then
// date order. The new lot has no stored row to leave out, so no Id is passed to the searches.
void Lotes::ComprobarDuplicado(ado::Connection& c) {
    const std::string tipo = vb::Texto(ObtenerValorCampo("Tipo_Bala"));
    const vb::Variant numero = ObtenerValorCampo("Numero_Lote");
    const vb::Variant fecha = ObtenerValorCampo("Fecha_Creacion");
    // Without a type or a number there is no key to compare, so none of the checks below run.
    if (tipo.empty() || numero.esNull()) return;
    // As the bale class says it.
    if (const std::string motivo = TrenNoValido(tipo, vb::Texto(ObtenerValorCampo("Tren_Desmotado")));
        !motivo.empty())
        throw vb::ErrorVB(ErrorValidacion, "Añadir", "Tren de desmotado no válido: " + motivo + ".");
    if (const std::string motivo = NumeroNoValido(vb::Texto(numero)); !motivo.empty())
        throw vb::ErrorVB(ErrorValidacion, "Añadir", "Número de lote no válido: " + motivo + ".");
    if (const auto otro = ConSuNumero(c, tipo, vb::Texto(numero)))
        throw vb::ErrorVB(ErrorFilaDuplicada, "Añadir", NumeroOcupado(vb::Texto(numero), *otro));
    // An undated lot has still had its number checked for duplicates; only the date order is
    // skipped.
    if (fecha.esNull() || fecha.esEmpty()) return;
    if (std::string motivo = FueraDeOrden(c, tipo, vb::Texto(numero), vb::CDate(fecha)); !motivo.empty())
        throw vb::ErrorVB(ErrorValidacion, "Añadir", motivo);
}

void Lotes::BorrarAuxiliar(bool transaccion) {
    // The lot is found again by its key alone: lot numbers repeat across bale types, so a search by
    // number could reach another type's lot.
    std::string clausula;
    // An Id that cannot be written as a number fails here, before anything is deleted; the error
    // keeps its number and text but names this method as its source.
    try {
        clausula = "Id = " + ado::SqlNumero(ObtenerValorCampo("Id"));
    } catch (const vb::ErrorVB& e) {
        throw vb::ErrorVB(e.numero, "BorrarAuxiliar", e.descripcion);
    }
    // The row is read again just before the delete, so one that is already gone is reported as
    // such.
    if (!LeerFila(clausula))
        throw vb::ErrorVB(ErrorFilaBorrada, "BorrarAuxiliar", "La fila ha sido borrada por otro proceso.");
    Borrar(transaccion);
}

}  // namespace vexadat
