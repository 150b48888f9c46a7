/*
 * Renumbers a run of a centre's deliveries by a signed step, plans the moves that close gaps, and
 * words the result for the clerk. MoverParaCerrarHuecos only reads and returns acts; MoverEntregas
 * carries out one act, with every check ahead of its first UPDATE, so a returned refusal has
 * written nothing. Planned acts must run in the order given, because each range assumes the
 * earlier ones are done.
 */
#include "datos/MoverEntregas.h"

#include <algorithm>
#include <functional>
#include <tuple>

#include "ado/ado.h"
#include "datos/NumeroEntrega.h"
#include "vb/Conversion.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace vexadat {

namespace {

// Zero-padded to six digits so that comparing, sorting and max() on the text agree with numeric
// order: 5 gives "000005".
std::string Seis(double n) {
    return vb::Format(vb::Variant(n), "000000");
}

bool Hay(const vb::Variant& v) {
    return !v.esNull() && !v.esEmpty();
}

// Null, empty, non-numeric and zero values all count as "not set".
bool NoCero(const vb::Variant& v) {
    return Hay(v) && vb::IsNumeric(v) && vb::CDbl(v) != 0;
}

}  // namespace

std::string MoverEntregas(ado::Connection& c, const ActoSalida& acto, std::vector<CargaMovida>* movidas) {
    // A name splits by position: "01000005" is gin "01", centre "00", number 5. Both names need at
    // least four characters, or substr throws.
    const std::string centro = acto.centro.empty() ? acto.entrega.substr(2, 2) : acto.centro;
    const std::string factoria = acto.entrega.substr(0, 2);
    const double primera = vb::Val(acto.entrega.substr(4)), ultima = vb::Val(acto.entregaHasta.substr(4));
    const auto nombre = [&](double n) { return NombreEntrega(factoria, centro, Seis(n)); };
    const std::string cambiada =
        "Otro puesto ha cambiado la numeración del centro mientras se preguntaba: no se ha movido ninguna "
        "entrega. Vuelva a intentarlo para ver el camino de ahora.";
    // A step of 0 moves nothing, and a move back must land on 1 or higher: from 3, a step of -3
    // would reach 0.
    if (acto.paso == 0 || primera + acto.paso < 1) return cambiada;
    struct Fila {
        double id;
        double numero;
        bool multiple;
    };
    std::vector<Fila> filas;
    vb::Fecha cierre{};
    bool hayCierre = false;
    {
        // max() over an empty table still gives one row, holding null, so hayCierre stays false
        // and no date is compared. DateValue drops the time: a delivery received on the closing
        // day itself counts as closed.
        ado::Recordset rs;
        rs.Open("SELECT max(Fecha_Cierre) FROM Cierre_del_Dia", c, ado::adOpenStatic, ado::adLockReadOnly);
        if (!rs.Eof() && Hay(rs.Fields(0).Value())) {
            cierre = vb::DateValue(vb::CDate(rs.Fields(0).Value()));
            hayCierre = true;
        }
    }
    ado::Recordset rs;
    // There is no upper bound on purpose: a delivery numbered after `ultima` has to appear here
    // for the check on the last row to refuse the move.
    rs.Open(
        "SELECT Id, Numero_Entrega, Fecha_Recepcion, Id_Relacion_Entrada, Numero_Paquete, "
        "Numero_Paquete_SSCC, "
        "Importada_Orvania, Entrega_Multiple FROM Entregas WHERE Codigo_Centro_Recepcion = ? AND "
        "Numero_Entrega >= ? ORDER BY Numero_Entrega",
        c, ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(centro), vb::Variant(Seis(primera))});
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto valor = [&rs](int i) { return rs.Fields(i).Value(); };
        const double numero = vb::Val(vb::Texto(valor(1)));
        const std::string esta = "La entrega " + nombre(numero);
        // What only the authority, or the books' own acts, can free: the way said so before this act.
        if (NoCero(valor(6)))
            return esta +
                   " la emitió la Orvania (llegó en su paquete de entregas): ninguna acción del programa "
                   "puede cambiar su número. No se ha movido ninguna entrega.";
        if (NoCero(valor(4)))
            return esta + " ya va en el paquete de entregas " + vb::Texto(valor(4)) +
                   ": deshaga antes ese paquete si es el último que se hizo. No se ha movido ninguna "
                   "entrega.";
        if (NoCero(valor(3)) || NoCero(valor(5)) ||
            (hayCierre && Hay(valor(2)) && vb::DateValue(vb::CDate(valor(2))) <= cierre))
            return esta +
                   " ya consta en los libros (una hoja del Libro de Registro de Entradas, un día cerrado o "
                   "un fichero diario): siga antes los pasos anteriores del camino. No se ha movido ninguna "
                   "entrega.";
        filas.push_back(
            {vb::CDbl(valor(0)), numero, vb::CBool(Hay(valor(7)) ? valor(7) : vb::Variant(false))});
    }
    rs.Close();
    // Exactly the loads the way named, one after another: another workstation stored or deleted none.
    if (filas.empty() || filas.front().numero != primera || filas.back().numero != ultima ||
        static_cast<double>(filas.size()) != ultima - primera + 1)
        return cambiada;
    // Only a move back needs this look. For a move forward, the unbounded read ending at `ultima`
    // already shows that no number beyond it is taken.
    if (acto.paso < 0) {
        // The numbers they go back to are free: the deleted one's, and those before it up to the step.
        ado::Recordset libre;
        // With first 8 and step -2, numbers 6 and 7 must have no row.
        libre.Open(
            "SELECT Id FROM Entregas WHERE Codigo_Centro_Recepcion = ? AND Numero_Entrega >= ? AND "
            "Numero_Entrega < ?",
            c, ado::adOpenStatic, ado::adLockReadOnly,
            {vb::Variant(centro), vb::Variant(Seis(primera + acto.paso)), vb::Variant(Seis(primera))});
        if (!libre.Eof()) return cambiada;
    }
    // One number at a time, into a free one: forward from the last, back from the first.
    std::vector<CargaMovida> hechas;
    const auto mover = [&](const Fila& f) {
        c.Execute("UPDATE Entregas SET Numero_Entrega = ? WHERE Id = ?",
                  {vb::Variant(Seis(f.numero + acto.paso)), vb::Variant(f.id)});
        hechas.push_back({f.id, nombre(f.numero), nombre(f.numero + acto.paso), f.multiple});
    };
    // Moving 5 and 6 on by one takes 6 to 7 first, then 5 to 6; the other order would put two
    // deliveries on 6 for a moment.
    if (acto.paso > 0)
        for (auto f = filas.rbegin(); f != filas.rend(); ++f) mover(*f);
    else
        for (const Fila& f : filas) mover(f);
    // The forward loop ran from the last, so its list is turned round into number order.
    if (acto.paso > 0) std::reverse(hechas.begin(), hechas.end());
    // Filled only on success; a refusal leaves the caller's list untouched, and a null pointer is
    // accepted.
    if (movidas) *movidas = std::move(hechas);
    return {};
}

