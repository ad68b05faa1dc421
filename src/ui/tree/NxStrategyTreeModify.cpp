// The workspace tree's Modify command: the editor of the selected item, and the channel editor
// that activation shares.

#include "ui/tree/NxStrategyTreeControl.h"

#include "application/NxLumenApp.h"
#include "charts/CSubroutineDoc.h"
#include "core/Linkwire.h"
#include "core/NxTypeMaskWords.h"
#include "core/UiHooks.h"
#include "database/NxDataDude.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnit.h"
#include "items/NxSerialChannel.h"
#include "items/events/NxEventReaction.h"
#include "items/pid/NxPidLoop.h"
#include "strategy/CStrategyDoc.h"
#include "ui/iounits/NxDlgConTRAXL3.h"
#include "ui/iounits/NxDlgConfigureDEX.h"
#include "ui/tree/NxTreeKindMasks.h"

namespace {

constexpr int kModeConfigure = 0;
// The scope codes the variable dialog takes; the Find and Replace windows number their scopes
// differently.
constexpr int kStrategyScopeCode = 0;
constexpr int kSubroutineScopeCode = 3;

} // namespace

// Finds the unit, then the point on the channel, and opens the editor that fits the module or else
// the point's class. Gives -1 when something is missing or a module dialog did the editing, and
// otherwise the result of the point's own editor.
int NxStrategyTreeControl::EditChannel(int unitId, int channel) {
    NxDataDude* database = Database();
    std::unique_ptr<NxLumenItem> unitCopy = FindNodeItem(38, unitId, NxScopeStrategy, -1);
    const auto* unit = dynamic_cast<const NxIoUnit*>(unitCopy.get());
    // A dynamic_cast of null gives null, so this one test covers both a unit that was not found
    // and an item of another class.
    if (!database || !unit || channel < 0)
        return -1;
    // The mask and the id must come from the same unit and channel, as together they select the
    // point in the database.
    const NxTypeMask mask = NxTreeKindMasks::PointMask(*unit, channel);
    std::unique_ptr<NxLumenItem> point;
    database->FindItemById(point, NxTreeKindMasks::PointIdAt(*unit, channel), mask, NxScopeStrategy, -1);
    const auto* channelItem = dynamic_cast<const NxChannelItem*>(point.get());
    if (!channelItem)
        return -1;
    const int pointChannel = channelItem->GetChannel();
    // Channels of these modules are edited in their module's dialog, which asks for no
    // re-selection.
    const int position = unit->GetModuleOfChannel(pointChannel);
    // Decided before the point's class is looked at, so a channel on one of these modules never
    // reaches the editors below.
    switch (NxTreeKindMasks::ModuleCodeAt(*unit, pointChannel)) {
    case NxTreeKindMasks::kPowerModule: {
        NxDlgConTRAXL3 dialog(unitId, position, nullptr);
        dialog.exec();
        return -1;
    }
    case NxTreeKindMasks::kRemotePowerModule: {
        NxDlgConTRAXL3 dialog(unitId, 0, nullptr);
        dialog.exec();
        return -1;
    }
    case NxTreeKindMasks::kMixedModule: {
        // The cast is sound because the dynamic_cast above has already succeeded on this object.
        // Ownership moves to ownCopy, declared before the dialog so that it is destroyed after it.
        auto ownCopy = std::unique_ptr<NxIoUnit>(static_cast<NxIoUnit*>(unitCopy.release()));
        NxDlgConfigureDEX dialog(nullptr, static_cast<int>(NxTreeKindMasks::kMixedModule), position, ownCopy.get());
        dialog.exec();
        return -1;
    }
    default:
        break;
    }
    if (auto* serial = dynamic_cast<NxSerialChannel*>(point.get()))
        return serial->EditWithDialog(unitId, pointChannel);
    if (auto* ioPoint = dynamic_cast<NxIoPoint*>(point.get()))
        return ioPoint->EditPointAtChannel(unitId, pointChannel);
    return -1;
}

