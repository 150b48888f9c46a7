// A party that stored rows name is never deleted: the list of the columns that name a party covers
// the whole schema, every one of them is read by index, and the record class refuses the deletion
// inside its own transaction whatever path asks it.
#include <sqlite3.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AyudaDatos.h"
#include "bd/IndicesAlAbrir.h"
#include "datos/Terceros.h"

namespace pruebas_datos {
namespace {

using vexadat::ColumnaDeTercero;
using vexadat::ColumnasQueNombranTerceros;

std::vector<std::vector<std::string>> Consulta(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
    std::vector<std::vector<std::string>> filas;
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        std::vector<std::string> f;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            f.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
        }
        filas.push_back(std::move(f));
    }
    sqlite3_finalize(st);
    return filas;
}

// The Id columns that name rows of other tables, never a party. A new Id column must be put either
// here or in the record class's list of the columns that name a party.
const std::set<std::pair<std::string, std::string>> ColumnasQueNoNombranTerceros = {
    {"AdendasContratos", "Id_Contrato"},
    {"Balas", "Id_Lote"},
    // A load deleted to be typed again keeps its grower's name as text: it does not keep him in use.
    {"Entregas_Borradas", "Id_Tercero_Cultivador"},
    {"Balas", "Id_Higrometro"},
    {"Balas", "Id_Hoja_Libro_Balas"},
    {"Cierre_del_Dia", "Id_Primer_Anticipo"},
    {"Cierre_del_Dia", "Id_Segundo_Anticipo"},
    {"Cierre_del_Dia", "Id_Ayuda"},
    {"Contabilidad_Algodon", "Id_Libro_Contabilidad"},
    {"Contabilidad_Algodon", "Id_Relacion_Entrada"},
    {"Contabilidad_Balas", "Id_Productos"},
    {"Cultivadores_Entrega", "Id_Entrega"},
    {"Cultivadores_Sin_Solicitud", "Id_Entrega"},
    {"Entregas", "Id_Relacion_Entrada"},
    {"Productos_Desmotacion", "Id_Libro_Balas"},
    {"Productos_Desmotacion", "Id_Libro_Productos"},
};

class TercerosEnUso : public ConBaseDatos {
protected:
    sqlite3* Db() { return Cn().Nativo(); }

    double NuevoTercero(const std::string& cifNif) {
        vexadat::Terceros t;
        t.Conexion(Cn());
        t.CifNif(cifNif);
        t.Extranjero(true);
        t.PrimerApellidoRazonSocial("PARTE " + cifNif);
        t.Añadir(true);
        return t.Id();
    }
    void Nombrar(const ColumnaDeTercero& c, double id, int fila) {
        Cn().Execute("INSERT INTO " + std::string(c.tabla) + " (Id, " + c.columna + ") VALUES (" +
                     std::to_string(fila) + ", " + ado::SqlNumero(vb::Variant(id)) + ")");
    }
    void Borrar(double id) {
        vexadat::Terceros t;
        t.Conexion(Cn());
        t.Id(id);
        t.Borrar(true);
    }
};

TEST_F(TercerosEnUso, CadaColumnaIdDelEsquemaEstaClasificada) {
    std::set<std::pair<std::string, std::string>> deTerceros;
    for (const ColumnaDeTercero& c : ColumnasQueNombranTerceros()) {
        EXPECT_TRUE(deTerceros.emplace(c.tabla, c.columna).second) << c.tabla << "." << c.columna << " twice";
        EXPECT_FALSE(ColumnasQueNoNombranTerceros.count({c.tabla, c.columna})) << c.tabla << "." << c.columna;
    }
    std::set<std::pair<std::string, std::string>> vistas;
    for (const auto& t : Consulta(Db(),
                                  "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                                  "LIKE 'sqlite%'"))
        for (const auto& col : Consulta(Db(), "SELECT name FROM pragma_table_info('" + t[0] + "')")) {
            if (col[0].rfind("Id_", 0) != 0) continue;
            vistas.emplace(t[0], col[0]);
            EXPECT_TRUE(deTerceros.count({t[0], col[0]}) ||
                        ColumnasQueNoNombranTerceros.count({t[0], col[0]}))
                << t[0] << "." << col[0]
                << ": a new Id column; if it names a party, add it to ColumnasQueNombranTerceros";
        }
    for (const auto& c : deTerceros)
        EXPECT_TRUE(vistas.count(c)) << c.first << "." << c.second << " not in the schema";
}

// Each look-up reads an index, also in a file made before the index existed once it is opened again.
TEST_F(TercerosEnUso, CadaConsultaUsaUnIndiceTambienEnUnFicheroAnterior) {
    Cn().EjecutarNativo("DROP INDEX Entregas_Cont_Calidad");
    bd::ActualizarIndicesAlAbrir(Cn());
    for (const ColumnaDeTercero& c : ColumnasQueNombranTerceros()) {
        std::string plan;
        for (const auto& f : Consulta(Db(), "EXPLAIN QUERY PLAN SELECT Id FROM " + std::string(c.tabla) +
                                                " WHERE " + c.columna + " = 5 LIMIT 1"))
            plan += f.back() + ";";
        EXPECT_TRUE(plan.find("USING INDEX") != std::string::npos ||
                    plan.find("USING COVERING INDEX") != std::string::npos)
            << c.tabla << "." << c.columna << ": " << plan;
    }
}

TEST_F(TercerosEnUso, UnTerceroQueNombraCualquierFilaNoSeBorra) {
    int fila = 100;
    for (const ColumnaDeTercero& c : ColumnasQueNombranTerceros()) {
        SCOPED_TRACE(std::string(c.tabla) + "." + c.columna);
        const double id = NuevoTercero("X" + std::to_string(fila));
        Nombrar(c, id, ++fila);
        const std::string cif = "X" + std::to_string(fila - 1);
        const std::string texto = *c.uso ? cif + c.uso
                                         : "Existen Documentos de Control asociados al Tercero " + cif +
                                               ".\rNo se procesará la baja solicitada.";
        EXPECT_TRUE(Lanza([&] { Borrar(id); }, vexadat::ErrorFilaEnUso, "Borrar", texto));
        EXPECT_EQ(Filas("Terceros", IdSql(id)), 1);
        EXPECT_EQ(Cn().NivelTransaccion(), 0);

        // The deletion's own question leaves out the links that go with the party.
        const auto sinVinculos = vexadat::Terceros::Uso(Cn(), id, cif, false);
        EXPECT_EQ(sinVinculos.has_value(), !c.vinculoPropio);
        if (sinVinculos) {
            EXPECT_EQ(sinVinculos->comoCultivador, *c.uso == '\0');
        }
    }
    // One nothing names goes.
    const double libre = NuevoTercero("LIBRE");
    Borrar(libre);
    EXPECT_EQ(Filas("Terceros", IdSql(libre)), 0);
}

}  // namespace
}  // namespace pruebas_datos
