// The application's command table, the route a command takes, and the commands whose whole
// work is a sentence: forwarding to the strategy document, its debugger, a dialog or a viewer.

#include "application/NxLumenApp.h"

#include "application/NxChartCopyDialog.h"
#include "application/NxChartExchangeDialogs.h"
#include "charts/CChartDoc.h"
#include "core/MessageService.h"
#include "core/NxFileName.h"
#include "core/NxShellLaunch.h"
#include "debugger/engine/NxDebugDude.h"
#include "platform/docview/NxFrame.h"
#include "platform/docview/NxView.h"
#include "platform/settings/Settings.h"
#include "strategy/NxReferenceCounting.h"

namespace {

// The maker's web pages, in the order of the commands 33067, 33068, 33071, 33069, 33070, 33077.
struct WebPage {
    uint32_t command;
    const char* address;
};
constexpr WebPage kWebPages[] = {
    {33067, "https://www.velkor.example/"},
    {33068, "https://www.velkor.example/support/"},
    {33071, "https://www.velkor.example/downloads/"},
    {33069, "https://www.velkor.example/support/documents/"},
    {33070, "https://www.velkor.example/io/"},
    {33077, "https://www.velkor.example/products/"},
};

struct Manual {
    uint32_t command;
    const char* file;
};
constexpr Manual kManuals[] = {
    {33064, "K100_ZEL_Control_Users_Guide.pdf"},
    {33065, "K101_ZEL_Control_Command_Reference.pdf"},
    {33080, "K103_ZEL_Control_Commands_Quick_Reference.pdf"},
    {33078, "RM_ZEL_PROJ.pdf"},
    {33156, "K110_ZEL_Control_Users_Guide_Legacy_Edition.pdf"},
    {33157, "K111_ZEL_Control_Command_Reference_Legacy_Edition.pdf"},
    {33158, "K113_ZEL_Control_Commands_Quick_Reference_Legacy_Edition.pdf"},
};

// The drawing-tool commands and the tool each one selects.
struct ToolCommand {
    uint32_t command;
    int tool;
};
constexpr ToolCommand kToolCommands[] = {
    {32866, NxLumenApp::toolSelect},  {33162, NxLumenApp::toolPan},       {32867, NxLumenApp::toolAction},
    {33046, NxLumenApp::toolScript},  {32868, NxLumenApp::toolCondition}, {32869, NxLumenApp::toolContinue},
    {32870, NxLumenApp::toolConnect}, {32871, NxLumenApp::toolText},      {32949, NxLumenApp::toolBreakpoint},
    {33172, NxLumenApp::toolSync},
};

NxDebugDude* StrategyDebugger(const NxLumenApp& app) {
    const CStrategyDoc* strategy = app.GetStrategyDoc();
    return strategy ? dynamic_cast<NxDebugDude*>(strategy->GetDebugDude()) : nullptr;
}

void HandDisplayFormatToWatches(NxLumenApp& app) {
    if (NxDebugDude* debugger = StrategyDebugger(app))
        debugger->SetWatchDisplayFormat(static_cast<int>(app.GetDisplayFormat()));
}

using Builder = NxCommandTable::Builder<NxLumenApp>;

// The window a command opens: provided when the installed hook area of its operation does its
// work.
template <class Operation> std::function<bool(NxLumenApp&)> Window(Operation operation) {
    return [operation](NxLumenApp&) { return NxProvidesWindow(operation); };
}

// Adds a handler that calls a function of the application with a value.
template <class F> void AddCall(NxCommandTable& table, uint32_t id, F call) {
    table.AddHandler(id, id, [call](NxCommandTarget& target) { call(static_cast<NxLumenApp&>(target)); });
}

} // namespace

