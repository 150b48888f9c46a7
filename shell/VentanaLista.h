#pragma once
// What every maintenance window (parties, authorised persons, contracts, addenda, users, centres,
// print settings) shares. A window declares its list as data: one ColumnaLista per grid column (from
// which the grid columns, the SELECT list, the sort table and each row come) and one BotonLista per
// toolbar button (picture, tooltip, shortcut, whether it needs a current row, action). MarcoLista builds
// the grid and the toolbar from them, loads with the saved ORDER BY, keeps the row buttons in step with
// the current row, dispatches the buttons and the shortcuts, and swaps the list for the edit frame.
// Smallest example: frmAutorizados.
#include <QIcon>
#include <QKeySequence>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datos/basFunciones.h"
#include "shell/basDerechos.h"
#include "shell/frmBuscar.h"
#include "ventanas/Rejilla.h"

class QAction;
class QLineEdit;
class QObject;
class QToolBar;
class QWidget;

namespace vexa {

// The edit mode of the window whose edit frame is open: "Añadir", "Modificar" or "Ver".
extern std::string ModoEdicion;
inline constexpr const char* ModoAnadir = "Añadir";
inline constexpr const char* ModoModificar = "Modificar";
inline constexpr const char* ModoVer = "Ver";

// ---- the shared picture list of the toolbars, by index number

// The picture with that number (an empty icon for a number the list does not hold).
QIcon ImagenListaGraficos(int indice);

// ---- one row per toolbar button

struct BotonLista {
    std::string clave;             // the name the window and the framework use ("Refrescar")
    std::string descripcion;       // tooltip; the shortcut is shown after it
    int imagen = 0;                // picture when enabled
    int imagenGris = 0;            // picture when disabled; 0: the button keeps its picture
    bool necesitaFila = false;     // enabled only while the grid has a current row
    QKeySequence atajo = {};       // keyboard shortcut; a Ctrl+letter one works in the grid too
    std::function<void()> accion;  // empty: the framework's own action (refresh, search, sorts, moves)
};

// The standard buttons with those keys, in the order given: "Atras", "Refrescar", "Buscar", "Ver",
// "Añadir", "Modificar", "Borrar", "Imprimir", "OrdenAscendente", "OrdenDescendente", "PrimeraFila",
// "FilaAnterior", "FilaSiguiente", "UltimaFila". An unknown key raises error 5.
std::vector<BotonLista> BotonesEstandar(std::initializer_list<std::string_view> claves);
// The same list with `accion` set on the buttons of those keys (error 5 for a key it does not hold).
std::vector<BotonLista> ConAcciones(
    std::vector<BotonLista> botones,
    std::initializer_list<std::pair<std::string_view, std::function<void()>>> acciones);

// The five actions of a list the user keeps (adds to, modifies, deletes from), and its print action
// when it prints its rows.
struct AccionesMantenimiento {
    std::function<void()> atras, ver, anadir, modificar, borrar, imprimir;
};
// The toolbar of such a list: every standard button, with those actions; "Imprimir" only with its action.
std::vector<BotonLista> BotonesMantenimiento(AccionesMantenimiento a);

// A button of a toolbar that belongs to no list (an editor's): its picture, tooltip and action.
QAction* AgregarBoton(QToolBar* barra, const BotonLista& b);
// An editor's "Guardar" button (key "Guardar"): Ctrl+G saves from any field of its window, as a click
// on the button does, so a window is saved from the keyboard alone.
QAction* AgregarBotonGuardar(QToolBar* barra, std::function<void()> accion);
// nullptr when the toolbar has no button with that key.
QAction* BotonBarraDe(const QToolBar* barra, std::string_view clave);
// Enables or disables a button and shows the matching picture.
void HabilitarBoton(QToolBar* barra, std::string_view clave, bool habilitado);
bool BotonHabilitado(const QToolBar* barra, std::string_view clave);
// Number of the picture the button shows now (0 when it has none).
int ImagenDeBoton(const QToolBar* barra, std::string_view clave);

// ---- one row per column

// The fields a column reads (or a whole row), by position in the column's `campos`.
struct CamposFila {
    const vb::Matriz& filas;
    std::size_t fila;
    std::size_t primero = 0;
    const vb::Variant& operator[](std::size_t i) const { return filas(primero + i, fila); }
};

struct ColumnaLista {
    std::string nombre;                // the grid column's name, read by code ("Id", "CifNif")
    std::string titulo;                // caption
    int anchoTwips = 0;                // 0: a hidden column (the Id)
    vb::Tipo tipo = vb::Tipo::String;  // how it sorts in the grid; Boolean shows a check box
    std::vector<std::string> campos;   // what the SELECT reads for it, in order
    std::vector<std::string> orden;    // the fields the sort buttons use for it; empty: it never sorts
    // The cell from its fields; none: the first field (a yes/no column reads it as a Boolean).
    std::function<vb::Variant(const CamposFila&)> formato = {};
    bool estirar = false;  // takes the window's extra width
    // With no `formato`: the picture (vb::Format) the grid writes the first field with when it shows
    // or searches the cell. The cell keeps the value, so numbers and dates sort as such and a long
    // list formats only the rows it shows.
    std::string imagen = {};
};

// A column's `formato` that writes its first field with that Format picture ("dd/mm/yyyy", "###,##0").
std::function<vb::Variant(const CamposFila&)> FormatoCampo(std::string imagen);

// ---- edit fields

// The list windows' field behaviour: the whole text selected on entering (`seleccionar`), Enter
// moving to the field `siguiente` returns (nothing when it returns nullptr) while Tab keeps to the
// window's order, and the text upper-cased on leaving (`mayusculas`; save code upper-cases again, a quick
// click skips the leave).
void CampoEdicion(QLineEdit* campo, std::function<QWidget*()> siguiente, bool seleccionar = true,
                  bool mayusculas = true);

// The question an edit frame asks before what was typed in it is dropped (its cancel, Esc, the close
// box, Alt+F4): "¿Desea cancelar la operación de alta del Tercero?" in mode "Añadir", "... de
// modificación ..." in "Modificar"; none in "Ver" or with no frame open (empty mode). `deQue` names
// the record with its article ("del Tercero", "de la Adenda").
std::string PreguntaEdicion(std::string_view modo, std::string_view deQue);

// ---- the list part of a window

struct DefinicionLista {
    std::string ventana;             // error context: the window's name
    std::string procedimientoCarga;  // error context of the load ("CargarRejillaTerceros")
    std::vector<ColumnaLista> columnas;
    std::vector<BotonLista> botones;
    // FROM and WHERE of the query, read at each load (a list that never sorts may end it with its
    // fixed ORDER BY); the SELECT list comes from the columns.
    std::function<std::string()> desde;
    // Runs the query (through the window's record object).
    std::function<vexadat::Lista(const std::string& sql)> leer;
    // Or runs it in parts (the record object's LeerListaPorPartes): the load then fills the grid part
    // by part and never holds the whole result besides the grid. Used instead of `leer` when set.
    std::function<void(const std::string& sql, const std::function<void(vb::Matriz&)>& parte)> leerPorPartes;
    // Rows it returns false for are left out; none: every row. Fields in SELECT order.
    std::function<bool(const CamposFila&)> incluir = {};
    std::string* orden = nullptr;  // the saved ORDER BY (ListasRecordadas), or none
    std::string ordenPorDefecto;   // stored into it by the first load
    std::string prefijoOrden = " ORDER BY ";
    BusquedaRecordada* busqueda = nullptr;  // the saved search (ListasRecordadas), or none
    bool ocupadoEnCarga = false;            // the load itself shows the busy indicator
    // The right of the window the list belongs to: every button with an action of the window's (all
    // but "Atras") checks it first, also where the list is another window's picker; none: no check.
    std::optional<Derecho> derecho = {};
};

class MarcoLista {
public:
    // Builds the grid columns and the toolbar buttons. A button with no action whose key the framework
    // does not run, or a key given twice, raises error 5 here, when the window is built.
    MarcoLista(ventanas::Rejilla* rejilla, QToolBar* barra, DefinicionLista definicion);
    // The grid's and the buttons' handlers hold this object: it stays where it was made, and they
    // stop when it goes, whatever of the window is still there.
    ~MarcoLista();
    MarcoLista(const MarcoLista&) = delete;
    MarcoLista& operator=(const MarcoLista&) = delete;

