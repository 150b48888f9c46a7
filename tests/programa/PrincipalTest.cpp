// The main window: the rights table, captions, status bar, busy state, the local configuration's
// removal, the about box, the exit, and the rights check a window makes when it opens.
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <csignal>
#include <map>

#include "programa/Terminacion.h"
#include "shell/PruebaSesion.h"
#include "shell/basMensajes.h"
#include "ventanas/Configuracion.h"

namespace {

using namespace vexa;
using Nombres = std::set<std::string>;

// The local settings are read back under this name. It has to be the one the removal command
// clears, or the "nada" defaults in the removal test would come back without proving anything; the
// "01" read there first rules that out.
constexpr const char* App = "VEXADesmotadora2017";

// Adds to the session fixture three users with different rights and a way to open the main window
// as one of them. Tests drive the window through its menu actions and read back the boxes recorded
// by `ui`.
class Principal : public pruebas::PruebaSesion {
protected:
    void SetUp() override {
        PruebaSesion::SetUp();
        // Lets boxes without a queued answer pass. A test that must decide each answer itself
        // switches this off first, as the removal test does.
        ui->AceptarAvisosSinRespuesta(true);
        // The first flag is set for all three users. NADA01 has no other, and the table below
        // gives it just the entries open to everyone; RECEP1 adds one more flag and gains the
        // reception entries.
        AnadirUsuario({"TODOS1", "x", 2, true, true, true, true, true, true});
        AnadirUsuario({"RECEP1", "x", 3, true, false, true, false, false, false});
        AnadirUsuario({"NADA01", "x", 4, true});
    }
    // Connects before building the window, because the captions, panels and enabled entries depend
    // on the session. An empty `usuario` means the administrator. The caller owns the window, and
    // pending events have run by the time it gets it.
    std::unique_ptr<frmVEXAPrincipal> Abrir(const std::string& usuario = {}) {
        Conectar(usuario);
        auto f = std::make_unique<frmVEXAPrincipal>();
        f->Show();
        pruebas::Procesar();
        return f;
    }
};

// Builds the set of entries each user may open, then compares every name in NombresMenu() with the
// state of its action, so an entry wrongly open fails just like one wrongly closed.
TEST_F(Principal, MenusHabilitadosSegunLosDerechos) {
    const Nombres todos(NombresMenu().begin(), NombresMenu().end());
    Nombres sinAdministrador = todos;
    for (const char* n :
         {"mnuUsuarios", "mnuConfiguracionLocal", "mnuAnadirDesmotadora", "mnuEliminarConfiguracionLocal"})
        sinAdministrador.erase(n);
    // mnuArchivo has to be in this set along with mnuSalir: a disabled menu cannot be opened, and
    // its entries would be out of reach.
    const Nombres abiertosATodos = {"mnuArchivo",   "mnuSalir", "mnuMantenimiento",        "mnuTerceros",
                                    "mnuContratos", "mnuAyuda", "mnuAyudaVEXADesmotadora", "mnuAcercaDe"};
    Nombres soloRecepcion = abiertosATodos;
    // The parent menu goes in with its two entries for the same reason.
    soloRecepcion.insert({"mnuRecepcion", "mnuBoleta", "mnuRelacionDeEntradas"});

    struct Caso {
        std::string usuario;
        Nombres permitidos;
    };
    const Caso casos[] = {
        {"", todos}, {"TODOS1", sinAdministrador}, {"RECEP1", soloRecepcion}, {"NADA01", abiertosATodos}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.usuario.empty() ? "ADMIN" : c.usuario);
        auto f = Abrir(c.usuario);
        for (const std::string& n : NombresMenu()) {
            QAction* a = f->Menu(n);
            ASSERT_NE(a, nullptr) << n;
            // A right alone is not enough: the entry must also be available. For NADA01 and
            // mnuBoleta the count is 0, so disabled is expected whatever MenuDisponible says; for
            // RECEP1 the count is 1 and MenuDisponible decides.
            EXPECT_EQ(a->isEnabled(), c.permitidos.count(n) && MenuDisponible(n)) << n;
            // An entry without the right is greyed, not hidden.
            EXPECT_TRUE(a->isVisible()) << n;
        }
        // The window goes before the shared objects are released, so it never outlives the session
        // it was opened on, and the next user starts from a new one.
        f.reset();
        LiberarObjetosCompartidos();
    }
}

