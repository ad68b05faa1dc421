// The message box with two optional buttons: each button's id is the answer, Esc cancels, and
// OK and Cancel keep their own texts when the caller gives none.

#include "ui/controls/DialogTestSupport.h"

#include "ui/controls/NxDlgMessageBox.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Adds nothing to DialogTest; the name groups the tests into a suite of their own.
class NxDlgMessageBoxTest : public DialogTest {};

TEST_F(NxDlgMessageBoxTest, AnswersTheButtonsId) {
    struct Row {
        const char* name;
        int button; // 0: Esc
        int answer;
    };
    for (const Row& row :
         {Row{"ok", NxLumenDialog::kOkId, 1}, Row{"option1", NxDlgMessageBox::kOption1Id, 6601},
          Row{"option2", NxDlgMessageBox::kOption2Id, 6602}, Row{"cancel", NxLumenDialog::kCancelId, 2},
          Row{"escape", 0, 2}}) {
        SCOPED_TRACE(row.name);
        // Each row needs a new box, since the one before has been answered and closed.
        NxDlgMessageBox box("Message", "Caption", "One", "Two", "", "", nullptr);
        // The click or key has to be arranged before exec(), which blocks until the box is closed.
        // Button 0 stands for Esc, which must give the same answer as Cancel, 2.
        if (row.button)
            WhenModal([button = row.button](QWidget* modal) {
                QTest::mouseClick(Control<QPushButton>(*modal, button), Qt::LeftButton);
            });
        else
            WhenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        EXPECT_EQ(box.exec(), row.answer);
    }
}

TEST_F(NxDlgMessageBoxTest, KeepsOkAndCancelWithoutTexts) {
    NxDlgMessageBox box("The text", "The caption", "One", "Two", "", "", nullptr);
    ASSERT_TRUE(ShowActive(&box));
    EXPECT_EQ(box.windowTitle(), "The caption");
    EXPECT_EQ(Control<QPushButton>(box, NxLumenDialog::kOkId)->text(), "OK");
    EXPECT_EQ(Control<QPushButton>(box, NxLumenDialog::kCancelId)->text(), "Cancel");
    EXPECT_EQ(Control<QPushButton>(box, NxDlgMessageBox::kOption1Id)->text(), "One");
    EXPECT_EQ(Control<QLabel>(box, NxDlgMessageBox::kMessageId)->text(), "The text");
    // The box was shown without exec(), so the test closes it itself.
    box.reject();
}

} // namespace
