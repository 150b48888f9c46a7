// Loadable SQLite extension: the Spanish text collation "ES" the schema declares and the functions
// the translated statements call, so the standard sqlite3 shell can open, check and repair a gin's
// database:  sqlite3 -cmd ".load build/vexa_sqlite" "VEXA BD DES.mdb"
// It is built from the data layer's own sources, which reach SQLite through the host's routines.
#include "ado/ApiSqlite.h"
#include "ado/TraductorJet.h"

SQLITE_EXTENSION_INIT1

extern "C" __attribute__((visibility("default"))) int sqlite3_vexasqlite_init(
    sqlite3* db, char** error, const sqlite3_api_routines* api) {
    (void)error;
    SQLITE_EXTENSION_INIT2(api);
    ado::RegistrarFuncionesJet(db);
    return SQLITE_OK;
}
