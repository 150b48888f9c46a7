// The event mapping: LostFocus/Validate deferred until the focus change completed and never
// re-entered, KeyPress codes and focus chains, combo Click without firing on fills, guards.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <string>
#include <vector>

#include "Comun.h"
#include "vb/ErrorVB.h"
#include "ventanas/Eventos.h"

using namespace ventanas;
using pruebas::Procesar;

namespace {

class Campos : public pruebas::ConGuion {
protected:
    // "02" typed into `lista` (left at "01"), then another program's window takes the activation.
    void TeclearYPerderLaActivacion(QComboBox* lista, QWidget& otra, std::vector<std::string>& hechos) {
        {
            SilenciarEventos s(lista);
            lista->setCurrentIndex(0);
        }
        QApplication::setActiveWindow(&ventana);
        lista->setFocus(Qt::OtherFocusReason);
        Procesar();
        hechos.clear();
        lista->setEditText("02");
        QApplication::setActiveWindow(&otra);
        Procesar();
    }
    void SetUp() override {
        ConGuion::SetUp();
        auto* l = new QVBoxLayout(&ventana);
        for (auto** c : {&a, &b, &c}) {
            *c = new QLineEdit(&ventana);
            l->addWidget(*c);
        }
        cmdCancelar = new QPushButton("Cancelar", &ventana);
        l->addWidget(cmdCancelar);
        ventana.show();
        Procesar();
        if (!ventana.isActiveWindow()) QApplication::setActiveWindow(&ventana);
        ASSERT_TRUE(ventana.isActiveWindow());
    }

    // The field loses the focus because a window came over it (a message box), not to another field.
    static void PierdeLaVentana(QWidget* w) {
        QFocusEvent e(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(w, &e);
    }

    static void Teclear(QWidget* w, int tecla, const QString& texto = {},
                        Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, tecla, m, texto);
        QApplication::sendEvent(w, &e);
    }

    QWidget ventana;
    QLineEdit *a = nullptr, *b = nullptr, *c = nullptr;
    QPushButton* cmdCancelar = nullptr;
};

}  // namespace

TEST_F(Campos, LostFocusCorreCuandoElCambioDeFocoHaTerminado) {
    int veces = 0;
    QWidget* focoEnManejador = nullptr;
    AlPerderFoco(a, [&] {
        ++veces;
        focoEnManejador = QApplication::focusWidget();
    });
    a->setFocus();
    b->setFocus();
    EXPECT_EQ(veces, 0);
    Procesar();
    EXPECT_EQ(veces, 1);
    EXPECT_EQ(focoEnManejador, b);
}

TEST_F(Campos, ElMensajeDeLostFocusNoVuelveAEntrar) {
    int veces = 0;
    AlPerderFoco(a, [&] {
        ++veces;
        UI().MsgBox("Se esperaba un valor numérico.\n\r", vbInformation);
        a->setFocus();
    });
    // While the box is up the focus goes to it and, meanwhile, moves between the fields.
    ui->ResponderMsgBox(vbOK, [&] {
        PierdeLaVentana(a);
        a->setFocus();
        b->setFocus();
        Procesar();
        a->setFocus();
        Procesar();
    });
    a->setFocus();
    b->setFocus();
    Procesar();
    Procesar();
    EXPECT_EQ(veces, 1);
    EXPECT_EQ(ui->Mensajes().size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), a);

    // The guard holds only while the handler runs: the next leave checks again.
    ui->ResponderMsgBox(vbOK);
    c->setFocus();
    Procesar();
    EXPECT_EQ(veces, 2);
}

TEST_F(Campos, ValidateDevuelveElFocoYCausesValidationLoEvita) {
    int validaciones = 0, perdidas = 0;
    AlValidar(a, [&] {
        ++validaciones;
        return false;
    });
    AlPerderFoco(a, [&] { ++perdidas; });
    a->setFocus();
    b->setFocus();
    Procesar();
    EXPECT_EQ(validaciones, 1);
    EXPECT_EQ(perdidas, 0);
    EXPECT_EQ(QApplication::focusWidget(), a);

    cmdCancelar->setProperty("CausesValidation", false);
    cmdCancelar->setFocus();
    Procesar();
    EXPECT_EQ(validaciones, 1);
    EXPECT_EQ(perdidas, 1);
    EXPECT_EQ(QApplication::focusWidget(), cmdCancelar);
}

