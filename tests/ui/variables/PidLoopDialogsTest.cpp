// The PID loop editors, offscreen: the newer form (NxDlgEditPID2) and the older form
// (NxDlgEditPID) on a unit with analog and digital points, their checks, and what OK and Cancel
// leave in the strategy.

#include "UnitDialogTestSupport.h"

#include "core/NxOwnedAs.h"
#include "items/pid/NxPidLoop.h"
#include "platform/text/NxFormat.h"
#include "ui/controls/NxBalloon.h"
#include "ui/hooks/QtStrategyUiHooks.h"
#include "ui/variables/NxDlgEditPID.h"
#include "ui/variables/NxDlgEditPID2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace unit_dialog_test;

namespace {

// Ids and channels run against the names: AI_B is 10 and AI_A is 11. A list sorted by name can
// thus be told from one in id or channel order.
constexpr int kAiB = 10; // AI_B: 0 to 100
constexpr int kAiA = 11; // AI_A: -10 to 10
constexpr int kAoB = 12; // AO_B: -5 to 5
constexpr int kAoA = 13; // AO_A: 0 to 100
// The newer form offers this point as an output next to the analog ones, while the older form
// leaves it out.
constexpr int kTpo = 20; // TPO: a time-proportional digital output

// The fixture gives the unit four analog points and one time-proportional output, and helpers to
// store, find and count loops. The newer form stores kind 0x4 and the older form 0x200; the
// helpers look with 0x204, so they find the loops of both.
class PidDialogsTest : public UnitDialogTest {
protected:
    void SetUp() override {
        // The base class goes first, since the points below are added to what it sets up.
        UnitDialogTest::SetUp();
        // The arguments are kind, id, name, channel and the low and high ends of the range. Many
        // limits in the tests below are derived from these ranges.
        AddAnalog(AnalogInput(), kAiB, "AI_B", 0, 0.0f, 100.0f);
        AddAnalog(AnalogInput(), kAiA, "AI_A", 1, -10.0f, 10.0f);
        AddAnalog(AnalogOutput(), kAoB, "AO_B", 2, -5.0f, 5.0f);
        AddAnalog(AnalogOutput(), kAoA, "AO_A", 3, 0.0f, 100.0f);
        AddDigital(TpoOutput(), kTpo, "TPO", 8);
    }

    // Names no loop id, as there is none yet; after a successful OK the new id is read from the
    // dialog's GetEdit().
    static NxPidLoopEdit Adding(NxIoUnitChangeNotify* notify = nullptr) {
        NxPidLoopEdit edit;
        edit.m_bNew = 1;
        edit.m_nUnitId = kUnitId;
        edit.m_byPIDIndex = 2;
        edit.m_pNotify = notify;
        return edit;
    }
    // Leaves m_bNew alone, so the loop id decides what is edited.
    static NxPidLoopEdit Editing(int loopId) {
        NxPidLoopEdit edit;
        edit.m_nUnitId = kUnitId;
        edit.m_byPIDIndex = 2;
        edit.m_nLoopId = loopId;
        return edit;
    }
    // A stored loop of the kind on the unit: input AI_A, host setpoint, output AO_A, 0 to 100.
    void StoreLoop(int id, const char* name, uint32_t kind) {
        NxPidLoop loop;
        loop.SetId(id);
        loop.SetName(name);
        loop.SetDescription("Tank");
        loop.SetTypeMask(W1(kind));
        loop.SetUnitId(kUnitId);
        loop.SetPIDIndex(2);
        loop.SetInputItem(PidSourceKind::Point, kAiA);
        loop.SetSetpointHost(5.0f);
        loop.SetOutputPoint(kAoA, AnalogOutput());
        loop.m_fInputLowerLimit = -10.0f;
        loop.m_fInputUpperLimit = 10.0f;
        // The same limits as the older form's setpoint defaults.
        loop.m_fSetpointLowerLimit = -32768.0f;
        loop.m_fSetpointUpperLimit = 32767.0f;
        loop.m_fOutputLowerLimit = 0.0f;
        loop.m_fOutputUpperLimit = 100.0f;
        // Exactly the span of AO_A, 0 to 100, and so the largest change the older form accepts for
        // that output.
        loop.m_fMaxOutputChange = 100.0f;
        // The scan rate is held twice, in seconds and in milliseconds, and the two must agree: 1.0
        // and 1000.
        loop.m_fScanRate = 1.0f;
        loop.m_dwScanRate = 1000;
        loop.m_fGain = 1.0f;
        loop.m_nAlgorithm = 5;
        Store(loop);
        // Tells the database about an id that was picked by hand, so that the ids it gives to
        // later loops do not run into it.
        ASSERT_EQ(Database().SetNextItemId(id, W1(0x204), NxScopeStrategy, -1), 1);
    }
    // The caller owns the loop it gets. To change a stored loop, a test writes the object back
    // with UpdateItem.
    std::unique_ptr<NxPidLoop> Loop(int id) {
        std::unique_ptr<NxLumenItem> item = Find(id, W1(0x204));
        return NxOwnedAs<NxPidLoop>(std::move(item));
    }
    int LoopCount() {
        int count = 0;
        Database().CountItems(count, W1(0x204), NxScopeStrategy, -1, 0, 1);
        return count;
    }

