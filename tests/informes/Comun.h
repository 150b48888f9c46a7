#pragma once
// Helpers shared by the report engine tests: a page-sized test paper and positions of the texts of a
// control.
#include <cmath>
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
