// The workspace pane in the program's own main window. In Debug mode against the built
// zel-fake-engine: a double click on a variable hands the focus to the inspection window it
// opened, a click back into the tree keeps the focus in the tree, and a window closed meanwhile
// is never focused. And the pane's start with a report window open: the report comes to the
// front where it stands.

#include "FakeEngineSessionSupport.h"
#include "MainWindowSessionSupport.h"
#include "NxTestPaths.h"
#include "ui/controls/DialogTestSupport.h"
#include "ui/controls/NxSplashScreen.h"

#include "database/NxDataDude.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/link/LinkwireTcp.h"
#include "engine/FakeEngineDebuggers.h"
#include "fakes/ScriptedFileDialogService.h"
#include "items/NxIntegerVariable.h"
#include "platform/settings/NxControllerNames.h"
#include "strategy/NxDebugDudeSeam.h"
#include "ui/debug/NxDlgProgress.h"
#include "ui/debug/QtDebugUiHooks.h"
#include "ui/hooks/QtStrategyUiHooks.h"
#include "ui/inspect/NxDlgVariableInspect.h"
#include "ui/reports/NxRichTextFrameWnd.h"
#include "ui/reports/QtRichTextDocument.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using namespace session_command;
using namespace fake_engine_session;

// Long enough for a loaded machine; the waits end as soon as the state is there.
constexpr int kPatienceMs = 60000;

class WorkspacePaneSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        DialogTestApp();
        ASSERT_FALSE(m_engine.Address().empty()) << "the built fake engine did not start";
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        ResetDebuggerProcessState();
        // The program's windows (inspection windows, report windows), then the test's answers.
        m_windows = std::make_unique<NxProgramSetup>(m_app, NxProgramSetup::windows);
        m_messages = &m_app.SetMessageService(std::make_unique<ScriptedMessageService>());
        m_dialogs = &m_app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
        m_app.SetProgressService(std::make_unique<QtProgressService>());
        m_app.GetUiHooks().SetDebug(std::make_unique<SessionDebugHooks>());
        m_app.GetUiHooks().SetStrategy(std::make_unique<SessionStrategyHooks>());
        ASSERT_EQ(m_app.LoadStartupDefinitions(NxFileName(NxDefDir() + "/")), 1);

        ASSERT_NO_FATAL_FAILURE(
            ConnectSessionToEngine(m_app, m_dir.path(), m_engine.Address(), m_handle, m_clock));
        InstallSessionMainWindow(m_app);
        WriteSessionStrategy(m_app, *m_dialogs, Path("My Plant.idb"), m_engine.Address());
    }
    void TearDown() override { EndSessionDebugging(m_app, m_handle); }

    std::string Path(const std::string& name) const {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }
    CMainFrame* MainWindow() { return dynamic_cast<CMainFrame*>(m_app.GetMainFrame()); }
    CStrategyDoc& Strategy() { return *m_app.GetStrategyDoc(); }
    void Choose(uint32_t command) { ChooseSessionCommand(m_app, command); }
    QTreeView* Tree() { return MainWindow()->findChild<QTreeView*>(QStringLiteral("strategyTree")); }

    // The main window shown and active, "My Plant" open in it.
    void OpenStrategy() {
        NxSplashScreen::HideSplashScreen();
        ASSERT_TRUE(ShowActive(MainWindow()));
        m_dialogs->QueueOpenAnswer({Path("My Plant.idb")});
        Choose(kOpenStrategy);
        ASSERT_NE(m_app.GetStrategyDoc(), nullptr);
    }
    // The node with the text, anywhere in the tree, its parents expanded and it scrolled into view.
    QModelIndex Node(const QString& text, const QModelIndex& parent = {}) {
        const QAbstractItemModel& model = *Tree()->model();
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex child = model.index(row, 0, parent);
            if (child.data().toString() == text) {
                Tree()->scrollTo(child);
                return child;
            }
            if (const QModelIndex found = Node(text, child); found.isValid())
                return found;
        }
        return {};
    }
    // A click, or a double click after the click, on the node as the person makes it.
    void ClickNode(const QString& text, bool twice) {
        const QModelIndex node = Node(text);
        ASSERT_TRUE(node.isValid()) << "no node " << text.toStdString();
        const QPoint at = Tree()->visualRect(node).center();
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {}, at);
    }
    // The inspection windows of variables that show.
    static std::vector<NxDlgVariableInspect*> ShownInspections() {
        std::vector<NxDlgVariableInspect*> shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* inspect = dynamic_cast<NxDlgVariableInspect*>(window); inspect && inspect->isVisible())
                shown.push_back(inspect);
        return shown;
    }
    // Whether the keyboard focus is in the window.
    static bool HasFocus(const QWidget& window) {
        const QWidget* focus = QApplication::focusWidget();
        return QApplication::activeWindow() == &window && focus && focus->window() == &window;
    }
    static std::string FocusText() {
        const QWidget* focus = QApplication::focusWidget();
        return focus
                   ? std::string(focus->metaObject()->className()) + " " + focus->objectName().toStdString() +
                         " in " + focus->window()->windowTitle().toStdString()
                   : std::string("no focus");
    }
    // Lets every event posted so far, and the activations they ask for, be handled.
    static void HandlePostedEvents() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    void FocusSession() {
        ASSERT_NO_FATAL_FAILURE(OpenStrategy());
        NxIntegerVariable count(0);
        count.SetName("nCount");
        int id = 0;
        NxDataDude& db = m_app.GetDataDude();
        db.AllocateItemId(id, count.GetTypeMask(), NxScopeStrategy, -1);
        count.SetId(id);
        ASSERT_EQ(db.AddItem(count, &Strategy(), 1, NxScopeStrategy, -1, 0), 1);
        m_messages->QueueAnswer(IDYES); // download to the engine that holds no strategy
        Choose(kModeDebug);
        ASSERT_EQ(m_app.GetMode(), NxAppCore::modeDebug) << ::testing::PrintToString(m_messages->Texts());
        ASSERT_TRUE(ShowActive(MainWindow()));

        // A double click on nCount: its inspection window opens and has the focus.
        ASSERT_NO_FATAL_FAILURE(ClickNode(QStringLiteral("nCount"), /*twice=*/true));
        NxDlgVariableInspect* inspect = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const std::vector<NxDlgVariableInspect*> shown = ShownInspections();
                inspect = shown.size() == 1 ? shown.front() : nullptr;
                return inspect && HasFocus(*inspect);
            },
            kPatienceMs))
            << "the focus is on " << FocusText();
        // What the double click posted has run: the window keeps the focus.
        HandlePostedEvents();
        EXPECT_TRUE(HasFocus(*inspect)) << "the focus is on " << FocusText();
        WriteSnapshot(inspect, "WorkspacePaneSession-inspection-focused");

        // Back in the main window, a click into the tree: the focus stays in the tree.
        ASSERT_TRUE(ShowActive(MainWindow()));
        ASSERT_NO_FATAL_FAILURE(ClickNode(QStringLiteral("nCount"), /*twice=*/false));
        HandlePostedEvents();
        EXPECT_EQ(QApplication::focusWidget(), Tree()) << "the focus is on " << FocusText();
        EXPECT_TRUE(inspect->isVisible());

        // A double click on a folder opens nothing in Debug mode; Down and Enter then open a
        // second window of nCount. Back in the tree the focus stays there: the double click was
        // spent when its activation ended.
        ASSERT_NO_FATAL_FAILURE(ClickNode(QStringLiteral("Numeric Variables"), /*twice=*/true));
        HandlePostedEvents();
        ASSERT_EQ(ShownInspections().size(), 1u);
        QTest::keyClick(Tree(), Qt::Key_Down);
        ASSERT_EQ(Tree()->currentIndex(), Node(QStringLiteral("nCount")));
        QTest::keyClick(Tree(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ShownInspections().size() == 2; }, kPatienceMs))
            << "Enter opened no second window";
        HandlePostedEvents();
        ASSERT_TRUE(ShowActive(MainWindow()));
        HandlePostedEvents();
        EXPECT_EQ(QApplication::focusWidget(), Tree()) << "the focus is on " << FocusText();

        // Both windows close, the second (the last one opened) first. A double click on the folder
        // then focuses nothing that is gone.
        const std::vector<NxDlgVariableInspect*> both = ShownInspections();
        QPointer<QWidget> first = inspect;
        QPointer<QWidget> second = both[0] == inspect ? both[1] : both[0];
        second->close();
        first->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull() && second.isNull(); }, kPatienceMs))
            << "the closed windows are still there";
        ASSERT_NO_FATAL_FAILURE(ClickNode(QStringLiteral("Numeric Variables"), /*twice=*/true));
        HandlePostedEvents();
        EXPECT_TRUE(ShownInspections().empty());
        ASSERT_TRUE(ShowActive(MainWindow()));
        EXPECT_EQ(QApplication::focusWidget(), Tree()) << "the focus is on " << FocusText();
        WriteSnapshot(MainWindow(), "WorkspacePaneSession-tree-focused");
    }

    // A report shown before the strategy opens (a report of the program's own, through the
    // application's report documents); the strategy's frame opens over it, and the pane's start
    // brings the report to the front, where it stood.
    void ReportSession() {
        NxSplashScreen::HideSplashScreen();
        ASSERT_TRUE(ShowActive(MainWindow()));
        NxRichTextDocument* report = m_app.OpenReportDocument();
        ASSERT_NE(report, nullptr);
        report->SetTitle("Plant Report");
        report->AppendText("The report of the plant.\r\n");
        report->SetCaretPosition(0);
        report->ShowFrame();
        QCoreApplication::processEvents();
        auto* window = qobject_cast<QMdiSubWindow*>(
            dynamic_cast<QtRichTextDocument&>(*report).GetFrame().parentWidget());
        ASSERT_NE(window, nullptr) << "the report is not in the document area";
        const QRect placed = window->geometry();

        m_dialogs->QueueOpenAnswer({Path("My Plant.idb")});
        Choose(kOpenStrategy);
        ASSERT_NE(m_app.GetStrategyDoc(), nullptr);
        HandlePostedEvents();
        QMdiArea& area = MainWindow()->GetMdiArea();
        EXPECT_EQ(area.activeSubWindow(), window)
            << "in front: "
            << (area.activeSubWindow() ? area.activeSubWindow()->windowTitle().toStdString()
                                       : std::string("nothing"));
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->geometry(), placed);
        WriteSnapshot(MainWindow(), "WorkspacePaneSession-report-in-front");
    }

    // The application object comes first: the members after it make Qt objects.
    QApplication& m_qtApp = DialogTestApp();
    QTemporaryDir m_dir;
    FakeEngineProcess m_engine;
    NxLumenApp m_app;
    LwHandle m_handle = 0;
    std::unique_ptr<FakeEngineClock> m_clock;
    ScriptedMessageService* m_messages = nullptr;
    ScriptedFileDialogService* m_dialogs = nullptr;
    // Goes before the application object.
    std::unique_ptr<NxProgramSetup> m_windows;
};

TEST_F(WorkspacePaneSessionTest, ADoubleClickedVariablesInspectionWindowKeepsTheFocusUntilTheTreeIsClicked) {
    EXPECT_TRUE(RunSession(m_app, [this] { FocusSession(); }));
}

TEST_F(WorkspacePaneSessionTest, TheStrategyOpeningBringsAnOpenReportToTheFrontWhereItStands) {
    EXPECT_TRUE(RunSession(m_app, [this] { ReportSession(); }));
}

} // namespace
