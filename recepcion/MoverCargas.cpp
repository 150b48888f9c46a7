#include "recepcion/MoverCargas.h"

#include "ado/Transaccion.h"
#include "recepcion/frmRecepcionAlgodon.h"
#include "shell/Globales.h"
#include "shell/basImpresion.h"
#include "ventanas/ServicioUI.h"

namespace vexa {

std::string PreguntaMoverEntregas(const vexadat::ActoSalida& acto) {
    const bool varias = acto.entregaHasta != acto.entrega;
    const std::string cuales = varias ? "las entregas de la " + acto.entrega + " a la " + acto.entregaHasta
                                      : "la entrega " + acto.entrega;
    const long n = acto.paso < 0 ? -acto.paso : acto.paso;
    return "\r¿Desea que el programa mueva ahora " + cuales + " " +
           (n == 1 ? "un número" : std::to_string(n) + " números") +
           (acto.paso > 0 ? " adelante" : " atrás") +
           (varias ? ", cada una con todo lo que es?" : ", con todo lo que es?");
}

bool MoverEntregasEnTransaccion(const vexadat::ActoSalida& acto) {
    std::vector<vexadat::CargaMovida> movidas;
    std::string no;
    {
        ado::Transaccion t(*ConexionBD);
        no = vexadat::MoverEntregas(*ConexionBD, acto, &movidas);
        if (no.empty()) t.Confirmar();
    }
    if (!no.empty()) {
        ventanas::Avisar(no, ventanas::vbExclamation);
        return false;
    }
    ContarEntregasMovidas(movidas);
    return true;
}

void ContarEntregasMovidas(const std::vector<vexadat::CargaMovida>& movidas) {
    if (movidas.empty()) return;
    const bool una = movidas.size() == 1;
    if (ventanas::Avisar(vexadat::TextoEntregasMovidas(movidas) +
                             (una ? "\r¿Desea imprimir ahora su nuevo documento de control?"
                                  : "\r¿Desea imprimir ahora sus nuevos documentos de control?"),
                         ventanas::vbYesNo | ventanas::vbQuestion) != ventanas::vbYes)
        return;
    TandaImpresion tanda;
    for (const vexadat::CargaMovida& m : movidas)
        if (!ImprimirControlEntrega(m.id, m.multiple)) return;
}

}  // namespace vexa
