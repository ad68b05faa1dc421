// The update handlers of the application's commands: which commands are enabled, checked or
// chosen in each mode, and the texts of the compile items.

#include "application/NxLumenApp.h"

#include "core/NxCommandIds.h"
#include "debugger/engine/NxDebugDude.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxNoCase.h"

#include <algorithm>

namespace {

// The feature bit of a strategy with redundant controllers: the sync block tool needs it.
constexpr uint32_t kRedundancyFeature = 0x40;
constexpr int kPowerupText = 374; // "Powerup"

// Null without a strategy, and also when the strategy's debugger is not an NxDebugDude, so callers
// test the result.
NxDebugDude* StrategyDebugger(const NxLumenApp& app) {
    const CStrategyDoc* strategy = app.GetStrategyDoc();
    return strategy ? dynamic_cast<NxDebugDude*>(strategy->GetDebugDude()) : nullptr;
}

// Looks at the document lists of both templates, so a flowchart counts even when its window is not
// the active one.
bool IsFlowchartOpen(const NxLumenApp& app) {
    return !app.GetChartTemplate()->GetDocuments().empty() ||
           !app.GetSubroutineTemplate().GetDocuments().empty();
}

bool IsSubroutineOpen(const NxLumenApp& app) {
    return !app.GetSubroutineTemplate().GetDocuments().empty();
}

// Each id not listed becomes toolSync. The breakpoint command would end there too, which is why
// the command table gives it no UpdateDrawingTool handler.
int ToolOfCommand(uint32_t id) {
    switch (id) {
    case NxCommandId::kSelectTool:
        return NxLumenApp::toolSelect;
    case NxCommandId::kHandTool:
        return NxLumenApp::toolPan;
    case NxCommandId::kActionBlockTool:
        return NxLumenApp::toolAction;
    case NxCommandId::kScriptBlockTool:
        return NxLumenApp::toolScript;
    case NxCommandId::kConditionBlockTool:
        return NxLumenApp::toolCondition;
    case NxCommandId::kContinueBlockTool:
        return NxLumenApp::toolContinue;
    case NxCommandId::kLineTool:
        return NxLumenApp::toolConnect;
    case NxCommandId::kTextTool:
        return NxLumenApp::toolText;
    default:
        return NxLumenApp::toolSync;
    }
}

} // namespace

// Answers -1 both when no document is active and when the active one is not a flowchart.
int NxLumenApp::GetActiveFlowchartId() const {
    const auto* flowchart = dynamic_cast<const NxFlowchartDocument*>(GetActiveDocument());
    return flowchart ? flowchart->GetId() : -1;
}

// Turns each asterisk into a space, then trims both ends: "Main*" gives "Main", while "A*B" gives
// "A B".
std::string NxLumenApp::CompileTitle(const NxDocument& document) {
    std::string title = document.GetTitle();
    std::replace(title.begin(), title.end(), '*', ' ');
    const size_t first = title.find_first_not_of(' ');
    // A title of nothing but spaces and asterisks ends here; substr would throw when handed npos
    // as its start.
    if (first == std::string::npos)
        return {};
    return title.substr(first, title.find_last_not_of(' ') - first + 1);
}

void NxLumenApp::UpdateDrawingTool(NxCmdUI& ui) {
    // Debug mode keeps only select and hand, whatever is open.
    const int tool = ToolOfCommand(ui.m_nID);
    if (GetMode() == modeDebug) {
        ui.Enable(tool == toolSelect || tool == toolPan);
        // The mark also needs m_bEnabled, so a block tool that was current before Debug mode shows
        // no mark while the mode lasts.
        ui.SetRadio(ui.m_bEnabled && m_nCurrentTool == tool);
        return;
    }
    ui.Enable(IsFlowchartOpen(*this));
    ui.SetRadio(m_nCurrentTool == tool);
}

// Unlike the other block tools, this one needs a chart as the active document; an open chart
// behind a subroutine window is not enough.
void NxLumenApp::UpdateSyncTool(NxCmdUI& ui) {
    const CStrategyDoc* strategy = GetStrategyDoc();
    const bool onChart = dynamic_cast<CChartDoc*>(GetActiveDocument()) != nullptr;
    ui.Enable(GetMode() != modeDebug && onChart && strategy &&
              (strategy->GetFeatureFlags() & kRedundancyFeature) != 0);
    ui.SetRadio(m_nCurrentTool == toolSync);
}

