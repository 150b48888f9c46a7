// The connection: one SQLite file shared by several workstations through its file locks.
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ado/Carpetas.h"
#include "ado/Interno.h"
#include "ado/TraductorJet.h"

namespace ado {

namespace {

bool EsClaveDelId(const std::string& mensaje) {
    // "UNIQUE constraint failed: Tabla.Id": a collision of the row key, not of another index.
    auto p = mensaje.rfind(": ");
    if (p == std::string::npos) return false;
    std::string cols = mensaje.substr(p + 2);
    if (cols.find(',') != std::string::npos) return false;
    auto punto = cols.rfind('.');
    std::string col = punto == std::string::npos ? cols : cols.substr(punto + 1);
    return PlegarNombre(col) == "id";
}

bool EsDefinicion(std::string_view sql) {
    auto p = PrimeraPalabra(sql);
    return p == "CREATE" || p == "DROP" || p == "ALTER";
}

struct Finalizador {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using SentenciaPropia = std::unique_ptr<sqlite3_stmt, Finalizador>;

// Waits for another workstation's lock in short, slightly uneven steps up to the connection's
// limit. The engine's own wait backs off to 100 ms steps, so a workstation that keeps saving takes
// the lock again and again while the others sleep past the moments it is free, until they fail.
int EsperarBloqueo(void* datos, int intentos) {
    auto& im = *static_cast<Connection::Impl*>(datos);
    const auto ahora = std::chrono::steady_clock::now();
    if (intentos == 0) im.inicioEspera = ahora;
    const auto esperado = std::chrono::duration_cast<std::chrono::milliseconds>(ahora - im.inicioEspera);
    if (esperado.count() >= im.esperaMs) return 0;
    static thread_local unsigned semilla = static_cast<unsigned>(::getpid()) * 2654435761u;
    semilla = semilla * 1103515245u + 12345u;
    std::this_thread::sleep_for(std::chrono::microseconds(500 + (semilla >> 16) % 1000));
    return 1;
}

// The user's sentence for a failure of a transaction's COMMIT, which stores nothing of the transaction:
// what happened, that nothing was saved, and what to do. Empty when the code is no failure of the file.
std::string ExplicacionFalloAlConfirmar(int codigo, const std::string& fichero) {
    std::string causa, consejo;
    const int primario = codigo & 0xFF;
    const EstadoCarpeta carpeta =
        primario == SQLITE_READONLY || primario == SQLITE_CANTOPEN || primario == SQLITE_IOERR
            ? EstadoCarpetaDe(fichero)
            : EstadoCarpeta::Disponible;
    if (carpeta == EstadoCarpeta::NoEncontrada || codigo == SQLITE_READONLY_DBMOVED) {
        causa = "no se encuentra su carpeta o el fichero ya no está en ella";
        consejo =
            "compruebe que la carpeta está disponible y que el fichero sigue en ella, y vuelva a "
            "entrar en el programa";
    } else if (carpeta == EstadoCarpeta::SinPermiso && primario != SQLITE_IOERR) {
        causa = "este usuario no tiene permiso para escribir en su carpeta";
        consejo = "pida al administrador del equipo permiso de escritura sobre la carpeta y el fichero";
    }
    if (!causa.empty())
        return "La base de datos no pudo terminar de guardar: " + causa +
               ". No se ha guardado nada de esta operación; " + consejo + ".";
    switch (primario) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            causa = "otro puesto la estaba leyendo y no dejó terminar";
            consejo = "espere unos momentos y vuelva a intentarlo";
            break;
        case SQLITE_FULL:
            causa = "el disco de la base de datos está lleno";
            consejo = "libere espacio en él y vuelva a intentarlo";
            break;
        case SQLITE_IOERR:
            causa = "el disco no confirmó lo escrito en el fichero de la base de datos";
            consejo = "compruebe la conexión con la carpeta compartida y vuelva a intentarlo";
            break;
        case SQLITE_READONLY:
            causa = "el fichero es de sólo lectura para este usuario";
            consejo = "pida permiso de escritura sobre el fichero y su carpeta al administrador del equipo";
            break;
        case SQLITE_CANTOPEN:
            causa = "no se pudo abrir un fichero de la base de datos en su carpeta";
            consejo = "compruebe que la carpeta está disponible y vuelva a intentarlo";
            break;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            causa = "el fichero está dañado";
            consejo = "deje de usarla, avise al administrador y recupere la última copia de seguridad";
            break;
        default:
            return {};
    }
    return "La base de datos no pudo terminar de guardar: " + causa + ". No se ha guardado nada de esta " +
           "operación; " + consejo + ".";
}

// Whether the file's header is SQLite's and declares what only a newer SQLite reads or writes: a
// read or write version above 2 (rollback journal or write-ahead log), or a schema format above 4.
bool FormatoMasNuevo(const std::string& fichero) {
    unsigned char cabecera[100];
    std::ifstream f(fichero, std::ios::binary);
    if (!f.read(reinterpret_cast<char*>(cabecera), sizeof cabecera)) return false;
    if (std::memcmp(cabecera, "SQLite format 3", 16) != 0) return false;
    const unsigned long esquema = (static_cast<unsigned long>(cabecera[44]) << 24) |
                                  (static_cast<unsigned long>(cabecera[45]) << 16) |
                                  (static_cast<unsigned long>(cabecera[46]) << 8) | cabecera[47];
    return cabecera[18] > 2 || cabecera[19] > 2 || esquema > 4;
}

// The engine-side text of such a file, as the error log keeps it.
std::string FormatoNuevo(const std::string& fichero) {
    return std::string("file format newer than SQLite ") + sqlite3_libversion() +
           " reads or writes: " + fichero;
}

}  // namespace

void Connection::Impl::ExigirAbierta(const char* fuente) const {
    if (!db)
        Lanzar(errores::Cerrado, fuente, "No se permite realizar la operación si el objeto está cerrado.");
}

void Connection::Impl::Fallo(const char* fuente) {
    Fallo(sqlite3_extended_errcode(db), db ? sqlite3_errmsg(db) : "out of memory", fuente);
}

std::string ExplicacionFallo(int codigo) {
    switch (codigo & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "La base de datos está bloqueada por otro puesto. Espere unos momentos y vuelva a "
                   "intentarlo.";
        case SQLITE_FULL:
            return "El disco de la base de datos está lleno y no se ha guardado nada. Libere espacio en él "
                   "y vuelva a intentarlo.";
        case SQLITE_READONLY:
            return "La base de datos es de sólo lectura para este usuario. Pida permiso de escritura sobre "
                   "el fichero y su carpeta al administrador del equipo.";
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return "La base de datos está dañada. Deje de usarla, avise al administrador y recupere la "
                   "última copia de seguridad.";
        case SQLITE_FORMAT:
            // Never returned by SQLite itself: Open's word for a file of a newer format than it knows.
            return std::string(
                       "La base de datos tiene un formato más nuevo del que sabe usar este puesto: "
                       "la ha creado o guardado una versión del programa, o de SQLite, más nueva que la "
                       "instalada aquí (SQLite ") +
                   sqlite3_libversion() +
                   "). No se ha modificado. Instale en este puesto la versión del programa que usan los "
                   "demás puestos y vuelva a intentarlo.";
        case SQLITE_IOERR:
            return "No se puede leer o escribir el fichero de la base de datos. Compruebe la conexión con "
                   "la carpeta compartida y vuelva a intentarlo.";
        case SQLITE_CANTOPEN:
            return "No se puede abrir el fichero de la base de datos. Compruebe que existe y que su "
                   "carpeta está disponible.";
        default:
            return {};
    }
}

EstadoCarpeta EstadoCarpetaDe(const std::string& fichero) {
    if (fichero.empty()) return EstadoCarpeta::Disponible;  // no file to look into
    std::filesystem::path carpeta = std::filesystem::path(fichero).parent_path();
    if (carpeta.empty()) carpeta = ".";
    std::error_code ec;
    if (!std::filesystem::is_directory(carpeta, ec) || !std::filesystem::exists(fichero, ec))
        return EstadoCarpeta::NoEncontrada;
    if (::access(carpeta.c_str(), W_OK | X_OK) != 0)
        return errno == ENOENT || errno == ENOTDIR ? EstadoCarpeta::NoEncontrada : EstadoCarpeta::SinPermiso;
    return EstadoCarpeta::Disponible;
}

std::string ExplicacionCarpeta(EstadoCarpeta estado) {
    switch (estado) {
        case EstadoCarpeta::NoEncontrada:
            return "No se encuentra la carpeta de la base de datos, o el fichero ya no está en ella: se ha "
                   "borrado, se ha movido o la carpeta compartida se ha desconectado. Compruebe que la "
                   "carpeta está disponible y que el fichero sigue en ella, y vuelva a entrar en el "
                   "programa.";
        case EstadoCarpeta::SinPermiso:
            return "Este usuario no tiene permiso para escribir en la carpeta de la base de datos, donde "
                   "cada escritura deja un fichero de diario junto a ella. Pida al administrador del "
                   "equipo permiso de escritura sobre la carpeta y el fichero.";
        default:
            return {};
    }
}

std::string ExplicacionFallo(int codigo, const std::string& fichero) {
    const int primario = codigo & 0xFF;
    if (!fichero.empty() &&
        (primario == SQLITE_READONLY || primario == SQLITE_CANTOPEN || primario == SQLITE_IOERR)) {
        // A file deleted or moved while open reads as read-only to the engine, a folder that refuses the
        // journal as a file that cannot be opened: the folder tells them apart.
        const EstadoCarpeta estado = EstadoCarpetaDe(fichero);
        if (estado == EstadoCarpeta::NoEncontrada || codigo == SQLITE_READONLY_DBMOVED)
            return ExplicacionCarpeta(EstadoCarpeta::NoEncontrada);
        if (estado == EstadoCarpeta::SinPermiso && primario != SQLITE_IOERR)
            return ExplicacionCarpeta(EstadoCarpeta::SinPermiso);
    }
    return ExplicacionFallo(codigo);
}

void Connection::Impl::Fallo(int extendido, const std::string& mensaje, const char* fuente) {
    long numero;
    long nativo;
    switch (extendido & 0xFF) {
        case SQLITE_CONSTRAINT:
            if (extendido == SQLITE_CONSTRAINT_PRIMARYKEY ||
                (extendido == SQLITE_CONSTRAINT_UNIQUE && EsClaveDelId(mensaje))) {
                numero = errores::ClaveDuplicada;
                nativo = errores::NativoClaveDuplicada;
            } else {
                numero = nativo = errores::Integridad;
            }
            break;
        case SQLITE_ERROR:
        case SQLITE_RANGE:
            numero = nativo = errores::Sintaxis;
            break;
        case SQLITE_MISMATCH:
            numero = nativo = vb::errores::TiposNoCoinciden;
            break;
        default:
            // BUSY, LOCKED, IOERR, CANTOPEN, NOTADB, CORRUPT, FULL, READONLY and the rest.
            numero = nativo = errores::Bloqueo;
            break;
    }
    // A file being opened that is not there keeps its own sentence; one already open is looked into.
    std::string explicacion =
        numero == errores::Bloqueo ? ExplicacionFallo(extendido, db ? ruta : std::string()) : std::string();
    errores.assign(1, ErrorConexion{nativo, mensaje, explicacion});
    // The user reads what happened and what to do; the engine's text stays in the error list.
    Lanzar(numero, fuente, explicacion.empty() ? mensaje : explicacion);
}

sqlite3_stmt* Connection::Impl::Preparada(const std::string& sql, const char* fuente) {
    auto it = sentencias.find(sql);
    if (it != sentencias.end()) return it->second;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st,
                           nullptr) != SQLITE_OK)
        Fallo(fuente);
    sentencias.emplace(sql, st);
    return st;
}

