/*
 * Lists the raw-cotton movements in a grid and swaps it for a single frame that serves adding,
 * viewing and modifying; the frame's title tells the later handlers which of the three is running.
 * Rows are read and written through the shared record oContabilidadAlgodon, which also keeps the
 * movement between the opening of an edit and its save, so nothing may load another row into it
 * meanwhile. Saving runs ValidarAsiento first and then repeats the book-sheet test inside the
 * transaction. Deleting works the same way, reading each selected movement once to warn and again
 * inside its own transaction.
 */
#include "registro/frmContabilidadAlgodon.h"

#include "datos/CierreDelDia.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>

#include "ado/Transaccion.h"
#include "datos/ReglasCampos.h"
#include "intercambio/basExportacion.h"
#include "registro/basLibroContabilidadAlgodon.h"
#include "registro/basRegistro.h"
#include "shell/Globales.h"
#include "shell/basCombos.h"
#include "shell/basDerechos.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/basTraductores.h"
#include "shell/frmCorregirTextos.h"
#include "shell/frmError.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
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

constexpr const char* NombreVentana = "frmContabilidadAlgodon";
constexpr const char* CampoFecha = "Fecha";
constexpr const char* CampoCantidad = "Cantidad";

// Whether a raw-cotton book sheet is dated on or after `fecha`.
bool HojaLibroDesde(vb::Fecha fecha) {
    // One row is enough, and the day itself counts: a sheet dated the 10th blocks a movement of
    // the 9th or the 10th, but not one of the 11th.
    const vexadat::Lista l = oContabilidadAlgodon->LeerLista(
        "SELECT Id FROM Libro_Contabilidad_Algodon WHERE Fecha >= " + SqlDia(fecha));
    return l.has_value() && l->Filas() > 0;
}

// Why the movement oContabilidadAlgodon holds may be neither changed nor deleted: the book sheet that
// holds it, or the register or bale-book sheet that posted it; empty for a movement typed here.
std::string AsientoVinculado() {
    // Reads the links of whatever row the record object holds, so LeerPorId must have succeeded
    // just before. The book sheet is tested first: a movement posted by another sheet may also
    // have been gathered into the book, and then the book is the reason given.
    const std::string no = "No se puede modificar ni borrar un asiento ";
    if (oContabilidadAlgodon->IdLibroContabilidad() != 0)
        return no + "recogido en una Hoja del Libro de Contabilidad de Existencias de Algodón Sin Desmotar.";
    if (oContabilidadAlgodon->IdRelacionEntrada() == 0) return {};
    // A non-zero IdRelacionEntrada marks a posted movement of either kind; the direction tells
    // which book posted it, "E" for the register and anything else for the bale book.
    if (oContabilidadAlgodon->EntradaSalida() == "E")
        return no + "generado por una hoja del Libro de Registro (Relación de Entradas).";
    return no + "generado por una hoja del Libro de Balas.";
}

// Kilos: a whole number that fits the column.
ventanas::ReglaNumero ReglaCantidad() {
    // The maximum is the largest 32-bit signed integer, which is what lets ValidarAsiento cast the
    // number to std::int32_t without overflow.
    return {.entero = true, .maximo = 2147483647.0};
}

}  // namespace

// Returns true when the action must stop, with the user already warned, so callers just leave. For
// a movement of 3 March the day tested is 10 March; DateValue drops the time of day before the
// seven days are added.
bool SieteDiasCerrados(vb::Fecha fecha, const std::string& accion, bool guardar) {
    if (!DiaCerrado(vb::DateAdd("d", 7, vb::DateValue(fecha)))) return false;
    // No sheet bears a day the books never take: a movement an older build stored on one stays open to
    // be corrected or deleted whatever the closes after it.
    if (!oLibroContabilidadAlgodon->DiaNoAdmitido(*ConexionBD, fecha).empty()) return false;
    // Its way: the closes that made the week final undone, and the book's sheets from its day deleted.
    vexadat::CaminoSalida camino = SalidaHojasAlgodonDesde(fecha);
    // Undoing the closes is added only when there are no sheets to delete. DeshacerCierresDesde
    // may also give nothing, and then the way stays empty.
    if (camino.Vacio())
        if (auto deshacer = vexadat::DeshacerCierresDesde(*ConexionBD, fecha, 7))
            camino.actos.push_back(std::move(*deshacer));
    // A save's way goes on to the save and makes again what it undid.
    const std::string salida =
        guardar ? vexadat::TextoGuardar(vexadat::GuardarEntreHojas(camino, vexadat::kLibroAlgodonBruto))
                : vexadat::TextoSalida(camino);
    // The way out goes on a line of its own, and is left off together with its line break when
    // there is none to offer.
    ventanas::Avisar("Siete días posteriores a la fecha de este asiento está cerrado.\r" + accion +
                         (salida.empty() ? "" : "\r" + salida),
                     ventanas::vbExclamation);
    return true;
}