    // Reads a list's current entry or an edit field's text, so one table of expected values can
    // mix both sorts of control.
    static QString Text(const QWidget& dialog, int id) {
        if (auto* combo = dynamic_cast<QComboBox*>(FindControl(&dialog, id)))
            return combo->currentText();
        return Control<QLineEdit>(dialog, id)->text();
    }
    // Sets the text directly, without key strokes or focus, and so works on a disabled field too.
    static void SetText(const QWidget& dialog, int id, const char* text) {
        Control<QLineEdit>(dialog, id)->setText(QString::fromLatin1(text));
    }
    // An entry that is not there fails the test, but the assertion leaves only this helper and the
    // caller goes on. Choosing the entry that is already current changes nothing and emits no
    // change signal.
    static void Choose(const QWidget& dialog, int id, const char* entry) {
        auto* combo = Control<QComboBox>(dialog, id);
        const int row = combo->findText(QString::fromLatin1(entry));
        ASSERT_GE(row, 0) << entry;
        combo->setCurrentIndex(row);
    }
    // Keeps the order of the list, so comparisons also check the sorting.
    static QStringList Entries(const QWidget& dialog, int id) {
        QStringList entries;
        auto* combo = Control<QComboBox>(dialog, id);
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
        return entries;
    }
    // OK; true when the dialog closed.
    static bool PressOk(NxLumenDialog& dialog) {
        Control<QPushButton>(dialog, NxLumenDialog::kOkId)->click();
        // A refused OK leaves the dialog visible, so visibility is the answer; it does not tell
        // storing from cancelling.
        return !dialog.isVisible();
    }
    // The balloon's message, with the field that has the focus.
    static std::string Balloon() { return GetBalloonMessage(); }
};

// ---- The newer form ----

TEST_F(PidDialogsTest, NewLoopStartsWithTheDefaultsAndTheFirstOutputByName) {
    NxDlgEditPID2 dialog(Adding());
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Add PID Loop");
    // AI_A is selected, yet the input limits are 0 and 10 and not its own -10 to 10: the range is
    // copied only when a point is chosen, as the steps below show.
    const std::pair<int, const char*> expected[] = {
        {NxDlgEditPID2::kGainId, "1"},
        {NxDlgEditPID2::kInputLowId, "0"},
        {NxDlgEditPID2::kInputHighId, "10"},
        {NxDlgEditPID2::kScanRateId, "1"},
        {NxDlgEditPID2::kAlgorithmId, "Velocity (Type C)"},
        {NxDlgEditPID2::kOutputPointId, "AO_A"},
        {NxDlgEditPID2::kLowerClampId, "0"},
        {NxDlgEditPID2::kUpperClampId, "100"},
        {NxDlgEditPID2::kMinChangeId, "0"},
        {NxDlgEditPID2::kMaxChangeId, "0"},
        {NxDlgEditPID2::kInputPointId, "AI_A"},
        {NxDlgEditPID2::kModeId, "Auto"},
        {NxDlgEditPID2::kInputSourceId, "I/O Point"},
    };
    for (auto [id, text] : expected)
        EXPECT_EQ(Text(dialog, id), text) << id;
    // Both lists are sorted by name. Outputs include the time-proportional point; inputs take
    // analog points of either direction but not that one.
    EXPECT_EQ(Entries(dialog, NxDlgEditPID2::kOutputPointId), QStringList({"AO_A", "AO_B", "TPO"}));
    EXPECT_EQ(Entries(dialog, NxDlgEditPID2::kInputPointId), QStringList({"AI_A", "AI_B", "AO_A", "AO_B"}));
    EXPECT_TRUE(Control<QCheckBox>(dialog, NxDlgEditPID2::kEnableId)->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(dialog, NxDlgEditPID2::kInitializeOnRunId)->isChecked());
    // The forced values are disabled as long as forcing is off.
    EXPECT_FALSE(Control(dialog, NxDlgEditPID2::kUnderRangeId)->isEnabled());
    WriteSnapshot(&dialog, "NxDlgEditPID2-new");

    // A time-proportional output: clamps 0 to 100; an analog one its extrapolated range.
    Choose(dialog, NxDlgEditPID2::kOutputPointId, "AO_B");
    EXPECT_EQ(Text(dialog, NxDlgEditPID2::kLowerClampId), "-5");
    EXPECT_EQ(Text(dialog, NxDlgEditPID2::kUpperClampId), "5");
    Choose(dialog, NxDlgEditPID2::kOutputPointId, "TPO");
    EXPECT_EQ(Text(dialog, NxDlgEditPID2::kLowerClampId), "0");
    EXPECT_EQ(Text(dialog, NxDlgEditPID2::kUpperClampId), "100");
    // An input point copies its range.
    Choose(dialog, NxDlgEditPID2::kInputPointId, "AI_B");
    EXPECT_EQ(Text(dialog, NxDlgEditPID2::kInputLowId), "0");
    EXPECT_EQ(Text(dialog, NxDlgEditPID2::kInputHighId), "100");
    // Works because AI_B was chosen in between: AI_A was already current when the dialog opened,
    // and choosing it then would have been no change.
    Choose(dialog, NxDlgEditPID2::kInputPointId, "AI_A");
    EXPECT_EQ(Text(dialog, NxDlgEditPID2::kInputLowId), "-10");
    EXPECT_EQ(Text(dialog, NxDlgEditPID2::kInputHighId), "10");
    // Forcing the output enables the forced values.
    Control<QCheckBox>(dialog, NxDlgEditPID2::kForceOutputId)->click();
    EXPECT_TRUE(Control(dialog, NxDlgEditPID2::kUnderRangeId)->isEnabled());
}

TEST_F(PidDialogsTest, PidOutputListsTheUnitsOtherLoopsOnly) {
    // The loop being edited, which must not be offered as its own input or setpoint. LOOP_A is of
    // the older kind and is offered all the same.
    StoreLoop(50, "LOOP_B", NxPidLoop::kNewerKind);
    StoreLoop(51, "LOOP_A", NxPidLoop::kOlderKind);
    // Built by hand because StoreLoop puts its loops on the test unit; this one belongs to unit 99
    // and must not be listed.
    NxPidLoop other;
    other.SetId(52);
    other.SetName("ELSEWHERE");
    other.SetTypeMask(W1(NxPidLoop::kNewerKind));
    other.SetUnitId(99);
    Store(other);
    NxDlgEditPID2 dialog(Editing(50));
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Edit PID Loop");
    Choose(dialog, NxDlgEditPID2::kInputSourceId, "PID Output");
    EXPECT_EQ(Entries(dialog, NxDlgEditPID2::kInputPointId), QStringList({"LOOP_A"}));
    Choose(dialog, NxDlgEditPID2::kSetpointSourceId, "PID Output");
    EXPECT_EQ(Entries(dialog, NxDlgEditPID2::kSetpointPointId), QStringList({"LOOP_A"}));
    Choose(dialog, NxDlgEditPID2::kInputSourceId, "Host");
    // With the host as source there is no point to pick, so a field for the initial value replaces
    // the list.
    EXPECT_FALSE(Control(dialog, NxDlgEditPID2::kInputPointId)->isVisible());
    EXPECT_TRUE(Control(dialog, NxDlgEditPID2::kInputInitialId)->isVisible());
    WriteSnapshot(&dialog, "NxDlgEditPID2-edit");
}

TEST_F(PidDialogsTest, APendingItemNamesTheNewLoop) {
    // A plain item is enough here: the test gives it just a name and the kind 0x4 of a newer loop.
    auto pending = std::make_unique<NxLumenItem>();
    pending->SetName("PID_Boiler");
    pending->SetTypeMask(W1(0x4));
    m_app.ExchangeItemOnTheFly(std::move(pending));
    NxDlgEditPID2 dialog(Adding());
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(Text(dialog, NxDlgEditPID2::kNameId), "PID_Boiler");
    ASSERT_TRUE(PressOk(dialog));
    // After OK the pending item has the id of the stored loop, so whoever asked for the item can
    // find it.
    EXPECT_EQ(m_app.GetItemOnTheFly()->GetId(), dialog.GetEdit().m_nLoopId);
}

TEST_F(PidDialogsTest, OnlineModeDisablesEveryFieldAndOkStoresNothing) {
    StoreLoop(50, "LOOP", NxPidLoop::kNewerKind);
    m_app.SetMode(NxAppCore::modeOnline);
    NxDlgEditPID2 dialog(Editing(50));
    ASSERT_TRUE(ShowActive(&dialog));
    for (int id : {1801, 1828, 1802, 1803, 1804, 1805, 1813, 1814, 1848, 1809, 1810, 1811, 1851,
                   1823, 1857, 1854, 1849, 1824, 1812, 1820, 1821, 1822, 1845, 1850, 1825})
        EXPECT_FALSE(Control(dialog, id)->isEnabled()) << id;
    EXPECT_TRUE(Control(dialog, NxLumenDialog::kCancelId)->isEnabled());
    // Changes the disabled name field from code, so that an OK that did store would leave "OTHER"
    // behind.
    SetText(dialog, NxDlgEditPID2::kNameId, "OTHER");
    Control<QPushButton>(dialog, NxLumenDialog::kOkId)->click();
    // Online, OK closes the dialog as Cancel would.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Loop(50)->GetName(), "LOOP");
}

// Each row changes fields of a valid new loop (AI_A to AO_A, host setpoint) and presses OK.
struct CheckRow {
    const char* name;
    // Typed after the choices are made, since choosing a point overwrites the range fields.
    std::vector<std::pair<int, const char*>> fields;  // control id and text
    std::vector<std::pair<int, const char*>> choices; // list id and entry
    // Clicks the box that forces the output, which brings the two forced values into the checks.
    bool forced;
    int focusId;         // the refused field; 0 when OK stores the loop
    // When null, only the balloon's title "Invalid Float" is checked.
    const char* message; // the balloon's text
};

// The rows start from the defaults: input 0 to 10, clamps 0 to 100 and so a span of 100. That is
// why a host input of 10 passes and 11 does not, and why changes of 100.5 and 101 are refused. The
// limits themselves are allowed, and so is a change of 0. The forced values are compared with the
// clamps only while forcing is on: -500 passes without it, -1 fails with it.
TEST_F(PidDialogsTest, OkChecksEveryFieldAgainstItsRange) {
    StoreLoop(50, "TAKEN", NxPidLoop::kNewerKind);
    // The rows point into this string, so it has to live as long as they do. At the upper limit,
    // 4294967 seconds are 4294967000 milliseconds, which still fits in 32 bits. A value such as
    // 1e39, too large for a float, gets the message without a range.
    const std::string scan =
        "The scan rate must be a valid floating point value in the range of 0 to 4294967.";
    const CheckRow rows[] = {
        {"valid", {}, {}, false, 0, ""},
        {"scanZero", {{1812, "0"}}, {}, false, 0, ""},
        {"scanAbove", {{1812, "4294967.5"}}, {}, false, 1812, scan.c_str()},
        {"scanText",
         {{1812, "fast"}},
         {},
         false,
         1812,
         "The scan rate must be a valid floating point value."},
        {"scanInfinite",
         {{1812, "1e39"}},
         {},
         false,
         1812,
         "The scan rate must be a valid floating point value."},
        {"inputUpperBelowLower", {{1804, "5"}, {1805, "4"}}, {}, false, 1805, nullptr},
        {"hostInputOutside", {{1806, "11"}}, {{1802, "Host"}}, false, 1806, nullptr},
        {"hostInputInside", {{1806, "10"}}, {{1802, "Host"}}, false, 0, ""},
        {"hostSetpointFree", {{1815, "-1e30"}}, {}, false, 0, ""},
        {"outputUpperBelowLower", {{1810, "10"}, {1811, "5"}}, {}, false, 1811, nullptr},
        {"changesZero", {{1851, "0"}, {1823, "0"}}, {}, false, 0, ""},
        {"maxBelowMin", {{1851, "5"}, {1823, "4"}}, {}, false, 1823, nullptr},
        {"minAboveSpan", {{1851, "101"}}, {}, false, 1851, nullptr},
        {"maxAboveSpan", {{1823, "100.5"}}, {}, false, 1823, nullptr},
        {"forcedFreeUnchecked", {{1855, "-500"}, {1856, "500"}}, {}, false, 0, ""},
        {"forcedBelowClamp", {{1855, "-1"}}, {}, true, 1855, nullptr},
        {"forcedAboveClamp", {{1856, "100.5"}}, {}, true, 1856, nullptr},
        {"forcedInside", {{1855, "0"}, {1856, "100"}}, {}, true, 0, ""},
        {"gainText", {{1820, "x"}}, {}, false, 1820, "The gain must be a valid floating point value."},
        {"feedForwardText",
         {{1845, "-"}},
         {},
         false,
         1845,
         "The feed forward must be a valid floating point value."},
        {"noName", {{1801, ""}}, {}, false, 1801, "Please enter a name for the PID loop.\n"},
        {"usedName",
         {{1801, "taken"}},
         {},
         false,
         1801,
         "This name already exists. Please enter a\nunique name for the PID loop.\n"},
        {"reservedName",
         {{1801, "WHILE"}},
         {},
         false,
         1801,
         "This name is reserved, an instruction, or a subroutine.\n\nPlease enter a unique name for the PID "
         "loop.\n"},
        {"noInputLoop", {}, {{1802, "PID Output"}}, false, 0, ""},
        {"noSetpointLoop", {}, {{1813, "PID Output"}}, false, 0, ""},
        {"outputToHost", {}, {{1848, "Host"}}, false, 0, ""},
    };
    for (const CheckRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The loop TAKEN is the unit's only other loop, so the PID Output lists are not empty:
        // each stored row is taken back for the next.
        NxDlgEditPID2 dialog(Adding());
        ASSERT_TRUE(ShowActive(&dialog));
        SetText(dialog, NxDlgEditPID2::kNameId, "PID1");
        // With a host setpoint no setpoint point is needed, so a row fails only for what it
        // changes.
        Choose(dialog, NxDlgEditPID2::kSetpointSourceId, "Host");
        for (auto [id, entry] : row.choices)
            Choose(dialog, id, entry);
        if (row.forced)
            Control<QCheckBox>(dialog, NxDlgEditPID2::kForceOutputId)->click();
        for (auto [id, text] : row.fields)
            SetText(dialog, id, text);
        // Counted for each row, because the loop TAKEN is already stored.
        const int loopsBefore = LoopCount();
        const bool closed = PressOk(dialog);
        EXPECT_EQ(closed, row.focusId == 0);
        if (row.focusId == 0) {
            EXPECT_EQ(LoopCount(), loopsBefore + 1);
            std::unique_ptr<NxLumenItem> removed;
            // Removing the loop also frees the name PID1, which the next row types again.
            Database().RemoveItem(removed, dialog.GetEdit().m_nLoopId, W1(0x204), nullptr, 0, NxScopeStrategy,
                                  -1);
            continue;
        }
        EXPECT_EQ(LoopCount(), loopsBefore);
        const QWidget* focus = dialog.focusWidget();
        // In an editable list the focus lies on the edit field inside it, which has no matching id
        // of its own, so the parent's id counts as well.
        EXPECT_TRUE(focus && (ControlIdOf(focus) == row.focusId ||
                              (focus->parentWidget() && ControlIdOf(focus->parentWidget()) == row.focusId)));
        if (row.message)
            EXPECT_EQ(Balloon(), row.message);
        else
            EXPECT_EQ(GetBalloonTitle(), "Invalid Float") << Balloon();
        // Here the bounds are checked too: the maximum change has to lie between the minimum just
        // typed, 5, and the span of the output, 100.
        if (row.focusId == NxDlgEditPID2::kMaxChangeId && std::string(row.name) == "maxBelowMin") {
            EXPECT_EQ(Balloon(),
                      "The output's maximum change must be a valid floating point value in the range of "
                      "5 to 100.");
        }
        // Closes the refused dialog before the next row opens its own.
        dialog.reject();
    }
}

TEST_F(PidDialogsTest, RangeMessagesNameTheLowerFieldAsTheBound) {
    NxDlgEditPID2 dialog(Adding());
    ASSERT_TRUE(ShowActive(&dialog));
    SetText(dialog, NxDlgEditPID2::kNameId, "PID1");
    // With 10 as the lower clamp, the upper one may run from 10 to the largest float, printed as
    // 3.402823e+038. The 5 is refused for lying below the other field, not for leaving a fixed
    // range.
    SetText(dialog, NxDlgEditPID2::kLowerClampId, "10");
    SetText(dialog, NxDlgEditPID2::kUpperClampId, "5");
    EXPECT_FALSE(PressOk(dialog));
    EXPECT_EQ(Balloon(),
              "The output's upper clamp must be a valid floating point value in the range of 10 to "
              "3.402823e+038.");
    EXPECT_EQ(GetBalloonTitle(), "Invalid Float");
    // The refused text is selected, so that typing replaces it.
    EXPECT_EQ(Control<QLineEdit>(dialog, NxDlgEditPID2::kUpperClampId)->selectedText(), "5");
    WriteSnapshot(&dialog, "NxDlgEditPID2-refused", CurrentBalloon());
}

TEST_F(PidDialogsTest, SelectionsThatAreMissingAreRefused) {
    // A unit without points, and no other loop.
    const struct {
        const char* name;
        // 0 leaves the sources as the dialog opens them, with the input set to an I/O point.
        int sourceId;
        const char* source;
        int focusId;
        const char* message;
    } rows[] = {
        {"noInputPoint", 0, nullptr, 1803, "Please select a valid I/O point for the input.\n"},
        {"noInputLoop", 1802, "PID Output", 1803, "Please select a valid PID loop for the input.\n"},
        {"noSetpointLoop", 1813, "PID Output", 1814, "Please select a valid I/O point for the setpoint.\n"},
    };
    std::unique_ptr<NxLumenItem> unit = Find(kUnitId, AllUnits());
    // A borrowed pointer; the unit stays owned by the variable above until it has been written
    // back.
    auto* bare = dynamic_cast<NxIoUnit*>(unit.get());
    for (int channel = 0; channel < bare->GetNumPts(); ++channel)
        bare->DetachPoint(NxTypeMask(), channel, -1);
    // The points were detached from the object in hand, so the dialogs see the bare unit only
    // after this update.
    ASSERT_EQ(Database().UpdateItem(*bare, nullptr, 0, NxScopeStrategy, -1, 0, 0), 1);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        NxDlgEditPID2 dialog(Adding());
        ASSERT_TRUE(ShowActive(&dialog));
        SetText(dialog, NxDlgEditPID2::kNameId, "PID1");
        Choose(dialog, NxDlgEditPID2::kSetpointSourceId, "Host");
        if (row.source) {
            // Takes the input out of the way first. Otherwise the missing input point would be
            // reported and the setpoint row would never reach its own message.
            Choose(dialog, 1802, "Host");
            Choose(dialog, row.sourceId, row.source);
        }
        EXPECT_FALSE(PressOk(dialog));
        EXPECT_EQ(Balloon(), row.message);
        dialog.reject();
    }
    NxDlgEditPID2 dialog(Adding());
    ASSERT_TRUE(ShowActive(&dialog));
    SetText(dialog, NxDlgEditPID2::kNameId, "PID1");
    // With input and setpoint both from the host, the output is the only selection still missing.
    Choose(dialog, 1802, "Host");
    Choose(dialog, 1813, "Host");
    EXPECT_FALSE(PressOk(dialog));
    EXPECT_EQ(Balloon(), "Please select a valid I/O point for the output.\n");
    EXPECT_EQ(LoopCount(), 0);
}

