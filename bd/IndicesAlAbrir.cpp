#include "bd/IndicesAlAbrir.h"

#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

#include "ado/Transaccion.h"
#include "ado/ado.h"
#include "bd/CrearBD.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"

namespace bd {

namespace {

// The first column of the first row of a native query, or empty text when it gives none.
std::string Primero(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::string valor;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        valor = t ? reinterpret_cast<const char*>(t) : "1";
    }
    sqlite3_finalize(st);
    return valor;
}

// A control document is one reception centre and one number: the database refuses a second one.
void EntregaUnicaPorCentroYNumero(ado::Connection& conexion) {
    sqlite3* db = conexion.Nativo();
    const std::string sql =
        Primero(db, "SELECT sql FROM sqlite_master WHERE type = 'index' AND name = 'Entregas_Centro_Numero'");
    if (sql.rfind("CREATE UNIQUE", 0) == 0) return;
    ado::Transaccion t(conexion);
    if (!Primero(db,
                 "SELECT 1 FROM Entregas WHERE Codigo_Centro_Recepcion IS NOT NULL AND Numero_Entrega IS "
                 "NOT NULL GROUP BY Codigo_Centro_Recepcion, Numero_Entrega HAVING COUNT(*) > 1")
             .empty())
        return;
    conexion.EjecutarNativo(
        "DROP INDEX IF EXISTS Entregas_Centro_Numero; CREATE UNIQUE INDEX Entregas_Centro_Numero ON "
        "Entregas (Codigo_Centro_Recepcion, Numero_Entrega);");
    t.Confirmar();
}

// Indexes of earlier files that a wider one of the schema now serves (each named beside the index that
// replaces it): dropped once the replacement is there, so a write keeps no index nothing reads.
void QuitarIndicesSustituidos(ado::Connection& conexion) {
    static const std::pair<const char*, const char*> sustituidos[] = {
        {"Cultivadores_Entrega_Contrato1", "Cultivadores_Entrega_Contrato1_Entrega"},
        {"Cultivadores_Entrega_Contrato2", "Cultivadores_Entrega_Contrato2_Entrega"},
        {"Entregas_Id_Relacion_Entrada", "Entregas_Relacion_Fecha"}};
    sqlite3* db = conexion.Nativo();
    const auto existe = [&](const char* nombre) {
        sqlite3_stmt* st = nullptr;
        bool hay = false;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?", -1, &st,
                               nullptr) == SQLITE_OK &&
            sqlite3_bind_text(st, 1, nombre, -1, SQLITE_STATIC) == SQLITE_OK)
            hay = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        return hay;
    };
    std::string quitar;
    for (const auto& [viejo, nuevo] : sustituidos)
        if (existe(viejo) && existe(nuevo)) quitar += std::string("DROP INDEX IF EXISTS ") + viejo + ";";
    if (quitar.empty()) return;
    ado::Transaccion t(conexion);
    conexion.EjecutarNativo(quitar);
    t.Confirmar();
}

// The numbers of a version text ("12.2" gives 12, 2; blanks around it ignored); nothing when it is no
// version.
std::optional<std::vector<long>> Numeros(std::string texto) {
    const auto desde = texto.find_first_not_of(' ');
    if (desde == std::string::npos) return std::nullopt;
    texto = texto.substr(desde, texto.find_last_not_of(' ') - desde + 1);
    std::vector<long> numeros;
    std::string parte;
    for (std::size_t i = 0; i <= texto.size(); ++i) {
        const char c = i < texto.size() ? texto[i] : '.';
        if (c >= '0' && c <= '9' && parte.size() < 9) {
            parte += c;
        } else if (c == '.' && !parte.empty()) {
            numeros.push_back(std::stol(parte));
            parte.clear();
        } else {
            return std::nullopt;
        }
    }
    return numeros;
}

}  // namespace

std::string VersionBDMasNueva(ado::Connection& conexion) {
    // Through the data layer, so a file another workstation keeps busy fails as busy, never passes.
    std::string version;
    try {
        ado::Recordset rs;
        rs.Open("SELECT VersionBD FROM Configuracion_VEXA_Desmotadora", conexion, ado::adOpenForwardOnly,
                ado::adLockReadOnly);
        if (!rs.Eof() && !rs["VersionBD"].esNull()) version = vb::Texto(rs["VersionBD"]);
        rs.Close();
    } catch (const vb::ErrorVB& e) {
        if (e.numero != ado::errores::Sintaxis) throw;  // a file without the row's table: its reading tells
    }
    const auto delFichero = Numeros(version);
    const auto propia = Numeros(VersionBD);
    if (!delFichero || !propia || !(*propia < *delFichero)) return {};
    // Trailing zeros name the same version ("12.2.0").
    std::vector<long> sinCeros = *delFichero;
    while (sinCeros.size() > propia->size() && sinCeros.back() == 0) sinCeros.pop_back();
    if (sinCeros == *propia) return {};
    return version.substr(version.find_first_not_of(' '),
                          version.find_last_not_of(' ') - version.find_first_not_of(' ') + 1);
}

std::string ExplicacionVersionBDMasNueva(const std::string& version) {
    return "La base de datos es de la versión " + version +
           " del programa, más nueva que la instalada en "
           "este puesto, que sólo sabe usar hasta la versión " +
           std::string(VersionBD) +
           ". No se ha modificado. Instale en este puesto la versión del programa que usan los demás puestos "
           "y "
           "vuelva a intentarlo.";
}

void ActualizarIndicesAlAbrir(ado::Connection& conexion) {
    // A file another workstation keeps busy is opened all the same: without an index the program is
    // only slower, and a table added late (the letters' reference counter) is added at the next opening.
    for (auto* anadir : {&AnadirTablasQueFaltan, &AnadirColumnasQueFaltan, &AnadirIndicesQueFaltan}) {
        try {
            anadir(conexion);
        } catch (const vb::ErrorVB&) {
        }
    }
    try {
        EntregaUnicaPorCentroYNumero(conexion);
    } catch (const vb::ErrorVB&) {
        // Busy or read-only: the record classes still check under their write lock; next time.
    }
    try {
        QuitarIndicesSustituidos(conexion);
    } catch (const vb::ErrorVB&) {
        // Busy or read-only: an index kept one more opening only costs the writes a little.
    }
}

}  // namespace bd
