/*
 * Reads, moves and prints the primitives of a laid-out report. The visitors at the top treat the
 * kinds of primitive alike, whatever fields hold their position. The queries build on one another:
 * a page's texts or barcodes are gathered first, then filtered by control name, and a page out of
 * range gives an empty result. The dump goes through each page band by band, marking what it has
 * written, and then writes whatever no band claimed.
 */
#include "informes/Documento.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "vb/Coleccion.h"

namespace informes {

// Works because each kind of primitive derives from Origen. The reference points into `e` and
// lasts no longer than it.
const Origen& OrigenDe(const Elemento& e) {
    return std::visit([](const auto& x) -> const Origen& { return x; }, e);
}

double ArribaDe(const Elemento& e) {
    return std::visit(
        [](const auto& x) -> double {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, ElemLinea>)
                return std::min(x.y1, x.y2);
            else
                return x.caja.y;
        },
        e);
}

// Moves every coordinate a primitive holds. A new field with a position must be added here, or it
// would stay behind when a subreport's content is placed in its band.
void Desplazar(Elemento& e, double dx, double dy) {
    std::visit(
        [&](auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, ElemLinea>) {
                x.x1 += dx;
                x.x2 += dx;
                x.y1 += dy;
                x.y2 += dy;
            } else {
                x.caja.x += dx;
                x.caja.y += dy;
                // The picture's clip and the separate bars are stored in the same coordinates as
                // the box, not relative to it, so they need the same shift.
                if constexpr (std::is_same_v<T, ElemImagen>) {
                    x.recorte.x += dx;
                    x.recorte.y += dy;
                } else if constexpr (std::is_same_v<T, ElemBarras>) {
                    for (auto& b : x.barras) {
                        b.x += dx;
                        b.y += dy;
                    }
                }
            }
        },
        e);
}

// The pointers lead into the page's own elements: they stop being valid when that list is changed
// or the document destroyed.
std::vector<const ElemTexto*> Documento::Textos(int pagina) const {
    std::vector<const ElemTexto*> r;
    if (pagina < 0 || pagina >= Paginas()) return r;
    for (const auto& e : paginas[static_cast<std::size_t>(pagina)].elementos)
        if (auto* t = std::get_if<ElemTexto>(&e)) r.push_back(t);
    return r;
}

// Returns nullptr also for a control that was drawn with an empty text, since the layout adds no
// text primitive for it.
const ElemTexto* Documento::Texto(int pagina, std::string_view control) const {
    for (auto* t : Textos(pagina))
        if (vb::MismoNombre(t->control, control)) return t;
    return nullptr;
}

// Gives the whole text as the control held it, including lines that the box had no room for.
std::vector<std::string> Documento::TextosDe(int pagina, std::string_view control) const {
    std::vector<std::string> r;
    for (auto* t : Textos(pagina))
        if (vb::MismoNombre(t->control, control)) r.push_back(t->texto);
    return r;
}

std::vector<std::string> Documento::TextosDe(std::string_view control) const {
    std::vector<std::string> r;
    for (int p = 0; p < Paginas(); ++p) {
        auto t = TextosDe(p, control);
        r.insert(r.end(), t.begin(), t.end());
    }
    return r;
}

std::vector<const ElemBarras*> Documento::Barras(int pagina) const {
    std::vector<const ElemBarras*> r;
    if (pagina < 0 || pagina >= Paginas()) return r;
    for (const auto& e : paginas[static_cast<std::size_t>(pagina)].elementos)
        if (auto* b = std::get_if<ElemBarras>(&e)) r.push_back(b);
    return r;
}

const ElemBarras* Documento::Barra(int pagina, std::string_view control) const {
    for (auto* b : Barras(pagina))
        if (vb::MismoNombre(b->control, control)) return b;
    return nullptr;
}

