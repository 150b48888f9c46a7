#pragma once
// The bale lines of one fibre or high-impurity fibre entry (IdAsientoProductosActual): listed, added
// one bale at a time and deleted, the bale stock and the entry's kilos and bale count following each
// change. Incoming entries (ENTRADA, MENOS ENTRADA) and outgoing ones (SALIDA, MENOS SALIDA) share it.
#include <memory>
#include <string>

#include "shell/VentanaLista.h"
#include "ventanas/Ventana.h"

#include "ui_frmContabilidadBalas.h"

namespace vexa {

class frmContabilidadBalas : public ventanas::Ventana, public Ui::frmContabilidadBalas {
    Q_OBJECT
public:
    explicit frmContabilidadBalas(QWidget* padre = nullptr);
    ~frmContabilidadBalas() override;

    void Form_Load() override;

    bool CargarRejillaContabilidadBalas();
    void AccionAñadir();
    void AccionBorrar();
    void AccionLotes();
    void cmdAceptar_Click();
    void cmdCancelar_Click();

    MarcoLista& Lista() { return *lista_; }
    // The entry's lines when the window was left.
    int NumeroBalasRejilla() const;

protected:
    // Leaving the bale frame with changes asks before they are dropped.
    std::string PreguntaAlSalir() const override;

private:
    std::unique_ptr<MarcoLista> lista_;
};

// Shows the bale lines of entry IdAsientoProductosActual modally; the number of its lines afterwards.
int MostrarContabilidadBalas();

}  // namespace vexa
