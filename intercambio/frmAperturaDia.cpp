#include "intercambio/frmAperturaDia.h"

#include "intercambio/basCierreDelDia.h"
#include "intercambio/basPaquetes.h"
#include "vb/Formato.h"
#include "ventanas/Eventos.h"
#include "ventanas/Utilidades.h"

namespace vexa {

frmAperturaDia::frmAperturaDia(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    ventanas::AlHacerClic(cmdAceptar, [this] { cmdAceptar_Click(); });
    ventanas::AlHacerClic(cmdCancelar, [this] { cmdCancelar_Click(); });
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
    ventanas::PonerTexto(txtCodigoPeticion, NuevoCodigoPeticion());
    ventanas::PonerTexto(txtDiaaAbrir, diaAbrir);
    ventanas::PonerTexto(txtFicheroEnvio,
                         vb::Format(vb::Variant(static_cast<std::int32_t>(numeroEnvio)), "00000"));
    ventanas::PonerTexto(txtCodigoFactoria, ValorConfiguracion("Codigo_Factoria"));
}

void frmAperturaDia::cmdAceptar_Click() {
    // The typed code must match exactly: nothing is trimmed, a missing leading zero is a wrong code.
    CodigoValido = CodigoAperturaValido(ventanas::Texto(txtCodigoFactoria), ventanas::Texto(txtDiaaAbrir),
                                        ventanas::Texto(txtFicheroEnvio), ventanas::Texto(txtCodigoPeticion),
                                        ventanas::Texto(txtCodigoApertura));
    Unload();
}

void frmAperturaDia::cmdCancelar_Click() {
    CodigoValido = false;
    Unload();
}

}  // namespace vexa
