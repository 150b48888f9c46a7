#pragma once
// Connection, recordset and field over SQLite, with the behaviour the record classes, windows and
// reports expect of the original data-access objects. Statements are written in the original
// database's dialect and translated (TraductorJet.h) before SQLite sees them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vb/Variant.h"

struct sqlite3;

namespace ado {

enum CursorTypeEnum { adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum LockTypeEnum {
    adLockReadOnly = 1,
    adLockPessimistic = 2,
    adLockOptimistic = 3,
    adLockBatchOptimistic = 4
};
enum SearchDirectionEnum { adSearchForward = 1, adSearchBackward = -1 };
constexpr long adGetRowsRest = -1;

// Field type codes (DataTypeEnum) given by a column's declared type in the schema.
enum DataTypeEnum {
    adEmpty = 0,
    adSmallInt = 2,          // SHORT
    adInteger = 3,           // LONG, COUNTER
    adSingle = 4,            // SINGLE
    adDouble = 5,            // DOUBLE
    adCurrency = 6,          // CURRENCY
    adDate = 7,              // DATETIME
    adBoolean = 11,          // YESNO
    adVariant = 12,          // expression column with no declared type
    adUnsignedTinyInt = 17,  // BYTE
    adVarWChar = 202,        // TEXT(n)
    adLongVarChar = 201,     // LONGTEXT (memo)
};

// Error numbers the data layer raises (as vb::ErrorVB, source "Conexion" or "Recordset").
namespace errores {
constexpr long ClaveDuplicada = -2147217887;    // 80040E21: an insert met an existing key
constexpr long Sintaxis = -2147217900;          // 80040E14: the statement does not parse / unknown name
constexpr long Integridad = -2147217873;        // 80040E2F: other constraint (not null, foreign key, check)
constexpr long Bloqueo = -2147467259;           // 80004005: file locked / busy / I/O / general failure
constexpr long SinFila = 3021;                  // no current row (EOF or BOF)
constexpr long Operacion = 3251;                // operation not allowed on this recordset
constexpr long Cerrado = 3704;                  // object closed
constexpr long ArgumentoNoValido = 3001;        // a criterion or argument that does not parse
constexpr long SinTransaccion = 3034;           // commit or rollback with no transaction open
constexpr long NoEncontrado = 3265;             // no field of that name or ordinal
constexpr long FilaNoEncontrada = -2147217864;  // 80040E38: the row to update or delete is gone
constexpr long MarcaNoValida = -2147217906;     // 80040E0E: a bookmark of no row of the recordset
constexpr long DatosDemasiadoLargos = -2147217833;  // 80040E57: text longer than its column
// Native number of a key collision in the connection's error list: the error window rewords it
// ("Está intentando insertar un registro que ya existe.").
constexpr long NativoClaveDuplicada = -105121349;
}  // namespace errores

struct ErrorConexion {
    long numero;
    std::string descripcion;  // the engine's own text, as the error log keeps it
    // What the user reads instead, with what to do, for a failure of the file itself (locked, full,
    // read-only, damaged, unreachable); empty for the others.
    std::string explicacion = {};
};

// The user's sentence for a failure of the database file, by SQLite's (extended) result code; empty
// when the code is no failure of the file.
std::string ExplicacionFallo(int codigoSqlite);

class Recordset;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens (never creates) the database file; raises errores::Bloqueo with SQLite's text when the
    // file is missing or no database. `crear` true creates it (the database tool only).
    void Open(const std::string& fichero, bool crear = false);
    void Close();
    bool Abierta() const;
    const std::string& Fichero() const;

    // Runs an action statement (several separated by ";" run in order: schema scripts).
    // `parametros` bind to "?" placeholders, in order across the statements. Returns the rows
    // affected.
    long Execute(std::string_view sentenciaJet, const std::vector<vb::Variant>& parametros = {});
    // Runs SQL that is already SQLite's own (schema creation), untranslated.
    void EjecutarNativo(std::string_view sqlite);

    // Nesting level after the call. Level 1 is a real transaction, deeper levels are savepoints.
    long BeginTrans();
    void CommitTrans();    // commits the innermost level; error 3246-like ErrorVB when none is open
    void RollbackTrans();  // rolls back the innermost level only
    long NivelTransaccion() const;
    // What this connection has done to the file inside its write transaction: equal marks mean that
    // no transaction ended or began and no row was written in between, so a value read under the
    // lock still holds. Outside a transaction the mark is {0, 0}, which vouches for nothing.
    std::pair<long long, long long> MarcaEscritura() const;

