// What the strategy document keeps for the build and the debugger: clearing breakpoint slots,
// the Powerup chart of a new strategy, deleting a chart with its files, the deleted items of a
// save, and the charts' online-change state.

#include "strategy/CStrategyDoc.h"

#include "charts/NxChart.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxFlowchartDocument.h"
#include "charts/NxInstructionBlock.h"
#include "charts/NxScriptBlock.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "items/NxDeletedItemList.h"
#include "platform/docview/NxDocTemplate.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxNoCase.h"
#include "strategy/NxBreakpointPlace.h"
#include "strategy/NxDebugDudeSeam.h"

#include <QFile>

namespace {

constexpr int kStringRefCountAboveZero = 232;
constexpr int kStringPowerup = 374;
constexpr int kStringPowerupNotDeleted = 2111;
constexpr int kStringConfirmDeleteChart = 2114;

const NxTypeMask kCharts(0, NxChart::kChartKind, 0, 0, 0);

// Gives null as long as there is no application database, so each caller tests the result before
// using it.
NxDataDude* Database() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? &app->GetDataDude() : nullptr;
}

// Copies of every chart item, in database order.
std::vector<std::unique_ptr<NxChart>> ChartItems() {
    // The charts are cloned into a list of their own, so a caller such as DiscardOnlineChanges can
    // write items back to the database without disturbing a walk that is still under way.
    std::vector<std::unique_ptr<NxChart>> charts;
    NxDataDude* database = Database();
    if (!database)
        return charts;
    std::unique_ptr<NxLumenItem> item;
    database->GetFirstItem(item, kCharts, NxScopeStrategy, -1, /*typeTest=*/0);
    while (item) {
        // Clone hands back an owning base pointer. The static cast relies on the dynamic_cast just
        // before it, and release() passes the ownership on to the vector's entry.
        if (auto* chart = dynamic_cast<NxChart*>(item.get()))
            charts.emplace_back(static_cast<NxChart*>(chart->Clone().release()));
        database->GetNextItem(item, kCharts, NxScopeStrategy, -1, /*typeTest=*/0);
    }
    return charts;
}

// Clears the marks of the block in an open document's scope and repaints it there.
void ClearBlockMarks(const NxBreakpointPlace& place, int blockId) {
    // A place names a scope by kind and id. If the block is not found there, or is no instruction
    // block, nothing is changed and nothing is repainted.
    NxDataDude* database = Database();
    NxDataDude::GraphicCopy graphic;
    if (!database || !database->FindGraphicById(graphic, blockId, place.scopeKind, place.scopeId) || !graphic)
        return;
    auto* block = dynamic_cast<NxInstructionBlock*>(graphic.get());
    if (!block)
        return;
    // The lookup fills a local copy, so clearing the marks has no effect on the document until
    // StoreGraphicIn writes the block back into the same scope.
    block->ClearBreakpoints();
    NxFlowchartDocument::StoreGraphicIn(*block, place.scopeKind, place.scopeId,
                                        NxFlowchartDocument::editRedraws);
    // Comes after the store, because the store asks for the redraw that this call carries out.
    place.document->FlushUpdateRegion();
}

} // namespace

// ---- Breakpoint slots ----

void CStrategyDoc::ClearBreakpoints(int ownerId, int flags) {
    // Bit 0x1 of flags clears the document's slots and bit 0x2 clears the debug engine's
    // breakpoints, so 3 does both. ownerId narrows the slots alone: with 7, a slot whose
    // flowchartId is 9 is left as it is, while -1 takes the slots of all flowcharts. A record of
    // kind 0 is an empty slot.
    for (int slot = 0; slot < kBreakpointSlots; ++slot) {
        // Taken by value, because FreeBreakpoint gives up the slot while the record's flowchart
        // and block are still needed to find the open documents that show the mark.
        const NxBreakpointRecord record = m_Breakpoints[slot];
        if (record.kind == 0 || (ownerId != -1 && record.flowchartId != ownerId) || !(flags & 0x1))
            continue;
        FreeBreakpoint(slot);
        for (const NxBreakpointPlace& place : NxFindBreakpointPlaces(*this, record))
            ClearBlockMarks(place, record.blockId);
    }
    if ((flags & 0x2) && m_pDebugDude)
        m_pDebugDude->ClearAllBreakpoints(0);
}

