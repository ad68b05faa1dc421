// Leaving a strategy through the program's own main window, offscreen, with the program's own
// set-up: File > Close Strategy, the main window's close and File > Open over the strategy, and a
// chart file dropped on the main window. Every message box and dialog is the real one and is
// answered as it shows (UserSessionWindows); only the file dialogs are scripted. A file step the
// disk cannot be made to refuse is refused by the fault hook.

#include "NxTestPaths.h"
#include "ShownMainWindowSession.h"
#include "UserSessionWindows.h"
#include "app/NxProgramSetup.h"
#include "ui/controls/DialogTestSupport.h"

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/NxActionBlock.h"
#include "core/NxCommandIds.h"
#include "database/NxDataDude.h"
#include "fakes/ScriptedFileDialogService.h"
#include "items/NxIntegerVariable.h"
#include "platform/docview/NxDocTemplate.h"
#include "platform/system/NxFaultSim.h"
#include "platform/system/NxFileLock.h"
#include "strategy/CStrategyDoc.h"
#include "ui/blocks/NxSaveStrategy.h"
#include "ui/controls/NxSplashScreen.h"
#include "ui/controls/QtMessageService.h"
#include "ui/frame/CMainFrame.h"
#include "ui/frame/NxCommandActions.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace NxCommandId;

constexpr int kBlockId = 5;

void Click(const QWidget& window, int id) {
    auto* button = Control<QAbstractButton>(window, id);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << "control " << id << " is disabled";
    QTest::mouseClick(button, Qt::LeftButton);
}

class LeavingAStrategySessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        DialogTestApp();
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        m_setup = std::make_unique<NxProgramSetup>(m_app);
        m_dialogs = &m_app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
        auto* messages = dynamic_cast<QtMessageService*>(&m_app.GetMessageService());
        ASSERT_NE(messages, nullptr);
        m_windows = std::make_unique<UserSessionWindows>(*messages);
        ASSERT_EQ(m_app.LoadStartupDefinitions(NxFileName(NxDefDir() + "/")), 1);
    }

    std::string Path(const std::string& name) const {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }
    CMainFrame* MainWindow() { return dynamic_cast<CMainFrame*>(m_app.GetMainFrame()); }
    CStrategyDoc* Strategy() { return m_app.GetStrategyDoc(); }
    // The open strategy's title without the mark of unsaved changes.
    std::string StrategyTitle() {
        if (!Strategy())
            return "<none>";
        std::string title = Strategy()->GetTitle();
        if (!title.empty() && title.back() == '*')
            title.pop_back();
        return title;
    }

    // Runs the steps once the main window shows, then ends the program.
    void RunSession(const std::function<void()>& steps) {
        bool ran = false;
        std::function<void()> start = [&] {
            if (!MainWindow() || !MainWindow()->isVisible()) {
                QTimer::singleShot(0, start);
                return;
            }
            NxSplashScreen::HideSplashScreen();
            steps();
            m_windows->ExpectAllAnswered("the session's end");
            ran = true;
            // A session that stopped half-way ends without another save: no question is left to
            // keep the program open.
            if (CStrategyDoc* strategy = Strategy()) {
                for (NxDocument* chart : m_app.GetChartTemplate()->GetDocuments())
                    chart->SetModifiedFlag(0);
                strategy->SetModifiedFlag(0);
            }
            m_app.GetMainFrame()->CloseMainWindow();
        };
        QTimer::singleShot(0, start);
        EXPECT_EQ(m_app.RunMainWindow({}), 0);
        EXPECT_TRUE(ran);
    }

    // The command chosen as a click on its menu item does.
    void Choose(uint32_t command) {
        QAction* action = MainWindow()->GetCommands().Action(command);
        ASSERT_NE(action, nullptr) << command;
        MainWindow()->GetCommands().UpdateAction(*action);
        ASSERT_TRUE(action->isEnabled()) << command;
        action->trigger();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // File > New Strategy at the path (below the test's folder, made first).
    void NewStrategy(const std::string& path) {
        QDir().mkpath(QFileInfo(QString::fromStdString(Path(path))).absolutePath());
        m_dialogs->QueueOpenAnswer({Path(path)});
        Choose(kNewStrategy);
        ASSERT_NE(Strategy(), nullptr) << path;
    }
    // A strategy saved, closed and opened again.
    void SavedStrategy(const std::string& path) {
        NewStrategy(path);
        Choose(kSaveStrategy);
        Choose(kCloseStrategy);
        OpenStrategy(path);
        ASSERT_NE(Strategy(), nullptr) << path;
        ASSERT_EQ(Strategy()->IsNewStrategy(), 0);
    }
    // File > Open of the path.
    void OpenStrategy(const std::string& path) {
        m_dialogs->QueueOpenAnswer({Path(path)});
        Choose(kOpenStrategy);
    }
    // "Save changes to <title>?" answered.
    void ExpectSaveQuestion(const std::string& title, QMessageBox::StandardButton answer) {
        m_windows->ExpectMessage("Save changes to " + title + "?", answer);
    }
    // The Save Strategy dialog's list of modified charts, all chosen, accepted.
    void ExpectSaveStrategyDialog() {
        m_windows->Expect<NxSaveStrategy>(
            "Save Strategy", [](NxSaveStrategy& dialog) { Click(dialog, NxLumenDialog::kOkId); });
    }
    CChartDoc* OpenChart(const std::string& name) {
        for (NxDocument* document : m_app.GetChartTemplate()->GetDocuments())
            if (QFileInfo(QString::fromStdString(document->GetPathName())).completeBaseName().toStdString() ==
                name)
                return dynamic_cast<CChartDoc*>(document);
        return nullptr;
    }
    // Powerup's document, opened as the strategy tree opens it when it is not open.
    CChartDoc* Powerup() {
        CChartDoc* powerup = OpenChart("Powerup");
        return powerup ? powerup : Strategy()->OpenChart("Powerup", 0);
    }
    std::vector<std::string> OpenChartFiles() {
        std::vector<std::string> files;
        for (NxDocument* document : m_app.GetChartTemplate()->GetDocuments())
            files.push_back(QDir(m_dir.path())
                                .relativeFilePath(QString::fromStdString(document->GetPathName()))
                                .toStdString());
        return files;
    }

    // Work the open strategy has not saved: a variable, and a block in Powerup that refers to it
    // (the chart is on the changed-charts list and needs compiling, as drawing the block makes it).
    void AddUnsavedWork() {
        CStrategyDoc* strategy = Strategy();
        NxDataDude& database = m_app.GetDataDude();
        NxIntegerVariable level(0);
        level.SetName("nLevel");
        int id = 0;
        ASSERT_EQ(database.AllocateItemId(id, level.GetTypeMask(), NxScopeStrategy, -1), 1);
        level.SetId(id);
        ASSERT_EQ(database.AddItem(level, strategy, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0),
                  1);
        strategy->SetModifiedFlag(1);
        CChartDoc* powerup = Powerup();
        ASSERT_NE(powerup, nullptr);
        NxActionBlock block;
        block.SetId(kBlockId);
        block.SetRect(0, 120, 96, 168);
        ASSERT_EQ(powerup->StoreNewGraphic(block), 1);
        powerup->SetNeedsCompile(1);
        strategy->AddChangedChart(powerup->GetId());
    }
    // The saved strategy holds that work.
    void ExpectSavedWork(const std::string& path) {
        CStrategyDoc* strategy =
            dynamic_cast<CStrategyDoc*>(m_app.GetStrategyTemplate().OpenDocumentFile(Path(path), true));
        ASSERT_NE(strategy, nullptr) << path;
        std::unique_ptr<NxLumenItem> level;
        m_app.GetDataDude().FindItemByName(level, "nLevel", NxIntegerVariable(0).GetTypeMask(),
                                           NxScopeStrategy, -1);
        EXPECT_NE(level, nullptr) << "the variable was not saved";
        CChartDoc* powerup = Powerup();
        ASSERT_NE(powerup, nullptr);
        NxDataDude::GraphicCopy block;
        EXPECT_EQ(m_app.GetDataDude().FindGraphicById(block, kBlockId, NxScopeChart, powerup->GetId()), 1)
            << "the block was not saved";
    }

    // Drops the files on the main window as the desktop does.
    void Drop(const std::vector<std::string>& files) {
        QList<QUrl> urls;
        for (const std::string& file : files)
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(Path(file))));
        DropUrlsOn(MainWindow(), urls);
    }

    QTemporaryDir m_dir;
    NxLumenApp m_app;
    std::unique_ptr<NxProgramSetup> m_setup;
    ScriptedFileDialogService* m_dialogs = nullptr;
    std::unique_ptr<UserSessionWindows> m_windows;
};

