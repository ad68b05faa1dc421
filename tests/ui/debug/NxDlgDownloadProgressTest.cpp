// The download progress window, driven by posted WM_DOWNLOAD_PROGRESS commands offscreen.

#include "ui/debug/NxDlgDownloadProgress.h"
#include "debugger/LinkTestSupport.h"
#include "debugger/link/NxDownloadProgressEvent.h"
#include "ui/controls/DialogTestSupport.h"
#include "ui/controls/NxBusyProgressCtrl.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxStatic.h"
#include "ui/controls/NxSysColors.h"

#include <QFile>
#include <QProgressBar>
#include <QPushButton>

#include <atomic>
#include <thread>

namespace {

using D = NxDlgDownloadProgress;

// Fixture for the tests that feed the dialog by hand. Commands go in as posted events and are
// flushed at once, so each expectation reads the state the command left behind, and controls are
// found by their numeric id.
class DownloadProgressTest : public DialogTest {
protected:
    // Posts one command and delivers it.
    static void Post(D& dialog, uint16_t command, uint16_t argument, int64_t lParam = 0,
                     std::unique_ptr<NxLumenString> text = nullptr) {
        NxPostDownloadProgress(&dialog, WM_DOWNLOAD_PROGRESS, command, argument, lParam, std::move(text));
        // Naming the dialog as receiver flushes just its events. Without this call the command
        // would still be queued when the test reads the controls.
        QCoreApplication::sendPostedEvents(&dialog);
    }
    static QProgressBar* Bar(D& dialog, int id) {
        // The id has to name a progress bar: qobject_cast returns null for another kind of widget,
        // and the callers use the result unchecked.
        return qobject_cast<QProgressBar*>(FindControl(&dialog, id));
    }
    static QPushButton* Button(D& dialog, int id) {
        return qobject_cast<QPushButton*>(FindControl(&dialog, id));
    }
    static QString Marker(D& dialog, int id) {
        return qobject_cast<QLabel*>(FindControl(&dialog, id))->text();
    }
    static void Open(D& dialog) {
        // open() returns at once, unlike a modal run, so the test keeps control; the event pass
        // then lets the dialog finish showing before it is inspected.
        dialog.open();
        QCoreApplication::processEvents();
    }
};

TEST_F(DownloadProgressTest, BarCommandsActOnlyOnTheirKindOfBar) {
    D dialog(nullptr, 0x1F, 1);
    Open(dialog);
    ASSERT_TRUE(dialog.IsInitialised());
    QProgressBar* strategy = Bar(dialog, 6004);
    QProgressBar* archive = Bar(dialog, 6006);
    auto* create = static_cast<NxBusyProgressCtrl*>(Bar(dialog, 6005));
    auto* storage = static_cast<NxBusyProgressCtrl*>(Bar(dialog, 6007));

    Post(dialog, 1, 1, 3000000000LL); // a range beyond 31 bits stays the largest
    // Bar 4 is the archive bar, control 6006. The values 7 and 5 sent by the next two posts add up
    // to the expected 12, well below the range of 40.
    Post(dialog, 1, 4, 40);
    Post(dialog, 3, 4, 7);
    Post(dialog, 2, 4, 5);
    Post(dialog, 4, 4);
    EXPECT_EQ(strategy->maximum(), 2147483647);
    EXPECT_EQ(archive->maximum(), 40);
    EXPECT_EQ(archive->value(), 12);
    // Plain-bar commands on busy indices and busy commands on plain indices do nothing.
    // Busy: the style's busy bar (range 0..0) or the drawn bar's running block.
    auto busy = [](NxBusyProgressCtrl* bar) {
        // A native bar shows busy through an empty range, so its maximum is the thing to read; a
        // drawn bar keeps its range and has to be asked whether it runs.
        return bar->IsNative() ? bar->maximum() == 0 : bar->IsRunning();
    };
    // Taken before the stray commands, since a range command or a busy start that reached this bar
    // could change its maximum.
    const int createMax = create->maximum();
    // Index 3 is 1 + 2, so it would reach the strategy bar if the index were tested as a set of
    // bits. It must match no bar, just as 0 does.
    for (uint16_t command : {1, 2, 3, 4})
        for (uint16_t index : {0, 2, 8, 3})
            Post(dialog, command, index, 17);
    for (uint16_t command : {9, 10})
        for (uint16_t index : {1, 4, 0})
            Post(dialog, command, index);
    EXPECT_EQ(archive->value(), 12);
    // A QProgressBar with minimum 0 reports -1 until it is given a value, so this shows that the
    // strategy bar received a range but no position.
    EXPECT_EQ(strategy->value(), -1);
    EXPECT_EQ(create->maximum(), createMax);
    EXPECT_FALSE(busy(create));

    Post(dialog, 9, 2);
    Post(dialog, 9, 8);
    EXPECT_TRUE(busy(create));
    EXPECT_TRUE(busy(storage));
    // Stopping bar 8 must leave bar 2 running: the two busy bars keep separate states. A stopped
    // bar is left full, with its value at its maximum.
    Post(dialog, 10, 8);
    EXPECT_FALSE(busy(storage));
    EXPECT_EQ(storage->value(), storage->maximum());
    EXPECT_TRUE(busy(create));
    Post(dialog, 10, 2);
    EXPECT_FALSE(busy(create));
}

TEST_F(DownloadProgressTest, StatusQueryAndTextCommands) {
    D dialog(nullptr, 0x1, 0);
    Open(dialog);
    // Command 8 is a question, so it is sent rather than posted: the caller needs the reply as a
    // return value. Argument 1 answers 99 while a cancel is pending; argument 2 answers 0 even
    // then.
    auto query = [&](uint16_t argument) {
        return NxSendDownloadProgress(&dialog, WM_DOWNLOAD_PROGRESS, 8, argument, 0);
    };
    EXPECT_EQ(query(1), 0);
    dialog.SetCancelPending(1);
    EXPECT_EQ(query(1), 99);
    EXPECT_EQ(query(2), 0);
    dialog.SetCancelPending(0);

    // The argument decides what command 5 does: 64 neither raises the finished flag nor closes the
    // window, 1 stores the status from lParam and raises the flag, and 0, used in later tests,
    // closes the window.
    Post(dialog, 5, 64);
    EXPECT_FALSE(dialog.IsFinished());
    EXPECT_TRUE(dialog.isVisible());
    Post(dialog, 5, 1, 0x1FFFF); // only 16 bits are kept
    EXPECT_TRUE(dialog.IsFinished());
    // 0x1FFFF cut to 16 bits is 0xFFFF, which reads as -1 when taken as a signed value.
    EXPECT_EQ(dialog.GetFinalStatus(), -1);
    // The flag is already up, so this call has nothing to wait for although it runs on the thread
    // that delivers the dialog's events.
    EXPECT_EQ(dialog.WaitUntilFinished(), 1);
    EXPECT_TRUE(dialog.isVisible()); // the finished flag never ends the run

    // The string of command 11 belongs to the dialog whatever the argument (freed either way).
    QLabel* memory = qobject_cast<QLabel*>(FindControl(&dialog, 6023));
    EXPECT_EQ(memory->text(), "");
    // 31 has each of the five lower bits set but not 32, so no combination of smaller values may
    // be taken for the argument that shows the text.
    Post(dialog, 11, 31, 0, std::make_unique<NxLumenString>("not shown"));
    EXPECT_EQ(memory->text(), "");
    Post(dialog, 11, 32, 0, std::make_unique<NxLumenString>("1024 bytes of memory"));
    EXPECT_EQ(memory->text(), "1024 bytes of memory");
    Post(dialog, 12, 1, 5);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(DownloadProgressTest, StagesSetTheMarkersAndTheButtons) {
    const QString A = D::kArrowMarker, C = D::kCheckMarker, E;
    // The rows are posted to one dialog in table order. Markers turn from arrow to check as the
    // stages advance, but stage 32 keeps the arrow on 6020 while 6024 gets its check, and stage 64
    // changes just the button text.
    struct Case {
        const char* name;
        int stage;
        QString markers[6]; // 6016 strategy, 6017, 6018, 6019, 6020 pending, 6024 memory
        bool cancelEnabled;
        bool switchEnabled;
        const char* buttonText;
    } cases[] = {
        {"strategy", 1, {A, E, E, E, E, E}, true, false, "Cancel"},
        {"createArchive", 2, {C, A, E, E, E, E}, true, false, "Cancel"},
        {"downloadArchive", 4, {C, C, A, E, E, E}, true, false, "Cancel"},
        {"storage", 8, {C, C, C, A, E, E}, false, false, "Cancel"},
        {"pending", 16, {C, C, C, C, A, E}, true, true, "Cancel"},
        {"memory", 32, {C, C, C, C, A, C}, true, true, "Cancel"},
        {"done", 64, {C, C, C, C, A, C}, true, true, "Continue"},
    };
    D dialog(nullptr, 0x1F, 1);
    Open(dialog);
    // Before the first stage neither switch button can be pressed; the table expects them enabled
    // from stage 16 on.
    EXPECT_FALSE(Button(dialog, 6008)->isEnabled());
    EXPECT_FALSE(Button(dialog, 6009)->isEnabled());
    // Parallel to Case::markers: position m in both arrays means the same label. The ids jump from
    // 6020 to 6024, so they cannot be computed from m.
    const int ids[6] = {6016, 6017, 6018, 6019, 6020, 6024};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Post(dialog, 6, static_cast<uint16_t>(c.stage));
        EXPECT_EQ(dialog.GetStage(), c.stage);
        for (int m = 0; m < 6; ++m)
            EXPECT_EQ(Marker(dialog, ids[m]), c.markers[m]) << ids[m];
        // Stage 8 is the one row with the button disabled, and stage 16 has to enable it again.
        EXPECT_EQ(Button(dialog, 2)->isEnabled(), c.cancelEnabled);
        EXPECT_EQ(Button(dialog, 6008)->isEnabled(), c.switchEnabled);
        EXPECT_EQ(Button(dialog, 6009)->isEnabled(), c.switchEnabled);
        EXPECT_EQ(Button(dialog, 2)->text(), c.buttonText);
        WriteSnapshot(&dialog, (std::string("NxDlgDownloadProgress-") + c.name).c_str());
    }
    // A check mark is drawn in the button-shadow colour, the arrow in the text colour.
    auto* check = static_cast<NxStatic*>(FindControl(&dialog, 6016));
    // The loop ended on stage 64, where 6016 holds the check and 6020 still holds the arrow, so
    // one dialog supplies both colours.
    auto* arrow = static_cast<NxStatic*>(FindControl(&dialog, 6020));
    EXPECT_EQ(check->GetTextColor(), ToColorRef(SysColor(check, NxSysColor::ButtonShadow)));
    EXPECT_EQ(arrow->GetTextColor(), ToColorRef(SysColor(arrow, NxSysColor::ButtonText)));
}

TEST_F(DownloadProgressTest, LayoutsOfTheFlags) {
    // The first and third rows share flags 0x1 and differ in full, which changes the caption, the
    // title, the first label and whether 6016 and 6022 to 6024 appear.
    struct Case {
        const char* name;
        int flags, full;
        const char *caption, *title, *firstLabel;
        std::vector<int> shown, hidden;
    } cases[] = {
        {"strategyOnly",
         0x1,
         1,
         "Strategy Download",
         "Downloading your strategy",
         "Download strategy:",
         {6013, 6004, 6015, 2},
         {6016, 6010, 6005, 6011, 6012, 6014, 6022, 6023, 6024, 6025, 6028}},
        {"everyRow",
         0x1F,
         1,
         "Strategy Download",
         "Downloading your strategy",
         "Download strategy:",
         {6016, 6005, 6017, 6006, 6018, 6007, 6019, 6008, 6009, 6020},
         {6022, 6023, 6024, 6025, 6026, 6027, 6028}},
        {"onlineChanges",
         0x1,
         0,
         "Download Online Changes",
         "Downloading your online changes",
         "Download changes",
         {6013, 6004, 6016, 6022, 6023, 6024},
         {6010, 6014, 6025, 6028}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Flags and full are constructor arguments, so each layout needs a dialog of its own.
        D dialog(nullptr, c.flags, c.full);
        Open(dialog);
        EXPECT_EQ(dialog.windowTitle(), c.caption);
        EXPECT_EQ(qobject_cast<QLabel*>(FindControl(&dialog, 6021))->text(), c.title);
        EXPECT_EQ(qobject_cast<QLabel*>(FindControl(&dialog, 6013))->text(), c.firstLabel);
        // A child widget counts as visible only while its window is shown. The checks on the shown
        // ids therefore also give the hidden ones their meaning.
        for (int id : c.shown)
            EXPECT_TRUE(FindControl(&dialog, id)->isVisible()) << id;
        for (int id : c.hidden)
            EXPECT_FALSE(FindControl(&dialog, id)->isVisible()) << id;
        // Stage 1 sets no marker when the strategy row is the only row.
        Post(dialog, 6, 1);
        // The flags decide, not the label's visibility: the online changes layout shows 6016 and
        // still gets no arrow, because its flags are 0x1 too.
        EXPECT_EQ(Marker(dialog, 6016), c.flags == 0x1 ? "" : D::kArrowMarker);
        WriteSnapshot(&dialog, (std::string("NxDlgDownloadProgress-layout-") + c.name).c_str());
    }
}

TEST_F(DownloadProgressTest, ResultsOfTheButtonsAndTheEndCommand) {
    // Button 2 has two results: 4 while it cancels, and 5 after stage 64, when it reads Continue.
    // Cancelling in stage 1 is left to the next test, because there the window does not close at
    // once.
    struct Case {
        const char* name;
        std::vector<int> stages;
        int action; // 0 end command, 2 Cancel, 6008, 6009, -1 Esc
        int result;
        bool switchFlag, runFlag;
    } cases[] = {
        {"endCommand", {1, 2, 4, 8}, 0, 1, false, false}, {"cancelInStage2", {1, 2}, 2, 4, false, false},
        {"cancelBeforeAnyStage", {}, 2, 4, false, false}, {"escapeInStage4", {1, 2, 4}, -1, 4, false, false},
        {"switch", {1, 16}, 6008, 2, true, false},        {"switchAndRun", {1, 16}, 6009, 3, false, true},
        {"continue", {1, 32, 64}, 2, 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        D dialog(nullptr, 0x1F, 1);
        Open(dialog);
        // The stages come before the action because click() does nothing on a disabled button:
        // 6008 and 6009 need stage 16 first.
        for (int stage : c.stages)
            Post(dialog, 6, static_cast<uint16_t>(stage));
        if (c.action == 0) {
            Post(dialog, 5, 0);
        } else if (c.action == -1) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        } else {
            Button(dialog, c.action)->click();
        }
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), c.result);
        // Each switch button raises its own flag and leaves the other down, so the caller can tell
        // a plain switch from a switch with a run.
        EXPECT_EQ(dialog.IsSwitchPressed() != 0, c.switchFlag);
        EXPECT_EQ(dialog.IsSwitchAndRunPressed() != 0, c.runFlag);
    }
}

