// Four workstations (processes) adding bales to one gin file at once, each save in its own
// transaction through the record class: rows per second over all of them, and the longest wait of
// any single save. Run from a Release build: bench_cuatro_puestos [rows per workstation]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BaseMedida.h"
#include "Medidas.h"
#include "datos/Balas.h"
#include "vb/Formato.h"

using bench::Segundos;
namespace fs = std::filesystem;

namespace {

constexpr int kPuestos = 4;

// One workstation: writes its longest save, in microseconds, to `salida`; exit code 0 on success.
int Puesto(const fs::path& fichero, int puesto, int filas, int salida) {
    ado::Connection c;
    c.Open(fichero.string());
    vexadat::Balas b;
    b.Conexion(c);
    b.UsuarioClase(static_cast<std::uint8_t>(puesto + 1));
    const vb::Fecha dia = vb::DateSerial(2023, 10, 15);
    long long peor = 0;
    for (int i = 0; i < filas; ++i) {
        b.LimpiarCampos();
        b.TrenDesmotado(std::to_string(puesto + 1));
        b.NumeroBala(
            vb::Format(vb::Variant(static_cast<std::int32_t>(i + 1)), "00000"));  // numbers start at 1
        b.TipoBala("0");
        b.FechaCreacion(dia);
        b.PesoNeto(220);
        const auto t = std::chrono::steady_clock::now();
        try {
            b.Añadir(true);
        } catch (const std::exception&) {
            return 1;
        } catch (...) {
            return 1;
        }
        peor = std::max<long long>(
            peor, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t)
                      .count());
    }
    return write(salida, &peor, sizeof peor) == sizeof peor ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const int filas = argc > 1 ? std::atoi(argv[1]) : 2000;
    const fs::path fichero = bench::NuevaBaseMedida("puestos");
    const fs::path carpeta = fichero.parent_path();

    int tubo[2];
    if (pipe(tubo) != 0) return 1;
    const auto t = std::chrono::steady_clock::now();
    pid_t hijos[kPuestos];
    for (int k = 0; k < kPuestos; ++k) {
        hijos[k] = fork();
        if (hijos[k] == 0) {
            close(tubo[0]);
            _exit(Puesto(fichero, k, filas, tubo[1]));
        }
    }
    close(tubo[1]);
    int fallidos = 0;
    for (pid_t h : hijos) {
        int estado = 0;
        waitpid(h, &estado, 0);
        if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) ++fallidos;
    }
    const double s = Segundos(t);
    long long peor = 0, uno = 0;
    while (read(tubo[0], &uno, sizeof uno) == sizeof uno) peor = std::max(peor, uno);

    ado::Connection c;
    c.Open(fichero.string());
    ado::Recordset rs;
    rs.Open("SELECT COUNT(*) AS n FROM Balas", c);
    const long guardadas = vb::CLng(rs["n"]);
    std::printf("%d puestos x %d balas: %ld guardadas, %d puestos con fallos\n", kPuestos, filas, guardadas,
                fallidos);
    std::printf("%.3f s, %.0f filas/s en total, espera máxima de un guardado %.1f ms\n", s, guardadas / s,
                peor / 1000.0);
    rs.Close();
    c.Close();
    fs::remove_all(carpeta);
    return fallidos == 0 && guardadas == static_cast<long>(kPuestos) * filas ? 0 : 1;
}
