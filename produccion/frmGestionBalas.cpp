/*
 * Runs the window that adds, shows or changes bales through the shared record oBalas. Loading
 * copies the mode, fills the boxes and locks those the mode may not change. While adding, the type
 * list and the stand box drive each other, and each change proposes a bale number for the stand.
 * Saving goes one way: the boxes are checked into leida_, the state left by other workstations and
 * the books is tested, and GuardarCampos copies the values into oBalas, which is written in a
 * transaction. For a stored bale oBalas must hold the same row from load to save, since its Id,
 * number and date are read again then.
 */
#include "produccion/frmGestionBalas.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <cmath>

#include "ado/Literales.h"
#include "ado/Transaccion.h"
#include "datos/ClaseTabla.h"
#include "datos/ReglasCampos.h"
#include "produccion/basBalaEnHoja.h"
#include "produccion/basBalasTardias.h"
#include "produccion/basLibroBalas.h"
#include "produccion/basLotes.h"
#include "produccion/basStockBalas.h"
#include "shell/Globales.h"
#include "shell/VentanaLista.h"
#include "shell/basCombos.h"
#include "shell/basDerechos.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/basVEXA.h"
#include "shell/frmError.h"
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

std::string ModoGestionBalas;
bool BalasModificadas = false;

namespace {

constexpr const char* NombreVentana = "frmGestionBalas";
constexpr const char* FibraPropia = TextoFibraPropia;
constexpr const char* AltoPropia = TextoAltoImpurezasPropia;
constexpr const char* Restos = TextoRestosMuestras;
using TipoTexto = TipoBalaTexto;

// Null when no type has that text, which can happen because the list also accepts typed text;
// callers test the pointer before using it.
const TipoTexto* TipoDeTexto(const std::string& texto) {
    return TipoBalaDeTexto(texto);
}

// Null when the stand has no type of its own, so the result must be tested before it is made a
// string.
const char* TextoDeTren(const std::string& tren) {
    return TextoTipoBalaDeTren(tren);
}

}  // namespace

std::string TextoCombo(const QComboBox* c) {
    return ventanas::Texto(c->currentText());
}

// The silence matters to the handlers that call this. In txtTren_LostFocus with the short list,
// stand "4" puts the own-production text in the list; if that raised Click, cboTipoBala_Click
// would set the stand back to "1".
void PonerTextoCombo(QComboBox* c, const std::string& texto) {
    ventanas::SilenciarEventos silencio(c);
    const int i = BuscarEnCombo(c, texto);
    if (i >= 0)
        c->setCurrentIndex(i);
    else
        c->setEditText(ventanas::QTexto(texto));
}

namespace {

// The rules of the typed numbers of a bale; its number's range is the record class's.
constexpr ventanas::ReglaNumero ReglaNumeroBala{
    .entero = true, .minimo = vexadat::Balas::NumeroMinimo, .maximo = vexadat::Balas::NumeroMaximo};
// No maximum here: 1200 is still a readable number when the box is left, and the limit of 999 is
// applied by ValidarBala with its own message.
constexpr ventanas::ReglaNumero ReglaPeso{.entero = true};
constexpr ventanas::ReglaNumero ReglaHumedad{.minimo = 0, .maximo = 100};

// Humidity is shown with up to two decimals, and stored as shown.
double HumedadMostrada(double h) {
    // Rounds to hundredths: 7.456 becomes 745.6, then 746, then 7.46. ValidarBala uses it as well
    // as the display, so the stored value and the shown one cannot drift apart.
    return std::round(h * 100) / 100;
}
// At least one decimal and at most two: 7 shows as 7,0 and 7.46 as 7,46.
std::string TextoHumedad(double h) {
    return vb::Format(vb::Variant(HumedadMostrada(h)), FormatoHumedad);
}

// Said after "La bala X" of a bale another workstation deleted meanwhile.
constexpr const char* BorradaEnOtroPuesto = " ya no existe: otro puesto la ha borrado.";

// What another workstation did to a stored bale that keeps it from being changed now: deleted it,
// booked it on a sheet or put it in a lot; empty when nothing did.
std::string CambioDeBala(double id, const std::string& laBala) {
    // The row is read afresh from the table, because oBalas still holds the bale as it was when
    // the window opened. The list is indexed by column and then row, so (0, 0) is the sheet and
    // (1, 0) the lot.
    const vexadat::Lista l =
        oBalas->LeerLista("SELECT Id_Hoja_Libro_Balas, Id_Lote FROM Balas WHERE Id = " + IdSql(id));
    if (!l) return laBala + BorradaEnOtroPuesto;
    // Null, empty text and 0 all mean "in none". The first two are ruled out before CDbl, which
    // needs something it can turn into a number.
    const auto puesto = [](const vb::Variant& v) {
        return !vb::IsNull(v) && !vb::Texto(v).empty() && vb::CDbl(v) != 0;
    };
    // The sheet is tested before the lot, so a bale that is in both is reported as being on a
    // sheet, with the way to correct it added on a second line when there is one.
    if (puesto((*l)(0, 0))) {
        const auto r = RechazoCorregirBalaEnHoja(id);
        return laBala + " ha entrado entretanto, en otro puesto, en una hoja del Libro de Balas. " +
               TextoMensaje(215) + (r ? "\n" + r->texto : std::string());
    }
    if (puesto((*l)(1, 0)))
        return laBala +
               " ha entrado entretanto, en otro puesto, en un lote, y una bala loteada no se modifica.";
    return {};
}

}  // namespace

