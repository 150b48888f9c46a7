#pragma once
// The raw-cotton stock book's rules over what is stored: the days with entries on no sheet and the way
// out of a sheet refused for them, and the bales whose bale-book sheets must post raw cotton before a
// sheet of a day. The book's window and the day close ask them here.
#include <string>
#include <vector>

#include "datos/CaminoSalida.h"
#include "vb/Fecha.h"

namespace vexa {

// The way out of a sheet refused for entries of earlier days on no sheet: the sheet of each of those
// days, the earliest first; the book's sheets from the first of them on deleted before, the last first,
// and made again among them. Who alone can mend it when one of those sheets cannot be deleted. With
// `conSuDia` the entries of that day count too (a sheet of a day the book has passed).
vexadat::CaminoSalida SalidaApuntesAnteriores(vb::Fecha fecha, bool conSuDia = false);
// The refusal of the sheet of `fecha` while bales of that day or earlier of the stands whose bale-book
// sheets post raw cotton (the gin's own fibre stands) are on no sheet, with their ways in `salidas`:
// the bale-book sheets first (or what each bale needs), then this book's sheets up to that day, its own
// the last. Empty when there are none.
std::string BalasQueEsperaHojaAlgodon(vb::Fecha fecha, std::vector<vexadat::CaminoSalida>* salidas = nullptr);

}  // namespace vexa
