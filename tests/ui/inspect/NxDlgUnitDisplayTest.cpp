// The I/O unit inspection window: what the engine reads for each unit kind and page, the tabs,
// the pages' rows, the list's badges and cell cursor, the live values of each page, and the
// commands against the fake control engine.

#include "UnitDisplayTestSupport.h"

#include "ui/inspect/NxBoardListCtrl.h"
#include "ui/inspect/NxDlgUnitDisplay.h"
#include "ui/inspect/NxDlgViewDigitalPoint.h"
#include "ui/inspect/NxUnitDisplayKinds.h"
#include "ui/inspect/NxUnitValueTexts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>

#include <algorithm>

namespace {

using namespace NxUnitDisplayKinds;

constexpr uint32_t kRackKind = 0x04000000u;
// One such module in any position is enough for ComputeRequest to choose the wide areas for the
// whole unit; the first test puts it where no point lies and still expects them.
constexpr uint32_t kWideModule = 0x6000002Au;
constexpr uint32_t kDigitalModule = 0x50000001u;
constexpr uint32_t kAnalogModule = 0x60000010u;

// Builds the units, opens the window and reads its list and fields as text, so that a failed
// comparison prints what the user would see. The helpers work on the live window and its model, so
// a row or cell read before a change of tab or a new record must be read again afterwards.
class UnitDisplayTest : public UnitTest {
protected:
    // A rack of 16 positions of 64 channels: a digital input module at position 0 with a point
    // on channels 0 and 40, an analog module at position 1 with a point on channel 64; with
    // wide, a wide module at position 3.
    std::unique_ptr<NxDigitalAnalogIoUnit> Rack(bool wide) {
        // All three modules are registered even when wide is false; what differs between the two
        // racks is only whether position 3 refers to the wide one.
        AddRackModule(kDigitalModule, "DI-64", 64);
        AddRackModule(kAnalogModule, "AI-8", 8);
        AddRackModule(kWideModule, "AO-4W", 4);
        // 1024 channels over 16 positions gives 64 channels per position, so a channel's position
        // is channel / 64: channels 0 and 40 fall in position 0 and channel 64 is the first of
        // position 1. A module with fewer channels still takes up all 64 numbers.
        auto unit = MakeUnit(UnitKind(kRackKind), 1024, 16);
        unit->SetModuleSlot(0, kDigitalInput, static_cast<int>(kDigitalModule));
        unit->SetModuleSlot(1, kAnalogInput, static_cast<int>(kAnalogModule));
        if (wide)
            unit->SetModuleSlot(3, kAnalogInput, static_cast<int>(kWideModule));
        AddPoint(*unit, 0, kDigitalInput, 100, "Pump");
        AddPoint(*unit, 40, kDigitalInput, 101, "Valve");
        AddPoint(*unit, 64, kAnalogInput, 102, "Level");
        // Stored last, when the modules and points are in place.
        StoreUnit(*unit);
        return unit;
    }
    // With the default empty mask the window chooses its own first page; a filled mask can make it
    // open on another one, as the PID test does. The tests use the returned pointer without
    // deleting it.
    NxDlgUnitDisplay* Open(const NxIoUnit& unit, const NxTypeMask& openAs = NxTypeMask()) {
        auto* window = new NxDlgUnitDisplay(unit, openAs);
        window->show();
        return window;
    }
    static QString Cell(NxDlgUnitDisplay* window, int row, int column) {
        const NxCellRecord* cell = window->List()->GetModel()->Cell(row, column);
        return cell ? cell->text : QStringLiteral("<none>");
    }
    // Needs an existing cell, since the pointer is used directly; the tests ask for a colour only
    // after reading the same cell's text with Cell().
    static NxCellColour Colour(NxDlgUnitDisplay* window, int row, int column) {
        return window->List()->GetModel()->Cell(row, column)->textColour;
    }
    static QStringList Headers(NxDlgUnitDisplay* window) {
        QStringList headers;
        for (int column = 0; column < window->List()->GetModel()->columnCount(); ++column)
            headers << window->List()->GetModel()->GetHeading(column);
        return headers;
    }
    static QString Field(NxDlgUnitDisplay* window, int id) { return Control<QLineEdit>(*window, id)->text(); }
    // Turns the flag array into the ascending list of set indexes, so flags 4 and 6 become {4, 6}.
    // Expected lists must therefore be written in ascending order.
    static std::vector<int> SetFlags(const RequestFlags& flags) {
        std::vector<int> set;
        for (int flag = 0; flag < kFlagCount; ++flag)
            if (flags[static_cast<size_t>(flag)])
                set.push_back(flag);
        return set;
    }
};

// ---- What the engine reads ----

TEST_F(UnitDisplayTest, RequestsTheAreasOfEachUnitKindAndOpensOnItsFirstPage) {
    // 512 channels, analog points only in the first four channels of their blocks of 32: the
    // 64-point map alone.
    auto mapped = MakeUnit(UnitKind(0x00000100u), 512, 16, "Mapped", 2);
    // Within their blocks of 32 these points sit at 1 % 32 = 1 and 34 % 32 = 2, both below 4.
    AddPoint(*mapped, 1, kAnalogInput, 200, "A1");
    AddPoint(*mapped, 34, kAnalogInput, 201, "A2");
    EXPECT_EQ(SetFlags(ComputeRequest(*mapped).flags), (std::vector<int>{kMap64Flag}));
    // The same unit with an analog point past the first four of its block reads areas 4 and 6.
    AddPoint(*mapped, 40, kAnalogInput, 202, "A3");
    // Channel 40 is at 40 % 32 = 8 in its block. This one point takes the map out of the request
    // altogether, although the two earlier points would still fit in it.
    EXPECT_EQ(SetFlags(ComputeRequest(*mapped).flags), (std::vector<int>{4, 6}));

    // Analog points in every quarter and a digital point: wide areas 103-110 and 102 with a
    // wide module at position 3, else areas 4-7 and 2.
    for (bool wide : {true, false}) {
        // A new unit for each pass, because the first pass leaves the wide module in its slot.
        auto rack = MakeUnit(UnitKind(kRackKind), 1024, 16, "Rack", 3);
        if (wide)
            rack->SetModuleSlot(3, kAnalogInput, static_cast<int>(kWideModule));
        // Separate number ranges, 310 to 314 and 300 to 304, keep the numbers and names of the two
        // passes apart.
        const int first = wide ? 310 : 300;
        AddPoint(*rack, 5, kDigitalInput, first, "D" + std::to_string(first));
        // The channels are 1, 257, 513 and 769, one in each 256-channel quarter. They lie in
        // positions 0, 4, 8 and 12, so the wide module at position 3 carries no point and its
        // presence alone decides the request.
        for (int quarter = 0; quarter < 4; ++quarter)
            AddPoint(*rack, 256 * quarter + 1, kAnalogInput, first + 1 + quarter,
                     "A" + std::to_string(first + 1 + quarter));
        const UnitRequest request = ComputeRequest(*rack);
        EXPECT_EQ(request.wideModules, wide);
        // The wide areas 102 to 110 take flags 9 to 17, so flag = area - 93. In the narrow request
        // flag 3 stands for area 2, while flags 4 to 7 have the same numbers as their areas.
        EXPECT_EQ(SetFlags(request.flags), wide ? (std::vector<int>{9, 10, 11, 12, 13, 14, 15, 16, 17})
                                                : (std::vector<int>{3, 4, 5, 6, 7}));
    }

    // A serial-only unit without channels: the Information page, area 8 only.
    auto serial = MakeUnit(UnitKind(0x40000000u), 0, 0, "Serial", 4);
    StoreUnit(*serial);
    // Set before the window opens; the tests that turn this on expect the sectioned record with
    // its block length of 12033.
    NxDebugDude::SetEngineFirmwareA72OrLater(true);
    NxDlgUnitDisplay* window = Open(*serial);
    EXPECT_EQ(window->CurrentPage(), NxDlgUnitDisplay::Page::kInformationPage);
    // The number belongs to the page: the rack in a later test also gives 3 for Information, and 1
    // for the PID page.
    EXPECT_EQ(window->m_nInspectPage, 3);
    int32_t flags[kFlagCount] = {};
    window->GetSectionRequest(flags);
    // std::to_array copies the plain C array that GetSectionRequest fills into the std::array that
    // SetFlags takes.
    EXPECT_EQ(SetFlags(std::to_array(flags)), (std::vector<int>{kInformationFlag}));
    EXPECT_EQ(window->BlockLength(), 12033);
    EXPECT_EQ(window->GetTemplateId(), NxDlgUnitDisplay::kTemplateId);
}

// The unit carries negative numbers for itself and its owning document, and it is opened without
// being stored first. It must get the parameter template, show the chart control and leave no
// saved window position behind.
TEST_F(UnitDisplayTest, AUnitPassedToASubroutineUsesItsOwnTemplateAndKeepsNoPlace) {
    auto unit = MakeUnit(UnitKind(kRackKind), 0, 0, "Param", -5);
    unit->SetOwningDocumentId(-3);
    NxDlgUnitDisplay* window = Open(*unit);
    EXPECT_EQ(window->GetTemplateId(), NxDlgUnitDisplay::kParameterTemplateId);
    EXPECT_TRUE(Control(*window, NxDlgUnitDisplay::kChartId)->isVisible());
    // Closing and deleting come before the position is read, so anything the window would save on
    // its way out has already been written by then.
    window->close();
    DeleteClosed();
    int left = 0, top = 0, right = 0, bottom = 0;
    // A separate dialog object looks up the "Unit Display" entry; false means that no position is
    // stored under that name.
    EXPECT_FALSE(NxLumenDialog(0, nullptr).ReadWindowPosition("Unit Display", &left, &top, &right, &bottom));
}

// ---- Tabs and pages ----

TEST_F(UnitDisplayTest, TabsFollowWhatTheUnitHas) {
    // The type allows 4 PID loops and 8 event/reactions. The PID and event/reaction tabs depend on
    // these limits, not on items being present, since this test adds neither a loop nor an
    // event/reaction.
    AddUnitType(kRackKind, 4, 8);
    auto rack = Rack(/*wide=*/false);
    rack->SetNumERs(8);
    NxDlgUnitDisplay* window = Open(*rack);
    // The three trailing spaces are part of each tab's text and the comparison is exact, so a
    // change of padding fails here.
    EXPECT_EQ(window->TabTexts(), (QStringList{"Channels [Detailed]   ", "Channels [Compact]   ",
                                               "PID Loops   ", "Event/Reactions   ", "Information   "}));

    // This kind calls its first tab "Points" where the rack says "Channels".
    auto points = MakeUnit(UnitKind(0x00000100u), 64, 16, "Older", 5);
    AddPoint(*points, 0, kDigitalInput, 500, "D");
    StoreUnit(*points);
    EXPECT_EQ(Open(*points)->TabTexts().front(), "Points [Detailed]   ");

    AddUnitType(0x00000200u, 2, 4);
    auto bare = MakeUnit(UnitKind(0x00000200u), 0, 0, "Bare", 6);
    bare->SetNumERs(4);
    StoreUnit(*bare);
    NxDlgUnitDisplay* noPoints = Open(*bare);
    EXPECT_EQ(noPoints->TabTexts(), (QStringList{"PID Loops   ", "Event/Reactions   ", "Information   "}));
    // Without channels both channel tabs are gone and the PID page moves to tab 0. A page's tab
    // index thus varies from unit to unit, which is why the tests go through TabOfPage() before
    // ChooseTab().
    EXPECT_EQ(noPoints->TabOfPage(NxDlgUnitDisplay::Page::kPidPage), 0);
}

// Changing the tab must do three things together: drop records queued for the old page, rebuild
// the columns and replace the section request. A record laid out for one page would otherwise be
// read as the next page's data.
TEST_F(UnitDisplayTest, AChangeOfTabRebuildsThePageAndWhatTheEngineReads) {
    NxDebugDude::SetEngineFirmwareA72OrLater(true);
    AddUnitType(kRackKind, 4, 0);
    auto rack = Rack(/*wide=*/false);
    NxDlgUnitDisplay* window = Open(*rack);
    EXPECT_EQ(window->BlockLength(), 12033);
    int32_t flags[kFlagCount] = {};
    window->GetSectionRequest(flags);
    // The digital points need flag 3, and the analog point on channel 64, in the first quarter,
    // needs flags 4 and 6.
    EXPECT_EQ(SetFlags(std::to_array(flags)), (std::vector<int>{kQuality32Flag, 3, 4, 6}))
        << "the Quality column reads area 12";

    // A record already on its way for the old page is dropped with the change.
    NxPostDebugEvent(window, WM_DEBUG_INSPECT_VALUES, Sectioned(-52), 0);
    window->ChooseTab(window->TabOfPage(NxDlgUnitDisplay::Page::kPidPage));
    // Forces delivery of any record event still queued for the window. Had the posted one
    // survived, its status -52 would have put the "not opened" text into the error field.
    QCoreApplication::sendPostedEvents(window, WM_DEBUG_INSPECT_VALUES);
    EXPECT_EQ(Field(window, NxDlgUnitDisplay::kErrorId), "") << "the queued record was freed unread";
    EXPECT_EQ(window->CurrentPage(), NxDlgUnitDisplay::Page::kPidPage);
    EXPECT_EQ(window->m_nInspectPage, 1);
    // The change of tab does not pause scanning, unlike an edit of the enable spin box.
    EXPECT_TRUE(window->IsScanning());
    // The same array is passed again with the channel page's flags still in it. The exact list
    // expected next shows that GetSectionRequest overwrites the whole array and clears old flags
    // rather than adding to them.
    window->GetSectionRequest(flags);
    EXPECT_EQ(SetFlags(std::to_array(flags)), (std::vector<int>{18, 19, 20}));
    EXPECT_EQ(Headers(window), (QStringList{"#", "Name", "Input", "Setpoint", "Output", "Mode"}));

    window->ChooseTab(window->TabOfPage(NxDlgUnitDisplay::Page::kInformationPage));
    window->GetSectionRequest(flags);
    EXPECT_EQ(SetFlags(std::to_array(flags)), (std::vector<int>{kInformationFlag}));
    EXPECT_EQ(window->m_nInspectPage, 3);
    // This page lists no points or loops, so there is nothing for View or Add Watch to act on.
    EXPECT_FALSE(Control(*window, NxDlgUnitDisplay::kViewId)->isEnabled());
    EXPECT_FALSE(Control(*window, NxDlgUnitDisplay::kAddWatchId)->isEnabled());
}

TEST_F(UnitDisplayTest, ChannelPagesShowModulesAndTheirPoints) {
    auto rack = Rack(/*wide=*/false);
    NxDlgUnitDisplay* window = Open(*rack);
    EXPECT_EQ(Headers(window),
              (QStringList{"Module", "Ch#", "Name", "Signal Type", "IVAL", "XVAL", "Quality"}));
    // Rows stand for points, not for channels or positions: two points on the first module and one
    // on the second make three.
    ASSERT_EQ(window->List()->GetItemCount(), 3);
    EXPECT_EQ(Cell(window, 0, 0), "[00] DI-64");
    // A blank cell holds a single space, not an empty string, so comparisons must use " ".
    EXPECT_EQ(Cell(window, 1, 0), " ") << "the second point of a module is no label row";
    EXPECT_EQ(Cell(window, 2, 0), "[01] AI-8");
    EXPECT_EQ(Cell(window, 1, 2), "Valve");
    EXPECT_EQ(Cell(window, 0, 3), "D Input");
    // No record is delivered in this test. The internal values start as "OFF" and "0.0000", while
    // the external value starts as dashes.
    EXPECT_EQ(Cell(window, 0, 4), "OFF");
    EXPECT_EQ(Colour(window, 0, 4), NxUnitValueTexts::kWhite);
    EXPECT_EQ(Cell(window, 2, 4), "0.0000");
    EXPECT_EQ(Cell(window, 2, 5), "----------") << "rack units show no XVAL before the first record";
    EXPECT_EQ(window->List()->GetModel()->Cell(0, 0)->image, 25) << "a newer digital input module";
    // The picture depends on the row's place in its module: the labelled first row has 25 and the
    // second row of the same module has 22.
    EXPECT_EQ(window->List()->GetModel()->Cell(1, 0)->image, 22);
    WriteSnapshot(window, "UnitDisplayDetailed");

    window->ChooseTab(window->TabOfPage(NxDlgUnitDisplay::Page::kCompactPage));
    // One label column and four channel columns.
    EXPECT_EQ(Headers(window).size(), 5) << "four channels per row";
    // The 64-channel module starts a row at channels 0 and 40; the analog module one at 64.
    EXPECT_EQ(window->ChannelRow(0), 0);
    // Only groups of four that hold a point get a row. Channel 40 belongs to group 40 / 4 = 10,
    // yet it comes second because groups 1 to 9 are empty.
    EXPECT_EQ(window->ChannelRow(40), 1);
    EXPECT_EQ(window->ChannelRow(64), 2);
    EXPECT_EQ(Cell(window, 2, 0), "[01] AI-8");
    EXPECT_TRUE(Control(*window, NxDlgUnitDisplay::kXvalsId)->isVisible());
    WriteSnapshot(window, "UnitDisplayCompact");
}

// Loops have a row for every number the type allows, used or not, while event/reactions have rows
// only for numbers in use. A row on the second page is therefore not the event/reaction's number.
TEST_F(UnitDisplayTest, PidAndEventReactionPagesListTheUnitsItems) {
    AddUnitType(kRackKind, 4, 8);
    auto rack = Rack(/*wide=*/false);
    rack->SetNumERs(8);
    rack->SetErAllowed(1);
    AddPidLoop(1, 1, 600, "Heater");
    // Loop 9 lies outside the 4 loops of the type, whose numbers run from 0 to 3.
    AddPidLoop(1, 9, 601, "OutOfRange");
    // Loop 1 is already taken by "Heater". The first one keeps the row.
    AddPidLoop(1, 1, 602, "Heater2");
    // Added after the two rejected loops, so that it would be missing if filling the page stopped
    // at the first bad one.
    AddPidLoop(1, 3, 603, "Cooler");
    AddEventReaction(1, 2, 700, "Alarm");
    AddEventReaction(1, 5, 701, "Trip");
    NxDlgUnitDisplay* window = Open(*rack, NxTypeMask(0, 0x204, 0, 0, 0));
    EXPECT_EQ(window->CurrentPage(), NxDlgUnitDisplay::Page::kPidPage);
    ASSERT_EQ(window->List()->GetItemCount(), 4);
    EXPECT_EQ(Cell(window, 0, 1), "Not Used");
    // An unused loop shows blanks, while a configured loop that has not been read yet shows
    // dashes.
    EXPECT_EQ(Cell(window, 0, 2), " ");
    EXPECT_EQ(Cell(window, 1, 1), "Heater");
    EXPECT_EQ(Cell(window, 1, 2), "----------");
    EXPECT_EQ(Cell(window, 3, 1), "Cooler") << "a bad or duplicate loop is skipped, the next still shown";
    WriteSnapshot(window, "UnitDisplayPidLoops");

    window->ChooseTab(window->TabOfPage(NxDlgUnitDisplay::Page::kEventReactionPage));
    ASSERT_EQ(window->List()->GetItemCount(), 2) << "only numbers with an event/reaction";
    // Event/reaction 2 is in row 0, with its number padded to two digits; number 5 follows in row
    // 1.
    EXPECT_EQ(Cell(window, 0, 0), "02");
    EXPECT_EQ(Cell(window, 1, 1), "Trip");
    WriteSnapshot(window, "UnitDisplayEventReactions");
}

// ---- The list ----

TEST_F(UnitDisplayTest, TheListShowsBadgesAndMovesItsCellCursor) {
    // The colours are laid out as 0x00BBGGRR. 0x00FFFF00 is blue 255, green 255 and red 0, and
    // 0x0080FFFF is blue 128, green 255 and red 255, which are the (0, 255, 255) and (255, 255,
    // 128) pixels checked further down.
    EXPECT_EQ(NxBoardListCtrl::BackgroundOf(NxUnitValueTexts::kWhite), 0x00000000);
    EXPECT_EQ(NxBoardListCtrl::BackgroundOf(NxUnitValueTexts::kNavy), 0x00FFFF00);
    EXPECT_EQ(NxBoardListCtrl::BackgroundOf(NxUnitValueTexts::kDark), 0x0080FFFF);
    // The dark text colour gets its background only at the cell stage; with cellStage false the
    // default is kept.
    EXPECT_EQ(NxBoardListCtrl::BackgroundOf(NxUnitValueTexts::kDark, /*cellStage=*/false), kDefaultColour);

    NxBoardListCtrl list;
    const QStringList headers{"Module", " ", " "};
    list.SetColumns(QRect(0, 0, 300, 100), &headers, true);
    // One colour per column, in the same order as the row's texts.
    const std::vector<NxCellColour> colours{0, NxUnitValueTexts::kWhite, NxUnitValueTexts::kNavy};
    list.InsertRowWithColors(0, {"[00] ", "OFF", "ON"}, false, 0, &colours, -1);
    const std::vector<NxCellColour> manual{0, NxUnitValueTexts::kDark, 0};
    list.InsertRowWithColors(1, {" ", "Manual", "x"}, false, 4, &manual, -1);
    // The list gets its size and is shown before the picture is taken, so that visualRect()
    // matches what was painted.
    list.resize(320, 120);
    list.show();
    const QImage picture = list.viewport()->grab().toImage();
    auto backgroundAt = [&](int row, int column) {
        const QRect cell = list.visualRect(list.GetModel()->index(row, column));
        // Samples close to the right edge, where the short texts used here leave the background
        // visible instead of a glyph.
        return QColor(picture.pixel(cell.right() - 2, cell.center().y()));
    };
    EXPECT_EQ(backgroundAt(0, 1), QColor(0, 0, 0));
    EXPECT_EQ(backgroundAt(0, 2), QColor(0, 255, 255));
    EXPECT_EQ(backgroundAt(1, 1), QColor(255, 255, 128));

    list.SetCompact(true);
    QSignalSpy moved(&list, &NxBoardListCtrl::CursorMoved);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(list.GetModel()->index(1, 0)).center());
    int row = -1, column = -1;
    list.GetSelectedCell(row, column);
    // The cursor starts at row 0, column 1. A click on the label column of row 1 changes neither
    // its row nor its column.
    EXPECT_EQ(std::make_pair(row, column), std::make_pair(0, 1)) << "the label column takes no cursor";
    EXPECT_EQ(moved.count(), 0);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(list.GetModel()->index(1, 2)).center());
    list.GetSelectedCell(row, column);
    EXPECT_EQ(std::make_pair(row, column), std::make_pair(1, 2));
    // The selected index is the row of the cell cursor.
    EXPECT_EQ(list.GetSelectedIndex(), 1);
    // The cursor is in the last row and last column, so neither key can move it.
    for (int key : {Qt::Key_Right, Qt::Key_Down})
        QTest::keyClick(&list, static_cast<Qt::Key>(key));
    QTest::keyClick(&list, Qt::Key_Left);
    // The first Left goes from column 2 to 1. This second one would enter the label column and is
    // refused.
    QTest::keyClick(&list, Qt::Key_Left);
    list.GetSelectedCell(row, column);
    EXPECT_EQ(std::make_pair(row, column), std::make_pair(1, 1));
    // The two notifications are the click on (1, 2) and the one Left that moved.
    EXPECT_EQ(moved.count(), 2) << "moves past the edges notify nothing";

    // A widget receives keyboard focus only in an active window, so the colours below mean nothing
    // if activation fails, and the test stops here.
    ASSERT_TRUE(ShowActive(&list));
    list.setFocus();
    QColor focused = QColor(
        list.viewport()->grab().toImage().pixel(list.visualRect(list.GetModel()->index(1, 1)).right() - 2,
                                                list.visualRect(list.GetModel()->index(1, 1)).center().y()));
    list.clearFocus();
    QColor unfocused = QColor(
        list.viewport()->grab().toImage().pixel(list.visualRect(list.GetModel()->index(1, 1)).right() - 2,
                                                list.visualRect(list.GetModel()->index(1, 1)).center().y()));
    // Cell (1, 1) also has the "Manual" badge. The cursor's colour covers it: the palette's button
    // colour without focus, a different one with focus.
    EXPECT_EQ(unfocused, list.palette().color(QPalette::Button));
    EXPECT_NE(focused, unfocused);
}

