// The keys of the program's own main window as a user types them, with the keyboard focus where
// the user put it: no key is held by two shortcuts live at one place in any mode; Step Over,
// Step Into and Step Out step a chart stopped at a breakpoint of the built zel-fake-engine (from
// the chart view and the block's instruction pane); Name and Print in a chart view; the strategy
// pane's F3, Shift+F3 and Ctrl+R after a Debug session, while the main window's Stop and
// Regenerate Reference Counts keep working elsewhere.

#include "FakeEngineSessionSupport.h"
#include "MainWindowSessionSupport.h"
#include "NxTestPaths.h"
#include "core/NxCommandIds.h"
#include "ui/controls/DialogTestSupport.h"
#include "ui/controls/NxSplashScreen.h"

#include "application/NxBreakpointTool.h"
#include "charts/CChartDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxConnection.h"
#include "charts/NxScriptBlock.h"
#include "core/NxRichTextDocument.h"
#include "database/NxDataDude.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/link/LinkwireTcp.h"
#include "definitions/NxDefinitionLists.h"
#include "engine/FakeEngineDebuggers.h"
#include "fakes/DebuggerProcessState.h"
#include "fakes/ScriptedFileDialogService.h"
#include "instructions/NxAction.h"
#include "instructions/NxOperandSpecifier.h"
#include "items/NxIntegerVariable.h"
#include "platform/settings/NxControllerNames.h"
#include "ui/blocks/NxDlgDetails.h"
#include "ui/blocks/NxDlgEditScript.h"
#include "ui/blocks/NxDlgInEdit.h"
#include "ui/blocks/NxEditorCtrl.h"
#include "ui/blocks/NxInstructionLB.h"
#include "ui/blocks/NxInstructionScroll.h"
#include "ui/blocks/NxScriptEditorList.h"
#include "ui/debug/NxDlgProgress.h"
#include "ui/debug/QtDebugUiHooks.h"
#include "ui/flowchart/NxDlgNameBlock.h"
#include "ui/flowchart/NxFlowchartView.h"
#include "ui/flowchart/QtChartUiHooks.h"
#include "ui/hooks/QtStrategyUiHooks.h"
#include "ui/reports/NxRichTextFrameWnd.h"
#include "ui/reports/NxRichTextView.h"
#include "ui/reports/QtRichTextDocument.h"
#include "ui/variables/QtVariableUiHooks.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <map>
#include <memory>
#include <set>

#include <gtest/gtest.h>

namespace {

using namespace session_command;
using namespace fake_engine_session;

constexpr uint32_t kNewChart = 32771;
constexpr uint32_t kPaused = 0x10;
constexpr int kSearchComboId = 3141;
constexpr int kScriptBlockId = 3;
constexpr uint32_t kStepMode = 0x04;
// Points inside blocks 1 and 2 and the script block on the chart.
constexpr NxPoint kBlock1{150, 130};
constexpr NxPoint kBlock2{150, 230};
constexpr NxPoint kScriptBlock{350, 130};

// Qt's complaint when it finds two live shortcuts for a key, and runs neither.
std::vector<std::string>& AmbiguousKeys() {
    static std::vector<std::string> keys;
    return keys;
}
QtMessageHandler g_previousHandler = nullptr;
void RecordAmbiguousKeys(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QStringLiteral("Ambiguous shortcut overload")))
        AmbiguousKeys().push_back(message.toStdString());
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Whether a shortcut of the holder in its context is live while the focus is on the widget, as
// Qt decides it.
bool LiveAt(const QWidget& holder, Qt::ShortcutContext context, const QWidget& focus) {
    if (!holder.isVisible() || !holder.isEnabled())
        return false;
    switch (context) {
    case Qt::ApplicationShortcut:
        return true;
    case Qt::WidgetShortcut:
        return &holder == &focus;
    case Qt::WidgetWithChildrenShortcut:
        for (const QWidget* at = &focus; at; at = at->isWindow() ? nullptr : at->parentWidget())
            if (at == &holder)
                return true;
        return false;
    case Qt::WindowShortcut:
        break;
    }
    if (holder.window() != focus.window())
        return false;
    // Inside a document window only while the focus is in that window.
    for (const QWidget* at = &holder; at && !at->isWindow(); at = at->parentWidget())
        if (const auto* document = qobject_cast<const QMdiSubWindow*>(at))
            return document->isAncestorOf(&focus);
    return true;
}

