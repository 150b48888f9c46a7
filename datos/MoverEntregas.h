#pragma once
// A centre's later loads moved whole to other numbers of it, by the program: to make room for a
// forgotten ticket of an earlier day, or to close the gap a deleted one leaves. A load is its row and
// what hangs from its Id (its growers with their kilos and contracts, its declaration order): only its
// number changes, so nothing of it has to be typed again.
#include <string>
#include <vector>

#include "datos/CaminoSalida.h"

namespace ado {
class Connection;
}

namespace vexadat {

// One load the program moved: its Id, and its control document's name before and after (gin code,
// centre and four digits).
struct CargaMovida {
    double id = 0;
    std::string antes, ahora;
    bool multiple = false;  // several growers: its control document is the multiple one
    bool operator==(const CargaMovida&) const = default;
};

// The act of a way that moves loads: the loads `acto.entrega` to `acto.entregaHasta` of their centre,
// `acto.paso` numbers on (back when negative). Runs inside the caller's write transaction and reads
// again under its lock what decides it: the centre's loads from the first named on must be exactly
// those named (another workstation may have stored or deleted one meanwhile), none may be on a
// register sheet, in a closed day, in a daily file or a deliveries package sent, nor issued by the
// authority, and the numbers they go to must be free. Returns why it cannot, in the clerk's words,
// with nothing written; empty once moved, `movidas` getting each load in number order.
std::string MoverEntregas(ado::Connection& c, const ActoSalida& acto, std::vector<CargaMovida>* movidas);

// The moves that close a centre's numbering up once several of its loads (`borradas`, their numbers)
// were deleted from the middle: one per run of consecutive deleted numbers that loads follow, from the
// last run down to the first, each moving every load after its run back by the run's length, so each
// act moves the centre's loads from the one after its run to its last, as MoverEntregas asks. Read by
// index, outside the write: MoverEntregas reads each again under its lock. Empty when no load follows.
std::vector<ActoSalida> MoverParaCerrarHuecos(ado::Connection& c, const std::string& factoria,
                                              const std::string& centro, std::vector<double> borradas);

// What the clerk is told once they are moved: the control documents to withdraw and their new numbers.
std::string TextoEntregasMovidas(const std::vector<CargaMovida>& movidas);

}  // namespace vexadat
