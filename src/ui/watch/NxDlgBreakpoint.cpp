/*
 * Edits a working copy of the strategy's breakpoint slots and writes it back only when the dialog
 * is accepted. Filling the list opens the chart or subroutine windows the records need and marks
 * the slots for which it opened one; removing a breakpoint or ending the dialog closes those
 * windows again. Each row carries its slot number, which links it to its record however the list
 * is sorted. A window shared by several slots has to be closed once, after its last user is gone.
 */
#include "ui/watch/NxDlgBreakpoint.h"

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "core/CursorService.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/archive/NxRuntimeClass.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxNoCase.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxBreakpointList.h"
#include "strategy/NxBreakpointPlace.h"
#include "ui/watch/NxBreakpointRows.h"
#include "ui/watch/NxDlgAddBreakpoint.h"

#include "ui_NxDlgBreakpoint.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

int NxDlgBreakpoint::s_nBreakpointSelection = 0;

namespace {

constexpr int kSlotRole = Qt::UserRole;

// A row sorted by the dialog's own comparison of the two slots' charts and blocks.
class BreakpointRow : public QTreeWidgetItem {
public:
    // The row holds only its slot number and asks the dialog to compare, so the slot's record must
    // be in place before the row is sorted.
    BreakpointRow(const NxDlgBreakpoint& dialog, int slot) : m_dialog(dialog) { setData(0, kSlotRole, slot); }
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return m_dialog.CompareRows(data(0, kSlotRole).toInt(), other.data(0, kSlotRole).toInt(), column) < 0;
    }

private:
    const NxDlgBreakpoint& m_dialog;
};

NxTypeMask ChartKind() {
    return NxTypeMask(0, NxTypeMaskWords::kChart, 0, 0, 0);
}

// Reduces a difference to its sign: 5 gives 1, -3 gives -1 and 0 gives 0.
int Sign(int value) {
    return (value > 0) - (value < 0);
}

} // namespace

// Answers 1 when the edited list was applied, and 2 when there is no strategy or the user
// cancelled. The dialog works on copied records, so a cancel leaves the strategy's breakpoints as
// they were.
int NxDlgBreakpoint::Run(QWidget* parent) {
    NxLumenApp* app = NxGetApp();
    CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
    if (!strategy)
        return 2;
    Slots records;
    for (int slot = 0; slot < kBreakpointSlots; ++slot)
        records[static_cast<size_t>(slot)] = strategy->GetBreakpoint(slot);
    NxDlgBreakpoint dialog(records, parent);
    if (dialog.exec() != QDialog::Accepted)
        return 2;
    ApplyBreakpointList(*strategy, dialog.WorkingSlots());
    return 1;
}

NxDlgBreakpoint::NxDlgBreakpoint(const Slots& records, QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgBreakpoint>()),
      m_arrBreakpoints(records) {
    m_ui->setupUi(this);
    // The form keeps Add hidden and disabled; nothing shows it.
    m_ui->addButton->hide();
    m_ui->addButton->setEnabled(false);
    WireStandardButtons();
    RememberPlace(kPlaceName);
    QTreeWidget* list = m_ui->breakpointList;
    list->header()->setSortIndicatorShown(true);
    list->header()->setSectionsClickable(true);
    // Each caption keeps its room beside the sort mark ("Chart/Sub Name" is wider than a column
    // starts); widths the user saved are restored over these.
    for (int column = 0; column < list->columnCount(); ++column)
        list->setColumnWidth(column,
                             std::max(list->columnWidth(column), list->header()->sectionSizeHint(column)));
    // Key presses go to the list while it has the focus; the filter lets the dialog see Delete
    // first.
    list->installEventFilter(this);
    connect(m_ui->removeButton, &QPushButton::clicked, this, &NxDlgBreakpoint::OnRemove);
    connect(m_ui->removeAllButton, &QPushButton::clicked, this, &NxDlgBreakpoint::OnRemoveAll);
    connect(m_ui->addButton, &QPushButton::clicked, this, &NxDlgBreakpoint::OnAdd);
    connect(list, &QTreeWidget::itemSelectionChanged, this, &NxDlgBreakpoint::UpdateButtons);
}

