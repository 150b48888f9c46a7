#pragma once
// The logged-on user's rights. The main menu disables what the user may not use, and every window a
// right guards calls ComprobarDerecho when it opens, so a window reached any other way refuses too.
#include <string>

#include "vb/ErrorVB.h"

namespace vexadat {
class Usuarios;
}

namespace vexa {

enum class Derecho {
    Ninguno,        // open to every user
    Administrador,  // only the reserved "ADMIN"
    ImportacionExportacion,
    Recepcion,
    ProductosDesmotacion,
    Configuracion,
    ContabilidadProductos,
};

// Shown when a window is refused to the user.
inline constexpr const char* TextoSinDerecho =
    "No tiene permiso para acceder a esta opción. Consulte con el administrador del sistema.";

// A yes/no property read through `leer`; a flag the database left Null reads as false (no right).
template <class Lector>
bool Bandera(Lector leer) {
    try {
        return leer();
    } catch (const vb::ErrorVB& e) {
        if (e.numero == vb::errores::UsoNoValidoDeNull) return false;
        throw;
    }
}

// Takes the code and the rights of the user the log-on has just accepted into UsuarioSesion. A flag
// that is Null reads as false.
void TomarUsuarioSesion(const vexadat::Usuarios& usuario);

// Whether the logged-on user holds the right; the reserved administrator holds every right.
bool TieneDerecho(Derecho derecho);

// For a window as it opens: true when the user holds the right; otherwise shows TextoSinDerecho and
// returns false, and the window unloads itself.
bool ComprobarDerecho(Derecho derecho);

}  // namespace vexa
