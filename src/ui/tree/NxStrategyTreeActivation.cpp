// Activating a node of the workspace tree (a double click, Enter): the folder's list dialog,
// the item's editor, a chart or subroutine document, or in Debug mode an inspection window.

#include "ui/tree/NxStrategyTreeControl.h"

#include "application/NxLumenApp.h"
#include "application/NxStrategyReports.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "core/MessageService.h"
#include "core/UiHooks.h"
#include "core/uihooks/NxInspectionWindow.h"
#include "database/NxDataDude.h"
#include "debugger/engine/NxDebugDude.h"
#include "instructions/NxSubroutineInfo.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "items/NxLumenVariable.h"
#include "items/events/NxEventReaction.h"
#include "items/pid/NxPidLoop.h"
#include "platform/text/NxNoCase.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxIncludedInstructionsSupport.h"
#include "ui/tree/NxTreeKindMasks.h"

namespace {

// Codes compared with what GetMode returns. Online mode has its own code, 2, so it fails both
// tests: a branch on "not debug" runs there as well, while one on kModeConfigure doesn't.
constexpr int kModeConfigure = 0;
constexpr int kModeDebug = 1;
constexpr int kStrategyScopeCode = 0;
constexpr int kSubroutineScopeCode = 3;
constexpr const char* kQaQuestion =
    "This will generate a QA report about the commands used in this strategy.\n\nDo you want to continue?";

// Null when there is no application object or it is of another class, so callers test the result
// before use.
NxLumenApp* App() {
    return dynamic_cast<NxLumenApp*>(NxGetAppCore());
}

} // namespace

// Looks the item up by id among the types of the given kind within one scope, and hands it over to
// the caller. The result is empty without a database, for negative data or when nothing matches.
// The kind needn't be the node's own: the folders under a unit pass 38 with their unit's id to get
// the unit.
std::unique_ptr<NxLumenItem> NxStrategyTreeControl::FindNodeItem(int kind, intptr_t data, int scopeKind,
                                                                 int scopeId) {
    NxDataDude* database = Database();
    if (!database || data < 0)
        return nullptr;
    std::unique_ptr<NxLumenItem> item;
    database->FindItemById(item, static_cast<int>(data), NxTreeKindMasks::ItemMask(kind), scopeKind, scopeId);
    return item;
}

// The item is needed for this call only; OnActivateItem passes items held by local pointers that
// are destroyed soon afterwards. When Inspect gives no window, the field becomes null and the
// previous window is forgotten.
void NxStrategyTreeControl::InspectItem(NxLumenItem& item) {
    // Every inspection window is a widget; a window that could not be made is never handed back.
    m_pLastInspectionWindow = dynamic_cast<QWidget*>(item.Inspect());
}

// Answers the editor's result, or -1 when no editor ran. OnActivateItem takes any other value as a
// sign to select the node again, so the Debug branch answers -1 after inspecting.
int NxStrategyTreeControl::ActivateEditOrInspect(NxLumenItem& item, int mode, int unitId) {
    if (mode == kModeDebug) {
        InspectItem(item);
        return -1;
    }
    if (auto* variable = dynamic_cast<NxLumenVariable*>(&item))
        return variable->EditWithDialog();
    if (auto* unit = dynamic_cast<NxIoUnit*>(&item))
        return unit->ModifyWithDialog();
    // Reactions and PID loops are edited by their unit and their number in it, not by item id;
    // unitId matters for these two types alone.
    if (auto* eventReaction = dynamic_cast<NxEventReaction*>(&item))
        return eventReaction->EditWithDialog(unitId, eventReaction->GetNumber());
    if (auto* loop = dynamic_cast<NxPidLoop*>(&item))
        return loop->EditWithDialog(unitId, loop->GetPIDIndex());
    return -1;
}

// Searches the direct children of the parent for the first one with this data and leaves the
// selection alone if there is none. Matching by data instead of by the old handle still works when
// the children were created anew.
void NxStrategyTreeControl::ReselectByData(NxTreeHandle parent, intptr_t data) {
    for (NxTreeHandle child = GetChildItem(parent); child; child = GetNextSiblingItem(child)) {
        if (GetItemData(child) != data)
            continue;
        SelectItem(child);
        EnsureVisible(child);
        return;
    }
}

// Prefers a chart document that is already open, and has the strategy open the chart only if there
// is none. A negative id, or a chart that can't be opened, leaves everything as it is.
void NxStrategyTreeControl::OpenChartNode(intptr_t chartId) {
    NxLumenApp* app = App();
    if (!app || chartId < 0)
        return;
    CChartDoc* chart = app->FindChartDoc(static_cast<int>(chartId));
    if (!chart)
        chart = m_Document.OpenChartById(static_cast<int>(chartId), /*visible=*/1);
    if (chart)
        chart->ShowFrame(/*restore=*/1);
}

