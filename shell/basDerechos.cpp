#include "shell/basDerechos.h"

#include "datos/Usuarios.h"
#include "shell/Globales.h"
#include "vb/ErrorVB.h"
#include "ventanas/ServicioUI.h"

namespace vexa {

void TomarUsuarioSesion(const vexadat::Usuarios& u) {
    UsuarioConectado s;
    s.Codigo = u.Codigo();
    s.Administrador = s.Codigo == "ADMIN";
    if (!s.Administrador) {
        s.ImportacionExportacion = Bandera([&] { return u.ImportacionExportacion(); });
        s.Recepcion = Bandera([&] { return u.Recepcion(); });
        s.ProductosDesmotacion = Bandera([&] { return u.ProductosDesmotacion(); });
        s.Configuracion = Bandera([&] { return u.Configuracion(); });
        s.ContabilidadProductos = Bandera([&] { return u.ContabilidadProductos(); });
    }
    UsuarioSesion = s;
}

bool TieneDerecho(Derecho derecho) {
    const UsuarioConectado& u = UsuarioSesion;
    if (u.Codigo.empty()) return false;  // nobody has logged on
    if (u.Administrador) return true;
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

bool ComprobarDerecho(Derecho derecho) {
    if (TieneDerecho(derecho)) return true;
    ventanas::UI().MsgBox(TextoSinDerecho, ventanas::vbInformation, ventanas::TituloPrograma);
    return false;
}

}  // namespace vexa
