#pragma once
// The rows of a watch window as the document holds them: what each row shows, and how a row
// expands into its children (table elements, portions, an I/O unit's groups and members) and
// collapses again. The rows form a tree by m_nTreeLevel: a row's children follow it with a
// deeper level. Everything here reads the strategy database; no widget is involved.

#include "core/NxLumenString.h"
#include "strategy/watch/NxWatchItem.h"

#include <memory>
#include <vector>

class NxLumenItem;

// The four cells of a row: Name, Type, IVAL, XVAL.
struct NxWatchRowTexts {
    NxLumenString name;
    NxLumenString type;
    NxLumenString ival;
    NxLumenString xval;
};

namespace NxWatchRows {

// A copy of the strategy item the row refers to (its id in the list its kind selects); null
// when it is gone.
std::unique_ptr<NxLumenItem> FindItem(int id, const NxTypeMask& mask);

// The texts of the row's cells; a strategy-item row also takes the item's current name into
// m_strName. A row whose item is gone gets empty texts.
NxWatchRowTexts BuildTexts(NxWatchItem& item);
// " " and the point's units ("Degrees C" and "Degrees F" follow the unit's temperature setting).
NxLumenString AnalogUnitsText(const NxLumenItem& point);

// Expands the collapsed row at the index: its children are inserted after it. Nothing for a row
// that is not collapsed.
void Expand(NxWatchItems& items, int row);
// Collapses the expanded row: its children are removed. Answers how many were removed.
int Collapse(NxWatchItems& items, int row);
// The number of rows after the row that are its children (deeper, up to the next row that is
// not).
int CountChildren(const NxWatchItems& items, int row);

// Removes every strategy-item row whose item is gone, with its children; true when any was.
bool RemoveVanished(NxWatchItems& items);

// The tree codes of a new child of the parent: its place among its siblings and its own code.
void SetChildGlyphs(const NxWatchItem& parent, NxWatchItem& child, bool last, bool expandable);

} // namespace NxWatchRows