TEST_F(UnitDisplayTest, ADoubleClickOnACompactCellOpensThePointsView) {
    auto rack = Rack(/*wide=*/false);
    NxDlgUnitDisplay* window = Open(*rack);
    window->ChooseTab(window->TabOfPage(NxDlgUnitDisplay::Page::kCompactPage));
    NxBoardListCtrl* list = window->List();
    // Channel 0, the point "Pump", is the first cell of the first row.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->visualRect(list->GetModel()->index(0, 1)).center());
    // Collects the name from every open digital point window. Comparing the whole list shows that
    // exactly one window opened and that it belongs to the right point.
    std::vector<std::string> opened;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* view = dynamic_cast<NxDlgViewDigitalPoint*>(widget))
            opened.push_back(view->Item().GetName());
    EXPECT_EQ(opened, std::vector<std::string>{"Pump"});
}

// ---- Values ----

TEST_F(UnitDisplayTest, ARecordWritesOnlyWhatChanged) {
    // Follows one window through a series of records, each step depending on the state the
    // previous one left. The order matters: the error text set by one record is what a later
    // unknown code must leave alone.
    NxDebugDude::SetEngineFirmwareA72OrLater(true);
    auto rack = Rack(/*wide=*/true);
    NxDlgUnitDisplay* window = Open(*rack);
    EXPECT_EQ(window->BlockLength(), 12033);
    int32_t flags[kFlagCount] = {};
    window->GetSectionRequest(flags);

    // Builds a new record on each call, because Deliver takes ownership of the one it is given.
    auto record = [&](int16_t status, float level) {
        auto polled = Sectioned(status);
        NxSectionedUnitRecord& sectioned = *polled->SectionedRecord();
        // The record carries the same section flags as the window's current request.
        std::copy(std::begin(flags), std::end(flags), sectioned.flags);
        // Channel 40 of module 0 ON in its 64-bit external word; channel 64 (position 0 of
        // module 1, element 64 of area 103) at the level.
        uint64_t on = uint64_t{1} << 40;
        std::memcpy(sectioned.section102 + kUnitStatusBlockSize + 128, &on, sizeof on);
        // Each value is a 4-byte float, so channel 64 lies 4 * 64 = 256 bytes after the status
        // block. Area 103 feeds the external value and area 107 the internal one; both are in the
        // machine's own byte order, unlike the status area of the Information page.
        std::memcpy(sectioned.section4Or103 + kUnitStatusBlockSize + 4 * 64, &level, sizeof level);
        std::memcpy(sectioned.section6Or107 + kUnitStatusBlockSize + 4 * 64, &level, sizeof level);
        return polled;
    };
    Deliver(window, record(0, 2.5f));
    // Rows are looked up by channel, so the checks do not depend on how the page orders its rows.
    const int valve = window->ChannelRow(40);
    const int level = window->ChannelRow(64);
    EXPECT_EQ(Cell(window, valve, 5), "ON");
    EXPECT_EQ(Colour(window, valve, 5), NxUnitValueTexts::kNavy);
    // Only the external word was set, so the internal value stays OFF.
    EXPECT_EQ(Cell(window, valve, 4), "OFF");
    EXPECT_EQ(Cell(window, level, 5), "2.5");
    EXPECT_EQ(Field(window, NxDlgUnitDisplay::kErrorId), "None");
    EXPECT_EQ(Field(window, NxDlgUnitDisplay::kCommId), "Yes");
    EXPECT_EQ(Cell(window, valve, 6), "Good");

    // An equal record changes nothing but turns the icon; one changed value writes one cell.
    QSignalSpy written(window->List()->GetModel(), &QAbstractItemModel::dataChanged);
    const int icon = window->GetTitleIconId();
    Deliver(window, record(0, 2.5f));
    EXPECT_EQ(written.count(), 0);
    // The turning icon is the sign that records still arrive when no value changes.
    EXPECT_NE(window->GetTitleIconId(), icon);
    auto changed = record(0, 2.5f);
    const float xval = 7.25f;
    // Overwrites the external value only. The internal value stays at 2.5, so exactly one cell may
    // report a change.
    std::memcpy(changed->SectionedRecord()->section4Or103 + kUnitStatusBlockSize + 4 * 64, &xval,
                sizeof xval);
    Deliver(window, std::move(changed));
    EXPECT_EQ(written.count(), 1);
    EXPECT_EQ(Cell(window, level, 5), "7.25");

    // Not opened: the error on red, external values dashed, internal values live.
    Deliver(window, record(-52, 3.0f));
    EXPECT_EQ(Field(window, NxDlgUnitDisplay::kErrorId),
              "Communication from control engine to I/O unit not opened");
    EXPECT_EQ(Control(*window, NxDlgUnitDisplay::kErrorId)->palette().color(QPalette::Base),
              QColor(255, 0, 0));
    // Eight dashes mark an external value lost to a communication error; the ten dashes seen on
    // the other pages mean that nothing has been read yet.
    EXPECT_EQ(Cell(window, valve, 5), "--------");
    EXPECT_EQ(Cell(window, level, 5), "--------");
    // The internal value comes from the same failed record and still moves from 2.5 to 3, so an
    // error status must not make the window skip the whole record.
    EXPECT_EQ(Cell(window, level, 4), "3");
    WriteSnapshot(window, "UnitDisplayNotOpened");

    // An error code nobody knows keeps the last text.
    Deliver(window, record(-31999, 3.0f));
    EXPECT_EQ(Field(window, NxDlgUnitDisplay::kErrorId),
              "Communication from control engine to I/O unit not opened");

    // A record shorter than its kind blanks the page.
    Deliver(window, NxUnitPollRecord::Small(25));
    // Even the internal value, which the communication error left alone, is cleared.
    EXPECT_EQ(Cell(window, level, 4), " ");
}

