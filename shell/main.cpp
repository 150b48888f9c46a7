// The program: its start procedure, then the events of its windows until the last one closes.
#include <QApplication>

#include "shell/basVEXA.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VEXADesmotadora"));
    vexa::PrepararIdiomaYFuentes();
    vexa::Main();
    return app.exec();
}
