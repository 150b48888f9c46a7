// The error window and the user's error log: what the window shows for each kind of failure, the exact
// log line, and a log that fails or is not open.
#include <unistd.h>
#include <QFontInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include "PruebaSesion.h"
#include "ado/Carpetas.h"
#include "comun/BaseDatosPrueba.h"
#include "datos/ClaseTabla.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "shell/basCodigosSeguridadImpresos.h"
#include "shell/basMensajes.h"
#include "shell/basVEXA.h"
#include "shell/frmVisorDocumentos.h"
#include "vb/ErrorVB.h"

namespace {

using namespace vexa;
using pruebas::LeerFichero;

struct Mostrado {
    std::string titulo, form, proc, numero, texto;
};

class ErrorVentana : public pruebas::PruebaSesion {
protected:
    void SetUp() override {
        PruebaSesion::SetUp();
        Conectar();
        AbrirFicheroLog();
    }
    // The next error window: what it shows, then "&Continuar" (or its close box).
    void AlMostrarError(Mostrado& m, bool continuar = true) {
        ui->AlMostrar("frmError", [&m, continuar](QDialog& d) {
            auto& f = static_cast<frmError&>(d);
            m = {ventanas::Texto(f.windowTitle()), ventanas::Texto(f.lblForm->text()),
                 ventanas::Texto(f.lblProc->text()), ventanas::Texto(f.lblNumErr->text()),
                 ventanas::Texto(f.lblTexto->text())};
            if (continuar) f.cmdContinuar->click();
        });
    }
    std::string Log() { return LeerFichero(FicheroLog("ADMIN")); }
};

TEST_F(ErrorVentana, LineaExactaDelRegistroAlContinuar) {
    Mostrado m;
    AlMostrarError(m);
    MostrarError("basInterfaces", "ImportarPaquete", "Fichero \"X01\" no válido");
    // The program's title, as every box of the program carries.
    EXPECT_EQ(m.titulo, "VEXADesmotadora");
    EXPECT_EQ(m.form, "basInterfaces");
    EXPECT_EQ(m.proc, "ImportarPaquete");
    EXPECT_EQ(m.numero, "0");
    EXPECT_EQ(m.texto, "Fichero \"X01\" no válido");
    EXPECT_EQ(
        Log(),
        "\"basInterfaces:ImportarPaquete:Fichero \"X01\" no válido\",2,\"15/10/2023\",\"10:00:00\"\r\n");
    // The window empties the context when it closes.
    EXPECT_EQ(ModuloError, "");
    EXPECT_EQ(ProcedimientoError, "");
    EXPECT_EQ(TextoError, "");
}

TEST_F(ErrorVentana, CadaAvisoAnadeUnaLineaTambienEnOtraEjecucion) {
    Mostrado m;
    AlMostrarError(m);
    MostrarError("frmBalas", "AccionBorrar", "uno");
    base.Reloj().Avanzar(61);
    AlMostrarError(m);
    MostrarError("frmLotes", "AccionGuardar", "dos");
    CerrarFicheroLog();
    AbrirFicheroLog();  // the next run
    AlMostrarError(m);
    MostrarError("frmLotes", "AccionGuardar", "tres");
    EXPECT_EQ(Log(),
              "\"frmBalas:AccionBorrar:uno\",2,\"15/10/2023\",\"10:00:00\"\r\n"
              "\"frmLotes:AccionGuardar:dos\",2,\"15/10/2023\",\"10:01:01\"\r\n"
              "\"frmLotes:AccionGuardar:tres\",2,\"15/10/2023\",\"10:01:01\"\r\n");
}

TEST_F(ErrorVentana, CerrarConElAspaNoEscribeLinea) {
    Mostrado m;
    AlMostrarError(m, false);
    MostrarError("frmBalas", "AccionBorrar", "sin línea");
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(TextoError, "");
    EXPECT_EQ(ModuloError, "");
}

TEST_F(ErrorVentana, SinRegistroAbiertoLaVentanaSeMuestraIgual) {
    CerrarFicheroLog();
    Mostrado m;
    AlMostrarError(m);
    MostrarError("frmLogon", "cmdAceptar_Click", "antes del registro");
    EXPECT_EQ(m.texto, "antes del registro");
    EXPECT_EQ(Log(), "");
}

TEST_F(ErrorVentana, UnRegistroQueFallaSeIgnora) {
    // A log on a full device: every write fails.
    CerrarFicheroLog();
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    std::filesystem::remove(FicheroLog("ADMIN"));
    std::filesystem::create_symlink("/dev/full", FicheroLog("ADMIN"));
    AbrirFicheroLog();
    ASSERT_FALSE(FicheroLogAbierto().empty());
    Mostrado m;
    AlMostrarError(m);
    EXPECT_NO_THROW(MostrarError("frmBalas", "AccionBorrar", "disco lleno"));
    EXPECT_EQ(ModuloError, "");
    // And a log folder that cannot be made: the program goes on without a log.
    CerrarFicheroLog();
    comun::CarpetaTemporal otra("vexa-sin-datos");
    std::ofstream(otra.Ruta() / "fichero") << "x";
    comun::VariableEntorno xdg("XDG_DATA_HOME", (otra.Ruta() / "fichero").string());
    EXPECT_NO_THROW(AbrirFicheroLog());
    EXPECT_TRUE(FicheroLogAbierto().empty());
    AlMostrarError(m);
    EXPECT_NO_THROW(MostrarError("frmBalas", "AccionBorrar", "sin carpeta"));
}

TEST_F(ErrorVentana, ClaveDuplicadaConPalabrasDelUsuarioYTextoDelProveedorEnElRegistro) {
    Sql("INSERT INTO Usuarios (Id, Codigo) VALUES (1, 'PRUEBA')");
    std::string proveedor;
    Mostrado m;
    AlMostrarError(m);
    try {
        ConexionBD->Execute("INSERT INTO Usuarios (Id, Codigo) VALUES (1, 'OTRO01')");
        FAIL() << "the key collision must fail";
    } catch (const vb::ErrorVB&) {
        ASSERT_FALSE(ConexionBD->Errors().empty());
        proveedor = ConexionBD->Errors().front().descripcion;
        InformarError("frmMantenimientoUsuarios", "AccionGuardar");
    }
    EXPECT_EQ(m.numero, "-105121349");
    EXPECT_EQ(m.texto, "Está intentando insertar un registro que ya existe.");
    EXPECT_EQ(Log().substr(0, Log().find("\",2,")),
              "\"frmMantenimientoUsuarios:AccionGuardar:" + proveedor.substr(proveedor.rfind(']') + 1));
}

// Another workstation's long write outlasting the wait is no failure of the program: every act that
// meets it, whatever window it comes from, says so in the one plain box the delivery editor's save shows
// (no error window); the log keeps the engine's text.
TEST_F(ErrorVentana, BaseDeDatosBloqueadaPorOtroPuesto) {
    ui->AceptarAvisosSinRespuesta(true);
    ado::Connection otroPuesto;
    otroPuesto.Open(base.Fichero().string());
    otroPuesto.BeginTrans();
    ConexionBD->TiempoEsperaBloqueo(0);
    try {
        ConexionBD->Execute("UPDATE Configuracion_VEXA_Desmotadora SET VersionBD = 'X'");
        ADD_FAILURE() << "the write must find the file locked";
    } catch (const vb::ErrorVB&) {
        InformarError("frmMantenimientoConfiguracion", "cmdAceptar_Click");
    }
    otroPuesto.RollbackTrans();
    const auto vistas = ui->Interacciones();
    ASSERT_EQ(vistas.size(), 1u) << vistas.back().texto;
    EXPECT_EQ(vistas[0].tipo, ventanas::TipoInteraccion::MsgBox);
    EXPECT_EQ(vistas[0].texto, TextoOtroPuestoEscribiendo);
    EXPECT_EQ(vistas[0].estilo, ventanas::vbExclamation | ventanas::vbOKOnly);
    EXPECT_EQ(ModuloError, "");
    // The log keeps the engine's own text, for whoever looks into the failure later.
    EXPECT_NE(Log().find("cmdAceptar_Click:database is locked"), std::string::npos) << Log();
}

// A document refused for the key (none in its places, or another gin's) is no failure of the program
// either: the refusal's words in a plain box, never the error window.
TEST_F(ErrorVentana, UnaImpresionRechazadaPorLaClaveSeDiceEnUnaCajaSinVentanaDeError) {
    ui->AceptarAvisosSinRespuesta(true);
    comun::VariableEntorno sinClave{"VEXA_CLAVES_SEGURIDAD", ""};
    try {
        // The code a printed document carries, as its printing asks for it.
        CodigoSeguridad({"230183000001", "DATOS DEL DOCUMENTO"});
        ADD_FAILURE() << "without a key no code is made";
    } catch (...) {
        InformarError("frmRecepcionAlgodon", "AccionImprimir");
    }
    const auto vistas = ui->Interacciones();
    ASSERT_EQ(vistas.size(), 1u) << vistas.back().texto;
    EXPECT_EQ(vistas[0].tipo, ventanas::TipoInteraccion::MsgBox);
    EXPECT_EQ(vistas[0].texto, TextoFaltaClave());
    EXPECT_EQ(vistas[0].estilo, ventanas::vbExclamation);
    EXPECT_NE(Log().find("\"frmRecepcionAlgodon:AccionImprimir:Falta la clave"), std::string::npos) << Log();
    EXPECT_EQ(ModuloError, "");
}

// The gin's folder moved away, or made read-only, while the program works: the failed write is told in
// a plain box with what to do (no error window, no internal number) and the log keeps the engine's text.
TEST_F(ErrorVentana, UnaCarpetaQueSeVaOSeQuedaSinPermisoSeDiceSinVentanaDeError) {
    ui->AceptarAvisosSinRespuesta(true);
    for (const ado::EstadoCarpeta estado :
         {ado::EstadoCarpeta::NoEncontrada, ado::EstadoCarpeta::SinPermiso}) {
        SCOPED_TRACE(static_cast<int>(estado));
        ui->OlvidarInteracciones();
        std::string motor;
        {
            comun::CarpetaInutilizada carpeta(base.Fichero().parent_path(), estado);
            if (!carpeta.Activa()) GTEST_SKIP() << "this machine cannot make a folder read-only";
            try {
                ConexionBD->Execute("UPDATE Configuracion_VEXA_Desmotadora SET VersionBD = 'X'");
                ADD_FAILURE() << "the write must fail";
            } catch (const vb::ErrorVB&) {
                ASSERT_FALSE(ConexionBD->Errors().empty());
                motor = ConexionBD->Errors().front().descripcion;
                InformarError("frmMantenimientoConfiguracion", "cmdAceptar_Click");
            }
        }
        const auto vistas = ui->Interacciones();
        ASSERT_EQ(vistas.size(), 1u) << vistas.back().texto;
        EXPECT_EQ(vistas[0].tipo, ventanas::TipoInteraccion::MsgBox);
        EXPECT_EQ(vistas[0].texto, ado::ExplicacionCarpeta(estado));
        EXPECT_EQ(vistas[0].estilo, ventanas::vbExclamation);
        EXPECT_NE(Log().find("\"frmMantenimientoConfiguracion:cmdAceptar_Click:" + motor + "\",2,"),
                  std::string::npos)
            << Log();
        EXPECT_EQ(ModuloError, "");
    }
}

TEST_F(ErrorVentana, ErrorDeUnaClaseSinErroresDelProveedor) {
    Mostrado m;
    AlMostrarError(m);
    ConexionBD->LimpiarErrores();
    try {
        throw vb::ErrorVB(-9000, "LeerFila", "La fila que se intenta leer ha sido borrada.");
    } catch (...) {
        InformarError("frmBalas", "AccionVer");
    }
    EXPECT_EQ(m.numero, "-9000");
    EXPECT_EQ(m.texto, "La fila que se intenta leer ha sido borrada.");
    EXPECT_EQ(m.proc, "AccionVer");
}

// A record that refuses a value it was given is no failure: its message is told as a box's, the focus
// back in the box the window names for it, with no error window and no log line.
TEST_F(ErrorVentana, UnaNegativaDelRegistroSeDiceComoLaDeSuCaja) {
    ui->AceptarAvisosSinRespuesta(true);
    QWidget ventana;
    auto* nombre = new QLineEdit(&ventana);
    auto* otra = new QLineEdit(&ventana);
    otra->setFocus();
    const CajasValidacion cajas = {{"Falta dato requerido: Nombre.", nombre}};
    struct Caso {
        std::string descripcion;
        QWidget* foco;
    };
    const Caso casos[] = {
        {"Falta dato requerido: Nombre.", nombre},
        {"Falta dato requerido: Cargo.", otra},  // no box named: the message alone
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descripcion);
        otra->setFocus();
        ui->OlvidarInteracciones();
        long numero = 0;
        const bool bien = Atender(
            "frmTerceros", "cmdAceptar_Click",
            [&] { throw vb::ErrorVB(vexadat::ErrorValidacion, "Añadir", c.descripcion); }, &numero, cajas);
        EXPECT_FALSE(bien);
        EXPECT_EQ(numero, vexadat::ErrorValidacion);
        ASSERT_EQ(ui->Mensajes().size(), 1u);
        EXPECT_EQ(ui->Mensajes()[0].texto, c.descripcion);
        EXPECT_EQ(ui->Mensajes()[0].estilo, ventanas::vbExclamation);
        EXPECT_EQ(ventana.focusWidget(), c.foco);
    }
    EXPECT_EQ(Log(), "");
    // Any other failure still goes to the error window.
    Mostrado m;
    AlMostrarError(m);
    Atender("frmTerceros", "cmdAceptar_Click",
            [] { throw vb::ErrorVB(-9001, "Actualizar", "Otro usuario."); });
    EXPECT_EQ(m.numero, "-9001");
}

