// The Printing Instructions sort choice: by name at first, a click taken at once, OK accepts.

#include "ui/controls/DialogTestSupport.h"

#include "ui/flowchart/NxDlgPrintingSort.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

class PrintingSortDialogTest : public DialogTest {};

TEST_F(PrintingSortDialogTest, StartsByNameAndTakesAClickAtOnce) {
    NxDlgPrintingSort dialog(nullptr);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_TRUE(Control<QRadioButton>(dialog, NxDlgPrintingSort::kByNameId)->isChecked());
    EXPECT_EQ(dialog.windowTitle(), "Printing Instructions");
    WriteSnapshot(&dialog, "NxDlgPrintingSort");
    Control<QRadioButton>(dialog, NxDlgPrintingSort::kByIdId)->click();
    EXPECT_EQ(dialog.m_nSortByName, 0);
    QTest::mouseClick(Control<QPushButton>(dialog, NxLumenDialog::kOkId), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
