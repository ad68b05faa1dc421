#pragma once

#include <QAbstractItemView>
#include <QTreeView>

// The look every list control of the dialogs shares: one level of rows without expanders, rows
// of one height selected whole and one at a time, and no edit started by the view itself (the
// controls open their own cell editors).
inline void NxSetUpFlatList(QTreeView& view) {
    view.setRootIsDecorated(false);
    view.setItemsExpandable(false);
    view.setUniformRowHeights(true);
    view.setAllColumnsShowFocus(true);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
}
