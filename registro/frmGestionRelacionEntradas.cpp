/*
 * Adds a sheet of the receipts register or shows a stored one, according to
 * ModoGestionRelacionEntradas, which must be set before the window loads. Viewing copies the sheet
 * held by oRelacionDeEntradas into the boxes and locks them. When adding, the signer is kept as an
 * id beside the boxes that show the tax number and name, and the focus handlers keep the three in
 * step. Saving checks the signer, the date and any number still being typed, then passes the data
 * to ValidarEntregas, whose result decides whether the window closes, stays open for another try
 * or is locked as saved.
 */
#include "registro/frmGestionRelacionEntradas.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include "ado/Literales.h"
#include "registro/basRegistro.h"
#include "shell/Globales.h"
#include "shell/VentanaLista.h"
#include "shell/basDerechos.h"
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
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

namespace {

constexpr const char* NombreVentana = "frmGestionRelacionEntradas";
constexpr const char* TextoFaltaFirmante = "Debe indicar el Personal Desmotadora firmante del Documento.";

// Groups the thousands; the final 0 of the pattern makes zero show as "0" and not as an empty box.
std::string Kilos(std::int32_t kilos) {
    return vb::Format(vb::Variant(kilos), "###,##0");
}

}  // namespace

frmGestionRelacionEntradas::frmGestionRelacionEntradas(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    // The back arrow, Esc, the close box and Alt+F4 leave alike, asking first about an unsaved sheet.
    AgregarBoton(tlbGestionRelacionEntradas, {"Atras", "Atrás", 2, 0, false, {}, [this] { Salir(); }});
    AgregarBoton(tlbGestionRelacionEntradas, {"Deshacer", "Deshacer", 16, 27, false, {}, {}});
    AgregarBotonGuardar(tlbGestionRelacionEntradas, [this] { AccionGuardar(); });
    ventanas::AlHacerClic(cmdSeleccionarTerceroDesmotadora,
                          [this] { cmdSeleccionarTerceroDesmotadora_Click(); });
    ventanas::AlRecibirFoco(txtCifNifTerceroDesmotadora, [this] { txtCifNifTerceroDesmotadora_GotFocus(); });
    ventanas::AlPerderFoco(txtCifNifTerceroDesmotadora, [this] { txtCifNifTerceroDesmotadora_LostFocus(); });
    // Enter moves the focus on to the button, and leaving the box is what sets off the check of
    // the typed number.
    ventanas::EnterPasaA(txtCifNifTerceroDesmotadora, cmdSeleccionarTerceroDesmotadora);
    ventanas::SeleccionarAlEntrar(txtFechaRelacion);
    ventanas::EnterPasaA(txtFechaRelacion, txtCifNifTerceroDesmotadora);
}

frmGestionRelacionEntradas::~frmGestionRelacionEntradas() = default;

void frmGestionRelacionEntradas::Form_Load() {
    if (!AbrirConDerecho(*this, Derecho::Recepcion)) return;
    HabilitarBoton(tlbGestionRelacionEntradas, "Deshacer", false);
    ventanas::PonerTexto(txtCodigoFactoria, vb::Texto(ColConfiguracion.Obtener("Codigo_Factoria")));
    // Viewing ends inside this branch, so the defaults of a new sheet below never overwrite the
    // stored values.
    if (ModoGestionRelacionEntradas == ModoVer) {
        setWindowTitle(ventanas::QTexto(" Ver Relación de Entradas "));
        HabilitarBoton(tlbGestionRelacionEntradas, "Guardar", false);
        Atender(NombreVentana, "Form_Load", [this] { CargarVer(); });
        return;
    }
    setWindowTitle(ventanas::QTexto(" Añadir Relación de Entradas "));
    ventanas::PonerTexto(txtCodigoCentroRecepcion, "00");
    ventanas::PonerTexto(txtFechaRelacion, TextoFecha(vb::Now()));
    LimpiarTerceroDesmotadora();
    ventanas::PonerTexto(txtNumeroEntregas, "0");
    ventanas::PonerTexto(txtPesoTotal, "0");
    // This number is a proposal: after a save the box is rewritten with the number held by the
    // stored record.
    Atender(NombreVentana, "Form_Load",
            [this] { ventanas::PonerTexto(txtNumeroRelacion, SiguienteNumeroRelacion()); });
}

