/*
 * Finds the loads deleted to be typed again and still pending in Entregas_Borradas, and works them
 * into ways out and refusals. NombrarCargasPorVolver takes from AlcanceEnLosLibros the last day a
 * way touches, reads the pending loads up to it, groups them by centre into acts and has
 * AnadirCargasPorVolver merge those acts into the way. NegativaCargasPorVolver turns the same acts
 * into a refusal text, offering dismissal as the alternative. A row counts as pending while its
 * Fecha_Descarte is null, and DescartarCargaBorrada fills it. The two Entregas methods check a
 * delivery's quality document number against the same pending rows.
 */
#include "datos/CargasPorVolver.h"

#include <algorithm>
#include <map>

#include "ado/ado.h"
#include "datos/Entregas.h"
#include "datos/NumeroEntrega.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Variant.h"

namespace vexadat {

// The bound is the day after `hasta`, compared with "<", so a time of day stored on the last day
// does not drop its row: for 13/10/2026 the query asks for less than 14/10/2026, and a load of
// 13/10/2026 18:00 comes in. A row with a null day meets no bound, so it is not returned even
// without `hasta`.
std::vector<CargaPorVolver> CargasPorVolver(ado::Connection& c, std::optional<vb::Fecha> hasta) {
    const auto hay = [](const vb::Variant& v) { return !v.esNull() && !v.esEmpty(); };
    std::vector<CargaPorVolver> cargas;
    ado::Recordset rs;
    // The pending ones by the index of the dismissed mark and the day.
    rs.Open(
        "SELECT B.Id, B.Codigo_Centro_Recepcion, B.Numero_Entrega, B.Fecha_Recepcion, B.Cultivador, "
        "B.Peso_Neto, B.Numero_Documento_Calidad, (SELECT Codigo_Factoria FROM "
        "Configuracion_VEXA_Desmotadora) FROM Entregas_Borradas AS B WHERE B.Fecha_Descarte IS NULL AND "
        "B.Fecha_Recepcion < ? ORDER BY B.Fecha_Recepcion, B.Codigo_Centro_Recepcion, B.Numero_Entrega",
        c, ado::adOpenStatic, ado::adLockReadOnly,
        {vb::Variant(hasta ? vb::DateAdd("d", 1, vb::DateValue(*hasta)) : vb::DateSerial(9999, 12, 31))});
    for (; !rs.Eof(); rs.MoveNext()) {
        // Fields are read by position: the numbers follow the SELECT list, with the gin's code
        // last, at 7. A column added in the middle shifts the ones after it.
        const auto valor = [&rs](int i) { return rs.Fields(i).Value(); };
        CargaPorVolver p;
        p.id = vb::CDbl(valor(0));
        p.centro = hay(valor(1)) ? vb::Texto(valor(1)) : std::string();
        CargaBorrada& b = p.carga;
        // Gin code, centre and short number run together without separators; other code here cuts
        // the name at its fourth character to get the centre back.
        b.entrega = (hay(valor(7)) ? vb::Texto(valor(7)) : std::string()) + p.centro +
                    (hay(valor(2)) ? NumeroEntregaCorto(vb::Texto(valor(2))) : std::string());
        // Cut to the whole day, because loads are later compared by day. A value that is no date
        // leaves the day unset.
        if (hay(valor(3)) && vb::IsDate(valor(3))) b.dia = vb::DateValue(vb::CDate(valor(3)));
        if (hay(valor(4))) b.cultivador = vb::Texto(valor(4));
        b.neto = vb::IsNumeric(valor(5)) ? vb::CLng(valor(5)) : 0;
        b.anexo = vb::IsNumeric(valor(6)) ? vb::CLng(valor(6)) : 0;
        cargas.push_back(std::move(p));
    }
    return cargas;
}

// The map hands out the centres in the order of their codes, so the acts do not depend on the
// order of `cargas`. A list exists only once a load has been put in it, so front() and back() have
// something to give. The sort looks at the day alone: within a day the loads stay as they came,
// which from CargasPorVolver is by number.
std::vector<ActoSalida> ActosCargasPorVolver(const std::vector<CargaPorVolver>& cargas) {
    std::map<std::string, std::vector<CargaBorrada>> porCentro;
    for (const CargaPorVolver& p : cargas) porCentro[p.centro].push_back(p.carga);
    std::vector<ActoSalida> actos;
    for (auto& [centro, lista] : porCentro) {
        // A centre's numbers follow its days: they come back in day and number order.
        std::stable_sort(lista.begin(), lista.end(),
                         [](const CargaBorrada& a, const CargaBorrada& b) { return a.dia < b.dia; });
        ActoSalida a{ActoSalida::Tipo::AltaEntregasBorradas};
        a.centro = centro;
        a.dia = lista.front().dia;
        a.entrega = lista.front().entrega;
        a.entregaHasta = lista.back().entrega;
        // Moved last: the day and the two ends of the range are read from the list before this
        // empties it.
        a.yaBorradas = std::move(lista);
        actos.push_back(std::move(a));
    }
    return actos;
}

namespace {

// A step's loads in day order, and within a day in their old numbers' order.
void OrdenarPorDia(std::vector<CargaBorrada>& cargas) {
    // Numbers of one day are compared by value, not as text: as text "10000" would go before
    // "9999".
    std::stable_sort(cargas.begin(), cargas.end(), [](const CargaBorrada& a, const CargaBorrada& b) {
        if (a.dia != b.dia) return a.dia < b.dia;
        // Gin and centre are the first four characters; the rest is the number, of four digits or more.
        return vb::Val(a.entrega.substr(4)) < vb::Val(b.entrega.substr(4));
    });
}

// The acts that must find the loads already stored, since a sheet, package or close made before
// them would leave them out. AnadirCargasPorVolver puts its new steps before the first of these.
bool HaceHojasOCierra(ActoSalida::Tipo t) {
    using T = ActoSalida::Tipo;
    return t == T::HacerHojasDesde || t == T::CerrarElDia || t == T::HacerPaqueteEntregas ||
           t == T::CrearHojaRegistro || t == T::CrearHojaLibro || t == T::CrearHojasLibros;
}

}  // namespace

void AnadirCargasPorVolver(CaminoSalida& camino, const std::vector<ActoSalida>& porVolver) {
    using T = ActoSalida::Tipo;
    auto& actos = camino.actos;
    // Compares the whole load, not just its number: the same number with another day or other
    // kilos is another load. It looks at `actos` as it stands, so loads joined on an earlier turn
    // of the loop count too.
    const auto nombrada = [&](const CargaBorrada& b) {
        return std::any_of(actos.begin(), actos.end(), [&](const ActoSalida& a) {
            return a.tipo == T::AltaEntregasBorradas &&
                   std::find(a.yaBorradas.begin(), a.yaBorradas.end(), b) != a.yaBorradas.end();
        });
    };
    // A copy, because the step is trimmed of the loads already named and then moved into the way.
    for (ActoSalida p : porVolver) {
        std::erase_if(p.yaBorradas, nombrada);
        if (p.yaBorradas.empty()) continue;
        // Gin and centre: the first four characters of a delivery's name.
        const std::string centro = p.yaBorradas.front().entrega.substr(0, 4);
        const auto suyo = std::find_if(actos.begin(), actos.end(), [&](const ActoSalida& a) {
            return a.tipo == T::AltaEntregasBorradas && a.entrega.substr(0, 4) == centro;
        });
        // Joining keeps a single step per centre. If a move of 2 numbers on precedes a step and
        // one load joins it, the move becomes 3; moves back (negative `paso`) stay as they are.
        if (suyo != actos.end()) {
            // The move before it makes room for each load the step types again, these too.
            for (auto a = actos.begin(); a != suyo; ++a)
                if (a->tipo == T::MoverEntregas && a->paso > 0 && a->entrega.substr(0, 4) == centro)
                    a->paso += static_cast<long>(p.yaBorradas.size());
            suyo->yaBorradas.insert(suyo->yaBorradas.end(), p.yaBorradas.begin(), p.yaBorradas.end());
            OrdenarPorDia(suyo->yaBorradas);
            continue;
        }
        OrdenarPorDia(p.yaBorradas);
        // The ends of the range are taken again, since the first or last load may have just been
        // removed as already named.
        p.entrega = p.yaBorradas.front().entrega;
        p.entregaHasta = p.yaBorradas.back().entrega;
        // With no such act this is the end of the way, so the step goes last. Searching again for
        // each centre puts its step after the previous centre's, keeping the order of `porVolver`.
        const auto antes = std::find_if(actos.begin(), actos.end(),
                                        [](const ActoSalida& a) { return HaceHojasOCierra(a.tipo); });
        actos.insert(antes, std::move(p));
    }
}

// Three answers: no day (`alguno` false), a last day, or every day (`alguno` true and `hasta`
// empty). Callers must look at `alguno` first, because `hasta` is empty in two of them.
AlcanceCamino AlcanceEnLosLibros(const CaminoSalida& camino) {
    using T = ActoSalida::Tipo;
    AlcanceCamino r;
    // Keeps the latest day seen. Serial 0 is a date not filled in, such as the `hasta` of a close
    // of one day, and must not count as a day reached.
    const auto llega = [&r](vb::Fecha d) {
        if (d.serial == 0) return;
        if (!r.alguno || (r.hasta && *r.hasta < d)) r.hasta = d;
        r.alguno = true;
    };
    for (const ActoSalida& a : camino.actos) {
        switch (a.tipo) {
            // An empty `libros` is taken as including the register. It returns at once because no
            // later act can reach further than every day.
            case T::HacerHojasDesde:
                // Every day from one on: any load to type again is of one of them or earlier.
                if (a.libros.empty() || std::find(a.libros.begin(), a.libros.end(),
                                                  "Libro de Registro de Entradas") != a.libros.end())
                    return {true, std::nullopt};
                break;
            case T::CrearHojaRegistro:
            case T::BorrarHojasRegistro:
                llega(a.dia);
                break;
            // Both ends are passed and the later one wins, so it does not matter which field holds
            // it: closing from 10/10 to 13/10 reaches 13/10.
            case T::CerrarElDia:
            case T::DeshacerCierres:
                llega(a.dia);
                llega(a.hasta);
                break;
            // The rest add no reach, even some that AnadirCargasPorVolver puts loads before: a way
            // that only makes the deliveries package reaches no day by itself.
            default:
                break;
        }
    }
    return r;
}

void NombrarCargasPorVolver(ado::Connection& c, CaminoSalida& camino, std::optional<vb::Fecha> hasta) {
    if (camino.actos.empty()) return;
    AlcanceCamino alcance = AlcanceEnLosLibros(camino);
    if (hasta) {
        // `hasta` can only widen the reach: 10/10 with a `hasta` of 13/10 becomes 13/10, while
        // 15/10 stays. A reach of every day has no date to compare and is left alone.
        if (!alcance.alguno || (alcance.hasta && *alcance.hasta < vb::DateValue(*hasta)))
            alcance.hasta = vb::DateValue(*hasta);
        alcance.alguno = true;
    }
    if (!alcance.alguno) return;
    const std::vector<CargaPorVolver> cargas = CargasPorVolver(c, alcance.hasta);
    if (!cargas.empty()) AnadirCargasPorVolver(camino, ActosCargasPorVolver(cargas));
}

// An empty text means there is nothing to refuse.
std::string NegativaCargasPorVolver(const std::vector<CargaPorVolver>& cargas, const std::string& que) {
    if (cargas.empty()) return {};
    std::vector<CargaBorrada> todas;
    for (const CargaPorVolver& p : cargas) todas.push_back(p.carga);
    const bool una = todas.size() == 1;
    // The acts name them whole: the reason only says what they are.
    const std::string razon =
        que + " dejaría fuera " +
        (una ? "los kilos de la carga que borró para volver a darla de alta y aún no ha vuelto a dar de alta"
             : "los kilos de las cargas que borró para volver a darlas de alta y aún no ha vuelto a dar de "
               "alta");
    CaminoSalida volver{ActosCargasPorVolver(cargas)};
    ActoSalida descartar{ActoSalida::Tipo::DescartarBorradas};
    descartar.yaBorradas = std::move(todas);
    return volver.ConRazon(razon, CaminoSalida{{descartar}});
}

// The condition on Fecha_Descarte lets only the first dismissal through: a second one changes no
// row, returns false and leaves the recorded date and user alone. The declarations are deleted
// only after the row was really marked.
bool DescartarCargaBorrada(ado::Connection& c, double id, std::int32_t usuario) {
    if (c.Execute("UPDATE Entregas_Borradas SET Fecha_Descarte = ?, Usuario_Descarte = ? WHERE Id = ? AND "
                  "Fecha_Descarte IS NULL",
                  {vb::Variant(vb::Now()), vb::Variant(usuario), vb::Variant(id)}) == 0)
        return false;
    // The declarations kept for it (marked with its row negated) go with it: no delivery will bear them.
    c.Execute("DELETE FROM Cultivadores_Sin_Solicitud WHERE Id_Entrega = ?", {vb::Variant(-id)});
    return true;
}

namespace {

// The pending loads a statement on Entregas_Borradas gives, with its columns in this order: Id, centre,
// number, day, growers' names, net kilos, quality document, first grower.
struct CargaLeida {
    CargaPorVolver p;
    // The first grower's id, which CargaPorVolver does not carry; 0 when the row has none.
    double cultivador = 0;
};
// `donde` is appended after an AND and may bring its own ORDER BY, so an OR inside it needs
// parentheses. Its values go in `parametros`, in the order of its question marks. Here the grower
// takes position 7 and the gin's code moves to 8, unlike in CargasPorVolver.
std::vector<CargaLeida> LeerCargas(ado::Connection& c, const std::string& donde,
                                   const std::vector<vb::Variant>& parametros) {
    const auto hay = [](const vb::Variant& v) { return !v.esNull() && !v.esEmpty(); };
    std::vector<CargaLeida> cargas;
    ado::Recordset rs;
    rs.Open(
        "SELECT B.Id, B.Codigo_Centro_Recepcion, B.Numero_Entrega, B.Fecha_Recepcion, B.Cultivador, "
        "B.Peso_Neto, B.Numero_Documento_Calidad, B.Id_Tercero_Cultivador, (SELECT Codigo_Factoria FROM "
        "Configuracion_VEXA_Desmotadora) FROM Entregas_Borradas AS B WHERE B.Fecha_Descarte IS NULL AND " +
            donde,
        c, ado::adOpenStatic, ado::adLockReadOnly, parametros);
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto valor = [&rs](int i) { return rs.Fields(i).Value(); };
        CargaLeida l;
        l.p.id = vb::CDbl(valor(0));
        l.p.centro = hay(valor(1)) ? vb::Texto(valor(1)) : std::string();
        CargaBorrada& b = l.p.carga;
        b.entrega = (hay(valor(8)) ? vb::Texto(valor(8)) : std::string()) + l.p.centro +
                    (hay(valor(2)) ? NumeroEntregaCorto(vb::Texto(valor(2))) : std::string());
        if (hay(valor(3)) && vb::IsDate(valor(3))) b.dia = vb::DateValue(vb::CDate(valor(3)));
        if (hay(valor(4))) b.cultivador = vb::Texto(valor(4));
        b.neto = vb::IsNumeric(valor(5)) ? vb::CLng(valor(5)) : 0;
        b.anexo = vb::IsNumeric(valor(6)) ? vb::CLng(valor(6)) : 0;
        l.cultivador = vb::IsNumeric(valor(7)) ? vb::CDbl(valor(7)) : 0;
        cargas.push_back(std::move(l));
    }
    return cargas;
}

}  // namespace