// Builds the list definition, hands it to MarcoLista and connects the boxes of the frame. setupUi
// has to run first because it creates the grid, toolbar and boxes used below; no rows are read
// until Form_Load.
frmContabilidadAlgodon::frmContabilidadAlgodon(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    DefinicionLista d;
    d.ventana = NombreVentana;
    d.procedimientoCarga = "CargarRejillaContabilidadAlgodon";
    // The first value of each column is the name by which the rest of the window reads cells:
    // AccionBorrar takes the key from "Id", and the seven-day gate takes the day from "Fecha".
    // Renaming one here means changing those calls too.
    d.columnas = {
        {"Id", "Id", 0, vb::Tipo::Double, {"Id"}},
        {"Fecha",
         "Fecha",
         1300,
         vb::Tipo::String,
         {"Fecha_Asiento"},
         {"Fecha_Asiento"},
         FormatoCampo("dd/mm/yyyy")},
        {"EntradaSalida",
         "Entrada /Salida",
         1400,
         vb::Tipo::String,
         {"Entrada_Salida"},
         {"Entrada_Salida"},
         [](const CamposFila& c) {
             // Only "E" shows as ENTRADA; whatever else the column holds shows as SALIDA, the same
             // split AccionModificar uses to fill the combo.
             return vb::Variant(std::string(vb::Texto(c[0]) == "E" ? "ENTRADA" : "SALIDA"));
         }},
        {"Concepto", "Concepto", 4500, vb::Tipo::String, {"Concepto"}, {"Concepto"}, {}, true},
        {"Cantidad",
         "Cantidad",
         1400,
         vb::Tipo::String,
         {"Cantidad"},
         {"Cantidad"},
         [](const CamposFila& c) { return vb::Variant(vb::Format(c[0], "###,##0")); }},
    };
    d.botones = BotonesMantenimiento({.atras = [this] { Unload(); },
                                      .ver = [this] { AccionVer(); },
                                      .anadir = [this] { AccionAñadir(); },
                                      .modificar = [this] { AccionModificar(); },
                                      .borrar = [this] { AccionBorrar(); }});
    d.desde = [] { return std::string("FROM Contabilidad_Algodon"); };
    d.leer = [](const std::string& sql) { return oContabilidadAlgodon->LeerLista(sql); };
    // Order and search are pointers into Recordado, which is not part of this window, so what the
    // user chose outlives it.
    d.orden = &Recordado.ordenContabilidadAlgodon;
    d.ordenPorDefecto = " ORDER BY Fecha_Asiento, Concepto";
    d.busqueda = &Recordado.busquedaContabilidadAlgodon;
    d.ocupadoEnCarga = true;
    // The definition is moved into the list, so `d` must not be used after this line.
    lista_ = std::make_unique<MarcoLista>(grdContabilidadAlgodon, tlbContabilidadAlgodon, std::move(d));

    ventanas::CadenaDeFoco({txtFechaAsiento, cboEntradaSalida, txtConcepto, txtCantidad, cmdAceptar});
    for (QLineEdit* c : {txtFechaAsiento, txtConcepto, txtCantidad}) ventanas::SeleccionarAlEntrar(c);
    ventanas::AlPerderFoco(txtFechaAsiento, [this] { txtFechaAsiento_LostFocus(); });
    ventanas::AlPerderFoco(txtCantidad, [this] { txtCantidad_LostFocus(); });
    ventanas::AlHacerClic(cmdAceptar, [this] { cmdAceptar_Click(); });
    ventanas::AlHacerClic(cmdCancelar, [this] { cmdCancelar_Click(); });
    ventanas::AlHacerClic(cmdCerrar, [this] { cmdCerrar_Click(); });
    // PreguntaAlSalir takes a hidden frame to mean that nothing is being edited, so the window has
    // to start with it hidden.
    fraContabilidadAlgodon->hide();
}

