/*
 * Lays out a report once, keeps its pages in documento_ and paints one at a time as an image, with
 * a toolbar for paging, zoom, search, copying, printing and PDF export. Report() runs the layout
 * and resets the page; the page moves go through IrAPagina, and both end in Mostrar, which redraws
 * from documento_, pagina_ and zoom_. Pressing a tool emits ToolbarClick, which the window listens
 * to in order to run its own "Imprimir" tool. That tool reads the print settings of sDocumento, so
 * sDocumento must be set before it is pressed.
 */
#include "shell/frmVisorDocumentos.h"

#include <algorithm>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

#include "ui_frmVisorDocumentos.h"

#include "ado/Literales.h"
#include "informes/Salida.h"
#include "shell/Globales.h"
#include "shell/basImpresion.h"
#include "shell/frmDialogoDeImpresion.h"
#include "shell/frmError.h"
#include "vb/Texto.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

namespace {

constexpr const char* NombreVentana = "frmVisorDocumentos";
// The control's own tools and the window's "Imprimir" both report failures under this procedure
// name.
constexpr const char* ProcedimientoBarra = "acrVisor_ToolbarClick";
// Screen resolution of the pages at zoom 1.
constexpr double PuntosPorPulgada = 96.0;

// The keys of the viewer's tools, shown after their names: a document is paged, zoomed, printed and
// exported from the keyboard alone.
void PonerAtajo(QAction* a) {
    // Tools are matched by their exact caption, so a caption changed where the tool is added must
    // change here too or the tool loses its key. The table is built on the first call, when the
    // application object that the standard keys depend on already exists.
    static const std::pair<const char*, QKeySequence> atajos[] = {
        {"Imprimir", QKeySequence(QKeySequence::Print)},
        {"Imprimir informe", QKeySequence(QKeySequence::Print)},
        {"Copiar", QKeySequence(QKeySequence::Copy)},
        {"Buscar", QKeySequence(QKeySequence::Find)},
        {"Primera", QKeySequence(Qt::CTRL | Qt::Key_Home)},
        {"Anterior", QKeySequence(Qt::Key_PageUp)},
        {"Siguiente", QKeySequence(Qt::Key_PageDown)},
        {"Última", QKeySequence(Qt::CTRL | Qt::Key_End)},
        {"Ampliar", QKeySequence(QKeySequence::ZoomIn)},
        {"Reducir", QKeySequence(QKeySequence::ZoomOut)},
        {"Exportar a PDF", QKeySequence(Qt::CTRL | Qt::Key_E)},
    };
    for (const auto& [nombre, atajo] : atajos) {
        if (a->text() != QString::fromUtf8(nombre)) continue;
        a->setShortcut(atajo);
        a->setToolTip(a->text() + QStringLiteral(" (") + atajo.toString(QKeySequence::NativeText) +
                      QStringLiteral(")"));
    }
}

}  // namespace

// ---- the viewer control

VisorDocumento::VisorDocumento(QWidget* padre) : QWidget(padre) {
    auto* capas = new QVBoxLayout(this);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->setSpacing(0);
    barra_ = new QToolBar(this);
    barra_->setObjectName("barraVisor");
    barra_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    capas->addWidget(barra_);
    area_ = new QScrollArea(this);
    area_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    area_->setBackgroundRole(QPalette::Dark);
    pagina_img_ = new QLabel;
    pagina_img_->setObjectName("imgPagina");
    // The scroll area takes ownership of the label, which is why it has no parent. It does not
    // resize its widget by default, so Mostrar must size the label to each image.
    area_->setWidget(pagina_img_);
    capas->addWidget(area_, 1);
    lblPagina_ = new QLabel(this);
    lblPagina_->setObjectName("lblPagina");
    capas->addWidget(lblPagina_);

    // The order of these calls fixes the positions the public methods take: "Copiar" is 0 and
    // "Exportar a PDF" is 9, until a tool is inserted before them.
    Propia("Copiar", &VisorDocumento::Copiar);
    Propia("Buscar", &VisorDocumento::Buscar);
    Propia("Imprimir informe", &VisorDocumento::ImprimirInforme);
    Propia("Primera", &VisorDocumento::Primera);
    Propia("Anterior", &VisorDocumento::Anterior);
    Propia("Siguiente", &VisorDocumento::Siguiente);
    Propia("Última", &VisorDocumento::Ultima);
    Propia("Ampliar", &VisorDocumento::Ampliar);
    Propia("Reducir", &VisorDocumento::Reducir);
    Propia("Exportar a PDF", &VisorDocumento::ExportarPdf);
    Mostrar();
}