// Finds the number a load being typed again should bear, or 0 if none fits. A pending load with
// the same net kilos wins at once, even under a later grower; otherwise the first one found
// stands. With 000005 of 15.000 kilos and 000006 of 14.200, a `neto` of 14.200 gives 6, and one of
// 0 gives 5.
std::int32_t Entregas::DocumentoCalidadDeCarga(const std::string& centro, vb::Fecha dia,
                                               const std::vector<double>& cultivadores, std::int32_t neto) {
    ado::Connection* c = Conexion();
    if (!c)
        throw vb::ErrorVB(91, "DocumentoCalidadDeCarga", "Variable de objeto o bloque With no establecido");
    std::int32_t primero = 0;
    // Each grower through the index of the centre, the grower and the day.
    for (const double cultivador : cultivadores) {
        if (cultivador == 0) continue;
        for (const CargaLeida& l : LeerCargas(
                 *c,
                 "B.Codigo_Centro_Recepcion = ? AND B.Id_Tercero_Cultivador = ? AND B.Fecha_Recepcion = ? "
                 "AND B.Numero_Documento_Calidad <> 0 ORDER BY B.Numero_Entrega",
                 {vb::Variant(centro), vb::Variant(cultivador), vb::Variant(vb::DateValue(dia))})) {
            // Kilos not known yet come as 0 and must not match a load whose own weight was read as
            // 0.
            if (neto > 0 && l.p.carga.neto == neto) return static_cast<std::int32_t>(l.p.carga.anexo);
            if (primero == 0) primero = static_cast<std::int32_t>(l.p.carga.anexo);
        }
    }
    return primero;
}

