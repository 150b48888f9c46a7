/*
 * Asks whether deliveries should be moved to other numbers, moves them and reports the outcome to
 * the clerk. The single-act move is passed on as a list of one, so both forms share one
 * transaction and one report. Message boxes open only after that transaction's block has closed,
 * so no write lock waits on the clerk's answer. Printing comes last, after the commit, and cannot
 * undo a move.
 */
#include "recepcion/MoverCargas.h"

#include <algorithm>

#include "ado/Transaccion.h"
#include "datos/NumeroEntrega.h"
#include "recepcion/frmRecepcionAlgodon.h"
#include "shell/Globales.h"
#include "shell/basImpresion.h"
#include "ventanas/ServicioUI.h"

namespace vexa {

std::string PreguntaMoverEntregas(const vexadat::ActoSalida& acto) {
    const bool varias = acto.entregaHasta != acto.entrega;
    const auto [primera, ultima] = vexadat::RangoEntregas(acto.entrega, acto.entregaHasta);
    const std::string cuales =
        varias ? "las entregas de la " + primera + " a la " + ultima : "la entrega " + acto.entrega;
    // The sign of `paso` gives the direction and its size the distance: -1 reads "un número
    // atrás", 3 reads "3 números adelante".
    const long n = acto.paso < 0 ? -acto.paso : acto.paso;
    return "\r¿Desea que el programa mueva ahora " + cuales + " " +
           (n == 1 ? "un número" : std::to_string(n) + " números") +
           (acto.paso > 0 ? " adelante" : " atrás") +
           (varias ? ", cada una con todo lo que es?" : ", con todo lo que es?");
}

namespace {

// The loads an act moves and how far: "las entregas de la X a la Y un número atrás".
std::string QueMueve(const vexadat::ActoSalida& acto) {
    const bool varias = acto.entregaHasta != acto.entrega;
    const long n = acto.paso < 0 ? -acto.paso : acto.paso;
    const auto [primera, ultima] = vexadat::RangoEntregas(acto.entrega, acto.entregaHasta);
    return (varias ? "las entregas de la " + primera + " a la " + ultima : "la entrega " + acto.entrega) +
           " " + (n == 1 ? "un número" : std::to_string(n) + " números") +
           (acto.paso > 0 ? " adelante" : " atrás");
}

}  // namespace

std::string PreguntaMoverEntregas(const std::vector<vexadat::ActoSalida>& actos) {
    // A lone act keeps its own question, without the words about order.
    if (actos.size() == 1) return PreguntaMoverEntregas(actos.front());
    std::vector<std::string> cuales;
    for (const vexadat::ActoSalida& a : actos) cuales.push_back(QueMueve(a));
    return "\r¿Desea que el programa mueva ahora, por este orden, " + vexadat::Enumerar(cuales) +
           ", cada una con todo lo que es?";
}

bool MoverEntregasEnTransaccion(const vexadat::ActoSalida& acto) {
    return MoverEntregasEnTransaccion(std::vector<vexadat::ActoSalida>{acto});
}

bool MoverEntregasEnTransaccion(const std::vector<vexadat::ActoSalida>& actos) {
    std::vector<vexadat::CargaMovida> movidas;
    std::string no;
    {
        ado::Transaccion t(*ConexionBD);
        for (const vexadat::ActoSalida& acto : actos) {
            std::vector<vexadat::CargaMovida> estas;
            // Each act runs on the numbers the earlier ones left, in the same transaction. The
            // first refusal leaves its text in `no`, which ends the loop and also keeps the commit
            // below from running.
            if (no = vexadat::MoverEntregas(*ConexionBD, acto, &estas); !no.empty()) break;
            // A load an earlier act moved and this one moves again is told once, from first to last.
            for (const vexadat::CargaMovida& m : estas) {
                // If one act takes a load from 10 to 11 and the next from 11 to 12, its single
                // entry keeps 10 in `antes` and gets 12 in `ahora`.
                const auto antes = std::find_if(movidas.begin(), movidas.end(),
                                                [&](const vexadat::CargaMovida& o) { return o.id == m.id; });
                if (antes == movidas.end())
                    movidas.push_back(m);
                else
                    antes->ahora = m.ahora;
            }
        }
        if (no.empty()) t.Confirmar();
    }
    if (!no.empty()) {
        // One act refused rolls back those before it: its words say no load was moved.
        ventanas::Avisar(no, ventanas::vbExclamation);
        return false;
    }
    // Entries stand in the order the acts added them; the clerk is told them by old number
    // instead.
    std::sort(movidas.begin(), movidas.end(),
              [](const vexadat::CargaMovida& a, const vexadat::CargaMovida& b) { return a.antes < b.antes; });
    ContarEntregasMovidas(movidas);
    return true;
}

void ContarEntregasMovidas(const std::vector<vexadat::CargaMovida>& movidas) {
    if (movidas.empty()) return;
    const bool una = movidas.size() == 1;
    if (ventanas::Avisar(vexadat::TextoEntregasMovidas(movidas) +
                             (una ? "\r¿Desea imprimir ahora su nuevo documento de control?"
                                  : "\r¿Desea imprimir ahora sus nuevos documentos de control?"),
                         ventanas::vbYesNo | ventanas::vbQuestion) != ventanas::vbYes)
        return;
    TandaImpresion tanda;
    // The first print that returns false ends the run; the loads left keep their new numbers but
    // get no document here.
    for (const vexadat::CargaMovida& m : movidas)
        if (!ImprimirControlEntrega(m.id, m.multiple)) return;
}

}  // namespace vexa
