// The progress windows, offscreen: the layouts, Cancel and Esc, Enter, the logging window's
// show rule, counters and summary, the owner disabled while a window is open, and what waits
// while a window pumps.

#include "ui/debug/NxDlgProgress.h"
#include "ui/controls/DialogTestSupport.h"

#include "debugger/engine/NxDebugEvent.h"
#include "ui/controls/NxListBox.h"
#include "ui/controls/NxStatic.h"
#include "ui/controls/NxStaticTitleBar.h"
#include "ui/debug/NxDlgLoggingProgress.h"

#include "strategy/StrategyBuildTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Copies the log from top to bottom, so a test can compare the complete text and its order in one
// expectation.
std::vector<std::string> LogLines(const NxDlgLoggingProgress& dialog) {
    std::vector<std::string> lines;
    for (int i = 0; i < dialog.GetLog()->count(); ++i)
        lines.push_back(dialog.GetLog()->item(i)->text().toStdString());
    return lines;
}

// The logging window on a clock the test sets.
class ClockedLoggingProgress : public NxDlgLoggingProgress {
public:
    using NxDlgLoggingProgress::NxDlgLoggingProgress;
    // Milliseconds the window believes have passed. Setting it lets a test stand exactly on either
    // side of the one second limit without sleeping.
    qint64 m_nElapsed = 0;

protected:
    qint64 ElapsedMs() const override { return m_nElapsed; }
};

} // namespace

TEST(NxDlgProgress, LayoutKinds) {
    DialogTestApp();
    // The five layouts differ in which controls show. Kinds 1 to 4 combine the bar and the button
    // around label 6029; kind 5 shows neither and writes its status to label 6003 instead.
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
        EXPECT_EQ(dialog.GetTemplateId(), NxDlgProgress::kTemplateId);
        EXPECT_EQ(dialog.windowTitle(), "Progress");
        EXPECT_EQ(Control(dialog, 6001)->isVisible(), c.bar);
        EXPECT_EQ(Control(dialog, 2)->isVisible(), c.button);
        EXPECT_EQ(Control(dialog, 6029)->isVisible(), c.status);
        EXPECT_EQ(Control(dialog, 6003)->isVisible(), c.status3);
        EXPECT_FALSE(Control(dialog, 6015)->isVisible());
        EXPECT_FALSE(Control(dialog, 6021)->isVisible()) << "no icon, no title bar";
        dialog.SetStatusText("Reading");
        // The caller uses the same SetStatusText for each kind; the window picks the label, 6003
        // for kind 5 and 6029 for the others.
        EXPECT_EQ(Control<QLabel>(dialog, c.kind == 5 ? 6003 : 6029)->text(), "Reading");
        if (c.kind == 5)
            WriteSnapshot(&dialog, "progress-kind5");
        // Esc cancels in every kind, with or without a button.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.IsCancelled());
        // The button control exists in the kinds that hide it as well, so its disabled state can
        // be checked throughout. Once cancelled, the window accepts no second press.
        EXPECT_FALSE(Control(dialog, 2)->isEnabled());
        dialog.DestroyWindow();
    }
    // The title bar: its text, bold, beside the icon the opener chose, 32 pixels high.
    NxDlgProgress titled("Cross Reference", 2);
    // The title is set before the window is created. The windows in the loop above set none, and
    // their title bar 6021 stays hidden.
    titled.SetTitle("Building the cross reference", 128);
    ASSERT_TRUE(titled.CreateModeless());
    // One step of 1 in a range of 0 to 4 leaves the bar a quarter full in the snapshot.
    titled.SetRange(0, 4);
    titled.SetStep(1);
    titled.StepIt();
    titled.SetStatusText("Charts");
    auto* titleBar = Control<NxStaticTitleBar>(titled, 6021);
    ASSERT_NE(titleBar, nullptr);
    EXPECT_TRUE(titleBar->isVisible());
    EXPECT_EQ(titleBar->text(), "Building the cross reference");
    EXPECT_FALSE(titleBar->GetIcon().isNull());
    EXPECT_TRUE(titleBar->GetControlFont().bold());
    EXPECT_GE(titleBar->height(), 32);
    WriteSnapshot(&titled, "progress-kind2-title");
}

