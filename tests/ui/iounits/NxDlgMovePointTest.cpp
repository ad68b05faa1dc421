// The move and copy dialog offscreen: the units and free positions it offers, the point, channel
// and module moves with their checks and questions, the copies with their names, and a refused
// database write that leaves everything where it was.

#include "ModPtTestSupport.h"

#include "core/MessageService.h"
#include "core/NxOwnedAs.h"
#include "items/pid/NxPidLoop.h"
#include "platform/system/NxFaultSim.h"
#include "ui/points/NxDlgMovePoint.h"
#include "ui/points/NxMovePositions.h"

#include <QListWidget>
#include <QPushButton>

namespace iounits_test {
namespace {

using Dlg = NxDlgMovePoint;
using NxMovePositions::Item;
using NxMovePositions::PositionRows;

// A unit kind in word 2 of the type mask. The units made with it here have 64 channels to a module
// position (256 / 4), so channel c of position p is number p * 64 + c.
constexpr uint32_t kNewer = 0x04000000;
constexpr uint32_t kRack = 0x00080000; // module-based older unit, digital and analog modules

// The parent of the dialog: it counts the 2035 notices its own parent gets.
class UnitList : public QWidget, public NxIoUnitChangeNotify {
public:
    // Keeps the ids in the order of arrival, which the tests compare along with their number.
    void OnIoUnitChanged(int unitId) override { changed.push_back(unitId); }
    std::vector<int> changed;
};

// Fixture for moves and copies. The tests either ask NxMovePositions for the rows directly or work
// the dialog's lists, then compare the stored point with the slots of its unit, since a move has
// to change both together.
class MovePointTest : public ModPtTest {
protected:
    void SetUp() override {
        ModPtTest::SetUp();
        AddUnitType(kNewer, 256, 4, 0xF);
        NxDefinitionLists& lists = m_app.Lists();
        lists.m_TLMModules.Add(NewerModule(0x50000010, "DI-8", 8));
        lists.m_TLMModules.Add(NewerModule(0x5000001A, "DI-24", 24));
        lists.m_TLMModules.Add(NewerModule(0x0800000C, "SER-2", 2));
        m_app.AddDigitalModule(true, 602, 4);
        m_app.AddDigitalModule(true, 7, 2);
        // The dialog's parent is m_opener and its notices go to the parent above, m_list. m_opener
        // is declared after m_list and so is destroyed first, which detaches it; in the other
        // order m_list would try to delete a member.
        m_opener.setParent(&m_list);
    }
    // A stored unit of the channel-based kind with a DI-8 module in position 0. The returned
    // object is the caller's own: slots changed on it later reach the database only through Save.
    std::unique_ptr<NxIoUnit> Newer(int id, const char* name) {
        auto unit = MakeUnit<NxDigitalAnalogIoUnit>(W2(kNewer), 256, 4, id, name);
        unit->SetModuleSlot(0, NxTLMModuleDefinition::TypeMaskFromModuleId(0x50000010), 0x50000010);
        StoreUnit(*unit);
        return unit;
    }
    void Save(NxIoUnit& unit) { m_app.GetDataDude().UpdateItem(unit, nullptr, 0, NxScopeStrategy, -1, 0, 0); }
    // Turns rows into text that can be compared. A heading is its text alone, other rows end in
    // "=" and their number, as in "    Channel 1 : Not Used=1".
    static std::string Texts(const std::vector<NxMovePositions::Row>& rows) {
        std::string text;
        for (const auto& row : rows)
            text += row.text + (row.heading ? "" : "=" + std::to_string(row.data)) + "\n";
        return text;
    }
    // With module 0, itemId is a point and slot its present channel. With module 1, itemId is the
    // module id and slot its position. A slot that is out of date no longer matches the unit, so
    // after a move the new place must be passed.
    std::unique_ptr<Dlg> Open(int unitId, int itemId, NxTypeMask kind, int copy, int module, int slot,
                              int restricted = 0) {
        auto dialog = std::make_unique<Dlg>(&m_opener, unitId, itemId, kind, restricted, copy, module, slot);
        EXPECT_TRUE(ShowActive(dialog.get()));
        return dialog;
    }
    static QListWidget& List(Dlg& dialog, int id) { return *Control<QListWidget>(dialog, id); }
    // Has to come before a choice of position, since the positions listed are those of the chosen
    // unit.
    static void ChooseUnit(Dlg& dialog, const char* name) {
        QListWidget& units = List(dialog, Dlg::kUnitListId);
        const auto found = units.findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        units.setCurrentItem(found.front());
    }
    // UserRole + 1 marks a heading and UserRole holds the number. Headings are passed over first,
    // so that one cannot be taken for the channel wanted.
    static void ChooseChannel(Dlg& dialog, int id, int channel) {
        QListWidget& positions = List(dialog, id);
        for (int row = 0; row < positions.count(); ++row)
            if (!positions.item(row)->data(Qt::UserRole + 1).toBool() &&
                positions.item(row)->data(Qt::UserRole).toInt() == channel) {
                positions.setCurrentRow(row);
                return;
            }
        ADD_FAILURE() << "no row for channel " << channel;
    }
    // The mask covers the digital kinds of word 0, so a point is still found after its feature
    // bits have changed.
    std::unique_ptr<NxIoPoint> Stored(int id) { return m_app.FindPoint(id, W0(0xF0000000)); }

