#pragma once
// The bale stock and the bale codes shared by the bale books and the products accounting: a bale is
// known whole by its 8-character code (gin, stand, number), and its stock row by that code together
// with the product letter and the origin, since the same code may stand in stock once per product.
#include <optional>
#include <string>
#include <string_view>

#include "datos/basFunciones.h"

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

}  // namespace vexa
