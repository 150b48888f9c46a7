// Recordsets keep their rows in memory, as the original's client cursors did: a static one reads
// everything at Open; a writable one also keeps each row's rowid, so Update and Delete touch
// exactly the row that was read; a bare table name reads nothing until a row is asked for.
#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "ado/Criterios.h"
#include "ado/Interno.h"
#include "ado/TraductorJet.h"
#include "vb/Coleccion.h"
#include "vb/Conversion.h"
#include "vb/Texto.h"

namespace ado {

namespace {

// Deleter for statements a recordset prepares for itself. Those the connection keeps are reset for
// their next use and must not come here.
struct Finalizador {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using SentenciaPropia = std::unique_ptr<sqlite3_stmt, Finalizador>;

[[noreturn]] void SinFila() {
    Lanzar(errores::SinFila, kFuenteRecordset,
           "BOF o EOF es True, o el registro actual se eliminó; la operación solicitada requiere un registro "
           "actual.");
}

[[noreturn]] void Cerrado() {
    Lanzar(errores::Cerrado, kFuenteRecordset,
           "No se permite realizar la operación si el objeto está cerrado.");
}

[[noreturn]] void NoActualizable() {
    Lanzar(errores::Operacion, kFuenteRecordset,
           "La operación solicitada no está permitida: el recordset es de sólo lectura o su origen no es una "
           "única tabla.");
}

// Drops blanks at both ends and semicolons at the tail, in whatever mix: "SELECT 1 ; ; " becomes
// "SELECT 1".
std::string Recortar(std::string_view s) {
    auto blanco = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t i = 0, j = s.size();
    while (i < j && blanco(s[i])) ++i;
    while (j > i && (blanco(s[j - 1]) || s[j - 1] == ';')) --j;
    return std::string(s.substr(i, j - i));
}

// Bytes from 0x80 up count as part of a name, so an accented letter does not split a word.
bool CaracterDeNombre(char c) {
    auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' ||
           u >= 0x80;
}

// A source that is just a table (or saved query) name: "Entregas", "[Cierre del Dia]".
bool EsNombreSolo(const std::string& s, std::string& nombre) {
    // The first ] must also be the last character, so "[a].[b]" is not taken for one name.
    // Brackets allow blanks and a leading digit, which the bare form below refuses.
    if (s.size() >= 2 && s.front() == '[' && s.back() == ']' && s.find(']') == s.size() - 1) {
        nombre = s.substr(1, s.size() - 2);
        return !nombre.empty();
    }
    if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
    for (char c : s)
        if (!CaracterDeNombre(c)) return false;
    nombre = s;
    return true;
}

// Tokens of a SQLite statement with their nesting depth, enough to find its FROM clause.
struct Pieza {
    enum class Clase { Palabra, Cita, Texto, Simbolo } clase;
    std::string_view texto;
    std::size_t pos;
    int nivel;
};

// Each piece is a view into s, so the text must outlive the result. Parentheses carry the level
// outside them: in "a(b)" the pieces a, ( and ) are at 0 and b at 1, which lets AnalizarOrigen
// pass over subqueries by looking at level 0. Blanks and -- comments yield no piece.
std::vector<Pieza> Trocear(std::string_view s) {
    std::vector<Pieza> r;
    int nivel = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            while (i < s.size() && s[i] != '\n') ++i;
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            char cierre = c == '[' ? ']' : c;
            std::size_t j = i + 1;
            while (j < s.size()) {
                if (s[j] == cierre) {
                    // A doubled quote belongs to the text and does not end it: 'it''s' is one
                    // piece. Brackets have no such escape and close at the first ].
                    if (cierre != ']' && j + 1 < s.size() && s[j + 1] == cierre) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            r.push_back(
                {c == '\'' ? Pieza::Clase::Texto : Pieza::Clase::Cita, s.substr(i, j + 1 - i), i, nivel});
            i = j + 1;
        } else if (CaracterDeNombre(c)) {
            std::size_t j = i;
            while (j < s.size() && CaracterDeNombre(s[j])) ++j;
            r.push_back({Pieza::Clase::Palabra, s.substr(i, j - i), i, nivel});
            i = j;
        } else {
            if (c == ')') --nivel;
            r.push_back({Pieza::Clase::Simbolo, s.substr(i, 1), i, nivel});
            if (c == '(') ++nivel;
            ++i;
        }
    }
    return r;
}

bool Es(const Pieza& p, std::string_view palabra) {
    return p.clase == Pieza::Clase::Palabra && p.texto.size() == palabra.size() &&
           sqlite3_strnicmp(p.texto.data(), palabra.data(), static_cast<int>(palabra.size())) == 0;
}

// Takes the quotes off an identifier and halves the doubled ones inside: "a""b" gives a"b. A bare
// word comes back as it is.
std::string SinCitas(std::string_view t) {
    if (t.size() >= 2 && (t.front() == '"' || t.front() == '`' || t.front() == '[')) {
        char cierre = t.front() == '[' ? ']' : t.front();
        std::string r;
        for (std::size_t i = 1; i + 1 < t.size(); ++i) {
            r += t[i];
            if (t[i] == cierre && cierre != ']' && i + 2 < t.size() && t[i + 1] == cierre) ++i;
        }
        return r;
    }
    return std::string(t);
}

// "SELECT <list> FROM <one table> [alias] [WHERE|ORDER|LIMIT ...]": where to add the rowid.
struct OrigenUnico {
    bool valido = false;
    std::string tabla;
    std::string calificador;  // how the statement names the table (its alias, if any)
    std::size_t insertarEn = 0;
};

// Looks for a single plain table behind the statement, which is what writing by rowid needs.
// DISTINCT, grouping and set operations are turned down, and so is a FROM with a second table or a
// subquery; `valido` then stays false. For "SELECT Id FROM Entregas E" it gives the table
// Entregas, the qualifier E and the offset 6, just after SELECT.
OrigenUnico AnalizarOrigen(std::string_view sql) {
    OrigenUnico o;
    auto p = Trocear(sql);
    if (p.empty() || !Es(p[0], "SELECT")) return o;
    std::size_t k = 1;
    if (k < p.size() && (Es(p[k], "DISTINCT"))) return o;
    if (k < p.size() && Es(p[k], "ALL")) ++k;
    o.insertarEn = p[k - 1].pos + p[k - 1].texto.size();
    std::size_t desde = 0;
    for (std::size_t i = k; i < p.size(); ++i) {
        // Only the outer level counts: a GROUP or FROM inside a parenthesised subquery says
        // nothing of the statement's own rows.
        if (p[i].nivel != 0) continue;
        for (auto w : {"GROUP", "HAVING", "UNION", "INTERSECT", "EXCEPT", "WINDOW", "VALUES"})
            if (Es(p[i], w)) return o;
        if (!desde && Es(p[i], "FROM")) desde = i;
    }
    if (!desde || desde + 1 >= p.size()) return o;
    std::size_t j = desde + 1;
    if (p[j].clase != Pieza::Clase::Palabra && p[j].clase != Pieza::Clase::Cita) return o;
    if (j + 2 < p.size() && p[j + 1].texto == ".") j += 2;  // main.Tabla
    if (p[j].clase != Pieza::Clase::Palabra && p[j].clase != Pieza::Clase::Cita) return o;
    o.tabla = SinCitas(p[j].texto);
    // `tabla` loses its quotes to be looked up in the schema; `calificador` keeps them because it
    // is written back into the statement.
    o.calificador = std::string(p[j].texto);
    ++j;
    auto fin = [&](std::size_t i) {
        return i >= p.size() || p[i].texto == ";" || Es(p[i], "WHERE") || Es(p[i], "ORDER") ||
               Es(p[i], "LIMIT");
    };
    if (!fin(j)) {
        if (Es(p[j], "AS")) ++j;
        if (j >= p.size()) return o;
        // What follows the table is its alias if it is quoted or is a word that starts no join.
        // The rowid must then be asked for through the alias, since SQLite no longer knows the
        // table by its own name.
        if (p[j].clase == Pieza::Clase::Cita ||
            (p[j].clase == Pieza::Clase::Palabra && !fin(j) && !Es(p[j], "JOIN") && !Es(p[j], "LEFT") &&
             !Es(p[j], "INNER") && !Es(p[j], "CROSS") && !Es(p[j], "NATURAL") && !Es(p[j], "RIGHT") &&
             !Es(p[j], "FULL") && !Es(p[j], "ON") && !Es(p[j], "USING"))) {
            o.calificador = std::string(p[j].texto);
            ++j;
        }
    }
    // Anything else before WHERE, ORDER, LIMIT or the end, such as a comma or a JOIN, brings in
    // another table.
    if (!fin(j)) return o;
    o.valido = true;
    return o;
}

const std::size_t kNinguna = static_cast<std::size_t>(-1);

}  // namespace

struct Columna {
    std::string nombre;
    DataTypeEnum tipo = adVariant;
    long tamano = 0;
    std::string origen;  // column of the written table it comes from; empty when not writable
};

// The columns of one statement. A statement the connection keeps prepared is described once and the
// description shared by every recordset opened on it, with the INSERT last built for its table.
struct DescripcionColumnas {
    int total = 0;          // the statement's column count when described (a schema change alters it)
    int preparaciones = 0;  // times the engine had prepared the statement again by then
    std::vector<Columna> cols;
    std::unordered_map<std::string, int> porNombre;
    // Which columns `insercion` fills, one flag per column. Mutable because the description is
    // shared as const while the last INSERT is remembered in it.
    mutable std::vector<char> mascaraInsercion;
    mutable sqlite3_stmt* insercion = nullptr;  // owned by the connection's cache
};

// One per column, held in Recordset::Impl::campos. Each Field handed out points to one, so the
// progress of GetChunk and AppendChunk carries over between calls to Fields. Close destroys them,
// and a Field taken earlier must not be used after that.
struct Field::Impl {
    Recordset::Impl* rs = nullptr;
    int col = 0;
    unsigned long generacionTrozo = 0;  // GetChunk resumes only on the same row
    long leidoTrozo = 0;
    bool trozoEscrito = false;  // AppendChunk already wrote in this edit: later calls append
};

// State of one open, replaced whole by Close and Abrir. Once loaded, a row keeps its physical
// index in `datos`, `rowids` and `viva`; sorting, filtering and deleting only change the index
// lists `base` and `orden`. Methods that need the full set call Asegurar first, while those acting
// on the current row make do with a row just added to a table not yet read.
struct Recordset::Impl {
    Connection::Impl* cx = nullptr;
    std::weak_ptr<int> sesion;
    bool abierto = false;
    bool actualizable = false;
    bool conRowid = false;
    std::shared_ptr<const InfoTabla> tabla;
    std::shared_ptr<const DescripcionColumnas> desc = SinColumnas();
    std::vector<Field::Impl> campos;

