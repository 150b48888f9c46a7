/*
 * Turns the text of a filter into a tree of conditions and tests rows against it, and reads a sort
 * list and ranks values for it. Analizador pulls one token at a time from Lector and descends from
 * O through Y to Factor, which builds the comparison leaves. Column names become indexes through
 * the caller's callback while parsing, so Cumple later walks the tree with indexes alone and
 * fetches values through a second callback. Syntax errors found by the lexer or the parser leave
 * through Lector::Error, which quotes the whole criterion.
 */
#include "ado/Criterios.h"

#include <charconv>
#include <string>

#include "ado/Interno.h"
#include "vb/Conversion.h"
#include "vb/Texto.h"

namespace ado {

namespace {

// The text is stored without its quotes, # marks or brackets, so the type alone tells 'x' from x.
// The token owns its copy and does not depend on the criterion's buffer.
struct Token {
    enum class Tipo { Nombre, Texto, Numero, Fecha, Operador, Abre, Cierra, Fin } tipo;
    std::string texto;
};

class Lector {
public:
    Lector(std::string_view s, const char* fuente) : s_(s), fuente_(fuente) {}

    // Does not return, so the parsing code carries on after a call as if the tested condition
    // held.
    [[noreturn]] void Error(const std::string& motivo) const {
        Lanzar(errores::ArgumentoNoValido, fuente_,
               "Los argumentos son incorrectos, están fuera del intervalo permitido o están en conflicto con "
               "otros: " +
                   motivo + " en \"" + std::string(s_) + "\".");
    }

    // Skips blanks, then lets the first character choose the kind of token and leaves i_ just past
    // it. At the end of the text it gives Fin, however often it is called.
    Token Siguiente() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
        if (i_ >= s_.size()) return {Token::Tipo::Fin, ""};
        char c = s_[i_];
        if (c == '(') return ++i_, Token{Token::Tipo::Abre, "("};
        if (c == ')') return ++i_, Token{Token::Tipo::Cierra, ")"};
        if (c == '\'' || c == '"') return Cita(c, Token::Tipo::Texto);
        if (c == '#') {
            auto p = s_.find('#', i_ + 1);
            if (p == std::string_view::npos) Error("fecha sin cerrar");
            Token t{Token::Tipo::Fecha, std::string(s_.substr(i_ + 1, p - i_ - 1))};
            i_ = p + 1;
            return t;
        }
        // Brackets let a name hold blanks and operator characters: [Fecha Alta] is one Nombre
        // token.
        if (c == '[') {
            auto p = s_.find(']', i_ + 1);
            if (p == std::string_view::npos) Error("nombre sin cerrar");
            Token t{Token::Tipo::Nombre, std::string(s_.substr(i_ + 1, p - i_ - 1))};
            i_ = p + 1;
            return t;
        }
        // Takes the longer operator when there is one, so "<=" is not split into "<" and "=". "=="
        // is also read as a single token, and Factor rejects it.
        if (c == '<' || c == '>' || c == '=') {
            std::string op(1, c);
            if (i_ + 1 < s_.size() && (s_[i_ + 1] == '=' || (c == '<' && s_[i_ + 1] == '>')))
                op += s_[i_ + 1];
            i_ += op.size();
            return {Token::Tipo::Operador, op};
        }
        // The grammar has no arithmetic, so a sign here starts a number. The scan is loose:
        // "1.2.3" or a lone "-" comes out as a Numero and fails when Factor converts it.
        if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') {
            std::size_t j = i_ + 1;
            while (j < s_.size() &&
                   ((s_[j] >= '0' && s_[j] <= '9') || s_[j] == '.' || s_[j] == 'e' || s_[j] == 'E'))
                ++j;
            Token t{Token::Tipo::Numero, std::string(s_.substr(i_, j - i_))};
            i_ = j;
            return t;
        }
        // The branches above have already taken the characters that stop this loop, so at least
        // one character is consumed and the lexer moves on. Keywords such as AND or LIKE come out
        // as Nombre too.
        std::size_t j = i_;
        while (j < s_.size() && s_[j] != ' ' && s_[j] != '\t' && s_[j] != '(' && s_[j] != ')' &&
               s_[j] != '=' && s_[j] != '<' && s_[j] != '>' && s_[j] != '\'' && s_[j] != '"')
            ++j;
        Token t{Token::Tipo::Nombre, std::string(s_.substr(i_, j - i_))};
        i_ = j;
        return t;
    }

private:
    // Reads from the opening quote at i_ to its match. Inside, a doubled quote stands for one:
    // 'D''Or' gives D'Or. The other kind of quote is an ordinary character.
    Token Cita(char comilla, Token::Tipo tipo) {
        std::string r;
        std::size_t j = i_ + 1;
        for (;;) {
            if (j >= s_.size()) Error("texto sin cerrar");
            if (s_[j] == comilla) {
                if (j + 1 < s_.size() && s_[j + 1] == comilla) {
                    r += comilla;
                    j += 2;
                    continue;
                }
                break;
            }
            r += s_[j++];
        }
        i_ = j + 1;
        return {tipo, r};
    }

