#include "shell/frmError.h"

#include <pwd.h>
#include <unistd.h>
#include <QApplication>
#include <QStyle>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <new>
#include <optional>

#include "datos/ClaseTabla.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "shell/Globales.h"
#include "shell/basMensajes.h"
#include "ui_frmError.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "ventanas/Eventos.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

namespace {

constexpr long ErrorInterno = 51;
constexpr const char* CarpetaPrograma = "VEXADesmotadora";

// The log stays open from start-up to the end of the run, under a handle no other file uses.
std::ofstream ficheroLog;
std::filesystem::path rutaLog;

std::string CarpetaPersonal() {
    const char* casa = std::getenv("HOME");
    if (!casa || !*casa) {
        if (const passwd* pw = getpwuid(getuid())) casa = pw->pw_dir;
    }
    return casa && *casa ? casa : ".";
}

std::string SinFuentesEntreCorchetes(std::string texto) {
    for (;;) {
        const std::size_t inicio = texto.find_first_not_of(' ');
        if (inicio == std::string::npos || texto[inicio] != '[') return texto;
        const std::size_t fin = texto.find(']', inicio);
        if (fin == std::string::npos) return texto;
        texto.erase(0, fin + 1);
    }
}

std::string Entre(const std::string& s, std::size_t desde, std::size_t hasta) {
    return s.substr(desde, hasta - desde);
}

}  // namespace

// ---- the failure and the provider's errors

ErrorCapturado DatosDelError(std::exception_ptr error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const vb::ErrorVB& e) {
        return {e.numero, e.descripcion};
    } catch (const std::bad_alloc&) {
        return {7, vb::DescripcionError(7).empty() ? "Memoria insuficiente" : vb::DescripcionError(7)};
    } catch (const std::exception& e) {
        return {ErrorInterno, e.what()};
    } catch (...) {
        return {ErrorInterno, "Error interno"};
    }
}

ado::ErrorConexion ErrorNativo(const ado::ErrorConexion& error) {
    // The database file is locked as a whole by another workstation: the user's case of a locked table.
    if (error.numero == ado::errores::Bloqueo && (error.descripcion.find("locked") != std::string::npos ||
                                                  error.descripcion.find("busy") != std::string::npos))
        return {NativoTablaBloqueada, error.descripcion};
    if (error.numero == ado::errores::Integridad &&
        error.descripcion.find("FOREIGN KEY") != std::string::npos)
        return {NativoRegistrosRelacionados, error.descripcion};
    return error;
}

std::string ReformularErrorNativo(long nativo, const std::string& d) {
    if (nativo == NativoTablaBloqueada) {
        // Three quoted names: the table, the user and the machine.
        const std::size_t a1 = d.find('\'');
        const std::size_t a2 = a1 == std::string::npos ? std::string::npos : d.find('\'', a1 + 1);
        if (a2 != std::string::npos) {
            const std::string tabla = Entre(d, a1 + 1, a2);
            std::size_t p = d.find(tabla);
            p = p == std::string::npos ? p : p + tabla.size();
            for (int i = 0; i < 4 && p != std::string::npos; ++i) {
                p = d.find('\'', p);
                if (p != std::string::npos) ++p;
            }
            const std::size_t fin = p == std::string::npos ? p : d.find('\'', p);
            if (fin != std::string::npos)
                return "La tabla '" + tabla + "' está bloqueada exclusivamente en la máquina '" +
                       Entre(d, p, fin) + "'.";
        }
        return "La Base de Datos está bloqueada por otro usuario. Inténtelo de nuevo en unos momentos.";
    }
    if (nativo == NativoRegistrosRelacionados) {
        const std::size_t a1 = d.find('\'');
        const std::size_t a2 = a1 == std::string::npos ? std::string::npos : d.find('\'', a1 + 1);
        if (a2 != std::string::npos)
            return "No puede eliminar esta fila porque la tabla '" + Entre(d, a1 + 1, a2) +
                   "' contiene registros relacionados.";
        return "No puede eliminar esta fila porque otra tabla contiene registros relacionados.";
    }
    return d;
}

// ---- the window

frmError::frmError(long numero, std::string descripcion, QWidget* padre)
    : ventanas::Ventana(padre), numero_(numero), descripcion_(std::move(descripcion)) {
    setupUi(this);
    // The window carries the program's title, as every box of the program does.
    setWindowTitle(QString::fromUtf8(ventanas::TituloPrograma));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    FijarBotonDefecto(cmdContinuar);
    ventanas::AlHacerClic(cmdContinuar, [this] { cmdContinuar_Click(); });
}

