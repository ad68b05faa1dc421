/*
 * Keeps the list model in step with the document's rows and drives a scan that reads one row at a
 * time. GetNextScanRow picks a row and publishes its request in the document; the answer arrives
 * as a WM_DEBUG_WATCH_VALUES event, and OnWatchValue shows it, picks the next row and marks the
 * scan ready again. The current row is held both as an index and as a pointer to the document's
 * item, and the two must agree before a value is used. Toggling, updating and sorting therefore
 * stop the scan first and start it again once the rows are in place.
 */
#include "ui/watch/NxWatchView.h"

#include "application/NxLumenApp.h"
#include "database/NxDataDude.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/engine/NxLivePollRecords.h"
#include "platform/docview/NxFrame.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxNoCase.h"
#include "ui/watch/NxWatchAnywhereRows.h"
#include "ui/watch/NxWatchDoc.h"
#include "ui/watch/NxWatchDragScroll.h"
#include "ui/watch/NxWatchListCtrl.h"
#include "ui/watch/NxWatchListModel.h"
#include "ui/watch/NxWatchMultiDocTemplate.h"
#include "ui/watch/NxWatchValueText.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>

using namespace NxWatchKinds;

namespace {

// Null when there is no application, no open strategy or no engine of this type, so callers test
// the result.
NxDebugDude* Engine() {
    NxLumenApp* app = NxGetApp();
    CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
    return strategy ? dynamic_cast<NxDebugDude*>(strategy->GetDebugDude()) : nullptr;
}

// The rows of the model from the document's row first on, their texts built from the database.
NxWatchListModel::RowSource RowsFrom(NxWatchItems& items, int first) {
    // The closure holds the item list by reference and must not outlive it. Indexes count from
    // first: with first at 5, index 2 is document row 7. The returned pointer stays owned by the
    // document.
    return [&items, first](int index, NxWatchRowTexts& texts) {
        NxWatchItem& item = *items[static_cast<size_t>(first + index)];
        texts = NxWatchRows::BuildTexts(item);
        return &item;
    };
}

// A hint of 0 means no range and gives -1 for both ends, which OnUpdate takes as a full rebuild.
void DecodeHint(int64_t hint, int& first, int& last) {
    first = -1;
    last = -1;
    if (hint == 0)
        return;
    first = static_cast<int>(hint >> 32) - 2;
    last = static_cast<int>(hint & 0xFFFFFFFF) - 2;
}

} // namespace

// Packs first into the high half and last into the low half, each raised by 2 so that -1 becomes 1
// and no range from -1 upward packs to 0. Rows 3 and -1 are stored as 5 and 1, and DecodeHint
// takes the 2 off again.
int64_t NxWatchUpdateHint(int first, int last) {
    return (static_cast<int64_t>(first + 2) << 32) | static_cast<uint32_t>(last + 2);
}

NxWatchView::NxWatchView(NxWatchDoc& document, QWidget* parent) : QWidget(parent), m_document(document) {
    setObjectName(QStringLiteral("watchView"));
    m_pModel = new NxWatchListModel(this);
    m_anywhereRows = std::make_unique<NxWatchAnywhereRows>(*m_pModel);
    m_pList = new NxWatchListCtrl(*this);
    m_pList->setModel(m_pModel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pList);
    setAcceptDrops(true);
    // The list covers the whole view, so its viewport has to refuse drops for drag events to reach
    // the view itself.
    m_pList->viewport()->setAcceptDrops(false);
    m_pDragScroll = new NxWatchDragScroll([this] { HoverDrag(m_dragPoint); }, this);
    document.SetDisplayFormat(NxGetApp() ? NxGetApp()->GetDisplayFormat() : 0);
    document.SetAnswerWindow(this);
    document.AddView(this);
}

NxWatchView::~NxWatchView() {
    Detach();
}

