// Every window of the program opened at its default size on a new gin database: no caption (label,
// button, check box, option, group-box title, tab, grid column header) is wider than its control, a
// label that captions a check box stands next to it, no control overlaps a sibling or leaves its
// container, no toolbar hides buttons behind its "»" and no grid needs horizontal scrolling to reach
// its columns. Every tab is visited, and the list windows are also checked in each of their frames
// (adding, viewing, modifying, back to the list), as a clerk sees them, with the pickers they open.
// In each of those views Tab, pressed from the first box on, visits every box as the boxes stand on
// the window: top to bottom, left to right, a frame's boxes together.
#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "administracion/frmConfiguracionImpresion.h"
#include "administracion/frmMantenimientoAlmacenes.h"
#include "administracion/frmMantenimientoConfiguracion.h"
#include "administracion/frmMantenimientoUsuarios.h"
#include "intercambio/basPaquetes.h"
#include "intercambio/frmAperturaDia.h"
#include "intercambio/frmCierreDelDia.h"
#include "intercambio/frmEstadoProceso.h"
#include "intercambio/frmPaquetes.h"
#include "produccion/frmBalas.h"
#include "produccion/frmGestionBalas.h"
#include "produccion/frmGestionLotes.h"
#include "produccion/frmLibroBalas.h"
#include "produccion/frmLotes.h"
#include "productos/basContabilidadProductos.h"
#include "productos/frmContabilidadBalas.h"
#include "productos/frmContabilidadProductos.h"
#include "productos/frmLibroProductosDesmotacion.h"
#include "programa/frmLogon.h"
#include "recepcion/basRecepcion.h"
#include "recepcion/frmCultivadoresAEntrega.h"
#include "recepcion/frmGestionRecepcionAlgodon.h"
#include "recepcion/frmInformesEntregas.h"
#include "recepcion/frmPeticionTransporte.h"
#include "recepcion/frmRecepcionAlgodon.h"
#include "registro/basRegistro.h"
#include "registro/frmContabilidadAlgodon.h"
#include "registro/frmGestionRelacionEntradas.h"
#include "registro/frmLibroContabilidadAlgodon.h"
#include "registro/frmRelacionDeEntradas.h"
#include "shell/PruebaSesion.h"
#include "shell/basTerceroRecordado.h"
#include "shell/basVEXA.h"
#include "shell/frmBuscar.h"
#include "shell/frmDialogoDeImpresion.h"
#include "shell/frmError.h"
#include "shell/frmVisorDocumentos.h"
#include "terceros/basContratos.h"
#include "terceros/frmAdendasContratos.h"
#include "terceros/frmAutorizados.h"
#include "terceros/frmContratos.h"
#include "terceros/frmImpresosTerceros.h"
#include "terceros/frmTerceros.h"

