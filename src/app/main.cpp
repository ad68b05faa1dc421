// zelcontrol: the program's entry point.

#include "application/NxLumenApp.h"
#include "ui/controls/QtMessageService.h"
#include "ui/debug/NxDlgProgress.h"
#include "ui/debug/QtDebugUiHooks.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    NxLumenApp app;
    app.SetMessageService(std::make_unique<QtMessageService>());
    app.SetProgressService(std::make_unique<QtProgressService>());
    app.GetUiHooks().SetDebug(std::make_unique<QtDebugUiHooks>());
    return app.Run(qtApp.arguments());
}
