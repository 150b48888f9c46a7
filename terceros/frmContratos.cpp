/*
 * Lists growers' contracts and lets them be viewed, added, modified, deleted and given addenda, in
 * two windows over one base class: one for every contract, which also serves as a picker, and one
 * for a single grower. The base holds the actions and the edit frame; the derived constructors
 * supply columns and SQL and must call Construir before anything touches the list. An action sets
 * the mode and opens the frame; accepting it runs Guardar, which writes through the shared record
 * oContratosTerceros, then closes the frame and reloads the list. CifNifCultivadorContratos, a
 * global, narrows both lists to one grower and must be set before they load.
 */
#include "terceros/frmContratos.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <cmath>

#include "ado/Literales.h"
#include "ado/Transaccion.h"
#include "shell/Globales.h"
#include "shell/basDerechos.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/basVEXA.h"
#include "shell/frmCorregirTextos.h"
#include "shell/frmError.h"
#include "terceros/basContratos.h"
#include "terceros/basTerceros.h"
#include "terceros/frmAdendasContratos.h"
#include "terceros/frmImpresosTerceros.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "ventanas/Eventos.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

namespace {

using ventanas::PonerTexto;
using ventanas::Texto;

// Thousands separator and no decimals; the final 0 makes a zero show as "0" instead of an empty
// text.
constexpr const char* MascaraKilos = "###,##0";

// Date as dd/mm/yyyy text for cells and boxes. Null and empty give an empty string and never reach
// Format, so a contract without a date shows blank.
vb::Variant FechaCorta(const vb::Variant& v) {
    if (v.esNull() || v.esEmpty()) return vb::Variant(std::string());
    return vb::Variant(vb::Format(v, "dd/mm/yyyy"));
}

// A stored number of digits only is kept with its leading zeros up to 8; any other text as typed.
std::string NumeroAlmacenado(const std::string& texto) {
    // "4512" is stored as "00004512", while "45-12" and the empty text come back untouched. The
    // length test also guards the line below: 8 - size is unsigned and would wrap to a huge count
    // for a longer number.
    const bool digitos = !texto.empty() && texto.find_first_not_of("0123456789") == std::string::npos;
    if (!digitos || texto.size() >= 8) return texto;
    return std::string(8 - texto.size(), '0') + texto;
}

// The names the boxes' messages give them.
// Without its last full stop, which the message adds.
constexpr const char* CampoCifNif = "C.I.F./N.I.F";
constexpr const char* CampoContrato = "Contrato";
constexpr const char* CampoFecha = "Fecha Contrato";
constexpr const char* CampoKilos = "Kilos Contratados";

}  // namespace

std::string TextoContratoExiste(const std::string& numero, const std::string& titular) {
    return "El Contrato : " + numero + " ya existe para el Nif " + titular +
           ". Debe indicar un número de contrato diferente ";
}

std::string TextoContratoEnUso(const std::string& numero) {
    return "El Número de contrato : " + numero +
           " que intenta modificar está asignado a alguna Entrega. Sólo se podrá asignar una adenda al "
           "contrato seleccionado";
}

// ---- what both windows share

VentanaContratos::VentanaContratos(QWidget* padre, const char* nombre, bool deUnCultivador)
    : ventanas::Ventana(padre), nombre_(nombre), deUnCultivador_(deUnCultivador) {
    // setupUi has to come first, since it creates the widgets wired below. The list is not built
    // here: lista_ stays null until the derived constructor calls Construir with its own columns
    // and SQL.
    setupUi(this);
    setObjectName(QString::fromUtf8(nombre));
    ventanas::SeleccionarAlEntrar(txtNumeroContrato);
    ventanas::SeleccionarAlEntrar(txtFechaContrato);
    ventanas::EnterPasaA(txtNumeroContrato, txtFechaContrato);
    ventanas::EnterPasaA(txtFechaContrato, txtKilosContratados);
    ventanas::EnterPasaA(txtKilosContratados, cmdAceptar);
    // These three handlers return false to refuse the content of the box. Guardar does not rely on
    // them having run and reads the boxes again itself.
    ventanas::AlValidar(txtNumeroContrato, [this] { return txtNumeroContrato_LostFocus(); });
    ventanas::AlValidar(txtFechaContrato, [this] { return txtFechaContrato_LostFocus(); });
    ventanas::AlValidar(txtKilosContratados, [this] { return txtKilosContratados_LostFocus(); });
    // Cancelling leaves the fields without checking them.
    cmdCancelar->setProperty("CausesValidation", false);
    ventanas::AlHacerClic(cmdAceptar, [this] { cmdAceptar_Click(); });
    ventanas::AlHacerClic(cmdCancelar, [this] { cmdCancelar_Click(); });
    fraContratos->hide();
}

