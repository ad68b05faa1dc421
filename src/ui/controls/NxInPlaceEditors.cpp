/*
 * Provides what the cell editors share, the text field, and the fixed-width hexadecimal and binary
 * fields. Place puts an editor over a cell; from then on the focus drives the edit. Enter, Escape
 * and the vertical arrow keys set a flag where needed and move the focus to the list, and the
 * editor's focusOutEvent then reports the text, or null after a cancel, hands an arrow key back to
 * the list and schedules the deletion. In the digit fields typing replaces digits rather than
 * inserting them, while subclasses supply the digit test and the parsing of pasted text.
 */
#include "ui/controls/NxInPlaceEditors.h"

#include "core/MessageService.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxMessageBeep.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>

// ---------------------------------------------------------------------------------------------
// The shared cell part

void NxInPlaceCell::Place(QWidget* editor, QWidget* list, const QRect& rect, int controlId) {
    m_list = list;
    QWidget* parent = list;
    // A scroll area paints its cells on the viewport, and the rectangle is in viewport
    // coordinates, so that becomes the parent; m_list stays the list itself, which gets the focus
    // and the keys.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(list))
        parent = area->viewport();
    editor->setParent(parent);
    editor->setProperty(kControlIdProperty, controlId);
    if (list)
        editor->setFont(list->font());
    editor->setGeometry(rect);
    editor->show();
}

NxLabelEdit NxInPlaceCell::MakeLabelEdit(const QWidget* editor, std::optional<QString> text) const {
    return NxLabelEdit{ControlIdOf(editor), m_nRow, m_nColumn, std::move(text)};
}

// Moving the focus is what ends an edit: the editor that had it gets focusOutEvent.
void NxInPlaceCell::FocusList() const {
    if (m_list)
        m_list->setFocus(Qt::OtherFocusReason);
}

// Down wins when both flags are set, and Up is a mere default when neither is, which send rules
// out. The flags are cleared before sending, because the list may react by opening another edit
// while this call is still running.
void NxInPlaceCell::HandBackKey(bool& moveDown, bool& moveUp) const {
    const Qt::Key key = moveDown ? Qt::Key_Down : Qt::Key_Up;
    const bool send = moveDown || moveUp;
    moveDown = moveUp = false;
    if (!send || !m_list)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(m_list, &press);
}

// True when another window was activated or when no widget of the application has the focus; the
// text field then reports nothing.
bool NxInPlaceCell::FocusWentNowhere(const QFocusEvent* event) {
    return event->reason() == Qt::ActiveWindowFocusReason || !QApplication::focusWidget();
}

// Called from the editor's own focusOutEvent, so the object must survive until that handler has
// returned; deleteLater leaves the deletion to the event loop.
void NxInPlaceCell::DestroyWindow(QWidget* editor) {
    editor->hide();
    editor->deleteLater();
}

namespace {

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The keys the text field and the check box keep from the dialog around the list: Enter,
// Delete, Escape and anything with Control held.
bool IsKeptFromDialog(const QKeyEvent* event) {
    const int key = event->key();
    return IsEnter(key) || key == Qt::Key_Delete || key == Qt::Key_Escape ||
           (event->modifiers() & Qt::ControlModifier);
}

bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

void Beep() {
    NxMessageBeep(MB_ICONWARNING);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Text field

CInPlaceEdit::CInPlaceEdit(int row, int column, const QString& text, int limit, bool destroyOnFocusLoss,
                           bool identifierFilter)
    : NxInPlaceCell(row, column), m_nLimit(limit), m_strInitial(text),
      m_bDestroyOnFocusLoss(destroyOnFocusLoss), m_bIdentifierFilter(identifierFilter) {
    SetRepairNames(false);
}

CInPlaceEdit::~CInPlaceEdit() = default;

void CInPlaceEdit::Create(QWidget* list, const QRect& rect, int controlId) {
    Place(this, list, rect, controlId);
    setText(m_strInitial);
    // A limit of 0 is no limit, as for any edit field.
    if (m_nLimit > 0)
        setMaxLength(m_nLimit);
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

bool CInPlaceEdit::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && IsKeptFromDialog(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return NxAlphaNumericEditControl::event(event);
}

void CInPlaceEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    event->accept();
    if (IsEnter(key) || key == Qt::Key_Escape) {
        // Escape is told apart from Enter by this flag alone; focusOutEvent turns it into a null
        // text.
        if (key == Qt::Key_Escape)
            m_bCancelled = true;
        FocusList();
        return;
    }
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        (key == Qt::Key_Down ? m_bMoveDown : m_bMoveUp) = true;
        FocusList();
        return;
    }
    const QString typed = event->text();
    const bool character = typed.size() == 1 && typed[0].isPrint();
    // With the filter on, printable characters go through the base class. Otherwise the base class
    // is bypassed, and a blank is entered as an underscore.
    if (character && m_bIdentifierFilter)
        NxAlphaNumericEditControl::keyPressEvent(event);
    else if (typed == QStringLiteral(" "))
        insert(QStringLiteral("_"));
    else
        QLineEdit::keyPressEvent(event);
    // Whatever the key did, the dialog around the list never sees these.
    if (IsKeptFromDialog(event))
        event->accept();
    if (character)
        WidenToText();
}

// Grows the field with its text, up to the right edge of the parent, and does not shrink it. With
// a parent 300 wide, x at 200, a width of 60 and text that wants 120, the room is 100 and the
// field becomes 100 wide.
void CInPlaceEdit::WidenToText() {
    const int wanted = QFontMetrics(font()).horizontalAdvance(text()) + 5;
    if (width() >= wanted || !parentWidget())
        return;
    const int room = parentWidget()->width() - x();
    resize(std::max(width(), std::min(wanted, room)), height());
}

void CInPlaceEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !m_bClickedOnce) {
        // The first click keeps the selection made when the edit began.
        m_bClickedOnce = true;
        emit BeginLabelEdit(MakeLabelEdit(this, QString()));
        event->accept();
        return;
    }
    NxAlphaNumericEditControl::mousePressEvent(event);
}

