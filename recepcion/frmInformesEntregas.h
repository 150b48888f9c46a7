#pragma once
// The chooser of the delivery reports. Its answer is read after it closes: the kind chosen (0 when
// it was cancelled or closed by its close box) and, for the controller's export, the date typed.
#include <string>

#include "ventanas/Ventana.h"

#include "ui_frmInformesEntregas.h"

namespace vexa {

class frmInformesEntregas : public ventanas::Ventana, public Ui::frmInformesEntregas {
    Q_OBJECT
public:
    explicit frmInformesEntregas(QWidget* padre = nullptr);

    void Form_Load() override;
    void cmdAceptar_Click();
    void cmdCancelar_Click();

    // 1 vehicle, 2 totals, 3 anomalous tares, 4 controller's export, 5 and 6 end-of-campaign annexes.
    int TipoInforme = 0;
    // The date accepted for kind 4; empty when the text typed was no date.
    std::string FechaEntregasControlador;

private:
    void MostrarFecha(bool visible);
};

}  // namespace vexa
