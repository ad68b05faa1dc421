// Deleting what an I/O unit holds: the item of a channel and a module position with its
// channels leave the strategy for the deleted items, the unit's slots and references follow,
// and the strategy is marked as the deletion needs.

#include "io/NxUnitItemRemoval.h"
#include "io/IoTestSupport.h"
#include "io/NxDigitalPoint.h"
#include "items/NxDeletedItemList.h"
#include "items/NxSerialChannel.h"

#include <gtest/gtest.h>

namespace {

using namespace io_test;

constexpr uint32_t kNewer = 0x04000000;
constexpr int kDigitalChannel = 3;
// With 64 channels per position, this is the first channel of position 1; position 2 covers
// channels 128 to 191.
constexpr int kSerialChannel = 64;
constexpr int kPowerPosition = 2;

class UnitItemRemovalTest : public ::testing::Test {
protected:
    // A newer unit holding a digital point (id 10) on channel 3, a serial channel (id 30) on
    // channel 64 and two points (ids 50 and 51) on the channels of position 2, one reference for
    // each.
    void SetUp() override {
        auto unit = MakeUnit<NxDigitalAnalogIoUnit>(W2(kNewer), 256, 4, 1, "Newer");
        AttachDigital(*unit, 10, kDigitalChannel, "Door");
        NxSerialChannel serial;
        serial.SetId(30);
        serial.SetName("Ser1");
        serial.SetTypeMask(NxSerialChannel::Kind());
        serial.SetOwningUnitId(1);
        serial.SetChannel(kSerialChannel);
        m_app.Store(serial);
        unit->SetChannelSlot(kSerialChannel, NxSerialChannel::Kind(), 30);
        // Setting a slot doesn't count as a reference here, so the fixture adds one per item by
        // hand. After setup the unit has four.
        unit->AddReference(-1);
        AttachDigital(*unit, 50, kPowerPosition * 64, "Feed");
        AttachDigital(*unit, 51, kPowerPosition * 64 + 7, "Load");
        unit->SetModuleSlot(kPowerPosition, W0(0x40000000), 0x6000002A);
        // The unit is stored last, because the slots and references set above exist only in this
        // object until then.
        m_app.Store(*unit);
    }
    // Stores the point at once but changes only the caller's unit object; the caller must store
    // the unit afterwards. The channel is written on both sides, in the point and in the unit's
    // slot.
    void AttachDigital(NxIoUnit& unit, int id, int channel, const char* name) {
        NxDigitalPoint point;
        point.SetId(id);
        point.SetName(name);
        point.SetTypeMask(DigitalInput());
        point.SetOwningUnitId(1);
        point.SetChannel(channel);
        m_app.Store(point);
        unit.SetChannelSlot(channel, DigitalInput(), id);
        unit.AddReference(-1);
    }
    bool Deleted(const NxTypeMask& kind, int id) {
        return m_app.Document().GetDeletedItems().FindDeletedItem(kind, id) != nullptr;
    }
    // The modified flag comes first, the compile flag second; the expected pairs below rely on
    // that order.
    std::pair<int, int> Flags() {
        return {m_app.Document().IsModified(), m_app.Document().GetNeedsCompile()};
    }

    IoTestApp m_app;
};

TEST_F(UnitItemRemovalTest, TheChannelsItemGoesToTheDeletedItemsAndTheUnitLetsGoOfIt) {
    struct Row {
        const char* name;
        int channel;
        int id;
        NxTypeMask kind;
        bool removed;
    };
    // The rows run on one strategy, so removals add up: the reference count goes from 4 to 3 to 2
    // and stays at 2 for the empty channel.
    const Row rows[] = {
        {"digitalPoint", kDigitalChannel, 10, DigitalInput(), true},
        {"serialChannel", kSerialChannel, 30, NxSerialChannel::Kind(), true},
        {"emptyChannel", 5, -1, DigitalInput(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both flags are cleared for each row, so that the empty channel can't pass or fail on
        // what an earlier removal set.
        m_app.Document().SetModifiedFlag(0);
        m_app.Document().SetNeedsCompile(0);
        const int references = m_app.FindUnit(1)->GetReferenceCount();
        auto unit = m_app.FindUnit(1);
        EXPECT_EQ(NxUnitItemRemoval::RemoveChannelItem(*unit, row.channel), row.removed);
        // Reads the unit again instead of looking at the object passed in, which proves that the
        // removal also stored the changed unit.
        const auto stored = m_app.FindUnit(1);
        EXPECT_TRUE(stored->GetChannelSlot(row.channel)->IsEmpty());
        EXPECT_EQ(stored->GetReferenceCount(), references - (row.removed ? 1 : 0));
        EXPECT_EQ(Flags(), row.removed ? std::make_pair(1, 1) : std::make_pair(0, 0));
        if (row.removed) {
            EXPECT_FALSE(m_app.Find(row.id, row.kind));
            EXPECT_TRUE(Deleted(row.kind, row.id));
        }
    }
    // Removing single channels must leave the points of another position alone.
    EXPECT_EQ(m_app.FindUnit(1)->GetChannelSlot(kPowerPosition * 64)->m_nId, 50);
}

TEST_F(UnitItemRemovalTest, AModuleGoesWithItsChannelsOnlyWhenItBringsThem) {
    struct Row {
        const char* name;
        bool channelsToo;
        std::pair<int, int> flags;
    };
    // The order matters: the first row takes only the module and leaves points 50 and 51 in place
    // for the second row to remove. Emptying the position alone marks the strategy modified but
    // asks for no compile; deleting points asks for both.
    for (const Row& row : {Row{"positionOnly", false, {1, 0}}, Row{"withItsChannels", true, {1, 1}}}) {
        SCOPED_TRACE(row.name);
        m_app.Document().SetModifiedFlag(0);
        m_app.Document().SetNeedsCompile(0);
        auto unit = m_app.FindUnit(1);
        // The first row has emptied this position, so the module is put back for the second one.
        unit->SetModuleSlot(kPowerPosition, W0(0x40000000), 0x6000002A);
        // The last argument is the number of channels per module. Position 2 with 64 channels
        // gives 128 to 191, which takes in point 50 on 128 and point 51 on 135.
        NxUnitItemRemoval::RemoveModule(*unit, kPowerPosition, row.channelsToo, 64);
        const auto stored = m_app.FindUnit(1);
        EXPECT_TRUE(stored->GetModuleSlot(kPowerPosition)->IsEmpty());
        EXPECT_EQ(Flags(), row.flags);
        for (int id : {50, 51}) {
            EXPECT_EQ(m_app.Find(id, DigitalInput()) == nullptr, row.channelsToo) << id;
            EXPECT_EQ(Deleted(DigitalInput(), id), row.channelsToo) << id;
        }
    }
    const auto stored = m_app.FindUnit(1);
    EXPECT_TRUE(stored->GetChannelSlot(kPowerPosition * 64 + 7)->IsEmpty());
    // Channel 3 belongs to position 0, outside the removed range.
    EXPECT_EQ(stored->GetChannelSlot(kDigitalChannel)->m_nId, 10);
    // Four references less one for each of the two deleted points; the digital point and the
    // serial channel keep theirs.
    EXPECT_EQ(stored->GetReferenceCount(), 2);
}

} // namespace
