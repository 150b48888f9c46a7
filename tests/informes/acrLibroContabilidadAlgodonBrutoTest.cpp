// ANEXO 5, the raw-cotton book sheet: the worked example of a sheet with two entries and an exit (the
// line carried forward, running totals and stock, the day's summary), the document number and the
// security code as barcodes a reader scans, the signer block, and a sheet without movements.
#include <gtest/gtest.h>

#include "BaseInformes.h"
#include "Informes/Informes.h"
#include "vb/Fecha.h"

using namespace informes;
using pruebas::Unidos;

namespace {

class LibroAlgodonBruto : public pruebas::PruebaInformes {
protected:
    void SetUp() override {
        PruebaInformes::SetUp();
        Ejecutar("UPDATE Configuracion_VEXA_Desmotadora SET Campaña = '2016', Codigo_Factoria = '29'");
        Ejecutar(
            "INSERT INTO Terceros (Id, Cif_Nif, Primer_Apellido_Razon_Social, Segundo_Apellido, Nombre, "
            "Es_Personal_Desmotadora) VALUES (20000000001, '12345678Z', 'GARCIA', 'LOPEZ', 'ANA', -1)");
        // Carried forward: entries 1000, exits 400, opening stock 600.
        Ejecutar(
            "INSERT INTO Libro_Contabilidad_Algodon (Id, Fecha, Numero_Hoja, Total_Hoja_Salidas, "
            "Total_Hoja_Entradas, Acumulado_Anterior_Salidas, Acumulado_Anterior_Entradas, Existencias, "
            "Id_Personal_Desmotadora, Numero_Paquete_SSCC) VALUES (?, ?, '0007', 300, 700, 400, 1000, 600, "
            "20000000001, 0)",
            {Hoja, vb::Variant(vb::DateSerial(2016, 10, 3))});
    }
    void Movimiento(const std::string& es, long cantidad, const std::string& concepto, double libro = Hoja) {
        Ejecutar(
            "INSERT INTO Contabilidad_Algodon (Id, Fecha_Asiento, Entrada_Salida, Concepto, Cantidad, "
            "Id_Libro_Contabilidad, Id_Relacion_Entrada) VALUES (?, ?, ?, ?, ?, ?, 0)",
            {vb::Variant(30000000000.0 + ++n_), vb::Variant(vb::DateSerial(2016, 10, 3)), es, concepto,
             vb::Variant(cantidad), vb::Variant(libro)});
    }
    static constexpr double Hoja = 29000000001.0;
    long n_ = 0;
};

TEST_F(LibroAlgodonBruto, EntradasYSalidasConAcumuladosExistenciasYResumen) {
    Movimiento("E", 500, "LIBRO REGISTRO ENTRADAS Nº : 290007");
    Movimiento("S", 300, "HOJA LIBRO BALAS 0003");
    Movimiento("E", 200, "AJUSTE");
    Movimiento("S", 50, "OTRA HOJA", 0);  // booked on no sheet: not printed
    auto informe = informes.LibroContabilidadAlgodonBruto(Hoja, "54321");
    const Documento& doc = informe->Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(doc.nombre, "Libro de Contabilidad de Existencias de Algodon sin Desmotar");
    EXPECT_EQ(doc.ContarBandas(0, "Detail"), 5);
    // Entries by quantity, then the exit; the running values come from the lines printed.
    EXPECT_EQ(Unidos(doc, "txtObservaciones"), "Acc. Anterior|Resumen Día");
    EXPECT_EQ(Unidos(doc, "txtAlbaranEntrada"), "AJUSTE|LIBRO REGISTRO ENTRADAS Nº : 290007");
    EXPECT_EQ(Unidos(doc, "txtPesoEntrada"), "200|500");
    EXPECT_EQ(Unidos(doc, "txtAcumuladoEntrada"), "1.000|1.200|1.700|1.700");
    EXPECT_EQ(Unidos(doc, "txtAlbaranSalida"), "HOJA LIBRO BALAS 0003");
    EXPECT_EQ(Unidos(doc, "txtPesoSalida"), "300");
    EXPECT_EQ(Unidos(doc, "txtAcumuladoSalida"), "400|700|700");
    EXPECT_EQ(Unidos(doc, "txtExistencias"), "600|800|1.300|1.000|1.000");
    // Header: the whole campaign in the readable number, no print number; the barcode the key.
    EXPECT_EQ(Unidos(doc, "txtNumeroDocumentoCabecera"), "2016 - 29 00 0007");
    EXPECT_EQ(Unidos(doc, "txtFechaCabecera"), "03/10/2016");
    ASSERT_NE(doc.Barra(0, "barNumeroDocumento"), nullptr);
    EXPECT_EQ(doc.Barra(0, "barNumeroDocumento")->texto, "162921000007");
    EXPECT_EQ(doc.Barra(0, "barCodigoSeguridad")->texto, "543210100");
    EXPECT_EQ(pruebas::Leidos(doc, 0, 300, base->Carpeta() / "anexo5.png"),
              (std::set<std::string>{"162921000007", "543210100"}));
    // Company and signer: a plain join of the signer's name, the place and date in capitals.
    EXPECT_EQ(Unidos(doc, "txtNombrePersonal"), "ANA GARCIA LOPEZ");
    EXPECT_EQ(Unidos(doc, "txtNifPersonal"), "12345678Z");
    EXPECT_EQ(Unidos(doc, "txtFechaFirma"), "Mérida, 03 de OCTUBRE de 2016");
    EXPECT_EQ(Unidos(doc, "txtMunicipioAlmacen"), "Mérida");
    pruebas::ComprobarVolcado(doc, "acrLibroContabilidadAlgodonBruto");
}

TEST_F(LibroAlgodonBruto, UnaE_MinusculaEsSalidaYUnaHojaSinMovimientosSoloResume) {
    Movimiento("e", 100, "MINUSCULA");
    auto informe = informes.LibroContabilidadAlgodonBruto(Hoja, "11111");
    const Documento& doc = informe->Ejecutar();
    EXPECT_EQ(Unidos(doc, "txtAlbaranSalida"), "MINUSCULA");
    EXPECT_EQ(Unidos(doc, "txtExistencias"), "600|500|500");

    Ejecutar("DELETE FROM Contabilidad_Algodon");
    auto vacio = informes.LibroContabilidadAlgodonBruto(Hoja, "11111");
    const Documento& sin = vacio->Ejecutar();
    EXPECT_EQ(sin.ContarBandas(0, "Detail"), 1);
    EXPECT_EQ(Unidos(sin, "txtObservaciones"), "Resumen Día");
    EXPECT_EQ(Unidos(sin, "txtExistencias"), "0");
    EXPECT_EQ(Unidos(sin, "txtNombrePersonal"), "");
}

// Without the company row the sheet still ends: its movements between the two lines, no gin data.
TEST_F(LibroAlgodonBruto, SinProvinciaNiMunicipioLaHojaTermina) {
    SinProvinciaNiMunicipio();
    Movimiento("E", 500, "ENTRADA");
    auto informe = informes.LibroContabilidadAlgodonBruto(Hoja, "54321");
    const Documento& doc = informe->Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(Unidos(doc, "txtObservaciones"), "Acc. Anterior|Resumen Día");
    EXPECT_EQ(Unidos(doc, "txtAlbaranEntrada"), "ENTRADA");
    EXPECT_EQ(Unidos(doc, "txtNombreEmpresa") + Unidos(doc, "lblCodigoFactoria"), "");
    EXPECT_EQ(doc.Barra(0, "barNumeroDocumento"), nullptr);
}

}  // namespace
