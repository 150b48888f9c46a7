#pragma once
// Import of deliveries (FC records, each followed by the FP records of its growers): each delivery is
// checked with all its growers before anything is written, then stored whole in one transaction
// with the parties it names that are not on file yet, or not at all.
#include <string>

#include "intercambio/basImportarRegistros.h"

namespace vexa {

// One FC line of a deliveries package; reads its FP lines from `lector` and hands back the first line
// that is not one. A line of another length raises error 1.
void ImportarEntrega(const std::string& linea, LectorPaquete& lector);

// The next order number of the growers without aid application (1 for the first).
long SiguienteOrdenSinSolicitud();

}  // namespace vexa