NxDlgBreakpoint::~NxDlgBreakpoint() = default;

void NxDlgBreakpoint::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    RestoreListColumnWidths(kListId, kColumnsName, 0);
    // The static keeps its value from an earlier dialog, so it is reset before FillList uses it.
    s_nBreakpointSelection = 0;
    FillList();
    m_ui->breakpointList->setSortingEnabled(true);
    m_ui->breakpointList->sortByColumn(0, Qt::AscendingOrder);
}

void NxDlgBreakpoint::OnDestroy() {
    // Runs after an accept as well as a cancel. No slot is left to take over a window, so sharing
    // does not hold back the closing.
    for (int slot = 0; slot < kBreakpointSlots; ++slot)
        CloseOpenedFor(slot, /*evenIfShared=*/true);
    SaveListColumnWidths(kListId, kColumnsName, 0);
}

// ---- The list ----

void NxDlgBreakpoint::FillList() {
    const NxWaitCursor wait;
    QTreeWidget* list = m_ui->breakpointList;
    const bool sorting = list->isSortingEnabled();
    // A sorting tree ignores the index given to an insert, and it would compare rows while the
    // list is still being built.
    list->setSortingEnabled(false);
    list->clear();
    // The marks are dropped without closing anything, so windows from an earlier fill must be
    // closed before this call, as OnRemoveAll does.
    m_arrOpenedByDialog.fill(false);
    NxLumenApp* app = NxGetApp();
    CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
    for (int slot = 0; slot < kBreakpointSlots && app && strategy; ++slot) {
        NxBreakpointRecord& record = m_arrBreakpoints[static_cast<size_t>(slot)];
        // The id tells the kind of owner: -1 is none, 0 and above a chart, below -1 a subroutine.
        // So 12 is looked up as a chart and -3 as a subroutine.
        if (record.flowchartId == -1)
            continue;
        if (record.flowchartId >= 0) {
            // A window that is already open gets no mark. If slots 2 and 5 both name chart 12,
            // slot 2 opens it and is marked, while slot 5 finds it open and is not.
            if (app->FindChartDoc(record.flowchartId))
                continue;
            std::unique_ptr<NxLumenItem> chart;
            app->GetDataDude().FindItemById(chart, record.flowchartId, ChartKind(), NxScopeStrategy, -1);
            // The chart is no longer in the strategy, so the working slot is emptied. The
            // strategy's own list changes only if the dialog is accepted.
            if (!chart) {
                record = NxBreakpointRecord();
                continue;
            }
            if (strategy->OpenChartById(record.flowchartId, /*flag=*/1))
                m_arrOpenedByDialog[static_cast<size_t>(slot)] = true;
            continue;
        }
        // A found document means the subroutine is already open. Otherwise entry tells a known but
        // closed subroutine from one that no longer exists, whose slot is emptied.
        NxSubroutineInfo* entry = nullptr;
        if (strategy->FindSubroutineDocById(record.flowchartId, &entry))
            continue;
        if (!entry) {
            record = NxBreakpointRecord();
            continue;
        }
        // The call may succeed with a document that was already open; only openedHere shows that
        // this call opened it and that the dialog must close it.
        int openedHere = 0;
        if (strategy->OpenSubroutineForBuild(entry->GetFileName(), openedHere) && openedHere)
            m_arrOpenedByDialog[static_cast<size_t>(slot)] = true;
    }
    // A second pass, so that slots emptied above get no row.
    for (int slot = 0; slot < kBreakpointSlots; ++slot)
        if (m_arrBreakpoints[static_cast<size_t>(slot)].kind != 0)
            AddRow(slot, list->topLevelItemCount());
    list->setSortingEnabled(sorting);
    UpdateButtons();
    const int rows = list->topLevelItemCount();
    if (rows > 0) {
        // Keeps the remembered row inside the list: row 4 with only three rows left becomes row 2.
        s_nBreakpointSelection = std::min(s_nBreakpointSelection, rows - 1);
        SelectRow(s_nBreakpointSelection);
    } else {
        s_nBreakpointSelection = 0;
    }
}

