// The functions of the original dialect, registered on every connection under the names the
// translator writes (jet_...), and the Spanish collation "ES" the schema declares on text columns.
// Each one follows the runtime through plataforma/vb, so a value reads the same in a statement as
// in the program.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ado/ApiSqlite.h"
#include "ado/Interno.h"
#include "ado/TraductorJet.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

namespace ado {
namespace {

using vb::Fecha;
using vb::Variant;

// ---------------------------------------------------------------------------------------------
// Values in and out.

bool Nulo(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_NULL;
}

std::string TextoCrudo(sqlite3_value* v) {
    const unsigned char* p = sqlite3_value_text(v);
    int n = sqlite3_value_bytes(v);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

// The stored form of a date: "yyyy-mm-dd hh:nn:ss", or the day alone.
bool EsTextoFechaISO(std::string_view s) {
    static constexpr std::string_view molde = "dddd-dd-dd dd:dd:dd";
    if (s.size() != 10 && s.size() != molde.size()) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        bool digito = std::isdigit(static_cast<unsigned char>(s[i])) != 0;
        if ((molde[i] == 'd') != digito) return false;
        if (!digito && s[i] != molde[i]) return false;
    }
    return true;
}

// The value as the runtime would hold it; texts stay texts.
Variant Crudo(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return vb::Null;
        case SQLITE_INTEGER: {
            sqlite3_int64 n = sqlite3_value_int64(v);
            if (n >= std::numeric_limits<std::int32_t>::min() &&
                n <= std::numeric_limits<std::int32_t>::max())
                return Variant(static_cast<std::int32_t>(n));
            return Variant(static_cast<double>(n));
        }
        case SQLITE_FLOAT:
            return Variant(sqlite3_value_double(v));
        default:
            return Variant(TextoCrudo(v));
    }
}

// As Crudo, but a text in the stored date form is the date it stands for.
Variant ComoFecha(sqlite3_value* v) {
    Variant r = Crudo(v);
    if (r.esTexto() && EsTextoFechaISO(r.texto())) {
        if (auto f = vb::LeerFecha(r.texto())) return Variant(*f);
    }
    return r;
}

// The text form the dialect gives a value in a string function or "&": numbers as CStr writes them,
// and a stored date as the runtime writes a date ("dd/mm/yyyy", with the time only when it has one).
std::string TextoDe(sqlite3_value* v) {
    int tipo = sqlite3_value_type(v);
    if (tipo == SQLITE_NULL) return {};
    if (tipo == SQLITE_BLOB) return TextoCrudo(v);
    return vb::CStr(ComoFecha(v));
}

Fecha FechaDe(sqlite3_value* v) {
    return vb::CDate(ComoFecha(v));
}

void Texto(sqlite3_context* c, const std::string& s) {
    sqlite3_result_text(c, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void FechaISO(sqlite3_context* c, Fecha f) {
    Texto(c, vb::FechaISO(f));
}

void Booleano(sqlite3_context* c, bool b) {
    sqlite3_result_int(c, b ? -1 : 0);
}

// A whole double goes back as an integer when it came from an integer.
void Numero(sqlite3_context* c, double d, bool entero) {
    if (entero && std::fabs(d) < 9.0e15) {
        sqlite3_result_int64(c, static_cast<sqlite3_int64>(d));
    } else {
        sqlite3_result_double(c, d);
    }
}

// A runtime value as the database holds it: dates as their stored text, Booleans -1/0. A whole
// Double goes back as an integer when `entero` says the operands were integers.
void Resultado(sqlite3_context* c, const Variant& v, bool entero = false) {
    if (v.esNull() || v.esEmpty()) {
        sqlite3_result_null(c);
    } else if (v.esTexto()) {
        Texto(c, v.texto());
    } else if (v.esFecha()) {
        FechaISO(c, v.fecha());
    } else if (v.esBooleano()) {
        Booleano(c, v.booleano());
    } else if (v.tipo() == vb::Tipo::Double || v.tipo() == vb::Tipo::Single) {
        Numero(c, v.numero(), entero && v.numero() == std::floor(v.numero()));
    } else if (v.tipo() == vb::Tipo::Currency) {
        sqlite3_result_double(c, v.numero());
    } else {
        sqlite3_result_int64(c, static_cast<sqlite3_int64>(v.numero()));
    }
}

// A runtime error inside a function becomes the statement's error, with the runtime's text.
template <typename F>
void Proteger(sqlite3_context* c, F&& f) {
    try {
        f();
    } catch (const vb::ErrorVB& e) {
        sqlite3_result_error(c, e.descripcion.c_str(), -1);
    } catch (const std::exception& e) {
        sqlite3_result_error(c, e.what(), -1);
    }
}

#define FUNCION(nombre) void nombre(sqlite3_context* c, int n, sqlite3_value** a)
#define SI_NULO_NULO(i)         \
    if (Nulo(a[i])) {           \
        sqlite3_result_null(c); \
        return;                 \
    }

// ---------------------------------------------------------------------------------------------
// Operators.

// "&": Null counts as "" unless every operand is Null.
FUNCION(Concat) {
    Proteger(c, [&] {
        std::string r;
        bool alguno = false;
        for (int i = 0; i < n; ++i) {
            if (Nulo(a[i])) continue;
            alguno = true;
            r += TextoDe(a[i]);
        }
        if (alguno) {
            Texto(c, r);
        } else {
            sqlite3_result_null(c);
        }
    });
}

// "+" and "-" as the runtime has them: a date and a number give a date, two dates their days apart,
// two texts joined by "+" one text; a text that is no number beside a number is a type error.
bool DosEnteros(sqlite3_value** a) {
    return sqlite3_value_type(a[0]) == SQLITE_INTEGER && sqlite3_value_type(a[1]) == SQLITE_INTEGER;
}

FUNCION(Suma) {
    Proteger(c, [&] { Resultado(c, vb::Sumar(ComoFecha(a[0]), ComoFecha(a[1])), DosEnteros(a)); });
}

FUNCION(Resta) {
    Proteger(c, [&] { Resultado(c, vb::Restar(ComoFecha(a[0]), ComoFecha(a[1])), DosEnteros(a)); });
}

// Mod and "\" round both operands to whole numbers (half to even) first, as the runtime does.
bool Enteros(sqlite3_context* c, sqlite3_value** a, long long& x, long long& y) {
    if (Nulo(a[0]) || Nulo(a[1])) {
        sqlite3_result_null(c);
        return false;
    }
    x = static_cast<long long>(vb::RedondeoBanquero(vb::CDbl(ComoFecha(a[0]))));
    y = static_cast<long long>(vb::RedondeoBanquero(vb::CDbl(ComoFecha(a[1]))));
    if (y == 0) throw vb::ErrorDelSistema(vb::errores::DivisionPorCero);
    return true;
}

FUNCION(Mod) {
    Proteger(c, [&] {
        long long x, y;
        if (Enteros(c, a, x, y)) sqlite3_result_int64(c, x % y);
    });
}

FUNCION(DivEntera) {
    Proteger(c, [&] {
        long long x, y;
        if (Enteros(c, a, x, y)) sqlite3_result_int64(c, x / y);
    });
}

FUNCION(Pow) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        SI_NULO_NULO(1);
        sqlite3_result_double(c, std::pow(vb::CDbl(ComoFecha(a[0])), vb::CDbl(ComoFecha(a[1]))));
    });
}

