#pragma once
// Helpers shared by the report engine tests: a page-sized test paper, a dump of a document for
// comparisons, and positions of the texts of a control.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "informes/Documento.h"
#include "informes/Informe.h"

namespace pruebas {

// A small landscape-free paper with no margins: 12000 x 6000 twips, so band arithmetic is plain.
inline void PapelDePrueba(informes::Informe& inf) {
    inf.PageSettings.PaperWidth = 12000;
    inf.PageSettings.PaperHeight = 6000;
    inf.PageSettings.TopMargin = inf.PageSettings.BottomMargin = 0;
    inf.PageSettings.LeftMargin = inf.PageSettings.RightMargin = 0;
}

inline std::string Volcado(const informes::Documento& doc) {
    std::ostringstream o;
    auto r = [](double v) { return std::lround(v * 100); };
    o << doc.nombre << " " << doc.Paginas() << "\n";
    for (int p = 0; p < doc.Paginas(); ++p) {
        const auto& pg = doc.paginas[static_cast<std::size_t>(p)];
        o << "P" << p << " " << r(pg.ancho) << "x" << r(pg.alto) << "\n";
        for (const auto& b : pg.bandas)
            o << " B " << b.seccion << " " << r(b.caja.y) << " " << r(b.caja.alto) << "\n";
        for (const auto& e : pg.elementos) {
            const auto& org = informes::OrigenDe(e);
            o << " E" << e.index() << " " << org.seccion << "/" << org.control << " "
              << r(informes::ArribaDe(e));
            if (auto* t = std::get_if<informes::ElemTexto>(&e)) {
                o << " [" << t->texto << "]";
                for (const auto& l : t->lineas) o << " {" << l << "}";
            }
            if (auto* b = std::get_if<informes::ElemBarras>(&e))
                o << " <" << b->texto << ":" << b->barras.size() << ">";
            o << "\n";
        }
    }
    return o.str();
}

// (x, y) of every text of the control on the page, in order of placement.
inline std::vector<std::pair<long, long>> Posiciones(const informes::Documento& doc, int pagina,
                                                     std::string_view control) {
    std::vector<std::pair<long, long>> r;
    for (auto* t : doc.Textos(pagina))
        if (t->control == control) r.emplace_back(std::lround(t->caja.x), std::lround(t->caja.y));
    return r;
}

inline std::string DosDigitos(int n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace pruebas
