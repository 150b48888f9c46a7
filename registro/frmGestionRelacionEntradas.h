#pragma once
// The register sheet editor: a new sheet for a date (number proposed, signer from the gin staff,
// checks of the date, then the day's deliveries linked into it), or an existing sheet shown read-only.
// A sheet is never modified: it is built once and deleted only from the list.
#include <cstdint>
#include <string>

#include "ventanas/Ventana.h"

#include "ui_frmGestionRelacionEntradas.h"

namespace vexa {

class frmGestionRelacionEntradas : public ventanas::Ventana, public Ui::frmGestionRelacionEntradas {
    Q_OBJECT
public:
    explicit frmGestionRelacionEntradas(QWidget* padre = nullptr);
    ~frmGestionRelacionEntradas() override;

    void Form_Load() override;
    void AccionGuardar();
    void cmdSeleccionarTerceroDesmotadora_Click();
    double IdTerceroFirmante() const { return idTerceroFirmante_; }

protected:
    // Leaving a sheet being added with changes asks first.
    std::string PreguntaAlSalir() const override;

private:
    void CargarVer();
    void txtCifNifTerceroDesmotadora_GotFocus();
    void txtCifNifTerceroDesmotadora_LostFocus();
    void ValidarCifNifTerceroDesmotadora();
    void LimpiarTerceroDesmotadora();
    void ComprobarTerceroPendiente();

    double idTerceroFirmante_ = 0;
    bool terceroValido_ = true;
    bool cifNifConFoco_ = false;
    std::string textoAnterior_;
};

}  // namespace vexa
