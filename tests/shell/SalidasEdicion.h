#pragma once
// Every way out of a window a clerk types in, driven alike for each window: Esc in the box being
// typed (or the list being chosen in), the edit frame's cancel, the back arrow and the close box
// (Alt+F4 reaches the window as the same close event), with nothing changed, and with a change
// answered "No" and "Sí". The window's question comes only with a change; "No" keeps the window and
// the typing; nothing is ever stored; and an Unload by code afterwards never asks.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <string>

#include "ventanas/CajasDeCampos.h"
#include "ventanas/Eventos.h"
#include "ventanas/ServicioUIGuion.h"
#include "ventanas/Ventana.h"

namespace pruebas {

// A window of class V shown as the menu shows it, its events run.
template <class V>
std::unique_ptr<V> MostrarVentana() {
    auto f = std::make_unique<V>();
    f->Show();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    return f;
}

// A window shown with its edit under way, as the clerk has it just before leaving.
struct EdicionAbierta {
    std::unique_ptr<ventanas::Ventana> ventana;
    QLineEdit* caja = nullptr;            // a box the clerk types in
    QAbstractButton* cancelar = nullptr;  // the edit's own way back ("Cancelar", "Cerrar"), if any
    // The edit is a frame over a list: its cancel and Esc drop the edit and keep the window; in a
    // window that is the editor they leave it.
    bool marco = false;
    QAction* atras = nullptr;        // the back arrow, when it is offered while editing
    std::function<bool()> editando;  // the edit is still open (its frame shown)
    // The change is another item chosen in this list rather than typing in the box, when given.
    QComboBox* lista = nullptr;
};

struct EditorAProbar {
    std::string nombre;
    std::function<EdicionAbierta()> abrir;
    std::string pregunta;             // what leaving with a change asks
    std::function<long()> guardados;  // the rows of what the window stores
};

enum class Salida { Esc, Cancelar, Atras, CajaDeCierre };

inline const char* NombreSalida(Salida s) {
    switch (s) {
        case Salida::Esc:
            return "Esc";
        case Salida::Cancelar:
            return "Cancelar";
        case Salida::Atras:
            return "Atrás";
        case Salida::CajaDeCierre:
            return "caja de cierre / Alt+F4";
    }
    return "";
}

inline void Salir(EdicionAbierta& e, Salida s) {
    switch (s) {
        case Salida::Esc: {
            // As the keyboard delivers it: to the box, then up to its window when the box leaves it.
            QKeyEvent k(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
            QApplication::sendEvent(e.lista ? static_cast<QWidget*>(e.lista) : e.caja, &k);
            if (!k.isAccepted()) QApplication::sendEvent(e.ventana.get(), &k);
            break;
        }
        case Salida::Cancelar:
            e.cancelar->click();
            break;
        case Salida::Atras:
            e.atras->trigger();
            break;
        case Salida::CajaDeCierre:
            e.ventana->close();
            break;
    }
    QApplication::processEvents();
}

// What the clerk types into the box: a "7" more, or in a full box (a date fills its ten places) the
// last character changed, so the box shows something else either way.
inline QString Tecleado(const QLineEdit& caja) {
    QString t = caja.text();
    if (t.size() < ventanas::LargoMaximo(caja)) return t + QStringLiteral("7");
    t.back() = t.back() == QLatin1Char('7') ? QLatin1Char('8') : QLatin1Char('7');
    return t;
}

inline void ComprobarSalidas(ventanas::ServicioUIGuion& ui, const EditorAProbar& editor) {
    SCOPED_TRACE(editor.nombre);
    for (Salida s : {Salida::Esc, Salida::Cancelar, Salida::Atras, Salida::CajaDeCierre})
        for (int respuesta : {0, int(ventanas::vbNo), int(ventanas::vbYes)}) {
            const bool cambio = respuesta != 0;
            SCOPED_TRACE(std::string(NombreSalida(s)) + (!cambio                       ? " sin cambios"
                                                         : respuesta == ventanas::vbNo ? " con cambios, No"
                                                                                       : " con cambios, Sí"));
            EdicionAbierta e = editor.abrir();
            ASSERT_TRUE(e.ventana && e.ventana->Cargada() && e.ventana->isVisible());
            ASSERT_TRUE(e.editando());
            if ((s == Salida::Cancelar && !e.cancelar) || (s == Salida::Atras && !e.atras)) continue;
            // The clerk is in the box or the list when leaving: its watchers see the focus go as the
            // window goes, which is destroyed at once at the end of the case.
            QApplication::setActiveWindow(e.ventana.get());
            (e.lista ? static_cast<QWidget*>(e.lista) : e.caja)->setFocus();
            QApplication::processEvents();
            const long antes = editor.guardados();
            const QString tecleado = e.lista ? e.caja->text() : Tecleado(*e.caja);
            const int elegido = e.lista ? (ventanas::ListIndex(e.lista) + 1) % e.lista->count() : -1;
            if (cambio && e.lista) ventanas::ListIndex(e.lista, elegido);
            if (cambio && !e.lista) e.caja->setText(tecleado);
            ui.OlvidarInteracciones();
            if (cambio) ui.ResponderMsgBox(respuesta);
            Salir(e, s);

            if (cambio) {
                ASSERT_EQ(ui.Mensajes().size(), 1u);
                EXPECT_EQ(ui.Mensajes()[0].texto, editor.pregunta);
                EXPECT_EQ(ui.Mensajes()[0].estilo,
                          ventanas::vbYesNo | ventanas::vbQuestion | ventanas::vbDefaultButton2);
            } else {
                EXPECT_TRUE(ui.Mensajes().empty()) << ui.Mensajes().front().texto;
            }
            // Esc and the cancel drop a frame's edit and stay; every other way leaves the window.
            const bool dejaLaVentana = s == Salida::Atras || s == Salida::CajaDeCierre || !e.marco;
            if (respuesta == ventanas::vbNo) {
                EXPECT_TRUE(e.ventana->Cargada());
                EXPECT_TRUE(e.ventana->isVisible());
                EXPECT_TRUE(e.editando());
                EXPECT_EQ(e.caja->text(), tecleado);
                if (e.lista) {
                    EXPECT_EQ(ventanas::ListIndex(e.lista), elegido);
                }
            } else if (dejaLaVentana) {
                EXPECT_FALSE(e.ventana->Cargada());
                EXPECT_FALSE(e.ventana->isVisible());
            } else {
                EXPECT_TRUE(e.ventana->Cargada());
                EXPECT_FALSE(e.editando());
            }
            EXPECT_EQ(editor.guardados(), antes);
            // A close by code never asks, whatever is typed.
            if (e.ventana->Cargada()) {
                ui.OlvidarInteracciones();
                e.caja->setText(tecleado + QStringLiteral("8"));
                EXPECT_TRUE(e.ventana->Unload());
                EXPECT_TRUE(ui.Mensajes().empty());
            }
            EXPECT_EQ(ui.RespuestasPendientes(), 0u);
        }
}

}  // namespace pruebas