std::shared_ptr<const InfoTabla> Connection::Impl::Tabla(std::string_view nombre, const char* fuente) {
    const std::string clave = PlegarNombre(nombre);
    if (auto it = tablas.find(clave); it != tablas.end()) return it->second;
    auto info = std::make_shared<InfoTabla>();
    {
        sqlite3_stmt* st = Preparada(
            "SELECT type, name FROM sqlite_master WHERE type IN ('table','view') AND name = ?1 COLLATE "
            "NOCASE",
            fuente);
        sqlite3_bind_text(st, 1, nombre.data(), static_cast<int>(nombre.size()), SQLITE_STATIC);
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            info->esVista =
                std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "view") == 0;
            info->nombre = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fallo(fuente);
        if (rc == SQLITE_DONE) return nullptr;
    }
    if (!info->esVista) {
        sqlite3_stmt* st = nullptr;
        std::string sql = "PRAGMA table_info(" + CitarNombre(info->nombre) + ")";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) Fallo(fuente);
        SentenciaPropia propia(st);
        int clavesPrimarias = 0;
        std::string candidata;
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (sqlite3_column_int(st, 5) > 0) {
                ++clavesPrimarias;
                auto tipo = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                if (tipo && sqlite3_stricmp(tipo, "INTEGER") == 0)
                    candidata = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            }
        }
        if (clavesPrimarias == 1) info->aliasRowid = candidata;
    }
    tablas.emplace(clave, info);
    return info;
}

