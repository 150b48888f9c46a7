/*
 * Plays the user's part from two stores: a single queue of replies and a list of window scripts.
 * Boxes, file dialogs and the printer dialog go through Siguiente, which logs the interaction and
 * takes the front reply, so replies must be queued in the order the dialogs will appear, whatever
 * their kind. Modal windows skip that queue: MostrarModal looks its script up by window and runs
 * it against the real widgets. Mismatches from either path end in Fallar.
 */
#include "ServicioUIGuion.h"

#include <QDialog>
#include <QPointer>
#include <algorithm>

#include "CajasDeCampos.h"
#include "Utilidades.h"
#include "Ventana.h"

namespace ventanas {

const char* NombreTipo(TipoInteraccion t) {
    switch (t) {
        case TipoInteraccion::MsgBox:
            return "MsgBox";
        case TipoInteraccion::InputBox:
            return "InputBox";
        case TipoInteraccion::AbrirFichero:
            return "AbrirFichero";
        case TipoInteraccion::GuardarFichero:
            return "GuardarFichero";
        case TipoInteraccion::ElegirCarpeta:
            return "ElegirCarpeta";
        case TipoInteraccion::PropiedadesImpresora:
            return "PropiedadesImpresora";
        case TipoInteraccion::Modal:
            return "Modal";
        case TipoInteraccion::TerminarPrograma:
            return "TerminarPrograma";
    }
    // Reached only by a value outside the enumerators; callers build a std::string from the
    // result, so it must not be null.
    return "?";
}

ProgramaTerminado::ProgramaTerminado(int codigo)
    : std::runtime_error("TerminarPrograma(" + std::to_string(codigo) + ")"), codigo(codigo) {}

// ---- the script

void ServicioUIGuion::ResponderMsgBox(int resultado, std::function<void()> durante) {
    respuestas_.push_back({TipoInteraccion::MsgBox, resultado, std::nullopt, std::move(durante)});
}

void ServicioUIGuion::ResponderInputBox(std::optional<std::string> texto, std::function<void()> durante) {
    respuestas_.push_back({TipoInteraccion::InputBox, 0, std::move(texto), std::move(durante)});
}

namespace {
// Replies hold paths as text, and Ruta turns them back. Nothing stays nothing, so a cancelled
// dialog remains distinct from an empty path.
std::optional<std::string> ComoTexto(const std::optional<std::filesystem::path>& ruta) {
    if (!ruta) return std::nullopt;
    return ruta->string();
}
}  // namespace

void ServicioUIGuion::ResponderAbrirFichero(std::optional<std::filesystem::path> ruta) {
    respuestas_.push_back({TipoInteraccion::AbrirFichero, 0, ComoTexto(ruta), {}});
}

void ServicioUIGuion::ResponderGuardarFichero(std::optional<std::filesystem::path> ruta) {
    respuestas_.push_back({TipoInteraccion::GuardarFichero, 0, ComoTexto(ruta), {}});
}

void ServicioUIGuion::ResponderCarpeta(std::optional<std::filesystem::path> ruta) {
    respuestas_.push_back({TipoInteraccion::ElegirCarpeta, 0, ComoTexto(ruta), {}});
}

void ServicioUIGuion::ResponderPropiedadesImpresora(bool aceptado) {
    respuestas_.push_back({TipoInteraccion::PropiedadesImpresora, aceptado ? 1 : 0, std::nullopt, {}});
}

void ServicioUIGuion::AlMostrar(std::string ventana, std::function<void(QDialog&)> guion) {
    guiones_.push_back({std::move(ventana), std::move(guion)});
}

void ServicioUIGuion::AlMostrar(std::string ventana, int resultado) {
    // done() also hides the window, so MostrarModal finds it closed and returns this result
    // without using the close box.
    AlMostrar(std::move(ventana), [resultado](QDialog& d) { d.done(resultado); });
}

std::vector<Interaccion> ServicioUIGuion::Mensajes() const {
    std::vector<Interaccion> m;
    for (const auto& i : interacciones_)
        if (i.tipo == TipoInteraccion::MsgBox) m.push_back(i);
    return m;
}

void ServicioUIGuion::RelanzarErrorNoAtendido() {
    if (errores_.empty()) return;
    // Copied out and the list cleared before rethrowing, since nothing after the rethrow would
    // run.
    auto e = errores_.front();
    errores_.clear();
    std::rethrow_exception(e);
}

void ServicioUIGuion::Fallar(const std::string& motivo) {
    // Noted before the throw, because a handler such as the one in Proteger may catch the
    // exception on its way out.
    fallos_.push_back(motivo);
    throw ErrorGuion(motivo);
}

ServicioUIGuion::Respuesta ServicioUIGuion::Siguiente(const Interaccion& i) {
    // Logged before any check, so an interaction that fails still shows in the record.
    interacciones_.push_back(i);
    std::string que = std::string(NombreTipo(i.tipo)) + " \"" + i.texto + "\"";
    if (respuestas_.empty()) Fallar("sin respuesta en el guion para " + que);
    Respuesta r = std::move(respuestas_.front());
    // The reply is used up even when its kind is wrong: an InputBox reply met by a MsgBox is gone,
    // and the next interaction takes the one behind it.
    respuestas_.pop_front();
    if (r.tipo != i.tipo) Fallar("el guion esperaba " + std::string(NombreTipo(r.tipo)) + " y llegó " + que);
    return r;
}

// ---- the service

int ServicioUIGuion::MsgBox(const std::string& prompt, int estilo) {
    return DecirNombrandoLaCaja(prompt, [this, estilo](const std::string& dicho) {
        Interaccion i{TipoInteraccion::MsgBox, dicho, TituloPrograma, estilo, {}, {}, {}};
        auto botones = BotonesDeEstilo(estilo);
        // Applies only with the queue empty. Any reply waiting is taken first, so with one queued
        // for an InputBox, a plain OK notice fails on the mismatch.
        if (respuestas_.empty() && aceptarAvisos_ && botones.size() == 1) {
            interacciones_.push_back(i);
            return static_cast<int>(vbOK);
        }
        Respuesta r = Siguiente(i);
        if (std::find(botones.begin(), botones.end(), r.codigo) == botones.end())
            Fallar("la respuesta " + std::to_string(r.codigo) + " no es un botón de MsgBox \"" + dicho +
                   "\"");
        // Runs once the reply is off the queue and checked, so a box opened from here takes the
        // next reply in line.
        if (r.durante) r.durante();
        return r.codigo;
    });
}

std::optional<std::string> ServicioUIGuion::InputBox(const std::string& prompt, const std::string& titulo,
                                                     const std::string& porDefecto) {
    Respuesta r = Siguiente({TipoInteraccion::InputBox, prompt, titulo, 0, porDefecto, {}, {}});
    if (r.durante) r.durante();
    return r.texto;
}

std::optional<std::filesystem::path> ServicioUIGuion::Ruta(const Interaccion& i) {
    Respuesta r = Siguiente(i);
    if (!r.texto) return std::nullopt;
    return std::filesystem::path(*r.texto);
}

std::optional<std::filesystem::path> ServicioUIGuion::AbrirFichero(const std::string& titulo,
                                                                   const std::string& filtro,
                                                                   const std::string& carpetaInicial,
                                                                   const std::string& nombrePropuesto) {
    return Ruta({TipoInteraccion::AbrirFichero, {}, titulo, 0, nombrePropuesto, filtro, carpetaInicial});
}

std::optional<std::filesystem::path> ServicioUIGuion::GuardarFichero(const std::string& titulo,
                                                                     const std::string& filtro,
                                                                     const std::string& carpetaInicial,
                                                                     const std::string& nombrePropuesto) {
    return Ruta({TipoInteraccion::GuardarFichero, {}, titulo, 0, nombrePropuesto, filtro, carpetaInicial});
}

std::optional<std::filesystem::path> ServicioUIGuion::ElegirCarpeta(const std::string& titulo,
                                                                    const std::string& carpetaInicial) {
    return Ruta({TipoInteraccion::ElegirCarpeta, {}, titulo, 0, {}, {}, carpetaInicial});
}

bool ServicioUIGuion::PropiedadesImpresora(QPrinter&) {
    return Siguiente({TipoInteraccion::PropiedadesImpresora, {}, {}, 0, {}, {}, {}}).codigo != 0;
}

int ServicioUIGuion::MostrarModal(QDialog& ventana) {
    const std::string nombre = Texto(ventana.objectName());
    const std::string clase = ventana.metaObject()->className();
    interacciones_.push_back({TipoInteraccion::Modal, nombre, Texto(ventana.windowTitle()), 0, {}, {}, {}});
    // An index, not a reference: loading the window may log more interactions and make the vector
    // reallocate.
    const std::size_t registro = interacciones_.size() - 1;
    // With several scripts for one window, the earliest registered wins.
    auto g = std::find_if(guiones_.begin(), guiones_.end(),
                          [&](const Guion& x) { return x.ventana == nombre || x.ventana == clase; });
    if (g == guiones_.end()) Fallar("sin guion para la ventana modal " + nombre + " (" + clase + ")");
    // Moved out and erased before anything runs, because loading or the script may show another
    // modal window or register scripts, which would invalidate the iterator.
    auto accion = std::move(g->accion);
    guiones_.erase(g);

    Formulario* anterior = Formulario::Activo();
    // Becomes null if the earlier window is destroyed meanwhile, so the raw pointer is used only
    // while its widget lives.
    QPointer<QWidget> anteriorVivo(anterior ? &anterior->Widget() : nullptr);
    auto reactivar = [&] {
        if (anteriorVivo && anteriorVivo->isVisible()) Proteger([&] { anterior->Activar(); });
    };
    // Null for a plain QDialog, which is then shown without the load and activation steps.
    auto* f = dynamic_cast<Formulario*>(&ventana);
    if (f) {
        f->Load();
        interacciones_[registro].titulo = Texto(ventana.windowTitle());  // Form_Load usually sets it
        // The window unloaded itself while loading. Its script has been used up without running,
        // and the previous window is activated again.
        if (!f->Cargada()) {
            reactivar();
            return ventana.result();
        }
    }
    QPointer<QDialog> viva(&ventana);
    // Clears the result of an earlier showing: a script that merely hides the window gets 0, not
    // the old value.
    ventana.setResult(0);
    ventana.show();
    if (f) f->Activar();
    try {
        accion(ventana);
    } catch (...) {
        // The script may have destroyed the window before throwing. If it still exists it is
        // hidden, so a failed script leaves nothing on screen, and the error goes on to the
        // caller.
        if (viva) ventana.hide();
        throw;
    }
    // Must come before any further use of the reference, which would dangle if the script had
    // deleted the window.
    if (!viva) Fallar("la ventana " + nombre + " se destruyó mientras se mostraba");
    if (ventana.isVisible()) {
        // The script left it open: the user closes it with the close box.
        ventana.close();
        // A window can refuse to close. It is hidden before failing so that it does not stay
        // visible for whatever runs next.
        if (ventana.isVisible()) {
            ventana.hide();
            Fallar("la ventana " + nombre + " no se dejó cerrar al acabar su guion");
        }
    }
    reactivar();
    return ventana.result();
}

void ServicioUIGuion::CursorOcupado(bool ocupado) {
    // Repeated calls are logged too: true, true, false leaves three entries and a pointer that is
    // not busy.
    cursor_.push_back(ocupado);
    ocupado_ = ocupado;
}

void ServicioUIGuion::TerminarPrograma(int codigo) {
    interacciones_.push_back({TipoInteraccion::TerminarPrograma, {}, {}, codigo, {}, {}, {}});
    terminado_ = codigo;
    // Throwing unwinds the stack, so destructors run here, whereas the Qt service leaves through
    // _Exit without them.
    throw ProgramaTerminado(codigo);
}

void ServicioUIGuion::ErrorNoAtendido(std::exception_ptr error) {
    // The end of the program is recorded in CodigoTerminacion; it is no error.
    try {
        std::rethrow_exception(error);
    } catch (const ProgramaTerminado&) {
        return;
    } catch (...) {
        // The same pointer is stored, so RelanzarErrorNoAtendido can throw the error with its own
        // type. An ErrorGuion that arrives here is therefore in both fallos_ and errores_.
        errores_.push_back(error);
    }
}

}  // namespace ventanas
