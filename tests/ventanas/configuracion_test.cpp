// The settings store: values round trip through the INI file in the user's configuration folder,
// names match whatever their case, and deletion works by key, section and whole application.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <cstdlib>

#include <fstream>

#include "vb/ErrorVB.h"
#include "ventanas/Configuracion.h"

using namespace ventanas;

namespace {

// Drives the four settings calls against real files in a throwaway folder that the fixture puts in
// XDG_CONFIG_HOME, so the settings of whoever runs the tests stay out of it. Tests read back
// through the same calls, or look at the file itself through the path FicheroConfiguracion gives.
// The environment is shared by the whole process: tests may redirect it halfway, which needs the
// store to look its folder up again on later calls, and the fixture puts it back afterwards.
// Refusals are compared as error numbers.
const char* const kApp = "VEXADesmotadora2017";

class Configuracion : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the six X's in place with the name it made.
        char plantilla[] = "/tmp/vexa-config-XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        carpeta_ = plantilla;
        // Copied into strings before the setenv below, which may invalidate what getenv returned.
        if (const char* x = std::getenv("XDG_CONFIG_HOME")) anterior_ = x;
        if (const char* h = std::getenv("HOME")) casa_ = h;
        setenv("XDG_CONFIG_HOME", carpeta_.c_str(), 1);
    }
    void TearDown() override {
        if (anterior_)
            setenv("XDG_CONFIG_HOME", anterior_->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        // HOME is put back too, since a test may change it although SetUp does not.
        if (casa_)
            setenv("HOME", casa_->c_str(), 1);
        else
            unsetenv("HOME");
        // Uses the kept path, not the environment, which a test may have pointed elsewhere.
        std::filesystem::remove_all(carpeta_);
    }
    std::filesystem::path carpeta_;
    // Empty optional means the variable was not set, so TearDown unsets it instead of leaving it
    // set to an empty string.
    std::optional<std::string> anterior_, casa_;
};

// Turns a thrown ErrorVB into its number, with 0 for no error; an exception of another type goes
// through and fails the test.
long NumeroDeError(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::ErrorVB& e) {
        return e.numero;
    }
    return 0;
}

}  // namespace

TEST_F(Configuracion, ElFicheroEstaEnLaCarpetaDelUsuario) {
    EXPECT_EQ(FicheroConfiguracion(kApp), carpeta_ / "VEXADesmotadora2017.ini");
    SaveSetting(kApp, "Comun", "TotalFactorias", "01");
    EXPECT_TRUE(std::filesystem::exists(carpeta_ / "VEXADesmotadora2017.ini"));

    // A relative XDG_CONFIG_HOME is not taken (as the XDG rule says): ~/.config is.
    setenv("XDG_CONFIG_HOME", "relativa", 1);
    // A fixed HOME makes the expected path the same for any account; nothing is saved while it is
    // in force.
    setenv("HOME", "/home/alguien", 1);
    EXPECT_EQ(CarpetaConfiguracion(), std::filesystem::path("/home/alguien/.config"));
}

TEST_F(Configuracion, LosValoresVuelvenTalCual) {
    const std::vector<std::string> valores = {
        "",          "01",         "C:\\Gins\\Sur\\", "/srv/gins/sur/", "a, b",         "clave=valor;otra",
        "\"entre\"", " blancos  ", "Ñandú Óscar",     "@arroba",        "#almohadilla", "1.234,56"};
    // All values go into one section before the first is read, so one that spoils its neighbours'
    // lines shows up too.
    for (std::size_t i = 0; i < valores.size(); ++i)
        SaveSetting(kApp, "Factoria0101", "Clave" + std::to_string(i), valores[i]);
    // The default "?" is none of the values, so a lost entry cannot pass for the stored empty
    // string.
    for (std::size_t i = 0; i < valores.size(); ++i)
        EXPECT_EQ(GetSetting(kApp, "Factoria0101", "Clave" + std::to_string(i), "?"), valores[i]) << i;
}

