#pragma once
// The bale list, and the same list as the picker of a lot's bales: the picker offers only the bales
// of one bale type that are in no lot, and hands back the rows the user selected when it closes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/VentanaLista.h"
#include "ventanas/Ventana.h"

#include "ui_frmBalas.h"

namespace vexa {

// A bale the picker hands back, as its row showed it.
struct BalaSeleccionada {
    double id = 0;
    std::string numeroBala, fechaCreacion, pesoNeto, numeroLote;
};

// Set by the lot editor before it opens the picker; the picker clears both when it closes.
extern bool ModoSeleccionBalas;
extern std::string FiltroTipoBala;
// The picker's result: nothing when no row was selected.
extern std::optional<std::vector<BalaSeleccionada>> BalasSeleccionadas;

class frmBalas : public ventanas::Ventana, public Ui::frmBalas {
    Q_OBJECT
public:
    explicit frmBalas(QWidget* padre = nullptr);
    ~frmBalas() override;

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    bool CargarRejillaBalas();
    void AccionVer();
    void AccionAñadir();
    void AccionModificar();
    void AccionBorrar();

    MarcoLista& Lista() { return *lista_; }

private:
    // The bale of the row read into oBalas; false (after the message) when it is gone.
    bool LeerBala(int fila);
    // The message that keeps a bale from being changed or deleted (214, 215), or 0; with `corregir`,
    // a bale on a sheet is refused with the way that lets it be corrected.
    std::int16_t Bloqueo(int fila, bool corregir = false);

    std::unique_ptr<MarcoLista> lista_;
    bool seleccion_ = false;
    std::string factoria_;  // the gin's code, read with each load's rows rather than once a row
};

// The menu's bale list, modally.
void MostrarBalas();

}  // namespace vexa
