// The bale-stock listing on a gin database: the type text of each bale (sample remains of stand 8),
// origins, weights, the totals counted by type, bales that have gone out, the empty stock and the date
// of printing.
#include <gtest/gtest.h>

#include "BaseInformes.h"
#include "Comun.h"
#include "Informes/Informes.h"
#include "vb/Fecha.h"

using namespace informes;
using pruebas::Nulo;
using pruebas::Unidos;

namespace {

class StockBalas : public pruebas::PruebaInformes {};

TEST_F(StockBalas, SinBalasEnStockImprimeLaCabeceraYTotalesACero) {
    NuevaBalaStock("01100001", "F", "P", 230, true);  // gone out: not in stock
    auto informe = informes.StockBalas();
    const Documento& doc = informe->Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(doc.nombre, "Stock de Balas");
    EXPECT_EQ(Unidos(doc, "lblCodigoFactoria"), "01");
    EXPECT_EQ(Unidos(doc, "txtCabeceraNombreFactoria"), "DESMOTADORA DE PRUEBA");
    EXPECT_EQ(Unidos(doc, "txtFechaCabecera"), "15/10/2023");
    EXPECT_EQ(Unidos(doc, "lblNombreInforme"), "Stock de Balas ");
    EXPECT_EQ(doc.ContarBandas(0, "Detail"), 0);
    EXPECT_EQ(Unidos(doc, "lblColumna1") + "|" + Unidos(doc, "lblColumna2") + "|" +
                  Unidos(doc, "lblColumna3") + "|" + Unidos(doc, "lblColumna4"),
              "Nº DE BALA|TIPO BALA|ORIGEN|PESO (kgrs.)");
    EXPECT_EQ(Unidos(doc, "txtTotalNumeroBalas"), "0");
    EXPECT_EQ(Unidos(doc, "txtTotalPeso"), "0");
    EXPECT_EQ(Unidos(doc, "txtTotalNumeroBalasFibrilla"), "0");
    EXPECT_EQ(Unidos(doc, "txtTotalPesoFibrilla"), "0");
    EXPECT_EQ(Unidos(doc, "Label117"), "Nº de Balas de Fibra:");
    EXPECT_EQ(Unidos(doc, "Label123"), "Peso Total Balas de Fibra con alto contenido en impurezas:");
    // Footer of this listing: its own product label, the signing notice and the logo.
    EXPECT_EQ(Unidos(doc, "Label51"), "MERU Desmotadora");
    EXPECT_EQ(Unidos(doc, "Label114"), "Se deberán firmar todas las páginas de este documento.");
    EXPECT_EQ(Unidos(doc, "txtNumeroPagina") + "/" + Unidos(doc, "txtPaginasTotales"), "1/1");
    EXPECT_EQ(pruebas::ContarImagenes(doc, 0, "imgLogoTesmar"), 1u);
    EXPECT_TRUE(doc.Barras(0).empty());
}

TEST_F(StockBalas, CadaBalaConSuTipoOrigenYPesoYLosTotalesPorTipo) {
    NuevaBalaStock("01800002", "G", "P", 180);        // own production, stand 8: sample remains
    NuevaBalaStock("01800001", "F", "C", 205.4);      // stand 8 of another origin: its type
    NuevaBalaStock("01100003", "F", "P", 1234.6);     // fibre
    NuevaBalaStock("01200004", "G", "E", 240);        // high-impurity fibre
    NuevaBalaStock("01100005", "X", "Z", 99);         // neither type: listed, counted nowhere
    NuevaBalaStock("01100006", "F", "P", 500, true);  // gone out
    NuevaBalaStock("01100007", "G", "P", 700, true);  // gone out
    auto informe = informes.StockBalas();
    const Documento& doc = informe->Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(Unidos(doc, "txtNumeroBala"), "01100003|01100005|01200004|01800001|01800002");
    EXPECT_EQ(Unidos(doc, "txtTipoBala"),
              "Fibra|Fibra con alto contenido en impurezas|Fibra con alto contenido en impurezas|Fibra|"
              "Fibra (Restos de Muestras)");
    // An origin the table does not hold prints nothing on its line.
    EXPECT_EQ(Unidos(doc, "txtOrigen"),
              "PRODUCCIÓN PROPIA|ORIGEN EXTRACOMUNITARIO|ORIGEN COMUNITARIO|PRODUCCIÓN PROPIA");
    EXPECT_EQ(Unidos(doc, "txtPesoBala"), "1.235|99|240|205|180");
    // Fibre: 01100003 and 01800001; high-impurity: 01200004 and the sample remains 01800002.
    EXPECT_EQ(Unidos(doc, "txtTotalNumeroBalas"), "2");
    EXPECT_EQ(Unidos(doc, "txtTotalPeso"), "1.440");
    EXPECT_EQ(Unidos(doc, "txtTotalNumeroBalasFibrilla"), "2");
    EXPECT_EQ(Unidos(doc, "txtTotalPesoFibrilla"), "420");
    EXPECT_EQ(doc.ContarBandas(0, "grfCabeceraBalas"), 1);
}

TEST_F(StockBalas, LaFechaEsLaDeImpresion) {
    NuevaBalaStock("01100001", "F", "P", 230);
    auto informe = informes.StockBalas();
    EXPECT_EQ(Unidos(informe->Ejecutar(), "txtFechaCabecera"), "15/10/2023");
    base->Reloj().Fijar(vb::DateSerial(2023, 11, 2));
    EXPECT_EQ(Unidos(informe->Ejecutar(), "txtFechaCabecera"), "02/11/2023");
}

TEST_F(StockBalas, SinFilaDeEmpresaLaCabeceraQuedaEnBlancoYLasBalasSeListan) {
    Ejecutar("UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Provincia_Empresa = '99'");
    NuevaBalaStock("01100001", "F", "P", 230);
    auto informe = informes.StockBalas();
    const Documento& doc = informe->Ejecutar();
    EXPECT_EQ(Unidos(doc, "lblCodigoFactoria"), "");
    EXPECT_EQ(Unidos(doc, "txtFechaCabecera"), "");
    EXPECT_EQ(Unidos(doc, "txtNumeroBala"), "01100001");
    EXPECT_EQ(Unidos(doc, "txtTotalNumeroBalas"), "1");
}

// A long stock: the column captions stand at the top of every page that carries bales, never on a
// page that only follows the last bale; every page is numbered against the total; a second run of the
// same object (preview, then print) gives the same pages and the same totals.
TEST_F(StockBalas, UnStockLargoOcupaVariasPaginasYSeRepiteIgual) {
    for (int i = 1; i <= 95; ++i) {
        std::string n = std::to_string(i);
        NuevaBalaStock("0110" + std::string(4 - n.size(), '0') + n, i % 4 == 0 ? "G" : "F", "P", 200 + i);
    }
    auto informe = informes.StockBalas();
    const Documento& doc = informe->Ejecutar();
    ASSERT_GE(doc.Paginas(), 2);
    int lineas = 0;
    for (int p = 0; p < doc.Paginas(); ++p) {
        const int detalle = doc.ContarBandas(p, "Detail");
        lineas += detalle;
        EXPECT_EQ(doc.ContarBandas(p, "grhCabeceraBalas"), detalle > 0 ? 1 : 0) << p;
        EXPECT_EQ(doc.TextosDe(p, "txtNumeroPagina"), std::vector<std::string>{std::to_string(p + 1)});
        EXPECT_EQ(doc.TextosDe(p, "txtPaginasTotales"),
                  std::vector<std::string>{std::to_string(doc.Paginas())});
        EXPECT_EQ(doc.TextosDe(p, "lblCodigoFactoria"), std::vector<std::string>{"01"});
    }
    EXPECT_EQ(lineas, 95);
    EXPECT_EQ(Unidos(doc, "txtTotalNumeroBalas"), "72");
    EXPECT_EQ(Unidos(doc, "txtTotalNumeroBalasFibrilla"), "23");
    const std::string primera = informes::Volcar(doc);
    EXPECT_EQ(informes::Volcar(informe->Ejecutar()), primera);
}

// The stock is read by parts while the listing runs: whatever the size of a part, the same bales in
// the same order, none lost or repeated where a part ends among bales of one number or without one.
TEST_F(StockBalas, LeidoPorPartesListaLasMismasBalas) {
    for (const char* numero : {"01100002", "01100001", "01100002", "01100002", "01100003"})
        NuevaBalaStock(numero, "F", "P", 200);
    NuevaBalaStock("01100004", "F", "P", 300, true);  // gone out
    for (int i = 0; i < 3; ++i)
        Ejecutar(
            "INSERT INTO Stock_Balas (Id, Numero_Bala, Salida, Tipo, Origen, Peso_Entrada) VALUES (?, "
            "Null, 0, 'G', 'P', 250)",
            {29635500000.0 + i});
    auto informe = informes.StockBalas();
    const Documento& entera = informe->Ejecutar();
    ASSERT_EQ(entera.Paginas(), 1);
    EXPECT_EQ(entera.ContarBandas(0, "Detail"), 8);  // the three without a number print a blank code
    EXPECT_EQ(Unidos(entera, "txtNumeroBala"), "01100001|01100002|01100002|01100002|01100003");
    EXPECT_EQ(Unidos(entera, "txtTotalNumeroBalas"), "5");
    const std::string volcado = informes::Volcar(entera);
    for (std::size_t filas : {1u, 2u, 3u, 8u}) {
        informe->FilasPorTramo = filas;
        EXPECT_EQ(informes::Volcar(informe->Ejecutar()), volcado) << filas;
    }
}

// The laid-out listing against its reference dump: any change of place, size, font or text shows.
TEST_F(StockBalas, ElListadoComoSuVolcadoDeReferencia) {
    NuevaBalaStock("01800002", "G", "P", 180);
    NuevaBalaStock("01100003", "F", "P", 1234.6);
    NuevaBalaStock("01200004", "G", "E", 240);
    NuevaBalaStock("01100005", "F", "C", 99);
    auto informe = informes.StockBalas();
    pruebas::ComprobarVolcado(informe->Ejecutar(), "acrStockBalas");
}

}  // namespace
