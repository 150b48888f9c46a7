// Repeated wrong codes at log-on: from the third in a row of a user, each attempt of that user waits
// longer before it is checked, through the clock (fixed here, so nothing sleeps), showing the wait;
// a right code starts again; every wrong code goes to that user's log.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include <sqlite3.h>

#include "programa/IntentosLogon.h"
#include "programa/frmLogon.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "shell/PruebaSesion.h"
#include "ventanas/Utilidades.h"

namespace {

using namespace vexa;

// A fixed clock that notes every pause asked of it and what the log-on window showed meanwhile.
class RelojAnotador : public vb::RelojFijo {
public:
    using vb::RelojFijo::RelojFijo;
    void Pausa(int milisegundos) override {
        pausas += milisegundos;
        if (ventana && ventana->lblEspera->isVisible() && !ventana->isEnabled())
            textos.push_back(ventanas::Texto(ventana->lblEspera->text()));
        vb::RelojFijo::Pausa(milisegundos);
        if (alPausar) alPausar(pausas);
    }
    int pausas = 0;
    std::vector<std::string> textos;
    frmLogon* ventana = nullptr;
    std::function<void(int)> alPausar;  // after each pause, with the milliseconds paused so far
};

TEST(IntentosLogon, EsperaPorUsuarioHastaTreintaSegundos) {
    comun::CarpetaTemporal configuracion{"vexa-config"};
    comun::VariableEntorno xdg{"XDG_CONFIG_HOME", configuracion.Ruta().string()};
    IntentosLogon i;
    std::vector<int> esperas;
    for (int n = 0; n < 10; ++n) {
        esperas.push_back(i.Espera("PEPE01"));
        i.Fallo("PEPE01");
    }
    EXPECT_EQ(esperas, (std::vector<int>{0, 0, 0, 1, 2, 4, 8, 16, 30, 30}));
    EXPECT_EQ(i.Espera("OTRO01"), 0);
    i.Acierto("PEPE01");
    EXPECT_EQ(i.Espera("PEPE01"), 0);
}

// The count outlives the program: a new start (a new log-on window, a new counter) goes on from it,
// and it lives in the workstation's settings, not in the gin's database.
TEST(IntentosLogon, LaCuentaSigueTrasReiniciarYUnCodigoBuenoLaBorra) {
    comun::CarpetaTemporal configuracion{"vexa-config"};
    comun::VariableEntorno xdg{"XDG_CONFIG_HOME", configuracion.Ruta().string()};
    for (int n = 0; n < 3; ++n) IntentosLogon().Fallo("PEPE01");
    EXPECT_EQ(IntentosLogon().Espera("PEPE01"), 1);
    EXPECT_EQ(IntentosLogon().Fallo("PEPE01"), 4);
    EXPECT_EQ(IntentosLogon().Espera("PEPE01"), 2);
    // Codes that are no plain text stay in their own key.
    IntentosLogon().Fallo("A/B=C");
    EXPECT_EQ(IntentosLogon().Fallos("A/B=C"), 1);
    EXPECT_EQ(IntentosLogon().Fallos("A"), 0);
    const std::string ini = pruebas::LeerFichero(configuracion.Ruta() / "VEXADesmotadora2017.ini");
    EXPECT_NE(ini.find("[IntentosLogon]"), std::string::npos) << ini;
    IntentosLogon().Acierto("PEPE01");
    EXPECT_EQ(IntentosLogon().Espera("PEPE01"), 0);
    EXPECT_EQ(IntentosLogon().Fallos("A/B=C"), 1);
}

class IntentosFallidos : public pruebas::PruebaSesion {
protected:
    void SetUp() override {
        PruebaSesion::SetUp();
        base.RegistrarFactoriaLocal();
        ui->AceptarAvisosSinRespuesta(true);
        AnadirUsuario({"PEPE01", "secreto", 2, true});
        AnadirUsuario({"INAC01", "clave", 3, false});
        vb::InstalarReloj(reloj);
    }
    void TearDown() override {
        vb::InstalarReloj(nullptr);
        PruebaSesion::TearDown();
    }
    std::shared_ptr<RelojAnotador> reloj =
        std::make_shared<RelojAnotador>(comun::BaseDatosPrueba::AhoraPrueba());
};

TEST_F(IntentosFallidos, CadaIntentoEsperaMasYUnCodigoBuenoVuelveAEmpezar) {
    const std::string admin = CalcularClaveAdministrador("01", "2023");
    struct Caso {
        std::string usuario, contrasena;
        int esperaMs;         // the wait asked of the clock before the attempt was checked
        std::string mensaje;  // the box that followed ("" the window closed, accepted)
    };
    const std::string erronea = "Error al introducir la contraseña. Inténtelo de nuevo.";
    const std::string adminErronea = "La contraseña introducida no es válida. Inténtelo de nuevo.\n\r";
    const Caso casos[] = {
        {"INAC01", "x", 0, erronea},
        {"inac01", "x", 0, erronea},
        {"INAC01", "x", 0, erronea},
        {"INAC01", "x", 1000, erronea},
        {"INAC01", "x", 2000, erronea},
        // The right code of an inactive user waits too, is refused for the user, and starts again.
        {"INAC01", "clave", 4000, TextoUsuarioInactivo("INAC01")},
        {"INAC01", "x", 0, erronea},
        // Another user's count is its own.
        {"ADMIN", "0000", 0, adminErronea},
        {"ADMIN", "0000", 0, adminErronea},
        {"ADMIN", "0000", 0, adminErronea},
        {"ADMIN", "0000", 1000, adminErronea},
        {"ADMIN", admin, 2000, ""},
    };
    std::vector<int> esperas;
    std::vector<std::string> mensajes;
    ui->AlMostrar("frmLogon", [&](QDialog& d) {
        auto& f = static_cast<frmLogon&>(d);
        reloj->ventana = &f;
        for (const Caso& c : casos) {
            ui->OlvidarInteracciones();
            reloj->pausas = 0;
            f.txtUsuario->setText(ventanas::QTexto(c.usuario));
            f.txtContraseña->setText(ventanas::QTexto(c.contrasena));
            f.cmdAceptar->click();
            esperas.push_back(reloj->pausas);
            const auto m = ui->Mensajes();
            mensajes.push_back(m.empty() ? std::string() : m.back().texto);
            EXPECT_FALSE(f.lblEspera->isVisible());
            EXPECT_TRUE(f.isEnabled());
        }
        reloj->ventana = nullptr;
    });
    frmLogon logon;
    logon.ShowModal();
    EXPECT_TRUE(UsuarioValidado);
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        EXPECT_EQ(esperas[i], casos[i].esperaMs) << "intento " << i + 1;
        EXPECT_EQ(mensajes[i], casos[i].mensaje) << "intento " << i + 1;
    }
    // The window counted the seconds down while it waited.
    ASSERT_EQ(reloj->textos.size(), 1u + 2u + 4u + 1u + 2u);
    EXPECT_EQ(reloj->textos[3], TextoEsperaLogon(4));
    EXPECT_EQ(reloj->textos[6], TextoEsperaLogon(1));
    EXPECT_EQ(TextoEsperaLogon(2), "Demasiadas contraseñas erróneas seguidas. Espere 2 segundos, por favor.");

