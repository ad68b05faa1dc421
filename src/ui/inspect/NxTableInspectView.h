#pragma once
// The element list of the table window: a flat list of rows of one height over a model that may
// hold a million rows. QTreeView and QAbstractItemView look every changed row up in the tree's
// row cache, walking from the row seen last, and the walk to row 0 from any other row passes
// every row of the table. This list has no heights to refresh and the window never writes a cell
// under edit, so a change only repaints what is in sight, whatever the table's length.

#include <QTreeView>

class NxTableInspectView : public QTreeView {
public:
    using QTreeView::QTreeView;

    void dataChanged(const QModelIndex&, const QModelIndex&, const QList<int>& = QList<int>()) override {
        viewport()->update();
    }
};
