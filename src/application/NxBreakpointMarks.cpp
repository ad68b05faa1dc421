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
