// Leaving the contract and addendum windows while an edit frame holds something typed: each frame
// against every way out (Esc, its "Cancelar", the close box / Alt+F4), unchanged and changed with
// either answer; nothing is stored.
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "PruebaContratos.h"
#include "shell/SalidasEdicion.h"
#include "terceros/frmAdendasContratos.h"
#include "terceros/frmContratos.h"

namespace {

using namespace vexa;
using pruebas::EdicionAbierta;
using pruebas::EditorAProbar;

// Starts with one contract of 10000 kilos and one addendum of 500. Guardados compares against
// exactly these figures, so changing them here means changing its queries too.
class SalidasContratos : public pruebas::PruebaContratos {
protected:
    void SetUp() override {
        PruebaContratos::SetUp();
        Tercero({.cifNif = "33333333P",
                 .primer = "BLANCO",
                 .segundo = "ROS",
                 .nombre = "ANA",
                 .cultivador = true});
        contrato = ContratoDe("33333333P", "01000001", 10000);
        AdendaDe(contrato, 1, 500);
    }

    // The window shown with its list loaded, and the frame of `accion` open on its only row.
    template <class V>
    static std::unique_ptr<V> Mostrar(const char* accion) {
        // The window is really shown, not just loaded, because the focus and the ways out need it;
        // pending events are processed before the button is pressed.
        auto f = std::make_unique<V>();
        f->Show();
        pruebas::Procesar();
        f->Lista().Pulsar(accion);
        return f;
    }
    template <class V>
    static EdicionAbierta Contratos(const char* accion) {
        auto f = Mostrar<V>(accion);
        // The plain pointer is taken first because the list below moves `f` in its first element,
        // after which `f` is empty. It stays valid as long as the returned value owns the window.
        V* v = f.get();
        v->txtKilosContratados->setFocus();
        // The closing lambda tells whether the edit frame is still open, which separates a refused
        // exit from an accepted one.
        return {std::move(f),   v->txtKilosContratados,
                v->cmdCancelar, true,
                nullptr,        [v] { return !v->fraContratos->isHidden(); }};
    }
    static EdicionAbierta Adendas(const char* accion) {
        auto f = Mostrar<frmAdendasContratos>(accion);
        frmAdendasContratos* v = f.get();
        v->txtKilosAdenda->setFocus();
        return {std::move(f), v->txtKilosAdenda, v->cmdCancelar,
                true,         nullptr,           [v] { return !v->fraAdendasContratos->isHidden(); }};
    }

    // Packs four counts into one number so that a single comparison notices any stored change. The
    // starting data give 1100: one addendum, one contract, nothing altered. Changing the
    // contract's kilos gives 1110, and a second addendum of 700 gives 2101. The digits stay apart
    // while each count is below 10.
    long Guardados() {
        return Contar("SELECT Id FROM ContratosTerceros") * 100 +
               Contar("SELECT Id FROM ContratosTerceros WHERE KilosContratados <> 10000") * 10 +
               Contar("SELECT Id FROM AdendasContratos WHERE Kilos_Adenda <> 500") +
               Contar("SELECT Id FROM AdendasContratos") * 1000;
    }

    // Key of the contract, which the addenda cases put into ContratoActual.
    double contrato = 0;
};

TEST_F(SalidasContratos, CadaMarcoPreguntaPorCadaSalidaSoloSiHayCambios) {
    const auto guardados = [this] { return Guardados(); };
    const EditorAProbar editores[] = {
        {"Contratos Añadir", [] { return Contratos<frmContratos>("Añadir"); },
         "¿Desea cancelar la operación de alta del Contrato?", guardados},
        {"Contratos Modificar", [] { return Contratos<frmContratos>("Modificar"); },
         "¿Desea cancelar la operación de modificación del Contrato?", guardados},
        {"Contratos del cultivador Añadir",
         [] {
             // The grower must be set before the window is built, and inside the opener, so that
             // every opening starts from the same state.
             CifNifCultivadorContratos = "33333333P";
             return Contratos<frmContratosTerceros>("Añadir");
         },
         "¿Desea cancelar la operación de alta del Contrato?", guardados},
        {"Adendas Añadir",
         [this] {
             // The addenda window works on the contract named here, so it is filled in before
             // Adendas builds the window.
             ContratoActual = {contrato, "01000001", "01/03/2026"};
             return Adendas("Añadir");
         },
         "¿Desea cancelar la operación de alta de la Adenda?", guardados},
        {"Adendas Modificar",
         [this] {
             ContratoActual = {contrato, "01000001", "01/03/2026"};
             return Adendas("Modificar");
         },
         "¿Desea cancelar la operación de modificación de la Adenda?", guardados},
    };
    for (const EditorAProbar& e : editores) pruebas::ComprobarSalidas(*ui, e);
}

TEST_F(SalidasContratos, VerNoPreguntaNuncaYEscVuelveALaLista) {
    auto f = Mostrar<frmContratos>("Ver");
    ASSERT_FALSE(f->fraContratos->isHidden());
    f->txtKilosContratados->setText("1");  // a view changed by code asks nothing
    // Sent directly to the window, so it is handled before sendEvent returns and the checks can
    // follow at once.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::sendEvent(f.get(), &esc);
    EXPECT_TRUE(f->fraContratos->isHidden());
    // Esc leaves only the frame; the window and its list stay open.
    EXPECT_TRUE(f->Cargada());
    EXPECT_TRUE(Mensajes().empty());
}

}  // namespace
