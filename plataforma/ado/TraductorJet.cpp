// The program writes its statements in the original database's dialect. They are cut into tokens
// (string literals are kept whole and never changed), parentheses are nested into groups, and each
// group is rewritten into SQLite: bracketed names, "&" with its own precedence, Booleans, date
// literals, TOP, IIf and the functions registered by RegistrarFuncionesJet.
#include "ado/TraductorJet.h"

#include <cctype>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ado/ado.h"
#include "vb/ErrorVB.h"

namespace ado {
namespace {

// Throws, so callers use it as a guard with no return after it. Nothing reaches the cache in
// TraducirJet for a statement that fails here, and the same text is translated again the next time
// it comes.
[[noreturn]] void ErrorSintaxis(std::string_view motivo, std::string_view sentencia) {
    throw vb::ErrorVB(errores::Sintaxis, "Conexion",
                      "Error de sintaxis en la instrucción SQL: " + std::string(motivo) + " (" +
                          std::string(sentencia) + ")");
}

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
// negative values, which accented bytes give where char is signed.
std::string Mayusculas(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

std::string Minusculas(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Words with a meaning of their own in a statement; a bare word outside this set is a name.
const std::unordered_set<std::string>& Palabras() {
    // Entries must be in upper case, since Tokenizar looks words up through Mayusculas. Adding a
    // word has a wide effect: Nivel stops treating it as an operand and makes it a separator that
    // ends an arithmetic run, except after a dot, where it is quoted as a name.
    static const std::unordered_set<std::string> p = {
        "SELECT",     "FROM",     "WHERE",       "AS",      "AND",     "OR",        "NOT",     "XOR",
        "EQV",        "IMP",      "IS",          "NULL",    "LIKE",    "IN",        "BETWEEN", "ON",
        "JOIN",       "INNER",    "LEFT",        "RIGHT",   "OUTER",   "FULL",      "CROSS",   "ORDER",
        "BY",         "GROUP",    "HAVING",      "SET",     "UPDATE",  "DELETE",    "INSERT",  "INTO",
        "VALUES",     "DISTINCT", "DISTINCTROW", "TOP",     "PERCENT", "ASC",       "DESC",    "UNION",
        "ALL",        "CASE",     "WHEN",        "THEN",    "ELSE",    "END",       "EXISTS",  "ESCAPE",
        "LIMIT",      "OFFSET",   "TRUE",        "FALSE",   "MOD",     "TRANSFORM", "PIVOT",   "WITH",
        "PARAMETERS", "ANY",      "SOME",        "COLLATE", "CAST"};
    return p;
}

// Functions of the original dialect that the connection registers under a name of its own; the
// prefix keeps them clear of SQLite's keywords (LEFT, ISNULL) and built-ins (format, date, instr).
const std::unordered_set<std::string>& FuncionesJet() {
    // Entries are in lower case and without "$", the form Llamada reduces a name to. A few, such
    // as left, right and asc, are also in Palabras; Nivel takes those as calls only when a
    // parenthesis follows, so LEFT JOIN stays a keyword.
    static const std::unordered_set<std::string> f = {
        "isnull", "nz",       "val",   "len",    "mid",    "left",    "right",      "ucase",     "lcase",
        "trim",   "ltrim",    "rtrim", "instr",  "format", "cdate",   "datevalue",  "timevalue", "year",
        "month",  "day",      "hour",  "minute", "second", "weekday", "dateserial", "dateadd",   "datediff",
        "now",    "date",     "time",  "int",    "fix",    "round",   "sgn",        "cstr",      "clng",
        "cint",   "cdbl",     "csng",  "ccur",   "cbool",  "cbyte",   "space",      "chr",       "asc",
        "str",    "datepart", "first", "last"};
    return f;
}

// Those of them that may give text. Their result compares and sorts as the database's text does (no
// case, Spanish order), so a comparison such as Trim(Nombre) = 'ana' answers as it did there.
const std::unordered_set<std::string>& FuncionesDeTexto() {
    // An entry here must also be in FuncionesJet, because Llamada asks this set only after finding
    // the name there.
    static const std::unordered_set<std::string> f = {"mid",   "left",  "right",  "ucase", "lcase", "trim",
                                                      "ltrim", "rtrim", "format", "cstr",  "space", "chr",
                                                      "str",   "nz",    "first",  "last"};
    return f;
}
// The leading blank lets it be appended straight after an expression. SQLite refuses to prepare a
// statement that names a collation its connection has not registered.
constexpr const char* kIntercalacion = " COLLATE ES";

// The class decides how Nivel folds a token: names and literals become operands, arithmetic
// operators stay operators, and nearly everything else separates runs. Punto stands for both "."
// and "!", and Otro also carries the blanks at the end of a statement.
enum class Clase {
    Nombre,
    Palabra,
    Texto,
    Numero,
    Fecha,
    Parametro,
    Operador,
    Coma,
    Punto,
    Abre,
    Cierra,
    Fin,
    Otro
};

struct Token {
    Clase clase = Clase::Otro;
    std::string texto;    // as it goes into the result (names quoted, literals single-quoted)
    std::string valor;    // a literal's content with no quoting; a word's spelling
    std::string espacio;  // blanks before the token, kept so the result reads like the original
    // True for a name written in brackets. Nivel never reads such a name as a function, even with
    // a parenthesis right after it.
    bool corchetes = false;
};

// ---------------------------------------------------------------------------------------------
// Date literals: #yyyy-mm-dd[ hh:nn[:ss]]#, #m/d/yyyy[ hh:nn[:ss] [AM|PM]]# (the dialect's month
// first order), or a time alone. All become the stored text "yyyy-mm-dd hh:nn:ss".

bool LeerEntero(std::string_view s, size_t& i, int& n, int maxDigitos) {
    // Reads at most maxDigitos digits from s[i] and leaves i on the first character not taken.
    // With a limit of 2, "123" gives 12 and leaves the "3" for the caller's next check. Returns
    // false with i unmoved when there is no digit. The small limits used by the callers also keep
    // n from overflowing.
    size_t ini = i;
    n = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && i - ini < size_t(maxDigitos)) {
        n = n * 10 + (s[i] - '0');
        ++i;
    }
    return i > ini;
}

// Accepts years 100 to 9999 of the Gregorian calendar. February 2024 allows 28 + 1 = 29 days and
// so does 2000, while 1900 allows 28, being divisible by 100 but not by 400.
bool DiaValido(int a, int m, int d) {
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (a < 100 || a > 9999 || m < 1 || m > 12 || d < 1) return false;
    bool bisiesto = (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
    return d <= dias[m - 1] + ((m == 2 && bisiesto) ? 1 : 0);
}

// Takes the text between the # signs and returns a ready SQL literal with its quotes, or nullopt
// when it is no valid date. "3/5/24 2:30 PM" reads month 3, day 5, year 24 as 2024 and hour 2 as
// 14, which gives '2024-03-05 14:30:00'.
std::optional<std::string> FechaLiteral(std::string_view s) {
    auto blanco = [&](size_t& i) {
        while (i < s.size() && s[i] == ' ') ++i;
    };
    size_t i = 0;
    blanco(i);
    // A time alone keeps this starting date, day zero of the platform's date type, so #8:30#
    // becomes '1899-12-30 08:30:00'.
    int a = 1899, m = 12, d = 30, h = 0, n = 0, sg = 0;
    bool hayFecha = false;
    size_t guardado = i;
    int x = 0, y = 0, z = 0;
    // The first number belongs to a date only if "-" or "/" follows it. For "8:30" the 8 is read,
    // ":" is found, and the else branch moves i back so the time part reads the 8 again.
    if (LeerEntero(s, i, x, 4) && i < s.size() && (s[i] == '-' || s[i] == '/')) {
        // Counts the digits as written, not the value, so the "-" form can insist on a four-digit
        // year: 2024-1-5 passes and 24-1-5 does not.
        size_t digitosPrimero = i - guardado;
        char sep = s[i++];
        // The second separator must be the same as the first, so 2024-1/5 is refused.
        if (!LeerEntero(s, i, y, 2) || i >= s.size() || s[i] != sep) return std::nullopt;
        ++i;
        size_t iz = i;
        if (!LeerEntero(s, i, z, sep == '-' ? 2 : 4)) return std::nullopt;
        if (sep == '-') {
            if (digitosPrimero != 4) return std::nullopt;  // four-digit year first
            a = x, m = y, d = z;
        } else {
            m = x, d = y, a = z;
            // Only years written with one or two digits get a century: 29 becomes 2029 and 30
            // becomes 1930. A year written 0029 stays 29 and DiaValido then refuses it.
            if (i - iz <= 2) a += (a < 30) ? 2000 : 1900;
            // The swap needs the second number to be a possible month. 13/13/2023 is left alone
            // and fails in DiaValido, and 5/3/2024 stays May 3.
            if (m > 12 && d <= 12) std::swap(m, d);  // #15/10/2023#: 15 cannot be a month
        }
        if (!DiaValido(a, m, d)) return std::nullopt;
        hayFecha = true;
        blanco(i);
    } else {
        i = guardado;
    }
    if (i < s.size()) {
        // A time needs at least hour and minutes; seconds are optional and stay 0.
        if (!LeerEntero(s, i, h, 2) || i >= s.size() || s[i] != ':') return std::nullopt;
        ++i;
        if (!LeerEntero(s, i, n, 2)) return std::nullopt;
        if (i < s.size() && s[i] == ':') {
            ++i;
            if (!LeerEntero(s, i, sg, 2)) return std::nullopt;
        }
        blanco(i);
        std::string resto = Mayusculas(s.substr(i));
        if (resto == "AM" || resto == "PM") {
            // On a 12-hour clock 12 is turned into 0 before PM adds 12. So 12 AM gives 0, 12 PM
            // gives 12 and 2 PM gives 14, while 14 PM is refused.
            if (h < 1 || h > 12) return std::nullopt;
            if (h == 12) h = 0;
            if (resto == "PM") h += 12;
            i = s.size();
        }
        blanco(i);
        // Any text left over after the time makes the whole literal invalid instead of being
        // dropped.
        if (i != s.size() || h > 23 || n > 59 || sg > 59) return std::nullopt;
    } else if (!hayFecha) {
        // Neither a date nor a time was found, as with ## or blanks alone.
        return std::nullopt;
    }
    char buf[64];
    // Fixed widths with leading zeros make the stored texts sort in date order. The result is 21
    // characters long, quotes included.
    std::snprintf(buf, sizeof buf, "'%04d-%02d-%02d %02d:%02d:%02d'", a, m, d, h, n, sg);
    return std::string(buf);
}

// ---------------------------------------------------------------------------------------------

std::string Comillas(std::string_view nombre) {
    // Quotes an identifier for SQLite, doubling any quote inside it: a"b becomes "a""b".
    // NombreSimple undoes this.
    std::string r = "\"";
    for (char c : nombre) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

// Makes an SQL string literal: O'Brien becomes 'O''Brien'. It serves double-quoted literals and
// also the table and column names passed as arguments to jet_columna.
std::string TextoSql(std::string_view valor) {
    std::string r = "'";
    for (char c : valor) {
        if (c == '\'') r += '\'';
        r += c;
    }
    return r + "'";
}

// Bytes from 0x80 up count as part of a name, so accented letters do not split it. "$" is included
// for calls such as Mid$, whose suffix Llamada removes.
bool CaracterNombre(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80;
}

// A single pass from left to right. Quotes, brackets and # are tested before anything else, so
// keywords, operators and parentheses inside them are never seen as such. One left open raises an
// error.
std::vector<Token> Tokenizar(std::string_view s) {
    std::vector<Token> r;
    size_t i = 0;
    std::string espacio;
    // Gives the blanks gathered so far to the new token. The pointer it returns points into r and
    // is good only until the next token is added.
    auto emitir = [&](Clase c, std::string texto, std::string valor = {}) {
        Token t;
        t.clase = c;
        t.texto = std::move(texto);
        t.valor = std::move(valor);
        t.espacio = std::move(espacio);
        // A moved-from string has no guaranteed content, so it is emptied explicitly before more
        // blanks are gathered.
        espacio.clear();
        r.push_back(std::move(t));
        return &r.back();
    };
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            espacio += s[i++];
        } else if (c == '\'' || c == '"') {
            std::string valor;
            size_t j = i + 1;
            for (;;) {
                if (j >= s.size()) ErrorSintaxis("falta cerrar un texto entre comillas", s);
                if (s[j] == static_cast<char>(c)) {
                    // A doubled quote stands for one quote and does not end the literal. "di
                    // ""hola""" has the content di "hola" and goes out as 'di "hola"'.
                    if (j + 1 < s.size() && s[j + 1] == static_cast<char>(c)) {
                        valor += s[j];
                        j += 2;
                        continue;
                    }
                    break;
                }
                valor += s[j++];
            }
            // A single-quoted literal goes out exactly as written.
            std::string texto = c == '\'' ? std::string(s.substr(i, j + 1 - i)) : TextoSql(valor);
            emitir(Clase::Texto, std::move(texto), std::move(valor));
            i = j + 1;
        } else if (c == '[') {
            size_t j = s.find(']', i + 1);
            if (j == std::string_view::npos) ErrorSintaxis("falta cerrar un nombre entre corchetes", s);
            std::string_view dentro = s.substr(i + 1, j - i - 1);
            // Names never hold a dot, so [Tabla.Columna] is a qualified name.
            std::string texto;
            // Each part between dots is quoted by itself: [Ventas.Total] becomes "Ventas"."Total".
            // Quoting it whole would give SQLite one name with a dot in it. The token's valor
            // keeps the text as it stood inside the brackets.
            size_t ini = 0;
            for (;;) {
                size_t p = dentro.find('.', ini);
                texto += Comillas(dentro.substr(ini, p == std::string_view::npos ? p : p - ini));
                if (p == std::string_view::npos) break;
                texto += '.';
                ini = p + 1;
            }
            Token* t = emitir(Clase::Nombre, std::move(texto), std::string(dentro));
            t->corchetes = true;
            i = j + 1;
        } else if (c == '#') {
            size_t j = s.find('#', i + 1);
            if (j == std::string_view::npos) ErrorSintaxis("falta cerrar una fecha entre #", s);
            auto f = FechaLiteral(s.substr(i + 1, j - i - 1));
            if (!f) ErrorSintaxis("fecha no válida " + std::string(s.substr(i, j + 1 - i)), s);
            emitir(Clase::Fecha, *f);
            // A dot starts a number only when a digit follows it, as in .5; otherwise it falls
            // through to Punto and joins a qualified name.
            i = j + 1;
        } else if (std::isdigit(c) ||
                   (c == '.' && i + 1 < s.size() && std::isdigit((unsigned char)s[i + 1]))) {
            size_t j = i;
            while (j < s.size() && std::isdigit((unsigned char)s[j])) ++j;
            if (j < s.size() && s[j] == '.') {
                ++j;
                while (j < s.size() && std::isdigit((unsigned char)s[j])) ++j;
            }
            // The exponent is taken only if at least one digit follows the "e" and its optional
            // sign. 1e5 is one number, while 2em is the number 2 and then the name em.
            if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
                size_t k = j + 1;
                if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
                if (k < s.size() && std::isdigit((unsigned char)s[k])) {
                    j = k;
                    while (j < s.size() && std::isdigit((unsigned char)s[j])) ++j;
                }
            }
            emitir(Clase::Numero, std::string(s.substr(i, j - i)));
            i = j;
        } else if (CaracterNombre(c)) {
            size_t j = i;
            while (j < s.size() && CaracterNombre(static_cast<unsigned char>(s[j]))) ++j;
            std::string palabra(s.substr(i, j - i));
            // The test ignores case, but the token keeps the spelling it was written with. A
            // column that shares a keyword's name is classed as Palabra here too, and Nivel turns
            // it back into a name when it follows a dot.
            bool esPalabra = Palabras().count(Mayusculas(palabra)) > 0;
            emitir(esPalabra ? Clase::Palabra : Clase::Nombre, palabra, palabra);
            i = j;
        } else {
            // Two-character operators are tried first. Otherwise "<=" would become two tokens, and
            // the "!" of "!=" would be read as the dot of a qualified name.
            std::string_view dos = s.substr(i, 2);
            if (dos == "<>" || dos == "<=" || dos == ">=" || dos == "!=" || dos == "==") {
                emitir(Clase::Operador, std::string(dos));
                i += 2;
                continue;
            }
            switch (c) {
                case '(':
                    emitir(Clase::Abre, "(");
                    break;
                case ')':
                    emitir(Clase::Cierra, ")");
                    break;
                case ',':
                    emitir(Clase::Coma, ",");
                    break;
                case '.':
                case '!':
                    emitir(Clase::Punto, ".");
                    break;  // Tabla!Campo is Tabla.Campo
                case ';':
                    emitir(Clase::Fin, ";");
                    break;
                case '?':
                    emitir(Clase::Parametro, "?");
                    break;
                case '=':
                case '<':
                case '>':
                case '+':
                case '-':
                case '*':
                case '/':
                case '\\':
                case '^':
                case '&':
                    emitir(Clase::Operador, std::string(1, static_cast<char>(c)));
                    break;
                default:
                    emitir(Clase::Otro, std::string(1, static_cast<char>(c)));
                    break;
            }
            ++i;
        }
    }
    // This token has an empty text, which is how FinSentencia recognizes it and steps over it.
    if (!espacio.empty()) emitir(Clase::Otro, "");  // trailing blanks are kept
    return r;
}

// Tokens nested by parentheses.
struct Nodo {
    // In a group, the blanks this token carries are the ones before the "(".
    Token token;  // for a group, the "(" token
    bool grupo = false;
    std::vector<Nodo> hijos;  // a group's contents
    // Kept for the blanks that stood before the ")", which Grupo writes back.
    Token cierre;             // a group's ")" token
};

// The index i is one cursor shared by all the recursive calls. An inner call returns standing on
// its ")" without consuming it, and the caller takes it as cierre. For "a (b (c)) d" the top level
// gets three nodes: a, a group and d. With dentro false, a ")" has no partner and raises an error.
std::vector<Nodo> Anidar(const std::vector<Token>& t, size_t& i, bool dentro, std::string_view s) {
    std::vector<Nodo> r;
    while (i < t.size()) {
        if (t[i].clase == Clase::Cierra) {
            if (!dentro) ErrorSintaxis("sobra un paréntesis de cierre", s);
            return r;
        }
        Nodo n;
        n.token = t[i++];
        if (n.token.clase == Clase::Abre) {
            n.grupo = true;
            n.hijos = Anidar(t, i, true, s);
            if (i >= t.size()) ErrorSintaxis("falta cerrar un paréntesis", s);
            n.cierre = t[i++];
        }
        r.push_back(std::move(n));
    }
    if (dentro) ErrorSintaxis("falta cerrar un paréntesis", s);
    return r;
}

// Joins two parts of the output without forming "--" (a comment in SQLite) or "/*".
void Anadir(std::string& a, std::string_view b) {
    // Only the joint is checked. "5-" followed by "-3" gives "5- -3"; without the blank, SQLite
    // would take the rest of the line as a comment.
    if (!a.empty() && !b.empty() &&
        ((a.back() == '-' && b.front() == '-') || (a.back() == '/' && b.front() == '*')))
        a += ' ';
    a += b;
}

std::string Unir(std::string a, std::string_view b) {
    Anadir(a, b);
    return a;
}

// One element of a level after names, calls and groups have been folded into operands.
struct Elemento {
    // Otro covers keywords, commas, comparisons and finished pieces of output. Tramo copies these
    // as they are, and each one ends the run of operands and operators before it.
    enum Tipo { Operando, Operador, Otro } tipo = Otro;
    // Filled only for an Operador. For MOD it differs from texto, which holds "%".
    std::string op;  // an arithmetic operator: & + - * / \ ^ MOD
    std::string espacio;
    std::string texto;
    // Present only for a text literal, even an empty one. Nivel uses its presence to decide where
    // to add the collation.
    std::optional<std::string> literal;  // a text literal's content
    bool booleano = false;               // a parenthesized condition (a > b), used as a value or not
    bool columna = false;                // a plain (maybe qualified) name
};

// The word must be passed in upper case. Only elements of type Otro can match, so a column written
// [Select], which is an operand, is never taken for the keyword.
bool EsPalabra(const Elemento& e, std::string_view palabra) {
    return e.tipo == Elemento::Otro && e.texto.size() == palabra.size() && Mayusculas(e.texto) == palabra;
}

// Comparisons can be looked for among the Otro elements because Nivel makes an Operador only of
// arithmetic operators and "&".
bool EsComparacion(const Elemento& e) {
    static const std::unordered_set<std::string> c = {"=", "<>", "<", ">", "<=", ">=", "!=", "=="};
    return e.tipo == Elemento::Otro && c.count(e.texto) > 0;
}

// Operators whose result is a truth value.
bool EsLogico(const Elemento& e) {
    // Ask this before LikeComoFuncion runs, since that folds LIKE into a jet_like element which is
    // no longer recognized here.
    if (EsComparacion(e)) return true;
    for (std::string_view p : {"AND", "OR", "NOT", "XOR", "EQV", "IMP", "IS", "LIKE", "BETWEEN", "IN"})
        if (EsPalabra(e, p)) return true;
    return false;
}

// A name as the schema spells it: quotes and any qualifier taken off.
std::string NombreSimple(std::string_view texto) {
    size_t p = texto.rfind('.');  // names never hold a dot
    if (p != std::string_view::npos) texto.remove_prefix(p + 1);
    std::string r(texto);
    // Removes the quotes Comillas put on and turns each doubled quote back into one:
    // "Ventas"."Total" gives Total, and "a""b" gives a"b. An unquoted name comes back as it is.
    if (r.size() >= 2 && r.front() == '"' && r.back() == '"') {
        r = r.substr(1, r.size() - 2);
        std::string sin;
        for (size_t i = 0; i < r.size(); ++i) {
            sin += r[i];
            if (r[i] == '"' && i + 1 < r.size() && r[i + 1] == '"') ++i;
        }
        r = sin;
    }
    return r;
}

// Gives the name just before the last dot, without quotes: T.c gives T and a.b.c gives b. Empty
// when the name has no qualifier.
std::string Calificador(std::string_view texto) {
    size_t p = texto.rfind('.');
    return p == std::string_view::npos ? std::string() : NombreSimple(texto.substr(0, p));
}

// Makes an element of type Otro, so finished SQL is copied through by Tramo and never joined to
// the arithmetic beside it.
Elemento Suelto(std::string texto, std::string espacio = {}) {
    Elemento e;
    e.texto = std::move(texto);
    e.espacio = std::move(espacio);
    return e;
}

// Translates one statement. Nivel handles one depth of parentheses and comes back to itself
// through Grupo and Argumentos for the depths below, so at each level an inner group or sub-select
// is already a single operand.
class Traductor {
public:
    explicit Traductor(std::string_view sentencia) : sentencia_(sentencia) {}