    // A view, not a copy: the criterion's text must outlive the lexer.
    std::string_view s_;
    std::size_t i_ = 0;
    const char* fuente_;
};

// Tests for a keyword through PlegarNombre on both sides. A quoted 'AND' has type Texto, so it is
// not taken for the operator.
bool Palabra(const Token& t, std::string_view p) {
    return t.tipo == Token::Tipo::Nombre && PlegarNombre(t.texto) == PlegarNombre(p);
}

class Analizador {
public:
    Analizador(std::string_view s, const std::function<int(std::string_view)>& columna, const char* fuente)
        : lector_(s, fuente), columna_(columna) {
        // Loads the first token; the parsing methods expect t_ to hold the next unread token on
        // entry and leave it so on return.
        Avanzar();
    }

    std::unique_ptr<Condicion> Todo() {
        auto c = O();
        // Factor stops after one comparison, so in "A = 1 B = 2" the token B is still pending here
        // and raises an error instead of being dropped.
        if (t_.tipo != Token::Tipo::Fin) lector_.Error("sobra \"" + t_.texto + "\"");
        return c;
    }

private:
    void Avanzar() { t_ = lector_.Siguiente(); }

    std::unique_ptr<Condicion> Junta(Condicion::Clase clase, std::unique_ptr<Condicion> a,
                                     std::unique_ptr<Condicion> b) {
        auto c = std::make_unique<Condicion>();
        c->clase = clase;
        c->partes.push_back(std::move(a));
        c->partes.push_back(std::move(b));
        return c;
    }

    // OR is the outermost level and AND sits below it, so AND binds tighter: "a OR b AND c"
    // becomes O(a, Y(b, c)). Repeated operators nest to the left, as in O(O(a, b), c).
    std::unique_ptr<Condicion> O() {
        auto c = Y();
        while (Palabra(t_, "OR")) {
            Avanzar();
            c = Junta(Condicion::Clase::O, std::move(c), Y());
        }
        return c;
    }

    std::unique_ptr<Condicion> Y() {
        auto c = Factor();
        while (Palabra(t_, "AND")) {
            Avanzar();
            c = Junta(Condicion::Clase::Y, std::move(c), Factor());
        }
        return c;
    }