// "F3: Stop, (shortcut)" for every key that two live shortcuts hold at a place of the window
// the focus can take.
std::vector<std::string> KeysHeldTwice(QWidget& window) {
    std::vector<std::string> found;
    for (QWidget* focus : window.findChildren<QWidget*>()) {
        if (!focus->isVisible() || focus->focusPolicy() == Qt::NoFocus)
            continue;
        std::map<QString, std::set<QString>> holders;
        for (QAction* action : window.findChildren<QAction*>()) {
            if (!action->isEnabled() || action->shortcuts().isEmpty())
                continue;
            bool live = false;
            for (QObject* place : action->associatedObjects())
                if (auto* widget = qobject_cast<QWidget*>(place); widget && !qobject_cast<QMenu*>(widget))
                    live = live || LiveAt(*widget, action->shortcutContext(), *focus);
            if (live)
                for (const QKeySequence& key : action->shortcuts())
                    holders[key.toString()].insert(action->text());
        }
        for (QShortcut* shortcut : window.findChildren<QShortcut*>()) {
            auto* widget = qobject_cast<QWidget*>(shortcut->parent());
            if (shortcut->isEnabled() && widget && LiveAt(*widget, shortcut->context(), *focus))
                holders[shortcut->key().toString()].insert(QStringLiteral("(shortcut of %1)")
                                                               .arg(widget->objectName().isEmpty()
                                                                        ? widget->metaObject()->className()
                                                                        : widget->objectName()));
        }
        for (const auto& [key, names] : holders)
            if (names.size() > 1) {
                std::string line = key.toStdString() + " at " + focus->metaObject()->className() + " " +
                                   focus->objectName().toStdString() + ":";
                for (const QString& name : names)
                    line += " [" + name.toStdString() + "]";
                found.push_back(line);
            }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

class KeysSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        DialogTestApp();
        ASSERT_FALSE(m_engine.Address().empty()) << "the built fake engine did not start";
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        ResetDebuggerProcessState();
        AmbiguousKeys().clear();
        g_previousHandler = qInstallMessageHandler(RecordAmbiguousKeys);
        m_messages = &m_app.SetMessageService(std::make_unique<ScriptedMessageService>());
        m_dialogs = &m_app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
        m_app.SetProgressService(std::make_unique<QtProgressService>());
        m_app.GetUiHooks().SetDebug(std::make_unique<SessionDebugHooks>());
        m_app.GetUiHooks().SetStrategy(std::make_unique<SessionStrategyHooks>());
        m_app.GetUiHooks().SetCharts(std::make_unique<NamingChartHooks>());
        ASSERT_EQ(m_app.LoadStartupDefinitions(NxFileName(NxDefDir() + "/")), 1);

        ASSERT_NO_FATAL_FAILURE(
            ConnectSessionToEngine(m_app, m_dir.path(), m_engine.Address(), m_handle, m_clock));
        InstallSessionMainWindow(m_app);
        WriteSessionStrategy(m_app, *m_dialogs, Path("My Plant.idb"), m_engine.Address());
    }
    void TearDown() override {
        EndSessionDebugging(m_app, m_handle);
        qInstallMessageHandler(g_previousHandler);
        EXPECT_EQ(AmbiguousKeys(), std::vector<std::string>{});
    }

    std::string Path(const std::string& name) const {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }
    CMainFrame* MainWindow() { return dynamic_cast<CMainFrame*>(m_app.GetMainFrame()); }
    CStrategyDoc& Strategy() { return *m_app.GetStrategyDoc(); }
    NxDebugDude& Engine() { return dynamic_cast<NxDebugDude&>(*Strategy().GetDebugDude()); }
    void Choose(uint32_t command) { ChooseSessionCommand(m_app, command); }
    std::string Ask(const std::string& command) {
        char reply[1025] = {};
        dynamic_cast<LinkwireTcp&>(m_app.GetLinkwire())
            .LwTransactText(m_handle, command.c_str(), reply, 1025);
        return reply;
    }
    uint32_t ChartStatus() {
        const std::string reply = Ask("&Main ?BITSTAT .");
        return reply.empty() ? 0 : static_cast<uint32_t>(std::stoul(reply));
    }
    // Where Main stands: "<chart>_<block> <line>".
    std::string MainAt() { return Ask("&Main BLOCK?"); }
    std::string At(int block, int line) {
        return std::to_string(m_chart->GetId()) + "_" + std::to_string(block) + " " + std::to_string(line);
    }
    // What the chart window does with the status the debugger polls.
    void ShowStatus() {
        uint32_t status = 0;
        NxLumenString position;
        ASSERT_TRUE(Engine().ReadChartStatus("Main", &status, position, 0));
        m_chart->OnDebugPosition(position.empty() ? nullptr : &position, status);
        QCoreApplication::processEvents();
    }
    void ShowTaskStatus() {
        int status = 0;
        ASSERT_TRUE(Engine().ReadTaskStatus(&status, 0));
        Strategy().OnTaskStatus(0, status);
    }

    // Opens "My Plant" and makes the chart Main with New Chart: action blocks 1 and 2 count
    // nCount and lead to each other, a script block 3 stands aside.
    void OpenStrategyWithChart() {
        // The main window shows once the splash is gone.
        NxSplashScreen::HideSplashScreen();
        ASSERT_TRUE(ShowActive(MainWindow()));
        m_dialogs->QueueOpenAnswer({Path("My Plant.idb")});
        Choose(kOpenStrategy);
        ASSERT_NE(m_app.GetStrategyDoc(), nullptr);
        NxDataDude& db = m_app.GetDataDude();
        NxIntegerVariable count(0);
        count.SetName("nCount");
        int id = 0;
        db.AllocateItemId(id, count.GetTypeMask(), NxScopeStrategy, -1);
        count.SetId(id);
        ASSERT_EQ(db.AddItem(count, &Strategy(), 1, NxScopeStrategy, -1, 0), 1);

        Choose(kNewChart);
        m_chart = dynamic_cast<CChartDoc*>(m_app.GetChartTemplate()->GetDocuments().back());
        ASSERT_NE(m_chart, nullptr);
        const NxInstructionDefinition* increment = nullptr;
        const NxDefinitionLists& lists = m_app.GetDefinitionLists();
        for (size_t i = 0; i < lists.m_Actions.GetCount(); ++i)
            if (lists.m_Actions.GetAt(i)->GetName() == "Increment Variable")
                increment = lists.m_Actions.GetAt(i);
        ASSERT_NE(increment, nullptr);
        const int chartId = m_chart->GetId();
        for (int block = 1; block <= 2; ++block) {
            NxActionBlock action;
            action.SetId(block);
            action.SetName("Block " + std::to_string(block));
            action.SetOwnerId(chartId);
            action.SetOwnerKind(NxScopeChart);
            action.SetRect(100, 100 * block, 200, 100 * block + 60);
            auto instruction = std::make_unique<NxAction>();
            instruction->SetIdOfDefinition(increment->GetId());
            instruction->GetOperandList().AddTail(
                std::make_unique<NxOperandSpecifier>(count.GetTypeMask(), count.GetId(), /*isGlobal=*/1));
            action.GetInstructionList().AddTail(std::move(instruction));
            ASSERT_EQ(db.AddGraphic(action, NxScopeChart, chartId), 1);
        }
        NxScriptBlock script;
        script.SetId(kScriptBlockId);
        script.SetName("Calc");
        script.SetOwnerId(chartId);
        script.SetOwnerKind(NxInstructionBlock::ownerChart);
        script.SetRect(300, 100, 400, 160);
        script.SetCode("nCount = nCount + 1;\r\nnCount = nCount + 2;\r\nnCount = nCount + 3;\r\n");
        ASSERT_EQ(db.AddGraphic(script, NxScopeChart, chartId), 1);
        int graphicId = kScriptBlockId + 1;
        for (const auto& [from, to] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{2, 1}}) {
            NxConnection connection;
            connection.SetId(graphicId++);
            connection.SetSourceKind(1);
            connection.SetSourceBlockId(from);
            connection.SetDestinationBlockId(to);
            connection.SetDestinationKind(1);
            ASSERT_EQ(db.AddGraphic(connection, NxScopeChart, chartId), 1);
        }
        m_chart->SetNextGraphicId(graphicId);
        m_chart->SetModifiedFlag(1);
    }

    NxFlowchartView* ChartView() {
        for (QWidget* widget : MainWindow()->findChildren<QWidget*>())
            if (auto* view = dynamic_cast<NxFlowchartView*>(widget);
                view && view->isVisible() && view->GetFlowchartDocument() == m_chart)
                return view;
        ADD_FAILURE() << "no window shows the chart";
        return nullptr;
    }
    QTreeView* Tree() { return MainWindow()->findChild<QTreeView*>(QStringLiteral("strategyTree")); }
    // The graphic as the database holds it.
    std::unique_ptr<NxLumenGraphic> Graphic(int id) {
        NxDataDude::GraphicCopy graphic;
        m_app.GetDataDude().FindGraphicById(graphic, id, NxScopeChart, m_chart->GetId());
        return graphic;
    }

    // A key typed with the keyboard focus on the widget, its window the active one: Qt looks the
    // key up among the shortcuts first, then hands it to the focus widget.
    void Press(QWidget* where, QKeyCombination key) {
        ASSERT_NE(where, nullptr);
        QWidget* window = where->window();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // A document window taking the focus gives it back to its last focus widget first.
        where->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        where->setFocus(Qt::OtherFocusReason);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && (focus == where || where->isAncestorOf(focus)))
            << "the key would go to " << (focus ? focus->metaObject()->className() : "nowhere") << ", not to "
            << where->metaObject()->className();
        QTest::keyClick(focus, key.key(), key.keyboardModifiers());
        QCoreApplication::processEvents();
    }
    // The modal dialog the key opened, by its class name; it is cancelled.
    template <class Dialog> bool PressOpens(QWidget* where, QKeyCombination key) {
        bool opened = false;
        WhenModal([&opened](QWidget* modal) {
            opened = dynamic_cast<Dialog*>(modal) != nullptr;
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        });
        Press(where, key);
        return opened;
    }
    // Opens the strategy with Main, goes to Debug mode (the engine holds no strategy: download),
    // sets a breakpoint on block 2 and runs: Main stops there.
    void StopAtTheBreakpoint() {
        ASSERT_NO_FATAL_FAILURE(OpenStrategyWithChart());
        m_messages->QueueAnswer(IDYES);
        Choose(kModeDebug);
        ASSERT_EQ(m_app.GetMode(), NxAppCore::modeDebug) << ::testing::PrintToString(m_messages->Texts());
        ExpectNoKeyHeldTwice("Debug");
        m_app.SelectTool(NxLumenApp::toolBreakpoint);
        ASSERT_EQ(NxBreakpointTool::OnClick(*m_chart, kBlock2), NxBreakpointTool::changed);
        m_app.SelectTool(NxLumenApp::toolSelect);
        Choose(NxCommandId::kRun);
        ASSERT_TRUE(Engine().StartChart("Main", 0));
        ASSERT_TRUE(AwaitEngineTicks(*m_clock, [&] { return ChartStatus() & kPaused; }));
        ASSERT_EQ(MainAt(), At(2, 0));
        ShowStatus();
        ShowStatus();
    }
    // Runs the handler on the modal dialog of the class once it is the active window, unless
    // the answer is cleared first (the dialog never opened).
    template <class Dialog> static std::shared_ptr<bool> WhenModalIs(std::function<void(Dialog&)> handler) {
        auto waiting = std::make_shared<bool>(true);
        PollForModal(waiting, std::move(handler));
        return waiting;
    }
    template <class Dialog>
    static void PollForModal(const std::shared_ptr<bool>& waiting, std::function<void(Dialog&)> handler) {
        QTimer::singleShot(0, [waiting, handler] {
            if (!*waiting)
                return;
            // A dialog reads as active while its parent window is, before the window system has
            // activated it: keys typed then would go to the parent.
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog || QGuiApplication::focusWindow() != dialog->windowHandle()) {
                PollForModal<Dialog>(waiting, handler);
                return;
            }
            *waiting = false;
            handler(*dialog);
        });
    }
    // A double click on the chart at a point of the drawing.
    void DoubleClick(NxPoint at) {
        NxFlowchartView* view = ChartView();
        ASSERT_NE(view, nullptr);
        const NxPoint device = view->LogicalToDevice(at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(device.x, device.y));
        QCoreApplication::processEvents();
    }
    // Whether the menu shows the command marked, as its update rule decides now.
    bool Marked(uint32_t command) {
        NxCmdUI ui(command);
        m_app.RouteUpdate(ui);
        return ui.m_nCheck != 0;
    }
    // Ctrl+F2 marks the caret's line, F2 and Shift+F2 go to a bookmark, Ctrl+Shift+F2 clears them.
    void ExpectBookmarkKeys(NxEditorCtrl& editor, const char* mode) {
        const auto caretLine = [&editor] {
            int line = 0, index = 0;
            editor.getCursorPosition(&line, &index);
            return line;
        };
        editor.setCursorPosition(2, 0);
        Press(&editor, Qt::CTRL | Qt::Key_F2);
        EXPECT_TRUE(editor.HasBookmarks()) << mode;
        editor.setCursorPosition(0, 0);
        Press(&editor, Qt::Key_F2);
        EXPECT_EQ(caretLine(), 2) << mode << ": F2 goes to the next bookmark";
        editor.setCursorPosition(1, 0);
        Press(&editor, Qt::SHIFT | Qt::Key_F2);
        EXPECT_EQ(caretLine(), 2) << mode << ": Shift+F2 goes round to the only bookmark";
        Press(&editor, Qt::CTRL | Qt::SHIFT | Qt::Key_F2);
        EXPECT_FALSE(editor.HasBookmarks()) << mode;
    }
    void ExpectNoKeyHeldTwice(const char* mode) {
        EXPECT_EQ(KeysHeldTwice(*MainWindow()), std::vector<std::string>{}) << mode;
    }

    QApplication& m_qtApp = DialogTestApp();
    QTemporaryDir m_dir;
    FakeEngineProcess m_engine;
    NxLumenApp m_app;
    LwHandle m_handle = 0;
    std::unique_ptr<FakeEngineClock> m_clock;
    ScriptedMessageService* m_messages = nullptr;
    ScriptedFileDialogService* m_dialogs = nullptr;
    CChartDoc* m_chart = nullptr;
};

