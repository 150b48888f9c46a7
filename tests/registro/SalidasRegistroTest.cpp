// Leaving the entry register's windows while something is typed: the register sheet editor, the
// raw-cotton movements' frame and the raw-cotton book's sheet frame, each against every way out
// (Esc, the frame's "Cancelar", the back arrow, the close box / Alt+F4), unchanged and changed with
// either answer; nothing is stored.
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include "PruebaRegistro.h"
#include "registro/basRegistro.h"
#include "registro/frmContabilidadAlgodon.h"
#include "registro/frmGestionRelacionEntradas.h"
#include "registro/frmLibroContabilidadAlgodon.h"
#include "shell/SalidasEdicion.h"

namespace {

using namespace vexa;
using pruebas::EdicionAbierta;
using pruebas::EditorAProbar;

class SalidasRegistro : public pruebas::PruebaRegistro {
protected:
    // Opens the window, presses the given list action so that the edit frame appears, and bundles
    // what the exit check needs: the box to type in, the cancel button and a test of whether the
    // frame is still open.
    static EdicionAbierta Movimientos(const char* accion) {
        auto f = pruebas::MostrarVentana<frmContabilidadAlgodon>();
        f->Lista().Pulsar(accion);
        // The plain pointer is taken first because the window is moved into the result by the
        // first initializer, and the later ones still have to reach its controls.
        auto* v = f.get();
        return {std::move(f), v->txtConcepto, v->cmdCancelar,
                true,         nullptr,        [v] { return !v->fraContabilidadAlgodon->isHidden(); }};
    }
};

TEST_F(SalidasRegistro, CadaEditorPreguntaPorCadaSalidaSoloSiHayCambios) {
    // Gives "Modificar" a stored movement to work on.
    Movimiento(vb::DateSerial(2023, 10, 2), "E", 1000);
    // One number that shifts on an addition and on a changed concept. The row above gives 1 + 10 *
    // 0 = 1; a second row would give 2, and the same row with a 7 in its concept 1 + 10 = 11.
    const auto movimientos = [this] {
        return Contar("SELECT Id FROM Contabilidad_Algodon") +
               10 * Contar("SELECT Id FROM Contabilidad_Algodon WHERE Concepto LIKE '%7%'");
    };
    // A null pointer marks a way out that the editor lacks: the register sheet has a back button
    // and no cancel button, the other editors the reverse. The last member counts stored rows, to
    // show that leaving wrote nothing.
    const EditorAProbar editores[] = {
        {"Hoja del Registro de Entradas, Añadir",
         [] {
             // The window is opened without arguments, so the mode reaches it through this global
             // and has to be set first.
             ModoGestionRelacionEntradas = ModoAnadir;
             auto f = pruebas::MostrarVentana<frmGestionRelacionEntradas>();
             auto* v = f.get();
             return EdicionAbierta{std::move(f),
                                   v->txtFechaRelacion,
                                   nullptr,
                                   false,
                                   BotonBarraDe(v->tlbGestionRelacionEntradas, "Atras"),
                                   [v] { return v->Cargada(); }};
         },
         "Los datos de la hoja no guardados se perderán. ¿Desea cerrar la ventana?",
         [this] { return Contar("SELECT Id FROM Relacion_De_Entradas"); }},
        {"Contabilidad Algodón Añadir", [] { return Movimientos("Añadir"); },
         "¿Desea cancelar la operación de alta del Asiento?", movimientos},
        {"Contabilidad Algodón Modificar", [] { return Movimientos("Modificar"); },
         "¿Desea cancelar la operación de modificación del Asiento?", movimientos},
        {"Libro Contabilidad Algodón, hoja nueva",
         [] {
             auto f = pruebas::MostrarVentana<frmLibroContabilidadAlgodon>();
             f->AccionAñadir();
             auto* v = f.get();
             return EdicionAbierta{std::move(f),   v->txtFechaCreacion,
                                   v->cmdCancelar, true,
                                   nullptr,        [v] { return !v->fraDatosHojaLibro->isHidden(); }};
         },
         "¿Desea cancelar la operación de alta de la Hoja?",
         [this] { return Contar("SELECT Id FROM Libro_Contabilidad_Algodon"); }},
    };
    for (const EditorAProbar& e : editores) pruebas::ComprobarSalidas(*ui, e);
}

}  // namespace