// ---- A chart whose save fails keeps the strategy open ----

enum class Leave { closeStrategy, closeMainWindow, openOver };

struct FailedChartSave {
    const char* name;
    bool newStrategy;
    Leave leave;
    NxFault step;
    const char* file;     // the file the step works on
    const char* reported; // a part of the failure's message
};

void PrintTo(const FailedChartSave& row, std::ostream* out) {
    *out << row.name;
}

class AChartSaveThatFails : public LeavingAStrategySessionTest,
                            public ::testing::WithParamInterface<FailedChartSave> {};

// Yes to "Save changes to Tank?" saves the charts the Save Strategy dialog chose, then the
// strategy. When a chart's save fails, it says so, and the strategy stays open with the chart's
// changes: nothing that leaves the strategy goes on. Once the step works again, the next Close
// saves everything.
TEST_P(AChartSaveThatFails, KeepsTheStrategyOpenAndTheNextCloseSavesEverything) {
    const FailedChartSave& row = GetParam();
    RunSession([&] {
        if (row.newStrategy)
            NewStrategy("Tank/Tank.idb");
        else
            SavedStrategy("Tank/Tank.idb");
        ASSERT_NO_FATAL_FAILURE(AddUnsavedWork());

        {
            bool failed = false;
            const NxFaultScope fault([&](NxFault step, const QString& path) {
                if (failed || step != row.step || QFileInfo(path).fileName() != row.file)
                    return false;
                failed = true;
                return true;
            });
            ExpectSaveQuestion("Tank", QMessageBox::Yes);
            ExpectSaveStrategyDialog();
            m_windows->ExpectMessage(row.reported, QMessageBox::Ok);
            switch (row.leave) {
            case Leave::closeStrategy:
                Choose(kCloseStrategy);
                break;
            case Leave::closeMainWindow:
                MainWindow()->CloseMainWindow();
                EXPECT_FALSE(MainWindow()->IsClosed());
                break;
            case Leave::openOver:
                OpenStrategy("Tank/Tank.idb");
                break;
            }
            m_windows->ExpectAllAnswered("the failed save");
            EXPECT_TRUE(failed) << "the step was not reached";
        }
        ASSERT_EQ(StrategyTitle(), "Tank") << "the strategy closed";
        CChartDoc* powerup = OpenChart("Powerup");
        ASSERT_NE(powerup, nullptr) << "the chart closed";
        EXPECT_TRUE(powerup->IsModified());
        EXPECT_TRUE(Strategy()->IsChartChanged(powerup->GetId()));
        EXPECT_EQ(Strategy()->IsModified(), 1);

        ExpectSaveQuestion("Tank", QMessageBox::Yes);
        ExpectSaveStrategyDialog();
        Choose(kCloseStrategy);
        m_windows->ExpectAllAnswered("the second close");
        ASSERT_EQ(StrategyTitle(), "<none>");
        ExpectSavedWork("Tank/Tank.idb");
        Choose(kCloseStrategy);
    });
}

const FailedChartSave kFailedChartSaves[] = {
    {"Create", false, Leave::closeStrategy, NxFault::fileCreate, "Powerup.$cht", "Powerup.$cht"},
    {"Write", false, Leave::closeStrategy, NxFault::fileWrite, "Powerup.$cht", "Powerup.$cht"},
    {"Commit", false, Leave::closeStrategy, NxFault::fileCommit, "Powerup.$cht", "Powerup.$cht"},
    {"ReadBack", false, Leave::closeStrategy, NxFault::fileRead, "Powerup.$cht", "Powerup.$cht"},
    {"DatabaseCommit", false, Leave::closeStrategy, NxFault::fileCommit, "Tank.idb",
     "the commit was refused"},
    {"NewCreate", true, Leave::closeStrategy, NxFault::fileCreate, "Powerup.$cht", "Powerup.$cht"},
    {"NewWrite", true, Leave::closeStrategy, NxFault::fileWrite, "Powerup.$cht", "Powerup.$cht"},
    {"NewCommit", true, Leave::closeStrategy, NxFault::fileCommit, "Powerup.$cht", "Powerup.$cht"},
    {"NewReadBack", true, Leave::closeStrategy, NxFault::fileRead, "Powerup.$cht", "Powerup.$cht"},
    {"NewDatabaseCommit", true, Leave::closeStrategy, NxFault::fileCommit, "Tank.idb",
     "the commit was refused"},
    {"MainWindowClose", false, Leave::closeMainWindow, NxFault::fileCreate, "Powerup.$cht", "Powerup.$cht"},
    {"OpenOverANewStrategy", true, Leave::openOver, NxFault::fileCommit, "Tank.idb",
     "the commit was refused"},
};

