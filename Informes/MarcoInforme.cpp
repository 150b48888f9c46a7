/*
 * Gives every report design its common base: the queries behind its rows, the start of a run, the
 * shared page bands and the fitting of long names. A design's constructor builds controls through
 * the Crear functions and Rotulo, Dato and DatoNombre, which hand back pointers that later steps
 * fill with text. At run time ActiveReport_ReportStart rewinds the row sets and counters before
 * the design's own IniciarInforme. SiguienteFila then walks the rows, opening the next part of a
 * long listing when one is used up. The header fillers and ComponerCodigoSeguridad write to
 * controls that CrearCabeceraPagina must have made before.
 */
#include "Informes/MarcoInforme.h"

#include <algorithm>

#include "informes/Medidas.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

using namespace informes;

namespace vexarep {

namespace {

// The smallest size a name or an address is drawn in to fit its box.
constexpr double PuntosMinimosNombres = 6;
constexpr double PuntosMinimosTitulo = 9;

}  // namespace

// The tables are joined by equality in the WHERE, so a code without a match drops the row instead
// of leaving a name empty. Municipalities are matched by municipality and province code together,
// which keeps a municipality code from matching in another province.
std::string ConsultaEmpresa(FormaEmpresa forma) {
    const std::string cfg = "Configuracion_VEXA_Desmotadora.";
    // Municipios_Ine is joined twice here, by the company's codes for DesmotadoraMunicipio and by
    // the gin's for MunicipioFabrica. This form takes CP from Codigo_Postal_Factoria and does not
    // select Direccion_Factoria, so a design using it cannot read that column.
    if (forma == FormaEmpresa::CuatroTablas)
        return "SELECT Denominacion_Factoria, Codigo_Factoria, Campaña, Cif_Nif_Empresa, Nombre_Empresa, "
               "Direccion_Empresa, ProvinciaFactoria.Descripcion as DesmotadoraProvincia, "
               "MunicipioFactoria.Descripcion as DesmotadoraMunicipio, Codigo_Postal_Factoria as CP, " +
               cfg + "Codigo_Provincia as CodigoProvinciaFactoria, " + cfg +
               "Codigo_Ine_Municipio as CodigoMunicipioFactoria, MunicipioDesmotadora.Descripcion as "
               "MunicipioFabrica "
               "FROM Configuracion_VEXA_Desmotadora, Provincias as ProvinciaFactoria, Municipios_Ine as "
               "MunicipioFactoria, Municipios_Ine as MunicipioDesmotadora "
               "WHERE " +
               cfg + "Codigo_Provincia_Empresa = ProvinciaFactoria.Codigo_Provincia AND " + cfg +
               "Codigo_Ine_Municipio_Empresa = MunicipioFactoria.Codigo_Ine_Municipio AND " + cfg +
               "Codigo_Provincia_Empresa = MunicipioFactoria.Codigo_Provincia AND " + cfg +
               "Codigo_Ine_Municipio = MunicipioDesmotadora.Codigo_Ine_Municipio AND " + cfg +
               "Codigo_Provincia = MunicipioDesmotadora.Codigo_Provincia";
    // The suffix turns Codigo_Provincia into Codigo_Provincia_Empresa in the joins, and the
    // municipality code likewise; empty, it leaves the gin's own columns. The selected
    // CodigoProvinciaFactoria and CodigoMunicipioFactoria take no suffix, so they are the gin's
    // codes in both forms.
    const std::string sufijo = forma == FormaEmpresa::DireccionEmpresa ? "_Empresa" : "";
    return "SELECT Denominacion_Factoria, Codigo_Factoria, Campaña, Cif_Nif_Empresa, Nombre_Empresa, "
           "Direccion_Empresa, Direccion_Factoria, Codigo_Postal_Empresa as CP, "
           "ProvinciaFactoria.Descripcion as "
           "DesmotadoraProvincia, MunicipioFactoria.Descripcion as DesmotadoraMunicipio, " +
           cfg + "Codigo_Provincia as CodigoProvinciaFactoria, " + cfg +
           "Codigo_Ine_Municipio as CodigoMunicipioFactoria "
           "FROM Configuracion_VEXA_Desmotadora, Provincias as ProvinciaFactoria, Municipios_Ine as "
           "MunicipioFactoria "
           "WHERE " +
           cfg + "Codigo_Provincia" + sufijo + " = ProvinciaFactoria.Codigo_Provincia AND " + cfg +
           "Codigo_Ine_Municipio" + sufijo + " = MunicipioFactoria.Codigo_Ine_Municipio AND " + cfg +
           "Codigo_Provincia" + sufijo + " = MunicipioFactoria.Codigo_Provincia";
}

// The picture is loaded from the Qt resources on the first call and the same image serves every
// later one.
const QImage& LogoAutoridad() {
    static const QImage logo(QStringLiteral(":/informes/logo_autoridad.png"));
    return logo;
}

// The connection is kept as a plain pointer and not owned. It must outlive the report, because
// parts of a listing are still queried through it while the report runs.
MarcoInforme::MarcoInforme(ado::Connection& conexion) : conexion_(&conexion) {
    // A4 as the designs are stored; every design lays its bands out inside these margins.
    PageSettings.PaperSize = QPageSize::A4;
    PageSettings.Orientation = Orientacion::Vertical;
    // 720 twips are half an inch. A4 is about 11906 twips wide, which leaves 10466 between the
    // margins; the fixed positions of the page header and footer end at that width (7150 + 3316,
    // 9900 + 566).
    PageSettings.TopMargin = PageSettings.BottomMargin = 720;
    PageSettings.LeftMargin = PageSettings.RightMargin = 720;
}

// Each call opens a row set of its own, so moving through one report's rows does not move
// another's. The static cursor matters to SiguienteFila, which compares RecordCount with
// AbsolutePosition.
RecordsetInforme AbrirConsultaInforme(ado::Connection& conexion, const std::string& sql) {
    auto rs = std::make_shared<ado::Recordset>();
    rs->Open(sql, conexion, ado::adOpenStatic, ado::adLockReadOnly);
    return rs;
}

RecordsetInforme MarcoInforme::AbrirConsulta(const std::string& sql) const {
    return AbrirConsultaInforme(*conexion_, sql);
}

// Nothing is read here. The function is first called, with nullptr, when the run starts, so it
// must be set before then.
void MarcoInforme::LeerPorTramos(ConsultaTramo consulta) {
    tramo_ = std::move(consulta);
}

// A part shorter than FilasPorTramo is taken as the last one. With 1000, a part of 1000 rows at
// row 1000 opens the next part, while one of 400 rows at row 400 just moves to Eof. If the total
// is an exact multiple, one more query returns no rows and ends the listing. The statement must
// therefore yield FilasPorTramo rows while that many remain; with a smaller limit the listing
// would stop after its first part.
void MarcoInforme::SiguienteFila() {
    if (!rsInforme) return;
    // SinFila is tested before the position, so AbsolutePosition is read only when there is a
    // current row.
    const bool ultimaDeTramoLleno = tramo_ && !SinFila(rsInforme) &&
                                    rsInforme->RecordCount() >= static_cast<long>(FilasPorTramo) &&
                                    rsInforme->AbsolutePosition() == rsInforme->RecordCount();
    if (!ultimaDeTramoLleno) {
        rsInforme->MoveNext();
        return;
    }
    // The next statement is built from the last row's key, so it has to be made and opened before
    // the current part is closed.
    RecordsetInforme siguiente = AbrirConsulta(tramo_(rsInforme.get()));
    rsInforme->Close();
    rsInforme = std::move(siguiente);
}

// The order of the tests matters: Eof and Bof are asked only of a row set that exists and is open.
bool MarcoInforme::SinFila(const RecordsetInforme& rs) {
    return !rs || !rs->Abierto() || rs->Eof() || rs->Bof();
}

// A report without a row set raises an ErrorVB here instead of dereferencing a null pointer; an
// absent row or column is left to the row set itself.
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
    // A listing read by parts ends a run on its last part, so rewinding would not bring back the
    // first rows. The first part is queried again on each run, replacing whatever rsInforme held.
    if (tramo_) {
        if (rsInforme) rsInforme->Close();
        rsInforme.reset();  // the part before is let go before the first is read
        rsInforme = AbrirConsulta(tramo_(nullptr));
    }
    // An empty row set has both Eof and Bof set, and MoveFirst on it would raise an error. One
    // that was read to its end has only Eof set and is rewound.
    for (auto* rs : {&rsInforme, &rsEmpresa})
        if (*rs && (*rs)->Abierto() && !((*rs)->Eof() && (*rs)->Bof())) (*rs)->MoveFirst();
    // Called last, so that the design finds the counters reset and the row sets on their first
    // row.
    IniciarInforme();
}

