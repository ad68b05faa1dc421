/*
 * Resolves a breakpoint's owner id to the open documents that show its block. A chart id leads
 * straight to one document. A subroutine id leads through the strategy's entry to a file name,
 * which is then matched against the open subroutine documents, so several places can come back.
 */
#include "strategy/NxBreakpointPlace.h"

#include "charts/CSubroutineDoc.h"
#include "core/NxAppCore.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/docview/NxDocTemplate.h"
#include "strategy/CStrategyDoc.h"

std::vector<NxBreakpointPlace> NxFindBreakpointPlaces(CStrategyDoc& strategy,
                                                      const NxBreakpointRecord& record) {
    std::vector<NxBreakpointPlace> places;
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app || record.kind == 0 || record.flowchartId == -1)
        return places;
    if (!NxIsSubroutineBreakpoint(record)) {
        if (auto* chart = dynamic_cast<NxFlowchartDocument*>(app->FindChartDoc(record.flowchartId)))
            places.push_back({NxScopeChart, record.flowchartId, chart});
        return places;
    }
    NxSubroutineInfo* entry = nullptr;
    if (!strategy.FindSubroutineDocById(record.flowchartId, &entry) || !entry)
        return places;
    NxDocTemplate* subroutines = app->GetSubroutineDocTemplate();
    if (!subroutines)
        return places;
    // Paths are compared without regard to case. The scope id is the document's own, not the
    // record's, because each open copy has its blocks in its own scope.
    for (NxDocument* document : subroutines->GetDocuments())
        if (auto* subroutine = dynamic_cast<CSubroutineDoc*>(document);
            subroutine && subroutine->GetPathName().CompareNoCase(entry->GetFileName()) == 0)
            places.push_back({NxScopeSubroutine, subroutine->GetId(), subroutine});
    return places;
}
