/*
 * Wraps SQLite's C interface and reads the text files that feed a database. Sentencia carries a
 * query from preparation through binding and stepping to its column values, and the catalogue and
 * Id queries below are built on it. A failing SQLite call ends in ErrorSqlite, which turns the
 * result code into a vb::ErrorVB number, so callers handle exceptions rather than codes. On the
 * file side, LeerFicheroTexto delivers UTF-8 without a byte order mark, the form LeerCsv can then
 * split into a header and numbered rows.
 */
#include "bd/Nativo.h"

#include <sqlite3.h>

#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ado/ado.h"
#include "bd/CrearBD.h"
#include "vb/ErrorVB.h"

namespace bd::interno {

namespace {

constexpr long ErrorArchivoNoEncontrado = 53;
constexpr long ErrorAccesoRuta = 75;

// The low byte of an extended SQLite code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067,
// and 2067 & 0xFF gives 19, SQLITE_CONSTRAINT. The switch therefore accepts both forms, but a
// duplicate key is told from other constraint failures only when the caller passes the extended
// code.
long NumeroError(int codigo) {
    switch (codigo & 0xFF) {
        case SQLITE_CONSTRAINT:
            return codigo == SQLITE_CONSTRAINT_PRIMARYKEY || codigo == SQLITE_CONSTRAINT_UNIQUE
                       ? ado::errores::ClaveDuplicada
                       : ado::errores::Integridad;
        case SQLITE_ERROR:
            return ado::errores::Sintaxis;
        default:
            return ado::errores::Bloqueo;
    }
}

}  // namespace

// With a connection, the text comes from its most recent failure, so call this before another
// SQLite call on `db` replaces the message. `codigo` picks the error number, and supplies the text
// only when `db` is null.
void ErrorSqlite(sqlite3* db, int codigo, const std::string& fuente, const std::string& contexto) {
    std::string texto = db ? sqlite3_errmsg(db) : sqlite3_errstr(codigo);
    throw vb::ErrorVB(NumeroError(codigo), fuente, contexto.empty() ? texto : contexto + ": " + texto);
}

Sentencia::Sentencia(sqlite3* db, std::string_view sql, std::string fuente)
    : db_(db), fuente_(std::move(fuente)) {
    // The length is passed because a string_view need not end in a null character. On failure
    // SQLite leaves st_ null, so nothing leaks although the destructor does not run after a
    // throwing constructor.
    int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &st_, nullptr);
    if (rc != SQLITE_OK) ErrorSqlite(db_, sqlite3_extended_errcode(db_), fuente_, std::string(sql));
}

Sentencia::~Sentencia() {
    sqlite3_finalize(st_);
}

void Sentencia::Enlazar(int indice, const std::optional<std::string>& valor) {
    // SQLITE_TRANSIENT makes SQLite copy the text before returning, so the caller may pass a
    // temporary, as ColumnasTabla does.
    int rc = valor ? sqlite3_bind_text(st_, indice, valor->data(), static_cast<int>(valor->size()),
                                       SQLITE_TRANSIENT)
                   : sqlite3_bind_null(st_, indice);
    if (rc != SQLITE_OK) ErrorSqlite(db_, rc, fuente_, {});
}

void Sentencia::Enlazar(int indice, double valor) {
    int rc = sqlite3_bind_double(st_, indice, valor);
    if (rc != SQLITE_OK) ErrorSqlite(db_, rc, fuente_, {});
}

bool Sentencia::Paso(const std::string& contexto) {
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The extended code is taken before the reset, which ends the failed execution so that the
    // statement holds no locks while the exception travels.
    int extendido = sqlite3_extended_errcode(db_);
    sqlite3_reset(st_);
    ErrorSqlite(db_, extendido, fuente_, contexto);
}

void Sentencia::Reiniciar() {
    sqlite3_reset(st_);
    // A reset alone keeps the old values; clearing them makes a placeholder that is not bound
    // again Null instead of the previous row's value.
    sqlite3_clear_bindings(st_);
}

