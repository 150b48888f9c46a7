// The checksum behind the security codes: golden values under the tests' key, the properties every
// caller relies on (split invariance, key lengths, Windows-1252 weights), the key file, and a gin's
// own key as it is made.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>

#include "comun/BaseDatosPrueba.h"
#include "comun/ClavePrueba.h"
#include "seguridad/FicheroClaves.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "vb/ErrorVB.h"

namespace {

using vexa::ClaveCodigosSeguridad;

class Seguridad : public ::testing::Test {
protected:
    // A key file of its own holding the tests' key.
    Seguridad() { EscribirClaves(comun::TextoClavePrueba()); }
    void EscribirClaves(const std::string& contenido) {
        std::ofstream f(fichero_);
        f << contenido;
    }
    comun::CarpetaTemporal carpeta_{"vexa-claves"};
    std::filesystem::path fichero_ = carpeta_.Ruta() / "claves.ini";
    comun::VariableEntorno entorno_{"VEXA_CLAVES_SEGURIDAD", fichero_.string()};
};

// A key that makes the arithmetic visible: every weight 1, so a code is the sum of the codes read.
ClaveCodigosSeguridad PesosUno() {
    ClaveCodigosSeguridad k;
    k.Pesos.assign(13, 1);
    k.A = 0;
    k.K = 97;
    k.M4 = 10000;
    k.M5 = 100000;
    return k;
}

TEST_F(Seguridad, ValoresDeReferenciaConLaClaveDePrueba) {
    EXPECT_EQ(vexa::CalcularClaveAdministrador("01", "2023"), "3195");
    EXPECT_EQ(vexa::CalcularClaveAdministrador("07", "2017"), "3625");
    EXPECT_EQ(vexa::CalcularCodigoApertura("01", "15/10/2023", "00012", "4821"), "6497");
    EXPECT_EQ(vexa::CalcularCodigoSeguridad("230105000120", {"ABCDEFGH 12345ÑÁ", ""}), "00938");
    EXPECT_EQ(vexa::CodigoSeguridadPaquete("230101000010", {"línea 1", "línea 2", ""}), vb::Variant("02833"));
}

TEST_F(Seguridad, ElCodigoDependeDelTextoUnidoNoDeComoSeReparte) {
    const std::string clave = "230105000120";
    const auto entero = vexa::CalcularCodigoSeguridad(clave, {"ABC", ""});
    EXPECT_EQ(vexa::CalcularCodigoSeguridad(clave, {"AB", "C", ""}), entero);
    EXPECT_EQ(vexa::CalcularCodigoSeguridad(clave, {"A", "", "BC", ""}), entero);
    // The last element is the spare and is never read.
    EXPECT_EQ(vexa::CalcularCodigoSeguridad(clave, {"ABC", "XYZ"}), entero);
    EXPECT_NE(vexa::CalcularCodigoSeguridad(clave, {"ABCXYZ", ""}), entero);
    EXPECT_EQ(vexa::CalcularCodigoApertura("01", "15/10/2023", "00012", "4821"),
              vexa::CalcularCodigoApertura("0115", "/10/202300", "01", "24821"));
}

TEST_F(Seguridad, CadaCaracterPesaPorSuCodigoWindows1252) {
    const ClaveCodigosSeguridad k = PesosUno();
    const std::string clave = "000000000000";
    EXPECT_EQ(vexa::CodigoSeguridadDatos(k, clave, {"Ñ", ""}), "00209");
    EXPECT_EQ(vexa::CodigoSeguridadDatos(k, clave, {"N", ""}), "00078");
    EXPECT_EQ(vexa::CodigoSeguridadDatos(k, clave, {"á€", ""}), "00353");  // 225 + 128
    EXPECT_EQ(vexa::CodigoCuatroCifras(k, "Ñ"), "0209");
    // The same under the tests' key.
    EXPECT_EQ(vexa::CalcularCodigoSeguridad("230105000120", {"Ñ", ""}), "06381");
    EXPECT_EQ(vexa::CalcularCodigoSeguridad("230105000120", {"N", ""}), "39702");
}

TEST_F(Seguridad, LongitudDeLaClave) {
    const std::vector<std::string> datos = {"DATOS DEL DOCUMENTO", ""};
    EXPECT_EQ(vexa::CalcularCodigoSeguridad("230105000120XYZ", datos), "-----");
    EXPECT_EQ(vexa::CalcularCodigoSeguridad("230105000120XY", datos),
              vexa::CalcularCodigoSeguridad("230105000120", datos));
    EXPECT_NE(vexa::CalcularCodigoSeguridad("230105000121", datos),
              vexa::CalcularCodigoSeguridad("230105000120", datos));
    try {
        vexa::CalcularCodigoSeguridad("23010500012", datos);
        FAIL() << "a key of 11 characters must fail";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.numero, 5);
    }
    EXPECT_EQ(vexa::CalcularCodigoSeguridad("230105000120", {"", ""}), "00000");
    EXPECT_EQ(vexa::CalcularCodigoSeguridad("230105000120", {}), "00000");
}

