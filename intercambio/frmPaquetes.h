#pragma once
// The package types of one direction with their last package: in export mode it writes the package
// of the selected type (the daily file for type 10) and undoes the last package of the selected types;
// in import mode it lists what the authority sends.
#include <memory>
#include <string>

#include "shell/VentanaLista.h"
#include "ventanas/Ventana.h"

#include "ui_frmPaquetes.h"

namespace vexa {

inline constexpr const char* TextoBorrarEnvioUnico = "No puede borrarse el envío de fichero único";

class frmPaquetes : public ventanas::Ventana, public Ui::frmPaquetes {
    Q_OBJECT
public:
    explicit frmPaquetes(QWidget* padre = nullptr);
    ~frmPaquetes() override;

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    // The mode: 0 import, 1 export; set before the window loads.
    int tipopaquete = 1;

    // False when the list could not be read, also when another workstation kept the database locked.
    bool CargarRejillaPaquetes();
    void AccionAñadir();
    // Undoes the last package of each selected type (the current row when none is selected).
    void AccionBorrar();

    MarcoLista& Lista() { return *lista_; }

private:
    std::unique_ptr<MarcoLista> lista_;
    std::string filtro_;
    bool ocupada_ = false;  // the last load met the database locked by another workstation
    bool abierta_ = false;  // loaded: a later load that meets the lock says so itself
};

}  // namespace vexa
