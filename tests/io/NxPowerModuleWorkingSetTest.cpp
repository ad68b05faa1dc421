// The power module's working points: construction from a unit, the settings kept in points,
// and OK's checks and all-or-nothing writes, on the shipped module definition.

#include "io/IoModuleTestSupport.h"
#include "platform/system/NxFaultSim.h"
#include "io/NxPowerModuleChannels.h"
#include "io/NxPowerModuleWorkingSet.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace io_test;

// Open builds a working set from the unit as it is stored at that moment, and the Stored helpers
// read the database again. A test therefore sees an edit through them only after Commit has
// written it.
class PowerModuleWorkingSetTest : public IoModuleTest {
protected:
    void SetUp() override {
        LoadModule("tlm-pwr3.json", NxPowerModuleWorkingSet::kModuleId);
        // A fatal failure inside LoadModule leaves only that helper, so the check is needed to
        // stop here, before a test dereferences m_pModule.
        if (HasFatalFailure())
            return;
        // Power modules in positions 1 and 2.
        auto unit = NewUnit();
        // Both positions carry the same module type, which gives the master name test a second
        // module to compare with; the other tests use position 2.
        for (int position : {1, 2})
            unit->SetModuleSlot(position, NxTLMModuleDefinition::TypeMaskFromModuleId(0x6000002A), 0x6000002A);
        m_app.Store(*unit);
    }
    std::unique_ptr<NxPowerModuleWorkingSet> Open(int position = 2) {
        return std::make_unique<NxPowerModuleWorkingSet>(m_app.GetDataDude(), m_app.FindUnit(3), position,
                                                         *m_pModule, m_app.Lists().m_TLMChannels);
    }
    std::vector<int> StoredChannels(int position = 2) {
        std::vector<int> channels;
        std::unique_ptr<NxIoUnit> unit = m_app.FindUnit(3);
        // A position owns 64 consecutive channels of the unit, so channel 39 of position 2 is slot
        // 2 * 64 + 39 = 167. A filled slot must also lead to a point in the database, which
        // catches a slot left behind without its point.
        for (int c = 0; c < 64; ++c)
            if (const NxIoSlot* slot = unit->GetChannelSlot(position * 64 + c); slot && !slot->IsEmpty()) {
                EXPECT_NE(m_app.FindPoint(slot->m_nId, AnalogInput()), nullptr) << c;
                channels.push_back(c);
            }
        return channels;
    }
    // Returns a copy because the loaded point dies with this function. The channel must be
    // configured: the slot is dereferenced without a check.
    NxAnalogPoint StoredPoint(int channel, int position = 2) {
        std::unique_ptr<NxIoUnit> unit = m_app.FindUnit(3);
        std::unique_ptr<NxIoPoint> point =
            m_app.FindPoint(unit->GetChannelSlot(position * 64 + channel)->m_nId, W1(3));
        return dynamic_cast<NxAnalogPoint&>(*point);
    }
};

// Rows 0 to 3 of the phases that start at 0, 18 and 36, written out so that the expectation
// doesn't depend on the layout functions.
const std::vector<int> kDefaultChannels = {0, 1, 2, 3, 18, 19, 20, 21, 36, 37, 38, 39};

TEST_F(PowerModuleWorkingSetTest, NewModuleStoresItsDefaultChannelsAndReopensUnchanged) {
    auto set = Open();
    EXPECT_EQ(set->m_strMasterName, "Tlm03_Pwr02");
    EXPECT_EQ(set->Point(0).GetName(), "Tlm03_Pwr02_00_PhsA_Voltage");
    EXPECT_EQ(set->Point(0).GetDefinitionId(), 0x60000087);
    // Channel 57 is not configured by default, yet the working set already holds a point for it
    // with its type mask set.
    EXPECT_EQ(set->Point(57).GetTypeMask(), W1(0x30000001));
    EXPECT_EQ(set->Point(2).GetTypeMask(), W1(1));
    EXPECT_EQ(set->CtTypeNames().size(), 3u);
    NxPowerModuleWorkingSet::Outcome outcome = set->Commit(&m_app.Document(), &m_app.Document(), false);
    EXPECT_EQ(outcome.refusal, "");
    EXPECT_TRUE(outcome.anything && outcome.needsCompile && !outcome.failed);
    EXPECT_EQ(StoredChannels(), kDefaultChannels);
    // The master name is kept as the description of channel 1's point, so it needs no storage of
    // its own on the unit.
    EXPECT_EQ(StoredPoint(1).GetDescription(), "Tlm03_Pwr02");
    EXPECT_EQ(StoredPoint(1).IsClamped(), 0);
    EXPECT_EQ(StoredPoint(1).GetOwningUnitId(), 3);
    EXPECT_TRUE(m_app.Document().GetNeedsCompile());

    // Commit has just set this flag. Clearing it lets the check after the second commit show that
    // saving an unchanged module doesn't ask for a compile.
    m_app.Document().SetNeedsCompile(0);
    auto reopened = Open();
    EXPECT_EQ(reopened->m_strMasterName, "Tlm03_Pwr02");
    EXPECT_TRUE(reopened->IsConfigured(39));
    EXPECT_FALSE(reopened->IsConfigured(40));
    outcome = reopened->Commit(&m_app.Document(), &m_app.Document(), false);
    EXPECT_FALSE(outcome.anything);
    EXPECT_FALSE(m_app.Document().GetNeedsCompile());
}

