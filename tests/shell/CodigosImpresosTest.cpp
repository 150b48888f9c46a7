// The security codes of the official documents: the document numbers, the field makers of the data
// texts and, per document, the data text laid out from a small gin (widths, order of lines, blanks for
// missing parties, carried-forward kilos, signed quantities, single-precision humidity), one golden
// code per document under the shipped key, and the clear refusal of a document that cannot be coded.
#include <gtest/gtest.h>

#include <QImage>
#include <set>
#include <sstream>

#include "Informes/Informes.h"
#include "PruebaPrograma.h"
#include "comun/Pdf.h"
#include "informes/Medidas.h"
#include "informes/Salida.h"
#include "recepcion/frmRecepcionAlgodon.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "shell/basCodigosSeguridadImpresos.h"
#include "shell/basImpresion.h"
#include "shell/basVEXA.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Texto.h"

namespace {

using namespace vexa;

// The texts a control prints, joined by "|".
std::string Unidos(const informes::Documento& doc, std::string_view control) {
    // The bar is added only once r has text, so an empty first text leaves no bar behind it: "a"
    // and "b" give "a|b", but "" and "b" give just "b". A control that printed nothing gives an
    // empty string.
    std::string r;
    for (const auto& t : doc.TextosDe(control)) r += (r.empty() ? "" : "|") + t;
    return r;
}

// What zbarimg reads in the top part of the first page painted at 300 dots per inch.
std::set<std::string> Leidos(const informes::Documento& doc, const std::filesystem::path& png) {
    // Page 0 is painted at 300 dots per inch because the bars must be wide enough in pixels for
    // the reader to tell them apart.
    const QImage imagen = informes::ImagenPagina(doc, 0, 300);
    // The height is given in twips, 1440 to the inch: 3000 * 300 / 1440 = 625 pixels, so about the
    // top two inches of the page are kept and barcodes further down are not read.
    const int alto = static_cast<int>(3000 * 300 / informes::TwipsPorPulgada);
    EXPECT_TRUE(imagen.copy(0, 0, imagen.width(), alto).save(QString::fromStdString(png.string()), "PNG"));
    // A set drops repeats, so a test's count() on it is 0 or 1 however many times the same barcode
    // is read.
    std::set<std::string> r;
    // With --raw each symbol comes as its bare data on a line of its own, without the name of its
    // type. Error output is thrown away, so a missing zbarimg or an unreadable image shows only as
    // an empty set.
    std::istringstream salida(comun::SalidaDe("zbarimg --quiet --raw '" + png.string() + "' 2>/dev/null"));
    for (std::string l; std::getline(salida, l);)
        if (!l.empty()) r.insert(l);
    return r;
}

std::string Blancos(std::size_t n) {
    return std::string(n, ' ');
}

// The fields of a data text in their order, joined.
std::string Unir(std::initializer_list<std::string> campos) {
    // Keeping the fields apart in the tests lets each width be seen and checked; nothing is put
    // between them, because the data text itself has no separators.
    std::string r;
    for (const auto& c : campos) r += c;
    return r;
}

// The small gin on which the codes are computed: eight parties, a plain delivery (100) and one
// that fills nearly every optional field (101). The expected texts below are worked out from these
// rows by hand, so changing a value here means recomputing the data texts and the golden codes
// that use it.
class CodigosImpresos : public pruebas::PruebaPrograma {
protected:
    void SetUp() override {
        PruebaPrograma::SetUp();
        // These values reach the expected texts directly: campaign 2017 and factory 07 open each
        // document number as "1707", and B12345678 is the gin's own CIF in the data texts.
        Sql("UPDATE Configuracion_VEXA_Desmotadora SET Campaña = '2017', Codigo_Factoria = '07', "
            "Cif_Nif_Empresa "
            "= 'B12345678', Codigo_Provincia_Empresa = '06', Codigo_Ine_Municipio_Empresa = '015'");
        // Read after the row has been changed, so that the program works with the new values; a
        // failed reading stops the set-up here.
        ASSERT_TRUE(LeerConfiguracionVEXADesmotadora());
        // Ids start at 1 and the array at 0, hence cif[i - 1]. The CIF/NIF rise with the Id, so a
        // text ordered by CIF/NIF shows growers 3, 4, 5 whatever order their rows were inserted
        // in.
        for (int i = 1; i <= 8; ++i) {
            const char* cif[] = {"11111111H", "22222222J", "33333333P", "44444444A",
                                 "55555555K", "66666666Q", "77777777B", "88888888Y"};
            Insertar("Terceros", "Id, Cif_Nif", std::to_string(i) + ", '" + cif[i - 1] + "'");
        }
        // Both deliveries share this column list and their values are matched to it by position,
        // so a column added here needs a value in both rows.
        const char* entrega =
            "Id, Fecha_Recepcion, Hora_Recepcion, Tipo_Entrega, Codigo_Centro_Recepcion, Numero_Entrega, "
            "Peso_Bruto, Tara_Vehiculo, Tara_Sacos, Peso_Neto, Humedad, Impurezas, Grado, Color, Hebra, "
            "Tipo_Embalaje, Matricula_Vehiculo_Traccion, Matricula_Contenedor, Sano_Cabal_Comercial, "
            "Plasticos, "
            "Entrega_Multiple, Boleta_Anulada, Codigo_Desmotadora_Origen, Numero_Documento_Calidad, "
            "Id_Tercero_Controlador, Id_Tercero_Transportista, Id_Tercero_Personal_Desmotadora, "
            "Id_Tercero_Cont_Calidad";
        // One row per grower's share of a delivery. Its Peso_Neto is that grower's part, and the
        // parts add up to the net weight of the delivery.
        const char* cultivador =
            "Id, Id_Entrega, Id_Tercero_Cultivador, Id_Tercero_Autorizado, Peso_Neto, "
            "Comunidad_Autonoma, Numero_Solicitud_Pago_Unico";
        // One grower, no authorised person, controller or gin staff.
        Insertar(
            "Entregas", entrega,
            "100, '2017-10-15 00:00:00', '1899-12-30 21:05:00', 'N', '02', '000123', 25000, 9000, 0, 16000, "
            "8.25, 12.35, NULL, '', 'LARGA', 'G', '  1234BCD', 'R1234ABCDE', -1, 0, 0, 0, '00', 0, NULL, 1, "
            "NULL, 2");
        Insertar("Cultivadores_Entrega", cultivador, "200, 100, 3, NULL, 16000, '1', NULL");
        // Three growers, annulled, from another gin, with every party.
        Insertar(
            "Entregas", entrega,
            "101, '2017-10-16 00:00:00', '1899-12-30 08:30:00', 'M', '00', '000124', 30000, 14000, 0, 16000, "
            "7.5, 3, 'BUENO', NULL, NULL, 'G', '5678CDF', '', 0, -1, -1, -1, '05', 987, 8, 1, 6, 2");
        // The three growers go in as 5, 3, 4, out of CIF/NIF order, so the tests see whether the
        // builders sort them. Their shares, 5000 + 6000 + 5000, make the 16000 kilos of delivery
        // 101.
        Insertar("Cultivadores_Entrega", cultivador, "201, 101, 5, NULL, 5000, '01', NULL");
        // The only share with both an authorised person (7) and an application number; the other
        // two must show blanks in those places.
        Insertar("Cultivadores_Entrega", cultivador, "202, 101, 3, 7, 6000, '01', '12345678901'");
        Insertar("Cultivadores_Entrega", cultivador, "203, 101, 4, NULL, 5000, '01', ''");
    }