TEST_F(UnitDisplayTest, A512ChannelUnitReadsItsFourChannelModulesFromTheMap) {
    // The list shows the module name only up to the colon, "DI-4".
    AddDigitalModule(20, "DI-4:four channels", 4);
    auto mapped = MakeUnit(UnitKind(0x00000100u), 512, 16, "Mapped", 2);
    // 512 channels over 16 positions gives 32 per position, so channel 33 is the second channel of
    // position 1.
    mapped->SetModuleSlot(1, kDigitalInput, 20);
    AddPoint(*mapped, 33, kDigitalInput, 200, "D33");
    StoreUnit(*mapped);
    NxDlgUnitDisplay* window = Open(*mapped);
    auto record = NxUnitPollRecord::Small(545);
    record->Header()->isStrategyItem = 1;
    // The offsets used below count from the end of the record header, not from the start of the
    // buffer.
    uint8_t* data = record->Bytes().size()
                        ? const_cast<uint8_t*>(record->Bytes().data()) + sizeof(NxUnitRecordHeader)
                        : nullptr;
    // The internal 64-bit map at 5: bit 5 is channel 33's.
    const uint64_t map = uint64_t{1} << 5;
    // The map packs 4 bits per position, so position 1, channel 1 is bit 1 * 4 + 1 = 5. The copy
    // goes through memcpy because offset 5 is not aligned for a 64-bit integer.
    std::memcpy(data + 5, &map, sizeof map);
    Deliver(window, std::move(record));
    // A negative row means that the channel has none; the test stops before using it as an index.
    ASSERT_GE(window->ChannelRow(33), 0);
    EXPECT_EQ(Cell(window, window->ChannelRow(33), 0), "[01] DI-4");
    EXPECT_EQ(Cell(window, window->ChannelRow(33), 4), "ON");
}