TEST_F(PidDialogsTest, OkStoresWhatChangedWithItsReferencesAndFlags) {
    ChangeCounter notify;
    // Taken before the dialog opens, so the checks below measure only what the loop adds.
    const int unitRefs = UnitRefs();
    NxDlgEditPID2 adding(Adding(&notify));
    ASSERT_TRUE(ShowActive(&adding));
    SetText(adding, NxDlgEditPID2::kNameId, "PID1");
    // Input, setpoint and output now lie on three different points, so that each reference can be
    // counted by itself.
    Choose(adding, NxDlgEditPID2::kSetpointSourceId, "I/O Point");
    Choose(adding, NxDlgEditPID2::kSetpointPointId, "AI_B");
    ASSERT_TRUE(PressOk(adding));
    const int id = adding.GetEdit().m_nLoopId;
    std::unique_ptr<NxPidLoop> loop = Loop(id);
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->GetTypeMask(), W1(0x4));
    EXPECT_EQ(loop->GetUnitId(), kUnitId);
    EXPECT_EQ(loop->GetPIDIndex(), 2);
    // An empty description is stored as one blank.
    EXPECT_EQ(loop->GetDescription(), " ");
    EXPECT_EQ(loop->GetInputId(), kAiA);
    EXPECT_EQ(loop->GetSetpointId(), kAiB);
    EXPECT_EQ(loop->GetOutputPointId(), kAoA);
    EXPECT_EQ(loop->m_nAlgorithm, 5);
    EXPECT_EQ(notify.m_Units, std::vector<int>{kUnitId});
    // The loop holds one reference to its unit and one to each of its three points.
    EXPECT_EQ(UnitRefs(), unitRefs + 1);
    for (int point : {kAiA, kAiB, kAoA})
        EXPECT_EQ(RefCount(point, W1(0x3)), 1) << point;
    EXPECT_EQ(Doc().m_Tree.m_Inserted, std::vector<std::string>{"PID1"});
    // The first flag is modified, the second needs compile; a new loop sets both.
    EXPECT_EQ(Flags(), std::make_pair(1, 1));

    struct Step {
        const char* name;
        // Null when the step types nothing and just presses OK.
        const char* field;
        int id;
        std::pair<int, int> flags;
        const char* storedName;
    } steps[] = {
        {"unchanged", nullptr, 0, {0, 0}, "PID1"},
        {"descriptionOnly", "Boiler loop", NxDlgEditPID2::kDescriptionId, {1, 0}, "PID1"},
        {"caseOnlyRename", "pid1", NxDlgEditPID2::kNameId, {1, 1}, "pid1"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Cleared for each step, so the flags show what this edit alone did. A new description
        // only modifies the strategy, while a new letter case in the name also calls for a
        // compile.
        Doc().SetModifiedFlag(0);
        Doc().SetNeedsCompile(0);
        NxDlgEditPID2 editing(Editing(id));
        ASSERT_TRUE(ShowActive(&editing));
        if (step.field)
            SetText(editing, step.id, step.field);
        ASSERT_TRUE(PressOk(editing));
        EXPECT_EQ(editing.GetEdit().m_nLoopId, id);
        EXPECT_EQ(Flags(), step.flags);
        EXPECT_EQ(Loop(id)->GetName(), step.storedName);
    }
    // Edits keep one reference per point and the unit's own.
    for (int point : {kAiA, kAiB, kAoA})
        EXPECT_EQ(RefCount(point, W1(0x3)), 1) << point;
    // An edit that added its references again without giving back the old ones would show up in
    // these counts.
    EXPECT_EQ(UnitRefs(), unitRefs + 1);
    EXPECT_EQ(notify.m_Units.size(), 1u);
}