// The table test would accept these entries as disabled if MenuDisponible said so. Here they must
// be enabled outright. mnuConfiguracionLocal is a submenu, so its state is read from its
// menuAction().
TEST_F(Principal, ElAdministradorTieneAbiertaLaConfiguracionLocal) {
    auto f = Abrir();
    EXPECT_TRUE(f->mnuConfiguracionLocal->menuAction()->isEnabled());
    EXPECT_TRUE(f->mnuEliminarConfiguracionLocal->isEnabled());
    EXPECT_TRUE(f->mnuAnadirDesmotadora->isEnabled());
    EXPECT_TRUE(f->mnuAcercaDe->isEnabled());
    EXPECT_TRUE(f->mnuSalir->isEnabled());
}

TEST_F(Principal, TitulosDeLaVentanaYDeLosMenus) {
    auto f = Abrir();
    // The comparison is exact, including the two spaces after 2017.
    EXPECT_EQ(ventanas::Texto(f->windowTitle()), "Pago en el Sector del Algodón - 2017  - Belsana - Orvania");
    const std::pair<const char*, const char*> titulos[] = {
        {"mnuArchivo", "&Archivo"},
        {"mnuImportacion", "&Importación"},
        {"mnuExportacion", "&Exportación"},
        {"mnuCierreDelDia", "&Cierre Del Día"},
        {"mnuSalir", "&Salir"},
        {"mnuRecepcion", "&Recepción de Algodón"},
        {"mnuBoleta", "&Documento de Control de Algodón Sin Desmotar"},
        {"mnuRelacionDeEntradas", "&Libro de Registro de Entrada de Algodon Sin Desmotar"},
        {"mnuDesmotacion", "&Desmotación"},
        {"mnuProductos", "&Productos"},
        {"mnuBalas", "&Balas"},
        {"mnuLotes", "&Lotes"},
        {"mnuLibrosBalas", "&Libros de balas"},
        {"mnuFibra", "&Fibra"},
        {"mnuFibrilla", "F&ibra con alto contenido en impurezas"},
        {"mnuContabilidad", "&Contabilidad de Productos"},
        {"mnuAlgodonSinDesmotar", "&Algodón Sin Desmotar"},
        {"mnuProductosDesmotacion", "&Productos Desmotación"},
        {"mnuLibros", "&Libros"},
        {"mnuLibroAlgodonBruto", "&Algodón Sin Desmotar"},
        {"mnuLibroProductos", "&Productos Desmotación"},
        {"mnuMantenimiento", "&Mantenimiento"},
        {"mnuConfiguracion", "&Configuración"},
        {"mnuDesmotadora", "Mantenimiento &Desmotadora"},
        {"mnuAlmacenes", "Mantenimiento &Centros Recepción de Algodón"},
        {"mnuConfiguracionImpresion", "Configuración &Impresión"},
        {"mnuConfiguracionLocal", "Configuración &Local"},
        {"mnuAnadirDesmotadora", "&Añadir Desmotadora Configuracion Local"},
        {"mnuEliminarConfiguracionLocal", "&Eliminar Configuración Local"},
        {"mnuTerceros", "&Terceros"},
        {"mnuContratos", "C&ontratos"},
        {"mnuUsuarios", "&Usuarios"},
        {"mnuAyuda", "&?"},
        {"mnuAyudaVEXADesmotadora", "&Ayuda VEXADesmotadora 2017"},
        {"mnuAcercaDe", "A&cerca de VEXADesmotadora 2017"},
    };
    // The loop goes through this table alone, so the equal sizes are what catch a menu name added
    // without a caption here.
    EXPECT_EQ(std::size(titulos), NombresMenu().size());
    for (const auto& [nombre, titulo] : titulos) {
        QAction* a = f->Menu(nombre);
        ASSERT_NE(a, nullptr) << nombre;
        EXPECT_EQ(ventanas::Texto(a->text()), titulo) << nombre;
    }
    // Order of the bar and of the file menu, separators included.
    std::vector<std::string> barra, archivo;
    // Every action on the bar must carry a submenu, since its name is read through menu() with no
    // null check.
    for (QAction* a : f->menuBar()->actions()) barra.push_back(ventanas::Texto(a->menu()->objectName()));
    for (QAction* a : f->mnuArchivo->actions())
        archivo.push_back(a->isSeparator() ? "-" : ventanas::Texto(a->objectName()));
    EXPECT_EQ(barra, (std::vector<std::string>{"mnuArchivo", "mnuRecepcion", "mnuDesmotacion",
                                               "mnuContabilidad", "mnuMantenimiento", "mnuAyuda"}));
    EXPECT_EQ(archivo, (std::vector<std::string>{"mnuImportacion", "mnuExportacion", "-", "mnuCierreDelDia",
                                                 "-", "mnuSalir"}));
    // The separator lines answer to their own names.
    const std::pair<QMenu*, std::vector<std::string>> conSeparadores[] = {
        {f->mnuArchivo,
         {"mnuImportacion", "mnuExportacion", "mnuSeparador3", "mnuCierreDelDia", "mnuSeparador2",
          "mnuSalir"}},
        {f->mnuRecepcion, {"mnuBoleta", "mnuSeparador", "mnuRelacionDeEntradas"}}};
    for (const auto& [menu, esperados] : conSeparadores) {
        std::vector<std::string> nombres;
        for (QAction* a : menu->actions()) nombres.push_back(ventanas::Texto(a->objectName()));
        EXPECT_EQ(nombres, esperados);
    }
    // Menu() finds separators too, although they have no caption and so no row in the table above.
    for (const char* n : {"mnuSeparador3", "mnuSeparador2", "mnuSeparador"}) {
        ASSERT_NE(f->Menu(n), nullptr) << n;
        EXPECT_TRUE(f->Menu(n)->isSeparator()) << n;
    }
}

