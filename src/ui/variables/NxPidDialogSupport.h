#pragma once
// What the two PID loop editors (NxDlgEditPID2, NxDlgEditPID) share: the entries of their point
// and loop lists read from the unit's channel table and the strategy database, the lists filled
// sorted by name with the rule that picks the selection, the range texts, the offer to create a
// point that the user typed but the unit does not have, and the start of reading the controls.

#include "core/NxTypeMask.h"

#include <functional>
#include <string>
#include <vector>

class NxLumenDialog;
class NxPidLoop;
class QComboBox;
class QLineEdit;
class QWidget;
struct NxPidLoopEdit;

// One entry of a point or loop list: the name shown, the item's id and its own kinds.
struct NxPidListEntry {
    std::string name;
    int id = -1;
    NxTypeMask kinds;
};

namespace NxPidLists {

// Which channels a point list takes.
enum class Points {
    analog,       // the newer form's inputs: channels of an analog kind (0, 3, 0, 0, 0)
    anyChannel,   // the older form's inputs: every channel with an item, found as analog
    newerOutputs, // analog outputs and time-proportional digital outputs
    olderOutputs, // points whose own kinds are exactly an analog output (0, 2, 0, 0, 0)
};

// The unit's points of the kind, in channel order. The analog walks end at the first channel
// whose point is not found as an analog point; the output walks skip such a channel.
std::vector<NxPidListEntry> UnitPoints(int unitId, Points which);
// The PID loops of the unit (both kinds), without the one with excludedId.
std::vector<NxPidListEntry> UnitLoops(int unitId, int excludedId);

// Fills the list with the entries sorted by name without regard to case; the item data of an
// entry is its index in entries.
void FillList(QComboBox* list, const std::vector<NxPidListEntry>& entries);
// The list's entry for the id (selected), or the first one when the id is -1 or not listed;
// null for an empty list (nothing selected).
const NxPidListEntry* SelectId(QComboBox* list, const std::vector<NxPidListEntry>& entries, int id);
// Selects the entry with the id; null (the selection left as it was) when none has it.
const NxPidListEntry* SelectExactId(QComboBox* list, const std::vector<NxPidListEntry>& entries, int id);
// The entry the list shows selected; null when none is.
const NxPidListEntry* Selected(const QComboBox* list, const std::vector<NxPidListEntry>& entries);
// Selects the entry whose name equals the text exactly; null when there is none.
const NxPidListEntry* SelectName(QComboBox* list, const std::vector<NxPidListEntry>& entries,
                                 const std::string& name);
// Whether the list's typed text names an entry exactly (an empty text counts as named).
bool TextNamesEntry(const QComboBox* list);

// A range value as the editors write it into their fields: "%-1.7g".
std::string RangeText(float value);
// The float bound the checks name for "any float" (bits 0x7F7FFFFD).
float MaxFloat();

// The three point lists of either editor, whose typed names must name a point.
struct PointLists {
    QComboBox* input;
    QComboBox* setpoint;
    QComboBox* output;
};
// Each list types at most 50 characters and never blank.
void LimitTyping(NxLumenDialog& dialog, const PointLists& lists);

// What the user answered to the offer of a point that is not there.
enum class Offer { cancelled, created, notCreated };
// The Yes/No/Cancel question about the list's typed name (an analog output for the output list,
// an analog point for the others). Yes installs a placeholder of that kind with that name as the
// application's pending new item, opens the unit's point configuration and answers created (with
// the point's id in createdId) when a point editor stored a point there; the previous pending
// item is restored in every case.
Offer OfferMissingPoint(QComboBox* list, const PointLists& lists, int unitId, int& createdId);
// Whether every list the dialog shows, but the one with the focus id, names one of its entries or
// was dealt with by offerMissing (false: the user cancelled). Cancel taking the focus asks
// nothing.
bool CheckTypedPoints(const QWidget& dialog, const PointLists& lists, int focusId,
                      const std::function<bool(QComboBox*)>& offerMissing);

// The start of reading either editor's controls into the working loop: its kind, the unit and
// slot of the edit, the name and the description (" " for none). False when the name is empty.
bool ReadNameAndPlace(NxPidLoop& loop, const NxTypeMask& kind, const NxPidLoopEdit& edit,
                      const QLineEdit& name, const QLineEdit& description);

// OK of either PID loop editor: outside Configure mode the dialog closes as Cancel; otherwise,
// once checkPoints passed, the working loop starts from the stored one (empty for a new loop),
// readControls fills it (false: it showed its own refusal) and ApplyPidLoopEdit stores it. The
// dialog closes when the edit is done; a refused name goes to refuseName with its message id.
void CommitEdit(NxLumenDialog& dialog, NxPidLoopEdit& edit, const std::function<bool()>& checkPoints,
                const std::function<bool(NxPidLoop&)>& readControls,
                const std::function<void(int)>& refuseName);

} // namespace NxPidLists