frmError::~frmError() = default;

void frmError::Form_Load() {
    move(ventanas::Twips(2535), ventanas::Twips(2010));
    // Long module and procedure names wrap inside their boxes; the window never cuts a caption.
    setMinimumSize(sizeHint());
    lblForm->setText(ventanas::QTexto(ModuloError));
    lblProc->setText(ventanas::QTexto(ProcedimientoError));

    long numero = numero_;
    std::string explicacion;
    if (numero_ < 0 && ConexionBD && !ConexionBD->Errors().empty()) {
        const ado::ErrorConexion primero = ErrorNativo(ConexionBD->Errors().front());
        numero = primero.numero;
        TextoError = primero.descripcion;
        explicacion = primero.explicacion;
    }
    lblNumErr->setText(QString::number(numero));
    if (TextoError.empty()) TextoError = descripcion_;
    // Bracketed source names lead the provider's texts ("[Proveedor][Motor]texto"): drop them. A
    // bracket inside the text itself (a key file's "[Pesos]") is part of what the user must read.
    TextoError = SinFuentesEntreCorchetes(TextoError);
    // The user reads the failure in the user's words; the log keeps the provider's text.
    std::string mostrado = TextoError;
    if (numero == NativoTablaBloqueada || numero == NativoRegistrosRelacionados)
        mostrado = ReformularErrorNativo(numero, TextoError);
    else if (numero == NativoClaveDuplicada)
        mostrado = "Está intentando insertar un registro que ya existe.";
    else if (!explicacion.empty())
        mostrado = explicacion;
    lblTexto->setText(ventanas::QTexto(mostrado));
    QApplication::beep();
}

void frmError::cmdContinuar_Click() {
    EscribirLineaLog(ModuloError + ":" + ProcedimientoError + ":" + TextoError, 2);
    Unload();
}

void frmError::Form_Unload(bool&) {
    TextoError.clear();
    ModuloError.clear();
    ProcedimientoError.clear();
}

namespace {

// The connection's failure behind the error `numero` when it is one of the gin file itself that the
// user can mend (its folder gone or not writable, a read-only or damaged file, a full disk): it carries
// the user's sentence. None for any other failure, and for a lock held by another workstation, which
// the error window rewords (-1302).
std::optional<ado::ErrorConexion> FalloDelFichero(long numero) {
    if (numero >= 0 || !ConexionBD || ConexionBD->Errors().empty()) return std::nullopt;
    const ado::ErrorConexion& primero = ConexionBD->Errors().front();
    if (primero.numero != numero || primero.explicacion.empty() || ErrorNativo(primero).numero != numero)
        return std::nullopt;
    return primero;
}

// The key in force refused for what needs a code (a document's print): told in a plain box, as
// every refusal for the key is, never as a failure of the program. False for any other failure.
bool AvisadoRechazoDeClave(std::exception_ptr error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        if (!EsRechazoDeClave(e)) return false;
        ventanas::Avisar(static_cast<const vb::ErrorVB&>(e).descripcion, ventanas::vbExclamation);
        return true;
    } catch (...) {
    }
    return false;
}

}  // namespace

void InformarError(const std::string& modulo, const std::string& procedimiento, std::exception_ptr error,
                   const CajasValidacion& cajas) {
    const ErrorCapturado e = DatosDelError(error);
    if (e.numero == vexadat::ErrorValidacion && !cajas.empty()) {
        ventanas::RechazarMensaje(e.descripcion, cajas);
        return;
    }
    ventanas::NotarFalloInformado();
    // Nothing failed but another workstation's long write outlasting the wait, or the key: the same
    // plain box every act shows for it; the log keeps where it happened.
    if (AvisadoOtroPuestoEscribiendo(error)) {
        // The log keeps the engine's text, as for the error window.
        const bool motor = ConexionBD && !ConexionBD->Errors().empty() &&
                           ConexionBD->Errors().front().numero == ado::errores::Bloqueo;
        EscribirLineaLog(
            modulo + ":" + procedimiento + ":" +
                (motor ? SinFuentesEntreCorchetes(ConexionBD->Errors().front().descripcion) : e.descripcion),
            2);
        return;
    }
    if (AvisadoRechazoDeClave(error)) {
        EscribirLineaLog(modulo + ":" + procedimiento + ":" + e.descripcion, 2);
        return;
    }
    if (const auto fichero = FalloDelFichero(e.numero)) {
        // The gin's file failed (its folder gone or not writable, a full disk, a damaged file): the
        // user's to mend, told plainly with what to do; the log keeps the engine's text.
        EscribirLineaLog(modulo + ":" + procedimiento + ":" + SinFuentesEntreCorchetes(fichero->descripcion),
                         2);
        ventanas::Avisar(fichero->explicacion, ventanas::vbExclamation);
        return;
    }
    ModuloError = modulo;
    ProcedimientoError = procedimiento;
    // A fresh window for each report.
    frmError ventana(e.numero, e.descripcion);
    ventana.ShowModal();
}

