/*
 * Keeps the text of a line edit a valid name in two ways. keyPressEvent filters single keystrokes
 * before they are inserted, and Repair, connected to textChanged, rewrites text that arrives by
 * paste or setText. Both accept the same ASCII set, and the rewriting itself sits in
 * MakeValidName, which needs no field.
 */
#include "ui/controls/NxAlphaNumericEditControl.h"

#include <QKeyEvent>

namespace {

bool IsAsciiLetter(char16_t ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

bool IsAsciiDigit(char16_t ch) {
    return ch >= '0' && ch <= '9';
}

} // namespace

NxAlphaNumericEditControl::NxAlphaNumericEditControl(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &NxAlphaNumericEditControl::Repair);
}

NxAlphaNumericEditControl::~NxAlphaNumericEditControl() = default;

bool NxAlphaNumericEditControl::MakeValidName(QString& text, int& count) {
    count = 0;
    if (text.isEmpty())
        return false;
    const QString before = text;
    // Characters are replaced one for one, so only the prefix below changes the length: "9 lives"
    // becomes "9_lives" and then "A_9_lives" with count 2.
    for (QChar& ch : text)
        if (!IsAsciiLetter(ch.unicode()) && !IsAsciiDigit(ch.unicode()) && ch != u'_')
            ch = u'_';
    if (!IsAsciiLetter(text[0].unicode())) {
        const bool underscore = text[0] == u'_';
        text.prepend(underscore ? QStringLiteral("A") : QStringLiteral("A_"));
        count = underscore ? 1 : 2;
    }
    return text != before;
}

void NxAlphaNumericEditControl::Repair() {
    if (m_bRepairing || !m_bRepairNames)
        return;
    QString name = text();
    int count = 0;
    if (!MakeValidName(name, count))
        return;
    const int caret = cursorPosition();
    // setText emits textChanged and so calls Repair again; the flag makes that inner call return
    // at once.
    m_bRepairing = true;
    setText(name);
    m_bRepairing = false;
    // After a prefix the caret goes behind the first character the text had before.
    setCursorPosition(count > 0 ? count + 1 : std::min(caret, static_cast<int>(name.size())));
}

void NxAlphaNumericEditControl::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) ||
        event->matches(QKeySequence::Paste)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    // Keys without text, such as the arrows, and input of several characters go to the base class;
    // Repair corrects what they insert.
    if (typed.size() != 1) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const char16_t ch = typed[0].unicode();
    // Enter, Tab and Escape go on to the dialog; Backspace edits.
    if (ch == '\b' || ch == '\r' || ch == '\n' || ch == '\t' || ch == 0x1B) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Accepted before the test, so a refused character does not travel on to the parent widget.
    event->accept();
    if (ch == ' ') {
        insert(QStringLiteral("_"));
        return;
    }
    if (IsAsciiLetter(ch) || IsAsciiDigit(ch) || ch == '_')
        QLineEdit::keyPressEvent(event);
}
