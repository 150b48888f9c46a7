#pragma once
// The import of the packages that the authority sends. The file name and its IP header are checked,
// a structure pass reads the whole file and checks the frame (length, running number, code) of every
// header line, and a loading pass hands each header line to the loader of the package type.
//
// The loading pass runs in one transaction, together with the type's counter in Paquetes: a fault
// that stops it (a conversion, an overflow, a database error) rolls it back whole, so a package is
// stored entirely or not at all, and the status window says in which line (and field) it stopped.
// A package whose number is not above the last one imported of its type is loaded only when the user
// says so, asked before the transaction begins; the counter is read again under the write lock, and
// a package another workstation imported meanwhile is decided on again.
//
// Loader contract (one loader per package type; it handles its header and the child lines after it):
// - It is called with one header line that the loading pass has just read, and the open file.
//   Lines are the file's bytes (Windows-1252, one byte per character, without the CR LF), so their
//   lengths are the record widths; LeerCampos cuts a line into the fields of its layout (the tables
//   of basRegistrosPaquete) and gives each field as program text.
// - It reads its child lines itself with LeerLinea and, when it has read the next header, hands it
//   back with Devolver, so that the loading pass reads that line next.
// - It writes its own lines to the status window and advances the bar by the lines it consumes.
// - It returns true when its record was stored, false when the record was refused by its own checks
//   (its reason written to the status window, often through MotivoErrorRegistro). The loading pass
//   counts each refused record once in ErroresPaquete and rolls back whatever the loader wrote for
//   it: every record runs inside a savepoint of its own, so a refused record leaves nothing behind.
// - It throws to stop the whole import (a wrong line length: error 1; a field that is no number:
//   EnteroCampo; any database or record-class error). It never opens, commits or rolls back a
//   transaction, and calls the record classes with Transaccion false.
// - Outside values reach SQL only through the literal helpers (ado::SqlTexto, SqlNumero, SqlFecha).
// - A package type registers its loader with one line in the table of basCargadores.cpp.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "intercambio/basPaquetes.h"
#include "vb/ErrorVB.h"
#include "vb/Fecha.h"

namespace vexa {

// Import errors (besides ErrorFicheroExiste 1 and those of the name check, 2 and 4).
constexpr long ErrorLongitudCabecera = 11;
constexpr long ErrorCabeceraNoCoincide = 12;
constexpr long ErrorNumeroNombre = 13;
constexpr long ErrorNumeroRegistros = 14;
constexpr long ErrorCamposCabecera = 15;
constexpr long ErrorFechaCabecera = 16;
constexpr long ErrorEstructura = 21;
constexpr long ErrorCaracterNoValido = 22;

// The package file being imported, read line by line. A loader reads its child lines through it.
class FicheroImportacion {
public:
    explicit FicheroImportacion(std::vector<std::string> lineas) : lineas_(std::move(lineas)) {}
    // Reads a whole file: lines end in CR LF (a lone LF too); a missing last line end is accepted, and
    // empty lines after the last record are dropped.
    static FicheroImportacion Leer(const std::filesystem::path& ruta);

    bool QuedanLineas() const { return siguiente_ < lineas_.size(); }
    std::size_t TotalLineas() const { return lineas_.size(); }
    // The next line; past the end raises the runtime's error 62.
    const std::string& LeerLinea();
    // The line last read is read again next (a loader hands back the header that ended its lines).
    void Devolver();
    // The next child line of a header whose records begin with `codigo`: false at the end of the file
    // or at the next header, which is handed back.
    bool LeerHijo(std::string_view codigo, std::string& linea);
    // The number in the file (from 1) of the line last read; 0 before any.
    long NumeroLinea() const { return static_cast<long>(siguiente_); }
    // The line last read; empty before any.
    const std::string& LineaLeida() const;
    // Sets aside the lines after the last one that begins with one of the record codes (a tail of NUL
    // bytes, a huge or binary line left after the last record), so that none is taken for a child line
    // of the last header. Gives how many; the file then ends with its last record.
    std::size_t ApartarRestoFinal(std::initializer_list<std::string_view> codigos);
    // The same for a file whose records `esRegistro` tells.
    std::size_t ApartarRestoFinal(const std::function<bool(const std::string&)>& esRegistro);
    // Tells in the status window the lines ApartarRestoFinal set aside (`apartadas` of the `total` the
    // file had) and moves the bar over them.
    void EscribirApartadas(std::size_t apartadas, std::size_t total) const;
    // The bytes of the lines set aside, with their line ends.
    std::size_t BytesApartados() const { return bytesApartados_; }

private:
    std::vector<std::string> lineas_;
    std::size_t siguiente_ = 0;
    std::size_t bytesApartados_ = 0;
    bool cierreApartado_ = false;  // the one line set aside is a package's closing record
};

// A record's fields by name, as program text, each exactly as wide as its layout says (a short line
// gives short or empty fields). A field holding a byte that is no character of Windows-1252 (NUL, or
// one of the five codes the page leaves undefined) raises CaracterNoValido: no package brings them,
// and stored in a name they would travel on to every document and package.
// Kept in the layout's order in one block: a package brings tens of thousands of records and a
// record a dozen fields, so a search along them beats a tree of nodes made for each.
class CamposLeidos {
public:
    using value_type = std::pair<std::string, std::string>;
    using const_iterator = std::vector<value_type>::const_iterator;
    using iterator = std::vector<value_type>::iterator;

