// Loading of the long reference lists a gin receives as files: the municipalities of the statistics
// institute and the authority's single-payment applicants.
#include <sqlite3.h>

#include <QString>

#include "ado/Transaccion.h"
#include "ado/ado.h"
#include "bd/CrearBD.h"
#include "bd/Nativo.h"
#include "vb/ErrorVB.h"

namespace bd {

namespace {

using interno::FilaCsv;
using interno::Sentencia;

constexpr long ErrorArchivoNoEncontrado = 53;
constexpr long ErrorAccesoRuta = 75;

// Leaves the loader by exception before its Confirmar, so one bad line stops the whole load
// uncommitted. Being noreturn, it also lets callers use a value right after testing it, as
// CargarSolicitantes does with *cif.
[[noreturn]] void ErrorLinea(const std::string& fuente, const std::string& origen, const FilaCsv& fila,
                             const std::string& mensaje) {
    throw vb::ErrorVB(vb::errores::LlamadaNoValida, fuente,
                      origen + ", línea " + std::to_string(fila.linea) + ": " + mensaje);
}

// Index of the first header among `nombres` (any case), or -1.
int Columna(const interno::Csv& csv, std::initializer_list<const char*> nombres) {
    // The outer loop runs over the names, so an earlier name wins wherever its column stands: for
    // {"Codigo_Provincia", "CPRO"} and a header of CPRO then Codigo_Provincia the result is 1, not
    // 0.
    for (const char* n : nombres)
        for (std::size_t i = 0; i < csv.cabecera.size(); ++i)
            if (interno::MismoNombre(csv.cabecera[i], n)) return static_cast<int>(i);
    return -1;
}

int ColumnaObligatoria(const interno::Csv& csv, std::initializer_list<const char*> nombres,
                       const std::string& fuente, const std::string& origen) {
    int i = Columna(csv, nombres);
    if (i < 0)
        throw vb::ErrorVB(vb::errores::LlamadaNoValida, fuente,
                          origen + ": la cabecera no tiene la columna " + *nombres.begin() + ".");
    return i;
}

// "7" -> "07": a code of 1..n digits, zero-filled to n; empty when it is no such code.
std::string CodigoCifras(const std::string& t, std::size_t n) {
    // Testing the length here keeps n - t.size() below from wrapping round: for n = 2, "041" is
    // refused although its value would fit.
    if (t.empty() || t.size() > n) return {};
    for (char c : t)
        if (c < '0' || c > '9') return {};
    return std::string(n - t.size(), '0') + t;
}

// Counts UTF-16 units of the decoded text, not bytes, so an accented letter does not use up a
// limit twice: "PEÑA" is 5 bytes but counts 4.
std::size_t Caracteres(const std::string& t) {
    return static_cast<std::size_t>(QString::fromStdString(t).size());
}

// Reads the file and its CSV, with every error raised under the loader's own name.
interno::Csv LeerFichero(const std::filesystem::path& fichero, const std::string& fuente) {
    try {
        return interno::LeerCsv(interno::LeerFicheroTexto(fichero), fichero.filename().string());
    } catch (const vb::ErrorVB& e) {
        throw vb::ErrorVB(e.numero, fuente, e.descripcion);
    }
}

}  // namespace

void ComprobarFicheroLista(const std::filesystem::path& fichero) {
    std::error_code ec;
    const auto estado = std::filesystem::status(fichero, ec);
    if (ec || !std::filesystem::exists(estado))
        throw vb::ErrorVB(ErrorArchivoNoEncontrado, "ComprobarFicheroLista",
                          "No se puede leer el fichero \"" + fichero.string() + "\".");
    // status follows symbolic links, so a link to a regular file passes. The kind is tested before
    // the size, because a folder or a device has no meaningful size to compare.
    if (!std::filesystem::is_regular_file(estado))
        throw vb::ErrorVB(
            ErrorAccesoRuta, "ComprobarFicheroLista",
            "\"" + fichero.string() + "\" no es un fichero de datos (es una carpeta o un dispositivo).");
    if (std::filesystem::file_size(fichero, ec) > TamanoMaximoLista || ec)
        throw vb::ErrorVB(ErrorAccesoRuta, "ComprobarFicheroLista",
                          "El fichero \"" + fichero.string() + "\" pasa de " +
                              std::to_string(TamanoMaximoLista / (1024 * 1024)) + " MB.");
}

// Returns the rows read, replaced ones included. A row that clashes with a unique key of the table
// takes the stored row's place; municipalities absent from the file are left as they were.
long CargarMunicipios(ado::Connection& conexion, const std::filesystem::path& fichero) {
    const std::string fuente = "CargarMunicipios", origen = fichero.filename().string();
    const auto csv = LeerFichero(fichero, fuente);
    // Reading the file and checking its header come before the transaction, so a file of the wrong
    // shape is refused without touching the database.
    const int cPro = ColumnaObligatoria(csv, {"Codigo_Provincia", "CPRO"}, fuente, origen);
    const int cMun = ColumnaObligatoria(csv, {"Codigo_Ine_Municipio", "CMUN"}, fuente, origen);
    const int cNom = ColumnaObligatoria(csv, {"Descripcion", "NOMBRE"}, fuente, origen);

    ado::Transaccion t(conexion);
    Sentencia s(conexion.Nativo(),
                "INSERT OR REPLACE INTO Municipios_Ine (Codigo_Provincia, Codigo_Ine_Municipio, Descripcion) "
                "VALUES (?, ?, ?)",
                fuente);
    long n = 0;
    for (const auto& fila : csv.filas) {
        // Zero-filling brings short codes to the stored width, "91" to "091", and so a bare "0"
        // reaches the tests below as "00" or "000" and is refused too.
        const std::string provincia = CodigoCifras(fila.campos[cPro], 2);
        const std::string municipio = CodigoCifras(fila.campos[cMun], 3);
        const std::string nombre = interno::Mayusculas(fila.campos[cNom]);
        if (provincia.empty() || provincia == "00")
            ErrorLinea(fuente, origen, fila,
                       "el código de provincia no es válido: \"" + fila.campos[cPro] + "\".");
        if (municipio.empty() || municipio == "000")
            ErrorLinea(fuente, origen, fila,
                       "el código de municipio no es válido: \"" + fila.campos[cMun] + "\".");
        if (nombre.empty()) ErrorLinea(fuente, origen, fila, "falta el nombre del municipio.");
        if (Caracteres(nombre) > 100) ErrorLinea(fuente, origen, fila, "el nombre pasa de 100 caracteres.");
        // One prepared statement serves the whole file; SQLite refuses new bindings on a statement
        // that has been stepped and not reset.
        s.Reiniciar();
        s.Enlazar(1, provincia);
        s.Enlazar(2, municipio);
        s.Enlazar(3, nombre);
        s.Paso(origen + ", línea " + std::to_string(fila.linea));
        ++n;
    }
    t.Confirmar();
    return n;
}

// Updates the applicant with the same Cif_Nif or, when there is none, adds one. A new code that
// stands twice in the file is inserted by its first line and updated by its second, so the last
// line wins and the returned count includes both.
long CargarSolicitantes(ado::Connection& conexion, const std::filesystem::path& fichero) {
    const std::string fuente = "CargarSolicitantes", origen = fichero.filename().string();
    const auto csv = LeerFichero(fichero, fuente);
    const int cCif = ColumnaObligatoria(csv, {"Cif_Nif"}, fuente, origen);
    const int cAp1 = ColumnaObligatoria(csv, {"Apellido1"}, fuente, origen);
    // An optional column: -1 here makes campo return nothing, just as an empty cell does, and the
    // update then overwrites the stored value with that.
    const int cAp2 = Columna(csv, {"Apellido2"});
    const int cNom = Columna(csv, {"Nombre"});
    const int cSol = ColumnaObligatoria(csv, {"Numero_Solicitud_Pago_Unico"}, fuente, origen);

    sqlite3* db = conexion.Nativo();
    ado::Transaccion t(conexion);
    Sentencia cambiar(db,
                      "UPDATE Solicitudes_Terceros SET Apellido1 = ?, Apellido2 = ?, Nombre = ?, "
                      "Numero_Solicitud_Pago_Unico = ? WHERE Cif_Nif = ?",
                      fuente);
    Sentencia anadir(
        db,
        "INSERT INTO Solicitudes_Terceros (Apellido1, Apellido2, Nombre, Numero_Solicitud_Pago_Unico, "
        "Cif_Nif, Id) VALUES (?, ?, ?, ?, ?, ?)",
        fuente);
    // Read once inside the transaction and raised in memory for inserted rows alone: starting from
    // 500, an insert, an update and an insert use 500 and 501.
    double id = interno::SiguienteId(db, "Solicitudes_Terceros");
    auto campo = [](const FilaCsv& f, int i) -> std::optional<std::string> {
        if (i < 0 || f.campos[i].empty()) return std::nullopt;
        return interno::Mayusculas(f.campos[i]);
    };

    long n = 0;
    for (const auto& fila : csv.filas) {
        const auto cif = campo(fila, cCif);
        const auto solicitud = campo(fila, cSol);
        if (!cif) ErrorLinea(fuente, origen, fila, "falta el C.I.F./N.I.F.");
        if (Caracteres(*cif) > 20)
            ErrorLinea(fuente, origen, fila, "el C.I.F./N.I.F. pasa de 20 caracteres.");
        if (!campo(fila, cAp1))
            ErrorLinea(fuente, origen, fila, "falta el primer apellido o la razón social.");
        // Callers split the number as community (2), province (2) and number (7).
        if (!solicitud || Caracteres(*solicitud) != 11)
            ErrorLinea(fuente, origen, fila, "el número de solicitud debe tener 11 caracteres.");
        for (int i : {cAp1, cAp2, cNom})
            if (i >= 0 && Caracteres(fila.campos[i]) > 100)
                ErrorLinea(fuente, origen, fila, "un nombre o apellido pasa de 100 caracteres.");

        const std::string contexto = origen + ", línea " + std::to_string(fila.linea);
        cambiar.Reiniciar();
        cambiar.Enlazar(1, campo(fila, cAp1));
        cambiar.Enlazar(2, campo(fila, cAp2));
        cambiar.Enlazar(3, campo(fila, cNom));
        cambiar.Enlazar(4, solicitud);
        cambiar.Enlazar(5, cif);
        cambiar.Paso(contexto);
        // SQLite counts the rows the UPDATE matched, even when the new values equal the old, so 0
        // means that no row has this code. It has to be read before another statement changes rows
        // on the connection.
        if (sqlite3_changes(db) == 0) {
            anadir.Reiniciar();
            anadir.Enlazar(1, campo(fila, cAp1));
            anadir.Enlazar(2, campo(fila, cAp2));
            anadir.Enlazar(3, campo(fila, cNom));
            anadir.Enlazar(4, solicitud);
            anadir.Enlazar(5, cif);
            anadir.Enlazar(6, id++);
            anadir.Paso(contexto);
        }
        ++n;
    }
    t.Confirmar();
    return n;
}

}  // namespace bd
