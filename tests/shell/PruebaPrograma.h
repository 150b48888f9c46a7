#pragma once
// Fixture of the main program's tests: a new gin database, the scripted UI, and the shared objects
// (connection, record objects, report factory) built on it as start-up builds them.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <memory>

#include "comun/BaseDatosPrueba.h"
#include "shell/Globales.h"
#include "ventanas/ServicioUIGuion.h"

namespace pruebas {

inline void Procesar() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

class PruebaPrograma : public ::testing::Test {
protected:
    void SetUp() override {
        ui = std::make_shared<ventanas::ServicioUIGuion>();
        ventanas::InstalarUI(ui);
        vexa::ConexionBD = std::make_unique<ado::Connection>();
        vexa::ConexionBD->Open(base.Fichero().string());
        vexa::CrearObjetosCompartidos(*vexa::ConexionBD, usuarioClase);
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