TEST(NxDlgProgress, EnterDoesNothingAndTheOwnerIsDisabledWhileOpen) {
    DialogTestApp();
    QWidget owner;
    owner.show();
    {
        NxDlgProgress dialog("Cross Reference", 2, &owner);
        ASSERT_TRUE(dialog.CreateModeless(&owner));
        // Creating the window disables its owner, so the user cannot work in the owner while the
        // operation runs; closing must undo this.
        EXPECT_FALSE(owner.isEnabled());
        dialog.SetRange(0, 4);
        dialog.SetStep(1);
        dialog.StepIt();
        dialog.StepIt();
        // Two steps of 1 from the start of the range give 2.
        EXPECT_EQ(Control<QProgressBar>(dialog, 6001)->value(), 2);
        // Qt dialogs normally let Return press a default button. Here that could be Cancel, so a
        // stray Return would abort the operation.
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_FALSE(dialog.IsCancelled());
        EXPECT_TRUE(dialog.isVisible());
        // The click sets a flag for the opener to read. The opener then closes the window with
        // DestroyWindow, which also enables the owner again.
        Control<QPushButton>(dialog, 2)->click();
        EXPECT_TRUE(dialog.IsCancelled());
        dialog.DestroyWindow();
        EXPECT_TRUE(owner.isEnabled());
        EXPECT_FALSE(dialog.isVisible());
    }
    {
        // Never closed explicitly: leaving the block runs the destructor, which has to enable the
        // owner just as DestroyWindow does.
        NxDlgProgress closedByDestructor("Database", 2, &owner);
        closedByDestructor.CreateModeless(&owner);
        EXPECT_FALSE(owner.isEnabled());
    }
    EXPECT_TRUE(owner.isEnabled()) << "the destructor closes a window still open";
}

TEST(NxDlgLoggingProgress, QuietBuildStaysHiddenAWarningShowsTheWindow) {
    DialogTestApp();
    {
        ClockedLoggingProgress quiet("Compile Progress");
        ASSERT_TRUE(quiet.CreateModeless());
        EXPECT_EQ(quiet.GetLayoutKind(), 6);
        EXPECT_EQ(quiet.GetTemplateId(), NxDlgProgress::kLoggingTemplateId);
        quiet.SetStatusText("Compiling tags...");
        // The limit is exclusive: at exactly 1000 ms the pump leaves the window hidden, at 1001 ms
        // it shows it. The status text alone is no reason to show it.
        quiet.m_nElapsed = 1000;
        quiet.PumpMessages();
        EXPECT_FALSE(quiet.isVisible()) << "a quiet build within a second never shows the window";
        quiet.m_nElapsed = 1001;
        quiet.PumpMessages();
        EXPECT_TRUE(quiet.isVisible()) << "past a second it shows";
    }
    ClockedLoggingProgress dialog("Compile Progress");
    ASSERT_TRUE(dialog.CreateModeless());
    // The error counter has no icon until an error is counted; the same control is checked again
    // further down, after two errors.
    EXPECT_EQ(Control<NxStatic>(dialog, 6033)->GetIcon().isNull(), true);
    dialog.SetStatusText("Compiling charts...");
    // The clock of this window stays at 0, so the messages are the only reason it can have to
    // appear at the pump.
    dialog.AddWarning("Serial port 5 is being used by I/O Unit 'S5' but has not been configured for I/O.");
    dialog.AddError("I/O Unit 'U1' is a Unit, which is not supported in redundant strategies.");
    dialog.AddError("second");
    EXPECT_FALSE(dialog.isVisible()) << "shown at the next pump";
    dialog.PumpMessages();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Control<QPushButton>(dialog, 2)->text(), "Close");
    EXPECT_EQ(Control<QLabel>(dialog, 6034)->text(), "Warnings: 1");
    EXPECT_EQ(Control<QLabel>(dialog, 6033)->text(), "Errors: 2");
    EXPECT_FALSE(Control<NxStatic>(dialog, 6034)->GetIcon().isNull()) << "the warning icon";
    EXPECT_FALSE(Control<NxStatic>(dialog, 6033)->GetIcon().isNull()) << "the error icon";
    EXPECT_TRUE(Control(dialog, 6015)->isVisible());
    EXPECT_EQ(Control<QLabel>(dialog, 6035)->text(), "Progress: ");
    EXPECT_TRUE(Control(dialog, 6021)->isVisible()) << "the logging window always has its title bar";
    EXPECT_FALSE(Control<NxStaticTitleBar>(dialog, 6021)->GetIcon().isNull());
    EXPECT_NE(Control<NxListBox>(dialog, 6030), nullptr);
    dialog.ShowSummary();
    // Status texts stand at the left edge, while warnings and errors are indented beneath them
    // with their kind in front. The summary adds an empty line and then the totals, errors first.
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
    // The window grows with its log.
    const QSize before = dialog.GetLog()->size();
    dialog.resize(dialog.size() + QSize(100, 80));
    // Delivers the layout requests the resize may have posted, so the log's size is final when it
    // is read. The log takes the whole growth, 100 by 80 pixels.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(dialog.GetLog()->size(), before + QSize(100, 80));
    // Close ends the wait.
    Control<QPushButton>(dialog, 2)->click();
    // The click has already happened, so the wait must notice a window closed earlier. Nothing in
    // this test could press the button once the wait had begun.
    dialog.WaitForClose();
    EXPECT_TRUE(dialog.IsCancelled());
}

