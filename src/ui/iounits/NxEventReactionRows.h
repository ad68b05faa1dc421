#pragma once
// What the event/reaction list of a unit shows, decided without the window: the position each
// event/reaction holds and the texts of a position's row. A row's data is the id of its
// event/reaction, or kFreeRow; a row is free by its data alone, never by what a cell shows (an
// event/reaction whose event type is unknown to the unit's family still holds its position).

#include <string>
#include <vector>

class NxEventReaction;
class NxIoUnit;

namespace NxEventReactionRows {

constexpr int kFreeRow = -1;
constexpr int kColumnCount = 7;

// "Number", "Group Name", "Name", "Event", "Reaction", "Ref Count", "Description".
std::vector<std::string> Headings();
// The event/reaction id of each of the unit's positions (kFreeRow for a free one): the
// event/reactions of the strategy in the database's order, a later one taking a position an
// earlier one held; a position at or above the unit's count is not listed.
std::vector<int> PositionTable(const NxIoUnit& unit);
// The seven texts of a position's row; a cell with nothing to show holds a single blank. The
// event and reaction names come from the definitions of the unit's family.
std::vector<std::string> RowTexts(const NxIoUnit& unit, int position, const NxEventReaction* eventReaction);

} // namespace NxEventReactionRows
