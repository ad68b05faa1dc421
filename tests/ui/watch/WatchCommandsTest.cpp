// Dropping items and entries on a watch window, the scrolling while a drag rests over it, and the
// row commands of menu 139.

#include "WatchTestSupport.h"

#include "core/NxCommandIds.h"
#include "fakes/NxManualClock.h"
#include "ui/watch/NxStrategyItemPayload.h"
#include "ui/watch/NxWatchDragScroll.h"

#include <QMenu>
#include <QMimeData>

#include <functional>

using namespace watchtest;

namespace {

// Sends drops, drags, clicks and commands to a watch view and checks the rows that result in its
// document. Dragged builds the mime data of a strategy item, and TakeDrop either adds a row from
// it or asks for the add dialog, whose requests the recording hooks keep. Rows are addressed by
// their current index, so each expansion, deletion or move shifts the numbers used after it. Tests
// that measure the list process pending events first, because positions and page size depend on a
// finished layout.
class WatchCommandsTest : public WatchTest {
protected:
    void SetUp() override {
        WatchTest::SetUp();
        m_hooks = &m_app.GetUiHooks().SetDebug(std::make_unique<RecordingDebugHooks>());
    }
    std::unique_ptr<QMimeData> Dragged(int id, const NxTypeMask& mask) {
        std::unique_ptr<NxLumenItem> item;
        Db().FindItemById(item, id, mask, NxScopeStrategy, -1);
        EXPECT_NE(item, nullptr);
        auto data = std::make_unique<QMimeData>();
        // The payload is not the item itself but an encoded record of it, made with its scope and
        // the path of the open strategy.
        data->setData(QString::fromLatin1(kStrategyItemMimeType),
                      NxEncodeStrategyItem(NxRecordOfItem(*item, NxScopeStrategy, -1,
                                                          m_app.m_Strategy.GetStrategyPath())));
        return data;
    }
    RecordingDebugHooks* m_hooks = nullptr;
};

TEST_F(WatchCommandsTest, AFloatIsAppendedOrInsertedBeforeTheSelectedRowAndRead) {
    NxWatchDoc* window = NewWindow();
    NxWatchView& view = View(*window);
    ASSERT_TRUE(view.TakeDrop(*Dragged(kLevel, FloatKind()), false));
    // The dropped row is selected; without a selection the next one goes to the end.
    EXPECT_EQ(view.SelectedRow(), 0);
    view.List().clearSelection();
    ASSERT_TRUE(view.TakeDrop(*Dragged(kCount, IntegerKind()), false));
    EXPECT_EQ(Names(*window), (std::vector<std::string>{"Level", "Count"}));
    EXPECT_TRUE(view.IsScanRegistered());
    EXPECT_EQ(window->Items()[0]->m_bHasValueToScan, 1);

    // Row 1 is Count, so the dropped Text takes index 1 and pushes Count to 2. The selection then
    // stays on the new row.
    view.SelectRow(1);
    ASSERT_TRUE(view.TakeDrop(*Dragged(kText, StringKind()), false));
    EXPECT_EQ(Names(*window), (std::vector<std::string>{"Level", "Text", "Count"}));
    EXPECT_EQ(view.SelectedRow(), 1);
    EXPECT_TRUE(window->IsModified());

    // A table arrives collapsed over all its elements; a foreign payload is refused.
    ASSERT_TRUE(view.TakeDrop(*Dragged(kTemps, FloatTableKind()), false));
    // Text at row 1 was still selected, so the table went in before it and is now row 1.
    EXPECT_EQ(window->Items()[1]->m_nTableLastIndex, 9);
    QMimeData foreign;
    // The mime type is the right one, so the refusal has to come from reading the two bytes, which
    // do not form an item record.
    foreign.setData(QString::fromLatin1(kStrategyItemMimeType), QByteArray("\x01\x02", 2));
    EXPECT_FALSE(view.TakeDrop(foreign, false));
}

TEST_F(WatchCommandsTest, ADragRestingOnAnEdgeRowScrollsOneRowAPause) {
    NxWatchDoc* window = NewWindow();
    for (int row = 0; row < 60; ++row)
        window->AddWatchItem(Row(kLevel, FloatKind()));
    NxWatchView& view = View(*window);
    NxManualClock clock;
    // With a manual clock the pause passes only when the test calls Sleep, and Tick stands for the
    // timer firing.
    view.DragScroll().SetClock(clock);
    NxWatchListCtrl& list = view.List();
    QCoreApplication::processEvents();
    const int page = list.RowsPerPage();
    // More than two rows are needed so that place 1 lies inside the page, away from both edges;
    // fewer than 50 leaves enough of the 60 rows below to scroll to.
    ASSERT_GT(page, 2);
    ASSERT_LT(page, 50);
    // The drag rests on the row now at the place "place" of the page (what the view's drag-move
    // handler does with a strategy item's drag).
    const auto hover = [&](int place) {
        // The place counts from the row now on top, so the same place means another row after each
        // scroll.
        const QRect rect = list.visualRect(view.Model().index(list.TopVisibleRow() + place, 0));
        view.HoverDrag(rect.center());
    };

    // The last fully visible row: the row below comes into sight at once, the next only after
    // the pause, brought by the timer while the drag stands still.
    hover(page - 1);
    // With a page of 10, the drag rests on row 9: the top moves from 0 to 1 and row 9 is selected.
    EXPECT_EQ(list.TopVisibleRow(), 1);
    EXPECT_EQ(view.SelectedRow(), page - 1);
    EXPECT_TRUE(view.DragScroll().IsRunning());
    view.DragScroll().Tick();
    EXPECT_EQ(list.TopVisibleRow(), 1) << "within the pause";
    clock.Sleep(NxWatchDragScroll::kPauseMs);
    view.DragScroll().Tick();
    EXPECT_EQ(list.TopVisibleRow(), 2);
    // Continuing with a page of 10: after the first scroll the resting pointer is over row 10, so
    // that row is selected as the top moves on to 2.
    EXPECT_EQ(view.SelectedRow(), page) << "the row under the resting pointer before the step";

    // A row inside the page stops it; the top visible row scrolls back up.
    hover(1);
    EXPECT_FALSE(view.DragScroll().IsRunning());
    hover(0);
    EXPECT_EQ(list.TopVisibleRow(), 1);
    // The arguments are the row under the pointer, the first and last rows in sight and the row
    // count; -1 means there is nothing to scroll to.
    EXPECT_EQ(NxWatchDragScroll::RowToShow(0, 0, 9, 60), -1) << "nothing above row 0";
    EXPECT_EQ(NxWatchDragScroll::RowToShow(59, 50, 59, 60), -1) << "nothing below the last row";
}

// The in-sight rule answers from the scroll bar without laying the rows out; after each change
// of the rows it must still name the rows the laid-out list shows.
TEST_F(WatchCommandsTest, TheRowsInSightAgreeWithTheLaidOutList) {
    NxWatchDoc* window = NewWindow();
    for (int row = 0; row < 60; ++row)
        window->AddWatchItem(Row(kLevel, FloatKind()));
    NxWatchView& view = View(*window);
    NxWatchListCtrl& list = view.List();
    const auto laidOut = [&] {
        // Pending events are processed first so that the list has laid itself out. indexAt gives
        // row -1 where there is no row, which max turns into 0. The integer division counts only
        // whole rows: a viewport of 205 with rows of 20 shows 10.
        QCoreApplication::processEvents();
        return std::pair(std::max(list.indexAt(QPoint(1, 1)).row(), 0),
                         list.viewport()->height() / list.visualRect(view.Model().index(0, 0)).height());
    };
    struct Case {
        const char* change;
        std::function<void()> run;
    };
    // The changes build on one another: each case starts from the rows and scroll position the one
    // before left.
    const Case cases[] = {
        {"scrolled to row 30", [&] { list.scrollTo(view.Model().index(59, 0), QAbstractItemView::PositionAtTop);
                                     list.scrollTo(view.Model().index(30, 0), QAbstractItemView::PositionAtTop); }},
        {"rows appended", [&] { for (int row = 0; row < 5; ++row) window->AddWatchItem(Row(kCount, IntegerKind())); }},
        {"a row expanded", [&] { window->AddWatchItem(Row(kTemps, FloatTableKind()));
                                 // The table was appended just before, so it is the last row, at
                                 // size minus one.
                                 view.ToggleExpansion(static_cast<int>(window->Items().size()) - 1); }},
        {"sorted", [&] { view.SortByColumn(0); }},
        {"the row on top deleted", [&] { view.SelectRow(list.TopVisibleRow());
                                         view.RunCommand(NxCommandId::kWatchDelete); }},
        {"all but 35 rows gone", [&] { window->Items().resize(35);
                                       // Resizing the item vector goes past the document's own
                                       // methods, so the views have to be told of the change.
                                       window->UpdateAllViews(nullptr); }},
        {"all but three rows gone", [&] { window->Items().resize(3);
                                          window->UpdateAllViews(nullptr); }},
    };
    for (const Case& c : cases) {
        c.run();
        // These answers must be taken before laidOut runs, as it completes the layout and would
        // hide a wrong early answer. They are asked for once more afterwards and must not have
        // changed.
        const std::pair asked(list.TopVisibleRow(), list.RowsPerPage());
        EXPECT_EQ(asked, laidOut()) << c.change;
        EXPECT_EQ(asked, std::pair(list.TopVisibleRow(), list.RowsPerPage())) << c.change << ", laid out";
    }
}

// A loop has several portions, so the drop goes to the add dialog with the target window's name
// filled in. The recorder adds no row, which leaves the document empty, as a cancelled dialog
// would.
TEST_F(WatchCommandsTest, APidLoopAsksTheAddWatchEntryDialogAndCancelAddsNothing) {
    NxWatchDoc* window = NewWindow();
    ASSERT_TRUE(View(*window).TakeDrop(*Dragged(kLoop, NxTypeMask(0, 0x200, 0, 0, 0)), false));
    ASSERT_EQ(m_hooks->m_runs.size(), 1u);
    EXPECT_EQ(m_hooks->m_runs[0].item, "Loop");
    EXPECT_EQ(m_hooks->m_runs[0].window, "Tank");
    EXPECT_EQ(m_hooks->m_runs[0].position, -1);
    EXPECT_TRUE(window->Items().empty());
}

TEST_F(WatchCommandsTest, AnEntryDroppedOnAnotherWindowIsClonedExpandedAgain) {
    NxWatchDoc* source = NewWindow("A.wth");
    NxWatchDoc* target = NewWindow("B.wth");
    source->AddWatchItem(Collapsed(kPump, NxWatchKinds::Chart(), 3));
    View(*source).ToggleExpansion(0);
    NxArchive archive;
    // Only the chart's parent row is written, without the rows of its portions. The target still
    // shows Status and Mode, so the drop has to expand the entry anew, and the source keeps its
    // own rows.
    archive.WriteObject(source->Items()[0].get());
    QMimeData data;
    data.setData(QString::fromLatin1(NxWatchView::kWatchItemMimeType),
                 QByteArray(reinterpret_cast<const char*>(archive.GetBuffer().data()),
                            static_cast<qsizetype>(archive.GetBuffer().size())));
    ASSERT_TRUE(View(*target).TakeDrop(data, true));
    EXPECT_EQ(Names(*target), (std::vector<std::string>{"Pump", "Status", "Mode"}));
    EXPECT_EQ(Names(*source), (std::vector<std::string>{"Pump", "Status", "Mode"}));
}

TEST_F(WatchCommandsTest, DeletingPortionRowsClearsTheirBitsAndTheOnlyOneTakesItsParent) {
    NxWatchDoc* window = NewWindow();
    window->AddWatchItem(Collapsed(kLoop, NxTypeMask(0, 0x200, 0, 0, 0), 1 | 2 | 4));
    window->AddWatchItem(Collapsed(kPump, NxWatchKinds::Chart(), 2));
    View(*window).ToggleExpansion(0);
    // Expanding Loop put its three portions in rows 1 to 3, which moved Pump from row 1 to row 4.
    View(*window).ToggleExpansion(4);
    ASSERT_EQ(Names(*window), (std::vector<std::string>{"Loop", "Input", "Output", "Setpoint", "Pump", "Mode"}));

    window->DeleteRow(3); // the last of three: the second takes the corner
    // Setpoint's bit, 4, is gone: 7 becomes 3. Deleting Input next takes away 1 and leaves 2.
    EXPECT_EQ(window->Items()[0]->m_uWatchMask, 3u);
    EXPECT_EQ(window->Items()[2]->m_arrTreeGlyphs[0], NxWatchGlyph::kCorner);
    window->DeleteRow(1);
    EXPECT_EQ(Names(*window), (std::vector<std::string>{"Loop", "Output", "Pump", "Mode"}));
    EXPECT_EQ(window->Items()[0]->m_uWatchMask, 2u);
    // The rows are now Loop, Output, Pump and Mode, so row 3 is Mode. With its last portion gone,
    // Pump is removed too.
    window->DeleteRow(3); // the only portion of Pump
    EXPECT_EQ(Names(*window), (std::vector<std::string>{"Loop", "Output"}));
}

TEST_F(WatchCommandsTest, MoveUpAndDownFollowTheirRulesAndMenu139OffersThem) {
    NxWatchDoc* window = NewWindow();
    window->AddWatchItem(Row(kLevel, FloatKind()));
    window->AddWatchItem(Collapsed(kPump, NxWatchKinds::Chart(), 3));
    window->AddWatchItem(Row(kCount, IntegerKind()));
    NxWatchView& view = View(*window);
    view.ToggleExpansion(1);
    const struct {
        int row;
        bool up;
        bool down;
        bool erase;
    } cases[] = {{0, false, true, true}, {1, true, true, true}, {2, false, false, true}, {4, true, false, true}};
    for (const auto& c : cases) {
        view.SelectRow(c.row);
        EXPECT_EQ(view.IsCommandEnabled(NxCommandId::kWatchMoveUp), c.up) << c.row;
        EXPECT_EQ(view.IsCommandEnabled(NxCommandId::kWatchMoveDown), c.down) << c.row;
        EXPECT_EQ(view.IsCommandEnabled(NxCommandId::kWatchDelete), c.erase) << c.row;
    }
    view.SelectRow(0);
    view.RunCommand(NxCommandId::kWatchMoveDown);
    // Level passes the whole expanded block in one step, from row 0 to row 3, and the selection
    // goes with it. Moving up takes it back over the same block.
    EXPECT_EQ(Names(*window), (std::vector<std::string>{"Pump", "Status", "Mode", "Level", "Count"}));
    EXPECT_EQ(view.SelectedRow(), 3);
    view.RunCommand(NxCommandId::kWatchMoveUp);
    EXPECT_EQ(Names(*window), (std::vector<std::string>{"Level", "Pump", "Status", "Mode", "Count"}));

    const QRect second = view.List().visualRect(view.Model().index(1, 0));
    // visualRect answers in the coordinates of the list's viewport while the menu takes a point of
    // the view, hence the mapping. Asking for the menu also selects the row under the point, which
    // the last check relies on.
    std::unique_ptr<QMenu> menu(view.MakeContextMenu(view.List().viewport()->mapTo(&view, second.center())));
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts, (QStringList{"Inspect", "-", "Delete", "-", "Move Up", "Move Down"}));
    EXPECT_EQ(view.SelectedRow(), 1);
}

TEST_F(WatchCommandsTest, AClickBesideTheBoxSelectsWithoutToggling) {
    NxWatchDoc* window = NewWindow();
    window->AddWatchItem(Collapsed(kPump, NxWatchKinds::Chart(), 3));
    window->AddWatchItem(Row(kLevel, FloatKind()));
    NxWatchListCtrl& list = View(*window).List();
    QCoreApplication::processEvents();
    const QRect box = list.ExpansionBox(0);
    ASSERT_FALSE(box.isEmpty());
    // QRect::right() is the last column inside the rectangle: a box starting at 4 and 9 wide ends
    // at 12, so 13 is the first point beside it.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(box.right() + 1, box.center().y()));
    // Still two rows, so the chart was selected but not expanded; the click on the box's centre
    // below does expand it.
    EXPECT_EQ(window->Items().size(), 2u);
    EXPECT_EQ(window->Items()[0]->m_bCurrentRow, 1);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(Names(*window), (std::vector<std::string>{"Pump", "Status", "Mode", "Level"}));
}

} // namespace
