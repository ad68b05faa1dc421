#include "strategy/NxBreakpointList.h"

#include "strategy/CStrategyDoc.h"

#include "charts/CSubroutineDoc.h"
#include "charts/NxInstructionBlock.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "strategy/NxDebugDudeSeam.h"

#include <algorithm>

namespace {

constexpr int kUiConnection = 0;
constexpr const char* kEngineRefused = "Control engine is unable to set breakpoint.";

// Where a breakpoint's block lives and the open window that shows it.
struct BlockPlace {
    int ownerKind = 1; // 1 chart, 2 subroutine (the engine's and the database's kind)
    int scopeId = -1;
    NxFlowchartDocument* document = nullptr;
};

} // namespace

void ApplyBreakpointList(CStrategyDoc& strategy, const NxBreakpointSlots& working) {
    NxAppDatabase* app = NxGetAppDatabase();
    NxDataDude* database = app ? &app->GetDataDude() : nullptr;
    const auto placeOf = [&](const NxBreakpointRecord& record) {
        BlockPlace place;
        place.scopeId = record.flowchartId;
        if (record.flowchartId >= 0) {
            place.document = app ? dynamic_cast<NxFlowchartDocument*>(app->FindChartDoc(record.flowchartId))
                                 : nullptr;
        } else {
            place.ownerKind = 2;
            place.document = strategy.FindSubroutineDocById(record.flowchartId, nullptr);
        }
        return place;
    };
    // The block's marks of the record's kind set or cleared, in the database, in the window's
    // selection and on its views.
    const auto markBlock = [&](const NxBreakpointRecord& record, bool set) {
        const BlockPlace place = placeOf(record);
        NxDataDude::GraphicCopy graphic;
        if (!database || !database->FindGraphicById(graphic, record.blockId, place.ownerKind, place.scopeId))
            return;
        auto* block = dynamic_cast<NxInstructionBlock*>(graphic.get());
        if (!block)
            return;
        const auto bits = static_cast<uint16_t>(record.kind);
        if (set)
            block->SetBreakpointFlags(bits);
        else
            block->ClearBreakpointFlags(bits);
        NxFlowchartDocument::StoreGraphicIn(*block, place.ownerKind, place.scopeId,
                                            NxFlowchartDocument::editRedraws);
        if (place.document)
            place.document->FlushUpdateRegion();
    };
    const auto contains = [&working](const NxBreakpointRecord& record) {
        return std::find(working.begin(), working.end(), record) != working.end();
    };

    NxDebugDudeSeam* engine = strategy.GetDebugDude();
    for (int slot = 0; slot < kBreakpointSlots; ++slot) {
        // A breakpoint the user removed.
        const NxBreakpointRecord stored = strategy.GetBreakpoint(slot);
        if (stored.kind != 0 && !contains(stored)) {
            strategy.RemoveBreakpoint(stored);
            markBlock(stored, /*set=*/false);
            if (engine) {
                engine->ClearBreakpointSlot(slot, kUiConnection);
                if (stored.flowchartId >= 0 && !strategy.HasBreakpointsIn(stored.flowchartId))
                    engine->SetChartBreakpointsEnabled(stored.flowchartId, 0, kUiConnection);
            }
        }
        // A breakpoint the user added.
        const NxBreakpointRecord& wanted = working[static_cast<size_t>(slot)];
        if (wanted.kind == 0 || strategy.GetBreakpointCount() >= kBreakpointSlots ||
            strategy.FindBreakpoint(wanted) >= 0)
            continue;
        const int added = strategy.AddBreakpoint(wanted);
        const BlockPlace place = placeOf(wanted);
        const int line = wanted.kind == 2 ? wanted.extra : 0;
        const int ownerId = place.ownerKind == 2 && place.document ? place.document->GetId() : wanted.flowchartId;
        if (!engine ||
            !engine->SetBlockBreakpoint(place.ownerKind, ownerId, wanted.blockId, line, added, kUiConnection)) {
            strategy.FreeBreakpoint(added);
            NxMessageBox(kEngineRefused, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        markBlock(wanted, /*set=*/true);
        if (wanted.flowchartId >= 0)
            engine->SetChartBreakpointsEnabled(wanted.flowchartId, 1, kUiConnection);
    }
}
