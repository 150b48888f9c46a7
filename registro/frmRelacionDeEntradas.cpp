/*
 * Runs the list of the entry register and hands the building and viewing of a sheet to a separate
 * modal editor. The two windows talk through globals: the mode and the id are set before the
 * editor opens, and a saved flag and the new id are read once it closes. Printing works on the
 * selected rows. Deletion also takes a selection, judges all of it first and then removes the
 * sheets one at a time from the highest number down.
 */
#include "registro/frmRelacionDeEntradas.h"

#include <QToolBar>
#include <algorithm>

#include "registro/basRegistro.h"
#include "registro/frmGestionRelacionEntradas.h"
#include "shell/Globales.h"
#include "shell/basCodigosSeguridadImpresos.h"
#include "shell/basDerechos.h"
#include "shell/basImpresion.h"
#include "shell/basMensajes.h"
#include "shell/frmError.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"

namespace vexa {

namespace {

constexpr const char* NombreVentana = "frmRelacionDeEntradas";

// Formats the column's single field with thousands grouping; it serves the delivery count and the
// total weight.
vb::Variant Miles(const CamposFila& c) {
    return vb::Variant(vb::Format(c[0], "###,##0"));
}

// The caller must have set the mode, and the id when viewing, before this runs. ShowModal is
// skipped if the editor did not stay loaded. The editor lives on the stack and is gone on return,
// so results come back only through the globals.
void MostrarEditor() {
    frmGestionRelacionEntradas editor;
    editor.Load();
    if (editor.Cargada()) editor.ShowModal();
}

}  // namespace

frmRelacionDeEntradas::frmRelacionDeEntradas(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    DefinicionLista d;
    d.ventana = NombreVentana;
    d.procedimientoCarga = "CargarRejillaRelacionDeEntradas";
    // The number column sorts by reception centre first and number second, although only the
    // number is shown. The Id column has size 0 but is read by the deletion.
    d.columnas = {
        {"Id", "Id", 0, vb::Tipo::Double, {"Id"}},
        {"NumeroRelacion",
         "Nº Relación",
         1400,
         vb::Tipo::String,
         {"Numero_Relacion"},
         {"Codigo_Centro_Recepcion", "Numero_Relacion"}},
        {"Fecha",
         "Fecha",
         1400,
         vb::Tipo::String,
         {"Fecha_Relacion"},
         {"Fecha_Relacion"},
         FormatoCampo("dd/mm/yyyy")},
        {"NumeroEntregas",
         "Nº Partidas",
         1400,
         vb::Tipo::String,
         {"Numero_Entregas"},
         {"Numero_Entregas"},
         Miles},
        {"PesoTotal", "Peso Total", 1600, vb::Tipo::String, {"Peso_Total"}, {"Peso_Total"}, Miles, true},
    };
    d.botones =
        ConAcciones(BotonesLibro([this] { AccionImprimir(); }), {{"Atras", [this] { Unload(); }},
                                                                 {"Ver", [this] { AccionVer(); }},
                                                                 {"Añadir", [this] { AccionAñadir(); }},
                                                                 {"Borrar", [this] { AccionBorrar(); }}});
    d.desde = [] { return std::string("FROM Relacion_De_Entradas"); };
    d.leer = [](const std::string& sql) { return oRelacionDeEntradas->LeerLista(sql); };
    // Order and search live in Recordado, so they are not lost when this window is destroyed.
    d.orden = &Recordado.ordenRelacionEntradas;
    d.ordenPorDefecto = " ORDER BY Numero_Relacion, Fecha_Relacion";
    d.busqueda = &Recordado.busquedaRelacionEntradas;
    d.ocupadoEnCarga = true;
    lista_ = std::make_unique<MarcoLista>(grdRelaciondeEntradas, tlbRelacionDeEntradas, std::move(d));
}

frmRelacionDeEntradas::~frmRelacionDeEntradas() = default;

// Without the reception right the window unloads before anything is listed.
void frmRelacionDeEntradas::Form_Load() {
    if (!ComprobarDerecho(Derecho::Recepcion)) {
        Unload();
        return;
    }
    CargarRejillaRelacionDeEntradas();
}

bool frmRelacionDeEntradas::CargarRejillaRelacionDeEntradas() {
    return lista_->Cargar(lista_->IdActual());
}

void frmRelacionDeEntradas::AccionAñadir() {
    if (!ComprobarDerecho(Derecho::Recepcion)) return;
    ModoGestionRelacionEntradas = ModoAnadir;
    // Cleared before the editor opens, since a true left by an earlier sheet would make a
    // cancelled one look saved.
    RelacionEntradasGuardada = false;
    MostrarEditor();
    // On a save the list is reloaded on the id the editor left; after a cancel it is not touched.
    if (RelacionEntradasGuardada) lista_->Cargar(IdRelacionEntradasActual);
}

void frmRelacionDeEntradas::AccionVer() {
    const double id = lista_->IdActual();
    bool hallada = false;
    // Reads the sheet first, so that one deleted since the list was loaded gives a message instead
    // of an editor with nothing to show.
    if (!Atender(NombreVentana, "AccionVer", [&] { hallada = oRelacionDeEntradas->LeerPorId(id); })) return;
    if (!hallada) {
        MostrarMensaje(407);
        return;
    }
    ModoGestionRelacionEntradas = ModoVer;
    IdRelacionEntradasActual = id;
    MostrarEditor();
}

void frmRelacionDeEntradas::AccionImprimir() {
    ventanas::Rejilla& g = *grdRelaciondeEntradas;
    ImprimirFilasSeleccionadas(g, NombreVentana, "registro(s) de Relación de Entradas.",
                               [&](double id, int f) {
                                   const std::string codigo = CodigoSeguridadRelacionEntradas(id);
                                   // The report also needs the sheet's date, taken from the
                                   // printed row itself, which is why the row index is used here.
                                   const vb::Fecha fecha = vb::CDate(g.Valor(f, "Fecha"));
                                   ImprimirDocumento(oInformesGlobal->RelacionDeEntradas(id, codigo, fecha),
                                                     impresos::RelacionEntradas);
                               });
}

void frmRelacionDeEntradas::AccionBorrar() {
    if (!ComprobarDerecho(Derecho::Recepcion)) return;
    ventanas::Rejilla& g = *grdRelaciondeEntradas;
    // Works with markers and not row numbers, because a row number changes as rows are removed;
    // each marker is turned into a row when it is needed.
    const std::vector<ventanas::Rejilla::Marcador> marcadores = g.MarcadoresSeleccionados();
    if (marcadores.empty()) {
        ventanas::Avisar("Por favor, seleccione las filas de la rejilla que desea borrar.",
                         ventanas::vbInformation);
        return;
    }
    // Only the last sheet can go: the selected ones are deleted from the highest number down.
    std::vector<ventanas::Rejilla::Marcador> orden = marcadores;
    // Compares numbers by value and not as text. A marker with no row counts as 0, sorts to the
    // end and is skipped by the loops below.
    auto numero = [&](ventanas::Rejilla::Marcador m) {
        const int f = g.FilaDeMarcador(m);
        return f < 0 ? 0.0 : vb::Val(vb::Texto(g.Valor(f, "NumeroRelacion")));
    };
    // Selecting 10, 12 and 11 gives 12, 11, 10; equal numbers keep the order of the selection.
    std::stable_sort(orden.begin(), orden.end(), [&](auto a, auto b) { return numero(a) > numero(b); });
    // A sheet that may not go is told before the question, each judged as the ones before it had gone;
    // the deletion checks again under its write lock.
    Negativa negativa;
    if (!Atender(NombreVentana, "AccionBorrar", [&] {
            // Ids taken as already deleted. For 12 and 11, sheet 12 is judged with this list empty
            // and sheet 11 with 12 in it, so 11 is not refused merely because 12 still exists.
            std::vector<double> antes;
            for (ventanas::Rejilla::Marcador m : orden) {
                const int f = g.FilaDeMarcador(m);
                if (f < 0) continue;
                const double id = vb::CDbl(g.Valor(f, "Id"));
                if ((negativa = ComprobarBorradoRelacion(id, vb::CDate(g.Valor(f, "Fecha")), antes))) return;
                antes.push_back(id);
            }
        }))
        return;
    if (negativa) {
        MostrarNegativa(negativa);
        return;
    }
    // The second button, No, is the default, so pressing Enter by habit deletes nothing.
    if (ventanas::Avisar("Se borrará(n) " + std::to_string(marcadores.size()) +
                             " Relación(es) de Entrada.\r¿Está seguro de que desea continuar?",
                         ventanas::vbYesNo | ventanas::vbInformation | ventanas::vbDefaultButton2) !=
        ventanas::vbYes)
        return;
    // Collects what was really deleted; the rows leave the grid after the loop, in step with the
    // table even when it stops early.
    std::vector<ventanas::Rejilla::Marcador> borradas;
    for (ventanas::Rejilla::Marcador m : orden) {
        const int f = g.FilaDeMarcador(m);
        if (f < 0) continue;
        const double id = vb::CDbl(g.Valor(f, "Id"));
        const vb::Fecha fecha = vb::CDate(g.Valor(f, "Fecha"));
        // Stops at the first sheet not deleted: the remaining ones have lower or equal numbers and
        // were approved on the assumption that this one would go.
        if (BorrarRelacionEntradas(id, fecha) != ResultadoBorrado::Borrada) break;
        borradas.push_back(m);
    }
    // Each sheet went in a transaction of its own: the ones deleted before a refusal stay deleted.
    for (ventanas::Rejilla::Marcador m : borradas)
        if (const int f = g.FilaDeMarcador(m); f >= 0) g.QuitarFila(f);
}

}  // namespace vexa
