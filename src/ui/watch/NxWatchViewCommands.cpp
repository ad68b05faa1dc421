// The watch view's row commands (menu 139) with their enabling rules, its context menu, and
// what a drop brings: a strategy item from the workspace tree or an entry of a watch window.

#include "ui/watch/NxWatchView.h"

#include "application/NxLumenApp.h"
#include "core/NxCommandIds.h"
#include "core/NxTypeMaskWords.h"
#include "core/NxWatchType.h"
#include "core/UiHooks.h"
#include "io/NxDigitalPoint.h"
#include "io/NxIoUnit.h"
#include "items/NxLumenTable.h"
#include "platform/archive/NxArchive.h"
#include "ui/watch/NxStrategyItemPayload.h"
#include "ui/watch/NxWatchDoc.h"
#include "ui/watch/NxWatchDragScroll.h"
#include "ui/watch/NxWatchListCtrl.h"
#include "ui/watch/NxWatchListModel.h"

#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QMenu>
#include <QMimeData>

using namespace NxWatchKinds;

namespace {

// Turns menu commands and drops into changes of the document's rows. MakeContextMenu selects the
// row under the pointer first, because IsCommandEnabled and RunCommand both work on the selected
// row. During a drag HoverDrag moves the selection, and the drop then takes that selection as its
// target: TakeDrop goes up to its top-level row and inserts there, or appends when nothing is
// selected. A strategy item becomes an entry through DirectEntry or, when that returns null,
// through the add dialog; a watch entry is read back from its archive bytes.
bool HasGroup(uint32_t mask, uint32_t group) { return (mask & group) == group; }

bool HasTableBit(const NxTypeMask& mask) {
    return mask.Intersects(NumericTable()) || mask.Intersects(StringTable()) || mask.Intersects(PointerTable());
}

// The entry a dragged strategy item becomes without the dialog; null for the kinds that ask.
std::unique_ptr<NxWatchItem> DirectEntry(NxLumenItem& item) {
    const NxTypeMask mask = item.GetTypeMask();
    std::vector<NxWatchType> portions;
    item.GetWatchTypes(portions);
    const bool digital = mask.Intersects(DigitalPoint());
    // A digital point goes in directly only with fewer than two watchable portions; with two or
    // more there is a choice to make, so the caller opens the dialog.
    const bool direct = mask.Intersects(Pointer()) || mask.Intersects(NumericVariable()) ||
                        mask.Intersects(StringVariable()) || mask.Intersects(AnalogPoint()) ||
                        mask.Intersects(IoUnit()) || HasTableBit(mask) || (digital && portions.size() < 2);
    if (!direct)
        return nullptr;
    auto entry = std::make_unique<NxWatchItem>();
    entry->m_bIsLumenItem = 1;
    entry->m_nTreeLevel = 0;
    entry->m_bLastAtThisLevel = 1;
    entry->m_TypeMask = mask;
    entry->m_Id = item.GetId();
    entry->m_uWatchMask = 1;
    // The order of the branches matters: an I/O unit or a table becomes a collapsed row that can
    // be expanded and has no value of its own to scan, while the last two branches mark the row
    // itself for scanning.
    if (mask.Intersects(IoUnit())) {
        entry->m_nExpansionState = 1;
        entry->m_arrTreeGlyphs = {NxWatchGlyph::kCollapsedTop};
        for (const NxWatchType& portion : portions)
            entry->m_uWatchMask |= static_cast<uint32_t>(portion.m_nCode);
    } else if (HasTableBit(mask) && !mask.Intersects(Pointer())) {
        // The element range is inclusive: a table of 10 elements gets 0 to 9. An empty table, or
        // an item that is not an NxLumenTable, gets a last index of -1, which leaves the range
        // empty.
        const auto* table = dynamic_cast<const NxLumenTable*>(&item);
        entry->m_nExpansionState = 1;
        entry->m_arrTreeGlyphs = {NxWatchGlyph::kCollapsedTop};
        entry->m_nTableFirstIndex = 0;
        entry->m_nTableIndex = 0;
        entry->m_nTableLastIndex = table ? static_cast<int>(table->GetNumberOfElements()) - 1 : -1;
    } else if (digital && (mask.GetWord(0) & NxTypeMaskWords::kQuadratureOrHighSpeedCounters) &&
               !portions.empty()) {
        entry->m_bHasValueToScan = 1;
        // Replaces the default mask of 1 with the code of the single portion, since a digital
        // point that reaches this branch has exactly one.
        entry->m_uWatchMask = static_cast<uint32_t>(portions.front().m_nCode);
    } else {
        entry->m_bHasValueToScan = 1;
    }
    return entry;
}

} // namespace