frmContabilidadAlgodon::~frmContabilidadAlgodon() = default;

// Without the right the window unloads itself before any row is read. The combo is filled here
// once, and viewing or modifying relies on its entries when they look up the direction.
void frmContabilidadAlgodon::Form_Load() {
    if (!ComprobarDerecho(Derecho::ContabilidadProductos)) {
        Unload();
        return;
    }
    CargarComboEntradaSalida(cboEntradaSalida);
    CargarRejillaContabilidadAlgodon();
}

bool frmContabilidadAlgodon::CargarRejillaContabilidadAlgodon() {
    // Passing the current row's id lets the reload come back to it; a save passes the id of the
    // saved movement instead, and a deletion passes 0.
    return lista_->Cargar(lista_->IdActual());
}

void frmContabilidadAlgodon::HabilitarCampos(bool habilitar) {
    // The element type is spelled out because the boxes are of different widget classes, and a
    // plain braced list of mixed pointers would not compile.
    for (QWidget* c :
         std::initializer_list<QWidget*>{txtFechaAsiento, cboEntradaSalida, txtConcepto, txtCantidad})
        c->setEnabled(habilitar);
}

// Leaves the date alone, since AccionAñadir writes today's over it straight afterwards.
void frmContabilidadAlgodon::VaciarCampos() {
    txtConcepto->clear();
    txtCantidad->clear();
    cboEntradaSalida->setCurrentIndex(-1);
    // The combo takes typing, so its edit text is emptied as well as its selection; otherwise
    // words typed earlier could show in a new movement.
    cboEntradaSalida->setEditText({});
}

// Callers fill the boxes before calling this, because SinCambios at the end takes what they hold
// as the unedited state. `conAceptar` picks the save buttons or the close button, and with them
// which button acts as cancel.
void frmContabilidadAlgodon::MostrarFrame(const char* titulo, bool conAceptar) {
    fraContabilidadAlgodon->setTitle(ventanas::QTexto(titulo));
    fraAñadir->setVisible(conAceptar);
    fraVer->setVisible(!conAceptar);
    lista_->MostrarLista(false);
    fraContabilidadAlgodon->show();
    FijarBotonCancelar(conAceptar ? cmdCancelar : cmdCerrar);
    SinCambios();
}

void frmContabilidadAlgodon::VolverALista(bool recargar) {
    fraContabilidadAlgodon->hide();
    // Reloads while the list is still hidden, so it comes back already up to date.
    if (recargar) CargarRejillaContabilidadAlgodon();
    lista_->MostrarLista(true);
}

void frmContabilidadAlgodon::AccionAñadir() {
    VaciarCampos();
    // A movement viewed earlier leaves the boxes disabled, so they are enabled again before use.
    HabilitarCampos(true);
    ventanas::PonerTexto(txtFechaAsiento, TextoFecha(vb::Now()));
    MostrarFrame(TituloAñadirAsiento, true);
    txtFechaAsiento->setFocus();
}

void frmContabilidadAlgodon::AccionVer() {
    const double id = lista_->IdActual();
    bool hallado = false;
    // Two failures are told apart: a database error has been reported by Atender and ends here
    // quietly, while a read that finds no row gets the warning below.
    if (!Atender(NombreVentana, "AccionVer", [&] { hallado = oContabilidadAlgodon->LeerPorId(id); })) return;
    if (!hallado) {
        ventanas::Avisar(
            "No se pudo acceder a los datos del Asiento de Contabilidad. Puede que hayan sido borrados por "
            "otro "
            "proceso.\rPor favor, refresque la información de pantalla.",
            ventanas::vbExclamation);
        return;
    }
    HabilitarCampos(false);
    ventanas::PonerTexto(txtFechaAsiento, TextoFecha(oContabilidadAlgodon->FechaAsiento()));
    ventanas::PonerTexto(txtConcepto, oContabilidadAlgodon->Concepto());
    ventanas::PonerTexto(txtCantidad, std::to_string(oContabilidadAlgodon->Cantidad()));
    cboEntradaSalida->setCurrentIndex(
        BuscarEnCombo(cboEntradaSalida, DescripcionEntradaSalida(oContabilidadAlgodon->EntradaSalida())));
    MostrarFrame(TituloVerAsiento, false);
}

