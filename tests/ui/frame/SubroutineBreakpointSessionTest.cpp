// A breakpoint in an included subroutine, in Debug mode against the built zel-fake-engine: Main
// calls Fill_Tank, made with Subroutine > New and included; the breakpoint tool sets a breakpoint
// on Fill_Tank's block. Both ways of taking it away again clear the block's mark: the Breakpoints
// dialog's Remove with OK, and leaving Debug mode with "clear all". The Breakpoints dialog names
// the block also when Fill_Tank's window is closed, and closes the window it opened for that on
// every way out.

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
#include "database/NxDataDude.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/link/LinkwireTcp.h"
#include "engine/FakeEngineDebuggers.h"
#include "fakes/ScriptedFileDialogService.h"
#include "fakes/ScriptedMessageService.h"
#include "platform/docview/NxDocTemplate.h"
#include "platform/settings/NxControllerNames.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxIncludedSubroutineFiles.h"
#include "ui/debug/NxDlgProgress.h"
#include "ui/debug/QtDebugUiHooks.h"
#include "ui/flowchart/QtChartUiHooks.h"
#include "ui/hooks/QtStrategyUiHooks.h"
#include "ui/watch/NxDlgBreakpoint.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace session_command;
using namespace fake_engine_session;

constexpr uint32_t kNewChart = 32771;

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
    // 2 in turn; saved, and included in the strategy.
    CSubroutineDoc* AddFillTank() {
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
        fill->SetModifiedFlag(1);
        EXPECT_TRUE(fill->OnSaveDocument(NxFileName()));
        EXPECT_EQ(ApplyIncludedSubroutineFiles(Strategy(), {NxFileName(Path("Fill_Tank.isb"))}),
                  includedFilesAdded);
        return fill;
    }
    // The middle of Fill_Tank's block.
    static NxPoint BlockAt(int id) { return {350, id == 1 ? 330 : 480}; }
    // Main, made with New Chart: a script block that calls Fill_Tank.
    void AddMainCallingFillTank() {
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
        script.SetCode("Fill_Tank();\r\n");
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

} // namespace
