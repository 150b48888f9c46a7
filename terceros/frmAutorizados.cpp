/*
 * Lists the persons authorised to act for one party, adds and removes those links, and doubles as
 * the picker that ElegirAutorizados opens. The party is the one in IdTerceroAutorizadorActual,
 * which must be set before the window loads. Adding goes from a candidate, through
 * ComprobarCandidato, to the position frame, and the link is written when the position is
 * accepted; idElegido_ carries the person across. Candidates come from this window's second list
 * when the party window is loaded, otherwise from the party picker. As a picker, the window leaves
 * its result in AutorizadosSeleccionados while unloading.
 */
#include "terceros/frmAutorizados.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolBar>

#include "ui_frmAutorizados.h"

#include "ado/Literales.h"
#include "shell/Globales.h"
#include "shell/basCifNif.h"
#include "shell/basDerechos.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/frmError.h"
#include "terceros/basTerceros.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Texto.h"
#include "ventanas/Eventos.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

namespace {

constexpr const char* NombreVentana = "frmAutorizados";

void Informar(const std::string& texto) {
    ventanas::Avisar(texto, ventanas::vbInformation);
}

// The reception editor's window when it is loaded (shown or hidden).
QWidget* EditorRecepcion() {
    // Asked first, so the widgets are searched only when the form is loaded. topLevelWidgets()
    // also lists hidden windows, which ComprobarNivelTransaccion depends on.
    if (!FormularioCargado("frmGestionRecepcionAlgodon")) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmGestionRecepcionAlgodon")) return w;
    return nullptr;
}

}  // namespace