    // Rows as read, one after another; `base` is the live rows in Sort order, `orden` those that
    // pass the Filter, and `pos` indexes `orden` (-1 BOF, size() EOF).
    std::vector<vb::Variant> datos;
    std::vector<sqlite3_int64> rowids;
    std::vector<char> viva;
    std::vector<std::size_t> base, orden;
    long pos = 0;
    bool filaBorrada = false;  // the current row was deleted: the next MoveNext lands on its follower
    // Goes up when the current row may have changed. It starts at 1 and a field's generacionTrozo
    // at 0, so the first GetChunk begins at the start of the text.
    unsigned long generacion = 1;

    // False only for a bare table name until its first full read; until then `orden` holds at most
    // the row last added.
    bool cargado = true;
    std::string pendiente;  // the statement a lazy recordset reads from (the connection keeps it prepared)

    enum class Modo { Ninguno, Nueva, Edicion } modo = Modo::Ninguno;
    // The row being added or edited, with the flags of the columns written beside it. Valor reads
    // from here while `modo` is not Ninguno.
    std::vector<vb::Variant> buffer;
    std::vector<char> cambiado;

    std::vector<ClaveOrden> claves;
    std::unique_ptr<Condicion> filtro;

    // One empty description shared by the recordsets; comparing `desc` with it by pointer tells
    // whether the columns have been described yet.
    static const std::shared_ptr<const DescripcionColumnas>& SinColumnas() {
        static const auto vacia = std::make_shared<const DescripcionColumnas>();
        return vacia;
    }
    const std::vector<Columna>& Cols() const { return desc->cols; }
    std::size_t NCols() const { return desc->cols.size(); }
    std::size_t NFilas() const { return viva.size(); }
    long Visibles() const { return static_cast<long>(orden.size()); }
    // Values lie row after row: with 4 columns, row 2 column 1 is element 2 * 4 + 1 = 9.
    const vb::Variant& V(std::size_t fila, std::size_t col) const { return datos[fila * NCols() + col]; }
    vb::Variant& V(std::size_t fila, std::size_t col) { return datos[fila * NCols() + col]; }

    void ExigirAbierto() const {
        if (!abierto) Cerrado();
    }
    Connection::Impl& Cx() {
        ExigirAbierto();
        // The weak pointer is asked first: once it has expired the connection may be gone, and
        // `cx` must not be followed.
        if (sesion.expired() || !cx->db)
            Lanzar(errores::Cerrado, kFuenteRecordset,
                   "No se permite realizar la operación si el objeto está cerrado: la conexión del recordset "
                   "está cerrada.");
        return *cx;
    }
    bool HayActual() const { return !filaBorrada && pos >= 0 && pos < Visibles(); }
    std::size_t FisicaActual() const { return HayActual() ? orden[static_cast<std::size_t>(pos)] : kNinguna; }

