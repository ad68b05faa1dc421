/*
 * Drives two list controls with simulated mouse and keyboard input and checks the cell texts,
 * selections, editors and signals that result. One fixture offers a fill routine that each test
 * calls on its own list; the other builds its list during set-up. Events go to a list's viewport,
 * or to the editor widget once one is showing, and listeners connected to the lists record what
 * was emitted. The steps within a test build on each other: selection, open editor and hot row
 * carry over from one block to the next, so reordering blocks changes what the later checks see.
 */
#include "DialogTestSupport.h"

#include "ui/controls/NxCompleteListControl.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxHorizontalListControl.h"

#include <QClipboard>
#include <QHeaderView>

namespace {

// Sends the move straight to the widget and returns once it is handled, so hover effects can be
// checked on the next line. The position is in the widget's own coordinates.
void MoveTo(QWidget* widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Dark pixels (the arrow) inside the rectangle of the picture.
int DarkPixels(const QImage& picture, const QRect& rect) {
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=. A
    // rectangle with top 0 and height 20 has bottom 19.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (qGray(picture.pixel(x, y)) < 100)
                ++count;
    return count;
}

class NxCompleteListControlTest : public DialogTest {
protected:
    // Channel rows: read-only number, a text name (notify), a check box.
    void Fill(NxCompleteListControl& list) {
        CheckModel(list.GetModel());
        list.GetModel()->SetCheckBoxes(true);
        list.InsertColumn(0, QStringLiteral("Channel"), Qt::AlignLeft, 80);
        list.InsertColumn(1, QStringLiteral("Name"), Qt::AlignLeft, 140);
        list.InsertColumn(2, QStringLiteral("Enabled"), Qt::AlignLeft, 70);
        for (int row = 0; row < 3; ++row) {
            list.InsertItem(row, QString::number(row));
            list.SetItemText(row, 1, QStringLiteral("Chan%1").arg(row));
            // Within a row the editor is made before the check box. The ids expected by the hover
            // test depend on this order: row 0 gets 19999 and 19998, row 1 gets 19997 and 19996,
            // row 2 gets 19995 and 19994.
            ASSERT_TRUE(list.SetCellTextEditor(row, 1, 3, 50, true));
            ASSERT_TRUE(list.SetCellCheckBox(row, 2, 11, QString(), false));
        }
        // Each record holds the emitted text and also the cell's text at that moment, so a
        // comparison shows that the cell was already updated when the signal came. The last two
        // texts are filled in by one arg() call, so a percent sign in the first cannot be taken
        // for a placeholder.
        QObject::connect(&list, &NxCompleteListControl::CellCommitted,
                         [this, &list](int row, int column, const QString& text) {
                             m_commits.push_back(QStringLiteral("%1,%2 %3 cell %4")
                                                     .arg(row)
                                                     .arg(column)
                                                     .arg(text, list.GetItemText(row, column)));
                         });
        // The columns take 80 + 140 + 70 = 290 px, so they fit the width without scrolling and
        // each cell has a place the pointer can reach.
        list.resize(320, 160);
    }

    QPoint Centre(const NxCompleteListControl& list, int row, int column) const {
        // visualRect() answers in viewport coordinates, so the result must be used with
        // list.viewport() and not with the list itself.
        return list.visualRect(list.GetModel()->index(row, column)).center();
    }

    QStringList m_commits;
};

TEST_F(NxCompleteListControlTest, HoverShowsTheCellEditorAndLeavingItCommits) {
    NxCompleteListControl list;
    Fill(list);
    ASSERT_TRUE(ShowActive(&list));
    // Editors and check boxes got the ids 19999 down, in the order they were made.
    EXPECT_EQ(ControlIdOf(list.GetCellRecord(0, 1)->control), 19999);
    EXPECT_EQ(ControlIdOf(list.GetCellRecord(0, 2)->control), 19998);
    EXPECT_EQ(ControlIdOf(list.GetCellRecord(2, 2)->control), 19994);
    EXPECT_EQ(list.GetCellKind(0, 0), 1);
    // A column that does not exist reports kind 0, while the plain number cell above reports 1
    // without having been given a kind.
    EXPECT_EQ(list.GetCellKind(0, 7), 0);
    // Both refusals leave the cells as they were: 12 is not accepted as a kind, and row 3 is one
    // past the last row.
    EXPECT_FALSE(list.SetCellKind(0, 1, 12));
    EXPECT_FALSE(list.SetCellKind(3, 1, 2));

    // The cast is unchecked and relies on Fill having given this cell a text editor.
    auto* editor = static_cast<CInPlaceEdit*>(list.GetCellRecord(1, 1)->control.data());
    EXPECT_FALSE(editor->isVisible());
    MoveTo(list.viewport(), Centre(list, 1, 1));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("Chan1"));
    MoveTo(list.viewport(), Centre(list, 1, 0));
    EXPECT_FALSE(editor->isVisible());
    // The text changes while the editor is hidden. Showing it again must load the cell's current
    // text, not the "Chan1" it held before.
    list.SetItemText(1, 1, QStringLiteral("Pump"));
    MoveTo(list.viewport(), Centre(list, 1, 1));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("Pump"));
    // Check boxes stay shown wherever the pointer goes.
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(list.GetCellRecord(row, 2)->control->isVisible());

