#pragma once
// The program's version and type, the preparation of Qt's dialogs and fonts before any window, and the
// reading of the gin's configuration row into ColConfiguracion.
#include "ado/ado.h"
#include "vb/Coleccion.h"

namespace vexa {

// Version 12.2, revision 1 (file version "12.02.0001"); the revision is the program's type.
constexpr int VersionMayor = 12;
constexpr int VersionMenor = 2;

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
