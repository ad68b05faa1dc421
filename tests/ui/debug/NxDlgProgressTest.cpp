// The progress windows, offscreen: the layouts, Cancel and Esc, Enter, the logging window's
// show rule, counters and summary, and the owner disabled while a window is open.

#include "ui/debug/NxDlgProgress.h"
#include "ui/controls/DialogTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> LogLines(const NxDlgLoggingProgress& dialog) {
    std::vector<std::string> lines;
    for (int i = 0; i < dialog.GetLog()->count(); ++i)
        lines.push_back(dialog.GetLog()->item(i)->text().toStdString());
    return lines;
}

} // namespace

TEST(NxDlgProgress, LayoutKinds) {
    DialogTestApp();
    struct Case {
        int kind;
        bool bar, button, status, status3;
    } cases[] = {
        {1, true, false, true, false}, {2, true, true, true, false},   {3, false, false, true, false},
        {4, false, true, true, false}, {5, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        NxDlgProgress dialog("Progress", c.kind);
        ASSERT_TRUE(dialog.CreateModeless());
        EXPECT_EQ(dialog.isVisible(), true);
        EXPECT_EQ(Control(dialog, 6001)->isVisible(), c.bar);
        EXPECT_EQ(Control(dialog, 2)->isVisible(), c.button);
        EXPECT_EQ(Control(dialog, 6029)->isVisible(), c.status);
        EXPECT_EQ(Control(dialog, 6003)->isVisible(), c.status3);
        EXPECT_FALSE(Control(dialog, 6021)->isVisible()) << "no icon, no title bar";
        dialog.SetStatusText("Reading");
        EXPECT_EQ(static_cast<QLabel*>(Control(dialog, c.kind == 5 ? 6003 : 6029))->text(), "Reading");
        // Esc cancels in every kind, with or without a button.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.IsCancelled());
        EXPECT_FALSE(Control(dialog, 2)->isEnabled());
        dialog.DestroyWindow();
    }
    NxDlgProgress titled("Run Strategy", 4);
    titled.SetTitle("Setting up I/O", 1);
    ASSERT_TRUE(titled.CreateModeless());
    EXPECT_TRUE(Control(titled, 6021)->isVisible());
    WriteSnapshot(&titled, "progress-kind4-title");
}

TEST(NxDlgProgress, EnterDoesNothingAndTheOwnerIsDisabledWhileOpen) {
    DialogTestApp();
    QWidget owner;
    owner.show();
    {
        NxDlgProgress dialog("Cross Reference", 2, &owner);
        ASSERT_TRUE(dialog.CreateModeless(&owner));
        EXPECT_FALSE(owner.isEnabled());
        dialog.SetRange(0, 4);
        dialog.SetStep(1);
        dialog.StepIt();
        dialog.StepIt();
        EXPECT_EQ(static_cast<QProgressBar*>(Control(dialog, 6001))->value(), 2);
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_FALSE(dialog.IsCancelled());
        EXPECT_TRUE(dialog.isVisible());
        static_cast<QPushButton*>(Control(dialog, 2))->click();
        EXPECT_TRUE(dialog.IsCancelled());
        dialog.DestroyWindow();
        EXPECT_TRUE(owner.isEnabled());
        EXPECT_FALSE(dialog.isVisible());
    }
    NxDlgProgress closedByDestructor("Database", 2, &owner);
    closedByDestructor.CreateModeless(&owner);
    EXPECT_FALSE(owner.isEnabled());
}

TEST(NxDlgLoggingProgress, QuietBuildStaysHiddenAWarningShowsTheWindow) {
    DialogTestApp();
    {
        NxDlgLoggingProgress quiet("Compile Progress");
        ASSERT_TRUE(quiet.CreateModeless());
        EXPECT_EQ(quiet.GetLayoutKind(), 6);
        EXPECT_EQ(quiet.GetTemplateId(), 5109);
        quiet.SetStatusText("Compiling tags...");
        quiet.PumpMessages();
        EXPECT_FALSE(quiet.isVisible()) << "a quiet build under a second never shows the window";
    }
    NxDlgLoggingProgress dialog("Compile Progress");
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.SetStatusText("Compiling charts...");
    dialog.AddWarning("Serial port 5 is being used by I/O Unit 'S5' but has not been configured for I/O.");
    dialog.AddError("I/O Unit 'U1' is a Unit, which is not supported in redundant strategies.");
    dialog.AddError("second");
    EXPECT_FALSE(dialog.isVisible()) << "shown at the next pump";
    dialog.PumpMessages();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(static_cast<QPushButton*>(Control(dialog, 2))->text(), "Close");
    EXPECT_EQ(static_cast<QLabel*>(Control(dialog, 6034))->text(), "Warnings: 1");
    EXPECT_EQ(static_cast<QLabel*>(Control(dialog, 6033))->text(), "Errors: 2");
    EXPECT_TRUE(Control(dialog, 6015)->isVisible());
    EXPECT_TRUE(Control(dialog, 6035)->isVisible());
    EXPECT_TRUE(Control(dialog, 6021)->isVisible()) << "the logging window always has its title bar";
    dialog.ShowSummary();
    EXPECT_EQ(
        LogLines(dialog),
        (std::vector<std::string>{
            "Compiling charts...",
            "    WARNING - Serial port 5 is being used by I/O Unit 'S5' but has not been configured for I/O.",
            "    ERROR - I/O Unit 'U1' is a Unit, which is not supported in redundant strategies.",
            "    ERROR - second", "", "2 error(s), 1 warning(s)"}));
    EXPECT_EQ(dialog.GetWarningCount(), 1);
    EXPECT_EQ(dialog.GetErrorCount(), 2);
    WriteSnapshot(&dialog, "logging-progress");
    // Close ends the wait.
    static_cast<QPushButton*>(Control(dialog, 2))->click();
    dialog.WaitForClose();
    EXPECT_TRUE(dialog.IsCancelled());
}