    // The last row's editor: a click begins the edit, Down commits and keeps editing the cell.
    auto* last = static_cast<CInPlaceEdit*>(list.GetCellRecord(2, 1)->control.data());
    // The hover has to come first, because the editor that receives the click is hidden until the
    // pointer is over its cell.
    MoveTo(list.viewport(), Centre(list, 2, 1));
    QTest::mouseClick(last, Qt::LeftButton);
    EXPECT_TRUE(list.IsEditing());
    EXPECT_TRUE(last->hasFocus());
    QTest::keyClicks(last, QStringLiteral("Valve 2"));
    WriteSnapshot(&list, "NxCompleteListControl-editing");
    QTest::keyClick(last, Qt::Key_Down);
    // The typed text replaces "Chan2" completely, and its space arrives as an underscore in both
    // the signal and the cell.
    EXPECT_EQ(m_commits, QStringList{QStringLiteral("2,1 Valve_2 cell Valve_2")});
    EXPECT_TRUE(last->hasFocus());
    EXPECT_TRUE(list.IsEditing());
    EXPECT_EQ(list.GetHotRow(), 2);

    // Escape: the cell stays, the list stays in the editing state until the next click.
    QTest::keyClicks(last, QStringLiteral("x"));
    QTest::keyClick(last, Qt::Key_Escape);
    EXPECT_EQ(list.GetItemText(2, 1), QStringLiteral("Valve_2"));
    // Still the one commit from the Down key: Escape drops the "x" without emitting anything.
    EXPECT_EQ(m_commits.size(), 1);
    EXPECT_TRUE(list.IsEditing());
    MoveTo(list.viewport(), Centre(list, 0, 1));
    // While the list is editing, hovering does not move the hot row: the pointer is over row 0 and
    // row 2 stays hot.
    EXPECT_EQ(list.GetHotRow(), 2);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, Centre(list, 0, 0));
    EXPECT_FALSE(list.IsEditing());
    EXPECT_EQ(list.GetHotRow(), 0);
}