    UnitList m_list;
    QWidget m_opener;
};

TEST_F(MovePointTest, PositionsOfferedForEachKindOfItem) {
    // The unit ends up with DI-8, DI-24 and SER-2 in positions 0 to 2 and nothing in position 3,
    // which gives one case for each kind of position.
    auto newer = Newer(1, "Newer");
    newer->SetModuleSlot(1, NxTLMModuleDefinition::TypeMaskFromModuleId(0x5000001A), 0x5000001A);
    newer->SetModuleSlot(2, NxTLMModuleDefinition::TypeMaskFromModuleId(0x0800000C), 0x0800000C);
    AttachDigital(*newer, 10, 0, 0x5000000E, "Door", DigitalInput());
    AttachDigital(*newer, 11, 65, 0x5000000E, "Count", W0(0x40000002));
    Save(*newer);
    // Reads the unit back from the database, so the rows come from what Save stored.
    const auto dump = [&](Item item) {
        std::string prompt;
        NxMovePositions::Describe(item, prompt);
        return Texts(PositionRows(item, *m_app.FindUnit(1)));
    };
    // A plain input: every free channel of the modules that take it, under every heading.
    const std::string plain = dump(NxMovePositions::MakeItem(1, 10, DigitalInput(), 0, 0, 0));
    // The list begins at channel 1 because Door occupies channel 0.
    EXPECT_EQ(plain.substr(0, plain.find("    Channel 2")),
              " Module [00] DI-8\n    Channel 1 : Not Used=1\n");
    EXPECT_EQ(plain.find("=0\n"), std::string::npos) << "an occupied channel is never listed";
    // The heading of SER-2 is followed at once by the next one: the serial module is named but
    // offers no channel. The empty position 3 starts at 3 * 64 = 192.
    EXPECT_NE(plain.find(" Module [02] SER-2\n Module [03] \n    Channel 0 : Not Used=192"),
              std::string::npos)
        << plain;
    // A feature input (w0 0xE): only the channels of module 0x5000001A.
    const std::string feature = dump(NxMovePositions::MakeItem(1, 11, W0(0x40000002), 0, 0, 65));
    // "=1" would be channel 1 of DI-8, which is free but does not take a feature. The first row
    // that fits is 64, channel 0 of position 1.
    EXPECT_EQ(feature.find("=1\n"), std::string::npos);
    EXPECT_NE(feature.find("    Channel 0 : Not Used=64"), std::string::npos);
    EXPECT_NE(feature.find("=192"), std::string::npos) << "an empty position takes it";
    // Copies skip a serial module's heading and first channel.
    const std::string copy = dump(NxMovePositions::MakeItem(1, 10, DigitalInput(), 1, 0, 0));
    EXPECT_EQ(copy.find("SER-2"), std::string::npos);
    // A serial module goes only to positions 0 to 3 of a channel-based unit.
    auto wide = MakeUnit<NxDigitalAnalogIoUnit>(W2(kNewer), 512, 8, 2, "Wide");
    // Eight free positions of 64 channels, so the four rows expected below come from the rule for
    // serial modules and not from a lack of space.
    StoreUnit(*wide);
    Item serial = NxMovePositions::MakeItem(1, 0x0800000C,
                                            NxTLMModuleDefinition::TypeMaskFromModuleId(0x0800000C), 0, 1, 2);
    // For a module the number of a row is the position, not a channel.
    EXPECT_EQ(Texts(PositionRows(serial, *wide)), " Module [00] Not Used=0\n Module [01] Not Used=1\n Module "
                                                  "[02] Not Used=2\n Module [03] Not Used=3\n");
}

TEST_F(MovePointTest, OlderTwoChannelPointsGoToEvenChannelsOfTheirModule) {
    // 16 points over 4 positions make 4 to a module, so position 1 starts at point 4.
    AddUnitType(kRack, 16, 4, 0xF);
    auto rack = MakeUnit<NxDigitalAnalogIoUnit>(W2(kRack), 16, 4, 1, "Rack");
    AttachDigital(*rack, 10, 0, 7, "Quad", W0(0x40000002));
    rack->SetModuleSlot(0, DigitalInput(), 7);
    StoreUnit(*rack);
    // The point takes two channels, so only even starts are offered: 4 and 6 in position 1, not 5
    // or 7.
    Item item = NxMovePositions::MakeItem(1, 10, W0(0x40000002), 0, 0, 0);
    std::string prompt;
    EXPECT_EQ(NxMovePositions::Describe(item, prompt), "Move Point - Quad");
    EXPECT_EQ(prompt, "Select an available point position:");
    const std::string rows = Texts(PositionRows(item, *m_app.FindUnit(1)));
    EXPECT_NE(rows.find(" Module [01] \n    Point 0 : Not Used=4\n    Point 2 : Not Used=6\n Module [02]"),
              std::string::npos)
        << rows;
}

TEST_F(MovePointTest, TheUnitListFollowsTheRestrictionAndTheKinds) {
    auto newer = Newer(1, "Newer");
    AttachDigital(*newer, 10, 0, 0x5000000E, "Door", DigitalInput());
    Save(*newer);
    Newer(2, "Other");
    // The remote unit is stored as a third choice, yet the list below has two entries: its kind
    // cannot take this channel.
    StoreUnit(*MakeUnit<NxDigitalAnalogIoUnit>(W2(0, 1), 12, 1, 3, "Remote"));
    auto open = Open(1, 10, DigitalInput(), 0, 0, 0);
    QListWidget& units = List(*open, Dlg::kUnitListId);
    ASSERT_EQ(units.count(), 2);
    EXPECT_EQ(units.currentItem()->text(), "Newer");
    EXPECT_EQ(open->windowTitle(), "Move Channel - Door");
    WriteSnapshot(open.get(), "NxDlgMovePoint");
    // With the restriction only the unit that holds the point is left.
    auto restricted = Open(1, 10, DigitalInput(), 0, 0, 0, /*restricted=*/1);
    EXPECT_EQ(List(*restricted, Dlg::kUnitListId).count(), 1);
    auto copy = Open(1, 10, DigitalInput(), 1, 0, 0);
    // Copying uses a list of its own that allows several rows, since one point may be copied to
    // many channels at once; the single-choice list is hidden.
    EXPECT_EQ(List(*copy, Dlg::kCopyListId).selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_FALSE(List(*copy, Dlg::kPositionListId).isVisible());
    WriteSnapshot(copy.get(), "NxDlgMovePoint-copy");
    EXPECT_GE(copy->minimumHeight(), 200);
    EXPECT_EQ(copy->minimumWidth(), copy->maximumWidth()) << "only taller";
}

TEST_F(MovePointTest, AMoveAcrossUnitsTellsTheListTwiceAndWithinOnce) {
    auto newer = Newer(1, "Newer");
    AttachDigital(*newer, 10, 0, 0x5000000E, "Door", DigitalInput());
    Save(*newer);
    Newer(2, "Other");
    auto within = Open(1, 10, DigitalInput(), 0, 0, 0);
    ChooseChannel(*within, Dlg::kPositionListId, 3);
    Control<QPushButton>(*within, IDOK)->click();
    ASSERT_EQ(within->result(), QDialog::Accepted);
    // The point's own channel, the emptied slot and the filled slot are all checked, because a
    // move that missed one of them would leave the database contradicting itself.
    EXPECT_EQ(Stored(10)->GetChannel(), 3);
    EXPECT_EQ(m_list.changed, std::vector<int>{1});
    EXPECT_TRUE(m_app.FindUnit(1)->GetChannelSlot(0)->IsEmpty());
    EXPECT_EQ(m_app.FindUnit(1)->GetChannelSlot(3)->m_nId, 10);

    // The notice of the first move is dropped, so that the next check sees only those of the move
    // across units.
    m_list.changed.clear();
    // The point now sits on channel 3, so the dialog is opened for that slot.
    auto across = Open(1, 10, DigitalInput(), 0, 0, 3);
    ChooseUnit(*across, "Other");
    ChooseChannel(*across, Dlg::kPositionListId, 5);
    Control<QPushButton>(*across, IDOK)->click();
    ASSERT_EQ(across->result(), QDialog::Accepted);
    EXPECT_EQ(Stored(10)->GetOwningUnitId(), 2);
    EXPECT_EQ(Stored(10)->GetChannel(), 5);
    // The unit that loses the point is told first, then the one that gains it.
    EXPECT_EQ(m_list.changed, (std::vector<int>{1, 2}));
    EXPECT_TRUE(m_app.FindUnit(1)->GetChannelSlot(3)->IsEmpty());
    EXPECT_EQ(m_app.Document().GetNeedsCompile(), 1);
}

TEST_F(MovePointTest, ChecksAndQuestionsComeBeforeAnyWrite) {
    auto newer = Newer(1, "Newer");
    // The slot in position 1 has the kind of a DI-8 but the id 0x54000010, which makes it the
    // module without features that the second part needs.
    newer->SetModuleSlot(1, NxTLMModuleDefinition::TypeMaskFromModuleId(0x50000010), 0x54000010);
    AttachDigital(*newer, 10, 0, 0x5000000E, "Door", W0(0x40000001));
    Save(*newer);
    // A point deleted on channel 2 since the last save: the user declines, nothing changes.
    auto dialog = Open(1, 10, W0(0x40000001), 0, 0, 0);
    ChooseChannel(*dialog, Dlg::kPositionListId, 2);
    // Makes the document answer that the location may not be used. The refusal must come before
    // the first write, so the point is still on channel 0 afterwards.
    m_app.Document().m_refuseLocation = 1;
    Control<QPushButton>(*dialog, IDOK)->click();
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(m_app.Document().m_questions.size(), 1u);
    // The question is about the destination, channel 2, and not about the channel the point comes
    // from.
    EXPECT_EQ(m_app.Document().m_questions[0].position, 2);
    EXPECT_EQ(Stored(10)->GetChannel(), 0);
    m_app.Document().m_refuseLocation = 0;

    // A module without features: the question, No keeps the point, Yes drops the feature.
    m_messages->Clear();
    // The dialog stayed open after the refusal and is used again. Channel 64 is channel 0 of
    // position 1.
    ChooseChannel(*dialog, Dlg::kPositionListId, 64);
    m_messages->QueueAnswer(IDNO);
    Control<QPushButton>(*dialog, IDOK)->click();
    ASSERT_EQ(m_messages->Count(), 1u);
    EXPECT_NE(m_messages->Texts().front().find("does not allow digital features"), std::string::npos);
    EXPECT_EQ(Stored(10)->GetChannel(), 0);
    m_messages->QueueAnswer(IDYES);
    Control<QPushButton>(*dialog, IDOK)->click();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Stored(10)->GetChannel(), 64);
    // Yes removes the feature bit and keeps the kind: 0x40000001 becomes 0x40000000.
    EXPECT_EQ(Stored(10)->GetTypeMask().GetWord(0), 0x40000000u);

    // The channel slot does not hold the point: 33128.
    m_messages->Clear();
    // Damages the stored data on purpose: the point still says channel 64 while the unit's slot 64
    // is emptied. The move must notice this and stop with a message.
    auto broken = m_app.FindUnit(1);
    broken->SetChannelSlot(64, NxTypeMask(), -1);
    Save(*broken);
    auto refused = Open(1, 10, DigitalInput(), 0, 0, 64);
    ChooseChannel(*refused, Dlg::kPositionListId, 1);
    Control<QPushButton>(*refused, IDOK)->click();
    EXPECT_NE(refused->result(), QDialog::Accepted);
    ASSERT_EQ(m_messages->Count(), 1u);
    EXPECT_EQ(m_messages->Texts().front().rfind("An error has been detected in the tag database", 0), 0u);
}

TEST_F(MovePointTest, ARefusedWriteLeavesThePointOnItsChannel) {
    auto newer = Newer(1, "Newer");
    AttachDigital(*newer, 10, 0, 0x5000000E, "Door", DigitalInput());
    newer->AttachPoint(DigitalInput(), 10, 0, 0x5000000E);
    Save(*newer);
    auto dialog = Open(1, 10, DigitalInput(), 0, 0, 0);
    ChooseChannel(*dialog, Dlg::kPositionListId, 3);
    // Set only after the preparing writes, which it would refuse as well. It makes adding an item
    // fail until the test ends, while reading still works.
    const NxFaultScope fault([](NxFault step, const QString&) { return step == NxFault::itemAdd; });
    Control<QPushButton>(*dialog, IDOK)->click();
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(m_messages->Count(), 1u);
    EXPECT_NE(m_messages->Texts().front().find("refused"), std::string::npos);
    // The point must still exist at all before its channel is compared: a refused add must not
    // lose the record.
    ASSERT_TRUE(Stored(10));
    EXPECT_EQ(Stored(10)->GetChannel(), 0);
    EXPECT_EQ(m_app.FindUnit(1)->GetChannelSlot(0)->m_nId, 10);
    EXPECT_TRUE(m_app.FindUnit(1)->GetChannelSlot(3)->IsEmpty());
}

TEST_F(MovePointTest, AModuleCarriesItsPointsAtTheirOffsets) {
    auto newer = Newer(1, "Newer");
    // Channel 3 of position 0. The offset 3 within the module is what must survive the move.
    AttachDigital(*newer, 10, 3, 0x5000000E, "Door", DigitalInput());
    Save(*newer);
    Newer(2, "Other");
    auto dialog = Open(1, 0x50000010, NxTLMModuleDefinition::TypeMaskFromModuleId(0x50000010), 0, 1, 0);
    EXPECT_EQ(dialog->windowTitle(), "Move Module - DI-8");
    ChooseUnit(*dialog, "Other");
    QListWidget& positions = List(*dialog, Dlg::kPositionListId);
    // The other unit already has a module in position 0, so positions 1 to 3 remain, and row 1 is
    // position 2.
    ASSERT_EQ(positions.count(), 3);
    EXPECT_EQ(positions.item(0)->text(), " Module [01] Not Used");
    positions.setCurrentRow(1); // position 2
    Control<QPushButton>(*dialog, IDOK)->click();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Stored(10)->GetOwningUnitId(), 2);
    // The unit and the position change and the offset stays: 2 * 64 + 3 = 131.
    EXPECT_EQ(Stored(10)->GetChannel(), 2 * 64 + 3);
    EXPECT_EQ(m_app.FindUnit(2)->GetModuleSlot(2)->m_nId, 0x50000010);
    EXPECT_TRUE(m_app.FindUnit(1)->GetModuleSlot(0)->IsEmpty());
}

// The names and definitions of the copies are the I/O model's (tests/io/NxIoPointMoveTest.cpp);
// here the dialog hands each selected channel over and reports a refused write.
TEST_F(MovePointTest, CopiesAreNamedByTheirPlaceAndStopAtAHeading) {
    auto newer = Newer(1, "Newer");
    newer->SetModuleSlot(3, NxTLMModuleDefinition::TypeMaskFromModuleId(0x5000001A), 0x5000001A);
    AttachDigital(*newer, 10, 0, 0x5000000E, "Pump", DigitalInput());
    Save(*newer);
    // This dialog is not shown; CopyPointTo is called directly to test one copy without a
    // selection.
    auto copier = std::make_unique<Dlg>(&m_opener, 1, 10, DigitalInput(), 0, 1, 0, 0);
    // Channel 204 is channel 12 of position 3, and the copy's name gets both as two digits:
    // Pump_0312.
    ASSERT_EQ(copier->CopyPointTo(1, 3 * 64 + 12), 1);
    ASSERT_NE(m_app.GetDataDude().FindNameInScope("Pump_0312", NxScopeStrategy, -1), nullptr);
    {
        // The block limits the fault to this one copy; the dialog below has to be able to write
        // again.
        const NxFaultScope fault([](NxFault step, const QString&) { return step == NxFault::itemAdd; });
        EXPECT_EQ(copier->CopyPointTo(1, 3 * 64 + 13), 0);
        ASSERT_EQ(m_messages->Count(), 1u);
        EXPECT_NE(m_messages->Texts().front().find("refused"), std::string::npos);
    }

    // A heading among the selected rows ends the copy there.
    auto dialog = Open(1, 10, DigitalInput(), 1, 0, 0);
    QListWidget& positions = List(*dialog, Dlg::kCopyListId);
    // Drops whatever the dialog selected on opening, so that only the three rows picked below
    // count.
    positions.clearSelection();
    for (int row = 0; row < positions.count(); ++row) {
        QListWidgetItem* entry = positions.item(row);
        const bool heading = entry->data(Qt::UserRole + 1).toBool();
        const int channel = entry->data(Qt::UserRole).toInt();
        // In list order the selection is channel 1, the heading of position 1, then channel 70 (64
        // + 6). The first is copied, the heading stops the run, and 70 stays empty.
        if ((!heading && (channel == 1 || channel == 70)) || entry->text().startsWith(" Module [01]"))
            entry->setSelected(true);
    }
    Control<QPushButton>(*dialog, IDOK)->click();
    // A run that ends at a heading does not accept the dialog, although the copies made before it
    // stay.
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_app.FindUnit(1)->GetChannelSlot(1)->IsEmpty(), false);
    EXPECT_TRUE(m_app.FindUnit(1)->GetChannelSlot(70)->IsEmpty());
}

} // namespace
} // namespace iounits_test

