// The rows a new gin database brings: reference lists, package counters, print settings, the
// configuration row and the gin's own reception centre.
#include <gtest/gtest.h>

#include <set>

#include "bd/ConsultaNativa.h"
#include "comun/BaseDatosPrueba.h"

namespace {

using prueba_bd::Filas;
using prueba_bd::Valor;

// Checks the rows found in a freshly created test database by reading them back with SQL and
// comparing them, as text, with values written out in the tests. GoogleTest builds a new fixture
// for each test, so every test gets its own base and none depends on another's order or leftovers.
// Tests that need whole rows pass db() to Filas, and those that need a single value go through
// Uno. Row counts are asserted before rows are indexed, so a short result ends the test instead of
// reading past the end.
class ReferenciaBD : public ::testing::Test {
protected:
    // The handle belongs to the connection held by base, so it is usable only while the fixture
    // lives; the tests borrow it and never close it.
    sqlite3* db() { return base.Conexion().Nativo(); }
    // An absent value becomes the text "<Null>", so expectations can state a null as a plain
    // string and it stays distinct from an empty string.
    std::string Uno(const std::string& sql) { return Valor(db(), sql).value_or("<Null>"); }
    comun::BaseDatosPrueba base;
};

TEST_F(ReferenciaBD, LasComunidadesSonLasDiecinueveDeLaAyuda) {
    const std::vector<std::pair<std::string, std::string>> esperadas = {{"01", "VELMORA"},
                                                                        {"02", "ARAGON"},
                                                                        {"03", "ASTURIAS"},
                                                                        {"04", "BALEARES"},
                                                                        {"05", "CANARIAS"},
                                                                        {"06", "CANTABRIA"},
                                                                        {"07", "CASTILLA - LA MANCHA"},
                                                                        {"08", "CASTILLA Y LEON"},
                                                                        {"09", "CATALUÑA"},
                                                                        {"10", "EXTREMADURA"},
                                                                        {"11", "GALICIA"},
                                                                        {"12", "MADRID"},
                                                                        {"13", "MURCIA"},
                                                                        {"14", "NAVARRA"},
                                                                        {"15", "PAIS VASCO"},
                                                                        {"16", "RIOJA"},
                                                                        {"17", "VALENCIA"},
                                                                        {"18", "CEUTA"},
                                                                        {"19", "MELILLA"}};
    auto filas = Filas(
        db(), "SELECT Codigo_Comunidad, Descripcion FROM Comunidades_Autonomas ORDER BY Codigo_Comunidad");
    // ASSERT rather than EXPECT, because the loop uses one index for both lists; a missing or
    // extra row must stop the test here.
    ASSERT_EQ(filas.size(), esperadas.size());
    for (std::size_t i = 0; i < filas.size(); ++i) {
        EXPECT_EQ(*filas[i][0], esperadas[i].first);
        EXPECT_EQ(*filas[i][1], esperadas[i].second);
    }
}

TEST_F(ReferenciaBD, LasProvinciasSonLasCincuentaYDosDelINE) {
    // Codes are zero-padded text of equal width, so ordering them as text is also numeric order,
    // which the loop below relies on.
    auto filas =
        Filas(db(), "SELECT Codigo_Provincia, Descripcion FROM Provincias ORDER BY Codigo_Provincia");
    ASSERT_EQ(filas.size(), 52u);
    std::set<std::string> nombres;
    for (std::size_t i = 0; i < filas.size(); ++i) {
        // Codes must run from 01 with no gaps: i = 8 gives "09" and i = 9 gives "10", where the
        // padding stops.
        const std::string codigo = (i < 9 ? "0" : "") + std::to_string(i + 1);
        EXPECT_EQ(*filas[i][0], codigo);
        // A null name has to end the test here, since the next lines dereference it.
        ASSERT_TRUE(filas[i][1]);
        EXPECT_FALSE(filas[i][1]->empty()) << codigo;
        nombres.insert(*filas[i][1]);
    }
    // The set drops repeats, so 52 entries mean that no two provinces share a name.
    EXPECT_EQ(nombres.size(), 52u);
    EXPECT_EQ(Uno("SELECT Descripcion FROM Provincias WHERE Codigo_Provincia = '41'"), "SEVILLA");
    EXPECT_EQ(Uno("SELECT Descripcion FROM Provincias WHERE Codigo_Provincia = '07'"), "BALEARS, ILLES");
    EXPECT_EQ(Uno("SELECT Descripcion FROM Provincias WHERE Codigo_Provincia = '14'"), "CÓRDOBA");
}

// Every municipality of the country at 1 January 2026, each under its province; the capital of every
// province is found by the two codes the program stores.
TEST_F(ReferenciaBD, LosMunicipiosSonTodosLosDelINE) {
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM Municipios_Ine"), "8132");
    EXPECT_EQ(Uno("SELECT COUNT(DISTINCT Codigo_Provincia) FROM Municipios_Ine"), "52");
    // Counts the rows that break a rule, so "0" clears the whole table in one query:
    // three-character codes, a province that exists, and a name present.
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM Municipios_Ine WHERE length(Codigo_Ine_Municipio) <> 3 OR "
                  "Codigo_Provincia NOT IN (SELECT Codigo_Provincia FROM Provincias) OR Descripcion IS NULL"),
              "0");
    // A municipality code is unique only inside its province: "001" is both Ceuta under 51 and
    // Melilla under 52, and "079" is Girona under 17 and Madrid under 28. Lookups therefore always
    // need both codes.
    const char* const capitales[][3] = {
        {"01", "059", "VITORIA-GASTEIZ"},
        {"02", "003", "ALBACETE"},
        {"03", "014", "ALACANT/ALICANTE"},
        {"04", "013", "ALMERÍA"},
        {"05", "019", "ÁVILA"},
        {"06", "015", "BADAJOZ"},
        {"07", "040", "PALMA"},
        {"08", "019", "BARCELONA"},
        {"09", "059", "BURGOS"},
        {"10", "037", "CÁCERES"},
        {"11", "012", "CÁDIZ"},
        {"12", "040", "CASTELLÓ DE LA PLANA/CASTELLÓN DE LA PLANA"},
        {"13", "034", "CIUDAD REAL"},
        {"14", "021", "CÓRDOBA"},
        {"15", "030", "CORUÑA, A"},
        {"16", "078", "CUENCA"},
        {"17", "079", "GIRONA"},
        {"18", "087", "GRANADA"},
        {"19", "130", "GUADALAJARA"},
        {"20", "069", "DONOSTIA/SAN SEBASTIÁN"},
        {"21", "041", "HUELVA"},
        {"22", "125", "HUESCA"},
        {"23", "050", "JAÉN"},
        {"24", "089", "LEÓN"},
        {"25", "120", "LLEIDA"},
        {"26", "089", "LOGROÑO"},
        {"27", "028", "LUGO"},
        {"28", "079", "MADRID"},
        {"29", "067", "MÁLAGA"},
        {"30", "030", "MURCIA"},
        {"31", "201", "PAMPLONA/IRUÑA"},
        {"32", "054", "OURENSE"},
        {"33", "044", "OVIEDO"},
        {"34", "120", "PALENCIA"},
        {"35", "016", "PALMAS DE GRAN CANARIA, LAS"},
        {"36", "038", "PONTEVEDRA"},
        {"37", "274", "SALAMANCA"},
        {"38", "038", "SANTA CRUZ DE TENERIFE"},
        {"39", "075", "SANTANDER"},
        {"40", "194", "SEGOVIA"},
        {"41", "091", "SEVILLA"},
        {"42", "173", "SORIA"},
        {"43", "148", "TARRAGONA"},
        {"44", "216", "TERUEL"},
        {"45", "168", "TOLEDO"},
        {"46", "250", "VALÈNCIA"},
        {"47", "186", "VALLADOLID"},
        {"48", "020", "BILBAO"},
        {"49", "275", "ZAMORA"},
        {"50", "297", "ZARAGOZA"},
        {"51", "001", "CEUTA"},
        {"52", "001", "MELILLA"},
    };
    for (const auto& [provincia, municipio, nombre] : capitales) {
        SCOPED_TRACE(std::string(provincia) + municipio);
        EXPECT_EQ(Uno(std::string("SELECT Descripcion FROM Municipios_Ine WHERE Codigo_Provincia = '") +
                      provincia + "' AND Codigo_Ine_Municipio = '" + municipio + "'"),
                  nombre);
        // The same pair is asked of the bd function, which is given no connection, so its answer
        // and the table's row must agree on the exact spelling.
        EXPECT_EQ(bd::MunicipioReferencia(provincia, municipio), nombre);
    }
    EXPECT_EQ(bd::MunicipioReferencia("51", "002"), std::nullopt);
    // Codes match as text, leading zeros included: "091" finds SEVILLA above, while "91" finds
    // nothing.
    EXPECT_EQ(bd::MunicipioReferencia("41", "91"), std::nullopt);
}

