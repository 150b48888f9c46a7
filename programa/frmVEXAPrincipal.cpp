#include "programa/frmVEXAPrincipal.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <functional>

#include "administracion/basAdministracion.h"
#include "configuracion/ConfiguracionLocal.h"
#include "intercambio/basVentanasIntercambio.h"
#include "produccion/frmBalas.h"
#include "produccion/frmLibroBalas.h"
#include "produccion/frmLotes.h"
#include "productos/frmContabilidadProductos.h"
#include "productos/frmLibroProductosDesmotacion.h"
#include "programa/Terminacion.h"
#include "programa/frmLogon.h"
#include "recepcion/frmRecepcionAlgodon.h"
#include "registro/basRegistro.h"
#include "shell/Globales.h"
#include "shell/basMensajes.h"
#include "shell/basVEXA.h"
#include "shell/frmError.h"
#include "terceros/basContratos.h"
#include "terceros/basTerceros.h"
#include "ui_frmVEXAPrincipal.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "ventanas/Configuracion.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

namespace {

frmVEXAPrincipal* instancia = nullptr;

using Accion = std::function<void(frmVEXAPrincipal&)>;

struct EntradaMenu {
    const char* nombre;
    Derecho derecho;
    bool submenu;
    Accion accion;  // none: the entry's window does not exist yet
};

// Every entry of the menu bar: the right it needs and what it does. An item without an action stays
// disabled; the issue that builds its window gives it one here.
const std::vector<EntradaMenu>& TablaMenu() {
    using D = Derecho;
    static const std::vector<EntradaMenu> tabla = {
        {"mnuArchivo", D::Ninguno, true, {}},
        {"mnuImportacion", D::ImportacionExportacion, false, [](frmVEXAPrincipal&) { MostrarPaquetes(0); }},
        {"mnuExportacion", D::ImportacionExportacion, false, [](frmVEXAPrincipal&) { MostrarPaquetes(1); }},
        {"mnuCierreDelDia", D::ImportacionExportacion, false,
         [](frmVEXAPrincipal&) { MostrarCierreDelDia(); }},
        {"mnuSalir", D::Ninguno, false, [](frmVEXAPrincipal& f) { f.mnuSalir_Click(); }},
        {"mnuRecepcion", D::Recepcion, true, {}},
        {"mnuBoleta", D::Recepcion, false, [](frmVEXAPrincipal&) { MostrarRecepcionAlgodon(); }},
        {"mnuRelacionDeEntradas", D::Recepcion, false,
         [](frmVEXAPrincipal&) { MostrarRelacionDeEntradas(); }},
        {"mnuDesmotacion", D::ProductosDesmotacion, true, {}},
        {"mnuProductos", D::ProductosDesmotacion, true, {}},
        {"mnuBalas", D::ProductosDesmotacion, false, [](frmVEXAPrincipal&) { MostrarBalas(); }},
        {"mnuLotes", D::ProductosDesmotacion, false, [](frmVEXAPrincipal&) { MostrarLotes(); }},
        {"mnuLibrosBalas", D::ProductosDesmotacion, true, {}},
        {"mnuFibra", D::ProductosDesmotacion, false, [](frmVEXAPrincipal&) { MostrarLibroBalas(true); }},
        {"mnuFibrilla", D::ProductosDesmotacion, false, [](frmVEXAPrincipal&) { MostrarLibroBalas(false); }},
        {"mnuContabilidad", D::ContabilidadProductos, true, {}},
        {"mnuAlgodonSinDesmotar", D::ContabilidadProductos, false,
         [](frmVEXAPrincipal&) { MostrarContabilidadAlgodon(); }},
        {"mnuProductosDesmotacion", D::ContabilidadProductos, false,
         [](frmVEXAPrincipal&) { MostrarContabilidadProductos(); }},
        {"mnuLibros", D::ContabilidadProductos, true, {}},
        {"mnuLibroAlgodonBruto", D::ContabilidadProductos, false,
         [](frmVEXAPrincipal&) { MostrarLibroContabilidadAlgodon(); }},
        {"mnuLibroProductos", D::ContabilidadProductos, false,
         [](frmVEXAPrincipal&) { MostrarLibroProductosDesmotacion(); }},
        {"mnuMantenimiento", D::Ninguno, true, {}},
        {"mnuConfiguracion", D::Configuracion, true, {}},
        {"mnuDesmotadora", D::Configuracion, false,
         [](frmVEXAPrincipal&) { MostrarMantenimientoConfiguracion(); }},
        {"mnuAlmacenes", D::Configuracion, false, [](frmVEXAPrincipal&) { MostrarMantenimientoAlmacenes(); }},
        {"mnuConfiguracionImpresion", D::Configuracion, false,
         [](frmVEXAPrincipal&) { MostrarConfiguracionImpresion(); }},
        {"mnuConfiguracionLocal", D::Administrador, true, {}},
        {"mnuAnadirDesmotadora", D::Administrador, false,
         [](frmVEXAPrincipal& f) { f.mnuAnadirDesmotadora_Click(); }},
        {"mnuEliminarConfiguracionLocal", D::Administrador, false,
         [](frmVEXAPrincipal& f) { f.mnuEliminarConfiguracionLocal_Click(); }},
        {"mnuTerceros", D::Ninguno, false, [](frmVEXAPrincipal&) { MostrarTerceros(); }},
        {"mnuContratos", D::Ninguno, false, [](frmVEXAPrincipal&) { MostrarContratos(); }},
        {"mnuUsuarios", D::Administrador, false, [](frmVEXAPrincipal&) { MostrarMantenimientoUsuarios(); }},
        {"mnuAyuda", D::Ninguno, true, {}},
        {"mnuAyudaVEXADesmotadora", D::Ninguno, false,
         [](frmVEXAPrincipal& f) { f.mnuAyudaVEXADesmotadora_Click(); }},
        {"mnuAcercaDe", D::Ninguno, false, [](frmVEXAPrincipal& f) { f.mnuAcercaDe_Click(); }},
    };
    return tabla;
}

const EntradaMenu* Entrada(std::string_view nombre) {
    for (const auto& e : TablaMenu())
        if (nombre == e.nombre) return &e;
    return nullptr;
}

// Texts of the panels at design time; 2, 5 and 7 are narrow separators.
const char* const TextosPanel[8] = {"Campaña", "", "Código Factoría", "Denominación Factoría", "",
                                    "Usuario", "", "Mensaje"};
const int AnchosPanel[8] = {110, 8, 110, 0, 8, 110, 8, 160};

std::string Valor(std::string_view clave) {
    return vb::Texto(ColConfiguracion.Obtener(clave));
}

}  // namespace

