// Measuring a band (grown texts, subreports) and turning its controls into primitives.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <tuple>

#include "informes/Medidas.h"
#include "informes/Motor.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"

namespace informes {

namespace {

// A line's two ends may be given in either order, so its top is the smaller Y, not the Top field.
double ArribaControl(const Control& c) {
    if (auto* l = dynamic_cast<const Linea*>(&c)) return std::min(l->Y1, l->Y2);
    return c.Top;
}

// Height of the control as designed, before any growth; a horizontal line counts as 0. Medir
// compares it with the measured height to find how much a control grew.
double AltoDiseno(const Control& c) {
    if (auto* l = dynamic_cast<const Linea*>(&c)) return std::abs(l->Y2 - l->Y1);
    return c.Height;
}

// How many lines a box shows: a line that almost fits still shows.
std::size_t LineasQueCaben(double alto, double altoLinea) {
    // Avoids dividing by zero below when the font gives no line height.
    if (altoLinea <= 0) return 1;
    // A quarter of a line is forgiven: with lines of 240, a box of 700 gives 760 / 240 and shows
    // 3, while one of 650 gives 710 / 240 and shows 2. The floor of one keeps a very low box from
    // losing its text.
    return std::max<std::size_t>(1,
                                 static_cast<std::size_t>(std::floor((alto + altoLinea * 0.25) / altoLinea)));
}

// Adds one line for each side set in `lados`, drawn left to right or top to bottom. Lado in
// Documento.cpp recognises a border by that direction, so swapping the ends would change the text
// dump.
void Bordes(const Origen& o, unsigned lados, double grosor, const QColor& color, const Rect& c,
            std::vector<Elemento>& out) {
    auto linea = [&](double x1, double y1, double x2, double y2) {
        ElemLinea l;
        static_cast<Origen&>(l) = o;
        l.x1 = x1;
        l.y1 = y1;
        l.x2 = x2;
        l.y2 = y2;
        l.grosor = grosor;
        l.color = color;
        out.push_back(std::move(l));
    };
    if (lados & bordes::Superior) linea(c.x, c.y, c.derecha(), c.y);
    if (lados & bordes::Inferior) linea(c.x, c.abajo(), c.derecha(), c.abajo());
    if (lados & bordes::Izquierdo) linea(c.x, c.y, c.x, c.abajo());
    if (lados & bordes::Derecho) linea(c.derecha(), c.y, c.derecha(), c.abajo());
}

// The largest size from the font's own down to `minimos` (half points) at which the text fits the box:
// on one line, or broken at blanks into the lines the box holds wholly. Failing that, the largest at
// which it fits broken inside a word; nothing fits: the smallest, broken.
std::pair<Fuente, bool> Encoger(const Fuente& fuente, const std::string& texto, const Rect& caja,
                                double minimos) {
    // Half a twip of slack in the height absorbs rounding; the width has none.
    auto caben = [&](const Fuente& f, const std::vector<std::string>& lineas) {
        if (static_cast<double>(lineas.size()) * AltoLinea(f) > caja.alto + 0.5) return false;
        for (const auto& l : lineas)
            if (AnchoTexto(f, l) > caja.ancho) return false;
        return true;
    };
    // Words are kept apart from the lines to tell later whether a break had to fall inside one.
    // Runs of blanks add no empty words.
    std::vector<std::string> palabras;
    for (std::size_t i = 0, j; i < texto.size(); i = j + 1) {
        j = texto.find_first_of(" \n", i);
        if (j == std::string::npos) j = texto.size();
        if (j > i) palabras.push_back(texto.substr(i, j - i));
    }
    auto palabrasCaben = [&](const Fuente& f) {
        for (const auto& p : palabras)
            if (AnchoTexto(f, p) > caja.ancho) return false;
        return true;
    };
    // Holds the first, and so largest, size that fits only by breaking a word, while smaller sizes
    // are still tried for a fit with whole words.
    std::optional<Fuente> partiendoPalabras;
    // The 0.01 lets the minimum itself be tried despite rounding: from 10 down to 8 the sizes are
    // 10, 9.5, 9, 8.5 and 8.
    for (Fuente f = fuente; f.puntos >= minimos - 0.01; f.puntos -= 0.5) {
        if (caben(f, PartirLineas(f, texto, caja.ancho, false))) return {f, false};
        if (!caben(f, PartirLineas(f, texto, caja.ancho, true))) continue;
        // The wrapped lines fit, and no word is wider than the box, so no break had to split one.
        // The flag returned tells the caller to wrap.
        if (palabrasCaben(f)) return {f, true};
        if (!partiendoPalabras) partiendoPalabras = f;
    }
    if (partiendoPalabras) return {*partiendoPalabras, true};
    // Nothing fitted: the exact minimum is used, even when the half-point steps jumped over it,
    // and Texto then cuts the lines that are left over.
    Fuente f = fuente;
    f.puntos = minimos;
    return {f, true};
}

// Lays out a text in its box. `texto` keeps the whole string, while `lineas` holds just what the
// box shows.
ElemTexto Texto(const Origen& o, const std::string& texto, const Rect& caja, Fuente fuente, Alineacion al,
                bool ajustar, const QColor& color, double puntosMinimos = 0) {
    // Shrinking applies only with a positive minimum below the font's own size. It replaces the
    // wrap flag as well as the font, so the control's own WordWrap no longer counts from here on.
    if (puntosMinimos > 0 && puntosMinimos < fuente.puntos)
        std::tie(fuente, ajustar) = Encoger(fuente, texto, caja, puntosMinimos);
    ElemTexto t;
    static_cast<Origen&>(t) = o;
    t.caja = caja;
    t.texto = texto;
    t.fuente = fuente;
    t.alineacion = al;
    t.color = color;
    t.altoLinea = AltoLinea(fuente);
    t.lineas = PartirLineas(fuente, texto, caja.ancho, ajustar);
    auto caben = LineasQueCaben(caja.alto, t.altoLinea);
    if (t.lineas.size() > caben) t.lineas.resize(caben);
    // Wrapped lines are already broken to the width, so only unwrapped text is checked for
    // clipping, with one twip of slack.
    if (!ajustar)
        for (const auto& l : t.lineas) t.recortar = t.recortar || AnchoTexto(fuente, l) > caja.ancho + 1;
    return t;
}

// Adds the background, then the text, then the borders. The borders must follow the text directly,
// since the dump joins them to it on one line. An empty text adds no text primitive, but the
// background and borders still appear.
template <class T>
void DibujarTexto(const ControlTexto<T>& c, const std::string& texto, const Rect& caja,
                  const std::string& seccion, std::vector<Elemento>& out) {
    Origen o{c.Name, seccion};
    if (c.BackColor) {
        ElemRect r;
        static_cast<Origen&>(r) = o;
        r.caja = caja;
        // A new ElemRect has a black border by default; without this the fill would be outlined
        // even when the control has no border.
        r.borde.reset();
        r.relleno = *c.BackColor;
        out.push_back(std::move(r));
    }
    if (!texto.empty())
        out.push_back(Texto(o, texto, caja, c.Font, c.Alignment, c.WordWrap, c.ForeColor, c.PuntosMinimos));
    if (c.Border) Bordes(o, c.Border, c.BorderWeight, c.ForeColor, caja, out);
}

}  // namespace

// Runs the child report in an engine of its own, with this one as its parent, and hands over the
// laid-out content. Medir calls it, because the band's height depends on the result.
Contenido Motor::CorrerSubinforme(Informe& hijo, double ancho) {
    // Without this check a report that contains itself, directly or through another, would recurse
    // without end.
    if (hijo.ejecutando_)
        throw vb::ErrorVB(
            vb::errores::LlamadaNoValida, "informes",
            "El subinforme \"" + hijo.DocumentName + "\" ya se está ejecutando (se contiene a sí mismo).");
    // Clears the flag on leaving the scope, also when Correr throws, so that the same child can
    // run again for the next band.
    struct Marca {
        bool& b;
        explicit Marca(bool& x) : b(x) { b = true; }
        ~Marca() { b = false; }
    } marca(hijo.ejecutando_);
    Motor m(hijo, false, ancho, this);
    m.Correr();
    return std::move(m.contenido_);
}

namespace {

// Page numbers are read from the report at the moment of the call, by Medir for the height and
// again by Dibujar for the text.
std::string TextoCampo(const Campo& c, const Informe& inf) {
    if (c.Resumen == ResumenCampo::Ninguno) return c.Text;
    int n = c.Resumen == ResumenCampo::NumeroPagina ? inf.PaginaActual() : inf.TotalPaginas();
    if (c.OutputFormat.empty()) return std::to_string(n);
    return vb::Format(vb::Variant(static_cast<std::int32_t>(n)), c.OutputFormat);
}

}  // namespace

// Works in order: heights of the controls, how far each is pushed down, height of the band, and
// the cut positions inherited from subreports. Entries in `controles` match the section's controls
// by index, hidden ones included, and Dibujar relies on that.
Motor::Medida Motor::Medir(Seccion& s, double /*ancho*/) {
    Medida m;
    const auto& cs = s.controles_;
    m.controles.resize(cs.size());
    bool cambia = false;
    for (std::size_t i = 0; i < cs.size(); ++i) {
        Control& c = *cs[i];
        auto& mc = m.controles[i];
        mc.alto = AltoDiseno(c);
        if (!c.Visible) continue;
        // Raises the height when the lines need more than the box, and never lowers it: three
        // lines of 240 in a box of 480 give 720.
        auto crecer = [&](const std::string& texto, const Fuente& f, bool ajustar) {
            if (texto.empty()) return;
            double alto = static_cast<double>(PartirLineas(f, texto, c.Width, ajustar).size()) * AltoLinea(f);
            if (alto > c.Height + 0.5) {
                mc.alto = alto;
                cambia = true;
            }
        };
        if (auto* e = dynamic_cast<Etiqueta*>(&c)) {
            if (e->CanGrow) crecer(e->Caption, e->Font, e->WordWrap);
        } else if (auto* f = dynamic_cast<Campo*>(&c)) {
            if (f->CanGrow) crecer(TextoCampo(*f, inf_), f->Font, f->WordWrap);
        } else if (auto* sr = dynamic_cast<Subinforme*>(&c)) {
            // A subreport takes the height of its content, even when that is less than designed.
            // The content is kept in the measure so that Dibujar need not run the report again.
            if (sr->Report) {
                mc.hijo = std::make_shared<Contenido>(CorrerSubinforme(*sr->Report, c.Width));
                mc.alto = mc.hijo->alto;
                cambia = true;
            }
        }
    }
    // A control that grew pushes down the controls that stand wholly below it.
    if (cambia) {
        // Controls are visited from top to bottom, so the shift of those above is settled before
        // it is used. At the same top the shorter goes first, since a control of no height counts
        // as standing above its neighbour.
        std::vector<std::size_t> orden(cs.size());
        std::iota(orden.begin(), orden.end(), 0);
        std::stable_sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t b) {
            double ta = ArribaControl(*cs[a]), tb = ArribaControl(*cs[b]);
            if (ta != tb) return ta < tb;
            return AltoDiseno(*cs[a]) < AltoDiseno(*cs[b]);
        });
        for (std::size_t k = 0; k < orden.size(); ++k) {
            std::size_t i = orden[k];
            if (!cs[i]->Visible) continue;
            double arriba = ArribaControl(*cs[i]);
            double d = 0;
            for (std::size_t q = 0; q < k; ++q) {
                std::size_t j = orden[q];
                if (!cs[j]->Visible) continue;
                // A control that overlaps or stands beside this one does not push it; half a twip
                // of overlap is tolerated.
                if (ArribaControl(*cs[j]) + AltoDiseno(*cs[j]) > arriba + 0.5) continue;
                // A subreport shorter than its design counts as no growth, so the controls below
                // it do not move up.
                double crecio = std::max(0.0, m.controles[j].alto - AltoDiseno(*cs[j]));
                // The largest push wins rather than the sum, because the shift of a control above
                // already includes what pushed it. If A grows 480 and B, below it, grows 240, a
                // control under both moves 720.
                d = std::max(d, m.controles[j].desplazamiento + crecio);
            }
            m.controles[i].desplazamiento = d;
        }
    }
    // The designed height is the minimum; the band grows only with CanGrow, to the lowest visible
    // bottom.
    m.alto = s.Height;
    if (s.CanGrow)
        for (std::size_t i = 0; i < cs.size(); ++i)
            if (cs[i]->Visible)
                m.alto = std::max(
                    m.alto, ArribaControl(*cs[i]) + m.controles[i].desplazamiento + m.controles[i].alto);
    // Cut positions of a child are moved into the band's coordinates. Those at the very top or
    // bottom are dropped, as they would divide nothing.
    for (std::size_t i = 0; i < cs.size(); ++i) {
        const auto& mc = m.controles[i];
        if (!mc.hijo || !cs[i]->Visible) continue;
        for (double c : mc.hijo->cortes) {
            double y = cs[i]->Top + mc.desplazamiento + c;
            if (y > 0.5 && y < m.alto - 0.5) m.cortes.push_back(y);
        }
    }
    // Subreports side by side may give the same position, so the list is sorted and exact repeats
    // removed.
    std::sort(m.cortes.begin(), m.cortes.end());
    m.cortes.erase(std::unique(m.cortes.begin(), m.cortes.end()), m.cortes.end());
    return m;
}

