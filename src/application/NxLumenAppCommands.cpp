// The application's command table, the route a command takes, and the commands whose whole
// work is a sentence: forwarding to the strategy document, its debugger, a dialog or a viewer.

#include "application/NxLumenApp.h"

#include "application/NxChartCopyDialog.h"
#include "application/NxChartExchangeDialogs.h"
#include "application/NxIncludedFilesDialog.h"
#include "application/NxInspectChooser.h"
#include "application/NxReportDialogs.h"
#include "application/NxStrategyReports.h"
#include "charts/CChartDoc.h"
#include "core/MessageService.h"
#include "core/NxCommandIds.h"
#include "core/NxFileName.h"
#include "core/NxShellLaunch.h"
#include "core/NxTypeMaskWords.h"
#include "debugger/engine/NxDebugDude.h"
#include "platform/docview/NxFrame.h"
#include "platform/docview/NxView.h"
#include "platform/settings/Settings.h"
#include "strategy/NxReferenceCounting.h"

namespace {

// The maker's web pages, in the order of the commands 33067, 33068, 33071, 33069, 33070, 33077.
struct WebPage {
    uint32_t command;
    // Points to a string literal, so a handler may keep the pointer for the life of the program.
    const char* address;
};
// Each row becomes one handler near the end of GetCommandTable. The command id ties a page to its
// menu item, so the order of the rows has no effect on what opens.
constexpr WebPage kWebPages[] = {
    {NxCommandId::kHomePage, "https://www.velkor.example/"},
    {NxCommandId::kSupportHomePage, "https://www.velkor.example/support/"},
    {NxCommandId::kDownloadsAndUpdates, "https://www.velkor.example/downloads/"},
    {NxCommandId::kTechnicalDocuments, "https://www.velkor.example/support/documents/"},
    {NxCommandId::kIoProductsHomePage, "https://www.velkor.example/io/"},
    {NxCommandId::kProductInformation, "https://www.velkor.example/products/"},
};

// Pairs a help command with the PDF it opens. The name goes to OpenManual as it stands, so it must
// match the installed file.
struct Manual {
    uint32_t command;
    const char* file;
};
constexpr Manual kManuals[] = {
    {NxCommandId::kUsersGuide, "K100_ZEL_Control_Users_Guide.pdf"},
    {NxCommandId::kCommandReference, "K101_ZEL_Control_Command_Reference.pdf"},
    {NxCommandId::kQuickReference, "K103_ZEL_Control_Commands_Quick_Reference.pdf"},
    {NxCommandId::kReadMe, "RM_ZEL_PROJ.pdf"},
    {NxCommandId::kLegacyUsersGuide, "K110_ZEL_Control_Users_Guide_Legacy_Edition.pdf"},
    {NxCommandId::kLegacyCommandReference, "K111_ZEL_Control_Command_Reference_Legacy_Edition.pdf"},
    {NxCommandId::kLegacyQuickReference, "K113_ZEL_Control_Commands_Quick_Reference_Legacy_Edition.pdf"},
};

// The drawing-tool commands and the tool each one selects.
struct ToolCommand {
    uint32_t command;
    int tool;
};
// Each row gets a handler that selects the tool. The pairs must agree with ToolOfCommand, which
// maps the same ids back to tools for the marks; if they differ, choosing one tool would mark
// another.
constexpr ToolCommand kToolCommands[] = {
    {NxCommandId::kSelectTool, NxLumenApp::toolSelect},
    {NxCommandId::kHandTool, NxLumenApp::toolPan},
    {NxCommandId::kActionBlockTool, NxLumenApp::toolAction},
    {NxCommandId::kScriptBlockTool, NxLumenApp::toolScript},
    {NxCommandId::kConditionBlockTool, NxLumenApp::toolCondition},
    {NxCommandId::kContinueBlockTool, NxLumenApp::toolContinue},
    {NxCommandId::kLineTool, NxLumenApp::toolConnect},
    {NxCommandId::kTextTool, NxLumenApp::toolText},
    {NxCommandId::kBreakpointTool, NxLumenApp::toolBreakpoint},
    {NxCommandId::kSyncBlockTool, NxLumenApp::toolSync},
};

// Looked up afresh for each command instead of being kept, so a handler does not hold on to the
// debugger of a strategy that has since been closed.
NxDebugDude* StrategyDebugger(const NxLumenApp& app) {
    const CStrategyDoc* strategy = app.GetStrategyDoc();
    return strategy ? dynamic_cast<NxDebugDude*>(strategy->GetDebugDude()) : nullptr;
}

// Hands over the whole set of format bits, not just the one that changed. Without a debugger
// nothing is sent; the bits stay in the application.
void HandDisplayFormatToWatches(NxLumenApp& app) {
    if (NxDebugDude* debugger = StrategyDebugger(app))
        debugger->SetWatchDisplayFormat(static_cast<int>(app.GetDisplayFormat()));
}

using Builder = NxCommandTable::Builder<NxLumenApp>;

// The window a command opens: provided when the installed hook area of its operation does its
// work.
template <class Operation> std::function<bool(NxLumenApp&)> Window(Operation operation) {
    // The question is put each time the requirement is tested, not while the table is built, so a
    // hook area installed later still counts.
    return [operation](NxLumenApp&) { return NxProvidesWindow(operation); };
}

// A strategy report: provided when the report engines are installed and the user interface
// provides the options dialog the command asks first, if any.
std::function<bool(NxLumenApp&)> Report(NxStrategyReportsOperation report, std::function<bool()> options = {}) {
    return [report, options](NxLumenApp&) {
        // An empty options function means the report asks nothing first. It must be tested before
        // the call, because calling an empty std::function throws.
        return NxStrategyReports::Get().Provides(report) && (!options || options());
    };
}

// Names the dialog to test so that the Report requirements below can combine it with the test for
// the report itself.
bool ProvidesReportDialog(NxReportDialogsOperation dialog) {
    return NxReportDialogs::Get().Provides(dialog);
}

// Runs the report on the open strategy document; nothing without one.
void WithStrategy(NxLumenApp& app, void (NxStrategyReports::*report)(CStrategyDoc&)) {
    if (CStrategyDoc* strategy = app.GetStrategyDoc())
        (NxStrategyReports::Get().*report)(*strategy);
}

// Adds a handler that calls a function of the application with a value.
template <class F> void AddCall(NxCommandTable& table, uint32_t id, F call) {
    // The id is given twice because the table takes a range; here it holds one command. The cast
    // is not checked at run time, so handlers added this way belong in a table that serves
    // NxLumenApp objects.
    table.AddHandler(id, id, [call](NxCommandTarget& target) { call(static_cast<NxLumenApp&>(target)); });
}

} // namespace

