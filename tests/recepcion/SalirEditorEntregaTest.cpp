// The delivery editor left every way a clerk leaves it (close box, Esc, the back arrow): with typed
// changes the one question of its mode; "No" keeps the window and the typing; nothing typed, no
// question.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QToolBar>

#include "PruebaRecepcion.h"
#include "shell/VentanaLista.h"

namespace {

using namespace vexa;

using SalidaEditorEntrega = pruebas::PruebaRecepcion;

void Esc(QWidget* campo) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::sendEvent(campo, &e);
    if (!e.isAccepted()) QApplication::sendEvent(campo->window(), &e);
}

TEST_F(SalidaEditorEntrega, CadaSalidaHaceLaPreguntaDeSuModoSiHayCambios) {
    const double guardada = EntregaGuardada("00", "000777");
    struct Salida {
        const char* nombre;
        std::function<void(frmGestionRecepcionAlgodon&)> salir;
    };
    const Salida salidas[] = {
        {"caja de cierre", [](frmGestionRecepcionAlgodon& w) { w.close(); }},
        {"Esc", [](frmGestionRecepcionAlgodon& w) { Esc(w.txtObservacionesTransporte); }},
        {"Atrás",
         [](frmGestionRecepcionAlgodon& w) { BotonBarraDe(w.tlbGestionEntregas, "Atras")->trigger(); }},
    };
    struct Modo {
        std::string modo, pregunta;
    };
    const Modo modos[] = {
        {ModoRecepcionAnadir, "¿Desea cancelar la operación de alta de la Entrega?"},
        {ModoRecepcionModificar, "¿Desea cancelar la operación de modificación de la Entrega?"},
    };
    for (const Modo& m : modos)
        for (const Salida& s : salidas) {
            SCOPED_TRACE(m.modo + " " + s.nombre);
            // Nothing typed: it closes without a question.
            auto* w = &Abrir(m.modo, guardada);
            Mensajes();
            s.salir(*w);
            EXPECT_TRUE(Mensajes().empty());
            EXPECT_FALSE(w->Cargada());

            w = &Abrir(m.modo, guardada);
            T(w->txtObservacionesTransporte, "LLEGA CON LONA");
            Mensajes();
            ui->ResponderMsgBox(ventanas::vbNo);
            s.salir(*w);
            ASSERT_EQ(ui->Mensajes().size(), 1u);
            EXPECT_EQ(ui->Mensajes()[0].texto, m.pregunta);
            EXPECT_EQ(ui->Mensajes()[0].estilo,
                      ventanas::vbYesNo | ventanas::vbQuestion | ventanas::vbDefaultButton2);
            Mensajes();
            EXPECT_TRUE(w->Cargada());
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(T(w->txtObservacionesTransporte), "LLEGA CON LONA");

            // The growers of a new multiple delivery count as typed, and go with the abandoned document.
            if (m.modo == ModoRecepcionAnadir) CultivadoresEntregaModificados = true;
            ui->ResponderMsgBox(ventanas::vbYes);
            s.salir(*w);
            EXPECT_EQ(Mensajes().size(), 1u);
            EXPECT_FALSE(w->Cargada());
            EXPECT_FALSE(w->isVisible());
            EXPECT_FALSE(CultivadoresEntregaModificados);
        }
    EXPECT_EQ(Contar("SELECT Id FROM Entregas"), 1) << "nothing stored";
}

TEST_F(SalidaEditorEntrega, VerSeCierraSinPregunta) {
    auto& ver = Abrir(ModoRecepcionVer, EntregaGuardada("00", "000777"));
    T(ver.txtObservacionesTransporte, "CAMBIADO");
    Mensajes();
    ver.close();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_FALSE(ver.Cargada());
}

}  // namespace
