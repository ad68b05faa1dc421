// A first Debug session as a user has it, against the built zel-fake-engine with no rules file:
// a strategy made with the program's own commands (variables of each kind, a table, two charts
// whose blocks count), Debug mode with its download, Run, a breakpoint that stops a chart at
// its block, Step Over, Step Into, Pause, every kind of value written and read back, Stop,
// Configure mode and Debug mode again without a download (the breakpoint read back), Clear RAM.
// The engine's time moves only with the debugger's clock and the test's own ticks. The windows
// do not yet handle the chart and task statuses the debugger polls: the test hands them to the
// documents as those handlers will.

#include "FakeEngineSessionSupport.h"
#include "MainWindowSessionSupport.h"
#include "NxTestPaths.h"
#include "core/NxCommandIds.h"
#include "ui/controls/DialogTestSupport.h"

#include "application/NxBreakpointTool.h"
#include "charts/CChartDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxConnection.h"
#include "charts/NxScriptBlock.h"
#include "database/NxControllerList.h"
#include "database/NxDataDude.h"
#include "database/NxVintraController.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/link/LinkwireTcp.h"
#include "definitions/NxDefinitionLists.h"
#include "engine/FakeEngineDebuggers.h"
#include "fakes/DebuggerProcessState.h"
#include "fakes/ScriptedFileDialogService.h"
#include "instructions/NxAction.h"
#include "instructions/NxOperandSpecifier.h"
#include "items/NxFloatTable.h"
#include "items/NxFloatVariable.h"
#include "items/NxInteger64Variable.h"
#include "items/NxIntegerTable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxStringTable.h"
#include "items/NxStringVariable.h"
#include "items/NxTimerVariable.h"
#include "platform/settings/NxControllerNames.h"
#include "strategy/CStrategyDoc.h"
#include "ui/blocks/NxDlgEditScript.h"
#include "ui/blocks/NxEditorCtrl.h"
#include "ui/blocks/NxScriptEditorList.h"
#include "ui/debug/NxDlgProgress.h"
#include "ui/debug/QtDebugUiHooks.h"
#include "ui/flowchart/QtChartUiHooks.h"
#include "ui/frame/CMainFrame.h"
#include "ui/frame/NxCommandActions.h"
#include "ui/frame/NxCommandCatalogue.h"
#include "ui/hooks/QtStrategyUiHooks.h"
#include "ui/watch/NxDlgBreakpoint.h"

#include <QAction>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kNewChart = 32771;
constexpr uint32_t kRun = 32817;
constexpr uint32_t kStop = 32818;
constexpr uint32_t kClearRam = 32810;

constexpr uint32_t kRunning = 0x01;
constexpr uint32_t kStepMode = 0x04;
constexpr uint32_t kBreakpointsOn = 0x08;
constexpr uint32_t kPaused = 0x10;

using namespace session_command;
using namespace fake_engine_session;
const std::string& kMemoryCleared = kSessionMemoryCleared;

// Questions answered as the program's message box answers them: from an event loop of their own,
// in which the main window's updates run. Each answer notes whether the menu that issued the
// command was still there after that loop.
class NestedLoopMessageService : public ScriptedMessageService {
public:
    int Show(const NxMessage& message) override {
        auto* updates = window ? window->findChild<QTimer*>(QStringLiteral("frameUpdates")) : nullptr;
        if (updates) {
            QEventLoop loop;
            int ticks = 0;
            // Two ticks: the first may have been due already when the question came.
            const auto counting = QObject::connect(updates, &QTimer::timeout, &loop, [&] {
                if (++ticks == 2)
                    loop.quit();
            });
            loop.exec();
            QObject::disconnect(counting);
            menuKept.push_back(!clickedMenu.isNull());
        }
        return ScriptedMessageService::Show(message);
    }
    QPointer<CMainFrame> window;
    QPointer<QMenu> clickedMenu;
    std::vector<bool> menuKept;
};

class FakeEngineDebugSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        DialogTestApp();
        ASSERT_FALSE(m_engine.Address().empty()) << "the built fake engine did not start";
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        ResetDebuggerProcessState();
        m_nested = &m_app.SetMessageService(std::make_unique<NestedLoopMessageService>());
        m_messages = m_nested;
        m_dialogs = &m_app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
        m_app.SetProgressService(std::make_unique<QtProgressService>());
        m_app.GetUiHooks().SetDebug(std::make_unique<SessionDebugHooks>());
        m_app.GetUiHooks().SetStrategy(std::make_unique<SessionStrategyHooks>());
        m_naming = &m_app.GetUiHooks().SetCharts(std::make_unique<NamingChartHooks>());
        ASSERT_EQ(m_app.LoadStartupDefinitions(NxFileName(NxDefDir() + "/")), 1);

        ASSERT_NO_FATAL_FAILURE(
            ConnectSessionToEngine(m_app, m_dir.path(), m_engine.Address(), m_handle, m_clock));
        InstallSessionMainWindow(m_app);
    }
    void TearDown() override { EndSessionDebugging(m_app, m_handle); }

    std::string Path(const std::string& name) const {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }
    CMainFrame* MainWindow() { return dynamic_cast<CMainFrame*>(m_app.GetMainFrame()); }
    CStrategyDoc& Strategy() { return *m_app.GetStrategyDoc(); }
    NxDebugDude& Engine() { return dynamic_cast<NxDebugDude&>(*Strategy().GetDebugDude()); }

    void Choose(uint32_t command) { ChooseSessionCommand(m_app, command); }
    // What the engine answers on the test's own connection.
    std::pair<int16_t, std::string> Ask(const std::string& command) {
        char reply[1025] = {};
        const int16_t status = dynamic_cast<LinkwireTcp&>(m_app.GetLinkwire())
                                   .LwTransactText(m_handle, command.c_str(), reply, 1025);
        return {status, reply};
    }
    uint32_t ChartStatus(const std::string& chart) {
        const auto [status, reply] = Ask("&" + chart + " ?BITSTAT .");
        return status == 0 ? static_cast<uint32_t>(std::stoul(reply)) : 0;
    }
    // A command of the chart's window, carried out through the document's command route when its
    // update handler enables it.
    void ChooseInChart(CChartDoc& chart, uint32_t command, bool handleEvents = true) {
        NxCmdUI ui(command);
        ASSERT_TRUE(chart.OnUpdateCommand(ui)) << command;
        ASSERT_TRUE(ui.m_bEnabled) << command << " is disabled";
        ASSERT_TRUE(chart.OnCommand(command)) << command;
        if (handleEvents)
            QCoreApplication::processEvents();
    }
    // What the chart window does with the status the debugger polls: hands it to its document.
    // (The test delivers a fresh one itself rather than wait for the next poll.)
    void ShowStatus(CChartDoc& chart, const std::string& name = "Main") {
        uint32_t status = 0;
        NxLumenString position;
        ASSERT_TRUE(Engine().ReadChartStatus(name, &status, position, 0));
        chart.OnDebugPosition(position.empty() ? nullptr : &position, status);
        QCoreApplication::processEvents();
    }
    // The same for the task status the strategy's window is given (Run and Stop follow it).
    void ShowTaskStatus() {
        int status = 0;
        ASSERT_TRUE(Engine().ReadTaskStatus(&status, 0));
        Strategy().OnTaskStatus(0, status);
    }
    // See AwaitEngineTicks.
    template <class Condition> bool Await(Condition condition) {
        return AwaitEngineTicks(*m_clock, condition);
    }

    // "My Plant" with the engine "Plant" as its active engine, made, saved and closed.
    void MakeStrategy() { WriteSessionStrategy(m_app, *m_dialogs, Path("My Plant.idb"), m_engine.Address()); }
    // A variable of each kind and tables, as the variables window adds them.
    void AddItems() {
        NxDataDude& db = m_app.GetDataDude();
        auto add = [&](NxLumenItem& item, const char* name) {
            item.SetName(name);
            int id = 0;
            db.AllocateItemId(id, item.GetTypeMask(), NxScopeStrategy, -1);
            item.SetId(id);
            ASSERT_EQ(db.AddItem(item, &Strategy(), 1, NxScopeStrategy, -1, 0), 1) << name;
        };
        NxIntegerVariable count(0);
        add(count, "nCount");
        NxInteger64Variable big(5);
        add(big, "nBig");
        NxFloatVariable level(1.5f);
        add(level, "fLevel");
        NxTimerVariable delay;
        add(delay, "tDelay");
        NxStringVariable message(NxVintraString("hello", 5), 32);
        add(message, "sMessage");
        NxIntegerTable recipe;
        recipe.SetNumberOfElements(4);
        add(recipe, "tRecipe");
        NxFloatTable limits;
        limits.SetNumberOfElements(3);
        add(limits, "tLimits");
        NxStringTable names;
        names.SetNumberOfElements(2);
        names.SetMaxStringLength(8);
        add(names, "tNames");
    }
    // The strategy opened with AddItems' items and the counting chart Main (AddCountingChart).
    void OpenWithMain(CChartDoc*& main, const std::vector<std::string>& variables,
                      const std::vector<int>& next) {
        m_dialogs->QueueOpenAnswer({Path("My Plant.idb")});
        Choose(kOpenStrategy);
        ASSERT_NE(m_app.GetStrategyDoc(), nullptr);
        AddItems();
        main = AddCountingChart("Main", variables, next);
        ASSERT_NE(main, nullptr);
    }
    // Debug mode on the engine that holds no strategy: Yes to the download.
    void EnterDebugModeWithDownload() {
        m_messages->QueueAnswer(IDYES);
        Choose(kModeDebug);
        ASSERT_EQ(m_app.GetMode(), NxAppCore::modeDebug) << ::testing::PrintToString(m_messages->Texts());
    }
    // A chart made with New Chart whose action blocks each increment a variable; block i leads
    // to block next[i] (0: nowhere).
    CChartDoc* AddCountingChart(const std::string& name, const std::vector<std::string>& variables,
                                const std::vector<int>& next) {
        m_naming->next = name;
        Choose(kNewChart);
        auto* chart = dynamic_cast<CChartDoc*>(m_app.GetChartTemplate()->GetDocuments().back());
        EXPECT_NE(chart, nullptr);
        if (!chart)
            return nullptr;
        NxDataDude& db = m_app.GetDataDude();
        const NxInstructionDefinition* increment = nullptr;
        const NxDefinitionLists& lists = m_app.GetDefinitionLists();
        for (size_t i = 0; i < lists.m_Actions.GetCount(); ++i)
            if (lists.m_Actions.GetAt(i)->GetName() == "Increment Variable")
                increment = lists.m_Actions.GetAt(i);
        EXPECT_NE(increment, nullptr);
        if (!increment)
            return nullptr;
        const int count = static_cast<int>(variables.size());
        for (int id = 1; id <= count; ++id) {
            std::unique_ptr<NxLumenItem> variable;
            db.FindItemByName(variable, variables[static_cast<size_t>(id - 1)],
                              NxTypeMask(0, 0, 0, 0x6038, 0), NxScopeStrategy, -1);
            EXPECT_NE(variable, nullptr);
            NxActionBlock block;
            block.SetId(id);
            block.SetName("Block " + std::to_string(id));
            block.SetOwnerId(chart->GetId());
            block.SetOwnerKind(NxScopeChart);
            block.SetRect(100, 100 * id, 200, 100 * id + 60);
            auto action = std::make_unique<NxAction>();
            action->SetIdOfDefinition(increment->GetId());
            action->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(
                variable->GetTypeMask(), variable->GetId(), /*isGlobal=*/1));
            block.GetInstructionList().AddTail(std::move(action));
            EXPECT_EQ(db.AddGraphic(block, NxScopeChart, chart->GetId()), 1);
        }
        int graphicId = count + 1;
        auto connect = [&](int from, int to) {
            NxConnection connection;
            connection.SetId(graphicId++);
            connection.SetSourceKind(1);
            connection.SetSourceBlockId(from);
            connection.SetDestinationBlockId(to);
            connection.SetDestinationKind(1);
            EXPECT_EQ(db.AddGraphic(connection, NxScopeChart, chart->GetId()), 1);
        };
        connect(0, 1); // from the chart's start block
        for (int id = 1; id <= count; ++id)
            if (next[static_cast<size_t>(id - 1)] != 0)
                connect(id, next[static_cast<size_t>(id - 1)]);
        chart->SetNextGraphicId(graphicId);
        chart->SetModifiedFlag(1);
        return chart;
    }

    void Session() {
        CChartDoc* main = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenWithMain(main, {"nCount", "fLevel"}, {2, 1}));
        ASSERT_NE(AddCountingChart("Helper", {"nBig"}, {0}), nullptr);
        const int mainId = main->GetId();

        // Debug mode: the engine holds no strategy; the user agrees to download it.
        ASSERT_NO_FATAL_FAILURE(EnterDebugModeWithDownload());
        EXPECT_EQ(m_messages->Texts(), std::vector<std::string>{kMemoryCleared});
        EXPECT_EQ(Ask("FILENAME"), std::make_pair(int16_t(0), std::string("My Plant ")));

        // A breakpoint on Main's second block, set with the Breakpoint Tool.
        m_app.SelectTool(NxLumenApp::toolBreakpoint);
        ASSERT_EQ(NxBreakpointTool::OnClick(*main, NxPoint{150, 230}), NxBreakpointTool::changed);
        EXPECT_EQ(Ask("0 BP@ >NAME .NAME SPACE . ").second, std::to_string(mainId) + "_2 -1 ");

        // Run: the strategy starts; Main, started from the debugger, stops at the breakpoint.
        Choose(kRun);
        EXPECT_EQ(ChartStatus("_INIT_IO") & kRunning, 0u) << "the set-up of I/O and variables ended";
        ASSERT_TRUE(Engine().StartChart("Main", 0));
        ASSERT_TRUE(Await([&] { return ChartStatus("Main") & kPaused; }));
        // The program's own poll may already have followed the stop into step mode (as the next
        // step does by hand), so the step bit is left out of this comparison.
        EXPECT_EQ(ChartStatus("Main") & ~kStepMode, kRunning | kBreakpointsOn | kPaused);
        EXPECT_EQ(Ask("&Main BLOCK?").second, std::to_string(mainId) + "_2 0");
        EXPECT_EQ(Ask("^nCount @@ .").second, "1 ");

        // The document of Main, given the status, keeps the chart in step mode there.
        ShowStatus(*main);
        EXPECT_EQ(ChartStatus("Main"), kRunning | kStepMode | kBreakpointsOn | kPaused);
        ShowStatus(*main);

        // Step Over (the chart window's command): block 2 runs and Main stands at block 1.
        ChooseInChart(*main, NxCommandId::kStepOver);
        EXPECT_EQ(Ask("&Main BLOCK?").second, std::to_string(mainId) + "_1 0");
        EXPECT_EQ(Ask("^nCount @@ .").second, "1 ") << "block 2 counts fLevel";
        ShowStatus(*main);

        // Step Into (Full Debug): to block 1's instruction line, then through it to block 2.
        ChooseInChart(*main, NxCommandId::kStepInto);
        EXPECT_EQ(Ask("&Main BLOCK?").second, std::to_string(mainId) + "_1 1");
        EXPECT_EQ(Ask("^nCount @@ .").second, "1 ");
        ShowStatus(*main);
        // Inside block 1 the chart window shows the block's instructions as a tab, at line 1.
        ASSERT_NE(main->GetBlockEditor(), nullptr);
        EXPECT_FALSE(main->GetBlockEditor()->IsScript());
        ChooseInChart(*main, NxCommandId::kStepInto);
        EXPECT_EQ(Ask("&Main BLOCK?").second, std::to_string(mainId) + "_2 0");
        EXPECT_EQ(Ask("^nCount @@ .").second, "2 ");
        ShowStatus(*main);
        // At a block's head (line 0) the tab is gone.
        EXPECT_EQ(main->GetBlockEditor(), nullptr);

        // Every kind of value, written and read back while Main stands still.
        const NxFileName none;
        NxLumenString value = "41";
        NxTextValueRecord text{};
        ASSERT_TRUE(Engine().WriteIntegerVariable("nCount", &value, 0, -1, -1, none, 0));
        ASSERT_TRUE(Engine().ReadIntegerVariable("nCount", &text, 0, -1, -1, none, 0));
        EXPECT_EQ(text.reply, "41 ");
        value = "9000000000";
        ASSERT_TRUE(Engine().WriteInteger64Variable("nBig", &value, 0, -1, -1, none, 0));
        ASSERT_TRUE(Engine().ReadInteger64Variable("nBig", &text, 0, -1, -1, none, 0));
        EXPECT_EQ(text.reply, "9000000000 ");
        ASSERT_TRUE(Engine().ReadFloatVariable("fLevel", &text, 0, -1, -1, none, 0));
        EXPECT_EQ(text.reply, "2.5 ") << "1.5 on download, once counted";
        value = "7.5";
        ASSERT_TRUE(Engine().WriteTimerVariable("tDelay", &value, 0, -1, -1, none, 0));
        ASSERT_TRUE(Engine().ReadFloatVariable("tDelay", &text, 0, -1, -1, none, 0));
        EXPECT_EQ(text.reply, "7.5 ");
        NxStringValueRecord message{};
        uint32_t length = 0;
        ASSERT_TRUE(Engine().ReadStringVariable("sMessage", &message, &length, 0, -1, -1, none, 0));
        EXPECT_EQ(std::string(message.text, length), "hello");
        ASSERT_TRUE(Engine().WriteStringVariable("sMessage", "pump on", 7, 0, -1, -1, none, 0));
        ASSERT_TRUE(Engine().ReadStringVariable("sMessage", &message, &length, 0, -1, -1, none, 0));
        EXPECT_EQ(std::string(message.text, length), "pump on");
        value = "-3";
        ASSERT_TRUE(Engine().WriteIntegerTableElement("tRecipe", &value, 3, 0, -1, -1, none, 0));
        NxLumenString element;
        ASSERT_TRUE(Engine().ReadIntegerTableElement("tRecipe", &element, 3, 0));
        EXPECT_EQ(element, "-3 ");
        value = "0.25";
        ASSERT_TRUE(Engine().WriteFloatTableElement("tLimits", &value, 2, 0, -1, -1, none, 0));
        ASSERT_TRUE(Engine().ReadFloatTableElement("tLimits", &element, 2, 0));
        EXPECT_EQ(element, "0.25 ");
        ASSERT_TRUE(Engine().WriteStringTableElement("tNames", "tank one", 8, 1, 0, -1, -1, none, 0));
        NxStringTableRecord name{};
        int32_t index = 1;
        ASSERT_TRUE(Engine().ReadStringTableElement("tNames", &name, &length, &index, 0, -1, -1, none, 0));
        EXPECT_EQ(std::string(name.text, length), "tank one");

        // Pause again: Main leaves step mode and counts on. (Its status is read before the
        // program sees another poll: running on, Main meets its breakpoint again and the document
        // holds it there in step mode.)
        ChooseInChart(*main, NxCommandId::kPauseChart, /*handleEvents=*/false);
        EXPECT_EQ(ChartStatus("Main") & kStepMode, 0u);
        ASSERT_TRUE(Await([&] { return Ask("^nCount @@ .").second != "41 "; }));

        // Stop; Configure mode keeps the breakpoint; Debug mode again needs no download.
        ShowTaskStatus();
        Choose(kStop);
        EXPECT_EQ(Ask("ANY.TASKS?").second, "0 ");
        m_messages->QueueAnswer(IDNO); // keep the breakpoint
        Choose(kModeConfigure);
        ASSERT_EQ(m_app.GetMode(), NxAppCore::modeConfigure);
        Strategy().GetBreakpointRecords()[0] = NxBreakpointRecord();
        const size_t texts = m_messages->Texts().size();
        Choose(kModeDebug);
        ASSERT_EQ(m_app.GetMode(), NxAppCore::modeDebug);
        EXPECT_EQ(m_messages->Texts().size(), texts) << "no question: the engine holds this strategy";
        const NxBreakpointRecord& slot = Strategy().GetBreakpointRecords()[0];
        EXPECT_EQ(slot.kind, 1) << "read back from the engine";
        EXPECT_EQ(slot.flowchartId, mainId);
        EXPECT_EQ(slot.blockId, 2);

        // Clear RAM empties the engine, and Debug mode downloads the strategy again. The program
        // knows the engine holds no strategy: on the way out of Debug mode it asks nothing of the
        // charts the engine no longer holds, nor about breakpoints the engine has lost.
        const size_t beforeClear = m_messages->Texts().size();
        m_messages->QueueAnswer(IDYES); // clear
        m_messages->QueueAnswer(IDOK);  // the bytes left
        m_messages->QueueAnswer(IDYES); // download again
        Choose(kClearRam);
        EXPECT_EQ(m_app.GetMode(), NxAppCore::modeDebug);
        EXPECT_EQ(m_messages->Texts().size(), beforeClear + 3) << testing::PrintToString(m_messages->Texts());
        EXPECT_EQ(m_messages->Texts().back(), kMemoryCleared);
        EXPECT_EQ(Strategy().GetBreakpointCount(), 0);
        EXPECT_EQ(Ask("FILENAME"), std::make_pair(int16_t(0), std::string("My Plant ")));
        EXPECT_EQ(Ask("^nCount @@ .").second, "0 ") << "the values start again";
    }

    // A script block in Main, F9 twice in its editor in Debug mode: the engine gets the line's
    // breakpoint and the chart's breakpoints on, then the slot freed and the breakpoints off.
    void ScriptBreakpointSession() {
        CChartDoc* main = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenWithMain(main, {"nCount"}, {0}));
        const int mainId = main->GetId();
        NxScriptBlock script;
        script.SetId(main->GetNextGraphicId());
        script.SetName("Calc");
        script.SetOwnerId(mainId);
        script.SetOwnerKind(NxInstructionBlock::ownerChart);
        script.SetRect(300, 100, 400, 160);
        script.SetCode("nCount = nCount + 1;\r\nnCount = nCount + 2;\r\n");
        ASSERT_EQ(m_app.GetDataDude().AddGraphic(script, NxScopeChart, mainId), 1);
        main->SetNextGraphicId(script.GetId() + 1);

        ASSERT_NO_FATAL_FAILURE(EnterDebugModeWithDownload());
        EXPECT_EQ(script.Edit(nullptr, 2), 1);
        NxDlgEditScript* editor = NxScriptEditorList::Find(script.GetId(), mainId);
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->Editor().isReadOnly());
        const std::string word = std::to_string(mainId) + "_" + std::to_string(script.GetId());

        QTest::keyClick(&editor->Editor(), Qt::Key_F9);
        EXPECT_TRUE(editor->Editor().HasMarker(1, NxEditorCtrl::kBreakpointMarker));
        EXPECT_EQ(Ask("0 BP@ >NAME .NAME SPACE . ").second, word + " 2 ");
        EXPECT_EQ(ChartStatus("Main") & kBreakpointsOn, kBreakpointsOn);
        EXPECT_EQ(Strategy().GetBreakpoint(0), (NxBreakpointRecord{2, mainId, script.GetId(), 2}));

        QTest::keyClick(&editor->Editor(), Qt::Key_F9);
        EXPECT_FALSE(editor->Editor().HasMarker(1, NxEditorCtrl::kBreakpointMarker));
        EXPECT_EQ(Ask("0 BP@ . .").second, "0 0 ") << "the slot is free";
        EXPECT_EQ(ChartStatus("Main") & kBreakpointsOn, 0u);
        EXPECT_EQ(Strategy().GetBreakpointCount(), 0);
        NxScriptEditorList::CloseAll();
    }

    // The command chosen in its menu of the main window's menu bar: the menu opens and Return
    // activates the item, so the command runs inside the menu's own key handler.
    QMenu* ChooseFromMenu(uint32_t command) {
        QAction* action = MainWindow()->findChild<QAction*>(QStringLiteral("command%1").arg(command));
        EXPECT_NE(action, nullptr) << command;
        if (!action)
            return nullptr;
        MainWindow()->GetCommands().UpdateAll();
        EXPECT_TRUE(action->isEnabled()) << command;
        QMenu* menu = nullptr;
        for (QAction* title : MainWindow()->menuBar()->actions())
            if (title->menu() && title->menu()->actions().contains(action))
                menu = title->menu();
        EXPECT_NE(menu, nullptr) << command << " is in no menu of the bar";
        if (!menu)
            return nullptr;
        menu->popup(MainWindow()->mapToGlobal(QPoint(10, 10)));
        menu->setActiveAction(action);
        m_nested->clickedMenu = menu;
        QTest::keyClick(menu, Qt::Key_Return);
        return menu;
    }

    // Debug mode with Main stopped in step mode at a breakpoint, then the command from its menu,
    // and Yes to both questions of leaving Debug mode while the main window's updates run.
    void LeaveSteppingDebugModeSession(uint32_t command) {
        CChartDoc* main = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenWithMain(main, {"nCount", "fLevel"}, {2, 1}));
        ASSERT_NO_FATAL_FAILURE(EnterDebugModeWithDownload());
        m_app.SelectTool(NxLumenApp::toolBreakpoint);
        ASSERT_EQ(NxBreakpointTool::OnClick(*main, NxPoint{150, 230}), NxBreakpointTool::changed);
        Choose(kRun);
        ASSERT_TRUE(Engine().StartChart("Main", 0));
        ASSERT_TRUE(Await([&] { return ChartStatus("Main") & kPaused; }));
        ShowStatus(*main);
        ASSERT_EQ(ChartStatus("Main") & kStepMode, kStepMode);

        m_messages->Clear();
        m_nested->window = MainWindow();
        m_messages->QueueAnswer(IDYES); // clear the breakpoints
        m_messages->QueueAnswer(IDYES); // stop stepping
        ChooseFromMenu(command);
        QCoreApplication::processEvents();
        m_nested->window = nullptr;
        const std::vector<std::string> texts = m_messages->Texts();
        EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                               [](const std::string& text) { return text.rfind("Some charts", 0) == 0; }),
                  texts.end())
            << ::testing::PrintToString(texts);
        EXPECT_EQ(m_nested->menuKept, std::vector<bool>(m_nested->menuKept.size(), true))
            << "a menu was freed while its command ran";
        if (command == NxCommandId::kCloseStrategy)
            EXPECT_EQ(m_app.GetStrategyDoc(), nullptr);
        else
            EXPECT_EQ(m_app.GetMode(), NxAppCore::modeConfigure);
        EXPECT_EQ(MainWindow()->GetMenuBarId(),
                  NxMenuBarOfMode(m_app.GetStrategyDoc() != nullptr, m_app.GetMode()));
    }

    // Debug > Breakpoints...: nothing opens in Configure mode; in Debug mode the dialog lists the
    // breakpoint the tool set, and Remove All with OK frees the engine's slot and the block.
    void BreakpointsCommandSession() {
        CChartDoc* main = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenWithMain(main, {"nCount", "fLevel"}, {2, 1}));

        // Configure mode's menu bar has no Debug menu, and the command is not offered.
        const QAction* configureAction =
            MainWindow()->findChild<QAction*>(QStringLiteral("command%1").arg(NxCommandId::kBreakpoints));
        if (configureAction) {
            MainWindow()->GetCommands().UpdateAll();
            EXPECT_FALSE(configureAction->isEnabled()) << "the dialog opens in Debug mode only";
        }

        ASSERT_NO_FATAL_FAILURE(EnterDebugModeWithDownload());
        m_app.SelectTool(NxLumenApp::toolBreakpoint);
        ASSERT_EQ(NxBreakpointTool::OnClick(*main, NxPoint{150, 230}), NxBreakpointTool::changed);
        ASSERT_EQ(ChartStatus("Main") & kBreakpointsOn, kBreakpointsOn);

        std::vector<std::string> rows;
        WhenModal([&rows](QWidget* window) {
            auto* dialog = dynamic_cast<NxDlgBreakpoint*>(window);
            ASSERT_NE(dialog, nullptr);
            auto* list = Control<QTreeWidget>(*dialog, NxDlgBreakpoint::kListId);
            for (int row = 0; row < list->topLevelItemCount(); ++row)
                rows.push_back((list->topLevelItem(row)->text(0) + " " + list->topLevelItem(row)->text(1) +
                                " " + list->topLevelItem(row)->text(2))
                                   .toStdString());
            QTest::mouseClick(Control<QPushButton>(*dialog, NxDlgBreakpoint::kRemoveAllId), Qt::LeftButton);
            QTest::mouseClick(Control<QPushButton>(*dialog, NxLumenDialog::kOkId), Qt::LeftButton);
        });
        Choose(NxCommandId::kBreakpoints);
        EXPECT_EQ(rows, std::vector<std::string>{"Main 2 Block 2"});
        EXPECT_EQ(Ask("0 BP@ . .").second, "0 0 ") << "the slot is free";
        EXPECT_EQ(ChartStatus("Main") & kBreakpointsOn, 0u);
        EXPECT_EQ(Strategy().GetBreakpointCount(), 0);
    }

    // Save All in Debug mode stores the charts, whose blocks leave their breakpoint marks out of
    // the file; the blocks still show the breakpoints the engine holds, and one click of the
    // Breakpoint tool clears the one it set.
    void SaveAllKeepsTheMarksSession() {
        CChartDoc* main = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenWithMain(main, {"nCount", "fLevel"}, {2, 1}));
        ASSERT_NO_FATAL_FAILURE(EnterDebugModeWithDownload());
        m_app.SelectTool(NxLumenApp::toolBreakpoint);
        ASSERT_EQ(NxBreakpointTool::OnClick(*main, NxPoint{150, 230}), NxBreakpointTool::changed);
        const auto block = [&] {
            NxDataDude::GraphicCopy copy;
            m_app.GetDataDude().FindGraphicById(copy, 2, NxScopeChart, main->GetId());
            return std::unique_ptr<NxActionBlock>(dynamic_cast<NxActionBlock*>(copy.release()));
        };
        ASSERT_TRUE(block()->HasBlockBreakpoint());

        main->SetModifiedFlag(1);
        Choose(NxCommandId::kSaveAll);
        EXPECT_FALSE(main->IsModified()) << "the chart was stored";
        EXPECT_TRUE(block()->HasBlockBreakpoint()) << "the mark of the engine's breakpoint is kept";
        EXPECT_EQ(block()->GetInstructionBreakpointCount(), 0);

        ASSERT_EQ(NxBreakpointTool::OnClick(*main, NxPoint{150, 230}), NxBreakpointTool::changed);
        EXPECT_FALSE(block()->HasBlockBreakpoint());
        EXPECT_EQ(Ask("0 BP@ . .").second, "0 0 ") << "the slot is free";
        EXPECT_EQ(ChartStatus("Main") & kBreakpointsOn, 0u);
        EXPECT_EQ(Strategy().GetBreakpointCount(), 0);
    }

    // The application object comes first: the members after it make Qt objects.
    QApplication& m_qtApp = DialogTestApp();
    QTemporaryDir m_dir;
    FakeEngineProcess m_engine;
    NxLumenApp m_app;
    LwHandle m_handle = 0;
    std::unique_ptr<FakeEngineClock> m_clock;
    ScriptedMessageService* m_messages = nullptr;
    NestedLoopMessageService* m_nested = nullptr;
    ScriptedFileDialogService* m_dialogs = nullptr;
    NamingChartHooks* m_naming = nullptr;
};

