// A point taking another channel or copied into a free one: where it ends up, what the units'
// slots say, the copy's name and definition, and a refused write that leaves everything as it
// was.

#include "io/NxIoPointMove.h"
#include "io/IoTestSupport.h"
#include "io/NxDigitalPoint.h"
#include "platform/system/NxFaultSim.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace io_test;

// Moves and copies a digital point between channels of newer units and checks the strategy
// afterwards: the point's own unit and channel, the units' slots and the compile mark must agree.
// The fixture registers two modules and builds units of 4 x 64 channels, and AttachDigital puts a
// point on one. Refused writes come from a fault scope that rejects item adds while it lives.
constexpr uint32_t kNewer = 0x04000000;
constexpr int kEightInputs = 0x50000010;
constexpr int kTwentyFourInputs = 0x5000001A;
// Differs from both module codes, so a copy shows whether it kept the point's definition or took
// the module's.
constexpr int kDoorDefinition = 0x5000000E;

bool RefuseEveryAdd(NxFault step, const QString&) {
    // Other steps go through, so a failure comes from the add itself.
    return step == NxFault::itemAdd;
}

class IoPointMoveTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_app.AddNewerModule(kEightInputs, 8);
        m_app.AddNewerModule(kTwentyFourInputs, 24);
    }
    // A newer unit of 4 positions of 64 channels with an 8-input module in position 0.
    std::unique_ptr<NxIoUnit> Newer(int id, const char* name) {
        // The unit returned is the caller's working copy; later changes to it reach the strategy
        // through Save.
        auto unit = MakeUnit<NxDigitalAnalogIoUnit>(W2(kNewer), 256, 4, id, name);
        unit->SetModuleSlot(0, NxTLMModuleDefinition::TypeMaskFromModuleId(kEightInputs), kEightInputs);
        m_app.Store(*unit);
        return unit;
    }
    void Save(NxIoUnit& unit) { m_app.GetDataDude().UpdateItem(unit, nullptr, 0, NxScopeStrategy, -1, 0, 0); }
    // Stores the point, enters it in the caller's unit and saves that unit, so that point and slot
    // agree. The unit is passed by reference, which keeps the caller's copy current for the next
    // change.
    void AttachDigital(NxIoUnit& unit, int id, int channel, const char* name, NxTypeMask kind) {
        NxDigitalPoint point;
        point.SetId(id);
        point.SetName(name);
        point.SetTypeMask(kind);
        point.SetOwningUnitId(unit.GetId());
        point.SetChannel(channel);
        point.SetDefinitionId(kDoorDefinition);
        point.SetEnabled(1);
        m_app.Store(point);
        unit.SetChannelSlot(channel, kind, id);
        Save(unit);
    }
    // The mask covers the four digital kinds, so the point is found whatever its direction.
    std::unique_ptr<NxIoPoint> Stored(int id) { return m_app.FindPoint(id, W0(0xF0000000)); }
    // Gives -1 for a free channel. The unit must be stored.
    int SlotId(int unitId, int channel) { return m_app.FindUnit(unitId)->GetChannelSlot(channel)->m_nId; }

    IoTestApp m_app;
};

struct MoveCase {
    const char* name;
    int targetUnitId;
    int targetChannel;
    bool dropFeatures;
    bool refuseAdd;
    NxIoPointMove::Result result;
    // Where the point is afterwards and its kind's word 0.
    int unitId;
    int channel;
    uint32_t kindWord0;
};

class IoPointToChannelTest : public IoPointMoveTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(IoPointToChannelTest, ThePointAndTheSlotsEndWhereTheMoveSays) {
    const MoveCase& row = GetParam();
    auto newer = Newer(1, "Newer");
    Newer(2, "Other");
    AttachDigital(*newer, 10, 0, "Door", W0(0x40000001));
    // Stays empty unless the row refuses. It is opened after the set-up so that it touches the
    // move alone, and it is held to the end of the test.
    std::optional<NxFaultScope> fault;
    if (row.refuseAdd)
        fault.emplace(&RefuseEveryAdd);
    NxIoPointMove::Move move{10, W0(0x40000001), 1, row.targetUnitId, row.targetChannel, {}};
    move.choice.dropFeatures = row.dropFeatures;

