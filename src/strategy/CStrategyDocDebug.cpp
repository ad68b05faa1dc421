// The strategy document in Debug mode: its debugger engine, the checks of the control
// engine's firmware before Debug mode begins, the step-mode question before it ends, and the
// status-bar panes: the engine's error, information and warning flags, which controller of a
// redundant pair the engine polls and the pair's state; the breakpoints dialog.

#include "strategy/CStrategyDoc.h"

#include "charts/NxChart.h"
#include "core/CursorService.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "platform/docview/NxCommandTarget.h"
#include "platform/strings/NxStrings.h"
#include "platform/system/NxVersionText.h"
#include "platform/text/NxFormat.h"
#include "strategy/NxDebugDudeSeam.h"

#include <atomic>

namespace words = NxTypeMaskWords;

namespace {

constexpr int kFirmwareRecommendedText =
    2112; // "... firmware version %s be used ... contains firmware version %s ..."
constexpr int kFirmwareUpgradeText = 2113; // "Please contact Velkor to upgrade ..."

// The firmware that the strategy's features need.
constexpr const char* kSectionedUnitsFirmware = "A7.2a";
constexpr const char* kRecommendedFirmware = "R8.5c";
constexpr const char* kJUnitsFirmware = "R9.5a";

// The third type-mask word of the J1 and J2 brain models.
constexpr uint32_t kJUnitKinds = words::kDigitalQuadRackUnit | words::kAnalogRackUnit;
// A bit of one chart's status, as read by ReadChartStatus, and not of the engine's status word.
constexpr uint32_t kStatusStepping = 0x04;
// The control engine's flags in the engine's status word.
constexpr uint32_t kStatusError = 0x80000000u;
constexpr uint32_t kStatusInformation = 0x10000000u;
constexpr uint32_t kStatusWarning = 0x08000000u;
// User-interface commands use the debug connection.
constexpr int kDebugConnection = 0;

// One value for the whole process, written through SetEngineAtLeastA72a. CheckEngineFirmware keeps
// its result in the document's own member of similar name.
std::atomic<int32_t> g_bEngineAtLeastA72a{0};

// A message pane is enabled while the engine's status word has its flag.
void UpdateFlagPane(const NxDebugDudeSeam* engine, uint32_t flag, NxCmdUI& pane) {
    // The flags are independent bits: a status word of 0x88000000 enables the error and the
    // warning pane and disables the information pane. Without an engine the pane is left as it is.
    if (engine)
        pane.Enable((engine->GetLastStatusWord() & flag) != 0);
}

} // namespace

void SetEngineAtLeastA72a(int atLeast) {
    g_bEngineAtLeastA72a = atLeast ? 1 : 0;
}

int IsEngineAtLeastA72a() {
    return g_bEngineAtLeastA72a;
}

// Takes ownership and destroys the engine held before. Null is allowed and leaves the document
// without an engine, a case that the methods below test for.
void CStrategyDoc::SetDebugDude(std::unique_ptr<NxDebugDudeSeam> engine) {
    m_pDebugDude = std::move(engine);
}

void CStrategyDoc::UpdateControllerPane(NxCmdUI& pane) {
    // Without an engine the value is 0, which like any value other than 1 and 2 gives an empty
    // pane.
    const int controller = m_pDebugDude ? m_pDebugDude->GetPickedController() : 0;
    pane.Enable();
    if (controller == 1)
        pane.SetText(" Controller 1 ");
    else if (controller == 2)
        pane.SetText(" Controller 2 ");
    else
        pane.SetText("");
}

