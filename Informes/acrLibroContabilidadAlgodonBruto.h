#pragma once
// ANEXO 5, one sheet of the raw-cotton stock book: the movements booked on the sheet, entries then
// exits, with running totals and stock between the line carried forward and the day's summary, under
// the gin's identification and above the signature of the gin staff member who keeps the book.
#include "Informes/HojaLibro.h"

namespace vexarep {

class acrLibroContabilidadAlgodonBruto : public HojaLibro {
public:
    explicit acrLibroContabilidadAlgodonBruto(ado::Connection& conexion);
    // One row per movement of the sheet, with the sheet's and the signer's columns.
    static std::string Consulta(double Id);
    static constexpr FormaEmpresa Empresa = FormaEmpresa::DireccionFactoria;

private:
    void PageHeader_Format();
    void GrhDatosEmpresa_Format();
    void LineaAnterior() override;
    void LineaMovimiento() override;
    void LineaResumen() override;

    informes::Seccion *GrhDatosEmpresa, *GrfDatosEmpresa, *GrhCabecera, *GrfCabecera;
    informes::Campo *txtAlbaranEntrada, *txtPesoEntrada, *txtAlbaranSalida, *txtPesoSalida, *txtObservaciones;
};

}  // namespace vexarep
