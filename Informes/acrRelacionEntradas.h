#pragma once
// ANEXO 4, one sheet of the entry register: the deliveries linked to the sheet grouped by reception
// centre, a line per single-grower delivery, and for a shared delivery its line followed by one line
// per grower; weights with a running accumulated weight from the sheets of earlier dates; the day's
// and the accumulated totals and the gin staff's signature. Landscape, with document number and
// security code barcodes.
#include <cstdint>
#include <map>

#include "Informes/MarcoInforme.h"
#include "vb/Fecha.h"

namespace vexarep {

class acrRelacionEntradas : public MarcoInforme {
public:
    explicit acrRelacionEntradas(ado::Connection& conexion);
    // One row per grower of each delivery of the sheet, by reception centre and delivery number.
    static std::string Consulta(double Id);
    // The reception centres of the sheet's deliveries, by code.
    static std::string ConsultaCentros(double Id);
    // The weight of every sheet dated before `Fecha`.
    static std::string ConsultaAcumulado(vb::Fecha Fecha);
    static constexpr FormaEmpresa Empresa = FormaEmpresa::DireccionEmpresa;

    RecordsetInforme rsCentros, rsAcumulado;

private:
    void IniciarInforme() override;
    void PageHeader_Format();
    void grhDatosEmpresa_Format();
    void grhRelacionEntradas_Format();
    void Detail_Format();
    void grfRelacionEntradas_Format();
    // Centre and number: what tells one delivery from the next.
    std::string ClaveEntrega() const;
    void LineaEntrega(bool multiple);

    std::map<std::string, std::string> centros_;
    std::string centro_;  // the centre whose lines are being printed
    std::int32_t pesoAcumulado_ = 0, pesoTotalDia_ = 0;
    bool inicioEntrega_ = true;
    std::string ultimaEntrega_;

    informes::Seccion *grhDatosEmpresa, *grfDatosEmpresa, *grhRelacionEntradas, *grfRelacionEntradas;
    informes::Etiqueta *lblNombre, *lblPersonalDesmotadora, *lblFirmaPersonalDesmotadora,
        *lblNifPersonalDesmotadora, *lblControlador, *lblFirmaControlador, *lblNifControlador;
    informes::Campo *txtNombreFactoria, *txtNomFac, *txtNumeroEntrega, *txtCIFNIF, *txtAgricultor,
        *txtHumedad, *txtImpurezas, *txtGrado, *txtColor, *txtHebra, *txtRendimiento, *txtOtros, *txtSCC,
        *txtMatriculaVehiculo, *txtMatriculaContenedor, *txtPesoBruto, *txtTara, *txtPesoNeto, *txtAcumulado,
        *txtPesoTotal, *txtPesoTotalAcumulado, *txtNombreControlador, *txtCifNifControlador,
        *txtNombrePersonalDesmotadora, *txtCifNifPersonalDesmotadora;
};

}  // namespace vexarep
