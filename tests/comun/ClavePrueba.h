#pragma once
// The security-code key of the tests. The program has no key of its own; the codes the tests expect
// (reports, package files, the administrator's password) were computed under this one, so every test
// program names it through VEXA_CLAVES_SEGURIDAD from its start, as a gin's key file would be found.
#include <filesystem>
#include <map>
#include <string>

namespace comun {

// The fixture key as a key file's text; `cambios` replaces entries by name ("A", "K", "M4", "M5",
// "Valores") or, with an empty value, leaves them out.
std::string TextoClavePrueba(const std::map<std::string, std::string>& cambios = {});

// The fixture key file of this test program (in its own temporary folder), named by
// VEXA_CLAVES_SEGURIDAD from the program's start.
const std::filesystem::path& FicheroClavePrueba();

}  // namespace comun
