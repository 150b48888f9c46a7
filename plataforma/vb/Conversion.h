#pragma once
// Conversions, tests and comparisons of the runtime, with its error numbers:
// Null into a typed value raises 94, a text that is no number raises 13, out of range raises 6.
// Numbers are read and written with the fixed Spanish conventions (decimal ",", thousands ".").
#include <string>
#include <string_view>

#include "Variant.h"

namespace vb {

bool CBool(const Variant& v);
std::uint8_t CByte(const Variant& v);
std::int16_t CInt(const Variant& v);  // rounds half to even
std::int32_t CLng(const Variant& v);  // rounds half to even
float CSng(const Variant& v);
double CDbl(const Variant& v);
Moneda CCur(const Variant& v);
Fecha CDate(const Variant& v);  // texts through LeerFecha, numbers as serials; 13 otherwise
// Text form: numbers with "," as decimal separator and no grouping ("12,5", "-3"), Booleans as
// "Verdadero"/"Falso", dates as "dd/mm/yyyy", "dd/mm/yyyy hh:nn:ss" or "hh:nn:ss" (a zero day
// part gives the time alone; a zero time gives the date alone). Null raises 94; Empty gives "".
std::string CStr(const Variant& v);
// As CStr but Null gives "" (the `& ""` idiom of the original code).
std::string Texto(const Variant& v);

// Val: reads a number from the start of the text, skipping blanks, stopping at the first
// character that is no part of it; "." is the decimal point; "&H"/"&O" prefixes; "" gives 0.
double Val(std::string_view texto);

bool IsNull(const Variant& v);
bool IsEmpty(const Variant& v);
// IsNumeric under the Spanish conventions: numbers, Booleans, and texts that parse as a number
// ("12,5", "1.234,5", "-3", " 7 ", "1e3"); Null, Empty text, dates and other texts are not.
bool IsNumeric(const Variant& v);
bool IsDate(const Variant& v);

// Parses a typed number under the Spanish conventions ("1.234,56", "-12,5", "12.5" read as 12,5
// only when it has no comma and the dot is no thousands separator). Returns false when the text is
// no number.
bool LeerNumero(std::string_view texto, double& resultado);

// The runtime's "=" "<" ... on variants: numbers compare as numbers, texts as texts (binary
// compare, as the original's default Option Compare Binary), a number against a numeric text as
// numbers, dates as serials. Returns <0, 0, >0. A Null operand raises 94 (callers test IsNull).
int Comparar(const Variant& a, const Variant& b);
bool Igual(const Variant& a, const Variant& b);

// Arithmetic with Null propagation and type promotion (Integer -> Long -> Double) for the few
// places the program adds variants read from rows.
Variant Sumar(const Variant& a, const Variant& b);
Variant Restar(const Variant& a, const Variant& b);
Variant Multiplicar(const Variant& a, const Variant& b);
Variant Dividir(const Variant& a, const Variant& b);
// The `&` operator: Null counts as "" (Null & Null is Null).
Variant Concatenar(const Variant& a, const Variant& b);

// Rounding helpers of the runtime.
double RedondeoBanquero(double v);          // CLng/CInt rule: half to even
double Round(double v, int decimales = 0);  // Round(): half to even
double Int(double v);                       // floor
double Fix(double v);                       // toward zero

}  // namespace vb
