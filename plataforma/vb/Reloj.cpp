#include "vb/Reloj.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <thread>

#include "vb/FechaInterna.h"

namespace vb {

namespace {

// Local wall-clock time of the machine: the serial has no time zone.
class RelojSistema : public Reloj {
public:
    // Whole seconds, as the original runtime's Now: a reading at 23:59:59.6 must not format as the
    // next day while DateValue still gives today, nor stamp a row one second ahead.
    Fecha Ahora() override {
        auto [local, ms] = Local();
        (void)ms;
        return detalle::DesdeLineal(
            detalle::DiasCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
            (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec) / 86400.0);
    }
    double Timer() override {
        auto [local, ms] = Local();
        return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ms / 1000.0;
    }
    void Pausa(int milisegundos) override {
        if (milisegundos > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milisegundos));
    }

private:
    static std::pair<std::tm, int> Local() {
        auto ahora = std::chrono::system_clock::now();
        auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(ahora.time_since_epoch()).count() % 1000;
        std::time_t t = std::chrono::system_clock::to_time_t(ahora);
        std::tm local{};
        localtime_r(&t, &local);
        return {local, static_cast<int>(ms)};
    }
};

std::mutex mutexReloj;

std::shared_ptr<Reloj>& relojActual() {
    static std::shared_ptr<Reloj> actual = std::make_shared<RelojSistema>();
    return actual;
}

}  // namespace

Reloj& reloj() {
    std::lock_guard<std::mutex> bloqueo(mutexReloj);
    return *relojActual();
}

void InstalarReloj(std::shared_ptr<Reloj> r) {
    std::lock_guard<std::mutex> bloqueo(mutexReloj);
    relojActual() = r ? std::move(r) : std::make_shared<RelojSistema>();
}

double RelojFijo::Timer() {
    // Whole milliseconds, so a fixed 10:00:00 reads 36000 and not 35999.9999...
    double lineal = detalle::ALineal(ahora_);
    double seg = (lineal - std::floor(lineal)) * 86400.0;
    return std::round(seg * 1000.0) / 1000.0;
}

void RelojFijo::Pausa(int milisegundos) {
    if (milisegundos > 0) Avanzar(milisegundos / 1000.0);
}

void RelojFijo::Avanzar(double segundos) {
    double ms = std::round((detalle::ALineal(ahora_) * 86400.0 + segundos) * 1000.0);
    ahora_ = detalle::DesdeLineal(ms / 1000.0 / 86400.0);
}

}  // namespace vb
