// Live values of a watch window against the fake control engine: one value in flight per
// window, display formats, portion rows, rows out of sight, and the stop that drains.

#include "WatchTestSupport.h"

#include "debugger/engine/NxLivePollRecords.h"
#include "ui/watch/NxWatchValueText.h"

#include <set>

using namespace watchtest;

namespace {

// Plays the engine's side of the scan by hand to check which rows are read and what is shown. A
// value takes two steps: PollWatchDoc reads the row the view asks for and posts the answer, then
// sendPostedEvents lets the view show it and choose the next row. Between the two, IsScanReady is
// false and no further value is read for that window. ServeWatch joins both steps; tests that need
// the gap between them call the steps separately. Answer scripts the replies by command text.
class WatchLiveTest : public WatchTest {};

TEST_F(WatchLiveTest, AnEmptyWindowNeverRegisters) {
    NxWatchDoc* window = NewWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(View(*window).IsScanRegistered());
    // A scan row of -1 means that no row is waiting to be read.
    EXPECT_EQ(View(*window).GetScanRow(), -1);
    EXPECT_FALSE(window->HasScanRequest());
}

TEST_F(WatchLiveTest, OneValueIsInFlightAndTheNextRowFollowsItsAnswer) {
    Answer({{"^Count @@ .", {0, "255"}}, {"*Text PRINT$", {0, "A\tB"}}});
    NxWatchDoc* window = NewWindow();
    window->AddWatchItem(Row(kCount, IntegerKind()));
    NxWatchView& view = View(*window);
    ASSERT_TRUE(view.IsScanRegistered());
    EXPECT_EQ(view.GetScanRow(), 0);

    // Read, not yet shown: nothing more is read for this window.
    m_dude->PollWatchDoc(window, 1);
    EXPECT_FALSE(view.IsScanReady());
    // The second poll finds the first value still undelivered, so the list of commands must hold
    // one entry and not two.
    m_dude->PollWatchDoc(window, 1);
    EXPECT_EQ(Commands(), std::vector<std::string>{"^Count @@ ."});
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Cell(*window, 0, 2), "255");
    EXPECT_TRUE(view.IsScanReady());

    // A second row: the scan moves on to it, then back.
    window->AddWatchItem(Row(kText, StringKind()));
    EXPECT_EQ(view.GetScanRow(), 1);
    ASSERT_TRUE(ServeWatch(*window));
    // The tab in the reply is shown as a dot, so "A\tB" becomes "A.B".
    EXPECT_EQ(Cell(*window, 1, 2), "A.B");
    EXPECT_EQ(view.GetScanRow(), 0);
    // The two flags are combined, one for integers and one for strings. The cells are checked only
    // after each row has been read again.
    view.SetDisplayFormat(NxWatchFormat::kHexIntegers | NxWatchFormat::kHexStrings);
    ASSERT_TRUE(ServeWatch(*window));
    // 255 is FF in hexadecimal, padded to the eight digits of a 32-bit value.
    EXPECT_EQ(Cell(*window, 0, 2), "0x000000FF");
    ASSERT_TRUE(ServeWatch(*window));
    // Each byte gives two digits and a space, the last one included: A is 41, the tab 09 and B 42.
    EXPECT_EQ(Cell(*window, 1, 2), "41 09 42 ");
    view.SetDisplayFormat(NxWatchFormat::kBinaryIntegers);
    ASSERT_TRUE(ServeWatch(*window));
    EXPECT_EQ(Cell(*window, 0, 2), "00000000 00000000 00000000 11111111");
}

TEST_F(WatchLiveTest, AChartsStatusFillsItsPortionRows) {
    NxWatchDoc* window = NewWindow();
    window->AddWatchItem(Collapsed(kPump, NxWatchKinds::Chart(), 15));
    View(*window).ToggleExpansion(0);
    // The status is a decimal number made of bits. 1 is Running; adding 2 gives Suspended, adding
    // 32 gives Pending, and adding 4 leaves it Running but turns Step On.
    const struct {
        const char* status;
        const char* shown;
        const char* mode;
    } cases[] = {{"3", "Suspended", "Step Off"},
                 {"33", "Pending", "Step Off"},
                 {"0", "Stopped", "Step Off"},
                 {"1", "Running", "Step Off"},
                 {"5", "Running", "Step On"}};
    for (const auto& c : cases) {
        Answer({{"&Pump ?BITSTAT .", {0, c.status}}});
        // One served value is enough for all the portion rows, because they are filled from the
        // single status read for their parent.
        ASSERT_TRUE(ServeWatch(*window)) << c.status;
        EXPECT_EQ(Cell(*window, 1, 2), c.shown) << c.status;
        EXPECT_EQ(Cell(*window, 2, 2), c.mode) << c.status;
        EXPECT_EQ(Cell(*window, 3, 2), "Break Off") << c.status;
    }
    WriteSnapshot(&View(*window), "NxWatchView-chart");
}

