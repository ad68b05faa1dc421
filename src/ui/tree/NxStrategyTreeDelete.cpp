// The workspace tree's Delete command: the checks of the selected node's kind, then the object
// behind it leaves the strategy (a stored item through NxStrategyItemDeletion, which keeps the
// documents and the public-access representations in step).

#include "ui/tree/NxStrategyTreeControl.h"

#include "application/NxLumenApp.h"
#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxControllerList.h"
#include "database/NxDataDude.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitDeletion.h"
#include "platform/strings/NxStrings.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxIncludedInstructions.h"
#include "strategy/NxStrategyItemDeletion.h"
#include "ui/tree/NxTreeKindMasks.h"

namespace {

// Classifies the selected node and routes it by kind: engines, included subroutines, charts and
// I/O units have paths of their own, while variables, channels, E/Rs and PIDs share
// DeleteStoredItem. GetItemKind has to run first, because it also fills unitId and
// m_nSubroutineScopeId, which the shared path uses as owner and scope. On the engine, subroutine
// and shared paths the tree node goes after the object behind it, so a refusal leaves the node
// standing.
constexpr int kReferencedText = 232;
constexpr const char* kModuleChannelText = "This channel can only be removed from the module dialog.";
constexpr const char* kRemoteModuleChannelText = "This channel can only be removed from the I/O Unit dialog.";

// The kinds whose references the start-up option may overrule.
bool OptionMayAllow(int kind) {
    // Covers the children of the strategy's variable and table folders, and channels (40). E/Rs
    // (42) and PIDs (44) fall to the default, so with the option set a referenced numeric variable
    // (30) can go while a referenced E/R is still refused.
    switch (kind) {
    case 30:
    case 32:
    case 34:
    case 36:
    case 40:
    case 46:
    case 48:
    case 54:
        return true;
    default:
        return false;
    }
}

bool IsCommonPathKind(int kind) {
    return NxTreeKindMasks::IsStrategyVariableItem(kind) || NxTreeKindMasks::IsSubroutineVariableItem(kind) ||
           kind == 40 || kind == 42 || kind == 44;
}

} // namespace

void NxStrategyTreeControl::OnDeleteItem() {
    int unitId = -1;
    const NxTreeItemKind kind = GetItemKind(0, unitId);
    const NxTreeHandle node = GetSelectedItem();
    const intptr_t data = GetItemData(node);
    switch (kind) {
    case 2:
        DeleteEngine(node, reinterpret_cast<NxVintraController*>(data));
        return;
    case 4:
        DeleteIncludedSubroutine(node);
        return;
    case 23:
        OnDeleteChart();
        return;
    case 38:
        // Whether the unit may go is decided before any of its groups or channels is removed.
        if (data >= 0 &&
            NxIoUnitDeletion::DeleteUnit(static_cast<int>(data)) == NxIoUnitDeletion::Result::referenced)
            NxMessageBox(NxStrings::Get(kReferencedText), MB_OK | MB_ICONEXCLAMATION);
        return;
    default:
        // A channel's node is known to the tree only: the database cannot delete it.
        if (IsCommonPathKind(kind) && data >= 0 && DeleteStoredItem(kind, data, unitId) && IsItem(node))
            DeleteItem(node);
        return;
    }
}

void NxStrategyTreeControl::DeleteEngine(NxTreeHandle node, NxVintraController* engine) {
    NxControllerList* engines = m_Document.GetControllerList();
    if (!engines)
        return;
    // The returned pointer keeps the engine alive to the end of this method, so it still exists
    // while the active controller and the caption are switched away from it.
    std::unique_ptr<NxVintraController> removed = engines->Remove(engine);
    if (!removed)
        return;
    // The first engine left in the list becomes the active one; with an empty list null is passed
    // on to the document and the caption.
    NxVintraController* active = engines->GetCount() > 0 ? engines->GetAt(0) : nullptr;
    m_Document.SetActiveController(active);
    SetEnginesCaption(active);
    m_Document.ResetPortKinds();
    DeleteItem(node);
    m_Document.SetModifiedFlag(1);
}

void NxStrategyTreeControl::DeleteIncludedSubroutine(NxTreeHandle node) {
    CStrategyDoc::FileList& files = m_Document.GetIncludedSubroutineFiles();
    const auto* entry = reinterpret_cast<const NxLumenObject*>(GetItemData(node));
    bool listed = false;
    // The node's data is compared as a bare address and is not dereferenced until the list is
    // known to hold it.
    for (size_t index = 0; index < files.GetCount() && !listed; ++index)
        listed = files.GetAt(index) == entry;
    if (!listed)
        return;
    // The path is built before RemoveByName, since entry belongs to the list being changed. If
    // RemoveInstructionFile refuses, list and node stay as they are.
    const NxFileName path(entry->GetName());
    if (!NxIncludedInstructions::RemoveInstructionFile(NxIncludedInstructions::ownerStrategy, -1, path,
                                                       /*force=*/0))
        return;
    files.RemoveByName(path);
    DeleteItem(node);
    m_Document.SetModifiedFlag(1);
}

bool NxStrategyTreeControl::DeleteStoredItem(int kind, intptr_t data, int unitId) {
    NxDataDude* database = Database();
    NxLumenApp* app = dynamic_cast<NxLumenApp*>(NxGetAppCore());
    if (!database || !app)
        return false;
    const bool inSubroutine = NxTreeKindMasks::IsSubroutineVariableItem(kind);
    const int scopeKind = inSubroutine ? NxScopeSubroutine : NxScopeStrategy;
    // This scope id was left behind by the GetItemKind call in OnDeleteItem for the same node.
    const int scopeId = inSubroutine ? m_nSubroutineScopeId : -1;
    int id = static_cast<int>(data);
    NxTypeMask mask = NxTreeKindMasks::ItemMask(kind);
    if (kind == 40) {
        std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(unitId);
        if (!unit)
            return false;
        switch (NxTreeKindMasks::ModuleCodeAt(*unit, id)) {
        case NxTreeKindMasks::kPowerModule:
            NxMessageBox(kModuleChannelText, MB_OK);
            return false;
        case NxTreeKindMasks::kRemotePowerModule:
            NxMessageBox(kRemoteModuleChannelText, MB_OK);
            return false;
        default:
            break;
        }
        // For a channel, id holds the channel number up to here. The mask has to be taken first,
        // because the next line replaces that number with the id of the point.
        mask = NxTreeKindMasks::PointMask(*unit, id);
        id = NxTreeKindMasks::PointIdAt(*unit, id);
    }

    std::unique_ptr<NxLumenItem> item;
    database->FindItemById(item, id, mask, scopeKind, scopeId);
    if (!item)
        return false;
    const bool optionAllows =
        app->GetStartupParameters().allowDeletingReferencedItems == 1 && OptionMayAllow(kind);
    if (!optionAllows && item->GetReferenceCount() > 0) {
        NxMessageBox(NxStrings::Get(kReferencedText), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    item.reset();

    // GetItemKind may leave the id of an unrelated unit in unitId when the node is not below a
    // unit, so it is passed on for these three kinds and replaced by -1 otherwise.
    const bool unitItem = kind == 40 || kind == 42 || kind == 44;
    return NxStrategyItemDeletion::Delete(m_Document, id, mask, scopeKind, scopeId, unitItem ? unitId : -1);
}
