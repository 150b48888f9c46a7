/*
 * Runs the delivery editor: it fills the boxes for a new or stored delivery, answers the clerk
 * field by field and checks the growers of a multiple delivery. ModoGestionRecepcion must be set
 * before Form_Load, which branches on it; for a stored delivery oEntregas must already hold the
 * row. The boxes themselves carry most of the state, while members remember the last accepted or
 * proposed values so that a handler can tell the clerk's typing from its own. Growers and the
 * signer travel through the globals shared with the growers window. Code that fills a box without
 * meaning a clerk's change silences its events first.
 */
#include "recepcion/frmGestionRecepcionAlgodon.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>
#include <cmath>

#include "datos/CultivadoresEntregas.h"
#include "recepcion/AyudasRecepcion.h"
#include "recepcion/CultivadoresSinSolicitud.h"
#include "recepcion/CupoContratos.h"
#include "shell/Globales.h"
#include "shell/VentanaLista.h"
#include "shell/basCifNif.h"
#include "shell/basCombos.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/basTerceroRecordado.h"
#include "shell/basTraductores.h"
#include "shell/frmError.h"
#include "terceros/basContratos.h"
#include "terceros/basTerceros.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "ventanas/Eventos.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

namespace {

using namespace recepcion;

using ventanas::PonerTexto;
using ventanas::Texto;

// Number of the first column of the first row of a list, when it has a value.
std::optional<double> PrimerValor(const vexadat::Lista& l) {
    // The checks come before CDbl because an aggregate or an empty table can give a row without a
    // number; returning nothing lets the caller tell "no number yet" from a stored 0.
    if (!HayFilas(l)) return std::nullopt;
    const vb::Variant& v = (*l)(0, 0);
    if (v.esNull() || v.esEmpty() || vb::Texto(v).empty()) return std::nullopt;
    return vb::CDbl(v);
}
// Takes three neighbouring columns starting at `primero`: first surname or company name, second
// surname, name. The matrix is indexed column first, then row, so `primero` 7 reads columns 7, 8
// and 9 of row f.
std::string NombreDeFila(const vb::Matriz& m, std::size_t f, std::size_t primero) {
    return NombreCompuesto(m(primero, f), m(primero + 1, f), m(primero + 2, f), true);
}
// The party `oTerceros` holds, named as the lists and the pickers name it: a part stored empty or Null
// leaves no blank or comma behind.
std::string NombreEnCasilla() {
    // Works on whatever row oTerceros read last, so it has to be called before that shared object
    // reads another party.
    return NombreCompuesto(oTerceros->PrimerApellidoRazonSocial(), oTerceros->SegundoApellido(),
                           oTerceros->Nombre(), true);
}
// Every letter A to Z once upper-cased (Ñ and accented letters are none); empty text passes.
bool EsPalabra(std::string& texto) {
    // The argument is changed in place, so a caller that must keep its text as typed passes a
    // copy, as the plate check does.
    texto = vb::UCase(texto);
    for (char c : texto)
        if (c < 'A' || c > 'Z') return false;
    return true;
}
// The comparison is between strings, not characters, and is meant for a text of one character,
// which is what the plate check passes. An empty text is refused, unlike in EsPalabra.
bool EsLetra(const std::string& texto) {
    const std::string u = vb::UCase(texto);
    return !u.empty() && u >= "A" && u <= "Z";
}
// What counts as a number is left to vb::LeerNumero; the value it reads is dropped because the
// plate check needs just the answer.
bool EsNumero(const std::string& texto) {
    double v;
    return vb::LeerNumero(texto, v);
}

}  // namespace

// Cuts the text at each colon and accepts two or three parts of one or two digits. "7:5" gives
// "07:05" and "7:05:30" gives "07:05"; "7", "7:", "24:00" and "1:2:3:4" give nothing. Feeding the
// result back in returns the same text, which txtHora_LostFocus relies on when it compares hours.
std::optional<std::string> HoraNormalizada(const std::string& texto) {
    int partes[3] = {0, 0, 0};
    int n = 0;
    std::string actual;
    // The colon added at the end closes the last part, so the loop needs no extra step after it.
    // It also makes "7:" fail, since the second part is then empty.
    for (char ch : texto + ":") {
        if (ch == ':') {
            // The two-digit limit keeps stoi within range, and the test on n stops a fourth part
            // from being written past the end of `partes`.
            if (actual.empty() || actual.size() > 2 || n == 3) return std::nullopt;
            partes[n++] = std::stoi(actual);
            actual.clear();
        } else if (ch >= '0' && ch <= '9') {
            actual += ch;
        } else {
            return std::nullopt;
        }
    }
    if (n < 2 || partes[0] > 23 || partes[1] > 59 || partes[2] > 59) return std::nullopt;
    // Seconds are checked above but not kept: the time is built with 0 in their place.
    return vb::Format(vb::Variant(vb::TimeSerial(partes[0], partes[1], 0)), "hh:mm");
}
// Puts the centre's digits in front of the number padded to four, then reads the whole as one
// figure. Centre "01" with number "0003" gives "010003", that is 10003. Number 10003 of centre
// "00" gives "0010003", also 10003, which is why ProponerDocumentoCalidad asks for a free number
// instead of using this one directly.
std::int32_t DocumentoCalidadPropuesto(const std::string& centro, const std::string& numero) {
    return static_cast<std::int32_t>(vb::Val(centro + vb::Format(vb::Variant(vb::Val(numero)), "0000")));
}
// The rounding is done by the "0" format and the text read back, so the net is a whole number of
// kilos as a box would show it: 10500.6 less 3200 gives 7301. A tare above the gross gives a
// negative result, which CalcularPesoNeto must refuse.
long CalcularNeto(double bruto, double tara, double taraSacos) {
    return static_cast<long>(vb::Val(vb::Format(vb::Variant(bruto - tara - taraSacos), "0")));
}

frmGestionRecepcionAlgodon::frmGestionRecepcionAlgodon(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // The handlers are connected here, before Form_Load fills anything. A load step that must not
    // set one off therefore has to silence the control first.
    ConfigurarCampos();
}

frmGestionRecepcionAlgodon::~frmGestionRecepcionAlgodon() = default;

// Sets the order in which the boxes follow one another and connects each control to its handler.
// The next box is given as a lambda because some of them depend on what is visible, enabled or
// failed at the moment the box is left.
void frmGestionRecepcionAlgodon::ConfigurarCampos() {
    using namespace ventanas;
    for (QLineEdit* e : findChildren<QLineEdit*>()) SeleccionarAlEntrar(e);
    // Enter and Tab along the fixed chain; free texts upper-cased when left.
    CampoEdicion(
        txtPesoBruto, [this] { return txtTaraVehiculo; }, true, false);
    CampoEdicion(
        txtTaraVehiculo, [this] { return txtHumedad; }, true, false);
    CampoEdicion(
        txtHumedad, [this] { return txtImpurezas; }, true, false);
    CampoEdicion(
        txtImpurezas, [this] { return txtGrado; }, true, false);
    CampoEdicion(txtGrado, [this] { return txtColor; });
    CampoEdicion(txtColor, [this] { return txtHebra; });
    CampoEdicion(txtHebra, [this] { return txtRendimiento; });
    CampoEdicion(txtRendimiento, [this] { return txtOtros; });
    CampoEdicion(txtOtros, [this] { return chkSanoCabalComercial; });
    CampoEdicion(
        txtDocumentoCalidad,
        [this]() -> QWidget* {
            // In a multiple delivery the authorised person's box is hidden, so there is no next
            // box to name.
            return txtCifNifTerceroAutorizado->isVisible() ? txtCifNifTerceroAutorizado : nullptr;
        },
        true, false);
    CampoEdicion(txtMatriculaTractor, [this] { return txtMatriculaContenedor; });
    CampoEdicion(txtMatriculaContenedor, [this] { return txtIdentificadorJaula; });
    CampoEdicion(txtIdentificadorJaula, [this] { return txtObservacionesTransporte; });
    CampoEdicion(txtObservacionesTransporte, [this] { return txtPesoBruto; });
    CampoEdicion(
        txtHora,
        [this]() -> QWidget* {
            // isVisibleTo(this) asks about the controls' own hidden state up to this window, not
            // about the window being on screen. The grower button is passed over when a multiple
            // delivery hides its frame and when a modified delivery has it disabled; the clerk
            // then goes on to the gross weight.
            const bool puede = cmdSeleccionarTerceroCultivador->isVisibleTo(this) &&
                               fraCultivador->isVisibleTo(this) &&
                               cmdSeleccionarTerceroCultivador->isEnabled();
            return puede ? static_cast<QWidget*>(cmdSeleccionarTerceroCultivador) : txtPesoBruto;
        },
        true, false);
    CampoEdicion(
        txtCifNifTerceroCultivador,
        [this]() -> QWidget* {
            // txtCifNifTerceroCultivador_LostFocus raises this flag when it refuses a grower, and
            // PonerCultivadorUnico lowers it. While it is up, the chain leads back to the same box
            // so that the clerk can type another number.
            return busquedaCultivadorFallida_ ? static_cast<QWidget*>(txtCifNifTerceroCultivador)
                                              : txtPesoBruto;
        },
        true, false);

    AlPerderFoco(txtHora, [this] { txtHora_LostFocus(); });
    AlPerderFoco(txtNumeroEntrega, [this] { txtNumeroEntrega_LostFocus(); });
    AlPerderFoco(txtPesoBruto, [this] { txtPesoBruto_LostFocus(); });
    AlPerderFoco(txtTaraVehiculo, [this] { txtTaraVehiculo_LostFocus(); });
    AlPerderFoco(txtKilosContrato1, [this] { txtKilosContrato1_LostFocus(); });
    AlPerderFoco(txtCifNifTerceroCultivador, [this] { txtCifNifTerceroCultivador_LostFocus(); });
    AlPerderFoco(txtCifNifPersonalDesmotadora, [this] { txtCifNifPersonalDesmotadora_LostFocus(); });
    AlPerderFoco(txtCifNifTerceroTransportista, [this] { txtCifNifTerceroTransportista_LostFocus(); });
    AlPerderFoco(txtCifNifContCalidad, [this] { txtCifNifContCalidad_LostFocus(); });
    // The authorised person was chosen for the grower that was in the box, so a change of grower
    // drops him. Places that rewrite the box for the same grower, such as the upper-casing on
    // leaving it, silence this event to keep him.
    AlCambiar(txtCifNifTerceroCultivador, [this] { LimpiarAutorizado(); });
    AlCambiar(txtNumeroEntrega, [this] { NumeroEntregaCambiado(); });
    // The date matters to the proposed quality number because a deleted load is looked up by
    // centre and day. A stored delivery keeps its own number, so loading its date must not propose
    // another.
    AlCambiar(txtFecha, [this] {
        if (ModoGestionRecepcion == ModoRecepcionAnadir) SeguirPropuestaCalidad();
    });

    AlHacerClic(cboProcedenciaAlgodon, [this] { cboProcedenciaAlgodon_Click(); });
    AlHacerClic(cboTipoEntrega, [this] { cboTipoEntrega_Click(); });
    AlHacerClic(cboContratos1, [this] { cboContratos1_Click(); });
    AlHacerClic(cboContratos2, [this] { cboContratos2_Click(); });
    AlHacerClic(chkContratos, [this] { chkContratos_Click(); });
    AlHacerClic(chkEntregaMultiple, [this] { chkEntregaMultiple_Click(); });
    AlHacerClic(cmdCalcularSecuencialNumeroEntrega, [this] { cmdCalcularSecuencialNumeroEntrega_Click(); });
    AlHacerClic(cmdAñadirCultivadores, [this] { cmdAñadirCultivadores_Click(); });
    AlHacerClic(cmdAñadirContrato, [this] { cmdAñadirContrato_Click(); });
    AlHacerClic(cmdSeleccionarTerceroCultivador, [this] { cmdSeleccionarTerceroCultivador_Click(); });
    AlHacerClic(cmdSeleccionarTerceroAutorizado, [this] { cmdSeleccionarTerceroAutorizado_Click(); });
    AlHacerClic(cmdSeleccionarTerceroPersonalDesmotadora,
                [this] { cmdSeleccionarTerceroPersonalDesmotadora_Click(); });
    AlHacerClic(cmdSeleccionarTerceroContCalidad, [this] { cmdSeleccionarTerceroContCalidad_Click(); });
    AlHacerClic(cmdSeleccionarTransportista, [this] { cmdSeleccionarTransportista_Click(); });
    AlHacerClic(cmdInformeSinSol, [this] { cmdInformeSinSol_Click(); });
}