TEST_F(NxCompleteListControlTest, HexCommitsKeepThePrefixAndClicksFollowTheKinds) {
    NxCompleteListControl list;
    Fill(list);
    ASSERT_TRUE(ShowActive(&list));
    struct Case {
        const char* name;
        int kind;
        const char* before;
        const char* committed;
        const char* after;
    };
    // The old cell text decides whether the prefix returns, the kind whether the text is cut. With
    // kind 8, "2 - two" is cut to "2", and since the cell held "0x 1" the result is "0x 2"; "OFF"
    // has no prefix, so "ON - enabled" becomes plain "ON". Kind 3 stores "b - c" whole.
    const Case cases[] = {
        {"hexadecimal keeps 0x", 4, "0x 0000001F", "000000FF", "0x 000000FF"},
        {"choice cut before the dash", 8, "OFF", "ON - enabled", "ON"},
        {"hex choice with prefix and dash", 8, "0x 1", "2 - two", "0x 2"},
        {"text cell unchanged by the rules", 3, "a", "b - c", "b - c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(list.SetCellTextEditor(0, 1, c.kind, -1, false));
        list.SetItemText(0, 1, QString::fromLatin1(c.before));
        // Commits directly, without opening an editor, so the outcome rests only on the kind, the
        // old text and the committed text.
        list.CommitCell(NxLabelEdit{1, 0, 1, QString::fromLatin1(c.committed)});
        EXPECT_EQ(list.GetItemText(0, 1), QString::fromLatin1(c.after));
    }

    // Control-C copies the first selected row.
    list.SetItemText(1, 0, QStringLiteral("a"));
    list.SetItemText(1, 1, QStringLiteral("b"));
    list.SetItemText(1, 2, QStringLiteral("c"));
    list.selectionModel()->select(list.GetModel()->index(1, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a  |  b  |  c"));

    // A grey cell's click neither selects nor checks; an activatable one activates only.
    list.selectionModel()->clearSelection();
    const QRect grey = list.visualRect(list.GetModel()->index(0, 0));
    // Aims near the left edge instead of the centre, where a check box in the first column would
    // be hit.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(grey.left() + 8, grey.center().y()));
    EXPECT_TRUE(list.selectionModel()->selectedRows().isEmpty());
    EXPECT_FALSE(list.GetModel()->Cell(0, 0)->checked);
    std::vector<std::pair<int, int>> activated;
    QObject::connect(&list, &NxCompleteListControl::ItemActivated,
                     [&](int row, int column) { activated.emplace_back(row, column); });
    ASSERT_TRUE(list.SetCellKind(1, 0, 2));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, Centre(list, 1, 0));
    EXPECT_EQ(activated, (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_TRUE(list.selectionModel()->selectedRows().isEmpty());

    // Check boxes re-centre after a column resize.
    int state = -1;
    EXPECT_TRUE(list.SetCellCheck(1, 2, 1));
    EXPECT_TRUE(list.GetCellCheck(1, 2, state));
    EXPECT_EQ(state, 1);
    EXPECT_FALSE(list.GetCellCheck(1, 1, state));
    // Narrowing column 1 from 140 to 80 px moves column 2 left by 60 px. The check box is a real
    // child widget, so it has to be moved along with its cell.
    list.header()->resizeSection(1, 80);
    QWidget* box = list.GetCellRecord(1, 2)->control;
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->geometry().center().x(), list.visualRect(list.GetModel()->index(1, 2)).center().x());
    list.DeleteAllItems();
    EXPECT_EQ(list.GetModel()->rowCount(), 0);
}

class NxHorizontalListControlTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        m_list = std::make_unique<NxHorizontalListControl>();
        NxHorizontalListControl& list = *m_list;
        CheckModel(list.GetModel());
        list.GetModel()->SetCheckBoxes(true);
        list.InsertColumn(0, QStringLiteral("Setting"), Qt::AlignLeft, 150);
        list.InsertColumn(1, QStringLiteral("Value"), Qt::AlignLeft, 150);
        const char* rows[][2] = {{"Current Transformer Type", "Unknown"},
                                 {"Full Scale Current", "Auto >> more"},
                                 {"Mask", "0x 0000001F"},
                                 {"Fixed", "5"}};
        for (int row = 0; row < 4; ++row) {
            list.InsertItem(row, QString::fromLatin1(rows[row][0]));
            list.SetItemText(row, 1, QString::fromLatin1(rows[row][1]));
        }
        list.SetRowKind(0, 7, -1);
        // The list receives a pointer to m_choices. That member is declared before m_list, so it
        // is destroyed after it and the pointer stays valid for the list's whole life.
        list.SetRowChoices(0, &m_choices);
        list.SetRowKind(1, 1, 20);
        // In this list kind 7 opens a CInPlaceList, kind 1 a CInPlaceEdit and kind 2 a
        // CInPlaceHexEdit. Row 3 is given no kind and serves as the read-only row.
        list.SetRowKind(2, 2, 8);
        list.SetRowNotify(2);
        // There is no row 9; the call must simply do no harm.
        list.SetRowKind(9, 1, 0);
        list.resize(340, 150);
        // A failure here ends SetUp, and googletest then skips the test body.
        ASSERT_TRUE(ShowActive(&list));
        QObject::connect(&list, &NxHorizontalListControl::ItemActivated,
                         [this](int row) { m_activated.push_back(row); });
    }

    QRect Cell(int row, int column) const {
        return m_list->visualRect(m_list->GetModel()->index(row, column));
    }

    QStringList m_choices{QStringLiteral("5 A"), QStringLiteral("20 A")};
    std::unique_ptr<NxHorizontalListControl> m_list;
    std::vector<int> m_activated;
};

TEST_F(NxHorizontalListControlTest, ClicksAndTypingOpenTheRowsEditor) {
    NxHorizontalListControl& list = *m_list;
    // Choice values draw their arrow while no editor is open; text values do not.
    const QImage picture = list.viewport()->grab().toImage();
    const int strip = list.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Only the left edge moves, which leaves the rightmost part of the value cell, as wide as a
    // scroll bar. With a strip of 16 px in a 150 px cell the left edge moves by 134.
    const QRect choiceStrip = Cell(0, 1).adjusted(Cell(0, 1).width() - strip, 0, 0, 0);
    const QRect textStrip = Cell(1, 1).adjusted(Cell(1, 1).width() - strip, 0, 0, 0);
    EXPECT_GT(DarkPixels(picture, choiceStrip), 3);
    EXPECT_EQ(DarkPixels(picture, textStrip), 0);
    WriteSnapshot(&list, "NxHorizontalListControl");

    // A grey value only selects and activates.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, Cell(3, 1).center());
    EXPECT_EQ(m_activated, std::vector<int>{3});
    // value(0) gives an invalid index with row -1 when nothing is selected, so a missing selection
    // fails the check instead of reading past the end.
    EXPECT_EQ(list.selectionModel()->selectedRows().value(0).row(), 3);
    EXPECT_EQ(list.GetOpenEditor(), nullptr);
    // Typing with a read-only row selected opens nothing either.
    QTest::keyClicks(&list, QStringLiteral("5"));
    EXPECT_EQ(list.GetOpenEditor(), nullptr);

    // The text value opens cut before ">>", all selected.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, Cell(1, 1).center());
    auto* edit = qobject_cast<CInPlaceEdit*>(list.GetOpenEditor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(ControlIdOf(edit), NxHorizontalListControl::kTextEditorId);
    EXPECT_EQ(edit->text(), QStringLiteral("Auto"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("Auto"));
    WriteSnapshot(&list, "NxHorizontalListControl-editing");
    list.setFocus();
    // Deferred deletions wait for the event loop, which is not running here, so they are delivered
    // by hand. The old edit pointer must not be used after this; it is assigned anew below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Leaving the editor commits even though nothing was typed, so the part from ">>" on is gone
    // from the cell.
    EXPECT_EQ(list.GetItemText(1, 1), QStringLiteral("Auto"));
    EXPECT_TRUE(list.GetModel()->Cell(1, 0)->checked);

    // A typed '5' on the selected text row opens with "5" selected.
    list.selectionModel()->select(list.GetModel()->index(1, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClicks(&list, QStringLiteral("5"));
    edit = qobject_cast<CInPlaceEdit*>(list.GetOpenEditor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("5"));
    QTest::keyClick(edit, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(list.GetItemText(1, 1), QStringLiteral("Auto"));

    // The hexadecimal value opens without its prefix, 15 px further right, and commits with it.
    std::vector<QString> told;
    QObject::connect(&list, &NxHorizontalListControl::CellCommitted,
                     [&](int, int, const QString& text) { told.push_back(text); });
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, Cell(2, 1).center());
    auto* hex = qobject_cast<CInPlaceHexEdit*>(list.GetOpenEditor());
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(ControlIdOf(hex), NxHorizontalListControl::kHexEditorId);
    EXPECT_EQ(hex->text(), QStringLiteral("0000001F"));
    // The 4 px are the editor's normal inset from the cell's edge; the other 15 leave the prefix
    // visible beside it.
    EXPECT_EQ(hex->geometry().left(), Cell(2, 1).left() + 4 + 15);
    hex->setText(QStringLiteral("000000FF"));
    list.setFocus();
    EXPECT_EQ(list.GetItemText(2, 1), QStringLiteral("0x 000000FF"));
    // The signal carries the text as edited, without the prefix, while the cell above holds "0x
    // 000000FF".
    EXPECT_EQ(told, std::vector<QString>{QStringLiteral("000000FF")});

    // A choice that is not listed opens the list with nothing selected.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, Cell(0, 1).center());
    auto* choice = qobject_cast<CInPlaceList*>(list.GetOpenEditor());
    ASSERT_NE(choice, nullptr);
    // The cell holds "Unknown", which is neither "5 A" nor "20 A", so no entry is current.
    EXPECT_EQ(choice->currentIndex(), -1);
    EXPECT_EQ(choice->count(), 2);
    // Closes the popup so that it is not still open when the fixture destroys the list.
    choice->hidePopup();
}

} // namespace