const std::vector<std::string>& NombresMenu() {
    static const std::vector<std::string> nombres = [] {
        std::vector<std::string> n;
        for (const auto& e : TablaMenu()) n.emplace_back(e.nombre);
        return n;
    }();
    return nombres;
}

Derecho DerechoDeMenu(std::string_view nombre) {
    const EntradaMenu* e = Entrada(nombre);
    return e ? e->derecho : Derecho::Administrador;
}

bool MenuDisponible(std::string_view nombre) {
    const EntradaMenu* e = Entrada(nombre);
    return e && (e->submenu || static_cast<bool>(e->accion));
}

frmVEXAPrincipal::frmVEXAPrincipal(QWidget* padre)
    : ventanas::VentanaPrincipal(padre), ui_(std::make_unique<Ui::frmVEXAPrincipal>()) {
    ui_->setupUi(this);
    instancia = this;
    barEstado = ui_->barEstado;
    mnuArchivo = ui_->mnuArchivo;
    mnuImportacion = ui_->mnuImportacion;
    mnuExportacion = ui_->mnuExportacion;
    mnuCierreDelDia = ui_->mnuCierreDelDia;
    mnuSalir = ui_->mnuSalir;
    mnuRecepcion = ui_->mnuRecepcion;
    mnuBoleta = ui_->mnuBoleta;
    mnuRelacionDeEntradas = ui_->mnuRelacionDeEntradas;
    mnuDesmotacion = ui_->mnuDesmotacion;
    mnuProductos = ui_->mnuProductos;
    mnuBalas = ui_->mnuBalas;
    mnuLotes = ui_->mnuLotes;
    mnuLibrosBalas = ui_->mnuLibrosBalas;
    mnuFibra = ui_->mnuFibra;
    mnuFibrilla = ui_->mnuFibrilla;
    mnuContabilidad = ui_->mnuContabilidad;
    mnuAlgodonSinDesmotar = ui_->mnuAlgodonSinDesmotar;
    mnuProductosDesmotacion = ui_->mnuProductosDesmotacion;
    mnuLibros = ui_->mnuLibros;
    mnuLibroAlgodonBruto = ui_->mnuLibroAlgodonBruto;
    mnuLibroProductos = ui_->mnuLibroProductos;
    mnuMantenimiento = ui_->mnuMantenimiento;
    mnuConfiguracion = ui_->mnuConfiguracion;
    mnuDesmotadora = ui_->mnuDesmotadora;
    mnuAlmacenes = ui_->mnuAlmacenes;
    mnuConfiguracionImpresion = ui_->mnuConfiguracionImpresion;
    mnuConfiguracionLocal = ui_->mnuConfiguracionLocal;
    mnuAnadirDesmotadora = ui_->mnuAnadirDesmotadora;
    mnuEliminarConfiguracionLocal = ui_->mnuEliminarConfiguracionLocal;
    mnuTerceros = ui_->mnuTerceros;
    mnuContratos = ui_->mnuContratos;
    mnuUsuarios = ui_->mnuUsuarios;
    mnuAyuda = ui_->mnuAyuda;
    mnuAyudaVEXADesmotadora = ui_->mnuAyudaVEXADesmotadora;
    mnuAcercaDe = ui_->mnuAcercaDe;
    // The separator lines carry their menu names too, in the order they stand in their menu.
    const std::pair<QMenu*, std::vector<const char*>> separadores[] = {
        {mnuArchivo, {"mnuSeparador3", "mnuSeparador2"}}, {mnuRecepcion, {"mnuSeparador"}}};
    for (const auto& [menu, nombres] : separadores) {
        std::size_t i = 0;
        for (QAction* a : menu->actions())
            if (a->isSeparator() && i < nombres.size()) a->setObjectName(QString::fromLatin1(nombres[i++]));
    }

    for (int i = 0; i < 8; ++i) {
        auto* panel = new QLabel(QString::fromUtf8(TextosPanel[i]), barEstado);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        if (AnchosPanel[i] > 0) panel->setMinimumWidth(AnchosPanel[i]);
        barEstado->addWidget(panel, AnchosPanel[i] == 0 ? 1 : 0);
        paneles_[i] = panel;
    }
    barEstado->setSizeGripEnabled(false);

    // Each command checks the right again where it runs, not only through the menu's state.
    for (const EntradaMenu& e : TablaMenu()) {
        if (e.submenu || !e.accion) continue;
        QAction* a = Menu(e.nombre);
        const EntradaMenu* entrada = &e;
        connect(a, &QAction::triggered, this, [this, entrada] {
            ventanas::Proteger([&] {
                // What is open to every user ("Salir" among them) is never refused, not even to a
                // user switched off meanwhile; the windows it opens check before they write.
                if (entrada->derecho == Derecho::Ninguno || ComprobarDerecho(entrada->derecho))
                    entrada->accion(*this);
            });
        });
    }
    setWindowState(Qt::WindowMaximized);
    ventanas::RegistrarIndicadorOcupado([](bool ocupado) {
        if (frmVEXAPrincipal* p = Instancia()) p->TextoPanel(8, ocupado ? TextoOcupado : "");
    });
}

