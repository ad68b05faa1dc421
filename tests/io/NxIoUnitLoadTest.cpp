// What the tag-database load does to the I/O units: converting the 1024-channel units of the
// 7.2 pre-releases, checking every unit's points, and the end of a load.

#include "IoTestSupport.h"

#include "database/NxItemKindTable.h"
#include "fakes/NxRecordingTagVault.h"
#include "io/NxChannelRenumbering.h"
#include "io/NxDigitalAnalogIoUnit.h"
#include "io/NxDigitalPoint.h"

namespace {

using namespace io_test;

const NxTypeMask kOldUnit = W2(0x00080000);
const NxTypeMask kInput = W0(0x40000000);

class IoUnitLoadTest : public ::testing::Test {
protected:
    // A 1024-channel unit of a converted kind with points on the channels.
    void StoreOldUnit(std::initializer_list<int> channels) {
        // The arguments after the kind are the channel count, the module count, the unit id and
        // the name.
        auto unit = MakeUnit(kOldUnit, 1024, 0, 1, "Old");
        int id = 10;
        for (int channel : channels) {
            // Ids run from 10 in the order of the list, not of the channels: {33, 65, 2} gives ids
            // 10, 11 and 12.
            auto point = MakePoint(kInput, id, 1, channel, -1, ("P" + std::to_string(channel)).c_str());
            app.Store(*point);
            unit->SetChannelSlot(channel, kInput, id++);
        }
        app.Store(*unit);
    }
    int ChannelOf(int id) { return app.FindPoint(id, kInput)->GetChannel(); }