// ---------------------------------------------------------------------------------------------
// Null tests.

FUNCION(IsNull) {
    Booleano(c, Nulo(a[0]));
}

// Nz(x) gives "" for Null, as the dialect does in a query; Nz(x, y) gives y.
FUNCION(Nz) {
    if (!Nulo(a[0])) {
        sqlite3_result_value(c, a[0]);
    } else if (n > 1) {
        sqlite3_result_value(c, a[1]);
    } else {
        sqlite3_result_text(c, "", 0, SQLITE_STATIC);
    }
}

// ---------------------------------------------------------------------------------------------
// Text.

// Val of a number is that number; of a text, what the runtime's Val reads from it. Null gives
// Null, so MAX(Val(...)) over a column with empty rows still answers.
FUNCION(Val) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        int tipo = sqlite3_value_type(a[0]);
        if (tipo == SQLITE_INTEGER || tipo == SQLITE_FLOAT) {
            sqlite3_result_double(c, sqlite3_value_double(a[0]));
        } else {
            sqlite3_result_double(c, vb::Val(TextoCrudo(a[0])));
        }
    });
}

FUNCION(Len) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        sqlite3_result_int64(c, vb::Len(TextoDe(a[0])));
    });
}

FUNCION(Mid) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        long inicio = vb::CLng(Crudo(a[1]));
        long largo = n > 2 ? vb::CLng(Crudo(a[2])) : -1;
        if (n > 2 && largo < 0) throw vb::ErrorDelSistema(vb::errores::LlamadaNoValida);
        Texto(c, vb::Mid(TextoDe(a[0]), inicio, largo));
    });
}