// The table is built inside the member so that it may name the private handlers.
const NxCommandTable& NxLumenApp::GetCommandTable() const {
    static const NxCommandTable table = [] {
        NxCommandTable table =
            Builder(nullptr)
                // File
                .On(57600, &NxLumenApp::OnFileNew)
                .On(57601, &NxLumenApp::OnFileOpen)
                .On(32781, &NxLumenApp::OnFileCloseStrategy)
                .On(32782, &NxLumenApp::OnFileSaveStrategy)
                .On(32783, &NxLumenApp::OnFileSaveAs)
                .On(32950, &NxLumenApp::OnFileSaveAll)
                .On(33082, &NxLumenApp::OnArchiveStrategy)
                .On(NxLumenApp::kExportPointsCommand, &NxLumenApp::ExportAllPointsToCsv)
                .On(32873, &NxLumenApp::OnStrategyProperties)
                .On(33084, &NxLumenApp::OnStrategyOptions)
                .On(33126, &NxLumenApp::OnStrategyInformation)
                .On(33153, &NxLumenApp::OnOpenStrategyFolder)
                .On(32854, &NxLumenApp::OnFind)
                .On(32974, &NxLumenApp::OnReplace)
                // Configure
                .On(32801, &NxLumenApp::OnConfigureControlEngines)
                .On(32802, &NxLumenApp::OnConfigureIo)
                .On(33091, &NxLumenApp::OnMinimalDebug)
                .On(33092, &NxLumenApp::OnFullDebug)
                .On(32872, &NxLumenApp::OnDefaultProperties)
                .On(33008, &NxLumenApp::OnOptions)
                // Chart and subroutine
                .On(32771, &NxLumenApp::OnNewChart)
                .On(32772, &NxLumenApp::OnOpenChart)
                .On(32774, &NxLumenApp::OnChartCopy)
                .On(32786, &NxLumenApp::OnSubroutineNew)
                .On(32787, &NxLumenApp::OnSubroutineOpen)
                .On(32951, &NxLumenApp::OnSubroutineSaveAll)
                // Compile
                .On(32944, &NxLumenApp::OnCompileActiveView)
                .On(32945, &NxLumenApp::OnCompileChanges)
                .On(32946, &NxLumenApp::OnCompileAll)
                .On(32975, &NxLumenApp::OnCompileDownloadFile)
                // Modes, debugging and the control engine
                .On(32839, &NxLumenApp::OnModeConfigure)
                .On(32840, &NxLumenApp::OnModeDebug)
                .On(32841, &NxLumenApp::OnModeOnline)
                .On(32817, &NxLumenApp::OnDebugRun)
                .On(32818, &NxLumenApp::OnDebugStop)
                .On(32810, &NxLumenApp::OnClearRam)
                .On(32812, &NxLumenApp::OnDownloadStrategy)
                .On(32942, &NxLumenApp::OnMessageViewer)
                .On(32987, &NxLumenApp::OnToggleSubroutineStepping)
                .On(32809, &NxLumenApp::OnToggleFactoryDefaults)
                // View
                .On(33003, &NxLumenApp::OnHexIntegerDisplay)
                .On(33063, &NxLumenApp::OnBinaryIntegerDisplay)
                .On(33062, &NxLumenApp::OnHexStringDisplay)
                // Tools and settings
                .On(33133, &NxLumenApp::OnRegenerateReferenceCounts)
                .On(32784, &NxLumenApp::OnRegenerateReferenceCounts)
                .On(33134, &NxLumenApp::OnResetDialogPositions)
                .On(33000, &NxLumenApp::OnToggleLoadLastMode)
                .On(33001, &NxLumenApp::OnToggleLoadLastStrategy)
                // Help
                .On(32958, &NxLumenApp::OnHelpUserInterface)
                .On(33152, &NxLumenApp::OnCommandReference)
                .On(33155, &NxLumenApp::OnBrowseManuals)
                .On(57664, &NxLumenApp::OnAppAbout)
                // Updates
                .Update(33172, &NxLumenApp::UpdateSyncTool)
                .Update(32775, &NxLumenApp::UpdateChartDelete)
                .Update(32839, &NxLumenApp::UpdateModeItem)
                .Update(32840, &NxLumenApp::UpdateModeItem)
                .Update(32841, &NxLumenApp::UpdateModeItem)
                .Update(32801, &NxLumenApp::UpdateOpenNotDebug)
                .Update(32802, &NxLumenApp::UpdateOpenNotDebug)
                .Update(32782, &NxLumenApp::UpdateOpenNotDebug)
                .Update(32803, &NxLumenApp::UpdateVariables)
                .Update(32791, &NxLumenApp::UpdateSubroutinesIncluded)
                .Update(32783, &NxLumenApp::UpdateOpenNotOnline)
                .Update(32771, &NxLumenApp::UpdateOpenNotOnline)
                .Update(32988, &NxLumenApp::UpdateOpenNotOnline)
                .Update(32774, &NxLumenApp::UpdateOpenConfigureOnly)
                .Update(33133, &NxLumenApp::UpdateOpenConfigureOnly)
                .Update(32951, &NxLumenApp::UpdateSubroutineOpen)
                .Update(32944, &NxLumenApp::UpdateCompileActiveView)
                .Update(32945, &NxLumenApp::UpdateCompileChanges)
                .Update(32946, &NxLumenApp::UpdateCompileAll)
                .Update(32975, &NxLumenApp::UpdateCompileDownloadFile)
                .Update(32808, &NxLumenApp::UpdateDebugOnly)
                .Update(33161, &NxLumenApp::UpdateDebugOnly)
                .Update(33004, &NxLumenApp::UpdateDebugOnly)
                .Update(33005, &NxLumenApp::UpdateDebugOnly)
                .Update(32817, &NxLumenApp::UpdateRunStop)
                .Update(32818, &NxLumenApp::UpdateRunStop)
                .Update(33006, &NxLumenApp::UpdateWatchClose)
                .Update(33003, &NxLumenApp::UpdateDisplayFormat)
                .Update(33063, &NxLumenApp::UpdateDisplayFormat)
                .Update(33062, &NxLumenApp::UpdateDisplayFormat)
                .Update(32942, &NxLumenApp::UpdateMessageViewer)
                .Update(33091, &NxLumenApp::UpdateDebugLevel)
                .Update(33092, &NxLumenApp::UpdateDebugLevel)
                .Update(32854, &NxLumenApp::UpdateFind)
                .Update(32974, &NxLumenApp::UpdateReplace)
                .Update(32987, &NxLumenApp::UpdateSubroutineStepping)
                .Update(32809, &NxLumenApp::UpdateFactoryDefaults)
                .UpdateRange(33011, 33020, &NxLumenApp::UpdateRecentWatch)
                .Update(59143, &NxLumenApp::UpdateStrategyOrSubroutine)
                // The windows the commands open: while the user interface provides none, the command is
                // disabled in every state.
                .Needs(32873, Window(ChartUiOperation::EditDefaults))
                .Needs(32872, Window(ChartUiOperation::EditDefaults))
                .Needs(32771, Window(ChartUiOperation::EditFlowchartName))
                .Needs(32772, Window(StrategyUiOperation::RunOpenChartDialog))
                .Needs(
                    32774,
                    [](NxLumenApp&) { return NxChartCopyDialog::Get().Provides(NxChartCopyOperation::Run); })
                .Needs(32801, Window(StrategyUiOperation::RunConfigureEnginesDialog))
                .Needs(32802, Window(StrategyUiOperation::RunConfigureIoDialog))
                .Needs(33084, Window(StrategyUiOperation::RunStrategyOptionsSheet))
                .Needs(33173, Window(StrategyUiOperation::RunErrorLookupDialog))
                .Needs(57664, Window(StrategyUiOperation::RunAboutBox))
                .Needs(32808, Window(DebugUiOperation::ShowEngineInspectWindow))
                .Needs(33161, Window(DebugUiOperation::ShowEngineMessages))
                .Needs(32942, Window(DebugUiOperation::StartMessageViewer))
                .Needs(32854, &NxLumenApp::HasFindWindows)
                .Needs(32974, &NxLumenApp::HasFindWindows)
                .Needs(33008, &NxLumenApp::HasOptionsSheet);

        for (const ToolCommand& entry : kToolCommands) {
            const int tool = entry.tool;
            // The breakpoint tool is enabled wherever it can be chosen; the sync tool has its own rule.
            if (entry.command != 33172 && entry.command != 32949)
                table.AddUpdateHandler(entry.command, entry.command,
                                       [](NxCommandTarget& target, NxCmdUI& ui) {
                                           static_cast<NxLumenApp&>(target).UpdateDrawingTool(ui);
                                       });
            AddCall(table, entry.command, [tool](NxLumenApp& app) { app.SelectTool(tool); });
        }
        // Commands that are enabled with a strategy open, in every mode.
        for (uint32_t id : {32772u, 32781u, 32873u, 32950u, 33082u, 33084u, 33126u, 33153u, 32810u, 32811u,
                            32812u, 32814u, 32815u, 32777u, NxLumenApp::kExportPointsCommand})
            table.AddUpdateHandler(id, id, [](NxCommandTarget& target, NxCmdUI& ui) {
                ui.Enable(static_cast<NxLumenApp&>(target).IsStrategyOpen());
            });
        AddCall(table, 33173, [](NxLumenApp& app) { app.GetUiHooks().Strategy().RunErrorLookupDialog(); });
        // Export Chart offers the chart of the active chart window; none for a subroutine window.
        AddCall(table, 32777, [](NxLumenApp& app) {
            const auto* chart = dynamic_cast<const CChartDoc*>(app.GetActiveDocument());
            NxChartExchangeDialogs::Get().RunExportChartDialog(chart ? chart->GetId() : -1);
        });
        AddCall(table, 32775, [](NxLumenApp& app) {
            if (CStrategyDoc* strategy = app.GetStrategyDoc())
                strategy->DeleteActiveChart();
        });
        AddCall(table, 32811, [](NxLumenApp& app) { app.StoreStrategyInPermanentStorage(/*silent=*/0, 0); });
        AddCall(table, 32808, [](NxLumenApp& app) {
            if (NxDebugDude* debugger = StrategyDebugger(app))
                debugger->ShowInspectWindow();
        });
        AddCall(table, 33161, [](NxLumenApp& app) {
            if (NxDebugDude* debugger = StrategyDebugger(app))
                debugger->ShowEngineMessages();
        });
        AddCall(table, 32814, [](NxLumenApp& app) {
            if (NxDebugDude* debugger = StrategyDebugger(app))
                debugger->DownloadPersistentValues(0);
        });
        AddCall(table, 32815, [](NxLumenApp& app) {
            if (NxDebugDude* debugger = StrategyDebugger(app))
                debugger->UploadPersistentValues(0);
        });
        for (uint32_t id = 33011; id <= 33020; ++id)
            AddCall(table, id, [id](NxLumenApp& app) { app.OnRecentWatchWindow(static_cast<int>(id)); });
        for (const Manual& manual : kManuals) {
            const char* file = manual.file;
            AddCall(table, manual.command, [file](NxLumenApp&) { OpenManual(file, /*showErrors=*/true); });
        }
        for (const WebPage& page : kWebPages) {
            const char* address = page.address;
            AddCall(table, page.command,
                    [address](NxLumenApp&) { OpenInDefaultBrowser(address, /*showErrors=*/true); });
        }
        return table;
    }();
    return table;
}

