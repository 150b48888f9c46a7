#pragma once

#include <QLineEdit>
#include <string>

#include "recepcion/frmGestionRecepcionAlgodon.h"

namespace pruebas {

// A complete single-grower delivery of 12.000 gross and 2.000 tare typed into the editor, box by box,
// from its hour on: the grower and its contract, the quality figures, the tractor and the people.
inline void TeclearEntregaCompleta(vexa::frmGestionRecepcionAlgodon& f, const std::string& cultivador,
                                   const std::string& contrato, const std::string& transportista) {
    const auto t = [](QLineEdit* caja, const std::string& texto) {
        caja->setText(QString::fromStdString(texto));
    };
    t(f.txtHora, "10:30");
    t(f.txtPesoBruto, "12.000");
    t(f.txtTaraVehiculo, "2.000");
    f.CalcularPesoNeto();
    t(f.txtCifNifTerceroCultivador, cultivador);
    f.txtCifNifTerceroCultivador_LostFocus();
    f.cboContratos1->setEditText(QString::fromStdString(contrato));
    t(f.txtHumedad, "12,5");
    t(f.txtImpurezas, "3");
    t(f.txtMatriculaTractor, "1234bcd");
    t(f.txtCifNifPersonalDesmotadora, "22222222J");
    t(f.txtCifNifContCalidad, "22222222J");
    t(f.txtCifNifTerceroTransportista, transportista);
}

}  // namespace pruebas
