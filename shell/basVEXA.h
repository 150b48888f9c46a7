#pragma once
// Start of the program: the log-on, the objects every window shares, the check that the database is of
// the program's type, the user's error log and the main window; and the reading of the gin's
// configuration row into ColConfiguracion.
#include "ado/ado.h"
#include "vb/Coleccion.h"

namespace vexa {

// Version 12.2, revision 1 (file version "12.02.0001"); the revision is the program's type.
constexpr int VersionMayor = 12;
constexpr int VersionMenor = 2;

// The start procedure. Returns once the main window is shown; the events of the windows drive the
// program from then on. Ends the program at once when the log-on is left without a user or the database
// is of another type.
void Main();

// Before any window: Qt's own dialogs (files, printing) in Spanish, and the forms' font mapped to
// one the install script provides. True when the Spanish translations were found.
bool PrepararIdiomaYFuentes();

// Rebuilds ColConfiguracion from the configuration row read through ConexionBD, one entry per column
// in column order (long texts whole, Null as empty text). False, with the collection empty, when the
// table has no row; any failure but error 5 is raised again with this routine's name as source.
bool LeerConfiguracionVEXADesmotadora();

// The same reading on any connection into any collection; `fuente` names the caller in its errors.
bool LeerConfiguracion(ado::Connection& conexion, vb::Coleccion& coleccion, const char* fuente);

}  // namespace vexa
