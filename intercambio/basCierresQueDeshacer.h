#pragma once
// The closes that keep a day's books as they stand, as the ways out of the books' refusals undo them:
// a sheet of a closed day, or of one a close has made final and sent, goes only once they are undone.
#include <optional>

#include "datos/CaminoSalida.h"
#include "vb/Fecha.h"

namespace vexa {

// Every close from the first dated `dias` days after `dia` or later (0 for what its own close keeps, 7
// for the books' sheets a close makes final and sends) to the last. The act that undoes them, the last
// first, telling whether one of them went in a daily file (then undoing it asks the authority's
// re-opening code); nothing when no close keeps the day.
std::optional<vexadat::ActoSalida> DeshacerCierresDesde(vb::Fecha dia, int dias);

}  // namespace vexa
