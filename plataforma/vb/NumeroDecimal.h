#pragma once
// Numbers as decimal digits, so text forms and Format round on the digits the user sees
// (12,345 -> 12,35) rather than on the nearest binary value (12,3449999...).
#include <cstdint>
#include <string>

#include "vb/Variant.h"

namespace vb::detalle {

// Value = digitos (a whole number without leading or trailing zeros) x 10^(punto - digitos.size()):
// the decimal point stands after the first `punto` digits. Zero has no digits.
struct Decimal {
    bool negativo = false;
    std::string digitos;
    int punto = 0;

    bool EsCero() const { return digitos.empty(); }
    // Digit at position p counted from the point (0 = first digit left of the point,
    // -1 = first right of it, 1 = tens...); '0' outside the held digits.
    char Digito(int p) const;
    // Digits left of the point ("" for values below 1).
    std::string ParteEntera() const;
    // The first n digits right of the point, zero-padded.
    std::string ParteDecimal(int n) const;
    void Normalizar();
};

// A double read to `significativas` digits (15 for Double, 7 for Single, as the runtime prints them).
Decimal DesdeDouble(double v, int significativas);
Decimal DesdeEntero(std::int64_t v);
Decimal DesdeMoneda(Moneda m);
// The digits a number variant holds: integers exact, Single to 7 digits, Double and dates to 15,
// Boolean as -1/0. Raises 13 for other types.
Decimal DesdeVariant(const Variant& v);

// Rounds to `decimales` places right of the point (negative: left of it), half away from zero.
void RedondearMitadArriba(Decimal& d, int decimales);

// Text with "," as decimal point and no grouping; exponent form ("1,5E+20") beyond
// `significativas` integer digits or below 0,0001.
std::string TextoNumero(const Decimal& d, int significativas);

}  // namespace vb::detalle