namespace iounits_test {
namespace {

// An analog channel moving to a module without its channel type: the question; No leaves it, Yes
// takes the destination's default type and its full range unscaled.
TEST_F(MovePointTest, AnAnalogChannelTakesTheDestinationsDefaultTypeOnlyAfterYes) {
    NxDefinitionLists& lists = m_app.Lists();
    lists.m_TLMChannels.Add(
        std::make_unique<NxTLMChannelDefinition>(0x60000001, "Voltage", "V", 0.0f, -10.0f, 10.0f, 0.0f, 0));
    lists.m_TLMChannels.Add(
        std::make_unique<NxTLMChannelDefinition>(0x60000002, "Current", "mA", 0.0f, 0.0f, 20.0f, 0.0f, 0));
    // Builds a module that knows a single channel type, which is also its default. The module's
    // type list owns its entries, so it gets a new definition and not the one in the shared list.
    const auto addModule = [&](uint32_t id, const char* product, int32_t type) {
        auto module = NewerModule(id, product, 2);
        const NxTLMChannelDefinition& known = *lists.m_TLMChannels.FindByTypeId(type);
        auto types = std::make_unique<NxTLMChannelTypeList>();
        types->push_back(std::make_unique<NxTLMChannelDefinition>(type, known.GetName(), known.GetUnits(),
                                                                  0.0f, known.GetRangeLow(),
                                                                  known.GetRangeHigh(), 0.0f, 0));
        auto& places = const_cast<NxTLMChannelSlots&>(module->GetChannelSlots());
        places.SetChannelTypes(0, 1, std::move(types));
        places.SetDefaultChannelTypeId(0, 1, type);
        lists.m_TLMModules.Add(std::move(module));
    };
    // The two modules differ only in the type they allow, so moving from one to the other always
    // meets a type that is missing.
    addModule(0x60000011, "AI-V", 0x60000001);
    addModule(0x60000012, "AI-I", 0x60000002);
    auto unit = MakeUnit<NxDigitalAnalogIoUnit>(W2(kNewer), 256, 4, 1, "Newer");
    unit->SetModuleSlot(0, NxTLMModuleDefinition::TypeMaskFromModuleId(0x60000011), 0x60000011);
    unit->SetModuleSlot(1, NxTLMModuleDefinition::TypeMaskFromModuleId(0x60000012), 0x60000012);
    NxAnalogPoint level;
    level.SetId(20);
    level.SetName("Level");
    level.SetTypeMask(AnalogInput());
    level.SetOwningUnitId(1);
    level.SetChannel(0);
    level.SetDefinitionId(0x60000001);
    // Scaling and units differ from the type's own, so the test can tell whether a move keeps them
    // or resets them.
    level.SetScaled(1);
    level.SetReadings(-10, 0, 10, 100);
    level.SetUnits("%");
    StorePoint(level);
    unit->SetChannelSlot(0, AnalogInput(), 20);
    StoreUnit(*unit);
    // Reads the point again at each call; the mask covers the analog kinds of word 1.
    const auto stored = [this] {
        std::unique_ptr<NxIoPoint> point = m_app.FindPoint(20, W1(0x3));
        return NxOwnedAs<NxAnalogPoint>(std::move(point));
    };

    // Within its module the channel moves without a question, keeping its type and scaling.
    auto within = Open(1, 20, AnalogInput(), 0, 0, 0);
    ChooseChannel(*within, Dlg::kPositionListId, 1);
    Control<QPushButton>(*within, IDOK)->click();
    ASSERT_EQ(within->result(), QDialog::Accepted);
    EXPECT_EQ(m_messages->Count(), 0u);
    EXPECT_EQ(stored()->GetChannel(), 1);
    EXPECT_EQ(stored()->GetDefinitionId(), 0x60000001);
    EXPECT_EQ(stored()->IsScaled(), 1);
    EXPECT_EQ(stored()->GetUnits(), "%");

    // Opened for channel 1, where the first move left the point. The goal, 65, is channel 1 of the
    // second module.
    auto dialog = Open(1, 20, AnalogInput(), 0, 0, 1);
    ChooseChannel(*dialog, Dlg::kPositionListId, 65);
    m_messages->QueueAnswer(IDNO);
    Control<QPushButton>(*dialog, IDOK)->click();
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(m_messages->Count(), 1u);
    EXPECT_EQ(
        m_messages->Texts().front().rfind("The destination module does not allow that channel type.", 0), 0u);
    // After No the point must be untouched, still on channel 1.
    EXPECT_EQ(stored()->GetChannel(), 1);

    m_messages->QueueAnswer(IDYES);
    Control<QPushButton>(*dialog, IDOK)->click();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    auto moved = stored();
    EXPECT_EQ(moved->GetChannel(), 65);
    EXPECT_EQ(moved->GetDefinitionId(), 0x60000002);
    EXPECT_EQ(moved->IsScaled(), 0);
    EXPECT_EQ(moved->GetUnits(), "mA");
    // The upper end is the 20 of the new type's range and not the 100 of the old scaling, which
    // would be meaningless in mA.
    EXPECT_EQ(moved->GetUpperScaledReading(), 20.0f);
}

} // namespace
} // namespace iounits_test

namespace iounits_test {
namespace {

// A module goes to a remote unit of kind 1 or 2 only while none of its channels holds a point.
TEST_F(MovePointTest, ARemoteUnitTakesAModuleOnlyWhileItHasNoPoints) {
    // The unit is not stored, because the rows are worked out from the object passed in.
    auto remote = MakeUnit<NxDigitalAnalogIoUnit>(W2(0, 1), 12, 1, 3, "Remote");
    const Item module = NxMovePositions::MakeItem(
        1, static_cast<int>(0xF000002Bu), NxTLMModuleDefinition::TypeMaskFromModuleId(0xF000002Bu), 0, 1, 2);
    // The unit is offered as a whole: one row with the number 0 in place of a list of positions.
    EXPECT_EQ(Texts(PositionRows(module, *remote)), " All Channels Unconfigured=0\n");
    // One occupied slot out of the 12 is enough to withdraw the offer. Point 50 does not exist in
    // this test, so the slot alone decides.
    remote->SetChannelSlot(7, DigitalInput(), 50);
    EXPECT_EQ(Texts(PositionRows(module, *remote)), "");
}

} // namespace
} // namespace iounits_test