// Packs the engine's name and address into one definition text, lets the link layer edit that
// buffer, and unpacks the result into the same engine object.
void NxStrategyTreeControl::ModifyEngine(NxVintraController& engine) {
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return;
    Linkwire& link = app->GetLinkwire();
    // Taken before SetName replaces it; the comparison below needs the earlier name.
    const NxLumenString oldName = engine.GetName();
    char definition[kLwDefinitionSize] = {};
    link.LwMakeDefinition(definition, engine.GetAddress().c_str(), engine.GetName().c_str());
    // A false result leaves the engine, the tree and the document's modified flag untouched.
    if (!link.LwEditEngineDefinition(definition, kLwDefinitionSize))
        return;
    char name[kLwNameSize] = {};
    char address[kLwAddressSize] = {};
    link.LwGetDefinitionName(name, definition);
    link.LwGetDefinitionAddress(address, definition);
    engine.SetName(name);
    engine.SetAddress(address);
    if (engine.GetName() != oldName) {
        // The node shows the engine as the folder's builder does, with its address.
        SetItemText(engine.GetTreeItem(), EngineNodeText(engine));
        // Compared by pointer, not by name: the folder's caption changes only for the active
        // engine itself.
        if (&engine == m_Document.GetActiveController())
            SetEnginesCaption(&engine);
    }
    m_Document.SetModifiedFlag(1);
}

// Engines and variables are handled ahead of the mode test and so open in any mode; units,
// channels, event reactions and PID loops need Configure mode.
void NxStrategyTreeControl::OnModify() {
    NxLumenApp* app = dynamic_cast<NxLumenApp*>(NxGetAppCore());
    if (!app)
        return;
    int unitId = -1;
    // Besides filling unitId, the classification records the node's subroutine scope, which the
    // subroutine branch below relies on.
    const NxTreeItemKind kind = GetItemKind(0, unitId);
    const intptr_t data = GetItemData(GetSelectedItem());
    // Engine nodes hold a pointer in their data, so this id means nothing for them and their
    // branch uses the data itself. Negative data becomes -1.
    const int id = data >= 0 ? static_cast<int>(data) : -1;
    const bool configure = GetMode() == kModeConfigure;

    if (kind == 2) {
        if (auto* engine = reinterpret_cast<NxVintraController*>(data); engine && data > 0)
            ModifyEngine(*engine);
        return;
    }
    if (NxTreeKindMasks::IsStrategyVariableItem(kind) || NxTreeKindMasks::IsSubroutineVariableItem(kind)) {
        const NxTypeMask mask(0, 0, 0, NxTreeKindMasks::VariableFilter(kind), 0);
        VariableUiHooks& hooks = app->GetUiHooks().Variables();
        int resultId = -1;
        if (NxTreeKindMasks::IsStrategyVariableItem(kind)) {
            hooks.RunEditVariableDialog(/*addMode=*/0, id, mask, kStrategyScopeCode, -1, resultId);
        } else if (ShowCurrentSubroutine()) {
            hooks.RunEditVariableDialog(/*addMode=*/0, id, mask, kSubroutineScopeCode, m_nSubroutineScopeId,
                                        resultId);
        }
        return;
    }
    if (!configure)
        return;
    switch (kind) {
    case 38:
        if (std::unique_ptr<NxLumenItem> unit = FindNodeItem(kind, data, NxScopeStrategy, -1))
            if (auto* ioUnit = dynamic_cast<NxIoUnit*>(unit.get()))
                ioUnit->ModifyWithDialog();
        return;
    case 40:
        // For this kind the node's data is a channel number, not an item id; EditChannel looks up
        // the point and rejects -1.
        EditChannel(unitId, id);
        return;
    case 42:
        if (std::unique_ptr<NxLumenItem> item = FindNodeItem(kind, data, NxScopeStrategy, -1))
            if (auto* eventReaction = dynamic_cast<NxEventReaction*>(item.get()))
                eventReaction->EditWithDialog(unitId, eventReaction->GetNumber());
        return;
    case 44:
        if (std::unique_ptr<NxLumenItem> item = FindNodeItem(kind, data, NxScopeStrategy, -1))
            if (auto* loop = dynamic_cast<NxPidLoop*>(item.get()))
                loop->EditWithDialog(unitId, loop->GetPIDIndex());
        return;
    default:
        return;
    }
}
