#pragma once
// The row the party picker opens on: the CIF/NIF of its current row when it is shown while `abrir`
// runs; Enter there chooses that row, as a clerk keeping it would.
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <functional>
#include <string>

#include "terceros/frmTerceros.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUIGuion.h"

namespace pruebas {

inline std::string CifAlAbrirSelector(ventanas::ServicioUIGuion& ui, const std::function<void()>& abrir) {
    std::string actual = "no se abrió";
    ui.AlMostrar("frmTerceros", [&actual](QDialog& d) {
        ventanas::Rejilla& g = *static_cast<vexa::frmTerceros&>(d).grdTerceros;
        actual = g.TextoActual(g.ColumnaPorNombre("CifNif"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QCoreApplication::sendEvent(&g, &enter);
    });
    abrir();
    return actual;
}

}  // namespace pruebas
