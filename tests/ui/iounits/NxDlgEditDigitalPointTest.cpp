// The digital point editor offscreen: what it shows for each way it is opened, its lists, its
// OK on a real strategy database, the working-point mode and the way in from the module tree.

#include "ModPtTestSupport.h"

#include "core/MessageService.h"
#include "core/NxOwnedAs.h"
#include "definitions/NxDEXUnitDefinition.h"
#include "ui/controls/NxBalloon.h"
#include "ui/iounits/NxDlgConfigurePoint2.h"
#include "ui/iounits/QtIoUiHooks.h"
#include "ui/points/NxDlgEditDigitalPoint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace iounits_test {
namespace {

using Dlg = NxDlgEditDigitalPoint;

constexpr uint32_t kRackCode = 0x2000; // digital, one direction per module position

// Tables and dialog openers shared by the tests. The usual order is to store a rack, change its
// slots, call Save(), open a dialog and read it back through its control ids. Channel numbers run
// over the whole unit: with 4 channels per position, channel 5 is position 1 and channel 12 is
// position 3.
class EditDigitalPointTest : public ModPtTest {
protected:
    void SetUp() override {
        ModPtTest::SetUp();
        NxDefinitionLists& lists = m_app.Lists();
        // The first field is a hex bit of the point's type mask, and the module kinds below add
        // such bits up. 40000003 is a digital input with 1 (Counter) and 2 (Quadrature Counter).
        // Entry 0 is the "None" that heads the feature lists.
        for (const char* line : {"0,0,None,State", "1,0,Counter,Counts", "2,0,Quadrature Counter,Counts",
                                 "4,0,On-Pulse,Seconds", "200,0,Frequency,Hertz"})
            lists.m_InputFeatures.Add(Feature(line));
        // Output features use higher bits than input features, so 10030000 is a digital output
        // offering both 10000 and 20000, while 10020000 offers only the pulse generator.
        for (const char* line : {"0,0,None,State", "10000,0,Time-Proportional Output,Period",
                                 "20000,0,Pulse Generator Output,Seconds"})
            lists.m_OutputFeatures.Add(Feature(line));
        AddModule(true, 602, "DI-4: 4-channel input", 4, "40000000");
        AddModule(true, 610, "DI-CNT: counter input", 4, "40000003");
        // Two channels and the quadrature bit: the tests use this module for the rule that a point
        // needs an even channel and a free partner.
        AddModule(true, 7, "DI-QUAD: quadrature pair", 2, "40000002");
        AddModule(false, 700, "DO-4: 4-channel output", 4, "10000000");
        AddModule(false, 710, "DO-TPO: output with features", 4, "10030000");
        AddModule(false, 711, "DO-PUL: pulse output", 4, "10020000");
        // Positions 0 and 1 take inputs, every position outputs.
        AddRackType(kRackCode, 0x3, 0xF);
        // All four positions take both directions here, so a test that needs an output on channel
        // 8 has to say so, by the kind it passes or by choosing the direction. The tests also
        // expect this type to have no watchdog and to store no feature bits.
        AddRackType(0x20000, 0xF, 0xF);
    }
    // Returns a value, so only an EXPECT can be used: the fatal ASSERT macros need a void
    // function. A line that does not parse is reported, but the definition is still handed on.
    static std::unique_ptr<NxDigitalFeatureDefinition> Feature(const char* line) {
        auto feature = std::make_unique<NxDigitalFeatureDefinition>();
        EXPECT_EQ(feature->ParseRecordLine(line), 1) << line;
        return feature;
    }
    // A parse failure leaves before Add(), so a broken definition never gets into the lists.
    // Because this is a separate function, the ASSERT ends only this call and the test itself runs
    // on.
    void AddModule(bool input, int id, const char* name, int channels, const char* kinds) {
        auto definition = std::make_unique<NxDigitalModuleDefinition>();
        const std::string line = "0x10," + std::to_string(id) + ",1,0,FFFFFFFF," + name + "," +
                                 std::to_string(channels) + "," + kinds + ",1";
        ASSERT_EQ(definition->ParseRecordLine(line), 1) << line;
        (input ? m_app.Lists().m_DigitalInputs : m_app.Lists().m_DigitalOutputs).Add(std::move(definition));
    }
    // The two masks have one bit per position. In the record the outputs come before the inputs,
    // the reverse of the parameters: code 0x2000 with inputs 0x3 and outputs 0xF gives
    // "16;4;F;3;...".
    void AddRackType(uint32_t code, uint32_t inputs, uint32_t outputs) {
        auto definition = std::make_unique<NxIoUnitAddressDefinition>(0);
        char head[64], numbers[96];
        std::snprintf(head, sizeof head, "%X;0;Rack;Type;Second", code);
        std::snprintf(numbers, sizeof numbers, "16;4;%X;%X;F;F00F03FF;0;0;0;1", outputs, inputs);
        ASSERT_EQ(definition->ParseRecordLines(head, "0", numbers), 1);
        m_app.Lists().m_IoUnits.Add(std::move(definition));
    }
    // A digital unit "Rack" (id 1) of 4 positions of 4 channels.
    std::unique_ptr<NxIoUnit> Rack(uint32_t code = kRackCode, int id = 1) {
        auto unit = MakeUnit<NxDigitalIoUnit>(W2(code), 16, 4, id, "Rack");
        // The strategy can find the unit from here on, even if the caller drops the returned
        // object. Slots or points set on that object later need a Save() before a dialog is
        // opened.
        StoreUnit(*unit);
        return unit;
    }
    void Save(NxIoUnit& unit) { m_app.GetDataDude().UpdateItem(unit, nullptr, 0, NxScopeStrategy, -1, 0, 0); }

