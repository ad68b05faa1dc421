/*
 * Builds the rows that appear under a watch entry when it is expanded, and the texts a row shows.
 * The list is flat: a row's descendants are the rows right below it with a deeper tree level, and
 * expanding, collapsing and removing rely on that order. Expand chooses table elements, value
 * portions or the members of an I/O unit's group, then sets the tree codes and inserts the new
 * rows. An expansion state of 0 marks a row that cannot expand, 1 a collapsed one and 2 an
 * expanded one. Items are looked up in the database by id and type mask, so an entry can outlast
 * its item, and RemoveVanished drops such entries.
 */
#include "ui/watch/NxWatchRows.h"

#include "core/NxTypeMaskWords.h"
#include "core/NxWatchType.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTypeMaskNames.h"
#include "io/NxAnalogPoint.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnit.h"
#include "items/NxItemAccess.h"
#include "items/NxLumenTable.h"
#include "items/NxPointerVariable.h"
#include "items/events/NxEventReaction.h"
#include "items/pid/NxPidLoop.h"
#include "platform/text/NxFormat.h"

#include <map>

namespace words = NxTypeMaskWords;

using namespace NxWatchKinds;

namespace {

NxDataDude* Database() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? &app->GetDataDude() : nullptr;
}

// The stored item read in place: a row's texts read a few of its fields, and a copy of every
// item would cost a window of many rows more than the rest of its filling.
NxDataDude::ItemView ViewItem(int id, const NxTypeMask& mask) {
    NxDataDude* database = Database();
    // An id of -1 or an empty mask names no item; the empty view returned tests false, as does a
    // failed lookup.
    if (!database || id == -1 || !mask.IsNonEmpty())
        return {};
    return database->ViewItemById(id, mask, NxScopeStrategy, -1);
}

// Clears the pointer-table bits and keeps the rest. Rows built with the result do not get the
// index prefix that BuildTexts puts before names of mixed pointer-table masks.
NxTypeMask WithoutPointerTable(NxTypeMask mask) {
    NxTypeMask keep = PointerTable();
    keep.Invert();
    return mask & keep;
}

bool HasTableBit(const NxTypeMask& mask) {
    return mask.Intersects(PointerTable()) || mask.Intersects(StringTable()) || mask.Intersects(NumericTable());
}

NxTypeMask EventReactionSet() {
    return NxTypeMask(0, words::kEventReactions, 0, 0, 0);
}
NxTypeMask PidLoopSet() {
    return NxTypeMask(0, words::kLegacyPidLoop, 0, 0, 0);
}

// The child takes the parent's id, so a portion, element or group row still finds the item it
// belongs to. Its level is one deeper, which CountChildren and SetChildGlyphs depend on. Callers
// fill in the other fields.
std::unique_ptr<NxWatchItem> NewChild(const NxWatchItem& parent) {
    auto child = std::make_unique<NxWatchItem>();
    child->m_Id = parent.m_Id;
    child->m_nTreeLevel = parent.m_nTreeLevel + 1;
    return child;
}

