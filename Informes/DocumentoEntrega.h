#pragma once
// What the two control documents of a delivery share: the delivery query with its parties, and the
// boxes of the document (reception, gin company, transport, weights, quality) with their filling.
// The one-grower document puts them all in its Detail; the several-growers one splits them over
// two group bands around its list of growers.
#include <string>

#include "Informes/MarcoInforme.h"

namespace vexarep {

// A party's display name computed in SQL from the columns of `alias` (a Terceros alias): the
// surname or company name alone, with the second surname when there is one, and `separador` and the
// first name when there is one.
std::string NombreTerceroSql(const std::string& alias, const std::string& separador);
// "" for a Null application number, else "CC - PP - NNNNNNN" (two, two and the last seven characters).
std::string NumeroSolicitudImpreso(const vb::Variant& numero);

class DocumentoEntrega : public MarcoInforme {
public:
    // One row per grower row of the delivery, its parties by role; `separadorAutorizado` is the
    // separator of the authorised person's name.
    static std::string ConsultaEntrega(double Id, const std::string& separadorAutorizado);
    static constexpr FormaEmpresa Empresa = FormaEmpresa::CuatroTablas;

protected:
    DocumentoEntrega(ado::Connection& conexion, const std::string& titulo);

    // The boxes, from `y` down in the band; each returns the y below it.
    double CrearRecepcionEmpresa(informes::Seccion& s, double y);
    double CrearTransportePesosCalidad(informes::Seccion& s, double y);
    double CrearAvisoDatosPersonales(informes::Seccion& s, double y);
    // The page header's document number, barcode and date (guarded by the caller).
    void RellenarCabeceraEntrega();
    // The quality-document line and the reception and company boxes.
    void RellenarRecepcionEmpresa();
    void RellenarTransportePesosCalidad();
    // A label and its field on one line; `nombre`: the field holds a name or an address (DatoNombre).
    informes::Campo* RotuloYDato(informes::Seccion& s, const std::string& rotulo, const std::string& texto,
                                 const std::string& campo, double x, double y, double anchoRotulo,
                                 double anchoCampo, bool nombre = false);
    // The quality document's number (ANEXO 2) whole: the gin code and the number in six digits at
    // least; empty for 0, the gin code alone when the delivery holds none.
    std::string NumeroDocumentoCalidad() const;
    bool SinDatos() const { return SinFila(rsInforme) || SinFila(rsEmpresa); }

    informes::Campo *txtNumeroEntrega, *txtCampana, *txtFechaRecepcion, *txtHoraRecepcion,
        *txtDenominacionFactoria, *txtCifDesmotadora, *txtRazonSocial, *txtDomicilioSocial, *txtMunicipio,
        *txtProvincia;
    informes::Campo *txtNombreTransportista, *txtCifNifTransportista, *txtMatriculaVehiculo,
        *txtMatriculaContenedor, *txtPesoBruto, *txtTaraVehiculo, *txtPesoNeto, *txtHumedad, *txtImpurezas,
        *txtHebra, *txtOtros, *txtSanoCabalComercial, *txtColor, *txtGrado, *txtRendimiento,
        *txtNombreContCalidad, *txtCifNifContCalidad;
};

}  // namespace vexarep
