#pragma once
// The error window and the user's error log. A handler that catches an unexpected failure records
// where it happened (ModuloError, ProcedimientoError and, when it has a text of its own, TextoError)
// and shows frmError, which rewords the database failures a user can act on and, on "&Continuar",
// appends one line to the log.
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ado/ado.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/Ventana.h"

#include "ui_frmError.h"

namespace vexa {

// Native numbers of the provider's failures the window rewords.
constexpr long NativoTablaBloqueada = -1302;
constexpr long NativoRegistrosRelacionados = -1612;
constexpr long NativoClaveDuplicada = ado::errores::NativoClaveDuplicada;

class frmError : public ventanas::Ventana, public Ui::frmError {
    Q_OBJECT
public:
    // The failure being reported: its number and description (0 and empty text when none).
    frmError(long numero, std::string descripcion, QWidget* padre = nullptr);
    ~frmError() override;

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;
    void cmdContinuar_Click();

private:
    long numero_;
    std::string descripcion_;
};

// The boxes of a window by the messages a record's own check gives about their values.
using CajasValidacion = std::vector<ventanas::CajaDelMensaje>;

// Reports the failure being handled (call it inside the catch block): records the context and shows
// frmError modally; returns when the window has closed. For a window that gives the boxes of its
// record's values, a refusal of one of them (-9900) is no failure: its message is told as a box's,
// with the focus in the box `cajas` gives for it. A failure of the gin file the user can mend
// (its folder gone or not writable, a read-only or damaged file, a full disk) is told in a plain box
// with what to do, and logged as the window would; so is another workstation's long write outlasting the
// wait (AvisarOtroPuestoEscribiendo) and the refusal of the key in force for what needs a code.
void InformarError(const std::string& modulo, const std::string& procedimiento,
                   std::exception_ptr error = std::current_exception(), const CajasValidacion& cajas = {});
// A handler's body run under the error window: a runtime error it raises is reported under `modulo`
// and `procedimiento` as InformarError does (its number left in `numero` when given). A record class's
// refusal of the handler's values (-9900) is told in a plain box in the class's words, with the focus
// in the box `cajas` gives for it when there is one. False when it failed.
bool Atender(const std::string& modulo, const std::string& procedimiento, const std::function<void()>& cuerpo,
             long* numero = nullptr, const CajasValidacion& cajas = {});
// Reports a failure the code detected itself, with a text of its own (number 0).
void MostrarError(const std::string& modulo, const std::string& procedimiento, const std::string& texto);

// The number and description a caught failure carries (a failure that is no runtime error counts as
// the internal error 51).
struct ErrorCapturado {
    long numero = 0;
    std::string descripcion;
};
ErrorCapturado DatosDelError(std::exception_ptr error);

// The provider's first error as the window reads it: the data layer's lock and related-row failures
// under the native numbers -1302 and -1612; any other unchanged.
ado::ErrorConexion ErrorNativo(const ado::ErrorConexion& error);
// The user's sentence for a -1302 or -1612 description (names in single quotes); other numbers give
// the description unchanged.
std::string ReformularErrorNativo(long nativo, const std::string& descripcion);

// The folder of the user's error logs: $XDG_DATA_HOME (or ~/.local/share) / "VEXADesmotadora". The
// program's own folder is not writable for its users.
std::filesystem::path CarpetaRegistroErrores();
// Opens (appending, or creating) the log named after oUsuarios' code + ".LOG" for the rest of the run.
// A log that cannot be opened is no failure: lines are then not written.
void AbrirFicheroLog();
// Appends `"texto",numero,"dd/mm/yyyy","hh:mm:ss"` and CR LF; every failure is ignored.
void EscribirLineaLog(const std::string& texto, float numero);
// Appends the same line to the log of the user `codigo` (its own file in that folder), open or not;
// used before anyone has logged on. Every failure is ignored.
void EscribirLineaLogDe(const std::string& codigo, const std::string& texto, float numero);
// The log open now (empty when none), and its closing (end of a test).
std::filesystem::path FicheroLogAbierto();
void CerrarFicheroLog();

}  // namespace vexa
