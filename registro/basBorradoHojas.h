#pragma once
// The ways out of a register sheet or a raw-cotton book sheet that cannot be deleted as it stands: the
// refusal's words end with them, and a caller reads them as acts.
#include <vector>

#include "datos/CaminoSalida.h"
#include "registro/basRegistro.h"
#include "vb/Fecha.h"

namespace vexa {

// The way to delete the register sheet `id` of `fecha` that ComprobarBorradoRelacion refuses: the closes
// from its day on undone, the last first, then the raw-cotton book's sheets that take its entries or a
// later sheet's, then the register's later sheets, each the last first. Empty when it may go.
vexadat::CaminoSalida SalidaBorradoRelacion(double id, vb::Fecha fecha,
                                            const std::vector<double>& antes = {});

// Why the raw-cotton book's sheet `id` cannot be deleted, in the order asked: it is not the book's last
// (717), its day is one the close has made final (seven days after it), or a daily file sent it to the
// authority. The words end with its way (SalidaBorradoHojaLibro). Empty when it may go.
Negativa ComprobarBorradoHojaLibro(double id);
// That way: the closes that made its day final undone, the last first, then the book's later sheets
// deleted, the last first. Empty when the sheet may go.
vexadat::CaminoSalida SalidaBorradoHojaLibro(double id);

}  // namespace vexa
