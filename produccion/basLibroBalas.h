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

// The by-products a sheet of the gin's own fibre stands of any real size posts, by letter, in order:
// switched on (seeds always), at a rate above 0 %, with a yield to reckon the raw cotton consumed.
std::vector<std::string> SubProductosDeHojaPropia();
// The other books that take a bale-book sheet's entries, by name, in the one order every way deletes
// their later sheets and makes them again: the raw-cotton book (`algodon`), which a new sheet asks about
// before the products books' later sheets, then the products books of `productos` (letters) in their
// order, the sheet's own product first. No book's sheets wait on another's, so this order only keeps
// every refusal saying the same.
std::vector<std::string> LibrosTrasHojaBalas(bool algodon, const std::vector<std::string>& productos);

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

// A bale number's value, when it is written as five digits (the form every sheet reads it in).
std::optional<long> CincoCifras(std::string_view numero);
// A bale number's value as Val reads it; five digits, as packages bring them, read directly.
double ValorNumeroBala(std::string_view numero);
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

// The other books' sheets of day `fecha` or later that deleting the stand's bale-book sheets from
// `numero` on waits for: the raw-cotton book for a stand that posts raw cotton, its own product's book
// and the by-products those sheets posted, as LibrosTrasHojaBalas orders them. No act when none has one.
std::optional<ActoSalida> LibrosTrasHojas(const std::string& tren, double numero, vb::Fecha fecha,
                                          bool libroFibra);
// The checks before the sheet with that Id is deleted; nothing when it may go.
std::optional<RechazoHoja> ComprobarBorradoHojaLibroBalas(double id, bool libroFibra);
// The first of the sheet's bales that moved after the sheet entered it: put in a lot, or moved by a
// later product entry (gone out, taken back). Deleting the sheet would take its stock row from under
// that movement. Nothing when none did.
std::optional<RechazoHoja> BalaMovidaDeHoja(double id);
// Deletes the sheet and every row it posted in one transaction (bales back on no sheet). The checks
// above run again inside it, and a sheet whose bales moved since (into a lot, or by a later product
// entry) is kept: the refusal names the bale and where it went, and nothing is written. Any failure
// rolls it back and reaches the caller.
std::optional<RechazoHoja> BorrarHojaLibroBalas(double id, bool libroFibra);

}  // namespace vexa
