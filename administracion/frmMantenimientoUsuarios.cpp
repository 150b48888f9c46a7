/*
 * Lists the program's users in a grid and shows, adds or modifies one in a frame that takes the
 * list's place. The constructor describes the list and ties its buttons to the Accion methods;
 * MostrarFrames opens the frame and VolverALista brings the list back. The window title doubles as
 * the mode: accepting, cancelling and leaving compare it with the add and modify titles. The
 * shared oUsuarios record carries the row from AccionModificar to AceptarModificar, so no other
 * user may be loaded into it in between.
 */
#include "administracion/frmMantenimientoUsuarios.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QToolBar>

#include "administracion/basAdministracion.h"
#include "ado/Literales.h"
#include "datos/ReglasCampos.h"
#include "shell/Globales.h"
#include "shell/basDerechos.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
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

constexpr const char* NombreVentana = "frmMantenimientoUsuarios";
constexpr const char* CampoCodigo = "Código";
constexpr const char* CampoNombre = "Nombre de usuario";
constexpr const char* CampoContraseña = "Contraseña";

// Null, Empty and empty text all give an empty text, so a user with no such date has a blank cell.
// A date shows its day first: 5 March 2024 as 05/03/2024.
vb::Variant FechaCelda(const vb::Variant& v) {
    if (v.esNull() || v.esEmpty() || vb::Texto(v).empty()) return vb::Variant(std::string());
    return vb::Variant(vb::Format(v, "dd/mm/yyyy"));
}

// The activation dates hold the day without a time.
vb::Variant Hoy() {
    return vb::Variant(vb::DateValue(vb::Now()));
}

}  // namespace

frmMantenimientoUsuarios::frmMantenimientoUsuarios(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    // This limits what can be typed; a shorter code is still possible and is refused by
    // CodigoTecleado, which asks for the exact length.
    txtCodigo->setMaxLength(LargoCodigoUsuario);
    txtCodigo->setToolTip(QStringLiteral("Código de usuario: %1 caracteres.").arg(LargoCodigoUsuario));
    // Each date column below lists a single field, so its value is the first one handed over.
    const auto fecha = [](const CamposFila& c) { return FechaCelda(c[0]); };
    // No password column: the list neither shows nor searches passwords.
    DefinicionLista d;
    d.ventana = NombreVentana;
    d.procedimientoCarga = "CargarRejillaUsuarios";
    // The first text of each entry is the column's name in the grid, which AceptarModificar uses
    // to refresh the row, so a rename must be made in both places. Id has no title and no width:
    // each row carries it without showing it.
    d.columnas = {
        {"Codigo", "Código", 1000, vb::Tipo::String, {"Codigo"}, {"Codigo"}},
        {"Nombre", "Nombre", 3500, vb::Tipo::String, {"Nombre"}, {"Nombre"}, {}, true},
        {"Activo", "Activo", 800, vb::Tipo::Boolean, {"Activo"}, {"Activo"}},
        {"FechaUltimaActivacion",
         " Última Activación",
         1600,
         vb::Tipo::String,
         {"Fecha_Ultima_Activacion"},
         {"Fecha_Ultima_Activacion"},
         fecha},
        {"FechaUltimaDesactivacion",
         "Última Desactivación",
         1600,
         vb::Tipo::String,
         {"Fecha_Ultima_Desactivacion"},
         {"Fecha_Ultima_Desactivacion"},
         fecha},
        {"Id", "", 0, vb::Tipo::Double, {"Id"}},
    };
    // The window supplies the actions for going back, viewing, adding and modifying. None of these
    // buttons deletes a user; the edit frame offers "Activo" to switch one off.
    d.botones = ConAcciones(
        BotonesEstandar({"Atras", "Refrescar", "Buscar", "Ver", "Añadir", "Modificar", "OrdenAscendente",
                         "OrdenDescendente", "PrimeraFila", "FilaAnterior", "FilaSiguiente", "UltimaFila"}),
        {{"Atras", [this] { Unload(); }},
         {"Ver", [this] { AccionVer(); }},
         {"Añadir", [this] { AccionAñadir(); }},
         {"Modificar", [this] { AccionModificar(); }}});
    d.desde = [] { return std::string("FROM Usuarios"); };
    d.leer = [](const std::string& sql) { return oUsuarios->LeerLista(sql); };
    // The order, like the search further down, is kept in Recordado and not in the window, so it
    // outlasts the window. The list holds pointers to both.
    d.orden = &Recordado.ordenUsuarios;
    d.ordenPorDefecto = " ORDER BY Codigo";
    d.busqueda = &Recordado.busquedaUsuarios;
    // The definition is moved into the list, so `d` must not be used after this.
    lista_ = std::make_unique<MarcoLista>(grdUsuarios, tlbUsuarios, std::move(d));

    // Enter and Tab follow the boxes as they stand: the code, the name and the password, with "Activo"
    // beside the password, so that the code's Tab reaches the name; Tab goes on through "Activo" and
    // the rights, Enter from the password to "&Aceptar".
    CampoEdicion(txtCodigo, [this] { return txtNombre; });
    CampoEdicion(txtNombre, [this] { return txtContraseña; });
    // The hash is made of the upper-cased text: the masked box keeps what was typed.
    CampoEdicion(txtContraseña, {}, true, false);
    ventanas::AlPulsarTecla(txtContraseña, [this](int& KeyAscii) {
        // Enter (13) takes the focus to the button; this handler does not accept the user by
        // itself.
        if (KeyAscii == 13) cmdAceptar->setFocus(Qt::TabFocusReason);
    });
    ventanas::AlHacerClic(cmdAceptar, [this] { cmdAceptar_Click(); });
    ventanas::AlHacerClic(cmdCancelar, [this] { cmdCancelar_Click(); });
    ventanas::AlHacerClic(cmdCerrar, [this] { cmdCerrar_Click(); });
    // The window starts with the list alone; both frames wait for one of the actions.
    fraUsuario->hide();
    fraAceptarCancelar->hide();
}

