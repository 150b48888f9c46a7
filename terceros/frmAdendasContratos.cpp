/*
 * Keeps the addenda of the contract held in ContratoActual, which the opener must fill before the
 * window loads. The list and an edit frame take turns on screen: an action opens the frame in add,
 * view or modify mode, accepting saves through Guardar when the mode calls for it, and closing the
 * frame brings the list back. modo_ and idEdicion_ carry the state between those steps. Adding and
 * deleting also recompute the contract's addendum mark, in the same transaction as the row itself.
 */
#include "terceros/frmAdendasContratos.h"

#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "ado/Literales.h"
#include "ado/Transaccion.h"
#include "datos/ReglasCampos.h"
#include "shell/Globales.h"
#include "shell/basDerechos.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/frmError.h"
#include "terceros/basContratos.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Fecha.h"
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

constexpr const char* NombreVentana = "frmAdendasContratos";
constexpr const char* MascaraKilos = "###,##0";
// The names the boxes' messages give them; the number is a whole number of the 32-bit range.
constexpr const char* CampoNumero = "Nº de Adenda";
constexpr const char* CampoFecha = "Fecha Adenda";
constexpr const char* CampoKilos = "Kilos Adenda";
// The upper bound of 999,999,999 lies below the 32-bit limit of 2,147,483,647, so a large number
// is refused before Guardar casts it to int32.
constexpr ventanas::ReglaNumero ReglaNumeroAdenda{.entero = true, .maximo = 999999999.0};

// The number typed is another addendum's of the contract (found inside the save's transaction).
struct AdendaRepetida {};

using ventanas::PonerTexto;
using ventanas::Texto;

// Reads the single value of an aggregate query. A missing list, no rows and no columns all come
// back as Null, which leaves callers one case to test.
vb::Variant Primero(const vexadat::Lista& l) {
    if (!l || l->Filas() == 0 || l->Columnas() == 0) return vb::Variant(vb::Null);
    return (*l)(0, 0);
}

}  // namespace

std::string TextoFechaAdendaAnterior(const std::string& fechaAdenda, const std::string& fechaContrato) {
    return vexadat::TextoAdendaAnteriorAlContrato(fechaAdenda, fechaContrato);
}

std::string TextoAdendaExiste(const std::string& numero, const std::string& contrato) {
    return vexadat::TextoAdendaRepetida(numero, contrato);
}

// The mark is worked out from the rows that exist, not from what the caller just did: deleting one
// addendum of three leaves True, deleting the last gives False. Call it after the row is written
// or deleted and before the transaction is confirmed.
void MarcarAdendasContrato(double idContrato) {
    oContratosTerceros->EjecutarSQL("UPDATE ContratosTerceros SET Adenda = " +
                                    std::string(ContratoTieneAdendas(idContrato) ? "True" : "False") +
                                    " WHERE Id = " + IdSql(idContrato));
}

