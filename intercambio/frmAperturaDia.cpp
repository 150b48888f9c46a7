#include "intercambio/frmAperturaDia.h"

#include "intercambio/basCierreDelDia.h"
#include "intercambio/basPaquetes.h"
#include "vb/Formato.h"
#include "ventanas/Eventos.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

std::string TextoCodigoAperturaErroneo(const std::string& codigo) {
    return "El código de apertura \"" + codigo +
           "\" no es el de esta petición. Compruebe con la O.R.V. el código y los datos que le dio "
           "(código factoría, día a abrir, fichero de envío y código petición) y vuelva a teclearlo.";
}

frmAperturaDia::frmAperturaDia(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    ventanas::AlHacerClic(cmdAceptar, [this] { cmdAceptar_Click(); });
    ventanas::AlHacerClic(cmdCancelar, [this] { cmdCancelar_Click(); });
    ventanas::AlHacerClic(cmdNuevaPeticion, [this] { cmdNuevaPeticion_Click(); });
    FijarBotonCancelar(cmdCancelar);
    FijarBotonDefecto(cmdAceptar);
    // The four boxes the user reads to the authority take no focus from the keyboard: Tab and the
    // window's first focus go to the code he types.
    for (QLineEdit* leida : {txtCodigoFactoria, txtDiaaAbrir, txtFicheroEnvio, txtCodigoPeticion})
        leida->setFocusPolicy(Qt::ClickFocus);
}

void frmAperturaDia::Form_Load() {
    CodigoValido = false;
    txtCodigoApertura->setFocus();
}

void frmAperturaDia::Rellenar(const std::string& diaAbrir, long numeroEnvio) {
    Load();
    ventanas::PonerTexto(txtDiaaAbrir, diaAbrir);
    ventanas::PonerTexto(txtFicheroEnvio,
                         vb::Format(vb::Variant(static_cast<std::int32_t>(numeroEnvio)), "00000"));
    ventanas::PonerTexto(txtCodigoFactoria, ValorConfiguracion("Codigo_Factoria"));
    ventanas::PonerTexto(txtCodigoPeticion,
                         CodigoPeticionApertura(ventanas::Texto(txtCodigoFactoria), diaAbrir,
                                                ventanas::Texto(txtFicheroEnvio)));
}

void frmAperturaDia::cmdAceptar_Click() {
    const std::string codigo = ventanas::Texto(txtCodigoApertura);
    // The typed code must match exactly: nothing is trimmed, a missing leading zero is a wrong code.
    CodigoValido =
        !codigo.empty() &&
        CodigoAperturaValido(ventanas::Texto(txtCodigoFactoria), ventanas::Texto(txtDiaaAbrir),
                             ventanas::Texto(txtFicheroEnvio), ventanas::Texto(txtCodigoPeticion), codigo);
    if (CodigoValido) {
        Unload();
        return;
    }
    // A code mistyped or misheard is typed again in the same window: the request and what was typed
    // stay, so the clerk can compare them with what the authority said.
    ventanas::UI().MsgBox(
        codigo.empty() ? std::string(TextoFaltaCodigoApertura) : TextoCodigoAperturaErroneo(codigo),
        ventanas::vbExclamation | ventanas::vbOKOnly);
    txtCodigoApertura->setFocus();
    txtCodigoApertura->selectAll();
}

void frmAperturaDia::cmdCancelar_Click() {
    CodigoValido = false;
    Salir();
}

void frmAperturaDia::cmdNuevaPeticion_Click() {
    if (ventanas::UI().MsgBox("¿Desea pedir un código de petición nuevo? El código de apertura que la O.R.V. "
                              "le dé para el actual ya no servirá.",
                              ventanas::vbYesNo | ventanas::vbQuestion | ventanas::vbDefaultButton2) !=
        ventanas::vbYes)
        return;
    ventanas::PonerTexto(txtCodigoPeticion, CodigoPeticionApertura(ventanas::Texto(txtCodigoFactoria),
                                                                   ventanas::Texto(txtDiaaAbrir),
                                                                   ventanas::Texto(txtFicheroEnvio), true));
    txtCodigoApertura->clear();
    SinCambios();  // a new request: nothing typed for it yet
    txtCodigoApertura->setFocus();
}

std::string frmAperturaDia::PreguntaAlSalir() const {
    return "El código de apertura tecleado se perderá. ¿Desea cerrar la ventana?";
}

}  // namespace vexa