frmMantenimientoUsuarios::~frmMantenimientoUsuarios() = default;

void frmMantenimientoUsuarios::Form_Load() {
    if (!ComprobarDerecho(Derecho::Administrador)) {
        Unload();
        return;
    }
    ventanas::UI().IndicarOcupado(true);
    CargarRejillaUsuarios();
    ventanas::UI().IndicarOcupado(false);
}

// The current row's Id is handed to the load, so that the list can return to the same user after
// being read again.
bool frmMantenimientoUsuarios::CargarRejillaUsuarios() {
    return lista_->Cargar(lista_->IdActual());
}

// `ver` chooses between two sets of frames, one read-only and one editable, and each call sets all
// of them so that nothing is left over from the previous mode. For the editable set the title must
// be one of the two constants cmdAceptar_Click compares with; with another one, accepting does
// nothing.
void frmMantenimientoUsuarios::MostrarFrames(bool ver, const std::string& titulo) {
    lista_->MostrarLista(false);
    setWindowTitle(ventanas::QTexto(titulo));
    fraUsuario->show();
    fraVerUsuario->setVisible(ver);
    fraVerPermisosUsuarios->setVisible(ver);
    fraCerrar->setVisible(ver);
    fraDetallesUsuario->setVisible(!ver);
    fraPermisosUsuarios->setVisible(!ver);
    fraAceptarCancelar->setVisible(!ver);
    // Esc has to follow the button that is visible in this mode.
    FijarBotonCancelar(ver ? cmdCerrar : cmdCancelar);
}

// Resetting the title also ends the add or modify mode. The password box is emptied so that typed
// text does not stay behind in the hidden frame, and Esc is released from a button that can no
// longer be seen.
void frmMantenimientoUsuarios::VolverALista() {
    setWindowTitle(QStringLiteral("Usuarios"));
    fraUsuario->hide();
    fraAceptarCancelar->hide();
    txtContraseña->clear();
    FijarBotonCancelar(nullptr);
    lista_->MostrarLista(true);
}

void frmMantenimientoUsuarios::AccionVer() {
    bool hallado = false;
    // The user is read from the table again, since the grid may be older than the row. A failed
    // read and a row that is not found are kept apart: the first returns at once, the second shows
    // its own message, and in both cases the list stays in view.
    if (!Atender(NombreVentana, "Accion Ver",
                 [&] { hallado = oUsuarios->LeerFila("Id = " + IdSql(lista_->IdActual())); }))
        return;
    if (!hallado) {
        MostrarMensaje(263);
        return;
    }
    MostrarFrames(true, "Ver Usuarios");
    ventanas::PonerTexto(txtCodigoV, oUsuarios->Codigo());
    ventanas::PonerTexto(txtNombreV, oUsuarios->Nombre());
    ventanas::PonerTexto(txtUltimaActivacionV, vb::Texto(FechaCelda(oUsuarios->FechaUltimaActivacion())));
    ventanas::PonerTexto(txtUltimaDesactivacionV,
                         vb::Texto(FechaCelda(oUsuarios->FechaUltimaDesactivacion())));
    const vexadat::Usuarios& u = *oUsuarios;
    chkActivoV->setChecked(Bandera([&] { return u.Activo(); }));
    chkVerImportacionExportacion->setChecked(Bandera([&] { return u.ImportacionExportacion(); }));
    chkVerRecepcion->setChecked(Bandera([&] { return u.Recepcion(); }));
    chkVerProductosDesmotacion->setChecked(Bandera([&] { return u.ProductosDesmotacion(); }));
    chkVerConfiguracion->setChecked(Bandera([&] { return u.Configuracion(); }));
    chkVerContabilidadProductos->setChecked(Bandera([&] { return u.ContabilidadProductos(); }));
}

