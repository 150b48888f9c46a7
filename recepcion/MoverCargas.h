#pragma once
// The reception windows' side of the program's act that moves a centre's later loads whole to other
// numbers: the question that offers it, the move in its own write transaction, and what the clerk is
// told afterwards (the control documents to withdraw, printed again with their new numbers on request).
#include <string>
#include <vector>

#include "datos/CaminoSalida.h"
#include "datos/MoverEntregas.h"

namespace vexa {

// The question the refusal's box ends with when the way's next act is the program's move.
std::string PreguntaMoverEntregas(const vexadat::ActoSalida& acto);
// The move, under its own write lock, the clerk having said yes: false after telling why it could not
// (another workstation changed the centre's numbers meanwhile), nothing moved.
bool MoverEntregasEnTransaccion(const vexadat::ActoSalida& acto);
// The same for several moves the clerk accepts at once, in their order: "¿Desea que el programa mueva
// ahora, por este orden, ...?".
std::string PreguntaMoverEntregas(const std::vector<vexadat::ActoSalida>& actos);
// The moves, in their order, under one write lock: all or none. False after telling why one could not,
// nothing moved.
bool MoverEntregasEnTransaccion(const std::vector<vexadat::ActoSalida>& actos);
// The loads moved named with their new numbers, and their new control documents printed if the clerk
// asks for them.
void ContarEntregasMovidas(const std::vector<vexadat::CargaMovida>& movidas);

}  // namespace vexa
