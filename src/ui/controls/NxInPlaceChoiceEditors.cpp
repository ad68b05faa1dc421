// The address field, the choice list, the editable drop-down and the check box.

#include "core/MessageService.h"
#include "platform/system/NxNetworkAddress.h"
#include "platform/text/NxAscii.h"
#include "ui/controls/NxInPlaceEditors.h"
#include "ui/controls/NxMessageBeep.h"
#include "ui/controls/NxUiHelpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

namespace {

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void Beep() {
    NxMessageBeep(MB_ICONWARNING);
}

const QString& Separator() {
    static const QString separator = QStringLiteral(" . ");
    return separator;
}

// The run between the blanks around the position: [start, end).
std::pair<qsizetype, qsizetype> OctetAround(const QString& text, qsizetype position) {
    // In "10 . 20" positions 0 to 2 give [0, 2), since a position on the blank after an octet
    // looks left; position 3 gives the dot alone, [3, 4).
    qsizetype start = position;
    while (start > 0 && text[start - 1] != u' ')
        --start;
    qsizetype end = position;
    while (end < text.size() && text[end] != u' ')
        ++end;
    return {start, end};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Address field

CInPlaceIP::CInPlaceIP(int row, int column, const QString& text)
    : NxInPlaceCell(row, column), m_strInitial(text) {}

bool CInPlaceIP::Create(QWidget* list, const QRect& rect, int controlId) {
    std::string message;
    // A text that is no address ends the edit before it is shown: the editor deletes itself and
    // the caller gets false, with no EndLabelEdit.
    if (!IsValidIpAddress(NxAscii::FromQString(m_strInitial), message)) {
        deleteLater();
        return false;
    }
    Place(this, list, rect, controlId);
    QString shown = m_strInitial;
    setText(shown.replace(u'.', Separator()));
    setFocus(Qt::OtherFocusReason);
    // Starts with the first octet selected, so that typing replaces it.
    const qsizetype blank = text().indexOf(u' ');
    if (blank < 0)
        setCursorPosition(0);
    else
        setSelection(0, static_cast<int>(blank));
    return true;
}

// Keeps the " . " separators whole. Keys that would delete or enter one are swallowed or made to
// jump across it, digits and Backspace go to the line edit followed by CheckOctet, and Enter,
// Escape, Up and Down end the edit by moving the focus to the list.
void CInPlaceIP::keyPressEvent(QKeyEvent* event) {
    event->accept();
    const int key = event->key();
    const QString shown = text();
    const bool selected = hasSelectedText();
    const int start = selected ? selectionStart() : cursorPosition();
    const int end = selected ? selectionEnd() : cursorPosition();
    auto blankAt = [&shown](int position) {
        return position >= 0 && position < shown.size() && shown[position] == u' ';
    };
    if (IsEnter(key) || key == Qt::Key_Escape) {
        if (key == Qt::Key_Escape)
            m_bCancelled = true;
        FocusList();
        return;
    }
    if (key == Qt::Key_Delete && blankAt(start))
        return;
    if (key == Qt::Key_Right && blankAt(end)) {
        // Over " . " onto the next octet, or the selection collapsed to its end.
        setCursorPosition(selected ? end : end + 3);
        return;
    }
    // The caret stands at the start of a later octet. In "10 . 20" Left goes from 5 to 2, the end
    // of the octet before; Backspace does nothing, as it would eat the separator.
    if ((key == Qt::Key_Left || key == Qt::Key_Backspace) && start > 2 && blankAt(start - 1)) {
        if (key == Qt::Key_Left)
            setCursorPosition(selected ? start : start - 3);
        return;
    }
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        (key == Qt::Key_Down ? m_bMoveDown : m_bMoveUp) = true;
        FocusList();
        return;
    }
    const QString typed = event->text();
    // isDigit() also accepts digits of other scripts, hence the limit to ASCII.
    if (key == Qt::Key_Backspace || (typed.size() == 1 && typed[0].isDigit() && typed[0].unicode() < 128)) {
        QLineEdit::keyPressEvent(event);
        CheckOctet();
        return;
    }
    // A dot moves on instead of being inserted: with the caret at 1 in "10 . 20" the separator is
    // found at 2 and the octet from 5 to 7 is selected. In the last octet no separator follows and
    // nothing happens.
    if (typed == QStringLiteral(".")) {
        if (selected)
            return;
        const qsizetype separator = shown.indexOf(Separator(), cursorPosition());
        if (separator >= 0) {
            const qsizetype octet = separator + Separator().size();
            const auto [from, to] = OctetAround(shown, octet);
            setSelection(static_cast<int>(from), static_cast<int>(to - from));
        }
        return;
    }
    if (typed.size() == 1 && typed[0].isPrint()) {
        Beep();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// Runs after the key has changed the text. An empty octet passes, so it can be cleared and
// retyped; a value above 255, or a run that does not convert, becomes 255 with the caret before
// it: typing 300 leaves 255.
void CInPlaceIP::CheckOctet() {
    QString shown = text();
    const auto [start, end] = OctetAround(shown, cursorPosition());
    bool ok = false;
    const qlonglong value = shown.mid(start, end - start).toLongLong(&ok);
    const bool tooLong = !ok && end - start > 0;
    if (!tooLong && value <= 255)
        return;
    Beep();
    shown.replace(start, end - start, QStringLiteral("255"));
    setText(shown);
    setCursorPosition(static_cast<int>(start));
}

void CInPlaceIP::SelectOctetAt(int position) {
    const QString shown = text();
    // On a blank or past the end the octet meant is the one to the left, so the position steps
    // back by one.
    if (position > 0 && (position >= shown.size() || shown[position] == u' '))
        --position;
    const auto [from, to] = OctetAround(shown, position);
    setSelection(static_cast<int>(from), static_cast<int>(to - from));
}

void CInPlaceIP::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
}

void CInPlaceIP::mouseMoveEvent(QMouseEvent* event) {
    // No drag selection.
    if (event->buttons() & Qt::LeftButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void CInPlaceIP::mouseReleaseEvent(QMouseEvent* event) {
    const QString shown = text();
    const int caret = cursorPosition();
    if (!hasSelectedText() && caret > 0 && caret < shown.size()) {
        // A click may land beside the dot. In "10 . 20" caret 3 moves to 2 and caret 4 to 5, so
        // that typing goes into an octet.
        if (shown[caret] == u'.')
            setCursorPosition(caret - 1);
        else if (shown[caret - 1] == u'.')
            setCursorPosition(caret + 1);
    }
    QLineEdit::mouseReleaseEvent(event);
}

// The base class is not called, as its word selection would replace the octet's.
void CInPlaceIP::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    SelectOctetAt(cursorPosition());
}

// Ends the edit, whatever moved the focus. A popup such as the context menu takes the focus for a
// while and must not close the field.
void CInPlaceIP::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return;
    QString address = text();
    address.replace(Separator(), QStringLiteral("."));
    emit EndLabelEdit(MakeLabelEdit(this, m_bCancelled ? std::nullopt : std::optional(address)));
    // The arrow key follows the report, so the new value is committed before the list handles the
    // key.
    HandBackKey(m_bMoveDown, m_bMoveUp);
    DestroyWindow(this);
}

// ---------------------------------------------------------------------------------------------
// Choice list

CInPlaceList::CInPlaceList(int row, int column, const QStringList& choices, int initialIndex)
    : NxInPlaceCell(row, column), m_nInitialIndex(initialIndex), m_choices(choices) {}

void CInPlaceList::Create(QWidget* list, const QRect& rect, int controlId) {
    Place(this, list, rect, controlId);
    addItems(m_choices);
    // An index out of range, such as choices.size() from EditCell, shows no choice.
    setCurrentIndex(m_nInitialIndex >= 0 && m_nInitialIndex < count() ? m_nInitialIndex : -1);
    // The dropped list is as wide as the widest choice (with room after it), and the scroll bar.
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& choice : m_choices)
        widest = std::max(widest, metrics.horizontalAdvance(choice + QStringLiteral("i ")));
    // Past maxVisibleItems the popup scrolls and its bar takes room from the text.
    if (count() > maxVisibleItems())
        widest += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    view()->setMinimumWidth(std::max(widest, width()));
    setFocus(Qt::OtherFocusReason);
}

// Closing the popup ends the edit: the focus goes to the list, and focusOutEvent reports the
// current choice.
void CInPlaceList::hidePopup() {
    QComboBox::hidePopup();
    FocusList();
}

void CInPlaceList::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (IsEnter(key) || key == Qt::Key_Escape) {
        event->accept();
        if (key == Qt::Key_Escape)
            m_bCancelled = true;
        FocusList();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void CInPlaceList::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // m_bEnded makes the report go out once, even if the focus is lost again before the delayed
    // deletion.
    if (event->reason() == Qt::PopupFocusReason || m_bEnded)
        return;
    m_bEnded = true;
    emit EndLabelEdit(MakeLabelEdit(this, m_bCancelled ? std::nullopt : std::optional(currentText())));
    DestroyWindow(this);
}

// ---------------------------------------------------------------------------------------------
// Editable drop-down

CInPlaceDropdown::CInPlaceDropdown(int row, int column, const QStringList& choices, const QString& text,
                                   bool closeAfterCommit)
    : NxInPlaceCell(row, column), m_strInitial(text), m_choices(choices),
      m_bCloseAfterCommit(closeAfterCommit) {}

void CInPlaceDropdown::Create(QWidget* list, const QRect& rect, int controlId, bool editable) {
    Place(this, list, rect, controlId);
    setEditable(editable);
    if (editable)
        setInsertPolicy(QComboBox::NoInsert);
    addItems(m_choices);
    int initial = -1;
    // The first choice that begins with the text wins, whatever the case. An empty text is left
    // out because it is a prefix of every string.
    if (!m_strInitial.isEmpty())
        for (int i = 0; i < count() && initial < 0; ++i)
            if (itemText(i).startsWith(m_strInitial, Qt::CaseInsensitive))
                initial = i;
    setCurrentIndex(initial);
    FitComboDropWidth(this);
}

void CInPlaceDropdown::hidePopup() {
    QComboBox::hidePopup();
    // Puts the chosen entry's text into the edit line, also over text typed earlier, since
    // focusOutEvent reports the visible text.
    if (currentIndex() >= 0) {
        setCurrentIndex(currentIndex());
        if (isEditable())
            setEditText(itemText(currentIndex()));
    }
    FocusList();
}

void CInPlaceDropdown::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return;
    // No cancel: any text is reported; an empty one keeps the cell as it is.
    if (!currentText().isEmpty())
        emit EndLabelEdit(MakeLabelEdit(this, currentText()));
    if (m_bCloseAfterCommit)
        DestroyWindow(this);
}

