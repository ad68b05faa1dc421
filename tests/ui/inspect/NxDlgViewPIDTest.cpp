// The one-page PID loop view against the fake control engine: ranges, the values and their
// colours, statuses, pausing, and what Apply sends.

#include "PidViewTestSupport.h"

#include "ui/controls/NxUpDownControl.h"
#include "ui/inspect/NxDlgViewPID.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <limits>

namespace {

using F = PidRecord::Field;
using Dlg = NxDlgViewPID;
using namespace NxPidView;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A good record: automatic in the engine, manual in the unit, the unit's input out of range.
PidRecord GoodRecord() {
    // Both fills the engine's IVAL column and the unit's XVAL column alike, so the single-column
    // calls have to come after it to make the two differ. For example input starts as 50 in both,
    // then XVAL becomes 110.
    PidRecord record;
    record.CommEnabled(true).Both(F::input, 50).Both(F::setpoint, 60).Both(F::output, 20).Both(F::gain, 2);
    record.Both(F::tuneI, 0.25f).Both(F::tuneD, 0).Both(F::maxChange, 5).Both(F::scanTime, 0.5f);
    record.Both(F::lowerClamp, 1).Both(F::upperClamp, 49).IvalInt(F::mode, 1).XvalInt(F::mode, 0);
    record.Ival(F::clampLowOrUnder, 0).Ival(F::clampHighOrOver, 100);
    // 110 lies above the 103.125 limit the tests expect, and the setpoint is not a number, so one
    // record gives both reasons for orange. Plotted gets the same pair, since the plot's values
    // are separate bytes of the record.
    record.Xval(F::input, 110).Xval(F::setpoint, kNaN).Plotted(110, kNaN);
    return record;
}

// Opens the view through Inspect, as a caller would, and drives it by control id. Tests usually
// script the engine's record, open the window, let the engine serve it, and then read texts and
// colours back from the controls.
class ViewPidTest : public PidViewTest {
protected:
    // Inspect runs on a local copy that is gone when this returns, so the window outlives the loop
    // it was opened from. An ASSERT cannot be used in a function that returns a value, so callers
    // check for null themselves.
    Dlg* Open(const NxPidLoop& loop) {
        NxPidLoop copy = loop;
        auto* window = dynamic_cast<Dlg*>(copy.Inspect());
        EXPECT_NE(window, nullptr);
        return window;
    }
    // The answer is scripted before the window opens, so the first request already finds the
    // record. On return the fields show that record.
    Dlg* OpenServed(const PidRecord& record) {
        AnswerRecord(record);
        Dlg* window = Open(MakeLoop(NxPidLoop::kOlderKind));
        EXPECT_TRUE(Serve(window));
        return window;
    }
    // Focus decides whether the view scans, so pending events are handled here before a caller
    // looks at the scanning state.
    static void Focus(Dlg* window, int id) {
        QWidget* control = FindControl(window, id);
        control->setFocus();
        QApplication::processEvents();
    }
    // Sends real key strokes, because QLineEdit reports textEdited for typing but not for setText.
    // Selecting everything first makes the keys replace the served value instead of adding to it.
    static void Type(Dlg* window, int id, const char* text) {
        Focus(window, id);
        QLineEdit* field = Field(*window, id);
        field->selectAll();
        QTest::keyClicks(field, text);
    }
};

TEST_F(ViewPidTest, RangesNamesAndTheFirstRecord) {
    Dlg* window = OpenServed(GoodRecord());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "\"Loop1\" - View PID Loop (scanning)");
    // These limits decide the colours below: the engine's 50 lies inside them and stays plain,
    // while the unit's 110 exceeds 103.125 and turns orange.
    EXPECT_FLOAT_EQ(window->ValidInputLow(), -3.125f);
    EXPECT_FLOAT_EQ(window->ValidInputHigh(), 103.125f);
    EXPECT_EQ(Text(*window, 3702), "TankLevel");
    EXPECT_EQ(Text(*window, 3703), "Valve");
    EXPECT_EQ(Text(*window, 3704), "Host");
    EXPECT_EQ(Control<QLabel>(*window, Dlg::kRangeTextId)->text(), "(0.500 to 50.000)");
    EXPECT_TRUE(Field(*window, 3732)->isHidden()) << "input clamps only for a host input";
    // The setpoint clamps come from the record's clampHighOrOver and clampLowOrUnder, set to 100
    // and 0 in the engine's column.
    EXPECT_EQ(Text(*window, 3729), "100");
    EXPECT_EQ(Text(*window, 3728), "0");

