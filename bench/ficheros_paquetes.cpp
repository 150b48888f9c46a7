// The check of the recorded package files: what the package window runs as it opens, and every
// export and daily file before it starts. A gin with 2 000 (then 4 000) recorded packages, a fifth of
// them in a network folder, still to be seen under their name; the folder's look-up goes through the
// disk seam of the package files, which makes it fail after 100 ms ("lenta") or never answer
// ("muerta"). Each figure is the median of the rounds, beside the same act with every folder local.
// Goals: the check ≤ 0.5 s whatever the folder does (83.5 s before), the export and the daily file
// within 0.5 s of their time with local folders, the check flat from 2 000 to 4 000 packages, and one
// look at the disk per distinct folder per check.
// The run never reads nor writes the settings of whoever runs it: every gin has a home of its own
// (HOME and XDG_*_HOME in a temporary folder), so its settings hold only what its own checks wrote.
// The flatness is decided on the smallest and the largest gin prepared side by side, both warmed up,
// their checks taken in turns (the order swapped each round, each turn the fastest of 5 checks in a
// row, in processor time, which a busy machine does not lengthen): the median of the rounds' ratios, so a
// busy moment of the machine weighs on both sides of a ratio alike. Run from a Release build:
// bench_ficheros_paquetes [paquetes[,paquetes...] [vueltas [turnos]]] (default: 2000,4000 5 21)
#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

#include "BaseMedida.h"
#include "Medidas.h"
#include "configuracion/ConfiguracionLocal.h"
#include "intercambio/basCarpetasPaquetes.h"
#include "intercambio/basEstadoProceso.h"
#include "intercambio/basExportacion.h"
#include "intercambio/basFicheroDiario.h"
#include "shell/Globales.h"
#include "shell/basVEXA.h"
#include "ventanas/Configuracion.h"
#include "ventanas/ServicioUIGuion.h"

using bench::Mediana;
using bench::Segundos;
namespace fs = std::filesystem;