TEST_F(Configuracion, LoQueNoExisteDaElValorPorDefecto) {
    EXPECT_EQ(GetSetting(kApp, "Comun", "TotalFactorias"), "");
    EXPECT_EQ(GetSetting(kApp, "Comun", "TotalFactorias", "0"), "0");
    SaveSetting(kApp, "Comun", "TotalFactorias", "02");
    // From here the file exists, so the default has to come from a missing key, then from a
    // missing section.
    EXPECT_EQ(GetSetting(kApp, "Comun", "Factoria01", "x"), "x");
    EXPECT_EQ(GetSetting(kApp, "Factoria9999", "NombreFactoria", "x"), "x");
    EXPECT_TRUE(GetAllSettings(kApp, "Factoria9999").empty());
    EXPECT_TRUE(GetAllSettings("OtraAplicacion", "Comun").empty());
}

TEST_F(Configuracion, SeccionesYClavesSinDistinguirMayusculas) {
    SaveSetting(kApp, "Comun", "TotalFactorias", "01");
    EXPECT_EQ(GetSetting(kApp, "COMUN", "totalfactorias"), "01");
    // Writing under another spelling replaces the same entry.
    SaveSetting(kApp, "comun", "TOTALFACTORIAS", "02");
    auto todo = GetAllSettings(kApp, "Comun");
    ASSERT_EQ(todo.size(), 1u);
    // The spelling first saved stays and only the value changes: "TotalFactorias" now holds "02".
    EXPECT_EQ(todo[0], std::make_pair(std::string("TotalFactorias"), std::string("02")));
}

TEST_F(Configuracion, GetAllSettingsDaLasClavesDeLaSeccion) {
    SaveSetting(kApp, "Factoria0101", "NombreFactoria", "Desmotadora Sur");
    SaveSetting(kApp, "Factoria0101", "DirectorioBD", "/srv/sur/");
    SaveSetting(kApp, "Factoria0101", "TipoFactoria", "1");
    SaveSetting(kApp, "Comun", "Factoria01", "0101");
    auto todo = GetAllSettings(kApp, "factoria0101");
    // The comparison depends on order: keys come back sorted by name, though NombreFactoria was
    // saved first, and the key saved in Comun stays out.
    std::vector<std::pair<std::string, std::string>> esperado = {
        {"DirectorioBD", "/srv/sur/"}, {"NombreFactoria", "Desmotadora Sur"}, {"TipoFactoria", "1"}};
    EXPECT_EQ(todo, esperado);
}

TEST_F(Configuracion, BorrarClaveSeccionYAplicacionEntera) {
    SaveSetting(kApp, "Comun", "TotalFactorias", "01");
    SaveSetting(kApp, "Comun", "NifPersonalEmpresa", "12345678Z");
    SaveSetting(kApp, "Factoria0101", "NombreFactoria", "Sur");
    // A second application with the same section name, checked at the end to show that deleting
    // the first leaves it alone.
    SaveSetting("OtraAplicacion", "Comun", "Clave", "queda");

    DeleteSetting(kApp, "comun", "nifpersonalempresa");
    EXPECT_EQ(GetSetting(kApp, "Comun", "NifPersonalEmpresa", "no"), "no");
    EXPECT_EQ(GetSetting(kApp, "Comun", "TotalFactorias"), "01");

    DeleteSetting(kApp, "FACTORIA0101");
    EXPECT_TRUE(GetAllSettings(kApp, "Factoria0101").empty());
    EXPECT_EQ(GetSetting(kApp, "Comun", "TotalFactorias"), "01");

    DeleteSetting(kApp);
    // Deleting the whole application removes its file, not just the contents.
    EXPECT_FALSE(std::filesystem::exists(FicheroConfiguracion(kApp)));
    EXPECT_EQ(GetSetting(kApp, "Comun", "TotalFactorias", "0"), "0");
    EXPECT_EQ(GetSetting("OtraAplicacion", "Comun", "Clave"), "queda");

    // Removing what is not there does nothing; the store works again afterwards.
    DeleteSetting(kApp);
    DeleteSetting(kApp, "Comun");
    DeleteSetting(kApp, "Comun", "TotalFactorias");
    SaveSetting(kApp, "Comun", "TotalFactorias", "01");
    EXPECT_EQ(GetSetting(kApp, "Comun", "TotalFactorias"), "01");
}