// The table is built inside the member so that it may name the private handlers.
const NxCommandTable& NxLumenApp::GetCommandTable() const {
    // Built once, on the first call, and then shared. Handlers therefore receive the application
    // as an argument and must not capture this, which would tie the table to the object that
    // happened to ask first.
    static const NxCommandTable table = [] {
        // Three kinds of entry meet here: On runs a command, Update sets its state and marks, and
        // Needs names the window it depends on. A command may have any mix of them, and
        // RouteUpdate combines the answers. What the chain cannot express, such as loops over the
        // small tables above, is added to the finished table below it.
        NxCommandTable table =
            Builder(nullptr)
                // File
                .On(NxCommandId::kNewStrategy, &NxLumenApp::OnFileNew)
                .On(NxCommandId::kOpenStrategy, &NxLumenApp::OnFileOpen)
                .On(NxCommandId::kCloseStrategy, &NxLumenApp::OnFileCloseStrategy)
                .On(NxCommandId::kSaveStrategy, &NxLumenApp::OnFileSaveStrategy)
                .On(NxCommandId::kSaveStrategyAs, &NxLumenApp::OnFileSaveAs)
                .On(NxCommandId::kSaveAll, &NxLumenApp::OnFileSaveAll)
                .On(NxCommandId::kArchiveStrategy, &NxLumenApp::OnArchiveStrategy)
                .On(NxCommandId::kExportPointsToCsv, &NxLumenApp::ExportAllPointsToCsv)
                .On(NxCommandId::kStrategyProperties, &NxLumenApp::OnStrategyProperties)
                .On(NxCommandId::kStrategyOptions, &NxLumenApp::OnStrategyOptions)
                .On(NxCommandId::kStrategyInformation, &NxLumenApp::OnStrategyInformation)
                .On(NxCommandId::kOpenStrategyFolder, &NxLumenApp::OnOpenStrategyFolder)
                .On(NxCommandId::kFind, &NxLumenApp::OnFind)
                .On(NxCommandId::kReplace, &NxLumenApp::OnReplace)
                // Configure
                .On(NxCommandId::kConfigureControlEngines, &NxLumenApp::OnConfigureControlEngines)
                .On(NxCommandId::kConfigureVariables, &NxLumenApp::OnConfigureVariables)
                .On(NxCommandId::kConfigureIo, &NxLumenApp::OnConfigureIo)
                .On(NxCommandId::kMinimalDebug, &NxLumenApp::OnMinimalDebug)
                .On(NxCommandId::kFullDebug, &NxLumenApp::OnFullDebug)
                .On(NxCommandId::kDefaultProperties, &NxLumenApp::OnDefaultProperties)
                .On(NxCommandId::kOptions, &NxLumenApp::OnOptions)
                // Chart and subroutine
                .On(NxCommandId::kNewChart, &NxLumenApp::OnNewChart)
                .On(NxCommandId::kOpenChart, &NxLumenApp::OnOpenChart)
                .On(NxCommandId::kCopyChart, &NxLumenApp::OnChartCopy)
                .On(NxCommandId::kNewSubroutine, &NxLumenApp::OnSubroutineNew)
                .On(NxCommandId::kOpenSubroutine, &NxLumenApp::OnSubroutineOpen)
                .On(NxCommandId::kSaveAllSubroutines, &NxLumenApp::OnSubroutineSaveAll)
                // Compile
                .On(NxCommandId::kCompileActiveView, &NxLumenApp::OnCompileActiveView)
                .On(NxCommandId::kCompileChanges, &NxLumenApp::OnCompileChanges)
                .On(NxCommandId::kCompileAll, &NxLumenApp::OnCompileAll)
                .On(NxCommandId::kCompileDownloadFile, &NxLumenApp::OnCompileDownloadFile)
                // Modes, debugging and the control engine
                .On(NxCommandId::kConfigureMode, &NxLumenApp::OnModeConfigure)
                .On(NxCommandId::kDebugMode, &NxLumenApp::OnModeDebug)
                .On(NxCommandId::kOnlineMode, &NxLumenApp::OnModeOnline)
                .On(NxCommandId::kRun, &NxLumenApp::OnDebugRun)
                .On(NxCommandId::kStop, &NxLumenApp::OnDebugStop)
                .On(NxCommandId::kClearRam, &NxLumenApp::OnClearRam)
                .On(NxCommandId::kDownloadStrategy, &NxLumenApp::OnDownloadStrategy)
                .On(NxCommandId::kMessageViewer, &NxLumenApp::OnMessageViewer)
                .On(NxCommandId::kSubroutineStepping, &NxLumenApp::OnToggleSubroutineStepping)
                .On(NxCommandId::kFactoryDefaultsOnRun, &NxLumenApp::OnToggleFactoryDefaults)
                // View
                .On(NxCommandId::kHexIntegerDisplay, &NxLumenApp::OnHexIntegerDisplay)
                .On(NxCommandId::kBinaryIntegerDisplay, &NxLumenApp::OnBinaryIntegerDisplay)
                .On(NxCommandId::kHexStringDisplay, &NxLumenApp::OnHexStringDisplay)
                // Tools and settings
                .On(NxCommandId::kRegenerateReferenceCounts, &NxLumenApp::OnRegenerateReferenceCounts)
                .On(NxCommandId::kRegenerateReferenceCounts2, &NxLumenApp::OnRegenerateReferenceCounts)
                .On(NxCommandId::kResetDialogPositions, &NxLumenApp::OnResetDialogPositions)
                .On(NxCommandId::kLoadLastMode, &NxLumenApp::OnToggleLoadLastMode)
                .On(NxCommandId::kLoadLastStrategy, &NxLumenApp::OnToggleLoadLastStrategy)
                // Help
                .On(NxCommandId::kHelpUserInterface, &NxLumenApp::OnHelpUserInterface)
                .On(NxCommandId::kHelpCommandReference, &NxLumenApp::OnCommandReference)
                .On(NxCommandId::kBrowseManuals, &NxLumenApp::OnBrowseManuals)
                .On(NxCommandId::kAbout, &NxLumenApp::OnAppAbout)
                // Updates
                .Update(NxCommandId::kSyncBlockTool, &NxLumenApp::UpdateSyncTool)
                .Update(NxCommandId::kDeleteChart, &NxLumenApp::UpdateChartDelete)
                .Update(NxCommandId::kConfigureMode, &NxLumenApp::UpdateModeItem)
                .Update(NxCommandId::kDebugMode, &NxLumenApp::UpdateModeItem)
                .Update(NxCommandId::kOnlineMode, &NxLumenApp::UpdateModeItem)
                .Update(NxCommandId::kConfigureControlEngines, &NxLumenApp::UpdateOpenNotDebug)
                .Update(NxCommandId::kConfigureIo, &NxLumenApp::UpdateOpenNotDebug)
                .Update(NxCommandId::kSaveStrategy, &NxLumenApp::UpdateOpenNotDebug)
                .Update(NxCommandId::kConfigureVariables, &NxLumenApp::UpdateVariables)
                .Update(NxCommandId::kIncludeSubroutines, &NxLumenApp::UpdateSubroutinesIncluded)
                .Update(NxCommandId::kSaveStrategyAs, &NxLumenApp::UpdateOpenNotOnline)
                .Update(NxCommandId::kNewChart, &NxLumenApp::UpdateOpenNotOnline)
                .Update(NxCommandId::kImportChart, &NxLumenApp::UpdateOpenNotOnline)
                .Update(NxCommandId::kCopyChart, &NxLumenApp::UpdateOpenConfigureOnly)
                .Update(NxCommandId::kRegenerateReferenceCounts, &NxLumenApp::UpdateOpenConfigureOnly)
                .Update(NxCommandId::kSaveAllSubroutines, &NxLumenApp::UpdateSubroutineOpen)
                .Update(NxCommandId::kCompileActiveView, &NxLumenApp::UpdateCompileActiveView)
                .Update(NxCommandId::kCompileChanges, &NxLumenApp::UpdateCompileChanges)
                .Update(NxCommandId::kCompileAll, &NxLumenApp::UpdateCompileAll)
                .Update(NxCommandId::kCompileDownloadFile, &NxLumenApp::UpdateCompileDownloadFile)
                .Update(NxCommandId::kInspectControlEngine, &NxLumenApp::UpdateDebugOnly)
                .Update(NxCommandId::kEngineMessages, &NxLumenApp::UpdateDebugOnly)
                .Update(NxCommandId::kNewWatch, &NxLumenApp::UpdateDebugOnly)
                .Update(NxCommandId::kOpenWatch, &NxLumenApp::UpdateDebugOnly)
                .Update(NxCommandId::kRun, &NxLumenApp::UpdateRunStop)
                .Update(NxCommandId::kStop, &NxLumenApp::UpdateRunStop)
                .Update(NxCommandId::kCloseWatch, &NxLumenApp::UpdateWatchClose)
                .Update(NxCommandId::kHexIntegerDisplay, &NxLumenApp::UpdateDisplayFormat)
                .Update(NxCommandId::kBinaryIntegerDisplay, &NxLumenApp::UpdateDisplayFormat)
                .Update(NxCommandId::kHexStringDisplay, &NxLumenApp::UpdateDisplayFormat)
                .Update(NxCommandId::kMessageViewer, &NxLumenApp::UpdateMessageViewer)
                .Update(NxCommandId::kMinimalDebug, &NxLumenApp::UpdateDebugLevel)
                .Update(NxCommandId::kFullDebug, &NxLumenApp::UpdateDebugLevel)
                .Update(NxCommandId::kFind, &NxLumenApp::UpdateFind)
                .Update(NxCommandId::kReplace, &NxLumenApp::UpdateReplace)
                .Update(NxCommandId::kSubroutineStepping, &NxLumenApp::UpdateSubroutineStepping)
                .Update(NxCommandId::kFactoryDefaultsOnRun, &NxLumenApp::UpdateFactoryDefaults)
                .UpdateRange(NxCommandId::kFirstRecentWatch, NxCommandId::kLastRecentWatch,
                             &NxLumenApp::UpdateRecentWatch)
                .Update(NxCommandId::kModePane, &NxLumenApp::UpdateStrategyOrSubroutine)
                // The windows the commands open: while the user interface provides none, the command is
                // disabled in every state.
                .Needs(NxCommandId::kStrategyProperties, Window(ChartUiOperation::EditDefaults))
                .Needs(NxCommandId::kDefaultProperties, Window(ChartUiOperation::EditDefaults))
                .Needs(NxCommandId::kNewChart, Window(ChartUiOperation::EditFlowchartName))
                .Needs(NxCommandId::kOpenChart, Window(StrategyUiOperation::RunOpenChartDialog))
                .Needs(NxCommandId::kIncludeSubroutines,
                       [](NxLumenApp&) {
                           // This dialog has an interface of its own outside the hook areas, so it
                           // is asked directly instead of through Window. The same holds for the
                           // chart exchange, chart copy and inspect dialogs.
                           return NxIncludedFilesDialog::Get().Provides(NxIncludedFilesOperation::Run);
                       })
                .Needs(NxCommandId::kExportChart,
                       [](NxLumenApp&) {
                           // Export and import are tested as separate operations, so a user
                           // interface may offer one without the other.
                           return NxChartExchangeDialogs::Get().Provides(
                               NxChartExchangeOperation::RunExportChartDialog);
                       })
                .Needs(NxCommandId::kImportChart,
                       [](NxLumenApp&) {
                           return NxChartExchangeDialogs::Get().Provides(
                               NxChartExchangeOperation::RunImportChartDialog);
                       })
                .Needs(
                    NxCommandId::kCopyChart,
                    [](NxLumenApp&) { return NxChartCopyDialog::Get().Provides(NxChartCopyOperation::Run); })
                .Needs(NxCommandId::kConfigureControlEngines,
                       Window(StrategyUiOperation::RunConfigureEnginesDialog))
                .Needs(NxCommandId::kConfigureIo, Window(StrategyUiOperation::RunConfigureIoDialog))
                .Needs(NxCommandId::kConfigureVariables, Window(VariableUiOperation::RunConfigureVariablesDialog))
                .Needs(NxCommandId::kStrategyOptions, Window(StrategyUiOperation::RunStrategyOptionsSheet))
                .Needs(NxCommandId::kErrorLookup, Window(StrategyUiOperation::RunErrorLookupDialog))
                .Needs(NxCommandId::kAbout, Window(StrategyUiOperation::RunAboutBox))
                .Needs(NxCommandId::kInspectControlEngine, Window(DebugUiOperation::ShowEngineInspectWindow))
                .Needs(NxCommandId::kEngineMessages, Window(DebugUiOperation::ShowEngineMessages))
                .Needs(NxCommandId::kMessageViewer, Window(DebugUiOperation::StartMessageViewer))
                .Needs(NxCommandId::kBreakpoints, Window(DebugUiOperation::RunBreakpointDialog))
                .Needs(NxCommandId::kInspect,
                       [](NxLumenApp&) {
                           return NxInspectChooser::Get().Provides(NxInspectChooserOperation::Open);
                       })
                .Needs(NxCommandId::kNewWatch, &NxLumenApp::HasWatchWindows)
                .Needs(NxCommandId::kOpenWatch, &NxLumenApp::HasWatchWindows)
                .Needs(NxCommandId::kCloseWatch, &NxLumenApp::HasWatchWindows)
                .Needs(NxCommandId::kFind, &NxLumenApp::HasFindWindows)
                .Needs(NxCommandId::kReplace, &NxLumenApp::HasFindWindows)
                .Needs(NxCommandId::kOptions, &NxLumenApp::HasOptionsSheet)
                .Needs(NxCommandId::kPrintAllChartInstructions,
                       Report(NxStrategyReportsOperation::PrintChartInstructions,
                              [] { return NxProvidesWindow(ChartUiOperation::ChooseInstructionsSort); }))
                .Needs(NxCommandId::kPrintDatabase,
                       Report(NxStrategyReportsOperation::PrintDatabase,
                              [] { return ProvidesReportDialog(NxReportDialogsOperation::ChooseDatabaseReport); }))
                .Needs(NxCommandId::kPrintCrossReference, Report(NxStrategyReportsOperation::PrintCrossReference))
                .Needs(NxCommandId::kPrintBillOfMaterials, Report(NxStrategyReportsOperation::PrintBillOfMaterials))
                .Needs(NxCommandId::kPrintIoPointMappings,
                       Report(NxStrategyReportsOperation::PrintIoPointMappings,
                              [] { return ProvidesReportDialog(NxReportDialogsOperation::ChoosePointMappings); }))
                .Needs(NxCommandId::kPrintAllGraphics,
                       Report(NxStrategyReportsOperation::PrintAllGraphics,
                              [] { return NxProvidesWindow(ChartUiOperation::PrintFlowchart); }))
                .Needs(NxCommandId::kPageSetup, [](NxLumenApp&) {
                    return ProvidesReportDialog(NxReportDialogsOperation::RunPageSetupDialog);
                });

        // All ten tools get a run handler, but eight share UpdateDrawingTool. The sync tool has
        // UpdateSyncTool from the chain above, and the breakpoint tool has no update handler in
        // this table.
        for (const ToolCommand& entry : kToolCommands) {
            // Copied so that the handler keeps a plain number and no reference to the loop's
            // entry.
            const int tool = entry.tool;
            // The breakpoint tool is enabled wherever it can be chosen; the sync tool has its own rule.
            if (entry.command != NxCommandId::kSyncBlockTool && entry.command != NxCommandId::kBreakpointTool)
                table.AddUpdateHandler(entry.command, entry.command,
                                       [](NxCommandTarget& target, NxCmdUI& ui) {
                                           // The handler passes the item along unchanged;
                                           // UpdateDrawingTool works out the tool from the item's
                                           // id.
                                           static_cast<NxLumenApp&>(target).UpdateDrawingTool(ui);
                                       });
            AddCall(table, entry.command, [tool](NxLumenApp& app) { app.SelectTool(tool); });
        }
        // Commands that are enabled with a strategy open, in every mode.
        for (uint32_t id :
             {NxCommandId::kOpenChart, NxCommandId::kCloseStrategy, NxCommandId::kStrategyProperties,
              NxCommandId::kSaveAll, NxCommandId::kArchiveStrategy, NxCommandId::kStrategyOptions,
              NxCommandId::kStrategyInformation, NxCommandId::kOpenStrategyFolder, NxCommandId::kClearRam,
              NxCommandId::kSaveToPermanentStorage, NxCommandId::kDownloadStrategy,
              NxCommandId::kDownloadNonVolatile, NxCommandId::kUploadNonVolatile, NxCommandId::kExportChart,
              NxCommandId::kExportPointsToCsv, NxCommandId::kBreakpoints, NxCommandId::kPrintAllChartInstructions,
              NxCommandId::kPrintDatabase, NxCommandId::kPrintCrossReference, NxCommandId::kPrintBillOfMaterials,
              NxCommandId::kPrintIoPointMappings, NxCommandId::kPrintAllGraphics,
              NxCommandId::kPrintPreviewAllGraphics})
            table.AddUpdateHandler(id, id, [](NxCommandTarget& target, NxCmdUI& ui) {
                // This answers just the strategy part of the question. Commands in the list that
                // also have a Needs entry are still disabled by RouteUpdate when their window is
                // missing. None of these ids has an Update entry in the chain above; one that
                // needs a stricter rule should move there instead of standing in both places.
                ui.Enable(static_cast<NxLumenApp&>(target).IsStrategyOpen());
            });
        // "&Subroutines Included...", also the strategy tree's "Subroutines Included" folder.
        AddCall(table, NxCommandId::kIncludeSubroutines,
                [](NxLumenApp&) { NxIncludedFilesDialog::Get().Run(); });
        // No update handler goes with this command, so its state does not depend on a strategy;
        // the Needs entry for the dialog is its one condition here.
        AddCall(table, NxCommandId::kErrorLookup,
                [](NxLumenApp& app) { app.GetUiHooks().Strategy().RunErrorLookupDialog(); });
        // Export Chart offers the chart of the active chart window; none for a subroutine window.
        AddCall(table, NxCommandId::kExportChart, [](NxLumenApp& app) {
            // The cast gives null for a subroutine window and also when no document is active;
            // both cases pass -1.
            const auto* chart = dynamic_cast<const CChartDoc*>(app.GetActiveDocument());
            NxChartExchangeDialogs::Get().RunExportChartDialog(chart ? chart->GetId() : -1);
        });
        // Import Chart offers the active chart window's chart as the one to replace.
        AddCall(table, NxCommandId::kImportChart, [](NxLumenApp& app) {
            // With no active chart, -1 is passed and the dialog starts without a chart to replace.
            const auto* chart = dynamic_cast<const CChartDoc*>(app.GetActiveDocument());
            NxChartExchangeDialogs::Get().RunImportChartDialog(chart ? chart->GetId() : -1, /*automatic=*/1);
        });
        // The breakpoints dialog opens in Debug mode only.
        AddCall(table, NxCommandId::kBreakpoints, [](NxLumenApp& app) {
            if (CStrategyDoc* strategy = app.GetStrategyDoc())
                strategy->EditBreakpoints();
        });
        // The rules on mode and on the Powerup chart are in UpdateChartDelete; this handler checks
        // for a strategy and leaves the choice of chart to the strategy document.
        AddCall(table, NxCommandId::kDeleteChart, [](NxLumenApp& app) {
            if (CStrategyDoc* strategy = app.GetStrategyDoc())
                strategy->DeleteActiveChart();
        });
        // Runs with silent off. The call goes to the application, which also receives it when no
        // strategy is open.
        AddCall(table, NxCommandId::kSaveToPermanentStorage,
                [](NxLumenApp& app) { app.StoreStrategyInPermanentStorage(/*silent=*/0, 0); });
        // View/Print: the reports of the open strategy.
        AddCall(table, NxCommandId::kPrintAllChartInstructions, [](NxLumenApp& app) {
            CStrategyDoc* strategy = app.GetStrategyDoc();
            // The starting choice handed to the dialog, which may change it through the reference
            // before the report reads it.
            int byName = 1;
            // The strategy is tested first, so the sort dialog does not appear when there is
            // nothing to print. A false answer from the dialog ends the command without a report.
            if (strategy && app.GetUiHooks().Charts().ChooseInstructionsSort(byName))
                NxStrategyReports::Get().PrintChartInstructions(*strategy, byName);
        });
        // The report is named by a member pointer, so WithStrategy can hold the test for an open
        // strategy once for the five reports that need no question here.
        AddCall(table, NxCommandId::kPrintDatabase,
                [](NxLumenApp& app) { WithStrategy(app, &NxStrategyReports::PrintDatabase); });
        AddCall(table, NxCommandId::kPrintCrossReference,
                [](NxLumenApp& app) { WithStrategy(app, &NxStrategyReports::PrintCrossReference); });
        AddCall(table, NxCommandId::kPrintBillOfMaterials,
                [](NxLumenApp& app) { WithStrategy(app, &NxStrategyReports::PrintBillOfMaterials); });
        AddCall(table, NxCommandId::kPrintIoPointMappings,
                [](NxLumenApp& app) { WithStrategy(app, &NxStrategyReports::PrintIoPointMappings); });
        AddCall(table, NxCommandId::kPrintAllGraphics,
                [](NxLumenApp& app) { WithStrategy(app, &NxStrategyReports::PrintAllGraphics); });
        // Print preview of every chart is not offered: the command does nothing.
        AddCall(table, NxCommandId::kPrintPreviewAllGraphics, [](NxLumenApp&) {});
        // The page set-up of flowchart printing edits the application's record.
        AddCall(table, NxCommandId::kPageSetup,
                [](NxLumenApp& app) { NxReportDialogs::Get().RunPageSetupDialog(app.GetPageSetup()); });
        // Inspect... opens a further chooser in every mode, with or without a strategy.
        AddCall(table, NxCommandId::kInspect, [](NxLumenApp&) { NxInspectChooser::Get().Open(); });
        // Has two conditions in the item's state, Debug mode through UpdateDebugOnly and the
        // window through Needs. The debugger is still tested here, because neither of them proves
        // that one exists.
        AddCall(table, NxCommandId::kInspectControlEngine, [](NxLumenApp& app) {
            if (NxDebugDude* debugger = StrategyDebugger(app))
                debugger->ShowInspectWindow();
        });
        AddCall(table, NxCommandId::kEngineMessages, [](NxLumenApp& app) {
            if (NxDebugDude* debugger = StrategyDebugger(app))
                debugger->ShowEngineMessages();
        });
        // Enabled with a strategy in every mode, so the debugger may be missing when the command
        // arrives; it then does nothing.
        AddCall(table, NxCommandId::kDownloadNonVolatile, [](NxLumenApp& app) {
            if (NxDebugDude* debugger = StrategyDebugger(app))
                debugger->DownloadPersistentValues(0);
        });
        AddCall(table, NxCommandId::kUploadNonVolatile, [](NxLumenApp& app) {
            if (NxDebugDude* debugger = StrategyDebugger(app))
                debugger->UploadPersistentValues(0);
        });
        // The upper bound is included, so the last recent-watch id gets its handler too. Each id
        // needs a handler of its own because the handler has to remember which entry was chosen.
        for (uint32_t id = NxCommandId::kFirstRecentWatch; id <= NxCommandId::kLastRecentWatch; ++id) {
            // Passes the command id itself, not a position in the list; UpdateRecentWatch gets the
            // position by subtracting kFirstRecentWatch.
            AddCall(table, id, [id](NxLumenApp& app) { app.OnRecentWatchWindow(static_cast<int>(id)); });
            // Added here because these ids come from a loop; it is the same test that the New,
            // Open and Close Watch commands have through Needs.
            table.AddRequirement(id, id, [](NxCommandTarget& target) {
                return static_cast<NxLumenApp&>(target).HasWatchWindows();
            });
        }
        AddCall(table, NxCommandId::kNewWatch, [](NxLumenApp& app) { app.OnNewWatchWindow(); });
        AddCall(table, NxCommandId::kOpenWatch, [](NxLumenApp& app) { app.OpenWatchWindows(); });
        AddCall(table, NxCommandId::kCloseWatch, [](NxLumenApp& app) { app.OnCloseWatchWindow(); });
        for (const Manual& manual : kManuals) {
            // The pointer is copied out of the row. It leads to a string literal, so the handler
            // can use it long after this loop has ended.
            const char* file = manual.file;
            AddCall(table, manual.command, [file](NxLumenApp&) { OpenManual(file, /*showErrors=*/true); });
        }
        for (const WebPage& page : kWebPages) {
            // Copied for the same reason as the manual's file name: the handler then depends on
            // the literal and not on the loop's reference.
            const char* address = page.address;
            AddCall(table, page.command,
                    [address](NxLumenApp&) { OpenInDefaultBrowser(address, /*showErrors=*/true); });
        }
        return table;
    }();
    // The caller gets a reference to the shared static table, which stays valid until the program
    // ends.
    return table;
}