namespace {

// The folder this run keeps everything in, removed at its end.
fs::path Raiz() {
    static const fs::path r =
        fs::temp_directory_path() / ("bench-ficheros-paquetes-" + std::to_string(::getpid()));
    return r;
}

// Makes `casa` the home of the process: the local settings, the user's log and caches live there.
// Set before anything reads the settings, and again whenever the run turns to another gin.
void UsarCasa(const fs::path& casa) {
    for (const char* d : {"config", "datos", "cache"}) fs::create_directories(casa / d);
    setenv("HOME", casa.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (casa / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (casa / "datos").c_str(), 1);
    setenv("XDG_CACHE_HOME", (casa / "cache").c_str(), 1);
}

enum class Red { Local, Lenta, Muerta };

// Looks at the disk, counted per folder; the network folder as `red` says.
struct Disco {
    std::mutex m;
    std::map<std::string, int> miradas;
    std::atomic<Red> red{Red::Local};
    fs::path carpetaRed;
};

std::shared_ptr<Disco> Instalar(const fs::path& carpetaRed) {
    auto d = std::make_shared<Disco>();
    d->carpetaRed = carpetaRed;
    auto& disco = vexa::DiscoPaquetes();
    disco.Listar = [real = disco.Listar, d](const fs::path& c) {
        {
            std::lock_guard<std::mutex> g(d->m);
            ++d->miradas[c.string()];
        }
        if (c == d->carpetaRed) {
            const Red red = d->red;
            if (red == Red::Lenta) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return vexa::ListadoCarpeta{EHOSTDOWN, {}};
            }
            // Never answers within the run: a share whose server is gone.
            if (red == Red::Muerta) std::this_thread::sleep_for(std::chrono::seconds(600));
        }
        return real(c);
    };
    return d;
}

int Miradas(Disco& d) {
    std::lock_guard<std::mutex> g(d.m);
    int n = 0;
    for (const auto& [c, veces] : d.miradas) n += veces;
    d.miradas.clear();
    return n;
}

struct Gin {
    fs::path base, paquetes, red, casa;
    int bala = 0;
    int dia = 0;
};

// Makes `g` the gin of the process: its database open, its configuration read, its home set.
void Usar(const Gin& g) {
    if (vexa::ConexionBD) {
        vexa::LiberarObjetosCompartidos();
        vexa::ConexionBD.reset();
    }
    UsarCasa(g.casa);
    vexa::ConexionBD = std::make_unique<ado::Connection>();
    vexa::ConexionBD->Open(g.base.string());
    vexa::CrearObjetosCompartidos(*vexa::ConexionBD, 1);
    vexa::LeerConfiguracionVEXADesmotadora();
}

// Closes whatever gin is open and removes `g`'s folders.
void Soltar(const Gin& g) {
    if (vexa::ConexionBD) {
        vexa::LiberarObjetosCompartidos();
        vexa::ConexionBD.reset();
    }
    fs::remove_all(g.base.parent_path());
    fs::remove_all(g.casa);
}

// A gin whose `recorded` packages are 80 % bale packages in the package folder (seen) and 20 %
// delivery packages in the network folder, not yet seen there (the clerk already told).
Gin Preparar(int registrados) {
    Gin g;
    g.base = bench::NuevaBaseMedida("ficheros-" + std::to_string(registrados));
    g.paquetes = g.base.parent_path() / "paquetes";
    // Its own per size: a look of an earlier size that never answered is still asleep on the other.
    g.red = Raiz() / ("red-" + std::to_string(registrados)) / "paquetes";
    g.casa = Raiz() / ("casa-" + std::to_string(registrados));
    fs::create_directories(g.paquetes);
    Usar(g);
    vexa::ConexionBD->Execute("UPDATE Configuracion_VEXA_Desmotadora SET Directorio_FicherosIMPEXP=?",
                              {vb::Variant(g.paquetes.string())});
    vexa::LeerConfiguracionVEXADesmotadora();
    const int enRed = registrados / 5, locales = registrados - enRed;
    vexa::ConexionBD->BeginTrans();
    for (int n = 1; n <= registrados; ++n) {
        const bool red = n > locales;
        vexa::ConexionBD->Execute(
            "INSERT INTO Ficheros_Paquetes (Tipo_Paquete, Numero_Paquete, Carpeta, Nombrado, Avisado) VALUES "
            "(?, ?, ?, ?, ?)",
            {vb::Variant(red ? "01" : "02"), vb::Variant(static_cast<std::int32_t>(red ? n - locales : n)),
             vb::Variant((red ? g.red : g.paquetes).string()),
             vb::Variant(static_cast<std::int32_t>(red ? 0 : -1)),
             vb::Variant(static_cast<std::int32_t>(-1))});
    }
    vexa::ConexionBD->Execute("UPDATE Paquetes SET Numero_Paquete=? WHERE Tipo_Paquete='02'",
                              {vb::Variant(static_cast<std::int32_t>(locales))});
    vexa::ConexionBD->Execute("UPDATE Paquetes SET Numero_Paquete=? WHERE Tipo_Paquete='01'",
                              {vb::Variant(static_cast<std::int32_t>(enRed))});
    vexa::ConexionBD->CommitTrans();
    return g;
}

// One bale to send, and one closed day to send.
void Pendiente(Gin& g) {
    ++g.bala;
    char numero[8];
    std::snprintf(numero, sizeof numero, "%05d", g.bala);
    vexa::ConexionBD->Execute(
        "INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala, Peso_Neto, Turno_Desmotacion, "
        "Fecha_Creacion, Numero_Paquete, Numero_Paquete_SSCC) VALUES (?, '1', ?, '0', 220, 'A', ?, 0, 0)",
        {vb::Variant(30000000000.0 + g.bala), vb::Variant(std::string(numero)),
         vb::Variant(vb::DateSerial(2023, 10, 1))});
    ++g.dia;
    vexa::ConexionBD->Execute(
        "INSERT INTO Cierre_del_Dia (Id, Fecha_Cierre, Numero_Paquete_SSCC) VALUES (?, ?, 0)",
        {vb::Variant(31000000000.0 + g.dia), vb::Variant(vb::DateSerial(2023, 10, 1 + g.dia))});
}

// The check of the smallest gin beside the largest's, every folder local, both prepared and warmed up
// first, then taken in turns, each turn the least of a few checks in a row: the median of the rounds'
// ratios of processor time, and each side's medians of processor and clock time.
struct Planitud {
    double razon, menor, mayor;  // processor time
    double relojMenor, relojMayor;
};

// Processor seconds of the whole process (every thread): the work a check does, whatever time it
// spent waiting for a processor on a busy machine.
double SegundosProceso() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// The least of a few checks of `g` in a row, in processor time (and in clock time, for the reader):
// a check of a few milliseconds that the machine's scheduler held tells nothing of the check.
std::pair<double, double> UnaComprobacion(const Gin& g, int seguidas = 5) {
    Usar(g);
    double cpu = 1e9, reloj = 1e9;
    for (int v = 0; v < seguidas; ++v) {
        vexa::ReiniciarEstadoProceso();
        const double p = SegundosProceso();
        const auto t = std::chrono::steady_clock::now();
        vexa::RecuperarFicherosPaquete();
        reloj = std::min(reloj, Segundos(t));
        cpu = std::min(cpu, SegundosProceso() - p);
    }
    return {cpu, reloj};
}

Planitud MedirPlanitud(int menor, int mayor, int turnos) {
    const Gin a = Preparar(menor), b = Preparar(mayor);
    for (int v = 0; v < 3; ++v) UnaComprobacion(a), UnaComprobacion(b);
    std::vector<double> ta, tb, ra, rb, razones;
    for (int v = 0; v < turnos; ++v) {
        std::pair<double, double> x, y;
        if (v % 2) {
            y = UnaComprobacion(b);
            x = UnaComprobacion(a);
        } else {
            x = UnaComprobacion(a);
            y = UnaComprobacion(b);
        }
        ta.push_back(x.first);
        tb.push_back(y.first);
        ra.push_back(x.second);
        rb.push_back(y.second);
        razones.push_back(y.first / std::max(x.first, 1e-6));
    }
    Soltar(a);
    Soltar(b);
    return {Mediana(razones), Mediana(ta), Mediana(tb), Mediana(ra), Mediana(rb)};
}

struct Cifras {
    double comprobacion, exportacion, diario;
    int miradas;  // looks at the disk in one check
};

Cifras Medir(Gin& g, Disco& d, Red red, int vueltas) {
    d.red = red;
    std::vector<double> c, e, f;
    int miradas = 0;
    for (int v = 0; v < vueltas; ++v) {
        vexa::ReiniciarEstadoProceso();
        Miradas(d);
        auto t = std::chrono::steady_clock::now();
        vexa::RecuperarFicherosPaquete();
        c.push_back(Segundos(t));
        miradas = Miradas(d);
        Pendiente(g);
        t = std::chrono::steady_clock::now();
        if (!vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico())) {
            std::fprintf(stderr, "la exportación no se hizo\n");
            std::exit(1);
        }
        e.push_back(Segundos(t));
        t = std::chrono::steady_clock::now();
        vexa::DesactivarRehacer();
        if (!vexa::ExportarFicheroDiario()) {
            std::fprintf(stderr, "el fichero diario no se hizo\n");
            std::exit(1);
        }
        f.push_back(Segundos(t));
    }
    return {Mediana(c), Mediana(e), Mediana(f), miradas};
}

