// "Configure I/O Modules and Points" offscreen: the buttons each row allows, double-click and
// the Delete key, and the delete commands on a real strategy database.

#include "ModPtTestSupport.h"

#include "LoopbackDefinitions.h"
#include "database/NxControllerList.h"
#include "database/NxVintraController.h"
#include "iounit/NxFakeIoUnit.h"
#include "items/NxDeletedItemList.h"
#include "items/pid/NxPidLoop.h"
#include "ui/iounits/NxDlgAutoAddModules.h"
#include "ui/iounits/NxDlgConfigurePoint2.h"

#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace iounits_test {
namespace {

using Dlg = NxDlgConfigurePoint2;

// Opens the dialog on a prepared unit and turns what it shows into short strings that a test can
// compare. Changes are checked on both sides: in the tree model, and in a unit or point read again
// from the database through m_app.
class ConfigurePoint2Test : public ModPtTest {
protected:
    std::unique_ptr<Dlg> Open(std::unique_ptr<NxIoUnit> unit) {
        // The id is read before the unit is moved. Within the call below the order of the
        // arguments is not fixed, so reading it there could use an already emptied pointer.
        const int id = unit->GetId();
        auto dialog = std::make_unique<Dlg>(nullptr, id, std::move(unit));
        // EXPECT rather than ASSERT, because an ASSERT returns without a value and so works only
        // in void functions.
        EXPECT_TRUE(ShowActive(dialog.get()));
        return dialog;
    }
    // Add, Modify, Delete, Move To and Copy To as "AMDVC" with '-' for a disabled one, then the
    // default button ("+A" or "+M").
    std::string Buttons(Dlg& dialog) {
        std::string state;
        const std::pair<int, char> buttons[] = {{Dlg::kAddId, 'A'},
                                                {Dlg::kModifyId, 'M'},
                                                {Dlg::kDeleteId, 'D'},
                                                {Dlg::kMoveToId, 'V'},
                                                {Dlg::kCopyToId, 'C'}};
        for (auto [id, letter] : buttons)
            state += Control(dialog, id)->isEnabled() ? letter : '-';
        // A default button other than Add reads as "+M". For a point on the older unit the whole
        // string is "-MDVC+M": everything but Add, with Modify as default.
        return state + (dialog.GetDefaultButtonId() == Dlg::kAddId ? "+A" : "+M");
    }
    QTreeView& Tree(Dlg& dialog) { return *Control<QTreeView>(dialog, Dlg::kTreeId); }
    // One string for each recorded editor call, with editor, add mode and channel: "digital 1 ch1"
    // is an add on channel 1, "digital 0 ch8" a modify on channel 8.
    std::vector<std::string> EditorCalls() {
        std::vector<std::string> calls;
        for (const auto& call : m_app.Hooks().m_calls)
            calls.push_back(call.editor + " " + std::to_string(call.addMode) + " ch" +
                            std::to_string(call.channel));
        return calls;
    }
};

TEST_F(ConfigurePoint2Test, ButtonsFollowTheRowKind) {
    struct Row {
        const char* name;
        bool module;
        // A module position if module is true, otherwise a channel number counted over the whole
        // unit.
        int position;
        const char* buttons;
    };
    auto dialog = Open(OlderUnit());
    EXPECT_EQ(Control<QLineEdit>(*dialog, Dlg::kUnitNameId)->text(), "Rack");
    EXPECT_FALSE(Control(*dialog, Dlg::kScanId)->isVisible());
    // The older unit has four channels to a position, so channel 8 is the first one of position 2.
    // The module there cannot be deleted while it holds points, and the partner position allows
    // nothing at all.
    const Row older[] = {
        {"empty module", true, 0, "-MDV-+M"},   {"empty channel", false, 1, "A----+A"},
        {"empty position", true, 1, "A----+A"}, {"module with points", true, 2, "-M-V-+M"},
        {"point", false, 8, "-MDVC+M"},         {"partner position", true, 3, "-----+M"},
    };
    for (const Row& row : older) {
        // A failed selection stops the test, since the buttons would then still describe the
        // previous row.
        ASSERT_TRUE(row.module ? dialog->SelectModule(row.position) : dialog->SelectChannel(row.position))
            << row.name;
        EXPECT_EQ(Buttons(*dialog), row.buttons) << row.name;
    }
    WriteSnapshot(dialog.get(), "NxDlgConfigurePoint2");
    // Every column shows its whole title.
    const QHeaderView& header = *Control<QTreeView>(*dialog, Dlg::kTreeId)->header();
    for (int column = 0; column < header.count(); ++column)
        EXPECT_GE(header.sectionSize(column), header.sectionSizeHint(column)) << "column " << column;

    auto newer = Open(NewerUnit());
    EXPECT_TRUE(Control(*newer, Dlg::kScanId)->isVisible());
    // Here a position spans 64 channels: 128 is the first of position 2 and 192 the first of
    // position 3. The power module can be deleted although it has points, unlike the mixed module,
    // and its channel row allows both Add and Modify.
    const Row rows[] = {
        {"power module", true, 0, "-MDV-+M"},      {"power module's row", false, 0, "AM---+M"},
        {"serial channel", false, 128, "-MD--+M"}, {"mixed module", true, 3, "-M-V-+M"},
        {"mixed channel", false, 192, "-MD--+M"},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(row.module ? newer->SelectModule(row.position) : newer->SelectChannel(row.position))
            << row.name;
        EXPECT_EQ(Buttons(*newer), row.buttons) << row.name;
    }
    newer->OnExpandAll();
    WriteSnapshot(newer.get(), "NxDlgConfigurePoint2Newer");

    // Modify on the power module opens its dialog.
    ASSERT_TRUE(newer->SelectModule(0));
    QString opened;
    // Arranged before the click, which does not return while the dialog is open. Rejecting it
    // closes it without applying anything.
    WhenModal([&opened](QWidget* modal) {
        opened = modal->windowTitle();
        static_cast<QDialog*>(modal)->reject();
    });
    QTest::mouseClick(Control<QPushButton>(*newer, Dlg::kModifyId), Qt::LeftButton);
    EXPECT_EQ(opened, "Configure TLM-TRAXL-3 - Newer");
}

// The tree opens at its first row and first column, and both scroll bars say so: the first
// scroll moves from there. A rack of 16 positions has more rows than the tree shows.
TEST_F(ConfigurePoint2Test, TheTreeOpensAtTheTopLeftWithTheScrollBarsThere) {
    auto rack = MakeUnit<NxDigitalIoUnit>(W2(0x2000), 64, 16, 1, "Rack");
    rack->SetControllerPort(1);
    // Modules at the first and the last of the 16 positions, so there is content at both ends of
    // the tree.
    rack->SetModuleSlot(0, DigitalOutput(), 700);
    rack->SetModuleSlot(15, DigitalOutput(), 700);
    StoreUnit(*rack);
    auto dialog = Open(std::move(rack));
    // Lets pending layout and scroll events run first; the positions read before that might not be
    // the ones the user sees.
    QCoreApplication::processEvents();
    QTreeView& tree = Tree(*dialog);
    EXPECT_EQ(tree.indexAt(QPoint(1, 1)), tree.model()->index(0, 0)) << "the first row's first column shows";
    const struct {
        const char* name;
        QScrollBar* bar;
    } bars[] = {{"vertical", tree.verticalScrollBar()}, {"horizontal", tree.horizontalScrollBar()}};
    for (const auto& b : bars) {
        // Without room to scroll, a bar at its minimum would prove nothing, so the range is
        // checked first.
        EXPECT_GT(b.bar->maximum(), b.bar->minimum()) << b.name << ": the tree does not scroll";
        EXPECT_EQ(b.bar->value(), b.bar->minimum()) << b.name;
    }
    WriteSnapshot(dialog.get(), "NxDlgConfigurePoint2Opened");
}

TEST_F(ConfigurePoint2Test, AddAndDoubleClickOnAnEmptyMixedChannelOpenTheModulesDialog) {
    // Without the mixed point, channel 192 is empty and its row offers Add instead of Modify and
    // Delete.
    auto dialog = Open(NewerUnit(/*mixedPoint=*/false));
    QTreeView& tree = Tree(*dialog);
    // Both ways to the dialog are tried from the same row, which is selected again for each pass.
    for (bool doubleClick : {false, true}) {
        SCOPED_TRACE(doubleClick ? "double click" : "Add");
        ASSERT_TRUE(dialog->SelectChannel(192));
        EXPECT_EQ(Buttons(*dialog), "A----+A");
        QString opened;
        WhenModal([&opened](QWidget* modal) {
            opened = modal->windowTitle();
            static_cast<QDialog*>(modal)->reject();
        });
        if (doubleClick) {
            // The row must be inside the viewport, or the clicks sent to its centre would miss it.
            tree.scrollTo(tree.currentIndex());
            // A widget's double click is a click followed by the double-click event.
            const QPoint at = tree.visualRect(tree.currentIndex()).center();
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
        } else {
            QTest::mouseClick(Control<QPushButton>(*dialog, Dlg::kAddId), Qt::LeftButton);
        }
        EXPECT_TRUE(opened.startsWith("Configure Mixed I/O Module")) << opened.toStdString();
    }

    // OK builds every module row again from the database (here a point of another module was
    // renamed meanwhile) and the channel row stays selected.
    ASSERT_TRUE(dialog->SelectChannel(192));
    // Point 21 is renamed in the database while the dialog is open, then OK is clicked. The new
    // name can reach the tree only if the rows are read again, and channel 64 belongs to another
    // module than the one being edited.
    WhenModal([this](QWidget* modal) {
        auto temperature = m_app.Find(21, AnalogInput());
        temperature->SetName("Tank");
        ASSERT_EQ(m_app.GetDataDude().UpdateItem(*temperature, nullptr, 0, NxScopeStrategy, -1, 0, 0), 1);
        Control<QPushButton>(*modal, NxLumenDialog::kOkId)->click();
    });
    QTest::mouseClick(Control<QPushButton>(*dialog, Dlg::kAddId), Qt::LeftButton);
    NxModPtTreeModel& model = dialog->Model();
    EXPECT_EQ(model.GetText(model.FindChannelNode(64)).toStdString(), "0  Tank");
    // The index is looked up afresh, as one taken before the rebuild could no longer be relied on.
    EXPECT_EQ(tree.currentIndex(), model.FindChannelNode(192));
    EXPECT_EQ(Buttons(*dialog), "A----+A");
}

TEST_F(ConfigurePoint2Test, DoubleClickAddsModifiesOrDoesNothingAndNeverExpands) {
    auto dialog = Open(OlderUnit());
    QTreeView& tree = Tree(*dialog);
    // Sends the tree's signal without a mouse event, so the row need not be visible. The row is
    // made current first, as a real click would do.
    auto doubleClick = [&](const QModelIndex& index) {
        tree.setCurrentIndex(index);
        emit tree.doubleClicked(index);
    };
    NxModPtTreeModel& model = dialog->Model();
    // Channel 1 is empty and leads to an add; channel 8 holds a point and leads to a modify.
    doubleClick(model.FindChannelNode(1));
    doubleClick(model.FindChannelNode(8));
    EXPECT_EQ(EditorCalls(), (std::vector<std::string>{"digital 1 ch1", "digital 0 ch8"}));
    const QModelIndex partner = model.FindModuleNode(3);
    doubleClick(partner);
    // Still the two calls from before: the partner position opened no editor.
    EXPECT_EQ(m_app.Hooks().m_calls.size(), 2u);
    const QModelIndex module = model.FindModuleNode(2);
    dialog->OnCollapseAll();
    // A real mouse event this time, because expanding on a double click is the tree view's own
    // default behaviour and the signal alone would not trigger it.
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(module).center());
    EXPECT_FALSE(tree.isExpanded(module));
}

