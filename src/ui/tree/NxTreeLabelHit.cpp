/*
 * Rebuilds the style option of a row and asks the view's own style where it puts the icon and the
 * text, so the hit areas follow the current style, font and icon size.
 */
#include "ui/tree/NxTreeLabelHit.h"

#include <QIcon>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <algorithm>

bool NxHitsIconOrLabel(const QTreeView& tree, const QModelIndex& index, const QPoint& point) {
    if (!index.isValid())
        return false;
    QStyleOptionViewItem option;
    option.initFrom(&tree);
    option.rect = tree.visualRect(index);
    option.text = index.data(Qt::DisplayRole).toString();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.decorationPosition = QStyleOptionViewItem::Left;
    const QStyle* style = tree.style();
    const int iconExtent = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &tree);
    option.decorationSize = tree.iconSize().isValid() ? tree.iconSize() : QSize(iconExtent, iconExtent);
    // A row without an icon keeps HasDecoration unset, so the style reserves no room for one and
    // the label is measured from where it really starts.
    if (const QVariant icon = index.data(Qt::DecorationRole); icon.isValid()) {
        option.features |= QStyleOptionViewItem::HasDecoration;
        option.icon = qvariant_cast<QIcon>(icon);
    }
    const QRect iconRect = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, &tree);
    // The style gives the text the rest of the row: the label ends where its text does.
    QRect labelRect = style->subElementRect(QStyle::SE_ItemViewItemText, &option, &tree);
    // The margin counts on both sides of the text: with a frame margin of 2 it is 3, and a text 40
    // pixels wide gives a label of 46, unless the row leaves less.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &tree) + 1;
    labelRect.setWidth(
        std::min(labelRect.width(), option.fontMetrics.horizontalAdvance(option.text) + 2 * margin));
    return iconRect.contains(point) || labelRect.contains(point);
}