    ventanas::Rejilla* Rejilla() const { return rejilla_; }
    QToolBar* Barra() const { return barra_; }
    const DefinicionLista& Definicion() const { return d_; }

    // The SELECT the next load runs (saved order included).
    std::string Consulta() const;
    // The grid load: rows replaced, the row with Id `idActual` made current (the first row when it is
    // 0 or gone), row buttons in step. A failure is reported in the error window under the load's name;
    // the grid is left empty. False when it failed.
    bool Cargar(double idActual = 0);
    // "Refrescar": the load with the busy indicator on around it, keeping the current row.
    bool Refrescar();

    // Runs the button of that key as a press would (nothing while it is disabled or the list is
    // hidden behind an edit frame). A key no button has raises error 5.
    void Pulsar(std::string_view clave);
    // Enables or disables a button for good: a disabled one stays so whatever the current row.
    void Bloquear(std::string_view clave, bool bloqueado = true);

    // The ORDER BY the selected, visible columns give, in column order; empty when none sorts.
    std::string ClausulaOrden(bool ascendente) const;
    // A clause that is new becomes the saved order and the grid is reloaded. True when it reloaded.
    bool Ordenar(bool ascendente);

    // As a picker, Enter and a double-click on a row choose it: the row becomes the selection (a
    // selection of several rows that holds it is kept) and "Atras" closes the window, whose unload
    // hands the selection back. "Atras" pressed chooses the selection as it is; Esc runs "Atras"
    // choosing nothing, and the close box and Alt+F4 leave choosing nothing. The grid takes the focus.
    void Selector(bool activo = true);
    bool EsSelector() const { return selector_; }
    // True while a picker's "Atras" runs as a choice (its button, Enter, a double-click): the unload or
    // the step it leads to hands the selection back. False on every other way out, which chooses nothing.
    bool Eligiendo() const { return eligiendo_; }
    // Makes current the row whose column `columna` shows `valor` (any case, blanks around ignored);
    // false, leaving the current row alone, when none does or `valor` is empty.
    bool IrA(std::string_view columna, std::string_view valor);

