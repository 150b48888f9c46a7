// A gin database just made as ./run.sh makes it (the gin's province and municipality given, nothing
// else set up by hand): the lot sheet and the bale-stock listing print whole from the first day.
#include <gtest/gtest.h>

#include "BaseInformes.h"
#include "Comun.h"
#include "Informes/Informes.h"
#include "vb/Conversion.h"

using pruebas::Unidos;

namespace {

class BaseNueva : public pruebas::PruebaInformes {
protected:
    // Replaces the inherited SetUp without calling it, so none of its UPDATEs run and the
    // addresses come only from `datos`. The inherited TearDown still applies. The database has to
    // exist before `informes` is given its connection.
    void SetUp() override {
        auto datos = comun::BaseDatosPrueba::DatosPrueba();
        datos.cifEmpresa = "B12345674";
        datos.codigoProvincia = "41";
        datos.codigoMunicipio = "091";
        base.emplace(datos);
        informes.Conexion(base->Conexion());
    }
};

TEST_F(BaseNueva, LaEmpresaTieneProvinciaYMunicipio) {
    ado::Recordset rs;
    rs.Open(vexarep::ConsultaEmpresa(vexarep::FormaEmpresa::CuatroTablas), Cnx());
    // An ASSERT, so that with no company row the test ends here instead of reading fields past the
    // end.
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(vb::Texto(rs["DesmotadoraProvincia"]), "SEVILLA");
    EXPECT_EQ(vb::Texto(rs["DesmotadoraMunicipio"]), "SEVILLA");
    EXPECT_EQ(vb::Texto(rs["MunicipioFabrica"]), "SEVILLA");
}

TEST_F(BaseNueva, LaHojaDeLoteSaleCompleta) {
    const double id = NuevoLote("0", "00001", "0", "SM-1", "0", 2);
    // The bales go in backwards, 00002 before 00001, yet are expected in ascending order, so the
    // sheet cannot simply follow insertion order. Each printed number joins gin, bale train and
    // bale number: "01" + "1" + "00001" gives 01100001. The lot has train "0", hence "01 0 00001".
    NuevaBala(id, "1", "00002");
    NuevaBala(id, "1", "00001");
    auto informe = informes.HojaLote(id);
    const informes::Documento& doc = informe->Ejecutar();
    EXPECT_EQ(Unidos(doc, "txtCabeceraNombreFactoria"), "DESMOTADORA DE PRUEBA");
    EXPECT_EQ(Unidos(doc, "txtNumeroLote"), "01 0 00001");
    EXPECT_EQ(Unidos(doc, "txtNumeroBala"), "01100001|01100002");
    EXPECT_EQ(Unidos(doc, "txtMunicipioFactoria"), "SEVILLA");
    EXPECT_EQ(Unidos(doc, "txtProvinciaFactoria"), "SEVILLA");
}

TEST_F(BaseNueva, ElStockDeBalasLlevaLaCabeceraDeLaFactoria) {
    // Here the bale number is stored already joined, all eight digits.
    NuevaBalaStock("01100001", "F", "P", 230);
    auto informe = informes.StockBalas();
    const informes::Documento& doc = informe->Ejecutar();
    EXPECT_EQ(Unidos(doc, "lblCodigoFactoria"), "01");
    EXPECT_EQ(Unidos(doc, "txtCabeceraNombreFactoria"), "DESMOTADORA DE PRUEBA");
    EXPECT_EQ(Unidos(doc, "txtNumeroBala"), "01100001");
    EXPECT_EQ(Unidos(doc, "txtTotalNumeroBalas"), "1");
}

}  // namespace
