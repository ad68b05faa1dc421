#pragma once
// A session test's main window, as the program makes it: documents open in its windows, a
// command is chosen as a click on its menu item, and the session's steps run inside the
// program's event loop.

#include "app/NxProgramSetup.h"
#include "application/NxLumenApp.h"
#include "fakes/ScriptedFileDialogService.h"
#include "database/NxControllerList.h"
#include "database/NxVintraController.h"
#include "strategy/CStrategyDoc.h"
#include "ui/frame/CMainFrame.h"
#include "ui/frame/NxCommandActions.h"

#include <QAction>
#include <QCoreApplication>
#include <QTimer>

#include <string>

#include <gtest/gtest.h>

// The commands a session chooses, and the question of an engine that holds no strategy.
namespace session_command {
inline constexpr uint32_t kOpenStrategy = 57601;
inline constexpr uint32_t kModeConfigure = 32839;
inline constexpr uint32_t kModeDebug = 32840;
inline constexpr uint32_t kModeOnline = 32841;
} // namespace session_command
inline const std::string kSessionMemoryCleared =
    "The control engine's memory has been cleared.\n\nDo you wish to continue downloading this strategy?";

// "My Plant" (the path given) made on disk with the engine "Plant" at the address as its active
// engine, no archive at a download, saved and closed again.
inline void WriteSessionStrategy(NxLumenApp& app, ScriptedFileDialogService& dialogs, const std::string& path,
                                 const std::string& engineAddress) {
    dialogs.QueueOpenAnswer({path});
    auto* strategy =
        dynamic_cast<CStrategyDoc*>(app.GetStrategyTemplate().OpenDocumentFile(std::string(), false));
    ASSERT_NE(strategy, nullptr);
    NxControllerList& engines = *strategy->GetControllerList();
    engines.AddTail(std::make_unique<NxVintraController>("Plant", engineAddress));
    ASSERT_EQ(strategy->SetActiveController(engines.GetAt(engines.GetCount() - 1)), 1);
    strategy->GetSettings().m_bArchiveOnDownload = 0;
    strategy->OnFileSaveStrategy();
    strategy->OnCloseDocument();
    ASSERT_EQ(app.GetStrategyDoc(), nullptr);
}

// The program's own main window (NxProgramSetup) and the frames its documents open in.
inline void InstallSessionMainWindow(NxLumenApp& app) {
    const NxProgramSetup mainWindow(app, NxProgramSetup::mainWindow);
}

// Chooses the command of the main window as a click on its menu item does.
inline void ChooseSessionCommand(NxLumenApp& app, uint32_t command) {
    auto* window = dynamic_cast<CMainFrame*>(app.GetMainFrame());
    ASSERT_NE(window, nullptr);
    QAction* action = window->findChild<QAction*>(QStringLiteral("command%1").arg(command));
    ASSERT_NE(action, nullptr) << command;
    window->GetCommands().UpdateAll();
    ASSERT_TRUE(action->isEnabled()) << command;
    action->trigger();
    QCoreApplication::processEvents();
}

// Runs the steps in the main window's event loop, then closes the window; true when they ran
// and the program ended with 0.
template <class Steps> bool RunSession(NxLumenApp& app, Steps steps) {
    bool ran = false;
    QTimer::singleShot(0, [&app, &ran, steps] {
        steps();
        ran = true;
        app.GetMainFrame()->CloseMainWindow();
    });
    return app.RunMainWindow({}) == 0 && ran;
}
