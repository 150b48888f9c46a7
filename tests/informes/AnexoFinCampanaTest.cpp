// The end-of-campaign annex per grower and per grower and contract, and the summary of the kilograms
// fit and not fit: the worked figures of a small campaign, the deadline day, the totals against the
// printed figures, the barcodes as a reader reads them, and the runs that print the same twice.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "BaseInformes.h"
#include "Comun.h"
#include "Informes/Informes.h"
#include "ado/Literales.h"
#include "comun/Pdf.h"
#include "informes/Medidas.h"
#include "informes/Salida.h"
#include "vb/Conversion.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

using namespace informes;
using pruebas::Nulo;
using pruebas::Unidos;

namespace {

vb::Fecha Dia(int d, int m, int hora = 0) {
    return vb::DateAdd("h", hora, vb::DateSerial(2023, m, d));
}

class Anexo : public pruebas::PruebaInformes {
protected:
    void SetUp() override {
        PruebaInformes::SetUp();
        Ejecutar(
            "UPDATE Configuracion_VEXA_Desmotadora SET Fecha_Limite=?, Porcentaje_humedad=11.5, "
            "Porcentaje_impurezas=5",
            {vb::Variant(Dia(31, 10))});
    }
    double Tercero(const std::string& cif, const std::string& apellido1, const vb::Variant& apellido2,
                   const vb::Variant& nombre) {
        const double id = 29635500000.0 + ++ids_;
        Ejecutar(
            "INSERT INTO Terceros (Id, Cif_Nif, Primer_Apellido_Razon_Social, Segundo_Apellido, Nombre, "
            "Es_Cultivador) VALUES (?, ?, ?, ?, ?, 1)",
            {id, cif, apellido1, apellido2, nombre});
        return id;
    }
    // A control document; returns its Id.
    double Entrega(const vb::Fecha& recepcion, long pesoNeto, bool scc = true, bool plasticos = true,
                   const vb::Variant& humedad = vb::Variant(10.0),
                   const vb::Variant& impurezas = vb::Variant(3.0)) {
        const double id = 29635600000.0 + ++ids_;
        Ejecutar(
            "INSERT INTO Entregas (Id, Numero_Entrega, Fecha_Recepcion, Peso_Neto, Sano_Cabal_Comercial, "
            "Plasticos, Humedad, Impurezas) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {id, vb::Variant(static_cast<std::int32_t>(ids_)), vb::Variant(recepcion), vb::Variant(pesoNeto),
             vb::Variant(scc), vb::Variant(plasticos), humedad, impurezas});
        return id;
    }
    // One grower's share of a control document.
    void Parte(double entrega, double cultivador, long peso, const vb::Variant& contrato1 = Nulo,
               const vb::Variant& contrato2 = Nulo, long kilos1 = 0, long kilos2 = 0) {
        Ejecutar(
            "INSERT INTO Cultivadores_Entrega (Id, Id_Entrega, Id_Tercero_Cultivador, Peso_Neto, "
            "NumeroContrato1, NumeroContrato2, KilosContrato1, KilosContrato2) VALUES (?, ?, ?, ?, ?, ?, ?, "
            "?)",
            {29635700000.0 + ++ids_, entrega, cultivador, vb::Variant(peso), contrato1, contrato2,
             vb::Variant(static_cast<double>(kilos1)), vb::Variant(static_cast<double>(kilos2))});
    }

    // Pérez: on time and sound on the deadline day at 18:00, late and not sound, early and sound.
    // Agro (a company): not sound, on time. López (no second surname) shares a document with Agro.
    void Campana() {
        perez = Tercero("12345678Z", "PÉREZ", "GIL", "EVA");
        agro = Tercero("B11111111", "AGRO SUR SL", Nulo, "");
        lopez = Tercero("22222222J", "LÓPEZ", "", "ANA");
        Parte(Entrega(Dia(31, 10, 18), 1000), perez, 1000, "C0000001", Nulo, 1000);
        Parte(Entrega(Dia(2, 11), 500, false), perez, 500, "C0000002", "", 500);
        Parte(Entrega(Dia(5, 10), 1234), perez, 1234, "C0000001", Nulo, 1234);
        const double compartida = Entrega(Dia(20, 10), 1000, false);
        Parte(compartida, agro, 700, Nulo, Nulo, 700);
        Parte(compartida, lopez, 300, "C0000003", "C0000004", 200, 100);
    }
    double perez = 0, agro = 0, lopez = 0;

private:
    long ids_ = 0;
};

// What zbarimg reads in the top part of the page painted at 300 dots per inch.
std::set<std::string> Leidos(const Documento& doc, int pagina, const std::filesystem::path& png) {
    const QImage imagen = ImagenPagina(doc, pagina, 300);
    const int alto = static_cast<int>(3000 * 300 / TwipsPorPulgada);
    EXPECT_TRUE(imagen.copy(0, 0, imagen.width(), alto).save(QString::fromStdString(png.string()), "PNG"));
    std::set<std::string> r;
    std::istringstream salida(comun::SalidaDe("zbarimg --quiet --raw '" + png.string() + "' 2>/dev/null"));
    for (std::string l; std::getline(salida, l);)
        if (!l.empty()) r.insert(l);
    return r;
}

