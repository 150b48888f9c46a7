#pragma once
// The logged-on user's rights. The main menu disables what the user may not use, and every window a
// right guards checks it through this module when it opens (AbrirConDerecho) and again before every
// write (ComprobarDerecho), so a window reached any other way refuses too, and a right removed or a
// user switched off by the administrator stops the work at once, not at the next log-on.
#include <string>
#include <string_view>

#include "vb/ErrorVB.h"

namespace vexadat {
class Usuarios;
}

namespace ventanas {
class Formulario;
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

// The reserved administrator's code; no row of Usuarios may carry it.
inline constexpr const char* CodigoAdministrador = "ADMIN";

// Shown when a window is refused to the user.
inline constexpr const char* TextoSinDerecho =
    "No tiene permiso para acceder a esta opción. Consulte con el administrador del sistema.";
// Shown when a right the user held in this session has been taken away since: the act asked for is
// refused before it does anything.
inline constexpr const char* TextoDerechoRetirado =
    "Le han retirado el permiso para esta opción después de entrar en el programa: no se ha hecho ni "
    "guardado nada. Consulte con el administrador del sistema.";
// Shown to a user who is not active: at log-on, and at a check made while the user was working.
std::string TextoUsuarioInactivo(const std::string& codigo);
// Shown when the logged-on user's row is no longer in the database.
inline constexpr const char* TextoUsuarioBorrado =
    "Su usuario ya no existe en la Base de Datos. Consulte con el administrador del sistema.";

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

// A user code as every check takes it: without blanks (spaces, tabs) at either end, upper-cased.
std::string CodigoUsuario(std::string_view tecleado);
// True for the reserved administrator's code in any spelling: any case, blanks around or inside.
bool EsCodigoReservado(std::string_view codigo);

// Takes the code, the row and the rights of the user the log-on has just accepted into UsuarioSesion.
// A flag that is Null reads as false.
void TomarUsuarioSesion(const vexadat::Usuarios& usuario);

// Whether the logged-on user holds the right, as the log-on read it (the main menu's view); the
// reserved administrator holds every right.
bool TieneDerecho(Derecho derecho);

// Before a write, and as a window opens: reads the logged-on user's row again and answers whether
// the user is still active and holds the right; otherwise says why (TextoSinDerecho, or
// TextoDerechoRetirado for a right held earlier in the session; TextoUsuarioInactivo,
// TextoUsuarioBorrado) and returns false. UsuarioSesion takes what was read.
bool ComprobarDerecho(Derecho derecho);

// For a guarded window in its Form_Load: ComprobarDerecho, and the window unloads itself when refused.
bool AbrirConDerecho(ventanas::Formulario& ventana, Derecho derecho);

}  // namespace vexa
