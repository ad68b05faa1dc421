// The mapping table of a paste, adding carried items to the target strategy, the match tests of
// the kinds without an I/O unit, and the order in which a paste maps the package's lists.

#include "strategy/NxPasteMapping.h"

#include "core/NxItemListsManager.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxTypeMaskNames.h"
#include "io/NxIoUnit.h"
#include "items/NxChannelItem.h"
#include "items/NxFloatTable.h"
#include "items/NxFloatVariable.h"
#include "items/NxInteger64Table.h"
#include "items/NxInteger64Variable.h"
#include "items/NxIntegerTable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxItemAccess.h"
#include "items/NxPointerVariable.h"
#include "items/NxStringTable.h"
#include "items/NxStringVariable.h"
#include "items/events/NxEventReaction.h"
#include "items/events/NxEventReactionGroup.h"
#include "items/pid/NxPidLoop.h"
#include "strategy/NxPasteSupport.h"

#include <array>
#include <cstdio>
#include <set>
#include <utility>

using namespace NxTypeMaskWords;
using namespace NxPasteSupport;

namespace {

// Null when the item is of another class, which the match tests take as no match.
template <class C> const C* As(const NxLumenItem& item) {
    return dynamic_cast<const C*>(&item);
}

NxLumenString InitialValueText(const NxLumenVariable& variable) {
    NxLumenString text;
    variable.GetInitializeValueText(text);
    return text;
}

// The whole mask must agree, so two kinds that share a list, such as an integer and a float
// variable, do not match on their name alone.
bool SameKindAndName(const NxLumenItem& a, const NxLumenItem& b) {
    return a.GetTypeMask() == b.GetTypeMask() && HaveSameName(a, b);
}

// Equal values of the items when both are of class C.
template <class C> bool EqualInitialValues(const NxLumenItem& a, const NxLumenItem& b) {
    const C* first = As<C>(a);
    const C* second = As<C>(b);
    // An item of an unexpected class makes the answer false, so the carried item is added rather
    // than matched wrongly.
    return first && second && first->GetInitializeValue() == second->GetInitializeValue();
}

// One list of the package, mapped against the target items of its kind.
struct MappingStep {
    // Selects both the package's list and the target items it is compared with.
    NxTypeMask mask;
    bool inPasteScope; // else the strategy scope
    // The table is passed because a pointer can only be compared through the ids mapped so far;
    // the other tests do without it.
    bool (*matches)(NxPasteTable&, const NxLumenItem&, const NxLumenItem&);
    // Null for the charts, which are only recorded as not matched.
    void (*add)(NxPasteTable&, const NxLumenItem&, int, int, int);
};

template <bool (*Test)(const NxLumenItem&, const NxLumenItem&)>
bool Plain(NxPasteTable&, const NxLumenItem& carried, const NxLumenItem& target) {
    // Adapts a test of two items to the signature in MappingStep. The test is a template argument,
    // so each instance is an ordinary function whose address fits the field.
    return Test(carried, target);
}

// The order matters. Pointers come after the tables, variables, strings and charts, because both
// their match test and their adding translate the id pointed to through records that the earlier
// steps have made. Moved up, they would find no record and end with -1.
const MappingStep kSteps[] = {
    {NxTypeMask(0, 0, 0, kNumericTables, 0), true, &Plain<NumericTableMatches>, &AddPastedCopy},
    {NxTypeMask(0, 0, 0, kNumericVariables, 0), true, &Plain<NumericVariableMatches>, &AddPastedCopy},
    {NxTypeMask(0, 0, 0, kStringTable, 0), true, &Plain<StringTableMatches>, &AddPastedCopy},
    {NxTypeMask(0, 0, 0, kStringVariable, 0), true, &Plain<StringVariableMatches>, &AddPastedCopy},
    {NxTypeMask(0, 0, 0, kCommunicationHandle, 0), true, &Plain<CommunicationHandleMatches>, &AddPastedCopy},
    {NxTypeMask(0, kChart, 0, 0, 0), false, &Plain<ChartMatches>, nullptr},
    {NxTypeMask(0, 0, 0, kPointer, 0), true, &PointerVariableMatches, &AddPastedPointer},
    {NxTypeMask(0, 0, 0, kPointerTable, 0), true, &Plain<PointerTableMatches>, &AddPastedCopy},
};

// Maps one carried item: the first target item that passes the step's test is taken, otherwise the
// item is added, or for a chart recorded as unmatched. Each way leaves a record, which later
// pointers rely on.
int MapCarriedItem(NxPasteTable& table, const MappingStep& step, const NxLumenItem& carried, int scopeKind,
                   int scopeId) {
    // Charts are searched in the strategy scope even when the paste goes into a subroutine; the
    // other steps search where they would add.
    const int kind = step.inPasteScope ? scopeKind : NxScopeStrategy;
    const int id = step.inPasteScope ? scopeId : -1;
    for (const std::unique_ptr<NxLumenItem>& target : TargetItems(step.mask, kind, id))
        if (step.matches(table, carried, *target)) {
            RecordPasteMapping(table, carried, *target, /*added=*/0);
            return NxPasteOutcome::Matched;
        }
    // A chart is not created by the mapping; its record with -1 makes pointers to it lose their
    // target.
    if (!step.add) {
        RecordUnmatchedChart(table, carried);
        return NxPasteOutcome::NotMatched;
    }
    step.add(table, carried, scopeKind, scopeId, /*treeFlag=*/1);
    return NxPasteOutcome::Added;
}

// Picks the records that MapPastedItems reports one by one when they have no target.
bool IsPointOrGroupMask(const NxTypeMask& mask) {
    return mask.Intersects(PointKinds()) || mask == GroupKind();
}

// The package lists a paste maps (literals and serial channels are not mapped).
const NxTypeMask kMappedLists[] = {
    NxItemAccess::AllUnits(),
    NxTypeMask(kDigitalPoints, 0, 0, 0, 0), // digital points
    NxTypeMask(0, kAnalogPoints, 0, 0, 0),  // analog points
    PidLoopKinds(),
    GroupKind(),
    EventReactionKinds(),
    NxTypeMask(0, 0, 0, kNumericTables, 0),
    NxTypeMask(0, 0, 0, kNumericVariables, 0),
    NxTypeMask(0, 0, 0, kStringTable, 0),
    NxTypeMask(0, 0, 0, kStringVariable, 0),
    NxTypeMask(0, 0, 0, kCommunicationHandle, 0),
    NxTypeMask(0, kChart, 0, 0, 0),
    NxTypeMask(0, 0, 0, kPointer, 0),
    NxTypeMask(0, 0, 0, kPointerTable, 0),
};

// A record for a carried item that stands for nothing in the target: operands naming it are
// re-pointed to -1.
void RecordNothing(NxPasteTable& table, const NxLumenItem& carried) {
    // The item's own mask and id are kept, so that a lookup by either exact kind or list finds
    // this record and RecordUnplacedItems sees that the item is dealt with.
    auto record = std::make_unique<NxLumenImportItem>();
    record->m_TypeMask = carried.GetTypeMask();
    record->m_SourceId = carried.GetId();
    record->m_strName = carried.GetName();
    record->m_TargetId = -1;
    record->m_nMatchState = 0;
    table.AddTail(std::move(record));
}

// The mask names kinds, all of them among the kinds given.
bool IsKindOf(const NxTypeMask& mask, const NxTypeMask& kinds) {
    // Both conditions are needed: no bit outside the given kinds, and at least one bit at all.
    // With kinds 0x6 in a word, 0x2 passes, 0x9 fails for its outside bits, and an all-zero mask
    // fails because it names nothing.
    bool any = false;
    for (int word = 0; word < NxTypeMask::kWordCount; ++word) {
        if (mask.GetWord(word) & ~kinds.GetWord(word))
            return false;
        any = any || mask.GetWord(word) != 0;
    }
    return any;
}

// Why an item carried in the list of the kinds cannot be pasted, or -1 when it can: a name no
// item may have, or a kind that is not one of the list's kinds (a pointer: pointing to kinds of
// one mapped list, or to none). The kinds are the list's own, not the ones the package's data
// gave it.
int RefusalOf(const NxLumenItem& item, const NxTypeMask& listKinds) {
    // The name is judged first, so an item with both a bad name and a wrong kind is reported as
    // Refused.
    if (!IsValidItemName(item.GetName()))
        return NxPasteOutcome::Refused;
    const NxTypeMask mask = item.GetTypeMask();
    // The special rule holds only for a pointer in the pointer list, whose mask also carries the
    // kinds pointed to. Everything else, including a pointer found in another list, must lie
    // wholly within the kinds of its list.
    if (!(mask.GetWord(3) & kPointer) || listKinds != NxTypeMask(0, 0, 0, kPointer, 0))
        return IsKindOf(mask, listKinds) ? -1 : NxPasteOutcome::Damaged;
    const NxTypeMask pointedTo = WithoutPointerBit(mask);
    // With the pointer bit alone the pointer names no kind, which is allowed.
    if (!pointedTo.IsNonEmpty())
        return -1;
    // Counts the lists that the pointed-to kinds touch. Digital point and chart bits together
    // touch two lists and are damaged; chart bits plus a bit of no list touch one, but IsKindOf
    // fails and they are damaged too. inOne keeps the answer for the last list touched, which
    // matters only when there is just one.
    int lists = 0;
    bool inOne = false;
    for (const NxTypeMask& kinds : kMappedLists)
        if (kinds.Intersects(pointedTo)) {
            ++lists;
            inOne = IsKindOf(pointedTo, kinds);
        }
    return lists == 1 && inOne ? -1 : NxPasteOutcome::Damaged;
}

// Takes every carried item that cannot be pasted out of the package.
void RefuseUnfitItems(NxPasteTable& table, NxItemListsManager& lists,
                      std::vector<NxPasteReportEntry>& report) {
    // Must run before any mapping, so that no later step matches, adds or names an item from a bad
    // entry.
    for (const NxTypeMask& kinds : kMappedLists) {
        NxItemListsManager::ItemList* list = lists.FindListForType(kinds);
        // The index moves on only past an item that stays. When B of A, B, C is taken out at index
        // 1, C moves there and is examined next.
        for (size_t i = 0; list && i < list->GetCount();) {
            const int refusal = RefusalOf(*list->GetAt(i), kinds);
            if (refusal < 0) {
                ++i;
                continue;
            }
            // The item now belongs to this scope and is gone at the end of the pass, so its kind
            // and name are recorded and reported first.
            const std::unique_ptr<NxLumenItem> refused = list->TakeItemAt(i);
            // Items that refer to the refused one still find a record and are re-pointed to -1.
            RecordNothing(table, *refused);
            report.push_back({refused->GetTypeMask(), refused->GetName(), refusal});
        }
    }
}

// A record's exact kind (its five mask words) and source id.
using RecordKey = std::pair<std::array<uint32_t, NxTypeMask::kWordCount>, int>;

// Turns the mask into an array, which std::set can order word by word. The id alone would not do
// as a key, since ids are looked up together with a kind.
RecordKey KeyOf(const NxTypeMask& mask, int sourceId) {
    RecordKey key{{}, sourceId};
    for (int i = 0; i < NxTypeMask::kWordCount; ++i)
        key.first[static_cast<size_t>(i)] = mask.GetWord(i);
    return key;
}

// Records the carried items that the steps left without a record. The records' keys are
// gathered once: a paste may carry many items, and a search of the table per item is linear.
void RecordUnplacedItems(NxPasteTable& table, NxItemListsManager& lists,
                         std::vector<NxPasteReportEntry>& report) {
    // Starts with what is recorded already, including unplaced points with target -1; these were
    // reported with their unit and must not be reported twice.
    std::set<RecordKey> recorded;
    for (size_t i = 0; i < table.GetCount(); ++i)
        recorded.insert(KeyOf(table.GetAt(i)->m_TypeMask, table.GetAt(i)->m_SourceId));
    // What is left are items that no unit and no step reached, such as a point whose unit is not
    // in the package.
    for (const NxTypeMask& kind : kMappedLists) {
        NxItemListsManager::ItemList* list = lists.FindListForType(kind);
        for (size_t i = 0; list && i < list->GetCount(); ++i) {
            const NxLumenItem& carried = *list->GetAt(i);
            // One insert both tests and marks: it fails for a key that is present, so a second
            // carried item of the same kind and id gets no further record or report line.
            if (!recorded.insert(KeyOf(carried.GetTypeMask(), carried.GetId())).second)
                continue;
            RecordNothing(table, carried);
            report.push_back({carried.GetTypeMask(), carried.GetName(), NxPasteOutcome::NotMatched});
        }
    }
}

} // namespace

