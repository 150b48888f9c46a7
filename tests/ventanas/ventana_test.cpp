// The base window: the form events in the original's order, cancelling the unload, windows shown
// modally through the scripted service and through Qt's exec(), Esc and activation between windows.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "Comun.h"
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
    bool descargarEnLoad = false, descargarAlActivar = false, cancelarQuery = false, cancelarUnload = false;
};

class frmPrincipalPrueba : public VentanaPrincipal {
public:
    void Form_Load() override { eventos.push_back("Load"); }
    void Form_Activate() override { eventos.push_back("Activate"); }
    void Form_Deactivate() override { eventos.push_back("Deactivate"); }
    void Form_QueryUnload(bool&, int UnloadMode) override {
        eventos.push_back("QueryUnload " + std::to_string(UnloadMode));
    }
    void Form_Unload(bool&) override { eventos.push_back("Unload"); }
    Eventos eventos;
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

TEST_F(VentanaBase, EscSoloActuaConBotonCancelar) {
    frmPrueba f;
    ui->AlMostrar("frmPrueba", [](QDialog& d) {
        auto& f = Como(d);
        Pulsar(&f, Qt::Key_Escape);
        EXPECT_TRUE(f.isVisible());
        f.FijarBotonCancelar(f.cmdCerrar);
        Pulsar(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
    f.ShowModal();
    EXPECT_EQ(f.eventos, (Eventos{"Load", "Activate", "QueryUnload 1", "Unload"}));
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
