#pragma once
// The re-opening request of a day whose daily file was already sent: the data the user passes to the
// authority, and the code the authority gives back for exactly those data. The request code stays the
// same from one opening to the next until a code given for it is used or the clerk asks for a new one,
// so a code dictated after the window was closed still serves.
#include <string>

#include "ventanas/Ventana.h"

#include "ui_frmAperturaDia.h"

namespace vexa {

// What "Aceptar" says, keeping the window open, of a code left empty or that is not this request's.
inline constexpr const char* TextoFaltaCodigoApertura =
    "Teclee en \"Código Apertura\" el código de apertura que le ha dado la O.R.V. para esta petición.";
std::string TextoCodigoAperturaErroneo(const std::string& codigo);

class frmAperturaDia : public ventanas::Ventana, public Ui::frmAperturaDia {
    Q_OBJECT
public:
    explicit frmAperturaDia(QWidget* padre = nullptr);

    void Form_Load() override;
    // The request for the close of `diaAbrir` ("dd/mm/yyyy") carried by daily file `numeroEnvio`, with
    // the request code kept for it (CodigoPeticionApertura).
    void Rellenar(const std::string& diaAbrir, long numeroEnvio);
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    // Another request code for the same request, once the clerk confirms it; a code given for the one
    // before no longer serves.
    void cmdNuevaPeticion_Click();

    // True once Aceptar found the typed code right; read after the window has closed.
    bool CodigoValido = false;

protected:
    // Leaving with a code typed asks first: it may have been dictated over the telephone.
    std::string PreguntaAlSalir() const override;
};

}  // namespace vexa
