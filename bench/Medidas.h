#pragma once
// Time and memory figures the benchmarks print, and the one way they state a goal beside its figure.
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace bench {

inline double Segundos(std::chrono::steady_clock::time_point desde) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
}

// The middle of several samples: one sample that met a busy moment of the machine does not decide.
inline double Mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Peak resident memory of the process so far, in KiB.
inline long PicoMemoriaKb() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

// Ends the benchmark when a raw SQLite call failed.
inline void Comprobar(int rc, sqlite3* db, const char* que) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", que, sqlite3_errmsg(db));
        std::exit(1);
    }
}

// ---- goals

// A list window's goal is decided only on a list of a campaign's size: the open of a list of a few rows
// is a few milliseconds, and the machine's noise would decide it.
constexpr int kFilasListaCampana = 10000;

// A ratio of two timings is decided only over this many rows: over a handful, or none, both sides take
// a few microseconds and the ratio is noise (or no number at all).
constexpr int kFilasMinimasRazon = 1000;

// A figure that must stay flat from a smaller size to a larger one shows growth only when the larger
// is clearly larger: at least half as much again. Closer sizes decide nothing.
inline bool TamanosParaCrecer(double menor, double mayor) {
    return menor > 0 && mayor >= 1.5 * menor;
}

// The sections of this run that could not measure; any of them makes the benchmark end non-zero.
inline std::vector<std::string>& SeccionesSinMedida() {
    static std::vector<std::string> s;
    return s;
}

// A section that could not measure: said where it happened, and remembered for the exit code.
inline void SeccionSinMedida(const std::string& seccion, const std::string& motivo) {
    std::printf("  SIN MEDIDA: %s: %s\n", seccion.c_str(), motivo.c_str());
    std::fflush(stdout);
    SeccionesSinMedida().push_back(seccion);
}

// One goal line: the goal, its figure beside its bound (a goal holds when the figure is at most the
// bound), `aparte` for what else the reader needs (the baseline that shows the machine's load), and the
// verdict: "se cumple" only beside a figure within its bound, "NO" beside one past it, "sin medida"
// when there is no figure (then `aparte` says why). `decimales` and `unidad` format figure and bound.
inline void Meta(const std::string& meta, std::optional<double> cifra, double limite,
                 const std::string& unidad, int decimales = 3, const std::string& aparte = {}) {
    if (cifra && !std::isfinite(*cifra)) cifra.reset();
    if (!cifra) {
        std::printf("  %-52s sin medida%s%s\n", (meta + ":").c_str(), aparte.empty() ? "" : " — ",
                    aparte.c_str());
    } else {
        const bool cumple = *cifra <= limite;
        std::printf("  %-52s %.*f%s (límite %.*f%s)%s%s  %s\n", (meta + ":").c_str(), decimales, *cifra,
                    unidad.c_str(), decimales, limite, unidad.c_str(), aparte.empty() ? "" : "; ",
                    aparte.c_str(), cumple ? "se cumple" : "NO");
    }
    std::fflush(stdout);
}

// The benchmark's exit code: non-zero, naming them, when a section could not measure.
inline int CodigoSalida() {
    if (SeccionesSinMedida().empty()) return 0;
    std::printf("\nsecciones sin medida (%zu):", SeccionesSinMedida().size());
    for (const std::string& s : SeccionesSinMedida()) std::printf(" «%s»", s.c_str());
    std::printf("\n");
    return 1;
}

}  // namespace bench
