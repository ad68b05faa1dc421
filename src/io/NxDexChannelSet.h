#pragma once
// The rows of the mixed-I/O channel dialog: one entry per channel of a remote unit (unit form)
// or of a mixed-I/O module position (module form), each with the point it held when the list was
// filled and a working copy that the row's edits change. Type changes follow the kind of the
// new channel type: the same type does nothing, a type of the same kind keeps the point, a type
// of another kind replaces it; "Unconfigured" drops the working copy. Commit checks every row
// first and then writes all or nothing.

#include "core/NxTypeMask.h"
#include "io/NxIoCommitOutcome.h"
#include "io/NxIoPoint.h"

#include <memory>
#include <string>
#include <vector>

class NxDeletedItemsDocumentSeam;
class NxStrategyDocumentSeam;
class NxDataDude;
class NxIoUnit;
class NxTLMChannelDefinition;
class NxTLMChannelSlots;

struct NxDexChannelEntry {
    NxTypeMask initialMask;
    int pointId = -1;
    NxTypeMask currentMask;
    std::unique_ptr<NxIoPoint> working;
    int typeId = -1;
    // What the row's cells show: the channel type and the name.
    std::string typeText = "Unconfigured";
    std::string nameText;
    // The slot named a point the database no longer has: the row shows its number only.
    bool released = false;
};

class NxDexChannelSet {
public:
    // Fills the entries from the unit's slots base to base + channelCount - 1; a slot naming a
    // missing point is released in the unit (the caller's copy).
    NxDexChannelSet(NxDataDude& database, NxIoUnit& unit, const NxTLMChannelSlots& channelSlots,
                    int channelCount, int base);

    int Count() const { return static_cast<int>(m_Entries.size()); }
    NxDexChannelEntry& Entry(int row) { return m_Entries[row]; }
    const NxDexChannelEntry& Entry(int row) const { return m_Entries[row]; }
    int Channel(int row) const { return m_nBase + row; }

    // "Unconfigured", then the display names of the row's allowed types.
    std::vector<std::string> Choices(int row) const;
    // The display name of the row's allowed type with the id, or "Unconfigured".
    std::string TypeName(int row, int typeId) const;
    const NxTLMChannelDefinition* FindAllowedType(int row, int typeId) const;

    // The Name cell edited: the working copy takes the text.
    void SetName(int row, const std::string& text);
    // The Channel Type cell edited. Returns the message of a refusal (nothing changed then,
    // apart from the cell text), else empty.
    std::string ChangeType(int row, const std::string& text, bool allowReferenced);

    using Outcome = NxIoCommitOutcome;
    // The document takes the tree nodes and the strategy's marks, deleted the removed points
    // (the open strategy document is both; either may be null).
    Outcome Commit(NxStrategyDocumentSeam* document, NxDeletedItemsDocumentSeam* deleted, bool allowReferenced);

private:
    std::string CheckName(int row, const std::string& name) const;
    bool IsNameTakenByAnotherRow(int row, const std::string& name) const;
    std::unique_ptr<NxIoPoint> FindStored(int id, const NxTypeMask& mask) const;
    std::unique_ptr<NxIoPoint> NewPoint(int row, const NxTLMChannelDefinition& type) const;

    NxDataDude& m_Database;
    NxIoUnit& m_Unit;
    const NxTLMChannelSlots& m_ChannelSlots;
    int m_nBase;
    std::vector<NxDexChannelEntry> m_Entries;
};
