#pragma once
// The log-on window: offers the gins of the local configuration whose type is the program's, opens
// the one connection on the chosen gin, reads its configuration row and accepts the reserved
// administrator or an active user. Also the registration of a further gin.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ado/ado.h"
#include "programa/IntentosLogon.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "ventanas/Ventana.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace Ui {
class frmLogon;
}

namespace vexa {

// Texts of the log-on's boxes.
inline constexpr const char* TextoSinBaseDatos =
    "No se ha encontrado la Base de Datos, indique su ubicación. Pregunte a su Administrador de Red si "
    "fuera necesario.";

// Refusal of a user whose PIN does not fit the one-byte stamp of the rows the user writes.
inline std::string TextoPinNoValido(const std::string& pin) {
    return "El número de usuario (PIN) " + pin +
           " no es válido para trabajar con el programa: debe estar entre 0 y 255. Pida al administrador "
           "que le asigne otro.";
}

// Refusal of a database file the user cannot write.
inline std::string TextoBaseSoloLectura(const std::string& fichero) {
    return "No puede trabajar con la Base de Datos " + fichero +
           ": este usuario no tiene permiso para escribir en ella. Pida al administrador del equipo permiso "
           "de escritura sobre el fichero y su carpeta.";
}

// The question to the administrator whose password a key file other than the gin's recorded one gives.
std::string TextoAceptarClaveNueva(const std::string& fichero);
// The question to the administrator of a gin with no key recorded yet, whether the key of `fichero` is
// the gin's own; the refusal of anyone else, saying who can accept it; what is told when the
// administrator answers no.
std::string TextoAceptarClavePrimera(const std::string& fichero);
std::string TextoClaveSinRegistrarSoloAdministrador(const std::string& fichero);
std::string TextoClaveSinRegistrarRechazada(const std::string& fichero);
// What is told once the key of `fichero` is recorded as the gin's: a new one the administrator accepted,
// or the first one of a gin that had none recorded.
std::string TextoClaveRegistrada(const std::string& fichero, bool nueva);
// Refusal when another workstation changed the record between the question and the write.
std::string TextoClaveCambiadaEnOtroPuesto();

class frmLogon : public ventanas::Ventana {
    Q_OBJECT
public:
    explicit frmLogon(QWidget* padre = nullptr);
    ~frmLogon() override;

    void Form_Load() override;
    void cboFactoria_Click();
    void cmdAceptar_Click();
    void cmdCancelar_Click();

    // The database folder of the gin chosen in the list.
    const std::string& DirectorioBD() const { return sDirectorioBD; }

    QGroupBox* fraAcceso;
    QLabel* Label1;
    QComboBox* cboFactoria;
    QLabel* Label2;
    QLineEdit* txtUsuario;
    QLabel* Label3;
    QLineEdit* txtContraseña;
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;
    QLabel* lblEspera;  // the wait before an attempt after repeated wrong codes

private:
    // Fills the list with the gins of the program's type; false when it stays empty or an entry is broken.
    bool CargarFactorias();
    void Aceptar();
    void Aceptado();
    // Whether the key in force lets the user in: the gin's own does; another gin's is refused, but for
    // the administrator who takes it as the new one when asked; on a gin without a record only the
    // administrator, asked, records the key (stamped with `pin`) and is told so; anyone else is refused.
    // Refusals are told here.
    bool ClaveAceptada(const ClaveEnVigor& clave, bool administrador, std::int32_t pin);
    // Waits, through the clock and showing the seconds left, before an attempt of `usuario` is checked.
    void EsperarIntento(const std::string& usuario);
    // Waits up to `segundos`, second by second through the clock, showing `texto` of the seconds left
    // and taking nothing the user does; `basta`, tried first and after each second, ends the wait.
    // True when `basta` ended it.
    bool Esperar(int segundos, std::string (*texto)(int), const std::function<bool()>& basta = {});
    // A wrong code for the typed `codigo`: counted, and written to the log of `usuario` (the stored code),
    // as a wrong password or, given, as what else refused it.
    void CodigoErroneo(const std::string& codigo, const std::string& usuario, const std::string& porque = {});

    std::unique_ptr<Ui::frmLogon> ui_;
    std::string sDirectorioBD;
    std::string ficheroBD_;  // the database file of the last attempt
    IntentosLogon intentos_;
};

// The window's text while an attempt waits.
std::string TextoEsperaLogon(int segundos);
// The window's text while another workstation holds the gin's file.
std::string TextoEsperaBloqueo(int segundos);
// Whether a failure of a connection is another workstation holding its file.
bool FicheroBloqueado(const ado::ErrorConexion& error);
// What is wrong with a gin's file that cannot be used, from its connection's failure, in the user's
// words with what to do (for a damaged file, how to check it); empty when the failure is not the file's.
std::string TextoFicheroInservible(const std::string& fichero, const ado::ErrorConexion& error);

// Registers in the local configuration the gin of a database file the user points at. True when an
// entry was written.
bool AnadirFactoriaLocal();

}  // namespace vexa