VentanaContratos::~VentanaContratos() = default;

void VentanaContratos::Construir(DefinicionLista d) {
    lista_ = std::make_unique<MarcoLista>(grdContratos, tlbContratos, std::move(d));
}

// The row count is taken before the load, because afterwards it can no longer be told whether the
// list has just filled for the first time; TrasCarga needs that. TrasCarga runs whether or not the
// load succeeded.
bool VentanaContratos::CargarRejillaContratos() {
    const bool estabaVacia = grdContratos->Filas() == 0;
    const bool cargada = lista_->Cargar(lista_->IdActual());
    TrasCarga(estabaVacia);
    return cargada;
}

// Swaps the list for the edit frame; CerrarEdicion is the reverse. Callers set modo_ themselves,
// before or after their own checks, as this method does not touch it.
void VentanaContratos::AbrirEdicion(const char* titulo) {
    lista_->MostrarLista(false);
    fraContratos->setTitle(QString::fromUtf8(titulo));
    fraContratos->show();
    FijarBotonCancelar(cmdCancelar);
}

// Forgets the contract being edited before the list returns, so that no later save can reach its
// Id. The reload is left out on cancel, where nothing was stored.
void VentanaContratos::CerrarEdicion(bool recargar) {
    idEdicion_ = 0;
    modo_.clear();
    fraContratos->hide();
    FijarBotonCancelar(nullptr);
    lista_->MostrarLista(true);
    if (recargar) CargarRejillaContratos();
}

// The holder's boxes open only in the window of all contracts; in the one-grower window the holder
// is fixed. The name is never typed: it is filled in from the party that the CIF/NIF finds.
void VentanaContratos::HabilitarCampos(bool habilitados) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{txtNumeroContrato, txtFechaContrato, txtKilosContratados})
        w->setEnabled(habilitados);
    txtCifNif->setEnabled(habilitados && !deUnCultivador_);
    cmdSeleccionarCultivador->setEnabled(habilitados && !deUnCultivador_);
    txtNombreRazonSocial->setEnabled(false);
}

// Loads the list's current contract into the shared record, where the callers then read it. An Id
// of 0 means no current row and returns false without querying.
bool VentanaContratos::LeerContratoActual() {
    const double id = lista_->IdActual();
    return id != 0 && oContratosTerceros->LeerPorId(id);
}

// Fills the frame from oContratosTerceros, so a successful LeerContratoActual must come first.
// Kilos of 16000 show as "16.000" with the separator and as "16000" without it. MostrarTitular
// differs by window: one looks the party up, the other only shows the code.
void VentanaContratos::MostrarContrato(bool kilosConSeparador) {
    MostrarTitular(oContratosTerceros->CifNif());
    PonerTexto(txtNumeroContrato, oContratosTerceros->Contrato());
    PonerTexto(txtFechaContrato, vb::Texto(FechaCorta(vb::Variant(oContratosTerceros->Fecha_Contrato()))));
    const double kilos = oContratosTerceros->KilosContratados();
    PonerTexto(txtKilosContratados, kilosConSeparador ? vb::Format(vb::Variant(kilos), MascaraKilos)
                                                      : vb::Texto(vb::Variant(kilos)));
}

void VentanaContratos::AccionAñadir() {
    // ModoEdicion is global and other windows read and change it; modo_ is this window's own copy,
    // and it is the one that accepting and saving go by. Both are set together in the three
    // actions.
    ModoEdicion = ModoAnadir;
    modo_ = ModoAnadir;
    idEdicion_ = 0;
    AbrirEdicion("Añadir Contrato a Cultivador");
    cmdAceptar->show();
    for (QLineEdit* c :
         {txtNumeroContrato, txtFechaContrato, txtKilosContratados, txtCifNif, txtNombreRazonSocial})
        c->clear();
    HabilitarCampos(true);
    // With a fixed grower there is nothing to look up, so the holder is filled in and the method
    // ends here. The other window starts on the holder box and moves on to the number when a
    // grower is already known.
    if (deUnCultivador_) {
        PonerTexto(txtCifNif, CifNifCultivadorContratos);
        SinCambios();
        return;
    }
    txtCifNif->setFocus();
    if (!CifNifCultivadorContratos.empty()) {
        Atender(nombre_, "AccionAñadir", [this] { MostrarTitular(CifNifCultivadorContratos); });
        txtNumeroContrato->setFocus();
    }
    // Comes after the boxes have been filled by code, as on the one-grower path above, so that the
    // prefilled holder is not taken for something the user typed.
    SinCambios();
}

