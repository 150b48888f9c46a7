// The reason the system gives for a failed file operation, in the program's words: every errno a
// user can meet has a Spanish reason, and one without its own still reads in Spanish.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "vb/Ficheros.h"

namespace {

TEST(MotivoSistema, CadaCodigoSeDiceEnCastellano) {
    struct Caso {
        int codigo;
        std::string motivo;
    };
    const Caso casos[] = {
        {0, ""},
        {ENOSPC, "el disco está lleno"},
        {EDQUOT, "el disco está lleno"},
        {EFBIG, "el fichero es demasiado grande para ese disco"},
        {EACCES, "no tiene permiso sobre él o su carpeta"},
        {EROFS, "la carpeta es de sólo lectura"},
        {ENOENT, "no existe"},
        {ENOTDIR, "no existe"},
        {EEXIST, "ya existe"},
        {EISDIR, "es una carpeta"},
        {ENAMETOOLONG, "el nombre es demasiado largo"},
        {EBUSY, "está en uso"},
        {EIO, "el disco no responde"},
        {ESTALE, "se ha perdido la conexión con la carpeta compartida"},
        {EMFILE, "el equipo tiene demasiados ficheros abiertos"},
        {EPROTO, "error del sistema número " + std::to_string(EPROTO)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(vb::MotivoSistema(c.codigo), c.motivo);
    }
    // No errno the system knows falls back to its own (English) text.
    for (int codigo = 1; codigo < 134; ++codigo) {
        SCOPED_TRACE(codigo);
        EXPECT_NE(vb::MotivoSistema(codigo), std::strerror(codigo));
    }
}

// A file error names the file, its folder and the reason.
TEST(MotivoSistema, ElErrorDeFicheroLoLleva) {
    const vb::ErrorVB e = vb::ErrorDeFichero(61, "Exportar", "escribir", "/datos/paquetes/P0701.txt", ENOSPC);
    EXPECT_EQ(e.numero, 61);
    EXPECT_EQ(e.descripcion,
              "No se pudo escribir el fichero P0701.txt en la carpeta /datos/paquetes: el disco está lleno.");
}

}  // namespace