    std::string Nivel(const std::vector<Nodo>& nodos);

private:
    // The inner Nivel sets nivelLogico_ as its last act. After this call the flag describes this
    // group until something else is translated, so a caller that needs it must read it at once.
    std::string Grupo(const Nodo& g) { return "(" + Nivel(g.hijos) + g.cierre.espacio + ")"; }
    // Whether the level just translated is a condition (comparisons, And, Or, Not) and no sub-select.
    bool nivelLogico_ = false;
    std::vector<std::string> ColumnasInsert(const std::vector<Nodo>& nodos, std::string& tabla);
    void ValoresComoBooleanos(std::vector<Elemento>& v, const std::string& tabla,
                              const std::vector<std::string>& columnas);
    void EscriturasConvertidas(std::vector<Elemento>& v);
    std::string LimiteTop(const std::vector<Elemento>& v, size_t fin, const std::string& n);
    void UpdateConJoin(std::vector<Elemento>& v);
    void DeleteConJoin(std::vector<Elemento>& v);
    void LikeComoFuncion(std::vector<Elemento>& v);
    std::string Tramo(const std::vector<Elemento>& v, size_t ini, size_t fin);
    std::vector<std::string> Argumentos(const Nodo& g);
    std::string Llamada(const Token& nombre, const Nodo& g);
    void Aritmetica(const std::vector<Elemento>& v, size_t ini, size_t fin, std::string& salida);

