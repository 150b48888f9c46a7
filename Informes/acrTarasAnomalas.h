#pragma once
// Every delivery of the vehicles whose tares disagree, vehicle by vehicle and by delivery number,
// each line with the vehicle's largest and smallest tare.
#include "Informes/MarcoInforme.h"

namespace vexarep {

class acrTarasAnomalas : public MarcoInforme {
public:
    explicit acrTarasAnomalas(ado::Connection& conexion);
    static std::string Consulta();
    static constexpr FormaEmpresa Empresa = FormaEmpresa::CuatroTablas;

private:
    void PageHeader_Format();
    void Detail_Format();

    informes::Campo *txtMatriculaVehiculo, *txtMatriculaContenedor, *txtIdentificadorJaula, *txtNumeroEntrega,
        *txtFechaPBC, *txtPesoBruto, *txtPesoNeto, *txtTara, *txtMaxTara, *txtMintara;
};

}  // namespace vexarep
