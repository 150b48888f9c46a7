// The lot sheet on a gin database: the lot block, the bale codes five to a line in stand and number
// order, the gin's address, the empty lot, and the sheet of a lot asked for before another one.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "BaseInformes.h"
#include "Comun.h"
#include "Informes/Informes.h"
#include "comun/Pdf.h"
#include "informes/Salida.h"
#include "vb/Texto.h"

using namespace informes;
using pruebas::Nulo;
using pruebas::Unidos;

namespace {

std::string Cinco(int n) {
    std::string s = std::to_string(n);
    return std::string(5 - s.size(), '0') + s;
}

class HojaLote : public pruebas::PruebaInformes {
protected:
    // A lot of 7 bales: four from stand 1 and three from stand 2, written out of order.
    double LoteDeSiete() {
        const double id = NuevoLote("0", "00012", "0", "SM-1", "0", 7);
        for (auto n : {"00007", "00005", "00006"}) NuevaBala(id, "2", n);
        for (auto n : {"00003", "00001", "00004", "00002"}) NuevaBala(id, "1", n);
        return id;
    }
};

TEST_F(HojaLote, UnLoteDeSieteBalasDeDosTrenes) {
    const double id = LoteDeSiete();
    auto informe = informes.HojaLote(id);
    const Documento& doc = informe->Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(doc.nombre, "Hoja de Lote - Anexo 23");

    // Page header: gin code and name, the title as stored, the lot's creation date.
    EXPECT_EQ(Unidos(doc, "lblCodigoFactoria"), "01");
    EXPECT_EQ(Unidos(doc, "txtCabeceraNombreFactoria"), "DESMOTADORA DE PRUEBA");
    EXPECT_EQ(Unidos(doc, "lblNombreInforme"), "Hoja de Lote ");
    EXPECT_EQ(Unidos(doc, "Label49"), "Fecha:");
    EXPECT_EQ(Unidos(doc, "txtFechaCabecera"), "12/10/2023");

    // Lot block: the gin's own address, the lot's own stand "0" in its number.
    EXPECT_EQ(Unidos(doc, "txtCodigoFactoria"), "01");
    EXPECT_EQ(Unidos(doc, "txtNombreFactoria"), "DESMOTADORA DE PRUEBA");
    EXPECT_EQ(Unidos(doc, "txtDireccion"), "Ctra. de la Estación, 4");
    EXPECT_EQ(Unidos(doc, "txtMunicipioFactoria"), "MÉRIDA");
    EXPECT_EQ(Unidos(doc, "txtProvinciaFactoria"), "BADAJOZ");
    EXPECT_EQ(Unidos(doc, "txtNumeroLote"), "01 0 00012");
    EXPECT_EQ(Unidos(doc, "txtNumeroBalasLotes"), "7");
    EXPECT_EQ(Unidos(doc, "txtTipoLote"), "FIBRA");
    EXPECT_EQ(Unidos(doc, "txtGradoLote"), "SM-1");
    EXPECT_EQ(Unidos(doc, "txtSistemaDesmotado"), "RODILLO");
    EXPECT_EQ(Unidos(doc, "Label116"), "Relación de Balas que componen el lote:");

    // The codes: stand 1 first, each with its own stand; one full line of five and a line of two.
    EXPECT_EQ(Unidos(doc, "txtNumeroBala"), "01100001|01100002|01100003|01100004|01200005|01200006|01200007");
    const auto pos = pruebas::Posiciones(doc, 0, "txtNumeroBala");
    ASSERT_EQ(pos.size(), 7u);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(pos[i].second, pos[0].second);
        EXPECT_GT(pos[i].first, pos[i - 1].first);
    }
    EXPECT_GT(pos[5].second, pos[0].second);
    EXPECT_EQ(pos[5].first, pos[0].first);
    EXPECT_EQ(pos[6].second, pos[5].second);
    EXPECT_EQ(pos[6].first, pos[1].first);
    EXPECT_EQ(doc.TextosDe(0, "lblBala1"), std::vector<std::string>{"BALA Nº"});
    EXPECT_EQ(doc.ContarBandas(0, "grhCabeceraBalas"), 1);

    // Footer: product, page n of total and the authority's logo; no barcode anywhere.
    EXPECT_EQ(Unidos(doc, "Label51"), "VEXA Desmotadora");
    EXPECT_EQ(Unidos(doc, "Label52"), "Pag.");
    EXPECT_EQ(Unidos(doc, "txtNumeroPagina"), "1");
    EXPECT_EQ(Unidos(doc, "Label105"), "/");
    EXPECT_EQ(Unidos(doc, "txtPaginasTotales"), "1");
    EXPECT_EQ(pruebas::ContarImagenes(doc, 0, "imgLogoTesmar"), 1u);
    EXPECT_TRUE(doc.Barras(0).empty());
    EXPECT_TRUE(informe->CodigoSeguridadInforme.empty());
}

