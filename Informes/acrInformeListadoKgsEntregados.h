#pragma once
// The net kilos of raw cotton each grower has delivered (his shares of deliveries), with the total.
#include <string>

#include "Informes/MarcoListado.h"

namespace vexarep {

class acrInformeListadoKgsEntregados : public MarcoListado {
public:
    explicit acrInformeListadoKgsEntregados(ado::Connection& conexion);
    // One row per grower (by names and CIF/NIF) with the sum of his shares' net kilos, by name.
    static std::string Consulta();
    static constexpr FormaEmpresa Empresa = FormaEmpresa::CuatroTablas;

private:
    void IniciarInforme() override;
    void FilaListado() override;
    void TotalesListado() override;

    informes::Campo *txtNombre, *txtCIFNIF, *txtKilosEntregados, *txtKilosTotales;
    double total_ = 0;
};

}  // namespace vexarep
