#pragma once
// A bale already on a bale-book sheet keeps everything the sheet printed (its day, shift, humidity and
// weight, and through the sheet the books' kilos). A stored text no file can carry is corrected alone in
// "Corregir Textos"; anything else only once the sheets that hold it are gone: the way undoes the closes
// that keep them, takes back the later movements of their bales, deletes the sheets from the bale's on,
// lets the bale be corrected, then makes the sheets, movements and closes again.
#include <optional>

#include "produccion/basLibroBalas.h"

namespace vexa {

// The way to correct the stored bale of that Id, when a bale-book sheet holds it; nothing when none
// does. Read now, as the sheets, lots, products entries and closes stand.
std::optional<CaminoSalida> SalidaCorregirBalaEnHoja(double idBala);
// The refusal of "Modificar" over that bale (215), naming the sheet that holds it and its way first;
// nothing when no sheet holds it.
std::optional<RechazoHoja> RechazoCorregirBalaEnHoja(double idBala);

}  // namespace vexa
