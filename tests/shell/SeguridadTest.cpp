// The checksum behind the security codes: golden values under the shipped key, the properties every
// caller relies on (split invariance, key lengths, Windows-1252 weights) and the key file.
#include <gtest/gtest.h>

#include <fstream>

#include "comun/BaseDatosPrueba.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "vb/ErrorVB.h"

namespace {

using vexa::ClaveCodigosSeguridad;

class Seguridad : public ::testing::Test {
protected:
    // The named key file exists and only repeats a shipped value, so the shipped key applies.
    Seguridad() { EscribirClaves("[Constantes]\nK=8191\n"); }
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

TEST_F(Seguridad, ValoresDeReferenciaConLaClaveDeSerie) {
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
    // The same under the shipped key.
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

TEST_F(Seguridad, SinFicheroRigeLaClaveDeSerie) {
    // No file named and none in the configuration folder: the shipped key.
    comun::CarpetaTemporal configuracion{"vexa-config"};
    comun::VariableEntorno xdg{"XDG_CONFIG_HOME", configuracion.Ruta().string()};
    comun::VariableEntorno sinNombre{"VEXA_CLAVES_SEGURIDAD", ""};
    EXPECT_FALSE(vexa::FicheroClavesNombrado());
    EXPECT_EQ(vexa::FicheroClavesSeguridad(), configuracion.Ruta() / "VEXADesmotadora2017-claves.ini");
    vexa::InicializarTablaPesos();
    const ClaveCodigosSeguridad serie = vexa::ClaveCodigosPorDefecto();
    EXPECT_EQ(vexa::TablaPesos().Pesos, serie.Pesos);
    EXPECT_EQ(serie.Pesos.size(), 37u);
    EXPECT_EQ(vexa::TablaPesos().A, 23);
    EXPECT_EQ(vexa::TablaPesos().K, 8191);
    EXPECT_EQ(vexa::TablaPesos().M4, 10000);
    EXPECT_EQ(vexa::TablaPesos().M5, 100000);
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
    EscribirClaves("\xEF\xBB\xBF[Constantes]\r\nK=97\r\n");
    vexa::InicializarTablaPesos();
    EXPECT_EQ(vexa::TablaPesos().K, 97);
}

TEST_F(Seguridad, ElFicheroDeClavesCambiaLosCodigos) {
    EscribirClaves("[Pesos]\nValores=1,1,1,1,1,1,1,1,1,1,1,1,1\n[Constantes]\nA=0\nK=97\n");
    EXPECT_EQ(vexa::CalcularCodigoSeguridad("000000000000", {"Ñ", ""}), "00209");
    // Entries the file leaves out keep the shipped value (M4 10000): "01" + "2023" adds up its codes.
    EXPECT_EQ(vexa::CalcularClaveAdministrador("01", "2023"), "0296");
    EXPECT_EQ(vexa::TablaPesos().M5, 100000);
}

TEST_F(Seguridad, UnaClaveMalFormadaSeRechazaNombrandoLaEntrada) {
    struct Caso {
        const char* contenido;  // nullptr: the named file is not there
        const char* entrada;
    };
    const Caso casos[] = {
        {"[Pesos]\nValores=1,2,3\n", "al menos 12 pesos"},
        {"[Pesos]\nValores=1,2,3,4,5,6,7,8,9,10,11,0\n", "cada peso"},
        {"[Pesos]\nValores=1,2,3,4,5,6,7,8,9,10,11,40000\n", "cada peso"},
        {"[Pesos]\nValores=1,2,3,4,5,6,7,8,9,10,11,x\n", "cada peso"},
        {"[Constantes]\nM4=20000\n", "M4"},
        {"[Constantes]\nM5=0\n", "M5"},
        {"[Constantes]\nK=abc\n", "K"},
        {"[Constantes]\nA=-1\n", "A"},
        // A key that would quietly fall back to the shipped one, or make every code zero.
        {nullptr, "el fichero no existe"},
        {"", "no tiene ninguna entrada"},
        {"; solo un comentario\n\n", "no tiene ninguna entrada"},
        {"[pesos]\nValores=1,2,3,4,5,6,7,8,9,10,11,12\n", "entrada desconocida \"pesos/Valores\""},
        {"[Constantes]\nM 4=100\n", "entrada desconocida \"Constantes/M 4\""},
        {"[Constante]\nK=97\n", "entrada desconocida \"Constante/K\""},
        {"K=97\n", "entrada desconocida \"/K\""},
        {"[Constantes]\nK=97\nK=98\n", "entrada repetida"},
        {"[Constantes\nK=97\n", "línea no reconocida"},
        {"[Pesos]\nValores=20000,10000,10000,10000,10000,10000,10000,10000,10000,10000,10000,30000\n",
         "todos los pesos son múltiplos de M4"},
        {"[Constantes]\nM5=1\n", "M5"},
        {"[Constantes]\nM4=1\n", "M4"},
    };
    for (const Caso& c : casos) {
        std::filesystem::remove(fichero_);
        if (c.contenido) EscribirClaves(c.contenido);
        try {
            vexa::CalcularCodigoSeguridad("230105000120", {"X", ""});
            ADD_FAILURE() << "accepted: " << c.contenido;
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
// codes once the database's folder is known; without a file there, each falls back as before.
TEST(ClaveJuntoABase, PrimeroJuntoALaBaseDespuesDondeSeBuscabaAntes) {
    comun::CarpetaTemporal gin{"vexa-gin"};
    comun::CarpetaTemporal usuario1{"vexa-usuario1"}, usuario2{"vexa-usuario2"};
    comun::VariableEntorno sinNombre{"VEXA_CLAVES_SEGURIDAD", ""};
    std::ofstream(usuario1.Ruta() / vexa::NombreFicheroClaves) << "[Constantes]\nK=97\n";
    const std::vector<std::string> datos = {"DATOS DEL DOCUMENTO", ""};
    const auto codigoDe = [&](const comun::CarpetaTemporal& usuario) {
        comun::VariableEntorno xdg{"XDG_CONFIG_HOME", usuario.Ruta().string()};
        return std::pair{vexa::CalcularCodigoSeguridad("230105000120", datos),
                         vexa::FicheroClavesSeguridad()};
    };

    vexa::FijarCarpetaBaseDatos(gin.Ruta());
    // No file beside the database yet: each user's own (or the shipped key) — the fault being mended.
    EXPECT_NE(codigoDe(usuario1).first, codigoDe(usuario2).first);
    EXPECT_EQ(codigoDe(usuario1).second, usuario1.Ruta() / vexa::NombreFicheroClaves);

    std::ofstream(gin.Ruta() / vexa::NombreFicheroClaves) << "[Constantes]\nK=8000\n";
    const auto [codigo1, fichero1] = codigoDe(usuario1);
    const auto [codigo2, fichero2] = codigoDe(usuario2);
    EXPECT_EQ(codigo1, codigo2);
    EXPECT_EQ(fichero1, gin.Ruta() / vexa::NombreFicheroClaves);
    EXPECT_EQ(fichero2, fichero1);
    EXPECT_TRUE(vexa::FicheroClavesNombrado());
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

}  // namespace