TEST_F(ErrorVentana, SeQuedaConElTextoTrasElUltimoCorchete) {
    Mostrado m;
    AlMostrarError(m);
    MostrarError("basRutinas.bas", "ImprimirDocumento",
                 "[Proveedor][Controlador][Motor]No se encuentra el fichero.");
    EXPECT_EQ(m.texto, "No se encuentra el fichero.");
    EXPECT_NE(Log().find("ImprimirDocumento:No se encuentra el fichero.\""), std::string::npos);
}

// Only the provider's leading source names go; brackets inside the text are the user's to read.
TEST_F(ErrorVentana, LosCorchetesDentroDelTextoSeMuestranEnteros) {
    const std::string vacio =
        "La clave de los códigos de seguridad de \"/home/a/claves.ini\" no es válida: no tiene ninguna "
        "entrada ([Pesos] Valores, [Constantes] A, K, M4, M5).";
    struct Caso {
        std::string texto, mostrado;
    };
    const Caso casos[] = {
        {vacio, vacio},
        {"[Proveedor] [Motor] El fichero [X] no existe.", " El fichero [X] no existe."},
        {"Sin corchetes", "Sin corchetes"},
    };
    for (const Caso& c : casos) {
        Mostrado m;
        AlMostrarError(m);
        MostrarError("basAlgoritmosSeguridad", "InicializarTablaPesos", c.texto);
        EXPECT_EQ(m.texto, c.mostrado);
    }
    EXPECT_NE(Log().find("InicializarTablaPesos:" + vacio + "\""), std::string::npos) << Log();
}

