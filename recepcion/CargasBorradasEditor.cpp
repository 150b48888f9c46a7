// The delivery editor's side of the loads deleted to be typed again: which one the load typed is.
#include "datos/Entregas.h"
#include "recepcion/basRecepcion.h"
#include "recepcion/frmGestionRecepcionAlgodon.h"
#include "shell/Globales.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/Utilidades.h"

namespace vexa {

std::vector<double> frmGestionRecepcionAlgodon::CultivadoresDeLaCarga() const {
    std::vector<double> cultivadores;
    if (chkEntregaMultiple->isChecked()) {
        if (CultivadoresEntrega)
            for (const CultivadorEntrega& c : *CultivadoresEntrega) cultivadores.push_back(c.IdTercero);
    } else if (IdSeleccionado != 0) {
        cultivadores.push_back(IdSeleccionado);
    }
    return cultivadores;
}

std::int32_t frmGestionRecepcionAlgodon::DocumentoCalidadDeLaCargaBorrada(const std::string& centro,
                                                                          vb::Fecha dia) const {
    const std::vector<double> cultivadores = CultivadoresDeLaCarga();
    if (cultivadores.empty()) return 0;
    // The kilos, once typed, tell apart two loads of the grower deleted on the same day.
    const std::optional<double> neto =
        ventanas::NumeroTecleado(ventanas::Texto(txtPesoNeto), {.entero = true, .minimo = 1});
    return oEntregas->DocumentoCalidadDeCarga(centro, dia, cultivadores,
                                              neto ? static_cast<std::int32_t>(*neto) : 0);
}

}  // namespace vexa