// Opens the frame read-only. Accepting in this mode stores nothing: cmdAceptar_Click saves only
// when adding or modifying, and otherwise just closes the frame.
void VentanaContratos::AccionVer() {
    ModoEdicion = ModoVer;
    modo_ = ModoVer;
    AbrirEdicion("Ver Datos Contrato a Cultivador");
    Atender(nombre_, "AccionVer", [this] {
        if (!LeerContratoActual()) return;
        idEdicion_ = oContratosTerceros->Id();
        MostrarContrato(!deUnCultivador_);
    });
    HabilitarCampos(false);
}

void VentanaContratos::AccionModificar() {
    ModoEdicion = ModoModificar;
    modo_ = ModoModificar;
    // Unlike viewing, the frame opens only after the contract has been read and found free of
    // deliveries. The early returns leave modo_ set with the frame hidden, which is why
    // PreguntaAlSalir looks at the frame before it trusts the mode.
    Atender(nombre_, "AccionModificar", [this] {
        if (!LeerContratoActual()) return;
        const std::string numero = oContratosTerceros->Contrato();
        // Deliveries refer to a contract by its number, not its Id, so changing a number in use
        // would cut them off from it.
        if (ContratoEnUso(numero)) {
            // A text the authority's files cannot carry is corrected, alone, where nothing else may change.
            if (CorregirTextosGuardados("ContratosTerceros", oContratosTerceros->Id(),
                                        "el contrato " + numero, this)) {
                CargarRejillaContratos();
                return;
            }
            ventanas::Avisar(TextoContratoEnUso(numero), ventanas::vbInformation);
            return;
        }
        idEdicion_ = oContratosTerceros->Id();
        AbrirEdicion("Modificar Datos Contrato a Cultivador");
        MostrarContrato(true);
        HabilitarCampos(true);
        SinCambios();
    });
}

// An empty box passes here, so the user can move about the form; Guardar refuses it later. The
// one-grower window first demands a whole number, and both windows then apply the format rule that
// goes with the factory code.
bool VentanaContratos::txtNumeroContrato_LostFocus() {
    const std::string texto = Texto(txtNumeroContrato);
    if (texto.empty()) return true;
    if (deUnCultivador_ && !ventanas::NumeroTecleado(texto, ventanas::ReglaNumero{.entero = true})) {
        ventanas::RechazarCampo(
            txtNumeroContrato, ventanas::MensajeNumero(CampoContrato, ventanas::ReglaNumero{.entero = true}));
        return false;
    }
    const std::string codigo = CodigoFactoria();
    if (!FormatoContratoValido(texto, codigo)) {
        ventanas::Avisar(TextoFormatoContrato(codigo), ventanas::vbInformation);
        return false;
    }
    return true;
}

bool VentanaContratos::txtFechaContrato_LostFocus() {
    // Stays without a value when the box is empty, which is accepted here and leaves the box as it
    // is. A date that was read is written back in one form, dd/mm/yyyy.
    std::optional<vb::Fecha> fecha;
    if (!ventanas::LeerFechaOpcional(txtFechaContrato, CampoFecha, fecha)) return false;
    if (fecha) PonerTexto(txtFechaContrato, vb::Format(vb::Variant(*fecha), "dd/mm/yyyy"));
    return true;
}

bool VentanaContratos::txtKilosContratados_LostFocus() {
    // An empty box is told at save time; a box left with what is no number is told now.
    std::optional<double> kilos;
    if (!ventanas::LeerNumeroOpcional(txtKilosContratados, CampoKilos, kilos)) return false;
    // Kilos are whole numbers, with halves rounded away from zero: 15999.5 becomes 16000 and shows
    // as "16.000". Guardar rounds again, since this handler may not have run.
    if (kilos) PonerTexto(txtKilosContratados, vb::Format(vb::Variant(std::round(*kilos)), MascaraKilos));
    return true;
}

