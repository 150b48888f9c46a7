#pragma once
// A laid-out report: pages of positioned primitives in twips (1/1440 inch), origin at the paper's
// top-left corner. Renderers (PDF, printer, preview) paint it; tests read it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <QColor>
#include <QImage>

namespace informes {

constexpr double TwipsPorPulgada = 1440.0;
constexpr double TwipsPorPunto = 20.0;

struct Rect {
    double x = 0, y = 0, ancho = 0, alto = 0;
    double derecha() const { return x + ancho; }
    double abajo() const { return y + alto; }
};

enum class Alineacion { Izquierda, Centro, Derecha };

// A font as the designs name it ("Arial", "Times New Roman", "Courier New"); the renderers map the
// family to a metric-compatible installed font.
struct Fuente {
    std::string familia = "Arial";
    double puntos = 10;
    bool negrita = false;
    bool cursiva = false;
    bool subrayado = false;
    bool operator==(const Fuente&) const = default;
};

enum class EstiloLinea { Continua, Discontinua, Punteada };

// Which control of which band produced a primitive.
struct Origen {
    std::string control;
    std::string seccion;
};

// A text box: `texto` as the control held it, `lineas` as laid out (wrapped, cut to the box).
struct ElemTexto : Origen {
    Rect caja;
    std::string texto;
    std::vector<std::string> lineas;
    double altoLinea = 0;
    Fuente fuente;
    Alineacion alineacion = Alineacion::Izquierda;
    QColor color = Qt::black;
    bool recortar = false;  // some line is wider than the box
};

struct ElemLinea : Origen {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double grosor = 15;
    EstiloLinea estilo = EstiloLinea::Continua;
    QColor color = Qt::black;
};

enum class FormaCaja { Rectangulo, Redondeado, Elipse };

struct ElemRect : Origen {
    Rect caja;
    double grosor = 15;
    EstiloLinea estilo = EstiloLinea::Continua;
    std::optional<QColor> borde = QColor(Qt::black);
    std::optional<QColor> relleno;
    FormaCaja forma = FormaCaja::Rectangulo;
    double radio = 0;
};

struct ElemImagen : Origen {
    Rect caja;     // where the picture is drawn (already fitted to the control)
    Rect recorte;  // the part of the control's box that shows it
    std::shared_ptr<const QImage> imagen;
};

// A barcode: the bars (dark rectangles) and the text they encode.
struct ElemBarras : Origen {
    Rect caja;
    std::string texto;
    std::vector<Rect> barras;
    QColor color = Qt::black;
};

struct ElemCasilla : Origen {
    Rect caja;  // the square
    bool marcada = false;
};

using Elemento = std::variant<ElemTexto, ElemLinea, ElemRect, ElemImagen, ElemBarras, ElemCasilla>;

const Origen& OrigenDe(const Elemento& e);
// Topmost y of a primitive.
double ArribaDe(const Elemento& e);
void Desplazar(Elemento& e, double dx, double dy);

// One band instance placed on a page (a band split over pages gives one entry per page). Its
// primitives are `cuantos` elements of the page from `primero` (a subreport's bands, listed after
// the band that holds them, own none: their primitives count as the holder's).
struct BandaColocada {
    std::string seccion;
    Rect caja;
    std::size_t primero = 0, cuantos = 0;
};

struct Pagina {
    double ancho = 0, alto = 0;  // paper size in twips, as oriented
    std::vector<Elemento> elementos;
    std::vector<BandaColocada> bandas;
};

class Documento {
public:
    std::string nombre;
    std::vector<Pagina> paginas;
    // Problems that did not stop the layout (a picture file that could not be read).
    std::vector<std::string> avisos;

    int Paginas() const { return static_cast<int>(paginas.size()); }

    // Queries for tests and callers; pages count from 0.
    std::vector<const ElemTexto*> Textos(int pagina) const;
    // First text of that control on the page, or nullptr.
    const ElemTexto* Texto(int pagina, std::string_view control) const;
    // Texts of every instance of that control on the page, in order of placement.
    std::vector<std::string> TextosDe(int pagina, std::string_view control) const;
    // The same over the whole document.
    std::vector<std::string> TextosDe(std::string_view control) const;
    std::vector<const ElemBarras*> Barras(int pagina) const;
    const ElemBarras* Barra(int pagina, std::string_view control) const;
    // Names of the band instances placed on the page, top to bottom as placed.
    std::vector<std::string> Bandas(int pagina) const;
    int ContarBandas(int pagina, std::string_view seccion) const;
};

// The document as text, one line per page, band instance and primitive (kind, band/control, box in
// whole twips, font and text), for comparing two layouts and keeping reference copies in tests.
std::string Volcar(const Documento& doc);

}  // namespace informes
