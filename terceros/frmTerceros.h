#pragma once
// The party window: the list of parties with its role filter, the editor that views, modifies and
// adds one party (identity checks, prefill from the applicants, the grower's application data), the
// role buttons, the deletion with its in-use checks, and its use as the system's party picker.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/VentanaLista.h"
#include "terceros/basTerceros.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/Ventana.h"

#include "ui_frmTerceros.h"

namespace vexa {

// Texts of the window's own boxes.
inline constexpr const char* TextoNingunTercero = "No seleccionó ningún Tercero.";
inline constexpr const char* TextoSeleccioneFilas =
    "Por favor, seleccione las filas de la rejilla que desea borrar.";
inline constexpr const char* TextoFilaCambiadaTercero =
    "Otro usuario ha modificado este tercero mientras usted lo editaba. Se han leído de nuevo sus datos "
    "guardados; revise los que ha escrito y pulse otra vez el botón para guardarlos sobre los nuevos.";

class frmTerceros : public ventanas::Ventana, public Ui::frmTerceros {
    Q_OBJECT
public:
    explicit frmTerceros(QWidget* padre = nullptr);
    ~frmTerceros() override;

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    // ---- list
    // Loads the list; the row with Id `idActual` (else the first) becomes current.
    bool CargarRejillaTerceros(double idActual = 0);
    MarcoLista& Lista() { return *lista_; }

    // ---- editor
    void AccionVer();
    void AccionModificar();
    void AccionAñadir();
    void cmdAñadir_Click();
    void cmdCancelar_Click();
    void cmdCerrar_Click();
    void txtCifNif_GotFocus();
    void txtCifNif_LostFocus();
    void cboProvincias_Click();
    void cboComunidadAutonoma_Click();
    void cboProvinciaSolicitud_Click();
    void cmdAceptarSolicitud_Click();
    void cmdCancelarSolicitud_Click();
    void LimpiarCajasTexto();
    void LimpiarDatosPersonales();
    void HabilitarEdicion();
    void DeshabilitarEdicion();
    // The Id of the party the edit frame was opened on (0 for an add, or with the frame closed).
    double IdEdicion() const { return idEdicion_; }

    // ---- role buttons
    void AccionEsCultivador();
    void AccionEsControlador();
    void AccionEsPersonal();
    void AccionEsTransportista();
    void AccionAutorizado();
    void CambiarRolDePersona(const std::string& rol, bool tiene, const std::function<void(bool)>& poner);

    // ---- reports and the grower's contracts
    void AccionInformes();
    // Prints the report chosen in the chooser for the selected rows.
    void AccionImprimir();
    void cmdContratosCultivador_Click();

    // ---- deletion
    void AccionBorrar();
    // Whether the party of grid row `fila` may go: false once a reference has been shown.

protected:
    // Leaving the edit frame or the application frame with changes asks before they are dropped.
    std::string PreguntaAlSalir() const override;

private:
    // The application frame hidden, Esc back to the list's "Atras".
    void CerrarSolicitud();
    void AnadirTercero();
    void ModificarTercero();
    // The names (in capitals), address and contact boxes into oTerceros; a company has no second
    // surname or given name, whatever its hidden boxes hold.
    void GuardarDatosPersonales();
    // The postcode typed, if any, of a national party: five digits. False once told.
    bool CodigoPostalValido();
    // The municipality chosen is one of the province's; refused in its box otherwise.
    bool LugarValido();
    // The party record's own refusals, each with the box it speaks of.
    std::vector<ventanas::CajaDelMensaje> CajasDelRegistro() const;
    // The edit frame in place of the list (Esc then acts as `cancelar`), or the list back.
    void AbrirEdicion(const char* titulo, const char* modo, QAbstractButton* cancelar);
    void CerrarEdicion();
    // The name boxes for the kind of party the CIF/NIF and the foreign box say.
    void chkExtranjero_Click();
    // Fills the identity, name and address boxes from the party held by oTerceros.
    void MostrarDatosTercero();
    void MostrarNombresPorTipo();
    void DisposicionRazonSocial(const char* etiqueta = "Razón Social :");
    void DisposicionPersona(const char* etiqueta = "Primer Apellido :");
    void SeleccionarProvinciaYMunicipio();
    // Reads the party of the current row into oTerceros; false when it is gone (or no row).
    bool LeerTerceroActual();
    // After a role change: the list again, with the busy indicator.
    void RecargarTrasRol();
    // After a refused save because another user changed the row: reads the row again and tells the
    // user, so the next press saves over the new stamp.
    void TrasFilaCambiada(double id);
    // Makes sure oTerceros holds party `id` (another action may have read a different one).
    bool AsegurarTercero(double id);
    void ReglaComunidad(QComboBox* combo, QLineEdit* comunidad, QLineEdit* provincia, QLineEdit* numero);
    bool PuedeActuar();
    // The role word of a picker caption; true when the chosen row holds it (else shows why).
    bool ComprobarRol(int fila);
    // Deletes the party with his links, contracts and addenda unless something names him: then
    // nothing is deleted and the refusal is returned.
    std::optional<AvisoTerceroImplicado> BorrarTercero(double id, const std::string& cifNif);

    std::unique_ptr<MarcoLista> lista_;
    double idEdicion_ = 0;
    std::string sCifNifAnterior;
    double idSolicitud_ = 0;  // the party whose application frame is open
};

}  // namespace vexa
