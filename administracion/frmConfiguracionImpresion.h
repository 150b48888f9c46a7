#pragma once
// Copies, preview and print dialog of each print number: the list of the print settings, one shown,
// one changed. Rows are never added or deleted here.
#include <memory>

#include "shell/VentanaLista.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/Ventana.h"

#include "ui_frmConfiguracionImpresion.h"

namespace vexa {

// The copies a print setting may ask for: at least one, at most what the column holds.
inline constexpr ventanas::ReglaNumero ReglaCopias{.entero = true, .minimo = 1.0, .maximo = 32767.0};

class frmConfiguracionImpresion : public ventanas::Ventana, public Ui::frmConfiguracionImpresion {
    Q_OBJECT
public:
    explicit frmConfiguracionImpresion(QWidget* padre = nullptr);
    ~frmConfiguracionImpresion() override;

    void Form_Load() override;

    bool CargarRejillaConfiguracionImpresion();
    void AccionVer();
    void AccionModificar();
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void cmdCerrar_Click();

    MarcoLista& Lista() { return *lista_; }

protected:
    // Leaving the modify frame with changes asks before they are dropped.
    std::string PreguntaAlSalir() const override;

private:
    bool LeerActual(const char* procedimiento);
    void MostrarMarco(QWidget* marco);

    std::unique_ptr<MarcoLista> lista_;
};

}  // namespace vexa
