// The party and contract listings on a gin database: a grower's control documents, kilos per grower,
// growers without contracts and deliveries naming unregistered contracts, the contract listings with
// their addenda, and the contract summary with its covered and uncovered kilos.
#include <gtest/gtest.h>

#include "BaseInformes.h"
#include "Comun.h"
#include "Informes/Informes.h"
#include "vb/Fecha.h"

using namespace informes;
using pruebas::Nulo;
using pruebas::Unidos;

namespace {

// Fills a database through small insert helpers. Each table has its own base for Ids and all share
// the counter n_, so Ids never clash within a test, and the returned Id is what links one row to
// the next. Being whole numbers far below 2^53, they are exact as doubles.
class Contratos : public pruebas::PruebaInformes {
protected:
    // Every party gets the same address, in lower case and with the province and municipality as
    // codes, so the tests can see the report turn it into "CALLE MAYOR 3", "MÉRIDA" and "BADAJOZ".
    // The grower mark is stored as -1 or 0.
    double Tercero(const std::string& cif, const vb::Variant& primer, const vb::Variant& segundo,
                   const vb::Variant& nombre, bool cultivador = true) {
        const double id = 30000000000.0 + ++n_;
        Ejecutar(
            "INSERT INTO Terceros (Id, Cif_Nif, Primer_Apellido_Razon_Social, Segundo_Apellido, Nombre, "
            "Es_Cultivador, Direccion, Codigo_Postal, Codigo_Provincia, Codigo_Ine_Municipio, "
            "Numero_Solicitud_Pago_Unico) VALUES (?, ?, ?, ?, ?, ?, 'calle mayor 3', '06800', '06', '083', "
            "'01060000123')",
            {id, cif, primer, segundo, nombre, vb::Variant(std::int32_t(cultivador ? -1 : 0))});
        return id;
    }
    // A contract is tied to its party by CIF/NIF text and not by Id, and no party has to exist for
    // it. The addenda mark is set independently of whether any addendum is inserted.
    double Contrato(const std::string& cif, const std::string& numero, double kilos, bool adenda = false) {
        const double id = 31000000000.0 + ++n_;
        Ejecutar(
            "INSERT INTO ContratosTerceros (Id, CifNif, Contrato, Fecha_Contrato, KilosContratados, Adenda) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {id, cif, numero, vb::Variant(vb::DateSerial(2023, 3, 1)), kilos,
             vb::Variant(std::int32_t(adenda ? -1 : 0))});
        return id;
    }
    // The addendum number reuses n_ after the Id has advanced it. This relies on the values of a
    // braced list being evaluated from left to right: with n_ at 4, the Id ends in 5 and the
    // number is 5.
    void Adenda(double contrato, double kilos) {
        Ejecutar(
            "INSERT INTO AdendasContratos (Id, Id_Contrato, Numero_Adenda, Fecha_Adenda, Kilos_Adenda) "
            "VALUES "
            "(?, ?, ?, ?, ?)",
            {32000000000.0 + ++n_, contrato, vb::Variant(std::int32_t(n_)),
             vb::Variant(vb::DateSerial(2023, 4, 1)), kilos});
    }
    // The net weight is that of the whole delivery; what belongs to each grower is added with
    // Parte. The default grade has blanks around it on purpose, since the reports are expected to
    // print it trimmed, as "B".
    double Entrega(const std::string& centro, const std::string& numero, long neto, bool multiple = false,
                   const vb::Variant& grado = vb::Variant(std::string(" B ")),
                   const vb::Variant& humedad = 9.5) {
        const double id = 33000000000.0 + ++n_;
        Ejecutar(
            "INSERT INTO Entregas (Id, Codigo_Centro_Recepcion, Numero_Entrega, Peso_Neto, Fecha_Recepcion, "
            "Entrega_Multiple, Humedad, Impurezas, Grado, Rendimiento) VALUES (?, ?, ?, ?, ?, ?, ?, 3, ?, "
            "'33')",
            {id, centro, numero, vb::Variant(neto), vb::Variant(vb::DateSerial(2023, 10, 2)),
             vb::Variant(std::int32_t(multiple ? -1 : 0)), humedad, grado});
        return id;
    }
    // One grower's share of a delivery. Contract numbers go in as given, without a check against
    // ContratosTerceros, which lets the tests name unregistered contracts; nor do the kilos have
    // to add up to the net weight.
    void Parte(double entrega, double tercero, long neto, const vb::Variant& c1, const vb::Variant& k1,
               const vb::Variant& c2 = Nulo, const vb::Variant& k2 = Nulo) {
        Ejecutar(
            "INSERT INTO Cultivadores_Entrega (Id, Id_Entrega, Id_Tercero_Cultivador, Peso_Neto, "
            "NumeroContrato1, "
            "KilosContrato1, NumeroContrato2, KilosContrato2) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {34000000000.0 + ++n_, entrega, tercero, vb::Variant(neto), c1, k1, c2, k2});
    }
    // Makes a text value explicit. S("") stores an empty text and Nulo a Null, a difference that
    // several tests depend on.
    static vb::Variant S(const char* s) { return vb::Variant(std::string(s)); }
    // GoogleTest builds a new fixture for each test, so the count starts at 0 every time.
    long n_ = 0;
};

TEST_F(Contratos, EntregasDeUnCultivadorPorCentroYNumeroConSuTotal) {
    const double ana = Tercero("33333333P", S("BLANCO"), S("ROS"), S("ANA"));
    const double otro = Tercero("11111111H", S("CANO"), S(""), S("LUIS"));
    // A delivery shared with others: 9000 kilos in all, 4000 of them Ana's. The 4000.4 kilos of
    // the contract must print rounded, as "4.000".
    Parte(Entrega("02", "012345", 9000, true), ana, 4000, S("01000001"), 4000.4);
    // Centre "1" prints as "01" and number 000123 as "0123", which after the gin code "01" gives
    // "01010123". A number with more than four digits is not cut: 012345 gives "12345".
    Parte(Entrega("1", "000123", 5000), ana, 5000, S("01000001"), 3000, S("01000002"), 2000);
    // Null grade and humidity, to see that the line still prints with its grade empty.
    Parte(Entrega("00", "000007", 2500, false, Nulo, Nulo), ana, 2500, S("01000002"), 2500);
    // Belongs to another grower and must not show up in Ana's document.
    Parte(Entrega("00", "000001", 3000), otro, 3000, S("01000009"), 3000);
    auto informe = informes.EntregasCultivador(ana);
    const Documento& doc = informe->Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(doc.nombre, "Actas de Entregas por Productor");
    EXPECT_EQ(Unidos(doc, "txtCifNif"), "33333333P");
    EXPECT_EQ(Unidos(doc, "txtCultivador"), "ANA BLANCO ROS");
    EXPECT_EQ(Unidos(doc, "txtDireccion"), "CALLE MAYOR 3");
    EXPECT_EQ(Unidos(doc, "txtMunicipio") + "|" + Unidos(doc, "txtProvincia"), "MÉRIDA|BADAJOZ");
    EXPECT_EQ(Unidos(doc, "txtNumeroDeclaracion"), "01060000123");
    // By centre and number as text ("1" after "02"); the centre printed with two digits and the
    // number read as a number.
    EXPECT_EQ(Unidos(doc, "txtNumeroEntrega"), "01000007|010212345|01010123");
    EXPECT_EQ(Unidos(doc, "txtPesoPBC"), "2.500|9.000|5.000");
    EXPECT_EQ(Unidos(doc, "txtPesoNetoCultivador"), "2.500|4.000|5.000");
    EXPECT_EQ(Unidos(doc, "txtGrado"), "B|B");  // the first line's is empty
    // A line without a second contract prints one blank instead of an empty text, so it keeps its
    // place in the joined result.
    EXPECT_EQ(Unidos(doc, "txtNumeroContrato2"), " | |01000002");
    EXPECT_EQ(Unidos(doc, "txtKilosContrato1"), "2.500|4.000|3.000");
    // Adds the grower's shares, 2500 + 4000 + 5000 = 11500, and not the weights of the deliveries,
    // which would give 16500.
    EXPECT_EQ(Unidos(doc, "txtTotalPesoPBC"), "11.500");
    pruebas::ComprobarVolcado(doc, "acrEntregasCultivador");

    // A company without deliveries: its name alone, no line, no total.
    const double sa = Tercero("B12345674", S("ACME SA"), Nulo, S(""));
    auto informeVacio = informes.EntregasCultivador(sa);
    const Documento& vacio = informeVacio->Ejecutar();
    // With a Null second surname and an empty given name, no stray blanks are left around the
    // company's name.
    EXPECT_EQ(Unidos(vacio, "txtCultivador"), "ACME SA");
    EXPECT_EQ(vacio.ContarBandas(0, "Detail"), 0);
    // With no line printed there is no total either, not even a 0.
    EXPECT_EQ(Unidos(vacio, "txtTotalPesoPBC"), "");
}

TEST_F(Contratos, KilosEntregadosPorCultivadorConElTotal) {
    {
        // Run before anything is inserted: with no deliveries this listing does print its total,
        // as "0".
        auto vacio = informes.InformeKgsEntregados();
        EXPECT_EQ(Unidos(vacio->Ejecutar(), "txtKilosTotales"), "0");
    }
    const double ana = Tercero("33333333P", S("BLANCO"), S("ROS"), S("ANA"));
    const double luis = Tercero("11111111H", S("CANO"), Nulo, S("LUIS"));
    // The same names and CIF/NIF under another Id print as one grower.
    const double ana2 = Tercero("33333333P", S("BLANCO"), S("ROS"), S("ANA"));
    Parte(Entrega("01", "000001", 1000), ana, 1000, S("01000001"), 1000);
    Parte(Entrega("01", "000002", 2500), ana2, 2500, S("01000001"), 2500);
    Parte(Entrega("01", "000003", 1234), luis, 1234, S("01000002"), 1234);
    auto informe = informes.InformeKgsEntregados();
    const Documento& doc = informe->Ejecutar();
    EXPECT_EQ(Unidos(doc, "lblNombreInforme"), "Relación de Kilogramos entrega2 por Cultivador");
    // The Null second surname of the second grower leaves its blank before the comma, "CANO ,
    // LUIS".
    EXPECT_EQ(Unidos(doc, "txtNombre"), "BLANCO ROS, ANA|CANO , LUIS");
    // Grouping joins Ana's two Ids, 1000 + 2500 = 3500, where grouping by Id would give three
    // lines.
    EXPECT_EQ(Unidos(doc, "txtKilosEntregados"), "3.500|1.234");
    EXPECT_EQ(Unidos(doc, "txtKilosTotales"), "4.734");
    pruebas::ComprobarVolcado(doc, "acrInformeListadoKgsEntregados");
}

TEST_F(Contratos, CultivadoresSinContratosYEntregasConContratosSinRegistrar) {
    const double ana = Tercero("33333333P", S("BLANCO"), S("ROS"), S("ANA"));
    const double luis = Tercero("11111111H", S("CANO"), S("PEREZ"), Nulo);
    // Has no deliveries at all and still belongs in the list of growers without contracts, which
    // starts from the parties and not from the deliveries.
    const double eva = Tercero("22222222J", S("DIAZ"), S(""), S(""));
    // Not marked as a grower, so he appears in neither listing although his delivery names the
    // unregistered 01000003.
    const double antiguo = Tercero("55555555K", S("ZAFRA"), S("A"), S("B"), false);
    Contrato("33333333P", "01000001", 1000);
    // Ana holds a contract: never listed, whatever her deliveries name.
    Parte(Entrega("01", "000001", 100), ana, 100, S("01000099"), 100);
    // As a second contract "00000000" means none, so it must not be listed as an unregistered
    // number.
    Parte(Entrega("01", "000002", 100), luis, 100, S("01000005"), 100, S("00000000"), 0);
    // Names 01000004 for the first time and 01000005 again, now in second place: both positions
    // are searched, and a number named twice is listed once.
    Parte(Entrega("01", "000003", 100), luis, 100, S("01000004"), 50, S("01000005"), 50);
    Parte(Entrega("01", "000004", 100), luis, 100, Nulo, Nulo);
    Parte(Entrega("01", "000005", 100), antiguo, 100, S("01000003"), 100);
    // "No contract" as earlier versions stored it: empty or blank text, in either place.
    Parte(Entrega("01", "000006", 100), luis, 100, S(""), 100, S("   "), 0);
    Parte(Entrega("01", "000007", 100), luis, 100, S("  "), 100, S(""), 0);
    auto informeSin = informes.InformeCultSinContratos();
    const Documento& sin = informeSin->Ejecutar();
    EXPECT_EQ(Unidos(sin, "lblNombreInforme"), "Relación de Cultivadores sin Contratos");
    EXPECT_EQ(Unidos(sin, "txtCIFNIF"), "11111111H|22222222J");
    // Only the first surname is left when the rest is Null or empty, with no comma hanging after
    // it.
    EXPECT_EQ(Unidos(sin, "txtNombre"), "CANO|DIAZ");
    pruebas::ComprobarVolcado(sin, "acrInformeListadoCultSinContratos");
    (void)eva;

    auto informeEnt = informes.InformeEntregasSinContratos();
    const Documento& ent = informeEnt->Ejecutar();
    // Out of all the numbers used, two remain. 01000099 is missing because Ana holds a contract,
    // 01000003 because its party is not a grower, and the empty, blank and zero forms because they
    // name no contract.
    EXPECT_EQ(Unidos(ent, "txtContrato"), "01000004|01000005");
    EXPECT_EQ(Unidos(ent, "txtCIFNIF"), "11111111H|11111111H");
    pruebas::ComprobarVolcado(ent, "acrInformeListadoEntSinContratos");
}

TEST_F(Contratos, ListadosDeContratosConSusAdendasYTotales) {
    Tercero("33333333P", S("BLANCO"), S("ROS"), S("ANA"));
    Tercero("11111111H", S("CANO"), S("PEREZ"), Nulo);
    Tercero("55555555K", S("ZAFRA"), S("A"), S("B"), false);
    // Has the mark and two addenda, 1000 + 500, which the listing shows added together as "1.500"
    // on a single line.
    const double a = Contrato("33333333P", "01000002", 20000, true);
    Adenda(a, 1000);
    Adenda(a, 500);
    Contrato("11111111H", "01000001", 12345.4);
    Contrato("55555555K", "01000003", 999);  // not a grower
    // A mark left on a contract without addenda adds nothing.
    Contrato("33333333P", "01000004", 100, true);
    auto informeTodos = informes.InformeListadoContratos();
    const Documento& todos = informeTodos->Ejecutar();
    EXPECT_EQ(Unidos(todos, "lblNombreInforme"), "Relación de Contratos en Desmotadora");
    EXPECT_EQ(Unidos(todos, "txtNumeroContrato"), "01000001|01000002|01000004");
    // The column follows the mark on the contract and not the addenda found: the third one says
    // "SI" with 0 kilos beside it.
    EXPECT_EQ(Unidos(todos, "txtAdenda"), "NO|SI|SI");
    EXPECT_EQ(Unidos(todos, "txtKilosAdenda"), "0|1.500|0");
    EXPECT_EQ(Unidos(todos, "txtFechaContrato"), "01/03/2023|01/03/2023|01/03/2023");
    EXPECT_EQ(Unidos(todos, "txtNombre"), "CANO|BLANCO ROS, ANA|BLANCO ROS, ANA");
    EXPECT_EQ(Unidos(todos, "txtTotalContratos"), "3");
    // 12345.4 + 20000 + 100 = 32445.4, printed without decimals. The 999 kilos of the party who is
    // not a grower are left out.
    EXPECT_EQ(Unidos(todos, "txtTotalKilosContratados"), "32.445");
    // Contracted kilos and addenda together, 32445.4 + 1500 = 33945.4, and not the addenda alone,
    // despite the field's name.
    EXPECT_EQ(Unidos(todos, "txtTotalKilosAdendas"), "33.945");
    pruebas::ComprobarVolcado(todos, "acrInformeListadoContratos");

    auto informeUno = informes.InformeListadoContratosTercero("33333333P");
    const Documento& uno = informeUno->Ejecutar();
    // The grower's name is a heading here, printed once for his two contracts.
    EXPECT_EQ(Unidos(uno, "txtNombre"), "BLANCO ROS, ANA");
    EXPECT_EQ(Unidos(uno, "txtCIFNIF"), "33333333P");
    EXPECT_EQ(Unidos(uno, "txtNumeroContrato"), "01000002|01000004");
    EXPECT_EQ(Unidos(uno, "lblTotalKilosAdendas"), "Total Kilos Contratados y Adendas : ");
    // 20000 + 100 contracted plus 1500 in addenda.
    EXPECT_EQ(Unidos(uno, "txtTotalKilosAdendas"), "21.600");
    pruebas::ComprobarVolcado(uno, "acrInformeListadoContratosTercero");

    // The quotes are part of the text to look for, so this matches no contract. As a piece of the
    // query's own text the condition would hold for every row, and the Detail count below would
    // not be 0. The totals of an empty listing print 0.
    auto informeNadie = informes.InformeListadoContratosTercero("99' OR '1'='1");
    const Documento& nadie = informeNadie->Ejecutar();
    EXPECT_EQ(nadie.ContarBandas(0, "Detail"), 0);
    EXPECT_EQ(Unidos(nadie, "txtTotalContratos") + "|" + Unidos(nadie, "txtTotalKilosContratados") + "|" +
                  Unidos(nadie, "txtTotalKilosAdendas"),
              "0|0|0");
}

// Follows each contract through three figures: the kilos assigned to it from either position, the
// part covered by its contracted kilos and addenda, and the rest.
TEST_F(Contratos, ResumenDeContratosCuentaElUsoComoPrimerYSegundoContrato) {
    const double ana = Tercero("33333333P", S("BLANCO"), S("ROS"), S("ANA"));
    const double luis = Tercero("11111111H", S("CANO"), S("PEREZ"), Nulo);
    const double a = Contrato("33333333P", "01000001", 10000);
    Adenda(a, 1000);
    Contrato("33333333P", "01000002", 5000);
    Contrato("11111111H", "01000003", 3000);
    // 01000001: 12500 assigned (as first and as second contract) against 11000.
    Parte(Entrega("01", "000001", 8000), ana, 8000, S("01000001"), 6250);
    // Here Ana's first contract is in second place. The 6250 kilos of each delivery make 12500,
    // taken from the kilos assigned to the contract and not from the net weight of 8000.
    Parte(Entrega("01", "000002", 8000), ana, 8000, S("01000002"), 1750, S("01000001"), 6250);
    // Another grower naming Ana's contract counts for no line.
    Parte(Entrega("01", "000003", 900), luis, 900, S("01000002"), 900);
    Parte(Entrega("01", "000004", 3000), luis, 3000, S("01000003"), 3000);
    auto informeDoc = informes.InformeResumenContratos();
    const Documento& doc = informeDoc->Ejecutar();
    EXPECT_EQ(Unidos(doc, "lblNombreInforme"), "Resúmen de Contratos por Cultivador");
    EXPECT_EQ(Unidos(doc, "txtContrato"), "01000001|01000002|01000003");
    // The limit already includes the addenda: 10000 + 1000 for the first contract.
    EXPECT_EQ(Unidos(doc, "txtKilosContrato"), "11.000|5.000|3.000");
    EXPECT_EQ(Unidos(doc, "txtKilosEntAsigContratos"), "12.500|1.750|3.000");
    // The covered part is the smaller of assigned and limit: 11000 out of 12500 for the first
    // contract, and everything assigned for the other two.
    EXPECT_EQ(Unidos(doc, "txtKilosEntAmpContratos"), "11.000|1.750|3.000");
    // What goes beyond the limit, 12500 - 11000 = 1500; a contract that is not used up gives 0 and
    // not a negative number.
    EXPECT_EQ(Unidos(doc, "txtKilosEntNoAmpContratos"), "1.500|0|0");
    // 12500 + 1750 + 3000 = 17250. The 900 kilos that Luis put on Ana's contract are in no line
    // and so not in the total.
    EXPECT_EQ(Unidos(doc, "txtTotalKilosEntregados"), "17.250");
    // 11000 + 1750 + 3000 = 15750, which with the 1500 not covered gives back the 17250 above.
    EXPECT_EQ(Unidos(doc, "txtTotalKilosAmparados"), "15.750");
    EXPECT_EQ(Unidos(doc, "txtTotalKilosNoAmparados"), "1.500");
    EXPECT_EQ(Unidos(doc, "txtTotalEntregas"), "4");
    pruebas::ComprobarVolcado(doc, "acrInformeResumenContratos");
}

// A share that names no second contract, in whatever form it was stored, prints neither a number nor
// kilos under it; a company stored with a Null given name prints its name alone, as with the empty text.
TEST_F(Contratos, NingunContratoYNingunNombreSeLeenIgualEnCualquierForma) {
    const double nulo = Tercero("B12345674", S("ALGODONES DEL ESTE SL"), Nulo, Nulo);
    const double vacio = Tercero("A58818501", S("ALGODONES DEL OESTE SA"), S(""), S(""));
    // The four ways of storing "no second contract": Null, empty, blanks and zeros. Each goes into
    // a delivery of its own with 0 kilos, and all must print alike.
    const vb::Variant ninguno[] = {Nulo, S(""), S("   "), S("00000000")};
    int numero = 0;
    for (const vb::Variant& c : ninguno)
        Parte(Entrega("00", "00000" + std::to_string(++numero), 1000), nulo, 1000, S("01000001"), 1000, c, 0);
    // The one real second contract, without which the checks below could pass for a report that
    // never prints any. Its number 000009 stays clear of those made in the loop, 000001 to 000004.
    Parte(Entrega("00", "000009", 1000), nulo, 1000, S("01000001"), 600, S("01000002"), 400);
    auto informe = informes.EntregasCultivador(nulo);
    const Documento& doc = informe->Ejecutar();
    EXPECT_EQ(Unidos(doc, "txtNumeroContrato1"), "01000001|01000001|01000001|01000001|01000001");
    EXPECT_EQ(Unidos(doc, "txtNumeroContrato2"), " | | | |01000002");
    // One value for five lines: the 0 kilos stored with the other four leave the field empty
    // instead of printing "0".
    EXPECT_EQ(Unidos(doc, "txtKilosContrato2"), "400");
    pruebas::DocumentoEnSuSitio(doc);

    // The first letter of the CIF completes the number, giving "0100001B" and "0100001A", so each
    // company has a contract of its own.
    for (const char* cif : {"B12345674", "A58818501"}) Contrato(cif, std::string("0100001") + cif[0], 100);
    for (const auto& [cif, nombre] : {std::pair{"B12345674", "ALGODONES DEL ESTE SL"},
                                      std::pair{"A58818501", "ALGODONES DEL OESTE SA"}}) {
        auto listado = informes.InformeListadoContratosTercero(cif);
        EXPECT_EQ(Unidos(listado->Ejecutar(), "txtNombre"), nombre);
    }
    auto todos = informes.InformeListadoContratos();
    // Both companies appear by name alone, and not in order of name, which would put "ESTE" before
    // "OESTE".
    EXPECT_EQ(Unidos(todos->Ejecutar(), "txtNombre"), "ALGODONES DEL OESTE SA|ALGODONES DEL ESTE SL");
    (void)vacio;
}

// Without the company row the grower's deliveries end with his heading and no line (each line's
// number starts with the gin code).
TEST_F(Contratos, SinProvinciaNiMunicipioLasEntregasDelCultivadorTerminan) {
    // Takes effect before the report is asked for, so the whole run takes place without a company
    // row.
    SinProvinciaNiMunicipio();
    const double ana = Tercero("33333333P", S("BLANCO"), S("ROS"), S("ANA"));
    Parte(Entrega("00", "000007", 2500), ana, 2500, S("01000002"), 2500);
    auto informe = informes.EntregasCultivador(ana);
    const Documento& doc = informe->Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    // The delivery exists, but no line is printed for it; the heading below still appears because
    // it comes from the grower's own data.
    EXPECT_EQ(doc.ContarBandas(0, "Detail"), 0);
    EXPECT_EQ(Unidos(doc, "txtCultivador"), "ANA BLANCO ROS");
}

// The listings walk their own rows whatever the company row: without it their header is blank and
// every row still prints once.
TEST_F(Contratos, SinProvinciaNiMunicipioLosListadosTerminanConSusFilas) {
    // The same missing company row as above, with the opposite result: these lines do not need the
    // gin code.
    SinProvinciaNiMunicipio();
    const double ana = Tercero("33333333P", S("BLANCO"), S("ROS"), S("ANA"));
    Parte(Entrega("01", "000001", 1000), ana, 1000, S("01000001"), 1000);
    auto informe = informes.InformeKgsEntregados();
    const Documento& doc = informe->Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    // Only the header loses its texts; the grower's line and the total of 1000 kilos are
    // unaffected.
    EXPECT_EQ(Unidos(doc, "lblCodigoFactoria"), "");
    EXPECT_EQ(Unidos(doc, "txtNombre"), "BLANCO ROS, ANA");
    EXPECT_EQ(Unidos(doc, "txtKilosTotales"), "1.000");
}

}  // namespace
