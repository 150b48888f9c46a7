#pragma once
// The service tests install: it records every interaction and answers from a queue the test filled
// beforehand. Nothing ever waits for a person. An interaction the test did not foresee (empty queue,
// an answer of another kind, a button the box does not have, a window with no script) is recorded
// in Fallos() and thrown as ErrorGuion, so it fails loudly instead of blocking.
//
// A window is shown "modally" by running the script registered for it (by objectName or class
// name): the window is loaded and shown, the script drives its widgets, and when the script ends
// with the window still open it is closed as by its close box.
#include <deque>
#include <functional>
#include <stdexcept>

#include "ServicioUI.h"

namespace ventanas {

enum class TipoInteraccion {
    MsgBox,
    InputBox,
    AbrirFichero,
    GuardarFichero,
    ElegirCarpeta,
    PropiedadesImpresora,
    Modal,
    TerminarPrograma,
};
const char* NombreTipo(TipoInteraccion t);

struct Interaccion {
    TipoInteraccion tipo;
    std::string texto;       // prompt of a box; objectName of a modal window
    std::string titulo;      // title of a box or dialog; caption of a modal window
    int estilo = 0;          // MsgBox style; exit code of TerminarPrograma
    std::string porDefecto;  // InputBox default; proposed file name
    std::string filtro;      // file dialogs
    std::string carpeta;     // first folder of a file or folder dialog
};

// A script the test did not foresee.
class ErrorGuion : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// What TerminarPrograma throws under the scripted service, so the test sees where the program ended.
class ProgramaTerminado : public std::runtime_error {
public:
    explicit ProgramaTerminado(int codigo);
    int codigo;
};

class ServicioUIGuion : public ServicioUI {
public:
    // `durante` runs while the box or dialog is "shown", before the answer is given: a test uses it
    // to do what could happen meanwhile (the focus moving to the box, timers firing).
    void ResponderMsgBox(int resultado, std::function<void()> durante = {});
    void ResponderInputBox(std::optional<std::string> texto, std::function<void()> durante = {});
    void ResponderAbrirFichero(std::optional<std::filesystem::path> ruta);
    void ResponderGuardarFichero(std::optional<std::filesystem::path> ruta);
    void ResponderCarpeta(std::optional<std::filesystem::path> ruta);
    void ResponderPropiedadesImpresora(bool aceptado);

    // Script for the next modal showing of the window whose objectName or class name is `ventana`.
    // Scripts are used once each, in the order registered.
    void AlMostrar(std::string ventana, std::function<void(QDialog&)> guion);
    // The window is shown and closed at once with done(resultado), without touching its widgets.
    void AlMostrar(std::string ventana, int resultado);

    // Boxes with the single OK button are answered vbOK without a queued answer (still recorded).
    void AceptarAvisosSinRespuesta(bool si) { aceptarAvisos_ = si; }

    const std::vector<Interaccion>& Interacciones() const { return interacciones_; }
    // Only the boxes (MsgBox) shown, in order.
    std::vector<Interaccion> Mensajes() const;
    void OlvidarInteracciones() { interacciones_.clear(); }
    // Answers and scripts not used yet.
    std::size_t RespuestasPendientes() const { return respuestas_.size() + guiones_.size(); }
    // Every unforeseen interaction, whether or not its ErrorGuion reached the test.
    const std::vector<std::string>& Fallos() const { return fallos_; }
    // Errors that left a handler run by the event loop (they do not reach the test by themselves).
    const std::vector<std::exception_ptr>& ErroresNoAtendidos() const { return errores_; }
    // Rethrows the first error not attended and forgets them all; nothing when there is none.
    void RelanzarErrorNoAtendido();
    // Code of TerminarPrograma when it was called.
    std::optional<int> CodigoTerminacion() const { return terminado_; }
    // Record of the busy pointer: every call, and the state now.
    const std::vector<bool>& CambiosCursor() const { return cursor_; }

    int MsgBox(const std::string& prompt, int estilo) override;
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& titulo,
                                        const std::string& porDefecto) override;
    std::optional<std::filesystem::path> AbrirFichero(const std::string& titulo, const std::string& filtro,
                                                      const std::string& carpetaInicial,
                                                      const std::string& nombrePropuesto) override;
    std::optional<std::filesystem::path> GuardarFichero(const std::string& titulo, const std::string& filtro,
                                                        const std::string& carpetaInicial,
                                                        const std::string& nombrePropuesto) override;
    std::optional<std::filesystem::path> ElegirCarpeta(const std::string& titulo,
                                                       const std::string& carpetaInicial) override;
    bool PropiedadesImpresora(QPrinter& impresora) override;
    int MostrarModal(QDialog& ventana) override;
    void CursorOcupado(bool ocupado) override;
    bool CursorEstaOcupado() const override { return ocupado_; }
    [[noreturn]] void TerminarPrograma(int codigo) override;
    void ErrorNoAtendido(std::exception_ptr error) override;

private:
    struct Respuesta {
        TipoInteraccion tipo;
        int codigo = 0;
        std::optional<std::string> texto;
        std::function<void()> durante;
    };
    struct Guion {
        std::string ventana;
        std::function<void(QDialog&)> accion;
    };
    Respuesta Siguiente(const Interaccion& i);
    [[noreturn]] void Fallar(const std::string& motivo);
    std::optional<std::filesystem::path> Ruta(const Interaccion& i);

    std::deque<Respuesta> respuestas_;
    std::vector<Guion> guiones_;
    std::vector<Interaccion> interacciones_;
    std::vector<std::string> fallos_;
    std::vector<std::exception_ptr> errores_;
    std::vector<bool> cursor_;
    std::optional<int> terminado_;
    bool ocupado_ = false;
    bool aceptarAvisos_ = false;
};

}  // namespace ventanas
