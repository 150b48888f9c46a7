/*
 * Finds deliveries that share a quality document number, explains how to put them right and gives
 * one of them another number. Repeats are found by grouping the deliveries by number and sorting
 * each group: the first keeps the number and the rest are repeats. SalidaAnexosRepetidos turns a
 * list of repeats into ordered steps, and NegativaAnexosRepetidos wraps those steps in a refusal
 * message. DarOtroDocumentoCalidad makes the change itself, after LeerParaOtro has read the
 * delivery again and found no obstacle. The database holds all the state, so each call reads it
 * afresh.
 */
#include "datos/AnexosRepetidos.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "ado/ado.h"
#include "datos/CierreDelDia.h"
#include "datos/Entregas.h"
#include "datos/NumeroEntrega.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/Variant.h"

namespace vexadat {

namespace {

// Tells a value apart from both Null and Empty, which the conversions below should not receive.
bool Hay(const vb::Variant& v) {
    return !v.esNull() && !v.esEmpty();
}

// Text that is not numeric counts as zero, and the test comes before CDbl so that the conversion
// is not tried on it. A flag stored as -1 counts as set.
bool NoCero(const vb::Variant& v) {
    return Hay(v) && vb::IsNumeric(v) && vb::CDbl(v) != 0;
}

std::string Dia(vb::Fecha f) {
    return vb::Format(vb::Variant(f), "dd/mm/yyyy");
}

// Pads to six digits, so 1234 is shown as 001234.
std::string Seis(long n) {
    return vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "000000");
}

// Gives an empty text when the configuration has no row or no key.
std::string Factoria(ado::Connection& c) {
    ado::Recordset rs;
    rs.Open("SELECT Codigo_Factoria FROM Configuracion_VEXA_Desmotadora", c, ado::adOpenStatic,
            ado::adLockReadOnly);
    return rs.Eof() || !Hay(rs.Fields(0).Value()) ? std::string() : vb::Texto(rs.Fields(0).Value());
}

// One delivery of a number borne more than once, as read.
struct Portadora {
    double id = 0;
    long anexo = 0;
    std::string centro, numero, entrega;
    vb::Fecha dia;
    bool orvania = false, multiple = false;
    // The flag is negated because false sorts before true: a delivery of the 5th issued by the
    // Orvania comes before another of the 3rd that was not. Centre and number compare as text.
    long paquete = 0, enviada = 0;
    // Who keeps the number: the authority's first (it issued it), then the earliest.
    auto Orden() const { return std::make_tuple(!orvania, dia.serial, centro, numero); }
};

// LeerPortadoras reads these columns by position, so a change of order here must be made there
// too.
constexpr const char* ColumnasPortadora =
    "SELECT Id, Numero_Documento_Calidad, Codigo_Centro_Recepcion, Numero_Entrega, Fecha_Recepcion, "
    "Importada_Orvania, Numero_Paquete, Entrega_Multiple, Numero_Paquete_SSCC FROM Entregas ";

// `donde` is joined to the query as it stands; values go in `parametros`, one for each "?".
std::vector<Portadora> LeerPortadoras(ado::Connection& c, const std::string& donde,
                                      const std::vector<vb::Variant>& parametros) {
    const std::string factoria = Factoria(c);
    std::vector<Portadora> filas;
    ado::Recordset rs;
    rs.Open(ColumnasPortadora + donde, c, ado::adOpenStatic, ado::adLockReadOnly, parametros);
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto valor = [&rs](int i) { return rs.Fields(i).Value(); };
        Portadora p;
        p.id = vb::CDbl(valor(0));
        // A missing or non-numeric number becomes 0, which stands for no quality document.
        p.anexo = vb::IsNumeric(valor(1)) ? vb::CLng(valor(1)) : 0;
        p.centro = Hay(valor(2)) ? vb::Texto(valor(2)) : std::string();
        p.numero = Hay(valor(3)) ? vb::Texto(valor(3)) : std::string();
        p.entrega = NombreEntrega(factoria, p.centro, p.numero);
        // The time is cut off so that later comparisons are between whole days; without a valid
        // date the day keeps its default.
        if (Hay(valor(4)) && vb::IsDate(valor(4))) p.dia = vb::DateValue(vb::CDate(valor(4)));
        p.orvania = NoCero(valor(5));
        p.paquete = NoCero(valor(6)) ? vb::CLng(valor(6)) : 0;
        p.multiple = NoCero(valor(7));
        p.enviada = NoCero(valor(8)) ? vb::CLng(valor(8)) : 0;
        filas.push_back(std::move(p));
    }
    return filas;
}