// The title serves as state too: PreguntaAlSalir and Form_QueryUnload compare it with the title
// constants to tell a new delivery from a modified one. Changing the window title anywhere changes
// what leaving asks.
std::string frmGestionRecepcionAlgodon::Titulo() const {
    return Texto(windowTitle());
}

// ---- load

void frmGestionRecepcionAlgodon::Form_Load() {
    // The quota answers of another delivery's editing do not count for this one.
    OlvidarRespuestasCupo();
    // The configuration holds the first year of the season and the box shows both: "2020" becomes
    // "2020 / 2021". Val gives 0 for a text that does not start with a number.
    const long campana = static_cast<long>(vb::Val(Config("Campaña")));
    PonerTexto(txtCampaña, std::to_string(campana) + " / " + std::to_string(campana + 1));
    ConfigurarBarraGestionEntregas();
    CargarCombosFijos();
    // The second contract stays out of sight until chkContratos asks for it. cboContratos1_Click
    // reads this hidden state to decide that the first contract takes the whole net weight.
    cboContratos2->hide();
    lblContrato2->hide();
    txtKilosContrato2->hide();
    txtKilosContrato2->setEnabled(false);
    txtKilosContrato1->setEnabled(false);
    if (Config("Codigo_Factoria") != "19") frmProcedencia->hide();
    // Controls the document never shows.
    Frame1->hide();
    chkBoletaNoValida->hide();
    lblTaraSacos->hide();
    txtTaraSacos->hide();
    lblKgsSacos->hide();
    Label6->hide();
    txtCifNifControlador->hide();
    txtNombreRazonSocialTerceroControlador->hide();
    cmdSeleccionarTerceroControlador->hide();
    // This button and the next come back for some deliveries: the growers button when the delivery
    // is multiple, the report button when a delivery is only viewed.
    cmdAñadirCultivadores->hide();
    cmdInformeSinSol->hide();
    // Hidden first and shown again where it applies: for a new document when there are stores, and
    // for a stored one whose centre is not "00".
    fraProcedencia->hide();
    lblCodigoDesmotadora->hide();
    txtCodigoDesmotadoraOrigen->hide();

    if (ModoGestionRecepcion == ModoRecepcionAnadir) {
        // A new document starts without growers: a list the growers window left while another
        // delivery was modified must not be stored with this one.
        CultivadoresEntrega.reset();
        CultivadoresEntregaModificados = false;
        // The store list is filled just for installations that have stores; elsewhere the frame
        // stays hidden and its list empty.
        if (ExistenAlmacenes()) {
            fraProcedencia->show();
            CargarComboAlmacenes(cboProcedenciaAlgodon);
        }
        setWindowTitle(ventanas::QTexto(TituloAñadirRecepcion));
        // The two quality marks start ticked: a document is fit unless the clerk says otherwise.
        chkSanoCabalComercial->setChecked(true);
        chkPlasticos->setChecked(true);
        // The gin staff boxes start with the party remembered under key 1. Column 1 of the list is
        // taken as the CIF/NIF and column 2 as the name; when no row comes back both boxes are
        // left as they are.
        cifRecordado_ = CifTerceroRecordado(1);
        const vexadat::Lista r = LeerTerceroRecordado(1, cifRecordado_);
        if (HayFilas(r)) {
            PonerTexto(txtCifNifPersonalDesmotadora, vb::Texto((*r)(1, 0)));
            PonerTexto(txtNombreRazonSocialPersonalDesmotadora, vb::Texto((*r)(2, 0)));
        }
        // Adding ends here, because CargarEntrega copies from oEntregas and there is no stored row
        // to copy yet.
        return;
    }
    // Viewing and modifying both go through here. CargarEntrega does not read the delivery itself,
    // so whoever opens the window must have loaded oEntregas beforehand.
    CargarEntrega();
}

void frmGestionRecepcionAlgodon::ConfigurarBarraGestionEntregas() {
    const auto pulsar = [this](const char* clave) {
        // The inner lambda keeps the pointer and not a copy of the text, so `pulsar` must be given
        // string literals, which live as long as the program.
        return [this, clave] { tlbGestionEntregas_ButtonClick(clave); };
    };
    AgregarBoton(tlbGestionEntregas, {"Atras", "Atrás", 2, 0, false, {}, pulsar("Atras")});
    AgregarBotonGuardar(tlbGestionEntregas, pulsar("Guardar"));
    AgregarBoton(tlbGestionEntregas,
                 {"DatosCompletos", "Ver Datos Completos", 0, 0, false, {}, pulsar("DatosCompletos")});
    // "Ver Datos Completos" has no action: it is not offered.
    BotonBarraDe(tlbGestionEntregas, "DatosCompletos")->setVisible(false);
    // Makes Esc do what the back button does, so both go through the same question before leaving.
    FijarAccionCancelar(BotonBarraDe(tlbGestionEntregas, "Atras"));
    if (ModoGestionRecepcion == ModoRecepcionVer) HabilitarBoton(tlbGestionEntregas, "Guardar", false);
}

// The order of the items matters: a new document selects index 0 of both lists, so GRANEL and type
// "A" are the defaults. The texts matter too, because CargarEntrega finds a stored value by its
// description.
void frmGestionRecepcionAlgodon::CargarCombosFijos() {
    ventanas::VaciarCombo(cboEmbalaje);
    ventanas::AnadirElemento(cboEmbalaje, "GRANEL");
    ventanas::AnadirElemento(cboEmbalaje, "ENSACADO");
    ventanas::VaciarCombo(cboTipoEntrega);
    for (const char* c : {"A", "B", "C"}) ventanas::AnadirElemento(cboTipoEntrega, DescripcionTipoEntrega(c));
}

// Fills a new document with its starting values. The centre must be in its box before a number is
// proposed, since SiguienteNumeroEntrega reads it from there, and the delivery number must be in
// place before the quality number, which is made from both.
void frmGestionRecepcionAlgodon::LimpiarDatos() {
    if (oConfiguracionAlmacenes->LeerFila("Codigo_Almacen = '00'")) {
        const std::string t = oConfiguracionAlmacenes->CodigoAlmacen() + " - (" +
                              oConfiguracionAlmacenes->DenominacionAlmacen() + ")";
        // Silenced because the click handler would propose a number of its own. The text has to
        // match an item letter by letter, in the form "code - (name)"; when none does, findText
        // gives -1 and no store is selected.
        ventanas::SilenciarEventos s(cboProcedenciaAlgodon);
        cboProcedenciaAlgodon->setCurrentIndex(cboProcedenciaAlgodon->findText(ventanas::QTexto(t)));
    }
    PonerTexto(txtCodigoFactoria, Config("Codigo_Factoria"));
    PonerTexto(txtCodigoCentroRecepcion, "00");
    PonerTexto(txtCodFactoriaCalidad, Config("Codigo_Factoria"));
    ProponerNumero([this] { return SiguienteNumeroEntrega(); });
    // The date box may still be empty or hold an earlier day here. When today's date is written
    // below, its change handler proposes again in add mode, provided the box still holds this
    // proposal.
    ProponerDocumentoCalidad();
    PonerTexto(txtComunidad, "01");
    for (QLineEdit* e : {txtProvincia, txtNumeroSolicitudPagoUnico, txtCifNifTerceroCultivador,
                         txtNombreRazonSocialTerceroCultivador, txtHora, txtPesoBruto,
                         txtCifNifTerceroAutorizado, txtNombreRazonSocialTerceroAutorizado})
        e->clear();
    ventanas::ListIndex(cboEmbalaje, 0);
    ventanas::ListIndex(cboTipoEntrega, 0);
    // Brings the origin code box and its label into line with the type just selected.
    cboTipoEntrega_Click();
    PonerTexto(txtFecha, vb::Format(vb::Variant(vb::Now()), "dd/mm/yyyy"));
    txtPesoBruto->setEnabled(true);
}

