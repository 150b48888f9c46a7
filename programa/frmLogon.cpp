#include "programa/frmLogon.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <filesystem>
#include <functional>
#include <optional>

#include <sqlite3.h>

#include "ado/Literales.h"
#include "bd/ClaveRegistrada.h"
#include "bd/IndicesAlAbrir.h"
#include "configuracion/ConfiguracionLocal.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "shell/Globales.h"
#include "shell/basDerechos.h"
#include "shell/basMensajes.h"
#include "shell/basVEXA.h"
#include "shell/frmError.h"
#include "ui_frmLogon.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "ventanas/Configuracion.h"
#include "ventanas/Eventos.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

namespace {

constexpr const char* App = configuracion::AplicacionConfiguracion;
constexpr int Esc = 27;
constexpr std::int32_t SelloMaximo = 255;
// As long as a connection waits for another workstation's lock.
constexpr int SegundosEsperaBloqueo = 10;

// A number of the settings store, rounded to an integer; a missing value counts as 0 and a text that
// is no number fails (error 13).
long Numero(const std::string& texto) {
    if (vb::Trim(texto).empty()) return 0;
    return vb::CLng(vb::Variant(texto));
}

std::string DosCifras(long n) {
    return vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "00");
}

// A typed property of the user's row; nothing when the column is Null.
template <class Lector>
auto SinNull(Lector leer) -> std::optional<decltype(leer())> {
    try {
        return leer();
    } catch (const vb::ErrorVB& e) {
        if (e.numero == vb::errores::UsoNoValidoDeNull) return std::nullopt;
        throw;
    }
}

std::string Cadena(const vb::Coleccion& c, std::string_view clave) {
    return vb::Texto(c.Obtener(clave));
}

}  // namespace

frmLogon::frmLogon(QWidget* padre) : ventanas::Ventana(padre), ui_(std::make_unique<Ui::frmLogon>()) {
    ui_->setupUi(this);
    fraAcceso = ui_->fraAcceso;
    Label1 = ui_->Label1;
    cboFactoria = ui_->cboFactoria;
    Label2 = ui_->Label2;
    txtUsuario = ui_->txtUsuario;
    Label3 = ui_->Label3;
    txtContraseña = ui_->txtContraseña;
    cmdAceptar = ui_->cmdAceptar;
    cmdCancelar = ui_->cmdCancelar;
    lblEspera = ui_->lblEspera;

    ventanas::AlHacerClic(cboFactoria, [this] { cboFactoria_Click(); });
    ventanas::AlHacerClic(cmdAceptar, [this] { cmdAceptar_Click(); });
    ventanas::AlHacerClic(cmdCancelar, [this] { cmdCancelar_Click(); });
    ventanas::EnterPasaA(cboFactoria, txtUsuario);
    ventanas::EnterPasaA(txtUsuario, txtContraseña);
    ventanas::EnterPasaA(txtContraseña, cmdAceptar);
    ventanas::SeleccionarAlEntrar(txtUsuario);
    ventanas::SeleccionarAlEntrar(txtContraseña);
    for (QWidget* campo : {static_cast<QWidget*>(cboFactoria), static_cast<QWidget*>(txtUsuario),
                           static_cast<QWidget*>(txtContraseña)})
        ventanas::AlPulsarTecla(campo, [](int& KeyAscii) {
            if (KeyAscii == Esc) ventanas::UI().TerminarPrograma(0);
        });
}

frmLogon::~frmLogon() = default;

void frmLogon::Form_Load() {
    // Until the list offers a gin, the user is asked where a database is; giving up ends the program.
    for (;;) {
        bool cargada = false;
        try {
            cargada = CargarFactorias();
        } catch (const vb::ErrorVB&) {
            cargada = false;
        }
        if (cargada) {
            // The gin is chosen already (the first of the list): the user starts typing the code, and
            // Tab takes the password to its own box. The list stays one Shift+Tab away.
            txtUsuario->setFocus(Qt::OtherFocusReason);
            return;
        }
        ventanas::UI().MsgBox(TextoSinBaseDatos, ventanas::vbCritical);
        if (!AnadirFactoriaLocal()) ventanas::UI().TerminarPrograma(0);
    }
}

