/*
 * Handles UTF-8 text by character, with Siguiente as the single decoder under the length, cutting,
 * search, case, code page and comparison functions. Mid, Left and Right use it to find byte
 * offsets and then copy the original bytes, while InStr and InStrRev decode both texts first so
 * that an index is a character position. Case changes and conversions go one code point at a time
 * and write back through Anadir. One table serves both directions of Windows-1252 and also decides
 * which characters may be stored. CompararTextoEs maps characters to a letter key and an accent
 * key. The functions keep no state between calls.
 */
#include "vb/Texto.h"

#include <algorithm>
#include <string>

#include "vb/ErrorVB.h"

namespace vb {

namespace {

// Being noreturn, it lets callers use it as a one-line guard before casting a length or position
// to an unsigned type.
[[noreturn]] void ArgumentoNoValido() {
    throw ErrorDelSistema(errores::LlamadaNoValida);
}

// Decodes one code point at s[i] and advances i. A byte that starts no valid sequence counts as one
// character (its Latin-1 value), so no text is ever rejected or split inside a character.
char32_t Siguiente(std::string_view s, std::size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the sequence length; 0 marks a byte that cannot start
    // one, such as a stray continuation byte.
    int largo = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // A sequence cut off by the end of the text also counts byte by byte, so the loop below never
    // reads past the end.
    if (largo == 1 || largo == 0 || i + static_cast<std::size_t>(largo) > s.size()) {
        ++i;
        return c;
    }
    // The mask keeps the payload bits of the first byte: 5, 4 or 3 for lengths 2, 3 and 4. For "é"
    // (C3 A9) this gives 3, and the loop makes it (3 << 6) | 0x29 = 0xE9.
    char32_t cp = c & (0xFF >> (largo + 1));
    for (int k = 1; k < largo; ++k) {
        unsigned char d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((d & 0xC0) != 0x80) {
            // Only the first byte is consumed, so the byte that broke the sequence is decoded on
            // its own by the next call.
            ++i;
            return c;
        }
        cp = (cp << 6) | (d & 0x3F);
    }
    i += static_cast<std::size_t>(largo);
    return cp;
}

std::u32string Decodificar(std::string_view s) {
    std::u32string r;
    // A text never has more characters than bytes, so this is enough room.
    r.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) r += Siguiente(s, i);
    return r;
}

// Appends cp as one to four UTF-8 bytes, the reverse of Siguiente: "ñ" (0xF1) becomes C3 B1.
void Anadir(std::string& r, char32_t cp) {
    if (cp < 0x80) {
        r += static_cast<char>(cp);
    } else if (cp < 0x800) {
        r += static_cast<char>(0xC0 | (cp >> 6));
        r += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        r += static_cast<char>(0xE0 | (cp >> 12));
        r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        r += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        r += static_cast<char>(0xF0 | (cp >> 18));
        r += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        r += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Byte offset where character number `n` (0-based) starts; s.size() when past the end.
std::size_t Desplazamiento(std::string_view s, long n) {
    std::size_t i = 0;
    for (long k = 0; k < n && i < s.size(); ++k) Siguiente(s, i);
    return i;
}

// Maps one character to exactly one, so folding a text leaves its character positions unchanged;
// InStr depends on this. 0xF7 is the division sign, not a letter, and "ß" stays as it is.
char32_t Mayuscula(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    switch (c) {
        case 0xFF:
            return 0x178;
        case 0x161:
            return 0x160;
        case 0x17E:
            return 0x17D;
        case 0x153:
            return 0x152;
        default:
            return c;
    }
}

// Mirror of Mayuscula, leaving out the multiplication sign 0xD7. ClaveDe calls it first, so a pair
// missing here would also make the comparison case-sensitive for that letter.
char32_t Minuscula(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    switch (c) {
        case 0x178:
            return 0xFF;
        case 0x160:
            return 0x161;
        case 0x17D:
            return 0x17E;
        case 0x152:
            return 0x153;
        default:
            return c;
    }
}

// Windows-1252 characters 0x80..0x9F; the five codes the page leaves undefined map to the
// C1 controls of the same value, as the system's conversion does, so every byte round-trips.
constexpr char32_t kCp1252Alto[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t DesdeByte(unsigned char b) {
    return (b >= 0x80 && b <= 0x9F) ? kCp1252Alto[b - 0x80] : b;
}

// -1 when the character has no place in the code page.
int AByte(char32_t c) {
    // Outside 0x80..0x9F the code page matches Latin-1, so the code point is the byte. Inside that
    // range the table decides: "€" (0x20AC) is its first entry and gives 0x80.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int k = 0; k < 32; ++k)
        if (kCp1252Alto[k] == c) return 0x80 + k;
    return -1;
}

// Takes a 0-based start and returns a 1-based position, with 0 for no match. An empty b matches at
// the start itself, even at the end of s.
long Buscar(const std::u32string& s, const std::u32string& b, std::size_t desde) {
    if (desde > s.size()) return 0;
    auto it = std::search(s.begin() + static_cast<std::ptrdiff_t>(desde), s.end(), b.begin(), b.end());
    return it == s.end() && !b.empty() ? 0 : static_cast<long>(it - s.begin()) + 1;
}

}  // namespace

std::u32string PuntosDeCodigo(std::string_view s) {
    return Decodificar(s);
}

std::string Utf8(char32_t cp) {
    std::string r;
    Anadir(r, cp);
    return r;
}

long Len(std::string_view s) {
    long n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) Siguiente(s, i);
    return n;
}

std::string Mid(std::string_view s, long inicio, long longitud) {
    // -1 is the mark for "to the end", so only lengths below it are rejected. A start past the end
    // is no error and gives "".
    if (inicio < 1 || longitud < -1) ArgumentoNoValido();
    std::size_t a = Desplazamiento(s, inicio - 1);
    if (longitud == -1) return std::string(s.substr(a));
    // The second offset is counted from a, so only the wanted part is walked: Mid("año", 2, 1) has
    // a = 1 and b = 1 + 2, the two bytes of "ñ".
    std::size_t b = a + Desplazamiento(s.substr(a), longitud);
    return std::string(s.substr(a, b - a));
}

std::string Left(std::string_view s, long n) {
    if (n < 0) ArgumentoNoValido();
    return std::string(s.substr(0, Desplazamiento(s, n)));
}

std::string Right(std::string_view s, long n) {
    if (n < 0) ArgumentoNoValido();
    long largo = Len(s);
    // Asking for more than there is returns the whole text and keeps largo - n positive below.
    if (n >= largo) return std::string(s);
    return std::string(s.substr(Desplazamiento(s, largo - n)));
}

long InStr(long inicio, std::string_view s, std::string_view buscado, bool sinMayusculas) {
    if (inicio < 1) ArgumentoNoValido();
    std::u32string t = Decodificar(s), b = Decodificar(buscado);
    if (sinMayusculas) {
        // Both texts are folded to upper case, so only case is ignored; "a" and "á" still differ.
        for (auto& c : t) c = Mayuscula(c);
        for (auto& c : b) c = Mayuscula(c);
    }
    // This test comes before the one for an empty search text, so an empty s gives 0 even when
    // buscado is also empty.
    if (static_cast<std::size_t>(inicio) > t.size()) return 0;
    if (b.empty()) return inicio;
    return Buscar(t, b, static_cast<std::size_t>(inicio - 1));
}

long InStr(std::string_view s, std::string_view buscado) {
    return InStr(1, s, buscado);
}

long InStrRev(std::string_view s, std::string_view buscado) {
    std::u32string t = Decodificar(s), b = Decodificar(buscado);
    if (b.empty()) return static_cast<long>(t.size());
    // Without this the unsigned subtraction below would wrap to a huge index.
    if (b.size() > t.size()) return 0;
    // Tries starts from the last that fits down to 0; the decrement inside the test lets an
    // unsigned index reach 0 and stop. "ab" in "abab" matches first at index 2, giving 3.
    for (std::size_t i = t.size() - b.size() + 1; i-- > 0;)
        if (std::equal(b.begin(), b.end(), t.begin() + static_cast<std::ptrdiff_t>(i)))
            return static_cast<long>(i) + 1;
    return 0;
}

// Re-encodes each character, so a stray byte comes out as the two-byte form of its Latin-1
// character, unlike in Left or Mid, which copy bytes.
std::string UCase(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) Anadir(r, Mayuscula(Siguiente(s, i)));
    return r;
}

std::string LCase(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) Anadir(r, Minuscula(Siguiente(s, i)));
    return r;
}

