// A breakpoint in an included subroutine, in Debug mode against the built zel-fake-engine: Main
// calls Fill_Tank, made with Subroutine > New and included; the breakpoint tool sets a breakpoint
// on Fill_Tank's block. Both ways of taking it away again clear the block's mark: the Breakpoints
// dialog's Remove with OK, and leaving Debug mode with "clear all". The Breakpoints dialog names
// the block also when Fill_Tank's window is closed, and closes the window it opened for that on
// every way out.
// Debugging inside the call: Main passes a table and a number to Fill_Tank, Run stops it at
// Fill_Tank's breakpoint, the steps move through Fill_Tank's blocks and script lines and back to
// Main, and the inspection windows of the parameter table and of a local follow the engine's
// values; once the call's window is gone a read of them sends nothing. Ctrl+R in a subroutine
// window opened without a strategy saves it and counts its references.

#include "FakeEngineSessionSupport.h"
#include "MainWindowSessionSupport.h"
#include "NxTestPaths.h"
#include "core/NxCommandIds.h"
#include "ui/controls/DialogTestSupport.h"

#include "application/NxBreakpointTool.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxConnection.h"
#include "charts/NxScriptBlock.h"
#include "charts/NxSubroutineParameterEdit.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/link/LinkwireTcp.h"
#include "definitions/NxDefinitionLists.h"
#include "engine/FakeEngineDebuggers.h"
#include "fakes/ScriptedFileDialogService.h"
#include "fakes/ScriptedMessageService.h"
#include "instructions/NxAction.h"
#include "instructions/NxOperandSpecifier.h"
#include "instructions/NxSubOperandDescription.h"
#include "items/NxIntegerTable.h"
#include "items/NxIntegerVariable.h"
#include "platform/docview/NxDocTemplate.h"
#include "platform/settings/NxControllerNames.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxIncludedSubroutineFiles.h"
#include "strategy/NxReferenceCounting.h"
#include "ui/controls/NxDialogBarEditControl.h"
#include "ui/controls/NxSplashScreen.h"
#include "ui/debug/NxDlgProgress.h"
#include "ui/debug/QtDebugUiHooks.h"
#include "ui/flowchart/CLumDialogBar.h"
#include "ui/flowchart/NxFlowchartView.h"
#include "ui/flowchart/NxFlowchartWnd.h"
#include "ui/flowchart/QtChartUiHooks.h"
#include "ui/frame/CMainFrame.h"
#include "ui/hooks/QtStrategyUiHooks.h"
#include "ui/inspect/NxDlgTableInspect.h"
#include "ui/inspect/NxDlgVariableInspect.h"
#include "ui/inspect/NxTableInspectModel.h"
#include "ui/variables/QtVariableUiHooks.h"
#include "ui/watch/NxDlgBreakpoint.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace session_command;
using namespace fake_engine_session;

constexpr uint32_t kNewChart = 32771;
constexpr uint32_t kPaused = 0x10;

class SubroutineBreakpointSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        DialogTestApp();
        ASSERT_FALSE(m_engine.Address().empty()) << "the built fake engine did not start";
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        ResetDebuggerProcessState();
        m_messages = &m_app.SetMessageService(std::make_unique<ScriptedMessageService>());
        m_dialogs = &m_app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
        m_app.SetProgressService(std::make_unique<QtProgressService>());
        m_app.GetUiHooks().SetDebug(std::make_unique<SessionDebugHooks>());
        m_app.GetUiHooks().SetStrategy(std::make_unique<SessionStrategyHooks>());
        m_naming = &m_app.GetUiHooks().SetCharts(std::make_unique<NamingChartHooks>());
        // The inspection windows are the program's own.
        m_app.GetUiHooks().SetVariables(std::make_unique<QtVariableUiHooks>());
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
    CStrategyDoc& Strategy() { return *m_app.GetStrategyDoc(); }
    void Choose(uint32_t command) { ChooseSessionCommand(m_app, command); }
    std::string Ask(const std::string& command) {
        char reply[1025] = {};
        dynamic_cast<LinkwireTcp&>(m_app.GetLinkwire())
            .LwTransactText(m_handle, command.c_str(), reply, 1025);
        return reply;
    }

    // Fill_Tank, made with Subroutine > New: its start block leads to the action blocks 1 and
    // 2 in turn; what more adds; saved, and (with a strategy open) included in the strategy.
    CSubroutineDoc* AddFillTank(const std::function<void(CSubroutineDoc&)>& more = {}) {
        m_dialogs->QueueOpenAnswer({Path("Fill_Tank.isb")});
        Choose(NxCommandId::kNewSubroutine);
        CSubroutineDoc* fill = OpenFillTank();
        EXPECT_NE(fill, nullptr);
        if (!fill)
            return nullptr;
        NxDataDude& db = m_app.GetDataDude();
        for (int id : {1, 2}) {
            NxActionBlock block;
            block.SetId(id);
            block.SetName(id == 1 ? "Open Inlet" : "Close Inlet");
            block.SetOwnerId(fill->GetId());
            block.SetOwnerKind(NxScopeSubroutine);
            block.SetRect(BlockAt(id).x - 50, BlockAt(id).y - 30, BlockAt(id).x + 50, BlockAt(id).y + 30);
            EXPECT_EQ(db.AddGraphic(block, NxScopeSubroutine, fill->GetId()), 1);
            NxConnection connection;
            connection.SetId(2 + id);
            connection.SetSourceKind(1);
            connection.SetSourceBlockId(id - 1);
            connection.SetDestinationBlockId(id);
            connection.SetDestinationKind(1);
            EXPECT_EQ(db.AddGraphic(connection, NxScopeSubroutine, fill->GetId()), 1);
        }
        fill->SetNextGraphicId(5);
        if (more)
            more(*fill);
        fill->SetModifiedFlag(1);
        EXPECT_TRUE(fill->OnSaveDocument(NxFileName()));
        if (m_app.GetStrategyDoc()) {
            EXPECT_EQ(ApplyIncludedSubroutineFiles(Strategy(), {NxFileName(Path("Fill_Tank.isb"))}),
                      includedFilesAdded);
        }
        return fill;
    }
    // The middle of Fill_Tank's block.
    static NxPoint BlockAt(int id) { return {350, id == 1 ? 330 : 480}; }
    // Main, made with New Chart: a script block that calls Fill_Tank.
    void AddMainCallingFillTank(const char* call = "Fill_Tank();\r\n") {
        m_naming->next = "Main";
        Choose(kNewChart);
        auto* main = dynamic_cast<CChartDoc*>(m_app.GetChartTemplate()->GetDocuments().back());
        ASSERT_NE(main, nullptr);
        NxScriptBlock script;
        script.SetId(1);
        script.SetName("Call");
        script.SetOwnerId(main->GetId());
        script.SetOwnerKind(NxInstructionBlock::ownerChart);
        script.SetRect(100, 100, 200, 160);
        script.SetCode(call);
        ASSERT_EQ(m_app.GetDataDude().AddGraphic(script, NxScopeChart, main->GetId()), 1);
        script.UpdateRefCounts(/*add=*/1, nullptr);
        NxConnection connection;
        connection.SetId(2);
        connection.SetSourceKind(1);
        connection.SetSourceBlockId(0);
        connection.SetDestinationBlockId(1);
        connection.SetDestinationKind(1);
        ASSERT_EQ(m_app.GetDataDude().AddGraphic(connection, NxScopeChart, main->GetId()), 1);
        main->SetNextGraphicId(3);
        main->SetModifiedFlag(1);
    }

    // The open documents of Fill_Tank, shown or hidden.
    std::vector<CSubroutineDoc*> FillTankDocuments() {
        std::vector<CSubroutineDoc*> open;
        for (NxDocument* document : m_app.GetSubroutineTemplate().GetDocuments())
            if (auto* subroutine = dynamic_cast<CSubroutineDoc*>(document))
                open.push_back(subroutine);
        return open;
    }
    CSubroutineDoc* OpenFillTank() {
        const std::vector<CSubroutineDoc*> open = FillTankDocuments();
        return open.empty() ? nullptr : open.front();
    }
    // Whether Fill_Tank's block shows a breakpoint in the open document.
    bool Marked(CSubroutineDoc& fill, int id) {
        NxDataDude::GraphicCopy copy;
        m_app.GetDataDude().FindGraphicById(copy, id, NxScopeSubroutine, fill.GetId());
        auto* block = dynamic_cast<NxInstructionBlock*>(copy.get());
        EXPECT_NE(block, nullptr);
        return block && block->HasBlockBreakpoint();
    }
    // The breakpoint tool on Fill_Tank's block sets its breakpoint, in the engine too.
    void SetBreakpoint(CSubroutineDoc& fill, int id) {
        const int held = Strategy().GetBreakpointCount();
        m_app.SelectTool(NxLumenApp::toolBreakpoint);
        ASSERT_EQ(NxBreakpointTool::OnClick(fill, BlockAt(id)), NxBreakpointTool::changed)
            << ::testing::PrintToString(m_messages->Texts());
        ASSERT_TRUE(Marked(fill, id));
        ASSERT_EQ(Strategy().GetBreakpointCount(), held + 1);
        ASSERT_NE(Ask(std::to_string(held) + " BP@ . ."), "0 0 ") << "the engine holds the breakpoint";
    }
    // Debug > Breakpoints...: the rows the dialog lists (with the number of Fill_Tank documents
    // open meanwhile, and its picture when named), then what the user does in it.
    std::vector<std::string> RunBreakpointsDialog(std::function<void(NxDlgBreakpoint&)> work,
                                                  size_t* openWhileShown, const char* picture = nullptr) {
        std::vector<std::string> rows;
        WhenModal([&, work, picture](QWidget* window) {
            auto* dialog = dynamic_cast<NxDlgBreakpoint*>(window);
            ASSERT_NE(dialog, nullptr);
            auto* list = Control<QTreeWidget>(*dialog, NxDlgBreakpoint::kListId);
            for (int row = 0; row < list->topLevelItemCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < list->columnCount(); ++column)
                    cells << list->topLevelItem(row)->text(column);
                rows.push_back(cells.join(" | ").toStdString());
            }
            std::sort(rows.begin(), rows.end());
            *openWhileShown = FillTankDocuments().size();
            if (picture)
                WriteSnapshot(dialog, picture);
            work(*dialog);
        });
        Choose(NxCommandId::kBreakpoints);
        return rows;
    }
    static void Press(NxDlgBreakpoint& dialog, int button) {
        QTest::mouseClick(Control<QPushButton>(dialog, button), Qt::LeftButton);
    }
    // Remove on the row of Fill_Tank's block, then OK.
    static std::function<void(NxDlgBreakpoint&)> RemoveAndOk(int id) {
        return [id](NxDlgBreakpoint& dialog) {
            auto* list = Control<QTreeWidget>(dialog, NxDlgBreakpoint::kListId);
            for (int row = 0; row < list->topLevelItemCount(); ++row)
                if (list->topLevelItem(row)->text(1) == QString::number(id))
                    list->setCurrentItem(list->topLevelItem(row));
            Press(dialog, NxDlgBreakpoint::kRemoveId);
            Press(dialog, NxLumenDialog::kOkId);
        };
    }

    void Session() {
        m_dialogs->QueueOpenAnswer({Path("My Plant.idb")});
        Choose(kOpenStrategy);
        ASSERT_NE(m_app.GetStrategyDoc(), nullptr);
        CSubroutineDoc* fill = AddFillTank();
        ASSERT_NE(fill, nullptr);
        ASSERT_NO_FATAL_FAILURE(AddMainCallingFillTank());
        const std::string openInlet = "Fill_Tank | 1 | Open Inlet | Action";
        const std::string closeInlet = "Fill_Tank | 2 | Close Inlet | Action";
        const auto cancel = [](NxDlgBreakpoint& dialog) { Press(dialog, NxLumenDialog::kCancelId); };
        const auto ok = [](NxDlgBreakpoint& dialog) { Press(dialog, NxLumenDialog::kOkId); };

        m_messages->QueueAnswer(IDYES); // download to the empty engine
        Choose(kModeDebug);
        ASSERT_EQ(m_app.GetMode(), NxAppCore::modeDebug) << ::testing::PrintToString(m_messages->Texts());
        ASSERT_NO_FATAL_FAILURE(SetBreakpoint(*fill, 1));

        // With Fill_Tank's window open the dialog names the block; Remove and OK take the
        // breakpoint away, its mark too, and the tool can set it again.
        size_t open = 0;
        EXPECT_EQ(RunBreakpointsDialog(RemoveAndOk(1), &open), std::vector<std::string>{openInlet});
        EXPECT_EQ(Strategy().GetBreakpointCount(), 0);
        EXPECT_EQ(Ask("0 BP@ . ."), "0 0 ") << "the engine's slot is free";
        EXPECT_FALSE(Marked(*fill, 1));
        ASSERT_NO_FATAL_FAILURE(SetBreakpoint(*fill, 1));
        ASSERT_NO_FATAL_FAILURE(SetBreakpoint(*fill, 2));

        // With Fill_Tank's window closed the dialog opens Fill_Tank unseen to name the blocks and
        // closes it again: after Cancel, after OK, and after removing the breakpoint whose row
        // opened it while the other one still needs it.
        NxCmdUI close(NxCommandId::kCloseSubroutine);
        ASSERT_TRUE(fill->OnUpdateCommand(close));
        ASSERT_TRUE(close.m_bEnabled);
        ASSERT_TRUE(fill->OnCommand(NxCommandId::kCloseSubroutine));
        ASSERT_TRUE(FillTankDocuments().empty());
        const std::vector<std::string> both = {openInlet, closeInlet};
        EXPECT_EQ(RunBreakpointsDialog(cancel, &open, "NxDlgBreakpoint-subroutine"), both);
        EXPECT_EQ(open, 1u);
        EXPECT_TRUE(FillTankDocuments().empty()) << "Cancel left Fill_Tank open";
        EXPECT_EQ(RunBreakpointsDialog(ok, &open), both);
        EXPECT_TRUE(FillTankDocuments().empty()) << "OK left Fill_Tank open";
        EXPECT_EQ(Strategy().GetBreakpointCount(), 2) << "OK kept the breakpoints";
        EXPECT_EQ(RunBreakpointsDialog(RemoveAndOk(1), &open), both);
        EXPECT_TRUE(FillTankDocuments().empty()) << "Remove and OK left Fill_Tank open";
        EXPECT_EQ(Strategy().GetBreakpointCount(), 1);
        EXPECT_EQ(Ask("0 BP@ . ."), "0 0 ") << "the engine's slot is free";

        // Leaving Debug mode with "clear all" clears every breakpoint, and the mark with it.
        ASSERT_NE(m_app.OpenDocumentFile(Path("Fill_Tank.isb")), nullptr);
        fill = OpenFillTank();
        ASSERT_NE(fill, nullptr);
        ASSERT_TRUE(Marked(*fill, 2)) << "the breakpoint kept shows when Fill_Tank opens";
        m_messages->QueueAnswer(IDYES); // clear all breakpoints
        Choose(kModeConfigure);
        ASSERT_EQ(m_app.GetMode(), NxAppCore::modeConfigure) << ::testing::PrintToString(m_messages->Texts());
        EXPECT_EQ(Strategy().GetBreakpointCount(), 0);
        EXPECT_FALSE(Marked(*fill, 2)) << "marked outside Debug mode";
    }

    // ---- Debugging inside the call ----

    CMainFrame* MainWindow() { return dynamic_cast<CMainFrame*>(m_app.GetMainFrame()); }
    NxDebugDude& Engine() { return dynamic_cast<NxDebugDude&>(*Strategy().GetDebugDude()); }
    uint32_t ChartStatus() {
        const std::string reply = Ask("&Main ?BITSTAT .");
        return reply.empty() ? 0 : static_cast<uint32_t>(std::stoul(reply));
    }
    std::string MainAt() { return Ask("&Main BLOCK?"); }
    template <class Condition> bool Await(Condition condition) {
        return AwaitEngineTicks(*m_clock, condition);
    }
    // The view that shows the document.
    NxFlowchartView* ViewOf(const NxFlowchartDocument& document) {
        for (QWidget* widget : MainWindow()->findChildren<QWidget*>())
            if (auto* view = dynamic_cast<NxFlowchartView*>(widget);
                view && view->GetFlowchartDocument() == &document)
                return view;
        ADD_FAILURE() << "no view shows " << document.GetTitle();
        return nullptr;
    }
    // The keyboard focus put into the widget as a click does, its window the active one.
    static void Focus(QWidget* where) {
        ASSERT_NE(where, nullptr);
        where->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(where->window()));
        where->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        where->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        const QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && (focus == where || where->isAncestorOf(focus)))
            << "the focus is on " << (focus ? focus->metaObject()->className() : "nothing");
    }
    // A key typed with the keyboard focus on the widget: Qt looks it up among the shortcuts
    // first, then hands it to the focus widget.
    static void Press(QWidget* where, QKeyCombination key) {
        ASSERT_NO_FATAL_FAILURE(Focus(where));
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        QCoreApplication::processEvents();
    }
    // The item of the subroutine's scope.
    std::unique_ptr<NxLumenItem> Local(const CSubroutineDoc& subroutine, const char* name, uint32_t kind) {
        std::unique_ptr<NxLumenItem> item;
        m_app.GetDataDude().FindItemByName(item, name, NxTypeMask(0, 0, 0, kind, 0), NxScopeSubroutine,
                                           subroutine.GetId());
        EXPECT_NE(item, nullptr) << name;
        return item;
    }
    // The document that Main's window opened for the call it stands in; null when none.
    CSubroutineDoc* CallDocument(const CChartDoc& main) {
        for (CSubroutineDoc* subroutine : FillTankDocuments())
            if (subroutine->GetCallerChartId() == main.GetId())
                return subroutine;
        return nullptr;
    }

    // Fill_Tank's work: the parameters Levels (a table, by reference) and Amount (a number, by
    // value), the local nStep that block 1 counts, and the script block 5 after block 2 that
    // writes the table and adds to nStep.
    void AddFillTankWork(CSubroutineDoc& fill) {
        CSubroutineDoc::ParameterList edited;
        for (const auto& [name, kind] : {std::pair{"Levels", NxTypeMaskWords::kInteger32Table},
                                         std::pair{"Amount", NxTypeMaskWords::kInteger32Literal}}) {
            auto parameter = std::make_unique<NxSubOperandDescription>();
            parameter->SetOperandPseudoName(name);
            parameter->SetPrompt(name);
            parameter->SetTypeMask(NxTypeMask(0, 0, 0, kind, 0));
            edited.AddTail(std::move(parameter));
        }
        ASSERT_GT(fill.GetParameters().GetCount(), 0u);
        ASSERT_TRUE(fill.GetParameters().GetTail()->GetSubResult()) << "a new subroutine has its status";
        edited.AddTail(std::make_unique<NxSubOperandDescription>(*fill.GetParameters().GetTail()));
        ASSERT_EQ(ApplyParameterEdit(fill, edited, fill.GetInstructionGroup(), "", /*listModified=*/1), 1);

        NxDataDude& db = m_app.GetDataDude();
        NxIntegerVariable step(0, false, NxVariableScope::Subroutine, NxInitKind::OnRun);
        step.SetName("nStep");
        int id = 0;
        db.AllocateItemId(id, step.GetTypeMask(), NxScopeSubroutine, fill.GetId());
        step.SetId(id);
        step.SetOwningDocumentId(fill.GetId());
        ASSERT_EQ(db.AddItem(step, nullptr, 0, NxScopeSubroutine, fill.GetId(), 0), 1);

        const NxInstructionDefinition* increment = nullptr;
        const NxDefinitionLists& lists = m_app.GetDefinitionLists();
        for (size_t i = 0; i < lists.m_Actions.GetCount(); ++i)
            if (lists.m_Actions.GetAt(i)->GetName() == "Increment Variable")
                increment = lists.m_Actions.GetAt(i);
        ASSERT_NE(increment, nullptr);
        NxDataDude::GraphicCopy copy;
        ASSERT_TRUE(db.FindGraphicById(copy, 1, NxScopeSubroutine, fill.GetId()));
        auto* count = dynamic_cast<NxActionBlock*>(copy.get());
        ASSERT_NE(count, nullptr);
        auto action = std::make_unique<NxAction>();
        action->SetIdOfDefinition(increment->GetId());
        action->GetOperandList().AddTail(
            std::make_unique<NxOperandSpecifier>(step.GetTypeMask(), step.GetId(), /*isGlobal=*/0));
        count->GetInstructionList().AddTail(std::move(action));
        ASSERT_EQ(db.UpdateGraphic(*count, NxScopeSubroutine, fill.GetId()), 1);

        NxScriptBlock script;
        script.SetId(5);
        script.SetName("Write");
        script.SetOwnerId(fill.GetId());
        script.SetOwnerKind(NxInstructionBlock::ownerSubroutine);
        script.SetRect(300, 600, 400, 660);
        script.SetCode("Levels[0] = nStep + Amount;\r\nnStep = nStep + 10;\r\n");
        ASSERT_EQ(db.AddGraphic(script, NxScopeSubroutine, fill.GetId()), 1);
        NxConnection connection;
        connection.SetId(6);
        connection.SetSourceKind(1);
        connection.SetSourceBlockId(2);
        connection.SetDestinationBlockId(5);
        connection.SetDestinationKind(1);
        ASSERT_EQ(db.AddGraphic(connection, NxScopeSubroutine, fill.GetId()), 1);
        fill.SetNextGraphicId(7);
    }

    // A debug command of the main window for the call's window, then the engine's task where the
    // step left it, and the call's window following it there.
    void StepTo(CSubroutineDoc& call, uint32_t command, const std::string& where, int block) {
        ASSERT_NO_FATAL_FAILURE(Choose(command));
        EXPECT_EQ(MainAt(), where) << command;
        ASSERT_TRUE(Await([&] { return call.GetDebugState().currentBlockId == block; })) << command;
    }

    void StepThroughTheCallSession() {
        NxSplashScreen::HideSplashScreen();
        ASSERT_TRUE(ShowActive(MainWindow()));
        m_dialogs->QueueOpenAnswer({Path("My Plant.idb")});
        Choose(kOpenStrategy);
        ASSERT_NE(m_app.GetStrategyDoc(), nullptr);
        NxIntegerTable levels;
        levels.SetName("tLevels");
        levels.SetNumberOfElements(4);
        int id = 0;
        m_app.GetDataDude().AllocateItemId(id, levels.GetTypeMask(), NxScopeStrategy, -1);
        levels.SetId(id);
        ASSERT_EQ(m_app.GetDataDude().AddItem(levels, &Strategy(), 1, NxScopeStrategy, -1, 0), 1);
        CSubroutineDoc* fill = AddFillTank([this](CSubroutineDoc& made) { AddFillTankWork(made); });
        ASSERT_NE(fill, nullptr);
        ASSERT_NO_FATAL_FAILURE(AddMainCallingFillTank("Fill_Tank(tLevels, 5);\r\n"));
        auto* main = dynamic_cast<CChartDoc*>(m_app.GetChartTemplate()->GetDocuments().back());
        ASSERT_NE(main, nullptr);
        ASSERT_EQ(Strategy().GetDebugLevel(), CStrategyDoc::FullDebug);

        m_messages->QueueAnswer(IDYES); // download to the empty engine
        Choose(kModeDebug);
        ASSERT_EQ(m_app.GetMode(), NxAppCore::modeDebug) << ::testing::PrintToString(m_messages->Texts());
        ASSERT_NO_FATAL_FAILURE(SetBreakpoint(*fill, 1));
        m_app.SelectTool(NxLumenApp::toolSelect);
        ASSERT_EQ(Ask("3 0 }tLevels TABLE! 0 }tLevels TABLE@ ."), "3 ");

        // Run: Main, started from the debugger, stops at the breakpoint inside the call, and its
        // window opens the call in a tab whose bar shows Main stopped there.
        Choose(NxCommandId::kRun);
        ASSERT_TRUE(Engine().StartChart("Main", 0));
        ASSERT_TRUE(Await([&] { return ChartStatus() & kPaused; }));
        const std::string fillAt = MainAt().substr(0, MainAt().find('.'));
        EXPECT_EQ(MainAt(), fillAt + ".1 0");
        CSubroutineDoc* call = nullptr;
        ASSERT_TRUE(Await([&] {
            call = CallDocument(*main);
            return call && call->GetDebugState().currentBlockId == 1;
        }));
        EXPECT_EQ(call->GetDebugChartId(), main->GetId()) << "the chart whose call holds the values";
        const auto* callWindow = dynamic_cast<const NxFlowchartWnd*>(call->GetFlowchartWnd());
        ASSERT_NE(callWindow, nullptr) << "the call's tab is the document's window";
        const auto field = [&](int id) {
            return Control<NxDialogBarEditControl>(callWindow->GetDialogBar(), id);
        };
        ASSERT_TRUE(Await([&] { return !field(CLumDialogBar::kTimeField)->GetStatusText().isEmpty(); }));
        for (int id :
             {CLumDialogBar::kRunStateField, CLumDialogBar::kBreakpointField, CLumDialogBar::kTimeField})
            EXPECT_TRUE(field(id)->isVisible()) << id;
        EXPECT_EQ(field(CLumDialogBar::kBreakpointField)->GetStatusText(), "Break On");
        EXPECT_TRUE(field(CLumDialogBar::kTimeField)->GetStatusText().endsWith("Sec."));
        WriteSnapshot(MainWindow(), "SubroutineCallStoppedAtBreakpoint");

        // The call's view takes the focus: the inspection windows of the parameter table and of
        // the local read them in Main's call.
        ASSERT_NO_FATAL_FAILURE(Focus(ViewOf(*call)));
        EXPECT_EQ(m_app.GetLastActiveSubroutineDoc(), call);
        std::unique_ptr<NxLumenItem> parameter = Local(*call, "Levels", NxTypeMaskWords::kInteger32Table);
        std::unique_ptr<NxLumenItem> local = Local(*call, "nStep", NxTypeMaskWords::kInteger32Variable);
        ASSERT_TRUE(parameter && local);
        QPointer<NxDlgTableInspect> table = dynamic_cast<NxDlgTableInspect*>(parameter->Inspect());
        QPointer<NxDlgVariableInspect> variable = dynamic_cast<NxDlgVariableInspect*>(local->Inspect());
        ASSERT_TRUE(table && variable);
        // The window sizes its rows at the engine's first answer: until then it has none.
        const auto element = [&] {
            return table && table->Model()->Length() > 0 ? std::string(table->Model()->Text(0))
                                                         : std::string();
        };
        const auto counted = [&] {
            return variable
                       ? Control<QLineEdit>(*variable, NxDlgVariableInspect::kValueId)->text().toStdString()
                       : std::string();
        };
        EXPECT_TRUE(Await([&] { return element() == "3" && counted() == "0"; }))
            << element() << " " << counted();

        // Step Over: one block; Step Into: a line of the script block; the windows follow.
        ASSERT_NO_FATAL_FAILURE(StepTo(*call, NxCommandId::kStepOver, fillAt + ".2 0", 2));
        EXPECT_TRUE(Await([&] { return counted() == "1"; })) << counted();
        ASSERT_NO_FATAL_FAILURE(StepTo(*call, NxCommandId::kStepOver, fillAt + ".5 0", 5));
        ASSERT_NO_FATAL_FAILURE(StepTo(*call, NxCommandId::kStepInto, fillAt + ".5 1", 5));
        ASSERT_NO_FATAL_FAILURE(StepTo(*call, NxCommandId::kStepInto, fillAt + ".5 2", 5));
        EXPECT_TRUE(Await([&] { return element() == "6"; })) << element();

        // Step Out: back in Main after the call; the call's window closes and with it the record
        // of the focused subroutine, so a read of its local sends nothing.
        ASSERT_NO_FATAL_FAILURE(Choose(NxCommandId::kStepOut));
        EXPECT_EQ(Ask("&Main CALL.DEPTH ."), "0 ");
        EXPECT_EQ(MainAt().rfind(std::to_string(main->GetId()) + "_1 ", 0), 0u) << MainAt();
        ASSERT_TRUE(Await([&] { return CallDocument(*main) == nullptr; }));
        EXPECT_EQ(m_app.GetLastActiveSubroutineDoc(), nullptr);
        NxTextValueRecord text{};
        EXPECT_TRUE(Engine().ReadIntegerVariable("nStep", &text, 0, local->GetId(), fill->GetId(),
                                                 NxFileName(fill->GetPathName()), 0));
        EXPECT_EQ(text.chartId, -1) << "no chart's call to read in";
        EXPECT_TRUE(text.reply.empty());
        // The windows go on asking in vain until they close.
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (table)
            table->close();
        if (variable)
            variable->close();
    }

    // Fill_Tank opened without a strategy, its local nStep used by blocks 1 and 5 but stored with
    // no reference: Ctrl+R in its window saves it (the title loses its mark) and counts nStep's
    // references as a fresh count does.
    void CtrlRWithoutAStrategySession() {
        NxSplashScreen::HideSplashScreen();
        ASSERT_TRUE(ShowActive(MainWindow()));
        ASSERT_EQ(m_app.GetStrategyDoc(), nullptr);
        CSubroutineDoc* fill = AddFillTank([this](CSubroutineDoc& made) { AddFillTankWork(made); });
        ASSERT_NE(fill, nullptr);
        std::unique_ptr<NxLumenItem> step = Local(*fill, "nStep", NxTypeMaskWords::kInteger32Variable);
        ASSERT_NE(step, nullptr);
        step->ResetReferences();
        ASSERT_EQ(m_app.GetDataDude().UpdateItem(*step, nullptr, /*treeFlag=*/0, NxScopeSubroutine,
                                                 fill->GetId(),
                                                 /*scriptFlag=*/0, /*forceFlag=*/0),
                  1);
        ASSERT_EQ(Local(*fill, "nStep", NxTypeMaskWords::kInteger32Variable)->GetReferenceCount(), 0);
        fill->SetModifiedFlag(1);
        ASSERT_EQ(fill->GetTitle().back(), '*');

        ASSERT_NO_FATAL_FAILURE(Press(ViewOf(*fill), Qt::CTRL | Qt::Key_R));
        EXPECT_EQ(fill->GetTitle(), "Fill_Tank") << "saved";
        const int counted = Local(*fill, "nStep", NxTypeMaskWords::kInteger32Variable)->GetReferenceCount();
        EXPECT_GT(counted, 0);
        ASSERT_EQ(RegenerateReferenceCounts(NxScopeSubroutine, fill->GetId(), 1), 1);
        EXPECT_EQ(Local(*fill, "nStep", NxTypeMaskWords::kInteger32Variable)->GetReferenceCount(), counted);
        EXPECT_TRUE(m_messages->Texts().empty()) << ::testing::PrintToString(m_messages->Texts());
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
    NamingChartHooks* m_naming = nullptr;
};

TEST_F(SubroutineBreakpointSessionTest, TheDialogNamesTheBlockAndEveryRemovalClearsItsMark) {
    EXPECT_TRUE(RunSession(m_app, [this] { Session(); }));
}

TEST_F(SubroutineBreakpointSessionTest, StepsThroughTheCallWithItsValuesAndForgetsItsWindowAfter) {
    EXPECT_TRUE(RunSession(m_app, [this] { StepThroughTheCallSession(); }));
}

TEST_F(SubroutineBreakpointSessionTest, CtrlRInASubroutineWindowWithoutAStrategySavesAndCounts) {
    EXPECT_TRUE(RunSession(m_app, [this] { CtrlRWithoutAStrategySession(); }));
}

} // namespace
