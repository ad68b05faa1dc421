/*
 * Filters a one-line field by value kind: keyPressEvent tests typed characters with
 * AcceptsCharacter, while keyboard and menu pastes both go through Paste, which checks the whole
 * result. Input is judged against the kind from GetTypingValueKind, worked out again from the
 * application's display options and mode each time, so a changed option takes effect at the next
 * key. A bound string is read in the constructor and written in the destructor, so it must outlive
 * the field.
 */
#include "ui/controls/NxEditControl.h"

#include "application/NxLumenApp.h"
#include "core/NxNumberText.h"
#include "platform/text/NxCodePage.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace {

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

bool IsHexLetter(char ch) {
    return (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f');
}

uint32_t DisplayOptions() {
    const NxLumenApp* app = NxGetApp();
    return app ? app->GetDisplayFormat() : 0;
}

bool InDebugMode() {
    const NxLumenApp* app = NxGetApp();
    return app && app->GetMode() == NxAppCore::modeDebug;
}

// Whether one of the kind's bits takes the character.
bool KindTakes(uint32_t kind, char ch) {
    const bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    return ((kind & NxEditControl::kText) && ch != '"') ||
           ((kind & NxEditControl::kHexText) && (IsDigit(ch) || IsHexLetter(ch) || ch == ' ')) ||
           ((kind & NxEditControl::kInteger) && (IsDigit(ch) || ch == '-')) ||
           ((kind & NxEditControl::kBinary) && (ch == '0' || ch == '1')) ||
           ((kind & NxEditControl::kHexInteger) &&
            (IsDigit(ch) || IsHexLetter(ch) || ch == 'x' || ch == 'X')) ||
           ((kind & NxEditControl::kFloat) &&
            (IsDigit(ch) || ch == '-' || ch == '.' || ch == 'e' || ch == 'E')) ||
           ((kind & NxEditControl::kName) && (IsDigit(ch) || letter || ch == ' ' || ch == '_'));
}

} // namespace

NxEditControl::NxEditControl(QWidget* parent) : QLineEdit(parent) {}

NxEditControl::NxEditControl(uint32_t kind, QWidget* parent, NxLumenString* boundText)
    : QLineEdit(parent), m_nKind(kind), m_pBoundText(boundText) {
    if (m_pBoundText)
        setText(NxCodePage::ToQString(*m_pBoundText));
}

NxEditControl::~NxEditControl() {
    // A text the code page cannot hold leaves the bound string as it was.
    if (m_pBoundText)
        *m_pBoundText = NxCodePage::FromQString(text()).value_or(*m_pBoundText);
}

uint32_t NxEditControl::GetEffectiveValueKind() const {
    const uint32_t options = DisplayOptions();
    // Only the plain kind is mapped; a combination such as kInteger | kFloat comes back unchanged.
    // With options 0x5 hexadecimal wins, being tested first.
    if (m_nKind == kInteger)
        return (options & 0x1) ? kHexInteger : (options & 0x4) ? kBinary : kInteger;
    if (m_nKind == kText)
        return (options & 0x2) ? kHexText : kText;
    return m_nKind;
}

uint32_t NxEditControl::GetTypingValueKind() const {
    const uint32_t options = DisplayOptions();
    const bool debug = InDebugMode();
    if (m_nKind == kInteger)
        return (options & 0x1) ? kHexInteger : ((options & 0x4) && debug) ? kBinary : kInteger;
    if (m_nKind == kText)
        return ((options & 0x2) && debug) ? kHexText : kText;
    return m_nKind;
}

bool NxEditControl::AcceptsCharacter(char ch) const {
    const uint32_t kind = GetTypingValueKind();
    if (!KindTakes(kind, ch))
        return false;
    std::string content = NxCodePage::FromQString(text()).value_or(std::string());
    // For a text of spaces only, npos + 1 wraps to 0 and everything is erased.
    content.erase(content.find_last_not_of(' ') + 1);
    const int length = static_cast<int>(content.size());
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? selectionEnd() : start;
    const bool wholeSelected = start == 0 && end >= length;
    // The text outside the selection, which stays.
    const std::string staying =
        content.substr(0, std::min(start, length)) + content.substr(std::min(end, length));
    // Looks only at what survives the keystroke: in "1.5" with the point selected, a new point is
    // accepted.
    const auto stays = [&staying](const char* set) {
        return staying.find_first_of(set) != std::string::npos;
    };

    if ((kind & kFloat) && ch == '.' && stays("."))
        return false;
    // An exponent needs a digit before it, or a point with a digit before that: "12" and "5." take
    // an e at their end, "." and "-" do not.
    if (kind == kFloat && (ch == 'e' || ch == 'E')) {
        if (wholeSelected || length == 0 || start == 0 || stays("eE"))
            return false;
        const char before = content[static_cast<size_t>(start - 1)];
        if (before == '.')
            return start >= 2 && IsDigit(content[static_cast<size_t>(start - 2)]);
        return IsDigit(before);
    }
    // An x is taken only as the second character, after a leading 0, as in "0x1F".
    if (kind == kHexInteger && (ch == 'x' || ch == 'X'))
        return !wholeSelected && length != 0 && !stays("xX") && start == 1 && content[0] == '0';
    return true;
}

void NxEditControl::Paste() {
    const QString before = text();
    // Pastes first and judges the resulting whole text, since a fragment may be valid only in its
    // place; kinds not listed below keep mode -1 and go unchecked.
    QLineEdit::paste();
    const uint32_t kind = GetTypingValueKind();
    int mode = -1;
    if (kind == kFloat || kind == (kInteger | kFloat))
        mode = NxFloatText;
    else if (kind == kInteger)
        mode = NxSignedDecimal;
    if (mode < 0)
        return;
    const NxLumenString pasted = NxCodePage::FromQString(text()).value_or("?");
    // setText also puts the cursor at the end and clears the undo history.
    if (!IsValidNumberText(pasted, mode))
        setText(before);
}

void NxEditControl::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        if (!isReadOnly())
            Paste();
        event->accept();
        return;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const char16_t code = typed[0].unicode();
        // Control characters such as Backspace (8) are left to QLineEdit.
        if (code >= 32 && code <= 255) {
            const auto ch = NxCodePage::FromQString(typed);
            if (!ch || ch->size() != 1 || !AcceptsCharacter((*ch)[0])) {
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void NxEditControl::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // The menu's paste goes through the same check as the keyboard's.
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String("edit-paste")) {
            // Drops QLineEdit's own paste slot, which would otherwise paste a second time without
            // the check.
            action->disconnect();
            connect(action, &QAction::triggered, this, &NxEditControl::Paste);
        }
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
