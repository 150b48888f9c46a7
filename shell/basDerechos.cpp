#include "shell/basDerechos.h"

#include "ado/ado.h"
#include "datos/Usuarios.h"
#include "shell/Globales.h"
#include "shell/basRutinas.h"
#include "shell/frmError.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Texto.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Ventana.h"

namespace vexa {

namespace {

bool EsBlanco(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// A text without blanks at either end; the no-break space (U+00A0) counts as a blank too.
std::string SinBlancosAlrededor(std::string_view t) {
    const auto blancoAlInicio = [&t]() -> std::size_t {
        if (t.empty()) return 0;
        if (EsBlanco(static_cast<unsigned char>(t.front()))) return 1;
        return t.substr(0, 2) == "\xC2\xA0" ? 2 : 0;
    };
    const auto blancoAlFinal = [&t]() -> std::size_t {
        if (t.empty()) return 0;
        if (EsBlanco(static_cast<unsigned char>(t.back()))) return 1;
        return t.size() >= 2 && t.substr(t.size() - 2) == "\xC2\xA0" ? 2 : 0;
    };
    for (std::size_t n; (n = blancoAlInicio()) != 0;) t.remove_prefix(n);
    for (std::size_t n; (n = blancoAlFinal()) != 0;) t.remove_suffix(n);
    return std::string(t);
}

// The Id of the row the object holds; 0 when it holds none (the reserved administrator).
double IdDe(const vexadat::Usuarios& u) {
    try {
        return u.Id();
    } catch (const vb::ErrorVB&) {
        return 0;
    }
}

bool DerechoDe(const UsuarioConectado& u, Derecho derecho) {
    switch (derecho) {
        case Derecho::Ninguno:
            return true;
        case Derecho::Administrador:
            return false;
        case Derecho::ImportacionExportacion:
            return u.ImportacionExportacion;
        case Derecho::Recepcion:
            return u.Recepcion;
        case Derecho::ProductosDesmotacion:
            return u.ProductosDesmotacion;
        case Derecho::Configuracion:
            return u.Configuracion;
        case Derecho::ContabilidadProductos:
            return u.ContabilidadProductos;
    }
    return false;
}

// The rights the session's user has held at any read since the log-on: one missing now was taken away.
struct Tenidos {
    std::string codigo;
    double id = -1;
    UsuarioConectado derechos;
};
Tenidos tenidos;

void AnotarTenidos(const UsuarioConectado& u) {
    if (!u.Activo) return;
    UsuarioConectado& t = tenidos.derechos;
    t.ImportacionExportacion |= u.ImportacionExportacion;
    t.Recepcion |= u.Recepcion;
    t.ProductosDesmotacion |= u.ProductosDesmotacion;
    t.Configuracion |= u.Configuracion;
    t.ContabilidadProductos |= u.ContabilidadProductos;
}

// Those of the user in UsuarioSesion now; another user starts from what the session holds.
const UsuarioConectado& DerechosTenidos() {
    const UsuarioConectado& u = UsuarioSesion;
    if (tenidos.codigo != u.Codigo || tenidos.id != u.Id) {
        tenidos = {u.Codigo, u.Id, {}};
        AnotarTenidos(u);
    }
    return tenidos.derechos;
}

// A right refused now that the logged-on user held earlier in the session.
bool Retirado(Derecho derecho) {
    return derecho != Derecho::Ninguno && !UsuarioSesion.Codigo.empty() &&
           DerechoDe(DerechosTenidos(), derecho);
}

bool Verdadero(const vb::Variant& v) {
    return !v.esNull() && !v.esEmpty() && !(v.esTexto() && v.texto().empty()) && vb::CBool(v);
}

enum class Estado { Permitido, SinDerecho, Inactivo, Borrado };

// The user's row as it is stored now: a right removed or the user switched off by the administrator
// (at this or another workstation) counts from the next check on.
Estado EstadoActual(Derecho derecho) {
    UsuarioConectado& u = UsuarioSesion;
    if (u.Codigo.empty()) return Estado::SinDerecho;  // nobody has logged on
    if (u.Administrador) return Estado::Permitido;
    // A session not taken from a stored row has nothing to read again.
    if (u.Id != 0 && ConexionBD) {
        ado::Recordset rs;
        rs.Open(
            "SELECT Codigo, Activo, Importacion_Exportacion, Recepcion, Productos_Desmotacion, "
            "Configuracion, Contabilidad_Productos FROM Usuarios WHERE Id = " +
                IdSql(u.Id),
            *ConexionBD);
        if (rs.Eof()) return Estado::Borrado;
        u.Activo = Verdadero(rs["Activo"]);
        u.ImportacionExportacion = Verdadero(rs["Importacion_Exportacion"]);
        u.Recepcion = Verdadero(rs["Recepcion"]);
        u.ProductosDesmotacion = Verdadero(rs["Productos_Desmotacion"]);
        u.Configuracion = Verdadero(rs["Configuracion"]);
        u.ContabilidadProductos = Verdadero(rs["Contabilidad_Productos"]);
        rs.Close();
    }
    AnotarTenidos(u);
    if (!u.Activo) return Estado::Inactivo;
    return DerechoDe(u, derecho) ? Estado::Permitido : Estado::SinDerecho;
}

}  // namespace

std::string TextoUsuarioInactivo(const std::string& codigo) {
    return "El usuario " + codigo +
           " no está activo: no puede trabajar con el programa. Consulte con el administrador del sistema.";
}

std::string CodigoUsuario(std::string_view tecleado) {
    return vb::UCase(SinBlancosAlrededor(tecleado));
}

bool EsCodigoReservado(std::string_view codigo) {
    std::string junto;
    const std::string t = CodigoUsuario(codigo);
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (EsBlanco(static_cast<unsigned char>(t[i]))) continue;
        if (t.compare(i, 2, "\xC2\xA0") == 0) {
            ++i;
            continue;
        }
        junto += t[i];
    }
    return junto == CodigoAdministrador;
}

void TomarUsuarioSesion(const vexadat::Usuarios& u) {
    UsuarioConectado s;
    s.Codigo = CodigoUsuario(u.Codigo());
    s.Id = IdDe(u);
    // Only the user the log-on built in memory is the administrator: a stored row never is.
    s.Administrador = s.Id == 0 && s.Codigo == CodigoAdministrador;
    s.Activo = Bandera([&] { return u.Activo(); });
    if (!s.Administrador) {
        s.ImportacionExportacion = Bandera([&] { return u.ImportacionExportacion(); });
        s.Recepcion = Bandera([&] { return u.Recepcion(); });
        s.ProductosDesmotacion = Bandera([&] { return u.ProductosDesmotacion(); });
        s.Configuracion = Bandera([&] { return u.Configuracion(); });
        s.ContabilidadProductos = Bandera([&] { return u.ContabilidadProductos(); });
    }
    UsuarioSesion = s;
    tenidos = {};
    DerechosTenidos();
}

bool TieneDerecho(Derecho derecho) {
    const UsuarioConectado& u = UsuarioSesion;
    if (u.Codigo.empty()) return false;  // nobody has logged on
    if (u.Administrador) return true;
    return DerechoDe(u, derecho);
}

bool ComprobarDerecho(Derecho derecho) {
    DerechosTenidos();  // what the session held before this read
    Estado estado = Estado::SinDerecho;
    if (!Atender("basDerechos", "ComprobarDerecho", [&] { estado = EstadoActual(derecho); })) return false;
    switch (estado) {
        case Estado::Permitido:
            return true;
        case Estado::SinDerecho:
            ventanas::UI().MsgBox(Retirado(derecho) ? TextoDerechoRetirado : TextoSinDerecho,
                                  ventanas::vbInformation);
            break;
        case Estado::Inactivo:
            ventanas::UI().MsgBox(TextoUsuarioInactivo(UsuarioSesion.Codigo), ventanas::vbInformation);
            break;
        case Estado::Borrado:
            ventanas::UI().MsgBox(TextoUsuarioBorrado, ventanas::vbInformation);
            break;
    }
    return false;
}

bool AbrirConDerecho(ventanas::Formulario& ventana, Derecho derecho) {
    if (ComprobarDerecho(derecho)) return true;
    ventana.Unload();
    return false;
}

}  // namespace vexa
