#pragma once
// Tables and indexes a gin file made by an earlier program lacks, added when a workstation opens it; and
// the refusal of a file a later program made.
#include <string>

namespace ado {
class Connection;
}

namespace bd {

// Idempotent: what a file already has is left alone. Every table, column and index of the schema files
// is added when missing (AnadirTablasQueFaltan, AnadirColumnasQueFaltan, AnadirIndicesQueFaltan). A unique
// index is added only when the rows already satisfy it (a file that holds a repeat keeps working with the
// checks the program makes itself); an index a wider one of the schema replaced is dropped once that one is
// there; a file another workstation keeps busy is left for the next opening.
void ActualizarIndicesAlAbrir(ado::Connection& conexion);

// The version the file's configuration row names ("VersionBD") when it is later than the one this program
// writes (VersionBD); empty for a file of this program or an earlier one, without the row, or with a value
// that names no version. Read before anything is written to the file.
std::string VersionBDMasNueva(ado::Connection& conexion);
// What the user reads about such a file, with what to do.
std::string ExplicacionVersionBDMasNueva(const std::string& version);

}  // namespace bd