TEST_F(Seguridad, ClaveDelAdministradorSoloConCodigoDeDosYCampanaDeCuatro) {
    struct Caso {
        std::string codigo, campana;
    };
    for (const Caso& c : {Caso{"1", "2023"}, Caso{"011", "2023"}, Caso{"01", "23"}, Caso{"", ""}})
        EXPECT_EQ(vexa::CalcularClaveAdministrador(c.codigo, c.campana), "----")
            << c.codigo << "/" << c.campana;
    EXPECT_EQ(vexa::CalcularClaveAdministrador("0Ñ", "2023").size(), 4u);
}

// The program has no key of its own: with no key file where it is looked for, every code is refused
// in words that name the file, each place looked at, and who provides it.
TEST_F(Seguridad, SinFicheroNoHayClaveYSeDiceDondeSeBusca) {
    comun::CarpetaTemporal configuracion{"vexa-config"}, gin{"vexa-gin"};
    comun::VariableEntorno xdg{"XDG_CONFIG_HOME", configuracion.Ruta().string()};
    comun::VariableEntorno sinNombre{"VEXA_CLAVES_SEGURIDAD", ""};
    const auto enConfiguracion = configuracion.Ruta() / vexa::NombreFicheroClaves;
    const auto juntoABase = gin.Ruta() / vexa::NombreFicheroClaves;
    struct Caso {
        const char* nombre;
        std::function<void()> usar;
    };
    const Caso usos[] = {
        {"contraseña de ADMIN", [] { vexa::CalcularClaveAdministrador("01", "2023"); }},
        {"código de reapertura", [] { vexa::CalcularCodigoApertura("01", "15/10/2023", "00012", "4821"); }},
        {"código de un documento",
         [] {
             vexa::CalcularCodigoSeguridad("230105000120", {"X", ""});
         }},
        {"código de un paquete",
         [] {
             vexa::CodigoSeguridadPaquete("230101000010", {"X", ""});
         }},
    };
    const auto rechazo = [](const Caso& c) {
        try {
            c.usar();
        } catch (const vb::ErrorVB& e) {
            EXPECT_EQ(e.numero, vb::errores::LlamadaNoValida);
            return e.descripcion;
        }
        ADD_FAILURE() << c.nombre << ": computed without a key";
        return std::string();
    };
    for (const Caso& c : usos) {
        SCOPED_TRACE(c.nombre);
        vexa::FijarCarpetaBaseDatos({});
        EXPECT_EQ(rechazo(c), vexa::TextoFaltaClave());
        EXPECT_EQ(
            vexa::TextoFaltaClave(),
            "Falta la clave de los códigos de seguridad: no se encuentra su fichero "
            "(VEXADesmotadora2017-claves.ini), que se busca en la carpeta de configuración del usuario (" +
                enConfiguracion.string() +
                "). El programa no trae ninguna clave: cada desmotadora tiene la suya, y sin ella no se "
                "calcula ningún código. Pida el fichero a quien instaló la desmotadora o a quien guarda "
                "su clave, y póngalo junto a la base de datos.");
        // Once the database is known, its folder is named first; a file named on purpose replaces the
        // configuration folder.
        vexa::FijarCarpetaBaseDatos(gin.Ruta());
        EXPECT_NE(rechazo(c).find("se busca junto a la base de datos de la desmotadora (" +
                                  juntoABase.string() + ") y en la carpeta de configuración del usuario (" +
                                  enConfiguracion.string() + ")."),
                  std::string::npos);
        comun::VariableEntorno nombrado{"VEXA_CLAVES_SEGURIDAD", (gin.Ruta() / "otra.ini").string()};
        EXPECT_NE(rechazo(c).find(") y en el fichero que indica VEXA_CLAVES_SEGURIDAD (" +
                                  (gin.Ruta() / "otra.ini").string() + ")."),
                  std::string::npos);
    }
    vexa::FijarCarpetaBaseDatos({});
    // No key from an earlier reading stays in force.
    EXPECT_TRUE(vexa::TablaPesos().Pesos.empty());
    // The key file put where it is looked for mends it.
    std::ofstream(enConfiguracion) << comun::TextoClavePrueba();
    EXPECT_EQ(vexa::CalcularClaveAdministrador("01", "2023"), "3195");
}

