// The mixed-I/O channel rows on the shipped mixed module: filling, summaries, type changes and
// OK's all-or-nothing writes.

#include "io/IoModuleTestSupport.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalPoint.h"
#include "platform/system/NxFaultSim.h"
#include "io/NxDexChannelSet.h"
#include "io/NxDexPointSummary.h"

#include <gtest/gtest.h>

namespace {

using namespace io_test;

// Row r of a channel set is channel kBase + r of the unit, so row 2 is channel 66.
constexpr int kBase = 64; // the mixed module sits in position 1

// Unit 3 carries the eight-channel mixed module with a digital input "Door" in row 0, an analog
// input "Level" in row 1, a slot whose point does not exist in row 2, and rows 3 to 7 empty. The
// tests open a set on the stored unit, edit its rows, commit, and open a new set to see what was
// really stored.
class DexChannelSetTest : public IoModuleTest {
protected:
    void SetUp() override {
        LoadModule("tlm-mix8.json", static_cast<int32_t>(0xF000002Bu));
        // A fatal assertion inside LoadModule only leaves that function, so SetUp has to stop by
        // itself before it builds on the module.
        if (HasFatalFailure())
            return;
        auto unit = NewUnit();
        unit->SetModuleSlot(1, NxTLMModuleDefinition::TypeMaskFromModuleId(0xF000002B), static_cast<int>(0xF000002Bu));
        NxDigitalPoint door;
        door.SetId(50);
        door.SetName("Door");
        door.SetTypeMask(DigitalInput());
        door.SetOwningUnitId(3);
        door.SetChannel(kBase);
        door.SetDefinitionId(0x5000000E);
        door.SetEnabled(1);
        door.SetDefaultState(0);
        door.SetQualityIndicatorEnabled(1);
        m_app.Store(door);
        // A point is recorded twice, as an item of its own and in the unit's channel slot. Id,
        // kind, channel and type given here must match those set on the point, or the row would
        // not find it.
        unit->AttachPoint(DigitalInput(), 50, kBase, 0x5000000E);
        NxAnalogPoint level("Level", 3, kBase + 1, m_app.Lists().m_TLMChannels.FindByTypeId(0x60000001), 1);
        level.SetId(51);
        level.SetTypeMask(AnalogInput());
        level.SetEnabled(1);
        m_app.Store(level);
        unit->AttachPoint(AnalogInput(), 51, kBase + 1, 0x60000001);
        unit->SetChannelSlot(kBase + 2, DigitalInput(), 77); // a point the database lost
        // The unit is stored only after its slots are set, since the tests work on the unit read
        // back from the strategy.
        m_app.Store(*unit);
        m_pUnit = m_app.FindUnit(3);
    }
    // Reads the unit afresh, so that a new set shows stored data and not earlier edits. The
    // assignment destroys the unit the previous set was opened on, so a test must be done with one
    // set before it opens the next.
    std::unique_ptr<NxDexChannelSet> Open() {
        m_pUnit = m_app.FindUnit(3);
        return std::make_unique<NxDexChannelSet>(m_app.GetDataDude(), *m_pUnit, m_pModule->GetChannelSlots(),
                                                 m_pModule->GetNumberOfChannels(), kBase);
    }
    // The row must have a working point: the pointer is dereferenced unchecked, so an unconfigured
    // row cannot be summarized.
    std::string Summary(const NxDexChannelSet& set, int row) {
        const NxIoPoint& point = *set.Entry(row).working;
        return NxDexPointSummary(point, set.FindAllowedType(row, point.GetDefinitionId()), m_app.Lists());
    }
    // ChangeType takes the text of a choice, not an id, so the tests translate ids into the text
    // the row itself uses.
    std::string TypeText(const NxDexChannelSet& set, int row, int typeId) { return set.TypeName(row, typeId); }

