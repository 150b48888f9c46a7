/*
 * Stacks the grower's box between two blocks drawn by DocumentoEntrega, handing the vertical
 * position from one to the next. The handlers then fill the page header, the Detail band and the
 * signature footer from the same row of rsInforme. None of them moves the recordset, and the
 * footer depends on that, because it reads the row after Detail has been formatted. IniciarInforme
 * sets the look for a single contract and Detail_Format reveals the second one when there is one.
 */
#include "Informes/acrDocumentoRecepcion.h"

#include "Informes/basInformes.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

using namespace informes;

namespace vexarep {

acrDocumentoRecepcion::acrDocumentoRecepcion(ado::Connection& conexion)
    : DocumentoEntrega(conexion, "Documento de Entrega de Algodón Sin Desmotar (ANEXO 3)") {
    DocumentName = "Documento de Recepción";
    const double a = AnchoUtil();
    // Only the footer of the group is kept, as the place for the signatures; its header stays
    // without controls.
    auto g = AgregarGrupo("grhFirmaCultivadorDesmotadora", "grfFirmaCultivadorDesmotadora");
    grfFirmaCultivadorDesmotadora = g.Pie;

    Seccion& d = Detail;
    // y is where the reception block ends, and everything in the grower's box is placed relative
    // to it. The box is 1520 high and the next block starts at y + 1600, which leaves a gap of 80.
    // A new line in the box means raising both numbers.
    double y = CrearRecepcionEmpresa(d, 100);
    d.Agregar<Caja>("shpCultivador", 0, y, a, 1520);
    Rotulo(d, "lblCultivador", "CULTIVADOR", 100, y + 40, 3000);
    Rotulo(d, "lblNombreCultivador", "NOMBRE/RAZÓN SOCIAL:", 100, y + 320, 2400);
    txtNombreCultivador = DatoNombre(d, "txtNombreCultivador", 2500, y + 320, 4400, 280);
    // The data widths are worked out from the right edge: 7000 + 1100 + (a - 8200) = a - 100, so
    // the field stops 100 inside the box.
    txtCifNifCultivador = RotuloYDato(d, "lblCifNifCultivador", "C.I.F./N.I.F.:", "txtCifNifCultivador", 7000,
                                      y + 320, 1100, a - 8200);
    txtComunidadPagoUnico =
        RotuloYDato(d, "lblComunidadPagoUnico",
                    "COMUNIDAD AUTÓNOMA SOLICITUD DE AYUDA DEL PAGO ÚNICO :", "txtComunidadPagoUnico", 100,
                    y + 620, 6000, a - 6200);
    txtNumeroSolicitudAyuda =
        RotuloYDato(d, "lblNumeroSolicitudAyuda", "NÚMERO SOL. AYUDA PAGO ÚNICO :", "txtNumeroSolicitudAyuda",
                    100, y + 920, 3400, 3000);
    LabelContrato = Rotulo(d, "LabelContrato", "Nº CONTRATO :", 100, y + 1220, 1600);
    txtNumeroContrato1 = Dato(d, "txtNumeroContrato1", 1700, y + 1220, 1200);
    Line1 = d.Agregar<informes::Linea>("Line1", 2950, y + 1360, 3150, y + 1360);
    txtNumeroContrato2 = Dato(d, "txtNumeroContrato2", 3200, y + 1220, 1200);
    y = CrearTransportePesosCalidad(d, y + 1600);
    d.Height = y;

    Seccion& f = *grfFirmaCultivadorDesmotadora;
    txtFechaFirma = Dato(f, "txtFechaFirma", 0, 100, a);
    txtFechaFirma->Alignment = Alineacion::Derecha;
    Rotulo(f, "lblFirmante", "POR LA EMPRESA DESMOTADORA", 0, 450, 4800);
    Rotulo(f, "lblCultivadorFirma", "EL CULTIVADOR", 5300, 450, 4800);
    lblAutorizado = Rotulo(f, "lblAutorizado", "(Autorizado)", 5300, 750, 4800);
    txtNombreFirmante =
        RotuloYDato(f, "lblFdoFirmante", "Fdo.", "txtNombreFirmante", 0, 1700, 600, 4200, true);
    txtCifNifFirmante = RotuloYDato(f, "lblNifFirmante", "N.I.F.:", "txtCifNifFirmante", 0, 2000, 700, 2000);
    txtNombreAutorizado =
        RotuloYDato(f, "lblFdoAutorizado", "Fdo.", "txtNombreAutorizado", 5300, 1700, 600, a - 5900, true);
    txtCifNifAutorizado =
        RotuloYDato(f, "lblNifAutorizado", "N.I.F.:", "txtCifNifAutorizado", 5300, 2000, 700, 2000);
    f.Height = CrearAvisoDatosPersonales(f, 2400);

    PageHeader.Format = [this] { PageHeader_Format(); };
    Detail.Format = [this] { Detail_Format(); };
    grfFirmaCultivadorDesmotadora->Format = [this] { grfFirmaCultivadorDesmotadora_Format(); };
}

void acrDocumentoRecepcion::IniciarInforme() {
    // Detail_Format only ever shows these two controls, so they have to start each run hidden.
    Line1->Visible = false;
    txtNumeroContrato2->Visible = false;
}

void acrDocumentoRecepcion::PageHeader_Format() {
    if (SinDatos()) return;
    RellenarCabeceraEntrega();
}

void acrDocumentoRecepcion::Detail_Format() {
    if (SinDatos()) return;
    RellenarRecepcionEmpresa();
    txtNombreCultivador->Text = TextoDe(rsInforme, "NombreRazonSocialCultivador");
    txtCifNifCultivador->Text = TextoDe(rsInforme, "CifNifCultivador");
    txtComunidadPagoUnico->Text = DescripcionComunidad(TextoDe(rsInforme, "ComunidadAutonomaSolicitud"));
    txtNumeroSolicitudAyuda->Text = NumeroSolicitudImpreso(Valor(rsInforme, "NumeroSolicitud"));
    txtNumeroContrato1->Text = ContratoImpreso(Valor(rsInforme, "NumeroContrato1"));
    const std::string contrato2 = ContratoImpreso(Valor(rsInforme, "NumeroContrato2"));
    // An empty text from ContratoImpreso means there is no second contract to print. Otherwise the
    // dash, the second number and the plural caption appear together.
    if (!contrato2.empty()) {
        Line1->Visible = true;
        txtNumeroContrato2->Visible = true;
        LabelContrato->Caption = "Nº CONTRATOS";
        txtNumeroContrato2->Text = contrato2;
    }
    RellenarTransportePesosCalidad();
    // The grower's whole name, given name and all, however long his surnames.
    DarSitioANombres(Detail, {txtNombreCultivador});
}

void acrDocumentoRecepcion::grfFirmaCultivadorDesmotadora_Format() {
    if (SinFila(rsInforme)) return;
    const vb::Variant& fecha = Valor(rsInforme, "FechaRecepcion");
    const std::string municipio = SinFila(rsEmpresa) ? std::string() : TextoDe(rsEmpresa, "MunicipioFabrica");
    // The day always has two digits and the month is written out in capitals, so the fifth of the
    // month begins "05 de" after the municipality.
    txtFechaFirma->Text = municipio + ", " + vb::Format(fecha, "dd") + " de " +
                          vb::UCase(vb::Format(fecha, "mmmm")) + " de " + vb::Format(fecha, "yyyy");
    txtNombreFirmante->Text = TextoDe(rsInforme, "NombreRazonSocialPersonalDesmotadora");
    txtCifNifFirmante->Text = TextoDe(rsInforme, "CifNifPersonalDesmotadora");
    const vb::Variant& cifAutorizado = Valor(rsInforme, "CifNifAutorizado");
    // The caption needs an authorised person who is somebody other than the grower. When both
    // carry the same CIF/NIF the grower is signing for himself and "(Autorizado)" is left out.
    lblAutorizado->Visible =
        !cifAutorizado.esNull() && vb::Texto(cifAutorizado) != TextoDe(rsInforme, "CifNifCultivador");
    // Without an authorised person (no row joined) the grower signs.
    const bool sinAutorizado = Valor(rsInforme, "CifNifAutorizado").esNull();
    // Name and number are chosen by the same test, so they always belong to the same person.
    txtNombreAutorizado->Text =
        TextoDe(rsInforme, sinAutorizado ? "NombreRazonSocialCultivador" : "NombreRazonSocialAutorizado");
    txtCifNifAutorizado->Text = TextoDe(rsInforme, sinAutorizado ? "CifNifCultivador" : "CifNifAutorizado");
    DarSitioANombres(*grfFirmaCultivadorDesmotadora, {txtNombreFirmante, txtNombreAutorizado});
}

}  // namespace vexarep
