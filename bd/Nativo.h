#pragma once
// Helpers of the database tool over SQLite's own interface: prepared statements with bound values,
// the columns of a table, CSV reading and a transaction guard. Internal to bd/.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ado {
class Connection;
}

namespace bd::interno {

// Raises the last SQLite error of `db` as vb::ErrorVB with `fuente` as its source and `contexto`
// in front of SQLite's text.
[[noreturn]] void ErrorSqlite(sqlite3* db, int codigo, const std::string& fuente,
                              const std::string& contexto);

// One prepared statement; values are always bound, never written into the text.
class Sentencia {
public:
    Sentencia(sqlite3* db, std::string_view sql, std::string fuente);
    ~Sentencia();
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;

    // Binds a text to the 1-based placeholder; nothing binds Null. The column's declared type turns
    // numeric texts into numbers, as the data layer expects of "LONG", "DOUBLE" or "YESNO" columns.
    void Enlazar(int indice, const std::optional<std::string>& valor);
    void Enlazar(int indice, double valor);
    // Runs one step; true while a row is available. `contexto` prefixes the message of a failure.
    bool Paso(const std::string& contexto = {});
    void Reiniciar();
    std::optional<std::string> Texto(int columna) const;
    double Numero(int columna) const;

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
    std::string fuente_;
};

struct Columna {
    std::string nombre;
    std::string tipo;  // declared type as written: "TEXT(2)", "YESNO", ...
};

std::vector<std::string> Tablas(sqlite3* db);
std::vector<Columna> ColumnasTabla(sqlite3* db, std::string_view tabla);
// Names of tables and columns compare without regard to (ASCII) case, as the database does.
bool MismoNombre(std::string_view a, std::string_view b);
// The first of `columnas` named `nombre` without regard to case, or nullptr.
const Columna* BuscarColumna(const std::vector<Columna>& columnas, std::string_view nombre);
// "name" with inner quotes doubled, for identifiers that come from our own files.
std::string Identificador(std::string_view nombre);
// Declared base type in upper case without its size: "TEXT(100)" -> "TEXT".
std::string TipoBase(std::string_view tipo);

// The next free Id of a table: one past the largest stored, and never below the first 11-digit Id.
double SiguienteId(sqlite3* db, std::string_view tabla);
inline constexpr double PrimerId = 10000000001.0;

// The text without leading and trailing blanks and tabs.
std::string Recortar(std::string_view texto);
// Upper case over the whole Latin-1 range ("ñ" -> "Ñ"), on UTF-8 text.
std::string Mayusculas(std::string_view texto);

struct FilaCsv {
    long linea = 0;  // 1-based line of the file
    std::vector<std::string> campos;
};
struct Csv {
    std::vector<std::string> cabecera;
    std::vector<FilaCsv> filas;
};
// Reads CSV text with a header line. The separator is the one of ";", "," and tab that the header
// uses most; fields may be quoted with doubled quotes inside. Blank lines are skipped. A row whose
// field count differs from the header's raises vb::ErrorVB 5 naming `origen` and the line.
Csv LeerCsv(std::string_view texto, const std::string& origen);
// A user's file as UTF-8: a file that is no valid UTF-8 is read as Windows-1252. A leading byte
// order mark is dropped. Raises vb::ErrorVB 53 when the file cannot be read, and refuses as
// ComprobarFicheroLista does (bd/CrearBD.h).
std::string LeerFicheroTexto(const std::filesystem::path& fichero);

}  // namespace bd::interno
