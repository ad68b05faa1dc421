/*
 * Drives the editable list control the way a user and a caller would, then checks cell texts, item
 * data, signals, column widths and painted pixels. The tests share a fixture that fills a
 * two-column list and logs the edit signals as strings such as "end 1,1", in the order they
 * arrive. Edits either happen in an inline editor or go to the "Edit Value" dialog, whose run is
 * replaced by a scripted answer so that no test waits for a user. Tests that send keys show and
 * activate the list first, because the editor depends on focus.
 */
#include "DialogTestSupport.h"

#include "ui/controls/NxFindControl.h"

#include "ui/controls/NxListCtrl.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <string>

namespace {

// A list whose "Edit Value" dialog answers as the test says, recording the text it was shown.
class ScriptedListCtrl : public NxListCtrl {
public:
    using NxListCtrl::NxListCtrl;

    // Both values are read when the dialog would run, so a test sets them before it sends the key
    // that starts the edit.
    int m_nDialogResult = QDialog::Accepted;
    QString m_strDialogAnswer;
    QStringList m_dialogTexts;

protected:
    // The text is recorded before the answer is typed in, so m_dialogTexts holds what the list
    // handed to the dialog, one entry per run.
    int RunEditDialog(NxListCtrlEditDlg& dialog) override {
        m_dialogTexts.append(dialog.GetEdit()->toPlainText());
        // A null answer means the user changes nothing; an empty but non-null string would clear
        // the text instead.
        if (!m_strDialogAnswer.isNull())
            dialog.GetEdit()->setPlainText(m_strDialogAnswer);
        // Accepting closes the dialog as its OK button would. For a rejection the dialog is left
        // alone and the return value alone tells the list.
        if (m_nDialogResult == QDialog::Accepted)
            dialog.accept();
        return m_nDialogResult;
    }
};

class NxListCtrlTest : public DialogTest {
protected:
    // Index/Value columns, rows "0".."n-1" with values "v0".., the value column editable.
    void Fill(NxListCtrl& list, int rows) {
        CheckModel(list.GetModel());
        list.InsertColumn(0, QStringLiteral("Index"), Qt::AlignLeft, 60);
        list.InsertColumn(1, QStringLiteral("Value"), Qt::AlignLeft, 120);
        for (int row = 0; row < rows; ++row) {
            list.AddItem(QString::number(row));
            list.SetItemText(row, 1, QStringLiteral("v%1").arg(row));
            // Only column 1 gets mode 1; column 0 keeps the mode a new cell starts with.
            list.SetCellEditMode(row, 1, 1);
        }
    }

    void Record(NxListCtrl& list) {
        // The outer lambda takes the event name and returns the slot to connect. Capturing the
        // bare pointer is fine because the names are string literals, and the fixture outlives the
        // lists, which are locals of the test bodies.
        auto log = [this](const char* what) {
            return [this, what](int row, int column) {
                m_events.push_back(std::string(what) + " " + std::to_string(row) + "," +
                                   std::to_string(column));
            };
        };
        QObject::connect(&list, &NxListCtrl::EditBegin, log("begin"));
        QObject::connect(&list, &NxListCtrl::EditEnd, log("end"));
        QObject::connect(&list, &NxListCtrl::EditCancelled, log("cancelled"));
    }

