#pragma once
// Pasting chart content copied from another strategy (or from a document of the other kind):
// every item the copy package carries (CollectCopiedItem) is matched with an equivalent item of
// the target strategy or added there, and the mapping table records, per kind, the carried id
// and the target id, which the pasted instructions' operands are re-pointed through
// (NxInstruction::RemapOperandIds). The table lives for one paste.
//
// A mapping record (NxLumenImportItem): the carried item's name, kind mask and id; the target
// id (-1: nothing in the target stands for it); m_nMatchState 1 when the target item was added
// by the paste, 0 when an existing item was matched; m_KeyId the target item's I/O unit for
// points, PID loops, groups and event/reactions, else -1.
//
// Items are looked up and added in the open strategy's database; a paste into a subroutine
// (scope kind 2) puts variables and tables into the subroutine's scope. I/O units, points, PID
// loops and event/reactions always live in the strategy scope.

#include "core/NxLumenImportItem.h"
#include "core/NxLumenImportItemList.h"
#include "core/NxLumenItem.h"
#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"

#include <vector>

class NxIoPoint;
class NxIoUnit;
class NxItemListsManager;

using NxPasteTable = NxLumenImportItemList<NxLumenImportItem>;

// How one carried item ended, as the Paste Report names it. Refused: its name cannot be an
// item's name; Damaged: its kind belongs in another list of the package than the one that
// carried it. Nothing was added for either.
namespace NxPasteOutcome {
enum : int { Added = 0, Matched = 1, NotMatched = 2, Refused = 3, Damaged = 4 };
}

// One line of the Paste Report: the kind, the carried name and the outcome.
struct NxPasteReportEntry {
    NxTypeMask mask;
    NxLumenString name;
    int outcome = NxPasteOutcome::Added;
};
// "<type> [<name>] Was Added" / "Was Matched" / "Was NOT Matched" / "Was NOT Added (not a valid
// name)" / "Was NOT Added (damaged)"; the type is the display name of the first type-mask
// definition the kind intersects.
NxLumenString FormatPasteReportLine(const NxPasteReportEntry& entry);

// Maps every list of the package onto the target strategy, in order: I/O units (with their
// points, PID loops, groups and event/reactions), numeric tables, numeric variables, string
// tables, string variables, communication handles, charts, pointer variables, pointer tables.
// The document is the paste target: kind 1 (a chart, mapped in the strategy scope) or kind 2
// (a subroutine, its id). Appends one report entry per carried item of those lists, and one
// "Was NOT Matched" entry per point or group that found no place on its unit.
//
// The package is outside input. Before anything is mapped, every carried item whose name is not
// a valid item name, or whose kind belongs in another list than the one that carried it, is
// taken out of the package, recorded as standing for nothing (-1) and reported as refused; the
// rest of the paste goes on. After the steps, every carried item of the
// mapped kinds that still has no record (the items of a refused unit, a PID loop or
// event/reaction that found no free place, an item whose unit was not carried) is recorded the
// same way and reported "Was NOT Matched", so no pasted operand keeps an id of the source.
void MapPastedItems(NxPasteTable& table, NxItemListsManager& lists, int documentKind, int documentId,
                    std::vector<NxPasteReportEntry>& report);

// ---- The mapping table and adding items ----

// The target id recorded for the carried id under a kind sharing a bit with the mask; -1 when none.
int FindMappedId(NxPasteTable& table, const NxTypeMask& mask, int sourceId);
// The names are equal without regard to case.
bool HaveSameName(const NxLumenItem& a, const NxLumenItem& b);
void RecordPasteMapping(NxPasteTable& table, const NxLumenItem& carried, const NxLumenItem& target,
                        int added);
void RecordUnmatchedChart(NxPasteTable& table, const NxLumenItem& chart);
// The name unchanged when the kind's list in the scope does not hold it (without regard to
// case); else the first free of "imp_" + name + counter ("", "1", "2"...), the name cut so that
// the whole stays within 50 characters.
void MakeUniquePastedName(const NxTypeMask& mask, NxLumenString& name, int scopeKind, int scopeId);
// Adds the new item (an edited copy of the carried one, still the caller's) with a new id, no
// references, a free name, the scope's variable scope and owning document. A PID loop, group or
// event/reaction counts one more reference on its unit, written back at once (a group is also
// entered in the unit's group table), and then adds the references it holds on the items it names
// (AdjustReferenceCounts), so the stored counts are those a rebuild of the counts computes.
// Records the mapping as added.
void AddPastedItem(NxPasteTable& table, const NxLumenItem& carried, NxLumenItem& newItem, int scopeKind,
                   int scopeId, int treeFlag);
void AddPastedCopy(NxPasteTable& table, const NxLumenItem& carried, int scopeKind, int scopeId, int treeFlag);
// As AddPastedCopy, with the initial target re-pointed through the table (-1 when not carried).
void AddPastedPointer(NxPasteTable& table, const NxLumenItem& carried, int scopeKind, int scopeId,
                      int treeFlag);

