#pragma once
// Tables and indexes a gin file made by an earlier program lacks, added when a workstation opens it.
namespace ado {
class Connection;
}

namespace bd {

// Idempotent: what a file already has is left alone. Every table and index of the schema files is
// added when missing (AnadirTablasQueFaltan, AnadirIndicesQueFaltan). A unique index is added only
// when the rows already satisfy it (a file that holds a repeat keeps working with the checks the program
// makes itself); a file another workstation keeps busy is left for the next opening.
void ActualizarIndicesAlAbrir(ado::Connection& conexion);

}  // namespace bd
