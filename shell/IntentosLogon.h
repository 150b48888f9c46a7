#pragma once
// Wrong codes typed at log-on, counted per user for the run. From the third wrong code in a row of a
// user, each further attempt of that user waits before it is checked: 1 s, 2 s, 4 s … up to 30 s, so
// a short code cannot be found by trying one after another. A right code starts the count again.
// Nothing of it is stored: the count lives as long as the log-on window.
#include <map>
#include <string>

namespace vexa {

class IntentosLogon {
public:
    static constexpr int FallosSinEspera = 3;
    static constexpr int EsperaMaxima = 30;  // seconds

    // Seconds to wait before checking the next attempt of `usuario` (0 when there is no wait).
    int Espera(const std::string& usuario) const;
    // A wrong code of `usuario`; returns the wrong codes in a row so far.
    int Fallo(const std::string& usuario);
    void Acierto(const std::string& usuario);

private:
    std::map<std::string, int> fallos_;
};

}  // namespace vexa
