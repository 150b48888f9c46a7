#pragma once
// Which statements of a piece of work read a table that grows with the campaign from end to end: the
// check that keeps every save, check and proposal on an index. The planner plans a small fixture's
// statements as it would a full campaign's (the file holds no statistics).
#include <set>
#include <string>
#include <vector>

#include "ado/RegistroSentencias.h"
#include "ado/ado.h"

namespace comun {

// Tables that keep the same few rows all the campaign (the schema, configuration and reference lists).
inline bool TablaPequena(const std::string& tabla) {
    static const std::set<std::string> pequenas = {"sqlite_master",
                                                   "Configuracion_VEXA_Desmotadora",
                                                   "Configuracion_Almacenes",
                                                   "Configuracion_Impresos",
                                                   "Grado_Lotes",
                                                   "Provincias",
                                                   "Comunidades_Autonomas",
                                                   "Higrometros",
                                                   "Usuarios",
                                                   "Factoria_Almacen"};
    return pequenas.count(tabla) > 0;
}

// Each distinct statement that reads another table whole, with its plan; empty when there is none.
inline std::string Recorridos(ado::Connection& conexion, const std::vector<std::string>& sentencias) {
    std::set<std::string> vistas;
    std::string r;
    for (const std::string& s : sentencias) {
        if (!vistas.insert(s).second) continue;
        // A whole table opened to add a row: the data layer describes its columns from a statement
        // that reads no row, and reads the table only when the rows are asked for.
        if (s.rfind("SELECT \"", 0) == 0 && s.find(" WHERE ") == std::string::npos &&
            s.find(".rowid, * FROM \"") != std::string::npos)
            continue;
        std::vector<std::string> plan;
        try {
            plan = ado::PlanSentencia(conexion, s);
        } catch (const std::exception& e) {
            r += "\n" + s + "\n    no se planifica: " + e.what();
            continue;
        }
        bool recorre = false;
        for (const std::string& t : ado::TablasRecorridas(plan)) recorre = recorre || !TablaPequena(t);
        if (!recorre) continue;
        r += "\n" + s;
        for (const std::string& p : plan) r += "\n    " + p;
    }
    return r;
}

}  // namespace comun