// Connects the boxes to their handlers. The formatting done on leaving a box only tidies text that
// can be read; number text that cannot be read stays as typed, for ValidarBala to refuse at save.
frmGestionBalas::frmGestionBalas(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    QAction* atras = tlbGestionBalas->addAction(ImagenListaGraficos(2), ventanas::QTexto("Atrás"));
    atras->setObjectName("Atras");
    connect(atras, &QAction::triggered, this, [this] { Salir(); });
    for (QLineEdit* c :
         {txtNumeroBala, txtTren, txtFechaCreacion, txtHumedad, txtTurnoDesmotado, txtPesoNeto}) {
        ventanas::SeleccionarAlEntrar(c);
        ventanas::AlPulsarTecla(c, [this](int& tecla) {
            // 27 is the Escape key; the other keys go through untouched.
            if (tecla != 27) return;
            tecla = 0;
            PulsarEscape();
        });
    }
    // Enter on the stand skips the number and the date: leaving the box after a change of stand
    // has already put the stand's next number in, and the date carries over from bale to bale.
    ventanas::EnterPasaA(txtTren, txtHumedad);
    ventanas::EnterPasaA(txtNumeroBala, txtFechaCreacion);
    ventanas::EnterPasaA(txtFechaCreacion, txtHumedad);
    ventanas::EnterPasaA(txtHumedad, txtTurnoDesmotado);
    ventanas::EnterPasaA(txtTurnoDesmotado, txtPesoNeto);
    ventanas::EnterPasaA(txtPesoNeto, cmdGuardar);
    ventanas::AlPerderFoco(txtTren, [this] { txtTren_LostFocus(); });
    ventanas::AlPerderFoco(txtNumeroBala, [this] {
        // 123 becomes 00123, the five-digit form in which numbers are stored and searched.
        if (const auto n = ventanas::NumeroTecleado(ventanas::Texto(txtNumeroBala), ReglaNumeroBala))
            ventanas::PonerTexto(txtNumeroBala, vb::Format(vb::Variant(*n), "00000"));
    });
    // Stricter than the number boxes: a date that cannot be read is refused on leaving the box,
    // not left until the save.
    ventanas::AlValidar(txtFechaCreacion, [this] {
        if (const auto f = ventanas::FechaTecleada(ventanas::Texto(txtFechaCreacion))) {
            ventanas::PonerTexto(txtFechaCreacion, vb::Format(vb::Variant(*f), "dd/mm/yyyy"));
            return true;
        }
        ventanas::Avisar(ventanas::MensajeFecha("Fecha Creación"));
        return false;
    });
    // Comma or point: "7,5" and "7.5" are both shown 7,5 and stored 7,5.
    ventanas::AlPerderFoco(txtHumedad, [this] {
        if (const auto h = ventanas::NumeroTecleado(ventanas::Texto(txtHumedad), ReglaHumedad))
            ventanas::PonerTexto(txtHumedad, TextoHumedad(*h));
    });
    ventanas::AlPerderFoco(txtTurnoDesmotado, [this] {
        // GuardarCampos applies the same conversion again, so the shift is stored in this form
        // even if the box was never left.
        ventanas::PonerTexto(txtTurnoDesmotado, vexadat::TurnoGuardado(ventanas::Texto(txtTurnoDesmotado)));
    });
    ventanas::AlPerderFoco(txtPesoNeto, [this] {
        if (const auto p = ventanas::NumeroTecleado(ventanas::Texto(txtPesoNeto), ReglaPeso))
            ventanas::PonerTexto(txtPesoNeto, vb::Format(vb::Variant(*p), "00000"));
    });
    ventanas::AlHacerClic(cboTipoBala, [this] { cboTipoBala_Click(); });
    ventanas::AlHacerClic(cmdCalcularProximaBala, [this] { cmdCalcularProximaBala_Click(); });
    ventanas::AlHacerClic(cmdGuardar, [this] { cmdGuardar_Click(); });
}