void CInPlaceEdit::focusOutEvent(QFocusEvent* event) {
    NxAlphaNumericEditControl::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return;
    // When the focus went to another window nothing is reported, so what was typed is not
    // committed, yet the field still closes if it was created to do so.
    if (!FocusWentNowhere(event)) {
        emit EndLabelEdit(MakeLabelEdit(this, m_bCancelled ? std::nullopt : std::optional(text())));
        m_bClickedOnce = false;
        m_bCancelled = false;
        HandBackKey(m_bMoveDown, m_bMoveUp);
    }
    if (m_bDestroyOnFocusLoss)
        DestroyWindow(this);
}

// ---------------------------------------------------------------------------------------------
// Fixed-width digit fields

namespace {

// A width of -1 means: take it from the text. An empty text gives 8, five characters give 5, and
// more than 8 give the grouped layout.
int WidthFromText(const QString& text, int width, int groupedWidth) {
    if (width != -1)
        return width;
    if (text.isEmpty())
        return 8;
    return text.size() <= 8 ? static_cast<int>(text.size()) : groupedWidth;
}

// The separators of a grouped layout: the first blank of each two-blank gap (8, 18, 28).
bool IsFirstSeparator(int position, int groupedWidth) {
    return position >= 8 && position < groupedWidth && (position - 8) % 10 == 0;
}

int HexValue(QChar ch) {
    const char16_t c = ch.unicode();
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a hexadecimal number as the C runtime's scanning does: blanks skipped, an optional 0x,
// then at most maxDigits digits (values beyond 32 bits saturate). False when no digit is read.
bool ScanHex(const QString& text, qsizetype& at, int maxDigits, uint32_t& value) {
    while (at < text.size() && text[at].isSpace())
        ++at;
    // The prefix counts against maxDigits and is taken only when a hexadecimal digit follows and
    // there is room for it. Otherwise the 0 is read as a digit and the x ends the number.
    if (at + 2 < text.size() && text[at] == u'0' && (text[at + 1] == u'x' || text[at + 1] == u'X') &&
        HexValue(text[at + 2]) >= 0 && maxDigits > 2) {
        at += 2;
        maxDigits -= 2;
    }
    uint64_t result = 0;
    int digits = 0;
    while (at < text.size() && digits < maxDigits && HexValue(text[at]) >= 0) {
        // Capped at each step, so the 64-bit product cannot overflow however long the run is: the
        // nine digits 123456789 give 0xFFFFFFFF.
        result = std::min<uint64_t>(result * 16 + HexValue(text[at]), 0xFFFFFFFFu);
        ++at;
        ++digits;
    }
    value = static_cast<uint32_t>(result);
    return digits > 0;
}

// Reads a blank-separated token of at most maxChars characters; false when there is none.
bool ScanToken(const QString& text, qsizetype& at, int maxChars, QString& token) {
    while (at < text.size() && text[at].isSpace())
        ++at;
    const qsizetype start = at;
    // A longer token is split, the rest staying for the next call: with 8, "123456789" yields
    // "12345678" and then "9".
    while (at < text.size() && !text[at].isSpace() && at - start < maxChars)
        ++at;
    token = text.mid(start, at - start);
    return !token.isEmpty();
}

QString Hex8(uint32_t value) {
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

QString ZeroPad8(const QString& digits) {
    return digits.size() >= 8 ? digits : QString(8 - digits.size(), u'0') + digits;
}

QString BinaryRun(const QString& text, qsizetype& at) {
    const qsizetype start = at;
    while (at < text.size() && (text[at] == u'0' || text[at] == u'1'))
        ++at;
    return text.mid(start, at - start);
}

} // namespace

NxFixedDigitEdit::NxFixedDigitEdit(int row, int column, const QString& text, int width, int groupedWidth)
    : NxInPlaceCell(row, column), m_nWidth(WidthFromText(text, width, groupedWidth)),
      m_nGroupedWidth(groupedWidth), m_strInitial(text) {}

void NxFixedDigitEdit::Create(QWidget* list, const QRect& rect, int controlId) {
    Place(this, list, rect, controlId);
    setText(m_strInitial);
    setFocus(Qt::OtherFocusReason);
    // The caret starts on the first digit with nothing selected, since typing overwrites digit by
    // digit.
    setCursorPosition(0);
}

void NxFixedDigitEdit::keyPressEvent(QKeyEvent* event) {
    event->accept();
    int key = event->key();
    if (IsModifierKey(key))
        return;
    // Collapses a selection first, so that a typed digit does not replace several and shorten the
    // field.
    if (hasSelectedText())
        setCursorPosition(selectionStart());
    if (key == Qt::Key_Backspace) {
        // Backspace only moves back; nothing is deleted.
        cursorBackward(false);
        return;
    }
    const bool space = key == Qt::Key_Space;
    if (space)
        key = Qt::Key_Right;
    if (key == Qt::Key_Delete)
        return;
    if (IsEnter(key) || key == Qt::Key_Escape) {
        if (key == Qt::Key_Escape)
            m_bCancelled = true;
        FocusList();
        return;
    }
    const int caret = cursorPosition();
    // Past the last digit there is nothing to overwrite, and inserting would lengthen the field.
    if (key != Qt::Key_Left && caret >= m_nWidth) {
        Beep();
        return;
    }
    if (IsGrouped()) {
        // Step over the two separator blanks so that the move lands on the next group's digit.
        for (int separator = 8; separator < m_nWidth; separator += 10) {
            // With hexadecimal groups, Right at 7 goes to 9 here and then to 10 through
            // cursorForward; Left at 10 goes to 8 and then to 7.
            if (key == Qt::Key_Right && (caret == separator - 1 || caret == separator))
                setCursorPosition(separator + 1);
            if (key == Qt::Key_Left && (caret == separator + 2 || caret == separator + 1))
                setCursorPosition(separator);
        }
    }
    switch (key) {
    case Qt::Key_Right:
        cursorForward(event->modifiers() & Qt::ShiftModifier && !space);
        return;
    case Qt::Key_Left:
        cursorBackward(event->modifiers() & Qt::ShiftModifier);
        return;
    case Qt::Key_Down:
    case Qt::Key_Up:
        (key == Qt::Key_Down ? m_bMoveDown : m_bMoveUp) = true;
        FocusList();
        return;
    case Qt::Key_Home:
    case Qt::Key_End:
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    HandleCharacter(event);
}

void NxFixedDigitEdit::HandleCharacter(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        Paste();
        return;
    }
    const QString typed = event->text();
    if (typed.size() != 1)
        return;
    if (!IsDigit(typed[0])) {
        Beep();
        return;
    }
    // Typing overwrites the digit at the caret; a caret that lands on a separator jumps on.
    setSelection(cursorPosition(), 1);
    insert(typed.toUpper());
    // After the eighth digit the caret is at 8 and moves to 10, the next group's first digit.
    if (IsGrouped() && IsFirstSeparator(cursorPosition(), m_nGroupedWidth))
        setCursorPosition(cursorPosition() + 2);
}

void NxFixedDigitEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (!hasSelectedText()) {
        const int caret = cursorPosition();
        if (IsGrouped()) {
            // A click on the gap moves the caret to the next digit: 8 and 9 both become 10.
            for (int separator = 8; separator < m_nWidth; separator += 10)
                if (caret == separator || caret == separator + 1)
                    setCursorPosition(separator + 2);
        } else if (m_nWidth == 8 && caret > 8) {
            setCursorPosition(8);
        }
    }
    QLineEdit::mouseReleaseEvent(event);
}

void NxFixedDigitEdit::Paste() {
    PasteText(QApplication::clipboard()->text());
}

void NxFixedDigitEdit::PasteText(const QString& clip) {
    if (const std::optional<QString> pasted = PastedText(clip))
        setText(*pasted);
}

void NxFixedDigitEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // The menu's paste replaces the whole field, as the keyboard's does.
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String("edit-paste")) {
            // Drops the line edit's own connection, which would insert the clip at the caret.
            action->disconnect();
            connect(action, &QAction::triggered, this, &NxFixedDigitEdit::Paste);
        }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Unlike the text field, this one also reports when another window was activated.
void NxFixedDigitEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return;
    emit EndLabelEdit(MakeLabelEdit(this, m_bCancelled ? std::nullopt : std::optional(text())));
    HandBackKey(m_bMoveDown, m_bMoveUp);
    DestroyWindow(this);
}

// 18 is two groups of 8 digits with 2 blanks between; the binary field's 38 is four groups with
// three gaps.
CInPlaceHexEdit::CInPlaceHexEdit(int row, int column, const QString& text, int width)
    : NxFixedDigitEdit(row, column, text, width, 18) {}

bool CInPlaceHexEdit::IsDigit(QChar ch) const {
    return HexValue(ch) >= 0;
}

std::optional<QString> CInPlaceHexEdit::PastedText(const QString& clip) const {
    qsizetype at = 0;
    if (clip.contains(u' ')) {
        QString first, second;
        if (!ScanToken(clip, at, 8, first) || !ScanToken(clip, at, 8, second))
            return {};
        // A token of more than 4 characters means two 32-bit halves: "00000001 0000002A" fills
        // both groups of an 18 wide field. A narrower field takes the start of the clip as it
        // stands.
        if (first.size() > 4 || second.size() > 4) {
            uint32_t high = 0, low = 0;
            qsizetype a = 0, b = 0;
            if (!ScanHex(first, a, 8, high) || !ScanHex(second, b, 8, low))
                return {};
            return m_nWidth == 18 ? Hex8(high) + QStringLiteral("  ") + Hex8(low) : clip.left(m_nWidth);
        }
        // Two short tokens are the 16-bit halves of one value, so the clip is read again from the
        // start: "1234 5678" gives 0x12345678, shown after a group of zeros when the field is
        // grouped.
        uint32_t high = 0, low = 0;
        at = 0;
        if (!ScanHex(clip, at, 4, high) || !ScanHex(clip, at, 4, low))
            return {};
        const uint32_t value = (high << 16) | low;
        return m_nWidth == 18 ? Hex8(0) + QStringLiteral("  ") + Hex8(value)
                              : QString::number(value, 16).toUpper().left(m_nWidth);
    }
    uint32_t value = 0;
    if (!ScanHex(clip, at, 1 << 20, value))
        return {};
    return m_nWidth == 18 ? Hex8(0) + QStringLiteral("  ") + Hex8(value) : clip.left(m_nWidth);
}