TEST_F(ConfigurePoint2Test, AddSelectsTheNextEmptyChannel) {
    auto dialog = Open(OlderUnit());
    // Scripts the editor to succeed. m_onOk stores the point that a real editor would have stored,
    // and its id has to match m_resultId, 12.
    m_app.Hooks().m_answer = 1;
    m_app.Hooks().m_resultId = 12;
    m_app.Hooks().m_onOk = [this] {
        auto point = MakePoint(DigitalOutput(), 12, 1, 1, 700, "Lamp");
        StorePoint(*point);
    };
    ASSERT_TRUE(dialog->SelectChannel(1));
    dialog->OnAdd();
    NxModPtTreeModel& model = dialog->Model();
    EXPECT_EQ(model.GetText(model.FindChannelNode(1)), "1  Lamp");
    // Channel 1 was filled, so the selection moves on to channel 2, ready for the next add.
    EXPECT_EQ(Tree(*dialog).currentIndex(), model.FindChannelNode(2));
    EXPECT_EQ(m_app.FindUnit(1)->GetChannelSlot(1)->m_nId, 12);
}

TEST_F(ConfigurePoint2Test, DeletingAPointAsksForNoReferencesUnlessAllowed) {
    auto unit = OlderUnit();
    {
        auto door = m_app.Find(10, DigitalInput());
        // The point has to count as referenced before the dialog opens, so it is changed and
        // written back here.
        door->AddReference(-1);
        ASSERT_EQ(m_app.GetDataDude().UpdateItem(*door, nullptr, 0, NxScopeStrategy, -1, 0, 0), 1);
    }
    auto dialog = Open(std::move(unit));
    ASSERT_TRUE(dialog->SelectChannel(8));
    QTest::keyClick(&Tree(*dialog), Qt::Key_Delete);
    EXPECT_EQ(m_messages->Texts(),
              std::vector<std::string>{
                  "You cannot delete an I/O point with a\nreference count greater than zero.\n"});
    EXPECT_TRUE(m_app.Find(10, DigitalInput()));

    m_app.SetMode(NxAppCore::modeOnline);
    // Allowed while still online, to show that the mode wins over this setting. The same OnDelete
    // succeeds once the mode is back to configure.
    m_app.GetStartupParameters().allowDeletingReferencedItems = 1;
    dialog->OnDelete();
    EXPECT_TRUE(m_app.Find(10, DigitalInput())) << "Online: nothing is deleted";

    m_app.SetMode(NxAppCore::modeConfigure);
    dialog->OnDelete();
    EXPECT_FALSE(m_app.Find(10, DigitalInput()));
    NxModPtTreeModel& model = dialog->Model();
    // The leading 0 is the channel's number within its module: channel 8 is 2 * 4 + 0.
    EXPECT_EQ(model.GetText(model.FindChannelNode(8)), "0  Not Used");
    EXPECT_TRUE(m_app.FindUnit(1)->GetChannelSlot(8)->IsEmpty());
    EXPECT_TRUE(m_app.Document().GetDeletedItems().FindDeletedItem(DigitalInput(), 10));
    EXPECT_EQ(m_app.Document().GetNeedsCompile(), 1);

    // The module is empty now: it can go, and its position reads "Not Used".
    ASSERT_TRUE(dialog->SelectModule(2));
    // This row had Delete disabled while its point existed; removing the last point is what
    // enables it.
    EXPECT_TRUE(Control(*dialog, Dlg::kDeleteId)->isEnabled());
    QTest::keyClick(&Tree(*dialog), Qt::Key_Delete);
    EXPECT_EQ(model.GetText(model.FindModuleNode(2)), "[02] Not Used");
    EXPECT_TRUE(m_app.FindUnit(1)->GetModuleSlot(2)->IsEmpty());
}