// ---- Report ----

NxLumenString FormatPasteReportLine(const NxPasteReportEntry& entry) {
    // Writes one line of the report from a type name, the item's name in brackets and the outcome.
    // An item Pump of a type named T that was matched gives: T [Pump] Was Matched.
    std::vector<NxTypeMask> masks;
    std::vector<NxLumenString> names;
    ListMatchingTypes(entry.mask, masks, names, 0xFFFFFFFFu);
    // Any outcome not named here reads as not matched.
    const char* ending = entry.outcome == NxPasteOutcome::Added     ? "] Was Added"
                         : entry.outcome == NxPasteOutcome::Matched ? "] Was Matched"
                         : entry.outcome == NxPasteOutcome::Refused ? "] Was NOT Added (not a valid name)"
                         : entry.outcome == NxPasteOutcome::Damaged ? "] Was NOT Added (damaged)"
                                                                    : "] Was NOT Matched";
    // A mask may yield several type names, of which the first is used; with none the line starts
    // at the bracket.
    return (names.empty() ? NxLumenString() : names.front()) + " [" + entry.name + ending;
}

// ---- The paste's order ----

void MapPastedItems(NxPasteTable& table, NxItemListsManager& lists, int documentKind, int documentId,
                    std::vector<NxPasteReportEntry>& report) {
    // A chart's items live in the strategy scope.
    const int scopeKind = documentKind == NxScopeSubroutine ? NxScopeSubroutine : NxScopeStrategy;
    // Only a subroutine is a scope with an id of its own; the strategy scope goes with -1, so a
    // chart's document id is dropped here.
    const int scopeId = documentKind == NxScopeSubroutine ? documentId : -1;
    // First of all, as the steps below take the package's items to have usable names and kinds.
    RefuseUnfitItems(table, lists, report);

    // Units come before the lists in kSteps because they bring their points, PID loops, groups and
    // event/reactions with them, and pointers mapped later may need the new ids of these.
    if (NxItemListsManager::ItemList* units = lists.FindListForType(NxItemAccess::AllUnits()))
        for (size_t i = 0; i < units->GetCount(); ++i) {
            const auto* unit = dynamic_cast<const NxIoUnit*>(units->GetAt(i));
            if (!unit)
                continue;
            // Remembers where the table ended, so that the loop below looks at this unit's new
            // records and not at those of the units before.
            const size_t firstRecord = table.GetCount();
            const int outcome = PasteIoUnit(table, lists, *unit, scopeKind, scopeId);
            report.push_back({unit->GetTypeMask(), unit->GetName(), outcome});
            // Points and groups that found no place on the unit.
            for (size_t r = firstRecord; r < table.GetCount(); ++r) {
                const NxLumenImportItem& record = *table.GetAt(r);
                // A unit can be matched or added although some of its points or groups were not;
                // each of these gets a line of its own after the unit's.
                if (record.m_TargetId == -1 && IsPointOrGroupMask(record.m_TypeMask))
                    report.push_back({record.m_TypeMask, record.m_strName, NxPasteOutcome::NotMatched});
            }
        }

    for (const MappingStep& step : kSteps) {
        NxItemListsManager::ItemList* carriedItems = lists.FindListForType(step.mask);
        if (!carriedItems)
            continue;
        for (size_t i = 0; i < carriedItems->GetCount(); ++i) {
            const NxLumenItem& carried = *carriedItems->GetAt(i);
            const int outcome = MapCarriedItem(table, step, carried, scopeKind, scopeId);
            report.push_back({carried.GetTypeMask(), carried.GetName(), outcome});
        }
    }
    // Comes last, since only now is it certain which items have no record.
    RecordUnplacedItems(table, lists, report);
}