frmAutorizados::frmAutorizados(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    const std::vector<std::string> nombre = {"Primer_Apellido_Razon_Social", "Segundo_Apellido", "Nombre"};
    // c[0] to c[2] follow the order of the fields in `nombre`; both lists share this function, so
    // that order has to be kept. Stored spaces are not trimmed.
    const auto nombreCompuesto = [](const CamposFila& c) {
        return vb::Variant(NombreCompuesto(c[0], c[1], c[2], false));
    };

    // The links of the party: a link whose person no longer exists is not listed.
    DefinicionLista d;
    d.ventana = NombreVentana;
    d.procedimientoCarga = "CargarRejillaAutorizados";
    // Two Ids travel in each row: "Id" is the link's, used to delete it, and "IdTercero" is the
    // person's, used to look for him in deliveries.
    d.columnas = {
        {"Id", "Id", 0, vb::Tipo::Double, {"Autorizados.Id"}},
        {"CifNif", "C.I.F. / N.I.F.", 1500, vb::Tipo::String, {"Terceros.Cif_Nif"}},
        {"NombreRazonSocial",
         "Nombre / Razón Social",
         4500,
         vb::Tipo::String,
         nombre,
         {},
         nombreCompuesto,
         true},
        {"CargoAutorizado", "Cargo Autorizado", 3000, vb::Tipo::String, {"Cargo_Autorizado"}},
        {"IdTercero", "IdTercero", 0, vb::Tipo::Double, {"Terceros.Id"}},
    };
    d.botones = ConAcciones(BotonesEstandar({"Atras", "Añadir", "Borrar", "PrimeraFila", "FilaAnterior",
                                             "FilaSiguiente", "UltimaFila"}),
                            {{"Atras", [this] { Unload(); }},
                             {"Añadir", [this] { AccionAñadir(); }},
                             {"Borrar", [this] { AccionBorrar(); }}});
    d.derecho = Derecho::Ninguno;
    // Here "Borrar" keeps its picture when disabled.
    for (BotonLista& b : d.botones)
        if (b.clave == "Borrar") b.imagenGris = 0;
    // The clause carries its own ORDER BY, and this bar has no sort buttons. The party's Id is
    // read when the clause is built, not when the window is constructed.
    d.desde = [] {
        return "FROM Autorizados INNER JOIN Terceros ON Terceros.Id = Autorizados.Id_Tercero_Autorizado "
               "WHERE Autorizados.Id_Tercero_Autorizador = " +
               IdSql(IdTerceroAutorizadorActual) + " ORDER BY Autorizados.Id";
    };
    d.leer = [](const std::string& sql) { return oAutorizados->LeerLista(sql); };
    lista_ = std::make_unique<MarcoLista>(grdAutorizados, tlbAutorizados, std::move(d));

    // The natural persons that may become one: entities never sign for a party.
    DefinicionLista c;
    c.ventana = NombreVentana;
    c.procedimientoCarga = "CargarRejillaAutorizadosAñadir";
    c.columnas = {
        {"Id", "Id", 0, vb::Tipo::Double, {"Id"}},
        {"CifNif", "C.I.F. / N.I.F.", 1500, vb::Tipo::String, {"Cif_Nif"}, {"Cif_Nif"}},
        {"NombreRazonSocial", "Nombre / Razón Social", 4500, vb::Tipo::String, nombre, nombre,
         nombreCompuesto, true},
        {"EsPersonal",
         "Es Personal",
         1200,
         vb::Tipo::Boolean,
         {"Es_Personal_Desmotadora"},
         {"Es_Personal_Desmotadora"}},
        {"EsControlador", "Es Controlador", 1200, vb::Tipo::Boolean, {"Es_Controlador"}, {"Es_Controlador"}},
    };
    c.botones = ConAcciones(BotonesEstandar({"Atras", "OrdenAscendente", "OrdenDescendente", "PrimeraFila",
                                             "FilaAnterior", "FilaSiguiente", "UltimaFila"}),
                            {{"Atras", [this] { AtrasCandidatos(); }}});
    for (BotonLista& b : c.botones)
        if (b.clave == "OrdenAscendente" || b.clave == "OrdenDescendente") b.imagenGris = 0;
    c.desde = [] { return std::string("FROM Terceros"); };
    c.leer = [](const std::string& sql) { return oTerceros->LeerLista(sql); };
    // f[1] is Cif_Nif, the second field of the columns above; moving a column means changing this
    // index. The test is a C++ function, so it filters the rows after they are read and not in the
    // SQL.
    c.incluir = [](const CamposFila& f) { return !EsCifEntidad(vb::Texto(f[1])); };
    c.orden = &ordenCandidatos_;
    c.ordenPorDefecto = " ORDER BY Cif_Nif";
    c.ocupadoEnCarga = true;
    candidatos_ = std::make_unique<MarcoLista>(grdAutorizadosAñadir, tlbAutorizadosAñadir, std::move(c));

    // Enter in the position accepts it.
    ventanas::AlPulsarTecla(txtCargo, [this](int& KeyAscii) {
        // 13 is the Enter key. Setting KeyAscii to 0 swallows it, so the box doesn't handle the
        // key as well as the button.
        if (KeyAscii != 13) return;
        KeyAscii = 0;
        cmdAceptarAutorizadosAñadir->click();
    });
    ventanas::AlHacerClic(cmdAceptarAutorizadosAñadir, [this] { cmdAceptarAutorizadosAñadir_Click(); });
    ventanas::AlHacerClic(cmdCancelarAutorizadosAñadir, [this] { cmdCancelarAutorizadosAñadir_Click(); });
    // The cancel action follows the view on screen: this bar's "Atras" for the links, the other
    // bar's for the candidates, the cancel button for the position.
    FijarAccionCancelar(BotonBarraDe(tlbAutorizados, "Atras"));
    fraCargo->hide();
    fraAutorizadosAñadir->hide();
    // Enter or a double-click on a candidate goes on to its position, as "Atras" with it selected.
    candidatos_->Selector();
}

frmAutorizados::~frmAutorizados() = default;

// Asked on loading and again before adding, accepting and deleting, so an action doesn't rest on
// the answer given when the window opened.
bool frmAutorizados::PuedeActuar() {
    return ComprobarDerecho(Derecho::Ninguno);
}

// Ends the program when a transaction nobody expects is open, since links written now would hang
// on its outcome. BeginTrans returns the nesting level: 1 when nothing was open, 2 when the hidden
// reception editor holds one. So 2 passes with the editor hidden but not without it, and 3 is
// refused in both cases.
void frmAutorizados::ComprobarNivelTransaccion() {
    QWidget* editor = EditorRecepcion();
    const bool editorOculto = editor && !editor->isVisible();
    // The hidden reception editor holds its own transaction open while it waits for this window.
    const long esperado = editorOculto ? 2 : 1;
    const long nivel = ConexionBD->BeginTrans();
    // The transaction was begun only to learn the level, so it is undone at once, before the level
    // is judged.
    ConexionBD->RollbackTrans();
    // Level 1 means nothing else is pending: there is nothing to lose, whatever the editor's state.
    if (nivel == esperado || nivel == 1) return;
    MostrarMensaje(editorOculto ? 268 : 600);
    ventanas::UI().TerminarPrograma(0);
}