TEST_F(PidDialogsTest, CancelLeavesTheStrategyAsItWasAlsoAfterACreatedPoint) {
    const int unitRefs = UnitRefs();
    // Plays the part of the user in the unit editor: adds AI_NEW with id 30 on channel 9 and puts
    // that id on the pending item, which is how the dialog learns what was created.
    m_app.m_hooks->m_onOpen = [this] {
        AddAnalog(AnalogInput(), 30, "AI_NEW", 9, 0.0f, 50.0f);
        m_app.GetItemOnTheFly()->SetId(30);
    };
    NxDlgEditPID2 dialog(Adding());
    ASSERT_TRUE(ShowActive(&dialog));
    auto* input = Control<QComboBox>(dialog, NxDlgEditPID2::kInputPointId);
    // The list needs the focus first, since it is leaving the field that starts the check of the
    // typed name.
    input->setFocus();
    input->setEditText("AI_NEW");
    // Queued before the focus moves, because the question comes up as soon as it does.
    m_messages->QueueAnswer(IDYES);
    Control(dialog, NxDlgEditPID2::kGainId)->setFocus();
    // Lets events that were posted by the change of focus run before the results are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_messages->Last().text,
              "The specified input channel does not exist.\nDo you wish to add it now?\n");
    EXPECT_EQ(m_app.m_hooks->m_Opened, std::vector<int>{kUnitId});
    EXPECT_EQ(input->currentText(), "AI_NEW");
    // The pending item served only to fetch the new point and is gone once the editor has closed.
    EXPECT_EQ(m_app.GetItemOnTheFly(), nullptr);
    dialog.reject();
    EXPECT_EQ(LoopCount(), 0);
    EXPECT_EQ(UnitRefs(), unitRefs + 1); // the created point's channel
    // The new point was stored by the unit editor and not by this dialog, so Cancel does not take
    // it back.
    EXPECT_TRUE(Find(30, AnalogInput()));
    EXPECT_TRUE(Doc().m_Tree.m_Inserted.empty());
    EXPECT_EQ(Flags(), std::make_pair(0, 0));
}