TEST_F(Principal, CadaEntradaTieneUnaLetraDeAccesoUnicaEnSuMenu) {
    auto f = Abrir();
    // An ASSERT inside the lambda leaves just that call: a menu with a missing letter stops its
    // own check, and the remaining menus are still examined.
    const auto comprobar = [](const QList<QAction*>& acciones, const std::string& menu) {
        std::map<int, std::string> letras;
        for (QAction* a : acciones) {
            if (a->isSeparator()) continue;
            const std::string texto = ventanas::Texto(a->text());
            // Gives Alt plus the letter after "&", or an empty sequence when the caption has none.
            // "A&cerca de..." gives Alt+C.
            const QKeySequence atajo = QKeySequence::mnemonic(a->text());
            ASSERT_FALSE(atajo.isEmpty()) << menu << ": " << texto;
            // key() drops the Alt, and the upper case makes "&a" and "&A" the same letter.
            const int letra = QChar(atajo[0].key()).toUpper().unicode();
            // emplace keeps the first caption and returns false when the letter is taken, so the
            // failure message can name both entries that share it.
            EXPECT_TRUE(letras.emplace(letra, texto).second)
                << menu << ": " << texto << " repite la letra de " << letras[letra];
        }
    };
    comprobar(f->menuBar()->actions(), "barra de menús");
    const QList<QMenu*> menus = f->findChildren<QMenu*>();
    // Without a minimum, the loop would pass with no menus found.
    ASSERT_GE(menus.size(), 10);
    for (QMenu* m : menus) comprobar(m->actions(), ventanas::Texto(m->objectName()));
}

