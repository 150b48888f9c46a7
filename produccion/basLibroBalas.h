#pragma once
// The bale books: a sheet gathers the unbroken run of bales that one stand made on one day and, in
// one transaction, turns it into accounting: the incoming product entry, one bale line and one stock
// row per bale and, for the gin's own stands of the fibre book, the raw cotton consumed and the
// by-products. Deleting the last sheet of a stand takes all of it back out, also in one transaction.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vb/Fecha.h"

namespace vexa {

// The product letter of a book's sheets: "F" fibre, "G" high-impurity fibre.
std::string ProductoLibroBalas(bool libroFibra);
// True when the stand belongs to the book: fibre "1" to "5", high-impurity fibre "6", "7", "9".
bool TrenDelLibroBalas(bool libroFibra, std::string_view tren);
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
};
HojaSiguienteTren HojaSiguiente(std::string_view tren, bool obligatoria = true);
// A day's run of a stand's bales that no sheet holds yet: its lowest and highest numbers. `libre`
// false when something else keeps every sheet from it (it never gets one, so the next run does not
// follow it).
struct TramoBalas {
    vb::Fecha dia;
    long primera = 0, ultima = 0;
    bool libre = true;
    std::optional<long> debeEmpezar;  // out: the bale its sheet would have to start with, when it
                                      // cannot start with its own first bale
};
// The runs of one stand, earliest day first, as sheets made one after another would take them: each
// run that can get a sheet must start where the one before ended. Sets `debeEmpezar` on the others.
void ComprobarNumeracionTramos(std::string_view tren, std::vector<TramoBalas>& tramos);
// True when a raw-cotton book sheet is dated on or after that day.
bool ExisteHojaLibroAlgodon(vb::Fecha fecha);
// True when a products-book sheet of that product carries that day.
bool ExisteHojaLibroProductos(std::string_view producto, vb::Fecha fecha);

// Quantities of a sheet, in whole kilograms (halves away from zero). The consumption comes from the
// theoretical yield; every by-product from the already rounded consumption.
std::int32_t CalcularAlgodonConsumido(std::int32_t pesoHoja);
std::int32_t CalcularSemillas(std::int32_t consumido);
std::int32_t CalcularAceites(std::int32_t consumido);
std::int32_t CalcularBorras(std::int32_t consumido);
std::int32_t CalcularLinters(std::int32_t consumido);
std::int32_t CalcularFibrilla(std::int32_t consumido);

// Where the window puts the focus after a refusal.
enum class FocoHoja { Ninguno, Tren, Fecha, Firmante };

// Why a sheet cannot be created or deleted: a numbered message (with its extra text) or, when the
// number is 0, an information box with `texto`.
struct RechazoHoja {
    std::int16_t mensaje = 0;
    std::string texto;
    FocoHoja foco = FocoHoja::Ninguno;
};
// Shows the refusal as the window does.
void MostrarRechazo(const RechazoHoja& r);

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
};

// The checks before a sheet is created, in order; nothing is written. The refusal, or nothing with
// `plan` filled.
std::optional<RechazoHoja> ComprobarHojaLibroBalas(const HojaNueva& hoja, PlanHoja& plan);
// Creates the sheet and every row it posts in one transaction; returns the sheet's Id. Any failure
// rolls the whole transaction back and reaches the caller.
double GrabarHojaLibroBalas(const HojaNueva& hoja, const PlanHoja& plan);

// The checks before the sheet with that Id is deleted; nothing when it may go.
std::optional<RechazoHoja> ComprobarBorradoHojaLibroBalas(double id, bool libroFibra);
// Deletes the sheet and every row it posted in one transaction (bales back on no sheet). The checks
// above run again inside it, and a sheet whose bales moved since (into a lot, or by a later product
// entry) is kept: the refusal names the bale and where it went, and nothing is written. Any failure
// rolls it back and reaches the caller.
std::optional<RechazoHoja> BorrarHojaLibroBalas(double id, bool libroFibra);

}  // namespace vexa
