#pragma once
// Report designs. A design is a class deriving from `Informe`: its constructor declares the bands
// and their controls (positions in twips), binds the band events to its own methods, and overrides
// the report events it needs. `Ejecutar` lays it out into a `Documento`.
//
// Order of events in one run:
//   ActiveReport_ReportStart, ActiveReport_DataInitialize, the first record (FetchData or the data
//   source), then page 1: ActiveReport_PageStart, PageHeader Format/BeforePrint/AfterPrint;
//   ReportHeader; group headers outermost first; Detail passes; group footers innermost first;
//   ReportFooter; the last page's PageFooter, ActiveReport_PageEnd; ActiveReport_ReportEnd.
//   Whenever a band does not fit, the page ends (PageFooter Format/BeforePrint/AfterPrint,
//   PageEnd) and the next begins (PageStart, PageHeader), so a page's header is printed before
//   that page's footer is formatted. Format runs when a band is laid out (bound fields already
//   hold the record's values); BeforePrint once its place on the page is known, just before it is
//   drawn (what it changes is drawn, the band's height is already fixed); AfterPrint after it.
//
// Every run lays the report out twice: the first pass counts the pages, the second lays it out
// again knowing the total (footer fields showing the total, `TotalPaginas()` in events); should
// that change the count, a third pass settles it. Each pass
// starts from the design-time state of every control, band and page setting, so the same object
// run twice gives the same document. Events therefore run once per pass: a design that reads its
// own row sets brings them back to their first row in ActiveReport_ReportStart, and one that must
// do something only once (closing a row set at the end) tests `PasadaFinal()`.
//
// A report or page header or footer left without height and controls takes no room (its events
// still run). An error raised by an event ends the run with that error; the object can run again.
//
// Records. With a `DataSource` the engine walks its rows; with an overridden
// ActiveReport_FetchData it asks the design for each record (the design fills `Fields`); with
// neither the report has one record and the design walks its own row sets from the band events,
// asking for more Detail passes with `Detail.PedirOtraPasada()`.
//
// Detail passes. Before each Detail_Format the band's `LayoutAction` holds its
// `AccionPorDefecto` (print it, advance the layout, go to the next record). After the event the
// engine prints the band if `Imprimir` is set, advances the layout if `Mover` is set, and either
// moves to the next record (`SiguienteRegistro`) or runs another pass on the same record.
// `PedirOtraPasada()` = print this band and come back for the same record. A design that walks
// its own rows stores `AccionPorDefecto = Accion::SiguienteRegistro`, so the pass that finds no
// row left prints nothing and ends the Detail. When code outside the Detail's own pass (another
// band's Format calling the Detail's handler) fills the Detail and asks for another pass, the
// Detail is printed as it stands at its next turn, without running Detail_Format again.
//
// Groups. `AgregarGrupo` adds a header/footer pair inside the previous ones. A group with a key
// (`DataField` of its header) breaks when the key changes between records; a group without one
// opens at the first record and closes after the last. A group footer whose LayoutAction lacks
// `SiguienteRegistro` after its Format (for instance after `PedirOtraPasada()` on it) restarts its
// group: the engine prints its header again, runs more Detail passes on the current record, and
// reaches the footer again. When a data source or FetchData gives no record at all, the groups
// without key still print their header and footer (bound fields empty). A header with
// `RepetirEnPagina` is printed again at the top of each new page on which its group goes on:
// before the first Detail or inner group band of the page, never on a page whose first band is
// its own footer.
//
// Columns. `Detail.ColumnCount` > 1 lays Detail instances in that many columns, across then down
// (or down then across); headers and footers span the full width and close the current row.
//
// Subreports. A `Subinforme` control laid out with a `Report` runs that report inside the band
// (its page header and footer are not used) and the band grows to hold it; such a band may be
// split over pages between the subreport's band instances.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPageSize>

#include "informes/Documento.h"
#include "vb/Coleccion.h"
#include "vb/Variant.h"

namespace informes {

class Informe;
class Seccion;
class Motor;

// Sides of a control's border.
namespace bordes {
constexpr unsigned Ninguno = 0, Izquierdo = 1, Superior = 2, Derecho = 4, Inferior = 8, Todos = 15;
}

class Control {
public:
    Control(std::string nombre, double left, double top, double width, double height)
        : Name(std::move(nombre)), Left(left), Top(top), Width(width), Height(height) {}
    virtual ~Control() = default;

