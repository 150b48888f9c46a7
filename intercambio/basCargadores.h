#pragma once
// The loaders of the imported package types (see the loader contract in basImportacion.h).
#include <string>

#include "intercambio/basImportacion.h"

namespace vexa {

// Bales (03) and lots with their bale lines (14).
bool CargarRegistroBC(const std::string& linea, FicheroImportacion& fichero);
bool CargarRegistroLC(const std::string& linea, FicheroImportacion& fichero);
// Raw-cotton movements (21) and ginning-product entries with their bale lines (22).
bool CargarRegistroCA(const std::string& linea, FicheroImportacion& fichero);
bool CargarRegistroCP(const std::string& linea, FicheroImportacion& fichero);

}  // namespace vexa