std::string LTrim(std::string_view s) {
    std::size_t a = s.find_first_not_of(' ');
    return a == std::string_view::npos ? std::string() : std::string(s.substr(a));
}

std::string RTrim(std::string_view s) {
    std::size_t b = s.find_last_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(0, b + 1));
}

std::string Trim(std::string_view s) {
    // RTrim's temporary lives until the full expression ends, and LTrim returns its own copy, so
    // no view outlasts its text.
    return LTrim(RTrim(s));
}

std::string Space(long n) {
    if (n < 0) ArgumentoNoValido();
    return std::string(static_cast<std::size_t>(n), ' ');
}

std::string String(long n, std::string_view caracter) {
    if (n < 0 || caracter.empty()) ArgumentoNoValido();
    std::size_t i = 0;
    Siguiente(caracter, i);
    // Takes all the bytes of the first character, so String(2, "ñu") gives "ññ".
    std::string uno(caracter.substr(0, i)), r;
    r.reserve(uno.size() * static_cast<std::size_t>(n));
    for (long k = 0; k < n; ++k) r += uno;
    return r;
}

std::string Replace(std::string_view s, std::string_view buscado, std::string_view nuevo) {
    // An empty search text would match without advancing, and the loop would never end.
    if (buscado.empty()) return std::string(s);
    std::string r;
    std::size_t i = 0;
    // Continues after each match in the source, so matches do not overlap and inserted text is not
    // searched again: replacing "aa" by "b" in "aaa" gives "ba".
    for (std::size_t p; (p = s.find(buscado, i)) != std::string_view::npos; i = p + buscado.size()) {
        r.append(s.substr(i, p - i));
        r.append(nuevo);
    }
    r.append(s.substr(i));
    return r;
}