// Opens the editor only when no refusal applies: `abrir` is set on the last line of the guarded
// block, so an early return or an error leaves the list on screen.
void frmContabilidadAlgodon::AccionModificar() {
    const int f = grdContabilidadAlgodon->FilaActual();
    if (f < 0) return;
    const double id = lista_->IdActual();
    // A movement on a book sheet keeps everything but a text the authority's files cannot carry,
    // which is corrected alone.
    const auto enHoja = oContabilidadAlgodon->LeerLista(
        "SELECT Id_Libro_Contabilidad FROM Contabilidad_Algodon WHERE Id = ?", {vb::Variant(id)});
    // A true result means the text correction dealt with the request, so the list is reloaded on
    // the same movement and the editor stays shut. With false the usual refusals below follow,
    // AsientoVinculado among them.
    if (enHoja && vb::Val(vb::Texto((*enHoja)(0, 0))) != 0 &&
        CorregirTextosGuardados(
            "Contabilidad_Algodon", id,
            "el apunte del " + vb::Format(grdContabilidadAlgodon->Valor(f, "Fecha"), "dd/mm/yyyy"), this)) {
        lista_->Cargar(id);
        return;
    }
    bool abrir = false;
    Atender(NombreVentana, "AccionModificar", [&] {
        const vb::Fecha fecha = vb::CDate(grdContabilidadAlgodon->Valor(f, "Fecha"));
        // This gate looks at the stored day and ValidarAsiento at the typed one, so moving a
        // movement needs both weeks open: from 3 to 20 March, the 10th is tested here and the 27th
        // on saving.
        if (SieteDiasCerrados(fecha, "No se procesará la modificación solicitada.")) return;
        if (!oContabilidadAlgodon->LeerPorId(id)) {
            MostrarMensaje(407);
            return;
        }
        // A movement a sheet posted or holds must keep matching it.
        if (const std::string no = AsientoVinculado(); !no.empty()) {
            ventanas::Avisar(no, ventanas::vbInformation);
            return;
        }
        HabilitarCampos(true);
        ventanas::PonerTexto(txtFechaAsiento, TextoFecha(oContabilidadAlgodon->FechaAsiento()));
        ventanas::PonerTexto(txtCantidad, std::to_string(oContabilidadAlgodon->Cantidad()));
        ventanas::PonerTexto(txtConcepto, oContabilidadAlgodon->Concepto());
        cboEntradaSalida->setCurrentIndex(BuscarEnCombo(
            cboEntradaSalida, oContabilidadAlgodon->EntradaSalida() == "E" ? "ENTRADA" : "SALIDA"));
        // Both are kept for the save: the id says which row to update, and the day lets
        // ValidarAsiento skip the admitted-day test when the date has not changed.
        idModificado_ = id;
        fechaModificada_ = vb::DateValue(oContabilidadAlgodon->FechaAsiento());
        abrir = true;
    });
    if (abrir) MostrarFrame(TituloModificarAsiento, true);
}

void frmContabilidadAlgodon::txtFechaAsiento_LostFocus() {
    // Focus also leaves the box when the frame is hidden, and a viewed movement has its boxes
    // disabled; neither case should complain about the date.
    if (!fraContabilidadAlgodon->isVisible() || !txtFechaAsiento->isEnabled()) return;
    if (const auto fecha = ventanas::FechaTecleada(ventanas::Texto(txtFechaAsiento))) {
        ventanas::PonerTexto(txtFechaAsiento, TextoFecha(*fecha));
        return;
    }
    ventanas::RechazarCampo(txtFechaAsiento, ventanas::MensajeFecha(CampoFecha));
}

