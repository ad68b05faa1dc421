#pragma once
// The operand kinds an event/reaction's event and reaction definitions take: the paste and the
// chart import match and add event/reactions by them.

#include "core/NxTypeMask.h"

class NxEventReaction;

struct NxEventReactionOperandKinds {
    bool hasEvent = false; // the kind has definitions and the event definition exists
    NxTypeMask event;      // empty: the event takes no operand
    bool hasReaction = false;
    NxTypeMask reaction;
};

// From the definition table pair of the event/reaction's kind; nothing for a kind without
// definitions or a definition the tables lack.
NxEventReactionOperandKinds OperandKindsOf(const NxEventReaction& er);
