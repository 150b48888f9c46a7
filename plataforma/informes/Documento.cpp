#include "informes/Documento.h"

#include <algorithm>

#include "vb/Coleccion.h"

namespace informes {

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

std::vector<const ElemTexto*> Documento::Textos(int pagina) const {
    std::vector<const ElemTexto*> r;
    if (pagina < 0 || pagina >= Paginas()) return r;
    for (const auto& e : paginas[static_cast<std::size_t>(pagina)].elementos)
        if (auto* t = std::get_if<ElemTexto>(&e)) r.push_back(t);
    return r;
}

const ElemTexto* Documento::Texto(int pagina, std::string_view control) const {
    for (auto* t : Textos(pagina))
        if (vb::MismoNombre(t->control, control)) return t;
    return nullptr;
}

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

std::vector<std::string> Documento::Bandas(int pagina) const {
    std::vector<std::string> r;
    if (pagina < 0 || pagina >= Paginas()) return r;
    for (const auto& b : paginas[static_cast<std::size_t>(pagina)].bandas) r.push_back(b.seccion);
    return r;
}

int Documento::ContarBandas(int pagina, std::string_view seccion) const {
    auto b = Bandas(pagina);
    return static_cast<int>(
        std::count_if(b.begin(), b.end(), [&](const std::string& n) { return vb::MismoNombre(n, seccion); }));
}

}  // namespace informes