TEST_F(PidDialogsTest, NoToAMissingPointSelectsTheFirstEntry) {
    NxDlgEditPID2 dialog(Adding());
    ASSERT_TRUE(ShowActive(&dialog));
    auto* output = Control<QComboBox>(dialog, NxDlgEditPID2::kOutputPointId);
    output->setFocus();
    output->setEditText("AO_MISSING");
    m_messages->QueueAnswer(IDNO);
    Control(dialog, NxDlgEditPID2::kGainId)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_messages->Last().text,
              "The specified output channel does not exist.\nDo you wish to add it now?\n");
    // The typed name is not kept after a No: the list falls back to its first entry, AO_A.
    EXPECT_EQ(output->currentText(), "AO_A");
    // After a No the unit editor must not open at all.
    EXPECT_TRUE(m_app.m_hooks->m_Opened.empty());
}

TEST_F(PidDialogsTest, TheHookRunsTheEditorAndAnswersTheStoredId) {
    QtStrategyUiHooks hooks;
    // The call below blocks in the dialog's own event loop. The timer is set before it and fires
    // inside that loop, when the dialog is the active modal window.
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<NxDlgEditPID2*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        SetText(*dialog, NxDlgEditPID2::kNameId, "PID1");
        Choose(*dialog, NxDlgEditPID2::kSetpointSourceId, "Host");
        Control<QPushButton>(*dialog, NxLumenDialog::kOkId)->click();
    });
    int resultId = -1;
    // The arguments are the add flag, the unit, the PID index, the loop id (-1 for a new one), the
    // id that comes back and no notifier. The answer is 1 when a loop was stored.
    EXPECT_EQ(hooks.RunEditPid2Dialog(1, kUnitId, 4, -1, resultId, nullptr), 1);
    ASSERT_TRUE(Loop(resultId));
    // Index 4 differs from the 2 of the other tests, so it can only have come through the call.
    EXPECT_EQ(Loop(resultId)->GetPIDIndex(), 4);
}

