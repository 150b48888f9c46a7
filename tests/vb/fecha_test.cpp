/*
 * Checks the date values of the vb layer, where a serial counts days from 1899-12-30 and its
 * fraction is the time of day. Expectations mostly follow one path: F builds a value, a function
 * such as DateAdd or DatePart works on it, and T or a direct comparison reads the result, so a
 * failure shows a legible date. Bad arguments are checked by the error number that NumeroDeError
 * gives for a lambda. The clock behind Now and Timer is shared state: a test that installs a fixed
 * one must put nullptr back before it ends, or later tests would read the wrong time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <string>

#include "Ayuda.h"
#include "vb/Conversion.h"
#include "vb/Fecha.h"
#include "vb/Reloj.h"

using namespace vb;

namespace {

// Adds the day serial and the time fraction, which is right from 1899-12-30 onwards. For an
// earlier day the sum would move towards zero and name another moment: 1899-12-29 at 06:00 would
// give -1 + 0.25 = -0.75, which reads as 1899-12-30 18:00. Negative moments with a time are
// therefore written as plain serials in these tests.
Fecha F(int a, int m, int d, int h = 0, int n = 0, int s = 0) {
    return Fecha(DateSerial(a, m, d).serial + TimeSerial(h, n, s).serial);
}

std::string T(Fecha f) {
    return FechaISO(f);
}

}  // namespace

TEST(Fecha, SerialYPartes) {
    EXPECT_EQ(DateSerial(1899, 12, 30).serial, 0.0);
    EXPECT_EQ(DateSerial(1900, 1, 1).serial, 2.0);
    EXPECT_EQ(DateSerial(2023, 10, 15).serial, 45214.0);
    EXPECT_EQ(DateSerial(2017, 5, 22).serial, 42877.0);
    Fecha f = F(2023, 10, 15, 14, 5, 9);
    EXPECT_EQ(Year(f), 2023);
    EXPECT_EQ(Month(f), 10);
    EXPECT_EQ(Day(f), 15);
    EXPECT_EQ(Hour(f), 14);
    EXPECT_EQ(Minute(f), 5);
    EXPECT_EQ(Second(f), 9);
    EXPECT_EQ(Weekday(f), 1);  // a Sunday
    EXPECT_EQ(Weekday(DateSerial(2023, 10, 21)), 7);
    // Serial 0 is 1899-12-30, a Saturday, so the weekday count from Sunday = 1 must hold at the
    // origin too, where a remainder by 7 is easily off by one.
    EXPECT_EQ(Weekday(Fecha(0)), 7);
    // DateValue keeps the day and drops the time; TimeValue keeps the time and leaves day zero,
    // which is why its text shows 1899-12-30.
    EXPECT_EQ(T(DateValue(f)), "2023-10-15 00:00:00");
    EXPECT_EQ(T(TimeValue(f)), "1899-12-30 14:05:09");
    // A time a hair short of the next second reads as that second, and 23:59:59.9 as the next day.
    EXPECT_EQ(Second(Fecha(45214.0 + 9.9999 / 86400)), 10);
    EXPECT_EQ(T(Fecha(45214.0 + 86399.9 / 86400)), "2023-10-16 00:00:00");
}

TEST(Fecha, SerialesNegativosNoFallan) {
    // Before 1899 the fraction is the time of day counted forward from the (negative) day.
    Fecha f(-1.25);
    // -1.25 is day -1 plus a quarter of a day, hence 06:00 on the 29th. Taking the floor instead
    // would give day -2 at 18:00.
    EXPECT_EQ(T(f), "1899-12-29 06:00:00");
    EXPECT_EQ(T(DateValue(f)), "1899-12-29 00:00:00");
    EXPECT_EQ(Hour(TimeValue(f)), 6);
    EXPECT_EQ(T(DateSerial(1800, 1, 1)), "1800-01-01 00:00:00");
    // Adding has to split day and time first and join them again afterwards. A plain sum of -1.25
    // and 1/24 would move the clock back to 05:00 instead of on to 07:00.
    EXPECT_EQ(T(DateAdd("h", 1, f)), "1899-12-29 07:00:00");
    EXPECT_EQ(T(DateAdd("d", 2, f)), "1899-12-31 06:00:00");
    EXPECT_EQ(DateDiff("d", f, Fecha(0)), 1);
    // From 06:00 on the 29th to midnight of the 30th there are 18 hours; subtracting the raw
    // serials would give 1.25 days, or 30 hours.
    EXPECT_EQ(DateDiff("h", f, Fecha(0)), 18);
    EXPECT_EQ(T(DateAdd("m", 1, Fecha(-30.5))), "1899-12-30 12:00:00");
    // Serials beyond the calendar, and NaN, must end in error 6 (overflow) before they are
    // converted to an integer day.
    EXPECT_EQ(NumeroDeError([] { Year(Fecha(-1e9)); }), 6);
    EXPECT_EQ(NumeroDeError([] { Year(Fecha(NAN)); }), 6);
}

// Months and days outside their range roll over instead of failing. Month 0 is December of the
// year before and month -1 its November; month 25 of 2023 is 24 months after January, so January
// 2025. Day 0 is the last day of the previous month, which makes {2024, 3, 0} the 29th of
// February.
TEST(Fecha, DateSerialDesbordaMesesYDias) {
    struct Caso {
        int a, m, d;
        const char* esperado;
    } casos[] = {{2023, 13, 1, "2024-01-01"}, {2023, 0, 1, "2022-12-01"},  {2023, -1, 15, "2022-11-15"},
                 {2023, 3, 0, "2023-02-28"},  {2024, 3, 0, "2024-02-29"},  {2023, 1, 32, "2023-02-01"},
                 {2023, 2, 29, "2023-03-01"}, {2023, 1, -1, "2022-12-30"}, {2023, 25, 1, "2025-01-01"},
                 {2000, 2, 29, "2000-02-29"}, {1900, 2, 29, "1900-03-01"}, {2023, 12, 31, "2023-12-31"}};
    for (auto& c : casos)
        EXPECT_EQ(T(DateSerial(c.a, c.m, c.d)).substr(0, 10), c.esperado) << c.a << "/" << c.m << "/" << c.d;
    // Years run from 100 to 9999, and a two-digit year is not expanded here. The limit also holds
    // for the result: month 13 of 9999 would fall in the year 10000.
    EXPECT_EQ(NumeroDeError([] { DateSerial(99, 1, 1); }), 5);
    EXPECT_EQ(NumeroDeError([] { DateSerial(10000, 1, 1); }), 5);
    EXPECT_EQ(NumeroDeError([] { DateSerial(9999, 13, 1); }), 5);
    // Hours past 24 carry into the day: 25 hours are 1 + 1/24, which is day 1 at 01:00.
    EXPECT_EQ(T(TimeSerial(25, 0, 0)), "1899-12-31 01:00:00");
    EXPECT_EQ(T(TimeSerial(0, 90, 0)), "1899-12-30 01:30:00");
}

// Month, quarter and year steps keep the day of the month and clip it to the length of the target
// month, so 31 January plus one month is 28 or 29 February and never runs into March. The time of
// day is kept. "d", "y" and "w" each add plain days, "ww" adds seven, and the case of the interval
// does not matter.
TEST(Fecha, DateAdd) {
    struct Caso {
        const char* intervalo;
        double n;
        Fecha desde;
        const char* esperado;
    } casos[] = {
        {"m", 1, F(2023, 1, 31), "2023-02-28 00:00:00"},
        {"m", 1, F(2024, 1, 31), "2024-02-29 00:00:00"},
        {"m", -1, F(2023, 3, 31), "2023-02-28 00:00:00"},
        {"m", 12, F(2023, 5, 15, 8, 30), "2024-05-15 08:30:00"},
        {"M", 13, F(2023, 12, 1), "2025-01-01 00:00:00"},
        {"yyyy", 1, F(2024, 2, 29), "2025-02-28 00:00:00"},
        {"q", 1, F(2023, 11, 30), "2024-02-29 00:00:00"},
        {"d", 7, F(2023, 10, 15, 14, 5), "2023-10-22 14:05:00"},
        {"d", -1, F(2023, 1, 1), "2022-12-31 00:00:00"},
        {"y", 1, F(2023, 12, 31), "2024-01-01 00:00:00"},
        {"w", 1, F(2023, 10, 15), "2023-10-16 00:00:00"},
        {"ww", 2, F(2023, 10, 15), "2023-10-29 00:00:00"},
        {"h", 10, F(2023, 10, 15, 20), "2023-10-16 06:00:00"},
        {"n", 90, F(2023, 10, 15, 23), "2023-10-16 00:30:00"},
        {"s", -1, F(2023, 1, 1), "2022-12-31 23:59:59"},
        {"d", 1.9, F(2023, 1, 1), "2023-01-02 00:00:00"},  // the whole part is added
    };
    for (auto& c : casos) EXPECT_EQ(T(DateAdd(c.intervalo, c.n, c.desde)), c.esperado) << c.intervalo << c.n;
    // Many one-second steps land on the exact second.
    Fecha f = F(2023, 1, 1);
    // Each result feeds the next call, so the rounding error of 1/86400, which has no exact binary
    // form, could pile up. T rounds to the second, so the check fails once the drift of 3600 steps
    // reaches half a second.
    for (int i = 0; i < 3600; ++i) f = DateAdd("s", 1, f);
    EXPECT_EQ(T(f), "2023-01-01 01:00:00");
    EXPECT_EQ(NumeroDeError([] { DateAdd("x", 1, Fecha(1)); }), 5);
    // Serial 45000 lies in 2023, so 9000 years more passes 9999 and is refused like an unknown
    // interval, with error 5.
    EXPECT_EQ(NumeroDeError([] { DateAdd("yyyy", 9000, Fecha(45000)); }), 5);
}

// DateDiff counts the boundaries between the two moments, not the time elapsed: two minutes around
// midnight make one day, while 00:00 to 23:59 makes none. "w" differs from "ww": it counts whole
// spans of seven days, so the 13 days from 1 to 14 October give 1, whereas "ww" counts Sundays
// reached. The sign is negative when the second date is earlier.
TEST(Fecha, DateDiffCuentaFronterasCruzadas) {
    struct Caso {
        const char* intervalo;
        Fecha a, b;
        long long esperado;
    } casos[] = {
        {"d", F(2023, 10, 15, 23, 59), F(2023, 10, 16, 0, 1), 1},
        {"d", F(2023, 10, 15, 0, 0), F(2023, 10, 15, 23, 59), 0},
        {"d", F(2023, 10, 16), F(2023, 10, 15), -1},
        {"yyyy", F(2022, 12, 31), F(2023, 1, 1), 1},
        {"yyyy", F(2023, 1, 1), F(2023, 12, 31), 0},
        {"m", F(2023, 1, 31), F(2023, 2, 1), 1},
        {"m", F(2023, 2, 1), F(2022, 11, 30), -3},
        {"q", F(2023, 3, 31), F(2023, 4, 1), 1},
        {"h", F(2023, 1, 1, 10, 59), F(2023, 1, 1, 11, 0), 1},
        {"h", F(2023, 1, 1, 10, 0), F(2023, 1, 1, 10, 59), 0},
        {"n", F(2023, 1, 1, 10, 0, 59), F(2023, 1, 1, 10, 1, 0), 1},
        {"s", F(2017, 5, 22), F(2017, 5, 23, 10), 122400},
        {"s", F(2017, 5, 22), F(2018, 1, 1, 12), 19396800},
        {"w", F(2023, 10, 1), F(2023, 10, 14), 1},
        {"ww", F(2023, 10, 14), F(2023, 10, 15), 1},  // Saturday to Sunday crosses a week
        {"ww", F(2023, 10, 15), F(2023, 10, 21), 0},
        {"D", F(2023, 1, 1), F(2024, 1, 1), 365},
    };
    for (auto& c : casos)
        EXPECT_EQ(DateDiff(c.intervalo, c.a, c.b), c.esperado) << c.intervalo << " " << T(c.a);
    // Intervals are the short codes; a whole word is an error, not a zero.
    EXPECT_EQ(NumeroDeError([] { DateDiff("semana", Fecha(1), Fecha(2)); }), 5);
}

// Day comes before month unless the text starts with a four-digit year. Two-digit years split at
// 30: 29 is 2029 and 30 is 1930. A time alone falls on day zero, and fractions of a second are
// dropped.
TEST(Fecha, LeerFechaAcepta) {
    struct Caso {
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"15/10/2023", "2023-10-15 00:00:00"},
        {"5/3/23", "2023-03-05 00:00:00"},
        {"05/03/1995", "1995-03-05 00:00:00"},
        {"1/1/29", "2029-01-01 00:00:00"},
        {"1/1/30", "1930-01-01 00:00:00"},
        {"1/1/00", "2000-01-01 00:00:00"},
        {"15-10-2023", "2023-10-15 00:00:00"},
        {"15.10.2023", "2023-10-15 00:00:00"},
        {" 15/10/2023 ", "2023-10-15 00:00:00"},
        {"29/02/2024", "2024-02-29 00:00:00"},
        {"12/05/2018 10:11:12", "2018-05-12 10:11:12"},
        {"12/05/2018 9:05", "2018-05-12 09:05:00"},
        {"10:11:12", "1899-12-30 10:11:12"},
        {"9:5", "1899-12-30 09:05:00"},
        {"23:59", "1899-12-30 23:59:00"},
        {"2023-10-15", "2023-10-15 00:00:00"},
        {"2023-10-15 14:05:09", "2023-10-15 14:05:09"},
        {"2023-10-15T14:05:09", "2023-10-15 14:05:09"},
        {"2023-10-15 14:05:09.123", "2023-10-15 14:05:09"},
    };
    for (auto& c : casos) {
        auto f = LeerFecha(c.texto);
        // Has to be an ASSERT, since the next line dereferences the optional.
        ASSERT_TRUE(f.has_value()) << c.texto;
        EXPECT_EQ(T(*f), c.esperado) << c.texto;
    }
    // Compares the raw serials, so that a time read from text is the very same double that
    // TimeSerial builds, which the rounded text of T could not show.
    EXPECT_EQ(LeerFecha("10:11:12")->serial, TimeSerial(10, 11, 12).serial);
}

// What users type in date boxes and the search dialog: a day and month alone are in the clock's
// year; a month may be written by name, whole or in three letters.
TEST(Fecha, LeerFechaComoLaEscribeElUsuario) {
    // Fixes the year that "15/3" or "15 de marzo" take from the clock; without it the expected
    // texts would hold during 2026 alone.
    InstalarReloj(std::make_shared<RelojFijo>(F(2026, 5, 23, 10, 0, 0)));
    struct Caso {
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"15/3", "2026-03-15 00:00:00"},
        {"1-12", "2026-12-01 00:00:00"},
        {"15/3 8:05", "2026-03-15 08:05:00"},
        {"31 diciembre 2026", "2026-12-31 00:00:00"},
        {"31 DICIEMBRE 2026 23:59:58", "2026-12-31 23:59:58"},
        {"15 de marzo de 2025", "2025-03-15 00:00:00"},
        {"15 de marzo", "2026-03-15 00:00:00"},
        {"15 marzo 10:30", "2026-03-15 10:30:00"},
        {"1 ene 27", "2027-01-01 00:00:00"},
        {"1-sept-2024", "2024-09-01 00:00:00"},
        {"7/oct/2023", "2023-10-07 00:00:00"},
    };
    for (auto& c : casos) {
        auto f = LeerFecha(c.texto);
        EXPECT_TRUE(f.has_value()) << c.texto;
        // The check above does not stop the test, so an unread text must be skipped here before it
        // is dereferenced.
        if (f) {
            EXPECT_EQ(T(*f), c.esperado) << c.texto;
        }
    }
    // Reached even after a failed case because the loop uses EXPECT; an ASSERT would return early
    // and leave the fixed clock installed for the following tests.
    InstalarReloj(nullptr);
}

// The third argument is the first day of the week, 1 for Sunday and 2 for Monday, so the same
// Thursday is day 5 or day 4. Week 1 is the one that holds 1 January, however short: in 2026 it
// has three days, the other 362 need 52 more weeks, and 31 December falls in week 53.
TEST(Fecha, DatePartDaCadaParte) {
    const Fecha f = F(2026, 12, 31, 23, 59, 58);  // a Thursday
    struct Caso {
        const char* intervalo;
        int primerDia;
        long esperado;
    } casos[] = {
        {"yyyy", 1, 2026}, {"q", 1, 4},   {"m", 1, 12}, {"y", 1, 365}, {"d", 1, 31}, {"w", 1, 5},
        {"w", 2, 4},       {"ww", 1, 53}, {"h", 1, 23}, {"n", 1, 59},  {"s", 1, 58},
    };
    for (const auto& c : casos) EXPECT_EQ(DatePart(c.intervalo, f, c.primerDia), c.esperado) << c.intervalo;
    EXPECT_EQ(DatePart("ww", F(2026, 1, 3)), 1);  // Saturday: still the week of 1 January
    EXPECT_EQ(DatePart("ww", F(2026, 1, 4)), 2);
    EXPECT_EQ(NumeroDeError([] { DatePart("ww", Fecha(1), 1, 2); }), 5);
    EXPECT_EQ(NumeroDeError([] { DatePart("x", Fecha(1)); }), 5);
}

// Reading is stricter than DateSerial: 31/02 is refused rather than rolled into March, and 24:00
// is no time. Both separators must be equal, a year has two or four digits and is at least 100,
// and text left over at the end spoils the whole. A day and month joined by a dot need the year,
// though "15/3" and "1-12" do not.
TEST(Fecha, LeerFechaRechaza) {
    const char* malos[] = {"31/02/2023",
                           "29/02/2023",
                           "00/01/2023",
                           "01/00/2023",
                           "01/13/2023",
                           "32/01/2023",
                           "abc",
                           "12",
                           "",
                           "   ",
                           "15102023",
                           "15.10",
                           "15 de",
                           "15 marzo de",
                           "31 febrero 2026",
                           "15/3/",
                           "15/10/023",
                           "15/10-2023",
                           "15/10/2023x",
                           "15/10/2023 25:00",
                           "15/10/2023 10:60",
                           "24:00",
                           "10:11:60",
                           "2023-13-01",
                           "2023-02-30",
                           "15//2023",
                           "01/01/0099",
                           "1a/01/2023",
                           "15/10/20234",
                           "-1/10/2023"};
    for (auto* t : malos) EXPECT_FALSE(LeerFecha(t).has_value()) << t;
}

TEST(Fecha, IsoSiempreConHora) {
    EXPECT_EQ(FechaISO(Fecha(0)), "1899-12-30 00:00:00");
    EXPECT_EQ(FechaISO(F(9999, 12, 31, 23, 59, 59)), "9999-12-31 23:59:59");
    EXPECT_EQ(FechaISO(F(100, 1, 1)), "0100-01-01 00:00:00");
    // Writing and reading back must return an equal value, so the ISO text can carry a date
    // without loss down to the second.
    EXPECT_EQ(*LeerFecha(FechaISO(F(2023, 10, 15, 14, 5, 9))), F(2023, 10, 15, 14, 5, 9));
}

// The test keeps its own pointer to the installed clock, so Avanzar and Fijar change what Now and
// Timer say at once. Sleep takes milliseconds and moves this clock on: 300 turns 36000 into
// 36000.3.
TEST(Reloj, FijoAvanzaConLasPausas) {
    auto fijo = std::make_shared<RelojFijo>(F(2017, 5, 23, 10, 0, 0));
    InstalarReloj(fijo);
    EXPECT_EQ(Now(), F(2017, 5, 23, 10));
    EXPECT_DOUBLE_EQ(Timer(), 36000.0);
    Sleep(300);
    EXPECT_DOUBLE_EQ(Timer(), 36000.3);
    EXPECT_EQ(DateDiff("s", F(2017, 5, 22), Now()), 122400);
    // Leaves the clock at 23:59:59.5, where Timer still gives 86399.5 but the rounded text is
    // already midnight of the 24th.
    fijo->Avanzar(86400 - 36000.3 - 0.5);
    EXPECT_DOUBLE_EQ(Timer(), 86399.5);
    EXPECT_EQ(FechaISO(Now()), "2017-05-24 00:00:00");  // parts round to the second
    // The last half second crosses midnight, so Timer starts again from zero and the day advances.
    fijo->Avanzar(0.5);
    EXPECT_DOUBLE_EQ(Timer(), 0.0);
    EXPECT_EQ(Day(Now()), 24);
    fijo->Fijar(F(2018, 1, 1, 12));
    EXPECT_DOUBLE_EQ(Timer(), 43200.0);
    InstalarReloj(nullptr);
}

TEST(Reloj, SistemaDaLaHoraLocal) {
    InstalarReloj(nullptr);
    // Read before Now, so any time that passes between both readings counts in the same direction.
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    Fecha ahora = Now();
    // Compared at the minute, the two readings agree unless a minute turned in between.
    double diferencia = std::fabs(DateDiff(
        "s",
        F(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec),
        ahora));
    // Two seconds of margin absorb a second that turns between the readings.
    EXPECT_LE(diferencia, 2);
    double timer = Timer();
    EXPECT_GE(timer, 0.0);
    EXPECT_LT(timer, 86400.0);
}

TEST(Reloj, SistemaDaSegundosEnteros) {
    // The parts of Now round to the second: a fraction would turn 23:59:59.6 into tomorrow's date
    // in every stamp while DateValue(Now) still says today.
    InstalarReloj(nullptr);
    for (int i = 0; i < 50; ++i) {
        Fecha ahora = Now();
        double segundos = ahora.serial * 86400.0;
        // The margin of 1e-4 seconds allows for a serial near 45000 stored as a double, yet it is
        // far below any real fraction of a second that the clock might let through.
        EXPECT_NEAR(segundos, std::round(segundos), 1e-4) << FechaISO(ahora);
        EXPECT_EQ(DateValue(ahora), DateValue(*LeerFecha(FechaISO(ahora))));
    }
}