INSTANTIATE_TEST_SUITE_P(LeavingAStrategy, AChartSaveThatFails, ::testing::ValuesIn(kFailedChartSaves),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Save As names the tree after the new strategy ----

// File > New Strategy, then File > Save Strategy As another name: the tree's root entry and the
// caption of the pane above the tree show the new name, as the title does.
TEST_F(LeavingAStrategySessionTest, SaveAsShowsTheNewNameAtTheTreesRootAndAboveTheTree) {
    RunSession([&] {
        NewStrategy("Tank3/Tank3.idb");
        QDir().mkpath(QString::fromStdString(Path("Tank3b")));
        m_dialogs->QueueSaveAnswer(Path("Tank3b/Tank3b"));
        Choose(kSaveStrategyAs);
        ASSERT_EQ(StrategyTitle(), "Tank3b");
        auto* tree = MainWindow()->findChild<QTreeView*>(QStringLiteral("strategyTree"));
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->model()->index(0, 0).data().toString(), QStringLiteral("Tank3b"));
        // The pane's caption: its dock's title, or its window's.
        QWidget* pane = tree->parentWidget();
        while (pane && !qobject_cast<QDockWidget*>(pane) && !qobject_cast<QMdiSubWindow*>(pane))
            pane = pane->parentWidget();
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->windowTitle(), QStringLiteral("Tank3b"));
        WritePicture(MainWindow(), "SaveAsNamesTheTree");
    });
}

// ---- A dropped chart opens only in its own strategy ----

// B's Powerup dropped while Tank is open: Cancel to Tank's save question keeps Tank and opens
// no chart; B in use by another instance of the program opens no chart either; otherwise B opens
// with its chart.
TEST_F(LeavingAStrategySessionTest, ADroppedChartOpensOnlyInsideItsOwnStrategy) {
    RunSession([&] {
        NewStrategy("B/B.idb");
        Choose(kSaveStrategy);
        Choose(kCloseStrategy);
        NewStrategy("Tank/Tank.idb");
        Choose(kSaveStrategy);
        ASSERT_NO_FATAL_FAILURE(AddUnsavedWork());

        ExpectSaveQuestion("Tank", QMessageBox::Cancel);
        Drop({"B/Powerup.cht"});
        m_windows->ExpectAllAnswered("Cancel");
        EXPECT_EQ(StrategyTitle(), "Tank");
        EXPECT_EQ(OpenChartFiles(), std::vector<std::string>{"Tank/Powerup.cht"});

        ExpectSaveQuestion("Tank", QMessageBox::Yes);
        ExpectSaveStrategyDialog();
        Choose(kCloseStrategy);
        m_windows->ExpectAllAnswered("Tank's close");
        {
            NxFileLock otherInstance;
            ASSERT_EQ(otherInstance.Open(Path("B/B.lidb")), NxFileLock::none);
            m_windows->ExpectMessage("is already in use", QMessageBox::Ok);
            Drop({"B/Powerup.cht"});
            m_windows->ExpectAllAnswered("B in use");
            EXPECT_EQ(StrategyTitle(), "<none>");
            EXPECT_EQ(OpenChartFiles(), std::vector<std::string>{});
        }

        Drop({"B/Powerup.cht"});
        EXPECT_EQ(StrategyTitle(), "B");
        EXPECT_EQ(OpenChartFiles(), std::vector<std::string>{"B/Powerup.cht"});
        Choose(kCloseStrategy);
    });
}

} // namespace