TEST_F(Principal, BarraDeEstado) {
    // The name is stored with trailing spaces, and the panel must show it without them. The season
    // 2017 is shown as "2017/2018".
    Sql("UPDATE Configuracion_VEXA_Desmotadora SET Campaña = '2017', Denominacion_Factoria = 'LA DESMOTADORA "
        "  '");
    auto f = Abrir("RECEP1");
    const std::vector<std::string> esperados = {"2017/2018", "",       "01", "LA DESMOTADORA",
                                                "",          "RECEP1", "",   "Mensaje"};
    // Panels count from 1 and the vector from 0.
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(f->TextoPanel(i), esperados[i - 1]) << "panel " << i;
}

// With no configuration row, all panels keep their design texts, even the user's, although RECEP1
// is logged on. One box reports it, and the rights are still applied to the menus.
TEST_F(Principal, SinFilaDeConfiguracionQuedanLosTextosDeDisenoYLosDerechos) {
    Sql("DELETE FROM Configuracion_VEXA_Desmotadora");
    auto f = Abrir("RECEP1");
    const std::vector<std::string> esperados = {"Campaña", "", "Código Factoría", "Denominación Factoría", "",
                                                "Usuario", "", "Mensaje"};
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(f->TextoPanel(i), esperados[i - 1]) << "panel " << i;
    ASSERT_EQ(ui->Mensajes().size(), 1u);
    // The box shows entry 101 without its first four characters, followed by a line feed and a
    // carriage return, in that order.
    EXPECT_EQ(ui->Mensajes()[0].texto, TablaMensajes(101).value().substr(4) + "\n\r");
    EXPECT_FALSE(f->mnuDesmotacion->menuAction()->isEnabled());
    EXPECT_TRUE(f->mnuRecepcion->menuAction()->isEnabled());
}

TEST_F(Principal, IndicarOcupadoNoLlevaCuenta) {
    auto f = Abrir();
    ventanas::UI().IndicarOcupado(true);
    EXPECT_EQ(f->TextoPanel(8), "Espere, por favor. ");
    EXPECT_TRUE(ui->CursorEstaOcupado());
    // Two calls with true and one with false leave the program free; a counter would still stand
    // at 1. Each call reaches the cursor, the repeated one included, and panel 8 ends empty
    // instead of returning to "Mensaje".
    ventanas::UI().IndicarOcupado(true);
    ventanas::UI().IndicarOcupado(false);
    EXPECT_EQ(f->TextoPanel(8), "");
    EXPECT_FALSE(ui->CursorEstaOcupado());
    EXPECT_EQ(ui->CambiosCursor(), (std::vector<bool>{true, true, false}));
}

TEST_F(Principal, EliminarLaConfiguracionLocal) {
    // Registered before the window opens, so that there is a local configuration to remove.
    base.RegistrarFactoriaLocal();
    auto f = Abrir();
    ui->AceptarAvisosSinRespuesta(false);
    ui->ResponderMsgBox(ventanas::vbNo);
    f->mnuEliminarConfiguracionLocal->trigger();
    EXPECT_EQ(ventanas::GetSetting(App, "Comun", "TotalFactorias"), "01");
    ASSERT_EQ(ui->Mensajes().size(), 1u);
    EXPECT_EQ(
        ui->Mensajes()[0].texto,
        "Va a ser eliminada la configuración local de acceso a VexaDesmotadora. ¿ Quiere continuar ?\n\r");
    // "No" is the default button, so pressing Enter at once keeps the configuration.
    EXPECT_EQ(ui->Mensajes()[0].estilo,
              ventanas::vbYesNo | ventanas::vbQuestion | ventanas::vbDefaultButton2);

    ui->ResponderMsgBox(ventanas::vbYes);
    f->mnuEliminarConfiguracionLocal->trigger();
    // The default comes back when the key is gone, which tells a removed setting from one left in
    // place.
    EXPECT_EQ(ventanas::GetSetting(App, "Comun", "TotalFactorias", "nada"), "nada");
    EXPECT_EQ(ventanas::GetSetting(App, "Factoria0100", "DirectorioBD", "nada"), "nada");
    // The running program keeps its database.
    EXPECT_TRUE(ConexionBD->Abierta());
}

