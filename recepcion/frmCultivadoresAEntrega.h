#pragma once
// The growers of a multiple delivery. The list arrives in CultivadoresEntrega and goes back there
// whatever way the window closes; nothing is written to the database here. Growers come from the
// party picker with their application number; the edit frame gives one row its net kilos and one or
// two contracts, checked against the contracts' quotas, and changes the row only once every check
// has passed; a row may get the person authorised to sign for its grower.
#include <string>
#include <string_view>
#include <utility>

#include "ventanas/Rejilla.h"
#include "ventanas/Ventana.h"

#include "ui_frmCultivadoresAEntrega.h"

namespace vexa {

struct CajasContratos;

inline constexpr const char* NombreVentanaCultivadores = "frmCultivadoresAEntrega";

class frmCultivadoresAEntrega : public ventanas::Ventana, public Ui::frmCultivadoresAEntrega {
    Q_OBJECT
public:
    // Grid columns, in order.
    enum Columna : int {
        ColCifNif,
        ColNombre,
        ColNombreAutorizado,
        ColPesoNeto,
        ColSolicitud,
        ColIdCultivador,
        ColIdAutorizado,
        ColContrato1,
        ColKilosContrato1,
        ColContrato2,
        ColKilosContrato2,
    };

    explicit frmCultivadoresAEntrega(QWidget* padre = nullptr);
    ~frmCultivadoresAEntrega() override;

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    void ConfigurarBarraCultivadoresAEntrega();
    void CargarRejillaCultivadoresAEntrega();
    void ActualizarBarraCultivadoresAEntrega();
    // True when a row holds exactly that CIF/NIF.
    bool ExisteCultivadorEnRejilla(const std::string& cifNif) const;

    // Toolbar actions and the frame's handlers, public so the tests drive them as the user would.
    void cmdAñadirTerceroCultivador_Click();
    void AccionModificar();
    void AccionBorrar();
    void cmdSeleccionarTerceroAutorizado_Click();
    void cmdAñadirContrato_Click();
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void txtPesoNeto_LostFocus();
    // False (after the message) keeps the focus in the box.
    bool txtKilosContrato1_LostFocus();
    void chkContratos_Click();
    void cboContrato1_Click();

protected:
    // While a row is being edited, every way out asks before dropping what was typed.
    std::string PreguntaAlSalir() const override;

private:
    CajasContratos Contratos();
    // Back to the list, the frame emptied.
    void CerrarEdicion();
    std::string Titulo() const;
    // The list (toolbar and grid) or the edit frame.
    void MostrarEdicion(bool edicion);
    // The kilos typed in `caja` into `kilos`; false after message 400, with the focus on the box.
    bool LeerKilos(QLineEdit* caja, std::string_view campo, double& kilos);
    // The edited row's grower holds the contracts typed or chosen in the frame (an empty one passes);
    // false after the message naming the box, with the focus on it.
    bool ComprobarTitulares(const std::string& contrato1, const std::string& contrato2);

    // The row the edit frame is changing.
    ventanas::Rejilla::Marcador filaEditada_ = ventanas::Rejilla::SinMarcador;
    // The first contract and its kilos whose quota the clerk was last asked about and let pass in this
    // edit: "Aceptar" does not ask the same question again.
    std::pair<std::string, std::string> cupo1Admitido_;
};

// Shows the window modally on CultivadoresEntrega.
void MostrarVentanaCultivadoresAEntrega();

}  // namespace vexa