// Calls InformationValues directly on a hand-made status area, with no window. The leading length
// decides how much of the area counts: 400 covers the fields used here, 300 leaves out the later
// ones and 0 means that there is no data.
TEST_F(UnitDisplayTest, TheInformationPageShowsTheStatusArea) {
    using NxUnitValueTexts::InformationValues;
    uint8_t info[884] = {};
    const int32_t length = 400;
    // The length is in the machine's byte order, while the numbers after it are stored high byte
    // first.
    std::memcpy(info, &length, sizeof length);
    info[0x20] = 9; // firmware 9.x
    // Writes a float high byte first, with shifts of 24, 16, 8 and 0. 30.5 has the bits 0x41F40000
    // and is stored as 41 F4 00 00.
    auto bigFloat = [&](size_t offset, float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i)
            info[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(bits >> (24 - 8 * i));
    };
    bigFloat(0x144, 30.5f);
    bigFloat(0x148, 30.5f);
    auto values = InformationValues(info, /*rack=*/false, false);
    EXPECT_EQ(values[1].text, "30.500 ms between scans");
    EXPECT_EQ(values[1].colour, NxUnitValueTexts::kRed);
    // Both fields hold 30.5, yet the first is red and the second green, so each row is judged by
    // its own limits.
    EXPECT_EQ(values[2].colour, NxUnitValueTexts::kGreen);
    EXPECT_EQ(values[3].text, "0");
    // A negative time means that the scan is disabled and is not shown as a number.
    bigFloat(0x144, -1.0f);
    EXPECT_EQ(InformationValues(info, false, false)[1],
              (NxUnitValueTexts::ColouredText{"Disabled", NxUnitValueTexts::kOrange}));

    // The installed RAM is a 32-bit unsigned count, never printed negative.
    const std::vector<NxLumenString> labels = NxUnitValueTexts::InformationLabels(false);
    // Labels and values run in parallel, so the position of a label is the index of its value. The
    // search is exact, including the four leading spaces, and a label that is not found gives
    // labels.size(), which the assertion catches.
    const auto ram = static_cast<size_t>(
        std::find(labels.begin(), labels.end(), NxLumenString("    Installed RAM")) - labels.begin());
    ASSERT_LT(ram, labels.size());
    const uint8_t threeBillion[4] = {0xB2, 0xD0, 0x5E, 0x00}; // 3,000,000,000 big-endian
    std::memcpy(info + 0x2C, threeBillion, sizeof threeBillion);
    // 3,000,000,000 / 1,048,576 = 2861.02. Read as a signed number, the same bytes would give
    // about -1234.98 MB.
    EXPECT_EQ(InformationValues(info, false, false)[ram].text, "2861.02 MB");

    // A length of 300 ends before offset 0x144 = 324, so both scan times lie outside the area. The
    // bytes are still in the buffer, but they must be reported as not available rather than shown.
    const int32_t older = 300;
    std::memcpy(info, &older, sizeof older);
    values = InformationValues(info, false, false);
    EXPECT_EQ(values[1].text, "Not available with 7.1 or earlier firmware");
    EXPECT_EQ(values[2].text, "Not available with 7.1 or earlier firmware");
    EXPECT_EQ(values[3].text, "Not available with older firmware");
    EXPECT_EQ(values.back(),
              (NxUnitValueTexts::ColouredText{"Not available on this device", NxUnitValueTexts::kGrey}));

    const int32_t none = 0;
    std::memcpy(info, &none, sizeof none);
    for (const auto& value : InformationValues(info, false, false))
        EXPECT_EQ(value.text, " ");
}