// ---- Commands ----

bool NxWatchView::IsCommandEnabled(int command) const {
    const int row = SelectedRow();
    const NxWatchItems& items = m_document.Items();
    // Without a valid selected row no command is enabled, so the indexing below stays in range.
    if (row < 0 || row >= static_cast<int>(items.size()))
        return false;
    const NxWatchItem& item = *items[static_cast<size_t>(row)];
    const NxTypeMask& mask = item.m_TypeMask;
    switch (command) {
    case NxCommandId::kWatchInspect:
        // A chart must match the whole mask, and a group needs all of its bits set in the watch
        // mask; the other kinds qualify with one shared bit.
        return mask == Chart() || HasGroup(item.m_uWatchMask, NxIoUnit::kWatchPoints) ||
               HasGroup(item.m_uWatchMask, NxIoUnit::kWatchEventReactions) ||
               HasGroup(item.m_uWatchMask, NxIoUnit::kWatchPidLoops) || mask.Intersects(IoUnit()) ||
               mask.Intersects(DigitalPoint()) || mask.Intersects(AnalogPoint()) ||
               mask.Intersects(EventReaction()) || mask.Intersects(PidLoop()) ||
               mask.Intersects(NumericVariable()) || mask.Intersects(StringVariable()) ||
               mask.Intersects(CommHandle()) || mask.Intersects(Pointer()) || HasTableBit(mask);
    case NxCommandId::kWatchDelete:
        // A top-level row can be deleted whatever its kind. One level down, table rows and rows
        // with an empty type mask stay, and deeper rows cannot be deleted at all.
        return item.m_nTreeLevel == 0 || (item.m_nTreeLevel == 1 && !HasTableBit(mask) && mask.IsNonEmpty());
    case NxCommandId::kWatchMoveUp:
        return item.m_nTreeLevel == 0 && row != 0;
    case NxCommandId::kWatchMoveDown:
        // Moving down needs a following sibling, not just a following row: the rows after an
        // expanded entry may be its own children.
        return item.m_nTreeLevel == 0 && m_document.NextSibling(row) >= 0;
    default:
        return false;
    }
}

void NxWatchView::RunCommand(int command) {
    // The row is looked up when the command runs, so a menu action applies to the selection at
    // that moment and not to the one present when the menu was built.
    const int row = SelectedRow();
    if (row < 0)
        return;
    switch (command) {
    case NxCommandId::kWatchInspect:
        m_document.InspectRow(row);
        break;
    case NxCommandId::kWatchDelete:
        m_document.DeleteRow(row);
        break;
    case NxCommandId::kWatchMoveUp:
        m_document.MoveRowUp(row);
        break;
    case NxCommandId::kWatchMoveDown:
        m_document.MoveRowDown(row);
        break;
    default:
        break;
    }
}

QMenu* NxWatchView::MakeContextMenu(const QPoint& point) {
    // RowAt expects viewport coordinates, while the point arrives in the view's own.
    const int row = m_pList->RowAt(m_pList->viewport()->mapFrom(this, point));
    if (row < 0)
        return nullptr;
    // Has to come before the entries are made, since IsCommandEnabled judges the selected row.
    if (SelectedRow() != row)
        SelectRow(row);
    // The view is the parent, so a menu that is never shown is freed with it; contextMenuEvent
    // arranges an earlier deletion for the one it pops up.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("Watch_Context_Menu"));
    // An entry with a null text stands for a separator, and its command number is not used.
    const struct {
        int command;
        const char* text;
    } entries[] = {{NxCommandId::kWatchInspect, "Inspect"}, {0, nullptr},
                   {NxCommandId::kWatchDelete, "Delete"},   {0, nullptr},
                   {NxCommandId::kWatchMoveUp, "Move Up"},  {NxCommandId::kWatchMoveDown, "Move Down"}};
    for (const auto& entry : entries) {
        if (!entry.text) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromLatin1(entry.text));
        action->setData(entry.command);
        action->setEnabled(IsCommandEnabled(entry.command));
        const int command = entry.command;
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    }
    return menu;
}