TEST(ReformularErrorNativo, FrasesParaElUsuario) {
    struct Caso {
        long nativo;
        std::string descripcion, esperado;
    };
    const Caso casos[] = {
        {NativoTablaBloqueada,
         "No se pudo bloquear la tabla 'Balas'; actualmente la usa el usuario 'Admin' en la máquina "
         "'PUESTO2'.",
         "La tabla 'Balas' está bloqueada exclusivamente en la máquina 'PUESTO2'."},
        {NativoRegistrosRelacionados,
         "No se puede eliminar o cambiar el registro porque la tabla 'Entregas' tiene registros "
         "relacionados.",
         "No puede eliminar esta fila porque la tabla 'Entregas' contiene registros relacionados."},
        // Without the quoted names the window still says what happened.
        {NativoTablaBloqueada, "database is locked",
         "La Base de Datos está bloqueada por otro usuario. Inténtelo de nuevo en unos momentos."},
        {NativoTablaBloqueada, "la tabla 'Balas' sin más nombres",
         "La Base de Datos está bloqueada por otro usuario. Inténtelo de nuevo en unos momentos."},
        {NativoRegistrosRelacionados, "FOREIGN KEY constraint failed",
         "No puede eliminar esta fila porque otra tabla contiene registros relacionados."},
        {-2147217900, "texto 'sin' cambios", "texto 'sin' cambios"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ReformularErrorNativo(c.nativo, c.descripcion), c.esperado) << c.descripcion;
}

}  // namespace

namespace {

// The error window fits its captions and long names, in the font the install script provides; the
// preview can be resized and maximised; Qt's own dialogs speak Spanish.
TEST(VentanasDelPrograma, ErrorSinTextosCortadosVistaPreviaRedimensionableYDialogosEnEspanol) {
    vexa::PrepararIdiomaYFuentes();
    vexa::frmError e(0, {});
    e.lblForm->setText(QStringLiteral("frmGestionRecepcionAlgodonConUnNombreMuyLargo"));
    e.lblProc->setText(QStringLiteral("Añadir Tercero Autorizado- cmdAceptarAutorizadoAñadir_Click"));
    e.show();
    pruebas::Procesar();
    for (QLabel* l : {e.Label2, e.Label3, e.Label4, e.Label7})
        EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
    EXPECT_EQ(QFontInfo(e.font()).family(), QStringLiteral("Liberation Sans"));
    e.hide();

    vexa::frmVisorDocumentos visor;
    EXPECT_GT(visor.maximumWidth(), 4000);
    EXPECT_TRUE(visor.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Save").toStdString(), "&Guardar");
}

}  // namespace
