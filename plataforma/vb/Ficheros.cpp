/*
 * Turns errno codes into Spanish texts for the user and puts a finished temporary file in place
 * under its final name. DarNombreFinal flushes the temporary, renames it over the final name and
 * then flushes the folder; if either of the first two steps fails, it deletes the temporary and
 * throws what ErrorDeFichero builds around the reason from MotivoSistema. The caller must have
 * handed all the data to the system beforehand.
 */
#include "vb/Ficheros.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <string>
#include <system_error>

namespace vb {

namespace {

// The codes a shared folder gives when its server or the network in between is gone.
bool ConexionPerdida(int codigo) {
    switch (codigo) {
        case ESTALE:
        case ENOTCONN:
        case ETIMEDOUT:
        case ECONNRESET:
        case ECONNABORTED:
        case EHOSTDOWN:
        case EHOSTUNREACH:
        case ENETDOWN:
        case ENETUNREACH:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The result is a lower-case clause with no full stop, because ErrorDeFichero sets it between ": "
// and ".".
std::string MotivoSistema(int codigo) {
    if (ConexionPerdida(codigo)) return "se ha perdido la conexión con la carpeta compartida";
    // Every reason a user reads is in the program's words: the system's own texts are English.
    switch (codigo) {
        case 0:
            return {};
        case ENOSPC:
        case EDQUOT:
            return "el disco está lleno";
        case EFBIG:
            return "el fichero es demasiado grande para ese disco";
        case EACCES:
        case EPERM:
            return "no tiene permiso sobre él o su carpeta";
        case EROFS:
            return "la carpeta es de sólo lectura";
        case ENOENT:
        case ENOTDIR:
            return "no existe";
        case EEXIST:
            return "ya existe";
        case ENOTEMPTY:
            return "la carpeta no está vacía";
        case EISDIR:
            return "es una carpeta";
        case ENAMETOOLONG:
            return "el nombre es demasiado largo";
        case ELOOP:
            return "la ruta da vueltas entre enlaces";
        case EBUSY:
        case ETXTBSY:
            return "está en uso";
        case EXDEV:
            return "está en otro disco";
        case EMFILE:
        case ENFILE:
            return "el equipo tiene demasiados ficheros abiertos";
        case ENOMEM:
            return "falta memoria en el equipo";
        case EIO:
            return "el disco no responde";
        case ENXIO:
        case ENODEV:
            return "el dispositivo no está disponible";
        case EINTR:
        case EAGAIN:
            return "el sistema interrumpió la operación";
        default:
            return "error del sistema número " + std::to_string(codigo);
    }
}

std::string ConsejoFicheroElegido(int codigo) {
    // EIO joins the lost connections here although MotivoSistema words it apart: the advice is the
    // same for both.
    if (ConexionPerdida(codigo) || codigo == EIO)
        return "Compruebe la conexión con la carpeta o el disco y vuelva a intentarlo, o guárdelo en otra "
               "carpeta.";
    switch (codigo) {
        case 0:
            return {};
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return "Libere espacio en ese disco o guárdelo en otro.";
        case EACCES:
        case EPERM:
        case EROFS:
            return "Si el fichero está abierto en otro programa, ciérrelo y vuelva a intentarlo; si no, "
                   "guárdelo "
                   "en una carpeta donde pueda escribir, como la de sus documentos.";
        case EBUSY:
        case ETXTBSY:
            return "Ciérrelo en el programa que lo tiene abierto y vuelva a intentarlo, o guárdelo con otro "
                   "nombre.";
        case ENOENT:
        case ENOTDIR:
            return "Elija una carpeta que exista.";
        case EISDIR:
        case ENAMETOOLONG:
        case EEXIST:
            return "Guárdelo con otro nombre.";
        default:
            return "Vuelva a intentarlo o guárdelo en otra carpeta.";
    }
}

bool EsErrorDeFichero(long numero) {
    static constexpr long fichero[] = {52, 53, 57, 61, 67, 70, 71, 75, 76};
    return std::find(std::begin(fichero), std::end(fichero), numero) != std::end(fichero);
}

ErrorVB ErrorDeFichero(long numero, const char* fuente, const std::string& accion,
                       const std::filesystem::path& ruta, int codigoSistema) {
    // With "escribir", /datos/a.txt and ENOSPC: "No se pudo escribir el fichero a.txt en la
    // carpeta /datos: el disco está lleno." Code 0 has no reason, so the colon is left out too.
    std::string d = "No se pudo " + accion + " el fichero " + ruta.filename().string() + " en la carpeta " +
                    ruta.parent_path().string();
    const std::string motivo = MotivoSistema(codigoSistema);
    if (!motivo.empty()) d += ": " + motivo;
    return ErrorVB(numero, fuente, d + ".");
}

std::filesystem::path RutaTemporal(const std::filesystem::path& final) {
    return RutaOculta(final, "tmp");
}

// /datos/a.pdf with "tmp" becomes /datos/.a.pdf.tmp. It stays in the same folder because rename
// cannot move a file to another file system.
std::filesystem::path RutaOculta(const std::filesystem::path& final, const std::string& estado) {
    return final.parent_path() / ("." + final.filename().string() + "." + estado);
}

int SincronizarEnDisco(const std::filesystem::path& ruta, bool carpeta) {
    // A read-only descriptor is enough: fsync works on the file, not on what this descriptor
    // wrote. O_DIRECTORY makes the open fail if the path is no folder.
    const int fd = ::open(ruta.c_str(), carpeta ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0) return errno;
    // errno is taken before close, which may overwrite it.
    const int r = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return r;
}

void DarNombreFinal(const std::filesystem::path& temporal, const std::filesystem::path& final,
                    const char* fuente, int* codigoSistema) {
    std::error_code ec;
    // Flushed before the rename: the other way round, a power cut could leave the final name on a
    // file whose data had not reached the disk.
    if (const int e = SincronizarEnDisco(temporal, false)) {
        std::filesystem::remove(temporal, ec);
        if (codigoSistema) *codigoSistema = e;
        throw ErrorDeFichero(61, fuente, "escribir", final, e);
    }
    std::filesystem::rename(temporal, final, ec);
    if (ec) {
        // Copied first because remove reuses ec and would wipe the reason of the failed rename.
        const int e = ec.value();
        std::filesystem::remove(temporal, ec);
        if (codigoSistema) *codigoSistema = e;
        throw ErrorDeFichero(75, fuente, "dar su nombre a", final, e);
    }
    // The new name is an entry of the folder, so the folder is flushed too. A bare file name has
    // an empty parent, hence ".".
    SincronizarEnDisco(final.parent_path().empty() ? "." : final.parent_path(), true);
}

}  // namespace vb