bool frmLogon::CargarFactorias() {
    UsuarioValidado = false;
    setWindowTitle(ventanas::QTexto(std::string("Identificación de Usuario - VEXADesmotadora ") + "2017"));
    ventanas::VaciarCombo(cboFactoria);
    sDirectorioBD.clear();

    const long total = Numero(ventanas::GetSetting(App, "Comun", "TotalFactorias"));
    if (total == 0) return false;
    for (long i = 1; i <= total; ++i) {
        const std::string clave = ventanas::GetSetting(App, "Comun", "Factoria" + DosCifras(i));
        if (clave.empty()) return false;
        const std::string seccion = "Factoria" + clave;
        const std::string nombre = ventanas::GetSetting(App, seccion, "NombreFactoria");
        if (nombre.empty()) return false;
        const long tipo = Numero(ventanas::GetSetting(App, seccion, "TipoFactoria"));
        if (tipo >= 0 && tipo <= 2 && tipo == TipoPrograma)
            ventanas::AnadirElemento(cboFactoria, clave + " - " + nombre);
    }
    if (cboFactoria->count() == 0) return false;
    ventanas::ListIndex(cboFactoria, 0);
    return true;
}

void frmLogon::cboFactoria_Click() {
    const std::string elemento = ventanas::Texto(cboFactoria->currentText());
    sDirectorioBD = ventanas::GetSetting(App, "Factoria" + vb::Left(elemento, 4), "DirectorioBD");
}

void frmLogon::cmdCancelar_Click() {
    ventanas::UI().TerminarPrograma(0);
}

void frmLogon::cmdAceptar_Click() {
    for (;;) {
        try {
            Aceptar();
            return;
        } catch (...) {
            const ErrorCapturado e = DatosDelError(std::current_exception());
            if (e.numero >= 0) {
                InformarError("frmLogon", "cmdAceptar_Click");
                return;
            }
            // The database could not be opened or read: what is wrong with the file first.
            const std::optional<ado::ErrorConexion> error =
                ConexionBD && !ConexionBD->Errors().empty()
                    ? std::optional<ado::ErrorConexion>(ConexionBD->Errors().front())
                    : std::nullopt;
            const std::string motivo = error ? TextoFicheroInservible(ficheroBD_, *error) : std::string();
            if (error && FicheroBloqueado(*error)) {
                // A file another workstation keeps busy is sound: the same gin once more, not another file.
                if (ventanas::UI().MsgBox(motivo, ventanas::vbRetryCancel | ventanas::vbExclamation) ==
                    ventanas::vbRetry)
                    continue;
                return;
            }
            // Then the offer to point at another file. A gin added here is listed from the next start.
            if (!motivo.empty()) ventanas::UI().MsgBox(motivo, ventanas::vbCritical);
            AnadirFactoriaLocal();
            return;
        }
    }
}

