/*
 * Lists the lots and opens, prints or deletes them; the same window also serves as a modal picker.
 * The caption decides which of the two it is, and ElegirLotes sets it before loading. MarcoLista
 * runs the grid from the definition built in the constructor, while viewing and editing go to
 * frmGestionLotes through the globals ModoGestionLotes and IdLoteActual. In the picker,
 * Form_Unload copies the chosen rows into LotesSeleccionados, and ElegirLotes takes them from
 * there for its caller.
 */
#include "produccion/frmLotes.h"

#include <QToolBar>

#include "Informes/Informes.h"
#include "ado/Literales.h"
#include "produccion/basLotes.h"
#include "produccion/frmGestionLotes.h"
#include "shell/Globales.h"
#include "shell/basDerechos.h"
#include "shell/basImpresion.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/frmCorregirTextos.h"
#include "shell/frmError.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

// Set by the caller before ElegirLotes and read each time the list's query is built. With both
// true, the fibre filter wins.
bool FiltroLotesFibra = false;
bool FiltroLotesFibrilla = false;
std::optional<std::vector<LoteSeleccionado>> LotesSeleccionados;

namespace {

constexpr const char* NombreVentana = "frmLotes";
// More than a caption: Form_Load and Form_Unload compare the window title with it to know they are
// in the picker. Changing the title of an open picker would turn it into the plain list.
constexpr const char* TituloSelector = "Seleccionar Lotes";

}  // namespace

frmLotes::frmLotes(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    const auto miles = FormatoCampo("###,##0");
    DefinicionLista d;
    d.ventana = NombreVentana;
    d.procedimientoCarga = "CargarRejillaLotes";
    // The lot number shown is joined from the configured Codigo_Factoria, the stand and the
    // number, with c[0] and c[1] following the order of the field list: "12", "3" and "0045" give
    // "1230045". EnStock comes from an SQL expression rather than a stored column; any non-zero
    // result becomes -1, the VB value for True, which CeldaVerdadera later tests.
    d.columnas = {
        {"Id", "Id", 0, vb::Tipo::Double, {"Id"}},
        {"NumeroLote",
         "Nº Lote",
         1300,
         vb::Tipo::String,
         {"Tren_Desmotado", "Numero_Lote"},
         {"Tren_Desmotado", "Numero_Lote"},
         [](const CamposFila& c) {
             return vb::Variant(vb::Texto(ColConfiguracion.Obtener("Codigo_Factoria")) + vb::Texto(c[0]) +
                                vb::Texto(c[1]));
         }},
        {"Fecha",
         "Fecha",
         1200,
         vb::Tipo::Date,
         {"Fecha_Creacion"},
         {"Fecha_Creacion"},
         FormatoCampo("dd/mm/yyyy")},
        {"TipoBala",
         "Tipo Bala",
         2800,
         vb::Tipo::String,
         {"Tipo_Bala"},
         {"Tipo_Bala"},
         [](const CamposFila& c) { return vb::Variant(TextoCortoTipoBala(vb::Texto(c[0]))); }},
        {"NumeroBalas", "Nº Balas", 1000, vb::Tipo::Long, {"Numero_Balas"}, {"Numero_Balas"}, miles},
        {"PesoNeto", "Peso Neto", 1100, vb::Tipo::Long, {"Peso"}, {"Peso"}, miles},
        {"EnStock",
         "En Stock",
         1000,
         vb::Tipo::Boolean,
         // Read with the rows, never a query per lot.
         {LoteEnStockSql("Lotes.Id")},
         {},
         [](const CamposFila& c) { return vb::Variant(std::int32_t(vb::CDbl(c[0]) != 0 ? -1 : 0)); },
         true},
    };
    d.botones = BotonesMantenimiento({.atras = [this] { Unload(); },
                                      .ver = [this] { AccionVer(); },
                                      .anadir = [this] { AccionAñadir(); },
                                      .modificar = [this] { AccionModificar(); },
                                      .borrar = [this] { AccionBorrar(); },
                                      .imprimir = [this] { AccionImprimir(); }});
    // Captures nothing and reads the filter globals when called, so the query follows their values
    // at that moment and not those at construction.
    d.desde = [] {
        if (FiltroLotesFibra) return std::string("FROM Lotes WHERE Tipo_Bala = '0'");
        if (FiltroLotesFibrilla) return std::string("FROM Lotes WHERE Tipo_Bala = '1'");
        return std::string("FROM Lotes");
    };
    d.leer = [](const std::string& sql) { return oLotes->LeerLista(sql); };
    // Order and search are kept in the global Recordado and so outlast this window; the list and
    // the picker share them.
    d.orden = &Recordado.ordenLotes;
    d.ordenPorDefecto = " ORDER BY Tren_Desmotado, Numero_Lote";
    d.busqueda = &Recordado.busquedaLotes;
    // Also as the products window's picker, what shows, prints or changes lots is the lot list's.
    d.derecho = Derecho::ProductosDesmotacion;
    // `d` is moved from and must not be used after this line.
    lista_ = std::make_unique<MarcoLista>(grdLotes, tlbLotes, std::move(d));
}