// Checks the frame and stores the contract; true only when it was written. On false the frame
// stays open with what was typed. The number lives in two forms: numeroTexto, as typed, for the
// factory prefix and the messages, and numero, padded, for the duplicate search and the stored
// row.
bool VentanaContratos::Guardar() {
    if (deUnCultivador_) PonerTexto(txtCifNif, CifNifCultivadorContratos);
    const std::string cifNif = vb::UCase(Texto(txtCifNif));
    const std::string numeroTexto = Texto(txtNumeroContrato);
    const std::string numero = NumeroAlmacenado(numeroTexto);
    // The fields are checked again here, in their order on the form: a quick click on "Aceptar" skips
    // their leave.
    if (!deUnCultivador_ && !ventanas::LeerCodigo(txtCifNif, CampoCifNif, {})) return false;
    if (!ventanas::LeerCodigo(txtNumeroContrato, CampoContrato, {})) return false;
    const auto fecha = ventanas::LeerFecha(txtFechaContrato, CampoFecha);
    if (!fecha) return false;
    // The leave shows the kilos with thousands points ("16.000"), which the reading takes as such.
    const auto kilosLeidos = ventanas::LeerNumero(txtKilosContratados, CampoKilos);
    if (!kilosLeidos) return false;
    const double kilos = std::round(*kilosLeidos);
    // One setter for both paths, so that adding and modifying store the same four fields. Adding
    // runs it directly on the cleared record; modifying hands it to ActualizarPorId together with
    // the Id.
    auto poner = [&] {
        oContratosTerceros->CifNif(cifNif);
        oContratosTerceros->Contrato(numero);
        oContratosTerceros->Fecha_Contrato(*fecha);
        oContratosTerceros->KilosContratados(kilos);
    };
    // Shows the number as the user typed it, not padded, and returns false so that a caller can
    // refuse the save with a single return.
    auto existe = [&](const std::string& titular) {
        ventanas::Avisar(TextoContratoExiste(numeroTexto, titular), ventanas::vbCritical);
        txtNumeroContrato->setFocus();
        return false;
    };
    try {
        if (modo_ == ModoAnadir) {
            // The prefix and length rules apply when this configuration reads as true, and only to
            // new contracts. They test the typed text: padding "4512" to "00004512" first would
            // put zeros where the factory code is expected.
            if (LeerConfiguracionVEXADesmotadora()) {
                const std::string codigo = CodigoFactoria();
                if (vb::Left(numeroTexto, 2) != codigo) {
                    ventanas::Avisar("El contrato debe comenzar por el código de factoría : " + codigo,
                                     ventanas::vbInformation);
                    txtNumeroContrato->setFocus();
                    return false;
                }
                // Its length too, by the contract record's rule: a quick click skips the box's leave.
                if (!FormatoContratoValido(numeroTexto, codigo)) {
                    ventanas::Avisar(TextoFormatoContrato(codigo), ventanas::vbInformation);
                    txtNumeroContrato->setFocus();
                    return false;
                }
            }
            // This test and the insert below are not under one lock. If the same number is stored
            // in between, the write raises ErrorFilaDuplicada and the catch gives the same
            // message.
            if (LeerCifNifContrato(numero)) return existe(CifNifTitularContrato(numero));
            // The record is shared and may still hold a contract viewed earlier, so it is emptied
            // before the new values go in. Without this, a field that poner does not set would
            // carry over into the new row.
            oContratosTerceros->LimpiarCampos();
            poner();
            oContratosTerceros->Adenda(false);
            oContratosTerceros->Añadir(false);
            return true;
        }
        // A modify rewrites the contract it opened, and its number stays unique: the test and the
        // write under one lock; a refusal is told once the transaction is undone.
        std::optional<std::string> titular;
        {
            ado::Transaccion t(*ConexionBD);
            // The contract's own row is left out by its Id; otherwise saving contract 7 with its
            // number unchanged would find itself and be refused. The search uses the padded
            // number, as that is the form stored.
            const vexadat::Lista otro = oContratosTerceros->LeerLista(
                "SELECT CifNif FROM ContratosTerceros WHERE Contrato = " +
                ado::SqlTexto(std::string_view(numero)) + " AND Id <> " + IdSql(idEdicion_));
            if (otro && otro->Filas() > 0) {
                titular = vb::Texto((*otro)(0, 0));
            } else {
                oContratosTerceros->ActualizarPorId(idEdicion_, false, poner);
                // Only this path confirms. When another contract has the number, the block ends
                // unconfirmed and the holder's code, kept outside it in titular, survives for the
                // message.
                t.Confirmar();
            }
        }
        if (titular) return existe(*titular);
        return true;
    } catch (const vb::ErrorVB& e) {
        // Expected failures are told in their own words: a duplicate as an existing contract, and
        // a failed validation or a row changed or deleted meanwhile by the error's description.
        // Anything else goes to InformarError. All of them return false and keep the frame open.
        if (e.numero == vexadat::ErrorFilaDuplicada) return existe(CifNifTitularContrato(numero));
        if (e.numero == vexadat::ErrorValidacion || e.numero == vexadat::ErrorFilaCambiada ||
            e.numero == vexadat::ErrorFilaBorrada) {
            ventanas::Avisar(e.descripcion, ventanas::vbCritical);
            return false;
        }
        InformarError(nombre_, "cmdAceptar_Click");
        return false;
    }
}

