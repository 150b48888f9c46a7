#include "seguridad/FicheroClaves.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "vb/ErrorVB.h"
#include "vb/Ficheros.h"

namespace vexa {

namespace {

constexpr std::size_t PesosNuevos = 37;
constexpr std::uint32_t PesoMaximo = 32767;

[[noreturn]] void NoSeCrea(const std::filesystem::path& fichero, const std::string& motivo) {
    throw vb::ErrorVB(vb::errores::LlamadaNoValida, "CrearFicheroClaves",
                      "No se ha podido crear el fichero de la clave de los códigos de seguridad \"" +
                          fichero.string() + "\": " + motivo + ".");
}

// The system's reason in the user's words.
std::string Sistema(int error) {
    return vb::MotivoSistema(error);
}

// Bytes from the kernel's cryptographic source; /dev/urandom where getrandom is missing.
void BytesAlAzar(void* destino, std::size_t n) {
    auto* p = static_cast<unsigned char*>(destino);
    while (n > 0) {
        const ssize_t leidos = getrandom(p, n, 0);
        if (leidos < 0 && errno == EINTR) continue;
        if (leidos < 0) break;
        p += leidos;
        n -= static_cast<std::size_t>(leidos);
    }
    if (n == 0) return;
    const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    while (fd >= 0 && n > 0) {
        const ssize_t leidos = read(fd, p, n);
        if (leidos < 0 && errno == EINTR) continue;
        if (leidos <= 0) break;
        p += leidos;
        n -= static_cast<std::size_t>(leidos);
    }
    if (fd >= 0) close(fd);
    if (n > 0)
        throw vb::ErrorVB(vb::errores::LlamadaNoValida, "ClaveAleatoria",
                          "El sistema no da números al azar (getrandom, /dev/urandom): no se puede crear una "
                          "clave de los códigos de seguridad.");
}

// A number from 0 to n - 1, each as likely (values past the last whole multiple of n are drawn again).
std::uint32_t Azar(std::uint32_t n) {
    const std::uint32_t limite = UINT32_MAX - UINT32_MAX % n;
    std::uint32_t v;
    do BytesAlAzar(&v, sizeof v);
    while (v >= limite);
    return v % n;
}

bool TodosMultiplos(const ClaveCodigosSeguridad& k, std::int64_t m) {
    for (std::int32_t p : k.Pesos)
        if (p % m != 0) return false;
    return true;
}

bool MismaClave(const ClaveCodigosSeguridad& a, const ClaveCodigosSeguridad& b) {
    return a.Pesos == b.Pesos && a.A == b.A && a.K == b.K && a.M4 == b.M4 && a.M5 == b.M5;
}

}  // namespace

ClaveCodigosSeguridad ClaveAleatoria() {
    ClaveCodigosSeguridad k;
    k.M4 = 10000;
    k.M5 = 100000;
    do {
        k.Pesos.clear();
        for (std::size_t i = 0; i < PesosNuevos; ++i)
            k.Pesos.push_back(static_cast<std::int32_t>(1 + Azar(PesoMaximo)));
    } while (TodosMultiplos(k, k.M4) || TodosMultiplos(k, k.M5));
    k.A = Azar(PesoMaximo + 1);
    k.K = 1 + Azar(PesoMaximo);
    return k;
}

std::string TextoFicheroClaves(const ClaveCodigosSeguridad& k) {
    std::ostringstream s;
    s << "; Clave de los códigos de seguridad de esta desmotadora. Va junto a su base de datos.\n"
      << "[Pesos]\nValores=";
    for (std::size_t i = 0; i < k.Pesos.size(); ++i) s << (i ? "," : "") << k.Pesos[i];
    s << "\n[Constantes]\nA=" << k.A << "\nK=" << k.K << "\nM4=" << k.M4 << "\nM5=" << k.M5 << "\n";
    return s.str();
}

bool CrearFicheroClaves(const std::filesystem::path& fichero, const ClaveCodigosSeguridad& k,
                        const std::filesystem::path& como) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(fichero, ec))) return false;
    struct stat modelo {};
    const bool hayModelo = stat(como.c_str(), &modelo) == 0;

    std::uint32_t marca;
    BytesAlAzar(&marca, sizeof marca);
    char sufijo[16];
    std::snprintf(sufijo, sizeof sufijo, ".%08x", marca);
    const std::filesystem::path temporal =
        fichero.parent_path() / ("." + fichero.filename().string() + sufijo);
    const int fd = open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) NoSeCrea(fichero, Sistema(errno));
    const auto fallo = [&](const std::string& motivo) {
        close(fd);
        unlink(temporal.c_str());
        NoSeCrea(fichero, motivo);
    };
    const std::string texto = TextoFicheroClaves(k);
    for (std::size_t escrito = 0; escrito < texto.size();) {
        const ssize_t n = write(fd, texto.data() + escrito, texto.size() - escrito);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fallo(Sistema(errno));
        escrito += static_cast<std::size_t>(n);
    }
    if (hayModelo) {
        // Readable by whoever reads the database: its group (a setgid folder gives it already) and mode,
        // never by every account of the system.
        if (fchown(fd, static_cast<uid_t>(-1), modelo.st_gid) != 0) {
            // A group its creator is not in: the mode alone, as the database's own file has.
        }
        if (fchmod(fd, modelo.st_mode & 0660) != 0) fallo(Sistema(errno));
    }
    if (fsync(fd) != 0) fallo(Sistema(errno));
    if (close(fd) != 0) {
        unlink(temporal.c_str());
        NoSeCrea(fichero, Sistema(errno));
    }
    // What the reader makes of it is what was meant, before it takes its name.
    try {
        if (!MismaClave(LeerClavesSeguridad(temporal), k)) throw vb::ErrorVB(0, "", "se lee otra clave");
    } catch (const vb::ErrorVB& e) {
        unlink(temporal.c_str());
        NoSeCrea(fichero, e.descripcion);
    }
    // Named only where no file is: another run's key is never replaced.
    int r = renameat2(AT_FDCWD, temporal.c_str(), AT_FDCWD, fichero.c_str(), RENAME_NOREPLACE);
    if (r != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
        // A file system without that rename: a link is made only where no name is, too.
        r = link(temporal.c_str(), fichero.c_str());
        const int error = errno;
        unlink(temporal.c_str());
        errno = error;
    }
    if (r != 0) {
        const int error = errno;
        unlink(temporal.c_str());
        if (error == EEXIST) return false;
        NoSeCrea(fichero, Sistema(error));
    }
    const int carpeta = open(fichero.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (carpeta >= 0) {
        fsync(carpeta);
        close(carpeta);
    }
    return true;
}

}  // namespace vexa
