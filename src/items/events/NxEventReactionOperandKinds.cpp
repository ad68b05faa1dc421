/*
 * Looks up the event and the reaction definition in the table pair chosen by the event/reaction's
 * own kind and copies out their operand masks, each lookup independent of the other.
 */
#include "items/events/NxEventReactionOperandKinds.h"

#include "definitions/NxDefinitionLists.h"
#include "definitions/NxEventDefinition.h"
#include "definitions/NxReactionDefinition.h"
#include "items/NxItemAccess.h"
#include "items/events/NxEventReaction.h"

NxEventReactionOperandKinds OperandKindsOf(const NxEventReaction& er) {
    NxEventReactionOperandKinds kinds;
    NxDefinitionLists* definitions = NxItemAccess::Definitions();
    const int pair = NxDefinitionLists::PairOfEventReactionKind(er.GetTypeMask());
    // Both flags stay false here, which tells a missing definition apart from one that takes no
    // operand.
    if (!definitions || pair == NxDefinitionLists::NoPair)
        return kinds;
    if (const NxEventDefinition* event = definitions->FindEventDefinition(pair, er.GetEventDefinitionId())) {
        kinds.hasEvent = true;
        kinds.event = event->GetOperandTypeMask();
    }
    if (const NxReactionDefinition* reaction =
            definitions->FindReactionDefinition(pair, er.GetReactionDefinitionId())) {
        kinds.hasReaction = true;
        kinds.reaction = reaction->GetOperandTypeMask();
    }
    return kinds;
}
