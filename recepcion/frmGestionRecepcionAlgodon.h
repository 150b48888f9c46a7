#pragma once
// The editor of one delivery control document: a new one with its proposed number per reception
// centre, a stored one to modify or to view. Field entry keeps weights, times and plates in shape,
// the five party slots resolve CIF/NIFs, the contract frame splits the grower's kilos and warns over
// quota, and "Guardar" runs the ordered checks and writes the delivery with its growers in one
// transaction.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "datos/Entregas.h"
#include "datos/MoverEntregas.h"
#include "recepcion/CupoContratos.h"
#include "recepcion/basRecepcion.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Ventana.h"

#include "ui_frmGestionRecepcionAlgodon.h"

namespace vexadat {
class CultivadoresEntregas;
}

namespace vexa {

class AvisosDiferidos;

inline constexpr const char* NombreVentanaRecepcion = "frmGestionRecepcionAlgodon";
inline constexpr const char* TituloAñadirRecepcion = "Añadir Recepción de Algodón";
inline constexpr const char* TituloModificarRecepcion = "Modificar Recepción de Algodón";
inline constexpr const char* TituloVerRecepcion = "Ver Recepción de Algodón";
// A modified delivery that another workstation changed or deleted since this editor read it.
inline constexpr const char* TextoEntregaCambiadaPorOtroPuesto =
    "Otro puesto ha guardado cambios en esta entrega mientras usted la modificaba, y no se ha guardado "
    "nada de lo suyo. Salga sin guardar y vuelva a abrir la entrega para ver lo que guardó el otro puesto; "
    "después, repita sus cambios.";
inline constexpr const char* TextoEntregaBorradaPorOtroPuesto =
    "Otro puesto ha borrado esta entrega, o ha cambiado sus cultivadores, mientras usted la modificaba, y no "
    "se ha guardado nada de lo suyo. Salga sin guardar y búsquela de nuevo en la lista de entregas.";
// A save that waited out another workstation's long write: nothing stored, the typing kept to save again.
inline constexpr const char* TextoEntregaSinGuardar =
    "No se ha guardado nada; sus datos siguen en la ventana.";

// Weights are whole kilos; the document number is a whole number (one below 1 is the deliveries record
// class's to refuse, in the words every path that stores a delivery gives).
inline constexpr ventanas::ReglaNumero ReglaKilos{.entero = true};
inline constexpr ventanas::ReglaNumero ReglaNumeroEntrega{.entero = true};
inline constexpr ventanas::ReglaNumero ReglaDocumentoCalidad{.entero = true};
// The quality document's number the editor proposes for a document number of a reception centre:
// the centre's two digits followed by the number in four (centre "00": the number itself).
std::int32_t DocumentoCalidadPropuesto(const std::string& centro, const std::string& numero);
// A typed time "h:m" or "h:m:s" as "hh:mm"; nothing when it is no time of day.
std::optional<std::string> HoraNormalizada(const std::string& texto);

// A delivery's net weight: gross minus tare minus sacks tare, in whole kilograms.
long CalcularNeto(double bruto, double tara, double taraSacos);

class frmGestionRecepcionAlgodon : public ventanas::Ventana, public Ui::frmGestionRecepcionAlgodon {
    Q_OBJECT
public:
    explicit frmGestionRecepcionAlgodon(QWidget* padre = nullptr);
    ~frmGestionRecepcionAlgodon() override;

    void Form_Load() override;
    void Form_QueryUnload(bool& Cancel, int UnloadMode) override;
    // A typed change, or the growers of a multiple delivery changed in their window.
    bool HayCambios() const override;

    // Defaults of a new document (after the load, in Añadir).
    void LimpiarDatos();
    // Proposed numbers: over all deliveries, for one reception centre, and the "+" button's.
    std::string SiguienteNumeroEntrega() const;
    static std::string SiguienteNumeroEntregaCentro(const std::string& centro);
    std::string SecuencialNumeroEntrega() const;

    void AccionGuardar();

    // Plate shapes the save accepts for the tractor.
    static bool CompruebaEsMatricula(std::string texto);

