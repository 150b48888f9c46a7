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

// Adds those acts to a way, before it makes its sheets and closes again: a load the way already types
// again is not named twice, and a centre's go first in the act that types that centre's loads again,
// when the way has one.
void AnadirCargasPorVolver(CaminoSalida& camino, const std::vector<ActoSalida>& porVolver);

// The refusal of `que` (what would leave their kilos out: "La hoja del Libro de Registro de Entradas del
// 13/10/2026") for them: the loads named whole, then the way, typing them again, or else dismissing them.
std::string NegativaCargasPorVolver(const std::vector<CargaPorVolver>& cargas, const std::string& que);

// Dismisses the load `id` as the clerk `usuario` says it will not come back, now: kept, with who and
// when, and no longer named. The declarations of its growers without aid application kept for it go.
// Inside the caller's write transaction; false when it is no longer to type again (stored again or
// dismissed meanwhile).
bool DescartarCargaBorrada(ado::Connection& c, double id, std::int32_t usuario);

}  // namespace vexadat