// ---- The table ----

int FindMappedId(NxPasteTable& table, const NxTypeMask& mask, int sourceId) {
    // Gives -1 both for an item without a record and for one recorded as having no counterpart;
    // callers treat the two alike.
    const NxLumenImportItem* record = table.FindBySourceId(mask, sourceId);
    return record ? record->m_TargetId : -1;
}

bool HaveSameName(const NxLumenItem& a, const NxLumenItem& b) {
    // Case does not count: Pump and PUMP are the same name.
    return a.GetName().CompareNoCase(b.GetName()) == 0;
}

// Links a carried item to its target item. Kind, id and name are the carried item's, since lookups
// start from there; only the target id and the owning unit come from the target. An added of 1
// marks an item the paste created, which UndoUnitCandidate must delete and not merely forget.
void RecordPasteMapping(NxPasteTable& table, const NxLumenItem& carried, const NxLumenItem& target,
                        int added) {
    auto record = std::make_unique<NxLumenImportItem>();
    record->m_TypeMask = carried.GetTypeMask();
    record->m_SourceId = carried.GetId();
    record->m_strName = carried.GetName();
    record->m_TargetId = target.GetId();
    record->m_nMatchState = added;
    record->m_KeyId = OwningUnitOf(target);
    table.AddTail(std::move(record));
}