// Viewing skips straight to the close. When adding or modifying, a failed right or a refused save
// returns before CerrarEdicion, so the typed data is not lost.
void VentanaContratos::cmdAceptar_Click() {
    if (modo_ == ModoAnadir || modo_ == ModoModificar) {
        // The user's row as it is now: one switched off since the frame opened stores nothing.
        if (!ComprobarDerecho(Derecho::Ninguno)) return;
        if (!Guardar()) return;
    }
    CerrarEdicion(true);
}

void VentanaContratos::cmdCancelar_Click() {
    if (!DescartarCambios()) return;
    CerrarEdicion(false);
}

// A hidden frame counts as no edit, whatever modo_ still says, because a modify that was refused
// leaves its mode behind.
std::string VentanaContratos::PreguntaAlSalir() const {
    return PreguntaEdicion(fraContratos->isHidden() ? "" : modo_, "del Contrato");
}

// Deletes the selected contracts after one question that gives their total. With nothing selected,
// the current row is selected first, so that the user sees which contract the question is about.
void VentanaContratos::AccionBorrar() {
    if (!ComprobarDerecho(Derecho::Ninguno)) return;
    if (grdContratos->FilasSeleccionadas().empty() && grdContratos->FilaActual() >= 0)
        grdContratos->SeleccionarFila(grdContratos->FilaActual());
    const std::vector<int> filas = grdContratos->FilasEnOrdenDeSeleccion();
    if (filas.empty()) return;
    if (MostrarMensaje(303, std::to_string(filas.size()) +
                                " registro(s) de Contrato(s) asociado(s) al Cultivador.") != RespuestaSi)
        return;
    ventanas::UI().IndicarOcupado(true);
    try {
        // Each contract has its own transaction, so a refusal does not bring back those already
        // deleted. With three rows, the first free, the second in use and the third with addenda,
        // the first is deleted, the second is reported and skipped, and the third ends the run.
        // The grid is not reloaded inside the loop while it goes on, which keeps the row numbers
        // in filas valid.
        for (int f : filas) {
            const double id = vb::CDbl(grdContratos->Valor(f, "Id"));
            const std::string numero = vb::Texto(grdContratos->Valor(f, "Contrato"));
            // A share of any grower that names the number keeps the contract, and so do its addenda:
            // both read under the write lock, the refusal told once the transaction is undone.
            bool enUso = false, conAdendas = false;
            {
                ado::Transaccion t(*ConexionBD);
                enUso = ContratoEnUso(numero);
                // Addenda are looked up only when no delivery uses the number; being in use is
                // already enough to keep the contract, and it is the reason shown.
                conAdendas = !enUso && ContratoTieneAdendas(id);
                if (!enUso && !conAdendas) {
                    oContratosTerceros->Id(id);
                    oContratosTerceros->Borrar(true);
                    t.Confirmar();
                }
            }
            if (enUso) {
                ventanas::Avisar(TextoEntregasAsociadas, ventanas::vbCritical);
                continue;
            }
            if (conAdendas) {
                ventanas::Avisar(TextoAdendasAsociadas, ventanas::vbOKOnly);
                ventanas::UI().IndicarOcupado(false);
                CargarRejillaContratos();
                return;
            }
        }
    } catch (const vb::ErrorVB&) {
        ventanas::UI().IndicarOcupado(false);
        InformarError(nombre_, "AccionBorrar");
        return;
    }
    CargarRejillaContratos();
    ventanas::UI().IndicarOcupado(false);
}

// Copies the current contract into the global ContratoActual before the addenda window is created.
// A return inside the lambda leaves only the lambda, so leido tells the rest of the method whether
// there is a contract to work on. The list is reloaded only when that window was left through its
// back button.
void VentanaContratos::AccionAdenda() {
    bool leido = false;
    Atender(nombre_, "AccionAdenda", [&] {
        if (!LeerContratoActual()) return;
        ContratoActual.Id = oContratosTerceros->Id();
        ContratoActual.Contrato = oContratosTerceros->Contrato();
        ContratoActual.Fecha = vb::Texto(FechaCorta(vb::Variant(oContratosTerceros->Fecha_Contrato())));
        leido = true;
    });
    if (!leido) return;
    frmAdendasContratos adendas;
    adendas.Load();
    if (!adendas.Cargada()) return;
    adendas.ShowModal();
    if (adendas.SalioPorAtras()) CargarRejillaContratos();
}

// ---- the columns and buttons of both lists