// Copies the row in oEntregas into the boxes, for viewing as well as modifying. The steps common
// to both come first; at the end, modifying closes what may not be changed on a stored delivery.
void frmGestionRecepcionAlgodon::CargarEntrega() {
    vexadat::Entregas& e = *oEntregas;
    // A copy of the row as it was read. oEntregas is shared and written to during editing, as
    // cmdCalcularSecuencialNumeroEntrega_Click does, so later steps that need the loaded delivery
    // use this copy.
    entregaCargada_ = std::make_unique<vexadat::Entregas>(e);
    const bool ver = ModoGestionRecepcion == ModoRecepcionVer;
    if (ver) {
        setWindowTitle(ventanas::QTexto(TituloVerRecepcion));
        cmdInformeSinSol->show();
        Label6->hide();
        lblFirmas->setText("Terceros (a)Autorizado,(b) Personal Desmotadora:");
        // Locking comes before filling without harm, because a disabled box can still be written
        // by code. Steps further down that enable something have to lock it again in this mode.
        BloquearControles();
        txtKilosContrato1->setEnabled(false);
    }
    PonerTexto(txtFecha, vb::Format(vb::Variant(e.FechaRecepcion()), "dd/mm/yyyy"));
    PonerTexto(txtHora, vb::Format(vb::Variant(e.HoraRecepcion()), "hh:mm"));
    PonerTexto(txtCodigoFactoria, Config("Codigo_Factoria"));
    const std::string centro = e.CodigoCentroRecepcion();
    // Centre "00" has no store to show. For another centre the list holds that single store and is
    // disabled, so it informs and cannot be used to change the centre.
    if (centro != "00") {
        fraProcedencia->show();
        cboProcedenciaAlgodon->setEnabled(false);
        if (oConfiguracionAlmacenes->LeerFila("Codigo_Almacen = " + Literal(centro))) {
            // Without this, selecting the item would run cboProcedenciaAlgodon_Click, which writes
            // a newly proposed number over that of the stored delivery.
            ventanas::SilenciarEventos s(cboProcedenciaAlgodon);
            ventanas::VaciarCombo(cboProcedenciaAlgodon);
            ventanas::AnadirElemento(cboProcedenciaAlgodon,
                                     oConfiguracionAlmacenes->CodigoAlmacen() + " - (" +
                                         oConfiguracionAlmacenes->DenominacionAlmacen() + ")");
            cboProcedenciaAlgodon->setCurrentIndex(0);
        }
    } else {
        fraProcedencia->hide();
    }
    PonerTexto(txtCodFactoriaCalidad, Config("Codigo_Factoria"));
    // The whole number, however many digits: six-digit numbers of 10 000 and more keep their figures.
    PonerTexto(txtNumeroEntrega, vb::Format(vb::Variant(vb::Val(e.NumeroEntrega())), "0000"));
    PonerTexto(txtCodigoCentroRecepcion, centro);
    // A stored delivery keeps its number: both ways of changing it, the button and the box, are
    // closed in view and modify mode alike.
    cmdCalcularSecuencialNumeroEntrega->hide();
    txtNumeroEntrega->setEnabled(false);
    chkSanoCabalComercial->setChecked(e.SanoCabalComercial());
    chkPlasticos->setChecked(e.Plasticos());
    // Ticked before the growers are read because the handler of this box empties
    // CultivadoresEntrega; ticking it afterwards could wipe the list just loaded.
    if (e.EntregaMultiple()) chkEntregaMultiple->setChecked(true);
    // A Null number counts as 0 and leaves the box blank. Another is shown with six digits, so
    // 10003 reads "010003", as ProponerDocumentoCalidad writes it.
    const long calidad = SiNulo([&] { return e.NumeroDocumentoCalidad(); }, std::int32_t(0));
    PonerTexto(txtDocumentoCalidad,
               calidad != 0 ? vb::Format(vb::Variant(std::int32_t(calidad)), "000000") : "");
    chkEntregaMultiple->setEnabled(false);
    if (e.EntregaMultiple())
        CargarCultivadoresMultiples();
    else
        CargarCultivadorUnico();
    {
        ventanas::SilenciarEventos s(cboTipoEntrega);
        cboTipoEntrega->setCurrentIndex(
            BuscarEnCombo(cboTipoEntrega, DescripcionTipoEntrega(e.TipoEntrega())));
    }
    // The handler is silenced while the index is set and then run once by hand, so the origin code
    // box is right even when the index did not move.
    cboTipoEntrega_Click();
    cboEmbalaje->setCurrentIndex(BuscarEnCombo(cboEmbalaje, DescripcionEmbalaje(e.TipoEmbalaje())));
    // SiNulo hands back its second argument when the column is Null. From here on that means a
    // blank box for texts and 0 for figures.
    PonerTexto(txtProcedencia, SiNulo([&] { return e.Procedencia(); }, std::string()));
    PonerTexto(txtPesoBruto, Kilos(e.PesoBruto()));
    PonerTexto(txtTaraVehiculo, Kilos(e.TaraVehiculo()));
    // The stored net is shown as it is, not worked out again from gross and tare.
    PonerTexto(txtPesoNeto, Kilos(e.PesoNeto()));
    PonerTexto(txtHumedad, vb::Format(vb::Variant(SiNulo([&] { return e.Humedad(); }, 0.0)), "##0.0#"));
    PonerTexto(txtImpurezas, vb::Format(vb::Variant(SiNulo([&] { return e.Impurezas(); }, 0.0)), "##0.0#"));
    PonerTexto(txtColor, SiNulo([&] { return e.Color(); }, std::string()));
    PonerTexto(txtGrado, SiNulo([&] { return e.Grado(); }, std::string()));
    PonerTexto(txtHebra, SiNulo([&] { return e.Hebra(); }, std::string()));
    PonerTexto(txtRendimiento, SiNulo([&] { return e.Rendimiento(); }, std::string()));
    PonerTexto(txtOtros, SiNulo([&] { return e.Otros(); }, std::string()));
    PonerTexto(txtMatriculaContenedor, SiNulo([&] { return e.MatriculaContenedor(); }, std::string()));
    PonerTexto(txtMatriculaTractor, SiNulo([&] { return e.MatriculaVehiculo(); }, std::string()));
    PonerTexto(txtIdentificadorJaula, SiNulo([&] { return e.IdentificadorJaula(); }, std::string()));
    PonerTexto(txtObservacionesTransporte,
               SiNulo([&] { return e.ObservacionesTransporte(); }, std::string()));
    PonerTexto(txtCodigoDesmotadoraOrigen,
               SiNulo([&] { return e.CodigoDesmotadoraOrigen(); }, std::string()));
    // Id 0 stands for nobody and leaves both boxes untouched. Each call reuses oTerceros, so the
    // grower loaded earlier is no longer in it afterwards; CargarCultivadorUnico has copied what
    // it needs by then.
    auto parte = [](double id, QLineEdit* cif, QLineEdit* nombre) {
        if (id == 0) return;
        oTerceros->LeerFila("Id = " + IdSql(id), true);
        PonerTexto(cif, oTerceros->CifNif());
        PonerTexto(nombre, NombreEnCasilla());
    };
    parte(SiNulo([&] { return e.IdTerceroPersonalDesmotadora(); }, 0.0), txtCifNifPersonalDesmotadora,
          txtNombreRazonSocialPersonalDesmotadora);
    parte(SiNulo([&] { return e.IdTerceroContCalidad(); }, 0.0), txtCifNifContCalidad,
          txtNombreRazonSocialTerceroContCalidad);
    parte(SiNulo([&] { return e.IdTerceroTransportista(); }, 0.0), txtCifNifTerceroTransportista,
          txtNombreRazonSocialTerceroTransportista);
    // The stored tare counts as the last accepted one. Leaving the box unchanged then raises no
    // complaint, and a refused tare goes back to this value.
    ultimaTara_ = Texto(txtTaraVehiculo);
    if (!ver) {
        setWindowTitle(ventanas::QTexto(TituloModificarRecepcion));
        // Deliveries are changed on their reception day only: the date is shown, not edited.
        txtFecha->setReadOnly(true);
        // The grower, and whether there is one or several, are fixed once stored. Controls not in
        // this list keep the state the steps above gave them.
        for (QWidget* w : std::initializer_list<QWidget*>{chkEntregaMultiple, cmdSeleccionarTerceroCultivador,
                                                          txtCifNifTerceroCultivador,
                                                          txtNombreRazonSocialTerceroCultivador})
            w->setEnabled(false);
    }
}

