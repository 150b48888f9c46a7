#pragma once
// The net kilos of raw cotton each grower has delivered (his shares of deliveries), with the total.
#include <string>

#include "Informes/MarcoInforme.h"

namespace vexarep {

class acrInformeListadoKgsEntregados : public MarcoInforme {
public:
    explicit acrInformeListadoKgsEntregados(ado::Connection& conexion);
    // One row per grower (by names and CIF/NIF) with the sum of his shares' net kilos, by name.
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
    informes::Campo *txtNombre, *txtCIFNIF, *txtKilosEntregados, *txtKilosTotales;
    double total_ = 0;
};

}  // namespace vexarep