// A click that comes before the leave of the field it took the focus from (pressed and released at
// once): the leave runs first; a refused value keeps the focus and stops the click, so a save that
// checks the same value again never tells the refusal a second time.
TEST_F(Campos, UnClicRapidoEsperaALaValidacionDelCampoQueDejo) {
    auto* cmdAceptar = new QPushButton("Aceptar", &ventana);
    ventana.layout()->addWidget(cmdAceptar);
    bool valido = false;
    int validaciones = 0, clics = 0, cancelados = 0;
    AlValidar(a, [&] {
        ++validaciones;
        return valido;
    });
    AlHacerClic(cmdAceptar, [&] { ++clics; });
    AlHacerClic(cmdCancelar, [&] { ++cancelados; });
    cmdCancelar->setProperty("CausesValidation", false);
    struct Caso {
        bool valido;
        QPushButton* boton;
        int validaciones, clics, cancelados;
        QWidget* foco;
    };
    const Caso casos[] = {
        {false, cmdAceptar, 1, 0, 0, a},
        {true, cmdAceptar, 2, 1, 0, cmdAceptar},
        {false, cmdCancelar, 2, 1, 1, cmdCancelar},  // "Cancelar" does not make the field validate
    };
    for (const Caso& caso : casos) {
        valido = caso.valido;
        a->setFocus();
        Procesar();
        caso.boton->setFocus(Qt::MouseFocusReason);  // the press
        caso.boton->click();                         // the release, before the queued leave
        Procesar();
        EXPECT_EQ(validaciones, caso.validaciones);
        EXPECT_EQ(clics, caso.clics);
        EXPECT_EQ(cancelados, caso.cancelados);
        EXPECT_EQ(QApplication::focusWidget(), caso.foco);
    }
}

// A tool bar's action triggered before the leave of the field the clerk left: the action itself, not
// the field the focus went to, says whether the field validates first; a back arrow runs only the
// leave, so a value a validation would fill in never counts as typed.
TEST_F(Campos, LaAccionDeLaBarraDecideSiElCampoQueSeDejoValida) {
    auto* barra = new QToolBar(&ventana);
    ventana.layout()->addWidget(barra);
    QAction* guardar = barra->addAction(QStringLiteral("Guardar"));
    QAction* atras = barra->addAction(QStringLiteral("Atrás"));
    atras->setProperty("CausesValidation", false);
    int validaciones = 0, perdidas = 0;
    std::vector<std::string> hechos;
    AlValidar(a, [&] {
        ++validaciones;
        return true;
    });
    AlPerderFoco(a, [&] { ++perdidas; });
    AlHacerClic(guardar, [&] { hechos.push_back("guardar"); });
    AlHacerClic(atras, [&] { hechos.push_back("atras"); });
    struct Caso {
        QAction* accion;
        int validaciones, perdidas;
        const char* hecho;
    };
    const Caso casos[] = {
        {guardar, 1, 1, "guardar"}, {atras, 1, 2, "atras"},  // no validation, the leave alone
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.hecho);
        a->setFocus();
        Procesar();
        b->setFocus();  // the leave of `a` waits in the queue
        hechos.clear();
        caso.accion->trigger();
        EXPECT_EQ(validaciones, caso.validaciones);
        EXPECT_EQ(perdidas, caso.perdidas);
        EXPECT_EQ(hechos, std::vector<std::string>{caso.hecho});
        Procesar();
        EXPECT_EQ(validaciones, caso.validaciones);  // run once, not again from the queue
    }
}

TEST_F(Campos, NoHayLostFocusSiLaVentanaPierdeElFocoOEstaSilenciado) {
    int veces = 0;
    AlPerderFoco(a, [&] { ++veces; });
    a->setFocus();
    PierdeLaVentana(a);
    Procesar();
    EXPECT_EQ(veces, 0);
    {
        SilenciarEventos s(a);
        a->setFocus();
        b->setFocus();
        Procesar();
    }
    EXPECT_EQ(veces, 0);
}

TEST_F(Campos, GotFocusSeleccionaElTexto) {
    SeleccionarAlEntrar(a);
    a->setText("hola");
    a->deselect();
    b->setFocus();
    a->setFocus(Qt::MouseFocusReason);
    Procesar();
    EXPECT_EQ(a->selectedText(), QStringLiteral("hola"));
}