// Empty text means the number may be used: the delivery has none, no pending load bears it, or the
// delivery is that load coming back.
std::string Entregas::NegativaDocumentoCalidadDeBorrada(const std::vector<double>& cultivadores) {
    ado::Connection* c = Conexion();
    if (!c)
        throw vb::ErrorVB(91, "NegativaDocumentoCalidadDeBorrada",
                          "Variable de objeto o bloque With no establecido");
    const vb::Variant v = ObtenerValorCampo("Numero_Documento_Calidad");
    const std::int32_t numero = v.esNull() || v.esEmpty() || !vb::IsNumeric(v) ? 0 : vb::CLng(v);
    if (numero == 0) return {};
    const std::vector<CargaLeida> cargas =
        LeerCargas(*c, "B.Numero_Documento_Calidad = ? ORDER BY B.Numero_Entrega", {vb::Variant(numero)});
    if (cargas.empty()) return {};
    const vb::Variant centro = ObtenerValorCampo("Codigo_Centro_Recepcion"),
                      dia = ObtenerValorCampo("Fecha_Recepcion");
    const std::string suCentro = centro.esNull() || centro.esEmpty() ? std::string() : vb::Texto(centro);
    // Without a valid day the delivery cannot be recognised as the deleted load, so a number held
    // by a pending one is refused.
    const std::optional<vb::Fecha> suDia = dia.esNull() || dia.esEmpty() || !vb::IsDate(dia)
                                               ? std::nullopt
                                               : std::optional(vb::DateValue(vb::CDate(dia)));
    // One match is enough when several pending loads share the number. Centre and day must both
    // agree; the grower is compared only when `cultivadores` has some.
    for (const CargaLeida& l : cargas)
        if (l.p.centro == suCentro && suDia && l.p.carga.dia == *suDia &&
            (cultivadores.empty() ||
             std::find(cultivadores.begin(), cultivadores.end(), l.cultivador) != cultivadores.end()))
            return {};
    // With several loads bearing the number, the message names the first by delivery number.
    return "El Nº Documento Calidad (Anexo 2) " + vb::Format(vb::Variant(numero), "000000") +
           " es el de la carga que borró para volver a darla de alta: " + cargas.front().p.carga.Nombre() +
           ". Solo esa carga, al volver a darla de alta con su fecha y su cultivador, puede llevarlo.";
}

}  // namespace vexadat