    // Quota checks: true when the delivery must not go on (after their own messages).
    bool ComprobarCupoContrato1(const std::string& contrato);
    bool ComprobarCupoContrato2(const std::string& contrato);
    bool ValidarCultivadoresMultiples();

    // Handlers, public so the tests drive them as the user would.
    void tlbGestionEntregas_ButtonClick(const std::string& clave);
    void cboProcedenciaAlgodon_Click();
    void cboTipoEntrega_Click();
    void cmdCalcularSecuencialNumeroEntrega_Click();
    void cmdAñadirCultivadores_Click();
    void txtHora_LostFocus();
    void txtNumeroEntrega_LostFocus();
    void txtPesoBruto_LostFocus();
    void txtTaraVehiculo_LostFocus();
    void txtKilosContrato1_LostFocus();
    void CalcularPesoNeto();
    // The kilos a weight box holds, read silently: nothing while it is empty or does not read.
    static std::optional<double> KilosTecleados(const QLineEdit* caja);
    // Kilos written again in the reception's form ("12.000"): the same figure is no change by the clerk.
    static void PonerKilos(QLineEdit* caja, double kilos);
    void cmdSeleccionarTerceroCultivador_Click();
    void cmdSeleccionarTerceroAutorizado_Click();
    void cmdSeleccionarTerceroPersonalDesmotadora_Click();
    void cmdSeleccionarTerceroContCalidad_Click();
    void cmdSeleccionarTransportista_Click();
    void txtCifNifTerceroCultivador_LostFocus();
    void txtCifNifPersonalDesmotadora_LostFocus();
    void txtCifNifTerceroTransportista_LostFocus();
    void txtCifNifContCalidad_LostFocus();
    void cboContratos1_Click();
    void cboContratos2_Click();
    void chkContratos_Click();
    void chkEntregaMultiple_Click();
    void cmdAñadirContrato_Click();
    void cmdInformeSinSol_Click();

    bool CultivadorEsSociedad() const { return cultivadorEsSociedad_; }

protected:
    std::string PreguntaAlSalir() const override;

private:
    CajasContratos Contratos();
    void ConfigurarBarraGestionEntregas();
    void CargarCombosFijos();
    void BloquearControles();
    void CargarEntrega();
    void CargarCultivadorUnico();
    void CargarCultivadoresMultiples();
    void ConfigurarCampos();
    std::string Titulo() const;

