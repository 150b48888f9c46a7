#pragma once
// The contract summary: per contract that its holder's shares of deliveries name, the kilos
// contracted (with its addenda), the kilos the deliveries assigned to it, how many of those it covers
// and how many exceed it; at the end the three totals and the number of deliveries of the gin.
#include <string>

#include "Informes/MarcoListado.h"

namespace vexarep {

class acrInformeResumenContratos : public MarcoListado {
public:
    explicit acrInformeResumenContratos(ado::Connection& conexion);
    // One row per contract and holder with the kilos its holder's shares assign to it, as first and
    // as second contract, by contract number.
    static std::string Consulta();
    static constexpr FormaEmpresa Empresa = FormaEmpresa::CuatroTablas;

private:
    void IniciarInforme() override;
    void FilaListado() override;
    void TotalesListado() override;

    informes::Campo *txtNombre, *txtCIFNIF, *txtContrato, *txtKilosContrato, *txtKilosEntAsigContratos,
        *txtKilosEntAmpContratos, *txtKilosEntNoAmpContratos;
    informes::Campo *txtTotalEntregas, *txtTotalKilosEntregados, *txtTotalKilosAmparados,
        *txtTotalKilosNoAmparados;
    RecordsetInforme rsAuxiliar8, rsAuxiliar11;
    double asignados_ = 0, amparados_ = 0, noAmparados_ = 0;
};

}  // namespace vexarep
