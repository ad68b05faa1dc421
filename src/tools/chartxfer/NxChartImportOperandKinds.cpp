/*
 * Finds the operand types an event/reaction's event and reaction take, by turning its type mask
 * into a definition pair and looking up both definition ids within that pair.
 */
#include "tools/chartxfer/NxChartImportOperandKinds.h"

#include "definitions/NxDefinitionLists.h"
#include "definitions/NxEventDefinition.h"
#include "definitions/NxReactionDefinition.h"
#include "items/NxItemAccess.h"
#include "items/events/NxEventReaction.h"

NxImportedOperandKinds OperandKindsOf(const NxEventReaction& er) {
    NxImportedOperandKinds kinds;
    NxDefinitionLists* definitions = NxItemAccess::Definitions();
    const int pair = NxDefinitionLists::PairOfEventReactionKind(er.GetTypeMask());
    // Without definition lists or a pair there is nothing to search, so the result goes back as
    // constructed.
    if (!definitions || pair == NxDefinitionLists::NoPair)
        return kinds;
    if (const NxEventDefinition* event = definitions->FindEventDefinition(pair, er.GetEventDefinitionId())) {
        kinds.hasEvent = true;
        kinds.event = event->GetOperandTypeMask();
    }
    // Looked up independently of the event: either half may be found alone, and each mask is set
    // only together with its flag.
    if (const NxReactionDefinition* reaction =
            definitions->FindReactionDefinition(pair, er.GetReactionDefinitionId())) {
        kinds.hasReaction = true;
        kinds.reaction = reaction->GetOperandTypeMask();
    }
    return kinds;
}
