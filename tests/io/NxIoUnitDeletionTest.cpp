// Deleting an I/O unit: what goes with it, and that a refusal is decided before anything is
// removed.

#include "IoTestSupport.h"

#include "io/NxIoUnitDeletion.h"
#include "items/NxDeletedItemList.h"
#include "items/events/NxEventReactionGroup.h"

namespace io_test {
namespace {

using Result = NxIoUnitDeletion::Result;

// Deletes units through NxIoUnitDeletion::DeleteUnit and checks its result together with the state
// it leaves behind. The fixture stores either a digital unit with one event/reaction group or a
// power-monitoring unit with two points, and the tests choose the reference counts that allow or
// block the delete. They then read back the units, items, deleted-item list, modified flag and
// message texts. The question below is compared as a whole, so it must match the displayed wording
// character for character.
constexpr const char* kPowerQuestion =
    "This will delete the I/O Unit and all of its configured channels.\n\nDo you want to continue?";

class IoUnitDeletionTest : public ::testing::Test {
protected:
    // A unit with one event/reaction group (unitId + 6) in its first group word.
    void StoreUnitWithGroup(int groupReferences, int otherReferences, int unitId = 1) {
        const std::string name = "U" + std::to_string(unitId);
        auto unit = MakeUnit<NxDigitalIoUnit>(W2(0x1), 16, 16, unitId, name.c_str());
        unit->SetNumERs(16);
        unit->AllocateErGroups(16);
        unit->SetErGroupWord(0, unitId + 6);
        // The first reference accounts for the unit's own group, and a delete still succeeds with
        // just that one. Each further reference counts as use from elsewhere and makes DeleteUnit
        // refuse.
        for (int i = 0; i < 1 + otherReferences; ++i)
            unit->AddReference(-1);
        app.Store(*unit);
        NxEventReactionGroup group;
        group.SetId(unitId + 6);
        group.SetName("G" + std::to_string(unitId));
        for (int i = 0; i < groupReferences; ++i)
            group.AddReference(-1);
        app.Store(group);
    }
    // The remote power-monitoring unit with points on channels 0 and 5.
    void StorePowerUnit(int pointReferences) {
        auto unit = MakeUnit(W2(0, 4), 64, 1);
        app.Store(*unit);
        for (auto [id, channel] : {std::pair{10, 0}, std::pair{11, 5}}) {
            auto point = MakePoint(AnalogInput(), id, 1, channel, -1, id == 10 ? "A" : "B");
            // Only the second point is given references. A deletion that checked and removed
            // channel by channel would already have lost point 10 before it met the refusal.
            if (id == 11)
                for (int i = 0; i < pointReferences; ++i)
                    point->AddReference(-1);
            app.Store(*point);
            unit->AttachPoint(AnalogInput(), id, channel, -1);
        }
        // The unit was stored before AttachPoint filled its channels, so it is written again once
        // both points are attached.
        NxIoAccessUpdate(*unit);
    }
    void NxIoAccessUpdate(NxIoUnit& unit) {
        app.GetDataDude().UpdateItem(unit, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    }
    size_t DeletedCount() { return app.Document().GetDeletedItems().GetCount(); }

    IoTestApp app;
};

TEST_F(IoUnitDeletionTest, UnreferencedGroupsGoFirstAndTheUnitIsDeletedAndNeedsACompile) {
    StoreUnitWithGroup(/*groupReferences=*/0, /*otherReferences=*/0);
    EXPECT_EQ(NxIoUnitDeletion::DeleteUnit(1), Result::deleted);
    EXPECT_FALSE(app.FindUnit(1));
    EXPECT_FALSE(app.Find(7, NxEventReactionGroup::GroupKind()));
    // Two entries: unit 1 and its group, whose id is 1 + 6 = 7.
    EXPECT_EQ(DeletedCount(), 2u);
    EXPECT_TRUE(app.Document().IsModified());
    EXPECT_TRUE(app.Document().GetNeedsCompile());
    EXPECT_TRUE(app.Messages().Texts().empty());
}

TEST_F(IoUnitDeletionTest, ARefusedDeleteRemovesNothing) {
    struct Row {
        const char* name;
        int groupReferences;
        int otherReferences;
    };
    const Row rows[] = {{"unitReferenced", 0, 1}, {"groupReferenced", 1, 0}};
    for (int i = 0; i < 2; ++i) {
        const Row& row = rows[i];
        // A refused unit stays stored, so the second row works on unit 2 with group 8 and does not
        // collide with unit 1 and group 7.
        const int unitId = i + 1;
        SCOPED_TRACE(row.name);
        StoreUnitWithGroup(row.groupReferences, row.otherReferences, unitId);
        EXPECT_EQ(NxIoUnitDeletion::DeleteUnit(unitId), Result::referenced);
        ASSERT_TRUE(app.FindUnit(unitId));
        EXPECT_EQ(app.FindUnit(unitId)->GetErGroupWord(0), unitId + 6) << "the group stays on the unit";
        EXPECT_TRUE(app.Find(unitId + 6, NxEventReactionGroup::GroupKind()));
        EXPECT_EQ(DeletedCount(), 0u);
        EXPECT_FALSE(app.Document().IsModified());
    }
}

TEST_F(IoUnitDeletionTest, APowerMonitoringUnitAsksAndTakesItsChannelsWithIt) {
    StorePowerUnit(/*pointReferences=*/0);
    // The answer has to be queued before the call that asks the question.
    app.Messages().QueueAnswer(IDNO);
    EXPECT_EQ(NxIoUnitDeletion::DeleteUnit(1), Result::declined);
    EXPECT_TRUE(app.FindUnit(1));
    EXPECT_TRUE(app.Find(10, AnalogInput()));
    EXPECT_EQ(DeletedCount(), 0u);

    app.Messages().QueueAnswer(IDYES);
    EXPECT_EQ(NxIoUnitDeletion::DeleteUnit(1), Result::deleted);
    EXPECT_FALSE(app.FindUnit(1));
    EXPECT_FALSE(app.Find(10, AnalogInput()));
    EXPECT_FALSE(app.Find(11, AnalogInput()));
    // The unit and its two points make three entries; the declined attempt added none.
    EXPECT_EQ(DeletedCount(), 3u);
    // The texts accumulate over both calls, so the question appears once for the declined attempt
    // and once for the accepted one.
    EXPECT_EQ(app.Messages().Texts(), (std::vector<std::string>{kPowerQuestion, kPowerQuestion}));
}

TEST_F(IoUnitDeletionTest, APowerMonitoringUnitWithAReferencedChannelIsRefusedWithoutAQuestion) {
    StorePowerUnit(/*pointReferences=*/1);
    EXPECT_EQ(NxIoUnitDeletion::DeleteUnit(1), Result::referenced);
    EXPECT_TRUE(app.Messages().Texts().empty());
    EXPECT_TRUE(app.Find(10, AnalogInput()));
    // The slot is checked as well as the point, because a refusal must not detach channels either.
    EXPECT_EQ(app.FindUnit(1)->GetChannelSlot(0)->m_nId, 10);
}

TEST_F(IoUnitDeletionTest, AMissingUnitIsNotFound) {
    EXPECT_EQ(NxIoUnitDeletion::DeleteUnit(42), Result::notFound);
}

} // namespace
} // namespace io_test