TEST_F(KeysSessionTest, NameAndPrintInTheChartView) {
    EXPECT_TRUE(RunSession(m_app, [this] {
        ASSERT_NO_FATAL_FAILURE(OpenStrategyWithChart());
        ExpectNoKeyHeldTwice("Configure");
        NxFlowchartView* view = ChartView();
        ASSERT_NE(view, nullptr);
        view->OnSelectGraphics(2); // the script block alone
        int printings = 0;
        view->SetPrintDialog([&printings](QPrinter&) {
            ++printings;
            return false;
        });
        // F2 is the script block's editor's own key, and the chart view's Name.
        ASSERT_NO_FATAL_FAILURE(DoubleClick(kScriptBlock));
        NxDlgEditScript* script = NxScriptEditorList::Find(kScriptBlockId, m_chart->GetId());
        ASSERT_NE(script, nullptr);
        auto* editor = script->findChild<NxEditorCtrl*>();
        ASSERT_NE(editor, nullptr);
        ExpectBookmarkKeys(*editor, "Configure");
        script->close();
        QCoreApplication::processEvents();
        EXPECT_TRUE(PressOpens<NxDlgNameBlock>(view, Qt::Key_F2)) << "F2 names the block";
        Press(view, Qt::CTRL | Qt::Key_P);
        EXPECT_EQ(printings, 1) << "Ctrl+P prints the chart";
        m_app.OnFileSaveAll(); // nothing left to ask about on the way out
    }));
}