// ---- Commands ----

TEST_F(UnitDisplayTest, TheEnableSpinPausesAndApplyWritesTheUnitsState) {
    // Covers the whole cycle of an edit: it pauses scanning and marks the field, and Apply sends
    // the command and resumes scanning.
    auto unit = MakeUnit(UnitKind(kRackKind), 0, 0, "Rack1", 1);
    unit->SetControllerPort(0); // a serial port
    StoreUnit(*unit);
    NxDlgUnitDisplay* window = Open(*unit);
    auto* spin = Control<QSpinBox>(*window, NxDlgUnitDisplay::kCommSpinId);
    auto* apply = Control<QPushButton>(*window, NxDlgUnitDisplay::kApplyId);
    EXPECT_EQ(Field(window, NxDlgUnitDisplay::kCommId), "No") << "until the first record";
    EXPECT_FALSE(apply->isEnabled());

    spin->stepUp();
    EXPECT_FALSE(window->IsScanning());
    EXPECT_EQ(window->windowTitle(), "\"Rack1\" (NOT SCANNING)");
    // The expected text is worked out from the spin box because the step's result depends on its
    // starting value; 1 stands for Yes.
    EXPECT_EQ(Field(window, NxDlgUnitDisplay::kCommId), spin->value() == 1 ? "Yes" : "No");
    // Magenta marks a state that has been edited but not yet sent.
    EXPECT_EQ(Control(*window, NxDlgUnitDisplay::kCommId)->palette().color(QPalette::Base),
              QColor(255, 0, 255));
    EXPECT_TRUE(apply->isEnabled());
    WriteSnapshot(window, "UnitDisplayEnableEdited");

    spin->setValue(1);
    // The engine's answers are set before the click, as the commands have already gone out when
    // click() returns. With an empty list the commands are accepted.
    Answer({});
    apply->click();
    // The port is configured before the unit is enabled; disabling, further down, sends its one
    // command alone.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"CONFIG_PORTS", "%Rack1 ENABLE"}));
    EXPECT_TRUE(window->IsScanning());
    EXPECT_FALSE(apply->isEnabled());

    spin->setValue(2);
    Answer({});
    apply->click();
    // The ENABLE from the first Apply is no longer in the list, so this checks the second click
    // alone.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"%Rack1 DISABLE"}));
}

