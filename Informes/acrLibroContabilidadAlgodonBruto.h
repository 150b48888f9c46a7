#pragma once
// ANEXO 5, one sheet of the raw-cotton stock book: the movements booked on the sheet, entries then
// exits, with running totals and stock between the line carried forward and the day's summary, under
// the gin's identification and above the signature of the gin staff member who keeps the book.
#include "Informes/MarcoInforme.h"

namespace vexarep {

class acrLibroContabilidadAlgodonBruto : public MarcoInforme {
public:
    explicit acrLibroContabilidadAlgodonBruto(ado::Connection& conexion);
    // One row per movement of the sheet, with the sheet's and the signer's columns.
    static std::string Consulta(double Id);
    static constexpr FormaEmpresa Empresa = FormaEmpresa::DireccionFactoria;

private:
    void IniciarInforme() override;
    void PageHeader_Format();
    void GrhDatosEmpresa_Format();
    void Detail_Format();
    bool FaltanDatos() const { return SinFila(rsInforme) || SinFila(rsEmpresa); }

    std::int32_t entradas_ = 0, salidas_ = 0, existencias_ = 0;
    bool anteriorPendiente_ = true, resumenPendiente_ = true;

    informes::Seccion *GrhDatosEmpresa, *GrfDatosEmpresa, *GrhCabecera, *GrfCabecera;
    informes::Campo *txtNombreEmpresa, *txtCodigoAlmacen, *txtNombreAlmacen, *txtMunicipioAlmacen,
        *txtProvinciaAlmacen, *txtAlbaranEntrada, *txtPesoEntrada, *txtAcumuladoEntrada, *txtAlbaranSalida,
        *txtPesoSalida, *txtAcumuladoSalida, *txtExistencias, *txtObservaciones, *txtFechaFirma,
        *txtNombrePersonal, *txtNifPersonal;
};

}  // namespace vexarep
