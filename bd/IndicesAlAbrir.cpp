#include "bd/IndicesAlAbrir.h"

#include <sqlite3.h>

#include <string>

#include "ado/Transaccion.h"
#include "ado/ado.h"
#include "bd/CrearBD.h"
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

}  // namespace

void ActualizarIndicesAlAbrir(ado::Connection& conexion) {
    // A file another workstation keeps busy is opened all the same: without an index the program is
    // only slower, and a table added late (the letters' reference counter) is added at the next opening.
    for (auto* anadir : {&AnadirTablasQueFaltan, &AnadirIndicesQueFaltan}) {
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
}

}  // namespace bd
