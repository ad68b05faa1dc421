// zelcontrol: the program's entry point.

#include "application/NxLumenApp.h"
#include "core/NxPlainTextReport.h"
#include "ui/controls/QtMessageService.h"
#include "ui/debug/NxDlgProgress.h"
#include "ui/debug/QtDebugUiHooks.h"
#include "ui/options/QtStrategyUiHooks.h"
#include "ui/reports/QtRichTextDocument.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    QtSubroutineDialogs subroutineDialogs;
    NxLumenApp app;
    app.SetMessageService(std::make_unique<QtMessageService>());
    app.SetProgressService(std::make_unique<QtProgressService>());
    app.GetUiHooks().SetDebug(std::make_unique<QtDebugUiHooks>());
    app.GetUiHooks().SetStrategy(std::make_unique<QtStrategyUiHooks>());
    NxSubroutineDialogs::Install(&subroutineDialogs);
    // Reports open in windows; a command-line run writes them to its results instead.
    app.SetReportDocumentFactory([&app]() -> std::unique_ptr<NxRichTextDocument> {
        if (app.IsBatchMode())
            return std::make_unique<NxPlainTextReport>();
        return std::make_unique<QtRichTextDocument>();
    });
    return app.Run(qtApp.arguments());
}
