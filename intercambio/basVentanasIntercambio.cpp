#include "intercambio/basVentanasIntercambio.h"

#include <QPointer>

#include "intercambio/frmCierreDelDia.h"
#include "intercambio/frmPaquetes.h"
#include "shell/basDerechos.h"

namespace vexa {

namespace {

QPointer<frmCierreDelDia> cierreAbierto;
QPointer<frmPaquetes> paquetesAbierta;

// The single instance of a window shown without waiting: the open one brought forward, or a new one
// loaded (it refuses itself as it loads when the user lacks the right).
template <class V, class Preparar>
V* Unica(QPointer<V>& abierta, Preparar preparar) {
    if (abierta && abierta->Cargada() && abierta->isVisible()) {
        abierta->raise();
        abierta->activateWindow();
        return abierta;
    }
    delete abierta.data();
    auto* v = new V();
    preparar(*v);
    v->Load();
    if (!v->Cargada()) {
        delete v;
        return nullptr;
    }
    abierta = v;
    v->Show();
    return v;
}

}  // namespace

frmCierreDelDia* MostrarCierreDelDia() {
    return Unica(cierreAbierto, [](frmCierreDelDia&) {});
}

frmPaquetes* MostrarPaquetes(int tipo) {
    return Unica(paquetesAbierta, [tipo](frmPaquetes& v) { v.tipopaquete = tipo; });
}

frmPaquetes* VentanaPaquetes() {
    return paquetesAbierta && paquetesAbierta->Cargada() ? paquetesAbierta.data() : nullptr;
}

frmCierreDelDia* VentanaCierreDelDia() {
    return cierreAbierto && cierreAbierto->Cargada() ? cierreAbierto.data() : nullptr;
}

}  // namespace vexa
