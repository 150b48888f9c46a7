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

// The way of a write of day `fecha` the raw-cotton book's sheets of that day or later refuse (a raw-cotton
// movement, 716; a register sheet, 602 or a later book sheet): the closes that made those sheets final
// undone, the last first, then the sheets deleted, the last first; they are made again afterwards, in
// date order, with what the write adds. Who alone can mend it when one was sent with no close to undo.
// Empty when the book has no such sheet.
vexadat::CaminoSalida SalidaHojasAlgodonDesde(vb::Fecha fecha);
// The way of a movement refused for a day the book's sheets keep: those sheets deleted, the movement
// saved, the sheets and the closes made again.
vexadat::CaminoSalida SalidaApunteAlgodonConHoja(vb::Fecha fecha);

}  // namespace vexa
