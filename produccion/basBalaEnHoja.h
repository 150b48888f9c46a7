#pragma once
// A bale already on a bale-book sheet keeps everything the sheet printed (its day, shift, humidity and
// weight, and through the sheet the books' kilos). A stored text no file can carry is corrected alone in
// "Corregir Textos"; anything else only once the sheets that hold it are gone: the way undoes the closes
// that keep them, takes back the later movements of their bales, deletes the sheets from the bale's on,
// lets the bale be corrected or deleted, then makes the sheets, movements and closes again. A bale in a
// lot leaves it first.
#include <optional>

#include "produccion/basLibroBalas.h"

namespace vexa {

// The way to correct the stored bale of that Id, when a bale-book sheet holds it; nothing when none
// does. Read now, as the sheets, lots, products entries and closes stand.
std::optional<CaminoSalida> SalidaCorregirBalaEnHoja(double idBala);
// The refusal of "Modificar" over that bale (215), naming the sheet that holds it and its way first;
// nothing when no sheet holds it.
std::optional<RechazoHoja> RechazoCorregirBalaEnHoja(double idBala);

// The way to delete the stored bale of that Id when a bale-book sheet holds it: as the correction's,
// with the bale deleted in its place, which then goes back to no lot and no entry, and its sheet made
// again only when other bales are on it. Only the stand's last bale can go (another would leave a gap
// no sheet gets past): for any other, who alone can, and no act. Nothing when no sheet holds it.
std::optional<CaminoSalida> SalidaBorrarBalaEnHoja(double idBala);
// The refusal of "Borrar" over that bale (215), its way first, then the sheet that holds it; for a bale
// that cannot go, why, and the correction's way. Nothing when no sheet holds it.
std::optional<RechazoHoja> RechazoBorrarBalaEnHoja(double idBala);

// A bale in a lot on no sheet: taken out of its lot, then corrected and put back (`corregir`), or
// deleted. Nothing when it is in no lot.
std::optional<CaminoSalida> SalidaBalaEnLote(double idBala, bool corregir);
// The refusal over it (214), naming the bale, then its way.
std::optional<RechazoHoja> RechazoBalaEnLote(double idBala, bool corregir);

}  // namespace vexa