FUNCION(Left) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        Texto(c, vb::Left(TextoDe(a[0]), vb::CLng(Crudo(a[1]))));
    });
}

FUNCION(Right) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        Texto(c, vb::Right(TextoDe(a[0]), vb::CLng(Crudo(a[1]))));
    });
}

template <std::string (*F)(std::string_view)>
FUNCION(DeTexto) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        Texto(c, F(TextoDe(a[0])));
    });
}

// InStr([inicio,] texto, buscado[, comparacion]): inside a statement texts compare as the
// database does, without regard to case, unless comparacion is 0 (binary).
FUNCION(InStr) {
    Proteger(c, [&] {
        int base = n >= 3 ? 1 : 0;
        SI_NULO_NULO(base);
        SI_NULO_NULO(base + 1);
        long inicio = n >= 3 ? vb::CLng(Crudo(a[0])) : 1;
        bool sinMayusculas = n < 4 || vb::CLng(Crudo(a[3])) != 0;
        sqlite3_result_int64(c, vb::InStr(inicio, TextoDe(a[base]), TextoDe(a[base + 1]), sinMayusculas));
    });
}

FUNCION(Space) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        Texto(c, vb::Space(vb::CLng(Crudo(a[0]))));
    });
}

FUNCION(Chr) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        Texto(c, vb::Chr(vb::CLng(Crudo(a[0]))));
    });
}

FUNCION(Asc) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        sqlite3_result_int(c, vb::Asc(TextoDe(a[0])));
    });
}

// ---------------------------------------------------------------------------------------------
// Format.

std::string Minusculas(std::string_view s) {
    std::string r(s);
    for (char& ch : r) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return r;
}

// Whether a picture formats dates: a named date format, or date letters outside quotes.
bool EsImagenFecha(std::string_view imagen) {
    std::string m = Minusculas(imagen);
    for (std::string_view nombre :
         {"general date", "long date", "medium date", "short date", "long time", "medium time", "short time"})
        if (m == nombre) return true;
    for (std::string_view nombre : {"general number", "currency", "fixed", "standard", "percent",
                                    "scientific", "yes/no", "true/false", "on/off"})
        if (m == nombre) return false;
    bool comillas = false;
    for (size_t i = 0; i < m.size(); ++i) {
        char ch = m[i];
        if (ch == '"') {
            comillas = !comillas;
        } else if (comillas) {
            continue;
        } else if (ch == '\\') {
            ++i;
        } else if (std::string_view("dmyhnswq").find(ch) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// Format(x[, imagen]): a stored date is a date; with a date picture, a text such as "15/10/2023"
// is read as the date it writes and a number as a date serial. Null stays Null.
FUNCION(Format) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        std::string imagen = n > 1 && !Nulo(a[1]) ? TextoCrudo(a[1]) : std::string();
        Variant x = ComoFecha(a[0]);
        if (!imagen.empty() && EsImagenFecha(imagen)) {
            if (x.esTexto()) {
                if (auto f = vb::LeerFecha(x.texto())) x = Variant(*f);
            } else if (x.esNumero()) {
                x = Variant(Fecha(x.numero()));
            }
        }
        Texto(c, vb::Format(x, imagen));
    });
}

// ---------------------------------------------------------------------------------------------
// Dates: every date a function gives is the stored text "yyyy-mm-dd hh:nn:ss", so it compares
// with a date column as the column's own values do.

