// The digital point view: its layouts by kind and feature, the values of a record, the edits
// that pause it, Apply and the Clear buttons against the fake engine, and the program's hook.

#include "PointViewTestSupport.h"

#include "ui/controls/NxBalloon.h"
#include "ui/inspect/NxDlgViewDigitalPoint.h"

#include <QTest>

namespace {

using View = NxDlgViewDigitalPoint;

// Colours as the tests find them: magenta marks a field edited but not yet applied, cyan a latch
// that is on, black a latch that is off, and red the status of a unit in error.
const QColor kMagenta(255, 0, 255);
const QColor kCyan(0, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);

// First word of a point's type mask. The tests OR a feature bit into the low part, so
// kFeatureInput | 0x1 is an input with the "Counter" feature that SetUp registers.
constexpr uint32_t kPlainInput = 0x80000000;
constexpr uint32_t kFeatureInput = 0x40000000;
constexpr uint32_t kFeatureOutput = 0x10000000;

// The fixture works on one point at a time under fixed ids: 10 for the point "Pump" and 1 for its
// unit "Rack1". A test that opens several views in a row has to renew m_unit and call Forget
// before each Open.
class DigitalPointViewTest : public PointViewTest {
protected:
    void SetUp() override {
        PointViewTest::SetUp();
        // The first argument tells input features from output ones: bits 0x1 and 0x2 are used with
        // kFeatureInput, 0x10000 with kFeatureOutput.
        AddFeature(true, 0x1, "Counter", "Counts");
        AddFeature(true, 0x2, "Quadrature Counter", "Quadrature");
        AddFeature(false, 0x10000, "TPO", "TPO");
        // The unit is only built here. Open stores it, after the point has been added to it.
        m_unit = MakeUnit(UnitKind(0x00001000), 16, 4, "Rack1", 1);
    }
    // The point "Pump" of the kind on channel 0, stored, and its view opened by the point's
    // Inspect (the program's hook).
    View* Open(uint32_t kind) {
        // The point goes into the unit before the unit is stored, because the lookup below reads
        // the point back from the database.
        AddPoint(*m_unit, 0, NxTypeMask(kind, 0, 0, 0, 0), 10, "Pump");
        StoreUnit(*m_unit);
        std::unique_ptr<NxLumenItem> point;
        // The mask 0xF0000000 covers the top bit of each kind used here (0x80000000, 0x40000000
        // and 0x10000000), so one lookup serves them all.
        Db().FindItemById(point, 10, NxTypeMask(0xF0000000, 0, 0, 0, 0), NxScopeStrategy, -1);
        EXPECT_TRUE(point);
        // A point that was not found and a window of another class both end as a null view, which
        // the expectation reports. The item read back is freed on return, while the view lives on.
        auto* view = dynamic_cast<View*>(point ? point->Inspect() : nullptr);
        EXPECT_NE(view, nullptr);
        return view;
    }
    // Takes the point and its unit out of the database, for the next row's.
    void Forget() {
        // Takes out ids 10 and 1, the point before its unit. The results are ignored, so the call
        // also serves the first row of a table, when nothing is stored yet.
        std::unique_ptr<NxLumenItem> removed;
        Db().RemoveItem(removed, 10, NxTypeMask(0xF0000000, 0, 0, 0, 0), nullptr, 0, NxScopeStrategy, -1);
        Db().RemoveItem(removed, 1, NxTypeMask(0, 0, 0xFFFF733F, 0, 7), nullptr, 0, NxScopeStrategy, -1);
    }
    // isVisibleTo asks whether the control would show if the view did, so layouts can be checked
    // on a view that has not been shown.
    static bool Shown(View& view, int id) { return Control(view, id)->isVisibleTo(&view); }
    // Holds the unit that Open adds its point to. Channel 0 must still be free, hence a new unit
    // for each row of a table.
    std::unique_ptr<NxDigitalAnalogIoUnit> m_unit;
};

// ---- Layouts and values ----

TEST_F(DigitalPointViewTest, APlainInputShowsItsStateRowOnly) {
    View* view = Open(kPlainInput);
    EXPECT_TRUE(view->IsCollapsed()) << "opens collapsed";
    EXPECT_EQ(view->windowTitle(), "\"Pump\" (scanning)");
    EXPECT_FALSE(Shown(*view, View::kNameId));
    EXPECT_TRUE(Shown(*view, View::kStateIvalId));
    // The two arguments of Bits are the IVAL and XVAL bits, and 0x4 is the point's state: set in
    // the first, it makes the IVAL field read ON.
    Deliver(view, PointValues().Status(3).Bits(0x4, 0x4));
    EXPECT_EQ(Text(*view, View::kStateIvalId), "ON");
    WriteSnapshot(view, "DigitalPointCollapsed");

    view->ToggleExpanded();
    Deliver(view, PointValues().Status(3).Bits(0x4, 0x4));
    EXPECT_TRUE(Shown(*view, View::kNameId));
    EXPECT_EQ(Text(*view, View::kTypeId), "Digital Input");
    EXPECT_EQ(Text(*view, View::kUnitStatusId), "Enabled");
    EXPECT_EQ(Text(*view, View::kPointStatusId), "Enabled");
    // On an input only the IVAL can be edited, so the state's XVAL has no spin button even in the
    // expanded layout.
    EXPECT_TRUE(view->IsEditable(View::kStateIvalId));
    EXPECT_FALSE(view->IsEditable(View::kStateXvalId));
    EXPECT_FALSE(Shown(*view, View::kStateXvalSpinId)) << "inputs never write XVAL";
    for (int id : {View::kFeature1IvalId, View::kFeature2IvalId, View::kFeature3IvalId, View::kClearFeature1Id,
                   View::kClearFeature2Id, View::kClearFeature3Id})
        EXPECT_FALSE(Shown(*view, id)) << id;
    WriteSnapshot(view, "DigitalPointExpanded");
}

TEST_F(DigitalPointViewTest, FeaturesAndLatchesShowByKind) {
    struct Row {
        const char* name;
        uint32_t kind;
        PointValues values;
        // Display format for counts: 1 gives hexadecimal, 0 decimal.
        uint32_t format;
        int field;
        // Values are padded with blanks to ten characters: 42 becomes "42" and eight blanks, while
        // 0x0000002A fills the width by itself.
        const char* text;
    };
    const Row rows[] = {
        {"count in hexadecimal", kFeatureInput | 0x1, PointValues().Values<int32_t>(42, 42), 1, View::kFeature3IvalId,
         "0x0000002A"},
        {"count in decimal", kFeatureInput | 0x1, PointValues().Values<int32_t>(42, 42), 0, View::kFeature3IvalId,
         "42        "},
        {"signed count", kFeatureInput | 0x2, PointValues().Values<int32_t>(-5, -5), 0, View::kFeature3IvalId,
         "-5        "},
        {"TPO period", kFeatureOutput | 0x10000, PointValues().Values<float>(1.0f, 1.0f), 0, View::kFeature1IvalId,
         "1.00      "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The unit of the row before already has a point on channel 0, so each row starts with an
        // empty one.
        m_unit = MakeUnit(UnitKind(0x00001000), 16, 4, "Rack1", 1);
        Forget();
        View* view = Open(row.kind);
        view->ToggleExpanded();
        view->SetDisplayFormat(row.format);
        // The table is const and the builder changes the object it is called on, so the status is
        // set on a copy.
        Deliver(view, PointValues(row.values).Status(3));
        EXPECT_EQ(Text(*view, row.field), row.text);
        EXPECT_TRUE(Shown(*view, row.field));
        view->close();
        // The closed view is deleted before the next row takes its point out of the database.
        DeleteClosed();
    }
}

TEST_F(DigitalPointViewTest, LatchesShowOnAndOffInTheirColours) {
    View* view = Open(kFeatureInput | 0x1);
    view->ToggleExpanded();
    // Only bit 0x1 is set, so the first latch reads ON in cyan and the second OFF in black.
    Deliver(view, PointValues().Status(3).Bits(0x1, 0x1));
    EXPECT_EQ(Text(*view, View::kFeature1IvalId), "ON");
    EXPECT_EQ(Text(*view, View::kFeature2IvalId), "OFF");
    EXPECT_EQ(Control<QLineEdit>(*view, View::kFeature3IvalId)->parentWidget(), view);
    EXPECT_EQ(Painted(*view, View::kFeature1IvalId), kCyan);
    EXPECT_EQ(Painted(*view, View::kFeature2IvalId), kBlack);
    EXPECT_TRUE(Shown(*view, View::kClearFeature1Id));
    WriteSnapshot(view, "DigitalPointCounter");
}

TEST_F(DigitalPointViewTest, AQuadratureCounterHasNoStateAndATpoOutputItsOwnRows) {
    View* view = Open(kFeatureInput | 0x2);
    view->ToggleExpanded();
    Deliver(view, PointValues().Status(3).Values<int32_t>(-5, -5));
    // For this feature the state and latch fields are tested as disabled, not as hidden.
    for (int id : {View::kStateIvalId, View::kStateXvalId, View::kFeature1IvalId, View::kFeature2XvalId})
        EXPECT_FALSE(Control(*view, id)->isEnabled()) << id;
    EXPECT_FALSE(Control(*view, View::kClearFeature1Id)->isEnabled());
    view->close();
    DeleteClosed();

    // Unit 2 and point 11 stand beside the items of the first half, so nothing has to be
    // forgotten. Open cannot be used here, since it fixes the id 10 and the name "Pump".
    m_unit = MakeUnit(UnitKind(0x00001000), 16, 4, "Rack2", 2);
    AddPoint(*m_unit, 0, NxTypeMask(kFeatureOutput | 0x10000, 0, 0, 0, 0), 11, "Heater");
    StoreUnit(*m_unit);
    std::unique_ptr<NxLumenItem> point;
    Db().FindItemById(point, 11, NxTypeMask(0xF0000000, 0, 0, 0, 0), NxScopeStrategy, -1);
    auto* tpo = dynamic_cast<View*>(point->Inspect());
    ASSERT_NE(tpo, nullptr);
    tpo->ToggleExpanded();
    // The first pair of values is the period and the second the percent. Status 3 alone would read
    // "Enabled"; the error -5 turns the unit status into "Disabled by error", white on red.
    Deliver(tpo, PointValues().Status(3).Error(-5).Values<float>(1.0f, 1.0f).Values2(50.0f, 50.0f));
    EXPECT_EQ(Control<QLabel>(*tpo, 3403)->text(), "TPO Period:");
    EXPECT_EQ(Control<QLabel>(*tpo, 3406)->text(), "TPO Percent:");
    EXPECT_EQ(Text(*tpo, View::kFeature2IvalId), "50.0      ");
    // The period's XVAL stays dashes although the record was given 1.0 for both values, and it
    // cannot be edited.
    EXPECT_EQ(Text(*tpo, View::kFeature1XvalId), "----------");
    EXPECT_FALSE(tpo->IsEditable(View::kFeature1XvalId));
    EXPECT_EQ(Text(*tpo, View::kUnitStatusId), "Disabled by error");
    EXPECT_EQ(Painted(*tpo, View::kUnitStatusId), kRed);
    EXPECT_EQ(Control(*tpo, View::kUnitStatusId)->palette().color(QPalette::Text), QColor(Qt::white));
    WriteSnapshot(tpo, "DigitalPointTpoInError");
}

TEST_F(DigitalPointViewTest, TheRedundancyOptionHidesClearButtonsAndInputLatches) {
    // The flag is set before the view opens. It hides the latches and the Clear buttons, while the
    // count itself stays on show.
    m_app.m_Strategy.AddFeatureFlags(0x40);
    View* view = Open(kFeatureInput | 0x1);
    view->ToggleExpanded();
    EXPECT_FALSE(Shown(*view, View::kFeature1IvalId));
    EXPECT_TRUE(Shown(*view, View::kFeature3IvalId));
    for (int id : {View::kClearFeature1Id, View::kClearFeature2Id, View::kClearFeature3Id})
        EXPECT_FALSE(Shown(*view, id)) << id;
}

// ---- Editing and commands ----

TEST_F(DigitalPointViewTest, TheStateSpinPausesAndApplyWritesTheRecordWithOneBitChanged) {
    View* view = Open(kPlainInput);
    // Keyboard focus reaches a control only in an active window, and the focus steps below depend
    // on it.
    ASSERT_TRUE(ShowActive(view));
    view->ToggleExpanded();
    // The status 0xFF and the value 0.5 are there to be found again in the written block, which
    // shows that Apply returns the rest of the record untouched.
    const PointValues received = PointValues().Status(0xFF).Bits(0x0, 0x0).Values<float>(0.5f, 0.5f);
    Deliver(view, received);
    auto* spin = Control<NxUpDownControl>(*view, View::kStateIvalSpinId);
    spin->Step(1);
    EXPECT_FALSE(view->IsScanning());
    EXPECT_EQ(view->windowTitle(), "\"Pump\" (NOT SCANNING)");
    EXPECT_EQ(Text(*view, View::kStateIvalId), "ON");
    EXPECT_EQ(view->FieldColour(View::kStateIvalId), kMagenta);
    EXPECT_TRUE(Control(*view, View::kApplyId)->isEnabled());
    WriteSnapshot(view, "DigitalPointEdited");

    // Another editable field keeps the pause.
    Control(*view, View::kPointStatusId)->setFocus();
    EXPECT_FALSE(view->IsScanning());

    Answer({});
    QTest::mouseClick(Control<QPushButton>(*view, View::kApplyId), Qt::LeftButton);
    PointValues written = received;
    // Only the IVAL state bit differs from what was received; the XVAL bits stay 0. Apply sends
    // the whole block right behind the command's carriage return, in a single command.
    written.Bits(0x4, 0x0);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"~Pump POINT!K \r" + written.Block()}));
    EXPECT_TRUE(view->IsScanning());

    // Moving to Watch resumes.
    spin->Step(1);
    EXPECT_FALSE(view->IsScanning());
    Control(*view, View::kWatchId)->setFocus();
    EXPECT_TRUE(view->IsScanning());
}

