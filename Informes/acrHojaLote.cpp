#include "Informes/acrHojaLote.h"

#include "vb/Formato.h"
#include "vb/Texto.h"

using namespace informes;

namespace vexarep {

namespace {

constexpr int Columnas = 5;

Etiqueta* Rotulo(Seccion& s, const std::string& nombre, const std::string& texto, double x, double y,
                 double ancho, bool negrita = true) {
    auto* l = s.Agregar<Etiqueta>(nombre, x, y, ancho, 280);
    l->Caption = texto;
    l->Font = Fuente{"Arial", 9, negrita};
    return l;
}

Campo* Dato(Seccion& s, const std::string& nombre, double x, double y, double ancho) {
    auto* c = s.Agregar<Campo>(nombre, x, y, ancho, 280);
    c->Font = Fuente{"Arial", 9, false};
    c->WordWrap = false;
    return c;
}

}  // namespace

acrHojaLote::acrHojaLote(ado::Connection& conexion) : MarcoInforme(conexion) {
    DocumentName = "Hoja de Lote - Anexo 23";
    CrearCabeceraPagina(OpcionesCabecera{"Hoja de Lote ", false});
    const double ancho = AnchoUtil();

    auto lote = AgregarGrupo("grhCabeceraLote", "grfCabeceraLote");
    grhCabeceraLote = lote.Cabecera;
    grfCabeceraLote = lote.Pie;
    grhCabeceraLote->Height = 3000;
    Seccion& l = *grhCabeceraLote;
    Rotulo(l, "Label106", "FACTORÍA:", 0, 150, 1400);
    txtCodigoFactoria = Dato(l, "txtCodigoFactoria", 1400, 150, 500);
    txtNombreFactoria = Dato(l, "txtNombreFactoria", 1950, 150, 7000);
    Rotulo(l, "Label107", "DIRECCIÓN:", 0, 480, 1400);
    txtDireccion = Dato(l, "txtDireccion", 1400, 480, 4200);
    txtMunicipioFactoria = Dato(l, "txtMunicipioFactoria", 5650, 480, 2600);
    txtProvinciaFactoria = Dato(l, "txtProvinciaFactoria", 8300, 480, ancho - 8300);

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
    const double columna = ancho / Columnas;
    for (int c = 0; c < Columnas; ++c) {
        auto* t = grhCabeceraBalas->Agregar<Etiqueta>("lblBala" + std::to_string(c + 1), c * columna + 100,
                                                      50, columna - 200, 330);
        t->Caption = "BALA Nº";
        t->Font = Fuente{"Arial", 9, true};
        t->Alignment = Alineacion::Centro;
        t->Border = bordes::Todos;
    }

    Detail.Height = 400;
    Detail.ColumnCount = Columnas;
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
    txtTipoLote->Text = tipo == "0"   ? "FIBRA"
                        : tipo == "1" ? "FIBRA CON ALTO CONTENIDO EN IMPUREZAS"
                                      : "RESTOS MUESTRAS";
    txtGradoLote->Text = TextoDe(rsInforme, "Grado");
    txtSistemaDesmotado->Text = TextoDe(rsInforme, "SistemaDesmotado") == "0" ? "RODILLO" : "SIERRA";
}

void acrHojaLote::Detail_Format() {
    if (FaltanDatos()) {
        grhCabeceraBalas->RepetirEnPagina = false;
        return;
    }
    // Gin code, the bale's own stand and its five-digit number.
    txtNumeroBala->Text = TextoDe(rsEmpresa, "Codigo_Factoria") + TextoDe(rsInforme, "TrenDesmotadoBalas") +
                          TextoDe(rsInforme, "NumeroBala");
    rsInforme->MoveNext();
    Detail.PedirOtraPasada();
}

}  // namespace vexarep
