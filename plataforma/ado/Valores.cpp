// Values between SQLite's storage classes and the variants the program reads and writes.
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "ado/Interno.h"
#include "vb/Conversion.h"
#include "vb/Texto.h"

namespace ado {

// Column values cross between SQLite and the program's variants here, with reading lenient and
// writing strict. TipoDeclarado turns a column's declared type into the type code and text size
// that the two directions work from. LeerValor converts a stored value to that type and, when it
// does not fit, hands it back in a wider type or as its text. ValorParaColumna converts a variant
// towards its column and raises a run-time error through Lanzar when it cannot, and EnlazarValor
// then picks the storage form from the variant's own type. The file-local helpers hold the number,
// date and boolean rules, and the last three functions deal with names and statement text.
[[noreturn]] void Lanzar(long numero, const char* fuente, std::string descripcion) {
    throw vb::ErrorVB(numero, fuente, std::move(descripcion));
}

namespace {

std::string Mayusculas(std::string_view s) {
    std::string r(s);
    for (auto& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

bool Contiene(std::string_view s, std::string_view t) {
    return s.find(t) != std::string_view::npos;
}

// Years are counted from March, so the leap day falls at the end of the year and needs no special
// case. For 1970-01-01 the year becomes 1969, with era 4, yoe 369, doy 306 and doe 135080, and 4 *
// 146097 + 135080 - 719468 = 0.
long long DiasCivil(int y, int m, int d) {
    // Days from 1970-01-01 of a proleptic Gregorian date.
    y -= m <= 2;
    // Subtracting 399 first makes the division round down for negative years: January of year 0
    // has y = -1 here and must land in era -1, not 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool Bisiesto(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must already be known to be 1 to 12, because it indexes the table directly.
int DiasDelMes(int y, int m) {
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && Bisiesto(y) ? 29 : dias[m - 1];
}

// Does no bounds check: the caller guarantees that `desde + n` lies within `s`. When it returns
// false, `valor` holds whatever had accumulated before the first non-digit.
bool Digitos(std::string_view s, std::size_t desde, std::size_t n, int& valor) {
    valor = 0;
    for (std::size_t i = desde; i < desde + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        valor = valor * 10 + (s[i] - '0');
    }
    return true;
}

const char* NombreTipo(DataTypeEnum t) {
    switch (t) {
        case adDate:
            return "una fecha";
        case adBoolean:
            return "un valor Sí/No";
        default:
            return "un número";
    }
}

// Never returns, which is why the boolean and date cases of ValorParaColumna can end with this
// call and not fall into the next case. Only a text value is quoted in the message; any other is
// just "el valor".
[[noreturn]] void TipoNoValido(const vb::Variant& v, DataTypeEnum t, std::string_view campo,
                               const char* fuente) {
    std::string texto = v.esTexto() ? "\"" + v.texto() + "\"" : "el valor";
    Lanzar(vb::errores::TiposNoCoinciden, fuente,
           "No coinciden los tipos: " + texto + " no es " + NombreTipo(t) + " para el campo " +
               std::string(campo) + ".");
}

[[noreturn]] void FueraDeIntervalo(std::string_view campo, const char* fuente) {
    Lanzar(vb::errores::Desbordamiento, fuente,
           "Desbordamiento: el valor no cabe en el campo " + std::string(campo) + ".");
}

// Whole-number column types take the value rounded half to even, as the runtime's CInt/CLng.
vb::Variant NumeroParaColumna(double d, DataTypeEnum t, std::string_view campo, const char* fuente) {
    // Must come before the range tests: every comparison with NaN is false, so NaN would pass them
    // and reach a cast with no defined result.
    if (!std::isfinite(d)) FueraDeIntervalo(campo, fuente);
    switch (t) {
        case adUnsignedTinyInt: {
            // Rounding comes before the range test, so the limits apply to the value that will be
            // stored: 255.4 becomes 255 and fits, while 255.5 becomes 256 and raises the overflow
            // error. Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
            double r = vb::RedondeoBanquero(d);
            if (r < 0 || r > 255) FueraDeIntervalo(campo, fuente);
            return vb::Variant(static_cast<std::uint8_t>(r));
        }
        case adSmallInt: {
            double r = vb::RedondeoBanquero(d);
            if (r < -32768 || r > 32767) FueraDeIntervalo(campo, fuente);
            return vb::Variant(static_cast<std::int16_t>(r));
        }
        case adInteger: {
            double r = vb::RedondeoBanquero(d);
            if (r < -2147483648.0 || r > 2147483647.0) FueraDeIntervalo(campo, fuente);
            return vb::Variant(static_cast<std::int32_t>(r));
        }
        case adSingle: {
            // Checked before narrowing because converting a double beyond the float range is
            // undefined.
            if (std::fabs(d) > std::numeric_limits<float>::max()) FueraDeIntervalo(campo, fuente);
            return vb::Variant(static_cast<float>(d));
        }
        case adCurrency:
            return vb::Variant(vb::Moneda::DesdeDouble(d));
        default:
            return vb::Variant(d);
    }
}

// Decides which types ValorParaColumna sends to NumeroParaColumna. A numeric type missing here
// would have its values passed through unconverted.
bool EsNumerico(DataTypeEnum t) {
    switch (t) {
        case adSmallInt:
        case adInteger:
        case adSingle:
        case adDouble:
        case adCurrency:
        case adUnsignedTinyInt:
            return true;
        default:
            return false;
    }
}

// A whole number read from storage, in the column's own type when it fits.
vb::Variant DesdeEntero(sqlite3_int64 n, DataTypeEnum t) {
    switch (t) {
        case adUnsignedTinyInt:
            if (n >= 0 && n <= 255) return vb::Variant(static_cast<std::uint8_t>(n));
            break;
        case adSmallInt:
            if (n >= -32768 && n <= 32767) return vb::Variant(static_cast<std::int16_t>(n));
            break;
        case adSingle:
            return vb::Variant(static_cast<float>(n));
        case adDouble:
            return vb::Variant(static_cast<double>(n));
        case adCurrency:
            return vb::Variant(vb::Moneda::DesdeDouble(static_cast<double>(n)));
        default:
            break;
    }
    if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max())
        return vb::Variant(static_cast<std::int32_t>(n));
    return vb::Variant(static_cast<double>(n));
}

// In a whole-number column 7.0 reads as the integer 7 and 2.5 stays a double. The 9.0e15 bound,
// just under 2^53, keeps the cast to 64 bits exact and also leaves infinities as doubles.
vb::Variant DesdeReal(double d, DataTypeEnum t) {
    switch (t) {
        case adSingle:
            return vb::Variant(static_cast<float>(d));
        case adCurrency:
            return vb::Variant(vb::Moneda::DesdeDouble(d));
        case adUnsignedTinyInt:
        case adSmallInt:
        case adInteger:
            // A whole value stored as real still reads in the column's type; a fraction is kept.
            if (d == std::floor(d) && std::fabs(d) < 9.0e15)
                return DesdeEntero(static_cast<sqlite3_int64>(d), t);
            return vb::Variant(d);
        default:
            return vb::Variant(d);
    }
}

std::string_view TextoColumna(sqlite3_stmt* st, int i) {
    // The text is asked for before its length, since this call may convert the value and the byte
    // count must be that of the converted text. The view points into SQLite's own buffer and is
    // good only until the statement is stepped, reset or finalized, or the column is converted
    // again.
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(st, i)))
             : std::string_view();
}

// Accepts the English and Spanish words in any ASCII case, or text that reads as a number, where
// anything but zero is true. On a false return `b` has not been set, so the caller must not read
// it.
bool TextoBooleano(std::string_view s, bool& b) {
    std::string m = Mayusculas(vb::Trim(s));
    if (m == "TRUE" || m == "VERDADERO") return b = true, true;
    if (m == "FALSE" || m == "FALSO") return b = false, true;
    double d;
    if (vb::LeerNumero(m, d)) return b = d != 0, true;
    return false;
}

}  // namespace

// Accepts exactly `YYYY-MM-DD` or `YYYY-MM-DD HH:MM:SS` and leaves `f` untouched on failure. The
// length test comes first because the fixed-position reads below rely on it. A date alone keeps
// the zero time, which is midnight.
bool LeerFechaISO(std::string_view s, vb::Fecha& f) {
    if (s.size() != 19 && s.size() != 10) return false;
    int y, m, d, h = 0, n = 0, sg = 0;
    if (s[4] != '-' || s[7] != '-' || !Digitos(s, 0, 4, y) || !Digitos(s, 5, 2, m) || !Digitos(s, 8, 2, d))
        return false;
    if (s.size() == 19) {
        if (s[10] != ' ' || s[13] != ':' || s[16] != ':' || !Digitos(s, 11, 2, h) || !Digitos(s, 14, 2, n) ||
            !Digitos(s, 17, 2, sg))
            return false;
    }
    // The month test must precede DiasDelMes, which indexes its table with it; the short-circuit
    // guarantees that order.
    if (m < 1 || m > 12 || d < 1 || d > DiasDelMes(y, m) || h > 23 || n > 59 || sg > 59) return false;
    // Day 0 is 1899-12-30, so 2024-01-01 gives 45292, and with 12:00:00 the serial below becomes
    // 45292.5.
    const long long dias = DiasCivil(y, m, d) - DiasCivil(1899, 12, 30);
    if (dias < 0) {
        // Before the epoch the runtime keeps the time as a positive fraction of a negative day.
        auto r = vb::LeerFecha(s);
        if (!r) return false;
        f = *r;
        return true;
    }
    f = vb::Fecha(static_cast<double>(dias) + (h * 3600 + n * 60 + sg) / 86400.0);
    return true;
}

// `tamano` is the number in parentheses, kept only for adVarWChar; 0 means no limit. VARCHAR(50)
// gives adVarWChar and 50, while DECIMAL(10,2) gives adDouble and 0. A null or empty declaration,
// or a name nothing matches, gives adVariant.
DataTypeEnum TipoDeclarado(const char* declarado, long& tamano) {
    tamano = 0;
    if (!declarado || !*declarado) return adVariant;
    std::string d = Mayusculas(declarado);
    std::string base = d;
    if (auto p = d.find('('); p != std::string::npos) {
        base = d.substr(0, p);
        long n = 0;
        // from_chars does not skip blanks, so they are passed over by hand. It stops at the first
        // non-digit, and with no digits at all `n` stays 0.
        auto q = d.c_str() + p + 1;
        while (*q == ' ') ++q;
        std::from_chars(q, d.c_str() + d.size(), n);
        tamano = n;
    }
    while (!base.empty() && base.back() == ' ') base.pop_back();
    auto es = [&](std::initializer_list<const char*> nombres) {
        for (auto n : nombres)
            if (base == n) return true;
        return false;
    };
    DataTypeEnum t;
    // Exact names are tried before the substring tests further down, which would otherwise take
    // SMALLINT or TINYINT as adInteger through their "INT". Those tests catch the rest: BIGINT,
    // for instance, becomes adInteger.
    if (es({"DOUBLE", "DOUBLE PRECISION", "FLOAT", "FLOAT8", "IEEEDOUBLE", "NUMBER", "NUMERIC", "DECIMAL"}))
        t = adDouble;
    else if (es({"LONG", "COUNTER", "AUTOINCREMENT", "INTEGER", "INT", "INT4"}))
        t = adInteger;
    else if (es({"SHORT", "SMALLINT", "INT2"}))
        t = adSmallInt;
    else if (es({"BYTE", "TINYINT", "INTEGER1"}))
        t = adUnsignedTinyInt;
    else if (es({"SINGLE", "REAL", "FLOAT4", "IEEESINGLE"}))
        t = adSingle;
    else if (es({"CURRENCY", "MONEY"}))
        t = adCurrency;
    else if (es({"YESNO", "BIT", "BOOLEAN", "LOGICAL", "LOGICAL1"}))
        t = adBoolean;
    else if (es({"DATETIME", "DATE", "TIME", "TIMESTAMP"}))
        t = adDate;
    else if (es({"LONGTEXT", "MEMO", "NOTE", "LONGCHAR", "NTEXT", "CLOB"}))
        t = adLongVarChar;
    else if (es({"TEXT", "VARCHAR", "CHAR", "NVARCHAR", "NCHAR", "STRING", "ALPHANUMERIC", "CHARACTER"}))
        t = adVarWChar;
    else if (Contiene(base, "INT"))
        t = adInteger;
    else if (Contiene(base, "CHAR") || Contiene(base, "CLOB") || Contiene(base, "TEXT"))
        t = adVarWChar;
    else if (Contiene(base, "REAL") || Contiene(base, "FLOA") || Contiene(base, "DOUB"))
        t = adDouble;
    else
        t = adVariant;
    if (t != adVarWChar) tamano = 0;
    return t;
}

// `i` counts from 0, unlike the parameter index in EnlazarValor. The declared type guides the
// result but does not guarantee it, because SQLite can hold any storage class in a column; callers
// must be ready for text from a numeric, boolean or date column.
vb::Variant LeerValor(sqlite3_stmt* st, int i, DataTypeEnum tipo) {
    // Read before any value is fetched, because SQLite leaves the reported type undefined once a
    // fetch has converted the value.
    const int clase = sqlite3_column_type(st, i);
    if (clase == SQLITE_NULL) return vb::Variant(vb::Null);
    switch (tipo) {
        case adVarWChar:
        case adLongVarChar:
            return vb::Variant(TextoColumna(st, i));
        case adBoolean: {
            if (clase == SQLITE_INTEGER) return vb::Variant(sqlite3_column_int64(st, i) != 0);
            if (clase == SQLITE_FLOAT) return vb::Variant(sqlite3_column_double(st, i) != 0);
            bool b;
            auto s = TextoColumna(st, i);
            if (TextoBooleano(s, b)) return vb::Variant(b);
            return vb::Variant(s);
        }
        case adDate: {
            // A number in a date column is taken as the date serial itself.
            if (clase == SQLITE_INTEGER || clase == SQLITE_FLOAT)
                return vb::Variant(vb::Fecha(sqlite3_column_double(st, i)));
            auto s = TextoColumna(st, i);
            vb::Fecha f;
            if (LeerFechaISO(s, f)) return vb::Variant(f);
            if (auto r = vb::LeerFecha(s)) return vb::Variant(*r);
            return vb::Variant(s);  // no date: shown as stored rather than lost
        }
        case adVariant: {
            if (clase == SQLITE_INTEGER) return DesdeEntero(sqlite3_column_int64(st, i), adInteger);
            if (clase == SQLITE_FLOAT) return vb::Variant(sqlite3_column_double(st, i));
            // Only the full 19-character form is taken as a date here; a bare `YYYY-MM-DD` stays
            // text because no declared type says that it is a date.
            auto s = TextoColumna(st, i);
            vb::Fecha f;
            // MAX(Fecha) and the like come back as the stored text: still a date to the reader.
            if (s.size() == 19 && LeerFechaISO(s, f)) return vb::Variant(f);
            return vb::Variant(s);
        }
        default: {
            if (clase == SQLITE_INTEGER) return DesdeEntero(sqlite3_column_int64(st, i), tipo);
            if (clase == SQLITE_FLOAT) return DesdeReal(sqlite3_column_double(st, i), tipo);
            auto s = TextoColumna(st, i);
            double d;
            if (vb::LeerNumero(s, d)) return DesdeReal(d, tipo);
            return vb::Variant(s);
        }
    }
}

// Empty and Null both become Null, and so does blank text bound for a boolean, date or numeric
// column; text columns keep blank text as it is. `campo` and `fuente` serve only the error raised
// when the value does not fit. Types with no case of their own, such as adVariant, get the value
// back unchanged.
vb::Variant ValorParaColumna(const vb::Variant& v, DataTypeEnum tipo, long tamano, std::string_view campo,
                             const char* fuente) {
    if (v.esEmpty() || v.esNull()) return vb::Variant(vb::Null);
    switch (tipo) {
        case adVarWChar:
        case adLongVarChar: {
            vb::Variant r = v.esTexto() ? v : vb::Variant(vb::CStr(v));
            // Text that is too long is refused, not cut. A size of 0 skips the check.
            if (tamano > 0) {
                const long n = vb::Len(r.texto());
                if (n > tamano)
                    Lanzar(errores::DatosDemasiadoLargos, fuente,
                           "El texto de " + vb::Caracteres(n) + " no cabe en el campo " + std::string(campo) +
                               " (" + vb::Caracteres(tamano) + ").");
            }
            return r;
        }
        case adBoolean: {
            if (v.esBooleano()) return v;
            if (v.esNumero()) return vb::Variant(v.numero() != 0);
            if (v.esTexto()) {
                if (vb::Trim(v.texto()).empty()) return vb::Variant(vb::Null);
                bool b;
                if (TextoBooleano(v.texto(), b)) return vb::Variant(b);
            }
            TipoNoValido(v, tipo, campo, fuente);
        }
        case adDate: {
            if (v.esFecha()) return v;
            if (v.esTexto()) {
                auto s = vb::Trim(v.texto());
                if (s.empty()) return vb::Variant(vb::Null);
                vb::Fecha f;
                // The strict ISO form is tried first, and vb::LeerFecha gets only what it rejects.
                if (LeerFechaISO(s, f)) return vb::Variant(f);
                if (auto r = vb::LeerFecha(s)) return vb::Variant(*r);
            } else if (v.esNumero()) {
                return vb::Variant(vb::Fecha(v.numero()));
            }
            TipoNoValido(v, tipo, campo, fuente);
        }
        default:
            if (EsNumerico(tipo)) {
                double d;
                if (v.esNumero() || v.esBooleano()) {
                    d = v.numero();
                } else if (v.esFecha()) {
                    d = v.fecha().serial;
                } else {
                    auto s = vb::Trim(v.texto());
                    if (s.empty()) return vb::Variant(vb::Null);
                    if (!vb::LeerNumero(s, d)) TipoNoValido(v, tipo, campo, fuente);
                }
                return NumeroParaColumna(d, tipo, campo, fuente);
            }
            return v;
    }
}

// Returns SQLite's result code, which the caller has to check. `i` counts from 1, as SQLite
// numbers its parameters. The column type plays no part here, so ValorParaColumna must run first
// when the value is meant for a typed column.
int EnlazarValor(sqlite3_stmt* st, int i, const vb::Variant& v) {
    struct Enlazador {
        sqlite3_stmt* st;
        int i;
        int operator()(std::monostate) const { return sqlite3_bind_null(st, i); }
        int operator()(vb::NullTag) const { return sqlite3_bind_null(st, i); }
        // True is stored as -1, so a statement comparing with 1 will not match it; reading treats
        // any non-zero value as true.
        int operator()(bool b) const { return sqlite3_bind_int(st, i, b ? -1 : 0); }
        int operator()(std::uint8_t n) const { return sqlite3_bind_int(st, i, n); }
        int operator()(std::int16_t n) const { return sqlite3_bind_int(st, i, n); }
        int operator()(std::int32_t n) const { return sqlite3_bind_int(st, i, n); }
        int operator()(float f) const {
            // Stored as the shortest decimal that reads back as the same single, so that a
            // statement comparing with 12.3 finds the 12.3 written here.
            char b[32];
            // Widening the single 12.3 directly would store about 12.30000019; going through the
            // text "12.3" gives the double nearest to 12.3.
            auto r = std::to_chars(b, b + sizeof b, f);
            double d = f;
            std::from_chars(b, r.ptr, d);
            return sqlite3_bind_double(st, i, d);
        }
        // A whole double is bound as an integer, so 3.0 is stored as 3 even in a column without
        // numeric affinity. The bound keeps the cast exact, and larger or fractional values stay
        // real.
        int operator()(double d) const {
            if (d == std::floor(d) && std::fabs(d) < 9.0e15)
                return sqlite3_bind_int64(st, i, static_cast<sqlite3_int64>(d));
            return sqlite3_bind_double(st, i, d);
        }
        int operator()(vb::Moneda m) const { return sqlite3_bind_double(st, i, m.ComoDouble()); }
        int operator()(vb::Fecha f) const {
            auto s = vb::FechaISO(f);
            // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because `s` is
            // destroyed on return.
            return sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        int operator()(const std::string& s) const {
            // SQLITE_STATIC makes no copy: the variant passed to EnlazarValor must stay alive and
            // unchanged until the parameter is bound again or the statement is finalized. Binding
            // a temporary would leave SQLite reading freed memory.
            return sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
    };
    return std::visit(Enlazador{st, i}, v.dato());
}

// Lower-cases ASCII and the accented capitals that UTF-8 writes as C3 80 to C3 9E, so "AÑO" and
// "año" give the same key. The byte length never changes, and other characters pass through as
// they are.
std::string PlegarNombre(std::string_view s) {
    std::string r(s);
    for (std::size_t i = 0; i < r.size(); ++i) {
        auto c = static_cast<unsigned char>(r[i]);
        if (c >= 'A' && c <= 'Z') {
            r[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < r.size()) {
            auto d = static_cast<unsigned char>(r[i + 1]);
            // In this block each capital lies 0x20 below its small letter: Ñ is C3 91 and ñ is C3
            // B1. C3 97 is the multiplication sign, which has no lower case.
            if (d >= 0x80 && d <= 0x9E && d != 0x97) r[i + 1] = static_cast<char>(d + 0x20);
            ++i;
        }
    }
    return r;
}

// Inner quotes are doubled, as SQL requires, so a"b becomes "a""b" and the name cannot end the
// identifier early.
std::string CitarNombre(std::string_view s) {
    std::string r = "\"";
    for (char c : s) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

// Gives the statement's leading keyword in capitals, skipping blanks, opening parentheses,
// semicolons and `--` comments: "-- x", a line break and "(select 1)" give SELECT. The result is
// empty when nothing is left or the next character is not an ASCII letter.
std::string PrimeraPalabra(std::string_view sql) {
    std::size_t i = 0;
    while (i < sql.size()) {
        char c = sql[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '(' || c == ';') {
            ++i;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            while (i < sql.size() && sql[i] != '\n') ++i;
        } else {
            break;
        }
    }
    std::size_t j = i;
    while (j < sql.size() && ((sql[j] >= 'A' && sql[j] <= 'Z') || (sql[j] >= 'a' && sql[j] <= 'z'))) ++j;
    return Mayusculas(sql.substr(i, j - i));
}

}  // namespace ado