struct CasoCaracteristicas {
    vb::Variant tipo, sistema;
    const char *textoTipo, *textoSistema;
};

class CaracteristicasDelLote : public HojaLote, public ::testing::WithParamInterface<CasoCaracteristicas> {};

TEST_P(CaracteristicasDelLote, TipoYSistemaSeImprimenComoTexto) {
    const auto& c = GetParam();
    const double id = NuevoLote("3", "00001", c.tipo, "M", c.sistema, 1);
    NuevaBala(id, "3", "00001");
    auto informe = informes.HojaLote(id);
    const Documento& doc = informe->Ejecutar();
    EXPECT_EQ(Unidos(doc, "txtTipoLote"), c.textoTipo);
    EXPECT_EQ(Unidos(doc, "txtSistemaDesmotado"), c.textoSistema);
}

INSTANTIATE_TEST_SUITE_P(Casos, CaracteristicasDelLote,
                         ::testing::Values(CasoCaracteristicas{"0", "0", "FIBRA", "RODILLO"},
                                           CasoCaracteristicas{
                                               "1", "1", "FIBRA CON ALTO CONTENIDO EN IMPUREZAS", "SIERRA"},
                                           CasoCaracteristicas{"2", "S", "RESTOS MUESTRAS", "SIERRA"},
                                           CasoCaracteristicas{Nulo, Nulo, "RESTOS MUESTRAS", "SIERRA"}));

TEST_F(HojaLote, SinDireccionDeFactoriaImprimeMunicipioYProvincia) {
    Ejecutar("UPDATE Configuracion_VEXA_Desmotadora SET Direccion_Factoria = Null");
    auto informe = informes.HojaLote(LoteDeSiete());
    const Documento& doc = informe->Ejecutar();
    EXPECT_EQ(Unidos(doc, "txtDireccion"), "");
    EXPECT_EQ(Unidos(doc, "txtMunicipioFactoria"), "MÉRIDA");
    EXPECT_EQ(Unidos(doc, "txtProvinciaFactoria"), "BADAJOZ");
}

TEST_F(HojaLote, UnLoteSinBalasNoRellenaNadaNiImprimeCodigos) {
    const double id = NuevoLote("1", "00003", "0", "SM", "0", 0);
    auto informe = informes.HojaLote(id);
    const Documento& doc = informe->Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(Unidos(doc, "lblCodigoFactoria"), "");
    EXPECT_EQ(Unidos(doc, "txtFechaCabecera"), "");
    EXPECT_EQ(Unidos(doc, "txtNumeroLote"), "");
    EXPECT_EQ(Unidos(doc, "txtTipoLote"), "");
    EXPECT_TRUE(doc.TextosDe("txtNumeroBala").empty());
    EXPECT_EQ(Unidos(doc, "lblNombreInforme"), "Hoja de Lote ");
}

// Without a company row (codes of the configuration that match no municipality) nothing is filled
// either, also when the lot has bales.
TEST_F(HojaLote, SinFilaDeEmpresaNoRellenaNadaNiImprimeCodigos) {
    Ejecutar("UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Ine_Municipio = '999'");
    auto informe = informes.HojaLote(LoteDeSiete());
    const Documento& doc = informe->Ejecutar();
    EXPECT_EQ(Unidos(doc, "lblCodigoFactoria"), "");
    EXPECT_EQ(Unidos(doc, "txtNumeroLote"), "");
    EXPECT_TRUE(doc.TextosDe("txtNumeroBala").empty());
}

// A lot of 130 bales runs over two pages: the captions of the columns stand again at the top of the
// second page, whose header still carries the lot's data.
TEST_F(HojaLote, UnLoteGrandeRepiteLosRotulosDeColumnaEnCadaPagina) {
    const double id = NuevoLote("1", "00020", "0", "SM", "0", 130);
    for (int i = 1; i <= 130; ++i) NuevaBala(id, "1", Cinco(i));
    auto informe = informes.HojaLote(id);
    const Documento& doc = informe->Ejecutar();
    ASSERT_EQ(doc.Paginas(), 2);
    std::size_t codigos = 0;
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(doc.ContarBandas(p, "grhCabeceraBalas"), 1) << p;
        EXPECT_EQ(Unidos(doc, "lblCodigoFactoria"), "01|01");
        EXPECT_EQ(doc.TextosDe(p, "txtPaginasTotales"), std::vector<std::string>{"2"});
        codigos += doc.TextosDe(p, "txtNumeroBala").size();
    }
    EXPECT_EQ(codigos, 130u);
    EXPECT_EQ(doc.ContarBandas(0, "grhCabeceraLote"), 1);
    EXPECT_EQ(doc.ContarBandas(1, "grhCabeceraLote"), 0);
    EXPECT_EQ(doc.TextosDe(1, "txtNumeroBala").back(), "01100130");

    // The same object run again (preview, then print) gives the same pages.
    const std::string primera = informes::Volcar(doc);
    EXPECT_EQ(informes::Volcar(informe->Ejecutar()), primera);
}

