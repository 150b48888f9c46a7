#pragma once
// Import of one delivery's growers: a file named "X25" + centre + the last four digits of the delivery
// number + ".E" + gin code, one 72-character line per grower, replaces the growers of that stored
// delivery and sets its net weight to what they add up to and its several-growers flag. Every line is
// read and checked first; a file that names a grower twice, or brings more kilos than the delivery's
// gross weight, is refused, and one whose kilos differ from the weighed net is loaded only when the
// user says so, asked with no transaction open. A delivery the books hold (a register sheet, a
// raw-cotton book sheet, a closed day) keeps its net: a file whose growers add up to other kilos is
// refused without a question, and checked again under the write lock. The replacement is then one
// transaction, with the type's counter: the old growers go only when every new one is stored.
#include <string>

#include "intercambio/basImportarRegistros.h"

namespace vexa {

// The parts of such a file name.
struct NombreFicheroEntrega {
    std::string PrimeraLetra, TipoPaquete, Entrega, LetraExtension, CodigoFactoria;
};

// Checks the name (13 characters, upper case); raises 2 or 4 after its line.
NombreFicheroEntrega ComprobarNombreFicheroEntrega(const std::string& nombre);
// Loads the file's lines; true when the delivery's growers were replaced (and the counter stored with
// them). A delivery that is not stored, a line or a file that is refused, or a file without lines
// leaves the delivery as it was, is counted in ErroresPaquete and gives false; so does a new net
// weight the user turns down, which counts no error. Ends with the summary lines.
bool CargarCultivadoresEntrega(const NombreFicheroEntrega& nombre, FicheroImportacion& fichero);
// The counter of type 25 takes the delivery identifier and today's date.
void ActualizarPaqueteEntrega(const NombreFicheroEntrega& nombre);
// The whole import of such a file, inside the import's error handling: the name, then the load.
void ImportarCultivadoresEntrega(const std::string& carpeta, const std::string& nombre);

}  // namespace vexa