TEST_F(Seguridad, OtraCodificacionSeRechazaYUnBomUtf8Vale) {
    // Saved as "Unicode" (UTF-16 LE with its mark): every ASCII character carries a zero byte.
    const std::string ascii = "[Constantes]\r\nK=97\r\n";
    std::string utf16 = "\xFF\xFE";
    for (char c : ascii) utf16 += std::string{c, '\0'};
    EscribirClaves(utf16);
    try {
        vexa::CalcularClaveAdministrador("01", "2023");
        ADD_FAILURE() << "a UTF-16 file was accepted";
    } catch (const vb::ErrorVB& e) {
        EXPECT_NE(e.descripcion.find("UTF-16"), std::string::npos) << e.descripcion;
    }
    EscribirClaves("\xEF\xBB\xBF" + comun::TextoClavePrueba({{"K", "97"}}));
    vexa::InicializarTablaPesos();
    EXPECT_EQ(vexa::TablaPesos().K, 97);
}

TEST_F(Seguridad, ElFicheroDeClavesCambiaLosCodigos) {
    EscribirClaves("[Pesos]\nValores=1,1,1,1,1,1,1,1,1,1,1,1,1\n[Constantes]\nA=0\nK=97\n");
    EXPECT_EQ(vexa::CalcularCodigoSeguridad("000000000000", {"Ñ", ""}), "00209");
    // M4 and M5 left out say four and five digits: "01" + "2023" adds up its codes.
    EXPECT_EQ(vexa::CalcularClaveAdministrador("01", "2023"), "0296");
    EXPECT_EQ(vexa::TablaPesos().M5, 100000);
}

TEST_F(Seguridad, UnaClaveMalFormadaSeRechazaNombrandoLaEntrada) {
    struct Caso {
        std::optional<std::string> contenido;  // none: the named file is not there
        const char* entrada;
    };
    using comun::TextoClavePrueba;
    const Caso casos[] = {
        {TextoClavePrueba({{"Valores", "1,2,3"}}), "al menos 12 pesos"},
        {TextoClavePrueba({{"Valores", "1,2,3,4,5,6,7,8,9,10,11,0"}}), "cada peso"},
        {TextoClavePrueba({{"Valores", "1,2,3,4,5,6,7,8,9,10,11,40000"}}), "cada peso"},
        {TextoClavePrueba({{"Valores", "1,2,3,4,5,6,7,8,9,10,11,x"}}), "cada peso"},
        {TextoClavePrueba({{"M4", "20000"}}), "M4"},
        {TextoClavePrueba({{"M5", "0"}}), "M5"},
        {TextoClavePrueba({{"K", "abc"}}), "K"},
        {TextoClavePrueba({{"A", "-1"}}), "A"},
        // The program has no key to fill in what the file leaves out.
        {TextoClavePrueba({{"Valores", ""}}), "falta la entrada [Pesos] Valores"},
        {TextoClavePrueba({{"A", ""}}), "falta la entrada [Constantes] A"},
        {TextoClavePrueba({{"K", ""}}), "falta la entrada [Constantes] K"},
        {"[Constantes]\nK=97\n", "falta la entrada [Pesos] Valores"},
        // A key that would quietly be another, or make every code zero.
        {std::nullopt, "no se encuentra su fichero"},
        {"", "no tiene ninguna entrada"},
        {"; solo un comentario\n\n", "no tiene ninguna entrada"},
        {"[pesos]\nValores=1,2,3,4,5,6,7,8,9,10,11,12\n", "entrada desconocida \"pesos/Valores\""},
        {TextoClavePrueba() + "M 4=100\n", "entrada desconocida \"Constantes/M 4\""},
        {"[Constante]\nK=97\n", "entrada desconocida \"Constante/K\""},
        {"K=97\n", "entrada desconocida \"/K\""},
        {TextoClavePrueba() + "K=98\n", "entrada repetida"},
        {"[Constantes\nK=97\n", "línea no reconocida"},
        {TextoClavePrueba(
             {{"Valores", "20000,10000,10000,10000,10000,10000,10000,10000,10000,10000,10000,30000"}}),
         "todos los pesos son múltiplos de M4"},
        {TextoClavePrueba({{"M5", "1"}}), "M5"},
        {TextoClavePrueba({{"M4", "1"}}), "M4"},
    };
    for (const Caso& c : casos) {
        std::filesystem::remove(fichero_);
        if (c.contenido) EscribirClaves(*c.contenido);
        try {
            vexa::CalcularCodigoSeguridad("230105000120", {"X", ""});
            ADD_FAILURE() << "accepted: " << c.contenido.value_or("(no file)");
        } catch (const vb::ErrorVB& e) {
            EXPECT_EQ(e.numero, 5);
            EXPECT_NE(e.descripcion.find(c.entrada), std::string::npos) << e.descripcion;
            EXPECT_NE(e.descripcion.find(fichero_.string()), std::string::npos) << e.descripcion;
        }
    }
}

}  // namespace

