#pragma once
// What a failure of a gin file says about its folder: a folder gone (deleted, moved, a share no longer
// connected) and one this user cannot write fail alike to the engine, and each asks the user for
// something else.
#include <string>

namespace ado {

// What a database file's folder is to this user: there and writable, gone (or the file no longer in it),
// or there but not writable (each write creates the journal beside the file).
enum class EstadoCarpeta { Disponible, NoEncontrada, SinPermiso };
EstadoCarpeta EstadoCarpetaDe(const std::string& fichero);

// The user's sentence for a failure of the file `fichero`: a failure to open, read or write it told by
// the state of its folder when that explains it (a folder gone, or one this user cannot write), each with
// its own instruction; otherwise ExplicacionFallo(codigoSqlite).
std::string ExplicacionFallo(int codigoSqlite, const std::string& fichero);
// The sentences of a folder gone and of one this user cannot write.
std::string ExplicacionCarpeta(EstadoCarpeta estado);

}  // namespace ado
