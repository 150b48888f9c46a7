#pragma once
// The ginning-products book: its sheets of every product listed, a new sheet of a product and date
// with its preview, a sheet shown, the last sheet of a product deleted, and sheets printed in the
// layout of their product.
#include <memory>
#include <string>

#include "shell/VentanaLista.h"
#include "ventanas/Ventana.h"

#include "ui_frmLibroProductosDesmotacion.h"

namespace vexa {

class frmLibroProductosDesmotacion : public ventanas::Ventana, public Ui::frmLibroProductosDesmotacion {
    Q_OBJECT
public:
    explicit frmLibroProductosDesmotacion(QWidget* padre = nullptr);
    ~frmLibroProductosDesmotacion() override;

    void Form_Load() override;

    bool CargarRejillaLibroProductosDesmotacion();
    void AccionAñadir();
    void AccionVer();
    void AccionBorrar();
    void AccionImprimir();
    void cboTipoProducto_Click();
    void cmdAñadir_Click();
    void cmdSeleccionarPersonalDesmotadora_Click();
    void VolverALista();

    MarcoLista& Lista() { return *lista_; }

protected:
    // Leaving a sheet being added with changes asks before they are dropped.
    std::string PreguntaAlSalir() const override;

private:
    std::string Celda(const char* columna, int fila = -1) const;
    bool EnVista() const;

    std::unique_ptr<MarcoLista> lista_;
};

// The menu's products book: the window, modally.
void MostrarLibroProductosDesmotacion();

}  // namespace vexa
