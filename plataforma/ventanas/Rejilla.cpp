#include "Rejilla.h"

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

// A cell keeps its value besides the text it shows, and the bookmark of its row.
class Rejilla::Celda : public QTableWidgetItem {
public:
    Celda() { setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled); }
    vb::Variant valor;
    Marcador marcador = SinMarcador;
};

namespace {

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

int CompararCeldas(const vb::Variant& a, const vb::Variant& b, vb::Tipo tipo) {
    bool va = Vacia(a), vbb = Vacia(b);
    if (va || vbb) return va == vbb ? 0 : (va ? -1 : 1);
    if (EsTipoNumerico(tipo) || tipo == vb::Tipo::Date) {
        auto na = ComoNumero(a, tipo), nb = ComoNumero(b, tipo);
        if (na && nb) return Signo(*na - *nb);
        if (na || nb) return na ? -1 : 1;  // numbers before texts that read as none
    }
    return vb::CompararTextoEs(vb::Texto(a), vb::Texto(b));
}

Rejilla::Rejilla(QWidget* padre) : QTableWidget(padre) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &Rejilla::PulsarCabecera);
    connect(this, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior, int) {
        if (fila != anterior) emit filaActualCambiada(fila);
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& elegidas, const QItemSelection& dejadas) {
                for (const QModelIndex& i : dejadas.indexes()) {
                    if (i.column() != 0 || !item(i.row(), 0)) continue;
                    const Marcador m = MarcadorFila(i.row());
                    ordenSeleccion_.erase(std::remove(ordenSeleccion_.begin(), ordenSeleccion_.end(), m),
                                          ordenSeleccion_.end());
                }
                for (const QModelIndex& i : elegidas.indexes()) {
                    if (i.column() != 0 || !item(i.row(), 0)) continue;
                    const Marcador m = MarcadorFila(i.row());
                    if (std::find(ordenSeleccion_.begin(), ordenSeleccion_.end(), m) == ordenSeleccion_.end())
                        ordenSeleccion_.push_back(m);
                }
            });
}

// ---- columns

void Rejilla::DefinirColumnas(std::vector<ColumnaRejilla> columnas) {
    setRowCount(0);
    columnas_ = std::move(columnas);
    columnasSeleccionadas_.assign(columnas_.size(), false);
    setColumnCount(Columnas());
    for (int c = 0; c < Columnas(); ++c) {
        const auto& col = columnas_[c];
        setHorizontalHeaderItem(c, new QTableWidgetItem(QTexto(col.titulo)));
        setColumnWidth(c, Twips(col.anchoTwips));
        setColumnHidden(c, !col.visible);
    }
}

const ColumnaRejilla& Rejilla::Columna(int indice) const {
    if (indice < 0 || indice >= Columnas()) throw vb::ErrorDelSistema(vb::errores::SubindiceFuera, "Rejilla");
    return columnas_[indice];
}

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

int Rejilla::TipoDatosColumna(int indice) const {
    return static_cast<int>(Columna(indice).tipo);
}

// ---- rows

void Rejilla::Vaciar() {
    setRowCount(0);
    ordenSeleccion_.clear();
}

Rejilla::Marcador Rejilla::AnadirFila(const std::vector<vb::Variant>& valores) {
    int fila = rowCount();
    insertRow(fila);
    Marcador m = siguienteMarcador_++;
    static const vb::Variant vacio;
    for (int c = 0; c < Columnas(); ++c) {
        auto* celda = new Celda;
        celda->marcador = m;
        celda->setTextAlignment(Alinear(columnas_[c].alineacion));
        setItem(fila, c, celda);
        PonerCelda(fila, c, c < static_cast<int>(valores.size()) ? valores[c] : vacio);
    }
    return m;
}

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
    removeRow(fila);
}

void Rejilla::CargarMatriz(const vb::Matriz& datos, const std::vector<int>& mapa) {
    std::vector<vb::Variant> valores(Columnas());
    for (std::size_t f = 0; f < datos.Filas(); ++f) {
        for (int c = 0; c < Columnas(); ++c) {
            int origen = mapa.empty() ? c : (c < static_cast<int>(mapa.size()) ? mapa[c] : -1);
            valores[c] = origen >= 0 && static_cast<std::size_t>(origen) < datos.Columnas()
                             ? datos(static_cast<std::size_t>(origen), f)
                             : vb::Variant();
        }
        AnadirFila(valores);
    }
}

void Rejilla::CargarRecordset(ado::Recordset& rs, const std::vector<std::string>& campos) {
    if (rs.Bof() && rs.Eof()) return;
    // Field positions once, not per row; an unknown name raises the data layer's own error.
    std::vector<long> indices(Columnas(), -1);
    for (int c = 0; c < Columnas(); ++c) {
        if (campos.empty()) {
            if (c < rs.FieldCount()) indices[c] = c;
        } else if (c < static_cast<int>(campos.size()) && !campos[c].empty()) {
            for (long i = 0; i < rs.FieldCount() && indices[c] < 0; ++i)
                if (vb::MismoNombre(rs.Fields(i).Name(), campos[c])) indices[c] = i;
            if (indices[c] < 0) rs.Fields(campos[c]);
        }
    }
    rs.MoveFirst();
    std::vector<vb::Variant> valores(Columnas());
    while (!rs.Eof()) {
        for (int c = 0; c < Columnas(); ++c)
            valores[c] = indices[c] >= 0 ? rs.Fields(indices[c]).Value() : vb::Variant();
        AnadirFila(valores);
        rs.MoveNext();
    }
}