    // Parses a parenthesised criterion or one comparison: a column, an operator, a literal. The
    // column must come on the left, and the right side cannot be another column.
    std::unique_ptr<Condicion> Factor() {
        if (t_.tipo == Token::Tipo::Abre) {
            Avanzar();
            auto c = O();
            if (t_.tipo != Token::Tipo::Cierra) lector_.Error("falta \")\"");
            Avanzar();
            return c;
        }
        if (t_.tipo != Token::Tipo::Nombre) lector_.Error("se esperaba un nombre de campo");
        auto c = std::make_unique<Condicion>();
        // The name is resolved now, so an unknown column fails during parsing, before a row is
        // tested.
        c->columna = columna_(t_.texto);
        Avanzar();
        if (Palabra(t_, "IS")) {
            Avanzar();
            bool no = Palabra(t_, "NOT");
            if (no) Avanzar();
            if (!Palabra(t_, "NULL")) lector_.Error("se esperaba Null");
            Avanzar();
            c->op = no ? Condicion::Op::NoEsNulo : Condicion::Op::EsNulo;
            return c;
        }
        if (Palabra(t_, "LIKE")) {
            c->op = Condicion::Op::Como;
        } else if (t_.tipo == Token::Tipo::Operador) {
            const auto& o = t_.texto;
            c->op = o == "="    ? Condicion::Op::Igual
                    : o == "<>" ? Condicion::Op::Distinto
                    : o == "<"  ? Condicion::Op::Menor
                    : o == "<=" ? Condicion::Op::MenorIgual
                    : o == ">"  ? Condicion::Op::Mayor
                    : o == ">=" ? Condicion::Op::MayorIgual
                                : (lector_.Error("operador \"" + o + "\""), Condicion::Op::Igual);
        } else {
            lector_.Error("se esperaba un operador");
        }
        Avanzar();
        switch (t_.tipo) {
            case Token::Tipo::Texto:
                c->valor = vb::Variant(t_.texto);
                break;
            case Token::Tipo::Numero: {
                double d = 0;
                // std::from_chars does not accept a leading "+", so it is stepped over; "-" is
                // accepted. It also ignores the locale, so the decimal mark is a point.
                auto ini = t_.texto.data() + (t_.texto[0] == '+' ? 1 : 0);
                auto r = std::from_chars(ini, t_.texto.data() + t_.texto.size(), d);
                // Both checks are needed: "1.2.3" converts without an error code but stops at the
                // second point, short of the end.
                if (r.ec != std::errc() || r.ptr != t_.texto.data() + t_.texto.size())
                    lector_.Error("número \"" + t_.texto + "\"");
                c->valor = vb::Variant(d);
                break;
            }
            case Token::Tipo::Fecha: {
                vb::Fecha f;
                // The ISO form is tried first; the runtime's general date reader gets the text
                // only when that fails.
                if (LeerFechaISO(t_.texto, f)) {
                    c->valor = vb::Variant(f);
                } else if (auto r = vb::LeerFecha(t_.texto)) {
                    c->valor = vb::Variant(*r);
                } else {
                    lector_.Error("fecha \"" + t_.texto + "\"");
                }
                c->valorEsFecha = true;
                break;
            }
            case Token::Tipo::Nombre:
                if (Palabra(t_, "NULL")) {
                    // "= Null" and "<> Null" become the IS NULL tests, because Cumple answers
                    // false to an ordinary comparison on a null field.
                    if (c->op == Condicion::Op::Igual) {
                        c->op = Condicion::Op::EsNulo;
                    } else if (c->op == Condicion::Op::Distinto) {
                        c->op = Condicion::Op::NoEsNulo;
                    } else {
                        lector_.Error("Null sólo admite = y <>");
                    }
                    break;
                }
                [[fallthrough]];
            default:
                lector_.Error("se esperaba un valor");
        }
        // Cumple reads the pattern with valor.texto() without checking its type, so a number or
        // date after LIKE is refused here.
        if (c->op == Condicion::Op::Como && !c->valor.esTexto()) lector_.Error("LIKE necesita un texto");
        Avanzar();
        return c;
    }

    Lector lector_;
    // Held by reference: the callback must live as long as the parser, as it does within
    // AnalizarCriterio.
    const std::function<int(std::string_view)>& columna_;
    Token t_{Token::Tipo::Fin, ""};
};

// Code points of a text, for LIKE's one-character wildcard.
std::u32string Puntos(std::string_view s) {
    std::u32string r;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length of the UTF-8 sequence; a stray continuation byte counts
        // as one character. For "ñ" (C3 B1), n is 2, p starts as 3, and (3 << 6) | 0x31 gives F1.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        char32_t p = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (int k = 1; k < n && i + k < s.size(); ++k)
            p = (p << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        r += p;
        i += static_cast<std::size_t>(n);
    }
    return r;
}

