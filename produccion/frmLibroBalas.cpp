/*
 * Runs the window of one bale book: a grid of its sheets that gives way to a frame for adding a
 * sheet or viewing one. The constructor fixes which book is shown and hands the grid, its query
 * and the toolbar actions to MarcoLista; Form_Load then checks the right and fills the grid.
 * Adding collects the typed values into a HojaNueva, and CrearHojaLibroBalas either stores it or
 * returns a refusal that names the field to focus. Deleting follows the same pattern of optional
 * refusals. Database work runs inside Atender, whose false result tells the handler to stop, and
 * messages about refusals wait until that call has ended.
 */
#include "produccion/frmLibroBalas.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include "ado/Literales.h"
#include "produccion/basLibroBalas.h"
#include "shell/Globales.h"
#include "shell/basCodigosSeguridadImpresos.h"
#include "shell/basDerechos.h"
#include "shell/basImpresion.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/basTerceroRecordado.h"
#include "shell/frmError.h"
#include "terceros/basTerceros.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "ventanas/Eventos.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

namespace {

constexpr const char* NombreVentana = "frmLibroBalas";

// Gives the day as text, moved by `dias`. DateValue drops the time first, so only whole days
// count: on 01/03/2023, Hoy(-1) gives 28/02/2023.
std::string Hoy(int dias = 0) {
    return vb::Format(vb::Variant(vb::DateAdd("d", dias, vb::DateValue(vb::Now()))), "dd/mm/yyyy");
}

}  // namespace

frmLibroBalas::frmLibroBalas(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    // Copied once from the global, so this window keeps its book even if LibroBalasFibra changes
    // later. The query, the caption, the proposed number, and adding and deleting all use the
    // copy.
    libroFibra_ = LibroBalasFibra;
    const auto miles = FormatoCampo("###,##0");
    DefinicionLista d;
    d.ventana = NombreVentana;
    d.procedimientoCarga = "CargarRejillaLibroBalas";
    // The Id column has width 0: the user does not see it, but printing reads it back from the
    // grid to know which sheet a row stands for.
    d.columnas = {
        {"Id", "Id", 0, vb::Tipo::Double, {"Id"}},
        {"TrenDesmotado", "Tren Desmotado", 1400, vb::Tipo::String, {"Tren_Desmotado"}, {"Tren_Desmotado"}},
        {"NumeroHoja", "Nº Hoja", 1000, vb::Tipo::String, {"Numero_Hoja"}, {"Numero_Hoja"}},
        {"FechaCreacion",
         "Fecha Creación",
         1400,
         vb::Tipo::Date,
         {"Fecha_Creacion"},
         {"Fecha_Creacion"},
         FormatoCampo("dd/mm/yyyy")},
        {"NumeroBalasHoja",
         "Nº Balas Hoja",
         1400,
         vb::Tipo::Long,
         {"Numero_Balas_Hoja"},
         {"Numero_Balas_Hoja"},
         miles},
        {"PesoHoja", "Peso Hoja", 1400, vb::Tipo::Long, {"Peso_Hoja"}, {"Peso_Hoja"}, miles, true},
    };
    d.botones = ConAcciones(BotonesEstandar({"Atras", "Refrescar", "Buscar", "Ver", "Añadir", "Borrar",
                                             "Imprimir", "OrdenAscendente", "OrdenDescendente", "PrimeraFila",
                                             "FilaAnterior", "FilaSiguiente", "UltimaFila"}),
                            {{"Atras", [this] { Unload(); }},
                             {"Ver", [this] { AccionVer(); }},
                             {"Añadir", [this] { AccionAñadir(); }},
                             {"Borrar", [this] { AccionBorrar(); }},
                             {"Imprimir", [this] { AccionImprimir(); }}});
    // The book is not a stored column; it follows from the sheet's stand. With libroFibra_ true a
    // sheet of stand '3' is listed and one of stand '6' is not; with false it is the reverse. A
    // new stand has to be added to one of these lists to be seen here.
    d.desde = [this] {
        return std::string("FROM Hojas_Libro_Balas WHERE (") +
               (libroFibra_ ? "Tren_Desmotado IN ('1', '2', '3', '4', '5')"
                            : "Tren_Desmotado IN ('9', '6', '7')") +
               ")";
    };
    d.leer = [](const std::string& sql) { return oHojasLibroBalas->LeerLista(sql); };
    // Order and search live in the global Recordado, not in the window, so they outlast it. Both
    // books point at the same two fields.
    d.orden = &Recordado.ordenLibroBalas;
    d.ordenPorDefecto = " ORDER BY Tren_Desmotado, Numero_Hoja";
    d.busqueda = &Recordado.busquedaLibroBalas;
    // `d` is moved from here and must not be used afterwards. Its lambdas capture this window,
    // which owns lista_, so the list does not outlive what they point to.
    lista_ = std::make_unique<MarcoLista>(grdLibroBalas, tlbLibroBalas, std::move(d));

    ventanas::SeleccionarAlEntrar(txtFechaCreacion);
    ventanas::EnterPasaA(txtFechaCreacion, txtTrenDesmotado);
    ventanas::AlPerderFoco(txtTrenDesmotado, [this] { txtTrenDesmotado_LostFocus(); });
    ventanas::AlPerderFoco(txtNiFPersonalDesmotadora, [this] { txtNiFPersonalDesmotadora_LostFocus(); });
    ventanas::AlHacerClic(cmdAñadir, [this] { cmdAñadir_Click(); });
    ventanas::AlHacerClic(cmdCancelar, [this] { cmdCancelar_Click(); });
    ventanas::AlHacerClic(cmdCerrar, [this] { cmdCerrar_Click(); });
    ventanas::AlHacerClic(cmdSeleccionarTerceroPersonal, [this] { cmdSeleccionarTerceroPersonal_Click(); });
    fraHojaLibro->hide();
}