// The texts of every Detail line of the document, by control (a control left empty is absent).
std::vector<std::map<std::string, std::string>> Lineas(const Documento& doc) {
    std::vector<std::map<std::string, std::string>> r;
    for (const auto& pagina : doc.paginas)
        for (const auto& banda : pagina.bandas) {
            if (banda.seccion != "Detail") continue;
            std::map<std::string, std::string> linea;
            for (std::size_t i = banda.primero; i < banda.primero + banda.cuantos; ++i)
                if (const auto* t = std::get_if<ElemTexto>(&pagina.elementos[i]))
                    linea[t->control] = t->texto;
            for (const char* c : {"txtContrato2", "txtKilosContrato2"}) linea.try_emplace(c);
            r.push_back(std::move(linea));
        }
    return r;
}

TEST_F(Anexo, PorCultivadorConPlazoSCCYAyudaYTotalesDeLoImpreso) {
    Campana();
    auto informe = informes.InformeKgsEntregadosFinCampana("12345678Z", "EVA PÉREZ GIL", "54321");
    const Documento& doc = informe->Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(Unidos(doc, "lblNombreInforme"),
              "ANEXO 11 - Relación de Kilogramos entregados por Cultivador - Fin Campaña");
    EXPECT_EQ(Unidos(doc, "txtNombre"), "AGRO SUR SL|LÓPEZ , ANA|PÉREZ GIL, EVA");
    EXPECT_EQ(Unidos(doc, "txtCIFNIF"), "B11111111|22222222J|12345678Z");
    EXPECT_EQ(Unidos(doc, "txtEntregasSinDesmotar"), "1|1|3");
    EXPECT_EQ(Unidos(doc, "txtKilosEntregados"), "700|300|2.734");
    // The share of the deadline day is on time; the late one is counted as late and as not sound.
    EXPECT_EQ(Unidos(doc, "txtEntregasNoSCC"), "1|1|1");
    EXPECT_EQ(Unidos(doc, "txtKilosNoSCC"), "700|300|500");
    EXPECT_EQ(Unidos(doc, "txtEntregasFPlazo"), "0|0|1");
    EXPECT_EQ(Unidos(doc, "txtKilosFPlazo"), "0|0|500");
    EXPECT_EQ(Unidos(doc, "txtEntregasAyuda"), "0|0|2");
    EXPECT_EQ(Unidos(doc, "txtKilosAyuda"), "0|0|2.234");
    // Each total is the sum of its column as printed.
    EXPECT_EQ(Unidos(doc, "txtEntregasTotalesSinDesm"), "5");
    EXPECT_EQ(Unidos(doc, "txtKilosTotales"), "3.734");
    EXPECT_EQ(Unidos(doc, "txtEntregasTotalesNoSCC"), "3");
    EXPECT_EQ(Unidos(doc, "txtKilosTotalesNoSCC"), "1.500");
    EXPECT_EQ(Unidos(doc, "txtEntregasTotalesFPlazo"), "1");
    EXPECT_EQ(Unidos(doc, "txtKilosTotalesFPlazo"), "500");
    EXPECT_EQ(Unidos(doc, "txtEntregasTotalesAyuda"), "2");
    EXPECT_EQ(Unidos(doc, "txtKilosTotalesAyuda"), "2.234");
    EXPECT_EQ(Unidos(doc, "txtNombrePersonalDesmotadora"), "EVA PÉREZ GIL");
    EXPECT_EQ(Unidos(doc, "txtCifNifPersonalDesmotadora"), "12345678Z");
    EXPECT_EQ(doc.Barra(0, "barNumeroDocumento")->texto, "230183000001");
    EXPECT_EQ(doc.Barra(0, "barCodigoSeguridad")->texto, "543210100");
    EXPECT_EQ(Leidos(doc, 0, base->Carpeta() / "anexo.png"),
              (std::set<std::string>{"230183000001", "543210100"}));
    pruebas::TextosEnSuSitio(doc, 0);
    pruebas::ComprobarVolcado(doc, "acrInformeListadoKgsEntregadosFinCampana");

    // Preview, then print: the same object runs again from zero.
    EXPECT_EQ(Unidos(informe->Ejecutar(), "txtKilosTotales"), "3.734");
    EXPECT_EQ(Unidos(informe->Resultado(), "txtEntregasTotalesSinDesm"), "5");
}

TEST_F(Anexo, SinEntregasSoloTotalesACeroYFirma) {
    auto informe = informes.InformeKgsEntregadosFinCampana("12345678Z", "EVA", "54321");
    const Documento& doc = informe->Ejecutar();
    EXPECT_EQ(doc.ContarBandas(0, "Detail"), 0);
    for (const char* total : {"txtEntregasTotalesSinDesm", "txtKilosTotales", "txtEntregasTotalesNoSCC",
                              "txtKilosTotalesNoSCC", "txtEntregasTotalesFPlazo", "txtKilosTotalesFPlazo",
                              "txtEntregasTotalesAyuda", "txtKilosTotalesAyuda"})
        EXPECT_EQ(Unidos(doc, total), "0") << total;
    EXPECT_EQ(Unidos(doc, "txtNombrePersonalDesmotadora"), "EVA");
}

TEST(AnexoCodigo, CadaPaginaLlevaSuNumeroTambienDesdeLaCien) {
    using vexarep::acrInformeListadoKgsEntregadosFinCampana;
    const std::vector<std::pair<int, std::string>> casos{{1, "543210100"},    {12, "543211200"},
                                                         {99, "543219900"},   {100, "5432110000"},
                                                         {101, "5432110100"}, {250, "5432125000"}};
    for (const auto& [pagina, codigo] : casos)
        EXPECT_EQ(acrInformeListadoKgsEntregadosFinCampana::CodigoSeguridadPagina("54321", pagina), codigo)
            << pagina;
}

