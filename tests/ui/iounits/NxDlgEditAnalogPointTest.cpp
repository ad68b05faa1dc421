// The analog point editor offscreen: what a new point starts with for each kind of channel type,
// the refusals of OK in their order, the scaling it stores and the ways in (working point,
// module tree).

#include "ModPtTestSupport.h"

#include "core/NxOwnedAs.h"
#include "ui/controls/CodePageEntrySupport.h"
#include "ui/controls/NxBalloon.h"
#include "ui/iounits/NxDlgConfigurePoint2.h"
#include "ui/iounits/QtIoUiHooks.h"
#include "ui/points/NxDlgEditAnalogPoint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace iounits_test {
namespace {

using Dlg = NxDlgEditAnalogPoint;

constexpr uint32_t kMixedCode = 0x00080000; // module-based, analog and digital modules

// SetUp registers the channel types and unit types the editor looks up. A test then stores a unit,
// opens the editor on one of its channels, fills in fields and presses the real OK button. A
// refusal is read from the balloon and the focus, a success from the point fetched back from the
// database. The definitions and the unit must exist before the editor is opened, since it takes
// ids and not objects.
class EditAnalogPointTest : public ModPtTest {
protected:
    void SetUp() override {
        ModPtTest::SetUp();
        // A new input starts from AI-I20, so its range of 0 to 20 mA is the background of most
        // expected values and messages below.
        AddAnalog(true, 3, "AI-I20: current input", "mA", 0, 20, "Current");
        AddAnalog(true, 4, "AI-TC: thermocouple input", "Degrees C", 0, 100, "Thermocouple");
        AddAnalog(true, 2199, "AI-THM: thermistor, user coefficients", "Degrees C", -40, 150, "Thermistor",
                  "0xBC");
        AddAnalog(true, 2200, "AI-THM2K: thermistor", "Degrees C", -40, 150, "Thermistor", "0xBC");
        // The first two outputs share the range -10 to 10 and the third has 0 to 5. The clamping
        // test needs both a change of type that keeps the range and one that does not.
        AddAnalog(false, 40, "AO-V10: voltage output", "V", -10, 10, "Voltage");
        AddAnalog(false, 41, "AO-V10B: other voltage output", "V", -10, 10, "Voltage");
        AddAnalog(false, 42, "AO-V5: 0 to 5 V output", "V", 0, 5, "Voltage");
        AddType(kMixedCode, 0x4);
        AddType(0x4000, 0);
    }
    // Builds a definition record from the few values that matter here, writing each bound twice,
    // and adds it to the input or output list. The ASSERT leaves only this helper when parsing
    // fails, so the definition is not added but the calling test goes on.
    void AddAnalog(bool input, int id, const char* name, const char* units, float low, float high,
                   const char* types, const char* code = "0x0C") {
        auto definition = std::make_unique<NxAnalogModuleDefinition>();
        const std::string line = std::string(code) + ";" + std::to_string(id) + ";" + std::to_string(id) +
                                 ";0;FFFFFFFF;0;" + name + ";" + units + ";" + std::to_string(low) + ";" +
                                 std::to_string(low) + ";" + std::to_string(high) + ";" +
                                 std::to_string(high) + ";4;F;0;0;0;0;0;" + types;
        ASSERT_EQ(definition->ParseRecordLine(line), 1) << line;
        (input ? m_app.Lists().m_AnalogInputs : m_app.Lists().m_AnalogOutputs).Add(std::move(definition));
    }
    void AddType(uint32_t code, uint32_t options) {
        auto definition = std::make_unique<NxIoUnitAddressDefinition>(0);
        // snprintf is limited to the size of each buffer, so longer texts would be cut off and not
        // overrun it. The unit code and the options are both written in hexadecimal.
        char head[64], numbers[96];
        std::snprintf(head, sizeof head, "%X;0;Rack;Type;Second", code);
        std::snprintf(numbers, sizeof numbers, "16;4;FFFF;FFFF;F;F00F03FF;%X;0;0;1", options);
        ASSERT_EQ(definition->ParseRecordLines(head, "0", numbers), 1);
        m_app.Lists().m_IoUnits.Add(std::move(definition));
    }
    // A unit "Rack" (id 1) of 4 positions of 4 channels.
    std::unique_ptr<NxIoUnit> Rack(uint32_t code = kMixedCode, bool fahrenheit = false) {
        // With four channels to a position, channels 0 to 3 are on position 0, 4 to 7 on position
        // 1, and 12 is the first channel of position 3.
        auto unit = MakeUnit<NxDigitalAnalogIoUnit>(W2(code), 16, 4, 1, "Rack");
        unit->SetExtraFlag(fahrenheit ? 1 : 0);
        StoreUnit(*unit);
        return unit;
    }
    // The first number after the parent is 1 to add a point and 0 to edit one. When adding, the
    // point id is 0 and the kind decides between input and output; when editing, the id is given
    // and the kind is left blank. The unit is fixed to id 1 here.
    std::unique_ptr<Dlg> Adding(int channel, NxTypeMask kind) {
        auto dialog = std::make_unique<Dlg>(nullptr, 1, 1, channel, 0, kind, -1, 0);
        EXPECT_TRUE(ShowActive(dialog.get()));
        return dialog;
    }
    static QLineEdit* Edit(const QWidget& dialog, int id) { return Control<QLineEdit>(dialog, id); }
    static void Choose(QWidget& dialog, int id, const char* part) {
        auto* combo = Control<QComboBox>(dialog, id);
        // The colon is part of the search, so "AI-THM" finds "AI-THM: ..." and not "AI-THM2K:
        // ...", and "AO-V10" is kept apart from "AO-V10B".
        const int index = combo->findText(QString(part) + ":", Qt::MatchStartsWith);
        ASSERT_GE(index, 0) << part;
        combo->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, so the signal is sent by hand to make the
        // editor react as it would to a user's choice.
        emit combo->activated(index);
    }
    // Joins the fields with bars and puts a hyphen after a disabled one: "0-" is a locked field
    // showing 0, and a lone "-" is one that is locked and empty. The separator is left out
    // wherever the first id occurs, so that id must not be repeated in the list.
    static std::string Texts(const QWidget& dialog, std::initializer_list<int> ids) {
        std::string text;
        for (int id : ids) {
            const QLineEdit* edit = Edit(dialog, id);
            text +=
                (id == *ids.begin() ? "" : "|") + edit->text().toStdString() + (edit->isEnabled() ? "" : "-");
        }
        return text;
    }
    // Clicks the button itself, so its enabled state counts as well: a click on a disabled button
    // does nothing. A refused OK leaves the result at Rejected, which is also its initial value.
    static bool PressOk(Dlg& dialog) {
        Control<QPushButton>(dialog, NxLumenDialog::kOkId)->click();
        return dialog.result() == QDialog::Accepted;
    }
    // The database returns the general point type. Ownership passes to a pointer of the analog
    // type, so the caller has its own object to inspect.
    std::unique_ptr<NxAnalogPoint> Stored(int id) {
        std::unique_ptr<NxIoPoint> point = m_app.FindPoint(id, W1(0x3));
        return NxOwnedAs<NxAnalogPoint>(std::move(point));
    }
};

TEST_F(EditAnalogPointTest, ANewPointStartsFromItsChannelType) {
    Rack(kMixedCode, /*fahrenheit=*/true);
    auto dialog = Adding(0, AnalogInput());
    // The order is full range, actual range, scaled range, with the units in front of the first
    // and the last.
    const std::initializer_list<int> scaling = {Dlg::kFullUnitsId, Dlg::kFullLowId,    Dlg::kFullHighId,
                                                Dlg::kActualLowId, Dlg::kActualHighId, Dlg::kScaledUnitsId,
                                                Dlg::kScaledLowId, Dlg::kScaledHighId};
    // The actual and scaled bounds both start as the full range, so an untouched new point is
    // scaled one to one.
    EXPECT_EQ(Texts(*dialog, scaling), "mA|0|20|0|20|mA|0|20");
    EXPECT_EQ(Texts(*dialog, {Dlg::kFilterWeightId, Dlg::kOffsetId, Dlg::kGainId, Dlg::kLowerClampId}),
              "0-|0-|1-|-");
    EXPECT_TRUE(Control<QRadioButton>(*dialog, Dlg::kDefaultNoId)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(*dialog, Dlg::kEnableId)->isChecked());
    // An input has no watchdog to set; the output at the end of this test does.
    EXPECT_FALSE(Control(*dialog, Dlg::kWatchdogYesId)->isEnabled());
    EXPECT_TRUE(Control(*dialog, Dlg::kInputGroupId)->isVisible());
    WriteSnapshot(dialog.get(), "NxDlgEditAnalogPoint-input");

    // A temperature type on a Fahrenheit unit: the full range converted, no scaling.
    Choose(*dialog, Dlg::kChannelTypeId, "AI-TC");
    // 0 and 100 degrees C become 0 * 9 / 5 + 32 = 32 and 100 * 9 / 5 + 32 = 212. The five scaling
    // fields are emptied and locked.
    EXPECT_EQ(Texts(*dialog, scaling), "Degrees F|32|212|-|-|-|-|-");

    // Thermistors: user coefficients (A and B blank while 0) or predefined ones.
    Choose(*dialog, Dlg::kChannelTypeId, "AI-THM");
    const std::initializer_list<int> coefficients = {Dlg::kCoefficientAId, Dlg::kCoefficientBId,
                                                     Dlg::kCoefficientCId, Dlg::kSecondOrderId};
    // A and B are blank, so that the user has to enter them; C and the second order term show
    // their 0.
    EXPECT_EQ(Texts(*dialog, coefficients), "||0|0");
    // For a thermistor the scaling fields are hidden altogether, not just locked as for the
    // thermocouple.
    EXPECT_FALSE(Control(*dialog, Dlg::kScaledLowId)->isVisible());
    WriteSnapshot(dialog.get(), "NxDlgEditAnalogPoint-thermistor");
    Choose(*dialog, Dlg::kChannelTypeId, "AI-THM2K");
    // The predefined thermistor shows the same four fields, but with a fixed text and locked.
    EXPECT_EQ(Texts(*dialog, coefficients), "Pre-defined-|Pre-defined-|Pre-defined-|Pre-defined-");

    // An output has no input processing; its watchdog can be set.
    auto output = Adding(4, AnalogOutput());
    EXPECT_FALSE(Control(*output, Dlg::kInputGroupId)->isVisible());
    EXPECT_TRUE(Control(*output, Dlg::kWatchdogYesId)->isEnabled());
    WriteSnapshot(output.get(), "NxDlgEditAnalogPoint-output");
}

TEST_F(EditAnalogPointTest, OnTheUnitWithPairedChannelsOnlyTheFirstTypeIsScaled) {
    AddAnalog(true, 5, "AI-V10: voltage input", "V", -10, 10, "Voltage");
    auto unit = MakeUnit<NxAnalogIoUnit>(W2(0x4000), 16, 4, 1, "Rack");
    StoreUnit(*unit);
    // The editor opens on the first type, AI-I20, where scaling is allowed. Changing to AI-V10 has
    // to lock the field in the open dialog.
    auto dialog = Adding(0, AnalogInput());
    EXPECT_TRUE(Edit(*dialog, Dlg::kScaledLowId)->isEnabled());
    Choose(*dialog, Dlg::kChannelTypeId, "AI-V10");
    EXPECT_FALSE(Edit(*dialog, Dlg::kScaledLowId)->isEnabled());

    // The same type on another unit is scaled.
    auto other = MakeUnit<NxDigitalAnalogIoUnit>(W2(kMixedCode), 16, 4, 2, "Other");
    StoreUnit(*other);
    // Built directly because Adding is tied to unit 1, while this comparison needs unit 2. Type
    // and channel are the same, so only the kind of unit makes the difference.
    Dlg elsewhere(nullptr, 1, 2, 0, 0, AnalogInput(), -1, 0);
    ASSERT_TRUE(ShowActive(&elsewhere));
    Choose(elsewhere, Dlg::kChannelTypeId, "AI-V10");
    EXPECT_TRUE(Edit(elsewhere, Dlg::kScaledLowId)->isEnabled());
}

TEST_F(EditAnalogPointTest, AnotherRangeSwitchesClampingOff) {
    Rack();
    auto dialog = Adding(4, AnalogOutput());
    // Both clamps are inside the range -10 to 10, so OK accepts them, and the stored point must
    // then be marked as clamped.
    Edit(*dialog, Dlg::kLowerClampId)->setText("-5");
    Edit(*dialog, Dlg::kUpperClampId)->setText("5");
    Control<QLineEdit>(*dialog, Dlg::kNameId)->setText("Valve");
    ASSERT_TRUE(PressOk(*dialog));
    auto stored = Stored(dialog->GetPointId());
    EXPECT_EQ(stored->IsClamped(), 1);
    EXPECT_EQ(stored->GetLowerClamp(), -5.0f);
    // Opens the stored point for editing. Its kind comes from the point, so an empty type mask is
    // passed.
    Dlg edit(nullptr, 0, 1, 4, dialog->GetPointId(), NxTypeMask(), -1, 0);
    ASSERT_TRUE(ShowActive(&edit));
    EXPECT_EQ(Edit(edit, Dlg::kUpperClampId)->text(), "5");
    // AO-V10B has the same range as AO-V10, so the clamps still fit and are kept.
    Choose(edit, Dlg::kChannelTypeId, "AO-V10B");
    EXPECT_EQ(Edit(edit, Dlg::kUpperClampId)->text(), "5");
    // The upper clamp of 5 would even be valid in the range 0 to 5, but it is cleared all the same
    // because the range is a different one.
    Choose(edit, Dlg::kChannelTypeId, "AO-V5");
    EXPECT_EQ(Edit(edit, Dlg::kUpperClampId)->text(), "");
}

// Each entry refused at its field with its text, nothing stored; the rows follow OK's order.
TEST_F(EditAnalogPointTest, OkRefusesEachEntryInItsOrder) {
    struct Row {
        const char* name;
        // Applied to a newly opened input editor that already has the valid name "Flow", so the
        // entry made here is the only reason for a refusal.
        std::function<void(Dlg&)> enter;
        // The field that should get the focus after the refusal; 0 in the rows that are stored.
        int field;
        const char* text; // the balloon's message; empty: stored
    };
    auto set = [](int id, const char* text) {
        return [id, text](Dlg& dialog) { Edit(dialog, id)->setText(text); };
    };
    // Runs a before b, and can be nested for three entries. The steps are captured by value
    // because the returned function outlives the arguments.
    auto both = [](std::function<void(Dlg&)> a, std::function<void(Dlg&)> b) {
        return [a, b](Dlg& dialog) {
            a(dialog);
            b(dialog);
        };
    };
    // Clicking, rather than setting the checked state, takes the same path as the user and lets
    // the editor react to the button.
    auto check = [](int id) { return [id](Dlg& dialog) { Control<QAbstractButton>(dialog, id)->click(); }; };
    const std::function<void(Dlg&)> thermistor = [](Dlg& dialog) {
        Choose(dialog, Dlg::kChannelTypeId, "AI-THM");
    };
    // The order of the rows matters: "32 samples" is stored and leaves a point named "Flow"
    // behind, so the last row has to use "Flow2". Some values sit right at a limit: 33 samples are
    // refused and 32 accepted, and the long units text has 51 characters. With a lower actual of
    // 10, the message for the upper one gives the range as 10 to 20 and not 0 to 20.
    const Row rows[] = {
        {"33 samples", both(check(Dlg::kAverageId), set(Dlg::kSamplesId, "33")), Dlg::kSamplesId,
         "Simple Moving Average must be 0 to 32"},
        {"empty name", set(Dlg::kNameId, ""), Dlg::kNameId, "Please enter a name for the analog point.\n"},
        {"empty units", set(Dlg::kScaledUnitsId, ""), Dlg::kScaledUnitsId,
         "Please specify the name of the units to be scaled to.\n"},
        {"long units", set(Dlg::kScaledUnitsId, "u123456789u123456789u123456789u123456789u123456789u"),
         Dlg::kScaledUnitsId, "The Units string is too long"},
        {"equal actual bounds", both(set(Dlg::kActualLowId, "4"), set(Dlg::kActualHighId, "4")),
         Dlg::kActualHighId, "The Lower and Upper Actual Values Cannot Be Equal"},
        {"equal scaled bounds", both(set(Dlg::kScaledLowId, "7"), set(Dlg::kScaledHighId, "7")),
         Dlg::kScaledHighId, "The Lower and Upper Scaled Values Cannot Be Equal"},
        {"default outside the range", both(check(Dlg::kDefaultYesId), set(Dlg::kDefaultValueId, "25")),
         Dlg::kDefaultValueId,
         "The default value for this point is outside the scaled range of\n  0.000000 to 20.000000."},
        {"used name", set(Dlg::kNameId, "Lamp"), Dlg::kNameId,
         "This name already exists. Please enter a\nunique name for the analog point.\n"},
        {"reserved name", set(Dlg::kNameId, "while"), Dlg::kNameId,
         "This name is reserved, an instruction, or a subroutine.\n\nPlease enter a unique name for the "
         "analog "
         "point.\n"},
        {"lower actual below the range", set(Dlg::kActualLowId, "-1"), Dlg::kActualLowId,
         "The lower actual must be a valid floating point value in the range of 0 to 20."},
        {"upper actual below the lower", both(set(Dlg::kActualLowId, "10"), set(Dlg::kActualHighId, "5")),
         Dlg::kActualHighId,
         "The upper actual must be a valid floating point value in the range of 10 to 20."},
        {"lower scaled not a number", set(Dlg::kScaledLowId, "abc"), Dlg::kScaledLowId,
         "The lower scaled must be a valid floating point value."},
        {"coefficient A", both(thermistor, set(Dlg::kCoefficientAId, "")), Dlg::kCoefficientAId,
         "Coefficient A must contain a value."},
        {"coefficient B", both(thermistor, set(Dlg::kCoefficientAId, "1")), Dlg::kCoefficientBId,
         "Coefficient B must contain a value."},
        {"32 samples", both(check(Dlg::kAverageId), set(Dlg::kSamplesId, "32")), 0, ""},
        // An input of this unit may be scaled in reverse.
        {"reverse scaling",
         both(set(Dlg::kNameId, "Flow2"), both(set(Dlg::kScaledLowId, "100"), set(Dlg::kScaledHighId, "0"))),
         0, ""},
    };
    auto unit = Rack();
    // Supplies the name "Lamp" for the "used name" row. It is a digital point on channel 12, which
    // shows that the name must be unique across kinds and not just among analog points.
    AttachDigital(*unit, 50, 12, 602, "Lamp", DigitalInput());
    m_app.GetDataDude().UpdateItem(*unit, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    for (const Row& row : rows) {
        // Each row gets its own editor, so entries and ticked boxes of one row cannot affect the
        // next.
        auto dialog = Adding(0, AnalogInput());
        Edit(*dialog, Dlg::kNameId)->setText("Flow");
        row.enter(*dialog);
        const bool stored = PressOk(*dialog);
        // An empty text means that OK should succeed, so "stored" is expected to be the opposite
        // of "has a message".
        EXPECT_EQ(stored, !*row.text) << row.name;
        if (*row.text) {
            EXPECT_EQ(GetBalloonMessage(), row.text) << row.name;
            // A hidden field cannot take the focus, so the focus is compared only where the field
            // is on view.
            if (Control(*dialog, row.field)->isVisible()) {
                EXPECT_EQ(QApplication::focusWidget(), Control(*dialog, row.field)) << row.name;
            }
        }
    }
}

TEST_F(EditAnalogPointTest, ScalingIsStoredWithItsExtrapolatedRange) {
    Rack();
    auto dialog = Adding(0, AnalogInput());
    Edit(*dialog, Dlg::kNameId)->setText("Level");
    // Only the lower actual and the upper scaled value are changed. The upper actual stays 20 and
    // the lower scaled 0, so 4 to 20 mA now means 0 to 100 %.
    Edit(*dialog, Dlg::kActualLowId)->setText("4");
    Edit(*dialog, Dlg::kScaledUnitsId)->setText("%");
    Edit(*dialog, Dlg::kScaledHighId)->setText("100");
    ASSERT_TRUE(PressOk(*dialog));
    auto point = Stored(dialog->GetPointId());
    ASSERT_TRUE(point);
    EXPECT_EQ(point->IsScaled(), 1);
    // The stored scale covers the full range of 0 to 20 mA, not just 4 to 20. The slope is 100 /
    // (20 - 4) = 6.25 per mA, so 0 mA gives 0 - 4 * 6.25 = -25 and 20 mA gives 100.
    EXPECT_EQ(point->GetZeroScaleValue(), -25.0f);
    EXPECT_EQ(point->GetFullScaleValue(), 100.0f);
    EXPECT_EQ(point->GetUnits(), "%");
    // A description left empty is stored as a single blank.
    EXPECT_EQ(point->GetDescription(), " ");
    EXPECT_EQ(m_app.Document().GetNeedsCompile(), 1);

    // The description alone: stored without needing a compile; nothing changed: nothing stored.
    m_app.Document().SetNeedsCompile(0);
    Dlg edit(nullptr, 0, 1, 0, point->GetId(), NxTypeMask(), -1, 0);
    ASSERT_TRUE(ShowActive(&edit));
    Edit(edit, Dlg::kDescriptionId)->setText("tank level");
    ASSERT_TRUE(PressOk(edit));
    EXPECT_EQ(Stored(point->GetId())->GetDescription(), "tank level");
    EXPECT_EQ(m_app.Document().GetNeedsCompile(), 0);
}

// Text outside the code page never reaches the point: it is refused where it is typed or pasted,
// and a text that got around that is refused at OK with a balloon naming the character.
TEST_F(EditAnalogPointTest, TextOutsideTheCodePageIsRefusedAndThePointKeepsItsText) {
    using namespace code_page_test;
    Rack();
    // Stores a point with known texts first, so that the refusals below can be compared with
    // something that must not change.
    auto adding = Adding(0, AnalogInput());
    Edit(*adding, Dlg::kNameId)->setText("Level");
    Edit(*adding, Dlg::kDescriptionId)->setText("tank level");
    ASSERT_TRUE(PressOk(*adding));
    const int id = adding->GetPointId();
    const struct {
        const char* name;
        int field;
    } rows[] = {{"description", Dlg::kDescriptionId}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new editor on the stored point for each field, so that the text in the field starts
        // from what the database holds.
        Dlg dialog(nullptr, 0, 1, 0, id, NxTypeMask(), -1, 0);
        ASSERT_TRUE(ShowActive(&dialog));
        QLineEdit* field = Edit(dialog, row.field);
        ExpectFieldRefusesOutsideCodePage(field);
        // setText is not subject to the checks made while typing or pasting, so the text gets into
        // the field and the check at OK has to catch it.
        field->setText(kOutsideText);
        EXPECT_FALSE(PressOk(dialog));
        EXPECT_TRUE(BalloonNames("2264")) << GetBalloonMessage();
        EXPECT_EQ(field->text(), kOutsideText) << "the entry is kept to be corrected";
        EXPECT_EQ(Stored(id)->GetName(), "Level");
        EXPECT_EQ(Stored(id)->GetDescription(), "tank level");
        // A balloon left open could be mistaken for the result of a later check.
        if (CurrentBalloon())
            CurrentBalloon()->close();
    }

    Dlg dialog(nullptr, 0, 1, 0, id, NxTypeMask(), -1, 0);
    ASSERT_TRUE(ShowActive(&dialog));
    // The field still shows "tank level", so it is cleared before typing; the stored description
    // must be the new text alone.
    Edit(dialog, Dlg::kDescriptionId)->clear();
    TypeText(Edit(dialog, Dlg::kDescriptionId), kKeptText);
    ASSERT_TRUE(PressOk(dialog)) << GetBalloonMessage();
    // The point holds the description as bytes, so the typed text is compared in its encoded form.
    EXPECT_EQ(Stored(id)->GetDescription(), kKeptBytes);
}

TEST_F(EditAnalogPointTest, AWorkingPointIsChangedWithoutTheDatabase) {
    Rack();
    NxAnalogPoint working;
    working.SetName("Taken");
    working.SetChannel(0);
    working.SetOwningUnitId(1);
    working.SetTypeMask(AnalogInput());
    working.SetDefinitionId(3);
    // The readings and the scale repeat the range of 0 to 20 of type 3, which is the one-to-one
    // scaling a new point of this type would have. The description is then the only change.
    working.SetReadings(0, 0, 20, 20);
    working.SetScaleValues(0, 20);
    // This constructor takes the working point itself in place of a point id. OK writes the
    // entries into that object, which must therefore outlive the dialog.
    NxDlgEditAnalogPoint dialog(nullptr, 0, 1, 0, NxTypeMask(), -1, 0, working);
    ASSERT_TRUE(ShowActive(&dialog));
    Edit(dialog, Dlg::kDescriptionId)->setText("flow");
    ASSERT_TRUE(PressOk(dialog));
    EXPECT_EQ(working.GetDescription(), "flow");
    EXPECT_EQ(m_app.Document().IsModified(), 0);
    // The point has a name, yet the strategy must not know it: neither the document nor the name
    // list may be touched on this path.
    EXPECT_EQ(m_app.GetDataDude().FindNameInScope("Taken", NxScopeStrategy, -1), nullptr);
}

TEST_F(EditAnalogPointTest, TheModuleTreeAddsThroughTheEditor) {
    // Installs the real hooks, so that OnAdd opens the editor itself. This has to happen before
    // the tree is used.
    m_app.GetUiHooks().SetIo(std::make_unique<QtIoUiHooks>());
    AddAnalog(true, 1001, "AI-I4: 4-channel current input", "mA", 0, 20, "Current");
    auto unit = Rack();
    // Module 1001 goes on position 1, which covers channels 4 to 7. Channel 5, chosen below, is
    // therefore a channel of this module.
    unit->SetModuleSlot(1, AnalogInput(), 1001);
    m_app.GetDataDude().UpdateItem(*unit, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    // The tree takes over the unit, so the local pointer is empty from here on and the result has
    // to be read with FindUnit.
    NxDlgConfigurePoint2 tree(nullptr, 1, std::move(unit));
    ASSERT_TRUE(ShowActive(&tree));
    ASSERT_TRUE(tree.SelectChannel(5));
    // Registered before OnAdd, which blocks until the editor is closed. The channel type must
    // already be that of the module, with nothing chosen by the user.
    WhenModal([](QWidget* modal) {
        EXPECT_EQ(Control<QComboBox>(*modal, Dlg::kChannelTypeId)->currentText().toStdString(),
                  "AI-I4: 4-channel current input");
        Control<QLineEdit>(*modal, Dlg::kNameId)->setText("Pressure");
        Control<QPushButton>(*modal, NxLumenDialog::kOkId)->click();
    });
    tree.OnAdd();
    const std::unique_ptr<NxIoUnit> stored = m_app.FindUnit(1);
    // The slot belongs to the unit held in "stored", so the pointer is valid only as long as that
    // object lives.
    const NxIoSlot* slot = stored->GetChannelSlot(5);
    // An id of -1 would mean that the editor stored a point without the tree putting it on the
    // channel. The ASSERT stops here, as the lookup below needs a real id.
    ASSERT_NE(slot->m_nId, -1);
    auto point = Stored(slot->m_nId);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->GetName(), "Pressure");
    EXPECT_EQ(point->GetDefinitionId(), 1001);
}

} // namespace
} // namespace iounits_test