QAction* VisorDocumento::Propia(const char* caption, void (VisorDocumento::*accion)()) {
    auto* a = barra_->addAction(QString::fromUtf8(caption));
    PonerAtajo(a);
    connect(a, &QAction::triggered, this, [this, a, accion] {
        // Listeners run before the tool's own action, so they still see the page and zoom from
        // before the press.
        emit ToolbarClick(a);
        // A tool of the viewer that fails tells the user and leaves the viewer open.
        try {
            (this->*accion)();
        } catch (...) {
            // This must stay inside the catch block, because InformarError takes the exception
            // being handled as its default argument.
            InformarError(NombreVentana, ProcedimientoBarra);
        }
    });
    return a;
}

void VisorDocumento::Report(std::shared_ptr<informes::Informe> informe) {
    // The old pages are dropped before the new layout starts, so a failure in Ejecutar cannot
    // leave documento_ holding the pages of another report. A null report just empties the viewer.
    informe_ = std::move(informe);
    // The preview keeps the one laid-out copy: the report hands it over rather than keeping its own.
    documento_ = informes::Documento{};
    if (informe_) {
        informe_->Ejecutar();
        documento_ = informe_->TomarResultado();
    }
    pagina_ = 0;
    Mostrar();
}

int VisorDocumento::NumeroHerramientas() const {
    return static_cast<int>(barra_->actions().size());
}

QAction* VisorDocumento::Herramienta(int posicion) const {
    const auto acciones = barra_->actions();
    return posicion >= 0 && posicion < acciones.size() ? acciones[posicion] : nullptr;
}

// Gives the first tool with exactly this caption, switched off or not, and nullptr when there is
// none.
QAction* VisorDocumento::HerramientaPorTexto(const std::string& caption) const {
    for (auto* a : barra_->actions())
        if (ventanas::Texto(a->text()) == caption) return a;
    return nullptr;
}

void VisorDocumento::ApagarHerramienta(int posicion) {
    // The tool stays in the toolbar's list, so the positions of the others do not shift. A
    // position out of range is ignored.
    if (auto* a = Herramienta(posicion)) {
        a->setEnabled(false);
        a->setVisible(false);
    }
}

QAction* VisorDocumento::InsertarHerramienta(int posicion, const std::string& caption) {
    auto* a = new QAction(ventanas::QTexto(caption), barra_);
    barra_->insertAction(Herramienta(posicion), a);  // at the end when the position is past the last
    PonerAtajo(a);
    // An inserted tool has no action of its own: whoever listens to ToolbarClick must do the work
    // and handle its failures.
    connect(a, &QAction::triggered, this, [this, a] { emit ToolbarClick(a); });
    return a;
}

void VisorDocumento::IdHerramienta(int posicion, int id) {
    if (auto* a = Herramienta(posicion)) a->setData(id);
}

// The id lives in the action's data. The result 0 covers a tool without an id as well as a
// position out of range.
int VisorDocumento::IdHerramienta(int posicion) const {
    auto* a = Herramienta(posicion);
    return a ? a->data().toInt() : 0;
}

void VisorDocumento::Pulsar(QAction* herramienta) {
    if (herramienta && herramienta->isVisible() && herramienta->isEnabled()) herramienta->trigger();
}

void VisorDocumento::IrAPagina(int pagina) {
    // An empty document must leave here: the upper limit below would be -1, and std::clamp is
    // undefined when it lies under the lower one.
    if (documento_.Paginas() == 0) return;
    // Callers may ask for a page past either end. With 5 pages, "Siguiente" on the last one asks
    // for 5 and stays on 4.
    pagina_ = std::clamp(pagina, 0, documento_.Paginas() - 1);
    Mostrar();
}

void VisorDocumento::Mostrar() {
    const int paginas = documento_.Paginas();
    if (paginas == 0) {
        pagina_img_->clear();
        lblPagina_->clear();
        return;
    }
    // Only the page on screen is painted, so long reports open at once.
    const QImage img = informes::ImagenPagina(documento_, pagina_, PuntosPorPulgada * zoom_);
    pagina_img_->setPixmap(QPixmap::fromImage(img));
    // At zoom 1.25 the page is painted at 120 dots per inch, and the label grows with it so that
    // the scroll bars fit the new size.
    pagina_img_->resize(img.size());
    lblPagina_->setText(QStringLiteral(" Página %1 de %2").arg(pagina_ + 1).arg(paginas));
}

void VisorDocumento::Copiar() {
    if (documento_.Paginas() == 0) return;
    // The copy is painted afresh at a fixed resolution, so the zoom on screen does not affect it.
    QGuiApplication::clipboard()->setImage(informes::ImagenPagina(documento_, pagina_, 150));
}