// Turns the stored growers into the list the growers window and ValidarCultivadoresMultiples work
// on. The rows are not shown in this window, which offers a button to open them instead.
void frmGestionRecepcionAlgodon::CargarCultivadoresMultiples() {
    fraCultivador->hide();
    fraNumeroSolicitudPagoUnico->hide();
    cmdAñadirCultivadores->show();
    cmdAñadirCultivadores->setText(" Ver Cultivadores ");
    // The columns are read below by position, so a change in this list must be followed there: 0
    // to 4 grower id, CIF/NIF and name parts, 5 net, 6 application, 7 to 10 authorised person's
    // name parts and id, 11 and 12 contracts, 13 and 14 their kilos. The left join keeps growers
    // who have no authorised person; an inner join would drop them.
    const vexadat::Lista l = oCultivadoresEntregas->LeerLista(
        "SELECT Cultivadores_Entrega.Id_Tercero_Cultivador, C.Cif_Nif, C.Primer_Apellido_Razon_Social, "
        "C.Segundo_Apellido, C.Nombre, Cultivadores_Entrega.Peso_Neto, "
        "Cultivadores_Entrega.Numero_Solicitud_Pago_Unico, A.Primer_Apellido_Razon_Social, "
        "A.Segundo_Apellido, "
        "A.Nombre, Cultivadores_Entrega.Id_Tercero_Autorizado, Cultivadores_Entrega.NumeroContrato1, "
        "Cultivadores_Entrega.NumeroContrato2, Cultivadores_Entrega.KilosContrato1, "
        "Cultivadores_Entrega.KilosContrato2 FROM ((Cultivadores_Entrega INNER JOIN Entregas ON "
        "Cultivadores_Entrega.Id_Entrega = Entregas.Id) INNER JOIN Terceros AS C ON "
        "Cultivadores_Entrega.Id_Tercero_Cultivador = C.Id) LEFT JOIN Terceros AS A ON "
        "Cultivadores_Entrega.Id_Tercero_Autorizado = A.Id WHERE Entregas.Id=" +
        IdSql(oEntregas->Id()));
    // A stored multiple delivery without growers gives an empty list, not a missing one.
    CultivadoresEntrega = std::vector<CultivadorEntrega>{};
    if (!l) return;
    const vb::Matriz& m = *l;
    for (std::size_t f = 0; f < m.Filas(); ++f) {
        CultivadorEntrega c;
        c.IdTercero = vb::CDbl(m(0, f));
        c.CifNif = vb::Texto(m(1, f));
        c.Nombre = NombreDeFila(m, f, 2);
        c.PesoNeto = vb::CDbl(ValorNumerico(m(5, f)));
        c.NumeroSolicitud = vexadat::TextoSolicitud(m(6, f));
        const double idAut = vb::CDbl(ValorNumerico(m(10, f)));
        c.IdAutorizado = idAut;
        // For a grower without authorised person the left join leaves the three name columns Null,
        // so the name is put together only when there is an id.
        c.NombreAutorizado = idAut != 0 ? NombreDeFila(m, f, 7) : std::string();
        c.Contrato1 = NumeroContrato(m(11, f));
        c.Contrato2 = NumeroContrato(m(12, f));
        c.KilosContrato1 = vb::CDbl(ValorNumerico(m(13, f)));
        c.KilosContrato2 = vb::CDbl(ValorNumerico(m(14, f)));
        CultivadoresEntrega->push_back(c);
    }
}

// Shows the one grower of the delivery: his share comes from oCultivadoresEntregas, his name and
// community from oTerceros. The order counts, because oTerceros is read again at the end for the
// authorised person.
void frmGestionRecepcionAlgodon::CargarCultivadorUnico() {
    fraCultivador->show();
    fraNumeroSolicitudPagoUnico->show();
    cmdAñadirCultivadores->hide();
    // A delivery without a stored share leaves the grower's boxes blank and the load goes on.
    if (!oCultivadoresEntregas->LeerFila("Id_Entrega =" + IdSql(oEntregas->Id()))) return;
    vexadat::CultivadoresEntregas& c = *oCultivadoresEntregas;
    const double idCultivador = c.IdTerceroCultivador();
    const std::string solicitud = vexadat::TextoSolicitud(
        vb::Variant(SiNulo([&] { return c.NumeroSolicitudPagoUnico(); }, std::string())));
    // A share stored by an earlier version may name no contract in any of its forms: it shows empty.
    const std::string contrato1 =
        NumeroContrato(vb::Variant(SiNulo([&] { return c.Contrato1(); }, std::string())));
    const std::string contrato2 =
        NumeroContrato(vb::Variant(SiNulo([&] { return c.Contrato2(); }, std::string())));
    const double kilos1 = SiNulo([&] { return c.KilosContrato1(); }, 0.0);
    const double kilos2 = SiNulo([&] { return c.KilosContrato2(); }, 0.0);
    const double idAutorizado = SiNulo([&] { return c.IdTerceroAutorizado(); }, 0.0);
    oTerceros->LeerFila("Id = " + IdSql(idCultivador), true);
    {
        ventanas::SilenciarEventos s(txtCifNifTerceroCultivador);
        PonerTexto(txtCifNifTerceroCultivador, oTerceros->CifNif());
    }
    PonerTexto(txtNombreRazonSocialTerceroCultivador, NombreEnCasilla());
    // The list must hold this grower's contracts before PonerCombo puts the stored one in it
    // further down.
    CargarComboContratos(cboContratos1, oTerceros->CifNif());
    // Later steps depend on this id: the picker of authorised persons lists by it, and leaving the
    // grower box compares with it to see whether the grower changed.
    IdSeleccionado = oTerceros->Id();
    cultivadorEsSociedad_ = EsCifSociedad(oTerceros->CifNif());
    if (!oTerceros->NumeroSolicitudPagoUnico().empty()) {
        // The stored number is cut into three boxes: the first two characters, the next two and
        // the last seven. "01411234567" gives "01", "41" and "1234567".
        PonerTexto(txtComunidad, vb::Left(solicitud, 2));
        PonerTexto(txtProvincia, vb::Mid(solicitud, 3, 2));
        PonerTexto(txtNumeroSolicitudPagoUnico, vb::Right(solicitud, 7));
    } else {
        PonerTexto(txtComunidad, oTerceros->CodigoComunidadAutonoma());
        PonerTexto(txtNumeroSolicitudPagoUnico, oTerceros->NumeroSolicitudPagoUnico());
    }
    PonerTexto(txtComunidadAutonoma, DescripcionComunidad(Texto(txtComunidad)));
    // The report is for growers without an application, so once a number is shown the button that
    // view mode had brought up goes away again.
    if (!Vacio(txtNumeroSolicitudPagoUnico)) cmdInformeSinSol->hide();
    PonerCombo(cboContratos1, contrato1);
    PonerTexto(txtKilosContrato1, Kilos(kilos1));
    txtKilosContrato1->setEnabled(false);
    // Rows of earlier versions write "no second contract" as "00000000" too.
    if (!vexadat::SinContrato(vb::Variant(contrato2))) {
        // Ticking comes first so that chkContratos_Click prepares the second contract's boxes
        // before they receive the stored contract and kilos.
        chkContratos->setChecked(true);
        PonerCombo(cboContratos2, contrato2);
        PonerTexto(txtKilosContrato2, Kilos(kilos2));
        // BloquearControles ran before the tick above, so in view mode the kilos boxes are
        // disabled once more after it.
        if (ModoGestionRecepcion == ModoRecepcionVer) {
            txtKilosContrato1->setEnabled(false);
            txtKilosContrato2->setEnabled(false);
        }
    }
    if (idAutorizado != 0) {
        oTerceros->LeerFila("Id = " + IdSql(idAutorizado), true);
        PonerTexto(txtCifNifTerceroAutorizado, oTerceros->CifNif());
        PonerTexto(txtNombreRazonSocialTerceroAutorizado, NombreEnCasilla());
        // Kept together with the two boxes: the id is what identifies the signer, the boxes are
        // what the clerk sees.
        IdAutorizadoSeleccionado = oTerceros->Id();
    }
}

// A plain list of what is disabled in view mode, so an input added to the window has to be added
// here too. The growers button is left out because a viewer may open that window, which greys its
// own editing buttons in this mode.
void frmGestionRecepcionAlgodon::BloquearControles() {
    for (QWidget* w : std::initializer_list<QWidget*>{txtFecha,
                                                      txtHora,
                                                      txtNumeroEntrega,
                                                      txtCifNifTerceroCultivador,
                                                      txtDocumentoCalidad,
                                                      txtNombreRazonSocialTerceroCultivador,
                                                      cmdSeleccionarTerceroCultivador,
                                                      cboEmbalaje,
                                                      cboTipoEntrega,
                                                      txtPesoBruto,
                                                      chkEntregaMultiple,
                                                      txtMatriculaTractor,
                                                      txtMatriculaContenedor,
                                                      txtIdentificadorJaula,
                                                      txtObservacionesTransporte,
                                                      txtPesoNeto,
                                                      txtHumedad,
                                                      txtImpurezas,
                                                      txtColor,
                                                      txtGrado,
                                                      txtHebra,
                                                      txtRendimiento,
                                                      txtOtros,
                                                      txtTaraVehiculo,
                                                      chkSanoCabalComercial,
                                                      chkPlasticos,
                                                      chkBoletaNoValida,
                                                      cmdSeleccionarTerceroAutorizado,
                                                      cmdSeleccionarTerceroPersonalDesmotadora,
                                                      cmdSeleccionarTerceroContCalidad,
                                                      cmdSeleccionarTransportista,
                                                      txtCifNifTerceroAutorizado,
                                                      txtCifNifPersonalDesmotadora,
                                                      txtCifNifContCalidad,
                                                      txtCifNifTerceroTransportista,
                                                      txtNombreRazonSocialTerceroAutorizado,
                                                      txtNombreRazonSocialPersonalDesmotadora,
                                                      txtNombreRazonSocialTerceroContCalidad,
                                                      txtNombreRazonSocialTerceroTransportista,
                                                      txtCodigoDesmotadoraOrigen,
                                                      txtProcedencia,
                                                      cboContratos1,
                                                      cboContratos2,
                                                      txtKilosContrato1,
                                                      txtKilosContrato2,
                                                      chkContratos})
        w->setEnabled(false);
}

// ---- numbering

// Each reception centre numbers its own deliveries without gaps (the register sheets demand it), so the
// number proposed is always the next one of the centre in the box, never one over all centres.
std::string frmGestionRecepcionAlgodon::SiguienteNumeroEntrega() const {
    return SiguienteNumeroEntregaCentro(Texto(txtCodigoCentroRecepcion));
}

// Takes the centre as an argument and needs no window, so a stored proposal rule can call it later
// for a fixed centre. oConfiguracionAlmacenes serves just to run the query, which is about
// Entregas.
std::string frmGestionRecepcionAlgodon::SiguienteNumeroEntregaCentro(const std::string& centro) {
    const vexadat::Lista l = oConfiguracionAlmacenes->LeerLista(
        "SELECT MAX(Numero_Entrega) FROM Entregas WHERE Codigo_Centro_Recepcion = " + Literal(centro));
    // MAX over no rows still gives one row holding Null, so both tests are needed to start a new
    // centre at "0001".
    if (!HayFilas(l) || (*l)(0, 0).esNull()) return "0001";
    // The text is read as a number and padded to at least four digits: "000041" gives "0042" and
    // "012345" gives "12346".
    return vb::Format(vb::Variant(vb::Val(vb::Texto((*l)(0, 0))) + 1), "0000");
}