TEST_F(Principal, AcercaDeYAyuda) {
    Sql("UPDATE Configuracion_VEXA_Desmotadora SET VersionBD = '12.2', UltimoParcheBD = 7");
    auto f = Abrir();
    f->mnuAcercaDe->trigger();
    f->mnuAyudaVEXADesmotadora->trigger();
    ASSERT_EQ(ui->Mensajes().size(), 2u);
    // The revision comes from UltimoParcheBD: version 12.2 and patch 7 read "12.2 / 7". A lone
    // carriage return parts the two lines.
    EXPECT_EQ(ui->Mensajes()[0].texto, "Versión Aplicación: 12.2\rVersión BD y Revisión: 12.2 / 7");
    EXPECT_EQ(ui->Mensajes()[0].estilo, ventanas::vbInformation);
    EXPECT_EQ(ui->Mensajes()[0].titulo, "VEXADesmotadora");
    EXPECT_EQ(ui->Mensajes()[1].texto, "Opción no disponible actualmente en el sistema.");
}

// A window shown without waiting, which may refuse to unload.
class frmSinEspera : public ventanas::Ventana {
public:
    // Setting Cancel to true keeps the window loaded. A test can change `negarse` between two
    // attempts to leave.
    void Form_Unload(bool& Cancel) override { Cancel = negarse; }
    bool negarse = false;
};

TEST_F(Principal, SalirDescargaLasVentanasDeLaUltimaALaPrimera) {
    auto f = Abrir();
    frmSinEspera b, c;
    b.Show();
    c.Show();
    // Unloading does not destroy the windows: `b`, `c` and `f` still belong to the test, which can
    // ask them afterwards whether they are loaded.
    f->mnuSalir->trigger();
    EXPECT_FALSE(b.Cargada());
    EXPECT_FALSE(c.Cargada());
    EXPECT_FALSE(f->Cargada());
    EXPECT_TRUE(ventanas::Formulario::Cargados().empty());
}

TEST_F(Principal, SalirSeDetieneEnLaVentanaQueSeNiega) {
    auto f = Abrir();
    frmSinEspera b, c, d;
    b.Show();
    c.Show();
    d.Show();
    c.negarse = true;
    // Unloading starts at the last window shown: `d` goes, `c` refuses, and `b` and the main
    // window are never reached. Starting from the first would have taken the main window away
    // before the refusal.
    CerrarAplicacion();
    EXPECT_FALSE(d.Cargada());
    EXPECT_TRUE(c.Cargada());
    EXPECT_TRUE(b.Cargada());
    EXPECT_TRUE(f->Cargada());
    c.negarse = false;
    // Once `c` gives way, a second attempt unloads what the first left open.
    CerrarAplicacion();
    EXPECT_TRUE(ventanas::Formulario::Cargados().empty());
}

TEST_F(Principal, ElAspaTerminaComoSalir) {
    auto f = Abrir();
    frmSinEspera paquetes;
    paquetes.Show();
    // Closing the main window from its frame must take the other windows with it, not leave them
    // open without a main window.
    f->close();
    pruebas::Procesar();
    EXPECT_FALSE(paquetes.Cargada());
    EXPECT_FALSE(f->Cargada());
}

