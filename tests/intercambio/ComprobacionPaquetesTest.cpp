// The look at the package folders that the package window and every export make: the workstation's
// settings keep its earlier folders without being rewritten by each look, and forget one out of reach
// that no recorded package names; a folder out of reach is told in one text naming its packages by
// runs; the export's own folder is looked at from a worker thread and one that does not answer is said
// to be silent, not missing; a run refused at its end shows no success of any of its parts, and the
// package window's list shows the counters the database holds after it.
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "PruebaIntercambio.h"
#include "configuracion/ConfiguracionLocal.h"
#include "intercambio/basExportacion.h"
#include "intercambio/basFicheroDiario.h"
#include "intercambio/basImportacion.h"
#include "intercambio/basRegistrosPaquete.h"
#include "intercambio/frmEstadoProceso.h"
#include "intercambio/frmPaquetes.h"
#include "shell/VentanaLista.h"
#include "shell/basDerechos.h"
#include "vb/Ficheros.h"
#include "vb/Formato.h"
#include "ventanas/Configuracion.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"

namespace pruebas {
namespace {

class ComprobacionPaquetes : public PruebaIntercambio {
protected:
    void SetUp() override {
        PruebaIntercambio::SetUp();
        vexa::OlvidarListasRecordadas();
        ComoAdministrador();
        ui->AceptarAvisosSinRespuesta(true);
        esperaAntes = vexa::EsperaCarpetasPaquetes();
        // Every folder here answers at once, or never (where a test says so): a busy machine is waited for.
        vexa::EsperaCarpetasPaquetes() = std::chrono::seconds(2);
        vexa::ConexionBD->Execute("DELETE FROM Balas");
        vexa::ConexionBD->Execute("DELETE FROM Cierre_del_Dia");
        vexa::ConexionBD->Execute("UPDATE Paquetes SET Numero_Paquete=0");
        std::filesystem::create_directories(Exportacion());
    }
    void TearDown() override {
        vexa::EsperaCarpetasPaquetes() = esperaAntes;
        vexa::RestablecerDiscoPaquetes();
        vexa::InstalarObservadorEstadoProceso({});
        delete vexa::VentanaEstadoProceso();
        PruebaIntercambio::TearDown();
    }

    // A package file recorded as made in `carpeta`.
    void Anotado(const std::string& tipo, int numero, const std::filesystem::path& carpeta, bool nombrado) {
        vexa::ConexionBD->Execute(
            "INSERT INTO Ficheros_Paquetes (Tipo_Paquete, Numero_Paquete, Carpeta, Nombrado, Avisado) "
            "VALUES (?, ?, ?, ?, 0)",
            {vb::Variant(tipo), vb::Variant(static_cast<std::int32_t>(numero)), vb::Variant(carpeta.string()),
             vb::Variant(static_cast<std::int32_t>(nombrado ? -1 : 0))});
    }
    void Contar(const std::string& tipo, int numero) {
        vexa::ConexionBD->Execute("UPDATE Paquetes SET Numero_Paquete=? WHERE Tipo_Paquete=?",
                                  {vb::Variant(static_cast<std::int32_t>(numero)), vb::Variant(tipo)});
    }
    static std::string Incorrectas() {
        std::string r;
        for (const auto& l : vexa::EstadoProcesoActual().Incorrectas) r += l + "\n";
        return r;
    }
    static long Exitos() {
        const auto& c = vexa::EstadoProcesoActual().Correctas;
        return std::count(c.begin(), c.end(), "          ... éxito.");
    }

    // The folders this workstation keeps in mind for the gin, as its settings hold them.
    static std::set<std::string> Recordadas() {
        std::set<std::string> r;
        for (const auto& [clave, valor] :
             ventanas::GetAllSettings(configuracion::AplicacionConfiguracion, "CarpetasPaquetes01"))
            r.insert(valor);
        return r;
    }
    std::filesystem::path FicheroConfiguracion() {
        return std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "VEXADesmotadora2017.ini";
    }

    // Every listing counted by folder.
    struct Miradas {
        std::mutex m;
        std::map<std::string, int> veces;
        int De(const std::filesystem::path& c) {
            std::lock_guard<std::mutex> g(m);
            return veces[c.string()];
        }
    };
    std::shared_ptr<Miradas> ContarMiradas() {
        auto miradas = std::make_shared<Miradas>();
        auto& disco = vexa::DiscoPaquetes();
        disco.Listar = [real = disco.Listar, miradas](const std::filesystem::path& c) {
            {
                std::lock_guard<std::mutex> g(miradas->m);
                ++miradas->veces[c.string()];
            }
            return real(c);
        };
        return miradas;
    }