bool Atender(const std::string& modulo, const std::string& procedimiento, const std::function<void()>& cuerpo,
             long* numero, const CajasValidacion& cajas) {
    try {
        cuerpo();
        return true;
    } catch (const vb::ErrorVB& e) {
        if (numero) *numero = e.numero;
        // A window handler's values refused by their record class are the clerk's to mend, told in the
        // class's words whether or not the window names a box for them; the window keeps what was typed.
        if (e.numero == vexadat::ErrorValidacion) {
            ventanas::RechazarMensaje(e.descripcion, cajas);
            return false;
        }
        InformarError(modulo, procedimiento, std::current_exception(), cajas);
        return false;
    }
}

void MostrarError(const std::string& modulo, const std::string& procedimiento, const std::string& texto) {
    ventanas::NotarFalloInformado();
    TextoError = texto;
    ModuloError = modulo;
    ProcedimientoError = procedimiento;
    frmError ventana(0, {});
    ventana.ShowModal();
}

// ---- the log

std::filesystem::path CarpetaRegistroErrores() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        base = xdg;
    else
        base = std::filesystem::path(CarpetaPersonal()) / ".local" / "share";
    return base / CarpetaPrograma;
}

void AbrirFicheroLog() {
    CerrarFicheroLog();
    try {
        const std::string codigo = oUsuarios ? oUsuarios->Codigo() : std::string();
        const std::filesystem::path carpeta = CarpetaRegistroErrores();
        std::error_code ec;
        std::filesystem::create_directories(carpeta, ec);
        const std::filesystem::path ruta = carpeta / (codigo + ".LOG");
        ficheroLog.open(ruta, std::ios::out | std::ios::app | std::ios::binary);
        if (ficheroLog.is_open()) rutaLog = ruta;
    } catch (...) {
        // Without a log the program still runs; the error window then writes nothing.
        CerrarFicheroLog();
    }
}

namespace {

// One line of a log: `"texto",numero,"dd/mm/yyyy","hh:mm:ss"` and CR LF.
void EscribirLinea(std::ofstream& f, const std::string& texto, float numero) {
    const vb::Fecha ahora = vb::Now();
    const std::string cifra = numero == std::floor(numero) ? std::to_string(static_cast<long long>(numero))
                                                           : std::to_string(numero);
    f << '"' << texto << "\"," << cifra << ",\"" << vb::Format(vb::Variant(ahora), "dd/mm/yyyy") << "\",\""
      << vb::Format(vb::Variant(ahora), "hh:nn:ss") << "\"\r\n";
    f.flush();
}

}  // namespace

void EscribirLineaLog(const std::string& texto, float numero) {
    if (!ficheroLog.is_open()) return;
    try {
        EscribirLinea(ficheroLog, texto, numero);
        // A failed write leaves the stream failing; the next line tries again.
        ficheroLog.clear();
    } catch (...) {
    }
}

void EscribirLineaLogDe(const std::string& codigo, const std::string& texto, float numero) {
    // The code names the file: one that could leave the folder writes nothing.
    if (codigo.empty() || codigo == "." || codigo == ".." || codigo.find_first_of("/\\") != std::string::npos)
        return;
    try {
        const std::filesystem::path carpeta = CarpetaRegistroErrores();
        std::error_code ec;
        std::filesystem::create_directories(carpeta, ec);
        const std::filesystem::path ruta = carpeta / (codigo + ".LOG");
        if (ficheroLog.is_open() && ruta == rutaLog) return EscribirLineaLog(texto, numero);
        std::ofstream f(ruta, std::ios::out | std::ios::app | std::ios::binary);
        if (f) EscribirLinea(f, texto, numero);
    } catch (...) {
    }
}

std::filesystem::path FicheroLogAbierto() {
    return ficheroLog.is_open() ? rutaLog : std::filesystem::path();
}

void CerrarFicheroLog() {
    if (ficheroLog.is_open()) ficheroLog.close();
    ficheroLog.clear();
    rutaLog.clear();
}

}  // namespace vexa