std::string Chr(int codigoCp1252) {
    if (codigoCp1252 < 0 || codigoCp1252 > 255) ArgumentoNoValido();
    std::string r;
    Anadir(r, DesdeByte(static_cast<unsigned char>(codigoCp1252)));
    return r;
}

int Asc(std::string_view s) {
    if (s.empty()) ArgumentoNoValido();
    std::size_t i = 0;
    int b = AByte(Siguiente(s, i));
    // AByte gives -1 outside the code page, which becomes "?" (63), the same substitute that
    // ACp1252 writes.
    return b < 0 ? '?' : b;
}

std::string ACp1252(std::string_view utf8) {
    std::string r;
    r.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        int b = AByte(Siguiente(utf8, i));
        r += static_cast<char>(b < 0 ? '?' : b);
    }
    return r;
}

std::string DesdeCp1252(std::string_view bytes) {
    // Plain ASCII is the same text in both.
    if (std::all_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; }))
        return std::string(bytes);
    std::string r;
    r.reserve(bytes.size() + bytes.size() / 4);
    for (unsigned char b : bytes) Anadir(r, DesdeByte(b));
    return r;
}

CaracterNoGuardable BuscarCaracterNoGuardable(std::string_view s) {
    long posicion = 0;
    for (std::size_t i = 0; i < s.size();) {
        const char32_t c = Siguiente(s, i);
        ++posicion;
        // Controls need their own test because AByte accepts them: it returns those below 0x20
        // unchanged and finds codes such as 0x81 in the table.
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        if (control || AByte(c) < 0) return {true, c, posicion};
    }
    return {};
}

