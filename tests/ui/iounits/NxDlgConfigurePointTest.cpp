// "Configure I/O Points" of the units without modules offscreen: the rows and their column sets,
// the rack partner's channels, Add, Modify and Delete with their messages, and the moves of the
// spin control on a real strategy database.

#include "ModPtTestSupport.h"

#include "core/MessageService.h"
#include "items/NxDeletedItemList.h"
#include "items/pid/NxPidLoop.h"
#include "platform/system/NxFaultSim.h"
#include "ui/controls/NxListViewControl.h"
#include "ui/iounits/NxDlgConfigurePoint.h"
#include "ui/points/NxDlgMovePoint.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

namespace iounits_test {
namespace {

using Dlg = NxDlgConfigurePoint;

// The tests build units and points in a strategy database, open the dialog by unit id and call its
// slots directly. Results are read in three places: the list cells, GetRows() and the database.
// GetRows() holds one number per channel: the id of the point there, -1 for a free channel and -2
// for a channel the rack partner uses.
class ConfigurePointTest : public ModPtTest {
protected:
    void SetUp() override {
        ModPtTest::SetUp();
        // The tests rely on what these ids occupy: a point of 602 added on an older unit fills
        // four channels, one of 7 takes a pair, and one of 700 takes a single channel.
        m_app.AddDigitalModule(true, 602, 4);
        m_app.AddDigitalModule(true, 7, 2);
        m_app.AddDigitalModule(false, 700, 1);
        auto temperature = std::make_unique<NxAnalogModuleDefinition>();
        // A fatal failure in SetUp keeps gtest from running the test body, so no test runs with a
        // half-parsed definition. Points refer to this type by its id 1001.
        ASSERT_EQ(
            temperature->ParseRecordLine(
                "0x0C;1001;1;0;FFFFFFFF;0;AT: temperature;Degrees C;0;0;100;100;1;F;0;0;0;0;0;Thermocouple"),
            1);
        m_app.Lists().m_AnalogInputs.Add(std::move(temperature));
    }
    // A digital unit without modules (id 1) of the channel count.
    std::unique_ptr<NxIoUnit> Digital(int channels, uint32_t kind = 0x1, int id = 1,
                                      const char* name = "Dig") {
        // The unit is stored while it is still empty. A test that attaches points to the returned
        // object must call Save before it opens the dialog.
        auto unit = MakeUnit<NxDigitalIoUnit>(W2(kind), channels, channels, id, name);
        StoreUnit(*unit);
        return unit;
    }
    void Save(NxIoUnit& unit) { m_app.GetDataDude().UpdateItem(unit, nullptr, 0, NxScopeStrategy, -1, 0, 0); }
    // A failed ShowActive is recorded but does not stop the test, so the caller still gets the
    // dialog. Point id -1 opens it without a given point.
    std::unique_ptr<Dlg> Open(int unitId = 1, int pointId = -1) {
        auto dialog = std::make_unique<Dlg>(nullptr, unitId, pointId);
        EXPECT_TRUE(ShowActive(dialog.get()));
        return dialog;
    }
    static NxListViewControl& List(Dlg& dialog) { return *Control<NxListViewControl>(dialog, Dlg::kListId); }
    // Joins the display text of one row with bars, so that a single comparison covers every column
    // and a mismatch prints the whole row.
    static std::string Cells(Dlg& dialog, int row) {
        NxListViewControl& list = List(dialog);
        std::string text;
        for (int column = 0; column < list.GetColumnCount(); ++column)
            text += (column ? "|" : "") + list.GetModel()->index(row, column).data().toString().toStdString();
        return text;
    }
    static std::string Headings(Dlg& dialog) {
        NxListViewControl& list = List(dialog);
        std::string text;
        for (int column = 0; column < list.GetColumnCount(); ++column)
            text +=
                (column ? "|" : "") +
                list.GetModel()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
        return text;
    }
    // Add, Modify, Delete, Move To and the spin control as "AMDVS", '-' for a disabled one.
    static std::string Buttons(Dlg& dialog) {
        std::string state;
        // Only the first element names std::pair; the list's element type is deduced from it and
        // the other braces convert to it. Each control keeps its place in the result, so "-M---"
        // means that Modify alone is enabled.
        for (auto [id, letter] : {std::pair{Dlg::kAddId, 'A'},
                                  {Dlg::kModifyId, 'M'},
                                  {Dlg::kDeleteId, 'D'},
                                  {Dlg::kMoveToId, 'V'},
                                  {Dlg::kSpinId, 'S'}})
            state += Control(dialog, id)->isEnabled() ? letter : '-';
        return state;
    }
    // The mask finds the digital inputs and outputs of these tests; analog points are looked up
    // with W1(0x3) instead. The result is null once the point has been deleted.
    std::unique_ptr<NxIoPoint> Stored(int id) { return m_app.FindPoint(id, W0(0xF0000000)); }
    // Fills both sides of the link: the point names its unit and channel, and the unit's slot
    // names the point. Only the point is stored here, so the unit still needs Save.
    void Attach(NxIoUnit& unit, int id, int channel, int definition, const char* name) {
        NxDigitalPoint point;
        point.SetId(id);
        point.SetName(name);
        point.SetTypeMask(DigitalInput());
        point.SetOwningUnitId(unit.GetId());
        point.SetChannel(channel);
        point.SetDefinitionId(definition);
        StorePoint(point);
        unit.AttachPoint(DigitalInput(), id, channel, definition);
    }
};

TEST_F(ConfigurePointTest, RowsShowEveryChannelAndTheColumnsFollowTheUnitsKind) {
    auto digital = Digital(4);
    AttachDigital(*digital, 10, 0, 602, "Door", W0(0x40000001));
    AttachDigital(*digital, 11, 3, 700, "Lamp", DigitalOutput());
    Save(*digital);
    auto analog = MakeUnit<NxAnalogIoUnit>(W2(0x8), 2, 2, 2, "Ana");
    // The flag makes this a Fahrenheit unit. The point below keeps "Degrees C", but its row is
    // expected to show "Degrees F".
    analog->SetExtraFlag(1);
    NxAnalogPoint temperature;
    temperature.SetId(20);
    temperature.SetName("Temp");
    temperature.SetTypeMask(AnalogInput());
    temperature.SetOwningUnitId(2);
    temperature.SetChannel(1);
    temperature.SetDefinitionId(1001);
    temperature.SetUnits("Degrees C");
    temperature.SetDescription(" ");
    StorePoint(temperature);
    // The slot is set before StoreUnit, so this unit needs no later Save.
    analog->SetChannelSlot(1, AnalogInput(), 20);
    StoreUnit(*analog);
    // A unit with modules is not listed.
    StoreUnit(*MakeUnit<NxDigitalAnalogIoUnit>(W2(0x04000000), 64, 1, 3, "Newer"));

    auto dialog = Open();
    EXPECT_EQ(Control<QComboBox>(*dialog, Dlg::kUnitComboId)->count(), 2);
    EXPECT_EQ(Headings(*dialog), "Channel|Name|Type|Features|Enable|Ref Count|Description");
    EXPECT_EQ(Cells(*dialog, 0), "00|Door|Digital Input|Counter|Enabled|0|a door");
    // The remaining cells of a free channel hold a single blank, not an empty string.
    EXPECT_EQ(Cells(*dialog, 1), "01|Not Used| | | | | ");
    EXPECT_EQ(Cells(*dialog, 3), "03|Lamp|Digital Output|None|Enabled|0|a door");
    EXPECT_EQ(dialog->GetCurrentChannel(), 1) << "the first free channel";
    // On a free channel only Add makes sense, because there is no point to modify, delete or move.
    EXPECT_EQ(Buttons(*dialog), "A----");
    WriteSnapshot(dialog.get(), "NxDlgConfigurePoint-digital");

    // The analog unit: its own column set, the temperature in the unit's scale.
    List(*dialog).header()->resizeSection(1, 123);
    auto* combo = Control<QComboBox>(*dialog, Dlg::kUnitComboId);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so the
    // helper emits it to make the dialog change units.
    const auto choose = [combo](int unitId) {
        combo->setCurrentIndex(combo->findData(unitId));
        emit combo->activated(combo->currentIndex());
    };
    choose(2);
    EXPECT_EQ(Headings(*dialog), "Channel|Name|Type|Units|Enable|Ref Count|Description");
    EXPECT_EQ(Cells(*dialog, 1), "01|Temp|Analog Input|Degrees F|Disabled|0| ");
    EXPECT_EQ(m_app.FindPoint(20, W1(0x3))->GetTypeMask(), AnalogInput());
    WriteSnapshot(dialog.get(), "NxDlgConfigurePoint-analog");
    choose(1);
    EXPECT_EQ(List(*dialog).header()->sectionSize(1), 123) << "the digital widths are kept apart";
}

TEST_F(ConfigurePointTest, ChannelsTheRackPartnerUsesTakeNoPoint) {
    auto partner = MakeUnit<NxAnalogIoUnit>(W2(0x4000), 16, 16, 2, "Partner");
    // Both units are on controller port 1, the partner at address 6 and the digital unit at
    // address 4. The dialog has to find the partner from the stored units.
    partner->SetControllerPort(1);
    partner->SetAddress(6);
    partner->SetChannelSlot(1, AnalogInput(), 99);
    StoreUnit(*partner);
    auto unit = Digital(16, 0x2000);
    unit->SetControllerPort(1);
    unit->SetAddress(4);
    Save(*unit);
    auto dialog = Open();
    EXPECT_EQ(Cells(*dialog, 2), "02|Used by Kora analog module on I/O unit Partner.| | | | | ");
    EXPECT_EQ(dialog->GetRows()[3], -2);
    EXPECT_EQ(Cells(*dialog, 4), "04|Not Used| | | | | ");
    // The dialog starts on the first free channel. Starting on 4 shows that channels 0 to 3 are
    // all passed over, although the partner has a point on just one analog channel.
    EXPECT_EQ(dialog->GetCurrentChannel(), 4);
    // A blocked row can still be selected, but it offers no button, and a double click must not
    // reach the editor hook either.
    ASSERT_TRUE(dialog->SelectChannel(2));
    EXPECT_EQ(Buttons(*dialog), "-----");
    dialog->OnDoubleClick();
    EXPECT_TRUE(m_app.Hooks().m_calls.empty());
}

TEST_F(ConfigurePointTest, AddMovesToTheNextFreeChannelAboveAndFillsFourChannelModules) {
    auto unit = Digital(4);
    AttachDigital(*unit, 10, 0, 700, "Lamp", DigitalOutput());
    AttachDigital(*unit, 11, 2, 700, "Horn", DigitalOutput());
    Save(*unit);
    // The hook plays the point editor: it answers OK, reports m_resultId as the new point's id,
    // and m_onOk stores the point as the editor would. All three must be set before OnAdd.
    m_app.Hooks().m_answer = 1;
    m_app.Hooks().m_resultId = 12;
    m_app.Hooks().m_onOk = [this] {
        auto point = MakePoint(DigitalOutput(), 12, 1, 3, 700, "Bell");
        StorePoint(*point);
    };
    auto dialog = Open();
    // Channels 0 and 2 are taken and the new point fills 3. Nothing is free above 3, so the
    // selection wraps round to 1.
    ASSERT_TRUE(dialog->SelectChannel(3));
    dialog->OnAdd();
    EXPECT_EQ(Cells(*dialog, 3).substr(0, 7), "03|Bell");
    EXPECT_EQ(dialog->GetCurrentChannel(), 1) << "wrapped to the lowest free channel";

    // A point of an older four-channel module fills its module's channels.
    auto other = Digital(8, 0x1, 2, "Quad");
    // The hook is given a new id and callback, because the old ones would store "Bell" on unit 1
    // again.
    m_app.Hooks().m_resultId = 30;
    m_app.Hooks().m_onOk = [this] {
        NxDigitalPoint point;
        point.SetId(30);
        point.SetName("In");
        point.SetTypeMask(DigitalInput());
        point.SetOwningUnitId(2);
        point.SetChannel(5);
        point.SetDefinitionId(602);
        StorePoint(point);
    };
    auto filled = Open(2);
    // Channel 5 is inside the second group of four, which starts at 5 - 5 % 4 = 4, so one added
    // point has to occupy channels 4 to 7.
    ASSERT_TRUE(filled->SelectChannel(5));
    filled->OnAdd();
    std::vector<int> used;
    // Free and blocked channels are negative in GetRows(), so the test for 0 or more collects just
    // the channels that hold a point.
    for (int channel = 0; channel < 8; ++channel)
        if (filled->GetRows()[channel] >= 0)
            used.push_back(channel);
    EXPECT_EQ(used, (std::vector<int>{4, 5, 6, 7}));
}

TEST_F(ConfigurePointTest, ModifyAndDeleteNeedAPointAndOnlineLeavesOnlyModify) {
    auto unit = Digital(4);
    AttachDigital(*unit, 10, 1, 700, "Lamp", DigitalOutput());
    Save(*unit);
    {
        // Stored returns a separate object, so the added reference counts for the dialog only
        // after UpdateItem has written the point back.
        auto lamp = Stored(10);
        lamp->AddReference(-1);
        m_app.GetDataDude().UpdateItem(*lamp, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    }
    auto dialog = Open();
    // Channel -1 clears the selection. The slots are called directly, so their own checks are
    // reached whatever state the buttons are in.
    dialog->SelectChannel(-1);
    dialog->OnModify();
    dialog->OnDelete();
    ASSERT_TRUE(dialog->SelectChannel(1));
    dialog->OnDelete();
    EXPECT_EQ(m_messages->Texts(),
              (std::vector<std::string>{
                  "Please select an I/O point to modify.\n", "Please select an I/O point to delete.\n",
                  "You cannot delete an I/O point with a\nreference count greater than zero.\n"}));
    EXPECT_TRUE(Stored(10));

    // This parameter lifts the refusal for referenced points. The online part below therefore
    // shows that the mode alone prevents the deletion.
    m_app.GetStartupParameters().allowDeletingReferencedItems = 1;
    m_app.SetMode(NxAppCore::modeOnline);
    auto online = Open();
    ASSERT_TRUE(online->SelectChannel(1));
    EXPECT_EQ(Buttons(*online), "-M---");
    online->OnDelete();
    EXPECT_TRUE(Stored(10));
    ASSERT_TRUE(online->SelectChannel(0));
    EXPECT_EQ(Buttons(*online), "-----");

    m_app.SetMode(NxAppCore::modeConfigure);
    // The first dialog is still open and is used again once the mode is back to configure. The
    // same call that was refused before now succeeds because of the parameter.
    ASSERT_TRUE(dialog->SelectChannel(1));
    dialog->OnDelete();
    EXPECT_FALSE(Stored(10));
    // Deleting has to do more than remove the point: the unit's slot is emptied, the document
    // remembers the deleted item, and the strategy is marked for compiling.
    EXPECT_TRUE(m_app.FindUnit(1)->GetChannelSlot(1)->IsEmpty());
    EXPECT_TRUE(m_app.Document().GetDeletedItems().FindDeletedItem(DigitalOutput(), 10));
    EXPECT_EQ(m_app.Document().GetNeedsCompile(), 1);
    EXPECT_EQ(Cells(*dialog, 1), "01|Not Used| | | | | ");
}

// The spin control moves the point to the next usable channel; a two-channel point moves as a
// pair; a refused or declined move changes nothing.
TEST_F(ConfigurePointTest, TheSpinControlMovesThePointAlongTheChannels) {
    auto unit = Digital(8);
    Attach(*unit, 10, 1, 602, "Door");
    Attach(*unit, 20, 4, 7, "Pair"); // channels 4 and 5
    Save(*unit);
    auto dialog = Open();
    ASSERT_TRUE(dialog->SelectChannel(1));
    EXPECT_EQ(Buttons(*dialog), "-MDVS");
    dialog->OnSpin(+1);
    EXPECT_EQ(Stored(10)->GetChannel(), 2);
    EXPECT_EQ(dialog->GetCurrentChannel(), 2);
    // A move has two sides that must agree, the channel in the point and the slots in the unit, so
    // both are read back.
    EXPECT_EQ(m_app.FindUnit(1)->GetChannelSlot(2)->m_nId, 10);
    EXPECT_TRUE(m_app.FindUnit(1)->GetChannelSlot(1)->IsEmpty());
    dialog->OnSpin(-1);
    EXPECT_EQ(Stored(10)->GetChannel(), 1);

    ASSERT_TRUE(dialog->SelectChannel(4));
    // From 4 the pair goes to 6 and not to 5, because a pair starts on an even channel. Both old
    // rows become free and both new ones show point 20.
    dialog->OnSpin(+1);
    EXPECT_EQ(Stored(20)->GetChannel(), 6);
    EXPECT_EQ(dialog->GetRows()[6], 20);
    EXPECT_EQ(dialog->GetRows()[7], 20);
    EXPECT_EQ(dialog->GetRows()[4], -1);
    EXPECT_EQ(dialog->GetRows()[5], -1);

    // No free pair: 558, nothing moves.
    Attach(*unit, 30, 0, 602, "A");
    Attach(*unit, 31, 2, 602, "B");
    Attach(*unit, 32, 4, 602, "C");
    // The test's own unit object still has point 20 on channel 4, as the dialog moved it in the
    // database. It is attached on 6 again so that Save does not undo the move.
    unit->AttachPoint(DigitalInput(), 20, 6, 7);
    Save(*unit);
    auto full = Open();
    ASSERT_TRUE(full->SelectChannel(6));
    full->OnSpin(+1);
    EXPECT_EQ(
        m_messages->Texts(),
        std::vector<std::string>{
            "This module requires two adjacent unused channels,\nstarting with an even-numbered channel.\n"});
    EXPECT_EQ(Stored(20)->GetChannel(), 6);
}

TEST_F(ConfigurePointTest, ADeclinedOrRefusedSpinMoveLeavesThePointWhereItWas) {
    auto unit = Digital(4);
    Attach(*unit, 10, 1, 602, "Door");
    Save(*unit);
    auto dialog = Open();
    ASSERT_TRUE(dialog->SelectChannel(1));
    // A point deleted on channel 2 since the last save: the user declines.
    m_app.Document().m_refuseLocation = 1;
    dialog->OnSpin(+1);
    ASSERT_EQ(m_app.Document().m_questions.size(), 1u);
    // The question is about the target channel 2, not channel 1 where the point is.
    EXPECT_EQ(m_app.Document().m_questions[0].position, 2);
    EXPECT_EQ(Stored(10)->GetChannel(), 1);

    m_app.Document().m_refuseLocation = 0;
    // While this object lives, every itemAdd step fails, so the point cannot be added at its new
    // place. The checks below run with the fault still active.
    const NxFaultScope fault([](NxFault step, const QString&) { return step == NxFault::itemAdd; });
    dialog->OnSpin(+1);
    // One message in all: the declined move before it showed none.
    ASSERT_EQ(m_messages->Count(), 1u);
    EXPECT_NE(m_messages->Texts().front().find("could not be moved"), std::string::npos);
    std::unique_ptr<NxIoPoint> point = Stored(10);
    ASSERT_TRUE(point) << "the point is back in the database";
    EXPECT_EQ(point->GetChannel(), 1);
    // After the failure the database, the unit's slots and the dialog's rows must all show the old
    // state again, with no trace left on channel 2.
    EXPECT_EQ(m_app.FindUnit(1)->GetChannelSlot(1)->m_nId, 10);
    EXPECT_TRUE(m_app.FindUnit(1)->GetChannelSlot(2)->IsEmpty());
    EXPECT_EQ(dialog->GetRows()[1], 10);
}

} // namespace
} // namespace iounits_test

namespace iounits_test {
namespace {

// Move To of a point a PID loop uses asks 2649 (OK/Cancel) first; Cancel opens nothing. Without
// a use the move dialog opens on the unit.
TEST_F(ConfigurePointTest, MoveToAsksAboutPidLoopsFirst) {
    auto analog = MakeUnit<NxAnalogIoUnit>(W2(0x8), 4, 4, 1, "Ana");
    NxAnalogPoint level;
    level.SetId(20);
    level.SetName("Level");
    level.SetTypeMask(AnalogInput());
    level.SetOwningUnitId(1);
    level.SetChannel(1);
    level.SetDefinitionId(1001);
    StorePoint(level);
    analog->SetChannelSlot(1, AnalogInput(), 20);
    StoreUnit(*analog);
    NxPidLoop loop;
    loop.SetId(5);
    loop.SetName("Loop");
    loop.SetTypeMask(W1(NxPidLoop::kOlderKind));
    loop.SetUnitId(1);
    // This input reference to point 20 is what makes the dialog ask before the move.
    loop.SetInputItem(PidSourceKind::Point, 20);
    m_app.Store(loop);
    auto dialog = Open();
    ASSERT_TRUE(dialog->SelectChannel(1));
    EXPECT_EQ(Buttons(*dialog), "-MDVS");
    // The answer has to be queued before OnMoveTo, which asks the question and goes on with the
    // reply within the same call.
    m_messages->QueueAnswer(IDCANCEL);
    dialog->OnMoveTo();
    ASSERT_EQ(m_messages->Count(), 1u);
    EXPECT_EQ(m_messages->Texts().front().rfind("The selected point is used in a Pid Loop or\n", 0), 0u);

    // OK opens the dialog on this unit only; the point moves to channel 3.
    m_messages->QueueAnswer(IDOK);
    // The handler must be in place before OnMoveTo, because that call does not return until the
    // modal dialog is closed.
    WhenModal([](QWidget* modal) {
        auto* units = Control<QListWidget>(*modal, NxDlgMovePoint::kUnitListId);
        EXPECT_EQ(units->count(), 1);
        auto* positions = Control<QListWidget>(*modal, NxDlgMovePoint::kPositionListId);
        // An entry carries its number in UserRole and a flag in the role after it. The row wanted
        // is number 3 without the flag; a flagged entry with the same number is passed over.
        for (int row = 0; row < positions->count(); ++row)
            if (positions->item(row)->data(Qt::UserRole).toInt() == 3 &&
                !positions->item(row)->data(Qt::UserRole + 1).toBool())
                positions->setCurrentRow(row);
        Control<QPushButton>(*modal, IDOK)->click();
    });
    dialog->OnMoveTo();
    EXPECT_EQ(m_app.FindPoint(20, W1(0x3))->GetChannel(), 3);
    // The dialog must refresh its own rows after the move: 3 now holds the point and 1 is free.
    EXPECT_EQ(dialog->GetRows()[3], 20);
    EXPECT_EQ(dialog->GetRows()[1], -1);
}

} // namespace
} // namespace iounits_test
