// The delivery editor left every way a clerk leaves it (close box, Esc, the back arrow): with typed
// changes the one question of its mode; "No" keeps the window and the typing; nothing typed, no
// question.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolBar>
#include <functional>
#include <string>
#include <vector>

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

// Each editable list of the editor holds the focus while the clerk leaves every way, and the editor is
// destroyed at once, as its caller does: nothing reads a list half destroyed (the sanitizers' build stops
// at such a read), the editor unloads and nothing is stored.
TEST_F(SalidaEditorEntrega, ConElFocoEnUnaListaCadaSalidaCierraSinLeerLaListaAMedioDestruir) {
    struct Salida {
        const char* nombre;
        std::function<void(frmGestionRecepcionAlgodon&, QComboBox&)> salir;
    };
    const Salida salidas[] = {
        {"Esc", [](frmGestionRecepcionAlgodon&, QComboBox& l) { Esc(&l); }},
        {"caja de cierre", [](frmGestionRecepcionAlgodon& w, QComboBox&) { w.close(); }},
        {"Alt+F4",
         [](frmGestionRecepcionAlgodon& w, QComboBox&) {
             QCloseEvent cierre;
             QApplication::sendEvent(&w, &cierre);
         }},
        {"Atrás", [](frmGestionRecepcionAlgodon& w,
                     QComboBox&) { BotonBarraDe(w.tlbGestionEntregas, "Atras")->trigger(); }},
    };
    std::vector<std::string> listas;
    {
        auto& w = Abrir(ModoRecepcionAnadir);
        for (QComboBox* c : w.findChildren<QComboBox*>())
            if (c->isEditable() && c->isVisibleTo(&w)) listas.push_back(c->objectName().toStdString());
    }
    ASSERT_FALSE(listas.empty());
    for (const std::string& nombre : listas)
        for (const Salida& s : salidas)
            for (bool tecleado : {false, true}) {
                SCOPED_TRACE(nombre + " " + s.nombre + (tecleado ? " typed" : ""));
                auto& w = Abrir(ModoRecepcionAnadir);
                auto* lista = w.findChild<QComboBox*>(QString::fromStdString(nombre));
                ASSERT_NE(lista, nullptr);
                QApplication::setActiveWindow(&w);
                lista->setFocus();
                pruebas::Procesar();
                ASSERT_TRUE(lista->hasFocus());
                if (tecleado) {
                    lista->setEditText(QStringLiteral("01000001"));
                    ui->ResponderMsgBox(ventanas::vbYes);
                }
                Mensajes();
                s.salir(w, *lista);
                EXPECT_FALSE(w.Cargada());
                EXPECT_EQ(ui->RespuestasPendientes(), 0u);
                f.reset();  // as the list that opened it does once its modal showing ends
                pruebas::Procesar();
                EXPECT_TRUE(ventanas::Formulario::Cargados().empty());
            }
    EXPECT_EQ(Contar("SELECT Id FROM Entregas"), 0) << "nothing stored";
}

// Leaving a box whose value the program writes again in its own form (the proposed "0778" as "000778",
// "9:30" as "09:30") is no change by the clerk: closing then asks nothing. A value typed with another
// meaning still asks.
TEST_F(SalidaEditorEntrega, LoQueElProgramaReescribeASuFormaNoEsUnCambio) {
    const double guardada = EntregaGuardada("00", "000777");
    struct Caso {
        std::string nombre, modo;
        QLineEdit* frmGestionRecepcionAlgodon::*caja;
        std::function<QString(const QString&)> teclear;  // from what the box shows; none: Tab only
        bool pregunta;
    };
    const auto sinCeros = [](const QString& t) { return QString::number(t.toInt()); };
    const Caso casos[] = {
        {"number, Tab only", ModoRecepcionAnadir, &frmGestionRecepcionAlgodon::txtNumeroEntrega, {}, false},
        {"number without its zeros", ModoRecepcionAnadir, &frmGestionRecepcionAlgodon::txtNumeroEntrega,
         sinCeros, false},
        {"another number", ModoRecepcionAnadir, &frmGestionRecepcionAlgodon::txtNumeroEntrega,
         [](const QString&) { return QStringLiteral("9999"); }, true},
        {"time, Tab only", ModoRecepcionModificar, &frmGestionRecepcionAlgodon::txtHora, {}, false},
        {"time without its zero", ModoRecepcionModificar, &frmGestionRecepcionAlgodon::txtHora,
         [](const QString&) { return QStringLiteral("9:30"); }, false},
        {"another time", ModoRecepcionModificar, &frmGestionRecepcionAlgodon::txtHora,
         [](const QString&) { return QStringLiteral("9:45"); }, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto& w = Abrir(c.modo, guardada);
        if (!w.isActiveWindow()) QApplication::setActiveWindow(&w);
        QLineEdit* caja = w.*c.caja;
        caja->setFocus();
        pruebas::Procesar();
        ASSERT_EQ(QApplication::focusWidget(), caja);
        const QString mostrado = caja->text();
        if (c.teclear) caja->setText(c.teclear(mostrado));
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        QApplication::sendEvent(caja, &tab);
        pruebas::Procesar();
        ASSERT_NE(QApplication::focusWidget(), caja);
        if (!c.teclear && caja == w.txtNumeroEntrega)
            EXPECT_EQ(caja->text(), QStringLiteral("00") + mostrado) << "written again with six figures";
        Mensajes();
        if (c.pregunta) ui->ResponderMsgBox(ventanas::vbYes);
        w.close();
        EXPECT_EQ(Mensajes().size(), c.pregunta ? 1u : 0u);
        EXPECT_FALSE(w.Cargada());
    }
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
