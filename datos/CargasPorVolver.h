#pragma once
// The loads deleted from the deliveries list to be typed again and not stored yet. Each is kilos the
// gin received: until it is typed again or the clerk dismisses it (a named act, recorded), every way,
// every register sheet and every close of its day or later names it, with its kilos and its quality
// document (Anexo 2).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "datos/CaminoSalida.h"
#include "vb/Fecha.h"

namespace ado {
class Connection;
}

namespace vexadat {

struct CargaPorVolver {
    double id = 0;       // its row in Entregas_Borradas
    std::string centro;  // the centre it was deleted from
    CargaBorrada carga;
};

// Those not dismissed, of every centre, dated `hasta` or earlier (all without it), in day, centre and
// number order; by index.
std::vector<CargaPorVolver> CargasPorVolver(ado::Connection& c,
                                            std::optional<vb::Fecha> hasta = std::nullopt);

// The acts that bring them back: each centre's typed again with the numbers that follow its last, in
// their order, each with its own quality document; an act per centre, the gin's own first.
std::vector<ActoSalida> ActosCargasPorVolver(const std::vector<CargaPorVolver>& cargas);

// Adds those acts to a way, before it makes its first register or book sheet or close (at its end when
// it makes none): a load the way already types again is not named twice, and a centre's join the act
// that types that centre's loads again, when the way has one, the step's loads then in day and number
// order (a centre's numbers follow its days); the room the way's move makes for that step grows by them.
void AnadirCargasPorVolver(CaminoSalida& camino, const std::vector<ActoSalida>& porVolver);

// The last day a way's acts reach in the books a load to type again keeps out: the register sheets it
// makes or deletes (to make again), the closes it makes or undoes (to make again); every day when it
// makes the sheets of every day from one on. Nothing when it reaches none.
struct AlcanceCamino {
    bool alguno = false;             // the way reaches some day
    std::optional<vb::Fecha> hasta;  // the last, when not every day
};
AlcanceCamino AlcanceEnLosLibros(const CaminoSalida& camino);

// The one place every way names the loads to type again its acts would leave out: those of any centre
// dated on or before the last day the way reaches, or `hasta` (the day of the register sheet or close the
// way leads to) when later, added by AnadirCargasPorVolver. Reads by index; a way of who alone can, with
// no acts, is left as it is.
void NombrarCargasPorVolver(ado::Connection& c, CaminoSalida& camino,
                            std::optional<vb::Fecha> hasta = std::nullopt);

// The refusal of `que` (what would leave their kilos out: "La hoja del Libro de Registro de Entradas del
// 13/10/2026") for them: the loads named whole, then the way, typing them again, or else dismissing them.
std::string NegativaCargasPorVolver(const std::vector<CargaPorVolver>& cargas, const std::string& que);

// Dismisses the load `id` as the clerk `usuario` says it will not come back, now: kept, with who and
// when, and no longer named. The declarations of its growers without aid application kept for it go.
// Inside the caller's write transaction; false when it is no longer to type again (stored again or
// dismissed meanwhile).
bool DescartarCargaBorrada(ado::Connection& c, double id, std::int32_t usuario);

}  // namespace vexadat
