#pragma once
// The vehicle whose tares the vehicle report checks: each "Aceptar" with valid data prints the report
// for it and leaves the window open for another vehicle; closing it prints nothing.
#include <cstdint>
#include <string>

#include "ventanas/Ventana.h"

#include "ui_frmPeticionTransporte.h"

namespace vexa {

class frmPeticionTransporte : public ventanas::Ventana, public Ui::frmPeticionTransporte {
    Q_OBJECT
public:
    explicit frmPeticionTransporte(QWidget* padre = nullptr);

    bool ValidarDatosTransporte();
    void cmdAceptar_Click();

    // The vehicle last accepted.
    std::string MatriculaCabezaTransporte, MatriculaContenedorTransporte, IdJaulaTransporte;
    std::int32_t TaraTransporte = 0;
};

}  // namespace vexa