frmVEXAPrincipal::~frmVEXAPrincipal() {
    if (instancia != this) return;
    instancia = nullptr;
    ventanas::RegistrarIndicadorOcupado({});
}

frmVEXAPrincipal* frmVEXAPrincipal::Instancia() {
    return instancia;
}

QAction* frmVEXAPrincipal::Menu(std::string_view nombre) const {
    const QString n = ventanas::QTexto(nombre);
    if (auto* m = findChild<QMenu*>(n)) return m->menuAction();
    return findChild<QAction*>(n);
}

std::string frmVEXAPrincipal::TextoPanel(int panel) const {
    if (panel < 1 || panel > 8) return {};
    return ventanas::Texto(paneles_[panel - 1]->text());
}

void frmVEXAPrincipal::TextoPanel(int panel, const std::string& texto) {
    if (panel < 1 || panel > 8) return;
    paneles_[panel - 1]->setText(ventanas::QTexto(texto));
    // Long operations run on this thread: show the text before they start.
    if (isVisible()) paneles_[panel - 1]->repaint();
}

void frmVEXAPrincipal::Form_Load() {
    // A configuration row that cannot be read leaves the design texts in the panels; the rights still
    // apply.
    try {
        if (LeerConfiguracionVEXADesmotadora()) {
            const std::string campana = Valor("Campaña");
            TextoPanel(1, campana + "/" + vb::Format(vb::Variant(vb::Val(campana) + 1), "0000"));
            TextoPanel(3, Valor("Codigo_Factoria"));
            TextoPanel(4, vb::RTrim(Valor("Denominacion_Factoria")));
            TextoPanel(6, oUsuarios ? oUsuarios->Codigo() : UsuarioSesion.Codigo);
        } else {
            MostrarMensaje(101);
        }
    } catch (const vb::ErrorVB&) {
        InformarError("frmVEXAPrincipal", "Form_Load");
    }
    AplicarDerechos();
}