void CStrategyDoc::UpdateRedundancyStatePane(NxCmdUI& pane) {
    const NxLumenString text = m_pDebugDude ? RedundancyStateText(m_pDebugDude->GetRedundancyState()) : "";
    DebugUiHooks& hooks = NxGetAppCore()->GetUiHooks().Debug();
    if (hooks.HasMainWindow()) {
        // The update runs repeatedly, so an unchanged text ends it here and the status bar is not
        // repainted for nothing.
        if (hooks.GetStatusPaneText(static_cast<int>(pane.m_nID)) == text)
            return;
        pane.Enable();
        pane.SetText(text);
        hooks.InvalidateStatusBar();
        return;
    }
    // With no main window there is no shown text to compare with, so the text is set each time.
    pane.Enable();
    pane.SetText(text);
}

void CStrategyDoc::OnUpdateErrorPane(NxCmdUI& pane) {
    UpdateFlagPane(m_pDebugDude.get(), kStatusError, pane);
}

void CStrategyDoc::OnUpdateInfoPane(NxCmdUI& pane) {
    UpdateFlagPane(m_pDebugDude.get(), kStatusInformation, pane);
}

void CStrategyDoc::OnUpdateWarningPane(NxCmdUI& pane) {
    UpdateFlagPane(m_pDebugDude.get(), kStatusWarning, pane);
}

// The table is built at the first call and then shared by all strategy documents, which works
// because it holds member pointers and no object. The base class's table is named explicitly: a
// plain virtual call would enter this function again while the table is still being built.
const NxCommandTable& CStrategyDoc::GetCommandTable() const {
    static const NxCommandTable table =
        NxCommandTable::Of<CStrategyDoc>(&this->NxDocument::GetCommandTable())
            .Update(kErrorPane, &CStrategyDoc::OnUpdateErrorPane)
            .Update(kInfoPane, &CStrategyDoc::OnUpdateInfoPane)
            .Update(kWarningPane, &CStrategyDoc::OnUpdateWarningPane)
            .Update(kControllerPane, &CStrategyDoc::UpdateControllerPane)
            .Update(kRedundancyStatePane, &CStrategyDoc::UpdateRedundancyStatePane);
    return table;
}

NxLumenString CStrategyDoc::RedundancyStateText(int state) {
    static const char* const kTexts[] = {"Powerup",
                                         "Maintenance",
                                         "Online (ONC)",
                                         "Backup (BNQ)",
                                         "Online (OC)",
                                         "Update Complete",
                                         "Qualified Backup",
                                         "Cold Start",
                                         "Failover Start",
                                         "Active",
                                         "Qualified Backup (disconnected)",
                                         "Failed",
                                         "Failed"};
    // -1 gives an empty text. States 1 to 13 map to entries 0 to 12, so 3 reads kTexts[2], "Online
    // (ONC)", and both 12 and 13 read "Failed". Anything else, such as 0 or 14, is shown by its
    // number, as in "Unknown: 14". A new text needs the upper limit raised with it.
    if (state == -1)
        return "";
    if (state >= 1 && state <= 13)
        return kTexts[state - 1];
    return NxFormat("Unknown: %d", state);
}