void NxWatchView::Detach() {
    // The destructor calls this too, so a second call must do nothing.
    if (m_bDetached)
        return;
    StopScanning();
    // The scan pointer and the model's rows refer to items the document owns, so both are dropped
    // before the view leaves the document.
    m_pScanItem = nullptr;
    m_document.WithdrawScanRequest();
    m_document.SetAnswerWindow(nullptr);
    m_pModel->RemoveRows(0, -1);
    if (GetDocument())
        GetDocument()->RemoveView(this);
    m_bDetached = true;
    // The debugger thread no longer finds this window.
    if (auto* watches = dynamic_cast<NxWatchMultiDocTemplate*>(m_document.GetDocTemplate()))
        watches->RefreshViewWindows();
}

// ---- Rows ----

void NxWatchView::InsertWatchRow(NxWatchItem& item, int row, bool restart) {
    // With restart false the scan is left alone, so a caller adding several rows can stop and
    // start it once around them all.
    if (restart)
        StopScanning();
    m_pModel->InsertRow(row, &item, NxWatchRows::BuildTexts(item));
    if (restart && GetNextScanRow())
        StartScanning();
}

// The range is half open: first is inserted, end is not.
void NxWatchView::InsertModelRows(int first, int end) {
    m_pModel->InsertRows(first, end - first, RowsFrom(m_document.Items(), first));
}

void NxWatchView::ExpandRow(int row) {
    NxWatchRows::Expand(m_document.Items(), row);
    m_pModel->RepaintRow(row);
    // Children inserted after the row shift the indexes below it, so the scan begins again from
    // the top.
    ResetScan();
}

void NxWatchView::CollapseRow(int row) {
    const int removed = NxWatchRows::Collapse(m_document.Items(), row);
    m_pModel->RepaintRow(row);
    // The scanned row was one of the removed children, so its pointer is dropped and the index
    // steps to just before the collapsed row. With row 4, three children and the scan at 6, the
    // index becomes 3 and the next row tried is 4.
    if (m_nScanRow > row && m_nScanRow <= row + removed) {
        m_nScanRow = row - 1;
        m_pScanItem = nullptr;
    }
}

void NxWatchView::ToggleExpansion(int row) {
    NxWatchItems& items = m_document.Items();
    if (row < 0 || row >= static_cast<int>(items.size()))
        return;
    const int state = items[static_cast<size_t>(row)]->m_nExpansionState;
    if (state == 0)
        return;
    StopScanning();
    // Counted before the change, because the model still shows the old children and they are
    // removed by this number. An expanded row 4 with three children gives 4, so model rows 5 to 7
    // go. A collapsed row gives 1, and nothing is removed.
    const int shownBefore = 1 + (state == 2 ? NxWatchRows::CountChildren(items, row) : 0);
    if (state == 1)
        ExpandRow(row);
    else
        CollapseRow(row);
    m_document.SetModifiedFlag();
    // Only the row's texts and its children change here: the row itself stays (with its
    // selection), and the rows after it keep their texts, so a long list is not rebuilt for one
    // expansion. Other views rebuild from the row.
    const int shownAfter = 1 + NxWatchRows::CountChildren(items, row);
    m_pModel->SetRowTexts(row, NxWatchRows::BuildTexts(*items[static_cast<size_t>(row)]));
    m_pModel->RemoveRows(row + 1, row + shownBefore);
    InsertModelRows(row + 1, row + shownAfter);
    // Passing this view as the sender leaves it out of the update, as its model is already right.
    // The -1 stands for all rows to the end.
    m_document.UpdateAllViews(this, NxWatchUpdateHint(row, -1));
    if (GetNextScanRow())
        StartScanning();
}