TEST_F(DownloadProgressTest, CancelInTheFirstStageWaitsForTheEndAndStage8CannotBeCancelled) {
    D dialog(nullptr, 0x1F, 1);
    Open(dialog);
    Post(dialog, 6, 1);
    // In stage 1 a click just marks the cancel as pending and disables the button. The window
    // stays open, and the running sequence can learn of the request through the status query,
    // which now answers 99.
    Button(dialog, 2)->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.IsCancelPending());
    EXPECT_FALSE(Button(dialog, 2)->isEnabled());
    EXPECT_EQ(NxSendDownloadProgress(&dialog, WM_DOWNLOAD_PROGRESS, 8, 1, 0), 99);
    // The next stage enables the button again, except stage 8, where neither it nor Esc cancels.
    Post(dialog, 6, 2);
    EXPECT_TRUE(Button(dialog, 2)->isEnabled());
    Post(dialog, 6, 8);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    // The same end command gives result 1 when no cancel is pending. Here the request made in
    // stage 1 has outlived stages 2 and 8 and turns the result into the cancelled one.
    Post(dialog, 5, 0);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), D::kCancelled);
}

// A sequence on a worker thread: stage 1, the communication library's run-file download to the
// fake engine reporting on bar 1, then the later stages and the end command.
class DownloadProgressEndToEndTest : public EngineLinkTest {
protected:
    // This fixture does not derive from DialogTest, so it has to prepare the application itself;
    // Qt needs one before a widget is constructed.
    void SetUp() override {
        DialogTestApp();
        EngineLinkTest::SetUp();
    }