// Matches t from i against p from j, and must use up both. After a wildcard run it tries the rest
// of the pattern at each later position: for "CASAS" and "C*S", the S at 2 leaves text over, so
// the search goes on to the S at 4. Unlike in jet_like, "#" and "[" are plain characters here.
bool Como(const std::u32string& t, std::size_t i, const std::u32string& p, std::size_t j) {
    while (j < p.size()) {
        if (p[j] == U'*' || p[j] == U'%') {
            while (j < p.size() && (p[j] == U'*' || p[j] == U'%')) ++j;
            // A wildcard at the end accepts whatever text is left, including none.
            if (j == p.size()) return true;
            for (std::size_t k = i; k <= t.size(); ++k)
                if (Como(t, k, p, j)) return true;
            return false;
        }
        if (i >= t.size()) return false;
        if (p[j] != U'?' && p[j] != U'_' && p[j] != t[i]) return false;
        ++i;
        ++j;
    }
    return i == t.size();
}

bool EsValorNumerico(const vb::Variant& v) {
    return v.esNumero() || v.esBooleano();
}

// Compares a field's value with a criterion's literal as the original's filters did: as numbers or
// dates when both read as such, otherwise as texts in the database's order.
int CompararConLiteral(const vb::Variant& campo, const Condicion& c) {
    const auto& lit = c.valor;
    if (lit.esFecha()) {
        if (campo.esFecha())
            return campo.fecha().serial < lit.fecha().serial   ? -1
                   : campo.fecha().serial > lit.fecha().serial ? 1
                                                               : 0;
        if (campo.esTexto())
            if (auto f = vb::LeerFecha(campo.texto()))
                return f->serial < lit.fecha().serial ? -1 : f->serial > lit.fecha().serial ? 1 : 0;
        // A number beside a date literal is compared with the date's serial.
        if (EsValorNumerico(campo)) {
            double a = campo.numero(), b = lit.fecha().serial;
            return a < b ? -1 : a > b ? 1 : 0;
        }
    } else {
        double numLit = 0;
        bool litNumero = lit.esNumero() || (lit.esTexto() && vb::LeerNumero(lit.texto(), numLit));
        if (lit.esNumero()) numLit = lit.numero();
        double numCampo = 0;
        bool campoNumero =
            EsValorNumerico(campo) || (campo.esTexto() && vb::LeerNumero(campo.texto(), numCampo));
        // When the field is already numeric, the || above skips LeerNumero and numCampo is still
        // 0, so it is filled in here.
        if (EsValorNumerico(campo)) numCampo = campo.numero();
        if (campo.esFecha()) {
            double s = campo.fecha().serial;
            if (lit.esTexto())
                if (auto f = vb::LeerFecha(lit.texto())) return s < f->serial ? -1 : s > f->serial ? 1 : 0;
            if (lit.esNumero()) return s < numLit ? -1 : s > numLit ? 1 : 0;
        } else if (litNumero && campoNumero && (lit.esNumero() || !campo.esTexto())) {
            return numCampo < numLit ? -1 : numCampo > numLit ? 1 : 0;
        }
    }
    std::string a = campo.esTexto() ? campo.texto() : vb::Texto(campo);
    std::string b = lit.esTexto() ? lit.texto() : vb::Texto(lit);
    return vb::CompararTextoEs(a, b);
}

}  // namespace

// An empty or blank criterion raises an error, since Factor demands a column name; a caller that
// means "no filter" must not call this.
std::unique_ptr<Condicion> AnalizarCriterio(std::string_view texto,
                                            const std::function<int(std::string_view)>& columna,
                                            const char* fuente) {
    Analizador a(texto, columna, fuente);
    return a.Todo();
}