    std::chrono::milliseconds esperaAntes{};
};

// Twelve folders kept in mind (keys "1" to "12", which the settings give back as "1", "10", "11", "2",
// ...): a look that changes nothing leaves the settings file as it was. A folder out of reach is kept
// while a package recorded in the gin file names it, and forgotten when none does, so it is looked at
// no more.
TEST_F(ComprobacionPaquetes, LasCarpetasRecordadasNoReescribenLaConfiguracionYSeOlvidanLasQueNadieNombra) {
    const auto red = base.Carpeta() / "red";  // never made: every folder under it is out of reach
    std::vector<std::filesystem::path> anotadas, sueltas;
    for (int i = 1; i <= 10; ++i) {
        anotadas.push_back(red / ("anotada" + std::to_string(i)));
        Anotado("02", i, anotadas.back(), true);
    }
    for (int i = 1; i <= 3; ++i) sueltas.push_back(red / ("suelta" + std::to_string(i)));
    // Kept in a mixed order, as many runs over a campaign leave them.
    std::vector<std::filesystem::path> guardadas;
    for (std::size_t i = 0; i < anotadas.size(); ++i) {
        guardadas.push_back(anotadas[i]);
        if (i < sueltas.size()) guardadas.push_back(sueltas[i]);
    }
    for (std::size_t i = 0; i < guardadas.size(); ++i)
        ventanas::SaveSetting(configuracion::AplicacionConfiguracion, "CarpetasPaquetes01",
                              std::to_string(i + 1), guardadas[i].string());
    const auto miradas = ContarMiradas();

    EXPECT_FALSE(vexa::RecuperarFicherosPaquete()) << Incorrectas();
    std::set<std::string> esperadas{carpetaPaquetes.string(), Exportacion().string()};
    for (const auto& c : anotadas) esperadas.insert(c.string());
    EXPECT_EQ(Recordadas(), esperadas);
    for (const auto& c : sueltas) EXPECT_EQ(miradas->De(c), 1) << c;

    // Nothing changes at the next looks: the file is not written again, and what was forgotten is not
    // looked at.
    const auto ini = FicheroConfiguracion();
    ASSERT_TRUE(std::filesystem::exists(ini));
    const auto antes = std::filesystem::last_write_time(ini) - std::chrono::hours(1);
    std::filesystem::last_write_time(ini, antes);
    for (int vez = 0; vez < 2; ++vez) EXPECT_FALSE(vexa::RecuperarFicherosPaquete()) << Incorrectas();
    EXPECT_EQ(std::filesystem::last_write_time(ini), antes) << "the settings file was written again";
    EXPECT_EQ(Recordadas(), esperadas);
    for (const auto& c : sueltas) EXPECT_EQ(miradas->De(c), 1) << c;
    EXPECT_EQ(miradas->De(anotadas[9]), 3);

    // The packages of a folder undone or moved elsewhere: nothing names it any more, and it goes too.
    vexa::ConexionBD->Execute("DELETE FROM Ficheros_Paquetes WHERE Numero_Paquete = 10");
    EXPECT_FALSE(vexa::RecuperarFicherosPaquete()) << Incorrectas();
    esperadas.erase(anotadas[9].string());
    EXPECT_EQ(Recordadas(), esperadas);
}

// Remembered folders that never answer, more of them than the workers that look: the next check still
// looks at the folders files go to now, once each, before those left waiting by the check before.
TEST_F(ComprobacionPaquetes, CarpetasQueNoRespondenNoRetienenLaMiradaDeLasActualesEnLaSiguiente) {
    std::vector<std::filesystem::path> muertas;
    for (int i = 1; i <= 40; ++i) {
        muertas.push_back(base.Carpeta() / "red" / ("muerta" + std::to_string(i)));
        Anotado("01", i, muertas.back(), true);
        ventanas::SaveSetting(configuracion::AplicacionConfiguracion, "CarpetasPaquetes01", std::to_string(i),
                              muertas.back().string());
    }
    ventanas::SaveSetting(configuracion::AplicacionConfiguracion, "Paquetes", "SegundosEsperaCarpetas", "0");
    auto& disco = vexa::DiscoPaquetes();
    const auto real = disco.Listar;
    auto suelta = std::make_shared<std::promise<void>>();
    std::shared_future<void> soltada = suelta->get_future().share();
    const std::set<std::string> nombres = [&] {
        std::set<std::string> r;
        for (const auto& c : muertas) r.insert(c.string());
        return r;
    }();
    disco.Listar = [real, soltada, nombres](const std::filesystem::path& p) {
        if (nombres.count(p.string())) soltada.wait();
        return real(p);
    };
    const auto miradas = ContarMiradas();
    // Time enough for a folder that answers at once, on a busy machine.
    vexa::EsperaCarpetasPaquetes() = std::chrono::seconds(2);
    for (int vez = 1; vez <= 2; ++vez) {
        vexa::ReiniciarEstadoProceso();
        vexa::RecuperarFicherosPaquete();
        EXPECT_EQ(miradas->De(carpetaPaquetes), vez) << "check " << vez;
    }
    suelta->set_value();
    disco.Listar = real;
}

// Packages recorded in folders that fail at once: one text per folder, whatever number of packages it
// names, by runs of consecutive numbers, with how each type's are made again; told once. A folder that
// can be looked at still gets one text per package missing from it.
TEST_F(ComprobacionPaquetes, UnaCarpetaInaccesibleSeDiceEnUnSoloTextoConSusPaquetesPorTramos) {
    const auto a = base.Carpeta() / "red" / "a";
    const auto b = base.Carpeta() / "red" / "b";
    for (int n = 1; n <= 40; ++n) Anotado("02", n, a, false);
    Anotado("04", 3, a, false);
    Anotado("10", 5, a, false);
    Anotado("10", 6, a, false);
    Anotado("02", 41, b, false);
    Anotado("02", 42, carpetaPaquetes, false);  // reachable, and its file is not there
    Contar("02", 45);
    Contar("04", 3);
    Contar("10", 6);

    const auto r = vexa::RecuperarFicherosPaquete();
    ASSERT_EQ(r.Avisos.size(), 3u) << Incorrectas();
    EXPECT_EQ(vexa::EstadoProcesoActual().Incorrectas.size(), 3u) << Incorrectas();
    const auto texto = [&r](const std::string& que) {
        for (const auto& aviso : r.Avisos)
            if (aviso.find(que) != std::string::npos) return aviso;
        return std::string();
    };
    const std::string deA = texto(a.string() + ",");
    ASSERT_FALSE(deA.empty()) << Incorrectas();
    EXPECT_EQ(
        deA,
        "Los ficheros de 43 paquetes que constan como hechos (X0200001.E01 a X0200040.E01 y X0400003.E01; "
        "ficheros diarios X1000005.E01 a X1000006.E01) no están con su nombre en ninguna de las "
        "carpetas de paquetes conocidas: la carpeta " +
            a.string() + ", donde se escribieron, no está accesible desde este puesto (" +
            vb::MotivoSistema(ENOENT) +
            "). Si quedaron allí, tomarán su nombre al abrir la ventana de paquetes en un puesto que "
            "llegue a esa carpeta; si los necesita antes o no aparecen, para los paquetes de tipo 02, "
            "deshaga con \"Borrar\" en la ventana de paquetes, uno tras otro y en este orden, los 45 "
            "paquetes del X0200045.E01 al X0200001.E01, uno a uno y de mayor a menor (\"Borrar\" "
            "deshace sólo el último paquete de su tipo; los documentos de todos ellos vuelven a quedar "
            "pendientes), y exporte de nuevo: un paquete X0200001.E01 los llevará todos. Para los "
            "paquetes de tipo 04, deshaga el paquete con \"Borrar\" en la ventana de paquetes y "
            "expórtelo de nuevo. Para los ficheros diarios, rehaga cada fichero diario en la ventana "
            "\"Cierre Del Día\": elija su día y pulse \"Ver\" (Rehacer envío).");
    // A folder with one package says it as that package's own text.
    EXPECT_EQ(texto(b.string() + ","), vexa::TextoFicheroNoEncontrado(b / "X0200041.E01", ENOENT, 45));
    EXPECT_EQ(texto(carpetaPaquetes.string() + ","),
              vexa::TextoFicheroNoEncontrado(carpetaPaquetes / "X0200042.E01", 0, 45));
    EXPECT_EQ(Numero("SELECT Count(*) FROM Ficheros_Paquetes WHERE Avisado = 0"), 0);

    vexa::ReiniciarEstadoProceso();
    EXPECT_FALSE(vexa::RecuperarFicherosPaquete()) << "told once\n" << Incorrectas();
}

// The export's own folder is looked at as the check looks at its folders: one that does not answer, or
// fails as a network disk does, is said to be silent and holds the export no longer than the wait; a
// folder that does not exist is still said to be missing; once it answers, the package is made.
TEST_F(ComprobacionPaquetes, LaCarpetaDelPaqueteQueNoRespondeSeDiceSinDetenerElPrograma) {
    Bala("00001");
    // Time enough for a folder that answers at once, on a busy machine.
    vexa::EsperaCarpetasPaquetes() = std::chrono::seconds(2);
    auto& disco = vexa::DiscoPaquetes();
    const auto real = disco.Listar;
    const auto rechazado = [&](const std::string& caso) {
        EXPECT_EQ(Contador("02"), 0) << caso;
        EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Paquete <> 0"), 0) << caso;
        EXPECT_FALSE(std::filesystem::exists(carpetaPaquetes / "X0200001.E01")) << caso;
        EXPECT_NE(Incorrectas().find("El paquete X0200001.E01 no queda registrado y no se ha enviado nada."),
                  std::string::npos)
            << caso << "\n"
            << Incorrectas();
    };

    // A network disk that gives up at once.
    disco.Listar = [real, c = carpetaPaquetes](const std::filesystem::path& p) {
        if (p == c) return vexa::ListadoCarpeta{ETIMEDOUT, {}};
        return real(p);
    };
    EXPECT_FALSE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()));
    EXPECT_NE(Incorrectas().find("   La carpeta " + carpetaPaquetes.string() + " no responde (" +
                                 vb::MotivoSistema(ETIMEDOUT) + "): puede estar en otro equipo"),
              std::string::npos)
        << Incorrectas();
    EXPECT_NE(Incorrectas().find("   Compruebe que este puesto llega a ella y vuelva a exportar el paquete."),
              std::string::npos)
        << Incorrectas();
    EXPECT_EQ(Incorrectas().find("No existe la carpeta"), std::string::npos) << Incorrectas();
    rechazado("no contesta");

