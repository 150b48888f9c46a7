#pragma once
// Import of the authority's reference data: parties (SC records) and growers' contracts (CT records
// followed by the AC records of their addenda). A party is only ever added; a contract is added with
// all its addenda or not at all.
#include <string>

#include "intercambio/basImportarRegistros.h"

namespace vexa {

// One SC line of a party package (06); a line of another length raises error 1.
bool CargarRegistroSC(const std::string& linea, FicheroImportacion& fichero);
// One CT line of a contracts package (26) with the AC lines that follow it; a line of another length
// raises error 1.
bool CargarRegistroCT(const std::string& linea, FicheroImportacion& fichero);

}  // namespace vexa