// A campaign of more than a hundred pages: a barcode reader reads each page's own code past the
// hundredth page.
TEST_F(Anexo, PasadaLaPaginaCienCadaCodigoSeLeeYEsElSuyo) {
    Cnx().BeginTrans();
    const double entrega = Entrega(Dia(10, 10), 100L * 2200);
    for (int i = 0; i < 2200; ++i)
        Parte(entrega, Tercero(std::to_string(40000000 + i) + "T", "CULTIVADOR", Nulo, std::to_string(i)),
              100);
    Cnx().CommitTrans();
    auto informe = informes.InformeKgsEntregadosFinCampana("12345678Z", "EVA", "54321");
    const Documento& doc = informe->Ejecutar();
    ASSERT_GT(doc.Paginas(), 101);
    std::set<std::string> codigos;
    for (int p = 0; p < doc.Paginas(); ++p) codigos.insert(doc.Barra(p, "barCodigoSeguridad")->texto);
    EXPECT_EQ(codigos.size(), static_cast<std::size_t>(doc.Paginas()));
    for (int p : {98, 99, 100, doc.Paginas() - 1}) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        EXPECT_EQ(Leidos(doc, p, base->Carpeta() / "anexo100.png"),
                  (std::set<std::string>{"230183000001", "54321" + std::to_string(p + 1) + "00"}));
    }
}

TEST_F(Anexo, CadaPaginaLlevaSuContador) {
    Campana();
    for (int i = 0; i < 60; ++i) {
        const double t = Tercero(std::to_string(30000000 + i) + "X", "CULTIVADOR", Nulo, std::to_string(i));
        Parte(Entrega(Dia(10, 10), 100), t, 100);
    }
    auto informe = informes.InformeKgsEntregadosFinCampana("12345678Z", "EVA", "54321");
    const Documento& doc = informe->Ejecutar();
    ASSERT_GE(doc.Paginas(), 2);
    for (int p = 0; p < doc.Paginas(); ++p) {
        EXPECT_EQ(doc.Barra(p, "barCodigoSeguridad")->texto,
                  vexarep::acrInformeListadoKgsEntregadosFinCampana::CodigoSeguridadPagina("54321", p + 1));
        EXPECT_EQ(doc.Barra(p, "barNumeroDocumento")->texto, "230183000001");
    }
}

TEST_F(Anexo, PorContratoUnaLineaPorParDeContratos) {
    Campana();
    auto informe = informes.InformeKgsEntregadosFinCampanaContratos("12345678Z", "EVA PÉREZ GIL", "54321");
    const Documento& doc = informe->Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(Unidos(doc, "lblNombreInforme"),
              "ANEXO 11 - Relación de Kilogramos entregados por Cultivador/Contratos - Fin Campaña");
    // Pérez books to two first contracts: two lines, each with the figures of its own shares, so that
    // they add up to his line of the annex per grower. A missing contract prints blank.
    EXPECT_EQ(Unidos(doc, "txtNombre"), "AGRO SUR SL|LÓPEZ , ANA|PÉREZ GIL, EVA|PÉREZ GIL, EVA");
    EXPECT_EQ(Unidos(doc, "txtContrato1"), "Falta|C0000003|C0000001|C0000002");
    EXPECT_EQ(Unidos(doc, "txtKilosContrato1"), "700|200|2.234|500");
    const auto lineas = Lineas(doc);
    ASSERT_EQ(lineas.size(), 4u);
    for (std::size_t i : {0u, 2u, 3u}) {
        EXPECT_EQ(lineas[i].at("txtContrato2"), "") << i;
        EXPECT_EQ(lineas[i].at("txtKilosContrato2"), "") << i;
    }
    EXPECT_EQ(lineas[1].at("txtContrato2"), "C0000004");
    EXPECT_EQ(lineas[1].at("txtKilosContrato2"), "100");
    EXPECT_EQ(Unidos(doc, "txtEntregasSinDesmotar"), "1|1|2|1");
    EXPECT_EQ(Unidos(doc, "txtKilosEntregados"), "700|300|2.234|500");
    EXPECT_EQ(Unidos(doc, "txtEntregasFPlazo"), "0|0|0|1");
    EXPECT_EQ(Unidos(doc, "txtKilosFPlazo"), "0|0|0|500");
    EXPECT_EQ(Unidos(doc, "txtKilosNoSCC"), "700|300|0|500");
    EXPECT_EQ(Unidos(doc, "txtEntregasAyuda"), "0|0|2|0");
    EXPECT_EQ(Unidos(doc, "txtKilosAyuda"), "0|0|2.234|0");
    EXPECT_EQ(Unidos(doc, "txtKilosTotales"), "");
    EXPECT_EQ(Unidos(doc, "txtNombrePersonalDesmotadora"), "EVA PÉREZ GIL");
    EXPECT_EQ(doc.Barra(0, "barNumeroDocumento")->texto, "230183000001");
    EXPECT_EQ(doc.Barra(0, "barCodigoSeguridad")->texto, "543210100");
    pruebas::TextosEnSuSitio(doc, 0);
    pruebas::ComprobarVolcado(doc, "acrInformeListadoKgsEntregadosFinCampCont");
}

