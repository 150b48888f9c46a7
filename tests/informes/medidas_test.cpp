// Fonts, line breaking and Code 128 bars.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <algorithm>

#include "informes/Medidas.h"
#include "vb/ErrorVB.h"

using namespace informes;

namespace {

// Needs the Liberation and DejaVu fonts on the machine. The lower-case arial case shows that the
// family name is matched whatever its case.
TEST(Fuentes, LasFamiliasDeLosDisenosUsanLasLiberationInstaladas) {
    const std::vector<std::pair<std::string, std::string>> casos{
        {"Arial", "Liberation Sans"},         {"arial", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},   {"DejaVu Sans", "DejaVu Sans"},
    };
    for (const auto& [familia, instalada] : casos) {
        EXPECT_EQ(FamiliaInstalada(familia), instalada) << familia;
        // QFontInfo tells the font Qt really uses, not the one requested, so a silent substitution
        // shows up here.
        if (instalada.rfind("Liberation", 0) == 0) {
            EXPECT_EQ(QFontInfo(FuenteQt(Fuente{familia, 10})).family().toStdString(), instalada) << familia;
        }
    }
    // A 10-point line is about 11.5 points high; sizes scale.
    EXPECT_NEAR(AltoLinea(Fuente{"Arial", 10}), 230, 10);
    // Heights are in twips, 20 to a point, so 11.5 points are the 230 expected above.
    EXPECT_NEAR(AltoLinea(Fuente{"Arial", 20}), 2 * AltoLinea(Fuente{"Arial", 10}), 2);
    EXPECT_GT(AnchoTexto(Fuente{"Arial", 10, true}, "Kilogramos"),
              AnchoTexto(Fuente{"Arial", 10}, "Kilogramos"));
}

TEST(Lineas, SeParteEnBlancosYUnaPalabraLargaEnCaracteres) {
    const Fuente f{"Courier New", 10};  // fixed pitch: breaks at characters are plain to state
    // Widths are measured from the text itself plus one twip, so "uno dos" just fits and one more
    // character does not, whatever the font's metrics.
    const double dos = AnchoTexto(f, "uno dos") + 1;
    const double cuatro = AnchoTexto(f, "abcd") + 1;
    struct Caso {
        std::string texto;
        double ancho;
        bool ajustar;
        std::vector<std::string> lineas;
    };
    // Without ajustar, lines break only at the line breaks in the text. CR LF counts as one break,
    // an empty line is kept, and empty text still gives one line. The accented case would split
    // wrongly if bytes were counted as characters.
    const std::vector<Caso> casos{
        {"uno dos tres", dos, true, {"uno dos", "tres"}},
        {"uno dos tres", dos, false, {"uno dos tres"}},
        {"uno  dos", 100000, true, {"uno  dos"}},  // blanks kept inside a line
        {"abcdefghij", cuatro, true, {"abcd", "efgh", "ij"}},
        {"uno abcdefghij", cuatro, true, {"uno", "abcd", "efgh", "ij"}},
        {"uno\ndos", 100000, true, {"uno", "dos"}},
        {"uno\r\n\r\ndos", 100000, false, {"uno", "", "dos"}},
        {"", 1000, true, {""}},
        {"añádeñ ñú", AnchoTexto(f, "añádeñ") + 1, true, {"añádeñ", "ñú"}},
    };
    for (const auto& c : casos) EXPECT_EQ(PartirLineas(f, c.texto, c.ancho, c.ajustar), c.lineas) << c.texto;
}

TEST(Code128, LasBarrasOcupanLaCajaSalvoSusZonasDeSilencioYDependenDelTexto) {
    const Rect caja{1000, 500, 4000, 600};
    auto barras = BarrasCode128("160705020123", caja);
    ASSERT_FALSE(barras.empty());
    // Start and stop patterns begin and end with a bar; ten bar widths stay clear on each side, so
    // the symbol and its quiet zones span the whole box. 12 digits: start, 6 pairs, check, stop.
    const double modulos = 11 + 6 * 11 + 11 + 13 + 2 * 10;
    // The sum is 11 + 66 + 11 + 13 + 20 = 121 modules, so a box of 4000 gives modules of about
    // 33.06 twips.
    const double modulo = caja.ancho / modulos;
    double masEstrecha = caja.ancho;
    for (const auto& b : barras) masEstrecha = std::min(masEstrecha, b.ancho);
    EXPECT_NEAR(masEstrecha, modulo, 0.01);
    // Ten modules are about 330.6 twips, so the first bar starts near 1330.6 and the last one ends
    // near 4669.4.
    EXPECT_NEAR(barras.front().x, caja.x + 10 * modulo, 0.01);
    EXPECT_NEAR(barras.back().derecha(), caja.derecha() - 10 * modulo, 0.01);
    for (const auto& b : barras) {
        EXPECT_DOUBLE_EQ(b.y, caja.y);
        EXPECT_DOUBLE_EQ(b.alto, caja.alto);
        EXPECT_GT(b.ancho, 0);
    }
    auto otra = BarrasCode128("160705020124", caja);
    bool iguales = otra.size() == barras.size();
    // Equal sizes are required before comparing, which keeps the index valid in both lists; the
    // loop stops at the first bar that differs.
    for (std::size_t i = 0; iguales && i < barras.size(); ++i)
        iguales = barras[i].x == otra[i].x && barras[i].ancho == otra[i].ancho;
    EXPECT_FALSE(iguales);
    EXPECT_EQ(BarrasCode128("160705020123", caja).size(), barras.size());
    EXPECT_FALSE(BarrasCode128("AB-12 ñ", caja).empty());  // letters and Latin-1
    EXPECT_TRUE(BarrasCode128("", caja).empty());
    // These characters lie outside Latin-1, so the text is refused with an error instead of being
    // drawn as something else.
    EXPECT_THROW(BarrasCode128("日本", caja), vb::ErrorVB);
}

}  // namespace
