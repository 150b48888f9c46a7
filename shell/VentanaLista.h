#pragma once
// What every maintenance window (parties, authorised persons, contracts, addenda, users, centres,
// print settings) shares: the standard toolbar with its keys, tooltips and pictures, the grid with its
// hidden Id column, the grid load with its saved ORDER BY, the toolbar state after a load, the sort by
// the selected columns, the row moves, the grid keys, the search hand-off and the swap between the
// list and the edit frame. A window holds one MarcoLista per grid and toolbar pair and keeps only its
// own queries, columns and rules.
#include <QIcon>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datos/basFunciones.h"
#include "shell/frmBuscar.h"

class QAction;
class QLineEdit;
class QToolBar;
class QWidget;

namespace ventanas {
class Rejilla;
}

namespace vexa {

// The edit mode of the window whose edit frame is open: "Añadir", "Modificar" or "Ver".
extern std::string ModoEdicion;
inline constexpr const char* ModoAnadir = "Añadir";
inline constexpr const char* ModoModificar = "Modificar";
inline constexpr const char* ModoVer = "Ver";

// ---- the shared picture list of the toolbars, by index number

// The picture with that number (an empty icon for a number the list does not hold).
QIcon ImagenListaGraficos(int indice);

// ---- toolbar buttons

struct BotonBarra {
    std::string clave;        // what the dispatcher compares ("Atras", "Refrescar"...)
    std::string descripcion;  // tooltip
    int imagen = 0;           // picture when enabled
    int imagenGris = 0;       // picture when disabled; 0: the button keeps its picture
};

// The standard set in toolbar order: "Atras", "Refrescar", "Buscar", "Ver", "Añadir", "Modificar",
// "Borrar", "OrdenAscendente", "OrdenDescendente", "PrimeraFila", "FilaAnterior", "FilaSiguiente",
// "UltimaFila".
const std::vector<BotonBarra>& BotonesEstandar();
// Those of the standard set whose keys are listed, in the order given.
std::vector<BotonBarra> BotonesEstandar(std::initializer_list<std::string_view> claves);

// Adds one button per entry (objectName = key); a click runs `alPulsar` with the key, protected.
void CrearBotones(QToolBar* barra, const std::vector<BotonBarra>& botones,
                  std::function<void(const std::string& clave)> alPulsar);
// nullptr when the toolbar has no button with that key.
QAction* BotonBarraDe(const QToolBar* barra, std::string_view clave);
// Every button gets its enabled picture (a window does it as it loads).
void PonerImagenesBarra(QToolBar* barra);
// Enables or disables a button and shows the matching picture.
void HabilitarBoton(QToolBar* barra, std::string_view clave, bool habilitado);
bool BotonHabilitado(const QToolBar* barra, std::string_view clave);
// Number of the picture the button shows now (0 when it has none).
int ImagenDeBoton(const QToolBar* barra, std::string_view clave);

// ---- edit fields

// The list windows' field behaviour: the whole text selected on entering (`seleccionar`), Enter or
// Tab moving to the field `siguiente` returns (nothing when it returns nullptr), and the text
// upper-cased on leaving (`mayusculas`).
void CampoEdicion(QLineEdit* campo, std::function<QWidget*()> siguiente, bool seleccionar = true,
                  bool mayusculas = true);

// ---- the list part of a window

// How the toolbar follows a load:
//  Completo    every load enables the row buttons when the grid has rows and disables them when not;
//  AlLlenarse  they are enabled only when the grid had no rows before the load and has rows after it,
//              left as they are when it had rows before and after, and disabled after an empty load;
//  PorModo     the window decides (EstadoPorModo), told whether the grid held rows before and after.
enum class EstadoBarra { Completo, AlLlenarse, PorModo };

// One column of the sort table: the key (a caption or a column name) and the fields it sorts by.
struct CampoOrden {
    std::string columna;
    std::vector<std::string> campos;
};

struct DefinicionLista {
    std::string ventana;                    // error context: the window's name
    std::string procedimientoCarga;         // error context of the load ("CargarRejillaTerceros")
    std::string procedimientoTeclas;        // error context of the grid keys ("grdContratos_KeyPress")
    std::string* orden = nullptr;           // the saved ORDER BY, kept for the whole run
    std::string ordenPorDefecto;            // stored into it by the first load
    BusquedaRecordada* busqueda = nullptr;  // the saved search, kept for the whole run
    std::vector<CampoOrden> tablaOrden;
    bool ordenPorTitulo = false;  // sort table keyed by caption (else by column name)
    std::string prefijoOrden = " ORDER BY ";
    EstadoBarra estado = EstadoBarra::AlLlenarse;
    std::vector<std::string> botonesFila;  // the buttons the toolbar state enables and disables
    bool ocupadoEnCarga = false;           // the load itself shows the busy indicator
    // The window's query, given the saved ORDER BY: rows as (column, row), or nothing.
    std::function<vexadat::Lista(const std::string& orden)> leer;
    // The text line of one row of that result (cells separated by tabs, the Id first); a row the
    // window leaves out gives nothing.
    std::function<std::optional<std::string>(const vb::Matriz& filas, std::size_t fila)> linea;
    // Grid key codes and the button whose action each runs (only while that button is enabled).
    std::map<int, std::string> teclas;
    // PorModo: the state after a load, given whether the grid held rows before and after.
    std::function<void(bool habiaFilas, bool hayFilas)> estadoPorModo;
};

class MarcoLista {
public:
    // `alPulsar` is the window's toolbar dispatcher: the buttons and the grid keys run it.
    MarcoLista(ventanas::Rejilla* rejilla, QToolBar* barra, DefinicionLista definicion,
               std::function<void(const std::string& clave)> alPulsar);
    // The grid's key handler holds this object: it stays where it was made.
    MarcoLista(const MarcoLista&) = delete;
    MarcoLista& operator=(const MarcoLista&) = delete;