FUNCION(CDate) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        FechaISO(c, FechaDe(a[0]));
    });
}

FUNCION(DateValue) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        FechaISO(c, vb::DateValue(FechaDe(a[0])));
    });
}

FUNCION(TimeValue) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        FechaISO(c, vb::TimeValue(FechaDe(a[0])));
    });
}

template <int (*F)(Fecha)>
FUNCION(ParteFecha) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        sqlite3_result_int(c, F(FechaDe(a[0])));
    });
}

FUNCION(DateSerial) {
    Proteger(c, [&] {
        for (int i = 0; i < 3; ++i) SI_NULO_NULO(i);
        FechaISO(c, vb::DateSerial(vb::CInt(Crudo(a[0])), vb::CInt(Crudo(a[1])), vb::CInt(Crudo(a[2]))));
    });
}

FUNCION(DateAdd) {
    Proteger(c, [&] {
        for (int i = 0; i < 3; ++i) SI_NULO_NULO(i);
        FechaISO(c, vb::DateAdd(TextoCrudo(a[0]), vb::CDbl(Crudo(a[1])), FechaDe(a[2])));
    });
}

FUNCION(DateDiff) {
    Proteger(c, [&] {
        for (int i = 0; i < 3; ++i) SI_NULO_NULO(i);
        sqlite3_result_int64(c, vb::DateDiff(TextoCrudo(a[0]), FechaDe(a[1]), FechaDe(a[2])));
    });
}

// DatePart(intervalo, fecha[, primerDia[, primeraSemana]]).
FUNCION(DatePart) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        SI_NULO_NULO(1);
        int primerDia = n > 2 && !Nulo(a[2]) ? vb::CInt(Crudo(a[2])) : 1;
        int primeraSemana = n > 3 && !Nulo(a[3]) ? vb::CInt(Crudo(a[3])) : 1;
        sqlite3_result_int64(c, vb::DatePart(TextoCrudo(a[0]), FechaDe(a[1]), primerDia, primeraSemana));
    });
}

// Now, Date and Time read the program's clock, so tests that fix it fix these too.
FUNCION(Now) {
    Proteger(c, [&] { FechaISO(c, vb::Now()); });
}

FUNCION(Date) {
    Proteger(c, [&] { FechaISO(c, vb::DateValue(vb::Now())); });
}

FUNCION(Time) {
    Proteger(c, [&] { FechaISO(c, vb::TimeValue(vb::Now())); });
}

// ---------------------------------------------------------------------------------------------
// Numbers and conversions.

bool EsEntero(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_INTEGER;
}

FUNCION(Int) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        if (EsEntero(a[0])) return sqlite3_result_value(c, a[0]);
        sqlite3_result_double(c, vb::Int(vb::CDbl(ComoFecha(a[0]))));
    });
}

FUNCION(Fix) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        if (EsEntero(a[0])) return sqlite3_result_value(c, a[0]);
        sqlite3_result_double(c, vb::Fix(vb::CDbl(ComoFecha(a[0]))));
    });
}

// Round halves to even, as the runtime's Round.
FUNCION(Round) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        int decimales = n > 1 && !Nulo(a[1]) ? vb::CInt(Crudo(a[1])) : 0;
        Numero(c, vb::Round(vb::CDbl(ComoFecha(a[0])), decimales), EsEntero(a[0]));
    });
}

FUNCION(Sgn) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        double d = vb::CDbl(ComoFecha(a[0]));
        sqlite3_result_int(c, d > 0 ? 1 : (d < 0 ? -1 : 0));
    });
}

FUNCION(Str) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        Texto(c, vb::Str(ComoFecha(a[0])));
    });
}

FUNCION(CStr) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        Texto(c, vb::CStr(ComoFecha(a[0])));
    });
}

FUNCION(CLng) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        sqlite3_result_int64(c, vb::CLng(ComoFecha(a[0])));
    });
}

FUNCION(CInt) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        sqlite3_result_int(c, vb::CInt(ComoFecha(a[0])));
    });
}

FUNCION(CByte) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        sqlite3_result_int(c, vb::CByte(ComoFecha(a[0])));
    });
}

