#pragma once
// The rule every text field of a dialog keeps: the strategy holds text in the Windows-1252 code
// page, so a character the page cannot hold is refused where it is typed or pasted (the text
// stays as it was, a balloon names the character), while text the page holds ("Pump 3 °C") is
// taken as typed.

#include "ui/controls/NxBalloon.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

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

inline QString FieldText(const QWidget* field) {
    if (auto* edit = qobject_cast<const QLineEdit*>(field))
        return edit->text();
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

inline void PasteText(QWidget* field, const QString& text) {
    QApplication::clipboard()->setText(text);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->paste();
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
    ASSERT_TRUE(qobject_cast<QLineEdit*>(field) || qobject_cast<QPlainTextEdit*>(field));
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->clear();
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

} // namespace code_page_test
