// The watch document's pointer tables: an element row follows the object the element points to,
// as the engine reads it element by element.

#include "ui/watch/NxWatchDoc.h"

#include "core/NxTypeMaskWords.h"
#include "core/NxWatchType.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxPointerTargetText.h"
#include "debugger/engine/NxLivePollRecords.h"
#include "definitions/NxTypeMaskNames.h"
#include "io/NxIoPoint.h"
#include "items/NxLumenTable.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "ui/watch/NxWatchListModel.h"
#include "ui/watch/NxWatchRows.h"
#include "ui/watch/NxWatchValueText.h"
#include "ui/watch/NxWatchView.h"

namespace words = NxTypeMaskWords;

using namespace NxWatchKinds;

namespace {

// The row of the table's element with that index: from where the element would stand when the
// table shows every element on, the first later row of a pointer-table kind showing that index;
// -1 when none does.
int ElementRow(const NxWatchItems& items, int tableRow, int64_t index) {
    const NxWatchItem& table = *items[static_cast<size_t>(tableRow)];
    for (int row = tableRow + static_cast<int>(index) - table.m_nTableFirstIndex + 1;
         row < static_cast<int>(items.size()); ++row) {
        const NxWatchItem& candidate = *items[static_cast<size_t>(row)];
        if (row > tableRow && candidate.m_nTableIndex == index &&
            (candidate.m_TypeMask.GetWord(3) & words::kPointerTable))
            return row;
    }
    return -1;
}

// The element points to nothing ("NULL") or to a name no item has.
void PointAtNothing(NxWatchItem& element, bool null, const NxLumenString& name) {
    element.m_strName = null ? name : NxLumenString(NxWatchValueText::kNoValue);
    element.m_Id = -1;
    element.m_TypeMask =
        null ? NxTypeMask(0, 0, 0, words::kPointerTargetMarker | words::kPointerTable, 0) : NxTypeMask();
    element.m_bIsLumenItem = 0;
    element.m_bLastAtThisLevel = 1;
    element.m_nExpansionState = 0;
    element.m_bHasValueToScan = 0;
    element.m_arrTreeGlyphs.push_back(NxWatchGlyph::kLeaf);
}

// The element points to the item: the row watches it as a row of its own would, a table by its
// elements and an item of several portions by its portions, both collapsed.
void PointAtItem(NxWatchItem& element, NxLumenItem& found, const NxLumenString& name) {
    const NxTypeMask mask = found.GetTypeMask();
    element.m_strName = name;
    element.m_Id = found.GetId();
    element.m_TypeMask = mask | PointerTable();
    element.m_bIsLumenItem = 1;
    element.m_uWatchMask = mask.Intersects(IoUnit()) ? 0xFFFFFFFFu : NxWatchGroup::kAllPortions;
    bool children = false;
    if (mask.Intersects(NxTypeMask(0, 0, 0, words::kNumericTables | words::kStringTable, 0))) {
        const auto* targetTable = dynamic_cast<const NxLumenTable*>(&found);
        element.m_nTableFirstIndex = 0;
        element.m_nTableIndex = 0;
        element.m_nTableLastIndex =
            targetTable ? static_cast<int>(targetTable->GetNumberOfElements()) - 1 : -1;
        children = true;
    } else {
        std::vector<NxWatchType> portions;
        found.GetWatchTypes(portions);
        children = portions.size() > 1;
        if (portions.size() == 1)
            element.m_uWatchMask = static_cast<uint32_t>(portions.front().m_nCode);
    }
    element.m_nExpansionState = children ? 1 : 0;
    element.m_bHasValueToScan = children ? 0 : 1;
    element.m_arrTreeGlyphs.push_back(children ? NxWatchGlyph::kCollapsedChild : NxWatchGlyph::kLeaf);
}

// The Type cell of an element pointing to the item.
NxLumenString TypeText(const NxLumenItem& found) {
    const NxTypeMask mask = found.GetTypeMask();
    NxLumenString type = GetTypeName(mask, 0);
    if (mask.Intersects(AnalogPoint()))
        type += " -" + NxWatchRows::AnalogUnitsText(found);
    return type;
}

// The Name cell: the index, a point's channel, the target's name.
NxLumenString NameText(int64_t index, const NxLumenItem* found, const NxLumenString& name) {
    const auto* point = dynamic_cast<const NxIoPoint*>(found);
    if (point &&
        (found->GetTypeMask().Intersects(AnalogPoint()) || found->GetTypeMask().Intersects(DigitalPoint())))
        return NxFormat("[%d] {%2.2d} ", static_cast<int>(index), point->GetChannel()) + name;
    return NxFormat("[%d] ", static_cast<int>(index)) + name;
}

} // namespace

void NxWatchDoc::ShowPointerTableValue(int tableRow, const NxDebugRecord& record, int64_t index) {
    const auto* polled = dynamic_cast<const NxPointerTablePollRecord*>(&record);
    NxWatchView* view = GetWatchView();
    NxWatchItems& items = Items();
    if (!polled || !view || tableRow < 0 || tableRow >= static_cast<int>(items.size()))
        return;
    const int row = ElementRow(items, tableRow, index);
    if (row < 0)
        return;
    NxWatchItem& element = *items[static_cast<size_t>(row)];
    NxLumenString name = polled->m_value.reply;
    NxTypeMask target;
    const bool null = name == " (null)";
    if (null)
        name = NxWatchValueText::kNullText;
    else
        DecodePointerTargetText(name, target);
    if (name == element.m_strName)
        return;

    const bool wasExpanded = element.m_nExpansionState == 2;
    if (wasExpanded) {
        view->StopScanning();
        view->CollapseRow(row);
        UpdateAllViews(nullptr);
    }
    element.m_nTreeLevel = items[static_cast<size_t>(tableRow)]->m_nTreeLevel + 1;
    element.m_arrTreeGlyphs.resize(static_cast<size_t>(element.m_nTreeLevel));
    std::unique_ptr<NxLumenItem> found;
    if (!null)
        if (NxAppDatabase* app = NxGetAppDatabase())
            app->GetDataDude().FindItemByName(found, name, target, NxScopeStrategy, -1);
    NxWatchListModel& model = view->Model();
    const QString nameText = NxCodePage::ToQString(NameText(index, found.get(), name));
    if (found) {
        PointAtItem(element, *found, name);
        view->RecheckAnywhereRow(row);
        model.SetRowTexts(row, nameText, NxCodePage::ToQString(TypeText(*found)));
    } else {
        PointAtNothing(element, null, name);
        if (null) {
            model.SetCell(row, NxWatchListModel::ivalColumn, QString(), false);
            model.SetCell(row, NxWatchListModel::xvalColumn, QString(), false);
        }
        model.SetRowTexts(row, nameText, QString());
    }
    if (wasExpanded) {
        if (element.m_nExpansionState == 1)
            view->ExpandRow(row);
        UpdateAllViews(nullptr, NxWatchUpdateHint(row, -1));
    }
}
