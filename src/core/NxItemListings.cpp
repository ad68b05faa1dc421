// The cross-reference listing of the item lists and the filling of item pickers.

#include "core/NxItemDataList.h"
#include "core/NxItemListsManager.h"
#include "core/NxItemTypeArrays.h"
#include "core/NxRichTextDocument.h"
#include "core/NxTypeMaskWords.h"
#include "core/ProgressService.h"

#include <cstdint>

namespace {

using namespace NxTypeMaskWords;

// The blanks before a heading are plain; the heading is bold and underlined.
constexpr uint32_t kStyleBlanks = NxRichTextDocument::plain;
constexpr uint32_t kStyleListHeading = NxRichTextDocument::bold | NxRichTextDocument::underline;

// One heading row: the kinds it stands for, the blanks that push it to the right, its text and the
// id of the status text that the progress window shows for such a list.
struct ListHeading {
    NxTypeMask kinds;
    int blanks;
    const char* text;
    int statusId;
};

// Two chains: a list takes at most one heading of each, the first row whose kinds it accepts.
const ListHeading kVariableHeadings[] = {
    {NxTypeMask(0, 0, 0, kNumericVariables, 0), 47, "NUMERIC VARIABLES", 1252},
    {NxTypeMask(0, 0, 0, kStringVariable, 0), 48, "STRING VARIABLES", 1253},
    {NxTypeMask(0, 0, 0, kCommunicationHandle, 0), 45, "COMMUNICATION HANDLES", 1264},
};
const ListHeading kOtherHeadings[] = {
    {NxTypeMask(0, 0, 0, kPointer, 0), 47, "POINTER VARIABLES", 1262},
    {NxTypeMask(0, 0, 0, kNumericTables, 0), 49, "NUMERIC TABLES", 1254},
    {NxTypeMask(0, 0, 0, kStringTable, 0), 49, "STRING TABLES", 1255},
    {NxTypeMask(0, 0, 0, kPointerTable, 0), 49, "POINTER TABLES", 1263},
    {NxTypeMask(0, 0, kAllUnitsLow, 0, kAllUnitsHigh), 52, "I/O UNITS", 1256},
    {NxTypeMask(0, kAnalogInput | kAnalogOutput, 0, 0, 0), 49, "ANALOG POINTS", 1257},
    {NxTypeMask(kDigitalPoints, 0, 0, 0, 0), 49, "DIGITAL POINTS", 1258},
    {NxTypeMask(0, kPidLoops, 0, 0, 0), 52, "PID LOOPS", 1259},
    {NxTypeMask(0, kEventReactions, 0, 0, 0), 48, "EVENT/REACTIONS", 1260},
    {NxTypeMask(0, kChart, 0, 0, 0), 53, "CHARTS", 1261},
};

// Writes the first heading of the chain that the list accepts; its status string id, or 0.
template <class List, size_t N>
int WriteHeading(const List& list, const ListHeading (&chain)[N], NxRichTextDocument& report) {
    for (const ListHeading& heading : chain) {
        if (list.IsForType(heading.kinds)) {
            report.AppendCharRun(heading.blanks, kStyleBlanks, ' ');
            report.AppendText(heading.text, kStyleListHeading);
            return heading.statusId;
        }
    }
    return 0;
}

const NxTypeMask kLiterals(0, 0, 0, kNumericLiterals | kStringLiterals, 0);
const NxTypeMask kPointerVariables(0, 0, 0, kPointer, 0);
// Analog points and digital input and output points: the items a unit-kind filter applies to.
const NxTypeMask kUnitFilteredPoints(kDigitalInputs | kDigitalOutputs, kAnalogInput | kAnalogOutput, 0, 0, 0);
const NxTypeMask kAllUnits(0, 0, kAllUnitsLow, 0, kAllUnitsHigh);

// Joins the two unit words into one value: word 4 = 1 and word 2 = 5 give 0x100000005. Widening
// before the shift keeps the bits of word 4.
uint64_t UnitKinds(const NxTypeMask& unitMask) {
    return (static_cast<uint64_t>(unitMask.GetWord(4)) << 32) | unitMask.GetWord(2);
}

} // namespace