    void Sql(const std::string& sentencia) { base.Conexion().Execute(sentencia); }
    // The values are pasted into the statement as they come, so the caller writes the quotes
    // around texts and dates and keeps the order of the columns.
    void Insertar(const std::string& tabla, const std::string& columnas, const std::string& valores) {
        Sql("INSERT INTO " + tabla + " (" + columnas + ") VALUES (" + valores + ")");
    }

    // The failure a builder raises.
    template <class F>
    vb::ErrorVB Fallo(F&& f) {
        // Only the program's own error type is caught; any other exception goes through and fails
        // the test by itself.
        try {
            f();
        } catch (const vb::ErrorVB& e) {
            return e;
        }
        // ADD_FAILURE marks the test failed but lets it go on, so an error with number 0 and no
        // text is returned and the caller still has something to compare.
        ADD_FAILURE() << "no failure";
        return vb::ErrorVB(0, "", "");
    }
};

// The number joins the last two digits of the campaign, the factory, the document type, a
// two-digit part and a four-digit number, 2 + 2 + 2 + 2 + 4 = 12 characters: "17" "07" "05" "02"
// "0123" gives 170705020123.
TEST_F(CodigosImpresos, NumeroDeDocumento) {
    struct Caso {
        const char *campana, *factoria, *tipo, *parte, *numero, *clave;
    };
    const Caso casos[] = {
        {"2017", "07", "05", "02", "0123", "170705020123"},  // delivery 000123 of centre 02
        {"2017", "07", "08", "00", "0003", "170708000003"},  // third entry register sheet
        {"2017", "07", "54", "09", "0012", "170754090012"},  // bale book of stand 9
        {"2017", "07", "24", "02", "0012", "170724020012"},
        {"2017", "07", "83", "00", "0001", "170783000001"},  // end-of-campaign annex
        {"2017", "07", "50", "06", "0005", "170750060005"},  // seeds book sheet
        {"2017", "07", "20", "03", "0005", "170720030005"},  // fibre book sheet
    };
    for (const Caso& c : casos)
        EXPECT_EQ(NumeroDocumento(c.campana, c.factoria, c.tipo, c.parte, c.numero), c.clave) << c.clave;
}

// Each field maker adds its piece to the end of the text and returns the object, which is why
// calls can be chained. The cases fix how each maker pads, cuts, rounds and treats null, since one
// character of difference changes the code.
TEST_F(CodigosImpresos, CamposDelTextoDeDatos) {
    using T = TextoCodigoSeguridad;
    struct Caso {
        const char* nombre;
        std::function<void(T&)> poner;
        std::string esperado;
    };
    // Widths are minimums for the numeric makers: 1234567 in 6 places stays whole with 7 digits,
    // and a minus sign goes in front of the full width, so -5 in 6 places takes 7 characters.
    // Rounding takes halves up: 8.125 * 100 = 812.5 gives 813. A single-precision 7.45 is really
    // about 7.4499998, and ten times that would round to 74; the expected 075 requires the value
    // to be taken as the decimal 7.45. Texts are cut and filled by characters, not bytes, so
    // "ÑANDÚ" counts as five.
    const Caso casos[] = {
        {"fecha", [](T& t) { t.Fecha(vb::Variant(vb::DateSerial(2017, 3, 9)), "F"); }, "09032017"},
        {"fecha escrita", [](T& t) { t.Fecha(vb::Variant("09/03/2017"), "F"); }, "09032017"},
        {"hora de 24", [](T& t) { t.Hora(vb::Variant(vb::TimeSerial(21, 7, 59)), "H"); }, "2107"},
        {"ceros", [](T& t) { t.Ceros(vb::Variant(123), 6, "C"); }, "000123"},
        {"ceros que no caben alargan", [](T& t) { t.Ceros(vb::Variant(1234567), 6, "C"); }, "1234567"},
        {"ceros de negativo", [](T& t) { t.Ceros(vb::Variant(-5), 6, "C"); }, "-000005"},
        {"ceros de texto numérico", [](T& t) { t.Ceros(vb::Variant("1"), 2, "C"); }, "01"},
        {"escalado sin perder el binario", [](T& t) { t.Escalado(vb::Variant(12.35), 100, 6, "E"); },
         "001235"},
        {"escalado 8,25", [](T& t) { t.Escalado(vb::Variant(8.25), 100, 6, "E"); }, "000825"},
        {"medio hacia arriba", [](T& t) { t.Escalado(vb::Variant(8.125), 100, 6, "E"); }, "000813"},
        {"medio binario hacia arriba", [](T& t) { t.Escalado(vb::Variant(2.675), 100, 5, "E"); }, "00268"},
        {"simple precisión", [](T& t) { t.Escalado(vb::Variant(7.45f), 10, 3, "E"); }, "075"},
        {"con signo negativo", [](T& t) { t.ConSigno(vb::Variant(-1500), 12, "S"); }, "-000000001500"},
        {"con signo cero", [](T& t) { t.ConSigno(vb::Variant(0), 10, "S"); }, "+0000000000"},
        {"marca",
         [](T& t) { t.Marca(vb::Variant(true)).Marca(vb::Variant(false)).Marca(vb::Variant(vb::Null)); },
         "SNN"},
        {"texto cortado", [](T& t) { t.Texto(vb::Variant("ÑANDÚES"), 5, "T"); }, "ÑANDÚ"},
        {"texto rellenado", [](T& t) { t.Texto(vb::Variant("AB"), 4, "T"); }, "AB  "},
        {"texto o blanco",
         [](T& t) { t.TextoOBlanco(vb::Variant(vb::Null), 3, "T").TextoOBlanco(vb::Variant(""), 2, "T"); },
         "     "},
        {"código con ceros",
         [](T& t) {
             // CodigoConCeros fills on the left but cuts on the right: "5" becomes "05" and
             // "1234567" keeps its first six, "123456". Ceros, in contrast, would keep all seven
             // digits.
             t.CodigoConCeros(vb::Variant("5"), 2, "K").CodigoConCeros(vb::Variant("1234567"), 6, "K");
         },
         "05123456"},
        {"sin blancos iniciales",
         [](T& t) { t.TextoSinBlancosIniciales(vb::Variant("  ab "), 4, "T", true); }, "AB  "},
        {"mayúsculas recortado", [](T& t) { t.TextoMayusculasRecortado(vb::Variant("  ó "), 3, "T"); },
         "Ó  "},
        {"blanco y tal cual", [](T& t) { t.Blanco(2).TalCual(vb::Variant("00001"), "N"); }, "  00001"},
    };
    for (const Caso& c : casos) {
        // A new text for each case, because the makers accumulate; with a shared one every result
        // would begin with the earlier fields.
        T t("de la prueba");
        c.poner(t);
        EXPECT_EQ(t.Datos(), c.esperado) << c.nombre;
    }
    // A value without text names the document and the field.
    T t("de la hoja de prueba");
    // Texto refuses a null, while TextoOBlanco above turns it into blanks. The choice between them
    // is what makes a field required or optional in a document.
    const vb::ErrorVB e = Fallo([&] { t.Texto(vb::Variant(vb::Null), 10, "Cif_Nif"); });
    // The number is Visual Basic's own error for a null used as a value; the description puts the
    // name given to the constructor and the field name into one sentence.
    EXPECT_EQ(e.numero, vb::errores::UsoNoValidoDeNull);
    EXPECT_EQ(
        e.descripcion,
        "No se puede calcular el código de seguridad de la hoja de prueba: el campo Cif_Nif no tiene valor.");
}

// The data text is a header of 144 characters, one group of 39 per grower and 50 of quality at the
// end. With one grower that is 144 + 39 + 50 = 233.
TEST_F(CodigosImpresos, DocumentoDeRecepcion) {
    const TextosCodigo uno = TextosDocumentoRecepcion(100);
    // The centre 02 becomes the part of the document number, and only the last four digits of the
    // delivery number 000123 enter it.
    EXPECT_EQ(uno.clave, "170705020123");
    // The origin gin "00" is written as two blanks, and the 20 blanks are the controller and the
    // gin staff, which delivery 100 lacks. Humidity 8.25 and impurities 12.35 become hundredths in
    // six places, 000825 and 001235, and the container plate is cut from ten characters to nine.
    const std::string cabecera =
        Unir({"15102017", "2105",   "07",         "02",         "000123",    "N",
              "N",        "  ",     "11111111H ", "22222222J ", Blancos(20), "B12345678 ",
              "025000",   "009000", "000000",     "016000",     "000825",    "001235",
              "S",        "N",      "G",          "1234BCD  ",  "R1234ABCD", "00000000000"});
    // The community '1' of the row is filled to "01". The 11 blanks stand for the missing
    // application number and the next 10 for the missing authorised person, so the group keeps its
    // 39 characters.
    const std::string cultivador = Unir({"33333333P ", "01", Blancos(11), Blancos(10), "016000"});
    // The null grade and the empty colour give the same ten blanks each; only the fibre length
    // "LARGA" has text here.
    const std::string calidad = Unir({Blancos(20), "LARGA     ", Blancos(20)});
    EXPECT_EQ(uno.datos, cabecera + cultivador + calidad);
    // Checking the header's own length shows whether a width went wrong before the grower groups,
    // on which the fixed offset 144 used below depends.
    EXPECT_EQ(vb::Len(cabecera), 144);
    EXPECT_EQ(vb::Len(uno.datos), 233);
    // The golden code ties together the document number, the data text and the key in use. If the
    // texts above still match and only this fails, the change lies in the computation or in the
    // key.
    EXPECT_EQ(CodigoSeguridadDocumentoRecepcion(100), "41395");

    // Shared by three growers: one group each, in order of CIF/NIF; annulled; from gin "05".
    const TextosCodigo tres = TextosDocumentoRecepcion(101);
    EXPECT_EQ(tres.clave, "170705000124");
    // Two growers more than in delivery 100 add two groups of 39, so the quality part moves from
    // 183 to 261.
    ASSERT_EQ(vb::Len(tres.datos), 233 + 2 * 39);
    EXPECT_EQ(tres.datos.substr(22, 1), "S");
    EXPECT_EQ(tres.datos.substr(24, 2), "05");
    // Controller 8 and gin staff 6 now fill the places that were blank in delivery 100, and the
    // gin's CIF stays at its offset. Missing parties must therefore take their full width.
    EXPECT_EQ(tres.datos.substr(46, 30), "88888888Y 66666666Q B12345678 ");
    EXPECT_EQ(tres.datos.substr(144, 3 * 39),
              Unir({"33333333P ", "01", "12345678901", "77777777B ", "006000",  //
                    "44444444A ", "01", Blancos(11), Blancos(10), "005000",     //
                    "55555555K ", "01", Blancos(11), Blancos(10), "005000"}));
    // 261 is 144 + 3 * 39, the first character after the last grower group.
    EXPECT_EQ(tres.datos.substr(261), "BUENO     " + Blancos(40));
    // No application is blanks whatever form the row holds, as the delivery records write it.
    for (const char* forma : {"'0'", "'   '", "NULL"}) {
        // Row 203 started with an empty text, so with these three forms four ways of storing "no
        // application" are held to the same data text, and so to the same code.
        Sql(std::string("UPDATE Cultivadores_Entrega SET Numero_Solicitud_Pago_Unico = ") + forma +
            " WHERE Id = 203");
        EXPECT_EQ(TextosDocumentoRecepcion(101).datos, tres.datos) << forma;
    }
}

// The sheet's text is a header of 46 characters followed by one line of 125 for each grower's
// share of each delivery, with the delivery's data repeated on every line.
TEST_F(CodigosImpresos, RelacionDeEntradas) {
    const char* relacion =
        "Id, Numero_Relacion, Codigo_Centro_Recepcion, Fecha_Relacion, Peso_Total, "
        "Id_Tercero_Desmotadora";
    // Three consecutive sheets of the same centre with different weights, so a wrong choice of the
    // sheets to carry forward gives a wrong sum.
    Insertar("Relacion_De_Entradas", relacion, "300, '0001', '00', '2017-10-14 00:00:00', 12000, 6");
    Insertar("Relacion_De_Entradas", relacion, "301, '0002', '00', '2017-10-15 00:00:00', 8500, 6");
    Insertar("Relacion_De_Entradas", relacion, "302, '0003', '00', '2017-10-16 00:00:00', 32000, 6");
    // Both deliveries go to the third sheet, which leaves the first two without lines but with
    // their own total weights.
    Sql("UPDATE Entregas SET Id_Relacion_Entrada = 302");

    // The first sheet, without deliveries: the header alone, nothing carried forward.
    const TextosCodigo primera = TextosRelacionEntradas(300);
    EXPECT_EQ(primera.clave, "170708000001");
    EXPECT_EQ(primera.datos, Unir({"14102017", "B12345678 ", "66666666Q ", Blancos(10), "00000000"}));

    // The third after sheets of 12000 and 8500 kilos.
    const TextosCodigo tercera = TextosRelacionEntradas(302);
    EXPECT_EQ(tercera.clave, "170708000003");
    // Four lines: three growers of delivery 101 and one of delivery 100.
    ASSERT_EQ(vb::Len(tercera.datos), 46 + 4 * 125);
    // Carried forward are the sheets before this one, 12000 + 8500 = 20500; its own 32000 kilos
    // are left out.
    EXPECT_EQ(tercera.datos.substr(0, 46),
              Unir({"16102017", "B12345678 ", "66666666Q ", Blancos(10), "00020500"}));
    // Centre "00" first (its three growers by CIF/NIF, each line repeating the delivery), then "02".
    const std::string entrega101 = Unir({"07", "00", "000124"});
    // Humidity and impurities take five places here against six in the reception document, so 7.5
    // is 00750. The same delivery is coded differently in the two documents, and the fields can't
    // be shared without care.
    const std::string pesos101 = Unir({"00750", "00300", "N", "S", "030000", "014000", "016000"});
    EXPECT_EQ(tercera.datos.substr(46, 125), Unir({entrega101, "33333333P ", pesos101, "006000", "S",
                                                   "5678CDF  ", Blancos(9), "BUENO     ", Blancos(40)}));
    // Lines start every 125 characters: 46, 171, 296 and 421. Only the first 56 are compared here,
    // up to the grower's own kilos, the last part that differs between growers of one delivery.
    EXPECT_EQ(tercera.datos.substr(171, 56), Unir({entrega101, "44444444A ", pesos101, "005000"}));
    EXPECT_EQ(tercera.datos.substr(296, 56), Unir({entrega101, "55555555K ", pesos101, "005000"}));
    // With a single grower the delivery's net weight and the grower's share are both 016000, one
    // after the other.
    EXPECT_EQ(tercera.datos.substr(421), Unir({"07", "02", "000123", "33333333P ", "00825", "01235", "S", "N",
                                               "025000", "009000", "016000", "016000", "N", "1234BCD  ",
                                               "R1234ABCD", Blancos(20), "LARGA     ", Blancos(20)}));
    EXPECT_EQ(CodigoSeguridadRelacionEntradas(302), "35078");
}

// The text has a header of 31 characters with the signed stock, then 87 per movement: the letter,
// 75 of concept and a signed quantity.
TEST_F(CodigosImpresos, LibroDeAlgodonBruto) {
    Insertar("Libro_Contabilidad_Algodon", "Id, Numero_Hoja, Fecha, Existencias, Id_Personal_Desmotadora",
             "400, '0002', '2017-10-20 00:00:00', -1500, 6");
    const char* movimiento = "Id, Id_Libro_Contabilidad, Entrada_Salida, Cantidad, Concepto";
    // The movement with the higher Id is inserted first, yet the expected text begins with 410, so
    // the order must not come from the order of insertion.
    Insertar("Contabilidad_Algodon", movimiento, "411, 400, 'S', 5000, 'salida'");
    Insertar("Contabilidad_Algodon", movimiento, "410, 400, 'E', 20000, '  entrada de algodón '");
    const TextosCodigo h = TextosLibroAlgodonBruto(400);
    EXPECT_EQ(h.clave, "170721000002");
    // An outgoing movement keeps its plus sign: the letter S gives the direction, and the sign is
    // only that of the stored quantity. The concept loses its leading blanks, goes to capitals,
    // accents included, and is filled to 75 characters.
    EXPECT_EQ(h.datos, Unir({"20102017", "66666666Q ", "-000000001500",               //
                             "E", "ENTRADA DE ALGODÓN" + Blancos(57), "+0000020000",  //
                             "S", "SALIDA" + Blancos(69), "+0000005000"}));
    // vb::Len counts characters. "Ó" takes two bytes in UTF-8, so size() would give one more and a
    // byte offset past it would be out of step.
    EXPECT_EQ(vb::Len(h.datos), 31 + 2 * 87);
    // Codes are texts of five digits; the leading zeros belong to them and would be lost if they
    // were handled as numbers.
    EXPECT_EQ(CodigoSeguridadLibroAlgodonBruto(400), "00122");
}

// The same tables feed two layouts, with document types 20 and 50. The part of the number comes
// from the product: 03 for the fibre sheet, 06 for the seeds sheet.
TEST_F(CodigosImpresos, LibrosDeProductos) {
    const char* hoja =
        "Id, Numero_Hoja, Fecha, Tipo_Producto, Existencias, Existencias_Balas, "
        "Acumulado_Anterior_Entradas, Acumulado_Anterior_Salidas, Acumulado_Balas_Entradas, "
        "Acumulado_Balas_Salidas, Id_Personal_Desmotadora";
    const char* movimiento =
        "Id, Id_Libro_Productos, Numero_Albaran, Entrada_Salida, Cantidad, Cantidad_Origen, "
        "Numero_Balas, Concepto";
    Insertar("Libro_Productos_Desmotacion", hoja,
             "500, '0007', '2017-11-02 00:00:00', 'F', 2760, 12, 0, 0, 0, 0, 6");
    // The delivery note and the concept are both longer than 15 characters, and the note also has
    // leading blanks. Cutting before trimming would leave "ALB-2017-000" and three blanks instead
    // of "ALB-2017-000000".
    Insertar("Productos_Desmotacion", movimiento,
             "510, 500, '   alb-2017-000000123', 'E', 2760, 0, 12, 'entrada de balas'");
    Insertar("Libro_Productos_Desmotacion", hoja,
             "501, '0005', '2017-11-03 00:00:00', 'S', 700, 0, 0, 0, 0, 0, 6");
    Insertar("Productos_Desmotacion", movimiento, "511, 501, 'A1', 'E', 1000, 0, 0, 'semilla'");
    // A negative quantity on an 'N' movement, to show that letter and sign are written
    // independently.
    Insertar("Productos_Desmotacion", movimiento, "512, 501, 'A2', 'N', -300, 0, 0, 'devolución'");

    // 12 bales of 2760 kilos; the delivery note and the concept cut to 15 after leading blanks.
    const TextosCodigo fibra = TextosLibroProductos(500);
    EXPECT_EQ(fibra.clave, "170720030007");
    EXPECT_EQ(fibra.datos,
              Unir({"02112017", "66666666Q ", "+000000002760", "+0000000012",  //
                    "E", "ALB-2017-000000", "ENTRADA DE BALA", "+0000002760", "000012", "+0000000000"}));
    // The same sheet under the other layout: other type, no bales, no concept.
    const TextosCodigo comoBis = TextosLibroProductosBis(500);
    EXPECT_EQ(comoBis.clave, "170750030007");
    // Compared with the first layout, the stock of bales, the number of bales and the concept are
    // gone; the remaining fields keep their widths and order.
    EXPECT_EQ(comoBis.datos, Unir({"02112017", "66666666Q ", "+000000002760", "E", "ALB-2017-000000",
                                   "+0000002760", "+0000000000"}));
    // Seeds: type "50" though printed as "20"; a negative quantity keeps its sign.
    const TextosCodigo semillas = TextosLibroProductosBis(501);
    EXPECT_EQ(semillas.clave, "170750060005");
    EXPECT_EQ(semillas.datos, Unir({"03112017", "66666666Q ", "+000000000700",              //
                                    "E", "A1" + Blancos(13), "+0000001000", "+0000000000",  //
                                    "N", "A2" + Blancos(13), "-0000000300", "+0000000000"}));
    // Each layout is pinned by one code, fibre for the first and seeds for the second.
    EXPECT_EQ(CodigoSeguridadLibroProductos(500), "13122");
    EXPECT_EQ(CodigoSeguridadLibroProductosBis(501), "17983");
}

// The header has 31 characters, with the number of bales and the weight of the sheet; then comes
// one entry per bale. The document number depends on the gin stand: type 54 for stand 9 and 24 for
// stand 6, with the stand as its part.
TEST_F(CodigosImpresos, HojaDelLibroDeBalas) {
    const char* hoja =
        "Id, Numero_Hoja, Fecha_Creacion, Id_Tercero_Personal_Desmotadora, Numero_Balas_Hoja, Peso_Hoja";
    const char* bala =
        "Id, Tren_Desmotado, Numero_Bala, Fecha_Creacion, Turno_Desmotacion, Peso_Neto, Humedad, "
        "Id_Hoja_Libro_Balas";
    Insertar("Hojas_Libro_Balas", hoja, "600, '0004', '2017-11-05 00:00:00', 6, 2, 1250");
    Insertar("Balas", bala, "610, '9', '00002', '2017-11-04 00:00:00', 'A', 227, 7.5, 600");
    // The lower bale number is entered second, and its weight has four digits while the other has
    // three. The two weights add up to the 1250 of the sheet.
    Insertar("Balas", bala, "611, '9', '00001', '2017-11-05 00:00:00', 'B', 1023, 7.45, 600");
    Insertar("Hojas_Libro_Balas", hoja, "601, '0001', '2017-11-05 00:00:00', 6, 1, 230");
    Insertar("Balas", bala, "612, '6', '00040', '2017-11-05 00:00:00', 'C', 230, 8, 601");

    // Bales by number, whatever their order of entry; 1023 kilos keep four digits; 7.45 % stored in
    // single precision is 075.
    const TextosCodigo nueve = TextosHojaLibroBalas(600);
    EXPECT_EQ(nueve.clave, "170754090004");
    // The weight has no fixed width beyond three digits, so the first entry takes 22 characters
    // and the second 21; fixed offsets can't be used after it. Each bale carries its own date, 4
    // November for the second, not that of the sheet.
    EXPECT_EQ(nueve.datos, Unir({"05112017", "66666666Q ", "00002", "00001250",  //
                                 "9", "00001", "1023", "075", "B", "05112017",   //
                                 "9", "00002", "227", "075", "A", "04112017"}));
    const TextosCodigo seis = TextosHojaLibroBalas(601);
    EXPECT_EQ(seis.clave, "170724060001");
    // One bale of three-digit weight: 1 + 5 + 3 + 3 + 1 + 8 = 21, the 16 + 5 written here.
    EXPECT_EQ(vb::Len(seis.datos), 31 + 16 + 5);
    EXPECT_EQ(CodigoSeguridadHojaLibroBalas(600), "75115");
}

// The certificate covers the whole campaign, so its builder takes no Id. Its text is the count of
// shares in 10 places and their kilos in 12.
TEST_F(CodigosImpresos, CertificadoDeKilos) {
    const TextosCodigo c = TextosCertificadoKgs();
    EXPECT_EQ(c.clave, "170783000001");
    // The three shares of the annulled document 101 count nowhere.
    EXPECT_EQ(c.datos,
              "0000000001"
              "000000016000");
    const std::string codigo = CodigoSeguridadCertificadoKgs();
    EXPECT_EQ(codigo, "09037");
    // A share of the annulled document reweighed leaves the code as it was; any share counted
    // reweighed changes it; the same state gives the same code.
    Sql("UPDATE Cultivadores_Entrega SET Peso_Neto = 5001 WHERE Id = 201");
    // The change from 5000 to 5001 is kept in the table and shows up in the sum further down, once
    // delivery 101 counts again.
    EXPECT_EQ(CodigoSeguridadCertificadoKgs(), codigo);
    Sql("UPDATE Cultivadores_Entrega SET Peso_Neto = 16001 WHERE Id = 200");
    EXPECT_NE(CodigoSeguridadCertificadoKgs(), codigo);
    EXPECT_EQ(CodigoSeguridadCertificadoKgs(), CodigoSeguridadCertificadoKgs());
    // The document's annulment undone: its shares count again; a mark left without value is no annulment.
    for (const char* marca : {"0", "NULL"}) {
        Sql(std::string("UPDATE Entregas SET Boleta_Anulada = ") + marca + " WHERE Id = 101");
        // All four shares now count, with the two weights changed above: 16001 + 5001 + 6000 +
        // 5000 = 32002.
        EXPECT_EQ(TextosCertificadoKgs().datos,
                  "0000000004"
                  "000000032002")
            << marca;
    }

    // 1520 shares of 8,250,340 kilos.
    Sql("DELETE FROM Cultivadores_Entrega");
    // One transaction for the 1520 rows avoids a commit for each insertion.
    base.Conexion().BeginTrans();
    // The first share makes the total come out: 5208 + 1519 * 5428 = 8250340. All hang from
    // delivery 100, which is not annulled.
    for (int i = 0; i < 1520; ++i)
        Insertar("Cultivadores_Entrega", "Id, Id_Entrega, Peso_Neto",
                 std::to_string(1000 + i) + ", 100, " + (i == 0 ? "5208" : "5428"));
    base.Conexion().CommitTrans();
    EXPECT_EQ(TextosCertificadoKgs().datos, "0000001520000008250340");
    // Without any share the sum has no value: no kilos.
    Sql("DELETE FROM Cultivadores_Entrega");
    // The count is 0 and SQL gives null for a sum over no rows; the kilos must then be written as
    // zeros instead of raising the error for a field without value.
    EXPECT_EQ(TextosCertificadoKgs().datos, "0000000000000000000000");
}

// The annex prints the code computed over the shares it counts: the code a reader scans off the page
// is the one the annex's own printed totals give, annulled documents left out of both (grower 4
// delivered only in the annulled document and has no line).
TEST_F(CodigosImpresos, ElAnexoImprimeElCodigoDeSusTotalesImpresos) {
    // Adds a second counted delivery, for grower 5, who until now had only a share in the annulled
    // one. Counted are then 2 shares of 16000 + 2500 = 18500 kilos.
    Insertar("Entregas", "Id, Fecha_Recepcion, Numero_Entrega, Peso_Neto, Sano_Cabal_Comercial",
             "102, '2017-10-20 00:00:00', '000125', 2500, -1");
    Insertar("Cultivadores_Entrega", "Id, Id_Entrega, Id_Tercero_Cultivador, Peso_Neto", "204, 102, 5, 2500");
    for (int i : {3, 4, 5})
        Sql("UPDATE Terceros SET Primer_Apellido_Razon_Social = 'CULTIVADOR " + std::to_string(i) +
            "', Nombre = '' WHERE Id = " + std::to_string(i));
    // Computed after the last change to deliveries and shares; taken earlier it would not match
    // what the annex adds up.
    const std::string codigo = CodigoSeguridadCertificadoKgs();
    for (bool contratos : {false, true}) {
        SCOPED_TRACE(contratos ? "per contract" : "per grower");
        auto informe =
            contratos ? oInformesGlobal->InformeKgsEntregadosFinCampanaContratos("11111111H", "ANA", codigo)
                      : oInformesGlobal->InformeKgsEntregadosFinCampana("11111111H", "ANA", codigo);
        const informes::Documento& doc = informe->Ejecutar();
        EXPECT_EQ(Unidos(doc, "txtCIFNIF"), "33333333P|55555555K");
        EXPECT_EQ(Unidos(doc, "txtKilosEntregados"), "16.000|2.500");
        ASSERT_EQ(doc.Paginas(), 1);
        // This gin has no company row for the document number; the security barcode is read.
        EXPECT_EQ(Leidos(doc, base.Carpeta() / "anexo.png").count(codigo + "0100"), 1u);
        // The check on the printed totals is made on the per-grower annex only; the per-contract
        // one ends with its lines and its barcode.
        if (contratos) continue;
        // The totals as printed, laid out as the code's data text.
        const std::string entregas = Unidos(doc, "txtEntregasTotalesSinDesm"),
                          kilos = Unidos(doc, "txtKilosTotales");
        EXPECT_EQ(entregas + " " + kilos, "2 18.500");
        // The data text is rebuilt from the paper alone. The printed "18.500" must be read with
        // the point as thousands separator, giving 000000018500; read as a decimal it would be
        // 18.5 and the code would differ.
        TextoCodigoSeguridad impreso("del anexo impreso");
        impreso.Ceros(vb::Variant(vb::CDbl(vb::Variant(entregas))), 10, "entregas")
            .Ceros(vb::Variant(vb::CDbl(vb::Variant(kilos))), 12, "kilos");
        // The document number comes from the builder and the data from the printed page. Equality
        // shows that the page and the code rest on the same shares.
        EXPECT_EQ(CodigoSeguridad({TextosCertificadoKgs().clave, impreso.Datos()}), codigo);
    }
}

// Each case spoils one value, asks for the code and puts the value back, all on the same database,
// so a case that isn't undone would change the outcome of those after it.
TEST_F(CodigosImpresos, UnDocumentoIncompletoSeRechazaConClaridad) {
    struct Caso {
        const char* nombre;
        // Either may be empty when the case needs no change in the tables, as with the sheet of
        // bales that doesn't exist.
        std::string preparar, deshacer;
        std::function<std::string()> construir;
        long numero;
        std::string texto;  // part of the description
    };
    // A missing value and a missing row fail differently: a null field is named in the message,
    // while a carrier with Id 99, who isn't in Terceros, leaves the query without a row, so the
    // message speaks of the delivery. Campaign '7' gives "7" + "07" + "05" + "02" + "0123", only
    // 11 characters.
    const Caso casos[] = {
        {"entrega sin hora", "UPDATE Entregas SET Hora_Recepcion = NULL WHERE Id = 100",
         "UPDATE Entregas SET Hora_Recepcion = '1899-12-30 21:05:00' WHERE Id = 100",
         [] { return CodigoSeguridadDocumentoRecepcion(100); }, vb::errores::UsoNoValidoDeNull,
         "del documento de recepción: el campo Hora_Recepcion no tiene valor"},
        {"entrega sin transportista", "UPDATE Entregas SET Id_Tercero_Transportista = 99 WHERE Id = 100",
         "UPDATE Entregas SET Id_Tercero_Transportista = 1 WHERE Id = 100",
         [] { return CodigoSeguridadDocumentoRecepcion(100); }, ado::errores::SinFila,
         "del documento de recepción: la entrega no existe"},
        {"cultivador sin CIF/NIF", "UPDATE Terceros SET Cif_Nif = NULL WHERE Id = 3",
         "UPDATE Terceros SET Cif_Nif = '33333333P' WHERE Id = 3",
         [] { return CodigoSeguridadDocumentoRecepcion(100); }, vb::errores::UsoNoValidoDeNull,
         "el campo CifNifCultivador no tiene valor"},
        {"empresa sin provincia", "UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Provincia_Empresa = NULL",
         "UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Provincia_Empresa = '06'",
         [] { return CodigoSeguridadCertificadoKgs(); }, ado::errores::SinFila,
         "del certificado de kilos entregados: falta la configuración de la desmotadora, o la provincia"},
        {"hoja de balas sin balas", "", "", [] { return CodigoSeguridadHojaLibroBalas(12345); },
         ado::errores::SinFila, "de la hoja del libro de balas: la hoja no existe, no tiene balas"},
        {"campaña corta", "UPDATE Configuracion_VEXA_Desmotadora SET Campaña = '7'",
         "UPDATE Configuracion_VEXA_Desmotadora SET Campaña = '2017'",
         [] { return CodigoSeguridadDocumentoRecepcion(100); }, vb::errores::LlamadaNoValida,
         "el número de documento \"70705020123\" no tiene 12 caracteres"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (!c.preparar.empty()) Sql(c.preparar);
        const vb::ErrorVB e = Fallo(c.construir);
        // Undone before anything is checked, so the rows are whole again even when the
        // expectations fail.
        if (!c.deshacer.empty()) Sql(c.deshacer);
        EXPECT_EQ(e.numero, c.numero);
        // rfind with position 0 only finds the text at the very start, so this asks that every
        // refusal open with the same words.
        EXPECT_EQ(e.descripcion.rfind("No se puede calcular el código de seguridad ", 0), 0u)
            << e.descripcion;
        EXPECT_NE(e.descripcion.find(c.texto), std::string::npos) << e.descripcion;
    }
}

// The program has no key of its own: without the gin's key file no document gets a code, and none is
// printed, each refused in the words that name the file, where it is looked for and who provides it.
TEST_F(CodigosImpresos, SinClaveNingunDocumentoLlevaCodigoNiSeImprime) {
    comun::VariableEntorno sinClave{"VEXA_CLAVES_SEGURIDAD", ""};
    struct Caso {
        const char* nombre;
        std::function<void()> usar;
    };
    const Caso casos[] = {
        {"documento de recepción", [] { CodigoSeguridadDocumentoRecepcion(100); }},
        {"certificado de kilos", [] { CodigoSeguridadCertificadoKgs(); }},
        {"imprimir el documento de control", [] { ImprimirControlEntrega(100, false); }},
    };
    // Any report left from before is dropped, so that the null check at the end speaks only of
    // this test.
    InformeActual.reset();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const vb::ErrorVB e = Fallo(c.usar);
        EXPECT_EQ(e.numero, vb::errores::LlamadaNoValida);
        // The text is compared with the program's own and then searched for the file name and the
        // provider, because equality alone would still hold if the shared message lost them.
        EXPECT_EQ(e.descripcion, TextoFaltaClave());
        EXPECT_NE(e.descripcion.find("VEXADesmotadora2017-claves.ini"), std::string::npos);
        EXPECT_NE(e.descripcion.find("quien instaló la desmotadora"), std::string::npos);
    }
    // Nothing went to the printer, the viewer or a file.
    EXPECT_EQ(InformeActual, nullptr);
    // A refusal must come before any dialogue: the user interface of the test records what it was
    // asked to show, and it has to stay empty.
    EXPECT_TRUE(ui->Interacciones().empty());
}

}  // namespace