    // A folder that is not there is missing, as before.
    vexa::ReiniciarEstadoProceso();
    disco.Listar = real;
    const auto noHay = base.Carpeta() / "nohay";
    vexa::ConexionBD->Execute("UPDATE Configuracion_VEXA_Desmotadora SET Directorio_FicherosIMPEXP=?",
                              {vb::Variant(noHay.string())});
    Configurar();
    EXPECT_FALSE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()));
    EXPECT_NE(Incorrectas().find("No existe la carpeta " + noHay.string()), std::string::npos)
        << Incorrectas();
    EXPECT_EQ(Incorrectas().find("no responde"), std::string::npos) << Incorrectas();
    vexa::ConexionBD->Execute("UPDATE Configuracion_VEXA_Desmotadora SET Directorio_FicherosIMPEXP=?",
                              {vb::Variant(carpetaPaquetes.string())});
    Configurar();

    // A folder that never answers while it is looked at.
    vexa::ReiniciarEstadoProceso();
    auto suelta = std::make_shared<std::promise<void>>();
    std::shared_future<void> soltada = suelta->get_future().share();
    disco.Listar = [real, soltada, c = carpetaPaquetes](const std::filesystem::path& p) {
        if (p == c) soltada.wait();
        return real(p);
    };
    vexa::EsperaCarpetasPaquetes() = std::chrono::milliseconds(20);
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_FALSE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()));
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));
    EXPECT_NE(Incorrectas().find("   La carpeta " + carpetaPaquetes.string() +
                                 " no responde: puede estar en otro equipo o en un disco de red que ahora no "
                                 "contesta."),
              std::string::npos)
        << Incorrectas();
    EXPECT_EQ(Incorrectas().find("No existe la carpeta"), std::string::npos) << Incorrectas();
    rechazado("sin respuesta");

    // It answers: the same export makes the package.
    suelta->set_value();
    vexa::EsperaCarpetasPaquetes() = std::chrono::seconds(10);
    vexa::ReiniciarEstadoProceso();
    EXPECT_TRUE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico())) << Incorrectas();
    EXPECT_TRUE(std::filesystem::is_regular_file(carpetaPaquetes / "X0200001.E01"));
    EXPECT_EQ(Contador("02"), 1);
}

