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

// The way out of a sheet refused for entries of earlier days on no sheet: the sheet of each of those
// days, the earliest first; the book's sheets from the first of them on deleted before, the last first,
// and made again among them. Who alone can mend it when one of those sheets cannot be deleted. With
// `conSuDia` the entries of that day count too (a sheet of a day the book has passed).
vexadat::CaminoSalida SalidaApuntesAnteriores(vb::Fecha fecha, bool conSuDia = false);
// The refusal of the sheet of `fecha` while bales of that day or earlier of the stands whose bale-book
// sheets post raw cotton (the gin's own fibre stands) are on no sheet, with their ways in `salidas`:
// the bale-book sheets first (or what each bale needs), then this book's sheets up to that day, its own
// the last. Empty when there are none.
std::string BalasQueEsperaHojaAlgodon(vb::Fecha fecha, std::vector<vexadat::CaminoSalida>* salidas = nullptr);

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