// Finds the subroutine by the node's text, so the label must stay equal to the entry's name apart
// from case. An open document is reused before the file is opened.
void NxStrategyTreeControl::OpenIncludedSubroutine(NxTreeHandle node) {
    NxLumenApp* app = App();
    if (!app)
        return;
    const NxLumenString name = GetItemText(node);
    CStrategyDoc::SubroutineList& entries = m_Document.GetIncludedSubroutines();
    NxSubroutineInfo* entry = nullptr;
    for (size_t index = 0; index < entries.GetCount() && !entry; ++index)
        if (NxCompareNoCase(entries.GetAt(index)->GetName(), name) == 0)
            entry = entries.GetAt(index);
    if (!entry)
        return;
    // This copy is only for the comparison with the paths of open documents. The entry keeps its
    // own file name, which is used below to open the file and to expand the tree items.
    NxFileName path = entry->GetFileName();
    path.RenameExtension(".isb");
    CSubroutineDoc* subroutine = nullptr;
    for (CSubroutineDoc* open : NxOpenSubroutineDocs())
        if (!subroutine && NxCompareNoCase(open->GetPathName(), path) == 0)
            subroutine = open;
    // The template returns a general document, so the cast also gives null for a document of
    // another class, and the activation ends there.
    if (!subroutine)
        subroutine = dynamic_cast<CSubroutineDoc*>(
            app->GetSubroutineTemplate().OpenDocumentFile(entry->GetFileName(), /*makeVisible=*/true));
    if (!subroutine)
        return;
    subroutine->ExpandStrategyTreeItems(entry->GetFileName());
    subroutine->ShowFrame(/*restore=*/1);
}

