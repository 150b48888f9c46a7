#pragma once
// The program's check of Spanish tax codes: the CIF of companies and entities and the NIF of persons
// (DNI, NIE, and K/L/M), by the national rules the record classes share (datos/CifNif.h). This check
// tells the user every reason it finds, in one message box.
#include <string>
#include <string_view>

#include "datos/CifNif.h"

namespace vexa {

// Placed between the heading of the refusal and its first reason, and inside the first-letter reason.
inline constexpr std::string_view SeparadorCifNif = "\n";

// True when `Texto`, without blanks around it, is an acceptable CIF/NIF; with `MostrarAviso`, a refusal
// is explained in one critical message box (an empty text is refused silently).
bool ValidarCifNif(std::string Texto, bool MostrarAviso);
// As ValidarCifNif, telling also whether the text begins with a CIF letter.
bool ValidarCifNifDetalle(const std::string& Texto, bool& EsSociedad, bool MostrarAviso);
// The control digit of a CIF from its first seven digits; empty text for fewer than seven
// characters or any non-digit.
std::string CalcularDigitoCif(std::string_view Digitos);
// True when `Buscado` occurs in `Donde` (case counts).
bool ContieneTexto(std::string_view Buscado, std::string_view Donde);
bool EsDigito(std::string_view c);
// The code begins with a CIF letter (a company or other legal entity, never a person): the windows lay
// out a company name for it, and keep personal roles from it. Both are true for an empty text.
bool EsCifSociedad(std::string_view Texto);
bool EsCifEntidad(std::string_view Texto);
// The form in which a party's code is looked up and saved, the same the party record stores.
using vexadat::CifNifGuardado;

}  // namespace vexa