// Writes the headings, then lets each item that is not a literal print itself. A cancel does not
// end the walk: it is passed to the items as a flag and holds back the status text and the
// progress step. An empty list writes nothing and counts as success.
template <class T>
int NxLumenItemList<T>::PrintCrossReference(NxRichTextDocument& report, ProgressWindow* progress) {
    // Read before the walk, so that a cancel made earlier already reaches the first item.
    int cancelled = progress && progress->IsCancelled() ? 1 : 0;
    if (this->IsEmpty())
        return 1;

    int statusId = WriteHeading(*this, kVariableHeadings, report);
    // A list that matches a row in both chains gets both headings and the status text of the
    // second. A result of 0 leaves the first id in place: 1252, then 0, stays 1252.
    if (const int otherId = WriteHeading(*this, kOtherHeadings, report))
        statusId = otherId;
    report.AppendNewLine();
    report.AppendNewLines(1);
    report.AppendNewLines(1);
    if (statusId && !cancelled && progress)
        progress->SetStatusTextById(statusId);

    // The list itself keeps the place of this walk, so an item's printing must not start another
    // walk over the same list.
    for (T* item = this->GetFirst(); item; item = this->GetNext()) {
        if (!item->GetTypeMask().Intersects(kLiterals)) {
            // A failing item ends the listing at once, without the closing blank lines or the
            // progress step.
            if (!item->PrintCrossReference(report, cancelled))
                return 0;
            report.AppendNewLine();
        }
        if (progress && progress->IsCancelled())
            cancelled = 1;
    }

    // A cancel during the walk leaves the bar where it is.
    if (statusId && !cancelled && progress)
        progress->StepIt();
    report.AppendNewLines(1);
    report.AppendNewLines(1);
    return 1;
}

// The template's body stands in this source file, so this instantiation supplies the code that
// callers elsewhere link to.
template int NxLumenItemList<NxLumenItem>::PrintCrossReference(NxRichTextDocument&, ProgressWindow*);

int NxItemListsManager::PrintCrossReference(NxRichTextDocument& report, ProgressWindow* progress) {
    // Without any lists the index starts at -1, the loop is skipped and the result is 1.
    for (int index = GetCount() - 1; index >= 0; --index) {
        if (!GetAt(index)->PrintCrossReference(report, progress))
            return 0;
        if (progress)
            progress->PumpMessages();
    }
    return 1;
}

// Gathers the candidate lists first, then tests each item twice: against the unit kinds and
// against the filter. The second test is needed because a list is chosen for one shared bit and
// may also hold items of other kinds.
int NxItemListsManager::FillComboWithItems(NxTypeMask filter, NxItemDataList& combo, int includePointers,
                                           NxItemTypeArrays* arrays, uint64_t requiredUnitKinds) {
    if (!filter.IsNonEmpty())
        return 0;
    std::vector<ItemList*> lists = CollectListsForType(filter);
    // A filter with the pointer bit has already collected the pointer list; adding it again would
    // enter its items twice.
    if (includePointers && !filter.Intersects(kPointerVariables)) {
        if (ItemList* pointers = FindListForType(kPointerVariables))
            lists.push_back(pointers);
    }
    if (lists.empty())
        return 0;

    ItemList* units = FindListForType(kAllUnits);
    const auto unitRefuses = [units, requiredUnitKinds](const NxLumenItem& item) {
        const NxTypeMask mask = item.GetTypeMask();
        // A pointer to a point carries the point's bits too, yet is exempt from the unit test.
        // Points also pass when the scope has no unit list or their unit is not found in it.
        if (!mask.Intersects(kUnitFilteredPoints) || mask.Intersects(kPointerVariables) || !units)
            return false;
        const NxLumenItem* unit = units->FindById(item.GetOwningUnitId());
        // One common bit is enough: unit kinds 4 and required kinds 6 share 4, so the point stays.
        // Required kinds of 0 refuse each point whose unit is found.
        return unit && (UnitKinds(unit->GetTypeMask()) & requiredUnitKinds) == 0;
    };

    for (ItemList* list : lists) {
        for (NxLumenItem* item = list->GetFirst(); item; item = list->GetNext()) {
            // For the added pointer list this keeps just those pointers whose mask, with the kinds
            // they may point to, meets the filter.
            if (unitRefuses(*item) || !item->GetTypeMask().Intersects(filter))
                continue;
            const int index = combo.AddString(item->GetName());
            // The entry's data is the id as a number, not an address: readers must cast it back
            // and not dereference it.
            combo.SetItemData(index, reinterpret_cast<void*>(static_cast<intptr_t>(item->GetId())));
            // The arrays need one element for each entry already in the box, or the index can lie
            // beyond their end.
            if (arrays)
                arrays->InsertAt(index, item->GetTypeMask(), item->IsGlobal());
        }
    }
    return combo.GetCount() > 0 ? 1 : 0;
}