namespace iounits_test {
namespace {

// The clamps and the watchdog of an output, and the sample counts of an input, at OK.
TEST_F(EditAnalogPointTest, ClampsWatchdogAndSamplesAreCheckedAtOk) {
    struct Row {
        const char* name;
        // Decides the kind of point and the channel the editor is opened on.
        bool output;
        // The entries are made in this order, after the watchdog has been switched on if the row
        // asks for it.
        std::vector<std::pair<int, const char*>> texts;
        bool watchdog;
        const char* balloon; // the start of the balloon's message; empty: stored
    };
    // The message "?" stands for a refusal whose text is not compared. Reversed bounds are refused
    // for an output, while the same unit accepts them for an input in the test of OK's order
    // above.
    const Row rows[] = {
        {"lower clamp outside the range", true, {{Dlg::kLowerClampId, "-20"}}, false, "The lower clamp"},
        {"upper clamp below the lower",
         true,
         {{Dlg::kLowerClampId, "2"}, {Dlg::kUpperClampId, "1"}},
         false,
         "The upper clamp"},
        {"only the upper clamp", true, {{Dlg::kUpperClampId, "8"}}, false, ""},
        {"watchdog outside the range",
         true,
         {{Dlg::kWatchdogValueId, "50"}},
         true,
         "The Watchdog value for this point is outside the scaled range of\n  -10.000000 to 10.000000."},
        {"-1 samples", false, {{Dlg::kSamplesId, "-1"}}, false, "?"},
        {"0 samples", false, {{Dlg::kSamplesId, "0"}}, false, ""},
        {"reverse scaling of an output",
         true,
         {{Dlg::kScaledLowId, "5"}, {Dlg::kScaledHighId, "-5"}},
         false,
         "The upper scaled"},
    };
    Rack();
    int index = 0;
    for (const Row& row : rows) {
        // Outputs go on channel 4 and inputs on channel 0, so the two kinds never share a position
        // of the rack.
        auto dialog = Adding(row.output ? 4 : 0, row.output ? AnalogOutput() : AnalogInput());
        // Accepted rows leave their point in the database. A new name for each row keeps a
        // duplicate name from causing a refusal of its own.
        Edit(*dialog, Dlg::kNameId)->setText(QString("P%1").arg(++index));
        if (row.watchdog)
            Control<QAbstractButton>(*dialog, Dlg::kWatchdogYesId)->click();
        for (auto [id, text] : row.texts)
            Edit(*dialog, id)->setText(text);
        const bool stored = PressOk(*dialog);
        EXPECT_EQ(stored, !*row.balloon) << row.name;
        if (*row.balloon && *row.balloon != '?') {
            // rfind with position 0 matches at the start only, so this tests that the balloon
            // begins with the given text.
            EXPECT_EQ(GetBalloonMessage().rfind(row.balloon, 0), 0u)
                << row.name << ": " << GetBalloonMessage();
        }
        // With only the upper clamp of 8 entered, the lower one is filled in from the bottom of
        // the range, -10, and the point counts as clamped.
        if (std::string(row.name) == "only the upper clamp") {
            auto point = Stored(dialog->GetPointId());
            EXPECT_EQ(point->IsClamped(), 1);
            EXPECT_EQ(point->GetLowerClamp(), -10.0f);
            EXPECT_EQ(point->GetUpperClamp(), 8.0f);
        }
    }
}

TEST_F(EditAnalogPointTest, OnlineLocksTheFieldsAndOkStoresNothing) {
    // The unit is stored before the mode changes, so the check for an unmodified document at the
    // end concerns the editor alone.
    Rack();
    m_app.SetMode(NxAppCore::modeOnline);
    auto dialog = Adding(0, AnalogInput());
    for (int id : {Dlg::kNameId, Dlg::kDescriptionId, Dlg::kChannelTypeId, Dlg::kScaledLowId, Dlg::kEnableId})
        EXPECT_FALSE(Control(*dialog, id)->isEnabled()) << id;
    // The name is left empty, but that is not what is tested here: the point is that OK does not
    // accept online and the document stays unmodified.
    EXPECT_FALSE(PressOk(*dialog));
    EXPECT_EQ(m_app.Document().IsModified(), 0);
}

} // namespace
} // namespace iounits_test
