// Loading the long lists a gin receives as files: the municipalities and the aid applicants.
#include <gtest/gtest.h>

#include <fstream>

#include "bd/ConsultaNativa.h"
#include "comun/BaseDatosPrueba.h"
#include "vb/ErrorVB.h"

namespace {

using prueba_bd::Filas;
using prueba_bd::Valor;

// Loads small CSV files into a test database through the two loaders and reads the tables back
// with plain SQL. Each test writes its file into the database's own folder with Fichero, passes it
// to a loader, and checks the returned count and the rows, or catches the failure with Error. Good
// files may mix new rows with ones that replace existing data. A bad line anywhere must leave the
// table as it was, with an error that tells where the trouble is.
class Cargadores : public ::testing::Test {
protected:
    sqlite3* db() { return base.Conexion().Nativo(); }
    // An absent value becomes the text <Null>, so a comparison fails with something readable
    // instead of reading an empty optional.
    std::string Uno(const std::string& sql) { return Valor(db(), sql).value_or("<Null>"); }
    std::filesystem::path Fichero(const std::string& nombre, const std::string& contenido) {
        auto f = base.Carpeta() / nombre;
        // Binary mode keeps line ends and single bytes exactly as given. The stream is a
        // temporary, closed at the end of this statement, so the file is complete before a loader
        // opens it.
        std::ofstream(f, std::ios::binary) << contenido;
        return f;
    }
    // The error raised by `f`, which must raise one.
    template <class F>
    vb::ErrorVB Error(F f) {
        // Only vb::ErrorVB is caught; another exception type passes through and fails the test by
        // itself. When nothing is thrown the failure is recorded and an error numbered 0 is
        // returned, so the caller's checks can still run.
        try {
            f();
        } catch (const vb::ErrorVB& e) {
            return e;
        }
        ADD_FAILURE() << "debía fallar";
        return vb::ErrorVB(0, "", "");
    }
    comun::BaseDatosPrueba base;
};

// The statistics institute's own layout, saved by a spreadsheet in Windows-1252.
TEST_F(Cargadores, LosMunicipiosDelINESeCompletanYSustituyen) {
    // Codes come without leading zeros and must be padded, so 4 and 3 become '04' and '003'. Byte
    // C9 is É in Windows-1252; its literal is split because the following c would otherwise be
    // read as another hexadecimal digit. The blank last line must be skipped.
    auto f = Fichero("municipios.csv",
                     "CODAUTO;CPRO;CMUN;DC;NOMBRE\r\n"
                     "1;41;91;7;Sevilla (capital)\r\n"
                     "1;4;3;6;Abla\r\n"
                     "1;51;2;0;Nueva\r\n"
                     "1;41;39;2;\xC9"
                     "cija\r\n"
                     "\r\n");
    const std::string antes = Uno("SELECT COUNT(*) FROM Municipios_Ine");
    // Counts the rows taken from the file, replaced or new, without the header or the blank line.
    EXPECT_EQ(bd::CargarMunicipios(base.Conexion(), f), 4);
    // Four rows loaded but only one more in the table: three of the municipalities were already
    // there and were replaced.
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM Municipios_Ine"), std::to_string(std::stoi(antes) + 1));
    EXPECT_EQ(Uno("SELECT Descripcion FROM Municipios_Ine WHERE Codigo_Provincia = '41' AND "
                  "Codigo_Ine_Municipio = '091'"),
              "SEVILLA (CAPITAL)");
    EXPECT_EQ(Uno("SELECT Descripcion FROM Municipios_Ine WHERE Codigo_Provincia = '04' AND "
                  "Codigo_Ine_Municipio = '003'"),
              "ABLA");
    EXPECT_EQ(Uno("SELECT Descripcion FROM Municipios_Ine WHERE Codigo_Provincia = '41' AND "
                  "Codigo_Ine_Municipio = '039'"),
              "ÉCIJA");
    EXPECT_EQ(Uno("SELECT Descripcion FROM Municipios_Ine WHERE Codigo_Provincia = '51' AND "
                  "Codigo_Ine_Municipio = '002'"),
              "NUEVA");
}

TEST_F(Cargadores, ElFormatoPropioConComasYComillas) {
    // Here the headers are the table's own column names and the separator is a comma. Quotes
    // protect the comma inside a name, and a doubled quote inside them stands for one.
    auto f = Fichero("m.csv",
                     "Codigo_Provincia,Codigo_Ine_Municipio,Descripcion\n"
                     "35,016,\"PALMAS DE GRAN CANARIA, LAS\"\n"
                     "28,079,\"MADRID \"\"VILLA\"\"\"\n");
    EXPECT_EQ(bd::CargarMunicipios(base.Conexion(), f), 2);
    EXPECT_EQ(Uno("SELECT Descripcion FROM Municipios_Ine WHERE Codigo_Provincia = '35' AND "
                  "Codigo_Ine_Municipio = '016'"),
              "PALMAS DE GRAN CANARIA, LAS");
    EXPECT_EQ(Uno("SELECT Descripcion FROM Municipios_Ine WHERE Codigo_Provincia = '28' AND "
                  "Codigo_Ine_Municipio = '079'"),
              "MADRID \"VILLA\"");
}

TEST_F(Cargadores, UnaLineaMalaNoCargaNadaYLaNombra) {
    struct Caso {
        const char* que;
        const char* contenido;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"provincia con letra", "CPRO;CMUN;NOMBRE\n41;017;BRENES\n4x;003;ABLA\n", "línea 3"},
        {"municipio de cuatro cifras", "CPRO;CMUN;NOMBRE\n41;1017;BRENES\n", "línea 2"},
        {"sin nombre", "CPRO;CMUN;NOMBRE\n41;017;\n", "línea 2"},
        {"campos de menos", "CPRO;CMUN;NOMBRE\n41;017;BRENES\n41;018\n", "línea 3"},
        {"comilla sin cerrar", "CPRO;CMUN;NOMBRE\n41;017;\"BRENES\n", "línea 2"},
        {"sin columna de municipio", "CPRO;NOMBRE\n41;BRENES\n", "Codigo_Ine_Municipio"},
        {"vacío", "", "vacío"},
    };
    // Joins the codes and names of all rows, so a replaced name would show as well as an added
    // row; a count alone would miss it.
    const std::string antes = Uno(
        "SELECT group_concat(Codigo_Provincia || Codigo_Ine_Municipio || Descripcion) FROM Municipios_Ine");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        auto f = Fichero("malo.csv", c.contenido);
        auto e = Error([&] { bd::CargarMunicipios(base.Conexion(), f); });
        EXPECT_EQ(e.numero, vb::errores::LlamadaNoValida);
        EXPECT_EQ(e.fuente, "CargarMunicipios");
        EXPECT_NE(e.descripcion.find(c.mensaje), std::string::npos) << e.descripcion;
        EXPECT_NE(e.descripcion.find("malo.csv"), std::string::npos) << e.descripcion;
        EXPECT_EQ(Uno("SELECT group_concat(Codigo_Provincia || Codigo_Ine_Municipio || Descripcion) FROM "
                      "Municipios_Ine"),
                  antes);
    }
    // After all those failures no transaction may be left open on the shared connection.
    EXPECT_EQ(base.Conexion().NivelTransaccion(), 0);
}

