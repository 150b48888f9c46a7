// A bales package whose every bale comes late: stand 2's sheet 0001 of 03/10 holds bales 1 to 3, and
// the package brings bales 4 on of that same day, so each one needs the question the import asks
// before it loads (the sheet made again, or the bale deleted). Timed: the check the import makes (the
// package read, the books asked) and the question's words. Beside it, in the same run and on the same
// gin, the baseline: the same package dated the next day, which a new sheet takes and so asks nothing.
// Each side of each size runs in a process of its own, so that its peak memory is its own.
// Goals: the late package within 3 times the baseline; its time per bale flat from the smallest size
// to the largest (within 1.5 times); its peak memory within 1.5 times the baseline's. Then a bale-book
// sheet refused over as many late bales stored on no sheet, its words grouped: its time per bale flat
// from the smallest size to the largest (within 1.5 times), beside the sheet that takes as many bales
// in the same run. Run from a Release build:
// bench_paquete_balas_tardias [bales[,bales...] [rounds]]     (default: 2500,10000,20000 3)
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "BaseMedida.h"
#include "Medidas.h"
#include "ado/Transaccion.h"
#include "intercambio/basCargadores.h"
#include "intercambio/basEstadoProceso.h"
#include "intercambio/basImportacion.h"
#include "produccion/basBalasTardias.h"
#include "produccion/basLibroBalas.h"
#include "recepcion/CultivadoresSinSolicitud.h"
#include "shell/Globales.h"
#include "shell/basVEXA.h"
#include "vb/Conversion.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "ventanas/ServicioUIGuion.h"

using bench::Mediana;
using bench::Segundos;
namespace fs = std::filesystem;

namespace {

// What one side of one size gave: the median seconds of its rounds and its process's peak memory.
struct Figura {
    double segundos = 0;
    double megas = 0;
    std::size_t sinLibro = 0;  // the bales the question names
};

// A package of stand 2's bales `primera` on, `balas` of them, all of day `dia` of October 2023.
void EscribirPaquete(const fs::path& fichero, const std::string& numero, int primera, int balas, int dia) {
    std::ofstream f(fichero, std::ios::binary);
    char linea[64];
    std::snprintf(linea, sizeof linea, "IP03%s230714102023%05d", numero.c_str(), balas);
    f << linea << "\r\n";
    for (int i = 0; i < balas; ++i) {
        std::snprintf(linea, sizeof linea, "BC%05d2%05d0%03d075A%02d102023", i + 1, primera + i, 200 + i % 40,
                      dia);
        f << linea << "\r\n";
    }
}

// A gin with stand 2's bales 1 to 3 of 03/10 loaded from a package and on the sheet 0001 of that day,
// signed by a gin-staff party, with the yields the raw-cotton and products books post with.
fs::path GinConHoja() {
    const fs::path base = bench::NuevaBaseMedida("balas-tardias");
    vexa::ConexionBD = std::make_unique<ado::Connection>();
    vexa::ConexionBD->Open(base.string());
    vexa::CrearObjetosCompartidos(*vexa::ConexionBD, 1);
    vexa::InstalarAccionesRecepcion();
    vexa::ConexionBD->Execute(
        "UPDATE Configuracion_VEXA_Desmotadora SET Rendimiento_Teorico_Desmotacion=33, "
        "Porcentaje_Semillas=55");
    vexa::LeerConfiguracionVEXADesmotadora();
    vexa::ConexionBD->Execute(
        "INSERT INTO Terceros (Id, Cif_Nif, Primer_Apellido_Razon_Social, Segundo_Apellido, Nombre, "
        "Es_Personal_Desmotadora) VALUES (1, '12345678Z', 'PEREZ', 'GIL', 'EVA', 1)");
    vexa::UsuarioSesion = {};
    vexa::UsuarioSesion.Codigo = "ADMIN";
    vexa::UsuarioSesion.Administrador = true;
    const fs::path carpeta = base.parent_path() / "paquetes";
    fs::create_directories(carpeta);
    EscribirPaquete(carpeta / "X0300001.E07", "00001", 1, 3, 3);
    vexa::ReiniciarEstadoProceso();
    vexa::AbrirPaquete(carpeta.string(), "X0300001.E07");
    const vexa::HojaNueva hoja{true, "03/10/2023", "2", "12345678Z"};
    vexa::PlanHoja plan;
    if (const auto r = vexa::ComprobarHojaLibroBalas(hoja, plan)) {
        std::fprintf(stderr, "la hoja del 03/10 no se guardó: %d %s\n", r->mensaje, r->texto.c_str());
        std::exit(1);
    }
    vexa::GrabarHojaLibroBalas(hoja);
    return base;
}

// A figure taken in a process of its own, on a new gin with its sheet (GinConHoja), so that one side's
// peak memory is its own; it comes back through a pipe.
Figura EnOtroProceso(const std::function<Figura(const fs::path&)>& medir) {
    int tubo[2];
    if (::pipe(tubo) != 0) std::exit(1);
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::close(tubo[0]);
        const fs::path base = GinConHoja();
        Figura f = medir(base);
        f.megas = static_cast<double>(bench::PicoMemoriaKb()) / 1024.0;
        vexa::LiberarObjetosCompartidos();
        vexa::ConexionBD.reset();
        fs::remove_all(base.parent_path());
        const bool escrito = ::write(tubo[1], &f, sizeof f) == static_cast<ssize_t>(sizeof f);
        ::_exit(escrito ? 0 : 1);
    }
    ::close(tubo[1]);
    Figura f;
    const bool leido = ::read(tubo[0], &f, sizeof f) == static_cast<ssize_t>(sizeof f);
    ::close(tubo[0]);
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    if (!leido || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0) return {-1, -1, 0};
    return f;
}

