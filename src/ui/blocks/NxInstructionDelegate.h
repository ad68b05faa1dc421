#pragma once
// Draws the lines of the block instructions dialog's list: the comment in the normal font, the
// command's name in the colour of the line's kind, operand prompts in green at column 1 and
// values at column 2, all in the bold font, one text row per segment. A selected line is filled
// with the highlight colour, in Debug use with red, and the selected line gets the current-line
// arrow in a 20-pixel strip at the left. Rows are as tall as their segments need, without a cap.

#include <QFont>
#include <QPixmap>
#include <QStyledItemDelegate>

class NxInstructionDelegate : public QStyledItemDelegate {
public:
    static constexpr int kMargin = 5;
    static constexpr int kMinimumLineHeight = 15;
    static constexpr int kArrowStrip = 20;
    static constexpr const char* kColumn1Text = "__";
    static constexpr const char* kColumn2Text = "MMMMMMMMMMMMM";

    // The fonts of the face (string 242) for the list's own font, which gives the columns and
    // the line height.
    NxInstructionDelegate(const QString& faceName, const QFont& listFont, bool debugUse, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The extent a line's text needs (comment and name at the margin, values at column 2).
    int NeededExtent(const QString& lineText) const;

    int GetLineHeight() const { return m_nLineHeight; }
    int GetColumn1() const { return m_nColumn1; }
    int GetColumn2() const { return m_nColumn2; }
    const QFont& GetBoldFont() const { return m_BoldFont; }
    const QFont& GetNormalFont() const { return m_NormalFont; }
    bool IsDebugUse() const { return m_bDebugUse; }

    // The colour of a command's name on a line of the kind (2 blue, 3 purple, 4 red, 5 grey).
    static QColor KindColor(int kind);
    // The current-line arrow, 17 x 13 pixels.
    static QPixmap CurrentLineArrow();

private:
    QFont m_BoldFont;
    QFont m_NormalFont;
    int m_nLineHeight = kMinimumLineHeight;
    int m_nColumn1 = 0;
    int m_nColumn2 = 0;
    bool m_bDebugUse = false;
    QPixmap m_Arrow;
};