void frmLogon::Aceptar() {
    // Each attempt opens a new connection and a new user object.
    ficheroBD_ = (std::filesystem::path(sDirectorioBD) / configuracion::NombreFicheroBD).string();
    ConexionBD = std::make_unique<ado::Connection>();
    // Another workstation's lock is waited for second by second, in sight, rather than in one silent
    // wait of the connection; the session then waits as usual.
    ConexionBD->TiempoEsperaBloqueo(0);
    const auto bloqueada = [] {
        return !ConexionBD->Errors().empty() && FicheroBloqueado(ConexionBD->Errors().front());
    };
    const auto abierta = [&] {
        try {
            ConexionBD->Open(ficheroBD_);
            return true;
        } catch (const vb::ErrorVB&) {
            if (!bloqueada()) throw;
            return false;
        }
    };
    // Still held after the wait: opening once more fails and says so.
    if (!Esperar(SegundosEsperaBloqueo, TextoEsperaBloqueo, abierta)) ConexionBD->Open(ficheroBD_);
    // The gin's security key beside its database comes first, the same for every workstation and user.
    FijarCarpetaBaseDatos(std::filesystem::path(ConexionBD->Fichero()).parent_path());
    // The write lock free before the write test, which counts a file another workstation still holds
    // as writable.
    const auto escrituraLibre = [&] {
        try {
            ConexionBD->BeginTrans();
            ConexionBD->RollbackTrans();
            return true;
        } catch (const vb::ErrorVB&) {
            return !bloqueada();  // any other refusal is the write test's to judge
        }
    };
    if (!Esperar(SegundosEsperaBloqueo, TextoEsperaBloqueo, escrituraLibre)) {
        // Still held after the wait: the first save would wait as long again and be refused. Taking
        // the lock once more fails and says so, as for a file locked whole; freed just now, it goes on.
        ConexionBD->BeginTrans();
        ConexionBD->RollbackTrans();
    }
    // A file a later program wrote is refused before anything is written to it, as one of a newer SQLite
    // format is: what it is, then the offer to point at another file.
    if (const std::string version = bd::VersionBDMasNueva(*ConexionBD); !version.empty()) {
        ConexionBD.reset();
        ventanas::UI().MsgBox(
            TextoFicheroInservible(ficheroBD_,
                                   ado::ErrorConexion{ado::errores::Bloqueo, "VersionBD " + version,
                                                      bd::ExplicacionVersionBDMasNueva(version)}),
            ventanas::vbCritical);
        AnadirFactoriaLocal();
        return;
    }
    // Refused here rather than at the user's first save, after work typed in vain.
    const bool escribe = ConexionBD->PuedeEscribir();
    ConexionBD->TiempoEsperaBloqueo(SegundosEsperaBloqueo * 1000);
    if (!escribe) {
        ventanas::UI().MsgBox(TextoBaseSoloLectura(ConexionBD->Fichero()), ventanas::vbCritical);
        ConexionBD.reset();
        return;
    }
    // A file made before an index was added to the schema gets it now.
    bd::ActualizarIndicesAlAbrir(*ConexionBD);
    // Every use of the security key from here on asks whether it is this gin's own.
    bd::VigilarClaveFactoria([] { return ConexionBD.get(); });
    oUsuarios = std::make_unique<vexadat::Usuarios>();
    oUsuarios->Conexion(*ConexionBD);

    if (!LeerConfiguracionVEXADesmotadora()) {
        ventanas::UI().MsgBox("Error al leer ConfiguracionVEXADesmotadora.", ventanas::vbInformation);
        MostrarMensaje(101);
        return;
    }

    // Blanks around the code are no part of it; the reserved code is the administrator's however typed.
    std::string codigo = CodigoUsuario(ventanas::Texto(txtUsuario->text()));
    if (EsCodigoReservado(codigo)) codigo = CodigoAdministrador;
    const std::string contrasena = vb::UCase(ventanas::Texto(txtContraseña->text()));
    EsperarIntento(codigo);

    const ClaveEnVigor clave = ExaminarClave();
    if (codigo == CodigoAdministrador) {
        // A gin with no sound key file is an installation to finish, not a wrong password: said plainly.
        if (clave.estado == EstadoClave::Falta || clave.estado == EstadoClave::NoValida) {
            ventanas::UI().MsgBox(clave.motivo, ventanas::vbCritical);
            return;
        }
        // The password the key file gives, also another gin's: its ADMIN alone may take it as the gin's own.
        const std::string contrasenaClave = ClaveFactoriaCampana(
            clave.clave, Cadena(ColConfiguracion, "Codigo_Factoria"), Cadena(ColConfiguracion, "Campaña"));
        // "----" marks a gin code or campaign of the wrong length: no password opens that.
        if (contrasenaClave != "----" && contrasenaClave == contrasena) {
            intentos_.Acierto(codigo);
            if (!ClaveAceptada(clave, true, 1)) return;
            oUsuarios->PIN(1);
            oUsuarios->Codigo("ADMIN");
            oUsuarios->Contraseña(contrasenaClave);
            oUsuarios->Activo(true);
            oUsuarios->Nombre("ADMINISTRADOR");
            Aceptado();
            return;
        }
        // Under another gin's key no password of this gin's can match: what is wrong is the file, and
        // the log says so (the log's fields are quoted, so the file name goes bare).
        if (clave.estado == EstadoClave::Ajena) {
            CodigoErroneo(codigo, "ADMIN",
                          "Entrada del usuario ADMIN rechazada: la clave de los códigos de seguridad del "
                          "fichero " +
                              clave.fichero.string() + " no es la de esta desmotadora");
            ventanas::UI().MsgBox(clave.motivo, ventanas::vbCritical);
        } else {
            CodigoErroneo(codigo, "ADMIN");
            MostrarMensaje(102);
        }
        txtContraseña->setFocus();
        txtContraseña->selectAll();  // the retry replaces the refused text
        return;
    }

    if (!oUsuarios->LeerFila("Codigo = " + ado::SqlTexto(std::string_view(codigo)), false)) {
        MostrarMensaje(103);
        txtUsuario->setFocus();
        txtUsuario->selectAll();  // the retry replaces the refused text
        return;
    }
    if (!oUsuarios->VerificarContraseña(contrasena)) {
        CodigoErroneo(codigo, oUsuarios->Codigo());
        ventanas::UI().MsgBox("Error al introducir la contraseña. Inténtelo de nuevo.",
                              ventanas::vbInformation);
        txtContraseña->setFocus();
        txtContraseña->selectAll();  // the retry replaces the refused text
        return;
    }
    intentos_.Acierto(codigo);
    if (!SinNull([] { return oUsuarios->Activo(); }).value_or(false)) {
        ventanas::UI().MsgBox(TextoUsuarioInactivo(codigo), ventanas::vbInformation);
        txtUsuario->setFocus();
        txtUsuario->selectAll();  // the retry replaces the refused text
        return;
    }
    // Every row the user writes carries the PIN in one byte: a PIN outside it cannot work here.
    const auto pin = SinNull([] { return oUsuarios->PIN(); });
    if (!pin || *pin < 0 || *pin > SelloMaximo) {
        ventanas::UI().MsgBox(TextoPinNoValido(pin ? std::to_string(*pin) : std::string("vacío")),
                              ventanas::vbInformation);
        txtUsuario->setFocus();
        txtUsuario->selectAll();  // the retry replaces the refused text
        return;
    }
    if (!ClaveAceptada(clave, false, static_cast<std::int32_t>(*pin))) return;
    Aceptado();
}

