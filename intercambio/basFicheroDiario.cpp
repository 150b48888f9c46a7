#include "intercambio/basFicheroDiario.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>

#include <atomic>
#include <cerrno>
#include <memory>
#include <utility>

#include "ado/Literales.h"
#include "ado/ado.h"
#include "configuracion/ConfiguracionLocal.h"
#include "correo/Correo.h"
#include "datos/AnexosRepetidos.h"
#include "intercambio/basCarpetasPaquetes.h"
#include "intercambio/basEstadoProceso.h"
#include "intercambio/basExportacion.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "shell/Globales.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/frmError.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Ficheros.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "ventanas/Configuracion.h"
#include "ventanas/RutaConfiguracion.h"
#include "ventanas/ServicioUI.h"

namespace vexa {

namespace {

// How a daily file that was not mailed is mailed: its re-make mails it again.
constexpr const char* TextoParaEnviarDeNuevo =
    "rehágalo en la ventana \"Cierre Del Día\" (elija su día y pulse \"Ver\").";

// Lines of a message joined by LF and then CR.
constexpr const char* FinLinea = "\n\r";

std::string Unir(const std::vector<std::string>& lineas) {
    std::string r;
    for (std::size_t i = 0; i < lineas.size(); ++i) r += (i ? FinLinea : "") + lineas[i];
    return r;
}

// The mail server of this workstation: section "Correo" of the local settings.
correo::Servidor ServidorCorreo() {
    const char* app = configuracion::AplicacionConfiguracion;
    correo::Servidor s;
    s.Host = ventanas::GetSetting(app, "Correo", "Servidor", "localhost");
    const std::string puerto = vb::Trim(ventanas::GetSetting(app, "Correo", "Puerto", "25"));
    if (puerto.empty() || puerto.size() > 5 || puerto.find_first_not_of("0123456789") != std::string::npos)
        throw correo::ErrorCorreo("El puerto del correo (Correo, Puerto) no es un número: " + puerto);
    s.Puerto = std::stoi(puerto);
    s.Certificado = ventanas::GetSetting(app, "Correo", "Certificado");
    const std::string tls = vb::UCase(ventanas::GetSetting(app, "Correo", "TLS", "0"));
    auto si = [](const std::string& v) { return v == "1" || v == "TRUE" || v == "S" || v == "-1"; };
    s.Tls = si(tls);
    s.Smtps = si(vb::UCase(ventanas::GetSetting(app, "Correo", "SMTPS", "0")));
    // Only an explicit setting lets a password go over a connection without TLS.
    s.ClaveSinCifrar = si(vb::UCase(ventanas::GetSetting(app, "Correo", "ClaveSinCifrar", "0")));
    s.Usuario = ventanas::GetSetting(app, "Correo", "Usuario");
    s.Remitente = ventanas::GetSetting(app, "Correo", "Remitente", s.Remitente);
    if (!s.Usuario.empty()) {
        const std::string fichero = ventanas::GetSetting(
            app, "Correo", "FicheroClave",
            (ventanas::CarpetaConfiguracion() / "VEXADesmotadora2017-correo.clave").string());
        s.Clave = correo::LeerClave(fichero);
    }
    return s;
}

// The file a message takes, read in the disk's worker.
std::string LeerAdjunto(const std::filesystem::path& fichero) {
    const auto [error, contenido] =
        EnDisco(fichero.parent_path().empty() ? "." : fichero.parent_path(), [fichero] {
            std::string bytes;
            const int fd = ::open(fichero.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) return std::pair{errno, bytes};
            char tramo[64 * 1024];
            ssize_t n = 0;
            while ((n = ::read(fd, tramo, sizeof tramo)) > 0)
                bytes.append(tramo, static_cast<std::size_t>(n));
            const int e = n < 0 ? errno : 0;
            ::close(fd);
            return std::pair{e, std::move(bytes)};
        });
    if (error != 0) throw vb::ErrorDeFichero(53, "EnviarMensajeMAPI", "leer", fichero, error);
    return contenido;
}

int32_t PaqueteDelCierre() {
    try {
        return oCierreDelDia->NumeroPaqueteSSCC();
    } catch (const vb::ErrorVB& e) {
        if (e.numero == vb::errores::UsoNoValidoDeNull) return 0;
        throw;
    }
}

// The latest close is sent. A daily file that was only now given its name is what this attempt did:
// said as such, not as a failed sending.
void NadaPorEnviar(const RecuperacionPaquetes& recuperados) {
    std::vector<std::string> lineas;
    for (const auto& f : recuperados.Nombrados)
        if (vb::Mid(f.filename().string(), 2, 2) == "10")
            lineas.push_back("Se ha dado su nombre al fichero diario " + f.filename().string() +
                             ", que había quedado sin él en la carpeta " + f.parent_path().string() + ".");
    if (lineas.empty()) {
        lineas.push_back("No hay ningún día cerrado por enviar.");
        lineas.insert(lineas.end(), recuperados.Avisos.begin(), recuperados.Avisos.end());
        MostrarMensaje(105, Unir(lineas));
        return;
    }
    lineas.push_back("No queda nada más por enviar: no hay ningún día cerrado por enviar.");
    // It never reached the mail step: the run that wrote it stopped before naming it.
    if (vb::CBool(ColConfiguracion.Obtener("Envio_E_Mail_Automatico"))) {
        std::string linea = "No se ha enviado por correo electrónico: para enviarlo, ";
        linea += TextoParaEnviarDeNuevo;
        lineas.push_back(linea);
    }
    lineas.insert(lineas.end(), recuperados.Avisos.begin(), recuperados.Avisos.end());
    ventanas::UI().MsgBox(Unir(lineas), ventanas::vbInformation | ventanas::vbOKOnly);
}

}  // namespace

void DesactivarRehacer() {
    ModoRehacer = false;
    NumeroPaqueteRehacer = 0;
}

bool RehacerFicheroDiario(long numeroPaquete) {
    ModoRehacer = true;
    NumeroPaqueteRehacer = numeroPaquete;
    bool hecho = false;
    try {
        hecho = ExportarFicheroDiario();
    } catch (...) {
        DesactivarRehacer();
        throw;
    }
    DesactivarRehacer();
    return hecho;
}

bool ExportarFicheroDiario() {
    // What an earlier run left without its name, before this one looks for the day to send.
    const RecuperacionPaquetes recuperados = RecuperarFicherosPaquete();
    if (recuperados.Ocupada) {
        MostrarMensaje(105, TextoOtroPuestoEscribiendo);
        return false;
    }
    if (recuperados) FinalizarEstadoProceso();
    std::optional<vb::Fecha> fecha;
    if (!ModoRehacer) {
        vb::Fecha ultimo;
        if (!LeerFechaUltimoCierre(ultimo)) {
            ventanas::UI().MsgBox("Para realizar un envío debe haber algún día cerrado sin envío asociados",
                                  ventanas::vbCritical);
            return false;
        }
        oCierreDelDia->LeerFila("fecha_cierre=" + ado::SqlFecha(vb::Variant(ultimo)), true);
        if (PaqueteDelCierre() != 0) {
            NadaPorEnviar(recuperados);
            return false;
        }
        fecha = ultimo;
    }
    // One number names the file, its header, its five blocks, the close and the six counters.
    const long numero = ModoRehacer ? NumeroPaqueteRehacer : NumeroFicheroDiario(false);
    const std::string nombre = FormarNombrePaquete("10", numero);
    const std::filesystem::path carpeta = CarpetaFicheroDiario();
    const std::filesystem::path ruta = carpeta / nombre;
    const auto rechazar = [&nombre](const std::string& motivo) {
        PaqueteRechazado(nombre, motivo);
        MostrarMensaje(105, motivo);
        return false;
    };
    // Without the gin's key the file cannot carry its security code: nothing is made.
    if (const std::string sinClave = ClaveNoDisponible(); !sinClave.empty()) return rechazar(sinClave);
    // The clerk stopped waiting for a folder while the leftovers were looked for: nothing is made.
    if (!recuperados.Detenidas.empty()) {
        CarpetaMirada parada;
        parada.Detenida = true;
        const auto diario = std::find_if(recuperados.Detenidas.begin(), recuperados.Detenidas.end(),
                                         [&carpeta](const auto& c) { return MismaCarpeta(c, carpeta); });
        return rechazar(TextoCarpetaNoResponde(
            diario != recuperados.Detenidas.end() ? carpeta : recuperados.Detenidas.front(), parada, true));
    }
    // Looked at from a worker thread, with the package check's wait: a folder that does not answer holds
    // the window no longer, and is said to be silent rather than missing.
    CarpetaMirada mirada = MirarCarpetaPaquetes(carpeta);
    // The steps below on that folder's disk are waited for with the way to stop: a clerk who stops makes
    // nothing.
    CarpetaMirada parada;
    parada.Detenida = true;
    if (mirada.Respondio && mirada.Error == ENOENT) {
        // A new gin has no such folder yet; the daily file makes it rather than failing every day (a
        // folder that cannot be made is told by the file's own creation).
        try {
            EsperarEnDisco(carpeta.parent_path().empty() ? "." : carpeta.parent_path(), [carpeta] {
                std::error_code ec;
                std::filesystem::create_directories(carpeta, ec);
            });
        } catch (const EsperaDetenida&) {
            return rechazar(TextoCarpetaNoResponde(carpeta, parada, true));
        }
        mirada.Error = 0;
    }
    if (CarpetaQueNoResponde(mirada)) return rechazar(TextoCarpetaNoResponde(carpeta, mirada, true));
    // Asked before the transaction begins: the question may wait as long as the user likes.
    bool sustituir = false;
    if (mirada.Ficheros.count(RutaPaquete(ruta).filename().string()) != 0) try {
            // Another campaign's file is refused in plain words; only one of this gin file's own is asked.
            const std::filesystem::path fichero = RutaPaquete(ruta);
            const FicheroMirado mirado = MirarFicheroPaquete(fichero);
            if (!mirado.Ajeno.empty()) return rechazar(mirado.Ajeno);
            // Under the next number, a daily file of this gin file's own is one whose close was undone: it
            // may have reached the authority, so it is set aside whole and the day's new file takes the
            // name. Only a re-make, the same package's file, replaces it.
            if (!ModoRehacer && mirado.Dueno == Dueno::Este) {
                ApartarFicherosSinPaquete({fichero});
                if (MirarFicheroPaquete(fichero).Presente)
                    return rechazar(TextoDeshechoConSuNombre(carpeta, nombre, true));
            } else {
                if (!PreguntarSustituirFichero(ruta)) {
                    FicheroExistente(nombre);
                    MostrarMensaje(105);
                    return false;
                }
                sustituir = true;
            }
        } catch (const EsperaDetenida&) {
            return rechazar(TextoCarpetaNoResponde(carpeta, parada, true));
        }
    PasoPaquetes("pregunta");
    try {
        NivelTransaccionPaquete = ConexionBD->BeginTrans();
    } catch (const vb::ErrorVB& e) {
        // Another workstation kept the database beyond the wait, or its file failed: nothing began.
        if (e.numero != ado::errores::Bloqueo) throw;
        MostrarMensaje(105,
                       EsBaseDeDatosOcupada(e) ? std::string(TextoOtroPuestoEscribiendo) : e.descripcion);
        return false;
    }
    if (NivelTransaccionPaquete != 1) TerminarPorNivelTransaccion();
    const std::size_t incorrectasAntes = EstadoProcesoActual().Incorrectas.size();
    try {
        if (!ModoRehacer) {
            // What was read before the question still holds: the close unsent, the number free.
            oCierreDelDia->LeerFila("fecha_cierre=" + ado::SqlFecha(vb::Variant(*fecha)), true);
            const bool enviado = PaqueteDelCierre() != 0;
            if (enviado || NumeroFicheroDiario(true) != numero) {
                ConexionBD->RollbackTrans();
                MostrarMensaje(
                    105, enviado ? "Otro puesto ha enviado el día " +
                                       vb::Format(vb::Variant(*fecha), "dd/mm/yyyy") + " mientras tanto."
                                 : std::string("Otro puesto ha cambiado los números de los paquetes "
                                               "mientras tanto. Vuelva a intentarlo."));
                return false;
            }
            // The file would send two deliveries under one quality document number: read under the lock.
            if (const auto repetidos = vexadat::AnexosRepetidos(*ConexionBD, *fecha); !repetidos.empty()) {
                const std::string negativa = vexadat::NegativaAnexosRepetidos(
                    *ConexionBD, repetidos,
                    "El fichero diario del " + vb::Format(vb::Variant(*fecha), "dd/mm/yyyy"));
                ConexionBD->RollbackTrans();
                return rechazar(negativa);
            }
        }
        for (const std::string bloque : BloquesFicheroDiario) {
            ParametrosExportacion p;
            p.Primero = bloque == "05";
            p.RechazarVacio = false;
            p.Diario = true;
            p.Ultimo = bloque == "12";
            p.FiltrarPorCierre = true;
            p.FechaCierre = fecha;
            p.Numero = numero;
            p.Sustituir = sustituir && p.Primero;
            if (!ExportarPaquete(bloque, p)) {
                // The block has rolled the daily transaction back and removed the file; the user is
                // told what went wrong, failed documents included.
                const auto& incorrectas = EstadoProcesoActual().Incorrectas;
                MostrarMensaje(105, Unir({incorrectas.begin() + static_cast<long>(incorrectasAntes),
                                          incorrectas.end()}));
                return false;
            }
        }
    } catch (const std::exception&) {
        // A failure between blocks ends the daily transaction too.
        if (ConexionBD->NivelTransaccion() > 0) ConexionBD->RollbackTrans();
        CerrarFicheroSeguro();
        RecargarTrasRechazo();
        FinalizarEstadoProceso();
        MostrarMensaje(105);
        return false;
    }
    return true;
}

long NumeroFicheroDiario(bool crearFilas) {
    long numero = 0;
    for (const char* tipo : {"10", "05", "08", "09", "11", "12"})
        numero = std::max(numero, crearFilas ? SiguienteNumeroPaquete(tipo) : ProximoNumeroPaquete(tipo));
    return numero;
}

std::string TextoCorreoFicheroDiario(const std::string& tipoPaquete, const std::string& fechaCreacion) {
    const std::string asteriscos(55, '*');
    return Unir({asteriscos, " Mensaje automático: VEXA-Desmotadora", " Tipo de paquete: " + tipoPaquete,
                 " Fecha creación: " + fechaCreacion, " El o los ficheros adjuntos han sido marcados con un",
                 " código de seguridad. Cualquier alteración producirá", " su rechazo.", asteriscos});
}

void EnviarFicheroDiario(const std::filesystem::path& fichero) {
    const std::string texto =
        TextoCorreoFicheroDiario("10", vb::Format(UltimaCabeceraPaquete.Fecha, "dd/mm/yyyy"));
    const auto adjunto = fichero.parent_path() / vb::UCase(fichero.filename().string());
    std::string motivo;
    bool detenido = false;
    if (EnviarMensajeMAPI(adjunto, "", false, "", texto, &motivo, &detenido)) {
        EscribirEstadoProceso(" Se envía a la cola de correo electrónico.", true);
    } else if (detenido) {
        // Never said as sent: what the server had of it was cut before its end.
        EscribirEstadoProceso(" No se ha enviado por correo electrónico.", false);
        EscribirEstadoProceso("   " + motivo + " Para enviarlo, " + TextoParaEnviarDeNuevo, false);
    } else {
        EscribirEstadoProceso(" No se pudo enviar a la cola de correo electrónico.", false);
        // The reason stays with the lines the user may copy, not only in the error window.
        EscribirEstadoProceso("   " + motivo + ".", false);
    }
}

bool EnviarMensajeMAPI(const std::filesystem::path& adjunto, const std::string& destinatario, bool dialogo,
                       const std::string& asunto, const std::string& texto, std::string* motivo,
                       bool* detenido) {
    ventanas::UI().IndicarOcupado(true);
    const auto detener = std::make_shared<std::atomic<bool>>(false);
    try {
        correo::Mensaje m;
        m.Destinatarios.push_back(destinatario.empty() ? ValorConfiguracion("E_Mail_Paquetes")
                                                       : destinatario);
        m.Asunto = asunto.empty() ? "Envío desde VEXA-Des: " + ValorConfiguracion("Codigo_Factoria") : asunto;
        m.Texto = texto.empty() ? "Mensaje generado automáticamente por VEXA-Desmotadora." : texto;
        if (m.Destinatarios.front().empty())
            throw correo::ErrorCorreo(
                "No hay dirección de correo para los paquetes: escríbala en \"E-Mail Paquetes\" de la "
                "configuración de la desmotadora");
        const correo::Servidor servidor = ServidorCorreo();
        // The file is read, and the message sent, in a worker, the windows alive and the status window's
        // "Cancelar" answering: the folder may be a share that answers late, and the server may not answer.
        if (!adjunto.empty()) m.Adjuntos.push_back({adjunto.filename().string(), LeerAdjunto(adjunto)});
        // The message goes straight to the server: there is no mail dialog on this system.
        (void)dialogo;
        EsperarEnTrabajador(
            {"el servidor de correo " + servidor.Host + ":" + std::to_string(servidor.Puerto), false, {}},
            [servidor, m = std::move(m), detener] { correo::Enviar(servidor, m, detener.get()); });
    } catch (const EsperaDetenida& e) {
        // The sending is cut where it stands: a message whose end the server never took is not delivered.
        *detener = true;
        if (motivo) *motivo = e.descripcion;
        if (detenido) *detenido = true;
        ventanas::UI().IndicarOcupado(false);
        return false;
    } catch (const std::exception& e) {
        if (motivo) *motivo = e.what();
        MostrarError(
            "basRutinas", "EnviarMensajeMAPI",
            std::string("Error al intentar enviar correo electrónico (a la cola MAPI). ") + e.what() + ".");
        ventanas::UI().IndicarOcupado(false);
        return false;
    }
    ventanas::UI().IndicarOcupado(false);
    return true;
}

}  // namespace vexa