TEST_F(PowerModuleWorkingSetTest, SettingsLiveInTheirPointsAndTwoCtModeDisablesPhaseC) {
    auto set = Open();
    // Phases are addressed by their first channel, here 18. Reading the settings first and writing
    // the whole structure back keeps the fields that aren't changed.
    NxPowerModuleWorkingSet::PhaseSettings phase = set->ReadPhase(18);
    phase.ctTypeName = "1 A Current Transformer";
    phase.reversePolarity = true;
    phase.fullScaleCurrent = 200;
    phase.powerCreep = 0.5f;
    set->WritePhase(18, phase);
    set->m_nMeasurementMode = NxPowerModuleWorkingSet::kTwoCtMode;
    set->m_strDescription = "Main switchboard";
    ASSERT_EQ(set->Commit(&m_app.Document(), &m_app.Document(), false).refusal, "");
    // The phase settings land in two rows. Row 1 (18 + 1 = 19) takes the transformer type as its
    // definition, the reversed polarity as 2 samples and the full scale current as its gain; row 2
    // (channel 20) takes the power creep as its offset.
    EXPECT_EQ(StoredPoint(19).GetDefinitionId(), 0x600000A1);
    EXPECT_EQ(StoredPoint(19).GetMovingAverageSamples(), 2);
    EXPECT_FLOAT_EQ(StoredPoint(19).GetGain(), 200.0f);
    EXPECT_FLOAT_EQ(StoredPoint(20).GetOffset(), 0.5f);
    // Phase C's transformer row is 36 + 1 = 37. Nothing wrote that phase here, so the disabled
    // type comes from the measurement mode alone.
    EXPECT_EQ(StoredPoint(37).GetDefinitionId(), NxPowerModuleWorkingSet::kDisabledCtTypeId);
    // Channel 0 carries the settings of the whole module: the mode in its sample count and the
    // description in its own description.
    EXPECT_EQ(StoredPoint(0).GetMovingAverageSamples(), 2);
    EXPECT_EQ(StoredPoint(0).GetDescription(), "Main switchboard");

    auto standard = Open();
    EXPECT_EQ(standard->m_nMeasurementMode, NxPowerModuleWorkingSet::kTwoCtMode);
    EXPECT_FALSE(standard->ReadPhase(18).ctTypeName.empty());
    standard->m_nMeasurementMode = NxPowerModuleWorkingSet::kStandardMode;
    phase = standard->ReadPhase(0);
    phase.reversePolarity = false;
    standard->WritePhase(0, phase);
    ASSERT_EQ(standard->Commit(&m_app.Document(), &m_app.Document(), false).refusal, "");
    // Leaving two-CT mode must give phase C a real transformer type again, or the phase would stay
    // disabled in standard mode.
    EXPECT_EQ(StoredPoint(37).GetDefinitionId(), 0x600000A0);
    EXPECT_EQ(StoredPoint(1).GetMovingAverageSamples(), 0);
}

TEST_F(PowerModuleWorkingSetTest, MasterNameRenamesEveryOccurrenceAndIsKeptPerModule) {
    auto other = Open(1);
    // The other module has to be committed first, so that its master name is in the database when
    // the second working set looks for it.
    ASSERT_EQ(other->Commit(&m_app.Document(), &m_app.Document(), false).refusal, "");
    auto set = Open();
    EXPECT_TRUE(set->IsMasterNameOfAnotherModule("Tlm03_Pwr01"));
    EXPECT_FALSE(set->IsMasterNameOfAnotherModule("Feeder"));
    // Holding the master name twice shows that the replacement doesn't stop at the first match.
    set->Point(5).SetName("Tlm03_Pwr02_x_Tlm03_Pwr02");
    set->ReplaceMasterName("Tlm03_Pwr02", "Feeder");
    // ReplaceMasterName is called for the point names; the test sets the master name itself
    // separately, and Commit stores it in channel 1's description.
    set->m_strMasterName = "Feeder";
    EXPECT_EQ(set->Point(0).GetName(), "Feeder_00_PhsA_Voltage");
    EXPECT_EQ(set->Point(5).GetName(), "Feeder_x_Feeder");
    ASSERT_EQ(set->Commit(&m_app.Document(), &m_app.Document(), false).refusal, "");
    EXPECT_EQ(StoredPoint(1).GetDescription(), "Feeder");
    EXPECT_EQ(Open()->m_strMasterName, "Feeder");
}

