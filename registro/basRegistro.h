#pragma once
// The entry register and the raw-cotton accounting: what their windows share for the whole run (the
// editor's mode, the sheet it shows), the sheet numbers, the day's deliveries linked into a register
// sheet with the day's raw-cotton entry, and the deletion of a sheet that undoes all of it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/VentanaLista.h"
#include "vb/Fecha.h"

namespace vexa {

// The mode the register sheet editor opens in: "Añadir" or "Ver" (set by the list just before).
extern std::string ModoGestionRelacionEntradas;
// The sheet the editor shows in "Ver"; the sheet just inserted by a build.
extern double IdRelacionEntradasActual;
// Set by a build that stored a sheet: the list reloads when the editor closes.
extern bool RelacionEntradasGuardada;

// Why an action is refused: a numbered message with its extra text, or a text of the window's own.
// Empty when nothing refuses it. Found inside a transaction, it is shown once that is rolled back.
struct Negativa {
    std::int16_t mensaje = 0;
    std::string extra;
    std::string texto;
    bool advertencia = false;  // the text in a warning box rather than a notice
    explicit operator bool() const { return mensaje != 0 || !texto.empty(); }
};
void MostrarNegativa(const Negativa& n);

void MostrarRelacionDeEntradas();
void MostrarContabilidadAlgodon();
void MostrarLibroContabilidadAlgodon();

// "dd/mm/yyyy".
std::string TextoFecha(vb::Fecha f);
// The day (time dropped) as a date literal of a statement.
std::string SqlDia(vb::Fecha f);
// The whole number of kilos the statement gives, or 0 when the statement gives no value (a SUM of no rows).
std::int32_t SumaKilos(const std::string& sql);

// The next register sheet number of the gin's centre: the numeric maximum plus one, "0001" when
// there is none. The book's next sheet number, the same way.
std::string SiguienteNumeroRelacion();
std::string SiguienteNumeroHoja();
// Whether a typed sheet number is the proposed one (digits only, same value): a sheet is never stored
// under a number already used or out of sequence.
bool NumeroEsElSiguiente(const std::string& tecleado, const std::string& siguiente);
// The refusal of a typed number that is not the next one.
Negativa NumeroFueraDeSecuencia(const std::string& siguiente);

// The date of the raw-cotton book's last sheet, when the book has one.
std::optional<vb::Fecha> FechaUltimaHojaLibro();
// A date the book has already passed: its last sheet is of a later date (`queNo` says what cannot be
// done then).
Negativa LibroPosterior(vb::Fecha ultima, const std::string& queNo);
// The checks of a new register sheet's date, in their order: a day to come or before the season (the
// record class's words), a closed day (700), a raw-cotton book
// sheet of that date (602) or of a later one, a later register sheet (701), an older delivery in no
// sheet (704).
Negativa ComprobarFechaRelacion(vb::Fecha dia);

// A new register sheet: number typed, date and signing gin-staff party.
struct NuevaRelacion {
    std::string numero;
    vb::Fecha fecha;
    double idFirmante = 0;
};
struct TotalesRelacion {
    std::int32_t numeroEntregas = 0;
    std::int32_t pesoTotal = 0;
};
enum class ResultadoRelacion {
    Guardada,    // sheet, links and raw-cotton entry committed
    Rechazada,   // a check refused it (the message has been shown); nothing stored
    Incompleta,  // a delivery lacks its data (told); nothing stored, the editor closes
    Fallida,     // an error, reported in the error window; nothing stored
};
// Writes the sheet, links every delivery of the date to it centre by centre after checking that
// their numbers are complete, continuous and free, totals it and posts the day's raw-cotton entry,
// all in one transaction.
ResultadoRelacion ValidarEntregas(const NuevaRelacion& r, TotalesRelacion& totales);

// The toolbar of the two book lists: the standard buttons with "Imprimir" after "Borrar".
std::vector<BotonLista> BotonesLibro(std::function<void()> imprimir);
// The print action of a book list: the selected rows (the current one when none is), one confirmation
// naming `registros`, then `imprimir` of each row's Id in selection order; failures in the error window.
void ImprimirFilasSeleccionadas(ventanas::Rejilla& rejilla, const std::string& ventana,
                                const std::string& registros,
                                const std::function<void(double id, int fila)>& imprimir);

enum class ResultadoBorrado { Borrada, Rechazada, Fallida };
// Why a register sheet cannot be deleted: it is not the last of its centre (717, naming the last), the
// date has a raw-cotton book sheet (611) or is closed (700). `antes`: the sheets deleted before it in
// the same run, which then no longer count.
Negativa ComprobarBorradoRelacion(double id, vb::Fecha fecha, const std::vector<double>& antes = {});
// Deletes a register sheet in its own transaction: its deliveries released, its 'E' movement removed.
// The checks above run before and again inside the transaction.
ResultadoBorrado BorrarRelacionEntradas(double id, vb::Fecha fecha);

}  // namespace vexa
