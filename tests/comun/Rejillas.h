#pragma once
// A clerk choosing a row of a grid from the keyboard or the mouse.
#include <QCoreApplication>
#include <QKeyEvent>

#include "ventanas/Rejilla.h"

namespace pruebas {

// Makes `fila` current and presses Enter on the grid, or double-clicks it.
inline void ElegirFila(ventanas::Rejilla& rejilla, int fila, bool dobleClic) {
    if (dobleClic) {
        emit rejilla.doubleClicked(rejilla.model()->index(fila, 1));
        return;
    }
    rejilla.FilaActual(fila);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QCoreApplication::sendEvent(&rejilla, &enter);
}

}  // namespace pruebas
