#pragma once
// Start of the program: the log-on, the objects every window shares, the hooks by which one part of
// the program reaches another, the check that the database is of the program's type, the user's error
// log and the main window.

namespace vexa {

// The start procedure. Returns once the main window is shown; the events of the windows drive the
// program from then on. Ends the program at once when the log-on is left without a user or the database
// is of another type.
void Main();

// Gives the subsystems' shared hooks their implementations, as the start procedure does once the
// shared objects exist (the reception's actions after a delivery is saved, its editor and reports).
void InstalarAccionesModulos();

}  // namespace vexa