namespace {

using namespace vexa;

// ---- what is wrong with a laid-out window

std::string Nombre(const QWidget* w) {
    const QString n = w->objectName();
    return n.isEmpty() ? std::string(w->metaObject()->className()) : ventanas::Texto(n);
}

bool Interno(const QWidget* w) {
    return w->objectName().startsWith(QLatin1String("qt_")) || w->inherits("QSizeGrip");
}

// A widget of the window's own drawing: not one of Qt's parts (a scroll bar, a viewport, the line
// edit inside a combo box) nor inside one.
bool Propio(const QWidget* w, const QWidget* ventana) {
    for (const QWidget* p = w; p && p != ventana; p = p->parentWidget()) {
        if (Interno(p)) return false;
        const QWidget* padre = p->parentWidget();
        if (padre && padre != ventana &&
            (qobject_cast<const QAbstractButton*>(padre) || padre->inherits("QComboBox") ||
             padre->inherits("QAbstractSpinBox") || padre->inherits("QAbstractItemView") ||
             padre->inherits("QScrollBar")))
            return false;
    }
    return true;
}

int AnchoTexto(const QWidget* w, const QString& texto) {
    int ancho = 0;
    for (const QString& linea : QString(texto).remove(QLatin1Char('&')).split(QLatin1Char('\n')))
        ancho = std::max(ancho, w->fontMetrics().horizontalAdvance(linea));
    return ancho;
}

std::vector<std::string> Problemas(QWidget& ventana) {
    std::vector<std::string> r;
    const auto problema = [&r](const QWidget* w, const std::string& texto) {
        r.push_back(Nombre(w) + ": " + texto);
    };
    std::vector<QWidget*> controles;
    for (QWidget* w : ventana.findChildren<QWidget*>())
        if (!w->isWindow() && w->isVisibleTo(&ventana) && Propio(w, &ventana)) controles.push_back(w);

    for (QWidget* w : controles) {
        const QSize tam = w->size();
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty()) continue;
            if (l->wordWrap()) {
                if (l->heightForWidth(tam.width()) > tam.height()) problema(w, "el texto no cabe en su alto");
            } else if (l->minimumSizeHint().width() > tam.width()) {
                problema(w, "el texto \"" + ventanas::Texto(l->text()) + "\" es más ancho que la etiqueta");
            }
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            auto* b = static_cast<QAbstractButton*>(w);
            if (!b->text().isEmpty() && b->sizeHint().width() > tam.width())
                problema(w, "el texto \"" + ventanas::Texto(b->text()) + "\" es más ancho que la casilla");
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            const int icono = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
            if (!b->text().isEmpty() && AnchoTexto(b, b->text()) + icono + 8 > tam.width())
                problema(w, "el texto \"" + ventanas::Texto(b->text()) + "\" es más ancho que el botón");
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            const int casilla = g->isCheckable() ? 20 : 0;
            if (!g->title().isEmpty() && AnchoTexto(g, g->title()) + casilla + 12 > tam.width())
                problema(w, "el título \"" + ventanas::Texto(g->title()) + "\" es más ancho que el marco");
        } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
            QTabBar* barra = t->tabBar();
            if (barra->sizeHint().width() > t->width()) problema(w, "las pestañas no caben a lo ancho");
            for (int i = 0; i < barra->count(); ++i)
                if (barra->tabRect(i).width() < AnchoTexto(barra, barra->tabText(i)) + 8)
                    problema(w,
                             "la pestaña \"" + ventanas::Texto(barra->tabText(i)) + "\" no muestra su texto");
        } else if (auto* v = qobject_cast<QTableView*>(w)) {
            QHeaderView* h = v->horizontalHeader();
            const int margen = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            for (int c = 0; c < h->count(); ++c) {
                if (h->isSectionHidden(c)) continue;
                const QString titulo = v->model()->headerData(c, Qt::Horizontal).toString();
                if (h->sectionSize(c) < h->fontMetrics().horizontalAdvance(titulo) + 2 * margen)
                    problema(w,
                             "la cabecera \"" + ventanas::Texto(titulo) + "\" es más ancha que su columna");
            }
            // The rows shown: each cell's text whole in its column.
            const int margenCelda = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
            for (int f = 0; f < std::min(v->model()->rowCount(), 100); ++f)
                for (int c = 0; c < h->count(); ++c) {
                    if (h->isSectionHidden(c)) continue;
                    const QString texto = v->model()->index(f, c).data(Qt::DisplayRole).toString();
                    if (!texto.isEmpty() &&
                        h->sectionSize(c) < v->fontMetrics().horizontalAdvance(texto) + 2 * margenCelda)
                        problema(w,
                                 "el texto \"" + ventanas::Texto(texto) + "\" es más ancho que su columna");
                }
            if (h->length() > v->viewport()->width() + 1)
                problema(w, "hay que desplazarse a lo ancho para ver todas sus columnas (" +
                                std::to_string(h->length()) + " en " +
                                std::to_string(v->viewport()->width()) + ")");
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // A box filled in for the clerk to read (a signer's name) shows its text whole.
            const int marco = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
            const QMargins m = e->textMargins();
            if ((e->isReadOnly() || !e->isEnabled()) && !e->text().isEmpty() &&
                AnchoTexto(e, e->text()) > tam.width() - 2 * marco - 4 - m.left() - m.right())
                problema(w, "el texto \"" + ventanas::Texto(e->text()) + "\" es más ancho que la caja");
        } else if (auto* barra = qobject_cast<QToolBar*>(w)) {
            for (QToolButton* b : barra->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
                if (b->isVisible()) problema(w, "la barra esconde botones tras su »");
        }
        // Whatever holds a layout shows its contents whole only at its minimum size or more.
        if (w->layout() && !w->layout()->isEmpty() && w->minimumSizeHint().isValid() &&
            (w->minimumSizeHint().width() > tam.width() + 1 ||
             w->minimumSizeHint().height() > tam.height() + 1))
            problema(w, "su contenido no cabe (" + std::to_string(w->minimumSizeHint().width()) + "x" +
                            std::to_string(w->minimumSizeHint().height()) + " en " +
                            std::to_string(tam.width()) + "x" + std::to_string(tam.height()) + ")");
    }

    // A check box without a caption of its own is read with the label at its right on the same line:
    // that label stands next to its box.
    for (QWidget* w : controles) {
        auto* casilla = qobject_cast<QCheckBox*>(w);
        if (!casilla || !casilla->text().isEmpty()) continue;
        const QRect c = casilla->geometry();
        const QLabel* rotulo = nullptr;
        for (QWidget* o : controles) {
            auto* l = qobject_cast<QLabel*>(o);
            if (!l || l->parentWidget() != casilla->parentWidget() || l->text().isEmpty()) continue;
            const QRect g = l->geometry();
            if (g.center().y() < c.top() || g.center().y() > c.bottom() || g.left() < c.left()) continue;
            if (!rotulo || g.left() < rotulo->geometry().left()) rotulo = l;
        }
        if (!rotulo) continue;
        const int finCasilla = c.left() + casilla->sizeHint().width();
        int inicioTexto = rotulo->geometry().left() + rotulo->contentsRect().left();
        if (rotulo->alignment() & Qt::AlignRight)
            inicioTexto = rotulo->geometry().right() - rotulo->minimumSizeHint().width();
        if (inicioTexto - finCasilla > 24)
            problema(rotulo, "su texto queda lejos de su casilla " + Nombre(casilla));
    }

    // Siblings that overlap, and controls that leave their container.
    std::map<QWidget*, std::vector<QWidget*>> hijos;
    for (QWidget* w : controles) hijos[w->parentWidget()].push_back(w);
    for (auto& [padre, lista] : hijos) {
        const QRect dentro = padre->rect();
        for (std::size_t i = 0; i < lista.size(); ++i) {
            const QRect a = lista[i]->geometry();
            const QRect comun = a.intersected(dentro);
            if (comun.width() < a.width() - 1 || comun.height() < a.height() - 1)
                problema(lista[i], "se sale de " + Nombre(padre));
            for (std::size_t j = i + 1; j < lista.size(); ++j) {
                const QRect b = lista[j]->geometry();
                const QRect solape = a.intersected(b);
                if (solape.width() > 1 && solape.height() > 1)
                    problema(lista[i], "se solapa con " + Nombre(lista[j]));
            }
        }
    }
    return r;
}

