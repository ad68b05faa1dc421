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
#include <functional>
#include <new>

namespace {

constexpr int kStringQuote = 372;
constexpr int kStringInterrupt = 375;
constexpr int kStringCannotAllocate = 2500;

bool IsSingleExitKind(const NxLumenGraphic& graphic) {
    return dynamic_cast<const NxActionBlock*>(&graphic) || dynamic_cast<const NxCheckpointBlock*>(&graphic) ||
           dynamic_cast<const NxScriptBlock*>(&graphic);
}

bool IsBlock(const NxLumenGraphic& graphic) {
    return IsSingleExitKind(graphic) || dynamic_cast<const NxContinueBlock*>(&graphic) ||
           dynamic_cast<const NxConditionBlock*>(&graphic);
}

// Calls visit with every graphic of the scope, in database order.
void ForEachGraphic(NxDataDude& database, int scopeKind, int scopeId,
                    const std::function<void(const NxLumenGraphic&)>& visit) {
    NxDataDude::GraphicCopy graphic;
    database.GetFirstGraphic(graphic, scopeKind, scopeId);
    while (graphic) {
        visit(*graphic);
        database.GetNextGraphic(graphic, scopeKind, scopeId);
    }
}

} // namespace

int FindBlockIndex(int blockId, int count, const BlockTableEntry* table) {
    for (int index = 0; index < count; ++index)
        if (table[index].blockId == blockId)
            return index;
    return -1;
}

int BuildBlockTable(int& count, std::unique_ptr<BlockTableEntry[]>& table, const NxLumenString& name,
                    int scopeKind, int scopeId, LoggingProgressWindow* report) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return 0;
    NxDataDude& database = app->GetDataDude();

    int blocks = 0;
    ForEachGraphic(database, scopeKind, scopeId, [&](const NxLumenGraphic& graphic) {
        if (IsBlock(graphic))
            ++blocks;
    });
    std::unique_ptr<BlockTableEntry[]> entries(new (std::nothrow) BlockTableEntry[std::max(blocks, 1)]);
    if (!entries) {
        NxMessageBox(NxStrings::Get(kStringCannotAllocate) + name + NxStrings::Get(kStringQuote),
                     MB_OK | MB_ICONERROR);
        return 0;
    }

    int filled = 0;
    ForEachGraphic(database, scopeKind, scopeId, [&](const NxLumenGraphic& graphic) {
        if (IsSingleExitKind(graphic))
            entries[filled++].blockId = graphic.GetId();
    });
    ForEachGraphic(database, scopeKind, scopeId, [&](const NxLumenGraphic& graphic) {
        if (dynamic_cast<const NxContinueBlock*>(&graphic))
            entries[filled++].blockId = graphic.GetId();
    });
    const auto byId = [](const BlockTableEntry& a, const BlockTableEntry& b) {
        return a.blockId < b.blockId;
    };
    std::sort(entries.get(), entries.get() + filled, byId);
    const int conditionsStart = filled;
    ForEachGraphic(database, scopeKind, scopeId, [&](const NxLumenGraphic& graphic) {
        if (dynamic_cast<const NxConditionBlock*>(&graphic))
            entries[filled++].blockId = graphic.GetId();
    });
    std::sort(entries.get() + conditionsStart, entries.get() + filled, byId);

    ForEachGraphic(database, scopeKind, scopeId, [&](const NxLumenGraphic& graphic) {
        const auto* connection = dynamic_cast<const NxConnection*>(&graphic);
        if (!connection)
            return;
        const int source = FindBlockIndex(connection->GetSourceBlockId(), filled, entries.get());
        const int destination = FindBlockIndex(connection->GetDestinationBlockId(), filled, entries.get());
        if ((connection->GetSourceKind() == 0 || connection->GetDestinationKind() == 0) && report)
            report->AddWarning(
                NxFormat("There is a problem with the connection between block #%d and block #%d ",
                         connection->GetSourceBlockId(), connection->GetDestinationBlockId()));
        // A connection leaving a graphic outside the table (a damaged file) has no entry to
        // take its jump: it is passed over, with a warning.
        if (source < 0) {
            if (report)
                report->AddWarning(NxFormat("The connection #%d leaves block #%d, which is not in the "
                                            "flowchart; the connection is skipped.",
                                            connection->GetId(), connection->GetSourceBlockId()));
            return;
        }
        // A connection to a graphic outside the table leaves the exit as it is.
        if (destination < 0)
            return;
        const int jump = destination - source - 1;
        switch (connection->GetSourceKind()) {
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
    });
    ForEachGraphic(database, scopeKind, scopeId, [&](const NxLumenGraphic& graphic) {
        const auto* continueBlock = dynamic_cast<const NxContinueBlock*>(&graphic);
        if (!continueBlock)
            return;
        // Without a target (or with one outside the table) the index is -1: the jump leads to
        // the "DUMMY" word before the first entry.
        const int own = FindBlockIndex(continueBlock->GetId(), filled, entries.get());
        const int target = FindBlockIndex(continueBlock->GetTarget(), filled, entries.get());
        if (own >= 0)
            entries[own].firstExit = target - own - 1;
    });

    const bool interrupt = NxEqualsNoCase(name, NxStrings::Get(kStringInterrupt));
    for (int index = 0; index < filled; ++index) {
        const int open = interrupt ? -index - 2 : filled - index - 1;
        if (entries[index].firstExit == BlockTableEntry::kUnset)
            entries[index].firstExit = open;
        if (entries[index].secondExit == BlockTableEntry::kUnset)
            entries[index].secondExit = open;
    }
    count = filled;
    table = std::move(entries);
    return 1;
}