frmAdendasContratos::frmAdendasContratos(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    DefinicionLista d;
    d.ventana = NombreVentana;
    d.procedimientoCarga = "CargarRejillaContratos";
    d.columnas = {
        {"Id", "Id", 0, vb::Tipo::Double, {"Id"}},
        {"Adenda", "Nº Adenda", 1000, vb::Tipo::Long, {"Numero_Adenda"}, {"Numero_Adenda"}},
        {"Fecha",
         "Fecha",
         1200,
         vb::Tipo::String,
         {"Fecha_Adenda"},
         {},
         [](const CamposFila& c) {
             // A Null date is shown as an empty cell and doesn't reach Format.
             return c[0].esNull() ? vb::Variant(std::string()) : vb::Variant(vb::Format(c[0], "dd/mm/yyyy"));
         }},
        {"KilosAdenda",
         "Kilos Adenda",
         1500,
         vb::Tipo::String,
         {"Kilos_Adenda"},
         {},
         [](const CamposFila& c) { return vb::Variant(vb::Format(c[0], MascaraKilos)); }},
        {"IdContrato",
         "IdContrato",
         0,
         vb::Tipo::String,
         {"Id_Contrato"},
         {},
         [](const CamposFila&) { return vb::Variant(std::string()); }},
    };
    d.botones = BotonesMantenimiento({.atras =
                                          [this] {
                                              // Set before Unload, because the opener asks
                                              // SalioPorAtras() once the window has closed.
                                              porAtras_ = true;
                                              Unload();
                                          },
                                      .ver = [this] { AccionVer(); },
                                      .anadir = [this] { AccionAñadir(); },
                                      .modificar = [this] { AccionModificar(); },
                                      .borrar = [this] { AccionBorrar(); }});
    // Here "Borrar" keeps its picture when disabled.
    for (BotonLista& b : d.botones)
        if (b.clave == "Borrar") b.imagenGris = 0;
    // A function and not a fixed text: ContratoActual.Id is read when the clause is built, so the
    // list follows the contract in course at that moment.
    d.desde = [] { return "FROM AdendasContratos where Id_Contrato = " + IdSql(ContratoActual.Id) + " "; };
    d.leer = [](const std::string& sql) { return oAdendasContratos->LeerLista(sql); };
    d.orden = &Recordado.ordenAdendas;
    d.ordenPorDefecto = " ORDER BY Numero_Adenda";
    d.busqueda = &Recordado.busquedaAlmacenes;
    d.derecho = Derecho::Ninguno;
    // The definition is moved into the frame here, so changes to `d` belong above this line.
    lista_ = std::make_unique<MarcoLista>(grdAdendasContratos, tlbAdendasContratos, std::move(d));

    for (QLineEdit* c : {txtNumeroAdenda, txtFechaAdenda, txtKilosAdenda}) ventanas::SeleccionarAlEntrar(c);
    ventanas::CadenaDeFoco({txtNumeroAdenda, txtFechaAdenda, txtKilosAdenda, cmdAceptar});
    // Number and date are checked on leaving their boxes; the kilos have no such check and are
    // first read in Guardar.
    ventanas::AlValidar(txtNumeroAdenda, [this] { return txtNumeroAdenda_LostFocus(); });
    ventanas::AlValidar(txtFechaAdenda, [this] { return txtFechaAdenda_LostFocus(); });
    // Lets the user press Cancel with a half-typed number or date in the box, without its
    // validation holding him there.
    cmdCancelar->setProperty("CausesValidation", false);
    ventanas::AlHacerClic(cmdAceptar, [this] { cmdAceptar_Click(); });
    ventanas::AlHacerClic(cmdCancelar, [this] { cmdCancelar_Click(); });
    // A hidden frame means that no edit is under way; PreguntaAlSalir relies on it.
    fraAdendasContratos->hide();
}

frmAdendasContratos::~frmAdendasContratos() = default;

void frmAdendasContratos::Form_Load() {
    PonerTexto(txtContrato, ContratoActual.Contrato);
    PonerTexto(txtFechaContrato, ContratoActual.Fecha);
    ventanas::UI().IndicarOcupado(true);
    CargarRejillaContratos();
    ventanas::UI().IndicarOcupado(false);
}

bool frmAdendasContratos::CargarRejillaContratos() {
    return lista_->Cargar(lista_->IdActual());
}

// Takes the highest number, not the count: addenda 1, 2 and 5 propose 6, and gaps are not
// refilled. Max over no rows is Null, which gives "1". It is a proposal the user may overtype, so
// Guardar looks for a repeated number again when adding.
std::string frmAdendasContratos::SiguienteNumeroAdenda() {
    const vb::Variant mayor = Primero(oAdendasContratos->LeerLista(
        "SELECT Max(Numero_Adenda) FROM AdendasContratos where Id_Contrato = " + IdSql(ContratoActual.Id)));
    if (mayor.esNull() || mayor.esEmpty()) return "1";
    return std::to_string(vb::CLng(mayor) + 1);
}

