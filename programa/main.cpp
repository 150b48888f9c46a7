// The program: its start procedure, then the events of its windows until the user leaves it or the
// system ends it; the gin database is closed, nothing pending, before the process ends.
#include <QApplication>

#include "programa/Inicio.h"
#include "programa/Terminacion.h"
#include "shell/basVEXA.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VEXADesmotadora"));
    vexa::AtenderSenalesDeTerminacion();
    vexa::PrepararIdiomaYFuentes();
    vexa::Main();
    const int resultado = QApplication::exec();
    vexa::CerrarBaseDeDatos();
    return resultado;
}