// ---- Routing ----

NxFrame* NxLumenApp::GetActiveFrame() const {
    // Null before the main frame exists. Both routes and GetActiveDocument start from this frame,
    // so each of them has to allow for null.
    return m_pMainFrame ? m_pMainFrame->GetActiveDocumentFrame() : nullptr;
}

// Goes from frame to view to document and answers null as soon as a link is missing. Callers can
// pass the result straight to a pointer dynamic_cast, which turns null into null; that is how the
// update handlers cover the case of no window.
NxDocument* NxLumenApp::GetActiveDocument() const {
    NxFrame* frame = GetActiveFrame();
    NxView* view = frame ? frame->GetActiveView() : nullptr;
    return view ? view->GetDocument() : nullptr;
}

// Offers the command to the active view, then to its frame, then to the application, and stops at
// the first that answers true. A view can thus replace an application command while its window is
// active: a subroutine window handles Configure Variables itself, and OnConfigureVariables runs
// for the others.
bool NxLumenApp::RouteCommand(uint32_t id) {
    if (NxFrame* frame = GetActiveFrame()) {
        if (NxView* view = frame->GetActiveView(); view && view->OnCommand(id))
            return true;
        if (frame->OnCommand(id))
            return true;
    }
    // Reached without a frame, or when neither view nor frame took the command. The result tells
    // the caller whether anyone did.
    return OnCommand(id);
}