// The check with `recordadas` earlier folders of this workstation in its settings, every one there and
// holding nothing of the gin, so that the check forgets them all (the set changes once), beside the same
// check with none remembered, taken in turns in the same run: medians of clock time, and the writes of
// the settings file that one such check made (counted by the disk's own notices of the file).
struct Recordadas {
    double con, sin;
    int escrituras;
};

Recordadas MedirRecordadas(const Gin& g, int recordadas, int vueltas) {
    Usar(g);
    const std::string seccion = "CarpetasPaquetes" + vexa::ValorConfiguracion("Codigo_Factoria");
    std::vector<std::pair<std::string, std::string>> valores;
    for (int i = 0; i < recordadas; ++i) {
        const fs::path c = Raiz() / "recordadas" / std::to_string(i);
        fs::create_directories(c);
        valores.emplace_back(std::to_string(i + 1), c.string());
    }
    const fs::path ajustes = ventanas::FicheroConfiguracion(configuracion::AplicacionConfiguracion);
    const auto comprobar = [&](bool con) {
        ventanas::SaveSection(configuracion::AplicacionConfiguracion, seccion,
                              con ? valores : std::vector<std::pair<std::string, std::string>>{});
        vexa::ReiniciarEstadoProceso();
        const int avisos = inotify_init1(IN_NONBLOCK);
        inotify_add_watch(avisos, ajustes.parent_path().c_str(), IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
        const auto t = std::chrono::steady_clock::now();
        vexa::RecuperarFicherosPaquete();
        const double segundos = Segundos(t);
        // A rewrite is the file replaced by a new one (renamed over it), or written in place and closed.
        // The settings library opens the file for writing to lock it even when it writes nothing else
        // there: such a close, with no write before it, is no rewrite.
        int escrituras = 0;
        bool escrito = false;
        alignas(inotify_event) char b[1 << 16];
        for (ssize_t n; (n = read(avisos, b, sizeof b)) > 0;)
            for (char* p = b; p < b + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->len > 0 && ajustes.filename() == e->name) {
                    if (e->mask & IN_MODIFY) escrito = true;
                    if ((e->mask & IN_CLOSE_WRITE) && escrito) ++escrituras;
                    if (e->mask & IN_CLOSE_WRITE) escrito = false;
                    if (e->mask & IN_MOVED_TO) ++escrituras;
                }
                p += sizeof(inotify_event) + e->len;
            }
        close(avisos);
        return std::pair{segundos, escrituras};
    };
    std::vector<double> con, sin;
    int escrituras = 0;
    for (int v = 0; v < vueltas; ++v) {
        const auto a = comprobar(true);
        con.push_back(a.first);
        escrituras = std::max(escrituras, a.second);
        sin.push_back(comprobar(false).first);
    }
    return {Mediana(con), Mediana(sin), escrituras};
}