frmLotes::~frmLotes() = default;

void frmLotes::Form_Load() {
    // The lot picker opens for the products window, which checked its own right; its actions check
    // the lot list's (MarcoLista).
    if (ventanas::Texto(windowTitle()) != TituloSelector &&
        !AbrirConDerecho(*this, Derecho::ProductosDesmotacion))
        return;
    CargarRejillaLotes();
}

bool frmLotes::CargarRejillaLotes() {
    return lista_->Cargar(lista_->IdActual());
}

// Rows in the order the user selected them, which is also the order of printing and deleting: row
// 5 and then row 2 gives {5, 2}. With no selection the current row stands in, and with no current
// row either the result is empty, so callers must test for that.
std::vector<int> frmLotes::Elegidas() const {
    std::vector<int> filas = grdLotes->FilasEnOrdenDeSeleccion();
    if (filas.empty() && grdLotes->FilaActual() >= 0) filas.push_back(grdLotes->FilaActual());
    return filas;
}

void frmLotes::AbrirEditor() {
    // The editor's constructor receives only the grid and the parent; the lot is passed through
    // this global, which is therefore set first. The caller has already set ModoGestionLotes.
    IdLoteActual = lista_->IdActual();
    frmGestionLotes editor(grdLotes, this);
    editor.Load();
    // A load that did not complete must not be followed by showing the editor.
    if (editor.Cargada()) editor.ShowModal();
}

void frmLotes::AccionVer() {
    ModoGestionLotes = ModoVer;
    AbrirEditor();
}

void frmLotes::AccionModificar() {
    ModoGestionLotes = ModoModificar;
    const int fila = grdLotes->FilaActual();
    if (fila < 0) return;
    // A lot out of stock never reaches the editor. It is first offered to CorregirTextosGuardados;
    // if that reports a correction, the grid is reloaded and the action ends there, otherwise the
    // user is told the lot cannot be changed.
    if (!CeldaVerdadera(grdLotes->Valor(fila, "EnStock"))) {
        // A text the authority's files cannot carry is corrected, alone, where nothing else may change.
        if (CorregirTextosGuardados("Lotes", vb::CDbl(grdLotes->Valor(fila, "Id")),
                                    "el lote " + vb::Texto(grdLotes->Valor(fila, "NumeroLote")), this)) {
            CargarRejillaLotes();
            return;
        }
        ventanas::Avisar("El Lote selecccionado no está en stock. No puede ser modificado.",
                         ventanas::vbOKOnly);
        return;
    }
    AbrirEditor();
}

void frmLotes::AccionAñadir() {
    ModoGestionLotes = ModoAnadir;
    {
        // The inner block destroys the editor, which holds the grid, before the reload below
        // replaces the rows. The reload runs whether or not a lot was added.
        frmGestionLotes editor(grdLotes, this);
        editor.Load();
        if (editor.Cargada()) editor.ShowModal();
    }
    CargarRejillaLotes();
}

