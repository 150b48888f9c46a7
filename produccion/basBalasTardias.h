#pragma once
// The ways out of bales on no bale-book sheet, as every path says them (a sheet refused, the bale
// editor, a bales package, the day close, the other books' sheets): the books' verdict on each bale
// over every bale of its stand, the acts that keep it (or delete it), and the words written from them.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "datos/Balas.h"
#include "datos/CaminoSalida.h"
#include "produccion/basLibroBalas.h"
#include "vb/Fecha.h"

namespace vexa {

// A bale on no sheet as the books are asked about it: stand, number, day and its lot, if any.
struct BalaPendiente {
    std::string Tren, Numero;
    vb::Fecha Fecha;
    bool EnLote = false;
    std::string Lote;  // the lot as its list shows it (gin, stand, number), when known
};
// What keeps a bale from every sheet, and what the clerk can do that works.
enum class SalidaBala {
    Ninguna,        // a sheet can take it (once the others' ways out are followed)
    Borrar,         // no sheet can ever take it: only deleting it clears the books
    CambiarFecha,   // its number lies among another day's bales: its date is that day's
    Anadir,         // its day's run lacks bales: entering them lets the sheet be made
    RehacerHoja,    // it follows the stand's last sheet, which can still be deleted and made again
    CorregirFecha,  // its day is one no book takes (an older build stored it), nor does its number
                    // give it another: its date corrected, or it deleted
};
struct VeredictoBala {
    SalidaBala salida = SalidaBala::Ninguna;
    std::string razon;      // why, without the way out
    std::string remedio;    // the way out, for one bale or several ("esas balas")
    std::string conservar;  // the part of `remedio` that keeps the bale, when there is one
    vb::Fecha dia;          // CambiarFecha: the day to give it; Anadir: the day of the missing bales;
                            // RehacerHoja: the day of the sheet made again
    std::string hoja;       // RehacerHoja: the number of the sheet made again
    std::vector<std::string> libros;  // the other books whose later sheets go first (and are made again)
    std::vector<long> faltan;         // Anadir: the numbers missing
    std::optional<vb::Fecha> cierre;  // the gin's last day close, as the rules read it
    // Borrar for the other books' later sheets, when something else keeps the bale too: that verdict,
    // whose way goes between deleting those sheets and making them again.
    std::vector<VeredictoBala> tambien;
    // The way out as acts, the one that keeps the bale first, for the bale of that stand, number and day.
    // A bale only deleting clears, of a day the close has made final, has no act: who alone can mend it.
    CaminoSalida Salida(const std::string& tren, const std::string& numero, vb::Fecha fecha) const;
    // Deleting the bale, when that clears the books too but comes after the way that keeps it; else
    // empty.
    CaminoSalida Borrado(const std::string& tren, const std::string& numero, vb::Fecha fecha) const;
    // The reason and its way out as one text; empty when a sheet can take it.
    std::string Motivo() const;
    bool operator==(const VeredictoBala&) const = default;
};
// Readies a bale-book way for the bales in a lot it names: a bale whose date changes is taken out of
// its lot just before and put back once the way's sheets are made; one deleted is taken out first.
void SacarDeLotes(CaminoSalida& camino);
// A bale that no bale-book sheet holds, as every path names it (the day close, the bale editor, a bales
// package): its code (gin, stand, number), its day and, when no sheet can ever take it as the books
// stand now, why and what the clerk can do about it.
struct BalaSinHoja {
    std::string Codigo;
    vb::Fecha Fecha;
    std::string Motivo;  // empty: a sheet of its stand and day can still take it
    // With a Motivo, its way as acts (the sheet that takes it among them), the lot's acts included,
    // the reason alone, and deleting it when that clears the books too after the way that keeps it.
    CaminoSalida Salida;
    std::string Razon;
    CaminoSalida Borrado;
    // The bales after it, numbered one after another, of its day, with its reason and its ways, each
    // act that names it naming each of them: a package of thousands of late bales keeps one record a
    // run. The lists of stored bales (the day close, the books) name one bale a record.
    long Siguen = 0;
    long Balas() const { return Siguen + 1; }
    // The code of the bale `k` places on in the run (0: this one).
    std::string CodigoDe(long k) const;
    // Its way, and its deletion, for the bale `k` places on in the run.
    CaminoSalida SalidaDe(long k) const;
    CaminoSalida BorradoDe(long k) const;
    // Whether the way of the bale `k` places on has acts that name it (else it is this one's way).
    bool NombraLaBala() const;
    // Whether `otra` is the next bale of the run, and takes it in if it is.
    bool Seguir(const BalaSinHoja& otra);
};
// The bale `b` with the books' verdict `v` on it; `enLotes` false for bales no lot can hold (a package's
// own, not stored yet), which then are not looked for in one.
BalaSinHoja BalaConSalida(const VeredictoBala& v, const BalaPendiente& b, bool enLotes = true);
// The books as a way's words ask about them, to tell which of its books' sheets (CrearHojaLibro) only
// one of its branches takes: `hecha`, the book has that sheet now (the way deleted it first); `pendiente`,
// that day has entries of the book on no sheet now; `asienta`, the bale-book sheet `hoja` posts to it.
struct LibrosDelCamino {
    std::function<bool(const ActoSalida&)> hecha, pendiente;
    std::function<bool(const ActoSalida& hoja, const ActoSalida& libro)> asienta;
};
// The bales and `camino`, the way that keeps them all (their acts, their sheets, then what follows), as
// every path says them: at most 10 codes with their days ("y N más" for the rest), then each reason with
// its bales and the acts of its way before its sheets (each act once), then deleting them where that
// clears the books too (", o borre la bala X"), or who alone can mend it; a reason whose sheets no other
// bale needs says there its way through them and what only it takes after, so that the lines that follow
// (the sheets left, the first `ahora` of them can be made now, then what follows them) hold for either
// branch.
std::string TextoRazonesBalas(const std::vector<BalaSinHoja>& balas, const CaminoSalida& camino,
                              std::size_t ahora, const LibrosDelCamino* libros = nullptr);
// The other branches those words offer: for each reason that says its whole way, deleting its bales,
// then the acts of `camino` the other reasons and the lines after take.
std::vector<CaminoSalida> SalidasBorrando(const std::vector<BalaSinHoja>& balas, const CaminoSalida& camino,
                                          const LibrosDelCamino* libros = nullptr);
// The bale-book sheets that start `camino`, in its order (the first `ahora` of them can be made now, the
// rest once the acts before them are taken), then the acts that follow them.
std::string TextoHojasDeSalida(const CaminoSalida& camino, std::size_t ahora);
// The bales a sheet cannot take as the bale editor and a bales package ask about them: their reasons
// and acts, then the sheets of their ways and what follows those, the day close's words for the same
// bales. Empty when every bale can be taken.
std::string TextoBalasSinLibro(const std::vector<BalaSinHoja>& balas);
// A sheet that can be made once the ways out are followed, in the order they must be made.
struct HojaPosible {
    std::string tren;
    vb::Fecha dia;
    bool despues = false;  // only once the ways out of other bales of its stand are followed
};
// The book rules over a set of bales on no sheet: every such bale of the stands concerned, as they
// would stand (a package's bales or an editor's bale among them). Reads the books once (a few
// statements per stand), then makes the sheets in memory, one day after another, with the rules of
// ComprobarBalasHoja, following each way out it proposes: so a way out named works when followed.
class ReglasLibroBalas {
public:
    // `rechazadas`: bales (stand, number) a package brings in records that will not be loaded.
    explicit ReglasLibroBalas(const std::vector<BalaPendiente>& pendientes,
                              const std::set<std::pair<std::string, long>>& rechazadas = {});
    // The verdict on a bale among those given (by stand and number).
    VeredictoBala Veredicto(const std::string& tren, const std::string& numero) const;
    // The sheets that can be made, earliest day first.
    const std::vector<HojaPosible>& Hojas() const { return hojas_; }

private:
    using Veredictos = std::map<std::pair<std::string, long>, VeredictoBala>;
    // The sheets of one stand made in memory. With `sinOtrosLibros` the other books' later sheets are
    // left out (to know what else keeps a bale); returns whether one was in the way, and gives in
    // `porLibros` the bales they alone were said to keep out.
    bool Tren(const std::string& tren, const std::vector<const BalaPendiente*>& balas,
              const std::set<std::pair<std::string, long>>& rechazadas, bool sinOtrosLibros,
              Veredictos& veredictos, std::vector<HojaPosible>& hojas,
              std::set<std::pair<std::string, long>>* porLibros) const;
    std::optional<vb::Fecha> cierre_, algodon_;
    std::optional<vb::Fecha> inicioCampana_;      // the first day the season's books take, when known
    std::map<std::string, vb::Fecha> productos_;  // product letter -> its products book's last sheet
    std::vector<std::string> subProductos_;       // the by-products an own-fibre sheet posts, in order
    Veredictos veredictos_;
    std::vector<HojaPosible> hojas_;
};
// The refusal of a book sheet (raw-cotton, or products) that bales on no bale-book sheet keep out: up
// to ten bales named, `queNo`, then each bale's way out as the books' verdict finds it (the bale-book
// sheet to make, or the one to delete and make again, or the bale to delete), each way once. The acts
// `despues` gives from those ways (the refused sheet itself) end the last way, when no way needs who
// alone can mend it. The ways in `salidas`, when given. Empty when there are no bales.
std::string TextoBalasSinHojaLibro(
    const std::vector<vexadat::Balas::SinHojaLibro>& balas, std::string_view queNo,
    std::vector<CaminoSalida>* salidas = nullptr,
    const std::function<std::vector<ActoSalida>(const std::vector<CaminoSalida>&)>& despues = {});
// The acts that end the way of the sheet of `fecha` of the book `libro` refused for bales of `trenes`
// on no bale-book sheet, once the ways `caminos` make their sheets: this book then takes their
// entries, so its sheets of their days after its last sheet (`ultima`), of the days before `fecha`
// with entries on no sheet (`sinHoja`), and of `fecha`, in date order.
std::vector<ActoSalida> HojasDelLibroTrasBalas(const std::vector<CaminoSalida>& caminos,
                                               const std::vector<std::string>& trenes, vb::Fecha fecha,
                                               const std::string& libro, std::optional<vb::Fecha> ultima,
                                               const std::vector<vb::Fecha>& sinHoja);
// The bales on no sheet that `condicion` picks (over Balas), in the order `orden` gives (result
// columns, by their place), with their day (one statement; a bale without a day is left out).
std::vector<BalaPendiente> BalasPendientes(const std::string& condicion, const std::string& orden = {});
// The stand's bales on no sheet, as BalaPendiente (one statement, by the stand's index).
std::vector<BalaPendiente> BalasPendientesTren(const std::string& tren);
// Why no bale-book sheet could ever take the bale of that stand, number and day once stored (over
// the stored bale of that number when there is one), when only deleting it or changing its date would
// let one; empty otherwise (a day still being entered may lack bales yet).
std::string RazonBalaSinLibro(const std::string& tren, const std::string& numero, vb::Fecha dia);
// The stand's bales on no sheet that keep its sheet of `dia` from being made (217, 218), each with what
// the clerk can do (the books' verdict, the way that keeps it first): with `primeraBala`, those between
// where the sheet must start and the day's first bale (`primeraDelDia`), or of the day and numbered before
// that start; without it, those of an earlier day. Empty when none is found. Each bale's way, once, in
// `salidas`.
std::string BalasFueraDeHoja(const std::string& tren, vb::Fecha dia, std::optional<long> primeraBala,
                             long primeraDelDia, std::vector<CaminoSalida>& salidas);
// The ways out of a run of the day that lacks a bale (221) or holds a bale of another day (220), each
// ending in the sheet; the refusal's text names the bale and says them.
std::vector<CaminoSalida> SalidasTramo(const BalasDelTren& balas, const std::string& tren, vb::Fecha dia,
                                       const TramoHoja& tramo, RechazoHoja& r);
// A sheet refused while the stand's bales of that day are on no sheet: each one's way, as the books'
// verdict finds it, added to the refusal and its text (`queNo` after the bales named). With
// `caminosPrimero` (bales typed after their day's sheet, which may be many) the ways come first, each
// reason with its bales, then the refusal's own words, then the bales named and `queNo`.
RechazoHoja ConCaminosDelDia(RechazoHoja r, const std::string& tren, vb::Fecha dia,
                             std::string_view queNo = {}, bool caminosPrimero = false);

}  // namespace vexa
