// Leaving the lot editor and the bale book's sheet frame while something is typed: every way out
// (Esc, the frame's "Cancelar", the back arrow, the close box / Alt+F4), unchanged and changed with
// either answer; nothing is stored. A saved lot header counts as unchanged again.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include "PruebaProduccion.h"
#include "produccion/frmGestionLotes.h"
#include "produccion/frmLibroBalas.h"
#include "shell/SalidasEdicion.h"

namespace pruebas {
namespace {

class SalidasEditores : public PruebaProduccion {
protected:
    static EdicionAbierta Lote(const std::string& modo) {
        vexa::ModoGestionLotes = modo;
        vexa::IdLoteActual = 40000000001;
        auto f = std::make_unique<vexa::frmGestionLotes>();
        f->Show();
        Procesar();
        vexa::frmGestionLotes* v = f.get();
        v->txtFechaCreacion->setFocus();
        return {std::move(f),
                v->txtFechaCreacion,
                nullptr,
                false,
                vexa::BotonBarraDe(v->tlbGestionLotes, "Atras"),
                [v] { return v->Cargada(); }};
    }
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
    const EditorAProbar editores[] = {
        {"Lote Añadir", [] { return Lote(vexa::ModoAnadir); }, preguntaLote, lotes},
        {"Lote Modificar", [] { return Lote(vexa::ModoModificar); }, preguntaLote, lotes},
        {"Libro de Balas, hoja nueva",
         [] {
             vexa::LibroBalasFibra = true;
             auto f = std::make_unique<vexa::frmLibroBalas>();
             f->Show();
             Procesar();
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
