/*
 * Prints one sheet of the bale book: a heading with the document number, a list with one line per
 * bale, the sheet's totals and the signature. Each row of the query repeats the columns of the
 * sheet and its signer, so the page header and the bale group can read them from whichever row is
 * current. Detail_Format moves through the rows, which is why the footer fields are filled from
 * the group header, while a row is still there. The page header and the end of the list change the
 * layout, and IniciarInforme puts it back for the next run.
 */
#include "Informes/acrLibroBalas.h"

#include "ado/Literales.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

using namespace informes;

namespace vexarep {

namespace {

constexpr const char* MascaraKilos = "########,##0";
constexpr const char* TituloFibra = "Libro de Control de Balas de Fibra ";
constexpr const char* TituloFibrilla =
    "Libro de Control de Balas de Fibra Con Alto Contenido en Impurezas para Ayuda Comunitaria";

}  // namespace

// The same Id picks the sheet and its bales, which takes the place of a join between the two
// tables: for 12 the text asks for Hojas_Libro_Balas.id = 12 and Id_Hoja_Libro_Balas = 12. These
// are inner joins, so a sheet without bales, or without a matching signer in Terceros, gives no
// rows at all.
std::string acrLibroBalas::Consulta(double Id) {
    const std::string id = ado::SqlNumero(vb::Variant(Id));
    return "SELECT Hojas_Libro_Balas.Fecha_Creacion as FechaHoja, Hojas_Libro_Balas.Numero_Hoja as "
           "NumeroHoja, "
           "Balas.Fecha_Creacion as FechaBala, Turno_Desmotacion as TurnoDesmotado, Numero_Bala as "
           "NumeroBala, "
           "Balas.Tren_Desmotado as TrenDesmotado, Peso_Neto as PesoBala, Humedad, Terceros.Cif_Nif as "
           "NifControlador, Terceros.Nombre as NombreControlador, Terceros.Primer_Apellido_Razon_Social as "
           "PrimerApellidoControlador, Terceros.Segundo_Apellido as SegundoApellidoControlador, Peso_Hoja as "
           "PesoHoja, Numero_Balas_Hoja as NumeroBalasHoja, Peso_Acumulado as PesoAcumulado, "
           "Numero_Balas_Acumuladas as NumeroBalasAcumuladas "
           "FROM Hojas_Libro_Balas, Balas, Terceros "
           "WHERE Hojas_Libro_Balas.id = " +
           id +
           " AND Terceros.Id = Hojas_Libro_Balas.Id_Tercero_Personal_Desmotadora AND Id_Hoja_Libro_Balas = " +
           id + " ORDER BY  Numero_Bala";
}

acrLibroBalas::acrLibroBalas(ado::Connection& conexion) : MarcoInforme(conexion) {
    DocumentName = "Libro de Balas";
    CrearCabeceraPagina(OpcionesCabecera{"Libro de Control de Balas de Fibra", true});
    lblNombreInforme->Width = 5031;
    PageHeader.Height = 2300;
    Rotulo(PageHeader, "Label48", "Nº Documento:", 0, 1320, 1500);
    // The human-readable number sits under the barcodes, in the frame's own field.

    auto firma = AgregarGrupo("grhFirmaDesmotadora", "grfFirmaDesmotadora");
    grhFirmaDesmotadora = firma.Cabecera;
    grfFirmaDesmotadora = firma.Pie;
    // This header shows nothing and takes no space; the group is there for its footer, which holds
    // the signature.
    grhFirmaDesmotadora->Height = 0;

    auto balas = AgregarGrupo("grhCabeceraBalas", "grfCabeceraBalas");
    grhCabeceraBalas = balas.Cabecera;
    grfCabeceraBalas = balas.Pie;
    grhCabeceraBalas->Height = 450;
    grhCabeceraBalas->RepetirEnPagina = true;
    Rotulo(*grhCabeceraBalas, "Label115", "TREN DE DESMOTADO:", 0, 0, 2200);
    txtTrenDesmotado = Dato(*grhCabeceraBalas, "txtTrenDesmotado", 2200, 0, 800);
    const double ancho = AnchoUtil();
    // One fifth of the usable width, shared by the first four columns.
    const double c = ancho / 5;
    CrearListado(*grhCabeceraBalas, {{"FECHA", "txtFecha", c, Alineacion::Centro, &txtFecha},
                                     {"Nº DE BALA", "txtNumeroBala", c, Alineacion::Centro, &txtNumeroBala},
                                     {"TURNO", "txtTurno", c, Alineacion::Centro, &txtTurno},
                                     {"HUMEDAD", "txtHumedad", c, Alineacion::Derecha, &txtHumedad},
                                     {"PESO (kgrs.)", "txtPeso", 0, Alineacion::Derecha, &txtPeso}});
    // The captions sit under the stand line.
    for (auto& ctl : grhCabeceraBalas->Controles())
        if (ctl->Name.rfind("lblColumna", 0) == 0) ctl->Top += 300;
    // Replaces the 450 set above: the captions were moved down by 300 and need the taller section.
    grhCabeceraBalas->Height = 800;

    grfCabeceraBalas->Height = 800;
    Rotulo(*grfCabeceraBalas, "Label117", "Nº de Balas del  Día:", 0, 100, 2500);
    txtNumeroBalasDia = Dato(*grfCabeceraBalas, "txtNumeroBalasDia", 2500, 100, 1500);
    txtNumeroBalasDia->Alignment = Alineacion::Derecha;
    Rotulo(*grfCabeceraBalas, "Label112", "Peso Total del Día:", 4800, 100, 2500);
    txtPesoTotalDia = Dato(*grfCabeceraBalas, "txtPesoTotalDia", 7300, 100, 2000);
    txtPesoTotalDia->Alignment = Alineacion::Derecha;
    Rotulo(*grfCabeceraBalas, "Label116", "Kgrs.", 9350, 100, 800);
    Rotulo(*grfCabeceraBalas, "Label119", "Nº de Balas Acumuladas:", 0, 450, 2500);
    txtNumeroBalasAcumuladas = Dato(*grfCabeceraBalas, "txtNumeroBalasAcumuladas", 2500, 450, 1500);
    txtNumeroBalasAcumuladas->Alignment = Alineacion::Derecha;
    Rotulo(*grfCabeceraBalas, "Label113", "Peso Total Acumulado:", 4800, 450, 2500);
    txtPesoTotalAcumulado = Dato(*grfCabeceraBalas, "txtPesoTotalAcumulado", 7300, 450, 2000);
    txtPesoTotalAcumulado->Alignment = Alineacion::Derecha;
    Rotulo(*grfCabeceraBalas, "Label118", "Kgrs.", 9350, 450, 800);

    grfFirmaDesmotadora->Height = 1300;
    Rotulo(*grfFirmaDesmotadora, "Label97", "EL PERSONAL DESMOTADORA", 5500, 100, 4500);
    Rotulo(*grfFirmaDesmotadora, "lblFdoDesmotadora", "Fdo.", 5500, 700, 600);
    // The width runs from 6100 to the right edge, leaving a long name all the room there is.
    txtNombreControlador =
        DatoNombre(*grfFirmaDesmotadora, "txtNombreControlador", 6100, 700, ancho - 6100, 300);
    Rotulo(*grfFirmaDesmotadora, "lblNifDesmotadora", "N.I.F.:", 5500, 1000, 600);
    txtCifNifControlador = Dato(*grfFirmaDesmotadora, "txtCifNifControlador", 6100, 1000, 2000);

    CrearPiePagina(OpcionesPie{.logo = false, .nombreAvisoFirma = "Label140"});

    PageHeader.Format = [this] { PageHeader_Format(); };
    // BeforePrint comes after Format, so the security code is composed when the header's texts are
    // already in place.
    PageHeader.BeforePrint = [this] { ComponerCodigoSeguridad(); };
    PageFooter.Format = [this] { ContarPie(); };
    grhCabeceraBalas->Format = [this] { grhCabeceraBalas_Format(); };
    Detail.Format = [this] { Detail_Format(); };
    // Detail_Format has already moved past the bale being printed, so Eof here means it was the
    // last one. The column captions then stop repeating, and a further page that holds only totals
    // or the signature does not start with an empty list heading. Eof is asked only of a recordset
    // that exists and is open.
    Detail.AfterPrint = [this] {
        if (rsInforme && rsInforme->Abierto() && rsInforme->Eof()) grhCabeceraBalas->RepetirEnPagina = false;
    };
}

// Undoes what a run changes: the title and width set by the page header, and the repeating
// captions switched off after the last bale. Without the last line a second run would no longer
// repeat the captions on its following pages.
void acrLibroBalas::IniciarInforme() {
    lblNombreInforme->Caption = "Libro de Control de Balas de Fibra";
    lblNombreInforme->Width = 5031;
    grhCabeceraBalas->RepetirEnPagina = true;
}

void acrLibroBalas::PageHeader_Format() {
    // Set before the data check, so the barcode gets its text even when there are no rows.
    barCodigoSeguridad->Text = CodigoSeguridadInforme;
    if (FaltanDatos()) return;
    RellenarCabeceraPagina(vb::Format(Valor(rsInforme, "FechaHoja"), "dd/mm/yyyy"));
    const std::string tren = TextoDe(rsInforme, "TrenDesmotado");
    const std::string hoja = TextoDe(rsInforme, "NumeroHoja");
    // The title and the document type follow the stand stored in the row, compared as text, and
    // not the TrenInforme passed by the caller.
    const bool fibrilla = tren == "9";
    lblNombreInforme->Width = fibrilla ? 6800 : 6600;
    lblNombreInforme->Caption = fibrilla ? TituloFibrilla : TituloFibra;
    // For stand "3" and sheet "12" the barcode is the prefix built from "240" followed by "312".
    // The readable number has the same ending after the campaign and factory code, "0312", where
    // the fixed 0 is the one that closes "240" or "540".
    barNumeroDocumento->Text = PrefijoNumeroDocumento(fibrilla ? "540" : "240") + tren + hoja;
    txtNumeroDocumentoCabecera->Text =
        TextoDe(rsEmpresa, "Campaña") + " - " + TextoDe(rsEmpresa, "Codigo_Factoria") + " 0" + tren + hoja;
}

// Also fills the footer of this group and the signature. By the time those are laid out the bales
// have been read to the end, and there would be no current row to take the values from.
void acrLibroBalas::grhCabeceraBalas_Format() {
    if (FaltanDatos()) return;
    txtTrenDesmotado->Text = TrenInforme;
    // The sheet's stored totals, not sums of the bales printed.
    txtNumeroBalasDia->Text = TextoDe(rsInforme, "NumeroBalasHoja");
    txtPesoTotalDia->Text = vb::Format(Valor(rsInforme, "PesoHoja"), MascaraKilos);
    txtNumeroBalasAcumuladas->Text = TextoDe(rsInforme, "NumeroBalasAcumuladas");
    txtPesoTotalAcumulado->Text = vb::Format(Valor(rsInforme, "PesoAcumulado"), MascaraKilos);
    // Trim drops the blanks left at the end when the signer has no surnames, as with a company.
    txtNombreControlador->Text = vb::Trim(TextoDe(rsInforme, "NombreControlador") + " " +
                                          TextoDe(rsInforme, "PrimerApellidoControlador") + " " +
                                          TextoDe(rsInforme, "SegundoApellidoControlador"));
    txtCifNifControlador->Text = TextoDe(rsInforme, "NifControlador");
}

void acrLibroBalas::Detail_Format() {
    if (FaltanDatos()) return;
    txtFecha->Text = vb::Format(Valor(rsInforme, "FechaBala"), "dd/mm/yyyy");
    // The full bale number is three texts joined without separators or padding: factory "17",
    // stand "3" and bale "0045" print as "1730045".
    txtNumeroBala->Text = TextoDe(rsEmpresa, "Codigo_Factoria") + TextoDe(rsInforme, "TrenDesmotado") +
                          TextoDe(rsInforme, "NumeroBala");
    txtTurno->Text = TextoDe(rsInforme, "TurnoDesmotado");
    const vb::Variant humedad = Valor(rsInforme, "Humedad");
    // A humidity that is Null or 0 prints as a blank. Null is tested first, so it is never handed
    // to CSng.
    txtHumedad->Text = vb::IsNull(humedad) || vb::CSng(humedad) == 0
                           ? std::string()
                           : vb::CStr(vb::Variant(vb::CSng(humedad)));
    txtPeso->Text = vb::Format(Valor(rsInforme, "PesoBala"), MascaraKilos);
    // Moving on here, before the line is printed, is what lets the AfterPrint handler recognise
    // the last bale. The pass requested after it returns at the top of the method.
    rsInforme->MoveNext();
    Detail.PedirOtraPasada();
}

}  // namespace vexarep
