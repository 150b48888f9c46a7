// The deliveries list's side of the loads deleted to be typed again: what its deletion question says of
// a way's acts, and the clerk's dismissal of a load that will not come back.
#include "ado/Transaccion.h"
#include "datos/CargasPorVolver.h"
#include "datos/Entregas.h"
#include "intercambio/basExportacion.h"
#include "recepcion/frmRecepcionAlgodon.h"
#include "shell/Globales.h"
#include "shell/basDerechos.h"
#include "shell/basRutinas.h"
#include "vb/Formato.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

std::string TextoRespuestaDelCamino(bool una) {
    // A way's deletion of later loads has them typed again after; the delivery it deletes goes for good.
    return una ? "\rSi la borra siguiendo los pasos de un aviso: pulse Sí si los pasos le piden volver a "
                 "darla "
                 "de alta después, y No si solo le piden borrarla."
               : "\rSi las borra siguiendo los pasos de un aviso: pulse Sí si los pasos le piden volver a "
                 "darlas de alta después, y No si solo le piden borrarlas.";
}

void frmRecepcionAlgodon::AccionCargasBorradas() {
    if (!ComprobarDerecho(Derecho::Recepcion)) return;
    const std::vector<vexadat::CargaPorVolver> cargas = vexadat::CargasPorVolver(*ConexionBD);
    if (cargas.empty()) {
        ventanas::Avisar("No queda ninguna carga borrada por volver a dar de alta.");
        return;
    }
    std::vector<std::string> descartadas;
    for (const vexadat::CargaPorVolver& p : cargas) {
        const std::string pregunta =
            "Carga borrada para volver a darla de alta: " + p.carga.Nombre() +
            ".\r¿La descarta? Pulse Sí solo si no va a volver a darla de alta (no se recibió, o no vale): "
            "quedará anotado quién la descartó y cuándo, y las hojas y los cierres dejarán de pedirla. Si va "
            "a darla de alta, pulse No.";
        if (ventanas::UI().MsgBox(pregunta, ventanas::vbYesNo | ventanas::vbQuestion |
                                                ventanas::vbDefaultButton2) != ventanas::vbYes)
            continue;
        // Asked first; checked again under the write lock (another workstation may have stored it again).
        bool hecho = false;
        {
            ado::Transaccion t(*ConexionBD);
            if (t.Nivel() != 1) TerminarPorNivelTransaccion();
            hecho = vexadat::DescartarCargaBorrada(*ConexionBD, p.id, oEntregas->UsuarioClase());
            if (hecho) t.Confirmar();
        }
        if (hecho)
            descartadas.push_back(p.carga.entrega);
        else
            ventanas::Avisar("La carga " + p.carga.entrega + " del " +
                                 vb::Format(vb::Variant(p.carga.dia), "dd/mm/yyyy") +
                                 " ya no está por volver a dar de alta: otro puesto la ha dado de alta o "
                                 "la ha descartado.",
                             ventanas::vbExclamation);
    }
    if (descartadas.empty()) return;
    std::string lista;
    for (const auto& n : descartadas) lista += (lista.empty() ? "" : ", ") + n;
    ventanas::Avisar(descartadas.size() == 1 ? "Carga descartada: " + lista + "."
                                             : "Cargas descartadas: " + lista + ".");
}

}  // namespace vexa
