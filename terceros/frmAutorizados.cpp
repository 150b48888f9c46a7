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
#include "shell/frmVEXAPrincipal.h"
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

std::string IdSql(double id) {
    return ado::SqlNumero(vb::Variant(id));
}

std::string Marca(const vb::Variant& v) {
    return !v.esNull() && !v.esEmpty() && vb::CBool(v) ? "1" : "0";
}

void Informar(const std::string& texto) {
    ventanas::UI().MsgBox(texto, ventanas::vbInformation, ventanas::TituloPrograma);
}

// The reception editor's window when it is loaded (shown or hidden).
QWidget* EditorRecepcion() {
    if (!FormularioCargado("frmGestionRecepcionAlgodon")) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmGestionRecepcionAlgodon")) return w;
    return nullptr;
}

}  // namespace

frmAutorizados::frmAutorizados(QWidget* padre)
    : ventanas::Ventana(padre), ui_(std::make_unique<Ui::frmAutorizados>()) {
    ui_->setupUi(this);
    fraTerceroAutorizador = ui_->fraTerceroAutorizador;
    txtNombreRazonSocial = ui_->txtNombreRazonSocial;
    txtCifNif = ui_->txtCifNif;
    chkEsPersonalDesmotadora = ui_->chkEsPersonalDesmotadora;
    chkEsControlador = ui_->chkEsControlador;
    fraRejillaAutorizados = ui_->fraRejillaAutorizados;
    tlbAutorizados = ui_->tlbAutorizados;
    grdAutorizados = ui_->grdAutorizados;
    fraAutorizadosAñadir = ui_->fraAutorizadosAñadir;
    tlbAutorizadosAñadir = ui_->tlbAutorizadosAñadir;
    grdAutorizadosAñadir = ui_->grdAutorizadosAñadir;
    fraCargo = ui_->fraCargo;
    txtCargo = ui_->txtCargo;
    cmdAceptarAutorizadosAñadir = ui_->cmdAceptarAutorizadosAñadir;
    cmdCancelarAutorizadosAñadir = ui_->cmdCancelarAutorizadosAñadir;

    using ventanas::ColumnaRejilla;
    grdAutorizados->DefinirColumnas({
        ColumnaRejilla("Id", "Id", 0, vb::Tipo::Double, false),
        ColumnaRejilla("CifNif", "C.I.F. / N.I.F.", 1500),
        ColumnaRejilla("NombreRazonSocial", "Nombre / Razón Social", 4500),
        ColumnaRejilla("CargoAutorizado", "Cargo Autorizado", 3000),
        ColumnaRejilla("IdTercero", "IdTercero", 0, vb::Tipo::Double, false),
    });
    grdAutorizadosAñadir->DefinirColumnas({
        ColumnaRejilla("Id", "Id", 0, vb::Tipo::Double, false),
        ColumnaRejilla("CifNif", "C.I.F. / N.I.F.", 1500),
        ColumnaRejilla("NombreRazonSocial", "Nombre / Razón Social", 4500),
        ColumnaRejilla("EsPersonal", "Es Personal", 1200, vb::Tipo::Boolean, true,
                       ventanas::Alineacion::Centro),
        ColumnaRejilla("EsControlador", "Es Controlador", 1200, vb::Tipo::Boolean, true,
                       ventanas::Alineacion::Centro),
    });

    // Here "Borrar" keeps its picture when disabled; the four row buttons grey.
    std::vector<BotonBarra> botones = BotonesEstandar(
        {"Atras", "Añadir", "Borrar", "PrimeraFila", "FilaAnterior", "FilaSiguiente", "UltimaFila"});
    for (BotonBarra& b : botones)
        if (b.clave == "Borrar") b.imagenGris = 0;
    CrearBotones(tlbAutorizados, botones, [this](const std::string& c) { tlbAutorizados_ButtonClick(c); });
    std::vector<BotonBarra> botonesAñadir =
        BotonesEstandar({"Atras", "OrdenAscendente", "OrdenDescendente", "PrimeraFila", "FilaAnterior",
                         "FilaSiguiente", "UltimaFila"});
    for (BotonBarra& b : botonesAñadir)
        if (b.clave == "OrdenAscendente" || b.clave == "OrdenDescendente") b.imagenGris = 0;
    CrearBotones(tlbAutorizadosAñadir, botonesAñadir,
                 [this](const std::string& c) { tlbAutorizadosAñadir_ButtonClick(c); });

    DefinicionLista d;
    d.ventana = NombreVentana;
    d.procedimientoCarga = "CargarRejillaAutorizados";
    d.procedimientoTeclas = "grdAutorizados_KeyPress";
    d.estado = EstadoBarra::AlLlenarse;
    d.botonesFila = {"Borrar", "PrimeraFila", "FilaAnterior", "FilaSiguiente", "UltimaFila"};
    d.teclas = {{1, "Añadir"}, {2, "Borrar"}, {16, "PrimeraFila"}, {21, "UltimaFila"}};
    d.leer = [](const std::string&) {
        return oAutorizados->LeerLista(
            "SELECT Id, Id_Tercero_Autorizado, Cargo_Autorizado FROM Autorizados WHERE "
            "Id_Tercero_Autorizador = " +
            IdSql(IdTerceroAutorizadorActual));
    };
    d.linea = [](const vb::Matriz& m, std::size_t f) -> std::optional<std::string> {
        // A link whose person no longer exists is not listed.
        if (!oTerceros->LeerFila("Id = " + ado::SqlNumero(m(1, f)))) return std::nullopt;
        return vb::Texto(m(0, f)) + "\t" + oTerceros->CifNif() + "\t" +
               NombreCompuesto(oTerceros->PrimerApellidoRazonSocial(), oTerceros->SegundoApellido(),
                               oTerceros->Nombre(), false) +
               "\t" + vb::Texto(m(2, f)) + "\t" + vb::Texto(vb::Variant(oTerceros->Id()));
    };
    lista_ = std::make_unique<MarcoLista>(grdAutorizados, tlbAutorizados, std::move(d),
                                          [this](const std::string& c) { tlbAutorizados_ButtonClick(c); });

    DefinicionLista c;
    c.ventana = NombreVentana;
    c.procedimientoCarga = "CargarRejillaAutorizadosAñadir";
    c.procedimientoTeclas = "grdAutorizadosAñadir_KeyPress";
    c.orden = &ordenCandidatos_;
    c.ordenPorDefecto = " ORDER BY Cif_Nif";
    c.tablaOrden = {
        {"CifNif", {"Cif_Nif"}},
        {"NombreRazonSocial", {"Primer_Apellido_Razon_Social", "Segundo_Apellido", "Nombre"}},
        {"EsPersonal", {"Es_Personal_Desmotadora"}},
        {"EsControlador", {"Es_Controlador"}},
    };
    c.estado = EstadoBarra::AlLlenarse;
    c.botonesFila = {"PrimeraFila", "FilaAnterior", "FilaSiguiente", "UltimaFila"};
    c.ocupadoEnCarga = true;
    c.teclas = {{16, "PrimeraFila"}, {21, "UltimaFila"}};
    c.leer = [](const std::string& orden) {
        return oTerceros->LeerLista(
            "SELECT Id, Cif_Nif, Primer_Apellido_Razon_Social, Segundo_Apellido, Nombre, "
            "Es_Personal_Desmotadora, Es_Controlador FROM Terceros" +
            orden);
    };
    c.linea = [](const vb::Matriz& m, std::size_t f) -> std::optional<std::string> {
        const std::string cifNif = vb::Texto(m(1, f));
        // Entities never sign for a party.
        if (EsCifEntidad(cifNif)) return std::nullopt;
        return vb::Texto(m(0, f)) + "\t" + cifNif + "\t" + NombreCompuesto(m(2, f), m(3, f), m(4, f), false) +
               "\t" + Marca(m(5, f)) + "\t" + Marca(m(6, f));
    };
    candidatos_ =
        std::make_unique<MarcoLista>(grdAutorizadosAñadir, tlbAutorizadosAñadir, std::move(c),
                                     [this](const std::string& k) { tlbAutorizadosAñadir_ButtonClick(k); });

    ventanas::EnterPasaA(txtCargo, cmdAceptarAutorizadosAñadir);
    ventanas::AlHacerClic(cmdAceptarAutorizadosAñadir, [this] { cmdAceptarAutorizadosAñadir_Click(); });
    ventanas::AlHacerClic(cmdCancelarAutorizadosAñadir, [this] { cmdCancelarAutorizadosAñadir_Click(); });
    fraCargo->hide();
    fraAutorizadosAñadir->hide();
}