// ---------------------------------------------------------------------------------------------
// Check box

CInPlaceButton::CInPlaceButton(int row, int column, const QString& caption, bool destroyOnFocusLoss,
                               bool focusOnCreate)
    : NxInPlaceCell(row, column), m_strCaption(caption), m_bDestroyOnFocusLoss(destroyOnFocusLoss),
      m_bFocusOnCreate(focusOnCreate) {}

void CInPlaceButton::Create(QWidget* list, const QRect& rect, int controlId) {
    Place(this, list, rect, controlId);
    setText(m_strCaption);
    if (m_bFocusOnCreate)
        setFocus(Qt::OtherFocusReason);
}

namespace {

bool IsKeptFromDialog(const QKeyEvent* event) {
    const int key = event->key();
    return IsEnter(key) || key == Qt::Key_Delete || key == Qt::Key_Escape ||
           (event->modifiers() & Qt::ControlModifier);
}

} // namespace

// Accepting the override makes Qt send the key as a normal key press to this check box instead of
// firing a shortcut.
bool CInPlaceButton::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && IsKeptFromDialog(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QCheckBox::event(event);
}

void CInPlaceButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        event->accept();
        (key == Qt::Key_Down ? m_bMoveDown : m_bMoveUp) = true;
        FocusList();
        return;
    }
    // The base class may leave the event ignored, and an ignored key travels on to the parent, so
    // it is accepted afterwards.
    QCheckBox::keyPressEvent(event);
    if (IsKeptFromDialog(event))
        event->accept();
}

// Emits no EndLabelEdit, unlike the other editors here. An arrow key goes back to the list only
// when the focus moved to another widget of the application.
void CInPlaceButton::focusOutEvent(QFocusEvent* event) {
    QCheckBox::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return;
    if (!FocusWentNowhere(event))
        HandBackKey(m_bMoveDown, m_bMoveUp);
    if (m_bDestroyOnFocusLoss)
        DestroyWindow(this);
}