// "None" read alike in whatever form earlier versions stored it: a company whose given name is Null
// prints its name alone, and the shares naming no contract, Null, empty, blank or "00000000", make one
// line with the first contract missing, and no second contract.
TEST_F(Anexo, NingunContratoYNingunNombreSeLeenIgualEnCualquierForma) {
    const double algodones = Tercero("B22222222", "ALGODONES DEL ESTE SL", Nulo, Nulo);
    const vb::Variant ninguno[] = {Nulo, vb::Variant(std::string()), vb::Variant(std::string("   ")),
                                   vb::Variant(std::string("00000000"))};
    for (const vb::Variant& c : ninguno) Parte(Entrega(Dia(10, 10), 100), algodones, 100, c, c, 100);
    for (const vb::Variant& c : ninguno)
        Parte(Entrega(Dia(11, 10), 200), algodones, 200, vb::Variant(std::string("C0000001")), c, 200);
    auto porContratos =
        informes.InformeKgsEntregadosFinCampanaContratos("12345678Z", "EVA PÉREZ GIL", "54321");
    const Documento& doc = porContratos->Ejecutar();
    EXPECT_EQ(Unidos(doc, "txtNombre"), "ALGODONES DEL ESTE SL|ALGODONES DEL ESTE SL");
    EXPECT_EQ(Unidos(doc, "txtContrato1"), "Falta|C0000001");
    EXPECT_EQ(Unidos(doc, "txtKilosContrato1"), "400|800");
    EXPECT_EQ(Unidos(doc, "txtEntregasSinDesmotar"), "4|4");
    for (const auto& linea : Lineas(doc)) {
        EXPECT_EQ(linea.at("txtContrato2"), "");
        EXPECT_EQ(linea.at("txtKilosContrato2"), "");
    }
    pruebas::DocumentoEnSuSitio(doc);
    auto porCultivador = informes.InformeKgsEntregadosFinCampana("12345678Z", "EVA PÉREZ GIL", "54321");
    const Documento& uno = porCultivador->Ejecutar();
    EXPECT_EQ(Unidos(uno, "txtNombre"), "ALGODONES DEL ESTE SL");
    EXPECT_EQ(Unidos(uno, "txtKilosEntregados"), "1.200");
}

// A grower's name past the two lines of its column at the smallest size (a long company name; two long
// surnames and a given name) is printed whole in both forms: the line grows with its rules, every word
// of the name is in the PDF, and nothing runs into anything else.
TEST_F(Anexo, UnNombreLargoSeImprimeEnteroEnAmbasFormas) {
    const std::string empresa =
        "SOCIEDAD COOPERATIVA ANDALUZA AGRICOLA Y GANADERA DE LAS MARISMAS DEL BAJO GUADALQUIVIR "
        "ZORZALEÑA SC";
    ASSERT_EQ(vb::Len(empresa), 100);
    const double cooperativa = Tercero("F11111111", empresa, Nulo, Nulo);
    const double persona =
        Tercero("12345678Z", "FERNANDEZ DE CORDOBA Y MONTEMAYOR DE LA TORRE ALTAMIRANO",
                "GUTIERREZ DE LOS RIOS Y SAAVEDRA DE VILLALOBOS", "MARIA DE LOS ANGELES INMACULADA VALVERDE");
    Parte(Entrega(Dia(10, 10), 1000), cooperativa, 1000, "C0000001", Nulo, 1000);
    Parte(Entrega(Dia(11, 10), 800), persona, 800, "C0000002", Nulo, 800);
    const double corto = Tercero("22222222J", "PÉREZ", "GIL", "EVA");
    Parte(Entrega(Dia(12, 10), 600), corto, 600, "C0000003", Nulo, 600);
    const std::string nombrePersona =
        "FERNANDEZ DE CORDOBA Y MONTEMAYOR DE LA TORRE ALTAMIRANO GUTIERREZ DE LOS RIOS Y SAAVEDRA DE "
        "VILLALOBOS, MARIA DE LOS ANGELES INMACULADA VALVERDE";
    for (const bool contratos : {false, true}) {
        SCOPED_TRACE(contratos ? "por contratos" : "por cultivador");
        auto informe =
            contratos ? informes.InformeKgsEntregadosFinCampanaContratos("12345678Z", "EVA PÉREZ GIL", "1")
                      : informes.InformeKgsEntregadosFinCampana("12345678Z", "EVA PÉREZ GIL", "1");
        const Documento& doc = informe->Ejecutar();
        // The lines drawn for each name hold it whole.
        std::vector<std::string> dibujados;
        std::vector<double> altos;
        for (const auto& pagina : doc.paginas)
            for (const auto& e : pagina.elementos)
                if (const auto* t = std::get_if<ElemTexto>(&e); t && t->control == "txtNombre") {
                    std::string junto;
                    for (const auto& l : t->lineas) junto += (junto.empty() ? "" : " ") + l;
                    dibujados.push_back(junto);
                    altos.push_back(t->caja.alto);
                    EXPECT_FALSE(t->recortar) << junto;
                }
        ASSERT_EQ(dibujados.size(), 3u);
        EXPECT_EQ(dibujados[0], nombrePersona);
        EXPECT_EQ(dibujados[1], "PÉREZ GIL, EVA");
        EXPECT_EQ(dibujados[2], empresa);
        // The long names took more than the two lines of the designed box; the short one did not.
        EXPECT_GT(altos[0], 300);
        EXPECT_GT(altos[2], 300);
        EXPECT_LT(altos[1], 300);
        EXPECT_EQ(Unidos(doc, "txtKilosEntregados"), "800|600|1.000");
        pruebas::DocumentoEnSuSitio(doc);

        const auto pdf = base->Carpeta() / (contratos ? "anexo contratos.pdf" : "anexo.pdf");
        informes::ExportarPdf(doc, pdf.string());
        const std::string texto = comun::TextoPdf(pdf);
        for (const char* palabra :
             {"ZORZALEÑA", "GUADALQUIVIR", "ALTAMIRANO", "VILLALOBOS", "INMACULADA", "VALVERDE", "SAAVEDRA"})
            EXPECT_NE(texto.find(palabra), std::string::npos) << palabra << "\n" << texto;
    }
}