TEST_F(PidDialogsTest, OpeningOnALargeUnitIsTimed) {
    // 1,024 loops and 4,096 points on one unit: the time to open is printed, not asserted.
    std::unique_ptr<NxLumenItem> item = Find(kUnitId, AllUnits());
    auto* unit = dynamic_cast<NxIoUnit*>(item.get());
    unit->SetNumPts(4096);
    unit->AllocateChannels(4096, 1);
    // The larger unit is stored before the points are added, so that channels up to 4095 exist for
    // them.
    ASSERT_EQ(Database().UpdateItem(*unit, nullptr, 0, NxScopeStrategy, -1, 0, 0), 1);
    // Even channels become inputs and odd ones outputs. The ids run from 1000 to 5095 and stay
    // clear of the loops, which start at 10000.
    for (int i = 0; i < 4096; ++i)
        AddAnalog(i % 2 ? AnalogOutput() : AnalogInput(), 1000 + i, NxFormat("P%04d", i).c_str(), i, 0.0f,
                  10.0f);
    for (int i = 0; i < 1024; ++i)
        StoreLoop(10000 + i, NxFormat("L%04d", i).c_str(), NxPidLoop::kNewerKind);
    // Started after all items are stored, so only the dialog is measured: building it, showing it
    // and filling the list of loops.
    QElapsedTimer timer;
    timer.start();
    NxDlgEditPID2 dialog(Editing(10000));
    ASSERT_TRUE(ShowActive(&dialog));
    Choose(dialog, NxDlgEditPID2::kInputSourceId, "PID Output");
    const qint64 elapsed = timer.elapsed();
    // All 1,024 loops but the edited one.
    EXPECT_EQ(Entries(dialog, NxDlgEditPID2::kInputPointId).size(), 1023);
    std::printf("opening the PID loop editor on 1,024 loops and 4,096 points: %lld ms (goal 100 ms)\n",
                static_cast<long long>(elapsed));
}

// ---- The older form ----

