#include "vb/Ficheros.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <system_error>

namespace vb {

std::string MotivoSistema(int codigo) {
    switch (codigo) {
        case 0:
            return {};
        case ENOSPC:
        case EDQUOT:
            return "el disco está lleno";
        case EACCES:
        case EPERM:
            return "no tiene permiso sobre él o su carpeta";
        case EROFS:
            return "la carpeta es de sólo lectura";
        case ENOENT:
        case ENOTDIR:
            return "no existe";
        case EISDIR:
            return "es una carpeta";
        case EIO:
            return "el disco no responde";
        default:
            return std::error_code(codigo, std::generic_category()).message();
    }
}

bool EsErrorDeFichero(long numero) {
    static constexpr long fichero[] = {52, 53, 57, 61, 67, 70, 71, 75, 76};
    return std::find(std::begin(fichero), std::end(fichero), numero) != std::end(fichero);
}

ErrorVB ErrorDeFichero(long numero, const char* fuente, const std::string& accion,
                       const std::filesystem::path& ruta, int codigoSistema) {
    std::string d = "No se pudo " + accion + " el fichero " + ruta.filename().string() + " en la carpeta " +
                    ruta.parent_path().string();
    const std::string motivo = MotivoSistema(codigoSistema);
    if (!motivo.empty()) d += ": " + motivo;
    return ErrorVB(numero, fuente, d + ".");
}

std::filesystem::path RutaTemporal(const std::filesystem::path& final) {
    return RutaOculta(final, "tmp");
}

std::filesystem::path RutaOculta(const std::filesystem::path& final, const std::string& estado) {
    return final.parent_path() / ("." + final.filename().string() + "." + estado);
}

int SincronizarEnDisco(const std::filesystem::path& ruta, bool carpeta) {
    const int fd = ::open(ruta.c_str(), carpeta ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0) return errno;
    const int r = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return r;
}

void DarNombreFinal(const std::filesystem::path& temporal, const std::filesystem::path& final,
                    const char* fuente) {
    std::error_code ec;
    if (const int e = SincronizarEnDisco(temporal, false)) {
        std::filesystem::remove(temporal, ec);
        throw ErrorDeFichero(61, fuente, "escribir", final, e);
    }
    std::filesystem::rename(temporal, final, ec);
    if (ec) {
        const int e = ec.value();
        std::filesystem::remove(temporal, ec);
        throw ErrorDeFichero(75, fuente, "dar su nombre a", final, e);
    }
    SincronizarEnDisco(final.parent_path().empty() ? "." : final.parent_path(), true);
}

}  // namespace vb
