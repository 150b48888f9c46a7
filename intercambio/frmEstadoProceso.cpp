#include "intercambio/frmEstadoProceso.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWindow>
#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <fstream>

#include "intercambio/basCarpetasPaquetes.h"
#include "intercambio/basEstadoProceso.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "ventanas/Eventos.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

bool EstadoProcesoMostrado = false;

namespace {

QPointer<frmEstadoProceso> ventana;

frmEstadoProceso& Abierta() {
    if (!ventana) ventana = new frmEstadoProceso();
    return *ventana;
}

std::string Sello() {
    return vb::Format(vb::Variant(vb::Now()), "ddmmyyyyhhnnss");
}

// The rows of a list, one line each, as the package folder's other text files are written.
void EscribirLista(const QListWidget* lista, const std::filesystem::path& fichero) {
    std::ofstream f(fichero, std::ios::binary);
    for (int i = 0; i < lista->count(); ++i)
        f << vb::ACp1252(ventanas::Texto(lista->item(i)->text())) << "\r\n";
    f.close();
    if (!f)
        throw std::runtime_error("No se pudo escribir el fichero " + fichero.filename().string() +
                                 " en la carpeta " + fichero.parent_path().string() + ".");
}

// A line wider than its list wraps at the list's width, however wide the window. The list lays out
// every line again each time lines join it: a line that surely fits is given one line's height
// from the widths of its characters, and only a longer one is laid out as text.
class LineaPartida : public QStyledItemDelegate {
public:
    explicit LineaPartida(QListWidget* lista) : QStyledItemDelegate(lista), lista_(lista) {}

    QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override {
        // The option is copied only for a line that may not fit: copying its font and palette for
        // every line would cost more than the rest of the measure.
        const int anchoLista = std::max(1, lista_->viewport()->width());
        if (opcion.fontMetrics.height() != medidas_.alto) Medir(opcion);
        const QString texto = indice.data(Qt::DisplayRole).toString();
        // Generous room for kerning and the item's margins.
        int ancho = 4 * medidas_.anchoMaximo + 2 * medidas_.margen;
        for (const QChar c : texto) {
            if (c.unicode() >= medidas_.avance.size() || ancho > anchoLista) {
                ancho = INT_MAX;
                break;
            }
            ancho += medidas_.avance[c.unicode()];
        }
        if (ancho <= anchoLista) return {anchoLista, medidas_.unaLinea};
        QStyleOptionViewItem o(opcion);
        o.rect.setWidth(anchoLista);
        o.features |= QStyleOptionViewItem::WrapText;
        return QStyledItemDelegate::sizeHint(o, indice);
    }

private:
    // The advance of each Latin-1 character and a line's height in the list's font.
    void Medir(const QStyleOptionViewItem& o) const {
        medidas_.alto = o.fontMetrics.height();
        medidas_.anchoMaximo = 0;
        for (std::size_t c = 0; c < medidas_.avance.size(); ++c) {
            medidas_.avance[c] = o.fontMetrics.horizontalAdvance(QChar(static_cast<char16_t>(c)));
            medidas_.anchoMaximo = std::max(medidas_.anchoMaximo, medidas_.avance[c]);
        }
        QStyleOptionViewItem corta(o);
        corta.text = QStringLiteral("X");
        corta.features |= QStyleOptionViewItem::HasDisplay;
        const QSize una = lista_->style()->sizeFromContents(QStyle::CT_ItemViewItem, &corta, QSize(), lista_);
        medidas_.unaLinea = una.height();
        medidas_.margen = std::max(0, una.width() - o.fontMetrics.horizontalAdvance(QChar(u'X')));
    }

