// The table window against the fake control engine: only the rows in sight are read, in the
// engine's chunks; cells edited in place stay marked until Apply writes them; a parameter table
// learns its length from the engine; a pointer element opens its target.

#include "InspectTestSupport.h"

#include "debugger/engine/NxLivePollRecords.h"
#include "items/NxFloatTable.h"
#include "items/NxIntegerTable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPointerTable.h"
#include "items/NxStringTable.h"
#include "platform/text/NxScan.h"
#include "ui/inspect/NxDlgTableInspect.h"
#include "ui/inspect/NxInspectTexts.h"
#include "ui/inspect/NxTableInspectModel.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>

namespace {

// A table window with a number of rows in sight of the test's choosing.
class SightTableWindow : public NxDlgTableInspect {
public:
    // While the base constructor runs, a virtual call does not reach this class's RowsInSight, and
    // m_nRows is not set yet. The polled range is therefore worked out again here, once the chosen
    // number of rows is known.
    SightTableWindow(const NxLumenTable& table, int rows) : NxDlgTableInspect(table), m_nRows(rows) {
        UpdatePolledRange();
    }
    // Makes the polled range independent of the real height of the window, and so of fonts and
    // screen.
    int RowsInSight() const override { return m_nRows; }
    int m_nRows;
};

// Opens table windows of a chosen length and number of rows in sight, and reads back the index
// ranges polled, the cell texts and the effect of an edit. Tests on number tables load a small
// program into the engine so that it holds a real table; the others script exact answers.
class TableInspectTest : public InspectTest {
public:
    // Takes the table by value, so the caller sets only what is special to its kind and the name,
    // id and length are filled in here. The name goes into the commands the window sends, so it
    // must match the table in the loaded program or the scripted answers. The window is left open
    // for TearDown to close.
    template <class Table>
    SightTableWindow* Open(Table table, int length, int rows = 20, const std::string& name = "Levels") {
        table.SetName(name);
        table.SetId(21);
        table.SetNumberOfElements(static_cast<uint32_t>(length));
        auto* window = new SightTableWindow(table, rows);
        CheckModel(window->Model());
        window->show();
        return window;
    }
    // The first and last index of each range read ("last first }Levels TRange.").
    std::vector<std::pair<int, int>> RangesRead() const {
        // The command names the last index before the first, and the pair is stored the other way
        // round: "19 0 }Levels TRange." becomes {0, 19}. Commands that do not begin with two
        // numbers are left out.
        std::vector<std::pair<int, int>> ranges;
        for (const std::string& command : Commands()) {
            int last = 0, first = 0;
            if (command.find("TRange.") != std::string::npos &&
                NxScan(command.c_str(), "%d %d", &last, &first) == 2)
                ranges.emplace_back(first, last);
        }
        return ranges;
    }
    // Both ends are included, so 0 to 1 gives two texts.
    static std::vector<std::string> Values(NxDlgTableInspect* window, int first, int last) {
        std::vector<std::string> values;
        for (int row = first; row <= last; ++row)
            values.push_back(window->Model()->Text(row));
        return values;
    }
    // Edits the value cell of the row in place and ends the edit with Enter.
    static void EditCell(NxDlgTableInspect* window, int row, const QString& text) {
        // Column 1 holds the values. setText puts the text in without key presses, so checks made
        // on typing do not see it and only Enter brings it to the delegate. A failed assertion
        // ends this helper only; the calling test goes on.
        QTreeView* list = window->List();
        const QModelIndex cell = window->Model()->index(row, 1);
        list->setCurrentIndex(cell);
        list->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(list->indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits the text and closes the editor by a queued call.
        QCoreApplication::sendPostedEvents();
    }
};

TEST_F(TableInspectTest, ReadsOnlyTheRowsInSightAndFollowsScrolling) {
    // The fixture's rules end with one that answers any command with an empty success. They are
    // removed so that the loaded table answers the reads.
    m_engine.ClearRules();
    m_engine.LoadProgram("1000 0 ITABLE }Levels\n");
    m_engine.ClearRequests();
    SightTableWindow* window = Open(NxIntegerTable(), 1000);
    EXPECT_EQ(window->windowTitle(), "\"Levels\" (scanning)");
    for (int turn = 0; turn < 3; ++turn)
        ASSERT_TRUE(Serve(window));
    // Twenty rows fit in one chunk, so each of the three turns reads the same range.
    EXPECT_EQ(RangesRead(), (std::vector<std::pair<int, int>>(3, {0, 19})));
    EXPECT_EQ(Values(window, 0, 1), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(window->Model()->Text(20), "") << "a row out of sight is not read";
    WriteSnapshot(window, "TableInspectIntegers");

    m_engine.ClearRequests();
    window->List()->verticalScrollBar()->setValue(100);
    ASSERT_TRUE(Serve(window));
    ASSERT_FALSE(RangesRead().empty());
    // The top row is asked of the list itself, so the check does not depend on the unit in which
    // the bar scrolls.
    EXPECT_EQ(RangesRead().front().first, window->List()->indexAt(QPoint(1, 1)).row())
        << "the next chunk starts at the new top row";
}

TEST_F(TableInspectTest, ReadsManyRowsInChunksOfFifty) {
    m_engine.ClearRules();
    m_engine.LoadProgram("1000 0 FTABLE }Levels\n");
    m_engine.ClearRequests();
    SightTableWindow* window = Open(NxFloatTable(), 1000, 120);
    for (int turn = 0; turn < 4; ++turn)
        ASSERT_TRUE(Serve(window));
    // 120 rows in chunks of 50 are 0 to 49, 50 to 99 and a last short one of 20 rows, 100 to 119.
    // The fourth turn starts from the top again.
    EXPECT_EQ(RangesRead(), (std::vector<std::pair<int, int>>{{0, 49}, {50, 99}, {100, 119}, {0, 49}}));
    EXPECT_FALSE(Control(*window, NxDlgTableInspect::kModeId)->isVisible()) << "floats have one format";
}

TEST_F(TableInspectTest, StringTablesReadOneElementPerTurn) {
    // The length 3 given to std::string keeps the zero byte and the "B" behind it. From a plain
    // literal the string would end after "A", and the byte view below would have nothing more to
    // show.
    Answer(
        {{"0 {Names $TABLE@ PRINT$", {0, "pump"}}, {"1 {Names $TABLE@ PRINT$", {0, std::string("A\0B", 3)}}});
    NxStringTable table;
    table.SetMaxStringLength(8);
    SightTableWindow* window = Open(table, 5, 2, "Names");
    // Two rows in sight take two turns, as each string needs a command of its own.
    ASSERT_TRUE(Serve(window));
    ASSERT_TRUE(Serve(window));
    EXPECT_EQ(Commands(), (std::vector<std::string>{"0 {Names $TABLE@ PRINT$", "1 {Names $TABLE@ PRINT$"}));
    EXPECT_EQ(Values(window, 0, 1), (std::vector<std::string>{"pump", "A"}));
    // Text stops at the zero byte and shows "A", while the byte view shows all three bytes
    // received, "41 00 42 ". Both rows are served again before they are compared.
    window->ChooseDisplayFormat(NxDisplayFormat::kHexBytes);
    ASSERT_TRUE(Serve(window));
    ASSERT_TRUE(Serve(window));
    EXPECT_EQ(Values(window, 0, 1), (std::vector<std::string>{"70 75 6D 70 ", "41 00 42 "}));
}

TEST_F(TableInspectTest, AnEditedCellStaysMarkedUntilApplyThenShowsTheEnginesValue) {
    m_engine.ClearRules();
    m_engine.LoadProgram("10 0 ITABLE }Levels\n");
    SightTableWindow* window = Open(NxIntegerTable(), 10, 10);
    ASSERT_TRUE(Serve(window));
    EditCell(window, 5, "77");
    EXPECT_TRUE(window->Model()->IsPending(5));
    EXPECT_EQ(window->Model()->data(window->Model()->index(5, 1), Qt::BackgroundRole).value<QBrush>().color(),
              QColor(255, 0, 255));
    EXPECT_TRUE(window->IsScanning()) << "the end of the edit resumes";
    // Two more records arrive with 0 for row 5. The mark protects only that row, so row 4 still
    // shows the engine's value.
    for (int turn = 0; turn < 2; ++turn)
        ASSERT_TRUE(Serve(window));
    EXPECT_EQ(window->Model()->Text(5), "77") << "refreshes keep the typed value";
    EXPECT_EQ(window->Model()->Text(4), "0");
    WriteSnapshot(window, "TableInspectEdited");

    // The polls above are dropped, so the next check sees just what the click sends.
    m_engine.ClearRequests();
    QTest::mouseClick(Control<QPushButton>(*window, NxDlgTableInspect::kApplyId), Qt::LeftButton);
    // The value comes first, then the index: 77 goes to element 5. Only the marked row is written.
    EXPECT_EQ(Commands(), std::vector<std::string>{"77 5 }Levels TABLE!"});
    EXPECT_FALSE(window->Model()->IsPending(5));
    EXPECT_EQ(m_engine.Table("Levels")[5], 77);
    // Changes the element inside the engine to something other than the typed 77. Seeing 12
    // therefore proves that the cell follows the engine again and does not merely keep the old
    // text.
    m_engine.LoadProgram("12 5 }Levels TABLE!\n");
    ASSERT_TRUE(Serve(window));
    EXPECT_EQ(window->Model()->Text(5), "12") << "after Apply the engine's value shows";
}

TEST_F(TableInspectTest, AValueThatDoesNotReadIsNotWritten) {
    m_engine.ClearRules();
    m_engine.LoadProgram("10 0 ITABLE }Levels\n");
    SightTableWindow* window = Open(NxIntegerTable(), 10, 10);
    EditCell(window, 2, "many");
    m_engine.ClearRequests();
    // "many" is no integer, so Apply sends nothing for it, yet it takes the mark off. Without that
    // the row would keep the typed text through later records; instead the next one brings back 0.
    window->OnApply();
    EXPECT_TRUE(Commands().empty());
    EXPECT_FALSE(window->Model()->IsPending(2));
    ASSERT_TRUE(Serve(window));
    EXPECT_EQ(window->Model()->Text(2), "0");
}

// A string cell edited in place keeps to the code page: "Łódź" typed or pasted there is refused
// with the balloon; a text the editor got around that (set by code) is named when Enter is
// pressed and when the edit ends. Either way the row does not wait for Apply, and Apply sends
// nothing for it.
TEST_F(TableInspectTest, AStringCellRefusesTextOutsideTheCodePage) {
    using namespace code_page_test;
    Answer({{"0 {Names $TABLE@ PRINT$", {0, "old0"}}, {"1 {Names $TABLE@ PRINT$", {0, "old1"}}});
    NxStringTable table;
    table.SetMaxStringLength(8);
    SightTableWindow* window = Open(table, 2, 2, "Names");
    ASSERT_TRUE(Serve(window));
    ASSERT_TRUE(Serve(window));
    ASSERT_EQ(Values(window, 0, 1), (std::vector<std::string>{"old0", "old1"}));

    QTreeView* list = window->List();
    const QModelIndex cell = window->Model()->index(0, 1);
    // Opens the editor as EditCell does but leaves it open, because the text is to arrive by key
    // presses and by pasting.
    list->setCurrentIndex(cell);
    list->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(list->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    TypeText(editor, QString::fromUtf8("\u0141"));
    EXPECT_TRUE(BalloonNames("0141")) << GetBalloonMessage();
    QApplication::clipboard()->setText(QString::fromUtf8("\u0141\u00F3d\u017A"));
    // The text "\x16" is the control character that comes with Ctrl+V. The event goes straight to
    // the editor.
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(editor, &paste);
    EXPECT_TRUE(BalloonNames("0141")) << GetBalloonMessage();
    // The paste is refused as a whole: the characters after the first one do not get in either.
    EXPECT_EQ(editor->text(), "old0");
    WritePicture(window, "TableInspect_CharacterOutsideTheCodePage", CurrentBalloon());
    // Removed so that a later check cannot be met by this balloon.
    delete CurrentBalloon();
    // Ends the edit with the unchanged "old0", which must leave the row without a mark;
    // PendingRows is checked further down.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::sendPostedEvents();

    // Set around the typing: Enter keeps the editor open with the balloon; leaving it ends the
    // edit, again with the balloon.
    EditCell(window, 1, QString::fromUtf8("ab\u2264"));
    EXPECT_TRUE(BalloonNames("2264")) << GetBalloonMessage();
    // The editor is still there after Enter, so the refused text was not committed.
    QWidget* open = list->indexWidget(window->Model()->index(1, 1));
    ASSERT_NE(open, nullptr);
    // The next balloon has to come from leaving the editor, not from the Enter before it.
    delete CurrentBalloon();
    // Losing the focus ends the edit for good: the editor goes, the text is dropped and the row
    // shows "old1" again.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(open, &leave);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(list->indexWidget(window->Model()->index(1, 1)), nullptr);
    EXPECT_TRUE(BalloonNames("2264")) << GetBalloonMessage();
    EXPECT_TRUE(window->Model()->PendingRows().empty());
    EXPECT_EQ(Values(window, 0, 1), (std::vector<std::string>{"old0", "old1"}));
    m_engine.ClearRequests();
    window->OnApply();
    EXPECT_TRUE(Commands().empty()) << Commands().front();

    // A text the code page holds still waits for Apply and is sent.
    EditCell(window, 1, QStringLiteral("new"));
    EXPECT_EQ(window->Model()->PendingRows(), std::vector<int>{1});
    window->OnApply();
    EXPECT_EQ(Commands().size(), 1u);
}

TEST_F(TableInspectTest, AParameterTableWithoutContextHasNoRowsUntilTheEngineGivesItsLength) {
    NxIntegerTable table;
    table.SetName("Levels");
    // The id -3 with the owning document -5 makes this a subroutine's parameter. Its own length of
    // 10 is not used, as the real table depends on the chart that calls.
    table.SetId(-3);
    table.SetOwningDocumentId(-5);
    table.SetNumberOfElements(10);
    auto* window = new NxDlgTableInspect(table);
    window->show();
    EXPECT_EQ(window->Model()->Length(), 0) << "the length comes from the engine";
    m_engine.ClearRequests();
    // Serve succeeds although no command is sent: without a chart the window still gets a record,
    // and that one disables the list.
    ASSERT_TRUE(Serve(window));
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(Control<QLineEdit>(*window, NxDlgTableInspect::kChartId)->text(), "No chart context");
    EXPECT_FALSE(window->List()->isEnabled());
    WriteSnapshot(window, "TableInspectNoChartContext");

    // A record made by hand stands for an engine that now knows the chart: id 1, which the window
    // shows as "Pump", and 120 elements.
    auto record = std::make_unique<NxRange4PollRecord>();
    record->m_value.tableSize = 120;
    record->m_value.chartId = 1;
    record->m_value.isStrategyItem = 0;
    for (int i = 0; i < kRangeValueCount; ++i)
        record->m_value.values[i] = static_cast<uint32_t>(i * 2);
    // The last argument packs the number of values into the top byte and the first index below it.
    // 50 values from index 0 give the range 0 to 49 checked below.
    NxPostDebugEvent(window, WM_DEBUG_INSPECT_VALUES, std::move(record), (50 << 24) | 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window->Model()->Length(), 120);
    EXPECT_EQ(window->m_nTableRangeFirst, 0);
    EXPECT_EQ(window->m_nTableRangeLast, 49);
    EXPECT_EQ(Values(window, 0, 2), (std::vector<std::string>{"0", "2", "4"}));
    EXPECT_EQ(Control<QLineEdit>(*window, NxDlgTableInspect::kChartId)->text(), "Pump");
    EXPECT_TRUE(window->List()->isEnabled());
}

TEST_F(TableInspectTest, AnEngineLengthIsCappedBeforeAnythingIsAllocated) {
    NxIntegerTable table;
    table.SetName("Levels");
    table.SetId(-3);
    table.SetOwningDocumentId(-5);
    auto* window = new NxDlgTableInspect(table);
    auto record = std::make_unique<NxRange4PollRecord>();
    // The largest signed 32-bit number stands for a nonsense length. The model takes
    // kMaxNumberOfElements instead, so the number of rows stays bounded whatever length a record
    // brings.
    record->m_value.tableSize = 0x7FFFFFFF;
    record->m_value.chartId = 0;
    NxPostDebugEvent(window, WM_DEBUG_INSPECT_VALUES, std::move(record), (1 << 24) | 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window->Model()->Length(), static_cast<int>(NxLumenTable::kMaxNumberOfElements));
}

// The target has to be in the strategy database, because the element gives only a name and the
// window is opened for the item found by it.
TEST_F(TableInspectTest, APointerElementOpensItsTargetsWindow) {
    NxIntegerVariable tank;
    tank.SetName("Tank");
    tank.SetId(30);
    ASSERT_EQ(Db().AddItem(tank, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    // Only element 0 gets a target, and the one turn served below reads just that element. The
    // leading "^" of the reply is not part of the name shown.
    Answer({{"0 PTBL_Targets TABLE@ Obj>Name .NAME", {0, "^Tank"}}});
    SightTableWindow* window = Open(NxPointerTable(), 3, 3, "Targets");
    // Pointer elements cannot be written from here, so there is no Apply.
    EXPECT_FALSE(Control(*window, NxDlgTableInspect::kApplyId)->isVisible());
    ASSERT_TRUE(Serve(window));
    EXPECT_EQ(window->Model()->Text(0), "Tank");
    // The count of top-level widgets shows whether anything opened, whatever its title would be.
    const size_t before = QApplication::topLevelWidgets().size();
    window->InspectPointerTarget(1);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before) << "an element without a target opens nothing";
    window->InspectPointerTarget(0);
    bool opened = false;
    for (QWidget* widget : QApplication::topLevelWidgets())
        opened = opened || widget->windowTitle() == "\"Tank\" (scanning)";
    EXPECT_TRUE(opened);
}

} // namespace
