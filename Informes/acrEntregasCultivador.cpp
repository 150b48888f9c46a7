/*
 * Prints, for one grower, his identification, one line per delivery in which he holds a share, and
 * the total of his net weight. The three static queries take the same grower Id, and the handlers
 * read their columns from rsInforme (Consulta), rsAuxiliar4 (ConsultaCultivador) and rsAuxiliar3
 * (ConsultaTotal), so these must be open before the sections are formatted. The constructor lays
 * out the sections and binds a handler to each one that has data to fill. Detail_Format is the
 * handler that advances rsInforme, and it asks for a further pass after each delivery it prints.
 * The total is summed by the database, not gathered from the printed lines.
 */
#include "Informes/acrEntregasCultivador.h"

#include "Informes/basInformes.h"
#include "ado/Literales.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

using namespace informes;

namespace vexarep {

namespace {

// The last 0 of the mask makes a zero weight print as 0 rather than as a blank.
constexpr const char* MascaraKg = "########,##0";

// A value the line prints through a mask; an empty value prints nothing.
std::string Formato(const vb::Variant& v, const char* mascara) {
    // Returning an empty text instead of skipping the cell matters: the caller assigns it, which
    // wipes what the previous line left in the same field.
    if (v.esNull() || v.esEmpty()) return {};
    return vb::Format(v, mascara);
}

// The number of a text that holds digits, formatted; the text itself otherwise.
std::string FormatoNumero(const vb::Variant& v, const char* mascara) {
    if (v.esNull() || v.esEmpty()) return {};
    const std::string t = vb::Trim(vb::Texto(v));
    // Only pure digits reach CDbl. With the mask "0000", "37" becomes "0037", while "37-B" or
    // "3.5" come back trimmed but otherwise as stored. A text of blanks comes back empty.
    if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return t;
    return vb::Format(vb::Variant(vb::CDbl(vb::Variant(t))), mascara);
}

}  // namespace

std::string acrEntregasCultivador::Consulta(double Id) {
    // The tables are joined in the WHERE clause. The order by centre and then number puts the rows
    // of one delivery next to each other, and Detail_Format depends on that to merge them into one
    // line. The aliases are the names it reads, so rename them in both places.
    return "SELECT Entregas.Numero_Entrega AS NumeroEntrega, Entregas.Peso_Neto AS PesoNetoTotal, "
           "Cultivadores_Entrega.Peso_Neto AS PesoNetoCultivador, Entregas.Entrega_Multiple AS "
           "EntregaMultiple, "
           "Entregas.Codigo_Centro_Recepcion AS CodigoCentroRecepcion, Entregas.Fecha_Recepcion AS "
           "FechaRecepcion, "
           "Entregas.Humedad AS Humedad, Entregas.Impurezas AS Impurezas, Entregas.Grado AS Grado, "
           "Entregas.Rendimiento AS Rendimiento, Cultivadores_Entrega.NumeroContrato1, "
           "Cultivadores_Entrega.KilosContrato1, Cultivadores_Entrega.NumeroContrato2, "
           "Cultivadores_Entrega.KilosContrato2 FROM Entregas, Cultivadores_Entrega, Terceros WHERE "
           "Cultivadores_Entrega.Id_Entrega = Entregas.Id AND Terceros.Id = " +
           ado::IdSql(Id) +
           " AND Cultivadores_Entrega.Id_Tercero_Cultivador = Terceros.Id ORDER BY "
           "Entregas.Codigo_Centro_Recepcion, "
           "Entregas.Numero_Entrega";
}

std::string acrEntregasCultivador::ConsultaCultivador(double Id) {
    // The aliases are the column names grhCultivador_Format asks rsAuxiliar4 for.
    return "SELECT Cif_Nif AS CifNif, Nombre, Primer_Apellido_Razon_Social AS PrimerApellidoRazonSocial, "
           "Segundo_Apellido AS SegundoApellido, Direccion, Codigo_Postal AS CodigoPostal, "
           "Codigo_Ine_Municipio AS "
           "CodigoIneMunicipio, Codigo_Provincia AS CodigoProvincia, Numero_Solicitud_Pago_Unico AS "
           "NumeroSolicitudPagoUnico FROM Terceros WHERE Terceros.Id = " +
           ado::IdSql(Id);
}

std::string acrEntregasCultivador::ConsultaTotal(double Id) {
    // A SUM without matching rows still returns one row, holding Null. grfEntregas_Format
    // therefore finds a row and prints a blank for a grower without deliveries.
    return "SELECT SUM(Cultivadores_Entrega.Peso_Neto) AS TotalPesoNeto FROM Entregas, Cultivadores_Entrega, "
           "Terceros WHERE Entregas.Id = Cultivadores_Entrega.Id_Entrega AND "
           "Cultivadores_Entrega.Id_Tercero_Cultivador "
           "= Terceros.Id AND Terceros.Id = " +
           ado::IdSql(Id);
}

acrEntregasCultivador::acrEntregasCultivador(ado::Connection& conexion) : MarcoInforme(conexion) {
    DocumentName = "Actas de Entregas por Productor";
    CrearCabeceraPagina(
        OpcionesCabecera{"Relación de Documentos de Control de Algodón sin Desmotar por Cultivador", false});
    // The long title takes two lines of the title box.
    lblNombreInforme->Font.puntos = 12;
    auto cultivador = AgregarGrupo("grhCultivador", "grfCultivador");
    grhCultivador = cultivador.Cabecera;
    grfCultivador = cultivador.Pie;
    auto entregas = AgregarGrupo("grhEntregas", "grfEntregas");
    grhEntregas = entregas.Cabecera;
    grfEntregas = entregas.Pie;

    grhCultivador->Height = 1300;
    // Places a caption and its field on one line and returns the field. The field starts 50 units
    // after the caption's width: for "C.I.F. / N.I.F. :" that is 0 + 1500 + 50 = 1550, and it ends
    // at 3050, clear of the next caption at 3300. Fields are 280 high and the lines are 300 apart,
    // so they don't overlap.
    auto linea = [this](const char* etiqueta, const char* texto, const char* campo, double x, double y,
                        double anchoRotulo, double ancho) {
        Rotulo(*grhCultivador, etiqueta, texto, x, y, anchoRotulo);
        return DatoNombre(*grhCultivador, campo, x + anchoRotulo + 50, y, ancho, 280);
    };
    txtCifNif = linea("lblCifNif", "C.I.F. / N.I.F. :", "txtCifNif", 0, 100, 1500, 1500);
    txtNumeroDeclaracion = linea("lblNumeroDeclaracion", "Nº Solicitud Pago Único :", "txtNumeroDeclaracion",
                                 3300, 100, 2300, 1500);
    txtCultivador = linea("lblCultivador", "Nombre/ Razón Social: ", "txtCultivador", 0, 400, 2200, 7000);
    txtDireccion = linea("lblDireccion", "Dirección: ", "txtDireccion", 0, 700, 1000, 5000);
    txtCodigoPostal = linea("lblCodigoPostal", "Código Postal:", "txtCodigoPostal", 6200, 700, 1300, 1000);
    txtMunicipio = linea("lblMunicipio", "Municipio:", "txtMunicipio", 0, 1000, 1000, 4000);
    txtProvincia = linea("lblProvincia", "Provincia: ", "txtProvincia", 5200, 1000, 1000, 3000);

    // Thirteen narrow columns: the captions in small type on two lines.
    struct Columna {
        const char* rotulo;
        // Null marks the column that carries a check box instead of a text field.
        const char* campo;
        double ancho;
        Alineacion alineacion;
        // Address of the member pointer that receives the field once it is created; it is null
        // together with campo.
        Campo** destino;
    };
    // The order here is the order on paper. The widths add up to 9050, and widening one column
    // pushes those after it to the right.
    const Columna columnas[] = {
        {"Nº Entrega", "txtNumeroEntrega", 900, Alineacion::Centro, &txtNumeroEntrega},
        {"Entrega Múltiple", nullptr, 500, Alineacion::Centro, nullptr},
        {"Fecha Recepción", "txtFechaPBC", 850, Alineacion::Centro, &txtFechaPBC},
        {"Peso Neto Total (Kgs.)", "txtPesoPBC", 850, Alineacion::Derecha, &txtPesoPBC},
        {"Peso Neto Cultivador (Kgs.)", "txtPesoNetoCultivador", 850, Alineacion::Derecha,
         &txtPesoNetoCultivador},
        {"H. %", "txtHumedad", 450, Alineacion::Centro, &txtHumedad},
        {"I.%", "txtImpurezas", 450, Alineacion::Centro, &txtImpurezas},
        {"Grado", "txtGrado", 500, Alineacion::Centro, &txtGrado},
        {"Rnto.", "txtRendimiento", 500, Alineacion::Centro, &txtRendimiento},
        {"Contrato 1", "txtNumeroContrato1", 850, Alineacion::Centro, &txtNumeroContrato1},
        {"Kgs. Cont. 1", "txtKilosContrato1", 750, Alineacion::Derecha, &txtKilosContrato1},
        {"Contrato 2", "txtNumeroContrato2", 850, Alineacion::Centro, &txtNumeroContrato2},
        {"Kgs. Cont. 2", "txtKilosContrato2", 750, Alineacion::Derecha, &txtKilosContrato2},
    };
    grhEntregas->Height = 560;
    Detail.Height = 280;
    Detail.AccionPorDefecto = Accion::SiguienteRegistro;
    double x = 0;
    int n = 0;
    for (const Columna& c : columnas) {
        ++n;
        // The caption and the detail field of a column share the running x, which keeps them
        // aligned. Captions are named from lblColumna1 on.
        auto* r = Rotulo(*grhEntregas, "lblColumna" + std::to_string(n), c.rotulo, x, 0, c.ancho, 520);
        r->Alignment = Alineacion::Centro;
        r->Border = bordes::Todos;
        r->Font.puntos = 7;
        r->WordWrap = true;
        r->PuntosMinimos = 5;
        if (c.campo) {
            // The field is inset 20 units on each side, so the text stays off the column's edges:
            // a column of 900 gets a field of 860.
            auto* d = Dato(Detail, c.campo, x + 20, 0, c.ancho - 40, 260);
            d->Alignment = c.alineacion;
            d->Font.puntos = 7;
            *c.destino = d;
        } else {
            // Centres the 200-wide box in its column. With x at 900 and a width of 500 it starts
            // at 900 + 250 - 100 = 1050 and ends at 1250, leaving 150 on both sides.
            chkEntregaMultiple =
                Detail.Agregar<Casilla>("chkEntregaMultiple", x + c.ancho / 2 - 100, 30, 200, 200);
        }
        x += c.ancho;
    }

    grfEntregas->Height = 450;
    Rotulo(*grfEntregas, "lblTotalPesoPBC", "TOTAL PESO NETO (KGS.):", 1000, 100, 3000)->Alignment =
        Alineacion::Derecha;
    txtTotalPesoPBC = Dato(*grfEntregas, "txtTotalPesoPBC", 4050, 100, 1500);
    txtTotalPesoPBC->Alignment = Alineacion::Derecha;
    CrearPiePagina(OpcionesPie{});

    // The handlers capture this and write through the field pointers set above, so they belong to
    // this very object and must not outlive it.
    PageHeader.Format = [this] { PageHeader_Format(); };
    grhCultivador->Format = [this] { grhCultivador_Format(); };
    Detail.Format = [this] { Detail_Format(); };
    grfEntregas->Format = [this] { grfEntregas_Format(); };
}

void acrEntregasCultivador::PageHeader_Format() {
    if (SinFila(rsEmpresa)) return;
    // The date in the header is the day of printing, read from the clock each time the header is
    // formatted.
    RellenarCabeceraPagina(vb::Format(vb::Variant(vb::Now()), "dd/mm/yyyy"));
}

void acrEntregasCultivador::grhCultivador_Format() {
    if (SinFila(rsAuxiliar4)) return;
    txtCifNif->Text = TextoDe(rsAuxiliar4, "CifNif");
    const std::string nombre = TextoDe(rsAuxiliar4, "Nombre");
    const std::string primero = TextoDe(rsAuxiliar4, "PrimerApellidoRazonSocial");
    // Without a first name the second field stands alone, as for a company's registered name.
    // Otherwise the three parts are joined with blanks: "Ana", "Ruiz" and "Gil" give "Ana Ruiz
    // Gil".
    txtCultivador->Text =
        nombre.empty() ? primero : nombre + " " + primero + " " + TextoDe(rsAuxiliar4, "SegundoApellido");
    txtNumeroDeclaracion->Text = TextoDe(rsAuxiliar4, "NumeroSolicitudPagoUnico");
    txtDireccion->Text = vb::UCase(TextoDe(rsAuxiliar4, "Direccion"));
    txtCodigoPostal->Text = vb::UCase(TextoDe(rsAuxiliar4, "CodigoPostal"));
    const std::string provincia = TextoDe(rsAuxiliar4, "CodigoProvincia");
    // The municipality is looked up by its own code together with the province's. The string_view
    // over the TextoDe result is valid only until the end of this full expression, so don't move
    // it into a variable of its own.
    RecordsetInforme rsAuxiliar5 =
        AbrirConsulta("SELECT Descripcion AS Municipio FROM Municipios_Ine WHERE Codigo_Ine_Municipio = " +
                      ado::SqlTexto(std::string_view(TextoDe(rsAuxiliar4, "CodigoIneMunicipio"))) +
                      " AND Codigo_Provincia = " + ado::SqlTexto(std::string_view(provincia)));
    // A code without a match leaves the field's text untouched; the recordset is closed either
    // way.
    if (!SinFila(rsAuxiliar5)) txtMunicipio->Text = vb::UCase(TextoDe(rsAuxiliar5, "Municipio"));
    rsAuxiliar5->Close();
    RecordsetInforme rsAuxiliar6 =
        AbrirConsulta("SELECT Descripcion AS Provincia FROM Provincias WHERE Codigo_Provincia = " +
                      ado::SqlTexto(std::string_view(provincia)));
    if (!SinFila(rsAuxiliar6)) txtProvincia->Text = vb::UCase(TextoDe(rsAuxiliar6, "Provincia"));
    rsAuxiliar6->Close();
}

std::string acrEntregasCultivador::NumeroEntrega() const {
    // Joins the parts without separators: gin "12", centre 3 and number 45 give "12030045". The
    // masks set a minimum width and don't cut, so a number above 9999 prints in full. Besides
    // being printed, this text is the key by which Detail_Format recognises rows of the same
    // delivery.
    return TextoDe(rsEmpresa, "Codigo_Factoria") +
           FormatoNumero(Valor(rsInforme, "CodigoCentroRecepcion"), "00") +
           FormatoNumero(Valor(rsInforme, "NumeroEntrega"), "0000");
}

void acrEntregasCultivador::Detail_Format() {
    // Both recordsets are needed because NumeroEntrega reads both. Returning here without asking
    // for another pass is also how the listing ends after the last row.
    if (SinFila(rsInforme) || SinFila(rsEmpresa)) return;
    // One line per delivery: should the grower stand twice in it, the run of its rows prints once.
    const std::string numero = NumeroEntrega();
    txtNumeroEntrega->Text = numero;
    // Valor is bound by reference here, so the value is used up before rsInforme moves. A Null
    // mark leaves the box unticked and never reaches CBool.
    const vb::Variant& multiple = Valor(rsInforme, "EntregaMultiple");
    chkEntregaMultiple->Value = !multiple.esNull() && vb::CBool(multiple);
    txtPesoPBC->Text = Formato(Valor(rsInforme, "PesoNetoTotal"), MascaraKg);
    txtPesoNetoCultivador->Text = Formato(Valor(rsInforme, "PesoNetoCultivador"), MascaraKg);
    txtFechaPBC->Text = Formato(Valor(rsInforme, "FechaRecepcion"), "dd/mm/yyyy");
    // Consumes the whole run of rows with this number. Rows 0045, 0045 and 0046 give one line for
    // 0045 and leave the cursor on 0046. SinFila has to be tested first, since NumeroEntrega reads
    // the current row. The weights and the date above come from the run's first row, whereas the
    // cells below are rewritten by each row and end with the last one's values.
    while (!SinFila(rsInforme) && NumeroEntrega() == numero) {
        txtHumedad->Text = TextoDe(rsInforme, "Humedad");
        txtImpurezas->Text = TextoDe(rsInforme, "Impurezas");
        txtGrado->Text = vb::Trim(TextoDe(rsInforme, "Grado"));
        txtRendimiento->Text = vb::Trim(TextoDe(rsInforme, "Rendimiento"));
        const vb::Variant& contrato1 = Valor(rsInforme, "NumeroContrato1");
        // The number is printed only when ContratoImpreso yields some text for it; it is then
        // padded to eight digits, 1234 becoming "00001234".
        txtNumeroContrato1->Text =
            ContratoImpreso(contrato1).empty() ? std::string() : FormatoNumero(contrato1, "00000000");
        txtKilosContrato1->Text = Formato(Valor(rsInforme, "KilosContrato1"), MascaraKg);
        // A second contract that is none, in whatever form it was stored, prints neither number nor kilos.
        if (ContratoImpreso(Valor(rsInforme, "NumeroContrato2")).empty()) {
            // Both cells are overwritten here too, otherwise they would keep the second contract
            // of the line before.
            txtNumeroContrato2->Text = " ";
            txtKilosContrato2->Text.clear();
        } else {
            txtNumeroContrato2->Text = FormatoNumero(Valor(rsInforme, "NumeroContrato2"), "00000000");
            txtKilosContrato2->Text = Formato(Valor(rsInforme, "KilosContrato2"), MascaraKg);
        }
        rsInforme->MoveNext();
    }
    // The cursor already stands on the next delivery or past the end, so the next pass either
    // prints a new line or stops at the guard above.
    Detail.PedirOtraPasada();
}

void acrEntregasCultivador::grfEntregas_Format() {
    if (SinFila(rsAuxiliar3)) return;
    // Reads the summed row; the Null sum of a grower without deliveries prints as a blank.
    txtTotalPesoPBC->Text = Formato(Valor(rsAuxiliar3, "TotalPesoNeto"), MascaraKg);
}

}  // namespace vexarep
