#pragma once
// The end of a run, however it comes: "Archivo › Salir", the main window's close box, or the system
// asking the process to end (SIGTERM, SIGINT, SIGHUP). Each leaves the event loop, so the program
// returns from main with its windows gone and its database closed, nothing pending in it.

namespace vexa {

// Leaves every event loop that runs (a message box or a modal window open at that moment included);
// the program then returns from main. Nothing happens when no event loop runs.
void TerminarEjecucion();

// From now on SIGTERM, SIGINT and SIGHUP end the program as TerminarEjecucion does: the signal is
// noted by its handler and acted on by the event loop (through a pipe the loop watches); a second one
// that comes before the loop could act on the first ends the process at once. Installed once only.
void AtenderSenalesDeTerminacion();

// After the event loop: rolls back whatever is pending on the gin database and closes it.
void CerrarBaseDeDatos();

}  // namespace vexa