// Bands of subreports appear too, under names such as "control.banda".
std::vector<std::string> Documento::Bandas(int pagina) const {
    std::vector<std::string> r;
    if (pagina < 0 || pagina >= Paginas()) return r;
    for (const auto& b : paginas[static_cast<std::size_t>(pagina)].bandas) r.push_back(b.seccion);
    return r;
}

// A subreport's band is counted only under its full name, with the control in front, not under its
// bare name.
int Documento::ContarBandas(int pagina, std::string_view seccion) const {
    auto b = Bandas(pagina);
    return static_cast<int>(
        std::count_if(b.begin(), b.end(), [&](const std::string& n) { return vb::MismoNombre(n, seccion); }));
}

namespace {

// A position or size to the hundredth of a twip, without trailing zeros.
std::string Twips(double v) {
    // Rounding to whole hundredths first keeps tiny floating-point differences out of the dump:
    // 1234.5 becomes 123450 and is written "1234.5".
    const long centesimas = std::lround(v * 100);
    std::string r = std::to_string(centesimas / 100);
    if (const long resto = std::labs(centesimas % 100)) {
        // Between -1 and 0 the whole part is 0 and loses its sign: -0.25 gives -25, whose quotient
        // prints "0", so the minus is added by hand.
        if (centesimas < 0 && centesimas > -100) r = "-" + r;
        // Both digits are written apart to keep a leading zero and drop a trailing one: 5 gives
        // ".05" and 50 gives ".5".
        r += "." + std::to_string(resto / 10) + (resto % 10 ? std::to_string(resto % 10) : "");
    }
    return r;
}

std::string Caja(const Rect& c) {
    return Twips(c.x) + "," + Twips(c.y) + " " + Twips(c.ancho) + "x" + Twips(c.alto);
}

std::string Letra(const Fuente& f) {
    std::ostringstream o;
    o << f.familia << " " << f.puntos;
    if (f.negrita) o << " negrita";
    if (f.cursiva) o << " cursiva";
    if (f.subrayado) o << " subrayada";
    return o.str();
}

// One primitive; the band's own name is left out of its controls.
void VolcarElemento(std::ostream& o, const Elemento& e, const std::string& banda) {
    // Colours, thicknesses and line styles are not written, so two layouts that differ only in
    // those give the same dump.
    const Origen& org = OrigenDe(e);
    const std::string nombre = org.seccion == banda ? org.control : org.seccion + "/" + org.control;
    o << "    ";
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, ElemTexto>) {
                // Indexed by the value of Alineacion, so the entries must keep the order of that
                // enum; left, the usual case, is not written.
                static const char* alineaciones[] = {"", " centro", " derecha"};
                o << "texto " << nombre << " " << Caja(x.caja) << " " << Letra(x.fuente)
                  << alineaciones[static_cast<int>(x.alineacion)] << " \"" << x.texto << "\"";
                // The laid-out lines are added only when they differ from the text itself, that
                // is, when it was wrapped, shortened or left without lines.
                if (x.lineas.size() != 1 || x.lineas.front() != x.texto)
                    for (const auto& l : x.lineas) o << " | \"" << l << "\"";
                if (x.recortar) o << " (cortado)";
            } else if constexpr (std::is_same_v<T, ElemLinea>) {
                o << "linea " << nombre << " " << Twips(x.x1) << "," << Twips(x.y1) << " " << Twips(x.x2)
                  << "," << Twips(x.y2);
            } else if constexpr (std::is_same_v<T, ElemRect>) {
                o << "caja " << nombre << " " << Caja(x.caja);
                if (x.relleno) o << " rellena";
            } else if constexpr (std::is_same_v<T, ElemImagen>) {
                o << "imagen " << nombre << " " << Caja(x.caja) << (x.imagen ? "" : " (sin imagen)");
            } else if constexpr (std::is_same_v<T, ElemBarras>) {
                o << "barras " << nombre << " " << Caja(x.caja) << " \"" << x.texto << "\" "
                  << x.barras.size() << " barras";
            } else {
                o << "casilla " << nombre << " " << Caja(x.caja) << (x.marcada ? " marcada" : "");
            }
        },
        e);
}

