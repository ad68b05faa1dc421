#pragma once
// What the point list of the older I/O units shows and where its commands go, decided without
// the window: the texts of a channel's row, the text of a free channel that the rack partner's
// module uses, and the channel searches of Add and of the spin control. The row data of a
// channel is the id of its point, kFreeRow or kPartnerRow.

#include <string>
#include <vector>

class NxIoPoint;
class NxIoUnit;

namespace NxOlderPointRows {

constexpr int kFreeRow = -1;
// A free channel that the rack partner's module uses: it takes no point.
constexpr int kPartnerRow = -2;
constexpr int kColumnCount = 7;

struct Row {
    std::vector<std::string> texts; // one per column; an empty cell holds " "
    int data = kFreeRow;
};

// "Counter" ... "TPO" for the first feature bit of the kind's word 0 that is set, else "None".
std::string FeaturesText(unsigned int kindWord0);
// The units of an analog point as the list shows them: temperatures follow the owning unit's
// scale when the point's module type converts no units.
std::string UnitsText(const NxIoPoint& point, const NxIoUnit& unit);
// The text of a free channel of a shared-rack unit whose partner's module uses it (strings 2647
// and 2648 with the partner's name); empty when no partner uses the channel.
std::string GetSharedRackUseText(const NxIoUnit& unit, int channel);
// The row of a channel: with its point, or free (possibly used by the partner).
Row MakeRow(const NxIoUnit& unit, int channel, const NxIoPoint* point);
// The column headings: the fourth is "Units" for an analog unit, else "Features".
std::vector<std::string> Headings(bool digital);
bool IsDigitalUnit(const NxIoUnit& unit);
bool IsAnalogUnit(const NxIoUnit& unit);

// The first free row from start (0, or the last row searching downward, for a negative start)
// in the direction (+1 up, -1 down), wrapping around, start included; -1 when none is free.
int FindFreeChannel(const std::vector<int>& rows, int start, int direction);
// The channel the point on channel moves to with one spin step: the first free row in the
// direction that the unit's rack rules let the point take; -1 when none.
int FindMoveTarget(const NxIoUnit& unit, const std::vector<int>& rows, int channel, int direction);
// The first pair of empty channel slots c, c + 1 with c of the parity of channel, from channel in
// the direction and wrapping around; -1 when none.
int FindFreePair(const NxIoUnit& unit, int channel, int direction);

} // namespace NxOlderPointRows