FUNCION(CDbl) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        sqlite3_result_double(c, vb::CDbl(ComoFecha(a[0])));
    });
}

FUNCION(CSng) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        sqlite3_result_double(c, vb::CSng(ComoFecha(a[0])));
    });
}

FUNCION(CCur) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        sqlite3_result_double(c, vb::CCur(ComoFecha(a[0])).ComoDouble());
    });
}

FUNCION(CBool) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        Booleano(c, vb::CBool(ComoFecha(a[0])));
    });
}

// ---------------------------------------------------------------------------------------------
// LIKE in the dialect's pattern language: * any run, ? any one character, # one digit, [abc], [a-z]
// and [!...] one character of a list or outside it ([*] is a star). Letters match without regard
// to case over the whole Latin-1 range (the pattern and the text are both upper-cased), and ranges follow the
// database's Spanish order, so [a-z] holds "ñ" and "á". Trailing blanks count here, unlike in "=".

struct Comodin {
    enum Clase { Literal, Uno, Digito, Lista, Tira } clase = Literal;
    char32_t c = 0;                                     // Literal, upper case
    std::vector<std::pair<char32_t, char32_t>> rangos;  // Lista
    bool negada = false;
};

std::vector<Comodin> LeerPatron(const std::u32string& p) {
    std::vector<Comodin> r;
    for (size_t i = 0; i < p.size(); ++i) {
        Comodin w;
        if (p[i] == U'*') {
            w.clase = Comodin::Tira;
        } else if (p[i] == U'?') {
            w.clase = Comodin::Uno;
        } else if (p[i] == U'#') {
            w.clase = Comodin::Digito;
        } else if (p[i] == U'[') {
            size_t j = i + 1;
            w.clase = Comodin::Lista;
            if (j < p.size() && p[j] == U'!') {
                w.negada = true;
                ++j;
            }
            size_t inicio = j;
            // A "]" right after the opening bracket is the end of an empty list, which matches nothing.
            while (j < p.size() && p[j] != U']') {
                char32_t desde = p[j];
                if (j + 2 < p.size() && p[j + 1] == U'-' && p[j + 2] != U']') {
                    w.rangos.emplace_back(desde, p[j + 2]);
                    j += 3;
                } else {
                    w.rangos.emplace_back(desde, desde);
                    ++j;
                }
            }
            if (j >= p.size()) throw std::runtime_error("Cadena de modelo no válida en LIKE");
            if (j == inicio && !w.negada) {
                i = j;
                continue;  // "[]" is the empty text
            }
            i = j;
        } else {
            w.c = p[i];
        }
        r.push_back(std::move(w));
    }
    return r;
}

bool EnLista(const Comodin& w, char32_t c) {
    for (const auto& [desde, hasta] : w.rangos) {
        if (desde == hasta) {
            if (desde == c) return true;
        } else {
            std::string x = vb::Utf8(c);
            if (vb::CompararTextoEs(x, vb::Utf8(desde)) >= 0 && vb::CompararTextoEs(x, vb::Utf8(hasta)) <= 0)
                return true;
        }
    }
    return false;
}

bool Casa(const Comodin& w, char32_t c) {
    switch (w.clase) {
        case Comodin::Literal:
            return w.c == c;
        case Comodin::Uno:
            return true;
        case Comodin::Digito:
            return c >= U'0' && c <= U'9';
        case Comodin::Lista:
            return EnLista(w, c) != w.negada;
        default:
            return false;
    }
}

bool Coincide(const std::vector<Comodin>& patron, const std::u32string& texto) {
    size_t p = 0, t = 0;
    size_t pTira = std::string::npos, tTira = 0;  // last * seen, for backtracking
    while (t < texto.size()) {
        if (p < patron.size() && patron[p].clase == Comodin::Tira) {
            pTira = ++p;
            tTira = t;
            continue;
        }
        if (p < patron.size() && Casa(patron[p], texto[t])) {
            ++p;
            ++t;
            continue;
        }
        if (pTira == std::string::npos) return false;
        p = pTira;
        t = ++tTira;
    }
    while (p < patron.size() && patron[p].clase == Comodin::Tira) ++p;
    return p == patron.size();
}

