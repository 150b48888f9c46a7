#pragma once
// Spanish tax codes in the record classes: the national rules (cifnif/ReglasCifNif.h) under this
// library's names, and the test the record classes share, which hands a refusal to the notice the
// program installs.
#include <functional>
#include <string>
#include <string_view>

#include "cifnif/ReglasCifNif.h"

namespace vexadat {

using cifnif::AnalisisCifNif;
using cifnif::AnalizarCifNif;
using cifnif::CifNifGuardado;
using cifnif::ControlCif;
using cifnif::EmpiezaPorLetraCif;
using cifnif::FallaCifNif;
using cifnif::LetrasCif;
using cifnif::MotivoRechazoCIFNIF;
using cifnif::PrefijosNif;

// True when `texto` is an acceptable CIF/NIF. On failure, when `mostrarAviso` is true, the reason is
// handed to the installed notice (see InstalarAvisoCifNif). `exigirEmpresa` refuses a valid NIF.
bool CompruebaCIFNIF(std::string_view texto, bool mostrarAviso, bool exigirEmpresa);

// True when the code begins with a CIF letter; also for an empty text.
bool CompruebaEsEmpresaCIFNIF(std::string_view texto);

// The library shows no windows: the program installs what shows a refusal (a critical message box).
// Without one, refusals are reported only through the result.
using AvisoCifNif = std::function<void(const std::string& mensaje)>;
void InstalarAvisoCifNif(AvisoCifNif aviso);

}  // namespace vexadat