TEST_F(Campos, EnterPasaAlCampoSiguienteYTabSigueLaVentana) {
    CadenaDeFoco({a, b, c});
    a->setFocus();
    Teclear(a, Qt::Key_Return, "\r");
    EXPECT_EQ(QApplication::focusWidget(), b);
    Teclear(b, Qt::Key_Return, "\r");
    EXPECT_EQ(QApplication::focusWidget(), c);  // one field on, not two
    Teclear(c, Qt::Key_Return, "\r");
    EXPECT_EQ(QApplication::focusWidget(), c);  // the end of the chain
}

// An Enter chain that leaves out a box (or runs back up the window) is Enter's only: Tab goes on to
// the next box as they stand, so no box is out of its reach.
TEST_F(Campos, TabNoSigueLaCadenaDeEnter) {
    CadenaDeFoco({a, c, a});
    a->setFocus();
    Teclear(a, Qt::Key_Return, "\r");
    EXPECT_EQ(QApplication::focusWidget(), c);
    Teclear(c, Qt::Key_Tab, "\t");
    EXPECT_EQ(QApplication::focusWidget(), cmdCancelar);
    a->setFocus();
    Teclear(a, Qt::Key_Tab, "\t");
    EXPECT_EQ(QApplication::focusWidget(), b);
    Teclear(b, Qt::Key_Tab, "\t");
    EXPECT_EQ(QApplication::focusWidget(), c);
}

TEST_F(Campos, KeyPressRecibeKeyAsciiYPuedeCambiarloOAnularlo) {
    std::vector<int> codigos;
    AlPulsarTecla(c, [&](int& k) {
        codigos.push_back(k);
        if (k == 'x') k = 0;
        if (k >= 'a' && k <= 'z') k -= 32;
    });
    c->setFocus();
    Teclear(c, Qt::Key_X, "x");
    Teclear(c, Qt::Key_B, "b");
    Teclear(c, Qt::Key_Ntilde, "ñ");
    Teclear(c, Qt::Key_Escape);
    Teclear(c, Qt::Key_A, "\x01", Qt::ControlModifier);
    Teclear(c, Qt::Key_Left);  // raises no KeyPress
    EXPECT_EQ(codigos, (std::vector<int>{'x', 'b', 241, 27, 1}));
    EXPECT_EQ(c->text(), QStringLiteral("Bñ"));
}

TEST(KeyAscii, CodigosDelOriginal) {
    struct Caso {
        int tecla;
        int mod;
        const char* texto;
        int codigo;
    };
    const Caso casos[] = {
        {Qt::Key_Return, 0, "\r", 13},
        {Qt::Key_Enter, 0, "\r", 13},
        {Qt::Key_Escape, 0, "\x1b", 27},
        {Qt::Key_Tab, 0, "\t", 9},
        {Qt::Key_Backspace, 0, "\b", 8},
        {Qt::Key_A, Qt::ControlModifier, "", 1},
        {Qt::Key_V, Qt::ControlModifier, "", 22},
        {Qt::Key_U, Qt::ControlModifier, "", 21},
        {Qt::Key_A, 0, "a", 97},
        {Qt::Key_A, Qt::ShiftModifier, "A", 65},
        {Qt::Key_Ntilde, 0, "ñ", 241},
        {Qt::Key_Oacute, 0, "Ó", 211},
        {Qt::Key_Space, 0, " ", 32},
        {Qt::Key_Left, 0, "", 0},
        {Qt::Key_F1, 0, "", 0},
        {Qt::Key_Delete, 0, "\x7f", 0},
    };
    for (const auto& c : casos) EXPECT_EQ(KeyAsciiDe(c.tecla, c.mod, c.texto), c.codigo) << c.tecla;
}