// The position counts only while sorting is off. The tree owns the row after the insert, so the
// returned pointer must not be deleted while the row is in the tree.
QTreeWidgetItem* NxDlgBreakpoint::AddRow(int slot, int at) {
    auto* row = new BreakpointRow(*this, slot);
    const std::array<NxLumenString, 4> texts = NxBreakpointRows::RowTexts(m_arrBreakpoints[static_cast<size_t>(slot)]);
    for (int column = 0; column < 4; ++column)
        row->setText(column, NxCodePage::ToQString(texts[static_cast<size_t>(column)]));
    m_ui->breakpointList->insertTopLevelItem(at, row);
    return row;
}

void NxDlgBreakpoint::UpdateButtons() {
    const int rows = m_ui->breakpointList->topLevelItemCount();
    m_ui->removeButton->setEnabled(SelectedRow() >= 0);
    m_ui->removeAllButton->setEnabled(rows > 0);
    m_ui->addButton->setEnabled(false);
}

void NxDlgBreakpoint::SelectRow(int row) {
    QTreeWidget* list = m_ui->breakpointList;
    if (QTreeWidgetItem* item = list->topLevelItem(row)) {
        list->setCurrentItem(item);
        item->setSelected(true);
    }
    UpdateButtons();
}

// This is the position on screen, which changes with sorting. To reach a record, read the slot
// number from the row, as OnRemove does.
int NxDlgBreakpoint::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = m_ui->breakpointList->selectedItems();
    return selected.isEmpty() ? -1 : m_ui->breakpointList->indexOfTopLevelItem(selected.front());
}

// ---- Removing and adding ----

void NxDlgBreakpoint::CloseOpenedFor(int slot, bool evenIfShared) {
    // Only the marked slot answers for the window. Without a mark the window was open before, or
    // another slot has the duty to close it.
    if (!m_arrOpenedByDialog[static_cast<size_t>(slot)])
        return;
    // The record is needed to find both the sharing slots and the window, so callers must empty
    // the slot only after this call.
    const NxBreakpointRecord record = m_arrBreakpoints[static_cast<size_t>(slot)];
    m_arrOpenedByDialog[static_cast<size_t>(slot)] = false;
    // If slots 2 and 5 share chart 12 and slot 2 has the mark, removing slot 2 alone passes the
    // mark to slot 5 and keeps the window. With evenIfShared both marks end up cleared and the
    // window closes now.
    for (int other = 0; other < kBreakpointSlots; ++other) {
        if (other == slot || m_arrBreakpoints[static_cast<size_t>(other)].flowchartId != record.flowchartId)
            continue;
        // Another slot still needs the window: it takes over closing it.
        if (!evenIfShared) {
            m_arrOpenedByDialog[static_cast<size_t>(other)] = true;
            return;
        }
        // The window closes once, whichever slot carries the mark.
        m_arrOpenedByDialog[static_cast<size_t>(other)] = false;
    }
    NxLumenApp* app = NxGetApp();
    CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
    if (!strategy)
        return;
    const std::vector<NxBreakpointPlace> places = NxFindBreakpointPlaces(*strategy, record);
    if (!places.empty())
        places.front().document->OnCloseDocument();
}

void NxDlgBreakpoint::OnRemove() {
    QTreeWidget* list = m_ui->breakpointList;
    const int row = SelectedRow();
    if (row < 0)
        return;
    QTreeWidgetItem* item = list->topLevelItem(row);
    const int slot = item->data(0, kSlotRole).toInt();
    CloseOpenedFor(slot, /*evenIfShared=*/false);
    m_arrBreakpoints[static_cast<size_t>(slot)] = NxBreakpointRecord();
    // Removing the last of four rows, row 3, selects row 2. Removing row 1 keeps index 1, where
    // the following row has moved up. Removing the only row gives -1, which the empty case below
    // resets to 0.
    const bool last = row == list->topLevelItemCount() - 1;
    s_nBreakpointSelection = last ? row - 1 : row;
    // Taking the item out of the tree hands its ownership back, so it has to be deleted here.
    delete list->takeTopLevelItem(row);
    if (list->topLevelItemCount() > 0)
        SelectRow(std::max(0, s_nBreakpointSelection));
    else
        s_nBreakpointSelection = 0;
    UpdateButtons();
}

