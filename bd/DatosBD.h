#pragma once
// The schema and reference-data files of bd/, built into the program.
#include <string_view>
#include <vector>

namespace bd {

struct FicheroBD {
    std::string_view nombre;     // file name, e.g. "Terceros.sql"
    std::string_view contenido;  // its text (UTF-8)
};

const std::vector<FicheroBD>& FicherosTablas();
const std::vector<FicheroBD>& FicherosReferencia();

}  // namespace bd
