// The file chooser on a share that answers each look-up late: choosing a path never looks at it from the
// windows' thread, which would hold every window until the share answered.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Comun.h"
#include "ventanas/ServicioUIQt.h"

namespace {

// The C library's look-ups as this program sees them: each look at a path under the slow folder made from
// the windows' thread is written down (and answered, so that a fault shows as a look seen rather than as a
// run that hangs for the share's seconds).
struct CompartidaLenta {
    std::mutex m;
    std::string carpeta;  // empty: nothing is slow
    std::thread::id hiloVentanas;
    std::vector<std::string> vistas;

    void Mirar(const char* ruta) {
        if (!ruta) return;
        std::lock_guard<std::mutex> g(m);
        if (carpeta.empty() || std::this_thread::get_id() != hiloVentanas) return;
        const std::string r(ruta);
        if (r.compare(0, carpeta.size(), carpeta) == 0 &&
            (r.size() == carpeta.size() || r[carpeta.size()] == '/'))
            vistas.push_back(r);
    }
};

CompartidaLenta& Lenta() {
    static CompartidaLenta c;
    return c;
}

template <class F>
F Real(const char* nombre) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, nombre));
}

}  // namespace

// Every way Qt and the standard library look a path up here (stat, statx, access, a folder's listing).
extern "C" {
int stat(const char* __restrict ruta, struct stat* __restrict datos) noexcept {
    static const auto real = Real<int (*)(const char*, struct stat*)>("stat");
    Lenta().Mirar(ruta);
    return real(ruta, datos);
}
int stat64(const char* __restrict ruta, struct stat64* __restrict datos) noexcept {
    static const auto real = Real<int (*)(const char*, struct stat64*)>("stat64");
    Lenta().Mirar(ruta);
    return real(ruta, datos);
}
int lstat(const char* __restrict ruta, struct stat* __restrict datos) noexcept {
    static const auto real = Real<int (*)(const char*, struct stat*)>("lstat");
    Lenta().Mirar(ruta);
    return real(ruta, datos);
}
int lstat64(const char* __restrict ruta, struct stat64* __restrict datos) noexcept {
    static const auto real = Real<int (*)(const char*, struct stat64*)>("lstat64");
    Lenta().Mirar(ruta);
    return real(ruta, datos);
}
int statx(int carpeta, const char* __restrict ruta, int opciones, unsigned int mascara,
          struct statx* __restrict datos) noexcept {
    static const auto real = Real<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
    Lenta().Mirar(ruta);
    return real(carpeta, ruta, opciones, mascara, datos);
}
int access(const char* ruta, int modo) noexcept {
    static const auto real = Real<int (*)(const char*, int)>("access");
    Lenta().Mirar(ruta);
    return real(ruta, modo);
}
DIR* opendir(const char* ruta) {
    static const auto real = Real<DIR* (*)(const char*)>("opendir");
    Lenta().Mirar(ruta);
    return real(ruta);
}
}

namespace {

using namespace ventanas;

class DialogoFicheroLento : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(lenta);
        std::filesystem::create_directories(local / "sub");
        std::lock_guard<std::mutex> g(Lenta().m);
        Lenta().carpeta = lenta.string();
        Lenta().hiloVentanas = std::this_thread::get_id();
        Lenta().vistas.clear();
    }
    void TearDown() override {
        {
            std::lock_guard<std::mutex> g(Lenta().m);
            Lenta().carpeta.clear();
        }
        std::error_code ec;
        std::filesystem::remove_all(base, ec);
    }
    std::vector<std::string> Vistas() {
        std::lock_guard<std::mutex> g(Lenta().m);
        return Lenta().vistas;
    }

    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("vexa_dialogo_" + std::to_string(::getpid()));
    const std::filesystem::path lenta = base / "compartida";
    const std::filesystem::path local = base / "local";
};

// The layer does see a look from the windows' thread, so that the chooser's silence below means something.
TEST_F(DialogoFicheroLento, LaCompartidaVeLoQueSeMiraDesdeLasVentanas) {
    const QString fichero = QString::fromStdString((lenta / "X0200001.E01").string());
    EXPECT_FALSE(QFileInfo(fichero).isDir());
    EXPECT_FALSE(QFileInfo::exists(fichero));
    std::thread([&] { (void)std::filesystem::exists(lenta / "X0200001.E01"); }).join();
    const auto vistas = Vistas();
    ASSERT_FALSE(vistas.empty());
    for (const auto& v : vistas) EXPECT_EQ(v, fichero.toStdString());
}