TEST_F(KeysSessionTest, AReportWindowKeepsItsFindAndHelpKeys) {
    EXPECT_TRUE(RunSession(m_app, [this] {
        ASSERT_NO_FATAL_FAILURE(OpenStrategyWithChart());
        std::vector<unsigned> helps;
        m_app.SetHelpHandler([&helps](uint32_t, unsigned command) { helps.push_back(command); });
        m_app.SetReportDocumentFactory([] { return std::make_unique<QtRichTextDocument>(); });
        NxRichTextDocument* report = m_app.OpenReportDocument();
        ASSERT_NE(report, nullptr);
        report->AppendText("Pump 1\r\nPump 2\r\n");
        report->ShowFrame();
        auto* frame = &dynamic_cast<QtRichTextDocument&>(*report).GetFrame();
        ASSERT_TRUE(MainWindow()->isAncestorOf(frame)) << "reports open in the document area";
        ExpectNoKeyHeldTwice("Configure, a report open");

        EXPECT_TRUE(PressOpens<QDialog>(&frame->GetView(), Qt::CTRL | Qt::Key_F))
            << "Ctrl+F finds in the report";
        Press(&frame->GetView(), Qt::Key_F1);
        EXPECT_EQ(helps, std::vector<unsigned>{3}) << "F1 opens the help finder";
        Press(ChartView(), Qt::Key_F1);
        EXPECT_EQ(helps.size(), 2u) << "the window's F1 in the chart view";
        m_app.CloseReportDocument(report);
        m_app.OnFileSaveAll();
    }));
}