TEST_F(ReferenciaBD, CadaNumeroDeImpresionTieneSuFila) {
    auto filas =
        Filas(db(),
              "SELECT Numero_Documento, Numero_Copias, Previsualizar, Dialogo_Impresion, Id, Usuario, "
              "Fecha_Alta FROM Configuracion_Impresos ORDER BY Numero_Documento");
    // The numbers have gaps, so the full list is spelled out; adding a print number to the seeded
    // rows means adding it here, in ascending order.
    const std::vector<std::string> numeros = {"05", "08", "20", "21", "24", "50", "81", "82", "83"};
    ASSERT_EQ(filas.size(), numeros.size());
    std::set<std::string> ids;
    for (std::size_t i = 0; i < filas.size(); ++i) {
        SCOPED_TRACE(numeros[i]);
        EXPECT_EQ(*filas[i][0], numeros[i]);
        EXPECT_EQ(*filas[i][1], "1");
        // The flag is expected as exactly "-1"; a row storing 1 would fail even though SQL also
        // treats it as true.
        EXPECT_EQ(*filas[i][2], "-1");
        EXPECT_EQ(*filas[i][3], "-1");
        EXPECT_EQ(filas[i][4]->size(), 13u);  // 11 digits and ".0"
        ids.insert(*filas[i][4]);
        EXPECT_EQ(*filas[i][5], "1");
        EXPECT_EQ(*filas[i][6], "2023-10-15 10:00:00");  // the fixed clock
    }
    // Ids must differ from row to row; a repeated one would leave the set smaller than the list.
    EXPECT_EQ(ids.size(), numeros.size());
}