    int IndiceDe(std::string_view nombre) const {
        // With repeated column names the map holds the first, because DescribirColumnas fills it
        // with emplace. The loop below covers names the folded key misses but vb::MismoNombre
        // accepts.
        if (auto it = desc->porNombre.find(PlegarNombre(nombre)); it != desc->porNombre.end())
            return it->second;
        for (std::size_t i = 0; i < NCols(); ++i)
            if (vb::MismoNombre(Cols()[i].nombre, nombre)) return static_cast<int>(i);
        Lanzar(
            errores::NoEncontrado, kFuenteRecordset,
            "No se encontró el elemento en la colección que corresponde con el nombre o el ordinal pedido: " +
                std::string(nombre) + ".");
    }

    void Preparar(const std::string& sql, sqlite3_stmt*& st) {
        // Only the first statement of the text is prepared, and the caller owns `st`. For a text
        // of blanks or comments SQLite answers OK with a null statement, hence the second check.
        if (sqlite3_prepare_v2(cx->db, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK)
            cx->Fallo(kFuenteRecordset);
        if (!st) Lanzar(errores::Sintaxis, kFuenteRecordset, "La sentencia está vacía.");
    }

    // `compartida`: the statement is one the connection keeps prepared (its description is cached).
    // Described once the statement has been stepped: the engine prepares a kept statement again when
    // the schema changed (also by another workstation) and only then gives its new columns.
    void DescribirColumnas(sqlite3_stmt* st, bool compartida) {
        const int total = sqlite3_column_count(st);
        // The last argument leaves SQLite's counter untouched. A count higher than the one noted
        // means the statement was prepared again, and the same number of columns may hide other
        // names or types.
        const int preparaciones = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
        auto vigente = [&](const std::shared_ptr<const DescripcionColumnas>& d) {
            return d->total == total && d->preparaciones == preparaciones;
        };
        if (compartida) {
            if (auto it = cx->descripciones.find(st); it != cx->descripciones.end() && vigente(it->second)) {
                if (desc == it->second) return;
                desc = it->second;
            } else {
                desc = SinColumnas();
            }
        }
        if (!compartida || desc == SinColumnas()) {
            auto d = std::make_shared<DescripcionColumnas>();
            d->total = total;
            d->preparaciones = preparaciones;
            // The rowid added in front is column 0 of the statement but not a column of the
            // recordset.
            for (int i = conRowid ? 1 : 0; i < total; ++i) {
                long tamano = 0;
                const DataTypeEnum tipo = TipoDeclarado(sqlite3_column_decltype(st, i), tamano);
                std::string origen;
                // SQLite gives a table and column only for values taken straight from one: "Id AS
                // Num" has the origin Id, "Id + 1" has none. A column without an origin in the
                // written table stays read only.
                if (conRowid) {
                    auto t = sqlite3_column_table_name(st, i);
                    auto o = sqlite3_column_origin_name(st, i);
                    if (t && o && sqlite3_stricmp(t, tabla->nombre.c_str()) == 0) origen = o;
                }
                auto nombre = sqlite3_column_name(st, i);
                d->cols.push_back({nombre ? nombre : "", tipo, tamano, origen});
                d->porNombre.emplace(PlegarNombre(d->cols.back().nombre),
                                     static_cast<int>(d->cols.size() - 1));
            }
            if (compartida) cx->descripciones[st] = d;
            desc = std::move(d);
        }
        campos.resize(NCols());
        for (std::size_t i = 0; i < campos.size(); ++i) {
            // In Abrir the Impl is on the heap and only the pointer to it moves, so this address
            // still holds once the open is done.
            campos[i].rs = this;
            campos[i].col = static_cast<int>(i);
        }
    }

    [[noreturn]] void FalloLectura(sqlite3_stmt* st) {
        // Code and message are copied before the reset, which can alter what the connection
        // reports.
        int ext = sqlite3_extended_errcode(cx->db);
        std::string m = sqlite3_errmsg(cx->db);
        sqlite3_reset(st);
        cx->Fallo(ext, m, kFuenteRecordset);
    }

    // Steps a kept statement once, so that a schema changed since it was prepared shows, and leaves
    // it reset; for a recordset that describes its columns before reading any row.
    void Actualizada(sqlite3_stmt* st) {
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) FalloLectura(st);
        sqlite3_reset(st);
    }

    // Reads up to `maximo` more rows (at least one step); true when the statement has none left. The
    // columns are described once the statement has been stepped, by the first read of a statement
    // of its own.
    bool LeerFilas(sqlite3_stmt* st, bool compartida,
                   std::size_t maximo = std::numeric_limits<std::size_t>::max()) {
        int rc = sqlite3_step(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) FalloLectura(st);
        if (compartida || desc == SinColumnas()) DescribirColumnas(st, compartida);
        const int desp = conRowid ? 1 : 0;
        const std::size_t n = NCols();
        for (std::size_t leidas = 0; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
            if (conRowid) rowids.push_back(sqlite3_column_int64(st, 0));
            for (std::size_t c = 0; c < n; ++c)
                datos.push_back(LeerValor(st, static_cast<int>(c) + desp, Cols()[c].tipo));
            viva.push_back(1);
            // Returns before stepping again, so the next call, which begins with a step, misses no
            // row. If the rows end exactly here, only that next call finds out.
            if (++leidas == maximo) return false;
        }
        if (rc != SQLITE_DONE) FalloLectura(st);
        return true;
    }

    // Rebuilds `orden` from `base`, so the filtered rows keep the Sort order. `valor` reads
    // whichever row `fila` holds at the moment, and so one function serves them all.
    void Filtrar() {
        if (!filtro) {
            orden = base;
            return;
        }
        orden.clear();
        std::size_t fila = 0;
        std::function<const vb::Variant&(int)> valor = [&](int c) -> const vb::Variant& {
            return V(fila, static_cast<std::size_t>(c));
        };
        for (auto f : base) {
            fila = f;
            if (Cumple(*filtro, valor)) orden.push_back(f);
        }
    }

    // Starts again from the physical order, leaving deleted rows out, and applies the Filter at
    // the end. The sort is stable: rows equal in all the keys stay in the order of `datos`, and an
    // earlier Sort leaves no trace.
    void Reordenar() {
        base.clear();
        base.reserve(NFilas());
        for (std::size_t i = 0; i < NFilas(); ++i)
            if (viva[i]) base.push_back(i);
        if (!claves.empty()) {
            std::stable_sort(base.begin(), base.end(), [&](std::size_t a, std::size_t b) {
                for (auto& k : claves) {
                    int r = CompararParaOrden(V(a, k.columna), V(b, k.columna));
                    if (r != 0) return k.descendente ? r > 0 : r < 0;
                }
                return false;
            });
        }
        Filtrar();
    }

    // Takes the index as given, so callers keep it between -1 and Visibles(); 0 with no rows is
    // already EOF. Raising `generacion` makes GetChunk start over.
    void Mover(long nueva) {
        pos = nueva;
        filaBorrada = false;
        ++generacion;
    }