int NxWatchView::SelectedRow() const {
    const QModelIndexList rows = m_pList->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// A row outside the model clears the selection and leaves the document's current row as it was.
void NxWatchView::SelectRow(int row) {
    if (row < 0 || row >= m_pModel->rowCount()) {
        m_pList->clearSelection();
        return;
    }
    const QModelIndex index = m_pModel->index(row, 0);
    m_pList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_pList->scrollTo(index);
    m_document.SetCurrentRow(row);
}

void NxWatchView::OnInitialUpdate() {
    const NxWatchFile& file = m_document.File();
    for (int column = 0; column < NxWatchListModel::kColumnCount && column < static_cast<int>(file.m_arrColumnWidths.size());
         ++column)
        m_pList->header()->resizeSection(column, file.m_arrColumnWidths[static_cast<size_t>(column)]);
    if (m_pFrame)
        m_pFrame->SetWindowPlacement(file.m_WndPlacement);
    // Done before the base class runs its initial update, so that rows built from then on refer to
    // items that still exist.
    if (NxWatchRows::RemoveVanished(m_document.Items()))
        m_document.SetModifiedFlag();
    NxView::OnInitialUpdate();
}

void NxWatchView::OnUpdate(NxView*, int64_t hint, const NxRegion*) {
    int first = -1;
    int last = -1;
    DecodeHint(hint, first, last);
    StopScanning();
    NxWatchItems& items = m_document.Items();
    const int size = static_cast<int>(items.size());
    if (first < 0) {
        m_pModel->RebuildRows(size, RowsFrom(items, 0));
    } else {
        // The model still holds the old rows here and the document the new ones, so the end is
        // limited to the document's size only for the insertion. A hint of 3 and -1 with ten items
        // removes everything from row 3 and inserts rows 3 to 9.
        m_pModel->RemoveRows(first, last);
        InsertModelRows(first, last < 0 || last > size ? size : last);
    }
    if (!items.empty() && GetNextScanRow())
        StartScanning();
}

// ---- Live refresh ----

bool NxWatchView::IsScanRegistered() const {
    return m_document.IsRegistered();
}

bool NxWatchView::IsScanReady() const {
    return m_document.IsScanReady();
}

void NxWatchView::SetDisplayFormat(uint32_t format) {
    m_document.SetDisplayFormat(format);
}

void NxWatchView::RecheckAnywhereRow(int row) {
    m_anywhereRows->Recheck(row);
}

void NxWatchView::StartScanning() {
    if (m_document.IsRegistered())
        return;
    if (NxDebugDude* engine = Engine())
        engine->RegisterWatchDoc(&m_document);
}

// The order matters: once the document is unregistered and no longer ready, values already queued
// for this window are drained. Otherwise a late value could be written to whichever row is current
// after the change.
void NxWatchView::StopScanning() {
    if (m_document.IsRegistered()) {
        if (NxDebugDude* engine = Engine())
            engine->UnregisterWatchDoc(&m_document);
        m_document.SetRegistered(false);
    }
    m_document.SetScanReady(false);
    NxDrainDebugEvents(this, WM_DEBUG_WATCH_VALUES);
}

// An index of -1 makes GetNextScanRow begin at row 0. The published request is withdrawn as well,
// since it names a row that may have moved or gone.
void NxWatchView::ResetScan() {
    m_pScanItem = nullptr;
    m_nScanRow = -1;
    m_scanKind = NxWatchReadKind::kNone;
    m_document.WithdrawScanRequest();
    m_document.SetScanReady(true);
}

// Both ends are inclusive: a top row of 10 and a page of 20 give 10 to 30.
NxWatchView::SightRange NxWatchView::RowsInSight() const {
    const int top = m_pList->TopVisibleRow();
    return {top, top + m_pList->RowsPerPage()};
}

// A row whose watch mask is 0 or 1 is read only while in sight, and a larger mask is read
// anywhere. Either way it needs a value to scan, a known read kind and a valid name.
bool NxWatchView::Qualifies(int row, const SightRange& sight) const {
    const NxWatchItem& item = *m_document.Items()[static_cast<size_t>(row)];
    if (!item.m_bHasValueToScan || (item.m_uWatchMask <= 1 && (row < sight.first || row > sight.last)))
        return false;
    return ReadKindOf(item.m_TypeMask) != NxWatchReadKind::kNone && IsValidItemName(item.m_strName);
}

// Merges two ascending sources, the rows in sight and the listed anywhere rows, so a long list is
// not tested row by row. With rows 10 to 12 in sight and 2, 11 and 40 listed, the order is 2, 10,
// 11, 12, 40. The listed rows must be sorted for lower_bound. Answers -1 when none before end
// qualifies.
int NxWatchView::FirstQualifyingRow(int first, int end, const SightRange& sight) const {
    const std::vector<int>& anywhere = m_anywhereRows->Rows();
    auto listed = std::lower_bound(anywhere.begin(), anywhere.end(), first);
    int inSight = std::max(first, sight.first);
    const int sightEnd = std::min(end, sight.last + 1);
    while (true) {
        int row = end;
        if (inSight < sightEnd)
            row = inSight;
        if (listed != anywhere.end() && *listed < row)
            row = *listed;
        if (row >= end)
            return -1;
        if (Qualifies(row, sight))
            return row;
        // A row found in both sources moves both on, so it is tested once.
        if (row == inSight)
            ++inSight;
        if (listed != anywhere.end() && *listed == row)
            ++listed;
    }
}

void NxWatchView::Publish(const NxWatchItem& item) {
    // Remembered so that the answer is decoded by the kind it was asked with.
    m_scanKind = ReadKindOf(item.m_TypeMask);
    m_document.PublishScanRequest({item.m_strName, m_scanKind, item.m_nTableIndex});
}

bool NxWatchView::GetNextScanRow() {
    NxWatchItems& items = m_document.Items();
    const int count = static_cast<int>(items.size());
    if (count == 0) {
        ResetScan();
        return false;
    }
    // The stored pointer is compared with the item at the index before it is used, because the
    // item may have been removed or moved since.
    if (m_pScanItem && m_nScanRow >= 0 && m_nScanRow < count &&
        items[static_cast<size_t>(m_nScanRow)].get() == m_pScanItem &&
        m_scanKind == NxWatchReadKind::kPointerTableElement && m_pScanItem->m_bHasValueToScan) {
        // A pointer table is read element by element before the scan moves on.
        if (++m_pScanItem->m_nTableIndex <= m_pScanItem->m_nTableLastIndex) {
            Publish(*m_pScanItem);
            return true;
        }
        // All elements are done. The index goes back to the first one for the next round, and the
        // scan moves on to another row.
        m_pScanItem->m_nTableIndex = m_pScanItem->m_nTableFirstIndex;
    }
    int row = m_nScanRow + 1;
    if (m_nScanRow < 0 || row >= count)
        row = 0;
    const int start = row;
    // Every row is tested once, from the start round to the row before it.
    const SightRange sight = RowsInSight();
    // With ten rows and a start of 7, rows 7 to 9 are searched first and then 0 to 6. The current
    // row comes last, so it is asked again when it is the only one that qualifies.
    int found = FirstQualifyingRow(start, count, sight);
    if (found < 0)
        found = FirstQualifyingRow(0, start, sight);
    if (found < 0) {
        m_nScanRow = start;
        return false;
    }
    m_nScanRow = found;
    m_pScanItem = items[static_cast<size_t>(found)].get();
    Publish(*m_pScanItem);
    return true;
}

bool NxWatchView::event(QEvent* event) {
    if (event->type() != static_cast<QEvent::Type>(WM_DEBUG_WATCH_VALUES))
        return QWidget::event(event);
    auto* debug = dynamic_cast<NxDebugEvent*>(event);
    // An event that arrives after detaching is swallowed, and its record is not taken.
    if (m_bDetached)
        return true;
    OnWatchValue(debug ? debug->TakeRecord() : nullptr, debug ? debug->LParam() : 0);
    return true;
}

void NxWatchView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && !m_bDetached)
        m_document.SetParentIconic(window()->isMinimized());
    QWidget::changeEvent(event);
}