    // The two paths of the save. A new delivery's checks run once, inside the transaction that writes
    // it; a question they meet ends the attempt, is asked once it has rolled back, and the save runs
    // again with the answer, checking again. A change still checks first and again inside its own.
    void GuardarAñadir();
    void GuardarModificar();
    // A new delivery's required boxes hold something: false after the message of the first empty one
    // (the words and focus the checks inside the transaction give it), no lock taken.
    bool CajasObligatoriasLlenas();
    // A question met inside the save's transaction: its text and style.
    using PreguntaGuardado = std::pair<std::string, int>;
    // One attempt of a new delivery's save under the answers given so far: the question to ask before
    // the next one, or nothing when the attempt ended (stored, or refused after its message).
    std::optional<PreguntaGuardado> IntentarAñadir(const std::map<PreguntaGuardado, int>& respuestas);
    // The checks of a new delivery, in the order their messages come: `comprobadaAñadir_` when all pass.
    void ComprobarAñadir();
    bool comprobadaAñadir_ = false;
    // While a new delivery's transaction is open: where its boxes are kept (none otherwise).
    AvisosDiferidos* avisosDiferidos_ = nullptr;
    // The number and quality document the clerk's boxes hold, as the attempt under way read them.
    std::string numeroTecleado_;
    std::int32_t calidadTecleada_ = 0;
    bool calidadMovida_ = false;
    // The refusal's way begins with the program's move of the later loads: the act, offered in the
    // refusal's box, and the number the delivery takes once they are moved. The loads it moved in this
    // attempt, told once it commits.
    std::optional<vexadat::ActoSalida> moverOfrecido_;
    std::string numeroTrasMover_;
    std::vector<vexadat::CargaMovida> movidas_;
    // Gross weight, its maximum, `antesDeLaTara`, the tare, then the net into oEntregas.
    bool ComprobarPesos(const char* faltaBruto, const std::function<bool()>& antesDeLaTara);
    bool ComprobarDosContratos();
    // The single grower's contract boxes name contracts he holds; false after the message naming the
    // box, with the focus on it.
    bool ComprobarTitularesUnico();
    // The time box into oEntregas, normalised; false after its message when it holds no time.
    bool LeerHora();
    bool ComprobarCalidadA();
    bool ComprobarFirmantes(bool transportistaAntesQueCalidad);
    bool ExistenTarasAnomalas(long tara, long margen, const std::string& tractor,
                              const std::string& contenedor, const std::string& jaula);
    long SumaPesosCultivadores() const;
    // The write of a new delivery checked in the same transaction: false after keeping its refusal.
    bool EscribirAñadir();
    void TransaccionModificar();
    bool GuardarCultivadoresEntrega();
    // The application columns of the row composed in `c` for grower `f` of a multiple delivery, as a
    // grower new to it gets them: an applicant's number and its first two characters; anyone else is
    // registered without application (once per delivery) with his party's number and community.
    // False, after its message, when that community is missing.
    bool PonerSolicitudMultiple(vexadat::CultivadoresEntregas& c, const CultivadorEntrega& f);
    void ActualizarCultivadoresEntrega();
    // A refusal met inside the save's transaction is kept here and told once it has rolled back: no
    // box is shown while the transaction holds the file.
    struct Rechazo {
        std::string texto;
        int estilo = 0;
        QWidget* foco = nullptr;
    };
    bool Rechazar(const std::string& texto, int estilo = ventanas::vbInformation, QWidget* foco = nullptr);
    // Where the clerk mends the growers' share a save refused: the growers button of a multiple delivery,
    // else the first contract.
    QWidget* CajaDelReparto() const;
    void ContarRechazo();
    Rechazo rechazo_;
    // Under the write lock, once the delivery's shares are written: the quotas with the figures as
    // stored. False when a question is now due and not answered "Sí" in this save; it is asked once
    // the save has rolled back.
    bool CuposAceptados(const std::map<std::string, double>& kilosAntes);
    // After the rollback: the questions kept are asked and, when every answer is "Sí", the save runs
    // again from the delivery as it was before the attempt (`antes`), checking again.
    void PreguntarCuposYGuardar(const vexadat::Entregas& antes,
                                void (frmGestionRecepcionAlgodon::*guardar)());
    // A quota question answered "No": the boxes it was about are remembered and the focus goes to the
    // share to mend.
    void NegarCupos();
    std::vector<CupoPorPreguntar> cuposPorPreguntar_;
    // Each contract box's contract and kilos, as they stood when the save's quota question got "No":
    // the box left unchanged afterwards does not ask the same question again.
    std::set<std::pair<std::string, std::string>> cuposNegados_;
    bool CupoNegado(QComboBox* contrato, QLineEdit* kilos) const;
    // True when a delivery of that centre already holds that number.
    static bool NumeroTomado(const std::string& centro, const std::string& numero);
    // After a save: asks first whether to print the control document, then prints what the save left
    // to print (a grower's declaration, through its own print settings), then the document if asked.
    void TerminarGuardado();
    void EjecutarTrasGuardar();

    // The grower slot's application boxes, from the party read in oTerceros and its applicant row.
    bool MostrarSolicitudCultivador();
    // The grower of a single delivery, typed or picked: CIF/NIF, name, application boxes and
    // contracts, as one routine. False (after its message) when his party lacks the community.
    bool PonerCultivadorUnico(double id);
    void LimpiarAutorizado();
    // The slot's party chosen in the picker: its CIF/NIF and name into the boxes.
    bool ElegirParaCasilla(int rol, QLineEdit* cif, QLineEdit* nombre, QWidget* despues);
    // The typed CIF/NIF lookup of the gin-staff and carrier slots.
    void BuscarCasilla(QLineEdit* cif, QLineEdit* nombre, const char* columnaRol, std::int16_t mensajeRol);
    // Terceros.Id of the party with that CIF/NIF and role (SQL column name), or 0.
    double IdTerceroConRol(const std::string& cifNif, const char* columnaRol);
    // The parties read by CIF/NIF in the save under way, with their roles; by CIF/NIF and whether the
    // read was a grower's (see TerceroLeido).
    std::map<std::pair<std::string, bool>, vexadat::Lista> rolesLeidos_;
    // The first read of a save: the parties of every CIF/NIF box at once, into rolesLeidos_.
    void LeerTercerosDeLasCajas();
    // The grower `id` as IdTerceroConRol reads one (eight columns), from those this save has read or
    // read now; nothing when no such party is stored.
    std::optional<std::array<vb::Variant, 8>> TerceroLeido(double id);
    void LlenarContratos();