void RecordUnmatchedChart(NxPasteTable& table, const NxLumenItem& chart) {
    auto record = std::make_unique<NxLumenImportItem>();
    // The kind is written as the plain chart mask, the one that kSteps and kMappedLists use for
    // charts.
    record->m_TypeMask = NxTypeMask(0, kChart, 0, 0, 0);
    record->m_SourceId = chart.GetId();
    record->m_strName = chart.GetName();
    record->m_TargetId = -1;
    record->m_nMatchState = 0;
    table.AddTail(std::move(record));
}

// ---- Adding ----

namespace {

// A PID loop, group or event/reaction counts one reference on the stored unit it belongs to; a
// group also takes its slot in the unit's group table.
void CountOnOwningUnit(const NxLumenItem& item) {
    const NxTypeMask mask = item.GetTypeMask();
    // Other kinds, points among them, are not counted on a unit here.
    if (mask != GroupKind() && !mask.Intersects(PidLoopKinds()) && !mask.Intersects(EventReactionKinds()))
        return;
    // The unit found is an object of its own, so the changes below take effect only through
    // UpdateStrategyItem.
    std::unique_ptr<NxIoUnit> unit = FindUnit(OwningUnitOf(item));
    if (!unit)
        return;
    // The slot is the group's first event/reaction divided by 16: a group starting at 48 takes
    // slot 3. The group must already have its new id, as that is what the slot stores.
    if (const auto* group = dynamic_cast<const NxEventReactionGroup*>(&item); group && mask == GroupKind())
        unit->SetErGroupWord(group->GetFirstEventReaction() >> 4, item.GetId());
    unit->AddReference(-1);
    NxItemAccess::UpdateStrategyItem(*unit);
}

} // namespace

