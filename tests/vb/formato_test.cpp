/*
 * Checks Format, which turns a Variant and a picture into text with Spanish separators, names and
 * rounding. Tables of value, picture and expected text go through Comprobar. Other tests compare
 * two pictures of equal meaning, one in a spelling that takes a shorter road and one that takes
 * the general reading, so both roads must agree without fixing the text by hand. A last test runs
 * many pictures through the store that keeps those already read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "Ayuda.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"

using namespace vb;

namespace {

// One row of a table. The picture and the expected text are plain pointers, so they must outlive
// the run of the table, as string literals do.
struct CasoFormato {
    Variant valor;
    const char* imagen;
    const char* esperado;
};

// Goes on after a failed row, so one run lists all the wrong ones. The message is put together
// just when a row fails, and it asks for the number only if the value is not text.
void Comprobar(const std::vector<CasoFormato>& casos) {
    for (auto& c : casos)
        EXPECT_EQ(Format(c.valor, c.imagen), c.esperado)
            << "Format(" << (c.valor.esTexto() ? c.valor.texto() : std::to_string(c.valor.numero())) << ", \""
            << c.imagen << "\")";
}

// Day serial plus time fraction; with a time, it is valid for dates from 1899-12-30 onwards,
// because before that day the fraction does not simply add up.
Fecha F(int a, int m, int d, int h = 0, int n = 0, int s = 0) {
    return Fecha(DateSerial(a, m, d).serial + TimeSerial(h, n, s).serial);
}

}  // namespace

TEST(FormatoNumeros, ImagenesDelPrograma) {
    // Some rows rest on less obvious marks. A comma after the last digit divides by a thousand:
    // 1234567 becomes 1234.567 and then 1.235. Literals may stand among the digits, as in 12-34.
    // Sections split by ";" serve positive, negative and zero values, and the negative one writes
    // no sign of its own. In scientific form a mantissa that rounds up to 10 must be scaled again:
    // 99999 is 9.9999E+4, which becomes 1,0E+5 and not 10,0E+4.
    Comprobar({
        {Variant(1234567), "###,##0", "1.234.567"},
        {Variant(0), "###,##0", "0"},
        {Variant(999), "###,##0", "999"},
        {Variant(1000), "###,##0", "1.000"},
        {Variant(-1234), "###,##0", "-1.234"},
        {Variant(1234.5), "###,##0", "1.235"},
        {Variant(123456789012.0), "########,##0", "123.456.789.012"},
        {Variant(1234.5), "#,##0.00", "1.234,50"},
        {Variant(0.5), "#,##0.00", "0,50"},
        {Variant(-0.5), "#,##0.00", "-0,50"},
        {Variant(1234567.891), "#,##0.00", "1.234.567,89"},
        {Variant(12), "##0.0#", "12,0"},
        {Variant(12.345), "##0.0#", "12,35"},
        {Variant(12.3), "##0.0#", "12,3"},
        {Variant(0.05), "##0.0#", "0,05"},
        {Variant(7), "0000", "0007"},
        {Variant(12345), "0000", "12345"},
        {Variant(-7), "0000", "-0007"},
        {Variant(3), "00", "03"},
        {Variant(42), "000000", "000042"},
        {Variant(2.5), "0", "3"},
        {Variant(3.5), "0", "4"},
        {Variant(-2.5), "0", "-3"},
        {Variant(0.125), "0.00", "0,13"},
        {Variant(1.005), "0.00", "1,01"},
        {Variant(2.675), "0.00", "2,68"},
        {Variant(0), "#", ""},
        {Variant(0), "#####", ""},
        {Variant(15), "#", "15"},
        {Variant(5), "#0.0", "5,0"},
        {Variant(0.25), "#0.0", "0,3"},
        {Variant(-0.001), "0.00", "0,00"},
        {Variant(999.999), "###,##0.00", "1.000,00"},
        {Variant(0.5), "0%", "50%"},
        {Variant(0.1234), "0.00%", "12,34%"},
        {Variant(1234567), "#,##0,", "1.235"},
        {Variant(1234), "00-00", "12-34"},
        {Variant(5), "\"Nº \"000", "Nº 005"},
        {Variant(-5), "0;(0)", "(5)"},
        {Variant(0), "0;(0);\"cero\"", "cero"},
        {Variant(12345.678), "0.00E+00", "1,23E+04"},
        {Variant(0.00012), "0.0E-00", "1,2E-04"},
        {Variant(99999), "0.0E+0", "1,0E+5"},
        {Variant(12.5), ".00", "12,50"},
    });
}

// Text that reads as a number is formatted as one, with "12.5" and "12,5" both taken as twelve and
// a half, while other text comes back unchanged. True counts as -1. Moneda holds ten-thousandths,
// so 12345678 is 1234.5678 and shows as 1.234,57. A date under a numeric picture shows its serial.
TEST(FormatoNumeros, TextosBooleanosYNombres) {
    Comprobar({
        {Variant("12,5"), "#0.0", "12,5"},
        {Variant("1.234,5"), "#,##0.00", "1.234,50"},
        {Variant("12.5"), "0.00", "12,50"},
        {Variant("abc"), "0000", "abc"},
        {Variant(""), "0000", ""},
        {Variant(true), "0", "-1"},
        {Variant(false), "0", "0"},
        {Variant(1234.5), "Standard", "1.234,50"},
        {Variant(1234.5), "Fixed", "1234,50"},
        {Variant(0.125), "Percent", "12,50%"},
        {Variant(1234.5), "Currency", "1.234,50 €"},
        {Variant(1234.5), "General Number", "1234,5"},
        {Variant(0), "Yes/No", "No"},
        {Variant(3), "True/False", "Verdadero"},
        {Variant(Moneda{12345678}), "#,##0.00", "1.234,57"},
        {Variant(Fecha(45214.5)), "0.00", "45214,50"},
    });
    // Null and an empty Variant both give empty text, with no padding zeros and no error.
    EXPECT_EQ(Format(Variant(Null), "0000"), "");
    EXPECT_EQ(Format(Variant(), "0000"), "");
    // Without a picture the value takes its plain text, with the decimal comma and the Spanish
    // word for a boolean.
    EXPECT_EQ(Format(Variant(12.5)), "12,5");
    EXPECT_EQ(Format(Variant(true)), "Verdadero");
    // "#" then "###,##0": a zero count shows nothing at all.
    EXPECT_EQ(Format(Variant(Format(Variant(0), "#")), "###,##0"), "");
}

// A single is cut to seven significant digits before the picture is applied. Near 360 million
// singles lie 32 apart, so 360006000 cannot be stored exactly; the seven digits bring it back. The
// same rule turns 123456789 into 123456800, and it keeps the binary tail of 0.1f out of the nine
// decimals.
TEST(FormatoNumeros, SimplePrecisionMuestraSieteCifras) {
    // Timer x 10000 kept in single precision, as the row Ids take it.
    Comprobar({
        {Variant(360000000.0f), "00000000", "360000000"},
        {Variant(static_cast<float>(36000.3 * 10000)), "00000000", "360003000"},
        {Variant(static_cast<float>(36000.6 * 10000)), "00000000", "360006000"},
        {Variant(123456789.0f), "00000000", "123456800"},
        {Variant(static_cast<float>(1000.25 * 10000)), "00000000", "10002500"},
        {Variant(static_cast<float>(12.34 * 10000)), "00000000", "00123400"},
        {Variant(0.1f), "0.000000000", "0,100000000"},
    });
    // The same value in double precision keeps its digits.
    EXPECT_EQ(Format(Variant(123456789.0), "00000000"), "123456789");
}

// Stamps and dates are written with three fixed pictures that take a shorter road; on the dates
// where rounding and old serials matter they must say what the general reading of the picture says.
TEST(FormatoFechas, ImagenesFijasComoLaLecturaGeneral) {
    // The serials sit where the two roads could part: 45214.99999537 is 23:59:59.6 and rounds into
    // the next day, 0.6 of a second rounds up to one, -1.25 and -0.5001 have a time counted
    // forward from their day, and -657434 and 2958465 are the first and last days of the calendar.
    const double seriales[] = {45214.58830, 45214.99999537, 0.0,     0.25,    -1.25,
                               -657434.0,   2958465.9999,   45214.0, -0.5001, 1.0 / 86400 * 0.6};
    // Each pair means the same, but the capitals do not match the fixed spelling, so the second
    // picture is read the general way.
    const std::pair<const char*, const char*> imagenes[] = {{"dd/mm/yyyy hh:nn:ss", "DD/MM/YYYY HH:NN:SS"},
                                                            {"dd/mm/yyyy", "DD/MM/YYYY"},
                                                            {"hh:nn:ss", "HH:NN:SS"}};
    for (double s : seriales)
        for (const auto& [fija, general] : imagenes)
            EXPECT_EQ(Format(Variant(Fecha(s)), fija), Format(Variant(Fecha(s)), general))
                << s << " " << fija;
}

// Ids are built from whole numbers and the timer's single under all-zero pictures, which take the
// same shorter road.
TEST(FormatoNumeros, CerosFijosComoLaLecturaGeneral) {
    // Values around the edges of the short road: both sides of 1e15, negatives, a number with
    // decimals, singles on an exact half and singles with more than seven digits.
    const Variant valores[] = {Variant(0.0),
                               Variant(-5.0),
                               Variant(7.0),
                               Variant(1234567.0),
                               Variant(12.5),
                               Variant(std::int32_t{42}),
                               Variant(std::int16_t{-3}),
                               Variant(999999999999999.0),
                               Variant(1e15),
                               Variant(12345.0f),
                               Variant(0.4f),
                               Variant(0.5f),
                               Variant(2.5f),
                               Variant(-2.5f),
                               Variant(123456789.0f),
                               Variant(static_cast<float>(86399.999 * 10000)),
                               Variant(static_cast<float>(45296.1235 * 10000)),
                               Variant(2e9f)};
    // A "#" in front of the zeros adds no digit of its own, so the result must not change, but the
    // picture is no longer all zeros and goes the general way.
    for (const auto& v : valores)
        for (const char* img : {"0", "00000", "0000000000"})
            EXPECT_EQ(Format(v, img), Format(v, std::string("#") + img)) << vb::CStr(v) << " " << img;
}

TEST(FormatoFechas, ImagenesDelPrograma) {
    // Hour, minute, month and second all differ, so a picture that mixes up two parts cannot pass.
    // This matters for "mm", which is the month by default and the minutes after an hour, even
    // without separators: DDMMYYYYHHMMSS uses it for both.
    Fecha f = F(2023, 10, 15, 14, 5, 9);
    // Single-digit parts throughout, to tell "dd/mm" with its leading zeros from "d/m" without
    // them.
    Fecha manana = F(2023, 3, 5, 9, 7, 3);
    // AM/PM switches the hour to twelve and is written in the case the picture uses. The word "de"
    // between parts stays as text although "d" alone is the day, and a backslash or quotes protect
    // a literal explicitly.
    Comprobar({
        {Variant(f), "dd/mm/yyyy", "15/10/2023"},
        {Variant(manana), "dd/mm/yyyy", "05/03/2023"},
        {Variant(manana), "d/m/yy", "5/3/23"},
        {Variant(f), "DD/MM/YYYY", "15/10/2023"},
        {Variant(f), "dd/mm/yyyy hh:nn:ss", "15/10/2023 14:05:09"},
        {Variant(f), "dd/mm/yyyy hh:mm:ss", "15/10/2023 14:05:09"},
        {Variant(f), "hh:mm", "14:05"},
        {Variant(manana), "hh:mm", "09:07"},
        {Variant(f), "hh:nn:ss", "14:05:09"},
        {Variant(f), "hhmm", "1405"},
        {Variant(f), "ddmmyyyy", "15102023"},
        {Variant(f), "YYYYMMDD", "20231015"},
        {Variant(f), "DDMMYYYYHHMMSS", "15102023140509"},
        {Variant(f), "yyyy", "2023"},
        {Variant(f), "dd", "15"},
        {Variant(f), "mmmm", "octubre"},
        {Variant(f), "MMMM", "octubre"},
        {Variant(f), "mmm", "oct"},
        {Variant(f), "dd de mmmm de yyyy", "15 de octubre de 2023"},
        {Variant(f), "dddd", "domingo"},
        {Variant(F(2023, 10, 18)), "dddd", "miércoles"},
        {Variant(F(2023, 10, 21)), "ddd", "sáb"},
        {Variant(f), "Short Time", "14:05"},
        {Variant(manana), "Short Time", "09:07"},
        {Variant(f), "Short Date", "15/10/2023"},
        {Variant(f), "Long Date", "domingo, 15 de octubre de 2023"},
        {Variant(f), "Long Time", "14:05:09"},
        {Variant(f), "Medium Date", "15-oct-23"},
        {Variant(f), "General Date", "15/10/2023 14:05:09"},
        {Variant(f), "h:mm AM/PM", "2:05 PM"},
        {Variant(manana), "hh:mm am/pm", "09:07 am"},
        {Variant(f), "q", "4"},
        {Variant(f), "w", "1"},
        {Variant(F(2023, 1, 1)), "y", "1"},
        {Variant(F(2023, 12, 31)), "y", "365"},
        {Variant(f), "dd \\de mmmm", "15 de octubre"},
        {Variant(f), "\"Día\" d", "Día 15"},
    });
}

// Under a date picture, text is first read as a date and a number is taken as a serial, so
// 45214.75 is 18:00. Text that is no date comes back as it was: "20231015" is not treated as a
// serial, which would lie beyond the calendar.
TEST(FormatoFechas, TextosYNumerosComoFechas) {
    Comprobar({
        {Variant("15/10/2023"), "YYYYMMDD", "20231015"},
        {Variant("2023-10-15 14:05:09"), "dd/mm/yyyy hh:nn", "15/10/2023 14:05"},
        {Variant("14:05"), "Short Time", "14:05"},
        {Variant(45214), "dd/mm/yyyy", "15/10/2023"},
        {Variant(45214.75), "hh:mm", "18:00"},
        {Variant("no es fecha"), "dd/mm/yyyy", "no es fecha"},
        {Variant("20231015"), "dd/mm/yyyy", "20231015"},
    });
    // A real number outside the calendar has no text to fall back on and raises error 6.
    EXPECT_EQ(NumeroDeError([] { Format(Variant(1e12), "dd/mm/yyyy"); }), 6);
}

// Whole kilos in thousands groups are written straight: the same text as the general way, which an
// image of the same meaning written otherwise ("####,##0") still takes.
TEST(FormatoNumeros, MilesEnterosComoLaViaGeneral) {
    // Includes negative zero, which must not show a sign, and the largest whole numbers of fifteen
    // digits.
    for (const double n : {0.0, -0.0, 1.0, -1.0, 7.0, 999.0, 1000.0, -1000.0, 12345.0, 999999.0, 1000000.0,
                           -1234567.0, 123456789012.0, 999999999999999.0, -999999999999999.0}) {
        // The remainder by 2e9 keeps the conversion inside the range of 32 bits, since converting
        // a larger double would be undefined; 123456789012 becomes 1456789012. The sign of n is
        // kept.
        for (const Variant& v : {Variant(n), Variant(static_cast<std::int32_t>(std::fmod(n, 2e9)))})
            for (const char* imagen : {"###,##0", "#,##0"})
                EXPECT_EQ(Format(v, imagen), Format(v, "####,##0")) << n << " con " << imagen;
    }
    // A value with decimals and a number held as text must still be rounded and grouped under the
    // same picture.
    EXPECT_EQ(Format(Variant(1234.5), "###,##0"), "1.235");
    EXPECT_EQ(Format(Variant(std::string("12345")), "###,##0"), "12.345");
}

// A picture is read once and kept by its text: pictures written one after another into the same
// buffer, more of them than are kept, each give what their own text says, the first time and again,
// for numbers, dates and sections by the value's sign.
TEST(FormatoNumeros, ImagenesGuardadasPorSuTexto) {
    std::string imagen;
    imagen.reserve(64);
    // Each round writes 2100 different pictures. The second round asks again for those of the
    // first, after many others have come between, so one that was dropped must be read anew and
    // one that was kept must still match its text.
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (int n = 0; n < 700; ++n) {
            // The number goes into each picture as a literal, so the output itself shows if the
            // picture of another turn was used.
            const std::string marca = std::to_string(n);
            // One to three decimals in turn, so 1.25 gives 1,3, 1,25 or 1,250 and a mix-up shows
            // in the digits as well.
            imagen = "\"" + marca + " \"0." + std::string(static_cast<std::size_t>(1 + n % 3), '0');
            const char* const conDecimales[] = {"1,3", "1,25", "1,250"};
            ASSERT_EQ(Format(Variant(1.25), imagen), marca + " " + conDecimales[n % 3])
                << imagen << ", vuelta " << vuelta;
            // The same two-section picture is used for -7 and then 7: what is kept must hold both
            // sections and not the choice made for the first value. The hyphen in the result is
            // the literal, not a sign.
            imagen = "0;\"" + marca + "-\"0";
            ASSERT_EQ(Format(Variant(-7), imagen), marca + "-7") << imagen;
            ASSERT_EQ(Format(Variant(7), imagen), "7") << imagen;
            imagen = "yyyy \"" + marca + "\"";
            ASSERT_EQ(Format(Variant(F(2023, 10, 15)), imagen), "2023 " + marca) << imagen;
        }
}
