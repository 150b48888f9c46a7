// The base window: the form events in the original's order, cancelling the unload, windows shown
// modally through the scripted service and through Qt's exec(), Esc and activation between windows,
// the one question on every way out, and handlers that never run on a window being destroyed.
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "Comun.h"
#include "ventanas/Eventos.h"
#include "ventanas/ServicioUIQt.h"
#include "ventanas/Ventana.h"

using namespace ventanas;
using pruebas::Procesar;

namespace {

using Eventos = std::vector<std::string>;

class frmPrueba : public Ventana {
public:
    frmPrueba() {
        setObjectName("frmPrueba");
        txtValor = new QLineEdit(this);
        txtValor->setObjectName("txtValor");
        cmdCerrar = new QPushButton("&Cerrar", this);
        cmdCerrar->setObjectName("cmdCerrar");
        connect(cmdCerrar, &QPushButton::clicked, this, [this] { Unload(); });
    }
    void Form_Load() override {
        setWindowTitle("Prueba");
        eventos.push_back("Load");
        if (descargarEnLoad) Unload();
        if (fallarEnLoad) NotarFalloInformado();
    }
    void Form_Activate() override {
        eventos.push_back("Activate");
        if (descargarAlActivar) QTimer::singleShot(0, this, [this] { Unload(); });
    }
    void Form_Deactivate() override { eventos.push_back("Deactivate"); }
    void Form_QueryUnload(bool& Cancel, int UnloadMode) override {
        eventos.push_back("QueryUnload " + std::to_string(UnloadMode));
        Cancel = cancelarQuery;
    }
    void Form_Unload(bool& Cancel) override {
        eventos.push_back("Unload");
        Cancel = cancelarUnload;
    }

    QLineEdit* txtValor;
    QPushButton* cmdCerrar;
    Eventos eventos;
    bool descargarEnLoad = false, descargarAlActivar = false, cancelarQuery = false, cancelarUnload = false,
         fallarEnLoad = false;
};

class frmPrincipalPrueba : public VentanaPrincipal {
public:
    void Form_Load() override {
        eventos.push_back("Load");
        if (fallarEnLoad) NotarFalloInformado();
    }
    void Form_Activate() override { eventos.push_back("Activate"); }
    void Form_Deactivate() override { eventos.push_back("Deactivate"); }
    void Form_QueryUnload(bool&, int UnloadMode) override {
        eventos.push_back("QueryUnload " + std::to_string(UnloadMode));
    }
    void Form_Unload(bool&) override { eventos.push_back("Unload"); }
    Eventos eventos;
    bool fallarEnLoad = false;
};

frmPrueba& Como(QDialog& d) {
    return static_cast<frmPrueba&>(d);
}

void Pulsar(QWidget* w, int tecla) {
    QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// As a key reaches a field: the field first, then its window when the field leaves it.
void Teclear(QWidget* w, int tecla) {
    QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier, tecla == Qt::Key_Escape ? "\x1b" : "\r");
    QApplication::sendEvent(w, &e);
    if (!e.isAccepted() && w->window() != w) QApplication::sendEvent(w->window(), &e);
}

// A letter typed into a field, as the keyboard types it.
void Escribir(QWidget* w) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(w, &e);
}

}  // namespace

using VentanaBase = pruebas::ConGuion;

TEST_F(VentanaBase, OrdenLoadActivateQueryUnloadUnload) {
    frmPrueba f;
    bool visibleEnGuion = false;
    ui->AlMostrar("frmPrueba", [&](QDialog& d) {
        visibleEnGuion = d.isVisible();
        Como(d).txtValor->setText("42");
        Como(d).cmdCerrar->click();
    });
    f.ShowModal();
    EXPECT_TRUE(visibleEnGuion);
    EXPECT_EQ(f.eventos, (Eventos{"Load", "Activate", "QueryUnload 1", "Unload"}));
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.Cargada());
    EXPECT_EQ(f.txtValor->text(), QStringLiteral("42"));
    ASSERT_EQ(ui->Interacciones().size(), 1u);
    EXPECT_EQ(ui->Interacciones()[0].tipo, TipoInteraccion::Modal);
    EXPECT_EQ(ui->Interacciones()[0].texto, "frmPrueba");
    EXPECT_EQ(ui->Interacciones()[0].titulo, "Prueba");
}