// Leaves a free name alone and otherwise tries imp_ names until one is free. If Pump and imp_Pump
// are both used, the next candidates are imp_Pump1 and imp_Pump2. Without a database the name
// stays unchanged.
void MakeUniquePastedName(const NxTypeMask& mask, NxLumenString& name, int scopeKind, int scopeId) {
    NxDataDude* database = NxItemAccess::Database();
    if (!database)
        return;
    const int kind = scopeKind == NxScopeSubroutine ? NxScopeSubroutine : NxScopeStrategy;
    const int id = kind == NxScopeSubroutine ? scopeId : -1;
    // Names are compared within one kind and one scope, ignoring case as HaveSameName does.
    auto isFree = [&](const NxLumenString& candidate) {
        return !database->IsNameUsedInKind(candidate, mask, kind, id, /*ignoreCase=*/1);
    };
    if (isFree(name))
        return;
    NxLumenString counter;
    for (int n = 1;; ++n) {
        // The 4 is the length of the prefix. The old name is cut so that prefix, name and counter
        // stay within the limit: were it 50, the name would keep 46 characters at first, 45 with a
        // one-digit counter and 44 with two digits.
        const int room = NxLumenItem::kMaxNameLength - 4 - static_cast<int>(counter.size());
        const NxLumenString candidate = "imp_" + name.Left(room) + counter;
        if (isFree(candidate)) {
            name = candidate;
            return;
        }
        // Set after the first candidate has failed, so that one is tried without a number.
        counter = std::to_string(n);
    }
}

