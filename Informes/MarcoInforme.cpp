#include "Informes/MarcoInforme.h"

#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

using namespace informes;

namespace vexarep {

const QImage& LogoAutoridad() {
    static const QImage logo(QStringLiteral(":/informes/logo_autoridad.png"));
    return logo;
}

MarcoInforme::MarcoInforme(ado::Connection& conexion) : conexion_(&conexion) {
    // A4 as the designs are stored; every design lays its bands out inside these margins.
    PageSettings.PaperSize = QPageSize::A4;
    PageSettings.Orientation = Orientacion::Vertical;
    PageSettings.TopMargin = PageSettings.BottomMargin = 720;
    PageSettings.LeftMargin = PageSettings.RightMargin = 720;
}

RecordsetInforme AbrirConsultaInforme(ado::Connection& conexion, const std::string& sql) {
    auto rs = std::make_shared<ado::Recordset>();
    rs->Open(sql, conexion, ado::adOpenStatic, ado::adLockReadOnly);
    return rs;
}

RecordsetInforme MarcoInforme::AbrirConsulta(const std::string& sql) const {
    return AbrirConsultaInforme(*conexion_, sql);
}

bool MarcoInforme::SinFila(const RecordsetInforme& rs) {
    return !rs || !rs->Abierto() || rs->Eof() || rs->Bof();
}

const vb::Variant& MarcoInforme::Valor(const RecordsetInforme& rs, std::string_view columna) {
    if (!rs) throw vb::ErrorVB(ado::errores::Cerrado, "Informes", "El informe no tiene sus filas.");
    return (*rs)[columna];
}

std::string MarcoInforme::TextoDe(const RecordsetInforme& rs, std::string_view columna) {
    return vb::Texto(Valor(rs, columna));
}

void MarcoInforme::ActiveReport_ReportStart() {
    ContadorPaginas = 1;
    ContadorPies = 0;
    for (auto* rs : {&rsInforme, &rsEmpresa})
        if (*rs && (*rs)->Abierto() && !((*rs)->Eof() && (*rs)->Bof())) (*rs)->MoveFirst();
    IniciarInforme();
}

void MarcoInforme::CrearCabeceraPagina(const OpcionesCabecera& o) {
    PageHeader.Height = 2050;

    lblCodigoFactoria = PageHeader.Agregar<Etiqueta>("lblCodigoFactoria", 0, 0, 1000, 550);
    lblCodigoFactoria->Font = Fuente{"Arial", 16, true};
    lblCodigoFactoria->Alignment = Alineacion::Centro;
    lblCodigoFactoria->Border = bordes::Todos;

    txtCabeceraNombreFactoria = PageHeader.Agregar<Campo>("txtCabeceraNombreFactoria", 1100, 0, 5900, 550);
    txtCabeceraNombreFactoria->Font = Fuente{"Arial", 12, true};
    txtCabeceraNombreFactoria->Alignment = Alineacion::Centro;
    txtCabeceraNombreFactoria->Border = bordes::Todos;

    lblNombreInforme = PageHeader.Agregar<Etiqueta>("lblNombreInforme", 0, 650, 7000, 600);
    lblNombreInforme->Caption = o.titulo;
    lblNombreInforme->Font = Fuente{"Arial", 14, true};
    lblNombreInforme->Alignment = Alineacion::Centro;
    lblNombreInforme->Border = bordes::Todos;

    PageHeader.Agregar<Caja>("shpCabeceraDerecha", 7150, 0, 3316, 1250);
    if (o.oficial) {
        barNumeroDocumento = PageHeader.Agregar<CodigoBarras>("barNumeroDocumento", 7250, 60, 3116, 380);
        txtNumeroDocumentoCabecera =
            PageHeader.Agregar<Campo>("txtNumeroDocumentoCabecera", 7250, 450, 3116, 250);
        txtNumeroDocumentoCabecera->Font = Fuente{"Arial", 8, false};
        txtNumeroDocumentoCabecera->Alignment = Alineacion::Centro;
        barCodigoSeguridad = PageHeader.Agregar<CodigoBarras>("barCodigoSeguridad", 7250, 760, 3116, 380);
    }

    auto* fecha = PageHeader.Agregar<Etiqueta>("Label49", 7150, 1320, 1200, 260);
    fecha->Caption = "Fecha:";
    fecha->Font = Fuente{"Arial", 9, true};
    txtFechaCabecera = PageHeader.Agregar<Campo>("txtFechaCabecera", 7150, 1580, 1800, 330);
    txtFechaCabecera->Alignment = Alineacion::Centro;
    txtFechaCabecera->Border = bordes::Todos;
}

void MarcoInforme::CrearPiePagina(const OpcionesPie& o) {
    PageFooter.Height = 1000;
    PageFooter.Agregar<Linea>("linPie", 0, 40, AnchoUtil(), 40);
    if (o.logo) {
        imgLogoTesmar = PageFooter.Agregar<Imagen>("imgLogoTesmar", 0, 100, 1300, 860);
        imgLogoTesmar->Picture = LogoAutoridad();
        imgLogoTesmar->SizeMode = AjusteImagen::Ampliar;
    }
    if (!o.nombreAvisoFirma.empty()) {
        auto* aviso = PageFooter.Agregar<Etiqueta>(o.nombreAvisoFirma, 1500, 380, 5100, 300);
        aviso->Caption = "Se deberán firmar todas las páginas de este documento.";
        aviso->Font = Fuente{"Arial", 8, false, true};
        aviso->Alignment = Alineacion::Centro;
    }
    const Fuente pie{"Arial", 8, false};
    auto* producto = PageFooter.Agregar<Etiqueta>("Label51", 6700, 380, 1900, 300);
    producto->Caption = o.producto;
    producto->Font = pie;
    producto->Alignment = Alineacion::Derecha;
    auto* pag = PageFooter.Agregar<Etiqueta>("Label52", 8700, 380, 450, 300);
    pag->Caption = "Pag.";
    pag->Font = pie;
    txtNumeroPagina = PageFooter.Agregar<Campo>(o.campoPagina, 9150, 380, 550, 300);
    txtNumeroPagina->Resumen = ResumenCampo::NumeroPagina;
    txtNumeroPagina->Font = pie;
    txtNumeroPagina->Alignment = Alineacion::Derecha;
    auto* barra = PageFooter.Agregar<Etiqueta>("Label105", 9700, 380, 200, 300);
    barra->Caption = "/";
    barra->Font = pie;
    barra->Alignment = Alineacion::Centro;
    if (o.totalPaginas) {
        txtPaginasTotales = PageFooter.Agregar<Campo>(o.campoTotal, 9900, 380, 566, 300);
        txtPaginasTotales->Resumen = ResumenCampo::TotalPaginas;
        txtPaginasTotales->Font = pie;
    }
}

void MarcoInforme::RellenarCabeceraPagina(const std::string& fecha) {
    lblCodigoFactoria->Caption = TextoDe(rsEmpresa, "Codigo_Factoria");
    txtCabeceraNombreFactoria->Text = TextoDe(rsEmpresa, "Denominacion_Factoria");
    txtFechaCabecera->Text = fecha;
}

std::string MarcoInforme::PrefijoNumeroDocumento(const std::string& tipoDocumento) const {
    return vb::Right(TextoDe(rsEmpresa, "Campaña"), 2) + TextoDe(rsEmpresa, "Codigo_Factoria") +
           tipoDocumento;
}

void MarcoInforme::ComponerCodigoSeguridad() {
    // From the hundredth footer on the counters no longer fit their two digits.
    if (ContadorPies >= 100) {
        barCodigoSeguridad->Text = CodigoSeguridadInforme + "0000";
    } else {
        barCodigoSeguridad->Text = CodigoSeguridadInforme + vb::Format(vb::Variant(ContadorPaginas), "00") +
                                   vb::Format(vb::Variant(ContadorPies), "00");
        ++ContadorPaginas;
    }
}

}  // namespace vexarep
