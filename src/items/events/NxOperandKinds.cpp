/*
 * Turns the operand kinds of a definition into one fixed kind set, which supplies the lookup mask
 * and the sigil. FindKindSet gets the list for the operation from SetsOf and returns the first set
 * that shares a bit with the kinds, so the position in a list matters when a mask meets several
 * sets. The sets are constants of static storage: callers get a pointer they must not free.
 */
#include "items/events/NxOperandKinds.h"

#include "core/NxTypeMaskWords.h"

#include <span>

namespace NxOperandKinds {

namespace {

using namespace NxTypeMaskWords;

// Matching and lookup use different masks here: the definition's kinds are tested against the
// first, while the item is searched for with the second.
const KindSet kDigitalPointsSet{NxTypeMask(kDigitalInputFeatures, 0, 0, 0, 0),
                                NxTypeMask(kDigitalInputsOrOutputs, 0, 0, 0, 0), "~"};
const KindSet kDigitalOutputsSet{NxTypeMask(kPlainDigitalOutput, 0, 0, 0, 0),
                                 NxTypeMask(kDigitalInputsOrOutputs, 0, 0, 0, 0), "~"};
const KindSet kAnalogPointsSet{NxTypeMask(0, kAnalogInput | kAnalogOutput, 0, 0, 0),
                               NxTypeMask(0, kAnalogInput | kAnalogOutput, 0, 0, 0), "~"};
const KindSet kEventReactionsSet{NxTypeMask(0, kEventReactions, 0, 0, 0),
                                 NxTypeMask(0, kEventReactions, 0, 0, 0), "%~"};
const KindSet kGroupsSet{NxTypeMask(0, kEventReactionGroup, 0, 0, 0),
                         NxTypeMask(0, kEventReactionGroup, 0, 0, 0), ")"};
const KindSet kPidLoopsSet{NxTypeMask(0, kLegacyPidLoop, 0, 0, 0), NxTypeMask(0, kLegacyPidLoop, 0, 0, 0),
                           "|"};

// Orders of the operand of an event and of a reaction.
const KindSet* const kEventCodeOrder[] = {&kDigitalPointsSet, &kAnalogPointsSet, &kEventReactionsSet,
                                          &kPidLoopsSet};
const KindSet* const kReactionCodeOrder[] = {&kDigitalPointsSet,  &kDigitalOutputsSet, &kAnalogPointsSet,
                                             &kEventReactionsSet, &kPidLoopsSet,       &kGroupsSet};
// This list holds the group set and kEventCodeOrder does not, so kinds that meet groups alone find
// a set for references but null for code and restore.
const KindSet* const kEventReferenceOrder[] = {&kDigitalPointsSet, &kAnalogPointsSet, &kEventReactionsSet,
                                               &kGroupsSet, &kPidLoopsSet};
const KindSet* const kReactionReferenceOrder[] = {&kDigitalPointsSet,  &kDigitalOutputsSet, &kAnalogPointsSet,
                                                  &kEventReactionsSet, &kGroupsSet,         &kPidLoopsSet};

std::span<const KindSet* const> SetsOf(Order order) {
    switch (order) {
    case Order::eventCode:
    case Order::eventRestore:
        return kEventCodeOrder;
    case Order::reactionCode:
    case Order::reactionRestore:
        return kReactionCodeOrder;
    case Order::eventReferences:
        return kEventReferenceOrder;
    case Order::reactionReferences:
        return kReactionReferenceOrder;
    }
    // Reached only with a value outside the enumeration; the empty list makes FindKindSet return
    // null.
    return {};
}

} // namespace

const KindSet* FindKindSet(Order order, const NxTypeMask& operandKinds) {
    for (const KindSet* set : SetsOf(order)) {
        if (operandKinds.Intersects(set->kinds))
            return set;
    }
    return nullptr;
}

} // namespace NxOperandKinds
