// Creating a gin database: what it refuses, what it never overwrites, and the gin's entry in the
// workstation's local configuration.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QSettings>
#include <fstream>
#include <sstream>

#include "bd/ConsultaNativa.h"
#include "bd/IndicesAlAbrir.h"
#include "comun/BaseDatosPrueba.h"
#include "vb/ErrorVB.h"

namespace {

using comun::BaseDatosPrueba;
using comun::CarpetaTemporal;
using prueba_bd::Valor;

// Checks the making of a gin database and its registration in the workstation's ini file. The
// tests make a database through BaseDatosPrueba, or call bd::CrearBaseDatos on a folder of their
// own, and then look at the outcome from outside: with SQL on the native handle, with QSettings,
// or with the raw bytes that Leer returns. Refusals are judged by the vb::ErrorVB caught and by
// what is left on disk. The tests on the ConfiguracionLocal fixture register gins and read the
// keys back, so they depend on the ini file lying in the fixture's own configuration folder.
std::string Leer(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The refusal is checked from two sides, the bytes of the file and a count through the connection
// that stayed open, so neither a rewritten file nor a lost row can pass.
TEST(CrearBaseDatos, NoSobrescribeUnaBaseExistente) {
    BaseDatosPrueba base;
    // The row sets this file apart from a newly made one: had it been made again, the count at the
    // end would give 0 instead of 1.
    prueba_bd::Ejecutar(base.Conexion().Nativo(),
                        "INSERT INTO Terceros (Id, Cif_Nif) VALUES (1, '12345678Z')");
    // Taken after the insert, so the bytes compared at the end are those of the file with its row.
    const auto antes = Leer(base.Fichero());
    try {
        bd::CrearBaseDatos(base.Carpeta(), BaseDatosPrueba::DatosPrueba());
        // FAIL leaves the test at once, so the checks after the catch run only once the refusal
        // has come.
        FAIL() << "debía negarse";
    } catch (const vb::ErrorVB& e) {
        // The same number is expected further down for a journal beside the file and for a file
        // that another run holds locked.
        EXPECT_EQ(e.numero, 58);
        EXPECT_NE(e.descripcion.find(base.Fichero().string()), std::string::npos) << e.descripcion;
    }
    EXPECT_EQ(Leer(base.Fichero()), antes);
    EXPECT_EQ(*Valor(base.Conexion().Nativo(), "SELECT COUNT(*) FROM Terceros"), "1");
}

// One row per kind of bad data: the valid test data is taken, spoiled in one respect, and must be
// refused before the folder itself is made.
TEST(CrearBaseDatos, RechazaDatosMalosSinCrearNada) {
    struct Caso {
        const char* que;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing; one with a capture would not compile here.
        void (*cambiar)(bd::DatosFactoria&);
    };
    // Where both place codes are set, one thing is wrong: 4 with 003 fails on the province's
    // length, 41 with 91 on the municipality's. B41999990 is well formed, but the digits 4199999
    // give 35 + 19 = 54 and so the control digit 6, not 0. In the same way 12345678 leaves 14 when
    // divided by 23, which stands for Z, not A.
    const Caso casos[] = {
        {"código de una cifra", [](bd::DatosFactoria& d) { d.codigo = "1"; }},
        {"código de tres cifras", [](bd::DatosFactoria& d) { d.codigo = "001"; }},
        {"código con letra", [](bd::DatosFactoria& d) { d.codigo = "A1"; }},
        {"campaña de dos cifras", [](bd::DatosFactoria& d) { d.campana = "23"; }},
        {"campaña con letra", [](bd::DatosFactoria& d) { d.campana = "20x3"; }},
        {"nombre vacío", [](bd::DatosFactoria& d) { d.nombre = ""; }},
        {"nombre en blanco", [](bd::DatosFactoria& d) { d.nombre = "   "; }},
        {"nombre largo", [](bd::DatosFactoria& d) { d.nombre = std::string(101, 'N'); }},
        {"tipo 3", [](bd::DatosFactoria& d) { d.tipoBD = 3; }},
        {"código extra de una cifra", [](bd::DatosFactoria& d) { d.codigoExtra = "7"; }},
        {"fecha límite imposible", [](bd::DatosFactoria& d) { d.fechaLimite = "31/02/2023"; }},
        {"provincia sin municipio", [](bd::DatosFactoria& d) { d.codigoProvincia = "41"; }},
        {"municipio sin provincia", [](bd::DatosFactoria& d) { d.codigoMunicipio = "091"; }},
        {"provincia de una cifra",
         [](bd::DatosFactoria& d) { d.codigoProvincia = "4", d.codigoMunicipio = "003"; }},
        {"municipio de dos cifras",
         [](bd::DatosFactoria& d) { d.codigoProvincia = "41", d.codigoMunicipio = "91"; }},
        {"provincia que no existe",
         [](bd::DatosFactoria& d) { d.codigoProvincia = "53", d.codigoMunicipio = "001"; }},
        {"municipio que la provincia no tiene",
         [](bd::DatosFactoria& d) { d.codigoProvincia = "51", d.codigoMunicipio = "002"; }},
        {"C.I.F. con otro dígito de control", [](bd::DatosFactoria& d) { d.cifEmpresa = "B41999990"; }},
        {"N.I.F. con otra letra", [](bd::DatosFactoria& d) { d.cifEmpresa = "12345678A"; }},
    };
    CarpetaTemporal raiz;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        // A fresh copy for each case, or the faults of earlier cases would pile up and hide which
        // one was refused.
        auto datos = BaseDatosPrueba::DatosPrueba();
        c.cambiar(datos);
        // The path is just named here and its folder does not exist yet, so finding it after the
        // call would show that something was made before the data was checked.
        const auto carpeta = raiz.Ruta() / "Desmotadora";
        try {
            bd::CrearBaseDatos(carpeta, datos);
            // Unlike FAIL, this notes the failure and lets the loop go on to the remaining cases.
            ADD_FAILURE() << "debía negarse";
        } catch (const vb::ErrorVB& e) {
            EXPECT_EQ(e.numero, vb::errores::LlamadaNoValida);
            EXPECT_FALSE(e.descripcion.empty());
        }
        EXPECT_FALSE(std::filesystem::exists(carpeta));
    }
}

// A regular file stands where the path needs a folder, so making the folder fails even for root,
// which a folder without write permission would not ensure.
TEST(CrearBaseDatos, UnaCarpetaImposibleDaErrorClaro) {
    CarpetaTemporal raiz;
    // The unnamed stream is closed at the end of the statement, so the file exists with its
    // content before the call below.
    std::ofstream(raiz.Ruta() / "fichero") << "x";
    try {
        bd::CrearBaseDatos(raiz.Ruta() / "fichero" / "Desmotadora", BaseDatosPrueba::DatosPrueba());
        FAIL() << "debía fallar";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.numero, 75);
        // The whole text is compared: the message must quote the full folder asked for, not the
        // parent that is in the way.
        EXPECT_EQ(e.descripcion, "No se puede crear la carpeta \"" +
                                     (raiz.Ruta() / "fichero" / "Desmotadora").string() + "\": no existe.");
    }
}

