#include "informes/Medidas.h"

#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

#include <zint.h>
#include <QFontMetricsF>
#include <QGuiApplication>

#include "vb/ErrorVB.h"

namespace informes {

namespace {

std::string Minusculas(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

using ClaveFuente = std::tuple<std::string, double, bool, bool, bool>;

struct FuenteMedida {
    QFont fuente;
    QFontMetricsF metricas;
    double altoLinea;
    // Widths already measured: a band measures its texts more than once (fitting, breaking, then
    // drawing), and shaping a text is the dearest step of the layout. The engine forgets them at
    // every page's end, so a long report holds no more than one page's texts.
    mutable std::unordered_map<std::string, double> anchos;
    explicit FuenteMedida(const QFont& f) : fuente(f), metricas(f), altoLinea(metricas.lineSpacing()) {}
};

// Report layout runs on the user-interface thread only, so one cache serves.
std::map<ClaveFuente, std::unique_ptr<FuenteMedida>>& Fuentes() {
    static std::map<ClaveFuente, std::unique_ptr<FuenteMedida>> fuentes;
    return fuentes;
}

FuenteMedida& Medida(const Fuente& f) {
    auto& cache = Fuentes();
    ClaveFuente clave{f.familia, f.puntos, f.negrita, f.cursiva, f.subrayado};
    auto it = cache.find(clave);
    if (it != cache.end()) return *it->second;
    if (!QGuiApplication::instance())
        throw vb::ErrorVB(vb::errores::LlamadaNoValida, "informes",
                          "El motor de informes necesita una QGuiApplication para medir los textos.");
    QFont q(QString::fromStdString(FamiliaInstalada(f.familia)));
    q.setPixelSize(std::max(1, static_cast<int>(std::lround(f.puntos * TwipsPorPunto))));
    q.setBold(f.negrita);
    q.setItalic(f.cursiva);
    q.setUnderline(f.subrayado);
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setStyleStrategy(QFont::ForceOutline);
    auto m = std::make_unique<FuenteMedida>(q);
    auto& r = *m;
    cache.emplace(clave, std::move(m));
    return r;
}

double Ancho(const FuenteMedida& m, std::string_view s) {
    // A single page with an outsized amount of text still cannot grow the cache without end.
    constexpr std::size_t MaximoAnchos = 20'000;
    std::string clave(s);
    if (auto it = m.anchos.find(clave); it != m.anchos.end()) return it->second;
    const double ancho =
        m.metricas.horizontalAdvance(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
    if (m.anchos.size() >= MaximoAnchos) m.anchos.clear();
    m.anchos.emplace(std::move(clave), ancho);
    return ancho;
}

std::string_view SinBlancosFinales(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Length in bytes of the UTF-8 character starting at s[i].
std::size_t LargoCaracter(std::string_view s, std::size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    return std::min(n, s.size() - i);
}

// Breaks a word too wide for the box at characters; at least one character per line.
void PartirPalabra(const FuenteMedida& m, std::string_view palabra, double ancho,
                   std::vector<std::string>& lineas, std::string& resto) {
    std::size_t inicio = 0;
    while (inicio < palabra.size()) {
        std::size_t fin = inicio + LargoCaracter(palabra, inicio);
        while (fin < palabra.size()) {
            std::size_t sig = fin + LargoCaracter(palabra, fin);
            if (Ancho(m, palabra.substr(inicio, sig - inicio)) > ancho) break;
            fin = sig;
        }
        if (fin >= palabra.size()) {
            resto = std::string(palabra.substr(inicio));
            return;
        }
        lineas.emplace_back(palabra.substr(inicio, fin - inicio));
        inicio = fin;
    }
    resto.clear();
}

void AjustarParrafo(const FuenteMedida& m, std::string_view p, double ancho,
                    std::vector<std::string>& lineas) {
    if (Ancho(m, p) <= ancho) {
        lineas.emplace_back(p);
        return;
    }
    std::string linea;  // current line, may end in blanks
    std::size_t i = 0;
    while (i < p.size()) {
        std::size_t j = i;
        while (j < p.size() && p[j] == ' ') ++j;
        std::size_t k = j;
        while (k < p.size() && p[k] != ' ') ++k;
        std::string_view blancos = p.substr(i, j - i), palabra = p.substr(j, k - j);
        i = k;
        if (palabra.empty()) {  // trailing blanks
            linea += blancos;
            break;
        }
        std::string candidata = linea + std::string(blancos) + std::string(palabra);
        if (Ancho(m, SinBlancosFinales(candidata)) <= ancho) {
            linea = std::move(candidata);
            continue;
        }
        if (!SinBlancosFinales(linea).empty()) {
            lineas.emplace_back(SinBlancosFinales(linea));
            linea.clear();
        } else if (!linea.empty()) {
            linea.clear();  // leading blanks of a line that starts with a too-long word
        }
        if (Ancho(m, palabra) <= ancho) {
            linea = std::string(palabra);
        } else {
            PartirPalabra(m, palabra, ancho, lineas, linea);
        }
    }
    lineas.emplace_back(SinBlancosFinales(linea));
}

}  // namespace

std::string FamiliaInstalada(std::string_view familia) {
    static const std::map<std::string, std::string> mapa = {
        {"arial", "Liberation Sans"},         {"helvetica", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"}, {"microsoft sans serif", "Liberation Sans"},
        {"tahoma", "Liberation Sans"},        {"verdana", "Liberation Sans"},
        {"arial narrow", "Liberation Sans"},  {"times new roman", "Liberation Serif"},
        {"times", "Liberation Serif"},        {"ms serif", "Liberation Serif"},
        {"courier new", "Liberation Mono"},   {"courier", "Liberation Mono"},
    };
    auto it = mapa.find(Minusculas(familia));
    if (it != mapa.end()) return it->second;
    return familia.empty() ? std::string("Liberation Sans") : std::string(familia);
}

const QFont& FuenteQt(const Fuente& f) {
    return Medida(f).fuente;
}

double AltoLinea(const Fuente& f) {
    return Medida(f).altoLinea;
}

double AnchoTexto(const Fuente& f, std::string_view texto) {
    return Ancho(Medida(f), texto);
}

void OlvidarAnchos() {
    for (auto& [clave, medida] : Fuentes()) {
        // A cleared table keeps its buckets; a fresh one gives back what a crowded page took.
        std::unordered_map<std::string, double>().swap(medida->anchos);
    }
}

std::size_t AnchosGuardados() {
    std::size_t n = 0;
    for (const auto& [clave, medida] : Fuentes()) n += medida->anchos.size();
    return n;
}

std::vector<std::string> PartirLineas(const Fuente& f, std::string_view texto, double ancho, bool ajustar) {
    std::vector<std::string> lineas;
    std::size_t inicio = 0;
    while (true) {
        std::size_t fin = texto.find('\n', inicio);
        std::string_view p = texto.substr(inicio, fin == std::string_view::npos ? texto.npos : fin - inicio);
        if (!p.empty() && p.back() == '\r') p.remove_suffix(1);
        if (ajustar && !p.empty() && ancho > 0)
            AjustarParrafo(Medida(f), p, ancho, lineas);
        else
            lineas.emplace_back(p);
        if (fin == std::string_view::npos) break;
        inicio = fin + 1;
    }
    return lineas;
}

std::vector<Rect> BarrasCode128(std::string_view texto, const Rect& caja) {
    std::vector<Rect> barras;
    if (texto.empty() || caja.ancho <= 0 || caja.alto <= 0) return barras;
    struct Borrar {
        void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
    };
    std::unique_ptr<zint_symbol, Borrar> s(ZBarcode_Create());
    if (!s)
        throw vb::ErrorVB(vb::errores::LlamadaNoValida, "informes", "No se pudo crear el código de barras.");
    s->symbology = BARCODE_CODE128;
    s->input_mode = UNICODE_MODE;
    s->show_hrt = 0;
    // The symbol's quiet zones (ten bar widths each side) lie inside the box: a scanner reads nothing
    // when a line or text drawn next to the box comes closer to the bars.
    s->output_options |= BARCODE_QUIET_ZONES;
    int r = ZBarcode_Encode_and_Buffer_Vector(s.get(), reinterpret_cast<const unsigned char*>(texto.data()),
                                              static_cast<int>(texto.size()), 0);
    if (r >= ZINT_ERROR || !s->vector || s->vector->width <= 0)
        throw vb::ErrorVB(vb::errores::LlamadaNoValida, "informes",
                          "No se puede representar \"" + std::string(texto) +
                              "\" en un código de barras Code 128: " + s->errtxt);
    // Symbol and quiet zones keep their proportions across the box; the bars take its whole height.
    const double escala = caja.ancho / s->vector->width;
    for (auto* b = s->vector->rectangles; b; b = b->next) {
        if (b->colour > 0 && b->colour != 7) continue;  // only foreground bars
        barras.push_back(Rect{caja.x + b->x * escala, caja.y, b->width * escala, caja.alto});
    }
    return barras;
}

}  // namespace informes