    std::string Name;
    double Left, Top, Width, Height;  // twips, from the band's top-left corner
    bool Visible = true;

    Seccion* Parent() const { return seccion_; }

    // Design-time state kept for the start of every run.
    virtual std::unique_ptr<Control> Copia() const = 0;
    virtual void Restaurar(const Control& copia) = 0;

private:
    friend class Seccion;
    Seccion* seccion_ = nullptr;
};

template <class T>
class ControlCopiable : public Control {
public:
    using Control::Control;
    std::unique_ptr<Control> Copia() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
    void Restaurar(const Control& c) override { static_cast<T&>(*this) = static_cast<const T&>(c); }
};

// What labels and fields share.
template <class T>
class ControlTexto : public ControlCopiable<T> {
public:
    using ControlCopiable<T>::ControlCopiable;
    Fuente Font;
    Alineacion Alignment = Alineacion::Izquierda;
    bool WordWrap = true;  // wraps inside the box; otherwise one line per paragraph
    bool CanGrow = false;  // the box grows downwards to show every line
    // Above 0: a text too long for the box is drawn smaller, down to this size in points, and broken
    // into the lines the box holds, so it never runs out of the box (names and addresses).
    double PuntosMinimos = 0;
    QColor ForeColor = Qt::black;
    std::optional<QColor> BackColor;
    unsigned Border = bordes::Ninguno;
    double BorderWeight = 15;
};

// A fixed caption (the code may change it).
class Etiqueta : public ControlTexto<Etiqueta> {
public:
    using ControlTexto::ControlTexto;
    std::string Caption;
};

enum class ResumenCampo { Ninguno, NumeroPagina, TotalPaginas };

// A field: text set by code, or bound to a column of the current record (`DataField`, shown
// through the `OutputFormat` picture of vb::Format), or a page summary filled by the engine.
class Campo : public ControlTexto<Campo> {
public:
    using ControlTexto::ControlTexto;
    std::string Text;
    vb::Variant Value;
    std::string DataField;
    std::string OutputFormat;
    ResumenCampo Resumen = ResumenCampo::Ninguno;
    // Value and Text together: Text is the value through OutputFormat (Null gives "").
    void Asignar(const vb::Variant& valor);
};

// A line from (X1, Y1) to (X2, Y2), band coordinates in twips.
class Linea : public ControlCopiable<Linea> {
public:
    Linea(std::string nombre, double x1, double y1, double x2, double y2);
    double X1, Y1, X2, Y2;
    double LineWeight = 15;
    EstiloLinea LineStyle = EstiloLinea::Continua;
    QColor LineColor = Qt::black;
};

// A shape: rectangle, rounded rectangle or ellipse, with an optional fill.
class Caja : public ControlCopiable<Caja> {
public:
    using ControlCopiable::ControlCopiable;
    FormaCaja Style = FormaCaja::Rectangulo;
    double Radio = 0;
    double LineWeight = 15;
    EstiloLinea LineStyle = EstiloLinea::Continua;
    std::optional<QColor> LineColor = QColor(Qt::black);  // nullopt: no outline
    std::optional<QColor> BackColor;                      // nullopt: not filled
};

enum class AjusteImagen { Recortar, Estirar, Ampliar };  // clip, stretch, zoom keeping proportions

// A picture from an image held in memory or from a file (read when first drawn).
class Imagen : public ControlCopiable<Imagen> {
public:
    using ControlCopiable::ControlCopiable;
    std::string Archivo;
    QImage Picture;  // used when not null; otherwise Archivo
    AjusteImagen SizeMode = AjusteImagen::Ampliar;

private:
    friend class Motor;
    std::shared_ptr<const QImage> cache_;
    std::string archivoCache_;
};

class Casilla : public ControlCopiable<Casilla> {
public:
    using ControlCopiable::ControlCopiable;
    std::string Caption;
    bool Value = false;
    Fuente Font;
    QColor ForeColor = Qt::black;
};

// A Code 128 barcode of `Text`, its quiet zones inside the box (keep other marks out of the box); an
// empty text draws nothing.
class CodigoBarras : public ControlCopiable<CodigoBarras> {
public:
    using ControlCopiable::ControlCopiable;
    std::string Text;
    bool MostrarTexto = false;  // the readable text under the bars
    Fuente Font;
    QColor ForeColor = Qt::black;
};

class Subinforme : public ControlCopiable<Subinforme> {
public:
    using ControlCopiable::ControlCopiable;
    std::shared_ptr<Informe> Report;
};

enum class TipoSeccion {
    CabeceraInforme,
    CabeceraPagina,
    CabeceraGrupo,
    Detalle,
    PieGrupo,
    PiePagina,
    PieInforme
};

// Layout flags of a band pass.
namespace Accion {
constexpr unsigned Mover = 1;              // the band takes its room (the next one goes below it)
constexpr unsigned SiguienteRegistro = 2;  // the record is done
constexpr unsigned Imprimir = 4;           // the band is drawn
constexpr unsigned Todas = 7;
}  // namespace Accion

enum class NuevaPagina { Ninguna, Antes, Despues, AntesYDespues };
enum class DireccionColumnas { TraviesaLuegoAbajo, AbajoLuegoTraviesa };

class Seccion {
public:
    Seccion(Informe& informe, TipoSeccion tipo, std::string nombre);
    Seccion(const Seccion&) = delete;
    Seccion& operator=(const Seccion&) = delete;

