/*
 * Keeps a report's bands and controls and drives the layout passes over them. Each band owns its
 * controls and the report owns its group bands. Secciones gives the ordered list that the name
 * lookups and the design snapshot walk. Both run methods count the pages with a discarding pass,
 * then paginate again with that total, at most twice. RestaurarDiseno takes the snapshot on its
 * first call and writes it back on later ones, which undoes what events changed in a pass.
 */
#include "informes/Informe.h"

#include <algorithm>

#include "informes/Motor.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"

namespace informes {

// Text is worked out once here; assigning Value or OutputFormat later does not refresh it.
void Campo::Asignar(const vb::Variant& valor) {
    Value = valor;
    Text = OutputFormat.empty() ? vb::Texto(valor) : vb::Format(valor, OutputFormat);
}

// The base gets the bounding box while X1..Y2 keep the direction: (300, 100) to (100, 400) gives
// Left 100, Top 100, Width 200, Height 300.
Linea::Linea(std::string nombre, double x1, double y1, double x2, double y2)
    : ControlCopiable(std::move(nombre), std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1),
                      std::abs(y2 - y1)),
      X1(x1),
      Y1(y1),
      X2(x2),
      Y2(y2) {}

Seccion::Seccion(Informe& informe, TipoSeccion tipo, std::string nombre)
    : Name(std::move(nombre)), informe_(informe), tipo_(tipo) {}

// Leaves out SiguienteRegistro, so the record stays current. The flag is set only while a
// different band is being formatted; a band asking from its own Format leaves it false.
void Seccion::PedirOtraPasada() {
    LayoutAction = Accion::Mover | Accion::Imprimir;
    formateadaFuera_ = informe_.enFormato_ != nullptr && informe_.enFormato_ != this;
}

// Controls live behind unique_ptr, so the pointers Agregar returned stay valid as the vector
// grows.
void Seccion::Adoptar(std::unique_ptr<Control> c) {
    c->seccion_ = this;
    controles_.push_back(std::move(c));
}

Control* Seccion::Buscar(std::string_view nombre) const {
    for (auto& c : controles_)
        if (vb::MismoNombre(c->Name, nombre)) return c.get();
    return nullptr;
}

// The initialiser is positional: its order must follow the fields of Estado. Name and the event
// functions are not stored.
Seccion::Estado Seccion::Guardar() const {
    Estado e{Height,      Visible,          CanGrow,     KeepTogether,    NewPage,
             DataField,   RepetirEnPagina,  ColumnCount, ColumnDirection, ColumnSpacing,
             ColumnWidth, AccionPorDefecto, {}};
    for (auto& c : controles_) e.controles.push_back(c->Copia());
    return e;
}

// Copies are matched to controls by index and assigned into the existing objects, so pointers held
// by the design stay valid.
void Seccion::Restaurar(const Estado& e) {
    Height = e.Height;
    Visible = e.Visible;
    CanGrow = e.CanGrow;
    KeepTogether = e.KeepTogether;
    NewPage = e.NewPage;
    DataField = e.DataField;
    RepetirEnPagina = e.RepetirEnPagina;
    ColumnCount = e.ColumnCount;
    ColumnDirection = e.ColumnDirection;
    ColumnSpacing = e.ColumnSpacing;
    ColumnWidth = e.ColumnWidth;
    AccionPorDefecto = e.AccionPorDefecto;
    // Must follow the line above, since it starts from the restored default.
    LayoutAction = AccionPorDefecto;
    formateadaFuera_ = false;
    // Controls added after the design was stored keep their state.
    for (std::size_t i = 0; i < e.controles.size() && i < controles_.size(); ++i)
        controles_[i]->Restaurar(*e.controles[i]);
}

// At the end fila is left untouched and further calls return false until Reiniciar.
bool FuenteFilas::Siguiente(vb::Coleccion& fila) {
    if (pos_ >= filas_.size()) return false;
    fila = filas_[pos_++];
    return true;
}

struct Informe::Diseno {
    std::vector<std::pair<Seccion*, Seccion::Estado>> secciones;
    ConfiguracionPagina pagina;
    std::string nombre;
};

Informe::Informe()
    : ReportHeader(*this, TipoSeccion::CabeceraInforme, "ReportHeader"),
      PageHeader(*this, TipoSeccion::CabeceraPagina, "PageHeader"),
      Detail(*this, TipoSeccion::Detalle, "Detail"),
      PageFooter(*this, TipoSeccion::PiePagina, "PageFooter"),
      ReportFooter(*this, TipoSeccion::PieInforme, "ReportFooter") {}

// Defined here because unique_ptr can only delete Diseno where the type is complete.
Informe::~Informe() = default;

Grupo Informe::AgregarGrupo(std::string cabecera, std::string pie) {
    cabeceras_.push_back(std::make_unique<Seccion>(*this, TipoSeccion::CabeceraGrupo, std::move(cabecera)));
    pies_.push_back(std::make_unique<Seccion>(*this, TipoSeccion::PieGrupo, std::move(pie)));
    grupos_.push_back(Grupo{cabeceras_.back().get(), pies_.back().get()});
    return grupos_.back();
}