// Turns the controls into primitives in the band's own coordinates, using the shifts and heights
// from Medir. It moves the subreports' content out of `m`, so a measure that holds any can be
// drawn only once.
std::vector<Elemento> Motor::Dibujar(Seccion& s, Medida& m, std::vector<BandaColocada>& sub) {
    std::vector<Elemento> out;
    const auto& cs = s.controles_;
    for (std::size_t i = 0; i < cs.size(); ++i) {
        Control& c = *cs[i];
        if (!c.Visible) continue;
        auto& mc = m.controles[i];
        const double d = mc.desplazamiento;
        const Rect caja{c.Left, c.Top + d, c.Width, mc.alto};
        const Origen o{c.Name, s.Name};
        if (auto* e = dynamic_cast<Etiqueta*>(&c)) {
            DibujarTexto(*e, e->Caption, caja, s.Name, out);
        } else if (auto* f = dynamic_cast<Campo*>(&c)) {
            DibujarTexto(*f, TextoCampo(*f, inf_), caja, s.Name, out);
        } else if (auto* l = dynamic_cast<Linea*>(&c)) {
            ElemLinea e;
            static_cast<Origen&>(e) = o;
            e.x1 = l->X1;
            e.y1 = l->Y1 + d;
            e.x2 = l->X2;
            e.y2 = l->Y2 + d;
            e.grosor = l->LineWeight;
            e.estilo = l->LineStyle;
            e.color = l->LineColor;
            out.push_back(std::move(e));
        } else if (auto* k = dynamic_cast<Caja*>(&c)) {
            ElemRect r;
            static_cast<Origen&>(r) = o;
            r.caja = caja;
            r.grosor = k->LineWeight;
            r.estilo = k->LineStyle;
            r.borde = k->LineColor;
            r.relleno = k->BackColor;
            r.forma = k->Style;
            r.radio = k->Radio;
            out.push_back(std::move(r));
        } else if (auto* im = dynamic_cast<Imagen*>(&c)) {
            DibujarImagen(*im, caja, out);
        } else if (auto* cb = dynamic_cast<Casilla*>(&c)) {
            // The square is at most 200 twips a side and centred in the height: in a box of 300 it
            // starts 50 down, and the caption 260 from the left.
            const double lado = std::min(caja.alto, 200.0);
            ElemCasilla e;
            static_cast<Origen&>(e) = o;
            e.caja = Rect{caja.x, caja.y + (caja.alto - lado) / 2, lado, lado};
            e.marcada = cb->Value;
            out.push_back(std::move(e));
            if (!cb->Caption.empty()) {
                const double sep = lado + 60;
                out.push_back(Texto(o, cb->Caption,
                                    Rect{caja.x + sep, caja.y, std::max(0.0, caja.ancho - sep), caja.alto},
                                    cb->Font, Alineacion::Izquierda, false, cb->ForeColor));
            }
        } else if (auto* b = dynamic_cast<CodigoBarras*>(&c)) {
            // No text means nothing to encode, so neither the bars nor the caption are added.
            if (b->Text.empty()) continue;
            Rect barras = caja;
            // The caption takes one line from the bottom of the box: with a height of 720 and a
            // line of 240, the bars get 480. This must come before BarrasCode128, which receives
            // the reduced box.
            if (b->MostrarTexto) {
                const double lh = AltoLinea(b->Font);
                barras.alto = std::max(0.0, caja.alto - lh);
                out.push_back(Texto(o, b->Text, Rect{caja.x, barras.abajo(), caja.ancho, lh}, b->Font,
                                    Alineacion::Centro, false, b->ForeColor));
            }
            ElemBarras e;
            static_cast<Origen&>(e) = o;
            e.caja = barras;
            e.texto = b->Text;
            e.barras = BarrasCode128(b->Text, barras);
            e.color = b->ForeColor;
            out.push_back(std::move(e));
        } else if (dynamic_cast<Subinforme*>(&c)) {
            if (!mc.hijo) continue;
            for (auto& e : mc.hijo->elementos) {
                Desplazar(e, c.Left, c.Top + d);
                out.push_back(std::move(e));
            }
            // Child bands are reported apart from the primitives, with the control's name in
            // front, so that they are not mistaken for bands of the outer report.
            for (auto& bc : mc.hijo->bandas) {
                bc.caja.x += c.Left;
                bc.caja.y += c.Top + d;
                bc.seccion = c.Name + "." + bc.seccion;
                sub.push_back(std::move(bc));
            }
            mc.hijo.reset();
        }
    }
    return out;
}

