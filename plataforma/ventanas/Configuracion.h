#pragma once
// The per-user settings store of the original runtime: text values by application, section and
// key, kept in an INI file per application (RutaConfiguracion.h). Sections and keys match whatever
// their case, as they did in the original store. Built on Qt Core only.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "RutaConfiguracion.h"

namespace ventanas {

// The value, or `porDefecto` when the key (or its section, or the application) does not exist.
std::string GetSetting(std::string_view aplicacion, std::string_view seccion, std::string_view clave,
                       std::string_view porDefecto = {});
// Writes the value at once; raises error 75 when the file cannot be written. A value equal to the
// stored one leaves the file untouched.
void SaveSetting(std::string_view aplicacion, std::string_view seccion, std::string_view clave,
                 std::string_view valor);
// Replaces every key of a section with `valores` (key, value), in one write of the file; a section that
// already holds exactly these leaves the file untouched. Error 75 as SaveSetting.
void SaveSection(std::string_view aplicacion, std::string_view seccion,
                 const std::vector<std::pair<std::string, std::string>>& valores);
// Removes one key, one section, or the application's whole entry. Removing what does not exist
// does nothing.
void DeleteSetting(std::string_view aplicacion);
void DeleteSetting(std::string_view aplicacion, std::string_view seccion);
void DeleteSetting(std::string_view aplicacion, std::string_view seccion, std::string_view clave);
// Every key of a section with its value, sorted by key; empty when there is none.
std::vector<std::pair<std::string, std::string>> GetAllSettings(std::string_view aplicacion,
                                                                std::string_view seccion);

}  // namespace ventanas
