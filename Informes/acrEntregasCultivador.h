#pragma once
// The control documents in which one grower takes part: his identification and address, one line
// per delivery (number, multiple mark, date, the delivery's and his net weight, quality, his contracts
// and their kilos) and the total of his net weight.
#include <string>

#include "Informes/MarcoInforme.h"

namespace vexarep {

class acrEntregasCultivador : public MarcoInforme {
public:
    explicit acrEntregasCultivador(ado::Connection& conexion);
    // The grower's shares with their deliveries, by reception centre and delivery number.
    static std::string Consulta(double Id);
    // The grower's own row.
    static std::string ConsultaCultivador(double Id);
    // The sum of his shares' net kilos.
    static std::string ConsultaTotal(double Id);
    static constexpr FormaEmpresa Empresa = FormaEmpresa::CuatroTablas;

    RecordsetInforme rsAuxiliar4, rsAuxiliar3;

private:
    void PageHeader_Format();
    void grhCultivador_Format();
    void Detail_Format();
    void grfEntregas_Format();
    // Gin code, centre and number as the listing prints a delivery's number.
    std::string NumeroEntrega() const;

    informes::Seccion *grhCultivador, *grhEntregas, *grfEntregas, *grfCultivador;
    informes::Campo *txtCifNif, *txtCultivador, *txtNumeroDeclaracion, *txtDireccion, *txtCodigoPostal,
        *txtMunicipio, *txtProvincia;
    informes::Campo *txtNumeroEntrega, *txtFechaPBC, *txtPesoPBC, *txtPesoNetoCultivador, *txtHumedad,
        *txtImpurezas, *txtGrado, *txtRendimiento, *txtNumeroContrato1, *txtKilosContrato1,
        *txtNumeroContrato2, *txtKilosContrato2, *txtTotalPesoPBC;
    informes::Casilla* chkEntregaMultiple;
};

}  // namespace vexarep