// ---- Routing ----

NxFrame* NxLumenApp::GetActiveFrame() const {
    return m_pMainFrame ? m_pMainFrame->GetActiveDocumentFrame() : nullptr;
}

NxDocument* NxLumenApp::GetActiveDocument() const {
    NxFrame* frame = GetActiveFrame();
    NxView* view = frame ? frame->GetActiveView() : nullptr;
    return view ? view->GetDocument() : nullptr;
}

bool NxLumenApp::RouteCommand(uint32_t id) {
    if (NxFrame* frame = GetActiveFrame()) {
        if (NxView* view = frame->GetActiveView(); view && view->OnCommand(id))
            return true;
        if (frame->OnCommand(id))
            return true;
    }
    return OnCommand(id);
}

void NxLumenApp::RouteUpdate(NxCmdUI& ui) {
    NxFrame* frame = GetActiveFrame();
    NxView* view = frame ? frame->GetActiveView() : nullptr;
    // The target whose handler would carry the command out.
    NxCommandTarget* runner = nullptr;
    if (view && view->HasHandler(ui.m_nID))
        runner = view;
    else if (frame && frame->HasHandler(ui.m_nID))
        runner = frame;
    else if (HasHandler(ui.m_nID))
        runner = this;
    const bool answered =
        (view && view->OnUpdateCommand(ui)) || (frame && frame->OnUpdateCommand(ui)) || OnUpdateCommand(ui);
    // A command nobody on the route can carry out, or whose window the user interface does not
    // provide, is never offered, whatever its rule says (its marks still show).
    if (!answered || !runner)
        ui.Enable(runner && ui.m_bEnabled);
    if (runner && !runner->CanRun(ui.m_nID))
        ui.Enable(false);
}

