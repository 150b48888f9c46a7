#include "shell/IntentosLogon.h"

#include <algorithm>

namespace vexa {

int IntentosLogon::Espera(const std::string& usuario) const {
    const auto f = fallos_.find(usuario);
    if (f == fallos_.end() || f->second < FallosSinEspera) return 0;
    // The doubling stops at the ceiling long before the shift could overflow.
    const int exceso = std::min(f->second - FallosSinEspera, 5);
    return std::min(1 << exceso, EsperaMaxima);
}

int IntentosLogon::Fallo(const std::string& usuario) {
    return ++fallos_[usuario];
}

void IntentosLogon::Acierto(const std::string& usuario) {
    fallos_.erase(usuario);
}

}  // namespace vexa
