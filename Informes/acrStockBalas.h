#pragma once
// The listing of the bales in stock that have not gone out: code, type, origin and entry weight of
// each, then the number and total weight of the fibre and of the high-impurity fibre bales in stock.
#include "Informes/MarcoInforme.h"

namespace vexarep {

class acrStockBalas : public MarcoInforme {
public:
    explicit acrStockBalas(ado::Connection& conexion);
    // The bales in stock that have not gone out, by code, `filas` at a time from the one after
    // `ultima` (nullptr: from the first); the company's address.
    static std::string Consulta(std::size_t filas, ado::Recordset* ultima);
    static constexpr FormaEmpresa Empresa = FormaEmpresa::CuatroTablas;

private:
    void PageHeader_Format();
    void grhCabeceraBalas_Format();
    void Detail_Format();
    void Detail_AfterPrint();
    void grfCabeceraBalas_Format();

    informes::Seccion *grhCabeceraBalas, *grfCabeceraBalas;
    informes::Campo *txtNumeroBala, *txtTipoBala, *txtOrigen, *txtPesoBala;
    informes::Campo *txtTotalNumeroBalas, *txtTotalPeso, *txtTotalNumeroBalasFibrilla, *txtTotalPesoFibrilla;
    RecordsetInforme rsAuxiliar3;
};

}  // namespace vexarep
