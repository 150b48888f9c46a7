/*
 * Turns numbers into strings of decimal digits plus a point position, then rounds and prints them
 * from those digits. The Desde... functions build a Decimal and pass it through Normalizar, which
 * gives each value one form: no zeros at the ends, and zero as an empty digit string.
 * RedondearMitadArriba edits the digits in place and normalizes again, and TextoNumero reads the
 * result through Digito and the two Parte functions. EsCero and the printing both depend on that
 * normal form, so code that edits digitos directly must call Normalizar afterwards.
 */
#include "vb/NumeroDecimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "vb/ErrorVB.h"

namespace vb::detalle {

// Leading zeros move the point, trailing ones do not: "00120" with punto 3 becomes "12" with punto
// 1, still 1,2.
void Decimal::Normalizar() {
    std::size_t inicio = digitos.find_first_not_of('0');
    if (inicio == std::string::npos) {
        digitos.clear();
        punto = 0;
        negativo = false;
        return;
    }
    digitos.erase(0, inicio);
    punto -= static_cast<int>(inicio);
    std::size_t fin = digitos.find_last_not_of('0');
    digitos.erase(fin + 1);
}

char Decimal::Digito(int p) const {
    // index into digitos of the digit with place value 10^p
    long i = static_cast<long>(punto) - 1 - p;
    if (i < 0 || i >= static_cast<long>(digitos.size())) return '0';
    return digitos[static_cast<std::size_t>(i)];
}

std::string Decimal::ParteEntera() const {
    std::string r;
    for (int p = punto - 1; p >= 0; --p) r += Digito(p);
    return r;
}

std::string Decimal::ParteDecimal(int n) const {
    std::string r;
    for (int p = -1; p >= -n; --p) r += Digito(p);
    return r;
}

Decimal DesdeDouble(double v, int significativas) {
    if (!std::isfinite(v)) throw ErrorDelSistema(errores::Desbordamiento);
    Decimal d;
    if (v == 0) return d;
    char buf[64];
    // Scientific with a fixed count of digits, independent of the C locale.
    auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, significativas - 1);
    std::string s(buf, r.ptr);
    std::size_t e = s.find('e');
    int exp = std::atoi(s.c_str() + e + 1);
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') d.digitos += s[i];
    d.punto = exp + 1;
    d.negativo = v < 0;
    d.Normalizar();
    return d;
}

Decimal DesdeEntero(std::int64_t v) {
    Decimal d;
    d.negativo = v < 0;
    // Negating after the cast to unsigned keeps the most negative 64-bit value defined; negating v
    // itself would overflow.
    std::uint64_t u = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    d.digitos = std::to_string(u);
    d.punto = static_cast<int>(d.digitos.size());
    d.Normalizar();
    return d;
}

Decimal DesdeMoneda(Moneda m) {
    Decimal d = DesdeEntero(m.diezmilesimas);
    // The integer counts ten-thousandths, so the point moves four places left: 15000 is held as
    // "15" with punto 5, which becomes 1, giving 1,5. Zero must keep punto 0.
    if (!d.EsCero()) d.punto -= 4;
    return d;
}

Decimal DesdeVariant(const Variant& v) {
    return std::visit(
        [](const auto& x) -> Decimal {
            using T = std::decay_t<decltype(x)>;
            // bool is also an integral type, so it has to be tested before the integral branch;
            // otherwise True would give 1 and not -1.
            if constexpr (std::is_same_v<T, bool>)
                return DesdeEntero(x ? -1 : 0);
            else if constexpr (std::is_same_v<T, float>)
                return DesdeDouble(x, 7);
            else if constexpr (std::is_same_v<T, double>)
                return DesdeDouble(x, 15);
            else if constexpr (std::is_same_v<T, Moneda>)
                return DesdeMoneda(x);
            else if constexpr (std::is_same_v<T, Fecha>)
                return DesdeDouble(x.serial, 15);
            else if constexpr (std::is_integral_v<T>)
                return DesdeEntero(x);
            else
                throw ErrorDelSistema(errores::TiposNoCoinciden);
        },
        v.dato());
}

void RedondearMitadArriba(Decimal& d, int decimales) {
    if (d.EsCero()) return;
    // number of digits kept
    long conservar = static_cast<long>(d.punto) + decimales;
    if (conservar >= static_cast<long>(d.digitos.size())) return;
    // The first digit lies at least one place below the rounding digit, so the value is under half
    // a unit: 0,0004 to 2 places gives conservar -1 and becomes zero.
    if (conservar < 0) {
        d.digitos.clear();
        d.Normalizar();
        return;
    }
    bool subir = d.digitos[static_cast<std::size_t>(conservar)] >= '5';
    d.digitos.resize(static_cast<std::size_t>(conservar));
    if (subir) {
        long i = conservar - 1;
        while (i >= 0 && d.digitos[static_cast<std::size_t>(i)] == '9') {
            d.digitos[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digitos[static_cast<std::size_t>(i)];
        } else {
            // The carry ran through all the kept digits, or none were kept: 9,96 to 1 place goes
            // "99", "00", "100" with punto 2, that is 10; 0,005 to 2 places becomes 0,01.
            d.digitos.insert(d.digitos.begin(), '1');
            ++d.punto;
        }
    }
    bool negativo = d.negativo;
    d.Normalizar();
    if (!d.EsCero()) d.negativo = negativo;
}

std::string TextoNumero(const Decimal& d, int significativas) {
    if (d.EsCero()) return "0";
    std::string r = d.negativo ? "-" : "";
    int exp = d.punto - 1;
    // exp is the power of ten of the first digit. 0,0001 has exp -4 and still prints in plain
    // form.
    if (exp >= significativas || exp < -4) {
        r += d.digitos[0];
        if (d.digitos.size() > 1) r += "," + d.digitos.substr(1);
        r += exp < 0 ? "E-" : "E+";
        std::string e = std::to_string(std::abs(exp));
        if (e.size() < 2) e = "0" + e;
        return r + e;
    }
    std::string entera = d.ParteEntera();
    r += entera.empty() ? "0" : entera;
    // Digits beyond the point, counting zeros right after it: "5" with punto -1 gives 2, printed
    // as "0,05". Whole numbers give zero or less and get no comma.
    int decimales = static_cast<int>(d.digitos.size()) - d.punto;
    if (decimales > 0) r += "," + d.ParteDecimal(decimales);
    return r;
}

}  // namespace vb::detalle
