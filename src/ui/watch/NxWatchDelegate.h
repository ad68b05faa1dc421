#pragma once
// Draws the rows of a watch list: the tree lines and expansion boxes of the Name column from the
// row's tree-line codes, and the values in the colour the model answers (Qt::ForegroundRole),
// bold.

#include <QFont>
#include <QStyledItemDelegate>

class NxWatchItem;

class NxWatchDelegate : public QStyledItemDelegate {
public:
    explicit NxWatchDelegate(QObject* parent = nullptr);

    // The glyph cells are 16 pixels wide; the expansion box is 9 by 9.
    static constexpr int kGlyphWidth = 16;
    static constexpr int kBoxSize = 9;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void PaintGlyphs(QPainter& painter, const QRect& rect, const NxWatchItem& item, bool selected, int& x) const;

    QFont m_boldFont;
};