// The reception season of a campaign ends on the last day of February, the 29th in a leap year; a
// deadline in it is taken, a day outside is refused with the season.
TEST(CrearBaseDatos, LaTemporadaDeRecepcionVaDeSeptiembreAFinDeFebrero) {
    // A campaign is named by the year its season starts in, so hasta falls in the year after
    // campana.
    struct Caso {
        int campana;
        vb::Fecha desde, hasta;
    };
    // 2027 ends in 2028, a leap year, hence the 29th. 2099 ends in 2100, which divides by 4 but
    // also by 100 and not by 400, so its February has 28 days.
    const Caso casos[] = {
        {2024, vb::DateSerial(2024, 9, 1), vb::DateSerial(2025, 2, 28)},
        {2027, vb::DateSerial(2027, 9, 1), vb::DateSerial(2028, 2, 29)},
        {2099, vb::DateSerial(2099, 9, 1), vb::DateSerial(2100, 2, 28)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campana);
        const bd::TemporadaRecepcion t = bd::TemporadaDeRecepcion(c.campana);
        EXPECT_EQ(t.desde, c.desde);
        EXPECT_EQ(t.hasta, c.hasta);
        // An empty text means that the date is accepted. Both ends belong to the season; below,
        // adding 0.75 to the serial, which counts days, makes it 18:00 of the last day.
        EXPECT_EQ(bd::FechaLimiteFueraDeTemporada(c.campana, c.desde), "");
        // A time of day on the last day is still that day.
        EXPECT_EQ(bd::FechaLimiteFueraDeTemporada(c.campana, vb::Fecha(c.hasta.serial + 0.75)), "");
        // The nearest days outside: for 2027 these are 31/08/2027 and, on the next line,
        // 01/03/2028.
        EXPECT_NE(bd::FechaLimiteFueraDeTemporada(c.campana, vb::DateAdd("d", -1, c.desde)), "");
        EXPECT_NE(bd::FechaLimiteFueraDeTemporada(c.campana, vb::DateAdd("d", 1, c.hasta)), "");
    }
    EXPECT_EQ(
        bd::FechaLimiteFueraDeTemporada(2026, vb::DateSerial(2019, 1, 1)),
        "La fecha límite de recepción 01/01/2019 no es de la campaña 2026: debe caer en su temporada de "
        "recepción, del 01/09/2026 al 28/02/2027.");
    // A new gin's data with such a deadline is refused before anything is made.
    bd::DatosFactoria d = BaseDatosPrueba::DatosPrueba();
    // A real calendar date, so it is the season that refuses it and not the date check that stops
    // 31/02/2023.
    d.fechaLimite = "01/01/2019";
    EXPECT_THROW(bd::ValidarDatosFactoria(d), vb::ErrorVB);
}

