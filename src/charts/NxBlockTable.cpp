/*
 * Turns the graphics of a flowchart into an array of blocks whose exits are relative jumps. The
 * ids and links are first copied out under the database lock; everything after that works on the
 * copies. Block ids are placed and sorted, then indexed, and only then are connections and
 * continue targets turned into jumps, since a jump depends on the final positions of both blocks.
 * Exits still unset at the end get a default that leads out of the table.
 */
#include "charts/NxBlockTable.h"

#include "charts/NxActionBlock.h"
#include "charts/NxCheckpointBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxConnection.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxScriptBlock.h"
#include "core/LoggingProgressWindow.h"
#include "core/MessageService.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kStringQuote = 372;
constexpr int kStringInterrupt = 375;
constexpr int kStringCannotAllocate = 2500;

// The kinds whose exit is given by a connection. Continue blocks are kept apart because their
// target is stored in the block itself.
bool IsSingleExitKind(const NxLumenGraphic& graphic) {
    return dynamic_cast<const NxActionBlock*>(&graphic) || dynamic_cast<const NxCheckpointBlock*>(&graphic) ||
           dynamic_cast<const NxScriptBlock*>(&graphic);
}

// What the table is made of, taken from the scope's graphics in one walk, in database order.
struct ChartGraphics {
    // Plain numbers instead of pointers, so a link stays usable after the lock is released and the
    // graphics may change.
    struct Link {
        int id, sourceId, destinationId, sourceKind, destinationKind;
    };
    struct Continue {
        int id, target;
    };
    std::vector<int> singleExitIds;
    std::vector<Continue> continues;
    std::vector<int> conditionIds;
    std::vector<Link> links;
};

// The graphics are read in place under the database lock; nothing is reported meanwhile.
ChartGraphics ReadChartGraphics(NxDataDude& database, int scopeKind, int scopeId) {
    ChartGraphics read;
    // Held until the function returns; by then the result contains only copied numbers.
    auto lock = database.Lock();
    const NxDataDude::GraphicList* graphics = database.GetScopeGraphics(scopeKind, scopeId);
    // A scope without a graphic list gives an empty result. Graphics of none of the kinds tested
    // below are left out, so a connection to one of them finds no entry later.
    for (size_t index = 0; graphics && index < graphics->GetCount(); ++index) {
        const NxLumenGraphic& graphic = *graphics->GetAt(index);
        if (const auto* connection = dynamic_cast<const NxConnection*>(&graphic))
            read.links.push_back({connection->GetId(), connection->GetSourceBlockId(),
                                  connection->GetDestinationBlockId(), connection->GetSourceKind(),
                                  connection->GetDestinationKind()});
        else if (IsSingleExitKind(graphic))
            read.singleExitIds.push_back(graphic.GetId());
        else if (const auto* next = dynamic_cast<const NxContinueBlock*>(&graphic))
            read.continues.push_back({next->GetId(), next->GetTarget()});
        else if (dynamic_cast<const NxConditionBlock*>(&graphic))
            read.conditionIds.push_back(graphic.GetId());
    }
    return read;
}

// The index of each block id in the table (the first entry of an id, as FindBlockIndex).
std::unordered_map<int, int> IndexByBlockId(int count, const BlockTableEntry* table) {
    std::unordered_map<int, int> index;
    index.reserve(static_cast<size_t>(count));
    for (int at = 0; at < count; ++at)
        index.emplace(table[at].blockId, at);
    return index;
}

int IndexOf(const std::unordered_map<int, int>& index, int blockId) {
    const auto found = index.find(blockId);
    return found == index.end() ? -1 : found->second;
}

} // namespace

int FindBlockIndex(int blockId, int count, const BlockTableEntry* table) {
    for (int index = 0; index < count; ++index)
        if (table[index].blockId == blockId)
            return index;
    return -1;
}