TEST_F(KeysSessionTest, SteppingKeysAndThePanesKeysThroughADebugSession) {
    EXPECT_TRUE(RunSession(m_app, [this] {
        ASSERT_NO_FATAL_FAILURE(StopAtTheBreakpoint());
        NxFlowchartView* view = ChartView();
        ASSERT_NE(view, nullptr);

        // The stepping keys in the chart view, and Step Out in the block's instruction pane.
        const struct {
            const char* what;
            QKeyCombination key;
            int block, line;
        } steps[] = {
            {"F10 steps over block 2", Qt::Key_F10, 1, 0},
            {"F11 steps into block 1", Qt::Key_F11, 1, 1},
            {"Shift+F11 steps out of block 1", Qt::SHIFT | Qt::Key_F11, 2, 0},
        };
        for (const auto& step : steps) {
            auto* pane = dynamic_cast<QWidget*>(m_chart->GetBlockEditor());
            Press(pane && pane->isVisible() ? pane : ChartView(), step.key);
            EXPECT_EQ(MainAt(), At(step.block, step.line)) << step.what;
            ShowStatus();
        }

        // F3 stops the strategy from the chart view.
        ShowTaskStatus();
        Press(ChartView(), Qt::Key_F3);
        EXPECT_EQ(Ask("ANY.TASKS?"), "0 ") << "F3 stops the strategy";
        ExpectNoKeyHeldTwice("Debug, stopped");

        // Configure mode again: the pane's keys are its own, the window's work elsewhere.
        m_messages->QueueAnswer(IDNO); // keep the breakpoint
        Choose(kModeConfigure);
        ASSERT_EQ(m_app.GetMode(), NxAppCore::modeConfigure);
        ExpectNoKeyHeldTwice("Configure after Debug");
        QTreeView* tree = Tree();
        ASSERT_NE(tree, nullptr);
        auto* search = Control<QComboBox>(*MainWindow(), kSearchComboId);
        ASSERT_NE(search, nullptr);
        search->setEditText(QString());
        Press(tree, Qt::Key_F3);
        EXPECT_TRUE(search->hasFocus() || search->isAncestorOf(QApplication::focusWidget()))
            << "F3 with no search text goes to the search field";
        search->setEditText(QStringLiteral("n"));
        Press(tree, Qt::Key_F3);
        const QModelIndex first = tree->currentIndex();
        Press(tree, Qt::Key_F3);
        const QModelIndex second = tree->currentIndex();
        EXPECT_TRUE(first.isValid() && second.isValid() && first != second) << "F3 finds the next node";
        Press(tree, Qt::SHIFT | Qt::Key_F3);
        EXPECT_EQ(tree->currentIndex(), first) << "Shift+F3 finds the one before";
        Strategy().SetModifiedFlag(1);
        Press(tree, Qt::CTRL | Qt::Key_R);
        EXPECT_EQ(Strategy().IsModified(), 0) << "Ctrl+R in the tree saves all and regenerates";
        Strategy().SetModifiedFlag(1);
        Press(ChartView(), Qt::CTRL | Qt::Key_R);
        EXPECT_EQ(Strategy().IsModified(), 0) << "the window's Ctrl+R in the chart view";

        // Online mode.
        Choose(kModeOnline);
        ASSERT_EQ(m_app.GetMode(), NxAppCore::modeOnline) << ::testing::PrintToString(m_messages->Texts());
        ExpectNoKeyHeldTwice("Online");
    }));
}