// ---- the order Tab follows

// The control of the window's own drawing a focused widget belongs to (a combo box for its line edit).
QWidget* Propietario(QWidget* w, const QWidget* ventana) {
    while (w && w != ventana && !Propio(w, ventana)) w = w->parentWidget();
    return w;
}

// Whether Tab stops in the widget: a shown, enabled control of the window that takes the focus by Tab.
bool ParadaTab(QWidget* w, QWidget* ventana) {
    return w && w != ventana && !w->isWindow() && w->window() == ventana && w->isVisibleTo(ventana) &&
           w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && Propio(w, ventana);
}

// Whether `a` comes before `b` reading the window (-1), after it (1), or neither (0: they overlap). Each
// is taken as the child of their nearest common container that holds it: a frame's boxes go together.
int OrdenLectura(QWidget* a, QWidget* b) {
    std::vector<QWidget*> cadenaA;
    for (QWidget* p = a; p; p = p->parentWidget()) cadenaA.push_back(p);
    QWidget* hijoB = b;
    QWidget* comun = b->parentWidget();
    while (comun && std::find(cadenaA.begin(), cadenaA.end(), comun) == cadenaA.end()) {
        hijoB = comun;
        comun = comun->parentWidget();
    }
    if (!comun) return 0;
    QWidget* hijoA = a;
    while (hijoA->parentWidget() != comun) hijoA = hijoA->parentWidget();
    if (hijoA == hijoB) return 0;
    const QRect ga = hijoA->geometry(), gb = hijoB->geometry();
    const int solapeAlto = std::min(ga.bottom(), gb.bottom()) - std::max(ga.top(), gb.top());
    if (solapeAlto <= 2) return ga.top() < gb.top() ? -1 : 1;  // one row above the other
    const int solapeAncho = std::min(ga.right(), gb.right()) - std::max(ga.left(), gb.left());
    if (solapeAncho <= 2) return ga.left() < gb.left() ? -1 : 1;  // side by side on one row
    return 0;
}

void PulsarTab(QWidget* w) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QApplication::sendEvent(w, &e);
    QKeyEvent s(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QApplication::sendEvent(w, &s);
    pruebas::Procesar();
}