void frmMantenimientoUsuarios::AccionAñadir() {
    if (!ComprobarDerecho(Derecho::Administrador)) return;
    // Tells cmdCancelar_Click whether the list needs reading again; it starts afresh each time the
    // add frame is opened.
    usuarioAñadido_ = false;
    MostrarFrames(false, TituloAñadirUsuario);
    for (QLineEdit* c : {txtCodigo, txtNombre, txtContraseña}) c->clear();
    // A new user is proposed active and with every right.
    for (QCheckBox* c : {chkActivo, chkImportacionExportacion, chkRecepcion, chkProductosDesmotacion,
                         chkConfiguracion, chkContabilidadProductos})
        c->setChecked(true);
    // The proposed ticks are not the user's edits, so leaving an untouched frame loses nothing.
    SinCambios();
    txtCodigo->setFocus();
}

// Leaves the row loaded in oUsuarios. AceptarModificar does not read it again: it changes the
// fields and updates that same record.
void frmMantenimientoUsuarios::AccionModificar() {
    if (!ComprobarDerecho(Derecho::Administrador)) return;
    bool hallado = false;
    if (!Atender(NombreVentana, "AccionModificar",
                 [&] { hallado = oUsuarios->LeerFila("Id = " + IdSql(lista_->IdActual())); }))
        return;
    if (!hallado) {
        MostrarMensaje(263);
        return;
    }
    MostrarFrames(false, TituloModificarUsuario);
    const vexadat::Usuarios& u = *oUsuarios;
    ventanas::PonerTexto(txtCodigo, u.Codigo());
    ventanas::PonerTexto(txtNombre, u.Nombre());
    // The stored password is a hash: the box stays empty and is filled only to change it.
    txtContraseña->clear();
    // Remembered so that AceptarModificar can tell a real change of "Activo" from a save that
    // leaves it alone.
    activoInicial_ = Bandera([&] { return u.Activo(); });
    chkActivo->setChecked(activoInicial_);
    chkImportacionExportacion->setChecked(Bandera([&] { return u.ImportacionExportacion(); }));
    chkRecepcion->setChecked(Bandera([&] { return u.Recepcion(); }));
    chkProductosDesmotacion->setChecked(Bandera([&] { return u.ProductosDesmotacion(); }));
    chkConfiguracion->setChecked(Bandera([&] { return u.Configuracion(); }));
    chkContabilidadProductos->setChecked(Bandera([&] { return u.ContabilidadProductos(); }));
    SinCambios();
    txtCodigo->setFocus();
}

// One more than the highest PIN in the table: 7 gives 8. Gaps below the highest are not filled.
// The result is at least 2, also for an empty table, and the upper limit is left to the caller.
std::int32_t frmMantenimientoUsuarios::SiguientePin() {
    const vexadat::Lista l = oUsuarios->LeerLista("SELECT MAX(Pin) FROM Usuarios");
    if (!l || l->Filas() == 0) return 2;
    // MAX over a table without users still returns one row, holding Null, so counting rows is not
    // enough.
    const vb::Variant mayor = (*l)(0, 0);
    if (mayor.esNull() || mayor.esEmpty()) return 2;
    // 1 belongs to the reserved administrator.
    return std::max<std::int32_t>(vb::CLng(mayor) + 1, 2);
}

