#pragma once
// The loaders of the imported package types (see the loader contract in basImportacion.h).
#include <string>

#include <filesystem>
#include <vector>

#include "intercambio/basCierreDelDia.h"
#include "intercambio/basImportacion.h"

namespace vexa {

// Bales (03) and lots with their bale lines (14).
bool CargarRegistroBC(const std::string& linea, FicheroImportacion& fichero);
bool CargarRegistroLC(const std::string& linea, FicheroImportacion& fichero);
// The bales a bale package (03) brings, read from its file once, so that each look at the books
// costs a few statements for the whole package however many bales it brings.
class BalasDelPaquete {
public:
    explicit BalasDelPaquete(const std::filesystem::path& ruta);
    // The records the load would store (new, or over a bale on no sheet and in no lot) where no bale
    // book can take them, as the books stand now, with why.
    std::vector<BalaSinHoja> SinLibro() const;

private:
    std::vector<BalaPendiente> balas_;  // the last record of each bale, in the order of the file
};
// Raw-cotton movements (21) and ginning-product entries with their bale lines (22).
bool CargarRegistroCA(const std::string& linea, FicheroImportacion& fichero);
bool CargarRegistroCP(const std::string& linea, FicheroImportacion& fichero);

}  // namespace vexa