std::vector<std::unique_ptr<NxWatchItem>> TableElementRows(NxWatchItem& table, const NxLumenTable& item) {
    std::vector<std::unique_ptr<NxWatchItem>> rows;
    // The mask must equal the pointer table exactly; one with further bits is handled as an
    // ordinary table. For a pure pointer table the table's own row is scanned and the elements are
    // not; otherwise the elements are scanned.
    const bool pointerTable = table.m_TypeMask == PointerTable();
    if (pointerTable)
        table.m_bHasValueToScan = 1;
    const int count = static_cast<int>(item.GetNumberOfElements());
    // The range is cut to the table's present size and written back to the entry, so its name
    // shows the shorter range too. With 10 elements, a range of 12 to 15 becomes 9 to 9 and gives
    // one row. With no elements both ends become -1.
    if (table.m_nTableFirstIndex >= count) {
        table.m_nTableFirstIndex = count - 1;
        table.m_nTableIndex = table.m_nTableFirstIndex;
    }
    if (table.m_nTableLastIndex >= count)
        table.m_nTableLastIndex = count - 1;
    // The test for 0 or more keeps an empty table, whose range is -1 to -1, from producing a row.
    for (int index = table.m_nTableFirstIndex; index >= 0 && index <= table.m_nTableLastIndex; ++index) {
        std::unique_ptr<NxWatchItem> row = NewChild(table);
        row->m_strName = table.m_strName;
        row->m_TypeMask = pointerTable ? table.m_TypeMask : WithoutPointerTable(table.m_TypeMask);
        row->m_bHasValueToScan = pointerTable ? 0 : 1;
        row->m_nTableIndex = index;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Makes a row for each portion the item offers and the parent's watch mask asks for. With the
// group flag in the parent's mask the rows are collapsed groups; without it they hold values to
// scan, and so does the parent.
std::vector<std::unique_ptr<NxWatchItem>> PortionRows(NxWatchItem& parent, NxLumenItem& item) {
    std::vector<std::unique_ptr<NxWatchItem>> rows;
    std::vector<NxWatchType> portions;
    item.GetWatchTypes(portions);
    const bool groups = (parent.m_uWatchMask & NxWatchGroup::kFlag) != 0;
    if (!groups)
        parent.m_bHasValueToScan = 1;
    for (const NxWatchType& portion : portions) {
        // The flag is left out of the comparison, and the portion's remaining bits must all be
        // wanted. A parent mask with bits 5 accepts a portion with bits 4 but refuses one with
        // bits 6, as 6 & 5 is 4.
        const uint32_t bits = static_cast<uint32_t>(portion.m_nCode) & ~NxWatchGroup::kFlag;
        if ((parent.m_uWatchMask & bits) != bits)
            continue;
        std::unique_ptr<NxWatchItem> row = NewChild(parent);
        row->m_strName = portion.m_strLabel;
        row->m_uWatchMask = static_cast<uint32_t>(portion.m_nCode);
        if (groups) {
            row->m_nExpansionState = 1;
            if (parent.m_TypeMask.Intersects(IoUnit())) {
                const uint32_t code = row->m_uWatchMask;
                // The group's mask names the kind of its members, not the unit itself;
                // GroupMemberRows later chooses by it what to list. IsGroupRow also needs the flag
                // kept in the row's watch mask.
                row->m_TypeMask = code == NxIoUnit::kWatchPoints           ? PointSet()
                                  : code == NxIoUnit::kWatchEventReactions ? EventReactionSet()
                                  : code == NxIoUnit::kWatchPidLoops       ? PidLoopSet()
                                                                           : NxTypeMask();
            }
        } else {
            row->m_TypeMask = WithoutPointerTable(parent.m_TypeMask);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// A row of plain text that tells the user a group is empty. It gets no type mask and is not marked
// as an item.
std::unique_ptr<NxWatchItem> Placeholder(const NxWatchItem& group, const char* text) {
    std::unique_ptr<NxWatchItem> row = NewChild(group);
    row->m_strName = text;
    return row;
}

std::vector<std::unique_ptr<NxWatchItem>> PointRows(const NxWatchItem& group, const NxIoUnit& unit) {
    std::vector<std::unique_ptr<NxWatchItem>> rows;
    // The first null slot ends the channels, while a slot with id -1 is an unused channel and is
    // passed over.
    for (int channel = 0; const NxIoSlot* slot = unit.GetChannelSlot(channel); ++channel) {
        if (slot->m_nId == -1)
            continue;
        std::unique_ptr<NxWatchItem> row = NewChild(group);
        row->m_Id = slot->m_nId;
        row->m_TypeMask = slot->m_Mask;
        row->m_bIsLumenItem = 1;
        std::vector<NxWatchType> portions;
        if (std::unique_ptr<NxLumenItem> point = NxWatchRows::FindItem(slot->m_nId, slot->m_Mask))
            point->GetWatchTypes(portions);
        // A point with a single portion shows its value in its own row. With several portions, or
        // none because the point was not found, the row becomes expandable instead.
        if (portions.size() == 1) {
            row->m_uWatchMask = static_cast<uint32_t>(portions.front().m_nCode);
            row->m_bHasValueToScan = 1;
        } else {
            row->m_uWatchMask = NxWatchGroup::kAllPortions;
            row->m_nExpansionState = 1;
        }
        rows.push_back(std::move(row));
    }
    if (rows.empty())
        rows.push_back(Placeholder(group, "<no points configured>"));
    return rows;
}

// The event/reactions or PID loops of the unit, by their slot on it; a second item on a slot
// already taken is left out.
std::vector<std::unique_ptr<NxWatchItem>> MemberRows(const NxWatchItem& group, const NxIoUnit& unit,
                                                     const NxTypeMask& set, const char* none) {
    // The map sorts by slot, and emplace keeps the first item on a slot. Items read with slots 3,
    // 1, 3 and ids 20, 21, 22 give the rows 21 and 20. Without a database the map stays empty and
    // the placeholder is shown.
    std::map<int, int> idBySlot;
    if (NxDataDude* database = Database()) {
        std::unique_ptr<NxLumenItem> item;
        database->GetFirstItem(item, set, NxScopeStrategy, -1, /*typeTest=*/0);
        while (item) {
            // The slot stays -1 for an item on another unit, which keeps it out of the map.
            int slot = -1;
            if (const auto* er = dynamic_cast<const NxEventReaction*>(item.get()); er && er->GetUnitId() == unit.GetId())
                slot = er->GetNumber();
            else if (const auto* pid = dynamic_cast<const NxPidLoop*>(item.get()); pid && pid->GetUnitId() == unit.GetId())
                slot = pid->GetPIDIndex();
            if (slot >= 0)
                idBySlot.emplace(slot, item->GetId());
            database->GetNextItem(item, set, NxScopeStrategy, -1, /*typeTest=*/0);
        }
    }
    std::vector<std::unique_ptr<NxWatchItem>> rows;
    for (const auto& [slot, id] : idBySlot) {
        std::unique_ptr<NxWatchItem> row = NewChild(group);
        row->m_Id = id;
        row->m_TypeMask = set;
        row->m_bIsLumenItem = 1;
        row->m_uWatchMask = NxWatchGroup::kAllPortions;
        row->m_bLastAtThisLevel = 0;
        row->m_nExpansionState = 1;
        rows.push_back(std::move(row));
    }
    if (rows.empty())
        rows.push_back(Placeholder(group, none));
    return rows;
}

// Tells a unit's group row from an item row and from a portion row: it is no item itself, carries
// the group flag, and its mask names one of the three member kinds.
bool IsGroupRow(const NxWatchItem& row) {
    return !row.m_bIsLumenItem && (row.m_uWatchMask & NxWatchGroup::kFlag) &&
           (row.m_TypeMask.Intersects(PointSet()) || row.m_TypeMask.Intersects(EventReactionSet()) ||
            row.m_TypeMask.Intersects(PidLoopSet()));
}

std::vector<std::unique_ptr<NxWatchItem>> GroupMemberRows(const NxWatchItem& group) {
    // The group row inherited the unit's id from its parent. The lookup uses the I/O unit mask
    // because the group's own mask describes its members and would not match the unit.
    std::unique_ptr<NxLumenItem> found = NxWatchRows::FindItem(group.m_Id, IoUnit());
    const auto* unit = dynamic_cast<const NxIoUnit*>(found.get());
    if (!unit)
        return {};
    if (group.m_TypeMask.Intersects(PointSet()))
        return PointRows(group, *unit);
    if (group.m_TypeMask.Intersects(EventReactionSet()))
        return MemberRows(group, *unit, EventReactionSet(), "<no Event Reactions configured>");
    // Expand calls this after IsGroupRow has accepted the row, so PID loops are the one kind left
    // here.
    return MemberRows(group, *unit, PidLoopSet(), "<no Pid Loops configured>");
}

// An expandable event/reaction row shows what it does: its event definition's name under IVAL
// and its reaction definition's under XVAL, from the lists of the item's own family (a row's
// kind may name every family). A definition that is not found leaves its cell empty.
void SetEventReactionTexts(const NxEventReaction& item, NxWatchRowTexts& texts) {
    NxDefinitionLists* lists = NxItemAccess::Definitions();
    if (!lists)
        return;
    const int pair = NxDefinitionLists::PairOfEventReactionKind(item.GetTypeMask());
    if (const NxEventDefinition* event = lists->FindEventDefinition(pair, item.GetEventDefinitionId()))
        texts.ival = event->GetName();
    if (const NxReactionDefinition* reaction = lists->FindReactionDefinition(pair, item.GetReactionDefinitionId()))
        texts.xval = reaction->GetName();
}

} // namespace

// The caller owns the item returned. It is null without a database, for id -1, for an empty mask
// and when nothing matches.
std::unique_ptr<NxLumenItem> NxWatchRows::FindItem(int id, const NxTypeMask& mask) {
    std::unique_ptr<NxLumenItem> item;
    if (NxDataDude* database = Database(); database && id != -1 && mask.IsNonEmpty())
        database->FindItemById(item, id, mask, NxScopeStrategy, -1);
    return item;
}

// Returns the units with a leading blank, or a lone blank for a point that is not analog.
// Temperature units follow the owning unit's extra flag: "Degrees C" with flag 1 becomes " Degrees
// F", and "Degrees F" with flag 0 becomes " Degrees C". Without an owning unit the point's own
// units stand.
NxLumenString NxWatchRows::AnalogUnitsText(const NxLumenItem& point) {
    const auto* analog = dynamic_cast<const NxAnalogPoint*>(&point);
    if (!analog)
        return " ";
    NxLumenString units = analog->GetUnits();
    std::unique_ptr<NxIoUnit> unit;
    analog->GetOwningUnit(unit);
    if (unit && units == "Degrees C" && unit->GetExtraFlag() == 1)
        units = "Degrees F";
    else if (unit && units == "Degrees F" && unit->GetExtraFlag() == 0)
        units = "Degrees C";
    return " " + units;
}

// Builds the texts from the stored item as it is now and also refreshes the entry's m_strName, so
// a rename reaches both. If the item is gone, m_strName keeps the last known name, but that name
// is not put into the texts.
NxWatchRowTexts NxWatchRows::BuildTexts(NxWatchItem& item) {
    NxWatchRowTexts texts;
    const NxTypeMask& mask = item.m_TypeMask;
    const bool table = IsTable(mask);
    const bool pointer = mask.Intersects(Pointer());
    if (item.m_bIsLumenItem) {
        if (const NxDataDude::ItemView found = ViewItem(item.m_Id, mask)) {
            item.m_strName = found->GetName();
            texts.name = item.m_strName;
            if (table && !pointer) {
                // A range of one element shows a single index: 3 to 3 gives " [3]", 0 to 9 gives "
                // [0-9]".
                texts.name += item.m_nTableFirstIndex == item.m_nTableLastIndex
                                  ? NxFormat(" [%d]", item.m_nTableFirstIndex)
                                  : NxFormat(" [%d-%d]", item.m_nTableFirstIndex, item.m_nTableLastIndex);
            } else {
                const auto* point = dynamic_cast<const NxIoPoint*>(&*found);
                // The channel goes before the name with at least two digits, so channel 5 gives
                // "{05} ". A pointer to a point gets no channel, since the row stands for the
                // pointer.
                if (point && !pointer && (mask.Intersects(AnalogPoint()) || mask.Intersects(DigitalPoint())))
                    texts.name = NxFormat("{%2.2d} ", point->GetChannel()) + texts.name;
                texts.name += item.m_strAttribute;
            }
            if (pointer) {
                if (const auto* variable = dynamic_cast<const NxPointerVariable*>(&*found))
                    texts.type = "Pointer to: " + GetTypeName(variable->GetTargetTypeMask(), 0);
            } else {
                texts.type = GetTypeName(found->GetTypeMask(), 0);
            }
            if (mask.Intersects(AnalogPoint()) && !pointer)
                texts.type += " -" + AnalogUnitsText(*found);
            if (const auto* eventReaction = dynamic_cast<const NxEventReaction*>(&*found);
                eventReaction && mask.Intersects(EventReactionSet()) && item.m_nExpansionState != 0)
                SetEventReactionTexts(*eventReaction, texts);
        }
    } else if (table) {
        // An element row is labelled by its index alone; the table's name is still refreshed in
        // the entry.
        texts.name = NxFormat("[ %d ]", item.m_nTableIndex);
        if (const NxDataDude::ItemView found = ViewItem(item.m_Id, mask))
            item.m_strName = found->GetName();
    } else {
        // A digital feature with watch mask 8 is named by its type; other rows show the label they
        // were given when built.
        texts.name = mask.Intersects(DigitalFeature()) && item.m_uWatchMask == 8 ? GetTypeName(mask, 0)
                                                                                  : item.m_strName;
    }
    // A mask that joins the pointer table with other bits gets its index in front: index 4 and
    // name Pump give "[4] Pump". A pure pointer table is left as it is.
    if (mask.Intersects(PointerTable()) && mask != PointerTable())
        texts.name = NxFormat("[%d] ", item.m_nTableIndex) + texts.name;
    return texts;
}

// The child's codes hold one entry per level, its own last. They start from the parent's codes,
// whose own expand mark is replaced by the branch or corner leading to the child. The child's tree
// level must already be set.
void NxWatchRows::SetChildGlyphs(const NxWatchItem& parent, NxWatchItem& child, bool last, bool expandable) {
    child.m_arrTreeGlyphs = parent.m_arrTreeGlyphs;
    const size_t parentLevel = static_cast<size_t>(std::max(parent.m_nTreeLevel, 0));
    // Missing parent codes are filled with blanks and surplus ones cut, so the branch lands
    // exactly at the parent's level.
    if (child.m_arrTreeGlyphs.size() <= parentLevel)
        child.m_arrTreeGlyphs.resize(parentLevel + 1, NxWatchGlyph::kBlank);
    child.m_arrTreeGlyphs.resize(parentLevel + 1);
    child.m_arrTreeGlyphs[parentLevel] = last ? NxWatchGlyph::kCorner : NxWatchGlyph::kBranch;
    child.m_arrTreeGlyphs.push_back(expandable ? NxWatchGlyph::kCollapsedChild : NxWatchGlyph::kLeaf);
    // Joints further up belong to rows above, so here a branch becomes a passing line and a corner
    // becomes blank. Under a level 1 parent that starts with a branch, a last leaf child gets
    // line, corner, leaf.
    for (int level = 0; level + 2 <= child.m_nTreeLevel; ++level) {
        uint8_t& code = child.m_arrTreeGlyphs[static_cast<size_t>(level)];
        if (code == NxWatchGlyph::kBranch)
            code = NxWatchGlyph::kLine;
        else if (code == NxWatchGlyph::kCorner)
            code = NxWatchGlyph::kBlank;
    }
}

// Expands a collapsed row in place; a row outside the list or in another state is left alone.
void NxWatchRows::Expand(NxWatchItems& items, int row) {
    if (row < 0 || row >= static_cast<int>(items.size()) || items[static_cast<size_t>(row)]->m_nExpansionState != 1)
        return;
    NxWatchItem& parent = *items[static_cast<size_t>(row)];
    if (!parent.m_arrTreeGlyphs.empty()) {
        uint8_t& own = parent.m_arrTreeGlyphs.back();
        if (own == NxWatchGlyph::kCollapsedTop)
            own = NxWatchGlyph::kExpandedTop;
        else if (own == NxWatchGlyph::kCollapsedChild)
            own = NxWatchGlyph::kExpandedChild;
    }
    parent.m_nExpansionState = 2;

    std::vector<std::unique_ptr<NxWatchItem>> children;
    bool portionsOrElements = false;
    if (parent.m_bIsLumenItem) {
        std::unique_ptr<NxLumenItem> found = FindItem(parent.m_Id, parent.m_TypeMask);
        if (!found)
            return;
        // A pointer shows portions even when its mask has a table bit; other table rows show their
        // elements.
        if (!parent.m_TypeMask.Intersects(Pointer()) && HasTableBit(parent.m_TypeMask)) {
            if (const auto* table = dynamic_cast<const NxLumenTable*>(found.get()))
                children = TableElementRows(parent, *table);
        } else {
            children = PortionRows(parent, *found);
        }
        portionsOrElements = true;
    } else if (IsGroupRow(parent)) {
        children = GroupMemberRows(parent);
    }
    for (size_t index = 0; index < children.size(); ++index) {
        NxWatchItem& child = *children[index];
        const bool last = index + 1 == children.size();
        // Portion and element rows record whether they close their level. Group rows and item rows
        // are passed over, so members built by MemberRows keep their 0.
        if (portionsOrElements && !child.m_bIsLumenItem && (child.m_uWatchMask & NxWatchGroup::kFlag) == 0)
            child.m_bLastAtThisLevel = last ? 1 : 0;
        SetChildGlyphs(parent, child, last, child.m_nExpansionState != 0);
    }
    // The children must follow the parent directly, because CountChildren finds them by position
    // and level.
    items.insert(static_cast<size_t>(row) + 1, children);
}

// Counts descendants at any depth, not just direct children: levels 0, 1, 2, 1, 0 give 3 for the
// first row. The row must be inside the list; it is not checked here.
int NxWatchRows::CountChildren(const NxWatchItems& items, int row) {
    const int level = items[static_cast<size_t>(row)]->m_nTreeLevel;
    int count = 0;
    for (size_t next = static_cast<size_t>(row) + 1; next < items.size() && items[next]->m_nTreeLevel > level; ++next)
        ++count;
    return count;
}

// Returns how many rows were taken out, 0 when the row was not expanded. Expanded rows further
// down go as well, and a later Expand builds the children anew.
int NxWatchRows::Collapse(NxWatchItems& items, int row) {
    if (row < 0 || row >= static_cast<int>(items.size()) || items[static_cast<size_t>(row)]->m_nExpansionState != 2)
        return 0;
    NxWatchItem& parent = *items[static_cast<size_t>(row)];
    if (!parent.m_arrTreeGlyphs.empty()) {
        uint8_t& own = parent.m_arrTreeGlyphs.back();
        if (own == NxWatchGlyph::kExpandedTop)
            own = NxWatchGlyph::kCollapsedTop;
        else if (own == NxWatchGlyph::kExpandedChild)
            own = NxWatchGlyph::kCollapsedChild;
    }
    parent.m_nExpansionState = 1;
    // Undoes the scan mark that TableElementRows or PortionRows may have set on the parent when it
    // was expanded.
    parent.m_bHasValueToScan = 0;
    const int count = CountChildren(items, row);
    items.erase(static_cast<size_t>(row) + 1, static_cast<size_t>(row + 1 + count));
    return count;
}

bool NxWatchRows::RemoveVanished(NxWatchItems& items) {
    bool removed = false;
    for (size_t row = 0; row < items.size();) {
        const NxWatchItem& item = *items[row];
        // Portion, element and group rows are not looked up; they leave together with the item row
        // above them.
        if (!item.m_bIsLumenItem || ViewItem(item.m_Id, item.m_TypeMask)) {
            ++row;
            continue;
        }
        const int count = CountChildren(items, static_cast<int>(row));
        // The next row moves into this place, so the index stays where it is and that row is
        // tested next.
        items.erase(row, row + 1 + static_cast<size_t>(count));
        removed = true;
    }
    return removed;
}
