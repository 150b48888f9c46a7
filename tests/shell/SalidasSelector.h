#pragma once
// Every way out of a window opened as a picker, taken as the clerk takes it: Esc typed on the grid
// (shortcuts included) and on the window, the close box, Alt+F4 (the window system's close event),
// and the three that choose the current row: "Atrás", Enter and a double-click.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QToolBar>
#include <QtTest/QTest>

#include "comun/Rejillas.h"
#include "ventanas/Rejilla.h"

namespace pruebas {

enum class SalidaSelector { EscEnRejilla, EscEnVentana, CajaDeCierre, AltF4, Atras, Enter, DobleClic };

inline constexpr SalidaSelector SalidasSelector[] = {
    SalidaSelector::EscEnRejilla, SalidaSelector::EscEnVentana, SalidaSelector::CajaDeCierre,
    SalidaSelector::AltF4,        SalidaSelector::Atras,        SalidaSelector::Enter,
    SalidaSelector::DobleClic,
};

inline const char* NombreSalida(SalidaSelector s) {
    switch (s) {
        case SalidaSelector::EscEnRejilla:
            return "Esc en la rejilla";
        case SalidaSelector::EscEnVentana:
            return "Esc en la ventana";
        case SalidaSelector::CajaDeCierre:
            return "caja de cierre";
        case SalidaSelector::AltF4:
            return "Alt+F4";
        case SalidaSelector::Atras:
            return "Atrás";
        case SalidaSelector::Enter:
            return "Enter";
        case SalidaSelector::DobleClic:
            return "doble clic";
    }
    return "";
}

// Only "Atrás", Enter and a double-click choose.
inline bool Elige(SalidaSelector s) {
    return s == SalidaSelector::Atras || s == SalidaSelector::Enter || s == SalidaSelector::DobleClic;
}

// Leaves the picker `ventana` (its list `rejilla`, its toolbar `barra`) that way, with the grid's
// current row as it is.
inline void SalirDelSelector(QDialog& ventana, ventanas::Rejilla& rejilla, const QToolBar& barra,
                             SalidaSelector s) {
    if (!ventana.isActiveWindow()) QApplication::setActiveWindow(&ventana);
    rejilla.setFocus();
    switch (s) {
        case SalidaSelector::EscEnRejilla:
            QTest::keyClick(&rejilla, Qt::Key_Escape);
            break;
        case SalidaSelector::EscEnVentana:
            ventana.setFocus();
            QTest::keyClick(&ventana, Qt::Key_Escape);
            break;
        case SalidaSelector::CajaDeCierre:
            ventana.close();
            break;
        case SalidaSelector::AltF4: {
            QCloseEvent cierre;
            QApplication::sendEvent(&ventana, &cierre);
            break;
        }
        case SalidaSelector::Atras: {
            QAction* atras = nullptr;
            for (QAction* a : barra.actions())
                if (a->objectName() == QLatin1String("Atras")) atras = a;
            ASSERT_NE(atras, nullptr);
            auto* boton = qobject_cast<QAbstractButton*>(barra.widgetForAction(atras));
            ASSERT_NE(boton, nullptr);
            boton->click();
            break;
        }
        case SalidaSelector::Enter:
            QTest::keyClick(&rejilla, Qt::Key_Return);
            break;
        case SalidaSelector::DobleClic:
            ElegirFila(rejilla, rejilla.FilaActual(), true);
            break;
    }
    QApplication::processEvents();
}

}  // namespace pruebas
