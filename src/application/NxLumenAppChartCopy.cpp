// Chart > Copy: a new chart of the open strategy holding a copy of an existing chart's local
// literals and graphics, with the references the copied blocks make counted again.

#include "application/NxLumenApp.h"

#include "application/NxChartCopyDialog.h"
#include "charts/CChartDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxChart.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxScriptBlock.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "strategy/CStrategyDoc.h"

#include <algorithm>
#include <vector>

namespace {

namespace words = NxTypeMaskWords;

const NxTypeMask kCharts(0, NxChart::kChartKind, 0, 0, 0);
const NxTypeMask kNumericLiterals(0, 0, 0, words::kNumericLiterals, 0);
const NxTypeMask kStringLiterals(0, 0, 0, words::kStringLiterals, 0);

// Copies the items of one kind from the source chart scope into the new one, keeping their
// ids; the new list then hands out ids from one above the largest copied (1 when none).
void CopyLiterals(NxDataDude& database, NxTypeMask mask, int sourceId, int newId) {
    int largest = 0;
    std::unique_ptr<NxLumenItem> item;
    database.GetFirstItem(item, mask, NxScopeChart, sourceId, /*typeTest=*/0);
    while (item) {
        database.AddItem(*item, nullptr, /*treeFlag=*/0, NxScopeChart, newId, /*scriptFlag=*/0);
        largest = std::max(largest, item->GetId());
        database.GetNextItem(item, mask, NxScopeChart, sourceId, /*typeTest=*/0);
    }
    database.SetNextItemId(largest, mask, NxScopeChart, newId);
}

// The source scope's graphics in database order, taken before the new scope is written.
std::vector<std::unique_ptr<NxLumenGraphic>> SourceGraphics(NxDataDude& database, int sourceId) {
    std::vector<std::unique_ptr<NxLumenGraphic>> graphics;
    std::unique_ptr<NxLumenGraphic> graphic;
    database.GetFirstGraphic(graphic, NxScopeChart, sourceId);
    while (graphic) {
        graphics.push_back(std::move(graphic));
        database.GetNextGraphic(graphic, NxScopeChart, sourceId);
    }
    return graphics;
}

// Stores a copy of every graphic in the new scope, each block owned by the new chart and its
// references counted again; answers the largest graphic id (-1 when there was none). A
// continue block's target is looked up in the new scope, so a target copied later gets no
// reference from it.
int CopyGraphics(NxDataDude& database, int sourceId, int newId) {
    int largest = -1;
    for (const std::unique_ptr<NxLumenGraphic>& graphic : SourceGraphics(database, sourceId)) {
        if (auto* block = dynamic_cast<NxInstructionBlock*>(graphic.get()))
            block->SetOwnerId(newId);
        if (dynamic_cast<NxActionBlock*>(graphic.get()) || dynamic_cast<NxConditionBlock*>(graphic.get()))
            static_cast<NxInstructionBlock&>(*graphic).UpdateReferenceCounts(1);
        else if (auto* script = dynamic_cast<NxScriptBlock*>(graphic.get()))
            script->UpdateRefCounts(1, nullptr);
        else if (auto* continueBlock = dynamic_cast<NxContinueBlock*>(graphic.get()))
            continueBlock->UpdateTargetReference(/*remove=*/0);
        database.AddGraphic(*graphic, NxScopeChart, newId);
        largest = std::max(largest, graphic->GetId());
    }
    return largest;
}

} // namespace

void NxLumenApp::OnChartCopy() {
    CStrategyDoc* strategy = GetStrategyDoc();
    if (!strategy)
        return;
    NxLumenString sourceName;
    NxLumenString name;
    NxLumenString description;
    if (NxChartCopyDialog::Get().Run(sourceName, name, description) != 1)
        return;
    const NxFileName path = strategy->GetChartFile(name, ".cht");
    if (path.empty()) {
        NxMessageBox(NxChart::InvalidNameText(name), MB_OK | MB_ICONSTOP);
        return;
    }
    NxDataDude& database = GetDataDude();
    std::unique_ptr<NxLumenItem> found;
    database.FindItemByName(found, sourceName, kCharts, NxScopeStrategy, -1);
    auto* source = dynamic_cast<NxChart*>(found.get());
    if (!source)
        return;

    // The database must hold the chart as the user sees it: a closed chart is read in, an
    // open one gets its selected blocks' edits written back.
    if (!source->m_bOpen) {
        // Without its file the chart's graphics and literals are nowhere: nothing to copy.
        if (!strategy->OpenChart(sourceName, /*makeVisible=*/1))
            return;
    } else if (CChartDoc* sourceDocument = FindChartDoc(source->GetId())) {
        sourceDocument->ClearSelection();
    }

    std::unique_ptr<NxLumenItem> copy = source->Clone();
    auto& clone = static_cast<NxChart&>(*copy);
    int newId = 0;
    database.AllocateItemId(newId, kCharts, NxScopeStrategy, -1);
    clone.SetId(newId);
    clone.m_bOpen = 1;
    clone.SetName(name);
    clone.SetDescription(description);
    clone.SetRefCount(0);

    auto* document = dynamic_cast<CChartDoc*>(GetChartTemplate()->OpenDocumentFile(std::string(), true));
    if (document) {
        document->SetId(newId);
        document->SetPathName(path);
        database.AddScope(name, NxScopeChart, newId, document);
        database.AddItem(clone, strategy, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0);
        // The source's start block takes the place of the one the new document made.
        std::unique_ptr<NxLumenGraphic> startBlock;
        database.RemoveGraphic(startBlock, 0, NxScopeChart, newId);

        CopyLiterals(database, kNumericLiterals, source->GetId(), newId);
        CopyLiterals(database, kStringLiterals, source->GetId(), newId);
        document->SetNextGraphicId(CopyGraphics(database, source->GetId(), newId) + 1);
        document->SetNeedsCompile(1);
        document->SetModifiedFlag(1);
        OnFileSaveAll();
    }

    strategy->SetModifiedFlag(1);
    strategy->SetNeedsCompile(1);
    strategy->SaveStrategy();
}
