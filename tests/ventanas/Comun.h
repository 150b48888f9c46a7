#pragma once
// Shared by the windows' tests: the scripted UI installed around each test, and a helper that
// lets queued events (deferred handlers, activation) run.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <memory>

#include "ventanas/ServicioUIGuion.h"

namespace pruebas {

inline void Procesar() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

class ConGuion : public ::testing::Test {
protected:
    void SetUp() override {
        ui = std::make_shared<ventanas::ServicioUIGuion>();
        ventanas::InstalarUI(ui);
    }
    void TearDown() override {
        Procesar();
        EXPECT_TRUE(ui->Fallos().empty()) << ui->Fallos().front();
        EXPECT_TRUE(ui->ErroresNoAtendidos().empty());
        ventanas::InstalarUI(nullptr);
    }
    std::shared_ptr<ventanas::ServicioUIGuion> ui;
};

}  // namespace pruebas
