/*
 * Filters the characters typed into a combo box's edit line by input kind and completes names from
 * the box's list. A typed character must be one the kind allows, then stand in a permitted place;
 * only then is it inserted and, for names, the list searched. m_strTyped keeps the typed text
 * apart from the shown text, because a completion shows more than was typed; placement rules and
 * search both read it. Pasted text skips these checks, and a pasted name is repaired afterwards.
 */
#include "ui/controls/NxComboBox.h"

#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxLumenDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>

namespace {

bool IsAsciiLetter(char16_t ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

bool IsAsciiDigit(char16_t ch) {
    return ch >= '0' && ch <= '9';
}

bool IsNameCharacter(char16_t ch) {
    return IsAsciiLetter(ch) || IsAsciiDigit(ch) || ch == '_';
}

// The selection start, or the caret when nothing is selected.
int SelectionStartOf(const QLineEdit& edit) {
    return edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
}

} // namespace

NxComboBox::NxComboBox(NxLumenDialog* owningDialog, int optionFlag, int comboControlId)
    : QLineEdit(owningDialog), m_pOwningDialog(owningDialog), m_nOptionFlag(optionFlag),
      m_nComboControlId(comboControlId) {
    m_pComboBox = qobject_cast<QComboBox*>(FindControl(owningDialog, comboControlId));
    if (!m_pComboBox)
        return;
    // The combo box takes ownership of this field and becomes its parent. The call also gives a
    // line edit without a completer a default one, so the completer is cleared after it, not
    // before.
    m_pComboBox->setLineEdit(this);
    // The field completes names itself; the combo box neither completes nor adds entries.
    setCompleter(nullptr);
    m_pComboBox->setInsertPolicy(QComboBox::NoInsert);
}

NxComboBox::~NxComboBox() = default;

void NxComboBox::SetInputKind(uint32_t kind) {
    // Kinds are bits and can be combined; a value with a bit above the low four, such as 0x10,
    // counts as kAnyText.
    m_nInputKind = (kind & ~0xFu) ? kAnyText : kind;
}

// Replaces characters one for one, then puts "A_" in front unless the first is a letter: "3d x"
// becomes "A_3d_x", an empty text "A_". Returns whether the text changed.
bool NxComboBox::MakeValidName(QString& text) {
    const QString before = text;
    for (QChar& ch : text)
        if (!IsNameCharacter(ch.unicode()))
            ch = u'_';
    if (text.isEmpty() || !IsAsciiLetter(text[0].unicode()))
        text.prepend(QStringLiteral("A_"));
    return text != before;
}

void NxComboBox::Paste() {
    if (isReadOnly())
        return;
    QLineEdit::paste();
    if (m_nInputKind != kName)
        return;
    QString name = text();
    if (!MakeValidName(name))
        return;
    const int caret = cursorPosition();
    setText(name);
    setCursorPosition(std::min(caret, static_cast<int>(name.size())));
}

void NxComboBox::PostTabToDialog(const QKeyEvent& event) {
    QWidget* target = m_pOwningDialog ? static_cast<QWidget*>(m_pOwningDialog) : window();
    // The event passed in belongs to its sender, so a heap copy is posted, which the event queue
    // deletes after delivery.
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, event.key(), event.modifiers(),
                                                  event.text(), event.isAutoRepeat(), event.count()));
}

bool NxComboBox::event(QEvent* event) {
    // Caught before keyPressEvent, because QWidget::event can use Tab and Backtab to move the
    // focus first.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            PostTabToDialog(*key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void NxComboBox::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        Paste();
        event->accept();
        return;
    }
    const QString typed = event->text();
    // True from HandleCharacter means the key is used up, whether its character was inserted or
    // refused.
    if (typed.size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        HandleCharacter(typed[0])) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool NxComboBox::AcceptsByKind(char16_t ch) const {
    if ((m_nInputKind & kAnyText) && ch != '"')
        return true;
    if ((m_nInputKind & kInteger) && (IsAsciiDigit(ch) || (ch >= 'A' && ch <= 'F') ||
                                      (ch >= 'a' && ch <= 'f') || ch == '-' || ch == 'x' || ch == 'X'))
        return true;
    if ((m_nInputKind & kFloat) && (IsAsciiDigit(ch) || ch == '.' || ch == 'e' || ch == 'E' || ch == '-'))
        return true;
    // The blank passes here so that HandleCharacter can turn it into an underscore where blanks
    // are not allowed.
    return (m_nInputKind & kName) && (IsAsciiDigit(ch) || IsAsciiLetter(ch) || ch == ' ' || ch == '_');
}