void NxDlgBreakpoint::OnRemoveAll() {
    // The windows are closed while the slots still hold their ids; after the fill below they could
    // no longer be found.
    for (int slot = 0; slot < kBreakpointSlots; ++slot)
        CloseOpenedFor(slot, /*evenIfShared=*/true);
    m_arrBreakpoints.fill(NxBreakpointRecord());
    s_nBreakpointSelection = 0;
    FillList();
}

void NxDlgBreakpoint::OnAdd() {
    // The add dialog reads the working slots, so breakpoints added or removed here but not yet
    // applied also count in its list.
    NxDlgAddBreakpoint add(m_arrBreakpoints, this);
    if (add.exec() != QDialog::Accepted)
        return;
    const auto free = std::find_if(m_arrBreakpoints.begin(), m_arrBreakpoints.end(),
                                   [](const NxBreakpointRecord& record) { return record.kind == 0; });
    if (free == m_arrBreakpoints.end())
        return;
    *free = add.m_NewBreakpoint;
    const int slot = static_cast<int>(free - m_arrBreakpoints.begin());
    // The add dialog leaves its chart window open after an accept, and this slot takes over the
    // duty of closing it.
    if (add.m_bChartOpenedByDialog)
        m_arrOpenedByDialog[static_cast<size_t>(slot)] = true;
    QTreeWidget* list = m_ui->breakpointList;
    QTreeWidgetItem* row = AddRow(slot, 0);
    list->clearSelection();
    list->setCurrentItem(row);
    row->setSelected(true);
    // The row went in at the top, so the list is sorted again by the column and direction in use.
    list->sortByColumn(list->sortColumn(), list->header()->sortIndicatorOrder());
    UpdateButtons();
}

bool NxDlgBreakpoint::ContainsRecord(const NxBreakpointRecord& record) const {
    return std::find(m_arrBreakpoints.begin(), m_arrBreakpoints.end(), record) != m_arrBreakpoints.end();
}

int NxDlgBreakpoint::CompareRows(int slotA, int slotB, int column) const {
    if (slotA < 0 || slotA >= kBreakpointSlots || slotB < 0 || slotB >= kBreakpointSlots)
        return 1;
    const NxBreakpointRecord& a = m_arrBreakpoints[static_cast<size_t>(slotA)];
    const NxBreakpointRecord& b = m_arrBreakpoints[static_cast<size_t>(slotB)];
    // Block ids are compared as numbers straight from the records, without looking up the blocks.
    if (column == 1)
        return Sign(a.blockId - b.blockId);
    if (column == 0) {
        const NxLumenString first = NxBreakpointRows::OwnerName(a.flowchartId);
        const NxLumenString second = NxBreakpointRows::OwnerName(b.flowchartId);
        if (first.empty() || second.empty())
            return 1;
        return Sign(NxCompareNoCase(first, second));
    }
    // Columns 0 and 1 have returned by now, so the blocks themselves are looked up only for the
    // name and class columns.
    const std::unique_ptr<NxLumenGraphic> first = NxBreakpointRows::FindBlock(a);
    const std::unique_ptr<NxLumenGraphic> second = NxBreakpointRows::FindBlock(b);
    if (!first || !second)
        return 1;
    if (column == 2)
        return Sign(NxCompareNoCase(first->GetName(), second->GetName()));
    // The blocks' class names.
    const NxRuntimeClass* firstClass = first->GetRuntimeClass();
    const NxRuntimeClass* secondClass = second->GetRuntimeClass();
    if (!firstClass || !secondClass)
        return 1;
    return Sign(NxCompareNoCase(firstClass->m_lpszClassName, secondClass->m_lpszClassName));
}

// ---- Keys ----

bool NxDlgBreakpoint::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ui->breakpointList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true keeps the key from the list, even if no row was selected and OnRemove did
        // nothing. Other events go on to the base class.
        if (key->key() == Qt::Key_Delete) {
            OnRemove();
            return true;
        }
    }
    return NxLumenDialog::eventFilter(watched, event);
}