// The side of the box that a line draws ("arriba", "abajo", "izquierda", "derecha"), or nullptr.
const char* Lado(const ElemLinea& l, const Rect& c) {
    // Coordinates come from sums of doubles, so they are compared with a tolerance of a hundredth
    // of a twip.
    auto igual = [](double a, double b) { return std::abs(a - b) < 0.01; };
    // The ends must run left to right, and below top to bottom, as Bordes draws them; a line given
    // the other way is written as a line of its own.
    if (igual(l.y1, l.y2) && igual(l.x1, c.x) && igual(l.x2, c.derecha())) {
        if (igual(l.y1, c.y)) return "arriba";
        if (igual(l.y1, c.abajo())) return "abajo";
    }
    if (igual(l.x1, l.x2) && igual(l.y1, c.y) && igual(l.y2, c.abajo())) {
        if (igual(l.x1, c.x)) return "izquierda";
        if (igual(l.x1, c.derecha())) return "derecha";
    }
    return nullptr;
}

// Primitives [desde, hasta) of a page not yet written; the border lines drawn after a text, on its
// own box, are written on the text's line ("marco" for the four sides).
void VolcarTramo(std::ostream& o, const std::vector<Elemento>& es, std::size_t desde, std::size_t hasta,
                 const std::string& banda, std::vector<bool>& volcado) {
    // Bounded by the list as well as by `hasta`, so a band that claims more elements than the page
    // has does not read past the end.
    for (std::size_t i = desde; i < hasta && i < es.size(); ++i) {
        if (volcado[i]) continue;
        volcado[i] = true;
        VolcarElemento(o, es[i], banda);
        if (auto* t = std::get_if<ElemTexto>(&es[i])) {
            std::vector<std::string> lados;
            // Takes the lines that follow the text without a gap, from the same control and band,
            // and stops at the first that is not a side of its box.
            for (std::size_t j = i + 1; j < hasta && j < es.size(); ++j) {
                auto* l = std::get_if<ElemLinea>(&es[j]);
                const char* lado =
                    l && l->control == t->control && l->seccion == t->seccion ? Lado(*l, t->caja) : nullptr;
                if (!lado) break;
                lados.emplace_back(lado);
                volcado[j] = true;
                // Moves the outer loop past the borders already joined to this text.
                i = j;
            }
            // Four sides give "marco"; fewer are named, as in "bordes arriba abajo".
            if (lados.size() == 4) {
                o << " marco";
            } else if (!lados.empty()) {
                o << " bordes";
                for (const auto& l : lados) o << " " << l;
            }
        }
        o << "\n";
    }
}

}  // namespace

std::string Volcar(const Documento& doc) {
    std::ostringstream o;
    o << "documento \"" << doc.nombre << "\", " << doc.Paginas() << " páginas\n";
    for (int p = 0; p < doc.Paginas(); ++p) {
        const Pagina& pg = doc.paginas[static_cast<std::size_t>(p)];
        o << "página " << p + 1 << " " << Twips(pg.ancho) << "x" << Twips(pg.alto) << "\n";
        // One mark per element of the page, shared by the passes below, so that none is written
        // twice.
        std::vector<bool> volcado(pg.elementos.size(), false);
        // A subreport's band owns no primitives, so it prints just its heading; its content is
        // listed under the band that holds it.
        for (const auto& b : pg.bandas) {
            o << "  " << b.seccion << " " << Caja(b.caja) << "\n";
            VolcarTramo(o, pg.elementos, b.primero, b.primero + b.cuantos, b.seccion, volcado);
        }
        // Writes what no band claimed. The empty band name makes VolcarElemento put the section in
        // front of the control's name.
        VolcarTramo(o, pg.elementos, 0, pg.elementos.size(), "", volcado);
    }
    for (const auto& a : doc.avisos) o << "aviso " << a << "\n";
    return o.str();
}

}  // namespace informes
