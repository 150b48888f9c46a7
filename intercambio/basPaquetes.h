#pragma once
// What every package file has in common: its name, the counters of table Paquetes, the file written
// line by line in Windows-1252 with CR LF, the headers IP and IB, and the closing security record SP
// with the list of lines it covers.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "shell/basMensajes.h"
#include "vb/ErrorVB.h"
#include "vb/Ficheros.h"
#include "vb/Variant.h"

namespace vexa {

// Package file errors (the numbers the export and import report).
constexpr long ErrorFicheroExiste = 1;
constexpr long ErrorNombrePaquete = 2;
constexpr long ErrorFactoriaPaquete = 4;
// The package file could not be written or synced to its disk (full, failing): its description says
// why and, for a full disk, what to do.
constexpr long ErrorEscrituraPaquete = 61;

// The parsed name "X" + type + number + ".E" + gin code.
struct NombrePaquete {
    std::string PrimeraLetra;
    std::string TipoPaquete;
    std::string NumeroPaquete;  // five digits
    std::string LetraExtension;
    std::string CodigoFactoria;
    vb::Variant FechaEmision;  // empty until the header is written
};

// The fields of an IP or IB header.
struct CabeceraPaquete {
    std::string CodigoRegistro, TipoPaquete, NumeroPaquete, Campana, CodigoFactoria;
    vb::Variant Fecha;
    vb::Variant Documentos;
    std::string VersionBD;
    vb::Variant ParcheBD;
    std::string TipoBD, VersionPrograma;
};

// Header kinds of EscribirCabeceraPaquete.
constexpr int CabeceraIP = 1;
constexpr int CabeceraIB = 2;
constexpr int CabeceraDiaria = 3;

// Every line written to the current package file, then one empty element.
extern std::vector<std::string> LineasPaquete;
// Failed documents of the current export.
extern long ErroresPaquete;
// The nesting level of the export's transaction.
extern long NivelTransaccionPaquete;
// Re-making a daily file already sent, and its number.
extern bool ModoRehacer;
extern long NumeroPaqueteRehacer;
// The last header written (its campaign, gin and number form the security key).
extern CabeceraPaquete UltimaCabeceraPaquete;

// The package window reloads its list when a counter changes; it installs this while it is open.
extern std::function<void()> RecargarListaPaquetes;

// Called at each step of an export, an undo or a check of the package files where another
// workstation's act may come between (the step's name: "pregunta", "transaccion", "escrito",
// "confirmado", "contador", "deshecho", "mirado", "bloqueo"); tests put that act there.
extern std::function<void(std::string_view paso)> AlPasoPaquetes;
void PasoPaquetes(std::string_view paso);

// What the package file writer holds between a run's steps (the open file, its names and lines), taken
// aside while another session of the program runs in the same process, as the tests of two
// workstations at once do, and given back after.
struct EscrituraEnCurso;
std::shared_ptr<EscrituraEnCurso> ApartarEscrituraEnCurso();
void DevolverEscrituraEnCurso(const std::shared_ptr<EscrituraEnCurso>& escritura);

// The fixed character that ends every package's security key, here and wherever a code is checked.
constexpr const char* FinClaveSeguridadPaquete = "V";

// Folder of the gin's database file.
std::filesystem::path DirectorioBD();
// The daily file's folder, "Exportacion" beside the database file (empty with no database open).
std::filesystem::path CarpetaFicheroDiario();
// A configuration value as text (empty when absent).
std::string ValorConfiguracion(std::string_view clave);

// The next number of a type: its counter plus one. A type without a row gets one with number 0.
long SiguienteNumeroPaquete(const std::string& tipo);
// The same number, read only: nothing is added for a type without a row (its first package is 1).
long ProximoNumeroPaquete(const std::string& tipo);
// "X" + type + number (five digits) + ".E" + gin code.
std::string FormarNombrePaquete(const std::string& tipo, long numero);
// Writes `linea` among the incorrect lines and raises package error `numero`.
[[noreturn]] void ErrorEnLinea(const std::string& linea, long numero, const char* fuente);
// True when the reason of error `e` is already the last incorrect line of the status window (written
// by ErrorEnLinea): the clerk has read why, and needs no error number after it.
bool MotivoYaEscrito(const std::exception& e);
// Writes the reason of a failure among the incorrect lines: one line while it reads whole at the status
// window's size, else one line per sentence, so what to do starts a line of its own. The database
// engine's own text of a locked or failing file (`numero` ado::errores::Bloqueo) is written whole.
void EscribirMotivo(const std::string& motivo, long numero = 0);
// Checks and parses a package file name; raises 2 or 4 after its error line.
NombrePaquete ComprobarNombreFichero(const std::string& nombre, bool importacion, bool diario);
// Stores the package's number and date as the counter of its type ("00000" changes nothing).
void ActualizarPaquete(const NombrePaquete& paquete);

// The path of a package file as it is written: its name in upper case, its folders as given.
std::filesystem::path RutaPaquete(const std::filesystem::path& ruta);
// Asks message 104 when the package file already exists; true when it does not, or the user agrees
// to replace it. Asked before the export's transaction begins, never while it holds the database.
bool PreguntarSustituirFichero(const std::filesystem::path& ruta);
// The hidden names a package file goes through beside its own, in the same folder. It is written under
// the first; once whole and synced it takes the second, which says it is finished, before its run's
// transaction ends; only after the commit (or the rollback of a re-made daily file) does it take its
// own name. So a leftover under the first name is never known whole, one under the second always is.
// The first is ".X….E01.<run>.parcial", `ejecucion` being a mark no other run has (MarcaDeEstaEjecucion):
// a run writes only under a name it made itself; ".X….E01.parcial" is the one an earlier version used.
std::filesystem::path RutaEnEscritura(const std::filesystem::path& final, const std::string& ejecucion = {});
std::string MarcaDeEstaEjecucion();
std::filesystem::path RutaTerminada(const std::filesystem::path& final);
// The one hidden name the earlier version wrote under, whole or not: its leftovers are still on disks.
std::filesystem::path RutaAntigua(const std::filesystem::path& final);
// Where a file under its name steps aside, whole, while a file made again takes the name; one left there
// by a stop is looked at as the earlier version's leftover is.
std::filesystem::path RutaSustituida(const std::filesystem::path& final);

// Starts the package file (the file name in upper case) when `crear`; otherwise the open file stays
// current. It is written under RutaEnEscritura. An existing file of that name raises error 1 unless
// the user agreed beforehand (`sustituir`), and always when another campaign or gin made it
// (TextoFicheroAjeno); a folder standing at that name or at one of its hidden
// names is refused, naming the one in the way, since nothing could replace it.
void CrearFicheroPaquete(std::filesystem::path& ruta, bool crear, bool sustituir = false);
// The open package file written out, closed, synced to the disk and renamed to RutaTerminada: done
// before the commit, so that only the rename to its own name is left after it. A failure removes it
// and raises a file error.
void TerminarFicheroPaquete();
// After the commit: the finished file given its own name (replacing an earlier one). Empty when done;
// otherwise the reason, and the finished file stays for RecuperarFicherosPaquete to name later.
std::string NombrarFicheroPaquete(std::filesystem::path& final);
// The open package file recorded, in the gin's database and inside its run's transaction, as written in
// its folder: every workstation looks for it there until it is seen under its own name.
void AnotarFicheroPaquete();
// After the commit (or for a re-made daily file, after its rollback): the file is under its own name in
// its folder. A failure is ignored; the next look at the package files finds it there.
void AnotarFicheroNombrado(const std::filesystem::path& final);
// A package undone: nothing of it is looked for any more. Inside the caller's transaction.
void OlvidarFicheroPaquete(const std::string& tipo, long numero);
// The day the package of that type and number was recorded as made (the daily file under "10"), or the
// date an imported one carried (the later of the two when that number was both); Null when none is
// recorded.
vb::Variant FechaFicheroPaquete(const std::string& tipo, long numero);
// The moment the package of that type and number was recorded as made, which tells it from a package
// undone and made again under its number; Null when none is recorded.
vb::Variant MomentoFicheroPaquete(const std::string& tipo, long numero);
// An imported package stored as its type's last one: its date is kept, so that undoing a later package
// of the type shows it beside the counter again. Inside the import's transaction.
void AnotarPaqueteImportado(const NombrePaquete& paquete);
// In the three texts below, `ultimo` is the last package of the type made so far (0: the package
// itself): "Borrar" undoes only the last one, so the clerk is told every package to undo before it,
// in the order they must go.
// What the clerk is told, once, of a package recorded as made whose file is under its name in none of
// the known folders and of which no leftover was found: where it was written (`inaccesible`: the errno
// that keeps this workstation from that folder, 0 when it could look) and how to make it again.
std::string TextoFicheroNoEncontrado(const std::filesystem::path& final, int inaccesible, long ultimo = 0);
// The same told of several packages recorded in one folder this workstation cannot reach (`inaccesible`:
// the errno): one text for the folder, naming the packages by runs of consecutive numbers and saying
// how each type's are made again (`ultimos`: the last package made of each type). One package gets
// TextoFicheroNoEncontrado's text.
struct PaqueteHecho {
    std::string tipo;
    long numero = 0;
};
std::string TextoFicherosNoEncontrados(const std::filesystem::path& carpeta, int inaccesible,
                                       std::vector<PaqueteHecho> paquetes,
                                       const std::map<std::string, long>& ultimos = {});
// What the clerk is told of a package recorded as made whose file could not take its own name
// (`motivo`), and the one thing to do about it.
std::string TextoFicheroSinNombre(const std::filesystem::path& final, const std::string& motivo,
                                  long ultimo = 0);
// What the clerk is told of a package recorded as made whose file is missing, only an unfinished
// leftover of it having been found, and how to make it again. `noQuitado`: the errno that kept the
// leftover from being removed (0: it was removed). `actual`: the folder such files go to now, when
// it is not the one the leftover was found in (the file is in neither).
std::string TextoFicheroSinTerminar(const std::filesystem::path& final, int noQuitado = 0,
                                    const std::filesystem::path& actual = {}, long ultimo = 0);
// What the clerk is told of a package recorded as made whose only file, finished under its hidden name,
// fails its security code under this gin's key (changed since it was written, or written under another
// key): set aside as `apartado` that is never sent or, when that failed (`motivo`), left hidden; and how
// to make it again.
std::string TextoFicheroRechazado(const std::filesystem::path& final, const std::filesystem::path& apartado,
                                  const std::string& motivo, long ultimo = 0);
// Whether a file under the earlier version's hidden name is the whole package `final` stands for: CR LF
// lines of the widths their records have, the header of that type, number and gin first, the daily
// file's five blocks in order, and last its security record SP, whose code matches the lines before.
bool FicheroPaqueteEntero(const std::filesystem::path& fichero, const std::filesystem::path& final);
// What refuses to write over the file at `fichero` when its header says that another campaign or
// another gin made it, saying whose it is and what to do; empty for a file of this gin file's own (or
// one whose header cannot be read), and when there is none.
std::string TextoFicheroAjeno(const std::filesystem::path& fichero);

// The folder of `fichero` synced, so that a name just given or taken stays after a power cut; a failure, or
// a clerk who stops waiting for it, is ignored (the file itself is synced already).
void SincronizarCarpeta(const std::filesystem::path& fichero);

// Both steps at once, for a file no transaction records; raises the file error.
std::filesystem::path ConfirmarFicheroPaquete();

// What the disk calls a folder: its device and file number. Two names of one folder (a link, a mount
// point, the server's own path of a share) answer the same.
struct IdentidadCarpeta {
    std::uint64_t dispositivo = 0;
    std::uint64_t nodo = 0;
    bool operator==(const IdentidadCarpeta&) const = default;
};

// What one look at a folder found: the names of its plain files, or why it could not be listed.
struct ListadoCarpeta {
    int error = 0;  // 0, or the errno that kept the folder from being listed
    std::vector<std::string> ficheros;
    // Asked in the same look; none when the disk did not say.
    std::optional<IdentidadCarpeta> identidad;
};

// The disk operations that write a package file and make it final; tests put failures (and a program
// stopped at a chosen point) in their place.
struct OperacionesDisco {
    std::function<int(std::ostream&, const std::string& bytes)> Escribir;  // one line: 0 or the errno
    std::function<int(const std::filesystem::path&)> Sincronizar;          // 0 or the errno
    std::function<int(const std::filesystem::path& de, const std::filesystem::path& a)> Renombrar;
    std::function<int(const std::filesystem::path&)> Quitar;  // 0 (also when it was not there) or the errno
    // Lists a folder. Called from a worker thread: it must touch nothing but the disk.
    std::function<ListadoCarpeta(const std::filesystem::path&)> Listar;
};
OperacionesDisco& DiscoPaquetes();
void RestablecerDiscoPaquetes();

// The two characters of the campaign that a package header of this gin file carries.
std::string CampanaPaquetes();

// The package folder of the configuration. Empty: error 76 with TextoSinCarpetaPaquetes, since files
// would otherwise land in whatever folder the program was started from.
std::filesystem::path CarpetaPaquetes();
inline constexpr const char* TextoSinCarpetaPaquetes =
    "No está indicada la carpeta de los paquetes: escríbala en \"Directorio Ficheros Imp. / Exp.\" de la "
    "configuración de la desmotadora (Mantenimiento > Configuración > Mantenimiento Desmotadora).";
// File-system errors: the export and the import report them with their description, which says
// what and where.
using vb::ErrorDeFichero;
using vb::EsErrorDeFichero;
void EscribirCabeceraPaquete(CabeceraPaquete& cabecera, NombrePaquete& paquete, long documentos, int tipo);
std::string FormarLineaCabecera(const CabeceraPaquete& cabecera);
// One line to the open file (NULs as blanks), kept in LineasPaquete.
void EscribirLineaPaquete(const std::string& linea);
std::string QuitarNulos(std::string texto);
// The 12-character key of the package's security code.
std::string ClaveSeguridadPaquete(const std::string& tipoPaquete);
void EscribirRegistroSeguridad(const std::string& codigo);
std::string FormarLineaSeguridad(const std::string& codigo);
// Sets the package mark of one row, stamped as a change of the row (user and moment), inside the
// caller's transaction. A mark is no edit of the document: its other columns are not validated again,
// so a document that an older version let through still goes, and comes back, with its package.
void MarcarFila(const std::string& tabla, const std::string& columna, long numero, double id,
                std::uint8_t usuario);
// Closes the open package file; never fails. A file not confirmed is removed: a run that did not
// commit leaves nothing that could be sent.
void CerrarFichero();
void CerrarFicheroSeguro();
bool FicheroPaqueteAbierto();

}  // namespace vexa
