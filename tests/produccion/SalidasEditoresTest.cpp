// Leaving the bale editor, the lot editor and the bale book's sheet frame while something is typed:
// every way out (Esc, the frame's "Cancelar", the back arrow, the close box / Alt+F4), unchanged and
// changed with either answer; nothing is stored. Any box of a bale counts, not only its weight, and a
// bale just saved (whose values carry over to the next) or a saved lot header counts as unchanged.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include "PruebaProduccion.h"
#include "produccion/frmGestionBalas.h"
#include "produccion/frmGestionLotes.h"
#include "produccion/frmLibroBalas.h"
#include "shell/SalidasEdicion.h"

namespace pruebas {
namespace {

// Runs one exit check over a table of editors. Each entry pairs a function that opens an editor
// and returns it as an EdicionAbierta with the question expected on leaving and a function that
// reduces the stored rows to one number. Lote and EditorBala first set the mode and current record
// in the globals of vexa, then build and show the window. ComprobarSalidas receives the entries
// one by one, and Balas and Lotes give it figures that move when a row is added or altered.
class SalidasEditores : public PruebaProduccion {
protected:
    // IdLoteActual is set in both modes and has to match the Id of the lot the test inserts, since
    // that is the row "Modificar" works on.
    static EdicionAbierta Lote(const std::string& modo) {
        vexa::ModoGestionLotes = modo;
        vexa::IdLoteActual = 40000000001;
        auto f = std::make_unique<vexa::frmGestionLotes>();
        f->Show();
        Procesar();
        // The raw pointer is taken before f is moved into the result. The window stays at the same
        // heap address, so v remains usable in the later fields and in the lambda for as long as
        // the returned object owns it.
        vexa::frmGestionLotes* v = f.get();
        v->txtFechaCreacion->setFocus();
        return {std::move(f),
                v->txtFechaCreacion,
                nullptr,
                false,
                vexa::BotonBarraDe(v->tlbGestionLotes, "Atras"),
                [v] { return v->Cargada(); }};
    }
    // The bale editor in `modo` (for "Modificar" on bale `id`), the change made in `caja` or, given,
    // another item of `lista`; `antes` runs once it shows, as the clerk's earlier work.
    static EdicionAbierta EditorBala(const std::string& modo, double id,
                                     QLineEdit* vexa::frmGestionBalas::*caja,
                                     QComboBox* vexa::frmGestionBalas::*lista = nullptr,
                                     std::function<void(vexa::frmGestionBalas&)> antes = {}) {
        vexa::ModoGestionBalas = modo;
        // An id of 0 means no bale to load, as in the "Añadir" cases. Otherwise the shared oBalas
        // record is filled before the window is created.
        if (id) vexa::oBalas->LeerPorId(id, true);
        auto f = MostrarVentana<vexa::frmGestionBalas>();
        vexa::frmGestionBalas* v = f.get();
        // This runs before the focus is set, so the focus ends on the box under test even if the
        // earlier save moved it.
        if (antes) antes(*v);
        (v->*caja)->setFocus();
        EdicionAbierta e{
            std::move(f), v->*caja, nullptr, false, vexa::BotonBarraDe(v->tlbGestionBalas, "Atras"), [v] {
                return v->Cargada();
            }};
        if (lista) e.lista = v->*lista;
        return e;
    }
    // Bale count times ten, plus the bales holding a value the test did not plan. The seeded bale
    // (moisture 0, shift A, 200, type 0) gives 10; a second one saved with 7.5, B, 230 and type 0
    // gives 20. A seeded bale overwritten with a shift containing 7 gives 11, so a change is seen
    // even when no row is added.
    long Balas() {
        return Contar("SELECT Id FROM Balas") * 10 +
               Contar(
                   "SELECT Id FROM Balas WHERE Turno_Desmotacion LIKE '%7%' OR Humedad NOT IN (0, 7.5) OR "
                   "Peso_Neto NOT IN (200, 230) OR Tipo_Bala <> '0'");
    }
    // The seeded lot alone gives 0 * 10 + 1 = 1. Changing its date gives 11, and adding a lot with
    // another date gives 12.
    long Lotes() {
        return Contar("SELECT Id FROM Lotes WHERE Fecha_Creacion <> '2023-10-14 00:00:00'") * 10 +
               Contar("SELECT Id FROM Lotes");
    }
};

TEST_F(SalidasEditores, CadaEditorPreguntaPorCadaSalidaSoloSiHayCambios) {
    Sql("INSERT INTO Lotes (Id, Tren_Desmotado, Numero_Lote, Tipo_Bala, Fecha_Creacion, Fecha_Mod_Lote, "
        "Peso, "
        "Grado, Sistema_Desmotado, Numero_Balas, Id_Tercero_Personal_Desmotadora) VALUES (40000000001, '2', "
        "'001', '', '2023-10-14 00:00:00', '2023-10-14 00:00:00', 0, 'A', '0', 0, ?)",
        {vb::Variant(idFirmante)});
    const auto lotes = [this] { return Lotes(); };
    const auto hojas = [this] { return Contar("SELECT Id FROM Hojas_Libro_Balas"); };
    const char* preguntaLote = "Los datos del lote no guardados se perderán. ¿Desea cerrar la ventana?";
    const double bala = Bala("1", 7, "14/10/2023", 200);
    const auto balas = [this] { return Balas(); };
    const char* preguntaBala = "Los datos de la bala no guardados se perderán. ¿Desea cerrar la ventana?";
    using G = vexa::frmGestionBalas;
    // Moisture 7.5, weight 230 and a shift without a 7 are values Balas accepts as planned; change
    // them here and its query must change too.
    const auto guardarUna = [](G& f) {
        f.txtHumedad->setText("7,5");
        f.txtTurnoDesmotado->setText("B");
        f.txtPesoNeto->setText("230");
        f.cmdGuardar->click();
    };
    const EditorAProbar editores[] = {
        {"Bala Añadir, humedad", [] { return EditorBala(vexa::ModoAnadir, 0, &G::txtHumedad); }, preguntaBala,
         balas},
        {"Bala Añadir, turno", [] { return EditorBala(vexa::ModoAnadir, 0, &G::txtTurnoDesmotado); },
         preguntaBala, balas},
        {"Bala Añadir, tipo de bala",
         [] { return EditorBala(vexa::ModoAnadir, 0, &G::txtHumedad, &G::cboTipoBala); }, preguntaBala,
         balas},
        {"Bala Añadir, peso", [] { return EditorBala(vexa::ModoAnadir, 0, &G::txtPesoNeto); }, preguntaBala,
         balas},
        {"Bala Añadir tras guardar una, humedad",
         [guardarUna] { return EditorBala(vexa::ModoAnadir, 0, &G::txtHumedad, nullptr, guardarUna); },
         preguntaBala, balas},
        {"Bala Añadir tras guardar una, tipo de bala",
         [guardarUna] {
             // The moisture box is still passed because EditorBala puts the focus there; the combo
             // is the control to be changed.
             return EditorBala(vexa::ModoAnadir, 0, &G::txtHumedad, &G::cboTipoBala, guardarUna);
         },
         preguntaBala, balas},
        {"Bala Modificar, turno",
         [bala] { return EditorBala(vexa::ModoModificar, bala, &G::txtTurnoDesmotado); }, preguntaBala,
         balas},
        {"Lote Añadir", [] { return Lote(vexa::ModoAnadir); }, preguntaLote, lotes},
        {"Lote Modificar", [] { return Lote(vexa::ModoModificar); }, preguntaLote, lotes},
        {"Libro de Balas, hoja nueva",
         [] {
             vexa::LibroBalasFibra = true;
             auto f = std::make_unique<vexa::frmLibroBalas>();
             f->Show();
             Procesar();
             // The sheet frame belongs to the book's window, so the window is shown first and the
             // new sheet started afterwards. The edit counts as open while that frame is not
             // hidden, whatever happens to the window around it.
             f->AccionAñadir();
             vexa::frmLibroBalas* v = f.get();
             return EdicionAbierta{std::move(f),   v->txtTrenDesmotado,
                                   v->cmdCancelar, true,
                                   nullptr,        [v] { return !v->fraHojaLibro->isHidden(); }};
         },
         "¿Desea cancelar la operación de alta de la Hoja?", hojas},
    };
    for (const EditorAProbar& e : editores) ComprobarSalidas(*ui, e);
}

}  // namespace
}  // namespace pruebas
