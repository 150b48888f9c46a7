#pragma once
// Wrong codes typed at log-on, counted per user. From the third wrong code in a row of a user, each
// further attempt of that user waits before it is checked: 1 s, 2 s, 4 s … up to 30 s, so a short code
// cannot be found by trying one after another. A right code starts the count again. The count is kept
// in the workstation's local settings (section "IntentosLogon"), never in the gin's database, so
// starting the program again does not give three more undelayed tries.
#include <string>

namespace vexa {

class IntentosLogon {
public:
    static constexpr int FallosSinEspera = 3;
    static constexpr int EsperaMaxima = 30;  // seconds

    // Wrong codes in a row of `usuario` so far.
    int Fallos(const std::string& usuario) const;
    // Seconds to wait before checking the next attempt of `usuario` (0 when there is no wait).
    int Espera(const std::string& usuario) const;
    // A wrong code of `usuario`; returns the wrong codes in a row so far.
    int Fallo(const std::string& usuario);
    void Acierto(const std::string& usuario);
};

}  // namespace vexa
