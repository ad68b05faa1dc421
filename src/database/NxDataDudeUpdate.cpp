// The item update: writing an edited copy back into the stored item, in place or by
// re-insertion, and retyping the chart references of an item whose kind changed.

#include "database/NxDataDude.h"

#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxFlowchartDocumentSeam.h"
#include "database/NxItemCopyTable.h"
#include "database/NxScriptBlockReferences.h"
#include "database/NxStrategyDocumentSeam.h"
#include "database/NxStrategyTree.h"
#include "platform/text/NxFormat.h"

using namespace NxTypeMaskWords;

int NxDataDude::UpdateItem(NxLumenItem& edited, NxStrategyDocumentSeam* document, int treeFlag, int kind,
                           int scopeId, int scriptFlag, int forceFlag) {
    // The list is the one of the edited item's kind, so an item whose new kind belongs to
    // another list is not found.
    std::unique_ptr<NxLumenItem> storedBeforeRetyping;
    {
        auto lock = Lock();
        ItemList* list = FindList(edited.GetTypeMask(), kind, scopeId);
        NxLumenItem* stored = list ? list->FindById(edited.GetId()) : nullptr;
        if (!stored)
            return 0;
        if (stored->GetTypeMask() != edited.GetTypeMask())
            storedBeforeRetyping = Copy(stored);
    }
    const bool kindChanged = storedBeforeRetyping != nullptr;
    // Charts are opened, saved and closed here: no lock is held meanwhile.
    if (kindChanged) {
        std::vector<int> passedOver;
        RetypeItemReferences(*storedBeforeRetyping, edited.GetTypeMask(), &passedOver);
        ReportChartsNotRetyped(*storedBeforeRetyping, passedOver);
    }

    auto lock = Lock();
    ItemList* list = FindList(edited.GetTypeMask(), kind, scopeId);
    NxLumenItem* stored = list ? list->FindById(edited.GetId()) : nullptr;
    if (!stored)
        return 0;
    if (forceFlag)
        treeFlag = 1;
    const bool strategyGroup =
        kind == NxScopeStrategy && edited.GetTypeMask() == NxTypeMask(0, kEventReactionGroup, 0, 0, 0);
    const bool candidate = treeFlag || kindChanged || strategyGroup;
    const bool renamed = stored->GetName() != edited.GetName();
    if (candidate && (renamed || kindChanged || forceFlag))
        return Reinsert(*list, edited, *stored, document, treeFlag, kind, scopeId, scriptFlag);
    const int copied = CopyInPlace(*list, *stored, edited);
    NoteDocumentReferences(kind, *list, *stored);
    return copied;
}

int NxDataDude::CopyInPlace(ItemList& list, NxLumenItem& stored, const NxLumenItem& edited) {
    const std::optional<NxItemCopyTable::Row> row = NxItemCopyTable::FindRow(stored, edited);
    if (!row)
        return 0;
    if (stored.GetName() == edited.GetName()) {
        row->copy(stored, edited);
        MarkChanged(list, stored);
        return 1;
    }
    // The name is the list's sort key: a renamed item copied where it stands would be out of
    // order, and the name lookups, which stop at the first greater name, would miss it. The
    // item leaves the list while it changes and goes back where its new name sorts; its tree
    // node and the scripts are left alone.
    std::unique_ptr<NxLumenItem> own = list.RemoveById(stored.GetId());
    if (own.get() != &stored) {
        // Another item holds the id ahead of it (damaged data): leave the list as it was.
        if (own)
            list.Add(std::move(own));
        row->copy(stored, edited);
        MarkChanged(list, stored);
        return 1;
    }
    row->copy(*own, edited);
    MarkChanged(list, *own);
    list.Add(std::move(own));
    return 1;
}

int NxDataDude::Reinsert(ItemList& list, NxLumenItem& edited, NxLumenItem& stored,
                         NxStrategyDocumentSeam* document, int treeFlag, int kind, int scopeId,
                         int scriptFlag) {
    treeFlag = treeFlag ? TreeFlagFor(stored, document, treeFlag) : 0;
    const bool searchScripts = ScriptSearchWhenRenaming();
    const int id = stored.GetId();
    const NxLumenString oldName = stored.GetName();
    // The old references go under the old name, before the item leaves its list.
    if (searchScripts && scriptFlag)
        m_pScriptReferences->UpdateScriptBlockReferences(stored, 0, kind, scopeId);

    NxStrategyTree* tree = document ? document->GetStrategyTree() : nullptr;
    std::unique_ptr<NxLumenItem> removed = list.RemoveByIdAndTreeItem(id, tree, treeFlag);
    ForgetDocumentReferences(removed.get());
    // The new stored item takes over the references exactly (folding the total into the own
    // count while the copy holds per-document entries would count those twice).
    if (removed)
        edited.CopyReferencesFrom(*removed);

    if (oldName != edited.GetName()) {
        if (searchScripts)
            m_pScriptReferences->RenameItemInScriptBlocks(oldName, edited.GetName(), kind, scopeId);
        if (document)
            document->SetRenamedItemFlag(1);
    }
    // The insertion counts the script references again, now under the new name.
    AddItem(edited, document, treeFlag, kind, scopeId, searchScripts ? scriptFlag : 0);
    return 1;
}

void NxDataDude::ReportChartsNotRetyped(const NxLumenItem& item, const std::vector<int>& chartIds) {
    if (chartIds.empty())
        return;
    NxLumenString names;
    for (int chartId : chartIds) {
        std::unique_ptr<NxLumenItem> chart;
        FindItemById(chart, chartId, NxTypeMask(0, kChart, 0, 0, 0), NxScopeStrategy, -1);
        names += "\n    " + (chart ? chart->GetName() : NxLumenString(NxFormat("(chart id %d)", chartId)));
    }
    // Our own text: the user must know which charts still hold the item's old kind.
    NxMessageBox(NxFormat("The type of \"%s\" changed, but these charts could not be opened and still use "
                          "its old type:%s",
                          item.GetName().c_str(), names.c_str()),
                 MB_OK | MB_ICONWARNING);
}

int NxDataDude::RetypeItemReferences(const NxLumenItem& item, NxTypeMask newMask,
                                     std::vector<int>* notRetyped) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return 0;
    NxStrategyDocumentSeam* strategy = app->GetStrategyDoc();
    const NxTypeMask chartMask(0, kChart, 0, 0, 0);
    int changed = 0;
    std::unique_ptr<NxLumenItem> chart;
    GetFirstItem(chart, chartMask, NxScopeStrategy, -1, 0);
    while (chart) {
        const int chartId = chart->GetId();
        NxFlowchartDocumentSeam* chartDocument = app->FindChartDoc(chartId);
        bool openedHere = false;
        if (!chartDocument && strategy) {
            chartDocument = strategy->OpenChartById(chartId, 0);
            openedHere = chartDocument != nullptr;
        }
        // A chart that cannot be had is passed over, so that the others still follow the kind.
        if (!chartDocument) {
            if (notRetyped)
                notRetyped->push_back(chartId);
        } else {
            if (chartDocument->RetypeItemReferences(item, newMask)) {
                chartDocument->SetModifiedFlag(1);
                chartDocument->SetNeedsCompile(1);
                changed = 1;
            }
            if (openedHere) {
                const NxFileName path = chartDocument->GetPathName();
                chartDocument->OnSaveDocument(path);
                chartDocument->OnCloseDocument();
            }
        }
        // By id: the walk survives the writes the documents made.
        GetItemAfter(chart, chartId, chartMask, NxScopeStrategy, -1, 0);
    }
    return changed;
}
