// The chart inspection window against the fake control engine: the status word shown as
// status, step mode, breakpoints and the place the chart is paused at; the spins, Apply and
// the order of the commands it sends; the pending layout; closing.

#include "InspectTestSupport.h"

#include "debugger/engine/NxDebugEvent.h"
#include "ui/controls/NxUpDownControl.h"
#include "ui/inspect/NxDlgChartInspect.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Drives the window of one chart and compares what it shows and sends with a scripted control
// engine. A test sets the status word with AnswerStatus, opens the window and calls Serve for one
// poll and one delivered record; until then the fields do not follow the engine. Edits go through
// the spins, and giving a field the focus first is what pauses scanning and lets a change be
// marked for Apply. Scripting an answer also clears the recorded commands, so sent commands must
// be compared before the next AnswerStatus.
const QColor kMagenta(255, 0, 255);

class ChartInspectTest : public InspectTest {
protected:
    // The window on Main, shown active, its status answered by the engine as the word.
    NxDlgChartInspect* Open(uint32_t status = 0) {
        AnswerStatus(status);
        NxDlgChartInspect* window = NxDlgChartInspect::Open("Main");
        EXPECT_NE(window, nullptr);
        // The window has to be active for setFocus to move the focus at once, which the tests that
        // pause scanning rely on.
        EXPECT_TRUE(ShowActive(window));
        return window;
    }
    // Both block queries get the same text, so the place shown does not depend on which of the two
    // is sent. The default "0_3 1" shows as "Block Id: 3".
    void AnswerStatus(uint32_t status, const std::string& block = "0_3 1") {
        Answer({{"&Main ?BITSTAT .", {0, std::to_string(status) + " "}},
                {"&Main BLOCK?", {0, block}},
                {"&Main SUSP.BLOCK?", {0, block}}});
    }
    static QString Text(NxDlgChartInspect* window, int id) { return Control<QLineEdit>(*window, id)->text(); }
    static std::vector<std::string> Fields(NxDlgChartInspect* window) {
        return {Text(window, NxDlgChartInspect::kStatusId).toStdString(),
                Text(window, NxDlgChartInspect::kModeId).toStdString(),
                Text(window, NxDlgChartInspect::kBreakpointsId).toStdString(),
                Text(window, NxDlgChartInspect::kPausedAtId).toStdString()};
    }
    static NxUpDownControl* Spin(NxDlgChartInspect* window, int id) { return Control<NxUpDownControl>(*window, id); }
    static QColor Background(NxDlgChartInspect* window, int id) {
        return Control(*window, id)->palette().color(QPalette::Base);
    }
    static QPushButton* Apply(NxDlgChartInspect* window) {
        return Control<QPushButton>(*window, NxDlgChartInspect::kApplyId);
    }
};

TEST_F(ChartInspectTest, TheStatusWordShowsAsTheFourFields) {
    struct Row {
        const char* name;
        uint32_t status;
        std::vector<std::string> fields;
    };
    // The bits add up: 0x01 running, 0x02 suspended, 0x04 stepping, 0x08 breakpoints, 0x20
    // pending. So 0x21 is pending and running and reads Pending, and 0x15 is running and stepping
    // plus 0x10 and still reads Step On. A block is shown only for the rows with the suspended or
    // the stepping bit; the others show a single blank.
    const Row rows[] = {
        {"stopped", 0x00, {"Stopped", "Step Off", "Break Off", " "}},
        {"pendingWinsOverTheOthers", 0x21, {"Pending", "Step Off", "Break Off", " "}},
        {"suspendedWinsOverRunning", 0x03, {"Suspended", "Step Off", "Break Off", "Block Id: 3"}},
        {"runningWithBreakpoints", 0x09, {"Running", "Step Off", "Break On", " "}},
        {"steppingWithoutAWindowIsStepOn", 0x15, {"Running", "Step On", "Break Off", "Block Id: 3"}},
    };
    NxDlgChartInspect* window = Open();
    EXPECT_EQ(window->windowTitle(), "\"Main\" - View Chart (scanning)");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AnswerStatus(row.status);
        ASSERT_TRUE(Serve(window));
        EXPECT_EQ(Fields(window), row.fields);
        EXPECT_EQ(window->GetInspectName(), "Main") << "named again for the next record";
    }
    AnswerStatus(0x01);
    ASSERT_TRUE(Serve(window));
    WriteSnapshot(window, "ChartInspect-Running");
    AnswerStatus(0x17);
    ASSERT_TRUE(Serve(window));
    WriteSnapshot(window, "ChartInspect-Suspended");
}

