// The watch document's row commands: Inspect and Delete.

#include "ui/watch/NxWatchDoc.h"

#include "application/NxLumenApp.h"
#include "core/UiHooks.h"
#include "io/NxIoUnit.h"
#include "ui/watch/NxWatchListModel.h"
#include "ui/watch/NxWatchRows.h"
#include "ui/watch/NxWatchView.h"

using namespace NxWatchKinds;

namespace {

// Every bit of the group has to be set: a mask of 0x3 against a group of 0x7 leaves 0x3 and does
// not match, so a row watching part of a group is not taken for the group's row.
bool HasGroup(uint32_t mask, uint32_t group) { return (mask & group) == group; }

// The kinds whose rows open their item's inspection window.
bool IsInspectable(const NxTypeMask& mask) {
    return mask.Intersects(IoUnit()) || mask.Intersects(DigitalPoint()) || mask.Intersects(DigitalFeature()) ||
           mask.Intersects(AnalogPoint()) || mask.Intersects(EventReaction()) || mask.Intersects(PidLoopInspect()) ||
           mask.Intersects(NumericVariable()) || mask.Intersects(StringVariable()) || mask.Intersects(CommHandle()) ||
           mask.Intersects(Pointer()) || mask.Intersects(NumericTable()) || mask.Intersects(StringTable()) ||
           mask.Intersects(PointerTable());
}

} // namespace

// Three cases are tried in a fixed order: a chart's row, a row whose mask holds a whole I/O unit
// group, and last the row's own item. The first that matches ends the method, even when its lookup
// finds nothing to show.
void NxWatchDoc::InspectRow(int row) {
    if (row < 0 || row >= static_cast<int>(Items().size()))
        return;
    const NxWatchItem& item = *Items()[static_cast<size_t>(row)];
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    // This is a test for equality, not an overlap: a mask with more bits than the chart's goes on
    // to the cases below.
    if (item.m_TypeMask == Chart()) {
        // A chart that is already open is used as it is; only otherwise does the strategy open it
        // by its id.
        CChartDoc* chart = app->FindChartDoc(item.m_Id);
        if (!chart)
            if (CStrategyDoc* strategy = app->GetStrategyDoc())
                chart = strategy->OpenChartById(item.m_Id, 1);
        if (chart)
            chart->ShowFrame(/*restore=*/1);
        return;
    }
    const uint32_t groups[] = {NxIoUnit::kWatchPoints, NxIoUnit::kWatchEventReactions,
                               NxIoUnit::kWatchPidLoops};
    const NxTypeMask pages[] = {IoUnit(), EventReaction(), PidLoopInspect()};
    // The two arrays run in parallel, so a group and its page must keep the same index. Where a
    // mask holds several whole groups, the earliest wins: 0xFFFFFFFF opens the points page.
    for (size_t index = 0; index < 3; ++index) {
        if (!HasGroup(item.m_uWatchMask, groups[index]))
            continue;
        std::unique_ptr<NxLumenItem> found = NxWatchRows::FindItem(item.m_Id, IoUnit());
        if (auto* unit = dynamic_cast<NxIoUnit*>(found.get()))
            app->GetUiHooks().Io().OpenUnitDisplay(*unit, pages[index], 0);
        return;
    }
    if (!IsInspectable(item.m_TypeMask))
        return;
    // The item found belongs to this statement and is destroyed as soon as Inspect returns.
    if (std::unique_ptr<NxLumenItem> found = NxWatchRows::FindItem(item.m_Id, item.m_TypeMask))
        found->Inspect();
}

void NxWatchDoc::DeleteRow(int row) {
    NxWatchView* view = GetWatchView();
    NxWatchItems& items = Items();
    if (!view || row < 0 || row >= static_cast<int>(items.size()))
        return;
    NxWatchItem* item = items[static_cast<size_t>(row)].get();
    const int level = item->m_nTreeLevel;
    const bool tableKind = item->m_TypeMask.Intersects(NumericTable()) || item->m_TypeMask.Intersects(StringTable()) ||
                           item->m_TypeMask.Intersects(PointerTable());
    // Only level 0, and level 1 rows that have a type and are no table kind, get past this;
    // nothing has been changed yet when a row is refused.
    if (level > 1 || (level == 1 && (tableKind || !item->m_TypeMask.IsNonEmpty())))
        return;
    // Scanning stops before any row goes. An expanded row is collapsed first because the erase
    // below counts the row alone, without the rows under it.
    view->StopScanning();
    if (item->m_nExpansionState == 2)
        view->CollapseRow(row);

    int first = row;
    int count = 1;
    if (level == 1) {
        // An only child takes its parent with it, since the parent would have nothing left to
        // watch: with the parent at row 4 and the child at row 5, first becomes 4 and count 2.
        const bool parentAbove = row > 0 && items[static_cast<size_t>(row) - 1]->m_nTreeLevel == 0;
        const bool laterSibling = NextSibling(row) >= 0;
        if (parentAbove && !laterSibling) {
            first = row - 1;
            count = 2;
        } else {
            int parent = row - 1;
            while (parent > 0 && items[static_cast<size_t>(parent)]->m_nTreeLevel != 0)
                --parent;
            // The exclusive or takes the portion's bits out of the parent's mask: 0x7 with the
            // portion 0x2 leaves 0x5. kFlag is masked off first so that the parent's own flag bit
            // stays as it was.
            items[static_cast<size_t>(parent)]->m_uWatchMask ^= item->m_uWatchMask & ~NxWatchGroup::kFlag;
            const bool lastChild = !item->m_arrTreeGlyphs.empty() && item->m_arrTreeGlyphs[0] == NxWatchGlyph::kCorner;
            const int previous = PreviousSibling(row);
            // When the last child goes, its previous sibling becomes the last. It gets the corner,
            // and the rows between, which lie under that sibling, get a blank where the line to
            // the deleted row ran.
            if (lastChild && previous >= 0) {
                items[static_cast<size_t>(previous)]->m_arrTreeGlyphs[0] = NxWatchGlyph::kCorner;
                items[static_cast<size_t>(previous)]->m_bLastAtThisLevel = 1;
                for (int between = previous + 1; between < row; ++between)
                    if (!items[static_cast<size_t>(between)]->m_arrTreeGlyphs.empty())
                        items[static_cast<size_t>(between)]->m_arrTreeGlyphs[0] = NxWatchGlyph::kBlank;
            }
        }
    }
    // The end of the range is exclusive. The rows are erased only now because the steps above
    // still read the row and its neighbours by their old numbers.
    items.erase(static_cast<size_t>(first), static_cast<size_t>(first + count));
    SetModifiedFlag();
    UpdateAllViews(nullptr);

    int select = -1;
    for (size_t index = 0; index < items.size(); ++index)
        if (items[index]->m_bCurrentRow)
            select = static_cast<int>(index);
    // If the marked row was the one deleted, the row that moved into its place is selected, or the
    // new last one: deleting row 5 of six rows gives min(5, 4), row 4. An empty list passes -1 on.
    if (select < 0 && !items.empty())
        select = std::min(first, static_cast<int>(items.size()) - 1);
    view->SelectRow(select);
}
