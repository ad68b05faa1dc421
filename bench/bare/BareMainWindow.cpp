// The baseline of StartupBench: a bare Qt Widgets program that shows an empty QMainWindow and
// ends when the window is first painted, as StartupBench's program run ends at its main window.
// It links Qt Widgets alone, so the loader does for it only what any Qt program needs.

#include "EndAtFirstPaint.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    EndAtFirstPaint end;
    qtApp.installEventFilter(&end);
    QMainWindow window;
    window.resize(1024, 768);
    window.show();
    return qtApp.exec();
}
