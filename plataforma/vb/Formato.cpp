/*
 * Writes a value as text under a picture such as "#,##0.00" or "dd/mm/yyyy", with Spanish
 * separators and names. Format first tries the fixed pictures that need no parsing; otherwise
 * Leida supplies the picture already split into pieces, from a cache kept for each thread. Named
 * formats are swapped for their picture and go through Format again. A text value is read as a
 * number or else as a date, and then the kind of picture, not the kind of value, decides whether
 * FormatoFecha or FormatoNumero walks the pieces.
 */
#include "vb/Formato.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/FechaInterna.h"
#include "vb/NumeroDecimal.h"

namespace vb {

namespace {

// The cast matters: tolower is undefined for a negative char, which the bytes of "ñ" or "€" are
// where char is signed.
char Min(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
// ASCII only, so the bytes of an accented letter are not part of a word; the readers below copy
// them one by one as literals and they come out in the same order.
bool EsLetra(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IgualSinMayusculas(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Min(a[i]) != Min(b[i])) return false;
    return true;
}

// i must not pass the end of s: the subtraction is unsigned and would wrap to a huge length.
bool EmpiezaSinMayusculas(std::string_view s, std::size_t i, std::string_view prefijo) {
    return s.size() - i >= prefijo.size() && IgualSinMayusculas(s.substr(i, prefijo.size()), prefijo);
}

// The letters that stand for a part of a date; a word holding any other letter ("de") is text.
bool EsLetraDeFecha(char c) {
    return std::string_view("dmyhnswqct").find(Min(c)) != std::string_view::npos;
}

std::size_t FinDePalabra(std::string_view s, std::size_t i) {
    while (i < s.size() && EsLetra(s[i])) ++i;
    return i;
}

// The whole run of letters must qualify, not just its first: "ddmm" does, while "de" fails on its
// "e" and stays text.
bool PalabraDeFecha(std::string_view s, std::size_t i, std::size_t fin) {
    for (std::size_t k = i; k < fin; ++k)
        if (!EsLetraDeFecha(s[k])) return false;
    return true;
}

// Gives the length so that the caller can skip the marker, 0 if there is none. It has to be asked
// before the word test, since "a" and "p" are not date letters and the marker would be taken for
// text.
std::size_t LargoAmPm(std::string_view s, std::size_t i) {
    for (std::string_view p : {"am/pm", "a/p", "ampm"})
        if (EmpiezaSinMayusculas(s, i, p)) return p.size();
    return 0;
}

// Whether the picture asks for a date: it holds a date letter outside quotes and words.
bool EsImagenDeFecha(std::string_view img) {
    for (std::size_t i = 0; i < img.size();) {
        char c = img[i];
        if (c == '"') {
            std::size_t f = img.find('"', i + 1);
            // A quote left open runs to the end of the picture; the readers of pieces below follow
            // the same rule, so both see the same literals.
            i = f == std::string_view::npos ? img.size() : f + 1;
        } else if (c == '\\') {
            // May step past the end when the backslash is the last character; the loop condition
            // copes with that.
            i += 2;
        } else if (LargoAmPm(img, i) > 0) {
            return true;
        } else if (EsLetra(c)) {
            std::size_t fin = FinDePalabra(img, i);
            if (PalabraDeFecha(img, i, fin)) return true;
            i = fin;
        } else {
            ++i;
        }
    }
    return false;
}

// ---------------------------------------------------------------- numbers

std::vector<std::string_view> Secciones(std::string_view img) {
    // Splits at each ";" outside quotes and not after a backslash. There is at least one section,
    // even for an empty picture, and FormatoNumero relies on that when it takes the first. "0;"
    // gives "0" and an empty second one.
    std::vector<std::string_view> r;
    std::size_t inicio = 0;
    for (std::size_t i = 0; i < img.size(); ++i) {
        if (img[i] == '"') {
            std::size_t f = img.find('"', i + 1);
            // Stops on the closing quote, or on the last character if there is none, because the
            // loop's own ++i then moves past it.
            i = f == std::string_view::npos ? img.size() - 1 : f;
        } else if (img[i] == '\\') {
            ++i;
        } else if (img[i] == ';') {
            r.push_back(img.substr(inicio, i - inicio));
            inicio = i + 1;
        }
    }
    r.push_back(img.substr(inicio));
    return r;
}

// One step of the output. Digit places are kept one by one, so literals can stand between them:
// 1234567 under "000-000" gives "1234-567".
struct Pieza {
    enum Tipo { Literal, Entero, Decimal, Punto, Exponente } tipo;
    std::string texto;  // literal text; for placeholders "0" or "#"; for the exponent "E+"/"e-"...
};

// A section of a number picture as read once: its pieces and what they ask of the number.
struct SeccionNumero {
    // Positions count digit places from 0 at the left, and -1 means there is no "0" place. For
    // "#,##0.0#": enteros 4, primerCeroEntero 3, decimales 2, ultimoCeroDecimal 0.
    std::vector<Pieza> piezas;
    bool vacia = true;  // the section holds nothing: the first one stands for it
    bool agrupar = false, porcentaje = false, hayExponente = false;
    int escala = 0, enteros = 0, decimales = 0, primerCeroEntero = -1, ultimoCeroDecimal = -1;
    int cerosExponente = 0;
};

// Reads the section in one pass. A comma cannot be judged when met: followed by another digit
// place it asks for groups ("#,##0"), at the end of the whole part it divides by a thousand
// ("0,,": two commas, so by a million). Commas are therefore only counted until one or the other
// is known.
SeccionNumero LeerSeccion(std::string_view img) {
    SeccionNumero s;
    s.vacia = img.empty();
    auto& piezas = s.piezas;
    bool trasPunto = false, enExponente = false;
    int comasPendientes = 0;
    // Runs where the whole part may end: at the point, at the exponent and at the end of the
    // section. It must come before trasPunto or enExponente is set, because it ignores commas once
    // either is true. Commas with no digit place before them count for nothing.
    auto cerrarEntero = [&] {
        if (!trasPunto && !enExponente && s.enteros > 0) s.escala += comasPendientes;
        comasPendientes = 0;
    };
    for (std::size_t i = 0; i < img.size(); ++i) {
        char c = img[i];
        if (c == '"') {
            std::size_t f = img.find('"', i + 1);
            if (f == std::string_view::npos) f = img.size();
            piezas.push_back({Pieza::Literal, std::string(img.substr(i + 1, f - i - 1))});
            i = f;
        } else if (c == '\\') {
            if (i + 1 < img.size()) piezas.push_back({Pieza::Literal, std::string(1, img[++i])});
        } else if (c == '0' || c == '#') {
            // Exponent places make no piece of their own: only the zeros are counted, as the least
            // number of digits, and "#" adds nothing.
            if (enExponente) {
                s.cerosExponente += c == '0';
            } else if (trasPunto) {
                if (c == '0') s.ultimoCeroDecimal = s.decimales;
                ++s.decimales;
                piezas.push_back({Pieza::Decimal, std::string(1, c)});
            } else {
                // A comma between digit places asks for thousands groups.
                if (comasPendientes > 0 && s.enteros > 0) s.agrupar = true;
                comasPendientes = 0;
                if (c == '0' && s.primerCeroEntero < 0) s.primerCeroEntero = s.enteros;
                ++s.enteros;
                piezas.push_back({Pieza::Entero, std::string(1, c)});
            }
        } else if (c == ',' && !trasPunto && !enExponente) {
            // After the point or inside the exponent a comma fails this test and ends up as
            // literal text.
            ++comasPendientes;
        } else if (c == '.' && !trasPunto && !enExponente) {
            cerrarEntero();
            trasPunto = true;
            // The picture marks decimals with a point, but the text written carries the Spanish
            // comma.
            piezas.push_back({Pieza::Punto, ","});
        } else if ((c == 'E' || c == 'e') && i + 1 < img.size() && (img[i + 1] == '+' || img[i + 1] == '-') &&
                   !enExponente) {
            cerrarEntero();
            enExponente = true;
            s.hayExponente = true;
            piezas.push_back({Pieza::Exponente, std::string{c, img[i + 1]}});
            ++i;
        } else {
            // The sign does two jobs: it multiplies the number by a hundred and is also printed
            // where it stands.
            if (c == '%') s.porcentaje = true;
            piezas.push_back({Pieza::Literal, std::string(1, c)});
        }
    }
    cerrarEntero();
    return s;
}

// Works on its own copy of d, whose punto says how many digits stand before the decimal point. The
// order matters: scaling first, then rounding at the places the picture shows, and only then are
// the digits cut into whole and decimal parts and dealt out to the pieces.
std::string FormatoSeccion(detalle::Decimal d, const SeccionNumero& s, bool conSigno) {
    const int enteros = s.enteros, decimales = s.decimales;
    // Moving the point scales without any floating-point error: 0.256 under "0.0%" goes from punto
    // 0 to 2 and prints "25,6%". Each scaling comma moves it three places the other way.
    if (!d.EsCero()) d.punto += (s.porcentaje ? 2 : 0) - 3 * s.escala;

    int exponente = 0;
    if (s.hayExponente && !d.EsCero()) {
        // The mantissa gets as many whole digits as the picture has places, at least one. 12345
        // under "0.00E+00" has punto 5, so the exponent is 4 and 1.2345 rounds to "1,23E+04".
        int cifras = std::max(1, enteros);
        exponente = d.punto - cifras;
        d.punto = cifras;
        detalle::RedondearMitadArriba(d, decimales);
        // Rounding can add a whole digit: 99990 becomes 9.999 with exponent 4, rounds to 10.00,
        // and is put back to 1.00 with exponent 5.
        if (d.punto > cifras) {
            ++exponente;
            --d.punto;
        }
    } else {
        detalle::RedondearMitadArriba(d, decimales);
    }

    std::string entera = d.ParteEntera();
    // From the first "0" rightwards each place must show a digit, even where a "#" follows: "#00#"
    // has 4 places and the first zero at 1, so at least 3 digits.
    int minimo = s.primerCeroEntero < 0 ? 0 : enteros - s.primerCeroEntero;
    if (static_cast<int>(entera.size()) < minimo)
        entera.insert(0, static_cast<std::size_t>(minimo) - entera.size(), '0');
    std::string fraccion = d.ParteDecimal(decimales);
    // Trailing zeros are dropped only as far as the last "0" place. 1.5 under "0.0##" starts as
    // "500" and ends as "5"; under "0.000" it stays "500".
    while (static_cast<int>(fraccion.size()) > s.ultimoCeroDecimal + 1 && !fraccion.empty() &&
           fraccion.back() == '0')
        fraccion.pop_back();

    std::string r;
    const long L = static_cast<long>(entera.size());
    // A dot follows a digit when a multiple of three digits is still to come: in 1234567 that is
    // after the 1 (six left) and after the 4 (three left).
    auto digitoEntero = [&](long idx) {
        r += entera[static_cast<std::size_t>(idx)];
        long desdeDerecha = L - 1 - idx;
        if (s.agrupar && desdeDerecha > 0 && desdeDerecha % 3 == 0) r += '.';
    };
    bool enteraEscrita = enteros > 0;
    // For pictures with no whole place, such as ".00": the whole digits go in just before the
    // point or the exponent, or at the very end if there is neither. Without this they would be
    // lost.
    auto escribirEnteraSinLugar = [&] {
        if (!enteraEscrita) {
            for (long k = 0; k < L; ++k) digitoEntero(k);
            enteraEscrita = true;
        }
    };
    int k = 0, j = 0;
    for (auto& p : s.piezas) {
        switch (p.tipo) {
            case Pieza::Literal:
                r += p.texto;
                break;
            case Pieza::Entero: {
                // The first place takes every digit the others leave over.
                long idx = L - enteros + k;
                // With 12345 under "#,##0", L is 5 and enteros 4, so the first place writes "12."
                // and the other three "345". With 42 the index starts at -2, and the first two
                // places write nothing.
                if (k == 0)
                    for (long m = 0; m <= idx; ++m) digitoEntero(m);
                else if (idx >= 0)
                    digitoEntero(idx);
                ++k;
                break;
            }
            case Pieza::Punto:
                escribirEnteraSinLugar();
                // Written even when no decimals are left: 3 under "0.##" gives "3,".
                r += ',';
                break;
            case Pieza::Decimal:
                if (j < static_cast<int>(fraccion.size())) r += fraccion[static_cast<std::size_t>(j)];
                ++j;
                break;
            case Pieza::Exponente: {
                escribirEnteraSinLugar();
                r += p.texto[0];
                // A negative exponent shows its sign under both "E+" and "E-"; a positive one only
                // under "E+".
                if (exponente < 0)
                    r += '-';
                else if (p.texto[1] == '+')
                    r += '+';
                std::string e = std::to_string(std::abs(exponente));
                if (static_cast<int>(e.size()) < s.cerosExponente)
                    e.insert(0, static_cast<std::size_t>(s.cerosExponente) - e.size(), '0');
                r += e;
                break;
            }
        }
    }
    escribirEnteraSinLugar();
    // A value that rounds to nothing shows no sign.
    if (conSigno && !d.EsCero()) r.insert(0, "-");
    return r;
}

std::vector<SeccionNumero> LeerImagenNumero(std::string_view img) {
    std::vector<SeccionNumero> r;
    for (std::string_view s : Secciones(img)) r.push_back(LeerSeccion(s));
    return r;
}

// The section is chosen by the value before rounding. A second section prints no minus sign of its
// own accord, so -5 under "0;(0)" gives "(5)". An empty second or third section falls back to the
// first, which does put the minus in front.
std::string FormatoNumero(const detalle::Decimal& valor, const std::vector<SeccionNumero>& secciones) {
    detalle::Decimal abs = valor;
    abs.negativo = false;
    if (valor.negativo && secciones.size() >= 2 && !secciones[1].vacia)
        return FormatoSeccion(abs, secciones[1], false);
    if (valor.EsCero() && secciones.size() >= 3 && !secciones[2].vacia)
        return FormatoSeccion(abs, secciones[2], false);
    return FormatoSeccion(abs, secciones[0], valor.negativo);
}

// ---------------------------------------------------------------- dates

std::string Dos(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

// letra is lower case, or '@' for an am/pm marker, whose texto keeps the marker as typed so that
// its case can be followed. minutos matters only for "m".
struct PiezaFecha {
    char letra = 0;  // 0 for literal text
    int veces = 0;
    std::string texto;
    bool minutos = false;
};

// A date picture as read once: its pieces, and whether the hours count to twelve.
struct ImagenFecha {
    std::vector<PiezaFecha> piezas;
    bool doceHoras = false;
};

// Declared ahead because the overload that walks the pieces formats some of them through another
// picture, while this one needs Leida, defined further down.
std::string FormatoFecha(Fecha f, std::string_view img);

std::string TextoGeneral(Fecha f) {
    return CStr(Variant(f));
}

// Takes two passes: the first cuts the picture into pieces, a word like "ddmm" becoming one piece
// per run of equal letters; the second settles which "m" are minutes, which cannot be known until
// the letters after them have been read.
ImagenFecha LeerImagenFecha(std::string_view img) {
    ImagenFecha imagen;
    auto& piezas = imagen.piezas;
    for (std::size_t i = 0; i < img.size();) {
        char c = img[i];
        if (c == '"') {
            std::size_t fin = img.find('"', i + 1);
            if (fin == std::string_view::npos) fin = img.size();
            piezas.push_back({0, 0, std::string(img.substr(i + 1, fin - i - 1))});
            i = fin + 1;
        } else if (c == '\\') {
            if (i + 1 < img.size()) piezas.push_back({0, 0, std::string(1, img[i + 1])});
            i += 2;
        } else if (std::size_t n = LargoAmPm(img, i); n > 0) {
            // Holds for the whole picture, so hours placed before the marker count to twelve as
            // well.
            imagen.doceHoras = true;
            piezas.push_back({'@', 0, std::string(img.substr(i, n))});
            i += n;
        } else if (EsLetra(c)) {
            std::size_t fin = FinDePalabra(img, i);
            if (!PalabraDeFecha(img, i, fin)) {
                piezas.push_back({0, 0, std::string(img.substr(i, fin - i))});
                i = fin;
                continue;
            }
            while (i < fin) {
                char l = Min(img[i]);
                std::size_t k = i;
                while (k < fin && Min(img[k]) == l) ++k;
                piezas.push_back({l, static_cast<int>(k - i), {}});
                i = k;
            }
        } else {
            piezas.push_back({0, 0, std::string(1, c)});
            ++i;
        }
    }
    // "m" right after an hour or right before seconds stands for minutes.
    for (std::size_t i = 0; i < piezas.size(); ++i) {
        // Three or more "m" are always the month. For the rest only the nearest lettered pieces
        // count, literals being skipped: in "hh:mm" the "h" before decides, in "mm:ss" the "s"
        // after, and in "dd/mm/yyyy" neither does, so it is the month.
        if (piezas[i].letra != 'm' || piezas[i].veces > 2) continue;
        for (std::size_t k = i; k-- > 0;)
            if (piezas[k].letra != 0) {
                piezas[i].minutos = piezas[k].letra == 'h';
                break;
            }
        if (!piezas[i].minutos)
            for (std::size_t k = i + 1; k < piezas.size(); ++k)
                if (piezas[k].letra != 0) {
                    piezas[i].minutos = piezas[k].letra == 's';
                    break;
                }
    }
    return imagen;
}

std::string FormatoFecha(Fecha f, const ImagenFecha& imagen) {
    auto p = detalle::Descomponer(f);
    int diaSemana = Weekday(f);
    const bool doceHoras = imagen.doceHoras;
    // 1 January is day 1, hence the added one.
    int diaDelAnio = static_cast<int>(p.dias - detalle::DiasCivil(p.anio, 1, 1)) + 1;
    std::string r;
    for (auto& pz : imagen.piezas) {
        int n = pz.veces;
        switch (pz.letra) {
            case 0:
                r += pz.texto;
                break;
            case '@': {
                // Noon belongs to the afternoon. The first letter of the marker sets the case of
                // the output: "AM/PM" gives "PM", "am/pm" gives "pm".
                bool pm = p.hora >= 12;
                std::string_view t = pz.texto;
                if (IgualSinMayusculas(t, "a/p"))
                    r += pm ? (t[0] == 'a' ? "p" : "P") : (t[0] == 'a' ? "a" : "A");
                else
                    r += pm ? (t[0] == 'a' ? "pm" : "PM") : (t[0] == 'a' ? "am" : "AM");
                break;
            }
            // Up to four "d" name or number the day; five stand for the short date and six or more
            // for the long one, both formatted through their own picture.
            case 'd':
                if (n == 1)
                    r += std::to_string(p.dia);
                else if (n == 2)
                    r += Dos(p.dia);
                else if (n == 3)
                    r += detalle::NombreDiaCorto(diaSemana);
                else if (n == 4)
                    r += detalle::NombreDia(diaSemana);
                else if (n == 5)
                    r += FormatoFecha(f, "dd/mm/yyyy");
                else
                    r += FormatoFecha(f, "dddd, d \"de\" mmmm \"de\" yyyy");
                break;
            case 'm':
                if (pz.minutos)
                    r += n == 1 ? std::to_string(p.minuto) : Dos(p.minuto);
                else if (n == 1)
                    r += std::to_string(p.mes);
                else if (n == 2)
                    r += Dos(p.mes);
                else if (n == 3)
                    r += detalle::NombreMesCorto(p.mes);
                else
                    r += detalle::NombreMes(p.mes);
                break;
            case 'y':
                if (n == 1) {
                    r += std::to_string(diaDelAnio);
                } else if (n == 2) {
                    r += Dos(p.anio % 100);
                } else if (n == 3) {
                    // Three "y" are read as "yy" followed by "y": 1 February 2026 gives "2632".
                    r += Dos(p.anio % 100) + std::to_string(diaDelAnio);
                } else {
                    char b[16];
                    std::snprintf(b, sizeof b, "%04d", p.anio);
                    r += b;
                }
                break;
            case 'h': {
                int h = p.hora;
                // 0 and 12 both show 12, and 13 shows 1.
                if (doceHoras) h = h % 12 == 0 ? 12 : h % 12;
                r += n == 1 ? std::to_string(h) : Dos(h);
                break;
            }
            case 'n':
                r += n == 1 ? std::to_string(p.minuto) : Dos(p.minuto);
                break;
            case 's':
                r += n == 1 ? std::to_string(p.segundo) : Dos(p.segundo);
                break;
            case 'w':
                if (n == 1) {
                    r += std::to_string(diaSemana);
                } else {
                    // Weeks start on Sunday and week 1 holds 1 January. If that day is a Friday
                    // (6), day 2 gives (2+6-2)/7+1 = 1 and day 3, the Sunday, gives (3+6-2)/7+1 =
                    // 2.
                    int primero = Weekday(Fecha(static_cast<double>(detalle::DiasCivil(p.anio, 1, 1))));
                    r += std::to_string((diaDelAnio + primero - 2) / 7 + 1);
                }
                break;
            case 'q':
                // March gives 2/3+1 = 1 and April 3/3+1 = 2.
                r += std::to_string((p.mes - 1) / 3 + 1);
                break;
            case 'c':
                r += TextoGeneral(f);
                break;
            case 't':
                // Only "ttttt" means the time; another number of them is written back as letters.
                if (n == 5)
                    r += FormatoFecha(f, "hh:nn:ss");
                else
                    r += std::string(static_cast<std::size_t>(n), 't');
                break;
        }
    }
    return r;
}

// ---------------------------------------------------------------- named formats

constexpr std::pair<std::string_view, std::string_view> kFechasConNombre[] = {
    {"Long Date", "dddd, d \"de\" mmmm \"de\" yyyy"},
    {"Medium Date", "dd-mmm-yy"},
    {"Short Date", "dd/mm/yyyy"},
    {"Long Time", "hh:nn:ss"},
    {"Medium Time", "hh:nn AM/PM"},
    {"Short Time", "hh:nn"},
};
// These are pictures, so the comma groups and the point marks decimals; the text comes out the
// other way round: 1234.5 under "Standard" is "1.234,50".
constexpr std::pair<std::string_view, std::string_view> kNumerosConNombre[] = {
    {"Currency", "#,##0.00 €"}, {"Fixed", "0.00"},          {"Standard", "#,##0.00"},
    {"Percent", "0.00%"},       {"Scientific", "0.00E+00"},
};
// Name, text for true, text for false.
constexpr std::tuple<std::string_view, std::string_view, std::string_view> kLogicosConNombre[] = {
    {"Yes/No", "Sí", "No"}, {"True/False", "Verdadero", "Falso"}, {"On/Off", "Activado", "Desactivado"}};

// Whether the picture is one of the named formats below.
bool EsFormatoConNombre(std::string_view img) {
    // Must know the same names as FormatoConNombre: Format calls that function only when this test
    // has said yes, so a name added there alone would be read as an ordinary picture.
    for (auto& [nombre, imagen] : kFechasConNombre)
        if (IgualSinMayusculas(img, nombre)) return true;
    for (auto& [nombre, imagen] : kNumerosConNombre)
        if (IgualSinMayusculas(img, nombre)) return true;
    for (auto& [nombre, si, no] : kLogicosConNombre)
        if (IgualSinMayusculas(img, nombre)) return true;
    return IgualSinMayusculas(img, "General Date") || IgualSinMayusculas(img, "General Number");
}

// Returns false and leaves r alone if img is no name. The calls back into Format end there,
// because none of the pictures in the tables is itself a name.
bool FormatoConNombre(const Variant& v, std::string_view img, std::string& r) {
    const auto& fechas = kFechasConNombre;
    const auto& numeros = kNumerosConNombre;
    for (auto& [nombre, imagen] : fechas)
        if (IgualSinMayusculas(img, nombre)) {
            r = Format(v, imagen);
            return true;
        }
    for (auto& [nombre, imagen] : numeros)
        if (IgualSinMayusculas(img, nombre)) {
            r = Format(v, imagen);
            return true;
        }
    if (IgualSinMayusculas(img, "General Date")) {
        r = v.esFecha() ? TextoGeneral(v.fecha()) : (IsDate(v) ? TextoGeneral(CDate(v)) : CStr(v));
        return true;
    }
    if (IgualSinMayusculas(img, "General Number")) {
        // Text that reads as a number is rewritten as one, other text is kept as typed. A Single
        // is shown with 7 significant digits and the rest with 15, so digits beyond its precision
        // do not appear.
        double d;
        if (v.esTexto() && LeerNumero(v.texto(), d))
            r = CStr(Variant(d));
        else if (v.esTexto())
            r = v.texto();
        else
            r = detalle::TextoNumero(detalle::DesdeVariant(v), v.tipo() == Tipo::Single ? 7 : 15);
        return true;
    }
    for (auto& [nombre, si, no] : kLogicosConNombre)
        if (IgualSinMayusculas(img, nombre)) {
            // Text that is not numeric has no truth value to show and is returned as it is.
            if (v.esTexto() && !IsNumeric(v))
                r = v.texto();
            else
                r = std::string(CBool(v) ? si : no);
            return true;
        }
    return false;
}

// The pictures the data layer writes every stamp and date with, made straight from the parts, with
// no pieces to walk.
bool FormatoFechaFijo(Fecha f, std::string_view img, std::string& r) {
    // The comparison is exact, case included; another spelling returns false with r untouched and
    // takes the general way.
    const bool completa = img == "dd/mm/yyyy hh:nn:ss";
    if (!completa && img != "dd/mm/yyyy" && img != "hh:nn:ss") return false;
    const auto p = detalle::Descomponer(f);
    r.clear();
    if (img[0] == 'd') detalle::DiaMesAnio(r, p);
    if (completa) r += ' ';
    if (img[0] == 'h' || completa) detalle::HoraMinSeg(r, p);
    return true;
}

// A positive whole number under an all-zero picture ("0000000000", as Ids are built): its digits
// padded with zeros. A Single is first read to its 7 digits and rounded half up to a whole number.
bool FormatoCerosFijo(const Variant& v, std::string_view img, std::string& r) {
    const Tipo t = v.tipo();
    // An empty picture would pass this test, but Format has dealt with it before calling.
    if (img.find_first_not_of('0') != std::string_view::npos) return false;
    if (t == Tipo::Single) {
        const float x = std::get<float>(v.dato());
        // Written as a negation so that NaN, which fails both comparisons, is turned away too.
        if (!(x >= 0 && x < 1e9f)) return false;
        detalle::Decimal d = detalle::DesdeDouble(x, 7);
        detalle::RedondearMitadArriba(d, 0);
        const std::string entera = d.ParteEntera();
        // Pads but does not cut: a number longer than the picture keeps its digits.
        r.assign(img.size() > entera.size() ? img.size() - entera.size() : 0, '0');
        r += entera;
        return true;
    }
    if (t != Tipo::Byte && t != Tipo::Integer && t != Tipo::Long && t != Tipo::Double) return false;
    const double d = v.numero();
    // Zero, negatives, fractions and NaN go the general way. Below 1e15 a double holds whole
    // numbers exactly, so the conversion to long long loses nothing.
    if (!(d >= 1 && d < 1e15) || d != std::floor(d)) return false;
    char b[24];
    int k = 0;
    for (auto n = static_cast<long long>(d); n > 0; n /= 10) b[k++] = static_cast<char>('0' + n % 10);
    // 42 under "00000": k is 2, so three zeros go first and the digits, stored backwards, follow:
    // "00042".
    r.assign(img.size() > static_cast<std::size_t>(k) ? img.size() - static_cast<std::size_t>(k) : 0, '0');
    while (k > 0) r += b[--k];
    return true;
}

// A whole number in thousands groups ("###,##0", "#,##0"), the form of every list's kilos, written
// straight; any other value or image goes the general way.
bool FormatoMilesFijo(const Variant& v, std::string_view img, std::string& r) {
    if (img != "###,##0" && img != "#,##0") return false;
    const Tipo t = v.tipo();
    if (t != Tipo::Byte && t != Tipo::Integer && t != Tipo::Long && t != Tipo::Double) return false;
    const double d = v.numero();
    // The limit keeps the number to 15 digits, which with four dots and no sign fill 19 of the 32
    // places of b.
    if (!(d > -1e15 && d < 1e15) || d != std::floor(d)) return false;
    const bool negativo = d < 0;
    auto n = static_cast<long long>(negativo ? -d : d);
    char b[32];
    int k = 0;
    do {
        // k counts the dots as well, so each fourth place is a dot: 1234567 is stored as
        // "765.432.1" and read backwards. A dot is put only when another digit follows, so 123
        // gets none.
        if (k % 4 == 3) b[k++] = '.';
        b[k++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    r.clear();
    if (negativo) r += '-';
    while (k > 0) r += b[--k];
    return true;
}

// A picture as read once: named, of a date (its pieces) or of a number (its sections).
struct ImagenLeida {
    bool conNombre = false;
    bool deFecha = false;
    ImagenFecha fecha;
    std::vector<SeccionNumero> numero;
};

// Only one of fecha and numero is filled, as deFecha says; the other stays empty and must not be
// walked.
ImagenLeida LeerImagen(std::string_view img) {
    ImagenLeida r;
    r.conNombre = EsFormatoConNombre(img);
    r.deFecha = EsImagenDeFecha(img);
    if (r.deFecha)
        r.fecha = LeerImagenFecha(img);
    else
        r.numero = LeerImagenNumero(img);
    return r;
}

// is_transparent, together with equal_to<>, lets the cache be searched with a string_view without
// building a string for each call.
struct HashTexto {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// The pictures read so far on this thread, each by its own copy of the text. Entries are never
// removed, so a reference stays good while a date picture formats itself through another; past the
// limit a picture is read for its call alone.
const ImagenLeida& Leida(std::string_view img, ImagenLeida& propia) {
    // propia belongs to the caller and has to outlive the returned reference, which points into it
    // once the cache is full.
    constexpr std::size_t kLimite = 512;
    thread_local std::unordered_map<std::string, ImagenLeida, HashTexto, std::equal_to<>> leidas;
    if (const auto i = leidas.find(img); i != leidas.end()) return i->second;
    propia = LeerImagen(img);
    if (leidas.size() >= kLimite) return propia;
    // The map keeps each entry in its own node, so growing it for a nested picture does not move
    // those already handed out.
    return leidas.emplace(std::string(img), std::move(propia)).first->second;
}

std::string FormatoFecha(Fecha f, std::string_view img) {
    ImagenLeida propia;
    const ImagenLeida& leida = Leida(img, propia);
    // A picture with no date letters was read as a number and its fecha is empty, so it is read
    // again here as a date picture.
    return leida.deFecha ? FormatoFecha(f, leida.fecha) : FormatoFecha(f, LeerImagenFecha(img));
}

}  // namespace

std::string Format(const Variant& valor, std::string_view imagen) {
    if (valor.esNull() || valor.esEmpty()) return {};
    if (imagen.empty()) return CStr(valor);
    std::string r;
    // The three fixed ways come before the cache because they need no parsed picture; when one
    // declines, the next is tried.
    if (valor.esFecha() && FormatoFechaFijo(valor.fecha(), imagen, r)) return r;
    if (FormatoCerosFijo(valor, imagen, r)) return r;
    if (FormatoMilesFijo(valor, imagen, r)) return r;
    ImagenLeida propia;
    const ImagenLeida& leida = Leida(imagen, propia);
    // Names come before the text is converted, since the true/false and general ones treat text in
    // their own way.
    if (leida.conNombre && FormatoConNombre(valor, imagen, r)) return r;

    const bool deFecha = leida.deFecha;
    // valor is kept beside the converted copy: further down it still matters whether the value
    // came as text, and the text itself may be returned.
    Variant v = valor;
    if (valor.esTexto()) {
        double d;
        // Number first, date second: the text "12" under "dd/mm/yyyy" is serial 12 and shows
        // 11/01/1900. Text that is neither comes back unchanged, whatever the picture.
        if (LeerNumero(valor.texto(), d))
            v = Variant(d);
        else if (auto f = LeerFecha(valor.texto()))
            v = Variant(*f);
        else
            return valor.texto();
    }
    if (deFecha) {
        // A text holding a number too large for a date is shown as it was typed.
        if (valor.esTexto() && !v.esFecha() && (v.numero() < -657434.0 || v.numero() >= 2958466.0))
            return valor.texto();
        return FormatoFecha(CDate(v), leida.fecha);
    }
    return FormatoNumero(detalle::DesdeVariant(v), leida.numero);
}

}  // namespace vb