void frmLotes::AccionImprimir() {
    const std::vector<int> filas = Elegidas();
    if (filas.empty()) return;
    if (MostrarMensaje(302, std::to_string(filas.size()) + " registro(s) de Lotes.") != RespuestaSi) return;
    Atender(NombreVentana, "AccionImprimir", [&] {
        TandaImpresion tanda;
        for (int f : filas)
            ImprimirDocumento(std::shared_ptr<informes::Informe>(
                                  oInformesGlobal->HojaLote(vb::CDbl(grdLotes->Valor(f, "Id")))),
                              impresos::LibroBalasYLotes);
    });
}

void frmLotes::AccionBorrar() {
    if (!ComprobarDerecho(Derecho::ProductosDesmotacion)) return;
    // Taken before the question, so the count confirmed is the number of lots the loop goes
    // through.
    const std::vector<int> filas = Elegidas();
    if (filas.empty()) return;
    if (MostrarMensaje(303, std::to_string(filas.size()) + " registro(s) de Lotes.") != RespuestaSi) return;
    ventanas::UI().IndicarOcupado(true);
    const bool hecho = Atender(NombreVentana, "AccionBorrar", [&] {
        // `filas` holds row positions, not lot Ids, so the grid must not be reloaded until the
        // loop has ended; otherwise a position could point to another lot.
        for (int f : filas) BorrarLote(vb::CDbl(grdLotes->Valor(f, "Id")));
    });
    if (hecho) CargarRejillaLotes();
    ventanas::UI().IndicarOcupado(false);
}

void frmLotes::Form_Unload(bool&) {
    if (ventanas::Texto(windowTitle()) != TituloSelector) return;
    // Only a choice hands lots back (the caller stores their bales at once): Esc, the close box and
    // Alt+F4 choose nothing.
    const std::vector<int> filas = grdLotes->FilasEnOrdenDeSeleccion();
    // Eligiendo separates confirming a choice from merely closing. Confirming with no row selected
    // gives a notice and leaves LotesSeleccionados without a value; here the current row does not
    // stand in, unlike in Elegidas.
    if (lista_->Eligiendo() && filas.empty()) {
        ventanas::Avisar("No seleccionó ningún Lote.");
    } else if (lista_->Eligiendo()) {
        // emplace starts a fresh vector, and the lots go in by order of selection. Number and
        // weight are copied as text from the grid because the window is about to go.
        LotesSeleccionados.emplace();
        for (int f : filas)
            LotesSeleccionados->push_back({vb::CDbl(grdLotes->Valor(f, "Id")),
                                           vb::Texto(grdLotes->Valor(f, "NumeroLote")),
                                           vb::Texto(grdLotes->Valor(f, "PesoNeto"))});
    }
    // The filters belong to this one choice: a later opening from the menu lists every lot.
    FiltroLotesFibra = false;
    FiltroLotesFibrilla = false;
}

void MostrarLotes() {
    // Opened from the menu, the list shows lots of both types whatever an earlier caller had set.
    FiltroLotesFibra = false;
    FiltroLotesFibrilla = false;
    ventanas::MostrarModal<frmLotes>();
}

std::optional<std::vector<LoteSeleccionado>> ElegirLotes() {
    // Drops any earlier result, so closing without a choice cannot return old lots.
    LotesSeleccionados.reset();
    {
        frmLotes ventana;
        // The order is fixed: the title comes before Load, since Form_Load reads it to skip the
        // right check, and Selector comes after Load but before the window is shown.
        ventana.setWindowTitle(ventanas::QTexto(TituloSelector));
        ventana.Load();
        ventana.Lista().Selector();
        if (ventana.Cargada()) ventana.ShowModal();
    }
    // Hands the result over and empties the global in one step. The block above has already
    // destroyed the window, so nothing can write to it any more.
    return std::exchange(LotesSeleccionados, std::nullopt);
}

}  // namespace vexa