// The daily file's folder is looked at as the package folder is: one that fails as a network disk does,
// or never answers, is told in the box and the status window as silent, holds the close no longer than
// the wait and records nothing; once it answers, the same daily file is sent.
TEST_F(ComprobacionPaquetes, LaCarpetaDelFicheroDiarioQueNoRespondeSeDiceSinDetenerElPrograma) {
    Insertar("Cierre_del_Dia",
             {{"Fecha_Cierre", vb::Variant(F(14, 10))}, {"Numero_Paquete_SSCC", vb::Variant(0L)}});
    auto& disco = vexa::DiscoPaquetes();
    const auto real = disco.Listar;
    auto suelta = std::make_shared<std::promise<void>>();
    std::shared_future<void> soltada = suelta->get_future().share();
    struct Caso {
        const char* nombre;
        std::function<vexa::ListadoCarpeta(const std::filesystem::path&)> listar;
        std::string motivo;
    };
    const std::string resto = ": puede estar en otro equipo o en un disco de red que ahora no contesta.";
    const std::string salida = "Compruebe que este puesto llega a ella y vuelva a enviar el fichero diario.";
    const Caso casos[] = {
        {"fails at once",
         [real, c = Exportacion()](const std::filesystem::path& p) {
             return p == c ? vexa::ListadoCarpeta{ETIMEDOUT, {}} : real(p);
         },
         "La carpeta " + Exportacion().string() + " no responde (" + vb::MotivoSistema(ETIMEDOUT) + ")" +
             resto},
        {"never answers",
         [real, soltada, c = Exportacion()](const std::filesystem::path& p) {
             if (p == c) soltada.wait();
             return real(p);
         },
         "La carpeta " + Exportacion().string() + " no responde" + resto},
    };
    vexa::EsperaCarpetasPaquetes() = std::chrono::milliseconds(20);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vexa::ReiniciarEstadoProceso();
        ui->OlvidarInteracciones();
        disco.Listar = c.listar;
        const auto inicio = std::chrono::steady_clock::now();
        EXPECT_FALSE(vexa::ExportarFicheroDiario());
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));
        // The status window takes it a sentence a line; the box whole.
        EXPECT_NE(Incorrectas().find("   " + c.motivo + "\n   " + salida + "\n"), std::string::npos)
            << Incorrectas();
        EXPECT_NE(Incorrectas().find("El fichero diario X1000001.E01 no queda registrado como enviado"),
                  std::string::npos)
            << Incorrectas();
        EXPECT_EQ(Incorrectas().find("No existe la carpeta"), std::string::npos) << Incorrectas();
        const auto vistas = ui->Interacciones();
        ASSERT_FALSE(vistas.empty());
        EXPECT_NE(vistas.back().texto.find(c.motivo + " " + salida), std::string::npos)
            << vistas.back().texto;
        EXPECT_EQ(Contador("10"), 0);
        EXPECT_EQ(Numero("SELECT Numero_Paquete_SSCC FROM Cierre_del_Dia"), 0);
        EXPECT_FALSE(std::filesystem::exists(Exportacion() / "X1000001.E01"));
    }
    // It answers: the same close is sent.
    suelta->set_value();
    disco.Listar = real;
    vexa::EsperaCarpetasPaquetes() = std::chrono::seconds(10);
    vexa::ReiniciarEstadoProceso();
    EXPECT_TRUE(vexa::ExportarFicheroDiario()) << Incorrectas();
    EXPECT_TRUE(std::filesystem::is_regular_file(Exportacion() / "X1000001.E01"));
    EXPECT_EQ(Contador("10"), 1);
}