void frmContabilidadAlgodon::txtCantidad_LostFocus() {
    if (!fraContabilidadAlgodon->isVisible() || !txtCantidad->isEnabled()) return;
    // An empty quantity is told by the save, naming the field: leaving the box, to another box or to
    // "Cancelar", is never held up.
    const std::string texto = ventanas::Texto(txtCantidad);
    if (texto.empty()) return;
    // Kilos typed with decimals ("150,6") are made whole here, as the box shows them; the save then
    // reads a whole number.
    ventanas::ReglaNumero conDecimales = ReglaCantidad();
    conDecimales.entero = false;
    // "150,6" becomes 151 in the box. Text that is not a valid number stays as typed, and
    // LeerNumero refuses it when saving.
    if (const auto valor = ventanas::NumeroTecleado(texto, conDecimales))
        ventanas::PonerTexto(txtCantidad, vb::Format(vb::Variant(*valor), "#0"));
}

std::optional<bool> frmContabilidadAlgodon::ExisteHojaLibroPosterior(vb::Fecha fecha) {
    // Stays unset if the query fails, because the assignment is not reached; callers must
    // therefore test for a value before reading the answer.
    std::optional<bool> existe;
    Atender(NombreVentana, "cmdAceptar_Click", [&] { existe = HojaLibroDesde(fecha); });
    return existe;
}

// Runs the checks in order and stops at the first that fails, after the user has been told. The
// dates come first, then direction, kilos and concept. Day and kilos are returned, while
// cmdAceptar_Click reads direction and concept from their boxes.
std::optional<frmContabilidadAlgodon::Asiento> frmContabilidadAlgodon::ValidarAsiento() {
    const auto fecha = ventanas::LeerFecha(txtFechaAsiento, CampoFecha);
    if (!fecha) return std::nullopt;
    // The day the record class takes, in its words: a new movement, or a stored one whose day changes.
    const bool modificar = ventanas::Texto(fraContabilidadAlgodon->title()) == TituloModificarAsiento;
    // fechaModificada_ holds a day without time, so the typed date is cut to its day as well; a
    // time of day would otherwise make the same date look changed.
    if (!modificar || vb::DateValue(*fecha) != fechaModificada_) {
        std::optional<std::string> motivo;
        if (!Atender(NombreVentana, "cmdAceptar_Click",
                     [&] { motivo = oContabilidadAlgodon->DiaNoAdmitido(*ConexionBD, *fecha); }))
            return std::nullopt;
        // `motivo` can be dereferenced here because a failed Atender has already returned; an
        // empty text means the day is accepted.
        if (!motivo->empty()) {
            ventanas::RechazarCampo(txtFechaAsiento, *motivo);
            return std::nullopt;
        }
    }
    if (SieteDiasCerrados(*fecha, "No se procesará la acción solicitada.", true)) {
        txtFechaAsiento->setFocus();
        return std::nullopt;
    }
    // A failed query is reported as such in the error window, not as an existing sheet.
    const std::optional<bool> hoja = ExisteHojaLibroPosterior(*fecha);
    if (!hoja) return std::nullopt;
    if (*hoja) {
        std::string salida;
        // Working out the way is guarded apart: if it fails, `salida` stays empty and the refusal
        // is still shown.
        Atender(NombreVentana, "cmdAceptar_Click",
                [&] { salida = vexadat::TextoGuardar(SalidaApunteAlgodonConHoja(*fecha)); });
        MostrarMensaje(716, salida);
        txtFechaAsiento->setFocus();
        return std::nullopt;
    }
    // The box takes typing: only its two words say which ("entrada" says neither).
    if (CodigoEntradaSalida(ventanas::Texto(cboEntradaSalida->currentText())).empty()) {
        ventanas::Avisar("Debe indicar si se trata de una ENTRADA o de una SALIDA", ventanas::vbInformation);
        cboEntradaSalida->setFocus();
        return std::nullopt;
    }
    // Blanks alone count as empty, and this test comes before LeerNumero so that a missing
    // quantity gets its own message.
    if (vb::Trim(ventanas::Texto(txtCantidad)).empty()) {
        MostrarMensaje(400, "Cantidad.");
        txtCantidad->setFocus();
        return std::nullopt;
    }
    const auto cantidad = ventanas::LeerNumero(txtCantidad, CampoCantidad, ReglaCantidad());
    if (!cantidad) return std::nullopt;
    if (const std::string motivo = vexadat::ConceptoAlgodonNoValido(ventanas::Texto(txtConcepto));
        !motivo.empty()) {
        ventanas::Avisar(motivo, ventanas::vbInformation);
        txtConcepto->setFocus();
        return std::nullopt;
    }
    // The upper-case text is put back into the box because the save takes the concept from there.
    ventanas::PonerTexto(txtConcepto, vb::UCase(ventanas::Texto(txtConcepto)));
    return Asiento{vb::DateValue(*fecha), static_cast<std::int32_t>(*cantidad)};
}

