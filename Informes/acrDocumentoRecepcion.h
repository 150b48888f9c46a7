#pragma once
// The control document of a delivery of one grower (ANEXO 3): reception, gin company, grower with
// his application and contracts, transport, weights and quality, and the two signatures.
#include "Informes/DocumentoEntrega.h"

namespace vexarep {

class acrDocumentoRecepcion : public DocumentoEntrega {
public:
    explicit acrDocumentoRecepcion(ado::Connection& conexion);
    static std::string Consulta(double Id) { return ConsultaEntrega(Id, ","); }

private:
    void IniciarInforme() override;
    void PageHeader_Format();
    void Detail_Format();
    void grfFirmaCultivadorDesmotadora_Format();

    informes::Seccion* grfFirmaCultivadorDesmotadora;
    informes::Campo *txtNombreCultivador, *txtCifNifCultivador, *txtComunidadPagoUnico,
        *txtNumeroSolicitudAyuda, *txtNumeroContrato1, *txtNumeroContrato2;
    informes::Etiqueta *LabelContrato, *lblAutorizado;
    informes::Linea* Line1;
    informes::Campo *txtFechaFirma, *txtNombreFirmante, *txtCifNifFirmante, *txtNombreAutorizado,
        *txtCifNifAutorizado;
};

}  // namespace vexarep
