#pragma once
// Reading a test database straight through SQLite, so the checks on the schema do not depend on the
// recordset layer they are meant to serve.
#include <sqlite3.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace prueba_bd {

using Celda = std::optional<std::string>;
using Fila = std::vector<Celda>;

inline std::vector<Fila> Filas(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sql + ": " + sqlite3_errmsg(db));
    std::vector<Fila> filas;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Fila f;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            f.push_back(sqlite3_column_type(st, i) == SQLITE_NULL
                            ? Celda()
                            : Celda(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
        filas.push_back(std::move(f));
    }
    std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
    sqlite3_finalize(st);
    if (!error.empty()) throw std::runtime_error(sql + ": " + error);
    return filas;
}

// The first column of the first row; nothing when there is no row.
inline Celda Valor(sqlite3* db, const std::string& sql) {
    auto f = Filas(db, sql);
    return f.empty() ? Celda() : f[0][0];
}

inline void Ejecutar(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string e = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(sql + ": " + e);
    }
}

}  // namespace prueba_bd