// jet_like(texto, patron): 1, 0, or Null when either is Null.
FUNCION(Like) {
    Proteger(c, [&] {
        SI_NULO_NULO(0);
        SI_NULO_NULO(1);
        auto patron = LeerPatron(vb::PuntosDeCodigo(vb::UCase(TextoDe(a[1]))));
        sqlite3_result_int(c, Coincide(patron, vb::PuntosDeCodigo(vb::UCase(TextoDe(a[0])))) ? 1 : 0);
    });
}

// ---------------------------------------------------------------------------------------------
// First and Last of a group: the value of the group's first and last row as the rows are read.

struct Guardado {
    sqlite3_value* valor = nullptr;
};

void Guardar(sqlite3_context* c, sqlite3_value* v, bool siempre) {
    auto* g = static_cast<Guardado*>(sqlite3_aggregate_context(c, sizeof(Guardado)));
    if (!g) return sqlite3_result_error_nomem(c);
    if (g->valor && !siempre) return;
    sqlite3_value* copia = sqlite3_value_dup(v);
    if (!copia) return sqlite3_result_error_nomem(c);
    sqlite3_value_free(g->valor);
    g->valor = copia;
}

FUNCION(First) {
    (void)n;
    Guardar(c, a[0], false);
}

FUNCION(Last) {
    (void)n;
    Guardar(c, a[0], true);
}

