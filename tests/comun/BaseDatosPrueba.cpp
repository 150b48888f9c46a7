/*
 * Gives tests a disposable gin whose side effects are undone by destructors. BaseDatosPrueba
 * stacks the guards: a temporary folder, an environment variable pointing into it, a fixed clock,
 * then the database and its connection. Members are destroyed in reverse order, so the connection
 * goes before the folder holding its file. The write-protection and folder guards stand apart, for
 * tests that need a file or folder to fail.
 */
#include "comun/BaseDatosPrueba.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "comun/ClavePrueba.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "vb/Fecha.h"

namespace comun {

ProtegerContraEscritura::ProtegerContraEscritura(const std::filesystem::path& fichero) : fichero_(fichero) {
    if (geteuid() != 0) {
        std::error_code ec;
        std::filesystem::permissions(fichero_, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove, ec);
        // The mode change alone proves nothing, so the guard counts as active only once access()
        // reports the file as not writable.
        activa_ = !ec && access(fichero_.c_str(), W_OK) != 0;
        return;
    }
    // Read-only is enough for the flag ioctls, and the destructor has to open it this way too: an
    // immutable file refuses to be opened for writing.
    const int fd = open(fichero_.c_str(), O_RDONLY);
    if (fd < 0) return;
    int banderas = 0;
    // The flags are read first so that only the immutable bit changes. On a file system without
    // them both members stay false.
    if (ioctl(fd, FS_IOC_GETFLAGS, &banderas) == 0) {
        banderas |= FS_IMMUTABLE_FL;
        inmutable_ = activa_ = ioctl(fd, FS_IOC_SETFLAGS, &banderas) == 0;
    }
    close(fd);
}

ProtegerContraEscritura::~ProtegerContraEscritura() {
    if (!inmutable_) {
        std::error_code ec;
        std::filesystem::permissions(fichero_, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ec);
        return;
    }
    const int fd = open(fichero_.c_str(), O_RDONLY);
    if (fd < 0) return;
    int banderas = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &banderas) == 0) {
        banderas &= ~FS_IMMUTABLE_FL;
        ioctl(fd, FS_IOC_SETFLAGS, &banderas);
    }
    close(fd);
}

namespace {
std::filesystem::path Apartada(const std::filesystem::path& carpeta) {
    // Appends to the name rather than adding a path component: "x/Desmotadora01" becomes its
    // sibling "x/Desmotadora01-apartada", so the rename stays within one parent folder.
    return carpeta.string() + "-apartada";
}
}  // namespace

// A state other than NoEncontrada leads to write protection. A failed rename throws out of the
// constructor, so no object is left that believes the folder was moved.
CarpetaInutilizada::CarpetaInutilizada(const std::filesystem::path& carpeta, ado::EstadoCarpeta estado)
    : carpeta_(carpeta), apartada_(estado == ado::EstadoCarpeta::NoEncontrada) {
    if (apartada_)
        std::filesystem::rename(carpeta_, Apartada(carpeta_));
    else
        proteccion_.emplace(carpeta_);
}

CarpetaInutilizada::~CarpetaInutilizada() {
    proteccion_.reset();
    if (apartada_) {
        std::error_code ec;
        std::filesystem::rename(Apartada(carpeta_), carpeta_, ec);
    }
}

CarpetaTemporal::CarpetaTemporal(std::string_view prefijo) {
    std::string plantilla =
        (std::filesystem::temp_directory_path() / (std::string(prefijo) + "-XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so it needs a writable buffer, and the path is only
    // known afterwards.
    if (!mkdtemp(plantilla.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    ruta_ = plantilla;
}

CarpetaTemporal::~CarpetaTemporal() {
    std::error_code ec;
    std::filesystem::remove_all(ruta_, ec);
}

VariableEntorno::VariableEntorno(const char* nombre, const std::string& valor) : nombre_(nombre) {
    // The old value is copied before setenv can invalidate getenv's pointer. An empty optional
    // means the variable was not set, which differs from set to an empty text.
    if (const char* v = std::getenv(nombre)) anterior_ = v;
    setenv(nombre, valor.c_str(), 1);
}

VariableEntorno::~VariableEntorno() {
    if (anterior_)
        setenv(nombre_.c_str(), anterior_->c_str(), 1);
    else
        unsetenv(nombre_.c_str());
}

vb::Fecha BaseDatosPrueba::AhoraPrueba() {
    return vb::Fecha(vb::DateSerial(2023, 10, 15).serial + vb::TimeSerial(10, 0, 0).serial);
}

bd::DatosFactoria BaseDatosPrueba::DatosPrueba() {
    bd::DatosFactoria d;
    d.codigo = "01";
    d.campana = "2023";
    d.nombre = "DESMOTADORA DE PRUEBA";
    d.tipoBD = 1;
    d.cifEmpresa = "B12345674";
    // The gin's own key is the tests' key, as vexa-crearbd records the one it makes.
    d.huellaClave = vexa::HuellaClave(vexa::LeerClavesSeguridad(FicheroClavePrueba()));
    return d;
}

BaseDatosPrueba::BaseDatosPrueba(const bd::DatosFactoria& datos)
    : raiz_("vexa-prueba"),
      carpeta_(raiz_.Ruta() / "Desmotadora01"),
      configuracion_(raiz_.Ruta() / "config"),
      xdg_("XDG_CONFIG_HOME", configuracion_.string()),
      reloj_(std::make_shared<vb::RelojFijo>(AhoraPrueba())),
      datos_(datos) {
    // The clock goes in before the database is created, so creation already runs at the fixed
    // time. If creation throws, this object's destructor will not run, hence the removal in the
    // catch; the members already built undo themselves.
    vb::InstalarReloj(reloj_);
    try {
        fichero_ = bd::CrearBaseDatos(carpeta_, datos_);
        conexion_.Open(fichero_.string());
    } catch (...) {
        vb::InstalarReloj(nullptr);
        throw;
    }
}

BaseDatosPrueba::~BaseDatosPrueba() {
    try {
        if (conexion_.Abierta()) conexion_.Close();
    } catch (...) {
    }
    vb::InstalarReloj(nullptr);
}

configuracion::RegistroLocal BaseDatosPrueba::RegistrarFactoriaLocal() {
    return bd::RegistrarFactoriaLocal(carpeta_, datos_);
}

}  // namespace comun