frmLibroBalas::~frmLibroBalas() = default;

void frmLibroBalas::Form_Load() {
    // A refused right leaves before the busy sign is set and before any sheet is read.
    if (!AbrirConDerecho(*this, Derecho::ProductosDesmotacion)) return;
    ventanas::UI().IndicarOcupado(true);
    fraHojaLibro->hide();
    CargarRejillaLibroBalas();
    setWindowTitle(ventanas::QTexto(libroFibra_
                                        ? " Listado de Balas de Fibra "
                                        : " Listado de Balas de Fibra con alto contenido en impurezas "));
    ventanas::UI().IndicarOcupado(false);
}

bool frmLibroBalas::CargarRejillaLibroBalas() {
    // The current row's Id is taken before the reload and passed on as the row to keep, since row
    // positions shift when sheets are added or deleted.
    return lista_->Cargar(lista_->IdActual());
}

// Switches from the grid to the sheet frame, in one of two states. When adding, the fields can be
// edited and the bale count and weight are hidden, as a new sheet is not given them by hand. When
// viewing, the same fields are read-only and both figures show. It fills nothing in: AccionAñadir
// and AccionVer do that after calling it.
void frmLibroBalas::MostrarMarco(bool anadir) {
    fraHojaLibro->setTitle(ventanas::QTexto(anadir ? " Añadir Hoja " : " Ver Hoja "));
    fraHojaLibro->show();
    fraAñadir->setVisible(anadir);
    fraVer->setVisible(!anadir);
    for (QWidget* w : std::initializer_list<QWidget*>{lblNumeroBalas, txtNumeroBalas, lblPeso, txtPeso})
        w->setVisible(!anadir);
    lista_->MostrarLista(!anadir);
    // The cancel button changes with the state: cmdCancelar asks before dropping changes, while
    // cmdCerrar simply goes back, as nothing can be edited when viewing.
    FijarBotonCancelar(anadir ? cmdCancelar : cmdCerrar);
    if (!anadir) tlbLibroBalas->show();
    // Comes after MostrarLista on purpose: when viewing, that call is asked to show the list, yet
    // the grid has to stay hidden behind the sheet.
    grdLibroBalas->hide();
    txtFechaCreacion->setReadOnly(!anadir);
    txtTrenDesmotado->setReadOnly(!anadir);
    // The signer is picked or typed; either way the name shows once the box is left.
    txtNiFPersonalDesmotadora->setReadOnly(!anadir);
    cmdSeleccionarTerceroPersonal->setEnabled(anadir);
}

void frmLibroBalas::VolverALista() {
    fraHojaLibro->hide();
    lista_->MostrarLista(true);
    // MostrarMarco hid the grid directly, so it is shown again directly as well.
    grdLibroBalas->show();
}

