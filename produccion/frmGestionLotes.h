#pragma once
// The lot editor: the lot's header (number within its bale type, type, stand, dates, grade, ginning
// system, gin-staff signer) and, once the header is saved, its bales: added by code or through the
// bale picker and taken out, each change with the lot's totals in one transaction.
#include <memory>
#include <string>

#include "shell/VentanaLista.h"
#include "ventanas/Ventana.h"

#include "ui_frmGestionLotes.h"

namespace vexa {

extern std::string ModoGestionLotes;
// The lot the editor shows, and after adding the lot it created.
extern double IdLoteActual;

class frmGestionLotes : public ventanas::Ventana, public Ui::frmGestionLotes {
    Q_OBJECT
public:
    // `filaLista`: the lot list's grid whose current row is the lot (refreshed after a change).
    explicit frmGestionLotes(ventanas::Rejilla* filaLista = nullptr, QWidget* padre = nullptr);
    ~frmGestionLotes() override;

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    std::string ObtenerNumeroLote(const std::string& textoTipo);
    bool AccionGuardar();
    void cboTipoBala_Click();
    void cmdCalcularSiguienteLote_Click();
    void txtNumeroTrenDesmotado_LostFocus();
    bool txtCifNif_Validate();
    void cmdSeleccionarTerceroDesmotadora_Click();

    bool CargarRejillaBalasLotes();
    void cmdAñadirBala_Click();
    void AccionAñadir();
    void AccionBorrar();

    bool GuardarPendiente() const;
    MarcoLista& Balas() { return *balas_; }

protected:
    // Leaving with the header or a bale code typed and not saved asks first.
    std::string PreguntaAlSalir() const override;

private:
    void CargarLote();
    void MostrarTotales();
    // The signer of the CIF/NIF box when it is gin staff; 0 after message 501.
    double Firmante();
    // Refuses the bale actions (message 410) while the header is unsaved.
    bool CabeceraGuardada();

    std::unique_ptr<MarcoLista> balas_;
    ventanas::Rejilla* filaLista_;
    std::string modo_;
    bool tiposCompletos_ = false;
    // Set while "+" asks for the next number: told even when the box already holds one.
    bool numeroPedido_ = false;
};

}  // namespace vexa
