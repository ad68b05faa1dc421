// View I/O Units: one row per unit, refreshed unit after unit from the engine's records, the
// row read last marked, the states of older and newer units, and double-clicks that open the
// units' own inspection windows; the tree's I/O Units folder opens it in Debug mode.

#include "UnitDisplayTestSupport.h"

#include "core/uihooks/IoUiHooks.h"
#include "ui/controls/NxListViewControl.h"
#include "ui/inspect/NxDlgUnitDisplay.h"
#include "ui/inspect/NxDlgViewUnits.h"

namespace {

class ViewUnitsTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        // An older unit on serial port 0 at address 7, a newer unit with two addresses on the
        // Ethernet port 8, and a newer one with one address.
        auto older = MakeUnit(UnitKind(0x00000002u), 0, 0, "Old1", 1);
        older->SetControllerPort(0);
        older->SetAddress(7);
        StoreUnit(*older);
        auto twin = MakeUnit(UnitKind(0x04000000u), 0, 0, "Twin", 2);
        twin->SetControllerPort(8);
        twin->SetHostname("10.0.0.2");
        // The backup address is what separates this unit from "Single": column 6 shows it and
        // column 7 shows its state, while both cells stay " " for a unit without one.
        twin->SetBackupHostname("10.0.0.3");
        StoreUnit(*twin);
        auto single = MakeUnit(UnitKind(0x04000000u), 0, 0, "Single", 3);
        single->SetControllerPort(8);
        single->SetHostname("10.0.0.4");
        StoreUnit(*single);
        NxDebugDude::SetEngineFirmwareA72OrLater(true);
    }
    NxDlgViewUnits* Open() {
        auto* window = new NxDlgViewUnits();
        window->show();
        return window;
    }
    static QString Cell(NxDlgViewUnits* window, int row, int column) {
        return window->List()->GetModel()->Cell(row, column)->text;
    }
    static NxCellColour Colour(NxDlgViewUnits* window, int row, int column) {
        return window->List()->GetModel()->Cell(row, column)->textColour;
    }
    // The marker lives in the image of column 0, so this tells whether a row is the one read last.
    static int Image(NxDlgViewUnits* window, int row) {
        return window->List()->GetModel()->Cell(row, 0)->image;
    }
    // The row of a unit (the rows follow the database's order of the names).
    static int RowOf(NxDlgViewUnits* window, int id) {
        // Column 0's item parameter holds the unit's id, so the lookup works whatever order the
        // names sort in. An id that is not listed gives -1, which the callers pass on unchecked as
        // a row, so they must ask only for stored units.
        for (int row = 0; row < window->List()->GetItemCount(); ++row)
            if (window->List()->GetItemParam(row, 0) == id)
                return row;
        return -1;
    }
    // The record of the current unit: the small record of the older unit, else a sectioned one.
    static std::unique_ptr<NxUnitPollRecord> RecordFor(NxDlgViewUnits* window, int16_t status, bool comm,
                                                       uint8_t enables = 0, uint8_t active = 0) {
        // Id 1 is "Old1", the only older unit in the fixture. Its record has no place for the
        // enables and active bytes, so those arguments are ignored for it.
        if (window->CurrentUnitId() == 1) {
            auto record = NxUnitPollRecord::Small(kUnitDataF1b);
            // Bytes() gives a read-only view, hence the cast. The unit's data starts right after
            // the header, with the 16-bit status in bytes 0 and 1 and the communication flag in
            // byte 2.
            auto* data = const_cast<uint8_t*>(record->Bytes().data()) + sizeof(NxUnitRecordHeader);
            std::memcpy(data, &status, sizeof status);
            data[2] = comm;
            record->Header()->isStrategyItem = 1;
            return record;
        }
        auto record = Sectioned(status, 0x0A020000, comm);
        record->SectionedRecord()->status.bytes[1] = enables;
        record->SectionedRecord()->status.bytes[2] = active;
        return record;
    }
};

