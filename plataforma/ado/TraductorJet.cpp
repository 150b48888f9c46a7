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
#include <vector>

#include "ado/TraductorJetInterno.h"
#include "ado/ado.h"
#include "vb/ErrorVB.h"

namespace ado {
namespace {

[[noreturn]] void ErrorSintaxis(std::string_view motivo, std::string_view sentencia) {
    throw vb::ErrorVB(errores::Sintaxis, "Conexion",
                      "Error de sintaxis en la instrucción SQL: " + std::string(motivo) + " (" +
                          std::string(sentencia) + ")");
}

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
    static const std::unordered_set<std::string> f = {
        "isnull", "nz",    "val",   "len",    "mid",    "left",    "right",      "ucase",     "lcase",
        "trim",   "ltrim", "rtrim", "instr",  "format", "cdate",   "datevalue",  "timevalue", "year",
        "month",  "day",   "hour",  "minute", "second", "weekday", "dateserial", "dateadd",   "datediff",
        "now",    "date",  "time",  "int",    "fix",    "round",   "sgn",        "cstr",      "clng",
        "cint",   "cdbl",  "csng",  "ccur",   "cbool",  "cbyte",   "space",      "chr",       "asc"};
    return f;
}

// Those of them that give text. Their result compares and sorts as the database's text does (no
// case, Spanish order), so a comparison such as Trim(Nombre) = 'ana' answers as it did there.
const std::unordered_set<std::string>& FuncionesDeTexto() {
    static const std::unordered_set<std::string> f = {"mid",   "left",  "right",  "ucase", "lcase", "trim",
                                                      "ltrim", "rtrim", "format", "cstr",  "space", "chr"};
    return f;
}
constexpr const char* kIntercalacion = " COLLATE ES";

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
    bool corchetes = false;
};

// ---------------------------------------------------------------------------------------------
// Date literals: #yyyy-mm-dd[ hh:nn[:ss]]#, #m/d/yyyy[ hh:nn[:ss] [AM|PM]]# (the dialect's month
// first order), or a time alone. All become the stored text "yyyy-mm-dd hh:nn:ss".

bool LeerEntero(std::string_view s, size_t& i, int& n, int maxDigitos) {
    size_t ini = i;
    n = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && i - ini < size_t(maxDigitos)) {
        n = n * 10 + (s[i] - '0');
        ++i;
    }
    return i > ini;
}

bool DiaValido(int a, int m, int d) {
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (a < 100 || a > 9999 || m < 1 || m > 12 || d < 1) return false;
    bool bisiesto = (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
    return d <= dias[m - 1] + ((m == 2 && bisiesto) ? 1 : 0);
}

std::optional<std::string> FechaLiteral(std::string_view s) {
    auto blanco = [&](size_t& i) {
        while (i < s.size() && s[i] == ' ') ++i;
    };
    size_t i = 0;
    blanco(i);
    int a = 1899, m = 12, d = 30, h = 0, n = 0, sg = 0;
    bool hayFecha = false;
    size_t guardado = i;
    int x = 0, y = 0, z = 0;
    if (LeerEntero(s, i, x, 4) && i < s.size() && (s[i] == '-' || s[i] == '/')) {
        size_t digitosPrimero = i - guardado;
        char sep = s[i++];
        if (!LeerEntero(s, i, y, 2) || i >= s.size() || s[i] != sep) return std::nullopt;
        ++i;
        size_t iz = i;
        if (!LeerEntero(s, i, z, sep == '-' ? 2 : 4)) return std::nullopt;
        if (sep == '-') {
            if (digitosPrimero != 4) return std::nullopt;  // four-digit year first
            a = x, m = y, d = z;
        } else {
            m = x, d = y, a = z;
            if (i - iz <= 2) a += (a < 30) ? 2000 : 1900;
        }
        if (!DiaValido(a, m, d)) return std::nullopt;
        hayFecha = true;
        blanco(i);
    } else {
        i = guardado;
    }
    if (i < s.size()) {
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
            if (h < 1 || h > 12) return std::nullopt;
            if (h == 12) h = 0;
            if (resto == "PM") h += 12;
            i = s.size();
        }
        blanco(i);
        if (i != s.size() || h > 23 || n > 59 || sg > 59) return std::nullopt;
    } else if (!hayFecha) {
        return std::nullopt;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "'%04d-%02d-%02d %02d:%02d:%02d'", a, m, d, h, n, sg);
    return std::string(buf);
}

// ---------------------------------------------------------------------------------------------