    std::vector<std::string> m_events;
};

using Events = std::vector<std::string>;

TEST_F(NxListCtrlTest, ItemDataRoundTripsAndCellsOutsideTheListRefuse) {
    NxListCtrl list;
    Fill(list, 3);
    EXPECT_EQ(list.GetSelectedItem(), -1);
    EXPECT_TRUE(list.SetItemData(1, 0x7FFF1234));
    EXPECT_EQ(list.GetItemData(1), 0x7FFF1234);
    // Reading a row outside the list gives 0 and writing to it gives false, so a caller cannot
    // tell a missing row from stored data of 0 by reading alone.
    EXPECT_EQ(list.GetItemData(7), 0);
    EXPECT_FALSE(list.SetItemData(7, 1));
    // Writing the text that the cell already holds still reports success; false is for cells that
    // do not exist, such as column 2 here.
    EXPECT_TRUE(list.SetItemText(0, 1, QStringLiteral("v0"), true));
    EXPECT_FALSE(list.SetItemText(0, 2, QStringLiteral("x")));
    EXPECT_FALSE(list.SetCellGrayed(0, 2, true));
    EXPECT_FALSE(list.SetCellColors(5, 0, 0, 0));
    EXPECT_TRUE(list.SelectItem(2));
    EXPECT_EQ(list.GetSelectedItem(), 2);
    // Three rows make 0 to 2 valid, so 3 is the first index past the end.
    EXPECT_FALSE(list.SelectItem(3));
    EXPECT_EQ(list.FindItemByText(QStringLiteral("1")), 1);
    EXPECT_EQ(list.GetColumnCount(), 2);
    EXPECT_EQ(list.GetColumnHeading(1), QStringLiteral("Value"));
    EXPECT_EQ(list.GetCellFont(0, 1).italic(), false);
    EXPECT_TRUE(list.SetCellItalic(0, 1, true));
    EXPECT_TRUE(list.GetCellFont(0, 1).italic());
    EXPECT_TRUE(list.SetCellFixedFont(0, 0, true));
    EXPECT_EQ(list.GetCellFont(0, 0).family(), QStringLiteral("Courier New"));
    EXPECT_EQ(CompareInt32(-1, 2), -1);
    // Subtracting these two would overflow, so the result 1 needs a real comparison rather than
    // the sign of a difference.
    EXPECT_EQ(CompareInt64(INT64_MAX, INT64_MIN), 1);
    EXPECT_EQ(CompareFloat(0.5, 0.5), 0);
    EXPECT_EQ(CompareTextNoCase(QStringLiteral("pump"), QStringLiteral("PUMP")), 0);
}

TEST_F(NxListCtrlTest, HeadingClicksSortOnlyWithACompareFunction) {
    {
        NxListCtrl plain;
        Fill(plain, 3);
        // "z" sorts after "1" and "2", so any sort by text would move it away from row 0 and be
        // noticed.
        plain.SetItemText(0, 0, QStringLiteral("z"));
        emit plain.header()->sectionClicked(0);
        EXPECT_EQ(plain.GetItemText(0, 0), QStringLiteral("z"));
        EXPECT_FALSE(plain.header()->isSortIndicatorShown());
    }
    const std::vector<int> values{20, 10, 30};
    // The compare function receives the item data of two rows, not their positions, and here the
    // data are indexes into values. It ignores the column and never looks at the direction, so the
    // list itself has to reverse the order for descending.
    NxListCtrl list([&](qintptr a, qintptr b, qintptr) { return CompareInt32(values[a], values[b]); });
    Fill(list, 3);
    // Each row remembers its original index, which stays with it when rows move; the order lambda
    // reads the result of a sort from it.
    for (int row = 0; row < 3; ++row)
        list.SetItemData(row, row);
    auto order = [&list] {
        std::vector<qintptr> data;
        for (int row = 0; row < list.GetItemCount(); ++row)
            data.push_back(list.GetItemData(row));
        return data;
    };
    struct Step {
        const char* name;
        int column;
        int direction;
        std::vector<qintptr> order;
    };
    // The list starts out as sorted ascending on column 0, so the very first click there already
    // flips to direction 2. Descending values are 30, 20, 10, which are data 2, 0, 1; ascending
    // gives 1, 0, 2. Column 1 yields the same two orders because the compare function ignores the
    // column.
    const Step steps[] = {
        {"first click on the sort column flips to descending", 0, 2, {2, 0, 1}},
        {"third click back to ascending", 0, 1, {1, 0, 2}},
        {"another column always ascending", 1, 1, {1, 0, 2}},
        {"then descending", 1, 2, {2, 0, 1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        emit list.header()->sectionClicked(step.column);
        EXPECT_EQ(list.GetSortDirection(), step.direction);
        EXPECT_EQ(order(), step.order);
        EXPECT_EQ(list.header()->sortIndicatorSection(), step.column);
    }
}

TEST_F(NxListCtrlTest, KeysWrapTheCurrentRowAndModeTwoShowsTheFrameWithoutEditing) {
    ScriptedListCtrl list;
    Fill(list, 4);
    list.EnableCellEdit(true);
    list.resize(300, 200);
    ASSERT_TRUE(ShowActive(&list));
    Record(list);
    list.SetCurrentCell(3, 1);
    // Row 3 is the last of four, so Down wraps to row 0, and Up from there wraps back to row 3.
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.GetCurrentRow(), 0);
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(list.GetCurrentRow(), 3);
    // Left does not move to column 0; the current column stays at 1.
    QTest::keyClick(&list, Qt::Key_Left);
    EXPECT_EQ(list.GetCurrentColumn(), 1);

    // A cell in mode 2 can be the current one, but F2, Return and clicks must not start an edit.
    // The single check for an empty event log covers all of these attempts.
    list.SetCellEditMode(2, 1, 2);
    list.SetCurrentCell(2, 1);
    QTest::keyClick(&list, Qt::Key_F2);
    QTest::keyClick(&list, Qt::Key_Return);
    const QRect cell = list.GetCellRect(2, 1);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(m_events.empty());
    EXPECT_EQ(list.GetCurrentRow(), 2);
    // The frame is drawn in the highlight colour along the cell's left edge (moved in one pixel).
    const QImage picture = list.viewport()->grab().toImage();
    EXPECT_EQ(picture.pixelColor(cell.left() + 1, cell.center().y()),
              list.palette().color(QPalette::Highlight));

    // A divider double-click fits the widest cell, at least 20 pixels.
    list.SetItemText(1, 1, QStringLiteral("a much longer value than the others"));
    emit list.header()->sectionHandleDoubleClicked(1);
    // Row 1 now has the longest text of the column, so its needed width decides the result.
    EXPECT_EQ(list.header()->sectionSize(1), list.GetCellNeededWidth(1, 1));
    // With every text in column 0 empty, the contents ask for less than the minimum, and the 20
    // pixels decide.
    for (int row = 0; row < 4; ++row)
        list.SetItemText(row, 0, QString());
    emit list.header()->sectionHandleDoubleClicked(0);
    EXPECT_EQ(list.header()->sectionSize(0), 20);
}

TEST_F(NxListCtrlTest, EveryInPlaceEditEndsOnceAsEndOrCancelled) {
    ScriptedListCtrl list;
    Fill(list, 3);
    list.EnableCellEdit(true);
    list.resize(300, 200);
    ASSERT_TRUE(ShowActive(&list));
    Record(list);
    struct Case {
        const char* name;
        const char* typed;
        Qt::Key key;
        const char* ending;
        const char* text;
    };
    // The cases run in order on the same cell and build on each other: "v1" stays, becomes "42",
    // survives the escaped "99", and ends as "7". Reordering them changes the expected texts.
    const Case cases[] = {
        {"unchanged Enter", "", Qt::Key_Return, "cancelled 1,1", "v1"},
        {"changed Enter", "42", Qt::Key_Return, "end 1,1", "42"},
        {"Escape", "99", Qt::Key_Escape, "cancelled 1,1", "42"},
        {"focus loss", "7", Qt::Key_unknown, "end 1,1", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_events.clear();
        list.SetCurrentCell(1, 1);
        QTest::keyClick(&list, Qt::Key_F2);
        NxInlineEdit* editor = list.GetInlineEdit();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(ControlIdOf(editor), NxListCtrl::kInlineEditId);
        EXPECT_TRUE(editor->hasFocus());
        // The editor opens with its whole text selected, so the typed keys replace it: "42"
        // results, not "v142".
        EXPECT_EQ(editor->selectedText(), list.GetItemText(1, 1));
        // An empty string sends no keys, which leaves the text unchanged; Enter then counts as
        // cancelled, not as an end.
        if (*c.typed)
            QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        if (std::string(c.name) == "changed Enter")
            WriteSnapshot(&list, "NxListCtrl-editing");
        // Key_unknown stands for no key at all, so in that case the change of focus below is what
        // ends the edit.
        if (c.key != Qt::Key_unknown)
            QTest::keyClick(editor, c.key);
        // The focus loss that follows (or that ends the edit) reports nothing more.
        list.setFocus();
        // Deferred deletions do not run by themselves inside a test body. Flushing them here means
        // that an event raised while an editor is being destroyed would still show up in the log.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(m_events, (Events{"begin 1,1", c.ending}));
        EXPECT_EQ(list.GetItemText(1, 1), QString::fromLatin1(c.text));
        EXPECT_EQ(list.GetInlineEdit(), nullptr);
        EXPECT_EQ(list.GetEditedRow(), -1);
    }
}

TEST_F(NxListCtrlTest, ACellThatDoesNotFitOpensEditValue) {
    ScriptedListCtrl list;
    Fill(list, 3);
    list.EnableCellEdit(true);
    list.resize(300, 200);
    ASSERT_TRUE(ShowActive(&list));
    Record(list);
    const QString wide = QStringLiteral("a value far too wide for its narrow column");
    list.SetItemText(0, 1, wide);
    struct Case {
        const char* name;
        int row;
        int result;
        const char* answer;
        const char* ending;
    };
    // Unlike Enter in the inline editor, OK on an unchanged text reports an end, not a cancel. The
    // cancel case uses row 2 because row 0 holds "short" by then and would fit its cell.
    const Case cases[] = {
        {"too narrow, OK unchanged", 0, QDialog::Accepted, nullptr, "end 0,1"},
        {"too narrow, OK changed", 0, QDialog::Accepted, "short", "end 0,1"},
        {"cancel", 2, QDialog::Rejected, "x", "cancelled 2,1"},
    };
    list.header()->resizeSection(1, 120);
    list.SetItemText(2, 1, wide);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_events.clear();
        list.m_dialogTexts.clear();
        list.m_nDialogResult = c.result;
        list.m_strDialogAnswer = c.answer ? QString::fromLatin1(c.answer) : QString();
        // Read anew for each case, since an earlier case may have changed the cell.
        const QString before = list.GetItemText(c.row, 1);
        list.SetCurrentCell(c.row, 1);
        QTest::keyClick(&list, Qt::Key_F2);
        EXPECT_EQ(list.GetInlineEdit(), nullptr);
        // Comparing with a one-entry list checks both the text shown and that the dialog ran
        // exactly once.
        EXPECT_EQ(list.m_dialogTexts, QStringList{before});
        EXPECT_EQ(m_events, (Events{"begin " + std::to_string(c.row) + ",1", c.ending}));
        const QString expected =
            c.result == QDialog::Accepted && c.answer ? QString::fromLatin1(c.answer) : before;
        EXPECT_EQ(list.GetItemText(c.row, 1), expected);
    }

    // A cell scrolled partly out on the right opens the dialog too.
    m_events.clear();
    list.m_dialogTexts.clear();
    list.m_nDialogResult = QDialog::Rejected;
    // "v1" itself is short, but column 1 now runs from 250 to 370 in a list 300 pixels wide, so
    // part of the cell lies outside the view.
    list.header()->resizeSection(0, 250);
    list.SetCurrentCell(1, 1);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(list.m_dialogTexts, QStringList{QStringLiteral("v1")});
}

TEST_F(NxListCtrlTest, EditValueIsAResizableCourierForm) {
    NxListCtrlEditDlg dialog(QStringLiteral("0123456789"));
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Value"));
    auto* edit = qobject_cast<QPlainTextEdit*>(FindControl(&dialog, 100));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(edit->font().pointSize(), 10);
    EXPECT_EQ(qobject_cast<QPushButton*>(FindControl(&dialog, 1))->text(), QStringLiteral("OK"));
    EXPECT_EQ(qobject_cast<QPushButton*>(FindControl(&dialog, 2))->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(dialog.isSizeGripEnabled());
    // A wide, low form is expected at first show, before the resize below changes it.
    EXPECT_GT(dialog.width(), dialog.height() * 3);
    WriteSnapshot(&dialog, "NxListCtrlEditDlg");
    // Asking for 10 by 10 runs into the minimum size, which has to keep the edit field at 150 by
    // 75 or more.
    dialog.resize(10, 10);
    EXPECT_GE(edit->width(), 150);
    EXPECT_GE(edit->height(), 75);
    edit->setPlainText(QStringLiteral("new"));
    qobject_cast<QPushButton*>(FindControl(&dialog, 1))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The text must still be readable after the dialog has closed, since callers fetch it once
    // they know the result.
    EXPECT_EQ(dialog.GetText(), QStringLiteral("new"));
}

// Their time is ListCtrlBench's.
TEST_F(NxListCtrlTest, AHundredThousandRowsFillAndScroll) {
    NxListCtrl list;
    list.resize(400, 600);
    list.InsertColumn(0, QStringLiteral("Index"), Qt::AlignLeft, 80);
    list.InsertColumn(1, QStringLiteral("Value"), Qt::AlignRight, 200);
    ASSERT_TRUE(ShowActive(&list));
    // The list is already visible while it is filled, so the rows go into a shown control and not
    // only into its model.
    for (int row = 0; row < 100000; ++row) {
        list.AddItem(QString::number(row));
        list.SetItemText(row, 1, QString::number(row * 3));
        list.SetCellEditMode(row, 1, 1);
    }
    QApplication::processEvents();
    // The spy starts after the fill and its pending events, so only changes caused by the
    // scrolling below are counted.
    QSignalSpy topChanges(&list, &NxListCtrl::TopItemChanged);
    for (int page = 0; page < 40; ++page) {
        list.verticalScrollBar()->setValue(page * 2500);
        // Painting at once makes each page really get drawn; queued updates could merge into a
        // single paint at the end.
        list.viewport()->repaint();
    }
    EXPECT_EQ(list.GetItemCount(), 100000);
    // Page 0 sets the bar to 0, where it already is, and reports nothing. Pages 1 to 39, up to
    // value 97500, report one change each.
    EXPECT_EQ(topChanges.count(), 39);
    WriteSnapshot(&list, "NxListCtrl-100000");
}

} // namespace
