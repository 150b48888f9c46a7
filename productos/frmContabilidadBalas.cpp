/*
 * Runs the window that lists the bales booked against one product entry, the one whose id is in
 * the global IdAsientoProductosActual. The constructor builds the list definition and hands it to
 * a MarcoLista, which fills the grid; Form_Load then fills the entry's header fields. Adding swaps
 * the list for a detail frame on the same window, while deleting and sending out whole lots work
 * from the toolbar. Each write checks the user's right, runs inside Atender and leaves the rules
 * on bales to free functions. The shared object oProductosDesmotacion is read again by id before
 * its fields are used.
 */
#include "productos/frmContabilidadBalas.h"

#include <QAction>
#include <QToolBar>

#include "ado/Literales.h"
#include "produccion/frmLotes.h"
#include "productos/basContabilidadProductos.h"
#include "shell/Globales.h"
#include "shell/basCombos.h"
#include "shell/basDerechos.h"
#include "shell/basMensajes.h"
#include "shell/basTraductores.h"
#include "shell/frmError.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

using ventanas::PonerTexto;
using ventanas::Texto;

namespace {

constexpr const char* NombreVentana = "frmContabilidadBalas";

}  // namespace

frmContabilidadBalas::frmContabilidadBalas(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    DefinicionLista d;
    d.ventana = NombreVentana;
    d.procedimientoCarga = "CargarRejillaContabilidadBalas";
    // The names given here are also lookup keys: AccionBorrar finds the record id through the
    // column called Id. In the Origen converter, c[0] is the first field of that column's own
    // field list, not the first column of the grid.
    d.columnas = {
        {"Id", "Id", 0, vb::Tipo::Double, {"Id"}},
        {"NumeroBala", "Nº Bala", 1500, vb::Tipo::String, {"Numero_Bala"}, {"Numero_Bala"}},
        {"Peso", "Peso", 1200, vb::Tipo::Double, {"Peso"}, {"Peso"}},
        {"Origen",
         "Origen",
         2600,
         vb::Tipo::String,
         {"Origen"},
         {"Origen"},
         [](const CamposFila& c) { return vb::Variant(DescripcionOrigenProduccion(vb::Texto(c[0]))); },
         true},
    };
    // The order of these names matters because Lotes is inserted at offset 5: counting from zero,
    // Atras is 0 and Borrar is 4, so Lotes goes in just before OrdenAscendente. Adding or removing
    // a name ahead of that point means changing the offset.
    d.botones = ConAcciones(
        BotonesEstandar({"Atras", "Refrescar", "Buscar", "Añadir", "Borrar", "OrdenAscendente",
                         "OrdenDescendente", "PrimeraFila", "FilaAnterior", "FilaSiguiente", "UltimaFila"}),
        {{"Atras", [this] { Unload(); }}, {"Añadir", [this] { AccionAñadir(); }}, {"Borrar", [this] {
                                                                                       AccionBorrar();
                                                                                   }}});
    // Whole lots go out at once; the button is shown only for an outgoing entry (Form_Load).
    d.botones.insert(d.botones.begin() + 5,
                     BotonLista{"Lotes", "Lotes", 44, 0, false, QKeySequence(Qt::CTRL | Qt::Key_L),
                                [this] { AccionLotes(); }});
    // A function rather than a fixed string, so the entry id is read each time the clause is
    // built.
    d.desde = [] {
        return "FROM Contabilidad_Balas WHERE Contabilidad_Balas.Id_Productos = " +
               ado::IdSql(IdAsientoProductosActual);
    };
    d.leer = [](const std::string& sql) { return oContabilidadBalas->LeerLista(sql); };
    // Points into the shared Recordado object, so this order is held outside the window.
    d.orden = &Recordado.ordenContabilidadBalas;
    d.ordenPorDefecto = " ORDER BY Numero_Bala";
    d.derecho = Derecho::ContabilidadProductos;
    // The definition is moved from here, so d must be complete by now. Its button actions capture
    // this, which ties the list to the window that owns it.
    lista_ = std::make_unique<MarcoLista>(grdContabilidadBalas, tlbContabilidadBalas, std::move(d));
    if (ModoGestionContabilidadProductos == "Ver") {
        lista_->Bloquear("Añadir");
        lista_->Bloquear("Borrar");
        lista_->Bloquear("Lotes");
    }
    CargarComboOrigenProduccion(cboOrigen);
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
}

