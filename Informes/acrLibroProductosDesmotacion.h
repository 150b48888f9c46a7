#pragma once
// A sheet of the ginning-products book in its two official layouts: fibre and high-impurity fibre
// (kilos and bales, the own-production box, the parties of the movements) and the other products
// (kilos only, one remarks column). Both print the sheet's movements between the line carried
// forward ("Acc. Anterior") and the day's summary ("Resumen Día"), with running totals and stock.
#include <cstdint>
#include <string>
#include <vector>

#include "Informes/HojaLibro.h"

namespace vexarep {

// What both layouts share: landscape page, the product under the title, the company lines and the
// place of the signer's block.
class acrLibroProductosComun : public HojaLibro {
protected:
    acrLibroProductosComun(ado::Connection& conexion, const std::string& titulo,
                           const std::string& tipoDocumento);

    // The column captions under ENTRADAS / SALIDAS, and the Detail's fields, never cut.
    void CrearColumnas(const std::vector<ColumnaListado>& columnas);
    // The band that follows the company lines: the signer's block goes in it.
    void CrearBloqueFirma(informes::Seccion& pie, double y);
    // The page footer with the signing notice; the page fields named as the layout names them.
    void CrearPieHoja(const std::string& campoPagina, const std::string& campoTotal);

    informes::Seccion *grhDatosEmpresa, *grhCabecera, *grfCabecera, *grfDatosEmpresa;

private:
    void PageHeader_Format();
    void grhDatosEmpresa_Format();

    std::string tipoDocumento_;
    informes::Campo* txtTipoProducto;
};

// ANEXO 6: fibre and high-impurity fibre.
class acrLibroProductosDesmotacion : public acrLibroProductosComun {
public:
    explicit acrLibroProductosDesmotacion(ado::Connection& conexion);
    // One row per movement of the sheet, entries first, with the sheet's and the signer's columns.
    static std::string Consulta(double Id);
    static constexpr FormaEmpresa Empresa = FormaEmpresa::DireccionFactoria;

    RecordsetInforme rsAuxiliar3, rsAuxiliar4;

private:
    void IniciarInforme() override;
    void LineaAnterior() override;
    void LineaMovimiento() override;
    void LineaResumen() override;
    std::string ConceptoMovimiento();
    // Adds the own-production bales of the current movement to the box (`signo` +1 or -1).
    void SumarProduccionPropia(informes::Campo* balas, informes::Campo* peso, int signo);

    std::int32_t balasEntradas = 0, balasSalidas = 0, balasExistencias = 0;
    informes::Campo *txtAlbaranEntrada, *txtPesoOrigen, *txtPesoEntrada, *txtMerma, *txtBalasEntradas,
        *txtAcumuladoBalasEntradas, *txtConceptoEntradas, *txtAlbaranSalida, *txtPesoSalida, *txtBalasSalidas,
        *txtAcumuladoBalasSalidas, *txtConceptoSalidas, *txtExistenciasBalas;
    informes::Campo *txtNBalasProduccionPropiaE, *txtPesoBalasProduccionPropiaE, *txtNBalasProduccionPropiaS,
        *txtPesoBalasProduccionPropiaS;
};

// ANEXO 7: the other products.
class acrLibroProductosDesmotacionBis : public acrLibroProductosComun {
public:
    explicit acrLibroProductosDesmotacionBis(ado::Connection& conexion);
    static std::string Consulta(double Id);
    static constexpr FormaEmpresa Empresa = FormaEmpresa::DireccionFactoria;

private:
    void LineaAnterior() override;
    void LineaMovimiento() override;
    void LineaResumen() override;

    informes::Campo *txtAlbaranEntrada, *txtCantidadOrigen, *txtPesoEntrada, *txtMerma, *txtAlbaranSalida,
        *txtPesoSalida, *txtConcepto;
};

}  // namespace vexarep
