#pragma once
// The summary of all the raw cotton received: the total net kilograms of the control documents and
// how much of it was fit and not fit for the aid (humidity and impurity limits of the configuration,
// sound and commercial, free of plastics), each with its share in percent. No barcodes.
#include "Informes/MarcoInforme.h"

namespace vexarep {

class acrInformeListadoKgsTotales : public MarcoInforme {
public:
    explicit acrInformeListadoKgsTotales(ado::Connection& conexion);
    // One row: the net kilograms of every control document.
    static std::string Consulta();
    static constexpr FormaEmpresa Empresa = FormaEmpresa::CuatroTablas;

private:
    void IniciarInforme() override;
    void PageHeader_Format();
    void Detail_Format();

    informes::Etiqueta *lblKilosAptos, *lblKilosNoAptos;
    informes::Campo *txtKilosEntregados, *txtKilosAptos, *txtKilosNoAptos, *txtPorcentajeTotal,
        *txtPorcentajeAptos, *txtPorcentajeNoAptos;
};

}  // namespace vexarep