// The controls Tab visits from the first one in the window's focus chain, until it comes back to one
// already visited. A grid or a multi-line box keeps Tab for itself; from those the walk goes on as
// Ctrl+Tab would, to the next stop of the chain.
std::vector<QWidget*> RecorridoTab(QWidget& ventana) {
    const auto siguiente = [&ventana](QWidget* desde) {
        QWidget* n = desde->nextInFocusChain();
        while (n != desde && !ParadaTab(n, &ventana)) n = n->nextInFocusChain();
        return n == desde ? nullptr : n;
    };
    std::vector<QWidget*> r;
    QWidget* primero = siguiente(&ventana);
    if (!primero) return r;
    if (!ventana.isActiveWindow()) QApplication::setActiveWindow(&ventana);
    primero->setFocus(Qt::TabFocusReason);
    pruebas::Procesar();
    for (int i = 0; i < 400; ++i) {
        QWidget* actual = Propietario(QApplication::focusWidget(), &ventana);
        if (!actual || actual->window() != &ventana) break;
        if (std::find(r.begin(), r.end(), actual) != r.end()) break;
        r.push_back(actual);
        const bool guardaTab = qobject_cast<QAbstractItemView*>(actual) || qobject_cast<QTextEdit*>(actual) ||
                               qobject_cast<QPlainTextEdit*>(actual);
        if (!guardaTab) PulsarTab(QApplication::focusWidget());
        if (guardaTab || Propietario(QApplication::focusWidget(), &ventana) == actual) {
            QWidget* n = siguiente(actual);
            if (!n) break;
            n->setFocus(Qt::TabFocusReason);
            pruebas::Procesar();
        }
    }
    return r;
}

// What is wrong with the order Tab follows: a control it never reaches, and each step that goes back
// up the window (read from the control that comes first).
std::vector<std::string> ProblemasTab(QWidget& ventana) {
    std::vector<std::string> r;
    std::vector<QWidget*> recorrido = RecorridoTab(ventana);
    for (QWidget* w : ventana.findChildren<QWidget*>())
        if (ParadaTab(w, &ventana) && std::find(recorrido.begin(), recorrido.end(), w) == recorrido.end())
            r.push_back(Nombre(w) + ": Tab nunca llega");
    if (recorrido.size() < 2) return r;
    // The walk is a ring: read it from the control no other comes before.
    auto inicio = std::find_if(recorrido.begin(), recorrido.end(), [&](QWidget* w) {
        return std::none_of(recorrido.begin(), recorrido.end(),
                            [&](QWidget* o) { return OrdenLectura(o, w) < 0; });
    });
    if (inicio != recorrido.end()) std::rotate(recorrido.begin(), inicio, recorrido.end());
    for (std::size_t i = 0; i + 1 < recorrido.size(); ++i)
        if (OrdenLectura(recorrido[i + 1], recorrido[i]) < 0)
            r.push_back("Tab va de " + Nombre(recorrido[i]) + " a " + Nombre(recorrido[i + 1]) +
                        ", que está antes en la ventana");
    return r;
}

// The check on a small frame: "Activo" beside the code and above the name, the name's box skipped,
// then the same boxes in the order they stand.
TEST(TabuladorComprobacion, SenalaElSaltoHaciaAtrasYLaCajaQueNoSeAlcanza) {
    QDialog d;
    auto* rejilla = new QGridLayout(&d);
    auto* codigo = new QLineEdit(&d);
    auto* activo = new QCheckBox(QStringLiteral("Activo"), &d);
    auto* nombre = new QLineEdit(&d);
    auto* clave = new QLineEdit(&d);
    codigo->setObjectName(QStringLiteral("txtCodigo"));
    activo->setObjectName(QStringLiteral("chkActivo"));
    nombre->setObjectName(QStringLiteral("txtNombre"));
    clave->setObjectName(QStringLiteral("txtContraseña"));
    rejilla->addWidget(codigo, 0, 0);
    rejilla->addWidget(activo, 0, 1);
    rejilla->addWidget(nombre, 1, 0, 1, 2);
    rejilla->addWidget(clave, 2, 0);
    QWidget::setTabOrder(codigo, nombre);
    QWidget::setTabOrder(nombre, clave);
    QWidget::setTabOrder(clave, activo);
    d.show();
    pruebas::Procesar();
    EXPECT_EQ(ProblemasTab(d),
              (std::vector<std::string>{"Tab va de txtContraseña a chkActivo, que está antes en "
                                        "la ventana"}));
    QWidget::setTabOrder(codigo, activo);
    QWidget::setTabOrder(activo, nombre);
    QWidget::setTabOrder(nombre, clave);
    EXPECT_EQ(ProblemasTab(d), std::vector<std::string>{});
}