// The Powerup chart cannot be deleted. Its title goes through CompileTitle first, so "Powerup*" is
// recognised as well, in upper or lower case.
void NxLumenApp::UpdateChartDelete(NxCmdUI& ui) {
    const NxDocument* chart = dynamic_cast<const CChartDoc*>(GetActiveDocument());
    ui.Enable(IsStrategyOpen() && GetMode() == modeConfigure && chart &&
              !NxEqualsNoCase(CompileTitle(*chart), NxStrings::Get(kPowerupText)));
}

void NxLumenApp::UpdateModeItem(NxCmdUI& ui) {
    ui.Enable(IsStrategyOpen());
    // The mode commands must keep consecutive ids in the order of the mode values: the id one
    // above kConfigureMode is checked when the mode is 1.
    ui.SetCheck(GetMode() == static_cast<int>(ui.m_nID - NxCommandId::kConfigureMode) ? 1 : 0);
}

void NxLumenApp::UpdateOpenNotDebug(NxCmdUI& ui) {
    ui.Enable(IsStrategyOpen() && GetMode() != modeDebug);
}

void NxLumenApp::UpdateOpenNotOnline(NxCmdUI& ui) {
    ui.Enable(IsStrategyOpen() && GetMode() != modeOnline);
}

void NxLumenApp::UpdateOpenConfigureOnly(NxCmdUI& ui) {
    ui.Enable(IsStrategyOpen() && GetMode() == modeConfigure);
}

// An open subroutine is enough here, because variables can be configured without a strategy.
void NxLumenApp::UpdateVariables(NxCmdUI& ui) {
    ui.Enable(GetMode() != modeDebug && (IsStrategyOpen() || IsSubroutineOpen(*this)));
}

void NxLumenApp::UpdateSubroutinesIncluded(NxCmdUI& ui) {
    const NxDocument* active = GetActiveDocument();
    ui.Enable(GetMode() != modeDebug && IsStrategyOpen() && active &&
              !dynamic_cast<const CSubroutineDoc*>(active));
}

void NxLumenApp::UpdateSubroutineOpen(NxCmdUI& ui) {
    ui.Enable(IsSubroutineOpen(*this));
}

// Outside Configure mode the active document is taken as null, so both casts fail and the item
// falls back to its general, disabled text. A chart also needs an open strategy; a subroutine does
// not.
void NxLumenApp::UpdateCompileActiveView(NxCmdUI& ui) {
    const NxDocument* active = GetMode() == modeConfigure ? GetActiveDocument() : nullptr;
    const std::string* kind = nullptr;
    if (dynamic_cast<const CChartDoc*>(active) && IsStrategyOpen())
        kind = &NxStrings::Get(2057);
    else if (dynamic_cast<const CSubroutineDoc*>(active))
        kind = &NxStrings::Get(2058);
    if (!kind) {
        ui.SetText(NxStrings::Get(2059));
        ui.Enable(false);
        return;
    }
    ui.SetText(NxStrings::Get(2060) + *kind + CompileTitle(*active));
    ui.Enable(true);
}

// The text is set even when the item is disabled; without a strategy it is the prefix alone.
void NxLumenApp::UpdateCompileChanges(NxCmdUI& ui) {
    const CStrategyDoc* strategy = GetStrategyDoc();
    ui.SetText(std::string(NxStrings::Get(2062)) + (strategy ? CompileTitle(*strategy) : std::string()));
    ui.Enable(strategy && GetMode() == modeConfigure);
}

void NxLumenApp::UpdateCompileAll(NxCmdUI& ui) {
    const CStrategyDoc* strategy = GetStrategyDoc();
    ui.SetText(std::string(NxStrings::Get(2061)) + (strategy ? CompileTitle(*strategy) : std::string()));
    ui.Enable(strategy && GetMode() == modeConfigure);
}

// The mode plays no part: an active controller in the open strategy is enough.
void NxLumenApp::UpdateCompileDownloadFile(NxCmdUI& ui) {
    CStrategyDoc* strategy = GetStrategyDoc();
    ui.Enable(strategy && strategy->GetActiveController() != nullptr);
}

void NxLumenApp::UpdateDebugOnly(NxCmdUI& ui) {
    ui.Enable(GetMode() == modeDebug);
}