    EXPECT_EQ(NxIoPointMove::ToChannel(move), row.result);
    const std::unique_ptr<NxIoPoint> point = Stored(10);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->GetOwningUnitId(), row.unitId);
    EXPECT_EQ(point->GetChannel(), row.channel);
    EXPECT_EQ(point->GetTypeMask().GetWord(0), row.kindWord0);
    // The slot must name the point at the place the point itself gives; after a refusal that is
    // still unit 1, channel 0.
    EXPECT_EQ(SlotId(row.unitId, row.channel), 10);
    const bool moved = row.result == NxIoPointMove::Result::done;
    EXPECT_EQ(SlotId(row.targetUnitId, row.targetChannel), moved ? 10 : -1);
    if (moved) {
        EXPECT_EQ(SlotId(1, 0), -1);
    }
    EXPECT_EQ(m_app.Document().GetNeedsCompile(), moved ? 1 : 0);
}

// Channel 64 is the first of module 1, as a module has 64 numbers. Dropping the feature turns
// 0x40000001 into 0x40000000, but the refused row that also asks for it keeps 0x40000001.
INSTANTIATE_TEST_SUITE_P(
    Moves, IoPointToChannelTest,
    ::testing::Values(
        MoveCase{"withinTheUnit", 1, 3, false, false, NxIoPointMove::Result::done, 1, 3, 0x40000001u},
        MoveCase{"toAnotherUnit", 2, 5, false, false, NxIoPointMove::Result::done, 2, 5, 0x40000001u},
        MoveCase{"droppingTheFeature", 1, 64, true, false, NxIoPointMove::Result::done, 1, 64, 0x40000000u},
        MoveCase{"refusedWithinTheUnit", 1, 3, false, true, NxIoPointMove::Result::refused, 1, 0,
                 0x40000001u},
        MoveCase{"refusedToAnotherUnit", 2, 5, true, true, NxIoPointMove::Result::refused, 1, 0,
                 0x40000001u}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(IoPointMoveTest, AMissingPointMovesNothing) {
    Newer(1, "Newer");
    const NxIoPointMove::Move move{10, DigitalInput(), 1, 1, 3, {}};
    EXPECT_EQ(NxIoPointMove::ToChannel(move), NxIoPointMove::Result::notFound);
    EXPECT_EQ(SlotId(1, 3), -1);
    EXPECT_EQ(m_app.Document().GetNeedsCompile(), 0);
}

TEST_F(IoPointMoveTest, AlongTheUnitTheUnitCopyHoldsTheMoveOnlyWhenStored) {
    auto newer = Newer(1, "Newer");
    AttachDigital(*newer, 10, 0, "Door", DigitalInput());
    {
        // Ends with this block, so the same move can succeed below.
        const NxFaultScope fault(&RefuseEveryAdd);
        auto unit = m_app.FindUnit(1);
        EXPECT_EQ(NxIoPointMove::AlongUnit(*unit, *Stored(10), 2), NxIoPointMove::Result::refused);
        EXPECT_EQ(Stored(10)->GetChannel(), 0);
        EXPECT_EQ(SlotId(1, 0), 10);
        EXPECT_EQ(SlotId(1, 2), -1);
    }
    auto unit = m_app.FindUnit(1);
    ASSERT_EQ(NxIoPointMove::AlongUnit(*unit, *Stored(10), 2), NxIoPointMove::Result::done);
    EXPECT_EQ(Stored(10)->GetChannel(), 2);
    // Success shows in the unit passed in as well as in the stored one.
    EXPECT_EQ(unit->GetChannelSlot(2)->m_nId, 10);
    EXPECT_EQ(SlotId(1, 2), 10);
    EXPECT_EQ(SlotId(1, 0), -1);
}

TEST_F(IoPointMoveTest, CopiesAreNamedByTheirPlace) {
    auto newer = Newer(1, "Newer");
    newer->SetModuleSlot(3, NxTLMModuleDefinition::TypeMaskFromModuleId(kTwentyFourInputs),
                         kTwentyFourInputs);
    Save(*newer);
    AttachDigital(*newer, 10, 0, "Pump", DigitalInput());
    const auto copyTo = [](int channel) {
        return NxIoPointMove::CopyToChannel({10, DigitalInput(), 1, 1, channel, 1});
    };
    // The name takes two digits of module and two of channel: 3 x 64 + 12 = 204 lies on module 3,
    // channel 12, and gives Pump_0312.
    ASSERT_EQ(copyTo(3 * 64 + 12), NxIoPointMove::CopyResult::copied);
    ASSERT_EQ(copyTo(3 * 64 + 12 + 1), NxIoPointMove::CopyResult::copied);
    ASSERT_NE(m_app.GetDataDude().FindNameInScope("Pump_0312", NxScopeStrategy, -1), nullptr);
    // Takes the name of the next copy in advance, so that copy gets _01 added.
    auto taken = MakePoint(DigitalInput(), 50, 1, 100, -1, "Pump_0314");
    m_app.Store(*taken);
    ASSERT_EQ(copyTo(3 * 64 + 14), NxIoPointMove::CopyResult::copied);
    EXPECT_NE(m_app.GetDataDude().FindNameInScope("Pump_0314_01", NxScopeStrategy, -1), nullptr);
    // Within its own module the copy keeps the point's definition.
    ASSERT_EQ(copyTo(5), NxIoPointMove::CopyResult::copied);
    const int copied = SlotId(1, 5);
    EXPECT_EQ(Stored(copied)->GetDefinitionId(), kDoorDefinition);
    EXPECT_EQ(Stored(copied)->GetName(), "Pump_0005");
    EXPECT_EQ(Stored(copied)->GetReferenceCount(), 0);
    // On another module it takes the module's.
    EXPECT_EQ(Stored(SlotId(1, 3 * 64 + 12))->GetDefinitionId(), kTwentyFourInputs);
    EXPECT_EQ(m_app.Document().GetNeedsCompile(), 1);
}

TEST_F(IoPointMoveTest, ACopyThatCannotBeMadeWritesNothing) {
    auto newer = Newer(1, "Newer");
    AttachDigital(*newer, 10, 0, "Pump", DigitalInput());
    struct Row {
        const char* name;
        int channel;
        bool declineLocation;
        bool refuseAdd;
        NxIoPointMove::CopyResult result;
    };
    // Position 0 holds an 8-input module, so channels 0 to 7 can be used and 8 cannot, although
    // the position has 64 numbers.
    const Row rows[] = {
        {"pastTheModulesChannels", 8, false, false, NxIoPointMove::CopyResult::notAllowed},
        {"reuseOfADeletedChannelDeclined", 5, true, false, NxIoPointMove::CopyResult::declined},
        {"addRefused", 5, false, true, NxIoPointMove::CopyResult::refused},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set for each row, so a decline does not carry over to the next.
        m_app.Document().m_refuseLocation = row.declineLocation ? 1 : 0;
        std::optional<NxFaultScope> fault;
        if (row.refuseAdd)
            fault.emplace(&RefuseEveryAdd);
        EXPECT_EQ(NxIoPointMove::CopyToChannel({10, DigitalInput(), 1, 1, row.channel, 1}), row.result);
        EXPECT_EQ(SlotId(1, row.channel), -1);
        // CopyName gives the name the copy would have had; nothing may be stored under it.
        EXPECT_EQ(m_app.GetDataDude().FindNameInScope(NxIoPointMove::CopyName("Pump", *newer, row.channel),
                                                      NxScopeStrategy, -1),
                  nullptr);
        EXPECT_EQ(m_app.Document().GetNeedsCompile(), 0);
    }
}

} // namespace