std::optional<std::string> Sentencia::Texto(int columna) const {
    if (sqlite3_column_type(st_, columna) == SQLITE_NULL) return std::nullopt;
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, columna));
    // The byte count is asked for after sqlite3_column_text, so it measures the UTF-8 form, and it
    // keeps text that contains a null character whole.
    return std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st_, columna)));
}

// A Null column reads as 0.0, so a caller that must tell the two apart checks Texto first, as
// SiguienteId does.
double Sentencia::Numero(int columna) const {
    return sqlite3_column_double(st_, columna);
}

std::string Identificador(std::string_view nombre) {
    std::string r = "\"";
    for (char c : nombre) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

std::string TipoBase(std::string_view tipo) {
    std::string r;
    for (char c : tipo) {
        if (c == '(' || c == ' ') break;
        r += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return r;
}

std::vector<std::string> Tablas(sqlite3* db) {
    Sentencia s(
        db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name",
        "Tablas");
    std::vector<std::string> r;
    while (s.Paso()) r.push_back(*s.Texto(0));
    return r;
}

std::vector<Columna> ColumnasTabla(sqlite3* db, std::string_view tabla) {
    Sentencia s(db, "SELECT name, type FROM pragma_table_info(?) ORDER BY cid", "ColumnasTabla");
    s.Enlazar(1, std::string(tabla));
    std::vector<Columna> r;
    while (s.Paso()) r.push_back({*s.Texto(0), s.Texto(1).value_or("")});
    return r;
}

bool MismoNombre(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The pointer refers into `columnas`: it is valid only while that vector lives and is not
// modified.
const Columna* BuscarColumna(const std::vector<Columna>& columnas, std::string_view nombre) {
    for (const auto& c : columnas)
        if (MismoNombre(c.nombre, nombre)) return &c;
    return nullptr;
}

double SiguienteId(sqlite3* db, std::string_view tabla) {
    Sentencia s(db, "SELECT MAX(Id) FROM " + Identificador(tabla), "SiguienteId");
    // MAX over an empty table still returns one row, holding Null, which becomes 0 here; 0 + 1 is
    // below PrimerId, so the first Id is 10000000001. A largest Id of 10000000007 gives
    // 10000000008. Nothing is reserved: until a row is inserted, a second call returns the same
    // number.
    double maximo = s.Paso() && s.Texto(0) ? s.Numero(0) : 0.0;
    return std::max(PrimerId, std::floor(maximo) + 1.0);
}

std::string Recortar(std::string_view t) {
    auto a = t.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    auto b = t.find_last_not_of(" \t");
    return std::string(t.substr(a, b - a + 1));
}

std::string Mayusculas(std::string_view texto) {
    return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size())).toUpper().toStdString();
}

Csv LeerCsv(std::string_view texto, const std::string& origen) {
    // Split into physical lines first; a quoted field never spans lines in the files we read.
    std::vector<std::string_view> lineas;
    std::size_t inicio = 0;
    // The `<=` lets a text ending in a newline yield one last empty line, which the main loop
    // skips as blank. The lines are views into `texto`, not copies.
    while (inicio <= texto.size()) {
        std::size_t fin = texto.find('\n', inicio);
        if (fin == std::string_view::npos) fin = texto.size();
        std::string_view l = texto.substr(inicio, fin - inicio);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        lineas.push_back(l);
        inicio = fin + 1;
    }

    auto separador = [](std::string_view l) {
        const char candidatos[] = {';', ',', '\t'};
        char mejor = ';';
        long cuenta = 0;
        for (char c : candidatos) {
            long n = std::count(l.begin(), l.end(), c);
            // Strictly greater, so a tie goes to the earlier candidate, and a one-column header
            // without separators keeps ';'.
            if (n > cuenta) mejor = c, cuenta = n;
        }
        return mejor;
    };
    auto partir = [&](std::string_view l, char sep, long numero) {
        std::vector<std::string> campos(1);
        bool entreComillas = false;
        for (std::size_t i = 0; i < l.size(); ++i) {
            char c = l[i];
            if (entreComillas) {
                if (c == '"' && i + 1 < l.size() && l[i + 1] == '"') {
                    campos.back() += '"';
                    ++i;
                } else if (c == '"') {
                    entreComillas = false;
                } else {
                    campos.back() += c;
                }
            } else if (c == '"') {
                entreComillas = true;
            } else if (c == sep) {
                campos.emplace_back();
            } else {
                campos.back() += c;
            }
        }
        if (entreComillas)
            throw vb::ErrorVB(vb::errores::LlamadaNoValida, "LeerCsv",
                              origen + ", línea " + std::to_string(numero) + ": falta la comilla de cierre.");
        for (auto& f : campos) f = Recortar(f);
        return campos;
    };

    Csv csv;
    char sep = ';';
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        long numero = static_cast<long>(i) + 1;
        if (lineas[i].find_first_not_of(" \t") == std::string_view::npos) continue;
        // The first line that is not blank becomes the header and fixes the separator for the
        // rest. Since partir returns at least one field, an empty `cabecera` can only mean that no
        // header has been found yet.
        if (csv.cabecera.empty()) {
            sep = separador(lineas[i]);
            csv.cabecera = partir(lineas[i], sep, numero);
            continue;
        }
        auto campos = partir(lineas[i], sep, numero);
        if (campos.size() != csv.cabecera.size())
            throw vb::ErrorVB(vb::errores::LlamadaNoValida, "LeerCsv",
                              origen + ", línea " + std::to_string(numero) + ": tiene " +
                                  std::to_string(campos.size()) + " campos y la cabecera " +
                                  std::to_string(csv.cabecera.size()) + ".");
        // `numero` counts blank lines as well, so it matches the line a user sees in an editor.
        csv.filas.push_back({numero, std::move(campos)});
    }
    if (csv.cabecera.empty())
        throw vb::ErrorVB(vb::errores::LlamadaNoValida, "LeerCsv", origen + ": el fichero está vacío.");
    return csv;
}