// Reads no sheet itself: oRelacionDeEntradas must already hold the one to show when the window
// loads.
void frmGestionRelacionEntradas::CargarVer() {
    ventanas::PonerTexto(txtCodigoCentroRecepcion, oRelacionDeEntradas->CodigoCentroRecepcion());
    ventanas::PonerTexto(txtNumeroRelacion, oRelacionDeEntradas->NumeroRelacion());
    txtNumeroRelacion->setEnabled(false);
    ventanas::PonerTexto(txtFechaRelacion, TextoFecha(oRelacionDeEntradas->FechaRelacion()));
    txtFechaRelacion->setEnabled(false);
    ventanas::PonerTexto(txtPesoTotal, Kilos(oRelacionDeEntradas->PesoTotal()));
    ventanas::PonerTexto(txtNumeroEntregas, std::to_string(oRelacionDeEntradas->NumeroEntregas()));
    const double firmante = oRelacionDeEntradas->IdTerceroDesmotadora();
    LimpiarTerceroDesmotadora();
    // An id of 0 means the sheet has no signer, and the boxes stay empty. idTerceroFirmante_
    // remains 0 either way, which does not matter here because AccionGuardar leaves at once
    // outside add mode.
    if (firmante != 0) {
        oTerceros->LeerPorId(firmante, true);
        ventanas::PonerTexto(txtCifNifTerceroDesmotadora, oTerceros->CifNif());
        ventanas::PonerTexto(txtNombreRazonSocialTerceroDesmotadora, NombreTercero(true));
    }
    txtCifNifTerceroDesmotadora->setEnabled(false);
    cmdSeleccionarTerceroDesmotadora->setEnabled(false);
}

// Boxes and id are cleared together because the save goes by the id: a leftover id under empty
// boxes would sign the sheet with someone no longer shown.
void frmGestionRelacionEntradas::LimpiarTerceroDesmotadora() {
    txtCifNifTerceroDesmotadora->clear();
    txtNombreRazonSocialTerceroDesmotadora->clear();
    idTerceroFirmante_ = 0;
}

void frmGestionRelacionEntradas::cmdSeleccionarTerceroDesmotadora_Click() {
    Atender(ventanas::Texto(windowTitle()), "cmdSeleccionarTerceroDesmotadora_Click", [this] {
        const auto elegidos = ElegirTerceros(RolTercero::PersonalDesmotadora, false, {},
                                             ventanas::Texto(txtCifNifTerceroDesmotadora));
        // Nothing chosen keeps the signer the boxes show.
        if (!elegidos || elegidos->empty()) return;
        const TerceroElegido& t = elegidos->front();
        idTerceroFirmante_ = t.Id;
        ventanas::PonerTexto(txtCifNifTerceroDesmotadora, t.CifNif);
        ventanas::PonerTexto(txtNombreRazonSocialTerceroDesmotadora, t.Nombre);
        // Recording the chosen number as the previous text makes the next loss of focus see no
        // change, so the choice is not looked up again.
        textoAnterior_ = t.CifNif;
    });
}

// Remembers the text on entry, both to detect a change on leaving and to restore it after a
// refusal. cifNifConFoco_ tells the save that the box may hold a number not yet checked.
void frmGestionRelacionEntradas::txtCifNifTerceroDesmotadora_GotFocus() {
    cifNifConFoco_ = true;
    textoAnterior_ = ventanas::Texto(txtCifNifTerceroDesmotadora);
    txtCifNifTerceroDesmotadora->selectAll();
}

void frmGestionRelacionEntradas::txtCifNifTerceroDesmotadora_LostFocus() {
    cifNifConFoco_ = false;
    const std::string texto = ventanas::Texto(txtCifNifTerceroDesmotadora);
    // Unchanged text needs no lookup, so merely passing through the box keeps the signer as it
    // was.
    if (texto == textoAnterior_) return;
    if (texto.empty()) {
        LimpiarTerceroDesmotadora();
        return;
    }
    ValidarCifNifTerceroDesmotadora();
}

// Looks the typed number up in upper case and accepts it only if it belongs to gin staff. Id, name
// and previous text change together on success. On refusal the id is left alone and the old number
// goes back into the box, so the two match again.
void frmGestionRelacionEntradas::ValidarCifNifTerceroDesmotadora() {
    std::string negativa;
    const bool bien = Atender(NombreVentana, "ValidarCifNifTerceroDesmotadora", [&] {
        const std::string cifNif = vb::UCase(ventanas::Texto(txtCifNifTerceroDesmotadora));
        ventanas::PonerTexto(txtCifNifTerceroDesmotadora, cifNif);
        // LeerFila must come first, because EsPersonalDesmotadora and the id below refer to the
        // row it loads.
        if (!oTerceros->LeerFila("Cif_Nif = " + ado::SqlTexto(std::string_view(cifNif))))
            negativa = "No existe Tercero con N.I.F. " + cifNif + ".";
        else if (!oTerceros->EsPersonalDesmotadora())
            negativa = "El Tercero con N.I.F. " + cifNif + " no es Personal de la Desmotadora.";
        else {
            idTerceroFirmante_ = oTerceros->Id();
            ventanas::PonerTexto(txtNombreRazonSocialTerceroDesmotadora, NombreTercero(true));
            textoAnterior_ = cifNif;
        }
    });
    if (bien && negativa.empty()) return;
    // Tells a save in progress to stop; ComprobarTerceroPendiente sets the flag to true before
    // each check.
    terceroValido_ = false;
    // The text is empty when the lookup itself failed; Atender has reported that, so no second
    // message appears.
    if (!negativa.empty()) ventanas::Avisar(negativa, ventanas::vbExclamation);
    ventanas::PonerTexto(txtCifNifTerceroDesmotadora, textoAnterior_);
    txtCifNifTerceroDesmotadora->setFocus();
    // Called directly because the box may already have the focus, as when saving from the toolbar,
    // and then setFocus brings no new focus event. It marks the box as focused again and selects
    // the restored number.
    txtCifNifTerceroDesmotadora_GotFocus();
}