    // Every wrong code in the user's own log; the right ones and the other users' not.
    const std::string inac = pruebas::LeerFichero(FicheroLog("INAC01"));
    std::size_t lineas = 0;
    for (std::size_t p = inac.find("\r\n"); p != std::string::npos; p = inac.find("\r\n", p + 2)) ++lineas;
    EXPECT_EQ(lineas, 6u);
    EXPECT_NE(
        inac.find("\"frmLogon:cmdAceptar_Click:Contraseña errónea del usuario INAC01 (5 veces seguidas)\",2,"
                  "\"15/10/2023\""),
        std::string::npos)
        << inac;
    const std::string adminLog = pruebas::LeerFichero(FicheroLog("ADMIN"));
    EXPECT_NE(adminLog.find("usuario ADMIN (4 veces seguidas)"), std::string::npos) << adminLog;
    EXPECT_FALSE(std::filesystem::exists(FicheroLog("PEPE01")));
    // Nothing of it in the gin's database.
    ado::Recordset tablas;
    tablas.Open("SELECT name FROM sqlite_master WHERE name LIKE '%ntento%'", base.Conexion());
    EXPECT_TRUE(tablas.Eof());
}

TEST_F(IntentosFallidos, UnNuevoArranqueNoDaTresIntentosMasSinEspera) {
    const std::vector<int> esperas = [&] {
        std::vector<int> e;
        // Three starts of the program, two wrong codes in each.
        for (int arranque = 0; arranque < 3; ++arranque) {
            ui->AlMostrar("frmLogon", [&](QDialog& d) {
                auto& f = static_cast<frmLogon&>(d);
                for (int i = 0; i < 2; ++i) {
                    reloj->pausas = 0;
                    f.txtUsuario->setText(QStringLiteral("PEPE01"));
                    f.txtContraseña->setText(QStringLiteral("mala"));
                    f.cmdAceptar->click();
                    e.push_back(reloj->pausas);
                }
            });
            frmLogon logon;
            logon.ShowModal();
        }
        return e;
    }();
    EXPECT_EQ(esperas, (std::vector<int>{0, 0, 0, 1000, 2000, 4000}));
}

// ---- a gin file another workstation is writing