// Gives back the code as it will be stored, or nothing once the message is shown and the box is
// dealt with. Both accept methods must go on with this result and not with the raw text of the
// box.
std::optional<std::string> frmMantenimientoUsuarios::CodigoTecleado() {
    // Blanks around the code (a pasted tab too) are no part of it: "ADMIN " is the reserved code,
    // " PEPE1" is short.
    const std::string codigo = CodigoUsuario(ventanas::Texto(txtCodigo));
    // Tested before the length, so that the reserved code gets its own message instead of a remark
    // about its number of characters.
    if (EsCodigoReservado(codigo)) {
        MostrarMensaje(240);
        txtCodigo->setFocus();
        return std::nullopt;
    }
    if (codigo.empty()) {
        ventanas::RechazarCampo(txtCodigo, ventanas::MensajeFalta(CampoCodigo));
        return std::nullopt;
    }
    if (vb::Len(codigo) != LargoCodigoUsuario) {
        ventanas::RechazarCampo(
            txtCodigo, ventanas::MensajeCodigo(CampoCodigo, ventanas::ReglaCodigo{LargoCodigoUsuario}));
        return std::nullopt;
    }
    // Told before anything is written, in the record's words.
    if (vexadat::LlevaBlancos(codigo)) {
        // The blanks at the ends are already gone, so one found here stands inside the code.
        ventanas::RechazarCampo(txtCodigo, vexadat::TextoCodigoUsuarioConBlancos);
        return std::nullopt;
    }
    return codigo;
}

// Looks for another user with the same code. An `id` of 0 stands for a new user and searches the
// whole table; otherwise the user's own row is left out, so user 12 can be saved with an unchanged
// code. The query can fail, which is why the callers run this inside Atender.
bool frmMantenimientoUsuarios::CodigoAdmisible(const std::string& codigo, double id) {
    std::string sql = "SELECT Id FROM Usuarios WHERE Codigo = " + ado::SqlTexto(std::string_view(codigo));
    if (id != 0) sql += " AND Id <> " + IdSql(id);
    const vexadat::Lista l = oUsuarios->LeerLista(sql);
    if (l && l->Filas() > 0) {
        MostrarMensaje(241);
        txtCodigo->setFocus();
        return false;
    }
    return true;
}

// Sets the rights in the record only; they reach the table with the Añadir or Actualizar that
// follows. "Activo" is handled by the callers because dates depend on it.
void frmMantenimientoUsuarios::PonerDerechos() {
    oUsuarios->ImportacionExportacion(chkImportacionExportacion->isChecked());
    oUsuarios->Recepcion(chkRecepcion->isChecked());
    oUsuarios->ProductosDesmotacion(chkProductosDesmotacion->isChecked());
    oUsuarios->Configuracion(chkConfiguracion->isChecked());
    oUsuarios->ContabilidadProductos(chkContabilidadProductos->isChecked());
}

void frmMantenimientoUsuarios::cmdAceptar_Click() {
    if (!ComprobarDerecho(Derecho::Administrador)) return;
    // The title set by MostrarFrames decides what is accepted.
    const std::string titulo = ventanas::Texto(windowTitle());
    if (titulo == TituloAñadirUsuario)
        AceptarAñadir();
    else if (titulo == TituloModificarUsuario)
        AceptarModificar();
}

void frmMantenimientoUsuarios::AceptarAñadir() {
    const std::optional<std::string> tecleado = CodigoTecleado();
    if (!tecleado) return;
    // Used as a check alone: the text is read from the box again when the record is filled. The
    // password is required here, unlike when a user is modified.
    if (!ventanas::LeerCodigo(txtNombre, CampoNombre, {})) return;
    if (!ventanas::LeerCodigo(txtContraseña, CampoContraseña, {})) return;
    const std::string& codigo = *tecleado;
    bool guardado = false;
    Atender(NombreVentana, "Añadir Usuario - cmdAceptar_Click", [&] {
        // A return in here leaves just the lambda. `guardado` then stays false, and the check
        // after Atender keeps the frame open with what was typed.
        if (!CodigoAdmisible(codigo, 0)) return;
        const std::int32_t pin = SiguientePin();
        // The highest allowed PIN can still be given out; the one after it is refused before the
        // record is touched.
        if (pin > PinMaximo) {
            ventanas::Avisar(TextoPinAgotado, ventanas::vbCritical);
            return;
        }
        // oUsuarios may still hold a user viewed or modified earlier. It is emptied first so that
        // values not set below, such as a deactivation date, do not pass to the new user.
        oUsuarios->LimpiarCampos();
        oUsuarios->Codigo(codigo);
        oUsuarios->Nombre(vb::UCase(ventanas::Texto(txtNombre)));
        // Put in capitals here and in AceptarModificar alike; if one of them stopped doing so, the
        // same typed password would give a different hash.
        oUsuarios->Contraseña(vb::UCase(ventanas::Texto(txtContraseña)));
        oUsuarios->PIN(pin);
        oUsuarios->Activo(chkActivo->isChecked());
        // A user created inactive gets neither date.
        if (chkActivo->isChecked()) oUsuarios->FechaUltimaActivacion(Hoy());
        PonerDerechos();
        oUsuarios->Añadir(true, 0);
        guardado = true;
    });
    if (!guardado) return;
    // The frame stays open for another user and the list is not touched yet; this mark makes
    // cmdCancelar_Click read it again.
    usuarioAñadido_ = true;
    // The check boxes are left alone, so the next user starts with the rights chosen for this one.
    for (QLineEdit* c : {txtCodigo, txtNombre, txtContraseña}) c->clear();
    SinCambios();  // the emptied frame waits for the next user
    txtCodigo->setFocus();
}