// A campaign with every case the figures meet: several growers and contracts (a second contract empty,
// missing or given; no first contract), shares late, on the deadline day, not sound, of unknown
// soundness, shared documents, and a share whose control document is gone.
class AnexoVariado : public Anexo {
protected:
    void SetUp() override {
        Anexo::SetUp();
        Campana();
        cultivadores = {{"12345678Z", perez}, {"B11111111", agro}, {"22222222J", lopez}};
        const double alba = Tercero("33333333P", "ALBA", "ROS", "LUIS");
        const double beta = Tercero("B22222222", "BETA AGRÍCOLA SL", Nulo, "");
        cultivadores.emplace("33333333P", alba);
        cultivadores.emplace("B22222222", beta);
        const vb::Variant c1("C0000011"), c9("C0000099"), vacio{std::string()};
        Parte(Entrega(Dia(1, 10), 22000), alba, 22000, c1, vacio, 22000);
        Parte(Entrega(Dia(3, 11), 22000, false), alba, 22000, c1, Nulo, 22000);  // same line: no second
        Parte(Entrega(Dia(31, 10, 23), 9000), alba, 9000, c1, c9, 6000, 3000);
        Parte(Entrega(Dia(4, 11), 1500), alba, 1500, Nulo, Nulo, 1500);
        const double sinSano = Entrega(Dia(2, 10), 4000);
        Ejecutar("UPDATE Entregas SET Sano_Cabal_Comercial = NULL WHERE Id = ?", {sinSano});
        Parte(sinSano, beta, 4000, c9, vacio, 4000);
        const double compartida = Entrega(Dia(6, 11), 3000, false);
        Parte(compartida, beta, 1000, c9, vacio, 1000);
        Parte(compartida, alba, 2000, c1, vacio, 2000);
        Parte(29635699999.0, beta, 700, c9, vacio, 700);  // its control document was deleted
    }

    // One figure as the annex used to read it: a statement per grower (and contracts) and figure.
    std::pair<std::string, std::string> Antigua(double cultivador, const std::string& condicion) {
        ado::Recordset rs;
        rs.Open(
            "SELECT Sum(Cultivadores_Entrega.Peso_Neto) AS Kilos, Count(Cultivadores_Entrega.Id) as Entregas "
            "From Cultivadores_Entrega, Entregas WHERE Cultivadores_Entrega.Id_Tercero_Cultivador = " +
                ado::IdSql(cultivador) + " And Cultivadores_Entrega.Id_Entrega=Entregas.Id And " + condicion,
            Cnx());
        const vb::Variant& k = rs["Kilos"];
        return {vb::Format(rs["Entregas"], "########,##0"),
                k.esNull() ? std::string("0") : vb::Format(k, "########,##0")};
    }
    // Every figure of the document's lines against the statements it used to run per grower; with
    // `contratos` each line's statements are narrowed to its pair of contracts.
    void ComoAntes(const Documento& doc, bool contratos, const std::string& plazo) {
        const std::string fin = ado::SqlFecha(vb::Variant(vb::DateAdd("d", 1, Dia(31, 10))));
        const auto lineas = Lineas(doc);
        ASSERT_FALSE(lineas.empty());
        for (const auto& l : lineas) {
            SCOPED_TRACE(l.at("txtCIFNIF") +
                         (contratos ? " " + l.at("txtContrato1") + "/" + l.at("txtContrato2") : ""));
            std::string pares;
            if (contratos) {
                const std::string c1 = l.at("txtContrato1"), c2 = l.at("txtContrato2");
                pares = (c1 == "Falta" ? " And Cultivadores_Entrega.NumeroContrato1 Is Null"
                                       : " And Cultivadores_Entrega.NumeroContrato1 = " +
                                             ado::SqlTexto(std::string_view(c1))) +
                        (c2.empty() ? " And (Cultivadores_Entrega.NumeroContrato2 Is Null Or "
                                      "Cultivadores_Entrega.NumeroContrato2 = '')"
                                    : " And Cultivadores_Entrega.NumeroContrato2 = " +
                                          ado::SqlTexto(std::string_view(c2)));
            }
            const double id = cultivadores.at(l.at("txtCIFNIF"));
            const std::string sano = "Entregas.Sano_Cabal_Comercial";
            const auto tarde = plazo.empty() ? std::pair<std::string, std::string>{"0", "0"}
                                             : Antigua(id, "Entregas.Fecha_Recepcion >= " + fin + pares);
            const auto noScc = Antigua(id, sano + " = False" + pares);
            const auto ayuda =
                Antigua(id, sano + " = True" +
                                (plazo.empty() ? "" : " And Entregas.Fecha_Recepcion < " + fin) + pares);
            EXPECT_EQ(l.at("txtEntregasFPlazo"), tarde.first);
            EXPECT_EQ(l.at("txtKilosFPlazo"), tarde.second);
            EXPECT_EQ(l.at("txtEntregasNoSCC"), noScc.first);
            EXPECT_EQ(l.at("txtKilosNoSCC"), noScc.second);
            EXPECT_EQ(l.at("txtEntregasAyuda"), ayuda.first);
            EXPECT_EQ(l.at("txtKilosAyuda"), ayuda.second);
        }
    }
    std::map<std::string, double> cultivadores;
};