    EXPECT_EQ(Text(*window, 3709), "50");
    EXPECT_EQ(Colour(*window, 3709), WindowColour());
    EXPECT_EQ(Text(*window, 3718), "110");
    EXPECT_EQ(Colour(*window, 3718), kOrange) << "beyond the valid range";
    EXPECT_EQ(Colour(*window, 3720), kOrange) << "not a number";
    EXPECT_EQ(Text(*window, 3713), "0.25");
    EXPECT_EQ(Text(*window, 3726), "1");
    EXPECT_EQ(Text(*window, 3727), "49");
    EXPECT_EQ(Text(*window, Dlg::kModeIvalId), "Automatic");
    EXPECT_EQ(Colour(*window, Dlg::kModeIvalId), kGreen);
    EXPECT_EQ(Text(*window, Dlg::kModeXvalId), "Manual");
    EXPECT_EQ(Colour(*window, Dlg::kModeXvalId), kYellow);
    EXPECT_EQ(Text(*window, Dlg::kCommId), "Yes");
    EXPECT_EQ(Text(*window, Dlg::kErrorId), "No error.");
    EXPECT_EQ(Colour(*window, Dlg::kErrorId), ButtonFaceColour());
    EXPECT_EQ(Commands().front(), "|Loop1 PID@P");

    // The plot draws the unit's input, copied into the stored record.
    EXPECT_EQ(window->Plot()->Plot().Points(window->Plot()->InputTrace()).size(), 1u);
    EXPECT_FLOAT_EQ(FloatAt(window->StoredRecord(), kPlotInput), 110.0f);

    // An equal record changes nothing on screen.
    Field(*window, 3712)->setText("zz");
    ASSERT_TRUE(Serve(window));
    EXPECT_EQ(Text(*window, 3712), "zz");
    // The stored record's plot bytes were replaced after the comparison: a record whose plot
    // bytes hold something else differs.
    PidRecord moved = GoodRecord();
    // Only the plotted input differs, 111 against 110, yet the gain field returns to 2. One
    // differing byte is enough to rewrite the fields, including those whose values are the same.
    moved.Plotted(111, kNaN);
    AnswerRecord(moved);
    ASSERT_TRUE(Serve(window));
    EXPECT_EQ(Text(*window, 3712), "2");
    window->show();
    WriteSnapshot(window, "ViewPid");
}