TEST_F(PidDialogsTest, OlderFormDefaultsAndLists) {
    NxDlgEditPID dialog(Adding());
    ASSERT_TRUE(ShowActive(&dialog));
    // The maximum change of 100 is the full span of AO_A, the first output by name, where the
    // newer form starts at 0.
    const std::pair<int, const char*> expected[] = {
        {NxDlgEditPID::kScanRateId, "0.1"},
        {NxDlgEditPID::kSetpointSourceId, "Host"},
        {NxDlgEditPID::kSetpointLowerId, "-32768"},
        {NxDlgEditPID::kSetpointUpperId, "32767"},
        {NxDlgEditPID::kOutputPointId, "AO_A"},
        {NxDlgEditPID::kLowerClampId, "0"},
        {NxDlgEditPID::kUpperClampId, "100"},
        {NxDlgEditPID::kMaxChangeId, "100"},
        {NxDlgEditPID::kGainId, "1"},
    };
    for (auto [id, text] : expected)
        EXPECT_EQ(Text(dialog, id), text) << id;
    // Analog outputs only: this form does not offer the time-proportional point.
    EXPECT_EQ(Entries(dialog, NxDlgEditPID::kOutputPointId), QStringList({"AO_A", "AO_B"}));
    EXPECT_EQ(Entries(dialog, NxDlgEditPID::kInputPointId), QStringList({"AI_A", "AI_B", "AO_A", "AO_B"}));
    WriteSnapshot(&dialog, "NxDlgEditPID-new");
    // Switching the input source keeps the list and its selection.
    Choose(dialog, NxDlgEditPID::kInputPointId, "AI_B");
    Choose(dialog, NxDlgEditPID::kInputSourceId, "Host");
    EXPECT_TRUE(Control(dialog, NxDlgEditPID::kInputLowId)->isVisible());
    EXPECT_FALSE(Control(dialog, NxDlgEditPID::kSquareRootId)->isVisible());
    Choose(dialog, NxDlgEditPID::kInputSourceId, "I/O Point");
    EXPECT_EQ(Text(dialog, NxDlgEditPID::kInputPointId), "AI_B");
    EXPECT_EQ(Entries(dialog, NxDlgEditPID::kInputPointId).size(), 4);
}

// One row of the older form's checks. The fields are typed over a valid new loop; a focusId of 0
// means that OK stores it, and then there is no message but a stored scan rate to compare.
struct OlderRow {
    const char* name;
    std::vector<std::pair<int, const char*>> fields;
    bool hostInput;
    int focusId;
    const char* message;
    uint32_t scanMs; // stored when OK passes
};

// The limits themselves pass: clamps of 0 and 100, host scales and gain from -32768 to 32767, an
// integral term of 65535. One step beyond is refused.
TEST_F(PidDialogsTest, OlderFormChecksTheModuleRangeAndScanRate) {
    // The limits in both texts come from AO_A: its range of 0 to 100 has a span of 100, and one
    // percent of that is 1.
    const char* const above =
        "The output maximum rate of change cannot be\ngreater than 100% of the scaled range "
        "for the\noutput module, which is 100.\n";
    // Unlike the newer form, this one refuses a rate of 0, because it lies below the one percent.
    const char* const below =
        "The output maximum rate of change cannot be\nless than 1% of the scaled range for "
        "the\noutput module, which is 1.\n";
    // Fractions of a millisecond are cut, not rounded: 0.1236 seconds are 123.6 and stored as 123.
    // A value that only falls short in floating point must not be cut, though. The float nearest
    // to 4000.001 is 4000.0009765625, and cutting a thousand times that would give 4000000 instead
    // of the 4000001 expected here.
    const OlderRow rows[] = {
        {"scanTenth", {{1812, "0.1"}}, false, 0, nullptr, 100},
        {"scanWholeMs", {{1812, "0.1234"}}, false, 0, nullptr, 123},
        {"scanCutBelowMs", {{1812, "0.1236"}}, false, 0, nullptr, 123},
        {"scanTwelveHundredths", {{1812, "0.12"}}, false, 0, nullptr, 120},
        {"scanSixteenHundredths", {{1812, "0.16"}}, false, 0, nullptr, 160},
        {"scanTwentyOneHundredths", {{1812, "0.21"}}, false, 0, nullptr, 210},
        {"scanThirtyTwoHundredths", {{1812, "0.32"}}, false, 0, nullptr, 320},
        {"scanLongWithMs", {{1812, "4000.001"}}, false, 0, nullptr, 4000001},
        {"scanLongest", {{1812, "6553.5"}}, false, 0, nullptr, 6553500},
        {"scanTooShort",
         {{1812, "0.09"}},
         false,
         1812,
         "Please specify a scan rate between 0.01 and 4294967.296 seconds.\n",
         0},
        {"scanTooLong",
         {{1812, "6553.6"}},
         false,
         1812,
         "Please specify a scan rate between 0.01 and 4294967.296 seconds.\n",
         0},
        {"scanInfinite", {{1812, "1e39"}}, false, 1812, "Please enter a number.", 0},
        {"clampsAtScale", {{1810, "0"}, {1811, "100"}}, false, 0, nullptr, 100},
        {"upperBeyond",
         {{1811, "100.0001"}},
         false,
         1811,
         "The output upper clamp is greater than \nthe output module's full-scale value\n100.0000.",
         0},
        {"lowerBeyond",
         {{1810, "-0.0001"}},
         false,
         1810,
         "The output lower clamp is less than \nthe output module's zero-scale value\n0.0000.",
         0},
        {"lowerAboveUpper",
         {{1810, "50"}, {1811, "40"}},
         false,
         1810,
         "The output lower clamp cannot be greater than the upper clamp.\n",
         0},
        {"rateAtSpan", {{1823, "100"}}, false, 0, nullptr, 100},
        {"rateAboveSpan", {{1823, "100.001"}}, false, 1823, above, 0},
        {"rateOnePercent", {{1823, "1"}}, false, 0, nullptr, 100},
        {"rateBelowOnePercent", {{1823, "0.99"}}, false, 1823, below, 0},
        {"rateZero", {{1823, "0"}}, false, 1823, below, 0},
        {"hostScalesAtLimits", {{1804, "-32768"}, {1805, "32767"}}, true, 0, nullptr, 100},
        {"hostLowBeyond",
         {{1804, "-32769"}},
         true,
         1804,
         "Please specify an input low-scale value of -32768 or greater.\n",
         0},
        {"hostHighBeyond",
         {{1805, "32768"}},
         true,
         1805,
         "Please specify an input high-scale value of 32767 or less.\n",
         0},
        {"hostInitialOutside",
         {{1804, "0"}, {1806, "-1"}},
         true,
         1806,
         "Please specify a host input initial value between the low-scale and high-scale values.\n",
         0},
        {"setpointClampBeyond",
         {{1816, "-40000"}},
         false,
         1816,
         "Please specify a setpoint lower clamp of -32768 or greater.\n",
         0},
        {"gainLimits", {{1820, "-32768"}}, false, 0, nullptr, 100},
        {"gainBeyond",
         {{1820, "32768"}},
         false,
         1820,
         "Please specify a gain term between -32768 and 32767.\n",
         0},
        {"integralLimit", {{1821, "65535"}}, false, 0, nullptr, 100},
        {"integralBeyond",
         {{1821, "-1"}},
         false,
         1821,
         "Please specify an integral term between 0 and 65535.\n",
         0},
        {"derivativeBeyond",
         {{1822, "65536"}},
         false,
         1822,
         "Please specify a derivative term between 0 and 65535.\n",
         0},
    };
    for (const OlderRow& row : rows) {
        SCOPED_TRACE(row.name);
        NxDlgEditPID dialog(Adding());
        ASSERT_TRUE(ShowActive(&dialog));
        SetText(dialog, NxDlgEditPID::kNameId, "OLD1");
        // The source is switched before the fields are typed, since the rows with a host input
        // fill in its scale and initial value.
        if (row.hostInput)
            Choose(dialog, NxDlgEditPID::kInputSourceId, "Host");
        for (auto [id, text] : row.fields)
            SetText(dialog, id, text);
        const bool closed = PressOk(dialog);
        EXPECT_EQ(closed, row.focusId == 0);
        if (row.focusId == 0) {
            std::unique_ptr<NxPidLoop> loop = Loop(dialog.GetEdit().m_nLoopId);
            ASSERT_TRUE(loop);
            EXPECT_EQ(loop->m_dwScanRate, row.scanMs);
            // Kind 0x200 marks a loop made with the older form.
            EXPECT_EQ(loop->GetTypeMask(), W1(0x200));
            std::unique_ptr<NxLumenItem> removed;
            // Frees the name OLD1 for the next row and brings the count back to 0, which the
            // refused rows rely on.
            Database().RemoveItem(removed, loop->GetId(), W1(0x204), nullptr, 0, NxScopeStrategy, -1);
            continue;
        }
        EXPECT_EQ(Balloon(), row.message);
        EXPECT_EQ(LoopCount(), 0);
        dialog.reject();
    }
}

