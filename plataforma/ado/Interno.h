#pragma once
// Pieces the connection and the recordset share; not for callers of the data layer.
#include "ado/ApiSqlite.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ado/ado.h"
#include "vb/ErrorVB.h"

namespace ado {

inline constexpr const char* kFuenteConexion = "Conexion";
inline constexpr const char* kFuenteRecordset = "Recordset";

// What the writer of a recordset needs to know of its table.
struct InfoTabla {
    std::string nombre;      // as the schema spells it
    bool esVista = false;    // views have no rowid: read only
    std::string aliasRowid;  // the INTEGER PRIMARY KEY column, whose value is the rowid
};

struct DescripcionColumnas;

struct Connection::Impl {
    sqlite3* db = nullptr;
    std::string fichero;
    // The file being opened or open: a failure of the file looks at its folder to tell what happened.
    std::string ruta;
    long nivel = 0;
    long long transacciones = 0;  // outermost transactions begun, for MarcaEscritura
    int esperaMs = 10000;
    std::chrono::steady_clock::time_point inicioEspera;  // of the lock being waited for now
    std::vector<ErrorConexion> errores;
    // Recreated at every Open; recordsets keep a weak reference to notice a closed connection.
    std::shared_ptr<int> sesion;
    std::unordered_map<std::string, sqlite3_stmt*> sentencias;  // prepared once, reused
    std::unordered_map<std::string, std::string> traducciones;  // of statements opened with parameters
    // Read-only recordsets with parameters: the kept statement of each text as the caller gives it.
    struct HashTexto {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, sqlite3_stmt*, HashTexto, std::equal_to<>> lecturas;
    std::unordered_map<std::string, std::shared_ptr<const InfoTabla>> tablas;
    // Columns of the cached statements, described once (see Recordset).
    std::unordered_map<sqlite3_stmt*, std::shared_ptr<const DescripcionColumnas>> descripciones;
    // Single statements Ejecutar ran, kept prepared by their text for the next run (a counter's
    // update, a row's change, run row after row). Bounded: when full, the idle ones are let go.
    std::unordered_map<std::string, sqlite3_stmt*, HashTexto, std::equal_to<>> ejecuciones;
    static constexpr std::size_t kEjecucionesMax = 64;
    void OlvidarEjecuciones(bool todas);
    // Runs one statement without parameters or rows (a savepoint's start or end), kept prepared.
    void Paso(const std::string& sql, const char* fuente);

    void ExigirAbierta(const char* fuente) const;
    // Raises the current SQLite failure of the connection as the matching ErrorVB and keeps it in
    // the error list.
    [[noreturn]] void Fallo(const char* fuente);
    [[noreturn]] void Fallo(int extendido, const std::string& mensaje, const char* fuente);
    // A cached prepared statement (reset and unbound by the caller after use).
    sqlite3_stmt* Preparada(const std::string& sql, const char* fuente);
    // nullptr when there is no table or view of that name.
    std::shared_ptr<const InfoTabla> Tabla(std::string_view nombre, const char* fuente);
    // Runs one or several SQLite statements, binding `parametros` in order; rows changed.
    long Ejecutar(std::string_view sqlite, const std::vector<vb::Variant>& parametros, const char* fuente);
    void InvalidarEsquema() {
        tablas.clear();
        descripciones.clear();
    }
    void Cerrar();
};

[[noreturn]] void Lanzar(long numero, const char* fuente, std::string descripcion);

// Field type and DefinedSize from a column's declared type (nullptr: expression column).
DataTypeEnum TipoDeclarado(const char* declarado, long& tamano);
// Column i of the current row as the field type reads it.
vb::Variant LeerValor(sqlite3_stmt* st, int i, DataTypeEnum tipo);
// The value a column of type `tipo` holds once `v` is written into it (what a later read gives);
// raises 13 for a value the column cannot take, 6 out of range, DatosDemasiadoLargos for a text
// longer than the column.
vb::Variant ValorParaColumna(const vb::Variant& v, DataTypeEnum tipo, long tamano, std::string_view campo,
                             const char* fuente);
// Binds a value in its stored form (Boolean -1/0, dates ISO text). Texts are bound without a copy:
// `v` must outlive the step.
int EnlazarValor(sqlite3_stmt* st, int i, const vb::Variant& v);
// "yyyy-mm-dd hh:nn:ss" or "yyyy-mm-dd", as the database stores dates.
bool LeerFechaISO(std::string_view s, vb::Fecha& f);
// Names compared whatever their case (ASCII and Latin-1 letters).
std::string PlegarNombre(std::string_view s);
// "name" with inner quotes doubled, for identifiers the layer writes into statements.
std::string CitarNombre(std::string_view s);
// First keyword of a statement, upper case ("" when none).
std::string PrimeraPalabra(std::string_view sql);

}  // namespace ado
