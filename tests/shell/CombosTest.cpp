// The combo fillers: the fixed lists with their exact texts and order, the reference lists with the
// code between brackets, the list rule of the readers, contracts up to today, and the reception-centre
// test, on a new gin database.
#include <QComboBox>
#include <QStringList>

#include "PruebaPrograma.h"
#include "shell/basCombos.h"
#include "shell/basRutinas.h"
#include "vb/ErrorVB.h"
#include "vb/Fecha.h"
#include "ventanas/Eventos.h"

namespace {

using pruebas::PruebaPrograma;
using namespace vexa;
using Textos = std::vector<std::string>;

// Items are taken in the order shown and as UTF-8, so accented texts compare directly with the
// literals of this source.
Textos Elementos(const QComboBox& c) {
    Textos t;
    for (int i = 0; i < c.count(); ++i) t.push_back(c.itemText(i).toStdString());
    return t;
}

// These lists are fixed in the program, so the test needs no database. Texts are compared whole
// and in order, including accents: some lists are written without them ("PRODUCCION") and others
// with them ("PRODUCCIÓN").
TEST(CombosFijos, TextosExactosEnSuOrden) {
    struct Caso {
        const char* filler;
        // The fillers share this signature, which lets one loop put them all through the same
        // checks.
        void (*llenar)(QComboBox*);
        Textos elementos;
    };
    const Caso casos[] = {
        {"TiposBalaPropios",
         CargarComboTiposBalaPropios,
         {"FIBRA - PRODUCCION PROPIA", "FIBRA CON ALTO CONTENIDO EN IMPUREZAS - PRODUCCION PROPIA",
          "RESTOS MUESTRAS"}},
        {"TiposBala",
         CargarComboTiposBala,
         {"FIBRA - PRODUCCION PROPIA", "FIBRA - PRODUCCION UE", "FIBRA - PRODUCCION FUERA UE",
          "FIBRA CON ALTO CONTENIDO EN IMPUREZAS - PRODUCCION PROPIA",
          "FIBRA CON ALTO CONTENIDO EN IMPUREZAS - PRODUCCION UE",
          "FIBRA CON ALTO CONTENIDO EN IMPUREZAS - PRODUCCION FUERA UE", "RESTOS MUESTRAS"}},
        {"EntradaSalida", CargarComboEntradaSalida, {"ENTRADA", "SALIDA"}},
        {"TiposProducto",
         CargarComboTiposProducto,
         {"ACEITES", "BORRAS", "FIBRA", "FIBRA CON ALTO CONTENIDO EN IMPUREZAS", "LINTERS", "SEMILLAS"}},
        {"Operaciones", CargarComboOperaciones, {"ENTRADA", "MENOS ENTRADA", "MENOS SALIDA", "SALIDA"}},
        {"OrigenProduccion",
         CargarComboOrigenProduccion,
         {"PRODUCCIÓN PROPIA", "ORIGEN COMUNITARIO", "ORIGEN EXTRACOMUNITARIO"}},
        {"Conceptos", CargarComboConceptos, {"ASIENTO DE REGULARIZACIÓN", "COMPRA", "VENTA", "..."}},
        {"SistemaDesmotado", CargarComboSistemaDesmotado, {"RODILLO", "SIERRA"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.filler);
        QComboBox combo;
        // An item from before, to show that the filler empties the combo first.
        ventanas::AnadirElemento(&combo, "ANTERIOR");
        int clics = 0;
        // Connected before the filling, so a click event raised by clearing or adding items would
        // be counted. Filling must not set off the handlers of a window.
        ventanas::AlHacerClic(&combo, [&] { ++clics; });
        c.llenar(&combo);
        c.llenar(&combo);  // a second filling leaves only its own items
        EXPECT_EQ(Elementos(combo), c.elementos);
        EXPECT_EQ(combo.currentIndex(), -1);  // nothing selected
        EXPECT_EQ(clics, 0);
    }
}

// Fixture for the lists read from the database. Each test works on its own copy of the tables and
// may delete rows or drop a table.
class Combos : public PruebaPrograma {
protected:
    // The values go as parameters, so a CIF/NIF with an apostrophe such as O'BRIEN needs no
    // escaping here.
    void Contrato(double id, const char* cifNif, const char* numero, vb::Fecha fecha) {
        ConexionBD->Execute(
            "INSERT INTO ContratosTerceros (Id, CifNif, Contrato, Fecha_Contrato) VALUES (?, ?, ?, ?)",
            {vb::Variant(id), vb::Variant(cifNif), vb::Variant(numero), vb::Variant(fecha)});
    }
    // One combo is filled several times within a test, often with another list, so each count also
    // shows that the earlier items went away.
    QComboBox combo;
};

TEST_F(Combos, ProvinciasComunidadesYMunicipiosConSuCodigo) {
    CargarComboProvincias(&combo);
    const Textos provincias = Elementos(combo);
    ASSERT_EQ(provincias.size(), 52u);
    EXPECT_EQ(provincias.front(), "ALBACETE - (02)");  // by name, not by code
    // The item is found by the code between brackets and not by its position, since the list is
    // ordered by name. A code not found would give an empty text and fail the comparison.
    EXPECT_EQ(combo.itemText(IndiceComboCodigo(&combo, "15")).toStdString(), "CORUÑA, A - (15)");
    EXPECT_EQ(combo.itemText(IndiceComboCodigo(&combo, "02")).toStdString(), "ALBACETE - (02)");
    EXPECT_EQ(combo.currentIndex(), -1);

    CargarComboComunidades(&combo);
    ASSERT_EQ(combo.count(), 19);
    EXPECT_EQ(combo.itemText(IndiceComboCodigo(&combo, "09")).toStdString(), "CATALUÑA - (09)");
    EXPECT_EQ(combo.itemText(0).toStdString(), "ARAGON - (02)");

    CargarComboMunicipios(&combo, "06");
    const Textos municipios = Elementos(combo);
    ASSERT_EQ(municipios.size(), 165u);
    EXPECT_EQ(municipios.front(), "ACEDERA - (001)");  // by code
    EXPECT_EQ(municipios[14], "BADAJOZ - (015)");
    // The three-digit search is a separate function because municipality codes have three digits.
    // Positions start at 0, so code 083 is at 82 as long as no earlier code is missing.
    EXPECT_EQ(IndiceComboCodigo3(&combo, "083"), 82);
    EXPECT_EQ(municipios[82], "MÉRIDA - (083)");

    // A province with no municipality, or one whose code would break the statement: empty, no error.
    CargarComboMunicipios(&combo, "99");
    EXPECT_EQ(combo.count(), 0);
    CargarComboMunicipios(&combo, "0' OR '1'='1");
    EXPECT_EQ(combo.count(), 0);
}

// The readers treat a result of one row with nothing in it as no list at all, just like an empty
// table. One row with text is a list.
TEST_F(Combos, UnaSolaFilaVaciaNoEsLista) {
    ConexionBD->Execute("DELETE FROM Provincias");
    ConexionBD->Execute("INSERT INTO Provincias (Codigo_Provincia, Descripcion) VALUES ('', NULL)");
    EXPECT_FALSE(LeerProvincias().has_value());
    ventanas::AnadirElemento(&combo, "ANTERIOR");
    CargarComboProvincias(&combo);
    EXPECT_EQ(combo.count(), 0);

    ConexionBD->Execute("DELETE FROM Provincias");
    ConexionBD->Execute("INSERT INTO Provincias (Codigo_Provincia, Descripcion) VALUES ('07', 'NORTE')");
    CargarComboProvincias(&combo);
    EXPECT_EQ(Elementos(combo), Textos{"NORTE - (07)"});

    // A null column of a bracketed item is written empty.
    ConexionBD->Execute("INSERT INTO Provincias (Codigo_Provincia, Descripcion) VALUES ('08', NULL)");
    CargarComboProvincias(&combo);
    // The item without a description sorts first and keeps its code, so it can still be found by
    // it.
    EXPECT_EQ(Elementos(combo), (Textos{" - (08)", "NORTE - (07)"}));

    ConexionBD->Execute("DELETE FROM Provincias");
    EXPECT_FALSE(LeerProvincias().has_value());
    CargarComboProvincias(&combo);
    EXPECT_EQ(combo.count(), 0);
}

// The error carries the name of the reader that failed, not that of the filler that called it, and
// the filler lets it pass to its caller.
TEST_F(Combos, ElLectorQueFallaSeNombraComoOrigen) {
    ConexionBD->Execute("DROP TABLE Comunidades_Autonomas");
    ventanas::AnadirElemento(&combo, "ANTERIOR");
    try {
        CargarComboComunidades(&combo);
        FAIL() << "no error";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.fuente, "LeerComunidades");
        EXPECT_NE(e.numero, 0);
    }
    EXPECT_EQ(combo.count(), 0);  // emptied before the reader ran
}

// Here the code goes in front and the name between brackets, the reverse of the provinces, so the
// searches by bracketed code don't suit this list.
TEST_F(Combos, AlmacenesConElCodigoDelante) {
    // The row "00" is the gin and is listed in the combo, but alone it doesn't count as having
    // warehouses.
    EXPECT_FALSE(ExistenAlmacenes());  // only the gin itself, "00"
    CargarComboAlmacenes(&combo);
    EXPECT_EQ(Elementos(combo), Textos{"00 - (DESMOTADORA DE PRUEBA)"});

    ConexionBD->Execute(
        "INSERT INTO Configuracion_Almacenes (Id, Codigo_Almacen, Denominacion_Almacen) VALUES (9000000002, "
        "'03', 'ALMACEN "
        "SUR')");
    EXPECT_TRUE(ExistenAlmacenes());
    CargarComboAlmacenes(&combo);
    EXPECT_EQ(Elementos(combo), (Textos{"00 - (DESMOTADORA DE PRUEBA)", "03 - (ALMACEN SUR)"}));

    ConexionBD->Execute("DELETE FROM Configuracion_Almacenes WHERE Codigo_Almacen = '03'");
    ConexionBD->Execute(
        "INSERT INTO Configuracion_Almacenes (Id, Codigo_Almacen, Denominacion_Almacen) VALUES (9000000003, "
        "'X', 'OTRO')");
    // The code 'X' is neither two digits nor a number: any row besides the gin's is enough.
    EXPECT_TRUE(ExistenAlmacenes());  // whatever its code
}

// The list holds the contracts of one CIF/NIF dated up to today, today included. Of the three of
// B12345678, the one of 15 October stays and the one of the 16th is left out.
TEST_F(Combos, ContratosHastaHoy) {
    // The fixed clock shows 15/10/2023 10:00.
    Contrato(1, "B12345678", "01000002", vb::DateSerial(2023, 10, 15));
    // Inserted after 01000002 but expected before it, so the order of insertion must not decide.
    Contrato(2, "B12345678", "01000001", vb::DateSerial(2023, 1, 2));
    Contrato(3, "B12345678", "01000003", vb::DateSerial(2023, 10, 16));
    Contrato(4, "12345678Z", "01000004", vb::DateSerial(2023, 1, 2));
    Contrato(5, "O'BRIEN", "01000005", vb::DateSerial(2023, 1, 2));

    CargarComboContratos(&combo, "B12345678");
    EXPECT_EQ(Elementos(combo), (Textos{"01000001", "01000002"}));
    CargarComboContratos(&combo, "b12345678");  // compared as the database compares texts
    EXPECT_EQ(combo.count(), 2);
    CargarComboContratos(&combo, "O'BRIEN");
    EXPECT_EQ(Elementos(combo), Textos{"01000005"});
    CargarComboContratos(&combo, "X0000023T");
    EXPECT_EQ(combo.count(), 0);
    // With no contract the reader gives no value instead of an empty list, and the filler turns
    // that into an empty combo.
    EXPECT_FALSE(LeerContratos("X0000023T").has_value());
}

// The grades come from the table Grado_Lotes, which a new database already has filled; once it is
// emptied the combo is left empty without an error.
TEST_F(Combos, Grados) {
    CargarComboGrados(&combo);
    ASSERT_GT(combo.count(), 0);
    EXPECT_EQ(combo.itemText(0).toStdString(), "A");
    EXPECT_EQ(combo.currentIndex(), -1);

    ConexionBD->Execute("DELETE FROM Grado_Lotes");
    CargarComboGrados(&combo);
    EXPECT_EQ(combo.count(), 0);
}

}  // namespace