// Each number's deliveries, the one that keeps it first.
std::map<long, std::vector<Portadora>> PorNumero(std::vector<Portadora> filas) {
    // A group exists only once a delivery has been put in it, so front() can be used on every
    // group.
    std::map<long, std::vector<Portadora>> grupos;
    for (Portadora& p : filas) grupos[p.anexo].push_back(std::move(p));
    for (auto& [anexo, grupo] : grupos)
        std::sort(grupo.begin(), grupo.end(),
                  [](const Portadora& a, const Portadora& b) { return a.Orden() < b.Orden(); });
    return grupos;
}

// Gives 0 when there is no such row. That is also the value of a delivery in no package, so
// callers test for 0 before they compare with it.
long UltimoPaqueteEntregas(ado::Connection& c) {
    ado::Recordset rs;
    rs.Open("SELECT Numero_Paquete FROM Paquetes WHERE Tipo_Paquete = ?", c, ado::adOpenStatic,
            ado::adLockReadOnly, {vb::Variant(std::string("01"))});
    return !rs.Eof() && vb::IsNumeric(rs.Fields(0).Value()) ? vb::CLng(rs.Fields(0).Value()) : 0;
}

}  // namespace

namespace {

// The repeats of the numbers whose deliveries `tomar` takes, read over the quality document index alone,
// then their deliveries by it; in day, centre and number order.
template <class Tomar>
std::vector<AnexoRepetido> Repetidos(ado::Connection& c, Tomar tomar) {
    // The query takes in whole groups, and `tomar` filters only afterwards, so the delivery that
    // keeps a number is known even when it falls outside the caller's filter.
    const auto grupos = PorNumero(LeerPortadoras(
        c,
        "WHERE Numero_Documento_Calidad IN (SELECT Numero_Documento_Calidad FROM Entregas WHERE "
        "Numero_Documento_Calidad <> 0 GROUP BY Numero_Documento_Calidad HAVING count(*) > 1)",
        {}));
    std::vector<AnexoRepetido> repetidos;
    for (const auto& [anexo, grupo] : grupos) {
        const Portadora& tiene = grupo.front();
        // Starts at 1 because the first delivery keeps the number: three deliveries with the same
        // one give two repeats, both naming the first.
        for (std::size_t i = 1; i < grupo.size(); ++i) {
            const Portadora& p = grupo[i];
            if (!tomar(grupo, p)) continue;
            // Filled by position, so the order must follow the fields of AnexoRepetido.
            repetidos.push_back({p.id, p.entrega, p.dia, anexo, tiene.entrega, tiene.dia, p.multiple,
                                 p.orvania, p.paquete, tiene.orvania});
        }
    }
    std::sort(repetidos.begin(), repetidos.end(), [](const AnexoRepetido& a, const AnexoRepetido& b) {
        return std::make_tuple(a.dia.serial, a.entrega) < std::make_tuple(b.dia.serial, b.entrega);
    });
    return repetidos;
}

}  // namespace

// Without `hasta` all repeats are returned; with it, those up to and including that day. Only the
// repeat's own day is tested, not that of the delivery that keeps the number.
std::vector<AnexoRepetido> AnexosRepetidos(ado::Connection& c, std::optional<vb::Fecha> hasta) {
    return Repetidos(c, [&hasta](const std::vector<Portadora>&, const Portadora& p) {
        return !hasta || p.dia <= vb::DateValue(*hasta);
    });
}

std::vector<AnexoRepetido> AnexosRepetidosPorEnviar(ado::Connection& c) {
    // The package would send the number once more whichever of its deliveries it takes.
    return Repetidos(c, [](const std::vector<Portadora>& grupo, const Portadora&) {
        // One delivery without a package is enough, even the one that keeps the number. If the
        // keeper is in package 12 and the repeat in none, the repeat is listed; if both are in
        // packages, it is not.
        return std::any_of(grupo.begin(), grupo.end(), [](const Portadora& q) { return q.paquete == 0; });
    });
}

// Follows the first key of Portadora::Orden: either the Orvania issued the keeper, or it comes
// first by day, centre and number.
std::string PorQueLoConserva(const AnexoRepetido& r) {
    return r.tieneOrvania ? ", que lo conserva porque la emitió la Orvania con él"
                          : ", que lo conserva por ser la primera que lo lleva";
}

