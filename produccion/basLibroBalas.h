#pragma once
// The bale books: a sheet gathers the unbroken run of bales that one stand made on one day and, in
// one transaction, turns it into accounting: the incoming product entry, one bale line and one stock
// row per bale and, for the gin's own stands of the fibre book, the raw cotton consumed and the
// by-products. Deleting the last sheet of a stand takes all of it back out, also in one transaction.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "datos/Balas.h"
#include "datos/CaminoSalida.h"
#include "vb/Fecha.h"
#include "vb/Variant.h"

namespace vexa {

// The product letter of a book's sheets: "F" fibre, "G" high-impurity fibre.
std::string ProductoLibroBalas(bool libroFibra);
// True when the stand belongs to the book: fibre "1" to "5", high-impurity fibre "6", "7", "9".
bool TrenDelLibroBalas(bool libroFibra, std::string_view tren);
// The stands whose bale-book sheets post to the products book of that letter, as the configuration
// stands: F the fibre stands, G the high-impurity ones, and the gin's own fibre stands every
// by-product book their sheets post to (G too, with the fibrilla switched on).
std::vector<std::string> TrenesQueAsientanProducto(std::string_view producto);
// True when the stand's bale-book sheets post the raw cotton their bales consumed to the raw-cotton
// book: the gin's own fibre stands.
bool TrenAsientaAlgodon(std::string_view tren);
// Those stands, in order.
std::vector<std::string> TrenesQueAsientanAlgodon();
// "Produccion Propia", "Produccion UE" or "Produccion fuera UE" by the stand's origin.
std::string EtiquetaProduccionTren(std::string_view tren);

// The next sheet number of a stand ("0001" for its first).
std::string SiguienteNumeroHoja(std::string_view tren);
// The number shown before a stand is typed: the highest of the book's stands plus one.
std::string NumeroHojaPropuesto(bool libroFibra);
// The stand's next sheet as the sheets stand now: its number, the bale it must start with (1 for the
// first sheet, else the one after the last bale of the sheet before; nothing when that sheet holds no
// bale, or, with `obligatoria` false, when the sheet before is missing) and the running totals it
// carries on. With `obligatoria` a missing sheet before raises the record class's error.
struct HojaSiguienteTren {
    std::string numeroHoja;
    std::optional<long> primeraBala;
    std::int32_t balasAcumuladas = 0, pesoAcumulado = 0;
    // The stand's last sheet, when it has one and it was found: its Id, number and day.
    double idAnterior = 0;
    std::string numeroAnterior;
    vb::Fecha diaAnterior;
};
HojaSiguienteTren HojaSiguiente(std::string_view tren, bool obligatoria = true);
// True when a raw-cotton book sheet is dated on or after that day.
bool ExisteHojaLibroAlgodon(vb::Fecha fecha);
// True when a products-book sheet of that product carries that day.
bool ExisteHojaLibroProductos(std::string_view producto, vb::Fecha fecha);

// The other books a sheet of that stand and day posts entries to, as its bales on no sheet stand now:
// the raw-cotton book (the gin's own fibre stands) and the products, by letter, in the order it posts
// them.
struct LibrosDeHoja {
    bool algodon = false;
    std::vector<std::string> productos;
};
// With `peso`, for the sheet of that net weight (as its bales will stand once a way's acts are done).
LibrosDeHoja LibrosQueAsientaHoja(const std::string& tren, vb::Fecha dia,
                                  std::optional<std::int32_t> peso = std::nullopt);

// Quantities of a sheet, in whole kilograms (halves away from zero). The consumption comes from the
// theoretical yield; every by-product from the already rounded consumption.
std::int32_t CalcularAlgodonConsumido(std::int32_t pesoHoja);
std::int32_t CalcularSemillas(std::int32_t consumido);
std::int32_t CalcularAceites(std::int32_t consumido);
std::int32_t CalcularBorras(std::int32_t consumido);
std::int32_t CalcularLinters(std::int32_t consumido);
std::int32_t CalcularFibrilla(std::int32_t consumido);

// A way out of a books' refusal: its acts go in order, each through the window that does it; the
// refused act then succeeds.
using vexadat::ActoSalida;
using vexadat::CaminoSalida;

// Where the window puts the focus after a refusal.
enum class FocoHoja { Ninguno, Tren, Fecha, Firmante };

// Why a sheet cannot be created or deleted: a numbered message (with its extra text) or, when the
// number is 0, an information box with `texto`.
struct RechazoHoja {
    std::int16_t mensaje = 0;
    std::string texto;
    FocoHoja foco = FocoHoja::Ninguno;
    // The ways out `texto` names, the one that keeps the clerk's data first.
    std::vector<CaminoSalida> salidas;
};
// Shows the refusal as the window does.
void MostrarRechazo(const RechazoHoja& r);

// What a stand's sheets look at of its bales: the bales by number (numbers of five digits, by value;
// any other form apart), each with its day, its net weight and whether a sheet holds it.
struct BalaDelTren {
    std::string numero;  // as stored
    vb::Fecha dia;
    bool enHoja = false;
    std::int32_t peso = 0;
};
struct BalasDelTren {
    std::map<long, BalaDelTren> balas;
    std::vector<BalaDelTren> otras;
    void Poner(BalaDelTren b);
};
// What the bales of one stand and day give a new sheet: its run of numbers and its weight.
struct TramoHoja {
    long primera = 0, ultima = 0;
    std::int32_t peso = 0;
};
// The rules a sheet applies to the bales of its stand and day (bales of that day, the first number,
// no loose older bale, every number of the run there, on no sheet and of that day), in that order,
// over the bales given: `primeraBala` is where the stand's next sheet must start (HojaSiguiente).
// Every path that asks whether bales can be booked asks it here. The refusal, or nothing with `tramo`.
std::optional<RechazoHoja> ComprobarBalasHoja(const BalasDelTren& balas, std::string_view tren, vb::Fecha dia,
                                              std::optional<long> primeraBala, TramoHoja& tramo);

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
// A bale number's value, when it is written as five digits (the form every sheet reads it in).
std::optional<long> CincoCifras(std::string_view numero);
// A bale number's value as Val reads it; five digits, as packages bring them, read directly.
double ValorNumeroBala(std::string_view numero);
// The bales on no sheet that `condicion` picks (over Balas), in the order `orden` gives (result
// columns, by their place), with their day (one statement; a bale without a day is left out).
std::vector<BalaPendiente> BalasPendientes(const std::string& condicion, const std::string& orden = {});
// The stand's bales on no sheet, as BalaPendiente (one statement, by the stand's index).
std::vector<BalaPendiente> BalasPendientesTren(const std::string& tren);
// Why no bale-book sheet could ever take the bale of that stand, number and day once stored (over
// the stored bale of that number when there is one), when only deleting it or changing its date would
// let one; empty otherwise (a day still being entered may lack bales yet).
std::string RazonBalaSinLibro(const std::string& tren, const std::string& numero, vb::Fecha dia);
// True for an Id_Lote that names a lot.
bool EnLote(const vb::Variant& idLote);
// A lot as its list shows it: gin code, stand and number ("292001"); empty without a number.
std::string CodigoLote(const vb::Variant& tren, const vb::Variant& numero);
// The gaps deleting the bales of those Ids would leave in the middle of their stands' runs (a bale of
// the stand numbered after one of them stays), each named with its neighbours and what it keeps out,
// one line each; empty when none would. Bales on a sheet or in a lot, which are not deleted, are left out.
std::string HuecosAlBorrarBalas(const std::vector<double>& ids);
// True when the bale of that Id is on a bale-book sheet: then nothing may change or delete it.
bool BalaEnHojaLibroBalas(double idBala);

// What the add frame holds.
struct HojaNueva {
    bool libroFibra = true;
    std::string fecha;  // as typed
    std::string tren;
    std::string cifNifFirmante;
};

// What the checks found and the transaction writes.
struct PlanHoja {
    std::string numeroHoja;
    vb::Fecha fecha;
    double idFirmante = 0;
    long primera = 0, ultima = 0;
    std::int32_t balasAnteriores = 0, pesoAnterior = 0;
    // The run's bales in order, as the checks read them: the number as stored and the net weight.
    std::vector<std::pair<std::string, std::int32_t>> balas;
};

// The checks before a sheet is created, in order; nothing is written. The refusal, or nothing with
// `plan` filled.
std::optional<RechazoHoja> ComprobarHojaLibroBalas(const HojaNueva& hoja, PlanHoja& plan);
// Creates the sheet and every row it posts in one transaction; returns the sheet's Id. The checks run
// inside it and decide the sheet's number and bales: what another workstation changed since a caller's
// own earlier check (a bale saved, deleted or booked, a book's sheet made) is taken in, or refuses the
// sheet with ErrorValidacion saying why. Any failure rolls the whole transaction back and reaches the caller.
double GrabarHojaLibroBalas(const HojaNueva& hoja);
// The window's save: the checks run once, under the sheet's write lock, and decide its number and bales;
// a refusal rolls the transaction back whole and is returned, in the checks' own words and ways, for the
// window to show once the lock is gone. Nothing, with `id` the new sheet's, when it was made. Any other
// failure rolls back and reaches the caller.
std::optional<RechazoHoja> CrearHojaLibroBalas(const HojaNueva& hoja, double* id = nullptr);

// The checks before the sheet with that Id is deleted; nothing when it may go.
std::optional<RechazoHoja> ComprobarBorradoHojaLibroBalas(double id, bool libroFibra);
// Deletes the sheet and every row it posted in one transaction (bales back on no sheet). The checks
// above run again inside it, and a sheet whose bales moved since (into a lot, or by a later product
// entry) is kept: the refusal names the bale and where it went, and nothing is written. Any failure
// rolls it back and reaches the caller.
std::optional<RechazoHoja> BorrarHojaLibroBalas(double id, bool libroFibra);

}  // namespace vexa
