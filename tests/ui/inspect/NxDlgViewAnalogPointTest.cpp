// The analog point view: the valid range and the out-of-range colour, Apply against the fake
// engine, the Fahrenheit range of a temperature channel and collapsing while paused.

#include "PointViewTestSupport.h"

#include "definitions/NxTLMChannelDefinition.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxSysColors.h"
#include "ui/inspect/NxDlgViewAnalogPoint.h"

#include <QTest>

#include <cmath>

namespace {

using View = NxDlgViewAnalogPoint;

// Orange marks an XVAL outside the valid range, magenta a value being edited.
const QColor kOrange(255, 128, 0);
const QColor kMagenta(255, 0, 255);
// The same id goes into the channel definition and into the point, which is how the point finds
// its range.
constexpr int32_t kChannelType = 0x20000001;
// A unit of the newer family.
constexpr uint32_t kNewerUnit = 0x04000000;

// The defaults mean an unscaled point, so a test names the scale values only when it needs them.
struct Scaling {
    bool scaled = false;
    float zero = 0.0f;
    float full = 0.0f;
};

class AnalogPointViewTest : public PointViewTest {
protected:
    // The four limits run from the outermost low to the outermost high. The inner pair is what
    // scaling maps to the zero and full values, and the outer pair bounds what is valid.
    void AddChannelType(float lowest, float low, float high, float highest, bool temperature = false) {
        auto type = std::make_unique<NxTLMChannelDefinition>();
        type->SetTypeId(kChannelType);
        type->SetName("4-20 mA");
        type->SetRangeValues(lowest, low, high, highest);
        type->SetTemperature(temperature ? 1 : 0);
        Lists().m_TLMChannels.Add(std::move(type));
    }
    // The point "Flow" on channel 0 of a newer-family unit, opened by its Inspect.
    View* Open(bool input, Scaling scaling = {}, bool fahrenheit = false) {
        auto unit = MakeUnit(UnitKind(kNewerUnit), 4, 1, "Rack1", 1);
        unit->SetExtraFlag(fahrenheit ? 1 : 0);
        NxAnalogPoint point;
        point.SetName("Flow");
        point.SetId(10);
        // 0x1 marks an input and 0x2 an output. Forget uses 0x3 to match either.
        point.SetTypeMask(NxTypeMask(0, input ? 0x1 : 0x2, 0, 0, 0));
        point.SetOwningUnitId(1);
        point.SetDefinitionId(kChannelType);
        point.SetScaled(scaling.scaled);
        point.SetScaleValues(scaling.zero, scaling.full);
        // The point must be in the database before Inspect is called, and the unit must be stored
        // with its slot naming the point. EXPECT is used since this function returns a value.
        EXPECT_EQ(Db().AddItem(point, nullptr, 0, NxScopeStrategy, -1, 0), 1);
        unit->SetChannelSlot(0, point.GetTypeMask(), 10);
        StoreUnit(*unit);
        auto* view = dynamic_cast<View*>(point.Inspect());
        EXPECT_NE(view, nullptr);
        return view;
    }
    // Takes out the point, its unit and the channel type, so that the next row can add the same
    // ids again. Call it once the view is closed and deleted.
    void Forget() {
        std::unique_ptr<NxLumenItem> removed;
        Db().RemoveItem(removed, 10, NxTypeMask(0, 0x3, 0, 0, 0), nullptr, 0, NxScopeStrategy, -1);
        Db().RemoveItem(removed, 1, NxTypeMask(0, 0, 0xFFFF733F, 0, 7), nullptr, 0, NxScopeStrategy, -1);
        Lists().m_TLMChannels.RemoveById(kChannelType);
    }
    static QColor Face(View& view) { return SysColor(view.palette(), NxSysColor::ButtonFace); }
    static QColor Window(View& view) { return SysColor(view.palette(), NxSysColor::Window); }
};

TEST_F(AnalogPointViewTest, TheValidRangeFollowsTheScaling) {
    struct Row {
        const char* name;
        float readings[4];
        bool scaled;
        float sL, sH;
        float low, high;
    };
    // Scaled 0 to 100 over 4 to 20 gives 6.25 per unit. The low limit 3.5 lies 0.5 below 4 and
    // becomes -3.125, and 20.5 becomes 103.125. Reversed scaling swaps the two, so low is greater
    // than high. With 5 to 5 there is no width to divide by, and the scale values themselves
    // become the range.
    const Row rows[] = {
        {"unscaled", {3.5f, 4.0f, 20.0f, 20.5f}, false, 0, 0, 3.5f, 20.5f},
        {"scaled 0-100", {3.5f, 4.0f, 20.0f, 20.5f}, true, 0, 100, -3.125f, 103.125f},
        {"reversed", {3.5f, 4.0f, 20.0f, 20.5f}, true, 100, 0, 103.125f, -3.125f},
        {"zero-width range", {0.0f, 5.0f, 5.0f, 10.0f}, true, 0, 100, 0.0f, 100.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const NxAnalogValidRange range = NxAnalogValidRange::FromReadings(
            row.readings[0], row.readings[1], row.readings[2], row.readings[3], row.scaled, row.sL, row.sH);
        EXPECT_FLOAT_EQ(range.low, row.low);
        EXPECT_FLOAT_EQ(range.high, row.high);
    }
    const NxAnalogValidRange reversed{103.125f, -3.125f};
    EXPECT_TRUE(reversed.Contains(50.0f)) << "reversed scaling checks in the reversed order";
    EXPECT_FALSE(reversed.Contains(110.0f));
    const NxAnalogValidRange plain{0.0f, 100.0f};
    // Comparisons with NaN are false, so it has to count as outside the range.
    EXPECT_FALSE(plain.Contains(std::nanf("")));
}

TEST_F(AnalogPointViewTest, AnXvalOutsideTheRangeShowsOrangeWithItsTip) {
    struct Row {
        const char* name;
        bool input;
        Scaling scaling;
        float xval;
        bool orange;
    };
    // Unscaled rows are checked against 3.5 to 20.5 and reversed ones against -3.125 to 103.125,
    // so 50 is fine there and -10 is not.
    const Row rows[] = {
        {"input in range", true, {}, 10.0f, false},
        {"input above the range", true, {}, 25.0f, true},
        {"output in range", false, {}, 10.0f, false},
        {"not a number", true, {}, std::nanf(""), true},
        {"reversed scaling in range", true, {true, 100.0f, 0.0f}, 50.0f, false},
        {"reversed scaling below", true, {true, 100.0f, 0.0f}, -10.0f, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AddChannelType(3.5f, 4.0f, 20.0f, 20.5f);
        View* view = Open(row.input, row.scaling);
        view->ToggleExpanded();
        // The first value is the IVAL, the second the XVAL. The IVAL of 1 lies below 3.5 in the
        // unscaled rows, yet must not colour the XVAL field.
        Deliver(view, PointValues().Status(3).Values<float>(1.0f, row.xval));
        // In range, an input's XVAL keeps the button face and an output's has the window colour.
        const QColor expected = row.orange ? kOrange : row.input ? Face(*view) : Window(*view);
        EXPECT_EQ(view->FieldColour(View::kXvalId), expected);
        EXPECT_EQ(Control(*view, View::kXvalId)->toolTip().isEmpty(), !row.orange);
        if (row.orange && std::isnan(row.xval))
            WriteSnapshot(view, "AnalogPointOutOfRange");
        view->close();
        DeleteClosed();
        // Removal comes last, after the view has been destroyed, so no open view is left on a
        // point that is gone.
        Forget();
    }
}

TEST_F(AnalogPointViewTest, ASubroutineParameterIsNeverOrange) {
    NxAnalogPoint point;
    point.SetName("Level");
    point.SetId(-3);
    point.SetOwningDocumentId(-5);
    point.SetTypeMask(NxTypeMask(0, 0x1, 0, 0, 0));
    auto* view = new View(point);
    view->show();
    // The upper limit is the largest float, so in effect there is no range to leave.
    EXPECT_FLOAT_EQ(view->ValidRange().high, 3.402823e38f);
    view->ToggleExpanded();
    PointValues values;
    values.record.chartId = 0;
    values.record.isStrategyItem = 0;
    // NaN would turn an ordinary point orange, as the test above shows, which makes it the
    // strictest value to try here.
    Deliver(view, values.Status(3).Values<float>(1e30f, std::nanf("")));
    EXPECT_NE(view->FieldColour(View::kXvalId), kOrange);
    EXPECT_EQ(Control<QLineEdit>(*view, View::kChartId)->text(), "Main");
}

TEST_F(AnalogPointViewTest, ApplyWritesTheTypedIvalWithTheLastXvalAndTheEnableState) {
    AddChannelType(3.5f, 4.0f, 20.0f, 20.5f);
    View* view = Open(/*input=*/false);
    ASSERT_TRUE(ShowActive(view));
    view->ToggleExpanded();
    // Kept as the base for the later records, so each expected write differs from it only in the
    // fields named there.
    const PointValues received = PointValues().Error(7).Status(3).Values<float>(5.0f, 6.0f);
    Deliver(view, received);
    EXPECT_EQ(Text(*view, View::kUnitStatusId), "Disabled by error");
    EXPECT_EQ(Text(*view, View::kXvalId), "-------------------");
    EXPECT_FALSE(view->IsEditable(View::kXvalId)) << "an output's XVAL is not edited while the unit is in error";
    Deliver(view, PointValues(received).Error(0));
    EXPECT_TRUE(view->IsEditable(View::kXvalId));

    // Focus on the field pauses the scanning before a key is pressed, and the typed 12 then turns
    // it magenta.
    auto* ival = Control<QLineEdit>(*view, View::kIvalId);
    ival->setFocus();
    EXPECT_FALSE(view->IsScanning());
    QTest::keyClick(ival, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(ival, "12");
    EXPECT_EQ(view->FieldColour(View::kIvalId), kMagenta);
    // One step of the spin control switches the shown state from enabled to disabled. It is
    // written only with Apply.
    Control<NxUpDownControl>(*view, View::kPointSpinId)->Step(1);
    EXPECT_EQ(Text(*view, View::kPointStatusId), "Disabled");
    WriteSnapshot(view, "AnalogPointEdited");

    Answer({});
    QTest::mouseClick(Control<QPushButton>(*view, View::kApplyId), Qt::LeftButton);
    // The write combines the typed IVAL 12, the last received XVAL 6 and status 0 for the disabled
    // point.
    PointValues written = PointValues(received).Error(0).Status(0x00).Values<float>(12.0f, 6.0f);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"~Flow POINT!K \r" + written.Block()}));
    EXPECT_TRUE(view->IsScanning());

    // With the unit in error the written record clears the error word; the point enabled
    // again writes 0xFF.
    Deliver(view, PointValues(received).Error(7).Status(0x2));
    Control<NxUpDownControl>(*view, View::kPointSpinId)->Step(1);
    EXPECT_EQ(Text(*view, View::kPointStatusId), "Enabled");
    Answer({});
    QTest::mouseClick(Control<QPushButton>(*view, View::kApplyId), Qt::LeftButton);
    // Nothing was typed this time, so the IVAL is the 5 of the latest record and not the 12
    // written before.
    written = PointValues(received).Error(0).Status(0xFF).Values<float>(5.0f, 6.0f);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"~Flow POINT!K \r" + written.Block()}));

    // A refused value: its balloon, nothing sent, still paused.
    ival->setFocus();
    QTest::keyClick(ival, Qt::Key_A, Qt::ControlModifier);
    // 99 lies above the upper limit of 20.5. The view stays paused with the text in place, so the
    // user can correct it.
    QTest::keyClicks(ival, "99");
    Answer({});
    QTest::mouseClick(Control<QPushButton>(*view, View::kApplyId), Qt::LeftButton);
    EXPECT_TRUE(Commands().empty());
    EXPECT_NE(CurrentBalloon(), nullptr);
    EXPECT_FALSE(view->IsScanning());

    // Collapsing while paused makes the values read-only on the button face.
    view->ToggleExpanded();
    // Collapsing has to override the look of the unfinished edit: the field changes from magenta
    // to the button face.
    EXPECT_TRUE(ival->isReadOnly());
    EXPECT_EQ(view->FieldColour(View::kIvalId), Face(*view));
}

