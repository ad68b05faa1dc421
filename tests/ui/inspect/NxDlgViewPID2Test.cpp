// The tabbed PID loop view against the fake control engine: tabs and details, the main page's
// values and colours, Apply, Save Tuning and the restore after a minimise.

#include "PidViewTestSupport.h"

#include "ui/controls/NxUpDownControl.h"
#include "ui/inspect/NxDlgViewPID2.h"
#include "ui/inspect/NxDlgViewPidPages.h"
#include "ui/inspect/NxPidCalculationText.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

namespace {

using F = PidRecord::Field;
using Dlg = NxDlgViewPID2;
using namespace NxPidView;

// A good record of a loop in automatic mode whose input (120) lies above its range 0 to 100.
PidRecord GoodRecord() {
    // Both sets the IVAL and XVAL of a field, Xval and Ival one of them. Most values differ from
    // each other, so a control that shows the wrong field is noticed.
    PidRecord record;
    record.CommEnabled(true).Both(F::input, 120).Both(F::setpoint, 60).Both(F::output, 20).Both(F::gain, 2);
    record.Both(F::tuneI, 0.25f).Both(F::tuneD, 0.5f).Both(F::scanTime, 0.5f).Both(F::maxChange, 5);
    record.Both(F::minChange, 1).Both(F::feedForward, 3).Both(F::feedForwardGain, 0.75f);
    record.Both(F::clampLowOrUnder, 7)
        .Both(F::clampHighOrOver, 9)
        .Both(F::lowerClamp, 0)
        .Both(F::upperClamp, 50);
    // Status bit 0x2 reports the input above its range, in line with 120 against the limit 100.
    // Tests that need a new refresh change the scan count.
    record.Xval(F::inputLow, 0).Xval(F::inputHigh, 100).XvalInt(F::statusBits, 0x2).XvalInt(F::scanCount, 42);
    record.Plotted(120, 60);
    return record;
}

// The tests open a loop's view, let the fake engine answer its record request, and then read or
// edit the controls by id. Most call OpenServed; those that need to look at the view before its
// first record call Open and Serve themselves.
class ViewPid2Test : public PidViewTest {
protected:
    // The algorithm decides whether the view has a page for the calculation, so each test names
    // it.
    NxPidLoop NewerLoop(int algorithm) {
        NxPidLoop loop = MakeLoop(NxPidLoop::kNewerKind);
        loop.m_nAlgorithm = algorithm;
        return loop;
    }
    Dlg* Open(const NxPidLoop& loop) {
        // The caller's loop stays as it is: Inspect runs on a copy, which ends here while the
        // window lives on.
        NxPidLoop copy = loop;
        auto* window = dynamic_cast<Dlg*>(copy.Inspect());
        EXPECT_NE(window, nullptr);
        return window;
    }
    Dlg* OpenServed(const NxPidLoop& loop, const PidRecord& record) {
        // The answer has to be in place before Serve lets the view ask for its record.
        AnswerRecord(record);
        Dlg* window = Open(loop);
        if (window) {
            EXPECT_TRUE(Serve(window));
        }
        return window;
    }
    static void Focus(QWidget* window, int id) {
        FindControl(window, id)->setFocus();
        // Lets the focus events be handled, so that the pause they cause is in effect when the
        // caller goes on.
        QApplication::processEvents();
    }
    static void Type(QWidget* window, int id, const char* text) {
        // Focus comes first because it pauses the scan; selecting the text then makes the keys
        // replace the old value instead of adding to it.
        Focus(window, id);
        QLineEdit* field = Field(*window, id);
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    static QTabWidget* Tabs(const Dlg& window) { return Control<QTabWidget>(window, Dlg::kTabsId); }
    static QPushButton* SaveTuning(const Dlg& window) {
        return Control<QPushButton>(window, Dlg::kSaveTuningId);
    }
};

TEST_F(ViewPid2Test, TabsAndDetailsFollowTheLoop) {
    // Algorithms 0 and 9 get no calculation tab, hence four tabs and not five, yet the page object
    // exists for them too.
    for (int algorithm : {0, 9}) {
        Dlg* window = Open(NewerLoop(algorithm));
        ASSERT_TRUE(window);
        EXPECT_EQ(Tabs(*window)->count(), 4) << algorithm;
        EXPECT_TRUE(window->AlgorithmPage() != nullptr);
        window->close();
    }
    NxPidLoop loop = NewerLoop(6);
    loop.SetInputHost(12.5f);
    loop.SetOutputToHost();
    // 0x4 is the only option bit set, which leaves bit 0x2 clear for the checks on the
    // out-of-range outputs.
    loop.m_dwOptionMask = 0x4;
    Dlg* window = OpenServed(loop, GoodRecord());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "\"Loop1\" - View PID Loop (scanning)");
    ASSERT_EQ(Tabs(*window)->count(), 5);
    EXPECT_EQ(Tabs(*window)->tabText(4), "ISA Algorithm");
    EXPECT_EQ(window->minimumSize(), QSize(605, 570));
    EXPECT_EQ(Text(*window, 3754), "Host");
    // A host source or target has no item behind it, so the field beside the word "Host" is
    // hidden, here and for the output.
    EXPECT_TRUE(Field(*window, 3743)->isHidden());
    EXPECT_EQ(Text(*window, 1806), "12.5");
    EXPECT_EQ(Text(*window, 3746), "Host");
    EXPECT_TRUE(Field(*window, 3747)->isHidden());
    EXPECT_EQ(Text(*window, 3744), "Host");
    EXPECT_TRUE(Control<QCheckBox>(*window, 1857)->isChecked());
    // Option bit 0x2 clear: the out-of-range outputs are disabled, yet refreshed.
    EXPECT_FALSE(Field(*window, 1855)->isEnabled());
    EXPECT_EQ(Text(*window, 1855), "7");
    EXPECT_EQ(Text(*window, 1856), "9");
    // A host input: the plot draws the unit's input from the record.
    EXPECT_FLOAT_EQ(FloatAt(window->StoredRecord(), kPlotInput), 120.0f);
    // Larger than the minimum size checked above, to give the picture room.
    window->resize(700, 620);
    window->show();
    Tabs(*window)->setCurrentIndex(1);
    WriteSnapshot(window, "ViewPid2IoDetails");
}

TEST_F(ViewPid2Test, MainPageValuesColoursAndStatuses) {
    Dlg* window = OpenServed(NewerLoop(6), GoodRecord());
    ASSERT_TRUE(window);
    EXPECT_EQ(Text(*window, 3718), "120");
    EXPECT_EQ(Colour(*window, 3718), kOrange) << "status bit 0x2: over range";
    EXPECT_FALSE(Field(*window, 3718)->toolTip().isEmpty());
    EXPECT_EQ(Colour(*window, 3719), WindowColour()) << "option bit 0x2 clear: not forced";
    EXPECT_EQ(Colour(*window, 3720), WindowColour());
    EXPECT_EQ(Text(*window, 3739), "42");
    EXPECT_EQ(Text(*window, Dlg::kModeId), "Auto");
    EXPECT_EQ(Colour(*window, Dlg::kModeId), kGreen);
    EXPECT_EQ(Text(*window, Dlg::kErrorId), "None");
    EXPECT_EQ(Text(*window, 1845), "3");
    EXPECT_EQ(Text(*window, 3760), "2") << "the IVAL page";
    // The explanation is worked out from the XVAL half of the stored record, 192 bytes from kXval
    // on. The expected text comes from the same builder, with its line ends turned into the plain
    // newlines the page shows.
    const std::span<const uint8_t, 192> xval(window->StoredRecord().data() + kXval, 192);
    EXPECT_EQ(window->AlgorithmPage()->Explanation(),
              QString::fromStdString(*BuildPidCalculationText(6, xval)).replace("\r\n", "\n"));

    // The out-of-range input passes through "X" at every refresh.
    QSignalSpy texts(Field(*window, 3718), &QLineEdit::textChanged);
    for (int count : {43, 44}) {
        PidRecord next = GoodRecord();
        next.XvalInt(F::scanCount, count);
        AnswerRecord(next);
        ASSERT_TRUE(Serve(window));
    }
    ASSERT_EQ(texts.count(), 4);
    EXPECT_EQ(texts[0][0].toString(), "X");
    EXPECT_EQ(texts[1][0].toString(), "120");

    PidRecord notConnected = GoodRecord();
    // The record also carries a gain IVAL of 4, but with this error the gain field shows dashes
    // and is disabled, while the details page keeps its last values.
    notConnected.Status(-52).Ival(F::gain, 4);
    AnswerRecord(notConnected);
    ASSERT_TRUE(Serve(window));
    EXPECT_EQ(Text(*window, Dlg::kErrorId), "Control engine not connected to I/O unit");
    EXPECT_EQ(Colour(*window, Dlg::kErrorId), kRed);
    EXPECT_EQ(Text(*window, 3721), Dlg::kDashes);
    EXPECT_FALSE(Field(*window, 3721)->isEnabled());
    EXPECT_EQ(Text(*window, 1845), "3") << "the details keep their values";
    EXPECT_FALSE(SaveTuning(*window)->isEnabled());
}

TEST_F(ViewPid2Test, ApplyChecksTheChangeRangeAndSendsTheTable) {
    Dlg* window = OpenServed(NewerLoop(6), GoodRecord());
    ASSERT_TRUE(window && ShowActive(window));
    // The two fields are on this page, and a field on a hidden page could not take the focus that
    // pauses the scan.
    Tabs(*window)->setCurrentIndex(1);
    // Field 1823 is the maximum change and 1851 the minimum, so 1 and 2 put the minimum above the
    // maximum.
    Type(window, 1823, "1");
    Type(window, 1851, "2");
    EXPECT_FALSE(window->IsScanning());
    EXPECT_EQ(Colour(*window, 1851), kMagenta);
    // Forgets the polling so far, so that the commands checked below are those of Apply.
    m_engine.ClearRequests();
    m_messages->QueueAnswer(IDOK);
    window->OnApply();
    EXPECT_EQ(m_messages->Last().text,
              "The output's minimum change value must be less then the maximum value");
    EXPECT_TRUE(Commands().empty());

    // 0.5 is below the maximum of 1, so the same edit now passes the check.
    Type(window, 1851, "0.5");
    Control<NxUpDownControl>(*window, Dlg::kModeSpinId)->Step(-1); // Auto to Manual
    EXPECT_EQ(Text(*window, Dlg::kModeId), "Manual");
    window->OnApply();
    const float maxChange = 1, minChange = 0.5f;
    // The expected table is 26 bytes: 14 bytes ahead of the values, the maximum and then the
    // minimum as 4-byte floats in memory order, and 4 bytes for the mode. Fields that were not
    // edited do not appear as values.
    std::string values = Bytes({0, 0, 22, 0, 2, 1, 0, 3, 2, 0, 0, 0, 0, 0});
    values.append(reinterpret_cast<const char*>(&maxChange), 4);
    values.append(reinterpret_cast<const char*>(&minChange), 4);
    values += Bytes({1, 0, 0, 0});
    EXPECT_EQ(BinaryAfter("|Loop1 PID!K \r"), std::vector<std::string>{values});
    EXPECT_TRUE(window->IsScanning());
    EXPECT_FALSE(SaveTuning(*window)->isEnabled()) << "the stored record was cleared";
}

TEST_F(ViewPid2Test, TheEngineModeSpinPausesAndApplySendsTheModeAlone) {
    Dlg* window = OpenServed(NewerLoop(6), GoodRecord());
    ASSERT_TRUE(window && ShowActive(window));
    ASSERT_EQ(Text(*window, Dlg::kIvalModeId), "Auto");
    // This is the engine's own mode, the IVAL. A change to it goes out as a command of its own,
    // with no table behind it, unlike the mode on the other spin.
    Control<NxUpDownControl>(*window, Dlg::kIvalModeSpinId)->Step(-1);
    EXPECT_FALSE(window->IsScanning());
    EXPECT_EQ(Text(*window, Dlg::kIvalModeId), "Manual");
    EXPECT_EQ(Colour(*window, Dlg::kIvalModeId), kMagenta);
    EXPECT_TRUE(Control<QPushButton>(*window, Dlg::kApplyId)->isEnabled());
    m_engine.ClearRequests();
    window->OnApply();
    EXPECT_EQ(Commands(), std::vector<std::string>{"1  131072.. |Loop1 IN.!PID \r"});
    EXPECT_TRUE(window->IsScanning());
}

TEST_F(ViewPid2Test, SaveTuningWritesTheLiveValuesIntoTheStrategy) {
    NxPidLoop loop = NewerLoop(6);
    // Save Tuning updates the loop in the strategy, so the loop has to be stored first.
    ASSERT_EQ(Db().AddItem(loop, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    Dlg* window = Open(loop);
    ASSERT_TRUE(window);
    EXPECT_FALSE(SaveTuning(*window)->isEnabled()) << "no record yet";
    PidRecord record = GoodRecord();
    // Only the XVALs change here; the IVALs stay 5 and 1. Finding 2 and 1 in the loop afterwards
    // shows that the XVALs are saved. The minimum lies above the maximum, which Apply would refuse
    // but Save Tuning accepts.
    record.Xval(F::minChange, 2).Xval(F::maxChange, 1);
    AnswerRecord(record);
    ASSERT_TRUE(Serve(window));
    ASSERT_TRUE(SaveTuning(*window)->isEnabled());

    // The answer to the confirmation question; with No the stored gain must still be 0.
    m_messages->QueueAnswer(IDNO);
    window->OnSaveTuning();
    std::unique_ptr<NxLumenItem> stored;
    Db().FindItemById(stored, loop.GetId(), NxTypeMask(0, 0x4, 0, 0, 0), NxScopeStrategy, -1);
    ASSERT_TRUE(stored);
    EXPECT_FLOAT_EQ(static_cast<NxPidLoop&>(*stored).m_fGain, 0.0f) << "No saves nothing";

    m_messages->Clear();
    // Answers are used in order: Yes for the confirmation, OK for the message about the failed
    // save.
    m_messages->QueueAnswer(IDYES);
    m_messages->QueueAnswer(IDOK);
    window->OnSaveTuning();
    const std::vector<std::string> texts = m_messages->Texts();
    ASSERT_GE(texts.size(), 1u);
    EXPECT_NE(texts[0].find("Gain:\t\t\t\t2.000000\nTune I:\t\t\t\t0.250000\n"), std::string::npos)
        << texts[0];
    EXPECT_NE(texts[0].find("Output min change:\t\t\t2.000000\nOutput max change:\t\t1.000000\n"),
              std::string::npos);
    // Read again because the item found earlier is a copy from before the save.
    Db().FindItemById(stored, loop.GetId(), NxTypeMask(0, 0x4, 0, 0, 0), NxScopeStrategy, -1);
    const auto& tuned = static_cast<NxPidLoop&>(*stored);
    EXPECT_FLOAT_EQ(tuned.m_fGain, 2.0f);
    EXPECT_FLOAT_EQ(tuned.m_fTuneD, 0.5f);
    EXPECT_FLOAT_EQ(tuned.m_fMinOutputChange, 2.0f) << "saved as they are";
    EXPECT_FLOAT_EQ(tuned.m_fMaxOutputChange, 1.0f);
    EXPECT_FLOAT_EQ(tuned.m_fFeedFwdGain, 0.75f);
    // This strategy has no database file: the save fails and says so; the values stay updated.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1],
              "A problem occured while attempting to save the PID values to the strategy database.");
}

// The view of a loop parameter of a subroutine (id -3) whose window has chosen the chart "Pump":
// Save Tuning writes the live values into the loop the chart passes, not into the parameter, which
// no strategy item stands for.
TEST_F(ViewPid2Test, SaveTuningOfAParameterWritesTheLoopTheChartPasses) {
    NxPidLoop passed = NewerLoop(6);
    ASSERT_EQ(Db().AddItem(passed, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    auto subroutine = std::make_unique<CSubroutineDoc>(-5);
    // Describes the subroutine's first parameter as a loop, which is what gives the id -3 of the
    // parameter below its meaning. The debug chart 1 is the one whose call is looked up.
    auto description = std::make_unique<NxSubOperandDescription>();
    description->SetTypeMask(NxTypeMask(0, NxPidLoop::kNewerKind, 0, 0, 0));
    subroutine->GetParameters().AddTail(std::move(description));
    subroutine->SetDebugChartId(1);
    // The template takes over the document, so a plain pointer is kept to remove it at the end.
    CSubroutineDoc* document = subroutine.get();
    m_app.GetSubroutineTemplate().AddDocument(std::move(subroutine));
    // The first answer gives the name of the object the chart passes, "Loop1". The record itself
    // is then read under the parameter's name, "pLoop".
    Answer({{"PAUSE -3 0 &Pump LOCAL.PARAM Obj>Name .NAME CONTINUE", {0, "Loop1 "}},
            {"pLoop  PID@", {0, GoodRecord().Text()}}});
    NxPidLoop parameter = NewerLoop(6);
    parameter.SetId(-3);
    parameter.SetName("pLoop");
    parameter.SetOwningDocumentId(-5);
    Dlg* window = Open(parameter);
    ASSERT_TRUE(window);
    // On a failure the commands sent are printed, which shows where the exchange went another way
    // than the two answers expect.
    ASSERT_TRUE(Serve(window)) << ::testing::PrintToString(Commands());
    ASSERT_TRUE(SaveTuning(*window)->isEnabled());

    m_messages->Clear();
    m_messages->QueueAnswer(IDYES);
    m_messages->QueueAnswer(IDOK);
    window->OnSaveTuning();
    std::unique_ptr<NxLumenItem> stored;
    Db().FindItemById(stored, passed.GetId(), NxTypeMask(0, 0x4, 0, 0, 0), NxScopeStrategy, -1);
    ASSERT_TRUE(stored);
    const auto& tuned = static_cast<NxPidLoop&>(*stored);
    EXPECT_FLOAT_EQ(tuned.m_fGain, 2.0f);
    EXPECT_FLOAT_EQ(tuned.m_fTuneI, 0.25f);
    EXPECT_FLOAT_EQ(tuned.m_fFeedFwdGain, 0.75f);
    // Only tuning values are copied: the loop keeps its name and does not become "pLoop".
    EXPECT_EQ(tuned.GetName(), "Loop1");
    // The window is closed and deleted while the subroutine it belongs to still exists; the
    // document goes last.
    window->close();
    DeleteClosed();
    m_app.GetSubroutineTemplate().RemoveDocument(document);
}

TEST_F(ViewPid2Test, RestoringAMinimisedViewRefreshesWithoutPausing) {
    Dlg* window = OpenServed(NewerLoop(6), GoodRecord());
    ASSERT_TRUE(window && ShowActive(window));
    window->setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_TRUE(window->IsMinimized());
    // A text no record would produce, so that the "2" found later can only come from a new
    // refresh.
    Field(*window, 3721)->setText("zz");
    window->setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    EXPECT_FALSE(window->IsMinimized());
    EXPECT_FALSE(SaveTuning(*window)->isEnabled()) << "the stored record was cleared";
    // The focus coming back to a value field does not pause.
    Focus(window, 3721);
    EXPECT_TRUE(window->IsScanning());
    ASSERT_TRUE(Serve(window));
    EXPECT_EQ(Text(*window, 3721), "2");
    // The focus that came back with the restore was let through without a pause. Once the view has
    // been refreshed, focus acts as usual again.
    Focus(window, 3722);
    EXPECT_FALSE(window->IsScanning()) << "a later focus pauses";
}

TEST_F(ViewPid2Test, PictureWithAPlotOfTwoHundredSamples) {
    Dlg* window = OpenServed(NewerLoop(6), GoodRecord());
    ASSERT_TRUE(window);
    window->resize(700, 620);
    window->show();
    // The samples are put straight into the plot, so the picture does not need two hundred
    // refreshes.
    FillPlot(*window->Plot());
    window->Plot()->Plot().Sync();
    WriteSnapshot(window, "ViewPid2Plot");
    // Index 4 is the fifth tab, present because the loop uses algorithm 6; with algorithm 0 or 9
    // the tabs end at index 3.
    Tabs(*window)->setCurrentIndex(4);
    WriteSnapshot(window, "ViewPid2Algorithm");
}

} // namespace
