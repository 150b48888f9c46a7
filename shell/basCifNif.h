#pragma once
// The program's check of Spanish tax codes: the CIF of companies and entities (form letter, seven
// digits, control letter or digit) and the NIF of persons (eight digits and a letter, or K/L/M/X,
// seven digits and a letter). The record classes keep a different rule of their own; neither calls
// the other.
#include <string>
#include <string_view>

namespace vexa {

// Placed between the heading of the refusal and its first reason, and inside the first-letter reason.
inline constexpr std::string_view SeparadorCifNif = "\n";

// True when `Texto` is an acceptable CIF/NIF; with `MostrarAviso`, a refusal is explained in one
// critical message box (an empty text is refused silently).
bool ValidarCifNif(std::string Texto, bool MostrarAviso);
// As ValidarCifNif, telling also whether the text has a company-form letter first.
bool ValidarCifNifDetalle(const std::string& Texto, bool& EsSociedad, bool MostrarAviso);
// The control digit of a CIF from its first seven digits; empty text for fewer than seven
// characters or any non-digit.
std::string CalcularDigitoCif(std::string_view Digitos);
// True when `Buscado` occurs in `Donde` (case counts).
bool ContieneTexto(std::string_view Buscado, std::string_view Donde);
bool EsDigito(std::string_view c);
// The first character (upper-cased) is a company-form letter; also true for an empty text.
bool EsCifSociedad(std::string_view Texto);
// The first character (upper-cased) is the letter of a legal entity; also true for an empty text.
bool EsCifEntidad(std::string_view Texto);

}  // namespace vexa