// ---- cells

Rejilla::Celda* Rejilla::CeldaEn(int fila, int columna) const {
    ComprobarCelda(fila, columna);
    return static_cast<Celda*>(item(fila, columna));
}

void Rejilla::ComprobarCelda(int fila, int columna) const {
    if (fila < 0 || fila >= rowCount() || columna < 0 || columna >= Columnas() || !item(fila, columna))
        throw vb::ErrorDelSistema(vb::errores::SubindiceFuera, "Rejilla");
}

std::string Rejilla::TextoDe(int columna, const vb::Variant& valor) const {
    if (valor.esNull() || valor.esEmpty()) return {};
    // Yes/no values show as the list windows write them: "1" and "0".
    if (valor.esBooleano()) return valor.booleano() ? "1" : "0";
    const auto& formato = columnas_[columna].formato;
    if (!formato.empty()) return vb::Format(valor, formato);
    return vb::Texto(valor);
}

void Rejilla::PonerCelda(int fila, int columna, const vb::Variant& valor) {
    auto* celda = static_cast<Celda*>(item(fila, columna));
    celda->valor = valor;
    // A yes/no column shows a check box, as the list windows always did; its text stays "1"/"0" for
    // searching and reading.
    if (columnas_[columna].tipo == vb::Tipo::Boolean && (valor.esBooleano() || valor.esNumero())) {
        celda->setText({});
        celda->setCheckState(vb::CBool(valor) ? Qt::Checked : Qt::Unchecked);
        celda->setFlags(celda->flags() & ~Qt::ItemIsUserCheckable);
        return;
    }
    celda->setText(QTexto(TextoDe(columna, valor)));
}

const vb::Variant& Rejilla::Valor(int fila, int columna) const {
    return CeldaEn(fila, columna)->valor;
}

vb::Variant Rejilla::Valor(int fila, std::string_view nombreColumna) const {
    int c = ColumnaPorNombre(nombreColumna);
    if (c < 0) throw vb::ErrorDelSistema(vb::errores::SubindiceFuera, "Rejilla");
    return Valor(fila, c);
}

void Rejilla::Valor(int fila, int columna, const vb::Variant& valor) {
    CeldaEn(fila, columna);
    PonerCelda(fila, columna, valor);
}

std::string Rejilla::TextoCelda(int fila, int columna) const {
    return TextoDe(columna, CeldaEn(fila, columna)->valor);
}

std::string Rejilla::TextoActual(int columna) const {
    int f = FilaActual();
    return f < 0 ? std::string() : TextoCelda(f, columna);
}

// ---- current row and moves

int Rejilla::FilaActual() const {
    return rowCount() == 0 ? -1 : currentRow();
}

