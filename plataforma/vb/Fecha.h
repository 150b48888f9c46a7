#pragma once
// Dates are the serial day number of the original runtime: whole days since 30/12/1899,
// time of day as the fraction. Negative serials (before 1899) keep the fraction positive
// in the runtime's sense; the program never stores them.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace vb {

struct Fecha {
    double serial = 0.0;

    constexpr Fecha() = default;
    constexpr explicit Fecha(double s) : serial(s) {}
    auto operator<=>(const Fecha&) const = default;
};

// Calendar parts (local time, no time zone arithmetic: the serial is wall-clock time).
int Year(Fecha f);
int Month(Fecha f);
int Day(Fecha f);
int Hour(Fecha f);
int Minute(Fecha f);
int Second(Fecha f);
// Sunday = 1 ... Saturday = 7, as the runtime's default first day of the week.
int Weekday(Fecha f);

// DateSerial rolls over months and days as the runtime does (month 13 is January next year,
// day 0 is the last day of the previous month). Raises error 5 outside years 100..9999.
Fecha DateSerial(int anio, int mes, int dia);
Fecha TimeSerial(int hora, int minuto, int segundo);
// Whole-day part and time part.
Fecha DateValue(Fecha f);
Fecha TimeValue(Fecha f);

// Intervals: "yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s" (case-insensitive).
// Raises error 5 for an unknown interval.
Fecha DateAdd(std::string_view intervalo, double numero, Fecha f);
long long DateDiff(std::string_view intervalo, Fecha f1, Fecha f2);
// One part of a date by the same intervals; "w" and "ww" count from `primerDia` (1 = Sunday) and
// week 1 is the one holding 1 January (the only first-week rule offered; others raise error 5).
long DatePart(std::string_view intervalo, Fecha f, int primerDia = 1, int primeraSemana = 1);

// Reads what a Spanish user types or the program writes: "dd/mm/yyyy", "d/m/yy", "dd-mm-yyyy",
// "dd.mm.yyyy", "d/m" (the clock's current year), a month by name ("31 diciembre 2026",
// "15 de marzo", "1-ene-27"); "ddmmyyyy" is NOT a date; optional " hh:nn[:ss]"; a time alone
// "hh:nn[:ss]"; and the ISO form "yyyy-mm-dd[ hh:nn:ss]" the database stores. Two-digit years:
// 00..29 -> 20xx, 30..99 -> 19xx. Returns nothing when the text is no valid date.
std::optional<Fecha> LeerFecha(std::string_view texto);

// ISO text the database stores: "yyyy-mm-dd hh:nn:ss" (always with the time).
std::string FechaISO(Fecha f);

}  // namespace vb