TEST_F(KeysSessionTest, SteppingKeysFromTheInstructionsDialogAndTheScriptEditor) {
    EXPECT_TRUE(RunSession(m_app, [this] {
        ASSERT_NO_FATAL_FAILURE(StopAtTheBreakpoint());

        // The modal instructions dialog of block 2 has the keyboard: F10 steps the chart.
        std::string afterKey;
        WhenModal([this, &afterKey](QWidget* modal) {
            if (auto* dialog = dynamic_cast<NxDlgDetails*>(modal)) {
                Press(Control(*dialog, NxDlgDetails::kListId), Qt::Key_F10);
                afterKey = MainAt();
            }
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        });
        ASSERT_NO_FATAL_FAILURE(DoubleClick(kBlock2));
        EXPECT_EQ(afterKey, At(1, 0)) << "F10 in the instructions dialog steps over block 2";
        ShowStatus();

        // The script editor of the block aside, opened by a double click: its bookmark keys are
        // its own, the debugger's keys step the chart.
        ASSERT_NO_FATAL_FAILURE(DoubleClick(kScriptBlock));
        NxDlgEditScript* script = NxScriptEditorList::Find(kScriptBlockId, m_chart->GetId());
        ASSERT_NE(script, nullptr);
        auto* editor = script->findChild<NxEditorCtrl*>();
        ASSERT_NE(editor, nullptr);
        ExpectBookmarkKeys(*editor, "Debug");
        const struct {
            const char* what;
            QKeyCombination key;
            int block, line;
        } steps[] = {
            {"F11 steps into block 1", Qt::Key_F11, 1, 1},
            {"Shift+F11 steps out of block 1", Qt::SHIFT | Qt::Key_F11, 2, 0},
        };
        for (const auto& step : steps) {
            Press(editor, step.key);
            EXPECT_EQ(MainAt(), At(step.block, step.line)) << step.what;
            ShowStatus();
        }
        script->close();
        ExpectNoKeyHeldTwice("Debug, script editor closed");
    }));
}

