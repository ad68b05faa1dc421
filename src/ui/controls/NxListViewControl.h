#pragma once
// The report lists of the item dialogs: columns spread over a rectangle, rows set from their
// texts, selection helpers, small images, and sorting by the caller's compare function when a
// heading is clicked (NxListViewControlBase); per-cell text colours, a context menu and column
// widths that follow the dividers the user drags (NxListViewControl).

#include "ui/controls/NxListModel.h"

#include <QHeaderView>
#include <QPixmap>
#include <QTreeView>

#include <functional>
#include <optional>
#include <vector>

class QMenu;

// The header of these lists: it tells its list the column whose divider was dragged or
// double-clicked (queued, so the width is read after the header finished the resize).
class NxHeaderControl : public QHeaderView {
    Q_OBJECT
public:
    explicit NxHeaderControl(QWidget* parent = nullptr);

signals:
    void ColumnWidthChanged(int column);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int m_nResizedColumn = -1;
};

// The compare function of a list: the two rows' item data and the sort parameter (the column).
using NxListCompare = std::function<int(qintptr data1, qintptr data2, qintptr sortParam)>;

// The sort arrows of the headings: 970 up, 969 down (14 x 14); 758 the strip of two 10 x 10
// triangles (image 0 down, image 1 up) on magenta.
QPixmap NxListArrowBitmap(int resourceId);

class NxListViewControlBase : public QTreeView {
    Q_OBJECT
public:
    explicit NxListViewControlBase(NxListCompare compare = {}, QWidget* parent = nullptr);
    // A list made by a form; SetCompare gives its compare function.
    explicit NxListViewControlBase(QWidget* parent) : NxListViewControlBase(NxListCompare{}, parent) {}
    ~NxListViewControlBase() override;

    NxListModel* GetModel() const { return m_model; }
    NxHeaderControl* GetHeader() const { return m_header; }
    // The compare function of a list made by a form.
    void SetCompare(NxListCompare compare) { m_compare = std::move(compare); }

    virtual bool DeleteItem(int row);
    virtual int GetItemCount() const;
    virtual int GetSelectedIndex() const;
    virtual qintptr GetItemParam(int row, int column) const;
    virtual bool InsertColumn(int index, int width, const QString& caption);
    virtual bool SetColumns(const QRect& rect, const QStringList* captions, bool replace);
    virtual bool InsertRow(int row, const QStringList& texts, bool ensureVisible, qintptr itemData,
                           int image);
    virtual bool SetRow(int row, const QStringList& texts, bool ensureVisible, qintptr itemData, int image);
    virtual bool SelectRow(int row);
    virtual void SortByColumn(int column);
    virtual void Resort();
    virtual bool SetRowTexts(bool insert, int row, const QStringList& texts, bool ensureVisible,
                             qintptr itemData, int image);

    int GetColumnCount() const { return m_nColumnCount; }
    // The column's width as last set or dragged (0 when never set).
    int GetStoredColumnWidth(int column) const;
    void SetStoredColumnWidth(int column, int width);
    bool IsSortAscending() const { return m_bSortAscending; }
    int GetSortColumn() const { return m_nSortColumn; }

    // Images from the resource strip: every image width x height, the mask colour transparent.
    bool SetSmallImages(const QPixmap& strip, int imageWidth, int imageHeight, QColor mask);
    void ClearSmallImages();
    const std::vector<QPixmap>& GetSmallImages() const { return m_smallImages; }

signals:
    // A heading was clicked (after the list sorted).
    void ColumnClicked(int column);

protected:
    void OnHeadingClicked(int column);

    NxListModel* m_model;
    NxHeaderControl* m_header;
    bool m_bSortAscending = true;
    NxListCompare m_compare;
    int m_nSortColumn = 0;
    int m_nColumnCount = 0;
    std::vector<int> m_columnWidths{0};
    std::vector<QPixmap> m_smallImages;
};

class NxListViewControl : public NxListViewControlBase {
    Q_OBJECT
public:
    explicit NxListViewControl(QWidget* parent = nullptr);
    ~NxListViewControl() override;

    bool DeleteItem(int row) override;
    // Heading clicks only flip the direction.
    void SortByColumn(int column) override;

    // Colours (0x00BBGGRR), one per text; none gives black cells. False (the row staying
    // inserted) when the number of colours differs from the number of texts.
    bool InsertRowWithColors(int row, const QStringList& texts, bool ensureVisible, qintptr itemData,
                             const std::vector<NxCellColour>* colours, int image);
    // An empty text keeps the cell's text and changes only its colour.
    bool SetCellText(int row, int column, const QString& text, NxCellColour colour);
    void DeleteAllRows();
    // The selected rows in order; their number.
    int GetSelectedIndices(std::vector<int>& rows) const;

    // The right-click menu: shown only when the switch is set and the menu has items; every item
    // but those whose text is in EnabledMenuTexts is greyed.
    void SetContextMenu(QMenu* menu) { m_pContextMenu = menu; }
    void SetContextMenuSwitch(int value) { m_nContextMenuSwitch = value; }
    QStringList& EnabledMenuTexts() { return m_enabledMenuTexts; }
    void SetRowHeight(int height) { m_nRowHeight = height; }

signals:
    // Every vertical scroll: the scroll position (the row at the top).
    void Scrolled(int position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // The menu opens here; tests replace it.
    virtual void TrackPopupMenu(QMenu* menu, const QPoint& global);

private:
    void OnColumnWidthChanged(int column);

    QMenu* m_pContextMenu = nullptr;
    int m_nRowHeight = 0;
    int m_nContextMenuSwitch = 0;
    QStringList m_enabledMenuTexts;
};