TEST_F(ConfigurePoint2Test, DeletingSerialChannelsMixedChannelPointsAndPowerModules) {
    auto dialog = Open(NewerUnit());
    // Taken as a baseline, so the check below does not depend on how many references the prepared
    // unit starts with.
    const int references = m_app.FindUnit(1)->GetReferenceCount();
    ASSERT_TRUE(dialog->SelectChannel(128));
    dialog->OnDelete();
    // A separate copy read from the database. It does not follow later deletions, which is why it
    // is fetched again after the power module goes.
    std::unique_ptr<NxIoUnit> stored = m_app.FindUnit(1);
    EXPECT_TRUE(stored->GetChannelSlot(128)->IsEmpty());
    EXPECT_EQ(stored->GetReferenceCount(), references - 1);
    EXPECT_FALSE(m_app.Find(30, NxSerialChannel::Kind()));

    // A point on the mixed module's channel goes like any other point.
    ASSERT_TRUE(dialog->SelectChannel(192));
    QTest::keyClick(&Tree(*dialog), Qt::Key_Delete);
    EXPECT_FALSE(m_app.Find(40, DigitalInput()));
    EXPECT_TRUE(m_app.FindUnit(1)->GetChannelSlot(192)->IsEmpty());
    EXPECT_TRUE(m_app.Document().GetDeletedItems().FindDeletedItem(DigitalInput(), 40));
    EXPECT_EQ(dialog->Model().GetText(dialog->Model().FindChannelNode(192)).toStdString(), "0  Not Used");

    ASSERT_TRUE(dialog->SelectModule(0));
    // Deleting the power module takes its points along: channel 1 becomes empty and point 20 lands
    // in the list of deleted items.
    dialog->OnDelete();
    stored = m_app.FindUnit(1);
    EXPECT_TRUE(stored->GetModuleSlot(0)->IsEmpty());
    EXPECT_TRUE(stored->GetChannelSlot(1)->IsEmpty());
    EXPECT_TRUE(m_app.Document().GetDeletedItems().FindDeletedItem(AnalogInput(), 20));
    EXPECT_EQ(dialog->Model().GetText(dialog->Model().FindModuleNode(0)), "[00] Not Used");
}

