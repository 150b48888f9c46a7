/*
 * Lays out a report as bands of drawing primitives, either on pages or, for a nested run, on one
 * strip of unlimited height. Correr drives the run: it reads one record ahead, opens and closes
 * groups as their keys change, and sends sections through Formatear, Consumir and Colocar. Colocar
 * measures a band, breaks the page where needed and passes the drawn primitives to Emitir, which
 * shifts and stores them. These steps share the cursor y_, the bottom limite_ and the flags
 * conContenido_, repetirPendiente_ and saltoPendiente_, which EmpezarPagina sets anew. The report
 * object carries the current record and page number that the events see, so the order of the calls
 * matters.
 */
#include "informes/Motor.h"

#include <algorithm>
#include <cmath>

#include "informes/Medidas.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"

namespace informes {

namespace {

// Guards against a design that never lets the report end.
constexpr long MaxPasadasSinAvance = 10'000'000;
// Stops the other endless case: a report that keeps printing resets the pass count in Emitir and
// would never reach the limit above.
constexpr int MaxPaginas = 100'000;
constexpr long ErrorCampoNoEncontrado = 3265;

vb::ErrorVB ErrorInforme(const Informe& inf, const std::string& texto) {
    return vb::ErrorVB(vb::errores::LlamadaNoValida, "informes",
                       "Informe \"" + inf.DocumentName + "\": " + texto);
}

// Tells whether a group key stayed the same. Null and empty count as one value, different from any
// other; values that cannot be compared count as different, so they start a new group instead of
// ending the run.
bool MismoValor(const vb::Variant& a, const vb::Variant& b) {
    bool na = a.esNull() || a.esEmpty(), nb = b.esNull() || b.esEmpty();
    if (na || nb) return na == nb;
    if (a == b) return true;
    try {
        return vb::Comparar(a, b) == 0;
    } catch (const vb::ErrorVB&) {
        return false;
    }
}

// Marks a section as the one being formatted and puts the previous one back on leaving, also when
// an event throws. Keeping the previous pointer instead of clearing it lets the marks nest.
struct EnFormato {
    Seccion*& actual;
    Seccion* previo;
    EnFormato(Seccion*& a, Seccion* s) : actual(a), previo(a) { actual = s; }
    ~EnFormato() { actual = previo; }
};

// A report or page header or footer the design left without height or controls takes no part in
// the layout (its events still run).
bool Vacia(const Seccion& s) {
    const auto t = s.Tipo();
    const bool opcional = t == TipoSeccion::CabeceraInforme || t == TipoSeccion::PieInforme ||
                          t == TipoSeccion::CabeceraPagina || t == TipoSeccion::PiePagina;
    return opcional && s.Height <= 0 && s.Controles().empty();
}

QSizeF TamanoPapelVertical(const ConfiguracionPagina& p) {
    // Explicit sides win over the named size just when both are positive.
    if (p.PaperWidth > 0 && p.PaperHeight > 0) return {p.PaperWidth, p.PaperHeight};
    // The paper's own units, not whole points: A4 is 11906 x 16838 twips.
    QPageSize tam(p.PaperSize);
    // With 25.4 mm to the inch, the 210 mm of A4 give 210 * 1440 / 25.4 = 11905.5 twips; going
    // through whole points (595) would give 11900.
    QSizeF d = tam.definitionSize();
    switch (tam.definitionUnits()) {
        case QPageSize::Millimeter:
            return d * (TwipsPorPulgada / 25.4);
        case QPageSize::Inch:
            return d * TwipsPorPulgada;
        default:
            return tam.size(QPageSize::Point) * TwipsPorPunto;
    }
}

}  // namespace

double AnchoPapel(const ConfiguracionPagina& p) {
    QSizeF t = TamanoPapelVertical(p);
    return p.Orientation == Orientacion::Horizontal ? t.height() : t.width();
}

double AltoPapel(const ConfiguracionPagina& p) {
    QSizeF t = TamanoPapelVertical(p);
    return p.Orientation == Orientacion::Horizontal ? t.width() : t.height();
}

// A nested run writes its warnings into its parent's list, so the parent must outlive it. The
// outermost run points into its own doc_, so a Motor must stay where it was built.
Motor::Motor(Informe& inf, bool paginado, double ancho, const Motor* padre)
    : inf_(inf),
      paginado_(paginado),
      ancho_(ancho),
      padre_(padre),
      avisos_(padre ? padre->avisos_ : &doc_.avisos) {}

Documento Motor::Paginar(Informe& inf) {
    Motor m(inf, true, 0, nullptr);
    m.Correr();
    // The name is read after the run, so a change made by an event counts.
    m.doc_.nombre = inf.DocumentName;
    return std::move(m.doc_);
}

int Motor::Paginar(Informe& inf, const EntregaPagina& entregar, std::vector<std::string>& avisos) {
    Motor m(inf, true, 0, nullptr);
    // Just the pointer is kept, which is enough because the run ends before this call returns. If
    // Correr throws, nothing is added to the caller's avisos.
    m.entregar_ = &entregar;
    m.Correr();
    avisos.insert(avisos.end(), m.doc_.avisos.begin(), m.doc_.avisos.end());
    return m.pagina_;
}

// ---------------------------------------------------------------------------------------------
// Records and groups

void Motor::Correr() {
    inf_.RestaurarDiseno();
    // A nested run takes over the parent's page numbers and final-pass flag, since it starts no
    // pages of its own to set them.
    if (padre_) {
        inf_.paginaActual_ = padre_->inf_.paginaActual_;
        inf_.totalPaginas_ = padre_->inf_.totalPaginas_;
        inf_.pasadaFinal_ = padre_->inf_.pasadaFinal_;
    }
    abiertos_.assign(inf_.grupos_.size(), false);
    if (inf_.DataSource) inf_.DataSource->Reiniciar();

    inf_.ActiveReport_ReportStart();
    inf_.ActiveReport_DataInitialize();
    // Whatever the start events left in LayoutAction is replaced by the default. The usable width
    // is read after those events too, so page settings changed there count; an unpaged run keeps
    // the width it was given.
    for (auto* s : inf_.Secciones()) s->LayoutAction = s->AccionPorDefecto;
    if (paginado_) ancho_ = inf_.AnchoUtil();

    vb::Coleccion actual;
    bool hay = Leer(actual);
    inf_.Fields = actual;
    hayRegistro_ = hay;

    // The first record is already in Fields, so the first page header can print bound values. The
    // page header comes out above the report header.
    if (paginado_) EmpezarPagina();
    Procesar(inf_.ReportHeader, -1);
    const int n = static_cast<int>(inf_.grupos_.size());
    // The loop stops at the first group with a key, even if deeper ones have none: for keys "",
    // "Cliente", "" just level 0 shows.
    if (!hay) {
        // No record: the groups without key still show their header and footer.
        for (int lvl = 0; lvl < n && inf_.grupos_[static_cast<std::size_t>(lvl)].Cabecera->DataField.empty();
             ++lvl) {
            Procesar(*inf_.grupos_[static_cast<std::size_t>(lvl)].Cabecera, lvl);
            abiertos_[static_cast<std::size_t>(lvl)] = true;
        }
        CerrarGrupos(0);
    } else {
        AbrirGrupos(0);
        // One record is read ahead to learn which groups end. Leer may go through FetchData, which
        // works on inf_.Fields, so the current record is put back before footers run, and the new
        // one is set before headers run.
        while (true) {
            BucleDetalle();
            vb::Coleccion siguiente;
            bool haySiguiente = Leer(siguiente);
            inf_.Fields = actual;  // the footers of the ending groups see their last record
            if (!haySiguiente) break;
            int nivel = PrimerNivelCambiado(actual, siguiente);
            if (nivel < n) CerrarGrupos(nivel);
            actual = std::move(siguiente);
            inf_.Fields = actual;
            if (nivel < n) AbrirGrupos(nivel);
        }
        CerrarGrupos(0);
    }
    Procesar(inf_.ReportFooter, -1);
    if (paginado_) {
        TerminarPagina();
    } else {
        // The columns are closed first because y_ stays at the top of the column block until then.
        CerrarColumnas();
        contenido_.alto = y_;
    }
    inf_.ActiveReport_ReportEnd();
}

bool Motor::Leer(vb::Coleccion& fila) {
    if (inf_.DataSource) return inf_.DataSource->Siguiente(fila);
    if (unRegistro_) {
        bool primero = !leido_;
        leido_ = true;
        return primero;
    }
    // The flag is lowered before the event and looked at after it, to learn whether anything
    // answered.
    inf_.fetchSinAtender_ = false;
    bool eof = false;
    inf_.ActiveReport_FetchData(eof);
    if (inf_.fetchSinAtender_) {
        // Neither rows nor FetchData: one record, the design walks its own rows.
        unRegistro_ = true;
        // With both flags set, the next call takes the branch above and reports the end.
        leido_ = true;
        fila.Vaciar();
        return true;
    }
    if (eof) return false;
    fila = inf_.Fields;
    return true;
}

// Returns the outermost level whose key changed, or the number of groups when none did. Groups
// without key never start a break themselves but close with an outer one: with keys A and B, a
// change in B alone gives 1, a change in A gives 0 and closes both.
int Motor::PrimerNivelCambiado(const vb::Coleccion& a, const vb::Coleccion& b) const {
    const int n = static_cast<int>(inf_.grupos_.size());
    for (int lvl = 0; lvl < n; ++lvl) {
        const std::string& clave = inf_.grupos_[static_cast<std::size_t>(lvl)].Cabecera->DataField;
        if (!clave.empty() && !MismoValor(a.Obtener(clave), b.Obtener(clave))) return lvl;
    }
    return n;
}

// Binds the fields and then runs Format, in that order, so the event sees the record's values and
// can replace them.
void Motor::Formatear(Seccion& s) {
    EnFormato marca(inf_.enFormato_, &s);
    for (auto& c : s.controles_) {
        auto* campo = dynamic_cast<Campo*>(c.get());
        if (!campo || campo->DataField.empty()) continue;
        if (!hayRegistro_) {  // no record at all: bound fields print empty
            campo->Asignar(vb::Null);
            continue;
        }
        if (!inf_.Fields.Contiene(campo->DataField))
            throw vb::ErrorVB(ErrorCampoNoEncontrado, "informes",
                              "Informe \"" + inf_.DocumentName + "\": el campo de datos \"" +
                                  campo->DataField + "\" del control \"" + campo->Name +
                                  "\" no está en el registro.");
        campo->Asignar(inf_.Fields.Obtener(campo->DataField));
    }
    if (s.Format) s.Format();
}

// Takes the actions asked for in this pass and restores the default, so a request made in Format
// counts once. It also drops the mark of a section formatted beforehand, so the next detail pass
// formats it again.
unsigned Motor::Consumir(Seccion& s) {
    unsigned a = s.LayoutAction;
    s.LayoutAction = s.AccionPorDefecto;
    s.formateadaFuera_ = false;
    return a;
}

// Formatting happens even when nothing is printed, because Format may have effects the report
// relies on. Level -1 is for the report header and footer, which do not bring repeated group
// headers onto the page.
void Motor::Procesar(Seccion& s, int nivel) {
    Formatear(s);
    unsigned a = Consumir(s);
    if ((a & Accion::Imprimir) && s.Visible && !Vacia(s)) Colocar(s, nivel, a & Accion::Mover);
}

void Motor::AbrirGrupos(int desde) {
    for (std::size_t lvl = static_cast<std::size_t>(desde); lvl < inf_.grupos_.size(); ++lvl) {
        Procesar(*inf_.grupos_[lvl].Cabecera, static_cast<int>(lvl));
        abiertos_[lvl] = true;
    }
}

// Closes groups from the innermost out to `hasta`, skipping those that are not open. A footer
// without SiguienteRegistro in its action keeps its group going.
void Motor::CerrarGrupos(int hasta) {
    const int n = static_cast<int>(inf_.grupos_.size());
    for (int lvl = n - 1; lvl >= hasta; --lvl) {
        auto l = static_cast<std::size_t>(lvl);
        if (!abiertos_[l]) continue;
        Seccion& pie = *inf_.grupos_[l].Pie;
        Formatear(pie);
        unsigned a = Consumir(pie);
        if ((a & Accion::Imprimir) && pie.Visible) Colocar(pie, lvl, a & Accion::Mover);
        if (a & Accion::SiguienteRegistro) {
            abiertos_[l] = false;
            continue;
        }
        // The footer asks for its group again: header, more Detail passes, footer.
        Avanzo();
        AbrirGrupos(lvl);
        BucleDetalle();
        // The decrement makes this n - 1, so closing starts again from the innermost group. With
        // three groups and a footer at level 1 asking again, headers 1 and 2 and the detail run,
        // then footers 2 and 1.
        lvl = n;
    }
}

// Runs the detail for one record until its action includes SiguienteRegistro, so a design can
// print many rows for a record. If the detail was already formatted, the first pass uses that
// result, since formatting twice would run its Format event twice.
void Motor::BucleDetalle() {
    Seccion& d = inf_.Detail;
    const int n = static_cast<int>(inf_.grupos_.size());
    while (true) {
        if (!d.formateadaFuera_) {
            d.LayoutAction = d.AccionPorDefecto;
            Formatear(d);
        }
        unsigned a = Consumir(d);
        if ((a & Accion::Imprimir) && d.Visible) Colocar(d, n, a & Accion::Mover);
        if (a & Accion::SiguienteRegistro) break;
        Avanzo();
    }
}

// Counts passes since the last emitted band; Emitir sets the count back to zero.
void Motor::Avanzo() {
    if (++sinAvance_ > MaxPasadasSinAvance)
        throw ErrorInforme(inf_,
                           "la sección \"" + inf_.Detail.Name + "\" pide pasadas sin fin sin imprimir nada.");
}

// ---------------------------------------------------------------------------------------------
// Pages

void Motor::EmpezarPagina() {
    if (pagina_ >= MaxPaginas)
        throw ErrorInforme(inf_, "pasa de " + std::to_string(MaxPaginas) + " páginas.");
    const auto& ps = inf_.PageSettings;
    Pagina p;
    p.ancho = AnchoPapel(ps);
    p.alto = AltoPapel(ps);
    doc_.paginas.push_back(std::move(p));
    // The number is raised before PageStart so that the event sees the page it belongs to. Margins
    // are read after the event, so a change made there counts for this page.
    ++pagina_;
    inf_.paginaActual_ = pagina_;
    inf_.ActiveReport_PageStart();

    x0_ = ps.LeftMargin;
    ancho_ = inf_.AnchoUtil();
    y_ = ps.TopMargin;
    // The visible footer's height is kept free: on a sheet 16838 high with a bottom margin of 1440
    // and a footer of 300, the body ends at 15098.
    limite_ = AltoPapel(ps) - ps.BottomMargin - (inf_.PageFooter.Visible ? inf_.PageFooter.Height : 0);
    // The page header does not count as content. Page breaks ask for conContenido_, so a band too
    // tall for a fresh page is placed there instead of causing one blank page after another.
    conContenido_ = false;
    repetirPendiente_ = false;
    saltoPendiente_ = false;

    Seccion& ph = inf_.PageHeader;
    Formatear(ph);
    unsigned a = Consumir(ph);
    if ((a & Accion::Imprimir) && ph.Visible && !Vacia(ph)) {
        Medida m = Medir(ph, ancho_);
        if (ph.BeforePrint) ph.BeforePrint();
        std::vector<BandaColocada> sub;
        auto el = Dibujar(ph, m, sub);
        Emitir(ph, el, sub, x0_, y_, ancho_, m.alto, 0, std::numeric_limits<double>::infinity());
        if (a & Accion::Mover) y_ += m.alto;
        if (ph.AfterPrint) ph.AfterPrint();
    }
    yInicio_ = y_;
    repetirPendiente_ = true;
}

void Motor::TerminarPagina() {
    // The column block must be closed here, because its state holds positions on this page.
    CerrarColumnas();
    Seccion& pf = inf_.PageFooter;
    Formatear(pf);
    unsigned a = Consumir(pf);
    if ((a & Accion::Imprimir) && pf.Visible && !Vacia(pf)) {
        const auto& ps = inf_.PageSettings;
        Medida m = Medir(pf, ancho_);
        if (pf.BeforePrint) pf.BeforePrint();
        std::vector<BandaColocada> sub;
        auto el = Dibujar(pf, m, sub);
        // The design height is used, as in limite_, so the footer starts where the body's room
        // ends unless an event changed the heights or margins.
        double y = AltoPapel(ps) - ps.BottomMargin - pf.Height;
        Emitir(pf, el, sub, x0_, y, ancho_, m.alto, 0, std::numeric_limits<double>::infinity());
        if (pf.AfterPrint) pf.AfterPrint();
    }
    inf_.ActiveReport_PageEnd();
    // The page is moved out of doc_, so finished pages do not pile up. This comes after the footer
    // and PageEnd, when nothing more is drawn on it.
    if (entregar_) {
        Pagina hecha = std::move(doc_.paginas.back());
        doc_.paginas.pop_back();
        (*entregar_)(std::move(hecha));
    }
    OlvidarAnchos();
}

void Motor::Saltar() {
    TerminarPagina();
    EmpezarPagina();
}

// Prints again, once per page, the headers of open groups outside `nivel` that ask for it. A
// footer at level 1 brings back header 0 alone, while the detail passes the number of groups and
// gets them all. conContenido_ is left as it was, so a page holding just repeated headers still
// counts as empty.
void Motor::Repetir(int nivel) {
    if (!repetirPendiente_ || nivel < 0) return;
    repetirPendiente_ = false;
    const int n = std::min(nivel, static_cast<int>(inf_.grupos_.size()));
    for (int lvl = 0; lvl < n; ++lvl) {
        auto l = static_cast<std::size_t>(lvl);
        Seccion& c = *inf_.grupos_[l].Cabecera;
        if (!abiertos_[l] || !c.RepetirEnPagina) continue;
        Formatear(c);
        unsigned a = Consumir(c);
        if (!(a & Accion::Imprimir) || !c.Visible) continue;
        Medida m = Medir(c, ancho_);
        if (c.BeforePrint) c.BeforePrint();
        std::vector<BandaColocada> sub;
        auto el = Dibujar(c, m, sub);
        Emitir(c, el, sub, x0_, y_, ancho_, m.alto, 0, std::numeric_limits<double>::infinity());
        if (a & Accion::Mover) y_ += m.alto;
        if (c.AfterPrint) c.AfterPrint();
    }
}

// ---------------------------------------------------------------------------------------------
// Placing bands

void Motor::Colocar(Seccion& s, int nivel, bool mover) {
    const bool enColumnas = s.Tipo() == TipoSeccion::Detalle && s.ColumnCount > 1;
    Medida m = Medir(s, enColumnas ? AnchoColumna(s) : ancho_);
    if (paginado_) {
        // A break asked for after a band waits in saltoPendiente_ until another band comes, so the
        // last band of a report leaves no blank page behind it.
        bool antes = s.NewPage == NuevaPagina::Antes || s.NewPage == NuevaPagina::AntesYDespues;
        if ((antes || saltoPendiente_) && conContenido_) Saltar();
        saltoPendiente_ = false;
        Repetir(nivel);
    }
    if (enColumnas) {
        ColocarEnColumnas(s, m, mover);
    } else {
        CerrarColumnas();
        const double infinito = std::numeric_limits<double>::infinity();
        if (paginado_ && conContenido_ && y_ + m.alto > limite_) {
            const double libre = limite_ - y_;
            // KeepTogether forbids cutting just while the whole band would fit below the page
            // header; a taller band may be cut anyway. The band stays on this page if some cut
            // fits: with 2000 twips free, a cut at 800 will do, one at 2500 will not.
            const bool partible = !m.cortes.empty() && !(s.KeepTogether && m.alto <= limite_ - yInicio_);
            bool cabeAlgo = false;
            if (partible)
                for (double c : m.cortes) cabeAlgo = cabeAlgo || (c > 0.5 && c <= libre);
            if (!cabeAlgo) {
                Saltar();
                Repetir(nivel);
            }
        }
        if (s.BeforePrint) s.BeforePrint();
        std::vector<BandaColocada> sub;
        auto el = Dibujar(s, m, sub);
        double desde = 0;
        while (true) {
            const double resto = m.alto - desde;
            // The rest goes out in one piece when it fits, when there are no pages, or when there
            // is nowhere to cut it; in this last case it may run past limite_. Taking off `desde`
            // brings the uncut part up to the cursor: with y_ 1000 and desde 800 the shift is 200,
            // so an element at 900 lands at 1100.
            if (!paginado_ || resto <= limite_ - y_ || m.cortes.empty()) {
                Emitir(s, el, sub, x0_, y_ - desde, ancho_, resto, desde, infinito);
                if (!paginado_)
                    for (double c : m.cortes) contenido_.cortes.push_back(y_ + c);
                if (mover) y_ += resto;
                break;
            }
            // The band is cut between the instances of its subreport.
            double corte = -1;
            // Takes the lowest cut that still fits. The half twip keeps the cut just used from
            // being chosen again, which would give an empty piece.
            for (double c : m.cortes)
                if (c > desde + 0.5 && c - desde <= limite_ - y_) corte = std::max(corte, c);
            if (corte < 0) {
                // No cut fits: a fresh page is tried first. There conContenido_ is false, so the
                // next turn takes the first cut left, even if too tall, or the whole rest, and the
                // loop ends.
                if (conContenido_) {
                    Saltar();
                    Repetir(nivel);
                    continue;
                }
                for (double c : m.cortes)
                    if (c > desde + 0.5) {
                        corte = c;
                        break;
                    }
                if (corte < 0) {
                    Emitir(s, el, sub, x0_, y_ - desde, ancho_, resto, desde, infinito);
                    if (mover) y_ += resto;
                    break;
                }
            }
            Emitir(s, el, sub, x0_, y_ - desde, ancho_, corte - desde, desde, corte);
            y_ += corte - desde;
            desde = corte;
            conContenido_ = true;
            Saltar();
            Repetir(nivel);
        }
        conContenido_ = true;
        // Without pages, the bottom of a band becomes a place where the parent report may cut.
        if (!paginado_ && mover) contenido_.cortes.push_back(y_);
        if (s.AfterPrint) s.AfterPrint();
    }
    if (paginado_ && (s.NewPage == NuevaPagina::Despues || s.NewPage == NuevaPagina::AntesYDespues))
        saltoPendiente_ = true;
}

// Places one detail band in a block of columns that starts at y_ and lasts until CerrarColumnas.
// Without `mover` the position stays, and the next band falls on the same place.
void Motor::ColocarEnColumnas(Seccion& s, Medida& m, bool mover) {
    const int n = s.ColumnCount;
    const double w = AnchoColumna(s);
    const int niveles = static_cast<int>(inf_.grupos_.size());
    auto iniciar = [&] {
        col_ = Columnas{};
        col_.activas = true;
        col_.filaArriba = col_.arriba = col_.y = col_.fondo = y_;
    };
    auto nuevaPagina = [&] {
        Saltar();
        Repetir(niveles);
        iniciar();
    };
    if (!col_.activas) iniciar();

    double x, y;
    if (s.ColumnDirection == DireccionColumnas::TraviesaLuegoAbajo) {
        // A full row moves down by its tallest band: heights 300, 450 and 300 put the next row 450
        // lower.
        if (col_.columna >= n) {
            col_.filaArriba += col_.filaAlto;
            col_.filaAlto = 0;
            col_.columna = 0;
            if (!paginado_) contenido_.cortes.push_back(col_.filaArriba);
        }
        if (paginado_ && conContenido_ && col_.filaArriba + m.alto > limite_) {
            // At the left column and the top of the page a new page would gain nothing. In
            // mid-row, the band goes on in the first column of the new page.
            if (col_.columna > 0 || col_.filaArriba > yInicio_) nuevaPagina();
        }
        x = x0_ + col_.columna * (w + s.ColumnSpacing);
        y = col_.filaArriba;
        col_.filaAlto = std::max(col_.filaAlto, m.alto);
        if (mover) ++col_.columna;
    } else {
        // A column that already holds something passes on to the next one, and after the last
        // column to a new page.
        if (paginado_ && col_.y + m.alto > limite_ && col_.y > col_.arriba) {
            col_.columna++;
            col_.y = col_.arriba;
            if (col_.columna >= n) nuevaPagina();
        }
        // Here the block itself began too low on the page, for example under a group header, so
        // the next column would have no more room; a new page does.
        if (paginado_ && conContenido_ && col_.y + m.alto > limite_ && col_.y == col_.arriba &&
            col_.arriba > yInicio_)
            nuevaPagina();
        x = x0_ + col_.columna * (w + s.ColumnSpacing);
        y = col_.y;
        col_.fondo = std::max(col_.fondo, y + m.alto);
        if (mover) col_.y += m.alto;
    }
    if (s.BeforePrint) s.BeforePrint();
    std::vector<BandaColocada> sub;
    auto el = Dibujar(s, m, sub);
    Emitir(s, el, sub, x, y, w, m.alto, 0, std::numeric_limits<double>::infinity());
    conContenido_ = true;
    if (s.AfterPrint) s.AfterPrint();
}

void Motor::CerrarColumnas() {
    if (!col_.activas) return;
    // The block ends at the lower of the last row and the deepest column. The direction not in use
    // leaves its value at the block's top, so the larger one is right for both.
    y_ = col_.filaArriba + col_.filaAlto;
    y_ = std::max(y_, col_.fondo);
    col_.activas = false;
    if (!paginado_) contenido_.cortes.push_back(y_);
}

double Motor::AnchoColumna(const Seccion& s) const {
    if (s.ColumnWidth > 0) return s.ColumnWidth;
    const int n = std::max(1, s.ColumnCount);
    // The gaps are taken off before sharing: 9000 twips, 3 columns and a spacing of 300 give (9000
    // - 600) / 3 = 2800.
    return (ancho_ - (n - 1) * s.ColumnSpacing) / n;
}

// Stores the part of a band between `desde` and `hasta`, shifted by dx and dy. An element belongs
// to the piece that holds its top and is not split. The elements are moved out, so a cut band is
// drawn once and emitted in several calls.
void Motor::Emitir(Seccion& s, std::vector<Elemento>& elementos, std::vector<BandaColocada>& sub, double dx,
                   double dy, double ancho, double alto, double desde, double hasta) {
    auto& destino = paginado_ ? doc_.paginas.back().elementos : contenido_.elementos;
    const std::size_t primero = destino.size();
    for (auto& e : elementos) {
        if (e.valueless_by_exception()) continue;
        double arriba = ArribaDe(e);
        if (arriba >= hasta || (desde > 0 && arriba < desde)) continue;
        Desplazar(e, dx, dy);
        destino.push_back(std::move(e));
        e = ElemTexto{};  // moved out; an empty text is never emitted again
        std::get<ElemTexto>(e).caja.y = -std::numeric_limits<double>::infinity();
    }
    auto& bandas = paginado_ ? doc_.paginas.back().bandas : contenido_.bandas;
    bandas.push_back(
        BandaColocada{s.Name, Rect{dx, dy + desde, ancho, alto}, primero, destino.size() - primero});
    for (auto& b : sub) {
        if (b.caja.y >= hasta || (desde > 0 && b.caja.y < desde) || b.seccion.empty()) continue;
        b.caja.x += dx;
        b.caja.y += dy;
        // The indices refer to the nested run's own element list and mean nothing in this one.
        b.primero = b.cuantos = 0;
        bandas.push_back(std::move(b));
        // The empty name marks the band as handed over, so a later piece skips it.
        b.seccion.clear();
    }
    sinAvance_ = 0;
}

}  // namespace informes
