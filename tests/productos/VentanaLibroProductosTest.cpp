// The products-book window driven as the user drives it: a sheet added for a product and date with its
// preview, refused without a gin-staff signer, shown, and the last sheet deleted after the question.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "PruebaProductos.h"
#include "productos/frmLibroProductosDesmotacion.h"
#include "shell/SelectorAbierto.h"
#include "shell/basMensajes.h"
#include "ventanas/Rejilla.h"

namespace {

class VentanaLibro : public pruebas::PruebaProductos {
protected:
    void SetUp() override {
        PruebaProductos::SetUp();
        Tercero({.cifNif = "12345678Z", .primer = "GARCÍA", .nombre = "ANA", .personal = true});
        Asiento("S", "E", 700, Dia(3));
        Asiento("S", "S", 200, Dia(3));
        v = std::make_unique<vexa::frmLibroProductosDesmotacion>();
        v->Load();
    }
    void TearDown() override {
        v.reset();
        PruebaProductos::TearDown();
    }
    void Elegir(const std::string& producto) {
        const int i = v->cboTipoProducto->findText(QString::fromStdString(producto));
        ASSERT_GE(i, 0);
        v->cboTipoProducto->setCurrentIndex(i);
        emit v->cboTipoProducto->activated(i);
    }
    std::unique_ptr<vexa::frmLibroProductosDesmotacion> v;
};

// "..." beside the signer opens the picker on the gin staff member typed in the box.
TEST_F(VentanaLibro, ElSelectorDelFirmanteAbreEnElCifTecleado) {
    Tercero({.cifNif = "00000000T", .primer = "ALBA", .nombre = "EVA", .personal = true});
    v->Lista().Pulsar("Añadir");
    T(v->txtCifNif, "12345678z");
    EXPECT_EQ(pruebas::CifAlAbrirSelector(*ui, [&] { v->cmdSeleccionarPersonalDesmotadora_Click(); }),
              "12345678Z");
    EXPECT_EQ(T(v->txtCifNif), "12345678Z");
}

TEST_F(VentanaLibro, AnadirVerYBorrarUnaHoja) {
    v->Lista().Pulsar("Añadir");
    EXPECT_TRUE(v->fraDatosHojaLibro->isVisibleTo(v.get()));
    T(v->txtFechaCreacion, "03/11/2023");
    Elegir("SEMILLAS");
    EXPECT_EQ(T(v->txtNumeroHoja), "0001");
    EXPECT_EQ(T(v->txtTotalEntradas), "700");
    EXPECT_EQ(T(v->txtExistencias), "500");

    // Without a gin-staff signer the sheet is refused and nothing is written.
    v->cmdAnadir->click();
    EXPECT_EQ(Mensajes().size(), 1u);
    EXPECT_EQ(Contar("SELECT Id FROM Libro_Productos_Desmotacion"), 0);

    T(v->txtCifNif, "12345678z");
    v->cmdAnadir->click();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Contar("SELECT Id FROM Libro_Productos_Desmotacion"), 1);
    EXPECT_FALSE(v->fraDatosHojaLibro->isVisibleTo(v.get()));
    EXPECT_EQ(Celdas(*v->grdLibroProductosDesmotacion, "Existencias"), std::vector<std::string>{"500"});
    EXPECT_EQ(Celdas(*v->grdLibroProductosDesmotacion, "Producto"), std::vector<std::string>{"SEMILLAS"});

    v->Lista().Pulsar("Ver");
    EXPECT_EQ(T(v->txtNombreRazonSocial), "GARCÍA , ANA");
    EXPECT_EQ(T(v->txtTotalSalidas), "200");
    EXPECT_FALSE(v->cboTipoProducto->isEnabled());
    v->cmdCerrar->click();

    ui->ResponderMsgBox(vexa::RespuestaSi);
    v->Lista().Pulsar("Borrar");
    EXPECT_EQ(Contar("SELECT Id FROM Libro_Productos_Desmotacion"), 0);
    EXPECT_EQ(Contar("SELECT Id FROM Productos_Desmotacion WHERE Id_Libro_Productos = 0"), 2);
    EXPECT_EQ(v->grdLibroProductosDesmotacion->Filas(), 0);
}

}  // namespace
