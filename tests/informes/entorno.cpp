// The report engine measures texts with Qt fonts: the tests run inside one QGuiApplication
// (offscreen), on a fixed clock.
#include <gtest/gtest.h>
#include <QGuiApplication>

#include "vb/Fecha.h"
#include "vb/Reloj.h"

namespace {

class EntornoQt : public ::testing::Environment {
public:
    void SetUp() override {
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char nombre[] = "pruebas_informes";
            static char* argv[] = {nombre, nullptr};
            app_ = new QGuiApplication(argc, argv);
        }
        vb::InstalarReloj(std::make_shared<vb::RelojFijo>(vb::DateSerial(2017, 10, 15)));
    }
    void TearDown() override { vb::InstalarReloj(nullptr); }

private:
    QGuiApplication* app_ = nullptr;
};

[[maybe_unused]] auto* const entorno = ::testing::AddGlobalTestEnvironment(new EntornoQt);

}  // namespace