// A rate typed with hundredths comes back as typed, not a millisecond short.
TEST_F(PidDialogsTest, OlderFormShowsTheStoredScanRateAsTyped) {
    // One loop serves all the rates; it starts with a scan rate of 1 second, which none of them
    // equals.
    StoreLoop(60, "OLD", NxPidLoop::kOlderKind);
    for (const char* rate : {"0.12", "0.16", "0.21", "0.32"}) {
        SCOPED_TRACE(rate);
        {
            // In a block of its own, so that this dialog is gone before the loop is opened again.
            NxDlgEditPID dialog(Editing(60));
            ASSERT_TRUE(ShowActive(&dialog));
            SetText(dialog, NxDlgEditPID::kScanRateId, rate);
            ASSERT_TRUE(PressOk(dialog));
        }
        NxDlgEditPID reopened(Editing(60));
        ASSERT_TRUE(ShowActive(&reopened));
        // The text is made from the stored loop: if 0.16 had been stored as 159 milliseconds, it
        // could not come back as "0.16".
        EXPECT_EQ(Text(reopened, NxDlgEditPID::kScanRateId), rate);
        reopened.reject();
    }
}

TEST_F(PidDialogsTest, OlderFormSetsItsOptionBitsInBothWords) {
    StoreLoop(60, "OLD", NxPidLoop::kOlderKind);
    {
        std::unique_ptr<NxPidLoop> loop = Loop(60);
        // Bits that no check box of this test owns. They differ between the two words, so a form
        // that copied one word over the other would be noticed.
        loop->m_wBitsToChangeOnModeSwitchToAuto = 0x00E0;
        loop->m_wBitsToChangeOnModeSwitchToManual = 0x00A8;
        ASSERT_EQ(Database().UpdateItem(*loop, nullptr, 0, NxScopeStrategy, -1, 0, 0), 1);
    }
    // Square root is bit 0x0800 and average bit 0x0001, set in both words on top of what is there:
    // 0x00E0 becomes 0x08E0 with the first, 0x00E1 with the second and 0x08E1 with both.
    const struct {
        const char* name;
        bool squareRoot, average;
        uint16_t toAuto, toManual;
    } rows[] = {
        {"squareRoot", true, false, 0x08E0, 0x08A8},
        {"average", false, true, 0x00E1, 0x00A9},
        {"both", true, true, 0x08E1, 0x08A9},
        {"neither", false, false, 0x00E0, 0x00A8},
    };
    // The rows edit the same loop one after the other, so bits have to be cleared as well:
    // "average" must take away the 0x0800 of the row before, and "neither" must return both words
    // to their start values.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        NxDlgEditPID dialog(Editing(60));
        ASSERT_TRUE(ShowActive(&dialog));
        // setChecked gives the wanted state whatever the box shows, where a click would only turn
        // over what the row before had stored.
        Control<QCheckBox>(dialog, NxDlgEditPID::kSquareRootId)->setChecked(row.squareRoot);
        Control<QCheckBox>(dialog, NxDlgEditPID::kAverageId)->setChecked(row.average);
        if (std::string(row.name) == "both")
            WriteSnapshot(&dialog, "NxDlgEditPID-edit");
        ASSERT_TRUE(PressOk(dialog));
        std::unique_ptr<NxPidLoop> loop = Loop(60);
        EXPECT_EQ(loop->m_wBitsToChangeOnModeSwitchToAuto, row.toAuto);
        EXPECT_EQ(loop->m_wBitsToChangeOnModeSwitchToManual, row.toManual);
    }
}

} // namespace
