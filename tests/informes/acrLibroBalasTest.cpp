// The bale-book sheet on a gin database: header with its two barcodes read back by a reader, the
// stand's title and document number, the bales in number order, the stored totals and the signer.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include <QImage>

#include "BaseInformes.h"
#include "Informes/Informes.h"
#include "comun/Pdf.h"
#include "informes/Medidas.h"
#include "informes/Salida.h"

using namespace informes;
using pruebas::Unidos;

namespace {

class LibroBalas : public pruebas::PruebaInformes {
protected:
    // Sheet 0003 of stand `tren`, dated 14/10/2023, with three bales out of order and stored totals
    // that no longer match them.
    double Hoja(const std::string& tren) {
        const double id = 29635500001.0;
        Ejecutar(
            "INSERT INTO Terceros (Id, Cif_Nif, Primer_Apellido_Razon_Social, Segundo_Apellido, Nombre, "
            "Es_Personal_Desmotadora) VALUES (29635500002, '12345678Z', 'GARCIA', 'LOPEZ', 'ANA', -1)");
        Ejecutar(
            "INSERT INTO Hojas_Libro_Balas (Id, Numero_Hoja, Tren_Desmotado, "
            "Id_Tercero_Personal_Desmotadora, "
            "Fecha_Creacion, Numero_Balas_Hoja, Peso_Hoja, Numero_Balas_Acumuladas, Peso_Acumulado) VALUES "
            "(?, '0003', ?, 29635500002, ?, 3, 1250, 40, 123456)",
            {id, tren, vb::Variant(vb::DateSerial(2023, 10, 14))});
        int n = 10;
        for (auto [numero, humedad] : {std::pair{"00012", 8.5}, {"00010", 0.0}, {"00011", 7.0}})
            Ejecutar(
                "INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala, Fecha_Creacion, "
                "Turno_Desmotacion, Peso_Neto, Humedad, Id_Hoja_Libro_Balas) VALUES (?, ?, ?, '0', ?, 'B', "
                "?, ?, ?)",
                {29635600000.0 + ++n, tren, numero, vb::Variant(vb::DateSerial(2023, 10, 14)),
                 vb::Variant(std::int32_t(200 + n)), vb::Variant(humedad), id});
        return id;
    }
};

TEST_F(LibroBalas, HojaDeFibraConSusBalasTotalesYFirma) {
    const double id = Hoja("2");
    auto informe = informes.LibroBalas(id, "2", "AB123");
    const Documento& doc = informe->Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(doc.nombre, "Libro de Balas");
    EXPECT_EQ(Unidos(doc, "lblCodigoFactoria"), "01");
    EXPECT_EQ(Unidos(doc, "lblNombreInforme"), "Libro de Control de Balas de Fibra ");
    EXPECT_EQ(Unidos(doc, "txtFechaCabecera"), "14/10/2023");
    EXPECT_EQ(Unidos(doc, "txtNumeroDocumentoCabecera"), "2023 - 01 020003");
    EXPECT_EQ(doc.Barra(0, "barNumeroDocumento")->texto, "230124020003");
    EXPECT_EQ(doc.Barra(0, "barCodigoSeguridad")->texto, "AB1230100");
    EXPECT_EQ(Unidos(doc, "txtTrenDesmotado"), "2");
    EXPECT_EQ(Unidos(doc, "txtNumeroBala"), "01200010|01200011|01200012");
    EXPECT_EQ(Unidos(doc, "txtFecha"), "14/10/2023|14/10/2023|14/10/2023");
    EXPECT_EQ(Unidos(doc, "txtTurno"), "B|B|B");
    // Humidity 0 prints nothing; others in the comma form.
    EXPECT_EQ(Unidos(doc, "txtHumedad"), "7|8,5");  // the empty cell prints no text
    EXPECT_EQ(Unidos(doc, "txtPeso"), "212|213|211");
    // The stored totals, not the sums of the bales listed.
    EXPECT_EQ(Unidos(doc, "txtNumeroBalasDia"), "3");
    EXPECT_EQ(Unidos(doc, "txtPesoTotalDia"), "1.250");
    EXPECT_EQ(Unidos(doc, "txtNumeroBalasAcumuladas"), "40");
    EXPECT_EQ(Unidos(doc, "txtPesoTotalAcumulado"), "123.456");
    EXPECT_EQ(Unidos(doc, "txtNombreControlador"), "ANA GARCIA LOPEZ");
    EXPECT_EQ(Unidos(doc, "txtCifNifControlador"), "12345678Z");
    EXPECT_EQ(Unidos(doc, "Label140"), "Se deberán firmar todas las páginas de este documento.");
    pruebas::TextosEnSuSitio(doc, 0);
    pruebas::ComprobarVolcado(doc, "acrLibroBalas");

    // A reader scans both barcodes of the printed page.
    comun::CarpetaTemporal carpeta;
    const auto png = carpeta.Ruta() / "hoja.png";
    const QImage imagen = ImagenPagina(doc, 0, 300);
    ASSERT_TRUE(imagen.copy(0, 0, imagen.width(), static_cast<int>(3000 * 300 / TwipsPorPulgada))
                    .save(QString::fromStdString(png.string()), "PNG"));
    std::set<std::string> leidos;
    std::istringstream salida(comun::SalidaDe("zbarimg --quiet --raw '" + png.string() + "' 2>/dev/null"));
    for (std::string l; std::getline(salida, l);)
        if (!l.empty()) leidos.insert(l);
    EXPECT_EQ(leidos, (std::set<std::string>{"230124020003", "AB1230100"}));
}

TEST_F(LibroBalas, ElTrenNueveLlevaElTituloDeFibrillaYElTipo54) {
    const double id = Hoja("9");
    // The stand line shows what the caller passed; title and number follow the bales read.
    auto informe = informes.LibroBalas(id, "X", "AB123");
    const Documento& doc = informe->Ejecutar();
    EXPECT_EQ(Unidos(doc, "lblNombreInforme"),
              "Libro de Control de Balas de Fibra Con Alto Contenido en Impurezas para Ayuda Comunitaria");
    EXPECT_EQ(doc.Barra(0, "barNumeroDocumento")->texto, "230154090003");
    EXPECT_EQ(Unidos(doc, "txtTrenDesmotado"), "X");
}

TEST_F(LibroBalas, HojaSinBalasSoloLlevaLosRotulos) {
    Ejecutar(
        "INSERT INTO Hojas_Libro_Balas (Id, Numero_Hoja, Tren_Desmotado, Id_Tercero_Personal_Desmotadora, "
        "Fecha_Creacion) VALUES (5, '0001', '1', 9, '2023-10-14 00:00:00')");
    auto informe = informes.LibroBalas(5, "1", "AB123");
    const Documento& doc = informe->Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(Unidos(doc, "txtNumeroBala"), "");
    EXPECT_EQ(Unidos(doc, "Label48"), "Nº Documento:");
}

// Without the company row the bale-book sheet ends with its captions and no bale line, as the register
// sheet does.
TEST_F(LibroBalas, SinProvinciaNiMunicipioLaHojaTerminaSinBalas) {
    SinProvinciaNiMunicipio();
    auto informe = informes.LibroBalas(Hoja("2"), "2", "AB123");
    const Documento& doc = informe->Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(Unidos(doc, "txtNumeroBala"), "");
    EXPECT_EQ(doc.Barra(0, "barNumeroDocumento"), nullptr);
}

}  // namespace
