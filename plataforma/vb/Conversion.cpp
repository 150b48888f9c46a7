/*
 * Turns variants into typed values and texts, reads numbers out of text, compares variants and
 * does arithmetic and rounding on them. Numeric work passes through ValorNumerico, which reduces a
 * variant to a double and reads texts with LeerNumero; Currency pairs are kept out of that path so
 * their exact units survive. Conversions raise an error through Error when a value does not fit,
 * while the arithmetic operators let Null through as a result. Binary operators first settle the
 * special cases of Null, text and date, and then Aritmetica picks the result type from the ranks
 * given by Rango. No state is kept between calls.
 */
#include "vb/Conversion.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "vb/ErrorVB.h"
#include "vb/FechaInterna.h"
#include "vb/NumeroDecimal.h"

namespace vb {

namespace {

// Because it never returns, a switch case or a branch can end in this call with no break or return
// after it.
[[noreturn]] void Error(long numero) {
    throw ErrorDelSistema(numero);
}

bool EsBlanco(char c) {
    return c == ' ' || c == '\t';
}

// Trims by narrowing the view, so nothing is copied and the result lives only as long as the
// caller's text. A text of blanks alone ends as an empty view.
std::string_view SinBlancos(std::string_view s) {
    while (!s.empty() && EsBlanco(s.front())) s.remove_prefix(1);
    while (!s.empty() && EsBlanco(s.back())) s.remove_suffix(1);
    return s;
}

bool EsDigito(char c) {
    return c >= '0' && c <= '9';
}

// Folds byte by byte, which is enough for the ASCII words CBool looks for. The casts to unsigned
// char matter: tolower is undefined for a negative char.
bool IgualSinMayusculas(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Reads "digits[.digits][e[+-]digits]" in the C form, independent of the C locale.
bool LeerDoubleC(const std::string& s, double& r) {
    if (s.empty()) return false;
    const char* ini = s.data();
    auto res = std::from_chars(ini, ini + s.size(), r);
    // The whole text must be consumed, so "12x" fails instead of reading 12. The finite test is
    // needed because from_chars also accepts "inf" and "nan".
    return res.ec == std::errc() && res.ptr == ini + s.size() && std::isfinite(r);
}

// The number a variant holds for arithmetic and conversion; texts are read under the Spanish
// conventions (13 when they are no number), Null raises 94.
double ValorNumerico(const Variant& v) {
    switch (v.tipo()) {
        case Tipo::Null:
            Error(errores::UsoNoValidoDeNull);
        case Tipo::Empty:
            return 0.0;
        case Tipo::String: {
            double r;
            if (!LeerNumero(v.texto(), r)) Error(errores::TiposNoCoinciden);
            return r;
        }
        case Tipo::Date:
            // A date counts as its serial, which is what lets dates take part in sums and
            // comparisons.
            return v.fecha().serial;
        default:
            return v.numero();
    }
}

// Rounds first and checks the range afterwards, so the limits apply to the rounded value: for a
// Byte, 255.4 becomes 255 and fits, while 255.5 becomes 256 and overflows. The check has to
// precede the cast, since converting an out-of-range double to an integer is undefined.
std::int64_t RedondeadoEnRango(const Variant& v, double minimo, double maximo) {
    double r = RedondeoBanquero(ValorNumerico(v));
    if (!std::isfinite(r) || r < minimo || r > maximo) Error(errores::Desbordamiento);
    return static_cast<std::int64_t>(r);
}

}  // namespace

// ---------------------------------------------------------------- conversions

bool CBool(const Variant& v) {
    // The words are tried before the number, in both languages and whatever their case. Any other
    // text has to read as a number: "0" is false, "2" is true, and "hola" raises the type mismatch
    // in ValorNumerico.
    if (v.esTexto()) {
        std::string_view t = SinBlancos(v.texto());
        if (IgualSinMayusculas(t, "Verdadero") || IgualSinMayusculas(t, "True")) return true;
        if (IgualSinMayusculas(t, "Falso") || IgualSinMayusculas(t, "False")) return false;
    }
    return ValorNumerico(v) != 0.0;
}

std::uint8_t CByte(const Variant& v) {
    return static_cast<std::uint8_t>(RedondeadoEnRango(v, 0, 255));
}

std::int16_t CInt(const Variant& v) {
    return static_cast<std::int16_t>(RedondeadoEnRango(v, -32768, 32767));
}

std::int32_t CLng(const Variant& v) {
    return static_cast<std::int32_t>(RedondeadoEnRango(v, -2147483648.0, 2147483647.0));
}

float CSng(const Variant& v) {
    double d = ValorNumerico(v);
    // Checked on the double, before narrowing: a value beyond float's range must not reach the
    // cast.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) Error(errores::Desbordamiento);
    return static_cast<float>(d);
}

double CDbl(const Variant& v) {
    return ValorNumerico(v);
}

Moneda CCur(const Variant& v) {
    // Returned as it is, because a trip through double would lose the last digits of large
    // amounts.
    if (v.tipo() == Tipo::Currency) return std::get<Moneda>(v.dato());
    return Moneda::DesdeDouble(ValorNumerico(v));
}

// A text is read only as a date here: one that LeerFecha rejects raises the type mismatch and is
// not tried as a serial number. Other types go by their numeric value, and the upper limit is
// exclusive so that any time within the last day is still accepted.
Fecha CDate(const Variant& v) {
    if (v.esFecha()) return v.fecha();
    if (v.esTexto()) {
        if (auto f = LeerFecha(v.texto())) return *f;
        Error(errores::TiposNoCoinciden);
    }
    double d = ValorNumerico(v);
    if (d < -657434.0 || d >= 2958466.0) Error(errores::Desbordamiento);
    return Fecha(d);
}

// Writes a number with a decimal point and keeps a leading blank in the sign's place when it is
// not negative: 2.5 gives " 2.5" and -2.5 gives "-2.5". Texts are converted to a number first, so
// one that is no number raises an error; dates come back exactly as CStr writes them, with no
// blank added.
std::string Str(const Variant& v) {
    if (v.esNull()) Error(errores::UsoNoValidoDeNull);
    if (v.esFecha()) return CStr(v);
    double d = CDbl(v);
    std::string r = CStr(Variant(d));
    for (char& c : r)
        if (c == ',') c = '.';
    return d < 0 ? r : " " + r;
}

// Empty becomes an empty text but Null raises an error; callers that must accept Null use Texto
// instead.
std::string CStr(const Variant& v) {
    switch (v.tipo()) {
        case Tipo::Empty:
            return {};
        case Tipo::Null:
            Error(errores::UsoNoValidoDeNull);
        case Tipo::Boolean:
            return v.booleano() ? "Verdadero" : "Falso";
        case Tipo::String:
            return v.texto();
        case Tipo::Single:
            return detalle::TextoNumero(detalle::DesdeVariant(v), 7);
        case Tipo::Double:
            return detalle::TextoNumero(detalle::DesdeVariant(v), 15);
        case Tipo::Currency:
            return detalle::TextoNumero(detalle::DesdeVariant(v), 19);
        case Tipo::Date: {
            auto p = detalle::Descomponer(v.fecha());
            std::string r;
            // Day 0 is written as a time alone, midnight included ("00:00:00"), as the runtime does.
            if (p.dias != 0) detalle::DiaMesAnio(r, p);
            // The blank goes in only between a day and a time; a day at midnight is written as the
            // day alone.
            if (p.dias != 0 && p.segundosDelDia != 0) r += ' ';
            if (p.dias == 0 || p.segundosDelDia != 0) detalle::HoraMinSeg(r, p);
            return r;
        }
        default:
            return std::to_string(static_cast<long long>(v.numero()));
    }
}

// Null-tolerant form of CStr, on which Concatenar relies to treat a single Null operand as an
// empty text.
std::string Texto(const Variant& v) {
    return v.esNull() ? std::string() : CStr(v);
}

// ---------------------------------------------------------------- reading numbers

double Val(std::string_view texto) {
    // The runtime skips blanks anywhere: "  1 2" reads 12.
    std::string s;
    for (char c : texto)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') s += c;

    // "&H" starts a hexadecimal number, and "&O" or a bare "&" an octal one, so "&17" reads as 15.
    // Reading stops at the first character that is no digit of the base: "&H1G" gives 1.
    if (s.size() >= 2 && s[0] == '&') {
        char p = static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
        int base = p == 'H' ? 16 : 8;
        std::size_t i = (p == 'H' || p == 'O') ? 2 : 1;
        std::uint64_t n = 0;
        bool alguno = false;
        for (; i < s.size(); ++i) {
            int d;
            char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
            if (EsDigito(c) && c - '0' < base)
                d = c - '0';
            else if (base == 16 && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                break;
            n = n * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
            // Tested after each digit, which keeps n within 32 bits before the next multiplication
            // and so the 64-bit product can never wrap.
            if (n > 0xFFFFFFFFull) Error(errores::Desbordamiento);
            alguno = true;
        }
        if (!alguno) return 0.0;
        // Hex and octal literals are 16- or 32-bit two's complement, as the runtime reads them.
        if (n <= 0xFFFF) return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(n)));
        // The size of the value decides the width, not how many digits were written: "&HFFFF" and
        // "&H0000FFFF" both give -1 through the 16-bit branch, "&H10000" gives 65536, and
        // "&HFFFFFFFF" gives -1 here.
        return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(n)));
    }

    std::size_t i = 0;
    std::string c;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) c += s[i++];
    // Marks where the digits start after an optional sign, so the digit test below looks at the
    // mantissa alone.
    std::size_t inicioMantisa = c.size();
    while (i < s.size() && EsDigito(s[i])) c += s[i++];
    if (i < s.size() && s[i] == '.') {
        c += s[i++];
        while (i < s.size() && EsDigito(s[i])) c += s[i++];
    }
    bool hayDigitos = false;
    for (std::size_t k = inicioMantisa; k < c.size(); ++k) hayDigitos |= EsDigito(c[k]);
    // A lone sign or dot, or a text that starts with anything else, reads as 0 and raises no
    // error. It also guarantees that c is not empty for the accesses to its ends below.
    if (!hayDigitos) return 0.0;
    // The exponent is added only if it has at least one digit, so "12e" still reads 12. A "d"
    // marker is rewritten as "e", the only one from_chars knows: "1D3" gives 1000.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::string e = "e";
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '-' || s[j] == '+')) e += s[j++];
        std::size_t inicio = j;
        while (j < s.size() && EsDigito(s[j])) e += s[j++];
        if (j > inicio) c += e;
    }
    // from_chars accepts no leading plus sign, so it is dropped.
    if (c[0] == '+') c.erase(0, 1);
    if (c.back() == '.') c.pop_back();
    // Puts a zero before a leading dot, after the minus sign if there is one: "-.5" becomes
    // "-0.5".
    if (c.front() == '.' || (c.size() > 1 && c[0] == '-' && c[1] == '.')) c.insert(c[0] == '-' ? 1 : 0, "0");
    double r;
    auto res = std::from_chars(c.data(), c.data() + c.size(), r);
    if (res.ec == std::errc::result_out_of_range || !std::isfinite(r)) Error(errores::Desbordamiento);
    if (res.ec != std::errc()) return 0.0;
    return r;
}