TEST_F(Configuracion, NombresNoValidosYFicheroQueNoSePuedeEscribir) {
    EXPECT_EQ(NumeroDeError([] { GetSetting("", "Comun", "x"); }), vb::errores::LlamadaNoValida);
    EXPECT_EQ(NumeroDeError([] { SaveSetting(kApp, "Co/mun", "x", "1"); }), vb::errores::LlamadaNoValida);
    // The application name becomes a file name, so one with a path in it would lead out of the
    // folder.
    EXPECT_EQ(NumeroDeError([] { SaveSetting("../fuera", "Comun", "x", "1"); }),
              vb::errores::LlamadaNoValida);
    EXPECT_EQ(NumeroDeError([] { SaveSetting(kApp, "Comun", "", "1"); }), vb::errores::LlamadaNoValida);

    // The configuration folder lies under a plain file: the save must not pass for done.
    std::ofstream(carpeta_ / "fichero") << "x";
    // Nothing can be created beneath a plain file, even by root, whereas removing write permission
    // would not stop root.
    setenv("XDG_CONFIG_HOME", (carpeta_ / "fichero" / "config").c_str(), 1);
    EXPECT_EQ(NumeroDeError([] { SaveSetting(kApp, "Comun", "TotalFactorias", "01"); }), 75);
}

// Saving the value the file already holds leaves the file as it was (same inode, same time, same
// bytes): a save of a window that remembers values must not rewrite and sync it each time. A new
// value, or a key not there yet, is written.
TEST_F(Configuracion, GuardarLoMismoNoReescribeElFichero) {
    SaveSetting(kApp, "Comun", "NifPersonalEmpresa", "12345678Z");
    SaveSetting(kApp, "Comun", "Vacia", "");
    const auto fichero = FicheroConfiguracion(kApp);
    struct Caso {
        const char* seccion;
        const char* clave;
        const char* valor;
        // Whether this save is expected to touch the file.
        bool escribe;
    };
    // The rows run in order on the same file, each starting from what the earlier ones left: the
    // fifth finds the lower-case "12345678z" of the fourth. A new key with an empty value must
    // still be written, though reading it with no default would give the same.
    const Caso casos[] = {
        {"Comun", "NifPersonalEmpresa", "12345678Z", false},
        {"COMUN", "nifpersonalempresa", "12345678Z", false},
        {"Comun", "Vacia", "", false},
        {"Comun", "NifPersonalEmpresa", "12345678z", true},
        {"Comun", "NifPersonalEmpresa", "12345678Z ", true},
        {"Comun", "Nueva", "", true},
        {"Factoria0101", "NifPersonalEmpresa", "12345678Z", true},
    };
    for (const Caso& c : casos) {
        struct stat antes {};
        ASSERT_EQ(::stat(fichero.c_str(), &antes), 0);
        // A time in the past, so a rewrite within the same clock tick still shows.
        const timespec viejo[2] = {{1000, 0}, {1000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, fichero.c_str(), viejo, 0), 0);
        SaveSetting(kApp, c.seccion, c.clave, c.valor);
        struct stat despues {};
        ASSERT_EQ(::stat(fichero.c_str(), &despues), 0);
        // A file replaced by a new one shows in the inode, one written in place in the
        // modification time, which would no longer be 1000; either counts as a rewrite.
        const bool reescrito = despues.st_ino != antes.st_ino || despues.st_mtim.tv_sec != 1000;
        EXPECT_EQ(reescrito, c.escribe) << c.seccion << "/" << c.clave << "=" << c.valor;
        // The value must read back whether or not the save was skipped.
        EXPECT_EQ(GetSetting(kApp, c.seccion, c.clave, "?"), c.valor);
    }
}