// Returns whether to go on with this engine. A version below R8.5c leaves that to the user's
// answer. From R8.5c up to, but not including, R9.5a the strategy is searched for J1 and J2 units,
// so R9.1a passes only without them. From R9.5a on there is nothing more to ask. An unreadable
// version counts as a refusal.
bool CStrategyDoc::CheckEngineFirmware() {
    NxLumenString version;
    if (!m_pDebugDude || !m_pDebugDude->ReadFirmwareRevision(version, kDebugConnection))
        return false;
    // Recorded before the questions, so the member is up to date even if the user then declines.
    m_bEngineAtLeastA72a = IsVersionAtLeast(version, kSectionedUnitsFirmware) ? 1 : 0;
    if (IsVersionOlder(version, kRecommendedFirmware)) {
        // The arguments follow the order of the placeholders in the text: first the recommended
        // version, then the one found in the engine.
        const std::string text = NxFormat(NxStrings::Get(kFirmwareRecommendedText).c_str(),
                                          kRecommendedFirmware, version.c_str()) +
                                 NxStrings::Get(kFirmwareUpgradeText);
        return NxMessageBox(text, MB_OKCANCEL | MB_ICONINFORMATION) == IDOK;
    }
    if (!IsVersionOlder(version, kJUnitsFirmware))
        return true;
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return true;
    NxDataDude& db = app->GetDataDude();
    // Selects I/O units of all kinds, whose bits are spread over the third and the fifth word of
    // the mask.
    const NxTypeMask units(0, 0, words::kAllUnitsLow, 0, words::kAllUnitsHigh);
    bool hasJUnits = false;
    std::unique_ptr<NxLumenItem> unit;
    // One J1 or J2 unit is enough, so the search stops at the first. GetWord counts from 0, which
    // makes word 2 the third word, where kJUnitKinds has its bits.
    for (db.GetFirstItem(unit, units, NxScopeStrategy, -1, 0); unit && !hasJUnits;
         db.GetNextItem(unit, units, NxScopeStrategy, -1, 0))
        hasJUnits = (unit->GetTypeMask().GetWord(2) & kJUnitKinds) != 0;
    if (!hasJUnits)
        return true;
    // Unlike the recommendation above, this leaves no choice: the message has just an OK button
    // and the check fails.
    NxMessageBox(
        NxFormat("Your strategy contains J1 and/or J2 I/O Units, but your control engine version (%s) is "
                 "less than %s.\nYou must have control engine version %s or greater in order to use J1 "
                 "or J2 I/O Units.",
                 version.c_str(), kJUnitsFirmware, kJUnitsFirmware),
        MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// Uses the same R9.5a limit as the J units, so changing that constant changes both checks. Without
// an engine, or if its version cannot be read, the answer is no.
bool CStrategyDoc::EngineSupportsNestedSubroutines() {
    NxLumenString version;
    if (!m_pDebugDude || !m_pDebugDude->ReadFirmwareRevision(version, kDebugConnection))
        return false;
    return !IsVersionOlder(version, kJUnitsFirmware);
}

bool CStrategyDoc::IsAnyChartInStepMode() {
    // Lives until the function returns and so covers the whole search, which asks the engine about
    // one chart after another.
    const NxWaitCursor wait;
    NxAppDatabase* app = NxGetAppDatabase();
    // With its memory cleared, the engine is not asked about the charts at all and the answer is
    // no.
    if (!m_pDebugDude || !app || m_bEngineMemoryCleared)
        return false;
    NxDataDude& db = app->GetDataDude();
    const NxTypeMask charts(0, NxChart::kChartKind, 0, 0, 0);
    std::unique_ptr<NxLumenItem> chart;
    for (db.GetFirstItem(chart, charts, NxScopeStrategy, -1, 0); chart;
         db.GetNextItem(chart, charts, NxScopeStrategy, -1, 0)) {
        uint32_t status = 0;
        NxLumenString position;
        // The status is looked at only if the read succeeded; a chart that cannot be read counts
        // as not stepping, and the search goes on. The engine knows charts by name here, not by
        // id.
        if (m_pDebugDude->ReadChartStatus(chart->GetName(), &status, position, kDebugConnection) &&
            (status & kStatusStepping))
            return true;
    }
    return false;
}

// Acts on the engine alone: the document's breakpoint slots stay as they are, unlike in
// ClearBreakpoints.
void CStrategyDoc::SwitchChartBreakpointsOff(int chartId) {
    if (m_pDebugDude)
        m_pDebugDude->SetChartBreakpointsEnabled(chartId, 0, kDebugConnection);
}

// The dialog edits the breakpoints the engine holds, so it opens only in Debug mode.
void CStrategyDoc::EditBreakpoints() {
    NxAppCore* app = NxGetAppCore();
    if (!app || m_nMode != NxAppCore::modeDebug)
        return;
    app->GetUiHooks().Debug().RunBreakpointDialog();
}
