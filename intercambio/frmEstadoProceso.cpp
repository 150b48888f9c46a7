#include "intercambio/frmEstadoProceso.h"

#include <fcntl.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QListWidget>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWindow>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

#include "intercambio/basCarpetasPaquetes.h"
#include "intercambio/basEstadoProceso.h"
#include "intercambio/basPaquetes.h"
#include "vb/Ficheros.h"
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
std::string TextoLista(const QListWidget* lista) {
    std::string r;
    for (int i = 0; i < lista->count(); ++i)
        r += vb::ACp1252(ventanas::Texto(lista->item(i)->text())) + "\r\n";
    return r;
}

// What a copy of the lines did on the disk: the files it gave their name, or why it could not.
struct CopiaLineas {
    std::vector<std::filesystem::path> nombrados;
    std::string fallo;
};

// Writes each file whole under a hidden name created for it alone and, once all are written, gives them
// their names, never over another file: all of them, or none (what it made is removed on a failure, and
// from the moment `detenida` is set). Runs in the disk's worker: it touches only its own copies.
CopiaLineas CopiarLineas(const std::vector<std::pair<std::filesystem::path, std::string>>& ficheros,
                         const OperacionesDisco& disco, const std::shared_ptr<std::atomic<bool>>& detenida) {
    CopiaLineas r;
    std::vector<std::filesystem::path> temporales;
    const auto deshacer = [&] {
        for (const auto& t : temporales)
            if (!t.empty()) disco.Quitar(t);
        for (const auto& n : r.nombrados) disco.Quitar(n);
        r.nombrados.clear();
    };
    const auto fallar = [&](long numero, const char* accion, const std::filesystem::path& f, int e) {
        deshacer();
        r.fallo = vb::ErrorDeFichero(numero, "cmdCopiar", accion, f, e).descripcion;
        return r;
    };
    for (const auto& [final, bytes] : ficheros) {
        const std::filesystem::path temporal = vb::RutaTemporal(final);
        errno = 0;
        const int fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) return fallar(75, "crear", final, errno != 0 ? errno : EIO);
        ::close(fd);
        temporales.push_back(temporal);
        std::ofstream f(temporal, std::ios::binary | std::ios::in | std::ios::out);
        int e = f ? disco.Escribir(f, bytes) : (errno != 0 ? errno : EIO);
        f.close();
        if (e == 0 && !f) e = EIO;
        if (e == 0) e = disco.Sincronizar(temporal);
        if (e != 0) return fallar(61, "escribir", final, e);
    }
    for (std::size_t i = 0; i < ficheros.size(); ++i) {
        if (*detenida) {
            deshacer();
            return r;
        }
        // Never over a file already there under that name.
        if (const int e = disco.Renombrar(temporales[i], ficheros[i].first))
            return fallar(75, e == EEXIST ? "crear" : "escribir", ficheros[i].first, e);
        temporales[i].clear();
        r.nombrados.push_back(ficheros[i].first);
    }
    vb::SincronizarEnDisco(ficheros.front().first.parent_path(), true);
    return r;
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
    if (esperando == esperando_) return;
    esperando_ = esperando;
    if (esperando) {
        textoAceptar_ = cmdAceptar->text();
        habilitados_ = {cmdAceptar->isEnabled(), cmdCopiar->isEnabled()};
    }
    cmdAceptar->setText(esperando ? ventanas::QTexto("Cancelar") : textoAceptar_);
    // While waiting only "Cancelar" answers: a copy of the lines started then would run inside the act
    // being waited for. The buttons are as they were once the wait ends.
    cmdAceptar->setEnabled(esperando || habilitados_.first);
    cmdCopiar->setEnabled(!esperando && habilitados_.second);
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
    std::filesystem::path correctos, incorrectos;
    // A wait told in the lists adds its lines: a window whose process had ended is ended again, its buttons
    // as they were.
    struct Terminada {
        bool antes = EstadoProcesoActual().Finalizado;
        ~Terminada() {
            if (antes && !EstadoProcesoActual().Finalizado) FinalizarEstadoProceso();
        }
    } terminada;
    const auto detenida = std::make_shared<std::atomic<bool>>(false);
    try {
        Volcar();
        const std::filesystem::path carpeta = CarpetaPaquetes();
        const std::string sello = Sello();
        correctos = carpeta / ("SucesosCorrectos" + sello + ".txt");
        incorrectos = carpeta / ("sucesosIncorrectos" + sello + ".txt");
        // The disk's steps run in a worker, the window alive and its "Cancelar" answering: the folder may be
        // a share that answers late. What a stopped copy made is removed once the disk answers.
        const CopiaLineas hecha = EnDisco(
            carpeta,
            [ficheros =
                 std::vector<std::pair<std::filesystem::path, std::string>>{{correctos, TextoLista(caja1)},
                                                                            {incorrectos, TextoLista(caja2)}},
             disco = DiscoPaquetes(), detenida] { return CopiarLineas(ficheros, disco, detenida); },
            std::function<void(const CopiaLineas&)>([disco = DiscoPaquetes()](const CopiaLineas& c) {
                for (const auto& n : c.nombrados) disco.Quitar(n);
            }));
        if (!hecha.fallo.empty()) {
            // The window stays, with its lines, so the user can copy again once the folder is right.
            ventanas::Avisar(hecha.fallo, ventanas::vbCritical);
            return;
        }
    } catch (const EsperaDetenida& e) {
        *detenida = true;
        ventanas::Avisar(e.descripcion + " No se han creado los ficheros " + correctos.filename().string() +
                             " y " + incorrectos.filename().string() +
                             ": cuando este puesto llegue a ella, vuelva a pulsar \"Copiar\".",
                         ventanas::vbExclamation);
        return;
    } catch (const std::exception& e) {
        ventanas::Avisar(e.what(), ventanas::vbCritical);
        return;
    }
    // The paths as this system writes them, so the user can find both files.
    ventanas::UI().MsgBox(
        "Han sido creados los ficheros: " + correctos.string() + " y " + incorrectos.string() + ".",
        ventanas::vbOKOnly);
    terminada.antes = false;  // the window goes, and its lines with it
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