const char* Nombre(Red r) {
    return r == Red::Local   ? "carpetas locales"
           : r == Red::Lenta ? "red que falla a 100 ms"
                             : "red que no responde";
}

}  // namespace

int main(int argc, char** argv) {
    // Before Qt or anything else looks at the home: this run's settings are its own.
    fs::remove_all(Raiz());
    UsarCasa(Raiz() / "casa");
    QCoreApplication app(argc, argv);
    ventanas::InstalarUI(std::make_shared<ventanas::ServicioUIGuion>());
    std::vector<int> tamanos;
    {
        std::istringstream lista(argc > 1 ? argv[1] : "2000,4000");
        for (std::string t; std::getline(lista, t, ',');)
            tamanos.push_back(std::max(10, std::atoi(t.c_str())));
    }
    const int vueltas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const int turnos = argc > 3 ? std::max(1, std::atoi(argv[3])) : 21;
    std::optional<Planitud> planitud;
    if (tamanos.size() > 1) {
        planitud = MedirPlanitud(tamanos.front(), tamanos.back(), turnos);
        std::printf(
            "comprobación con carpetas locales, %d y %d paquetes por turnos (%d turnos tras 3 de "
            "calentamiento, en cada uno la menor de 5 seguidas):\n  tiempo de procesador %.2f ms y %.2f ms, "
            "de reloj %.2f ms y %.2f ms (medianas); mediana de las razones de procesador %.2fx\n",
            tamanos.front(), tamanos.back(), turnos, planitud->menor * 1e3, planitud->mayor * 1e3,
            planitud->relojMenor * 1e3, planitud->relojMayor * 1e3, planitud->razon);
        std::fflush(stdout);
    }
    {
        // The earlier folders of the workstation, as many as one export once met.
        constexpr int Recordadas = 176;
        Gin g = Preparar(tamanos.front());
        const auto r = MedirRecordadas(g, Recordadas, vueltas);
        std::printf(
            "comprobación con %d carpetas anteriores recordadas, todas allí y sin nada de la desmotadora: "
            "%.3f s; sin ninguna recordada: %.3f s (medianas de %d vueltas); escrituras del fichero de "
            "ajustes en una comprobación que las olvida: %d\n",
            Recordadas, r.con, r.sin, vueltas, r.escrituras);
        bench::Meta("escrituras del fichero de ajustes al cambiar las carpetas recordadas",
                    static_cast<double>(r.escrituras), 1, "", 0,
                    "una por cambio, con " + std::to_string(Recordadas) + " carpetas que se olvidan");
        bench::Meta(
            "comprobación con carpetas recordadas / sin ellas", r.con / std::max(r.sin, 1e-6), 2.5, "x", 2,
            "con " + std::to_string(r.con) + " s, sin " + std::to_string(r.sin) + " s en la misma ejecución");
        Soltar(g);
        std::fflush(stdout);
    }
    for (int registrados : tamanos) {
        Gin g = Preparar(registrados);
        auto d = Instalar(g.red);
        std::printf("%d paquetes registrados, %d en la carpeta de red; %d vueltas\n", registrados,
                    registrados / 5, vueltas);
        std::map<Red, Cifras> cifras;
        for (Red red : {Red::Local, Red::Lenta, Red::Muerta}) {
            cifras[red] = Medir(g, *d, red, vueltas);
            const Cifras& x = cifras[red];
            std::printf(
                "  %-24s comprobación %.3f s   exportación %.3f s   fichero diario %.3f s   "
                "miradas al disco por comprobación %d\n",
                Nombre(red), x.comprobacion, x.exportacion, x.diario, x.miradas);
            std::fflush(stdout);
        }
        const Cifras& local = cifras[Red::Local];
        for (Red red : {Red::Lenta, Red::Muerta}) {
            const Cifras& x = cifras[red];
            const std::string cual =
                std::string(" (") + Nombre(red) + ", " + std::to_string(registrados) + ")";
            bench::Meta("comprobación al abrir la ventana" + cual, x.comprobacion, 0.5, " s");
            bench::Meta("exportación: más que con carpetas locales" + cual, x.exportacion - local.exportacion,
                        0.5, " s", 3, "con carpetas locales " + std::to_string(local.exportacion) + " s");
            bench::Meta("fichero diario: más que con carpetas locales" + cual, x.diario - local.diario, 0.5,
                        " s", 3, "con carpetas locales " + std::to_string(local.diario) + " s");
        }
        // Folders: the package folder, the daily file's and the network one; the home is this run's own,
        // so no folder of another run is in its settings.
        bench::Meta("miradas al disco por comprobación (" + std::to_string(registrados) + ")",
                    static_cast<double>(cifras[Red::Lenta].miradas), 3, "", 0,
                    "una por carpeta distinta (paquetes, fichero diario, red), sea cual sea el número de "
                    "paquetes");
        vexa::RestablecerDiscoPaquetes();
        Soltar(g);
    }
    if (planitud) {
        char b[256];
        std::snprintf(b, sizeof b,
                      "tiempo de procesador, mediana de %d turnos; %.2f ms con %d, %.2f ms con %d (de reloj "
                      "%.2f y %.2f ms)",
                      turnos, planitud->menor * 1e3, tamanos.front(), planitud->mayor * 1e3, tamanos.back(),
                      planitud->relojMenor * 1e3, planitud->relojMayor * 1e3);
        bench::Meta("comprobación con " + std::to_string(tamanos.back()) + " / con " +
                        std::to_string(tamanos.front()) + " paquetes (carpetas locales)",
                    planitud->razon, 1.5, "x", 2, b);
    } else {
        bench::Meta("comprobación plana al doble de paquetes", std::nullopt, 1.5, "x", 2,
                    "hace falta medir dos tamaños (bench_ficheros_paquetes 2000,4000)");
    }
    // The network folder's look that never answers is still asleep in its thread: the process ends it.
    std::fflush(stdout);
    const int codigo = bench::CodigoSalida();
    std::error_code ec;
    fs::remove_all(Raiz(), ec);
    std::_Exit(codigo);
}