void VisorDocumento::Buscar() {
    auto texto = ventanas::UI().InputBox("Texto a buscar:", "Buscar", buscado_);
    // A cancelled or empty box leaves buscado_ alone, so the previous text is offered again next
    // time.
    if (!texto || texto->empty()) return;
    buscado_ = *texto;
    const int paginas = documento_.Paginas();
    // The search starts on the page after the current one and wraps round, trying the current page
    // last. With 3 pages and pagina_ 1 it visits 2, 0 and 1. With no pages the loop is skipped, so
    // the remainder never divides by zero.
    for (int i = 1; i <= paginas; ++i) {
        const int p = (pagina_ + i) % paginas;
        for (const auto* t : documento_.Textos(p))
            if (vb::InStr(1, t->texto, buscado_, true) > 0) {
                IrAPagina(p);
                return;
            }
    }
    ventanas::UI().MsgBox("No se ha encontrado el texto \"" + buscado_ + "\".", ventanas::vbInformation);
}

void VisorDocumento::ImprimirInforme() {
    // The vexa:: is needed, since the member of the same name hides the free function that prints.
    if (informe_) vexa::ImprimirInforme(*informe_);
}

void VisorDocumento::Ampliar() {
    // Steps multiply, so from 1.0 the zoom goes 1.25, 1.5625 and so on; the seventh press would
    // give about 4.77 and is held at 4.0. Reducing from there gives 3.2, not the step before.
    zoom_ = std::min(zoom_ * 1.25, 4.0);
    Mostrar();
}

void VisorDocumento::Reducir() {
    zoom_ = std::max(zoom_ / 1.25, 0.25);
    Mostrar();
}

void VisorDocumento::ExportarPdf() {
    if (informe_) ExportarInformePdfConDialogo(*informe_);
}

// ---- the window

frmVisorDocumentos::frmVisorDocumentos(QWidget* padre)
    : ventanas::Ventana(padre), ui_(std::make_unique<Ui::frmVisorDocumentos>()) {
    ui_->setupUi(this);
    acrVisor = ui_->acrVisor;
    // A page is read better large: the preview can be resized and maximised.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinMaxButtonsHint);
    // Proteger wraps the call so that a failure does not travel up through Qt's signal delivery.
    connect(acrVisor, &VisorDocumento::ToolbarClick, this,
            [this](QAction* Tool) { ventanas::Proteger([&] { acrVisor_ToolbarClick(Tool); }); });
}

void frmVisorDocumentos::keyPressEvent(QKeyEvent* e) {
    // Esc closes the preview, wherever the focus is inside it (no button of its own stands for it).
    if (e->key() == Qt::Key_Escape && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Esc with Shift, Ctrl or Alt held does not count and goes on to the base class.
        e->accept();
        ventanas::Proteger([this] { Unload(); });
        return;
    }
    ventanas::Ventana::keyPressEvent(e);
}

// Defined here because the header only declares Ui::frmVisorDocumentos, and the unique_ptr needs
// the complete type to delete it.
frmVisorDocumentos::~frmVisorDocumentos() = default;

void frmVisorDocumentos::Form_Load() {
    move(ventanas::Twips(-30), ventanas::Twips(570));
}

void frmVisorDocumentos::acrVisor_ToolbarClick(QAction* Tool) {
    // Only the program's own tool: the viewer's tools keep their own behaviour.
    if (ventanas::Texto(Tool->text()) != "Imprimir") return;
    try {
        oConfiguracionImpresos->LeerFila("Numero_Documento = " + ado::SqlTexto(std::string_view(sDocumento)),
                                         true);
        // The report in the viewer is preferred; InformeEnCurso is used only when the viewer holds
        // none.
        informes::Informe& informe = acrVisor->Report() ? *acrVisor->Report() : InformeEnCurso();
        if (!oConfiguracionImpresos->DialogoImpresion()) {
            informe.Printer.Copies = CopiasValidas(oConfiguracionImpresos->NumeroCopias());
            // With nothing printed (no printer) the preview stays.
            if (vexa::ImprimirInforme(informe)) Unload();
            return;
        }
        // The dialog and this method share globals: the configured number of copies goes in here,
        // and after the dialog closes the copies, collation, file choice and acceptance are read
        // back from them.
        NumeroCopiasImpresion = oConfiguracionImpresos->NumeroCopias();
        {
            frmDialogoDeImpresion dialogo;
            dialogo.ShowModal();
        }
        // Without acceptance nothing is printed or exported. On this path the preview stays open
        // even after printing, unlike the path without a dialog.
        if (!ImpresionAceptada) return;
        if (!ImprimirEnArchivo) {
            informe.Printer.Copies = CopiasValidas(NumeroCopiasImpresion);
            informe.Printer.Collate = IntercalarImpresion;
            vexa::ImprimirInforme(informe);
        } else {
            ExportarInformePdfConDialogo(informe);
        }
    } catch (...) {
        InformarError(NombreVentana, ProcedimientoBarra);
    }
}

}  // namespace vexa