std::string NombrarCaracter(char32_t c) {
    if (c == U'\r' || c == U'\n') return "un salto de línea";
    if (c == U'\t') return "un tabulador";
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
        static const char hex[] = "0123456789ABCDEF";
        std::string h;
        // Builds the hexadecimal from the lowest digit up, with at least two digits: 0x1A gives
        // "A", then "1A", and NUL gives "00".
        for (char32_t v = c; h.size() < 2 || v != 0; v >>= 4) h.insert(h.begin(), hex[v & 0xF]);
        return "el carácter de control 0x" + h;
    }
    return "el carácter «" + Utf8(c) + "» (fuera del código de página Windows-1252)";
}

std::string Caracteres(long n) {
    return std::to_string(n) + (n == 1 ? " carácter" : " caracteres");
}

std::string MotivoTextoNoGuardable(std::string_view s, long largo, std::string_view campo) {
    // The character check comes before the length check, so a text that fails both is reported for
    // its character.
    if (const auto c = BuscarCaracterNoGuardable(s); c.hay)
        return "El dato " + std::string(campo) + " lleva en la posición " + std::to_string(c.posicion) + " " +
               NombrarCaracter(c.caracter) + ", que no se puede guardar: escríbalo sin él.";
    if (const long n = Len(s); largo > 0 && n > largo)
        return "El dato " + std::string(campo) + " tiene " + Caracteres(n) + " y admite " +
               std::to_string(largo) + " como mucho: acórtelo.";
    return {};
}

std::string TextoDeUnaLinea(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Skips the CR of a CR LF pair so that the pair gives one blank, not two. Working on bytes
        // is enough, since CR, LF and tab never occur inside a multi-byte UTF-8 character.
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        r += (s[i] == '\r' || s[i] == '\n' || s[i] == '\t') ? ' ' : s[i];
    }
    return RTrim(r);
}