void frmMantenimientoUsuarios::AceptarModificar() {
    const std::optional<std::string> tecleado = CodigoTecleado();
    if (!tecleado) return;
    // An empty password box keeps the stored one; the name is always required.
    if (!ventanas::LeerCodigo(txtNombre, CampoNombre, {})) return;
    const std::string& codigo = *tecleado;
    bool guardado = false;
    Atender(NombreVentana, "Modificar Usuario - cmdAceptar_Click", [&] {
        // The Id is that of the row AccionModificar loaded, so the user's own code does not count
        // as a duplicate.
        if (!CodigoAdmisible(codigo, oUsuarios->Id())) return;
        oUsuarios->Codigo(codigo);
        oUsuarios->Nombre(vb::UCase(ventanas::Texto(txtNombre)));
        // An empty box keeps the stored hash; a typed one replaces it.
        const std::string contraseña = ventanas::Texto(txtContraseña);
        if (!contraseña.empty()) oUsuarios->Contraseña(vb::UCase(contraseña));
        const bool activo = chkActivo->isChecked();
        oUsuarios->Activo(activo);
        // A date moves only when the state does: from inactive to active stamps the activation,
        // from active to inactive the deactivation. Saving a new name for an active user changes
        // neither.
        if (activo && !activoInicial_) oUsuarios->FechaUltimaActivacion(Hoy());
        if (!activo && activoInicial_) oUsuarios->FechaUltimaDesactivacion(Hoy());
        PonerDerechos();
        oUsuarios->Actualizar(true);
        guardado = true;
    });
    if (!guardado) return;
    // The row shows the new values in its old place, without a reload.
    const int f = lista_->FilaDeId(oUsuarios->Id());
    // A negative index means the list has no row for this user, so there is nothing to refresh.
    // The user is saved either way.
    if (f >= 0) {
        const auto poner = [&](const char* columna, const vb::Variant& v) {
            grdUsuarios->Valor(f, grdUsuarios->ColumnaPorNombre(columna), v);
        };
        poner("Codigo", vb::Variant(oUsuarios->Codigo()));
        poner("Nombre", vb::Variant(oUsuarios->Nombre()));
        poner("Activo", vb::Variant(oUsuarios->Activo()));
        const vb::Variant alta = FechaCelda(oUsuarios->FechaUltimaActivacion());
        const vb::Variant baja = FechaCelda(oUsuarios->FechaUltimaDesactivacion());
        // An empty date is not written, so the cell keeps what it showed.
        if (!vb::Texto(alta).empty()) poner("FechaUltimaActivacion", alta);
        if (!vb::Texto(baja).empty()) poner("FechaUltimaDesactivacion", baja);
    }
    VolverALista();
}

void frmMantenimientoUsuarios::cmdCancelar_Click() {
    // A refusal to drop the edits keeps the frame open as it is.
    if (!DescartarCambios()) return;
    // Must come before VolverALista, which resets the title tested here. The list is read again
    // only if a user was added since the frame was opened.
    if (ventanas::Texto(windowTitle()) == TituloAñadirUsuario && usuarioAñadido_) {
        ventanas::UI().IndicarOcupado(true);
        CargarRejillaUsuarios();
        ventanas::UI().IndicarOcupado(false);
    }
    VolverALista();
}

// Viewing changes nothing, so there is nothing to ask and no reason to read the list again.
void frmMantenimientoUsuarios::cmdCerrar_Click() {
    VolverALista();
}

std::string frmMantenimientoUsuarios::PreguntaAlSalir() const {
    // With the list in view there is nothing to lose, and an empty text stands for no question.
    // isHidden looks at the frame's own state; isVisible would also be false whenever the window
    // around it is not shown.
    if (fraUsuario->isHidden()) return {};
    const std::string titulo = ventanas::Texto(windowTitle());
    return PreguntaEdicion(titulo == TituloAñadirUsuario      ? ModoAnadir
                           : titulo == TituloModificarUsuario ? ModoModificar
                                                              : ModoVer,
                           "del Usuario");
}

}  // namespace vexa