// modo_ must be right before the user can press a button, since accepting, saving and the question
// on leaving all branch on it.
void frmAdendasContratos::AbrirEdicion(const char* titulo, const char* modo) {
    ModoEdicion = modo;
    modo_ = modo;
    lista_->MostrarLista(false);
    fraAdendasContratos->setTitle(QString::fromUtf8(titulo));
    fraAdendasContratos->show();
    FijarBotonCancelar(cmdCancelar);
}

// Id and mode are cleared so that nothing of the finished edit reaches the next one. The cancel
// button is released because it is now hidden, and the list is read again only when `recargar`
// asks for it.
void frmAdendasContratos::CerrarEdicion(bool recargar) {
    idEdicion_ = 0;
    modo_.clear();
    fraAdendasContratos->hide();
    FijarBotonCancelar(nullptr);
    lista_->MostrarLista(true);
    if (recargar) CargarRejillaContratos();
}

void frmAdendasContratos::HabilitarCampos(bool habilitados) {
    for (QLineEdit* c : {txtNumeroAdenda, txtFechaAdenda, txtKilosAdenda}) c->setEnabled(habilitados);
}

// Returns false when there is no current row (Id 0) or the row can no longer be read. idEdicion_
// is set only after the read succeeds, so in modify mode an Id of 0 means there is nothing to
// save.
bool frmAdendasContratos::LeerAdendaActual() {
    const double id = lista_->IdActual();
    if (id == 0 || !oAdendasContratos->LeerPorId(id)) return false;
    idEdicion_ = id;
    PonerTexto(txtNumeroAdenda, std::to_string(oAdendasContratos->Numero_Adenda()));
    PonerTexto(txtFechaAdenda, vb::Format(vb::Variant(oAdendasContratos->Fecha_Adenda()), "dd/mm/yyyy"));
    PonerTexto(txtKilosAdenda, vb::Format(vb::Variant(oAdendasContratos->Kilos_Adenda()), MascaraKilos));
    return true;
}

void frmAdendasContratos::AccionAñadir() {
    AbrirEdicion("Añadir Adenda a Contrato del Cultivador", ModoAnadir);
    idEdicion_ = 0;
    cmdAceptar->show();
    Atender(NombreVentana, "AccionAñadir", [this] { PonerTexto(txtNumeroAdenda, SiguienteNumeroAdenda()); });
    PonerTexto(txtFechaAdenda, vb::Format(vb::Variant(vb::DateValue(vb::Now())), "dd/mm/yyyy"));
    txtKilosAdenda->clear();
    // Needed because AccionVer leaves the boxes disabled.
    HabilitarCampos(true);
    // Comes after the boxes are filled, so that the proposed number and today's date don't count
    // as changes made by the user.
    SinCambios();
    txtNumeroAdenda->setFocus();
}

// Accepting from this mode saves nothing: cmdAceptar_Click goes straight to closing the frame.
void frmAdendasContratos::AccionVer() {
    AbrirEdicion("Ver Adendas a Contrato del Cultivador", ModoVer);
    Atender(NombreVentana, "AccionVer", [this] { LeerAdendaActual(); });
    HabilitarCampos(false);
}

void frmAdendasContratos::AccionModificar() {
    AbrirEdicion(" Modificar Adenda a Contrato de Cultivador ", ModoModificar);
    Atender(NombreVentana, "AccionModificar", [this] {
        // With no row read, idEdicion_ stays 0 and accepting closes the frame without writing.
        if (!LeerAdendaActual()) return;
        HabilitarCampos(true);
        SinCambios();
        txtNumeroAdenda->setFocus();
    });
}