// With groups A and B, added in that order: ReportHeader, PageHeader, A and B headers, Detail, B
// and A footers, ReportFooter, PageFooter.
std::vector<Seccion*> Informe::Secciones() {
    std::vector<Seccion*> r{&ReportHeader, &PageHeader};
    for (auto& g : grupos_) r.push_back(g.Cabecera);
    r.push_back(&Detail);
    for (auto it = grupos_.rbegin(); it != grupos_.rend(); ++it) r.push_back(it->Pie);
    r.push_back(&ReportFooter);
    r.push_back(&PageFooter);
    return r;
}

Seccion* Informe::BuscarSeccion(std::string_view nombre) {
    for (auto* s : Secciones())
        if (vb::MismoNombre(s->Name, nombre)) return s;
    return nullptr;
}

// If several bands hold the name, the first in Secciones order wins.
Control* Informe::BuscarControl(std::string_view nombre) {
    for (auto* s : Secciones())
        if (auto* c = s->Buscar(nombre)) return c;
    return nullptr;
}

double Informe::AnchoUtil() const {
    return AnchoPapel(PageSettings) - PageSettings.LeftMargin - PageSettings.RightMargin;
}

// The flag separates "no override answered" from a design whose records ran out, as eof is true in
// both.
void Informe::ActiveReport_FetchData(bool& eof) {
    fetchSinAtender_ = true;
    eof = true;
}

void Informe::GuardarDiseno() {
    diseno_ = std::make_unique<Diseno>();
    for (auto* s : Secciones()) diseno_->secciones.emplace_back(s, s->Guardar());
    diseno_->pagina = PageSettings;
    diseno_->nombre = DocumentName;
}

void Informe::RestaurarDiseno() {
    if (!diseno_) {
        GuardarDiseno();
    } else {
        for (auto& [s, e] : diseno_->secciones) s->Restaurar(e);
        PageSettings = diseno_->pagina;
        DocumentName = diseno_->nombre;
    }
    // Runs on both branches, so no record or page number carries over from an earlier pass.
    Fields.Vaciar();
    paginaActual_ = 0;
    enFormato_ = nullptr;
}

namespace {

// Marks the run for its scope and clears the mark even when an event throws. A nested run throws
// inside the constructor, so its destructor never runs and the outer run's mark stays set.
struct EnEjecucion {
    bool& b;
    EnEjecucion(bool& x, const std::string& nombre) : b(x) {
        if (b)
            throw vb::ErrorVB(vb::errores::LlamadaNoValida, "informes",
                              "El informe \"" + nombre + "\" ya se está ejecutando.");
        b = true;
    }
    ~EnEjecucion() { b = false; }
};

}  // namespace

int Informe::ContarPaginas() {
    // The counting pass keeps no page.
    totalPaginas_ = 0;
    pasadaFinal_ = false;
    const Motor::EntregaPagina descartar = [](Pagina&&) {};
    std::vector<std::string> avisos;
    return Motor::Paginar(*this, descartar, avisos);
}

const Documento& Informe::Ejecutar() {
    EnEjecucion marca(ejecutando_, DocumentName);
    // The first pass counts the pages; the next lays out knowing the total. Should the total
    // change with it (a design whose layout depends on it), one more pass settles it.
    documento_ = Documento{};
    int total = ContarPaginas();
    pasadaFinal_ = true;
    // If 9 pages were counted but this pass gives 10, it repeats with 10. The limit of two stops a
    // layout that never settles.
    for (int pasada = 0; pasada < 2; ++pasada) {
        totalPaginas_ = total;
        documento_ = Documento{};
        documento_ = Motor::Paginar(*this);
        if (documento_.Paginas() == total) break;
        total = documento_.Paginas();
    }
    return documento_;
}

// The moved-from document is reset before reuse, then gets its name and notices back from the
// taken one.
Documento Informe::TomarResultado() {
    Documento tomado = std::move(documento_);
    documento_ = Documento{};
    documento_.nombre = tomado.nombre;
    documento_.avisos = tomado.avisos;
    return tomado;
}

int Informe::EjecutarPorPaginas(const EntregaPagina& entregar, const std::function<void()>& reiniciar) {
    EnEjecucion marca(ejecutando_, DocumentName);
    documento_ = Documento{};
    int total = ContarPaginas();
    pasadaFinal_ = true;
    int hechas = 0;
    for (int pasada = 0; pasada < 2; ++pasada) {
        // After a count of 9 and a pass of 10, the receiver has had pages 0 to 9 with total 9; it
        // is told to start over and gets them again with total 10.
        if (pasada > 0 && reiniciar) reiniciar();
        totalPaginas_ = total;
        documento_ = Documento{};
        documento_.nombre = DocumentName;
        int numero = 0;
        const int esperado = total;
        const Motor::EntregaPagina porPagina = [&](Pagina&& p) { entregar(p, numero++, esperado); };
        hechas = Motor::Paginar(*this, porPagina, documento_.avisos);
        if (hechas == total) break;
        total = hechas;
    }
    return hechas;
}

}  // namespace informes