frmAutorizados::~frmAutorizados() = default;

bool frmAutorizados::PuedeActuar() {
    return ComprobarDerecho(Derecho::Ninguno);
}

void frmAutorizados::ComprobarNivelTransaccion() {
    QWidget* editor = EditorRecepcion();
    const bool editorOculto = editor && !editor->isVisible();
    // The hidden reception editor holds its own transaction open while it waits for this window.
    const long esperado = editorOculto ? 2 : 1;
    const long nivel = ConexionBD->BeginTrans();
    ConexionBD->RollbackTrans();
    // Level 1 means nothing else is pending: there is nothing to lose, whatever the editor's state.
    if (nivel == esperado || nivel == 1) return;
    MostrarMensaje(editorOculto ? 268 : 600);
    ventanas::UI().TerminarPrograma(0);
}

void frmAutorizados::Form_Load() {
    if (!PuedeActuar()) {
        Unload();
        return;
    }
    try {
        ComprobarNivelTransaccion();
        if (oTerceros->LeerFila("Id = " + IdSql(IdTerceroAutorizadorActual))) {
            txtCifNif->setText(ventanas::QTexto(oTerceros->CifNif()));
            txtNombreRazonSocial->setText(
                ventanas::QTexto(NombreCompuesto(oTerceros->PrimerApellidoRazonSocial(),
                                                 oTerceros->SegundoApellido(), oTerceros->Nombre(), false)));
            chkEsPersonalDesmotadora->setChecked(oTerceros->EsPersonalDesmotadora());
            chkEsControlador->setChecked(oTerceros->EsControlador());
        } else {
            MostrarMensaje(605);
        }
    } catch (const vb::ErrorVB&) {
        InformarError(NombreVentana, "Form_Load");
    }
    IndicarOcupado(true);
    PonerImagenesBarra(tlbAutorizados);
    PonerImagenesBarra(tlbAutorizadosAñadir);
    CargarRejillaAutorizados();
    IndicarOcupado(false);
}

