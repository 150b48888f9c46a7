#pragma once
// Fixture of the administration windows' tests: the party fixture's database helpers, the reserved
// administrator in the users object, and a user without rights to log on as.
#include "PruebaTerceros.h"
#include "administracion/basAdministracion.h"
#include "shell/basVEXA.h"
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

// The editors opened to add or modify: a user to log on as, one centre, a company and a grower.
class PruebaEditores : public PruebaAdministracion {
protected:
    void SetUp() override {
        PruebaAdministracion::SetUp();
        GuardarUsuario(*vexa::ConexionBD, {"PEPE01", "CLAVE", 2});
        Sql("DELETE FROM Configuracion_Almacenes");
        Sql("INSERT INTO Configuracion_Almacenes (Id, Codigo_Almacen, Denominacion_Almacen, "
            "Codigo_Provincia, Codigo_Ine_Municipio) VALUES (20000000001, '01', 'CENTRO', '41', '024')");
        empresa = Tercero({.cifNif = Cif("B", "1234567"), .primer = "HERMANOS RUIZ SL"});
        Tercero({.cifNif = "11111111H", .primer = "CANO", .segundo = "RUIZ", .nombre = "LUIS"});
        vexa::LeerConfiguracionVEXADesmotadora();
    }

    double empresa = 0;
};

}  // namespace pruebas
