// The chart status window against the fake control engine: only the rows in sight are asked
// for, in turn, and scrolling moves them; the cells' texts and colours; View; closing.

#include "InspectTestSupport.h"

#include "core/NxTypeMaskWords.h"
#include "debugger/engine/NxDebugEvent.h"
#include "platform/text/NxFormat.h"
#include "ui/inspect/NxChartStatusModel.h"
#include "ui/inspect/NxDlgChartStatus.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>

namespace {

// Checks the list of charts by serving its window one turn at a time and reading back both the
// model's cells and the commands that reached the scripted engine. The fixture fills the database
// with thirty charts and answers each as running, and Open sizes the list to a known ten and a
// half rows, so a test can predict which rows are polled. Each served turn asks for one chart. The
// test of the cells hands status words straight to the window instead, so it does not depend on
// whose turn it is.
class ChartStatusTest : public InspectTest {
protected:
    void SetUp() override {
        InspectTest::SetUp();
        // Main and Pump are charts 0 and 1.
        for (int id = 2; id < 30; ++id)
            AddChart(NxFormat("Chart%02d", id), id);
        // These rules replace those of the base set-up. The reply "1 " has only the running bit,
        // so a polled row reads Running while a row not asked for keeps its dashes.
        std::vector<std::pair<std::string, FakeControlEngine::Reply>> answers;
        for (int id = 0; id < 30; ++id)
            answers.push_back({"&" + ChartName(id) + " ?BITSTAT .", {0, "1 "}});
        Answer(answers);
    }
    // Has to give the same names as the charts added in SetUp, or the scripted answers would match
    // no poll.
    static std::string ChartName(int id) {
        return id == 0 ? "Main" : id == 1 ? "Pump" : NxFormat("Chart%02d", id);
    }
    // The window, its list showing ten whole rows and part of the eleventh.
    NxDlgChartStatus* Open() {
        NxDlgChartStatus* window = NxDlgChartStatus::Open();
        EXPECT_NE(window, nullptr);
        CheckModel(List(window)->model());
        EXPECT_TRUE(ShowActive(window));
        QTreeView* list = List(window);
        const int rowHeight = list->sizeHintForRow(0);
        // Grows the window by what the list lacks and leaves the rest of its height alone. With
        // rows of 20 and a viewport of 150 the list needs 210, so the window gets 60 more. It is
        // shown before this so that the viewport has its real height.
        window->resize(window->width(),
                       window->height() + 10 * rowHeight + rowHeight / 2 - list->viewport()->height());
        // Delivers a waiting layout request now, so that RefreshPollNames picks the rows by the
        // final height of the list.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window->RefreshPollNames();
        // Only whole rows count towards a page, though the half row below them is polled too.
        EXPECT_EQ(window->RowsPerPage(), 10);
        return window;
    }
    static QTreeView* List(NxDlgChartStatus* window) {
        return Control<QTreeView>(*window, NxDlgChartStatus::kListId);
    }
    // The charts the engine was asked for, in order.
    std::vector<std::string> Asked() const {
        // The 12 characters cut off are the leading "&" and the 11 of " ?BITSTAT .". "&Main
        // ?BITSTAT ." has 16, which leaves 4 from position 1: "Main".
        std::vector<std::string> charts;
        for (const std::string& command : Commands())
            if (command.ends_with(" ?BITSTAT ."))
                charts.push_back(command.substr(1, command.size() - 12));
        return charts;
    }
    // Both ends are included, so rows 0 to 10 give eleven names.
    static std::vector<std::string> Names(const NxDlgChartStatus* window, int first, int last) {
        std::vector<std::string> names;
        for (int row = first; row <= last; ++row)
            names.push_back(window->Model().Name(row).toStdString());
        return names;
    }
    // Finds the row by the shown name, so a test need not assume that rows follow the chart ids;
    // -1 when there is no such row.
    static int RowOf(const NxDlgChartStatus* window, const QString& name) {
        for (int row = 0; row < window->Model().rowCount(); ++row)
            if (window->Model().Name(row) == name)
                return row;
        return -1;
    }
};

TEST_F(ChartStatusTest, OnlyTheRowsInSightAreAskedForInTurn) {
    NxDlgChartStatus* window = Open();
    ASSERT_EQ(window->Model().rowCount(), 30);
    m_engine.ClearRequests();
    for (int turn = 0; turn < 12; ++turn) {
        // Read before serving, because serving moves the turn on to the next row.
        const int row = window->GetChartStatusRow();
        ASSERT_TRUE(Serve(window)) << "turn " << turn;
        EXPECT_EQ(window->Model().Text(row, NxChartStatusModel::statusColumn), "Running") << "row " << row;
    }
    // Twelve turns over eleven rows: rows 0 to 10 once each, then row 0 again.
    std::vector<std::string> expected = Names(window, 0, 10);
    expected.push_back(Names(window, 0, 0).front());
    EXPECT_EQ(Asked(), expected) << "ten whole rows and the partly visible eleventh, then from the top";
    EXPECT_EQ(window->Model().Text(11, NxChartStatusModel::statusColumn), "--------") << "never asked";

    // The bar counts rows, so adding 5 puts row 5 at the top and rows 5 to 15 in sight.
    List(window)->verticalScrollBar()->setValue(List(window)->verticalScrollBar()->value() + 5);
    EXPECT_EQ(window->TopRow(), 5);
    m_engine.ClearRequests();
    // Twelve turns again: one for the chart named before the scroll and eleven for rows 5 to 15.
    for (int turn = 0; turn < 12; ++turn)
        ASSERT_TRUE(Serve(window));
    // The chart named before the scroll is read once more; its answer is not shown.
    std::vector<std::string> asked = Asked();
    asked.erase(asked.begin());
    // The test does not fix the row at which the turn goes on after a scroll, so both lists are
    // sorted and compared as sets.
    std::sort(asked.begin(), asked.end());
    expected = Names(window, 5, 15);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(asked, expected) << "scrolling moves the asked set";
}

TEST_F(ChartStatusTest, TheCellsShowTheStatusWordInColour) {
    NxDlgChartStatus* window = Open();
    const NxChartStatusModel& model = window->Model();
    struct Row {
        const char* name;
        uint32_t status;
        const char* text;
        NxColorRef colour;
        const char* mode;
        const char* breakpoints;
        const char* pausedAt;
    };
    // 0x25 is 0x20 + 0x04 + 0x01: pending wins over running, and the stepping bit is enough to
    // show the block. 0x0B is 0x08 + 0x02 + 0x01: suspended wins over running, with breakpoints
    // on. The block text is passed for each row but shown only with the suspended or the stepping
    // bit.
    const Row rows[] = {
        {"pending", 0x25, "Pending", 0xFF0000, "Step On", "Break Off", "Block Id: 3"},
        {"suspended", 0x0B, "Suspended", 0xFF00FF, "Step Off", "Break On", "Block Id: 3"},
        {"running", 0x01, "Running", 0x008000, "Step Off", "Break Off", " "},
        {"stopped", 0x00, "Stopped", 0x0000FF, "Step Off", "Break Off", " "},
    };
    int row = 0; // the rows of the first four charts in sight
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        window->ShowChartState(row, r.status, "0_3 1");
        EXPECT_EQ(model.Text(row, NxChartStatusModel::statusColumn), r.text);
        EXPECT_EQ(model.Colour(row, NxChartStatusModel::statusColumn), r.colour);
        EXPECT_EQ(model.Text(row, NxChartStatusModel::modeColumn), r.mode);
        EXPECT_EQ(model.Text(row, NxChartStatusModel::breakpointsColumn), r.breakpoints);
        EXPECT_EQ(model.Text(row, NxChartStatusModel::pausedAtColumn), r.pausedAt);
        ++row;
    }
    WriteSnapshot(window, "ChartStatus");