void frmGestionBalas::Form_Load() {
    if (!AbrirConDerecho(*this, Derecho::ProductosDesmotacion)) return;
    // The window keeps its own copy of the mode, so a later change to the global does not alter a
    // window already open.
    modo_ = ModoGestionBalas;
    if (LeerConfiguracionVEXADesmotadora())
        ventanas::PonerTexto(txtCodigoFactoria, vb::Texto(ColConfiguracion.Obtener("Codigo_Factoria")));
    // Decides which type list is loaded and, later, how cboTipoBala_Click and txtTren_LostFocus
    // treat the stands.
    tiposCompletos_ = ventanas::Texto(txtCodigoFactoria) == "29";
    {
        // Filling a list can change its current entry. With events on, that would run
        // cboTipoBala_Click, which resets the stand and, when adding, looks up a number while the
        // window is still loading.
        ventanas::SilenciarEventos silencio(cboTipoBala);
        if (tiposCompletos_)
            CargarComboTiposBala(cboTipoBala);
        else
            CargarComboTiposBalaPropios(cboTipoBala);
    }
    fraLote->hide();
    if (modo_ == ModoAnadir) {
        setWindowTitle(ventanas::QTexto(" Añadir Balas "));
        Atender(NombreVentana, "Form_Load",
                [this] { ventanas::PonerTexto(txtNumeroBala, ProximaBala("1")); });
        ventanas::PonerTexto(txtFechaCreacion,
                             vb::Format(vb::Variant(vb::DateValue(vb::Now())), "dd/mm/yyyy"));
        ventanas::PonerTexto(txtTrenDesmotado, "1");
        ventanas::PonerTexto(txtTren, "1");
        // Must match the stand box; otherwise merely leaving that box would count as a change and
        // replace the number with a newly calculated one.
        trenAnterior_ = "1";
        PonerTextoCombo(cboTipoBala, "FIBRA");
        return;
    }
    const std::string tren = oBalas->TrenDesmotado(), tipo = oBalas->TipoBala();
    ventanas::PonerTexto(txtTrenDesmotado, tren);
    ventanas::PonerTexto(txtTren, tren);
    // Stand, number and type are locked for a stored bale because GuardarCampos does not write
    // them: a change typed here would be lost.
    txtTren->setEnabled(false);
    txtNumeroBala->setEnabled(false);
    cmdCalcularProximaBala->setEnabled(false);
    cboTipoBala->setEnabled(false);
    ventanas::PonerTexto(txtNumeroBala, oBalas->NumeroBala());
    CargarCampos();
    // Lasts until the end of the function and so covers both ways of choosing the entry below. A
    // Click here could overwrite the stored bale's stand with "1" and open its box again.
    ventanas::SilenciarEventos silencio(cboTipoBala);
    if (modo_ == ModoModificar) {
        setWindowTitle(ventanas::QTexto(" Modificar Bala "));
        cboTipoBala->setCurrentIndex(BuscarEnCombo(cboTipoBala, TextoCortoTipoBala(tipo)));
        return;
    }
    setWindowTitle(ventanas::QTexto(" Ver Bala "));
    const char* texto = nullptr;
    // For types 0 and 1 the text comes from the stand, and only if that text's type is the bale's
    // own. If they disagree no entry is selected, rather than a wrong one. Other types show the
    // sample-remains text.
    if (tipo == "0" || tipo == "1") {
        const char* deTren = TextoDeTren(tren);
        const TipoTexto* t = deTren ? TipoDeTexto(deTren) : nullptr;
        if (t && t->tipo == tipo) texto = deTren;
    } else {
        texto = Restos;
    }
    cboTipoBala->setCurrentIndex(texto ? BuscarEnCombo(cboTipoBala, texto) : -1);
    for (QLineEdit* c : {txtFechaCreacion, txtHumedad, txtTurnoDesmotado, txtPesoNeto}) c->setEnabled(false);
    cmdGuardar->setEnabled(false);
    // An Id_Lote of 0 means the bale is in no lot, and the lot frame stays hidden.
    if (oBalas->IdLote() == 0) return;
    fraLote->show();
    Atender(NombreVentana, "Form_Load", [this] {
        if (!oLotes->LeerFila("Id = " + IdSql(oBalas->IdLote()), false)) return;
        ventanas::PonerTexto(txtFactoriaLote, ventanas::Texto(txtCodigoFactoria));
        ventanas::PonerTexto(txtTrenDesmotadoLote, oLotes->TrenDesmotado());
        ventanas::PonerTexto(txtNumeroLote, oLotes->NumeroLote());
        ventanas::PonerTexto(txtNumeroDeBalas, std::to_string(oLotes->NumeroBalas()));
        ventanas::PonerTexto(txtPesoLote, std::to_string(oLotes->Peso()));
        ventanas::PonerTexto(txtFechaCreacionLote,
                             vb::Format(vb::Variant(oLotes->FechaCreacion()), "dd/mm/yyyy"));
        ventanas::PonerTexto(txtGrado, oLotes->Grado());
    });
}

