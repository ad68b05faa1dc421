#pragma once
// The view of a watch window: the owner-drawn list of the document's rows (NxWatchListCtrl over
// NxWatchListModel), and the live refresh of its values together with the debugger engine.
//
// The exchange: the view publishes one row to its document (a request holding a copy of the row's
// name, read kind and element: NxWatchDocSeam), sets the ready flag, and the engine reads that
// row's value on one of its passes and posts it back (WM_DEBUG_WATCH_VALUES). The view shows the
// value and chooses the next row on its own thread, so one value is in flight per window. The
// engine takes a copy of the request, so rows can be renamed, sorted and deleted meanwhile.

#include "platform/docview/NxView.h"
#include "strategy/watch/NxWatchItem.h"

#include <QWidget>

#include <memory>

class NxClock;
class NxWatchAnywhereRows;
class NxDebugRecord;
class NxWatchDragScroll;
class NxWatchDoc;
class NxWatchListCtrl;
class NxWatchListModel;
class QMenu;
class QMimeData;

class NxWatchView : public QWidget, public NxView {
public:
    static constexpr const char* kWatchItemMimeType = "application/x-velkcontrol-watch-item";

    explicit NxWatchView(NxWatchDoc& document, QWidget* parent = nullptr);
    ~NxWatchView() override;

    NxWatchDoc& GetWatchDocument() const { return m_document; }
    // The document is closing: the view stops reading, lets go of its rows and leaves the
    // document, which may be deleted before the view is.
    void Detach();
    NxWatchListModel& Model() const { return *m_pModel; }
    NxWatchListCtrl& List() const { return *m_pList; }

    // ---- NxView ----
    NxFrame* GetParentFrame() const override { return m_pFrame; }
    void SetParentFrame(NxFrame* frame) { m_pFrame = frame; }
    // Rebuilds the rows of the hint's range (NxWatchUpdateHint), or all of them.
    void OnUpdate(NxView* sender, int64_t hint, const NxRegion* region) override;
    // Columns from the document's widths, the frame's placement, the rows (vanished items are
    // dropped), then the first scan.
    void OnInitialUpdate() override;

    // ---- Rows ----
    void InsertWatchRow(NxWatchItem& item, int row, bool restart);
    void ExpandRow(int row);
    void CollapseRow(int row);
    // Expands or collapses the row (the document's rows), then rebuilds from it.
    void ToggleExpansion(int row);
    int SelectedRow() const;
    // Selects the row, shows it and makes it the current row.
    void SelectRow(int row);

    // ---- Live refresh ----
    void StartScanning();
    // Unregisters, then frees every value still queued for the view.
    void StopScanning();
    // Chooses the next row to read and publishes it; false when no row qualifies.
    bool GetNextScanRow();
    void ResetScan();
    int GetScanRow() const { return m_nScanRow; }
    bool IsScanRegistered() const;
    // The engine has not yet taken the published row (or the view waits for none).
    bool IsScanReady() const;
    void SetDisplayFormat(uint32_t format);
    // The pointer table element row has been re-pointed: it is read anywhere or not, as its new
    // watch mask says.
    void RecheckAnywhereRow(int row);
    // Sorts the top-level rows by Name (0) or Type (1), children kept under their parents.
    void SortByColumn(int column);
    // The handler of WM_DEBUG_WATCH_VALUES.
    void OnWatchValue(std::unique_ptr<NxDebugRecord> record, int64_t lParam);

    // ---- Commands (menu 139) ----
    bool IsCommandEnabled(int command) const;
    void RunCommand(int command);
    // The context menu of the row under the point (view coordinates); null off the rows.
    QMenu* MakeContextMenu(const QPoint& point);

    // ---- Dropping ----
    // Whether the data carries a strategy item or a watch entry.
    static bool CanTake(const QMimeData& data);
    // Takes the dropped item or entry before the selected top-level row (or at the end); false
    // when the data holds neither.
    bool TakeDrop(const QMimeData& data, bool copy);
    // A drag rests over the list at the point (list viewport coordinates): the row under it is
    // selected and made current, and an edge row scrolls the list by one row a pause.
    void HoverDrag(const QPoint& viewportPoint);
    NxWatchDragScroll& DragScroll() const { return *m_pDragScroll; }

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The rows in sight: from the list's top visible row to that plus a page, both included.
    struct SightRange {
        int first = 0;
        int last = -1;
    };
    SightRange RowsInSight() const;
    // The row qualifies for reading now, with the rows in sight given.
    bool Qualifies(int row, const SightRange& sight) const;
    // The first row from first up to (not including) end that qualifies; -1 when none does.
    // Only the rows in sight and the rows read anywhere are tested.
    int FirstQualifyingRow(int first, int end, const SightRange& sight) const;
    void Publish(const NxWatchItem& item);
    // The model's rows of the document's rows from first up to (not including) end, built and
    // inserted as one block.
    void InsertModelRows(int first, int end);
    void WriteCells(const std::vector<struct NxWatchCellWrite>& cells);
    bool TakeStrategyItem(const QByteArray& payload, int target);
    int TopLevelRowOf(int row) const;

    NxWatchDoc& m_document;
    NxFrame* m_pFrame = nullptr;
    NxWatchListModel* m_pModel = nullptr;
    std::unique_ptr<NxWatchAnywhereRows> m_anywhereRows;
    NxWatchListCtrl* m_pList = nullptr;
    NxWatchDragScroll* m_pDragScroll = nullptr;
    QPoint m_dragPoint;
    int m_nScanRow = -1;
    NxWatchItem* m_pScanItem = nullptr;
    // The read kind of the row published last: the value that answers it reads that way.
    NxWatchReadKind m_scanKind = NxWatchReadKind::kNone;
    bool m_bDetached = false;
    int m_nNameSortOrder = -1;
    int m_nTypeSortOrder = -1;
};