    CamposLeidos() = default;
    CamposLeidos(std::initializer_list<value_type> campos);

    const_iterator begin() const { return campos_.begin(); }
    const_iterator end() const { return campos_.end(); }
    std::size_t size() const { return campos_.size(); }
    bool empty() const { return campos_.empty(); }
    const_iterator find(std::string_view nombre) const;
    std::size_t count(std::string_view nombre) const { return find(nombre) == end() ? 0 : 1; }
    bool contains(std::string_view nombre) const { return find(nombre) != end(); }
    // The field's text; std::out_of_range for a name the record has not.
    const std::string& at(std::string_view nombre) const;
    std::string& operator[](std::string_view nombre);
    // A name already held keeps its first text, as in a map.
    std::pair<iterator, bool> emplace(std::string nombre, std::string texto);
    // A field of a name not held yet (a layout names each of its fields once).
    void AnadirNuevo(std::string nombre, std::string texto) {
        campos_.emplace_back(std::move(nombre), std::move(texto));
    }
    void reserve(std::size_t n) { campos_.reserve(n); }

private:
    std::vector<value_type> campos_;
};
CamposLeidos LeerCampos(std::string_view codigoDiseno, std::string_view linea);

// The field and the byte LeerCampos refused; the loading pass refuses the record of that line.
struct CaracterNoValido : vb::ErrorVB {
    CaracterNoValido(std::string_view diseno, std::string_view campo, std::string_view parte,
                     unsigned char byte);
    // The layout and its field; in a party block, the part of it (" (nombre)"), else empty.
    std::string Diseno, Campo, Parte;
    // Why, as the status window says it after the line and field: "el byte 0x81 no es un carácter…".
    std::string Motivo;
};

// The whole-number value of a field. A field that is no whole number raises error 13 and one beyond
// a signed 32-bit integer error 6; either names the field, and the import adds the line.
std::int32_t EnteroCampo(const CamposLeidos& campos, std::string_view nombre);
// Whether every one of the fields is a number (at most one decimal separator).
bool CamposNumericos(const CamposLeidos& campos, std::initializer_list<const char*> nombres);
// The first of the fields that is no number; nullptr when all are.
const char* PrimerCampoNoNumerico(const CamposLeidos& campos, std::initializer_list<const char*> nombres);
// Whether a D8 field ddmmyyyy is a calendar date, and that date.
bool EsFechaCampo(const std::string& d8);
vb::Fecha FechaCampo(const std::string& d8);
// The D8 field as "dd/mm/yyyy".
std::string TextoFechaCampo(const std::string& d8);

// One loader: the header line and the open file; true when the record was stored.
struct CargadorRegistro {
    std::function<bool(const std::string& linea, FicheroImportacion& fichero)> Cargar;
    // Every refusal comes before the record's one write, so a refused record has written nothing and
    // needs no savepoint of its own: a savepoint a record copies every page the record touches.
    bool UnaEscritura = false;
};
// The loader of a package type (basCargadores.cpp); nullptr when the type loads nothing (type 15).
const CargadorRegistro* CargadorDeTipo(std::string_view tipo);
// The import of a file with a 13-character name (the growers of one delivery): runs inside the
// framework's error handling and opens its own transaction, since it may have to ask the user first;
// empty while not available.
using ImportadorNombreLargo = std::function<void(const std::string& carpeta, const std::string& nombre)>;
const ImportadorNombreLargo& ImportadorCultivadoresEntrega();

// Where a fault stands in the file, as the status window says it: "Línea 3 del fichero, registro BC
// 00002" and, given a field of the layout `diseno`, ", campo peso neto".
std::string LugarEnFichero(long linea, const std::string& registro, std::string_view diseno = {},
                           std::string_view campo = {});
// Why a line of the layout `diseno` is refused for its length: "mide 278 caracteres en lugar de 277:
// sobra texto tras el campo kilos del contrato 2.", naming the field where it ends.
std::string LongitudRegistroIncorrecta(std::string_view diseno, std::size_t mide, std::size_t ancho);
// A field of the header record being loaded is refused: writes its line in the file, its record and
// the field's name (the layout `codigoDiseno` of LeerCampos) with why, and gives false.
bool CampoRechazado(const CamposLeidos& c, std::string_view codigoDiseno, std::string_view campo,
                    const std::string& motivo);
// Why a field is refused, with its value when that is short enough to read in the status window.
std::string NoEsNumero(std::string_view valor);
std::string NoEsFecha(std::string_view valor);
std::string NoEsHora(std::string_view valor);

// Whether an "hhmm" field is an hour of the day (0000 to 2359), and that hour.
bool EsHoraCampo(const std::string& hhmm);
vb::Fecha HoraCampo(const std::string& hhmm);

// The typed fields of one line of a package being loaded, each read through the one routine of its
// kind. A field that does not read is refused in the status window with the line in the file, its
// record and the field's name, and why; the line is then refused as a whole by its loader, which goes
// on with the next record. So no value a loader converts afterwards (EnteroCampo, FechaCampo,
// HoraCampo) can stop the import with the error window.
class LectorCampos {
public:
    // `diseno` names the fields (LeerCampos' layout); `registro` is the record as the window names it
    // ("FC 00001", "FP 001 del FC 00001"); `sangria` the blanks the loader's lines begin with.
    LectorCampos(const CamposLeidos& campos, std::string_view diseno, long linea, std::string registro,
                 std::string sangria = "   ");
    // A whole number as EnteroCampo reads it: digits, blanks around, and a sign only `conSigno`.
    bool Numero(std::string_view campo, bool conSigno = false);
    // A date "ddmmyyyy" that is a day of the calendar.
    bool Fecha(std::string_view campo);
    // An hour "hhmm" from 0000 to 2359.
    bool Hora(std::string_view campo);
    // One of the letters `admitidas`.
    bool Letra(std::string_view campo, std::string_view admitidas);
    // Not all blanks.
    bool Texto(std::string_view campo);
    // A refusal of the field with the loader's own words; gives false.
    bool Rechazar(std::string_view campo, const std::string& motivo);
    // Where a field (or, with none, the line) stands: "Línea 3 del fichero, registro FP 001 del FC
    // 00001, campo kilos del contrato 2".
    std::string Lugar(std::string_view campo = {}) const;
    // No field was refused.
    bool Valido() const { return valido_; }
    const CamposLeidos& Campos() const { return campos_; }

private:
    const std::string& ValorDe(std::string_view campo) const;
    const CamposLeidos& campos_;
    std::string diseno_, registro_, sangria_;
    long linea_;
    bool valido_ = true;
};
// The line the loading pass last handed to a loader (its number in the file, from 1).
long LineaEnCarga();

// Why the current record was not saved: emptied by the loader before saving, set by its save step.
extern std::string MotivoErrorRegistro;
// Records of the current import refused because the gin already holds them (a loader counts them).
extern long RegistrosYaEnSistema;
// A box a loader has to show: kept, and shown once the import's transaction has ended, so that no
// question or notice ever waits while the import holds the database.
void AvisarTrasImportacion(const std::string& texto);
// A line of a notice that gathers every case of one kind in the package (`cabecera`): shown once, in one
// box after the import like AvisarTrasImportacion's, its lines in the order they came.
void JuntarEnAviso(const std::string& cabecera, const std::string& linea);
// The file a package name stands for in a folder, whatever the case of its letters (mail programs
// often save attachments in lower case); the name as given when no such file exists.
std::filesystem::path BuscarFicheroPaquete(const std::filesystem::path& carpeta, const std::string& nombre);
// A child line names its header's number and comes after the `anteriores` lines already taken; each
// fault is written to the status window with `registro` (its code, index and header).
bool HijoEnSuSitio(const CamposLeidos& hijo, const CamposLeidos& cabecera, std::size_t anteriores,
                   const std::string& registro);
// A record of one line: checked, then stored, each outcome written to the status window (a refused
// save with MotivoErrorRegistro); true when it was stored.
bool ValidarYGuardarRegistro(const CamposLeidos& c, bool (*validar)(const CamposLeidos&),
                             bool (*guardar)(const CamposLeidos&));
// A header record with its lines already read: stored through `guardar` when the header and every
// line were valid, each outcome written to the status window; true when it was stored.
bool GuardarRegistroConLineas(const CamposLeidos& cabecera, bool validos,
                              const std::function<bool()>& guardar);

// The closing lines of an import that stored nothing because it was refused as a whole (by the user,
// or by a check over the whole file).
void EscribirPaqueteNoCargado();

// The package window's Añadir in import mode: asks for a file and imports it.
void ElegirFicheroImportacion();
// One whole import; never lets an error escape: every failure ends in the status window.
void AbrirPaquete(const std::string& carpeta, const std::string& nombre);

// The steps, open to the tests.
FicheroImportacion AbrirFicheroImportacion(const std::filesystem::path& ruta);
long ComprobarCabeceraImportacion(const std::string& linea, NombrePaquete& paquete);
void ComprobarEstructuraPaquete(NombrePaquete& paquete, const std::filesystem::path& ruta);
// The loading pass; gives the number of records stored.
long CargarPaquete(const NombrePaquete& paquete, const std::filesystem::path& ruta);
void EscribirInicioImportacion(const std::string& nombre);
// The line of an error that stops the import.
std::string LineaErrorImportacion(long numero);

}  // namespace vexa