// The module dialog opens from Add on an empty position and Modify on a module; the note
// follows what was added.
TEST_F(ConfigurePoint2Test, TheHardwareNoteShowsWhileASmallDigitalModuleSitsInAnUpperPosition) {
    AddUnitType(0x10000000, 64, 16, 0xFFFF);
    // A digital module with four channels. The dialog accepted by OK below adds this one, hence
    // the four child rows.
    m_app.AddDigitalModule(true, 610, 4);
    auto unit = MakeUnit<NxDigitalAnalogIoUnit>(W2(0x10000000), 64, 16, 1, "Rack");
    StoreUnit(*unit);
    auto dialog = Open(std::move(unit));
    EXPECT_FALSE(Control(*dialog, Dlg::kHardwareNoteId)->isVisible());
    ASSERT_TRUE(dialog->SelectModule(9));
    std::string caption;
    // Has to be called before each OnAdd or OnModify, since those block while the module dialog is
    // open. It keeps the title and closes the dialog with OK or Cancel.
    auto answer = [&caption](bool ok) {
        WhenModal([&caption, ok](QWidget* modal) {
            caption = modal->windowTitle().toStdString();
            Control<QPushButton>(*modal, ok ? NxLumenDialog::kOkId : NxLumenDialog::kCancelId)->click();
        });
    };
    answer(true);
    dialog->OnAdd();
    EXPECT_EQ(caption, "Add Module");
    EXPECT_EQ(SlotText(m_app.FindUnit(1)->GetModuleSlot(9)), "610/40000000.0");
    EXPECT_EQ(dialog->Model().GetText(dialog->Model().FindModuleNode(9)).left(4), "[09]");
    EXPECT_EQ(dialog->Model().rowCount(dialog->Model().FindModuleNode(9)), 4);
    EXPECT_TRUE(Control(*dialog, Dlg::kHardwareNoteId)->isVisible());
    // Selected again explicitly, so that Modify acts on the module whatever row the add left
    // current.
    ASSERT_TRUE(dialog->SelectModule(9));
    answer(false);
    dialog->OnModify();
    EXPECT_EQ(caption, "Edit Module");
    ASSERT_TRUE(dialog->SelectModule(9));
    dialog->OnDelete();
    EXPECT_TRUE(m_app.FindUnit(1)->GetModuleSlot(9)->IsEmpty());
    // Position 9 held the only module of the rack, so deleting it also hides the note.
    EXPECT_FALSE(Control(*dialog, Dlg::kHardwareNoteId)->isVisible());
}

