#pragma once
// The gin's configuration row: identification and addresses of the company and the gin, the folder
// and e-mail of the packages, the ginning trains and the by-product percentages. The program reads
// the row through ColConfiguracion, which takes the new values only once the row is written.
#include <string>

#include "vb/Coleccion.h"
#include "ventanas/Ventana.h"

#include "ui_frmMantenimientoConfiguracion.h"

namespace vexa {

// Said once "&Modificar" has written the row.
inline constexpr const char* TextoConfiguracionGuardada =
    "La configuración de la desmotadora se ha guardado.";
// Asked when another workstation wrote the row since the window read it.
inline constexpr const char* TextoConfiguracionCambiadaPorOtroPuesto =
    "Otro puesto ha cambiado la configuración de la desmotadora desde que se abrió esta ventana, y no se ha "
    "guardado lo escrito. ¿Desea leer de nuevo la configuración guardada? (Se perderá lo escrito en la "
    "ventana.)";
// The tip of the company's CIF/NIF box while none is stored.
inline constexpr const char* TextoCifUnaVez =
    "Escriba el C.I.F./N.I.F. de la empresa: se guarda una sola vez y después no se puede cambiar.";

class frmMantenimientoConfiguracion : public ventanas::Ventana, public Ui::frmMantenimientoConfiguracion {
    Q_OBJECT
public:
    explicit frmMantenimientoConfiguracion(QWidget* padre = nullptr);
    ~frmMantenimientoConfiguracion() override;

    void Form_Load() override;

    void cmdModificar_Click();
    void cmdDirectorio_Click();

    // Rewrites the configuration row from `coleccion` (its Usuario and Fecha_Modificacion stamped) and
    // leaves in it the row as written; raises -9000 with no row, -9001 when any column of the stored row
    // differs from `leida` (the row as the caller read or last wrote it), -9900 when invalid.
    static void ActualizarConfiguracion(bool Transaccion, vb::Coleccion& coleccion,
                                        const vb::Coleccion& leida);
    // True when the collection holds every required value; otherwise `mensaje` says the first missing.
    static bool ValidarConfiguracion(const vb::Coleccion& coleccion, std::string& mensaje);

protected:
    // Leaving with a value changed and not saved asks first.
    std::string PreguntaAlSalir() const override;

private:
    // The values of the boxes into `col`, checked on the way; false after the message of the first
    // check that fails (the focus on its box).
    bool TomarValores(vb::Coleccion& col);
    void Rellenar();
    // After a save refused because another workstation wrote the row meanwhile: asks whether to read
    // the stored configuration into the window, dropping what was typed.
    void LeerDeNuevoSiSeQuiere();

    // The row as this window last read or wrote it: a save finding the stored row otherwise is refused.
    vb::Coleccion leida_;
};

}  // namespace vexa