// Settles two separate questions: which target would run the command, and which target sets the
// item's state. They may differ, since a view can run a command whose update rule belongs to the
// application. The final state needs both a runner and that runner's consent.
void NxLumenApp::RouteUpdate(NxCmdUI& ui) {
    NxFrame* frame = GetActiveFrame();
    NxView* view = frame ? frame->GetActiveView() : nullptr;
    // The target whose handler would carry the command out.
    NxCommandTarget* runner = nullptr;
    // The order must stay that of RouteCommand: view, frame, application. Otherwise the
    // requirements of one target would be tested while another one ran the command.
    if (view && view->HasHandler(ui.m_nID))
        runner = view;
    else if (frame && frame->HasHandler(ui.m_nID))
        runner = frame;
    else if (HasHandler(ui.m_nID))
        runner = this;
    // The first target that answers ends the chain, so a later rule cannot overwrite its state.
    // When none answers but a runner exists, the item keeps the state it came with; Error Lookup
    // is such a command as far as this table goes.
    const bool answered =
        (view && view->OnUpdateCommand(ui)) || (frame && frame->OnUpdateCommand(ui)) || OnUpdateCommand(ui);
    // A command nobody on the route can carry out, or whose window the user interface does not
    // provide, is never offered, whatever its rule says (its marks still show).
    if (!answered || !runner)
        ui.Enable(runner && ui.m_bEnabled);
    // Tested last and able to disable but not to enable. For example, UpdateMessageViewer enables
    // its item in Debug mode, and this step disables it again when no message viewer is provided.
    if (runner && !runner->CanRun(ui.m_nID))
        ui.Enable(false);
}

