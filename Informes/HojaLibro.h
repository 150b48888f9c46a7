#pragma once
// What the sheets of the stock books share (raw cotton ANEXO 5, ginning products ANEXO 6, by-products
// ANEXO 7): the official header with the sheet's document number, the company lines, the signer's
// block, and the movements printed between the line carried forward ("Acc. Anterior") and the day's
// summary ("Resumen Día") with running totals of entries, exits and stock. Each design places its
// bands and fills its own columns.
#include <cstdint>
#include <string>

#include "Informes/MarcoInforme.h"

namespace vexarep {

class HojaLibro : public MarcoInforme {
protected:
    using MarcoInforme::MarcoInforme;

    // A kilo or bale figure as the sheets print them.
    static std::string Kg(const vb::Variant& v);
    static std::string Kg(std::int32_t v);

    // Page header: the sheet's date, and the document number Right(Campaña, 2) & gin & type & `parte` &
    // sheet number, printed readable as "Campaña - gin parte número".
    void RellenarCabeceraHoja(const std::string& tipoDocumento, const std::string& parte);
    // Format of the company band: gin and company lines, and the signer's block of the closing footer
    // while the rows stand on the first one.
    void RellenarDatosEmpresa();

    // The totals carried forward from the previous sheet, taken from the first row.
    void IniciarInforme() override;
    // Detail_Format of the sheets: the line carried forward, one line per movement (the row set then
    // moves on), the summary, each one Detail band.
    void Detail_Format();
    virtual void LineaAnterior() = 0;
    virtual void LineaMovimiento() = 0;
    virtual void LineaResumen() = 0;
    // After Detail_Format: the row as tall as its longest text needs broken at blanks in `puntos`-point
    // print (the smallest its fields are drawn in); the column rules and the fields follow.
    void AjustarFila(double puntos);

    // The three running figures in their columns (the line carried forward and the summary print them).
    void MostrarAcumulados();

    std::int32_t kgEntradas = 0, kgSalidas = 0, kgExistencias = 0;
    informes::Campo *txtAcumuladoEntrada = nullptr, *txtAcumuladoSalida = nullptr, *txtExistencias = nullptr;
    informes::Campo *txtNombreEmpresa = nullptr, *txtCodigoAlmacen = nullptr, *txtNombreAlmacen = nullptr,
                    *txtMunicipioAlmacen = nullptr, *txtProvinciaAlmacen = nullptr, *txtFechaFirma = nullptr,
                    *txtNombrePersonal = nullptr, *txtNifPersonal = nullptr;

private:
    bool aperturaPendiente_ = true, resumenPendiente_ = true;
};

}  // namespace vexarep