// Splits the repeats in two: those only the Orvania can change become text in `quien`, and the
// others become steps in `actos`. Both may be filled in the same result.
CaminoSalida SalidaAnexosRepetidos(ado::Connection& c, const std::vector<AnexoRepetido>& repetidos) {
    using T = ActoSalida::Tipo;
    CaminoSalida camino;
    if (repetidos.empty()) return camino;
    const long ultimo = UltimoPaqueteEntregas(c);
    std::vector<std::string> quien;
    // Points into `repetidos`, which stays unchanged while these pointers are in use.
    std::vector<const AnexoRepetido*> suyas;
    for (const AnexoRepetido& r : repetidos) {
        if (r.orvania)
            quien.push_back("La entrega " + r.entrega +
                            " la emitió la Orvania con el Nº de Documento Calidad "
                            "(Anexo 2) " +
                            Seis(r.anexo) + ", que también lleva la " + r.tiene +
                            ": solo la Orvania puede cambiarlo.");
        else if (r.paquete != 0 && r.paquete != ultimo)
            quien.push_back("La entrega " + r.entrega +
                            " ya se envió a la Orvania en el paquete de entregas " +
                            std::to_string(r.paquete) +
                            ": solo la Orvania puede cambiar su Nº de Documento Calidad (Anexo 2); pídale "
                            "que lo haga.");
        else
            suyas.push_back(&r);
    }
    for (const std::string& q : quien) camino.quien += (camino.quien.empty() ? "" : " ") + q;
    if (suyas.empty()) return camino;
    // The earliest day among the repeats to mend decides how far back the closings must be undone.
    vb::Fecha desde = suyas.front()->dia;
    bool enPaquete = false;
    ActoSalida dar{T::OtroDocumentoCalidad};
    for (const AnexoRepetido* r : suyas) {
        desde = std::min(desde, r->dia);
        // Older packages were set aside above, so a number other than 0 here is the last package.
        enPaquete = enPaquete || r->paquete != 0;
        dar.anexos.emplace_back(r->entrega, r->anexo);
    }
    // Names the two ends of the range in list order, which is by day when the list comes from
    // Repetidos. It must be read before `dar` is moved into the steps.
    dar.entrega = dar.anexos.front().first;
    dar.entregaHasta = dar.anexos.back().first;
    // A closed day keeps what its deliveries bear, and a sent one what its file took.
    const std::optional<ActoSalida> cierres = DeshacerCierresDesde(c, desde, 0);
    // The order matters: closings are undone first, then the package, then the numbers are
    // changed, and afterwards the package is made and the days are closed again. Steps that are
    // not needed are left out, so there are between one and five.
    if (cierres) camino.actos.push_back(*cierres);
    if (enPaquete) {
        ActoSalida deshacer{T::DeshacerPaqueteEntregas};
        deshacer.paquete = ultimo;
        camino.actos.push_back(deshacer);
    }
    camino.actos.push_back(std::move(dar));
    if (enPaquete) camino.actos.push_back({T::HacerPaqueteEntregas});
    if (cierres) {
        camino.actos.push_back(CerrarDeNuevo(*cierres));
    }
    return camino;
}

// `que` is the subject of the sentence, to which this adds what it would carry and why that is
// refused. An empty list gives an empty text, meaning no objection.
std::string NegativaAnexosRepetidos(ado::Connection& c, const std::vector<AnexoRepetido>& repetidos,
                                    const std::string& que) {
    if (repetidos.empty()) return {};
    const auto suya = [](const AnexoRepetido& r) {
        return r.entrega + " del " + Dia(r.dia) + " con el Nº de Documento Calidad (Anexo 2) " +
               Seis(r.anexo) + ", que ya es el de la " + r.tiene + " del " + Dia(r.diaTiene);
    };
    std::string razon = que;
    if (repetidos.size() == 1) {
        razon += " llevaría la entrega " + suya(repetidos.front());
    } else {
        razon += " llevaría entregas con un Nº de Documento Calidad (Anexo 2) que ya es de otra: ";
        // Three repeats are joined as "la A; la B; y la C". There are at least two here, so the
        // first is never also the last.
        for (std::size_t i = 0; i < repetidos.size(); ++i)
            razon += (i == 0 ? "la " : i + 1 == repetidos.size() ? "; y la " : "; la ") + suya(repetidos[i]);
    }
    razon += ", y cada documento de calidad es de una sola entrega";
    const CaminoSalida camino = SalidaAnexosRepetidos(c, repetidos);
    // With one step, or none when only the Orvania can act, the reason and the way out fit in one
    // message; more steps need the numbered list.
    if (camino.actos.size() <= 1) return camino.ConRazon(razon);
    return razon + ".\rPor este orden:\r" + camino.Numerado();
}

