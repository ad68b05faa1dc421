#pragma once

#include <QAbstractItemView>
#include <QEvent>
#include <QScrollBar>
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

// Gives the view the focus when one of its scroll bars is pressed, so that an open cell editor
// ends before the list scrolls.
class NxScrollBarFocusFilter : public QObject {
public:
    explicit NxScrollBarFocusFilter(QAbstractScrollArea& view) : QObject(&view), m_view(view) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress && !m_view.hasFocus())
            m_view.setFocus(Qt::MouseFocusReason);
        return false;
    }

private:
    QAbstractScrollArea& m_view;
};

inline void NxFocusViewOnScrollBarPress(QAbstractScrollArea& view) {
    auto* filter = new NxScrollBarFocusFilter(view);
    view.verticalScrollBar()->installEventFilter(filter);
    view.horizontalScrollBar()->installEventFilter(filter);
}