frmContabilidadBalas::~frmContabilidadBalas() = default;

void frmContabilidadBalas::Form_Load() {
    if (!AbrirConDerecho(*this, Derecho::ContabilidadProductos)) return;
    fraDetalleBalas->hide();
    Atender(NombreVentana, "Form_Load", [&] {
        // This return leaves only the lambda: with no entry read, the header fields are not
        // filled, but the grid is still loaded below.
        if (!oProductosDesmotacion->LeerPorId(IdAsientoProductosActual, true)) return;
        auto& a = *oProductosDesmotacion;
        PonerTexto(txtFecha, vb::Format(vb::Variant(a.FechaAsiento()), "dd/mm/yyyy"));
        PonerTexto(txtTipoProducto, DescripcionTipoProducto(a.TipoProducto()));
        PonerTexto(txtOperacion, DescripcionOperacion(a.EntradaSalida()));
        PonerTexto(txtCantidad, vb::Format(vb::Variant(a.Cantidad()), "###,##0"));
        PonerTexto(txtNumeroAlbaran, a.NumeroAlbaran());
        PonerTexto(txtConcepto, vb::Texto(vb::Variant(a.Concepto())));
        const std::string operacion = a.EntradaSalida();
        // The action is looked up by its object name, and findChild gives null if there is none.
        // Lotes shows for operations "S" and "N" only.
        if (QAction* lotes = tlbContabilidadBalas->findChild<QAction*>("Lotes"))
            lotes->setVisible(operacion == "S" || operacion == "N");
    });
    CargarRejillaContabilidadBalas();
}

bool frmContabilidadBalas::CargarRejillaContabilidadBalas() {
    return lista_->Cargar(lista_->IdActual());
}

int frmContabilidadBalas::NumeroBalasRejilla() const {
    return grdContabilidadBalas->Filas();
}

// Swaps the list and the entry data for an empty detail frame. Whether that frame is hidden is the
// only record of being in add mode, and PreguntaAlSalir relies on it.
void frmContabilidadBalas::AccionAñadir() {
    lista_->MostrarLista(false);
    fraDatosAsiento->hide();
    cboOrigen->setCurrentIndex(-1);
    txtNumeroBala->clear();
    fraDetalleBalas->show();
    FijarBotonCancelar(cmdCancelar);
    SinCambios();
    txtNumeroBala->setFocus();
}

std::string frmContabilidadBalas::PreguntaAlSalir() const {
    // isHidden tells whether the frame itself was hidden, whereas isVisible would also be false
    // while the parent window is not on screen.
    return PreguntaEdicion(fraDetalleBalas->isHidden() ? "" : ModoAnadir, "de la Bala");
}

// Undoes the swap made by AccionAñadir. The reload is what brings new bales into the grid, since
// cmdAceptar_Click adds them without refreshing it.
void frmContabilidadBalas::cmdCancelar_Click() {
    if (!DescartarCambios()) return;
    fraDetalleBalas->hide();
    fraDatosAsiento->show();
    lista_->MostrarLista(true);
    CargarRejillaContabilidadBalas();
}

void frmContabilidadBalas::cmdAceptar_Click() {
    if (!ComprobarDerecho(Derecho::ContabilidadProductos)) return;
    if (cboOrigen->currentText().isEmpty()) {
        MostrarMensaje(711);
        cboOrigen->setFocus();
        return;
    }
    if (vb::Trim(Texto(txtNumeroBala)).empty()) {
        ventanas::Avisar("Debe indicar una Bala.");
        txtNumeroBala->setFocus();
        return;
    }
    // The code travels in the authority's files in a field of 8 characters: a longer one is refused,
    // never cut (three codes cut alike would go out as one).
    const auto leido = ventanas::LeerCodigo(txtNumeroBala, "Nº Bala", ventanas::ReglaCodigo{.maximo = 8});
    if (!leido) return;
    // Upper case is applied before both the check and the write, so "ab12" is validated and added
    // as "AB12".
    const std::string codigo = vb::UCase(*leido);
    const std::string origen = CodigoOrigenProduccion(Texto(cboOrigen->currentText()));
    // A refusal leaves the lambda by a normal return, so hecho alone could not tell it from a bale
    // that was added.
    bool rechazada = false;
    const bool hecho = Atender(NombreVentana, "cmdAceptar_Click", [&] {
        if (!oProductosDesmotacion->LeerPorId(IdAsientoProductosActual, true)) return;
        if (auto r = ValidarBalaStock(codigo, origen, oProductosDesmotacion->TipoProducto(),
                                      oProductosDesmotacion->EntradaSalida())) {
            ventanas::Avisar(r->texto, r->icono);
            rechazada = true;
            return;
        }
        AnadirLineaBala(IdAsientoProductosActual, codigo, origen);
    });
    // The typed values are kept so the user can correct them.
    if (!hecho || rechazada) {
        txtNumeroBala->setFocus();
        return;
    }
    cboOrigen->setCurrentIndex(-1);
    txtNumeroBala->clear();
    SinCambios();  // the frame waits for the next bale
    txtNumeroBala->setFocus();
}