void frmLibroBalas::AccionAñadir() {
    Atender(NombreVentana, "AccionAñadir", [this] {
        MostrarMarco(true);
        txtNumeroHoja->clear();
        ventanas::PonerTexto(txtFechaCreacion, Hoy());
        txtTrenDesmotado->clear();
        // Only a proposal for display. The number is not part of HojaNueva, so what this box holds
        // does not decide the number of the stored sheet.
        ventanas::PonerTexto(txtNumeroHoja, NumeroHojaPropuesto(libroFibra_));
        txtNiFPersonalDesmotadora->clear();
        txtNombrePersonalDesmotadora->clear();
        // Slot 1 holds the signer of the last sheet added, written by cmdAñadir_Click. Column 1 is
        // the tax number and column 2 the name; with nothing remembered both boxes stay blank.
        if (const vexadat::Lista f = LeerTerceroRecordado(1)) {
            ventanas::PonerTexto(txtNiFPersonalDesmotadora, vb::Texto((*f)(1, 0)));
            ventanas::PonerTexto(txtNombrePersonalDesmotadora, vb::Texto((*f)(2, 0)));
        }
        // Called after the boxes are filled, so the proposed values do not count as changes by the
        // user and cancelling at once asks nothing.
        SinCambios();
        txtFechaCreacion->setFocus();
    });
}

void frmLibroBalas::AccionVer() {
    Atender(NombreVentana, "AccionVer", [this] {
        const double id = lista_->IdActual();
        // Read before the frame is switched: if this throws, the list is still on display.
        oHojasLibroBalas->LeerPorId(id, true);
        MostrarMarco(false);
        // Val and Format bring the stored number to four digits, so "7" is shown as "0007".
        ventanas::PonerTexto(txtNumeroHoja,
                             vb::Format(vb::Variant(vb::Val(oHojasLibroBalas->NumeroHoja())), "0000"));
        ventanas::PonerTexto(txtFechaCreacion,
                             vb::Format(vb::Variant(oHojasLibroBalas->FechaCreacion()), "dd/mm/yyyy"));
        ventanas::PonerTexto(txtTrenDesmotado, oHojasLibroBalas->TrenDesmotado());
        ventanas::PonerTexto(txtNumeroBalas, std::to_string(oHojasLibroBalas->NumeroBalasHoja()));
        ventanas::PonerTexto(txtPeso, std::to_string(oHojasLibroBalas->PesoHoja()));
        // The sheet stores only the signer's Id; tax number and name come from the party's record.
        // It has to follow the sheet's read, which supplies that Id.
        oTerceros->LeerPorId(oHojasLibroBalas->IdTerceroPersonal(), true);
        ventanas::PonerTexto(txtNiFPersonalDesmotadora, oTerceros->CifNif());
        ventanas::PonerTexto(txtNombrePersonalDesmotadora, oTerceros->PrimerApellidoRazonSocial() + " " +
                                                               oTerceros->SegundoApellido() + ", " +
                                                               oTerceros->Nombre());
    });
}

void frmLibroBalas::txtTrenDesmotado_LostFocus() {
    const std::string tren = ventanas::Texto(txtTrenDesmotado);
    // Only a single valid digit has a next number to look up. An empty box or "12" leaves the
    // number already shown, and the length is judged when the sheet is added.
    if (vb::Len(tren) != 1 || !EsNumeroValido(tren, true)) return;
    Atender(NombreVentana, "txtTrenDesmotado_LostFocus",
            [&] { ventanas::PonerTexto(txtNumeroHoja, SiguienteNumeroHoja(tren)); });
}

void frmLibroBalas::txtNiFPersonalDesmotadora_LostFocus() {
    // When viewing, the box is read-only and shows the stored signer; leaving it must not look the
    // party up again or clear the name.
    if (txtNiFPersonalDesmotadora->isReadOnly()) return;
    // Typed text is trimmed and put in capitals before the search, so " ab1 " is looked up as
    // "AB1".
    const std::string cif = vb::UCase(vb::Trim(ventanas::Texto(txtNiFPersonalDesmotadora)));
    Atender(NombreVentana, "txtNiFPersonalDesmotadora_LostFocus", [&] {
        // The order matters: EsPersonalDesmotadora judges the record that LeerFila has just loaded
        // into oTerceros, so it may only be asked after a successful read.
        if (!cif.empty() && oTerceros->LeerFila("Cif_Nif = " + ado::SqlTexto(std::string_view(cif))) &&
            oTerceros->EsPersonalDesmotadora()) {
            ventanas::PonerTexto(txtNiFPersonalDesmotadora, oTerceros->CifNif());
            ventanas::PonerTexto(txtNombrePersonalDesmotadora, NombreTercero(true));
            return;
        }
        // Not gin staff (or no party): no name; the sheet is refused with 501 when it is added.
        txtNombrePersonalDesmotadora->clear();
    });
}