// Only the verdict is used here; the number read is dropped, and Guardar reads the box again.
bool frmAdendasContratos::txtNumeroAdenda_LostFocus() {
    // An empty box is told at save time.
    std::optional<double> numero;
    return ventanas::LeerNumeroOpcional(txtNumeroAdenda, CampoNumero, numero, ReglaNumeroAdenda);
}

bool frmAdendasContratos::txtFechaAdenda_LostFocus() {
    std::optional<vb::Fecha> fecha;
    if (!ventanas::LeerFechaOpcional(txtFechaAdenda, CampoFecha, fecha)) return false;
    // The box is rewritten in full form, so 1 March 2024 becomes 01/03/2024 however it was typed.
    // An empty box is left as it is.
    if (fecha) PonerTexto(txtFechaAdenda, vb::Format(vb::Variant(*fecha), "dd/mm/yyyy"));
    return true;
}

// Checks run in the order number, date, date against the contract, kilos, and each stops at its
// own message before the transaction opens. A false result keeps the frame open with what was
// typed.
bool frmAdendasContratos::Guardar() {
    const auto numeroLeido = ventanas::LeerNumero(txtNumeroAdenda, CampoNumero, ReglaNumeroAdenda);
    if (!numeroLeido) return false;
    // Converted to an integer first, because std::to_string of the double 3 would give "3.000000"
    // in the message.
    const std::string numeroTexto = std::to_string(static_cast<std::int32_t>(*numeroLeido));
    const auto fecha = ventanas::LeerFecha(txtFechaAdenda, CampoFecha);
    if (!fecha) return false;
    const std::string fechaTexto = vb::Format(vb::Variant(*fecha), "dd/mm/yyyy");
    // The date travels as text in ContratoActual. When that text can't be read as a date, this
    // comparison is passed over.
    const auto fechaContrato = vb::LeerFecha(ContratoActual.Fecha);
    if (fechaContrato && !vexadat::FechaAdendaAdmitida(*fecha, *fechaContrato)) {
        ventanas::UI().MsgBox(TextoFechaAdendaAnterior(fechaTexto, ContratoActual.Fecha),
                              ventanas::vbOKCancel);
        txtFechaAdenda->setFocus();
        return false;
    }
    // Kilos are shown with thousands points ("16.000"), which the reading takes as such.
    const auto kilosLeidos = ventanas::LeerNumero(txtKilosAdenda, CampoKilos);
    if (!kilosLeidos) return false;
    const auto numero = static_cast<std::int32_t>(*numeroLeido);
    // Kilos are stored whole, with halves rounded away from zero: 1500.5 becomes 1501.
    const double kilos = std::round(*kilosLeidos);
    try {
        // The addendum and the contract's mark change together.
        ado::Transaccion t(*ConexionBD);
        if (modo_ == ModoAnadir) {
            // Counting inside the transaction that inserts keeps the check and the write together.
            // The contract is part of the condition because numbers repeat between contracts.
            const vb::Variant cuenta = Primero(oAdendasContratos->LeerLista(
                "SELECT Count(*) from AdendasContratos where Id_Contrato = " + IdSql(ContratoActual.Id) +
                " AND Numero_Adenda = " + ado::SqlNumero(vb::Variant(numero))));
            // Told once the transaction is undone, never while it holds the database.
            if (!cuenta.esNull() && vb::CDbl(cuenta) > 0) throw AdendaRepetida{};
            // The record object is shared and may still hold the fields of an addendum read
            // earlier by LeerAdendaActual.
            oAdendasContratos->LimpiarCampos();
            oAdendasContratos->IdContrato(ContratoActual.Id);
            oAdendasContratos->Numero_Adenda(numero);
            oAdendasContratos->Fecha_Adenda(*fecha);
            oAdendasContratos->Kilos_Adenda(kilos);
            oAdendasContratos->Añadir(false);
            // After the insert, so that the new row is already there when the mark is worked out.
            MarcarAdendasContrato(ContratoActual.Id);
        } else {
            // The mark is not touched in this branch: changing an addendum leaves the number of
            // addenda as it was.
            oAdendasContratos->ActualizarPorId(idEdicion_, false, [&] {
                oAdendasContratos->Numero_Adenda(numero);
                oAdendasContratos->Fecha_Adenda(*fecha);
                oAdendasContratos->Kilos_Adenda(kilos);
            });
        }
        // Leaving the block by an exception skips this line, and the row and the mark are undone
        // together.
        t.Confirmar();
        return true;
    } catch (const AdendaRepetida&) {
        ventanas::Avisar(TextoAdendaExiste(numeroTexto, ContratoActual.Contrato), ventanas::vbCritical);
        txtNumeroAdenda->setFocus();
        return false;
    } catch (const vb::ErrorVB& e) {
        // These three errors carry a description meant for the user and are told as they stand:
        // the row was changed, was deleted, or failed validation. Other errors go to the general
        // error report.
        if (e.numero == vexadat::ErrorFilaCambiada || e.numero == vexadat::ErrorFilaBorrada ||
            e.numero == vexadat::ErrorValidacion) {
            ventanas::Avisar(e.descripcion, ventanas::vbCritical);
            return false;
        }
        InformarError(NombreVentana, "cmdAceptar_Click");
        return false;
    }
}