// ---- Match tests of the kinds without an I/O unit (carried, target) ----
bool NumericVariableMatches(const NxLumenItem& carried, const NxLumenItem& target);
bool NumericTableMatches(const NxLumenItem& carried, const NxLumenItem& target);
bool StringVariableMatches(const NxLumenItem& carried, const NxLumenItem& target);
bool CommunicationHandleMatches(const NxLumenItem& carried, const NxLumenItem& target);
bool StringTableMatches(const NxLumenItem& carried, const NxLumenItem& target);
// Same name and same pointed-to kind (equal kind masks); the initial targets as mapped.
bool PointerVariableMatches(NxPasteTable& table, const NxLumenItem& carried, const NxLumenItem& target);
bool PointerTableMatches(const NxLumenItem& carried, const NxLumenItem& target);
bool ChartMatches(const NxLumenItem& carried, const NxLumenItem& target);

// ---- I/O units and their points ----

// Maps one carried unit: tries the target units in order, accepting the first whose name,
// hardware and room fit and on which the unit's PID loops and event/reactions fit; adds a copy
// when none does. Then resolves the reaction operands. Returns Added or Matched.
int PasteIoUnit(NxPasteTable& table, NxItemListsManager& lists, const NxIoUnit& carried, int scopeKind,
                int scopeId);
// 0 no match; 1 same name, every carried point at its own channel; 2 same name, points at
// other channels or room for the missing ones; 3 the hardware fits but the name differs.
int IoUnitMatches(NxItemListsManager& lists, const NxIoUnit& carried, const NxIoUnit& target);
void AddPastedIoUnit(NxPasteTable& table, NxItemListsManager& lists, const NxIoUnit& carried, int scopeKind,
                     int scopeId, int treeFlag);
// Points of the paired kind first (even channels), then the others.
void PastePointsOfUnit(NxPasteTable& table, NxItemListsManager& lists, const NxIoUnit& carried,
                       NxIoUnit& target, int keepChannels);
// Matches the point to its counterpart on the target unit or creates it there; a point that
// finds neither is recorded with target id -1 and attached nowhere.
void PastePoint(NxPasteTable& table, const NxIoPoint& point, const NxIoUnit& carried, NxIoUnit& target,
                int keepChannels);
// The package's own point (not a copy) of the id: the analog list for analog kinds, else the
// digital list; null when none.
NxIoPoint* FindPackagePoint(const NxTypeMask& mask, int id, NxItemListsManager& lists);
// Withdraws everything recorded for the target unit on trial, the latest record first: added
// event/reactions and PID loops give back the references they hold, then leave the strategy with
// the added groups and the created points, and the unit is written back with its channels and
// group words freed and its reference count as it was fetched.
void UndoUnitCandidate(NxPasteTable& table, const NxIoUnit& carried, NxIoUnit& target);

// ---- PID loops, event/reaction groups and event/reactions of a unit ----
// The carried items of the unit's id are matched or added; every item added counts one
// reference on the target unit copy. The PID loop and event/reaction operations answer 0 when
// an item found no free index on the unit (the rest of that kind is left).

int PastePidLoopsOfUnit(NxPasteTable& table, NxItemListsManager& lists, const NxIoUnit& carried,
                        NxIoUnit& target, int scopeKind, int scopeId, int treeFlag);
int PasteErGroupsOfUnit(NxPasteTable& table, NxItemListsManager& lists, const NxIoUnit& carried,
                        NxIoUnit& target, int scopeKind, int scopeId, int treeFlag);
int PasteEventReactionsOfUnit(NxPasteTable& table, NxItemListsManager& lists, const NxIoUnit& carried,
                              NxIoUnit& target, int scopeKind, int scopeId, int treeFlag);
bool PidLoopMatches(NxPasteTable& table, const NxLumenItem& carried, const NxLumenItem& target);
bool ErGroupMatches(NxPasteTable& table, const NxLumenItem& carried, const NxLumenItem& target);
bool EventReactionMatches(NxPasteTable& table, NxItemListsManager& lists, const NxLumenItem& carried,
                          const NxLumenItem& target);
int AddPastedPidLoop(NxPasteTable& table, const NxLumenItem& carried, int scopeKind, int scopeId,
                     int treeFlag);
// 0 when the group's slot on its unit already holds another group or lies outside the unit's
// group table: nothing is added and the group is recorded with target id -1.
int AddPastedErGroup(NxPasteTable& table, const NxLumenItem& carried, int scopeKind, int scopeId,
                     int treeFlag);
int AddPastedEventReaction(NxPasteTable& table, const NxLumenItem& carried, int scopeKind, int scopeId,
                           int treeFlag);
// The lowest PID index (event/reaction number) that no item of the strategy uses on the unit the
// carried unit maps to, below the unit's count; 0 when none is free or the unit is missing.
int FindFreePidIndex(NxPasteTable& table, int carriedUnitId, int& index);
int FindFreeEventReactionIndex(NxPasteTable& table, int carriedUnitId, int& number);
// Re-points the reaction operand of every added event/reaction that names an event/reaction and
// still holds -1, now that more event/reactions are in the table; the references it holds follow.
void ResolvePastedReactionOperands(NxPasteTable& table, NxItemListsManager& lists);