// The section keeps the control; the pointer returned is for setting it further and must not be
// deleted.
Etiqueta* MarcoInforme::Rotulo(Seccion& s, std::string nombre, std::string texto, double x, double y,
                               double ancho, double alto) {
    auto* l = s.Agregar<Etiqueta>(std::move(nombre), x, y, ancho, alto);
    l->Caption = std::move(texto);
    l->Font = Fuente{"Arial", 9, true};
    l->WordWrap = false;
    return l;
}

Campo* MarcoInforme::Dato(Seccion& s, std::string nombre, double x, double y, double ancho, double alto) {
    auto* c = s.Agregar<Campo>(std::move(nombre), x, y, ancho, alto);
    c->Font = Fuente{"Arial", 9, false};
    c->WordWrap = false;
    return c;
}

Campo* MarcoInforme::DatoNombre(Seccion& s, std::string nombre, double x, double y, double ancho,
                                double alto) {
    auto* c = Dato(s, std::move(nombre), x, y, ancho, alto);
    // DarSitioANombres passes over fields whose minimum size is not above zero, so this value is
    // also what allows the field to grow.
    c->PuntosMinimos = PuntosMinimosNombres;
    return c;
}

// Works in three steps: restore the designed layout, measure which names overflow, then open up
// room row by row. Names with the same Top form a row, and the row grows by its largest need. For
// two fields 280 high at Top 300 that need 420 and 560, the fields grow by 140 and 280, and what
// lies below 580 moves down by 280.
void MarcoInforme::DarSitioANombres(Seccion& s, const std::vector<Campo*>& campos) {
    auto [it, nuevo] = disenos_.try_emplace(&s);
    Diseno& d = it->second;
    // The layout is recorded on the first call for the band and reused from then on. Controls must
    // all be in place by then: one added later would be moved with each record but never put back.
    if (nuevo) {
        d.alto = s.Height;
        for (const auto& c : s.Controles()) {
            const auto* l = dynamic_cast<const Linea*>(c.get());
            d.lugares.push_back({c.get(), c->Top, c->Height, l ? l->Y1 : 0, l ? l->Y2 : 0});
        }
    }
    // Without this, the growth of one record would add to that of the next.
    s.Height = d.alto;
    for (const auto& l : d.lugares) {
        l.control->Top = l.top;
        l.control->Height = l.alto;
        if (auto* linea = dynamic_cast<Linea*>(l.control)) {
            linea->Y1 = l.y1;
            linea->Y2 = l.y2;
        }
    }
    // What each name needs at its smallest size, by the rows of the band, top first.
    std::map<double, std::pair<double, double>> filas;  // top: bottom, growth
    std::vector<std::pair<Campo*, double>> crecen;
    for (Campo* c : campos) {
        // Hidden and empty fields need no room, so a record without a name keeps the designed
        // height.
        if (!c->Visible || c->Text.empty() || c->PuntosMinimos <= 0) continue;
        Fuente f = c->Font;
        f.puntos = c->PuntosMinimos;
        const double alto =
            static_cast<double>(PartirLineas(f, c->Text, c->Width, true).size()) * AltoLinea(f);
        // The half twip, here and in the comparisons below, absorbs rounding, so that a text or
        // edge that matches exactly is not taken as too large or misplaced.
        if (alto <= c->Height + 0.5) continue;
        crecen.emplace_back(c, alto - c->Height);
        auto& fila = filas[c->Top];
        fila.first = std::max(fila.first, c->Top + c->Height);
        fila.second = std::max(fila.second, alto - c->Height);
    }
    // Each field grows by its own need, while the controls around it use the growth of the whole
    // row.
    for (auto& [c, crece] : crecen) c->Height += crece;
    // From the lowest row up, so that a row's bottom is still where it was designed.
    for (auto f = filas.rbegin(); f != filas.rend(); ++f) {
        const double arriba = f->first, abajo = f->second.first, crece = f->second.second;
        for (const auto& c : s.Controles()) {
            // The row's own grown fields already have their new height and stay in place. Grown
            // fields of a lower row are not skipped and move down like the rest.
            if (std::find_if(crecen.begin(), crecen.end(),
                             [&](const auto& n) { return n.first == c.get(); }) != crecen.end() &&
                c->Top == arriba)
                continue;
            // A rule wholly below the row moves; one that crosses the row's bottom has its lower
            // end pulled down. With the bottom at 580 and a growth of 140, a horizontal rule at
            // 600 goes to 740, and a vertical one from 0 to 600 then runs from 0 to 740.
            if (auto* l = dynamic_cast<Linea*>(c.get())) {
                if (std::min(l->Y1, l->Y2) >= abajo - 0.5) {
                    l->Y1 += crece;
                    l->Y2 += crece;
                    l->Top += crece;
                } else if (std::max(l->Y1, l->Y2) >= abajo - 0.5) {
                    (l->Y1 > l->Y2 ? l->Y1 : l->Y2) += crece;
                    l->Height += crece;
                }
            } else if (c->Top >= abajo - 0.5) {
                c->Top += crece;
            } else if (dynamic_cast<Caja*>(c.get()) && c->Top <= arriba &&
                       c->Top + c->Height >= abajo - 0.5) {
                // A frame that starts at or above the row and reaches its bottom is stretched to
                // keep enclosing it. Other controls beside the row keep their place and size.
                c->Height += crece;
            }
        }
        // Added once per row, so the band grows by the sum of its rows' growths.
        s.Height += crece;
    }
}

