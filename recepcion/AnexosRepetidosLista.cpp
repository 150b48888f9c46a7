// The deliveries list's side of quality document numbers borne twice (an older build stored them so):
// the program gives the delivery that is not to keep it the next free one, asked load by load, and its
// control document is printed again on request.
#include "ado/Transaccion.h"
#include "datos/AnexosRepetidos.h"
#include "datos/Entregas.h"
#include "intercambio/basExportacion.h"
#include "recepcion/frmRecepcionAlgodon.h"
#include "shell/Globales.h"
#include "shell/basDerechos.h"
#include "shell/basImpresion.h"
#include "shell/basRutinas.h"
#include "shell/frmError.h"
#include "vb/Formato.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

namespace {

std::string Seis(long n) {
    return vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "000000");
}

}  // namespace

void frmRecepcionAlgodon::AccionAnexosRepetidos() {
    if (!ComprobarDerecho(Derecho::Recepcion)) return;
    const std::vector<vexadat::AnexoRepetido> repetidos = vexadat::AnexosRepetidos(*ConexionBD);
    if (repetidos.empty()) {
        ventanas::Avisar("Ninguna entrega lleva un Nº de Documento Calidad (Anexo 2) que sea de otra.");
        return;
    }
    // Those the program cannot mend now are told once, with their way; the others asked one by one.
    std::vector<vexadat::AnexoRepetido> pendientes;
    std::string motivos;
    for (const vexadat::AnexoRepetido& r : repetidos) {
        if (std::string no = vexadat::SinOtroDocumentoCalidad(*ConexionBD, r.id); !no.empty()) {
            pendientes.push_back(r);
            motivos += (motivos.empty() ? "" : "\r") + no;
            continue;
        }
        const std::string pregunta =
            "La entrega " + r.entrega + " del " + vb::Format(vb::Variant(r.dia), "dd/mm/yyyy") +
            " lleva el Nº de Documento Calidad (Anexo 2) " + Seis(r.anexo) + ", que ya es el de la entrega " +
            r.tiene + " del " + vb::Format(vb::Variant(r.diaTiene), "dd/mm/yyyy") +
            vexadat::PorQueLoConserva(r) +
            ".\r¿Desea que el programa le dé ahora el siguiente Nº de Documento Calidad (Anexo 2) libre? "
            "Nada más de la entrega cambia.";
        if (ventanas::UI().MsgBox(pregunta, ventanas::vbYesNo | ventanas::vbQuestion |
                                                ventanas::vbDefaultButton2) != ventanas::vbYes)
            continue;
        // Asked first; everything that decides it read again under the write lock.
        long antes = 0, ahora = 0;
        std::string no;
        {
            ado::Transaccion t(*ConexionBD);
            if (t.Nivel() != 1) TerminarPorNivelTransaccion();
            no = vexadat::DarOtroDocumentoCalidad(*ConexionBD, r.id, &antes, &ahora);
            if (no.empty()) t.Confirmar();
        }
        if (!no.empty()) {
            ventanas::Avisar(no, ventanas::vbExclamation);
            continue;
        }
        EscribirLineaLogDe(UsuarioSesion.Codigo,
                           "frmRecepcionAlgodon:AccionAnexosRepetidos:Entrega " + r.entrega +
                               ": Nº Documento Calidad (Anexo 2) " + Seis(antes) + " cambiado por " +
                               Seis(ahora) + ", que era de la entrega " + r.tiene,
                           2);
        if (ventanas::Avisar(vexadat::TextoOtroDocumentoCalidad(r.entrega, antes, ahora) +
                                 "\r¿Desea imprimir ahora su nuevo documento de control?",
                             ventanas::vbYesNo | ventanas::vbQuestion) == ventanas::vbYes) {
            // The number is stored: a print that fails is told, and the other loads are still asked
            // and the way of those left is still told.
            Atender("frmRecepcionAlgodon", "AccionAnexosRepetidos", [&] {
                TandaImpresion tanda;
                ImprimirControlEntrega(r.id, r.multiple);
            });
        }
    }
    if (!pendientes.empty()) {
        const vexadat::CaminoSalida camino = vexadat::SalidaAnexosRepetidos(*ConexionBD, pendientes);
        ventanas::Avisar(motivos + (camino.actos.empty()
                                        ? std::string()
                                        : "\rPara que el programa pueda darles otro:\r" + camino.Numerado()),
                         ventanas::vbExclamation);
    }
}

}  // namespace vexa
