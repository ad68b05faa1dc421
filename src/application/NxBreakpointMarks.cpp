#include "application/NxBreakpointMarks.h"

#include "charts/NxFlowchartDocument.h"
#include "charts/NxInstructionBlock.h"
#include "database/NxDataDude.h"
#include "strategy/CStrategyDoc.h"

void NxMarkBreakpointBlocks(const CStrategyDoc& strategy, NxDataDude& db, NxFlowchartDocument& document,
                            int ownerId, bool set, unsigned flags) {
    for (int slot = 0; slot < kBreakpointSlots; ++slot) {
        const NxBreakpointRecord record = strategy.GetBreakpoint(slot);
        if (record.kind == 0 || record.flowchartId != ownerId)
            continue;
        NxDataDude::GraphicCopy copy;
        if (!db.FindGraphicById(copy, record.blockId, document.GetScopeKind(), document.GetId()))
            continue;
        auto* block = dynamic_cast<NxInstructionBlock*>(copy.get());
        if (!block)
            continue;
        if (set)
            block->SetBreakpointFlags(static_cast<uint16_t>(record.kind));
        else
            block->ClearBreakpointFlags(static_cast<uint16_t>(record.kind));
        document.StoreGraphic(*block, flags);
    }
}

void NxRestoreBreakpointMarks(const CStrategyDoc& strategy, NxDataDude& db, NxFlowchartDocument& document) {
    const int ownerId = document.GetBreakpointOwnerId();
    if (ownerId == -1 || !strategy.HasBreakpointsIn(ownerId))
        return;
    // Every block a slot names starts from no marks, so a block the store did not reach is not
    // marked twice.
    for (int slot = 0; slot < kBreakpointSlots; ++slot) {
        const NxBreakpointRecord record = strategy.GetBreakpoint(slot);
        if (record.kind == 0 || record.flowchartId != ownerId)
            continue;
        NxDataDude::GraphicCopy copy;
        if (!db.FindGraphicById(copy, record.blockId, document.GetScopeKind(), document.GetId()))
            continue;
        if (auto* block = dynamic_cast<NxInstructionBlock*>(copy.get())) {
            block->ClearBreakpoints();
            document.StoreGraphic(*block, NxFlowchartDocument::editStoreOnly);
        }
    }
    NxMarkBreakpointBlocks(strategy, db, document, ownerId, true, NxFlowchartDocument::editRedraws);
    document.FlushPendingRepaints();
}
