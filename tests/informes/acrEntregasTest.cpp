// The reception documents on a gin database: the control document of one grower and of several,
// the deliveries of one vehicle outside the tare margin, and the vehicles with disagreeing tares.
#include <gtest/gtest.h>

#include <algorithm>

#include "EntregasInformes.h"
#include "informes/Salida.h"

using namespace informes;
using pruebas::Nulo;
using pruebas::Unidos;

namespace {

// Fixture for both forms of the control document, the one-grower and the several-grower form.
// SetUp registers a carrier, a staff member of the gin and a grower; each test then stores its
// delivery with Entrega, hangs growers on it with Cultivador, runs the report and reads the
// printed texts back by control name.
class DocumentoControl : public pruebas::PruebaEntregas {
protected:
    // The base fixture is set up first because Tercero is one of its helpers. An override that
    // skipped this call would register parties on a fixture that is not ready.
    void SetUp() override {
        PruebaEntregas::SetUp();
        transportista = Tercero("B11111111", "TRANSPORTES DEL SUR SL");
        personal = Tercero("22222222J", "GARCÍA", "LÓPEZ", "ANA");
        cultivador = Tercero("33333333P", "PÉREZ", "GIL", "EVA");
    }
    // Ids returned by Tercero, passed later as the links of deliveries and growers. They are
    // double because that is how the helpers hand ids around; zero stands only until SetUp has
    // run.
    double transportista = 0, personal = 0, cultivador = 0;
};

// The one-grower form with its optional parts filled: quality number, application, two contracts
// and an authorised person. Values asserted below but not given here, such as the gross weight,
// the humidity and the hour, come from the base fixture, so changing its defaults changes these
// expectations.
TEST_F(DocumentoControl, UnCultivadorConDosContratosYAutorizado) {
    const double autorizado = Tercero("44444444A", "RUIZ", "MORA", "LUIS");
    // The quality number 123 is printed as 01000123: 01 and then the number filled with zeros to
    // six digits. Sano_Cabal_Comercial is stored as Null on purpose, and the document must print
    // it as NO instead of leaving it empty.
    const double id = Entrega("000123", transportista,
                              {{"Id_Tercero_Personal_Desmotadora", vb::Variant(personal)},
                               {"Numero_Documento_Calidad", vb::Variant(std::int32_t{123})},
                               {"Sano_Cabal_Comercial", Nulo},
                               {"Color", vb::Variant(std::string("BLANCO"))}});
    // After the kilos come the application number, the two contracts and the authorised person.
    // The application's eleven digits are printed in groups of two, two and seven: 01411234567
    // becomes 01 - 41 - 1234567.
    Cultivador(id, cultivador, 10500, vb::Variant(std::string("01411234567")), "00000007", "00000009",
               vb::Variant(autorizado));
    // Two application rows of the grower give one document.
    Solicitante("33333333P", "01411234567");
    // The repeated row is deliberate. If the report took one document per applicant row, the page
    // count asserted below would no longer be 1.
    Solicitante("33333333P", "01411234567");
    auto informe = informes.DocumentoRecepcion(id, "54321");
    const Documento& doc = informe->Ejecutar();
    // Fatal on failure, since the checks that follow read page 0 and use the result of Barra
    // without testing it.
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(doc.nombre, "Documento de Recepción");
    EXPECT_EQ(Unidos(doc, "lblNombreInforme"), "Documento de Entrega de Algodón Sin Desmotar (ANEXO 3)");
    // Positions 6 and 7 of this code hold the reception centre, here 00, and the delivery number
    // follows with at least four digits: 000123 is written 0123.
    EXPECT_EQ(doc.Barra(0, "barNumeroDocumento")->texto, "230105000123");
    // The security code passed to the report, 54321, followed by four digits that change with the
    // page: 0100 on the first one and 0201 on the second, as the two-page document further down
    // shows.
    EXPECT_EQ(doc.Barra(0, "barCodigoSeguridad")->texto, "543210100");
    // Read back by a barcode reader.
    EXPECT_EQ(pruebas::Leidos(doc, 0, 300, base->Carpeta() / "control.png"),
              (std::set<std::string>{"230105000123", "543210100"}));
    EXPECT_EQ(Unidos(doc, "txtNumeroDocumentoCabecera"), "2023 - 01 00 0123");
    EXPECT_EQ(Unidos(doc, "txtFechaCabecera"), "12/10/2023");
    EXPECT_EQ(Unidos(doc, "txtNumeroEntrega"), "01000123");
    EXPECT_EQ(Unidos(doc, "txtCampana"), "2023 / 2024");
    EXPECT_EQ(Unidos(doc, "txtHoraRecepcion"), "09:35");
    EXPECT_EQ(Unidos(doc, "txtNombreCultivador"), "PÉREZ GIL, EVA");
    EXPECT_EQ(Unidos(doc, "txtCifNifCultivador"), "33333333P");
    EXPECT_EQ(Unidos(doc, "txtNumeroSolicitudAyuda"), "01 - 41 - 1234567");
    // With two contracts the caption is plural and has no colon; with one it is the singular with
    // a colon, as the next test expects. The several-grower form words its plural differently.
    EXPECT_EQ(Unidos(doc, "LabelContrato"), "Nº CONTRATOS");
    EXPECT_EQ(Unidos(doc, "txtNumeroContrato1"), "00000007");
    EXPECT_EQ(Unidos(doc, "txtNumeroContrato2"), "00000009");
    EXPECT_EQ(Unidos(doc, "txtNombreTransportista"), "TRANSPORTES DEL SUR SL");
    EXPECT_EQ(Unidos(doc, "txtPesoBruto"), "24.500");
    EXPECT_EQ(Unidos(doc, "txtPesoNeto"), "10.500");
    EXPECT_EQ(Unidos(doc, "txtHumedad"), "8,5");
    EXPECT_EQ(Unidos(doc, "txtSanoCabalComercial"), "NO");
    EXPECT_EQ(Unidos(doc, "txtColor"), "BLANCO");
    EXPECT_EQ(Unidos(doc, "txtHebra"), "");
    EXPECT_EQ(Unidos(doc, "txtFechaFirma"), "Mérida, 12 de OCTUBRE de 2023");
    EXPECT_EQ(Unidos(doc, "txtNombreFirmante"), "GARCÍA LÓPEZ, ANA");
    // The authorised person's name takes the comma without a blank, and is marked as authorised.
    EXPECT_EQ(Unidos(doc, "txtNombreAutorizado"), "RUIZ MORA,LUIS");
    EXPECT_EQ(Unidos(doc, "txtCifNifAutorizado"), "44444444A");
    EXPECT_EQ(Unidos(doc, "lblAutorizado"), "(Autorizado)");
    pruebas::DocumentoEnSuSitio(doc);
    pruebas::ComprobarVolcado(doc, "acrDocumentoRecepcion");
}

// The fallbacks of the one-grower form. With no quality number, application or second contract
// those fields stay empty, without the 01 prefix or loose dashes. With no authorised person the
// grower's own name and NIF take the signature fields, and the authorised mark disappears.
TEST_F(DocumentoControl, SinAutorizadoNiSegundoContratoFirmaElCultivador) {
    const double id = Entrega("000045", transportista);
    Cultivador(id, cultivador, 10500);
    auto informe1 = informes.DocumentoRecepcion(id, "11111");
    const Documento& doc = informe1->Ejecutar();
    EXPECT_EQ(Unidos(doc, "txtNumeroEntrega"), "");
    EXPECT_EQ(Unidos(doc, "txtNumeroSolicitudAyuda"), "");
    EXPECT_EQ(Unidos(doc, "LabelContrato"), "Nº CONTRATO :");
    EXPECT_EQ(Unidos(doc, "txtNumeroContrato2"), "");
    EXPECT_EQ(Unidos(doc, "lblAutorizado"), "");
    // The grower's name keeps the blank after the comma here, unlike an authorised person's name
    // in the same field.
    EXPECT_EQ(Unidos(doc, "txtNombreAutorizado"), "PÉREZ GIL, EVA");
    EXPECT_EQ(Unidos(doc, "txtCifNifAutorizado"), "33333333P");
}

// Past 9 999 deliveries of a centre, the control document prints its number whole, in the header and in
// the barcode (read back), in both forms: 00/10001 is never read as 00/0001. Each row: the stored number,
// the header's and the barcode's.
TEST_F(DocumentoControl, UnNumeroDeCincoCifrasSeImprimeEntero) {
    // Expected values are written for centre 00, which the one-grower form uses; the loop derives
    // those of the several-grower form from them.
    struct Caso {
        std::string numero, cabecera, barra;
    };
    // The number loses its leading zeros only down to four digits. So 000001 gives 0001, while
    // 010001 gives 10001 and lengthens the barcode from 12 to 13 characters, and 123456 lengthens
    // it to 14. The row 009999 is the last one of the short length.
    const std::vector<Caso> casos = {{"000001", "2023 - 01 00 0001", "230105000001"},
                                     {"009999", "2023 - 01 00 9999", "230105009999"},
                                     {"010001", "2023 - 01 00 10001", "2301050010001"},
                                     {"123456", "2023 - 01 00 123456", "23010500123456"}};
    for (const Caso& c : casos) {
        for (const bool multiple : {false, true}) {
            SCOPED_TRACE(c.numero + (multiple ? " múltiple" : ""));
            // Each number is stored twice, once for each form, and the centre differs between the
            // two so that their printed numbers and barcodes differ as well.
            const double id =
                Entrega(c.numero, transportista,
                        {{"Entrega_Multiple", vb::Variant(multiple)},
                         {"Codigo_Centro_Recepcion", vb::Variant(std::string(multiple ? "01" : "00"))}});
            Cultivador(id, cultivador, 10500);
            std::unique_ptr<Informe> informe;
            if (multiple)
                informe = informes.DocumentoRecepcionMultiple(id, "54321");
            else
                informe = informes.DocumentoRecepcion(id, "54321");
            const Documento& doc = informe->Ejecutar();
            std::string cabecera = c.cabecera, barra = c.barra;
            if (multiple) {
                // The blanks around 00 are part of the search so that only the centre matches, not
                // zeros inside the delivery number: 2023 - 01 00 0001 becomes 2023 - 01 01 0001.
                cabecera.replace(cabecera.find(" 00 "), 4, " 01 ");
                // The barcode has no separators, so the centre is replaced by position:
                // 230105000001 becomes 230105010001. The longer numbers do not shift it, because
                // they grow to the right of the centre.
                barra.replace(6, 2, "01");
            }
            // TextosDe gives the texts of this control on one page, so comparing with a vector of
            // one element also proves that the header number is not printed twice there.
            EXPECT_EQ(doc.TextosDe(0, "txtNumeroDocumentoCabecera"), std::vector<std::string>{cabecera});
            EXPECT_EQ(doc.Barra(0, "barNumeroDocumento")->texto, barra);
            // Only membership is checked, because the page also carries the security barcode and
            // the reader returns it in the same set.
            EXPECT_EQ(
                pruebas::Leidos(doc, 0, 300, base->Carpeta() / ("cinco" + c.numero + ".png")).count(barra),
                1u);
        }
    }
}

// A grower without application prints nothing in either form of the document, whatever form his row holds
// (the growers replacement stored "0", printed as "0 -  - 0").
TEST_F(DocumentoControl, SinSolicitudNoSeImprimeSeaCualSeaSuFormaGuardada) {
    // A second grower with a real application. In the several-grower form his number must still be
    // printed while the first grower's is left out.
    const double otro = Tercero("66666666Q", "COOPERATIVA SAN ISIDRO");
    // Four stored forms that all mean no application. The first member of each pair only names the
    // case in the failure trace.
    const std::pair<const char*, vb::Variant> formas[] = {{"Null", Nulo},
                                                          {"texto vacío", vb::Variant(std::string())},
                                                          {"blancos", vb::Variant(std::string("   "))},
                                                          {"cero", vb::Variant(std::string("0"))}};
    // Every pass takes two numbers, 201 and 202 up to 207 and 208, so the eight deliveries stay
    // distinct. Three digits after the fixed 000 give the six-character form that the other
    // deliveries use.
    int numero = 200;
    for (const auto& [nombre, forma] : formas) {
        SCOPED_TRACE(nombre);
        const double una = Entrega("000" + std::to_string(++numero), transportista);
        Cultivador(una, cultivador, 10500, forma);
        auto documento = informes.DocumentoRecepcion(una, "11111");
        EXPECT_EQ(Unidos(documento->Ejecutar(), "txtNumeroSolicitudAyuda"), "");
        const double varias = Entrega("000" + std::to_string(++numero), transportista,
                                      {{"Entrega_Multiple", vb::Variant(true)}});
        Cultivador(varias, cultivador, 10000, forma);
        Cultivador(varias, otro, 500, vb::Variant(std::string("01411234567")));
        auto multiple = informes.DocumentoRecepcionMultiple(varias, "11111");
        // Exactly one number is expected from two growers: a placeholder printed for the first one
        // would appear before it, separated by a bar.
        EXPECT_EQ(Unidos(multiple->Ejecutar(), "txtNumeroSolicitudAyuda"), "01 - 41 - 1234567");
    }
}

// The several-grower form with three growers, each covering different optional data: the first has
// an application, one contract and an authorised person, the second two contracts, the third none
// of these. It checks the order of the blocks, the total, the page break and the two signatures.
TEST_F(DocumentoControl, VariosCultivadoresUnaVezCadaUnoConSuTotal) {
    const double controlador = Tercero("55555555K", "SANZ", "VEGA");
    // The net weight of the delivery, 4000, equals the sum of the growers' parts stored below,
    // 1000, 2500 and 500. The total is therefore expected to print the same figure as the delivery
    // itself.
    const double id = Entrega("000123", transportista,
                              {{"Entrega_Multiple", vb::Variant(true)},
                               {"Peso_Neto", vb::Variant(std::int32_t{4000})},
                               {"Codigo_Centro_Recepcion", vb::Variant(std::string("02"))},
                               {"Numero_Documento_Calidad", vb::Variant(std::int32_t{1234567})},
                               {"Id_Tercero_Controlador", vb::Variant(controlador)},
                               {"Id_Tercero_Personal_Desmotadora", vb::Variant(personal)}});
    const double segundo = Tercero("66666666Q", "COOPERATIVA SAN ISIDRO");
    // The second surname is Null while the given name is present, which prints as LARA , JUAN with
    // the blank before the comma. The controller, with two surnames and no given name, prints
    // without any comma.
    const double tercero = Tercero("77777777B", "LARA", Nulo, "JUAN");
    const double autorizado = Tercero("44444444A", "RUIZ", "MORA", "LUIS");
    Cultivador(id, cultivador, 1000, vb::Variant(std::string("01411234567")), "00000007", "",
               vb::Variant(autorizado));
    Cultivador(id, segundo, 2500, Nulo, "00000008", "00000009");
    Cultivador(id, tercero, 500);
    // The grower listed twice among the applicants prints and counts once.
    Solicitante("33333333P", "01411234567");
    // A join that let this second row through would print the grower's block twice and raise the
    // total from 4.000 to 5.000.
    Solicitante("33333333P", "01411234567");
    auto informe = informes.DocumentoRecepcionMultiple(id, "54321");
    const Documento& doc = informe->Ejecutar();
    EXPECT_EQ(doc.nombre, "Documento de Recepción Múltiple");
    // The growers' blocks take the document to a second page, with its own page counters.
    ASSERT_EQ(doc.Paginas(), 2);
    EXPECT_EQ(doc.TextosDe(0, "lblNombreInforme"),
              std::vector<std::string>{"Documento de Entrega de Algodón Sin Desmotar Múltiple (ANEXO 3)"});
    EXPECT_EQ(doc.Barra(0, "barNumeroDocumento")->texto, "230105020123");
    EXPECT_EQ(doc.Barra(0, "barCodigoSeguridad")->texto, "543210100");
    // The last four digits change with the page while the delivery's code stays in front, so each
    // sheet carries its own security code.
    EXPECT_EQ(doc.Barra(1, "barCodigoSeguridad")->texto, "543210201");
    EXPECT_EQ(doc.TextosDe(1, "txtNumeroDocumentoCabecera"), std::vector<std::string>{"2023 - 01 02 0123"});
    // The last grower stands on the page of the signatures, never these alone on a page.
    const auto segunda = doc.TextosDe(1, "txtNombreCultivador");
    // Fatal on purpose: calling back on an empty vector is undefined behaviour.
    ASSERT_FALSE(segunda.empty());
    EXPECT_EQ(segunda.back(), "LARA , JUAN (77777777B)");
    EXPECT_EQ(doc.TextosDe(1, "lblFirmante"), std::vector<std::string>{"EL CONTROLADOR"});
    // The quality document's number whole, as the one-grower document prints it.
    EXPECT_EQ(Unidos(doc, "txtNumeroEntrega"), "011234567");
    EXPECT_EQ(Unidos(doc, "txtNombreCultivador"),
              "PÉREZ GIL, EVA (33333333P)|COOPERATIVA SAN ISIDRO (66666666Q)|LARA , JUAN (77777777B)");
    // The control name is shared by the delivery and the growers' blocks, so the delivery's 4.000
    // comes first and the three parts follow in the order they were stored.
    EXPECT_EQ(Unidos(doc, "txtPesoNeto"), "4.000|1.000|2.500|500");
    EXPECT_EQ(Unidos(doc, "txtTotalPesoNeto"), "4.000");
    // Empty fields print nothing.
    EXPECT_EQ(Unidos(doc, "txtNumeroSolicitudAyuda"), "01 - 41 - 1234567");
    // One caption per grower, in block order. Only the second grower has two contracts, and his
    // plural caption ends in a blank that belongs to the expected text.
    EXPECT_EQ(Unidos(doc, "lblContrato"), "Nº CONTRATO :|Nº CONTRATOS : |Nº CONTRATO :");
    EXPECT_EQ(Unidos(doc, "txtNumeroContrato2"), "00000009");
    // In this form the authorised person's name has a blank after the comma and the NIF in
    // brackets, unlike the one-grower form, which prints RUIZ MORA,LUIS and the NIF in a field of
    // its own.
    EXPECT_EQ(Unidos(doc, "txtAutorizado"), "RUIZ MORA, LUIS (44444444A)");
    EXPECT_EQ(Unidos(doc, "lblFirmante"), "EL CONTROLADOR");
    EXPECT_EQ(Unidos(doc, "txtNombreFirmante"), "SANZ VEGA");
    EXPECT_EQ(Unidos(doc, "lblDesmotadora"), "POR LA EMPRESA DESMOTADORA");
    EXPECT_EQ(Unidos(doc, "txtNombrePersonalDesmotadora"), "GARCÍA LÓPEZ, ANA");
    pruebas::DocumentoEnSuSitio(doc);
    pruebas::ComprobarVolcado(doc, "acrDocumentoRecepcionMultiple");
}

// With no controller the gin's staff member moves into the first signature block, caption
// included, and the second block stays empty, so the same person does not sign twice.
TEST_F(DocumentoControl, MultipleSinControladorFirmaSoloLaDesmotadora) {
    const double id = Entrega("000124", transportista,
                              {{"Entrega_Multiple", vb::Variant(true)},
                               {"Numero_Documento_Calidad", vb::Variant(std::int32_t{123})},
                               {"Id_Tercero_Personal_Desmotadora", vb::Variant(personal)}});
    Cultivador(id, cultivador, 6000);
    // The two parts, 6000 and 4500, add up to the 10.500 expected as total.
    Cultivador(id, Tercero("66666666Q", "COOPERATIVA SAN ISIDRO"), 4500);
    auto informe2 = informes.DocumentoRecepcionMultiple(id, "54321");
    const Documento& doc = informe2->Ejecutar();
    // The number 123 is filled to six digits as in the one-grower form; a longer one, such as
    // 1234567, is printed without filling.
    EXPECT_EQ(Unidos(doc, "txtNumeroEntrega"), "01000123");
    EXPECT_EQ(Unidos(doc, "lblFirmante"), "POR LA EMPRESA DESMOTADORA");
    EXPECT_EQ(Unidos(doc, "txtNombreFirmante"), "GARCÍA LÓPEZ, ANA");
    EXPECT_EQ(Unidos(doc, "lblDesmotadora"), "");
    EXPECT_EQ(Unidos(doc, "txtNombrePersonalDesmotadora"), "");
    EXPECT_EQ(Unidos(doc, "txtTotalPesoNeto"), "10.500");
}

// Two growers' blocks, the weights and quality and both signatures fit on the document's one page.
TEST_F(DocumentoControl, DosCultivadoresCabenEnUnaPaginaConSusFirmas) {
    // A controller and a staff member are both stored so that both signature blocks are needed,
    // the tallest ending of the page. The test with three growers shows where the second page
    // begins.
    const double controlador = Tercero("55555555K", "SANZ", "VEGA");
    const double id = Entrega("000125", transportista,
                              {{"Entrega_Multiple", vb::Variant(true)},
                               {"Id_Tercero_Controlador", vb::Variant(controlador)},
                               {"Id_Tercero_Personal_Desmotadora", vb::Variant(personal)}});
    // This grower has every optional line filled, which makes his block as full as the form
    // allows; the second one is stored with the bare minimum.
    Cultivador(id, cultivador, 6000, vb::Variant(std::string("01411234567")), "00000007", "00000009",
               vb::Variant(Tercero("44444444A", "RUIZ", "MORA", "LUIS")));
    Cultivador(id, Tercero("66666666Q", "COOPERATIVA SAN ISIDRO"), 4500);
    auto informe = informes.DocumentoRecepcionMultiple(id, "54321");
    const Documento& doc = informe->Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(doc.TextosDe(0, "txtNombreCultivador").size(), 2u);
    EXPECT_EQ(Unidos(doc, "txtTotalPesoNeto"), "10.500");
    EXPECT_EQ(Unidos(doc, "txtNombreFirmante"), "SANZ VEGA");
    EXPECT_EQ(Unidos(doc, "txtNombrePersonalDesmotadora"), "GARCÍA LÓPEZ, ANA");
    pruebas::DocumentoEnSuSitio(doc);
}

// The longest values a delivery holds print whole in their boxes, clear of each other, on both forms
// of the document: long names and addresses, six-digit weights, a large quality-document number, the
// longest community, ten-character quality findings and plates.
TEST_F(DocumentoControl, LosValoresMasLargosSeLeenEnterosYSinPisarse) {
    // The heading data of the gin come from its configuration row, so they are lengthened before
    // any report is run. The statement has no condition and changes every row of the table.
    Ejecutar(
        "UPDATE Configuracion_VEXA_Desmotadora SET Denominacion_Factoria = 'DESMOTADORA DE ALGODÓN DE LA "
        "VEGA DEL GUADALQUIVIR', Nombre_Empresa = 'SOCIEDAD COOPERATIVA ANDALUZA AGRÍCOLA DE LA VEGA DEL "
        "GUADALQUIVIR Y CAMPIÑA', Direccion_Empresa = 'Avenida del Alcalde Álvaro Domecq y Díez, 123, "
        "Polígono Industrial El Portal'");
    const double largo =
        Tercero("X1234567L", "FERNÁNDEZ-VILLAVERDE", "DE LA CONCHA Y MONTESINOS", "MARÍA DE LOS ÁNGELES");
    const double autorizado = Tercero("Y7654321G", "ÁLVAREZ DE TOLEDO", "MARTÍNEZ DE IRUJO", "JOSÉ MARÍA");
    const double transporte = Tercero("B87654321", "TRANSPORTES Y LOGÍSTICA AGRÍCOLA DEL SUR DE ESPAÑA SL");
    const double calidad = Tercero("A11223344", "LABORATORIO DE CONTROL DE CALIDAD AGROALIMENTARIA SA");
    // Columns common to both forms. The weights agree with each other, 999999 less 888888 being
    // 111111, and the quality number is the largest a signed 32-bit integer holds. M and W are
    // used because they are among the widest letters, so a text that fits with them leaves little
    // doubt about others of the same length.
    const std::vector<std::pair<std::string, vb::Variant>> columnas = {
        {"Id_Tercero_Personal_Desmotadora", vb::Variant(largo)},
        {"Id_Tercero_Controlador", vb::Variant(autorizado)},
        {"Id_Tercero_Cont_Calidad", vb::Variant(calidad)},
        {"Peso_Bruto", vb::Variant(std::int32_t{999999})},
        {"Tara_Vehiculo", vb::Variant(std::int32_t{888888})},
        {"Peso_Neto", vb::Variant(std::int32_t{111111})},
        {"Numero_Documento_Calidad", vb::Variant(std::int32_t{2147483647})},
        {"Humedad", vb::Variant(12.75)},
        {"Impurezas", vb::Variant(10.25)},
        {"Matricula_Vehiculo_Traccion", vb::Variant(std::string("MMMMMMMMMMMMMMM"))},
        {"Matricula_Contenedor", vb::Variant(std::string("WWWWWWWWWWWWWWW"))},
        {"Color", vb::Variant(std::string("WWWWWWWWWW"))},
        {"Grado", vb::Variant(std::string("MMMMMMMMMM"))},
        {"Hebra", vb::Variant(std::string("WWWWWWWWWW"))},
        {"Rendimiento", vb::Variant(std::string("WWWWWWWWWW"))},
        {"Otros", vb::Variant(std::string("WWWWWWWWWW"))},
        {"Sano_Cabal_Comercial", vb::Variant(true)},
    };
    for (bool multiple : {false, true}) {
        SCOPED_TRACE(multiple ? "several growers" : "one grower");
        // A copy for each form, since the columns added next differ between them. Adding to the
        // shared list would leave the first form's columns in it and name them twice on the second
        // pass.
        auto c = columnas;
        c.emplace_back("Entrega_Multiple", vb::Variant(multiple));
        c.emplace_back("Codigo_Centro_Recepcion", vb::Variant(std::string("99")));
        const double id = Entrega(multiple ? "999998" : "999999", transporte, c);
        // The several-grower form gets the same grower twice, and both rows are printed, as the
        // doubled community below shows. Only repeated applicant rows are merged, not repeated
        // growers of a delivery.
        for (int i = 0; i < (multiple ? 2 : 1); ++i) {
            const double parte = Cultivador(id, largo, 55555, vb::Variant(std::string("07451234567")),
                                            "99999999", "88888888", vb::Variant(autorizado));
            // The community is written afterwards on the row that Cultivador has just returned, so
            // it must be set before the report runs. Code 07 is printed by name, CASTILLA - LA
            // MANCHA.
            Ejecutar("UPDATE Cultivadores_Entrega SET Comunidad_Autonoma = '07' WHERE Id = ?", {parte});
        }
        // Both arms are converted to the same pointer type because the conditional operator needs
        // one common type for its result.
        auto informe =
            multiple ? std::unique_ptr<informes::Informe>(informes.DocumentoRecepcionMultiple(id, "99999"))
                     : std::unique_ptr<informes::Informe>(informes.DocumentoRecepcion(id, "99999"));
        const Documento& doc = informe->Ejecutar();
        EXPECT_EQ(doc.Paginas(), 1);
        // Ten digits already exceed the six the number is filled to, so it follows the 01 prefix
        // unchanged.
        EXPECT_EQ(Unidos(doc, "txtNumeroEntrega"), "012147483647");
        EXPECT_EQ(Unidos(doc, "txtPesoBruto"), "999.999");
        EXPECT_EQ(Unidos(doc, "txtComunidadPagoUnico"),
                  multiple ? "CASTILLA - LA MANCHA|CASTILLA - LA MANCHA" : "CASTILLA - LA MANCHA");
        pruebas::DocumentoEnSuSitio(doc);
    }
}

// The lines a control's texts are drawn in over the whole document, run together without blanks: what
// a reader of the page sees of it, wherever the lines break.
std::string Impreso(const Documento& doc, std::string_view control) {
    // Collects the lines page by page in drawing order and adds no separator between two texts of
    // the same control. Two growers therefore come out as one string, and a control that is not
    // printed gives an empty one.
    std::string r;
    for (int p = 0; p < doc.Paginas(); ++p)
        for (const auto* t : doc.Textos(p))
            if (t->control == control)
                for (const auto& l : t->lineas) r += l;
    // Blanks go because a line break may fall in place of one: the lines PÉREZ GIL, and EVA give
    // PÉREZGIL,EVA, the same as when the name fits on one line. The price is that a wrong or
    // missing blank goes unnoticed by this comparison.
    r.erase(std::remove(r.begin(), r.end(), ' '), r.end());
    return r;
}

// Brings an expected text to the form that Impreso returns. Both must remove the same characters,
// or equal texts would compare as different. The argument is taken by value, so the caller's
// string is not changed.
std::string SinBlancos(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// A grower whose surnames fill their fields (100 characters each) prints whole, given name and all, on
// both forms of the document and where he signs: the box of his name takes the lines it needs, and what
// stands below it moves down inside its frame, clear of it.
TEST_F(DocumentoControl, UnNombreQueLlenaSusCamposSeImprimeEntero) {
    // The surnames are built from whole words so that the name can break at blanks. Nine words of
    // ten letters with eight blanks make 98 characters, and the final Y with its blank makes 100.
    std::string primero, segundo;
    for (int i = 0; i < 9; ++i) {
        primero += (i ? " " : "") + std::string("VILLAVERDE");
        segundo += (i ? " " : "") + std::string("MONTESINOS");
    }
    primero += " Y";
    segundo += " Y";
    // Guards the premise of the test, because a shorter text would pass without filling the field.
    // Size counts bytes, which equals characters here only because these words have no accented
    // letters.
    ASSERT_EQ(primero.size(), 100u);
    std::string largo;
    // Seventeen times JOSE with sixteen blanks make 84 characters, and the closing words with
    // their blank add 16, which gives 100.
    for (int i = 0; i < 17; ++i) largo += (i ? " " : "") + std::string("JOSE");
    largo += " MARIA DE LA LUZ";
    ASSERT_EQ(largo.size(), 100u);
    // First an ordinary given name and then one that fills its field too, so that the box has to
    // grow by different amounts.
    for (const std::string& nombre : {std::string("MARÍA DE LOS ÁNGELES"), largo}) {
        // Each given name is registered as a separate party, so each needs its own identity
        // number.
        const std::string cif = nombre == largo ? "X7654321G" : "X1234567L";
        const double grande = Tercero(cif, primero, segundo, nombre);
        const std::string entero = primero + " " + segundo + ", " + nombre;
        for (bool multiple : {false, true}) {
            SCOPED_TRACE(std::string(multiple ? "several growers " : "one grower ") + nombre);
            // The prefix tells the form and the last two digits the name, which gives the four
            // deliveries the numbers 000001, 000101, 000002 and 000102.
            const double id = Entrega(
                std::string(multiple ? "0001" : "0000") + (nombre == largo ? "02" : "01"), transportista,
                {{"Entrega_Multiple", vb::Variant(multiple)},
                 {"Id_Tercero_Personal_Desmotadora", vb::Variant(personal)}});
            Cultivador(id, grande, 10500);
            // The long name also serves as authorised person of the short-named grower, so the
            // second control that prints it has to grow as well. The first grower has no
            // authorised person, hence the single name expected in txtAutorizado.
            if (multiple) Cultivador(id, cultivador, 500, Nulo, "00000001", "", vb::Variant(grande));
            auto informe =
                multiple
                    ? std::unique_ptr<informes::Informe>(informes.DocumentoRecepcionMultiple(id, "99999"))
                    : std::unique_ptr<informes::Informe>(informes.DocumentoRecepcion(id, "99999"));
            const Documento& doc = informe->Ejecutar();
            if (multiple) {
                EXPECT_EQ(Impreso(doc, "txtNombreCultivador"),
                          SinBlancos(entero + " (" + cif + ")") + SinBlancos("PÉREZ GIL, EVA (33333333P)"));
                EXPECT_EQ(Impreso(doc, "txtAutorizado"), SinBlancos(entero + " (" + cif + ")"));
            } else {
                EXPECT_EQ(Impreso(doc, "txtNombreCultivador"), SinBlancos(entero));
                // Without an authorised person the grower signs, under his whole name.
                EXPECT_EQ(Impreso(doc, "txtNombreAutorizado"), SinBlancos(entero));
                // However many lines the name takes, the one-grower form must stay on a single
                // page. The several-grower form has no such check, as its blocks may continue on
                // another page.
                EXPECT_EQ(doc.Paginas(), 1);
            }
            pruebas::DocumentoEnSuSitio(doc);
        }
    }
}

// Fixture for the two reports that compare vehicle tares. Its helper Tara stores a delivery of one
// fixed vehicle unless told otherwise, so each test spells out only what makes a row different.
class Transportes : public pruebas::PruebaEntregas {
protected:
    void SetUp() override {
        PruebaEntregas::SetUp();
        transportista = Tercero("B11111111", "TRANSPORTES DEL SUR SL");
    }
    // The defaults describe a single vehicle by container, cage and tractor plate. Rows stored
    // without the last three arguments belong together, and giving any of them makes another
    // combination.
    void Tara(const std::string& numero, std::int32_t tara, const std::string& contenedor = "R-5678-BBC",
              const std::string& jaula = "J1", const std::string& matricula = "1234ABC") {
        Entrega(numero, transportista,
                {{"Tara_Vehiculo", vb::Variant(tara)},
                 {"Matricula_Contenedor", vb::Variant(contenedor)},
                 {"Identificador_Jaula", vb::Variant(jaula)},
                 {"Matricula_Vehiculo_Traccion", vb::Variant(matricula)}});
    }
    double transportista = 0;
};

// Reference 14000 and margin 300 for one tractor plate. The tares 14400 and 13500 differ by 400
// and -500 and are listed; 14300 differs by exactly 300 and is not. The 15000 row is far outside
// the margin but has another plate.
TEST_F(Transportes, EntregasFueraDelMargenConSusMedias) {
    Tara("000012", 14400);
    Tara("000013", 13500, "OTRO", "J9");  // another container and cage: listed when they are not given
    Tara("000014", 14300);                // exactly at the margin: not listed
    Tara("000015", 15000, "R-5678-BBC", "J1", "9999ZZZ");
    // Reference tare, margin and tractor plate. Container and cage are optional, and leaving them
    // out means they do not restrict the list, which is why the row with container OTRO appears.
    auto informe3 = informes.EntregasPorTransporte(14000, 300, "1234ABC");
    const Documento& doc = informe3->Ejecutar();
    EXPECT_EQ(Unidos(doc, "lblNombreInforme"), "Relación de Entregas por Transporte");
    EXPECT_EQ(Unidos(doc, "txtMatriculaCabeza"), "1234ABC");
    EXPECT_EQ(Unidos(doc, "txtTaraReferencia"), "14000");
    EXPECT_EQ(Unidos(doc, "txtNumeroEntrega"), "010012|010013");
    EXPECT_EQ(Unidos(doc, "txtDifTara"), "400|-500");
    // The averages cover the listed rows only and keep the sign of the difference: 400 and -500
    // give -50, and 14400 and 13500 give 13950.
    EXPECT_EQ(Unidos(doc, "txtMediaDifTara"), "-50");
    EXPECT_EQ(Unidos(doc, "txtMediaTara"), "13.950");
    EXPECT_EQ(Unidos(doc, "txtTotalEntregas"), "2");
    EXPECT_EQ(Unidos(doc, "lblNoHayEntregas"), "");
    pruebas::ComprobarVolcado(doc, "acrEntregasPorTransporte");

    // Narrowed to the container and the cage; a quote in a plate is only a character.
    EXPECT_EQ(Unidos(informes.EntregasPorTransporte(14000, 300, "1234ABC", "R-5678-BBC", "J1")->Ejecutar(),
                     "txtNumeroEntrega"),
              "010012");
    // No delivery has this plate, so the same call checks the quote and the empty result: the
    // count prints 0, the averages print nothing instead of dividing by zero rows, and the notice
    // appears.
    auto informe4 = informes.EntregasPorTransporte(14000, 300, "O'BRIEN");
    const Documento& nada = informe4->Ejecutar();
    EXPECT_EQ(Unidos(nada, "txtTotalEntregas"), "0");
    EXPECT_EQ(Unidos(nada, "txtMediaPesoBruto"), "");
    EXPECT_EQ(Unidos(nada, "lblNoHayEntregas"),
              "No hay entregas registradas para el transporte especificado");
}

// Lists the deliveries of a vehicle whose stored tares disagree, each row with the highest and
// lowest tare of that vehicle. The rows are stored out of order and are expected by delivery
// number, 12 before 15.
TEST_F(Transportes, TarasAnomalasPorVehiculoConSusExtremos) {
    Tara("000015", 14000);
    Tara("000012", 14600);
    Tara("000020", 12000, "C2", "J2");  // a vehicle with a single tare is not listed
    // A row without container and with an absurd tare. Had it been grouped with the first vehicle,
    // its 1 would show up as the minimum in place of 14000.
    Entrega("000030", transportista,
            {{"Matricula_Contenedor", Nulo}, {"Tara_Vehiculo", vb::Variant(std::int32_t{1})}});
    auto informe5 = informes.TarasAnomalas();
    const Documento& doc = informe5->Ejecutar();
    EXPECT_EQ(Unidos(doc, "lblNombreInforme"), "Relación de Entregas con Taras Anómalas");
    EXPECT_EQ(Unidos(doc, "txtNumeroEntrega"), "01000012|01000015");
    EXPECT_EQ(Unidos(doc, "txtTara"), "14.600|14.000");
    // The extremes belong to the vehicle, not to the row, so both deliveries repeat them, here
    // without the thousands mark that the row's own tare carries.
    EXPECT_EQ(Unidos(doc, "txtMaxTara"), "14600|14600");
    EXPECT_EQ(Unidos(doc, "txtMintara"), "14000|14000");
    // Every column caption whole, on two lines where one does not hold it.
    EXPECT_EQ(informes::Volcar(doc).find("(cortado)"), std::string::npos);
    pruebas::ComprobarVolcado(doc, "acrTarasAnomalas");
}

// A vehicle without container or cage is one vehicle whether its rows store no value (an older build)
// or the empty text (the editor, the packages): its deliveries with different tares are listed
// together, whatever the form each row holds.
TEST_F(Transportes, TarasAnomalasDeUnVehiculoSinContenedorEnCualquierFormaDeVacio) {
    Tara("000015", 14000, "", "");
    // Stored through Entrega because Tara takes strings and cannot pass a Null. Were Null and
    // empty text taken as different vehicles, each would have a single tare and the report would
    // list neither delivery.
    Entrega("000016", transportista,
            {{"Tara_Vehiculo", vb::Variant(std::int32_t{14600})},
             {"Matricula_Contenedor", Nulo},
             {"Identificador_Jaula", Nulo},
             {"Matricula_Vehiculo_Traccion", vb::Variant(std::string("1234ABC"))}});
    auto informe = informes.TarasAnomalas();
    const Documento& doc = informe->Ejecutar();
    EXPECT_EQ(Unidos(doc, "txtNumeroEntrega"), "01000015|01000016");
    EXPECT_EQ(Unidos(doc, "txtMaxTara"), "14600|14600");
    EXPECT_EQ(Unidos(doc, "txtMintara"), "14000|14000");
}

// The letters about growers without application and the kilos of a day. There is no shared data,
// so every test registers its own parties and deliveries.
class Cartas : public pruebas::PruebaEntregas {};

TEST_F(Cartas, CartaAlCultivadorSinSolicitudConLaCampanaDeLaDesmotadora) {
    // The campaign is set to a year other than that of the printing date asserted at the end, so
    // the letter can only match if it takes the campaign from the gin's configuration. The factory
    // code goes into the reference number.
    Ejecutar("UPDATE Configuracion_VEXA_Desmotadora SET Campaña = '2016', Codigo_Factoria = '07'");
    const double eva = Tercero("33333333P", "PÉREZ", "GIL", "EVA");
    const double coop = Tercero("B22222222", "COOPERATIVA SAN ISIDRO");
    const double entrega = Entrega("000001", Tercero("B11111111", "TRANSPORTES"));
    // Two letters for the same grower and delivery, with different order numbers and signers. The
    // report must print one page, for order 15 and its signer, and ignore the earlier one.
    for (auto [orden, firmante] : {std::pair{14, eva}, std::pair{15, coop}})
        Fila("Cultivadores_Sin_Solicitud", {{"Id_Tercero", vb::Variant(eva)},
                                            {"Id_Firmante", vb::Variant(firmante)},
                                            {"Id_Entrega", vb::Variant(entrega)},
                                            {"Fecha", vb::Variant(std::string("12/10/2016"))},
                                            {"Orden", vb::Variant(orden)}});
    auto informe6 = informes.CultivadoresSinSol(eva, entrega);
    const Documento& doc = informe6->Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(Unidos(doc, "lblCampana"), "2016 / 2017");
    // Inside the sentence the campaign is written without blanks around the bar, while the heading
    // has them.
    EXPECT_EQ(Unidos(doc, "lblDatos2"), "no consta para la campaña 2016/2017 como solicitante del Pago");
    EXPECT_EQ(Unidos(doc, "lblNumero"), "Nº de Referencia : 07 / 15");
    // The letter puts the given name before the surnames, unlike the control documents. The five
    // leading blanks and the one at the end are part of the expected text.
    EXPECT_EQ(
        Unidos(doc, "lblDatos"),
        "     El Agricultor D. EVA PÉREZ GIL, con CIF/NIF nº 33333333P, según datos que proporciona el abajo "
        "firmante como interesado / autorizado de las entregas de algodón en la desmotadora autorizada ");
    EXPECT_EQ(Unidos(doc, "lblDesmotadora"), "DESMOTADORA DE PRUEBA,");
    EXPECT_EQ(Unidos(doc, "lblDatos3"),
              "a fecha 12/10/2016 en la base de datos correspondiente de la Belsana.");
    EXPECT_EQ(Unidos(doc, "lblFecha"), "Fecha:  12/10/2016");
    EXPECT_EQ(Unidos(doc, "lblFdo"), "Fdo: COOPERATIVA SAN ISIDRO");
    EXPECT_EQ(Unidos(doc, "lblNif"), "N.I.F. : B22222222");
    // A fixed printing date can only be expected while the reports do not read the real clock;
    // that is settled outside this test.
    EXPECT_EQ(Unidos(doc, "txtFechaImpresion"), "15/10/2023");
    pruebas::ComprobarVolcado(doc, "acrCultivadoresSinSol");
}

// The letter addresses a company (its CIF begins with a CIF letter) as a company, and a person, with a
// DNI or a foreigner's NIE, as "D.".
TEST_F(Cartas, LaCartaTrataAUnaEmpresaComoEmpresa) {
    const double entrega = Entrega("000001", Tercero("B11111111", "TRANSPORTES"));
    struct Caso {
        const char *cif, *nombre, *segundo, *nombrePila, *saludo;
    };
    // A null pointer stands for a Null field. The two companies lack a given name in different
    // ways, one with empty text and the other with Null, and neither may leave a stray blank after
    // the name. The NIE also begins with a letter, so a leading letter alone does not make a
    // company.
    const Caso casos[] = {
        {"F41000001", "COOPERATIVA SAN ISIDRO", nullptr, "", "La Empresa Agricultora COOPERATIVA SAN ISIDRO"},
        {"B22222222", "AGRO SUR SL", nullptr, nullptr, "La Empresa Agricultora AGRO SUR SL"},
        {"33333333P", "PÉREZ", "GIL", "EVA", "El Agricultor D. EVA PÉREZ GIL"},
        {"X1234567L", "SMITH", "JONES", "JOHN", "El Agricultor D. JOHN SMITH JONES"},
    };
    long orden = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cif);
        // Keeps Null and empty text apart when storing: a null pointer becomes Nulo, and an empty
        // string stays an empty string.
        const auto texto = [](const char* t) { return t ? vb::Variant(std::string(t)) : Nulo; };
        const double cultivador = Tercero(c.cif, c.nombre, texto(c.segundo), texto(c.nombrePila));
        // The grower signs his own letter here, and all four letters hang on the same delivery.
        // The report has to pick the row by grower as well as by delivery.
        Fila("Cultivadores_Sin_Solicitud", {{"Id_Tercero", vb::Variant(cultivador)},
                                            {"Id_Firmante", vb::Variant(cultivador)},
                                            {"Id_Entrega", vb::Variant(entrega)},
                                            {"Fecha", vb::Variant(std::string("12/10/2023"))},
                                            {"Orden", vb::Variant(++orden)}});
        auto informe = informes.CultivadoresSinSol(cultivador, entrega);
        const Documento& doc = informe->Ejecutar();
        EXPECT_EQ(doc.nombre, "Comunicación de Incidencia - Cultivador sin Solicitud de Ayuda");
        EXPECT_EQ(Unidos(doc, "lblDatos"), std::string("     ") + c.saludo + ", con CIF/NIF nº " + c.cif +
                                               ", según datos que proporciona el abajo firmante como "
                                               "interesado / autorizado de las entregas de algodón en la "
                                               "desmotadora autorizada ");
        pruebas::DocumentoEnSuSitio(doc);
    }
}