TEST_F(Cargadores, UnFicheroQueNoExisteDaErrorClaro) {
    auto e = Error([&] { bd::CargarMunicipios(base.Conexion(), base.Carpeta() / "no-existe.csv"); });
    // 53 is Visual Basic's number for a file not found, unlike the invalid-call error given for
    // bad contents.
    EXPECT_EQ(e.numero, 53);
    EXPECT_NE(e.descripcion.find("no-existe.csv"), std::string::npos);
}

TEST_F(Cargadores, LosSolicitantesSeAnadenYSeActualizanPorCifNif) {
    auto f = Fichero("solicitantes.csv",
                     "Cif_Nif;Apellido1;Apellido2;Nombre;Numero_Solicitud_Pago_Unico\n"
                     "12345678z;García;López;Juan;01410000123\n"
                     "B12345678;Algodones del Sur, S.L.;;;01410000124\n");
    // The comma in "Algodones del Sur, S.L." must not split the field, since this file is
    // separated by semicolons.
    EXPECT_EQ(bd::CargarSolicitantes(base.Conexion(), f), 2);
    auto filas = Filas(db(),
                       "SELECT Id, Cif_Nif, Apellido1, Apellido2, Nombre, Numero_Solicitud_Pago_Unico "
                       "FROM Solicitudes_Terceros ORDER BY Id");
    ASSERT_EQ(filas.size(), 2u);
    // Ids are stored as reals, hence the .0, and follow file order from 10000000001.
    EXPECT_EQ(*filas[0][0], "10000000001.0");
    EXPECT_EQ(*filas[1][0], "10000000002.0");
    // The lower-case z is stored as a capital, which lets the second file's 12345678Z find this
    // same row.
    EXPECT_EQ(*filas[0][1], "12345678Z");
    EXPECT_EQ(*filas[0][2], "GARCÍA");
    EXPECT_EQ(*filas[0][4], "JUAN");
    EXPECT_FALSE(filas[1][3]);  // no second surname: Null
    EXPECT_EQ(*filas[1][5], "01410000124");

    auto g = Fichero("nuevos.csv",
                     "Cif_Nif;Apellido1;Apellido2;Nombre;Numero_Solicitud_Pago_Unico\n"
                     "12345678Z;García;López;Juan;01410000999\n"
                     "87654321X;Pérez;;Ana;01410000200\n");
    // Both rows count as loaded, though one updates an applicant and only the other is added, so
    // the table goes from two rows to three.
    EXPECT_EQ(bd::CargarSolicitantes(base.Conexion(), g), 2);
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM Solicitudes_Terceros"), "3");
    EXPECT_EQ(Uno("SELECT Numero_Solicitud_Pago_Unico FROM Solicitudes_Terceros WHERE Cif_Nif = '12345678Z'"),
              "01410000999");
    // The new applicant takes the next Id after the two in use; the updated row used none up.
    EXPECT_EQ(Uno("SELECT Id FROM Solicitudes_Terceros WHERE Cif_Nif = '87654321X'"), "10000000003.0");
}

