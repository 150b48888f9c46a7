#pragma once
// The workstation's local configuration: the program's settings store (its application name is also
// its INI file's name), the gins the workstation knows, and the name of a gin's database file. The
// database tool and the program both read and write it, so it sits below both.
#include <filesystem>
#include <string>

namespace configuracion {

// The one database file of a gin, in the gin's own folder; the log-on looks for this name.
inline constexpr const char* NombreFicheroBD = "VEXA BD DES.mdb";
// The settings store of the program: application name, also the name of its INI file.
inline constexpr const char* AplicacionConfiguracion = "VEXADesmotadora2017";

// The local configuration file of the workstation's user:
// $XDG_CONFIG_HOME (or ~/.config) / VEXADesmotadora2017.ini, the file the log-on reads.
std::filesystem::path FicheroConfiguracionLocal();

// A gin as the local configuration lists it.
struct FactoriaLocal {
    std::string clave;   // four-character gin key, also the section "Factoria" + clave
    std::string nombre;  // the name the log-on offers, as it is to be written
    long tipoBD = 1;     // database type
};

struct RegistroLocal {
    std::string clave;               // the gin key, also the section "Factoria" + clave
    int entrada = 0;                 // number of the "FactoriaNN" entry that names it
    bool nueva = true;               // false when the key was already listed (its section rewritten)
    std::string directorioAnterior;  // the folder the section named before, when it was listed
};

// Adds the gin whose database is in `carpeta` to the local configuration: "Comun" TotalFactorias,
// FactoriaDefecto (first gin only), FactoriaNN, and the section "Factoria" + key with NombreFactoria,
// DirectorioBD (the folder, ending in "/") and TipoFactoria. A key already listed keeps its entry number
// and only has its section rewritten, so registering a gin twice never lists it twice. Raises
// vb::ErrorVB 75 when the file cannot be written.
RegistroLocal RegistrarFactoriaLocal(const std::filesystem::path& carpeta, const FactoriaLocal& factoria);

}  // namespace configuracion