    std::string Name;
    double Height = 0;  // twips
    bool Visible = true;
    bool CanGrow = true;
    bool KeepTogether = false;  // a band that could be split over pages moves whole to a new page
    NuevaPagina NewPage = NuevaPagina::Ninguna;
    // Group header: key column (empty: a group without key) and repetition on new pages.
    std::string DataField;
    bool RepetirEnPagina = false;
    // Detail: columns.
    int ColumnCount = 1;
    DireccionColumnas ColumnDirection = DireccionColumnas::TraviesaLuegoAbajo;
    double ColumnSpacing = 0;
    double ColumnWidth = 0;  // 0: the printable width shared out among the columns
    // See the header comment of this file.
    unsigned LayoutAction = Accion::Todas;
    unsigned AccionPorDefecto = Accion::Todas;
    void PedirOtraPasada();

    std::function<void()> Format, BeforePrint, AfterPrint;

    TipoSeccion Tipo() const { return tipo_; }
    Informe& Report() const { return informe_; }

    template <class T, class... A>
    T* Agregar(std::string nombre, A&&... args) {
        auto c = std::make_unique<T>(std::move(nombre), std::forward<A>(args)...);
        T* p = c.get();
        Adoptar(std::move(c));
        return p;
    }
    // By name, any case; nullptr when absent.
    Control* Buscar(std::string_view nombre) const;
    const std::vector<std::unique_ptr<Control>>& Controles() const { return controles_; }

private:
    friend class Motor;
    friend class Informe;
    void Adoptar(std::unique_ptr<Control> c);

    Informe& informe_;
    TipoSeccion tipo_;
    std::vector<std::unique_ptr<Control>> controles_;
    bool formateadaFuera_ = false;  // the request came from code outside the band's own pass

