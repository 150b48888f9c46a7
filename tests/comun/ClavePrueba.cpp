/*
 * Builds the text of the tests' key file, writes it once per program and names it in the
 * environment during static initialisation. The file's path and folder are function-local statics,
 * so they are ready whenever the first caller arrives, even before main.
 */
#include "comun/ClavePrueba.h"

#include <cstdlib>
#include <fstream>

#include "comun/BaseDatosPrueba.h"

namespace comun {

std::string TextoClavePrueba(const std::map<std::string, std::string>& cambios) {
    const std::pair<const char*, const char*> entradas[] = {
        {"Valores",
         "974,326,421,763,90,146,946,519,937,509,674,564,334,448,87,531,457,76,753,912,959,466,229,36,989,"
         "929,"
         "551,778,730,45,387,669,43,229,884,371,285"},
        {"A", "23"},
        {"K", "8191"},
        {"M4", "10000"},
        {"M5", "100000"},
    };
    std::string texto = "[Pesos]\n";
    for (const auto& [nombre, valor] : entradas) {
        // The section heading is tied to the "A" entry and written even when a change leaves that
        // entry out.
        if (std::string(nombre) == "A") texto += "[Constantes]\n";
        const auto c = cambios.find(nombre);
        const std::string v = c == cambios.end() ? valor : c->second;
        if (!v.empty()) texto += std::string(nombre) + "=" + v + "\n";
    }
    return texto;
}

const std::filesystem::path& FicheroClavePrueba() {
    static const CarpetaTemporal carpeta{"vexa-clave-prueba"};
    static const std::filesystem::path fichero = [] {
        std::filesystem::path f = carpeta.Ruta() / "VEXADesmotadora2017-claves.ini";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is returned.
        std::ofstream(f) << TextoClavePrueba();
        return f;
    }();
    return fichero;
}

namespace {
// Installed before any test runs: a test that names another key restores this one when it ends.
const bool instalada = setenv("VEXA_CLAVES_SEGURIDAD", FicheroClavePrueba().c_str(), 1) == 0;
}  // namespace

}  // namespace comun