// ---- Display formats ----

void NxLumenApp::OnHexIntegerDisplay() {
    // Read before the bit is flipped, because afterwards the same test would give the opposite
    // answer.
    const bool turningOn = (m_nDisplayFormat & kHexIntegers) == 0;
    m_nDisplayFormat ^= kHexIntegers;
    // Hexadecimal and binary integers exclude each other. Starting from binary alone, this command
    // sets the hexadecimal bit and clears the binary one; a second use clears the hexadecimal bit
    // and leaves neither, which is the plain display.
    if (turningOn)
        m_nDisplayFormat &= ~kBinaryIntegers;
    HandDisplayFormatToWatches(*this);
}

void NxLumenApp::OnBinaryIntegerDisplay() {
    m_nDisplayFormat ^= kBinaryIntegers;
    // Tests the bit after the flip, so a set bit means that binary was just turned on and
    // hexadecimal must give way. It is the mirror of OnHexIntegerDisplay and keeps the same rule.
    if (m_nDisplayFormat & kBinaryIntegers)
        m_nDisplayFormat &= ~kHexIntegers;
    HandDisplayFormatToWatches(*this);
}

// The string format stands apart from the two integer formats, so it is flipped without clearing
// either of them.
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
    // Each answer other than No deletes the key, and with it the stored positions and sizes of all
    // dialogs.
    if (answer != IDNO)
        GetSettings().DeleteKey(kDialogsKey);
}

