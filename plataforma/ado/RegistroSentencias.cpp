#include "ado/RegistroSentencias.h"

#include <sqlite3.h>

#include <string_view>

#include "ado/ado.h"
#include "vb/ErrorVB.h"

namespace ado {

namespace {

int AlEjecutar(unsigned tipo, void* registro, void* sentencia, void* texto) {
    if (tipo != SQLITE_TRACE_STMT) return 0;
    // A trigger's run comes as a comment line: the statement that fired it is already kept.
    if (texto && std::string_view(static_cast<const char*>(texto)).rfind("--", 0) == 0) return 0;
    auto* st = static_cast<sqlite3_stmt*>(sentencia);
    char* expandida = sqlite3_expanded_sql(st);
    const char* sql = expandida ? expandida : sqlite3_sql(st);
    if (sql) static_cast<std::vector<std::string>*>(registro)->emplace_back(sql);
    sqlite3_free(expandida);
    return 0;
}

}  // namespace

RegistroSentencias::RegistroSentencias(Connection& conexion) : conexion_(conexion) {
    sqlite3_trace_v2(conexion_.Nativo(), SQLITE_TRACE_STMT, AlEjecutar, &sentencias_);
}

RegistroSentencias::~RegistroSentencias() {
    sqlite3_trace_v2(conexion_.Nativo(), 0, nullptr, nullptr);
}

std::vector<std::string> PlanSentencia(Connection& conexion, std::string_view sqlite) {
    sqlite3* db = conexion.Nativo();
    const std::string sql = "EXPLAIN QUERY PLAN " + std::string(sqlite);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        const std::string error = sqlite3_errmsg(db);
        sqlite3_finalize(st);
        throw vb::ErrorVB(errores::Sintaxis, "Conexion", error + ": " + std::string(sqlite));
    }
    std::vector<std::string> plan;
    while (st && sqlite3_step(st) == SQLITE_ROW)
        if (const unsigned char* t = sqlite3_column_text(st, 3))
            plan.emplace_back(reinterpret_cast<const char*>(t));
    sqlite3_finalize(st);
    return plan;
}

std::vector<std::string> TablasRecorridas(const std::vector<std::string>& plan) {
    std::vector<std::string> r;
    for (const std::string& linea : plan) {
        // "SCAN t" or "SCAN t AS a"; "SCAN t USING [COVERING] INDEX i" reads an index, not the rows; a
        // subquery's rows or a constant row is no table.
        if (linea.rfind("SCAN ", 0) != 0 || linea.find(" INDEX ") != std::string::npos) continue;
        std::string resto = linea.substr(5);
        if (resto.rfind("TABLE ", 0) == 0) resto = resto.substr(6);
        const std::string tabla = resto.substr(0, resto.find(' '));
        if (tabla.empty() || tabla == "CONSTANT" || tabla == "SUBQUERY" || tabla[0] == '(') continue;
        r.push_back(tabla);
    }
    return r;
}

}  // namespace ado
