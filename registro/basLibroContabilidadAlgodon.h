#pragma once
// The raw-cotton stock book's rules over what is stored that read other books: the bales whose bale-book
// sheets must post raw cotton before a sheet of a day. (The days with entries on no sheet, and the way
// out of a sheet refused for them, the record class LibroContabilidadAlgodon tells.)
#include <string>
#include <vector>

#include "datos/CaminoSalida.h"
#include "vb/Fecha.h"

namespace vexa {

// The refusal of the sheet of `fecha` while bales of that day or earlier of the stands whose bale-book
// sheets post raw cotton (the gin's own fibre stands) are on no sheet, with their ways in `salidas`:
// the bale-book sheets first (or what each bale needs), then this book's sheets up to that day, its own
// the last. Empty when there are none.
std::string BalasQueEsperaHojaAlgodon(vb::Fecha fecha, std::vector<vexadat::CaminoSalida>* salidas = nullptr);

}  // namespace vexa