bool NxComboBox::PassesPlacementRules(char16_t ch, int start) const {
    const QString content = text();
    const auto at = [&content](int index) { return content[index].unicode(); };
    // For a point, HandleCharacter has just cut m_strTyped to the text before the insertion place,
    // so a point inside a selection about to be replaced does not count.
    if ((m_nInputKind & kFloat) && ch == '.' && m_strTyped.contains(u'.'))
        return false;
    if (m_nInputKind == kFloat && (ch == 'e' || ch == 'E')) {
        if (content.isEmpty() || start == 0 || m_strTyped.contains(u'e') || m_strTyped.contains(u'E'))
            return false;
        const char16_t before = at(start - 1);
        // After a point the exponent needs a digit before that point: "1." takes the e, "." does
        // not.
        if (before == '.')
            return start >= 2 && IsAsciiDigit(at(start - 2));
        if (!IsAsciiDigit(before))
            return false;
    }
    if (ch == '-') {
        // A minus leads the number; the field refuses a second one in front of the first.
        const bool secondLeadingMinus =
            !content.isEmpty() && !hasSelectedText() && start == 0 && content.startsWith(u'-');
        if ((m_nInputKind & kInteger) && (start != 0 || secondLeadingMinus))
            return false;
        if (m_nInputKind & kFloat) {
            if (start > 0) {
                const char16_t before = at(start - 1);
                if (before == '-')
                    return false;
                // "12" refuses the minus; "1e" takes it and becomes "1e-".
                if (m_strTyped.size() > 1 && before != 'e' && before != 'E')
                    return false;
            } else if (secondLeadingMinus) {
                return false;
            }
        }
    }
    if (m_nInputKind == kName && IsAsciiDigit(ch) && start == 0)
        return false;
    return true;
}

bool NxComboBox::HandleCharacter(QChar typed) {
    char16_t ch = typed.unicode();
    const int start = SelectionStartOf(*this);
    if (ch == '.')
        m_strTyped = text().left(start);
    // QLineEdit does the deletion itself once false is returned; here only the record is
    // shortened. "1e" goes back to "1", so an e can be accepted again.
    if (ch == '\b') {
        if (m_strTyped.size() < 2)
            m_strTyped.clear();
        else
            m_strTyped.chop(1);
    }
    // Control characters (Backspace, Enter, Escape) keep the edit's own handling.
    if (ch < ' ' || ch == 0x7F)
        return false;
    if (!AcceptsByKind(ch))
        return true;
    if (ch == ' ' && !m_bAllowBlank)
        ch = '_';
    if (!PassesPlacementRules(ch, start))
        return true;
    insert(QString(QChar(ch)));
    m_strTyped = text();
    if (m_nInputKind == kName)
        CompleteFromList(start);
    return true;
}

void NxComboBox::CompleteFromList(int insertedAt) {
    if (!m_pComboBox)
        return;
    const int found = m_pComboBox->findText(m_strTyped, Qt::MatchStartsWith);
    if (found < 0) {
        setText(m_strTyped);
        // setText moved the caret to the end; it belongs behind the new character, which may stand
        // mid-text.
        setCursorPosition(insertedAt + 1);
        return;
    }
    m_pComboBox->setCurrentIndex(found);
    const QString entry = m_pComboBox->itemText(found);
    setText(entry);
    // The search ignores case: with "Price" in the list, typing "pr" shows "Price" with "ice"
    // selected (start 2, length 3). The next character typed replaces that tail.
    setSelection(static_cast<int>(m_strTyped.size()), static_cast<int>(entry.size() - m_strTyped.size()));
}

void NxComboBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (m_nOptionFlag)
        emit Focused(this);
}

void NxComboBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // The menu's paste repairs a name as the keyboard's does.
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String("edit-paste")) {
            // Without this the action would still run its own paste as well, inserting the text
            // twice.
            action->disconnect();
            connect(action, &QAction::triggered, this, &NxComboBox::Paste);
        }
    // popup returns at once, so the menu has to outlive this method and deletes itself when
    // closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