CInPlaceBinaryEdit::CInPlaceBinaryEdit(int row, int column, const QString& text, int width)
    : NxFixedDigitEdit(row, column, text, width, 38) {}

bool CInPlaceBinaryEdit::IsDigit(QChar ch) const {
    return ch == u'0' || ch == u'1';
}

std::optional<QString> CInPlaceBinaryEdit::PastedText(const QString& clip) const {
    qsizetype at = 0;
    if (clip.contains(u' ')) {
        // Up to four groups from the start, placed right-aligned in the four-group layout.
        QStringList groups;
        while (groups.size() < 4) {
            // The first group has to start the clip; blanks are skipped only ahead of the later
            // ones.
            if (!groups.isEmpty())
                while (at < clip.size() && clip[at].isSpace())
                    ++at;
            const QString run = BinaryRun(clip, at);
            if (run.isEmpty())
                break;
            groups.append(ZeroPad8(run));
        }
        if (groups.isEmpty())
            return QString();
        // "101 11" ends as two zero groups followed by 00000101 and 00000011.
        while (groups.size() < 4)
            groups.prepend(QStringLiteral("00000000"));
        return groups.join(QStringLiteral("  "));
    }
    const QString run = BinaryRun(clip, at);
    if (run.isEmpty())
        return {};
    // "101" becomes three zero groups and 00000101; a narrower field takes the start of the clip.
    return m_nWidth == 38 ? QStringLiteral("00000000  00000000  00000000  ") + ZeroPad8(run)
                          : clip.left(m_nWidth);
}
