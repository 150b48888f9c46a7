#pragma once
// Import of the authority's reference data: parties (SC records) and growers' contracts (CT records
// followed by the AC records of their addenda). A party is only ever added; a contract is added with
// its addenda in one transaction, or not at all.
#include <string>

#include "intercambio/basImportarRegistros.h"

namespace vexa {

// One SC line of a party package; a line of another length raises error 1.
void CargarRegistroSC(const std::string& linea);
// One CT line of a contracts package; reads its AC lines from `lector` and hands back the first line
// that is not one. A line of another length raises error 1.
void CargarRegistroCT(const std::string& linea, LectorPaquete& lector);

}  // namespace vexa
