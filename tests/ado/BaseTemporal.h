/*
 * Gives each data-layer test its own database file and a fixed clock. SetUp installs the clock,
 * names the file and opens it on cx, and TearDown undoes those steps. A derived fixture that
 * overrides SetUp has to call this one before it touches cx. Tests can then read results through
 * the data layer or straight from SQLite.
 */
#pragma once
// A fresh database file per test in the temporary folder, removed afterwards.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ado/ado.h"
#include "vb/ErrorVB.h"
#include "vb/Reloj.h"

namespace pruebas_ado {

inline std::string FicheroTemporal(const std::string& etiqueta) {
    static std::atomic<int> contador{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test programs running in parallel apart, and the counter separates
    // files within one process.
    std::string nombre = "vexa_ado_" + etiqueta + "_" + std::to_string(::getpid()) + "_" +
                         std::to_string(contador++) + "_" + (info ? info->name() : "x") + ".db";
    // Parameterised tests have names like Caso/0, whose slash would be taken for a folder.
    for (auto& c : nombre)
        if (c == '/') c = '_';
    return (std::filesystem::temp_directory_path() / nombre).string();
}

// Number of the ErrorVB raised by `f`, or 0 when it raised none.
inline long NumeroDeError(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::ErrorVB& e) {
        return e.numero;
    }
    return 0;
}

class BaseTemporal : public ::testing::Test {
protected:
    void SetUp() override {
        vb::InstalarReloj(std::make_shared<vb::RelojFijo>(vb::Fecha(45214.5)));
        ruta = FicheroTemporal("bd");
        cx.Open(ruta, true);
    }
    void TearDown() override {
        // The connection closes before its file is deleted; remove reports no error when there is
        // no journal.
        cx.Close();
        std::filesystem::remove(ruta);
        std::filesystem::remove(ruta + "-journal");
        vb::InstalarReloj(nullptr);
    }

    // One value read straight from SQLite, bypassing the data layer (quote() shows the storage).
    std::string Crudo(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(cx.Nativo(), sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
        std::string r = "<sin fila>";
        if (st && sqlite3_step(st) == SQLITE_ROW) {
            auto t = sqlite3_column_text(st, 0);
            // Copied into r here because sqlite3_finalize invalidates the pointer.
            r = t ? reinterpret_cast<const char*>(t) : "<null>";
        }
        sqlite3_finalize(st);
        return r;
    }

    long Contar(ado::Connection& c, const std::string& tabla) {
        ado::Recordset rs;
        rs.Open("SELECT Count(*) FROM " + tabla, c);
        return static_cast<long>(rs.Fields(0L).Value().numero());
    }
    long Contar(const std::string& tabla) { return Contar(cx, tabla); }

    std::string ruta;
    ado::Connection cx;
};

}  // namespace pruebas_ado
