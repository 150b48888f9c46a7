#pragma once
// The raw-cotton stock book: its sheets listed; the next sheet added for a date, booking every movement
// of that date and carrying forward the accumulated entries and exits; a sheet shown; the selected
// sheets printed with their security code; the last sheet deleted.
#include <memory>
#include <string>
#include <vector>

#include "datos/CaminoSalida.h"
#include "registro/basRegistro.h"
#include "shell/VentanaLista.h"
#include "vb/Fecha.h"
#include "ventanas/Ventana.h"

#include "ui_frmLibroContabilidadAlgodon.h"

namespace vexa {

class frmLibroContabilidadAlgodon : public ventanas::Ventana, public Ui::frmLibroContabilidadAlgodon {
    Q_OBJECT
public:
    explicit frmLibroContabilidadAlgodon(QWidget* padre = nullptr);
    ~frmLibroContabilidadAlgodon() override;

    void Form_Load() override;
    bool CargarRejillaLibroContabilidadAlgodon();
    void AccionAñadir();
    void AccionVer();
    void AccionImprimir();
    void AccionBorrar();
    void cmdSeleccionarPersonalDesmotadora_Click();
    void cmdAñadir_Click();
    // Stores the sheet the frame shows for `fecha` in one transaction, after its checks run again
    // there; false when refused (told) or failed (reported).
    bool GuardarHoja(vb::Fecha fecha, double idFirmante);
    void cmdCancelar_Click();

    MarcoLista& Lista() { return *lista_; }

protected:
    // Leaving a sheet being added with changes asks before they are dropped.
    std::string PreguntaAlSalir() const override;

private:
    void VolverALista();
    // The checks of the sheet about to be added; `foco` is the box the refusal is about.
    Negativa ComprobarHoja(vb::Fecha fecha, const std::string& numero, QWidget*& foco);
    std::unique_ptr<MarcoLista> lista_;
};

}  // namespace vexa
