/*
 * Toggles a block breakpoint on a click and keeps three places in step: the strategy's slot table,
 * the control engine and the mark on the block. The click passes the tool and chart checks, then
 * finds a block, then for a subroutine checks its entry in the strategy. Only after that is
 * anything changed, and the marked block is stored last. For a subroutine the mark is also copied
 * to other open documents with the same path.
 */
#include "application/NxBreakpointTool.h"

#include "application/NxLumenApp.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxInstructionBlock.h"
#include "core/MessageService.h"
#include "database/NxDataDude.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/docview/NxDocTemplate.h"
#include "platform/strings/NxStrings.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxDebugDudeSeam.h"

namespace {

constexpr int kNotDownloadedText = 2962;
constexpr int kNotIncludedText = 2963;
constexpr int kUiConnection = 0;

// The same subroutine open in other documents (one per calling chart) shows the same mark.
void MirrorToSameSubroutine(const CSubroutineDoc& subroutine, int blockId, int set) {
    NxLumenApp* app = NxGetApp();
    NxDocTemplate* documents = app->GetSubroutineDocTemplate();
    if (!documents)
        return;
    for (NxDocument* document : documents->GetDocuments()) {
        auto* other = dynamic_cast<CSubroutineDoc*>(document);
        if (!other)
            continue;
        // The clicked document is left out because OnClick stores its block itself.
        if (other != &subroutine && other->GetPathName() == subroutine.GetPathName()) {
            NxDataDude::GraphicCopy copy;
            if (app->GetDataDude().FindGraphicById(copy, blockId, 2, other->GetId()))
                if (auto* block = dynamic_cast<NxInstructionBlock*>(copy.get())) {
                    if (set)
                        block->SetBreakpointFlags(NxInstructionBlock::kBlockBreakpoint);
                    else
                        block->ClearBreakpointFlags(NxInstructionBlock::kBlockBreakpoint);
                    // Storing without a redraw is enough, since all views of the document are
                    // invalidated below.
                    other->StoreGraphic(*block, NxFlowchartDocument::editStoreOnly);
                }
        }
        other->InvalidateAllViews();
    }
}

} // namespace

NxBreakpointTool::Result NxBreakpointTool::OnClick(NxFlowchartDocument& document, NxPoint point) {
    NxLumenApp* app = NxGetApp();
    CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
    NxDebugDudeSeam* engine = strategy ? strategy->GetDebugDude() : nullptr;
    // The engine pointer is null when the application, the strategy or the debug engine is absent,
    // so these tests cover all three.
    if (!app || app->GetCurrentTool() != NxLumenApp::toolBreakpoint || !engine)
        return notHandled;
    if (document.GetChartStatus() & NxFlowchartDocument::kChartPending)
        return exclamation;

    // The front-most block under the point; connections and texts do not count.
    const int kind = document.GetScopeKind();
    const int flowchartId = document.GetId();
    NxDataDude& db = app->GetDataDude();
    NxDataDude::GraphicCopy copy;
    db.HitTestGraphic(copy, point.x, point.y, kind, flowchartId);
    // A hit that is not an instruction block is dropped and the next one under the point is
    // requested. The loop ends with a block or with an empty copy, for which the cast below gives
    // null.
    while (copy && !dynamic_cast<NxInstructionBlock*>(copy.get())) {
        copy.reset();
        db.HitTestNextGraphic(copy, point.x, point.y, kind, flowchartId);
    }
    auto* block = dynamic_cast<NxInstructionBlock*>(copy.get());
    if (!block)
        return exclamation;

    auto* subroutine = dynamic_cast<CSubroutineDoc*>(&document);
    int ownerId = flowchartId;
    if (subroutine) {
        NxSubroutineInfo entry;
        if (!strategy->FindIncludedSubroutine(subroutine->GetPathName(), &entry)) {
            NxMessageBox(NxStrings::Get(kNotIncludedText), MB_OK);
            return refused;
        }
        if (!entry.GetCodeDownloaded()) {
            NxMessageBox(NxStrings::Get(kNotDownloadedText), MB_OK);
            return refused;
        }
        // Slots of a subroutine are recorded under the id of its strategy entry, not the
        // document's id. The entry is found by path, so documents open on the same subroutine
        // share their slots.
        ownerId = entry.GetId();
    }
    const NxBreakpointRecord record{1, ownerId, block->GetId(), -1};

    int set = 0;
    if (block->HasBlockBreakpoint()) {
        const int slot = strategy->FindBreakpoint(record);
        // The block's mark chose this branch, but without a matching slot there is no number to
        // give the engine, so it returns before changing anything.
        if (slot < 0)
            return unchanged;
        strategy->FreeBreakpoint(slot);
        block->ClearBreakpointFlags(NxInstructionBlock::kBlockBreakpoint);
        engine->ClearBreakpointSlot(slot, kUiConnection);
        // This must follow FreeBreakpoint, or the slot just cleared would still count. With two
        // breakpoints in a chart, clearing the first leaves the chart's breakpoints enabled and
        // clearing the second disables them.
        if (!subroutine && !strategy->HasBreakpointsIn(flowchartId))
            engine->SetChartBreakpointsEnabled(flowchartId, 0, kUiConnection);
    } else {
        // The slot is reserved first because the engine call needs its number.
        const int slot = strategy->AddBreakpoint(record);
        if (slot == -1)
            return exclamation;
        if (!engine->SetBlockBreakpoint(subroutine ? 2 : 1, flowchartId, block->GetId(), record.extra, slot,
                                        kUiConnection)) {
            // The engine refused, so the slot is given back; otherwise the strategy would list a
            // breakpoint that the engine does not have.
            strategy->FreeBreakpoint(slot);
            return exclamation;
        }
        block->SetBreakpointFlags(NxInstructionBlock::kBlockBreakpoint);
        if (!subroutine)
            engine->SetChartBreakpointsEnabled(flowchartId, 1, kUiConnection);
        set = 1;
    }
    // Reached only after a successful change, so the other documents never show a refused
    // breakpoint.
    if (subroutine)
        MirrorToSameSubroutine(*subroutine, block->GetId(), set);
    // A breakpoint is no saved content: the mark is only written back and repainted.
    document.StoreGraphic(*block, NxFlowchartDocument::editRedraws);
    document.FlushUpdateRegion();
    return changed;
}