void frmAutorizados::Form_Load() {
    if (!PuedeActuar()) {
        // The window unloads itself; ElegirAutorizados notices through Cargada() and returns
        // nothing.
        Unload();
        return;
    }
    // A failure is told once: the window then goes (Formulario::Load), so the list is not read.
    if (!Atender(NombreVentana, "Form_Load", [this] {
            // Comes before the reads, so that a wrong transaction level is met before the window
            // does any work.
            ComprobarNivelTransaccion();
            if (!oTerceros->LeerFila("Id = " + IdSql(IdTerceroAutorizadorActual))) {
                MostrarMensaje(605);
                return;
            }
            ventanas::PonerTexto(txtCifNif, oTerceros->CifNif());
            ventanas::PonerTexto(txtNombreRazonSocial,
                                 NombreCompuesto(oTerceros->PrimerApellidoRazonSocial(),
                                                 oTerceros->SegundoApellido(), oTerceros->Nombre(), false));
            chkEsPersonalDesmotadora->setChecked(oTerceros->EsPersonalDesmotadora());
            chkEsControlador->setChecked(oTerceros->EsControlador());
        }))
        return;
    ventanas::UI().IndicarOcupado(true);
    CargarRejillaAutorizados();
    ventanas::UI().IndicarOcupado(false);
}

// "Seleccionar" is 11 characters long, hence the length compared. Opened for maintenance the
// caption is a different one, and closing leaves AutorizadosSeleccionados alone.
void frmAutorizados::Form_Unload(bool& Cancel) {
    // Only a choice hands links back: Esc, the close box and Alt+F4 choose nothing.
    if (vb::Left(ventanas::Texto(windowTitle()), 11) != "Seleccionar" || !lista_->Eligiendo()) return;
    const std::vector<int> filas = lista_->FilasSeleccionadas();
    if (filas.empty()) {
        // Choosing with no row selected counts as no choice: the result is cleared and the user is
        // told.
        AutorizadosSeleccionados.reset();
        MostrarMensaje(301);
        return;
    }
    // One row more than the links chosen: two links make three rows, the last left Empty, and
    // ElegirAutorizados skips it. Columns 0 to 4 are filled in the order that function reads them,
    // so both must change together.
    vb::Matriz m(filas.size() + 1, 7);
    for (std::size_t i = 0; i < filas.size(); ++i) {
        const int f = filas[i];
        m(i, 0) = vb::CDbl(grdAutorizados->Valor(f, "Id"));
        m(i, 1) = vb::CDbl(grdAutorizados->Valor(f, "IdTercero"));
        m(i, 2) = vb::Texto(grdAutorizados->Valor(f, "CifNif"));
        m(i, 3) = vb::Texto(grdAutorizados->Valor(f, "NombreRazonSocial"));
        m(i, 4) = vb::Texto(grdAutorizados->Valor(f, "CargoAutorizado"));
    }
    AutorizadosSeleccionados = std::move(m);
}

bool frmAutorizados::CargarRejillaAutorizados() {
    return lista_->Cargar();
}

bool frmAutorizados::CargarRejillaAutorizadosAñadir() {
    return candidatos_->Cargar();
}

// Doesn't hide the candidates or the position frame: whoever comes back from one of them hides it
// first.
void frmAutorizados::MostrarVistaPrincipal() {
    for (QWidget* w : std::initializer_list<QWidget*>{grdAutorizados, tlbAutorizados, fraTerceroAutorizador,
                                                      fraRejillaAutorizados})
        w->show();
    FijarAccionCancelar(BotonBarraDe(tlbAutorizados, "Atras"));
}

