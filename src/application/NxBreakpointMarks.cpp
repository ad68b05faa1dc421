/*
 * Copies breakpoint marks from the strategy's slots onto the instruction blocks of a flowchart
 * document. Both entry points go through one slot walk, which looks up each named block, changes
 * the copy and stores it through the document. The slots are only read here; they decide which
 * blocks are touched.
 */
#include "application/NxBreakpointMarks.h"

#include "charts/NxFlowchartDocument.h"
#include "charts/NxInstructionBlock.h"
#include "database/NxDataDude.h"
#include "strategy/CStrategyDoc.h"

namespace {

// Calls `change` with each instruction block a breakpoint slot of `ownerId` names, then stores it.
template <typename Change>
void ForEachBreakpointBlock(const CStrategyDoc& strategy, NxDataDude& db, NxFlowchartDocument& document,
                            int ownerId, unsigned flags, Change change) {
    for (int slot = 0; slot < kBreakpointSlots; ++slot) {
        const NxBreakpointRecord record = strategy.GetBreakpoint(slot);
        // Kind 0 marks a slot that holds no breakpoint.
        if (record.kind == 0 || record.flowchartId != ownerId)
            continue;
        NxDataDude::GraphicCopy copy;
        if (!db.FindGraphicById(copy, record.blockId, document.GetScopeKind(), document.GetId()))
            continue;
        auto* block = dynamic_cast<NxInstructionBlock*>(copy.get());
        if (!block)
            continue;
        change(*block, static_cast<uint16_t>(record.kind));
        // The change was made on a copy, so it is lost unless it is stored back.
        document.StoreGraphic(*block, flags);
    }
}

} // namespace

void NxMarkBreakpointBlocks(const CStrategyDoc& strategy, NxDataDude& db, NxFlowchartDocument& document,
                            int ownerId, bool set, unsigned flags) {
    ForEachBreakpointBlock(strategy, db, document, ownerId, flags, [set](NxInstructionBlock& block, uint16_t kind) {
        if (set)
            block.SetBreakpointFlags(kind);
        else
            block.ClearBreakpointFlags(kind);
    });
}

void NxRestoreBreakpointMarks(const CStrategyDoc& strategy, NxDataDude& db, NxFlowchartDocument& document) {
    const int ownerId = document.GetBreakpointOwnerId();
    // An owner id of -1 means there is nothing to match slots against.
    if (ownerId == -1 || !strategy.HasBreakpointsIn(ownerId))
        return;
    // Every block a slot names starts from no marks, so a block the store did not reach is not
    // marked twice.
    ForEachBreakpointBlock(strategy, db, document, ownerId, NxFlowchartDocument::editStoreOnly,
                           [](NxInstructionBlock& block, uint16_t) { block.ClearBreakpoints(); });
    // Setting needs a second pass: if two slots name one block, clearing and setting in a single
    // pass would wipe the first slot's mark when the second is reached. The clearing pass only
    // stores, which leaves the repainting to this one.
    NxMarkBreakpointBlocks(strategy, db, document, ownerId, true, NxFlowchartDocument::editRedraws);
    document.FlushPendingRepaints();
}