TEST_F(UnitDisplayTest, StoreAndClearReportOnlyWhatTheEngineAccepted) {
    auto unit = MakeUnit(UnitKind(kRackKind), 0, 0, "Rack1", 1);
    StoreUnit(*unit);
    NxDlgUnitDisplay* window = Open(*unit);
    window->ChooseTab(window->TabOfPage(NxDlgUnitDisplay::Page::kInformationPage));
    Answer({});
    Control<QPushButton>(*window, NxDlgUnitDisplay::kStoreId)->click();
    // back() on an empty list is undefined, so the test stops here if no message was shown.
    ASSERT_FALSE(m_messages->Texts().empty());
    EXPECT_EQ(m_messages->Texts().back(), "Configuration stored to permanent storage successfully.");
    WriteSnapshot(window, "UnitDisplayInformation");

    // Remembers how many messages there were, so that the loop below looks only at those the clear
    // command adds.
    const size_t shown = m_messages->Texts().size();
    // The engine refuses the clear with -1. The test does not ask for a particular error message,
    // only that none of the new ones claims success.
    Answer({{"%Rack1 ClearIOEE", {-1, ""}}});
    Control<QPushButton>(*window, NxDlgUnitDisplay::kClearId)->click();
    for (size_t i = shown; i < m_messages->Texts().size(); ++i)
        EXPECT_EQ(m_messages->Texts()[i].find("Configuration cleared"), std::string::npos);
}

} // namespace