// Builds a record from the arguments and lets FindBreakpoint compare it with the slots. The search
// answers with a slot index, so 0 is a hit and a negative number means not set.
int CStrategyDoc::IsBreakpointSet(int line, int blockId, int ownerId) const {
    NxBreakpointRecord record;
    record.kind = 2;
    record.flowchartId = ownerId;
    record.blockId = blockId;
    record.extra = line;
    return FindBreakpoint(record) >= 0 ? 1 : 0;
}

// ---- Charts ----

CChartDoc* CStrategyDoc::CreateChartDocument(int) {
    // The document is opened hidden and without a path, and the id passed in is not applied to it.
    // CreatePowerupChart therefore sets the id, the scope and the path itself.
    NxAppDatabase* app = NxGetAppDatabase();
    NxDocTemplate* charts = app ? app->GetChartTemplate() : nullptr;
    return charts ? dynamic_cast<CChartDoc*>(charts->OpenDocumentFile(std::string(), false)) : nullptr;
}

// Takes the strategy's path as an argument and puts the chart file into that path's folder,
// instead of asking the document for its own folder. Returns 0 if there is no database or no chart
// document could be made.
int CStrategyDoc::CreatePowerupChart(const NxFileName& strategyPath) {
    NxDataDude* database = Database();
    if (!database)
        return 0;
    NxChart chart;
    chart.SetName(NxStrings::Get(kStringPowerup));
    int id = 0;
    database->AllocateItemId(id, kCharts, NxScopeStrategy, -1);
    chart.SetId(id);
    chart.m_bOpen = 1;
    // The document is made before the item is added, so a failure here leaves no chart in the
    // database that lacks a document.
    CChartDoc* document = CreateChartDocument(id);
    if (!document)
        return 0;
    database->AddItem(chart, this, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0);
    // The document needs its id before the scope is added, since the scope ties that same id to
    // the document and graphics are later looked up by it.
    document->SetId(id);
    database->AddScope(chart.GetName(), NxScopeChart, id, document);
    const NxFileName path = NxChart::FileInFolder(strategyPath.GetFolder(), chart.GetName(), ".cht");
    document->SetPathName(path);
    document->OnSaveDocument(path);
    return 1;
}

