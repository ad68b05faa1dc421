#pragma once
// The rule every text field keeps: the strategy holds text in the Windows-1252 code page, so a
// character the page cannot hold is refused where it is typed or pasted (the text stays as it
// was, a balloon names the character), while text the page holds ("Pump 3 °C") is taken as
// typed.

#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxCodePageGuard.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <string>

namespace code_page_test {

// "Pump 3 °C" and two texts outside the code page, with the character each balloon names.
inline const QString kKeptText = QString::fromUtf8("Pump 3 \u00B0C");
inline const std::string kKeptBytes = "Pump 3 \xB0"
                                      "C";
inline const QString kTypedOutside = QString::fromUtf8("\u2264");                    // "≤"
inline const QString kPastedOutside = QString::fromUtf8("Zone \u0141\u00F3d\u017A"); // "Zone Łódź"
inline const QString kOutsideText = QString::fromUtf8("Level \u2264 80%");

// The text a field shows, of any kind the guard knows.
inline QString FieldText(const QWidget* field) {
    if (auto* edit = qobject_cast<const QLineEdit*>(field))
        return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(field))
        return combo->currentText();
    if (auto* text = qobject_cast<const QTextEdit*>(field))
        return text->toPlainText();
    if (auto* script = qobject_cast<const QsciScintilla*>(field))
        return script->text();
    return qobject_cast<const QPlainTextEdit*>(field)->toPlainText();
}

// A character typed as a keyboard (or an input method) delivers it.
inline void TypeText(QWidget* field, const QString& text) {
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &release);
    }
}

// The Paste of the field (as its context menu's Paste calls it).
inline void PasteText(QWidget* field, const QString& text) {
    QApplication::clipboard()->setText(text);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->paste();
    else if (auto* rich = qobject_cast<QTextEdit*>(field))
        rich->paste();
    else
        qobject_cast<QPlainTextEdit*>(field)->paste();
}

inline bool BalloonNames(const char* code) {
    return GetBalloonMessage().find(std::string("(U+") + code + ")") != std::string::npos;
}

// Types "Pump 3 °C" into the emptied field, then tries a character outside the code page by
// keyboard and a text with such characters by pasting: both are refused with a balloon naming
// the first such character. The field is left holding "Pump 3 °C".
inline void ExpectFieldRefusesOutsideCodePage(QWidget* field) {
    ASSERT_TRUE(qobject_cast<QLineEdit*>(field) || qobject_cast<QPlainTextEdit*>(field) ||
                qobject_cast<QTextEdit*>(field));
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->clear();
    else if (auto* rich = qobject_cast<QTextEdit*>(field))
        rich->clear();
    else
        qobject_cast<QPlainTextEdit*>(field)->clear();
    TypeText(field, kKeptText);
    EXPECT_EQ(FieldText(field), kKeptText) << "text in the code page is taken as typed";

    TypeText(field, kTypedOutside);
    EXPECT_EQ(FieldText(field), kKeptText) << "a typed character outside the code page is refused";
    EXPECT_TRUE(BalloonNames("2264")) << GetBalloonMessage();

    PasteText(field, kPastedOutside);
    EXPECT_EQ(FieldText(field), kKeptText) << "a pasted text outside the code page is refused";
    EXPECT_TRUE(BalloonNames("0141")) << GetBalloonMessage();
    if (CurrentBalloon())
        CurrentBalloon()->close();
}

// Where the field sits in its window, for a failure's message: the object names down to it.
inline std::string FieldPath(const QWidget* field, const QWidget* window) {
    std::string path = field->metaObject()->className();
    for (const QWidget* at = field; at && at != window; at = at->parentWidget())
        path = at->objectName().toStdString() + "/" + path;
    return path;
}

// Types a character outside the code page into every text field of the window the user could
// type into now (shown, enabled, not read-only): each refuses it with the balloon naming it at
// the field and keeps its text, so nothing of it can be stored. A window not shown is left alone,
// and so is one while a balloon shows: that is the test's own, which it may still read.
inline void ExpectEveryFieldRefusesOutsideCodePage(QWidget* window) {
    if (!window->isVisible() || CurrentBalloon())
        return;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        if (TextFieldOf(widget) != widget || !TakesTypedText(widget) || !widget->isVisible())
            continue;
        SCOPED_TRACE(FieldPath(widget, window));
        const QString before = FieldText(widget);
        TypeText(widget, kTypedOutside);
        EXPECT_EQ(FieldText(widget), before) << "the typed character is refused";
        QWidget* balloon = CurrentBalloon();
        EXPECT_TRUE(balloon && BalloonNames("2264")) << "the balloon names it";
        if (balloon) {
            EXPECT_EQ(balloon->parentWidget(), widget->window()) << "at the field's window";
            delete balloon;
        }
    }
}

} // namespace code_page_test