// The caller's count and table are written only on success; a return of 0 leaves both as they
// were.
int BuildBlockTable(int& count, std::unique_ptr<BlockTableEntry[]>& table, const NxLumenString& name,
                    int scopeKind, int scopeId, LoggingProgressWindow* report) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return 0;
    NxDataDude& database = app->GetDataDude();

    const ChartGraphics graphics = ReadChartGraphics(database, scopeKind, scopeId);
    const int blocks = static_cast<int>(graphics.singleExitIds.size() + graphics.continues.size() +
                                        graphics.conditionIds.size());
    // At least one entry is allocated, so an empty flowchart still yields a table that is not
    // null, with a count of 0. The nothrow form makes a failure testable as null instead of
    // raising an exception.
    std::unique_ptr<BlockTableEntry[]> entries(new (std::nothrow) BlockTableEntry[std::max(blocks, 1)]);
    if (!entries) {
        NxMessageBox(NxStrings::Get(kStringCannotAllocate) + name + NxStrings::Get(kStringQuote),
                     MB_OK | MB_ICONERROR);
        return 0;
    }

    // Single-exit and continue blocks by id, then the conditions by id.
    int filled = 0;
    // Example: action blocks 7 and 3, continue block 5 and condition 2 end up as 3, 5, 7, 2. The
    // condition comes last despite its lower id, because the two groups are sorted separately.
    for (int id : graphics.singleExitIds)
        entries[filled++].blockId = id;
    for (const ChartGraphics::Continue& next : graphics.continues)
        entries[filled++].blockId = next.id;
    const auto byId = [](const BlockTableEntry& a, const BlockTableEntry& b) {
        return a.blockId < b.blockId;
    };
    std::sort(entries.get(), entries.get() + filled, byId);
    const int conditionsStart = filled;
    for (int id : graphics.conditionIds)
        entries[filled++].blockId = id;
    std::sort(entries.get() + conditionsStart, entries.get() + filled, byId);
    // Built after both sorts, and no entry may move from here on: the jumps below are computed
    // from these positions.
    const std::unordered_map<int, int> index = IndexByBlockId(filled, entries.get());

    for (const ChartGraphics::Link& link : graphics.links) {
        const int source = IndexOf(index, link.sourceId);
        const int destination = IndexOf(index, link.destinationId);
        if ((link.sourceKind == 0 || link.destinationKind == 0) && report)
            report->AddWarning(
                NxFormat("There is a problem with the connection between block #%d and block #%d ",
                         link.sourceId, link.destinationId));
        // A connection leaving a graphic outside the table (a damaged file) has no entry to
        // take its jump: it is passed over, with a warning.
        if (source < 0) {
            if (report)
                report->AddWarning(NxFormat("The connection #%d leaves block #%d, which is not in the "
                                            "flowchart; the connection is skipped.",
                                            link.id, link.sourceId));
            continue;
        }
        // A connection to a graphic outside the table leaves the exit as it is.
        if (destination < 0)
            continue;
        // Counted from the entry after the source. From index 1 to index 4 the jump is 2, to the
        // next entry 0, back to index 0 it is -2.
        const int jump = destination - source - 1;
        switch (link.sourceKind) {
        // These source kinds fill the first exit, the others the second. If two connections leave
        // by the same exit, the later one in database order stays.
        case 1:
        case 2:
        case 4:
        case 5:
            entries[source].firstExit = jump;
            break;
        default:
            entries[source].secondExit = jump;
            break;
        }
    }
    // Without a target (or with one outside the table) the index is -1: the jump leads to the
    // "DUMMY" word before the first entry.
    for (const ChartGraphics::Continue& next : graphics.continues) {
        // Runs after the connections, so a continue block's own target replaces a jump that a
        // connection may have set. Without a target, a block at index 3 gets -1 - 3 - 1 = -5,
        // which counted from index 4 leads to -1.
        const int own = IndexOf(index, next.id);
        const int target = IndexOf(index, next.target);
        if (own >= 0)
            entries[own].firstExit = target - own - 1;
    }

    const bool interrupt = NxEqualsNoCase(name, NxStrings::Get(kStringInterrupt));
    for (int index = 0; index < filled; ++index) {
        // With five entries, an open exit at index 2 gets 5 - 2 - 1 = 2, which from index 3 leads
        // to 5, just past the last entry. In the interrupt chart it gets -4, which leads to -1,
        // just before the first.
        const int open = interrupt ? -index - 2 : filled - index - 1;
        // Both exits are completed for every entry, so a block with one exit also carries a valid
        // second jump and kUnset never reaches the caller.
        if (entries[index].firstExit == BlockTableEntry::kUnset)
            entries[index].firstExit = open;
        if (entries[index].secondExit == BlockTableEntry::kUnset)
            entries[index].secondExit = open;
    }
    count = filled;
    table = std::move(entries);
    return 1;
}