TEST_F(ChartInspectTest, ASpinMovedWhileScanningIsOverwrittenByTheNextDifferingRecord) {
    NxDlgChartInspect* window = Open(0x01);
    ASSERT_TRUE(Serve(window));
    // Scanning was not paused first, so the spin changes the text without marking a change.
    Spin(window, NxDlgChartInspect::kStatusSpinId)->Step(-1);
    EXPECT_EQ(Text(window, NxDlgChartInspect::kStatusId), "Suspended");
    EXPECT_FALSE(Apply(window)->isEnabled()) << "scanning: no change is marked";
    EXPECT_NE(Background(window, NxDlgChartInspect::kStatusId), kMagenta);
    // A record is written to the fields only when it differs from the one before. Running after
    // running leaves the text at Suspended; the stopped record below replaces it.
    ASSERT_TRUE(Serve(window));
    EXPECT_EQ(Text(window, NxDlgChartInspect::kStatusId), "Suspended") << "the same record writes nothing";
    AnswerStatus(0x00);
    ASSERT_TRUE(Serve(window));
    EXPECT_EQ(Text(window, NxDlgChartInspect::kStatusId), "Stopped");
}

TEST_F(ChartInspectTest, StepAutoIsSkippedWithoutTheChartsWindow) {
    NxDlgChartInspect* window = Open(0x01);
    ASSERT_TRUE(Serve(window));
    NxUpDownControl* mode = Spin(window, NxDlgChartInspect::kModeSpinId);
    mode->Step(-1); // from Step Off round to Step Auto
    EXPECT_EQ(Text(window, NxDlgChartInspect::kModeId), "Step On");
    // The spin wrapped to Step Auto and went one further in the same direction, which ends at
    // position 2, Step On.
    EXPECT_EQ(mode->Position(), 2);
    mode->Step(1); // up to Step Auto after Step On
    EXPECT_EQ(Text(window, NxDlgChartInspect::kModeId), "Step Off");
}

TEST_F(ChartInspectTest, EditingPausesMarksTheFieldAndApplySendsInOrder) {
    NxDlgChartInspect* window = Open(0x01);
    ASSERT_TRUE(Serve(window));
    // The focus in a field pauses the scan, so the spin steps that follow count as edits.
    Control(*window, NxDlgChartInspect::kStatusId)->setFocus();
    EXPECT_EQ(window->windowTitle(), "\"Main\" - View Chart (NOT SCANNING)");
    EXPECT_FALSE(window->IsScanning());
    Spin(window, NxDlgChartInspect::kStatusSpinId)->Step(-1);
    EXPECT_EQ(Background(window, NxDlgChartInspect::kStatusId), kMagenta);
    EXPECT_TRUE(Apply(window)->isEnabled());
    Control(*window, NxDlgChartInspect::kModeId)->setFocus();
    Spin(window, NxDlgChartInspect::kModeSpinId)->Step(1);
    Control(*window, NxDlgChartInspect::kBreakpointsId)->setFocus();
    Spin(window, NxDlgChartInspect::kBreakpointsSpinId)->Step(1);
    EXPECT_FALSE(window->IsScanning()) << "from field to field stays paused";
    WriteSnapshot(window, "ChartInspect-Edited");
    // If moving to Apply resumed the scan, a record could overwrite the edits before the click.
    Apply(window)->setFocus();
    EXPECT_FALSE(window->IsScanning()) << "the focus on Apply stays paused";

    // Drops the requests made so far, so that the list below holds Apply's commands alone.
    m_engine.ClearRequests();
    QTest::mouseClick(Apply(window), Qt::LeftButton);
    // The fields were edited as status, mode, breakpoints but are sent the other way round, so the
    // debug settings reach the engine before the chart is suspended.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"&Main BREAKON", "&Main STEPON", "&Main SUSP.T DROP "}));
    EXPECT_TRUE(window->IsScanning());
    EXPECT_FALSE(Apply(window)->isEnabled());
    // 0x0F is 0x01 + 0x02 + 0x04 + 0x08, the state the three commands asked for. It is scripted
    // only now because it clears the recorded commands.
    AnswerStatus(0x0F);
    ASSERT_TRUE(Serve(window));
    EXPECT_EQ(Fields(window), (std::vector<std::string>{"Suspended", "Step On", "Break On", "Block Id: 3"}));
    EXPECT_NE(Background(window, NxDlgChartInspect::kStatusId), kMagenta);
}