// A single package and the daily file refused at their end by a full disk, exported from the package
// window: no part of them is shown as a success, and the list shows the counter the database keeps;
// the same export once the disk has room says "éxito" once.
TEST_F(ComprobacionPaquetes, UnEnvioRechazadoAlFinalNoMuestraExitosYLaListaQuedaComoLaBase) {
    Bala("00001");
    Insertar("Cierre_del_Dia",
             {{"Fecha_Cierre", vb::Variant(F(14, 10))}, {"Numero_Paquete_SSCC", vb::Variant(0L)}});
    auto f = std::make_unique<vexa::frmPaquetes>();
    f->tipopaquete = 1;
    f->Load();
    auto& g = *f->grdPaquetes;
    const auto elegir = [&g](const std::string& tipo) {
        const int c = g.ColumnaPorNombre("NumeroPaquete");
        for (int fila = 0; fila < g.Filas(); ++fila)
            if (g.TextoCelda(fila, c) == tipo) {
                g.FilaActual(fila);
                g.LimpiarSeleccionFilas();
                return true;
            }
        return false;
    };
    const auto ultimo = [&g] { return g.TextoCelda(g.FilaActual(), g.ColumnaPorNombre("Ultimo")); };
    for (const std::string tipo : {"02", "10"}) {
        SCOPED_TRACE(tipo);
        ASSERT_TRUE(elegir(tipo));
        vexa::ReiniciarEstadoProceso();
        vexa::DiscoPaquetes().Sincronizar = [](const auto&) { return ENOSPC; };
        f->Lista().Pulsar("Añadir");
        vexa::RestablecerDiscoPaquetes();
        EXPECT_NE(Incorrectas().find("Libere espacio en ese disco"), std::string::npos) << Incorrectas();
        EXPECT_EQ(Exitos(), 0);
        EXPECT_EQ(Contador(tipo), 0);
        EXPECT_EQ(ultimo(), "00000");

        vexa::ReiniciarEstadoProceso();
        f->Lista().Pulsar("Añadir");
        EXPECT_EQ(Contador(tipo), 1) << Incorrectas();
        EXPECT_EQ(Exitos(), 1);
        EXPECT_EQ(ultimo(), "00001");
    }
}

// Parties packages are made here and imported too, on one counter. The last one undone from the
// package window: "Fecha Último" shows the date of the package that remains, an imported one's too, and
// none once none remains.
TEST_F(ComprobacionPaquetes, DeshacerUnPaqueteDejaLaFechaDelQueQuedaAunqueSeImportara) {
    // A parties package as the authority sends it: its header carries the campaign before the gin's.
    const auto importar = [this](int numero, vb::Fecha fecha, const std::string& nif,
                                 const std::string& apellido) {
        const std::string n = vb::Format(vb::Variant(static_cast<std::int32_t>(numero)), "00000");
        const std::string sc = LineaSC(1, Bloque(apellido, "SOL", "LUIS", " " + nif));
        const std::string nombre = "X06" + n + ".E01";
        {
            std::ofstream out(carpetaPaquetes / nombre, std::ios::binary);
            out << vexa::FormarLinea(vexa::Diseno("IP"), {{"codigo", "IP"},
                                                          {"tipo", "06"},
                                                          {"paquete", n},
                                                          {"campana", "22"},
                                                          {"factoria", "01"},
                                                          {"fecha", vb::Variant(fecha)},
                                                          {"documentos", vb::Variant(1L)}})
                << "\r\n"
                << vb::ACp1252(sc) << "\r\n";
        }
        vexa::ReiniciarEstadoProceso();
        vexa::AbrirPaquete(carpetaPaquetes.string(), nombre);
        ASSERT_EQ(Contador("06"), numero) << Incorrectas();
    };
    importar(1, F(10, 10), "12345678Z", "PEÑA");
    importar(2, F(12, 10), "66666666Q", "MORA");

    auto f = std::make_unique<vexa::frmPaquetes>();
    f->tipopaquete = 1;
    f->Load();
    auto& g = *f->grdPaquetes;
    const int tipos = g.ColumnaPorNombre("NumeroPaquete");
    int fila = 0;
    while (fila < g.Filas() && g.TextoCelda(fila, tipos) != "06") ++fila;
    ASSERT_LT(fila, g.Filas());
    g.FilaActual(fila);
    g.LimpiarSeleccionFilas();
    const auto celdas = [&g] {
        return g.TextoCelda(g.FilaActual(), g.ColumnaPorNombre("Ultimo")) + " " +
               g.TextoCelda(g.FilaActual(), g.ColumnaPorNombre("FechaUltimo"));
    };
    EXPECT_EQ(celdas(), "00002 12/10/2023");

    // Exported here, then undone: the imported package before it shows its date again.
    ASSERT_TRUE(vexa::ExportarPaquete("06", vexa::ParametrosPaqueteUnico())) << Incorrectas();
    EXPECT_EQ(celdas(), "00003 15/10/2023");
    for (const char* queda : {"00002 12/10/2023", "00001 10/10/2023", "00000 "}) {
        ui->ResponderMsgBox(ventanas::vbYes);
        // The exported package's file is set aside first, after its own question.
        if (std::string(queda) == "00002 12/10/2023") ui->ResponderMsgBox(ventanas::vbYes);
        f->Lista().Pulsar("Borrar");
        EXPECT_EQ(celdas(), queda);
    }
    EXPECT_EQ(ui->RespuestasPendientes(), 0u);
}

}  // namespace
}  // namespace pruebas