// The button's own way of numbering: the centre is read from its box each time and the result has
// six digits, so 41 is followed by "000042" and a centre without deliveries starts at "000001".
std::string frmGestionRecepcionAlgodon::SecuencialNumeroEntrega() const {
    const auto m = PrimerValor(oEntregas->LeerLista(
        "SELECT TOP 1 Val(Numero_Entrega) FROM Entregas WHERE Codigo_Centro_Recepcion = " +
        Literal(Texto(txtCodigoCentroRecepcion)) + " ORDER BY Numero_Entrega DESC"));
    return m ? vb::Format(vb::Variant(*m + 1), "000000") : "000001";
}

// Keeps the rule as well as its result, so the number can be worked out again later by the same
// rule. The remembered proposal is set before the box is written, so both agree by the time the
// change handler runs.
void frmGestionRecepcionAlgodon::ProponerNumero(std::function<std::string()> proponer) {
    proponerNumero_ = std::move(proponer);
    numeroPropuesto_ = proponerNumero_();
    PonerTexto(txtNumeroEntrega, numeroPropuesto_);
}

// False until something has been proposed. The comparison is by value: "0042" proposed and
// "000042" in the box both read as 42.
bool frmGestionRecepcionAlgodon::NumeroEsElPropuesto() const {
    // The box may have been left and written in six digits: the same number is still the proposal.
    return proponerNumero_ && !numeroPropuesto_.empty() &&
           vb::Val(Texto(txtNumeroEntrega)) == vb::Val(numeroPropuesto_);
}

void frmGestionRecepcionAlgodon::cmdCalcularSecuencialNumeroEntrega_Click() {
    ventanas::UI().IndicarOcupado(true);
    ProponerNumero([this] { return SecuencialNumeroEntrega(); });
    const std::string n = Texto(txtNumeroEntrega);
    // The shared row receives the number as well as the box, so the two do not differ after the
    // button is used.
    oEntregas->NumeroEntrega(n);
    Enfocar(txtNumeroEntrega);
    ventanas::UI().IndicarOcupado(false);
}

void frmGestionRecepcionAlgodon::cboProcedenciaAlgodon_Click() {
    // The combo takes no typing, and the centre chosen is the one shown, also when chosen again. Its
    // code comes from the centre's row, whole: the item's text is only for reading.
    const std::string codigo = CodigoAlmacenElegido(cboProcedenciaAlgodon);
    // With no store selected there is no code, and centre and number stay as they are.
    if (codigo.empty()) return;
    // Exactly two digits are required because the code is put in front of the delivery number to
    // make the quality number. A three-digit code would give a figure with a digit too many, and
    // letters would stop the number being read.
    if (vb::Len(codigo) != 2 || codigo.find_first_not_of("0123456789") != std::string::npos) {
        // A centre stored before codes were kept to two digits cannot number an official document.
        Critico(TextoCentroMalCodificado + codigo + ".");
        // Clearing the selection would otherwise call this same handler again. The centre box and
        // the number keep their earlier values.
        ventanas::SilenciarEventos silencio(cboProcedenciaAlgodon);
        cboProcedenciaAlgodon->setCurrentIndex(-1);
        return;
    }
    // Written before the proposals below because the quality number is made from the centre in
    // this box.
    PonerTexto(txtCodigoCentroRecepcion, codigo);
    // The code is captured by value, so the rule stays with this centre even if the box changes
    // later. When the new centre's number equals the one shown, the text does not change and no
    // event follows, which is why the quality number is also followed explicitly afterwards.
    ProponerNumero([codigo] { return SiguienteNumeroEntregaCentro(codigo); });
    // Made from the centre too, the quality number follows it while it is the one proposed; one the
    // clerk typed stays.
    SeguirPropuestaCalidad();
}

// Chooses the quality number for the centre, date and delivery number now in the boxes, and
// overwrites the box. Call it directly for a fresh document; elsewhere go through
// SeguirPropuestaCalidad, which respects a number typed by the clerk.
void frmGestionRecepcionAlgodon::ProponerDocumentoCalidad() {
    const std::string centro = Texto(txtCodigoCentroRecepcion);
    // The grower's load of that day deleted at this centre to be typed again came with its own paper
    // (a load of another day is another load, a late ticket among them). Otherwise
    // made from the centre and the number, or the first free one after it when another delivery bears
    // it (a number typed by hand, or centre 00's from 10000 on meeting centre 01's).
    const std::optional<vb::Fecha> dia = ventanas::FechaTecleada(Texto(txtFecha));
    // Without a readable date there is no day to look for a deleted load, so the search is
    // skipped. A result of 0 means none was found.
    const std::int32_t suyo = !dia ? 0 : DocumentoCalidadDeLaCargaBorrada(centro, *dia);
    calidadDeBorrada_ = suyo != 0;
    // Remembered as a number before it is written to the box, because SeguirPropuestaCalidad later
    // compares the box with it. For centre "01" and number "0003" the search for a free one starts
    // at 10003.
    calidadPropuesta_ =
        calidadDeBorrada_
            ? suyo
            : oEntregas->DocumentoCalidadLibre(DocumentoCalidadPropuesto(centro, Texto(txtNumeroEntrega)));
    PonerTexto(txtDocumentoCalidad, vb::Format(vb::Variant(*calidadPropuesta_), "000000"));
}

void frmGestionRecepcionAlgodon::NumeroEntregaCambiado() {
    // While the box is empty or holds no positive number there is nothing to build from; without
    // this a quality number would be proposed from delivery 0.
    if (vb::Val(Texto(txtNumeroEntrega)) <= 0) return;
    SeguirPropuestaCalidad();
}

// Renews the proposal as long as the clerk has not replaced it. With 10003 proposed, a box showing
// "010003" follows a change of centre, number, date or grower; a box where 777 was typed, or a
// text that does not read, is left alone.
void frmGestionRecepcionAlgodon::SeguirPropuestaCalidad() {
    // Nothing has been proposed for this window, as for a stored delivery just loaded, so its
    // number must not be touched.
    if (!calidadPropuesta_) return;
    const auto enCaja = ventanas::NumeroTecleado(Texto(txtDocumentoCalidad), ReglaDocumentoCalidad);
    if (enCaja && *enCaja == *calidadPropuesta_) ProponerDocumentoCalidad();
}

void frmGestionRecepcionAlgodon::cboTipoEntrega_Click() {
    // The type is recognised by its text, so this literal must equal what DescripcionTipoEntrega
    // gives for it; if they part, the origin code box stays hidden for transfers.
    const bool traslado = ComboTexto(cboTipoEntrega) == "TRASLADO ENTRE DESMOTADORAS";
    txtCodigoDesmotadoraOrigen->setVisible(traslado);
    lblCodigoDesmotadora->setVisible(traslado);
}

void frmGestionRecepcionAlgodon::cmdInformeSinSol_Click() {
    Atender(Titulo(), "cmdInformeSinSol_Click", [this] {
        // Uses the copy taken at load, so the report is for the delivery on show whatever
        // oEntregas holds by now. A new document has no copy and prints nothing.
        if (entregaCargada_) ImprimirDeclaracionesEntrega(entregaCargada_->Id());
    });
}

void frmGestionRecepcionAlgodon::cmdAñadirCultivadores_Click() {
    // A new delivery has no id yet; 0 keeps the id of one opened earlier from being taken for it.
    if (ModoGestionRecepcion == ModoRecepcionAnadir) IdEntregaActual = 0;
    // Calling an empty std::function throws, so the hook is tested first.
    if (MostrarCultivadoresAEntrega) MostrarCultivadoresAEntrega();
    // A multiple load typed again is known by its growers: its own paper is proposed once they are in.
    if (ModoGestionRecepcion == ModoRecepcionAnadir) SeguirPropuestaCalidad();
}

// The back arrow, Esc, the close box and Alt+F4 all leave the editor through this question.
std::string frmGestionRecepcionAlgodon::PreguntaAlSalir() const {
    const std::string t = Titulo();
    if (t == TituloAñadirRecepcion) return "¿Desea cancelar la operación de alta de la Entrega?";
    if (t == TituloModificarRecepcion) return "¿Desea cancelar la operación de modificación de la Entrega?";
    // An empty text means there is no question to ask, which is the case when a delivery is only
    // viewed.
    return {};
}

// Growers are added in another window and leave no trace in this one's boxes, so the base class
// cannot notice them; the shared flag fills that gap.
bool frmGestionRecepcionAlgodon::HayCambios() const {
    return Ventana::HayCambios() || CultivadoresEntregaModificados;
}

// Lowers a flag and does not stop the closing. A window with another title, or one closed from
// code, leaves the flag as it is.
void frmGestionRecepcionAlgodon::Form_QueryUnload(bool&, int UnloadMode) {
    // A new document abandoned leaves no growers behind for the next one.
    if (UnloadMode == ventanas::vbFormControlMenu && Titulo() == TituloAñadirRecepcion)
        CultivadoresEntregaModificados = false;
}

// The keys are those given to `pulsar` when the toolbar was built. "DatosCompletos" matches
// neither branch and does nothing.
void frmGestionRecepcionAlgodon::tlbGestionEntregas_ButtonClick(const std::string& clave) {
    if (clave == "Atras") {
        Salir();
    } else if (clave == "Guardar") {
        AccionGuardar();
    }
}

// ---- field entry

void frmGestionRecepcionAlgodon::txtHora_LostFocus() {
    const std::string t = Texto(txtHora);
    // An empty hour is let through here without a message.
    if (t.empty()) return;
    if (auto h = HoraNormalizada(t)) {
        // The last argument tells PonerFormato which texts mean the same hour, so "7:5" turning
        // into "07:05" is a matter of form and not another value.
        ventanas::PonerFormato(txtHora, *h, [&](const std::string& v) { return HoraNormalizada(v) == h; });
        return;
    }
    Informar("Por favor, introduzca una hora válida en formato : hh:mm");
    Enfocar(txtHora);
}