    // The leading blanks are kept apart so that a function can be wrapped around the text and the
    // blanks still go in front of it.
    struct Expr {
        std::string espacio, texto;
    };
    // A cursor over the elements [p, fin). It holds a reference to the vector, which must not
    // change while a run is being parsed.
    struct Analisis {
        const std::vector<Elemento>& v;
        size_t p, fin;
        bool Op(std::string_view o) const {
            return p < fin && v[p].tipo == Elemento::Operador && v[p].op == o;
        }
    };
    // From here to Primario the methods go from the loosest binding to the tightest, and each one
    // calls the next for its operands. Each moves p past what it used. When an operator has no
    // right operand, p goes back to that operator; when nothing can be read at all, the result is
    // nullopt.
    std::optional<Expr> Concat(Analisis& a);
    std::optional<Expr> Suma(Analisis& a);
    std::optional<Expr> Modulo(Analisis& a);
    std::optional<Expr> DivEntera(Analisis& a);
    std::optional<Expr> Producto(Analisis& a);
    std::optional<Expr> Unario(Analisis& a);
    std::optional<Expr> Potencia(Analisis& a);
    std::optional<Expr> Primario(Analisis& a);

    // A view of the caller's text, used in error messages, so that text must outlive this object.
    std::string_view sentencia_;
};

// Splits on the commas of this group only, as those of nested calls lie inside their own groups.
// Each piece is translated as a level of its own. There is always at least one result: an empty
// pair of parentheses gives one empty argument.
std::vector<std::string> Traductor::Argumentos(const Nodo& g) {
    std::vector<std::string> args;
    std::vector<Nodo> actual;
    for (const Nodo& n : g.hijos) {
        if (!n.grupo && n.token.clase == Clase::Coma) {
            args.push_back(Nivel(actual));
            actual.clear();
        } else {
            actual.push_back(n);
        }
    }
    args.push_back(Nivel(actual));
    // Leading blanks go because the callers write their own ", " between arguments.
    for (std::string& a : args) {
        size_t p = a.find_first_not_of(" \t\r\n");
        a = p == std::string::npos ? std::string() : a.substr(p);
    }
    return args;
}

std::string Traductor::Llamada(const Token& nombre, const Nodo& g) {
    std::string clave = Minusculas(nombre.valor);
    // The "$" is dropped only for the lookup. A function found in neither branch below goes out
    // with the name as written.
    if (!clave.empty() && clave.back() == '$') clave.pop_back();  // Mid$, Format$, ...
    if (clave == "iif") {
        auto args = Argumentos(g);
        if (args.size() != 3) ErrorSintaxis("IIf necesita tres argumentos", sentencia_);
        // IIf(a > b, 1, 2) becomes (CASE WHEN (a > b) THEN 1 ELSE 2 END COLLATE ES). The outer
        // parentheses keep it a single operand whatever stands beside it.
        return "(CASE WHEN (" + args[0] + ") THEN " + args[1] + " ELSE " + args[2] + " END" + kIntercalacion +
               ")";
    }
    if (FuncionesJet().count(clave)) {
        // Len(Nombre) becomes jet_len(Nombre), and Trim(Nombre) becomes (jet_trim(Nombre) COLLATE
        // ES). The arguments are translated together as one level, where each comma ends an
        // arithmetic run.
        std::string r = "jet_" + clave + g.token.espacio + Grupo(g);
        return FuncionesDeTexto().count(clave) ? "(" + r + kIntercalacion + ")" : r;
    }
    return nombre.texto + g.token.espacio + Grupo(g);
}

std::optional<Traductor::Expr> Traductor::Primario(Analisis& a) {
    if (a.p < a.fin && a.v[a.p].tipo == Elemento::Operando) {
        const Elemento& e = a.v[a.p++];
        return Expr{e.espacio, e.texto};
    }
    return std::nullopt;
}

std::optional<Traductor::Expr> Traductor::Potencia(Analisis& a) {
    auto izq = Primario(a);
    if (!izq) return std::nullopt;
    while (a.Op("^")) {
        size_t antes = a.p++;
        // The exponent is read through Unario so that it may carry a sign: 2 ^ -1 becomes
        // jet_pow(2, -1). A sign before the base stays outside, because Unario calls this method:
        // -2 ^ 2 becomes -jet_pow(2, 2).
        auto der = Unario(a);
        if (!der) {
            // Puts the operator back so that Aritmetica can write it out unchanged.
            a.p = antes;
            break;
        }
        izq = Expr{izq->espacio, "jet_pow(" + izq->texto + ", " + der->texto + ")"};
    }
    return izq;
}

std::optional<Traductor::Expr> Traductor::Unario(Analisis& a) {
    if (a.Op("-") || a.Op("+")) {
        size_t antes = a.p;
        const Elemento& op = a.v[a.p++];
        // Calls itself, so signs may be stacked. --3 comes out as - -3, with the blank that Unir
        // adds.
        auto e = Unario(a);
        if (!e) {
            a.p = antes;
            return std::nullopt;
        }
        return Expr{op.espacio, Unir(op.texto, e->espacio + e->texto)};
    }
    return Potencia(a);
}

std::optional<Traductor::Expr> Traductor::Producto(Analisis& a) {
    auto izq = Unario(a);
    if (!izq) return std::nullopt;
    // Remembers a "/" anywhere in the chain, so the factor 1.0 is added once, in front of
    // everything. 7 / 2 becomes 1.0 * 7 / 2, which SQLite works out from left to right as 7.0 / 2
    // = 3.5.
    bool division = false;
    while (a.Op("*") || a.Op("/")) {
        size_t antes = a.p;
        const Elemento& op = a.v[a.p++];
        auto der = Unario(a);
        if (!der) {
            a.p = antes;
            break;
        }
        division = division || op.op == "/";
        izq->texto = Unir(Unir(izq->texto, op.espacio + op.texto), der->espacio + der->texto);
    }
    // The dialect's "/" always divides as real numbers; SQLite's truncates two integers.
    if (division) izq->texto = "1.0 * " + izq->texto;
    return izq;
}

std::optional<Traductor::Expr> Traductor::DivEntera(Analisis& a) {
    auto izq = Producto(a);
    if (!izq) return std::nullopt;
    while (a.Op("\\")) {
        size_t antes = a.p++;
        auto der = Producto(a);
        if (!der) {
            a.p = antes;
            break;
        }
        izq->texto = "jet_intdiv(" + izq->texto + ", " + der->texto + ")";
    }
    return izq;
}

std::optional<Traductor::Expr> Traductor::Modulo(Analisis& a) {
    auto izq = DivEntera(a);
    if (!izq) return std::nullopt;
    while (a.Op("MOD")) {
        size_t antes = a.p++;
        auto der = DivEntera(a);
        if (!der) {
            a.p = antes;
            break;
        }
        izq->texto = "jet_mod(" + izq->texto + ", " + der->texto + ")";
    }
    return izq;
}

// True only for digits and dots. "-3", "1e5" and already joined texts such as "1 + 2" do not
// count. LimiteTop uses it too, to recognize a sort key given as a column number.
bool EsNumeroEscrito(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789.") == std::string_view::npos;
}

// "+" and "-" go through jet_suma and jet_resta, which know dates and texts (Fecha + 1 is the next
// day, two texts joined by "+"); between two written numbers they stay SQLite's.
std::optional<Traductor::Expr> Traductor::Suma(Analisis& a) {
    auto izq = Modulo(a);
    if (!izq) return std::nullopt;
    while (a.Op("+") || a.Op("-")) {
        size_t antes = a.p;
        const Elemento& op = a.v[a.p++];
        auto der = Modulo(a);
        if (!der) {
            a.p = antes;
            break;
        }
        // 2 + 3 stays as it is, but Fecha + 1 - 2 becomes jet_resta(jet_suma(Fecha, 1), 2). In 1 +
        // 2 + x the first sum stays written out and becomes the left argument: jet_suma(1 + 2, x).
        if (EsNumeroEscrito(izq->texto) && EsNumeroEscrito(der->texto)) {
            izq->texto = Unir(Unir(izq->texto, op.espacio + op.texto), der->espacio + der->texto);
        } else {
            izq->texto =
                std::string(op.op == "+" ? "jet_suma(" : "jet_resta(") + izq->texto + ", " + der->texto + ")";
        }
    }
    return izq;
}

std::optional<Traductor::Expr> Traductor::Concat(Analisis& a) {
    auto izq = Suma(a);
    if (!izq) return std::nullopt;
    // All the parts of a chain go into one call instead of nested ones. As "&" binds more loosely
    // than "+", a & b + 1 & c becomes jet_concat(a, jet_suma(b, 1), c) COLLATE ES.
    std::vector<std::string> partes{izq->texto};
    while (a.Op("&")) {
        size_t antes = a.p++;
        auto der = Suma(a);
        if (!der) {
            a.p = antes;
            break;
        }
        partes.push_back(der->texto);
    }
    // With no "&" the expression goes back untouched, without the call or the collation.
    if (partes.size() == 1) return izq;
    std::string t = "jet_concat(";
    for (size_t i = 0; i < partes.size(); ++i) t += (i ? ", " : "") + partes[i];
    return Expr{izq->espacio, t + ")" + kIntercalacion};
}

// A run of operands and arithmetic operators, rewritten with the dialect's precedence. Whatever
// does not parse as an expression (the "*" of SELECT *, a stray operator) goes out as written.
void Traductor::Aritmetica(const std::vector<Elemento>& v, size_t ini, size_t fin, std::string& salida) {
    Analisis a{v, ini, fin};
    while (a.p < a.fin) {
        size_t antes = a.p;
        auto e = Concat(a);
        if (e) {
            Anadir(salida, e->espacio + e->texto);
        } else {
            // Steps past exactly one element, wherever the failed attempt left the cursor, so the
            // loop always moves on.
            a.p = antes + 1;
            Anadir(salida, v[antes].espacio + v[antes].texto);
        }
    }
}

// The output of elements [ini, fin) of a level: keywords and symbols as they are, runs of operands
// and arithmetic operators with the dialect's precedence.
std::string Traductor::Tramo(const std::vector<Elemento>& v, size_t ini, size_t fin) {
    std::string salida;
    size_t i = ini;
    while (i < fin) {
        if (v[i].tipo == Elemento::Otro) {
            Anadir(salida, v[i].espacio + v[i].texto);
            ++i;
            continue;
        }
        // Takes the longest run without an Otro element, because precedence can be settled only
        // with the whole run in view. The vector is not changed, so other methods can also use
        // Tramo on a part of it.
        size_t j = i;
        while (j < fin && v[j].tipo != Elemento::Otro) ++j;
        Aritmetica(v, i, j, salida);
        i = j;
    }
    return salida;
}

std::string SinBlancoInicial(std::string s) {
    size_t p = s.find_first_not_of(" \t\r\n");
    return p == std::string::npos ? std::string() : s.substr(p);
}

// Sees only the keywords of this level, since those of a sub-select are inside an operand. Returns
// npos when the word is not in [desde, hasta).
size_t Buscar(const std::vector<Elemento>& v, std::string_view palabra, size_t desde, size_t hasta) {
    for (size_t k = desde; k < hasta && k < v.size(); ++k)
        if (EsPalabra(v[k], palabra)) return k;
    return std::string::npos;
}

// Where the statement proper ends: before a closing ";" and trailing blanks.
size_t FinSentencia(const std::vector<Elemento>& v) {
    // For "SELECT a FROM t ; " it steps back over both the blanks and the ";". Methods that add
    // text at the end put it here and then write back what follows.
    size_t fin = v.size();
    while (fin > 0 && v[fin - 1].tipo == Elemento::Otro &&
           (v[fin - 1].texto == ";" || v[fin - 1].texto.empty()))
        --fin;
    return fin;
}

bool MismoNombre(std::string_view a, std::string_view b) {
    return Mayusculas(a) == Mayusculas(b);
}

// INSERT INTO t (c1, c2, ...) ...: the table and its listed columns (none for other statements).
std::vector<std::string> Traductor::ColumnasInsert(const std::vector<Nodo>& nodos, std::string& tabla) {
    std::vector<std::string> columnas;
    // This reads the raw nodes because Nivel later folds "t (c1, c2)" into one operand, as if it
    // were a call. Without a column list the fourth node is VALUES or SELECT, so the result is
    // empty and no value is converted.
    if (nodos.size() < 4 || nodos[0].grupo || Mayusculas(nodos[0].token.valor) != "INSERT" ||
        nodos[1].grupo || Mayusculas(nodos[1].token.valor) != "INTO" || nodos[2].grupo ||
        nodos[2].token.clase != Clase::Nombre || !nodos[3].grupo)
        return columnas;
    tabla = nodos[2].token.valor;
    for (const Nodo& h : nodos[3].hijos) {
        // Anything unexpected drops the whole list. A partial one would pair values with the wrong
        // columns, as the pairing goes by position.
        if (h.grupo) return {};
        if (h.token.clase == Clase::Coma) continue;
        if (h.token.clase != Clase::Nombre && h.token.clase != Clase::Palabra) return {};
        columnas.push_back(h.token.valor);
    }
    return columnas;
}

// The value an INSERT stores in a column, converted to the column's type.
std::string ColumnaInsertada(std::string_view valor, const std::string& tabla, const std::string& columna) {
    // The names go as text: for the value 5 it gives jet_columna(5, 'Ventas', 'Total', 0).
    // ValoresComoBooleanos passes an empty value and cuts off the opening to get just the tail. An
    // UPDATE builds its own call, with three arguments.
    return "jet_columna(" + std::string(valor) + ", " + TextoSql(tabla) + ", " + TextoSql(columna) + ", 0)";
}

// A condition used as a value gives -1 or 0 as in the database (SQLite gives 1): in the SELECT list
// and beside a comparison or an operator, as in WHERE (a > b) = True. Where it filters rows it stays
// as it is, so indexes keep working. The SELECT list of an INSERT ... SELECT with its columns named
// is converted to the columns' types.
void Traductor::ValoresComoBooleanos(std::vector<Elemento>& v, const std::string& tabla,
                                     const std::vector<std::string>& columnas) {
    auto alLado = [&](size_t k) {
        return k < v.size() && (EsComparacion(v[k]) || v[k].tipo == Elemento::Operador);
    };
    // The minus sign turns SQLite's 1 into -1 and leaves 0 and Null as they are: WHERE (a > b) =
    // True becomes WHERE (-(a > b)) = -1.
    for (size_t k = 0; k < v.size(); ++k)
        if (v[k].tipo == Elemento::Operando && v[k].booleano && ((k > 0 && alLado(k - 1)) || alLado(k + 1)))
            v[k].texto = "(-" + v[k].texto + ")";

    size_t kSel = Buscar(v, "SELECT", 0, v.size());
    if (kSel == std::string::npos) return;
    size_t a = kSel + 1;
    while (a < v.size() && (EsPalabra(v[a], "DISTINCT") || EsPalabra(v[a], "ALL"))) ++a;
    size_t fin = Buscar(v, "FROM", a, v.size());
    // A SELECT without FROM, such as SELECT 1;, has its list end before the ";".
    if (fin == std::string::npos) fin = FinSentencia(v);
    struct Item {
        // The range of one entry of the list, without its AS alias, which has to stay outside
        // whatever is wrapped around the value.
        size_t ini, fin;
        bool logico;
    };
    std::vector<Item> items;
    for (size_t i = a; i < fin;) {
        size_t j = i;
        while (j < fin && !(v[j].tipo == Elemento::Otro && v[j].texto == ",")) ++j;
        size_t e = Buscar(v, "AS", i, j);
        if (e == std::string::npos) e = j;
        // An entry counts as a condition if it is a single parenthesized one, or if the next line
        // finds a comparison or logical word in it.
        bool logico = e == i + 1 && v[i].tipo == Elemento::Operando && v[i].booleano;
        for (size_t m = i; m < e; ++m) logico = logico || EsLogico(v[m]);
        if (e > i) items.push_back({i, e, logico});
        i = j + 1;
    }
    // The pairing is by position, so it is done only when the counts agree. SELECT * feeding three
    // columns is one entry and goes out unconverted.
    bool convertir = !columnas.empty() && columnas.size() == items.size();
    // Works from the last entry to the first, so the elements inserted do not shift the positions
    // still to be used.
    for (size_t n = items.size(); n-- > 0;) {
        const Item& it = items[n];
        // SELECT a > b AS m becomes SELECT -(a > b) AS m. If the value is also converted, the
        // minus sign stays inside: jet_columna(-(a > b), 't', 'm', 0).
        std::string antes = it.logico ? "-(" : "", despues = it.logico ? ")" : "";
        if (convertir) {
            antes = "jet_columna(" + antes;
            despues +=
                ColumnaInsertada("", tabla, columnas[n]).substr(std::string_view("jet_columna(").size());
        }
        if (antes.empty()) continue;
        // The closing piece goes in first; inserting the opening one first would move it.fin by
        // one.
        v.insert(v.begin() + static_cast<long>(it.fin), Suelto(despues));
        // The opening piece takes over the blanks of the entry's first element, which keeps it
        // apart from the keyword or comma before it.
        v.insert(v.begin() + static_cast<long>(it.ini), Suelto(antes, v[it.ini].espacio));
        v[it.ini + 1].espacio.clear();
    }
}

// UPDATE t SET c = x, ...: each value is converted to its column's type, and a qualified target
// (t.c) is the bare column SQLite wants.
void Traductor::EscriturasConvertidas(std::vector<Elemento>& v) {
    if (v.size() < 2 || v[1].tipo != Elemento::Operando) return;
    std::string tabla = NombreSimple(v[1].texto);
    size_t kSet = Buscar(v, "SET", 2, v.size());
    if (kSet == std::string::npos) return;
    size_t fin = Buscar(v, "WHERE", kSet, v.size());
    size_t kFrom = Buscar(v, "FROM", kSet, v.size());
    // The assignments end at whichever comes first, FROM or WHERE. UpdateConJoin puts a FROM
    // between SET and WHERE.
    if (fin == std::string::npos || (kFrom != std::string::npos && kFrom < fin)) fin = kFrom;
    if (fin == std::string::npos) fin = FinSentencia(v);
    std::vector<std::pair<size_t, size_t>> asignaciones;
    for (size_t i = kSet + 1; i < fin;) {
        size_t j = i;
        while (j < fin && !(v[j].tipo == Elemento::Otro && v[j].texto == ",")) ++j;
        // An assignment needs a name, "=" and at least one element of value; anything shorter goes
        // out as it came.
        if (j >= i + 3 && v[i].tipo == Elemento::Operando && v[i + 1].texto == "=")
            asignaciones.emplace_back(i, j);
        i = j + 1;
    }
    // Last to first again, and the closing piece before the opening one, so stored positions stay
    // right. SET t.Precio = 5 becomes SET Precio = jet_columna(5, 't', 'Precio').
    for (size_t n = asignaciones.size(); n-- > 0;) {
        auto [i, j] = asignaciones[n];
        std::string columna = NombreSimple(v[i].texto);
        size_t punto = v[i].texto.rfind('.');
        if (punto != std::string::npos) v[i].texto = v[i].texto.substr(punto + 1);
        v.insert(v.begin() + static_cast<long>(j),
                 Suelto(", " + TextoSql(tabla) + ", " + TextoSql(columna) + ")"));
        v.insert(v.begin() + static_cast<long>(i + 2), Suelto("jet_columna(", v[i + 2].espacio));
        v[i + 3].espacio.clear();
    }
}

// The names a FROM part answers to: each table and its alias.
bool NombraA(const std::vector<Elemento>& v, size_t ini, size_t fin, std::string_view nombre) {
    // Compares without qualifiers or case, and an alias matches because it is an operand as well.
    for (size_t k = ini; k < fin; ++k)
        if (v[k].tipo == Elemento::Operando && MismoNombre(NombreSimple(v[k].texto), nombre)) return true;
    return false;
}

// UPDATE a INNER JOIN b ON cond SET ... WHERE w is SQLite's UPDATE a SET ... FROM b WHERE cond AND w,
// a being the table the assignments name.
void Traductor::UpdateConJoin(std::vector<Elemento>& v) {
    size_t kSet = Buscar(v, "SET", 1, v.size());
    if (kSet == std::string::npos) return;
    size_t kJoin = Buscar(v, "JOIN", 1, kSet);
    if (kJoin == std::string::npos) return;
    // The rewrite moves the ON condition into WHERE, which drops rows without a partner, so it can
    // stand only for an inner join. A JOIN without the word INNER is refused too.
    if (!EsPalabra(v[kJoin - 1], "INNER"))
        ErrorSintaxis("UPDATE con LEFT JOIN o RIGHT JOIN no se admite; solo INNER JOIN", sentencia_);
    if (Buscar(v, "JOIN", kJoin + 1, kSet) != std::string::npos)
        ErrorSintaxis("UPDATE con más de un JOIN no se admite", sentencia_);
    size_t kOn = Buscar(v, "ON", kJoin + 1, kSet);
    if (kOn == std::string::npos) ErrorSintaxis("UPDATE con JOIN sin ON", sentencia_);
    size_t fin = FinSentencia(v);
    size_t kWhere = Buscar(v, "WHERE", kSet, fin);
    if (kWhere == std::string::npos) kWhere = fin;
    auto parte = [&](size_t i, size_t j) {
        return std::vector<Elemento>(v.begin() + long(i), v.begin() + long(j));
    };
    // The qualifier of the first assignment tells which table is updated. Without one, the table
    // written first is the target.
    std::string objetivo = v[kSet + 1].tipo == Elemento::Operando ? Calificador(v[kSet + 1].texto) : "";
    bool segunda =
        !objetivo.empty() && NombraA(v, kJoin + 1, kOn, objetivo) && !NombraA(v, 1, kJoin - 1, objetivo);
    auto a = parte(1, kJoin - 1), b = parte(kJoin + 1, kOn);
    // For UPDATE a INNER JOIN b ON ... SET b.x = a.x the two sides change places, giving UPDATE b
    // SET ... FROM a. The swap is made only if the name matches the second side and not the first.
    if (segunda) std::swap(a, b);
    if (!a.empty()) a.front().espacio = " ";
    if (!b.empty()) b.front().espacio = " ";
    std::vector<Elemento> r{v[0]};
    r.insert(r.end(), a.begin(), a.end());
    r.insert(r.end(), v.begin() + long(kSet), v.begin() + long(kWhere));
    r.push_back(Suelto("FROM", " "));
    r.insert(r.end(), b.begin(), b.end());
    // The join condition and the original WHERE each get their own parentheses, so an Or inside
    // one cannot take in the other.
    r.push_back(Suelto("WHERE (", " "));
    r.insert(r.end(), v.begin() + long(kOn + 1), v.begin() + long(kSet));
    r.push_back(Suelto(")"));
    if (kWhere < fin) {
        r.push_back(Suelto("AND (", " "));
        r.insert(r.end(), v.begin() + long(kWhere + 1), v.begin() + long(fin));
        r.push_back(Suelto(")"));
    }
    // Puts back the closing ";" and the trailing blanks.
    r.insert(r.end(), v.begin() + long(fin), v.end());
    v = std::move(r);
}

// DELETE * FROM t and DELETE t.* FROM t are SQLite's DELETE FROM t; with joins, the rows of t the
// join finds go by their rowid: DELETE FROM t WHERE rowid IN (SELECT t.rowid FROM t INNER JOIN ...).
void Traductor::DeleteConJoin(std::vector<Elemento>& v) {
    size_t kFrom = Buscar(v, "FROM", 1, v.size());
    // DELETE FROM t is already in SQLite's form.
    if (kFrom == std::string::npos || kFrom == 1) return;
    std::string calificador;
    if (kFrom == 2 && v[1].tipo == Elemento::Operador && v[1].op == "*") {
        // DELETE * FROM t
    } else if (kFrom == 2 && v[1].tipo == Elemento::Operando && v[1].texto.size() > 2 &&
               v[1].texto.compare(v[1].texto.size() - 2, 2, ".*") == 0) {
        // Nivel has folded "t.*" into one operand, so the last two characters are cut to leave the
        // qualifier.
        calificador = NombreSimple(v[1].texto.substr(0, v[1].texto.size() - 2));
    } else {
        ErrorSintaxis("DELETE solo admite * o tabla.* antes de FROM", sentencia_);
    }
    size_t fin = FinSentencia(v);
    size_t kWhere = Buscar(v, "WHERE", kFrom, fin);
    if (kWhere == std::string::npos) kWhere = fin;
    // A JOIN or a comma before WHERE means several tables. A single table needs only its "*" or
    // "t.*" removed.
    bool varias = Buscar(v, "JOIN", kFrom, kWhere) != std::string::npos;
    for (size_t k = kFrom; k < kWhere; ++k)
        varias = varias || (v[k].tipo == Elemento::Otro && v[k].texto == ",");
    if (!varias) {
        v.erase(v.begin() + 1);
        return;
    }
    if (calificador.empty())
        ErrorSintaxis("DELETE * con varias tablas: falta decir de cuál (tabla.*)", sentencia_);
    // The table the qualifier names, directly or through its alias.
    std::string tabla;
    for (size_t k = kFrom + 1; k < kWhere && tabla.empty(); ++k) {
        if (v[k].tipo != Elemento::Operando) continue;
        // The alias may follow the table with or without AS. In FROM Ventas AS v the qualifier v
        // leads to the table Ventas.
        size_t alias = k + 1 < kWhere && EsPalabra(v[k + 1], "AS") ? k + 2 : k + 1;
        if (MismoNombre(NombreSimple(v[k].texto), calificador) ||
            (alias < kWhere && v[alias].tipo == Elemento::Operando &&
             MismoNombre(NombreSimple(v[alias].texto), calificador)))
            tabla = NombreSimple(v[k].texto);
    }
    if (tabla.empty()) ErrorSintaxis("DELETE " + calificador + ".*: la tabla no está en FROM", sentencia_);
    std::vector<Elemento> r{v[0]};
    // The outer DELETE names the real table and the inner SELECT uses the qualifier, which may be
    // an alias that exists only there. A row that the join finds several times is still deleted
    // once, as IN only tests membership.
    r.push_back(Suelto(
        "FROM " + Comillas(tabla) + " WHERE rowid IN (SELECT " + Comillas(calificador) + ".rowid", " "));
    r.insert(r.end(), v.begin() + long(kFrom), v.begin() + long(fin));
    r.push_back(Suelto(")"));
    r.insert(r.end(), v.begin() + long(fin), v.end());
    v = std::move(r);
}

// x [NOT] LIKE p is jet_like(x, p), which reads p in the dialect's pattern language.
void Traductor::LikeComoFuncion(std::vector<Elemento>& v) {
    for (size_t k = 0; k < v.size(); ++k) {
        if (!EsPalabra(v[k], "LIKE")) continue;
        size_t der = k + 1, finDer = der;
        while (finDer < v.size() && v[finDer].tipo != Elemento::Otro) ++finDer;
        // The NOT just before LIKE is taken into the replaced range and written in front of the
        // call: Nombre NOT LIKE 'A*' becomes NOT jet_like(Nombre, 'A*').
        bool no = k > 0 && EsPalabra(v[k - 1], "NOT");
        size_t finIzq = no ? k - 1 : k, izq = finIzq;
        while (izq > 0 && v[izq - 1].tipo != Elemento::Otro) --izq;
        if (der == finDer || izq == finIzq) ErrorSintaxis("LIKE necesita un texto a cada lado", sentencia_);
        // Both sides go through Tramo here because the result is a finished element in which no
        // arithmetic is looked for afterwards.
        Elemento e =
            Suelto(std::string(no ? "NOT " : "") + "jet_like(" + SinBlancoInicial(Tramo(v, izq, finIzq)) +
                       ", " + SinBlancoInicial(Tramo(v, der, finDer)) + ")",
                   v[izq].espacio);
        v.erase(v.begin() + long(izq), v.begin() + long(finDer));
        v.insert(v.begin() + long(izq), std::move(e));
        // The vector has shrunk, so the search goes on from the new element.
        k = izq;
    }
}

// TOP n keeps the rows tied with the n-th on every ORDER BY value, as the database did: the limit is
// the count of rows up to and including the n-th row's peers.
std::string Traductor::LimiteTop(const std::vector<Elemento>& v, size_t fin, const std::string& n) {
    size_t kFrom = Buscar(v, "FROM", 0, fin);
    size_t kOrden = std::string::npos;
    // Keeps the last ORDER BY found at this level after FROM.
    for (size_t k = kFrom == std::string::npos ? 0 : kFrom; k + 1 < fin; ++k)
        if (EsPalabra(v[k], "ORDER") && EsPalabra(v[k + 1], "BY")) kOrden = k;
    // Without an order there are no ties to keep, so a plain limit is enough. TOP 0 also leaves
    // here, since the offset computed below would be -1.
    if (kFrom == std::string::npos || kOrden == std::string::npos || std::stol(n) == 0) return " LIMIT " + n;
    size_t kDistinto = Buscar(v, "DISTINCT", 0, kFrom);
    for (size_t i = kOrden + 2; i < fin;) {
        size_t j = i;
        while (j < fin && !(v[j].tipo == Elemento::Otro && v[j].texto == ",")) ++j;
        // Inside OVER a number would be a constant and not a column position, so the rows would
        // all count as tied.
        if (v[i].tipo == Elemento::Operando && EsNumeroEscrito(v[i].texto))
            ErrorSintaxis("TOP con ORDER BY por número de columna no se admite", sentencia_);
        i = j + 1;
    }
    // With DISTINCT the rows counted are the distinct ones, and the keys name their columns.
    std::string filas =
        kDistinto == std::string::npos
            ? Tramo(v, kFrom, kOrden)
            : " FROM (SELECT DISTINCT" + Tramo(v, kDistinto + 1, kFrom) + Tramo(v, kFrom, kOrden) + ")";
    // The window count gives each row the number of rows up to and including its peers. With TOP 2
    // over the keys 10, 20, 20, 30 the counts are 1, 3, 3, 4; the second smallest is 3, so three
    // rows come out. With fewer than n rows the inner query finds nothing and coalesce gives -1,
    // which SQLite takes as no limit.
    return " LIMIT (SELECT coalesce((SELECT jet_n FROM (SELECT count(*) OVER (ORDER BY" +
           Tramo(v, kOrden + 2, fin) + ") AS jet_n" + filas + ") ORDER BY jet_n LIMIT 1 OFFSET " +
           std::to_string(std::stol(n) - 1) + "), -1))";
}

// Translates one level in three stages: the nodes are folded into elements, the passes rewrite
// those elements in a fixed order, and Tramo writes them out with the arithmetic resolved.
std::string Traductor::Nivel(const std::vector<Nodo>& nodos) {
    std::vector<Elemento> v;
    std::optional<std::string> limite;
    bool distinctRow = false;
    std::string palabraPrevia;  // the keyword just before the current token, for TOP
    std::string tablaInsert;
    // Read before the folding below, which hides the column list inside an operand.
    const std::vector<std::string> columnasInsert = ColumnasInsert(nodos, tablaInsert);
    auto operando = [&](std::string espacio, std::string texto) {
        Elemento e;
        e.tipo = Elemento::Operando;
        e.espacio = std::move(espacio);
        e.texto = std::move(texto);
        v.push_back(std::move(e));
    };
    auto siguiente = [&](size_t i) -> const Nodo* { return i < nodos.size() ? &nodos[i] : nullptr; };

    for (size_t i = 0; i < nodos.size(); ++i) {
        const Nodo& n = nodos[i];
        const Token& t = n.token;
        if (n.grupo) {
            if (!columnasInsert.empty() && !v.empty() && EsPalabra(v.back(), "VALUES")) {
                auto args = Argumentos(n);
                // When the counts differ the group goes out as an ordinary one, without
                // conversions. When they agree, VALUES (1, 2) into a and b of t becomes
                // (jet_columna(1, 't', 'a', 0), jet_columna(2, 't', 'b', 0)).
                if (args.size() == columnasInsert.size()) {
                    std::string texto = "(";
                    for (size_t k = 0; k < args.size(); ++k)
                        texto += (k ? ", " : "") + ColumnaInsertada(args[k], tablaInsert, columnasInsert[k]);
                    operando(t.espacio, texto + ")");
                    palabraPrevia.clear();
                    continue;
                }
            }
            operando(t.espacio, Grupo(n));
            // Must come right after Grupo, before another translation overwrites the flag.
            v.back().booleano = nivelLogico_;
            palabraPrevia.clear();
            continue;
        }
        const Nodo* sig = siguiente(i + 1);
        // A keyword counts as a call only if it is also a registered function. LEFT( is one, while
        // IN ( and VALUES ( stay keywords followed by a group.
        bool llamada = sig && sig->grupo && !t.corchetes &&
                       (t.clase == Clase::Nombre ||
                        (t.clase == Clase::Palabra && FuncionesJet().count(Minusculas(t.valor))));
        if ((t.clase == Clase::Nombre || t.clase == Clase::Palabra) && llamada) {
            operando(t.espacio, Llamada(t, *sig));
            // Skips the group, which Llamada has already translated.
            ++i;
            palabraPrevia.clear();
            continue;
        }
        switch (t.clase) {
            case Clase::Nombre: {
                // A qualified name (T.c, [T].[c], T.*) is one operand.
                std::string texto = t.texto;
                // A keyword after the dot can only be a column, so it is quoted: T.Top becomes
                // T."Top". Taking in the "*" of T.* here keeps it from being read as a
                // multiplication.
                while (i + 2 < nodos.size() && !nodos[i + 1].grupo &&
                       nodos[i + 1].token.clase == Clase::Punto && !nodos[i + 2].grupo &&
                       (nodos[i + 2].token.clase == Clase::Nombre ||
                        nodos[i + 2].token.clase == Clase::Palabra ||
                        (nodos[i + 2].token.clase == Clase::Operador && nodos[i + 2].token.texto == "*"))) {
                    const Token& nombre = nodos[i + 2].token;
                    texto += nodos[i + 1].token.espacio + "." + nombre.espacio +
                             (nombre.clase == Clase::Palabra ? Comillas(nombre.valor) : nombre.texto);
                    i += 2;
                }
                operando(t.espacio, texto);
                v.back().columna = true;
                palabraPrevia.clear();
                break;
            }
            case Clase::Palabra: {
                std::string p = Mayusculas(t.valor);
                // The previous word is taken and then cleared, so only the branches that set it
                // again let a TOP that follows be recognized.
                std::string previa = std::move(palabraPrevia);
                palabraPrevia.clear();
                if (p == "TRUE") {
                    operando(t.espacio, "-1");
                } else if (p == "FALSE") {
                    operando(t.espacio, "0");
                } else if (p == "NULL") {
                    operando(t.espacio, t.texto);
                } else if (p == "MOD") {
                    Elemento e;
                    e.tipo = Elemento::Operador;
                    e.op = "MOD";
                    e.espacio = t.espacio;
                    // This text appears only if the operator lacks an operand; otherwise Modulo
                    // writes jet_mod.
                    e.texto = "%";
                    v.push_back(std::move(e));
                } else if (p == "DISTINCTROW") {
                    // Rows of one table are distinct already (every table has a key); with several
                    // tables it is refused below.
                    distinctRow = true;
                    // The word is left out of the output but still remembered, so SELECT
                    // DISTINCTROW TOP 5 is understood.
                    palabraPrevia = p;
                } else if (p == "TOP" && (previa == "SELECT" || previa == "DISTINCT" || previa == "ALL" ||
                                          previa == "DISTINCTROW")) {
                    const Nodo* num = siguiente(i + 1);
                    if (!num || num->grupo || num->token.clase != Clase::Numero ||
                        num->token.texto.find_first_not_of("0123456789") != std::string::npos)
                        ErrorSintaxis("TOP necesita un número entero", sentencia_);
                    // The limit belongs to this call of Nivel, so a sub-select in parentheses can
                    // have a TOP of its own.
                    if (limite) ErrorSintaxis("solo se admite un TOP en cada consulta", sentencia_);
                    const Nodo* pct = siguiente(i + 2);
                    if (pct && !pct->grupo && Mayusculas(pct->token.valor) == "PERCENT")
                        ErrorSintaxis("TOP ... PERCENT no se admite", sentencia_);
                    // TOP and its number leave the element list, and the limit is written at the
                    // end. SELECT TOP 5 a FROM t becomes SELECT a FROM t LIMIT 5.
                    limite = num->token.texto;
                    ++i;
                } else {
                    Elemento e;
                    e.espacio = t.espacio;
                    e.texto = t.texto;
                    v.push_back(std::move(e));
                    palabraPrevia = p;
                }
                break;
            }
            case Clase::Texto:
                operando(t.espacio, t.texto);
                v.back().literal = t.valor;
                palabraPrevia.clear();
                break;
            case Clase::Numero:
            case Clase::Fecha:
            case Clase::Parametro:
                operando(t.espacio, t.texto);
                palabraPrevia.clear();
                break;
            case Clase::Operador:
                if (t.texto == "&" || t.texto == "+" || t.texto == "-" || t.texto == "*" || t.texto == "/" ||
                    t.texto == "\\" || t.texto == "^") {
                    Elemento e;
                    e.tipo = Elemento::Operador;
                    e.op = t.texto;
                    e.espacio = t.espacio;
                    e.texto = t.texto;
                    v.push_back(std::move(e));
                    break;
                }
                [[fallthrough]];
            default: {
                Elemento e;
                e.espacio = t.espacio;
                e.texto = t.texto;
                v.push_back(std::move(e));
                palabraPrevia.clear();
                break;
            }
        }
    }

    const std::string primera = v.empty() || v[0].tipo != Elemento::Otro ? "" : Mayusculas(v[0].texto);
    // A level that begins with SELECT gives the value of its query and not a condition, so a
    // parenthesized sub-select is never negated. This is worked out before the passes, while LIKE
    // is still a word of its own.
    bool logico = primera != "SELECT";
    if (logico) {
        logico = false;
        for (const Elemento& e : v) logico = logico || EsLogico(e);
    }

    // DELETE is left out because DeleteConJoin deals with several tables itself.
    if (distinctRow && primera != "DELETE") {
        size_t kFrom = Buscar(v, "FROM", 0, v.size());
        for (size_t k = kFrom == std::string::npos ? v.size() : kFrom + 1; k < v.size(); ++k) {
            // The search stops where the table list ends, so the commas of GROUP BY or ORDER BY
            // are not taken for more tables.
            if (EsPalabra(v[k], "WHERE") || EsPalabra(v[k], "GROUP") || EsPalabra(v[k], "ORDER") ||
                EsPalabra(v[k], "HAVING") || EsPalabra(v[k], "UNION"))
                break;
            if (EsPalabra(v[k], "JOIN") || (v[k].tipo == Elemento::Otro && v[k].texto == ","))
                ErrorSintaxis("DISTINCTROW con varias tablas no se admite", sentencia_);
        }
    }

    // Text literals compare and sort as the database's text (no case, Spanish order, trailing
    // blanks ignored) whatever they meet: 'ANA' = Nz(Nombre, '') finds "Ana". Compared with a bare
    // column they take the column's own collation, which keeps the column's index in use.
    auto frenteAColumna = [&](size_t k) {
        // The column must stand alone: in a + b = 'x' the operator on its far side makes it part
        // of an expression. When there is no element there, fuera is past the end or has wrapped
        // around to a huge value, and both pass the size test.
        auto solo = [&](size_t c, size_t fuera) {
            return v[c].columna && (fuera >= v.size() || v[fuera].tipo != Elemento::Operador);
        };
        return (k >= 2 && EsComparacion(v[k - 1]) && solo(k - 2, k - 3)) ||
               (k + 2 < v.size() && EsComparacion(v[k + 1]) && solo(k + 2, k + 3));
    };
    // Literals in CREATE and ALTER stay bare. So do an alias after AS, a pattern after LIKE, and a
    // literal beside an operator, which is left as a plain argument for the call built around it.
    if (primera != "CREATE" && primera != "ALTER")
        for (size_t k = 0; k < v.size(); ++k)
            if (v[k].literal && !(k > 0 && (EsPalabra(v[k - 1], "AS") || EsPalabra(v[k - 1], "LIKE"))) &&
                !frenteAColumna(k) && !(k + 1 < v.size() && v[k + 1].tipo == Elemento::Operador) &&
                !(k > 0 && v[k - 1].tipo == Elemento::Operador))
                v[k].texto = "(" + v[k].texto + kIntercalacion + ")";

    if (primera == "UPDATE") {
        // Must run first: it leaves the updated table at v[1] and moves the other one to a FROM
        // after the assignments, and the conversion below relies on both.
        UpdateConJoin(v);
        EscriturasConvertidas(v);
    } else if (primera == "DELETE") {
        DeleteConJoin(v);
    }
    // Must run before LikeComoFuncion, or a LIKE in the SELECT list would no longer be recognized
    // as a condition that needs its sign changed.
    ValoresComoBooleanos(v, tablaInsert, columnasInsert);
    LikeComoFuncion(v);

    // The LIMIT that stands for TOP goes after the last element but a closing ";".
    size_t fin = limite ? FinSentencia(v) : v.size();
    std::string salida = Tramo(v, 0, fin);
    // The limit repeats parts of this same statement, so it is built from the elements after all
    // the passes have rewritten them.
    if (limite) Anadir(salida, LimiteTop(v, fin, *limite));
    Anadir(salida, Tramo(v, fin, v.size()));
    // Set only now because every inner level translated along the way has left its own value here.
    nivelLogico_ = logico;
    return salida;
}

// Does the work without the cache. The view passed in has to last only for this call, since the
// result is a new string.
std::string Traducir(std::string_view sentencia) {
    auto tokens = Tokenizar(sentencia);
    size_t i = 0;
    auto nodos = Anidar(tokens, i, false, sentencia);
    Traductor t(sentencia);
    return t.Nivel(nodos);
}

}  // namespace

std::string TraducirJet(std::string_view sentencia) {
    // The program sends the same few hundred texts over and over; a bounded cache keeps them.
    static std::mutex cerrojo;
    // The key is the exact text, so two statements that differ only in blanks or case take two
    // entries.
    static std::unordered_map<std::string, std::string> cache;
    constexpr size_t kMaximo = 4096;
    std::string clave(sentencia);
    {
        std::lock_guard<std::mutex> l(cerrojo);
        auto it = cache.find(clave);
        // The copy to return is made while the lock is still held, so another thread cannot clear
        // the map in the middle of it.
        if (it != cache.end()) return it->second;
    }
    // Translated without the lock, so a long statement does not hold up other threads. Two threads
    // may translate the same text at once; emplace then keeps the first result, and both are
    // equal.
    std::string r = Traducir(sentencia);
    std::lock_guard<std::mutex> l(cerrojo);
    // On reaching 4096 entries the whole map is emptied instead of choosing entries to drop.
    // Earlier results are not affected, as callers hold their own copies.
    if (cache.size() >= kMaximo) cache.clear();
    cache.emplace(std::move(clave), r);
    return r;
}

}  // namespace ado
