#pragma once
// The channel renumbering of a tag-database load, owned by the strategy document. A unit record
// of a 64-channel legacy rack is widened to 512 channels as it loads (old channel i becomes
// (i / 4) x 32 + i % 4); the unit notes its id here, and the point records of that unit, read
// after it, move their channels the same way. Only the units widened in this load are noted,
// so points of units that were stored at 512 channels keep theirs. The load clears the set
// when it ends.

#include <set>

class NxChannelRenumbering {
public:
    void AddWidenedUnit(int unitId) { m_WidenedUnits.insert(unitId); }
    bool IsUnitWidened(int unitId) const { return m_WidenedUnits.count(unitId) != 0; }
    // True while any unit was widened since the last Clear (the document's renumbering flag).
    bool IsSet() const { return !m_WidenedUnits.empty(); }
    void Clear() { m_WidenedUnits.clear(); }

    // The channel of the 4-per-module numbering in the 32-per-module numbering (the remainder
    // takes the sign of the channel).
    static int WidenChannel(int channel) { return channel / 4 * 32 + channel % 4; }

private:
    std::set<int> m_WidenedUnits;
};