    // The dialog's modal run while the sequence runs; the status the library returned.
    int RunDownload(D& dialog, int16_t& status) {
        QFile file(m_folder.filePath("run.crf"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(5 * 4096, 'r'));
        // Closing flushes the 20480 bytes to disk before the worker thread asks the library to
        // read the file.
        file.close();
        const std::vector<NxLumenString> files = {file.fileName().toStdString()};
        const LwHandle handle = Open();
        // The lambda holds references to the dialog, the status and the locals here, so the thread
        // has to be joined before this method returns.
        std::thread sequence([&] {
            // The thread starts before RunModal does, so the first command is held back until the
            // dialog reports itself initialised.
            while (!dialog.IsInitialised())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            auto post = [&](uint16_t command, uint16_t argument) {
                NxPostDownloadProgress(&dialog, WM_DOWNLOAD_PROGRESS, command, argument, 0);
            };
            post(6, 1);
            m_link->LwDownloadRunFiles(handle, "", files, {0}, &dialog, WM_DOWNLOAD_PROGRESS, 0);
            // Blocks the worker until the finished flag is raised; the final status is read only
            // after that.
            dialog.WaitUntilFinished();
            status = static_cast<int16_t>(dialog.GetFinalStatus());
            // A cancelled download skips the later stages, which is why the second test still
            // finds the dialog in stage 1.
            if (!dialog.IsCancelPending())
                for (uint16_t stage : {2, 4, 8}) {
                    post(6, stage);
                    // Stage 4 belongs to a plain bar, which ignores commands 9 and 10, so stages 4
                    // and 8 both drive busy bar 8.
                    post(9, stage == 2 ? 2 : 8);
                    post(10, stage == 2 ? 2 : 8);
                }
            // Posted on both paths: a cancel in stage 1 leaves the window open, so without this
            // command RunModal would not return.
            post(5, 0);
        });
        const int result = dialog.RunModal();
        sequence.join();
        return result;
    }
};

// Presses Cancel when the first block of the download has arrived.
class CancellingProgress : public D {
public:
    using D::D;
    bool event(QEvent* e) override {
        // The base class goes first, so the dialog has handled the block before the click arrives.
        const bool handled = D::event(e);
        // The type test must precede the unchecked cast. The pending test keeps later blocks from
        // clicking again.
        if (e->type() == static_cast<QEvent::Type>(WM_DOWNLOAD_PROGRESS) &&
            static_cast<NxDownloadProgressEvent*>(e)->Command() == 4 && !IsCancelPending())
            qobject_cast<QPushButton*>(FindControl(this, 2))->click();
        return handled;
    }
};

TEST_F(DownloadProgressEndToEndTest, ADownloadRunsThroughItsStagesOrEndsCancelled) {
    {
        D dialog(nullptr, 0xF, 1);
        // Starts at a value other than the expected 0, so a status that was never written fails
        // the test.
        int16_t status = 1;
        EXPECT_EQ(RunDownload(dialog, status), D::kEnded);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(dialog.GetStage(), 8);
        auto* bar = qobject_cast<QProgressBar*>(FindControl(&dialog, 6004));
        EXPECT_EQ(bar->value(), bar->maximum());
        EXPECT_EQ(m_engine.Files().size(), 1u);
    }
    {
        CancellingProgress dialog(nullptr, 0xF, 1);
        int16_t status = 0;
        EXPECT_EQ(RunDownload(dialog, status), D::kCancelled);
        EXPECT_EQ(status, LwStatus::cancelled);
        EXPECT_EQ(dialog.GetStage(), 1);
    }
}

} // namespace
