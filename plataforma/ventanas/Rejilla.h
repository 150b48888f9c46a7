#pragma once
// The list windows' grid: named columns with captions, widths in twips, a data type and visibility
// (the first column is usually the hidden Id); rows from a recordset, an array (column, row) or
// tab-separated text lines; a current row; several selected rows and selected columns; bookmarks
// that follow a row through sorts; local sort by several columns; find by a column's text.
// The rows live in a table model (one vector of values per row, texts made when painted), so a list
// of tens of thousands of rows opens at once. In Designer, promote a QTableView to Rejilla (header
// "ventanas/Rejilla.h").
#include <QTableView>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vb/Variant.h"

namespace ado {
class Recordset;
}

namespace ventanas {

enum class Alineacion { Izquierda, Derecha, Centro };

struct ColumnaRejilla {
    ColumnaRejilla(std::string nombre, std::string titulo, int anchoTwips = 1440,
                   vb::Tipo tipo = vb::Tipo::String, bool visible = true,
                   Alineacion alineacion = Alineacion::Izquierda, std::string formato = {})
        : nombre(std::move(nombre)),
          titulo(std::move(titulo)),
          anchoTwips(anchoTwips),
          tipo(tipo),
          visible(visible),
          alineacion(alineacion),
          formato(std::move(formato)) {}

    std::string nombre;  // read by code ("Id", "CifNif")
    std::string titulo;  // shown in the header
    int anchoTwips;
    vb::Tipo tipo;  // how the column sorts; reported as its data type
    bool visible;
    Alineacion alineacion;
    std::string formato;   // picture for vb::Format of the values shown; empty: plain text
    bool estirar = false;  // the column takes the grid's width left over by the others
    // The kind of the values a text column shows (numbers, dates, yes/no), when its filler knows it:
    // reported as its data type instead of text.
    std::optional<vb::Tipo> tipoDatos;
};

// How BuscarFila compares the cell's text with the value.
enum class Coincidencia { TodoElCampo, CualquierParte, Comienzo };

class Rejilla : public QTableView {
    Q_OBJECT
public:
    using Marcador = long long;
    static constexpr Marcador SinMarcador = -1;

    explicit Rejilla(QWidget* padre = nullptr);
    ~Rejilla() override;

    // ---- columns
    // Removes every row. A column is never narrower than its caption.
    void DefinirColumnas(std::vector<ColumnaRejilla> columnas);
    int Columnas() const { return static_cast<int>(columnas_.size()); }
    const ColumnaRejilla& Columna(int indice) const;  // error 9 outside
    // -1 when there is none; names and captions match whatever their case.
    int ColumnaPorNombre(std::string_view nombre) const;
    int ColumnaPorTitulo(std::string_view titulo) const;
    void ColumnaVisible(int indice, bool visible);
    // The column's data type as the original grid reported it (VarType codes: 2, 3, 5, 7, 8, 11...):
    // the kind of the values it shows when that is known, else its sort type.
    int TipoDatosColumna(int indice) const;
    void TipoDatosColumna(int indice, vb::Tipo tipo);

    // ---- rows
    void Vaciar();
    int Filas() const;
    // Adds a row at the end; missing trailing cells stay empty. Returns its bookmark.
    Marcador AnadirFila(const std::vector<vb::Variant>& valores);
    Marcador AnadirFila(std::vector<vb::Variant>&& valores);  // takes the values over
    // The original's AddItem: one text line, cells separated by tabs (character 9), in column order.
    Marcador AnadirFilaTexto(std::string_view linea);
    void QuitarFila(int fila);
    // Every row of an array (column, row). `mapa[c]` is the array column shown in grid column c
    // (-1 leaves it empty); with no map, grid column c shows array column c.
    void CargarMatriz(const vb::Matriz& datos, const std::vector<int>& mapa = {});
    // Every row of a recordset, from its first. `campos[c]` is the field (by name) shown in grid
    // column c ("" leaves it empty); with no list, grid column c shows field c. The recordset is
    // left at its end.
    void CargarRecordset(ado::Recordset& rs, const std::vector<std::string>& campos = {});

    // ---- cells
    const vb::Variant& Valor(int fila, int columna) const;  // error 9 outside
    vb::Variant Valor(int fila, std::string_view nombreColumna) const;
    void Valor(int fila, int columna, const vb::Variant& valor);
    // The text the cell shows.
    std::string TextoCelda(int fila, int columna) const;
    // The text of a cell in the current row ("" with no current row).
    std::string TextoActual(int columna) const;

    // ---- current row and moves (a move also selects the row, as a keyboard move does)
    int FilaActual() const;  // -1 when none
    void FilaActual(int fila);
    bool MoverPrimera();
    bool MoverAnterior();   // false at the first row
    bool MoverSiguiente();  // false at the last row
    bool MoverUltima();

    // ---- bookmarks: a row's identity, kept through sorts
    Marcador MarcadorFila(int fila) const;
    int FilaDeMarcador(Marcador m) const;  // -1 when the row is gone
    Marcador MarcadorActual() const;

    // ---- selection
    std::vector<int> FilasSeleccionadas() const;  // in grid order
    // The selected rows in the order the user selected them (the grid's selection list).
    std::vector<int> FilasEnOrdenDeSeleccion() const;
    std::vector<Marcador> MarcadoresSeleccionados() const;
    void SeleccionarFila(int fila, bool seleccionada = true);
    void LimpiarSeleccionFilas();
    // Columns the user selected by their header (plain click selects one, Ctrl+click adds or removes).
    std::vector<int> ColumnasSeleccionadas() const;  // in column order
    void SeleccionarColumna(int columna, bool seleccionada = true);
    void LimpiarSeleccionColumnas();

    // ---- sort: by the given columns in that order (numbers as numbers, dates as dates, texts in the
    // Spanish case-insensitive order, empty cells first when ascending). Rows equal on every key keep
    // their order. The current row and the selection follow their rows.
    void Ordenar(const std::vector<int>& columnas, bool ascendente = true);

    // ---- redraw
    void Redibujar(bool activo);
    bool Redibujando() const { return updatesEnabled(); }

    // ---- find: the first row from `desde` (inclusive) in the given direction whose cell text in
    // `columna` matches `valor`; -1 when none. Exact by default; `sinMayusculas` compares as the
    // database does (case-insensitive, Spanish).
    int BuscarFila(int columna, std::string_view valor, Coincidencia modo, int desde, bool haciaAbajo = true,
                   bool sinMayusculas = false) const;
    static bool Coincide(std::string_view celda, std::string_view valor, Coincidencia modo,
                         bool sinMayusculas);

signals:
    // The current row changed (by the user or by code); -1 when the grid has none.
    void filaActualCambiada(int fila);
    void columnasSeleccionadasCambiadas();

private:
    class Modelo;
    void ComprobarCelda(int fila, int columna) const;
    void PulsarCabecera(int columna);
    int PrimeraColumnaVisible() const;

    Modelo* modelo_;
    std::vector<ColumnaRejilla> columnas_;
    Marcador siguienteMarcador_ = 1;
    std::vector<Marcador> ordenSeleccion_;  // bookmarks as rows were selected
    bool ordenando_ = false;                // a sort moves rows: no current-row signal meanwhile
};

// Compares two cells of a column of type `tipo` as the sort does (<0, 0, >0).
int CompararCeldas(const vb::Variant& a, const vb::Variant& b, vb::Tipo tipo);

}  // namespace ventanas
