#pragma once
// Two check listings that find missing contracts: the growers who hold no registered contract, and
// the growers without one whose shares of deliveries name a contract number (one line per number).
#include <string>

#include "Informes/MarcoListado.h"

namespace vexarep {

class ListadoSinContratos : public MarcoListado {
public:
    static constexpr FormaEmpresa Empresa = FormaEmpresa::CuatroTablas;

protected:
    ListadoSinContratos(ado::Connection& conexion, const char* titulo, bool conContrato);

private:
    void FilaListado() override;

    bool conContrato_;
    informes::Campo *txtNombre = nullptr, *txtCIFNIF = nullptr, *txtContrato = nullptr;
};

class acrInformeListadoCultSinContratos : public ListadoSinContratos {
public:
    explicit acrInformeListadoCultSinContratos(ado::Connection& conexion);
    // The growers whose CIF/NIF holds no contract, by name.
    static std::string Consulta();
};

class acrInformeListadoEntSinContratos : public ListadoSinContratos {
public:
    explicit acrInformeListadoEntSinContratos(ado::Connection& conexion);
    // Each grower without contracts with each contract number his shares name, by number.
    static std::string Consulta();
};

}  // namespace vexarep