namespace pruebas {
namespace {

// A folder whose look-ups answer late, as a slow network share does, is waited for as long as it needs
// (the workstation's setting), the status window saying so and its button reading "Cancelar": the package
// and the daily file are made once it answers. The clerk who stops waiting is told what to do, the
// configuration's other folder among it for a package; nothing is recorded.
TEST_F(ComprobacionPaquetes, UnaCarpetaLentaSeEsperaYSePuedeDejarDeEsperar) {
    ventanas::SaveSetting(configuracion::AplicacionConfiguracion, "Paquetes", "SegundosEsperaCarpetas", "60");
    vexa::EsperaCarpetasPaquetes() = std::chrono::milliseconds(20);
    vexa::InstalarVentanaEstadoProceso();
    // How the clerk stops waiting, at the second wait: every way out of the status window stops the wait
    // and leaves the window with its lines.
    using Dejar = std::function<void(vexa::frmEstadoProceso&)>;
    const Dejar conElBoton = [](vexa::frmEstadoProceso& v) { v.cmdAceptar->click(); };
    const Dejar conEsc = [](vexa::frmEstadoProceso& v) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        QApplication::sendEvent(&v, &esc);
    };
    const Dejar conElCierre = [](vexa::frmEstadoProceso& v) {
        QCloseEvent cierre;
        QApplication::sendEvent(&v, &cierre);
    };
    struct Caso {
        const char* nombre;
        bool diario;
        Dejar dejar;  // empty: the folder answers at the third wait
    };
    const Caso casos[] = {{"paquete que responde tarde", false, {}},
                          {"paquete: el empleado deja de esperar", false, conElBoton},
                          {"paquete: Esc deja de esperar", false, conEsc},
                          {"paquete: el cierre de la ventana deja de esperar", false, conElCierre},
                          {"diario que responde tarde", true, {}},
                          {"diario: el empleado deja de esperar", true, conElBoton},
                          {"diario: Esc deja de esperar", true, conEsc}};
    auto& disco = vexa::DiscoPaquetes();
    const auto real = disco.Listar;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        SinEnvios();
        const auto carpeta = c.diario ? Exportacion() : carpetaPaquetes;
        const auto fichero = carpeta / (c.diario ? "X1000001.E01" : "X0200001.E01");
        // Each look at the folder answers once the program has waited three times more.
        auto suelta = std::make_shared<std::promise<void>>();
        std::shared_future<void> soltada = suelta->get_future().share();
        disco.Listar = [real, soltada, carpeta](const std::filesystem::path& p) {
            if (p == carpeta) soltada.wait();
            return real(p);
        };
        int esperas = 0;
        std::string boton;
        vexa::AlEsperarCarpetas() = [&] {
            ++esperas;
            boton = vexa::VentanaEstadoProceso()->cmdAceptar->text().toStdString();
            if (c.dejar && esperas == 2) c.dejar(*vexa::VentanaEstadoProceso());
            if (!c.dejar && esperas == 3) suelta->set_value();
        };
        const bool hecho = c.diario ? vexa::ExportarFicheroDiario()
                                    : vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico());
        vexa::AlEsperarCarpetas() = [] {};
        if (c.dejar) suelta->set_value();
        // The window stayed, with the wait it told.
        ASSERT_NE(vexa::VentanaEstadoProceso(), nullptr);
        EXPECT_TRUE(vexa::VentanaEstadoProceso()->isVisible());
        disco.Listar = real;
        EXPECT_GE(esperas, c.dejar ? 2 : 3);
        EXPECT_EQ(boton, "Cancelar");
        const auto& correctas = vexa::EstadoProcesoActual().Correctas;
        EXPECT_TRUE(std::any_of(correctas.begin(), correctas.end(), [&](const std::string& l) {
            return l ==
                   " La carpeta " + carpeta.string() +
                       " tarda en responder: se le espera (pulse \"Cancelar\" para dejar de esperar) ...";
        }));
        // The wait's line is ended by how it went.
        EXPECT_NE(
            std::find(correctas.begin(), correctas.end(),
                      c.dejar ? "          ... se dejó de esperar a ella." : "          ... ha respondido."),
            correctas.end())
            << ::testing::PrintToString(correctas);
        EXPECT_EQ(hecho, !c.dejar) << Incorrectas();
        EXPECT_EQ(std::filesystem::is_regular_file(fichero), !c.dejar) << Incorrectas();
        EXPECT_EQ(Contador(c.diario ? "10" : "02"), c.dejar ? 0 : 1);
        if (c.dejar) {
            EXPECT_NE(Incorrectas().find("Se dejó de esperar a la carpeta " + carpeta.string() +
                                         ", que aún no había respondido."),
                      std::string::npos)
                << Incorrectas();
            EXPECT_EQ(Incorrectas().find("Directorio Ficheros Imp. / Exp.") != std::string::npos, !c.diario)
                << Incorrectas();
        } else {
            EXPECT_EQ(Incorrectas().find("no responde"), std::string::npos) << Incorrectas();
        }
    }
    vexa::AlEsperarCarpetas() = [] { QCoreApplication::processEvents(); };
}

