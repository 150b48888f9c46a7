#include "programa/Terminacion.h"

#include <fcntl.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <csignal>

#include "ado/ado.h"
#include "shell/Globales.h"
#include "shell/frmError.h"

namespace vexa {

namespace {

int tuberia[2] = {-1, -1};
volatile std::sig_atomic_t recibida = 0;

// Only what is safe inside a signal handler: one byte into the pipe. A second signal, when the first
// could not be acted on (the program stuck in a long operation), ends the process as the system would.
extern "C" void AlRecibirSenal(int senal) {
    if (recibida) {
        std::signal(senal, SIG_DFL);
        std::raise(senal);
        return;
    }
    recibida = 1;
    const unsigned char b = static_cast<unsigned char>(senal);
    [[maybe_unused]] const ssize_t escrito = ::write(tuberia[1], &b, 1);
}

}  // namespace

void TerminarEjecucion() {
    // exit() leaves nested loops as well (a box open over a window shown without waiting).
    if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

void AtenderSenalesDeTerminacion() {
    if (tuberia[0] >= 0 || !QCoreApplication::instance()) return;
    if (::pipe2(tuberia, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* aviso = new QSocketNotifier(tuberia[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(aviso, &QSocketNotifier::activated, aviso, [] {
        unsigned char b[16];
        while (::read(tuberia[0], b, sizeof b) > 0) {
        }
        TerminarEjecucion();
        recibida = 0;
    });
    struct sigaction accion {};
    accion.sa_handler = AlRecibirSenal;
    sigemptyset(&accion.sa_mask);
    accion.sa_flags = SA_RESTART;
    for (int senal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(senal, &accion, nullptr);
}

void CerrarBaseDeDatos() {
    CerrarFicheroLog();
    if (!ConexionBD) return;
    // Close rolls back a transaction left open by a handler the end of the loop cut short.
    ConexionBD->Close();
}

}  // namespace vexa
