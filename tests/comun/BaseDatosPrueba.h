#pragma once
// A gin database for tests: a temporary folder holding a freshly created "VEXA BD DES.mdb", an open
// connection on it, a fixed clock and an isolated local-configuration folder. Everything is undone
// when the object goes, so each test starts from the same new gin.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ado/Carpetas.h"
#include "ado/ado.h"
#include "bd/CrearBD.h"
#include "vb/Reloj.h"

namespace comun {

// A new, empty folder under the system's temporary folder, removed with its contents at the end.
class CarpetaTemporal {
public:
    explicit CarpetaTemporal(std::string_view prefijo = "vexa");
    ~CarpetaTemporal();
    CarpetaTemporal(const CarpetaTemporal&) = delete;
    CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;
    const std::filesystem::path& Ruta() const { return ruta_; }

private:
    std::filesystem::path ruta_;
};

// Sets an environment variable for the object's life and restores the previous state after.
class VariableEntorno {
public:
    VariableEntorno(const char* nombre, const std::string& valor);
    ~VariableEntorno();
    VariableEntorno(const VariableEntorno&) = delete;
    VariableEntorno& operator=(const VariableEntorno&) = delete;

private:
    std::string nombre_;
    std::optional<std::string> anterior_;
};

// Makes a file read-only for this process while the object lives: its permissions, or for the
// superuser (whom permissions do not stop) the file system's immutable flag. Activa() is false
// where neither works.
class ProtegerContraEscritura {
public:
    explicit ProtegerContraEscritura(const std::filesystem::path& fichero);
    ~ProtegerContraEscritura();
    ProtegerContraEscritura(const ProtegerContraEscritura&) = delete;
    ProtegerContraEscritura& operator=(const ProtegerContraEscritura&) = delete;
    bool Activa() const { return activa_; }

private:
    std::filesystem::path fichero_;
    bool activa_ = false;
    bool inmutable_ = false;
};

// A gin's folder made unusable while the object lives, as a session meets it: moved away (a share
// disconnected: ado::EstadoCarpeta::NoEncontrada) or made read-only (SinPermiso); put back as it was when
// the object goes. Activa() is false where the folder cannot be made read-only.
class CarpetaInutilizada {
public:
    CarpetaInutilizada(const std::filesystem::path& carpeta, ado::EstadoCarpeta estado);
    ~CarpetaInutilizada();
    CarpetaInutilizada(const CarpetaInutilizada&) = delete;
    CarpetaInutilizada& operator=(const CarpetaInutilizada&) = delete;
    bool Activa() const { return apartada_ || (proteccion_ && proteccion_->Activa()); }

private:
    std::filesystem::path carpeta_;
    bool apartada_ = false;
    std::optional<ProtegerContraEscritura> proteccion_;
};

class BaseDatosPrueba {
public:
    // The moment the fixed clock shows: 15/10/2023 10:00:00.
    static vb::Fecha AhoraPrueba();
    // Gin "01", campaign "2023", "DESMOTADORA DE PRUEBA", type 1, company "B12345674".
    static bd::DatosFactoria DatosPrueba();

    explicit BaseDatosPrueba(const bd::DatosFactoria& datos = DatosPrueba());
    ~BaseDatosPrueba();
    BaseDatosPrueba(const BaseDatosPrueba&) = delete;
    BaseDatosPrueba& operator=(const BaseDatosPrueba&) = delete;

    ado::Connection& Conexion() { return conexion_; }
    const bd::DatosFactoria& Datos() const { return datos_; }
    const std::filesystem::path& Carpeta() const { return carpeta_; }                     // the gin's folder
    const std::filesystem::path& Fichero() const { return fichero_; }                     // its database file
    const std::filesystem::path& CarpetaConfiguracion() const { return configuracion_; }  // XDG_CONFIG_HOME
    vb::RelojFijo& Reloj() { return *reloj_; }

    // Registers the gin in the isolated local configuration, as vexa-crearbd does.
    configuracion::RegistroLocal RegistrarFactoriaLocal();

private:
    CarpetaTemporal raiz_;
    std::filesystem::path carpeta_, fichero_, configuracion_;
    VariableEntorno xdg_;
    std::shared_ptr<vb::RelojFijo> reloj_;
    bd::DatosFactoria datos_;
    ado::Connection conexion_;
};

}  // namespace comun