// Turns a prepared copy into an item of the target: references cleared, then id, scope and name
// set, then stored and recorded. The caller keeps newItem and can read its new id afterwards.
// Without a database nothing is stored and no record is made.
void AddPastedItem(NxPasteTable& table, const NxLumenItem& carried, NxLumenItem& newItem, int scopeKind,
                   int scopeId, int treeFlag) {
    NxDataDude* database = NxItemAccess::Database();
    if (!database)
        return;
    const int kind = scopeKind == NxScopeSubroutine ? NxScopeSubroutine : NxScopeStrategy;
    const int id = kind == NxScopeSubroutine ? scopeId : -1;
    // The references of the source strategy's documents mean nothing here.
    newItem.RemoveDocumentReferences(-1);
    newItem.SetRefCount(0);
    int newId = -1;
    // Allocated in the scope that the item is stored in, and needed by CountOnOwningUnit and by
    // the record below.
    database->AllocateItemId(newId, carried.GetTypeMask(), kind, id);
    newItem.SetId(newId);
    // A variable keeps its scope itself, and that must agree with the scope it is added to.
    if (auto* variable = dynamic_cast<NxLumenVariable*>(&newItem))
        variable->SetScope(kind == NxScopeSubroutine ? NxVariableScope::Subroutine : NxVariableScope::Global);
    newItem.SetOwningDocumentId(scopeId);
    NxLumenString name = newItem.GetName();
    // The name must be settled before AddItem, or the item could enter its scope under a name
    // already in use there.
    MakeUniquePastedName(newItem.GetTypeMask(), name, kind, id);
    newItem.SetName(name);
    // Follows SetId, because a group's slot in its unit takes the new id.
    CountOnOwningUnit(newItem);
    database->AddItem(newItem, NxItemAccess::StrategyDocument(), treeFlag, kind, id, /*scriptFlag=*/1);
    // The items that the new one refers to each gain a reference; UndoUnitCandidate makes the
    // opposite call when a trial is withdrawn.
    AdjustHeldReferences(newItem, /*add=*/1);
    RecordPasteMapping(table, carried, newItem, /*added=*/1);
}

void AddPastedCopy(NxPasteTable& table, const NxLumenItem& carried, int scopeKind, int scopeId,
                   int treeFlag) {
    // Cloning keeps the package's item unchanged, so its source id is still there for the record.
    std::unique_ptr<NxLumenItem> copy = carried.Clone();
    AddPastedItem(table, carried, *copy, scopeKind, scopeId, treeFlag);
}

// Like AddPastedCopy, but the initial target is translated first, since it is stored as an id of
// the source strategy.
void AddPastedPointer(NxPasteTable& table, const NxLumenItem& carried, int scopeKind, int scopeId,
                      int treeFlag) {
    std::unique_ptr<NxLumenItem> copy = carried.Clone();
    // If the item with source id 7 was mapped to 12, the copy points to 12; if it has no
    // counterpart, the copy gets -1. A negative id means no initial target and is left alone. The
    // kind to look up is the pointer's mask without its pointer bit.
    if (auto* pointer = dynamic_cast<NxPointerVariable*>(copy.get()))
        if (pointer->GetInitializerId() >= 0)
            pointer->SetInitializerId(
                FindMappedId(table, WithoutPointerBit(carried.GetTypeMask()), pointer->GetInitializerId()));
    AddPastedItem(table, carried, *copy, scopeKind, scopeId, treeFlag);
}

// ---- Match tests ----

bool NumericVariableMatches(const NxLumenItem& carried, const NxLumenItem& target) {
    // Once the masks are known to be equal, the carried item's kind speaks for both.
    if (!SameKindAndName(carried, target))
        return false;
    const uint32_t kind = carried.GetTypeMask().GetWord(3);
    if (kind & kInteger32Variable)
        return EqualInitialValues<NxIntegerVariable>(carried, target);
    if (kind & kFloatVariable)
        return EqualInitialValues<NxFloatVariable>(carried, target); // compared as float
    if (kind & kInteger64Variable)
        return EqualInitialValues<NxInteger64Variable>(carried, target);
    // Timers match on kind and name alone; any other kind left over is no match.
    return (kind & (kDownTimerVariable | kUpTimerVariable)) != 0;
}

