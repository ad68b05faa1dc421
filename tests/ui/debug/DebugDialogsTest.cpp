// The debug prompt and the error lookup, offscreen.

#include "application/NxLumenApp.h"
#include "core/Faultbook.h"
#include "ui/controls/DialogTestSupport.h"
#include "ui/debug/NxDlgDebugPrompt.h"
#include "ui/debug/NxDlgErrorLookup.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(NxDlgDebugPrompt, TextsForStartAndStop) {
    DialogTestApp();
    // The prompt is not handed this object, yet it reads and writes the option kept here, so the
    // application object must be there before a prompt is made.
    NxLumenApp app;
    struct Case {
        int start;
        const char *caption, *confirm, *decline, *question;
    } cases[] = {
        {1, "Start strategy?", "Start Strategy", "Don't Start",
         "Are you sure you want to start running your strategy?"},
        {0, "Stop running strategy?", "Stop Strategy", "Continue Running",
         "Are you sure you want to stop the currently running strategy?"},
    };
    for (const Case& c : cases) {
        NxDlgDebugPrompt prompt(c.start);
        EXPECT_EQ(prompt.windowTitle(), c.caption);
        EXPECT_EQ(Control<QPushButton>(prompt, NxLumenDialog::kOkId)->text(), c.confirm);
        EXPECT_EQ(Control<QPushButton>(prompt, NxLumenDialog::kCancelId)->text(), c.decline);
        EXPECT_EQ(Control<QLabel>(prompt, NxDlgDebugPrompt::kQuestionId)->text(), c.question);
        EXPECT_EQ(Control<QCheckBox>(prompt, NxDlgDebugPrompt::kDontAskId)->text(),
                  "Don't ask me this again");
        // A new application still asks, so the box begins unchecked.
        EXPECT_FALSE(Control<QCheckBox>(prompt, NxDlgDebugPrompt::kDontAskId)->isChecked());
        prompt.show();
        WriteSnapshot(&prompt, c.start ? "NxDlgDebugPrompt-start" : "NxDlgDebugPrompt-stop");
    }
}

TEST(NxDlgDebugPrompt, TheBoxTurnsThePromptOffWhateverTheAnswer) {
    DialogTestApp();
    NxLumenApp app;
    // result is 1 for the confirming button and 2 for the declining one; Esc counts as declining.
    // option is the value left in the application afterwards, where 1 means keep asking.
    struct Case {
        const char* name;
        bool check;
        int button; // 0: Esc
        int result;
        int option;
    } cases[] = {
        {"confirm", false, 1, 1, 1},
        {"decline", false, 2, 2, 1},
        {"escape", false, 0, 2, 1},
        {"confirm, stop asking", true, 1, 1, 0},
        {"decline, stop asking", true, 2, 2, 0},
        {"escape, stop asking", true, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each row, because a row that checks the box leaves the option at 0.
        app.SetDebuggerPromptForStartOrStop(1);
        NxDlgDebugPrompt prompt(1);
        // exec() does not return until the prompt closes, so the clicks are queued first and run
        // inside its event loop. The box is clicked before the button, since the button ends the
        // prompt.
        QTimer::singleShot(0, &prompt, [&] {
            if (c.check)
                Control<QCheckBox>(prompt, NxDlgDebugPrompt::kDontAskId)->click();
            if (c.button)
                Control<QPushButton>(prompt, c.button)->click();
            else
                QTest::keyClick(&prompt, Qt::Key_Escape);
        });
        EXPECT_EQ(prompt.exec(), c.result);
        // The box counts on every way out: in the last row it is checked and Esc pressed, giving
        // result 2 and still option 0.
        EXPECT_EQ(app.GetDebuggerPromptForStartOrStop(), c.option);
    }

    // Shown while the option is 0, the box starts checked; unchecking it asks again never.
    app.SetDebuggerPromptForStartOrStop(0);
    NxDlgDebugPrompt prompt(0);
    EXPECT_TRUE(Control<QCheckBox>(prompt, NxDlgDebugPrompt::kDontAskId)->isChecked());
    // The box starts checked here, so this click clears it before the prompt is confirmed.
    QTimer::singleShot(0, &prompt, [&] {
        Control<QCheckBox>(prompt, NxDlgDebugPrompt::kDontAskId)->click();
        Control<QPushButton>(prompt, NxLumenDialog::kOkId)->click();
    });
    EXPECT_EQ(prompt.exec(), 1);
    // A cleared box does not write 1 back: closing the prompt can turn the option off but not on.
    EXPECT_EQ(app.GetDebuggerPromptForStartOrStop(), 0);
}

TEST(NxDlgErrorLookup, LooksTheLow16BitsUp) {
    DialogTestApp();
    NxLumenApp app;
    NxDlgErrorLookup lookup;
    EXPECT_EQ(lookup.windowTitle(), "Error Lookup");
    EXPECT_EQ(Control<QPushButton>(lookup, NxDlgErrorLookup::kGetErrorId)->text(), "Get Error");
    EXPECT_TRUE(Control<QPushButton>(lookup, NxDlgErrorLookup::kGetErrorId)->isDefault());
    EXPECT_EQ(Control<QPushButton>(lookup, NxLumenDialog::kOkId)->text(), "Close");
    // Fetches the expected text from the same lookup, so the test depends on the codes and not on
    // the wording of the messages. A code without a text gives an empty string.
    auto textOf = [](uint16_t status) {
        char text[256] = {};
        int length = 0;
        FbLookupErrorText(status, text, sizeof text, &length);
        return QString::fromLatin1(text, length);
    };
    ASSERT_FALSE(textOf(0xFFFF).isEmpty());
    // 0x1234 is the 4660 of the table below, the row that expects "Unknown error".
    ASSERT_TRUE(textOf(0x1234).isEmpty()) << "the case below needs a code without a text";

    // Only the low 16 bits count. 131071 is 0x1FFFF and so looks up 0xFFFF; -433 is 0xFFFFFE4F as
    // 32 bits and looks up 0xFE4F. Blanks around the number are ignored, and hexadecimal may use
    // all 32 bits, so 0xFFFFFFFF gives the same text as -1.
    struct Case {
        const char* code;
        QString description;
    } cases[] = {
        {"-1", textOf(0xFFFF)},         {"65535", textOf(0xFFFF)},  {"0xFFFF", textOf(0xFFFF)},
        {" -433 ", textOf(0xFE4F)},     {"131071", textOf(0xFFFF)}, {"4660", "Unknown error"},
        {"0xFFFFFFFF", textOf(0xFFFF)},
    };
    lookup.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Control<QLineEdit>(lookup, NxDlgErrorLookup::kCodeId)->setText(c.code);
        Control<QPushButton>(lookup, NxDlgErrorLookup::kGetErrorId)->click();
        EXPECT_EQ(Control<QLabel>(lookup, NxDlgErrorLookup::kDescriptionId)->text(), c.description);
        // A code that can be read brings up no entry message, even when it has no text of its own.
        EXPECT_TRUE(lookup.GetBalloonText().isEmpty());
    }
    WriteSnapshot(&lookup, "NxDlgErrorLookup");
}