// Scan for New Modules against the fake I/O unit, the detection dialog answered Yes.
class ScanTest : public ConfigurePoint2Test {
protected:
    void SetUp() override {
        ConfigurePoint2Test::SetUp();
        // The definitions are registered by address and have to stay alive while the dialog uses
        // them, so they are a member of the fixture.
        NxSetControllerDefinitions(&m_definitions);
        m_app.Document().GetControllerList()->AddTail(std::make_unique<NxVintraController>("C1", "engine"));
        m_app.Document().SetActiveController(m_app.Document().GetControllerList()->GetTail());
        m_fake.SetQuadlet(0xF0300020u, 0x101);
        // Module types are read at a spacing of 0x3000 for each position. This one is position 0;
        // the next, at 0xF0100000 + 3 * 0x3000 = 0xF0109000, is position 3. These are the two
        // modules a scan finds.
        m_fake.SetQuadlet(0xF0100000u, 0x5000001A);
        m_fake.SetQuadlet(0xF0100000u + 3 * 0x3000, 0x90000010);
        // Detection is on but channels are not created, so a scan adds modules and no points.
        m_app.GetStartupParameters().autoDetectModules = 1;
        m_app.GetStartupParameters().autoCreateChannels = 0;
    }
    // The registered pointer refers to a member of this fixture and would dangle once the fixture
    // is destroyed.
    void TearDown() override { NxSetControllerDefinitions(nullptr); }
    // The port decides the outcome: the fake unit's port gives a working scan, an unused one a
    // failed connection. The unit is stored before the dialog opens, because the dialog writes
    // found modules to the stored unit.
    std::unique_ptr<Dlg> OpenUnitAt(int port) {
        m_app.Lists().m_TLMModules.Add(NewerModule(0x5000001A, "DI-4", 4));
        auto unit = MakeUnit<NxDigitalAnalogIoUnit>(W2(0x04000000), 1024, 16, 1, "T1");
        unit->SetHostname("127.0.0.1");
        unit->SetEthernetPort(static_cast<uint16_t>(port));
        unit->SetCommunicationTimeout(9.9f); // far above any delay of the fake unit
        StoreUnit(*unit);
        return Open(std::move(unit));
    }
    void AnswerYes() {
        // Call this before the scan. The timer fires once an event loop runs, by which time the
        // scan's detection dialog is open; if another widget is modal, the test fails instead of
        // clicking a wrong button.
        QTimer::singleShot(0, [] {
            auto* detection = dynamic_cast<NxDlgAutoAddModules*>(QApplication::activeModalWidget());
            ASSERT_TRUE(detection);
            Control<QPushButton>(*detection, NxDlgAutoAddModules::kYes)->click();
        });
    }