// Add Instruction as a user reaches it: a double click on block 1, Alt+A in its instructions,
// then the command's first letters typed over the Instruction field's text, which opens selected,
// and Tab: the command the letters begin is chosen and its operand rows are shown.
TEST_F(KeysSessionTest, AddInstructionTakesATypedCommandName) {
    EXPECT_TRUE(RunSession(m_app, [this] {
        ASSERT_NO_FATAL_FAILURE(OpenStrategyWithChart());
        QString opened, chosen, focused;
        int rows = -1;
        bool rowsShown = false;
        const auto detailsWait = WhenModalIs<NxDlgDetails>([&](NxDlgDetails& details) {
            const auto addWait = WhenModalIs<NxDlgInEdit>([&](NxDlgInEdit& add) {
                opened = add.focusWidget() ? add.focusWidget()->objectName() : QString();
                auto* instruction = Control<QComboBox>(add, NxDlgInEdit::kInstructionComboId);
                EXPECT_EQ(instruction->lineEdit()->selectedText(), instruction->currentText())
                    << "the field opens with its text selected";
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Incr"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCoreApplication::processEvents(); // the field hands Tab to its dialog
                chosen = instruction->currentText();
                focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
                rows = add.GetOperandPanel()->GetRowCount();
                rowsShown = rows > 0 && add.GetOperandPanel()->GetNameCombo(0)->isVisible();
                WriteSnapshot(&add, "KeysSession-add-instruction-typed");
                add.reject();
            });
            // The button answers its mnemonic with an animated click, which clicks a moment later.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
            for (int waited = 0; *addWait && waited < 10000; waited += 20)
                QTest::qWait(20);
            EXPECT_FALSE(*addWait) << "Alt+A opened no Add Instruction";
            *addWait = false;
            details.reject();
        });
        ASSERT_NO_FATAL_FAILURE(DoubleClick(kBlock1));
        EXPECT_FALSE(*detailsWait) << "the double click opened no instructions";
        *detailsWait = false;
        EXPECT_EQ(opened, QStringLiteral("instructionCombo"))
            << "Add Instruction opens in its Instruction field";
        EXPECT_EQ(chosen, QStringLiteral("Increment Variable"));
        EXPECT_NE(focused, QStringLiteral("instructionCombo")) << "Tab leaves the field";
        EXPECT_EQ(rows, 1);
        EXPECT_TRUE(rowsShown) << "the operand row is shown";
        m_app.OnFileSaveAll();
    }));
}

// F7 in the script editor compiles the script and leaves the keyboard in it, at the first line
// a message names: a fix typed at once goes there.
TEST_F(KeysSessionTest, F7InTheScriptEditorLeavesTheFocusInTheScriptAtTheFirstError) {
    EXPECT_TRUE(RunSession(m_app, [this] {
        ASSERT_NO_FATAL_FAILURE(OpenStrategyWithChart());
        std::unique_ptr<NxLumenGraphic> block = Graphic(kScriptBlockId);
        auto* scriptBlock = dynamic_cast<NxScriptBlock*>(block.get());
        ASSERT_NE(scriptBlock, nullptr);
        scriptBlock->Edit(nullptr, 1); // as the block's Edit command opens it
        NxDlgEditScript* script = NxScriptEditorList::Find(kScriptBlockId, m_chart->GetId());
        ASSERT_NE(script, nullptr);
        auto* editor = script->findChild<NxEditorCtrl*>();
        ASSERT_NE(editor, nullptr);
        const QString original = editor->text();
        editor->setText(QStringLiteral("nCount = nCount + 1;\r\nnCount = nCount + 2;\r\nnCount = = 3;\r\n"));
        editor->setCursorPosition(0, 5);

        Press(editor, Qt::Key_F7);
        auto* output = script->findChild<QListWidget*>(QStringLiteral("outputList"));
        ASSERT_NE(output, nullptr);
        ASSERT_GE(output->count(), 2);
        EXPECT_TRUE(output->item(output->count() - 1)->text().startsWith(QStringLiteral("1 error(s)")))
            << output->item(output->count() - 1)->text().toStdString();
        EXPECT_EQ(output->currentRow(), output->count() - 1) << "the summary shows selected";
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == editor || editor->isAncestorOf(focus))
            << "the keyboard went to " << (focus ? focus->metaObject()->className() : "nowhere");
        int line = -1, index = -1;
        editor->getCursorPosition(&line, &index);
        EXPECT_EQ(line, 2) << "the caret goes to the line of the error";
        EXPECT_EQ(index, 0);
        EXPECT_FALSE(editor->hasSelectedText()) << "typing replaces nothing";
        WriteSnapshot(script->window(), "KeysSession-test-compile");

        if (focus)
            QTest::keyClicks(focus, QStringLiteral("x"));
        EXPECT_EQ(editor->text(2).toStdString(), "xnCount = = 3;\r\n") << "the typed fix went elsewhere";
        editor->setText(original);
        script->close();
        m_app.OnFileSaveAll(); // nothing left to ask about on the way out
    }));
}

