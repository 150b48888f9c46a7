// The log-on window and the start-up: who is accepted and what everyone else is told, the gin list
// built from the local configuration (also on a first start with nothing in it), the remembered signer,
// and Main from the log-on to the main window.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <fstream>
#include <functional>
#include <optional>

#include <sqlite3.h>

#include "bd/ClaveRegistrada.h"
#include "bd/CrearBD.h"
#include "bd/IndicesAlAbrir.h"
#include "comun/ClavePrueba.h"
#include "comun/Pdf.h"
#include "programa/Inicio.h"
#include "programa/frmLogon.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "shell/PruebaSesion.h"
#include "shell/basMensajes.h"
#include "shell/basVEXA.h"
#include "vb/Reloj.h"
#include "ventanas/Configuracion.h"
#include "ventanas/Eventos.h"

namespace {

using namespace vexa;
using ventanas::GetSetting;
using ventanas::TipoInteraccion;

constexpr const char* App = "VEXADesmotadora2017";

struct Intento {
    bool validado = false;
    std::vector<ventanas::Interaccion> mensajes;
    std::string foco;          // the field with the focus after the attempt, when the window stayed
    std::string seleccionado;  // its selected text: a retry replaces it, never appends to it
    bool sigueAbierta = false;
};

class Logon : public pruebas::PruebaSesion {
protected:
    void SetUp() override {
        PruebaSesion::SetUp();
        base.RegistrarFactoriaLocal();
        ui->AceptarAvisosSinRespuesta(true);
        AnadirUsuario({"PEPE01", "secreto", 2, true, true, true, false, false, false});
        AnadirUsuario({"INAC01", "clave", 3, false});
        AnadirUsuario({"GRAN01", "clave", 300, true});
    }

