// The point and serial channel edits as the strategy takes them: what counts as a change, the
// name refusals that write nothing, a new item's id, the unit's slots and the strategy's marks.

#include "core/NxOwnedAs.h"
#include "io/IoTestSupport.h"

#include "io/NxDigitalPoint.h"
#include "io/NxIoPointEdit.h"
#include "items/NxSerialChannel.h"

#include <gtest/gtest.h>

namespace io_test {
namespace {

// Feeds edited copies of a serial channel and a digital point to the apply functions and checks
// what the strategy holds afterwards. SetUp stores a unit, the channel Port and the point Level,
// whose name serves as one already taken. A test changes a working copy, passes it with an
// NxIoPointEdit that says whether the item is new and which id it has, and then reads the stored
// item or the document's marks back.
class IoPointEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto unit = MakeUnit(W2(0x10), 64, 16);
        app.Store(*unit);
        NxSerialChannel channel;
        channel.SetName("Port");
        channel.SetId(7);
        channel.SetTypeMask(NxSerialChannel::Kind());
        channel.SetOwningUnitId(1);
        channel.SetChannel(9);
        channel.SetDefinitionId(12);
        channel.SetDescription("Scale");
        app.Store(channel);
        app.Store(*MakePoint(AnalogInput(), 20, 1, 30, -1, "Level"));
    }
    std::unique_ptr<NxSerialChannel> StoredChannel(int id) {
        std::unique_ptr<NxLumenItem> item = app.Find(id, NxSerialChannel::Kind());
        return NxOwnedAs<NxSerialChannel>(std::move(item));
    }
    std::string Marks() {
        return std::string(app.Document().IsModified() ? "modified" : "-") + "," +
               (app.Document().GetNeedsCompile() ? "compile" : "-");
    }

    IoTestApp app;
};

TEST_F(IoPointEditTest, AnEditedChannelIsStoredOnlyWhenItChangedAndMarksByWhatChanged) {
    struct Case {
        const char* name;
        const char* newName;
        const char* description;
        NxItemApplyResult result;
        const char* storedName;
        const char* marks;
    };
    // A description change marks the strategy modified without asking for a compile; a name change
    // sets both marks, even when just the letter case differs. Level belongs to an analog point,
    // so names are checked across kinds.
    const Case cases[] = {
        {"unchanged", "Port", "Scale", NxItemApplyResult::unchanged, "Port", "-,-"},
        {"descriptionOnly", "Port", "Printer", NxItemApplyResult::stored, "Port", "modified,-"},
        {"letterCaseOfItsOwnName", "PORT", "Scale", NxItemApplyResult::stored, "PORT", "modified,compile"},
        {"nameOfAnotherItem", "Level", "Scale", NxItemApplyResult::nameExists, "Port", "-,-"},
        {"invalidName", "9 Port", "Scale", NxItemApplyResult::invalidName, "Port", "-,-"},
    };
    const std::unique_ptr<NxSerialChannel> original = StoredChannel(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts Port back by force, since an earlier case may have left PORT or Printer. The marks
        // are cleared after it, so that they tell just about the edit.
        app.GetDataDude().UpdateItem(*original, nullptr, 0, NxScopeStrategy, -1, 0, /*forceFlag=*/1);
        app.Document().SetModifiedFlag(0);
        app.Document().SetNeedsCompile(0);
        std::unique_ptr<NxSerialChannel> working = StoredChannel(7);
        working->SetName(c.newName);
        working->SetDescription(c.description);
        NxIoPointEdit edit{/*m_bNew=*/0, /*m_nItemId=*/7};
        EXPECT_EQ(ApplySerialChannelEdit(edit, *working), c.result);
        EXPECT_EQ(StoredChannel(7)->GetName(), c.storedName);
        EXPECT_EQ(Marks(), c.marks);
    }
}

TEST_F(IoPointEditTest, ANewChannelTakesANewIdAndAnEditedDigitalPointMovesOnItsUnit) {
    NxSerialChannel channel;
    channel.SetName("Modem");
    channel.SetTypeMask(NxSerialChannel::Kind());
    channel.SetOwningUnitId(1);
    channel.SetChannel(10);
    // The id is -1 until the apply call fills in the one it gave.
    NxIoPointEdit added{/*m_bNew=*/1, /*m_nItemId=*/-1};
    ASSERT_EQ(ApplySerialChannelEdit(added, channel), NxItemApplyResult::stored);
    EXPECT_NE(added.m_nItemId, 7);
    ASSERT_TRUE(StoredChannel(added.m_nItemId));
    EXPECT_EQ(StoredChannel(added.m_nItemId)->GetName(), "Modem");
    EXPECT_EQ(Marks(), "modified,compile");

    std::unique_ptr<NxIoUnit> unit = app.FindUnit(1);
    unit->AttachPoint(DigitalInput(), 30, 4, 601);
    // The slot was set on a copy of the unit and must be written back before the edit can find it.
    app.GetDataDude().UpdateItem(*unit, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    NxDigitalPoint point;
    point.SetName("Pump");
    point.SetId(30);
    point.SetTypeMask(DigitalInput());
    point.SetOwningUnitId(1);
    point.SetChannel(4);
    point.SetDefinitionId(601);
    app.Store(point);
    // Moves the working copy alone; the stored point and the unit's slot still say channel 4.
    point.SetChannel(6);
    NxIoPointEdit moved{/*m_bNew=*/0, /*m_nItemId=*/30};
    ASSERT_EQ(ApplyDigitalPointEdit(moved, point), NxItemApplyResult::stored);
    // Read again, as the earlier copy dates from before the edit. The old slot is free again, with
    // id -1 and an empty kind.
    unit = app.FindUnit(1);
    EXPECT_EQ(SlotText(unit->GetChannelSlot(4)), "-1/0.0");
    EXPECT_EQ(SlotText(unit->GetChannelSlot(6)), "30/40000000.0");
}

} // namespace
} // namespace io_test