    std::unique_ptr<NxIoUnit> m_pUnit;
};

TEST_F(DexChannelSetTest, RowsShowTheirPointsAndReleaseALostOne) {
    auto set = Open();
    ASSERT_EQ(set->Count(), 8);
    // "Unconfigured" is one of the nine choices, which leaves eight channel types for the row.
    EXPECT_EQ(set->Choices(0).size(), 9u);
    EXPECT_EQ(set->Choices(0)[0], "Unconfigured");
    EXPECT_EQ(set->Entry(0).typeText, TypeText(*set, 0, 0x5000000E));
    EXPECT_EQ(set->Entry(0).nameText, "Door");
    EXPECT_EQ(Summary(*set, 0), "Enabled: YES;  Default: NO;  Feature: None;  Quality: YES");
    EXPECT_EQ(Summary(*set, 1), "Enabled: YES;  Default: NO;  Scaled: NO;  Quality: YES");
    // The slot names point 77, which was never stored. Opening the set is enough to release it:
    // the slot of the unit object passed in already reads -1, without a commit.
    EXPECT_TRUE(set->Entry(2).released);
    EXPECT_EQ(set->Entry(2).typeText, "Unconfigured");
    EXPECT_EQ(m_pUnit->GetChannelSlot(kBase + 2)->m_nId, -1);
    EXPECT_EQ(set->Entry(3).working, nullptr);
}

TEST_F(DexChannelSetTest, SummariesFollowTheKind) {
    auto set = Open();
    // With this type the summary has no Quality part, although the point copied from row 0 has its
    // quality indicator enabled.
    const NxTLMChannelDefinition* noQuality = set->FindAllowedType(0, 0x5400000B);
    ASSERT_NE(noQuality, nullptr);
    // Works on a copy, so the set's own row stays as it was opened.
    NxDigitalPoint output(*dynamic_cast<NxDigitalPoint*>(set->Entry(0).working.get()));
    output.SetTypeMask(DigitalOutput());
    // A default state of 2 reads "Turn ON", and the enabled watchdog's state 0 reads "Turn OFF".
    output.SetDefaultState(2);
    output.SetWatchdogEnabled(1);
    output.SetWatchdogState(0);
    EXPECT_EQ(NxDexPointSummary(output, noQuality, m_app.Lists()),
              "Enabled: YES;  Default: Turn ON;  Watchdog: Turn OFF;  Feature: None;  ");
    NxAnalogPoint analog(*dynamic_cast<NxAnalogPoint*>(set->Entry(1).working.get()));
    analog.SetOffsetGain(1, 0.5f, 2.0f);
    analog.SetFilter(1, 0.25f);
    analog.SetDefaultValue(1, 3.5f);
    analog.SetQualityIndicatorEnabled(0);
    // The summary also works without a channel definition; the Quality part is then shown from the
    // point's own setting.
    EXPECT_EQ(NxDexPointSummary(analog, nullptr, m_app.Lists()),
              "Enabled: YES;  Default: 3.5;  Scaled: NO;  Offset: 0.5;  Gain: 2;  Filter Weight: 0.25;  Quality: NO");
    // The same point as an output loses Offset, Gain and Filter Weight from its summary, although
    // their values are still set, and gains Watchdog and Clamped.
    analog.SetTypeMask(AnalogOutput());
    analog.SetWatchdogEnabled(1);
    analog.SetWatchdogValue(-1);
    EXPECT_EQ(NxDexPointSummary(analog, nullptr, m_app.Lists()),
              "Enabled: YES;  Default: 3.5;  Watchdog: -1;  Scaled: NO;  Clamped: NO;  Quality: NO");
}

TEST_F(DexChannelSetTest, TypeChangesByKind) {
    auto set = Open();
    // Kept to compare addresses: choosing the current type again must leave the very same object
    // in place, not an equal new one.
    const NxIoPoint* door = set->Entry(0).working.get();
    // The same type, and Unconfigured on an unconfigured row: nothing.
    EXPECT_EQ(set->ChangeType(0, TypeText(*set, 0, 0x5000000E), false), "");
    EXPECT_EQ(set->Entry(0).working.get(), door);
    // The choice is matched without regard to case.
    EXPECT_EQ(set->ChangeType(3, "unconfigured", false), "");
    EXPECT_EQ(set->Entry(3).working, nullptr);
    // The same kind keeps the point; an analog one takes the new type's units and range.
    EXPECT_EQ(set->ChangeType(1, TypeText(*set, 1, 0x60000006), false), "");
    auto* level = dynamic_cast<NxAnalogPoint*>(set->Entry(1).working.get());
    ASSERT_NE(level, nullptr);
    // Id and name survive a change within the kind, so whatever refers to the point by them still
    // finds it.
    EXPECT_EQ(level->GetId(), 51);
    EXPECT_EQ(level->GetName(), "Level");
    EXPECT_EQ(level->GetUnits(), "mA");
    EXPECT_FLOAT_EQ(level->GetUpperScaledReading(), 20.0f);
    // Another kind replaces the point by a new one named from the Name cell.
    set->SetName(0, "Valve");
    EXPECT_EQ(set->ChangeType(0, TypeText(*set, 0, 0xA0000003), false), "");
    ASSERT_NE(set->Entry(0).working, nullptr);
    // An id of -1 shows that the replacement is not stored yet and does not inherit the old
    // point's id 50.
    EXPECT_EQ(set->Entry(0).working->GetId(), -1);
    EXPECT_EQ(set->Entry(0).working->GetName(), "Valve");
    EXPECT_EQ(set->Entry(0).currentMask, W1(2));
    EXPECT_EQ(Summary(*set, 0), "Enabled: YES;  Default: NO;  Watchdog: NO;  Scaled: NO;  Clamped: NO;  Quality: YES");
    // Referenced points refuse both, unless the option lets them go.
    set->Entry(1).working->AddReference(-1);
    EXPECT_EQ(set->ChangeType(1, "Unconfigured", false),
              "An I/O channel with a RefCount greater than zero cannot be removed");
    EXPECT_EQ(set->ChangeType(1, TypeText(*set, 1, 0x5000000E), false),
              "An I/O channel whose RefCount is greater than zero cannot have its channel type changed");
    // A refused change leaves the working point in its row.
    EXPECT_EQ(set->Entry(1).working->GetId(), 51);
    // The last argument is the option that lets a referenced point go; the same call was refused
    // with false.
    EXPECT_EQ(set->ChangeType(1, "Unconfigured", true), "");
    EXPECT_EQ(set->Entry(1).working, nullptr);
}

TEST_F(DexChannelSetTest, OkStoresRetypedRenamedAndNewPointsAndReopensThem) {
    // Committing untouched rows reports nothing to write, even though opening the set released the
    // lost point in row 2.
    EXPECT_FALSE(Open()->Commit(&m_app.Document(), &m_app.Document(), false).anything);
    auto set = Open();
    // One commit covers three cases: row 0 is replaced by a point of another kind, row 1 is only
    // renamed, and row 4 goes from empty to a new point. The names of rows 0 and 4 are set before
    // the type, because a new point takes its name from the Name cell.
    set->SetName(0, "Valve");
    ASSERT_EQ(set->ChangeType(0, TypeText(*set, 0, 0xA0000003), false), "");
    set->SetName(1, "Tank");
    set->SetName(4, "Pump");
    ASSERT_EQ(set->ChangeType(4, TypeText(*set, 4, 0x90000012), false), "");
    const NxDexChannelSet::Outcome outcome = set->Commit(&m_app.Document(), &m_app.Document(), false);
    ASSERT_EQ(outcome.refusal, "");
    EXPECT_TRUE(outcome.anything && outcome.needsCompile);
    // Retyping to another kind removes the old stored point; "Valve" is a separate item.
    EXPECT_EQ(m_app.FindPoint(50, DigitalInput()), nullptr);

    auto reopened = Open();
    EXPECT_EQ(reopened->Entry(0).nameText, "Valve");
    EXPECT_EQ(reopened->Entry(0).typeText, TypeText(*reopened, 0, 0xA0000003));
    EXPECT_EQ(reopened->Entry(0).initialMask, AnalogOutput());
    EXPECT_EQ(reopened->Entry(1).nameText, "Tank");
    // The renamed point is still item 51, so a rename updates the item and does not recreate it.
    EXPECT_EQ(reopened->Entry(1).pointId, 51);
    EXPECT_EQ(reopened->Entry(4).nameText, "Pump");
    EXPECT_EQ(reopened->Entry(4).initialMask, DigitalOutput());
    // What was stored reads back equal to the rows, so a second commit finds no difference.
    EXPECT_FALSE(reopened->Commit(&m_app.Document(), &m_app.Document(), false).anything);

    // A description changed alone: modified, but nothing to compile.
    auto described = Open();
    described->Entry(1).working->SetDescription("Tank level");
    // Clears what the earlier commit may have left in the document, so the check below sees only
    // the effect of the description.
    m_app.Document().SetNeedsCompile(0);
    const NxDexChannelSet::Outcome description = described->Commit(&m_app.Document(), &m_app.Document(), false);
    EXPECT_TRUE(description.anything);
    EXPECT_FALSE(description.needsCompile);
    EXPECT_FALSE(m_app.Document().GetNeedsCompile());
    EXPECT_EQ(m_app.FindPoint(51, AnalogInput())->GetDescription(), "Tank level");
}

TEST_F(DexChannelSetTest, RefusalsAndRefusedWritesLeaveEverythingAsItWas) {
    const struct {
        const char* what;
        int row;
        const char* name;
        const char* refusal;
    } cases[] = {
        {"empty", 5, "", "The name for channel #5 is empty. Please enter a name."},
        {"invalid", 5, "9x", "The name for channel #5 is invalid. Please enter another name."},
        {"a strategy name in another case", 5, "DOOR", "The name for channel #5 is already used. Please enter a unique name."},
        {"reserved", 5, "WHILE", "The name for channel #5 is reserved. Please enter another name."},
        {"a later row's name in another case", 2, "pump", "The name for channel #2 is already used. Please enter a unique name."},
    };
    // Every case first makes row 5 a valid new "Pump", then spoils one row's name. For row 5 that
    // overwrites "Pump"; for row 2 it adds a second new point.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto set = Open();
        set->SetName(5, "Pump");
        ASSERT_EQ(set->ChangeType(5, TypeText(*set, 5, 0x5000000E), false), "");
        set->SetName(c.row, c.name);
        // Row 2 is unconfigured after opening and needs a type before it has a point whose name
        // can clash. The clash of "pump" with row 5's "Pump" is reported for row 2, the earlier
        // row.
        if (c.row != 5) {
            ASSERT_EQ(set->ChangeType(c.row, TypeText(*set, c.row, 0x5000000E), false), "");
        }
        EXPECT_EQ(set->Commit(&m_app.Document(), &m_app.Document(), false).refusal, c.refusal);
        // Row 5 must stay unwritten even when the refused name is in row 2, so all names are
        // checked before anything is stored.
        EXPECT_EQ(m_app.FindUnit(3)->GetChannelSlot(kBase + 5)->m_nId, -1);
    }
    // Combines a rename, a replacement and a new point, so that a failed write has changes of each
    // sort to take back.
    auto set = Open();
    set->SetName(1, "Tank");
    set->SetName(0, "Valve");
    ASSERT_EQ(set->ChangeType(0, TypeText(*set, 0, 0xA0000003), false), "");
    set->SetName(6, "Fan");
    ASSERT_EQ(set->ChangeType(6, TypeText(*set, 6, 0x90000012), false), "");
    // Only adding "Fan" fails. The add of "Valve", also a new point, is let through, so the commit
    // fails on one write among several.
    NxSetFaultHook([](NxFault fault, const QString& name) { return fault == NxFault::itemAdd && name == "Fan"; });
    const NxDexChannelSet::Outcome outcome = set->Commit(&m_app.Document(), &m_app.Document(), false);
    // The hook stays set until it is replaced, so it is emptied before the checks and later tests
    // reach the database.
    NxSetFaultHook({});
    EXPECT_TRUE(outcome.failed);
    // The door that was to be replaced still exists and point 51 has its old name: one failed
    // write undoes the whole commit.
    EXPECT_NE(m_app.FindPoint(50, DigitalInput()), nullptr);
    EXPECT_EQ(m_app.FindPoint(51, AnalogInput())->GetName(), "Level");
    // A new set confirms that the unit's slots, too, are as before: row 0 leads to "Door" again
    // and row 6 is empty.
    auto reopened = Open();
    EXPECT_EQ(reopened->Entry(0).nameText, "Door");
    EXPECT_EQ(reopened->Entry(6).working, nullptr);
}

} // namespace
