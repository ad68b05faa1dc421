#pragma once
// The steps the editors of an I/O unit's own items (PID loops, event/reactions and their
// groups) share when the strategy takes an edited item: the checks of a new name, the adding of
// a new item with the unit's reference of its own and the unit's notify target told, the
// pending new item's id, and the strategy's flags.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "platform/text/NxNoCase.h"

#include <functional>
#include <memory>

class NxIoUnitChangeNotify;
class NxLumenItem;

// What an editor's apply step gives back. The name outcomes are refusals the editor shows at
// its name field; declined and failed leave the editor open without a message.
enum class NxItemApplyResult { unchanged, stored, invalidName, nameExists, reservedName, declined, failed };

// The messages an editor shows at its name field for the name refusals of its item kind.
struct NxNameRefusalMessages {
    int invalidName = 0;
    int nameExists = 0;
    int reservedName = 0;
};

// What an edited item changes against the stored one.
enum class NxItemChange { unchanged, descriptionOnly, changed };

namespace NxUnitItemCommit {

// Whether the editor closes after its apply step: the item was stored or nothing changed.
bool ClosesEditor(NxItemApplyResult result);
// The message of a name refusal among the messages; 0 when the result refuses no name.
int NameRefusalMessage(NxItemApplyResult result, const NxNameRefusalMessages& messages);

// The checks of a name an item is to take, in order: the name rule, any item of the strategy
// scope with the name (without regard to case), the script's reserved names, unless reserved is
// false, and the question about a deleted item of the kinds with the name. unchanged when the
// name may be taken.
NxItemApplyResult CheckNewName(const NxLumenString& name, const NxTypeMask& kinds, bool reserved = true);
// A new id for the item, the item added to the strategy scope (with its tree node), one
// reference of the unit's own and the notify target told about the unit. failed (nothing
// added) when the database refuses the id or the item.
NxItemApplyResult AddToUnit(NxLumenItem& item, int unitId, NxIoUnitChangeNotify* notify);
// The application's pending new item takes the id (and the name, when given) when its kinds
// meet the kinds.
void HandToPendingItem(const NxTypeMask& kinds, int id, const NxLumenString* name = nullptr);
// The strategy is modified and, unless only a description changed, needs a compile.
void MarkStrategyChanged(NxItemChange change);

// Moves the unit's item with the id to the free position target (an event/reaction's number, a
// PID loop's index): the item is taken out of the strategy and added again at the target with a
// new tree node; when the add is refused it goes back at its old position. swapPosition gives the
// item the position and returns the one it had, or -1 when the item is not of the kind. false
// when nothing moved.
bool MoveToPosition(int id, const NxTypeMask& kinds, int target,
                    const std::function<int(NxLumenItem&, int)>& swapPosition);
// The same for an item class whose position is read and written by the members given.
template <class Item, class Position>
bool MoveToPosition(int id, const NxTypeMask& kinds, int target, Position (Item::*get)() const,
                    void (Item::*set)(Position)) {
    return MoveToPosition(id, kinds, target, [get, set](NxLumenItem& item, int position) {
        auto* typed = dynamic_cast<Item*>(&item);
        if (!typed)
            return -1;
        const int old = (typed->*get)();
        (typed->*set)(static_cast<Position>(position));
        return old;
    });
}

// The strategy takes an editor's working item: an edited item is compared with the stored one
// (findStored(id) gives it back, compare says what changed, update writes it), a new item is
// added to the unit; a new or changed name passes CheckNewName first. On success the item's id
// is written back through itemId, its references are counted, a new item's id goes to the
// pending new item, and the strategy is marked.
template <class Item, class Edit, class FindStored, class Compare, class Update>
NxItemApplyResult ApplyEdit(Edit& edit, int& itemId, Item& working, FindStored findStored, Compare compare,
                            Update update) {
    std::unique_ptr<Item> stored;
    NxItemChange change = NxItemChange::changed;
    if (!edit.m_bNew) {
        stored = findStored(itemId);
        if (!stored)
            return NxItemApplyResult::failed;
        change = compare(*stored, working);
        if (change == NxItemChange::unchanged)
            return NxItemApplyResult::unchanged;
    }
    if (!stored || !NxEqualsNoCase(stored->GetName(), working.GetName()))
        if (const NxItemApplyResult refused = CheckNewName(working.GetName(), working.GetTypeMask());
            refused != NxItemApplyResult::unchanged)
            return refused;
    const NxItemApplyResult result =
        stored ? update(*stored, working) : AddToUnit(working, edit.m_nUnitId, edit.m_pNotify);
    if (result != NxItemApplyResult::stored)
        return result;
    itemId = working.GetId();
    working.AdjustReferenceCounts(/*add=*/1);
    if (edit.m_bNew)
        HandToPendingItem(working.GetTypeMask(), working.GetId());
    MarkStrategyChanged(change);
    return NxItemApplyResult::stored;
}

} // namespace NxUnitItemCommit
