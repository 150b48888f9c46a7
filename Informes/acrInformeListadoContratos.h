#pragma once
// The listings of the growers' contracts: every contract of the gin, or one grower's; each contract
// with its date, contracted kilos, whether it has addenda and their kilos, and at the end the count,
// the contracted kilos and the contracted kilos with the addenda.
#include <string>

#include "Informes/MarcoListado.h"

namespace vexarep {

class ListadoContratos : public MarcoListado {
public:
    static constexpr FormaEmpresa Empresa = FormaEmpresa::CuatroTablas;

protected:
    ListadoContratos(ado::Connection& conexion, bool unCultivador);
    // The contracts of growers (of the one with that CIF/NIF when it is not empty), by number.
    static std::string ConsultaContratos(const std::string& cifNif);

private:
    void IniciarInforme() override;
    void CabeceraListado() override;
    void FilaListado() override;
    void TotalesListado() override;

    bool unCultivador_;
    informes::Campo *txtNumeroContrato = nullptr, *txtFechaContrato = nullptr, *txtKilosContratados = nullptr,
                    *txtAdenda = nullptr, *txtKilosAdenda = nullptr, *txtCIFNIF = nullptr,
                    *txtNombre = nullptr;
    informes::Campo *txtTotalContratos, *txtTotalKilosContratados, *txtTotalKilosAdendas;
    RecordsetInforme rsAuxiliar1;
    double contratos_ = 0, kilosContratados_ = 0, kilosAdendas_ = 0;
};

class acrInformeListadoContratos : public ListadoContratos {
public:
    explicit acrInformeListadoContratos(ado::Connection& conexion) : ListadoContratos(conexion, false) {}
    static std::string Consulta() { return ConsultaContratos({}); }
};

class acrInformeListadoContratosTercero : public ListadoContratos {
public:
    explicit acrInformeListadoContratosTercero(ado::Connection& conexion)
        : ListadoContratos(conexion, true) {}
    static std::string Consulta(const std::string& cifNif) { return ConsultaContratos(cifNif); }
};

}  // namespace vexarep