void NxLumenApp::UpdateRunStop(NxCmdUI& ui) {
    const CStrategyDoc* strategy = GetStrategyDoc();
    // Application and strategy must both be in Debug mode, since the running state is read from
    // the strategy.
    if (GetMode() != modeDebug || !strategy || strategy->GetMode() != modeDebug) {
        ui.Enable(false);
        ui.SetRadio(false);
        return;
    }
    const bool running = strategy->GetStrategyRunning() != 0;
    const bool isRun = ui.m_nID == NxCommandId::kRun;
    // The command that matches the present state is marked but disabled: while the strategy runs,
    // Run carries the mark and Stop can be chosen.
    ui.Enable(isRun ? !running : running);
    ui.SetRadio(isRun ? running : !running);
}

// Close is enabled while the watch window the user worked in last is open.
void NxLumenApp::UpdateWatchClose(NxCmdUI& ui) {
    ui.Enable(m_pWatchTemplate && m_pWatchTemplate->GetActiveWatchDocument() != nullptr);
}

void NxLumenApp::UpdateDisplayFormat(NxCmdUI& ui) {
    // An id that is neither of the two integer displays is taken as the string display, so this
    // handler suits just those three commands.
    const uint32_t bit = ui.m_nID == NxCommandId::kHexIntegerDisplay      ? kHexIntegers
                         : ui.m_nID == NxCommandId::kBinaryIntegerDisplay ? kBinaryIntegers
                                                                          : kHexStrings;
    ui.Enable(GetMode() == modeDebug);
    ui.SetCheck(GetMode() == modeDebug && (m_nDisplayFormat & bit) != 0 ? 1 : 0);
}

void NxLumenApp::UpdateMessageViewer(NxCmdUI& ui) {
    const NxDebugDude* debugger = StrategyDebugger(*this);
    ui.Enable(GetMode() == modeDebug);
    // The mark follows the debugger's log flag, and outside Debug mode it is cleared whatever that
    // flag holds.
    ui.SetCheck(GetMode() == modeDebug && debugger && debugger->m_bLogEnabled.load() != 0 ? 1 : 0);
}

void NxLumenApp::UpdateDebugLevel(NxCmdUI& ui) {
    const CStrategyDoc* strategy = GetStrategyDoc();
    ui.Enable(strategy != nullptr);
    const int level =
        ui.m_nID == NxCommandId::kMinimalDebug ? CStrategyDoc::MinimalDebug : CStrategyDoc::FullDebug;
    ui.SetCheck(strategy && strategy->GetDebugLevel() == level ? 1 : 0);
}

// Find and Replace shut each other out: this item is disabled while the replace window exists, and
// UpdateReplace does the same for the find window.
void NxLumenApp::UpdateFind(NxCmdUI& ui) {
    ui.Enable(!m_pReplaceWindow && (IsStrategyOpen() || IsSubroutineOpen(*this)));
}

void NxLumenApp::UpdateReplace(NxCmdUI& ui) {
    ui.Enable(GetMode() != modeDebug && !m_pFindWindow && (IsStrategyOpen() || IsSubroutineOpen(*this)));
}

void NxLumenApp::UpdateSubroutineStepping(NxCmdUI& ui) {
    const CStrategyDoc* strategy = GetStrategyDoc();
    ui.Enable(strategy != nullptr);
    ui.SetCheck(strategy && strategy->GetSettings().m_bSubroutineStepping ? 1 : 0);
}

// Sets the mark and leaves the enabled state to the rest of the route.
void NxLumenApp::UpdateFactoryDefaults(NxCmdUI& ui) {
    ui.SetCheck(m_bSetFactoryDefaults ? 1 : 0);
}

void NxLumenApp::UpdateRecentWatch(NxCmdUI& ui) {
    const CStrategyDoc* strategy = GetStrategyDoc();
    const size_t index = ui.m_nID - NxCommandId::kFirstRecentWatch;
    // The conditional yields a temporary vector, whose life the const reference extends to the end
    // of the handler.
    const auto& entries =
        strategy ? strategy->GetSettings().m_RecentWatchWindows.GetEntries() : std::vector<NxLumenString>{};
    // Entry 0 belongs to the first id and reads "&1 " plus its name. An id past the end of the
    // list keeps its text and is disabled below.
    if (index < entries.size())
        ui.SetText(std::string("&") + std::to_string(index + 1) + " " + entries[index]);
    ui.Enable(strategy && index < entries.size());
}

void NxLumenApp::UpdateStrategyOrSubroutine(NxCmdUI& ui) {
    ui.Enable(IsStrategyOpen() || IsSubroutineOpen(*this));
}