bool NumericTableMatches(const NxLumenItem& carried, const NxLumenItem& target) {
    // Length and the flag for one common value must agree before the typed comparison. That
    // comparison covers the table's single initial value, not its separate elements.
    const auto* first = As<NxLumenTable>(carried);
    const auto* second = As<NxLumenTable>(target);
    if (!first || !second || !SameKindAndName(carried, target) ||
        first->GetNumberOfElements() != second->GetNumberOfElements() ||
        first->IsInitAllEntriesToSameValue() != second->IsInitAllEntriesToSameValue())
        return false;
    const uint32_t kind = carried.GetTypeMask().GetWord(3);
    if (kind & kInteger32Table)
        return EqualInitialValues<NxIntegerTable>(carried, target);
    if (kind & kFloatTable)
        return EqualInitialValues<NxFloatTable>(carried, target);
    if (kind & kInteger64Table)
        return EqualInitialValues<NxInteger64Table>(carried, target);
    // Timer tables need no initial value to match, like the timer variables.
    return (kind & kTimerTable) != 0;
}

bool StringVariableMatches(const NxLumenItem& carried, const NxLumenItem& target) {
    // The maximum length counts as well as the text: equal texts in variables of 32 and 64
    // characters do not match, and the carried one is added under a new name.
    const auto* first = As<NxStringVariable>(carried);
    const auto* second = As<NxStringVariable>(target);
    return first && second && HaveSameName(carried, target) &&
           first->GetMaxStringLength() == second->GetMaxStringLength() &&
           InitialValueText(*first) == InitialValueText(*second);
}

bool CommunicationHandleMatches(const NxLumenItem& carried, const NxLumenItem& target) {
    // This works for handles held as NxStringVariable; for an item of another class the answer is
    // false.
    return StringVariableMatches(carried, target);
}

bool StringTableMatches(const NxLumenItem& carried, const NxLumenItem& target) {
    // Beyond what string variables compare, the number of elements and the flag for one common
    // value must agree too.
    const auto* first = As<NxStringTable>(carried);
    const auto* second = As<NxStringTable>(target);
    return first && second && HaveSameName(carried, target) &&
           first->GetNumberOfElements() == second->GetNumberOfElements() &&
           first->GetMaxStringLength() == second->GetMaxStringLength() &&
           first->IsInitAllEntriesToSameValue() == second->IsInitAllEntriesToSameValue() &&
           InitialValueText(*first) == InitialValueText(*second);
}

// The initial targets are ids of two different strategies, so the carried one is translated
// through the table before they are compared. The items pointed to must therefore be mapped
// already.
bool PointerVariableMatches(NxPasteTable& table, const NxLumenItem& carried, const NxLumenItem& target) {
    const auto* first = As<NxPointerVariable>(carried);
    const auto* second = As<NxPointerVariable>(target);
    // A pointer to another kind is no counterpart, whatever its name.
    if (!first || !second || !SameKindAndName(carried, target))
        return false;
    // A carried pointer without an initial target asks for nothing, so it matches whatever the
    // target's pointer starts with.
    if (first->GetInitializerId() < 0)
        return true;
    // With 7 mapped to 12, the target's pointer must start at 12. If the carried id has no
    // counterpart the lookup gives -1, and only a pointer whose initial id is also -1 matches.
    return second->GetInitializerId() ==
           FindMappedId(table, WithoutPointerBit(carried.GetTypeMask()), first->GetInitializerId());
}

bool PointerTableMatches(const NxLumenItem& carried, const NxLumenItem& target) {
    const auto* first = As<NxLumenTable>(carried);
    const auto* second = As<NxLumenTable>(target);
    // The length and the initial entries of the two tables play no part in this test.
    return first && second && SameKindAndName(carried, target) &&
           first->IsInitAllEntriesToSameValue() == second->IsInitAllEntriesToSameValue();
}

bool ChartMatches(const NxLumenItem& carried, const NxLumenItem& target) {
    // The name is enough here, because MapCarriedItem offers only target items selected by the
    // chart mask.
    return HaveSameName(carried, target);
}
