#pragma once
// One of the two bale books (fibre, or high-impurity fibre, as LibroBalasFibra says): its sheets, the
// frame that adds a sheet of a stand and day or shows one, the printing of the selected sheets with
// their security codes, and the deletion of a stand's last sheet with everything it posted.
#include <memory>
#include <string>

#include "shell/VentanaLista.h"
#include "ventanas/Ventana.h"

#include "ui_frmLibroBalas.h"

namespace vexa {

class frmLibroBalas : public ventanas::Ventana, public Ui::frmLibroBalas {
    Q_OBJECT
public:
    explicit frmLibroBalas(QWidget* padre = nullptr);
    ~frmLibroBalas() override;

    void Form_Load() override;

    bool CargarRejillaLibroBalas();
    void AccionVer();
    void AccionAñadir();
    void AccionBorrar();
    void AccionImprimir();
    void cmdAñadir_Click();
    void cmdCancelar_Click();
    void cmdCerrar_Click();
    void cmdSeleccionarTerceroPersonal_Click();
    void txtTrenDesmotado_LostFocus();
    void txtNiFPersonalDesmotadora_LostFocus();

    MarcoLista& Lista() { return *lista_; }
    bool HojaAñadida() const { return hojaAñadida_; }

protected:
    // Leaving a sheet being added with changes asks before they are dropped.
    std::string PreguntaAlSalir() const override;

private:
    void MostrarMarco(bool anadir);
    void VolverALista();

    std::unique_ptr<MarcoLista> lista_;
    bool libroFibra_ = true;
    bool hojaAñadida_ = false;
};

// The menu's "&Fibra" (true) and "F&ibra con alto contenido en impurezas" (false): the book, modally.
void MostrarLibroBalas(bool fibra);

}  // namespace vexa
