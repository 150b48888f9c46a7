// Opening files, error mapping and the error list, and two workstations on one file.
#include <fstream>
#include <functional>
#include <optional>

#include "BaseTemporal.h"
#include "ado/Carpetas.h"
#include "comun/BaseDatosPrueba.h"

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
        // The user reads what to do; the engine's text stays in the error list for the log.
        EXPECT_EQ(e.descripcion, ado::ExplicacionFallo(SQLITE_NOTADB));
        ASSERT_EQ(c.Errors().size(), 1u);
        EXPECT_NE(c.Errors().front().descripcion.find("not a database"), std::string::npos);
    }
    EXPECT_FALSE(c.Abierta());
    std::filesystem::remove(basura);

    c.Open(ruta);
    EXPECT_TRUE(c.Abierta());
    EXPECT_EQ(c.Fichero(), ruta);
    c.Close();
    EXPECT_EQ(NumeroDeError([&] { c.Execute("DELETE FROM T"); }), ado::errores::Cerrado);
}

// A file a newer SQLite wrote is refused as of a newer format, with what to install, whether this
// SQLite cannot read it or reads it but cannot write it; the file is left as it was. A header that
// declares only what this SQLite knows (the write-ahead log's version 2) opens as usual.
TEST_F(Conexion, UnFicheroDeFormatoMasNuevoSeDiceComoTal) {
    cx.Close();
    const auto original = [&] {
        std::ifstream f(ruta, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }();
    struct Caso {
        const char* nombre;
        std::streamoff posicion;
        std::string bytes;
        bool masNuevo;
    };
    const Caso casos[] = {
        {"versión de escritura 3", 18, "\x03", true},
        {"versión de lectura 3", 19, "\x03", true},
        {"versiones 200", 18, "\xC8\xC8", true},
        {"formato de esquema 5", 44, std::string("\0\0\0\x05", 4), true},
        {"versiones 2, de registro anticipado", 18, "\x02\x02", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::string cabecera = original;
        cabecera.replace(static_cast<std::size_t>(c.posicion), c.bytes.size(), c.bytes);
        std::ofstream(ruta, std::ios::binary | std::ios::trunc) << cabecera;
        ado::Connection otra;
        try {
            otra.Open(ruta);
            EXPECT_FALSE(c.masNuevo) << "opened";
            EXPECT_EQ(Contar(otra, "T"), 1);
        } catch (const vb::ErrorVB& e) {
            EXPECT_TRUE(c.masNuevo) << e.descripcion;
            EXPECT_EQ(e.numero, ado::errores::Bloqueo);
            EXPECT_EQ(e.descripcion, ado::ExplicacionFallo(SQLITE_FORMAT));
            EXPECT_FALSE(otra.Abierta());
            ASSERT_EQ(otra.Errors().size(), 1u);
            EXPECT_EQ(otra.Errors().front().explicacion, ado::ExplicacionFallo(SQLITE_FORMAT));
            EXPECT_NE(otra.Errors().front().descripcion.find(sqlite3_libversion()), std::string::npos);
        }
        otra.Close();
        if (c.masNuevo) {
            std::ifstream f(ruta, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), cabecera);
        }
    }
    const std::string texto = ado::ExplicacionFallo(SQLITE_FORMAT);
    EXPECT_NE(texto.find("formato más nuevo"), std::string::npos) << texto;
    EXPECT_NE(texto.find(std::string("(SQLite ") + sqlite3_libversion() + ")"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("dañada"), std::string::npos) << texto;
    std::ofstream(ruta, std::ios::binary | std::ios::trunc) << original;
    cx.Open(ruta);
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

// A statement run row after row is kept prepared: each run takes its own values and counts its own
// rows, a run that failed (a taken key, a value missing) leaves nothing for the next, and the same text
// still works once its table is made again and on the next file opened.
TEST_F(Conexion, UnaSentenciaRepetidaTomaCadaVezSusValores) {
    const std::string insertar = "INSERT INTO T (Id, Nombre) VALUES (?, ?)";
    const std::string cambiar = "UPDATE T SET Nombre = ? WHERE Id >= ?";
    EXPECT_EQ(cx.Execute(insertar, {vb::Variant(2.0), vb::Variant("b")}), 1);
    EXPECT_NE(NumeroDeError([&] { cx.Execute(insertar, {vb::Variant(2.0), vb::Variant("x")}); }), 0);
    EXPECT_EQ(cx.Execute(insertar, {vb::Variant(3.0), vb::Variant("c")}), 1);
    EXPECT_EQ(NumeroDeError([&] { cx.Execute(insertar, {vb::Variant(4.0)}); }), ado::errores::Sintaxis);
    EXPECT_EQ(cx.Execute(insertar, {vb::Variant(5.0), vb::Variant(vb::Null)}), 1);
    EXPECT_EQ(cx.Execute(cambiar, {vb::Variant("z"), vb::Variant(3.0)}), 2);
    EXPECT_EQ(cx.Execute(cambiar, {vb::Variant("y"), vb::Variant(5.0)}), 1);
    EXPECT_EQ(Crudo("SELECT group_concat(Id || '=' || Nombre, ' ') FROM (SELECT * FROM T ORDER BY Id)"),
              "1.0=a 2.0=b 3.0=z 5.0=y");

    cx.EjecutarNativo("DROP TABLE T; CREATE TABLE T (Nombre TEXT(20), Id DOUBLE PRIMARY KEY)");
    EXPECT_EQ(cx.Execute(insertar, {vb::Variant(6.0), vb::Variant("f")}), 1);
    EXPECT_EQ(Crudo("SELECT group_concat(Id || '=' || Nombre, ' ') FROM T"), "6.0=f");

    const std::string otro = FicheroTemporal("otro");
    cx.Close();
    cx.Open(otro, true);
    cx.EjecutarNativo("CREATE TABLE T (Id DOUBLE PRIMARY KEY, Nombre TEXT(20))");
    EXPECT_EQ(cx.Execute(insertar, {vb::Variant(7.0), vb::Variant("g")}), 1);
    EXPECT_EQ(cx.Execute(cambiar, {vb::Variant("h"), vb::Variant(0.0)}), 1);
    EXPECT_EQ(Crudo("SELECT group_concat(Id || '=' || Nombre, ' ') FROM T"), "7.0=h");
    cx.Close();
    std::filesystem::remove(otro);
    cx.Open(ruta);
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

// A file left in write-ahead mode goes back to the rollback journal (the only one that works in a
// shared folder), and every commit is written through.
TEST_F(Conexion, AlAbrirDiarioDeReversionYEscrituraCompleta) {
    cx.Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(ruta.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    cx.Open(ruta);
    auto pragma = [&](const char* p) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(cx.Nativo(), p, -1, &st, nullptr);
        std::string r =
            sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
        sqlite3_finalize(st);
        return r;
    };
    EXPECT_EQ(pragma("PRAGMA journal_mode"), "delete");
    EXPECT_EQ(pragma("PRAGMA synchronous"), "2");
    EXPECT_FALSE(std::filesystem::exists(ruta + "-wal"));
}

// Failures of the file itself reach the user in Spanish with what to do; the engine's own text stays
// in the error list, which is what the error log keeps.
TEST_F(Conexion, FallosDelFicheroEnEspanolConElTextoOriginalEnLaLista) {
    struct Caso {
        const char* caso;
        int codigo;
        const char* original;
        std::function<void()> provocar;
    };
    ado::Connection otra;
    otra.Open(ruta);
    const Caso casos[] = {
        {"bloqueada", SQLITE_BUSY, "locked",
         [&] {
             otra.TiempoEsperaBloqueo(0);
             cx.BeginTrans();
             try {
                 otra.Execute("INSERT INTO T VALUES (5, 'e')");
             } catch (...) {
                 cx.RollbackTrans();
                 throw;
             }
         }},
        {"llena", SQLITE_FULL, "full",
         [&] {
             otra.EjecutarNativo("PRAGMA max_page_count = 2");
             otra.Execute("INSERT INTO T VALUES (6, ?)", {vb::Variant(std::string(20000, 'x'))});
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        try {
            c.provocar();
            ADD_FAILURE() << "no error";
        } catch (const vb::ErrorVB& e) {
            EXPECT_EQ(e.numero, ado::errores::Bloqueo);
            EXPECT_EQ(e.descripcion, ado::ExplicacionFallo(c.codigo));
            EXPECT_FALSE(e.descripcion.empty());
            ASSERT_EQ(otra.Errors().size(), 1u);
            EXPECT_NE(otra.Errors().front().descripcion.find(c.original), std::string::npos)
                << otra.Errors().front().descripcion;
            EXPECT_EQ(otra.Errors().front().explicacion, e.descripcion);
        }
    }
    // Other failures keep their own text.
    EXPECT_TRUE(ado::ExplicacionFallo(SQLITE_CONSTRAINT).empty());
    otra.Close();
}

TEST_F(Conexion, PuedeEscribirSalvoEnUnFicheroDeSoloLectura) {
    EXPECT_TRUE(cx.PuedeEscribir());
    EXPECT_EQ(cx.NivelTransaccion(), 0);
    EXPECT_EQ(Contar("T"), 1);
    // Another workstation holding the lock does not make the file read-only.
    ado::Connection otra;
    otra.Open(ruta);
    otra.BeginTrans();
    cx.TiempoEsperaBloqueo(0);
    EXPECT_TRUE(cx.PuedeEscribir());
    otra.RollbackTrans();
    otra.Close();
    cx.Close();

    comun::ProtegerContraEscritura proteccion(ruta);
    if (!proteccion.Activa()) GTEST_SKIP() << "this machine cannot make a file read-only for this user";
    cx.Open(ruta);
    EXPECT_FALSE(cx.PuedeEscribir());
    try {
        cx.Execute("INSERT INTO T VALUES (2, 'b')");
        ADD_FAILURE() << "no error";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.descripcion, ado::ExplicacionFallo(SQLITE_READONLY));
        EXPECT_NE(cx.Errors().front().descripcion.find("readonly"), std::string::npos);
    }
    cx.Close();
}

// A write that fails on the file says what the folder shows: a folder moved away (or the file deleted)
// while the connection is open is told as gone, never as read-only; a folder this user cannot write as
// such, never as missing; a read-only file in a writable folder keeps its own sentence.
TEST_F(Conexion, UnaCarpetaQueFaltaYUnaSinPermisoSeDistinguen) {
    cx.Close();
    const std::filesystem::path carpeta = ruta + ".carpeta";
    const std::filesystem::path apartada = ruta + ".apartada";
    const std::filesystem::path fichero = carpeta / "VEXA BD DES.mdb";
    struct Caso {
        const char* nombre;
        std::function<bool()> estropear;  // false when this machine cannot set the case up
        std::function<void()> arreglar;
        std::string explicacion;
    };
    std::optional<comun::ProtegerContraEscritura> proteccion;
    const Caso casos[] = {
        {"carpeta movida",
         [&] {
             std::filesystem::rename(carpeta, apartada);
             return true;
         },
         [&] { std::filesystem::rename(apartada, carpeta); },
         ado::ExplicacionCarpeta(ado::EstadoCarpeta::NoEncontrada)},
        {"fichero borrado",
         [&] {
             std::filesystem::remove(fichero);
             return true;
         },
         [] {}, ado::ExplicacionCarpeta(ado::EstadoCarpeta::NoEncontrada)},
        {"carpeta sin permiso",
         [&] {
             proteccion.emplace(carpeta);
             return proteccion->Activa();
         },
         [&] { proteccion.reset(); }, ado::ExplicacionCarpeta(ado::EstadoCarpeta::SinPermiso)},
        {"fichero de sólo lectura",
         [&] {
             proteccion.emplace(fichero);
             return proteccion->Activa();
         },
         [&] { proteccion.reset(); }, ado::ExplicacionFallo(SQLITE_READONLY)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::filesystem::create_directories(carpeta);
        std::filesystem::copy_file(ruta, fichero, std::filesystem::copy_options::overwrite_existing);
        ado::Connection otra;
        const bool abiertaAntes = std::string(c.nombre) != "fichero de sólo lectura";
        if (abiertaAntes) otra.Open(fichero.string());
        if (!c.estropear()) continue;
        if (!abiertaAntes) otra.Open(fichero.string());
        try {
            otra.Execute("INSERT INTO T VALUES (2, 'b')");
            ADD_FAILURE() << "no error";
        } catch (const vb::ErrorVB& e) {
            EXPECT_EQ(e.numero, ado::errores::Bloqueo);
            EXPECT_EQ(e.descripcion, c.explicacion);
        }
        otra.Close();
        c.arreglar();
    }
    std::filesystem::remove_all(carpeta);
    cx.Open(ruta);
}

// A statement opened with parameters is prepared once and reused with other values.
TEST_F(Conexion, RecordsetConParametrosReutilizaLaSentencia) {
    cx.Execute("INSERT INTO T VALUES (2, 'b')");
    for (double id : {1.0, 2.0, 3.0}) {
        ado::Recordset rs;
        rs.Open("SELECT Nombre FROM T WHERE Id = ?", cx, ado::adOpenKeyset, ado::adLockOptimistic,
                {vb::Variant(id)});
        if (id == 3.0) {
            EXPECT_TRUE(rs.Eof());
            continue;
        }
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs["Nombre"], vb::Variant(id == 1.0 ? "a" : "b"));
        rs.Fields("Nombre").Value(vb::Variant(id == 1.0 ? "A" : "B"));
        rs.Update();
    }
    EXPECT_EQ(Crudo("SELECT Nombre FROM T WHERE Id = 1"), "A");
    EXPECT_EQ(Crudo("SELECT Nombre FROM T WHERE Id = 2"), "B");
    ado::Recordset rs;
    rs.Open("SELECT Nombre FROM T WHERE Id = ?", cx, ado::adOpenKeyset, ado::adLockOptimistic,
            {vb::Variant(1.0)});
    EXPECT_EQ(rs["Nombre"], vb::Variant("A"));
    rs.Close();
    // A read is found again by its text: still with its values, its count of them checked, and on
    // the connection as it is now.
    for (double id : {2.0, 1.0}) {
        rs.Open("SELECT Nombre FROM T WHERE Id = ?", cx, ado::adOpenStatic, ado::adLockReadOnly,
                {vb::Variant(id)});
        EXPECT_EQ(rs["Nombre"], vb::Variant(id == 1.0 ? "A" : "B"));
    }
    EXPECT_EQ(NumeroDeError([&] {
                  rs.Open("SELECT Nombre FROM T WHERE Id = ?", cx, ado::adOpenStatic, ado::adLockReadOnly,
                          {});
              }),
              ado::errores::Sintaxis);
    cx.Close();
    cx.Open(ruta);
    cx.Execute("UPDATE T SET Nombre = 'otra' WHERE Id = 1");
    rs.Open("SELECT Nombre FROM T WHERE Id = ?", cx, ado::adOpenStatic, ado::adLockReadOnly,
            {vb::Variant(1.0)});
    EXPECT_EQ(rs["Nombre"], vb::Variant("otra"));
}

TEST_F(Conexion, RecordsetDeUnaConexionCerradaNoSigueTrabajando) {
    ado::Recordset rs;
    rs.Open("T", cx, ado::adOpenKeyset, ado::adLockOptimistic);
    cx.Close();
    EXPECT_EQ(NumeroDeError([&] { rs.MoveFirst(); }), ado::errores::Cerrado);
    EXPECT_EQ(NumeroDeError([&] { rs.Open("T", cx); }), ado::errores::Cerrado);
}

}  // namespace