// A package folder every look at which answers late, as a slow network share does: each look answers
// only once the program waits for it beyond the check's short wait (the turns of the wait stand in for
// the time it takes, so nothing here sleeps). It is used, not refused: a package exported alone and
// with the package window's "Añadir", and the daily file at its first try, each with the wait told in
// the status window; a finished daily file left hidden there takes its name.
TEST_F(ComprobacionPaquetes, UnaCarpetaQueRespondeTardeCadaVezSeUsa) {
    ventanas::SaveSetting(configuracion::AplicacionConfiguracion, "Paquetes", "SegundosEsperaCarpetas", "60");
    vexa::EsperaCarpetasPaquetes() = std::chrono::milliseconds(20);
    vexa::InstalarVentanaEstadoProceso();
    // The wait's turns, and the looks waiting for them.
    struct Lentitud {
        std::mutex m;
        std::condition_variable cv;
        long turno = 0;
    };
    const auto lenta = std::make_shared<Lentitud>();
    const auto soltar = [lenta](long turnos) {
        {
            std::lock_guard<std::mutex> g(lenta->m);
            lenta->turno += turnos;
        }
        lenta->cv.notify_all();
    };
    auto& disco = vexa::DiscoPaquetes();
    const auto real = disco.Listar;
    // A listing where each look at `lentas` answers at the wait's next turn.
    const auto tarde = [real, lenta](std::set<std::string> lentas) {
        return [real, lenta, lentas](const std::filesystem::path& p) {
            if (lentas.count(p.string()) != 0) {
                std::unique_lock<std::mutex> l(lenta->m);
                const long hasta = lenta->turno + 1;
                lenta->cv.wait(l, [&] { return lenta->turno >= hasta; });
            }
            return real(p);
        };
    };
    const auto listarTarde = tarde({carpetaPaquetes.string(), Exportacion().string()});
    vexa::AlEsperarCarpetas() = [soltar] { soltar(1); };
    struct Caso {
        const char* nombre;
        std::function<void()> antes;  // done while the folders answer at once
        std::function<bool()> hacer;
        std::filesystem::path fichero;  // what the folder holds after it
        std::string tipo;
        long contador;
    };
    std::unique_ptr<vexa::frmPaquetes> ventana;
    const auto anadir = [&ventana](const std::string& tipo) {
        ventana = std::make_unique<vexa::frmPaquetes>();
        ventana->tipopaquete = 1;
        ventana->Load();
        auto& g = *ventana->grdPaquetes;
        const int c = g.ColumnaPorNombre("NumeroPaquete");
        for (int fila = 0; fila < g.Filas(); ++fila)
            if (g.TextoCelda(fila, c) == tipo) {
                g.FilaActual(fila);
                g.LimpiarSeleccionFilas();
            }
        vexa::ReiniciarEstadoProceso();
        ventana->Lista().Pulsar("Añadir");
        return vexa::EstadoProcesoActual().Incorrectas.empty();
    };
    const auto exportar02 = [] { return vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()); };
    const std::vector<Caso> casos{
        {"paquete", {}, exportar02, carpetaPaquetes / "X0200001.E01", "02", 1},
        {"\"Añadir\" de la ventana de paquetes",
         {},
         [&anadir] { return anadir("02"); },
         carpetaPaquetes / "X0200001.E01",
         "02",
         1},
        {"fichero diario",
         {},
         [] { return vexa::ExportarFicheroDiario(); },
         Exportacion() / "X1000001.E01",
         "10",
         1},
        {"Borrar", [&exportar02] { ASSERT_TRUE(exportar02()); },
         [this] {
             ui->ResponderMsgBox(ventanas::vbYes);
             return vexa::BorrarUltimosPaquetes({"02"});
         },
         carpetaPaquetes / "Deshecho.X0200001.E01.txt", "02", 0},
    };
    const auto empezar = [&] {
        ventana.reset();
        disco.Listar = real;
        SinEnvios();
    };
    const auto esperaDicha = [](const std::filesystem::path& carpeta) {
        const auto& correctas = vexa::EstadoProcesoActual().Correctas;
        return std::any_of(correctas.begin(), correctas.end(), [&](const std::string& l) {
            return l ==
                   " La carpeta " + carpeta.string() +
                       " tarda en responder: se le espera (pulse \"Cancelar\" para dejar de esperar) ...";
        });
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        empezar();
        if (c.antes) c.antes();
        vexa::ReiniciarEstadoProceso();
        disco.Listar = listarTarde;
        const bool hecho = c.hacer();
        EXPECT_TRUE(hecho) << Incorrectas();
        EXPECT_TRUE(esperaDicha(c.fichero.parent_path()))
            << ::testing::PrintToString(vexa::EstadoProcesoActual().Correctas);
        EXPECT_TRUE(std::filesystem::is_regular_file(c.fichero));
        EXPECT_EQ(Contador(c.tipo), c.contador);
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
        for (const auto& m : ui->Mensajes())
            EXPECT_EQ(m.texto.find("no se ha podido mirar"), std::string::npos) << m.texto;
        EXPECT_EQ(Incorrectas().find("no responde"), std::string::npos) << Incorrectas();
    }

    // A daily file finished and recorded, whose rename to its own name failed: the next look at the slow
    // folder, as the package window opens, gives it its name.
    empezar();
    disco.Renombrar = [real = disco.Renombrar](const auto& de, const auto& a) {
        return a.filename().string().front() == '.' ? real(de, a) : EACCES;
    };
    EXPECT_TRUE(vexa::ExportarFicheroDiario()) << Incorrectas();
    vexa::RestablecerDiscoPaquetes();
    disco.Listar = listarTarde;
    ASSERT_TRUE(std::filesystem::is_regular_file(vexa::RutaTerminada(Exportacion() / "X1000001.E01")));
    vexa::ReiniciarEstadoProceso();
    const auto r = vexa::RecuperarFicherosPaquete();
    EXPECT_EQ(r.Nombrados, std::vector<std::filesystem::path>{Exportacion() / "X1000001.E01"})
        << Incorrectas();
    EXPECT_TRUE(std::filesystem::is_regular_file(Exportacion() / "X1000001.E01"));
    EXPECT_TRUE(esperaDicha(Exportacion()));

    // A package finished but unnamed in a folder that is now reached by another name, one the disk
    // calls another folder (a network mount): what becomes of the leftover found under the new name is
    // decided by the slow folder its package was recorded in, which is waited for; then it takes its name.
    empezar();
    disco.Renombrar = [real = disco.Renombrar](const auto& de, const auto& a) {
        return a.filename().string().front() == '.' ? real(de, a) : EACCES;
    };
    EXPECT_TRUE(exportar02()) << Incorrectas();
    vexa::RestablecerDiscoPaquetes();
    const auto otroNombre = base.Carpeta() / "otro-nombre";
    std::filesystem::create_directories(otroNombre);
    const auto oculto = vexa::RutaTerminada(carpetaPaquetes / "X0200001.E01");
    std::filesystem::rename(oculto, otroNombre / oculto.filename());
    vexa::ConexionBD->Execute("UPDATE Configuracion_VEXA_Desmotadora SET Directorio_FicherosIMPEXP=?",
                              {vb::Variant(otroNombre.string())});
    Configurar();
    // Only the recorded folder is slow, and the others have time to answer at once on a busy machine, so
    // no other folder's wait gives it the turn it answers at.
    disco.Listar = tarde({carpetaPaquetes.string()});
    vexa::EsperaCarpetasPaquetes() = std::chrono::milliseconds(500);
    vexa::ReiniciarEstadoProceso();
    const auto nombrado = vexa::RecuperarFicherosPaquete();
    vexa::EsperaCarpetasPaquetes() = std::chrono::milliseconds(20);
    EXPECT_EQ(nombrado.Nombrados, std::vector<std::filesystem::path>{otroNombre / "X0200001.E01"})
        << Incorrectas();
    EXPECT_TRUE(std::filesystem::is_regular_file(otroNombre / "X0200001.E01"));
    EXPECT_TRUE(esperaDicha(carpetaPaquetes));
    EXPECT_TRUE(nombrado.Avisos.empty()) << ::testing::PrintToString(nombrado.Avisos);
    vexa::ConexionBD->Execute("UPDATE Configuracion_VEXA_Desmotadora SET Directorio_FicherosIMPEXP=?",
                              {vb::Variant(carpetaPaquetes.string())});
    Configurar();

    // "Borrar" whose clerk stops waiting for the folder: the question says so, and "No" undoes nothing.
    empezar();
    ASSERT_TRUE(exportar02());
    vexa::ReiniciarEstadoProceso();
    disco.Listar = listarTarde;
    vexa::AlEsperarCarpetas() = [] { vexa::VentanaEstadoProceso()->cmdAceptar->click(); };
    ui->ResponderMsgBox(ventanas::vbNo);
    EXPECT_FALSE(vexa::BorrarUltimosPaquetes({"02"}));
    ASSERT_FALSE(ui->Mensajes().empty());
    EXPECT_NE(ui->Mensajes().back().texto.find("- la carpeta " + carpetaPaquetes.string() +
                                               " no se ha podido mirar (se dejó de esperar a ella)"),
              std::string::npos)
        << ui->Mensajes().back().texto;
    EXPECT_EQ(Contador("02"), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(carpetaPaquetes / "X0200001.E01"));

    ventana.reset();
    // Every look still waiting answers, so that no worker outlives the test's folders.
    vexa::AlEsperarCarpetas() = [] { QCoreApplication::processEvents(); };
    soltar(1000000);
}

}  // namespace
}  // namespace pruebas
