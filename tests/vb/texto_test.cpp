/*
 * Checks the text functions of the vb layer, which take UTF-8 strings but count in characters,
 * with positions from 1. Around them stand the conversion to and from Windows-1252, the Spanish
 * ordering of CompararTextoEs, the Coleccion bag whose keys ignore case, and the functions that
 * find and name what a stored text may not hold. Most tests are tables whose rows are independent.
 * The bag tests are sequences instead, where each call depends on the state left by the ones
 * before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Ayuda.h"
#include "vb/Coleccion.h"
#include "vb/Texto.h"

using namespace vb;

TEST(Texto, CuentaCaracteresNoBytes) {
    // Fourteen characters in sixteen bytes, since ñ and ó take two each. A function that counted
    // bytes would be off by one after the ñ and by two after the ó.
    const std::string s = "Añadir algodón";
    EXPECT_EQ(Len(s), 14);
    EXPECT_EQ(Len(""), 0);
    EXPECT_EQ(Len("€"), 1);
    EXPECT_EQ(Mid(s, 2, 1), "ñ");
    EXPECT_EQ(Mid(s, 12, 2), "dó");
    EXPECT_EQ(Mid(s, 8), "algodón");
    EXPECT_EQ(Mid(s, 14, 5), "n");
    // A start past the end gives empty text, not an error; position 15 is the first one beyond the
    // text.
    EXPECT_EQ(Mid(s, 15), "");
    EXPECT_EQ(Mid(s, 40, 2), "");
    EXPECT_EQ(Mid(s, 3, 0), "");
    EXPECT_EQ(Left(s, 2), "Añ");
    EXPECT_EQ(Left(s, 0), "");
    // A length greater than the text returns it whole, without padding.
    EXPECT_EQ(Left(s, 100), s);
    EXPECT_EQ(Right(s, 3), "dón");
    EXPECT_EQ(Right(s, 100), s);
    EXPECT_EQ(Right(s, 0), "");
    EXPECT_EQ(InStr(s, "ó"), 13);
    EXPECT_EQ(InStr(s, "d"), 4);
    // The search starts at 5, but the position found is still counted from the beginning of the
    // text.
    EXPECT_EQ(InStr(5, s, "d"), 12);
    EXPECT_EQ(InStr(s, "x"), 0);
    // Empty text is found right where the search starts, at 1 or at 3, whereas a start beyond the
    // end gives 0.
    EXPECT_EQ(InStr(s, ""), 1);
    EXPECT_EQ(InStr(3, s, ""), 3);
    EXPECT_EQ(InStr(20, s, "a"), 0);
    EXPECT_EQ(InStr("", "a"), 0);
    // The last argument asks to ignore case, which has to cover Ó and ó as well as the plain
    // letters.
    EXPECT_EQ(InStr(1, s, "ALGODÓN", true), 8);
    EXPECT_EQ(InStr(1, s, "ALGODÓN", false), 0);
    // Searches from the end but returns the position counted from the front.
    EXPECT_EQ(InStrRev(s, "d"), 12);
    EXPECT_EQ(InStrRev(s, "ñ"), 2);
    EXPECT_EQ(InStrRev(s, "z"), 0);
    EXPECT_EQ(InStrRev("ab", "abc"), 0);
}

// Positions start at 1 and lengths at 0, and anything lower raises error 5, unlike values that are
// too large, which are merely clipped. String and Asc need at least one character to work on, and
// Chr ends at 255.
TEST(Texto, ArgumentosNoValidosDanError5) {
    EXPECT_EQ(NumeroDeError([] { Mid("abc", 0); }), 5);
    EXPECT_EQ(NumeroDeError([] { Mid("abc", 1, -2); }), 5);
    EXPECT_EQ(NumeroDeError([] { Left("abc", -1); }), 5);
    EXPECT_EQ(NumeroDeError([] { Right("abc", -1); }), 5);
    EXPECT_EQ(NumeroDeError([] { InStr(0, "abc", "a"); }), 5);
    EXPECT_EQ(NumeroDeError([] { Space(-1); }), 5);
    EXPECT_EQ(NumeroDeError([] { String(2, ""); }), 5);
    EXPECT_EQ(NumeroDeError([] { Chr(256); }), 5);
    EXPECT_EQ(NumeroDeError([] { Asc(""); }), 5);
}

// Each pair is checked in both directions. The row with ÿ, š, ž and œ needs its own treatment,
// because their capitals do not lie at the fixed distance of 32 that joins the other accented
// pairs.
TEST(Texto, MayusculasYMinusculasLatin1) {
    struct Caso {
        const char* minusculas;
        const char* mayusculas;
    } casos[] = {{"ñandú", "ÑANDÚ"},
                 {"acción", "ACCIÓN"},
                 {"pingüino", "PINGÜINO"},
                 {"àâãäåæçèêëìîïòôõöøùûý", "ÀÂÃÄÅÆÇÈÊËÌÎÏÒÔÕÖØÙÛÝ"},
                 {"abc123-_", "ABC123-_"},
                 {"ÿšžœ", "ŸŠŽŒ"},
                 {"", ""}};
    for (auto& c : casos) {
        EXPECT_EQ(UCase(c.minusculas), c.mayusculas);
        EXPECT_EQ(LCase(c.mayusculas), c.minusculas);
    }
    // Characters without a case pair stay as they are.
    EXPECT_EQ(UCase("÷ß€µ"), "÷ß€µ");
    // × and ÷ lie among the accented letters and exactly 32 apart, so a conversion by range alone
    // would turn one into the other.
    EXPECT_EQ(LCase("×"), "×");
}

TEST(Texto, RecortesYRelleno) {
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim(" a  "), " a");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");  // blanks only, as the runtime
    EXPECT_EQ(Space(3), "   ");
    // Just the first character of the second argument is repeated, as a whole character and not as
    // its first byte.
    EXPECT_EQ(String(3, "ñu"), "ñññ");
    EXPECT_EQ(String(0, "x"), "");
    // The inserted text is not searched again; otherwise replacing "-" with "--" would never end.
    EXPECT_EQ(Replace("a-b-c", "-", "--"), "a--b--c");
    // Matches are taken from the left and do not overlap: the first two letters go and the third
    // stays.
    EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");
    // Empty search text changes nothing, though InStr does find it.
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Replace("año", "ñ", "n"), "ano");
}

TEST(Texto, Windows1252IdaYVuelta) {
    EXPECT_EQ(ACp1252("€"), "\x80");
    EXPECT_EQ(ACp1252("Ñ"), "\xD1");
    EXPECT_EQ(ACp1252("ñáü"), "\xF1\xE1\xFC");
    EXPECT_EQ(ACp1252("“x”…"), "\x93x\x94\x85");
    // A character the code page lacks becomes one question mark, not one for each of its bytes.
    EXPECT_EQ(ACp1252("Ω漢"), "??");
    EXPECT_EQ(DesdeCp1252("\x80\xD1"), "€Ñ");
    EXPECT_EQ(Chr(0x80), "€");
    EXPECT_EQ(Chr(209), "Ñ");
    EXPECT_EQ(Chr(65), "A");
    // Asc gives the byte of the first character in the code page, so the euro is 0x80 and not its
    // Unicode number.
    EXPECT_EQ(Asc("€uro"), 0x80);
    EXPECT_EQ(Asc("ñ"), 0xF1);
    EXPECT_EQ(Asc("Ω"), '?');
    // Every byte, the five the page leaves undefined included, comes back as it was.
    std::string todos;
    // Starts at 1 and leaves the zero byte to the loop over Chr and Asc below.
    for (int b = 1; b < 256; ++b) todos += static_cast<char>(b);
    std::string utf8 = DesdeCp1252(todos);
    EXPECT_EQ(Len(utf8), 255);
    EXPECT_EQ(ACp1252(utf8), todos);
    // For 0, Chr must return a text of one zero byte; an empty one would make Asc raise error 5.
    for (int b = 0; b < 256; ++b) EXPECT_EQ(Asc(Chr(b)), b) << b;
}

TEST(Texto, TextoNoUtf8NoSeRompe) {
    // A stray Latin-1 byte counts as one character and is never split.
    std::string s = "a\xF1o";
    EXPECT_EQ(Len(s), 3);
    EXPECT_EQ(Mid(s, 2, 1), "\xF1");
    // These are the first two bytes of the three that form the euro sign. As an incomplete
    // sequence they count one by one.
    EXPECT_EQ(Len("\xE2\x82"), 2);
}

TEST(CompararTextoEs, OrdenaUnaListaEspanola) {
    // Letters decide first (ñ after n, digits before letters, blanks before both); accents only
    // between words with the same letters; case never.
    const std::vector<std::string> esperado = {"",      "1 abeto", "10",    "2",       "a",     "á",
                                               "A b",   "ábaco",   "abeja", "Árbol",   "cacao", "canasta",
                                               "caña",  "cañón",   "casa",  "casas",   "cosa",  "nube",
                                               "Núñez", "ñandú",   "Ñu",    "ósmosis", "oso",   "zorro"};
    // Reversing and then rotating by seven gives a fixed disorder, so a failure can be repeated
    // exactly. No two entries compare equal, which matters because std::sort does not keep the
    // order of equals.
    std::vector<std::string> lista = esperado;
    std::reverse(lista.begin(), lista.end());
    std::rotate(lista.begin(), lista.begin() + 7, lista.end());
    std::sort(lista.begin(), lista.end(),
              [](const std::string& a, const std::string& b) { return CompararTextoEs(a, b) < 0; });
    EXPECT_EQ(lista, esperado);
}

// Letters are compared along the whole word before any accent counts: "camión" comes before
// "camiones" because it is shorter, though against "camion" the accent puts it second. The ñ is a
// letter of its own, so "nz" precedes "ña". Digits go one by one, which puts "10" before "9".
TEST(CompararTextoEs, ReglasPorPares) {
    struct Caso {
        const char* a;
        const char* b;
        int esperado;
    } casos[] = {
        {"a", "á", -1},
        {"á", "b", -1},
        {"n", "ñ", -1},
        {"ñ", "o", -1},
        {"nz", "ña", -1},
        {"Ó", "ó", 0},
        {"o", "ó", -1},
        {"ABC", "abc", 0},
        {"Ñandú", "ñANDÚ", 0},
        {"9", "a", -1},
        {"10", "9", -1},
        {"casa", "casas", -1},
        {"", "a", -1},
        {"", "", 0},
        {"peña", "pena", 1},
        {"camión", "camion", 1},
        {"camión", "camiones", -1},
        {"a b", "ab", -1},
        {"Álvarez", "alvarez", 1},
        {"cañon", "caños", -1},
        {"pingüino", "pinguino", 1},
        {"pingüino", "pinguinos", -1},
        {"00012", "00013", -1},
        {"00012", "00012", 0},
        {"casaÁ", "casaa", 1},
        {"Casa1", "casa1", 0},
        {"pingüino1", "pingüino2", -1},
    };
    for (auto& c : casos) {
        EXPECT_EQ(CompararTextoEs(c.a, c.b), c.esperado) << c.a << " / " << c.b;
        // Swapping the texts must negate the result, which a sort relies on. The results are
        // exactly -1, 0 or 1, not just a sign.
        EXPECT_EQ(CompararTextoEs(c.b, c.a), -c.esperado) << c.b << " / " << c.a;
    }
}

TEST(Coleccion, ClavesSinDistinguirMayusculas) {
    Coleccion c;
    c.Asignar("Codigo_Factoria", Variant("01"));
    c.Asignar("Nombre", Variant("Gin"));
    c.Asignar("Campaña", Variant(2023));
    EXPECT_TRUE(c.Contiene("CODIGO_FACTORIA"));
    EXPECT_EQ(c.Obtener("codigo_factoria"), Variant("01"));
    EXPECT_EQ(c.Obtener("CAMPAÑA"), Variant(2023));
    EXPECT_FALSE(c.Contiene("Campana"));  // ñ is no n
    // A missing key yields Null instead of an error, so Contiene is what tells it from a key that
    // holds Null.
    EXPECT_TRUE(c.Obtener("NoExiste").esNull());
    // Replacing moves the entry to the end, as the original removes and adds.
    c.Asignar("NOMBRE", Variant("Otra"));
    ASSERT_EQ(c.Count(), 3u);
    // The replaced entry also takes the spelling of the last assignment, "NOMBRE" for "Nombre".
    EXPECT_EQ(c.Entradas().back().first, "NOMBRE");
    EXPECT_EQ(c.Obtener("nombre"), Variant("Otra"));
    c.Quitar("codigo_FACTORIA");
    EXPECT_EQ(c.Count(), 2u);
    // Removing a key that is not there is no error and leaves the count as it was.
    c.Quitar("no está");
    EXPECT_EQ(c.Count(), 2u);
    c.Vaciar();
    EXPECT_EQ(c.Count(), 0u);
    EXPECT_TRUE(MismoNombre("Peso_Neto", "PESO_NETO"));
    EXPECT_FALSE(MismoNombre("Pesó", "Peso"));
}

// A bag filled, emptied in the middle and filled again (a record read after another, a value replaced)
// finds every key under any case, the ones beyond ASCII too, and nothing it no longer holds.
TEST(Coleccion, ClavesHalladasTrasQuitarYReemplazarEnMedio) {
    Coleccion c;
    const std::vector<std::string> claves = {"Id",         "Id_Tercero", "Id_Entrega",     "Fecha",
                                             "Fecha_Alta", "Campaña",    "Año_Cosecha",    "Peso_Neto",
                                             "Peso_Bruto", "Numero",     "Numero_Entrega", "Usuario"};
    // Each value is the key's place in the list. If a removal left the lookup pointing at old
    // places, the number returned would be that of a neighbour.
    for (std::size_t i = 0; i < claves.size(); ++i)
        c.Asignar(claves[i], Variant(static_cast<std::int32_t>(i)));
    // Both removals are from the middle, so the entries behind them move forward; the two
    // replacements that follow move their keys to the end.
    c.Quitar("ID_TERCERO");
    c.Quitar("campaña");
    c.Asignar("fecha", Variant(std::string("nueva")));
    c.Asignar("AÑO_COSECHA", Variant(std::string("otro")));
    struct Caso {
        std::string clave;
        Variant esperado;
    };
    // Beyond the surviving keys it asks for the two removed ones, for "Numero_", which is just the
    // beginning of a key, and for "Ano_Cosecha", which differs by the ñ. These four must give
    // Null.
    const std::vector<Caso> casos = {
        {"id", Variant(std::int32_t{0})},
        {"ID_ENTREGA", Variant(std::int32_t{2})},
        {"Fecha", Variant(std::string("nueva"))},
        {"fecha_alta", Variant(std::int32_t{4})},
        {"año_cosecha", Variant(std::string("otro"))},
        {"PESO_NETO", Variant(std::int32_t{7})},
        {"peso_bruto", Variant(std::int32_t{8})},
        {"NUMERO", Variant(std::int32_t{9})},
        {"numero_entrega", Variant(std::int32_t{10})},
        {"USUARIO", Variant(std::int32_t{11})},
        {"Id_Tercero", Variant(Null)},
        {"CAMPAÑA", Variant(Null)},
        {"Numero_", Variant(Null)},
        {"Ano_Cosecha", Variant(Null)},
    };
    for (const Caso& caso : casos) EXPECT_EQ(c.Obtener(caso.clave), caso.esperado) << caso.clave;
    // Twelve keys less the two removed; the replacements must not add entries.
    ASSERT_EQ(c.Count(), claves.size() - 2);
    EXPECT_EQ(c.Entradas().back().first, "AÑO_COSECHA");
}

// What no stored text may hold, and how a message names it: the bytes a pasted cell or a damaged
// package brings, and characters the authority's code page lacks; the code page's own letters pass.
TEST(Texto, CaracterNoGuardableYSuNombre) {
    struct Caso {
        std::string texto;
        bool hay;
        long posicion;
        std::string nombre;
    };
    // The position is that of the first offending character, counted in characters: the control
    // after "Ñandú " is at 7. A carriage return with its line feed is named as one line break. The
    // text with the zero byte gives its length, since the literal alone would end there. Character
    // U+0085 is a control and is refused, while "…", which the code page stores as byte 0x85,
    // passes.
    const std::vector<Caso> casos = {
        {"J-7\r\n", true, 4, "un salto de línea"},
        {"J-7\n", true, 4, "un salto de línea"},
        {"a\tb", true, 2, "un tabulador"},
        {std::string("ab\0c", 4), true, 3, "el carácter de control 0x00"},
        {"x\x1A", true, 2, "el carácter de control 0x1A"},
        {"\x1B[0m", true, 1, "el carácter de control 0x1B"},
        {"Ñandú \u0085", true, 7, "el carácter de control 0x85"},
        {"ok 😀", true, 4, "el carácter «😀» (fuera del código de página Windows-1252)"},
        {"中", true, 1, "el carácter «中» (fuera del código de página Windows-1252)"},
        {"Peñaflor “Sur” 25€ … ÀÿŒ", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto r = BuscarCaracterNoGuardable(c.texto);
        EXPECT_EQ(r.hay, c.hay);
        // With nothing found, the position and the character are not part of what is checked.
        if (!c.hay) continue;
        EXPECT_EQ(r.posicion, c.posicion);
        EXPECT_EQ(NombrarCaracter(r.caracter), c.nombre);
    }
}

TEST(Texto, MotivoDeUnTextoQueNoSeGuarda) {
    // Five characters fit well within 15, so the reason here is the line break, and the position
    // is given so that the user can find it.
    EXPECT_EQ(
        MotivoTextoNoGuardable("J-7\r\n", 15, "Identificador Jaula"),
        "El dato Identificador Jaula lleva en la posición 4 un salto de línea, que no se puede guardar: "
        "escríbalo sin él.");
    EXPECT_EQ(MotivoTextoNoGuardable("ñññ", 2, "Turno"),
              "El dato Turno tiene 3 caracteres y admite 2 como mucho: acórtelo.");
    EXPECT_EQ(MotivoTextoNoGuardable("SN", 1, "Marca"),
              "El dato Marca tiene 2 caracteres y admite 1 como mucho: acórtelo.");
    // Characters count, not bytes; a field without a declared length takes any.
    EXPECT_EQ(MotivoTextoNoGuardable("ññ", 2, "Turno"), "");
    // A limit of 0 stands for no declared length; taken literally it would refuse any text at all.
    EXPECT_EQ(MotivoTextoNoGuardable(std::string(300, 'a'), 0, "Notas"), "");
}

// A count of one is singular in every message that says how many characters a text has or takes.
TEST(Texto, UnCaracterEnSingular) {
    EXPECT_EQ(Caracteres(1), "1 carácter");
    // Zero takes the plural in Spanish, so the singular must be tied to 1 exactly and not to
    // anything below 2.
    EXPECT_EQ(Caracteres(0), "0 caracteres");
    EXPECT_EQ(Caracteres(2), "2 caracteres");
    EXPECT_EQ(Caracteres(100), "100 caracteres");
}

TEST(Texto, TextoPegadoEnUnaLinea) {
    // Breaks and tabs at the end are dropped, and those inside become one blank each, with "\r\n"
    // counted as a single break so that it leaves no double blank. Blanks at the front are kept,
    // so this is not a Trim.
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"J-7\r\n", "J-7"},
        {"Calle\r\nMayor 3\r\n", "Calle Mayor 3"},
        {"a\tb\tc\t", "a b c"},
        {"uno\rdos\ntres", "uno dos tres"},
        {"  con blancos delante  ", "  con blancos delante"},
        {"sin nada", "sin nada"},
    };
    for (const auto& [pegado, queda] : casos) EXPECT_EQ(TextoDeUnaLinea(pegado), queda) << pegado;
}