TEST_F(FakeEngineDebugSessionTest, RunBreakStepWatchAndDebugAgain) {
    MakeStrategy();
    EXPECT_TRUE(RunSession(m_app, [this] { Session(); }));
}

TEST_F(FakeEngineDebugSessionTest, F9InTheScriptEditorSetsAndClearsALineBreakpoint) {
    MakeStrategy();
    EXPECT_TRUE(RunSession(m_app, [this] { ScriptBreakpointSession(); }));
}

TEST_F(FakeEngineDebugSessionTest, TheBreakpointsCommandListsAndRemovesTheToolsBreakpoint) {
    MakeStrategy();
    EXPECT_TRUE(RunSession(m_app, [this] { BreakpointsCommandSession(); }));
}

TEST_F(FakeEngineDebugSessionTest, SaveAllInDebugModeKeepsTheBreakpointMarksTheEngineHolds) {
    MakeStrategy();
    EXPECT_TRUE(RunSession(m_app, [this] { SaveAllKeepsTheMarksSession(); }));
}

// Leaving Debug mode from a menu while a chart steps: the questions run an event loop, and the
// strategy closes or Configure mode comes with the program alive (an AddressSanitizer build is
// the sharp check).
TEST_F(FakeEngineDebugSessionTest, LeavingDebugModeFromTheFileMenuKeepsTheMenuUntilTheCommandReturns) {
    MakeStrategy();
    EXPECT_TRUE(RunSession(m_app, [this] { LeaveSteppingDebugModeSession(NxCommandId::kCloseStrategy); }));
}

TEST_F(FakeEngineDebugSessionTest, LeavingDebugModeFromTheModeMenuKeepsTheMenuUntilTheCommandReturns) {
    MakeStrategy();
    EXPECT_TRUE(
        RunSession(m_app, [this] { LeaveSteppingDebugModeSession(session_command::kModeConfigure); }));
}

} // namespace