    // The list (grid and toolbar) shown, or hidden and deaf behind an edit frame. Shown, Esc anywhere in
    // the window is its "Atras" again; the window that opens an edit frame gives Esc to the frame's
    // cancel (ventanas::Ventana::FijarBotonCancelar).
    void MostrarLista(bool visible);
    bool ListaVisible() const { return visible_; }

    // The Id cell of the current row (0 when there is no current row).
    double IdActual() const;
    // The grid row holding that Id (-1 when none).
    int FilaDeId(double id) const;
    // Rows of the grid's selection list: selected rows in grid order.
    std::vector<int> FilasSeleccionadas() const;

private:
    const BotonLista& Boton(std::string_view clave) const;
    bool AccionPropia(std::string_view clave);
    void ActualizarBarra();
    void Elegir(int fila);
    // Runs "Atras" (or, in a list without one, closes the window) as a choice or as a way out that
    // chooses nothing.
    void Atras(bool eligiendo);
    // The button's action, or the framework's own, as Pulsar runs it.
    void PulsarBoton(std::string_view clave);
    // Esc in the list's window presses its "Atras" (a list without one leaves the window on Esc).
    void EscVuelveAtras();

    ventanas::Rejilla* rejilla_;
    QToolBar* barra_;
    DefinicionLista d_;
    std::vector<std::string> bloqueados_;
    bool visible_ = true;
    bool selector_ = false;
    bool eligiendo_ = false;
    // The context of the handlers' connections: they end with it.
    std::unique_ptr<QObject> guardia_;
};

// ---- what the list windows remember for the whole run, in one place

struct ListasRecordadas {
    std::string ordenTerceros;  // the party list's ORDER BY
    BusquedaRecordada busquedaTerceros;
    std::string ordenImpresion, ordenUsuarios, ordenAlmacenes;
    BusquedaRecordada busquedaImpresion, busquedaUsuarios, busquedaAlmacenes;
    std::string ordenCierres, ordenPaquetes;
    BusquedaRecordada busquedaCierres, busquedaPaquetes;
    std::string ordenContratos, ordenContratosTerceros, ordenAdendas;
    std::string ordenRelacionEntradas, ordenContabilidadAlgodon, ordenLibroAlgodon;
    BusquedaRecordada busquedaRelacionEntradas, busquedaContabilidadAlgodon, busquedaLibroAlgodon;
    std::string ordenLibroBalas;
    BusquedaRecordada busquedaLibroBalas;
    std::string ordenLibroProductos, ordenProductosDesmotacion, ordenContabilidadBalas;
    BusquedaRecordada busquedaLibroProductos, busquedaProductosDesmotacion;
    std::string ordenEntregas;
    BusquedaRecordada busquedaEntregas;
    std::string ordenBalas;  // the bale list shares the party list's search
    std::string ordenLotes;
    BusquedaRecordada busquedaLotes;
};
extern ListasRecordadas Recordado;
// Everything forgotten, as at start-up (test fixtures call it).
void OlvidarListasRecordadas();

// True for a cell that holds a yes: "1", "-1", a true Boolean or a non-zero number.
bool CeldaVerdadera(const vb::Variant& celda);

}  // namespace vexa
