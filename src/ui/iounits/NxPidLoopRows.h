#pragma once
// What the PID loop list of a unit shows, decided without the window: which loop holds which
// slot, the texts of a slot's row, and the searches for a free row. A row's data is the id of
// its loop, or kFreeRow; a row is free by its data alone, never by what a cell shows (a loop
// whose setpoint can no longer be found still holds its slot).

#include <string>
#include <vector>

class NxPidLoop;

namespace NxPidLoopRows {

constexpr int kFreeRow = -1;
constexpr int kColumnCount = 9;

// "#", "Name", "Input", "Setpoint", "Output", "Mode", "Enable", "Ref Count", "Description".
std::vector<std::string> Headings();
// The loop id of each of the unit's slots (kFreeRow for a free one): the loops of the strategy in
// the database's order; the first loop met keeps a slot, an index at or above the count is not
// listed.
std::vector<int> SlotTable(int unitId, int slotCount);
// The nine texts of a slot's row; a cell with nothing to show holds a single blank.
std::vector<std::string> RowTexts(int slot, const NxPidLoop* loop);
// The first free row from start (a negative start counts as 0), start included: upward (toward
// row 0) then from the last row down to start + 1, or downward then from row 0 up to start - 1.
// -1 when none.
int FindFreeRow(const std::vector<int>& rows, bool upward, int start);
// The first free slot at or after start (a negative start counts as 0), then from slot 0; -1 when
// none.
int FindFreeSlot(const std::vector<int>& slots, int start);

} // namespace NxPidLoopRows
