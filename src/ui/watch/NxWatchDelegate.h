#pragma once
// Draws the rows of a watch list: the tree lines and expansion boxes of the Name column from the
// row's tree-line codes, and the state colours of the value columns (ON green and OFF red for
// digital rows; a chart's status, step mode and breakpoint words in their colours), bold.

#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>

class NxWatchItem;

// The colour of a value cell; invalid when the cell is drawn plainly.
struct NxWatchCellColour {
    QColor colour;
    bool bold = false;
};

class NxWatchDelegate : public QStyledItemDelegate {
public:
    explicit NxWatchDelegate(QObject* parent = nullptr);

    // The glyph cells are 16 pixels wide; the expansion box is 9 by 9.
    static constexpr int kGlyphWidth = 16;
    static constexpr int kBoxSize = 9;

    // What colour the row's cell of that column shows for the text (unselected rows only).
    static NxWatchCellColour CellColour(const NxWatchItem& item, int column, const QString& text);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void PaintGlyphs(QPainter& painter, const QRect& rect, const NxWatchItem& item, bool selected, int& x) const;

    QFont m_boldFont;
};