// The package window lists export rows, import rows, and never the daily file's blocks.
TEST_F(ReferenciaBD, LosContadoresDePaquetesEmpiezanACeroYSeRepartenPorSentido) {
    // The condition is pasted into the WHERE clause as it stands, so callers pass only literal
    // SQL. Sorting by type lets the result be compared directly with an ordered list.
    auto lista = [&](const std::string& donde) {
        std::vector<std::string> r;
        for (const auto& f :
             Filas(db(), "SELECT Tipo_Paquete FROM Paquetes WHERE " + donde + " ORDER BY Tipo_Paquete"))
            r.push_back(*f[0]);
        return r;
    };
    using V = std::vector<std::string>;
    // The flags are used directly as conditions, so a null in either one would drop the row from
    // this list and the next. The three lists together name 19 types, each in just one list.
    EXPECT_EQ(lista("Exportacion AND NOT Registro_Oculto"), (V{"01", "02", "04", "05", "06", "10", "13"}));
    EXPECT_EQ(lista("NOT Exportacion AND NOT Registro_Oculto"),
              (V{"03", "14", "15", "20", "21", "22", "25", "26"}));
    EXPECT_EQ(lista("Registro_Oculto"), (V{"08", "09", "11", "12"}));
    // The separate IS NULL test is needed because NULL <> 0 yields null, not true, and a counter
    // without a value would otherwise go uncounted.
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM Paquetes WHERE Numero_Paquete <> 0 OR Numero_Paquete IS NULL OR "
                  "Fecha_Emision_Paquete IS NOT NULL OR Descripcion_Paquete IS NULL"),
              "0");
    // COUNT(DISTINCT) skips nulls, so the two totals agree only if every row has a type and no
    // type repeats.
    EXPECT_EQ(Uno("SELECT COUNT(DISTINCT Tipo_Paquete) FROM Paquetes"), Uno("SELECT COUNT(*) FROM Paquetes"));
}

TEST_F(ReferenciaBD, HayGradosDeLote) {
    // Grade B must exist exactly once; the number of other grades is left open.
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM Grado_Lotes WHERE Grado = 'B'"), "1");
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM Grado_Lotes WHERE Id IS NULL OR Usuario <> 1 OR Fecha_Modificacion "
                  "IS NOT NULL"),
              "0");
}