// The laid-out sheet against its reference dump: any change of place, size, font or text shows.
TEST_F(HojaLote, LaHojaComoSuVolcadoDeReferencia) {
    auto informe = informes.HojaLote(LoteDeSiete());
    pruebas::ComprobarVolcado(informe->Ejecutar(), "acrHojaLote");
}

// The gin in the longest municipalities of the national reference list (and in the province with the
// longest name), with a name and an address as long as their columns hold: every text of the sheet
// stays whole inside its own box, smaller or on two lines, never running into the next field.
TEST_F(HojaLote, LosNombresYDireccionesLargosCabenEnSuCasilla) {
    struct Municipio {
        const char *provincia, *codigo, *nombre;
    };
    const Municipio casos[] = {
        {"41", "069", "LOS PALACIOS Y VILLAFRANCA"},  // next to SEVILLA
        {"03", "122", "Sant Vicent del Raspeig/San Vicente del Raspeig"},
        {"17", "901", "Cruïlles, Monells i Sant Sadurní de l'Heura"},
        {"28", "063", "Gargantilla del Lozoya y Pinilla de Buitrago"},
        {"12", "040", "Castelló de la Plana/Castellón de la Plana"},
        {"31", "156", "Lizoain-Arriasgoiti/Lizoainibar-Arriasgoiti"},
        {"38", "036", "San Sebastián de la Gomera"},  // SANTA CRUZ DE TENERIFE
    };
    Ejecutar(
        "UPDATE Configuracion_VEXA_Desmotadora SET Denominacion_Factoria = ?, Direccion_Factoria = ?",
        {"SOCIEDAD COOPERATIVA ANDALUZA DESMOTADORA DEL ALGODÓN DE LAS MARISMAS DEL GUADALQUIVIR Y LA "
         "CAMPIÑA",
         "Carretera de Villanueva del Río y Minas a Cantillana, kilómetro 12,500, polígono El Cruce, 7"});
    const double id = LoteDeSiete();
    for (const auto& m : casos) {
        SCOPED_TRACE(m.nombre);
        Ejecutar("DELETE FROM Municipios_Ine WHERE Codigo_Provincia = ? AND Codigo_Ine_Municipio = ?",
                 {m.provincia, m.codigo});
        Ejecutar(
            "INSERT INTO Municipios_Ine (Codigo_Provincia, Codigo_Ine_Municipio, Descripcion) VALUES (?, ?, "
            "?)",
            {m.provincia, m.codigo, m.nombre});
        Ejecutar("UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Provincia = ?, Codigo_Ine_Municipio = ?",
                 {m.provincia, m.codigo});
        auto informe = informes.HojaLote(id);
        const Documento& doc = informe->Ejecutar();
        ASSERT_EQ(doc.Paginas(), 1);
        EXPECT_EQ(Unidos(doc, "txtMunicipioFactoria"), vb::UCase(m.nombre));
        EXPECT_FALSE(Unidos(doc, "txtProvinciaFactoria").empty());
        pruebas::TextosEnSuSitio(doc, 0);
    }
}

// The sheet written to PDF carries its texts, accented captions and codes as text.
TEST_F(HojaLote, LaHojaEnPdf) {
    auto informe = informes.HojaLote(LoteDeSiete());
    const auto pdf = base->Carpeta() / "hoja de lote.pdf";
    informes::ExportarPdf(*informe, pdf.string());
    const std::string texto = comun::TextoPdf(pdf);
    for (const char* esperado : {"Hoja de Lote", "CARACTERÍSTICAS", "FACTORÍA:", "01 0 00012", "BALA Nº",
                                 "01100001", "01200007", "VEXA Desmotadora", "12/10/2023"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
}

// Each sheet owns its rows: the sheet of the first lot, printed after the second was asked for,
// still shows the first lot.
TEST_F(HojaLote, CadaHojaConservaSuLoteAunqueSePidaOtraDespues) {
    const double primero = LoteDeSiete();
    const double segundo = NuevoLote("4", "00099", "1", "B", "1", 1);
    NuevaBala(segundo, "4", "00050");
    auto hoja1 = informes.HojaLote(primero);
    auto hoja2 = informes.HojaLote(segundo);
    EXPECT_EQ(Unidos(hoja1->Ejecutar(), "txtNumeroLote"), "01 0 00012");
    EXPECT_EQ(Unidos(hoja2->Ejecutar(), "txtNumeroLote"), "01 4 00099");
    EXPECT_EQ(Unidos(hoja2->Resultado(), "txtNumeroBala"), "01400050");
    EXPECT_EQ(hoja1->Resultado().TextosDe("txtNumeroBala").size(), 7u);
}

}  // namespace
