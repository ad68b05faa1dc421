/*
 * Supplies the rows of a table of a unit's PID loops and finds free places in it. SlotTable scans
 * the strategy database once and maps each loop index to a loop id, RowTexts turns a slot and its
 * loop into column texts, and the two find functions search such a table. Nothing is kept between
 * calls, so the caller must refresh its table when loops change.
 */
#include "ui/iounits/NxPidLoopRows.h"

#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "io/NxIoAccess.h"
#include "items/pid/NxPidLoop.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"

#include <algorithm>
#include <memory>

namespace words = NxTypeMaskWords;

namespace NxPidLoopRows {

namespace {

// Stands in for a missing text, so that OrBlank never returns an empty string.
constexpr const char* kBlank = " ";
constexpr int kNotUsedId = 284;
constexpr int kHostId = 285;
constexpr int kManualId = 287;
constexpr int kAutomaticId = 288;
constexpr int kEnabledId = 289;
constexpr int kDisabledId = 290;

const NxTypeMask kAnalogPoints(0, words::kAnalogInputOrOutput, 0, 0, 0);

std::string OrBlank(const std::string& text) {
    return text.empty() ? std::string(kBlank) : text;
}

std::string ItemName(int id, const NxTypeMask& kind) {
    const std::unique_ptr<NxLumenItem> item = NxIoAccess::FindStrategyItem(id, kind);
    return item ? OrBlank(item->GetName()) : std::string(kBlank);
}

// The text of an input or setpoint source: a point's or a loop's name, or "Host".
std::string SourceText(int source, int id) {
    // The id counts only for a point or a loop, each looked up with its own type mask; the host
    // needs none, and an unknown source reads blank.
    switch (source) {
    case PidSourceKind::Point:
        return ItemName(id, kAnalogPoints);
    case PidSourceKind::Host:
        return NxStrings::Get(kHostId);
    case PidSourceKind::PidLoop:
        return ItemName(id, NxPidLoop::AllPidLoops());
    default:
        return kBlank;
    }
}

std::string OutputText(const NxPidLoop& loop) {
    switch (loop.GetOutputDestination()) {
    case PidOutputKind::Point:
        return ItemName(loop.GetOutputPointId(), kAnalogPoints);
    case PidOutputKind::Host:
        return NxStrings::Get(kHostId);
    default:
        return kBlank;
    }
}

} // namespace

std::vector<std::string> Headings() {
    // The order must match the column numbers RowTexts fills.
    return {"#",
            NxStrings::Get(132),
            NxStrings::Get(133),
            NxStrings::Get(231),
            NxStrings::Get(134),
            NxStrings::Get(135),
            NxStrings::Get(136),
            NxStrings::Get(137),
            NxStrings::Get(181)};
}

std::vector<int> SlotTable(int unitId, int slotCount) {
    // A negative count gives an empty table instead of a huge size.
    std::vector<int> slots(static_cast<size_t>(std::max(slotCount, 0)), kFreeRow);
    NxDataDude* database = NxIoAccess::Database();
    if (!database || slots.empty())
        return slots;
    const NxTypeMask loops = NxPidLoop::AllPidLoops();
    std::unique_ptr<NxLumenItem> item;
    for (int found = database->GetFirstItem(item, loops, NxScopeStrategy, -1, 0); found && item;
         found = database->GetNextItem(item, loops, NxScopeStrategy, -1, 0)) {
        const auto* loop = dynamic_cast<const NxPidLoop*>(item.get());
        // Loops of other units and indexes beyond the table are left out, which also keeps the
        // access below in range.
        if (!loop || loop->GetUnitId() != unitId || loop->GetPIDIndex() >= slots.size())
            continue;
        int& slot = slots[loop->GetPIDIndex()];
        // When two loops share an index, the first one found keeps it.
        if (slot == kFreeRow)
            slot = loop->GetId();
    }
    return slots;
}

std::vector<std::string> RowTexts(int slot, const NxPidLoop* loop) {
    std::vector<std::string> texts(kColumnCount, kBlank);
    texts[0] = NxFormat("%02u", static_cast<unsigned>(slot));
    // A null loop means a free slot: only the number and the "Not Used" text are filled, and the
    // other columns stay blank.
    if (!loop) {
        texts[1] = NxStrings::Get(kNotUsedId);
        return texts;
    }
    texts[1] = OrBlank(loop->GetName());
    texts[2] = SourceText(loop->GetInputSource(), loop->GetInputId());
    texts[3] = SourceText(loop->GetSetpointSource(), loop->GetSetpointId());
    texts[4] = OutputText(*loop);
    // Only mode 1 is manual; every other value reads as automatic.
    texts[5] = NxStrings::Get(loop->m_Mode == 1 ? kManualId : kAutomaticId);
    texts[6] = NxStrings::Get(loop->m_bIsEnabled ? kEnabledId : kDisabledId);
    texts[7] = std::to_string(loop->GetReferenceCount());
    texts[8] = OrBlank(loop->GetDescription());
    return texts;
}

int FindFreeRow(const std::vector<int>& rows, bool upward, int start) {
    const int count = static_cast<int>(rows.size());
    start = std::max(start, 0);
    // With no rows this makes start -1, but the loop then does not run and the result is -1.
    if (start >= count)
        start = count - 1;
    for (int step = 0; step < count; ++step) {
        // Both directions wrap round and test start first. Adding count keeps the upward value
        // from going negative: with 4 rows and start 1 the order is 1, 0, 3, 2.
        const int row = upward ? (start - step + count) % count : (start + step) % count;
        if (rows[row] == kFreeRow)
            return row;
    }
    return -1;
}

int FindFreeSlot(const std::vector<int>& slots, int start) {
    return FindFreeRow(slots, /*upward=*/false, start);
}

} // namespace NxPidLoopRows
