#pragma once
// Time and memory figures the benchmarks print.
#include <sys/resource.h>

#include <chrono>

namespace bench {

inline double Segundos(std::chrono::steady_clock::time_point desde) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
}

// Peak resident memory of the process so far, in KiB.
inline long PicoMemoriaKb() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

}  // namespace bench
