// The workspace tree's context-menu commands: the chart commands, the control-engine commands
// with Set Active, and Add and Configure, which open the dialog that suits the selected node.

#include "ui/tree/NxStrategyTreeControl.h"

#include "application/NxChartExchangeDialogs.h"
#include "application/NxLumenApp.h"
#include "charts/CSubroutineDoc.h"
#include "core/NxCommandIds.h"
#include "core/NxTypeMaskWords.h"
#include "core/UiHooks.h"
#include "database/NxControllerList.h"
#include "database/NxDataDude.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "items/NxLumenVariable.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxNoCase.h"
#include "strategy/CStrategyDoc.h"
#include "ui/iounits/NxDlgConTRAXL3.h"
#include "ui/iounits/NxDlgConfigureDEX.h"
#include "ui/tree/NxTreeKindMasks.h"

namespace {

// Text numbers for NxStrings::Get: the engines folder's caption, and the chart name that
// MenuFactsOf compares with a node's label.
constexpr int kEnginesText = 230;
constexpr int kPowerupText = 374;
constexpr int kModeConfigure = 0;
constexpr int kModeDebug = 1;
constexpr int kModeOnline = 2;
// Scope codes for the variable dialogs. The strategy code goes with the id -1, the subroutine code
// with the id of the current subroutine. Database lookups take the NxScope values instead.
constexpr int kStrategyScopeCode = 0;
constexpr int kSubroutineScopeCode = 3;

NxLumenApp* App() {
    return dynamic_cast<NxLumenApp*>(NxGetAppCore());
}

// Folds all negative data into -1, the value the dialogs take for no selection: 12 stays 12, -2
// becomes -1. It is meant for nodes holding ids, not for engine nodes, whose data is a pointer.
int IdOf(intptr_t data) {
    return data >= 0 ? static_cast<int>(data) : -1;
}

// Puts the filter into word 3 of the mask, counted from 0, and leaves the other words empty. The
// variable types are selected in this word.
NxTypeMask Word3(uint32_t filter) {
    return NxTypeMask(0, 0, 0, filter, 0);
}

} // namespace

// Without an application the tree behaves as in configure mode.
int NxStrategyTreeControl::GetMode() const {
    const NxAppCore* app = NxGetAppCore();
    return app ? app->GetMode() : kModeConfigure;
}

// Collects the facts about a node and its strategy; without a database the two "has" facts keep
// their defaults. The powerup chart is recognized by its label, ignoring case.
NxTreeMenuFacts NxStrategyTreeControl::MenuFactsOf(NxTreeHandle node) {
    NxTreeMenuFacts facts;
    facts.powerupChart = NxCompareNoCase(GetItemText(node), NxStrings::Get(kPowerupText)) == 0;
    if (NxDataDude* database = Database()) {
        // The pointer bit is taken out of the mask, so pointer variables alone don't make
        // hasVariables true.
        facts.hasVariables =
            database->HasItemsOfKind(Word3(NxTypeMaskWords::kVariablesAndTables & ~NxTypeMaskWords::kPointer),
                                     NxScopeStrategy, -1, /*scopeOnly=*/1) != 0;
        facts.hasIoUnits = database->HasItemsOfKind(NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1, 1) != 0;
    }
    // The data may be an id if the node isn't an engine, so the pointer is only compared and never
    // dereferenced. The parent test makes sure that the node is one of the engines.
    const auto* engine = reinterpret_cast<const NxVintraController*>(GetItemData(node));
    facts.activeEngine = GetParentItem(node) == m_hEngines && engine == m_Document.GetActiveController();
    return facts;
}