TEST_F(VentanaBase, GuionQueLaDejaAbiertaLaCierraComoLaCajaDeCierre) {
    frmPrueba f;
    ui->AlMostrar("frmPrueba", [](QDialog&) {});
    EXPECT_EQ(f.ShowModal(), QDialog::Rejected);
    EXPECT_EQ(f.eventos, (Eventos{"Load", "Activate", "QueryUnload 0", "Unload"}));
    EXPECT_FALSE(f.isVisible());
}

TEST_F(VentanaBase, CancelarEnUnloadLaMantieneAbierta) {
    frmPrueba f;
    ui->AlMostrar("frmPrueba", [](QDialog& d) {
        auto& f = Como(d);
        f.cancelarUnload = true;
        EXPECT_FALSE(f.Unload());
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.Cargada());
        f.close();  // the close box
        EXPECT_TRUE(f.isVisible());
        f.cancelarUnload = false;
        f.cancelarQuery = true;
        EXPECT_FALSE(f.Unload());  // QueryUnload cancels before Unload runs
        f.cancelarQuery = false;
        EXPECT_TRUE(f.Unload());
    });
    f.ShowModal();
    EXPECT_EQ(f.eventos, (Eventos{"Load", "Activate", "QueryUnload 1", "Unload", "QueryUnload 0", "Unload",
                                  "QueryUnload 1", "QueryUnload 1", "Unload"}));
    EXPECT_FALSE(f.isVisible());
}

TEST_F(VentanaBase, AcceptYRejectPasanPorLaDescarga) {
    frmPrueba f;
    ui->AlMostrar("frmPrueba", QDialog::Accepted);
    EXPECT_EQ(f.ShowModal(), QDialog::Accepted);
    EXPECT_EQ(f.eventos, (Eventos{"Load", "Activate", "QueryUnload 1", "Unload"}));
}

TEST_F(VentanaBase, DescargadaEnLoadNoSeMuestra) {
    frmPrueba f;
    f.descargarEnLoad = true;
    bool guionEjecutado = false;
    ui->AlMostrar("frmPrueba", [&](QDialog&) { guionEjecutado = true; });
    f.ShowModal();
    EXPECT_FALSE(guionEjecutado);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.eventos, (Eventos{"Load", "QueryUnload 1", "Unload"}));
}

// A window that told of a failure while loading would show empty what it could not read, and a save
// from it would write those blanks back: it is unloaded and not shown, modal or not. The main window,
// the program's only way on, stays. A failure told before the load does not count against it.
TEST_F(VentanaBase, QueInformoDeUnFalloAlCargarNoSeMuestra) {
    NotarFalloInformado();
    for (const bool modal : {true, false}) {
        SCOPED_TRACE(modal);
        frmPrueba f;
        f.fallarEnLoad = true;
        bool guionEjecutado = false;
        if (modal) {
            ui->AlMostrar("frmPrueba", [&](QDialog&) { guionEjecutado = true; });
            f.ShowModal();
        } else {
            f.Show();
        }
        EXPECT_FALSE(guionEjecutado);
        EXPECT_FALSE(f.isVisible());
        EXPECT_FALSE(f.Cargada());
        EXPECT_EQ(f.eventos, (Eventos{"Load", "QueryUnload 1", "Unload"}));
    }
    frmPrueba sana;
    sana.Show();
    EXPECT_TRUE(sana.Cargada());
    EXPECT_TRUE(sana.isVisible());

    frmPrincipalPrueba principal;
    principal.fallarEnLoad = true;
    principal.Show();
    EXPECT_TRUE(principal.Cargada());
    EXPECT_TRUE(principal.isVisible());
}

TEST_F(VentanaBase, HideTerminaLaModalSinDescargar) {
    frmPrueba f;
    ui->AlMostrar("frmPrueba", [](QDialog& d) { Como(d).Hide(); });
    f.ShowModal();
    EXPECT_TRUE(f.Cargada());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.eventos, (Eventos{"Load", "Activate", "Deactivate"}));
    // Shown again it is not loaded again.
    ui->AlMostrar("frmPrueba", [](QDialog& d) { Como(d).Unload(); });
    f.ShowModal();
    EXPECT_EQ(f.eventos, (Eventos{"Load", "Activate", "Deactivate", "Activate", "QueryUnload 1", "Unload"}));
}