TEST_F(ReferenciaBD, LaFilaDeConfiguracionLlevaLaFactoriaYValoresUtilizables) {
    // The queries below have no WHERE clause, so they have a definite answer only while the table
    // holds a single row.
    ASSERT_EQ(Uno("SELECT COUNT(*) FROM Configuracion_VEXA_Desmotadora"), "1");
    // The first item of each pair is any SQL expression, not just a column. That allows
    // typeof(TipoBD), which tells an integer 1 from a text '1' when both read back as "1". Values
    // are compared as text, so "0.0" and "0" are different results. The import and export
    // directory is taken from base at run time because it must be the test's own folder.
    const std::vector<std::pair<std::string, std::string>> esperados = {
        {"Id", "10000000001.0"},
        {"Campaña", "2023"},
        {"Codigo_Factoria", "01"},
        {"Codigo_Factoria_Extra", "00"},
        {"TipoBD", "1"},
        {"typeof(TipoBD)", "integer"},
        {"Denominacion_Factoria", "DESMOTADORA DE PRUEBA"},
        {"Nombre_Empresa", "DESMOTADORA DE PRUEBA"},
        {"Cif_Nif_Empresa", "B12345674"},
        {"Numero_Trenes_Desmotado", "1"},
        {"Envio_E_Mail_Automatico", "0"},
        {"Directorio_FicherosIMPEXP", base.Carpeta().string()},
        {"Semillas_Automatico", "-1"},
        {"Aceites_Automatico", "0"},
        {"Porcentaje_Semillas", "0.0"},
        {"Rendimiento_Teorico_Desmotacion", "35.0"},
        {"Margen_Tara_Vehiculos", "300"},
        {"Porcentaje_humedad", "11.5"},
        {"Porcentaje_impurezas", "5.0"},
        {"Fecha_Limite", "2023-11-30 00:00:00"},
        {"Kilos_Brutos_Max", "<Null>"},
        {"Trabajar_Con_Brutos_En_Balas", "0"},
        {"Usuario", "1"},
        {"Fecha_Modificacion", "<Null>"},
    };
    // EXPECT keeps the loop going after a mismatch, and the streamed name shows which column
    // failed.
    for (const auto& [columna, valor] : esperados)
        EXPECT_EQ(Uno("SELECT " + columna + " FROM Configuracion_VEXA_Desmotadora"), valor) << columna;
}

TEST_F(ReferenciaBD, LaFactoriaEsSuPropioCentroYFactoriaProductora) {
    // The centre's code "00" equals Codigo_Factoria_Extra in the configuration row, and its name
    // equals Denominacion_Factoria; the three need to change together.
    auto centros = Filas(
        db(),
        "SELECT Codigo_Almacen, Denominacion_Almacen, Usuario, Fecha_Alta FROM Configuracion_Almacenes");
    ASSERT_EQ(centros.size(), 1u);
    EXPECT_EQ(*centros[0][0], "00");
    EXPECT_EQ(*centros[0][1], "DESMOTADORA DE PRUEBA");
    EXPECT_EQ(*centros[0][2], "1");
    EXPECT_EQ(*centros[0][3], "2023-10-15 10:00:00");
    // Only rows marked 'F' are counted. The single one carries "01", the same value as
    // Codigo_Factoria in the configuration row.
    auto factorias =
        Filas(db(), "SELECT Codigo_Factoria_Almacen, Denominacion FROM Factoria_Almacen WHERE F_A = 'F'");
    ASSERT_EQ(factorias.size(), 1u);
    EXPECT_EQ(*factorias[0][0], "01");
    EXPECT_EQ(*factorias[0][1], "DESMOTADORA DE PRUEBA");
}

// Guards against seed data slipping into these tables: one initial row in any of them fails the
// test, and the message names the table.
TEST_F(ReferenciaBD, LasTablasQueLlenaElProgramaEmpiezanVacias) {
    for (const char* t :
         {"Terceros", "Usuarios", "Entregas", "Cultivadores_Entrega", "Balas", "Lotes", "Stock_Balas",
          "Cierre_del_Dia", "Solicitudes_Terceros", "ContratosTerceros", "Higrometros"})
        EXPECT_EQ(Uno(std::string("SELECT COUNT(*) FROM ") + t), "0") << t;
}

}  // namespace