TEST_F(ViewUnitsTest, RowsRefreshInTurnAndTheRowReadLastIsMarked) {
    NxDlgViewUnits* window = Open();
    EXPECT_EQ(window->windowTitle(), "View I/O Units");
    ASSERT_EQ(window->List()->GetItemCount(), 3);
    const int older = RowOf(window, 1), twin = RowOf(window, 2), single = RowOf(window, 3);
    EXPECT_EQ(Cell(window, older, 4), "Serial 7");
    EXPECT_EQ(Cell(window, older, 6), " ");
    EXPECT_EQ(Cell(window, twin, 4), "10.0.0.2");
    EXPECT_EQ(Cell(window, twin, 6), "10.0.0.3");
    EXPECT_EQ(Cell(window, older, 2), "Disabled");
    EXPECT_EQ(Colour(window, older, 2), 0x000000FF);
    // The mask already has the older unit's kind, because that unit is the first one to be read.
    EXPECT_EQ(window->m_InspectMask, UnitKind(0x00000002u));

    for (int turn = 0; turn < 3; ++turn) {
        // The id has to be taken before the delivery, since a delivered record moves the window on
        // to the next unit.
        const int id = window->CurrentUnitId();
        // Enables 3 sets the two lowest bits and active 0 leaves both clear, so the newer units
        // read "Enabled" in column 5 and not "Active", and the twin's second address reads
        // "Enabled" in column 7.
        Deliver(window, RecordFor(window, 0, true, 3, 0));
        const int row = RowOf(window, id);
        EXPECT_EQ(Image(window, row), NxDlgViewUnits::kReadLastImage) << turn;
        // Checking the other rows as well proves that the earlier marker was taken away, and not
        // merely that a new one was set.
        for (int other = 0; other < 3; ++other)
            if (other != row) {
                EXPECT_EQ(Image(window, other), NxDlgViewUnits::kRowImage) << turn;
            }
        EXPECT_EQ(Cell(window, row, 2), "Enabled");
        EXPECT_EQ(Colour(window, row, 2), 0x00008000);
    }
    EXPECT_EQ(window->CurrentUnitId(), 1) << "after the last unit the first again";
    EXPECT_EQ(Cell(window, older, 5), "Active");
    EXPECT_EQ(Colour(window, older, 5), 0x00FF0000);
    EXPECT_EQ(Cell(window, twin, 5), "Enabled");
    EXPECT_EQ(Colour(window, twin, 5), 0x00008000);
    EXPECT_EQ(Cell(window, twin, 7), "Enabled") << "a secondary address shows its state";
    EXPECT_EQ(Cell(window, single, 7), " ");
    EXPECT_NE(Cell(window, twin, 1), " ") << "the first record of a unit writes its version";
    WriteSnapshot(window, "ViewUnits");
}

TEST_F(ViewUnitsTest, TheRowReadLastShowsAMarkerThatMovesOn) {
    NxDlgViewUnits* window = Open();
    NxListViewControl* list = window->List();
    // What the row shows before its name: the row's picture.
    auto picture = [&](int row) {
        const QRect cell = list->visualRect(list->GetModel()->index(row, 0));
        return list->viewport()
            ->grab(QRect(cell.topLeft(), QSize(cell.height() + 8, cell.height())))
            .toImage();
    };
    // These reference pictures must be taken before the first delivery, while no row is marked
    // yet.
    std::vector<QImage> unmarked;
    for (int row = 0; row < 3; ++row)
        unmarked.push_back(picture(row));
    int previous = -1;
    // Four turns over three units read 1, 2, 3 and 1 again, so the step from the last unit back to
    // the first is covered too.
    for (int turn = 0; turn < 4; ++turn) {
        const int row = RowOf(window, window->CurrentUnitId());
        Deliver(window, RecordFor(window, 0, true));
        EXPECT_NE(picture(row), unmarked[static_cast<size_t>(row)]) << turn;
        if (previous >= 0 && previous != row) {
            EXPECT_EQ(picture(previous), unmarked[static_cast<size_t>(previous)]) << turn;
        }
        previous = row;
    }
    WriteSnapshot(window, "ViewUnitsMarker");
    // The unmarked picture is one: without it the row looks otherwise.
    const int other = previous == 0 ? 1 : 0;
    list->GetModel()->Cell(other, 0)->image = -1;
    // The cell was changed behind the view's back, so the model has to announce it before the row
    // is grabbed again.
    list->GetModel()->CellChanged(other, 0);
    EXPECT_NE(picture(other), unmarked[static_cast<size_t>(other)]);
}

TEST_F(ViewUnitsTest, TheLastErrorGoesBackToNone) {
    NxDlgViewUnits* window = Open();
    const int older = RowOf(window, 1);
    Deliver(window, RecordFor(window, -93, true));
    EXPECT_EQ(Cell(window, older, 3), "-93");
    // Three good records are needed: the first two go to units 2 and 3, and only the third reaches
    // unit 1 again and clears its -93.
    Deliver(window, RecordFor(window, 0, true));
    Deliver(window, RecordFor(window, 0, true));
    Deliver(window, RecordFor(window, 0, true));
    EXPECT_EQ(Cell(window, older, 3), "none");
}

TEST_F(ViewUnitsTest, ADoubleClickOpensTheUnitsInspection) {
    NxDlgViewUnits* window = Open();
    window->List()->SelectRow(1);
    window->OnListDblClk();
    // The second double-click on the same row must open another window and not bring the first one
    // forward, hence the count of 2 below.
    window->OnListDblClk();
    int opened = 0;
    // This counts every visible unit window of the application, so a window left open by anything
    // else would spoil the result.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* unit = dynamic_cast<NxDlgUnitDisplay*>(top); unit && unit->isVisible())
            ++opened;
    EXPECT_EQ(opened, 2);
}

TEST_F(ViewUnitsTest, TheProgramsIoHooksOpenBothWindows) {
    IoUiHooks& hooks = m_app.GetUiHooks().Io();
    EXPECT_TRUE(hooks.OpenViewUnits());
    std::unique_ptr<NxLumenItem> unit;
    // Id 2 is the "Twin" unit stored in SetUp. The cast below relies on the found item being an
    // I/O unit.
    Db().FindItemById(unit, 2, NxTypeMask(0, 0, 0xFFFF733F, 0, 7), NxScopeStrategy, -1);
    ASSERT_TRUE(unit);
    EXPECT_NE(hooks.OpenUnitDisplay(static_cast<NxIoUnit&>(*unit), NxTypeMask(), 0), nullptr);
}

} // namespace