void NxWatchView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = MakeContextMenu(event->pos());
    if (!menu) {
        QWidget::contextMenuEvent(event);
        return;
    }
    // popup returns at once while the menu is still open, so the menu deletes itself when it
    // closes; otherwise one menu per right click would pile up under the view.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// ---- Dropping ----

bool NxWatchView::CanTake(const QMimeData& data) {
    return data.hasFormat(QString::fromLatin1(kStrategyItemMimeType)) ||
           data.hasFormat(QString::fromLatin1(kWatchItemMimeType));
}

void NxWatchView::dragEnterEvent(QDragEnterEvent* event) {
    // Qt sends move and drop events only to a widget that accepted the enter event.
    if (CanTake(*event->mimeData()))
        event->acceptProposedAction();
}

void NxWatchView::dragMoveEvent(QDragMoveEvent* event) {
    const QMimeData& data = *event->mimeData();
    if (!CanTake(data)) {
        // Ends any edge scrolling that an earlier move started, as this move never reaches
        // HoverDrag.
        m_pDragScroll->Stop();
        event->ignore();
        return;
    }
    HoverDrag(m_pList->viewport()->mapFrom(this, event->position().toPoint()));
    // A strategy item is always copied, so the workspace tree keeps it. A watch entry is moved
    // unless Ctrl is held.
    const bool copy = data.hasFormat(QString::fromLatin1(kStrategyItemMimeType)) ||
                      (event->modifiers() & Qt::ControlModifier);
    event->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
}

void NxWatchView::dragLeaveEvent(QDragLeaveEvent* event) {
    m_pDragScroll->Stop();
    QWidget::dragLeaveEvent(event);
}