void MarcoInforme::CrearListado(Seccion& cabecera, const std::vector<ColumnaListado>& columnas, double arriba,
                                double altoRotulo) {
    constexpr double Margen = 60;
    // Makes room for the captions and 30 twips more, without shrinking a header that is already
    // taller: the default values need 150 + 320 + 30 = 500.
    cabecera.Height = std::max(cabecera.Height, arriba + altoRotulo + 30);
    Detail.Height = 300;
    Detail.AccionPorDefecto = Accion::SiguienteRegistro;
    double x = 0;
    for (std::size_t i = 0; i < columnas.size(); ++i) {
        const auto& c = columnas[i];
        const std::string n = std::to_string(i + 1);
        // Width 0 takes what is left of the page, so it belongs on the last column: after widths
        // of 2000 and 3000 on a usable width of 10466 it gives 5466, and a further column would
        // start at the right edge.
        const double ancho = c.ancho > 0 ? c.ancho : AnchoUtil() - x;
        auto* r = Rotulo(cabecera, "lblColumna" + n, c.rotulo, x, arriba, ancho, altoRotulo);
        r->WordWrap = altoRotulo > 320;
        r->Alignment = Alineacion::Centro;
        r->Border = bordes::Todos;
        // The field is inset by Margen on both sides to keep its text off the rules: a column of
        // 2000 holds a field of 1880.
        auto* d = Dato(Detail, c.campo, x + Margen, 20, ancho - 2 * Margen, 260);
        d->Alignment = c.alineacion;
        if (c.destino) *c.destino = d;
        Detail.Agregar<Linea>("linColumna" + n, x, 0, x, Detail.Height);
        x += ancho;
    }
    // Each column drew the rule at its left edge; this one closes the last column on the right,
    // where x is now the total width.
    Detail.Agregar<Linea>("linColumna" + std::to_string(columnas.size() + 1), x, 0, x, Detail.Height);
    Detail.Agregar<Linea>("linDetalle", 0, Detail.Height, x, Detail.Height);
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
    txtCabeceraNombreFactoria->PuntosMinimos = PuntosMinimosNombres;

    lblNombreInforme = PageHeader.Agregar<Etiqueta>("lblNombreInforme", 0, 650, 7000, 600);
    lblNombreInforme->Caption = o.titulo;
    lblNombreInforme->Font = Fuente{"Arial", 14, true};
    lblNombreInforme->Alignment = Alineacion::Centro;
    lblNombreInforme->Border = bordes::Todos;
    // A long title is drawn smaller, on two lines, rather than cut by its box.
    lblNombreInforme->PuntosMinimos = PuntosMinimosTitulo;

    PageHeader.Agregar<Caja>("shpCabeceraDerecha", 7150, 0, 3316, 1250);
    // Without `oficial` the frame stays empty and the three pointers set here stay null, so such a
    // design must not call ComponerCodigoSeguridad.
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
    // The name doubles as the switch: a design asks for the notice by naming its label.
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
    // The engine fills this number from its own page count; ContadorPaginas plays no part in it.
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

// Writes through the pointers set by CrearCabeceraPagina without testing them, so that must have
// been called first.
void MarcoInforme::RellenarCabeceraPagina(const std::string& fecha) {
    lblCodigoFactoria->Caption = TextoDe(rsEmpresa, "Codigo_Factoria");
    txtCabeceraNombreFactoria->Text = TextoDe(rsEmpresa, "Denominacion_Factoria");
    txtFechaCabecera->Text = fecha;
}

// For example, campaign 2015, factory code 123 and type "4" give "151234".
std::string MarcoInforme::PrefijoNumeroDocumento(const std::string& tipoDocumento) const {
    return vb::Right(TextoDe(rsEmpresa, "Campaña"), 2) + TextoDe(rsEmpresa, "Codigo_Factoria") +
           tipoDocumento;
}

// Appends four digits to the code: with ContadorPaginas 3 and ContadorPies 2 the suffix is "0302".
// Each call advances ContadorPaginas, so it must run once per printed page; ContadorPies advances
// only through ContarPie.
void MarcoInforme::ComponerCodigoSeguridad() {
    // From the hundredth footer on the counters no longer fit their two digits.
    if (ContadorPies >= 100) {
        // The fixed "0000" keeps the suffix at four digits, and the page counter is no longer
        // advanced.
        barCodigoSeguridad->Text = CodigoSeguridadInforme + "0000";
    } else {
        barCodigoSeguridad->Text = CodigoSeguridadInforme + vb::Format(vb::Variant(ContadorPaginas), "00") +
                                   vb::Format(vb::Variant(ContadorPies), "00");
        ++ContadorPaginas;
    }
}

}  // namespace vexarep
