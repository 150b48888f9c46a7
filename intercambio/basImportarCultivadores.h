#pragma once
// Import of one delivery's growers: a file named "X25" + centre + the last four digits of the delivery
// number + ".E" + gin code, one 72-character line per grower, replaces the growers of that stored
// delivery and recomputes its net weight and its several-growers flag. The replacement is one
// transaction: the old growers go only when every new one is stored.
#include <string>

#include "intercambio/basImportarRegistros.h"

namespace vexa {

// The parts of such a file name.
struct NombreFicheroEntrega {
    std::string PrimeraLetra, TipoPaquete, Entrega, LetraExtension, CodigoFactoria;
};

// Checks the name (13 characters, upper case); raises 2 or 4 after its line.
NombreFicheroEntrega ComprobarNombreFicheroEntrega(const std::string& nombre);
// Loads the file's lines; true when the delivery's growers were replaced. A delivery that is not
// stored, a line that fails, or a file without lines leaves the delivery as it was, is counted in
// ErroresPaquete and gives false. Ends with the summary lines.
bool CargarCultivadoresEntrega(const NombreFicheroEntrega& nombre, FicheroImportacion& fichero);
// The counter of type 25 takes the delivery identifier and today's date.
void ActualizarPaqueteEntrega(const NombreFicheroEntrega& nombre);
// The whole import of such a file, inside the import's error handling and transaction: the name,
// the load, and the counter when the growers were replaced.
void ImportarCultivadoresEntrega(const std::string& carpeta, const std::string& nombre);

}  // namespace vexa
