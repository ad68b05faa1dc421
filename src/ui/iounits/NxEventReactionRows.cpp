/*
 * Builds the rows of a unit's event/reaction list as plain data. PositionTable scans the strategy
 * once to find which event/reaction holds each position, and RowTexts turns one position and its
 * event/reaction into the seven cells. Database and definitions are reached through NxIoAccess,
 * and both functions still return a full-sized result when these are absent.
 */
#include "ui/iounits/NxEventReactionRows.h"

#include "database/NxDataDude.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxEventDefinition.h"
#include "definitions/NxReactionDefinition.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "items/events/NxEventReaction.h"
#include "items/events/NxEventReactionGroup.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"

#include <algorithm>
#include <memory>

namespace NxEventReactionRows {

namespace {

constexpr const char* kBlank = " ";
constexpr int kNotUsedId = 284;
// One group word of the unit covers this many consecutive positions: position 35 belongs to group
// word 35 / 16 = 2.
constexpr int kPositionsPerGroup = 16;

std::string OrBlank(const std::string& text) {
    return text.empty() ? std::string(kBlank) : text;
}

std::string GroupName(const NxIoUnit& unit, int position) {
    const int groupId = unit.GetErGroupWord(position / kPositionsPerGroup);
    // -1 marks positions without a group. An id whose group is not found in the strategy gives the
    // same blank.
    if (groupId == -1)
        return kBlank;
    const std::unique_ptr<NxLumenItem> group =
        NxIoAccess::FindStrategyItem(groupId, NxEventReactionGroup::GroupKind());
    return group ? OrBlank(group->GetName()) : std::string(kBlank);
}

} // namespace

std::vector<std::string> Headings() {
    return {NxStrings::Get(145), NxStrings::Get(144), NxStrings::Get(132), NxStrings::Get(146),
            NxStrings::Get(147), NxStrings::Get(137), NxStrings::Get(181)};
}

std::vector<int> PositionTable(const NxIoUnit& unit) {
    // A negative count is raised to 0, since the cast to size_t would otherwise ask for a huge
    // vector. Without a database every position stays free.
    std::vector<int> positions(static_cast<size_t>(std::max(unit.GetNumERs(), 0)), kFreeRow);
    NxDataDude* database = NxIoAccess::Database();
    if (!database || positions.empty())
        return positions;
    const NxTypeMask kinds = NxEventReaction::AllEventReactions();
    std::unique_ptr<NxLumenItem> item;
    for (int found = database->GetFirstItem(item, kinds, NxScopeStrategy, -1, 0); found && item;
         found = database->GetNextItem(item, kinds, NxScopeStrategy, -1, 0)) {
        const auto* eventReaction = dynamic_cast<const NxEventReaction*>(item.get());
        // Other units' event/reactions turn up in the same scan, so the unit id has to match. The
        // number test keeps the index inside the vector.
        if (eventReaction && eventReaction->GetUnitId() == unit.GetId() &&
            eventReaction->GetNumber() < positions.size())
            positions[eventReaction->GetNumber()] = eventReaction->GetId();
    }
    return positions;
}

// The cells start out blank, so each branch fills only what it knows. A null eventReaction means a
// free position: it still gets its number and group name, then "not used" text in the name column.
std::vector<std::string> RowTexts(const NxIoUnit& unit, int position, const NxEventReaction* eventReaction) {
    std::vector<std::string> texts(kColumnCount, kBlank);
    // Zero-padded to three digits, so position 7 shows as "007".
    texts[0] = NxFormat("%03u", static_cast<unsigned>(position));
    texts[1] = GroupName(unit, position);
    if (!eventReaction) {
        texts[2] = NxStrings::Get(kNotUsedId);
        return texts;
    }
    texts[2] = OrBlank(eventReaction->GetName());
    NxDefinitionLists* lists = NxIoAccess::Definitions();
    // Event and reaction definitions are looked up by this pair together with their id, so the
    // unit's own definition id decides which names apply. An unknown id leaves its cell blank.
    const int pair = NxDefinitionLists::PairOfUnitKind(static_cast<uint32_t>(unit.GetDefinitionId()));
    if (lists) {
        if (const NxEventDefinition* event =
                lists->FindEventDefinition(pair, eventReaction->GetEventDefinitionId()))
            texts[3] = OrBlank(event->GetName());
        if (const NxReactionDefinition* reaction =
                lists->FindReactionDefinition(pair, eventReaction->GetReactionDefinitionId()))
            texts[4] = OrBlank(reaction->GetName());
    }
    texts[5] = std::to_string(eventReaction->GetReferenceCount());
    texts[6] = OrBlank(eventReaction->GetDescription());
    return texts;
}

} // namespace NxEventReactionRows