// A forced build pumps only per block: a new strategy's empty Powerup never pumps, so a warning
// of the tag phase reaches the wait before the show rule has had a pump to fire at.
TEST(NxDlgLoggingProgress, AForcedBuildShowsTheWindowItWaitsOnAndCloseEndsTheWait) {
    DialogTestApp();
    build_test::BuildApp app;
    // The build opens its progress window through this service, so the test gets a real window
    // without creating one itself.
    app.SetProgressService(std::make_unique<QtProgressService>());
    app.StorePowerup();
    auto serial = io_test::MakeUnit<NxDigitalIoUnit>(io_test::W2(0x2), 16, 16, 5, "S5");
    // The unit is put on port 5, the port named in the expected warning together with the unit
    // name S5.
    serial->SetControllerPort(5);
    app.Store(*serial);

    // The user, from the event loop of the wait: once the summary is logged, looks and closes.
    struct Seen {
        bool waited = false, visible = false;
        QString button;
        std::vector<std::string> log;
    } seen;
    // A std::function rather than a plain lambda, because it schedules itself again by name. It is
    // captured by reference and so has to stay alive until the build returns.
    std::function<void()> user = [&] {
        NxDlgLoggingProgress* window = nullptr;
        // The window is created inside the build, so the test has no pointer to it and looks for
        // it among the top-level widgets.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* logging = dynamic_cast<NxDlgLoggingProgress*>(widget))
                window = logging;
        const int lines = window ? window->GetLog()->count() : 0;
        // No window and an empty log both give 0 lines, and the short circuit then skips the item
        // lookup. Otherwise the last line tells whether the summary, such as "2 error(s), 1
        // warning(s)", has been written; until then the check repeats on a later pass of the event
        // loop.
        if (!lines || !window->GetLog()->item(lines - 1)->text().endsWith("warning(s)")) {
            QTimer::singleShot(0, user);
            return;
        }
        seen.waited = true;
        seen.visible = window->isVisible();
        seen.button = Control<QPushButton>(*window, 2)->text();
        seen.log = LogLines(*window);
        WriteSnapshot(window, "logging-progress-forced-build");
        // The click comes last, since it ends the wait and the build then removes the window.
        Control<QPushButton>(*window, 2)->click();
    };
    // Scheduled before the build starts, because CompileStrategy does not return until the window
    // is closed. The timer fires from the event loop that runs inside it.
    QTimer::singleShot(0, user);
    EXPECT_EQ(app.document.CompileStrategy(/*force=*/1), 1);
    // Stops here if the user never reached the window, as the remaining fields would then hold
    // just their defaults.
    ASSERT_TRUE(seen.waited);
    EXPECT_TRUE(seen.visible) << "the window the build waits on is shown";
    EXPECT_EQ(seen.button, "Close");
    EXPECT_THAT(seen.log,
                ::testing::Contains("    WARNING - Serial port 5 is being used by I/O Unit 'S5' but has "
                                    "not been configured for I/O."));
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(dynamic_cast<NxDlgLoggingProgress*>(widget), nullptr) << "the window is gone after Close";
}

// A build whose included subroutine file is missing fails with the file named in the window,
// which stays until Close.
TEST(NxDlgLoggingProgress, AMissingSubroutineFileIsAnErrorTheWindowShowsUntilClose) {
    DialogTestApp();
    build_test::BuildApp app;
    app.SetProgressService(std::make_unique<QtProgressService>());
    app.StorePowerup();
    // SubA is included and called from Powerup, but no file is stored for it, so the build meets a
    // name it cannot open.
    app.Include("SubA");
    app.document.chartCalls["Powerup"] = {"SubA"};
    app.document.realHeaders = true;
    std::vector<std::string> log;
    QString button;
    std::function<void()> user = [&] {
        NxDlgLoggingProgress* window = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* logging = dynamic_cast<NxDlgLoggingProgress*>(widget))
                window = logging;
        // Same polling as in the forced build: 0 lines covers a window not yet found, and the
        // summary line marks the moment the build has begun to wait.
        const int lines = window ? window->GetLog()->count() : 0;
        if (!lines || !window->GetLog()->item(lines - 1)->text().endsWith("warning(s)")) {
            QTimer::singleShot(0, user);
            return;
        }
        log = LogLines(*window);
        button = Control<QPushButton>(*window, 2)->text();
        WriteSnapshot(window, "logging-progress-missing-subroutine");
        Control<QPushButton>(*window, 2)->click();
    };
    QTimer::singleShot(0, user);
    // An error makes the build return 0, whereas the forced build above returned 1 with a warning
    // in its log.
    EXPECT_EQ(app.document.CompileStrategy(/*force=*/0), 0);
    EXPECT_EQ(button, "Close");
    EXPECT_THAT(log, ::testing::Contains("    ERROR - The subroutine file \"" + app.folder +
                                         "SubA.isb\" cannot be read: the file does not exist."));
    // back() on an empty vector is undefined, so the test must stop here if the log was never
    // copied.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "1 error(s), 0 warning(s)");
}