std::vector<ActoSalida> MoverParaCerrarHuecos(ado::Connection& c, const std::string& factoria,
                                              const std::string& centro, std::vector<double> borradas) {
    std::vector<ActoSalida> actos;
    if (borradas.empty()) return actos;
    double ultima = 0;
    {
        ado::Recordset rs;
        rs.Open("SELECT max(Numero_Entrega) FROM Entregas WHERE Codigo_Centro_Recepcion = ?", c,
                ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(centro)});
        // A null maximum means the centre has no deliveries left, so there is nothing to move.
        if (rs.Eof() || !Hay(rs.Fields(0).Value())) return actos;
        ultima = vb::Val(vb::Texto(rs.Fields(0).Value()));
    }
    const auto nombre = [&](double n) { return NombreEntrega(factoria, centro, Seis(n)); };
    // Runs are found by steps of exactly -1 between neighbours, which needs descending order and
    // no repeats: a repeated number would split its run.
    std::sort(borradas.begin(), borradas.end(), std::greater<>());
    borradas.erase(std::unique(borradas.begin(), borradas.end()), borradas.end());
    for (std::size_t i = 0; i < borradas.size();) {
        // The run from `hasta` down to `desde`, its numbers all deleted.
        const double hasta = borradas[i];
        std::size_t j = i + 1;
        while (j < borradas.size() && borradas[j] == borradas[j - 1] - 1) ++j;
        const double desde = borradas[j - 1], largo = hasta - desde + 1;
        i = j;
        // A run at the end of the numbering leaves no gap, and `ultima` stays as it is.
        if (hasta >= ultima) continue;  // none follows it
        ActoSalida a{ActoSalida::Tipo::MoverEntregas};
        a.centro = centro;
        // Both ends get the same number of digits; MoverEntregas reads them back with Val, which
        // ignores the padding.
        std::tie(a.entrega, a.entregaHasta) =
            NombresRangoEntregas(factoria, centro, Seis(hasta + 1), Seis(ultima));
        a.paso = -static_cast<long>(largo);
        actos.push_back(std::move(a));
        // Later acts see the centre already shortened. With 8, 7 and 3 deleted and 10 the last,
        // the first act moves 9-10 back 2 to 7-8, and the second moves 4-8 back 1 to 3-7.
        ultima -= largo;
    }
    return actos;
}

std::string TextoEntregasMovidas(const std::vector<CargaMovida>& movidas) {
    std::vector<std::string> cambios;
    for (const CargaMovida& m : movidas) cambios.push_back("la " + m.antes + " pasa a ser la " + m.ahora);
    // Exactly one move takes the singular wording; the count decides both the opening and the
    // closing sentence.
    const bool una = movidas.size() == 1;
    return std::string(una ? "Se ha movido la entrega, con todo lo que es: "
                           : "Se han movido las entregas, cada una con todo lo que es: ") +
           Enumerar(cambios) + ".\r" +
           (una ? "Retire su documento de control, que deja de valer, y entregue el nuevo con su número."
                : "Retire sus documentos de control, que dejan de valer, y entregue los nuevos con sus "
                  "números.");
}

}  // namespace vexadat