// The check itself, on a window drawn badly on purpose, and on the same controls laid out well.
TEST(DisposicionComprobacion, SenalaCadaControlQueNoCabeOSeSolapa) {
    QDialog mal;
    mal.resize(300, 200);
    const auto poner = [](QWidget* w, const char* nombre, QRect g) {
        w->setObjectName(QString::fromLatin1(nombre));
        w->setGeometry(g);
    };
    poner(new QLabel(QStringLiteral("Un texto bastante más largo que su etiqueta"), &mal), "lblCorta",
          {5, 5, 40, 20});
    poner(new QPushButton(QStringLiteral("Aceptar"), &mal), "cmdUno", {10, 40, 100, 25});
    poner(new QPushButton(QStringLiteral("Cancelar"), &mal), "cmdDos", {60, 50, 100, 25});
    poner(new QCheckBox(QStringLiteral("Permitir acceso a todo"), &mal), "chkCorta", {10, 90, 50, 20});
    poner(new QGroupBox(QStringLiteral("Un título de marco muy largo"), &mal), "fraEstrecho",
          {10, 120, 60, 40});
    poner(new QPushButton(QStringLiteral("Fuera"), &mal), "cmdFuera", {250, 170, 100, 25});
    auto* fraMarco = new QGroupBox(QStringLiteral("Marco"), &mal);
    poner(fraMarco, "fraMarco", {80, 120, 100, 40});
    poner(new QLineEdit(fraMarco), "txtFuera", {60, 15, 80, 20});
    // A box without caption read with the label at its right, which stands far from it.
    poner(new QCheckBox(&mal), "chkSola", {200, 5, 20, 20});
    auto* lejos = new QLabel(QStringLiteral("Activo"), &mal);
    poner(lejos, "lblLejos", {250, 5, 45, 20});
    // A tool bar too narrow for its buttons, and a grid whose columns need scrolling.
    auto* barra = new QToolBar(&mal);
    for (const char* b : {"Añadir", "Modificar", "Borrar", "Buscar", "Imprimir"})
        barra->addAction(QString::fromUtf8(b));
    poner(barra, "tlbEstrecha", {5, 170, 60, 28});
    auto* modelo = new QStandardItemModel(2, 4, &mal);
    modelo->setItem(0, 0, new QStandardItem(QStringLiteral("Informe de Cultivador Sin Número de Solicitud")));
    // A name filled in for the clerk, in a box too narrow for it.
    auto* nombre = new QLineEdit(QStringLiteral("HERNANDEZ GIL, ROSA"), &mal);
    nombre->setReadOnly(true);
    poner(nombre, "txtNombreCorto", {120, 5, 60, 22});
    auto* rejilla = new QTableView(&mal);
    rejilla->setModel(modelo);
    poner(rejilla, "grdAncha", {190, 40, 100, 70});
    mal.show();
    pruebas::Procesar();
    const std::vector<std::string> p = Problemas(mal);
    std::string todo;
    for (const std::string& x : p) todo += x + "\n";
    for (const char* esperado :
         {"lblCorta: el texto", "cmdUno: se solapa con cmdDos", "chkCorta: el texto",
          "fraEstrecho: el título", "cmdFuera: se sale de", "txtFuera: se sale de fraMarco",
          "lblLejos: su texto queda lejos de su casilla", "tlbEstrecha: la barra esconde botones",
          "grdAncha: hay que desplazarse a lo ancho",
          "grdAncha: el texto \"Informe de Cultivador Sin Número de Solicitud\" es más ancho que su columna",
          "txtNombreCorto: el texto \"HERNANDEZ GIL, ROSA\" es más ancho que la caja"})
        EXPECT_NE(todo.find(esperado), std::string::npos) << esperado << "\n" << todo;

    QDialog bien;
    auto* columna = new QVBoxLayout(&bien);
    columna->addWidget(new QLabel(QStringLiteral("Un texto bastante más largo que su etiqueta")));
    columna->addWidget(new QCheckBox(QStringLiteral("Permitir acceso a todo")));
    auto* marco = new QGroupBox(QStringLiteral("Un título de marco muy largo"));
    (new QHBoxLayout(marco))->addWidget(new QPushButton(QStringLiteral("Aceptar")));
    columna->addWidget(marco);
    auto* nombreEntero = new QLineEdit(QStringLiteral("HERNANDEZ GIL, ROSA"));
    nombreEntero->setReadOnly(true);
    nombreEntero->setMinimumWidth(nombreEntero->fontMetrics().horizontalAdvance(nombreEntero->text()) + 12);
    columna->addWidget(nombreEntero);
    for (QWidget* w : bien.findChildren<QWidget*>()) w->setObjectName(QStringLiteral("control"));
    bien.show();
    pruebas::Procesar();
    EXPECT_EQ(Problemas(bien), std::vector<std::string>{});
}

// ---- every window

struct CasoVentana {
    std::string nombre;
    std::function<std::unique_ptr<ventanas::Ventana>()> crear;
    // Further views to check after the window's first one (an edit frame opened by its action).
    std::vector<std::pair<std::string, std::function<void(ventanas::Ventana&)>>> vistas = {};
};

