/*
 * Checks the runtime that gives C++ code the behaviour of Visual Basic values: how a Variant gets
 * its type, and how it is converted, compared, added and rounded. Most tests walk a table of
 * inputs and expected results, and failures are read as runtime error numbers through
 * NumeroDeError, where 0 means that nothing was raised. Two rules run through the tables: texts
 * are read and written with the Spanish comma and thousands point, except in Val and Str, and
 * halves round to the even neighbour. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Ayuda.h"
#include "vb/Conversion.h"

using namespace vb;

TEST(Errores, DescripcionesEnEspanolYFuentePorDefecto) {
    struct Caso {
        long numero;
        const char* texto;
    } casos[] = {{5, "Llamada a procedimiento o argumento no válidos"},
                 {6, "Desbordamiento"},
                 {9, "Subíndice fuera del intervalo"},
                 {11, "División por cero"},
                 {13, "No coinciden los tipos"},
                 {94, "Uso no válido de Null"}};
    for (auto& c : casos) {
        // The number alone is enough to get the text and the default source; callers need not
        // supply either.
        ErrorVB e = ErrorDelSistema(c.numero);
        EXPECT_EQ(e.numero, c.numero);
        EXPECT_EQ(e.descripcion, c.texto);
        EXPECT_STREQ(e.what(), c.texto);
        EXPECT_EQ(e.fuente, "VEXADesmotadora");
    }
    // An unknown number gives an empty text and not another error, so describing an error cannot
    // itself fail.
    EXPECT_EQ(DescripcionError(12345), "");
    // A second argument replaces the default source.
    EXPECT_EQ(ErrorDelSistema(13, "clsBalas").fuente, "clsBalas");
}

TEST(Variant, TiposYCodigosDeVarType) {
    // The C++ type of the argument decides the Variant's type, not the size of the value: a plain
    // int 5 is a Long, and an Integer needs an explicit int16_t.
    struct Caso {
        Variant v;
        Tipo t;
    } casos[] = {{Variant(), Tipo::Empty},
                 {Variant(Null), Tipo::Null},
                 {Variant(std::int16_t{3}), Tipo::Integer},
                 {Variant(5), Tipo::Long},
                 {Variant(5L), Tipo::Long},
                 {Variant(1.5f), Tipo::Single},
                 {Variant(1.5), Tipo::Double},
                 {Variant(Moneda{15000}), Tipo::Currency},
                 {Variant(Fecha(1)), Tipo::Date},
                 {Variant("x"), Tipo::String},
                 {Variant(true), Tipo::Boolean},
                 {Variant(std::uint8_t{7}), Tipo::Byte}};
    for (auto& c : casos) EXPECT_EQ(c.v.tipo(), c.t) << static_cast<int>(c.t);
    // These are the VarType codes of Visual Basic, so the enumeration's values must not be
    // renumbered.
    EXPECT_EQ(static_cast<int>(Tipo::Boolean), 11);
    EXPECT_EQ(static_cast<int>(Tipo::Byte), 17);
    // True counts as -1, which matters wherever a Boolean enters a sum or a comparison.
    EXPECT_EQ(Variant(true).numero(), -1.0);
    // Moneda is built from ten-thousandths: 12345 stands for 1.2345.
    EXPECT_EQ(Variant(Moneda{12345}).numero(), 1.2345);
    EXPECT_TRUE(Variant(Moneda{1}).esNumero());
    // esNumero asks for the stored type only. IsNumeric, tested further down, is wider and accepts
    // both a Boolean and the text of a number.
    EXPECT_FALSE(Variant(true).esNumero());
    EXPECT_FALSE(Variant("5").esNumero());
}

TEST(Variant, MatrizFueraDeLimitesDaError9) {
    // The arguments are sizes, while UBound1 and UBound2 give the last index, one less. Only the
    // second dimension grows with AnadirFila; cells already filled keep their value and the new
    // ones are Empty.
    Matriz m(2, 1);
    m(1, 0) = Variant("b");
    EXPECT_EQ(m.UBound1(), 1);
    EXPECT_EQ(m.UBound2(), 0);
    m.AnadirFila();
    EXPECT_EQ(m.UBound2(), 1);
    EXPECT_EQ(m(1, 0), Variant("b"));
    EXPECT_TRUE(m(0, 1).esEmpty());
    // Each index is one past its own end while the other is valid, so both limits are checked
    // separately.
    EXPECT_EQ(NumeroDeError([&] { m(2, 0); }), 9);
    EXPECT_EQ(NumeroDeError([&] { m(0, 2); }), 9);
    Matriz vacia;
    // With -1 as upper bound, a loop from 0 to UBound2 does not run at all for an empty matrix.
    EXPECT_EQ(vacia.UBound2(), -1);
    EXPECT_EQ(NumeroDeError([&] { vacia(0, 0); }), 9);
}

TEST(Conversion, EnterosRedondeanAlParYLeenTextosEspanoles) {
    struct Caso {
        Variant v;
        long esperado;
    } casos[] = {
        {Variant(2.5), 2},           {Variant(3.5), 4},         {Variant(-2.5), -2}, {Variant(-3.5), -4},
        {Variant(2.4999), 2},        {Variant(2.5001), 3},      {Variant(0.5), 0},   {Variant(1.5), 2},
        {Variant("12,5"), 12},       {Variant("13,5"), 14},     {Variant(" 7 "), 7}, {Variant("1.234"), 1234},
        {Variant("-3"), -3},         {Variant(true), -1},       {Variant(false), 0}, {Variant(), 0},
        {Variant(Moneda{25000}), 2}, {Variant(Fecha(1.75)), 2}, {Variant(1.5f), 2},
    };
    for (auto& c : casos) {
        // Every value in the table fits in 16 bits, so both functions must agree; larger values
        // belong in the tests of limits.
        EXPECT_EQ(CLng(c.v), c.esperado) << Texto(c.v);
        EXPECT_EQ(CInt(c.v), c.esperado) << Texto(c.v);
    }
}

TEST(Conversion, ErroresDeConversion) {
    // Three families of error: 94 for Null, 13 for a text that cannot be read, 6 for a value
    // outside the range of the target. The calls are wrapped in functions so that each one is
    // raised inside NumeroDeError and not while the table is built. An impossible day such as
    // 31/02/2023 counts as unreadable, not as out of range.
    struct Caso {
        const char* nombre;
        std::function<void()> f;
        long error;
    } casos[] = {
        {"CLng Null", [] { CLng(Variant(Null)); }, 94},
        {"CInt Null", [] { CInt(Variant(Null)); }, 94},
        {"CDbl Null", [] { CDbl(Variant(Null)); }, 94},
        {"CStr Null", [] { CStr(Variant(Null)); }, 94},
        {"CBool Null", [] { CBool(Variant(Null)); }, 94},
        {"CDate Null", [] { CDate(Variant(Null)); }, 94},
        {"CLng abc", [] { CLng(Variant("abc")); }, 13},
        {"CDbl vacio", [] { CDbl(Variant("")); }, 13},
        {"CDbl 1,2,3", [] { CDbl(Variant("1,2,3")); }, 13},
        {"CBool quizas", [] { CBool(Variant("quizás")); }, 13},
        {"CDate abc", [] { CDate(Variant("abc")); }, 13},
        {"CDate 31/02/2023", [] { CDate(Variant("31/02/2023")); }, 13},
        {"CLng 2147483648", [] { CLng(Variant(2147483648.0)); }, 6},
        {"CLng -2147483649", [] { CLng(Variant(-2147483649.0)); }, 6},
        {"CInt 32768", [] { CInt(Variant(32768)); }, 6},
        {"CInt 32767,5", [] { CInt(Variant(32767.5)); }, 6},
        {"CByte -1", [] { CByte(Variant(-1)); }, 6},
        {"CByte 256", [] { CByte(Variant(256)); }, 6},
        {"CSng 1e39", [] { CSng(Variant(1e39)); }, 6},
        {"CCur 1e16", [] { CCur(Variant(1e16)); }, 6},
        {"CDate 1e7", [] { CDate(Variant(1e7)); }, 6},
    };
    // A call that raised nothing would return 0 and fail here, since no expected number is 0.
    for (auto& c : casos) EXPECT_EQ(NumeroDeError(c.f), c.error) << c.nombre;
}

TEST(Conversion, LimitesQueCaben) {
    EXPECT_EQ(CLng(Variant(2147483647.0)), 2147483647);
    EXPECT_EQ(CLng(Variant(-2147483648.0)), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(CInt(Variant(-32768)), -32768);
    // Rounding comes before the range check: 32767.4 becomes 32767 and fits, while 32767.5 becomes
    // 32768 and raises error 6 in the test above.
    EXPECT_EQ(CInt(Variant(32767.4)), 32767);
    EXPECT_EQ(CByte(Variant(255)), 255);
    // 254.5 goes to the even 254, so it stays inside the byte.
    EXPECT_EQ(CByte(Variant(254.5)), 254);
    EXPECT_EQ(CByte(Variant(0)), 0);
}

TEST(Conversion, CBoolDeNumerosYTextos) {
    // Anything other than zero is true, without rounding first, so 0.1 counts. Texts may be the
    // Spanish or the English word in either case, or a number: "0" is false and "12,5" true. Other
    // words raise error 13.
    struct Caso {
        Variant v;
        bool esperado;
    } casos[] = {{Variant(0), false},     {Variant(1), true},           {Variant(-1), true},
                 {Variant(0.1), true},    {Variant("Verdadero"), true}, {Variant("falso"), false},
                 {Variant("True"), true}, {Variant("FALSE"), false},    {Variant("0"), false},
                 {Variant("12,5"), true}, {Variant(), false},           {Variant(true), true}};
    for (auto& c : casos) EXPECT_EQ(CBool(c.v), c.esperado) << Texto(c.v);
}

TEST(Conversion, CDblYCCurLeenLaConvencionEspanola) {
    // A point is ambiguous and is settled by what follows: in "1.234.567" it separates groups of
    // three digits, while in "12.5" and "1234.5" it can only be the decimal sign. A comma is the
    // decimal sign, even with nothing before it, as in ",5".
    struct Caso {
        const char* texto;
        double esperado;
    } casos[] = {{"1.234,5", 1234.5},    {"12,5", 12.5}, {"12.5", 12.5}, {"-12,5", -12.5},
                 {"1.234.567", 1234567}, {"0,25", 0.25}, {",5", 0.5},    {"1e3", 1000},
                 {"-3E2", -300},         {"+7", 7},      {" 7 ", 7},     {"1234.5", 1234.5},
                 {"1,5e2", 150}};
    for (auto& c : casos) EXPECT_DOUBLE_EQ(CDbl(Variant(c.texto)), c.esperado) << c.texto;
    EXPECT_EQ(CCur(Variant("1.234,5678")).diezmilesimas, 12345678);
    EXPECT_EQ(CCur(Variant(0.00005)).diezmilesimas, 0);  // half to even at the 4th place
    // 2.00015 is 20001.5 ten-thousandths, a half, which goes up to the even 20002.
    EXPECT_EQ(CCur(Variant(2.00015)).diezmilesimas, 20002);
    EXPECT_FLOAT_EQ(CSng(Variant("0,1")), 0.1f);
    // The whole part of a serial is the day and the fraction the time, so 45214.5 is noon of
    // 15/10/2023, the day the next line reads from text.
    EXPECT_EQ(CDate(Variant(45214.5)).serial, 45214.5);
    EXPECT_EQ(CDate(Variant("15/10/2023")).serial, 45214.0);
}

TEST(Conversion, LeerNumeroRechazaLoQueNoEsNumero) {
    // Groups of digits must be complete: "1.23.456" fails for its group of two. A point after the
    // comma is refused too, as in "1,234.5". Blanks are allowed around a number but not inside it,
    // which is where LeerNumero differs from Val.
    const char* malos[] = {"",  "   ", "abc", "12abc", "1,2,3", "1..2",   "1.2.3",   ".",        ",",
                           "-", "1e",  "e5",  "1 2",   "1.2,5", "12,5.3", "1,234.5", "1.23.456", "12.34.567"};
    for (auto* t : malos) {
        double d;
        // Both functions are checked on each text because they have to agree: a text IsNumeric
        // accepted but LeerNumero refused would break code that asks first and converts
        // afterwards.
        EXPECT_FALSE(LeerNumero(t, d)) << t;
        EXPECT_FALSE(IsNumeric(Variant(t))) << t;
    }
}

TEST(Conversion, IsNumericYIsDate) {
    for (auto* t : {"12,5", "1.234,5", "-3", " 7 ", "1e3", "12.5", "0"})
        EXPECT_TRUE(IsNumeric(Variant(t))) << t;
    EXPECT_TRUE(IsNumeric(Variant(3)));
    EXPECT_TRUE(IsNumeric(Variant(true)));
    EXPECT_FALSE(IsNumeric(Variant(Null)));
    // Asking and converting are not the same here: a date is not numeric although CLng converts
    // it, and below a plain number is no date although CDate takes it.
    EXPECT_FALSE(IsNumeric(Variant(Fecha(1))));
    EXPECT_TRUE(IsDate(Variant("15/10/2023")));
    EXPECT_TRUE(IsDate(Variant(Fecha(3))));
    EXPECT_FALSE(IsDate(Variant("31/02/2023")));
    EXPECT_FALSE(IsDate(Variant(45000)));
    EXPECT_FALSE(IsDate(Variant(Null)));
    EXPECT_TRUE(IsNull(Variant(Null)));
    EXPECT_TRUE(IsEmpty(Variant()));
    // Only a Variant without a value is Empty; a text of length zero is a value.
    EXPECT_FALSE(IsEmpty(Variant("")));
}

// Str writes "." as decimal point whatever the conventions, and a blank where the sign would be.
TEST(Conversion, StrDejaSitioAlSigno) {
    struct Caso {
        Variant v;
        const char* esperado;
    } casos[] = {
        {Variant(12.5), " 12.5"}, {Variant(-3.25), "-3.25"}, {Variant(0L), " 0"},
        {Variant("7"), " 7"},     {Variant(1e20), " 1E+20"},
    };
    // The text "7" gets the leading blank too, because it is read as a number first; that is also
    // why "abc" raises error 13 below.
    for (const auto& c : casos) EXPECT_EQ(Str(c.v), c.esperado);
    EXPECT_EQ(NumeroDeError([] { Str(Variant(Null)); }), 94);
    EXPECT_EQ(NumeroDeError([] { Str(Variant("abc")); }), 13);
}

TEST(Conversion, CStrDeCadaTipo) {
    struct Caso {
        Variant v;
        const char* esperado;
    } casos[] = {
        {Variant(), ""},
        {Variant(true), "Verdadero"},
        {Variant(false), "Falso"},
        {Variant(12.5), "12,5"},
        {Variant(-3.0), "-3"},
        {Variant(0.0), "0"},
        {Variant(0.1 + 0.2), "0,3"},
        {Variant(1234567.0), "1234567"},
        {Variant(1e20), "1E+20"},
        {Variant(0.00001), "1E-05"},
        {Variant(0.0001), "0,0001"},
        {Variant(0.1f), "0,1"},
        {Variant(12345678.0f), "1,234568E+07"},
        {Variant(std::int16_t{-7}), "-7"},
        {Variant(std::uint8_t{200}), "200"},
        {Variant(Moneda{12345000}), "1234,5"},
        {Variant(Moneda{-1}), "-0,0001"},
        {Variant("texto"), "texto"},
        {Variant(Fecha(43232.0)), "12/05/2018"},
        {Variant(Fecha(43232.0 + (10 * 3600 + 11 * 60 + 12) / 86400.0)), "12/05/2018 10:11:12"},
        {Variant(Fecha((10 * 3600 + 11 * 60 + 12) / 86400.0)), "10:11:12"},
        {Variant(Fecha(0)), "00:00:00"},
        {Variant(Fecha(1)), "31/12/1899"},
    };
    for (auto& c : casos) EXPECT_EQ(CStr(c.v), c.esperado);
    // CStr raises error 94 for Null, but Texto gives an empty text, which lets the failure
    // messages of these tests print any value.
    EXPECT_EQ(Texto(Variant(Null)), "");
}

TEST(Val, LeeElNumeroDelPrincipio) {
    // Reads as far as the text makes sense and ignores the rest, so "12abc" gives 12 and "abc" 0.
    // Blanks, tabs and line ends are skipped even between digits: "  1 2" is 12. Only the point is
    // decimal, so "1,5" stops at 1. Hexadecimal values of up to 16 bits are taken as signed:
    // &HFFFF is -1, while &H10000 no longer fits and is 65536.
    struct Caso {
        const char* texto;
        double esperado;
    } casos[] = {{"12abc", 12},      {"  1 2", 12},      {"1.5", 1.5},   {"1,5", 1},
                 {"&H1F", 31},       {"&h1f", 31},       {"&O17", 15},   {"", 0},
                 {"-3e2", -300},     {"abc", 0},         {"  -  5", -5}, {"+4", 4},
                 {".5", 0.5},        {"-.5", -0.5},      {"5.", 5},      {"1e", 1},
                 {"2d2", 200},       {"0012", 12},       {"--5", 0},     {"&HFFFF", -1},
                 {"&H8000", -32768}, {"&H10000", 65536}, {"12-3", 12},   {"1 000 000", 1000000},
                 {"\t7\r\n", 7}};
    for (auto& c : casos) EXPECT_DOUBLE_EQ(Val(c.texto), c.esperado) << c.texto;
    // Unreadable text gives 0, but a number too large for a Double is still an error.
    EXPECT_EQ(NumeroDeError([] { Val("1e400"); }), 6);
}

TEST(Comparacion, ReglasDelRuntime) {
    // The result is -1, 0 or 1. The types of both sides choose the rule: Empty equals both 0 and
    // the empty text, and a text set against a date is read as a date, so serial 45214 equals
    // "15/10/2023".
    struct Caso {
        Variant a, b;
        int esperado;
    } casos[] = {
        {Variant(2), Variant(10), -1},
        {Variant("2"), Variant("10"), 1},  // texts compare as texts
        {Variant(10), Variant("9"), 1},    // a number against a numeric text compares as numbers
        {Variant(10), Variant("12,5"), -1},
        {Variant(5), Variant("abc"), -1},  // a number is smaller than a text that is no number
        {Variant("abc"), Variant(5), 1},
        {Variant("a"), Variant("B"), 1},  // binary compare: lower case after upper case
        {Variant("abc"), Variant("abc"), 0},
        {Variant(), Variant(0), 0},
        {Variant(), Variant(""), 0},
        {Variant(), Variant("a"), -1},
        {Variant(true), Variant(-1), 0},
        {Variant(std::int16_t{3}), Variant(3.0), 0},
        {Variant(Fecha(45000)), Variant(45000), 0},
        {Variant(Fecha(45214)), Variant("15/10/2023"), 0},
        {Variant(Fecha(45214)), Variant("16/10/2023"), -1},
        {Variant(Moneda{10000}), Variant(1), 0},
        {Variant(Moneda{1}), Variant(Moneda{2}), -1},
    };
    for (auto& c : casos) {
        EXPECT_EQ(Comparar(c.a, c.b), c.esperado) << Texto(c.a) << " vs " << Texto(c.b);
        // Swapping the sides must only change the sign, so every row also tests the rule with its
        // types reversed.
        EXPECT_EQ(Comparar(c.b, c.a), -c.esperado) << Texto(c.b) << " vs " << Texto(c.a);
    }
    EXPECT_TRUE(Igual(Variant(3), Variant("3")));
    // Null cannot be ordered or matched, on either side; callers have to test for it with IsNull
    // beforehand.
    EXPECT_EQ(NumeroDeError([] { Comparar(Variant(Null), Variant(1)); }), 94);
    EXPECT_EQ(NumeroDeError([] { Igual(Variant(1), Variant(Null)); }), 94);
}

TEST(Aritmetica, PropagaNullYPromueveTipos) {
    // The results are computed while the table is built, so an error raised by one row stops the
    // test before any row is compared.
    struct Caso {
        const char* nombre;
        Variant r;
        Variant esperado;
    } casos[] = {
        {"Integer+Integer", Sumar(Variant(std::int16_t{2}), Variant(std::int16_t{3})),
         Variant(std::int16_t{5})},
        {"Integer desborda a Long", Sumar(Variant(std::int16_t{32767}), Variant(std::int16_t{1})),
         Variant(32768)},
        {"Long desborda a Double", Sumar(Variant(2147483647), Variant(1)), Variant(2147483648.0)},
        {"Byte+Byte", Sumar(Variant(std::uint8_t{200}), Variant(std::uint8_t{55})),
         Variant(std::uint8_t{255})},
        {"Byte desborda a Integer", Sumar(Variant(std::uint8_t{200}), Variant(std::uint8_t{100})),
         Variant(std::int16_t{300})},
        {"Long+Double", Sumar(Variant(2), Variant(0.5)), Variant(2.5)},
        {"Long+Single es Double", Sumar(Variant(2), Variant(0.5f)), Variant(2.5)},
        {"Texto+Texto concatena", Sumar(Variant("1"), Variant("2")), Variant("12")},
        {"Texto numerico+numero suma", Sumar(Variant("1,5"), Variant(2)), Variant(3.5)},
        {"Empty+Empty", Sumar(Variant(), Variant()), Variant(std::int16_t{0})},
        {"Empty+Texto", Sumar(Variant(), Variant("a")), Variant("a")},
        {"Fecha+dias", Sumar(Variant(Fecha(45000)), Variant(2)), Variant(Fecha(45002))},
        {"Null+1", Sumar(Variant(Null), Variant(1)), Variant(Null)},
        {"1-Null", Restar(Variant(1), Variant(Null)), Variant(Null)},
        {"Null*2", Multiplicar(Variant(Null), Variant(2)), Variant(Null)},
        {"Null/2", Dividir(Variant(Null), Variant(2)), Variant(Null)},
        {"Fecha-Fecha", Restar(Variant(Fecha(45002.5)), Variant(Fecha(45000))), Variant(2.5)},
        {"Fecha-dias", Restar(Variant(Fecha(45002)), Variant(2)), Variant(Fecha(45000))},
        {"Long*Long", Multiplicar(Variant(100000), Variant(100000)), Variant(1e10)},
        {"Long/Long", Dividir(Variant(7), Variant(2)), Variant(3.5)},
        {"Integer/Integer es Single", Dividir(Variant(std::int16_t{7}), Variant(std::int16_t{2})),
         Variant(3.5f)},
        {"Moneda+Double", Sumar(Variant(Moneda{10000}), Variant(0.5)), Variant(Moneda{15000})},
        {"Moneda*Moneda", Multiplicar(Variant(Moneda{15000}), Variant(Moneda{20000})),
         Variant(Moneda{30000})},
        {"Boolean+Boolean", Sumar(Variant(true), Variant(true)), Variant(std::int16_t{-2})},
        {"Null&Null", Concatenar(Variant(Null), Variant(Null)), Variant(Null)},
        {"Null&texto", Concatenar(Variant(Null), Variant("a")), Variant("a")},
        {"numero&numero", Concatenar(Variant(1.5), Variant(2)), Variant("1,52")},
        {"Empty&Null", Concatenar(Variant(), Variant(Null)), Variant("")},
    };
    // Two Null results count as equal in this comparison, unlike in Igual, which raises error 94
    // for them.
    for (auto& c : casos) EXPECT_EQ(c.r, c.esperado) << c.nombre << ": " << Texto(c.r);
}

TEST(Aritmetica, Errores) {
    // Dividing by zero has two errors: 11 in general, but 6 when the dividend is zero as well.
    EXPECT_EQ(NumeroDeError([] { Dividir(Variant(1), Variant(0)); }), 11);
    EXPECT_EQ(NumeroDeError([] { Dividir(Variant(0), Variant(0)); }), 6);
    EXPECT_EQ(NumeroDeError([] { Sumar(Variant("abc"), Variant(1)); }), 13);
    EXPECT_EQ(NumeroDeError([] { Multiplicar(Variant(1e300), Variant(1e300)); }), 6);
    // 2958465 is 31/12/9999, the last day a date can hold, so one more day overflows.
    EXPECT_EQ(NumeroDeError([] { Sumar(Variant(Fecha(2958465)), Variant(1)); }), 6);
}

TEST(Redondeo, BanqueroYRound) {
    // The half is judged on the decimal value as written, not on its binary form: 2.675 is stored
    // slightly below the half and still gives 2.68. Scaled to the wanted places, 267.5 goes to
    // 268, 266.5 to 266 and 100.5 to 100, which is why 1.005 gives 1.0.
    struct Caso {
        double v;
        int decimales;
        double esperado;
    } casos[] = {{2.5, 0, 2},      {3.5, 0, 4},      {-2.5, 0, -2},    {2.675, 2, 2.68},     {2.665, 2, 2.66},
                 {0.125, 2, 0.12}, {0.135, 2, 0.14}, {1.005, 2, 1.0},  {12.3456, 3, 12.346}, {-1.25, 1, -1.2},
                 {9.995, 2, 10.0}, {0.004, 2, 0.0},  {123.0, 2, 123.0}};
    for (auto& c : casos) EXPECT_DOUBLE_EQ(Round(c.v, c.decimales), c.esperado) << c.v << " " << c.decimales;
    // A negative number of places is a bad argument, error 5, and does not round to tens.
    EXPECT_EQ(NumeroDeError([] { Round(1.5, -1); }), 5);
    // Int goes down to the next whole number and Fix cuts towards zero, so they differ only for
    // negative values with a fraction.
    EXPECT_EQ(Int(-2.5), -3);
    EXPECT_EQ(Fix(-2.5), -2);
    EXPECT_EQ(Int(2.7), 2);
    EXPECT_EQ(RedondeoBanquero(4.5), 4);
    EXPECT_EQ(RedondeoBanquero(5.5), 6);
}
