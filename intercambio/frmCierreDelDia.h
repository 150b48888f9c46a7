#pragma once
// The closed days: closing the next one, taking the latest back (with the authority's re-opening code
// once its daily file was sent) and making a sent daily file again.
#include <memory>
#include <string>

#include "shell/VentanaLista.h"
#include "ventanas/Ventana.h"

#include "ui_frmCierreDelDia.h"

namespace vexa {

class frmCierreDelDia : public ventanas::Ventana, public Ui::frmCierreDelDia {
    Q_OBJECT
public:
    explicit frmCierreDelDia(QWidget* padre = nullptr);
    ~frmCierreDelDia() override;

    void Form_Load() override;

    bool CargarRejillaCierredelDia();
    void AccionAñadir();
    void AccionBorrar();
    void AccionRehacerEnvio();

    MarcoLista& Lista() { return *lista_; }

private:
    // The sort buttons: by the marked columns, or with none marked by the current cell's column.
    void Ordenar(bool ascendente);
    // The cell of the current row under that column ("" with no current row).
    std::string Celda(const char* columna) const;

    std::unique_ptr<MarcoLista> lista_;
};

}  // namespace vexa