TEST_F(Campos, ClicDeComboNoSaltaAlLlenarloYSiAlElegir) {
    QComboBox combo(&ventana);
    int clics = 0;
    AlHacerClic(&combo, [&] { ++clics; });
    AnadirElemento(&combo, "Todos", 10);
    AnadirElemento(&combo, "Arriba", 20);
    AnadirElemento(&combo, "Abajo", 30);
    EXPECT_EQ(ListIndex(&combo), -1);  // nothing chosen by the fill
    EXPECT_EQ(clics, 0);
    ListIndex(&combo, 0);
    EXPECT_EQ(clics, 1);
    EXPECT_EQ(ItemData(&combo, ListIndex(&combo)), 10);
    {
        SilenciarEventos s(&combo);
        ListIndex(&combo, 2);
    }
    EXPECT_EQ(clics, 1);
    AnadirElemento(&combo, "Otro");
    EXPECT_EQ(ListIndex(&combo), 2);  // adding keeps the choice
    VaciarCombo(&combo);
    EXPECT_EQ(ListIndex(&combo), -1);
    EXPECT_EQ(clics, 1);
}

// A number typed in a list is taken as its choice whenever the list's box loses the focus, also when
// the window only loses the activation (another program's window comes over it). The list's Click waits
// for the clerk to leave the list: by Tab, by a press on a button (which goes on after it), or by a click
// of a button reached while the window was inactive (the leave was never seen). A refusal stops that
// click; a button that causes no validation drops the waiting Click; a newer choice replaces it.
TEST_F(Campos, LaEleccionTecleadaEsperaAQueSeDejeLaListaSiLaVentanaPierdeLaActivacion) {
    auto* lista = new QComboBox(&ventana);
    lista->setEditable(true);
    auto* cmdAceptar = new QPushButton("Aceptar", &ventana);
    ventana.layout()->addWidget(lista);
    ventana.layout()->addWidget(cmdAceptar);
    AnadirElemento(lista, "01");
    AnadirElemento(lista, "02");
    cmdCancelar->setProperty("CausesValidation", false);
    bool rechazar = false;
    std::vector<std::string> hechos;
    AlHacerClic(lista, [&] {
        hechos.push_back("lista " + lista->currentText().toStdString());
        if (rechazar) a->setFocus(Qt::OtherFocusReason);
    });
    AlHacerClic(cmdAceptar, [&] { hechos.push_back("aceptar"); });
    AlHacerClic(cmdCancelar, [&] { hechos.push_back("cancelar"); });
    QWidget otra;
    otra.show();

    enum class Salida { Tab, Pulsar, ClicSinSalida, OtraEleccion };
    struct Caso {
        const char* nombre;
        Salida salida;
        QPushButton* boton;
        bool rechazar;
        std::vector<std::string> hechos;
        QWidget* foco;
    };
    const Caso casos[] = {
        {"Tab", Salida::Tab, nullptr, false, {"lista 02"}, nullptr},
        {"press on Aceptar", Salida::Pulsar, cmdAceptar, false, {"lista 02", "aceptar"}, cmdAceptar},
        {"press on Aceptar, refused", Salida::Pulsar, cmdAceptar, true, {"lista 02"}, a},
        {"click reached while inactive",
         Salida::ClicSinSalida,
         cmdAceptar,
         false,
         {"lista 02", "aceptar"},
         cmdAceptar},
        {"click reached while inactive, refused", Salida::ClicSinSalida, cmdAceptar, true, {"lista 02"}, a},
        {"Cancelar reached while inactive",
         Salida::ClicSinSalida,
         cmdCancelar,
         false,
         {"cancelar"},
         cmdCancelar},
        {"a newer choice", Salida::OtraEleccion, nullptr, false, {"lista 01"}, nullptr},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        rechazar = caso.rechazar;
        // Another program's window takes the activation, and gives it back.
        TeclearYPerderLaActivacion(lista, otra, hechos);
        EXPECT_TRUE(hechos.empty());
        if (caso.salida == Salida::ClicSinSalida) caso.boton->setFocus(Qt::MouseFocusReason);
        QApplication::setActiveWindow(&ventana);
        Procesar();
        EXPECT_TRUE(hechos.empty());
        switch (caso.salida) {
            case Salida::Tab:
                b->setFocus(Qt::TabFocusReason);
                break;
            case Salida::Pulsar:
                caso.boton->setFocus(Qt::MouseFocusReason);  // the press; its click follows the question
                break;
            case Salida::ClicSinSalida:
                caso.boton->click();
                break;
            case Salida::OtraEleccion:
                ListIndex(lista, 0);
                b->setFocus(Qt::TabFocusReason);
                break;
        }
        Procesar();
        EXPECT_EQ(hechos, caso.hechos);
        if (caso.foco) EXPECT_EQ(QApplication::focusWidget(), caso.foco);
    }
}