TEST_F(AnalogPointViewTest, ATemperatureChannelTakesFahrenheitOnAUnitSetToIt) {
    // The limits 0 and 100 are in Celsius. With the unit set to Fahrenheit they become 32 and 212,
    // by t * 9 / 5 + 32.
    AddChannelType(0.0f, 0.0f, 100.0f, 100.0f, /*temperature=*/true);
    View* view = Open(/*input=*/true, {}, /*fahrenheit=*/true);
    ASSERT_TRUE(ShowActive(view));
    view->ToggleExpanded();
    Deliver(view, PointValues().Status(3).Values<float>(150.0f, 150.0f));
    auto* ival = Control<QLineEdit>(*view, View::kIvalId);
    ival->setFocus();
    QTest::keyClick(ival, Qt::Key_A, Qt::ControlModifier);
    // 200 is chosen to tell the two scales apart: it is beyond the unconverted limit of 100 but
    // below 212.
    QTest::keyClicks(ival, "200");
    Answer({});
    QTest::mouseClick(Control<QPushButton>(*view, View::kApplyId), Qt::LeftButton);
    // A single command means that the value was accepted and written, as a refused one sends
    // nothing.
    ASSERT_EQ(Commands().size(), 1u) << "200 lies within 32 to 212";
}

} // namespace