template <class V>
std::function<std::unique_ptr<ventanas::Ventana>()> Crear(std::function<void()> antes = {}) {
    return [antes] {
        if (antes) antes();
        return std::unique_ptr<ventanas::Ventana>(std::make_unique<V>());
    };
}

template <class V>
std::pair<std::string, std::function<void(ventanas::Ventana&)>> Vista(std::string nombre,
                                                                      std::function<void(V&)> accion) {
    return {std::move(nombre), [accion](ventanas::Ventana& v) { accion(static_cast<V&>(v)); }};
}

using Revisor = std::function<void(const std::string&, QWidget&)>;

std::vector<CasoVentana> Ventanas(ventanas::ServicioUIGuion& ui, const Revisor& revisar) {
    // "Añadir" of the authorised persons opens the party picker, a window of its own: it is checked
    // while shown, and it must be shown.
    const auto anadirAutorizado = [&ui, revisar](frmAutorizados& f) {
        bool mostrado = false;
        ui.AlMostrar("frmTerceros", [&mostrado, revisar](QDialog& d) {
            mostrado = true;
            revisar("frmAutorizados (Añadir: selector de terceros)", d);
            d.close();
        });
        f.AccionAñadir();
        EXPECT_TRUE(mostrado) << "frmAutorizados (Añadir): no se mostró el selector de terceros";
    };
    return {
        {"frmLogon", Crear<frmLogon>()},
        {"frmError", [] { return std::unique_ptr<ventanas::Ventana>(new frmError(-9000, "Fila borrada.")); }},
        {"frmBuscar", Crear<frmBuscar>()},
        {"frmDialogoDeImpresion", Crear<frmDialogoDeImpresion>()},
        {"frmVisorDocumentos", Crear<frmVisorDocumentos>()},
        {"frmTerceros",
         Crear<frmTerceros>(),
         {Vista<frmTerceros>("Añadir", [](frmTerceros& f) { f.AccionAñadir(); })}},
        {"frmAutorizados", Crear<frmAutorizados>(), {Vista<frmAutorizados>("Añadir", anadirAutorizado)}},
        {"frmContratos",
         Crear<frmContratos>(),
         {Vista<frmContratos>("Añadir", [](frmContratos& f) { f.Lista().Pulsar("Añadir"); })}},
        {"frmAdendasContratos",
         Crear<frmAdendasContratos>([] {
             ContratoActual = {0, "01000001", "01/03/2026"};
         }),
         {Vista<frmAdendasContratos>("Añadir", [](frmAdendasContratos& f) { f.AccionAñadir(); })}},
        {"frmImpresosTerceros", Crear<frmImpresosTerceros>()},
        {"frmMantenimientoUsuarios",
         Crear<frmMantenimientoUsuarios>(),
         {Vista<frmMantenimientoUsuarios>("Añadir", [](frmMantenimientoUsuarios& f) { f.AccionAñadir(); }),
          Vista<frmMantenimientoUsuarios>("Cancelar: vuelta a la lista",
                                          [](frmMantenimientoUsuarios& f) { f.cmdCancelar->click(); })}},
        {"frmMantenimientoAlmacenes",
         Crear<frmMantenimientoAlmacenes>(),
         {Vista<frmMantenimientoAlmacenes>("Añadir",
                                           [](frmMantenimientoAlmacenes& f) { f.AccionAñadir(); })}},
        {"frmMantenimientoConfiguracion", Crear<frmMantenimientoConfiguracion>()},
        {"frmConfiguracionImpresion",
         Crear<frmConfiguracionImpresion>(),
         {Vista<frmConfiguracionImpresion>("Ver",
                                           [](frmConfiguracionImpresion& f) { f.Lista().Pulsar("Ver"); }),
          Vista<frmConfiguracionImpresion>("Cerrar: vuelta a la lista",
                                           [](frmConfiguracionImpresion& f) { f.cmdCerrar->click(); }),
          Vista<frmConfiguracionImpresion>(
              "Modificar", [](frmConfiguracionImpresion& f) { f.Lista().Pulsar("Modificar"); })}},
        {"frmRecepcionAlgodon", Crear<frmRecepcionAlgodon>()},
        {"frmGestionRecepcionAlgodon",
         Crear<frmGestionRecepcionAlgodon>([] { ModoGestionRecepcion = ModoRecepcionAnadir; }),
         {Vista<frmGestionRecepcionAlgodon>(
             "Entrega Múltiple",
             [](frmGestionRecepcionAlgodon& f) { f.chkEntregaMultiple->setChecked(true); })}},
        {"frmCultivadoresAEntrega", Crear<frmCultivadoresAEntrega>()},
        {"frmPeticionTransporte", Crear<frmPeticionTransporte>()},
        {"frmInformesEntregas", Crear<frmInformesEntregas>()},
        {"frmRelacionDeEntradas", Crear<frmRelacionDeEntradas>()},
        {"frmGestionRelacionEntradas",
         Crear<frmGestionRelacionEntradas>([] { ModoGestionRelacionEntradas = ModoAnadir; })},
        {"frmContabilidadAlgodon", Crear<frmContabilidadAlgodon>()},
        {"frmLibroContabilidadAlgodon",
         Crear<frmLibroContabilidadAlgodon>(),
         {Vista<frmLibroContabilidadAlgodon>("Añadir",
                                             [](frmLibroContabilidadAlgodon& f) { f.AccionAñadir(); })}},
        {"frmBalas", Crear<frmBalas>([] { ModoSeleccionBalas = false; })},
        {"frmGestionBalas", Crear<frmGestionBalas>([] { ModoGestionBalas = ModoAnadir; })},
        {"frmLotes", Crear<frmLotes>()},
        // A new lot shows the remembered signer's name.
        {"frmGestionLotes", Crear<frmGestionLotes>([] {
             ModoGestionLotes = ModoAnadir;
             ConexionBD->Execute(
                 "INSERT INTO Terceros (Id, Cif_Nif, Primer_Apellido_Razon_Social, Segundo_Apellido, Nombre, "
                 "Es_Cultivador, Es_Personal_Desmotadora, Es_Controlador, Es_Transportista, Extranjero, "
                 "Correo_Electronico, Direccion) VALUES (10000000901, '12345678Z', 'HERNANDEZ DE LA FUENTE', "
                 "'GIL', 'MARIA ROSA', 0, -1, 0, 0, 0, '', 'CALLE VIEJA 1')");
             GuardarTerceroRecordado(1, "12345678Z");
         })},
        {"frmLibroBalas",
         Crear<frmLibroBalas>(),
         {Vista<frmLibroBalas>("Añadir", [](frmLibroBalas& f) { f.AccionAñadir(); })}},
        {"frmContabilidadProductos", Crear<frmContabilidadProductos>()},
        {"frmGestionContabilidadProductos",
         Crear<frmGestionContabilidadProductos>([] { ModoGestionContabilidadProductos = ModoAnadir; })},
        {"frmContabilidadBalas", Crear<frmContabilidadBalas>([] {
             IdAsientoProductosActual = 20000000001.0;
             ConexionBD->Execute(
                 "INSERT INTO Productos_Desmotacion (Id, Numero_Albaran, Fecha_Asiento, Entrada_Salida, "
                 "Tipo_Producto, Concepto, Produccion, Cantidad, Cantidad_Origen, Origen_Produccion, "
                 "Numero_Balas, Id_Libro_Balas, Id_Libro_Productos, Id_Tercero) VALUES (20000000001, 'ALB1', "
                 "'2026-11-10', 'E', 'F', 'COMPRA', 'P', 1000, 1000, '01', 0, 0, 0, 0)");
         })},
        {"frmLibroProductosDesmotacion",
         Crear<frmLibroProductosDesmotacion>(),
         {Vista<frmLibroProductosDesmotacion>("Añadir",
                                              [](frmLibroProductosDesmotacion& f) { f.AccionAñadir(); })}},
        {"frmPaquetes", Crear<frmPaquetes>()},
        {"frmCierreDelDia", Crear<frmCierreDelDia>()},
        {"frmAperturaDia", Crear<frmAperturaDia>()},
        {"frmEstadoProceso", Crear<frmEstadoProceso>()},
    };
}

