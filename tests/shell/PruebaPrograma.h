#pragma once
// Fixture of the main program's tests: a new gin database, the scripted UI, and the shared objects
// (connection, record objects, report factory) built on it as start-up builds them.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <memory>

#include "comun/BaseDatosPrueba.h"
#include "datos/Usuarios.h"
#include "recepcion/CultivadoresSinSolicitud.h"
#include "shell/Globales.h"
#include "ventanas/ServicioUIGuion.h"

namespace pruebas {

inline void Procesar() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// A user of the gin as the users window stores one (name "USUARIO " + code).
struct DatosUsuario {
    std::string codigo;
    std::string contrasena;
    std::int32_t pin = 2;
    bool activo = true;
    bool importacionExportacion = false;
    bool recepcion = false;
    bool productosDesmotacion = false;
    bool configuracion = false;
    bool contabilidadProductos = false;
};

inline void GuardarUsuario(ado::Connection& conexion, const DatosUsuario& d) {
    vexadat::Usuarios u;
    u.Conexion(conexion);
    u.UsuarioClase(1);
    u.Codigo(d.codigo);
    u.Nombre("USUARIO " + d.codigo);
    u.Contraseña(d.contrasena);
    u.PIN(d.pin);
    u.Activo(d.activo);
    u.ImportacionExportacion(d.importacionExportacion);
    u.Recepcion(d.recepcion);
    u.ProductosDesmotacion(d.productosDesmotacion);
    u.Configuracion(d.configuracion);
    u.ContabilidadProductos(d.contabilidadProductos);
    u.Añadir(true);
}

class PruebaPrograma : public ::testing::Test {
protected:
    void SetUp() override {
        ui = std::make_shared<ventanas::ServicioUIGuion>();
        ventanas::InstalarUI(ui);
        vexa::ConexionBD = std::make_unique<ado::Connection>();
        vexa::ConexionBD->Open(base.Fichero().string());
        vexa::CrearObjetosCompartidos(*vexa::ConexionBD, usuarioClase);
        // The reception's hooks, as the program's start installs them.
        vexa::InstalarAccionesRecepcion();
    }
    void TearDown() override {
        Procesar();
        EXPECT_TRUE(ui->Fallos().empty()) << (ui->Fallos().empty() ? "" : ui->Fallos().front());
        EXPECT_TRUE(ui->ErroresNoAtendidos().empty());
        if (vexa::ConexionBD) {
            EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0) << "a transaction was left open";
        }
        vexa::LiberarObjetosCompartidos();
        ventanas::InstalarUI(nullptr);
    }

    comun::BaseDatosPrueba base;
    std::shared_ptr<ventanas::ServicioUIGuion> ui;
    std::uint8_t usuarioClase = 1;
};

}  // namespace pruebas