// The title decides between update and insert, and any other title, such as that of a viewed
// movement, ends the call. Boxes and frame stay as they are on failure, so the user can correct
// and try again.
void frmContabilidadAlgodon::cmdAceptar_Click() {
    if (!ComprobarDerecho(Derecho::ContabilidadProductos)) return;
    const std::string titulo = ventanas::Texto(fraContabilidadAlgodon->title());
    const bool modificar = titulo == TituloModificarAsiento;
    if (!modificar && titulo != TituloAñadirAsiento) return;
    const std::optional<Asiento> asiento = ValidarAsiento();
    if (!asiento) return;
    // The transaction below is meant to be the outermost one, so a level left open by earlier work
    // is dealt with before it starts.
    if (ConexionBD->NivelTransaccion() != 0) TerminarPorNivelTransaccion();
    bool hojaPosterior = false;
    const bool bien = Atender(NombreVentana, "cmdAceptar_Click", [&] {
        ado::Transaccion t(*ConexionBD);
        // Again under the write lock: another workstation may have added a book sheet since.
        if (HojaLibroDesde(asiento->fecha)) {
            // Only a flag is set here; the message waits until the transaction is over, so that no
            // lock is held while a dialog is open.
            hojaPosterior = true;
            return t.Deshacer();
        }
        // The edit is written over the movement as it was read when the editor opened, so a change
        // another workstation made meanwhile is refused rather than overwritten.
        if (!modificar) oContabilidadAlgodon->LimpiarCampos();
        // Only the four values of the form are written over the record. In an edit the other
        // fields keep what was read, and in a new movement they are the cleared ones.
        oContabilidadAlgodon->FechaAsiento(asiento->fecha);
        oContabilidadAlgodon->EntradaSalida(
            CodigoEntradaSalida(ventanas::Texto(cboEntradaSalida->currentText())));
        oContabilidadAlgodon->Concepto(ventanas::Texto(txtConcepto));
        oContabilidadAlgodon->Cantidad(asiento->cantidad);
        // Zero in both links is what AsientoVinculado recognises as a movement typed by hand,
        // which can later be modified or deleted.
        if (!modificar) {
            oContabilidadAlgodon->IdRelacionEntrada(0);
            oContabilidadAlgodon->IdLibroContabilidad(0);
        }
        // Throwing skips Confirmar, and Atender then returns false, so the frame stays open with
        // the typed values.
        if (!oContabilidadAlgodon->EsValido())
            throw vb::ErrorVB(vexadat::ErrorValidacion, "Error en datos Contabilidad Algodon Sin Desmotar",
                              oContabilidadAlgodon->sMensajeValidacion);
        if (modificar) {
            oContabilidadAlgodon->Id(idModificado_);
            oContabilidadAlgodon->Actualizar(false);
        } else {
            oContabilidadAlgodon->Añadir(false, 0);
        }
        t.Confirmar();
    });
    if (!bien) return;
    if (hojaPosterior) {
        std::string salida;
        Atender(NombreVentana, "cmdAceptar_Click",
                [&] { salida = vexadat::TextoGuardar(SalidaApunteAlgodonConHoja(asiento->fecha)); });
        MostrarMensaje(716, salida);
        txtFechaAsiento->setFocus();
        return;
    }
    // For a new movement the id is known only after Añadir, so it is read from the record here and
    // used to place the list on the saved row.
    const double id = oContabilidadAlgodon->Id();
    fraContabilidadAlgodon->hide();
    lista_->Cargar(id);
    lista_->MostrarLista(true);
}

