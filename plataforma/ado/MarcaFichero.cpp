#include "ado/MarcaFichero.h"

#include <sqlite3.h>

namespace ado {

MarcaFichero LeerMarcaFichero(Connection& c) {
    sqlite3* db = c.Nativo();
    if (!db) return {};
    // Read from the pager, with no statement: the version moves when this connection writes or
    // finds, on taking a lock, what another committed. Outside a transaction it may not yet know of a
    // commit since its last statement; inside a write transaction it does.
    unsigned int version = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK) return {};
    return {static_cast<long long>(version), sqlite3_total_changes64(db), true};
}

}  // namespace ado
