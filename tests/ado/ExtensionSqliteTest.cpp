// The standard sqlite3 shell opens a new gin database once the vexa_sqlite extension is loaded: the
// collated keys read, the database checks out, and translated statements run there as in the program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ado/TraductorJet.h"
#include "comun/BaseDatosPrueba.h"
#include "comun/Pdf.h"
#include "vb/Conversion.h"

namespace {

// In the sanitizers' build the extension needs their runtime in the shell, which is not built with it.
std::string PrecargaSanitizador() {
#ifdef VEXA_PRECARGA_SANITIZADOR
    return "LD_PRELOAD='" VEXA_PRECARGA_SANITIZADOR "' ASAN_OPTIONS=detect_leaks=0 ";
#else
    return {};
#endif
}

class ExtensionSqlite : public ::testing::Test {
protected:
    // What the shell prints for `sql`, with or without the extension loaded.
    std::string Shell(const std::string& sql, bool conExtension = true) {
        const auto guion = base.Carpeta() / "orden.sql";
        std::ofstream(guion) << sql << "\n";
        std::string carga =
            conExtension ? " -cmd '.load " + std::string(VEXA_EXTENSION_SQLITE_RUTA) + "'" : "";
        return comun::SalidaDe(PrecargaSanitizador() + "sqlite3 -batch" + carga + " '" +
                               base.Fichero().string() + "' < '" + guion.string() + "' 2>&1");
    }
    comun::BaseDatosPrueba base;
};

TEST_F(ExtensionSqlite, ElShellAbreYCompruebaUnaBaseNueva) {
    const std::string cuenta = "SELECT count(*) FROM Comunidades_Autonomas;";
    EXPECT_THAT(Shell(cuenta, false), ::testing::HasSubstr("no such collation sequence: ES"));

    ado::Recordset rs;
    rs.Open("SELECT Count(*) AS N FROM Comunidades_Autonomas", base.Conexion(), ado::adOpenStatic,
            ado::adLockReadOnly);
    const std::string filas = std::to_string(static_cast<long>(rs["N"].numero()));
    ASSERT_NE(filas, "0");
    EXPECT_EQ(Shell(cuenta), filas + "\n");
    EXPECT_EQ(Shell("PRAGMA integrity_check;"), "ok\n");
    // A key with trailing blanks and in another case is the same key, through the index.
    EXPECT_EQ(Shell("SELECT count(*) FROM Comunidades_Autonomas WHERE Codigo_Comunidad = '01  ';"), "1\n");
    EXPECT_EQ(Shell("SELECT count(*) FROM Comunidades_Autonomas WHERE Codigo_Comunidad = ' 01';"), "0\n");
}

// A statement as the translator writes it gives in the shell what it gives in the program.
TEST_F(ExtensionSqlite, LasSentenciasTraducidasCorrenEnElShell) {
    const std::string jet =
        "SELECT First(Descripcion) & '|' & Str(Count(*)) & '|' & Format(#10/22/2023# - 7, 'dd/mm/yyyy') & "
        "'|' & "
        "(Codigo_Comunidad LIKE '0#') FROM Comunidades_Autonomas WHERE Descripcion LIKE '[t-z]*' AND "
        "Codigo_Comunidad = '01' GROUP BY Codigo_Comunidad";
    ado::Recordset rs;
    rs.Open(jet, base.Conexion(), ado::adOpenStatic, ado::adLockReadOnly);
    ASSERT_FALSE(rs.Eof());
    const std::string esperado = vb::CStr(rs.Fields(0).Value());
    EXPECT_THAT(esperado, ::testing::EndsWith("| 1|15/10/2023|-1"));
    EXPECT_EQ(Shell(ado::TraducirJet(jet) + ";"), esperado + "\n");
}

}  // namespace