TEST_F(VentanaBase, EscPulsaElBotonCancelarOSaleComoLaCajaDeCierre) {
    // With a Cancel button shown, Esc is that button (here an Unload by code).
    frmPrueba conBoton;
    ui->AlMostrar("frmPrueba", [](QDialog& d) {
        auto& f = Como(d);
        f.FijarBotonCancelar(f.cmdCerrar);
        Pulsar(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
    conBoton.ShowModal();
    EXPECT_EQ(conBoton.eventos, (Eventos{"Load", "Activate", "QueryUnload 1", "Unload"}));

    // With its Cancel button hidden (no way back offered for now) Esc does nothing.
    frmPrueba oculto;
    ui->AlMostrar("frmPrueba", [](QDialog& d) {
        auto& f = Como(d);
        f.FijarBotonCancelar(f.cmdCerrar);
        f.cmdCerrar->hide();
        Pulsar(&f, Qt::Key_Escape);
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.Cargada());
        f.Unload();
    });
    oculto.ShowModal();
    EXPECT_EQ(oculto.eventos, (Eventos{"Load", "Activate", "QueryUnload 1", "Unload"}));

    // With none, Esc leaves as the close box does (and a cancelled unload keeps the window).
    frmPrueba sinBoton;
    ui->AlMostrar("frmPrueba", [](QDialog& d) {
        auto& f = Como(d);
        f.cancelarQuery = true;
        Pulsar(&f, Qt::Key_Escape);
        EXPECT_TRUE(f.isVisible());
        f.cancelarQuery = false;
        Pulsar(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
    sinBoton.ShowModal();
    EXPECT_EQ(sinBoton.eventos, (Eventos{"Load", "Activate", "QueryUnload 0", "QueryUnload 0", "Unload"}));
    EXPECT_FALSE(sinBoton.Cargada());
}

TEST_F(VentanaBase, EnterSoloPulsaElBotonEnfocadoOElDefault) {
    frmPrueba f;
    int aceptar = 0;
    auto* cmdAceptar = new QPushButton("&Aceptar", &f);
    QObject::connect(cmdAceptar, &QPushButton::clicked, [&] { ++aceptar; });
    ui->AlMostrar("frmPrueba", [&](QDialog& d) {
        auto& f = Como(d);
        f.activateWindow();
        Procesar();
        f.txtValor->setFocus();
        Teclear(f.txtValor, Qt::Key_Return);
        EXPECT_EQ(aceptar, 0);  // no button was made default
        EXPECT_TRUE(f.isVisible());
        cmdAceptar->setFocus();
        Teclear(cmdAceptar, Qt::Key_Return);
        EXPECT_EQ(aceptar, 1);
        f.FijarBotonDefecto(cmdAceptar);
        f.txtValor->setFocus();
        Teclear(f.txtValor, Qt::Key_Enter);
        EXPECT_EQ(aceptar, 2);
        EXPECT_TRUE(f.isVisible());
    });
    f.ShowModal();
}

TEST_F(VentanaBase, ElBotonDefaultDeDesignerCuenta) {
    frmPrueba f;
    int aceptar = 0;
    auto* cmdAceptar = new QPushButton("&Aceptar", &f);
    cmdAceptar->setDefault(true);  // as setupUi does for a button marked default
    QObject::connect(cmdAceptar, &QPushButton::clicked, [&] { ++aceptar; });
    ui->AlMostrar("frmPrueba", [&](QDialog& d) {
        Teclear(Como(d).txtValor, Qt::Key_Return);
        EXPECT_EQ(aceptar, 1);
        EXPECT_FALSE(Como(d).cmdCerrar->autoDefault());  // and no other button takes Enter
    });
    f.ShowModal();
}

TEST_F(VentanaBase, LaVentanaQueAbreSeDesactivaYSeVuelveAActivar) {
    frmPrincipalPrueba principal;
    principal.Show();
    Procesar();
    EXPECT_EQ(principal.eventos, (Eventos{"Load", "Activate"}));

    frmPrueba f;
    ui->AlMostrar("frmPrueba", [&](QDialog& d) {
        EXPECT_EQ(Formulario::Activo(), &Como(d));
        Como(d).Unload();
    });
    f.ShowModal();
    Procesar();
    EXPECT_EQ(principal.eventos, (Eventos{"Load", "Activate", "Deactivate", "Activate"}));
    EXPECT_EQ(Formulario::Activo(), &principal);

    EXPECT_TRUE(principal.Unload());
    EXPECT_FALSE(principal.isVisible());
    EXPECT_EQ(principal.eventos,
              (Eventos{"Load", "Activate", "Deactivate", "Activate", "QueryUnload 1", "Unload"}));
}

TEST(VentanaReal, UnloadTerminaElExec) {
    ServicioUIQt real;
    frmPrueba f;
    f.descargarAlActivar = true;
    // Only a guard: should the window not close, the test fails instead of hanging.
    QTimer guarda;
    guarda.setSingleShot(true);
    QObject::connect(&guarda, &QTimer::timeout, &f, [&] { f.hide(); });
    guarda.start(10000);
    real.MostrarModal(f);
    EXPECT_TRUE(guarda.isActive());
    EXPECT_EQ(f.eventos, (Eventos{"Load", "Activate", "QueryUnload 1", "Unload"}));
    EXPECT_FALSE(f.isVisible());
}

namespace {

// An editor: a box, an editable list, a back button; leaving it with changes asks.
class frmEditorPrueba : public Ventana {
public:
    explicit frmEditorPrueba(std::vector<std::string>* corridos = nullptr) : corridos_(corridos) {
        setObjectName("frmEditorPrueba");
        txtValor = new QLineEdit(this);
        txtOtro = new QLineEdit(this);
        cboLista = new QComboBox(this);
        cboLista->setEditable(true);
        AnadirElemento(cboLista, "A");
        AnadirElemento(cboLista, "B");
        cmdAtras = new QPushButton("Atrás", this);
        connect(cmdAtras, &QPushButton::clicked, this, [this] { Salir(); });
        FijarBotonCancelar(cmdAtras);
        if (!corridos_) return;
        // Handlers of every kind that the focus leaving a field raises, each reading the window.
        connect(txtValor, &QLineEdit::editingFinished, this, [this] { Anotar("editingFinished"); });
        AlPerderFoco(txtValor, [this] { Anotar("LostFocus"); });
        AlValidar(txtValor, [this] {
            Anotar("Validate");
            return true;
        });
        AlHacerClic(cboLista, [this] { Anotar("Click " + cboLista->currentText().toStdString()); });
    }
    ~frmEditorPrueba() override { destruida_ = true; }

    std::string PreguntaAlSalir() const override { return "¿Desea cancelar la operación?"; }

    QLineEdit *txtValor, *txtOtro;
    QComboBox* cboLista;
    QPushButton* cmdAtras;

private:
    void Anotar(const std::string& que) { corridos_->push_back(destruida_ ? que + " tras destruirse" : que); }
    std::vector<std::string>* corridos_;
    bool destruida_ = false;
};

}  // namespace

TEST_F(VentanaBase, CadaSalidaHaceLaMismaPreguntaSiHayCambios) {
    enum class Cambio { Ninguno, Texto, Lista };
    struct Caso {
        const char* salida;
        std::function<void(frmEditorPrueba&)> salir;
    };
    const Caso salidas[] = {
        {"caja de cierre", [](frmEditorPrueba& f) { f.close(); }},
        {"Esc", [](frmEditorPrueba& f) { Teclear(f.txtValor, Qt::Key_Escape); }},
        {"Atrás", [](frmEditorPrueba& f) { f.cmdAtras->click(); }},
    };
    for (const Caso& c : salidas)
        for (Cambio cambio : {Cambio::Ninguno, Cambio::Texto, Cambio::Lista}) {
            SCOPED_TRACE(std::string(c.salida) + " cambio " + std::to_string(static_cast<int>(cambio)));
            frmEditorPrueba f;
            f.txtValor->setText("inicial");  // what the window shows on loading is no change
            f.Show();
            Procesar();
            if (cambio == Cambio::Texto) f.txtValor->setText("tecleado");
            if (cambio == Cambio::Lista) ListIndex(f.cboLista, 1);
            ui->OlvidarInteracciones();
            if (cambio == Cambio::Ninguno) {
                c.salir(f);
                EXPECT_TRUE(ui->Mensajes().empty());
                EXPECT_FALSE(f.Cargada());
                continue;
            }
            // "No": the window stays with what was typed.
            ui->ResponderMsgBox(vbNo);
            c.salir(f);
            ASSERT_EQ(ui->Mensajes().size(), 1u);
            EXPECT_EQ(ui->Mensajes()[0].texto, "¿Desea cancelar la operación?");
            EXPECT_EQ(ui->Mensajes()[0].estilo, vbYesNo | vbQuestion | vbDefaultButton2);
            EXPECT_TRUE(f.Cargada());
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.txtValor->text().toStdString(), cambio == Cambio::Texto ? "tecleado" : "inicial");
            EXPECT_EQ(ListIndex(f.cboLista), cambio == Cambio::Lista ? 1 : -1);
            // "Sí": it goes.
            ui->ResponderMsgBox(vbYes);
            c.salir(f);
            EXPECT_EQ(ui->Mensajes().size(), 2u);
            EXPECT_FALSE(f.Cargada());
            EXPECT_FALSE(f.isVisible());
        }
}

TEST_F(VentanaBase, UnloadPorCodigoYTrasGuardarNoPregunta) {
    frmEditorPrueba f;
    f.Show();
    f.txtValor->setText("guardado");
    f.SinCambios();  // a save that keeps the window open
    EXPECT_FALSE(f.HayCambios());
    f.txtValor->setText("tecleado");
    EXPECT_TRUE(f.HayCambios());
    f.txtValor->setText("guardado");  // typed back as it was
    EXPECT_FALSE(f.HayCambios());
    f.txtValor->setText("otro");
    EXPECT_TRUE(f.Unload());  // the window's own closing (after a save) asks nothing
    EXPECT_TRUE(ui->Mensajes().empty());
}

// A box the window fills from a change already stored (a count) counts as unchanged; typing in
// another box, before or after, still counts.
TEST_F(VentanaBase, LoQueMuestraUnCambioGuardadoNoEsTecleo) {
    for (bool tecleadoAntes : {false, true}) {
        SCOPED_TRACE(tecleadoAntes ? "typed before" : "nothing typed");
        frmEditorPrueba f;
        f.txtOtro->setText("3");
        f.Show();
        if (tecleadoAntes) f.txtValor->setText("tecleado");
        f.txtOtro->setText("4");  // the count after a stored change
        f.SinCambios({f.txtOtro});
        EXPECT_EQ(f.HayCambios(), tecleadoAntes);
        f.txtValor->setText({});
        EXPECT_FALSE(f.HayCambios());
        ListIndex(f.cboLista, 1);
        EXPECT_TRUE(f.HayCambios());
        f.Unload();
    }
}

TEST_F(VentanaBase, DestruidaConElFocoDentroNingunManejadorCorre) {
    // The focus leaving the fields by itself runs each handler: the fixture shows what destruction
    // would raise.
    const auto enfocar = [](frmEditorPrueba& f, QWidget* campo) {
        QApplication::setActiveWindow(&f);
        campo->setFocus();
        Procesar();
    };
    {
        std::vector<std::string> corridos;
        frmEditorPrueba f(&corridos);
        f.Show();
        enfocar(f, f.txtValor);
        Escribir(f.txtValor);
        f.txtOtro->setFocus();
        Procesar();
        enfocar(f, f.cboLista);
        f.cboLista->setEditText("B");
        f.txtOtro->setFocus();
        Procesar();
        EXPECT_EQ(corridos,
                  (std::vector<std::string>{"editingFinished", "Validate", "LostFocus", "Click B"}));
        f.Unload();
    }
    for (bool enLaLista : {false, true}) {
        SCOPED_TRACE(enLaLista ? "lista" : "caja");
        std::vector<std::string> corridos;
        {
            auto f = std::make_unique<frmEditorPrueba>(&corridos);
            f->Show();
            enfocar(*f, enLaLista ? static_cast<QWidget*>(f->cboLista) : f->txtValor);
            if (enLaLista) f->cboLista->setEditText("B");
            Escribir(f->txtValor);
            corridos.clear();
            f.reset();  // shown, loaded, with the focus inside
        }
        Procesar();
        EXPECT_TRUE(corridos.empty()) << corridos.front();
        EXPECT_TRUE(Formulario::Cargados().empty());
    }
}

// An editor left every way (Esc, the close box, Alt+F4, its back button) with the focus in its editable
// list, changed or not, then destroyed at once as a modal editor's caller does: the list's own watchers
// see its box lose the focus as the list goes, and must not read the list then (the sanitizers' build
// stops at such a read). No handler runs, and the window is unloaded.
TEST_F(VentanaBase, SalirConElFocoEnUnaListaYDestruirlaNoLeeLaListaAMedioDestruir) {
    struct Salida {
        const char* nombre;
        std::function<void(frmEditorPrueba&)> salir;
    };
    const Salida salidas[] = {
        {"Esc", [](frmEditorPrueba& f) { Teclear(f.cboLista->lineEdit(), Qt::Key_Escape); }},
        {"caja de cierre", [](frmEditorPrueba& f) { f.close(); }},
        {"Alt+F4",
         [](frmEditorPrueba& f) {
             QCloseEvent cierre;
             QApplication::sendEvent(&f, &cierre);
         }},
        {"Atrás", [](frmEditorPrueba& f) { f.cmdAtras->click(); }},
    };
    for (const Salida& s : salidas)
        for (bool cambiada : {false, true}) {
            SCOPED_TRACE(std::string(s.nombre) + (cambiada ? " changed" : " unchanged"));
            std::vector<std::string> corridos;
            auto f = std::make_unique<frmEditorPrueba>(&corridos);
            f->Show();
            QApplication::setActiveWindow(f.get());
            f->cboLista->setFocus();
            Procesar();
            ASSERT_TRUE(f->cboLista->hasFocus());
            if (cambiada) {
                Escribir(f->cboLista->lineEdit());
                ui->ResponderMsgBox(vbYes);
            }
            corridos.clear();
            s.salir(*f);
            EXPECT_FALSE(f->Cargada());
            EXPECT_EQ(ui->RespuestasPendientes(), 0u);
            f.reset();  // no event runs between the unload and the end of the window
            Procesar();
            EXPECT_TRUE(corridos.empty()) << corridos.front();
            EXPECT_TRUE(Formulario::Cargados().empty());
        }
}

// A cell copied from a spreadsheet and pasted into a one-line box brings its line break or tab: the
// box keeps one line, blanks in their place and none at its end, whether pasted by the menu's paste
// or by Ctrl+V, into an empty box or in the middle of what was typed.
TEST_F(VentanaBase, LoPegadoEnUnaCajaQuedaEnUnaLinea) {
    struct Caso {
        const char* antes;
        int cursor;
        const char* pegado;
        const char* queda;
    };
    const Caso casos[] = {
        {"", 0, "J-7\r\n", "J-7"},
        {"", 0, "Calle Mayor\r\n3\t", "Calle Mayor 3"},
        {"AB", 1, "x\ty", "Ax yB"},
        {"", 0, "sin nada raro", "sin nada raro"},
    };
    frmPrueba f;
    f.Show();
    Procesar();
    for (const bool conTecla : {false, true})
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.pegado) + (conTecla ? " (Ctrl+V)" : " (pegar)"));
            f.txtValor->setText(QString::fromUtf8(c.antes));
            f.txtValor->setCursorPosition(c.cursor);
            QApplication::clipboard()->setText(QString::fromUtf8(c.pegado));
            if (conTecla) {
                QKeyEvent e(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
                QApplication::sendEvent(f.txtValor, &e);
            } else {
                f.txtValor->paste();
            }
            EXPECT_EQ(f.txtValor->text().toStdString(), c.queda);
        }
    f.Unload();
}
