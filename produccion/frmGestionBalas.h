#pragma once
// The bale editor: a run of new bales numbered per stand ("Añadir"), one bale shown with its lot
// ("Ver"), or the date, humidity, shift and net weight of one bale changed ("Modificar"). The caller
// sets ModoGestionBalas and, to show or change a bale, reads it into oBalas first.
#include <string>

#include "vb/Fecha.h"
#include "ventanas/Ventana.h"

class QComboBox;

#include "ui_frmGestionBalas.h"

namespace vexa {

extern std::string ModoGestionBalas;

// The text of a type list, and a text put in it: the list's entry BuscarEnCombo finds, or the edit
// field's text (without raising the list's Click).
std::string TextoCombo(const QComboBox* combo);
void PonerTextoCombo(QComboBox* combo, const std::string& texto);
// Set after each save; only the caller clears it.
extern bool BalasModificadas;
// A bale's humidity as every window shows it: the one or two decimals it is stored with.
inline constexpr const char* FormatoHumedad = "##0.0#";

class frmGestionBalas : public ventanas::Ventana, public Ui::frmGestionBalas {
    Q_OBJECT
public:
    explicit frmGestionBalas(QWidget* padre = nullptr);

    void Form_Load() override;

    bool ValidarBala();
    void cboTipoBala_Click();
    void txtTren_LostFocus();
    void cmdCalcularProximaBala_Click();
    void cmdGuardar_Click();
    // Esc in a bale box: leaves as the back arrow and the close box do, the bale typed so far dropped
    // only when the user says so.
    void PulsarEscape();

    bool TiposBalaCompletos() const { return tiposCompletos_; }

protected:
    std::string PreguntaAlSalir() const override;

private:
    void PonerTren(const std::string& tren, bool abierto);
    void CargarCampos();
    bool GuardarCampos();

    // What ValidarBala read from the boxes, stored as it is shown.
    struct BalaLeida {
        double numero = 0;
        vb::Fecha fecha;
        double humedad = 0;
        double peso = 0;
    } leida_;
    std::string modo_;
    bool tiposCompletos_ = false;
    std::string trenAnterior_;
};

}  // namespace vexa