namespace {

// The name is a parameter because the two lists call this column differently. The cell holds
// formatted text, such as "16.000", not a number to calculate with.
ColumnaLista ColumnaKilos(const char* nombre, const char* titulo) {
    return {nombre,
            titulo,
            1500,
            vb::Tipo::String,
            {"KilosContratados"},
            {"KilosContratados"},
            [](const CamposFila& c) { return vb::Variant(vb::Format(c[0], MascaraKilos)); }};
}

ColumnaLista ColumnaFecha() {
    return {"Fecha",
            "Fecha",
            1200,
            vb::Tipo::String,
            {"Fecha_Contrato"},
            {"Fecha_Contrato"},
            [](const CamposFila& c) { return FechaCorta(c[0]); }};
}

// Turns the stored flag into the text "1" or "0", whatever form the database returns it in.
ColumnaLista ColumnaAdenda() {
    return {"Adenda", "Adenda", 800, vb::Tipo::String, {"Adenda"}, {"Adenda"}, [](const CamposFila& c) {
                return vb::Variant(std::string(CeldaVerdadera(c[0]) ? "1" : "0"));
            }};
}

}  // namespace

// Buttons common to both windows, each bound to this object's actions. frmContratos appends its
// reports button to the result, so the list must be complete before it goes to Construir.
std::vector<BotonLista> VentanaContratos::BotonesContratos() {
    std::vector<BotonLista> b = BotonesMantenimiento({.atras = [this] { Unload(); },
                                                      .ver = [this] { AccionVer(); },
                                                      .anadir = [this] { AccionAñadir(); },
                                                      .modificar = [this] { AccionModificar(); },
                                                      .borrar = [this] { AccionBorrar(); }});
    b.push_back({"Adenda", "Adenda a Contratos", 50, 50, true, QKeySequence(Qt::ALT | Qt::Key_D),
                 [this] { AccionAdenda(); }});
    return b;
}

// ---- every contract, and the picker

frmContratos::frmContratos(QWidget* padre) : VentanaContratos(padre, "frmContratos", false) {
    // The column names "Id" and "Contrato" are also the keys by which deleting and Form_Unload
    // read the grid; renaming one means changing those reads too. Id has width 0 because it is
    // there for the code, not the user. Here it carries its table name, since the joined Terceros
    // table has an Id as well.
    DefinicionLista d;
    d.ventana = nombre_;
    d.procedimientoCarga = "CargarRejillaContratos";
    const std::vector<std::string> nombre = {"Primer_Apellido_Razon_Social", "Segundo_Apellido", "Nombre"};
    d.columnas = {
        {"Id", "Id", 0, vb::Tipo::Double, {"ContratosTerceros.Id"}},
        {"Contrato", "Contrato", 1200, vb::Tipo::String, {"Contrato"}, {"Contrato"}},
        ColumnaFecha(),
        {"Nif", "Nif", 1300, vb::Tipo::String, {"CifNif"}, {"CifNif"}},
        {"Nombre / Razón Social", "Nombre / Razón Social", 4000, vb::Tipo::String, nombre, nombre,
         [](const CamposFila& c) { return vb::Variant(NombreCompuesto(c[0], c[1], c[2], true)); }, true},
        ColumnaKilos("Kilos Contratados", "Kilos Contratados"),
        ColumnaAdenda(),
    };
    d.botones = BotonesContratos();
    d.botones.push_back({"Informes", "Informes de Contratos", 48, 48, true, QKeySequence(Qt::ALT | Qt::Key_I),
                         [this] { AccionInformes(); }});
    // A function rather than a fixed text, so that the grower's code is read when the list asks
    // for the SQL and not when the window is built. The condition on Id 0 ensures there is a WHERE
    // that further conditions can follow.
    d.desde = [] {
        // A contract whose stored CIF/NIF names no party (an older build stored it with a stray byte)
        // is still listed, so that "Modificar" reaches it.
        std::string desde =
            "FROM ContratosTerceros LEFT JOIN Terceros ON ContratosTerceros.CifNif = Terceros.Cif_Nif WHERE "
            "ContratosTerceros.Id <> 0 ";
        // This condition is on the joined table, so while a grower is set, contracts whose code
        // matches no party drop out; they appear only in the unfiltered list.
        if (!CifNifCultivadorContratos.empty())
            desde +=
                "And Terceros.Cif_Nif = " + ado::SqlTexto(std::string_view(CifNifCultivadorContratos)) + " ";
        return desde;
    };
    d.leer = [](const std::string& sql) { return oContratosTerceros->LeerLista(sql); };
    d.orden = &Recordado.ordenContratos;
    d.ordenPorDefecto = " ORDER BY Contrato";
    d.busqueda = &Recordado.busquedaAlmacenes;
    d.derecho = Derecho::Ninguno;
    Construir(std::move(d));

    // This box is never refused: the handler returns true even for an unknown party, and
    // txtCifNif_LostFocus itself puts the focus back.
    ventanas::AlValidar(txtCifNif, [this] {
        txtCifNif_LostFocus();
        return true;
    });
    ventanas::EnterPasaA(txtCifNif, txtNumeroContrato);
    ventanas::AlHacerClic(cmdSeleccionarCultivador, [this] { cmdSeleccionarCultivador_Click(); });
}

