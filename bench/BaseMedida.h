#pragma once
// A new gin database for a benchmark, in its own temporary folder (removed by the caller), with a key
// of its own beside it as a new gin gets one: the program has none built in.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bd/CrearBD.h"
#include "seguridad/FicheroClaves.h"

namespace bench {

inline std::filesystem::path NuevaBaseMedida(const std::string& etiqueta) {
    const auto carpeta =
        std::filesystem::temp_directory_path() / ("bench-" + etiqueta + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(carpeta);
    bd::DatosFactoria datos;
    datos.codigo = "07";
    datos.campana = "2023";
    datos.nombre = "DESMOTADORA DE MEDIDA";
    datos.cifEmpresa = "B12345674";
    const std::filesystem::path base = bd::CrearBaseDatos(carpeta, datos);
    const std::filesystem::path clave = carpeta / vexa::NombreFicheroClaves;
    vexa::CrearFicheroClaves(clave, vexa::ClaveAleatoria(), base);
    // Named as well, for the benchmarks whose sessions do not open the gin from its own folder.
    setenv("VEXA_CLAVES_SEGURIDAD", clave.c_str(), 1);
    return base;
}

}  // namespace bench
