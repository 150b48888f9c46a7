#pragma once
// The one object through which the program does everything that needs a person at the screen:
// message and input boxes, file and folder dialogs, the printer dialog, showing a window modally,
// the busy pointer and ending the program at once. The program uses the Qt service; tests install
// a scripted one (ServicioUIGuion.h) so nothing ever waits for a user.
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QDialog;
class QPrinter;

namespace ventanas {

// MsgBox style: one group of buttons, plus an icon, plus the default button.
enum EstiloMsgBox : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// MsgBox result: the button pressed.
enum ResultadoMsgBox : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// The program's name: the title of every message box, and of the dialogs that give none of their own.
inline constexpr const char* TituloPrograma = "VEXADesmotadora";

// Buttons of a style in screen order, as results (vbYesNo gives {vbYes, vbNo}).
std::vector<int> BotonesDeEstilo(int estilo);
// The result of the default button of a style (vbDefaultButton2 on vbYesNo gives vbNo); a default
// beyond the last button falls back to the first.
int BotonPorDefecto(int estilo);
// The result of closing the box without a button (Esc, close box): the answer that goes no further,
// Cancel when the box has it, else No, else Abort, else the only OK.
int ResultadoAlCerrar(int estilo);

class ServicioUI {
public:
    virtual ~ServicioUI() = default;

    // Every box reads the program's name as its title: one name, whichever window speaks.
    virtual int MsgBox(const std::string& prompt, int estilo = vbOKOnly) = 0;
    // Nothing when the user cancelled.
    virtual std::optional<std::string> InputBox(const std::string& prompt,
                                                const std::string& titulo = TituloPrograma,
                                                const std::string& porDefecto = {}) = 0;

    // File dialogs. `filtro` in the original form: descriptions and patterns separated by "|"
    // ("Fichero PDF|*.pdf"); `carpetaInicial` and `nombrePropuesto` may be empty. No overwrite
    // prompt, no existence check, no default extension. Nothing when the user cancelled.
    virtual std::optional<std::filesystem::path> AbrirFichero(const std::string& titulo,
                                                              const std::string& filtro,
                                                              const std::string& carpetaInicial = {},
                                                              const std::string& nombrePropuesto = {}) = 0;
    virtual std::optional<std::filesystem::path> GuardarFichero(const std::string& titulo,
                                                                const std::string& filtro,
                                                                const std::string& carpetaInicial = {},
                                                                const std::string& nombrePropuesto = {}) = 0;
    virtual std::optional<std::filesystem::path> ElegirCarpeta(const std::string& titulo,
                                                               const std::string& carpetaInicial = {}) = 0;
    // The printer's own properties dialog for the chosen printer; false when cancelled.
    virtual bool PropiedadesImpresora(QPrinter& impresora) = 0;

    // Shows a window modally and returns its result when it has closed or hidden itself. A window
    // of ours (Ventana) is loaded first; one that unloads itself in Form_Load is never shown.
    virtual int MostrarModal(QDialog& ventana) = 0;

    // Busy pointer on or off. It keeps no count: one call with false ends the busy state.
    virtual void CursorOcupado(bool ocupado) = 0;
    virtual bool CursorEstaOcupado() const = 0;
    // The busy state while a long operation runs: the busy pointer, and beside it what the registered
    // indicator shows (the main window's "please wait" text). It keeps no count either.
    void IndicarOcupado(bool ocupado);

    // Ends the program at once: no window's unload handling, no further clean-up.
    [[noreturn]] virtual void TerminarPrograma(int codigo) = 0;

    // An error that left an event handler run by the event loop, where no caller can take it.
    virtual void ErrorNoAtendido(std::exception_ptr error) = 0;
};

// The service in use (the Qt one unless another was installed).
ServicioUI& UI();
// nullptr restores the Qt service.
void InstalarUI(std::shared_ptr<ServicioUI> servicio);
// The service in use, to install again after one put in front of it for a while.
std::shared_ptr<ServicioUI> UIEnUso();
// How the busy state shows beside the pointer, whichever service is in use: the main window registers
// its status-bar text. An empty function (the default) leaves the pointer alone.
void RegistrarIndicadorOcupado(std::function<void(bool)> indicador);

// The busy state while it lives, ended also when an error leaves the operation.
struct Ocupado {
    Ocupado() { UI().IndicarOcupado(true); }
    ~Ocupado() { UI().IndicarOcupado(false); }
    Ocupado(const Ocupado&) = delete;
    Ocupado& operator=(const Ocupado&) = delete;
};

// Runs an event handler that the event loop called: an error it lets out goes to
// UI().ErrorNoAtendido instead of unwinding through Qt. Returns false when it failed.
// A message box under the program's title (the windows' warnings and notices).
inline int Avisar(const std::string& texto, int estilo = vbInformation) {
    return UI().MsgBox(texto, estilo);
}

template <class F>
bool Proteger(F&& manejador) {
    try {
        manejador();
        return true;
    } catch (...) {
        UI().ErrorNoAtendido(std::current_exception());
        return false;
    }
}

}  // namespace ventanas