// A loop parameter of a subroutine (id -5) whose window has chosen the chart "Pump" (id 1):
// the view shows the loop the call passes under the parameter's name, with the passed loop's
// points, not the parameter's own (a host input).
TEST_F(ViewPidTest, AParameterShowsTheLoopTheChosenChartPassesAndWatchesIt) {
    // The Add Watch Entry runs, recorded.
    struct WatchHooks : QtDebugUiHooks {
        // Stands in for the dialog and keeps only the name and id of the item it is handed, which
        // is enough to tell the passed loop from the parameter.
        int RunAddWatchDialog(const NxLumenItem& item, const NxLumenString&, int) override {
            m_watched.emplace_back(item.GetName(), item.GetId());
            return 2;
        }
        std::vector<std::pair<std::string, int>> m_watched;
    };
    // The application takes ownership of the hooks; the plain pointer is kept only to read what
    // was recorded.
    auto* hooks = &m_app.GetUiHooks().SetDebug(std::make_unique<WatchHooks>());
    NxPidLoop passed = MakeLoop(NxPidLoop::kOlderKind);
    // The passed loop has to be in the database before a window opens, because the chart choice
    // refers to it by the name \"Loop1\".
    ASSERT_EQ(Db().AddItem(passed, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    NxPidLoop loop = MakeLoop(NxPidLoop::kOlderKind, -3, "pLoop");
    // A host input makes the parameter differ visibly from the passed loop: if the view read the
    // parameter's own source, field 3702 would show \"Host\" and not \"TankLevel\".
    loop.SetInputHost(10);
    loop.SetOwningDocumentId(-5);
    ForEachChartChoice<Dlg>(
        NxTypeMask(0, NxPidLoop::kOlderKind, 0, 0, 0), "Loop1",
        [&] {
            NxPidLoop copy = loop;
            return dynamic_cast<Dlg*>(copy.Inspect());
        },
        [&](Dlg& window) {
            // Watch adds the loop the call passes: the watch window holds strategy items.
            hooks->m_watched.clear();
            Control<QPushButton>(window, Dlg::kWatchId)->click();
            EXPECT_EQ(hooks->m_watched,
                      (std::vector<std::pair<std::string, int>>{{"Loop1", passed.GetId()}}));
            EXPECT_EQ(Text(window, Dlg::kNameId), "pLoop");
            EXPECT_TRUE(window.windowTitle().startsWith("\"pLoop\" - View PID Loop"))
                << window.windowTitle().toStdString();
            EXPECT_EQ(Text(window, 3702), "TankLevel") << "the passed loop's input";
            EXPECT_EQ(Text(window, 3703), "Valve");
            EXPECT_FLOAT_EQ(window.ValidInputHigh(), 103.125f) << "the passed input's range";
            // The window's item is still the parameter, with its own id and owning document. Only
            // the displayed points, the range and the watched item come from the passed loop.
            EXPECT_EQ(window.Item().GetId(), -3);
            EXPECT_EQ(window.Item().GetOwningDocumentId(), -5);
        });
}

TEST_F(ViewPidTest, StatusesKeepOrDashTheColumns) {
    Dlg* window = OpenServed(GoodRecord());
    ASSERT_TRUE(window);
    PidRecord failed = GoodRecord();
    // Gain 3 differs from the served 2, so the test can tell an updated IVAL column from one left
    // alone. Communication is switched off to show that this field is refreshed under status -18
    // too.
    failed.Status(-18).CommEnabled(false).Ival(F::gain, 3);
    AnswerRecord(failed);
    ASSERT_TRUE(Serve(window));
    EXPECT_EQ(Text(*window, 3712), "3") << "IVAL updated";
    EXPECT_EQ(Text(*window, Dlg::kCommId), "No");
    EXPECT_EQ(Colour(*window, Dlg::kCommId), kRed);
    EXPECT_EQ(Text(*window, 3721), Dlg::kDashes);
    EXPECT_FALSE(Field(*window, 3721)->isEnabled());
    EXPECT_EQ(Text(*window, Dlg::kErrorId), "The I/O unit did not answer the control engine.");
    EXPECT_EQ(Colour(*window, Dlg::kErrorId), kRed);
    // A failed read also ends the input trace with a gap, so the line does not run on across the
    // time without an answer.
    const auto& input = window->Plot()->Plot().Points(window->Plot()->InputTrace());
    EXPECT_EQ(input.back().flag, NxPlotControl::PointFlag::gap);

    // Another status keeps the IVAL column and the communication field.
    PidRecord other = failed;
    // Gain 4 and communication on are both new in this record, so the old \"3\" and \"No\" can
    // remain only if the view ignores them for status -5.
    other.Status(-5).CommEnabled(true).Ival(F::gain, 4);
    AnswerRecord(other);
    ASSERT_TRUE(Serve(window));
    EXPECT_EQ(Text(*window, 3712), "3");
    EXPECT_EQ(Text(*window, Dlg::kCommId), "No");
    window->show();
    WriteSnapshot(window, "ViewPidStatus18");
}

TEST_F(ViewPidTest, FocusPausesAndTabbingBetweenValuesStaysPaused) {
    Dlg* window = OpenServed(GoodRecord());
    // The window has to be active as well as visible, since Qt gives keyboard focus only to
    // controls of the active window.
    ASSERT_TRUE(window && ShowActive(window));
    Focus(window, 3709);
    EXPECT_FALSE(window->IsScanning());
    EXPECT_EQ(window->windowTitle(), "\"Loop1\" - View PID Loop (NOT SCANNING)");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    const int next = ControlIdOf(QApplication::focusWidget());
    // Which field comes next is left open; it only has to be another value field, with an id from
    // 3708 to 3725. Moving between such fields must not resume scanning in passing.
    EXPECT_TRUE(next > 3707 && next <= 3725) << next;
    EXPECT_FALSE(window->IsScanning());
    // Leaving the value fields for the OK button is what starts scanning again.
    Focus(window, NxLumenDialog::kOkId);
    EXPECT_TRUE(window->IsScanning());
}

TEST_F(ViewPidTest, ApplySendsTheModePacketAndTheIvalText) {
    Dlg* window = OpenServed(GoodRecord());
    ASSERT_TRUE(window && ShowActive(window));
    // The unit's mode to automatic, alone.
    Control<NxUpDownControl>(*window, Dlg::kModeXvalSpinId)->Step(1);
    EXPECT_EQ(Text(*window, Dlg::kModeXvalId), "Automatic");
    EXPECT_EQ(Colour(*window, Dlg::kModeXvalId), kMagenta);
    EXPECT_TRUE(Control<QPushButton>(*window, Dlg::kApplyId)->isEnabled());
    // Drops the requests made while scanning, so that what is compared afterwards was caused by
    // Apply.
    m_engine.ClearRequests();
    window->OnApply();
    EXPECT_EQ(
        BinaryAfter("|Loop1 PID!K \r"),
        std::vector<std::string>{Bytes({0, 0, 14, 0, 2, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})});
    EXPECT_TRUE(BinaryAfter("").size() == 1u) << "no IVAL text";
    EXPECT_TRUE(window->IsScanning());

    // Integral 0.5 and gain 1.25 of the engine.
    ASSERT_TRUE(Serve(window));
    Type(window, 3713, "0.5");
    Type(window, 3712, "1.25");
    EXPECT_EQ(Colour(*window, 3712), kMagenta);
    m_engine.ClearRequests();
    window->OnApply();
    // Both edits travel in a single command, integral ahead of gain, each with six decimals. The
    // other fields keep their served values and are not sent.
    EXPECT_EQ(Commands(), std::vector<std::string>{"0.500000 1.250000  48.. |Loop1 IN.!PID \r"});
}

TEST_F(ViewPidTest, TheEngineModeSpinPausesAndApplySendsTheModeAlone) {
    Dlg* window = OpenServed(GoodRecord());
    ASSERT_TRUE(window && ShowActive(window));
    ASSERT_EQ(Text(*window, Dlg::kModeIvalId), "Automatic");
    // One step down takes the engine's mode from 1, Automatic, to 0, Manual. The spin alone pauses
    // scanning, without any value field having the focus.
    Control<NxUpDownControl>(*window, Dlg::kModeIvalSpinId)->Step(-1);
    EXPECT_FALSE(window->IsScanning());
    EXPECT_EQ(Text(*window, Dlg::kModeIvalId), "Manual");
    EXPECT_EQ(Colour(*window, Dlg::kModeIvalId), kMagenta);
    EXPECT_TRUE(Control<QPushButton>(*window, Dlg::kApplyId)->isEnabled());
    m_engine.ClearRequests();
    window->OnApply();
    // The leading 0 is the new mode. Unlike the unit's mode, which goes out as a binary packet,
    // the engine's goes as text.
    EXPECT_EQ(Commands(), std::vector<std::string>{"0  131072.. |Loop1 IN.!PID \r"});
    EXPECT_TRUE(window->IsScanning());
}

TEST_F(ViewPidTest, ABadStatusSendsOnlyTheEnableAndAFailingFieldSendsNothing) {
    PidRecord failed = GoodRecord();
    // Only the status differs from the good record, so communication is still on and the step
    // below turns it to \"No\".
    failed.Status(-18);
    Dlg* window = OpenServed(failed);
    ASSERT_TRUE(window && ShowActive(window));
    Control<NxUpDownControl>(*window, Dlg::kCommSpinId)->Step(1);
    EXPECT_EQ(Text(*window, Dlg::kCommId), "No");
    m_engine.ClearRequests();
    window->OnApply();
    EXPECT_EQ(BinaryAfter("|Loop1 PID!K \r"),
              std::vector<std::string>{Bytes({0, 0, 10, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0})});

    // A good status is needed for the second half, because the unit's fields are dashed and
    // disabled under -18.
    AnswerRecord(GoodRecord());
    ASSERT_TRUE(Serve(window));
    // This edit is valid on its own. It is there to show that one failing field holds back the
    // whole Apply, not just itself.
    Type(window, 3713, "0.5");
    Type(window, 3721, "99999"); // the unit's gain: beyond 32767
    m_engine.ClearRequests();
    window->OnApply();
    EXPECT_TRUE(Commands().empty());
    // After the refusal the view stays paused, so the typed texts are not overwritten, and the
    // focus goes to the field to correct.
    EXPECT_FALSE(window->IsScanning());
    EXPECT_EQ(ControlIdOf(QApplication::focusWidget()), 3721);
}

TEST_F(ViewPidTest, AHostInputShowsItsClampsAsTheValidRange) {
    NxPidLoop loop = MakeLoop(NxPidLoop::kOlderKind);
    // With a host input there is no point to take a range from, so the loop's own limits, -5 and
    // 95, serve as the valid range without any widening.
    loop.SetInputHost(0);
    loop.m_fInputLowerLimit = -5;
    loop.m_fInputUpperLimit = 95;
    AnswerRecord(GoodRecord());
    Dlg* window = Open(loop);
    ASSERT_TRUE(window && Serve(window));
    window->show();
    EXPECT_FALSE(Field(*window, 3732)->isHidden());
    EXPECT_EQ(Text(*window, 3732), "-5");
    EXPECT_EQ(Text(*window, 3733), "95");
    EXPECT_EQ(Text(*window, 3702), "Host");
    EXPECT_FLOAT_EQ(window->ValidInputLow(), -5.0f);
    EXPECT_FLOAT_EQ(window->ValidInputHigh(), 95.0f);
}

TEST_F(ViewPidTest, AModuleRangeWithoutWidthLeavesTheScaledRange) {
    auto module = std::make_unique<NxAnalogModuleDefinition>();
    // The definition has to be in the list before the window opens, since the range is worked out
    // on opening; no record is served in this test.
    ASSERT_EQ(module->ParseRecordLine("0x0C;8;2;0;FFFFFFFF;0;AM: flat;mA;3.5;4;4;20.5;4;F;0;0;0;0;0;mA"), 1);
    m_app.GetDefinitionLists().m_AnalogInputs.Add(std::move(module));
    AddPoint(12, "Flat", 0x1, 0, 100, 8);
    NxPidLoop loop = MakeLoop(NxPidLoop::kOlderKind);
    loop.SetInputItem(PidSourceKind::Point, 12);
    Dlg* window = Open(loop);
    ASSERT_TRUE(window);
    // The limits are exactly the 0 and 100 given to the point, with no margin beyond them as in
    // the first test.
    EXPECT_FLOAT_EQ(window->ValidInputLow(), 0.0f);
    EXPECT_FLOAT_EQ(window->ValidInputHigh(), 100.0f);
}

TEST_F(ViewPidTest, EachValueFieldHasThePopUpHelpOfItsRow) {
    Dlg* window = Open(MakeLoop(NxPidLoop::kOlderKind));
    ASSERT_TRUE(window);
    // A help id of 0 means the control has no pop-up help. The name of each row is printed on
    // failure, since the ids alone say little.
    const struct {
        const char* name;
        int controlId;
        int helpId;
    } rows[] = {
        {"name", Dlg::kNameId, 17002},       {"setpointSource", 3704, 17005},
        {"error", Dlg::kErrorId, 17006},     {"enableComm", Dlg::kCommId, 17007},
        {"scanRateIval", 3708, 17008},       {"modeXval", Dlg::kModeXvalId, 17025},
        {"setpointUpperClamp", 3729, 17029}, {"inputLowerClampHasNone", 3732, 0},
        {"applyHasNone", Dlg::kApplyId, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(window->GetControlHelpId(row.controlId), row.helpId) << row.name;
}

TEST_F(ViewPidTest, PictureWithAPlotOfTwoHundredSamples) {
    // Past the opening nothing is compared here; the result is a picture to look at.
    Dlg* window = OpenServed(GoodRecord());
    ASSERT_TRUE(window);
    window->show();
    FillPlot(*window->Plot());
    window->Plot()->Plot().Sync();
    WriteSnapshot(window, "ViewPidPlot");
}

} // namespace