namespace {

// The delivery `id` as read, and why it cannot get another number now (empty when it can).
std::pair<std::optional<Portadora>, std::string> LeerParaOtro(ado::Connection& c, double id) {
    const std::vector<Portadora> esta = LeerPortadoras(c, "WHERE Id = ?", {vb::Variant(id)});
    if (esta.empty())
        return {std::nullopt,
                "Otro puesto ha borrado la entrega mientras se preguntaba: no se ha cambiado nada."};
    const Portadora& p = esta.front();
    const std::string nada = " No se ha cambiado nada.";
    bool repetida = false;
    if (p.anexo != 0) {
        const auto grupos = PorNumero(LeerPortadoras(c, "WHERE Numero_Documento_Calidad = ?",
                                                     {vb::Variant(static_cast<std::int32_t>(p.anexo))}));
        const auto& grupo = grupos.at(p.anexo);
        // The delivery that keeps the number is not a repeat, so it is refused a new one even
        // though others share it.
        repetida = grupo.size() > 1 && grupo.front().id != p.id;
    }
    if (!repetida)
        return {p, "La entrega " + p.entrega +
                       " ya no lleva un Nº de Documento Calidad (Anexo 2) que sea de otra entrega." + nada};
    if (p.orvania)
        return {
            p,
            "La entrega " + p.entrega +
                " la emitió la Orvania (llegó en su paquete de entregas): solo la Orvania puede cambiar su "
                "Nº de Documento Calidad (Anexo 2)." +
                nada};
    // Must come before the next check, which takes any package number left as the last one and
    // advises undoing it.
    if (p.paquete != 0 && p.paquete != UltimoPaqueteEntregas(c))
        return {
            p,
            "La entrega " + p.entrega + " ya se envió a la Orvania en el paquete de entregas " +
                std::to_string(p.paquete) +
                ": solo la Orvania puede cambiar su Nº de Documento Calidad (Anexo 2); pídale que lo haga." +
                nada};
    if (p.paquete != 0)
        return {p, "La entrega " + p.entrega + " va en el paquete de entregas " + std::to_string(p.paquete) +
                       ", el último que se hizo: deshágalo antes con \"Borrar\" en Exportación Paquetes." +
                       nada};
    const std::optional<vb::Fecha> cierre = UltimoDiaCerrado(c);
    // Either sign is enough: a number in Numero_Paquete_SSCC, or a day up to and including the
    // last one closed.
    if (p.enviada != 0 || (cierre && p.dia <= *cierre))
        return {p, "La entrega " + p.entrega + " es del " + Dia(p.dia) +
                       ", un día cerrado: deshaga antes los cierres desde ese día." + nada};
    return {p, {}};
}

}  // namespace

// Runs the same checks as DarOtroDocumentoCalidad without writing, so a caller can learn the
// obstacle before asking the user. Empty means the change is possible now.
std::string SinOtroDocumentoCalidad(ado::Connection& c, double id) {
    return LeerParaOtro(c, id).second;
}

// Returns the reason when nothing was changed and an empty text on success. `antes` and `ahora`
// may be null and are written only on success.
std::string DarOtroDocumentoCalidad(ado::Connection& c, double id, long* antes, long* ahora) {
    // Read again under the lock: another workstation may have mended it, or closed its day, meanwhile.
    const auto [leida, no] = LeerParaOtro(c, id);
    if (!no.empty()) return no;
    const Portadora& p = *leida;
    // The proposal is the centre followed by the delivery number in at least four digits: centre
    // 12 and number 345 give 120345.
    const std::int32_t propuesto =
        static_cast<std::int32_t>(vb::Val(p.centro + vb::Format(vb::Variant(vb::Val(p.numero)), "0000")));
    // Another delivery may already bear the proposed number, so the one stored is what this search
    // returns. It relies on the same lock as the reading above, or two workstations could be given
    // the same number.
    const std::int32_t libre = DocumentoCalidadLibre(c, propuesto);
    c.Execute("UPDATE Entregas SET Numero_Documento_Calidad = ? WHERE Id = ?",
              {vb::Variant(libre), vb::Variant(id)});
    if (antes) *antes = p.anexo;
    if (ahora) *ahora = libre;
    return {};
}

// Takes the numbers that DarOtroDocumentoCalidad leaves in `antes` and `ahora`, so it is meant for
// after a successful change.
std::string TextoOtroDocumentoCalidad(const std::string& entrega, long antes, long ahora) {
    return "La entrega " + entrega + " lleva ahora el Nº de Documento Calidad (Anexo 2) " + Seis(ahora) +
           " en lugar del " + Seis(antes) +
           ", que es de otra entrega.\rRetire su documento de control, que " +
           "deja de valer, y entregue el nuevo, con ese número; escriba también ese número en su Anexo 2.";
}

}  // namespace vexadat
