// The administration and party windows at their default size, in each of their frames: every
// caption whole and no control on top of another.
#include <QPushButton>
#include <QTabWidget>

#include "ComprobarDisposicion.h"
#include "PruebaAdministracion.h"
#include "administracion/frmConfiguracionImpresion.h"
#include "administracion/frmMantenimientoConfiguracion.h"
#include "administracion/frmMantenimientoUsuarios.h"
#include "shell/basVEXA.h"
#include "terceros/basContratos.h"
#include "terceros/frmAdendasContratos.h"
#include "terceros/frmAutorizados.h"
#include "terceros/frmContratos.h"
#include "terceros/frmImpresosTerceros.h"
#include "terceros/frmTerceros.h"

namespace {

using namespace vexa;

// Each state runs on the same window, on top of the one before it, so the order of `estados`
// matters: a cancel or a close can only follow the action that opened its frame.
class DisposicionPorMarcos : public pruebas::PruebaAdministracion {
protected:
    // The language and fonts come before the test builds any window, since the width a caption
    // needs depends on the font it is drawn in.
    void SetUp() override {
        PruebaAdministracion::SetUp();
        PrepararIdiomaYFuentes();
    }
    // The window shown at its default size, then each of `estados` (a frame opened, a tab chosen).
    template <class V>
    void Comprobar(V& v, const std::string& nombre,
                   const std::vector<std::pair<std::string, std::function<void()>>>& estados = {}) {
        v.Load();
        // A failed ASSERT leaves Comprobar only, not the test that called it, so the windows after
        // this one are still checked.
        ASSERT_TRUE(v.Cargada()) << nombre;
        v.show();
        pruebas::Procesar();
        // Comparing with an empty list, rather than asking whether the result is empty, makes a
        // failure print every fault found.
        EXPECT_EQ(pruebas::FallosDeDisposicion(v), std::vector<std::string>{}) << nombre;
        for (const auto& [estado, poner] : estados) {
            poner();
            pruebas::Procesar();
            EXPECT_EQ(pruebas::FallosDeDisposicion(v), std::vector<std::string>{}) << nombre << " " << estado;
        }
        v.hide();
    }
};

TEST_F(DisposicionPorMarcos, VentanasDeAdministracion) {
    {
        // The block destroys each window before the next one is built.
        frmMantenimientoUsuarios f;
        Comprobar(f, "usuarios",
                  {{"añadir", [&f] { f.Lista().Pulsar("Añadir"); }},
                   {"vuelta a la lista", [&f] { f.cmdCancelar->click(); }}});
    }
    {
        frmMantenimientoConfiguracion f;
        // Tabs count from zero, so index 1 is the second one.
        Comprobar(f, "configuración",
                  {{"productos", [&f] { f.tbsConfiguracionVEXADesmotadora->setCurrentIndex(1); }}});
    }
    {
        frmConfiguracionImpresion f;
        // "Modificar" is pressed on the list, so the frame opened by "Ver" is closed in between.
        Comprobar(f, "impresión",
                  {{"ver", [&f] { f.Lista().Pulsar("Ver"); }},
                   {"lista", [&f] { f.cmdCerrar->click(); }},
                   {"modificar", [&f] { f.Lista().Pulsar("Modificar"); }}});
    }
}

TEST_F(DisposicionPorMarcos, VentanasDeTerceros) {
    {
        frmTerceros f;
        Comprobar(f, "terceros");
    }
    {
        frmAutorizados f;
        // "Añadir" opens the party picker, a window of its own.
        std::vector<std::string> selector = {"no se mostró"};
        // Registered before Comprobar, whose "añadir" state opens the picker. `selector` starts
        // with a text of its own, so a picker that never appears fails the comparison below
        // instead of passing as faultless.
        ui->AlMostrar("frmTerceros", [&selector](QDialog& d) {
            selector = pruebas::FallosDeDisposicion(d);
            d.close();
        });
        Comprobar(f, "autorizados", {{"añadir", [&f] { f.AccionAñadir(); }}});
        EXPECT_EQ(selector, std::vector<std::string>{}) << "selector de terceros";
    }
    {
        frmContratos f;
        Comprobar(f, "contratos", {{"añadir", [&f] { f.AccionAñadir(); }}});
    }
    {
        // The contract reaches the window through this global and not as an argument, so it is set
        // before the window is built and loaded.
        ContratoActual = {0, "01000001", "01/03/2026"};
        frmAdendasContratos f;
        Comprobar(f, "adendas", {{"añadir", [&f] { f.AccionAñadir(); }}});
    }
    {
        frmImpresosTerceros f;
        Comprobar(f, "impresos de terceros");
    }
}

}  // namespace

namespace {

// The check itself finds a cut caption, a control outside its frame and two controls on one place.
TEST(ComprobarDisposicion, VeLosTextosCortadosYLosControlesSolapados) {
    // The controls are placed by hand, with no layout to move them. The label covers x 10 to 50
    // and y 10 to 30, the button x 20 to 80 and y 15 to 45, so they share an area 30 wide and 15
    // high.
    QWidget ventana;
    ventana.resize(300, 200);
    auto* corta = new QLabel(QStringLiteral("Un rótulo mucho más largo que su caja"), &ventana);
    corta->setObjectName("lblCorta");
    corta->setGeometry(10, 10, 40, 20);
    auto* encima = new QPushButton(QStringLiteral("B"), &ventana);
    encima->setObjectName("cmdEncima");
    encima->setGeometry(20, 15, 60, 30);
    auto* marco = new QGroupBox(QStringLiteral("Marco"), &ventana);
    marco->setObjectName("fraMarco");
    marco->setGeometry(10, 100, 200, 80);
    // Its right edge is at 150 + 100 = 250 in a frame 200 wide. In the window that is 260 of 300,
    // so only the frame is overrun.
    auto* fuera = new QLineEdit(marco);
    fuera->setObjectName("txtFuera");
    fuera->setGeometry(150, 10, 100, 20);
    ventana.show();
    pruebas::Procesar();
    const auto fallos = pruebas::FallosDeDisposicion(ventana);
    // Searches for part of a message, because the width a caption needs varies with the font.
    const auto hay = [&fallos](const std::string& texto) {
        return std::any_of(fallos.begin(), fallos.end(),
                           [&texto](const std::string& f) { return f.find(texto) != std::string::npos; });
    };
    EXPECT_TRUE(hay("lblCorta: el texto necesita")) << fallos.size();
    EXPECT_TRUE(hay("lblCorta se solapa con cmdEncima"));
    EXPECT_TRUE(hay("txtFuera: sale de fraMarco"));
    // The exact count shows that the overlap is told once, not again from the button's side, and
    // that nothing sound is reported.
    EXPECT_EQ(fallos.size(), 3u);
}

}  // namespace
