#pragma once
// Bales and lots: the next bale number of a stand, the next lot number of a bale type, and a lot's
// membership. A lot's bale count and weight change in the same transaction as its bales' links, so
// they always equal the count and net weight of the bales that point to it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// The bale type texts of the type lists, with the bale type code each stores and the stand it stands for.
struct TipoBalaTexto {
    const char* texto;
    const char* tipo;
    const char* tren;
};
inline constexpr const char* TextoFibraPropia = "FIBRA - PRODUCCION PROPIA";
inline constexpr const char* TextoAltoImpurezasPropia =
    "FIBRA CON ALTO CONTENIDO EN IMPUREZAS - PRODUCCION PROPIA";
inline constexpr const char* TextoRestosMuestras = "RESTOS MUESTRAS";
// The entry of that text, or nullptr for a text no type has.
const TipoBalaTexto* TipoBalaDeTexto(std::string_view texto);
// The type text a stand stands for ("1" to "3" own fibre), or nullptr.
const char* TextoTipoBalaDeTren(std::string_view tren);
// The short text of a bale type code as lists show it ("FIBRA", ..., "RESTOS MUESTRAS").
std::string TextoCortoTipoBala(std::string_view tipo);

// The next number of a stand: the numeric maximum of its bales plus one, "00000" ("00001" for the
// first bale of a stand). An empty stand counts as stand "1".
std::string ProximaBala(std::string_view tren);
// The next lot number of a bale type ("0", "1", "2"): the numeric maximum plus one, at least three
// digits ("001" for the first); empty past the highest a lot may carry, and `agotados` says why.
std::string SiguienteNumeroLote(std::string_view tipoBala, std::string* agotados = nullptr);

// A bale typed by its 8-character code that cannot join the lot: the message number and its extra text,
// or, with number 0, the record class's own words.
struct RechazoLote {
    std::int16_t mensaje = 0;
    std::string texto;
};
// The checks of a bale typed by its code (the gin code is not compared); the bale's Id when it may join.
std::optional<RechazoLote> ComprobarBalaParaLote(double idLote, std::string_view codigo, double& idBala);

// What an addition did.
struct ResultadoLote {
    int anadidas = 0;
    bool trenIncorrecto = false;   // the walk stopped at a bale of another stand
    std::vector<double> perdidas;  // picked bales that no longer exist
};

// Adds the bales to the lot in one transaction. Through the picker (`porCodigo` false) the walk stops
// at the first bale of a stand other than the lot's numeric stand; the bales before it stay added. A
// bale of another type than the lot's refuses the whole addition (ErrorValidacion, the record class's
// words), and so does a bale another workstation put in another lot (210).
ResultadoLote AnadirBalasALote(double idLote, const std::vector<double>& idsBalas, bool porCodigo);
// Takes the bales out of the lot in one transaction; a bale that no longer exists fails it whole.
void QuitarBalasDeLote(double idLote, const std::vector<double>& idsBalas);

// False only when stock rows of the lot's bales exist and every one of them has gone out. A stock row
// is the bale's whatever gin code its number carries (stand and number compared).
bool LoteEnStock(double idLote);
// The same as one SQL expression of the lot's Id (a column of the outer query, "Lotes.Id"): -1 or 0.
// A list reads it for all its lots in its own statement; the stock index of stand and number serves it.
std::string LoteEnStockSql(std::string_view idLote);
// Deletes the lot and puts its bales back on no lot, in one transaction.
void BorrarLote(double idLote);

}  // namespace vexa