// A live inspection window of Debug mode belongs to the main window: a click in the chart
// activates the main window, and the window system keeps the inspection window above it.
TEST_F(KeysSessionTest, AnInspectionWindowStaysOverTheMainWindowWhenTheChartIsClicked) {
    EXPECT_TRUE(RunSession(m_app, [this] {
        ASSERT_NO_FATAL_FAILURE(OpenStrategyWithChart());
        m_messages->QueueAnswer(IDYES);
        Choose(kModeDebug);
        ASSERT_EQ(m_app.GetMode(), NxAppCore::modeDebug) << ::testing::PrintToString(m_messages->Texts());
        m_app.GetUiHooks().SetVariables(std::make_unique<QtVariableUiHooks>()); // the program's windows
        std::unique_ptr<NxLumenItem> count;
        ASSERT_EQ(m_app.GetDataDude().FindItemByNameAnyKind(count, "nCount", NxScopeStrategy, -1), 1);
        auto* window = dynamic_cast<QWidget*>(count->Inspect());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

        NxFlowchartView* view = ChartView();
        ASSERT_NE(view, nullptr);
        const QPoint empty = view->viewport()->mapTo(MainWindow(), QPoint(10, 10));
        QTest::mouseClick(MainWindow()->windowHandle(), Qt::LeftButton, {}, empty);
        MainWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(MainWindow()));
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->isWindow());
        EXPECT_EQ(window->parentWidget(), MainWindow());
        ASSERT_NE(window->windowHandle(), nullptr);
        EXPECT_EQ(window->windowHandle()->transientParent(), MainWindow()->windowHandle())
            << "the window system is not told the main window owns it";
        WriteSnapshot(window, "KeysSession-inspection-window");
        window->close();
        m_app.OnFileSaveAll();
    }));
}

TEST_F(KeysSessionTest, PauseAndAutoStepKeys) {
    EXPECT_TRUE(RunSession(m_app, [this] {
        ASSERT_NO_FATAL_FAILURE(StopAtTheBreakpoint());
        NxFlowchartView* view = ChartView();
        ASSERT_NE(view, nullptr);
        // From here the chart window is shown the chart's positions by the test alone: no poll
        // starts, and the last one's position is shown before the test shows the chart's own.
        g_bDebuggerPolling = 0;
        Engine().UnregisterChartDoc(m_chart); // returns once a poll under way is done with it
        Engine().RegisterChartDoc(m_chart);
        QCoreApplication::processEvents();
        ShowStatus();
        ASSERT_TRUE(Marked(NxCommandId::kPauseChart)) << "a chart stopped at a breakpoint steps";
        // Without the breakpoint no stop ends the automatic stepping.
        m_app.SelectTool(NxLumenApp::toolBreakpoint);
        ASSERT_EQ(NxBreakpointTool::OnClick(*m_chart, kBlock2), NxBreakpointTool::changed);
        m_app.SelectTool(NxLumenApp::toolSelect);
        ShowStatus();

        // F8 steps on by itself: each position the chart window is shown takes the next step.
        Press(view, Qt::Key_F8);
        EXPECT_TRUE(Marked(NxCommandId::kAutoStepChart));
        std::set<std::string> visited;
        for (int shown = 0; shown < 4; ++shown) {
            ShowStatus();
            visited.insert(MainAt());
        }
        EXPECT_EQ(visited, (std::set<std::string>{At(1, 0), At(2, 0)})) << "F8 steps block after block";

        // F8 again lets the chart run freely.
        Press(view, Qt::Key_F8);
        EXPECT_FALSE(Marked(NxCommandId::kAutoStepChart));
        EXPECT_EQ(ChartStatus() & (kStepMode | kPaused), 0u) << "F8 ends the automatic stepping";
        ShowStatus();

        // F7 pauses the running chart where it stands, and lets it run again.
        Press(view, Qt::Key_F7);
        EXPECT_EQ(ChartStatus() & (kStepMode | kPaused), kStepMode | kPaused) << "F7 pauses the chart";
        ShowStatus();
        EXPECT_TRUE(Marked(NxCommandId::kPauseChart));
        Press(view, Qt::Key_F7);
        EXPECT_EQ(ChartStatus() & (kStepMode | kPaused), 0u) << "F7 in step mode lets the chart run";
    }));
}

} // namespace
