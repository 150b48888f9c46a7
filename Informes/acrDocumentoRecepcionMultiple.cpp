/*
 * Two reports work together here. acrDocumentoRecepcionMultiple spreads the delivery's data over a
 * group header and a group footer, and its signature footer creates an acrDetalleFirmaCultivadores
 * for the delivery in IdEntregaInforme. That subreport opens its own query when it starts, prints
 * a block for each row while adding up the kilos, and shows the sum in its group footer. The
 * document reads rsInforme and the subreport rsAuxiliar2, so moving through the growers does not
 * disturb the delivery's row.
 */
#include "Informes/acrDocumentoRecepcionMultiple.h"

#include "Informes/basInformes.h"
#include "ado/Literales.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

using namespace informes;

namespace vexarep {

namespace {

// The comma groups the thousands and the final 0 makes a weight of zero print as 0 instead of
// nothing. Decimals are rounded away on paper, while total_ adds the weights unrounded.
constexpr const char* MascaraKg = "########,##0";

}  // namespace

// ---- the growers

std::string acrDetalleFirmaCultivadores::Consulta(double idEntrega) {
    // The applicants' table is not joined: a grower listed twice among the applicants prints and
    // counts once.
    return "SELECT Cultivador.Cif_Nif AS CifNifCultivador, Autorizado.Cif_Nif AS CifNifAutorizado, " +
           NombreTerceroSql("Cultivador", ", ") +
           " AS NombreRazonSocialCultivador, Cultivadores_Entrega.NumeroContrato1, "
           "Cultivadores_Entrega.NumeroContrato2, " +
           NombreTerceroSql("Autorizado", ", ") +
           " AS NombreRazonSocialAutorizado, Cultivadores_Entrega.Peso_Neto AS PesoNeto, "
           "Cultivadores_Entrega.Numero_Solicitud_Pago_Unico AS NumeroSolicitud, "
           "Cultivadores_Entrega.Comunidad_Autonoma AS ComunidadAutonomaSolicitud "
           "FROM Entregas INNER JOIN Cultivadores_Entrega ON Entregas.Id = Cultivadores_Entrega.Id_Entrega "
           "INNER JOIN Terceros AS Cultivador ON Cultivador.Id = Cultivadores_Entrega.Id_Tercero_Cultivador "
           "LEFT JOIN Terceros AS Autorizado ON Autorizado.Id = Cultivadores_Entrega.Id_Tercero_Autorizado "
           "WHERE Entregas.Id = " +
           ado::SqlNumero(vb::Variant(idEntrega)) + " ORDER BY Cultivadores_Entrega.Id";
}

acrDetalleFirmaCultivadores::acrDetalleFirmaCultivadores(ado::Connection& conexion, double idEntrega)
    : MarcoInforme(conexion), idEntrega_(idEntrega) {
    DocumentName = "Firmas de los Cultivadores";
    const double a = AnchoUtil();
    auto g = AgregarGrupo("GroupHeader1", "GroupFooter1");
    GroupFooter1 = g.Pie;
    g.Cabecera->Height = 300;
    Rotulo(*g.Cabecera, "lblCultivadores", "CULTIVADORES", 0, 20, 3000);

    // One block per grower: his data, and room on the right for his signature.
    Seccion& d = Detail;
    d.AccionPorDefecto = Accion::SiguienteRegistro;
    const double firma = 7600, paso = 280;
    // Gives the top of text line n in the block: fila(0) is 50 and fila(4) is 50 + 4 * 280 = 1170.
    // The height uses fila(5), one line past the last: 1450 + 20 = 1470, with the closing rule at
    // 1460.
    const auto fila = [&](int n) { return 50 + n * paso; };
    d.Agregar<informes::Linea>("linArriba", 0, 20, a, 20);
    Rotulo(d, "lblCultivador", "CULTIVADOR :", 100, fila(0), 1400);
    txtNombreCultivador = DatoNombre(d, "txtNombreCultivador", 1500, fila(0), a - 1600, paso);
    Rotulo(d, "lblPesoNeto", "PESO NETO :", 100, fila(1), 1400);
    txtPesoNeto = Dato(d, "txtPesoNeto", 1500, fila(1), 1300);
    txtPesoNeto->Alignment = Alineacion::Derecha;
    Rotulo(d, "lblKgrs", "KGRS.", 2900, fila(1), 700);
    Rotulo(d, "lblNumeroSolicitud", "Nº SOLICITUD AYUDA PAGO ÚNICO :", 3800, fila(1), 3400);
    txtNumeroSolicitudAyuda = Dato(d, "txtNumeroSolicitudAyuda", 7200, fila(1), a - 7300);
    Rotulo(d, "lblComunidad", "COMUNIDAD AUTÓNOMA SOLICITUD ÚNICA DE AYUDAS :", 100, fila(2), 5200);
    // Ends at 5300 + 7600 - 5400 = 7500, that is 100 short of the signature column. The first two
    // lines use the full width, but from fila(2) down the right side is kept free for signing.
    txtComunidadPagoUnico = DatoNombre(d, "txtComunidadPagoUnico", 5300, fila(2), firma - 5400, paso);
    lblContrato = Rotulo(d, "lblContrato", "Nº CONTRATO :", 100, fila(3), 1600);
    txtNumeroContrato1 = Dato(d, "txtNumeroContrato1", 1700, fila(3), 1000);
    txtNumeroContrato2 = Dato(d, "txtNumeroContrato2", 2700, fila(3), 1000);
    Rotulo(d, "lblAutorizado", "AUTORIZADO :", 100, fila(4), 1400);
    txtAutorizado = DatoNombre(d, "txtAutorizado", 1500, fila(4), firma - 1600, paso);
    Rotulo(d, "lblFirma", "FIRMA :", firma, fila(2), 1000);
    d.Height = fila(5) + 20;
    d.Agregar<informes::Linea>("linAbajo", 0, d.Height - 10, a, d.Height - 10);

    GroupFooter1->Height = 350;
    Rotulo(*GroupFooter1, "lblTotalPesoNeto", "PESO NETO TOTAL :", 100, 40, 2000);
    txtTotalPesoNeto = Dato(*GroupFooter1, "txtTotalPesoNeto", 2100, 40, 1500);
    txtTotalPesoNeto->Alignment = Alineacion::Derecha;

    Detail.Format = [this] { Detail_Format(); };
    GroupFooter1->Format = [this] { GroupFooter1_Format(); };
}

void acrDetalleFirmaCultivadores::IniciarInforme() {
    // Without this reset a second run of the same object would add its kilos to those of the
    // first.
    total_ = 0;
    rsAuxiliar2 = AbrirConsulta(Consulta(idEntrega_));
}

void acrDetalleFirmaCultivadores::Detail_Format() {
    // Once past the last grower no further pass is requested, which ends the chain of passes. A
    // delivery without growers stops here at once and its total stays 0.
    if (SinFila(rsAuxiliar2)) return;
    const RecordsetInforme& r = rsAuxiliar2;
    txtNombreCultivador->Text =
        TextoDe(r, "NombreRazonSocialCultivador") + " (" + TextoDe(r, "CifNifCultivador") + ")";
    txtPesoNeto->Text = vb::Format(Valor(r, "PesoNeto"), MascaraKg);
    txtComunidadPagoUnico->Text = DescripcionComunidad(TextoDe(r, "ComunidadAutonomaSolicitud"));
    txtNumeroSolicitudAyuda->Text = NumeroSolicitudImpreso(Valor(r, "NumeroSolicitud"));
    const std::string contrato1 = ContratoImpreso(Valor(r, "NumeroContrato1")),
                      contrato2 = ContratoImpreso(Valor(r, "NumeroContrato2"));
    // Contracts are padded to eight digits, so 1234 prints as 00001234. The empty case is kept
    // apart so that a missing contract leaves the field blank.
    txtNumeroContrato1->Text =
        contrato1.empty() ? std::string() : vb::Format(vb::Variant(contrato1), "00000000");
    txtNumeroContrato2->Text =
        contrato2.empty() ? std::string() : vb::Format(vb::Variant(contrato2), "00000000");
    lblContrato->Caption = contrato2.empty() ? "Nº CONTRATO :" : "Nº CONTRATOS : ";
    // The LEFT JOIN keeps growers without an authorised person. Their field is left blank, as the
    // text would otherwise be an empty pair of brackets.
    txtAutorizado->Text =
        Valor(r, "NombreRazonSocialAutorizado").esNull()
            ? std::string()
            : TextoDe(r, "NombreRazonSocialAutorizado") + " (" + TextoDe(r, "CifNifAutorizado") + ")";
    // Each grower's and authorised person's whole name, however long the surnames.
    DarSitioANombres(Detail, {txtNombreCultivador, txtAutorizado});
    const vb::Variant& kilos = Valor(r, "PesoNeto");
    // A Null weight adds nothing: 1200, Null and 800 give 2000. The sum has to be made before
    // MoveNext, while the row is still this grower's.
    if (!kilos.esNull()) total_ += vb::CDbl(kilos);
    rsAuxiliar2->MoveNext();
    // Has the same band formatted again, now for the row that MoveNext has just reached.
    Detail.PedirOtraPasada();
}

void acrDetalleFirmaCultivadores::GroupFooter1_Format() {
    // The total is complete by now, because each pass of Detail has already added its grower.
    txtTotalPesoNeto->Text = vb::Format(vb::Variant(total_), MascaraKg);
}

// ---- the document

acrDocumentoRecepcionMultiple::acrDocumentoRecepcionMultiple(ado::Connection& conexion)
    : DocumentoEntrega(conexion, "Documento de Entrega de Algodón Sin Desmotar Múltiple (ANEXO 3)") {
    DocumentName = "Documento de Recepción Múltiple";
    const double a = AnchoUtil();
    auto firma = AgregarGrupo("grhFirmaCultivadorDesmotadora", "grfFirmaCultivadorDesmotadora");
    grfFirmaCultivadorDesmotadora = firma.Pie;
    auto documento = AgregarGrupo("GrhCabeceraDocumento", "GrfPieDocumento");
    GrhCabeceraDocumento = documento.Cabecera;
    GrfPieDocumento = documento.Pie;
    // The drawing method returns the position below its last control, and that serves directly as
    // the height of the band. The footer on the next line gets its height in the same way, so
    // neither needs changing here when the shared blocks grow.
    GrhCabeceraDocumento->Height = CrearRecepcionEmpresa(*GrhCabeceraDocumento, 100);
    GrfPieDocumento->Height = CrearTransportePesosCalidad(*GrfPieDocumento, 100);

    Seccion& f = *grfFirmaCultivadorDesmotadora;
    srDetalleFirmaCultivadores = f.Agregar<Subinforme>("srDetalleFirmaCultivadores", 0, 50, a, 400);
    const double y = 600;
    lblFirmante = Rotulo(f, "lblFirmante", "POR LA EMPRESA DESMOTADORA", 0, y, 4800);
    txtNombreFirmante =
        RotuloYDato(f, "lblFdoFirmante", "Fdo.", "txtNombreFirmante", 0, y + 850, 600, 4200, true);
    txtCifNifFirmante =
        RotuloYDato(f, "lblNifFirmante", "N.I.F.:", "txtCifNifFirmante", 0, y + 1130, 700, 2000);
    lblDesmotadora = Rotulo(f, "lblDesmotadora", "", 5300, y, 4800);
    lblFdoDesmotadora = Rotulo(f, "lblFdoDesmotadora", "Fdo.", 5300, y + 850, 600);
    txtNombrePersonalDesmotadora =
        DatoNombre(f, "txtNombrePersonalDesmotadora", 5900, y + 850, a - 5900, 280);
    lblNifDesmotadora = Rotulo(f, "lblNifDesmotadora", "N.I.F.:", 5300, y + 1130, 700);
    txtCifNifPersonalDesmotadora = Dato(f, "txtCifNifPersonalDesmotadora", 6000, y + 1130, 2000);
    // The right-hand signature block is needed only when two people sign for the gin's side, so it
    // starts hidden. The list type is written out because labels and fields are different pointer
    // types, from which a bare braced list could not deduce a common one.
    for (Control* c :
         std::initializer_list<Control*>{lblDesmotadora, lblFdoDesmotadora, txtNombrePersonalDesmotadora,
                                         lblNifDesmotadora, txtCifNifPersonalDesmotadora})
        c->Visible = false;
    // The notice starts at 600 + 1500 = 2100, below the signatures, and its lower end sets the
    // height of the footer.
    f.Height = CrearAvisoDatosPersonales(f, y + 1500);
    // The growers and the signatures under them move to the next page together rather than leave the
    // gin's signatures alone on a page of their own.
    f.KeepTogether = true;

    PageHeader.Format = [this] { PageHeader_Format(); };
    GrhCabeceraDocumento->Format = [this] { GrhCabeceraDocumento_Format(); };
    GrfPieDocumento->Format = [this] { GrfPieDocumento_Format(); };
    grfFirmaCultivadorDesmotadora->Format = [this] { grfFirmaCultivadorDesmotadora_Format(); };
}

void acrDocumentoRecepcionMultiple::PageHeader_Format() {
    if (SinDatos()) return;
    RellenarCabeceraEntrega();
}

void acrDocumentoRecepcionMultiple::GrhCabeceraDocumento_Format() {
    if (SinDatos()) return;
    // Reception and transport are filled by separate handlers because their controls sit in
    // different bands, the group header and the group footer.
    RellenarRecepcionEmpresa();
}

void acrDocumentoRecepcionMultiple::GrfPieDocumento_Format() {
    if (SinDatos()) return;
    RellenarTransportePesosCalidad();
}

void acrDocumentoRecepcionMultiple::grfFirmaCultivadorDesmotadora_Format() {
    if (SinFila(rsInforme)) return;
    // The subreport is created here and not in the constructor because IdEntregaInforme is
    // assigned after construction. It must be set before the report runs: left at 0, the growers'
    // query would look for delivery 0.
    srDetalleFirmaCultivadores->Report =
        std::make_shared<acrDetalleFirmaCultivadores>(Conexion(), IdEntregaInforme);
    // Both names must be present for two signatures. The controller then takes the left block and
    // the staff member moves to the right one; in any other case the left block stays with the
    // staff member.
    const bool ambos = !Valor(rsInforme, "NombreRazonSocialControlador").esNull() &&
                       !Valor(rsInforme, "NombreRazonSocialPersonalDesmotadora").esNull();
    if (ambos) {
        lblFirmante->Caption = "EL CONTROLADOR";
        txtNombreFirmante->Text = TextoDe(rsInforme, "NombreRazonSocialControlador");
        txtCifNifFirmante->Text = TextoDe(rsInforme, "CifNifControlador");
        for (Control* c :
             std::initializer_list<Control*>{lblDesmotadora, lblFdoDesmotadora, txtNombrePersonalDesmotadora,
                                             lblNifDesmotadora, txtCifNifPersonalDesmotadora})
            c->Visible = true;
        lblDesmotadora->Caption = "POR LA EMPRESA DESMOTADORA";
        txtNombrePersonalDesmotadora->Text = TextoDe(rsInforme, "NombreRazonSocialPersonalDesmotadora");
        txtCifNifPersonalDesmotadora->Text = TextoDe(rsInforme, "CifNifPersonalDesmotadora");
    } else {
        // The caption is written in both branches, so it always matches the person whose name is
        // printed below it.
        lblFirmante->Caption = "POR LA EMPRESA DESMOTADORA";
        txtNombreFirmante->Text = TextoDe(rsInforme, "NombreRazonSocialPersonalDesmotadora");
        txtCifNifFirmante->Text = TextoDe(rsInforme, "CifNifPersonalDesmotadora");
    }
}

}  // namespace vexarep