void NxWatchView::WriteCells(const std::vector<NxWatchCellWrite>& cells) {
    // Offsets count from the current scan row, so the cells must be written before GetNextScanRow
    // moves it.
    for (const NxWatchCellWrite& cell : cells)
        m_pModel->SetCell(m_nScanRow + cell.offset, cell.column, NxCodePage::ToQString(cell.text), !cell.asIs,
                          cell.state);
}

void NxWatchView::OnWatchValue(std::unique_ptr<NxDebugRecord> record, int64_t lParam) {
    if (!record) {
        // The engine ends: no more values follow, and the window closes.
        m_document.SetScanReady(false);
        NxLumenApp* app = NxGetApp();
        if (app && app->IsClosing())
            return;
        // The document closes only when SaveModified agrees. No member is touched after that.
        if (m_document.SaveModified())
            m_document.OnCloseDocument();
        return;
    }
    NxWatchItems& items = m_document.Items();
    if (!m_pScanItem || m_nScanRow < 0 || m_nScanRow >= static_cast<int>(items.size()) ||
        items[static_cast<size_t>(m_nScanRow)].get() != m_pScanItem) {
        // No current row: the value is dropped, and the scan starts again.
        if (GetNextScanRow())
            m_document.SetScanReady(true);
        return;
    }
    if (m_scanKind == NxWatchReadKind::kPointerTableElement) {
        m_document.ShowPointerTableValue(m_nScanRow, *record, lParam);
    } else {
        // Looked up by the item's id for every kind other than pointer tables, though only the
        // chart decoder uses the answer.
        bool autoStepping = false;
        if (NxLumenApp* app = NxGetApp())
            if (CChartDoc* chart = app->FindChartDoc(m_pScanItem->m_Id))
                autoStepping = chart->GetAutoStep() != 0;
        WriteCells(NxWatchValueText::Format(*record, lParam, m_scanKind, items, m_nScanRow,
                                            m_document.DisplayFormat(), autoStepping));
    }
    record.reset();
    // Ready is set only after the next request has been published, so the scan does not go on with
    // the old one. When no row qualifies it is not set here.
    if (GetNextScanRow())
        m_document.SetScanReady(true);
}

