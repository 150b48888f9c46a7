// Start of the program. Until the log-on window exists it opens an empty main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle("VEXADesmotadora");
    w.resize(800, 600);
    w.show();
    return app.exec();
}