    // Works for combo boxes and line edits only; the id must name one of the two. "DI-4: 4-channel
    // input" is returned as "DI-4", and an entry without a colon comes back whole.
    static std::string Text(const QWidget& dialog, int id) {
        const QWidget* control = Control(dialog, id);
        // A module type's entry by its part (the name before ':').
        if (auto* combo = qobject_cast<const QComboBox*>(control))
            return combo->currentText().section(':', 0, 0).toStdString();
        return qobject_cast<const QLineEdit*>(control)->text().toStdString();
    }
    // Joins the entries with '|' in list order, each cut at its colon, so one string comparison
    // checks content, order and count together.
    static std::string Items(const QWidget& dialog, int id) {
        auto* combo = Control<QComboBox>(dialog, id);
        std::string text;
        for (int i = 0; i < combo->count(); ++i)
            text += (i ? "|" : "") + combo->itemText(i).section(':', 0, 0).toStdString();
        return text;
    }
    // Acts on the combo box directly, so it also changes one that is disabled for the user. A
    // missing entry fails the test, but the ASSERT leaves only this helper.
    static void Choose(QWidget& dialog, int id, const char* text) {
        auto* combo = Control<QComboBox>(dialog, id);
        int index = combo->findText(text);
        // The exact text is tried first, which lets a caller name one entry in full. The fallback
        // adds the colon, so "DI-4" cannot match a part whose name merely begins with those
        // characters.
        if (index < 0)
            index = combo->findText(QString(text) + ":", Qt::MatchStartsWith);
        ASSERT_GE(index, 0) << text;
        combo->setCurrentIndex(index);
        // Qt sends activated() only for a user's choice, not for setCurrentIndex(), so handlers
        // connected to it would not run without this.
        emit combo->activated(index);
    }
    // What the editor shows, one field after the other; '-' after a disabled control.
    static std::string State(const Dlg& dialog) {
        auto enabled = [&](int id) { return Control(dialog, id)->isEnabled() ? "" : "-"; };
        auto checked = [&](int id) { return Control<QAbstractButton>(dialog, id)->isChecked() ? "x" : "o"; };
        // Only direction, type, watchdog and write carry the '-' mark; the other fields appear
        // without one even when disabled. The period part uses isVisible(), which is false for
        // every control of a dialog that is not shown, so the dialog has to be open.
        return "name=" + Text(dialog, Dlg::kNameId) + " dir=" + Text(dialog, Dlg::kDirectionId) +
               enabled(Dlg::kDirectionId) + " type=" + Text(dialog, Dlg::kChannelTypeId) +
               enabled(Dlg::kChannelTypeId) + " feature=" + Text(dialog, Dlg::kFeatureId) +
               " default=" + checked(Dlg::kDefaultYesId) + " watchdog=" + checked(Dlg::kWatchdogYesId) +
               enabled(Dlg::kWatchdogYesId) + " enable=" + checked(Dlg::kEnableId) +
               " write=" + checked(Dlg::kWriteId) + enabled(Dlg::kWriteId) +
               " period=" + (Control(dialog, Dlg::kPeriodId)->isVisible() ? "shown" : "hidden");
    }
    // Opens the editor for a new point: the 1 after the parent selects adding, and the point id is
    // 0. A moduleId of -1 names no module, and fixed set to 1 locks the direction.
    std::unique_ptr<Dlg> Adding(int channel, NxTypeMask kind = {}, int moduleId = -1, int fixed = 0,
                                int unitId = 1) {
        auto dialog = std::make_unique<Dlg>(nullptr, 1, unitId, channel, 0, kind, moduleId, fixed);
        EXPECT_TRUE(ShowActive(dialog.get()));
        return dialog;
    }
    // Passes channel 0 whatever the point's real channel is. The editor works from the stored
    // point, as the test that edits point 50 on channel 4 shows.
    std::unique_ptr<Dlg> Editing(int pointId) {
        auto dialog = std::make_unique<Dlg>(nullptr, 0, 1, 0, pointId, NxTypeMask(), -1, 0);
        EXPECT_TRUE(ShowActive(dialog.get()));
        return dialog;
    }
    static void SetName(Dlg& dialog, const char* name) {
        Control<QLineEdit>(dialog, Dlg::kNameId)->setText(name);
    }
    // The dialog is shown but not run with exec(), and its result stays Rejected until it is
    // accepted. False therefore covers a refused entry as well as an OK button that is disabled,
    // since click() does nothing then.
    static bool PressOk(Dlg& dialog) {
        Control<QPushButton>(dialog, NxLumenDialog::kOkId)->click();
        return dialog.result() == QDialog::Accepted;
    }
    // The mask covers just the top hex digit, where digital inputs have 4 and digital outputs 1,
    // so a point is found whatever its feature bits are. Changes to the returned object reach the
    // strategy only through UpdateItem().
    std::unique_ptr<NxDigitalPoint> Stored(int id) {
        std::unique_ptr<NxIoPoint> point = m_app.FindPoint(id, W0(0xF0000000));
        return NxOwnedAs<NxDigitalPoint>(std::move(point));
    }
    // Has to run before the dialog is opened, which takes name and direction from this item. The
    // item stays with the application, so tests clear it with ExchangeItemOnTheFly(nullptr).
    void Pending(const char* name, NxTypeMask kind) {
        auto pending = std::make_unique<NxLumenItem>();
        pending->SetName(name);
        pending->SetTypeMask(kind);
        m_app.ExchangeItemOnTheFly(std::move(pending));
    }
};

TEST_F(EditDigitalPointTest, WhatTheEditorShowsForEachWayItIsOpened) {
    struct Row {
        const char* name;
        std::function<std::unique_ptr<Dlg>()> open;
        const char* state;
    };
    // Each row holds a function and not a dialog, because the table is built before the unit
    // exists; the dialogs are opened in the loop below. The third row shows that a fixed direction
    // wins over the position masks: channel 12 is in position 3, which takes outputs only, yet the
    // editor shows Input.
    const Row rows[] = {
        {"empty position allowing both directions", [&] { return Adding(0); },
         "name= dir=Input type=DI-4 feature=None default=o watchdog=o- enable=x write=o- period=hidden"},
        {"module holding an output", [&] { return Adding(5); },
         "name= dir=Output- type=DO-4- feature=None default=o watchdog=o enable=x write=o- period=hidden"},
        {"direction fixed with module 7", [&] { return Adding(12, DigitalInput(), 7, 1); },
         "name= dir=Input- type=DI-QUAD- feature=Quadrature Counter default=o watchdog=o- enable=x write=o- "
         "period=hidden"},
        {"pending item where inputs fit",
         [&] {
             Pending("Pump1", DigitalInput());
             return Adding(1);
         },
         "name=Pump1 dir=Input type=DI-4 feature=None default=o watchdog=o- enable=x write=o- period=hidden"},
        {"pending input on an output-only position",
         [&] {
             // Channel 8 is in position 2, outside the input mask 0x3. The pending input does not
             // fit, so neither its direction nor its name is taken over.
             Pending("Pump1", DigitalInput());
             return Adding(8);
         },
         "name= dir=Output- type=DO-4 feature=None default=o watchdog=o enable=x write=o- period=hidden"},
    };
    auto unit = Rack();
    // Position 1 covers channels 4 to 7, so the row for channel 5 meets this module with a
    // neighbour already on channel 4. Position 0 stays empty for the rows on channels 0 and 1.
    unit->SetModuleSlot(1, DigitalOutput(), 700);
    AttachDigital(*unit, 50, 4, 700, "Lamp", DigitalOutput());
    Save(*unit);
    for (const Row& row : rows) {
        auto dialog = row.open();
        EXPECT_EQ(State(*dialog), row.state) << row.name;
        if (std::string(row.name) == "empty position allowing both directions")
            WriteSnapshot(dialog.get(), "NxDlgEditDigitalPoint-input");
        // Without this, an item left pending by one row would fill in the name of the next.
        m_app.ExchangeItemOnTheFly(nullptr);
    }
}

TEST_F(EditDigitalPointTest, WatchdogYesIsOnlyForOutputsOfUnitsThatHaveIt) {
    Rack();
    auto output = Adding(8);
    EXPECT_TRUE(Control(*output, Dlg::kWatchdogYesId)->isEnabled());
    Control<QRadioButton>(*output, Dlg::kWatchdogYesId)->click();
    EXPECT_TRUE(Control(*output, Dlg::kWatchdogStateId)->isVisible());
    // Position 2 shows a locked direction, but Choose() can still switch it. Going to Input must
    // also take back the Yes chosen above, not just disable it.
    Choose(*output, Dlg::kDirectionId, "Input");
    EXPECT_FALSE(Control(*output, Dlg::kWatchdogYesId)->isEnabled());
    EXPECT_TRUE(Control<QRadioButton>(*output, Dlg::kWatchdogNoId)->isChecked());
    // A second unit with its own id, so both kinds of unit are in the strategy at once. The output
    // kind is passed in because this type takes inputs on channel 8 too.
    Rack(0x20000, 2);
    auto other = Adding(8, DigitalOutput(), -1, 0, 2);
    EXPECT_EQ(Text(*other, Dlg::kDirectionId), "Output");
    EXPECT_FALSE(Control(*other, Dlg::kWatchdogYesId)->isEnabled());
}

TEST_F(EditDigitalPointTest, AnOutputFeatureWithAPeriodShowsThePeriodRow) {
    Rack();
    auto dialog = Adding(8);
    Choose(*dialog, Dlg::kChannelTypeId, "DO-TPO");
    // Kinds 10030000 hold bits 10000 and 20000, hence both features after None.
    EXPECT_EQ(Items(*dialog, Dlg::kFeatureId), "None|Time-Proportional Output|Pulse Generator Output");
    EXPECT_FALSE(Control(*dialog, Dlg::kPeriodId)->isVisible());
    Choose(*dialog, Dlg::kFeatureId, "Time-Proportional Output");
    EXPECT_TRUE(Control(*dialog, Dlg::kPeriodId)->isVisible());
    WriteSnapshot(dialog.get(), "NxDlgEditDigitalPoint-output");
    // Another module type keeps the feature of the same name, else shows the first.
    Choose(*dialog, Dlg::kFeatureId, "Pulse Generator Output");
    // DO-PUL has only bit 20000, so the chosen feature is still on offer and stays. DO-4 below has
    // no feature bits and falls back to None.
    Choose(*dialog, Dlg::kChannelTypeId, "DO-PUL");
    EXPECT_EQ(Text(*dialog, Dlg::kFeatureId), "Pulse Generator Output");
    Choose(*dialog, Dlg::kChannelTypeId, "DO-4");
    EXPECT_EQ(Text(*dialog, Dlg::kFeatureId), "None");
    EXPECT_FALSE(Control(*dialog, Dlg::kPeriodId)->isVisible());
}

TEST_F(EditDigitalPointTest, AReferencedPointKeepsItsFeature) {
    auto unit = Rack();
    unit->SetModuleSlot(0, DigitalInput(), 610);
    // 0x40000001 is a digital input with the Counter bit, which module 610 offers.
    AttachDigital(*unit, 60, 0, 610, "Flow", W0(0x40000001));
    Save(*unit);
    auto point = Stored(60);
    // The reference is set on the loaded object, so the update that follows is needed for the
    // editor to see it.
    point->AddReference(-1);
    m_app.GetDataDude().UpdateItem(*point, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    auto dialog = Editing(60);
    EXPECT_EQ(Text(*dialog, Dlg::kFeatureId), "Counter");
    EXPECT_FALSE(Control(*dialog, Dlg::kFeatureId)->isEnabled());
    // The setup defines three input modules, but only the one in this slot is listed.
    EXPECT_EQ(Items(*dialog, Dlg::kChannelTypeId), "DI-CNT");
}

TEST_F(EditDigitalPointTest, TheNewerModuleOffersFeaturesByThePlaceOfTheChannel) {
    // 1024 channels over 16 positions make 64 per position, so channels 1, 2 and 12 are all in
    // position 0 and equal the channel's place in the module.
    AddUnitType(0x04000000, 1024, 16, 0xFFFF);
    m_app.Lists().m_TLMModules.Add(NewerModule(0x5000001A, "DI-24", 24));
    auto unit = MakeUnit<NxDigitalAnalogIoUnit>(W2(0x04000000), 1024, 16, 1, "Newer");
    unit->SetModuleSlot(0, DigitalInput(), 0x5000001A);
    StoreUnit(*unit);
    // The same module gives three different lists: channel 2 lacks Quadrature Counter, channel 1
    // lacks On-Pulse, and channel 12 has both.
    const std::pair<int, const char*> places[] = {
        {2, "None|Counter|On-Pulse|Frequency"},
        {1, "None|Counter|Quadrature Counter|Frequency"},
        {12, "None|Counter|Quadrature Counter|On-Pulse|Frequency"},
    };
    for (auto [channel, features] : places) {
        auto dialog = std::make_unique<Dlg>(nullptr, 1, 1, channel, 0, DigitalInput(), 0x5000001A, 0);
        ASSERT_TRUE(ShowActive(dialog.get()));
        EXPECT_EQ(Items(*dialog, Dlg::kFeatureId), features) << channel;
    }
}

TEST_F(EditDigitalPointTest, OkRefusesWhatCannotBeStored) {
    struct Row {
        const char* name;
        int channel;
        const char* type;
        const char* pointName;
        const char* refusal; // message box or balloon text; empty: stored
    };
    const char* twoChannels =
        "This module requires two adjacent unused channels,\nstarting with an even-numbered channel.\n";
    // The channel rule comes before the name; the name tests run in this order. (The name field
    // repairs what is typed into a valid name, so the invalid-name text 449 cannot be reached
    // through it.)
    const Row rows[] = {
        {"two-channel type on an odd channel", 3, "DI-QUAD", "", twoChannels},
        {"two-channel type beside another point", 4, "DI-QUAD", "Q2", twoChannels},
        {"empty name", 0, "DI-4", "", "Please enter a name for the digital point.\n"},
        {"used name", 0, "DI-4", "Lamp",
         "This name already exists. Please enter a\nunique name for the digital point.\n"},
        {"reserved name", 0, "DI-4", "while",
         "This name is reserved, an instruction, or a subroutine.\n\nPlease enter a unique name for the "
         "digital point.\n"},
        {"two-channel type with a free partner", 6, "DI-QUAD", "Q3", ""},
    };
    auto unit = Rack();
    AttachDigital(*unit, 50, 5, 602, "Lamp", DigitalInput());
    Save(*unit);
    for (const Row& row : rows) {
        // Texts left by the previous row would otherwise be read as this row's refusal.
        m_messages->Clear();
        auto dialog = Adding(row.channel, DigitalInput(), -1, 0);
        Choose(*dialog, Dlg::kChannelTypeId, row.type);
        SetName(*dialog, row.pointName);
        const bool stored = PressOk(*dialog);
        EXPECT_EQ(stored, *row.refusal == 0) << row.name;
        if (*row.refusal) {
            // A refusal comes either as a message box or as a balloon. The message box is looked
            // at first, and the balloon text counts only when no box was shown.
            const std::string shown =
                m_messages->Texts().empty() ? GetBalloonMessage() : m_messages->Texts().front();
            EXPECT_EQ(shown, row.refusal) << row.name;
        }
        if (!stored) {
            // After a refusal the name must not be in the strategy. "Lamp" is the exception,
            // because it belongs to the point attached before the loop.
            EXPECT_EQ(m_app.GetDataDude().FindNameInScope(row.pointName, NxScopeStrategy, -1) != nullptr,
                      std::string(row.pointName) == "Lamp")
                << row.name;
        }
    }
    EXPECT_NE(m_app.GetDataDude().FindNameInScope("Q3", NxScopeStrategy, -1), nullptr);
}

// A name deleted since the last save is asked about for digital and for analog points; No keeps
// the dialog open with nothing stored.
TEST_F(EditDigitalPointTest, ReusingADeletedNameIsAskedForEitherKind) {
    const std::pair<const char*, NxTypeMask> deleted[] = {{"OldSwitch", DigitalInput()},
                                                          {"OldLevel", AnalogInput()}};
    Rack();
    // Both names are marked deleted before either is tried. Each item keeps its own kind, while
    // the dialog below always adds a digital point, so "OldLevel" checks the question across
    // kinds.
    for (auto [name, kind] : deleted) {
        auto item = MakePoint(kind, 90, 1, 0, 602, name);
        m_app.Document().AddDeletedItem(std::move(item));
    }
    for (auto [name, kind] : deleted) {
        m_messages->Clear();
        // The answer has to be waiting before OK is pressed, because the question comes up during
        // the click.
        m_messages->QueueAnswer(IDNO);
        auto dialog = Adding(0);
        SetName(*dialog, name);
        EXPECT_FALSE(PressOk(*dialog)) << name;
        // Exactly one question: none would mean the deleted name was reused silently.
        EXPECT_EQ(m_messages->Count(), 1u) << name;
        EXPECT_EQ(m_app.GetDataDude().FindNameInScope(name, NxScopeStrategy, -1), nullptr) << name;
    }
}

TEST_F(EditDigitalPointTest, EditingStoresWhatChangedAndMarksTheStrategy) {
    auto unit = Rack();
    unit->SetModuleSlot(1, DigitalOutput(), 710);
    AttachDigital(*unit, 50, 4, 710, "pump1", DigitalOutput());
    Save(*unit);
    auto stored = Stored(50);
    // Gives the point a period that differs from the one typed at the end. Both 2.5 and 0.75 are
    // exact in binary, so the float comparisons below can use plain equality.
    stored->SetPeriod(2.5f);
    m_app.GetDataDude().UpdateItem(*stored, nullptr, 0, NxScopeStrategy, -1, 0, 0);

    auto unchanged = Editing(50);
    EXPECT_TRUE(PressOk(*unchanged));
    // OK without a change must leave the strategy unmodified. This also shows that the direct
    // updates above do not mark it, so the later checks measure the dialog alone.
    EXPECT_EQ(m_app.Document().IsModified(), 0);

    auto description = Editing(50);
    Control<QLineEdit>(*description, Dlg::kDescriptionId)->setText("");
    EXPECT_TRUE(PressOk(*description));
    // An emptied description is stored as one space, not as an empty string.
    EXPECT_EQ(Stored(50)->GetDescription(), " ");
    EXPECT_EQ(m_app.Document().IsModified(), 1);
    // A new description marks the strategy as modified but does not call for a compile; the change
    // of name and feature further down does.
    EXPECT_EQ(m_app.Document().GetNeedsCompile(), 0);

    // A case-only rename skips the name checks; a feature without a period keeps the period.
    auto renamed = Editing(50);
    SetName(*renamed, "Pump1");
    Choose(*renamed, Dlg::kFeatureId, "Pulse Generator Output");
    EXPECT_TRUE(PressOk(*renamed));
    EXPECT_EQ(Stored(50)->GetName(), "Pump1");
    // 0x10000000 for the digital output plus 0x20000 for the pulse generator.
    EXPECT_EQ(Stored(50)->GetTypeMask().GetWord(0), 0x10020000u);
    EXPECT_EQ(Stored(50)->GetPeriod(), 2.5f);
    EXPECT_EQ(m_app.Document().GetNeedsCompile(), 1);
    // The unit keeps its own copy of the point's type in the slot, so a change of feature has to
    // reach both the point and the unit.
    EXPECT_EQ(SlotText(m_app.FindUnit(1)->GetChannelSlot(4)), "50/10020000.0");

    auto period = Editing(50);
    Choose(*period, Dlg::kFeatureId, "Time-Proportional Output");
    Control<QLineEdit>(*period, Dlg::kPeriodId)->setText("0.75");
    EXPECT_TRUE(PressOk(*period));
    EXPECT_EQ(Stored(50)->GetPeriod(), 0.75f);
}

TEST_F(EditDigitalPointTest, UnitsWithoutFeaturesStoreNoFeatureBits) {
    Rack(0x20000);
    auto dialog = Adding(8);
    // Set explicitly because positions of this unit type take both directions.
    Choose(*dialog, Dlg::kDirectionId, "Output");
    Choose(*dialog, Dlg::kChannelTypeId, "DO-TPO");
    Choose(*dialog, Dlg::kFeatureId, "Time-Proportional Output");
    SetName(*dialog, "Heater");
    ASSERT_TRUE(PressOk(*dialog));
    // The editor lets the feature be chosen, but only the plain output type is stored: 0x10000000
    // without the 0x10000 bit.
    EXPECT_EQ(Stored(dialog->GetPointId())->GetTypeMask().GetWord(0), 0x10000000u);
}

TEST_F(EditDigitalPointTest, APendingItemReceivesTheNewPoint) {
    Rack();
    Pending("Pump1", DigitalInput());
    // No name is typed here; the editor takes "Pump1" from the pending item, which is why OK
    // succeeds.
    auto dialog = Adding(1);
    ASSERT_TRUE(PressOk(*dialog));
    // The pending item now carries the id of the stored point, so whoever left it there can go on
    // with the new point.
    EXPECT_EQ(m_app.GetItemOnTheFly()->GetId(), dialog->GetPointId());
    EXPECT_EQ(m_app.GetItemOnTheFly()->GetName(), "Pump1");
    m_app.ExchangeItemOnTheFly(nullptr);
}

TEST_F(EditDigitalPointTest, AWorkingPointIsChangedWithoutTheDatabase) {
    // Declared before the dialog, and so destroyed after it: the dialog works on this object and
    // writes the entries back into it.
    NxDigitalPoint working;
    working.SetName("Taken");
    working.SetChannel(8);
    working.SetOwningUnitId(1);
    working.SetTypeMask(DigitalOutput());
    working.SetDefinitionId(700);
    auto unit = Rack();
    AttachDigital(*unit, 70, 12, 700, "Taken", DigitalOutput()); // the name is used in the strategy
    // This constructor takes the point itself in place of a point id. OK succeeds although point
    // 70 has the same name, so the name is not checked against the strategy when it is unchanged.
    NxDlgEditDigitalPoint dialog(nullptr, 0, 1, 8, NxTypeMask(), -1, 0, working);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(Text(dialog, Dlg::kNameId), "Taken");
    Control<QLineEdit>(dialog, Dlg::kDescriptionId)->setText("heater");
    ASSERT_TRUE(PressOk(dialog));
    EXPECT_EQ(working.GetDescription(), "heater");
    EXPECT_EQ(working.GetName(), "Taken");
    EXPECT_EQ(m_app.Document().IsModified(), 0);
}

TEST_F(EditDigitalPointTest, OnlineLocksTheFieldsAndOkStoresNothing) {
    auto unit = Rack();
    AttachDigital(*unit, 50, 4, 602, "Lamp", DigitalInput());
    Save(*unit);
    // The mode is switched only after the point is stored and before the editor opens.
    m_app.SetMode(NxAppCore::modeOnline);
    auto dialog = Editing(50);
    for (int id : {Dlg::kNameId, Dlg::kDescriptionId, Dlg::kFeatureId, Dlg::kChannelTypeId, Dlg::kEnableId})
        EXPECT_FALSE(Control(*dialog, id)->isEnabled()) << id;
    EXPECT_FALSE(PressOk(*dialog));
    EXPECT_EQ(m_app.Document().IsModified(), 0);
}

// From the module tree with the program's own editors: the point is stored and the unit's slot
// points at it.
TEST_F(EditDigitalPointTest, TheModuleTreeAddsAndModifiesThroughTheEditor) {
    // Installs the real dialogs behind the tree, so OnAdd() and OnModify() open the editor itself.
    m_app.GetUiHooks().SetIo(std::make_unique<QtIoUiHooks>());
    auto unit = Rack();
    unit->SetModuleSlot(2, DigitalOutput(), 700);
    Save(*unit);
    // The tree takes over the unit and the local pointer is null afterwards, so the results are
    // read again from the application.
    NxDlgConfigurePoint2 tree(nullptr, 1, std::move(unit));
    ASSERT_TRUE(ShowActive(&tree));
    ASSERT_TRUE(tree.SelectChannel(9));
    // Registered before OnAdd(), which does not return until the editor is closed; the callback
    // fills in and closes the dialog from inside that call. An ASSERT in here leaves only the
    // callback.
    WhenModal([](QWidget* modal) {
        auto* editor = dynamic_cast<Dlg*>(modal);
        ASSERT_TRUE(editor);
        Control<QLineEdit>(*editor, Dlg::kNameId)->setText("Valve");
        Control<QPushButton>(*editor, NxLumenDialog::kOkId)->click();
    });
    tree.OnAdd();
    // Has to stay alive as long as slot is used, because slot points into this unit.
    const std::unique_ptr<NxIoUnit> stored = m_app.FindUnit(1);
    const NxIoSlot* slot = stored->GetChannelSlot(9);
    ASSERT_NE(slot->m_nId, -1);
    auto point = Stored(slot->m_nId);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->GetName(), "Valve");
    // The module id set in position 2 above; channel 9 is the second channel of that position.
    EXPECT_EQ(point->GetDefinitionId(), 700);
    EXPECT_EQ(point->GetChannel(), 9);

    ASSERT_TRUE(tree.SelectChannel(9));
    WhenModal([](QWidget* modal) {
        Control<QLineEdit>(*modal, Dlg::kNameId)->setText("Valve2");
        Control<QPushButton>(*modal, NxLumenDialog::kOkId)->click();
    });
    tree.OnModify();
    // Reads through the id from before the change, so it also proves that the point was modified
    // in place and not replaced by a new one.
    EXPECT_EQ(Stored(slot->m_nId)->GetName(), "Valve2");
}

} // namespace
} // namespace iounits_test

