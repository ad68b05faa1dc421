#pragma once
// The list of a watch view: owner-drawn rows (NxWatchDelegate), a click on a row's expansion
// box expands or collapses it, Up and Down move the current row, Delete deletes it, a double
// click inspects it, a header click sorts, and dragging a row carries its top-level entry to
// another place or window.

#include <QTreeView>

class NxWatchView;

class NxWatchListCtrl : public QTreeView {
public:
    explicit NxWatchListCtrl(NxWatchView& view);

    // The 9-by-9 expansion box of the row, in viewport coordinates; empty for a row without
    // children.
    QRect ExpansionBox(int row) const;
    int RowAt(const QPoint& viewportPoint) const;
    // The first row in sight and how many rows a page shows. Both answer from the scroll bar and
    // a kept row height, without laying the rows out: the scan asks them after every added row,
    // and a layout per question would make filling a long list quadratic.
    int TopVisibleRow() const;
    int RowsPerPage() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void updateGeometries() override;
    void changeEvent(QEvent* event) override;

private:
    // Every row is as high as the first (uniform row heights); 0 until asked.
    int RowHeight() const;

    NxWatchView& m_view;
    mutable int m_nRowHeight = 0;
};
