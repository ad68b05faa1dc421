/*
 * Turns a breakpoint record, which holds only ids, into text for display. RowTexts drives the
 * work: OwnerName resolves the chart or subroutine, FindBlock fetches the block, and BlockKindText
 * names its class. Lookups that fail give an empty name or null, and RowTexts replaces these with
 * a message, so a row has text in its first two and last cells whatever the strategy holds.
 */
#include "ui/watch/NxBreakpointRows.h"

#include "application/NxLumenApp.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxCheckpointBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxScriptBlock.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxBreakpointPlace.h"

namespace NxBreakpointRows {

namespace {

constexpr const char* kNoChart = "Unable to find a chart with an ID of %d.";
constexpr const char* kNoBlock = "Unable to find a block with an ID of %d.";

} // namespace

NxLumenString BlockKindText(const NxLumenGraphic& block) {
    // The casts also match derived classes and the first match wins, so a class derived from
    // another one listed here would have to be tested before it.
    if (dynamic_cast<const NxActionBlock*>(&block))
        return "Action";
    if (dynamic_cast<const NxConditionBlock*>(&block))
        return "Condition";
    if (dynamic_cast<const NxContinueBlock*>(&block))
        return "Continue";
    if (dynamic_cast<const NxScriptBlock*>(&block))
        return "VelkScript";
    if (dynamic_cast<const NxCheckpointBlock*>(&block))
        return "Sync";
    return "??? Unknown Block Type ???";
}

std::unique_ptr<NxLumenGraphic> FindBlock(const NxBreakpointRecord& record) {
    NxLumenApp* app = NxGetApp();
    CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
    if (!strategy)
        return nullptr;
    // A block id is looked up within a scope, so the owner's place is needed first; if several are
    // found, the front one is used.
    const std::vector<NxBreakpointPlace> places = NxFindBreakpointPlaces(*strategy, record);
    if (places.empty())
        return nullptr;
    NxDataDude::GraphicCopy block;
    app->GetDataDude().FindGraphicById(block, record.blockId, places.front().scopeKind,
                                       places.front().scopeId);
    return block;
}

NxLumenString OwnerName(int ownerId) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return {};
    // The sign of the id tells the owners apart: 12 is looked up as a chart in the strategy scope,
    // -3 as a subroutine.
    if (ownerId >= 0) {
        std::unique_ptr<NxLumenItem> chart;
        app->GetDataDude().FindItemById(chart, ownerId, NxTypeMask(0, NxTypeMaskWords::kChart, 0, 0, 0),
                                        NxScopeStrategy, -1);
        return chart ? chart->GetName() : NxLumenString();
    }
    CStrategyDoc* strategy = app->GetStrategyDoc();
    NxSubroutineInfo* entry = nullptr;
    if (strategy)
        strategy->FindSubroutineDocById(ownerId, &entry);
    return entry ? entry->GetName() : NxLumenString();
}

std::array<NxLumenString, 4> RowTexts(const NxBreakpointRecord& record) {
    std::array<NxLumenString, 4> texts;
    texts[0] = OwnerName(record.flowchartId);
    // An owner found with an empty name gets this message too.
    if (texts[0].empty())
        texts[0] = NxFormat(kNoChart, record.flowchartId);
    texts[1] = NxFormat("%d", record.blockId);
    const std::unique_ptr<NxLumenGraphic> block = FindBlock(record);
    if (!block) {
        texts[2] = texts[3] = NxFormat(kNoBlock, record.blockId);
        return texts;
    }
    texts[2] = block->GetName().JoinLines();
    if (record.kind == 2)
        texts[2] += NxFormat(" (Line %d)", record.extra);
    texts[3] = BlockKindText(*block);
    return texts;
}

} // namespace NxBreakpointRows