namespace iounits_test {
namespace {

// Newer and remote units: the channel types come from the module's places or from the remote
// unit's definition.
class EditDigitalChannelTypeTest : public EditDigitalPointTest {
protected:
    static constexpr uint32_t kPlainType = 0x5000000E;
    static constexpr uint32_t kOnOffType = 0x5400000B; // takes no feature
    // Builds a new list on each call, because the caller's channel slots take over ownership of
    // it.
    static std::unique_ptr<NxTLMChannelTypeList> InputTypes() {
        auto types = std::make_unique<NxTLMChannelTypeList>();
        types->push_back(std::make_unique<NxTLMChannelDefinition>(kPlainType, "10 to 32 V DC"));
        types->push_back(std::make_unique<NxTLMChannelDefinition>(kOnOffType, "On/off only"));
        return types;
    }
    void SetUp() override {
        EditDigitalPointTest::SetUp();
        // The same two types, under the same names, also go into the application's own channel
        // type list, next to the per-module lists that the tests build with InputTypes().
        for (uint32_t id : {kPlainType, kOnOffType})
            m_app.Lists().m_TLMChannels.Add(std::make_unique<NxTLMChannelDefinition>(
                id, id == kPlainType ? "10 to 32 V DC" : "On/off only"));
    }
};

// The module tree adds and changes a point on a newer unit with the program's own editor; a
// module without channel types refuses OK and stores nothing.
TEST_F(EditDigitalChannelTypeTest, TheModuleTreeAddsAndModifiesOnANewerUnit) {
    m_app.GetUiHooks().SetIo(std::make_unique<QtIoUiHooks>());
    AddUnitType(0x04000000, 1024, 16, 0xFFFF);
    auto typed = NewerModule(0x50000010, "DI-8", 8);
    // The module gives out its places as const. They have to be filled before the module is moved
    // into the list further down. The range 0 to 7 includes both ends and covers all 8 channels.
    auto& places = const_cast<NxTLMChannelSlots&>(typed->GetChannelSlots());
    places.SetChannelTypes(0, 7, InputTypes());
    places.SetDefaultChannelTypeId(0, 7, kPlainType);
    m_app.Lists().m_TLMModules.Add(std::move(typed));
    // Gets no channel types on purpose; it is the module that must refuse OK at the end of the
    // test.
    m_app.Lists().m_TLMModules.Add(NewerModule(0x50000011, "DI-UNTYPED", 8));
    auto unit = MakeUnit<NxDigitalAnalogIoUnit>(W2(0x04000000), 1024, 16, 1, "Newer");
    unit->SetModuleSlot(0, NxTLMModuleDefinition::TypeMaskFromModuleId(0x50000010), 0x50000010);
    unit->SetModuleSlot(1, NxTLMModuleDefinition::TypeMaskFromModuleId(0x50000011), 0x50000011);
    StoreUnit(*unit);
    NxDlgConfigurePoint2 tree(nullptr, 1, std::move(unit));
    ASSERT_TRUE(ShowActive(&tree));

    ASSERT_TRUE(tree.SelectChannel(3));
    WhenModal([](QWidget* modal) {
        auto* editor = dynamic_cast<Dlg*>(modal);
        ASSERT_TRUE(editor);
        auto* types = Control<QComboBox>(*editor, Dlg::kChannelTypeId);
        EXPECT_EQ(types->count(), 2);
        EXPECT_EQ(types->currentText(), "DI-8: 10 to 32 V DC");
        EXPECT_FALSE(Control(*editor, Dlg::kDirectionId)->isEnabled());
        // 0x3F1 contains 1 (Counter) and 200 (Frequency), but neither 2 nor 4, so Quadrature
        // Counter and On-Pulse are missing.
        EXPECT_EQ(Items(*editor, Dlg::kFeatureId), "None|Counter|Frequency"); // bits 0x3F1
        WriteSnapshot(editor, "NxDlgEditDigitalPoint-newer");
        Control<QLineEdit>(*editor, Dlg::kNameId)->setText("Feed");
        Control<QPushButton>(*editor, NxLumenDialog::kOkId)->click();
    });
    tree.OnAdd();
    const int id = m_app.FindUnit(1)->GetChannelSlot(3)->m_nId;
    ASSERT_NE(id, -1);
    EXPECT_EQ(Stored(id)->GetName(), "Feed");
    // On these units the point's definition id is the channel type, not the module's id as on the
    // older racks.
    EXPECT_EQ(Stored(id)->GetDefinitionId(), static_cast<int>(kPlainType));

    // Another type of the place; it takes no feature.
    ASSERT_TRUE(tree.SelectChannel(3));
    WhenModal([](QWidget* modal) {
        // The full text is needed: both entries begin with "DI-8:", so the short form would pick
        // the first one.
        Choose(*modal, Dlg::kChannelTypeId, "DI-8: On/off only");
        EXPECT_EQ(Items(*modal, Dlg::kFeatureId), "None");
        Control<QPushButton>(*modal, NxLumenDialog::kOkId)->click();
    });
    tree.OnModify();
    EXPECT_EQ(Stored(id)->GetDefinitionId(), static_cast<int>(kOnOffType));
    EXPECT_EQ(Stored(id)->GetTypeMask().GetWord(0), 0x40000000u);
    EXPECT_EQ(m_app.FindUnit(1)->GetChannelSlot(3)->m_nId, id);

    // With 64 channels per position, channel 64 is the first one of position 1, which holds the
    // module without types.
    ASSERT_TRUE(tree.SelectChannel(64));
    WhenModal([](QWidget* modal) {
        EXPECT_EQ(Control<QComboBox>(*modal, Dlg::kChannelTypeId)->count(), 0);
        Control<QLineEdit>(*modal, Dlg::kNameId)->setText("Untyped");
        Control<QPushButton>(*modal, NxLumenDialog::kOkId)->click();
        EXPECT_EQ(GetBalloonMessage(), "Please select a channel type.");
        EXPECT_TRUE(modal->isVisible());
        // OK was refused and the editor is still open, so it has to be closed here or OnAdd()
        // would never return.
        static_cast<QDialog*>(modal)->reject();
    });
    tree.OnAdd();
    EXPECT_TRUE(m_app.FindUnit(1)->GetChannelSlot(64)->IsEmpty());
    EXPECT_EQ(m_app.GetDataDude().FindNameInScope("Untyped", NxScopeStrategy, -1), nullptr);
}

// The mixed-I/O channels of a remote unit edit a working point: it gets the entries and the
// database stays as it was.
TEST_F(EditDigitalChannelTypeTest, ARemoteChannelsWorkingPointGetsTheEntries) {
    NxTextFileReader file("{\n  \"moduleId\": \"0xF0000022\",\n  \"productNumber\": \"DEX-12\",\n"
                          "  \"numberOfChannels\": 12,\n  \"channelDescriptions\": {}\n}\n");
    auto remote = std::make_unique<NxDEXUnitDefinition>();
    ASSERT_EQ(remote->ReadJsonFile(file, NxChannelDescriptionList()), 1);
    // Places 0 to 11 cover all 12 channels. As with the module above, this must happen before the
    // definition is moved away.
    const_cast<NxTLMChannelSlots&>(remote->GetChannelSlots()).SetChannelTypes(0, 11, InputTypes());
    m_app.Lists().m_RemoteUnits.Add(std::move(remote));
    auto type = std::make_unique<NxIoUnitAddressDefinition>(0);
    // Code 100000000 is hex with nine digits: the low 32 bits are 0 and the next word is 1, the
    // same pair the unit below is made with. "12;1" describes 12 channels in one position.
    ASSERT_EQ(type->ParseRecordLines("100000000;0;Remote;Type;Second", "0", "12;1;1;1;F;F00F03FF;0;0;0;1"),
              1);
    m_app.Lists().m_IoUnits.Add(std::move(type));
    auto unit = MakeUnit<NxDigitalAnalogIoUnit>(W2(0, 1), 12, 1, 1, "Remote");
    StoreUnit(*unit);
    NxDigitalPoint working;
    working.SetName("Chan2");
    working.SetChannel(2);
    working.SetOwningUnitId(1);
    working.SetTypeMask(DigitalInput());
    // Matches one of the two types given to the places, which is why the editor opens with that
    // entry selected.
    working.SetDefinitionId(kPlainType);
    NxDlgEditDigitalPoint dialog(nullptr, 0, 1, 2, NxTypeMask(), -1, 0, working);
    ASSERT_TRUE(ShowActive(&dialog));
    // Items() cuts each entry at the colon, so two different types both read "DI"; the full text
    // is checked next.
    EXPECT_EQ(Items(dialog, Dlg::kChannelTypeId), "DI|DI");
    EXPECT_EQ(Control<QComboBox>(dialog, Dlg::kChannelTypeId)->currentText(), "DI: 10 to 32 V DC");
    Choose(dialog, Dlg::kFeatureId, "Counter");
    Control<QLineEdit>(dialog, Dlg::kDescriptionId)->setText("belt");
    ASSERT_TRUE(PressOk(dialog));
    EXPECT_EQ(working.GetDescription(), "belt");
    // The digital input bit plus 1 for Counter: the feature goes into the working point's mask
    // while its channel type id stays the same.
    EXPECT_EQ(working.GetTypeMask().GetWord(0), 0x40000001u);
    EXPECT_EQ(working.GetDefinitionId(), static_cast<int>(kPlainType));
    EXPECT_EQ(m_app.GetDataDude().FindNameInScope("Chan2", NxScopeStrategy, -1), nullptr);
    EXPECT_EQ(m_app.Document().IsModified(), 0);
}

} // namespace
} // namespace iounits_test