void frmContabilidadAlgodon::cmdCancelar_Click() {
    // If the user chooses to keep the changes, the frame stays open untouched.
    if (!DescartarCambios()) return;
    VolverALista(true);
}

std::string frmContabilidadAlgodon::PreguntaAlSalir() const {
    // isHidden looks at the frame's own state, whereas isVisible would also be false whenever the
    // window around it is not showing.
    if (fraContabilidadAlgodon->isHidden()) return {};
    const std::string titulo = ventanas::Texto(fraContabilidadAlgodon->title());
    return PreguntaEdicion(titulo == TituloAñadirAsiento      ? ModoAnadir
                           : titulo == TituloModificarAsiento ? ModoModificar
                                                              : ModoVer,
                           "del Asiento");
}

void frmContabilidadAlgodon::cmdCerrar_Click() {
    // Viewing changes nothing, so the list returns without a reload.
    VolverALista(false);
}

// Deletes the selected movements one by one, each in its own transaction. A refused row is skipped
// and the rest go on; an error ends the loop, and deletions already confirmed stay done.
void frmContabilidadAlgodon::AccionBorrar() {
    if (!ComprobarDerecho(Derecho::ContabilidadProductos)) return;
    ventanas::Rejilla& g = *grdContabilidadAlgodon;
    if (g.FilaActual() < 0) return;
    // With nothing selected, the current row becomes the selection, so the count in the question
    // and the loop below treat both cases alike.
    if (g.FilasSeleccionadas().empty()) g.SeleccionarFila(g.FilaActual());
    // Markers are kept instead of row numbers, which may shift; each is turned into a row on its
    // turn, and a negative result means the row is no longer in the grid.
    const std::vector<ventanas::Rejilla::Marcador> marcadores = g.MarcadoresSeleccionados();
    if (MostrarMensaje(303, std::to_string(marcadores.size())) != RespuestaSi) return;
    ventanas::UI().IndicarOcupado(true);
    const bool bien = Atender(NombreVentana, "AccionBorrar", [&] {
        for (ventanas::Rejilla::Marcador m : marcadores) {
            const int f = g.FilaDeMarcador(m);
            if (f < 0) continue;
            const double id = vb::CDbl(g.Valor(f, "Id"));
            if (!oContabilidadAlgodon->LeerPorId(id)) continue;
            // This first test, like the gate after it, runs before the transaction opens, so its
            // warning can wait for the user without holding a lock.
            if (const std::string no = AsientoVinculado(); !no.empty()) {
                ventanas::Avisar(no, ventanas::vbInformation);
                continue;
            }
            if (SieteDiasCerrados(vb::CDate(g.Valor(f, "Fecha")), "No se procesará la baja solicitada."))
                continue;
            if (ConexionBD->NivelTransaccion() != 0) TerminarPorNivelTransaccion();
            // Declared outside the inner block so the reason survives it: the block ends the
            // transaction, and only then is the warning shown.
            std::string asentado;
            {
                ado::Transaccion t(*ConexionBD);
                // Read again under the write lock: another workstation may have booked it since.
                if (!oContabilidadAlgodon->LeerPorId(id)) continue;
                asentado = AsientoVinculado();
                if (!asentado.empty()) {
                    t.Deshacer();
                } else {
                    oContabilidadAlgodon->Id(id);
                    oContabilidadAlgodon->Borrar(false);
                    t.Confirmar();
                }
            }
            if (!asentado.empty()) ventanas::Avisar(asentado, ventanas::vbInformation);
        }
    });
    if (!bien) {
        ventanas::UI().IndicarOcupado(false);
        return;
    }
    // The current row may be among those deleted, so the list is loaded without asking for a
    // particular one.
    lista_->Cargar(0);
    ventanas::UI().IndicarOcupado(false);
}

}  // namespace vexa
