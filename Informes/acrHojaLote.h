#pragma once
// The sheet of one lot of bales: the gin and its address, the lot's number, bale count and
// characteristics, and the codes of its bales five to a line. No barcode, no security code.
#include "Informes/MarcoInforme.h"

namespace vexarep {

class acrHojaLote : public MarcoInforme {
public:
    explicit acrHojaLote(ado::Connection& conexion);
    // One row per bale of the lot, in stand and number order; the gin's own address.
    static std::string Consulta(double Id);
    static constexpr FormaEmpresa Empresa = FormaEmpresa::DireccionFactoria;

private:
    void PageHeader_Format();
    void PageHeader_BeforePrint();
    void grhCabeceraLote_Format();
    void Detail_Format();

    informes::Seccion *grhCabeceraLote, *grhCabeceraBalas, *grfCabeceraBalas, *grfCabeceraLote;
    informes::Campo *txtCodigoFactoria, *txtNombreFactoria, *txtDireccion, *txtMunicipioFactoria,
        *txtProvinciaFactoria, *txtNumeroLote, *txtNumeroBalasLotes, *txtTipoLote, *txtGradoLote,
        *txtSistemaDesmotado, *txtNumeroBala;
};

}  // namespace vexarep