// A path typed into the chooser and taken by Return, "Abrir" or "Guardar" comes back whole without being
// looked at: absolute or relative to the folder shown, in a folder of the share that is there or is not.
// A name ending in "/" still moves the chooser to that folder, and the name typed there is taken in it; one
// that is no folder comes back as typed.
TEST_F(DialogoFicheroLento, ElegirUnaRutaNoLaMiraDesdeLasVentanas) {
    enum class Como { Intro, Boton };
    struct Caso {
        const char* nombre;
        bool guardar;
        std::filesystem::path carpetaInicial;
        std::vector<std::string> tecleado;  // each name typed, then taken
        Como como;
        std::filesystem::path esperada;
    };
    const std::vector<Caso> casos{
        {"ruta entera en la compartida, Intro",
         false,
         local,
         {(lenta / "X0200001.E01").string()},
         Como::Intro,
         lenta / "X0200001.E01"},
        {"ruta entera en una carpeta de la compartida que no está, Abrir",
         false,
         local,
         {(lenta / "no" / "hay" / "X2000001.E01").string()},
         Como::Boton,
         lenta / "no" / "hay" / "X2000001.E01"},
        {"nombre en la carpeta mostrada de la compartida",
         false,
         lenta,
         {"X0200001.E01"},
         Como::Intro,
         lenta / "X0200001.E01"},
        {"guardar en la compartida",
         true,
         local,
         {(lenta / "Informe.pdf").string()},
         Como::Boton,
         lenta / "Informe.pdf"},
        {"guardar con un nombre en la carpeta mostrada",
         true,
         lenta,
         {"Informe.pdf"},
         Como::Intro,
         lenta / "Informe.pdf"},
        {"una carpeta acabada en / y luego el nombre",
         false,
         local,
         {"sub/", "X0200001.E01"},
         Como::Intro,
         local / "sub" / "X0200001.E01"},
        {"un nombre acabado en / que no es ninguna carpeta",
         false,
         local,
         {"nohay/"},
         Como::Intro,
         local / "nohay"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        {
            std::lock_guard<std::mutex> g(Lenta().m);
            Lenta().vistas.clear();
        }
        ServicioUIQt real;
        std::size_t tecleados = 0;
        bool abierto = false;
        std::function<void()> teclear;
        teclear = [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            abierto = true;
            auto* nombre = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(nombre, nullptr);
            nombre->setFocus();
            nombre->selectAll();
            QTest::keyClicks(nombre, QString::fromStdString(c.tecleado[tecleados]));
            ++tecleados;
            if (c.como == Como::Intro || tecleados < c.tecleado.size()) {
                QTest::keyClick(nombre, Qt::Key_Return);
            } else {
                auto* botones = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                QPushButton* b = botones->button(c.guardar ? QDialogButtonBox::Save : QDialogButtonBox::Open);
                ASSERT_NE(b, nullptr);
                ASSERT_TRUE(b->isEnabled());
                b->click();
            }
            // Still up after a move to a folder: the next name is typed there. Gone, or still up when it
            // should not be: closed so the test fails instead of waiting.
            if (QApplication::activeModalWidget() == d) {
                if (tecleados < c.tecleado.size())
                    QTimer::singleShot(0, teclear);
                else
                    d->reject();
            }
        };
        QTimer::singleShot(0, teclear);
        const auto elegida =
            c.guardar ? real.GuardarFichero("Guardar", "Fichero PDF|*.pdf", c.carpetaInicial.string(), "")
                      : real.AbrirFichero("Elige el fichero a importar ...",
                                          "Fichero de Importación/Exportación|X*.E*",
                                          c.carpetaInicial.string(), "");
        EXPECT_TRUE(abierto);
        EXPECT_EQ(tecleados, c.tecleado.size());
        ASSERT_TRUE(elegida.has_value());
        EXPECT_EQ(*elegida, c.esperada);
        // The folder shown may be the share itself, which the chooser lists as it opens: what it must not
        // look at is the path chosen.
        for (const auto& v : Vistas()) EXPECT_NE(v.rfind(c.esperada.string(), 0), 0u) << v;
    }
}

}  // namespace
