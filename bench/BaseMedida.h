#pragma once
// A new gin database for a benchmark, in its own temporary folder (removed by the caller).
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bd/CrearBD.h"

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
    return bd::CrearBaseDatos(carpeta, datos);
}

}  // namespace bench