    QListWidget* lista_;
    mutable struct {
        int alto = -1, anchoMaximo = 0, unaLinea = 0, margen = 0;
        std::array<int, 256> avance{};
    } medidas_;
};

// Drops the clerk's input to every window but `propia` (its "Cancelar", Esc, its close box).
class SoloEstaVentana : public QObject {
public:
    explicit SoloEstaVentana(QWidget* propia) : propia_(propia) {}

    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // A window closed by the program itself is no input.
        if (!EsEntrada(evento->type()) || (evento->type() == QEvent::Close && !evento->spontaneous()))
            return false;
        if (auto* w = qobject_cast<QWidget*>(objeto)) return w != propia_ && !propia_->isAncestorOf(w);
        if (auto* ventana = qobject_cast<QWindow*>(objeto)) return ventana != propia_->windowHandle();
        return true;
    }

private:
    static bool EsEntrada(QEvent::Type t) {
        switch (t) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TabletPress:
            case QEvent::TabletRelease:
            case QEvent::InputMethod:
            case QEvent::Drop:
            case QEvent::Close:
                return true;
            default:
                return false;
        }
    }

    QWidget* propia_;
};

}  // namespace

frmEstadoProceso::frmEstadoProceso(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    // A line wider than the window wraps in its list; a list of tens of thousands of lines measures
    // only the long ones.
    for (QListWidget* lista : {caja1, caja2}) {
        lista->setWordWrap(true);
        lista->setResizeMode(QListView::Adjust);
        lista->setTextElideMode(Qt::ElideNone);
        lista->setItemDelegate(new LineaPartida(lista));
    }
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    ventanas::AlHacerClic(cmdAceptar, [this] { cmdAceptar_Click(); });
    ventanas::AlHacerClic(cmdCopiar, [this] { cmdCopiar_Click(); });
}

frmEstadoProceso::~frmEstadoProceso() {
    EstadoProcesoMostrado = false;
}

void frmEstadoProceso::Form_Deactivate() {
    EstadoProcesoMostrado = false;
}

void frmEstadoProceso::Form_Unload(bool&) {
    EstadoProcesoMostrado = false;
    // The next process starts with an empty window.
    for (QStringList& lineas : pendientes_) lineas.clear();
    caja1->clear();
    caja2->clear();
    BarraProgreso->setValue(0);
    ReiniciarEstadoProceso();
}

void frmEstadoProceso::cmdAceptar_Click() {
    if (esperando_) {
        // While a slow folder is waited for, the button stops the wait; the process then ends as usual.
        DejarDeEsperarCarpetas();
        cmdAceptar->setEnabled(false);
        return;
    }
    Unload();
}

bool frmEstadoProceso::ConsentirSalida() {
    if (esperando_) {
        if (cmdAceptar->isEnabled()) cmdAceptar_Click();
        return false;
    }
    return ventanas::Ventana::ConsentirSalida();
}

void frmEstadoProceso::Espera(bool esperando) {
    esperando_ = esperando;
    if (esperando) textoAceptar_ = cmdAceptar->text();
    cmdAceptar->setText(esperando ? ventanas::QTexto("Cancelar") : textoAceptar_);
    cmdAceptar->setEnabled(esperando);
    if (esperando) {
        // Only this window takes the clerk's input while the disk is waited for: the keyboard comes
        // here too, so Esc or the space bar reach "Cancelar" wherever the focus was.
        raise();
        activateWindow();
        cmdAceptar->setFocus();
    }
    Refrescar(true);
}

void frmEstadoProceso::Atender() {
    Volcar();
    SoloEstaVentana filtro(this);
    QCoreApplication::instance()->installEventFilter(&filtro);
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&filtro);
}

void frmEstadoProceso::cmdCopiar_Click() {
    try {
        const std::filesystem::path carpeta = CarpetaPaquetes();
        const std::filesystem::path correctos = carpeta / ("SucesosCorrectos" + Sello() + ".txt");
        EscribirLista(caja1, correctos);
        const std::filesystem::path incorrectos = carpeta / ("sucesosIncorrectos" + Sello() + ".txt");
        EscribirLista(caja2, incorrectos);
        // The paths as this system writes them, so the user can find both files.
        ventanas::UI().MsgBox(
            "Han sido creados los ficheros: " + correctos.string() + " y " + incorrectos.string() + ".",
            ventanas::vbOKOnly);
    } catch (const std::exception& e) {
        // The window stays, with its lines, so the user can copy again once the folder is right.
        ventanas::Avisar(e.what(), ventanas::vbCritical);
        return;
    }
    Unload();
}

