#pragma once
// Creation of a new gin database: the schema of every table, the reference data the program reads but
// never writes, the gin's configuration row, and its entry in the workstation's local configuration.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "bd/TemporadaRecepcion.h"
#include "configuracion/ConfiguracionLocal.h"
#include "vb/Fecha.h"

namespace ado {
class Connection;
}

namespace bd {

// The version of the gin files this program writes ("VersionBD" of the configuration row): a file a
// later program wrote may hold what this one misreads.
inline constexpr const char* VersionBD = "12.2";

// Every table, index and view of bd/tablas, and for every yes/no column the two triggers that keep
// it at -1 (any nonzero value) or 0 (also for Null): the program reads and filters Booleans as -1/0.
// Runs inside one transaction of its own (a savepoint when the caller has one open).
void CrearEsquema(ado::Connection& conexion);

// The tables of bd/tablas that a gin file made before them lacks, created with their indexes and the
// triggers of their yes/no columns (an idempotent step every opening runs). Returns how many it created.
int AnadirTablasQueFaltan(ado::Connection& conexion);

// The columns of bd/tablas that a gin file's table made before them lacks, added at the table's end
// (its rows get no value, or the column's default), yes/no ones with their triggers (an idempotent step
// every opening runs). Returns how many it added.
int AnadirColumnasQueFaltan(ado::Connection& conexion);

// The indexes of bd/tablas that a gin file made before them lacks, created (an idempotent step every
// opening runs: nothing is written when the file has them all). Returns how many it created.
int AnadirIndicesQueFaltan(ado::Connection& conexion);

// The reference rows of bd/referencia (provinces, communities, sample municipalities, lot grades,
// package counters, print settings). Rows of record-class tables get an 11-digit Id, the user stamp 1
// and the current time as insert stamp when their file does not give them.
void CargarReferencia(ado::Connection& conexion);

struct DatosFactoria {
    std::string codigo;   // gin code, two digits ("01")
    std::string campana;  // campaign, the four digits of its first year ("2023")
    std::string nombre;   // gin name (stored in upper case)
    long tipoBD = 1;      // database type: 0, 1 or 2; the program of type 1 only offers type-1 gins
    std::string codigoExtra = "00";  // second half of the gin key of a type-2 database
    std::string cifEmpresa;          // company CIF/NIF; the configuration window cannot edit it later
    std::string fechaLimite;         // reception deadline "dd/mm/yyyy"; empty: 30/11 of the campaign
    // Where the gin is: province (two digits, "41") and municipality (its three-digit INE number within
    // the province, "091"), both or neither; the report headers print them from the first day. The
    // company's address starts at the same place.
    std::string codigoProvincia;
    std::string codigoMunicipio;
    // The fingerprint of the gin's own security-code key (vexa::HuellaClave), recorded with the gin;
    // empty: none recorded, the first key accepted at log-on becomes it.
    std::string huellaClave;
};

// Checks the data of a new gin, the province and municipality against the reference rows; raises
// vb::ErrorVB 5 with a message naming the wrong value.
void ValidarDatosFactoria(const DatosFactoria& datos);

// The name of a municipality among the reference rows a new database brings, or nothing when the
// province has no municipality of that number.
std::optional<std::string> MunicipioReferencia(const std::string& provincia, const std::string& municipio);

// The mark a new database carries (its SQLite user_version) from its creation until the tool that made it
// has registered it and shown the ADMIN password: a database that still carries it was left by a run
// that did not finish, and the next run finishes it rather than refusing it.
inline constexpr int MarcaCreacionSinTerminar = 0x56455841;

// Creates carpeta/"VEXA BD DES.mdb" (and the folder when missing) with the schema, the reference data,
// the configuration row, the gin's own reception centre "00" and the gin's row of Factoria_Almacen,
// marked unfinished (MarcaCreacionSinTerminar) until TerminarCreacion. The file is made readable and
// writable by its owner and group only (never by other accounts), as the gin's key file; SQLite gives
// its journal the same mode.
// Refuses with vb::ErrorVB 58 when the file already exists and leaves it untouched, but for an empty
// file that no run is creating any more (one stopped before writing), which it takes over and says so
// in `vacioReutilizado`; refuses too, touching nothing, when a journal stands beside the name. On any
// failure nothing is left behind. Returns the file's path.
std::filesystem::path CrearBaseDatos(const std::filesystem::path& carpeta, const DatosFactoria& datos,
                                     bool* vacioReutilizado = nullptr);

// Whether `fichero` is a database CrearBaseDatos made whose tool run did not finish (it still carries
// MarcaCreacionSinTerminar). False for any other file, also one that is no database.
bool CreacionSinTerminar(const std::filesystem::path& fichero);
// What an unfinished database holds of its gin: its configuration row and the fingerprint it recorded.
struct CreacionPendiente {
    DatosFactoria datos;
};
// Reads them (vb::ErrorVB when the file cannot be read).
CreacionPendiente LeerCreacionSinTerminar(const std::filesystem::path& fichero);
// Takes the mark away: the run that made the database has finished with it.
void TerminarCreacion(const std::filesystem::path& fichero);

// The reception deadline a new gin stores: the one given, else 30/11 of the campaign's year.
vb::Fecha FechaLimite(const DatosFactoria& datos);

// The reception season of a cotton campaign (datos/TemporadaRecepcion.h): a reception deadline outside
// it belongs to no delivery of the campaign (another year typed by mistake).
using TemporadaRecepcion = vexadat::TemporadaRecepcion;
inline TemporadaRecepcion TemporadaDeRecepcion(int campana) {
    return vexadat::TemporadaDeRecepcion(campana);
}
// The message refusing `fecha` as the reception deadline of `campana`, naming the season; empty when
// the date falls within it.
std::string FechaLimiteFueraDeTemporada(int campana, vb::Fecha fecha);

// Four-character gin key: code + "00", or code + codigoExtra for a type-2 database.
std::string ClaveFactoria(const DatosFactoria& datos);

// Adds the gin of the database in `carpeta` to the local configuration under its key, its name as
// stored (upper case) and its type (see configuracion::RegistrarFactoriaLocal).
configuracion::RegistroLocal RegistrarFactoriaLocal(const std::filesystem::path& carpeta,
                                                    const DatosFactoria& datos);

// The largest list file the loaders below read.
inline constexpr std::uintmax_t TamanoMaximoLista = 64u * 1024 * 1024;
// Refuses with vb::ErrorVB (53 missing, 75 otherwise, naming it) what cannot be a list file: a folder, a
// device, a pipe, a file larger than TamanoMaximoLista. The loaders check it before reading.
void ComprobarFicheroLista(const std::filesystem::path& fichero);

// Loads a full municipality list (CSV with a header; columns Codigo_Provincia, Codigo_Ine_Municipio,
// Descripcion, or the statistics institute's CPRO, CMUN, NOMBRE; other columns ignored; ";", "," or tab
// separated; UTF-8 or Windows-1252). Codes are zero-filled, names upper-cased; a municipality already
// present is replaced. All or nothing: a bad line raises vb::ErrorVB 5 naming the line. Returns the
// number of rows loaded.
long CargarMunicipios(ado::Connection& conexion, const std::filesystem::path& fichero);

// Loads the authority's list of single-payment applicants into Solicitudes_Terceros (CSV with a
// header: Cif_Nif, Apellido1, Apellido2, Nombre, Numero_Solicitud_Pago_Unico). An applicant whose
// CIF/NIF is already stored is updated, a new one gets a new Id. All or nothing, as above.
long CargarSolicitantes(ado::Connection& conexion, const std::filesystem::path& fichero);

}  // namespace bd