// A click on the toolbar can leave the focus in the box, with its number still unchecked; this
// runs the check that leaving would have run. Without the focus there is nothing pending and the
// flag stays true.
void frmGestionRelacionEntradas::ComprobarTerceroPendiente() {
    terceroValido_ = true;
    if (cifNifConFoco_) txtCifNifTerceroDesmotadora_LostFocus();
}

// Stores a new sheet once signer and date pass. The signer is tested twice, since the pending
// check in between can clear it.
void frmGestionRelacionEntradas::AccionGuardar() {
    if (!ComprobarDerecho(Derecho::Recepcion)) return;
    if (ModoGestionRelacionEntradas != ModoAnadir) return;
    if (idTerceroFirmante_ == 0) {
        ventanas::Avisar(TextoFaltaFirmante, ventanas::vbInformation);
        cmdSeleccionarTerceroDesmotadora->setFocus();
        return;
    }
    const std::optional<vb::Fecha> fecha = ventanas::LeerFecha(txtFechaRelacion, "Fecha");
    if (!fecha) return;
    const vb::Fecha dia = vb::DateValue(*fecha);
    ventanas::PonerTexto(txtFechaRelacion, TextoFecha(dia));
    // Atender reports only whether an error occurred, so this flag separates an accepted date from
    // one refused with a message.
    bool seguir = false;
    if (!Atender(NombreVentana, "AccionGuardar", [&] {
            if (const Negativa n = ComprobarFechaRelacion(dia)) {
                MostrarNegativa(n);
                txtFechaRelacion->setFocus();
                return;
            }
            seguir = true;
        })) {
        ventanas::UI().IndicarOcupado(false);
        return;
    }
    if (!seguir) return;
    // The totals go back to zero before each attempt and are filled in only from a sheet that was
    // stored.
    ventanas::PonerTexto(txtNumeroEntregas, "0");
    ventanas::PonerTexto(txtPesoTotal, "0");
    ComprobarTerceroPendiente();
    if (!terceroValido_) return;
    // Emptying the box without leaving it drops the signer: a sheet is never stored without one.
    if (idTerceroFirmante_ == 0) {
        ventanas::Avisar(TextoFaltaFirmante, ventanas::vbInformation);
        cmdSeleccionarTerceroDesmotadora->setFocus();
        return;
    }
    TotalesRelacion totales;
    // Receives the number, day and signer, and fills `totales` for the boxes below.
    const ResultadoRelacion r =
        ValidarEntregas({ventanas::Texto(txtNumeroRelacion), dia, idTerceroFirmante_}, totales);
    if (r == ResultadoRelacion::Incompleta) {
        Unload();
        return;
    }
    // Any result other than a stored sheet leaves the window open and editable, so the user can
    // try again.
    if (r != ResultadoRelacion::Guardada) return;
    ventanas::PonerTexto(txtNumeroRelacion, oRelacionDeEntradas->NumeroRelacion());
    ventanas::PonerTexto(txtPesoTotal, Kilos(totales.pesoTotal));
    ventanas::PonerTexto(txtNumeroEntregas, std::to_string(totales.numeroEntregas));
    // The mode still reads ModoAnadir after a save, so locking the boxes and disabling Guardar is
    // what keeps the same sheet from being stored twice.
    txtFechaRelacion->setEnabled(false);
    txtNumeroRelacion->setEnabled(false);
    txtCifNifTerceroDesmotadora->setEnabled(false);
    cmdSeleccionarTerceroDesmotadora->setEnabled(false);
    HabilitarBoton(tlbGestionRelacionEntradas, "Guardar", false);
    HabilitarBoton(tlbGestionRelacionEntradas, "Deshacer", false);
    // Remembering the signer is guarded apart and comes after the save, so a failure here does not
    // affect the stored sheet.
    Atender(NombreVentana, "AccionGuardar",
            [this] { GuardarTerceroRecordado(1, ventanas::Texto(txtCifNifTerceroDesmotadora)); });
    // PreguntaAlSalir still returns its question in add mode, so this call is what records that
    // nothing unsaved remains.
    SinCambios();
}

std::string frmGestionRelacionEntradas::PreguntaAlSalir() const {
    // A viewed sheet cannot be edited, so there is no question to ask on closing.
    if (ModoGestionRelacionEntradas != ModoAnadir) return {};
    return "Los datos de la hoja no guardados se perderán. ¿Desea cerrar la ventana?";
}

}  // namespace vexa