// Three ways lead here. Adding, or modifying a row that was read, saves first and stays in the
// frame if that fails. Viewing, or modifying with no row read, just closes.
void frmAdendasContratos::cmdAceptar_Click() {
    if (modo_ == ModoAnadir || (modo_ == ModoModificar && idEdicion_ != 0)) {
        if (!ComprobarDerecho(Derecho::Ninguno)) return;
        if (!Guardar()) return;
    }
    CerrarEdicion(true);
}

void frmAdendasContratos::cmdCancelar_Click() {
    if (!DescartarCambios()) return;
    // Nothing was written, so the list need not be read again.
    CerrarEdicion(false);
}

std::string frmAdendasContratos::PreguntaAlSalir() const {
    // With the frame hidden an empty mode is passed, so leaving from the list is not treated as
    // leaving an edit.
    return PreguntaEdicion(fraAdendasContratos->isHidden() ? "" : modo_, "de la Adenda");
}

void frmAdendasContratos::AccionBorrar() {
    if (!ComprobarDerecho(Derecho::Ninguno)) return;
    // With nothing selected, the current row is taken as the selection, so a row only needs to be
    // stood on to be deleted.
    if (grdAdendasContratos->FilasSeleccionadas().empty() && grdAdendasContratos->FilaActual() >= 0)
        grdAdendasContratos->SeleccionarFila(grdAdendasContratos->FilaActual());
    const std::vector<int> filas = grdAdendasContratos->FilasEnOrdenDeSeleccion();
    if (filas.empty()) return;
    if (MostrarMensaje(303, std::to_string(filas.size()) +
                                " registro(s) de Adenda(s) a Contrato asociado al Cultivador.") !=
        RespuestaSi)
        return;
    ventanas::UI().IndicarOcupado(true);
    try {
        // One transaction per addendum: if the third of five fails, the first two stay deleted
        // with the mark already matching them.
        for (int f : filas) {
            // Each addendum goes with the contract's mark brought into step.
            ado::Transaccion t(*ConexionBD);
            oAdendasContratos->Id(vb::CDbl(grdAdendasContratos->Valor(f, "Id")));
            oAdendasContratos->Borrar(true);
            MarcarAdendasContrato(ContratoActual.Id);
            t.Confirmar();
        }
    } catch (const vb::ErrorVB&) {
        // The busy state is lifted before the error is shown, so that the user can answer its
        // window.
        ventanas::UI().IndicarOcupado(false);
        InformarError(NombreVentana, "AccionBorrar");
        return;
    }
    CargarRejillaContratos();
    ventanas::UI().IndicarOcupado(false);
}

}  // namespace vexa
