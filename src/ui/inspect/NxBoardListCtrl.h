#pragma once
// The list of the I/O unit inspection window: a report list whose cells show live values as
// coloured badges (each cell's background follows from its text colour: OFF white on black, ON
// navy on cyan, Manual dark on light yellow ...), and a compact mode for the compact channel
// page in which one cell, not a row, is the selection: the cell cursor, moved by clicks and the
// arrow keys, never onto the label column, drawn in the highlight colours while the list has
// the focus and in button-face colours otherwise.

#include "ui/controls/NxListViewControl.h"

class NxBoardListCtrl : public NxListViewControl {
    Q_OBJECT
public:
    explicit NxBoardListCtrl(QWidget* parent = nullptr);

    // The background of a cell by its text colour; kDefaultColour for the list's own. The row
    // stage knows the first five colours; the cell stage all seven.
    static NxCellColour BackgroundOf(NxCellColour textColour, bool cellStage = true);

    void SetCompact(bool compact);
    bool IsCompact() const { return m_bCompact; }
    // The cursor's row and column.
    void GetSelectedCell(int& row, int& column) const;
    // Compact: the cursor row; otherwise the selected row (-1: none).
    int GetSelectedIndex() const override;
    // Moves the cursor to a cell inside the rows and columns; false (nothing moved) otherwise.
    bool SetCursorCell(int row, int column);
    // The row under the point of the viewport (-1: none) and its column.
    int HitTestCell(const QPoint& point, int& column) const;

    // A value written repaints the rows in sight. The tree view's own handling looks each changed
    // row up in its row cache, walking from the row it saw last: on a page of a thousand
    // channels that walk cost more than the values themselves.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

signals:
    // The cursor moved to another cell (compact mode); the window treats it as a new selection.
    void CursorMoved(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class NxBoardCellDelegate;
    void MoveCursor(int row, int column);

    bool m_bCompact = false;
    int m_nCursorRow = 0;
    int m_nCursorColumn = 1;
};