// Strict reader, unlike Val: the whole text must be a number or the result is false. The comma is
// the decimal mark and dots group thousands, so "1.234,5" reads 1234.5, "1.234" reads 1234 and
// "1,234" reads 1.234. The text is checked, then rebuilt in C form for LeerDoubleC. Callers may
// use `resultado` only after true.
bool LeerNumero(std::string_view texto, double& resultado) {
    std::string_view t = SinBlancos(texto);
    if (t.empty()) return false;
    bool negativo = false;
    if (t[0] == '-' || t[0] == '+') {
        negativo = t[0] == '-';
        t.remove_prefix(1);
    }
    // Split off the exponent.
    std::string_view exponente;
    // The exponent is cut off before the character check below, which allows only digits, dots and
    // commas. A marker with no digits after it makes the whole text invalid, where Val would
    // ignore it.
    std::size_t posE = t.find_first_of("eE");
    if (posE != std::string_view::npos) {
        exponente = t.substr(posE + 1);
        t = t.substr(0, posE);
        std::string_view e = exponente;
        if (!e.empty() && (e[0] == '-' || e[0] == '+')) e.remove_prefix(1);
        if (e.empty()) return false;
        for (char c : e)
            if (!EsDigito(c)) return false;
    }
    if (t.empty()) return false;
    for (char c : t)
        if (!EsDigito(c) && c != '.' && c != ',') return false;

    std::size_t comas = 0, puntos = 0;
    for (char c : t) {
        comas += c == ',';
        puntos += c == '.';
    }
    if (comas > 1) return false;

    std::string_view entera = t, decimal;
    bool puntoDecimal = false;
    if (comas == 1) {
        std::size_t pc = t.find(',');
        entera = t.substr(0, pc);
        decimal = t.substr(pc + 1);
        // A dot after the decimal comma is refused, so "1,234.5" is no number here.
        if (decimal.find('.') != std::string_view::npos) return false;
    } else if (puntos > 0) {
        // A dot followed by groups of exactly three digits is the thousands separator ("1.234");
        // a single dot otherwise is the decimal point ("12.5").
        bool miles = true;
        std::size_t p = t.find('.');
        // The first group must have one to three digits. "1234.567" fails this and is therefore
        // read with a decimal point, as is ".5".
        if (p == 0 || p > 3) miles = false;
        while (miles && p != std::string_view::npos) {
            std::size_t sig = t.find('.', p + 1);
            std::size_t fin = sig == std::string_view::npos ? t.size() : sig;
            if (fin - p - 1 != 3) miles = false;
            p = sig;
        }
        if (!miles) {
            // Several dots that do not form groups of three have no reading at all: "1.23.456" is
            // refused.
            if (puntos > 1) return false;
            std::size_t pp = t.find('.');
            entera = t.substr(0, pp);
            decimal = t.substr(pp + 1);
            puntoDecimal = true;
        }
    }
    // Thousands dots in the whole part: each followed by exactly three digits, never leading.
    std::string digitos;
    // Covers the whole part in front of a decimal comma, which the grouping test above did not
    // look at: "1.234,5" passes, while "12.34,5" is refused.
    if (!puntoDecimal && entera.find('.') != std::string_view::npos) {
        if (entera.front() == '.' || entera.back() == '.') return false;
        std::size_t p = entera.find('.');
        if (p > 3) return false;
        while (p != std::string_view::npos) {
            std::size_t sig = entera.find('.', p + 1);
            std::size_t fin = sig == std::string_view::npos ? entera.size() : sig;
            if (fin - p - 1 != 3) return false;
            p = sig;
        }
    }
    for (char c : entera)
        if (c != '.') digitos += c;
    // Refuses a mark with no digits on either side, such as ",". Digits on one side are enough:
    // "12," reads 12 and ",5" reads 0.5.
    if (digitos.empty() && decimal.empty()) return false;
    std::string c = (negativo ? "-" : "") + (digitos.empty() ? std::string("0") : digitos);
    if (!decimal.empty()) c += "." + std::string(decimal);
    // The text is now in C form whatever the input's marks were: "-1.234,5e2" arrives as
    // "-1234.5e2" and gives -123450.
    if (!exponente.empty()) c += "e" + std::string(exponente);
    return LeerDoubleC(c, resultado);
}