// One side in a process of its own: `vueltas` checks of the package of `balas` bales from bale 4 on of
// day `dia`, with the question's words when it asks one. The figure comes back through a pipe.
Figura Lado(int balas, int dia, int vueltas) {
    return EnOtroProceso([&](const fs::path& base) {
        const fs::path fichero = base.parent_path() / "paquetes" / "X0300002.E07";
        EscribirPaquete(fichero, "00002", 4, balas, dia);
        std::vector<double> tiempos;
        Figura f;
        for (int v = 0; v < vueltas; ++v) {
            const auto t = std::chrono::steady_clock::now();
            const std::vector<vexa::BalaSinHoja> sinLibro = vexa::BalasDelPaquete(fichero).SinLibro();
            const std::string texto = vexa::TextoBalasSinLibro(sinLibro);
            tiempos.push_back(Segundos(t));
            f.sinLibro = 0;
            for (const auto& b : sinLibro) f.sinLibro += static_cast<std::size_t>(b.Balas());
            if (!sinLibro.empty() && texto.empty()) std::exit(1);
        }
        f.segundos = Mediana(tiempos);
        return f;
    });
}

// The sheet of stand 2 of 04/10 asked of a gin whose sheet 0001 of 03/10 holds bales 1 to 3, with
// `balas` bales stored from bale 4 on of day `dia` on no sheet, and ten of 04/10 after them: dated 03/10
// they are late, and the sheet is refused naming them and their way, grouped; dated 04/10 (the
// baseline) the sheet takes them all. In a process of its own: the median seconds of `vueltas` checks
// and whether it was refused.
Figura Hoja(int balas, int dia, int vueltas) {
    return EnOtroProceso([&](const fs::path& base) {
        // Stored as the bale editor stores them, in one transaction.
        {
            ado::Transaccion t(*vexa::ConexionBD);
            for (int n = 4; n <= balas + 13; ++n)
                vexa::ConexionBD->Execute(
                    "INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala, Peso_Neto, "
                    "Turno_Desmotacion, "
                    "Fecha_Creacion, Id_Lote, Id_Hoja_Libro_Balas, Numero_Paquete) VALUES (?, '2', ?, '0', "
                    "?, 'A', "
                    "?, 0, 0, 0)",
                    {vb::Variant(1000.0 + n),
                     vb::Variant(vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "00000")),
                     vb::Variant(static_cast<long>(200 + n % 40)),
                     vb::Variant(vb::DateSerial(2023, 10, n < balas + 4 ? dia : 4))});
            t.Confirmar();
        }
        const vexa::HojaNueva hoja{true, "04/10/2023", "2", "12345678Z"};
        std::vector<double> tiempos;
        Figura f;
        for (int v = 0; v < vueltas; ++v) {
            vexa::PlanHoja plan;
            const auto t = std::chrono::steady_clock::now();
            const auto rechazo = vexa::ComprobarHojaLibroBalas(hoja, plan);
            tiempos.push_back(Segundos(t));
            // Refused without words counts as neither side.
            f.sinLibro = !rechazo ? 0 : rechazo->texto.empty() ? 1 : static_cast<std::size_t>(balas);
        }
        f.segundos = Mediana(tiempos);
        return f;
    });
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> tamanos;
    {
        std::istringstream lista(argc > 1 ? argv[1] : "2500,10000,20000");
        for (std::string t; std::getline(lista, t, ',');)
            tamanos.push_back(std::max(1, std::atoi(t.c_str())));
    }
    std::sort(tamanos.begin(), tamanos.end());
    const int vueltas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    QCoreApplication app(argc, argv);
    ventanas::InstalarUI(std::make_shared<ventanas::ServicioUIGuion>());
    std::vector<std::pair<int, Figura>> tardias;
    for (const int balas : tamanos) {
        std::printf("paquete de %d balas, %d vueltas\n", balas, vueltas);
        std::fflush(stdout);
        const Figura base = Lado(balas, 4, vueltas), tarde = Lado(balas, 3, vueltas);
        if (base.segundos < 0 || tarde.segundos < 0 || base.sinLibro != 0 ||
            tarde.sinLibro != static_cast<std::size_t>(balas)) {
            bench::SeccionSinMedida("paquete de " + std::to_string(balas) + " balas",
                                    "la comprobación no dio lo esperado (cada bala tardía, ninguna del día "
                                    "siguiente)");
            continue;
        }
        std::printf("  del día siguiente (no pregunta): %8.3f s  %7.1f MB pico\n", base.segundos, base.megas);
        std::printf("  tardías (pregunta con su texto):  %8.3f s  %7.1f MB pico  (%.1f µs por bala)\n",
                    tarde.segundos, tarde.megas, 1e6 * tarde.segundos / balas);
        char aparte[96];
        std::snprintf(aparte, sizeof aparte, "%.3f s frente a %.3f s del día siguiente", tarde.segundos,
                      base.segundos);
        bench::Meta("tardías ≤ 3x el paquete del día siguiente", tarde.segundos / base.segundos, 3, "x", 2,
                    aparte);
        std::snprintf(aparte, sizeof aparte, "%.1f MB frente a %.1f MB del día siguiente", tarde.megas,
                      base.megas);
        bench::Meta("memoria pico de las tardías ≤ 1.5x", tarde.megas / base.megas, 1.5, "x", 2, aparte);
        tardias.emplace_back(balas, tarde);
    }
    // The sheet refused over the late bales, beside the one that takes as many.
    std::vector<std::pair<int, std::pair<Figura, Figura>>> hojas;
    for (const int balas : tamanos) {
        std::printf("hoja del Libro de Balas sobre %d balas sin hoja, %d vueltas\n", balas, vueltas);
        std::fflush(stdout);
        const Figura recoge = Hoja(balas, 4, vueltas), rechazada = Hoja(balas, 3, vueltas);
        if (recoge.segundos < 0 || rechazada.segundos < 0 || recoge.sinLibro != 0 ||
            rechazada.sinLibro != static_cast<std::size_t>(balas)) {
            bench::SeccionSinMedida(
                "hoja sobre " + std::to_string(balas) + " balas",
                "la comprobación no dio lo esperado (rechazada por las tardías, recogidas "
                "las del día)");
            continue;
        }
        std::printf("  la hoja que las recoge (sin rechazo): %8.3f s  (%.1f µs por bala)\n", recoge.segundos,
                    1e6 * recoge.segundos / balas);
        std::printf("  rechazada por las tardías:           %8.3f s  (%.1f µs por bala)\n",
                    rechazada.segundos, 1e6 * rechazada.segundos / balas);
        hojas.push_back({balas, {recoge, rechazada}});
    }
    if (hojas.size() >= 2) {
        const auto& [menor, fMenor] = hojas.front();
        const auto& [mayor, fMayor] = hojas.back();
        const double crece = (fMayor.second.segundos / mayor) / (fMenor.second.segundos / menor);
        char meta[128], aparte[192];
        std::snprintf(meta, sizeof meta, "hoja rechazada: tiempo por bala de %d frente a %d ≤ 1.5x", mayor,
                      menor);
        std::snprintf(aparte, sizeof aparte,
                      "%.1f µs frente a %.1f µs por bala; la hoja que las recoge %.1f µs frente a %.1f µs",
                      1e6 * fMayor.second.segundos / mayor, 1e6 * fMenor.second.segundos / menor,
                      1e6 * fMayor.first.segundos / mayor, 1e6 * fMenor.first.segundos / menor);
        if (bench::TamanosParaCrecer(menor, mayor))
            bench::Meta(meta, crece, 1.5, "x", 2, aparte);
        else
            bench::Meta(meta, std::nullopt, 1.5, "x", 2,
                        "tamaños demasiado cercanos para decidir el crecimiento");
    }
    if (tardias.size() >= 2) {
        const auto& [menor, fMenor] = tardias.front();
        const auto& [mayor, fMayor] = tardias.back();
        const double crece = (fMayor.segundos / mayor) / (fMenor.segundos / menor);
        char meta[96], aparte[128];
        std::snprintf(meta, sizeof meta, "tiempo por bala de %d frente a %d balas ≤ 1.5x", mayor, menor);
        std::snprintf(aparte, sizeof aparte, "%.1f µs frente a %.1f µs por bala",
                      1e6 * fMayor.segundos / mayor, 1e6 * fMenor.segundos / menor);
        if (bench::TamanosParaCrecer(menor, mayor))
            bench::Meta(meta, crece, 1.5, "x", 2, aparte);
        else
            bench::Meta(meta, std::nullopt, 1.5, "x", 2,
                        "tamaños demasiado cercanos para decidir el crecimiento");
    }
    return bench::CodigoSalida();
}
