#pragma once
// The deletion of a products book's sheet, with the way out of a refused one.
#include "datos/CaminoSalida.h"

namespace vexa {

// BorrarHojaLibro, giving a refused sheet's way in `salida`: the closes that made its day final (and sent
// it) undone, the last first, then the product's later sheets deleted, the last first.
int BorrarHojaLibro(double id, vexadat::CaminoSalida* salida);

}  // namespace vexa