    LoopbackDefinitions m_definitions;
    NxFakeIoUnit m_fake;
};

TEST_F(ScanTest, ModulesFoundAreStoredShownAndReported) {
    auto dialog = OpenUnitAt(m_fake.TcpPort());
    AnswerYes();
    dialog->OnScanForNewModules();
    EXPECT_EQ(
        m_messages->Texts(),
        std::vector<std::string>{"\n2 modules were automatically detected\nand added to I/O Unit T1.\n\n"});
    std::unique_ptr<NxIoUnit> stored = m_app.FindUnit(1);
    EXPECT_EQ(stored->GetModuleSlot(0)->m_nId, 0x5000001A);
    // 0x90000010 is above the int maximum 0x7FFFFFFF, so the literal is unsigned. The cast gives
    // the negative value that the signed id holds.
    EXPECT_EQ(stored->GetModuleSlot(3)->m_nId, static_cast<int>(0x90000010));
    NxModPtTreeModel& model = dialog->Model();
    EXPECT_EQ(model.GetText(model.FindModuleNode(0)), "[00] DI-4");

    // Nothing new the second time: no message.
    AnswerYes();
    dialog->OnScanForNewModules();
    EXPECT_EQ(m_messages->Texts().size(), 1u);
}

TEST_F(ScanTest, AnUnreachableUnitIsReportedAndNotWritten) {
    // Listening briefly and closing again yields a port number that the system has just assigned
    // and nobody listens on, so the connection fails.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const int port = closed.serverPort();
    closed.close();
    auto dialog = OpenUnitAt(port);
    AnswerYes();
    dialog->OnScanForNewModules();
    EXPECT_EQ(m_messages->Texts(), std::vector<std::string>{"The device could not be contacted."});
    // The failed scan must leave the stored unit without modules, not with a partial result.
    EXPECT_EQ(m_app.FindUnit(1)->CountUsedModules(), 0);
}

} // namespace
} // namespace iounits_test

