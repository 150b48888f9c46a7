#pragma once
// String functions of the runtime. Texts are UTF-8; every position and length counts
// characters (code points), 1-based where the runtime is.
#include <string>
#include <string_view>

namespace vb {

// Code points of a UTF-8 text (a byte that starts no valid sequence is its Latin-1 character), and
// one code point written back as UTF-8.
std::u32string PuntosDeCodigo(std::string_view s);
std::string Utf8(char32_t cp);

long Len(std::string_view s);
std::string Mid(std::string_view s, long inicio, long longitud = -1);  // error 5 when inicio < 1
std::string Left(std::string_view s, long n);
std::string Right(std::string_view s, long n);
// 1-based position of `buscado` from `inicio`, 0 when absent; `sinMayusculas` = vbTextCompare.
long InStr(long inicio, std::string_view s, std::string_view buscado, bool sinMayusculas = false);
long InStr(std::string_view s, std::string_view buscado);
long InStrRev(std::string_view s, std::string_view buscado);
// Upper and lower case over the whole Latin-1 range ("ó" <-> "Ó", "ñ" <-> "Ñ").
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);
std::string Trim(std::string_view s);  // blanks (spaces) only, as the runtime
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string Space(long n);
std::string String(long n, std::string_view caracter);  // first character of `caracter`
std::string Replace(std::string_view s, std::string_view buscado, std::string_view nuevo);
std::string Chr(int codigoCp1252);
int Asc(std::string_view s);  // Windows-1252 code of the first character; error 5 on ""

// Windows-1252 both ways: one byte per character. Characters outside the code page become "?".
std::string ACp1252(std::string_view utf8);
std::string DesdeCp1252(std::string_view bytes);

// The first character of a text that no stored text may hold: a control character (a line break, a
// tab, a NUL, 0x1A…) or one Windows-1252 cannot write, which the authority's files would carry as "?"
// or cut a record with. U+0000 stands for "none", so a NUL found is told apart by `hay`.
struct CaracterNoGuardable {
    bool hay = false;
    char32_t caracter = 0;
    long posicion = 0;  // 1-based, in characters
};
CaracterNoGuardable BuscarCaracterNoGuardable(std::string_view s);
// How a message names that character: "un salto de línea", "un tabulador", "el carácter de control
// 0x1A", "el carácter «中» (fuera del código de página Windows-1252)".
std::string NombrarCaracter(char32_t c);
// A count of characters as a message says it: "1 carácter", "40 caracteres".
std::string Caracteres(long n);
// What a text stored in a field of `largo` characters (0: no limit) may not be, in the program's words
// about the field `campo`; empty when it may be stored.
std::string MotivoTextoNoGuardable(std::string_view s, long largo, std::string_view campo);
// A text pasted into a one-line box: each line break (CR LF, CR or LF) and each tab becomes one blank,
// and the blanks at its end go.
std::string TextoDeUnaLinea(std::string_view s);

// Text comparison of the original database: case-insensitive, accents weigh less than letters,
// Spanish order ("ñ" after "n"). Returns <0, 0, >0. Used by the data layer's collation.
int CompararTextoEs(std::string_view a, std::string_view b);

}  // namespace vb