void NxLumenApp::OnMinimalDebug() {
    CStrategyDoc* strategy = GetStrategyDoc();
    // Choosing the level already in force ends here, so it does not mark the strategy as modified
    // or ask for a compile.
    if (!strategy || strategy->GetDebugLevel() == CStrategyDoc::MinimalDebug)
        return;
    strategy->SetDebugLevel(CStrategyDoc::MinimalDebug);
    strategy->SetModifiedFlag(1);
    strategy->SetNeedsCompile(1);
    // A change of level asks for a full compile as well as setting the ordinary compile flag, so
    // the change is not left to a compile of altered charts alone.
    strategy->SetFullCompileRequired(1);
}

void NxLumenApp::OnFullDebug() {
    CStrategyDoc* strategy = GetStrategyDoc();
    // Compares with the minimal level, not with the full one, so each other level counts as full
    // already and is left alone.
    if (!strategy || strategy->GetDebugLevel() != CStrategyDoc::MinimalDebug)
        return;
    strategy->SetDebugLevel(CStrategyDoc::FullDebug);
    strategy->SetModifiedFlag(1);
    strategy->SetNeedsCompile(1);
    strategy->SetFullCompileRequired(1);
}

void NxLumenApp::OnRegenerateReferenceCounts() {
    // The mode is tested here as well as in UpdateOpenConfigureOnly because two ids lead to this
    // handler, and kRegenerateReferenceCounts2 has no update handler in the table.
    if (GetMode() != modeConfigure || !GetStrategyDoc())
        return;
    // The save comes before the recount, so the counts that the recount changes are not part of
    // this save.
    OnFileSaveAll();
    RegenerateReferenceCounts(/*scopeKind=*/0, /*scopeId=*/-1, /*finish=*/1);
}

