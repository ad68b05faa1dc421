// The module and point tree without a window: the rows, texts, pictures, grey state, records
// and columns of fixture units, dumped as text; the refresh of single rows.

#include "ModPtTestSupport.h"

namespace iounits_test {
namespace {

using ModPtTreeModelTest = ModPtTest;

TEST_F(ModPtTreeModelTest, OlderUnitWithAPartnerAndAnEvenChannelModule) {
    auto unit = OlderUnit();
    NxModPtTreeModel model;
    CheckModel(&model);
    model.SetUnit(unit.get());
    model.BuildTree();
    // Each dump line holds the row's text, its picture number after #, the grey mark, the record's
    // id and then the other columns between bars. An empty position has id -1, while position 3,
    // taken by the partner unit's module, has -2. Module 2 lists just channels 0 and 2, as it is
    // the even-channel module.
    EXPECT_EQ(Dump(model), "[00] Unknown Digital Output AC #3 - id=700|Digital Output||||||\n"
                           "  0  Not Used #19 grey id=-1|||||||\n"
                           "  1  Not Used #19 grey id=-1|||||||\n"
                           "  2  Not Used #19 grey id=-1|||||||\n"
                           "  3  Not Used #19 grey id=-1|||||||\n"
                           "[01] Not Used #6 grey id=-1|||||||\n"
                           "[02] DM: digital module #0 - id=605|Digital Input||||||\n"
                           "  0  Door #14 - id=605||None||Enabled||0|a door\n"
                           "  2  Not Used #18 grey id=-1|||||||\n"
                           "[03] Used by Kora analog module on I/O unit Partner. #6 grey id=-2|||||||\n");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Subtype / Feature");

    // Without empty channels; a position emptied afterwards reads "Not Used" even with a partner.
    NxModPtTreeModel sparse;
    sparse.SetUnit(unit.get());
    // Set before BuildTree, so the unused rows are left out of the new tree: module 0 loses all
    // four of its channels, and module 2 keeps Door but drops channel 2.
    sparse.SetShowEmptyChannels(false);
    sparse.BuildTree();
    EXPECT_EQ(sparse.rowCount(sparse.FindModuleNode(0)), 0);
    EXPECT_EQ(sparse.rowCount(sparse.FindModuleNode(2)), 1);
    // The position is filled and emptied again, with a refresh after each change. The row must end
    // with id -1, not the -2 it had after the build, and without channel rows.
    unit->SetModuleSlot(3, DigitalInput(), 605);
    model.RefreshModuleNode(3);
    unit->SetModuleSlot(3, NxTypeMask(), -1);
    model.RefreshModuleNode(3);
    const QModelIndex three = model.FindModuleNode(3);
    EXPECT_EQ(model.GetText(three), "[03] Not Used");
    EXPECT_EQ(model.GetRecord(three)->m_nId, -1);
    EXPECT_EQ(model.rowCount(three), 0);
}

TEST_F(ModPtTreeModelTest, NewerUnitWithPowerAnalogSerialAndMixedModules) {
    auto unit = NewerUnit();
    // A copy by value, so the description set on it further down reaches the stored point through
    // UpdateItem.
    NxAnalogPoint feed = dynamic_cast<NxAnalogPoint&>(*m_app.Find(20, AnalogInput()));

    NxModPtTreeModel model;
    CheckModel(&model);
    model.SetUnit(unit.get());
    model.BuildTree();
    EXPECT_EQ(Dump(model), "[00] PWR-1 #25 - id=1610612778|Analog Input||||||\n"
                           "  Main feed #20 - id=-1|||||||\n"
                           "[01] AI-2 #25 - id=1610612752|Analog Input||||||\n"
                           "  0  Temp #16 - id=77||Thermocouple|Degrees F|Enabled|Enabled|0| \n"
                           "  1  Not Used #20 grey id=-1|||||||\n"
                           "[02] SER-2 #25 - id=134217740|Serial Module||||||\n"
                           "  0  Ser1 #27 - id=88||RS-485||||0| \n"
                           "  1  Not Used #26 grey id=-1|||||||\n"
                           "[03] MIX-1 #25 - id=-268435413|Mixed I/O||||||\n"
                           "  0  Mixed #14 - id=99||DC Input / None||Enabled||0|a door\n");
    // The stored point keeps its own units.
    auto stored = m_app.Find(21, AnalogInput());
    // The tree lists Degrees F for Temp, yet point 21 read after the build still says Degrees C:
    // building must not write displayed units into points.
    EXPECT_EQ(dynamic_cast<NxAnalogPoint&>(*stored).GetUnits(), "Degrees C");

    // Without a description the power module's child asks to be configured.
    feed.SetDescription(" ");
    // The refresh depends on the stored description, so a failed update ends the test here. A
    // single space counts as no description.
    ASSERT_EQ(m_app.GetDataDude().UpdateItem(feed, nullptr, 0, NxScopeStrategy, -1, 0, 0), 1);
    model.RefreshModuleNode(0);
    EXPECT_EQ(model.GetText(model.index(0, 0, model.FindModuleNode(0))), NxModPtTreeModel::kConfigureText);
}

TEST_F(ModPtTreeModelTest, ChannelRefreshFollowsTheSlot) {
    auto unit = OlderUnit();
    NxModPtTreeModel model;
    CheckModel(&model);
    model.SetUnit(unit.get());
    model.BuildTree();
    AttachDigital(*unit, 11, 10, 605, "Window", DigitalInput());
    model.RefreshChannelNode(10);
    // Channel 10 reads as 2 because rows number channels within their module: at four to a module,
    // 10 = 2 * 4 + 2. The index is used again after the second refresh, which therefore has to
    // keep the row in place.
    QModelIndex ten = model.FindChannelNode(10);
    EXPECT_EQ(model.GetText(ten), "2  Window");
    EXPECT_FALSE(model.IsGrey(ten));
    EXPECT_EQ(model.GetRecord(ten)->m_nId, 605);

    unit->SetChannelSlot(10, NxTypeMask(), -1);
    // The record is emptied by hand as well as the slot; the refresh must then leave id -1 and not
    // bring 605 back.
    model.SetRecord(ten, {0, -1, 10, NxTypeMask()});
    model.RefreshChannelNode(10);
    EXPECT_EQ(model.GetText(ten), "2  Not Used");
    EXPECT_TRUE(model.IsGrey(ten));
    EXPECT_EQ(model.GetRecord(ten)->m_nId, -1);
}

} // namespace
} // namespace iounits_test