void frmEstadoProceso::Linea(const std::string& texto, bool correcta) {
    if (!EstadoProcesoMostrado || !isVisible()) {
        // Over the window that started the process, also when it was left open behind it.
        Show();
        raise();
        EstadoProcesoMostrado = true;
        cmdCopiar->setEnabled(false);
        cmdAceptar->setEnabled(false);
    }
    // Lines join their list in batches: one insertion of many lines costs a list little more than one
    // of a single line. Whatever shows the window next (its painting, a box asking the clerk) first
    // takes the batch in.
    (correcta ? pendientes_[0] : pendientes_[1]).append(ventanas::QTexto(texto));
    if (!volcadoPedido_) {
        volcadoPedido_ = true;
        QMetaObject::invokeMethod(
            this, [this] { Volcar(); }, Qt::QueuedConnection);
    }
    Refrescar(false);
}

void frmEstadoProceso::Volcar() {
    volcadoPedido_ = false;
    QListWidget* cajas[] = {caja1, caja2};
    for (int i = 0; i < 2; ++i) {
        if (pendientes_[i].isEmpty()) continue;
        cajas[i]->addItems(pendientes_[i]);
        pendientes_[i].clear();
        cajas[i]->setCurrentRow(cajas[i]->count() - 1);
        cajas[i]->scrollToBottom();
    }
}

void frmEstadoProceso::Finalizar() {
    // A question asked during the process raised the window that asked it over this one: the end
    // of the process shows its lines on top again.
    raise();
    // A busy bar would say that something still runs: one that ended busy (a check that refused the
    // package) stays empty.
    if (BarraProgreso->maximum() == 0) BarraProgreso->setMaximum(1);
    Refrescar(true);
    cmdCopiar->setEnabled(true);
    cmdAceptar->setEnabled(true);
}

void frmEstadoProceso::Barra(long valor, long maximo) {
    // The bar measures its text at every value it is given and paints the window at once when its
    // percentage changes: it gets only the steps that change the percentage it shows, and is painted
    // with the lines.
    const auto porcentaje = [&](long v) { return maximo > 0 ? v * 100 / maximo : v; };
    const bool rango = BarraProgreso->maximum() != maximo;
    if (rango || porcentaje(BarraProgreso->value()) != porcentaje(valor)) {
        BarraProgreso->setUpdatesEnabled(false);
        BarraProgreso->setMaximum(static_cast<int>(maximo));
        BarraProgreso->setValue(static_cast<int>(valor));
        BarraProgreso->setUpdatesEnabled(true);
    }
    // A new range shows at once: a busy bar while a check runs.
    Refrescar(rango);
}

void frmEstadoProceso::Refrescar(bool ahora) {
    const auto inicio = std::chrono::steady_clock::now();
    if (!ahora && inicio < siguiente_) return;
    Volcar();
    // The export and import run on this thread: the lines and the bar are painted between their
    // records, while clicks wait for the end. The pause grows with the cost of painting, so that
    // painting never takes more than a fifth of the time.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const auto fin = std::chrono::steady_clock::now();
    siguiente_ = fin + std::max<std::chrono::steady_clock::duration>(std::chrono::milliseconds(100),
                                                                     4 * (fin - inicio));
}

void InstalarVentanaEstadoProceso() {
    InstalarObservadorEstadoProceso({
        [](const std::string& texto, bool correcta) { Abierta().Linea(texto, correcta); },
        [] { Abierta().Finalizar(); },
        [](long valor, long maximo) { Abierta().Barra(valor, maximo); },
        [](bool esperando) { Abierta().Espera(esperando); },
        [] {
            // With no window yet there is nothing the clerk could press.
            if (ventana)
                ventana->Atender();
            else
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
    });
}

frmEstadoProceso* VentanaEstadoProceso() {
    return ventana.data();
}

}  // namespace vexa
