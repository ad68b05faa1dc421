// zelcontrol: the program's entry point.

#include "app/NxProgramSetup.h"
#include "application/NxLumenApp.h"
#include "platform/text/NxNativePath.h"
#include "ui/frame/NxProgramIdentity.h"

#include <QApplication>

namespace {

QStringList ArgumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << NxNativePath::FromSystemText(argv[index]);
    return arguments;
}

} // namespace

int main(int argc, char** argv) {
    // A batch run has nobody at the screen and may have no display at all (a terminal over
    // ssh, a build server): it runs on the offscreen platform.
    if (NxLumenApp::IsBatchCommandLine(ArgumentsOf(argc, argv)))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    NxSetProgramIdentity();
    // The main window's closing ends the program, not its last window.
    qtApp.setQuitOnLastWindowClosed(false);
    NxLumenApp app;
    const NxProgramSetup setup(app);
    return app.Run(qtApp.arguments());
}