// ---------------------------------------------------------------- tests

bool IsNull(const Variant& v) {
    return v.esNull();
}
bool IsEmpty(const Variant& v) {
    return v.esEmpty();
}

// Uses the same reader as ValorNumerico, so a text accepted here also converts. A date is answered
// with false even though ValorNumerico would give its serial.
bool IsNumeric(const Variant& v) {
    switch (v.tipo()) {
        case Tipo::Null:
        case Tipo::Date:
            return false;
        case Tipo::String: {
            double r;
            return LeerNumero(v.texto(), r);
        }
        default:
            // Numbers and Booleans; an Empty variant reads as 0, as the runtime's test says.
            return true;
    }
}

// Numbers give false although CDate would take them as serials; texts are tested with the same
// reader CDate uses.
bool IsDate(const Variant& v) {
    if (v.esFecha()) return true;
    if (v.esTexto()) return LeerFecha(v.texto()).has_value();
    return false;
}

// ---------------------------------------------------------------- comparison

namespace {

int Signo(double a, double b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Compares byte by byte, so case counts: "B" sorts before "a". The result is reduced to -1, 0 or
// 1.
int CompararTextos(const std::string& a, const std::string& b) {
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A number (or date) against a text: as numbers when the text reads as one; otherwise the
// number is the smaller.
int NumeroContraTexto(const Variant& n, const std::string& t) {
    // Against a date, the text is tried as a date first and only then as a number, which is
    // compared with the serial.
    if (n.esFecha())
        if (auto f = LeerFecha(t)) return Signo(n.fecha().serial, f->serial);
    double d;
    if (LeerNumero(t, d)) return Signo(ValorNumerico(n), d);
    return -1;
}

}  // namespace

// Gives -1, 0 or 1. Null raises an error here, unlike in the arithmetic operators, so callers must
// test for it first.
int Comparar(const Variant& a, const Variant& b) {
    if (a.esNull() || b.esNull()) Error(errores::UsoNoValidoDeNull);
    if (a.esEmpty() && b.esEmpty()) return 0;
    if (a.esTexto() && b.esTexto()) return CompararTextos(a.texto(), b.texto());
    if (a.esTexto()) {
        // Against a text, Empty counts as an empty text and not as 0.
        if (b.esEmpty()) return CompararTextos(a.texto(), "");
        // The helper takes the number first, so its answer is negated to restore the operands'
        // order: "abc" against 5 gives 1, the text being the greater.
        return -NumeroContraTexto(b, a.texto());
    }
    if (b.esTexto()) {
        if (a.esEmpty()) return CompararTextos("", b.texto());
        return NumeroContraTexto(a, b.texto());
    }
    // Two amounts are compared in their own exact units; mixed types below are compared as
    // doubles.
    if (a.tipo() == Tipo::Currency && b.tipo() == Tipo::Currency) {
        auto x = std::get<Moneda>(a.dato()), y = std::get<Moneda>(b.dato());
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    return Signo(ValorNumerico(a), ValorNumerico(b));
}

bool Igual(const Variant& a, const Variant& b) {
    return Comparar(a, b) == 0;
}

// ---------------------------------------------------------------- arithmetic

namespace {

enum class Op { Suma, Resta, Producto };

// Precision order of the runtime's numeric types; Boolean and Empty count as Integer.
int Rango(Tipo t) {
    switch (t) {
        case Tipo::Byte:
            return 1;
        case Tipo::Empty:
        case Tipo::Boolean:
        case Tipo::Integer:
            return 2;
        case Tipo::Long:
            return 3;
        case Tipo::Single:
            return 4;
        case Tipo::Double:
        case Tipo::String:
        // Texts and dates rank as Double, so "3" times 2 gives a Double. Currency stands above
        // them all: an amount times a Double stays an amount.
        case Tipo::Date:
            return 5;
        case Tipo::Currency:
            return 6;
        default:
            return 5;
    }
}

// Gives the narrowest type that holds the result without going below the operands' rank: Bytes 200
// + 100 give Integer 300, Integers 32767 + 1 give Long 32768, and a result beyond Long becomes a
// Double with no overflow error.
Variant EnteroPromovido(long long r, int rango) {
    if (rango <= 1 && r >= 0 && r <= 255) return Variant(static_cast<std::uint8_t>(r));
    if (rango <= 2 && r >= -32768 && r <= 32767) return Variant(static_cast<std::int16_t>(r));
    if (r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max())
        return Variant(static_cast<std::int32_t>(r));
    return Variant(static_cast<double>(r));
}

Variant DobleComprobado(double r) {
    if (!std::isfinite(r)) Error(errores::Desbordamiento);
    return Variant(r);
}

Variant Aritmetica(Op op, const Variant& a, const Variant& b) {
    int ra = Rango(a.tipo()), rb = Rango(b.tipo());
    // The higher rank decides the result type, apart from the Long and Single pair handled next.
    int rango = std::max(ra, rb);
    // Long with Single gives Double, as in the runtime.
    if ((ra == 3 && rb == 4) || (ra == 4 && rb == 3)) rango = 5;
    if (rango == 6) {
        Moneda x = CCur(a), y = CCur(b);
        long long r;
        if (op == Op::Suma) {
            // The built-in reports the overflow without performing it; a plain signed sum that
            // overflows is undefined.
            if (__builtin_add_overflow(x.diezmilesimas, y.diezmilesimas, &r)) Error(errores::Desbordamiento);
        } else if (op == Op::Resta) {
            if (__builtin_sub_overflow(x.diezmilesimas, y.diezmilesimas, &r)) Error(errores::Desbordamiento);
        } else {
            // Both factors are scaled by 10000, so the product carries the scale twice and is
            // divided once: 1.5 times 2 is 15000 * 20000 / 10000 = 30000, that is 3.
            long double p = static_cast<long double>(x.diezmilesimas) * y.diezmilesimas / 10000.0L;
            long double e = std::nearbyint(p);
            // The limit is tested before the cast to long long, which is undefined for values
            // outside its range.
            if (std::fabs(e) >= 9.2233720368547758e18L) Error(errores::Desbordamiento);
            r = static_cast<long long>(e);
        }
        return Variant(Moneda{r});
    }
    if (rango <= 3) {
        // Operands of these ranks have at most 32 bits, so even their product fits in 64 bits and
        // cannot overflow before EnteroPromovido chooses the type.
        long long x = static_cast<long long>(ValorNumerico(a)), y = static_cast<long long>(ValorNumerico(b));
        long long r = op == Op::Suma ? x + y : op == Op::Resta ? x - y : x * y;
        return EnteroPromovido(r, rango);
    }
    double x = ValorNumerico(a), y = ValorNumerico(b);
    double r = op == Op::Suma ? x + y : op == Op::Resta ? x - y : x * y;
    if (rango == 4) {
        // Singles are computed in float so the result has that type's precision. If it overflows
        // float, the result computed as double is returned instead.
        float f = op == Op::Suma    ? static_cast<float>(x) + static_cast<float>(y)
                  : op == Op::Resta ? static_cast<float>(x) - static_cast<float>(y)
                                    : static_cast<float>(x) * static_cast<float>(y);
        if (std::isfinite(f)) return Variant(f);
    }
    return DobleComprobado(r);
}

// Applies the same limits as CDate, so a sum or difference cannot produce a date that the
// conversion would refuse.
Variant FechaComprobada(double serial) {
    if (!std::isfinite(serial) || serial < -657434.0 || serial >= 2958466.0) Error(errores::Desbordamiento);
    return Variant(Fecha(serial));
}

}  // namespace

Variant Sumar(const Variant& a, const Variant& b) {
    if (a.esNull() || b.esNull()) return Variant(Null);
    // Two texts are joined, not added: "1" and "2" give "12", whereas "1" and the number 2 go on
    // to Aritmetica and give 3.
    if (a.esTexto() && b.esTexto()) return Variant(a.texto() + b.texto());
    if (a.esTexto() && b.esEmpty()) return a;
    if (b.esTexto() && a.esEmpty()) return b;
    if (a.esFecha() || b.esFecha()) return FechaComprobada(ValorNumerico(a) + ValorNumerico(b));
    return Aritmetica(Op::Suma, a, b);
}

Variant Restar(const Variant& a, const Variant& b) {
    if (a.esNull() || b.esNull()) return Variant(Null);
    // Two dates give the days between them as a plain number; with a single date among the
    // operands the result is a date. This test must come first, because the next one also matches
    // two dates.
    if (a.esFecha() && b.esFecha()) return DobleComprobado(a.fecha().serial - b.fecha().serial);
    if (a.esFecha() || b.esFecha()) return FechaComprobada(ValorNumerico(a) - ValorNumerico(b));
    return Aritmetica(Op::Resta, a, b);
}

Variant Multiplicar(const Variant& a, const Variant& b) {
    if (a.esNull() || b.esNull()) return Variant(Null);
    return Aritmetica(Op::Producto, a, b);
}

Variant Dividir(const Variant& a, const Variant& b) {
    if (a.esNull() || b.esNull()) return Variant(Null);
    double x = ValorNumerico(a), y = ValorNumerico(b);
    // Zero over zero raises the overflow error, and any other dividend the division by zero.
    if (y == 0.0) Error(x == 0.0 ? errores::Desbordamiento : errores::DivisionPorCero);
    int ra = Rango(a.tipo()), rb = Rango(b.tipo());
    // Byte, Integer and Single operands give a Single quotient.
    if (ra != 3 && rb != 3 && ra <= 4 && rb <= 4) {
        float f = static_cast<float>(x / y);
        if (std::isfinite(f)) return Variant(f);
    }
    // Reached by operands of Long, Double or Currency rank, among others, so dividing amounts
    // gives a Double and not an amount. A quotient too large for Single ends here too.
    return DobleComprobado(x / y);
}

Variant Concatenar(const Variant& a, const Variant& b) {
    // Null results only when both sides are Null; one Null joins as an empty text.
    if (a.esNull() && b.esNull()) return Variant(Null);
    return Variant(Texto(a) + Texto(b));
}

// ---------------------------------------------------------------- rounding

double RedondeoBanquero(double v) {
    if (!std::isfinite(v)) return v;
    double piso = std::floor(v);
    double resto = v - piso;
    if (resto > 0.5) return piso + 1.0;
    if (resto < 0.5) return piso;
    // An exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. It holds below zero
    // as well, where floor goes down: -2.5 has floor -3, which is odd, and gives -2.
    return std::fmod(piso, 2.0) == 0.0 ? piso : piso + 1.0;
}

double Round(double v, int decimales) {
    if (decimales < 0) Error(errores::LlamadaNoValida);
    if (decimales == 0) return RedondeoBanquero(v);
    if (!std::isfinite(v) || v == 0.0) return v;
    // Halves are judged on the digits the value shows (2,675 is a half), not on its binary expansion.
    detalle::Decimal d = detalle::DesdeDouble(v, 15);
    // Counts how many digits stay: 2.675 has digits "2675" with the point after the first, so two
    // decimals keep 3 of them.
    long conservar = static_cast<long>(d.punto) + decimales;
    if (conservar >= static_cast<long>(d.digitos.size())) return v;
    // The first digit lies beyond the place being rounded, so the value is under half a unit:
    // 0.0004 at two decimals gives 0.
    if (conservar < 0) return 0.0;
    std::size_t k = static_cast<std::size_t>(conservar);
    char primero = d.digitos[k];
    bool ultimo = k + 1 == d.digitos.size();
    // Rounds up when the dropped part is over a half, or exactly a half after an odd digit: 2.675
    // goes up to 2.68 and 2.665 stays at 2.66. With no digit kept, a half goes to 0, and the test
    // on k avoids reading before the first digit.
    bool subir = primero > '5' || (primero == '5' && !ultimo) ||
                 (primero == '5' && ultimo && k > 0 && (d.digitos[k - 1] - '0') % 2 == 1);
    d.digitos.resize(k);
    if (subir) {
        // Add one unit in the last place kept; RedondearMitadArriba does the carrying.
        d.digitos += '5';
        detalle::RedondearMitadArriba(d, decimales);
    }
    d.Normalizar();
    if (d.EsCero()) return 0.0;
    // Digits and exponent are read back as one decimal number, so the result is the double nearest
    // to it: "268e-2" for 2.68. The sign is put back afterwards.
    std::string c = d.digitos + "e" + std::to_string(d.punto - static_cast<int>(d.digitos.size()));
    double r = 0.0;
    std::from_chars(c.data(), c.data() + c.size(), r);
    return d.negativo ? -r : r;
}

// Goes down to the lower integer, so -2.5 gives -3, while Fix drops the decimals and gives -2.
double Int(double v) {
    return std::floor(v);
}
double Fix(double v) {
    return std::trunc(v);
}

}  // namespace vb