// True means that the command belongs to the tree, even if its handler found nothing to do; an
// unknown id answers false. The two CSV commands are the exception: their shared handler receives
// the id and gives its own answer.
bool NxStrategyTreeControl::OnCommand(uint32_t id) {
    using namespace NxCommandId;
    switch (id) {
    case kTreeNewChart:
        OnNewChart();
        return true;
    case kTreeDeleteChart:
        OnDeleteChart();
        return true;
    case kTreeImportChart:
        OnImportChart();
        return true;
    case kTreeExportChart:
        OnExportChart();
        return true;
    case kTreeInspectChart:
        OnInspectChart();
        return true;
    case kTreeSetActive:
        OnSetActive();
        return true;
    case kInspectControlEngine:
    case kEngineMessages:
        // They act on the strategy's debugger engine, as the Control Engine menu's commands.
        if (NxLumenApp* app = App())
            app->RouteCommand(id);
        return true;
    case kTreeAdd:
        OnAdd();
        return true;
    case kTreeConfigure:
        OnConfigure();
        return true;
    case kTreeDelete:
        OnDeleteItem();
        return true;
    case kTreeModify:
        OnModify();
        return true;
    case kFind:
        OnFind();
        return true;
    case kReplace:
        OnReplace();
        return true;
    case kTreeImportTagDatabase:
        OnImportTagDatabase();
        return true;
    case kTreeExportTagDatabase:
        OnExportTagDatabase();
        return true;
    case kTreeExportUnitTagDatabase:
        OnExportUnitTagDatabase();
        return true;
    case kImportVariablesCsv:
    case kExportVariablesCsv:
        return OnVariablesExchangeCommand(id);
    case kTreeWatch:
        OnWatch();
        return true;
    case kTreeCompileEngineDownloadFile:
        OnCompileEngineDownloadFile();
        return true;
    case kTreeAddIncludedSubroutine:
        OnAddIncludedSubroutine();
        return true;
    case kTreeRemoveIncludedSubroutine:
        OnRemoveIncludedSubroutine();
        return true;
    default:
        return false;
    }
}

// ---- Charts ----

void NxStrategyTreeControl::OnNewChart() {
    if (NxLumenApp* app = App())
        app->OnNewChart();
}

void NxStrategyTreeControl::OnDeleteChart() {
    m_Document.DeleteChart(static_cast<int>(GetItemData(GetSelectedItem())));
}

void NxStrategyTreeControl::OnImportChart() {
    // A node without a chart id passes -1 to the dialog, as in the export below.
    NxChartExchangeDialogs::Get().RunImportChartDialog(IdOf(GetItemData(GetSelectedItem())), /*automatic=*/1);
}

void NxStrategyTreeControl::OnExportChart() {
    NxChartExchangeDialogs::Get().RunExportChartDialog(IdOf(GetItemData(GetSelectedItem())));
}

void NxStrategyTreeControl::OnInspectChart() {
    if (NxAppCore* app = NxGetAppCore())
        app->GetUiHooks().Debug().OpenChartInspect(GetItemText(GetSelectedItem()));
}

// ---- Control engines ----

void NxStrategyTreeControl::SetEnginesCaption(const NxVintraController* active) {
    NxLumenString caption = NxStrings::Get(kEnginesText);
    if (active)
        caption += " (" + active->GetName() + ")";
    SetItemText(m_hEngines, caption);
}

