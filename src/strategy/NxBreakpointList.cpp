/*
 * Turns the difference between the stored breakpoints and an edited copy into single removals and
 * additions. Each slot number is handled once, its removal before its addition, so a slot just
 * freed can take a new breakpoint in the same turn. Records are looked up in the whole of the
 * other list, not slot against slot, so one that merely changed position is left alone. On an
 * addition the blocks are marked only after the engine has agreed, so a refusal leaves no mark.
 */
#include "strategy/NxBreakpointList.h"

#include "strategy/CStrategyDoc.h"

#include "charts/NxFlowchartDocument.h"
#include "charts/NxInstructionBlock.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "strategy/NxBreakpointPlace.h"
#include "strategy/NxDebugDudeSeam.h"

#include <algorithm>

namespace {

constexpr int kUiConnection = 0;
constexpr const char* kEngineRefused = "Control engine is unable to set breakpoint.";

// The block's marks of the record's kind set or cleared, in the database, in the window's
// selection and on its views, in every open document that holds the block.
void MarkBlock(CStrategyDoc& strategy, const NxBreakpointRecord& record, bool set) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return;
    for (const NxBreakpointPlace& place : NxFindBreakpointPlaces(strategy, record)) {
        NxDataDude::GraphicCopy graphic;
        if (!app->GetDataDude().FindGraphicById(graphic, record.blockId, place.scopeKind, place.scopeId))
            continue;
        auto* block = dynamic_cast<NxInstructionBlock*>(graphic.get());
        if (!block)
            continue;
        // The kind doubles as the flag bit: 1 for a block breakpoint, 2 for a script line, so one
        // block can carry both marks and lose them separately.
        const auto bits = static_cast<uint16_t>(record.kind);
        if (set)
            block->SetBreakpointFlags(bits);
        else
            block->ClearBreakpointFlags(bits);
        NxFlowchartDocument::StoreGraphicIn(*block, place.scopeKind, place.scopeId,
                                            NxFlowchartDocument::editRedraws);
        place.document->FlushUpdateRegion();
    }
}

} // namespace

void ApplyBreakpointList(CStrategyDoc& strategy, const NxBreakpointSlots& working) {
    const auto contains = [&working](const NxBreakpointRecord& record) {
        return std::find(working.begin(), working.end(), record) != working.end();
    };

    // Null without a debugger engine: removals then change only the strategy and the blocks, while
    // an addition ends in the refusal branch below.
    NxDebugDudeSeam* engine = strategy.GetDebugDude();
    for (int slot = 0; slot < kBreakpointSlots; ++slot) {
        // A breakpoint the user removed.
        const NxBreakpointRecord stored = strategy.GetBreakpoint(slot);
        if (stored.kind != 0 && !contains(stored)) {
            strategy.RemoveBreakpoint(stored);
            MarkBlock(strategy, stored, /*set=*/false);
            if (engine) {
                engine->ClearBreakpointSlot(slot, kUiConnection);
                // Asked after the removal, so that the chart's last breakpoint no longer counts.
                // Subroutine ids are negative and are passed over.
                if (stored.flowchartId >= 0 && !strategy.HasBreakpointsIn(stored.flowchartId))
                    engine->SetChartBreakpointsEnabled(stored.flowchartId, 0, kUiConnection);
            }
        }
        // A breakpoint the user added.
        const NxBreakpointRecord& wanted = working[static_cast<size_t>(slot)];
        // The last test also drops the second of two equal records in the edited list.
        if (wanted.kind == 0 || strategy.GetBreakpointCount() >= kBreakpointSlots ||
            strategy.FindBreakpoint(wanted) >= 0)
            continue;
        const int added = strategy.AddBreakpoint(wanted);
        // The engine knows a subroutine's blocks under its open document's scope.
        const std::vector<NxBreakpointPlace> places = NxFindBreakpointPlaces(strategy, wanted);
        const int ownerKind = NxIsSubroutineBreakpoint(wanted) ? NxScopeSubroutine : NxScopeChart;
        const int ownerId = places.empty() ? wanted.flowchartId : places.front().scopeId;
        // A block breakpoint holds -1 as its line; the engine is given 0 instead.
        const int line = wanted.kind == 2 ? wanted.extra : 0;
        if (!engine ||
            !engine->SetBlockBreakpoint(ownerKind, ownerId, wanted.blockId, line, added, kUiConnection)) {
            strategy.FreeBreakpoint(added);
            NxMessageBox(kEngineRefused, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        MarkBlock(strategy, wanted, /*set=*/true);
        if (wanted.flowchartId >= 0)
            engine->SetChartBreakpointsEnabled(wanted.flowchartId, 1, kUiConnection);
    }
}
