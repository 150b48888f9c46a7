/*
 * Makes the SQLite database of a new gin and adds to older ones what the current schema has and
 * they lack. Creation validates the data, claims the file name and then, in one transaction,
 * creates the schema, loads the reference lists and writes the configuration. A mark in
 * user_version is committed with them and stays until TerminarCreacion clears it, so an unfinished
 * creation can be recognised and its data read back. The upgrade functions parse the same schema
 * texts that creation runs, so they depend on how those texts are laid out.
 */
#include "bd/CrearBD.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "ado/Transaccion.h"
#include "ado/ado.h"
#include "bd/DatosBD.h"
#include "bd/Nativo.h"
#include "cifnif/ReglasCifNif.h"
#include "vb/ErrorVB.h"
#include "vb/Fecha.h"
#include "vb/Ficheros.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"

namespace bd {

namespace {

using interno::Identificador;
using interno::Sentencia;
using Valores = std::vector<std::pair<std::string, std::optional<std::string>>>;

constexpr long ErrorArchivoYaExiste = 58;  // the runtime's "file already exists"
constexpr long ErrorAccesoRuta = 75;       // the runtime's "path/file access error"
// The most a new database file allows: read and write for its owner and group.
constexpr mode_t ModoBase = 0660;

// Values of a new configuration row that the gin adjusts later in the configuration window.
constexpr const char* TrenesDesmotado = "1";
// The bale book divides by the theoretical yield, so a new gin starts from a usual fibre yield, never 0.
constexpr const char* RendimientoTeorico = "35";
constexpr const char* MargenTaraVehiculos = "300";
// The fitness thresholds the report captions print.
constexpr const char* PorcentajeHumedad = "11.5";
constexpr const char* PorcentajeImpurezas = "5";
// Rows written by the tool carry the reserved administrator's stamp.
constexpr const char* UsuarioCreacion = "1";

// Refusals raised here carry the source CrearBaseDatos, whichever function found the problem;
// being noreturn, it lets the code after a check rely on what was checked.
[[noreturn]] void Invalido(const std::string& mensaje) {
    throw vb::ErrorVB(vb::errores::LlamadaNoValida, "CrearBaseDatos", mensaje);
}

// The length must match exactly and signs or blanks do not pass: for n = 4, "2023" is accepted
// while "+202" and "23" are not. This is what lets the year go to std::stoi later without a failed
// conversion.
bool SonCifras(std::string_view t, std::size_t n) {
    if (t.size() != n) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

// Looks anywhere in the text and in any case. Since it is what tells view files from table files,
// the words CREATE VIEW must not appear in a table file, not even in one of its comments.
bool Contiene(std::string_view texto, std::string_view buscado) {
    QString t = QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
    return t.contains(QString::fromUtf8(buscado.data(), static_cast<qsizetype>(buscado.size())),
                      Qt::CaseInsensitive);
}

// The line of a reference file of bd/referencia that begins with `inicio` (its codes and ";"), or
// nothing. The codes are the first columns of those files.
std::optional<std::string_view> FilaReferencia(std::string_view fichero, const std::string& inicio) {
    for (const auto& f : FicherosReferencia()) {
        if (f.nombre != fichero) continue;
        // The newline in front ties the match to the start of a line, so "41;" is not found inside
        // "141;". It also means the first line of a file, its header, can't match.
        const std::string buscado = "\n" + inicio;
        const std::size_t p = f.contenido.find(buscado);
        if (p == std::string_view::npos) return std::nullopt;
        std::string_view fila = f.contenido.substr(p + 1);
        fila = fila.substr(0, fila.find('\n'));
        // Files with CR LF line ends would otherwise leave the CR at the end of the last column.
        if (!fila.empty() && fila.back() == '\r') fila.remove_suffix(1);
        return fila;
    }
    return std::nullopt;
}

std::string AhoraISO() {
    return vb::FechaISO(vb::Now());
}

// Column names and question marks are written in the order of `valores`, and Enlazar binds in that
// same order, so the list must not be rearranged between the two. Two columns Registro and Huella
// give "(Registro, Huella) VALUES (?, ?)", with the names passed through Identificador. The list
// needs at least one column.
std::string SqlInsertar(std::string_view tabla, const Valores& valores, bool reemplazar = false) {
    std::string columnas, marcas;
    for (const auto& [columna, valor] : valores) {
        if (!columnas.empty()) columnas += ", ", marcas += ", ";
        columnas += Identificador(columna);
        marcas += "?";
    }
    return std::string(reemplazar ? "INSERT OR REPLACE INTO " : "INSERT INTO ") + Identificador(tabla) +
           " (" + columnas + ") VALUES (" + marcas + ")";
}

// SQLite numbers parameters from 1, hence the + 1. An entry without a value is bound too, so a
// reused statement keeps nothing from the row before.
void Enlazar(Sentencia& s, const Valores& valores) {
    for (std::size_t i = 0; i < valores.size(); ++i) s.Enlazar(static_cast<int>(i) + 1, valores[i].second);
}

void InsertarFila(sqlite3* db, std::string_view tabla, const Valores& valores, bool reemplazar = false) {
    Sentencia s(db, SqlInsertar(tabla, valores, reemplazar), "CrearBaseDatos");
    Enlazar(s, valores);
    s.Paso(std::string(tabla));
}

// For every yes/no column of `tablas`: any nonzero value becomes -1 and Null becomes 0, whether written
// by an insert or by an update ("UPDATE Stock_Balas SET Salida = 1" reads back -1).
// `solo`, when given, names the only columns to do (those just added to a table that has the others').
void CrearDisparadoresSiNo(ado::Connection& conexion, const std::vector<std::string>& tablas,
                           const std::vector<std::string>* solo = nullptr) {
    sqlite3* db = conexion.Nativo();
    std::string sql;
    for (const auto& tabla : tablas) {
        for (const auto& c : interno::ColumnasTabla(db, tabla)) {
            if (interno::TipoBase(c.tipo) != "YESNO") continue;
            if (solo && std::none_of(solo->begin(), solo->end(),
                                     [&](const std::string& n) { return interno::MismoNombre(n, c.nombre); }))
                continue;
            const std::string t = Identificador(tabla), col = Identificador(c.nombre);
            // The WHEN clause lets through just the values still to be converted, so the trigger's
            // own UPDATE, which writes 0 or -1, sets off no further conversion. Null needs its own
            // test because NULL NOT IN (0, -1) is itself Null and would not fire. A 1 is not in
            // the list and becomes -1. The row is found by rowid, so these tables can't be WITHOUT
            // ROWID.
            const std::string condicion = " FOR EACH ROW WHEN NEW." + col + " IS NULL OR NEW." + col +
                                          " NOT IN (0, -1) BEGIN UPDATE " + t + " SET " + col +
                                          " = CASE WHEN " + col +
                                          " IS NULL THEN 0 ELSE -1 END WHERE rowid = NEW.rowid; END;\n";
            // Plain CREATE TRIGGER fails when the name is taken, so a column must go through here
            // once. Upgrades therefore pass just the new tables, or the new columns in `solo`.
            sql += "CREATE TRIGGER " + Identificador(tabla + "_" + c.nombre + "_si_no_alta") +
                   " AFTER INSERT ON " + t + condicion;
            sql += "CREATE TRIGGER " + Identificador(tabla + "_" + c.nombre + "_si_no_cambio") +
                   " AFTER UPDATE OF " + col + " ON " + t + condicion;
        }
    }
    if (!sql.empty()) conexion.EjecutarNativo(sql);
}

// Loads one reference file into the table of the same name. Rows of record-class tables get what the
// file leaves out of the audit: a new Id, the creation stamp and the insert time.
void CargarTablaCsv(sqlite3* db, const std::string& tabla, std::string_view texto,
                    const std::string& origen) {
    const auto columnas = interno::ColumnasTabla(db, tabla);
    // A table without columns is how ColumnasTabla shows that the table does not exist.
    if (columnas.empty()) Invalido(origen + ": no existe la tabla " + tabla + ".");
    const auto csv = interno::LeerCsv(texto, origen);

    // Holds the insert's columns in parameter order: first those of the file, in file order, then
    // the ones added here. That is why field i of a row is bound at i + 1.
    Valores plantilla;
    for (const auto& nombre : csv.cabecera) {
        const auto* c = interno::BuscarColumna(columnas, nombre);
        if (!c) Invalido(origen + ": la tabla " + tabla + " no tiene la columna \"" + nombre + "\".");
        plantilla.emplace_back(c->nombre, std::nullopt);
    }
    // True when the table has the column and the file does not supply it; a table without the
    // column gets nothing added.
    auto falta = [&](const char* nombre) {
        if (!interno::BuscarColumna(columnas, nombre)) return false;
        for (const auto& [col, v] : plantilla)
            if (interno::MismoNombre(col, nombre)) return false;
        return true;
    };
    // All three are settled before the template grows, because falta looks the names up in it.
    const bool conId = falta("Id"), conUsuario = falta("Usuario"), conAlta = falta("Fecha_Alta");
    double id = conId ? interno::SiguienteId(db, tabla) : 0;
    const std::string alta = AhoraISO();

    // Id has to come straight after the file's columns, since the loop binds it at columnasFichero
    // + 1. With three columns in the file, Id is parameter 4, Usuario 5 and Fecha_Alta 6.
    if (conId) plantilla.emplace_back("Id", std::nullopt);
    if (conUsuario) plantilla.emplace_back("Usuario", UsuarioCreacion);
    if (conAlta) plantilla.emplace_back("Fecha_Alta", alta);
    // One statement for the whole file: the municipality list alone has thousands of rows.
    Sentencia s(db, SqlInsertar(tabla, plantilla), "CrearBaseDatos");
    const int columnasFichero = static_cast<int>(csv.cabecera.size());
    for (const auto& fila : csv.filas) {
        try {
            s.Reiniciar();
            // Binding the whole template first clears the previous row's values, so an empty cell
            // is stored without a value instead of repeating the cell above it.
            Enlazar(s, plantilla);
            for (int i = 0; i < columnasFichero; ++i)
                if (!fila.campos[i].empty()) s.Enlazar(i + 1, fila.campos[i]);
            if (conId) s.Enlazar(columnasFichero + 1, id++);
            s.Paso(tabla);
        } catch (const vb::ErrorVB& e) {
            // The error number is kept for whoever tests it; the file and line are put before the
            // text, because the statement's own message can't tell which row failed.
            throw vb::ErrorVB(e.numero, "CargarReferencia",
                              origen + ", línea " + std::to_string(fila.linea) + ": " + e.descripcion);
        }
    }
}

// Expects data that ValidarDatosFactoria has accepted, since FechaLimite converts the year and the
// date without checking. It runs after the schema and the reference lists, inside the caller's
// transaction.
void InsertarConfiguracion(sqlite3* db, const std::filesystem::path& carpeta, const DatosFactoria& d) {
    const std::string nombre = interno::Mayusculas(interno::Recortar(d.nombre));
    const std::string cif = interno::Mayusculas(interno::Recortar(d.cifEmpresa));
    const vb::Fecha limite = FechaLimite(d);
    const std::optional<std::string> nada;
    auto opcional = [](const std::string& t) {
        return t.empty() ? std::nullopt : std::optional<std::string>(t);
    };
    // Both are given or both are empty, as validation requires, and the same pair serves the gin,
    // the company and the reception centre.
    const auto provincia = opcional(d.codigoProvincia), municipio = opcional(d.codigoMunicipio);
    // The Id is a double, and format 'f' with no decimals writes it as plain digits; the default
    // format would turn 1234567 into 1.23457e+06.
    Valores v = {
        {"Id", QString::number(interno::PrimerId, 'f', 0).toStdString()},
        {"Campaña", d.campana},
        {"Codigo_Factoria", d.codigo},
        {"Codigo_Factoria_Extra", d.codigoExtra.empty() ? std::string("00") : d.codigoExtra},
        {"TipoBD", std::to_string(d.tipoBD)},
        {"VersionBD", VersionBD},
        {"UltimoParcheBD", "0"},
        {"Denominacion_Factoria", nombre},
        {"Nombre_Empresa", nombre},
        {"Cif_Nif_Empresa", cif.empty() ? nada : std::optional<std::string>(cif)},
        {"Codigo_Provincia", provincia},
        {"Codigo_Ine_Municipio", municipio},
        {"Codigo_Provincia_Empresa", provincia},
        {"Codigo_Ine_Municipio_Empresa", municipio},
        {"Numero_Trenes_Desmotado", TrenesDesmotado},
        {"Envio_E_Mail_Automatico", "0"},
        {"Directorio_FicherosIMPEXP", std::filesystem::absolute(carpeta).lexically_normal().string()},
        {"Aceites_Automatico", "0"},
        {"Borras_Automatico", "0"},
        {"Fibrilla_Automatico", "0"},
        {"Linters_Automatico", "0"},
        {"Semillas_Automatico", "-1"},
        {"Porcentaje_Aceites", "0"},
        {"Porcentaje_Borras", "0"},
        {"Porcentaje_Fibrilla", "0"},
        {"Porcentaje_Linters", "0"},
        {"Porcentaje_Semillas", "0"},
        {"Rendimiento_Teorico_Desmotacion", RendimientoTeorico},
        {"Trabajar_Con_Brutos_En_Balas", "0"},
        {"Margen_Tara_Vehiculos", MargenTaraVehiculos},
        {"Porcentaje_humedad", PorcentajeHumedad},
        {"Porcentaje_impurezas", PorcentajeImpurezas},
        {"Fecha_Limite", vb::FechaISO(limite)},
        {"Usuario", UsuarioCreacion},
    };
    InsertarFila(db, "Configuracion_VEXA_Desmotadora", v);

    // The gin itself is reception centre "00", and the first producing gin of its own production.
    InsertarFila(
        db, "Configuracion_Almacenes",
        {{"Id", QString::number(interno::SiguienteId(db, "Configuracion_Almacenes"), 'f', 0).toStdString()},
         {"Codigo_Almacen", "00"},
         {"Denominacion_Almacen", nombre},
         {"Codigo_Provincia", provincia},
         {"Codigo_Ine_Municipio", municipio},
         {"Usuario", UsuarioCreacion},
         {"Fecha_Alta", AhoraISO()}});
    // Inserted with replacement because the reference lists are already loaded and may hold a row
    // with this gin's code.
    InsertarFila(db, "Factoria_Almacen",
                 {{"Codigo_Factoria_Almacen", d.codigo}, {"Denominacion", nombre}, {"F_A", "F"}}, true);
    // Without a key no row is written, and HuellaRegistrada then answers empty until
    // RegistrarHuella records one.
    if (!d.huellaClave.empty())
        InsertarFila(db, "Clave_Seguridad_Factoria",
                     {{"Registro", "1"},
                      {"Huella", d.huellaClave},
                      {"Usuario", UsuarioCreacion},
                      {"Fecha_Modificacion", AhoraISO()}});
}

// The claim on the new database's name, held until the database is made: an open descriptor with an
// exclusive lock, so another run can tell a file being made from one a stopped run left empty.
class Reserva {
public:
    // Takes ownership of a descriptor that must be open and locked. Copying is deleted because two
    // owners would close the same number twice, the second time perhaps closing somebody else's
    // file.
    explicit Reserva(int fd) : fd_(fd) {}
    // Closing the descriptor also releases the flock, so the claim ends exactly when this object
    // does.
    ~Reserva() { ::close(fd_); }
    Reserva(const Reserva&) = delete;
    Reserva& operator=(const Reserva&) = delete;

private:
    int fd_;
};

// Takes the lock without waiting. On failure it closes the descriptor itself, so the caller has
// nothing left to release, and a negative descriptor passes straight through: a failed open and a
// failed lock both reach the caller as -1.
int Bloquear(int fd) {
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Claims the name before anything else, so an existing database is never touched and two runs started
// at once never share one file. SQLite takes an empty file as a new database. An empty file no run
// holds is what a run stopped before writing left behind: it is taken over (`reutilizado`). A journal
// beside the name is what an unfinished write of some database left: SQLite would play it into the new
// file, so nothing is made and both stay as they are.
[[nodiscard]] Reserva ReservarFichero(const std::filesystem::path& fichero, bool& reutilizado) {
    reutilizado = false;
    // Every grower's name, NIF and weights: for the gin's users (owner and group, as its key file), never
    // for every account of the system, whatever the umask leaves.
    int fd = Bloquear(::open(fichero.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, ModoBase));
    // Remembers whether this run made the file, because further down only such a file may be
    // removed again.
    const bool creado = fd >= 0;
    if (fd < 0 && errno == EEXIST) {
        // No O_CREAT this time: the file must already be there. O_NOFOLLOW refuses a symbolic
        // link, so the database is not written to wherever a link points.
        fd = Bloquear(::open(fichero.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
        struct stat datos {};
        // Checked after the lock and through the descriptor, not the name, so the file examined is
        // the very one that is held. A single byte of content is enough to count as an existing
        // database.
        if (fd >= 0 && (::fstat(fd, &datos) != 0 || !S_ISREG(datos.st_mode) || datos.st_size != 0)) {
            ::close(fd);
            fd = -1;
        }
        if (fd < 0)
            throw vb::ErrorVB(ErrorArchivoYaExiste, "CrearBaseDatos",
                              "Ya existe la base de datos \"" + fichero.string() + "\"; no se sobrescribe.");
        reutilizado = true;
    }
    struct stat modo {};
    // Takes away permissions beyond ModoBase and adds none: a file found with 0644 becomes 0640,
    // and one with 0600 stays as it is.
    if (::fstat(fd, &modo) == 0 && (modo.st_mode & 07777 & ~ModoBase) != 0)
        ::fchmod(fd, modo.st_mode & ModoBase);
    if (fd < 0)
        throw vb::ErrorVB(
            ErrorAccesoRuta, "CrearBaseDatos",
            "No se puede crear \"" + fichero.string() + "\": " + vb::MotivoSistema(errno) + ".");
    // SQLite names its rollback journal after the database file with "-journal" added, and looks
    // for it there when the database is opened.
    const std::filesystem::path diario = fichero.string() + "-journal";
    std::error_code ec;
    // symlink_status does not follow links, so even a link that leads nowhere counts as a journal
    // being present.
    if (std::filesystem::exists(std::filesystem::symlink_status(diario, ec))) {
        // An empty file that was there before this run is left in place; one made a moment ago is
        // withdrawn, so the refusal leaves the folder as it was.
        if (creado) std::filesystem::remove(fichero, ec);
        ::close(fd);
        throw vb::ErrorVB(ErrorArchivoYaExiste, "CrearBaseDatos",
                          "Junto a \"" + fichero.string() + "\" está el diario \"" + diario.string() +
                              "\" de una escritura que no terminó; no se crea la base de datos ni se toca "
                              "ninguno de los dos. Averigüe a qué base de datos pertenece el diario antes de "
                              "retirarlo.");
    }
    return Reserva(fd);
}

}  // namespace

// Meant for an empty database, as a CREATE TABLE for a table that exists fails and ends the whole
// transaction.
void CrearEsquema(ado::Connection& conexion) {
    ado::Transaccion t(conexion);
    // Tables (with their indexes) first, then the views that read them.
    for (bool vistas : {false, true}) {
        for (const auto& f : FicherosTablas()) {
            if (Contiene(f.contenido, "CREATE VIEW") != vistas) continue;
            try {
                conexion.EjecutarNativo(f.contenido);
            } catch (const vb::ErrorVB& e) {
                // The schema file's name goes before the message, since the SQL error alone
                // doesn't say which text it came from.
                throw vb::ErrorVB(e.numero, "CrearEsquema", std::string(f.nombre) + ": " + e.descripcion);
            }
        }
    }
    // Comes last because the yes/no columns are read back from the tables just created, not from
    // the texts.
    CrearDisparadoresSiNo(conexion, interno::Tablas(conexion.Nativo()));
    t.Confirmar();
}

// Returns how many tables were added, 0 without opening a transaction when none is missing.
// RegistrarHuella calls it inside a transaction of its own, to be sure the table exists before it
// writes.
int AnadirTablasQueFaltan(ado::Connection& conexion) {
    sqlite3* db = conexion.Nativo();
    std::vector<std::string> faltan;
    std::vector<std::string_view> ficheros;
    for (const auto& f : FicherosTablas()) {
        if (Contiene(f.contenido, "CREATE VIEW")) continue;
        // "CREATE TABLE <name> (" opens every table file.
        constexpr std::string_view inicio = "CREATE TABLE ";
        const std::size_t p = f.contenido.find(inicio);
        if (p == std::string_view::npos) continue;
        const std::size_t desde = p + inicio.size();
        // Takes what lies between "CREATE TABLE " and the next parenthesis and trims it: "CREATE
        // TABLE Clave_Seguridad_Factoria (" gives Clave_Seguridad_Factoria. The search is
        // case-sensitive, unlike the one for views, so a file that writes these words in lower
        // case is passed over.
        const std::string tabla =
            interno::Recortar(f.contenido.substr(desde, f.contenido.find('(', desde) - desde));
        if (!interno::ColumnasTabla(db, tabla).empty()) continue;
        faltan.push_back(tabla);
        ficheros.push_back(f.contenido);
    }
    if (faltan.empty()) return 0;
    ado::Transaccion t(conexion);
    // The whole text of the file runs, so the indexes declared beside a table come with it.
    for (std::string_view sql : ficheros) conexion.EjecutarNativo(sql);
    // Limited to the tables just made: the others may already have triggers with the names this
    // would use.
    CrearDisparadoresSiNo(conexion, faltan);
    t.Confirmar();
    return static_cast<int>(faltan.size());
}

// The result counts columns, not tables. SQLite limits what ADD COLUMN accepts, so a column newly
// declared in a table file can't be PRIMARY KEY or UNIQUE, and if it is NOT NULL it needs a
// default other than Null.
int AnadirColumnasQueFaltan(ado::Connection& conexion) {
    sqlite3* db = conexion.Nativo();
    // Each column a table file declares, one a line between "CREATE TABLE <name> (" and ");", that the
    // file's table lacks: added at its end, as a new file has it last.
    std::vector<std::string> sentencias;
    std::vector<std::pair<std::string, std::string>> siNo;  // table and column of each yes/no one added
    for (const auto& f : FicherosTablas()) {
        if (Contiene(f.contenido, "CREATE VIEW")) continue;
        constexpr std::string_view inicio = "CREATE TABLE ";
        const std::size_t p = f.contenido.find(inicio);
        if (p == std::string_view::npos) continue;
        const std::size_t desde = p + inicio.size(), abre = f.contenido.find('(', desde);
        // The body ends at a closing parenthesis that opens a line, so parentheses inside a type
        // or a default don't cut it short. If `abre` was not found this search finds nothing
        // either, and the test below skips the file.
        const std::size_t cierra = f.contenido.find("\n);", abre);
        if (abre == std::string_view::npos || cierra == std::string_view::npos) continue;
        const std::string tabla = interno::Recortar(f.contenido.substr(desde, abre - desde));
        const auto columnas = interno::ColumnasTabla(db, tabla);
        if (columnas.empty()) continue;  // a missing table comes whole from AnadirTablasQueFaltan
        std::string_view cuerpo = f.contenido.substr(abre + 1, cierra - abre - 1);
        while (!cuerpo.empty()) {
            const std::size_t salto = cuerpo.find('\n');
            std::string linea = interno::Recortar(cuerpo.substr(0, salto));
            cuerpo = salto == std::string_view::npos ? std::string_view() : cuerpo.substr(salto + 1);
            if (linea.empty() || linea.rfind("--", 0) == 0) continue;
            // The comma separates declarations in CREATE TABLE but would be a syntax error at the
            // end of an ALTER TABLE.
            if (linea.back() == ',') linea.pop_back();
            // The name ends at the first blank or tab. A line "Huella TEXT," gives the name Huella
            // and, when the table lacks it, the statement ending in "ADD COLUMN Huella TEXT".
            const std::string nombre = linea.substr(0, linea.find_first_of(" \t"));
            // A table constraint names no column of its own.
            const std::string palabra = interno::Mayusculas(nombre);
            if (palabra == "PRIMARY" || palabra == "UNIQUE" || palabra == "FOREIGN" ||
                palabra == "CONSTRAINT" || palabra == "CHECK")
                continue;
            if (interno::BuscarColumna(columnas, nombre)) continue;
            sentencias.push_back("ALTER TABLE " + Identificador(tabla) + " ADD COLUMN " + linea);
            // Skips the blanks after the name to reach the declared type, which decides whether
            // the new column needs the yes/no triggers.
            const std::size_t tipo = linea.find_first_not_of(" \t", nombre.size());
            if (tipo != std::string::npos && interno::TipoBase(linea.substr(tipo)) == "YESNO")
                siNo.emplace_back(tabla, nombre);
        }
    }
    if (sentencias.empty()) return 0;
    ado::Transaccion t(conexion);
    for (const std::string& sentencia : sentencias) conexion.EjecutarNativo(sentencia);
    // The columns must exist by now, because CrearDisparadoresSiNo finds them by reading the table
    // again. Passing one column at a time keeps it from creating anew the triggers of the table's
    // other yes/no columns.
    for (const auto& [tabla, columna] : siNo) {
        const std::vector<std::string> solo{columna};
        CrearDisparadoresSiNo(conexion, {tabla}, &solo);
    }
    t.Confirmar();
    return static_cast<int>(sentencias.size());
}

int AnadirIndicesQueFaltan(ado::Connection& conexion) {
    // Each CREATE INDEX of the schema files, by the name it gives the index.
    std::vector<std::pair<std::string, std::string>> indices;
    for (const auto& f : FicherosTablas()) {
        std::string_view resto = f.contenido;
        while (!resto.empty()) {
            // Cutting at each semicolon relies on the schema texts using it just to end
            // statements; one inside a comment or a quoted text would split a statement in two.
            const std::size_t fin = resto.find(';');
            // The statement on one line, without its comment lines.
            std::string sentencia;
            std::string_view trozo = resto.substr(0, fin);
            while (!trozo.empty()) {
                const std::size_t salto = trozo.find('\n');
                const std::string linea = interno::Recortar(trozo.substr(0, salto));
                trozo = salto == std::string_view::npos ? std::string_view() : trozo.substr(salto + 1);
                if (linea.empty() || linea.rfind("--", 0) == 0) continue;
                // Lines are joined with one blank, so an index name at the end of its line is
                // still followed by the blank that the search for its end needs.
                sentencia += (sentencia.empty() ? "" : " ") + linea;
            }
            resto = fin == std::string_view::npos ? std::string_view() : resto.substr(fin + 1);
            constexpr std::string_view inicio = "CREATE INDEX ";
            // Tables and views fall out here, and so does CREATE UNIQUE INDEX, whose text begins
            // differently.
            if (sentencia.rfind(inicio, 0) != 0) continue;
            // From "CREATE INDEX IxA ON T (C)" this takes IxA as the name, and the statement kept
            // is "CREATE INDEX IF NOT EXISTS IxA ON T (C)".
            const std::string nombre =
                sentencia.substr(inicio.size(), sentencia.find(' ', inicio.size()) - inicio.size());
            indices.emplace_back(nombre, "CREATE INDEX IF NOT EXISTS " + sentencia.substr(inicio.size()));
        }
    }
    std::vector<std::string> faltan;
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(conexion.Nativo(), "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?",
                           -1, &st, nullptr);
        for (const auto& [nombre, sentencia] : indices) {
            sqlite3_bind_text(st, 1, nombre.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) != SQLITE_ROW) faltan.push_back(sentencia);
            sqlite3_reset(st);
        }
        // Finalised before the transaction begins, so no reading statement is still open while the
        // indexes are made.
        sqlite3_finalize(st);
    }
    if (faltan.empty()) return 0;
    ado::Transaccion t(conexion);
    // The lookup ran before the transaction, so another workstation may have made an index
    // meanwhile; IF NOT EXISTS then makes the statement do nothing instead of failing.
    for (const std::string& sentencia : faltan) conexion.EjecutarNativo(sentencia);
    t.Confirmar();
    return static_cast<int>(faltan.size());
}

// The tables must exist already. Files are loaded in the order FicherosReferencia gives them, in
// one transaction, so an error in one undoes those before it.
void CargarReferencia(ado::Connection& conexion) {
    ado::Transaccion t(conexion);
    for (const auto& f : FicherosReferencia()) {
        std::string nombre(f.nombre);
        // Five characters are the least that leave a table name before ".csv", and testing the
        // size first keeps size() - 4 from wrapping round. "Provincias.csv" loads the table
        // Provincias.
        if (nombre.size() < 5 || nombre.compare(nombre.size() - 4, 4, ".csv") != 0) continue;
        CargarTablaCsv(conexion.Nativo(), nombre.substr(0, nombre.size() - 4), f.contenido, nombre);
    }
    t.Confirmar();
}

// Throws at the first value refused and writes nothing. The order matters: the year is known to be
// four digits, and a given limit date to be readable, before FechaLimite converts them.
void ValidarDatosFactoria(const DatosFactoria& d) {
    if (!SonCifras(d.codigo, 2))
        Invalido("El código de factoría debe tener dos cifras (\"01\"): \"" + d.codigo + "\".");
    if (!SonCifras(d.campana, 4))
        Invalido("La campaña debe ser el año de cuatro cifras en que empieza (\"2023\"): \"" + d.campana +
                 "\".");
    const std::string nombre = interno::Recortar(d.nombre);
    if (nombre.empty()) Invalido("Falta el nombre de la factoría.");
    // Measured in characters of the trimmed name, so neither outer blanks nor the extra bytes of
    // accented letters count towards the 100.
    if (QString::fromStdString(nombre).size() > 100)
        Invalido("El nombre de la factoría pasa de 100 caracteres.");
    if (d.tipoBD < 0 || d.tipoBD > 2)
        Invalido("El tipo de base de datos debe ser 0, 1 o 2: " + std::to_string(d.tipoBD) + ".");
    if (!d.codigoExtra.empty() && !SonCifras(d.codigoExtra, 2))
        Invalido("El código extra de factoría debe tener dos cifras: \"" + d.codigoExtra + "\".");
    const std::string cif = interno::Recortar(d.cifEmpresa);
    if (QString::fromStdString(cif).size() > 20)
        Invalido("El C.I.F./N.I.F. de la empresa pasa de 20 caracteres.");
    // The configuration window refuses to save a company code the national rules refuse, and the code
    // enters every document's security code and the daily file: such a gin is never made.
    if (const std::string motivo = cif.empty() ? std::string() : cifnif::MotivoRechazoCIFNIF(cif, false);
        !motivo.empty())
        Invalido("El C.I.F./N.I.F. de la empresa \"" + cif + "\" no es válido: " + motivo +
                 " Con él no podría guardarse la configuración de la desmotadora. Escríbalo como figura en "
                 "la tarjeta de identificación fiscal de la empresa, o cree la base sin --cif y escríbalo "
                 "después en la ventana de configuración.");
    if (!d.fechaLimite.empty() && !vb::LeerFecha(d.fechaLimite))
        Invalido("La fecha límite de recepción no es una fecha (dd/mm/aaaa): \"" + d.fechaLimite + "\".");
    if (const std::string fuera = FechaLimiteFueraDeTemporada(std::stoi(d.campana), FechaLimite(d));
        !fuera.empty())
        Invalido(fuera);
    // Comparing the two empty() results is true when exactly one is given; with neither, the
    // function ends just below and the gin has no place recorded.
    if (d.codigoProvincia.empty() != d.codigoMunicipio.empty())
        Invalido("La provincia y el municipio de la factoría se indican juntos.");
    if (d.codigoProvincia.empty()) return;
    if (!SonCifras(d.codigoProvincia, 2))
        Invalido("El código de provincia debe tener dos cifras (\"41\"): \"" + d.codigoProvincia + "\".");
    if (!SonCifras(d.codigoMunicipio, 3))
        Invalido("El código de municipio debe tener tres cifras (\"091\"): \"" + d.codigoMunicipio + "\".");
    // The semicolon belongs to the search, so that the code has to match the whole first column.
    if (!FilaReferencia("Provincias.csv", d.codigoProvincia + ";"))
        Invalido("No existe la provincia \"" + d.codigoProvincia + "\".");
    if (!MunicipioReferencia(d.codigoProvincia, d.codigoMunicipio))
        Invalido("La provincia \"" + d.codigoProvincia + "\" no tiene el municipio \"" + d.codigoMunicipio +
                 "\".");
}

std::optional<std::string> MunicipioReferencia(const std::string& provincia, const std::string& municipio) {
    const std::string clave = provincia + ";" + municipio + ";";
    // Requiring digits keeps a semicolon or a line break in an argument from turning the key into
    // a match for some other row.
    if (!SonCifras(provincia, 2) || !SonCifras(municipio, 3)) return std::nullopt;
    auto fila = FilaReferencia("Municipios_Ine.csv", clave);
    if (!fila) return std::nullopt;
    // What follows the two codes is the rest of the row: "41;091;SEVILLA" would give "SEVILLA".
    return std::string(fila->substr(clave.size()));
}

std::filesystem::path CrearBaseDatos(const std::filesystem::path& carpeta, const DatosFactoria& datos,
                                     bool* vacioReutilizado) {
    // Comes before the folder is created, so refused data leaves nothing on the disk.
    ValidarDatosFactoria(datos);
    std::error_code ec;
    std::filesystem::create_directories(carpeta, ec);
    if (ec)
        throw vb::ErrorVB(ErrorAccesoRuta, "CrearBaseDatos",
                          "No se puede crear la carpeta \"" + carpeta.string() +
                              "\": " + vb::MotivoSistema(ec.value()) + ".");
    const std::filesystem::path fichero = carpeta / configuracion::NombreFicheroBD;

    bool reutilizado = false;
    // Stands outside the try on purpose: when the name can't be claimed, the file may be
    // somebody's database, and the catch below would delete it. Declared before the connection, it
    // also holds the lock until that has been closed.
    const Reserva reserva = ReservarFichero(fichero, reutilizado);
    // Set before any writing starts, so the caller learns of a file taken over even when the
    // creation then fails.
    if (vacioReutilizado) *vacioReutilizado = reutilizado;
    try {
        ado::Connection conexion;
        conexion.Open(fichero.string(), true);
        // Wraps the transactions that CrearEsquema and CargarReferencia open for themselves, so
        // schema, lists and configuration are committed together.
        ado::Transaccion t(conexion);
        CrearEsquema(conexion);
        CargarReferencia(conexion);
        InsertarConfiguracion(conexion.Nativo(), carpeta, datos);
        // user_version lives in the database header and takes part in the transaction, so no
        // committed database comes out of here without the mark.
        conexion.EjecutarNativo("PRAGMA user_version = " + std::to_string(MarcaCreacionSinTerminar));
        t.Confirmar();
        conexion.Close();
    } catch (...) {
        // The connection was destroyed on leaving the try, so the files are no longer in use by
        // it. Errors of the removal go to `ec`, which lets the original exception be the one
        // rethrown. An empty file that was taken over is removed as well.
        std::filesystem::remove(fichero, ec);
        std::filesystem::remove(fichero.string() + "-journal", ec);
        throw;
    }
    return fichero;
}

// Opens read-only, so asking changes nothing. A missing or empty file, one that SQLite can't open
// and one that is no database all answer false rather than raise an error.
bool CreacionSinTerminar(const std::filesystem::path& fichero) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fichero, ec) || std::filesystem::file_size(fichero, ec) == 0)
        return false;
    sqlite3* db = nullptr;
    bool marcada = false;
    if (sqlite3_open_v2(fichero.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            marcada = sqlite3_column_int(st, 0) == MarcaCreacionSinTerminar;
        sqlite3_finalize(st);
    }
    // SQLite usually hands back a handle even when opening fails, so it is closed on both paths;
    // closing a null one does nothing.
    sqlite3_close(db);
    return marcada;
}

// Reads back what the creation was given, as stored: the names come in capitals and an absent
// extra code as "00". The reception limit is not among the columns read. Both statements live in
// inner blocks so that they are gone before Close.
CreacionPendiente LeerCreacionSinTerminar(const std::filesystem::path& fichero) {
    ado::Connection conexion;
    conexion.Open(fichero.string());
    CreacionPendiente r;
    {
        Sentencia s(
            conexion.Nativo(),
            "SELECT Codigo_Factoria, Campaña, Denominacion_Factoria, TipoBD, Codigo_Factoria_Extra, "
            "Cif_Nif_Empresa, Codigo_Provincia, Codigo_Ine_Municipio FROM Configuracion_VEXA_Desmotadora",
            "LeerCreacionSinTerminar");
        if (!s.Paso())
            throw vb::ErrorVB(
                ado::errores::SinFila, "LeerCreacionSinTerminar",
                "La base de datos \"" + fichero.string() + "\" no tiene fila de configuración.");
        DatosFactoria& d = r.datos;
        d.codigo = s.Texto(0).value_or("");
        d.campana = s.Texto(1).value_or("");
        d.nombre = s.Texto(2).value_or("");
        d.tipoBD = std::stol(s.Texto(3).value_or("1"));
        d.codigoExtra = s.Texto(4).value_or("00");
        d.cifEmpresa = s.Texto(5).value_or("");
        d.codigoProvincia = s.Texto(6).value_or("");
        d.codigoMunicipio = s.Texto(7).value_or("");
    }
    {
        Sentencia s(conexion.Nativo(), "SELECT Huella FROM Clave_Seguridad_Factoria WHERE Registro = 1",
                    "LeerCreacionSinTerminar");
        // No row here is normal, as a creation without a key writes none; the fingerprint then
        // keeps its initial value.
        if (s.Paso()) r.datos.huellaClave = s.Texto(0).value_or("");
    }
    conexion.Close();
    return r;
}

// The last step of a creation, for the caller to run once everything after CrearBaseDatos is done;
// from then on CreacionSinTerminar answers false for the file.
void TerminarCreacion(const std::filesystem::path& fichero) {
    ado::Connection conexion;
    conexion.Open(fichero.string());
    conexion.EjecutarNativo("PRAGMA user_version = 0");
    conexion.Close();
}

// Without a date given, campaign "2023" yields 30 November 2023; otherwise the given date without
// its time. The date is dereferenced unchecked, so validation has to come first.
vb::Fecha FechaLimite(const DatosFactoria& datos) {
    return datos.fechaLimite.empty() ? vb::DateSerial(std::stoi(datos.campana), 11, 30)
                                     : vb::DateValue(*vb::LeerFecha(datos.fechaLimite));
}

// Returns the reason as text, empty when the date is accepted, and leaves it to the caller to
// raise it. Both ends of the season count as inside, and dropping the time keeps an hour on the
// last day from falling outside.
std::string FechaLimiteFueraDeTemporada(int campana, vb::Fecha fecha) {
    const TemporadaRecepcion t = TemporadaDeRecepcion(campana);
    const vb::Fecha dia = vb::DateValue(fecha);
    if (dia >= t.desde && dia <= t.hasta) return {};
    const auto texto = [](vb::Fecha f) { return vb::Format(vb::Variant(f), "dd/mm/yyyy"); };
    return "La fecha límite de recepción " + texto(dia) + " no es de la campaña " + std::to_string(campana) +
           ": debe caer en su temporada de recepción, del " + texto(t.desde) + " al " + texto(t.hasta) + ".";
}

// The extra code enters the key for type 2 alone: code "01" with extra "05" gives "0105" for type
// 2 and "0100" for types 0 and 1.
std::string ClaveFactoria(const DatosFactoria& datos) {
    return datos.codigo + (datos.tipoBD == 2 ? datos.codigoExtra : std::string("00"));
}

// Trims and capitalises the name exactly as InsertarConfiguracion does, so the local register and
// the database show the same one.
configuracion::RegistroLocal RegistrarFactoriaLocal(const std::filesystem::path& carpeta,
                                                    const DatosFactoria& datos) {
    return configuracion::RegistrarFactoriaLocal(
        carpeta, {.clave = ClaveFactoria(datos),
                  .nombre = interno::Mayusculas(interno::Recortar(datos.nombre)),
                  .tipoBD = datos.tipoBD});
}

}  // namespace bd