// The log-on waits for another workstation's lock second by second, saying so, and goes on as soon as
// the lock is gone. A lock still held after the whole wait, whether it locks the file whole or only
// keeps this workstation from writing, ends the attempt with what is wrong, naming the file, and the
// offer to try the same file again (the file is sound; "Cancelar" here), never the dialog that points at
// another file: never a silent entry whose first save waits again and fails.
TEST_F(IntentosFallidos, ElInicioEsperaAOtroPuestoYSoloSigueSiTermina) {
    const char* guarda = "BEGIN IMMEDIATE; UPDATE Usuarios SET Nombre = Nombre";
    struct Caso {
        const char* nombre;
        const char* bloqueo;
        int liberarTras;  // seconds waited before the other workstation ends its write; 0 never
        int segundos;     // seconds the log-on waited
        bool entra;
    };
    const Caso casos[] = {
        {"otro puesto guarda y termina", guarda, 2, 2, true},
        {"otro puesto escribe el fichero y termina", "BEGIN EXCLUSIVE", 3, 3, true},
        {"otro puesto sigue guardando", guarda, 0, 10, false},
        {"otro puesto sigue escribiendo el fichero", "BEGIN EXCLUSIVE", 0, 10, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sqlite3* otra = nullptr;
        ASSERT_EQ(sqlite3_open(base.Fichero().c_str(), &otra), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(otra, c.bloqueo, nullptr, nullptr, nullptr), SQLITE_OK);
        const auto terminar = [&otra] {
            sqlite3_exec(otra, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(otra);
            otra = nullptr;
        };
        reloj->pausas = 0;
        reloj->textos.clear();
        reloj->alPausar = [&](int ms) {
            if (c.liberarTras > 0 && ms == c.liberarTras * 1000) terminar();
        };
        UsuarioValidado = false;
        ui->OlvidarInteracciones();
        if (!c.entra) ui->ResponderMsgBox(ventanas::vbCancel);
        bool sigueAbierta = false;
        ui->AlMostrar("frmLogon", [&](QDialog& d) {
            auto& f = static_cast<frmLogon&>(d);
            reloj->ventana = &f;
            f.txtUsuario->setText(QStringLiteral("PEPE01"));
            f.txtContraseña->setText(QStringLiteral("secreto"));
            f.cmdAceptar->click();
            reloj->ventana = nullptr;
            sigueAbierta = f.isVisible();
        });
        {
            frmLogon logon;
            logon.ShowModal();
        }
        reloj->alPausar = {};
        if (otra) terminar();
        EXPECT_EQ(UsuarioValidado, c.entra);
        EXPECT_EQ(sigueAbierta, !c.entra);
        if (c.entra) {
            EXPECT_TRUE(ui->Mensajes().empty());
        } else {
            std::vector<ventanas::Interaccion> vistas;
            for (const auto& i : ui->Interacciones())
                if (i.tipo != ventanas::TipoInteraccion::Modal) vistas.push_back(i);
            ASSERT_EQ(vistas.size(), 1u);
            EXPECT_EQ(vistas[0].tipo, ventanas::TipoInteraccion::MsgBox);
            EXPECT_EQ(ventanas::BotonesDeEstilo(vistas[0].estilo),
                      (std::vector<int>{ventanas::vbRetry, ventanas::vbCancel}));
            EXPECT_EQ(vistas[0].texto, "No se puede usar la Base de Datos \"" + base.Fichero().string() +
                                           "\". La base de datos está bloqueada por otro puesto. Espere "
                                           "unos momentos y vuelva a intentarlo.");
        }
        EXPECT_EQ(reloj->pausas, c.segundos * 1000);
        std::vector<std::string> esperados;
        for (int quedan = 10; quedan > 10 - c.segundos; --quedan)
            esperados.push_back(TextoEsperaBloqueo(quedan));
        EXPECT_EQ(reloj->textos, esperados);
        // The busy pointer while it waited, and no more after.
        EXPECT_FALSE(ui->CursorEstaOcupado());
    }
    // With the other workstation gone the same attempt goes in.
    reloj->pausas = 0;
    UsuarioValidado = false;
    ui->AlMostrar("frmLogon", [&](QDialog& d) {
        auto& f = static_cast<frmLogon&>(d);
        f.txtUsuario->setText(QStringLiteral("PEPE01"));
        f.txtContraseña->setText(QStringLiteral("secreto"));
        f.cmdAceptar->click();
    });
    {
        frmLogon logon;
        logon.ShowModal();
    }
    EXPECT_TRUE(UsuarioValidado);
    EXPECT_EQ(reloj->pausas, 0);
    EXPECT_EQ(
        TextoEsperaBloqueo(1),
        "Otro puesto está guardando en la Base de Datos. Esperando a que termine: 1 segundo como mucho.");
}

}  // namespace
