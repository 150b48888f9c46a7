#pragma once
// A new gin's own key: random, from the system's cryptographic source, written once as the key file
// beside its database (see basAlgoritmosSeguridad.h for the file and its rules).
#include <filesystem>
#include <string>

#include "seguridad/basAlgoritmosSeguridad.h"

namespace vexa {

// A random key the reader accepts: 37 weights from 1 to 32767 (not all multiples of M4 nor of M5),
// A and K at random, M4 10000 and M5 100000. ErrorVB 5 when the system gives no random bytes.
ClaveCodigosSeguridad ClaveAleatoria();

// The key as the text of a key file.
std::string TextoFicheroClaves(const ClaveCodigosSeguridad& k);

// Writes `k` as the key file `fichero`, whole or not at all, and never over a file already there:
// false (and nothing written) when one is. Written under a hidden name of its own, synced, read back
// through the key reader and only then given its name; it gets the permissions (and the group) of
// `como`, the database beside it (or the folder it goes in), but never for other accounts, so the gin's users
// read it as they read the database. ErrorVB 5, naming the file and the reason, when it cannot be written.
bool CrearFicheroClaves(const std::filesystem::path& fichero, const ClaveCodigosSeguridad& k,
                        const std::filesystem::path& como);

}  // namespace vexa
