#pragma once
// Numbered messages and the file dialog: every window reports input errors, refusals, confirmations
// and notices by number through MostrarMensaje, and asks for a file name through MostrarCuadroDialogo.
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace vexa {

// Box results MostrarMensaje returns: the button pressed.
constexpr std::int16_t RespuestaAceptar = 1;
constexpr std::int16_t RespuestaCancelar = 2;
constexpr std::int16_t RespuestaSi = 6;
constexpr std::int16_t RespuestaNo = 7;

// Error raised for a number the table does not hold (the runtime's "resource not found").
constexpr long ErrorMensajeInexistente = 326;

// The stored entry of a message: icon code, "|", button code, "|", text. Nothing when the table
// does not hold the number.
std::optional<std::string> TablaMensajes(std::int16_t numero);
// The text of message `numero` alone (no codes); empty when the table does not hold the number.
std::string TextoMensaje(std::int16_t numero);

// Shows message `numero` in the standard box titled "VEXADesmotadora", with `textoExtra` on the next
// line, and returns the button pressed (1 OK, 2 Cancel, 6 Yes, 7 No). A number the table lacks shows
// nothing and raises ErrorVB ErrorMensajeInexistente to the caller.
std::int16_t MostrarMensaje(std::int16_t numero, const std::string& textoExtra = {});

// What the clerk reads when another workstation keeps the database locked beyond the wait.
inline constexpr const char* TextoOtroPuestoEscribiendo =
    "Otro puesto está escribiendo en la base de datos (por ejemplo, exportando un paquete grande) y no "
    "ha terminado todavía. Vuelva a intentarlo dentro de unos momentos.";
// Whether `e` is the data layer's failure for a database another workstation holds locked.
bool EsBaseDeDatosOcupada(const std::exception& e);
// Tells that in the plain box every act that met it shows (no error window: nothing failed but the
// wait), with `resultado`, what became of the act ("No se ha guardado nada."), after it.
void AvisarOtroPuestoEscribiendo(const std::string& resultado = {});
// A save's `resultado` there: the window keeps what was typed.
inline constexpr const char* TextoNadaGuardadoDatosEnVentana =
    "No se ha guardado nada; sus datos siguen en la ventana.";
// When `error` is that failure, tells it so (AvisarOtroPuestoEscribiendo) and returns true; else false
// and nothing shown.
bool AvisadoOtroPuestoEscribiendo(std::exception_ptr error, const std::string& resultado = {});

// Modes of MostrarCuadroDialogo.
constexpr int DialogoAbrir = 1;
constexpr int DialogoGuardar = 2;

// The file dialog: mode 1 opens, mode 2 saves, any other mode shows nothing. `filtro` is
// "description|pattern" pairs ("Fichero PDF|*.pdf"). Returns the full path confirmed, or empty text
// when the user cancelled or the dialog failed; no error reaches the caller.
std::string MostrarCuadroDialogo(int modo, const std::string& titulo, const std::string& filtro,
                                 const std::string& carpetaInicial = {},
                                 const std::string& nombrePropuesto = {});

}  // namespace vexa