void FinGuardado(sqlite3_context* c) {
    auto* g = static_cast<Guardado*>(sqlite3_aggregate_context(c, 0));
    if (!g || !g->valor) return sqlite3_result_null(c);
    sqlite3_result_value(c, g->valor);
    sqlite3_value_free(g->valor);
    g->valor = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Writes: jet_columna(valor, tabla, columna[, largo]) is the value an UPDATE or INSERT stores,
// converted to the column's declared type as the recordset converts it (a text into a date column
// becomes that date, or the statement fails). A text longer than its column fails unless `largo` is
// 0: INSERT statements keep storing such texts whole, as they always have.

FUNCION(Columna) {
    Proteger(c, [&] {
        std::string tabla = TextoCrudo(a[1]), columna = TextoCrudo(a[2]);
        const char* declarado = nullptr;
        if (sqlite3_table_column_metadata(sqlite3_context_db_handle(c), nullptr, tabla.c_str(),
                                          columna.c_str(), &declarado, nullptr, nullptr, nullptr,
                                          nullptr) != SQLITE_OK)
            return sqlite3_result_value(c, a[0]);  // the statement itself names the unknown column
        long tamano = 0;
        DataTypeEnum tipo = TipoDeclarado(declarado, tamano);
        if (tipo == adVariant) return sqlite3_result_value(c, a[0]);
        if (n > 3 && sqlite3_value_int(a[3]) == 0) tamano = 0;
        // A text written into a text column stays exactly that text, even one shaped as a stored date.
        bool texto = tipo == adVarWChar || tipo == adLongVarChar;
        Resultado(
            c,
            ValorParaColumna(texto ? Crudo(a[0]) : ComoFecha(a[0]), tipo, tamano, columna, kFuenteConexion),
            true);
    });
}

#undef FUNCION
#undef SI_NULO_NULO

// ---------------------------------------------------------------------------------------------

// Trailing blanks do not count, as in the database's "=": "B      " read from a fixed-width field
// is the grade "B".
std::string_view SinBlancosFinales(const void* p, int n) {
    std::string_view s(static_cast<const char*>(p), static_cast<size_t>(n));
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

int CompararES(void*, int na, const void* a, int nb, const void* b) {
    std::string_view x = SinBlancosFinales(a, na);
    std::string_view y = SinBlancosFinales(b, nb);
    try {
        int r = vb::CompararTextoEs(x, y);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    } catch (...) {
        // A collation may not fail; byte order keeps the sort total.
        return x.compare(y);
    }
}

struct Registro {
    const char* nombre;
    int argumentos;  // -1: any number
    void (*funcion)(sqlite3_context*, int, sqlite3_value**);
    bool determinista;
};

const Registro kFunciones[] = {
    {"jet_like", 2, Like, true},
    {"jet_concat", -1, Concat, true},
    {"jet_suma", 2, Suma, true},
    {"jet_resta", 2, Resta, true},
    {"jet_columna", 3, Columna, true},
    {"jet_columna", 4, Columna, true},
    {"jet_mod", 2, Mod, true},
    {"jet_intdiv", 2, DivEntera, true},
    {"jet_pow", 2, Pow, true},
    {"jet_isnull", 1, IsNull, true},
    {"jet_nz", 1, Nz, true},
    {"jet_nz", 2, Nz, true},
    {"jet_val", 1, Val, true},
    {"jet_len", 1, Len, true},
    {"jet_mid", 2, Mid, true},
    {"jet_mid", 3, Mid, true},
    {"jet_left", 2, Left, true},
    {"jet_right", 2, Right, true},
    {"jet_ucase", 1, DeTexto<vb::UCase>, true},
    {"jet_lcase", 1, DeTexto<vb::LCase>, true},
    {"jet_trim", 1, DeTexto<vb::Trim>, true},
    {"jet_ltrim", 1, DeTexto<vb::LTrim>, true},
    {"jet_rtrim", 1, DeTexto<vb::RTrim>, true},
    {"jet_instr", 2, InStr, true},
    {"jet_instr", 3, InStr, true},
    {"jet_instr", 4, InStr, true},
    {"jet_space", 1, Space, true},
    {"jet_chr", 1, Chr, true},
    {"jet_asc", 1, Asc, true},
    {"jet_format", 1, Format, true},
    {"jet_format", 2, Format, true},
    {"jet_cdate", 1, CDate, true},
    {"jet_datevalue", 1, DateValue, true},
    {"jet_timevalue", 1, TimeValue, true},
    {"jet_year", 1, ParteFecha<vb::Year>, true},
    {"jet_month", 1, ParteFecha<vb::Month>, true},
    {"jet_day", 1, ParteFecha<vb::Day>, true},
    {"jet_hour", 1, ParteFecha<vb::Hour>, true},
    {"jet_minute", 1, ParteFecha<vb::Minute>, true},
    {"jet_second", 1, ParteFecha<vb::Second>, true},
    {"jet_weekday", 1, ParteFecha<vb::Weekday>, true},
    {"jet_dateserial", 3, DateSerial, true},
    {"jet_dateadd", 3, DateAdd, true},
    {"jet_datediff", 3, DateDiff, true},
    {"jet_datepart", 2, DatePart, true},
    {"jet_datepart", 3, DatePart, true},
    {"jet_datepart", 4, DatePart, true},
    {"jet_now", 0, Now, false},
    {"jet_date", 0, Date, false},
    {"jet_time", 0, Time, false},
    {"jet_int", 1, Int, true},
    {"jet_fix", 1, Fix, true},
    {"jet_round", 1, Round, true},
    {"jet_round", 2, Round, true},
    {"jet_sgn", 1, Sgn, true},
    {"jet_str", 1, Str, true},
    {"jet_cstr", 1, CStr, true},
    {"jet_clng", 1, CLng, true},
    {"jet_cint", 1, CInt, true},
    {"jet_cbyte", 1, CByte, true},
    {"jet_cdbl", 1, CDbl, true},
    {"jet_csng", 1, CSng, true},
    {"jet_ccur", 1, CCur, true},
    {"jet_cbool", 1, CBool, true},
};

}  // namespace

void RegistrarFuncionesJet(sqlite3* db) {
    for (const Registro& r : kFunciones) {
        int banderas = SQLITE_UTF8 | (r.determinista ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db, r.nombre, r.argumentos, banderas, nullptr, r.funcion, nullptr, nullptr,
                                   nullptr);
    }
    for (const char* nombre : {"jet_first", "jet_last"})
        sqlite3_create_function_v2(db, nombre, 1, SQLITE_UTF8, nullptr, nullptr,
                                   nombre[4] == 'f' ? First : Last, FinGuardado, nullptr);
    sqlite3_create_collation_v2(db, "ES", SQLITE_UTF8, nullptr, CompararES, nullptr);
    // Bracketed names reach SQLite as "name"; a misspelt one must fail, not be read as a text.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
}

}  // namespace ado
