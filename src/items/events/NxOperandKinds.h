#pragma once
// What the operand of an event or a reaction is, told by its definition's operand kinds: each
// operation of an event/reaction tests the kinds against fixed kind sets in its own order, and
// the first set they meet decides the sigil the controller code writes before the item's name
// and the mask with which the item is looked up.

#include "core/NxTypeMask.h"

namespace NxOperandKinds {

struct KindSet {
    NxTypeMask kinds;  // the operand kinds meet these
    NxTypeMask lookup; // the items are looked up with this mask
    const char* sigil;
};

// The orders, one per operation and operand.
enum class Order {
    eventCode,       // pass 2: digital points, analog points, event/reactions, PID loops
    reactionCode,    // ... digital points, digital outputs, analog points, event/reactions, PID loops, groups
    eventReferences, // reference counts: digital points, analog points, event/reactions, groups, PID loops
    reactionReferences, // ... digital points, digital outputs, analog points, event/reactions, groups, PID
                        // loops
    eventRestore,       // restore: digital points, analog points, event/reactions, PID loops
    reactionRestore, // ... digital points, digital outputs, analog points, event/reactions, PID loops, groups
};

// The first set of the order that the operand kinds meet; null when none does.
const KindSet* FindKindSet(Order order, const NxTypeMask& operandKinds);

} // namespace NxOperandKinds