    // First full read of a table opened by its bare name. If a row was added before, its rowid is
    // noted before the arrays are cleared and then looked up among the rows read, so it stays the
    // current row at its new position. If it is not found, the first row becomes current.
    void Cargar() {
        Cx();
        const bool habiaActual = HayActual() && conRowid;
        const sqlite3_int64 actual = habiaActual ? rowids[FisicaActual()] : 0;
        datos.clear();
        rowids.clear();
        viva.clear();
        sqlite3_stmt* st = cx->Preparada(pendiente, kFuenteRecordset);
        LeerFilas(st, true);
        sqlite3_reset(st);
        pendiente.clear();
        cargado = true;
        Reordenar();
        Mover(0);
        if (habiaActual)
            for (std::size_t i = 0; i < orden.size(); ++i)
                if (rowids[orden[i]] == actual) pos = static_cast<long>(i);
    }

    void Asegurar() {
        if (!cargado) Cargar();
    }

    // The reference points into `buffer` or `datos`, so it lasts only until a call that edits,
    // adds or loads rows.
    const vb::Variant& Valor(int col) {
        ExigirAbierto();
        if (modo != Modo::Ninguno) return buffer[static_cast<std::size_t>(col)];
        // A lazy recordset answers for the row it has just added without reading the table.
        if (!cargado && orden.empty()) Cargar();
        if (!HayActual()) SinFila();
        return V(FisicaActual(), static_cast<std::size_t>(col));
    }

    // Copies the current row into `buffer` and clears the flags, so Update sends only the columns
    // assigned from here on. Nothing reaches the database yet.
    void EmpezarEdicion() {
        if (!cargado && orden.empty()) Cargar();
        if (!HayActual()) SinFila();
        const std::size_t f = FisicaActual();
        buffer.assign(datos.begin() + static_cast<std::ptrdiff_t>(f * NCols()),
                      datos.begin() + static_cast<std::ptrdiff_t>((f + 1) * NCols()));
        cambiado.assign(NCols(), 0);
        for (auto& c : campos) c.trozoEscrito = false;
        modo = Modo::Edicion;
    }

    const Columna& ColumnaEscribible(int col) {
        ExigirAbierto();
        if (!actualizable) NoActualizable();
        const auto& c = Cols()[static_cast<std::size_t>(col)];
        if (c.origen.empty())
            Lanzar(errores::Operacion, kFuenteRecordset,
                   "El campo " + c.nombre + " no se puede actualizar: no es una columna de la tabla " +
                       tabla->nombre + ".");
        return c;
    }

    void Escribir(int col, const vb::Variant& v) {
        const auto& c = ColumnaEscribible(col);
        // Converted before the edit starts, so a value of the wrong type leaves nothing half done.
        vb::Variant nuevo = ValorParaColumna(v, c.tipo, c.tamano, c.nombre, kFuenteRecordset);
        if (modo == Modo::Ninguno) EmpezarEdicion();
        buffer[static_cast<std::size_t>(col)] = std::move(nuevo);
        cambiado[static_cast<std::size_t>(col)] = 1;
    }

    // Builds the text up in `buffer`: after the chunks "ab" and "cd" the field holds "abcd",
    // whatever it held before. The joined text is converted each time, so the column's length
    // limit applies to the whole and not to each chunk. A Null first chunk sets Null; a later one
    // adds nothing.
    void Anexar(int col, const vb::Variant& v) {
        const auto& c = ColumnaEscribible(col);
        if (modo == Modo::Ninguno) EmpezarEdicion();
        auto& f = campos[static_cast<std::size_t>(col)];
        auto& destino = buffer[static_cast<std::size_t>(col)];
        if (v.esNull() || v.esEmpty()) {
            if (!f.trozoEscrito) destino = vb::Variant(vb::Null);
        } else {
            // The first chunk of an edit replaces the value; the following ones add to it.
            std::string s = f.trozoEscrito && destino.esTexto() ? destino.texto() : std::string();
            s += v.esTexto() ? v.texto() : vb::CStr(v);
            destino =
                ValorParaColumna(vb::Variant(std::move(s)), c.tipo, c.tamano, c.nombre, kFuenteRecordset);
        }
        f.trozoEscrito = true;
        cambiado[static_cast<std::size_t>(col)] = 1;
    }

    // The bindings are cleared too, because texts are bound without a copy and could still point
    // into `buffer`.
    [[noreturn]] void FalloSentencia(sqlite3_stmt* st) {
        int ext = sqlite3_extended_errcode(cx->db);
        std::string m = sqlite3_errmsg(cx->db);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        cx->Fallo(ext, m, kFuenteRecordset);
    }

    // SQLite reports no error when a statement matches no row, so the connection's error list is
    // filled by hand.
    [[noreturn]] void FilaDesaparecida() {
        std::string m =
            "No se encuentra la fila para actualizarla o borrarla: otro usuario la ha borrado desde que se "
            "leyó.";
        cx->errores.assign(1, ErrorConexion{errores::FilaNoEncontrada, m});
        Lanzar(errores::FilaNoEncontrada, kFuenteRecordset, m);
    }

    // Inserts the columns flagged in `cambiado` and adds the row to memory with its new rowid.
    // With only Nombre written, the statement is INSERT INTO "Entregas" ("Nombre") VALUES (?). The
    // row becomes the current one and goes last, even where Sort would place it elsewhere or
    // Filter would hide it, until either is applied again.
    void Insertar() {
        auto& c = Cx();
        // Adding row after row with the same columns reuses the statement; another set of columns
        // builds its text again and asks the connection for it.
        if (!desc->insercion || desc->mascaraInsercion != cambiado) {
            std::string sql = "INSERT INTO " + CitarNombre(tabla->nombre);
            std::string columnas, valores;
            for (std::size_t i = 0; i < NCols(); ++i) {
                if (!cambiado[i]) continue;
                columnas += (columnas.empty() ? "" : ",") + CitarNombre(Cols()[i].origen);
                valores += valores.empty() ? "?" : ",?";
            }
            // Update after an AddNew with nothing assigned inserts a row made of defaults.
            sql += columnas.empty() ? " DEFAULT VALUES" : " (" + columnas + ") VALUES (" + valores + ")";
            desc->insercion = c.Preparada(sql, kFuenteRecordset);
            desc->mascaraInsercion = cambiado;
        }
        sqlite3_stmt* insercion = desc->insercion;
        int k = 1;
        // Goes false when a column of the table was not written: the value stored there, such as
        // an automatic key, is known only to the database, and Releer fetches it before the row is
        // kept.
        bool completa = true;
        for (std::size_t i = 0; i < NCols(); ++i) {
            if (cambiado[i])
                EnlazarValor(insercion, k++, buffer[i]);
            else if (!Cols()[i].origen.empty())
                completa = false;
        }
        if (sqlite3_step(insercion) != SQLITE_DONE) FalloSentencia(insercion);
        sqlite3_reset(insercion);
        sqlite3_clear_bindings(insercion);
        const sqlite3_int64 id = sqlite3_last_insert_rowid(c.db);
        if (!completa) Releer(id);
        if (!cargado) {
            // Only the new row is kept; reading the table later loads it whole, this row included.
            datos.clear();
            rowids.clear();
            viva.clear();
            base.clear();
            orden.clear();
        }
        const std::size_t f = NFilas();
        datos.reserve(datos.size() + buffer.size());
        for (auto& v : buffer) datos.push_back(std::move(v));
        rowids.push_back(id);
        viva.push_back(1);
        base.push_back(f);
        orden.push_back(f);
        Mover(Visibles() - 1);
    }