void Rejilla::FilaActual(int fila) {
    if (fila == -1) {
        setCurrentIndex(QModelIndex());
        return;
    }
    ComprobarCelda(fila, 0);
    int columna = currentColumn();
    if (columna < 0 || isColumnHidden(columna)) {
        columna = 0;
        for (int c = 0; c < Columnas(); ++c)
            if (!isColumnHidden(c)) {
                columna = c;
                break;
            }
    }
    setCurrentCell(fila, columna, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollToItem(item(fila, columna));
}

bool Rejilla::MoverPrimera() {
    if (rowCount() == 0) return false;
    FilaActual(0);
    scrollToTop();
    return true;
}

bool Rejilla::MoverAnterior() {
    int f = FilaActual();
    if (f < 0) return MoverPrimera();
    if (f == 0) return false;
    FilaActual(f - 1);
    return true;
}

bool Rejilla::MoverSiguiente() {
    int f = FilaActual();
    if (f < 0) return MoverPrimera();
    if (f + 1 >= rowCount()) return false;
    FilaActual(f + 1);
    return true;
}

bool Rejilla::MoverUltima() {
    if (rowCount() == 0) return false;
    FilaActual(rowCount() - 1);
    return true;
}

// ---- bookmarks

Rejilla::Marcador Rejilla::MarcadorFila(int fila) const {
    return CeldaEn(fila, 0)->marcador;
}

int Rejilla::FilaDeMarcador(Marcador m) const {
    for (int f = 0; f < rowCount(); ++f)
        if (auto* c = static_cast<Celda*>(item(f, 0)); c && c->marcador == m) return f;
    return -1;
}

Rejilla::Marcador Rejilla::MarcadorActual() const {
    int f = FilaActual();
    return f < 0 ? SinMarcador : MarcadorFila(f);
}

// ---- selection

std::vector<int> Rejilla::FilasSeleccionadas() const {
    std::vector<int> filas;
    if (!selectionModel()) return filas;
    for (const QModelIndex& i : selectionModel()->selectedRows()) filas.push_back(i.row());
    std::sort(filas.begin(), filas.end());
    return filas;
}

std::vector<int> Rejilla::FilasEnOrdenDeSeleccion() const {
    std::vector<int> filas = FilasSeleccionadas();
    // Rows whose selection was not seen (filled while selected) keep their grid order, after the rest.
    auto posicion = [this](int fila) {
        const auto it = std::find(ordenSeleccion_.begin(), ordenSeleccion_.end(), MarcadorFila(fila));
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
    QModelIndex i = model()->index(fila, 0);
    selectionModel()->select(i, (seleccionada ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                    QItemSelectionModel::Rows);
}

void Rejilla::LimpiarSeleccionFilas() {
    clearSelection();
}

std::vector<int> Rejilla::ColumnasSeleccionadas() const {
    std::vector<int> c;
    for (int i = 0; i < Columnas(); ++i)
        if (columnasSeleccionadas_[i]) c.push_back(i);
    return c;
}

void Rejilla::SeleccionarColumna(int columna, bool seleccionada) {
    Columna(columna);
    columnasSeleccionadas_[columna] = seleccionada;
    PintarCabecera(columna);
    emit columnasSeleccionadasCambiadas();
}

void Rejilla::LimpiarSeleccionColumnas() {
    for (int c = 0; c < Columnas(); ++c) {
        columnasSeleccionadas_[c] = false;
        PintarCabecera(c);
    }
    emit columnasSeleccionadasCambiadas();
}

void Rejilla::PulsarCabecera(int columna) {
    if (columna < 0 || columna >= Columnas()) return;
    if (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) {
        SeleccionarColumna(columna, !columnasSeleccionadas_[columna]);
        return;
    }
    for (int c = 0; c < Columnas(); ++c) {
        columnasSeleccionadas_[c] = c == columna;
        PintarCabecera(c);
    }
    emit columnasSeleccionadasCambiadas();
}

void Rejilla::PintarCabecera(int columna) {
    QTableWidgetItem* cabecera = horizontalHeaderItem(columna);
    if (!cabecera) return;
    QFont f = font();
    f.setBold(columnasSeleccionadas_[columna]);
    cabecera->setFont(f);
    cabecera->setForeground(columnasSeleccionadas_[columna] ? palette().highlight() : palette().windowText());
}

// ---- sort

void Rejilla::Ordenar(const std::vector<int>& columnas, bool ascendente) {
    for (int c : columnas) Columna(c);
    const int n = rowCount();
    if (n < 2 || columnas.empty()) return;
    Marcador actual = MarcadorActual();
    auto seleccion = MarcadoresSeleccionados();
    int columnaActual = currentColumn();

    std::vector<std::vector<QTableWidgetItem*>> filas(n);
    for (int f = 0; f < n; ++f)
        for (int c = 0; c < Columnas(); ++c) filas[f].push_back(takeItem(f, c));
    std::vector<int> orden(n);
    std::iota(orden.begin(), orden.end(), 0);
    std::stable_sort(orden.begin(), orden.end(), [&](int x, int y) {
        for (int c : columnas) {
            int r = CompararCeldas(static_cast<Celda*>(filas[x][c])->valor,
                                   static_cast<Celda*>(filas[y][c])->valor, columnas_[c].tipo);
            if (r != 0) return ascendente ? r < 0 : r > 0;
        }
        return false;
    });

    bool bloqueadas = blockSignals(true);
    for (int f = 0; f < n; ++f)
        for (int c = 0; c < Columnas(); ++c) setItem(f, c, filas[orden[f]][c]);
    clearSelection();
    for (Marcador m : seleccion) SeleccionarFila(FilaDeMarcador(m));
    if (actual != SinMarcador) {
        int f = FilaDeMarcador(actual);
        setCurrentCell(f, columnaActual < 0 ? 0 : columnaActual, QItemSelectionModel::NoUpdate);
    }
    blockSignals(bloqueadas);
    viewport()->update();
}

// ---- redraw

void Rejilla::Redibujar(bool activo) {
    setUpdatesEnabled(activo);
}

// ---- find

bool Rejilla::Coincide(std::string_view celda, std::string_view valor, Coincidencia modo,
                       bool sinMayusculas) {
    if (sinMayusculas && modo == Coincidencia::TodoElCampo) return vb::CompararTextoEs(celda, valor) == 0;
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
            return celda.find(valor) != std::string_view::npos;
        case Coincidencia::Comienzo:
            return celda.substr(0, valor.size()) == valor;
    }
    return false;
}

int Rejilla::BuscarFila(int columna, std::string_view valor, Coincidencia modo, int desde, bool haciaAbajo,
                        bool sinMayusculas) const {
    Columna(columna);
    if (haciaAbajo) {
        for (int f = std::max(desde, 0); f < rowCount(); ++f)
            if (Coincide(TextoCelda(f, columna), valor, modo, sinMayusculas)) return f;
    } else {
        for (int f = std::min(desde, rowCount() - 1); f >= 0; --f)
            if (Coincide(TextoCelda(f, columna), valor, modo, sinMayusculas)) return f;
    }
    return -1;
}

}  // namespace ventanas