// The and/or nodes stop at the first part that decides the result, so the value callback may not
// run for every column. Its reference must stay valid until the comparison ends.
bool Cumple(const Condicion& c, const std::function<const vb::Variant&(int)>& valor) {
    switch (c.clase) {
        case Condicion::Clase::Y:
            for (auto& p : c.partes)
                if (!Cumple(*p, valor)) return false;
            return true;
        case Condicion::Clase::O:
            for (auto& p : c.partes)
                if (Cumple(*p, valor)) return true;
            return false;
        case Condicion::Clase::Comparacion:
            break;
    }
    const vb::Variant& v = valor(c.columna);
    const bool nulo = v.esNull() || v.esEmpty();
    if (c.op == Condicion::Op::EsNulo) return nulo;
    if (c.op == Condicion::Op::NoEsNulo) return !nulo;
    // A null field fails every remaining operator, "<>" included: "A <> 1" does not select rows
    // where A is null.
    if (nulo) return false;
    if (c.op == Condicion::Op::Como) {
        std::string t = v.esTexto() ? v.texto() : vb::Texto(v);
        // Both sides are upper-cased to make LIKE ignore case, then split into code points so that
        // "?" stands for one character, not one byte.
        return Como(Puntos(vb::UCase(t)), 0, Puntos(vb::UCase(c.valor.texto())), 0);
    }
    const int r = CompararConLiteral(v, c);
    switch (c.op) {
        case Condicion::Op::Igual:
            return r == 0;
        case Condicion::Op::Distinto:
            return r != 0;
        case Condicion::Op::Menor:
            return r < 0;
        case Condicion::Op::MenorIgual:
            return r <= 0;
        case Condicion::Op::Mayor:
            return r > 0;
        case Condicion::Op::MayorIgual:
            return r >= 0;
        // LIKE and the two null tests have returned above, so they do not get here.
        default:
            return false;
    }
}

// Reads "A, [Fecha Alta] DESC" into keys in the order written, ascending unless DESC follows.
// Empty items between commas are skipped, and an empty text gives no keys.
std::vector<ClaveOrden> AnalizarOrden(std::string_view texto,
                                      const std::function<int(std::string_view)>& columna,
                                      const char* fuente) {
    std::vector<ClaveOrden> r;
    std::size_t i = 0;
    while (i < texto.size()) {
        auto fin = texto.find(',', i);
        if (fin == std::string_view::npos) fin = texto.size();
        std::string parte = vb::Trim(texto.substr(i, fin - i));
        i = fin + 1;
        if (parte.empty()) continue;
        bool desc = false;
        // Strips the word from parte when it matches. The size test comes first so that the
        // subtractions cannot wrap, and the blank required before the word keeps a column named
        // DESC, or one merely ending in those letters, whole.
        auto termina = [&](std::string_view sufijo) {
            if (parte.size() > sufijo.size() &&
                PlegarNombre(parte.substr(parte.size() - sufijo.size())) == PlegarNombre(sufijo) &&
                parte[parte.size() - sufijo.size() - 1] == ' ') {
                parte = vb::Trim(parte.substr(0, parte.size() - sufijo.size()));
                return true;
            }
            return false;
        };
        if (termina("DESC")) {
            desc = true;
        } else {
            termina("ASC");
        }
        // Brackets come off after the direction, because DESC stands outside them; in "[A DESC]"
        // the word remains part of the name.
        if (parte.size() >= 2 && parte.front() == '[' && parte.back() == ']')
            parte = parte.substr(1, parte.size() - 2);
        r.push_back({columna(parte), desc});
    }
    return r;
}

// Gives the ascending order only; whoever sorts must apply ClaveOrden::descendente.
int CompararParaOrden(const vb::Variant& a, const vb::Variant& b) {
    // Ranking by kind first keeps the order consistent in a column of mixed types: the number 10
    // sorts before the text "2" with no conversion. Null and Empty share a rank and compare equal.
    auto rango = [](const vb::Variant& v) {
        if (v.esNull() || v.esEmpty()) return 0;
        if (v.esTexto()) return 2;
        return 1;
    };
    const int ra = rango(a), rb = rango(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 0) return 0;
    if (ra == 2) return vb::CompararTextoEs(a.texto(), b.texto());
    const double x = a.esFecha() ? a.fecha().serial : a.numero();
    const double y = b.esFecha() ? b.fecha().serial : b.numero();
    return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace ado
