#pragma once
// The lot list, and the same list as the picker of the outgoing bale lines: the product-entry windows
// set FiltroLotesFibra or FiltroLotesFibrilla, and the picker clears both when it closes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/VentanaLista.h"
#include "ventanas/Ventana.h"

#include "ui_frmLotes.h"

namespace vexa {

struct LoteSeleccionado {
    double id = 0;
    std::string numeroLote, pesoNeto;
};

extern bool FiltroLotesFibra;
extern bool FiltroLotesFibrilla;
// The picker's result: nothing when no lot was chosen.
extern std::optional<std::vector<LoteSeleccionado>> LotesSeleccionados;

class frmLotes : public ventanas::Ventana, public Ui::frmLotes {
    Q_OBJECT
public:
    explicit frmLotes(QWidget* padre = nullptr);
    ~frmLotes() override;

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    bool CargarRejillaLotes();
    void AccionVer();
    void AccionAñadir();
    void AccionModificar();
    void AccionBorrar();
    void AccionImprimir();

    MarcoLista& Lista() { return *lista_; }

private:
    std::vector<int> Elegidas() const;
    void AbrirEditor();

    std::unique_ptr<MarcoLista> lista_;
};

// The menu's lot list, modally.
void MostrarLotes();
// The lot picker of the outgoing bale lines, with the caption "Seleccionar Lotes"; the filters set by
// the caller are cleared when it closes.
std::optional<std::vector<LoteSeleccionado>> ElegirLotes();

}  // namespace vexa
