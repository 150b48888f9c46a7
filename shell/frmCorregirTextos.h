#pragma once
// The window that corrects, and only corrects, the texts of a row that the files for the authority
// cannot carry and that no book adds up (vexadat::TextosCorregibles), where the row's own window
// refuses every change: a delivery of an earlier day, an entry or a bale on a book sheet, a bale in a
// lot. Each such text is shown as stored, with a proposal the clerk may change; "Aceptar" stores those
// texts alone and writes in the user's log what each held before.
#include <string>
#include <vector>

#include "datos/TextosCorregibles.h"
#include "ventanas/Ventana.h"

#include "ui_frmCorregirTextos.h"

class QLineEdit;

namespace vexa {

inline constexpr const char* NombreVentanaCorregirTextos = "frmCorregirTextos";

class frmCorregirTextos : public ventanas::Ventana, public Ui::frmCorregirTextos {
    Q_OBJECT
public:
    // Over row `id` of `tabla`, which messages call `registro` ("la entrega 00/000005").
    frmCorregirTextos(std::string tabla, double id, std::string registro, QWidget* padre = nullptr);
    ~frmCorregirTextos() override;

    void Form_Load() override;
    void cmdAceptar_Click();
    // The box of a text, by its column ("txtObservaciones_Transporte"); null when it is not shown.
    QLineEdit* Caja(const std::string& columna) const;
    bool Guardado() const { return guardado_; }

protected:
    std::string PreguntaAlSalir() const override;

private:
    std::string tabla_;
    double id_;
    std::string registro_;
    std::vector<vexadat::TextoQueCorregir> textos_;
    std::vector<QLineEdit*> cajas_;
    bool guardado_ = false;
};

// Opens the window over the row when it holds such a text, and over each of a delivery's growers'
// lines that holds one, one after another while the clerk stores them; false, and nothing shown, when
// none holds one (the row's window then refuses as it does). True once shown, whatever the clerk did.
bool CorregirTextosGuardados(const std::string& tabla, double id, const std::string& registro,
                             QWidget* padre = nullptr);

}  // namespace vexa