    // Errors of the last failure (most recent last), as the error window reads them. Each
    // statement the connection or one of its recordsets runs starts with an empty list, so an
    // error raised later by the program never shows a stale database failure; commit and
    // rollback keep it, so the failure that made a caller roll back is still there to read.
    const std::vector<ErrorConexion>& Errors() const;
    void LimpiarErrores();

    // Whether this user can write the file: false when it opened read-only or a trial write (undone
    // at once) is refused by the file or its folder. A file locked by another workstation counts as
    // writable: the lock passes.
    bool PuedeEscribir();

    // Milliseconds another process's lock is waited for before failing (default 10 000).
    void TiempoEsperaBloqueo(int ms);

    sqlite3* Nativo() const;  // for the benchmark and the schema tool

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// A handle on one field of an open recordset; valid until the recordset is closed or reopened.
class Field {
public:
    const std::string& Name() const;
    DataTypeEnum Type() const;
    const vb::Variant& Value() const;
    // Writes into the edit buffer (after AddNew, or on the current row of an updatable recordset).
    void Value(const vb::Variant& v);
    long ActualSize() const;       // characters of a text value, 0 for Null
    long DefinedSize() const;      // n of TEXT(n); bytes of a fixed-size type; 0 for long text
    vb::Variant GetChunk(long n);  // long text: next n characters (reads continue on each call)
    void AppendChunk(const vb::Variant& v);

    struct Impl;
    explicit Field(Impl* impl) : impl_(impl) {}

private:
    Impl* impl_;
};

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // `origen`: a statement in the original dialect, or a bare table name (a writable recordset on
    // the whole table; rows are not loaded until read, so AddNew on a large table costs nothing).
    // Writable (keyset/optimistic) recordsets need a single-table source; an action statement
    // (UPDATE/DELETE) is run for its effect and leaves the recordset closed.
    void Open(std::string_view origen, Connection& conexion, CursorTypeEnum cursor = adOpenStatic,
              LockTypeEnum bloqueo = adLockReadOnly);
    // A statement that runs again and again, with its values bound to its "?" placeholders: it is
    // translated and prepared once per connection and reused at every open.
    void Open(std::string_view origen, Connection& conexion, CursorTypeEnum cursor, LockTypeEnum bloqueo,
              const std::vector<vb::Variant>& parametros);
    void Close();
    bool Abierto() const;

    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(long n);
    long RecordCount() const;
    long AbsolutePosition() const;  // 1-based; -1 when at EOF/BOF

    long FieldCount() const;
    Field Fields(long indice);
    Field Fields(std::string_view nombre);  // any case; error 3265 when no such field
    // Shortcut for Fields(nombre).Value().
    const vb::Variant& operator[](std::string_view nombre);

    // GetRows from the current row: `filas` rows or adGetRowsRest; leaves the recordset after the
    // last row read. Indexed (column, row).
    vb::Matriz GetRows(long filas = adGetRowsRest);
    // GetRows(adGetRowsRest) of a recordset that is done with: the values move into the array
    // instead of being copied, and the recordset is closed.
    vb::Matriz GetRowsYCerrar();

    // A SELECT read in parts of up to `filasPorParte` rows, each part an array (column, row) handed
    // to `parte` as soon as it is read (which may move its values out); no part is kept, so a long
    // result never lies in memory whole. Values and errors are those of Open and GetRows.
    static void LeerPorPartes(std::string_view sentencia, Connection& conexion, std::size_t filasPorParte,
                              const std::function<void(vb::Matriz&)>& parte);

    void AddNew();
    void Update();  // raises errores::ClaveDuplicada on an existing Id and writes nothing
    void CancelUpdate();
    void Delete();  // the current row

    // Client-side helpers the list windows use: "Col1 ASC, Col2 DESC"; a filter "Col = value AND ..."
    // in the original's criteria syntax; Find "Col = value" / "Col LIKE 'a*'" from the current row.
    void Sort(std::string_view criterio);
    void Filter(std::string_view criterio);
    bool Find(std::string_view criterio, long saltar = 0, SearchDirectionEnum dir = adSearchForward);

    // Opaque bookmark of the current row, and return to it.
    long Bookmark() const;
    void Bookmark(long marca);

    struct Impl;

private:
    void Abrir(std::string_view origen, Connection& conexion, CursorTypeEnum cursor, LockTypeEnum bloqueo,
               const std::vector<vb::Variant>* parametros);
    std::unique_ptr<Impl> impl_;
};

}  // namespace ado
