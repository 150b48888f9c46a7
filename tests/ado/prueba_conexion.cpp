// Opening files, error mapping and the error list, and two workstations on one file.
#include <fstream>

#include "BaseTemporal.h"

using namespace pruebas_ado;

namespace {

class Conexion : public BaseTemporal {
protected:
    void SetUp() override {
        BaseTemporal::SetUp();
        cx.EjecutarNativo(
            "CREATE TABLE T (Id DOUBLE PRIMARY KEY, Nombre TEXT(20)); INSERT INTO T VALUES (1, 'a')");
    }
};

TEST_F(Conexion, AbrirSoloFicherosQueSonBasesDeDatos) {
    ado::Connection c;
    const std::string falta = FicheroTemporal("falta");
    EXPECT_EQ(NumeroDeError([&] { c.Open(falta); }), ado::errores::Bloqueo);
    EXPECT_FALSE(c.Abierta());
    EXPECT_FALSE(std::filesystem::exists(falta));  // never created without asking

    const std::string basura = FicheroTemporal("basura");
    {
        std::ofstream f(basura);
        f << std::string(4096, 'x');
    }
    try {
        c.Open(basura);
        ADD_FAILURE() << "no error";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.numero, ado::errores::Bloqueo);
        EXPECT_EQ(e.fuente, "Conexion");
        EXPECT_NE(e.descripcion.find("not a database"), std::string::npos) << e.descripcion;
    }
    EXPECT_FALSE(c.Abierta());
    std::filesystem::remove(basura);

    c.Open(ruta);
    EXPECT_TRUE(c.Abierta());
    EXPECT_EQ(c.Fichero(), ruta);
    c.Close();
    EXPECT_EQ(NumeroDeError([&] { c.Execute("DELETE FROM T"); }), ado::errores::Cerrado);
}

TEST_F(Conexion, ErroresDeSentenciaSeClasificanYQuedanEnLaLista) {
    struct Caso {
        const char* sentencia;
        long numero;
    } casos[] = {
        {"SELEC * FROM T", ado::errores::Sintaxis},
        {"SELECT * FROM NoExiste", ado::errores::Sintaxis},
        {"SELECT NoExiste FROM T", ado::errores::Sintaxis},
        {"INSERT INTO T (Id, Nombre) VALUES (1, 'b')", ado::errores::ClaveDuplicada},
        {"INSERT INTO T (Id, Nombre) VALUES (2, 'demasiado largo para nada')",
         0},  // SQLite itself does not check
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sentencia);
        EXPECT_EQ(NumeroDeError([&] { cx.Execute(c.sentencia); }), c.numero);
        if (c.numero) {
            ASSERT_EQ(cx.Errors().size(), 1u);
            EXPECT_FALSE(cx.Errors()[0].descripcion.empty());
        } else {
            EXPECT_TRUE(cx.Errors().empty());
        }
    }
}

TEST_F(Conexion, LaListaDeErroresSeVaciaConLaSentenciaSiguientePeroNoAlDeshacer) {
    cx.BeginTrans();
    EXPECT_NE(NumeroDeError([&] { cx.Execute("INSERT INTO T (Id) VALUES (1)"); }), 0);
    cx.RollbackTrans();
    ASSERT_EQ(cx.Errors().size(), 1u);
    EXPECT_EQ(cx.Errors()[0].numero, ado::errores::NativoClaveDuplicada);
    cx.Execute("UPDATE T SET Nombre = 'b'");
    EXPECT_TRUE(cx.Errors().empty());
    EXPECT_NE(NumeroDeError([&] { cx.Execute("SELECT x FROM T"); }), 0);
    cx.LimpiarErrores();
    EXPECT_TRUE(cx.Errors().empty());
}

TEST_F(Conexion, ParametrosSeEnlazanSinTocarElTexto) {
    const std::string raro = "x'); DROP TABLE T; --";
    EXPECT_EQ(cx.Execute("INSERT INTO T (Id, Nombre) VALUES (?, ?)", {vb::Variant(2.0), vb::Variant(raro)}),
              1);
    EXPECT_EQ(Crudo("SELECT Nombre FROM T WHERE Id = 2"), raro);
    EXPECT_EQ(NumeroDeError([&] { cx.Execute("UPDATE T SET Nombre = ? WHERE Id = ?", {vb::Variant("z")}); }),
              ado::errores::Sintaxis);
    EXPECT_EQ(Crudo("SELECT Nombre FROM T WHERE Id = 1"), "a");
}

TEST_F(Conexion, ElSegundoPuestoEsperaAlPrimeroYFallaComoBloqueoSiNoLlegaASuTurno) {
    ado::Connection otra;
    otra.Open(ruta);
    otra.TiempoEsperaBloqueo(50);  // a short wait: the lock is not released while this test waits
    cx.BeginTrans();
    cx.Execute("INSERT INTO T VALUES (2, 'b')");

    EXPECT_EQ(NumeroDeError([&] { otra.BeginTrans(); }), ado::errores::Bloqueo);
    EXPECT_EQ(otra.NivelTransaccion(), 0);
    EXPECT_EQ(otra.Errors().size(), 1u);
    EXPECT_EQ(NumeroDeError([&] { otra.Execute("INSERT INTO T VALUES (3, 'c')"); }), ado::errores::Bloqueo);
    // Reading goes on and sees the file as it was before the first workstation's transaction.
    EXPECT_EQ(Contar(otra, "T"), 1);

    cx.CommitTrans();
    EXPECT_EQ(otra.BeginTrans(), 1);
    otra.Execute("INSERT INTO T VALUES (3, 'c')");
    otra.CommitTrans();
    EXPECT_EQ(Contar("T"), 3);
}

TEST_F(Conexion, RecordsetDeUnaConexionCerradaNoSigueTrabajando) {
    ado::Recordset rs;
    rs.Open("T", cx, ado::adOpenKeyset, ado::adLockOptimistic);
    cx.Close();
    EXPECT_EQ(NumeroDeError([&] { rs.MoveFirst(); }), ado::errores::Cerrado);
    EXPECT_EQ(NumeroDeError([&] { rs.Open("T", cx); }), ado::errores::Cerrado);
}

}  // namespace