void frmLibroBalas::cmdSeleccionarTerceroPersonal_Click() {
    Atender(ventanas::Texto(windowTitle()), "cmdSeleccionarTerceroPersonal_Click", [this] {
        const auto elegidos = ElegirTerceros(RolTercero::PersonalDesmotadora, false, {},
                                             ventanas::Texto(txtNiFPersonalDesmotadora));
        // Closing the picker without a choice leaves the signer's boxes as they were.
        if (!elegidos || elegidos->empty()) return;
        ventanas::PonerTexto(txtNiFPersonalDesmotadora, elegidos->front().CifNif);
        ventanas::PonerTexto(txtNombrePersonalDesmotadora, elegidos->front().Nombre);
    });
}

void frmLibroBalas::cmdAñadir_Click() {
    if (!ComprobarDerecho(Derecho::ProductosDesmotacion)) return;
    // A stand is one digit: more is refused, never cut to its first; the sheet's checks judge the rest.
    if (vb::Len(ventanas::Texto(txtTrenDesmotado)) > 1) {
        ventanas::RechazarCampo(txtTrenDesmotado,
                                ventanas::MensajeCodigo("Tren Desmotado", {.largo = 1, .digitos = true}));
        return;
    }
    // From here on, each way out of the method has to clear the busy sign itself, and does so
    // before showing a message.
    ventanas::UI().IndicarOcupado(true);
    // A copy of the boxes as they stood at the click. The signer remembered further down comes
    // from it, not from the screen.
    const HojaNueva hoja{libroFibra_, ventanas::Texto(txtFechaCreacion), ventanas::Texto(txtTrenDesmotado),
                         ventanas::Texto(txtNiFPersonalDesmotadora)};
    // The checks run once, under the save's write lock; a refusal is shown once that lock is gone. A
    // failure leaves nothing of the sheet and the frame as the user filled it.
    std::optional<RechazoHoja> rechazo;
    std::string rechazoGrabado;
    if (!Atender(NombreVentana, "cmdAñadir ", [&] {
            try {
                rechazo = CrearHojaLibroBalas(hoja);
            } catch (const vb::ErrorVB& e) {
                // Only a validation error is kept for a message of its own. Any other error goes
                // on to Atender, which makes the call return false and ends the method.
                if (e.numero != vexadat::ErrorValidacion) throw;
                rechazoGrabado = e.descripcion;
            }
        })) {
        ventanas::UI().IndicarOcupado(false);
        return;
    }
    // A record class's rule refused a row under the write lock (rolled back): told once it is over.
    if (!rechazoGrabado.empty()) {
        ventanas::UI().IndicarOcupado(false);
        ventanas::Avisar(rechazoGrabado);
        txtFechaCreacion->setFocus();
        return;
    }
    if (rechazo) {
        ventanas::UI().IndicarOcupado(false);
        MostrarRechazo(*rechazo);
        // The refusal says which box to return to. For the signer, focus goes to the pick button
        // instead of the tax number box.
        if (rechazo->foco == FocoHoja::Tren) txtTrenDesmotado->setFocus();
        if (rechazo->foco == FocoHoja::Fecha) txtFechaCreacion->setFocus();
        if (rechazo->foco == FocoHoja::Firmante) cmdSeleccionarTerceroPersonal->setFocus();
        return;
    }
    // Tells cmdCancelar_Click that the grid is out of date. The grid is not reloaded here because
    // the frame stays open for more sheets.
    hojaAñadida_ = true;
    GuardarTerceroRecordado(1, hoja.cifNifFirmante);
    txtNumeroHoja->clear();
    ventanas::PonerTexto(txtFechaCreacion, Hoy(-1));
    txtTrenDesmotado->clear();
    // Asked again, since the sheet just stored has used up a number.
    ventanas::PonerTexto(txtNumeroHoja, NumeroHojaPropuesto(libroFibra_));
    SinCambios();  // the frame waits for the next sheet
    txtFechaCreacion->setFocus();
    ventanas::UI().IndicarOcupado(false);
}