bool frmLogon::ClaveAceptada(const ClaveEnVigor& clave, bool administrador, std::int32_t pin) {
    switch (clave.estado) {
        case EstadoClave::Propia:
        // Without a sound key the user may still work: whatever needs a code refuses it in these words.
        case EstadoClave::Falta:
        case EstadoClave::NoValida:
            return true;
        case EstadoClave::Ajena:
            if (!administrador) {
                ventanas::UI().MsgBox(clave.motivo, ventanas::vbCritical);
                return false;
            }
            if (ventanas::UI().MsgBox(TextoAceptarClaveNueva(clave.fichero.string()),
                                      ventanas::vbYesNo | ventanas::vbQuestion |
                                          ventanas::vbDefaultButton2) != ventanas::vbYes) {
                ventanas::UI().MsgBox(clave.motivo, ventanas::vbCritical);
                return false;
            }
            break;
        case EstadoClave::SinRegistrar:
            // Whatever file lies beside the database would become the gin's: the administrator's to
            // decide, asked; anyone else is told who can.
            if (!administrador) {
                ventanas::UI().MsgBox(TextoClaveSinRegistrarSoloAdministrador(clave.fichero.string()),
                                      ventanas::vbExclamation);
                return false;
            }
            if (ventanas::UI().MsgBox(TextoAceptarClavePrimera(clave.fichero.string()),
                                      ventanas::vbYesNo | ventanas::vbQuestion |
                                          ventanas::vbDefaultButton2) != ventanas::vbYes) {
                ventanas::UI().MsgBox(TextoClaveSinRegistrarRechazada(clave.fichero.string()),
                                      ventanas::vbExclamation);
                return false;
            }
            break;
    }
    // Asked before the write; the record is read again under its lock.
    if (!bd::RegistrarHuella(*ConexionBD, clave.huella, clave.registrada, pin)) {
        ventanas::UI().MsgBox(TextoClaveCambiadaEnOtroPuesto(), ventanas::vbExclamation);
        return false;
    }
    const bool nueva = clave.estado == EstadoClave::Ajena;
    EscribirLineaLogDe(administrador ? std::string("ADMIN") : oUsuarios->Codigo(),
                       "frmLogon:cmdAceptar_Click:" +
                           std::string(nueva ? "Clave nueva de los códigos de seguridad aceptada: "
                                             : "Clave de los códigos de seguridad registrada: ") +
                           clave.fichero.string(),
                       2);
    ventanas::UI().MsgBox(TextoClaveRegistrada(clave.fichero.string(), nueva), ventanas::vbInformation);
    return true;
}

