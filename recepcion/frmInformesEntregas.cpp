/*
 * Offers the delivery reports as radio buttons and leaves the choice in public fields, printing
 * nothing itself. Form_Load resets the answer, the options' signals show or hide the date box, and
 * cmdAceptar_Click turns the checked option into a kind number. frmRecepcionAlgodon reads the
 * fields once the modal window has closed.
 */
#include "recepcion/frmInformesEntregas.h"

#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "ventanas/Eventos.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

frmInformesEntregas::frmInformesEntregas(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    setFixedSize(sizeHint());
    ventanas::AlHacerClic(cmdAceptar, [this] { cmdAceptar_Click(); });
    ventanas::AlHacerClic(cmdCancelar, [this] { cmdCancelar_Click(); });
    FijarBotonCancelar(cmdCancelar);
    FijarBotonDefecto(cmdAceptar);
    connect(optEntregasControlador, &QRadioButton::toggled, this, [this](bool marcado) {
        // The signal also fires when the option is released; without this return, that would reset
        // the date to today and show it.
        if (!marcado) return;
        ventanas::PonerTexto(txtFecha, vb::Format(vb::Variant(vb::Now()), "dd/mm/yyyy"));
        MostrarFecha(true);
    });
    // The annex options leave the date as it is.
    for (QRadioButton* o : {optResumenEntregas, optEntregasPorTransporte, optTarasAnomalas})
        connect(o, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado) MostrarFecha(false);
        });
}

void frmInformesEntregas::MostrarFecha(bool visible) {
    lblFecha->setVisible(visible);
    txtFecha->setVisible(visible);
}

void frmInformesEntregas::Form_Load() {
    TipoInforme = 0;
    FechaEntregasControlador.clear();
    optResumenEntregas->setChecked(true);
    // Needed when the totals option was already checked: setChecked then emits no signal that
    // would hide the date.
    MostrarFecha(false);
}

void frmInformesEntregas::cmdAceptar_Click() {
    const std::pair<QRadioButton*, int> opciones[] = {
        {optResumenEntregas, 2},     {optEntregasPorTransporte, 1}, {optListaKilosFinCampana, 5},
        {optListaKilosFinCamCon, 6}, {optTarasAnomalas, 3},         {optEntregasControlador, 4}};
    TipoInforme = 0;
    // The first checked option wins and none leaves 0; with optEntregasPorTransporte checked, the
    // second pair matches and gives 1.
    for (const auto& [opcion, tipo] : opciones)
        if (opcion->isChecked()) {
            TipoInforme = tipo;
            break;
        }
    if (TipoInforme == 4) {
        // Read as every typed date is: a real calendar day, or a message naming the field.
        const auto fecha = ventanas::FechaTecleada(ventanas::Texto(txtFecha));
        if (fecha) {
            FechaEntregasControlador = vb::Format(vb::Variant(*fecha), "dd/mm/yyyy");
        } else {
            // The window still closes with kind 4; the empty date makes the caller skip the
            // export.
            FechaEntregasControlador.clear();
            ventanas::Avisar(ventanas::MensajeFecha("Fecha"));
        }
    }
    Unload();
}

void frmInformesEntregas::cmdCancelar_Click() {
    TipoInforme = 0;
    Unload();
}

}  // namespace vexa