namespace {

// Sort keys of one character: the letter it is (accent and case left out) and its accent.
struct Clave {
    // Compared first; a difference here settles the order whatever the accents say.
    std::uint32_t primaria;
    std::uint8_t acento;
};

// The numeric order is the tie-break order: Ninguno is lowest, so the plain letter sorts before
// its accented forms.
enum Acento : std::uint8_t {
    Ninguno,
    Grave,
    Agudo,
    Circunflejo,
    Tilde,
    Dieresis,
    Anillo,
    Cedilla,
    Barra,
    Caron,
    Otro
};

Clave ClaveLetra(char base, Acento a) {
    // Letters are two apart to leave a free odd key after each: "n" is 0x30001A, "ñ" takes
    // 0x30001B and "o" is 0x30001C.
    return {0x300000u + static_cast<std::uint32_t>(base - 'a') * 2u, static_cast<std::uint8_t>(a)};
}

Clave ClaveDe(char32_t c) {
    // Lowering first removes case from the keys, so the switch needs only lower-case forms.
    c = Minuscula(c);
    if (c >= 'a' && c <= 'z') return ClaveLetra(static_cast<char>(c), Ninguno);
    if (c >= '0' && c <= '9') return {0x200000u + static_cast<std::uint32_t>(c - '0'), Ninguno};
    switch (c) {
        case 0xE0:
            return ClaveLetra('a', Grave);
        case 0xE1:
            return ClaveLetra('a', Agudo);
        case 0xE2:
            return ClaveLetra('a', Circunflejo);
        case 0xE3:
            return ClaveLetra('a', Tilde);
        case 0xE4:
            return ClaveLetra('a', Dieresis);
        case 0xE5:
            return ClaveLetra('a', Anillo);
        // One character yields one key, so "æ" sorts as an "a" with a mark and not as the two
        // letters "ae"; "œ" and "ß" work the same way.
        case 0xE6:
            return ClaveLetra('a', Otro);
        case 0xE7:
            return ClaveLetra('c', Cedilla);
        case 0xE8:
            return ClaveLetra('e', Grave);
        case 0xE9:
            return ClaveLetra('e', Agudo);
        case 0xEA:
            return ClaveLetra('e', Circunflejo);
        case 0xEB:
            return ClaveLetra('e', Dieresis);
        case 0xEC:
            return ClaveLetra('i', Grave);
        case 0xED:
            return ClaveLetra('i', Agudo);
        case 0xEE:
            return ClaveLetra('i', Circunflejo);
        case 0xEF:
            return ClaveLetra('i', Dieresis);
        case 0xF0:
            return ClaveLetra('d', Otro);
        // "ñ" is a letter of its own, between "n" and "o".
        case 0xF1:
            return {ClaveLetra('n', Ninguno).primaria + 1u, Ninguno};
        case 0xF2:
            return ClaveLetra('o', Grave);
        case 0xF3:
            return ClaveLetra('o', Agudo);
        case 0xF4:
            return ClaveLetra('o', Circunflejo);
        case 0xF5:
            return ClaveLetra('o', Tilde);
        case 0xF6:
            return ClaveLetra('o', Dieresis);
        case 0xF8:
            return ClaveLetra('o', Barra);
        case 0xF9:
            return ClaveLetra('u', Grave);
        case 0xFA:
            return ClaveLetra('u', Agudo);
        case 0xFB:
            return ClaveLetra('u', Circunflejo);
        case 0xFC:
            return ClaveLetra('u', Dieresis);
        case 0xFD:
            return ClaveLetra('y', Agudo);
        case 0xFE:
            return ClaveLetra('t', Otro);
        case 0xFF:
            return ClaveLetra('y', Dieresis);
        case 0xDF:
            return ClaveLetra('s', Otro);
        case 0x161:
            return ClaveLetra('s', Caron);
        case 0x17E:
            return ClaveLetra('z', Caron);
        case 0x153:
            return ClaveLetra('o', Otro);
        case 0x192:
            return ClaveLetra('f', Otro);
        default:
            break;
    }
    // Blanks, punctuation and symbols before digits; other scripts after the Latin letters.
    if (c < 0x250) return {static_cast<std::uint32_t>(c), Ninguno};
    // The offset puts these above "z" (0x300032) and keeps them in code point order among
    // themselves.
    return {0x400000u + static_cast<std::uint32_t>(c), Ninguno};
}

int Signo(long long d) {
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

}  // namespace

int CompararTextoEs(std::string_view a, std::string_view b) {
    // First the letters alone; the accents decide only between texts with the same letters.
    int porAcento = 0;
    // A common start of plain ASCII decides nothing: its letters and accents are the same.
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i] && static_cast<unsigned char>(a[i]) < 0x80) ++i;
    // Both texts agree up to here and the skipped part is ASCII, so the two indexes start level
    // and at the start of a character. They can drift apart later, as equal letters may differ in
    // byte length.
    std::size_t j = i;
    while (i < a.size() && j < b.size()) {
        Clave x = ClaveDe(Siguiente(a, i)), y = ClaveDe(Siguiente(b, j));
        // Widened to a signed type before subtracting, since the unsigned difference would wrap
        // and lose its sign.
        if (x.primaria != y.primaria) return Signo(static_cast<long long>(x.primaria) - y.primaria);
        // Only the first accent difference is kept: "mas" against "más" stores -1 and goes on, in
        // case a later letter differs.
        if (porAcento == 0) porAcento = Signo(static_cast<int>(x.acento) - y.acento);
    }
    // When one text runs out the longer one is greater, before accents count: "más" comes before
    // "masa". A final 0 means equal apart from case, so "Ana" and "ANA" compare as equal though
    // their bytes differ.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return porAcento;
}

}  // namespace vb