    // The number the editor proposed and how it proposed it: while the box still holds it, a number
    // another workstation took meanwhile is replaced by the next free one at save time.
    void ProponerNumero(std::function<std::string()> proponer);
    bool NumeroEsElPropuesto() const;
    std::function<std::string()> proponerNumero_;
    std::string numeroPropuesto_;
    // The quality document's number made from the centre and the proposed document number; while the
    // stored one is still it, it follows the document number the save moves to.
    void ProponerDocumentoCalidad();
    // The growers of the load typed: the multiple load's list, or the one chosen.
    std::vector<double> CultivadoresDeLaCarga() const;
    // The quality document of the load deleted to be typed again that this load is (its centre, day,
    // growers and, when typed, kilos); 0 when none.
    std::int32_t DocumentoCalidadDeLaCargaBorrada(const std::string& centro, vb::Fecha dia) const;
    // While the quality box holds the proposal (not a number the clerk typed), it follows the document
    // number as that changes: typed, given by "+", or a centre's.
    void NumeroEntregaCambiado();
    // While the quality box holds the proposal, it is made again (the grower, the centre or the number
    // it comes from changed).
    void SeguirPropuestaCalidad();
    // The proposal is the quality document of the grower's load deleted to be typed again: it is the
    // load's own paper, and does not follow the document number.
    bool calidadDeBorrada_ = false;
    // The record class's refusal of a quality number another delivery bears, told once the save's
    // transaction is gone, with the focus on the quality box.
    void RechazarDocumentoCalidad(const std::string& negativa);
    std::optional<std::int32_t> calidadPropuesta_;
    // Whether the books could take the delivery in the record (its centre, number and day): a closed
    // day, a raw-cotton book sheet of its day or later, or a number out of its centre's run of days
    // keep it from every entry register sheet. Asked by the save's checks, under its write lock.
    // The refusal, or empty; `foco` gets the box to mend (none for a closed day).
    std::string NegativaCabida(QWidget*& foco);
    // Why the stored delivery being modified bears a number or day no sheet can take; empty otherwise.
    std::string NegativaCabidaGuardada();
    // A number typed that a stored delivery bears: the words naming it and, when it is of a later day,
    // the way that stores this one under its own day (`moverOfrecido_` gets its first act when it is the
    // program's move).
    std::string NegativaNumeroTomado(const std::string& centro, const std::string& numero);
    // The refusal whose way begins with the program's move of the later loads, asked; a yes moves them.
    void OfrecerMover(const std::string& negativa, QWidget* foco);
    // After the commit: a delivery dated after the campaign's reception deadline is said once.
    void AvisarFueraDePlazo();
    std::string cifRecordado_;  // the remembered gin-staff signer, as read when the editor opened
    std::string ultimoNumero_;  // last accepted document number text
    std::string ultimaTara_;    // last accepted vehicle tare text
    bool cultivadorEsSociedad_ = false;
    bool busquedaCultivadorFallida_ = false;
    bool rechazoActualizacionCultivadores_ = false;
    std::string entregaEjemploTara_;
    // The delivery as the editor loaded it, its snapshot included: every modifying attempt starts
    // again from it, so a rolled-back attempt leaves nothing behind that the next one trips over.
    std::unique_ptr<vexadat::Entregas> entregaCargada_;
    // What must happen once the save's transaction has committed (declarations to print).
    std::vector<AccionTrasGuardar> trasGuardar_;
};

}  // namespace vexa
