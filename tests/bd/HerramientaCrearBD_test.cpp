// The vexa-crearbd command, run as a gin's administrator runs it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSettings>
#include <fstream>
#include <functional>
#include <sstream>

#include "bd/ClaveRegistrada.h"
#include "bd/ConsultaNativa.h"
#include "bd/CrearBD.h"
#include "comun/BaseDatosPrueba.h"
#include "seguridad/FicheroClaves.h"
#include "seguridad/basAlgoritmosSeguridad.h"

extern char** environ;

namespace {

using comun::CarpetaTemporal;

struct Resultado {
    int codigo = -1;
    std::string salida, errores;
};

std::string Leer(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class HerramientaCrearBD : public ::testing::Test {
protected:
    std::filesystem::path Carpeta() const { return raiz.Ruta() / "Desmotadora 01"; }
    std::filesystem::path Ini() const { return raiz.Ruta() / "config" / "VEXADesmotadora2017.ini"; }

    // Runs the tool with its own XDG_CONFIG_HOME, capturing both outputs.
    Resultado Ejecutar(std::vector<std::string> argumentos) {
        argumentos.insert(argumentos.begin(), VEXA_CREARBD);
        std::vector<char*> argv;
        for (auto& a : argumentos) argv.push_back(a.data());
        argv.push_back(nullptr);

        // A machine of its own: no key file named, as on a fresh installation.
        std::vector<std::string> entorno = {"XDG_CONFIG_HOME=" + (raiz.Ruta() / "config").string()};
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind("XDG_CONFIG_HOME=", 0) != 0 &&
                std::string_view(*e).rfind("VEXA_CLAVES_SEGURIDAD=", 0) != 0)
                entorno.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : entorno) envp.push_back(e.data());
        envp.push_back(nullptr);

        const auto salida = raiz.Ruta() / "salida.txt", errores = raiz.Ruta() / "errores.txt";
        posix_spawn_file_actions_t acciones;
        posix_spawn_file_actions_init(&acciones);
        posix_spawn_file_actions_addopen(&acciones, 1, salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&acciones, 2, errores.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid;
        Resultado r;
        int rc = posix_spawn(&pid, argv[0], &acciones, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&acciones);
        if (rc != 0) {
            ADD_FAILURE() << "no se pudo lanzar " << argv[0];
            return r;
        }
        int estado = 0;
        waitpid(pid, &estado, 0);
        r.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
        r.salida = Leer(salida);
        r.errores = Leer(errores);
        return r;
    }
    std::vector<std::string> Basicos() {
        return {"--carpeta", Carpeta().string(), "--factoria",       "07", "--campana",
                "2024",      "--nombre",         "Desmotadora Norte"};
    }
    CarpetaTemporal raiz;
};

TEST_F(HerramientaCrearBD, CreaRegistraYCuentaLoQueHizo) {
    auto r = Ejecutar(Basicos());
    ASSERT_EQ(r.codigo, 0) << r.errores;
    const auto fichero = Carpeta() / "VEXA BD DES.mdb";
    EXPECT_TRUE(std::filesystem::exists(fichero));
    EXPECT_NE(r.salida.find(fichero.string()), std::string::npos) << r.salida;
    EXPECT_NE(r.salida.find("Factoria0700"), std::string::npos) << r.salida;
    EXPECT_NE(r.salida.find("ADMIN"), std::string::npos) << r.salida;
    // The gin's own key, made beside its database, and what the installer is to do with it.
    const auto claves = Carpeta() / "VEXADesmotadora2017-claves.ini";
    EXPECT_NE(r.salida.find("Clave de los códigos de seguridad: " + claves.string() + " (nueva, al azar)\n"),
              std::string::npos)
        << r.salida;
    EXPECT_NE(r.salida.find("El mismo fichero\n  va junto a la base de datos de cada puesto"),
              std::string::npos)
        << r.salida;
    EXPECT_NE(r.salida.find("el fichero de clave de la O.R.V., póngalo en lugar de este antes de\n  imprimir "
                            "ningún documento"),
              std::string::npos)
        << r.salida;
    EXPECT_TRUE(std::filesystem::exists(claves));
    // Nothing was registered before: no warning.
    EXPECT_EQ(r.errores, "");

    QSettings ajustes(QString::fromStdString(Ini().string()), QSettings::IniFormat);
    EXPECT_EQ(ajustes.value("Comun/TotalFactorias").toString(), "01");
    EXPECT_EQ(ajustes.value("Comun/Factoria01").toString(), "0700");
    EXPECT_EQ(ajustes.value("Factoria0700/NombreFactoria").toString(), "DESMOTADORA NORTE");
    EXPECT_EQ(ajustes.value("Factoria0700/DirectorioBD").toString().toStdString(), Carpeta().string() + "/");

    ado::Connection c;
    c.Open(fichero.string());
    EXPECT_EQ(*prueba_bd::Valor(
                  c.Nativo(), "SELECT Codigo_Factoria || '/' || Campaña FROM Configuracion_VEXA_Desmotadora"),
              "07/2024");
    // The gin records which key is its own: the fingerprint of the one made beside it, not the key.
    EXPECT_EQ(bd::HuellaRegistrada(c), vexa::HuellaClave(vexa::LeerClavesSeguridad(claves)));
    EXPECT_EQ(*prueba_bd::Valor(c.Nativo(), "SELECT COUNT(*) FROM Clave_Seguridad_Factoria"), "1");
}

namespace {

std::string ContraseñaAdmin(const std::string& salida) {
    const std::string marca = "Usuario ADMIN, contraseña: ";
    const auto p = salida.find(marca);
    return p == std::string::npos ? std::string() : salida.substr(p + marca.size(), 4);
}

}  // namespace

// A new gin gets a random key of its own beside its database, the one the ADMIN password it tells
// comes from; a key file already in force is kept (never written over, not even by another run), and
// two gins get two keys.
TEST_F(HerramientaCrearBD, CadaDesmotadoraNuevaTieneSuClaveYNoSeEscribeEncima) {
    const auto r1 = Ejecutar(Basicos());
    ASSERT_EQ(r1.codigo, 0) << r1.errores;
    const auto claves1 = Carpeta() / vexa::NombreFicheroClaves;
    const vexa::ClaveCodigosSeguridad k1 = vexa::LeerClavesSeguridad(claves1);
    EXPECT_EQ(k1.Pesos.size(), 37u);
    EXPECT_EQ(ContraseñaAdmin(r1.salida), vexa::ClaveFactoriaCampana(k1, "07", "2024"));
    // Readable by whoever reads the database beside it, but no other account of the system.
    EXPECT_EQ(
        std::filesystem::status(claves1).permissions(),
        std::filesystem::status(Carpeta() / "VEXA BD DES.mdb").permissions() & std::filesystem::perms(0660));
    const std::string texto1 = Leer(claves1);

    // Run again, refused for the database already there, and again over a key left without its
    // database: the key stays, and so does the password.
    EXPECT_EQ(Ejecutar(Basicos()).codigo, 1);
    EXPECT_EQ(Leer(claves1), texto1);
    std::filesystem::remove(Carpeta() / "VEXA BD DES.mdb");
    const auto r2 = Ejecutar(Basicos());
    ASSERT_EQ(r2.codigo, 0) << r2.errores;
    EXPECT_EQ(Leer(claves1), texto1);
    EXPECT_NE(r2.salida.find("Clave de los códigos de seguridad: " + claves1.string() +
                             " (ya existía: se conserva)\n"),
              std::string::npos)
        << r2.salida;
    EXPECT_EQ(ContraseñaAdmin(r2.salida), ContraseñaAdmin(r1.salida));

    // Another gin, another key.
    const auto otra = raiz.Ruta() / "Desmotadora 02";
    const auto r3 =
        Ejecutar({"--carpeta", otra.string(), "--factoria", "07", "--campana", "2024", "--nombre", "Sur"});
    ASSERT_EQ(r3.codigo, 0) << r3.errores;
    EXPECT_NE(vexa::LeerClavesSeguridad(otra / vexa::NombreFicheroClaves).Pesos, k1.Pesos);

    // A key in force from the user's configuration folder (the authority's, say) is the gin's: none is
    // made, and the tool says to copy it beside the database.
    const auto tercera = raiz.Ruta() / "Desmotadora 03";
    const auto deUsuario = raiz.Ruta() / "config" / vexa::NombreFicheroClaves;
    std::filesystem::copy_file(claves1, deUsuario);
    const auto r4 = Ejecutar(
        {"--carpeta", tercera.string(), "--factoria", "09", "--campana", "2024", "--nombre", "Este"});
    ASSERT_EQ(r4.codigo, 0) << r4.errores;
    EXPECT_FALSE(std::filesystem::exists(tercera / vexa::NombreFicheroClaves));
    EXPECT_EQ(ContraseñaAdmin(r4.salida), vexa::ClaveFactoriaCampana(k1, "09", "2024"));
    EXPECT_NE(r4.salida.find("Clave de los códigos de seguridad: " + deUsuario.string() +
                             " (ya existía: se conserva)"),
              std::string::npos)
        << r4.salida;
    EXPECT_NE(r4.salida.find("Copie el\n  fichero de la clave junto a la base de datos."), std::string::npos)
        << r4.salida;
}

// A new campaign's database made with the gin code of one already registered takes its entry over:
// the tool says so, naming the folder the log-on no longer offers.
TEST_F(HerramientaCrearBD, AvisaAlCambiarLaCarpetaDeUnaFactoriaRegistrada) {
    ASSERT_EQ(Ejecutar(Basicos()).codigo, 0);
    const auto nueva = raiz.Ruta() / "Campaña 2025";
    auto r =
        Ejecutar({"--carpeta", nueva.string(), "--factoria", "07", "--campana", "2025", "--nombre", "Norte"});
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_NE(r.errores.find("aviso: la entrada Factoria0700 de la configuración local apuntaba a " +
                             Carpeta().string() + "/"),
              std::string::npos)
        << r.errores;
    QSettings ajustes(QString::fromStdString(Ini().string()), QSettings::IniFormat);
    EXPECT_EQ(ajustes.value("Factoria0700/DirectorioBD").toString().toStdString(), nueva.string() + "/");
}

// A key that cannot be the gin's, found where the new gin's key goes, or a database already there with
// no key beside it: refused before anything is made or registered, in words that say what to do; done
// that, the same command succeeds.
TEST_F(HerramientaCrearBD, SinUnaClaveQueSirvaNoSeHaceNiRegistraNada) {
    const auto fichero = Carpeta() / "VEXA BD DES.mdb";
    const auto claves = Carpeta() / vexa::NombreFicheroClaves;
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        std::vector<std::string> dice;
        std::function<void()> salida;
    };
    const Caso casos[] = {
        {"un fichero de clave mal formado",
         [&] {
             std::filesystem::create_directories(Carpeta());
             std::ofstream(claves) << "[Pesos]\nValores=1,2,3\n";
         },
         {"no es válida: falta la entrada [Constantes] A",
          "no se ha creado la base de datos ni se ha registrado la factoría. Ponga en ese lugar el fichero "
          "de "
          "la clave de esta desmotadora, o retire lo que hay en él"},
         [&] { std::filesystem::remove(claves); }},
        {"una carpeta donde va la clave",
         [&] { std::filesystem::create_directories(claves); },
         {"no es válida: no es un fichero", "no se ha creado la base de datos ni se ha registrado"},
         [&] { std::filesystem::remove(claves); }},
        // A run stopped between its database and its key, or a key taken away.
        {"una base de datos sin su clave",
         [&] {
             ASSERT_EQ(Ejecutar(Basicos()).codigo, 0);
             std::filesystem::remove(claves);
             std::filesystem::remove(Ini());
         },
         {"Ya existe la base de datos", "esa base de datos no tiene junto a ella el fichero de su clave",
          "si la dejó una orden anterior interrumpida, retírela y repita la orden"},
         [&] { std::filesystem::remove(fichero); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::filesystem::remove_all(Carpeta());
        std::filesystem::remove(Ini());
        c.preparar();
        const bool habiaBase = std::filesystem::exists(fichero);
        const std::string base = habiaBase ? Leer(fichero) : std::string();
        const auto r = Ejecutar(Basicos());
        EXPECT_EQ(r.codigo, 1);
        for (const std::string& d : c.dice) EXPECT_NE(r.errores.find(d), std::string::npos) << r.errores;
        EXPECT_EQ(r.salida.find("Usuario ADMIN"), std::string::npos) << r.salida;
        // Nothing made, nothing left half made, nothing registered.
        EXPECT_FALSE(std::filesystem::exists(Ini()));
        EXPECT_EQ(std::filesystem::exists(fichero), habiaBase);
        if (habiaBase) {
            EXPECT_EQ(Leer(fichero), base);
            EXPECT_FALSE(std::filesystem::exists(claves));
        }
        EXPECT_FALSE(std::filesystem::exists(fichero.string() + "-journal"));
        c.salida();
        const auto bien = Ejecutar(Basicos());
        EXPECT_EQ(bien.codigo, 0) << bien.errores;
    }
}

// A run stopped after it made the database and before it told the ADMIN password (or registered the
// gin) leaves the database marked unfinished; the same command run again finishes it: it registers the
// gin and tells the password the gin's key gives, without touching the tables. Once finished, a database
// is refused as any other. Another gin's command, or another key, finds it refused and left as it was.
TEST_F(HerramientaCrearBD, UnaOrdenInterrumpidaLaTerminaLaSiguienteYDiceLaContrasena) {
    const auto fichero = Carpeta() / "VEXA BD DES.mdb";
    const auto claves = Carpeta() / vexa::NombreFicheroClaves;
    const auto marca = [&] {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(fichero.c_str(), &db), SQLITE_OK);
        const auto v = prueba_bd::Valor(db, "PRAGMA user_version");
        sqlite3_close(db);
        return v.value_or("");
    };
    const auto interrumpir = [&] {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(fichero.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(
                      db, ("PRAGMA user_version = " + std::to_string(bd::MarcaCreacionSinTerminar)).c_str(),
                      nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        std::filesystem::remove(Ini());
    };

    // What the database itself is made with: the mark, until the tool has finished with it.
    {
        CarpetaTemporal otra;
        const auto hecha =
            bd::CrearBaseDatos(otra.Ruta(), {.codigo = "07", .campana = "2024", .nombre = "X"});
        EXPECT_TRUE(bd::CreacionSinTerminar(hecha));
        bd::TerminarCreacion(hecha);
        EXPECT_FALSE(bd::CreacionSinTerminar(hecha));
    }
    const auto primera = Ejecutar(Basicos());
    ASSERT_EQ(primera.codigo, 0) << primera.errores;
    EXPECT_EQ(marca(), "0");
    const std::string contrasena = ContraseñaAdmin(primera.salida);
    ASSERT_EQ(contrasena.size(), 4u);

    interrumpir();
    const std::string tablas = [&] {
        ado::Connection c;
        c.Open(fichero.string());
        return *prueba_bd::Valor(c.Nativo(),
                                 "SELECT COUNT(*) || '/' || MAX(Denominacion_Factoria) FROM "
                                 "Configuracion_VEXA_Desmotadora");
    }();
    // Another gin's or another campaign's command: refused, saying which command finishes it.
    auto otraCampana = Basicos();
    otraCampana[5] = "2025";
    auto r = Ejecutar(otraCampana);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_NE(r.errores.find("de la factoría 07 y la campaña 2024, que una orden anterior dejó sin terminar"),
              std::string::npos)
        << r.errores;
    EXPECT_NE(r.errores.find("--factoria 07 --campana 2024"), std::string::npos) << r.errores;
    EXPECT_EQ(r.salida.find("Usuario ADMIN"), std::string::npos) << r.salida;
    EXPECT_FALSE(std::filesystem::exists(Ini()));
    // Another key in its place: refused, the key and the database left as they are.
    const std::string clavePropia = Leer(claves);
    std::filesystem::remove(claves);
    ASSERT_TRUE(vexa::CrearFicheroClaves(claves, vexa::ClaveAleatoria(), Carpeta()));
    r = Ejecutar(Basicos());
    EXPECT_EQ(r.codigo, 1);
    EXPECT_NE(r.errores.find("su clave de los códigos de seguridad no es la del fichero " + claves.string()),
              std::string::npos)
        << r.errores;
    EXPECT_EQ(r.salida.find("Usuario ADMIN"), std::string::npos) << r.salida;
    EXPECT_EQ(marca(), std::to_string(bd::MarcaCreacionSinTerminar));
    std::filesystem::remove(claves);
    std::ofstream(claves) << clavePropia;

    // The same command finishes it and tells the same password.
    r = Ejecutar(Basicos());
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_NE(r.salida.find("La dejó sin terminar una orden anterior interrumpida: se termina ahora."),
              std::string::npos)
        << r.salida;
    EXPECT_EQ(ContraseñaAdmin(r.salida), contrasena);
    EXPECT_EQ(marca(), "0");
    QSettings ajustes(QString::fromStdString(Ini().string()), QSettings::IniFormat);
    EXPECT_EQ(ajustes.value("Factoria0700/DirectorioBD").toString().toStdString(), Carpeta().string() + "/");
    {
        ado::Connection c;
        c.Open(fichero.string());
        EXPECT_EQ(*prueba_bd::Valor(c.Nativo(),
                                    "SELECT COUNT(*) || '/' || MAX(Denominacion_Factoria) FROM "
                                    "Configuracion_VEXA_Desmotadora"),
                  tablas);
    }
    // Finished: refused as any database already there.
    r = Ejecutar(Basicos());
    EXPECT_EQ(r.codigo, 1);
    EXPECT_NE(r.errores.find("Ya existe la base de datos"), std::string::npos) << r.errores;
}

// A folder the user cannot write is said as such, in the program's words and naming the folder, with
// nothing about the key file; nothing is made.
TEST_F(HerramientaCrearBD, UnaCarpetaSinPermisoDeEscrituraSeDiceComoTal) {
    std::filesystem::create_directories(Carpeta());
    {
        comun::ProtegerContraEscritura protegida(Carpeta());
        if (!protegida.Activa()) GTEST_SKIP() << "this machine cannot make a folder read-only";
        const auto r = Ejecutar(Basicos());
        EXPECT_EQ(r.codigo, 1);
        EXPECT_NE(r.errores.find("vexa-crearbd: no se puede escribir en la carpeta \"" + Carpeta().string() +
                                 "\": "),
                  std::string::npos)
            << r.errores;
        EXPECT_NE(r.errores.find("Dé a este usuario permiso de escritura en esa carpeta"), std::string::npos)
            << r.errores;
        for (const char* nunca : {"Ponga en ese lugar el fichero", "clave", "Permission", "permitted"})
            EXPECT_EQ(r.errores.find(nunca), std::string::npos) << nunca << "\n" << r.errores;
        EXPECT_TRUE(std::filesystem::is_empty(Carpeta()));
        EXPECT_FALSE(std::filesystem::exists(Ini()));
    }
    EXPECT_EQ(Ejecutar(Basicos()).codigo, 0);
}

// Under the usual umask (022) the gin's database, its journal and the key file the tool makes are for
// the gin's users alone (0640), never for every account; a key file put in place by hand readable by
// every account is closed to them when it is the user's, and the tool says so; another user's is told.
TEST_F(HerramientaCrearBD, LaBaseSuDiarioYLaClaveNoLosLeeCualquierCuenta) {
    struct Mascara {
        mode_t antes = ::umask(022);
        ~Mascara() { ::umask(antes); }
    } mascara;
    const auto fichero = Carpeta() / "VEXA BD DES.mdb";
    const auto claves = Carpeta() / vexa::NombreFicheroClaves;
    const auto modo = [](const std::filesystem::path& f) {
        return static_cast<unsigned>(std::filesystem::status(f).permissions() & std::filesystem::perms::mask);
    };
    auto r = Ejecutar(Basicos());
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_EQ(modo(fichero), 0640u);
    EXPECT_EQ(modo(claves), 0640u);
    // A journal kept after a write takes the database's mode.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(fichero.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(db, "PRAGMA journal_mode = PERSIST; CREATE TABLE Prueba (x); DROP TABLE Prueba;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
        const std::filesystem::path diario = fichero.string() + "-journal";
        ASSERT_TRUE(std::filesystem::exists(diario));
        EXPECT_EQ(modo(diario), 0640u);
    }

    // A key file put beside the database by hand, as umask 022 leaves it.
    std::filesystem::remove_all(Carpeta());
    std::filesystem::remove(Ini());
    std::filesystem::create_directories(Carpeta());
    std::ofstream(claves) << vexa::TextoFicheroClaves(vexa::ClaveAleatoria());
    ASSERT_EQ(modo(claves), 0644u);
    r = Ejecutar(Basicos());
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_EQ(modo(claves), 0640u);
    EXPECT_EQ(modo(fichero), 0640u);
    EXPECT_NE(r.salida.find("Lo podía leer cualquier cuenta del sistema: se le ha quitado ese permiso"),
              std::string::npos)
        << r.salida;

    // Another user's: nothing the tool can do but say it.
    std::filesystem::remove_all(Carpeta());
    std::filesystem::remove(Ini());
    std::filesystem::create_directories(Carpeta());
    std::ofstream(claves) << vexa::TextoFicheroClaves(vexa::ClaveAleatoria());
    if (::chown(claves.c_str(), ::geteuid() + 1000, static_cast<gid_t>(-1)) != 0)
        GTEST_SKIP() << "this user cannot give a file to another";
    r = Ejecutar(Basicos());
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_EQ(modo(claves), 0644u);
    EXPECT_NE(r.errores.find("aviso: cualquier cuenta del sistema puede leer el fichero de la clave " +
                             claves.string()),
              std::string::npos)
        << r.errores;
}

TEST_F(HerramientaCrearBD, NoTocaUnaBaseExistente) {
    ASSERT_EQ(Ejecutar(Basicos()).codigo, 0);
    const auto fichero = Carpeta() / "VEXA BD DES.mdb";
    const auto antes = Leer(fichero);
    auto r = Ejecutar(Basicos());
    EXPECT_EQ(r.codigo, 1);
    EXPECT_NE(r.errores.find("Ya existe"), std::string::npos) << r.errores;
    EXPECT_EQ(Leer(fichero), antes);
}

// The reception deadline: 30/11 of the campaign unless given; the tool says which one it stored.
TEST_F(HerramientaCrearBD, LaFechaLimiteSeGuardaYSeDice) {
    struct Caso {
        std::vector<std::string> extra;
        std::string dicha, guardada;
    };
    const Caso casos[] = {
        {{}, "30/11/2024", "2024-11-30 00:00:00"},
        {{"--fecha-limite", "15/12/2024"}, "15/12/2024", "2024-12-15 00:00:00"},
        // The first and last days of the campaign's reception season.
        {{"--fecha-limite", "01/09/2024"}, "01/09/2024", "2024-09-01 00:00:00"},
        {{"--fecha-limite", "28/02/2025"}, "28/02/2025", "2025-02-28 00:00:00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dicha);
        std::filesystem::remove_all(Carpeta());
        auto argumentos = Basicos();
        argumentos.insert(argumentos.end(), c.extra.begin(), c.extra.end());
        auto r = Ejecutar(argumentos);
        ASSERT_EQ(r.codigo, 0) << r.errores;
        EXPECT_NE(r.salida.find("  Fecha límite de recepción: " + c.dicha + "\n"), std::string::npos)
            << r.salida;
        ado::Connection conexion;
        conexion.Open((Carpeta() / "VEXA BD DES.mdb").string());
        EXPECT_EQ(
            *prueba_bd::Valor(conexion.Nativo(), "SELECT Fecha_Limite FROM Configuracion_VEXA_Desmotadora"),
            c.guardada);
    }
    // A date that is none is refused before anything is made.
    std::filesystem::remove_all(Carpeta());
    auto argumentos = Basicos();
    argumentos.insert(argumentos.end(), {"--fecha-limite", "31/11/2024"});
    auto r = Ejecutar(argumentos);
    EXPECT_EQ(r.codigo, 2);
    EXPECT_NE(r.errores.find("La fecha límite de recepción no es una fecha"), std::string::npos) << r.errores;
    EXPECT_FALSE(std::filesystem::exists(Carpeta()));
}

// A deadline outside the campaign's reception season (its year's harvest, 1 September to the end of
// February) is another year typed by mistake: refused, saying the season, before anything is made.
TEST_F(HerramientaCrearBD, UnaFechaLimiteFueraDeLaTemporadaSeRechaza) {
    struct Caso {
        const char* campana;
        const char* fecha;
        std::string temporada;
    };
    const Caso casos[] = {
        {"2026", "01/01/2019", "del 01/09/2026 al 28/02/2027"},
        {"2024", "31/08/2024", "del 01/09/2024 al 28/02/2025"},
        {"2024", "01/03/2025", "del 01/09/2024 al 28/02/2025"},
        {"2024", "30/11/2025", "del 01/09/2024 al 28/02/2025"},
        {"2027", "01/03/2028", "del 01/09/2027 al 29/02/2028"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fecha);
        std::filesystem::remove_all(Carpeta());
        auto r = Ejecutar({"--carpeta", Carpeta().string(), "--factoria", "07", "--campana", c.campana,
                           "--nombre", "Desmotadora Norte", "--fecha-limite", c.fecha});
        EXPECT_EQ(r.codigo, 2);
        EXPECT_NE(r.errores.find(std::string("vexa-crearbd: La fecha límite de recepción ") + c.fecha +
                                 " no es de la campaña " + c.campana +
                                 ": debe caer en su temporada de "
                                 "recepción, " +
                                 c.temporada + ".\n"),
                  std::string::npos)
            << r.errores;
        EXPECT_FALSE(std::filesystem::exists(Carpeta()));
        EXPECT_FALSE(std::filesystem::exists(Ini()));
    }
}

// A company code the program's own check refuses would make a gin whose configuration can never be
// saved: refused, saying why, before anything is made. A good one in any case and with blanks around
// it is stored as the configuration window reads it.
TEST_F(HerramientaCrearBD, UnCifQueElProgramaRechazaNoCreaLaDesmotadora) {
    struct Caso {
        const char* cif;
        const char* motivo;  // empty: accepted
        const char* guardado;
    };
    const Caso casos[] = {
        {"B41999990", "Dígito de control no cumple el algoritmo.", ""},
        {"B1234567", "NIF con longitud incorrecta.", ""},
        {"B12 45674", "El CIF/NIF no puede contener espacios en blanco.", ""},
        {"12345678A", "Dígito de control no cumple el algoritmo.", ""},
        {"T1234567A", "El primer caracter no corresponde a una forma jurídica.", ""},
        {" b12345674 ", "", "B12345674"},
        {"12345678Z", "", "12345678Z"},
        {"X1234567L", "", "X1234567L"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cif);
        std::filesystem::remove_all(Carpeta());
        std::filesystem::remove_all(raiz.Ruta() / "config");
        auto argumentos = Basicos();
        argumentos.insert(argumentos.end(), {"--cif", c.cif});
        const auto r = Ejecutar(argumentos);
        if (*c.motivo) {
            EXPECT_EQ(r.codigo, 2);
            EXPECT_NE(r.errores.find(std::string("vexa-crearbd: El C.I.F./N.I.F. de la empresa \"") + c.cif +
                                     "\" no es válido: " + c.motivo),
                      std::string::npos)
                << r.errores;
            EXPECT_FALSE(std::filesystem::exists(Carpeta()));
            EXPECT_FALSE(std::filesystem::exists(Ini()));
        } else {
            ASSERT_EQ(r.codigo, 0) << r.errores;
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open((Carpeta() / "VEXA BD DES.mdb").c_str(), &db), SQLITE_OK);
            EXPECT_EQ(prueba_bd::Valor(db, "SELECT Cif_Nif_Empresa FROM Configuracion_VEXA_Desmotadora"),
                      std::optional<std::string>(c.guardado));
            sqlite3_close(db);
        }
    }
}

TEST_F(HerramientaCrearBD, LosArgumentosMalosNoCreanNada) {
    const std::vector<std::vector<std::string>> casos = {
        {"--carpeta", Carpeta().string(), "--factoria", "07", "--campana", "2024"},
        {"--carpeta", Carpeta().string(), "--factoria", "7", "--campana", "2024", "--nombre", "X"},
        {"--carpeta", Carpeta().string(), "--factoria", "07", "--campana", "24", "--nombre", "X"},
        {"--carpeta", Carpeta().string(), "--factoria", "07", "--campana", "2024", "--nombre", "X", "--otra",
         "1"},
        {"--carpeta", Carpeta().string(), "--factoria", "07", "--campana", "2024", "--nombre"},
        {"--carpeta", Carpeta().string(), "--factoria", "07", "--campana", "2024", "--nombre", "X", "--tipo",
         "5"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.size());
        auto r = Ejecutar(c);
        EXPECT_EQ(r.codigo, 2);
        EXPECT_NE(r.errores.find("Uso:"), std::string::npos) << r.errores;
        EXPECT_FALSE(std::filesystem::exists(Carpeta()));
        EXPECT_FALSE(std::filesystem::exists(Ini()));
    }
}

TEST_F(HerramientaCrearBD, CargaLasListasDeMunicipiosYSolicitantes) {
    std::filesystem::create_directories(raiz.Ruta() / "datos");
    std::ofstream(raiz.Ruta() / "datos" / "mun.csv") << "CPRO;CMUN;NOMBRE\n41;017;Brenes\n41;091;Sevilla\n";
    std::ofstream(raiz.Ruta() / "datos" / "sol.csv")
        << "Cif_Nif;Apellido1;Numero_Solicitud_Pago_Unico\n12345678Z;GARCIA;01410000123\n";
    auto args = Basicos();
    args.insert(args.end(), {"--municipios", (raiz.Ruta() / "datos" / "mun.csv").string(), "--solicitantes",
                             (raiz.Ruta() / "datos" / "sol.csv").string()});
    auto r = Ejecutar(args);
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_NE(r.salida.find("Municipios cargados: 2"), std::string::npos) << r.salida;
    EXPECT_NE(r.salida.find("Solicitantes cargados: 1"), std::string::npos) << r.salida;
}

// A wrong list leaves nothing behind, so the same command can be run again once the file is mended.
TEST_F(HerramientaCrearBD, UnaListaMalaNoDejaBaseNiRegistro) {
    std::filesystem::create_directories(raiz.Ruta() / "datos");
    const auto mun = raiz.Ruta() / "datos" / "mun.csv";
    std::ofstream(mun) << "CPRO;CMUN;NOMBRE\n41;017;Brenes\n41;xx;Sevilla\n";
    auto args = Basicos();
    args.push_back("--municipios");
    args.push_back(mun.string());
    auto r = Ejecutar(args);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_NE(r.errores.find("línea 3"), std::string::npos) << r.errores;
    EXPECT_FALSE(std::filesystem::exists(Carpeta() / "VEXA BD DES.mdb"));
    EXPECT_FALSE(std::filesystem::exists(Ini()));

    std::ofstream(mun) << "CPRO;CMUN;NOMBRE\n41;017;Brenes\n41;091;Sevilla\n";
    EXPECT_EQ(Ejecutar(args).codigo, 0);
}

// What cannot be a list (a folder, an endless device) is refused with a clear message before anything
// is made.
TEST_F(HerramientaCrearBD, UnaListaQueNoEsUnFicheroSeRechazaSinCrearNada) {
    std::filesystem::create_directories(raiz.Ruta() / "datos");
    const std::pair<std::string, std::string> casos[] = {
        {(raiz.Ruta() / "datos").string(), "no es un fichero de datos"},
        {"/dev/zero", "no es un fichero de datos"},
        {(raiz.Ruta() / "no-existe.csv").string(), "No se puede leer"},
    };
    for (const char* opcion : {"--municipios", "--solicitantes"}) {
        for (const auto& [ruta, mensaje] : casos) {
            SCOPED_TRACE(std::string(opcion) + " " + ruta);
            auto args = Basicos();
            args.insert(args.end(), {opcion, ruta});
            auto r = Ejecutar(args);
            EXPECT_EQ(r.codigo, 1);
            EXPECT_NE(r.errores.find(mensaje), std::string::npos) << r.errores;
            EXPECT_NE(r.errores.find(ruta), std::string::npos) << r.errores;
            EXPECT_FALSE(std::filesystem::exists(Carpeta() / "VEXA BD DES.mdb"));
            EXPECT_FALSE(std::filesystem::exists(Ini()));
        }
    }
}

// A run killed before it wrote anything leaves an empty file; the next run is not blocked by it, and
// says it wrote into it. A journal beside it is an unfinished write: the tool refuses and touches
// neither.
TEST_F(HerramientaCrearBD, UnFicheroVacioDeUnaOrdenInterrumpidaNoLaBloquea) {
    std::filesystem::create_directories(Carpeta());
    const auto fichero = Carpeta() / "VEXA BD DES.mdb";
    const auto diario = Carpeta() / "VEXA BD DES.mdb-journal";
    std::ofstream(fichero).close();
    std::ofstream(diario) << "restos";
    auto r = Ejecutar(Basicos());
    EXPECT_EQ(r.codigo, 1);
    EXPECT_NE(r.errores.find("diario \"" + diario.string() + "\""), std::string::npos) << r.errores;
    EXPECT_EQ(std::filesystem::file_size(fichero), 0u);
    EXPECT_EQ(Leer(diario), "restos");
    EXPECT_FALSE(std::filesystem::exists(Ini()));

    std::filesystem::remove(diario);
    r = Ejecutar(Basicos());
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_GT(std::filesystem::file_size(fichero), 0u);
    EXPECT_NE(r.salida.find("había un fichero vacío"), std::string::npos) << r.salida;
    // A new file is no reuse.
    std::filesystem::remove_all(Carpeta());
    r = Ejecutar(Basicos());
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_EQ(r.salida.find("había un fichero vacío"), std::string::npos) << r.salida;
}

TEST_F(HerramientaCrearBD, LaProvinciaYElMunicipioSeCompruebanYSeGuardan) {
    auto args = Basicos();
    args.insert(args.end(), {"--provincia", "41", "--municipio", "095"});
    auto r = Ejecutar(args);
    ASSERT_EQ(r.codigo, 0) << r.errores;
    EXPECT_NE(r.salida.find("Provincia 41, municipio 095 (UTRERA)"), std::string::npos) << r.salida;
    EXPECT_EQ(r.salida.find("--provincia"), std::string::npos) << r.salida;
    ado::Connection c;
    c.Open((Carpeta() / "VEXA BD DES.mdb").string());
    EXPECT_EQ(*prueba_bd::Valor(c.Nativo(),
                                "SELECT Codigo_Provincia || Codigo_Ine_Municipio FROM "
                                "Configuracion_VEXA_Desmotadora"),
              "41095");
    c.Close();
    std::filesystem::remove_all(Carpeta());

    const std::vector<std::string> malos[] = {
        {"--provincia", "41"},
        {"--provincia", "41", "--municipio", "999"},
        {"--provincia", "60", "--municipio", "001"},
        {"--provincia", "41", "--municipio", "91"},
    };
    for (const auto& m : malos) {
        SCOPED_TRACE(m.size() > 3 ? m[1] + m[3] : m[1]);
        auto a = Basicos();
        a.insert(a.end(), m.begin(), m.end());
        auto e = Ejecutar(a);
        EXPECT_EQ(e.codigo, 2);
        EXPECT_NE(e.errores.find("Uso:"), std::string::npos) << e.errores;
        EXPECT_FALSE(std::filesystem::exists(Carpeta()));
    }
    // Without them the database is made, with a warning about the report headers.
    auto sin = Ejecutar(Basicos());
    ASSERT_EQ(sin.codigo, 0) << sin.errores;
    EXPECT_NE(sin.salida.find("--provincia"), std::string::npos) << sin.salida;
}

}  // namespace
