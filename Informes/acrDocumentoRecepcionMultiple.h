#pragma once
// The control document of a delivery shared by several growers (ANEXO 3): the delivery's data
// around the list of its growers (subreport acrDetalleFirmaCultivadores), and the signatures of the
// controller and of the gin's staff member.
#include "Informes/DocumentoEntrega.h"

namespace vexarep {

// The growers of one delivery, each with his kilos, application, contracts, authorised person and a
// place to sign, then their total kilos.
class acrDetalleFirmaCultivadores : public MarcoInforme {
public:
    acrDetalleFirmaCultivadores(ado::Connection& conexion, double idEntrega);
    // One row per grower row of the delivery.
    static std::string Consulta(double idEntrega);

private:
    void IniciarInforme() override;
    void Detail_Format();
    void GroupFooter1_Format();

    double idEntrega_;
    double total_ = 0;
    RecordsetInforme rsAuxiliar2;
    informes::Seccion* GroupFooter1;
    informes::Etiqueta* lblContrato;
    informes::Campo *txtNombreCultivador, *txtPesoNeto, *txtComunidadPagoUnico, *txtNumeroSolicitudAyuda,
        *txtNumeroContrato1, *txtNumeroContrato2, *txtAutorizado, *txtTotalPesoNeto;
};

class acrDocumentoRecepcionMultiple : public DocumentoEntrega {
public:
    explicit acrDocumentoRecepcionMultiple(ado::Connection& conexion);
    static std::string Consulta(double Id) { return ConsultaEntrega(Id, ", "); }

    double IdEntregaInforme = 0;

private:
    void PageHeader_Format();
    void GrhCabeceraDocumento_Format();
    void GrfPieDocumento_Format();
    void grfFirmaCultivadorDesmotadora_Format();

    informes::Seccion *GrhCabeceraDocumento, *GrfPieDocumento, *grfFirmaCultivadorDesmotadora;
    informes::Subinforme* srDetalleFirmaCultivadores;
    informes::Etiqueta *lblFirmante, *lblDesmotadora, *lblFdoDesmotadora, *lblNifDesmotadora;
    informes::Campo *txtNombreFirmante, *txtCifNifFirmante, *txtNombrePersonalDesmotadora,
        *txtCifNifPersonalDesmotadora;
};

}  // namespace vexarep
