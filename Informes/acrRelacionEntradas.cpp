/*
 * Prints the ANEXO 4 register of cotton deliveries, grouped by reception centre, with a line for
 * each delivery and, for shared ones, a line for each grower. IniciarInforme loads the earlier
 * total, the centre names and the first centre. Detail_Format then prints one line per pass and
 * moves the recordset itself, stopping when the centre changes. The centre footer takes up the
 * next centre and asks for another pass until the rows run out. These steps share centro_,
 * inicioEntrega_ and ultimaEntrega_, and depend on the sort order of the main query.
 */
#include "Informes/acrRelacionEntradas.h"

#include "Informes/ColumnasAnexo.h"
#include "ado/Literales.h"
#include "datos/NumeroEntrega.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

using namespace informes;

namespace vexarep {

namespace {

// The final 0 in the pattern makes a zero weight print as 0 and not as a blank.
constexpr const char* Kilos = "########,##0";

// A party's name as the official sheets print it: surnames, then "," and the given name.
std::string NombreParte(const vb::Variant& primero, const vb::Variant& segundo, const vb::Variant& nombre) {
    // Each part is trimmed, and an empty one is dropped together with its separator: "Primero",
    // "Segundo" and "Nombre" give "Primero Segundo,Nombre", while a company with only the first
    // field prints that field alone.
    std::string r = vb::Trim(vb::Texto(primero));
    if (const std::string s = vb::Trim(vb::Texto(segundo)); !s.empty()) r += " " + s;
    if (const std::string n = vb::Trim(vb::Texto(nombre)); !n.empty()) r += "," + n;
    return r;
}

// Terceros is joined twice in the same query, so the alias is added to each column name to keep
// the two apart: for Cultivador the names are CifNifCultivador, PrimerCultivador,
// SegundoCultivador and NombreCultivador. The format methods read them by these exact names.
std::string TerceroColumnas(const char* alias) {
    const std::string a(alias);
    return a + ".Cif_Nif as CifNif" + a + ", " + a + ".Primer_Apellido_Razon_Social as Primer" + a + ", " +
           a + ".Segundo_Apellido as Segundo" + a + ", " + a + ".Nombre as Nombre" + a;
}

}  // namespace

std::string acrRelacionEntradas::Consulta(double Id) {
    const std::string id = ado::SqlNumero(vb::Variant(Id));
    // Returns one row per grower of each delivery, so a delivery shared by three growers comes as
    // three rows with the same delivery data. The signer is joined with LEFT JOIN, so a sheet
    // without one still prints, with nulls in those columns. A delivery with no grower rows does
    // not appear. The sort by centre and number is required: Detail_Format detects a new centre or
    // delivery by comparing neighbouring rows.
    return "SELECT Entregas.Numero_Entrega as NumeroEntrega, Entregas.Fecha_Recepcion as Fecha, "
           "Entregas.Codigo_Centro_Recepcion as CodigoCentroRecepcion, " +
           TerceroColumnas("Cultivador") + ", " + TerceroColumnas("PersonalDesmotadora") +
           ", Entregas.Sano_Cabal_Comercial as SCC, Entregas.Humedad as Humedad, Entregas.Impurezas as "
           "Impurezas, "
           "Entregas.Grado as Grado, Entregas.Color as Color, Entregas.Hebra as Hebra, Entregas.Rendimiento "
           "as "
           "Rendimiento, Entregas.Otros as Otros, Entregas.Peso_Neto as PesoNeto, Entregas.Boleta_Anulada as "
           "EntregaAnulada, Entregas.Peso_Bruto as PesoBruto, Entregas.Tara_Vehiculo as Tara, "
           "Entregas.Matricula_Vehiculo_Traccion as MatriculaCabeza, Entregas.Matricula_Contenedor as "
           "MatriculaRemolque, Relacion_De_Entradas.Numero_Relacion as NumeroRelacion, "
           "Entregas.Entrega_Multiple "
           "as EntregaMultiple, Cultivadores_Entrega.Peso_Neto as PesoCultivador "
           "FROM Relacion_De_Entradas INNER JOIN Entregas ON Relacion_De_Entradas.Id = "
           "Entregas.Id_Relacion_Entrada "
           "LEFT JOIN Terceros AS PersonalDesmotadora ON PersonalDesmotadora.Id = "
           "Relacion_De_Entradas.Id_Tercero_Desmotadora "
           "INNER JOIN Cultivadores_Entrega ON Entregas.Id = Cultivadores_Entrega.Id_Entrega "
           "INNER JOIN Terceros AS Cultivador ON Cultivadores_Entrega.Id_Tercero_Cultivador = Cultivador.Id "
           "WHERE Relacion_De_Entradas.Id = " +
           id +
           " ORDER BY Entregas.Codigo_Centro_Recepcion, Entregas.Numero_Entrega, Cultivadores_Entrega.Id";
}

std::string acrRelacionEntradas::ConsultaCentros(double Id) {
    // Restricted to the centres that have deliveries on this sheet; the result fills the map from
    // code to name used by the centre header.
    return "SELECT DISTINCT Codigo_Almacen, Denominacion_Almacen FROM Configuracion_Almacenes WHERE "
           "Codigo_Almacen "
           "IN (SELECT DISTINCT Codigo_Centro_Recepcion FROM Entregas WHERE Id_Relacion_Entrada = " +
           ado::SqlNumero(vb::Variant(Id)) + ") ORDER BY Codigo_Almacen";
}

std::string acrRelacionEntradas::ConsultaAcumulado(vb::Fecha Fecha) {
    // Sums the sheets dated strictly before the given day, with the time of day removed. The
    // deliveries of the printed sheet are added to this line by line, so counting its own day here
    // would count them twice. With no earlier sheets the sum is null, which IniciarInforme takes
    // as 0.
    return "SELECT Sum(Peso_Total) as PesoAcumulado FROM Relacion_De_Entradas WHERE Fecha_Relacion < " +
           ado::SqlFecha(vb::Variant(vb::DateValue(Fecha)));
}

acrRelacionEntradas::acrRelacionEntradas(ado::Connection& conexion) : MarcoInforme(conexion) {
    DocumentName = "Relación De Entradas";
    PageSettings.Orientation = Orientacion::Horizontal;
    CrearCabeceraPagina(OpcionesCabecera{"Libro de Registro de Entrada de Algodón Sin Desmotar", true});
    // A provisional text: PageHeader_Format rewrites it with the date of the sheet.
    lblNombre = Rotulo(PageHeader, "lblNombre", "ANEXO 4", 0, 1400, 7000, 400);
    lblNombre->Alignment = Alineacion::Centro;
    const double ancho = AnchoUtil();

    auto empresa = AgregarGrupo("grhDatosEmpresa", "grfDatosEmpresa");
    grhDatosEmpresa = empresa.Cabecera;
    grfDatosEmpresa = empresa.Pie;
    grhDatosEmpresa->Height = 400;
    Rotulo(*grhDatosEmpresa, "Label1", "FACTORÍA DESMOTADORA :", 0, 60, 2600);
    txtNombreFactoria = DatoNombre(*grhDatosEmpresa, "txtNombreFactoria", 2700, 60, ancho - 2700, 280);

    // The centre group is created after the company group and sits inside it, so it can repeat for
    // each centre while the company lines and the signature band belong to the whole sheet.
    auto centro = AgregarGrupo("grhRelacionEntradas", "grfRelacionEntradas");
    grhRelacionEntradas = centro.Cabecera;
    grfRelacionEntradas = centro.Pie;
    Seccion& c = *grhRelacionEntradas;
    c.Height = 1100;
    Rotulo(c, "Label2", "PROCEDENCIA ALGODÓN :", 0, 60, 2600);
    txtNomFac = DatoNombre(c, "txtNomFac", 2700, 60, 8000, 280);

    const Alineacion I = Alineacion::Izquierda, D = Alineacion::Derecha, C = Alineacion::Centro;
    ColumnasEstrechas(*this, c, 650, 430, 7,
                      {{"Nº Partida", "txtNumeroEntrega", 1100, I, &txtNumeroEntrega},
                       {"CIF/NIF", "txtCIFNIF", 1100, I, &txtCIFNIF},
                       {"Cultivador", "txtAgricultor", 2000, I, &txtAgricultor},
                       {"% H.", "txtHumedad", 600, D, &txtHumedad},
                       {"% I.", "txtImpurezas", 600, D, &txtImpurezas},
                       {"Grado", "txtGrado", 650, C, &txtGrado},
                       {"Color", "txtColor", 650, C, &txtColor},
                       {"Hebra", "txtHebra", 650, C, &txtHebra},
                       {"Rdto.", "txtRendimiento", 650, C, &txtRendimiento},
                       {"Otros", "txtOtros", 650, C, &txtOtros},
                       {"Sano, Cabal y Comercial", "txtSCC", 700, C, &txtSCC},
                       {"Cabeza", "txtMatriculaVehiculo", 1100, I, &txtMatriculaVehiculo},
                       {"Remolque", "txtMatriculaContenedor", 1100, I, &txtMatriculaContenedor},
                       {"BRUTO", "txtPesoBruto", 900, D, &txtPesoBruto},
                       {"TARA", "txtTara", 900, D, &txtTara},
                       {"NETO", "txtPesoNeto", 900, D, &txtPesoNeto},
                       {"Acumulado", "txtAcumulado", 1000, D, &txtAcumulado}},
                      280);
    // The x positions repeat the column widths above: the first eleven columns add up to 9350,
    // where the plates start, and their two columns of 1100 put the weights at 11550. The weights
    // heading is 3 x 900 + 1000 = 3700 wide. Both headings end at 400 + 250 = 650, where the
    // captions begin, so a changed width has to be carried over here.
    const double xMatriculas = 1100 + 1100 + 2000 + 600 + 600 + 650 * 5 + 700, xPesos = xMatriculas + 2200;
    auto* matriculas = c.Agregar<Etiqueta>("lblMatriculas", xMatriculas, 400, 2200, 250);
    matriculas->Caption = "Matrículas";
    auto* pesos = c.Agregar<Etiqueta>("lblPesos", xPesos, 400, 3700, 250);
    pesos->Caption = "Pesos";
    for (Etiqueta* e : {matriculas, pesos}) {
        e->Font = Fuente{"Arial", 7, true};
        e->Alignment = Alineacion::Centro;
        e->Border = bordes::Todos;
    }

    Seccion& f = *grfDatosEmpresa;
    f.Height = 1900;
    lblControlador = Rotulo(f, "lblControlador", "EL CONTROLADOR", 0, 200, 3500);
    lblFirmaControlador = Rotulo(f, "lblFirmaControlador", "Fdo.", 0, 1100, 500);
    txtNombreControlador = DatoNombre(f, "txtNombreControlador", 550, 1100, 3000, 280);
    lblNifControlador = Rotulo(f, "lblNifControlador", "N.I.F.:", 0, 1450, 700);
    txtCifNifControlador = Dato(f, "txtCifNifControlador", 750, 1450, 1500);
    lblPersonalDesmotadora =
        Rotulo(f, "lblPersonalDesmotadora", "EN REPRESENTACIÓN DE LA DESMOTADORA", 4000, 200, 4200);
    lblFirmaPersonalDesmotadora = Rotulo(f, "lblFirmaPersonalDesmotadora", "Fdo.", 4000, 1100, 500);
    txtNombrePersonalDesmotadora = DatoNombre(f, "txtNombrePersonalDesmotadora", 4550, 1100, 3800, 280);
    lblNifPersonalDesmotadora = Rotulo(f, "lblNifPersonalDesmotadora", "N.I.F.:", 4000, 1450, 700);
    txtCifNifPersonalDesmotadora = Dato(f, "txtCifNifPersonalDesmotadora", 4750, 1450, 1500);
    // The totals box is placed from the right edge, 5200 wide, and its contents are measured from
    // the same x so that they move with it.
    const double xt = ancho - 5200;
    f.Agregar<Caja>("shpTotales", xt, 100, 5200, 1200);
    Rotulo(f, "Label3", "Totales", xt + 100, 150, 1500);
    Rotulo(f, "Label4", "Total Algodón Sin Desmotar", xt + 1700, 150, 3400);
    Rotulo(f, "Label5", "Hoy", xt + 100, 550, 1500);
    txtPesoTotal = Dato(f, "txtPesoTotal", xt + 1700, 550, 3300);
    txtPesoTotal->Alignment = Alineacion::Derecha;
    Rotulo(f, "Label6", "Acumulados", xt + 100, 900, 1500);
    txtPesoTotalAcumulado = Dato(f, "txtPesoTotalAcumulado", xt + 1700, 900, 3300);
    txtPesoTotalAcumulado->Alignment = Alineacion::Derecha;

    CrearPiePagina(OpcionesPie{.logo = false, .nombreAvisoFirma = "Label114"});

    // The handlers capture this, so the report object must not change address while the sections
    // can still call them.
    PageHeader.Format = [this] { PageHeader_Format(); };
    PageHeader.BeforePrint = [this] { ComponerCodigoSeguridad(); };
    PageFooter.Format = [this] { ContarPie(); };
    grhDatosEmpresa->Format = [this] { grhDatosEmpresa_Format(); };
    grhRelacionEntradas->Format = [this] { grhRelacionEntradas_Format(); };
    Detail.Format = [this] { Detail_Format(); };
    grfRelacionEntradas->Format = [this] { grfRelacionEntradas_Format(); };
}

// Puts all the state of a run back to its start, so that the report can be run again. The two
// auxiliary recordsets are optional: without the first the accumulated weight starts at 0, and
// without the second the centres print by code alone.
void acrRelacionEntradas::IniciarInforme() {
    pesoTotalDia_ = 0;
    pesoAcumulado_ = 0;
    // Eof and Bof true together mean an empty recordset, on which ADO's MoveFirst would fail, so
    // this is tested before moving.
    if (rsAcumulado && rsAcumulado->Abierto() && !(rsAcumulado->Eof() && rsAcumulado->Bof())) {
        rsAcumulado->MoveFirst();
        // A sum over no sheets is null and leaves the starting weight at 0.
        if (!Valor(rsAcumulado, "PesoAcumulado").esNull())
            pesoAcumulado_ = vb::CLng(Valor(rsAcumulado, "PesoAcumulado"));
    }
    centros_.clear();
    if (rsCentros && rsCentros->Abierto() && !(rsCentros->Eof() && rsCentros->Bof())) {
        for (rsCentros->MoveFirst(); !rsCentros->Eof(); rsCentros->MoveNext())
            centros_[TextoDe(rsCentros, "Codigo_Almacen")] = TextoDe(rsCentros, "Denominacion_Almacen");
    }
    inicioEntrega_ = true;
    ultimaEntrega_.clear();
    // Taken from the first row now, because the first centre header needs it and Detail_Format
    // skips any row whose centre differs from it.
    centro_ = SinFila(rsInforme) ? std::string() : TextoDe(rsInforme, "CodigoCentroRecepcion");
}

std::string acrRelacionEntradas::ClaveEntrega() const {
    // The separator keeps different pairs apart: centre 1 with number 23 and centre 12 with number
    // 3 would both read 123 without it.
    return TextoDe(rsInforme, "CodigoCentroRecepcion") + "|" + TextoDe(rsInforme, "NumeroEntrega");
}

void acrRelacionEntradas::PageHeader_Format() {
    if (FaltanDatos()) return;
    // The date is the reception date of the row the recordset stands on when the page begins, not
    // a column of the sheet itself.
    const std::string fecha = vb::Format(Valor(rsInforme, "Fecha"), "dd/mm/yyyy");
    RellenarCabeceraPagina(fecha);
    const std::string numero = TextoDe(rsInforme, "NumeroRelacion");
    // The barcode and the readable number are built from the same sheet number; the readable one
    // shows campaign, factory code and number.
    barNumeroDocumento->Text = PrefijoNumeroDocumento("08") + "00" + numero;
    txtNumeroDocumentoCabecera->Text =
        TextoDe(rsEmpresa, "Campaña") + " - " + TextoDe(rsEmpresa, "Codigo_Factoria") + " " + numero;
    lblNombre->Caption = "ANEXO 4 - " + fecha;
}

// Also fills the signature fields, which belong to the footer of this group. It is done here
// because the recordset still stands on a row; by the time the footer prints, Detail_Format has
// moved past the last one.
void acrRelacionEntradas::grhDatosEmpresa_Format() {
    if (FaltanDatos()) return;
    txtNombreFactoria->Text =
        TextoDe(rsEmpresa, "Codigo_Factoria") + "    " + TextoDe(rsEmpresa, "Denominacion_Factoria");
    // The signer comes through a LEFT JOIN, so a null first surname means that the sheet has none.
    // The labels are then hidden and the two fields emptied, leaving no signature block without a
    // name.
    const bool firmante = !Valor(rsInforme, "PrimerPersonalDesmotadora").esNull();
    for (Etiqueta* e : {lblPersonalDesmotadora, lblFirmaPersonalDesmotadora, lblNifPersonalDesmotadora})
        e->Visible = firmante;
    txtNombrePersonalDesmotadora->Text = firmante
                                             ? NombreParte(Valor(rsInforme, "PrimerPersonalDesmotadora"),
                                                           Valor(rsInforme, "SegundoPersonalDesmotadora"),
                                                           Valor(rsInforme, "NombrePersonalDesmotadora"))
                                             : std::string();
    txtCifNifPersonalDesmotadora->Text =
        firmante ? TextoDe(rsInforme, "CifNifPersonalDesmotadora") : std::string();
    // A sheet made here has no controller: the controller's block never prints.
    for (Etiqueta* e : {lblControlador, lblFirmaControlador, lblNifControlador}) e->Visible = false;
    txtNombreControlador->Text.clear();
    txtCifNifControlador->Text.clear();
}

void acrRelacionEntradas::grhRelacionEntradas_Format() {
    // A centre the centres table does not hold prints its code alone.
    const auto c = centros_.find(centro_);
    // Uses centro_ and not the current row: IniciarInforme or the previous centre's footer has set
    // it before this header is formatted.
    txtNomFac->Text = c == centros_.end() ? centro_ : centro_ + "    " + c->second;
}

// Writes the full line of a delivery and adds its weight to the totals, so it has to run once per
// delivery. For a shared one it prints a heading line with the delivery's whole weight, and the
// growers follow on lines of their own written by Detail_Format.
void acrRelacionEntradas::LineaEntrega(bool multiple) {
    const std::string numero = TextoDe(rsInforme, "NumeroEntrega");
    txtNumeroEntrega->Text = vexadat::NombreEntrega(TextoDe(rsEmpresa, "Codigo_Factoria"), centro_, numero);
    if (multiple) {
        txtAgricultor->Text = " Doc. Múltiple";
        txtCIFNIF->Text.clear();
    } else {
        // The name is cut to 18 characters to suit its narrow column.
        txtAgricultor->Text =
            vb::Left(NombreParte(Valor(rsInforme, "PrimerCultivador"), Valor(rsInforme, "SegundoCultivador"),
                                 Valor(rsInforme, "NombreCultivador")),
                     18);
        txtCIFNIF->Text = TextoDe(rsInforme, "CifNifCultivador");
    }
    txtHumedad->Text = TextoDe(rsInforme, "Humedad");
    txtImpurezas->Text = TextoDe(rsInforme, "Impurezas");
    txtGrado->Text = TextoDe(rsInforme, "Grado");
    txtColor->Text = TextoDe(rsInforme, "Color");
    txtHebra->Text = TextoDe(rsInforme, "Hebra");
    txtRendimiento->Text = TextoDe(rsInforme, "Rendimiento");
    txtOtros->Text = TextoDe(rsInforme, "Otros");
    const vb::Variant& scc = Valor(rsInforme, "SCC");
    // A null counts as not sound and prints NO.
    txtSCC->Text = !scc.esNull() && vb::CBool(scc) ? "SI" : "NO";
    txtMatriculaVehiculo->Text = TextoDe(rsInforme, "MatriculaCabeza");
    txtMatriculaContenedor->Text = TextoDe(rsInforme, "MatriculaRemolque");
    txtPesoBruto->Text = vb::Format(Valor(rsInforme, "PesoBruto"), Kilos);
    txtTara->Text = vb::Format(Valor(rsInforme, "Tara"), Kilos);
    // Converted once to a whole number, so that the printed weight and the one added to the totals
    // are the same.
    const std::int32_t neto = vb::CLng(Valor(rsInforme, "PesoNeto"));
    txtPesoNeto->Text = vb::Format(vb::Variant(neto), Kilos);
    // An annulled delivery stays on the sheet, marked, and counts in no total: the printed totals are
    // the stored ones, which leave it out.
    const vb::Variant& anulada = Valor(rsInforme, "EntregaAnulada");
    if (!anulada.esNull() && vb::CBool(anulada)) {
        txtAcumulado->Text = "ANULADA";
        return;
    }
    // Both totals grow by the same weight from different starts, the earlier sheets' sum and zero.
    // With 50000 carried over, deliveries of 1200 and 800 print 51200 and 52000, and the day's
    // total ends at 2000.
    pesoAcumulado_ += neto;
    pesoTotalDia_ += neto;
    txtAcumulado->Text = vb::Format(vb::Variant(pesoAcumulado_), Kilos);
}

void acrRelacionEntradas::Detail_Format() {
    // Each pass prints one line at most and asks for the next, the last row included, so this is
    // also where the pass after the end of the rows has to stop.
    if (FaltanDatos()) return;
    // The next centre's lines start under their own centre header (see the centre footer).
    if (TextoDe(rsInforme, "CodigoCentroRecepcion") != centro_) return;
    const vb::Variant& multiple = Valor(rsInforme, "EntregaMultiple");
    // A null flag is treated as a shared delivery, so its growers are listed one by one.
    const bool compartida = multiple.esNull() || vb::CBool(multiple);
    if (!compartida) {
        LineaEntrega(false);
        // The key is saved before moving on, since it is read from the current row; the comparison
        // at the end needs the delivery just printed.
        ultimaEntrega_ = ClaveEntrega();
        rsInforme->MoveNext();
    } else if (inicioEntrega_) {
        LineaEntrega(true);
        // The recordset stays where it is, so the next pass finds the same row with the flag off
        // and prints its first grower. A delivery with two growers therefore takes three lines
        // from two rows.
        inicioEntrega_ = false;
        ultimaEntrega_ = ClaveEntrega();
    } else {
        // A grower's line shows only name, tax number and share of the weight. The delivery's data
        // are on the heading line, so these fields are blanked, and nothing is added to the totals
        // because the whole weight was counted there.
        for (Campo* c : {txtNumeroEntrega, txtHumedad, txtImpurezas, txtGrado, txtColor, txtHebra,
                         txtRendimiento, txtOtros, txtSCC, txtMatriculaVehiculo, txtMatriculaContenedor,
                         txtPesoBruto, txtTara, txtAcumulado})
            c->Text.clear();
        txtAgricultor->Text =
            vb::Left(NombreParte(Valor(rsInforme, "PrimerCultivador"), Valor(rsInforme, "SegundoCultivador"),
                                 Valor(rsInforme, "NombreCultivador")),
                     18);
        txtCIFNIF->Text = TextoDe(rsInforme, "CifNifCultivador");
        txtPesoNeto->Text = vb::Format(Valor(rsInforme, "PesoCultivador"), Kilos);
        ultimaEntrega_ = ClaveEntrega();
        // Only now is the row used up, after both its key and its grower have been read.
        rsInforme->MoveNext();
    }
    // The request is made even after the last row. It is not made when the centre changes, as that
    // case returns earlier, and this is what lets the centre footer print.
    Detail.PedirOtraPasada();
    // Deliveries are told apart by centre and number: equal numbers of two centres are two deliveries.
    if (!SinFila(rsInforme) && ClaveEntrega() != ultimaEntrega_) inicioEntrega_ = true;
}

// The totals shown belong to the whole sheet and are never reset between centres, so each centre's
// footer overwrites them and the last one leaves the final figures. They are written before the
// check for data because at the last centre no row remains.
void acrRelacionEntradas::grfRelacionEntradas_Format() {
    txtPesoTotal->Text = vb::Format(vb::Variant(pesoTotalDia_), Kilos);
    txtPesoTotalAcumulado->Text = vb::Format(vb::Variant(pesoAcumulado_), Kilos);
    // Without the company row no line can print: asking for another pass would never end.
    if (FaltanDatos()) return;
    // Lines of another centre remain: the centre group starts again under its header.
    centro_ = TextoDe(rsInforme, "CodigoCentroRecepcion");
    inicioEntrega_ = true;
    // Asked for after centro_ has taken the new code: with the old one, Detail_Format would skip
    // the row on each pass, the recordset would not advance and this footer would keep repeating.
    grfRelacionEntradas->PedirOtraPasada();
}

}  // namespace vexarep