std::string TextoAceptarClaveNueva(const std::string& fichero) {
    return "La clave de los códigos de seguridad del fichero \"" + fichero +
           "\" no es la que esta desmotadora tiene registrada como suya. ¿Es la clave nueva que le ha dado "
           "la O.R.V. y pasa a ser la de esta desmotadora? Desde ese momento, la clave anterior no calculará "
           "ningún código.";
}

std::string TextoAceptarClavePrimera(const std::string& fichero) {
    return "Esta desmotadora no tiene registrada cuál es su clave de los códigos de seguridad. ¿Es la del "
           "fichero \"" +
           fichero +
           "\" la clave de esta desmotadora (la que se creó con ella o la que le ha dado la O.R.V.) y pasa a "
           "ser la suya? Desde ese momento, con otra clave no se calculará ningún código.";
}

std::string TextoClaveSinRegistrarSoloAdministrador(const std::string& fichero) {
    return "Esta desmotadora no tiene registrada cuál es su clave de los códigos de seguridad, y solo el "
           "administrador (ADMIN) puede aceptar como suya la del fichero \"" +
           fichero +
           "\". Pida al administrador que entre una vez como ADMIN y la acepte; después podrá entrar.";
}

std::string TextoClaveSinRegistrarRechazada(const std::string& fichero) {
    return "No se ha registrado ninguna clave de los códigos de seguridad: la del fichero \"" + fichero +
           "\" no es la de esta desmotadora. Ponga en su lugar el fichero de la clave de esta desmotadora y "
           "vuelva a entrar como ADMIN para aceptarla.";
}

std::string TextoClaveRegistrada(const std::string& fichero, bool nueva) {
    if (nueva)
        return "La clave de los códigos de seguridad del fichero \"" + fichero +
               "\" es desde ahora la de esta desmotadora. Guarde una copia a salvo y ponga el mismo fichero "
               "junto a la base de datos de cada puesto.";
    return "Esta desmotadora no tenía registrada cuál es su clave de los códigos de seguridad: desde ahora "
           "es "
           "la del fichero \"" +
           fichero + "\", y con otra no se calculará ningún código.";
}

std::string TextoClaveCambiadaEnOtroPuesto() {
    return "Otro puesto acaba de cambiar la clave de los códigos de seguridad registrada para esta "
           "desmotadora. Vuelva a entrar para usar la que ha quedado registrada.";
}

std::string TextoEsperaLogon(int segundos) {
    return "Demasiadas contraseñas erróneas seguidas. Espere " + std::to_string(segundos) +
           (segundos == 1 ? " segundo" : " segundos") + ", por favor.";
}

std::string TextoEsperaBloqueo(int segundos) {
    return "Otro puesto está guardando en la Base de Datos. Esperando a que termine: " +
           std::to_string(segundos) + (segundos == 1 ? " segundo" : " segundos") + " como mucho.";
}

bool FicheroBloqueado(const ado::ErrorConexion& error) {
    return !error.explicacion.empty() && error.explicacion == ado::ExplicacionFallo(SQLITE_BUSY);
}

std::string TextoFicheroInservible(const std::string& fichero, const ado::ErrorConexion& error) {
    if (error.explicacion.empty()) return {};
    std::string texto = "No se puede usar la Base de Datos \"" + fichero + "\". " + error.explicacion;
    // The extension the program brings beside itself lets the standard shell read a gin's file.
    const std::string extension =
        (std::filesystem::path(ventanas::Texto(QCoreApplication::applicationDirPath())) / "vexa_sqlite")
            .string();
    if (error.explicacion == ado::ExplicacionFallo(SQLITE_CORRUPT))
        texto +=
            " El fichero se puede comprobar con sqlite3 y la extensión del programa: sqlite3 -cmd \".load " +
            extension + "\" \"" + fichero + "\" \"PRAGMA integrity_check;\"";
    return texto;
}

void frmLogon::EsperarIntento(const std::string& usuario) {
    const int espera = intentos_.Espera(usuario);
    if (espera > 0) Esperar(espera, TextoEsperaLogon);
}

