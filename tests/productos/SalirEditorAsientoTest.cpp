// Esc in the product entry editor does what its closing button does: "Cancelar" while adding or
// modifying, "Cerrar" while viewing; once the bales were changed neither is offered and Esc keeps
// the window.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "PruebaProductos.h"
#include "productos/frmContabilidadProductos.h"

namespace {

using SalidaEditorAsiento = pruebas::PruebaProductos;

TEST_F(SalidaEditorAsiento, EscCierraComoSuBotonDeCierre) {
    vexa::IdAsientoProductosActual = Asiento("S", "S", -500);
    for (const char* modo : {"Añadir", "Ver", "Modificar"}) {
        SCOPED_TRACE(modo);
        vexa::ModoGestionContabilidadProductos = modo;
        vexa::frmGestionContabilidadProductos e;
        e.Show();
        pruebas::Procesar();
        T(e.txtNumeroAlbaran, "V-1");
        if (std::string(modo) == "Modificar") {
            // After "&Modificar Balas Asociadas" the entry must be saved: no closing button is shown.
            e.cmdCancelar->hide();
            e.cmdCerrar->hide();
        }
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        QApplication::sendEvent(e.txtNumeroAlbaran, &esc);
        if (!esc.isAccepted()) QApplication::sendEvent(&e, &esc);
        EXPECT_EQ(e.Cargada(), std::string(modo) == "Modificar");
        EXPECT_EQ(Contar("SELECT Id FROM Productos_Desmotacion WHERE Numero_Albaran = 'V-1'"), 0);
    }
}

}  // namespace
