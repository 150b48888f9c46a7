// Leaving the product entry editor, the bale lines of an entry and the products book's sheet frame
// while something is typed: every way out (Esc, the closing or cancel button, the close box /
// Alt+F4), unchanged and changed with either answer, nothing stored; Esc does what the editor's
// closing button does. Once the bales were changed (each line stored as it was made) "Cerrar" is
// offered, Esc still leaves, and only what was typed in the entry asks.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "PruebaProductos.h"
#include "productos/frmContabilidadBalas.h"
#include "productos/frmContabilidadProductos.h"
#include "productos/frmLibroProductosDesmotacion.h"
#include "shell/SalidasEdicion.h"
#include "vb/Formato.h"

namespace {

using pruebas::EdicionAbierta;
using pruebas::EditorAProbar;
using SalidaEditorAsiento = pruebas::PruebaProductos;

// Sends a real key press to the box first, so the box gets its chance to use the key, and offers
// it to the window only if it was left unaccepted. Both sends share one event object, whose
// accepted flag tells whether the second is needed.
void Esc(QWidget* w) {
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::sendEvent(w, &esc);
    if (!esc.isAccepted()) QApplication::sendEvent(w->window(), &esc);
}

TEST_F(SalidaEditorAsiento, EscCierraComoSuBotonDeCierre) {
    // One stored entry serves the whole loop. Its delivery note is "ALB1", so a "V-1" found later
    // could only come from what was typed here.
    vexa::IdAsientoProductosActual = Asiento("S", "S", -500);
    for (const char* modo : {"Añadir", "Ver", "Modificar"}) {
        SCOPED_TRACE(modo);
        vexa::ModoGestionContabilidadProductos = modo;
        // Built anew on each pass and after the mode is set, because the form takes its mode from
        // that global.
        vexa::frmGestionContabilidadProductos e;
        e.Show();
        pruebas::Procesar();
        const bool ver = std::string(modo) == "Ver";
        // A view shows what is stored and asks nothing; an entry being typed asks first.
        if (!ver) {
            T(e.txtNumeroAlbaran, "V-1");
            // The answer has to be waiting before Esc is sent, as the question is raised while the
            // key is being handled.
            ui->ResponderMsgBox(ventanas::vbYes);
        }
        Esc(e.txtNumeroAlbaran);
        EXPECT_FALSE(e.Cargada());
        EXPECT_EQ(Contar("SELECT Id FROM Productos_Desmotacion WHERE Numero_Albaran = 'V-1'"), 0);
        // Mensajes hands over the messages gathered since its last call, so the count starts from
        // zero in each mode.
        EXPECT_EQ(Mensajes().size(), ver ? 0u : 1u);
    }
}

TEST_F(SalidaEditorAsiento, CadaEditorPreguntaPorCadaSalidaSoloSiHayCambios) {
    Tercero({.cifNif = "12345678Z", .primer = "GARCÍA", .nombre = "ANA", .personal = true});
    const double fibra = Asiento("F", "E", 900);
    const double semillas = Asiento("S", "E", 700, Dia(3));
    // Folds two checks into one number. With ALB1 and ALB2 stored it gives 2; an added entry makes
    // it 3, and an existing note overwritten with a text holding a 7 makes it 12.
    const auto asientos = [this] {
        return Contar("SELECT Id FROM Productos_Desmotacion") +
               10 * Contar("SELECT Id FROM Productos_Desmotacion WHERE Numero_Albaran LIKE '%7%'");
    };
    // Returns a function that opens the editor, not an open editor, so the mode and entry id are
    // set again for each opening.
    const auto editor = [](const char* modo, double id) {
        return [modo, id] {
            vexa::ModoGestionContabilidadProductos = modo;
            vexa::IdAsientoProductosActual = id;
            auto f = std::make_unique<vexa::frmGestionContabilidadProductos>();
            f->Show();
            pruebas::Procesar();
            // The braces below are evaluated left to right, so f may already be empty when the
            // later members are read. The plain pointer stays valid because the form itself does
            // not move.
            auto* v = f.get();
            return EdicionAbierta{std::move(f), v->txtNumeroAlbaran,         v->cmdCancelar, false,
                                  nullptr,      [v] { return v->Cargada(); }};
        };
    };
    const char* preguntaAsiento = "Los datos del asiento no guardados se perderán. ¿Desea cerrar la ventana?";
    // Lives outside the opener because each opening stores one more line: the first uses 01100001,
    // the second 01100002. A repeated code would be refused as already in. It also equals the bale
    // count the entry should then show.
    int bala = 0;
    const EditorAProbar editores[] = {
        {"Asiento Añadir", editor("Añadir", 0), preguntaAsiento, asientos},
        {"Asiento Modificar", editor("Modificar", semillas), preguntaAsiento, asientos},
        {"Asiento Modificar tras Modificar Balas Asociadas",
         [this, fibra, &bala] {
             vexa::ModoGestionContabilidadProductos = "Modificar";
             vexa::IdAsientoProductosActual = fibra;
             auto f = pruebas::MostrarVentana<vexa::frmGestionContabilidadProductos>();
             auto* v = f.get();
             // The bale window adds one line, stored at once, and is left.
             const std::string codigo = "011" + vb::Format(vb::Variant(++bala), "00000");
             // Registered before the click on cmdModificarBalas, which returns only once the bale
             // window has been left.
             ui->AlMostrar("frmContabilidadBalas", [codigo](QDialog& d) {
                 auto& b = static_cast<vexa::frmContabilidadBalas&>(d);
                 b.Lista().Pulsar("Añadir");
                 b.cboOrigen->setCurrentIndex(b.cboOrigen->findText(QStringLiteral("PRODUCCIÓN PROPIA")));
                 b.txtNumeroBala->setText(QString::fromStdString(codigo));
                 b.cmdAceptar->click();
                 // Accepting keeps the detail frame open for another bale, so it is cancelled
                 // before the window is unloaded.
                 b.cmdCancelar->click();
                 b.Unload();
             });
             v->cmdModificarBalas->click();
             EXPECT_EQ(v->txtNumeroBalas->text(), QString::number(bala));
             EXPECT_TRUE(v->cmdCerrar->isVisible());
             EXPECT_FALSE(v->cmdCancelar->isVisible());
             v->txtNumeroAlbaran->setFocus();
             return EdicionAbierta{std::move(f), v->txtNumeroAlbaran,         v->cmdCerrar, false,
                                   nullptr,      [v] { return v->Cargada(); }};
         },
         preguntaAsiento, asientos},
        {"Balas de un asiento, Añadir",
         [fibra] {
             // The same fibre entry already carries the lines stored by the previous case, so the
             // line count here does not start from zero.
             vexa::ModoGestionContabilidadProductos = "Modificar";
             vexa::IdAsientoProductosActual = fibra;
             auto f = std::make_unique<vexa::frmContabilidadBalas>();
             f->Show();
             pruebas::Procesar();
             f->Lista().Pulsar("Añadir");
             auto* v = f.get();
             // What must close is the detail frame, not the window. isHidden reads the frame's own
             // state, while isVisible would also be false whenever the parent window was not
             // shown.
             return EdicionAbierta{std::move(f),   v->txtNumeroBala,
                                   v->cmdCancelar, true,
                                   nullptr,        [v] { return !v->fraDetalleBalas->isHidden(); }};
         },
         "¿Desea cancelar la operación de alta de la Bala?",
         [this] { return Contar("SELECT Id FROM Contabilidad_Balas"); }},
        {"Libro de Productos, hoja nueva",
         [] {
             auto f = std::make_unique<vexa::frmLibroProductosDesmotacion>();
             f->Show();
             pruebas::Procesar();
             f->Lista().Pulsar("Añadir");
             auto* v = f.get();
             return EdicionAbierta{std::move(f),   v->txtFechaCreacion,
                                   v->cmdCancelar, true,
                                   nullptr,        [v] { return !v->fraDatosHojaLibro->isHidden(); }};
         },
         "¿Desea cancelar la operación de alta de la Hoja?",
         [this] { return Contar("SELECT Id FROM Libro_Productos_Desmotacion"); }},
    };
    // The openers and counters hold this and a reference to bala, so they must run while the test
    // body is alive.
    for (const EditorAProbar& e : editores) pruebas::ComprobarSalidas(*ui, e);
}

}  // namespace