    ventanas::Rejilla* Rejilla() const { return rejilla_; }
    QToolBar* Barra() const { return barra_; }
    const DefinicionLista& Definicion() const { return d_; }

    // The grid load: redraw off, rows removed, the saved order (the default one the first time), the
    // window's query and rows, redraw on, toolbar state. A failure is reported in the error window
    // under the load's name; the grid keeps the rows added before it and the toolbar its state.
    // False when it failed.
    bool Cargar();
    // "Refrescar": the load with the busy indicator on around it.
    bool Refrescar();
    // The toolbar state after a load.
    void ActualizarBarra(bool habiaFilas);

    // The ORDER BY the selected, visible columns give, in column order; empty when none is listed.
    std::string ClausulaOrden(bool ascendente) const;
    // AccionOrdenAscendente / AccionOrdenDescendente: a clause that is new becomes the saved order
    // and the grid is reloaded (busy indicator on); otherwise nothing happens. True when it reloaded.
    bool Ordenar(bool ascendente);
    // AccionBuscar: the search dialog over the grid with the window's saved search.
    void Buscar();
    // Runs the shared part of the dispatcher: "Refrescar", "Buscar", the sorts and the row moves.
    // False for any other key.
    bool AccionComun(std::string_view clave);

    // The grid's key handler (installed on the grid when the definition lists keys).
    void TeclaRejilla(int& KeyAscii);

    // The list shown (grid and toolbar) or hidden behind an edit frame.
    void MostrarLista(bool visible);

    // The Id cell of the current row (0 when there is no current row).
    double IdActual() const;
    // Rows of the grid's selection list: selected rows in grid order.
    std::vector<int> FilasSeleccionadas() const;

private:
    ventanas::Rejilla* rejilla_;
    QToolBar* barra_;
    DefinicionLista d_;
    std::function<void(const std::string&)> alPulsar_;
};

// True for a cell that holds a yes: "1", "-1", a true Boolean or a non-zero number.
bool CeldaVerdadera(const vb::Variant& celda);

}  // namespace vexa