void frmGestionRecepcionAlgodon::txtNumeroEntrega_LostFocus() {
    const std::string t = Texto(txtNumeroEntrega);
    // ultimoNumero_ is the text accepted the last time the box was left. Leaving it again
    // unchanged does nothing, and an emptied box is accepted and remembered as empty.
    if (t == ultimoNumero_) return;
    if (!t.empty()) {
        if (const auto n = ventanas::NumeroTecleado(t, ReglaNumeroEntrega)) {
            // The number as stored, six figures: the proposed "0003" left as it was is no change.
            ventanas::PonerFormato(
                txtNumeroEntrega, vb::Format(vb::Variant(*n), "000000"),
                [&](const std::string& v) { return ventanas::NumeroTecleado(v, ReglaNumeroEntrega) == n; });
        } else {
            ventanas::Avisar("Por favor, introduzca un valor numérico mayor que cero para el Nº. Entrega.",
                             ventanas::vbExclamation);
            // Goes back to the last accepted text: after "000012", typing "abc" brings "000012"
            // back with the text selected for typing over.
            PonerTexto(txtNumeroEntrega, ultimoNumero_);
            EnfocarYSeleccionar(txtNumeroEntrega);
        }
    }
    ultimoNumero_ = Texto(txtNumeroEntrega);
}

// Leaving a weight box checks nothing: an empty or unreadable weight is told at save, naming the
// field, so the focus never jumps back from the box where the clerk already goes on typing.
void frmGestionRecepcionAlgodon::txtPesoBruto_LostFocus() {
    // A weight that does not read stays as typed; CalcularPesoNeto then blanks the net, so no old
    // figure remains beside it.
    if (const auto bruto = KilosTecleados(txtPesoBruto)) PonerKilos(txtPesoBruto, *bruto);
    CalcularPesoNeto();
}

void frmGestionRecepcionAlgodon::txtTaraVehiculo_LostFocus() {
    const auto tara = KilosTecleados(txtTaraVehiculo);
    // Formatting comes before the comparison with ultimaTara_, which holds formatted text. The
    // same tare typed again without separators then does not look like a new one.
    if (tara) PonerKilos(txtTaraVehiculo, *tara);
    const std::string t = Texto(txtTaraVehiculo);
    // An unchanged or empty tare is not checked, so a message appears once per new value and not
    // each time the clerk passes through the box.
    if (t != ultimaTara_ && !t.empty()) {
        const auto bruto = KilosTecleados(txtPesoBruto);
        // The sacks' tare has a hidden box, and a blank or unreadable one counts as 0.
        const double sacos = KilosTecleados(txtTaraSacos).value_or(0);
        if (!tara || !(*tara > 0)) {
            Informar("Por favor, introduzca un valor numérico mayor que 0 para la tara del vehículo");
            PonerTexto(txtTaraVehiculo, ultimaTara_);
            EnfocarYSeleccionar(txtTaraVehiculo);
        } else if (bruto && *tara + sacos > *bruto) {
            // Reached when the tares exceed the gross: 12000 against 10000 is refused and the
            // former tare returns. Equal figures pass, since a net of 0 is allowed, and without a
            // readable gross there is nothing to compare with.
            Informar("El Peso Neto no puede ser negativo.");
            PonerTexto(txtTaraVehiculo, ultimaTara_);
            EnfocarYSeleccionar(txtTaraVehiculo);
        }
    }
    // Runs after a refused tare has been put back, so both the net and ultimaTara_ come from the
    // value that stays in the box.
    CalcularPesoNeto();
    ultimaTara_ = Texto(txtTaraVehiculo);
}

std::optional<double> frmGestionRecepcionAlgodon::KilosTecleados(const QLineEdit* caja) {
    return ventanas::NumeroTecleado(Texto(caja), ReglaKilos);
}

void frmGestionRecepcionAlgodon::PonerKilos(QLineEdit* caja, double kilos) {
    // Rewrites the box in the display format and tells PonerFormato that a text reading as the
    // same kilos is the same value, so tidying it does not count as the clerk's change.
    ventanas::PonerFormato(caja, Kilos(kilos), [&](const std::string& v) {
        return ventanas::NumeroTecleado(v, ReglaKilos) == kilos;
    });
}

void frmGestionRecepcionAlgodon::CalcularPesoNeto() {
    // The net box shows a net only while gross and tare read and give one: never a figure left from
    // earlier weights. A missing tare counts 0 until it is typed.
    const auto bruto = KilosTecleados(txtPesoBruto);
    const auto tara = Vacio(txtTaraVehiculo) ? std::optional<double>(0.0) : KilosTecleados(txtTaraVehiculo);
    const double sacos = KilosTecleados(txtTaraSacos).value_or(0);
    // Here -1 stands for "no net": a missing or unreadable weight joins the negative case below,
    // and the message is then kept for when both weights did read.
    const long neto = bruto && tara ? CalcularNeto(*bruto, *tara, sacos) : -1;
    if (neto < 0) {
        txtPesoNeto->clear();
        // The first contract's kilos come from the net, so they are emptied with it.
        txtKilosContrato1->clear();
        // A net of 0 kg (tare equal to gross) is shown as 0 so that it can be saved.
        if (bruto && tara) Informar("El Peso Neto no puede ser negativo.");
        return;
    }
    PonerTexto(txtPesoNeto, Kilos(neto));
    // The first contract receives the whole net: gross 10000 with tare 3200 puts 6800 in both
    // boxes. With two contracts, the split is made when txtKilosContrato1 is left.
    PonerTexto(txtKilosContrato1, Texto(txtPesoNeto));
}

void frmGestionRecepcionAlgodon::txtKilosContrato1_LostFocus() {
    // With a single contract its kilos are the net weight and there is nothing to split.
    if (!chkContratos->isChecked()) return;
    // Kilos that do not read, or no net weight to split, leave the boxes as typed: the save names them.
    const auto leidos = KilosTecleados(txtKilosContrato1);
    const auto netoLeido = KilosTecleados(txtPesoNeto);
    if (!leidos || !netoLeido) return;
    const double kilos = *leidos, neto = *netoLeido;
    // Equal figures are allowed and leave 0 for the second contract; a larger share would make the
    // second one negative.
    if (neto < kilos) {
        Informar("El peso asignado al contrato no puede ser superior al peso neto asignado al Cultivador.");
        Enfocar(txtKilosContrato1);
        return;
    }
    PonerKilos(txtKilosContrato1, kilos);
    // The second contract takes what is left: of a net of 6800, 5000 for the first gives 1800
    // here. Its box is not typed into, so the two add up to the net.
    PonerTexto(txtKilosContrato2, Kilos(neto - kilos));
}

// Chooses the patterns by length and checks each stretch by position, counted from 1 as Mid does.
// Accepted examples are "E1234BCD" and "SE1234AB" with eight characters, "SE1234A", "M1234AB" and
// "1234BCD" with seven, and "SE12345VE" with nine; any other length is refused. The E, R and VE
// comparisons take the text as it stands, so it should come in upper case.
bool frmGestionRecepcionAlgodon::CompruebaEsMatricula(std::string texto) {
    const long n = vb::Len(texto);
    auto parte = [&](long desde, long largo) { return vb::Mid(texto, desde, largo); };
    auto letras = [&](long desde, long largo) {
        // A named copy is needed because EsPalabra takes a reference and upper-cases it.
        std::string p = parte(desde, largo);
        return EsPalabra(p);
    };
    if (n == 8) {
        const std::string p = parte(1, 1);
        // An eight-character text starting with E or R is decided here and does not go on to the
        // two-letter pattern.
        if (p == "E" || p == "R") return EsNumero(parte(2, 4)) && letras(6, 3);
        return letras(1, 2) && EsNumero(parte(3, 4)) && letras(7, 2);
    }
    if (n == 7) {
        // Two letters are tried before one, since a text such as "SE1234A" also begins with a
        // single letter and would fail the second pattern.
        if (letras(1, 2)) return EsNumero(parte(3, 4)) && EsLetra(parte(7, 1));
        if (EsLetra(parte(1, 1))) return EsNumero(parte(2, 4)) && letras(6, 2);
        return letras(5, 3);
    }
    if (n == 9) return letras(1, 2) && EsNumero(parte(3, 5)) && parte(8, 2) == "VE";
    return false;
}

// ---- parties

void frmGestionRecepcionAlgodon::LimpiarAutorizado() {
    // The id and the two boxes are emptied together, so a signer cannot remain in the shared state
    // while the window shows none.
    IdAutorizadoSeleccionado = 0;
    txtCifNifTerceroAutorizado->clear();
    txtNombreRazonSocialTerceroAutorizado->clear();
}

// One routine for the pickers of the smaller roles: 1 is the grower, 4 the carrier, and 2 and 3
// both pick gin staff, with 3 under its own title. The picker starts from the text in the CIF/NIF
// box. Without a choice the boxes keep what they had, yet the focus still moves on; the result
// tells whether someone was chosen.
bool frmGestionRecepcionAlgodon::ElegirParaCasilla(int rol, QLineEdit* cif, QLineEdit* nombre,
                                                   QWidget* despues) {
    const std::string titulo = rol == 3 ? "Seleccionar Tercero Controlador Calidad" : std::string();
    const RolTercero r = rol == 1   ? RolTercero::Cultivador
                         : rol == 4 ? RolTercero::Transportista
                                    : RolTercero::PersonalDesmotadora;
    const auto elegidos = ElegirTerceros(r, false, titulo, Texto(cif));
    bool elegido = false;
    if (elegidos && !elegidos->empty()) {
        PonerTexto(cif, elegidos->front().CifNif);
        PonerTexto(nombre, elegidos->front().Nombre);
        // The grower alone has his id in the shared state; for the other roles just the two boxes
        // are filled.
        if (rol == 1) IdSeleccionado = elegidos->front().Id;
        elegido = true;
    }
    if (despues) Enfocar(despues);
    return elegido;
}

