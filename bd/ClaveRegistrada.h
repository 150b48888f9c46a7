#pragma once
// The gin's record of which security-code key is its own: the fingerprint of the key (see
// seguridad/basAlgoritmosSeguridad.h, HuellaClave), never the key, in Clave_Seguridad_Factoria.
#include <cstdint>
#include <functional>
#include <string>

namespace ado {
class Connection;
}

namespace bd {

// The fingerprint the gin recorded; empty when it has none yet (a gin made before the record existed).
std::string HuellaRegistrada(ado::Connection& conexion);

// Records `nueva` as the gin's key, in a transaction of its own, only when the record still holds
// `anterior` (empty: none) as asked: false, and nothing written, when another workstation changed it
// meanwhile.
bool RegistrarHuella(ado::Connection& conexion, const std::string& nueva, const std::string& anterior,
                     std::int32_t usuario);

// From now on every use of the security key compares it with the record of the gin `conexion` gives
// (nullptr: no gin open, nothing to compare with). The log-on sets it when it opens the gin's database.
void VigilarClaveFactoria(std::function<ado::Connection*()> conexion);

}  // namespace bd