// The values go in untidy and must come out in the form the program compares: trimmed, in
// capitals, and the date as SQLite text.
TEST(CrearBaseDatos, GuardaLosDatosOpcionalesDeLaFactoria) {
    auto datos = BaseDatosPrueba::DatosPrueba();
    // The ñ and the ú take more than one byte in UTF-8, so a capitalisation done byte by byte
    // would leave them small.
    datos.nombre = "  desmotadora ñandú  ";
    datos.fechaLimite = "15/12/2023";
    datos.tipoBD = 2;
    datos.codigoExtra = "07";
    // Valid once trimmed and capitalised: 1234567 gives 14 + 12 = 26, hence the control digit 4.
    // The check must therefore allow for blanks and small letters.
    datos.cifEmpresa = " b12345674 ";
    BaseDatosPrueba base(datos);
    auto db = base.Conexion().Nativo();
    EXPECT_EQ(*Valor(db, "SELECT Denominacion_Factoria FROM Configuracion_VEXA_Desmotadora"),
              "DESMOTADORA ÑANDÚ");
    EXPECT_EQ(*Valor(db, "SELECT Cif_Nif_Empresa FROM Configuracion_VEXA_Desmotadora"), "B12345674");
    EXPECT_EQ(*Valor(db, "SELECT Fecha_Limite FROM Configuracion_VEXA_Desmotadora"), "2023-12-15 00:00:00");
    EXPECT_EQ(*Valor(db, "SELECT TipoBD FROM Configuracion_VEXA_Desmotadora"), "2");
    EXPECT_EQ(*Valor(db, "SELECT Codigo_Factoria_Extra FROM Configuracion_VEXA_Desmotadora"), "07");
    // The key joins the gin's code and the extra code, 01 and 07; the ini file names the gin's
    // section by it.
    EXPECT_EQ(bd::ClaveFactoria(datos), "0107");
}

// The gin's place goes to the gin, to the company's address (which the configuration window changes
// later) and to its own reception centre, so the report headers find it from the first day.
TEST(CrearBaseDatos, GuardaLaProvinciaYElMunicipioDeLaFactoria) {
    auto datos = BaseDatosPrueba::DatosPrueba();
    datos.codigoProvincia = "14";
    datos.codigoMunicipio = "049";
    BaseDatosPrueba base(datos);
    auto db = base.Conexion().Nativo();
    // Joining with || gives NULL if one part is NULL, so this single comparison covers the four
    // columns.
    EXPECT_EQ(*Valor(db,
                     "SELECT Codigo_Provincia || Codigo_Ine_Municipio || '/' || Codigo_Provincia_Empresa || "
                     "Codigo_Ine_Municipio_Empresa FROM Configuracion_VEXA_Desmotadora"),
              "14049/14049");
    EXPECT_EQ(*Valor(db,
                     "SELECT Codigo_Provincia || Codigo_Ine_Municipio FROM Configuracion_Almacenes WHERE "
                     "Codigo_Almacen = '00'"),
              "14049");
    // The codes must lead to the names. The municipality is matched by province as well, since its
    // number is unique just within a province.
    EXPECT_EQ(
        *Valor(db,
               "SELECT M.Descripcion || ' (' || P.Descripcion || ')' FROM Configuracion_VEXA_Desmotadora C, "
               "Municipios_Ine M, Provincias P WHERE M.Codigo_Provincia = C.Codigo_Provincia AND "
               "M.Codigo_Ine_Municipio = C.Codigo_Ine_Municipio AND P.Codigo_Provincia = C.Codigo_Provincia"),
        "PALMA DEL RÍO (CÓRDOBA)");
}