void frmLibroBalas::cmdCancelar_Click() {
    // If the user prefers to keep the changes, the frame stays as it is.
    if (!DescartarCambios()) return;
    VolverALista();
    // Without an added sheet the grid still holds the right rows and the reload is spared. The
    // flag is not reset, so later cancels in this window reload too.
    if (hojaAñadida_) {
        ventanas::UI().IndicarOcupado(true);
        CargarRejillaLibroBalas();
        ventanas::UI().IndicarOcupado(false);
    }
}

void frmLibroBalas::cmdCerrar_Click() {
    VolverALista();
}

std::string frmLibroBalas::PreguntaAlSalir() const {
    // Both frames must be tested: VolverALista hides only the outer one, so fraAñadir alone would
    // still look open after returning to the list. isHidden is used because isVisible would also
    // be false whenever a parent is not on screen.
    const bool anadiendo = !fraHojaLibro->isHidden() && !fraAñadir->isHidden();
    return PreguntaEdicion(anadiendo ? ModoAnadir : "", "de la Hoja");
}

void frmLibroBalas::AccionImprimir() {
    // Prints the selected rows or, with none selected, the current one. The question gives the
    // count, so three selected rows read "3 registro(s)".
    std::vector<int> filas = lista_->FilasSeleccionadas();
    if (filas.empty()) filas.push_back(grdLibroBalas->FilaActual());
    if (MostrarMensaje(302, std::to_string(filas.size()) + " registro(s) de Hojas Libro Balas.") !=
        RespuestaSi)
        return;
    Atender(NombreVentana, "AccionImprimir", [&] {
        TandaImpresion tanda;
        for (int f : filas) {
            const double id = vb::CDbl(grdLibroBalas->Valor(f, "Id"));
            const std::string tren = vb::Texto(grdLibroBalas->Valor(f, "TrenDesmotado"));
            // The code is obtained from the sheet's own Id, so it is asked for inside the loop,
            // once per printed sheet.
            const std::string codigo = CodigoSeguridadHojaLibroBalas(id);
            ImprimirDocumento(
                std::shared_ptr<informes::Informe>(oInformesGlobal->LibroBalas(id, tren, codigo)),
                impresos::LibroBalasYLotes);
        }
    });
}

// Deletes the current row only, whatever else is selected. The sheet is checked twice: first
// without the busy sign, to refuse early, and again by BorrarHojaLibroBalas, because another
// workstation may have changed the book in between.
void frmLibroBalas::AccionBorrar() {
    if (!ComprobarDerecho(Derecho::ProductosDesmotacion)) return;
    if (MostrarMensaje(303, "1 registro de Hojas Libro Balas.") != RespuestaSi) return;
    // Read once, so the check and the deletion act on the same sheet.
    const double id = lista_->IdActual();
    std::optional<RechazoHoja> rechazo;
    if (!Atender(NombreVentana, "Borrar Hoja Libro Balas - AccionBorrar",
                 [&] { rechazo = ComprobarBorradoHojaLibroBalas(id, libroFibra_); }))
        return;
    if (rechazo) {
        MostrarRechazo(*rechazo);
        return;
    }
    ventanas::UI().IndicarOcupado(true);
    const bool hecho = Atender(NombreVentana, "Borrar Hoja Libro Balas - AccionBorrar",
                               [&] { rechazo = BorrarHojaLibroBalas(id, libroFibra_); });
    ventanas::UI().IndicarOcupado(false);
    // A refusal found under the write lock is told once the transaction is over.
    if (hecho && rechazo) {
        MostrarRechazo(*rechazo);
        return;
    }
    // Reached with `hecho` true only when nothing was refused; after an error the grid is left as
    // it was.
    if (hecho) CargarRejillaLibroBalas();
}

void MostrarLibroBalas(bool fibra) {
    // Must be set before the window is created, because its constructor copies the value.
    LibroBalasFibra = fibra;
    ventanas::MostrarModal<frmLibroBalas>();
}

}  // namespace vexa
