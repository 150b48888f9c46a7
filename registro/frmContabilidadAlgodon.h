#pragma once
// The raw-cotton stock movements: every entry and exit listed; a manual movement added, viewed,
// modified or deleted while the day a week after it is not closed and no book sheet covers it.
#include <cstdint>
#include <memory>
#include <optional>

#include "shell/VentanaLista.h"
#include "vb/Fecha.h"
#include "ventanas/Ventana.h"

#include "ui_frmContabilidadAlgodon.h"

namespace vexa {

inline constexpr const char* TituloAñadirAsiento = " Añadir Contabilidad Algodón Sin Desmotar ";
inline constexpr const char* TituloModificarAsiento = "Modificar Asiento";
inline constexpr const char* TituloVerAsiento = " Ver Contabilidad Algodón Sin Desmotar ";

class frmContabilidadAlgodon : public ventanas::Ventana, public Ui::frmContabilidadAlgodon {
    Q_OBJECT
public:
    explicit frmContabilidadAlgodon(QWidget* padre = nullptr);
    ~frmContabilidadAlgodon() override;

    void Form_Load() override;
    bool CargarRejillaContabilidadAlgodon();
    void AccionAñadir();
    void AccionVer();
    void AccionModificar();
    void AccionBorrar();
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void cmdCerrar_Click();

    MarcoLista& Lista() { return *lista_; }

protected:
    // Leaving the add or modify frame with changes asks before they are dropped.
    std::string PreguntaAlSalir() const override;

private:
    struct Asiento {
        vb::Fecha fecha;
        std::int32_t cantidad = 0;
    };
    // The checks of a movement about to be stored; its date and kilos when they pass.
    std::optional<Asiento> ValidarAsiento();
    // True when a book sheet is dated on or after `fecha`; nothing when the database failed (reported).
    std::optional<bool> ExisteHojaLibroPosterior(vb::Fecha fecha);
    void HabilitarCampos(bool habilitar);
    void VaciarCampos();
    void MostrarFrame(const char* titulo, bool conAceptar);
    void VolverALista(bool recargar);
    void txtFechaAsiento_LostFocus();
    void txtCantidad_LostFocus();

    std::unique_ptr<MarcoLista> lista_;
    double idModificado_ = 0;
    vb::Fecha fechaModificada_{};  // the stored day of the movement being modified
};

// The seven-day gate of a movement: refused (after the warning ending in `accion`) when the day a week
// after `fecha` is closed. The gate of a save (`guardar`) names a way that goes on to the save.
bool SieteDiasCerrados(vb::Fecha fecha, const std::string& accion, bool guardar = false);

}  // namespace vexa