    // Running to suspended and back rewrites the cell each time.
    window->ShowChartState(2, 0x03, "");
    EXPECT_EQ(model.Text(2, NxChartStatusModel::statusColumn), "Suspended");
    window->ShowChartState(2, 0x01, "");
    EXPECT_EQ(model.Text(2, NxChartStatusModel::statusColumn), "Running");
    EXPECT_EQ(model.Colour(2, NxChartStatusModel::statusColumn), 0x008000u);

    // A chart that went from the database.
    const int gone = 4;
    std::unique_ptr<NxLumenItem> removed;
    // The chart is handed over to the pointer, while the list still has a row for it.
    Db().RemoveItemByName(removed, model.Name(gone).toStdString(), NxTypeMask(0, NxTypeMaskWords::kChart, 0, 0, 0),
                          nullptr, 0, NxScopeStrategy, -1);
    ASSERT_NE(removed, nullptr);
    // For a chart in the database 0x05 would give Step On and "Block Id: 3"; with the chart gone
    // both cells hold dashes.
    window->ShowChartState(gone, 0x05, "0_3 1");
    EXPECT_EQ(model.Text(gone, NxChartStatusModel::modeColumn), "--------");
    EXPECT_EQ(model.Text(gone, NxChartStatusModel::pausedAtColumn), "--------");
}

TEST_F(ChartStatusTest, ViewOpensTheSelectedChartsInspection) {
    NxDlgChartStatus* window = Open();
    auto* view = Control<QPushButton>(*window, NxDlgChartStatus::kViewId);
    EXPECT_FALSE(view->isEnabled());
    QTreeView* list = List(window);
    const int pump = RowOf(window, "Pump");
    list->selectionModel()->select(list->model()->index(pump, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_TRUE(view->isEnabled());
    // Emitting the signal runs what a double click runs, without needing the row's place on the
    // screen.
    emit list->doubleClicked(list->model()->index(pump, 0));
    // The test gets no pointer to the new window, so it looks for the title among the visible
    // top-level windows.
    bool opened = false;
    for (QWidget* widget : QApplication::topLevelWidgets())
        opened = opened || (widget->isVisible() && widget->windowTitle() == "\"Pump\" - View Chart (scanning)");
    EXPECT_TRUE(opened);
}

TEST_F(ChartStatusTest, TheEngineClosesTheWindow) {
    QPointer<NxDlgChartStatus> window = Open();
    EXPECT_EQ(window->windowTitle(), "View Chart Status");
    // The event carries no record, which closes the window; DeleteClosed then carries out the
    // deferred deletion that the QPointer shows.
    NxPostDebugEvent(window, WM_DEBUG_INSPECT_VALUES, 0, 0);
    QCoreApplication::sendPostedEvents();
    DeleteClosed();
    EXPECT_TRUE(window.isNull());
}

} // namespace
