// ANEXO 4, the entry register sheet: deliveries grouped by reception centre in code order, single and
// shared deliveries (the delivery line, then one line per grower), the running accumulated weight from
// the sheets of earlier dates, the day's and accumulated totals, the signer, a centre missing from the
// centres table, two shared deliveries with the same number in two centres, and the barcodes.
#include <gtest/gtest.h>

#include "BaseInformes.h"
#include "Informes/Informes.h"
#include "vb/Fecha.h"

using namespace informes;
using pruebas::Nulo;
using pruebas::Unidos;

namespace {

// Runs the entry register report against a small test database and checks the text, totals and
// barcodes it prints. SetUp stores the gin, two centres, the people and three register sheets; a
// test then adds deliveries to the middle sheet through Entrega, builds the report with Hoja and
// reads the resulting document by control name. The helpers share the counter n_ to make row ids,
// and the expected accumulated weights start from the 10.000 kg sheet that SetUp dates one day
// earlier. Rows must be in place before the report is run.
class RelacionEntradas : public pruebas::PruebaInformes {
protected:
    // The base SetUp goes first because the statements below already need its database. What is
    // stored here is the common ground of the expected values: changing a weight, date or name
    // changes the results of several tests.
    void SetUp() override {
        PruebaInformes::SetUp();
        // Season and factory code reach the printed texts: they give the heading "2023 - 29 0002"
        // and the leading 29 of delivery numbers such as 29010001.
        Ejecutar("UPDATE Configuracion_VEXA_Desmotadora SET Campaña = '2023', Codigo_Factoria = '29'");
        // Starts from an empty centres table, so that the two rows added next are the whole of it
        // and centre "07" can serve as one without a row.
        Ejecutar("DELETE FROM Configuracion_Almacenes");
        Almacen("01", "ALMACEN LEBRIJA");
        Almacen("00", "DESMOTADORA");
        Tercero(Firmante, "12345678Z", "GARCIA", "LOPEZ", "ANA");
        Tercero(20000000002, "B11111111", "COOPERATIVA DEL VALLE DEL GUADALQUIVIR", "", "");
        Tercero(20000000003, "22222222J", "PEREZ", "", "LUIS");
        Tercero(20000000004, "33333333P", "RUIZ", "GIL", "EVA");
        // An earlier sheet of 10.000 kg and another of the same date, which does not count.
        Relacion(28000000001, "0001", vb::DateSerial(2023, 10, 14), 10000);
        Relacion(28000000003, "0003", vb::DateSerial(2023, 10, 15), 777);
        // The sheet under test stores a total weight of 0, yet the tests expect totals such as
        // 11.000, so the printed figures must come from its deliveries and not from this column.
        Relacion(Sheet, "0002", vb::DateSerial(2023, 10, 15), 0);
    }
    void Almacen(const std::string& codigo, const std::string& nombre) {
        Ejecutar(
            "INSERT INTO Configuracion_Almacenes (Id, Codigo_Almacen, Denominacion_Almacen) VALUES (?, ?, ?)",
            {vb::Variant(27000000000.0 + ++n_), codigo, nombre});
    }
    void Tercero(double id, const std::string& cif, const std::string& primero, const std::string& segundo,
                 const std::string& nombre) {
        Ejecutar(
            "INSERT INTO Terceros (Id, Cif_Nif, Primer_Apellido_Razon_Social, Segundo_Apellido, Nombre) "
            "VALUES "
            "(?, ?, ?, ?, ?)",
            {vb::Variant(id), cif, primero, segundo, nombre});
    }
    // Stores a sheet header signed by Firmante. Date and weight are what matter to the tests: a
    // sheet dated before the printed one adds its stored weight to the starting accumulated
    // figure.
    void Relacion(double id, const std::string& numero, vb::Fecha fecha, long peso) {
        Ejecutar(
            "INSERT INTO Relacion_De_Entradas (Id, Numero_Relacion, Codigo_Centro_Recepcion, Fecha_Relacion, "
            "Numero_Entregas, Peso_Total, Id_Tercero_Desmotadora) VALUES (?, ?, '00', ?, 0, ?, ?)",
            {vb::Variant(id), numero, vb::Variant(fecha), vb::Variant(peso), vb::Variant(Firmante)});
    }
    // A delivery of the sheet and its growers (grower Id, kilos).
    void Entrega(const std::string& centro, const std::string& numero, long neto, const vb::Variant& multiple,
                 std::vector<std::pair<double, long>> cultivadores,
                 const vb::Variant& scc = vb::Variant(true),
                 const vb::Variant& grado = vb::Variant(std::string("1"))) {
        // The id is fixed before the growers are inserted, because they advance n_ too and must
        // all point to this delivery. Each table has its own base number, so one counter serves
        // them without clashes.
        const double id = 26000000000.0 + ++n_;
        // The tare is fixed at 1000 and the gross weight is net plus 1000, so the three weights
        // agree: 3000 net gives 4000 gross. The delivery starts as not annulled; a test that needs
        // an annulled one updates the row afterwards.
        Ejecutar(
            "INSERT INTO Entregas (Id, Id_Relacion_Entrada, Codigo_Centro_Recepcion, Numero_Entrega, "
            "Peso_Bruto, "
            "Tara_Vehiculo, Peso_Neto, Fecha_Recepcion, Humedad, Impurezas, Grado, Color, Hebra, "
            "Rendimiento, "
            "Otros, Matricula_Vehiculo_Traccion, Matricula_Contenedor, Entrega_Multiple, "
            "Sano_Cabal_Comercial, "
            "Boleta_Anulada) VALUES (?, ?, ?, ?, ?, 1000, ?, ?, 12.5, 3, ?, 'B', 'M', '33', NULL, '1234ABC', "
            "'R5678', ?, ?, 0)",
            {vb::Variant(id), vb::Variant(Sheet), centro, numero, vb::Variant(neto + 1000), vb::Variant(neto),
             vb::Variant(vb::DateSerial(2023, 10, 15)), grado, multiple, scc});
        // Nothing here checks that the growers' kilos add up to the net weight of the delivery;
        // the caller must pass matching figures, as in 1000 + 2000 + 3000 for 6000.
        for (auto [cultivador, kilos] : cultivadores)
            Ejecutar(
                "INSERT INTO Cultivadores_Entrega (Id, Id_Tercero_Cultivador, Id_Entrega, Peso_Neto) VALUES "
                "(?, ?, "
                "?, ?)",
                {vb::Variant(25000000000.0 + ++n_), vb::Variant(cultivador), vb::Variant(id),
                 vb::Variant(kilos)});
    }
    // The date passed is the sheet's own date, which separates earlier sheets from those of the
    // same day. The text "54321" reappears at the start of the second barcode.
    std::unique_ptr<vexarep::acrRelacionEntradas> Hoja() {
        return informes.RelacionDeEntradas(Sheet, "54321", vb::DateSerial(2023, 10, 15));
    }
    // These ids do not fit in 32 bits, hence double, which holds whole numbers of this size
    // exactly. Some tests repeat the value of Sheet as a literal in their SQL, so both must change
    // together.
    static constexpr double Sheet = 28000000002.0, Firmante = 20000000001.0;
    long n_ = 0;
};

TEST_F(RelacionEntradas, LineasPorCentroConEntregasCompartidasAcumuladosYTotales) {
    // Centre "01" is stored first: the lines still come in centre code order.
    Entrega("01", "000001", 3000, vb::Variant(false), {{20000000003, 3000}});
    // The shared delivery is stored before number 000001 of the same centre, so the expected order
    // also proves sorting by number within a centre.
    Entrega("00", "000002", 6000, vb::Variant(true),
            {{20000000002, 1000}, {20000000003, 2000}, {20000000004, 3000}});
    Entrega("00", "000001", 2000, vb::Variant(false), {{20000000002, 2000}}, Nulo, Nulo);
    auto informe = Hoja();
    const Documento& doc = informe->Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(doc.nombre, "Relación De Entradas");
    EXPECT_EQ(Unidos(doc, "txtNomFac"), "00    DESMOTADORA|01    ALMACEN LEBRIJA");
    // Factory, centre and the last four digits of the delivery number: 29, 01 and 000001 give
    // 29010001.
    EXPECT_EQ(Unidos(doc, "txtNumeroEntrega"), "29000001|29000002|29010001");
    // The long company name cut to 18 characters; the shared delivery's line, then its growers.
    EXPECT_EQ(Unidos(doc, "txtAgricultor"),
              "COOPERATIVA DEL VA| Doc. Múltiple|COOPERATIVA DEL VA|PEREZ,LUIS|RUIZ GIL,EVA|PEREZ,LUIS");
    // Five values for six lines: the heading line of the shared delivery has no tax number of its
    // own, while its three growers show theirs.
    EXPECT_EQ(Unidos(doc, "txtCIFNIF"), "B11111111|B11111111|22222222J|33333333P|22222222J");
    EXPECT_EQ(Unidos(doc, "txtPesoNeto"), "2.000|6.000|1.000|2.000|3.000|3.000");
    // One figure per delivery, not per grower: 10000 from the earlier sheet + 2000 = 12.000, +
    // 6000 = 18.000, + 3000 = 21.000. The 777 kg of the same-day sheet would show up here if
    // counted.
    EXPECT_EQ(Unidos(doc, "txtAcumulado"), "12.000|18.000|21.000");
    // The delivery stored with Null in both columns prints NO here, but adds no entry at all to
    // the grades below, which is why three deliveries give two grades.
    EXPECT_EQ(Unidos(doc, "txtSCC"), "NO|SI|SI");
    EXPECT_EQ(Unidos(doc, "txtGrado"), "1|1");
    EXPECT_EQ(Unidos(doc, "txtHumedad"), "12,5|12,5|12,5");
    EXPECT_EQ(Unidos(doc, "txtPesoBruto"), "3.000|7.000|4.000");
    EXPECT_EQ(Unidos(doc, "txtPesoTotal"), "11.000");
    EXPECT_EQ(Unidos(doc, "txtPesoTotalAcumulado"), "21.000");
    EXPECT_EQ(Unidos(doc, "txtNombreFactoria"), "29    DESMOTADORA DE PRUEBA");
    EXPECT_EQ(Unidos(doc, "txtNombrePersonalDesmotadora"), "GARCIA LOPEZ,ANA");
    EXPECT_EQ(Unidos(doc, "txtCifNifPersonalDesmotadora"), "12345678Z");
    EXPECT_EQ(Unidos(doc, "lblControlador"), "");
    EXPECT_EQ(Unidos(doc, "lblNombre"), "ANEXO 4 - 15/10/2023");
    EXPECT_EQ(Unidos(doc, "txtNumeroDocumentoCabecera"), "2023 - 29 0002");
    ASSERT_NE(doc.Barra(0, "barNumeroDocumento"), nullptr);
    EXPECT_EQ(doc.Barra(0, "barNumeroDocumento")->texto, "232908000002");
    // The barcodes are compared as a set, so the order in which they are found on the page does
    // not matter.
    EXPECT_EQ(pruebas::Leidos(doc, 0, 300, base->Carpeta() / "anexo4.png"),
              (std::set<std::string>{"232908000002", "543210100"}));
    pruebas::ComprobarVolcado(doc, "acrRelacionEntradas");
}

// A grouping by delivery number alone would merge the two shared deliveries 000005; centre and
// number together must tell them apart.
TEST_F(RelacionEntradas, CentroSinFilaYCompartidasDelMismoNumeroEnDosCentros) {
    Entrega("00", "000005", 1000, vb::Variant(true), {{20000000003, 400}, {20000000004, 600}});
    Entrega("01", "000005", 2000, vb::Variant(true), {{20000000003, 500}, {20000000004, 1500}});
    Entrega("07", "000001", 500, vb::Variant(false), {{20000000004, 500}});  // no centres row
    auto informe = Hoja();
    const Documento& doc = informe->Ejecutar();
    EXPECT_EQ(Unidos(doc, "txtNomFac"), "00    DESMOTADORA|01    ALMACEN LEBRIJA|07");
    // Both shared deliveries print their delivery line and count; the centre without a row prints.
    EXPECT_EQ(Unidos(doc, "txtNumeroEntrega"), "29000005|29010005|29070001");
    EXPECT_EQ(Unidos(doc, "txtAgricultor"),
              " Doc. Múltiple|PEREZ,LUIS|RUIZ GIL,EVA| Doc. Múltiple|PEREZ,LUIS|RUIZ GIL,EVA|RUIZ GIL,EVA");
    // 1000 + 2000 + 500: the centre without a row still counts in the total, and the earlier 10000
    // brings the accumulated one to 13.500.
    EXPECT_EQ(Unidos(doc, "txtPesoTotal"), "3.500");
    EXPECT_EQ(Unidos(doc, "txtPesoTotalAcumulado"), "13.500");
}

TEST_F(RelacionEntradas, SinHojasAnterioresElAcumuladoEsElDelDia) {
    // Removes the one sheet of an earlier date. The same-day sheet of 777 kg stays, so a result of
    // 2.500 shows that it is left out and that no earlier weight counts as zero.
    Ejecutar("DELETE FROM Relacion_De_Entradas WHERE Id = 28000000001");
    Entrega("00", "000001", 2500, vb::Variant(false), {{20000000003, 2500}});
    // No person is stored with id 0, so the search for the signer finds nobody.
    Ejecutar("UPDATE Relacion_De_Entradas SET Id_Tercero_Desmotadora = 0 WHERE Id = 28000000002");
    auto informe = Hoja();
    const Documento& doc = informe->Ejecutar();
    EXPECT_EQ(Unidos(doc, "txtAcumulado"), "2.500");
    EXPECT_EQ(Unidos(doc, "txtPesoTotal"), "2.500");
    EXPECT_EQ(Unidos(doc, "txtPesoTotalAcumulado"), "2.500");
    // No signer: the signature block stays empty.
    EXPECT_EQ(Unidos(doc, "txtNombrePersonalDesmotadora"), "");
    EXPECT_EQ(Unidos(doc, "lblPersonalDesmotadora"), "");
}

TEST_F(RelacionEntradas, UnaEntregaAnuladaSeMarcaYNoEntraEnNingunTotal) {
    Entrega("00", "000001", 2000, vb::Variant(false), {{20000000003, 2000}});
    Entrega("00", "000002", 8000, vb::Variant(false), {{20000000003, 8000}});
    Entrega("00", "000003", 900, vb::Variant(true), {{20000000003, 400}, {20000000004, 500}});
    Entrega("00", "000004", 1000, vb::Variant(false), {{20000000004, 1000}});
    // The change goes by delivery number across all centres, which is enough here because the
    // deliveries share one centre. It annuls a single and a shared delivery, to cover both kinds
    // of line.
    Ejecutar("UPDATE Entregas SET Boleta_Anulada = -1 WHERE Numero_Entrega IN ('000002', '000003')");
    auto informe = Hoja();
    const Documento& doc = informe->Ejecutar();
    // The annulled lines keep their weights and say so where the accumulated weight would go.
    EXPECT_EQ(Unidos(doc, "txtPesoNeto"), "2.000|8.000|900|400|500|1.000");
    // The running figure passes over the annulled deliveries: 10000 + 2000 = 12.000, then 8000 and
    // 900 are skipped, and + 1000 gives 13.000. The shared delivery says ANULADA once, not once
    // per grower.
    EXPECT_EQ(Unidos(doc, "txtAcumulado"), "12.000|ANULADA|ANULADA|13.000");
    EXPECT_EQ(Unidos(doc, "txtPesoTotal"), "3.000");
    EXPECT_EQ(Unidos(doc, "txtPesoTotalAcumulado"), "13.000");
}

TEST_F(RelacionEntradas, SinLaFilaDeLaEmpresaLaHojaTerminaSinLineas) {
    // A gin whose company address is not set up: no company row; the sheet ends instead of looping.
    Ejecutar("UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Provincia_Empresa = '99'");
    // Deliveries in two centres, so that the sheet would have more than one group to go through if
    // it did not end early.
    Entrega("00", "000001", 2000, vb::Variant(false), {{20000000003, 2000}});
    Entrega("01", "000001", 1000, vb::Variant(false), {{20000000003, 1000}});
    auto informe = Hoja();
    const Documento& doc = informe->Ejecutar();
    EXPECT_EQ(Unidos(doc, "txtNumeroEntrega"), "");
}

}  // namespace