// A picture set in memory takes precedence over a file name. The decoded image is shared by the
// primitives that show it.
void Motor::DibujarImagen(Imagen& c, const Rect& caja, std::vector<Elemento>& out) {
    if (!c.Picture.isNull()) {
        if (!c.cache_ || c.cache_->cacheKey() != c.Picture.cacheKey())
            c.cache_ = std::make_shared<const QImage>(c.Picture);
    } else if (c.Archivo.empty()) {
        c.cache_.reset();
    } else if (c.archivoCache_ != c.Archivo) {
        // The name is noted before loading, so an unreadable file gives one warning while the name
        // stays the same, not one per band drawn.
        c.archivoCache_ = c.Archivo;
        QImage q(QString::fromStdString(c.Archivo));
        if (q.isNull()) {
            c.cache_.reset();
            avisos_->push_back("No se pudo leer la imagen \"" + c.Archivo + "\" del control \"" + c.Name +
                               "\".");
        } else {
            c.cache_ = std::make_shared<const QImage>(std::move(q));
        }
    }
    // Also protects the divisions by width and height below.
    if (!c.cache_ || c.cache_->width() <= 0 || c.cache_->height() <= 0) return;
    const QImage& q = *c.cache_;
    Rect destino = caja;
    switch (c.SizeMode) {
        case AjusteImagen::Estirar:
            break;
        case AjusteImagen::Ampliar: {
            // The smaller ratio keeps the proportions: an image of 100x100 in a box of 2000x1000
            // is scaled by 10 and centred, 500 from the left.
            double e = std::min(caja.ancho / q.width(), caja.alto / q.height());
            double w = q.width() * e, h = q.height() * e;
            destino = Rect{caja.x + (caja.ancho - w) / 2, caja.y + (caja.alto - h) / 2, w, h};
            break;
        }
        case AjusteImagen::Recortar: {
            // Converts dots per metre to dots per inch, taking 96 when the image states none: 192
            // pixels then measure 2 inches, 2880 twips.
            auto ppp = [](int puntosPorMetro) { return puntosPorMetro > 0 ? puntosPorMetro * 0.0254 : 96.0; };
            destino = Rect{caja.x, caja.y, q.width() / ppp(q.dotsPerMeterX()) * TwipsPorPulgada,
                           q.height() / ppp(q.dotsPerMeterY()) * TwipsPorPulgada};
            break;
        }
    }
    ElemImagen e;
    e.control = c.Name;
    e.seccion = c.Parent() ? c.Parent()->Name : std::string();
    e.caja = destino;
    // The clip is the control's box, since the natural size used by Recortar may exceed it.
    e.recorte = caja;
    e.imagen = c.cache_;
    out.push_back(std::move(e));
}

}  // namespace informes
