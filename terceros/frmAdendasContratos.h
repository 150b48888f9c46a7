#pragma once
// The addenda of one grower's contract (ContratoActual): each adds kilos to the contract's quota,
// with its own number within the contract and a date not before the contract's. The contract's
// addendum mark follows whether it has any.
#include <memory>
#include <string>

#include "shell/VentanaLista.h"
#include "ventanas/Ventana.h"

#include "ui_frmAdendasContratos.h"

namespace vexa {

// "La fecha de la adenda : <d> no puede ser anterior a la fecha del contrato : <c> al que pertenece."
std::string TextoFechaAdendaAnterior(const std::string& fechaAdenda, const std::string& fechaContrato);
// "La Adenda : <n> ya existe para el Contrato <c>. Debe indicar un número de adenda diferente ".
std::string TextoAdendaExiste(const std::string& numero, const std::string& contrato);

class frmAdendasContratos : public ventanas::Ventana, public Ui::frmAdendasContratos {
    Q_OBJECT
public:
    explicit frmAdendasContratos(QWidget* padre = nullptr);
    ~frmAdendasContratos() override;

    void Form_Load() override;

    bool CargarRejillaContratos();
    MarcoLista& Lista() { return *lista_; }
    // The number the add proposes: the contract's highest plus 1 ("1" for the first).
    std::string SiguienteNumeroAdenda();

    void AccionAñadir();
    void AccionVer();
    void AccionModificar();
    void AccionBorrar();
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    bool txtNumeroAdenda_LostFocus();
    bool txtFechaAdenda_LostFocus();

    // True when the window was left by "Atras" (the opener then reloads its list).
    bool SalioPorAtras() const { return porAtras_; }

protected:
    // Leaving the add or modify frame with changes asks before they are dropped.
    std::string PreguntaAlSalir() const override;

private:
    void AbrirEdicion(const char* titulo, const char* modo);
    void CerrarEdicion(bool recargar);
    void HabilitarCampos(bool habilitados);
    bool LeerAdendaActual();
    bool Guardar();

    std::unique_ptr<MarcoLista> lista_;
    std::string modo_;
    double idEdicion_ = 0;
    bool porAtras_ = false;
};

// Sets the contract's addendum mark to whether it has addenda now; inside the caller's transaction.
void MarcarAdendasContrato(double idContrato);

}  // namespace vexa
