/*
 * A table view that keeps its rows as variants in an inner model and gives each row a bookmark
 * that stays with it when rows move. Columns must be defined before rows are added, since every
 * row is sized to them and defining them again drops the rows. Rows enter through AnadirFila, may
 * wait in the model while redrawing is off, and are flushed by ComprobarCelda or the other row
 * readers before use. Two pieces of state tie selection and sorting together: the bookmarks in the
 * order they were selected, and a flag that silences the selection handlers while a sort rebuilds
 * the view.
 */
#include "Rejilla.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <algorithm>
#include <numeric>

#include "Utilidades.h"
#include "ado/ado.h"
#include "vb/Coleccion.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace ventanas {

namespace {

// Null, Empty and blank text are one and the same for sorting, so they end up together.
bool Vacia(const vb::Variant& v) {
    return v.esNull() || v.esEmpty() || (v.esTexto() && vb::Trim(v.texto()).empty());
}

bool EsTipoNumerico(vb::Tipo t) {
    switch (t) {
        case vb::Tipo::Byte:
        case vb::Tipo::Integer:
        case vb::Tipo::Long:
        case vb::Tipo::Single:
        case vb::Tipo::Double:
        case vb::Tipo::Currency:
        case vb::Tipo::Boolean:
            return true;
        default:
            return false;
    }
}

// The cell as a number for a numeric or date column; nothing when it does not read as one.
std::optional<double> ComoNumero(const vb::Variant& v, vb::Tipo tipo) {
    // Decided by what the cell holds, not by the column's type; `tipo` matters only for texts,
    // which are read as a date or as a number.
    if (v.esNumero() || v.esBooleano()) return v.numero();
    if (v.esFecha()) return v.fecha().serial;
    if (!v.esTexto()) return std::nullopt;
    if (tipo == vb::Tipo::Date) {
        if (auto f = vb::LeerFecha(vb::Trim(v.texto()))) return f->serial;
        return std::nullopt;
    }
    double n = 0;
    if (vb::LeerNumero(v.texto(), n)) return n;
    return std::nullopt;
}

int Signo(double d) {
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

Qt::Alignment Alinear(Alineacion a) {
    switch (a) {
        case Alineacion::Derecha:
            return Qt::AlignRight | Qt::AlignVCenter;
        case Alineacion::Centro:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

// Gives -1, 0 or 1, with empty cells first, then values that read as numbers, then other texts. In
// a Long column the ascending order is "", 3, 12, "abc": 3 precedes 12 by value, where a text
// comparison would put "12" first.
int CompararCeldas(const vb::Variant& a, const vb::Variant& b, vb::Tipo tipo) {
    bool va = Vacia(a), vbb = Vacia(b);
    if (va || vbb) return va == vbb ? 0 : (va ? -1 : 1);
    if (EsTipoNumerico(tipo) || tipo == vb::Tipo::Date) {
        auto na = ComoNumero(a, tipo), nb = ComoNumero(b, tipo);
        if (na && nb) return Signo(*na - *nb);
        if (na || nb) return na ? -1 : 1;  // numbers before texts that read as none
    }
    // Reached by text columns, and by numeric or date columns when neither cell reads as a number.
    return vb::CompararTextoEs(vb::Texto(a), vb::Texto(b));
}

// The loaded rows. Rows added while redrawing is off (a load) wait in `pendientes_` and reach the view
// in one insertion when it comes back on or a row is read: one insertion per row would make the
// view's bookkeeping grow with the square of the rows.
class Rejilla::Modelo : public QAbstractTableModel {
public:
    // `valores` holds one entry per column of the grid; data() indexes it without a check, and
    // AnadirFila sees to the size.
    struct Fila {
        Marcador marcador;
        std::vector<vb::Variant> valores;
    };

    explicit Modelo(Rejilla* rejilla) : QAbstractTableModel(rejilla), g_(rejilla) {}

    int rowCount(const QModelIndex& padre = {}) const override {
        // Counts only the rows the view has been told of, leaving out the pending ones; Total()
        // counts both. A valid parent has no children, because the table is flat.
        return padre.isValid() ? 0 : static_cast<int>(filas_.size());
    }
    int columnCount(const QModelIndex& padre = {}) const override {
        return padre.isValid() ? 0 : g_->Columnas();
    }

    QVariant data(const QModelIndex& i, int rol) const override {
        if (!i.isValid()) return {};
        const ColumnaRejilla& col = g_->columnas_[i.column()];
        const vb::Variant& v = filas_[i.row()].valores[i.column()];
        // A yes/no column shows a check box; its text stays "1"/"0" for searching and reading.
        const bool casilla = col.tipo == vb::Tipo::Boolean && (v.esBooleano() || v.esNumero());
        switch (rol) {
            case Qt::DisplayRole:
                // No text is given beside the check box. A Null or a text in a yes/no column is
                // not a `casilla` and is shown as text.
                return casilla ? QVariant() : QVariant(QTexto(Texto(i.column(), v)));
            case Qt::CheckStateRole:
                return casilla ? QVariant(static_cast<int>(vb::CBool(v) ? Qt::Checked : Qt::Unchecked))
                               : QVariant();
            case Qt::TextAlignmentRole:
                return QVariant(static_cast<int>(Alinear(col.alineacion)));
            default:
                return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& i) const override {
        // Without the user-checkable flag the check box is display only: a click selects the row
        // and does not change the value.
        return i.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override {
        if (o != Qt::Horizontal || seccion < 0 || seccion >= g_->Columnas()) return {};
        // The size test covers the time before the columns are defined, when the vector is still
        // empty.
        const bool elegida =
            seccion < static_cast<int>(columnasElegidas_.size()) && columnasElegidas_[seccion];
        switch (rol) {
            case Qt::DisplayRole:
                return QTexto(g_->columnas_[seccion].titulo);
            case Qt::FontRole: {
                QFont f = g_->font();
                f.setBold(elegida);
                return f;
            }
            case Qt::ForegroundRole:
                return elegida ? g_->palette().highlight() : g_->palette().windowText();
            default:
                return {};
        }
    }

    // The one place where a value becomes text, shared by drawing, reading, searching and sorting,
    // so they agree on what a cell says. Yes/no values return before the column's picture is
    // looked at, so a picture has no effect on them.
    std::string Texto(int columna, const vb::Variant& valor) const {
        if (valor.esNull() || valor.esEmpty()) return {};
        // Yes/no values read as the list windows write them: "1" and "0".
        if (valor.esBooleano()) return valor.booleano() ? "1" : "0";
        const auto& formato = g_->columnas_[columna].formato;
        if (!formato.empty()) return vb::Format(valor, formato);
        return vb::Texto(valor);
    }

    // ---- rows
    int Total() const { return static_cast<int>(filas_.size() + pendientes_.size()); }
    void Anadir(Fila f, bool enLote) {
        pendientes_.push_back(std::move(f));
        if (!enLote) Volcar();
    }
    // Pending rows reach the view (every read of a row calls it first).
    void Volcar() {
        if (pendientes_.empty()) return;
        const int n = static_cast<int>(filas_.size());
        // Qt wants the first and last new positions, both inclusive: 3 rows added to 10 announce
        // 10 to 12. The rows must be moved in between this call and endInsertRows.
        beginInsertRows({}, n, n + static_cast<int>(pendientes_.size()) - 1);
        // On a first load the two vectors just trade places, with no row moved one by one.
        if (filas_.empty())
            filas_.swap(pendientes_);
        else
            std::move(pendientes_.begin(), pendientes_.end(), std::back_inserter(filas_));
        pendientes_.clear();
        endInsertRows();
    }
    void Vaciar() {
        beginResetModel();
        filas_.clear();
        pendientes_.clear();
        endResetModel();
    }
    // `fila` counts in `filas_` alone and is not checked; the caller must have flushed and tested
    // it, as QuitarFila does through ComprobarCelda.
    void Quitar(int fila) {
        beginRemoveRows({}, fila, fila);
        filas_.erase(filas_.begin() + fila);
        endRemoveRows();
    }
    // Expects the grid's `columnas_` to be the new ones already. Rows go because their values were
    // sized and ordered for the old columns, and each column starts unselected.
    void Columnas() {
        beginResetModel();
        filas_.clear();
        pendientes_.clear();
        columnasElegidas_.assign(g_->columnas_.size(), false);
        endResetModel();
    }
    void CambiarCelda(int fila, int columna, const vb::Variant& v) {
        // Changed in place, with a notice for this cell alone; the row keeps its position even if
        // the grid had been sorted by this column.
        filas_[fila].valores[columna] = v;
        const QModelIndex i = index(fila, columna);
        emit dataChanged(i, i);
    }
    // Rows in the new order: orden[k] is the old position of the row that goes to position k.
    void Reordenar(const std::vector<int>& orden) {
        beginResetModel();
        std::vector<Fila> nuevas;
        nuevas.reserve(filas_.size());
        // Rows are moved out, so `orden` must name each old position exactly once; a repeated one
        // would yield an emptied row.
        for (int o : orden) nuevas.push_back(std::move(filas_[o]));
        filas_ = std::move(nuevas);
        endResetModel();
    }
    bool ColumnaElegida(int c) const { return columnasElegidas_[c]; }
    void ElegirColumna(int c, bool si) {
        columnasElegidas_[c] = si;
        emit headerDataChanged(Qt::Horizontal, c, c);
    }

    // Open to the grid's own methods, which read it by view row. It matches the view's numbering
    // only after Volcar.
    std::vector<Fila> filas_;

private:
    Rejilla* g_;
    std::vector<Fila> pendientes_;
    std::vector<bool> columnasElegidas_;
};

// The model is a child of the grid, so Qt destroys it along with the grid.
Rejilla::Rejilla(QWidget* padre) : QTableView(padre), modelo_(new Modelo(this)) {
    setModel(modelo_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are chosen whole: Tab leaves the grid for the next control rather than walking its cells.
    setTabKeyNavigation(false);
    setSortingEnabled(false);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    // Rows of one height: the view needs not measure each of them.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &Rejilla::PulsarCabecera);
    // Connected after setModel, because setModel gives the view a new selection model; an earlier
    // connection would stay on the old one.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& actual, const QModelIndex& anterior) {
                // A move between cells of the same row is not announced. With no current cell left
                // the signal carries -1, the row of an invalid index.
                if (!ordenando_ && actual.row() != anterior.row()) emit filaActualCambiada(actual.row());
            });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& elegidas, const QItemSelection& dejadas) {
                // During a sort the rows are selected again in grid order; recording that would
                // lose the order in which the user chose them.
                if (ordenando_) return;
                // Bookmarks are stored instead of row numbers, so the order survives sorting and
                // the removal of other rows.
                auto marcadores = [this](const QItemSelection& s) {
                    std::vector<Marcador> m;
                    for (const QItemSelectionRange& r : s)
                        for (int f = r.top(); f <= r.bottom(); ++f)
                            if (f < static_cast<int>(modelo_->filas_.size()))
                                m.push_back(modelo_->filas_[f].marcador);
                    return m;
                };
                // Rows left go out before the new ones come in, and a bookmark already present is
                // not added twice. Choosing row 5 and then adding row 2 leaves the bookmarks of 5
                // and 2, in that order.
                for (Marcador m : marcadores(dejadas))
                    ordenSeleccion_.erase(std::remove(ordenSeleccion_.begin(), ordenSeleccion_.end(), m),
                                          ordenSeleccion_.end());
                for (Marcador m : marcadores(elegidas))
                    if (std::find(ordenSeleccion_.begin(), ordenSeleccion_.end(), m) == ordenSeleccion_.end())
                        ordenSeleccion_.push_back(m);
            });
}

Rejilla::~Rejilla() = default;

// ---- columns

void Rejilla::DefinirColumnas(std::vector<ColumnaRejilla> columnas) {
    ordenSeleccion_.clear();
    columnas_ = std::move(columnas);
    // Must follow the assignment of `columnas_`, which the model reads for its column count and
    // its selection flags.
    modelo_->Columnas();
    const QFontMetrics negrita([this] {
        QFont f = horizontalHeader()->font();
        f.setBold(true);  // a selected column's caption is bold: it must fit too
        return f;
    }());
    for (int c = 0; c < Columnas(); ++c) {
        const auto& col = columnas_[c];
        const int titulo = negrita.horizontalAdvance(QTexto(col.titulo)) + 16;
        // A positive width is only a minimum, widened when the bold caption plus its 16 pixels
        // needs more; zero or less gives a column of no width.
        setColumnWidth(c, col.anchoTwips > 0 ? std::max(Twips(col.anchoTwips), titulo) : 0);
        setColumnHidden(c, !col.visible);
        horizontalHeader()->setSectionResizeMode(
            c, col.estirar ? QHeaderView::Stretch : QHeaderView::Interactive);
    }
}

// Throws for an index out of range. Several methods call it and drop the result just for that
// check, before they touch `columnas_` or the model.
const ColumnaRejilla& Rejilla::Columna(int indice) const {
    if (indice < 0 || indice >= Columnas()) throw vb::ErrorDelSistema(vb::errores::SubindiceFuera, "Rejilla");
    return columnas_[indice];
}

// The first match wins and -1 means none; callers must test for it before using it as an index.
int Rejilla::ColumnaPorNombre(std::string_view nombre) const {
    for (int c = 0; c < Columnas(); ++c)
        if (vb::MismoNombre(columnas_[c].nombre, nombre)) return c;
    return -1;
}

int Rejilla::ColumnaPorTitulo(std::string_view titulo) const {
    for (int c = 0; c < Columnas(); ++c)
        if (vb::CompararTextoEs(columnas_[c].titulo, titulo) == 0) return c;
    return -1;
}

void Rejilla::ColumnaVisible(int indice, bool visible) {
    Columna(indice);
    columnas_[indice].visible = visible;
    setColumnHidden(indice, !visible);
}

// The data type set apart for the column, or its `tipo` when none was set. Setting one leaves
// `tipo` alone, so drawing and sorting do not change.
int Rejilla::TipoDatosColumna(int indice) const {
    const ColumnaRejilla& c = Columna(indice);
    return static_cast<int>(c.tipoDatos.value_or(c.tipo));
}

void Rejilla::TipoDatosColumna(int indice, vb::Tipo tipo) {
    Columna(indice);
    columnas_[indice].tipoDatos = tipo;
}

int Rejilla::PrimeraColumnaVisible() const {
    for (int c = 0; c < Columnas(); ++c)
        if (!isColumnHidden(c)) return c;
    // With no visible column it still answers 0, so the result alone does not prove that column 0
    // can be seen.
    return 0;
}

// ---- rows

int Rejilla::Filas() const {
    // Includes pending rows without flushing them, so asking for the count during a load does not
    // break the single insertion.
    return modelo_->Total();
}

void Rejilla::Vaciar() {
    modelo_->Vaciar();
    // A model reset clears the view's selection without emitting selectionChanged, so the handler
    // that keeps this list never hears of it.
    ordenSeleccion_.clear();
}

Rejilla::Marcador Rejilla::AnadirFila(const std::vector<vb::Variant>& valores) {
    return AnadirFila(std::vector<vb::Variant>(valores));
}

Rejilla::Marcador Rejilla::AnadirFila(std::vector<vb::Variant>&& valores) {
    // The counter only goes up here, even after Vaciar, so a bookmark kept from a removed row does
    // not come to mean a newer one.
    Modelo::Fila f{siguienteMarcador_++, std::move(valores)};
    // Short rows are filled up with empty values and long ones cut, which keeps every later access
    // by column within bounds.
    f.valores.resize(Columnas());
    const Marcador m = f.marcador;
    // With redrawing off the row is only queued; with it on, the row and any still waiting reach
    // the view at once.
    modelo_->Anadir(std::move(f), !updatesEnabled());
    return m;
}

// Cuts the line at each tab and stores every piece as text, empty ones included: "a", two tabs and
// "b" give three cells, the middle one blank. An empty line still adds a row.
Rejilla::Marcador Rejilla::AnadirFilaTexto(std::string_view linea) {
    std::vector<vb::Variant> valores;
    std::size_t inicio = 0;
    while (true) {
        std::size_t tab = linea.find('\t', inicio);
        valores.emplace_back(
            std::string(linea.substr(inicio, tab == std::string_view::npos ? tab : tab - inicio)));
        if (tab == std::string_view::npos) break;
        inicio = tab + 1;
    }
    return AnadirFila(valores);
}

void Rejilla::QuitarFila(int fila) {
    ComprobarCelda(fila, 0);
    // Read before the row goes, since the position will belong to the next row afterwards.
    const Marcador m = modelo_->filas_[fila].marcador;
    ordenSeleccion_.erase(std::remove(ordenSeleccion_.begin(), ordenSeleccion_.end(), m),
                          ordenSeleccion_.end());
    modelo_->Quitar(fila);
}

namespace {

// Redrawing off for a bulk fill, back as it was at the end.
class Lote {
public:
    // Remembers the state it found, so lots nest: an inner one ends by leaving redrawing off, and
    // only the outermost brings the rows to the view.
    explicit Lote(Rejilla* g) : g_(g), antes_(g->Redibujando()) { g_->Redibujar(false); }
    // Runs when an exception leaves the load too, so the grid is not left frozen; the rows added
    // up to then stay.
    ~Lote() { g_->Redibujar(antes_); }
    Lote(const Lote&) = delete;
    Lote& operator=(const Lote&) = delete;

private:
    Rejilla* g_;
    bool antes_;
};

}  // namespace

// Appends to what the grid holds. `mapa[c]` is the source column for grid column c, and an empty
// map means same position. With {2, -1} column 0 takes source column 2, column 1 stays empty, and
// so do the columns past the map's end.
void Rejilla::CargarMatriz(const vb::Matriz& datos, const std::vector<int>& mapa) {
    Lote lote(this);
    std::vector<vb::Variant> valores(Columnas());
    for (std::size_t f = 0; f < datos.Filas(); ++f) {
        for (int c = 0; c < Columnas(); ++c) {
            int origen = mapa.empty() ? c : (c < static_cast<int>(mapa.size()) ? mapa[c] : -1);
            // The matrix is addressed column first, then row.
            valores[c] = origen >= 0 && static_cast<std::size_t>(origen) < datos.Columnas()
                             ? datos(static_cast<std::size_t>(origen), f)
                             : vb::Variant();
        }
        AnadirFila(valores);
    }
}

void Rejilla::CargarRecordset(ado::Recordset& rs, const std::vector<std::string>& campos) {
    // Both marks at once mean no records, and MoveFirst below must not be tried on such a set.
    if (rs.Bof() && rs.Eof()) return;
    // Field positions once, not per row; an unknown name raises the data layer's own error.
    std::vector<long> indices(Columnas(), -1);
    for (int c = 0; c < Columnas(); ++c) {
        // Without names, fields go to columns by position, and columns beyond the last field stay
        // empty. With names, an empty name or a column past the list stays empty as well.
        if (campos.empty()) {
            if (c < rs.FieldCount()) indices[c] = c;
        } else if (c < static_cast<int>(campos.size()) && !campos[c].empty()) {
            for (long i = 0; i < rs.FieldCount() && indices[c] < 0; ++i)
                if (vb::MismoNombre(rs.Fields(i).Name(), campos[c])) indices[c] = i;
            if (indices[c] < 0) rs.Fields(campos[c]);
        }
    }
    // Loading starts at the first record wherever the recordset stood, and leaves it at Eof; its
    // former position is not restored.
    rs.MoveFirst();
    Lote lote(this);
    std::vector<vb::Variant> valores(Columnas());
    while (!rs.Eof()) {
        for (int c = 0; c < Columnas(); ++c)
            valores[c] = indices[c] >= 0 ? rs.Fields(indices[c]).Value() : vb::Variant();
        AnadirFila(valores);
        rs.MoveNext();
    }
}

// ---- cells

void Rejilla::ComprobarCelda(int fila, int columna) const {
    // The flush comes before the test: otherwise a row just added during a load would be refused
    // as out of range. Methods that index `filas_` after this call rely on it.
    modelo_->Volcar();
    if (fila < 0 || fila >= modelo_->rowCount() || columna < 0 || columna >= Columnas())
        throw vb::ErrorDelSistema(vb::errores::SubindiceFuera, "Rejilla");
}

// The reference points into the row itself, so copy the value before removing that row or emptying
// the grid.
const vb::Variant& Rejilla::Valor(int fila, int columna) const {
    ComprobarCelda(fila, columna);
    return modelo_->filas_[fila].valores[columna];
}

// Returns a copy, and treats an unknown column name as the same error as an index out of range.
vb::Variant Rejilla::Valor(int fila, std::string_view nombreColumna) const {
    int c = ColumnaPorNombre(nombreColumna);
    if (c < 0) throw vb::ErrorDelSistema(vb::errores::SubindiceFuera, "Rejilla");
    return Valor(fila, c);
}

void Rejilla::Valor(int fila, int columna, const vb::Variant& valor) {
    ComprobarCelda(fila, columna);
    modelo_->CambiarCelda(fila, columna, valor);
}

std::string Rejilla::TextoCelda(int fila, int columna) const {
    return modelo_->Texto(columna, Valor(fila, columna));
}

std::string Rejilla::TextoActual(int columna) const {
    int f = FilaActual();
    return f < 0 ? std::string() : TextoCelda(f, columna);
}

// ---- current row and moves

int Rejilla::FilaActual() const {
    modelo_->Volcar();
    // An invalid current index also gives row -1, so both an empty grid and a grid without a
    // current row answer -1.
    return modelo_->rowCount() == 0 ? -1 : currentIndex().row();
}

void Rejilla::FilaActual(int fila) {
    if (fila == -1) {
        setCurrentIndex(QModelIndex());
        return;
    }
    ComprobarCelda(fila, 0);
    // Keeps the user's column when moving by row. A hidden column is replaced by the first visible
    // one, so the current cell is one that can be seen.
    int columna = currentIndex().isValid() ? currentIndex().column() : -1;
    if (columna < 0 || isColumnHidden(columna)) columna = PrimeraColumnaVisible();
    const QModelIndex i = modelo_->index(fila, columna);
    // The row becomes current and the only one selected; any earlier multiple selection is
    // dropped.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
}

bool Rejilla::MoverPrimera() {
    if (Filas() == 0) return false;
    FilaActual(0);
    scrollToTop();
    return true;
}

bool Rejilla::MoverAnterior() {
    int f = FilaActual();
    // With no current row, moving back also starts at the first row, just as MoverSiguiente does;
    // false then means an empty grid.
    if (f < 0) return MoverPrimera();
    if (f == 0) return false;
    FilaActual(f - 1);
    return true;
}

bool Rejilla::MoverSiguiente() {
    int f = FilaActual();
    if (f < 0) return MoverPrimera();
    // At the last row nothing moves and the answer is false, so a loop of MoverSiguiente ends
    // there with that row still current.
    if (f + 1 >= Filas()) return false;
    FilaActual(f + 1);
    return true;
}

bool Rejilla::MoverUltima() {
    if (Filas() == 0) return false;
    FilaActual(Filas() - 1);
    return true;
}

// ---- bookmarks

Rejilla::Marcador Rejilla::MarcadorFila(int fila) const {
    ComprobarCelda(fila, 0);
    return modelo_->filas_[fila].marcador;
}

// Searches row by row, because positions change with sorting and removal; the cost grows with the
// rows. Gives -1 once the row is gone.
int Rejilla::FilaDeMarcador(Marcador m) const {
    modelo_->Volcar();
    const auto& filas = modelo_->filas_;
    for (std::size_t f = 0; f < filas.size(); ++f)
        if (filas[f].marcador == m) return static_cast<int>(f);
    return -1;
}

Rejilla::Marcador Rejilla::MarcadorActual() const {
    int f = FilaActual();
    return f < 0 ? SinMarcador : MarcadorFila(f);
}

// ---- selection

std::vector<int> Rejilla::FilasSeleccionadas() const {
    modelo_->Volcar();
    std::vector<int> filas;
    if (!selectionModel()) return filas;
    // Ranges come in no useful order and may cover a row more than once; 5 to 6 followed by 2 must
    // come out as 2, 5, 6, hence the sort and the removal of repeats.
    for (const QItemSelectionRange& r : selectionModel()->selection())
        for (int f = r.top(); f <= r.bottom(); ++f) filas.push_back(f);
    std::sort(filas.begin(), filas.end());
    filas.erase(std::unique(filas.begin(), filas.end()), filas.end());
    return filas;
}

std::vector<int> Rejilla::FilasEnOrdenDeSeleccion() const {
    std::vector<int> filas = FilasSeleccionadas();
    // Rows whose selection was not seen (filled while selected) keep their grid order, after the rest.
    auto posicion = [this](int fila) {
        const auto it = std::find(ordenSeleccion_.begin(), ordenSeleccion_.end(), MarcadorFila(fila));
        // An unrecorded row gets the position just past the end, and the stable sort keeps such
        // rows in grid order. With rows 5 and 2 recorded and 2, 4, 5 selected, the result is 5, 2,
        // 4.
        return it == ordenSeleccion_.end() ? ordenSeleccion_.size()
                                           : static_cast<std::size_t>(it - ordenSeleccion_.begin());
    };
    std::stable_sort(filas.begin(), filas.end(), [&](int a, int b) { return posicion(a) < posicion(b); });
    return filas;
}

std::vector<Rejilla::Marcador> Rejilla::MarcadoresSeleccionados() const {
    std::vector<Marcador> m;
    for (int f : FilasSeleccionadas()) m.push_back(MarcadorFila(f));
    return m;
}

void Rejilla::SeleccionarFila(int fila, bool seleccionada) {
    ComprobarCelda(fila, 0);
    QModelIndex i = modelo_->index(fila, 0);
    // Adds or takes away this row alone: the other selected rows and the current row stay as they
    // are.
    selectionModel()->select(i, (seleccionada ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                    QItemSelectionModel::Rows);
}

void Rejilla::LimpiarSeleccionFilas() {
    // The current row is kept; the recorded order empties through the selectionChanged handler.
    clearSelection();
}

std::vector<int> Rejilla::ColumnasSeleccionadas() const {
    std::vector<int> c;
    for (int i = 0; i < Columnas(); ++i)
        if (modelo_->ColumnaElegida(i)) c.push_back(i);
    return c;
}

void Rejilla::SeleccionarColumna(int columna, bool seleccionada) {
    Columna(columna);
    modelo_->ElegirColumna(columna, seleccionada);
    emit columnasSeleccionadasCambiadas();
}

void Rejilla::LimpiarSeleccionColumnas() {
    // The listeners get one signal after all the columns are cleared, not one per column.
    for (int c = 0; c < Columnas(); ++c) modelo_->ElegirColumna(c, false);
    emit columnasSeleccionadasCambiadas();
}

// A plain click leaves this column as the only one selected, while Ctrl toggles it and keeps the
// others. It does not sort.
void Rejilla::PulsarCabecera(int columna) {
    if (columna < 0 || columna >= Columnas()) return;
    if (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) {
        SeleccionarColumna(columna, !modelo_->ColumnaElegida(columna));
        return;
    }
    for (int c = 0; c < Columnas(); ++c) modelo_->ElegirColumna(c, c == columna);
    emit columnasSeleccionadasCambiadas();
}

// ---- sort

void Rejilla::Ordenar(const std::vector<int>& columnas, bool ascendente) {
    // All the columns are checked before anything changes, so a wrong index leaves the grid as it
    // was.
    for (int c : columnas) Columna(c);
    const int n = Filas();
    if (n < 2 || columnas.empty()) return;
    // Also flushes pending rows, which has to happen before `filas` is read below: `n` already
    // counts them. The current row and the selection are kept as bookmarks because the reset in
    // Reordenar drops both.
    const Marcador actual = MarcadorActual();
    const auto seleccion = MarcadoresSeleccionados();
    const auto ordenSeleccion = ordenSeleccion_;
    const int columnaActual = currentIndex().isValid() ? currentIndex().column() : PrimeraColumnaVisible();

    const auto& filas = modelo_->filas_;
    // A text column with a picture sorts by the texts it shows (written once per row here); numbers
    // and dates by their values.
    std::vector<std::vector<vb::Variant>> textos(columnas.size());
    for (std::size_t k = 0; k < columnas.size(); ++k) {
        const ColumnaRejilla& col = columnas_[columnas[k]];
        // A column without a picture needs no prepared texts either: its raw values go straight to
        // CompararCeldas.
        if (col.formato.empty() || EsTipoNumerico(col.tipo) || col.tipo == vb::Tipo::Date) continue;
        textos[k].reserve(filas.size());
        for (const auto& f : filas)
            textos[k].emplace_back(modelo_->Texto(columnas[k], f.valores[columnas[k]]));
    }
    // An empty `textos[k]` means that the column sorts by its stored values; with at least two
    // rows, a prepared column is never empty.
    const auto celda = [&](std::size_t k, int fila) -> const vb::Variant& {
        return textos[k].empty() ? filas[fila].valores[columnas[k]] : textos[k][fila];
    };
    // Positions are sorted instead of rows, which suits Reordenar: cells 3, 1, 2 give 1, 2, 0, so
    // the old row 1 goes first.
    std::vector<int> orden(n);
    std::iota(orden.begin(), orden.end(), 0);
    std::stable_sort(orden.begin(), orden.end(), [&](int x, int y) {
        for (std::size_t k = 0; k < columnas.size(); ++k) {
            int r = CompararCeldas(celda(k, x), celda(k, y), columnas_[columnas[k]].tipo);
            // The first column that differs decides. Descending only turns the sign, so empty
            // cells go last then, while equal rows keep their present order in both directions.
            if (r != 0) return ascendente ? r < 0 : r > 0;
        }
        return false;
    });

    // Held until the selection and the current row are back, so a sort does not emit
    // filaActualCambiada even though the current row's number may change.
    ordenando_ = true;
    modelo_->Reordenar(orden);
    for (Marcador m : seleccion) SeleccionarFila(FilaDeMarcador(m));
    if (actual != SinMarcador)
        selectionModel()->setCurrentIndex(modelo_->index(FilaDeMarcador(actual), columnaActual),
                                          QItemSelectionModel::NoUpdate);
    ordenSeleccion_ = ordenSeleccion;
    ordenando_ = false;
    viewport()->update();
}

// ---- redraw

void Rejilla::Redibujar(bool activo) {
    setUpdatesEnabled(activo);
    // Rows queued while redrawing was off go in here, in one insertion.
    if (activo) modelo_->Volcar();
}

// ---- find

bool Rejilla::Coincide(std::string_view celda, std::string_view valor, Coincidencia modo,
                       bool sinMayusculas) {
    // Whole-cell search without case uses the same text comparison as sorting; the other modes
    // need positions within the text and work on upper-case copies.
    if (sinMayusculas && modo == Coincidencia::TodoElCampo) return vb::CompararTextoEs(celda, valor) == 0;
    // Declared outside the block because `celda` and `valor` are made to point into them and are
    // used after it ends.
    std::string c, v;
    if (sinMayusculas) {
        c = vb::UCase(celda);
        v = vb::UCase(valor);
        celda = c;
        valor = v;
    }
    switch (modo) {
        case Coincidencia::TodoElCampo:
            return celda == valor;
        case Coincidencia::CualquierParte:
            // An empty `valor` is found in any cell, here and in the Comienzo mode.
            return celda.find(valor) != std::string_view::npos;
        case Coincidencia::Comienzo:
            // A cell shorter than `valor` is compared whole and so does not match.
            return celda.substr(0, valor.size()) == valor;
    }
    return false;
}

// Searches the text as shown, picture included, so a formatted date must be given in its column's
// form. The row `desde` is itself examined: to find the next match, start one past the last.
int Rejilla::BuscarFila(int columna, std::string_view valor, Coincidencia modo, int desde, bool haciaAbajo,
                        bool sinMayusculas) const {
    Columna(columna);
    const int n = Filas();
    if (haciaAbajo) {
        // A start before the grid is brought to row 0; one past the end finds nothing. Going up, a
        // start of 99 in 10 rows begins at row 9.
        for (int f = std::max(desde, 0); f < n; ++f)
            if (Coincide(TextoCelda(f, columna), valor, modo, sinMayusculas)) return f;
    } else {
        for (int f = std::min(desde, n - 1); f >= 0; --f)
            if (Coincide(TextoCelda(f, columna), valor, modo, sinMayusculas)) return f;
    }
    return -1;
}

}  // namespace ventanas