void NxWatchView::HoverDrag(const QPoint& viewportPoint) {
    m_dragPoint = viewportPoint;
    const int row = m_pList->RowAt(viewportPoint);
    if (row < 0) {
        // Off the rows the selection is cleared, so a drop there finds no target and appends.
        m_pList->clearSelection();
        m_pDragScroll->Stop();
        return;
    }
    m_pList->selectionModel()->setCurrentIndex(m_pModel->index(row, 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_document.SetCurrentRow(row);
    const int top = m_pList->TopVisibleRow();
    // The third argument is the last row of the page, inclusive: with top row 10 and 20 rows per
    // page it is 29. A negative answer means the pointer is on no row that calls for scrolling.
    const int show =
        NxWatchDragScroll::RowToShow(row, top, top + m_pList->RowsPerPage() - 1, m_pModel->rowCount());
    if (show < 0) {
        m_pDragScroll->Stop();
        return;
    }
    // Move events arrive far faster than the list should scroll; Step lets one row through per
    // pause.
    if (m_pDragScroll->Step())
        m_pList->scrollTo(m_pModel->index(show, 0));
}

void NxWatchView::dropEvent(QDropEvent* event) {
    m_pDragScroll->Stop();
    const bool copy = event->modifiers() & Qt::ControlModifier;
    if (!TakeDrop(*event->mimeData(), copy)) {
        event->ignore();
        return;
    }
    // Tested in the same order as in TakeDrop, so data carrying both formats is taken and reported
    // as a strategy item.
    const bool strategyItem = event->mimeData()->hasFormat(QString::fromLatin1(kStrategyItemMimeType));
    event->setDropAction(strategyItem || copy ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
}

int NxWatchView::TopLevelRowOf(int row) const {
    const NxWatchItems& items = m_document.Items();
    // Children follow their parent, so walking up to the first level 0 finds the owner: with
    // levels 0, 1, 2, 0, row 2 leads to row 0. A row of 0 or less comes back unchanged.
    while (row > 0 && items[static_cast<size_t>(row)]->m_nTreeLevel > 0)
        --row;
    return row;
}

bool NxWatchView::TakeStrategyItem(const QByteArray& payload, int target) {
    std::unique_ptr<NxLumenItem> item = NxResolveStrategyItem(payload);
    if (!item)
        return false;
    std::unique_ptr<NxWatchItem> entry = DirectEntry(*item);
    if (!entry) {
        NxLumenApp* app = NxGetApp();
        // Any answer but 1 adds nothing here, yet the drop still counts as handled. The dialog is
        // given the document's title and the target row; this code only marks and refreshes the
        // document afterwards.
        if (!app || app->GetUiHooks().Debug().RunAddWatchDialog(*item, m_document.GetTitle(), target) != 1)
            return true;
        if (target >= 0) {
            m_document.SetModifiedFlag();
            m_document.UpdateAllViews(nullptr, NxWatchUpdateHint(target, -1));
        }
        return true;
    }
    if (target >= 0) {
        m_document.InsertWatchItem(std::move(entry), target);
        m_document.SetModifiedFlag();
        // The insertion shifts the rows from target on, so the refresh starts there.
        m_document.UpdateAllViews(nullptr, NxWatchUpdateHint(target, -1));
    } else {
        m_document.AddWatchItem(std::move(entry));
    }
    return true;
}

bool NxWatchView::TakeDrop(const QMimeData& data, bool) {
    const int selected = SelectedRow();
    int target = selected >= 0 ? TopLevelRowOf(selected) : -1;
    // The count beforehand tells an append from a cancelled dialog, which also returns true.
    const int before = static_cast<int>(m_document.Items().size());
    if (data.hasFormat(QString::fromLatin1(kStrategyItemMimeType))) {
        if (!TakeStrategyItem(data.data(QString::fromLatin1(kStrategyItemMimeType)), target))
            return false;
    } else if (data.hasFormat(QString::fromLatin1(kWatchItemMimeType))) {
        const QByteArray bytes = data.data(QString::fromLatin1(kWatchItemMimeType));
        std::unique_ptr<NxWatchItem> clone;
        try {
            NxArchive archive(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<size_t>(bytes.size()));
            // The archive hands back a raw pointer that clone now owns. Damaged bytes throw and a
            // missing object gives null; both refuse the drop before the document is touched.
            clone.reset(archive.ReadObjectAs<NxWatchItem>());
        } catch (const NxArchiveException&) {
            return false;
        }
        if (!clone)
            return false;
        // Remembered before the state is reset to collapsed, because ExpandRow can build the
        // children only once the entry is a row of the document.
        const bool expanded = clone->m_nExpansionState == 2;
        if (expanded) {
            // Its children are built again from the strategy.
            clone->m_nExpansionState = 1;
            if (!clone->m_arrTreeGlyphs.empty())
                clone->m_arrTreeGlyphs.back() = NxWatchGlyph::kCollapsedTop;
        }
        // The flag came along from the source window; SelectRow below decides the current row
        // here.
        clone->m_bCurrentRow = 0;
        int row = target;
        if (target >= 0) {
            m_document.InsertWatchItem(std::move(clone), target);
            m_document.SetModifiedFlag();
        } else {
            m_document.AddWatchItem(std::move(clone));
            row = static_cast<int>(m_document.Items().size()) - 1;
        }
        if (expanded) {
            // Expanding adds rows beneath the entry, so reading stops and queued values are
            // dropped before the rows change.
            StopScanning();
            ExpandRow(row);
        }
        m_document.UpdateAllViews(nullptr, NxWatchUpdateHint(row, -1));
    } else {
        return false;
    }
    // After an append the last row may be a child. With 5 rows before and an entry that expands to
    // 3 children there are 9 rows, target becomes 8, and TopLevelRowOf leads back to the entry at
    // 5.
    if (target < 0 && static_cast<int>(m_document.Items().size()) > before)
        target = static_cast<int>(m_document.Items().size()) - 1;
    if (target >= 0) {
        SelectRow(TopLevelRowOf(std::min(target, m_pModel->rowCount() - 1)));
    }
    return true;
}
