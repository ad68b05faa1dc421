#include "ui/controls/NxCodePageGuard.h"

#include "platform/text/NxCodePage.h"
#include "ui/controls/NxBalloon.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

#include <algorithm>
#include <memory>

namespace {

// Marks a plain-text field guarded, so that a second guard adds no second handler.
constexpr const char* kGuardedProperty = "codePageGuarded";

} // namespace

qsizetype FindOutsideCodePage(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!NxCodePage::FromUnicode(text[i].unicode()))
            return i;
    return -1;
}

QString OutsideCodePageMessage(const QString& text, qsizetype index) {
    // A character beyond the first plane is a surrogate pair: name the whole character.
    char32_t code = text[index].unicode();
    qsizetype length = 1;
    if (text[index].isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
        code = QChar::surrogateToUcs4(text[index], text[index + 1]);
        length = 2;
    }
    const QString number = QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(4, u'0');
    // Our own text.
    return QStringLiteral("The character \u201C%1\u201D (U+%2) cannot be used here: text is kept in the "
                          "Western European (Windows-1252) character set.")
        .arg(text.mid(index, length), number);
}

NxCodePageValidator::NxCodePageValidator(QLineEdit* edit, const QValidator* inner)
    : QValidator(edit), m_pEdit(edit), m_pInner(inner) {}

QValidator::State NxCodePageValidator::validate(QString& input, int& pos) const {
    if (const qsizetype at = FindOutsideCodePage(input); at >= 0) {
        ShowBalloonUnicodeText(m_pEdit, OutsideCodePageMessage(input, at));
        return Invalid;
    }
    return m_pInner ? m_pInner->validate(input, pos) : Acceptable;
}

void NxCodePageValidator::fixup(QString& input) const {
    if (m_pInner)
        m_pInner->fixup(input);
}

void GuardCodePage(QLineEdit* edit) {
    const QValidator* inner = edit->validator();
    if (dynamic_cast<const NxCodePageValidator*>(inner))
        return;
    edit->setValidator(new NxCodePageValidator(edit, inner));
}

void GuardCodePage(QPlainTextEdit* edit) {
    if (edit->property(kGuardedProperty).toBool())
        return;
    edit->setProperty(kGuardedProperty, true);
    // What the field held before the change that brought the character in; it is put back.
    auto accepted = std::make_shared<QString>(edit->toPlainText());
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, accepted] {
        const QString text = edit->toPlainText();
        const qsizetype at = FindOutsideCodePage(text);
        if (at < 0) {
            *accepted = text;
            return;
        }
        // The caret goes back to where the refused insertion began.
        const int caret =
            std::clamp(edit->textCursor().position() - static_cast<int>(text.size() - accepted->size()), 0,
                       static_cast<int>(accepted->size()));
        {
            const QSignalBlocker quiet(edit);
            edit->setPlainText(*accepted);
            QTextCursor cursor = edit->textCursor();
            cursor.setPosition(caret);
            edit->setTextCursor(cursor);
        }
        ShowBalloonUnicodeText(edit, OutsideCodePageMessage(text, at));
    });
}

void GuardCodePage(QWidget* root) {
    for (QLineEdit* edit : root->findChildren<QLineEdit*>()) {
        // A spin box reads its own numbers through its own validator.
        if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            continue;
        GuardCodePage(edit);
    }
    for (QPlainTextEdit* edit : root->findChildren<QPlainTextEdit*>())
        GuardCodePage(edit);
}
