#pragma once
// The growers' contracts: the list of every contract of the gin (also the contract picker of the
// reception) and the list of one grower's contracts opened from the party window. Both keep contracts
// through the same edit frame and rules: the number rule, one contract per number over all growers,
// no change to a contract a delivery names, no deletion of a contract a delivery names or that has
// addenda.
#include <memory>
#include <string>

#include "shell/VentanaLista.h"
#include "ventanas/Ventana.h"

#include "ui_frmContratos.h"

namespace vexa {

inline constexpr const char* TituloSelectorContratos = "Añadir Contrato a Tercero";
inline constexpr const char* TextoNingunContrato = "No seleccionó ningún Contrato.";
inline constexpr const char* TextoEntregasAsociadas =
    "Existen Entregas asociadas al contrato del productor que intenta borrar. Imposible eliminar el "
    "registro.";
inline constexpr const char* TextoAdendasAsociadas =
    "Existen Adendas al Contrato del  productor que intenta eliminar. Elimine primero las Adendas del "
    "Contrato.";
inline constexpr const char* TextoTerceroNoExiste =
    "El Tercero introducido no existe, por favor, revise el Cif/Nif introducido";

// "El Contrato : <n> ya existe para el Nif <holder>. Debe indicar un número de contrato diferente ".
std::string TextoContratoExiste(const std::string& numero, const std::string& titular);
// The refusal of a modify on a contract that a delivery names.
std::string TextoContratoEnUso(const std::string& numero);

// What the two contract windows share: the edit frame and its rules.
class VentanaContratos : public ventanas::Ventana, public Ui::frmContratos {
    Q_OBJECT
public:
    ~VentanaContratos() override;

    bool CargarRejillaContratos();
    MarcoLista& Lista() { return *lista_; }

    void AccionAñadir();
    void AccionVer();
    void AccionModificar();
    void AccionBorrar();
    void AccionAdenda();
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    // Leaving the three fields; false when the text was refused (the focus is back in the field).
    bool txtNumeroContrato_LostFocus();
    bool txtFechaContrato_LostFocus();
    bool txtKilosContratados_LostFocus();
    // The Id of the contract the frame was opened on (0 for an add or with the frame closed).
    double IdEdicion() const { return idEdicion_; }

protected:
    // `deUnCultivador`: the window of one grower (holder fixed, numeric number field).
    VentanaContratos(QWidget* padre, const char* nombre, bool deUnCultivador);
    void Construir(DefinicionLista d);
    // The buttons both contract lists show: the maintenance ones and "Adenda".
    std::vector<BotonLista> BotonesContratos();
    virtual void TrasCarga(bool estabaVacia) {}
    // The holder's column of the grid ("Nif" or "CifNif").
    virtual const char* ColumnaTitular() const = 0;
    // The holder's CIF/NIF into the frame (with its name where the window shows it).
    virtual void MostrarTitular(const std::string& cifNif) {}
    // Leaving the add or modify frame with changes asks before they are dropped.
    std::string PreguntaAlSalir() const override;

    const char* nombre_;
    bool deUnCultivador_;
    std::unique_ptr<MarcoLista> lista_;

private:
    void AbrirEdicion(const char* titulo);
    void CerrarEdicion(bool recargar);
    // Reads the contract of the current row; false when it is gone.
    bool LeerContratoActual();
    void MostrarContrato(bool kilosConSeparador);
    void HabilitarCampos(bool habilitados);
    bool Guardar();

    double idEdicion_ = 0;
    std::string modo_;  // the mode the frame was opened in
};

class frmContratos : public VentanaContratos {
    Q_OBJECT
public:
    explicit frmContratos(QWidget* padre = nullptr);

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    void txtCifNif_LostFocus();
    void cmdSeleccionarCultivador_Click();
    void AccionInformes();
    // Prints the report chosen in the chooser.
    void AccionImprimir();

protected:
    const char* ColumnaTitular() const override { return "Nif"; }
    void MostrarTitular(const std::string& cifNif) override;
};

class frmContratosTerceros : public VentanaContratos {
    Q_OBJECT
public:
    explicit frmContratosTerceros(QWidget* padre = nullptr);

    void Form_Load() override;

protected:
    const char* ColumnaTitular() const override { return "CifNif"; }
    void MostrarTitular(const std::string& cifNif) override;
    void TrasCarga(bool estabaVacia) override;
};

// The party window's "Contratos": the contracts of the grower with that CIF/NIF, modally.
void MostrarContratosCultivador(const std::string& cifNif);

}  // namespace vexa