// ---- Display formats ----

void NxLumenApp::OnHexIntegerDisplay() {
    const bool turningOn = (m_nDisplayFormat & kHexIntegers) == 0;
    m_nDisplayFormat ^= kHexIntegers;
    if (turningOn)
        m_nDisplayFormat &= ~kBinaryIntegers;
    HandDisplayFormatToWatches(*this);
}

void NxLumenApp::OnBinaryIntegerDisplay() {
    m_nDisplayFormat ^= kBinaryIntegers;
    if (m_nDisplayFormat & kBinaryIntegers)
        m_nDisplayFormat &= ~kHexIntegers;
    HandDisplayFormatToWatches(*this);
}

void NxLumenApp::OnHexStringDisplay() {
    m_nDisplayFormat ^= kHexStrings;
    HandDisplayFormatToWatches(*this);
}

// ---- Settings and the strategy's debug level ----

void NxLumenApp::OnResetDialogPositions() {
    const int answer = NxMessageBox(
        "Zel Control remembers changes you make to the position and size of every dialog box. This operation "
        "resets dialog boxes to their default position and size.\n\nDo you want to return dialog boxes to "
        "their "
        "defaults?",
        MB_YESNO | MB_ICONQUESTION);
    if (answer != IDNO)
        GetSettings().DeleteKey(kDialogsKey);
}