namespace {

// The first keyword's kinds whose rows changed are counted.
bool CuentaCambios(std::string_view palabra) {
    return palabra == "INSERT" || palabra == "UPDATE" || palabra == "DELETE" || palabra == "REPLACE";
}

// Kinds a statement kept prepared may be: reads and row changes, never a transaction's or the
// schema's control.
bool Reutilizable(std::string_view palabra) {
    return CuentaCambios(palabra) || palabra == "SELECT" || palabra == "WITH";
}

bool SoloBlancos(const char* p, const char* fin) {
    for (; p < fin; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';') return false;
    return true;
}

}  // namespace

void Connection::Impl::OlvidarEjecuciones(bool todas) {
    for (auto it = ejecuciones.begin(); it != ejecuciones.end();) {
        // One running now (a function of the engine's that runs a statement) is finalized by its run.
        if (!todas && sqlite3_stmt_busy(it->second)) {
            ++it;
            continue;
        }
        sqlite3_finalize(it->second);
        it = ejecuciones.erase(it);
    }
}

long Connection::Impl::Ejecutar(std::string_view sql, const std::vector<vb::Variant>& parametros,
                                const char* fuente) {
    ExigirAbierta(fuente);
    errores.clear();
    // Binds the parameters from `usados` on, runs `st` to its end and gives the rows it changed.
    std::size_t usados = 0;
    const auto correr = [&](sqlite3_stmt* st, std::string_view palabra) -> long {
        const int n = sqlite3_bind_parameter_count(st);
        for (int i = 1; i <= n; ++i) {
            if (usados >= parametros.size())
                Lanzar(errores::Sintaxis, fuente,
                       "Faltan valores para los parámetros de la sentencia (" + std::to_string(n) + ").");
            EnlazarValor(st, i, parametros[usados++]);
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) Fallo(fuente);
        return CuentaCambios(palabra) ? sqlite3_changes(db) : 0;
    };
    // A kept statement is left reset and unbound whatever its run gave.
    struct Reposicion {
        sqlite3_stmt* st;
        ~Reposicion() {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    };
    if (const auto kept = ejecuciones.find(sql);
        kept != ejecuciones.end() && !sqlite3_stmt_busy(kept->second)) {
        sqlite3_stmt* st = kept->second;
        const Reposicion reposicion{st};
        return correr(st, PrimeraPalabra(sqlite3_sql(st)));
    }
    const char* p = sql.data();
    const char* fin = p + sql.size();
    long total = 0;
    bool definicion = false;
    while (p < fin) {
        sqlite3_stmt* st = nullptr;
        const char* cola = nullptr;
        if (sqlite3_prepare_v2(db, p, static_cast<int>(fin - p), &st, &cola) != SQLITE_OK) Fallo(fuente);
        if (!st) break;  // only blanks or comments left
        SentenciaPropia propia(st);
        const char* texto = sqlite3_sql(st);
        const auto palabra = PrimeraPalabra(texto);
        definicion = definicion || EsDefinicion(texto);
        const bool guardar =
            p == sql.data() && SoloBlancos(cola, fin) && Reutilizable(palabra) && !ejecuciones.count(sql);
        if (guardar) {
            // Kept only once its run went through: a failed one leaves nothing behind.
            const Reposicion reposicion{st};
            total += correr(st, palabra);
            if (ejecuciones.size() >= kEjecucionesMax) OlvidarEjecuciones(false);
            ejecuciones.emplace(std::string(sql), propia.release());
            break;
        }
        total += correr(st, palabra);
        if (cola == p) break;
        p = cola;
    }
    if (definicion) {
        OlvidarEjecuciones(false);
        InvalidarEsquema();
    }
    return total;
}

void Connection::Impl::Paso(const std::string& sql, const char* fuente) {
    sqlite3_stmt* st = Preparada(sql, fuente);
    if (sqlite3_step(st) != SQLITE_DONE) {
        const int extendido = sqlite3_extended_errcode(db);
        const std::string mensaje = sqlite3_errmsg(db);
        sqlite3_reset(st);
        Fallo(extendido, mensaje, fuente);
    }
    sqlite3_reset(st);
}

void Connection::Impl::Cerrar() {
    if (!db) return;
    if (nivel > 0 && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    nivel = 0;
    for (auto& [sql, st] : sentencias) sqlite3_finalize(st);
    sentencias.clear();
    OlvidarEjecuciones(true);
    lecturas.clear();
    InvalidarEsquema();
    sesion.reset();
    // Statements still held by open recordsets keep the handle alive until they are finalized.
    sqlite3_close_v2(db);
    db = nullptr;
}

Connection::Connection() : impl_(std::make_unique<Impl>()) {}
Connection::~Connection() {
    impl_->Cerrar();
}

void Connection::Open(const std::string& fichero, bool crear) {
    Close();
    auto& im = *impl_;
    im.errores.clear();
    im.ruta = fichero;
    sqlite3* db = nullptr;
    // SQLite takes an empty file for a new database and would write one into it: here it is none.
    std::error_code ec;
    if (!crear && std::filesystem::is_regular_file(fichero, ec) &&
        std::filesystem::file_size(fichero, ec) == 0 && !ec)
        im.Fallo(SQLITE_NOTADB, "file is empty: " + fichero, kFuenteConexion);
    const int banderas = SQLITE_OPEN_READWRITE | (crear ? SQLITE_OPEN_CREATE : 0);
    // A savepoint's journal (each imported record's) stays in memory up to 1 MiB before it goes to a
    // temporary file written page by page; sorts and temporary tables stay on disk. Set once, before
    // SQLite starts; later it is refused and changes nothing.
    static const int diarioEnMemoria = sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, 1 << 20);
    (void)diarioEnMemoria;
    int rc = sqlite3_open_v2(fichero.c_str(), &db, banderas, nullptr);
    im.db = db;
    if (rc != SQLITE_OK) {
        std::string mensaje = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        int ext = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close_v2(db);
        im.db = nullptr;
        if (!crear && FormatoMasNuevo(fichero))
            im.Fallo(SQLITE_FORMAT, FormatoNuevo(fichero), kFuenteConexion);
        im.Fallo(ext, mensaje + ": " + fichero, kFuenteConexion);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_handler(db, EsperarBloqueo, &im);
    // A file that is no database only shows itself on the first read.
    rc = sqlite3_exec(db, "PRAGMA foreign_keys=ON; SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                      nullptr);
    // A newer SQLite's file is neither damaged nor locked: this one cannot read it, or reads it but
    // cannot write it, which would pass for a file without write permission.
    const bool masNuevo =
        !crear && (rc != SQLITE_OK || sqlite3_db_readonly(db, "main") == 1) && FormatoMasNuevo(fichero);
    if (rc != SQLITE_OK || masNuevo) {
        std::string mensaje = sqlite3_errmsg(db);
        int ext = sqlite3_extended_errcode(db);
        sqlite3_close_v2(db);
        im.db = nullptr;
        if (masNuevo) im.Fallo(SQLITE_FORMAT, FormatoNuevo(fichero), kFuenteConexion);
        im.Fallo(ext, mensaje + ": " + fichero, kFuenteConexion);
    }
    // A gin's file lives in a shared folder, where only the rollback journal is safe (a write-ahead
    // log needs shared memory on one machine); every commit reaches the disk before it returns.
    {
        sqlite3_stmt* st = nullptr;
        std::string modo;
        if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            modo = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        if (sqlite3_stricmp(modo.c_str(), "delete") != 0)
            sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    }
    RegistrarFuncionesJet(db);
    im.fichero = fichero;
    im.nivel = 0;
    im.sesion = std::make_shared<int>(0);
}

void Connection::Close() {
    impl_->Cerrar();
}
bool Connection::Abierta() const {
    return impl_->db != nullptr;
}
const std::string& Connection::Fichero() const {
    return impl_->fichero;
}

long Connection::Execute(std::string_view sentenciaJet, const std::vector<vb::Variant>& parametros) {
    auto& im = *impl_;
    im.ExigirAbierta(kFuenteConexion);
    std::string sql;
    try {
        sql = TraducirJet(sentenciaJet);
    } catch (const vb::ErrorVB& e) {
        // A statement the translator refuses is a failure of this statement like any other.
        im.errores.assign(1, ErrorConexion{e.numero, e.descripcion});
        throw;
    }
    return im.Ejecutar(sql, parametros, kFuenteConexion);
}

void Connection::EjecutarNativo(std::string_view sqlite) {
    impl_->Ejecutar(sqlite, {}, kFuenteConexion);
    impl_->InvalidarEsquema();
}

long Connection::BeginTrans() {
    auto& im = *impl_;
    im.ExigirAbierta(kFuenteConexion);
    // IMMEDIATE takes the write lock at once: two workstations queue here instead of both reading
    // and then failing to write.
    if (im.nivel == 0) {
        if (sqlite3_exec(im.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            im.Fallo(kFuenteConexion);
    } else {
        im.Paso("SAVEPOINT s" + std::to_string(im.nivel + 1), kFuenteConexion);
    }
    if (im.nivel == 0) ++im.transacciones;
    return ++im.nivel;
}

std::pair<long long, long long> Connection::MarcaEscritura() const {
    const auto& im = *impl_;
    // A transaction the engine already undid (disk full, I/O) holds nothing any more.
    if (!im.db || im.nivel == 0 || sqlite3_get_autocommit(im.db)) return {0, 0};
    return {im.transacciones, sqlite3_total_changes64(im.db)};
}

namespace {
[[noreturn]] void SinTransaccion() {
    Lanzar(errores::SinTransaccion, kFuenteConexion, "No se ha iniciado ninguna transacción.");
}
}  // namespace

void Connection::CommitTrans() {
    auto& im = *impl_;
    im.ExigirAbierta(kFuenteConexion);
    if (im.nivel == 0) SinTransaccion();
    if (sqlite3_get_autocommit(im.db)) {
        // SQLite already undid the whole transaction after a failure (disk full, I/O): reporting
        // success would claim work that is not in the file. The caller's rollback ends the level.
        std::string m = "La transacción se deshizo tras un error anterior; no se ha guardado nada.";
        im.errores.assign(1, ErrorConexion{errores::Bloqueo, m});
        Lanzar(errores::Bloqueo, kFuenteConexion, m);
    }
    // An inner level's end is a statement kept prepared: an import ends one per record.
    if (im.nivel > 1) {
        im.Paso("RELEASE s" + std::to_string(im.nivel), kFuenteConexion);
        --im.nivel;
        return;
    }
    if (sqlite3_exec(im.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const int extendido = sqlite3_extended_errcode(im.db);
        const std::string explicacion = ExplicacionFalloAlConfirmar(extendido, im.ruta);
        if (explicacion.empty()) im.Fallo(kFuenteConexion);
        // The file did not take the transaction (a sync refused, a disk full, a reader in the way):
        // the user reads that nothing was saved; the engine's text stays in the error list.
        im.errores.assign(1, ErrorConexion{errores::Bloqueo, sqlite3_errmsg(im.db), explicacion});
        Lanzar(errores::Bloqueo, kFuenteConexion, explicacion);
    }
    --im.nivel;
}

void Connection::RollbackTrans() {
    auto& im = *impl_;
    im.ExigirAbierta(kFuenteConexion);
    if (im.nivel == 0) SinTransaccion();
    if (!sqlite3_get_autocommit(im.db)) {
        std::string sql = im.nivel == 1 ? std::string("ROLLBACK")
                                        : "ROLLBACK TO s" + std::to_string(im.nivel) + "; RELEASE s" +
                                              std::to_string(im.nivel);
        if (sqlite3_exec(im.db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            im.Fallo(kFuenteConexion);
    }
    --im.nivel;
}

bool Connection::PuedeEscribir() {
    auto& im = *impl_;
    im.ExigirAbierta(kFuenteConexion);
    if (sqlite3_db_readonly(im.db, "main") == 1) return false;
    if (im.nivel > 0) return true;  // a write level is already held
    // Rewriting the version number with its own value writes the file's first page through the
    // journal, as every save does; the rollback leaves the file as it was.
    int version = 0;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(im.db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    const std::string prueba = "BEGIN IMMEDIATE; PRAGMA user_version = " + std::to_string(version) + ";";
    const int rc = sqlite3_exec(im.db, prueba.c_str(), nullptr, nullptr, nullptr);
    const int ext = sqlite3_extended_errcode(im.db);
    if (!sqlite3_get_autocommit(im.db)) sqlite3_exec(im.db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    const int primario = ext & 0xFF;
    return primario == SQLITE_BUSY || primario == SQLITE_LOCKED;
}

long Connection::NivelTransaccion() const {
    return impl_->nivel;
}
const std::vector<ErrorConexion>& Connection::Errors() const {
    return impl_->errores;
}
void Connection::LimpiarErrores() {
    impl_->errores.clear();
}

void Connection::TiempoEsperaBloqueo(int ms) {
    impl_->esperaMs = ms;
}

sqlite3* Connection::Nativo() const {
    return impl_->db;
}

}  // namespace ado
