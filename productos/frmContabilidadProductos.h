#pragma once
// The product entries: every entry listed, viewed, added and modified through the entry editor,
// deleted with the undo of its bales' stock movements, and the bale stock listing printed.
#include <memory>
#include <optional>
#include <string>

#include "shell/VentanaLista.h"
#include "ventanas/Ventana.h"

#include "ui_frmContabilidadProductos.h"
#include "ui_frmGestionContabilidadProductos.h"

namespace vexa {

class frmContabilidadProductos : public ventanas::Ventana, public Ui::frmContabilidadProductos {
    Q_OBJECT
public:
    explicit frmContabilidadProductos(QWidget* padre = nullptr);
    ~frmContabilidadProductos() override;

    void Form_Load() override;

    bool CargarRejillaProductosDesmotacion();
    void AccionVer();
    void AccionAñadir();
    void AccionModificar();
    void AccionBorrar();
    void AccionInformes();

    MarcoLista& Lista() { return *lista_; }

private:
    std::unique_ptr<MarcoLista> lista_;
};

// The editor of one entry, in the mode ModoGestionContabilidadProductos; for "Ver" and "Modificar" the
// entry IdAsientoProductosActual.
class frmGestionContabilidadProductos : public ventanas::Ventana, public Ui::frmGestionContabilidadProductos {
    Q_OBJECT
public:
    explicit frmGestionContabilidadProductos(QWidget* padre = nullptr);
    ~frmGestionContabilidadProductos() override;

    void Form_Load() override;

    void cboTipoProducto_Click();
    void cboOperacion_Click();
    void cboOrigen_Click();
    void txtCantidad_LostFocus();
    void cmdSeleccionarTercero_Click();
    void txtCifNif_LostFocus();
    void cmdAceptar_Click();
    void cmdModificarBalas_Click();
    void cmdVerBalas_Click();

protected:
    // Leaving an entry being added or modified with changes asks first.
    std::string PreguntaAlSalir() const override;

private:
    void CargarAsiento();
    // The checks of a save; false after showing the first that fails.
    bool ComprobarDatos();
    // The counterparty of the boxes: 0 when they are empty, nothing after telling that the typed
    // CIF/NIF matches no party.
    std::optional<double> TerceroDeLasCajas();

    double idTerceroElegido_ = 0;  // the party the picker filled the boxes with
    std::string cifElegido_;
};

// The menu's product entries: the list, modally.
void MostrarContabilidadProductos();

}  // namespace vexa
