#pragma once
// The list of the delivery control documents: opens the delivery editor to add, modify or view one,
// deletes documents with their growers (one transaction each), prints their control documents, and
// runs the delivery reports, the end-of-campaign signer frame and the day's spreadsheet export.
#include <functional>
#include <memory>
#include <string>

#include "datos/Entregas.h"
#include "shell/VentanaLista.h"
#include "vb/Fecha.h"
#include "vb/Variant.h"
#include "ventanas/Ventana.h"

#include "ui_frmRecepcionAlgodon.h"

namespace informes {
class Informe;
}

namespace vexa {

// The delivery editor shown modally in `modo` (ModoAnadir, ModoModificar, ModoVer) for the delivery
// `id` (0 when adding); true when it stored a change. Set by the editor's module.
extern std::function<bool(const std::string& modo, double id)> AbrirEditorEntrega;

// The report of a chooser kind that prints on another module's design: kind 2 (totals) with empty
// arguments, kinds 5 and 6 (end-of-campaign annexes) with the signer and the security code. Null
// when that design is not wired.
extern std::function<std::shared_ptr<informes::Informe>(int tipo, const std::string& cifNif,
                                                        const std::string& nombre, const std::string& codigo)>
    InformeEntregasExterno;

// A grower's name as the reception lists show it: the surname or company name alone; both surnames
// when the given name is missing; else both surnames, a comma without a blank and the given name.
std::string NombreCultivadorLista(const vb::Variant& primerApellido, const vb::Variant& segundoApellido,
                                  const vb::Variant& nombre);

// Prints the control document of delivery `id` (its several-growers form when `multiple`) with its
// security code, through the settings of print number "05". False, after TextoSinCifEmpresa, when the
// gin has no company CIF/NIF stored: nothing is printed.
bool ImprimirControlEntrega(double id, bool multiple);
inline constexpr const char* TextoSinCifEmpresa =
    "No se puede imprimir el documento de control: falta el C.I.F./N.I.F. de la empresa. Escríbalo en la "
    "ventana de configuración de la desmotadora (Mantenimiento > Configuración > Mantenimiento "
    "Desmotadora) y vuelva a imprimir.";

// What the deletion's question says of a way's acts: the answer each kind of deletion of a way wants
// (for one delivery, `una`, or several).
std::string TextoRespuestaDelCamino(bool una);

// The refusal of a new delivery on `dia`, a day already closed.
std::string TextoAltaEnDiaCerrado(vb::Fecha dia);
// The refusal of a change to a delivery the books hold (`asiento`, as its record class reads it):
// where it is held, and that nothing was saved.
std::string TextoEntregaAsentada(const vexadat::AsientoEntrega& asiento);

// The delivery list, from the main menu: shown modally.
void MostrarRecepcionAlgodon();

class frmRecepcionAlgodon : public ventanas::Ventana, public Ui::frmRecepcionAlgodon {
    Q_OBJECT
public:
    explicit frmRecepcionAlgodon(QWidget* padre = nullptr);
    ~frmRecepcionAlgodon() override;

    void Form_Load() override;

    bool CargarRejillaRecepcionAlgodon();
    void AccionAñadir();
    void AccionModificar();
    void AccionVer();
    void AccionBorrar();
    void AccionImprimir();
    void AccionGenerarInforme();
    // "Cargas borradas": each load deleted to be typed again and not back, named, asked whether the clerk
    // dismisses it (it will not come back); each one dismissed in its own transaction, recorded.
    void AccionCargasBorradas();
    // "Anexos repetidos": each delivery bearing a quality document number another delivery keeps, named,
    // asked whether the program gives it the next free one; each done in its own transaction, logged, its
    // new control document printed on request.
    void AccionAnexosRepetidos();
    // Writes the deliveries of `fecha` ("dd/mm/yyyy") to the day's spreadsheet, in the list's order.
    void ExportarEntregasFecha(const std::string& fecha);
    // The spreadsheet's path for that date: the exchange folder and the gin's file name.
    static std::string FicheroEntregasFecha(const vb::Fecha& fecha);

    // The signer frame's buttons.
    void cmdSeleccionarTerceroDesmotadora_Click();
    void cmdAceptarSolicitud_Click();

    MarcoLista& Lista() { return *lista_; }
    // The chooser kind the signer frame prints (5 or 6).
    int TipoAnexo() const { return tipoAnexo_; }

private:
    std::string Celda(int fila, const char* columna) const;
    // Reads the delivery of that Id into oEntregas; false (after the message) when it is gone.
    bool LeerEntrega(double id, const std::string& mensaje);
    // One document deleted in its own transaction: 1 deleted, 0 gone or kept on the clerk's answer
    // (skipped), -1 refused (stop).
    // `anotar`: the clerk deletes it to type it again under another number; the load is kept with it.
    int BorrarDocumento(double id, const std::string& numero, bool anotar);

    std::unique_ptr<MarcoLista> lista_;
    int tipoAnexo_ = 0;
};

}  // namespace vexa
