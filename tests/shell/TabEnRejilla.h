#pragma once
// Tab and Ctrl+I typed on a list's grid as the keyboard types them. The original gave both the key
// code 9: Tab moves the focus along the window and asks nothing, only Ctrl+I asks to print.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QtTest/QTest>

#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUIGuion.h"

namespace pruebas {

inline constexpr const char* PreguntaImprimir = "Ha solicitado imprimir el o los registros seleccionados.";

// On the shown window `ventana` whose grid `rejilla` holds a row: Tab shows nothing, leaves the window
// as it was and walks no cell; Ctrl+I asks to print (answered "No") and prints nothing.
inline void TabPasaYCtrlIImprime(QDialog& ventana, ventanas::Rejilla& rejilla,
                                 ventanas::ServicioUIGuion& ui) {
    ASSERT_GT(rejilla.Filas(), 0);
    if (!ventana.isActiveWindow()) QApplication::setActiveWindow(&ventana);
    rejilla.setFocus();
    rejilla.FilaActual(0);
    const QModelIndex antes = rejilla.currentIndex();
    ui.OlvidarInteracciones();
    QTest::keyClick(&rejilla, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(ui.Interacciones().empty()) << ui.Interacciones().front().texto;
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_EQ(rejilla.currentIndex(), antes);

    rejilla.setFocus();
    ui.ResponderMsgBox(ventanas::vbNo);
    QTest::keyClick(&rejilla, Qt::Key_I, Qt::ControlModifier);
    QApplication::processEvents();
    const auto vistas = ui.Interacciones();
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(vistas[0].tipo, ventanas::TipoInteraccion::MsgBox);
    EXPECT_EQ(vistas[0].texto.rfind(PreguntaImprimir, 0), 0u) << vistas[0].texto;
    EXPECT_EQ(ui.RespuestasPendientes(), 0u);
    ui.OlvidarInteracciones();
}

}  // namespace pruebas