// Both callers set idElegido_ before this, as the frame shows the person but doesn't keep his Id.
void frmAutorizados::AbrirCargo(const std::string& nombre, const std::string& cifNif) {
    lblPersonaCargo->setText(ventanas::QTexto("Autorizado: " + nombre + " (" + cifNif +
                                              ")\nAutoriza: " + ventanas::Texto(txtNombreRazonSocial) + " (" +
                                              ventanas::Texto(txtCifNif) + ")"));
    for (QWidget* w : std::initializer_list<QWidget*>{grdAutorizados, tlbAutorizados, fraTerceroAutorizador,
                                                      fraRejillaAutorizados})
        w->hide();
    fraCargo->setEnabled(true);
    fraCargo->show();
    txtCargo->clear();
    FijarBotonCancelar(cmdCancelarAutorizadosAñadir);
    // After clearing the box, so that emptying it doesn't count as a change to ask about on
    // cancel.
    SinCambios();
    txtCargo->setFocus();
}

// Tells the user the first reason that applies: already linked, the party itself, or a company.
// The read goes through the shared oAutorizados record and can throw, which is why both callers
// wrap the call in a try.
bool frmAutorizados::ComprobarCandidato(double id, const std::string& cifNif, bool comprobarEmpresa) {
    if (oAutorizados->LeerFila("Id_Tercero_Autorizador = " + IdSql(IdTerceroAutorizadorActual) +
                               " AND Id_Tercero_Autorizado = " + IdSql(id) + ";")) {
        Informar(TextoYaAutorizado);
        return false;
    }
    if (id == IdTerceroAutorizadorActual) {
        Informar(TextoAutorizadoDeSiMismo);
        return false;
    }
    // The candidates list passes false here because its own filter has already left out entities;
    // the party picker has no such filter.
    if (comprobarEmpresa && EsCifSociedad(cifNif)) {
        Informar(TextoAutorizadoEmpresa);
        return false;
    }
    return true;
}

void frmAutorizados::AccionAñadir() {
    if (!PuedeActuar()) return;
    // With the party window already loaded, ElegirTerceros would open a second one on top of it,
    // so the choice is made inside this window.
    if (FormularioCargado("frmTerceros")) {
        // Opened from the party window: the natural persons to choose from, in this window.
        for (QWidget* w : std::initializer_list<QWidget*>{grdAutorizados, tlbAutorizados,
                                                          fraTerceroAutorizador, fraRejillaAutorizados})
            w->hide();
        fraAutorizadosAñadir->show();
        FijarAccionCancelar(BotonBarraDe(tlbAutorizadosAñadir, "Atras"));
        ventanas::UI().IndicarOcupado(true);
        CargarRejillaAutorizadosAñadir();
        ventanas::UI().IndicarOcupado(false);
        // Gives the grid the keyboard, so Enter picks a candidate straight away.
        grdAutorizadosAñadir->setFocus();
        return;
    }
    const auto elegidos = ElegirTerceros(RolTercero::Cualquiera, false, "Seleccionar Tercero");
    // The main view has not been hidden on this path, so there is nothing to restore.
    if (!elegidos) return;
    // ElegirTerceros returns nothing instead of an empty list, so front() exists here.
    const TerceroElegido& t = elegidos->front();
    try {
        if (!ComprobarCandidato(t.Id, t.CifNif, true)) {
            MostrarVistaPrincipal();
            return;
        }
    } catch (const vb::ErrorVB&) {
        InformarError(NombreVentana, "AccionAñadir");
        MostrarVistaPrincipal();
        return;
    }
    // Kept until cmdAceptarAutorizadosAñadir_Click writes the link; a candidate that is refused
    // doesn't reach this line.
    idElegido_ = t.Id;
    AbrirCargo(t.Nombre, t.CifNif);
}

