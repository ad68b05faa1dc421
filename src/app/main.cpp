// zelcontrol: the program's entry point.

#include "application/NxLumenApp.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    NxLumenApp app;
    return app.Run(qtApp.arguments());
}