void frmContratos::Form_Load() {
    // Clears the flag that AccionInformes raises, so the window does not start with one left over
    // from earlier use.
    InformesDeContratos = false;
    ventanas::UI().IndicarOcupado(true);
    CargarRejillaContratos();
    ventanas::UI().IndicarOcupado(false);
}

// Hands the selected contracts to whoever opened the window as a picker, in the order they were
// selected. A title beginning with "Contratos" marks the ordinary list, which returns nothing.
// With no row selected the user is told and ContratosSeleccionados keeps its previous value; the
// window closes all the same, as Cancel is not touched.
void frmContratos::Form_Unload(bool&) {
    // Only a choice hands contracts back: Esc, the close box and Alt+F4 choose nothing.
    if (vb::Left(Texto(windowTitle()), 9) == "Contratos" || !lista_->Eligiendo()) return;
    const std::vector<int> filas = grdContratos->FilasEnOrdenDeSeleccion();
    if (filas.empty()) {
        ventanas::UI().MsgBox(TextoNingunContrato, ventanas::vbOKOnly);
        return;
    }
    // Indexed by row and then column, with the Id in column 0, the number in column 1 and column 2
    // left unset. The results of LeerLista go the other way round, column first.
    vb::Matriz m(filas.size(), 3);
    for (std::size_t i = 0; i < filas.size(); ++i) {
        m(i, 0) = vb::Variant(vb::CDbl(grdContratos->Valor(filas[i], "Id")));
        m(i, 1) = vb::Variant(vb::Texto(grdContratos->Valor(filas[i], "Contrato")));
    }
    ContratosSeleccionados = std::move(m);
}

// The code is shown and the name cleared before the search, so a contract whose holder matches no
// party still shows its code, with no name. When the party is found, the code is replaced by the
// one stored for it.
void frmContratos::MostrarTitular(const std::string& cifNif) {
    PonerTexto(txtCifNif, cifNif);
    txtNombreRazonSocial->clear();
    if (oTerceros->LeerFila("Cif_Nif = " + ado::SqlTexto(std::string_view(cifNif)))) {
        PonerTexto(txtCifNif, oTerceros->CifNif());
        PonerTexto(txtNombreRazonSocial, NombreTercero(true));
    }
}

void frmContratos::txtCifNif_LostFocus() {
    Atender(nombre_, "txtCifNif_LostFocus", [this] {
        std::string texto = Texto(txtCifNif);
        if (texto.empty()) return;
        texto = vb::UCase(texto);
        PonerTexto(txtCifNif, texto);
        const vexadat::Lista l = oTerceros->LeerLista(
            "SELECT Terceros.Id, Cif_Nif, Primer_Apellido_Razon_Social, Segundo_Apellido, Nombre, "
            "Es_Cultivador "
            "FROM Terceros where cif_nif= " +
            ado::SqlTexto(std::string_view(texto)));
        // An unknown code stays in the box to be corrected, whereas a party that is not a grower
        // has its code and name cleared after message 504.
        if (!l || l->Filas() == 0) {
            ventanas::Avisar(TextoTerceroNoExiste, ventanas::vbInformation);
            txtNombreRazonSocial->clear();
            txtCifNif->setFocus();
            return;
        }
        const vb::Matriz& m = *l;
        // Results are indexed by column and then row: column 5 of the query is Es_Cultivador, and
        // row 0 is the first match.
        if (!CeldaVerdadera(m(5, 0))) {
            MostrarMensaje(504);
            txtCifNif->clear();
            txtNombreRazonSocial->clear();
            return;
        }
        PonerTexto(txtCifNif, vb::Texto(m(1, 0)));
        PonerTexto(txtNombreRazonSocial,
                   vb::Texto(m(2, 0)) + " " + vb::Texto(m(3, 0)) + ", " + vb::Texto(m(4, 0)));
    });
}

// Fills the holder from the party picker, opened with the code already in the box. Of the parties
// chosen, the first is taken. Closing the picker without a choice leaves the holder as it was.
void frmContratos::cmdSeleccionarCultivador_Click() {
    Atender(ventanas::Texto(windowTitle()), "cmdSeleccionarCultivador_Click", [this] {
        // The party window keeps the same edit mode while it is open: this frame's mode comes back
        // after it, so that "Aceptar" still does what the frame was opened for.
        const std::string modo = ModoEdicion;
        const auto elegidos =
            ElegirTerceros(RolTercero::Cualquiera, false, "Seleccionar Tercero Cultivador", Texto(txtCifNif));
        ModoEdicion = modo;
        if (!elegidos) {
            // A party refused by the picker (not a grower) leaves the holder empty.
            if (TercerosSeleccionados) {
                txtCifNif->clear();
                txtNombreRazonSocial->clear();
            }
            return;
        }
        PonerTexto(txtCifNif, elegidos->front().CifNif);
        PonerTexto(txtNombreRazonSocial, elegidos->front().Nombre);
    });
}

