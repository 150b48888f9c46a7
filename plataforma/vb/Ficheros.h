#pragma once
// Files a user or the authority receives are written whole: under a hidden name beside their final
// one, flushed to the disk, and only then given their name, so a full disk or a stopped program never
// leaves half a file under that name nor spoils the one that was there. File errors say what, where
// and why in the program's words.
#include <filesystem>
#include <string>

#include "vb/ErrorVB.h"

namespace vb {

// The reason the system gave (an errno), in the program's words; "" for 0.
std::string MotivoSistema(int codigo);

// What the user can do about a file the user chose to write that the system refused for `codigo` (an
// errno): room on the disk, another folder, the file closed in the program that holds it; "" for 0.
std::string ConsejoFicheroElegido(int codigo);

// File-system errors (a folder missing, a disk full, a file that cannot be read or written), whose
// description says what and where: told to the user as they are, not as an error of the program.
bool EsErrorDeFichero(long numero);

// Error `numero` described as "No se pudo <accion> el fichero F en la carpeta C: <motivo>."
ErrorVB ErrorDeFichero(long numero, const char* fuente, const std::string& accion,
                       const std::filesystem::path& ruta, int codigoSistema);

// Where a file is written before it is whole: hidden, beside its final name, and not named like it.
std::filesystem::path RutaTemporal(const std::filesystem::path& final);
// A hidden name beside the final one that says what state the file is in: "." + name + "." + estado.
std::filesystem::path RutaOculta(const std::filesystem::path& final, const std::string& estado);

// Writes what the system still holds of a file (or of a folder's entries) to the disk: 0 or errno.
int SincronizarEnDisco(const std::filesystem::path& ruta, bool carpeta);

// Flushes the written temporary to the disk and gives it its final name, replacing what was there.
// On failure the temporary is removed, the final name keeps what it had, and ErrorDeFichero is raised
// (the system's reason left in `codigoSistema` when given).
void DarNombreFinal(const std::filesystem::path& temporal, const std::filesystem::path& final,
                    const char* fuente, int* codigoSistema = nullptr);

}  // namespace vb
