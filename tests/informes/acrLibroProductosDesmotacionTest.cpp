// The products-book sheet in its two layouts on a gin database (Unidos joins the non-empty texts of a
// column; the reference dumps keep their lines): the worked sheets with their
// carried-forward lines, running totals and summaries, the own-production box and the movements'
// parties, the document number (read back by a barcode reader) and the sheet without movements.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "BaseInformes.h"
#include "Comun.h"
#include "Informes/Informes.h"
#include "comun/Pdf.h"
#include "informes/Salida.h"

using namespace informes;
using pruebas::Nulo;
using pruebas::Unidos;

namespace {

// Builds small product-book sheets in the test database and checks what the two layouts print from
// them. Hoja writes the sheet row, Movimiento books entries and exits on it, and Lineas hangs
// single bales on a movement, so they have to be called in that order, each handing its id to the
// next. The tests then run the report for the sheet id and compare the joined texts of each
// column. The helpers share one counter for their ids, so a test can mix them freely without two
// rows getting the same key.
class LibroProductos : public pruebas::PruebaInformes {
protected:
    // Returns the new party's id, for use as a sheet's signer or as the party of a movement. The
    // same tax number may be inserted more than once in a test, because the rows differ by id.
    double Tercero(const std::string& cif, const std::string& primero, const std::string& segundo,
                   const std::string& nombre) {
        // The counter is raised before use, so the first party gets 29635500001. These ids are too
        // large for 32 bits but are whole numbers that a double holds exactly, which matters
        // because rows are linked by equality on them.
        const double id = 29635500000.0 + ++ids;
        Ejecutar(
            "INSERT INTO Terceros (Id, Cif_Nif, Primer_Apellido_Razon_Social, Segundo_Apellido, Nombre, "
            "Es_Personal_Desmotadora) VALUES (?, ?, ?, ?, ?, -1)",
            {id, cif, primero, segundo, nombre});
        return id;
    }
    // A sheet of the product with its carried-forward figures, signed by a gin-staff member.
    double Hoja(const std::string& tipo, const std::string& numero, long accE, long accS, long balasE,
                long balasS) {
        // The signer takes a counter value before the sheet does: in a fresh test the signer is
        // number 1 and the sheet number 2. A second sheet in the same test gets its own signer row
        // with the same name.
        const double firmante = Tercero("12345678Z", "GARCÍA", "LÓPEZ", "ANA");
        const double id = 29635600000.0 + ++ids;
        // The day's totals are stored as 0 on purpose of the checks: the expected summaries can
        // then only come from the carried figures plus the movements. The columns list exits
        // before entries, the reverse of this helper's arguments, so accS and balasS must be bound
        // first. The stock is derived, for example 10000 in less 4000 out gives 6000.
        Ejecutar(
            "INSERT INTO Libro_Productos_Desmotacion (Id, Fecha, Numero_Hoja, Tipo_Producto, "
            "Total_Hoja_Salidas, "
            "Total_Hoja_Entradas, Total_Balas_Salidas, Total_Balas_Entradas, Acumulado_Anterior_Salidas, "
            "Acumulado_Anterior_Entradas, Existencias, Acumulado_Balas_Salidas, Acumulado_Balas_Entradas, "
            "Existencias_Balas, Id_Personal_Desmotadora, Numero_Paquete_SSCC) "
            "VALUES (?, ?, ?, ?, 0, 0, 0, 0, ?, ?, ?, ?, ?, ?, ?, 0)",
            {id, vb::Variant(vb::DateSerial(2023, 11, 7)), numero, tipo, vb::Variant(accS), vb::Variant(accE),
             vb::Variant(accE - accS), vb::Variant(balasS), vb::Variant(balasE), vb::Variant(balasE - balasS),
             firmante});
        return id;
    }
    // The letter in op is E or M for the entry side and S or N for the exit side. Quantities and
    // bale counts are stored with the sign given, so a correction is passed as a negative number.
    // With tercero left at 0 the line prints its concepto; with a party's id it prints the tax
    // number and name instead.
    double Movimiento(double hoja, const std::string& tipo, const std::string& op, const std::string& albaran,
                      long cantidad, const vb::Variant& origen, long balas, const std::string& concepto,
                      double tercero = 0) {
        const double id = 29635700000.0 + ++ids;
        Ejecutar(
            "INSERT INTO Productos_Desmotacion (Id, Numero_Albaran, Fecha_Asiento, Entrada_Salida, "
            "Tipo_Producto, "
            "Concepto, Produccion, Cantidad, Cantidad_Origen, Origen_Produccion, Numero_Balas, "
            "Id_Libro_Balas, "
            "Id_Libro_Productos, Id_Tercero) VALUES (?, ?, ?, ?, ?, ?, 'P', ?, ?, '01', ?, 0, ?, ?)",
            {id, albaran, vb::Variant(vb::DateSerial(2023, 11, 7)), op, tipo, concepto, vb::Variant(cantidad),
             origen, vb::Variant(balas), hoja, tercero});
        return id;
    }
    // Adds n bales of the same weight to a movement. The weights are positive even for M and N
    // movements, whose sign is held by the movement row. Nothing here ties n to the movement's
    // bale count, so a caller that wants them to agree must pass both.
    void Lineas(double movimiento, const std::string& origen, int n, double pesoCada) {
        // The braced list is evaluated left to right, so the bale number already sees the raised
        // counter: with ids at 5 the bale is "01110005". Moving the number ahead of the id would
        // change the codes.
        for (int i = 0; i < n; ++i)
            Ejecutar(
                "INSERT INTO Contabilidad_Balas (Id, Numero_Bala, Tipo, Origen, Origen_Produccion, Peso, "
                "Id_Productos) VALUES (?, ?, 'F', ?, '01', ?, ?)",
                {29635800000.0 + ++ids, "011" + std::to_string(10000 + ids), origen, pesoCada, movimiento});
    }
    long ids = 0;
};

// The fibre sheet: carried forward 10000 kg / 50 bales in, 4000 kg / 20 bales out; one entry of
// 2000 kg in 10 bales (2100 at origin) and one exit of 1500 kg in 7 bales, all of own production.
TEST_F(LibroProductos, HojaDeFibraConSusAcumuladosYProduccionPropia) {
    const double hoja = Hoja("F", "0007", 10000, 4000, 50, 20);
    const double cliente = Tercero("B11111111", "HILATURAS DEL SUR SA", "", "");
    // Movimiento runs first, as an argument, and its id links the bales to it. Ten bales of 200 kg
    // add up to the 2000 kg booked, so the column and the own-production box can be checked
    // against each other.
    Lineas(Movimiento(hoja, "F", "E", "A-1", 2000, vb::Variant(2100L), 10, "COMPRA"), "P", 10, 200);
    // The seven weights are not whole (about 214.29 kg each); the box must still print their sum
    // as 1500.
    Lineas(Movimiento(hoja, "F", "S", "V-9", 1500, vb::Variant(1500L), 7, "VENTA", cliente), "P", 7,
           1500.0 / 7);
    auto informe = informes.LibroProductosDesmotacion(hoja, "987654");
    const Documento& doc = informe->Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(doc.nombre, "Libro Productos Desmotación");
    EXPECT_EQ(Unidos(doc, "lblNombreInforme"),
              "Libro Contabilidad de Existencias Productos Desmotación (ANEXO 6)");
    EXPECT_EQ(Unidos(doc, "txtTipoProducto"), "(FIBRA)");
    EXPECT_EQ(Unidos(doc, "txtNumeroDocumentoCabecera"), "2023 - 01 03 0007");
    // The key holds the two-digit year 23, the gin 01, then 2003 for this product and the sheet
    // 0007. Product G gives 2004 in the same place. The security barcode is the code passed in
    // followed by 0100.
    EXPECT_EQ(doc.Barra(0, "barNumeroDocumento")->texto, "230120030007");
    EXPECT_EQ(doc.Barra(0, "barCodigoSeguridad")->texto, "9876540100");

    EXPECT_EQ(Unidos(doc, "txtAlbaranEntrada"), "Acc. Anterior|A-1|Resumen Día");
    EXPECT_EQ(Unidos(doc, "txtPesoOrigen"), "2.100");
    EXPECT_EQ(Unidos(doc, "txtPesoEntrada"), "2.000");
    // Origin less received: 2100 - 2000 = 100. The exit, which also has an origin quantity, prints
    // no shrinkage.
    EXPECT_EQ(Unidos(doc, "txtMerma"), "100");
    EXPECT_EQ(Unidos(doc, "txtAcumuladoEntrada"), "10.000|12.000|12.000");
    EXPECT_EQ(Unidos(doc, "txtBalasEntradas"), "10");
    EXPECT_EQ(Unidos(doc, "txtAcumuladoBalasEntradas"), "50|60|60");
    EXPECT_EQ(Unidos(doc, "txtConceptoEntradas"), "COMPRA");
    EXPECT_EQ(Unidos(doc, "txtAlbaranSalida"), "V-9");
    EXPECT_EQ(Unidos(doc, "txtPesoSalida"), "1.500");
    EXPECT_EQ(Unidos(doc, "txtAcumuladoSalida"), "4.000|5.500|5.500");
    EXPECT_EQ(Unidos(doc, "txtBalasSalidas"), "7");
    EXPECT_EQ(Unidos(doc, "txtAcumuladoBalasSalidas"), "20|27|27");
    EXPECT_EQ(Unidos(doc, "txtConceptoSalidas"), "B11111111 - HILATURAS DEL SUR SA");
    // One value for each printed line: 10000 - 4000 = 6000 carried forward, + 2000 = 8000 after
    // the entry, - 1500 = 6500 after the exit, repeated by the summary. The bales run the same
    // way: 50 - 20 = 30, 40, 33, 33.
    EXPECT_EQ(Unidos(doc, "txtExistencias"), "6.000|8.000|6.500|6.500");
    EXPECT_EQ(Unidos(doc, "txtExistenciasBalas"), "30|40|33|33");

    EXPECT_EQ(Unidos(doc, "txtNBalasProduccionPropiaE"), "10");
    // The box prints plain kilos, without the thousands dot that the columns carry.
    EXPECT_EQ(Unidos(doc, "txtPesoBalasProduccionPropiaE"), "2000");
    EXPECT_EQ(Unidos(doc, "txtNBalasProduccionPropiaS"), "7");
    EXPECT_EQ(Unidos(doc, "txtPesoBalasProduccionPropiaS"), "1500");
    EXPECT_EQ(Unidos(doc, "txtNombrePersonal"), "ANA GARCÍA LÓPEZ");
    EXPECT_EQ(Unidos(doc, "txtNifPersonal"), "12345678Z");
    EXPECT_EQ(Unidos(doc, "txtFechaFirma"), "Mérida, 07 de NOVIEMBRE de 2023");
    pruebas::ComprobarVolcado(doc, "acrLibroProductosDesmotacion");
}

// A long party name and millions of kilos stay whole inside their own columns (the row grows for them),
// and no caption breaks inside a word ("Balas" of the stock column included).
TEST_F(LibroProductos, HojaDeFibraConTextosEnterosEnSusColumnas) {
    const double hoja = Hoja("F", "0008", 12345678, 2345678, 45678, 5678);
    const double cliente = Tercero(
        "B11111111", "COOPERATIVA AGRÍCOLA HILATURAS Y TEJIDOS DEL GUADALQUIVIR SOCIEDAD ANÓNIMA", "", "");
    const double persona = Tercero("11111111H", "FERNÁNDEZ-CASTELLANOS", "DE LA CONCEPCIÓN", "MARÍA JOSEFA");
    // Only two bales stand behind the count of 9999: the large number is there to fill the column,
    // and the two weights still make up the 2000000 kg.
    Lineas(Movimiento(hoja, "F", "E", "ALB-2023/000123", 2000000, vb::Variant(2100000L), 9999, "COMPRA",
                      persona),
           "P", 2, 1000000);
    Lineas(
        Movimiento(hoja, "F", "S", "FAC-2023/000456", 1500000, vb::Variant(1500000L), 7777, "VENTA", cliente),
        "P", 2, 750000);
    auto informe = informes.LibroProductosDesmotacion(hoja, "1");
    const Documento& doc = informe->Ejecutar();
    // Joins the laid-out lines with a blank. If a line broke inside a word, the blank would land
    // in the middle of it and the result would differ from the original text, which is how the
    // captions are tested.
    auto unido = [](const ElemTexto& t) {
        std::string u;
        for (const auto& l : t.lineas) u += (u.empty() ? "" : " ") + l;
        return u;
    };
    for (int pagina = 0; pagina < doc.Paginas(); ++pagina) {
        std::map<std::string, Rect> columnas;  // each column's caption box
        for (const ElemTexto* t : doc.Textos(pagina)) {
            if (t->control.rfind("lblColumna", 0) != 0) continue;
            columnas[t->control] = t->caja;
            EXPECT_EQ(unido(*t), t->texto) << t->control << ": a caption breaks inside a word";
        }
        // A last page may hold just the closing block and so have no columns to measure against.
        // The first page gets no such pass and must show all 16 captions.
        if (pagina > 0 && columnas.empty()) continue;  // the closing block alone
        ASSERT_EQ(columnas.size(), 16u);
        EXPECT_EQ(doc.TextosDe(pagina, "lblColumna16"), std::vector<std::string>{"Balas"});
        const double fin = columnas["lblColumna16"].derecha();
        for (const ElemTexto* t : doc.Textos(pagina)) {
            if (t->seccion != "Detail" || t->texto.empty()) continue;
            SCOPED_TRACE(t->control + " " + t->texto);
            EXPECT_FALSE(t->recortar);
            // Every character shown: a word wider than its column is broken, never cut.
            auto sinBlancos = [](std::string x) {
                // Blanks are dropped on both sides because a long word broken over two lines gains
                // one in the join. What remains must match character by character, so a lost
                // letter still fails.
                x.erase(std::remove(x.begin(), x.end(), ' '), x.end());
                return x;
            };
            EXPECT_EQ(sinBlancos(unido(*t)), sinBlancos(t->texto));
            // Inside one column: between two neighbouring rules.
            bool dentro = false;
            // The caption boxes stand for the columns. A text has to fit wholly within a single
            // one; a box that straddles two of them fails even when it stays on the sheet.
            for (const auto& [nombre, c] : columnas)
                dentro = dentro || (t->caja.x >= c.x && t->caja.derecha() <= c.derecha());
            EXPECT_TRUE(dentro);
            EXPECT_LE(t->caja.derecha(), fin);
        }
    }
    EXPECT_EQ(Unidos(doc, "txtConceptoSalidas"),
              "B11111111 - COOPERATIVA AGRÍCOLA HILATURAS Y TEJIDOS DEL GUADALQUIVIR SOCIEDAD ANÓNIMA");
    EXPECT_EQ(Unidos(doc, "txtAcumuladoEntrada"), "12.345.678|14.345.678|14.345.678");
}

// Entries M after E, exits N before S; a MENOS ENTRADA takes its own-production bales out of the
// entries and a MENOS SALIDA (also one of 0 kg) gives them back to the exits; an entry without origin
// quantity shows "0" as shrinkage; a party with a first name reads surnames first.
TEST_F(LibroProductos, OrdenDeLasLineasYSignoDeLasSalidasNegativas) {
    const double hoja = Hoja("G", "0001", 0, 0, 0, 0);
    const double persona = Tercero("11111111H", "PÉREZ", "RUIZ", "JUAN");
    // Booked before the entry E-1 but expected after it, so the printed order cannot come from the
    // order of insertion.
    Lineas(Movimiento(hoja, "G", "M", "M-1", -100, vb::Variant(-100L), -1, "AJUSTE"), "P", 1, 100);
    Lineas(Movimiento(hoja, "G", "E", "E-1", 500, vb::Variant(0L), 2, "COMPRA", persona), "P", 2, 250);
    Lineas(Movimiento(hoja, "G", "N", "N-1", -200, vb::Variant(-200L), -1, "DEVOLUCIÓN"), "P", 1, 200);
    // With 0 kg the sign cannot be taken from the kilos, yet this bale has to count as returned.
    Lineas(Movimiento(hoja, "G", "N", "N-2", 0, vb::Variant(0L), -1, "DEVOLUCIÓN"), "P", 1, 0);
    // Origin C instead of P: the exit lowers the stock by 300 but its bale stays out of the
    // own-production box.
    Lineas(Movimiento(hoja, "G", "S", "S-1", 300, vb::Variant(300L), 1, "VENTA"), "C", 1, 300);
    auto informe = informes.LibroProductosDesmotacion(hoja, "1");
    const Documento& doc = informe->Ejecutar();
    EXPECT_EQ(Unidos(doc, "txtAlbaranEntrada"), "Acc. Anterior|E-1|M-1|Resumen Día");
    EXPECT_EQ(Unidos(doc, "txtAlbaranSalida"), "N-1|N-2|S-1");
    EXPECT_EQ(Unidos(doc, "txtMerma"), "0|0");
    EXPECT_EQ(Unidos(doc, "txtConceptoEntradas"), "11111111H - PÉREZ RUIZ , JUAN|AJUSTE");
    // A negative exit raises the stock: 0, + 500 = 500, - 100 = 400, then N-1 gives 400 + 200 =
    // 600, N-2 leaves 600, and S-1 takes it to 300.
    EXPECT_EQ(Unidos(doc, "txtExistencias"), "0|500|400|600|600|300|300");
    // As the signed bale counts: 2 in less 1 taken back; 2 returned.
    EXPECT_EQ(Unidos(doc, "txtNBalasProduccionPropiaE"), "1");
    // Entries weigh 500 - 100 = 400. On the exit side the two returned bales weigh 200 and 0,
    // hence -2 bales and -200 kg.
    EXPECT_EQ(Unidos(doc, "txtPesoBalasProduccionPropiaE"), "400");
    EXPECT_EQ(Unidos(doc, "txtNBalasProduccionPropiaS"), "-2");
    EXPECT_EQ(Unidos(doc, "txtPesoBalasProduccionPropiaS"), "-200");
    EXPECT_EQ(doc.Barra(0, "barNumeroDocumento")->texto, "230120040001");
}

// The other products: kilos only, "Acc. Anterior" and "Resumen Día" in the remarks column.
TEST_F(LibroProductos, HojaDeSubproductos) {
    const double hoja = Hoja("S", "0012", 8000, 3000, 0, 0);
    Movimiento(hoja, "S", "E", "A-7", 1200, vb::Variant(1250L), 0, "COMPRA");
    // A Null origin quantity prints neither origin nor shrinkage, so both columns below hold the
    // figures of A-7 alone (1250 - 1200 = 50). The line still prints and repeats the running
    // values 9.200 and 6.200.
    Movimiento(hoja, "S", "M", "A-8", 0, Nulo, 0, "SIN ORIGEN");
    Movimiento(hoja, "S", "S", "V-3", 700, vb::Variant(700L), 0, "VENTA");
    auto informe = informes.LibroProductosDesmotacionBis(hoja, "55");
    const Documento& doc = informe->Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(doc.nombre, "Libro Productos Desmotacion");
    EXPECT_EQ(Unidos(doc, "lblNombreInforme"),
              "Libro Contabilidad de Existencias Subproductos Desmotación (ANEXO 7)");
    EXPECT_EQ(doc.Barra(0, "barNumeroDocumento")->texto, "230150060012");
    EXPECT_EQ(Unidos(doc, "txtNumeroDocumentoCabecera"), "2023 - 01 06 0012");
    EXPECT_EQ(Unidos(doc, "txtConcepto"), "Acc. Anterior|COMPRA|SIN ORIGEN|VENTA|Resumen Día");
    EXPECT_EQ(Unidos(doc, "txtCantidadOrigen"), "1.250");
    EXPECT_EQ(Unidos(doc, "txtMerma"), "50");
    EXPECT_EQ(Unidos(doc, "txtAcumuladoEntrada"), "8.000|9.200|9.200|9.200");
    EXPECT_EQ(Unidos(doc, "txtAcumuladoSalida"), "3.000|3.700|3.700");
    EXPECT_EQ(Unidos(doc, "txtExistencias"), "5.000|6.200|6.200|5.500|5.500");
    pruebas::ComprobarVolcado(doc, "acrLibroProductosDesmotacionBis");
}

TEST_F(LibroProductos, HojaSinMovimientosSoloImprimeElResumen) {
    const double hoja = Hoja("F", "0002", 100, 50, 1, 0);
    auto informe = informes.LibroProductosDesmotacion(hoja, "42");
    const Documento& doc = informe->Ejecutar();
    EXPECT_EQ(Unidos(doc, "txtAlbaranEntrada"), "Resumen Día");
    // The stock carried forward, 100 - 50 = 50, does not show: with no movements the
    // carried-forward line is missing and the summary starts from 0. The signer is left blank too,
    // although the sheet has one.
    EXPECT_EQ(Unidos(doc, "txtExistencias"), "0");
    EXPECT_EQ(Unidos(doc, "txtNifPersonal"), "");
    EXPECT_EQ(Unidos(doc, "txtNBalasProduccionPropiaE"), "");
    EXPECT_EQ(doc.Barra(0, "barCodigoSeguridad")->texto, "420100");
    // The second layout takes the same fibre sheet, and ends with the summary alone as well.
    auto bis = informes.LibroProductosDesmotacionBis(hoja, "42");
    EXPECT_EQ(Unidos(bis->Ejecutar(), "txtConcepto"), "Resumen Día");
}

// A barcode reader reads the sheet's document number and security code off the painted page.
TEST_F(LibroProductos, ElLectorLeeLosCodigosDeLaHoja) {
    const double hoja = Hoja("F", "0007", 0, 0, 0, 0);
    Movimiento(hoja, "F", "E", "A-1", 10, vb::Variant(10L), 0, "COMPRA");
    auto informe = informes.LibroProductosDesmotacion(hoja, "987654");
    const Documento& doc = informe->Ejecutar();
    const auto png = std::filesystem::temp_directory_path() / "vexa_libro_productos.png";
    const QImage imagen = ImagenPagina(doc, 0, 300);
    // Only the top quarter of the page is scanned, which is where both barcodes have to be.
    ASSERT_TRUE(
        imagen.copy(0, 0, imagen.width(), imagen.height() / 4).save(QString::fromStdString(png.string())));
    // A set, so neither the order in which the reader reports the codes nor a repeated reading
    // matters. If zbarimg cannot run, the set stays empty and the comparison fails.
    std::set<std::string> leidos;
    std::istringstream salida(comun::SalidaDe("zbarimg --quiet --raw '" + png.string() + "' 2>/dev/null"));
    for (std::string l; std::getline(salida, l);)
        if (!l.empty()) leidos.insert(l);
    std::filesystem::remove(png);
    EXPECT_EQ(leidos, (std::set<std::string>{"230120030007", "9876540100"}));
}

// Without the company row both layouts still end: the sheet's lines, no gin data.
TEST_F(LibroProductos, SinProvinciaNiMunicipioLasHojasTerminan) {
    SinProvinciaNiMunicipio();
    const double fibra = Hoja("F", "0003", 100, 50, 1, 0);
    // An exit alone: the entry column then holds just the carried-forward line and the summary,
    // which shows that both print without gin data.
    Movimiento(fibra, "F", "S", "V-1", 40, vb::Variant(40L), 0, "VENTA");
    auto anexo6 = informes.LibroProductosDesmotacion(fibra, "42");
    const Documento& seis = anexo6->Ejecutar();
    ASSERT_EQ(seis.Paginas(), 1);
    EXPECT_EQ(Unidos(seis, "txtAlbaranEntrada"), "Acc. Anterior|Resumen Día");
    EXPECT_EQ(Unidos(seis, "txtAlbaranSalida"), "V-1");
    EXPECT_EQ(Unidos(seis, "txtNombreEmpresa"), "");

    const double otros = Hoja("S", "0004", 100, 50, 0, 0);
    Movimiento(otros, "S", "E", "A-1", 10, Nulo, 0, "COMPRA");
    auto anexo7 = informes.LibroProductosDesmotacionBis(otros, "42");
    const Documento& siete = anexo7->Ejecutar();
    ASSERT_EQ(siete.Paginas(), 1);
    EXPECT_EQ(Unidos(siete, "txtConcepto"), "Acc. Anterior|COMPRA|Resumen Día");
    EXPECT_EQ(Unidos(siete, "txtNombreEmpresa"), "");
}

}  // namespace
