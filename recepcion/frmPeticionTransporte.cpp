/*
 * Takes a vehicle's plates, cage and tare and prints the transport deliveries report for it.
 * cmdAceptar_Click first runs ValidarDatosTransporte, then copies the boxes into the public fields
 * and passes them to the report with the configured tare margin.
 */
#include "recepcion/frmPeticionTransporte.h"

#include "Informes/Informes.h"
#include "shell/Globales.h"
#include "shell/basImpresion.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/frmError.h"
#include "vb/Conversion.h"
#include "vb/Texto.h"
#include "ventanas/Eventos.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

frmPeticionTransporte::frmPeticionTransporte(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    setFixedSize(sizeHint());
    for (QLineEdit* c : {txtMatriculaCabeza, txtMatriculaContenedor, txtIdJaula, txtTara})
        ventanas::SeleccionarAlEntrar(c);
    ventanas::AlHacerClic(cmdAceptar, [this] {
        Atender("frmPeticionTransporte", "cmdAceptar_Click", [this] { cmdAceptar_Click(); });
    });
    // Only closes: nothing is checked, and the fields keep the last accepted vehicle.
    ventanas::AlHacerClic(cmdCancelar, [this] { Unload(); });
    FijarBotonCancelar(cmdCancelar);
    FijarBotonDefecto(cmdAceptar);
}

namespace {
// Shared by the check and the conversion: with different rules, a tare could pass the first and
// give no number in the second.
constexpr ventanas::ReglaNumero ReglaTara{.entero = true};
}  // namespace

// Goes through both required boxes before returning, so a blank tractor plate and a blank tare
// give two messages in one attempt. The container plate and the cage may stay empty.
bool frmPeticionTransporte::ValidarDatosTransporte() {
    bool valido = true;
    if (ventanas::Texto(txtMatriculaCabeza).empty()) {
        ventanas::UI().MsgBox(
            "Ha olvidado introducir la matrícula del vehiculo tractor y es un campo obligatorio.",
            ventanas::vbCritical);
        valido = false;
    }
    const std::string tara = ventanas::Texto(txtTara);
    if (tara.empty()) {
        ventanas::UI().MsgBox("Ha olvidado introducir la TARA del vehiculo y es un campo obligatorio.",
                              ventanas::vbCritical);
        valido = false;
    } else if (!ventanas::NumeroTecleado(tara, ReglaTara)) {
        // The tare is whole kilograms.
        ventanas::RechazarCampo(txtTara, ventanas::MensajeNumero("Tara", ReglaTara));
        valido = false;
    }
    return valido;
}

void frmPeticionTransporte::cmdAceptar_Click() {
    if (!ValidarDatosTransporte()) return;
    // The fields change only past the check, so a refused attempt keeps the previous vehicle. Both
    // plates are stored in upper case; the cage is not converted.
    MatriculaCabezaTransporte = vb::UCase(ventanas::Texto(txtMatriculaCabeza));
    MatriculaContenedorTransporte = vb::UCase(ventanas::Texto(txtMatriculaContenedor));
    IdJaulaTransporte = ventanas::Texto(txtIdJaula);
    // Dereferenced without a test because ValidarDatosTransporte has just parsed the same text;
    // without that check the result could be empty.
    TaraTransporte =
        static_cast<std::int32_t>(*ventanas::NumeroTecleado(ventanas::Texto(txtTara), ReglaTara));
    const std::int32_t margen = vb::CLng(ColConfiguracion.Obtener("Margen_Tara_Vehiculos"));
    ImprimirDocumento(std::shared_ptr<informes::Informe>(oInformesGlobal->EntregasPorTransporte(
                          TaraTransporte, margen, MatriculaCabezaTransporte, MatriculaContenedorTransporte,
                          IdJaulaTransporte)),
                      impresos::Listados);
}

}  // namespace vexa