// The annex reads all its figures in one statement; they are those its statements per grower gave.
TEST_F(AnexoVariado, LasCifrasDeUnaSentenciaSonLasDeLasSentenciasPorCultivador) {
    for (bool contratos : {false, true})
        for (bool conPlazo : {true, false}) {
            SCOPED_TRACE(std::string(contratos ? "per contract" : "per grower") +
                         (conPlazo ? ", deadline" : ", no deadline"));
            Ejecutar("UPDATE Configuracion_VEXA_Desmotadora SET Fecha_Limite = ?",
                     {conPlazo ? vb::Variant(Dia(31, 10)) : Nulo});
            std::unique_ptr<informes::Informe> informe;
            if (contratos)
                informe = informes.InformeKgsEntregadosFinCampanaContratos("12345678Z", "EVA", "54321");
            else
                informe = informes.InformeKgsEntregadosFinCampana("12345678Z", "EVA", "54321");
            const Documento& doc = informe->Ejecutar();
            ComoAntes(doc, contratos, conPlazo ? "plazo" : "");
            pruebas::DocumentoEnSuSitio(doc);
        }
}

// Each contract line carries its own shares' figures: a grower's lines add up, column by column, to
// his line of the annex per grower (44 000 kg delivered are never 88 000 kg late).
TEST_F(AnexoVariado, LasLineasDeContratosDeUnCultivadorSumanSuLinea) {
    auto porCultivador = informes.InformeKgsEntregadosFinCampana("12345678Z", "EVA", "54321");
    auto porContratos = informes.InformeKgsEntregadosFinCampanaContratos("12345678Z", "EVA", "54321");
    const auto cultivadores = Lineas(porCultivador->Ejecutar());
    const auto lineas = Lineas(porContratos->Ejecutar());
    const std::vector<std::string> columnas{
        "txtEntregasSinDesmotar", "txtKilosEntregados", "txtEntregasNoSCC", "txtKilosNoSCC",
        "txtEntregasFPlazo",      "txtKilosFPlazo",     "txtEntregasAyuda", "txtKilosAyuda"};
    ASSERT_EQ(cultivadores.size(), 5u);
    for (const auto& c : cultivadores) {
        SCOPED_TRACE(c.at("txtCIFNIF"));
        for (const auto& columna : columnas) {
            double suma = 0;
            for (const auto& l : lineas)
                if (l.at("txtCIFNIF") == c.at("txtCIFNIF")) suma += vb::CDbl(vb::Variant(l.at(columna)));
            EXPECT_EQ(suma, vb::CDbl(vb::Variant(c.at(columna)))) << columna;
        }
    }
    // Alba: his three lines of contract C0000011 (no second, C0000099 second) and one without contract.
    std::vector<std::string> alba;
    for (const auto& l : lineas)
        if (l.at("txtCIFNIF") == "33333333P")
            alba.push_back(l.at("txtContrato1") + "/" + l.at("txtContrato2") + " " +
                           l.at("txtKilosEntregados") + " late " + l.at("txtKilosFPlazo"));
    std::sort(alba.begin(), alba.end());
    EXPECT_EQ(alba, (std::vector<std::string>{"C0000011/ 46.000 late 24.000",
                                              "C0000011/C0000099 9.000 late 0", "Falta/ 1.500 late 1.500"}));
}

// Every text the document prints, page after page, as "control=text".
std::vector<std::string> Textos(const Documento& doc) {
    std::vector<std::string> r;
    for (const auto& pagina : doc.paginas)
        for (const auto& e : pagina.elementos)
            if (const auto* t = std::get_if<ElemTexto>(&e)) r.push_back(t->control + "=" + t->texto);
    return r;
}

