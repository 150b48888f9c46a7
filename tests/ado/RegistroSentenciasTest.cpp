// The statements a piece of work runs, caught as SQLite ran them, and the tables their plans read whole.
#include <algorithm>

#include "BaseTemporal.h"
#include "ado/RegistroSentencias.h"

namespace pruebas_ado {
namespace {

// Runs statements on a temporary database and checks two things: the texts a registro collects
// while they run, and the tables a statement's plan reads from end to end. The first test counts
// how many collected texts contain a given fragment, then empties the list. The second hands the
// plan from PlanSentencia to TablasRecorridas and compares the names that come out.
class RegistroSentenciasTest : public BaseTemporal {};

TEST_F(RegistroSentenciasTest, RecogeCadaSentenciaConSusValores) {
    cx.EjecutarNativo("CREATE TABLE T (Id DOUBLE PRIMARY KEY, Nombre TEXT(10), Peso LONG);");
    cx.Execute("INSERT INTO T (Id, Nombre, Peso) VALUES (1, 'ANA', 10)");
    // Created after the INSERT, so the zero count for INSERT below shows that nothing run earlier
    // is collected.
    ado::RegistroSentencias registro(cx);
    for (double id : {1.0, 2.0}) {
        ado::Recordset rs;
        rs.Open("SELECT Peso FROM T WHERE Id = ?", cx, ado::adOpenStatic, ado::adLockReadOnly,
                {vb::Variant(id)});
    }
    cx.Execute("UPDATE T SET Peso = 11 WHERE Nombre = 'ANA'");
    // A count of 1 proves that the statement was collected and also that it was not collected
    // twice.
    const auto veces = [&](const std::string& texto) {
        return std::count_if(registro.Sentencias().begin(), registro.Sentencias().end(),
                             [&](const std::string& s) { return s.find(texto) != std::string::npos; });
    };
    // The prepared statement once a run, each with its value written in; the INSERT was before.
    EXPECT_EQ(veces("WHERE Id = 1"), 1) << testing::PrintToString(registro.Sentencias());
    EXPECT_EQ(veces("WHERE Id = 2"), 1);
    EXPECT_EQ(veces("WHERE Nombre = 'ANA'"), 1);
    EXPECT_EQ(veces("INSERT"), 0);
    registro.Vaciar();
    EXPECT_TRUE(registro.Sentencias().empty());
}

TEST_F(RegistroSentenciasTest, TablasQueElPlanLeeEnteras) {
    cx.EjecutarNativo(
        "CREATE TABLE T (Id DOUBLE PRIMARY KEY, Nombre TEXT(10), Peso LONG); CREATE INDEX T_Nombre ON T "
        "(Nombre); CREATE TABLE U (Id DOUBLE PRIMARY KEY, Id_T DOUBLE);");
    struct Caso {
        const char* sentencia;
        std::vector<std::string> recorridas;
    };
    // Names come back as the statement calls them: T AS A gives A. In the join without U.Id = 4, U
    // is read whole and A is found by its key; with that condition U is found by its key too, and
    // the list is empty.
    const std::vector<Caso> casos = {
        {"SELECT Peso FROM T WHERE Id = 1", {}},
        {"SELECT Peso FROM T WHERE Nombre = 'ANA'", {}},
        {"SELECT MAX(Nombre) FROM T", {}},
        {"SELECT Nombre FROM T ORDER BY Nombre", {}},  // the index read in its order
        {"SELECT Id FROM T WHERE Peso > 3", {"T"}},
        {"SELECT Id FROM T WHERE abs(Peso) = 3 AND Nombre > 'A'", {}},
        {"SELECT A.Id FROM T AS A, U WHERE U.Id_T = A.Id AND U.Id = 4", {}},
        {"SELECT A.Id FROM T AS A, U WHERE U.Id_T = A.Id", {"U"}},
        {"SELECT A.Id FROM T AS A WHERE A.Peso = 1", {"A"}},
        {"UPDATE T SET Peso = 1 WHERE Peso = 2", {"T"}},
        {"INSERT INTO T (Id) VALUES (3)", {}},
        {"SELECT 1", {}},
    };
    for (const Caso& c : casos) {
        const std::vector<std::string> plan = ado::PlanSentencia(cx, c.sentencia);
        EXPECT_EQ(ado::TablasRecorridas(plan), c.recorridas) << c.sentencia << "\n"
                                                             << testing::PrintToString(plan);
    }
    // An empty plan here would pass for a statement that reads no table whole, so a missing table
    // has to throw.
    EXPECT_THROW(ado::PlanSentencia(cx, "SELECT X FROM NoHay"), vb::ErrorVB);
}

}  // namespace
}  // namespace pruebas_ado