// Windows whose layout is still to be mended; each is opened all the same, so a failure to open shows.
// (A view is named as the window followed by the view in brackets.)
const std::set<std::string> Pendientes = {};

class Disposicion : public pruebas::PruebaSesion {
protected:
    void SetUp() override {
        PruebaSesion::SetUp();
        // The program's fonts and Qt's Spanish texts, as start-up sets them.
        PrepararIdiomaYFuentes();
        ui->AceptarAvisosSinRespuesta(true);
        base.RegistrarFactoriaLocal();
        Conectar();
    }
    void Revisar(const CasoVentana& c, const Revisor& revisar);
    // Every window in each of its views.
    void RevisarTodas(const Revisor& revisar) {
        InformeActual = oInformesGlobal->StockBalas();
        for (const CasoVentana& c : Ventanas(*ui, revisar)) {
            SCOPED_TRACE(c.nombre);
            try {
                Revisar(c, revisar);
            } catch (const std::exception& e) {
                ADD_FAILURE() << c.nombre << " no se abre: " << e.what();
            }
        }
    }
};

TEST_F(Disposicion, CadaVentanaMuestraEnterosSusControlesYTextos) {
    const auto revisar = [](const std::string& ventana, QWidget& w) {
        for (const std::string& p : Problemas(w)) {
            if (Pendientes.count(ventana) || Pendientes.count(ventana.substr(0, ventana.find(' '))))
                std::cout << "[pendiente] " << ventana << ": " << p << "\n";
            else
                ADD_FAILURE() << ventana << ": " << p;
        }
    };
    RevisarTodas(revisar);
    // The main window, maximised.
    auto principal = std::make_unique<frmVEXAPrincipal>();
    principal->Show();
    pruebas::Procesar();
    revisar("frmVEXAPrincipal", *principal);
}

