/*
 * Turns values into pieces of statement text: quoted texts, plain numbers, dates between # marks
 * and row ids. In the forms that take a Variant, a Null becomes the word Null. A value that does
 * not read as the number or date asked for ends in NoEs, which raises a type mismatch, so no text
 * is produced for it. Numbers are written by EscribirNumero and texts by the string_view form of
 * SqlTexto.
 */
#include "ado/Literales.h"

#include <cmath>
#include <cstdio>

#include "ado/Interno.h"
#include "vb/Conversion.h"
#include "vb/Texto.h"

namespace ado {

namespace {

constexpr const char* kFuente = "Literales";

[[noreturn]] void NoEs(const vb::Variant& v, const char* que) {
    std::string texto = v.esTexto() ? "\"" + v.texto() + "\"" : "el valor";
    Lanzar(vb::errores::TiposNoCoinciden, kFuente,
           "No coinciden los tipos: " + texto + " no es " + que + ".");
}

std::string EscribirNumero(double d, bool simple) {
    char b[64];
    // Whole values below 1e18 keep all their digits; with %.15g, 1e15 would come out as 1e+15.
    if (d == std::floor(d) && std::fabs(d) < 1e18) {
        std::snprintf(b, sizeof b, "%.0f", d);
    } else {
        // A Single keeps 7 digits: 12.3f is written "12.3", not the 12.30000019 it holds as double.
        std::snprintf(b, sizeof b, simple ? "%.7g" : "%.15g", d);
    }
    std::string r = b;
    return r == "-0" ? "0" : r;
}

}  // namespace

std::string SqlTexto(std::string_view texto) {
    std::string r;
    r.reserve(texto.size() + 2);
    r += '\'';
    for (char c : texto) {
        if (c == '\0') continue;  // SQLite would end the statement there
        if (c == '\'') r += '\'';
        r += c;
    }
    r += '\'';
    return r;
}

std::string SqlTexto(const vb::Variant& v) {
    if (v.esNull()) return "Null";
    if (v.esTexto()) return SqlTexto(std::string_view(v.texto()));
    return SqlTexto(std::string_view(vb::Texto(v)));
}

std::string SqlNumero(const vb::Variant& v) {
    if (v.esNull()) return "Null";
    double d;
    bool simple = false;
    if (v.esBooleano()) {
        // True counts as -1, as in VB.
        d = v.booleano() ? -1 : 0;
    } else if (v.esNumero()) {
        d = v.numero();
        simple = v.tipo() == vb::Tipo::Single;
    } else if (v.esTexto()) {
        if (!vb::LeerNumero(v.texto(), d)) NoEs(v, "un número");
    } else {
        NoEs(v, "un número");
    }
    // Infinity and NaN would print as words instead of digits, so they are refused here.
    if (!std::isfinite(d)) NoEs(v, "un número");
    return EscribirNumero(d, simple);
}

std::string SqlFecha(const vb::Variant& v) {
    if (v.esNull()) return "Null";
    if (v.esFecha()) return "#" + vb::FechaISO(v.fecha()) + "#";
    if (v.esTexto()) {
        vb::Fecha f;
        if (LeerFechaISO(vb::Trim(v.texto()), f)) return "#" + vb::FechaISO(f) + "#";
        if (auto r = vb::LeerFecha(v.texto())) return "#" + vb::FechaISO(*r) + "#";
    }
    NoEs(v, "una fecha");
}

std::string IdSql(double id) {
    return SqlNumero(vb::Variant(id));
}

}  // namespace ado