    struct Estado {
        double Height;
        bool Visible, CanGrow, KeepTogether;
        NuevaPagina NewPage;
        std::string DataField;
        bool RepetirEnPagina;
        int ColumnCount;
        DireccionColumnas ColumnDirection;
        double ColumnSpacing, ColumnWidth;
        unsigned AccionPorDefecto;
        std::vector<std::unique_ptr<Control>> controles;
    };
    Estado Guardar() const;
    void Restaurar(const Estado& e);
};

// The rows a report walks: each call of Siguiente fills the next row (column name -> value).
// FuenteFilas holds them in memory; FuenteRecordset.h reads them from a recordset.
class FuenteDatos {
public:
    virtual ~FuenteDatos() = default;
    virtual void Reiniciar() = 0;  // back before the first row (every run starts there)
    virtual bool Siguiente(vb::Coleccion& fila) = 0;
};

class FuenteFilas : public FuenteDatos {
public:
    explicit FuenteFilas(std::vector<vb::Coleccion> filas) : filas_(std::move(filas)) {}
    void Reiniciar() override { pos_ = 0; }
    bool Siguiente(vb::Coleccion& fila) override;

private:
    std::vector<vb::Coleccion> filas_;
    std::size_t pos_ = 0;
};

enum class Orientacion { Vertical, Horizontal };

struct ConfiguracionPagina {
    Orientacion Orientation = Orientacion::Vertical;
    QPageSize::PageSizeId PaperSize = QPageSize::A4;
    double PaperWidth = 0, PaperHeight = 0;  // twips, portrait; used when both are set
    double TopMargin = 1440, BottomMargin = 1440, LeftMargin = 1440, RightMargin = 1440;
};

// The printer a report goes to (kept on the report: a printer chosen in a dialog stays set).
struct ConfiguracionImpresora {
    std::string PrinterName;  // empty: the system's default printer
    int Copies = 1;
    bool Collate = true;
    std::optional<int> PaperSource;  // a QPrinter::PaperSource, used when the printer offers it
};

struct Grupo {
    Seccion* Cabecera;
    Seccion* Pie;
};

class Informe {
public:
    Informe();
    virtual ~Informe();
    Informe(const Informe&) = delete;
    Informe& operator=(const Informe&) = delete;

    std::string DocumentName = "Documento";
    ConfiguracionPagina PageSettings;
    ConfiguracionImpresora Printer;
    std::shared_ptr<FuenteDatos> DataSource;
    vb::Coleccion Fields;  // the current record

    Seccion ReportHeader, PageHeader, Detail, PageFooter, ReportFooter;

    // A header/footer pair inside the groups added before it (outermost first).
    Grupo AgregarGrupo(std::string cabecera, std::string pie);
    const std::vector<Grupo>& Grupos() const { return grupos_; }
    // Every band in print order; a band or control by name (any case), or nullptr.
    std::vector<Seccion*> Secciones();
    Seccion* BuscarSeccion(std::string_view nombre);
    Control* BuscarControl(std::string_view nombre);

    // Lays the report out (two passes) and keeps the result.
    const Documento& Ejecutar();
    // Lays the report out without keeping it: each finished page goes to `entregar` with its
    // number (from 0) and the total, so memory does not grow with the pages. Should the total
    // change in the final pass (a design whose layout depends on it), `reiniciar` is called and
    // every page is handed over again. Returns the pages; `Resultado` keeps only name and notices.
    using EntregaPagina = std::function<void(const Pagina&, int pagina, int total)>;
    int EjecutarPorPaginas(const EntregaPagina& entregar, const std::function<void()>& reiniciar);
    const Documento& Resultado() const { return documento_; }
    // Hands the laid-out document over to a caller that keeps it (the preview), so that it is not
    // held twice; the report keeps only its name and notices, as after EjecutarPorPaginas.
    Documento TomarResultado();

    // For events: 1-based page being laid out; total pages (0 during the counting pass).
    int PaginaActual() const { return paginaActual_; }
    int TotalPaginas() const { return totalPaginas_; }
    bool PasadaFinal() const { return pasadaFinal_; }

    // Printable width in twips under the current page settings.
    double AnchoUtil() const;

    virtual void ActiveReport_ReportStart() {}
    virtual void ActiveReport_DataInitialize() {}
    // Sets eof when there is no further record; the base marks the report as not asking.
    virtual void ActiveReport_FetchData(bool& eof);
    virtual void ActiveReport_PageStart() {}
    virtual void ActiveReport_PageEnd() {}
    virtual void ActiveReport_ReportEnd() {}

private:
    friend class Motor;
    friend class Seccion;
    void GuardarDiseno();
    void RestaurarDiseno();
    int ContarPaginas();

    std::vector<std::unique_ptr<Seccion>> cabeceras_, pies_;
    std::vector<Grupo> grupos_;
    Documento documento_;
    int paginaActual_ = 0, totalPaginas_ = 0;
    bool pasadaFinal_ = false;
    bool ejecutando_ = false;
    bool fetchSinAtender_ = false;
    Seccion* enFormato_ = nullptr;

    struct Diseno;
    std::unique_ptr<Diseno> diseno_;
};

}  // namespace informes
