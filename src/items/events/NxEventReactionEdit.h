#pragma once
// What the event/reaction editors edit and how the strategy takes it. The editor
// (NxDlgEditEventReaction) fills a working event/reaction from the stored one (or a new one's
// defaults), checks what the user typed into it and hands it to ApplyEventReactionEdit; the
// group dialog (NxDlgEventReactionGroup) hands a group's new name to NameEventReactionGroup.
// Neither editor changes the strategy itself.

#include "core/NxLumenString.h"
#include "items/NxUnitItemCommit.h"
#include "items/events/NxEventReaction.h"

#include <cstdint>
#include <memory>

class NxIoUnitChangeNotify;

struct NxEventReactionEdit {
    // 1 adds an event/reaction at the unit's number, 0 edits the one with m_nItemId.
    int m_bNew = 0;
    int m_nUnitId = -1;
    uint8_t m_byNumber = 0;
    // The edited item's id; after a successful apply, the id of the stored item.
    int m_nItemId = -1;
    // Told (message 2035) when an item was added to its unit; null: nobody to tell.
    NxIoUnitChangeNotify* m_pNotify = nullptr;
};

// A copy of the stored event/reaction with the id (both kinds), or null.
std::unique_ptr<NxEventReaction> FindStoredEventReaction(int id);

// What the working item changes against the stored one: the name (with case), kind, security,
// flags, definitions, operands, values and value types; unit and number are not compared.
NxItemChange CompareEventReactions(const NxEventReaction& stored, const NxEventReaction& working);

// Stores the working item as ApplyPidLoopEdit stores a loop: nothing when an edited item is
// unchanged; the name checks for a new item or a name changed other than in letter case; a new
// item added with one reference of its unit's own and the notify target told, an edited one
// written back with its references taken again; the pending new item of a meeting kind takes a
// new item's id; the strategy's flags. The name refusals are the editor's 449, 360 and 2921.
NxItemApplyResult ApplyEventReactionEdit(NxEventReactionEdit& edit, NxEventReaction& working);

// The groups of sixteen event/reactions of a unit: group i holds the numbers 16i to 16i + 15.
// A unit with more than 256 event/reactions offers groups 0 to 15 only (numbers are bytes).
namespace NxEventReactionGroups {

constexpr int kGroupSize = 16;
constexpr int kMaxGroups = 16;

// The number of groups a unit with the number of event/reactions offers.
int CountGroups(int eventReactions);
// "E/Rs 000 to 015" for group 0.
NxLumenString GroupText(int group);
// The stored name of the unit's group (empty while it has no item).
NxLumenString GroupName(int unitId, int group);

// What naming a group gives back.
enum class Naming { unchanged, stored, nameExists, invalidName, declined, failed };
// Gives group i of the unit the name: nothing when it equals the stored name (with case); a name
// any item of the strategy has already (without regard to case) is nameExists, an invalid one
// invalidName; an unnamed group's item is created (one reference of the unit's own, the unit's
// group word, the notify target told), a named one renamed. A stored name marks the strategy
// modified and in need of a compile and is handed to a pending new group.
Naming NameGroup(int unitId, int group, const NxLumenString& name, NxIoUnitChangeNotify* notify);

} // namespace NxEventReactionGroups