// ---- What waits while a progress window pumps ----

namespace {

// Records the debugger's messages it receives: "message wParam lParam [position]".
class DebugReceiver : public QObject {
public:
    bool event(QEvent* event) override {
        // Events of other kinds, such as timers, go on to QObject; only the debugger's messages
        // are recorded and reported as handled.
        auto* message = dynamic_cast<NxDebugEvent*>(event);
        if (!message)
            return QObject::event(event);
        std::string text = std::to_string(message->Message()) + " " + std::to_string(message->WParam()) +
                           " " + std::to_string(message->LParam());
        // A message may carry no record or one of another type; the cast then gives null and the
        // text ends after lParam.
        if (auto* position = dynamic_cast<NxBlockPositionRecord*>(message->Record()))
            text += " " + position->m_strPosition;
        m_received.push_back(text);
        return true;
    }
    std::vector<std::string> m_received;
};

} // namespace

TEST(NxEventPump, TheDebuggersMessagesWaitWhileAProgressWindowIsOpenAndCommandsRunAfterIt) {
    DialogTestApp();
    DebugReceiver view;
    // On the heap because it is deleted further down while a message for it is still held.
    auto* closedMeanwhile = new DebugReceiver;
    std::vector<std::string> log;
    // Posted before the window opened, handled at its first pump: it waits too.
    NxPostDebugEvent(&view, WM_DEBUG_CHART_STATUS, std::make_unique<NxBlockPositionRecord>("B7"), 0x11);
    {
        NxDlgProgress window("Compile Progress", 3);
        ASSERT_TRUE(window.CreateModeless());
        EXPECT_TRUE(NxEventPump::IsBusy());
        NxPostDebugEvent(&view, WM_DEBUG_TASK_STATUS, 0, 5);
        NxPostDebugEvent(closedMeanwhile, WM_DEBUG_WATCH_VALUES, 0, 0);
        NxPostDebugEvent(&view, WM_DEBUG_INSPECT_VALUES, 0, 0);
        // A command issued while the window pumps.
        QTimer::singleShot(0, &view, [&] {
            // DeferWhileBusy returns false when nothing is pumping, and the caller then runs the
            // command itself. The second text in the log would show that the command had run too
            // early.
            if (!NxEventPump::DeferWhileBusy(&view, [&] { log.push_back("command"); }))
                log.push_back("command inside the pump");
        });
        window.PumpMessages();
        log.push_back("pumped");
        EXPECT_TRUE(view.m_received.empty());
        // The message posted before the window opened plus the three posted while it was open.
        EXPECT_EQ(NxHeldDebugEventCount(), 4u);
        // A window that drains its queue drops the held messages too; one destroyed gets none.
        NxDrainDebugEvents(&view, WM_DEBUG_INSPECT_VALUES);
        EXPECT_EQ(NxHeldDebugEventCount(), 3u);
        // Its held message must go with it, or a later delivery would reach a deleted object. Two
        // messages remain, both for the view.
        delete closedMeanwhile;
        // A second pump must not let the held messages through either; they wait for the window to
        // close, not for the next pump.
        window.PumpMessages();
        log.push_back("closing");
    }
    EXPECT_FALSE(NxEventPump::IsBusy());
    // Closing empties the hold but delivers nothing yet: the messages are left to the event loop,
    // so no receiver runs in the middle of the window's destructor.
    EXPECT_EQ(NxHeldDebugEventCount(), 0u);
    EXPECT_TRUE(view.m_received.empty()) << "delivered from the event loop, not while closing";
    log.push_back("closed");
    QCoreApplication::processEvents();
    // The command comes after "closed", which proves it was put off until the window had gone,
    // although its timer fired during a pump.
    EXPECT_EQ(log, (std::vector<std::string>{"pumped", "closing", "closed", "command"}));
    // The two survivors arrive in the order they were posted. The lParam 0x11 is written as 17,
    // and the position B7 follows because that message carried a record.
    EXPECT_EQ(view.m_received, (std::vector<std::string>{"1074 1 17 B7", "1076 0 5"}));
}
