#pragma once
// Import of deliveries (FC records, each followed by the FP records of its growers): each delivery is
// checked with all its growers before anything is written, then stored whole with the parties it
// names that are not on file yet, or not at all.
#include <string>

#include "intercambio/basImportarRegistros.h"

namespace vexa {

// One FC line of a deliveries package (20) with the FP lines that follow it; a line of another length
// raises error 1.
bool ImportarEntrega(const std::string& linea, FicheroImportacion& fichero);

}  // namespace vexa