void frmGestionBalas::CargarCampos() {
    ventanas::PonerTexto(txtFechaCreacion, vb::Format(vb::Variant(oBalas->FechaCreacion()), "dd/mm/yyyy"));
    ventanas::PonerTexto(txtTurnoDesmotado, oBalas->TurnoDesmotacion());
    // The humidity is saved as a float, so 7.46 comes back as roughly 7.46000004; the rounding in
    // TextoHumedad removes that tail.
    ventanas::PonerTexto(txtHumedad, TextoHumedad(oBalas->Humedad()));
    ventanas::PonerTexto(txtPesoNeto, std::to_string(oBalas->PesoNeto()));
}

// Sets both stand boxes and trenAnterior_ together, so that txtTren_LostFocus finds nothing
// changed and does not calculate the number a second time. `abierto` says whether the user may
// type another stand.
void frmGestionBalas::PonerTren(const std::string& tren, bool abierto) {
    ventanas::PonerTexto(txtTrenDesmotado, tren);
    ventanas::PonerTexto(txtTren, tren);
    trenAnterior_ = tren;
    txtTren->setEnabled(abierto);
}

// Takes the stand from the chosen type, and then, when adding, the number from the stand. The
// order counts: ProximaBala reads the stand box that PonerTren has just set. A stored bale keeps
// its number.
void frmGestionBalas::cboTipoBala_Click() {
    const std::string texto = TextoCombo(cboTipoBala);
    const TipoTexto* t = TipoDeTexto(texto);
    // Own-production fibre, or a text no type has, opens the stand box again on stand "1".
    const bool propia =
        !t || t->texto == std::string(FibraPropia) ||
        (!tiposCompletos_ && t->texto != std::string(AltoPropia) && t->texto != std::string(Restos));
    // With the short list, every known type except own high-impurity and sample remains counts as
    // own production.
    if (propia) {
        PonerTren("1", true);
        PonerTextoCombo(cboTipoBala, FibraPropia);
    } else {
        PonerTren(t->tren, false);
    }
    if (modo_ == ModoAnadir)
        Atender(NombreVentana, "cboTipoBala_Click", [this] {
            ventanas::PonerTexto(txtNumeroBala, ProximaBala(ventanas::Texto(txtTrenDesmotado)));
        });
}

