#pragma once
// The re-opening request of a day whose daily file was already sent: the data the user passes to the
// authority, and the code the authority gives back for exactly those data.
#include <string>

#include "ventanas/Ventana.h"

#include "ui_frmAperturaDia.h"

namespace vexa {

class frmAperturaDia : public ventanas::Ventana, public Ui::frmAperturaDia {
    Q_OBJECT
public:
    explicit frmAperturaDia(QWidget* padre = nullptr);

    void Form_Load() override;
    // The request for the close of `diaAbrir` ("dd/mm/yyyy") carried by daily file `numeroEnvio`, with
    // a fresh request code.
    void Rellenar(const std::string& diaAbrir, long numeroEnvio);
    void cmdAceptar_Click();
    void cmdCancelar_Click();

    // True once Aceptar found the typed code right; read after the window has closed.
    bool CodigoValido = false;
};

}  // namespace vexa