void NxLumenApp::OnMinimalDebug() {
    CStrategyDoc* strategy = GetStrategyDoc();
    if (!strategy || strategy->GetDebugLevel() == CStrategyDoc::MinimalDebug)
        return;
    strategy->SetDebugLevel(CStrategyDoc::MinimalDebug);
    strategy->SetModifiedFlag(1);
    strategy->SetNeedsCompile(1);
    strategy->SetFullCompileRequired(1);
}

void NxLumenApp::OnFullDebug() {
    CStrategyDoc* strategy = GetStrategyDoc();
    if (!strategy || strategy->GetDebugLevel() != CStrategyDoc::MinimalDebug)
        return;
    strategy->SetDebugLevel(CStrategyDoc::FullDebug);
    strategy->SetModifiedFlag(1);
    strategy->SetNeedsCompile(1);
    strategy->SetFullCompileRequired(1);
}

void NxLumenApp::OnRegenerateReferenceCounts() {
    if (GetMode() != modeConfigure || !GetStrategyDoc())
        return;
    OnFileSaveAll();
    RegenerateReferenceCounts(/*scopeKind=*/0, /*scopeId=*/-1, /*finish=*/1);
}

void NxLumenApp::OnToggleSubroutineStepping() {
    if (CStrategyDoc* strategy = GetStrategyDoc())
        strategy->GetSettings().m_bSubroutineStepping ^= 1;
}

