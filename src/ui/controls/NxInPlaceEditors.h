#pragma once
// The small editors a report list lays over one cell: a text field, fixed-width hexadecimal and
// binary fields, a dotted address field, a choice list, an editable drop-down and a check box.
// Each is created for a row and column, then placed with Create over the cell as a child of the
// list (of its viewport when the list scrolls). All but the check box report the edited text
// with EndLabelEdit, so the list commits every kind of edit in one place; a temporary editor
// deletes itself when its edit ends, so its list never frees it.

#include "ui/controls/NxAlphaNumericEditControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

// What an editor reports to its list: its control id, the cell, and the text (none when the
// edit was cancelled).
struct NxLabelEdit {
    int editorId = 0;
    int row = 0;
    int column = 0;
    std::optional<QString> text;
};

// The part every editor shares: its cell and the list it hands the focus and keys back to.
class NxInPlaceCell {
public:
    NxInPlaceCell(int row, int column) : m_nRow(row), m_nColumn(column) {}

    int GetRow() const { return m_nRow; }
    int GetColumn() const { return m_nColumn; }
    QWidget* GetList() const { return m_list; }

protected:
    // Makes the editor a child of the list (its viewport when it has one) over the rectangle.
    void Place(QWidget* editor, QWidget* list, const QRect& rect, int controlId);
    NxLabelEdit MakeLabelEdit(const QWidget* editor, std::optional<QString> text) const;
    // Gives the keyboard focus to the list.
    void FocusList() const;
    // Sends the list Down or Up (the move-down flag first) and clears the flags.
    void HandBackKey(bool& moveDown, bool& moveUp) const;
    // The focus went to no window of this program (nowhere, or another application).
    static bool FocusWentNowhere(const QFocusEvent* event);
    // Ends the editor's window: hidden at once, deleted when control returns to the event loop.
    static void DestroyWindow(QWidget* editor);

    int m_nRow;
    int m_nColumn;
    QPointer<QWidget> m_list;
};

// The text field (the name field with its blank typed as '_').
class CInPlaceEdit : public NxAlphaNumericEditControl, public NxInPlaceCell {
    Q_OBJECT
public:
    CInPlaceEdit(int row, int column, const QString& text, int limit, bool destroyOnFocusLoss,
                 bool identifierFilter);
    ~CInPlaceEdit() override;

    void Create(QWidget* list, const QRect& rect, int controlId);

    bool IsCancelled() const { return m_bCancelled; }
    bool IsClickedOnce() const { return m_bClickedOnce; }

signals:
    void BeginLabelEdit(const NxLabelEdit& edit);
    void EndLabelEdit(const NxLabelEdit& edit);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void WidenToText();

    int m_nLimit;
    QString m_strInitial;
    bool m_bCancelled = false;
    bool m_bMoveDown = false;
    bool m_bMoveUp = false;
    bool m_bClickedOnce = false;
    bool m_bDestroyOnFocusLoss;
    bool m_bIdentifierFilter;
};

// The fixed-width digit field behind the hexadecimal and binary editors: typing overwrites,
// keys never insert or delete, and the caret steps over the two-blank group separators.
class NxFixedDigitEdit : public QLineEdit, public NxInPlaceCell {
    Q_OBJECT
public:
    int GetWidth() const { return m_nWidth; }
    bool IsCancelled() const { return m_bCancelled; }

    void Create(QWidget* list, const QRect& rect, int controlId);
    // Replaces the whole text from the clipboard's text (a text that does not read changes nothing).
    void Paste();
    void PasteText(const QString& clip);

signals:
    void EndLabelEdit(const NxLabelEdit& edit);

protected:
    // groupedWidth: the width of the grouped layout (18 hexadecimal, 38 binary).
    NxFixedDigitEdit(int row, int column, const QString& text, int width, int groupWidth);

    virtual bool IsDigit(QChar ch) const = 0;
    // The text a paste shows; none when the clipboard text does not read.
    virtual std::optional<QString> PastedText(const QString& clip) const = 0;

    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // True when the width is one of the grouped layouts.
    bool IsGrouped() const { return m_nWidth == m_nGroupedWidth; }
    void HandleCharacter(QKeyEvent* event);

    int m_nWidth;
    int m_nGroupedWidth;
    QString m_strInitial;
    bool m_bCancelled = false;
    bool m_bMoveDown = false;
    bool m_bMoveUp = false;
};

class CInPlaceHexEdit : public NxFixedDigitEdit {
    Q_OBJECT
public:
    // Width -1 is taken from the text: empty 8, up to 8 characters their count, longer 18.
    CInPlaceHexEdit(int row, int column, const QString& text, int width);

protected:
    bool IsDigit(QChar ch) const override;
    std::optional<QString> PastedText(const QString& clip) const override;
};

class CInPlaceBinaryEdit : public NxFixedDigitEdit {
    Q_OBJECT
public:
    // Width -1 is taken from the text: empty 8, up to 8 characters their count, longer 38.
    CInPlaceBinaryEdit(int row, int column, const QString& text, int width);

protected:
    bool IsDigit(QChar ch) const override;
    std::optional<QString> PastedText(const QString& clip) const override;
};

// The dotted address field, shown as "10 . 0 . 0 . 1".
class CInPlaceIP : public QLineEdit, public NxInPlaceCell {
    Q_OBJECT
public:
    CInPlaceIP(int row, int column, const QString& text);

    // False (and the editor deletes itself, nothing sent) when the text is no valid address.
    bool Create(QWidget* list, const QRect& rect, int controlId);

signals:
    void EndLabelEdit(const NxLabelEdit& edit);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void SelectOctetAt(int position);
    void CheckOctet();

    QString m_strInitial;
    bool m_bCancelled = false;
    bool m_bMoveDown = false;
    bool m_bMoveUp = false;
};

// The drop-down choice list.
class CInPlaceList : public QComboBox, public NxInPlaceCell {
    Q_OBJECT
public:
    CInPlaceList(int row, int column, const QStringList& choices, int initialIndex);

    void Create(QWidget* list, const QRect& rect, int controlId);
    void hidePopup() override;

signals:
    void EndLabelEdit(const NxLabelEdit& edit);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_bCancelled = false;
    int m_nInitialIndex;
    QStringList m_choices;
    bool m_bEnded = false;
};

// The editable drop-down: it reports any non-empty text when it loses the focus and has no cancel.
class CInPlaceDropdown : public QComboBox, public NxInPlaceCell {
    Q_OBJECT
public:
    CInPlaceDropdown(int row, int column, const QStringList& choices, const QString& text,
                     bool closeAfterCommit);

    // editable: a drop-down with an edit part (else a plain choice list).
    void Create(QWidget* list, const QRect& rect, int controlId, bool editable = true);
    void hidePopup() override;

signals:
    void EndLabelEdit(const NxLabelEdit& edit);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_strInitial;
    QStringList m_choices;
    bool m_bCloseAfterCommit;
};

// The check box; its state is read and written through the list, it reports nothing itself.
class CInPlaceButton : public QCheckBox, public NxInPlaceCell {
    Q_OBJECT
public:
    CInPlaceButton(int row, int column, const QString& caption, bool destroyOnFocusLoss, bool focusOnCreate);

    void Create(QWidget* list, const QRect& rect, int controlId);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_strCaption;
    bool m_bMoveDown = false;
    bool m_bMoveUp = false;
    bool m_bDestroyOnFocusLoss;
    bool m_bFocusOnCreate;
};
