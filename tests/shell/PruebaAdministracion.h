#pragma once
// Fixture of the administration windows' tests: the party fixture's database helpers, the reserved
// administrator in the users object, and a user without rights to log on as.
#include "PruebaTerceros.h"
#include "administracion/basAdministracion.h"
#include "ventanas/Utilidades.h"

namespace pruebas {

class PruebaAdministracion : public PruebaTerceros {
protected:
    void SetUp() override {
        PruebaTerceros::SetUp();
        // The log-on leaves the reserved administrator in the users object, with stamp 1.
        vexa::oUsuarios = std::make_unique<vexadat::Usuarios>();
        vexa::oUsuarios->Conexion(*vexa::ConexionBD);
        vexa::oUsuarios->UsuarioClase(1);
        vexa::oUsuarios->PIN(1);
        vexa::oUsuarios->Codigo("ADMIN");
    }
    // The logged-on user becomes an ordinary one, with the configuration right or without it.
    static void UsuarioSinAdministrar(bool configuracion) {
        vexa::UsuarioSesion = {};
        vexa::UsuarioSesion.Codigo = "OFICIN";
        vexa::UsuarioSesion.Configuracion = configuracion;
    }
};

}  // namespace pruebas