// ---- Strategy commands that forward ----

void NxLumenApp::OnStrategyProperties() {
    if (CStrategyDoc* strategy = GetStrategyDoc())
        strategy->GetDefaults().EditDefaults();
}

void NxLumenApp::OnDefaultProperties() {
    GetDefaults().EditDefaults();
}

void NxLumenApp::OnStrategyOptions() {
    if (CStrategyDoc* strategy = GetStrategyDoc())
        strategy->EditStrategyOptions();
}

void NxLumenApp::OnStrategyInformation() {
    if (const CStrategyDoc* strategy = GetStrategyDoc())
        NxMessageBox("The name and path of this strategy is \n\"" + strategy->GetPathName() + "\".",
                     MB_OK | MB_ICONINFORMATION);
}

void NxLumenApp::OnOpenStrategyFolder() {
    if (const CStrategyDoc* strategy = GetStrategyDoc())
        OpenFolderInExplorer(NxFileName(strategy->GetPathName()).GetFolder());
}

void NxLumenApp::OnConfigureControlEngines() {
    if (CStrategyDoc* strategy = GetStrategyDoc())
        strategy->ConfigureControllers(/*preselected=*/nullptr);
}

void NxLumenApp::OnConfigureIo() {
    if (GetStrategyDoc())
        GetUiHooks().Strategy().RunConfigureIoDialog();
}

void NxLumenApp::OnOpenChart() {
    CStrategyDoc* strategy = GetStrategyDoc();
    std::vector<std::string> names;
    if (!strategy || GetUiHooks().Strategy().RunOpenChartDialog(names) != IDOK)
        return;
    for (const std::string& name : names)
        if (CChartDoc* chart = strategy->OpenChart(name, 1))
            chart->ShowFrame(1);
}

// ---- Find and Replace ----

void NxLumenApp::OnFind() {
    if (m_pFindWindow) {
        m_pFindWindow->BringToTop();
        OpenFindDialog(1, -1, 0);
        return;
    }
    int kind = 1;
    int id = -1;
    if (NxDocument* document = GetActiveDocument()) {
        if (auto* subroutine = dynamic_cast<CSubroutineDoc*>(document)) {
            kind = 2;
            id = subroutine->GetId();
        } else if (auto* chart = dynamic_cast<CChartDoc*>(document)) {
            id = chart->GetId();
        }
    }
    OpenFindDialog(kind, id, 0);
}

void NxLumenApp::OnReplace() {
    if (GetMode() == modeDebug)
        return;
    int kind = 1;
    int id = -1;
    NxDocument* document = GetActiveDocument();
    if (document && !m_pFindWindow && !m_pReplaceWindow) {
        if (auto* subroutine = dynamic_cast<CSubroutineDoc*>(document)) {
            kind = 2;
            id = subroutine->GetId();
        } else if (auto* chart = dynamic_cast<CChartDoc*>(document)) {
            id = chart->GetId();
        }
    }
    OpenReplaceDialog(kind, id, 0);
}

// ---- Help ----

void NxLumenApp::OnHelpUserInterface() {
    WinHelp(0, /*help finder=*/11);
}

void NxLumenApp::OnCommandReference() {
    ShowCommandHelp(0, /*topicRequired=*/0);
}

void NxLumenApp::OnBrowseManuals() {
    OpenFolderInExplorer(GetProgramFolder().toStdString() + "manuals/");
}

void NxLumenApp::OnAppAbout() {
    GetUiHooks().Strategy().RunAboutBox();
}