// The small campaign with annulled control documents among its own: one of Pérez and López together
// (sound and on time), one of Pérez late and not sound, and both of Mora, who delivered nothing else.
// An annulled document delivered nothing: it counts nowhere. A document whose mark was left without
// value is not annulled.
class AnexoConAnuladas : public Anexo {
protected:
    void SetUp() override {
        Anexo::SetUp();
        Campana();
        Ejecutar("UPDATE Entregas SET Boleta_Anulada = NULL WHERE Peso_Neto = 1234");
        const double juntos = Entrega(Dia(10, 10), 12000);
        Parte(juntos, perez, 9000, "C0000001", Nulo, 9000);
        Parte(juntos, lopez, 3000, "C0000003", "C0000004", 2000, 1000);
        const double tarde = Entrega(Dia(3, 11), 800, false);
        Parte(tarde, perez, 800, "C0000002", "", 800);
        const double mora = Tercero("44444444A", "MORA", "RUIZ", "JUAN");
        const double primera = Entrega(Dia(1, 10), 5000, true, false, vb::Variant(12.0));
        Parte(primera, mora, 5000, "C0000009", Nulo, 5000);
        const double segunda = Entrega(Dia(8, 11), 2500);
        Parte(segunda, mora, 2500, "C0000009", Nulo, 2500);
        for (double e : {juntos, tarde, primera, segunda})
            Ejecutar("UPDATE Entregas SET Boleta_Anulada = True WHERE Id = ?", {e});
        for (const auto& [cif, numero] : {std::pair{"12345678Z", "C0000001"},
                                          {"12345678Z", "C0000002"},
                                          {"22222222J", "C0000003"},
                                          {"22222222J", "C0000004"},
                                          {"44444444A", "C0000009"}})
            Ejecutar(
                "INSERT INTO ContratosTerceros (Id, CifNif, Contrato, Fecha_Contrato, KilosContratados, "
                "Adenda) VALUES (?, ?, ?, ?, 20000, 0)",
                {31000000000.0 + ++contratos_, std::string(cif), std::string(numero),
                 vb::Variant(vb::DateSerial(2023, 3, 1))});
    }
    // The campaign as if the annulled documents had never been entered.
    void SinAnuladas() {
        Ejecutar(
            "DELETE FROM Cultivadores_Entrega WHERE Id_Entrega IN (SELECT Id FROM Entregas WHERE "
            "Boleta_Anulada = True)");
        Ejecutar("DELETE FROM Entregas WHERE Boleta_Anulada = True");
    }

private:
    int contratos_ = 0;
};

// Every end-of-campaign document prints, text for text, what it prints for the campaign without the
// annulled documents; the contract summary alone still counts them among the documents registered.
TEST_F(AnexoConAnuladas, CadaInformeImprimeLoMismoQueSinLasAnuladas) {
    struct Caso {
        const char* nombre;
        std::function<std::unique_ptr<informes::Informe>()> crear;
        std::string registradas;  // the registered documents the contract summary counts
    };
    const std::vector<Caso> casos{
        {"ANEXO 11", [&] { return informes.InformeKgsEntregadosFinCampana("12345678Z", "EVA", "54321"); }},
        {"ANEXO 11 por contratos",
         [&] { return informes.InformeKgsEntregadosFinCampanaContratos("12345678Z", "EVA", "54321"); }},
        {"kilos por cultivador", [&] { return informes.InformeKgsEntregados(); }},
        {"kilos aptos y no aptos", [&] { return informes.InformeKgsTotales(); }},
        {"resumen de contratos", [&] { return informes.InformeResumenContratos(); }, "txtTotalEntregas="},
    };
    std::vector<std::vector<std::string>> conAnuladas;
    for (const Caso& c : casos) conAnuladas.push_back(Textos(c.crear()->Ejecutar()));
    SinAnuladas();
    for (std::size_t i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(casos[i].nombre);
        std::vector<std::string> sin = Textos(casos[i].crear()->Ejecutar()), con = conAnuladas[i];
        if (!casos[i].registradas.empty()) {
            const std::string total = casos[i].registradas;
            auto registradas = [&](std::vector<std::string>& v) {
                const auto t = std::find_if(v.begin(), v.end(),
                                            [&](const std::string& x) { return x.rfind(total, 0) == 0; });
                EXPECT_NE(t, v.end());
                if (t == v.end()) return std::string();
                const std::string r = *t;
                v.erase(t);
                return r;
            };
            EXPECT_EQ(registradas(con), total + "8");
            EXPECT_EQ(registradas(sin), total + "4");
        }
        EXPECT_EQ(con, sin);
    }
}

// The figures in small: the annulled 12 000 kg of Pérez and López, the annulled late 800 kg of
// Pérez and Mora's 7 500 kg leave every column and total; Mora gets no line.
TEST_F(AnexoConAnuladas, LasAnuladasNoCuentanEnNingunaColumnaNiTotal) {
    auto informe = informes.InformeKgsEntregadosFinCampana("12345678Z", "EVA PÉREZ GIL", "54321");
    const Documento& doc = informe->Ejecutar();
    EXPECT_EQ(Unidos(doc, "txtNombre"), "AGRO SUR SL|LÓPEZ , ANA|PÉREZ GIL, EVA");
    EXPECT_EQ(Unidos(doc, "txtEntregasSinDesmotar"), "1|1|3");
    EXPECT_EQ(Unidos(doc, "txtKilosEntregados"), "700|300|2.734");
    EXPECT_EQ(Unidos(doc, "txtKilosFPlazo"), "0|0|500");
    EXPECT_EQ(Unidos(doc, "txtKilosAyuda"), "0|0|2.234");
    const std::vector<std::pair<const char*, const char*>> totales{
        {"txtEntregasTotalesSinDesm", "5"}, {"txtKilosTotales", "3.734"},
        {"txtEntregasTotalesNoSCC", "3"},   {"txtKilosTotalesNoSCC", "1.500"},
        {"txtEntregasTotalesFPlazo", "1"},  {"txtKilosTotalesFPlazo", "500"},
        {"txtEntregasTotalesAyuda", "2"},   {"txtKilosTotalesAyuda", "2.234"}};
    for (const auto& [campo, valor] : totales) EXPECT_EQ(Unidos(doc, campo), valor) << campo;

    auto porContratos = informes.InformeKgsEntregadosFinCampanaContratos("12345678Z", "EVA", "54321");
    const Documento& contratos = porContratos->Ejecutar();
    EXPECT_EQ(Unidos(contratos, "txtContrato1"), "Falta|C0000003|C0000001|C0000002");
    EXPECT_EQ(Unidos(contratos, "txtKilosContrato1"), "700|200|2.234|500");

    auto totalesFactoria = informes.InformeKgsTotales();
    const Documento& factoria = totalesFactoria->Ejecutar();
    EXPECT_EQ(Unidos(factoria, "txtKilosEntregados"), "3.734");
    EXPECT_EQ(Unidos(factoria, "txtKilosNoAptos"), "1.500");
}

