#pragma once
// The export of one package: the file named after the type's next number, one transaction, the
// documents still pending for the type written by their record writers and marked with the package
// number, the type's counter, and the security record; or, when documents fail, the package undone.
// The daily file runs it once per block inside its own transaction.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "intercambio/basCarpetasPaquetes.h"
#include "vb/Fecha.h"
#include "vb/Variant.h"

namespace vexa {

// The parameters of one run.
struct ParametrosExportacion {
    bool Primero = true;            // create the file and reset LineasPaquete
    bool RechazarVacio = true;      // nothing pending ends the run with its line
    bool Diario = false;            // a block of the daily file
    bool Ultimo = true;             // commit, close, SP, mail
    bool FiltrarPorCierre = false;  // filter by the close date and mark the close
    std::optional<vb::Fecha> FechaCierre;
    // The package number agreed before the transaction began (the daily file gives all its blocks
    // one); none: the type's next number.
    std::optional<long> Numero;
    // The user agreed, before the transaction began, to replace an existing file of that name.
    bool Sustituir = false;
};

// The deliveries not yet sent in a daily file (type 05) go only as the first block of the daily file.
inline constexpr const char* TipoEntregasDiario = "05";
inline constexpr const char* TextoTipo05SoloEnDiario =
    "   Las entregas no enviadas en fichero diario (tipo 05) sólo se envían dentro del fichero diario "
    "(tipo 10): elija la fila 10.";
inline constexpr const char* TextoBorrarTipo05 =
    "No puede borrarse un paquete de entregas no enviadas en fichero diario (tipo 05): va dentro del "
    "fichero diario y se deshace con su Cierre del Día.";

// A single package of a type chosen in the package window.
ParametrosExportacion ParametrosPaqueteUnico();

// Names the file, asks before an existing one is replaced (before any transaction), and runs the
// driver; the driver's result.
bool ExportarPaquete(const std::string& tipo, const ParametrosExportacion& p);
// The driver: true when the run ended normally (nothing pending and failed documents included).
bool GuardarPaquete(std::filesystem::path ruta, const std::string& nombre, const std::string& tipo,
                    const ParametrosExportacion& p);
// Headers, documents and SP; true when no document failed.
bool ExportarDocumentos(NombrePaquete& paquete, std::filesystem::path& ruta, long documentos,
                        const ParametrosExportacion& p);
// Ids to export in file order (the re-made daily file selects by its number).
std::vector<double> SeleccionarPendientes(const NombrePaquete& paquete, const ParametrosExportacion& p);
// The number of documents to export; nothing when the run cannot go on (no campaign or gin code, or
// nothing pending where that is refused). Starts the progress bar.
std::optional<long> ContarPendientes(const NombrePaquete& paquete, const ParametrosExportacion& p);
void EscribirInicioExportacion(const std::string& nombre, const std::string& tipoBloque);

// After a run rolled back: the package window's list (open or not) shows again the counters the database
// holds, since the run stored its number, and reloaded the list, before it was refused.
void RecargarTrasRechazo();

// The line the driver writes for error number n.
std::string LineaErrorExportacion(long n);

// Undoes the last package of a type: the documents marked with `numero` are marked as not sent, and,
// unless automatic, the counter goes back by one. `numero` 0 takes the counter's own number. Runs in
// one transaction (nested in the caller's when one is open). False when the type cannot be undone
// here (the daily file, with its message).
// `visto`: the type's last package the clerk was asked about, and `hecho` the moment it was recorded as
// made (MomentoFicheroPaquete); when another workstation exported or undid one of the type since, or
// undid that one and made its number again, nothing is undone and the clerk is told (false).
bool DeshacerPaquete(const std::string& tipo, long numero, bool automatico, std::optional<long> visto = {},
                     std::optional<vb::Variant> hecho = {});
// What the clerk reads when "Borrar" finds no package of `tipo` left to undo.
std::string TextoNingunPaqueteQueDeshacer(const std::string& tipo);
// What the clerk reads when the last package of `tipo` is no longer the one asked about (`visto`).
std::string TextoOtroPuestoCambioElUltimo(const std::string& tipo, long visto, long ahora);
// What the clerk reads when another workstation undid the last package she was asked about and made
// its number again since: nothing undone.
std::string TextoOtroPuestoRehizoElUltimo(const std::string& tipo, long numero);

// The refusal of an existing file the user keeps: its lines, and false.
bool FicheroExistente(const std::string& nombre);
// A package or daily file refused before anything began (`motivo`: another campaign's or gin's file,
// TextoFicheroAjeno, or a folder that does not answer): its lines, and false.
bool PaqueteRechazado(const std::string& nombre, const std::string& motivo);

// What "Borrar" asks, before any transaction, when the files of the last packages of these types stand
// under their names (the undo sets them aside, so that the next package does not send their documents
// twice) or may stand in a folder it could not look in. `Pregunta` is empty when there is nothing to
// ask. The types the undo stops at (the daily file, type 05) end the list, as they end the undo.
struct FicherosAlBorrar {
    std::string Pregunta;
    std::vector<std::pair<std::string, std::filesystem::path>> Ficheros;  // type, file
    // The last package of each type when asked: the one the undo must still find.
    std::map<std::string, long> Ultimos;
    // And the moment each of them was recorded as made.
    std::map<std::string, vb::Variant> Hechos;
    // Set when a type's last package is no longer the one the clerk saw: what happened, nothing undone.
    std::string Cambiado;
};
// `vistos`: the last package of each type as the clerk's list showed it, when known; `hechos`: the moment
// each of those was recorded as made, read when the clerk was first asked (MomentosDeLosVistos). A type
// whose last package is another since (another number, or its number undone and made again) is refused.
FicherosAlBorrar FicherosDeLosPaquetesABorrar(const std::vector<std::string>& tipos,
                                              const std::map<std::string, long>& vistos = {},
                                              const std::map<std::string, vb::Variant>& hechos = {});
// The moment each package of `vistos` (type, number) was recorded as made, read now: what "Borrar" was
// asked about, told from a package made again under its number.
std::map<std::string, vb::Variant> MomentosDeLosVistos(const std::map<std::string, long>& vistos);
// Once the last package of `tipo` is undone: its file set aside under RutaApartada ("Deshecho"); a
// file that could not be is told, with what to do.
void ApartarFicherosDeshechos(const FicherosAlBorrar& ficheros, const std::string& tipo);

// "Borrar" of the package window on the rows of `tipos`, once the clerk confirmed: the files of their
// last packages asked about (FicherosDeLosPaquetesABorrar), each last package undone in turn
// (DeshacerPaquete, refused when another workstation changed it since the question) and its file set
// aside. False when it stopped (the clerk said no, a type that cannot be undone here, a refusal). With
// `vistos`, a type whose last package is no longer the one the list showed is refused before any question.
bool BorrarUltimosPaquetes(const std::vector<std::string>& tipos,
                           const std::map<std::string, long>& vistos = {},
                           const std::map<std::string, vb::Variant>& hechos = {});
// "Borrar" of the package window on its rows (`tipos`, each with the last package its list showed): the
// packages read as they are asked about, the clerk asked ("Se borrará(n) ..."), and on "Sí" undone only
// when each is still that package (BorrarUltimosPaquetes).
bool BorrarPaquetesElegidos(const std::vector<std::string>& tipos, const std::map<std::string, long>& vistos);
// Asks whether the files of packages undone that still stand under their name (RecuperacionPaquetes::
// Deshechos) are set aside under RutaApartada ("Deshecho"), and does so; one that could not be is told.
void ApartarFicherosSinPaquete(const std::vector<std::filesystem::path>& ficheros);

// The refusal of a package (or daily file) whose name an undone one's file still holds in `carpeta`,
// with the way out: set it aside when asked, or take it out of the folder, and export (send) again.
std::string TextoDeshechoConSuNombre(const std::filesystem::path& carpeta, const std::string& nombre,
                                     bool diario);

// The program's end after a broken transaction level (message 600).
[[noreturn]] void TerminarPorNivelTransaccion();

}  // namespace vexa