// A tool bar's button takes no focus: its click never leaves the list. Whichever way its action is
// triggered (a click of its button, its shortcut or code), a choice that waits in a list of its window
// is taken first, as a push button's click takes it; a refusal stops the action, and an action that
// causes no validation (a back arrow) drops the choice.
TEST_F(Campos, LaBarraDeHerramientasTomaLaEleccionQueEspera) {
    auto* barra = new QToolBar(&ventana);
    auto* lista = new QComboBox(&ventana);
    lista->setEditable(true);
    ventana.layout()->addWidget(barra);
    ventana.layout()->addWidget(lista);
    AnadirElemento(lista, "01");
    AnadirElemento(lista, "02");
    QAction* guardar = barra->addAction(QStringLiteral("Guardar"));
    QAction* atras = barra->addAction(QStringLiteral("Atrás"));
    atras->setProperty("CausesValidation", false);
    bool rechazar = false;
    std::vector<std::string> hechos;
    AlHacerClic(lista, [&] {
        hechos.push_back("lista " + lista->currentText().toStdString());
        if (rechazar) a->setFocus(Qt::OtherFocusReason);
    });
    AlHacerClic(guardar, [&] { hechos.push_back("guardar"); });
    AlHacerClic(atras, [&] { hechos.push_back("atras"); });
    QWidget otra;
    otra.show();
    Procesar();

    struct Caso {
        const char* nombre;
        QAction* accion;
        bool conBoton;  // its tool button clicked, or the action triggered (its shortcut, code)
        bool rechazar;
        std::vector<std::string> hechos;
        QWidget* foco;
    };
    const Caso casos[] = {
        {"its button clicked", guardar, true, false, {"lista 02", "guardar"}, lista},
        {"its button clicked, refused", guardar, true, true, {"lista 02"}, a},
        {"triggered", guardar, false, false, {"lista 02", "guardar"}, lista},
        {"back arrow", atras, true, false, {"atras"}, lista},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        rechazar = caso.rechazar;
        TeclearYPerderLaActivacion(lista, otra, hechos);
        // The list's box took the typed item as it lost the focus; its Click waits.
        ASSERT_EQ(lista->currentIndex(), 1);
        QApplication::setActiveWindow(&ventana);
        Procesar();
        ASSERT_TRUE(hechos.empty());
        if (caso.conBoton) {
            QWidget* boton = barra->widgetForAction(caso.accion);
            ASSERT_NE(boton, nullptr);
            QTest::mouseClick(boton, Qt::LeftButton);
        } else {
            caso.accion->trigger();
        }
        Procesar();
        EXPECT_EQ(hechos, caso.hechos);
        EXPECT_EQ(QApplication::focusWidget(), caso.foco);
        // Nothing waits any more: leaving the list now takes nothing.
        hechos.clear();
        b->setFocus(Qt::TabFocusReason);
        Procesar();
        EXPECT_TRUE(hechos.empty());
    }
}

TEST_F(Campos, ClicDeCasillaYOpcionYChangeDeTexto) {
    QCheckBox casilla(&ventana);
    QRadioButton opcion(&ventana);
    int casillas = 0, opciones = 0, cambios = 0;
    AlHacerClic(&casilla, [&] { ++casillas; });
    AlHacerClic(&opcion, [&] { ++opciones; });
    AlCambiar(a, [&] { ++cambios; });

    casilla.setChecked(true);  // by code, as the original's Value
    casilla.setChecked(false);
    opcion.setChecked(true);
    opcion.setChecked(false);  // an option button fires only when it becomes selected
    a->setText("uno");
    {
        SilenciarEventos s(a);
        a->setText("dos");
    }
    EXPECT_EQ(casillas, 2);
    EXPECT_EQ(opciones, 1);
    EXPECT_EQ(cambios, 1);
}

TEST_F(Campos, ErrorEnUnManejadorNoSaleAlBucleDeEventos) {
    AlCambiar(a, [] { throw vb::ErrorDelSistema(vb::errores::TiposNoCoinciden); });
    EXPECT_NO_THROW(a->setText("x"));
    ASSERT_EQ(ui->ErroresNoAtendidos().size(), 1u);
    EXPECT_THROW(ui->RelanzarErrorNoAtendido(), vb::ErrorVB);
}
