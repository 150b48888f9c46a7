#pragma once
// One sheet of a bale book: the bales one stand made on one day, with the sheet's totals and running
// totals and its signer. An official document: document number and security code as barcodes. The
// stand "9" prints the high-impurity fibre title and document type "54", every other stand "24".
#include "Informes/MarcoInforme.h"

namespace vexarep {

class acrLibroBalas : public MarcoInforme {
public:
    explicit acrLibroBalas(ado::Connection& conexion);
    // One row per bale of the sheet, by bale number, each with the sheet's and its signer's columns.
    static std::string Consulta(double Id);
    static constexpr FormaEmpresa Empresa = FormaEmpresa::DireccionEmpresa;

    // The stand the caller passed: printed on the stand line.
    std::string TrenInforme;

private:
    void IniciarInforme() override;
    void PageHeader_Format();
    void grhCabeceraBalas_Format();
    void Detail_Format();

    informes::Seccion *grhFirmaDesmotadora, *grhCabeceraBalas, *grfCabeceraBalas, *grfFirmaDesmotadora;
    informes::Campo *txtTrenDesmotado, *txtFecha, *txtNumeroBala, *txtTurno, *txtHumedad, *txtPeso,
        *txtNumeroBalasDia, *txtPesoTotalDia, *txtNumeroBalasAcumuladas, *txtPesoTotalAcumulado,
        *txtNombreControlador, *txtCifNifControlador;
};

}  // namespace vexarep
