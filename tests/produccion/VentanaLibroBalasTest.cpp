// The bale-book window driven through its widgets: a sheet added from the frame, the list reloaded
// on "Cancelar", and the deletion of the last sheet after the confirmation.
#include "PruebaProduccion.h"
#include "produccion/frmLibroBalas.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace pruebas {
namespace {

class VentanaLibroBalasTest : public PruebaProduccion {};

TEST_F(VentanaLibroBalasTest, AnadirVolverYBorrarLaUltimaHoja) {
    Bala("1", 1, "14/10/2023", 100);
    Bala("1", 2, "14/10/2023", 150);
    vexa::LibroBalasFibra = true;
    vexa::frmLibroBalas w;
    w.Load();
    EXPECT_EQ(w.grdLibroBalas->Filas(), 0);
    EXPECT_FALSE(vexa::BotonHabilitado(w.tlbLibroBalas, "Borrar"));

    w.AccionAñadir();
    EXPECT_EQ(ventanas::Texto(w.txtFechaCreacion), "15/10/2023");
    EXPECT_EQ(ventanas::Texto(w.txtNumeroHoja), "0001");
    w.txtFechaCreacion->setText("14/10/2023");
    w.txtTrenDesmotado->setText("1");
    w.txtNiFPersonalDesmotadora->setText("12345678Z");
    w.cmdAñadir_Click();
    EXPECT_TRUE(w.HojaAñadida());
    EXPECT_EQ(Contar("SELECT Id FROM Hojas_Libro_Balas"), 1);
    // Ready for the next sheet: yesterday's date and no stand.
    EXPECT_EQ(ventanas::Texto(w.txtFechaCreacion), "14/10/2023");
    EXPECT_EQ(ventanas::Texto(w.txtTrenDesmotado), "");

    w.cmdCancelar_Click();
    ASSERT_EQ(w.grdLibroBalas->Filas(), 1);
    EXPECT_EQ(Celdas(*w.grdLibroBalas, "PesoHoja"), std::vector<std::string>{"250"});

    ui->ResponderMsgBox(ventanas::vbNo);
    w.AccionBorrar();
    EXPECT_EQ(Contar("SELECT Id FROM Hojas_Libro_Balas"), 1);
    ui->ResponderMsgBox(ventanas::vbYes);
    w.AccionBorrar();
    EXPECT_EQ(Contar("SELECT Id FROM Hojas_Libro_Balas"), 0);
    EXPECT_EQ(Contar("SELECT Id FROM Productos_Desmotacion"), 0);
    EXPECT_EQ(w.grdLibroBalas->Filas(), 0);
}

TEST_F(VentanaLibroBalasTest, UnRechazoDejaElMarcoComoEstaba) {
    vexa::LibroBalasFibra = false;
    vexa::frmLibroBalas w;
    w.Load();
    w.AccionAñadir();
    w.txtTrenDesmotado->setText("8");
    w.txtNiFPersonalDesmotadora->setText("12345678Z");
    w.cmdAñadir_Click();
    EXPECT_FALSE(w.HojaAñadida());
    EXPECT_EQ(ventanas::Texto(w.txtTrenDesmotado), "8");
    EXPECT_EQ(Contar("SELECT Id FROM Hojas_Libro_Balas"), 0);
}

}  // namespace
}  // namespace pruebas