std::string Comillas(std::string_view nombre) {
    std::string r = "\"";
    for (char c : nombre) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

std::string TextoSql(std::string_view valor) {
    std::string r = "'";
    for (char c : valor) {
        if (c == '\'') r += '\'';
        r += c;
    }
    return r + "'";
}

bool CaracterNombre(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80;
}

std::vector<Token> Tokenizar(std::string_view s) {
    std::vector<Token> r;
    size_t i = 0;
    std::string espacio;
    auto emitir = [&](Clase c, std::string texto, std::string valor = {}) {
        Token t;
        t.clase = c;
        t.texto = std::move(texto);
        t.valor = std::move(valor);
        t.espacio = std::move(espacio);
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
            i = j + 1;
        } else if (std::isdigit(c) ||
                   (c == '.' && i + 1 < s.size() && std::isdigit((unsigned char)s[i + 1]))) {
            size_t j = i;
            while (j < s.size() && std::isdigit((unsigned char)s[j])) ++j;
            if (j < s.size() && s[j] == '.') {
                ++j;
                while (j < s.size() && std::isdigit((unsigned char)s[j])) ++j;
            }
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
            bool esPalabra = Palabras().count(Mayusculas(palabra)) > 0;
            emitir(esPalabra ? Clase::Palabra : Clase::Nombre, palabra, palabra);
            i = j;
        } else {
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
    if (!espacio.empty()) emitir(Clase::Otro, "");  // trailing blanks are kept
    return r;
}

// Tokens nested by parentheses.
struct Nodo {
    Token token;  // for a group, the "(" token
    bool grupo = false;
    std::vector<Nodo> hijos;  // a group's contents
    Token cierre;             // a group's ")" token
};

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
    enum Tipo { Operando, Operador, Otro } tipo = Otro;
    std::string op;  // an arithmetic operator: & + - * / \ ^ MOD
    std::string espacio;
    std::string texto;
    std::optional<std::string> literal;  // a text literal's content
    bool patron = false;                 // the first element after LIKE
};

class Traductor {
public:
    explicit Traductor(std::string_view sentencia) : sentencia_(sentencia) {}

    std::string Nivel(const std::vector<Nodo>& nodos);

private:
    std::string Grupo(const Nodo& g) { return "(" + Nivel(g.hijos) + g.cierre.espacio + ")"; }
    std::vector<std::string> Argumentos(const Nodo& g);
    std::string Llamada(const Token& nombre, const Nodo& g);
    void Aritmetica(const std::vector<Elemento>& v, size_t ini, size_t fin, std::string& salida);

    struct Expr {
        std::string espacio, texto;
    };
    struct Analisis {
        const std::vector<Elemento>& v;
        size_t p, fin;
        bool Op(std::string_view o) const {
            return p < fin && v[p].tipo == Elemento::Operador && v[p].op == o;
        }
    };
    std::optional<Expr> Concat(Analisis& a);
    std::optional<Expr> Suma(Analisis& a);
    std::optional<Expr> Modulo(Analisis& a);
    std::optional<Expr> DivEntera(Analisis& a);
    std::optional<Expr> Producto(Analisis& a);
    std::optional<Expr> Unario(Analisis& a);
    std::optional<Expr> Potencia(Analisis& a);
    std::optional<Expr> Primario(Analisis& a);

    std::string_view sentencia_;
};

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
    for (std::string& a : args) {
        size_t p = a.find_first_not_of(" \t\r\n");
        a = p == std::string::npos ? std::string() : a.substr(p);
    }
    return args;
}

std::string Traductor::Llamada(const Token& nombre, const Nodo& g) {
    std::string clave = Minusculas(nombre.valor);
    if (!clave.empty() && clave.back() == '$') clave.pop_back();  // Mid$, Format$, ...
    if (clave == "iif") {
        auto args = Argumentos(g);
        if (args.size() != 3) ErrorSintaxis("IIf necesita tres argumentos", sentencia_);
        return "CASE WHEN (" + args[0] + ") THEN " + args[1] + " ELSE " + args[2] + " END";
    }
    if (FuncionesJet().count(clave))
        return "jet_" + clave + g.token.espacio + Grupo(g) +
               (FuncionesDeTexto().count(clave) ? kIntercalacion : "");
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
        auto der = Unario(a);
        if (!der) {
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
        izq->texto = Unir(Unir(izq->texto, op.espacio + op.texto), der->espacio + der->texto);
    }
    return izq;
}

std::optional<Traductor::Expr> Traductor::Concat(Analisis& a) {
    auto izq = Suma(a);
    if (!izq) return std::nullopt;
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
            a.p = antes + 1;
            Anadir(salida, v[antes].espacio + v[antes].texto);
        }
    }
}

