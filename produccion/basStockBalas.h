#pragma once
// The bale stock and the bale codes shared by the bale books and the products accounting: a bale is
// known whole by its 8-character code (gin, stand, number), and its stock row by that code together
// with the product letter and the origin, since the same code may stand in stock once per product.
#include <optional>
#include <string>
#include <string_view>

#include "datos/basFunciones.h"
#include "vb/Fecha.h"

namespace vexa {

// Gin code (2) + stand (1) + number written "00000" (5).
std::string CodigoBala(std::string_view factoria, std::string_view tren, std::string_view numero);
// The same with the gin's code from the configuration.
std::string CodigoBala(std::string_view tren, std::string_view numero);

// A bale list's "En Stock" as one SQL expression of the bale's stand and number columns (of the outer
// query): 0 when the first stock row of the bale's code has gone out, 1 otherwise (also with no stock
// row). The stock number's index serves it.
std::string BalaEnStockSql(std::string_view tren, std::string_view numero);

// Production origin of a stand: "P" own ("1", "2", "3", "9"), "C" community ("4", "6"), "E"
// extra-community ("5", "7"); empty for any other stand.
std::string OrigenTren(std::string_view tren);

// Which stock rows a look-up takes: every one, only those still in the gin, only those gone out.
enum class SituacionStock { Cualquiera, EnStock, Salida };

// The Ids of the stock rows of that bale code, product letter and origin (in Id order), or nothing.
vexadat::Lista FilasStockBala(std::string_view codigo, std::string_view tipo, std::string_view origen,
                              SituacionStock situacion = SituacionStock::Cualquiera);
// The first of them, or 0 when there is none.
double IdStockBala(std::string_view codigo, std::string_view tipo, std::string_view origen,
                   SituacionStock situacion = SituacionStock::Cualquiera);

// A product entry that moved a bale after one of its lines: the entry and that line's weight.
struct AsientoBala {
    double idAsiento = 0;
    std::string operacion;  // "E", "M", "S", "N"
    std::string albaran;
    vb::Fecha fecha;
    double peso = 0;  // the line's weight
};
// The first line of another entry that moved the bale (code, product, origin) after line `idLinea`
// (lines are numbered in the order they were written), or nothing. Undoing a line is sound only while
// no later line moved its bale again.
std::optional<AsientoBala> MovimientoPosteriorBala(double idLinea, std::string_view codigo,
                                                   std::string_view tipo, std::string_view origen);
// The bale's last line written before line `idLinea` (any, for 0) in an entry of one of the operations
// ("S", or "EN" for an entry or a return), or nothing: the weight with which it last went out or came in.
std::optional<AsientoBala> UltimoMovimientoBala(std::string_view codigo, std::string_view tipo,
                                                std::string_view origen, std::string_view operaciones,
                                                double idLinea = 0);
// "la SALIDA del 12/11/2023 (albarán A-17)": how a refusal names the entry.
std::string NombreAsiento(const AsientoBala& a);

}  // namespace vexa