    IoTestApp app;
    // Bound to a part of app, so app has to be declared before it.
    NxDataDude& db = app.GetDataDude();
};

TEST_F(IoUnitLoadTest, PointsOfOldUnitsMoveTo64ChannelPositions) {
    StoreOldUnit({33, 65, 2});
    ASSERT_EQ(db.ConvertOldIoUnits(), 1);
    // An old channel is a group of 32 plus a position, and a new one a group of 4 plus the same
    // position: 33 is group 1, position 1, so 1 * 4 + 1 = 5, and 65 is group 2, position 1, so 9.
    EXPECT_EQ(ChannelOf(10), 5);
    EXPECT_EQ(ChannelOf(11), 9);
    EXPECT_EQ(ChannelOf(12), 2);
    std::unique_ptr<NxIoUnit> unit = app.FindUnit(1);
    EXPECT_EQ(unit->GetNumPts(), 64);
    EXPECT_EQ(unit->GetChannelSlot(5)->m_nId, 10);
    EXPECT_EQ(unit->GetChannelSlot(9)->m_nId, 11);
    // Old slot 257 (group 8, position 1) maps to 33 and was empty, so the id that stood in slot 33
    // must not survive there.
    EXPECT_TRUE(unit->GetChannelSlot(33)->IsEmpty()) << "slot 33 took the contents of old slot 257";
    EXPECT_EQ(db.VerifyIoUnitPoints(), 1);
    EXPECT_TRUE(app.Messages().Texts().empty());
}

TEST_F(IoUnitLoadTest, APointOutsideTheFirstFourOfItsGroupRefusesTheConversion) {
    // 36 is group 1, position 4; a new group has positions 0 to 3 only.
    StoreOldUnit({36});
    EXPECT_EQ(db.ConvertOldIoUnits(), 0);
    ASSERT_EQ(app.Messages().Count(), 1u);
    EXPECT_EQ(
        app.Messages().Last().text.rfind("Due to differences between Vostrelle 7.2 and Zel Control 8.0", 0),
        0u);
    EXPECT_EQ(app.FindUnit(1)->GetNumPts(), 64) << "the unit is written back also after a failure";
}

TEST_F(IoUnitLoadTest, VerifyingFindsAPointOffItsChannel) {
    StoreOldUnit({3});
    EXPECT_EQ(db.VerifyIoUnitPoints(), 1);
    std::unique_ptr<NxIoPoint> point = app.FindPoint(10, kInput);
    // Only the point moves. Slot 3 of the unit still names id 10, and that mismatch makes the
    // second check return 0.
    point->SetChannel(4);
    ASSERT_EQ(db.UpdateItem(*point, nullptr, 0, NxScopeStrategy, -1, 0, 0), 1);
    EXPECT_EQ(db.VerifyIoUnitPoints(), 0);
}

TEST_F(IoUnitLoadTest, ALoadRebuildsEveryUnitAndEndsTheChannelRenumbering) {
    auto fake = std::make_unique<NxRecordingTagVault>();
    // The app takes ownership of the vault in the next statement, so the reference is taken first.
    NxRecordingTagVault& library = *fake;
    app.SetTagVault(std::move(fake));
    auto unit = MakeUnit(W2(0x10), 8, 2, 4, "Rack");
    const NxTypeMask units = NxItemKindTable::Kinds()[1].mask;
    library.records[NxRecordingTagVault::KindText(units)] = ToRecord(*unit, NxIoUnit::kRecordSize);
    library.counts[NxRecordingTagVault::KindText(units)] = 1;
    // Leaves a renumbering pending, so that the IsSet check shows the load itself ended it.
    app.Document().GetChannelRenumbering().AddWidenedUnit(4);

    ASSERT_EQ(db.OpenStrategyFile("/plant/rack.zstr", nullptr, &app.Document()), 1);
    EXPECT_FALSE(app.Document().GetChannelRenumbering().IsSet());
    ASSERT_NE(app.FindUnit(4), nullptr);
    // The next id follows the highest one loaded: 4 + 1.
    EXPECT_EQ(db.GetScopeItemLists(NxScopeStrategy, -1)->FindListForType(units)->GetNextId(), 5);
}

TEST_F(IoUnitLoadTest, TheSaveAfterALoadWritesOnlyTheUnitsTheLoadChanged) {
    auto fake = std::make_unique<NxRecordingTagVault>();
    NxRecordingTagVault& library = *fake;
    app.SetTagVault(std::move(fake));
    // In the list's order: a rack that reads back as stored, a rack stored with 64 channels
    // (widened by the load) and a unit of the newer family holding an old module code (translated).
    auto same = MakeUnit(W2(0x10), 512, 16, 4, "A");
    same->SetModuleSlot(0, AnalogInput(), 2201);
    auto widened = MakeUnit(W2(0x10), 64, 16, 5, "B");
    auto translated = MakeUnit(W2(0, 1), 64, 4, 6, "C");
    translated->SetModuleSlot(0, AnalogInput(), 3050);
    const NxTypeMask units = NxItemKindTable::Kinds()[NxItemKindTable::kIoUnits].mask;
    std::vector<uint8_t>& records = library.records[NxRecordingTagVault::KindText(units)];
    for (const NxIoUnit* unit : {same.get(), widened.get(), translated.get()}) {
        const std::vector<uint8_t> record = ToRecord(*unit, NxIoUnit::kRecordSize);
        // The records lie end to end without separators, so this order fixes the places 0, 1 and 2
        // that the save reports.
        records.insert(records.end(), record.begin(), record.end());
    }
    library.counts[NxRecordingTagVault::KindText(units)] = 3;

    ASSERT_EQ(db.OpenStrategyFile("/plant/rack.zstr", nullptr, &app.Document()), 1);
    // Drops the calls of the load, so that what is searched below comes from the save alone.
    library.calls.clear();
    ASSERT_EQ(db.SaveDatabase(0), 1);
    const std::string unitWrites = "kind=" + NxRecordingTagVault::KindText(units) + " ";
    std::vector<std::string> written;
    for (const std::string& call : library.calls)
        if (call.find(unitWrites) != std::string::npos)
            written.push_back(call.substr(call.find("count=")));
    // One write names the full count of 3 but only places 1 and 2, the widened and the translated
    // unit; place 0 read back unchanged.
    EXPECT_EQ(written, std::vector<std::string>{"count=3 places=1,2"});
    EXPECT_EQ(app.FindUnit(5)->GetNumPts(), NxIoUnit::kWidenedChannelCount);
    EXPECT_EQ(app.FindUnit(6)->GetModuleSlot(0)->m_nId, 0x60000021);
}

} // namespace