TEST_F(WatchLiveTest, RowsOutOfSightAreNotRead) {
    NxWatchDoc* window = NewWindow();
    for (int row = 0; row < 60; ++row)
        window->AddWatchItem(Row(kLevel, FloatKind()));
    NxWatchView& view = View(*window);
    QCoreApplication::processEvents();
    const int perPage = view.List().RowsPerPage();
    ASSERT_GT(perPage, 0);
    // Some of the 60 rows must be out of sight, or the check at the end would prove nothing.
    ASSERT_LT(perPage + 1, 60);
    std::vector<int> read;
    // 80 turns exceed the 60 rows, so a scan that wrongly visited every row would have time to
    // reach the last ones.
    for (int turn = 0; turn < 80; ++turn) {
        read.push_back(view.GetScanRow());
        ServeWatch(*window);
    }
    EXPECT_LE(*std::max_element(read.begin(), read.end()), view.List().TopVisibleRow() + perPage);
}

// Rows read wherever they are (a watch mask above 1) are read out of sight too, at the place
// they moved to when rows were inserted or removed before them; other rows out of sight are not.
TEST_F(WatchLiveTest, RowsWatchedAnywhereAreReadWhereverTheyMoved) {
    Answer({{"^Level @@ F.", {0, "1.5"}}, {"&Pump ?BITSTAT .", {0, "1"}}});
    NxWatchDoc* window = NewWindow();
    window->AddWatchItem(Row(kLevel, FloatKind()));
    window->AddWatchItem(Collapsed(kPump, NxWatchKinds::Chart(), 15));
    // Only rows 40 and 55 get mask 2; the others keep 1 and are read only while in sight.
    for (int row = 2; row < 60; ++row)
        window->AddWatchItem(Row(kLevel, FloatKind(), row == 40 || row == 55 ? 2 : 1));
    NxWatchView& view = View(*window);
    QCoreApplication::processEvents();
    const int perPage = view.List().RowsPerPage();
    ASSERT_GT(perPage, 0);
    ASSERT_LT(perPage + 1, 40);
    const struct {
        const char* what;
        bool expand;
    } stages[] = {{"the chart's portion rows inserted before them", true},
                  {"the portion rows removed again", false}};
    for (const auto& stage : stages) {
        SCOPED_TRACE(stage.what);
        view.ToggleExpansion(1);
        // Expanding the chart with mask 15 adds its four portion rows, so row 40 moves to 44 and
        // row 55 to 59. After the collapse the shift is 0 again.
        const int shift = view.Model().rowCount() - 60;
        ASSERT_EQ(shift > 0, stage.expand);
        std::set<int> read;
        // One round covers at most the perPage + 1 rows in sight and the two watched anywhere, so
        // this allows about three full rounds.
        for (int turn = 0; turn < 3 * (perPage + 4); ++turn) {
            read.insert(view.GetScanRow());
            ServeWatch(*window);
        }
        EXPECT_TRUE(read.count(40 + shift));
        EXPECT_TRUE(read.count(55 + shift));
        // With the two special rows taken out, the largest row left in the ordered set must be one
        // in sight.
        read.erase(40 + shift);
        read.erase(55 + shift);
        EXPECT_LE(*read.rbegin(), view.List().TopVisibleRow() + perPage);
    }
}

TEST_F(WatchLiveTest, StoppingDrainsTheValueInFlightAndEditingWhileScanningIsSafe) {
    Answer({{"^Count @@ .", {0, "7"}}});
    NxWatchDoc* window = NewWindow();
    window->AddWatchItem(Row(kCount, IntegerKind()));
    window->AddWatchItem(Row(kLevel, FloatKind()));
    window->AddWatchItem(Row(kCount, IntegerKind()));
    NxWatchView& view = View(*window);
    // A value posted, then the rows change under it: the value is freed unread.
    m_dude->PollWatchDoc(window, 1);
    window->DeleteRow(0);
    QCoreApplication::sendPostedEvents();
    // Level has moved up to row 0. The 7 read for the deleted Count row must not appear in its
    // cell.
    EXPECT_EQ(Cell(*window, 0, 2), "");
    view.SortByColumn(0);
    m_dude->PollWatchDoc(window, 1);
    // The stop falls between the poll and the delivery, so the event is delivered to a view that
    // no longer scans and must not make it ready again.
    view.StopScanning();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(view.IsScanRegistered());
    EXPECT_FALSE(view.IsScanReady());
}

TEST_F(WatchLiveTest, AnItemNameThatIsNotValidIsNeverSent) {
    NxWatchDoc* window = NewWindow();
    auto row = Row(99, IntegerKind());
    row->m_strName = "Bad Name";
    // Id 99 belongs to no item and this flag is cleared, so the row has only its name to go by,
    // and that name contains a space.
    row->m_bIsLumenItem = 0;
    window->AddWatchItem(std::move(row));
    EXPECT_FALSE(window->HasScanRequest());
    m_dude->PollWatchDoc(window, 1);
    EXPECT_TRUE(Commands().empty());
}

} // namespace
