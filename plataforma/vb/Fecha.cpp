/*
 * Converts date serials to calendar fields and back, does date arithmetic, and reads and writes
 * dates as text. A serial holds the day in its whole part and the time in the size of its
 * fraction, even below zero, so arithmetic first goes through ALineal to a continuous scale and
 * returns through DesdeLineal. The field getters share Descomponer, which rounds to whole seconds
 * and raises 6 outside the date range; unusable arguments raise 5. LeerFecha walks the text with a
 * Lector and answers nullopt for text it rejects.
 */
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "vb/ErrorVB.h"
#include "vb/FechaInterna.h"
#include "vb/Reloj.h"

namespace vb {

namespace detalle {

namespace {
// Day 0 of the serial (30/12/1899) counted from 01/01/1970.
constexpr long long kDesplazamiento = 25569;
// The runtime's date range: 01/01/0100 .. 31/12/9999.
constexpr double kSerialMinimo = -657434.0;
// Exclusive bound, the serial of 01/01/10000, so that the hours of 31/12/9999 (2958465 plus a
// fraction) still fit.
constexpr double kSerialMaximo = 2958466.0;

// Rounds down instead of toward zero: -1 / 86400 gives -1, so one second before day 0 falls in day
// -1 and the remainder stays within 0..86399.
long long DivisionEntera(long long a, long long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
}  // namespace

// Years are counted from March, which puts the leap day last: January and February become months
// 10 and 11 of the previous y. Each era is 400 years, or 146097 days, and (153 * m + 2) / 5 gives
// the days before month m: 0 for March, 31 for April, 61 for May. Subtracting 719468 counts from
// 01/01/1970, which therefore yields 25569 as its serial.
long long DiasCivil(int anio, int mes, int dia) {
    long long y = anio - (mes <= 2);
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yoe = y - era * 400;
    long long doy = (153LL * (mes + (mes > 2 ? -3 : 9)) + 2) / 5 + dia - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + kDesplazamiento;
}

// Inverse of DiasCivil, and it must keep the same constants. The terms with 1460, 36524 and 146096
// discount leap days before dividing by 365, so the last day of a leap year does not spill into
// the next. In mp, 0 is March; 10 and 11 are January and February, which belong to the following
// calendar year.
void CivilDesdeDias(long long dias, int& anio, int& mes, int& dia) {
    long long z = dias - kDesplazamiento + 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = yoe + era * 400;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    dia = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    mes = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    anio = static_cast<int>(y + (mes <= 2));
}

// Requires mes within 1..12, since it indexes the table directly; callers normalise or check the
// month first.
int DiasDelMes(int anio, int mes) {
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mes == 2) return (anio % 4 == 0 && (anio % 100 != 0 || anio % 400 == 0)) ? 29 : 28;
    return dias[mes - 1];
}

// Makes time run forward on both sides of zero. Serial -1.25 is day -1 at 06:00, so it becomes -1
// + 0.25 = -0.75; serials from zero up and whole days are unchanged.
double ALineal(Fecha f) {
    double dia = std::trunc(f.serial);
    if (f.serial >= 0 || dia == f.serial) return f.serial;
    return dia + (dia - f.serial);
}

// Inverse of ALineal: -0.75 has floor -1 and time 0.25, which gives serial -1.25 again.
Fecha DesdeLineal(double lineal) {
    double dia = std::floor(lineal);
    if (dia >= 0) return Fecha(lineal);
    double hora = lineal - dia;
    return Fecha(dia - hora);
}

Partes Descomponer(Fecha f) {
    if (!std::isfinite(f.serial) || f.serial < kSerialMinimo || f.serial >= kSerialMaximo)
        throw ErrorDelSistema(errores::Desbordamiento);
    Partes p;
    // Rounding the whole instant to seconds before splitting lets a time such as 23:59:59.7 carry
    // into the next day, instead of producing a second 60 or an hour 24.
    long long total = std::llround(ALineal(f) * 86400.0);
    p.dias = DivisionEntera(total, 86400);
    p.segundosDelDia = total - p.dias * 86400;
    CivilDesdeDias(p.dias, p.anio, p.mes, p.dia);
    p.hora = static_cast<int>(p.segundosDelDia / 3600);
    p.minuto = static_cast<int>(p.segundosDelDia / 60 % 60);
    p.segundo = static_cast<int>(p.segundosDelDia % 60);
    return p;
}

std::string_view NombreMes(int mes) {
    static const char* nombres[] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                                    "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
    return nombres[(mes - 1) % 12];
}

std::string_view NombreMesCorto(int mes) {
    static const char* nombres[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                    "jul", "ago", "sep", "oct", "nov", "dic"};
    return nombres[(mes - 1) % 12];
}

std::string_view NombreDia(int diaSemana) {
    static const char* nombres[] = {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"};
    return nombres[(diaSemana - 1) % 7];
}

std::string_view NombreDiaCorto(int diaSemana) {
    static const char* nombres[] = {"dom", "lun", "mar", "mié", "jue", "vie", "sáb"};
    return nombres[(diaSemana - 1) % 7];
}

}  // namespace detalle

using detalle::Descomponer;

int Year(Fecha f) {
    return Descomponer(f).anio;
}
int Month(Fecha f) {
    return Descomponer(f).mes;
}
int Day(Fecha f) {
    return Descomponer(f).dia;
}
int Hour(Fecha f) {
    return Descomponer(f).hora;
}
int Minute(Fecha f) {
    return Descomponer(f).minuto;
}
int Second(Fecha f) {
    return Descomponer(f).segundo;
}

int Weekday(Fecha f) {
    long long d = Descomponer(f).dias;  // serial 1 (31/12/1899) was a Sunday
    // The added 7 keeps the remainder positive before serial 1: serial 0 gives -1, then 6, then 7
    // (Saturday), while serial 1 gives 1 (Sunday).
    return static_cast<int>(((d - 1) % 7 + 7) % 7) + 1;
}

namespace {

// Day serial of a date whose month may lie outside 1..12 and whose day may lie outside the month.
double SerialDia(long long anio, long long mes, long long dia) {
    long long m0 = mes - 1;
    // Months are carried into years rounding down: month 14 becomes February of the next year, and
    // month 0 gives m0 = -1, so December of the previous one.
    long long y = anio + (m0 >= 0 ? m0 / 12 : -((-m0 + 11) / 12));
    long long m = m0 - (y - anio) * 12 + 1;
    if (y < 100 || y > 9999) throw ErrorDelSistema(errores::LlamadaNoValida);
    double serial =
        static_cast<double>(detalle::DiasCivil(static_cast<int>(y), static_cast<int>(m), 1) + dia - 1);
    // The year was checked before the day was added, and a large or negative dia can still leave
    // the range, so the final serial is checked too.
    if (serial < -657434.0 || serial > 2958465.0) throw ErrorDelSistema(errores::LlamadaNoValida);
    return serial;
}

// Joins a day serial and a time of day (fraction, 0 <= t < 1) under the runtime's convention.
Fecha Unir(double dia, double hora) {
    return detalle::DesdeLineal(dia + hora);
}

std::string Minusculas(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

long long SegundosTotales(Fecha f) {
    return std::llround(detalle::ALineal(f) * 86400.0);
}

long long DivEntera(long long a, long long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

Fecha DateSerial(int anio, int mes, int dia) {
    return Fecha(SerialDia(anio, mes, dia));
}

// Parts may exceed their usual limits because only the total of seconds counts: 25 hours gives 1
// day and 01:00. The sum is taken in long long so that large int arguments do not overflow.
Fecha TimeSerial(int hora, int minuto, int segundo) {
    long long total = hora * 3600LL + minuto * 60LL + segundo;
    return detalle::DesdeLineal(static_cast<double>(total) / 86400.0);
}

Fecha DateValue(Fecha f) {
    return Fecha(std::trunc(f.serial));
}

Fecha TimeValue(Fecha f) {
    return Fecha(std::fabs(f.serial - std::trunc(f.serial)));
}

// Adds whole units only: numero is truncated, so 1.9 adds 1 and -1.9 subtracts 1. Month-based
// units move the calendar month and keep the time of day, while the others add on the linear
// scale.
Fecha DateAdd(std::string_view intervalo, double numero, Fecha f) {
    std::string i = Minusculas(intervalo);
    if (!std::isfinite(numero)) throw ErrorDelSistema(errores::LlamadaNoValida);
    double n = std::trunc(numero);
    double lineal = detalle::ALineal(f);
    double dia = std::floor(lineal);
    double hora = lineal - dia;
    Fecha r;
    if (i == "yyyy" || i == "q" || i == "m") {
        double meses = n * (i == "yyyy" ? 12 : i == "q" ? 3 : 1);
        // Bounding the months here, at 10000 years, keeps the conversion to long long below within
        // range whatever numero was.
        if (std::fabs(meses) > 120000) throw ErrorDelSistema(errores::LlamadaNoValida);
        // Split at midnight, without the time, so that rounding to seconds cannot move the date to
        // the next day; hora is joined again at the end.
        auto p = Descomponer(Fecha(dia));
        long long total = p.anio * 12LL + (p.mes - 1) + static_cast<long long>(meses);
        long long anio = DivEntera(total, 12);
        int mes = static_cast<int>(total - anio * 12) + 1;
        if (anio < 100 || anio > 9999) throw ErrorDelSistema(errores::LlamadaNoValida);
        // The day is kept unless the new month is shorter: 31/01 + 1 month = last day of February.
        int d = std::min(p.dia, detalle::DiasDelMes(static_cast<int>(anio), mes));
        r = Unir(SerialDia(anio, mes, d), hora);
    } else if (i == "y" || i == "d" || i == "w" || i == "ww") {
        // "y", "d" and "w" all add single days; only "ww" adds weeks.
        double dias = n * (i == "ww" ? 7 : 1);
        r = detalle::DesdeLineal(lineal + dias);
    } else if (i == "h" || i == "n" || i == "s") {
        double segundos = n * (i == "h" ? 3600 : i == "n" ? 60 : 1);
        // Whole milliseconds keep repeated additions from drifting.
        double ms = std::round((lineal * 86400.0 + segundos) * 1000.0);
        r = detalle::DesdeLineal(ms / 1000.0 / 86400.0);
    } else {
        throw ErrorDelSistema(errores::LlamadaNoValida);
    }
    if (r.serial < -657434.0 || r.serial >= 2958466.0) throw ErrorDelSistema(errores::LlamadaNoValida);
    return r;
}

// Counts the boundaries crossed, not the time elapsed: from 31/12 to 01/01 is one "yyyy", and from
// 10:59 to 11:00 is one "h". The result is negative when f2 comes before f1.
long long DateDiff(std::string_view intervalo, Fecha f1, Fecha f2) {
    std::string i = Minusculas(intervalo);
    if (i == "yyyy" || i == "q" || i == "m") {
        auto a = Descomponer(f1), b = Descomponer(f2);
        if (i == "yyyy") return b.anio - a.anio;
        if (i == "q") return (b.anio * 4LL + (b.mes - 1) / 3) - (a.anio * 4LL + (a.mes - 1) / 3);
        return (b.anio * 12LL + b.mes) - (a.anio * 12LL + a.mes);
    }
    long long s1 = SegundosTotales(f1), s2 = SegundosTotales(f2);
    if (i == "y" || i == "d") return DivEntera(s2, 86400) - DivEntera(s1, 86400);
    // Unlike "ww", this counts full spans of seven days from f1 and drops the rest toward zero: 13
    // days give 1 and -13 give -1.
    if (i == "w") return (DivEntera(s2, 86400) - DivEntera(s1, 86400)) / 7;
    // Calendar weeks: the Sundays between the two dates (serial 1 was a Sunday).
    if (i == "ww") return DivEntera(DivEntera(s2, 86400) - 1, 7) - DivEntera(DivEntera(s1, 86400) - 1, 7);
    if (i == "h") return DivEntera(s2, 3600) - DivEntera(s1, 3600);
    if (i == "n") return DivEntera(s2, 60) - DivEntera(s1, 60);
    if (i == "s") return s2 - s1;
    throw ErrorDelSistema(errores::LlamadaNoValida);
}

namespace {

// A small cursor over the text being read as a date.
struct Lector {
    std::string_view t;
    std::size_t i = 0;
    bool Fin() const { return i >= t.size(); }
    char Ver() const { return Fin() ? '\0' : t[i]; }
    // Reads 1..max digits; returns the count read (0 when none).
    int Digitos(int max, int& valor) {
        // On a run longer than max the result is 0 but the cursor has already moved past max
        // digits, so a caller that wants to try another reading must restore it.
        int n = 0;
        valor = 0;
        while (n < max && !Fin() && std::isdigit(static_cast<unsigned char>(t[i]))) {
            valor = valor * 10 + (t[i] - '0');
            ++i;
            ++n;
        }
        // More digits than allowed is no date part.
        if (!Fin() && std::isdigit(static_cast<unsigned char>(t[i]))) return 0;
        return n;
    }
    bool Caracter(char c) {
        if (Ver() != c) return false;
        ++i;
        return true;
    }
};

// "hh:nn[:ss]" from the cursor to the end; the result is the fraction of the day.
bool LeerHora(Lector& l, double& fraccion) {
    // Single digits are accepted ("7:5" is 07:05). fraccion is written only on success, and text
    // left after the time makes the reading fail.
    int h, n, s = 0;
    if (l.Digitos(2, h) == 0 || !l.Caracter(':') || l.Digitos(2, n) == 0) return false;
    if (l.Caracter(':')) {
        if (l.Digitos(2, s) == 0) return false;
        // The database may carry fractions of a second; they are dropped.
        if (l.Caracter('.'))
            while (!l.Fin() && std::isdigit(static_cast<unsigned char>(l.Ver()))) ++l.i;
    }
    if (!l.Fin() || h > 23 || n > 59 || s > 59) return false;
    fraccion = (h * 3600.0 + n * 60.0 + s) / 86400.0;
    return true;
}

bool FechaValida(int anio, int mes, int dia) {
    // The month test must come before DiasDelMes, which would otherwise index its table outside
    // 1..12.
    return anio >= 100 && anio <= 9999 && mes >= 1 && mes <= 12 && dia >= 1 &&
           dia <= detalle::DiasDelMes(anio, mes);
}

std::string_view SinBlancos(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

namespace {

// A month written by name, whole or cut to its first three letters ("marzo", "Mar", "sept").
int MesPorNombre(Lector& l) {
    std::size_t ini = l.i;
    std::string palabra;
    while (!l.Fin() && std::isalpha(static_cast<unsigned char>(l.Ver())))
        palabra += static_cast<char>(std::tolower(static_cast<unsigned char>(l.t[l.i++])));
    if (palabra.size() >= 3) {
        if (palabra == "sept" || palabra == "setiembre") return 9;
        for (int m = 1; m <= 12; ++m) {
            std::string nombre(detalle::NombreMes(m));
            for (char& c : nombre) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // A name matches whole or with exactly three letters, so "mar" and "marzo" are March
            // but "marz" is nothing.
            if (palabra == nombre || palabra == nombre.substr(0, 3)) return m;
        }
    }
    // Puts the cursor back at the start of the word, so a failed attempt consumes nothing.
    l.i = ini;
    return 0;
}

// Blanks, and the word "de" between them ("31 de diciembre de 2026").
bool SaltarEnlace(Lector& l) {
    std::size_t ini = l.i;
    while (l.Ver() == ' ') ++l.i;
    // The blank after "de" is required, so a longer word that begins with those letters is not
    // cut.
    if (l.i + 2 < l.t.size() && std::tolower(static_cast<unsigned char>(l.t[l.i])) == 'd' &&
        std::tolower(static_cast<unsigned char>(l.t[l.i + 1])) == 'e' && l.t[l.i + 2] == ' ') {
        l.i += 2;
        while (l.Ver() == ' ') ++l.i;
    }
    return l.i > ini;
}

// Short years pivot at 30: 29 gives 2029 and 30 gives 1930. Four written digits are taken as they
// stand.
int AnioDeDosCifras(int c, int cifras) {
    return cifras == 4 ? c : (c < 30 ? 2000 + c : 1900 + c);
}

}  // namespace

// Tries a time alone first, then chooses by the length of the first number: four digits mean
// year-month-day, one or two mean a day followed by the month. A time may follow either form.
std::optional<Fecha> LeerFecha(std::string_view texto) {
    texto = SinBlancos(texto);
    if (texto.empty()) return std::nullopt;

    // A time alone.
    {
        Lector l{texto};
        double fraccion;
        if (LeerHora(l, fraccion)) return Fecha(fraccion);
    }

    Lector l{texto};
    int a, b, c;
    int na = l.Digitos(4, a);
    if (na == 0) return std::nullopt;
    int anio, mes, dia;
    if (na == 4) {
        // ISO: yyyy-mm-dd
        if (!l.Caracter('-') || l.Digitos(2, mes) == 0 || !l.Caracter('-') || l.Digitos(2, dia) == 0)
            return std::nullopt;
        anio = a;
    } else {
        if (na > 2) return std::nullopt;
        dia = a;
        anio = 0;  // none written: the current year
        char sep = l.Ver();
        if (sep == '/' || sep == '-' || sep == '.') {
            l.Caracter(sep);
            if (l.Digitos(2, b) != 0) {
                mes = b;
            } else if ((mes = MesPorNombre(l)) == 0) {
                return std::nullopt;
            }
            if (l.Caracter(sep)) {
                int nc = l.Digitos(4, c);
                if (nc != 1 && nc != 2 && nc != 4) return std::nullopt;
                anio = AnioDeDosCifras(c, nc);
            } else if (sep == '.') {
                return std::nullopt;  // "15.3" is a number, not a day and month
            }
        } else if (SaltarEnlace(l)) {
            // "31 diciembre 2026", "15 de marzo", "1 ene 2027"
            if ((mes = MesPorNombre(l)) == 0) return std::nullopt;
            // In "15 de marzo 10:30" the 10 reads like a two-digit year until the ":" shows
            // otherwise. The saved cursor still stands before the blank that the time reading
            // below expects.
            Lector antes = l;
            if (SaltarEnlace(l)) {
                int nc = l.Digitos(4, c);
                if ((nc == 4 || nc == 2) && l.Ver() != ':') {
                    anio = AnioDeDosCifras(c, nc);
                } else {
                    l = antes;  // what follows is the time
                }
            }
        } else {
            return std::nullopt;
        }
        // The clock is consulted only when no year was written, so "29/2" is accepted or rejected
        // according to the current year.
        if (anio == 0) anio = Year(Now());
    }
    if (!FechaValida(anio, mes, dia)) return std::nullopt;
    double serial = static_cast<double>(detalle::DiasCivil(anio, mes, dia));
    double fraccion = 0;
    if (!l.Fin()) {
        if (l.Ver() != ' ' && l.Ver() != 'T') return std::nullopt;
        while (l.Ver() == ' ' || l.Ver() == 'T') ++l.i;
        if (!LeerHora(l, fraccion)) return std::nullopt;
    }
    return detalle::DesdeLineal(serial + fraccion);
}

long DatePart(std::string_view intervalo, Fecha f, int primerDia, int primeraSemana) {
    std::string i(intervalo);
    for (char& ch : i) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (primerDia == 0) primerDia = 1;  // vbUseSystemDayOfWeek: Sunday here
    if (primerDia < 1 || primerDia > 7) throw ErrorDelSistema(errores::LlamadaNoValida);
    auto p = Descomponer(f);
    // Day of the week counted from the chosen first day (1..7).
    auto diaSemana = [&](Fecha x) { return (Weekday(x) - primerDia + 7) % 7 + 1; };
    if (i == "yyyy") return p.anio;
    if (i == "q") return (p.mes - 1) / 3 + 1;
    if (i == "m") return p.mes;
    if (i == "y") return static_cast<long>(p.dias - detalle::DiasCivil(p.anio, 1, 1)) + 1;
    if (i == "d") return p.dia;
    if (i == "w") return diaSemana(f);
    if (i == "h") return p.hora;
    if (i == "n") return p.minuto;
    if (i == "s") return p.segundo;
    if (i == "ww") {
        if (primeraSemana != 0 && primeraSemana != 1) throw ErrorDelSistema(errores::LlamadaNoValida);
        // Week 1 is the one holding 1 January.
        long long uno = detalle::DiasCivil(p.anio, 1, 1);
        // Days of the first week that fall before 1 January. If that day is a Thursday and weeks
        // start on Sunday, antes is 4: 3 January gives (2 + 4) / 7 + 1 = 1 and 4 January gives (3
        // + 4) / 7 + 1 = 2.
        int antes = diaSemana(Fecha(static_cast<double>(uno))) - 1;
        return static_cast<long>((p.dias - uno + antes) / 7) + 1;
    }
    throw ErrorDelSistema(errores::LlamadaNoValida);
}

std::string FechaISO(Fecha f) {
    // Rows written one after another carry the same few days and stamps: the last texts written are
    // kept by their value.
    struct Escrita {
        double serial = 0;
        std::string texto;
    };
    // Each thread has its own four entries, so no lock is needed. They are replaced in turn, the
    // oldest first.
    thread_local Escrita escritas[4];
    thread_local std::size_t siguiente = 0;
    // An empty text marks an unused entry; without that test, serial 0 would match the initial
    // value and return "".
    for (const Escrita& e : escritas)
        if (!e.texto.empty() && e.serial == f.serial) return e.texto;
    auto p = Descomponer(f);
    std::string r;
    r.reserve(19);
    detalle::Cifras(r, p.anio, 4);
    r += '-';
    detalle::Cifras(r, p.mes, 2);
    r += '-';
    detalle::Cifras(r, p.dia, 2);
    r += ' ';
    detalle::HoraMinSeg(r, p);
    // Stored only after Descomponer has accepted the serial, so a date out of range raises 6 on
    // every call and never enters the cache.
    escritas[siguiente] = {f.serial, r};
    siguiente = (siguiente + 1) % 4;
    return r;
}

}  // namespace vb