// Windows whose Tab order is still to be mended (their own key chains or their boxes' order); each is
// walked all the same and what is wrong is printed.
const std::set<std::string> PendientesTab = {"frmGestionRecepcionAlgodon"};

TEST_F(Disposicion, EnCadaVentanaElTabuladorSigueLasCajasComoEstanDispuestas) {
    const auto revisar = [](const std::string& ventana, QWidget& w) {
        for (const std::string& p : ProblemasTab(w)) {
            if (PendientesTab.count(ventana.substr(0, ventana.find(' '))))
                std::cout << "[pendiente] " << ventana << ": " << p << "\n";
            else
                ADD_FAILURE() << ventana << ": " << p;
        }
    };
    RevisarTodas(revisar);
}

// What a clerk cannot reach from the keyboard: each shown, enabled toolbar button without a key.
std::vector<std::string> BotonesSinTecla(QWidget& w) {
    std::vector<std::string> r;
    for (const QToolBar* barra : w.findChildren<QToolBar*>()) {
        if (!barra->isVisibleTo(&w)) continue;
        for (const QAction* a : barra->actions())
            // "Atrás" is left by Esc, the one way out every window shares.
            if (a->isVisible() && a->isEnabled() && !a->isSeparator() && a->shortcut().isEmpty() &&
                a->objectName() != QLatin1String("Atras"))
                r.push_back("el botón \"" + ventanas::Texto(a->text()) + "\" de la barra no tiene tecla");
    }
    return r;
}

// A clerk works with the keyboard alone: every button of every toolbar, in every view, has its key.
TEST_F(Disposicion, CadaBotonDeLasBarrasTieneSuTecla) {
    const auto revisar = [](const std::string& ventana, QWidget& w) {
        for (const std::string& p : BotonesSinTecla(w)) ADD_FAILURE() << ventana << ": " << p;
    };
    RevisarTodas(revisar);
}

// A clerk at the keyboard types where the window shows its focus: in every view the focus rests on a
// shown, enabled control of the window, never on a list or frame the view hid.
TEST_F(Disposicion, EnCadaVistaElFocoQuedaEnUnControlVisible) {
    const auto revisar = [](const std::string& ventana, QWidget& w) {
        QWidget* foco = w.focusWidget();
        if (!foco)
            ADD_FAILURE() << ventana << ": ningún control tiene el foco";
        else if (!foco->isVisibleTo(&w) || !foco->isEnabled())
            ADD_FAILURE() << ventana << ": el foco queda en " << foco->objectName().toStdString()
                          << (foco->isEnabled() ? ", oculto" : ", deshabilitado");
    };
    RevisarTodas(revisar);
}

void Disposicion::Revisar(const CasoVentana& c, const Revisor& revisar) {
    {
        std::unique_ptr<ventanas::Ventana> v = c.crear();
        v->Load();
        ASSERT_TRUE(v->Cargada());
        v->show();
        pruebas::Procesar();
        revisar(c.nombre, *v);
        // Every tab of the window in turn (a hidden page is laid out only once shown).
        for (QTabWidget* pestanas : v->findChildren<QTabWidget*>()) {
            const int antes = pestanas->currentIndex();
            for (int i = 0; i < pestanas->count(); ++i) {
                if (i == antes || !pestanas->isTabEnabled(i)) continue;
                pestanas->setCurrentIndex(i);
                pruebas::Procesar();
                revisar(c.nombre + " (" + ventanas::Texto(pestanas->tabText(i)) + ")", *v);
            }
            pestanas->setCurrentIndex(antes);
        }
        for (const auto& [vista, accion] : c.vistas) {
            accion(*v);
            pruebas::Procesar();
            revisar(c.nombre + " (" + vista + ")", *v);
        }
        v->Unload();
        pruebas::Procesar();
    }
}

}  // namespace
