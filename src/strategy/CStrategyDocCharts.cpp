// The strategy's chart documents: opening a chart by name or id through the chart template and
// tying the folders of its strategy-tree node to the lists of what its instructions use.

#include "strategy/CStrategyDoc.h"

#include "charts/NxChart.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyTree.h"
#include "platform/docview/NxDocTemplate.h"

#include <initializer_list>

namespace {

// Images of the entries under a flowchart's folders.
constexpr int kSubroutineImage = 3;
constexpr int kActionFileImage = 24;
constexpr int kConditionFileImage = 23;
// The item data that marks a chart node's extension-file folder.
constexpr intptr_t kExtensionFileFolderData = 1;

NxTypeMask ChartMask() {
    return NxTypeMask(0, NxChart::kChartKind, 0, 0, 0);
}

struct FolderList {
    NxLumenObjectList<NxLumenObject>* list;
    int image;
};

// A folder with entries: each entry's handle goes to the first member of the lists with the
// entry's text (letter case ignored); members without an entry keep theirs, entries without a
// member stay. An empty folder: an entry per member, the lists one after the other.
void SyncFolder(NxStrategyTree& tree, NxTreeHandle folder, std::initializer_list<FolderList> lists) {
    if (NxTreeHandle entry = tree.GetChildItem(folder)) {
        for (; entry; entry = tree.GetNextSiblingItem(entry)) {
            const NxLumenString text = tree.GetItemText(entry);
            for (const FolderList& each : lists) {
                if (NxLumenObject* member = each.list->FindByName(text)) {
                    member->SetTreeItem(entry);
                    break;
                }
            }
        }
        return;
    }
    NxTreeHandle after = 0; // the first entry goes to the top of the folder
    for (const FolderList& each : lists) {
        for (size_t i = 0; i < each.list->GetCount(); ++i) {
            NxLumenObject& member = *each.list->GetAt(i);
            NxTreeHandle entry =
                tree.InsertEntry(member.GetName(), each.image, member.GetId(), folder, after);
            member.SetTreeItem(entry);
            if (entry)
                after = entry;
        }
    }
}

} // namespace

NxFileName CStrategyDoc::GetChartFile(const NxLumenString& name, const char* extension) const {
    return NxChart::FileInFolder(GetStrategyFolder(), name, extension);
}

CChartDoc* CStrategyDoc::OpenChart(NxLumenString name, int makeVisible) {
    // The name becomes a file name: one that could leave the strategy folder opens nothing.
    const NxFileName path = GetChartFile(name, ".cht");
    if (path.empty())
        return nullptr;
    NxAppDatabase* app = NxGetAppDatabase();
    NxDocTemplate* charts = app ? app->GetChartTemplate() : nullptr;
    if (!charts)
        return nullptr;
    auto* document =
        dynamic_cast<CChartDoc*>(charts->OpenDocumentFile(path.WithNativeSeparators(), makeVisible != 0));
    if (!document)
        return nullptr;
    std::unique_ptr<NxLumenItem> chart;
    app->GetDataDude().FindItemByName(chart, name, ChartMask(), NxScopeStrategy, -1);
    NxStrategyTree* tree = GetStrategyTree();
    if (!chart || !chart->GetTreeItem() || !tree)
        return document;
    const NxTreeHandle first = tree->GetChildItem(chart->GetTreeItem());
    const NxTreeHandle second = first ? tree->GetNextSiblingItem(first) : 0;
    if (!second)
        return document;
    if (tree->GetItemData(first) == kExtensionFileFolderData)
        document->SetTreeFolders(second, first);
    else
        document->SetTreeFolders(first, second);
    SyncExtensionFileTreeItems(*document);
    SyncSubroutineTreeItems(*document);
    return document;
}

CChartDoc* CStrategyDoc::OpenChartById(int chartId, int flag) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return nullptr;
    std::unique_ptr<NxLumenItem> chart;
    app->GetDataDude().FindItemById(chart, chartId, ChartMask(), NxScopeStrategy, -1);
    return chart ? OpenChart(chart->GetName(), flag) : nullptr;
}

void CStrategyDoc::SyncSubroutineTreeItems(NxFlowchartDocument& document) {
    NxStrategyTree* tree = GetStrategyTree();
    if (tree && document.GetSubroutineFolder())
        SyncFolder(*tree, document.GetSubroutineFolder(),
                   {{&document.GetUsedSubroutines(), kSubroutineImage}});
}

void CStrategyDoc::SyncSubroutineTreeItems(NxFlowchartDocumentSeam& subroutine) {
    if (auto* document = dynamic_cast<NxFlowchartDocument*>(&subroutine))
        SyncSubroutineTreeItems(*document);
}

void CStrategyDoc::SyncExtensionFileTreeItems(NxFlowchartDocument& document) {
    NxStrategyTree* tree = GetStrategyTree();
    if (tree && document.GetExtensionFileFolder())
        SyncFolder(*tree, document.GetExtensionFileFolder(),
                   {{&document.GetUsedActionFiles(), kActionFileImage},
                    {&document.GetUsedConditionFiles(), kConditionFileImage}});
}