namespace iounits_test {
namespace {

// Move To on a point a PID loop uses asks 3038 first; No opens nothing. Fill in Module copies the
// point into every empty channel of its module without showing the dialog.
TEST_F(ConfigurePoint2Test, MoveAndCopyFromTheTree) {
    auto type = std::make_unique<NxIoUnitAddressDefinition>(0);
    ASSERT_EQ(type->ParseRecordLines("4000000;0;Unit;Type;Second", "0", "256;4;FFFF;FFFF;F;F00F03FF;0;0;8;1"),
              1);
    m_app.Lists().m_IoUnits.Add(std::move(type));
    auto unit = NewerUnit();
    NxPidLoop loop;
    loop.SetId(5);
    loop.SetName("Loop");
    loop.SetTypeMask(W1(NxPidLoop::kNewerKind));
    loop.SetUnitId(1);
    // Point 21 sits on channel 64, the first channel of the module at position 1. This one use by
    // the loop triggers both questions below.
    loop.SetInputItem(PidSourceKind::Point, 21);
    // Stored before the dialog opens, so the loop is in the database when Move To looks for loops
    // using the point.
    m_app.Store(loop);
    auto dialog = Open(std::move(unit));
    ASSERT_TRUE(dialog->SelectChannel(64));
    // Queued first, as OnMoveTo asks and gets its answer before it returns.
    m_messages->QueueAnswer(IDNO);
    dialog->OnMoveTo();
    EXPECT_EQ(m_messages->Texts(),
              std::vector<std::string>{"The selected point is used in a PID Loop and can\nonly be moved to a "
                                       "position on the same I/O Unit.\n\nDo you want to continue?\n"});
    EXPECT_EQ(m_app.FindUnit(1)->GetChannelSlot(64)->m_nId, 21);
    // The module holding it: 3039.
    m_messages->Clear();
    // Now the whole module is selected. It is affected because one of its points is used by the
    // loop, so the question is worded differently.
    ASSERT_TRUE(dialog->SelectModule(1));
    m_messages->QueueAnswer(IDNO);
    dialog->OnMoveTo();
    ASSERT_EQ(m_messages->Count(), 1u);
    EXPECT_EQ(m_messages->Texts().front().rfind(
                  "One of the points on the selected module is used in a PID Loop\n", 0),
              0u);
    EXPECT_EQ(m_app.FindUnit(1)->GetModuleSlot(1)->m_nId, 0x60000010);

    // The analog module has two channels: the copy fills the other one.
    ASSERT_TRUE(dialog->SelectChannel(64));
    dialog->OnFillInModule();
    const std::unique_ptr<NxIoUnit> stored = m_app.FindUnit(1);
    // Points into stored, which therefore has to stay alive until the last check on this slot.
    const NxIoSlot* filled = stored->GetChannelSlot(65);
    // An id of -1 marks an empty channel. The test stops here in that case, because the lookup
    // below would have no point to find.
    ASSERT_NE(filled->m_nId, -1);
    EXPECT_EQ(m_app.FindPoint(filled->m_nId, W1(0x3))->GetName(), "Temp_0101");
    NxModPtTreeModel& model = dialog->Model();
    // The tree shows the copy as well, so the dialog has refreshed the module's rows after filling
    // it.
    EXPECT_EQ(model.GetText(model.FindChannelNode(65)), "1  Temp_0101");
}

} // namespace
} // namespace iounits_test
