// What a copied item brings into the copy package besides itself: a pointer its initial target,
// a point its I/O unit, a PID loop its unit and the analog points it reads and drives, a group
// its unit, an event/reaction its unit and the items its event and reaction operands name.
// Registered with the collection of the database (CollectCopiedItem).

#include "core/NxTypeMaskWords.h"
#include "database/CollectCopiedItem.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxEventDefinition.h"
#include "definitions/NxReactionDefinition.h"
#include "items/NxChannelItem.h"
#include "items/NxItemAccess.h"
#include "items/NxPointerVariable.h"
#include "items/events/NxEventReaction.h"
#include "items/events/NxEventReactionGroup.h"
#include "items/pid/NxPidLoop.h"

namespace words = NxTypeMaskWords;

namespace {

using References = std::vector<std::unique_ptr<NxLumenItem>>;

const NxTypeMask kAnalogPoints(0, words::kAnalogInputOrOutput, 0, 0, 0);

void Follow(References& references, int id, const NxTypeMask& mask) {
    if (std::unique_ptr<NxLumenItem> item = NxItemAccess::FindStrategyItem(id, mask))
        references.push_back(std::move(item));
}

void FollowPidLoop(References& references, const NxPidLoop& loop) {
    Follow(references, loop.GetUnitId(), NxItemAccess::AllUnits());
    // An id beside any other source names no point.
    if (loop.GetInputSource() == PidSourceKind::Point)
        Follow(references, loop.GetInputId(), kAnalogPoints);
    if (loop.GetSetpointSource() == PidSourceKind::Point)
        Follow(references, loop.GetSetpointId(), kAnalogPoints);
    if (loop.GetOutputDestination() == PidOutputKind::Point)
        Follow(references, loop.GetOutputPointId(), kAnalogPoints);
}

void FollowEventReaction(References& references, const NxEventReaction& er) {
    Follow(references, er.GetUnitId(), NxItemAccess::AllUnits());
    NxDefinitionLists* definitions = NxItemAccess::Definitions();
    const int pair = NxDefinitionLists::PairOfEventReactionKind(er.GetTypeMask());
    // The kinds of neither family have no definitions: nothing but the unit.
    if (!definitions || pair == NxDefinitionLists::NoPair)
        return;
    if (const NxEventDefinition* event = definitions->FindEventDefinition(pair, er.GetEventDefinitionId()))
        if (event->GetOperandTypeMask().IsNonEmpty())
            Follow(references, er.GetEventOperandId(), event->GetOperandTypeMask());
    if (const NxReactionDefinition* reaction =
            definitions->FindReactionDefinition(pair, er.GetReactionDefinitionId()))
        if (reaction->GetOperandTypeMask().IsNonEmpty())
            Follow(references, er.GetReactionOperandId(), reaction->GetOperandTypeMask());
}

References FollowCopiedReferences(const NxLumenItem& item, NxCopyCategory category) {
    References references;
    switch (category) {
    case NxCopyCategory::Pointer:
        if (const auto* pointer = dynamic_cast<const NxPointerVariable*>(&item))
            if (std::unique_ptr<NxLumenItem> target = pointer->GetInitializerItem())
                references.push_back(std::move(target));
        break;
    case NxCopyCategory::Point:
        if (const auto* point = dynamic_cast<const NxChannelItem*>(&item))
            Follow(references, point->GetOwningUnitId(), NxItemAccess::AllUnits());
        break;
    case NxCopyCategory::PidLoop:
        if (const auto* loop = dynamic_cast<const NxPidLoop*>(&item))
            FollowPidLoop(references, *loop);
        break;
    case NxCopyCategory::ErGroup:
        if (const auto* group = dynamic_cast<const NxEventReactionGroup*>(&item))
            Follow(references, group->GetUnitId(), NxItemAccess::AllUnits());
        break;
    case NxCopyCategory::EventReaction:
        if (const auto* er = dynamic_cast<const NxEventReaction*>(&item))
            FollowEventReaction(references, *er);
        break;
    case NxCopyCategory::Other:
        break;
    }
    return references;
}

const NxCopiedReferencesRegistration g_registration(&FollowCopiedReferences);

} // namespace
