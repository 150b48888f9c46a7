#pragma once
// The entry register: its sheets listed, a new one built in the sheet editor, one shown, the selected
// ones printed with their security code, and deleted (their deliveries released, their raw-cotton
// entry removed).
#include <memory>

#include "shell/VentanaLista.h"
#include "ventanas/Ventana.h"

#include "ui_frmRelacionDeEntradas.h"

namespace vexa {

class frmRelacionDeEntradas : public ventanas::Ventana, public Ui::frmRelacionDeEntradas {
    Q_OBJECT
public:
    explicit frmRelacionDeEntradas(QWidget* padre = nullptr);
    ~frmRelacionDeEntradas() override;

    void Form_Load() override;
    bool CargarRejillaRelacionDeEntradas();
    void AccionVer();
    void AccionAñadir();
    void AccionBorrar();
    void AccionImprimir();

    MarcoLista& Lista() { return *lista_; }

private:
    std::unique_ptr<MarcoLista> lista_;
};

}  // namespace vexa