void NxLumenApp::OnToggleSubroutineStepping() {
    // The flag must hold 0 or 1, since the exclusive or flips the lowest bit alone: 1 becomes 0,
    // but a 2 would become 3 and still read as on.
    if (CStrategyDoc* strategy = GetStrategyDoc())
        strategy->GetSettings().m_bSubroutineStepping ^= 1;
}

// ---- Strategy commands that forward ----

void NxLumenApp::OnStrategyProperties() {
    // The strategy keeps its record in its file: a change waits for a save.
    if (CStrategyDoc* strategy = GetStrategyDoc(); strategy && strategy->GetDefaults().EditDefaults())
        strategy->SetModifiedFlag(1);
}

// Edits the application's own defaults, so it needs no strategy and marks none as modified.
// OnStrategyProperties opens the same kind of editor on the strategy's record.
void NxLumenApp::OnDefaultProperties() {
    GetDefaults().EditDefaults();
}

void NxLumenApp::OnStrategyOptions() {
    if (CStrategyDoc* strategy = GetStrategyDoc())
        strategy->EditStrategyOptions();
}

// Shows the path as the document holds it; without a strategy no message appears.
void NxLumenApp::OnStrategyInformation() {
    if (const CStrategyDoc* strategy = GetStrategyDoc())
        NxMessageBox("The name and path of this strategy is \n\"" + strategy->GetPathName() + "\".",
                     MB_OK | MB_ICONINFORMATION);
}