namespace {

// One key file for the gin beside its database: two operating-system users of the workstations,
// each with a configuration folder of their own (one holding another key, one none), make the same
// codes once the database's folder is known; without a file there, each has only what it finds itself.
TEST(ClaveJuntoABase, PrimeroJuntoALaBaseDespuesDondeSeBuscabaAntes) {
    comun::CarpetaTemporal gin{"vexa-gin"};
    comun::CarpetaTemporal usuario1{"vexa-usuario1"}, usuario2{"vexa-usuario2"};
    comun::VariableEntorno sinNombre{"VEXA_CLAVES_SEGURIDAD", ""};
    std::ofstream(usuario1.Ruta() / vexa::NombreFicheroClaves) << comun::TextoClavePrueba({{"K", "97"}});
    const std::vector<std::string> datos = {"DATOS DEL DOCUMENTO", ""};
    const auto codigoDe = [&](const comun::CarpetaTemporal& usuario) {
        comun::VariableEntorno xdg{"XDG_CONFIG_HOME", usuario.Ruta().string()};
        return std::pair{vexa::CalcularCodigoSeguridad("230105000120", datos),
                         vexa::FicheroClavesSeguridad()};
    };

    vexa::FijarCarpetaBaseDatos(gin.Ruta());
    // No file beside the database yet: each user's own, or none at all — the fault being mended.
    EXPECT_EQ(codigoDe(usuario1).second, usuario1.Ruta() / vexa::NombreFicheroClaves);
    EXPECT_THROW(codigoDe(usuario2), vb::ErrorVB);

    std::ofstream(gin.Ruta() / vexa::NombreFicheroClaves) << comun::TextoClavePrueba({{"K", "8000"}});
    const auto [codigo1, fichero1] = codigoDe(usuario1);
    const auto [codigo2, fichero2] = codigoDe(usuario2);
    EXPECT_EQ(codigo1, codigo2);
    EXPECT_EQ(fichero1, gin.Ruta() / vexa::NombreFicheroClaves);
    EXPECT_EQ(fichero2, fichero1);
    EXPECT_EQ(vexa::TablaPesos().K, 8000);

    // It comes before a file named by VEXA_CLAVES_SEGURIDAD, too.
    {
        comun::VariableEntorno nombrado{"VEXA_CLAVES_SEGURIDAD",
                                        (usuario1.Ruta() / vexa::NombreFicheroClaves).string()};
        EXPECT_EQ(vexa::FicheroClavesSeguridad(), gin.Ruta() / vexa::NombreFicheroClaves);
    }
    // A broken file beside the database is refused, not passed over for another.
    std::ofstream(gin.Ruta() / vexa::NombreFicheroClaves, std::ios::trunc) << "";
    EXPECT_THROW(codigoDe(usuario1), vb::ErrorVB);
    vexa::FijarCarpetaBaseDatos({});
    EXPECT_EQ(codigoDe(usuario1).second, usuario1.Ruta() / vexa::NombreFicheroClaves);
}

// A gin's own key: random, read back as it was meant, made once and never over another file, readable
// as the database beside it is.
TEST(ClaveNueva, SeCreaUnaVezAlAzarYSeLeeIgual) {
    comun::CarpetaTemporal gin{"vexa-gin"};
    const auto base = gin.Ruta() / "VEXA BD DES.mdb";
    std::ofstream(base) << "";
    std::filesystem::permissions(base, std::filesystem::perms(0640));
    const auto fichero = gin.Ruta() / vexa::NombreFicheroClaves;

    const vexa::ClaveCodigosSeguridad k = vexa::ClaveAleatoria();
    ASSERT_TRUE(vexa::CrearFicheroClaves(fichero, k, base));
    const vexa::ClaveCodigosSeguridad leida = vexa::LeerClavesSeguridad(fichero);
    EXPECT_EQ(leida.Pesos, k.Pesos);
    EXPECT_EQ(leida.Pesos.size(), 37u);
    EXPECT_EQ(std::pair(leida.A, leida.K), std::pair(k.A, k.K));
    EXPECT_EQ(std::pair(leida.M4, leida.M5), std::pair(std::int64_t{10000}, std::int64_t{100000}));
    for (std::int32_t p : k.Pesos) EXPECT_TRUE(p >= 1 && p <= 32767) << p;
    EXPECT_EQ(std::filesystem::status(fichero).permissions(), std::filesystem::perms(0640));
    // Nothing else is left in the folder: no hidden file of the writing.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(gin.Ruta()), {}), 2);

    // A second one is never written over the first.
    const auto texto = [&] {
        std::ifstream f(fichero);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    const std::string antes = texto();
    EXPECT_EQ(antes, vexa::TextoFicheroClaves(k));
    EXPECT_FALSE(vexa::CrearFicheroClaves(fichero, vexa::ClaveAleatoria(), base));
    EXPECT_EQ(texto(), antes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(gin.Ruta()), {}), 2);

    // Another gin, another key.
    const vexa::ClaveCodigosSeguridad k2 = vexa::ClaveAleatoria();
    EXPECT_NE(k2.Pesos, k.Pesos);
    EXPECT_NE(vexa::ClaveFactoriaCampana(k2, "01", "2023") + vexa::CodigoCuatroCifras(k2, "0115/10/2023"),
              vexa::ClaveFactoriaCampana(k, "01", "2023") + vexa::CodigoCuatroCifras(k, "0115/10/2023"));
}

// The key file is read by whoever reads the database beside it (or, made before it, its folder): the same
// owner and group rights, never those of every other account.
TEST(ClaveNueva, SoloLaLeeQuienLeeLaBase) {
    struct Caso {
        bool carpeta;  // the model is the folder, the database not made yet
        unsigned modelo, clave;
    };
    const Caso casos[] = {
        {false, 0644, 0640}, {false, 0666, 0660}, {false, 0600, 0600}, {false, 0604, 0600},
        {true, 0755, 0640},  {true, 0777, 0660},  {true, 0700, 0600},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.carpeta) + " " + std::to_string(c.modelo));
        comun::CarpetaTemporal gin{"vexa-gin"};
        const auto modelo = c.carpeta ? gin.Ruta() / "nueva" : gin.Ruta() / "VEXA BD DES.mdb";
        if (c.carpeta)
            std::filesystem::create_directory(modelo);
        else
            std::ofstream(modelo) << "";
        std::filesystem::permissions(modelo, std::filesystem::perms(c.modelo));
        const auto fichero = (c.carpeta ? modelo : gin.Ruta()) / vexa::NombreFicheroClaves;
        ASSERT_TRUE(vexa::CrearFicheroClaves(fichero, vexa::ClaveAleatoria(), modelo));
        EXPECT_EQ(std::filesystem::status(fichero).permissions(), std::filesystem::perms(c.clave));
        std::filesystem::permissions(modelo, std::filesystem::perms(0700));
    }
}

}  // namespace