// "Atras" serves both to go back and to choose: Eligiendo() tells them apart, and rows that are
// merely selected don't count when the user is not choosing.
void frmAutorizados::AtrasCandidatos() {
    fraAutorizadosAñadir->hide();
    // Esc goes back to the list choosing no one.
    const std::vector<int> filas =
        candidatos_->Eligiendo() ? candidatos_->FilasSeleccionadas() : std::vector<int>{};
    if (filas.empty()) {
        MostrarVistaPrincipal();
        return;
    }
    // Only the first chosen person is linked; the same checks as through the picker keep out the
    // party itself and a person it already authorises.
    const double id = vb::CDbl(grdAutorizadosAñadir->Valor(filas.front(), "Id"));
    const std::string cifNif = vb::Texto(grdAutorizadosAñadir->Valor(filas.front(), "CifNif"));
    try {
        if (!ComprobarCandidato(id, cifNif, false)) {
            MostrarVistaPrincipal();
            return;
        }
    } catch (const vb::ErrorVB&) {
        InformarError(NombreVentana, "tlbAutorizadosAñadir_ButtonClick");
        MostrarVistaPrincipal();
        return;
    }
    idElegido_ = id;
    AbrirCargo(vb::Texto(grdAutorizadosAñadir->Valor(filas.front(), "NombreRazonSocial")), cifNif);
}

// A failed insert returns before the frame is hidden, so the position typed stays on screen for
// another try.
void frmAutorizados::cmdAceptarAutorizadosAñadir_Click() {
    if (!PuedeActuar()) return;
    if (!Atender(NombreVentana, "Añadir Tercero Autorizado- cmdAceptarAutorizadoAñadir_Click", [this] {
            // ComprobarCandidato has just used this shared record for its look-up, so its fields
            // are emptied before the new link is set.
            oAutorizados->LimpiarCampos();
            oAutorizados->IdTerceroAutorizador(IdTerceroAutorizadorActual);
            oAutorizados->IdTerceroAutorizado(idElegido_);
            // Positions are stored in capitals: "gerente" is saved as "GERENTE".
            oAutorizados->CargoAutorizado(vb::UCase(ventanas::Texto(txtCargo)));
            oAutorizados->Añadir(true, 0);
        }))
        return;
    fraCargo->hide();
    ventanas::UI().IndicarOcupado(true);
    CargarRejillaAutorizados();
    ventanas::UI().IndicarOcupado(false);
    MostrarVistaPrincipal();
}

void frmAutorizados::cmdCancelarAutorizadosAñadir_Click() {
    if (!DescartarCambios()) return;
    fraCargo->hide();
    MostrarVistaPrincipal();
}

std::string frmAutorizados::PreguntaAlSalir() const {
    // The position frame is used just for adding, so while it is visible the mode is ModoAnadir;
    // hidden, an empty mode is passed.
    return PreguntaEdicion(fraCargo->isHidden() ? "" : ModoAnadir, "del Autorizado");
}

void frmAutorizados::AccionBorrar() {
    if (!PuedeActuar()) return;
    // With nothing selected, the current row becomes the selection, and the question below then
    // counts one record.
    if (grdAutorizados->FilasSeleccionadas().empty() && grdAutorizados->FilaActual() >= 0)
        grdAutorizados->SeleccionarFila(grdAutorizados->FilaActual());
    // Markers are kept instead of row numbers, and each is turned into its row when its turn
    // comes. A marker that no longer has a row gives a negative number and is skipped.
    const std::vector<ventanas::Rejilla::Marcador> marcadores = grdAutorizados->MarcadoresSeleccionados();
    if (MostrarMensaje(303, std::to_string(marcadores.size()) + " registro(s) de Autorizados") != RespuestaSi)
        return;
    ventanas::UI().IndicarOcupado(true);
    try {
        for (ventanas::Rejilla::Marcador m : marcadores) {
            const int f = grdAutorizados->FilaDeMarcador(m);
            if (f < 0) continue;
            const double persona = vb::CDbl(grdAutorizados->Valor(f, "IdTercero"));
            // The check looks for the person, not the link. Someone named in a delivery is told
            // and kept while the rest go on: of three selected with the second in use, two are
            // deleted.
            if (AutorizadoImplicado(persona, vb::Texto(grdAutorizados->Valor(f, "CifNif")))) continue;
            oAutorizados->Id(vb::CDbl(grdAutorizados->Valor(f, "Id")));
            oAutorizados->Borrar(true);
        }
    } catch (const vb::ErrorVB&) {
        // Lifted before the report, so that its window doesn't appear in the busy state.
        ventanas::UI().IndicarOcupado(false);
        InformarError(NombreVentana, "Accion Borrar");
        return;
    }
    CargarRejillaAutorizados();
    ventanas::UI().IndicarOcupado(false);
}

}  // namespace vexa
