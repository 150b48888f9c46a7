// Every statement the program sends (tests/corpus/sentencias-jet.tsv) translates, and runs on a new
// gin database built from the schema in bd/tablas, with rows that give its functions something to
// work on: one row of sample values and one of Nulls in every table.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ado/TraductorJet.h"
#include "bd/DatosBD.h"
#include "vb/ErrorVB.h"

namespace {

// One corpus row. linea counts from 1 with the header included, so a failure message points at the
// real line of the file.
struct Sentencia {
    int linea;
    std::string tipo;
    std::vector<std::string> tablas;
    std::string texto;
};

// Empty pieces in the middle are kept, but a trailing one is dropped: "a,,b" gives three pieces,
// "a," gives one and "" gives none. A corpus row whose last column is empty therefore fails the
// three-field check.
std::vector<std::string> Partir(const std::string& s, char sep) {
    std::vector<std::string> r;
    std::stringstream ss(s);
    std::string parte;
    while (std::getline(ss, parte, sep)) r.push_back(parte);
    return r;
}

std::vector<Sentencia> LeerCorpus() {
    std::ifstream f(std::string(VEXA_CORPUS_DIR) + "/sentencias-jet.tsv");
    EXPECT_TRUE(f.good()) << "no corpus in " << VEXA_CORPUS_DIR;
    std::vector<Sentencia> r;
    std::string linea;
    int n = 0;
    while (std::getline(f, linea)) {
        ++n;
        // The carriage return goes first, so that a blank line with a Windows ending counts as
        // empty below and the statement text does not end in one.
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        if (n == 1 || linea.empty()) continue;  // header
        auto campos = Partir(linea, '\t');
        EXPECT_EQ(campos.size(), 3u) << "line " << n;
        // EXPECT does not stop the function, so a malformed row is reported and skipped before its
        // fields are indexed.
        if (campos.size() != 3) continue;
        r.push_back({n, campos[0], Partir(campos[1], ','), campos[2]});
    }
    return r;
}

TEST(Corpus, TodasLasSentenciasSeTraducen) {
    auto corpus = LeerCorpus();
    // Without this floor, an empty or truncated corpus would pass, as the loop would have little
    // or nothing to check.
    ASSERT_GE(corpus.size(), 300u);
    for (const auto& s : corpus) {
        // Caught per statement, so one refusal does not hide those after it.
        try {
            std::string sql = ado::TraducirJet(s.texto);
            EXPECT_FALSE(sql.empty()) << "line " << s.linea;
        } catch (const vb::ErrorVB& e) {
            ADD_FAILURE() << "line " << s.linea << ": " << e.descripcion;
        }
    }
}

class CorpusEnBaseNueva : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        // SQLite functions belong to one connection, so they are registered on this one before the
        // schema and the statements run.
        ado::RegistrarFuncionesJet(db_);
        for (const auto& f : bd::FicherosTablas()) {
            char* error = nullptr;
            std::string sql(f.contenido);
            ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
                << f.nombre << ": " << (error ? error : "");
        }
        // Consulta returns the complete list of names, so no read of sqlite_master is still open
        // while Poblar inserts.
        for (const auto& tabla : Consulta("SELECT name FROM sqlite_master WHERE type = 'table'"))
            Poblar(tabla);
    }
    void TearDown() override { sqlite3_close(db_); }

    std::vector<std::string> Consulta(const std::string& sql) {
        std::vector<std::string> r;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return r;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            r.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
        }
        sqlite3_finalize(st);
        return r;
    }

    // Views count as tables here, and case is ignored, so a name spelt differently in the corpus
    // still matches.
    bool Existe(const std::string& tabla) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(
            db_, "SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE", -1,
            &st, nullptr);
        sqlite3_bind_text(st, 1, tabla.c_str(), -1, SQLITE_TRANSIENT);
        bool r = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        return r;
    }

    // A row of the sample values the corpus uses (Ids 29635200000, the date 15/10/2023, code '01',
    // yes) and a row whose every column but the key is Null.
    void Poblar(const std::string& tabla) {
        struct Columna {
            std::string nombre, tipo;
            bool clave;
        };
        std::vector<Columna> columnas;
        sqlite3_stmt* st = nullptr;
        std::string info = "PRAGMA table_info(\"" + tabla + "\")";
        sqlite3_prepare_v2(db_, info.c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            auto texto = [&](int i) {
                const unsigned char* t = sqlite3_column_text(st, i);
                return std::string(t ? reinterpret_cast<const char*>(t) : "");
            };
            // In table_info, field 1 is the name, 2 the declared type and 5 the position in the
            // primary key, which is 0 outside it.
            columnas.push_back({texto(1), texto(2), sqlite3_column_int(st, 5) != 0});
        }
        sqlite3_finalize(st);
        for (bool nulos : {false, true}) {
            std::string nombres, valores;
            for (const auto& c : columnas) {
                // Columns left out of the INSERT take their default, which is Null unless the
                // schema declares another.
                if (nulos && !c.clave) continue;
                // Cuts the length off the type: TEXT(20) becomes TEXT, and a type without brackets
                // stays whole.
                std::string tipo = c.tipo.substr(0, c.tipo.find('('));
                std::string valor;
                if (c.clave) {
                    // The two rows need different keys, or the second would be refused as a
                    // duplicate.
                    valor = nulos ? "29635200100" : "29635200000";
                    if (tipo.rfind("TEXT", 0) == 0) valor = nulos ? "'02'" : "'01'";
                } else if (tipo == "YESNO") {
                    valor = "-1";
                } else if (tipo == "DATETIME") {
                    valor = "'2023-10-15 00:00:00'";
                } else if (tipo.rfind("TEXT", 0) == 0 || tipo == "LONGTEXT" || tipo == "MEMO") {
                    // Types are tested before the name, so a text column whose name starts with Id
                    // gets '01', not a number.
                    valor = "'01'";
                } else if (c.nombre.rfind("Id", 0) == 0) {
                    // The same value as the sample row's numeric key, so joins on Id columns can
                    // find a match.
                    valor = "29635200000";
                } else {
                    valor = "12";
                }
                nombres += (nombres.empty() ? "\"" : ", \"") + c.nombre + "\"";
                valores += (valores.empty() ? "" : ", ") + valor;
            }
            std::string sql = "INSERT INTO \"" + tabla + "\" (" + nombres + ") VALUES (" + valores + ")";
            // Rows the schema's own rules refuse are left out: they only feed the functions.
            sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
        }
    }

    // Prepares and runs one translated statement; "" when it ran, else the error.
    std::string Ejecutar(const Sentencia& s) {
        std::string sql;
        try {
            sql = ado::TraducirJet(s.texto);
        } catch (const vb::ErrorVB& e) {
            return e.descripcion;
        }
        bool accion = s.tipo == "update" || s.tipo == "delete";
        // Updates and deletes are rolled back below, so that later statements still find the
        // sample rows.
        if (accion) sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        std::string error;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
        } else {
            int rc;
            // Preparing only checks syntax and names; stepping through every row also brings out
            // errors raised while functions are evaluated.
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
        }
        // The statement is finalized before the rollback, and its error text is already copied
        // into a string by then.
        sqlite3_finalize(st);
        if (accion) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return error.empty() ? "" : error + "\n    as: " + sql;
    }

    sqlite3* db_ = nullptr;
};

TEST_F(CorpusEnBaseNueva, TodasLasSentenciasSeEjecutan) {
    auto corpus = LeerCorpus();
    ASSERT_GE(corpus.size(), 300u);
    int sinTablas = 0;
    std::string fallos;
    int numeroFallos = 0;
    for (const auto& s : corpus) {
        bool tablas = true;
        // A statement that lists no tables keeps true and is run.
        for (const auto& t : s.tablas) tablas = tablas && Existe(t);
        if (!tablas) {
            ++sinTablas;
            continue;
        }
        std::string error = Ejecutar(s);
        if (!error.empty()) {
            ++numeroFallos;
            // Failures are gathered into one text, so a single run shows each failing statement
            // with its line and its SQL.
            fallos += "\n  line " + std::to_string(s.linea) + ": " + s.texto + "\n    error: " + error;
        }
    }
    EXPECT_EQ(numeroFallos, 0) << fallos;
    // The skip comes after the check above, so real failures are still reported when some
    // statements were passed over.
    if (sinTablas > 0) GTEST_SKIP() << sinTablas << " statements name tables bd/tablas does not have yet";
}

}  // namespace
