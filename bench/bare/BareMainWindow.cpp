// The baseline of StartupBench: a bare Qt Widgets program that shows an empty QMainWindow and
// ends when the window is first painted, as StartupBench's program run ends at its main window.
// It links Qt Widgets alone, so the loader does for it only what any Qt program needs.

#include <QApplication>
#include <QEvent>
#include <QMainWindow>

#include <cstdio>
#include <cstdlib>

namespace {

class EndAtFirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<QMainWindow*>(watched)) {
            std::fflush(nullptr);
            std::_Exit(0);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    EndAtFirstPaint end;
    qtApp.installEventFilter(&end);
    QMainWindow window;
    window.resize(1024, 768);
    window.show();
    return qtApp.exec();
}