void NxStrategyTreeControl::ActivateRoot(int mode) {
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return;
    // The question appears only while both keys are held, because the conditions are evaluated
    // from left to right. Answering No goes on to the normal activation below; answering Yes
    // writes the report in whatever mode is set.
    StrategyUiHooks& hooks = app->GetUiHooks().Strategy();
    if (hooks.IsControlKeyHeld() && hooks.IsDeveloperKeyHeld() &&
        NxMessageBox(kQaQuestion, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        NxStrategyReports::Get().WriteQaReport(m_Document);
        return;
    }
    if (mode != kModeDebug)
        m_Document.EditStrategyOptions();
}

// Answers 0 when the activation isn't taken: no application, an invalid node, kind -2, or kind 22
// outside Debug mode. Otherwise it answers 1, even if the chosen branch found nothing to open.
int NxStrategyTreeControl::OnActivateItem(NxTreeHandle node) {
    NxLumenApp* app = App();
    if (!app || !IsItem(node))
        return 0;
    const int mode = GetMode();
    // What the data means depends on the kind: an item or chart id, a channel's position in its
    // unit, or a controller pointer. It is read with the parent before any editor runs, since both
    // are needed afterwards to find the node again.
    const intptr_t data = GetItemData(node);
    const NxTreeHandle parent = GetParentItem(node);
    int unitId = -1;
    const NxTreeItemKind kind = GetItemKind(node, unitId);
    if (kind == -2)
        return 0;
    const bool debug = mode == kModeDebug;
    const int subroutineId = m_nSubroutineScopeId;
    // Stays -1 unless a branch below runs an editor that reports otherwise; folders and engines
    // never set it.
    int edited = -1;

    switch (kind) {
    case 0:
        ActivateRoot(mode);
        break;
    case 1:
        if (!debug)
            m_Document.ConfigureControllers(nullptr);
        break;
    case 2: {
        // The data of an engine node is the controller's address, so it must never be treated as
        // an id. In Debug mode the inspect window opens for the active controller alone.
        auto* engine = reinterpret_cast<NxVintraController*>(data);
        if (!debug) {
            m_Document.ConfigureControllers(engine);
        } else if (auto* debugger = dynamic_cast<NxDebugDude*>(m_Document.GetDebugDude());
                   debugger && engine && engine == m_Document.GetActiveController()) {
            debugger->ShowInspectWindow();
        }
        break;
    }
    case 3:
        // The dialog of the "Subroutines Included..." command.
        app->RouteCommand(NxCommandId::kIncludeSubroutines);
        break;
    case 4:
    case 25:
        OpenIncludedSubroutine(node);
        break;
    case 5:
    case 6:
        // Tested against configure mode itself, so in online mode neither branch runs. In Debug
        // mode a node of kind 6 is inspected if it has an id and its subroutine is open; kind 5
        // does nothing.
        if (mode == kModeConfigure) {
            if (CSubroutineDoc* subroutine = ShowCurrentSubroutine())
                subroutine->OnConfigureParameters();
        } else if (debug && kind == 6 && data != -1 && app->FindSubroutineDoc(subroutineId)) {
            std::unique_ptr<NxLumenItem> parameter;
            if (NxDataDude* database = Database())
                database->FindItemByIdAnyKind(parameter, static_cast<int>(data), NxScopeSubroutine,
                                              subroutineId);
            if (parameter)
                InspectItem(*parameter);
        }
        break;
    case 22:
        if (!debug)
            return 0;
        app->GetUiHooks().Debug().OpenChartStatus();
        break;
    case 23:
        OpenChartNode(data);
        break;
    case 37:
        if (!debug) {
            // The -1 means that no unit is preselected. In Debug mode the view opens only if the
            // strategy has at least one unit, which the lookup of a first item establishes.
            app->GetUiHooks().Io().RunConfigureIoDialog(-1);
        } else if (std::unique_ptr<NxLumenItem> first;
                   Database() &&
                   Database()->GetFirstItem(first, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1, 0) &&
                   first) {
            app->GetUiHooks().Io().OpenViewUnits();
        }
        break;
    case 39:
    case 41:
    case 43: {
        if (!debug) {
            if (kind == 39)
                RunUnitPointDialog(unitId, -1);
            else if (kind == 41)
                app->GetUiHooks().Strategy().RunConfigureEventReactionsDialog(unitId, -1);
            else
                app->GetUiHooks().Strategy().RunConfigurePidDialog(unitId, -1);
            break;
        }
        // The folder belongs to a unit but isn't one, so the unit is fetched with the unit kind:
        // for unit 7 the call is FindNodeItem(38, 7, ...), whichever of the three folders was
        // activated.
        std::unique_ptr<NxLumenItem> unit = FindNodeItem(38, unitId, NxScopeStrategy, -1);
        auto* ioUnit = dynamic_cast<NxIoUnit*>(unit.get());
        if (!ioUnit)
            break;
        // The mask picks what the unit display opens on: empty for the points folder, else the
        // event reaction or PID loop bits.
        const NxTypeMask pages = kind == 39   ? NxTypeMask()
                                 : kind == 41 ? NxTypeMask(0, NxTypeMaskWords::kEventReactions, 0, 0, 0)
                                              : NxTypeMask(0, NxTypeMaskWords::kPidLoops, 0, 0, 0);
        app->GetUiHooks().Io().OpenUnitDisplay(*ioUnit, pages, 0);
        break;
    }
    case 40:
        if (data < 0)
            break;
        // Here data is a position in the unit, not an item id. For position 3 of unit 7, unit 7 is
        // loaded first, then PointIdAt and PointMask turn the 3 into the id and type for the
        // second lookup.
        if (debug) {
            std::unique_ptr<NxLumenItem> unit = FindNodeItem(38, unitId, NxScopeStrategy, -1);
            auto* ioUnit = dynamic_cast<NxIoUnit*>(unit.get());
            std::unique_ptr<NxLumenItem> point;
            if (ioUnit && Database())
                Database()->FindItemById(point, NxTreeKindMasks::PointIdAt(*ioUnit, static_cast<int>(data)),
                                         NxTreeKindMasks::PointMask(*ioUnit, static_cast<int>(data)),
                                         NxScopeStrategy, -1);
            if (point)
                InspectItem(*point);
        } else {
            edited = EditChannel(unitId, static_cast<int>(data));
        }
        break;
    case 38:
    case 42:
    case 44:
        if (std::unique_ptr<NxLumenItem> item = FindNodeItem(kind, data, NxScopeStrategy, -1))
            edited = ActivateEditOrInspect(*item, mode, unitId);
        break;
    default:
        // Items are tested before folders, because the last branch opens the whole list without a
        // preselection. Folders do nothing in Debug mode, and a subroutine's item is looked up
        // only while that subroutine is open.
        if (NxTreeKindMasks::IsStrategyVariableItem(kind)) {
            if (std::unique_ptr<NxLumenItem> item = FindNodeItem(kind, data, NxScopeStrategy, -1))
                edited = ActivateEditOrInspect(*item, mode, unitId);
        } else if (NxTreeKindMasks::IsSubroutineVariableItem(kind)) {
            if (!app->FindSubroutineDoc(subroutineId))
                break;
            if (std::unique_ptr<NxLumenItem> item = FindNodeItem(kind, data, NxScopeSubroutine, subroutineId))
                edited = ActivateEditOrInspect(*item, mode, unitId);
        } else if (NxTreeKindMasks::VariableFilter(kind) && !debug) {
            ConfigureVariables(kind, -1);
        }
        break;
    }

    // An edit may have changed the tree, so the node is looked up again by its data under its old
    // parent. Only the difference from -1 counts, and edits made in online mode don't select
    // again.
    if (mode == kModeConfigure && edited != -1)
        ReselectByData(parent, data);
    return 1;
}