// Makes the selected engine the active one by moving it to the head of the controller list. In
// Debug mode the program leaves that mode for the change and enters it again at the end.
void NxStrategyTreeControl::OnSetActive() {
    NxLumenApp* app = App();
    const NxTreeHandle node = GetSelectedItem();
    auto* engine = reinterpret_cast<NxVintraController*>(GetItemData(node));
    const bool inDebug = GetMode() == kModeDebug;
    // Read before the mode changes, because it decides both where to go from Debug mode and where
    // to end up if Debug can't be entered again. If leaving Debug fails, nothing is changed.
    const bool fromOnline = m_Document.GetOnlineChangesPending() != 0;
    if (inDebug && !m_Document.ChangeMode(fromOnline ? kModeOnline : kModeConfigure))
        return;

    NxControllerList* engines = m_Document.GetControllerList();
    // The node must be an engine directly in the folder, and not the first one. With engines A and
    // B, choosing B moves it, while choosing A leaves the list as it is.
    const bool movable = engines && IsItem(node) && GetParentItem(node) == m_hEngines &&
                         GetChildCount(m_hEngines) >= 2 && GetChildItem(m_hEngines) != node;
    if (movable) {
        // Ownership passes from the list to this pointer and back to the list's head. The object
        // stays the same, so the raw engine pointer remains valid below. If Remove gives nothing,
        // neither the order nor the active engine changes.
        if (std::unique_ptr<NxVintraController> taken = engines->Remove(engine)) {
            engines->AddHead(std::move(taken));
            // The folder is rebuilt from the new order before the caption and selection are set.
            // The engine is then selected as the first child, not through the old node handle,
            // which the rebuild may have made stale.
            BuildControlEnginesFolder(engines);
            m_Document.SetActiveController(engine);
            SetEnginesCaption(engine);
            SelectItem(GetChildItem(m_hEngines));
            m_Document.SetModifiedFlag(1);
        }
    }

    // The call in this condition is what enters Debug again, and it runs even if no engine was
    // moved. If it fails, the application is put explicitly into the mode that the change was made
    // in.
    if (inDebug && !m_Document.ChangeMode(kModeDebug) && app) {
        if (fromOnline)
            app->OnModeOnline();
        else
            app->OnModeConfigure();
    }
}

// ---- Add and Configure ----

CSubroutineDoc* NxStrategyTreeControl::ShowCurrentSubroutine() {
    NxLumenApp* app = App();
    CSubroutineDoc* subroutine = app ? app->FindSubroutineDoc(m_nSubroutineScopeId) : nullptr;
    if (subroutine)
        subroutine->ShowFrame(/*restore=*/0);
    return subroutine;
}

// A kind without a variable filter does nothing, which lets OnConfigure pass on whatever kinds it
// hasn't handled itself. A selectedId of -1 opens the list without a preselection.
void NxStrategyTreeControl::ConfigureVariables(int kind, int selectedId) {
    NxAppCore* app = NxGetAppCore();
    const uint32_t filter = NxTreeKindMasks::VariableFilter(kind);
    if (!app || !filter)
        return;
    VariableUiHooks& hooks = app->GetUiHooks().Variables();
    if (!NxTreeKindMasks::IsSubroutineKind(kind)) {
        hooks.RunConfigureVariablesDialog(Word3(filter), selectedId, kStrategyScopeCode, -1);
        return;
    }
    if (ShowCurrentSubroutine())
        hooks.RunConfigureVariablesDialog(Word3(filter), selectedId, kSubroutineScopeCode,
                                          m_nSubroutineScopeId);
}

// Loads the unit to choose the dialog that suits its family. The preselection reaches only the
// points dialog of units that aren't module based; the other dialogs open without it.
void NxStrategyTreeControl::RunUnitPointDialog(int unitId, int preselection) {
    NxAppCore* app = NxGetAppCore();
    NxDataDude* database = Database();
    if (!app || !database)
        return;
    std::unique_ptr<NxLumenItem> found;
    database->FindItemById(found, unitId, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1);
    std::unique_ptr<NxIoUnit> unit(dynamic_cast<NxIoUnit*>(found.get()));
    if (!unit)
        return;
    // For a moment both pointers hold the same object, so found must let go before anything can
    // return, or the unit would be deleted twice. If the cast failed, found still owns the item
    // and frees it on the return above.
    found.release();
    IoUiHooks& hooks = app->GetUiHooks().Io();
    // This reference points into the unit. The last call below receives the owning pointer itself
    // and may replace or take the unit, so the mask mustn't be read after it.
    const NxTypeMask& kinds = unit->GetTypeMask();
    if (!NxIoUnitKinds::IsModuleBased(kinds)) {
        hooks.RunConfigurePointsDialog(unitId, preselection);
        return;
    }
    // The units of the remote family (word 4): a power-monitoring unit (bit 4) in the power
    // module dialog on its built-in module, the others in the channel dialog.
    if (NxIoUnitKinds::IsRemoteFamily(kinds)) {
        if (kinds.GetWord(4) & NxTypeMaskWords::kRemoteAnalogInputUnit) {
            NxDlgConTRAXL3 dialog(unitId, 0, nullptr);
            dialog.exec();
        } else {
            // The dialog borrows the unit, which outlives it: exec returns only when the dialog is
            // closed, and the dialog is destroyed before the pointer.
            NxDlgConfigureDEX dialog(nullptr, unitId, unit.get());
            dialog.exec();
        }
        return;
    }
    hooks.RunConfigureModulePointsDialog(unitId, unit);
}