// All refusals come first: missing chart, unusable file name, the Powerup chart, a chart still
// referred to, and the user's no. Each returns 0 with nothing changed. After the user's yes there
// is no further way out, and the steps below depend on their order.
int CStrategyDoc::DeleteChart(int chartId) {
    NxDataDude* database = Database();
    NxAppDatabase* app = NxGetAppDatabase();
    if (!database || !app)
        return 0;
    std::unique_ptr<NxLumenItem> item;
    database->FindItemById(item, chartId, kCharts, NxScopeStrategy, -1);
    if (!item)
        return 0;
    const NxLumenString name = item->GetName();
    // The chart's files go with it: a name that may not become a file name deletes nothing.
    const NxFileName chartFile = GetChartFile(name, ".cht");
    const NxFileName compiledFile = GetChartFile(name, ".ccd");
    if (chartFile.empty() || compiledFile.empty()) {
        NxMessageBox(NxChart::InvalidNameText(name), MB_OK | MB_ICONSTOP);
        return 0;
    }
    // Compared without regard to letter case, so a chart named "POWERUP" is protected as well when
    // the string reads "Powerup".
    if (NxEqualsNoCase(name, NxStrings::Get(kStringPowerup))) {
        NxMessageBox(NxStrings::Get(kStringPowerupNotDeleted), MB_OK | MB_ICONSTOP);
        return 0;
    }
    if (item->GetReferenceCount() > 0) {
        NxMessageBox(NxStrings::Get(kStringRefCountAboveZero), MB_OK | MB_ICONSTOP);
        return 0;
    }
    if (NxMessageBox(NxStrings::Get(kStringConfirmDeleteChart), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;

    // The graphics are read through the chart's scope below, so a chart that is not open yet is
    // opened first, with 0 to keep it hidden. The document may still be null afterwards, which is
    // why closing it is conditional.
    auto* document = dynamic_cast<CChartDoc*>(app->FindChartDoc(chartId));
    if (!document)
        document = OpenChartById(chartId, 0);

    // Every graphic gives up what it refers to, then leaves the database.
    std::vector<int> graphicIds;
    {
        // This walk collects ids and releases references; removal waits for the second loop,
        // because taking graphics out during the walk would pull the position from under
        // GetNextGraphic.
        NxDataDude::GraphicCopy graphic;
        database->GetFirstGraphic(graphic, NxScopeChart, chartId);
        while (graphic) {
            graphicIds.push_back(graphic->GetId());
            // Script blocks have their own way to update counts and are tested first. Continue
            // blocks are instruction blocks by type but are left out of the count update.
            if (auto* script = dynamic_cast<NxScriptBlock*>(graphic.get()))
                script->UpdateRefCounts(0, nullptr);
            else if (auto* block = dynamic_cast<NxInstructionBlock*>(graphic.get());
                     block && !dynamic_cast<NxContinueBlock*>(block))
                block->UpdateReferenceCounts(0);
            database->GetNextGraphic(graphic, NxScopeChart, chartId);
        }
    }
    for (int graphicId : graphicIds) {
        NxDataDude::GraphicCopy removed;
        database->RemoveGraphic(removed, graphicId, NxScopeChart, chartId);
    }
    std::unique_ptr<NxLumenItem> removed;
    // Ownership of the chart item passes to the local pointer, which destroys it when the function
    // ends.
    database->RemoveItem(removed, chartId, kCharts, this, /*treeFlag=*/1, NxScopeStrategy, -1);
    if (document)
        CloseBuildDocument(*document);

    // A file that does not exist only makes the call return false, and the result is not looked
    // at, so a chart without a compiled file is deleted in the same way.
    QFile::remove(chartFile.ToNativePath());
    QFile::remove(compiledFile.ToNativePath());

    // The scope goes once its graphics are out and the document is closed. The chart's references
    // are then dropped from both the database and the deleted items, and the chart leaves the
    // changed list, so that a later save does not count references of a chart that is gone.
    database->RemoveScope(NxScopeChart, chartId);
    database->RemoveDocumentReferences(chartId);
    m_pDeletedItems->RemoveDocumentReferencesOfAll(chartId);
    RemoveChangedChart(chartId);

    SetTagsNeedCompiling(1);
    SetModifiedFlag(1);
    // The chart's files are already off the disk, so the rest of the strategy is saved at once to
    // agree with them.
    app->OnFileSaveAll();
    return 1;
}

// Does nothing if the active document is not a chart.
void CStrategyDoc::DeleteActiveChart() {
    NxAppDatabase* app = NxGetAppDatabase();
    if (const auto* chart = app ? dynamic_cast<const CChartDoc*>(app->GetActiveDocument()) : nullptr)
        DeleteChart(chart->GetId());
}

void CStrategyDoc::ClearDeletedItems() {
    m_pDeletedItems->DeleteAll();
}

// ---- Online-change state ----

void CStrategyDoc::DiscardOnlineChanges() {
    if (NxDataDude* database = Database()) {
        for (std::unique_ptr<NxChart>& chart : ChartItems()) {
            // Tested before the flag is cleared below: a chart that was changed online must be
            // compiled again, while other charts keep the compile flag they had.
            if (chart->m_bOnlineChange)
                chart->m_bNeedsCompile = 1;
            chart->m_bOnlineChange = 0;
            chart->m_nUnstored = {};
            // ChartItems returned clones, so the new state has to be written back for each chart.
            database->UpdateItem(*chart, nullptr, /*treeFlag=*/0, NxScopeStrategy, -1, /*scriptFlag=*/0,
                                 /*forceFlag=*/0);
        }
    }
    // Reset even if there was no database to update.
    m_bOnlineChangesPending = 0;
}

// Counts the changes that online change does not cover. A chart with m_bNeedsCompile 1 and
// m_bOnlineChange 1 does not count; after DiscardOnlineChanges the same chart has 1 and 0 and
// does. Tags that need compiling count unless online changes are pending.
int CStrategyDoc::HasConfigureModeChanges() const {
    if (GetTagsNeedCompiling() && !m_bOnlineChangesPending)
        return 1;
    for (const std::unique_ptr<NxChart>& chart : ChartItems())
        if (chart->m_bNeedsCompile && !chart->m_bOnlineChange)
            return 1;
    return 0;
}