// With every document of the campaign annulled nothing was delivered: no line, and zero totals.
TEST_F(AnexoConAnuladas, SoloAnuladasEsComoSinEntregas) {
    Ejecutar("UPDATE Entregas SET Boleta_Anulada = True");
    auto informe = informes.InformeKgsEntregadosFinCampana("12345678Z", "EVA", "54321");
    const Documento& doc = informe->Ejecutar();
    EXPECT_EQ(doc.ContarBandas(0, "Detail"), 0);
    EXPECT_EQ(Unidos(doc, "txtKilosTotales") + Unidos(doc, "txtEntregasTotalesSinDesm"), "00");
    auto totales = informes.InformeKgsTotales();
    EXPECT_EQ(Unidos(totales->Ejecutar(), "txtKilosEntregados"), "0");
}

class KgsTotales : public Anexo {};

TEST_F(KgsTotales, AptosYNoAptosPorLimitesConfiguradosYPorcentajesQueSuman100) {
    Entrega(Dia(1, 10), 1000);                                     // fit
    Entrega(Dia(1, 10), 200, true, true, vb::Variant(11.5));       // at the humidity limit: fit
    Entrega(Dia(1, 10), 300, true, true, vb::Variant(11.6));       // above it
    Entrega(Dia(1, 10), 400, true, true, Nulo, vb::Variant(5.5));  // no humidity; impurities above
    Entrega(Dia(1, 10), 500, true, false);                         // plastics
    Entrega(Dia(1, 10), 600, false);                               // not sound
    auto informe = informes.InformeKgsTotales();
    const Documento& doc = informe->Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(Unidos(doc, "txtKilosEntregados"), "3.000");
    EXPECT_EQ(Unidos(doc, "txtKilosNoAptos"), "1.800");
    EXPECT_EQ(Unidos(doc, "txtKilosAptos"), "1.200");
    EXPECT_EQ(Unidos(doc, "txtPorcentajeTotal"), "100");
    EXPECT_EQ(Unidos(doc, "txtPorcentajeAptos"), "40,0");
    EXPECT_EQ(Unidos(doc, "txtPorcentajeNoAptos"), "60,0");
    EXPECT_EQ(Unidos(doc, "lblKilos2"),
              "Kilogramos con Humedad <= 11.5, Impurezas <=5, Sano, Cabal y Comercial y con Ausencia de "
              "Plásticos :");
    EXPECT_TRUE(doc.Barras(0).empty());
    pruebas::TextosEnSuSitio(doc, 0);
    pruebas::ComprobarVolcado(doc, "acrInformeListadoKgsTotales");

    // The captions follow the configured limits: with 13 the document at 11.6 is fit.
    Ejecutar("UPDATE Configuracion_VEXA_Desmotadora SET Porcentaje_humedad=13");
    auto segundo = informes.InformeKgsTotales();
    const Documento& otro = segundo->Ejecutar();
    EXPECT_EQ(Unidos(otro, "lblKilos3"),
              "Kilogramos con Humedad > 13 o Impurezas > 5 o No Sano, Cabal y Comercial o con Presencia de "
              "Plásticos :");
    EXPECT_EQ(Unidos(otro, "txtKilosAptos"), "1.500");
    EXPECT_EQ(Unidos(otro, "txtPorcentajeAptos"), "50,0");
}

TEST_F(KgsTotales, PorcentajesConDecimalesSumanCienComoSeImprimen) {
    Entrega(Dia(1, 10), 2000);
    Entrega(Dia(1, 10), 1000, false);
    auto informe = informes.InformeKgsTotales();
    const Documento& doc = informe->Ejecutar();
    EXPECT_EQ(Unidos(doc, "txtPorcentajeAptos"), "66,67");
    EXPECT_EQ(Unidos(doc, "txtPorcentajeNoAptos"), "33,33");
}

TEST_F(KgsTotales, SinDocumentosOConTotalCeroNoSeDivide) {
    {
        auto vacio = informes.InformeKgsTotales();
        const Documento& doc = vacio->Ejecutar();
        EXPECT_EQ(Unidos(doc, "txtKilosEntregados"), "0");
        EXPECT_EQ(Unidos(doc, "txtKilosAptos") + Unidos(doc, "txtPorcentajeAptos") +
                      Unidos(doc, "txtPorcentajeTotal"),
                  "");
    }
    Entrega(Dia(1, 10), 0);
    Entrega(Dia(1, 10), 0, false);
    auto informe = informes.InformeKgsTotales();
    const Documento& doc = informe->Ejecutar();
    EXPECT_EQ(Unidos(doc, "txtKilosEntregados"), "0");
    EXPECT_EQ(Unidos(doc, "txtKilosNoAptos"), "0");
    EXPECT_EQ(Unidos(doc, "txtPorcentajeAptos") + Unidos(doc, "txtPorcentajeNoAptos"), "");
}

}  // namespace