// The reverse of cboTipoBala_Click: takes the type and the next number from a typed stand.
void frmGestionBalas::txtTren_LostFocus() {
    const std::string tren = ventanas::Texto(txtTren);
    if (tiposCompletos_) {
        if (!EsNumeroValido(tren, true)) {
            txtTren->clear();
            // Forgetting the previous stand makes the next valid one count as a change, even if it
            // is the same as before, so its number is calculated again.
            trenAnterior_.clear();
            return;
        }
    } else if (tren.empty()) {
        ventanas::Avisar("Debe seleccionar el tren de desmotado correspondiente.", ventanas::vbCritical);
        txtTren->setFocus();
        return;
    }
    // Leaving the box without a change must not touch the number, which the user may have typed by
    // hand.
    if (tren == trenAnterior_) return;
    ventanas::PonerTexto(txtTrenDesmotado, tren);
    const char* texto = TextoDeTren(tren);
    // With the short list, stands 4 and 5 are shown as own production, while 6 and 7 leave the
    // type as it is. So typing 4 sets the type and locks the box, until choosing own production in
    // the list opens it again; typing 6 leaves the box open. Both get a new number.
    if (!tiposCompletos_ && (tren == "4" || tren == "5")) texto = FibraPropia;
    if (!tiposCompletos_ && (tren == "6" || tren == "7")) texto = nullptr;
    if (texto) {
        PonerTextoCombo(cboTipoBala, texto);
        if (!tiposCompletos_) txtTren->setEnabled(false);
    }
    Atender(NombreVentana, "txtNumeroTrendesmotado_Lostfocus",
            [&] { ventanas::PonerTexto(txtNumeroBala, ProximaBala(tren)); });
    trenAnterior_ = tren;
}

void frmGestionBalas::cmdCalcularProximaBala_Click() {
    ventanas::UI().IndicarOcupado(true);
    // An empty stand box counts as stand 1. Whatever number was typed is replaced by the
    // calculated one.
    if (ventanas::Texto(txtTren).empty()) ventanas::PonerTexto(txtTren, "1");
    Atender(NombreVentana, "cmdCalcularProximaBala_Click",
            [this] { ventanas::PonerTexto(txtNumeroBala, ProximaBala(ventanas::Texto(txtTren))); });
    txtNumeroBala->setFocus();
    ventanas::UI().IndicarOcupado(false);
}

// Checks the boxes in order and stops at the first one refused, with its message already shown.
// leida_ is filled only once everything has passed, so a refusal never leaves it half updated.
bool frmGestionBalas::ValidarBala() {
    const auto numero = ventanas::LeerNumero(txtNumeroBala, "Nº Bala", ReglaNumeroBala);
    if (!numero) return false;
    const auto fecha = ventanas::LeerFecha(txtFechaCreacion, "Fecha Creación");
    if (!fecha) return false;
    // The day the record class takes, in its words (a day the books take, not made final by the close,
    // none before a lower number's): a new bale, or a stored one whose date changes.
    if (modo_ == ModoAnadir || vb::DateValue(*fecha) != vb::DateValue(oBalas->FechaCreacion()))
        if (const std::string motivo = vexadat::Balas::FechaNoAdmitida(
                *ConexionBD, ventanas::Texto(txtTrenDesmotado),
                modo_ == ModoAnadir ? vb::Format(vb::Variant(*numero), "00000") : oBalas->NumeroBala(),
                *fecha);
            !motivo.empty()) {
            ventanas::RechazarCampo(txtFechaCreacion, motivo);
            return false;
        }
    // A stored bale of a day the close has made final stays as it is.
    if (DiaCerrado(vb::DateAdd("d", 7, *fecha))) {
        // The day tested is seven days after the bale's: a bale dated 3 March is refused once 10
        // March is closed. This applies even when the date was not touched, so the weight or
        // humidity of such a bale cannot be changed either.
        MostrarMensaje(206);
        txtFechaCreacion->setFocus();
        return false;
    }
    // Humidity is the one number that may be left empty; it is then stored as 0.
    std::optional<double> humedad;
    if (!ventanas::LeerNumeroOpcional(txtHumedad, "Humedad", humedad, ReglaHumedad)) return false;
    const auto peso = ventanas::LeerNumero(txtPesoNeto, "Peso Neto", ReglaPeso);
    if (!peso) return false;
    // 999 is accepted and 1000 refused.
    if (*peso > 999) {
        ventanas::RechazarCampo(
            txtPesoNeto,
            "El Peso Neto de la Bala no puede ser superior a 999 Kg., por favor, indique un peso menor.");
        return false;
    }
    leida_ = {*numero, *fecha, humedad ? HumedadMostrada(*humedad) : 0.0, *peso};
    return true;
}