TEST(NxDlgErrorLookup, ACodeThatIsNotA32BitIntegerGetsTheEntryMessageOnly) {
    DialogTestApp();
    NxLumenApp app;
    NxDlgErrorLookup lookup;
    lookup.show();
    // A valid lookup first, so the description holds a known text; if it is unchanged after a bad
    // code, no lookup took place.
    Control<QLineEdit>(lookup, NxDlgErrorLookup::kCodeId)->setText("-1");
    Control<QPushButton>(lookup, NxDlgErrorLookup::kGetErrorId)->click();
    const QString shown = Control<QLabel>(lookup, NxDlgErrorLookup::kDescriptionId)->text();

    // Two messages are told apart. Text that is no accepted number gets the first: stray letters,
    // nothing at all, a fraction, a sign before hexadecimal, or hexadecimal beyond 32 bits. The
    // range message goes to 2147483648, one above the largest signed 32-bit value, and also to
    // "007" with its leading zeros.
    struct Case {
        const char* code;
        const char* balloon;
    } cases[] = {
        {"12x", "Error code must be a valid signed long integer value."},
        {"", "Error code must be a valid signed long integer value."},
        {"1.5", "Error code must be a valid signed long integer value."},
        {"2147483648", "Error code must be a valid integer in the range of -2147483648 to 2147483647."},
        {"007", "Error code must be a valid integer in the range of -2147483648 to 2147483647."},
        {"0x100000000", "Error code must be a valid signed long integer value."},
        {"-0x1", "Error code must be a valid signed long integer value."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto* edit = Control<QLineEdit>(lookup, NxDlgErrorLookup::kCodeId);
        edit->setText(c.code);
        Control<QPushButton>(lookup, NxDlgErrorLookup::kGetErrorId)->click();
        EXPECT_EQ(lookup.GetBalloonText(), c.balloon);
        EXPECT_EQ(Control<QLabel>(lookup, NxDlgErrorLookup::kDescriptionId)->text(), shown) << "no lookup";
        // For the empty code both sides are empty, so this check says something only for the other
        // rows.
        EXPECT_EQ(edit->selectedText(), edit->text()) << "the code is selected to type over";
    }
}

} // namespace