std::string Traductor::Nivel(const std::vector<Nodo>& nodos) {
    std::vector<Elemento> v;
    std::optional<std::string> limite;
    std::string palabraPrevia;  // the keyword just before the current token, for TOP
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
            operando(t.espacio, Grupo(n));
            palabraPrevia.clear();
            continue;
        }
        const Nodo* sig = siguiente(i + 1);
        bool llamada = sig && sig->grupo && !t.corchetes &&
                       (t.clase == Clase::Nombre ||
                        (t.clase == Clase::Palabra && FuncionesJet().count(Minusculas(t.valor))));
        if ((t.clase == Clase::Nombre || t.clase == Clase::Palabra) && llamada) {
            operando(t.espacio, Llamada(t, *sig));
            ++i;
            palabraPrevia.clear();
            continue;
        }
        switch (t.clase) {
            case Clase::Nombre: {
                // A qualified name (T.c, [T].[c], T.*) is one operand.
                std::string texto = t.texto;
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
                palabraPrevia.clear();
                break;
            }
            case Clase::Palabra: {
                std::string p = Mayusculas(t.valor);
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
                    e.texto = "%";
                    v.push_back(std::move(e));
                } else if (p == "DISTINCTROW") {
                    // Rows of one table are distinct already; nothing to say in SQLite.
                    palabraPrevia = p;
                } else if (p == "TOP" && (previa == "SELECT" || previa == "DISTINCT" || previa == "ALL" ||
                                          previa == "DISTINCTROW")) {
                    const Nodo* num = siguiente(i + 1);
                    if (!num || num->grupo || num->token.clase != Clase::Numero ||
                        num->token.texto.find_first_not_of("0123456789") != std::string::npos)
                        ErrorSintaxis("TOP necesita un número entero", sentencia_);
                    if (limite) ErrorSintaxis("solo se admite un TOP en cada consulta", sentencia_);
                    const Nodo* pct = siguiente(i + 2);
                    if (pct && !pct->grupo && Mayusculas(pct->token.valor) == "PERCENT")
                        ErrorSintaxis("TOP ... PERCENT no se admite", sentencia_);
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

    for (size_t k = 0; k + 1 < v.size(); ++k)
        if (v[k].tipo == Elemento::Otro && Mayusculas(v[k].texto) == "LIKE" &&
            v[k + 1].tipo != Elemento::Otro)
            v[k + 1].patron = true;

    // The LIMIT that stands for TOP goes after the last element but a closing ";".
    size_t finLimite = v.size();
    while (limite && finLimite > 0 && v[finLimite - 1].tipo == Elemento::Otro &&
           (v[finLimite - 1].texto == ";" || v[finLimite - 1].texto.empty()))
        --finLimite;

    std::string salida;
    size_t i = 0;
    while (i < v.size()) {
        if (limite && i == finLimite) Anadir(salida, " LIMIT " + *limite);
        if (v[i].tipo == Elemento::Otro) {
            Anadir(salida, v[i].espacio + v[i].texto);
            ++i;
            continue;
        }
        size_t j = i;
        while (j < v.size() && v[j].tipo != Elemento::Otro && !(limite && j == finLimite && j > i)) ++j;
        if (v[i].patron && j == i + 1 && v[i].literal) {
            // A written pattern is rewritten here, the one change ever made inside a literal.
            bool escape = false;
            std::string patron = TextoSql(interno::PatronLikeSqlite(*v[i].literal, escape));
            Anadir(salida, v[i].espacio + patron + (escape ? " ESCAPE '\\'" : ""));
        } else if (v[i].patron) {
            // A pattern built in the statement or bound to "?" is rewritten as it runs.
            std::string patron;
            Aritmetica(v, i, j, patron);
            size_t p = patron.find_first_not_of(" \t\r\n");
            Anadir(salida, v[i].espacio + "jet_patron(" + patron.substr(p) + ") ESCAPE '\\'");
        } else {
            Aritmetica(v, i, j, salida);
        }
        i = j;
    }
    if (limite && finLimite == v.size()) Anadir(salida, " LIMIT " + *limite);
    return salida;
}

std::string Traducir(std::string_view sentencia) {
    auto tokens = Tokenizar(sentencia);
    size_t i = 0;
    auto nodos = Anidar(tokens, i, false, sentencia);
    Traductor t(sentencia);
    return t.Nivel(nodos);
}

}  // namespace

namespace interno {

std::string PatronLikeSqlite(std::string_view p, bool& escape) {
    std::string r;
    escape = false;
    auto literal = [&](char c) {
        if (c == '%' || c == '_' || c == '\\') {
            r += '\\';
            escape = true;
        }
        r += c;
    };
    for (size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        if (c == '*') {
            r += '%';
        } else if (c == '?' || c == '#') {
            r += '_';
        } else if (c == '[') {
            size_t j = p.find(']', i + 2);
            if (j == std::string_view::npos) {
                literal(c);
                continue;
            }
            std::string_view dentro = p.substr(i + 1, j - i - 1);
            bool unCaracter = dentro[0] != '!';  // one code point: the rest are continuation bytes
            for (size_t k = 1; k < dentro.size(); ++k)
                unCaracter = unCaracter && (static_cast<unsigned char>(dentro[k]) & 0xC0) == 0x80;
            if (unCaracter) {
                for (char b : dentro) literal(b);
            } else {
                r += '_';
            }
            i = j;
        } else {
            literal(c);
        }
    }
    return r;
}

}  // namespace interno

std::string TraducirJet(std::string_view sentencia) {
    // The program sends the same few hundred texts over and over; a bounded cache keeps them.
    static std::mutex cerrojo;
    static std::unordered_map<std::string, std::string> cache;
    constexpr size_t kMaximo = 4096;
    std::string clave(sentencia);
    {
        std::lock_guard<std::mutex> l(cerrojo);
        auto it = cache.find(clave);
        if (it != cache.end()) return it->second;
    }
    std::string r = Traducir(sentencia);
    std::lock_guard<std::mutex> l(cerrojo);
    if (cache.size() >= kMaximo) cache.clear();
    cache.emplace(std::move(clave), r);
    return r;
}

}  // namespace ado