TEST_F(ChartInspectTest, ApplyBeforeTheFirstRecordSendsNothingForRunning) {
    NxDlgChartInspect* window = Open();
    Control(*window, NxDlgChartInspect::kStatusId)->setFocus();
    Spin(window, NxDlgChartInspect::kStatusSpinId)->Step(-1); // Stopped round to Running
    EXPECT_EQ(Text(window, NxDlgChartInspect::kStatusId), "Running");
    m_engine.ClearRequests();
    // Choosing Running sends no command here, whereas Suspended and Stopped each send one in the
    // neighbouring tests.
    window->OnApply();
    EXPECT_TRUE(Commands().empty()) << ::testing::PrintToString(Commands());
}

TEST_F(ChartInspectTest, APendingChartOffersPendingAndStoppedOnly) {
    NxDlgChartInspect* window = Open(0x21);
    ASSERT_TRUE(Serve(window));
    // Both ranges share one numbering: Pending 1, Stopped 2, Suspended 3, Running 4. A pending
    // chart gets 1 to 2 and after Stopped is applied 2 to 4, so Pending can then no longer be
    // chosen.
    NxUpDownControl* status = Spin(window, NxDlgChartInspect::kStatusSpinId);
    EXPECT_EQ(status->Lowest(), 1);
    EXPECT_EQ(status->Highest(), 2);
    EXPECT_FALSE(Control(*window, NxDlgChartInspect::kModeSpinId)->isEnabled());
    EXPECT_FALSE(Control(*window, NxDlgChartInspect::kBreakpointsSpinId)->isEnabled());
    WriteSnapshot(window, "ChartInspect-Pending");

    Control(*window, NxDlgChartInspect::kStatusId)->setFocus();
    status->Step(1);
    EXPECT_EQ(Text(window, NxDlgChartInspect::kStatusId), "Stopped");
    m_engine.ClearRequests();
    window->OnApply();
    EXPECT_EQ(Commands(), std::vector<std::string>{"&Main STOP.T "});
    // The range changes with Apply itself, before a new record arrives; the other two spins are
    // checked after the next record.
    EXPECT_EQ(status->Lowest(), 2);
    EXPECT_EQ(status->Highest(), 4);
    AnswerStatus(0x00);
    ASSERT_TRUE(Serve(window));
    EXPECT_TRUE(Control(*window, NxDlgChartInspect::kModeSpinId)->isEnabled());
    WriteSnapshot(window, "ChartInspect-Stopped");
}

TEST_F(ChartInspectTest, AnUnknownChartOpensNothingAndTheEngineClosesTheWindow) {
    EXPECT_EQ(NxDlgChartInspect::Open("Nowhere"), nullptr);
    // A QPointer turns null when its window is deleted, so it tells deletion from mere closing.
    QPointer<NxDlgChartInspect> window = Open();
    // An inspection event without a record makes the window close. The deletion is deferred and
    // needs DeleteClosed, as no event loop runs here.
    NxPostDebugEvent(window, WM_DEBUG_INSPECT_VALUES, 0, 0);
    QCoreApplication::sendPostedEvents();
    DeleteClosed();
    EXPECT_TRUE(window.isNull());
}

} // namespace
