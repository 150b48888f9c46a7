#pragma once
// The record classes' own test of Spanish tax codes: a company CIF (a company-form letter and at least
// eight more characters) or a personal NIF (7 or 8 digits and the control letter, optionally after a
// K, L, M or X prefix). The main program has a different check of its own.
#include <functional>
#include <string>
#include <string_view>

namespace vexadat {

// True when `texto` is an acceptable CIF/NIF. On failure, when `mostrarAviso` is true, the reason is
// handed to the installed notice (see InstalarAvisoCifNif). `exigirEmpresa` refuses a valid NIF.
bool CompruebaCIFNIF(std::string_view texto, bool mostrarAviso, bool exigirEmpresa);

// True when the first character, upper-cased, is a company-form letter; also for an empty text.
bool CompruebaEsEmpresaCIFNIF(std::string_view texto);

// The reason CompruebaCIFNIF would refuse `texto` (the first failure), or empty text when it accepts it.
std::string MotivoRechazoCIFNIF(std::string_view texto, bool exigirEmpresa);

// The library shows no windows: the program installs what shows a refusal (a critical message box with
// the title given). Without one, refusals are reported only through the result.
using AvisoCifNif = std::function<void(const std::string& mensaje, const std::string& titulo)>;
void InstalarAvisoCifNif(AvisoCifNif aviso);

}  // namespace vexadat