TEST_F(DigitalPointViewTest, ATpoPercentAbove100IsRefusedAndNothingIsSent) {
    m_unit = MakeUnit(UnitKind(0x00001000), 16, 4, "Rack1", 1);
    View* view = Open(kFeatureOutput | 0x10000);
    ASSERT_TRUE(ShowActive(view));
    view->ToggleExpanded();
    Deliver(view, PointValues().Status(3).Values<float>(1.0f, 1.0f).Values2(50.0f, 50.0f));
    auto* percent = Control<QLineEdit>(*view, View::kFeature2IvalId);
    percent->setFocus();
    EXPECT_FALSE(view->IsScanning());
    // Selects the "50.0" already in the field, so that typing replaces it and the field holds 150
    // and not a mixture of both.
    QTest::keyClick(percent, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(percent, "150");
    Answer({});
    QTest::mouseClick(Control<QPushButton>(*view, View::kApplyId), Qt::LeftButton);
    EXPECT_TRUE(Commands().empty());
    // The balloon has to name the refused field, as the view has several that take numbers.
    EXPECT_NE(GetBalloonMessage().find("TPO Percent IVAL"), std::string::npos) << GetBalloonMessage();
    EXPECT_FALSE(view->IsScanning()) << "stays paused with the typed text";
    EXPECT_EQ(percent->text(), "150");
}

TEST_F(DigitalPointViewTest, ClearButtonsSendTheirFeaturesClear) {
    struct Row {
        uint32_t kind;
        int button;
        const char* command;
    };
    // The button number picks the command within a feature: 1 and 2 are the latches of a counter
    // and 3 its count. Button 3 sends another word for feature 0x10, and the TPO rows write a 0
    // instead of sending a clear.
    const Row rows[] = {
        {kFeatureInput | 0x1, 1, "~Pump CLR.+LATCH \r"},
        {kFeatureInput | 0x1, 2, "~Pump CLR.-LATCH \r"},
        {kFeatureInput | 0x1, 3, "~Pump CLR.CNTR \r"},
        {kFeatureInput | 0x10, 3, "~Pump CLR.PULSE@F DROP \r"},
        {kFeatureOutput | 0x10000, 1, "0 ~Pump F!TPO. \r"},
        {kFeatureOutput | 0x10000, 2, "0 ~Pump F!TPO% \r"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        m_unit = MakeUnit(UnitKind(0x00001000), 16, 4, "Rack1", 1);
        Forget();
        View* view = Open(row.kind);
        Answer({});
        // Called directly and not clicked, so the view can stay collapsed.
        view->OnClearFeature(row.button);
        EXPECT_EQ(Commands(), (std::vector<std::string>{row.command}));
        EXPECT_TRUE(view->IsScanning()) << "a clear does not pause";
        view->close();
        DeleteClosed();
    }
}

TEST_F(DigitalPointViewTest, TheMinimiseBoxTogglesTheLayoutAndTheEngineServesTheView) {
    View* view = Open(kPlainInput);
    view->show();
    // The view opens collapsed. Minimising it is taken as a toggle: the first time it expands, the
    // second time it collapses, and after the first the window is checked not to be minimised.
    view->setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(view->IsCollapsed());
    EXPECT_FALSE(view->isMinimized());
    view->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(view->IsCollapsed());

    const PointValues served = PointValues().Status(3).Bits(0x4, 0x0);
    // Here the view fetches its record itself through the fake engine instead of being handed one.
    // The IVAL and XVAL bits differ, so a mix-up of the two would show as OFF and ON.
    Answer({{"~Pump POINT@P", {0, served.Block()}}});
    ASSERT_TRUE(Serve(view));
    EXPECT_EQ(Text(*view, View::kStateIvalId), "ON");
    EXPECT_EQ(Text(*view, View::kStateXvalId), "OFF");
}

} // namespace