void frmAutorizados::Form_Unload(bool& Cancel) {
    if (vb::Left(ventanas::Texto(windowTitle()), 11) != "Seleccionar") return;
    const std::vector<int> filas = lista_->FilasSeleccionadas();
    if (filas.empty()) {
        AutorizadosSeleccionados.reset();
        MostrarMensaje(301);
        return;
    }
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

void frmAutorizados::MostrarVistaPrincipal() {
    for (QWidget* w : std::initializer_list<QWidget*>{grdAutorizados, tlbAutorizados, fraTerceroAutorizador,
                                                      fraRejillaAutorizados})
        w->show();
}

void frmAutorizados::AbrirCargo() {
    for (QWidget* w : std::initializer_list<QWidget*>{grdAutorizados, tlbAutorizados, fraTerceroAutorizador,
                                                      fraRejillaAutorizados})
        w->hide();
    fraCargo->setEnabled(true);
    fraCargo->show();
    txtCargo->clear();
    txtCargo->setFocus();
}

void frmAutorizados::tlbAutorizados_ButtonClick(const std::string& clave) {
    if (clave == "Atras")
        Unload();
    else if (clave == "Añadir")
        AccionAñadir();
    else if (clave == "Borrar")
        AccionBorrar();
    else
        lista_->AccionComun(clave);
}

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
    if (comprobarEmpresa && EsCifSociedad(cifNif)) {
        Informar(TextoAutorizadoEmpresa);
        return false;
    }
    return true;
}