// An empty file is what a run stopped before it wrote anything leaves: the next run takes it over and
// says so. While a run is still making it (it holds the file locked), it is somebody else's. A journal
// beside the name is an unfinished write of some database: nothing is made and nothing touched.
// A new file names this program's version; a file a later program wrote names a greater one, which is
// told (trimmed) so the opening refuses it. Earlier versions, and values that name no version, open.
TEST(CrearBaseDatos, LaVersionDelFicheroSeComparaConLaDelPrograma) {
    BaseDatosPrueba base;
    // Compared without the star: a missing row or a NULL then fails the check instead of being
    // dereferenced.
    EXPECT_EQ(Valor(base.Conexion().Nativo(), "SELECT VersionBD FROM Configuracion_VEXA_Desmotadora"),
              bd::VersionBD);
    // The stored value and what must be told. Parts count as numbers, so 12.10 is newer than 12.2
    // although it sorts before it as text, and a missing part counts as 0, so 12.2.0 equals 12.2.
    // The table assumes a program at 12.2 and has to be revised when bd::VersionBD moves.
    const std::pair<const char*, std::string> casos[] = {
        {"12.2", ""}, {"12.2.0", ""}, {"12.1", ""},       {"9.9", ""},      {"11", ""},
        {"", ""},     {"X", ""},      {"12.", ""},        {"12.3", "12.3"}, {"12.2.1", "12.2.1"},
        {"13", "13"}, {"99", "99"},   {"12.10", "12.10"}, {" 99 ", "99"},
    };
    for (const auto& [guardada, mas] : casos) {
        prueba_bd::Ejecutar(
            base.Conexion().Nativo(),
            "UPDATE Configuracion_VEXA_Desmotadora SET VersionBD = '" + std::string(guardada) + "'");
        EXPECT_EQ(bd::VersionBDMasNueva(base.Conexion()), mas) << guardada;
    }
    // Done apart from the loop, which puts its values in quotes and could not write a NULL.
    prueba_bd::Ejecutar(base.Conexion().Nativo(),
                        "UPDATE Configuracion_VEXA_Desmotadora SET VersionBD = NULL");
    EXPECT_EQ(bd::VersionBDMasNueva(base.Conexion()), "");
}