    // Columns the insert left to the table's defaults, as stored.
    void Releer(sqlite3_int64 id) {
        std::string sql = "SELECT ";
        std::vector<std::size_t> cuales;
        for (std::size_t i = 0; i < NCols(); ++i) {
            // Same test as `completa` in Insertar, so there is at least one column to ask for and
            // the SELECT list is not empty.
            if (cambiado[i] || Cols()[i].origen.empty()) continue;
            sql += (cuales.empty() ? "" : ",") + CitarNombre(Cols()[i].origen);
            cuales.push_back(i);
        }
        sql += " FROM " + CitarNombre(tabla->nombre) + " WHERE rowid = ?";
        auto st = cx->Preparada(sql, kFuenteRecordset);
        sqlite3_bind_int64(st, 1, id);
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            for (std::size_t k = 0; k < cuales.size(); ++k)
                buffer[cuales[k]] = LeerValor(st, static_cast<int>(k), Cols()[cuales[k]].tipo);
        else if (rc != SQLITE_DONE)
            FalloSentencia(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }

    // Sends only the columns assigned, to the row whose rowid was read: UPDATE "Entregas" SET
    // "Nombre"=? WHERE rowid=?, with the rowid bound last. Columns that another user changed
    // meanwhile and this edit did not touch keep their stored values.
    void Reescribir() {
        auto& c = Cx();
        if (!HayActual()) SinFila();
        std::string sql = "UPDATE " + CitarNombre(tabla->nombre) + " SET ";
        bool alguna = false;
        bool cambiaRowid = false;
        std::size_t colRowid = 0;
        for (std::size_t i = 0; i < NCols(); ++i) {
            if (!cambiado[i]) continue;
            sql += (alguna ? "," : "") + CitarNombre(Cols()[i].origen) + "=?";
            alguna = true;
            // Writing the INTEGER PRIMARY KEY moves the row to another rowid. The WHERE still uses
            // the old one and `rowids` takes the new one afterwards: once 7 becomes 9, the next
            // Update looks for 9.
            if (!tabla->aliasRowid.empty() &&
                sqlite3_stricmp(Cols()[i].origen.c_str(), tabla->aliasRowid.c_str()) == 0)
                cambiaRowid = true, colRowid = i;
        }
        if (!alguna) return;
        sql += " WHERE rowid=?";
        auto st = c.Preparada(sql, kFuenteRecordset);
        int k = 1;
        for (std::size_t i = 0; i < NCols(); ++i)
            if (cambiado[i]) EnlazarValor(st, k++, buffer[i]);
        const std::size_t f = FisicaActual();
        sqlite3_bind_int64(st, k, rowids[f]);
        if (sqlite3_step(st) != SQLITE_DONE) FalloSentencia(st);
        // SQLite counts a matched row even if the values written equal the old ones, so 0 means
        // the row is gone.
        const int cambios = sqlite3_changes(c.db);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (cambios == 0) FilaDesaparecida();
        // Memory follows only after the database has accepted the change; on failure it still
        // holds the former values.
        for (std::size_t i = 0; i < NCols(); ++i)
            if (cambiado[i]) V(f, i) = buffer[i];
        if (cambiaRowid && buffer[colRowid].esNumero())
            rowids[f] = static_cast<sqlite3_int64>(buffer[colRowid].numero());
    }

    void Actualizar() {
        ExigirAbierto();
        if (modo == Modo::Ninguno) return;
        Cx().errores.clear();
        // On failure the edit stays pending: the caller may change a value and retry, or cancel.
        if (modo == Modo::Nueva)
            Insertar();
        else
            Reescribir();
        modo = Modo::Ninguno;
        buffer.clear();
    }

    void TerminarEdicion() {
        if (modo != Modo::Ninguno) Actualizar();
    }

    // During an AddNew it only drops the row not yet saved. Otherwise it discards a pending edit,
    // deletes the current row by its rowid and leaves the recordset without a current row until
    // the next move.
    void Borrar() {
        ExigirAbierto();
        if (!actualizable) NoActualizable();
        if (modo == Modo::Nueva) {
            modo = Modo::Ninguno;
            return;
        }
        modo = Modo::Ninguno;
        if (!cargado && orden.empty()) Cargar();
        if (!HayActual()) SinFila();
        auto& c = Cx();
        c.errores.clear();
        auto st =
            c.Preparada("DELETE FROM " + CitarNombre(tabla->nombre) + " WHERE rowid=?", kFuenteRecordset);
        const std::size_t f = FisicaActual();
        sqlite3_bind_int64(st, 1, rowids[f]);
        if (sqlite3_step(st) != SQLITE_DONE) FalloSentencia(st);
        const int cambios = sqlite3_changes(c.db);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (cambios == 0) FilaDesaparecida();
        // Only flagged: taking the values out of `datos` would shift the physical index of the
        // rows behind and break `base`, `orden` and the bookmarks.
        viva[f] = 0;
        base.erase(std::find(base.begin(), base.end(), f));
        // `pos` does not change, so it now points to the follower: deleting position 2 of five
        // rows leaves the old position 3 there. `filaBorrada` keeps that row from passing for the
        // current one.
        orden.erase(orden.begin() + pos);
        filaBorrada = true;
        ++generacion;
    }
};

// ---- Recordset ----

Recordset::Recordset() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, as the unique_ptr that destroys it requires.
Recordset::~Recordset() = default;

void Recordset::Open(std::string_view origen, Connection& conexion, CursorTypeEnum cursor,
                     LockTypeEnum bloqueo) {
    Abrir(origen, conexion, cursor, bloqueo, nullptr);
}

void Recordset::Open(std::string_view origen, Connection& conexion, CursorTypeEnum cursor,
                     LockTypeEnum bloqueo, const std::vector<vb::Variant>& parametros) {
    Abrir(origen, conexion, cursor, bloqueo, &parametros);
}

namespace {

// The checks of every open; the statement trimmed.
std::string OrigenComprobado(Connection::Impl& cx, std::string_view origen) {
    cx.ExigirAbierta(kFuenteRecordset);
    cx.errores.clear();
    std::string texto = Recortar(origen);
    if (texto.empty())
        Lanzar(errores::ArgumentoNoValido, kFuenteRecordset, "El origen del recordset está vacío.");
    return texto;
}

// The translation; a failure is the connection's error too. Statements with parameters are the
// program's fixed texts: translated once.
std::string Traducida(Connection::Impl& cx, const std::string& s, bool fija) {
    try {
        if (fija) {
            auto it = cx.traducciones.find(s);
            if (it == cx.traducciones.end()) it = cx.traducciones.emplace(s, TraducirJet(s)).first;
            return it->second;
        }
        return TraducirJet(s);
    } catch (const vb::ErrorVB& e) {
        cx.errores.assign(1, ErrorConexion{e.numero, e.descripcion});
        Lanzar(e.numero, kFuenteRecordset, e.descripcion);
    }
}

}  // namespace

// Three kinds of source: a bare table or view name, whose rows are read when first needed; an
// action statement, run at once; and a query, read to its end here. The new state is built in `im`
// and reaches `impl_` only when complete, so an open that fails leaves the recordset closed, with
// nothing of the former one.
void Recordset::Abrir(std::string_view origen, Connection& conexion, CursorTypeEnum cursor,
                      LockTypeEnum bloqueo, const std::vector<vb::Variant>* parametros) {
    if (impl_->abierto) Close();
    auto& cx = conexion.impl();
    const bool escritura = bloqueo != adLockReadOnly;
    (void)cursor;  // every cursor keeps its rows in memory; the lock type decides writing
    auto im = std::make_unique<Impl>();
    // Prepared once per connection, read to the end here, and left reset for the next open.
    const auto leerConParametros = [&](sqlite3_stmt* st) {
        const int n = sqlite3_bind_parameter_count(st);
        if (n != static_cast<int>(parametros->size()))
            Lanzar(errores::Sintaxis, kFuenteRecordset,
                   "Faltan valores para los parámetros de la sentencia (" + std::to_string(n) + ").");
        // Texts are bound without a copy, so `parametros` must last until the read ends; LeerFilas
        // reaches the last row before the bindings are cleared.
        for (int i = 1; i <= n; ++i) EnlazarValor(st, i, (*parametros)[static_cast<std::size_t>(i - 1)]);
        im->LeerFilas(st, true);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    };
    // A read with parameters is one of the program's fixed texts: opened again, its kept statement
    // is found by the text as given, with no trimming, translating or second search.
    if (parametros && !escritura) {
        cx.ExigirAbierta(kFuenteRecordset);
        if (const auto it = cx.lecturas.find(origen); it != cx.lecturas.end()) {
            cx.errores.clear();
            im->cx = &cx;
            im->sesion = cx.sesion;
            leerConParametros(it->second);
            im->Reordenar();
            im->abierto = true;
            im->pos = 0;
            impl_ = std::move(im);
            return;
        }
    }
    const std::string texto = OrigenComprobado(cx, origen);
    auto traducir = [&](const std::string& s) { return Traducida(cx, s, parametros != nullptr); };

    im->cx = &cx;
    im->sesion = cx.sesion;
    std::string nombre;
    if (EsNombreSolo(texto, nombre)) {
        auto info = cx.Tabla(nombre, kFuenteRecordset);
        if (!info) cx.Fallo(SQLITE_ERROR, "no such table: " + nombre, kFuenteRecordset);
        im->tabla = info;
        // A view has no rowid to find the row again, so it opens read only whatever lock was asked
        // for.
        im->conRowid = escritura && !info->esVista;
        im->actualizable = im->conRowid;
        const std::string q = CitarNombre(info->nombre);
        // Described from a prepared statement of the connection that reads no row: opening a table
        // to add a row to it prepares nothing and reads nothing.
        im->pendiente = im->conRowid ? "SELECT " + q + ".rowid, * FROM " + q : "SELECT * FROM " + q;
        sqlite3_stmt* st = cx.Preparada(im->pendiente + " LIMIT 0", kFuenteRecordset);
        im->Actualizada(st);
        im->DescribirColumnas(st, true);
        im->cargado = false;
    } else {
        const auto palabra = PrimeraPalabra(texto);
        if (palabra == "UPDATE" || palabra == "DELETE" || palabra == "INSERT" || palabra == "CREATE" ||
            palabra == "DROP" || palabra == "ALTER") {
            // An action statement runs for its effect; the recordset stays closed.
            cx.Ejecutar(traducir(texto), {}, kFuenteRecordset);
            return;
        }
        std::string sql = traducir(texto);
        if (escritura) {
            // A query that is not on one plain table still opens, but read only: the refusal comes
            // at the first write, from NoActualizable.
            auto o = AnalizarOrigen(sql);
            if (o.valido) {
                auto info = cx.Tabla(o.tabla, kFuenteRecordset);
                if (info && !info->esVista) {
                    // "SELECT Id FROM Entregas E" becomes "SELECT E.rowid, Id FROM Entregas E".
                    // LeerFilas stores that first value in `rowids` instead of `datos`.
                    sql = sql.substr(0, o.insertarEn) + " " + o.calificador + ".rowid," +
                          sql.substr(o.insertarEn);
                    im->tabla = info;
                    im->conRowid = im->actualizable = true;
                }
            }
        }
        if (parametros) {
            sqlite3_stmt* st = cx.Preparada(sql, kFuenteRecordset);
            // Filed under the text as the caller wrote it, the key searched above. Writable opens
            // stay out because their statement may carry the rowid column, which a read only open
            // would take for data.
            if (!escritura) cx.lecturas.emplace(std::string(origen), st);
            leerConParametros(st);
        } else {
            sqlite3_stmt* st = nullptr;
            im->Preparar(sql, st);
            // Owns the statement from here on, so it is finalized also when the read raises.
            SentenciaPropia propia(st);
            im->LeerFilas(st, false);
        }
        im->Reordenar();
    }
    im->abierto = true;
    im->pos = 0;
    impl_ = std::move(im);
}

// Starts again with an empty Impl: rows, Sort and Filter go, and a pending edit is dropped without
// being written.
void Recordset::Close() {
    impl_ = std::make_unique<Impl>();
}
bool Recordset::Abierto() const {
    return impl_->abierto;
}

// A row being added counts as the current one, so neither Eof nor Bof is true meanwhile. With no
// rows both are. On a bare table name the first call reads the whole table.
bool Recordset::Eof() const {
    impl_->ExigirAbierto();
    if (impl_->modo == Impl::Modo::Nueva) return false;
    impl_->Asegurar();
    return impl_->orden.empty() || impl_->pos >= impl_->Visibles();
}

bool Recordset::Bof() const {
    impl_->ExigirAbierto();
    if (impl_->modo == Impl::Modo::Nueva) return false;
    impl_->Asegurar();
    return impl_->orden.empty() || impl_->pos < 0;
}

// Like the other moves, it first saves a pending edit; if the database refuses it, TerminarEdicion
// raises and the position does not change.
void Recordset::MoveFirst() {
    auto& im = *impl_;
    im.ExigirAbierto();
    im.TerminarEdicion();
    im.Asegurar();
    im.Mover(0);
}

void Recordset::MoveLast() {
    auto& im = *impl_;
    im.ExigirAbierto();
    im.TerminarEdicion();
    im.Asegurar();
    im.Mover(im.orden.empty() ? 0 : im.Visibles() - 1);
}

void Recordset::MoveNext() {
    Move(1);
}
void Recordset::MovePrevious() {
    Move(-1);
}

void Recordset::Move(long n) {
    auto& im = *impl_;
    im.ExigirAbierto();
    im.TerminarEdicion();
    im.Asegurar();
    const long total = im.Visibles();
    // Goes nowhere, but the pending edit has been saved above and the lack of a current row still
    // raises.
    if (n == 0) {
        if (!im.HayActual()) SinFila();
        return;
    }
    long desde = im.pos;
    // After a Delete the follower already sits at `pos`: one step forward reaches it.
    if (im.filaBorrada && n > 0) --desde;
    if ((n > 0 && desde >= total) || (n < 0 && desde < 0) || total == 0) SinFila();
    // Jumps beyond either end stop at BOF or EOF: with 5 rows, Move(10) from position 3 lands on 5
    // and Move(-10) on -1.
    long nueva = desde + n;
    if (nueva < 0) nueva = -1;
    if (nueva > total) nueva = total;
    im.Mover(nueva);
}

long Recordset::RecordCount() const {
    impl_->ExigirAbierto();
    impl_->Asegurar();
    return impl_->Visibles();
}

// Counts from 1 among the visible rows; -1 at BOF, at EOF or just after a Delete.
long Recordset::AbsolutePosition() const {
    impl_->ExigirAbierto();
    impl_->Asegurar();
    return impl_->HayActual() ? impl_->pos + 1 : -1;
}

long Recordset::FieldCount() const {
    return impl_->abierto ? static_cast<long>(impl_->NCols()) : 0;
}

Field Recordset::Fields(long indice) {
    impl_->ExigirAbierto();
    if (indice < 0 || indice >= static_cast<long>(impl_->NCols()))
        Lanzar(
            errores::NoEncontrado, kFuenteRecordset,
            "No se encontró el elemento en la colección que corresponde con el nombre o el ordinal pedido: " +
                std::to_string(indice) + ".");
    return Field(&impl_->campos[static_cast<std::size_t>(indice)]);
}

Field Recordset::Fields(std::string_view nombre) {
    impl_->ExigirAbierto();
    return Field(&impl_->campos[static_cast<std::size_t>(impl_->IndiceDe(nombre))]);
}

const vb::Variant& Recordset::operator[](std::string_view nombre) {
    impl_->ExigirAbierto();
    return impl_->Valor(impl_->IndiceDe(nombre));
}

// Copies rows from the current one on, as m(column, row); a negative `filas` asks for all that
// remain. The position moves past them: with 10 rows, at position 4, GetRows(3) copies positions 4
// to 6 and leaves 7 as current, so repeated calls walk the set until EOF, where it raises.
vb::Matriz Recordset::GetRows(long filas) {
    auto& im = *impl_;
    im.ExigirAbierto();
    im.TerminarEdicion();
    im.Asegurar();
    const long total = im.Visibles();
    if (im.pos < 0 || im.pos >= total) SinFila();
    long k = total - im.pos;
    if (filas >= 0 && filas < k) k = filas;
    const std::size_t nc = im.NCols();
    vb::Matriz m(nc, static_cast<std::size_t>(k));
    for (long r = 0; r < k; ++r) {
        const std::size_t f = im.orden[static_cast<std::size_t>(im.pos + r)];
        for (std::size_t c = 0; c < nc; ++c) m(c, static_cast<std::size_t>(r)) = im.V(f, c);
    }
    im.Mover(im.pos + k);
    return m;
}

// Like an unlimited GetRows followed by Close, but it hands over the stored values without copying
// them when it can. With no rows GetRows raises and the recordset stays open.
vb::Matriz Recordset::GetRowsYCerrar() {
    auto& im = *impl_;
    im.ExigirAbierto();
    im.TerminarEdicion();
    im.Asegurar();
    // Every stored row in stored order from the first: the stored values are the array already.
    bool todas = im.pos == 0 && !im.orden.empty() && im.orden.size() == im.NFilas();
    // A sort that changed the order shows as an index out of step: `orden` = 2, 0, 1 fails at i =
    // 0 and goes through GetRows. Deleted or filtered rows already fail on the size.
    for (std::size_t i = 0; todas && i < im.orden.size(); ++i) todas = im.orden[i] == i;
    vb::Matriz m = todas && im.NCols() > 0 ? vb::Matriz(im.NCols(), std::move(im.datos)) : GetRows();
    Close();
    return m;
}

// Reads a large result without holding it whole. `parte` runs while the statement may still be
// open, so SQLite's read transaction can last until the rows run out; if `parte` throws, `propia`
// finalizes the statement.
void Recordset::LeerPorPartes(std::string_view sentencia, Connection& conexion, std::size_t filasPorParte,
                              const std::function<void(vb::Matriz&)>& parte) {
    auto& cx = conexion.impl();
    const std::string sql = Traducida(cx, OrigenComprobado(cx, sentencia), false);
    Impl im;
    im.cx = &cx;
    im.sesion = cx.sesion;
    sqlite3_stmt* st = nullptr;
    im.Preparar(sql, st);
    SentenciaPropia propia(st);
    // With 0, the count in LeerFilas would not meet its limit and the whole result would come as
    // one part.
    const std::size_t filas = std::max<std::size_t>(filasPorParte, 1);
    for (bool fin = false; !fin;) {
        im.datos.clear();
        im.viva.clear();
        fin = im.LeerFilas(st, false, filas);
        // With 1000 rows in parts of 500, the second read cannot tell that it was the last; a
        // third finds nothing and ends here.
        if (im.datos.empty()) break;
        vb::Matriz m(im.NCols(), std::move(im.datos));
        parte(m);
        im.datos = m.Soltar();  // its storage serves the next part
    }
}

// Only prepares the row in memory; Insertar writes it at Update or at the next move. A bare table
// is not loaded for it, so adding rows does not read the table.
void Recordset::AddNew() {
    auto& im = *impl_;
    im.ExigirAbierto();
    if (!im.actualizable) NoActualizable();
    im.TerminarEdicion();
    im.buffer.assign(im.NCols(), vb::Variant(vb::Null));
    im.cambiado.assign(im.NCols(), 0);
    for (auto& c : im.campos) c.trozoEscrito = false;
    im.modo = Impl::Modo::Nueva;
    ++im.generacion;
}

void Recordset::Update() {
    impl_->Actualizar();
}

// Forgets the edit or the new row, and the current row reads as before. It must come before a
// move, which would save the edit.
void Recordset::CancelUpdate() {
    impl_->ExigirAbierto();
    impl_->modo = Impl::Modo::Ninguno;
    impl_->buffer.clear();
    ++impl_->generacion;
}

void Recordset::Delete() {
    impl_->Borrar();
}

// The first row becomes current. The Filter stays in force, because Reordenar applies it again.
void Recordset::Sort(std::string_view criterio) {
    auto& im = *impl_;
    im.ExigirAbierto();
    im.TerminarEdicion();
    im.Asegurar();
    im.claves = AnalizarOrden(
        criterio, [&](std::string_view n) { return im.IndiceDe(n); }, kFuenteRecordset);
    im.Reordenar();
    im.Mover(0);
}

// An empty text or "0", the value of adFilterNone, shows all the rows again. If AnalizarCriterio
// raises, `filtro` has not been assigned and the former one stays.
void Recordset::Filter(std::string_view criterio) {
    auto& im = *impl_;
    im.ExigirAbierto();
    im.TerminarEdicion();
    im.Asegurar();
    const std::string texto = Recortar(criterio);
    im.filtro = texto.empty() || texto == "0"
                    ? nullptr
                    : AnalizarCriterio(
                          texto, [&](std::string_view n) { return im.IndiceDe(n); }, kFuenteRecordset);
    im.Filtrar();
    im.Mover(0);
}

// Searches the visible rows from the current one, itself included unless `saltar` skips it: from
// position 4 with `saltar` 1, forward begins at 5 and backward at 3. A miss ends at EOF going
// forward and at BOF going backward, so a caller that wants to return must take a Bookmark first.
bool Recordset::Find(std::string_view criterio, long saltar, SearchDirectionEnum dir) {
    auto& im = *impl_;
    im.ExigirAbierto();
    im.TerminarEdicion();
    im.Asegurar();
    auto c = AnalizarCriterio(
        criterio, [&](std::string_view n) { return im.IndiceDe(n); }, kFuenteRecordset);
    const long total = im.Visibles();
    std::size_t fila = 0;
    std::function<const vb::Variant&(int)> valor = [&](int col) -> const vb::Variant& {
        return im.V(fila, static_cast<std::size_t>(col));
    };
    if (dir == adSearchBackward) {
        // After a Delete `pos` is already the follower, so going back starts one before it; at EOF
        // it starts from the last row.
        long i = im.filaBorrada ? im.pos - 1 : std::min(im.pos, total - 1);
        for (i -= saltar; i >= 0; --i) {
            fila = im.orden[static_cast<std::size_t>(i)];
            if (Cumple(*c, valor)) return im.Mover(i), true;
        }
        im.Mover(-1);
        return false;
    }
    long i = std::max(im.pos, 0L) + saltar;
    for (; i < total; ++i) {
        fila = im.orden[static_cast<std::size_t>(i)];
        if (Cumple(*c, valor)) return im.Mover(i), true;
    }
    im.Mover(total);
    return false;
}

// The physical index plus 1, which Sort, Filter and Delete do not alter. The table is loaded first
// because loading may renumber a row just added.
long Recordset::Bookmark() const {
    impl_->ExigirAbierto();
    impl_->Asegurar();
    if (!impl_->HayActual()) SinFila();
    return static_cast<long>(impl_->FisicaActual()) + 1;
}

void Recordset::Bookmark(long marca) {
    auto& im = *impl_;
    im.ExigirAbierto();
    im.TerminarEdicion();
    im.Asegurar();
    // Looks among the visible rows only, so the mark of a row deleted or hidden by the Filter
    // raises MarcaNoValida.
    for (std::size_t i = 0; i < im.orden.size(); ++i)
        if (static_cast<long>(im.orden[i]) + 1 == marca) return im.Mover(static_cast<long>(i));
    Lanzar(errores::MarcaNoValida, kFuenteRecordset, "El marcador no es válido.");
}

// ---- Field ----

const std::string& Field::Name() const {
    return impl_->rs->Cols()[static_cast<std::size_t>(impl_->col)].nombre;
}
DataTypeEnum Field::Type() const {
    return impl_->rs->Cols()[static_cast<std::size_t>(impl_->col)].tipo;
}
const vb::Variant& Field::Value() const {
    return impl_->rs->Valor(impl_->col);
}
void Field::Value(const vb::Variant& v) {
    impl_->rs->Escribir(impl_->col, v);
}

// Goes by the value held now, not by the column's type: vb::Len for a text, bytes for the rest, 0
// for Null.
long Field::ActualSize() const {
    const auto& v = Value();
    struct Tamano {
        long operator()(std::monostate) const { return 0; }
        long operator()(vb::NullTag) const { return 0; }
        long operator()(bool) const { return 2; }
        long operator()(std::uint8_t) const { return 1; }
        long operator()(std::int16_t) const { return 2; }
        long operator()(std::int32_t) const { return 4; }
        long operator()(float) const { return 4; }
        long operator()(double) const { return 8; }
        long operator()(vb::Moneda) const { return 8; }
        long operator()(vb::Fecha) const { return 8; }
        long operator()(const std::string& s) const { return vb::Len(s); }
    };
    return std::visit(Tamano{}, v.dato());
}

// Goes by the column's type, so it needs no current row. Types without a case here answer 0.
long Field::DefinedSize() const {
    const auto& c = impl_->rs->Cols()[static_cast<std::size_t>(impl_->col)];
    switch (c.tipo) {
        case adVarWChar:
            return c.tamano;
        case adUnsignedTinyInt:
            return 1;
        case adSmallInt:
        case adBoolean:
            return 2;
        case adInteger:
        case adSingle:
            return 4;
        case adDouble:
        case adCurrency:
        case adDate:
            return 8;
        default:
            return 0;
    }
}

// Hands out the text by pieces: for "abcdefgh", successive GetChunk(3) calls give abc, def, gh and
// then Null. Reading starts over when `generacion` has changed, as after a move, an AddNew or a
// CancelUpdate.
vb::Variant Field::GetChunk(long n) {
    const auto& v = Value();
    auto& f = *impl_;
    if (f.generacionTrozo != f.rs->generacion) {
        f.generacionTrozo = f.rs->generacion;
        f.leidoTrozo = 0;
    }
    if (v.esNull() || v.esEmpty()) return vb::Variant(vb::Null);
    const std::string texto = v.esTexto() ? v.texto() : vb::CStr(v);
    if (f.leidoTrozo >= vb::Len(texto) || n <= 0) return vb::Variant(vb::Null);
    std::string trozo = vb::Mid(texto, f.leidoTrozo + 1, n);
    f.leidoTrozo += vb::Len(trozo);
    return vb::Variant(std::move(trozo));
}

void Field::AppendChunk(const vb::Variant& v) {
    impl_->rs->Anexar(impl_->col, v);
}

}  // namespace ado