void frmAutorizados::AccionAñadir() {
    if (!PuedeActuar()) return;
    if (FormularioCargado("frmTerceros")) {
        // Opened from the party window: the natural persons to choose from, in this window.
        for (QWidget* w : std::initializer_list<QWidget*>{grdAutorizados, tlbAutorizados,
                                                          fraTerceroAutorizador, fraRejillaAutorizados})
            w->hide();
        fraAutorizadosAñadir->show();
        IndicarOcupado(true);
        CargarRejillaAutorizadosAñadir();
        IndicarOcupado(false);
        return;
    }
    const auto elegidos = ElegirTerceros(RolTercero::Cualquiera, false, "Seleccionar Tercero");
    if (!elegidos) return;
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
    idElegido_ = t.Id;
    AbrirCargo();
}

void frmAutorizados::tlbAutorizadosAñadir_ButtonClick(const std::string& clave) {
    if (clave != "Atras") {
        candidatos_->AccionComun(clave);
        return;
    }
    fraAutorizadosAñadir->hide();
    const std::vector<int> filas = candidatos_->FilasSeleccionadas();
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
    AbrirCargo();
}

void frmAutorizados::cmdAceptarAutorizadosAñadir_Click() {
    if (!PuedeActuar()) return;
    try {
        oAutorizados->LimpiarCampos();
        oAutorizados->IdTerceroAutorizador(IdTerceroAutorizadorActual);
        oAutorizados->IdTerceroAutorizado(idElegido_);
        oAutorizados->CargoAutorizado(vb::UCase(ventanas::Texto(txtCargo->text())));
        oAutorizados->Añadir(true, 0);
    } catch (const vb::ErrorVB&) {
        InformarError(NombreVentana, "Añadir Tercero Autorizado- cmdAceptarAutorizadoAñadir_Click");
        return;
    }
    fraCargo->hide();
    IndicarOcupado(true);
    CargarRejillaAutorizados();
    IndicarOcupado(false);
    MostrarVistaPrincipal();
}

void frmAutorizados::cmdCancelarAutorizadosAñadir_Click() {
    fraCargo->hide();
    MostrarVistaPrincipal();
}

void frmAutorizados::AccionBorrar() {
    if (!PuedeActuar()) return;
    if (grdAutorizados->FilasSeleccionadas().empty() && grdAutorizados->FilaActual() >= 0)
        grdAutorizados->SeleccionarFila(grdAutorizados->FilaActual());
    const std::vector<ventanas::Rejilla::Marcador> marcadores = grdAutorizados->MarcadoresSeleccionados();
    if (MostrarMensaje(303, std::to_string(marcadores.size()) + " registro(s) de Autorizados") != RespuestaSi)
        return;
    IndicarOcupado(true);
    try {
        for (ventanas::Rejilla::Marcador m : marcadores) {
            const int f = grdAutorizados->FilaDeMarcador(m);
            if (f < 0) continue;
            const double persona = vb::CDbl(grdAutorizados->Valor(f, "IdTercero"));
            if (AutorizadoImplicado(persona, vb::Texto(grdAutorizados->Valor(f, "CifNif")))) continue;
            oAutorizados->Id(vb::CDbl(grdAutorizados->Valor(f, "Id")));
            oAutorizados->Borrar(true);
        }
    } catch (const vb::ErrorVB&) {
        IndicarOcupado(false);
        InformarError(NombreVentana, "Accion Borrar");
        return;
    }
    CargarRejillaAutorizados();
    IndicarOcupado(false);
}

}  // namespace vexa