// The flag is raised before the selector is created. The inner block destroys the selector before
// printing starts; AccionImprimir then takes the report type and the grower from the globals
// TipoInforme and CifNifInformeContratos.
void frmContratos::AccionInformes() {
    InformesDeContratos = true;
    {
        frmImpresosTerceros selector;
        selector.Load();
        if (selector.Cargada()) selector.ShowModal();
    }
    AccionImprimir();
}

void frmContratos::AccionImprimir() {
    Atender(nombre_, "AccionImprimir", [] { ImprimirInformeContratos(TipoInforme, CifNifInformeContratos); });
}

// ---- one grower's contracts

frmContratosTerceros::frmContratosTerceros(QWidget* padre)
    : VentanaContratos(padre, "frmContratosTerceros", true) {
    setWindowTitle(QStringLiteral("Contratos Terceros"));
    DefinicionLista d;
    d.ventana = nombre_;
    d.procedimientoCarga = "CargarRejillaContratos";
    d.columnas = {
        {"Id", "Id", 0, vb::Tipo::Double, {"Id"}},
        {"CifNif", "Cif / Nif", 1300, vb::Tipo::String, {"CifNif"}, {"CifNif"}},
        {"Contrato", "Contrato", 1200, vb::Tipo::String, {"Contrato"}, {"Contrato"}},
        ColumnaFecha(),
        ColumnaKilos("Kilos", "Kilos"),
        ColumnaAdenda(),
    };
    d.botones = BotonesContratos();
    // No join with the parties here: the rows all belong to one holder, whose name this window
    // hides. CifNifCultivadorContratos must hold the grower by the time the list loads, which
    // MostrarContratosCultivador sees to.
    d.desde = [] {
        return "FROM ContratosTerceros where CifNif = " +
               ado::SqlTexto(std::string_view(CifNifCultivadorContratos));
    };
    d.leer = [](const std::string& sql) { return oContratosTerceros->LeerLista(sql); };
    d.orden = &Recordado.ordenContratosTerceros;
    d.ordenPorDefecto = " ORDER BY Contrato";
    d.busqueda = &Recordado.busquedaAlmacenes;
    d.derecho = Derecho::Ninguno;
    Construir(std::move(d));
    txtNombreRazonSocial->hide();
    cmdSeleccionarCultivador->hide();
}

void frmContratosTerceros::Form_Load() {
    ventanas::UI().IndicarOcupado(true);
    CargarRejillaContratos();
    ventanas::UI().IndicarOcupado(false);
}

void frmContratosTerceros::MostrarTitular(const std::string& cifNif) {
    PonerTexto(txtCifNif, cifNif);
}

void frmContratosTerceros::TrasCarga(bool estabaVacia) {
    // Acts only when the list passes from empty to filled, so later reloads leave the buttons
    // alone. That matters because this window's own actions overwrite ModoEdicion, and after one
    // of them it no longer tells how the party window was opened.
    if (grdContratos->Filas() == 0 || !estabaVacia) return;
    // The party window's mode when the list first fills: a grower being viewed lets his contracts be
    // viewed and given addenda; one being modified lets them be added, changed and deleted.
    const bool ver = ModoEdicion == ModoVer;
    // In any mode other than these two, both values are false and the calls below lock nothing.
    const bool modificar = ModoEdicion == ModoModificar;
    for (const char* clave : {"Buscar", "PrimeraFila", "FilaAnterior", "FilaSiguiente", "UltimaFila"})
        lista_->Bloquear(clave, ver || modificar);
    lista_->Bloquear("Ver", modificar);
    lista_->Bloquear("Modificar", ver);
    lista_->Bloquear("Borrar", ver);
    lista_->Bloquear("Añadir", ver);
}

// The grower is set before the window exists, since its SQL and its add frame read the global. The
// inner block destroys the window before the value is cleared. A value left behind would narrow
// the list of all contracts to this grower and prefill its new contracts.
void MostrarContratosCultivador(const std::string& cifNif) {
    CifNifCultivadorContratos = cifNif;
    {
        frmContratosTerceros ventana;
        ventana.Load();
        if (ventana.Cargada()) ventana.ShowModal();
    }
    CifNifCultivadorContratos.clear();
}

}  // namespace vexa