// Goes through three states of the same folder in order: a journal left beside the name, an empty
// file locked by another run, and an empty file that nobody holds.
TEST(CrearBaseDatos, UnFicheroVacioAbandonadoNoImpideCrearla) {
    CarpetaTemporal raiz;
    const auto carpeta = raiz.Ruta() / "Desmotadora";
    std::filesystem::create_directories(carpeta);
    const auto fichero = carpeta / configuracion::NombreFicheroBD;
    const std::string diario = fichero.string() + "-journal";
    // The text lets the test see later that the journal was neither emptied nor replaced.
    std::ofstream(diario) << "restos";
    // The pass without a file comes first; the second one makes the empty file, which the locked
    // case and the final creation then use.
    for (bool vacio : {false, true}) {
        SCOPED_TRACE(vacio ? "junto a un fichero vacío" : "sin fichero");
        if (vacio) std::ofstream(fichero).close();
        try {
            bd::CrearBaseDatos(carpeta, BaseDatosPrueba::DatosPrueba());
            ADD_FAILURE() << "debía negarse con un diario al lado";
        } catch (const vb::ErrorVB& e) {
            EXPECT_EQ(e.numero, 58);
            EXPECT_NE(e.descripcion.find(diario), std::string::npos) << e.descripcion;
        }
        // The refusal must neither make the file in the first pass nor remove it in the second.
        EXPECT_EQ(std::filesystem::exists(fichero), vacio);
        if (vacio) {
            EXPECT_EQ(std::filesystem::file_size(fichero), 0u);
        }
        EXPECT_EQ(Leer(diario), "restos");
    }
    // With the journal still there, the next refusal could come from it and would say nothing
    // about the lock.
    std::filesystem::remove(diario);
    {
        // A flock belongs to the open file, not to the process, so this descriptor stands in for
        // another run although both are in one program.
        const int fd = ::open(fichero.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        try {
            bd::CrearBaseDatos(carpeta, BaseDatosPrueba::DatosPrueba());
            ADD_FAILURE() << "debía negarse mientras otro la crea";
        } catch (const vb::ErrorVB& e) {
            EXPECT_EQ(e.numero, 58);
        }
        ::close(fd);
        // The refused run must not clean up a file that belongs to the run holding the lock.
        EXPECT_TRUE(std::filesystem::exists(fichero));
        EXPECT_EQ(std::filesystem::file_size(fichero), 0u);
    }
    // Starts false, so the true expected below must have been set by the call.
    bool reutilizado = false;
    EXPECT_EQ(bd::CrearBaseDatos(carpeta, BaseDatosPrueba::DatosPrueba(), &reutilizado), fichero);
    EXPECT_TRUE(reutilizado);
    ado::Connection c;
    c.Open(fichero.string());
    EXPECT_EQ(*Valor(c.Nativo(), "SELECT Codigo_Factoria FROM Configuracion_VEXA_Desmotadora"), "01");
}

// ---- Local configuration ----

class ConfiguracionLocal : public ::testing::Test {
protected:
    // A key that is missing comes back as an empty string, which the tests use to see that an
    // entry was not written. The part before the slash is the section in the file.
    QString Ajuste(const QString& clave) {
        QSettings s(QString::fromStdString(configuracion::FicheroConfiguracionLocal().string()),
                    QSettings::IniFormat);
        return s.value(clave).toString();
    }
    // The QSettings object writes its changes out when it is destroyed, so the value is in the
    // file on return.
    void Escribir(const QString& clave, const QString& valor) {
        QSettings s(QString::fromStdString(configuracion::FicheroConfiguracionLocal().string()),
                    QSettings::IniFormat);
        s.setValue(clave, valor);
    }
    // GoogleTest builds a new fixture for each test, so the gins one test registers are not seen
    // by the next.
    BaseDatosPrueba base;
};

TEST_F(ConfiguracionLocal, ElFicheroSigueAXdgConfigHome) {
    EXPECT_EQ(configuracion::FicheroConfiguracionLocal(),
              base.CarpetaConfiguracion() / "VEXADesmotadora2017.ini");
}

TEST_F(ConfiguracionLocal, LaPrimeraFactoriaEscribeLasClavesDelInicioDeSesion) {
    auto r = base.RegistrarFactoriaLocal();
    EXPECT_EQ(r.clave, "0100");
    EXPECT_EQ(r.entrada, 1);
    EXPECT_TRUE(r.nueva);
    EXPECT_EQ(Ajuste("Comun/TotalFactorias"), "01");
    EXPECT_EQ(Ajuste("Comun/FactoriaDefecto"), "01");
    EXPECT_EQ(Ajuste("Comun/Factoria01"), "0100");
    EXPECT_EQ(Ajuste("Factoria0100/NombreFactoria"), "DESMOTADORA DE PRUEBA");
    // The folder is kept with a slash at its end, so a file name can be appended as it is.
    EXPECT_EQ(Ajuste("Factoria0100/DirectorioBD").toStdString(), base.Carpeta().string() + "/");
    EXPECT_EQ(Ajuste("Factoria0100/TipoFactoria"), "1");
    // The key names as they stand in the file, where another program version reads them too.
    const auto texto = Leer(configuracion::FicheroConfiguracionLocal());
    // Looks at the raw text because QSettings, reading back what it wrote itself, would not show a
    // changed spelling of a section or a key.
    for (const char* linea : {"[Comun]", "TotalFactorias=01", "FactoriaDefecto=01", "Factoria01=0100",
                              "[Factoria0100]", "NombreFactoria=DESMOTADORA DE PRUEBA", "TipoFactoria=1"})
        EXPECT_NE(texto.find(linea), std::string::npos) << linea << "\n" << texto;
}

// The new gin takes the number after the last one, 02, and the default stays with the first.
TEST_F(ConfiguracionLocal, OtraFactoriaSeAnadeDetrasSinCambiarLaDeDefecto) {
    base.RegistrarFactoriaLocal();
    CarpetaTemporal otra;
    auto datos = BaseDatosPrueba::DatosPrueba();
    datos.codigo = "02";
    datos.nombre = "Desmotadora Sur";
    auto r = bd::RegistrarFactoriaLocal(otra.Ruta(), datos);
    EXPECT_EQ(r.entrada, 2);
    EXPECT_EQ(Ajuste("Comun/TotalFactorias"), "02");
    EXPECT_EQ(Ajuste("Comun/FactoriaDefecto"), "01");
    EXPECT_EQ(Ajuste("Comun/Factoria01"), "0100");
    EXPECT_EQ(Ajuste("Comun/Factoria02"), "0200");
    EXPECT_EQ(Ajuste("Factoria0200/NombreFactoria"), "DESMOTADORA SUR");
    EXPECT_EQ(Ajuste("Factoria0200/DirectorioBD").toStdString(), otra.Ruta().string() + "/");
}

// A gin is recognised by its key, 0100, not by its folder: registering it from another folder
// updates its entry and hands back the previous folder.
TEST_F(ConfiguracionLocal, LaMismaFactoriaNoSeListaDosVeces) {
    base.RegistrarFactoriaLocal();
    CarpetaTemporal nueva;
    auto r = bd::RegistrarFactoriaLocal(nueva.Ruta(), base.Datos());
    EXPECT_FALSE(r.nueva);
    EXPECT_EQ(r.entrada, 1);
    EXPECT_EQ(r.directorioAnterior, base.Carpeta().string() + "/");
    EXPECT_EQ(Ajuste("Comun/TotalFactorias"), "01");
    EXPECT_EQ(Ajuste("Comun/Factoria02"), "");
    EXPECT_EQ(Ajuste("Factoria0100/DirectorioBD").toStdString(), nueva.Ruta().string() + "/");
}

// With type 2 the second half of the key is the extra code, so 01 and 07 give 0107 where the plain
// test gin has 0100.
TEST_F(ConfiguracionLocal, UnaBaseDeTipoDosUsaElCodigoExtra) {
    auto datos = base.Datos();
    datos.tipoBD = 2;
    datos.codigoExtra = "07";
    auto r = bd::RegistrarFactoriaLocal(base.Carpeta(), datos);
    EXPECT_EQ(r.clave, "0107");
    EXPECT_EQ(Ajuste("Comun/Factoria01"), "0107");
    EXPECT_EQ(Ajuste("Factoria0107/TipoFactoria"), "2");
}

TEST_F(ConfiguracionLocal, LaCuentaSigueLaDelFicheroConAlMenosDosCifras) {
    struct Caso {
        const char* total;    // as found in the file ("" = missing)
        const char* entrada;  // key the gin gets
        const char* nuevoTotal;
    };
    // The new number is the total found plus one, padded to two digits: 3 gives 04 and 99 gives
    // 100. A missing total or one that is no number counts as 0.
    const Caso casos[] = {{"", "Factoria01", "01"},
                          {"xx", "Factoria01", "01"},
                          {"09", "Factoria10", "10"},
                          {"99", "Factoria100", "100"},
                          {" 3 ", "Factoria04", "04"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.total);
        // The gin registered by the previous case must go, or it would be found by its key and get
        // no new entry.
        std::filesystem::remove(configuracion::FicheroConfiguracionLocal());
        // An empty total means that the key is left out of the file, not written as blank.
        if (*c.total) Escribir("Comun/TotalFactorias", c.total);
        base.RegistrarFactoriaLocal();
        EXPECT_EQ(Ajuste("Comun/TotalFactorias"), c.nuevoTotal);
        EXPECT_EQ(Ajuste(QString("Comun/") + c.entrada), "0100");
    }
}

}  // namespace