void NxLumenApp::OnOpenStrategyFolder() {
    // The folder is taken from the strategy's path, so it is the one holding the strategy file as
    // last opened or saved.
    if (const CStrategyDoc* strategy = GetStrategyDoc())
        OpenFolderInExplorer(NxFileName(strategy->GetPathName()).GetFolder());
}

void NxLumenApp::OnConfigureControlEngines() {
    // Null means that no controller is picked out beforehand when the dialog opens from the menu.
    if (CStrategyDoc* strategy = GetStrategyDoc())
        strategy->ConfigureControllers(/*preselected=*/nullptr);
}

void NxLumenApp::OnConfigureIo() {
    // The strategy is tested for presence only; the dialog is reached through the user interface
    // hooks and is not handed the document.
    if (GetStrategyDoc())
        GetUiHooks().Strategy().RunConfigureIoDialog();
}

void NxLumenApp::OnConfigureVariables() {
    // The numeric variables of the strategy; an active subroutine window takes the command itself.
    GetUiHooks().Variables().RunConfigureVariablesDialog(
        NxTypeMask(0, 0, 0, NxTypeMaskWords::kNumericVariables, 0), -1, 0, -1);
}

void NxLumenApp::OnOpenChart() {
    CStrategyDoc* strategy = GetStrategyDoc();
    std::vector<std::string> names;
    // The strategy is tested first, so the dialog does not open without one. An answer other than
    // OK leaves all charts as they are, even if names were already filled in.
    if (!strategy || GetUiHooks().Strategy().RunOpenChartDialog(names) != IDOK)
        return;
    // The dialog may return several names. A chart that fails to open is passed over and the
    // remaining ones are still tried; each that opens has its frame shown.
    for (const std::string& name : names)
        if (CChartDoc* chart = strategy->OpenChart(name, 1))
            chart->ShowFrame(1);
}

// ---- Find and Replace ----

void NxLumenApp::OnFind() {
    // When the window already exists it is raised and the active document is not looked at: 1 and
    // -1 are passed, the same values as when no flowchart is active.
    if (m_pFindWindow) {
        m_pFindWindow->BringToTop();
        OpenFindDialog(1, -1, 0);
        return;
    }
    // Kind and id go together, because the id alone does not say which sort of flowchart is meant.
    // A subroutine with id 7 gives 2 and 7, a chart with id 7 gives 1 and 7, and anything else
    // leaves 1 and -1.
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
    // Repeats the mode test of UpdateReplace, so a call that does not come through an enabled menu
    // item is stopped as well.
    if (GetMode() == modeDebug)
        return;
    int kind = 1;
    int id = -1;
    NxDocument* document = GetActiveDocument();
    // The active document sets the starting scope just when neither window is open. With either
    // one open, the general values 1 and -1 are passed on.
    if (document && !m_pFindWindow && !m_pReplaceWindow) {
        if (auto* subroutine = dynamic_cast<CSubroutineDoc*>(document)) {
            kind = 2;
            id = subroutine->GetId();
        } else if (auto* chart = dynamic_cast<CChartDoc*>(document)) {
            id = chart->GetId();
        }
    }
    // Called in both cases, whether or not a window was open, so deciding between a new window and
    // the existing one is left to OpenReplaceDialog.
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
    // The subfolder is joined on without a separator, so GetProgramFolder must return a path that
    // ends in one.
    OpenNativeFolderInExplorer(GetProgramFolder() + QStringLiteral("manuals/"));
}

void NxLumenApp::OnAppAbout() {
    // Goes straight to the hook without a test; the Needs entry for RunAboutBox keeps the item
    // disabled when no about box is provided.
    GetUiHooks().Strategy().RunAboutBox();
}