// Fills the application boxes for the grower in IdSeleccionado, so that id and the CIF/NIF box
// must be set first. The party's own row is used first and an applicant row, when there is one,
// then replaces what it gave. False means the grower was refused for want of a community and his
// boxes emptied.
bool frmGestionRecepcionAlgodon::MostrarSolicitudCultivador() {
    const bool leido = oTerceros->LeerFila("Id = " + IdSql(IdSeleccionado));
    const std::string comunidad = leido ? oTerceros->CodigoComunidadAutonoma() : std::string();
    auto rechazar = [&] {
        Informar(TextoFaltaComunidad);
        // Silenced so that emptying the refused grower does not run the change handler of the box.
        ventanas::SilenciarEventos s(txtCifNifTerceroCultivador);
        txtCifNifTerceroCultivador->clear();
        txtNombreRazonSocialTerceroCultivador->clear();
        return false;
    };
    if (leido) {
        const std::string numero = oTerceros->NumeroSolicitudPagoUnico();
        if (!numero.empty()) {
            // The community comes from the party's own code and the other two pieces from the
            // application number: characters 3 and 4, and the last seven.
            PonerTexto(txtComunidad, vb::Left(comunidad, 2));
            PonerTexto(txtProvincia, vb::Mid(numero, 3, 2));
            PonerTexto(txtNumeroSolicitudPagoUnico, vb::Right(numero, 7));
            PonerTexto(txtComunidadAutonoma, DescripcionComunidad(comunidad));
        } else if (comunidad.empty()) {
            return rechazar();
        }
    }
    if (oSolTerceros->LeerFila("Cif_Nif = " + Literal(Texto(txtCifNifTerceroCultivador)))) {
        const std::string numero = oSolTerceros->NumeroSolicitudPagoUnico();
        // An applicant row without a number clears whatever the party's row had just put in the
        // boxes and leaves the community at "01".
        if (numero.empty()) {
            txtNumeroSolicitudPagoUnico->clear();
            txtProvincia->clear();
            PonerTexto(txtComunidad, "01");
        } else {
            PonerTexto(txtComunidad, vb::Left(numero, 2));
            PonerTexto(txtProvincia, vb::Mid(numero, 3, 2));
            PonerTexto(txtNumeroSolicitudPagoUnico, vb::Right(numero, 7));
        }
        PonerTexto(txtComunidadAutonoma, DescripcionComunidad(Texto(txtComunidad)));
    } else if (comunidad.empty()) {
        return rechazar();
    }
    // A grower with a community and no application in either place is admitted too; his boxes then
    // keep the values PonerCultivadorUnico gave them.
    return true;
}

void frmGestionRecepcionAlgodon::LlenarContratos() {
    const std::string cif = Texto(txtCifNifTerceroCultivador);
    for (QComboBox* c : {cboContratos1, cboContratos2}) {
        // Filling a list can select an item, and that must not run the quota check as if the clerk
        // had chosen a contract.
        ventanas::SilenciarEventos s(c);
        CargarComboContratos(c, cif);
    }
}

// Both ways of giving a grower, typed or picked, end here. It sets the shared id, the name, the
// application boxes and the contract lists, in that order, because each step reads what the ones
// before have set. False means MostrarSolicitudCultivador refused him.
bool frmGestionRecepcionAlgodon::PonerCultivadorUnico(double id) {
    IdSeleccionado = id;
    oTerceros->LeerFila("Id = " + IdSql(id), true);
    const std::string cif = oTerceros->CifNif();
    // Written only when different, because a rewrite of the box can fire the change handler that
    // drops the authorised person.
    if (cif != Texto(txtCifNifTerceroCultivador)) PonerTexto(txtCifNifTerceroCultivador, cif);
    PonerTexto(txtNombreRazonSocialTerceroCultivador, NombreEnCasilla());
    // The boxes start as for a new document: nothing of an earlier grower stays behind.
    PonerTexto(txtComunidad, "01");
    txtProvincia->clear();
    txtNumeroSolicitudPagoUnico->clear();
    txtComunidadAutonoma->clear();
    busquedaCultivadorFallida_ = false;
    const bool admitido = MostrarSolicitudCultivador();
    if (admitido) cultivadorEsSociedad_ = EsCifSociedad(cif);
    // Done after a refusal as well: the CIF/NIF box is blank by then, and the lists are rebuilt
    // from it instead of keeping the contracts of an earlier grower.
    LlenarContratos();
    // A deleted load is recognised by its grower, so a new document may now have another quality
    // number to propose.
    if (ModoGestionRecepcion == ModoRecepcionAnadir) SeguirPropuestaCalidad();
    return admitido;
}

void frmGestionRecepcionAlgodon::cmdSeleccionarTerceroCultivador_Click() {
    Atender(Titulo(), "cmdSeleccionarTerceroCultivador_Click", [this] {
        const auto elegidos =
            ElegirTerceros(RolTercero::Cultivador, false, {}, Texto(txtCifNifTerceroCultivador));
        if (elegidos && !elegidos->empty()) {
            // Explicit because picking the same grower again leaves the box text unchanged, and
            // then no change event would drop the authorised person.
            LimpiarAutorizado();
            // After a refusal the focus is not sent on to the weights.
            if (!PonerCultivadorUnico(elegidos->front().Id)) return;
        } else {
            // Nobody was picked: the grower in the box stays and his contract lists are read
            // again.
            LlenarContratos();
        }
        Enfocar(txtPesoBruto);
    });
}

void frmGestionRecepcionAlgodon::cmdSeleccionarTerceroAutorizado_Click() {
    Atender(NombreVentanaRecepcion, "cmdSeleccionarTerceroAutorizado_Click", [this] {
        // A signer is chosen from those of a grower, so the grower must come first.
        if (Vacio(txtCifNifTerceroCultivador) || Vacio(txtNumeroEntrega)) {
            Informar("Por favor, introduzca primero el Documento correspondiente a la Entrega.");
            return;
        }
        // Leaving the picker choosing no one keeps the authorised person the document had.
        const auto elegidos = ElegirAutorizados(IdSeleccionado);
        if (!elegidos || elegidos->empty()) return;
        IdAutorizadoSeleccionado = elegidos->front().IdTercero;
        PonerTexto(txtCifNifTerceroAutorizado, elegidos->front().CifNif);
        PonerTexto(txtNombreRazonSocialTerceroAutorizado, elegidos->front().Nombre);
    });
}

void frmGestionRecepcionAlgodon::cmdSeleccionarTerceroPersonalDesmotadora_Click() {
    Atender(Titulo(), "cmdSeleccionarTerceroPersonalDesmotadora_Click", [this] {
        ElegirParaCasilla(2, txtCifNifPersonalDesmotadora, txtNombreRazonSocialPersonalDesmotadora,
                          cmdSeleccionarTransportista);
    });
}

void frmGestionRecepcionAlgodon::cmdSeleccionarTerceroContCalidad_Click() {
    Atender(Titulo(), "cmdSeleccionarTerceroContCalidad_Click", [this] {
        ElegirParaCasilla(3, txtCifNifContCalidad, txtNombreRazonSocialTerceroContCalidad,
                          cmdSeleccionarTransportista);
    });
}

void frmGestionRecepcionAlgodon::cmdSeleccionarTransportista_Click() {
    Atender(Titulo(), "cmdSeleccionaTransportista_Click", [this] {
        ElegirParaCasilla(4, txtCifNifTerceroTransportista, txtNombreRazonSocialTerceroTransportista,
                          txtMatriculaTractor);
    });
}

namespace {
// The party with that CIF/NIF, the role column last: (Id, Cif_Nif, names..., role).
vexadat::Lista LeerTerceroCifNif(const std::string& cifNif, const char* columnaRol) {
    // Callers read the result by position: 0 id, 1 CIF/NIF, 2 to 4 name parts, 5 the role. The
    // role column is pasted into the query as it stands, so it must be a column name written in
    // the code and not typed text; the CIF/NIF goes through Literal.
    return oTerceros->LeerLista(
        "SELECT Terceros.Id, Cif_Nif, Primer_Apellido_Razon_Social, Segundo_Apellido, "
        "Nombre, " +
        std::string(columnaRol) + " FROM Terceros where cif_nif= " + Literal(cifNif));
}
}  // namespace

void frmGestionRecepcionAlgodon::txtCifNifTerceroCultivador_LostFocus() {
    if (Vacio(txtCifNifTerceroCultivador)) return;
    const std::string cif = vb::UCase(Texto(txtCifNifTerceroCultivador));
    {
        // Upper-casing the same number is not a change of grower, so the authorised person must
        // survive it.
        ventanas::SilenciarEventos s(txtCifNifTerceroCultivador);
        PonerTexto(txtCifNifTerceroCultivador, cif);
    }
    const vexadat::Lista l = LeerTerceroCifNif(cif, "Es_Cultivador");
    // Common end of a failed search. Emptying the box fires its change handler, which drops the
    // authorised person too, and the flag sends the focus chain back to this box.
    auto fallo = [this] {
        txtCifNifTerceroCultivador->clear();
        txtNombreRazonSocialTerceroCultivador->clear();
        IdSeleccionado = 0;
        busquedaCultivadorFallida_ = true;
        cultivadorEsSociedad_ = false;
    };
    if (!HayFilas(l)) {
        Informar("El Tercero introducido no existe, por favor, revise el Cif/Nif introducido");
        fallo();
        return;
    }
    // The party exists but is not marked as a grower; column 5 is the role asked for above.
    if (!vb::CBool((*l)(5, 0))) {
        MostrarMensaje(504);
        fallo();
        return;
    }
    const double id = vb::CDbl((*l)(0, 0));
    // Left again without a change: the grower, his application and the contract chosen stay.
    if (id == IdSeleccionado && !busquedaCultivadorFallida_ && !Vacio(txtNombreRazonSocialTerceroCultivador))
        return;
    // Typed or picked, the grower is taken by one routine.
    if (!PonerCultivadorUnico(id)) {
        // PonerCultivadorUnico had already set the id and lowered the flag before the refusal, so
        // both are put back to "no grower".
        IdSeleccionado = 0;
        busquedaCultivadorFallida_ = true;
    }
}