std::string LeerFicheroTexto(const std::filesystem::path& fichero) {
    bd::ComprobarFicheroLista(fichero);
    std::ifstream f(fichero, std::ios::binary);
    if (!f)
        throw vb::ErrorVB(ErrorArchivoNoEncontrado, "LeerFicheroTexto",
                          "No se puede leer el fichero \"" + fichero.string() + "\".");
    // Never more than the limit, even from a file that grows while it is read.
    std::string bytes;
    char bloque[1 << 16];
    while (f && bytes.size() <= TamanoMaximoLista) {
        f.read(bloque, sizeof bloque);
        // The last read usually fails for coming up short, yet gcount still gives the bytes it
        // obtained, so they are appended before the loop tests `f`. The buffer can pass the limit
        // by at most one block, enough for the check below to notice.
        bytes.append(bloque, static_cast<std::size_t>(f.gcount()));
    }
    if (bytes.size() > TamanoMaximoLista)
        throw vb::ErrorVB(ErrorAccesoRuta, "LeerFicheroTexto",
                          "El fichero \"" + fichero.string() + "\" pasa de " +
                              std::to_string(TamanoMaximoLista / (1024 * 1024)) + " MB.");
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);

    QStringDecoder utf8(QStringDecoder::Utf8);
    // Decoded only to learn whether the bytes are valid: hasError means nothing until decode has
    // run, and valid text is returned as the original bytes.
    [[maybe_unused]] QString comprobado =
        utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError()) return bytes;

    // Windows-1252: Latin-1 but for the printable characters it puts in 0x80..0x9F.
    static const char16_t tabla80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                         0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString r;
    r.reserve(static_cast<qsizetype>(bytes.size()));
    // Byte 0x80 takes entry 0 of the table, U+20AC, while 0xF1 lies outside its range and keeps
    // its own value, U+00F1. `c` must be unsigned for the comparisons and the index to work.
    for (unsigned char c : bytes)
        r += (c >= 0x80 && c < 0xA0) ? QChar(tabla80[c - 0x80]) : QChar(static_cast<char16_t>(c));
    return r.toStdString();
}

}  // namespace bd::interno
