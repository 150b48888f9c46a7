#pragma once
// The contract summary: per contract that its holder's shares of deliveries name, the kilos
// contracted (with its addenda), the kilos the deliveries assigned to it, how many of those it covers
// and how many exceed it; at the end the three totals and the number of deliveries of the gin.
#include <string>

#include "Informes/MarcoInforme.h"

namespace vexarep {

class acrInformeResumenContratos : public MarcoInforme {
public:
    explicit acrInformeResumenContratos(ado::Connection& conexion);
    // One row per contract and holder with the kilos its holder's shares assign to it, as first and
    // as second contract, by contract number.
    static std::string Consulta();
    static constexpr FormaEmpresa Empresa = FormaEmpresa::CuatroTablas;

private:
    void IniciarInforme() override;
    void PageHeader_Format();
    void grhContratos_Format();
    void Detail_Format();
    void Detail_AfterPrint();
    void GroupFooter1_Format();

    informes::Seccion *grhContratos, *GroupFooter1;
    informes::Campo *txtNombre, *txtCIFNIF, *txtContrato, *txtKilosContrato, *txtKilosEntAsigContratos,
        *txtKilosEntAmpContratos, *txtKilosEntNoAmpContratos;
    informes::Campo *txtTotalEntregas, *txtTotalKilosEntregados, *txtTotalKilosAmparados,
        *txtTotalKilosNoAmparados;
    RecordsetInforme rsAuxiliar8, rsAuxiliar11;
    double asignados_ = 0, amparados_ = 0, noAmparados_ = 0;
};

}  // namespace vexarep