// The search shared by staff, quality control and carrier. It differs from the grower's in keeping
// no id: the boxes are the whole result. `columnaRol` is the mark the party must have and
// `mensajeRol` the message shown when it lacks it.
void frmGestionRecepcionAlgodon::BuscarCasilla(QLineEdit* cif, QLineEdit* nombre, const char* columnaRol,
                                               std::int16_t mensajeRol) {
    // An emptied number takes the name with it, so no name stays without a party behind it.
    if (Vacio(cif)) {
        nombre->clear();
        return;
    }
    const std::string texto = vb::UCase(Texto(cif));
    PonerTexto(cif, texto);
    const vexadat::Lista l = LeerTerceroCifNif(texto, columnaRol);
    if (!HayFilas(l)) {
        Informar("El Tercero introducido no existe, por favor, revise el Cif/Nif introducido");
        cif->clear();
        nombre->clear();
        Enfocar(cif);
        return;
    }
    // With the wrong role the number stays in the box for correction, whereas an unknown number is
    // cleared.
    if (!vb::CBool((*l)(5, 0))) {
        MostrarMensaje(mensajeRol);
        Enfocar(cif);
        return;
    }
    // The carrier's box keeps the upper-cased text as typed; the others take the number as it is
    // stored.
    if (cif != txtCifNifTerceroTransportista) PonerTexto(cif, vb::Texto((*l)(1, 0)));
    PonerTexto(nombre, NombreDeFila(*l, 0, 2));
}

void frmGestionRecepcionAlgodon::txtCifNifPersonalDesmotadora_LostFocus() {
    BuscarCasilla(txtCifNifPersonalDesmotadora, txtNombreRazonSocialPersonalDesmotadora,
                  "Es_Personal_Desmotadora", 501);
}

void frmGestionRecepcionAlgodon::txtCifNifContCalidad_LostFocus() {
    // Quality control asks for the same mark as gin staff and shows the same message, in line with
    // ElegirParaCasilla, which opens one kind of picker for both.
    BuscarCasilla(txtCifNifContCalidad, txtNombreRazonSocialTerceroContCalidad, "Es_Personal_Desmotadora",
                  501);
}

void frmGestionRecepcionAlgodon::txtCifNifTerceroTransportista_LostFocus() {
    BuscarCasilla(txtCifNifTerceroTransportista, txtNombreRazonSocialTerceroTransportista, "Es_Transportista",
                  502);
}

// ---- contracts

void frmGestionRecepcionAlgodon::cboContratos1_Click() {
    // The quota is checked with the kilos of the delivery, so a contract cannot be judged before
    // there is a net weight.
    if (Vacio(txtPesoNeto)) {
        Informar("Debe indicar el peso de la partida antes de seleccionar el contrato del Cultivador.");
        Enfocar(txtPesoBruto);
        return;
    }
    // True from ComprobarCupoContrato1 means stop, and the clerk is sent to the weights. A
    // contract and kilos already in cuposNegados_ skip the question and carry on.
    if (!CupoNegado(cboContratos1, txtKilosContrato1) && ComprobarCupoContrato1(ComboTexto(cboContratos1))) {
        Enfocar(txtPesoBruto);
        return;
    }
    // While the second contract is hidden the first takes the whole net. With two contracts the
    // kilos already split must not be overwritten.
    if (cboContratos2->isHidden()) PonerTexto(txtKilosContrato1, Texto(txtPesoNeto));
}

void frmGestionRecepcionAlgodon::cboContratos2_Click() {
    if (!CupoNegado(cboContratos2, txtKilosContrato2)) ComprobarCupoContrato2(ComboTexto(cboContratos2));
}

bool frmGestionRecepcionAlgodon::CupoNegado(QComboBox* contrato, QLineEdit* kilos) const {
    // Contract and kilos are looked up together, as the boxes show them: the same contract with
    // 7000 instead of 6800 is another pair and is asked about again.
    return cuposNegados_.contains({ComboTexto(contrato), Texto(kilos)});
}

// Hands this window's boxes to the contract helpers, which also serve the growers window with its
// own. The order is that of the members of CajasContratos, and several share a type, so a swap
// would compile unnoticed.
CajasContratos frmGestionRecepcionAlgodon::Contratos() {
    return {chkContratos,      cboContratos1,     cboContratos2, lblContrato2,
            txtKilosContrato1, txtKilosContrato2, true,          txtPesoNeto};
}

void frmGestionRecepcionAlgodon::chkContratos_Click() {
    MostrarContratoMultiple(Contratos(), Texto(txtCifNifTerceroCultivador));
}

bool frmGestionRecepcionAlgodon::ComprobarCupoContrato1(const std::string& c) {
    // The vexa:: prefix reaches the free function; without it the name would mean this member,
    // which hides it.
    return vexa::ComprobarCupoContrato1(c, Texto(txtKilosContrato1), true, true);
}

bool frmGestionRecepcionAlgodon::ComprobarCupoContrato2(const std::string& c) {
    return vexa::ComprobarCupoContrato2(c, Texto(txtKilosContrato2), true);
}

void frmGestionRecepcionAlgodon::cmdAñadirContrato_Click() {
    Atender(Titulo(), "cmdAñadirContrato_Click", [this] {
        // The contracts offered are those of the CIF/NIF in the box, so an empty one has nothing
        // to list.
        if (Vacio(txtCifNifTerceroCultivador)) {
            ventanas::Avisar("Debe seleccionar un cultivador.", ventanas::vbOKOnly);
            Enfocar(cmdSeleccionarTerceroCultivador);
            return;
        }
        ElegirContratoCultivador(Contratos(), Texto(txtCifNifTerceroCultivador));
    });
}

// Exchanges the single grower's frames and signer for the growers button, and back. Each direction
// discards the growers of the other, so a delivery is not left with both.
void frmGestionRecepcionAlgodon::chkEntregaMultiple_Click() {
    const bool multiple = chkEntregaMultiple->isChecked();
    fraCultivador->setVisible(!multiple);
    fraContrato->setVisible(!multiple);
    fraNumeroSolicitudPagoUnico->setVisible(!multiple);
    for (QWidget* w : std::initializer_list<QWidget*>{lblA, txtCifNifTerceroAutorizado,
                                                      txtNombreRazonSocialTerceroAutorizado,
                                                      cmdSeleccionarTerceroAutorizado})
        w->setVisible(!multiple);
    cmdAñadirCultivadores->setVisible(multiple);
    if (multiple) {
        Label6->setText("(b)");
        // Starts without a list instead of with an empty one; ValidarCultivadoresMultiples reads
        // that as growers not yet given.
        CultivadoresEntrega.reset();
    } else {
        lblB->setText("(b)");
        Label6->setText("(c)");
        // With the flag down, a new delivery takes its grower from the single fields again, not
        // from a list entered before the box was unticked.
        CultivadoresEntregaModificados = false;
        {
            ventanas::SilenciarEventos s(txtCifNifTerceroCultivador);
            txtCifNifTerceroCultivador->clear();
        }
        txtNombreRazonSocialTerceroCultivador->clear();
        IdSeleccionado = 0;
    }
}

// Stops at the first thing that is wrong, tells the clerk and returns false. The net of the
// delivery must already be in oEntregas when this is called, because the last check compares the
// shares with it and not with the box.
bool frmGestionRecepcionAlgodon::ValidarCultivadoresMultiples() {
    // No list at all means the growers window gave none. An empty list, as a stored delivery
    // without growers produces, passes this test and the next and reaches the weight check with a
    // sum of 0.
    if (!CultivadoresEntrega) {
        Informar("Debe indicar los cultivadores del documento de control");
        return false;
    }
    if (CultivadoresEntrega->size() == 1) {
        Informar("Un documento de control múltiple debe tener al menos dos cultivadores");
        return false;
    }
    long suma = 0;
    for (const CultivadorEntrega& c : *CultivadoresEntrega) {
        // An entity cannot sign for itself, so it needs an authorised person; other growers may go
        // without.
        if (EsCifEntidad(c.CifNif) && c.IdAutorizado == 0) {
            Informar("El cultivador con CIF " + c.CifNif + " no tiene indicado Autorizado");
            return false;
        }
        if (c.PesoNeto == 0) {
            Informar("El cultivador con CIF/Nif " + c.CifNif + " no tiene indicado peso");
            return false;
        }
        // A stored share comes back here unchecked too: its kilos keep the one rule of a share's contracts
        // (its save would refuse them), and each contract must still be the grower's own.
        if (const std::string n = vexadat::NegativaKilosContratos(
                c.CifNif, c.PesoNeto, vb::Variant(c.Contrato1), vb::Variant(c.KilosContrato1),
                vb::Variant(c.Contrato2), vb::Variant(c.KilosContrato2));
            !n.empty()) {
            Informar(n);
            Enfocar(cmdAñadirCultivadores);
            return false;
        }
        // A stored share comes back here unchecked: each contract must still be the grower's own.
        for (const auto& [contrato, cual] : {std::pair{&c.Contrato1, 1}, std::pair{&c.Contrato2, 2}})
            if (const std::string n = NegativaTitularContrato(*contrato, c.IdTercero, cual); !n.empty()) {
                Informar(n);
                Enfocar(cmdAñadirCultivadores);
                return false;
            }
        // Added in whole kilos, since CLng rounds each share. One edited in the growers window is
        // whole already; a share read from the table may carry a fraction.
        suma += vb::CLng(vb::Variant(c.PesoNeto));
    }
    // The shares must add up exactly: for a net of 6800, 4000 and 2800 pass, while 4000 and 2700
    // are refused.
    if (suma == oEntregas->PesoNeto()) return true;
    Informar(
        "La distribución de pesos entre cultivadores no coincide con el total del Peso Neto de la Entrega. "
        "Revise los pesos asignados a los cultivadores.");
    return false;
}

}  // namespace vexa
