// A whole session of the program offscreen, as a user works: the main window opens, File >
// Open opens a strategy, Debug mode downloads it to the fake control engine on 127.0.0.1 through
// the real download window, Online and Configure mode follow and Compile All writes the run
// file. The program's own set-up makes the windows; only the file dialog and the message boxes
// are scripted. A picture of the main window is taken in each mode.

#include "MainWindowSessionSupport.h"
#include "NxTestPaths.h"
#include "app/NxProgramSetup.h"
#include "ui/controls/DialogTestSupport.h"

#include "database/NxControllerList.h"
#include "database/NxVintraController.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/link/LinkwireTcp.h"
#include "engine/FakeControlEngine.h"
#include "fakes/DebuggerProcessState.h"
#include "fakes/ScriptedFileDialogService.h"
#include "platform/settings/NxControllerNames.h"
#include "strategy/CStrategyDoc.h"
#include "ui/debug/NxDlgDownloadProgress.h"
#include "ui/debug/NxDlgProgress.h"
#include "ui/debug/QtDebugUiHooks.h"
#include "ui/frame/CMainFrame.h"
#include "ui/frame/NxCommandActions.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <fstream>

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kCompileAll = 32946;

using namespace session_command;
const std::string& kMemoryCleared = kSessionMemoryCleared;

// The program's own windows and prompts; the download windows it opens are kept to look at.
class WatchedDebugHooks : public QtDebugUiHooks {
public:
    std::unique_ptr<NxDownloadProgressSeam>
    CreateDownloadProgress(int layoutFlags, int fullDownload,
                           const std::vector<NxLumenString>& files) override {
        std::unique_ptr<NxDownloadProgressSeam> window =
            QtDebugUiHooks::CreateDownloadProgress(layoutFlags, fullDownload, files);
        auto* dialog = dynamic_cast<NxDlgDownloadProgress*>(window.get());
        m_windows.push_back(dialog);
        if (dialog)
            QObject::connect(dialog, &QDialog::finished, [this, dialog] {
                m_finalStatuses.push_back(dialog->GetFinalStatus());
                WriteSnapshot(dialog, "OffscreenSession-download");
            });
        return window;
    }
    // Each download window opened (null for a window of another kind) and how those ended.
    std::vector<NxDlgDownloadProgress*> m_windows;
    std::vector<int> m_finalStatuses;
};

class OffscreenSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        DialogTestApp();
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        ResetDebuggerProcessState();
        m_messages = &m_app.SetMessageService(std::make_unique<ScriptedMessageService>());
        m_dialogs = &m_app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
        m_app.SetProgressService(std::make_unique<QtProgressService>());
        // The program's own windows; the download windows are watched.
        m_setup = std::make_unique<NxProgramSetup>(m_app, NxProgramSetup::windows);
        m_debugHooks = &m_app.GetUiHooks().SetDebug(std::make_unique<WatchedDebugHooks>());
        ASSERT_EQ(m_app.LoadStartupDefinitions(NxFileName(NxDefDir() + "/")), 1);

        // The engine "Plant" is the fake one; its communication log stays in the folder.
        std::ifstream rules(NxTestDataDir() + "/app/engine-session.rules");
        std::string error;
        ASSERT_TRUE(m_engine.LoadRules(rules, &error)) << error;
        ASSERT_TRUE(m_engine.Start());
        auto& link = dynamic_cast<LinkwireTcp&>(m_app.GetLinkwire());
        link.SetControllerNamesFolder(m_dir.path());
        link.SetConnectTimeout(2000);
        ASSERT_TRUE(NxControllerNames(m_dir.path()).WriteAddress("Plant", m_engine.Address()));
        m_app.SetDebugDudeFactory([this] {
            auto engine = std::make_unique<NxDebugDude>();
            engine->GetTapline().SetFolder(m_dir.path());
            return engine;
        });
        WriteFixtureStrategy();
    }
    void TearDown() override {
        if (CStrategyDoc* strategy = m_app.GetStrategyDoc(); strategy && strategy->GetDebugDude()) {
            g_bDebuggerQuit = 1;
            strategy->SetDebugDude(nullptr);
        }
        ResetDebuggerProcessState();
    }

    std::string Path(const std::string& name) const {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }

    // "My Plant" on disk with the engine "Plant" as its active engine, closed again.
    void WriteFixtureStrategy() {
        WriteSessionStrategy(m_app, *m_dialogs, Path("My Plant.idb"), m_engine.Address());
    }

    CMainFrame* MainWindow() { return dynamic_cast<CMainFrame*>(m_app.GetMainFrame()); }

    void Choose(uint32_t command) { ChooseSessionCommand(m_app, command); }
    void Picture(const char* name) {
        MainWindow()->GetCommands().UpdateAll();
        MainWindow()->UpdateToolBarButtons();
        QCoreApplication::processEvents();
        WriteSnapshot(MainWindow(), name);
    }

    // The steps of the session, run inside the program's event loop.
    void Session() {
        m_dialogs->QueueOpenAnswer({Path("My Plant.idb")});
        Choose(kOpenStrategy);
        CStrategyDoc* strategy = m_app.GetStrategyDoc();
        ASSERT_NE(strategy, nullptr);
        EXPECT_EQ(strategy->GetTitle(), "My Plant");
        EXPECT_EQ(m_app.GetMode(), NxAppCore::modeConfigure);
        Picture("OffscreenSession-1-configure");

        // The engine holds no strategy: the user agrees to download.
        m_messages->QueueAnswer(IDYES);
        Choose(kModeDebug);
        EXPECT_EQ(m_messages->Texts(), std::vector<std::string>{kMemoryCleared});
        ASSERT_EQ(m_debugHooks->m_windows.size(), 1u);
        EXPECT_NE(m_debugHooks->m_windows[0], nullptr) << "the real download window";
        EXPECT_EQ(m_debugHooks->m_finalStatuses, std::vector<int>{0});
        ASSERT_EQ(m_engine.Files().size(), 1u) << "the run file reached the engine";
        EXPECT_EQ(m_engine.Files().begin()->second, std::string(ReadAll(Path("My Plant.crf"))));
        EXPECT_EQ(m_app.GetMode(), NxAppCore::modeDebug);
        EXPECT_EQ(strategy->GetMode(), NxAppCore::modeDebug);
        EXPECT_NE(strategy->GetDebugDude(), nullptr);
        Picture("OffscreenSession-2-debug");

        Choose(kModeOnline);
        EXPECT_EQ(m_app.GetMode(), NxAppCore::modeOnline);
        EXPECT_EQ(strategy->GetMode(), NxAppCore::modeOnline);
        Picture("OffscreenSession-3-online");

        Choose(kModeConfigure);
        EXPECT_EQ(m_app.GetMode(), NxAppCore::modeConfigure);
        EXPECT_EQ(strategy->GetMode(), NxAppCore::modeConfigure);
        EXPECT_EQ(strategy->GetDebugDude(), nullptr) << "the engine thread ended";

        QFile::remove(QString::fromStdString(Path("My Plant.crn")));
        Choose(kCompileAll);
        EXPECT_TRUE(QFile::exists(QString::fromStdString(Path("My Plant.crn"))));
        Picture("OffscreenSession-4-compiled");
    }

    static QByteArray ReadAll(const std::string& path) {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir m_dir;
    FakeControlEngine m_engine;
    NxLumenApp m_app;
    std::unique_ptr<NxProgramSetup> m_setup;
    ScriptedMessageService* m_messages = nullptr;
    ScriptedFileDialogService* m_dialogs = nullptr;
    WatchedDebugHooks* m_debugHooks = nullptr;
};

TEST_F(OffscreenSessionTest, OpenDebugOnlineConfigureAndCompileAll) {
    InstallSessionMainWindow(m_app);
    EXPECT_TRUE(RunSession(m_app, [this] { Session(); }));
}

} // namespace
