#pragma once
// Calendar arithmetic shared by the runtime's date, conversion and format code; not for callers.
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

// Spanish names: month 1..12, weekday 1 (Sunday) .. 7.
std::string_view NombreMes(int mes);
std::string_view NombreMesCorto(int mes);
std::string_view NombreDia(int diaSemana);
std::string_view NombreDiaCorto(int diaSemana);

}  // namespace vb::detalle
