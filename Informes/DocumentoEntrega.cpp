/*
 * Builds and fills the boxes of a delivery's control document. ConsultaEntrega writes the SQL
 * whose column aliases the Rellenar methods later read from rsInforme, while company data comes
 * from rsEmpresa. The constructor makes the page header and footer; the Crear methods then place
 * the boxes in the band they are given, each returning the y where the next box can start. The
 * Rellenar methods write through the field pointers stored on the way, so they may run only after
 * their Crear counterpart and with a current row in the record sets they read.
 */
#include "Informes/DocumentoEntrega.h"

#include "ado/Literales.h"
#include "datos/CultivadoresEntregas.h"
#include "datos/NumeroEntrega.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

using namespace informes;

namespace vexarep {

namespace {

constexpr const char* MascaraKg = "########,##0";

}  // namespace

// Builds nested IIf expressions that the query evaluates per row. Len of a Null is Null, not 0, so
// each optional part is tested with both Len and IsNull. Surname García, second surname López,
// first name Ana and separator ", " give "García López, Ana"; with neither second surname nor
// first name, only the trimmed first column remains. The separator is pasted between single
// quotes, so it must not contain one.
std::string NombreTerceroSql(const std::string& alias, const std::string& separador) {
    const std::string p = "Trim(" + alias + ".Primer_Apellido_Razon_Social)",
                      s = "Trim(" + alias + ".Segundo_Apellido)", n = "Trim(" + alias + ".Nombre)";
    return "IIf(Len(" + n + ")=0 Or IsNull(" + alias + ".Nombre),IIf(Len(" + s + ")=0 Or IsNull(" + alias +
           ".Segundo_Apellido)," + p + "," + p + " & ' ' & " + s + ")," + p + " & ' ' & " + s + " & '" +
           separador + "' & " + n + ")";
}

std::string NumeroSolicitudImpreso(const vb::Variant& numero) {
    // A grower without application prints nothing, whatever form his row stored it in.
    const std::string n = vexadat::TextoSolicitud(numero);
    if (n.empty()) return {};
    // The three parts meet without gap or overlap in an eleven-character number: "01041234567"
    // prints as "01 - 04 - 1234567".
    return vb::Left(n, 2) + " - " + vb::Mid(n, 3, 2) + " - " + vb::Right(n, 7);
}

// Terceros is joined six times, once per role. Carrier and grower use inner joins, so a delivery
// lacking either returns no row; the other four roles use left joins and leave their columns Null
// when absent. The aliases are the names the Rellenar methods look up, so renaming one means
// changing both places. Ordering by Cultivadores_Entrega.Id keeps the growers in a fixed sequence,
// and a delivery flagged Entrega_Multiple shows 'Entrega Múltiple' in place of a grower's name.
std::string DocumentoEntrega::ConsultaEntrega(double Id, const std::string& separadorAutorizado) {
    // Application rows of the grower are not joined: a grower listed twice among the applicants
    // still gives one row.
    return "SELECT Entregas.Fecha_Recepcion AS FechaRecepcion, Entregas.Tipo_Entrega AS TipoEntrega, "
           "Entregas.Hora_Recepcion AS HoraRecepcion, Entregas.Codigo_Centro_Recepcion AS "
           "CodigoCentroRecepcion, "
           "Entregas.Numero_Entrega AS NumeroEntrega, Cultivador.Cif_Nif AS CifNifCultivador, "
           "Transportista.Cif_Nif AS CifNifTransportista, Autorizado.Cif_Nif AS CifNifAutorizado, "
           "Controlador.Cif_Nif AS CifNifControlador, PersonalDesmotadora.Cif_Nif AS "
           "CifNifPersonalDesmotadora, "
           "Entregas.Peso_Neto AS PesoNeto, Entregas.Humedad, Entregas.Impurezas, Entregas.Color, "
           "Entregas.Grado, "
           "Entregas.Hebra, Entregas.Rendimiento, Entregas.Otros, Entregas.Tipo_Embalaje AS TipoEmbalaje, "
           "Entregas.Matricula_Vehiculo_Traccion AS MatriculaVehiculo, Entregas.Peso_Bruto AS PesoBruto, "
           "Entregas.Tara_Vehiculo AS TaraVehiculo, Entregas.Tara_Sacos AS TaraSacos, "
           "Entregas.Sano_Cabal_Comercial AS SanoCabalComercial, Entregas.Plasticos, "
           "Entregas.Matricula_Contenedor AS MatriculaContenedor, "
           "Cultivadores_Entrega.Numero_Solicitud_Pago_Unico AS NumeroSolicitud, "
           "Cultivadores_Entrega.NumeroContrato1, Cultivadores_Entrega.NumeroContrato2, "
           "IIf(Entregas.Entrega_Multiple, 'Entrega Múltiple', " +
           NombreTerceroSql("Cultivador", ", ") + ") AS NombreRazonSocialCultivador, " +
           NombreTerceroSql("Autorizado", separadorAutorizado) + " AS NombreRazonSocialAutorizado, " +
           NombreTerceroSql("Controlador", ", ") + " AS NombreRazonSocialControlador, " +
           NombreTerceroSql("ContCalidad", ", ") + " AS NombreRazonSocialContCalidad, " +
           NombreTerceroSql("PersonalDesmotadora", ", ") + " AS NombreRazonSocialPersonalDesmotadora, " +
           NombreTerceroSql("Transportista", ", ") +
           " AS NombreRazonSocialTransportista, Entregas.Numero_Documento_Calidad AS documentocalidad, "
           "Cultivadores_Entrega.Comunidad_Autonoma AS ComunidadAutonomaSolicitud, "
           "ContCalidad.Cif_Nif AS CifNifContCalidad "
           "FROM Entregas INNER JOIN Terceros AS Transportista ON Transportista.Id = "
           "Entregas.Id_Tercero_Transportista "
           "LEFT JOIN Terceros AS Controlador ON Controlador.Id = Entregas.Id_Tercero_Controlador "
           "LEFT JOIN Terceros AS PersonalDesmotadora ON PersonalDesmotadora.Id = "
           "Entregas.Id_Tercero_Personal_Desmotadora "
           "INNER JOIN Cultivadores_Entrega ON Cultivadores_Entrega.Id_Entrega = Entregas.Id "
           "INNER JOIN Terceros AS Cultivador ON Cultivador.Id = Cultivadores_Entrega.Id_Tercero_Cultivador "
           "LEFT JOIN Terceros AS Autorizado ON Autorizado.Id = Cultivadores_Entrega.Id_Tercero_Autorizado "
           "LEFT JOIN Terceros AS ContCalidad ON ContCalidad.Id = Entregas.Id_Tercero_Cont_Calidad "
           "WHERE Entregas.Id = " +
           ado::SqlNumero(vb::Variant(Id)) + " ORDER BY Cultivadores_Entrega.Id";
}

// Only the page frame is built here. The txt pointers of the boxes have no initial value, so a
// derived design must call the Crear methods before anything fills them.
DocumentoEntrega::DocumentoEntrega(ado::Connection& conexion, const std::string& titulo)
    : MarcoInforme(conexion) {
    CrearCabeceraPagina(OpcionesCabecera{titulo, true});
    // The long titles on one line of the title box, clear of its frame.
    lblNombreInforme->Font.puntos = 10;
    OpcionesPie pie;
    pie.logo = false;
    pie.nombreAvisoFirma = "lblAvisoFirma";
    CrearPiePagina(pie);
    // Both handlers capture this, so they stay valid only while the object lives at the same
    // address. The security code is composed in BeforePrint, whereas footers are counted in
    // Format.
    PageHeader.BeforePrint = [this] { ComponerCodigoSeguridad(); };
    PageFooter.Format = [this] { ContarPie(); };
}

// Puts the field exactly where the caption's box ends and returns it, so the caller can keep it or
// restyle it. FECHA with x 100, caption 800 and field 1500 gives a field from 900 to 2400. With
// `nombre` the field comes from DatoNombre, with a height of 280.
Campo* DocumentoEntrega::RotuloYDato(Seccion& s, const std::string& rotulo, const std::string& texto,
                                     const std::string& campo, double x, double y, double anchoRotulo,
                                     double anchoCampo, bool nombre) {
    Rotulo(s, rotulo, texto, x, y, anchoRotulo);
    return nombre ? DatoNombre(s, campo, x + anchoRotulo, y, anchoCampo, 280)
                  : Dato(s, campo, x + anchoRotulo, y, anchoCampo);
}

// Every caption's box is wider than its text and each field starts after its caption's box; names and
// addresses are drawn smaller when they do not fit their field.
double DocumentoEntrega::CrearRecepcionEmpresa(Seccion& s, double y) {
    // Widths written as a minus a number stretch with the page. Inside a frame they stop 100 short
    // of its right edge: the C.I.F. field starts at 6800 + 700 = 7500 and is a - 7600 wide, ending
    // at a - 100. The campaign line has no frame and runs to a.
    const double a = AnchoUtil();
    txtNumeroEntrega =
        RotuloYDato(s, "lblNumeroEntrega",
                    "Nº DE DOCUMENTO CONTROL DE CALIDAD (Anexo 2):", "txtNumeroEntrega", 0, y, 4900, 1900);
    txtCampana = RotuloYDato(s, "lblCampana", "CAMPAÑA:", "txtCampana", 7000, y, 1100, a - 8100);
    y += 400;
    s.Agregar<Caja>("shpRecepcion", 0, y, a, 620);
    Rotulo(s, "lblRecepcion", "RECEPCIÓN", 100, y + 40, 3000);
    txtFechaRecepcion =
        RotuloYDato(s, "lblFechaRecepcion", "FECHA:", "txtFechaRecepcion", 100, y + 320, 800, 1500);
    txtHoraRecepcion =
        RotuloYDato(s, "lblHoraRecepcion", "HORA:", "txtHoraRecepcion", 3000, y + 320, 700, 1000);
    y += 700;
    s.Agregar<Caja>("shpEmpresa", 0, y, a, 1520);
    Rotulo(s, "lblEmpresa", "EMPRESA DESMOTADORA", 100, y + 40, 3000);
    txtDenominacionFactoria =
        RotuloYDato(s, "lblFactoria", "FACTORIA:", "txtDenominacionFactoria", 100, y + 320, 1900, 4500, true);
    txtCifDesmotadora =
        RotuloYDato(s, "lblCifDesmotadora", "C.I.F.:", "txtCifDesmotadora", 6800, y + 320, 700, a - 7600);
    txtRazonSocial = RotuloYDato(s, "lblRazonSocial", "RAZÓN SOCIAL:", "txtRazonSocial", 100, y + 620, 1900,
                                 a - 2100, true);
    txtDomicilioSocial = RotuloYDato(s, "lblDomicilioSocial", "DOMICILIO SOCIAL:", "txtDomicilioSocial", 100,
                                     y + 920, 1900, a - 2100, true);
    txtMunicipio =
        RotuloYDato(s, "lblMunicipio", "MUNICIPIO :", "txtMunicipio", 100, y + 1220, 1900, 4000, true);
    txtProvincia =
        RotuloYDato(s, "lblProvincia", "PROVINCIA :", "txtProvincia", 6200, y + 1220, 1300, a - 7600, true);
    // 1520 of frame plus 80 of gap. With the 400 and 700 added above, the call uses 2700 in all:
    // starting at 0 it returns 2700.
    return y + 1600;
}

// Stacks three frames of 920, 620 and 1520, each followed by a gap of 80, so the result is the
// starting y plus 3300. A change in a frame's height must be carried into the step after it.
double DocumentoEntrega::CrearTransportePesosCalidad(Seccion& s, double y) {
    const double a = AnchoUtil();
    s.Agregar<Caja>("shpTransporte", 0, y, a, 920);
    Rotulo(s, "lblTransporte", "TRANSPORTE", 100, y + 40, 3000);
    txtNombreTransportista =
        RotuloYDato(s, "lblNombreTransportista", "NOMBRE TRANSPORTISTA:", "txtNombreTransportista", 100,
                    y + 320, 2600, 4200, true);
    txtCifNifTransportista = RotuloYDato(s, "lblCifNifTransportista", "N.I.F.:", "txtCifNifTransportista",
                                         7000, y + 320, 700, a - 7800);
    txtMatriculaVehiculo = RotuloYDato(s, "lblMatriculaVehiculo", "MATRÍCULA V.:", "txtMatriculaVehiculo",
                                       100, y + 620, 2600, 2200, true);
    txtMatriculaContenedor =
        RotuloYDato(s, "lblMatriculaContenedor", "MATRÍCULA CONT. :", "txtMatriculaContenedor", 5000, y + 620,
                    2000, a - 7100, true);
    y += 1000;
    s.Agregar<Caja>("shpPesos", 0, y, a, 620);
    Rotulo(s, "lblPesos", "PESOS", 100, y + 40, 3000);
    // Three columns of caption, kilograms and unit, with room between them.
    const auto peso = [&](const char* rotulo, const char* texto, const char* campo, double x) {
        // At x = 100 the caption fills 100 to 1400, the figure 1400 to 2700 and the unit 2800 to
        // 3250; the next column begins at 3550. Right alignment lines the figures up beside their
        // unit.
        auto* c = RotuloYDato(s, rotulo, texto, campo, x, y + 320, 1300, 1300);
        c->Alignment = Alineacion::Derecha;
        Rotulo(s, std::string(rotulo) + "Kgs", "Kgs.", x + 2700, y + 320, 450);
        return c;
    };
    txtPesoBruto = peso("lblPesoBruto", "P. BRUTO:", "txtPesoBruto", 100);
    txtTaraVehiculo = peso("lblTaraVehiculo", "T.VEHÍCULO:", "txtTaraVehiculo", 3550);
    txtPesoNeto = peso("lblPesoNeto", "P. NETO:", "txtPesoNeto", 7000);
    y += 700;
    s.Agregar<Caja>("shpCalidad", 0, y, a, 1520);
    Rotulo(s, "lblCalidad", "CALIDAD", 100, y + 40, 3000);
    txtHumedad = RotuloYDato(s, "lblHumedad", "HUMEDAD  :", "txtHumedad", 100, y + 320, 1300, 1800);
    txtImpurezas = RotuloYDato(s, "lblImpurezas", "IMPUREZAS  :", "txtImpurezas", 3400, y + 320, 1300, 1800);
    txtSanoCabalComercial =
        RotuloYDato(s, "lblSanoCabalComercial", "SANO, CABAL Y COMERCIAL :", "txtSanoCabalComercial", 6600,
                    y + 320, 2800, 500);
    // The field only receives SI or NO, so it is narrow, framed and centred like a box to tick.
    txtSanoCabalComercial->Border = bordes::Todos;
    txtSanoCabalComercial->Alignment = Alineacion::Centro;
    // The quality findings are free texts of up to ten characters.
    txtHebra = RotuloYDato(s, "lblHebra", "HEBRA  :", "txtHebra", 100, y + 620, 1300, 1800, true);
    txtColor = RotuloYDato(s, "lblColor", "COLOR  :", "txtColor", 3400, y + 620, 1300, 1800, true);
    txtOtros = RotuloYDato(s, "lblOtros", "OTROS  :", "txtOtros", 100, y + 920, 1300, 1800, true);
    txtGrado = RotuloYDato(s, "lblGrado", "GRADO  :", "txtGrado", 3400, y + 920, 1300, 1800, true);
    txtRendimiento = RotuloYDato(s, "lblRendimiento", "RENDIMIENTO :", "txtRendimiento", 6600, y + 920, 1500,
                                 a - 8200, true);
    txtNombreContCalidad =
        RotuloYDato(s, "lblNombreContCalidad", "CONTROLADOR CALIDAD :", "txtNombreContCalidad", 100, y + 1220,
                    2600, 4200, true);
    txtCifNifContCalidad = RotuloYDato(s, "lblCifNifContCalidad", "N.I.F.:", "txtCifNifContCalidad", 7000,
                                       y + 1220, 700, a - 7800);
    return y + 1600;
}

double DocumentoEntrega::CrearAvisoDatosPersonales(Seccion& s, double y) {
    auto* aviso = s.Agregar<Etiqueta>("lblDatosPersonales", 0, y, AnchoUtil(), 450);
    aviso->Caption =
        "Los datos personales que figuran en este modelo son de carácter obligatorio y serán tratados, "
        "respetando en "
        "todo caso lo establecido en el artículo 6 de la Ley Orgánica 15/1999, de 13 de diciembre, de "
        "Protección de "
        "Datos de Carácter Personal.";
    aviso->Font = Fuente{"Arial", 7, false};
    return y + 500;
}

// Needs a current row in both record sets. The barcode joins prefix, centre and delivery number
// without separators, while the readable line shows campaign, gin code, centre and the same
// number: campaign 2005, gin 12 and centre 03 start it as "2005 - 12 03 ".
void DocumentoEntrega::RellenarCabeceraEntrega() {
    RellenarCabeceraPagina(vb::Format(Valor(rsInforme, "FechaRecepcion"), "dd/mm/yyyy"));
    const std::string centro = TextoDe(rsInforme, "CodigoCentroRecepcion"),
                      numero = TextoDe(rsInforme, "NumeroEntrega");
    // The whole number: from 10 000 on a centre's last four digits name an earlier delivery.
    barNumeroDocumento->Text = PrefijoNumeroDocumento("05") + centro + vexadat::NumeroEntregaCorto(numero);
    // CodigoSeguridadInforme is taken as it stands at this moment, so whoever creates the report
    // must have set it before the header is filled.
    barCodigoSeguridad->Text = CodigoSeguridadInforme;
    txtNumeroDocumentoCabecera->Text = TextoDe(rsEmpresa, "Campaña") + " - " +
                                       TextoDe(rsEmpresa, "Codigo_Factoria") + " " + centro + " " +
                                       vexadat::NumeroEntregaCorto(numero);
}

std::string DocumentoEntrega::NumeroDocumentoCalidad() const {
    const vb::Variant& calidad = Valor(rsInforme, "documentocalidad");
    const std::string gin = TextoDe(rsEmpresa, "Codigo_Factoria");
    // Null is tested before CLng and means something different from 0: for gin 12, Null gives
    // "12", 0 gives an empty text and 345 gives "12000345". A number over six digits keeps them
    // all.
    if (calidad.esNull()) return gin;
    return vb::CLng(calidad) == 0 ? std::string() : gin + vb::Format(calidad, "000000");
}

void DocumentoEntrega::RellenarRecepcionEmpresa() {
    txtNumeroEntrega->Text = NumeroDocumentoCalidad();
    // Read as a number because the season is printed with the year after it: 2005 becomes "2005 /
    // 2006".
    const long campana = vb::CLng(Valor(rsEmpresa, "Campaña"));
    txtCampana->Text = std::to_string(campana) + " / " + std::to_string(campana + 1);
    txtFechaRecepcion->Text = vb::Format(Valor(rsInforme, "FechaRecepcion"), "dd/mm/yyyy");
    txtHoraRecepcion->Text = vb::Format(Valor(rsInforme, "HoraRecepcion"), "hh:mm");
    txtDenominacionFactoria->Text = TextoDe(rsEmpresa, "Denominacion_Factoria");
    txtCifDesmotadora->Text = TextoDe(rsEmpresa, "Cif_Nif_Empresa");
    txtRazonSocial->Text = TextoDe(rsEmpresa, "Nombre_Empresa");
    txtDomicilioSocial->Text = TextoDe(rsEmpresa, "Direccion_Empresa");
    txtMunicipio->Text = TextoDe(rsEmpresa, "DesmotadoraMunicipio");
    txtProvincia->Text = TextoDe(rsEmpresa, "DesmotadoraProvincia");
}

void DocumentoEntrega::RellenarTransportePesosCalidad() {
    txtNombreTransportista->Text = TextoDe(rsInforme, "NombreRazonSocialTransportista");
    txtCifNifTransportista->Text = TextoDe(rsInforme, "CifNifTransportista");
    txtMatriculaVehiculo->Text = TextoDe(rsInforme, "MatriculaVehiculo");
    txtMatriculaContenedor->Text = TextoDe(rsInforme, "MatriculaContenedor");
    txtPesoBruto->Text = vb::Format(Valor(rsInforme, "PesoBruto"), MascaraKg);
    txtTaraVehiculo->Text = vb::Format(Valor(rsInforme, "TaraVehiculo"), MascaraKg);
    txtPesoNeto->Text = vb::Format(Valor(rsInforme, "PesoNeto"), MascaraKg);
    txtHumedad->Text = TextoDe(rsInforme, "Humedad");
    txtImpurezas->Text = TextoDe(rsInforme, "Impurezas");
    // The first entry names std::pair and fixes the element type, which lets the others be bare
    // braces. Each entry ties a field to its query alias; campo is a copied pointer, so the
    // assignment still reaches the field itself.
    for (auto [campo, columna] : {std::pair{txtHebra, "Hebra"},
                                  {txtOtros, "Otros"},
                                  {txtColor, "Color"},
                                  {txtGrado, "Grado"},
                                  {txtRendimiento, "Rendimiento"}})
        campo->Text = TextoDe(rsInforme, columna);
    const vb::Variant& sano = Valor(rsInforme, "SanoCabalComercial");
    // Null is ruled out before CBool sees the value, so a delivery with no answer prints NO just
    // like a false one.
    txtSanoCabalComercial->Text = !sano.esNull() && vb::CBool(sano) ? "SI" : "NO";
    txtNombreContCalidad->Text = TextoDe(rsInforme, "NombreRazonSocialContCalidad");
    txtCifNifContCalidad->Text = TextoDe(rsInforme, "CifNifContCalidad");
}

}  // namespace vexarep
