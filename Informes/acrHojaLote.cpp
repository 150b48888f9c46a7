/*
 * Prints the sheet of one lot: the gin's data, the lot's features, and its bale codes spread over
 * several columns. Consulta returns one row per bale with the lot's columns repeated in each, so
 * the page and lot headers read them from whatever row is current, while Detail_Format prints one
 * code per pass and advances. The gin's data and the code at the head of each bale number come
 * from rsEmpresa. The handlers that read data first ask FaltanDatos and leave their fields alone
 * when it says so.
 */
#include "Informes/acrHojaLote.h"

#include "ado/Literales.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

using namespace informes;

namespace vexarep {

namespace {

// Sets the number of captions, the width of a column and the detail's column count together, so
// changing it keeps the three in step.
constexpr int Columnas = 5;

}  // namespace

std::string acrHojaLote::Consulta(double Id) {
    // The join needs at least one bale: a lot without bales returns no row, and with it none of
    // the lot's own data. The stand is selected twice, as TrenDesmotado for the lot and
    // TrenDesmotadoBalas for the bale, because the two may differ. The order is the one in which
    // the codes are printed.
    return "SELECT Numero_Lote as NumeroLote, Lotes.Tren_Desmotado as TrenDesmotado, Lotes.Numero_Balas as "
           "NumeroBalasLote, Lotes.Peso as PesoLote, Lotes.Tipo_Bala as TipoBala, Grado, Sistema_Desmotado "
           "as "
           "SistemaDesmotado, Balas.Numero_Bala as NumeroBala, Balas.Peso_Neto  as PesoBala, "
           "Lotes.Fecha_Creacion as FechaCreacion, Balas.Tren_Desmotado as TrenDesmotadoBalas "
           "FROM Balas, Lotes "
           "WHERE Lotes.Id = " +
           ado::SqlNumero(vb::Variant(Id)) +
           " AND Balas.Id_Lote = Lotes.Id ORDER BY Balas.Tren_Desmotado, Balas.Numero_Bala";
}

acrHojaLote::acrHojaLote(ado::Connection& conexion) : MarcoInforme(conexion) {
    DocumentName = "Hoja de Lote - Anexo 23";
    CrearCabeceraPagina(OpcionesCabecera{"Hoja de Lote ", false});
    const double ancho = AnchoUtil();

    auto lote = AgregarGrupo("grhCabeceraLote", "grfCabeceraLote");
    grhCabeceraLote = lote.Cabecera;
    grfCabeceraLote = lote.Pie;
    grhCabeceraLote->Height = 3000;
    Seccion& l = *grhCabeceraLote;
    // The gin's name and address take two lines of a smaller print when they need them.
    Rotulo(l, "Label106", "FACTORÍA:", 0, 120, 1400);
    txtCodigoFactoria = Dato(l, "txtCodigoFactoria", 1400, 120, 500);
    txtNombreFactoria = DatoNombre(l, "txtNombreFactoria", 1950, 120, ancho - 1950, 360);
    Rotulo(l, "Label107", "DIRECCIÓN:", 0, 500, 1400);
    txtDireccion = DatoNombre(l, "txtDireccion", 1400, 500, 3600, 360);
    txtMunicipioFactoria = DatoNombre(l, "txtMunicipioFactoria", 5050, 500, 3200, 360);
    txtProvinciaFactoria = DatoNombre(l, "txtProvinciaFactoria", 8300, 500, ancho - 8300, 360);

    l.Agregar<Caja>("shpLote", 0, 900, 4300, 1500);
    Rotulo(l, "Label108", "Nº de Lote", 150, 1000, 4000);
    txtNumeroLote = Dato(l, "txtNumeroLote", 150, 1300, 4000);
    txtNumeroLote->Font = Fuente{"Arial", 12, true};
    Rotulo(l, "Label109", "Nº de balas del Lote", 150, 1700, 4000);
    txtNumeroBalasLotes = Dato(l, "txtNumeroBalasLotes", 150, 2000, 4000);
    txtNumeroBalasLotes->Font = Fuente{"Arial", 12, true};

    Rotulo(l, "Label111", "CARACTERÍSTICAS", 4600, 900, 3000);
    Rotulo(l, "Label113", "Tipo:", 4600, 1250, 1900);
    txtTipoLote = Dato(l, "txtTipoLote", 6500, 1250, ancho - 6500);
    Rotulo(l, "Label112", "Grado:", 4600, 1600, 1900);
    txtGradoLote = Dato(l, "txtGradoLote", 6500, 1600, ancho - 6500);
    Rotulo(l, "Label114", "Sistema Desmotado:", 4600, 1950, 1900);
    txtSistemaDesmotado = Dato(l, "txtSistemaDesmotado", 6500, 1950, ancho - 6500);
    Rotulo(l, "Label116", "Relación de Balas que componen el lote:", 0, 2600, 6000);

    // The captions of the five columns, one over each column of bale codes; repeated on every page
    // that carries codes.
    auto balas = AgregarGrupo("grhCabeceraBalas", "grfCabeceraBalas");
    grhCabeceraBalas = balas.Cabecera;
    grfCabeceraBalas = balas.Pie;
    grhCabeceraBalas->Height = 400;
    grhCabeceraBalas->RepetirEnPagina = true;
    // With a usable width of 10000, each of the five columns takes 2000 and its caption runs from
    // 100 to 1900 within it. The bale field in the detail uses the same inset of 100 and the same
    // width, which keeps each code under its caption.
    const double columna = ancho / Columnas;
    for (int c = 0; c < Columnas; ++c) {
        auto* t = Rotulo(*grhCabeceraBalas, "lblBala" + std::to_string(c + 1), "BALA Nº", c * columna + 100,
                         50, columna - 200, 330);
        t->Alignment = Alineacion::Centro;
        t->Border = bordes::Todos;
    }

    Detail.Height = 400;
    Detail.ColumnCount = Columnas;
    // Codes run along the line first: bales 1 to 5 fill the first line and the sixth starts the
    // second.
    Detail.ColumnDirection = DireccionColumnas::TraviesaLuegoAbajo;
    Detail.AccionPorDefecto = Accion::SiguienteRegistro;
    txtNumeroBala = Detail.Agregar<Campo>("txtNumeroBala", 100, 30, columna - 200, 340);
    txtNumeroBala->Alignment = Alineacion::Centro;
    txtNumeroBala->Border = bordes::Todos;

    CrearPiePagina(OpcionesPie{});

    PageHeader.Format = [this] { PageHeader_Format(); };
    PageHeader.BeforePrint = [this] { PageHeader_BeforePrint(); };
    grhCabeceraLote->Format = [this] { grhCabeceraLote_Format(); };
    Detail.Format = [this] { Detail_Format(); };
}

void acrHojaLote::PageHeader_Format() {
    if (FaltanDatos()) return;
    // The date shown is the lot's creation date, not the day of printing, so printing the sheet
    // again later shows the same one.
    RellenarCabeceraPagina(vb::Format(Valor(rsInforme, "FechaCreacion"), "dd/mm/yyyy"));
}

void acrHojaLote::PageHeader_BeforePrint() {
    // The sheet prints no barcode: the counter only keeps the frame's count of pages.
    ++ContadorPaginas;
}

void acrHojaLote::grhCabeceraLote_Format() {
    if (FaltanDatos()) return;
    const std::string codigo = TextoDe(rsEmpresa, "Codigo_Factoria");
    txtCodigoFactoria->Text = codigo;
    txtNombreFactoria->Text = TextoDe(rsEmpresa, "Denominacion_Factoria");
    txtDireccion->Text = TextoDe(rsEmpresa, "Direccion_Factoria");
    txtMunicipioFactoria->Text = vb::UCase(TextoDe(rsEmpresa, "DesmotadoraMunicipio"));
    txtProvinciaFactoria->Text = vb::UCase(TextoDe(rsEmpresa, "DesmotadoraProvincia"));
    // The lot's own stand: "0" when its bales come from several stands.
    txtNumeroLote->Text =
        codigo + " " + TextoDe(rsInforme, "TrenDesmotado") + " " + TextoDe(rsInforme, "NumeroLote");
    txtNumeroBalasLotes->Text = TextoDe(rsInforme, "NumeroBalasLote");
    const std::string tipo = TextoDe(rsInforme, "TipoBala");
    // The comparison is on text, and whatever is neither "0" nor "1", an empty text included,
    // falls into the last case.
    txtTipoLote->Text = tipo == "0"   ? "FIBRA"
                        : tipo == "1" ? "FIBRA CON ALTO CONTENIDO EN IMPUREZAS"
                                      : "RESTOS MUESTRAS";
    txtGradoLote->Text = TextoDe(rsInforme, "Grado");
    // Only "0" is the roller system; any other value prints as saw.
    txtSistemaDesmotado->Text = TextoDe(rsInforme, "SistemaDesmotado") == "0" ? "RODILLO" : "SIERRA";
}

void acrHojaLote::Detail_Format() {
    if (FaltanDatos()) {
        // With no bale to print, the captions stop being repeated, so a following page doesn't
        // carry headings over an empty space. Leaving without asking for another pass also ends
        // the list.
        grhCabeceraBalas->RepetirEnPagina = false;
        return;
    }
    // Gin code, the bale's own stand and its five-digit number.
    txtNumeroBala->Text = TextoDe(rsEmpresa, "Codigo_Factoria") + TextoDe(rsInforme, "TrenDesmotadoBalas") +
                          TextoDe(rsInforme, "NumeroBala");
    // Moving on before asking for the pass is what makes each pass print a different bale.
    rsInforme->MoveNext();
    Detail.PedirOtraPasada();
}

}  // namespace vexarep