// Adds up the net weight of one day across centres. The second delivery belongs to another centre
// and is marked as annulled, yet its 2000 counts with the first one's 10500, giving 12.500. The
// third falls on the next day and stays out.
TEST_F(Cartas, KilosDeUnDiaEnTodosLosCentros) {
    const double t = Tercero("B11111111", "TRANSPORTES");
    Entrega("000001", t, {{"Peso_Neto", vb::Variant(std::int32_t{10500})}});
    Entrega("000002", t,
            {{"Peso_Neto", vb::Variant(std::int32_t{2000})},
             {"Codigo_Centro_Recepcion", vb::Variant(std::string("02"))},
             {"Boleta_Anulada", vb::Variant(true)}});
    Entrega("000003", t, {{"Fecha_Recepcion", vb::Variant(vb::DateSerial(2023, 10, 13))}});
    // The day is passed as text with the day before the month: 12 October, one day before the date
    // of the third delivery.
    auto informe7 = informes.InformeKgsPorFecha("12/10/2023");
    const Documento& doc = informe7->Ejecutar();
    EXPECT_EQ(Unidos(doc, "lblNombreInforme"),
              "Resumen de Kilogramos Totales entregados en Factoría por fecha ");
    EXPECT_EQ(Unidos(doc, "txtKilosEntregados"), "12.500");
    EXPECT_EQ(Unidos(doc, "txtFechaCabecera"), "12/10/2023");
    pruebas::DocumentoEnSuSitio(doc);
    // A day without deliveries leaves the field empty instead of printing 0. The report is a
    // temporary that lives until the end of the whole statement, so its document can be read here
    // without a variable.
    EXPECT_EQ(Unidos(informes.InformeKgsPorFecha("01/01/2023")->Ejecutar(), "txtKilosEntregados"), "");
}

}  // namespace
