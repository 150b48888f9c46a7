#include "programa/IntentosLogon.h"

#include <QByteArray>
#include <algorithm>
#include <cstdlib>

#include "configuracion/ConfiguracionLocal.h"
#include "vb/ErrorVB.h"
#include "ventanas/Configuracion.h"

namespace vexa {

namespace {

constexpr const char* Seccion = "IntentosLogon";

// The settings key of a user: letters and digits as typed, any other byte as %XX, so no code can
// reach another section or key of the store.
std::string Clave(const std::string& usuario) {
    return "U_" + QByteArray::fromStdString(usuario).toPercentEncoding().toStdString();
}

}  // namespace

int IntentosLogon::Fallos(const std::string& usuario) const {
    const std::string t =
        ventanas::GetSetting(configuracion::AplicacionConfiguracion, Seccion, Clave(usuario));
    const int n = std::atoi(t.c_str());
    return n > 0 ? n : 0;
}

int IntentosLogon::Espera(const std::string& usuario) const {
    const int fallos = Fallos(usuario);
    if (fallos < FallosSinEspera) return 0;
    // The doubling stops at the ceiling long before the shift could overflow.
    const int exceso = std::min(fallos - FallosSinEspera, 5);
    return std::min(1 << exceso, EsperaMaxima);
}

int IntentosLogon::Fallo(const std::string& usuario) {
    const int fallos = std::min(Fallos(usuario), 1000000) + 1;
    try {
        ventanas::SaveSetting(configuracion::AplicacionConfiguracion, Seccion, Clave(usuario),
                              std::to_string(fallos));
    } catch (const vb::ErrorVB&) {
        // A settings file that cannot be written keeps no count; the log-on itself goes on.
    }
    return fallos;
}

void IntentosLogon::Acierto(const std::string& usuario) {
    if (Fallos(usuario) == 0) return;
    try {
        ventanas::DeleteSetting(configuracion::AplicacionConfiguracion, Seccion, Clave(usuario));
    } catch (const vb::ErrorVB&) {
    }
}

}  // namespace vexa