// Runs the event loop as main does until the program leaves it; 1 when it had to be stopped.
int BucleDeEventos() {
    // Local to the function, so the guard dies with it and cannot stop a later loop.
    QTimer guarda;
    guarda.setSingleShot(true);
    QObject::connect(&guarda, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    // Ten seconds. The exit code 1 tells a stopped loop from one the program left by itself with
    // 0.
    guarda.start(10000);
    return QApplication::exec();
}

// Leaving with a window shown without waiting, and something that is no form of ours on screen (as a
// box left over a window that went), ends the event loop: main then closes the database and returns.
TEST_F(Principal, SalirConUnaVentanaSinEsperaAbiertaTerminaElBucleDeEventos) {
    auto f = Abrir();
    frmSinEspera paquetes;
    paquetes.Show();
    // Qt can end the loop when the last visible window closes. This widget stays visible, so a 0
    // from the loop shows that leaving the program ended it.
    QWidget suelta;
    suelta.show();
    // Fires once exec() is running; a request to quit made before that would be lost.
    QTimer::singleShot(0, f.get(), [&f] { f->mnuSalir->trigger(); });
    EXPECT_EQ(BucleDeEventos(), 0);
    EXPECT_FALSE(paquetes.Cargada());
    EXPECT_FALSE(f->Cargada());
    CerrarBaseDeDatos();
    EXPECT_FALSE(ConexionBD->Abierta());
}

// While the program is busy, leaving asks first; "No" leaves everything open.
TEST_F(Principal, SalirConTrabajoEnCursoPreguntaAntes) {
    auto f = Abrir();
    frmSinEspera paquetes;
    paquetes.Show();
    ventanas::UI().IndicarOcupado(true);
    ui->ResponderMsgBox(ventanas::vbNo);
    CerrarAplicacion();
    EXPECT_TRUE(paquetes.Cargada());
    EXPECT_TRUE(f->Cargada());
    ASSERT_EQ(ui->Mensajes().size(), 1u);
    EXPECT_EQ(ui->Mensajes()[0].texto, TextoSalirConTrabajoEnCurso);
    EXPECT_EQ(ui->Mensajes()[0].estilo,
              ventanas::vbYesNo | ventanas::vbQuestion | ventanas::vbDefaultButton2);
    ui->ResponderMsgBox(ventanas::vbYes);
    CerrarAplicacion();
    EXPECT_FALSE(paquetes.Cargada());
    EXPECT_FALSE(f->Cargada());
    // Takes back the busy state the test set.
    ventanas::UI().IndicarOcupado(false);
}

// The system asking the process to end (SIGTERM) ends the event loop, a box open at that moment
// included; the database is then closed with what was pending rolled back.
TEST_F(Principal, SigtermTerminaElBucleYCierraLaBaseSinNadaPendiente) {
    auto f = Abrir();
    // Must come before the signal is raised: the default action of SIGTERM would end the test
    // process.
    AtenderSenalesDeTerminacion();
    // The update stays uncommitted, so that closing the database has something to roll back.
    ConexionBD->BeginTrans();
    ConexionBD->Execute("UPDATE Configuracion_VEXA_Desmotadora SET Denominacion_Factoria = 'A MEDIAS'");
    bool cajaTerminada = false;
    QTimer::singleShot(0, f.get(), [&] {
        // A box open (a nested loop, as a message box's) when the signal comes.
        QEventLoop caja;
        // Queued before the inner loop starts and run by it, so the signal arrives with two loops
        // active: this one and the one in BucleDeEventos.
        QTimer::singleShot(0, [] { std::raise(SIGTERM); });
        caja.exec();
        // Reached just when the inner loop has ended too.
        cajaTerminada = true;
    });
    EXPECT_EQ(BucleDeEventos(), 0);
    EXPECT_TRUE(cajaTerminada);
    CerrarBaseDeDatos();
    EXPECT_FALSE(ConexionBD->Abierta());
    ado::Recordset rs;
    // Read over the fixture's own connection, as ConexionBD is closed by now.
    rs.Open("SELECT Denominacion_Factoria FROM Configuracion_VEXA_Desmotadora", base.Conexion());
    EXPECT_NE(vb::Texto(rs.Fields(0L).Value()), "A MEDIAS");
}

TEST_F(Principal, UnaVentanaAlcanzadaPorOtroCaminoTambienSeNiega) {
    Conectar("RECEP1");
    // A granted right shows no box. Each refusal below adds one, whereas TieneDerecho answers
    // without any.
    EXPECT_TRUE(ComprobarDerecho(Derecho::Recepcion));
    EXPECT_TRUE(ui->Mensajes().empty());
    EXPECT_FALSE(ComprobarDerecho(Derecho::ProductosDesmotacion));
    EXPECT_FALSE(ComprobarDerecho(Derecho::Administrador));
    ASSERT_EQ(ui->Mensajes().size(), 2u);
    EXPECT_EQ(ui->Mensajes()[0].texto, TextoSinDerecho);
    // The users window reads other users into the same object: the rights stay the logged-on user's.
    ASSERT_TRUE(oUsuarios->LeerFila("Codigo = 'TODOS1'", true));
    EXPECT_FALSE(TieneDerecho(Derecho::ProductosDesmotacion));
    EXPECT_TRUE(TieneDerecho(Derecho::Ninguno));
}

TEST_F(Principal, LaOrdenDelMenuVuelveAComprobarElDerecho) {
    base.RegistrarFactoriaLocal();
    auto f = Abrir("NADA01");
    ASSERT_FALSE(f->mnuEliminarConfiguracionLocal->isEnabled());
    // Reached although the menu disabled it: the command itself refuses.
    f->mnuEliminarConfiguracionLocal->setEnabled(true);
    f->mnuEliminarConfiguracionLocal->trigger();
    ASSERT_EQ(ui->Mensajes().size(), 1u);
    EXPECT_EQ(ui->Mensajes()[0].texto, TextoSinDerecho);
    EXPECT_EQ(ventanas::GetSetting(App, "Comun", "TotalFactorias"), "01");
}

TEST_F(Principal, ConUnDerechoNuloNoSeTieneElDerecho) {
    // Changed before connecting, so the logon itself meets the null. It counts as a right not
    // held, and the user's other rights are unaffected.
    Sql("UPDATE Usuarios SET Configuracion = NULL WHERE Codigo = 'TODOS1'");
    Conectar("TODOS1");
    EXPECT_FALSE(TieneDerecho(Derecho::Configuracion));
    EXPECT_TRUE(TieneDerecho(Derecho::Recepcion));
}

}  // namespace

namespace {

using namespace vexa;

// A user switched off while working is stopped at the next guarded command, but can still leave the
// program and read the about box.
TEST_F(Principal, UnUsuarioDesactivadoNoSigueTrabajandoPeroPuedeSalir) {
    auto f = Abrir("TODOS1");
    Sql("UPDATE Usuarios SET Activo = 0 WHERE Codigo = 'TODOS1'");
    f->mnuAcercaDe->trigger();
    ASSERT_EQ(ui->Mensajes().size(), 1u);
    // The about box opens as usual: the one box shown is not the refusal.
    EXPECT_NE(ui->Mensajes()[0].texto, TextoUsuarioInactivo("TODOS1"));
    // Clears the recorded boxes, so that index 0 below is the box of the next check.
    ui->OlvidarInteracciones();
    EXPECT_FALSE(ComprobarDerecho(Derecho::Recepcion));
    ASSERT_EQ(ui->Mensajes().size(), 1u);
    EXPECT_EQ(ui->Mensajes()[0].texto, TextoUsuarioInactivo("TODOS1"));
    f->mnuSalir->trigger();
    pruebas::Procesar();
    EXPECT_FALSE(f->Cargada());
}

}  // namespace