void NxWatchView::SortByColumn(int column) {
    if (column != 0 && column != 1)
        return;
    NxWatchItems& items = m_document.Items();
    if (items.empty())
        return;
    int& order = column == 0 ? m_nNameSortOrder : m_nTypeSortOrder;
    // The sign flips at each call and each column keeps its own, so sorting the same column twice
    // reverses it.
    order = -order;
    StopScanning();
    // A top-level row and its children move as one block; blocks are sorted as row ranges, so a
    // long list moves each row once. Keys are folded to lower case once, so comparing them
    // ignores case as NxCompareNoCase does without folding them again at every comparison.
    struct Block {
        std::string key;
        size_t first = 0;
        size_t end = 0;
    };
    std::vector<Block> blocks;
    blocks.reserve(items.size());
    for (size_t row = 0; row < items.size(); ++row) {
        // A deeper row at the very top also opens a block, so blocks.back() below has something to
        // extend.
        if (items[row]->m_nTreeLevel <= 0 || blocks.empty()) {
            // The cell shows model text through the code page, so it converts back whole.
            std::string key = column == 0 ? std::string(items[row]->m_strName)
                                          : NxCodePage::FromQString(m_pModel->Text(static_cast<int>(row), 1))
                                                .value_or(std::string());
            // Only the first 49 bytes count. Rows equal that far keep their present order through
            // the stable sort.
            key.resize(std::min<size_t>(key.size(), 49));
            blocks.push_back({NxToLowerAscii(key), row, row});
        }
        blocks.back().end = row + 1;
    }
    const bool ascending = order > 0;
    std::stable_sort(blocks.begin(), blocks.end(), [ascending](const Block& a, const Block& b) {
        return ascending ? a.key < b.key : b.key < a.key;
    });
    NxWatchItems sorted;
    // Holds the old row for each new place. If a block of rows 0 to 2 moves behind row 3, the list
    // is 3, 0, 1, 2.
    std::vector<int> formerRows;
    formerRows.reserve(items.size());
    for (const Block& block : blocks)
        for (size_t row = block.first; row < block.end; ++row) {
            sorted.push_back(std::move(items[row]));
            formerRows.push_back(static_cast<int>(row));
        }
    items = std::move(sorted);
    // The items keep their addresses when their owners are moved, but the row indexes no longer
    // match, so the scan position is given up.
    ResetScan();
    // This view's rows are rebuilt where they are moved to; any other view rebuilds whole.
    m_pModel->ReorderRows(formerRows, RowsFrom(items, 0));
    m_document.UpdateAllViews(this);
    if (GetNextScanRow())
        StartScanning();
}
