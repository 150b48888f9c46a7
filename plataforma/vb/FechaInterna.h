#pragma once
// Calendar arithmetic shared by the runtime's date, conversion and format code; not for callers.
#include <string>
#include <string_view>

#include "vb/Fecha.h"

namespace vb::detalle {

// Serial day number of a proleptic Gregorian date (no range checks).
long long DiasCivil(int anio, int mes, int dia);
// Inverse of DiasCivil.
void CivilDesdeDias(long long dias, int& anio, int& mes, int& dia);
int DiasDelMes(int anio, int mes);

// Serials before 1899 hold the time of day as a positive fraction of a negative day
// (-1,25 is 29/12/1899 06:00). The linear value is the real count of days and is the one
// arithmetic works on.
double ALineal(Fecha f);
Fecha DesdeLineal(double lineal);

// The parts of a date rounded to the second.
struct Partes {
    int anio = 1899, mes = 12, dia = 30;
    int hora = 0, minuto = 0, segundo = 0;
    long long dias = 0;  // serial of the day
    long long segundosDelDia = 0;
};
Partes Descomponer(Fecha f);

// Zero-padded digits of a part (never negative), written by hand: every row saved writes its dates
// and stamps, and printf cost more than the rest of the write.
inline void Cifras(std::string& r, int n, int ancho) {
    char b[12];
    int k = 0;
    do {
        b[k++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0 && k < 12);
    for (int i = k; i < ancho; ++i) r += '0';
    while (k > 0) r += b[--k];
}
// "dd/mm/yyyy" and "hh:nn:ss" added to r.
inline void DiaMesAnio(std::string& r, const Partes& p) {
    Cifras(r, p.dia, 2);
    r += '/';
    Cifras(r, p.mes, 2);
    r += '/';
    Cifras(r, p.anio, 4);
}
inline void HoraMinSeg(std::string& r, const Partes& p) {
    Cifras(r, p.hora, 2);
    r += ':';
    Cifras(r, p.minuto, 2);
    r += ':';
    Cifras(r, p.segundo, 2);
}

// Spanish names: month 1..12, weekday 1 (Sunday) .. 7.
std::string_view NombreMes(int mes);
std::string_view NombreMesCorto(int mes);
std::string_view NombreDia(int diaSemana);
std::string_view NombreDiaCorto(int diaSemana);

}  // namespace vb::detalle
