// The strategy database's listings and fills: the cross-reference listing of a scope, the item
// pickers' combo boxes and the workspace-tree nodes of a subroutine's items.

#include "core/NxSubroutineParameters.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "database/NxStrategyTree.h"

int NxDataDude::PrintCrossReference(NxRichTextDocument& report, ProgressWindow* progress, int kind,
                                    int scopeId) {
    auto lock = Lock();
    NxItemListsManager* lists = GetScopeItemLists(kind, scopeId);
    return lists ? lists->PrintCrossReference(report, progress) : 0;
}

int NxDataDude::FillComboWithItems(NxTypeMask filter, NxItemDataList& combo, int includePointers,
                                   NxItemTypeArrays* arrays, int kind, int scopeId, int scopeOnly,
                                   uint32_t unitKindsLow, uint32_t unitKindsHigh) {
    auto lock = Lock();
    NxItemListsManager* lists = GetScopeItemLists(kind, scopeId);
    if (!lists)
        return 0;
    const uint64_t requiredUnitKinds = (static_cast<uint64_t>(unitKindsHigh) << 32) | unitKindsLow;
    int filled = lists->FillComboWithItems(filter, combo, includePointers, arrays, requiredUnitKinds);
    // A chart's pickers offer the strategy's items after the chart's own literals.
    if (kind == NxScopeChart && !scopeOnly &&
        FillComboWithItems(filter, combo, includePointers, arrays, NxScopeStrategy, -1, scopeOnly,
                           unitKindsLow, unitKindsHigh))
        filled = 1;
    return filled;
}

void NxDataDude::FillStrategyTree(NxStrategyDocumentSeam* document, int kind, int scopeId) {
    using namespace NxTypeMaskWords;
    auto lock = Lock();
    NxItemListsManager* lists = GetScopeItemLists(kind, scopeId);
    NxStrategyTree* tree = document ? document->GetStrategyTree() : nullptr;
    if (!lists || !tree)
        return;

    const NxTypeMask literals(0, 0, 0, kNumericLiterals | kStringLiterals, 0);
    for (int index = 0; index < lists->GetCount(); ++index) {
        ItemList& list = *lists->GetAt(index);
        for (NxLumenItem* item = list.GetFirst(); item; item = list.GetNext()) {
            if (item->GetTypeMask().Intersects(literals) || item->GetId() < 0)
                continue;
            tree->InsertItem(1, *item, kind, scopeId);
            // The tree may have walked the list: go on behind the item.
            list.SetCursorTo(item, 0);
        }
    }

    // The parameters (ids below -1) in the order the subroutine declares them; their nodes are
    // made from copies, so the stored parameters keep no node.
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return;
    if (const NxSubroutineParameters* parameters = app->FindSubroutineParameters(scopeId)) {
        for (int index = 0; index < parameters->GetParameterCount(); ++index) {
            std::unique_ptr<NxLumenItem> parameter;
            FindParameterByName(parameter, parameters->GetParameterName(index), kind, scopeId);
            if (parameter)
                tree->InsertItem(1, *parameter, kind, scopeId);
        }
    }
    if (NxFlowchartDocumentSeam* subroutine = app->FindSubroutineDoc(scopeId))
        document->SyncSubroutineTreeItems(*subroutine);
}