bool frmLogon::Esperar(int segundos, std::string (*texto)(int), const std::function<bool()>& basta) {
    if (basta && basta()) return true;
    if (segundos <= 0) return false;
    // Second by second, so the window keeps showing what is left; nothing the user does is taken
    // meanwhile.
    ventanas::Ocupado ocupado;
    setEnabled(false);
    lblEspera->setVisible(true);
    struct Fin {
        frmLogon* f;
        ~Fin() {
            // Clicks and keys held back meanwhile reach the still disabled window and are dropped.
            QCoreApplication::processEvents();
            f->lblEspera->setVisible(false);
            f->setEnabled(true);
        }
    } fin{this};
    bool terminada = false;
    for (int quedan = segundos; quedan > 0 && !terminada; --quedan) {
        lblEspera->setText(ventanas::QTexto(texto(quedan)));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        vb::Sleep(1000);
        terminada = basta && basta();
    }
    return terminada;
}

void frmLogon::CodigoErroneo(const std::string& codigo, const std::string& usuario,
                             const std::string& porque) {
    const int seguidos = intentos_.Fallo(codigo);
    EscribirLineaLogDe(usuario,
                       "frmLogon:cmdAceptar_Click:" +
                           (porque.empty() ? "Contraseña errónea del usuario " + usuario : porque) + " (" +
                           std::to_string(seguidos) + (seguidos == 1 ? " vez" : " veces seguidas") + ")",
                       2);
}

void frmLogon::Aceptado() {
    TomarUsuarioSesion(*oUsuarios);
    UsuarioValidado = true;
    Unload();
}

// ---- local configuration

bool AnadirFactoriaLocal() {
    long total = 0;
    try {
        total = Numero(ventanas::GetSetting(App, "Comun", "TotalFactorias"));
    } catch (const vb::ErrorVB&) {
        total = 0;  // an unreadable count starts the list again
    }
    try {
        const std::string ruta =
            MostrarCuadroDialogo(DialogoAbrir, "Elige el lugar dónde se encuentra la Base de Datos ...",
                                 "Fichero de Base de Datos|*.mdb", "", configuracion::NombreFicheroBD);
        if (ruta.empty()) return false;

        // A connection of its own: the running program's connection and configuration stay as they are.
        ado::Connection conexion;
        conexion.Open(ruta);
        if (const std::string version = bd::VersionBDMasNueva(conexion); !version.empty()) {
            conexion.Close();
            ventanas::UI().MsgBox("No se puede usar la Base de Datos \"" + ruta + "\". " +
                                      bd::ExplicacionVersionBDMasNueva(version),
                                  ventanas::vbCritical);
            return false;
        }
        vb::Coleccion configuracion;
        if (!LeerConfiguracion(conexion, configuracion, "AnadirFactoriaLocal"))
            throw vb::ErrorVB(ado::errores::SinFila, "AnadirFactoriaLocal",
                              "La base de datos no tiene fila de configuración.");
        const vb::Variant tipoBD = configuracion.Obtener("TipoBD");
        std::string clave = Cadena(configuracion, "Codigo_Factoria");
        const bool tipo2 = vb::IsNumeric(tipoBD) && vb::CDbl(tipoBD) == 2;
        clave += tipo2 ? Cadena(configuracion, "Codigo_Factoria_Extra") : std::string("00");

        if (total <= 0) {
            ventanas::SaveSetting(App, "Comun", "TotalFactorias", "01");
            ventanas::SaveSetting(App, "Comun", "FactoriaDefecto", "01");
            ventanas::SaveSetting(App, "Comun", "Factoria01", clave);
        } else {
            ventanas::SaveSetting(App, "Comun", "TotalFactorias", DosCifras(total + 1));
            ventanas::SaveSetting(App, "Comun", "Factoria" + DosCifras(total + 1), clave);
        }
        const std::string seccion = "Factoria" + clave;
        std::string carpeta = std::filesystem::path(ruta).parent_path().string();
        if (carpeta.empty() || carpeta.back() != '/') carpeta += '/';
        ventanas::SaveSetting(App, seccion, "NombreFactoria", Cadena(configuracion, "Denominacion_Factoria"));
        ventanas::SaveSetting(App, seccion, "DirectorioBD", carpeta);
        ventanas::SaveSetting(App, seccion, "TipoFactoria", vb::Texto(tipoBD));
        conexion.Close();
        return true;
    } catch (const vb::ErrorVB&) {
    } catch (const std::runtime_error&) {
    }
    ventanas::UI().MsgBox("No ha sido posible abrir la base de datos.", ventanas::vbCritical);
    return false;
}

}  // namespace vexa