    // Shows the log-on, types the user and password and accepts once; the window is then closed
    // (by its close box) when the attempt left it open.
    Intento Intentar(const std::string& usuario, const std::string& contrasena) {
        Intento r;
        ui->OlvidarInteracciones();
        ui->AlMostrar("frmLogon", [&](QDialog& d) {
            auto& f = static_cast<frmLogon&>(d);
            f.txtUsuario->setText(ventanas::QTexto(usuario));
            f.txtContraseña->setText(ventanas::QTexto(contrasena));
            f.cmdAceptar->click();
            r.sigueAbierta = f.isVisible();
            if (r.sigueAbierta && f.focusWidget()) {
                r.foco = ventanas::Texto(f.focusWidget()->objectName());
                if (auto* caja = qobject_cast<QLineEdit*>(f.focusWidget()))
                    r.seleccionado = ventanas::Texto(caja->selectedText());
            }
        });
        frmLogon logon;
        logon.ShowModal();
        r.validado = UsuarioValidado;
        r.mensajes = ui->Mensajes();
        return r;
    }
};

TEST_F(Logon, QuienEntraYQueSeLeDiceAlResto) {
    struct Caso {
        const char* nombre;
        std::string usuario, contrasena;
        bool validado;
        std::string mensaje;  // the one box shown, empty for none
        std::string foco;
    };
    const std::string admin = CalcularClaveAdministrador("01", "2023");
    const Caso casos[] = {
        {"administrador", "ADMIN", admin, true, "", ""},
        {"administrador en minúsculas", "admin", admin, true, "", ""},
        // Blanks around a code are no part of it.
        {"administrador con blancos", " Admin\t", admin, true, "", ""},
        {"usuario con un blanco detrás", "pepe01 ", "secreto", true, "", ""},
        {"administrador con otro código", "ADMIN", "0000", false,
         "La contraseña introducida no es válida. Inténtelo de nuevo.\n\r", "txtContraseña"},
        {"usuario en minúsculas", "pepe01", "secreto", true, "", ""},
        {"contraseña equivocada", "PEPE01", "otra", false,
         "Error al introducir la contraseña. Inténtelo de nuevo.", "txtContraseña"},
        {"usuario inactivo", "INAC01", "clave", false, TextoUsuarioInactivo("INAC01"), "txtUsuario"},
        {"usuario desconocido", "NADIE1", "x", false,
         "El usuario no existe en el sistema. Por favor, introduzca un usuario válido.\n\r", "txtUsuario"},
        {"comilla en el código", "O'REIL", "x", false,
         "El usuario no existe en el sistema. Por favor, introduzca un usuario válido.\n\r", "txtUsuario"},
        {"PIN que no cabe en un byte", "GRAN01", "clave", false, TextoPinNoValido("300"), "txtUsuario"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        UsuarioValidado = false;
        UsuarioSesion = {};
        const Intento r = Intentar(c.usuario, c.contrasena);
        EXPECT_EQ(r.validado, c.validado);
        EXPECT_EQ(r.sigueAbierta, !c.validado);
        if (c.mensaje.empty()) {
            EXPECT_TRUE(r.mensajes.empty());
        } else {
            ASSERT_EQ(r.mensajes.size(), 1u);
            EXPECT_EQ(r.mensajes[0].texto, c.mensaje);
            EXPECT_EQ(r.mensajes[0].estilo, ventanas::vbOKOnly | ventanas::vbInformation);
            EXPECT_EQ(r.mensajes[0].titulo, "VEXADesmotadora");
        }
        EXPECT_EQ(r.foco, c.foco);
        if (!c.foco.empty()) {
            EXPECT_EQ(r.seleccionado, c.foco == "txtUsuario" ? c.usuario : c.contrasena);
        }
    }
}

TEST_F(Logon, ElAdministradorYElUsuarioAceptadosQuedanEnLaSesion) {
    ASSERT_TRUE(Intentar("admin", CalcularClaveAdministrador("01", "2023")).validado);
    EXPECT_EQ(oUsuarios->PIN(), 1);
    EXPECT_EQ(oUsuarios->Codigo(), "ADMIN");
    EXPECT_EQ(oUsuarios->Nombre(), "ADMINISTRADOR");
    EXPECT_TRUE(oUsuarios->Activo());
    EXPECT_TRUE(UsuarioSesion.Administrador);
    EXPECT_EQ(ColConfiguracion.Obtener("codigo_factoria"), vb::Variant("01"));

    ASSERT_TRUE(Intentar("pepe01", "SECRETO").validado);
    EXPECT_EQ(oUsuarios->PIN(), 2);
    EXPECT_EQ(UsuarioSesion.Codigo, "PEPE01");
    EXPECT_FALSE(UsuarioSesion.Administrador);
    EXPECT_TRUE(UsuarioSesion.ImportacionExportacion);
    EXPECT_TRUE(UsuarioSesion.Recepcion);
    EXPECT_FALSE(UsuarioSesion.Configuracion);
}

// A row stored with the reserved code and a blank (as an older users window let through) is neither
// the administrator nor anyone else: typed in any spelling, the code is the administrator's.
TEST_F(Logon, UnaFilaConElCodigoReservadoNoEntraNiEsAdministrador) {
    // Written past the record class, which now refuses a code with a blank, as the older build wrote it.
    AnadirUsuario({"ADMINX", "clave", 4, true, true, true, true, true, true});
    base.Conexion().Execute("UPDATE Usuarios SET Codigo = 'ADMIN ' WHERE Pin = 4");
    for (const std::string tecleado : {"ADMIN ", "admin", " ADMIN "}) {
        UsuarioSesion = {};
        const Intento r = Intentar(tecleado, "clave");
        EXPECT_FALSE(r.validado) << tecleado;
        ASSERT_EQ(r.mensajes.size(), 1u);
        EXPECT_EQ(r.mensajes[0].texto, "La contraseña introducida no es válida. Inténtelo de nuevo.\n\r");
    }
    vexadat::Usuarios fila;
    fila.Conexion(base.Conexion());
    ASSERT_TRUE(fila.LeerFila("Pin = 4"));
    TomarUsuarioSesion(fila);
    EXPECT_EQ(UsuarioSesion.Codigo, "ADMIN");
    EXPECT_FALSE(UsuarioSesion.Administrador);
    EXPECT_FALSE(TieneDerecho(Derecho::Administrador));
}

// The gin's key beside its database is the one the log-on uses: the same administrator's code for
// every user of every workstation. Another gin's key there (not the one the gin recorded) lets nobody
// in, in words that name the file, but for the administrator who, typing the password that key gives and
// asked, takes it as the gin's new key; from then on the old one is the stranger.
TEST_F(Logon, LaClaveDeOtraDesmotadoraSeRechazaYSoloElAdministradorLaAceptaComoNueva) {
    const auto junto = base.Fichero().parent_path() / NombreFicheroClaves;
    std::ofstream(junto) << comun::TextoClavePrueba({{"A", "5"}});
    const ClaveCodigosSeguridad prueba = LeerClavesSeguridad(comun::FicheroClavePrueba());
    ClaveCodigosSeguridad k = prueba;
    k.A = 5;
    const std::string nuevo = ClaveFactoriaCampana(k, "01", "2023");
    const std::string impreso = ClaveFactoriaCampana(prueba, "01", "2023");
    ASSERT_NE(nuevo, impreso);
    const auto registrada = [&] { return bd::HuellaRegistrada(base.Conexion()); };

    struct Paso {
        const char* nombre;
        std::function<void()> antes;
        std::string usuario, contrasena;
        std::optional<int> respuesta;  // to the question, when it is asked
        bool validado;
        std::vector<std::string> mensajes;
        std::string huella;  // recorded after the attempt
    };
    const std::string ajena = TextoClaveAjena(junto);
    const Paso pasos[] = {
        {"un usuario", [] {}, "PEPE01", "secreto", std::nullopt, false, {ajena}, HuellaClave(prueba)},
        // The printed password of the gin's own key is no wrong password: the file is wrong.
        {"el administrador con la contraseña de su clave",
         [] {},
         "ADMIN",
         impreso,
         std::nullopt,
         false,
         {ajena},
         HuellaClave(prueba)},
        {"el administrador con la de la clave nueva, que no la acepta",
         [] {},
         "ADMIN",
         nuevo,
         ventanas::vbNo,
         false,
         {TextoAceptarClaveNueva(junto.string()), ajena},
         HuellaClave(prueba)},
        {"el administrador con la de la clave nueva, que la acepta",
         [] {},
         "ADMIN",
         nuevo,
         ventanas::vbYes,
         true,
         {TextoAceptarClaveNueva(junto.string()), TextoClaveRegistrada(junto.string(), true)},
         HuellaClave(k)},
        {"un usuario con la clave nueva", [] {}, "PEPE01", "secreto", std::nullopt, true, {}, HuellaClave(k)},
        {"un usuario con la clave anterior",
         [&] { std::filesystem::remove(junto); },
         "PEPE01",
         "secreto",
         std::nullopt,
         false,
         {TextoClaveAjena(comun::FicheroClavePrueba())},
         HuellaClave(k)},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        p.antes();
        UsuarioValidado = false;
        if (p.respuesta) ui->ResponderMsgBox(*p.respuesta);
        const Intento r = Intentar(p.usuario, p.contrasena);
        EXPECT_EQ(r.validado, p.validado);
        std::vector<std::string> textos;
        for (const auto& m : r.mensajes) textos.push_back(m.texto);
        EXPECT_EQ(textos, p.mensajes);
        EXPECT_EQ(registrada(), p.huella);
    }
    EXPECT_EQ(CarpetaBaseDatos(), base.Fichero().parent_path());
    // The administrator's log says why the gin's own password was refused: the key file, not the password.
    const std::string log = pruebas::LeerFichero(FicheroLog("ADMIN"));
    EXPECT_EQ(log.find("Contraseña errónea"), std::string::npos) << log;
    EXPECT_EQ(log.rfind("\"frmLogon:cmdAceptar_Click:Entrada del usuario ADMIN rechazada: la clave de los "
                        "códigos de seguridad del fichero " +
                            junto.string() + " no es la de esta desmotadora (1 vez)\",2,",
                        0),
              0u)
        << log;
}

// A gin made before it recorded its key (or before the table existed): whatever key file lies beside it
// becomes its own only when the administrator, asked, says so; a clerk is refused in words that say who
// can, and nothing is recorded. Once the administrator has accepted it, the clerk enters with no word.
TEST_F(Logon, UnaDesmotadoraSinClaveRegistradaSoloLaAceptaElAdministradorPreguntado) {
    const std::string fichero = comun::FicheroClavePrueba().string();
    const std::string propia = HuellaClave(LeerClavesSeguridad(comun::FicheroClavePrueba()));
    const std::string admin = CalcularClaveAdministrador("01", "2023");
    struct Paso {
        const char* nombre;
        std::string usuario, contrasena;
        std::optional<int> respuesta;  // to the question, when it is asked
        bool validado;
        std::vector<std::string> mensajes;
        std::string huella;  // recorded after the attempt
    };
    const Paso pasos[] = {
        {"un usuario",
         "PEPE01",
         "secreto",
         std::nullopt,
         false,
         {TextoClaveSinRegistrarSoloAdministrador(fichero)},
         ""},
        {"el administrador, que no la acepta",
         "ADMIN",
         admin,
         ventanas::vbNo,
         false,
         {TextoAceptarClavePrimera(fichero), TextoClaveSinRegistrarRechazada(fichero)},
         ""},
        {"el administrador, que la acepta",
         "ADMIN",
         admin,
         ventanas::vbYes,
         true,
         {TextoAceptarClavePrimera(fichero), TextoClaveRegistrada(fichero, false)},
         propia},
        {"el usuario después", "PEPE01", "secreto", std::nullopt, true, {}, propia},
    };
    const char* const anteriores[] = {"DELETE FROM Clave_Seguridad_Factoria",
                                      "DROP TABLE Clave_Seguridad_Factoria"};
    for (const char* anterior : anteriores) {
        SCOPED_TRACE(anterior);
        Sql(anterior);
        for (const Paso& p : pasos) {
            SCOPED_TRACE(p.nombre);
            UsuarioValidado = false;
            if (p.respuesta) ui->ResponderMsgBox(*p.respuesta);
            const Intento r = Intentar(p.usuario, p.contrasena);
            EXPECT_EQ(r.validado, p.validado);
            std::vector<std::string> textos;
            for (const auto& m : r.mensajes) textos.push_back(m.texto);
            EXPECT_EQ(textos, p.mensajes);
            // The refusals are plain boxes, never the error window's critical one.
            for (const auto& m : r.mensajes) EXPECT_NE(m.estilo & 0x70, ventanas::vbCritical) << m.texto;
            EXPECT_EQ(bd::HuellaRegistrada(base.Conexion()), p.huella);
        }
    }
}

// A gin file made before some indexes of the schema gets them when a workstation logs on to it.
TEST_F(Logon, UnaBaseAnteriorRecibeLosIndicesQueLeFaltan) {
    const char* const indices[] = {"Balas_Numero_Irregular",
                                   "Contabilidad_Algodon_Id_Libro_Contabilidad",
                                   "Contabilidad_Algodon_Id_Relacion_Entrada",
                                   "Productos_Desmotacion_Id_Libro_Productos",
                                   "Productos_Desmotacion_Id_Libro_Balas",
                                   "Stock_Balas_Tren_Numero",
                                   "Entregas_Vehiculo",
                                   "Entregas_Documento_Calidad",
                                   "Cultivadores_Entrega_Contrato1_Entrega",
                                   "Cultivadores_Entrega_Contrato2_Entrega",
                                   "Balas_Tren_Fecha",
                                   "Balas_Tren_Sin_Hoja",
                                   "Hojas_Libro_Balas_Tren_Numero",
                                   "Libro_Productos_Desmotacion_Producto_Fecha",
                                   "Libro_Contabilidad_Algodon_Fecha",
                                   "Cierre_del_Dia_Fecha_Cierre",
                                   "AdendasContratos_Id_Contrato",
                                   "Cultivadores_Sin_Solicitud_Id_Entrega",
                                   "Relacion_De_Entradas_Centro_Numero",
                                   "Relacion_De_Entradas_Fecha",
                                   "Lotes_Tipo_Numero"};
    const auto esquema = [&] {
        std::vector<std::string> r;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(base.Conexion().Nativo(),
                           "SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?", -1, &st,
                           nullptr);
        for (const char* i : indices) {
            sqlite3_bind_text(st, 1, i, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW)  // spacing aside
                r.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
                                .simplified()
                                .toStdString());
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        return r;
    };
    const auto nuevos = esquema();
    ASSERT_EQ(nuevos.size(), std::size(indices));
    for (const char* i : indices) base.Conexion().EjecutarNativo(std::string("DROP INDEX ") + i);
    ASSERT_TRUE(esquema().empty());
    ASSERT_TRUE(Intentar("pepe01", "secreto").validado);
    EXPECT_EQ(esquema(), nuevos);  // each as the schema writes it
    // Opening it again finds nothing missing.
    EXPECT_EQ(bd::AnadirIndicesQueFaltan(*ConexionBD), 0);
}

TEST_F(Logon, ConfiguracionVaciaAvisaYLaVentanaSigue) {
    Sql("DELETE FROM Configuracion_VEXA_Desmotadora");
    const Intento r = Intentar("ADMIN", CalcularClaveAdministrador("01", "2023"));
    EXPECT_FALSE(r.validado);
    EXPECT_TRUE(r.sigueAbierta);
    ASSERT_EQ(r.mensajes.size(), 2u);
    EXPECT_EQ(r.mensajes[0].texto, "Error al leer ConfiguracionVEXADesmotadora.");
    EXPECT_EQ(r.mensajes[0].estilo, ventanas::vbInformation);
    EXPECT_EQ(r.mensajes[1].texto, TablaMensajes(101).value().substr(4) + "\n\r");
}

TEST_F(Logon, UnCodigoDeFactoriaMalFormadoNoAbreElAdministrador) {
    // The routine marks such a gin code with "----"; typing that must not open the reserved user.
    Sql("UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Factoria = '1'");
    const Intento r = Intentar("ADMIN", "----");
    EXPECT_FALSE(r.validado);
    ASSERT_EQ(r.mensajes.size(), 1u);
    EXPECT_EQ(r.mensajes[0].texto, "La contraseña introducida no es válida. Inténtelo de nuevo.\n\r");
}

TEST_F(Logon, OtroFalloAlAceptarVaALaVentanaDeError) {
    // A user's number that is no number (a row another tool wrote).
    base.Conexion().EjecutarNativo("UPDATE Usuarios SET PIN = 'abc' WHERE Codigo = 'PEPE01'");
    std::string form, proc;
    ui->AlMostrar("frmError", [&](QDialog& d) {
        auto& f = static_cast<frmError&>(d);
        form = ventanas::Texto(f.lblForm->text());
        proc = ventanas::Texto(f.lblProc->text());
        f.cmdContinuar->click();
    });
    const Intento r = Intentar("PEPE01", "secreto");
    EXPECT_FALSE(r.validado);
    EXPECT_TRUE(r.sigueAbierta);
    EXPECT_EQ(form, "frmLogon");
    EXPECT_EQ(proc, "cmdAceptar_Click");
}

// A key file beside the gin's database that is no key (empty, against the rules, a folder): the
// administrator is told in one plain box, the whole reason and what to do, not in the error window; with
// the gin's key file in its place the same password opens.
TEST_F(Logon, UnFicheroDeClavesMalFormadoSeExplicaEntero) {
    const auto junto = base.Fichero().parent_path() / NombreFicheroClaves;
    const std::string admin = CalcularClaveAdministrador("01", "2023");
    struct Caso {
        const char* nombre;
        std::function<void()> poner;
        std::string motivo;
    };
    const Caso casos[] = {
        {"vacío", [&] { std::ofstream(junto).close(); },
         "no tiene ninguna entrada ([Pesos] Valores, [Constantes] A, K, M4, M5)"},
        {"M4 fuera de su rango",
         [&] {
             std::ofstream(junto) << comun::TextoClavePrueba({{"M4", "0"}});
         },
         "M4 debe ser un entero de 2 a 10000"},
        {"una carpeta", [&] { std::filesystem::create_directory(junto); }, "no es un fichero"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.poner();
        bool ventanaError = false;
        ui->AlMostrar("frmError", [&](QDialog& d) {
            ventanaError = true;
            static_cast<frmError&>(d).cmdContinuar->click();
        });
        const Intento r = Intentar("ADMIN", admin);
        EXPECT_FALSE(r.validado);
        EXPECT_FALSE(ventanaError);
        ASSERT_EQ(r.mensajes.size(), 1u);
        EXPECT_EQ(r.mensajes[0].estilo & ventanas::vbCritical, ventanas::vbCritical);
        EXPECT_EQ(r.mensajes[0].texto.rfind("La clave de los códigos de seguridad de \"" + junto.string() +
                                                "\" no es válida: " + c.motivo + ". ",
                                            0),
                  0u)
            << r.mensajes[0].texto;
        EXPECT_NE(r.mensajes[0].texto.find("Ponga en su lugar el fichero de la clave de esta desmotadora"),
                  std::string::npos)
            << r.mensajes[0].texto;
        // The way out.
        std::filesystem::remove(junto);
        std::filesystem::copy_file(comun::FicheroClavePrueba(), junto);
        EXPECT_TRUE(Intentar("ADMIN", admin).validado);
        std::filesystem::remove(junto);
    }
}

// The program has no key of its own: without the gin's key file the reserved administrator is refused
// in the words that say which file is missing, where it is looked for and who provides it (not as a
// wrong password, nor with a password the program would make up), and nobody is logged on. Once the
// file is beside the database, the same password opens.
TEST_F(Logon, SinClaveElAdministradorSeRechazaDiciendoQueFalta) {
    comun::VariableEntorno sinClave{"VEXA_CLAVES_SEGURIDAD", ""};
    const std::string admin =
        ClaveFactoriaCampana(LeerClavesSeguridad(comun::FicheroClavePrueba()), "01", "2023");
    std::vector<std::string> textos;
    for (const std::string& tecleado : {admin, std::string("0000")}) {
        const Intento r = Intentar("ADMIN", tecleado);
        EXPECT_FALSE(r.validado);
        EXPECT_TRUE(r.sigueAbierta);
        // One plain box, not the error window: a gin with no key is an installation to finish.
        ASSERT_EQ(r.mensajes.size(), 1u);
        textos.push_back(r.mensajes[0].texto);
        EXPECT_EQ(r.mensajes[0].estilo & ventanas::vbCritical, ventanas::vbCritical);
    }
    ASSERT_EQ(textos.size(), 2u);
    const auto junto = base.Fichero().parent_path() / NombreFicheroClaves;
    for (const std::string& t : textos) {
        EXPECT_EQ(t, TextoFaltaClave());
        EXPECT_NE(t.find("se busca junto a la base de datos de la desmotadora (" + junto.string() + ")"),
                  std::string::npos)
            << t;
        EXPECT_NE(t.find("Pida el fichero a quien instaló la desmotadora o a quien guarda su clave"),
                  std::string::npos)
            << t;
    }
    EXPECT_FALSE(UsuarioValidado);
    // The way out: the gin's key file beside its database.
    std::filesystem::copy_file(comun::FicheroClavePrueba(), junto);
    EXPECT_TRUE(Intentar("ADMIN", admin).validado);
}

// A gin made by vexa-crearbd on a machine with no key named: the ADMIN password it prints once opens
// that gin in the log-on window, under the key it made beside the new database.
TEST_F(Logon, LaContrasenaQueDiceVexaCrearbdAbreLaDesmotadoraNueva) {
    const auto carpeta = datos_.Ruta() / "nueva";
    const std::string salida =
        comun::SalidaDe("env -u VEXA_CLAVES_SEGURIDAD XDG_CONFIG_HOME='" +
                        base.CarpetaConfiguracion().string() + "' '" + VEXA_CREARBD + "' --carpeta '" +
                        carpeta.string() + "' --factoria 02 --campana 2023 --nombre NUEVA 2>&1");
    const std::string marca = "Usuario ADMIN, contraseña: ";
    const auto p = salida.find(marca);
    ASSERT_NE(p, std::string::npos) << salida;
    const std::string clave = salida.substr(p + marca.size(), 4);
    ASSERT_TRUE(std::filesystem::exists(carpeta / NombreFicheroClaves)) << salida;
    // Not the tests' key, which stays named: the gin's own beside its database comes first.
    EXPECT_NE(clave, ClaveFactoriaCampana(LeerClavesSeguridad(comun::FicheroClavePrueba()), "02", "2023"));
    for (const std::string tecleado : {std::string("0000") == clave ? "0001" : "0000", clave.c_str()}) {
        ui->AlMostrar("frmLogon", [&](QDialog& d) {
            auto& f = static_cast<frmLogon&>(d);
            for (int i = 0; i < f.cboFactoria->count(); ++i)
                if (ventanas::Texto(f.cboFactoria->itemText(i)).rfind("0200", 0) == 0)
                    ventanas::ListIndex(f.cboFactoria, i);
            f.txtUsuario->setText("ADMIN");
            f.txtContraseña->setText(ventanas::QTexto(tecleado));
            f.cmdAceptar->click();
        });
        UsuarioValidado = false;
        frmLogon logon;
        logon.ShowModal();
        EXPECT_EQ(UsuarioValidado, tecleado == clave) << tecleado;
    }
    EXPECT_EQ(ConexionBD->Fichero(), (carpeta / "VEXA BD DES.mdb").string());
    EXPECT_EQ(FicheroClavesSeguridad(), carpeta / NombreFicheroClaves);
}

TEST_F(Logon, UnaBaseDeDatosQueNoSeAbrePideSuUbicacion) {
    ventanas::SaveSetting(App, "Factoria0100", "DirectorioBD", (datos_.Ruta() / "vacia/").string());
    ui->ResponderMsgBox(ventanas::vbOK);  // what is wrong: no file there
    ui->ResponderAbrirFichero(std::nullopt);
    const Intento r = Intentar("ADMIN", "1234");
    EXPECT_FALSE(r.validado);
    EXPECT_TRUE(r.sigueAbierta);
    std::vector<ventanas::Interaccion> dialogos;
    for (const auto& i : ui->Interacciones())
        if (i.tipo == TipoInteraccion::AbrirFichero) dialogos.push_back(i);
    ASSERT_EQ(dialogos.size(), 1u);
    EXPECT_EQ(dialogos[0].titulo, "Elige el lugar dónde se encuentra la Base de Datos ...");
    ASSERT_EQ(r.mensajes.size(), 1u);
    EXPECT_NE(r.mensajes[0].texto.find("vacia/VEXA BD DES.mdb\""), std::string::npos) << r.mensajes[0].texto;
}

// A gin file that cannot be used is explained, naming it, before the dialog that points at another:
// damaged files with how to check them, a file a newer SQLite wrote (which this one cannot read, or reads
// but cannot write) as of a newer format with what to install, never as damaged nor as read-only, and a
// file whose configuration row names a later program version likewise, with nothing written to it.
TEST_F(Logon, UnFicheroInservibleSeExplicaAntesDelDialogo) {
    // Waits for a lock take no time on a fixed clock.
    vb::InstalarReloj(std::make_shared<vb::RelojFijo>(comun::BaseDatosPrueba::AhoraPrueba()));
    const auto copia = datos_.Ruta() / "copia";
    std::filesystem::create_directories(copia);
    const auto fichero = copia / "VEXA BD DES.mdb";
    ventanas::SaveSetting(App, "Factoria0100", "DirectorioBD", copia.string() + "/");
    const auto escribir = [&](const std::string& contenido) {
        std::ofstream(fichero, std::ios::binary | std::ios::trunc) << contenido;
    };
    const auto copiar = [&] {
        std::filesystem::copy_file(base.Fichero(), fichero,
                                   std::filesystem::copy_options::overwrite_existing);
    };
    // A sound copy whose header declares a newer version or format: bytes from `posicion` on.
    const auto masNuevo = [&](std::streamoff posicion, std::string bytes) {
        return [&, posicion, bytes] {
            copiar();
            std::fstream f(fichero, std::ios::binary | std::ios::in | std::ios::out);
            f.seekp(posicion);
            f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        };
    };
    std::string aleatorio(8192, '\0');
    unsigned semilla = 12345;
    for (char& c : aleatorio) c = static_cast<char>((semilla = semilla * 1103515245u + 12345u) >> 16);
    enum Motivo { Danado, Nuevo, VersionNueva };
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        Motivo motivo;
    };
    const Caso casos[] = {
        {"cero bytes", [&] { escribir(""); }, Danado},
        {"cortado",
         [&] {
             copiar();
             std::filesystem::resize_file(fichero, 3 * 4096);
         },
         Danado},
        {"bytes al azar", [&] { escribir(aleatorio); }, Danado},
        {"fichero de texto", [&] { escribir("Factoria;Nombre\n01;DESMOTADORA DE PRUEBA\n"); }, Danado},
        {"versión de escritura más nueva", masNuevo(18, "\x03"), Nuevo},
        {"versión de lectura más nueva", masNuevo(19, "\x03"), Nuevo},
        {"versiones de lectura y escritura más nuevas", masNuevo(18, "\x05\x05"), Nuevo},
        {"formato de esquema más nuevo", masNuevo(44, std::string("\0\0\0\x05", 4)), Nuevo},
        {"versión del programa más nueva",
         [&] {
             copiar();
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(fichero.c_str(), &db), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(db,
                                    "UPDATE Configuracion_VEXA_Desmotadora SET VersionBD = ' 99 '; DROP "
                                    "INDEX Entregas_Centro_Numero",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
         },
         VersionNueva},
    };
    const auto contenido = [&] {
        std::ifstream f(fichero, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.preparar();
        const std::string antes = contenido();
        ui->ResponderMsgBox(ventanas::vbOK);
        ui->ResponderAbrirFichero(std::nullopt);
        const Intento r = Intentar("ADMIN", CalcularClaveAdministrador("01", "2023"));
        EXPECT_FALSE(r.validado);
        EXPECT_TRUE(r.sigueAbierta);
        std::vector<ventanas::Interaccion> vistas;
        for (const auto& i : ui->Interacciones())
            if (i.tipo != TipoInteraccion::Modal) vistas.push_back(i);
        ASSERT_EQ(vistas.size(), 2u);
        EXPECT_EQ(vistas[0].tipo, TipoInteraccion::MsgBox);
        EXPECT_EQ(vistas[0].estilo, ventanas::vbCritical);
        const std::string& texto = vistas[0].texto;
        EXPECT_NE(texto.find("\"" + fichero.string() + "\""), std::string::npos) << texto;
        const char* motivo = c.motivo == Danado  ? "está dañada"
                             : c.motivo == Nuevo ? "tiene un formato más nuevo del que sabe usar este puesto"
                                                 : "es de la versión 99 del programa, más nueva";
        EXPECT_NE(texto.find(motivo), std::string::npos) << texto;
        if (c.motivo == VersionNueva) {
            EXPECT_EQ(texto, "No se puede usar la Base de Datos \"" + fichero.string() + "\". " +
                                 bd::ExplicacionVersionBDMasNueva("99"));
            EXPECT_NE(texto.find("Instale en este puesto la versión del programa"), std::string::npos);
            // Not a byte written: the index the file lacks is not added.
            EXPECT_TRUE(contenido() == antes);
            EXPECT_FALSE(ConexionBD);
        }
        if (c.motivo == Nuevo) {
            EXPECT_EQ(texto, "No se puede usar la Base de Datos \"" + fichero.string() + "\". " +
                                 ado::ExplicacionFallo(SQLITE_FORMAT));
            EXPECT_NE(texto.find("Instale en este puesto la versión del programa"), std::string::npos);
        }
        EXPECT_EQ(texto.find("PRAGMA integrity_check") != std::string::npos, c.motivo == Danado) << texto;
        EXPECT_EQ(vistas[1].tipo, TipoInteraccion::AbrirFichero);
        EXPECT_EQ(vistas[1].titulo, "Elige el lugar dónde se encuentra la Base de Datos ...");
    }
    // A file of this program's version goes in.
    copiar();
    EXPECT_TRUE(Intentar("ADMIN", CalcularClaveAdministrador("01", "2023")).validado);
    vb::InstalarReloj(nullptr);
}

// A file another workstation keeps busy past the wait is sound: the clerk is told so and offered to try
// the same gin again, never the dialog that points at another file. "Reintentar" once the other is done
// goes in; "Cancelar" leaves the log-on as it was.
TEST_F(Logon, UnFicheroOcupadoOfreceReintentarNoOtroFichero) {
    // Waits for a lock take no time on a fixed clock.
    vb::InstalarReloj(std::make_shared<vb::RelojFijo>(comun::BaseDatosPrueba::AhoraPrueba()));
    const std::string fichero = base.Fichero().string();
    sqlite3* otra = nullptr;
    ASSERT_EQ(sqlite3_open(fichero.c_str(), &otra), SQLITE_OK);
    const auto bloquear = [&] {
        ASSERT_EQ(sqlite3_exec(otra, "BEGIN EXCLUSIVE; UPDATE Usuarios SET Nombre = Nombre", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
    };
    const auto liberar = [&] { sqlite3_exec(otra, "ROLLBACK", nullptr, nullptr, nullptr); };
    struct Caso {
        const char* nombre;
        std::vector<int> respuestas;  // to each offer to try again
        bool validado;
    };
    const Caso casos[] = {
        {"cancelar", {ventanas::vbCancel}, false},
        {"reintentar aún ocupado y luego cancelar", {ventanas::vbRetry, ventanas::vbCancel}, false},
        {"reintentar ya libre", {ventanas::vbRetry}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bloquear();
        for (std::size_t i = 0; i < c.respuestas.size(); ++i) {
            // The other workstation finishes while the last "Reintentar" is being chosen.
            const bool ultima = i + 1 == c.respuestas.size();
            ui->ResponderMsgBox(c.respuestas[i], [&, ultima] {
                if (ultima && c.validado) liberar();
            });
        }
        const Intento r = Intentar("ADMIN", CalcularClaveAdministrador("01", "2023"));
        EXPECT_EQ(r.validado, c.validado);
        EXPECT_EQ(r.sigueAbierta, !c.validado);
        ASSERT_EQ(r.mensajes.size(), c.respuestas.size());
        for (const auto& m : r.mensajes) {
            EXPECT_EQ(m.texto, "No se puede usar la Base de Datos \"" + fichero + "\". " +
                                   ado::ExplicacionFallo(SQLITE_BUSY));
            EXPECT_EQ(ventanas::BotonesDeEstilo(m.estilo),
                      (std::vector<int>{ventanas::vbRetry, ventanas::vbCancel}));
        }
        for (const auto& i : ui->Interacciones()) EXPECT_NE(i.tipo, TipoInteraccion::AbrirFichero);
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
        if (!c.validado) liberar();
    }
    sqlite3_close(otra);
    vb::InstalarReloj(nullptr);
}

// A file this user cannot write, or one in a folder this user cannot write (where each save writes its
// journal), is refused at the log-on as such, with what to do, and nothing is opened.
TEST_F(Logon, UnaBaseDeDatosSinPermisoDeEscrituraSeRechaza) {
    const std::string fichero = base.Fichero().string();
    for (const auto& protegido : {base.Fichero(), base.Carpeta()}) {
        SCOPED_TRACE(protegido.string());
        comun::ProtegerContraEscritura proteccion(protegido);
        if (!proteccion.Activa()) GTEST_SKIP() << "this machine cannot make a file read-only for this user";
        const Intento r = Intentar("ADMIN", CalcularClaveAdministrador("01", "2023"));
        EXPECT_FALSE(r.validado);
        EXPECT_TRUE(r.sigueAbierta);
        ASSERT_EQ(r.mensajes.size(), 1u);
        EXPECT_EQ(r.mensajes[0].texto, TextoBaseSoloLectura(fichero));
        EXPECT_EQ(r.mensajes[0].estilo, ventanas::vbCritical);
        EXPECT_FALSE(ConexionBD);
    }
}

// The window opens with the focus in the user's box: the code typed, Tab, and the password typed with no
// click each land in their own box (the password never in clear in the code's box), and Enter accepts.
TEST_F(Logon, CodigoTabYContrasenaTecleadosVanACadaCaja) {
    std::string focoInicial, usuario, contrasena;
    ui->AlMostrar("frmLogon", [&](QDialog& d) {
        auto& f = static_cast<frmLogon&>(d);
        const auto pulsar = [&](Qt::Key tecla, const QString& texto) {
            QWidget* foco = d.focusWidget();
            ASSERT_NE(foco, nullptr);
            QKeyEvent baja(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
            QApplication::sendEvent(foco, &baja);
            QKeyEvent sube(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
            QApplication::sendEvent(foco, &sube);
        };
        const auto teclear = [&](const std::string& texto) {
            for (char c : texto) {
                const QChar q = QChar::fromLatin1(c);
                pulsar(static_cast<Qt::Key>(q.toUpper().unicode()), QString(q));
            }
        };
        focoInicial = d.focusWidget() ? ventanas::Texto(d.focusWidget()->objectName()) : std::string();
        teclear("PEPE01");
        pulsar(Qt::Key_Tab, QStringLiteral("\t"));
        teclear("secreto");
        usuario = ventanas::Texto(f.txtUsuario->text());
        contrasena = ventanas::Texto(f.txtContraseña->text());
        // Enter in the password box goes on to the accept button, and Enter there accepts.
        pulsar(Qt::Key_Return, QStringLiteral("\r"));
        if (f.isVisible()) pulsar(Qt::Key_Return, QStringLiteral("\r"));
    });
    {
        frmLogon logon;
        logon.ShowModal();
    }
    EXPECT_EQ(focoInicial, "txtUsuario");
    EXPECT_EQ(usuario, "PEPE01");
    EXPECT_EQ(contrasena, "secreto");
    EXPECT_TRUE(UsuarioValidado);
}

TEST_F(Logon, CancelarOEscTerminanElPrograma) {
    ui->AlMostrar("frmLogon", [](QDialog& d) { static_cast<frmLogon&>(d).cmdCancelar->click(); });
    {
        frmLogon logon;
        logon.ShowModal();
    }
    EXPECT_EQ(ui->CodigoTerminacion(), 0);

    auto otro = std::make_shared<ventanas::ServicioUIGuion>();
    ventanas::InstalarUI(otro);
    otro->AlMostrar("frmLogon", [](QDialog& d) {
        auto* campo = static_cast<frmLogon&>(d).txtUsuario;
        campo->setFocus();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        QApplication::sendEvent(campo, &esc);
    });
    {
        frmLogon logon;
        logon.ShowModal();
    }
    EXPECT_EQ(otro->CodigoTerminacion(), 0);
    EXPECT_FALSE(UsuarioValidado);
    ventanas::InstalarUI(ui);
}

// ---- the gin list

class ListaFactorias : public pruebas::PruebaSesion {
protected:
    // What the user was asked, without the showing of the log-on itself.
    std::vector<ventanas::Interaccion> Preguntas() {
        std::vector<ventanas::Interaccion> r;
        for (const auto& i : ui->Interacciones())
            if (i.tipo != TipoInteraccion::Modal) r.push_back(i);
        return r;
    }
    // A script for the log-on, which its loading ends before it is ever shown.
    void SinLlegarAMostrarse() {
        ui->AlMostrar("frmLogon", [](QDialog&) { ADD_FAILURE() << "the log-on was shown"; });
    }
    std::vector<std::string> Elementos(frmLogon& f) {
        std::vector<std::string> e;
        for (int i = 0; i < f.cboFactoria->count(); ++i)
            e.push_back(ventanas::Texto(f.cboFactoria->itemText(i)));
        return e;
    }
};

TEST_F(ListaFactorias, PrimerInicioSinConfiguracionPasaPorElDialogoYRegistraLaFactoria) {
    ui->ResponderMsgBox(ventanas::vbOK);
    ui->ResponderAbrirFichero(base.Fichero());
    std::vector<std::string> elementos;
    std::string directorio;
    ui->AlMostrar("frmLogon", [&](QDialog& d) {
        auto& f = static_cast<frmLogon&>(d);
        elementos = Elementos(f);
        directorio = f.DirectorioBD();
        EXPECT_EQ(ventanas::Texto(f.windowTitle()), "Identificación de Usuario - VEXADesmotadora 2017");
    });
    {
        frmLogon logon;
        logon.ShowModal();
    }
    const auto i = Preguntas();
    ASSERT_EQ(i.size(), 2u);
    EXPECT_EQ(i[0].tipo, TipoInteraccion::MsgBox);
    EXPECT_EQ(i[0].texto, TextoSinBaseDatos);
    EXPECT_EQ(i[0].estilo, ventanas::vbCritical);
    EXPECT_EQ(i[0].titulo, ventanas::TituloPrograma);
    EXPECT_EQ(i[1].tipo, TipoInteraccion::AbrirFichero);
    EXPECT_EQ(i[1].titulo, "Elige el lugar dónde se encuentra la Base de Datos ...");
    EXPECT_EQ(i[1].filtro, "Fichero de Base de Datos|*.mdb");
    EXPECT_EQ(i[1].carpeta, "");
    EXPECT_EQ(i[1].porDefecto, "VEXA BD DES.mdb");

    EXPECT_EQ(GetSetting(App, "Comun", "TotalFactorias"), "01");
    EXPECT_EQ(GetSetting(App, "Comun", "FactoriaDefecto"), "01");
    EXPECT_EQ(GetSetting(App, "Comun", "Factoria01"), "0100");
    EXPECT_EQ(GetSetting(App, "Factoria0100", "NombreFactoria"), "DESMOTADORA DE PRUEBA");
    EXPECT_EQ(GetSetting(App, "Factoria0100", "DirectorioBD"), base.Carpeta().string() + "/");
    EXPECT_EQ(GetSetting(App, "Factoria0100", "TipoFactoria"), "1");
    EXPECT_EQ(elementos, std::vector<std::string>{"0100 - DESMOTADORA DE PRUEBA"});
    EXPECT_EQ(directorio, base.Carpeta().string() + "/");
}

TEST_F(ListaFactorias, RendirseEnElDialogoTerminaElPrograma) {
    ui->ResponderMsgBox(ventanas::vbOK);
    ui->ResponderAbrirFichero(std::nullopt);
    SinLlegarAMostrarse();
    frmLogon logon;
    EXPECT_THROW(logon.ShowModal(), ventanas::ProgramaTerminado);
    EXPECT_EQ(ui->CodigoTerminacion(), 0);
}

TEST_F(ListaFactorias, UnaBaseDeOtroTipoSeRegistraPeroNoSeOfrece) {
    comun::CarpetaTemporal otra("vexa-tipo2");
    bd::DatosFactoria datos = comun::BaseDatosPrueba::DatosPrueba();
    datos.codigo = "07";
    datos.tipoBD = 2;
    datos.codigoExtra = "05";
    const auto fichero = bd::CrearBaseDatos(otra.Ruta(), datos);
    ui->ResponderMsgBox(ventanas::vbOK);
    ui->ResponderAbrirFichero(fichero);
    ui->ResponderMsgBox(ventanas::vbOK);  // the list is still empty: asked again
    ui->ResponderAbrirFichero(std::nullopt);
    SinLlegarAMostrarse();
    frmLogon logon;
    EXPECT_THROW(logon.ShowModal(), ventanas::ProgramaTerminado);
    EXPECT_EQ(GetSetting(App, "Comun", "Factoria01"), "0705");
    EXPECT_EQ(GetSetting(App, "Factoria0705", "TipoFactoria"), "2");
    EXPECT_EQ(GetSetting(App, "Factoria0705", "NombreFactoria"), "DESMOTADORA DE PRUEBA");
    EXPECT_EQ(ui->Mensajes().size(), 2u);
}

TEST_F(ListaFactorias, SoloLasFactoriasDelTipoDelProgramaEnSuOrden) {
    ventanas::SaveSetting(App, "Comun", "TotalFactorias", "03");
    const char* entradas[][4] = {
        {"01", "0100", "PRIMERA", "1"}, {"02", "0205", "SEGUNDA", "2"}, {"03", "0300", "TERCERA", "1"}};
    for (auto& e : entradas) {
        ventanas::SaveSetting(App, "Comun", std::string("Factoria") + e[0], e[1]);
        ventanas::SaveSetting(App, std::string("Factoria") + e[1], "NombreFactoria", e[2]);
        ventanas::SaveSetting(App, std::string("Factoria") + e[1], "TipoFactoria", e[3]);
        ventanas::SaveSetting(App, std::string("Factoria") + e[1], "DirectorioBD",
                              std::string("/gin/") + e[1] + "/");
    }
    std::vector<std::string> elementos;
    std::string directorio, trasElegir;
    ui->AlMostrar("frmLogon", [&](QDialog& d) {
        auto& f = static_cast<frmLogon&>(d);
        elementos = Elementos(f);
        directorio = f.DirectorioBD();
        ventanas::ListIndex(f.cboFactoria, 1);
        trasElegir = f.DirectorioBD();
    });
    frmLogon logon;
    logon.ShowModal();
    EXPECT_EQ(elementos, (std::vector<std::string>{"0100 - PRIMERA", "0300 - TERCERA"}));
    EXPECT_EQ(directorio, "/gin/0100/");
    EXPECT_EQ(trasElegir, "/gin/0300/");
    EXPECT_TRUE(ui->Mensajes().empty());
}

// ---- start-up

class Arranque : public Logon {
protected:
    void ScriptLogon(const std::string& usuario, const std::string& contrasena) {
        ui->AlMostrar("frmLogon", [=](QDialog& d) {
            auto& f = static_cast<frmLogon&>(d);
            f.txtUsuario->setText(ventanas::QTexto(usuario));
            f.txtContraseña->setText(ventanas::QTexto(contrasena));
            f.cmdAceptar->click();
        });
    }
};

TEST_F(Arranque, ElAdministradorLlegaALaVentanaPrincipal) {
    ScriptLogon("ADMIN", CalcularClaveAdministrador("01", "2023"));
    Main();
    ASSERT_NE(frmVEXAPrincipal::Instancia(), nullptr);
    EXPECT_TRUE(frmVEXAPrincipal::Instancia()->isVisible());
    EXPECT_EQ(frmVEXAPrincipal::Instancia()->TextoPanel(6), "ADMIN");
    EXPECT_EQ(oUsuarios->UsuarioClase(), 1);
    EXPECT_EQ(oBalas->UsuarioClase(), 1);
    EXPECT_EQ(oAdendasContratos->UsuarioClase(), 1);
    EXPECT_EQ(oInformesGlobal->Conexion(), ConexionBD.get());
    EXPECT_EQ(FicheroLogAbierto(), FicheroLog("ADMIN"));
    EXPECT_TRUE(std::filesystem::exists(FicheroLog("ADMIN")));
}

TEST_F(Arranque, CadaObjetoLlevaElSelloDelUsuario) {
    ScriptLogon("PEPE01", "secreto");
    Main();
    EXPECT_EQ(oUsuarios->UsuarioClase(), 2);
    EXPECT_EQ(oCultivadoresSinSol->UsuarioClase(), 2);
    EXPECT_EQ(FicheroLogAbierto(), FicheroLog("PEPE01"));
}

TEST_F(Arranque, UnaBaseDeDatosDeOtroTipoSeRechaza) {
    Sql("UPDATE Configuracion_VEXA_Desmotadora SET TipoBD = 2");
    ScriptLogon("ADMIN", CalcularClaveAdministrador("01", "2023"));
    ui->AceptarAvisosSinRespuesta(false);
    ui->ResponderMsgBox(ventanas::vbOK);
    EXPECT_THROW(Main(), ventanas::ProgramaTerminado);
    ASSERT_EQ(ui->Mensajes().size(), 1u);
    EXPECT_EQ(ui->Mensajes()[0].texto,
              "Está intentando ejecutar un programa tipo 1 sobre una base de datos tipo 2");
    EXPECT_EQ(ui->Mensajes()[0].estilo, ventanas::vbOKOnly);
    EXPECT_EQ(ui->Mensajes()[0].titulo, "VEXADesmotadora");
    EXPECT_EQ(frmVEXAPrincipal::Instancia(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(FicheroLog("ADMIN")));
}

TEST_F(Arranque, TipoEnTextoDeNumeroSeAcepta) {
    Sql("UPDATE Configuracion_VEXA_Desmotadora SET TipoBD = '1'");
    ScriptLogon("ADMIN", CalcularClaveAdministrador("01", "2023"));
    Main();
    EXPECT_NE(frmVEXAPrincipal::Instancia(), nullptr);
}

TEST_F(Arranque, CerrarElLogonSinUsuarioTerminaSinCrearNada) {
    ui->AlMostrar("frmLogon", [](QDialog& d) {
        auto& f = static_cast<frmLogon&>(d);
        f.txtUsuario->setText("PEPE01");
        f.txtContraseña->setText("mala");
        f.cmdAceptar->click();
        // then the close box
    });
    EXPECT_THROW(Main(), ventanas::ProgramaTerminado);
    EXPECT_FALSE(oBalas);
    EXPECT_EQ(frmVEXAPrincipal::Instancia(), nullptr);
    // The user's log holds only the wrong password: a log-on that was never accepted opens no log.
    const std::string log = pruebas::LeerFichero(FicheroLog("PEPE01"));
    EXPECT_EQ(log.rfind("\"frmLogon:cmdAceptar_Click:Contraseña errónea del usuario PEPE01 (1 vez)\",2,", 0),
              0u)
        << log;
    EXPECT_EQ(log.find("\r\n"), log.size() - 2);
}

}  // namespace

namespace {

TEST_F(ListaFactorias, AnadirUnaFactoriaYaConocidaLaListaDosVeces) {
    base.RegistrarFactoriaLocal();
    ui->ResponderAbrirFichero(base.Fichero());
    EXPECT_TRUE(AnadirFactoriaLocal());
    EXPECT_EQ(GetSetting(App, "Comun", "TotalFactorias"), "02");
    EXPECT_EQ(GetSetting(App, "Comun", "Factoria02"), "0100");
    std::vector<std::string> elementos;
    ui->AlMostrar("frmLogon", [&](QDialog& d) { elementos = Elementos(static_cast<frmLogon&>(d)); });
    frmLogon logon;
    logon.ShowModal();
    EXPECT_EQ(elementos,
              (std::vector<std::string>{"0100 - DESMOTADORA DE PRUEBA", "0100 - DESMOTADORA DE PRUEBA"}));
}

TEST_F(ListaFactorias, LaEntradaCienYUnFicheroDeOtroNombre) {
    ventanas::SaveSetting(App, "Comun", "TotalFactorias", "99");
    comun::CarpetaTemporal otra("vexa-copia");
    std::filesystem::copy_file(base.Fichero(), otra.Ruta() / "copia.mdb");
    ui->ResponderAbrirFichero(otra.Ruta() / "copia.mdb");
    EXPECT_TRUE(AnadirFactoriaLocal());
    EXPECT_EQ(GetSetting(App, "Comun", "TotalFactorias"), "100");
    EXPECT_EQ(GetSetting(App, "Comun", "Factoria100"), "0100");
    // Only the folder is kept: the log-on looks there for "VEXA BD DES.mdb".
    EXPECT_EQ(GetSetting(App, "Factoria0100", "DirectorioBD"), otra.Ruta().string() + "/");
}

TEST_F(ListaFactorias, UnFicheroQueNoEsUnaBaseDeDatosNoSeRegistra) {
    comun::CarpetaTemporal otra("vexa-basura");
    std::ofstream(otra.Ruta() / "VEXA BD DES.mdb") << "esto no es una base de datos";
    ui->ResponderAbrirFichero(otra.Ruta() / "VEXA BD DES.mdb");
    ui->ResponderMsgBox(ventanas::vbOK);
    EXPECT_FALSE(AnadirFactoriaLocal());
    ASSERT_EQ(ui->Mensajes().size(), 1u);
    EXPECT_EQ(ui->Mensajes()[0].texto, "No ha sido posible abrir la base de datos.");
    EXPECT_EQ(ui->Mensajes()[0].estilo, ventanas::vbCritical);
    EXPECT_EQ(ui->Mensajes()[0].titulo, ventanas::TituloPrograma);
    EXPECT_EQ(GetSetting(App, "Comun", "TotalFactorias", "nada"), "nada");
}

TEST_F(ListaFactorias, LecturaDeLaFilaDeConfiguracion) {
    Conectar();
    Sql("UPDATE Configuracion_VEXA_Desmotadora SET Denominacion_Factoria = NULL");
    ASSERT_TRUE(LeerConfiguracionVEXADesmotadora());
    EXPECT_EQ(ColConfiguracion.Obtener("Denominacion_Factoria"), vb::Variant(""));
    EXPECT_EQ(ColConfiguracion.Obtener("TIPOBD"), ColConfiguracion.Obtener("TipoBD"));
    EXPECT_EQ(vb::CStr(ColConfiguracion.Obtener("tipobd")), "1");
    EXPECT_EQ(ColConfiguracion.Entradas().front().first, "Id");  // column order
    Sql("DELETE FROM Configuracion_VEXA_Desmotadora");
    EXPECT_FALSE(LeerConfiguracionVEXADesmotadora());
    EXPECT_EQ(ColConfiguracion.Count(), 0u);
}

}  // namespace