void frmVEXAPrincipal::AplicarDerechos() {
    // Read once: a change to the user's rights shows from the next start.
    for (const EntradaMenu& e : TablaMenu())
        if (QAction* a = Menu(e.nombre)) a->setEnabled(TieneDerecho(e.derecho) && MenuDisponible(e.nombre));
}

void frmVEXAPrincipal::Form_QueryUnload(bool& Cancel, int UnloadMode) {
    // The close box ends the program as "&Salir" does, so no window shown without waiting is left
    // running without the main window.
    if (UnloadMode == ventanas::vbFormControlMenu) {
        Cancel = true;
        QTimer::singleShot(0, this, [] { ventanas::Proteger([] { CerrarAplicacion(); }); });
    }
}

void frmVEXAPrincipal::mnuSalir_Click() {
    CerrarAplicacion();
}

void frmVEXAPrincipal::mnuAnadirDesmotadora_Click() {
    // The gin is offered from the next start; the open database stays.
    AnadirFactoriaLocal();
}

void frmVEXAPrincipal::mnuEliminarConfiguracionLocal_Click() {
    if (MostrarMensaje(265) != RespuestaSi) return;
    try {
        ventanas::DeleteSetting(configuracion::AplicacionConfiguracion);
    } catch (const std::exception&) {
        // Nothing is reported: the next start asks for the database anyway.
    }
}

void frmVEXAPrincipal::mnuAyudaVEXADesmotadora_Click() {
    ventanas::UI().MsgBox(TextoOpcionNoDisponible, ventanas::vbInformation);
}

void frmVEXAPrincipal::mnuAcercaDe_Click() {
    const std::string texto =
        "Versión Aplicación: " + std::to_string(VersionMayor) + "." + std::to_string(VersionMenor) + "\r" +
        "Versión BD y Revisión: " + Valor("VersionBD") + " / " + Valor("UltimoParcheBD");
    ventanas::UI().MsgBox(texto, ventanas::vbInformation);
}

void CerrarAplicacion() {
    using ventanas::Formulario;
    // Work under way (an import, an export): the user says whether to leave anyway.
    if (ventanas::UI().CursorEstaOcupado() &&
        ventanas::UI().MsgBox(TextoSalirConTrabajoEnCurso, ventanas::vbYesNo | ventanas::vbQuestion |
                                                               ventanas::vbDefaultButton2) != ventanas::vbYes)
        return;
    std::size_t n = Formulario::Cargados().size();
    while (n > 0) {
        // A window's unload may have taken others with it.
        n = std::min(n, Formulario::Cargados().size());
        if (n == 0) break;
        Formulario::Cargados()[n - 1]->Unload();
        if (Formulario::Cargados().size() == n) return;  // it refused
        --n;
    }
    // Every window of ours is gone: nothing left on screen (a box that was open over one of them, a
    // window that is no form of ours) keeps the program running, hidden.
    TerminarEjecucion();
}

}  // namespace vexa
