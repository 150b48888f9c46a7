#pragma once
// The clock every part of the program reads: now, the timer and pauses. Tests install a fixed
// clock, so row Ids and audit stamps are known and pauses take no time.
#include <memory>

#include "Fecha.h"

namespace vb {

class Reloj {
public:
    virtual ~Reloj() = default;
    virtual Fecha Ahora() = 0;   // local date and time
    virtual double Timer() = 0;  // seconds since local midnight, with fractions
    virtual void Pausa(int milisegundos) = 0;
};

// The clock in use (the system's local clock unless a test installed another).
Reloj& reloj();
void InstalarReloj(std::shared_ptr<Reloj> r);  // nullptr restores the system clock

// A clock that stands still until moved; a pause moves it forward by the pause.
class RelojFijo : public Reloj {
public:
    explicit RelojFijo(Fecha inicio) : ahora_(inicio) {}
    Fecha Ahora() override { return ahora_; }
    double Timer() override;
    void Pausa(int milisegundos) override;
    void Fijar(Fecha f) { ahora_ = f; }
    void Avanzar(double segundos);

private:
    Fecha ahora_;
};

inline Fecha Now() {
    return reloj().Ahora();
}
inline double Timer() {
    return reloj().Timer();
}
inline void Sleep(int ms) {
    reloj().Pausa(ms);
}

}  // namespace vb