void NxStrategyTreeControl::OnAdd() {
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return;
    int unitId = -1;
    // The kind is asked for with a null handle, not with a node, and unitId is filled in by the
    // same call. It stays -1 if the call sets no unit.
    const NxTreeItemKind kind = GetItemKind(0, unitId);
    switch (kind) {
    case 1:
        m_Document.ConfigureControllers(nullptr);
        return;
    case 37: {
        // The editor adds the new unit; this unit only receives its result.
        NxIoUnit added;
        added.ConfigureNewWithDialog();
        return;
    }
    case 39:
        // The folders under a unit have no separate dialog for adding; they open the one that
        // Configure uses, with nothing preselected.
        RunUnitPointDialog(unitId, -1);
        return;
    case 41:
        app->GetUiHooks().Strategy().RunConfigureEventReactionsDialog(unitId, -1);
        return;
    case 43:
        app->GetUiHooks().Strategy().RunConfigurePidDialog(unitId, -1);
        return;
    // Folders of strategy variables. The filter of the folder's kind limits the new variable to
    // the types that the folder holds.
    case 29:
    case 31:
    case 33:
    case 35:
    case 45:
    case 47:
    case 53:
        NxLumenVariable::AddNewWithDialog(Word3(NxTreeKindMasks::VariableFilter(kind)), kStrategyScopeCode,
                                          -1);
        return;
    case 8:
    case 10:
    case 12:
    case 14:
    case 49:
    case 55:
        // Subroutine folders need their subroutine open, and it is brought up before the dialog.
        // If it isn't open, nothing is added.
        if (ShowCurrentSubroutine())
            NxLumenVariable::AddNewWithDialog(Word3(NxTreeKindMasks::VariableFilter(kind)),
                                              kSubroutineScopeCode, m_nSubroutineScopeId);
        return;
    default:
        return;
    }
}

// A folder and its items share a dialog, and an item adds its id as the preselection. A reaction
// node (42) with data 5 passes 5, while its folder (41) passes -1.
void NxStrategyTreeControl::OnConfigure() {
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return;
    int unitId = -1;
    const NxTreeItemKind kind = GetItemKind(0, unitId);
    const intptr_t data = GetItemData(GetSelectedItem());
    // Computed before the kind is known, so it means nothing for an engine node; that case uses
    // the raw data as a pointer.
    const int id = IdOf(data);
    switch (kind) {
    case 2:
        m_Document.ConfigureControllers(reinterpret_cast<const NxVintraController*>(data));
        return;
    case 37:
    case 38:
        app->GetUiHooks().Io().RunConfigureIoDialog(kind == 38 ? id : -1);
        return;
    case 39:
    case 40:
        // For a point node this number is its position in the unit, as in the activation code, not
        // a database id.
        RunUnitPointDialog(unitId, kind == 40 ? id : -1);
        return;
    case 41:
    case 42:
        app->GetUiHooks().Strategy().RunConfigureEventReactionsDialog(unitId, kind == 42 ? id : -1);
        return;
    case 43:
    case 44:
        app->GetUiHooks().Strategy().RunConfigurePidDialog(unitId, kind == 44 ? id : -1);
        return;
    default:
        break;
    }
    // The remaining kinds go to ConfigureVariables, which ignores those without variables. Only a
    // variable's own node passes an id; a folder's data must not be taken for one.
    const bool item =
        NxTreeKindMasks::IsStrategyVariableItem(kind) || NxTreeKindMasks::IsSubroutineVariableItem(kind);
    ConfigureVariables(kind, item ? id : -1);
}
