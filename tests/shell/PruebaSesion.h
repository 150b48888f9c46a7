#pragma once
// Fixture of the start-up, log-on, main window and error window tests: the program before start-up
// (no connection, no shared objects), the gin database of PruebaPrograma, an isolated folder for the
// error logs, and helpers to register the gin, add users and connect as start-up does.
#include <QCoreApplication>
#include <QEvent>
#include <fstream>
#include <sstream>

#include "PruebaPrograma.h"
#include "programa/Inicio.h"
#include "programa/frmVEXAPrincipal.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "shell/Globales.h"
#include "shell/basDerechos.h"
#include "shell/frmError.h"
#include "ventanas/Utilidades.h"

namespace pruebas {

inline std::string LeerFichero(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

class PruebaSesion : public PruebaPrograma {
protected:
    void SetUp() override {
        PruebaPrograma::SetUp();
        // Before start-up nothing is shared yet.
        vexa::LiberarObjetosCompartidos();
    }
    void TearDown() override {
        vexa::FijarHuellaFactoria({});  // the log-on's watch over the key ends with its gin
        vexa::CerrarFicheroLog();
        delete vexa::frmVEXAPrincipal::Instancia();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PruebaPrograma::TearDown();
    }

    // Opens the connection and makes the shared objects as start-up does, with `usuario` logged on
    // (the reserved administrator when empty).
    void Conectar(const std::string& usuario = {}) {
        vexa::ConexionBD = std::make_unique<ado::Connection>();
        vexa::ConexionBD->Open(base.Fichero().string());
        vexa::oUsuarios = std::make_unique<vexadat::Usuarios>();
        vexa::oUsuarios->Conexion(*vexa::ConexionBD);
        if (usuario.empty()) {
            vexa::oUsuarios->PIN(1);
            vexa::oUsuarios->Codigo("ADMIN");
            vexa::oUsuarios->Nombre("ADMINISTRADOR");
            vexa::oUsuarios->Activo(true);
        } else {
            ASSERT_TRUE(vexa::oUsuarios->LeerFila("Codigo = '" + usuario + "'", true));
        }
        vexa::TomarUsuarioSesion(*vexa::oUsuarios);
        vexa::UsuarioValidado = true;
        vexa::CrearObjetosCompartidos(*vexa::ConexionBD, static_cast<std::uint8_t>(vexa::oUsuarios->PIN()));
        vexa::InstalarAccionesModulos();
    }

    void AnadirUsuario(const DatosUsuario& d) { GuardarUsuario(base.Conexion(), d); }

    // Runs a statement on the gin database (test set-up only).
    void Sql(const std::string& sentencia) { base.Conexion().Execute(sentencia); }

    std::filesystem::path FicheroLog(const std::string& codigo) const {
        return datos_.Ruta() / "VEXADesmotadora" / (codigo + ".LOG");
    }

    comun::CarpetaTemporal datos_{"vexa-datos"};
    comun::VariableEntorno xdgDatos_{"XDG_DATA_HOME", datos_.Ruta().string()};
    // The security key is the tests' own (comun/ClavePrueba.h), named for the whole run.
};

}  // namespace pruebas