void frmContabilidadBalas::AccionBorrar() {
    if (!ComprobarDerecho(Derecho::ContabilidadProductos)) return;
    std::vector<int> filas = lista_->FilasSeleccionadas();
    // With nothing selected, the current row is taken instead.
    if (filas.empty() && grdContabilidadBalas->FilaActual() >= 0)
        filas.push_back(grdContabilidadBalas->FilaActual());
    if (filas.empty()) return;
    if (MostrarMensaje(303, std::to_string(filas.size()) + " registro(s) de Productos Desmotación.") !=
        RespuestaSi)
        return;
    const int columnaId = grdContabilidadBalas->ColumnaPorNombre("Id");
    // Ids are gathered before anything is deleted, so the loop does not depend on row positions.
    std::vector<double> ids;
    for (int f : filas) ids.push_back(vb::CDbl(vb::Variant(grdContabilidadBalas->TextoCelda(f, columnaId))));
    ventanas::UI().IndicarOcupado(true);
    const bool hecho = Atender(NombreVentana, "AccionBorrar", [&] {
        for (double id : ids) {
            // A refused line stays (told); the lines already deleted stay deleted.
            try {
                BorrarLineaBala(id);
            } catch (const vb::ErrorVB& e) {
                // Only a validation refusal is handled here; other errors go on to Atender. With
                // three ids and the second refused, the first is gone and the third is never
                // tried, and the reload then shows what remains.
                if (e.numero != vexadat::ErrorValidacion) throw;
                ventanas::Avisar(e.descripcion, ventanas::vbExclamation);
                break;
            }
        }
    });
    ventanas::UI().IndicarOcupado(false);
    if (hecho) CargarRejillaContabilidadBalas();
}

void frmContabilidadBalas::AccionLotes() {
    bool hecho = Atender(NombreVentana, "AccionLotes", [&] {
        if (!oProductosDesmotacion->LeerPorId(IdAsientoProductosActual, true)) return;
        // The picker lists the lots of the entry's product and clears its filter when it closes; the
        // bales go out from the entry's own origin, whatever entry was edited last.
        FiltroLotesFibra = oProductosDesmotacion->TipoProducto() == "F";
        // Exactly one of the two filters is on: "F" sets FiltroLotesFibra, and every other type
        // sets this one.
        FiltroLotesFibrilla = !FiltroLotesFibra;
        const auto lotes = ElegirLotes();
        if (!lotes || lotes->empty()) return;
        // The picker may have stayed open a while: the lines are written for the user's row as it is now.
        if (!ComprobarDerecho(Derecho::ContabilidadProductos)) return;
        std::vector<double> ids;
        for (const auto& l : *lotes) ids.push_back(l.id);
        ventanas::UI().IndicarOcupado(true);
        // The destructor clears the busy state on every way out of the lambda, including an
        // exception.
        struct Libre {
            ~Libre() { ventanas::UI().IndicarOcupado(false); }
        } libre;
        for (const auto& r :
             AnadirLotesSalida(IdAsientoProductosActual, ids, oProductosDesmotacion->Produccion()))
            ventanas::Avisar(r.texto, r.icono);
    });
    if (hecho) CargarRejillaContabilidadBalas();
}

// Opens the window modally and returns the number of rows left in its grid. The window is a local
// object, so the count is taken before it is destroyed.
int MostrarContabilidadBalas() {
    frmContabilidadBalas ventana;
    ventana.Load();
    if (ventana.Cargada()) ventana.ShowModal();
    return ventana.NumeroBalasRejilla();
}

}  // namespace vexa
