#pragma once
// The net kilograms received at the gin on one date, over every reception centre.
#include "Informes/MarcoInforme.h"

namespace vexarep {

class acrInformeListadoKgsFecha : public MarcoInforme {
public:
    explicit acrInformeListadoKgsFecha(ado::Connection& conexion);
    // The sum of the net weights of the deliveries of `Fecha` (a date text the database reads).
    static std::string Consulta(const std::string& Fecha);
    static constexpr FormaEmpresa Empresa = FormaEmpresa::CuatroTablas;

private:
    void IniciarInforme() override;
    void PageHeader_Format();
    void Detail_Format();

    informes::Campo* txtKilosEntregados;
};

}  // namespace vexarep
