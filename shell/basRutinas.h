#pragma once
// Small routines every window calls: checks of typed numbers under the Spanish conventions, the
// value conversions of the configuration window, the search of a combo entry by text or by the code
// in brackets at its end, the autonomous communities, the closed-day gate, fixed-width fields of the
// package files and security codes, and a few helpers of display and windows. None keeps state.
#include <cstdint>
#include <string>
#include <string_view>

#include "ado/Literales.h"
#include "vb/Fecha.h"
#include "vb/Variant.h"

class QComboBox;

namespace vexa {

// ---- value checks

// True when `texto` reads as a number under the Spanish conventions and holds at most one separator
// of one kind. With `enteroNoNegativo` it must hold no separator at all and be 0 or more.
bool EsNumeroValido(std::string_view texto, bool enteroNoNegativo);
// The value itself when its text is a valid number, else 0 (also for Null). Never fails.
vb::Variant ValorNumerico(const vb::Variant& valor);
// The value as "dd/mm/yyyy", "dd/mm/yyyy hh:nn:ss" or "hh:nn:ss", or Null when it is no date.
vb::Variant ValorFecha(const vb::Variant& valor);
// Field type codes of the data layer that hold numbers, and those that hold dates.
bool EsCampoNumerico(long tipo);
bool EsCampoFecha(long tipo);
// The first comma becomes a point; further commas stay.
std::string ComaAPunto(std::string_view texto);

// ---- combo search

// The first entry equal to `texto` regardless of case, else the first that begins with it; -1 when
// none does.
int BuscarEnCombo(const QComboBox* combo, std::string_view texto);
// The first entry ending in "(" + a two-character code + ")" with that code; -1 when none.
int IndiceComboCodigo(const QComboBox* combo, std::string_view codigo);
int IndiceComboCodigoBis(const QComboBox* combo, std::string_view codigo);
// As IndiceComboCodigo, for the three-character municipality codes.
int IndiceComboCodigo3(const QComboBox* combo, std::string_view codigo);

// Name of an autonomous community from its two-digit code; empty text for any other text.
std::string DescripcionComunidad(std::string_view codigo);

// ---- closed-day gate

// The latest closed day (its date without time) into `fecha`; false, with `fecha` untouched, when
// no day is closed. Reads through the shared record object oCierreDelDia.
bool LeerFechaUltimoCierre(vb::Fecha& fecha);
// True when `fecha`, time of day included, is on or before the latest closed day.
bool DiaCerrado(vb::Fecha fecha);

// ---- fixed-width text

// `texto` cut to `ancho` characters, or padded with `relleno` (a blank when empty) on the right
// (alineacion "" or "I") or on the left ("D", and always with the fill "0"); any other alignment
// gives the empty text.
std::string Rellenar(std::string texto, long ancho, std::string_view relleno, std::string_view alineacion);
// Trailing blanks removed (only the blank " ").
std::string RecortarDerecha(std::string_view texto);
// An 11-digit number from the clock: nine digits of the seconds since 01/05/2017 and the hundredths
// of the current second.
double GenerarNumeroUnico();

// ---- display and windows

// Display name of the party loaded in oTerceros: the company name, or "surnames, name" with a blank
// after the comma when `espacioTrasComa`.
std::string NombreTercero(bool espacioTrasComa);
// True when a window of that name (any case) is loaded, shown or hidden.
bool FormularioCargado(std::string_view nombre);

using ado::IdSql;

}  // namespace vexa