// Every refusal comes before any write: the unit and the database stay as they were.
TEST_F(PowerModuleWorkingSetTest, RefusalsWriteNothing) {
    // Stores the twelve default channels first, so that the cases change existing points and a
    // partial write would show against them.
    ASSERT_EQ(Open()->Commit(&m_app.Document(), &m_app.Document(), false).refusal, "");
    // A point that is in the strategy but on no channel of this unit. The name check must
    // therefore search the whole strategy, and the TAKEN case shows that it ignores letter case.
    auto clash = std::make_unique<NxAnalogPoint>();
    clash->SetId(900);
    clash->SetName("Taken");
    clash->SetTypeMask(AnalogInput());
    m_app.Store(*clash);
    const struct {
        const char* what;
        std::function<void(NxPowerModuleWorkingSet&)> change;
        const char* refusal;
    } cases[] = {
        {"empty name", [](auto& s) { s.Point(2).SetName(""); },
         "The name for channel #2 is empty. Please enter a name."},
        {"invalid name", [](auto& s) { s.Point(3).SetName("9 lives"); },
         "The name for channel #3 is invalid. Please enter another name."},
        {"reserved name", [](auto& s) { s.Point(3).SetName("WHILE"); },
         "The name for channel #3 is reserved. Please enter another name."},
        {"renamed to a strategy name in another case", [](auto& s) { s.Point(2).SetName("TAKEN"); },
         "The name for channel #2 is already used. Please enter a unique name."},
        {"new row named like a later row", [](auto& s) {
             // Channel 4 isn't a default row, so it is new here, and the name it gets is channel
             // 20's in other letter case. The refusal names the lower channel, 4.
             s.SetConfigured(4, true);
             s.Point(4).SetName("tlm03_PWR02_20_PhsB_TruPwr");
         },
         "The name for channel #4 is already used. Please enter a unique name."},
        {"referenced point unchecked", [](auto& s) {
             s.Point(2).AddReference(-1);
             s.SetConfigured(2, false);
         },
         "Tlm03_Pwr02_02_PhsA_TruPwr has a reference count greater than zero. It cannot be deleted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto set = Open();
        c.change(*set);
        // Each case also changes the master name. If Commit wrote anything before refusing,
        // channel 1's description could read Other instead of the old name.
        set->m_strMasterName = "Other";
        m_app.Document().SetNeedsCompile(0);
        EXPECT_EQ(set->Commit(&m_app.Document(), &m_app.Document(), false).refusal, c.refusal);
        EXPECT_EQ(StoredChannels(), kDefaultChannels);
        EXPECT_EQ(StoredPoint(1).GetDescription(), "Tlm03_Pwr02");
        EXPECT_FALSE(m_app.Document().GetNeedsCompile());
    }
    auto allowed = Open();
    allowed->Point(2).AddReference(-1);
    allowed->SetConfigured(2, false);
    // The same change that was refused above passes with the last argument true, which lets Commit
    // delete a point that still has references. Twelve channels become eleven.
    EXPECT_EQ(allowed->Commit(&m_app.Document(), &m_app.Document(), true).refusal, "");
    EXPECT_EQ(StoredChannels().size(), kDefaultChannels.size() - 1);
}

TEST_F(PowerModuleWorkingSetTest, RefusedAddPutsRemovedAndChangedPointsBack) {
    ASSERT_EQ(Open()->Commit(&m_app.Document(), &m_app.Document(), false).refusal, "");
    const NxAnalogPoint before = StoredPoint(2);
    auto set = Open();
    // One commit now holds a removal (3), a change (2) and an addition (40), so a failed addition
    // has both other kinds of work to undo.
    set->SetConfigured(3, false);
    set->Point(2).SetName("Renamed");
    set->SetConfigured(40, true);
    // Makes the database refuse just the new point: channel 40 is row 4 of the phase that starts
    // at 36, and its default name has this ending.
    NxSetFaultHook([](NxFault fault, const QString& name) {
        return fault == NxFault::itemAdd && name.endsWith("_40_PhsC_AppPwr");
    });
    const NxPowerModuleWorkingSet::Outcome outcome = set->Commit(&m_app.Document(), &m_app.Document(), false);
    // Clears the hook before the checks, so that no later database work meets the simulated fault.
    NxSetFaultHook({});
    EXPECT_TRUE(outcome.failed);
    // Channel 3 must be back and channel 40 absent; the slot of channel 40 (168 on the unit) must
    // again hold the id -1 of an empty slot.
    EXPECT_EQ(StoredChannels(), kDefaultChannels);
    EXPECT_EQ(StoredPoint(2).GetName(), before.GetName());
    EXPECT_EQ(m_app.FindUnit(3)->GetChannelSlot(2 * 64 + 40)->m_nId, -1);
}

} // namespace
