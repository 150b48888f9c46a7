#include "programa/Inicio.h"

#include <cstdint>

#include "datos/CifNif.h"
#include "programa/frmLogon.h"
#include "programa/frmVEXAPrincipal.h"
#include "recepcion/CultivadoresSinSolicitud.h"
#include "shell/Globales.h"
#include "shell/frmError.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Texto.h"
#include "ventanas/ServicioUI.h"

namespace vexa {

namespace {

// TipoBD compares with the program's type as a number, also when it is held as the text of one.
bool MismoTipo(const vb::Variant& tipoBD) {
    if (!vb::IsNumeric(tipoBD)) return false;
    return vb::CDbl(tipoBD) == static_cast<double>(TipoPrograma);
}

}  // namespace

void Main() {
    // The record classes' CIF/NIF rule shows its refusals through the program's message box.
    vexadat::InstalarAvisoCifNif(
        [](const std::string& mensaje) { ventanas::UI().MsgBox(mensaje, ventanas::vbCritical); });

    {
        frmLogon logon;
        logon.ShowModal();
    }
    if (!UsuarioValidado) ventanas::UI().TerminarPrograma(0);

    try {
        // The log-on accepts only users whose PIN fits the 8-bit stamp.
        const std::uint8_t sello = vb::CByte(vb::Variant(oUsuarios->PIN()));
        oUsuarios->UsuarioClase(sello);
        CrearObjetosCompartidos(*ConexionBD, sello);
        InstalarAccionesModulos();
    } catch (const vb::ErrorVB&) {
        // A record object that cannot be made leaves nothing to work with.
        InformarError("basVEXA", "Main");
        ventanas::UI().TerminarPrograma(1);
    }

    const vb::Variant tipoBD = ColConfiguracion.Obtener("TipoBD");
    if (!MismoTipo(tipoBD)) {
        ventanas::UI().MsgBox("Está intentando ejecutar un programa tipo " + std::to_string(TipoPrograma) +
                                  " sobre una base de datos tipo " + vb::Texto(tipoBD),
                              ventanas::vbOKOnly);
        ventanas::UI().TerminarPrograma(0);
    }

    AbrirFicheroLog();

    auto* principal = new frmVEXAPrincipal();
    principal->setAttribute(Qt::WA_DeleteOnClose);
    principal->Show();
}

void InstalarAccionesModulos() {
    InstalarAccionesRecepcion();
}

}  // namespace vexa