TEST_F(Cargadores, UnSolicitanteMaloNoCargaNinguno) {
    // Each pair holds the file's contents and a text the error must contain. The first file has a
    // good row before the one with the short number 0141, so the zero count below shows that the
    // good row was not kept either.
    const char* casos[][2] = {
        {"Cif_Nif;Apellido1;Numero_Solicitud_Pago_Unico\n12345678Z;GARCIA;01410000123\n87654321X;PEREZ;"
         "0141\n",
         "línea 3"},
        {"Cif_Nif;Apellido1;Numero_Solicitud_Pago_Unico\n;GARCIA;01410000123\n", "línea 2"},
        {"Cif_Nif;Apellido1;Numero_Solicitud_Pago_Unico\n12345678Z;;01410000123\n", "línea 2"},
        {"Cif_Nif;Apellido1\n12345678Z;GARCIA\n", "Numero_Solicitud_Pago_Unico"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c[0]);
        auto f = Fichero("s.csv", c[0]);
        auto e = Error([&] { bd::CargarSolicitantes(base.Conexion(), f); });
        EXPECT_EQ(e.fuente, "CargarSolicitantes");
        EXPECT_NE(e.descripcion.find(c[1]), std::string::npos) << e.descripcion;
        EXPECT_EQ(Uno("SELECT COUNT(*) FROM Solicitudes_Terceros"), "0");
    }
}

}  // namespace
