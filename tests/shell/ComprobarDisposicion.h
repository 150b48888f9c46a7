#pragma once
// A window as laid out on the screen: every caption (label, check box, option button, button, frame
// title) as wide as its text needs, and no two visible controls of one container on top of each other.
// The faults are returned as readable lines, empty when the window shows everything whole.
#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QToolBar>
#include <string>
#include <vector>

namespace pruebas {

inline std::string Nombre(const QWidget* w) {
    return w->objectName().isEmpty() ? std::string(w->metaObject()->className())
                                     : w->objectName().toStdString();
}

// Controls the window's own design puts on it (Qt's inner parts are left out).
inline bool ControlPropio(const QWidget* w) {
    if (w->objectName().startsWith(QStringLiteral("qt_"))) return false;
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QGroupBox*>(w) || qobject_cast<const QTableView*>(w) ||
           qobject_cast<const QToolBar*>(w);
}

inline std::vector<std::string> FallosDeDisposicion(QWidget& ventana) {
    std::vector<std::string> fallos;
    const auto visible = [&ventana](const QWidget* w) { return w->isVisibleTo(&ventana) && w->width() > 0; };
    for (QWidget* w : ventana.findChildren<QWidget*>()) {
        if (!visible(w) || !ControlPropio(w)) continue;
        // Buttons of a tool bar show their pictures; a text there is a tip.
        if (qobject_cast<QToolBar*>(w->parentWidget())) continue;
        int necesita = 0;
        if (auto* l = qobject_cast<QLabel*>(w);
            l && !l->wordWrap() && !l->text().isEmpty() && l->pixmap().isNull())
            necesita = l->sizeHint().width();
        else if (auto* p = qobject_cast<QPushButton*>(w); p && !p->text().isEmpty())
            // A button's style asks for a width of its own beyond its text; only the text must fit.
            necesita =
                QFontMetrics(p->font()).horizontalAdvance(QString(p->text()).remove(QLatin1Char('&'))) + 6;
        else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty())
            necesita = b->sizeHint().width();
        else if (auto* g = qobject_cast<QGroupBox*>(w); g && !g->title().isEmpty())
            necesita = QFontMetrics(g->font()).horizontalAdvance(g->title()) + 16;
        if (necesita > w->width())
            fallos.push_back(Nombre(w) + ": el texto necesita " + std::to_string(necesita) + " px y tiene " +
                             std::to_string(w->width()));
        // The control lies inside its container.
        if (QWidget* p = w->parentWidget(); p && p != &ventana && !p->rect().contains(w->geometry()))
            fallos.push_back(Nombre(w) + ": sale de " + Nombre(p));
    }
    // Two visible controls of one container never overlap.
    QList<QWidget*> contenedores = ventana.findChildren<QWidget*>();
    contenedores.prepend(&ventana);
    for (QWidget* p : contenedores) {
        if (p != &ventana && !visible(p)) continue;
        std::vector<QWidget*> hijos;
        for (QObject* o : p->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && visible(w) && ControlPropio(w))
                hijos.push_back(w);
        for (std::size_t i = 0; i < hijos.size(); ++i)
            for (std::size_t j = i + 1; j < hijos.size(); ++j)
                if (hijos[i]->geometry().intersects(hijos[j]->geometry()))
                    fallos.push_back(Nombre(hijos[i]) + " se solapa con " + Nombre(hijos[j]));
    }
    return fallos;
}

}  // namespace pruebas