// Only sets the fields of oBalas; nothing reaches the table until the caller runs Añadir or
// Actualizar. It needs a successful ValidarBala first, as all but the shift comes from leida_.
bool frmGestionBalas::GuardarCampos() {
    auto& b = *oBalas;
    b.FechaCreacion(leida_.fecha);
    b.Humedad(static_cast<float>(leida_.humedad));
    b.TurnoDesmotacion(vexadat::TurnoGuardado(ventanas::Texto(txtTurnoDesmotado)));
    // The conversion loses nothing: ReglaPeso admits whole numbers only, and ValidarBala has
    // capped the weight at 999.
    b.PesoNeto(static_cast<std::int32_t>(leida_.peso));
    return true;
}

// Saves in two rounds: the checks that may need an answer from the user run before the
// transaction, then the ones that other workstations can upset are repeated inside it. Each
// refusal returns with the window open and the typed data in place.
void frmGestionBalas::cmdGuardar_Click() {
    if (!ComprobarDerecho(Derecho::ProductosDesmotacion)) return;
    if (modo_ == ModoVer) return;
    bool validada = false;
    // Two ways to stop: Atender returns false when the check itself failed with an error, and
    // validada stays false when a box was refused.
    if (!Atender(NombreVentana, "ValidarBala", [&] { validada = ValidarBala(); }) || !validada) return;
    const bool anadir = modo_ == ModoAnadir;
    const std::string tren = ventanas::Texto(txtTrenDesmotado);
    // A new bale takes the typed number, padded so that 123 is 00123; a stored one keeps the
    // number in oBalas, whatever the locked box shows.
    const std::string numero =
        anadir ? vb::Format(vb::Variant(leida_.numero), "00000") : oBalas->NumeroBala();
    const std::string laBala = "La bala " + CodigoBala(tren, numero);
    // What another workstation did to the bale comes first: once it is booked or gone, what the books
    // could take no longer matters.
    if (!anadir) {
        std::string cambio;
        if (!Atender(NombreVentana, "cmdGuardar_Click", [&] { cambio = CambioDeBala(oBalas->Id(), laBala); }))
            return;
        if (!cambio.empty()) {
            ventanas::Avisar(cambio + " No se ha guardado.", ventanas::vbExclamation);
            return;
        }
    }
    // The type as the list holds it, picked or typed: the record class's rule of stands, said before
    // anything is asked.
    const TipoTexto* tipo = TipoDeTexto(TextoCombo(cboTipoBala));
    if (anadir && tipo) {
        if (const std::string motivo = vexadat::Balas::TrenNoValido(tipo->tipo, tren); !motivo.empty()) {
            // As the record class's Añadir refuses it.
            ventanas::Avisar("Tren de desmotado no válido: " + motivo + ".", ventanas::vbExclamation);
            cboTipoBala->setFocus();
            return;
        }
    }
    // A bale its day's sheet will not take as the books stand: the reason and the ways out (the one
    // that keeps the bale first), asked before the transaction, checked again inside it.
    std::string aceptada;
    if (!Atender(NombreVentana, "cmdGuardar_Click",
                 [&] { aceptada = RazonBalaSinLibro(tren, numero, leida_.fecha); }))
        return;
    // An empty reason means the sheet will take the bale and nothing is asked. The default button
    // is No, so pressing Enter without reading does not save.
    if (!aceptada.empty() &&
        ventanas::UI().MsgBox(
            aceptada +
                "\nMientras no esté en una hoja, no podrá hacerse el Cierre del Día de siete días después "
                "de su fecha ni ninguno posterior.\n¿Desea guardarla?",
            ventanas::vbYesNo | ventanas::vbQuestion | ventanas::vbDefaultButton2) != ventanas::vbYes) {
        txtFechaCreacion->setFocus();
        return;
    }
    try {
        // The record is written inside this transaction; a refusal or a failure undoes it whole.
        ado::Transaccion t(*ConexionBD);
        // Level 1 means no other transaction was open. Inside an outer one, the bale could still
        // be undone after this window had treated it as saved.
        if (t.Nivel() != 1) throw vb::ErrorVB(600, NombreVentana, *TablaMensajes(600));
        // Another workstation may have deleted the bale, or booked it or put it in a lot, since the list
        // opened it: told plainly, nothing written.
        if (const std::string cambio = anadir ? std::string() : CambioDeBala(oBalas->Id(), laBala);
            !cambio.empty()) {
            // Undone before the message, so the transaction does not stay open, holding up other
            // workstations, while the user reads it.
            t.Deshacer();
            ventanas::Avisar(cambio + " No se ha guardado.", ventanas::vbExclamation);
            return;
        }
        // Compared with the reason the user accepted: the same one goes ahead, a new or different
        // one stops the save, and one that has since disappeared is no obstacle.
        if (const std::string ahora = RazonBalaSinLibro(tren, numero, leida_.fecha);
            !ahora.empty() && ahora != aceptada) {
            t.Deshacer();
            ventanas::Avisar(
                "Otro puesto ha cambiado entretanto los libros.\n" + ahora + "\nNo se ha guardado.",
                ventanas::vbExclamation);
            txtFechaCreacion->setFocus();
            return;
        }
        if (anadir) {
            auto& b = *oBalas;
            // oBalas still holds the previous bale of the run, or whatever was read last; without
            // clearing it, fields not set below would carry over into the new row.
            b.LimpiarCampos();
            b.NumeroBala(vb::Format(vb::Variant(leida_.numero), "00000"));
            b.TrenDesmotado(ventanas::Texto(txtTrenDesmotado));
            b.IdHigrometro(0);
            b.TipoBala(tipo ? tipo->tipo : "");
            b.NumeroPaqueteSSCC(0);
            b.NumeroPaquete(0);
            GuardarCampos();
            b.Añadir(false);
        } else {
            GuardarCampos();
            oBalas->Actualizar(false);
        }
        t.Confirmar();
    } catch (const vb::ErrorVB& e) {
        // Faults the user can put right: the message is the error's own text, and the focus goes
        // to the number of a new bale or, as the number of a stored one is locked, to its weight.
        if (e.numero == vexadat::ErrorFilaDuplicada || e.numero == vexadat::ErrorValidacion) {
            ventanas::Avisar(e.descripcion, ventanas::vbExclamation);
            (anadir ? txtNumeroBala : txtPesoNeto)->setFocus();
            return;
        }
        if (e.numero == vexadat::ErrorFilaCambiada || e.numero == vexadat::ErrorFilaBorrada) {
            ventanas::Avisar(laBala +
                                 (e.numero == vexadat::ErrorFilaBorrada
                                      ? BorradaEnOtroPuesto
                                      : " ha sido cambiada en otro puesto mientras la modificaba: ciérrela y "
                                        "vuelva a abrirla desde la lista.") +
                                 " No se ha guardado.",
                             ventanas::vbExclamation);
            return;
        }
        // Another workstation's long write: nothing stored, the editor open with what was typed.
        if (AvisadoOtroPuestoEscribiendo(std::current_exception(), TextoNadaGuardadoDatosEnVentana)) return;
        InformarError(NombreVentana, "cmdGuardar_Click");
        return;
    } catch (...) {
        InformarError(NombreVentana, "cmdGuardar_Click");
        return;
    }
    // Reached only after the commit, as every refusal and error above returns first.
    BalasModificadas = true;
    if (!anadir) {
        Unload();
        return;
    }
    // The next number, unless a gap was just filled and it is taken: then the stand's next free one.
    std::string siguiente = vb::Format(vb::Variant(leida_.numero + 1), "00000");
    // The bale is already committed here, so a failure in this lookup affects only the number
    // proposed: it stays at the last one plus one.
    Atender(NombreVentana, "cmdGuardar_Click", [&] {
        if (oBalas->LeerLista(
                "SELECT Id FROM Balas WHERE Numero_Bala = " + ado::SqlTexto(std::string_view(siguiente)) +
                " AND Tren_Desmotado = " + ado::SqlTexto(std::string_view(tren))))
            siguiente = ProximaBala(tren);
    });
    ventanas::PonerTexto(txtNumeroBala, siguiente);
    // Only the weight is emptied; type, stand, date, humidity and shift stay for the next bale.
    txtPesoNeto->clear();
    // The next bale starts from what the last one stored: only what is typed from here on is at risk.
    SinCambios();
    // Enter goes from the weight to the save button, so in a run of similar bales only the weight
    // has to be typed.
    txtPesoNeto->setFocus();
}

void frmGestionBalas::PulsarEscape() {
    Salir();
}

std::string frmGestionBalas::PreguntaAlSalir() const {
    // Nothing can be lost when viewing, since the boxes are locked, so there is no question to
    // ask.
    if (modo_ == ModoVer) return {};
    return "Los datos de la bala no guardados se perderán. ¿Desea cerrar la ventana?";
}

}  // namespace vexa
