/*
 * Checks the column, row, sorting and colour handling of the list view controls, partly by calling
 * them and partly by sending mouse events to their header. Helpers build a click or a drag from
 * single press, move and release events, and read a column back from the model in its current row
 * order. Sorting relies on row parameters: they index the test's own text tables, and the compare
 * function handed to the list looks the texts up there. Columns have to be set before rows,
 * because a row is accepted only with a text for each column.
 */
#include "DialogTestSupport.h"

#include "ui/controls/NxListViewControl.h"

#include <QHeaderView>
#include <QMenu>

namespace {

// A press and release at a point of the widget (with a move in between when to is given).
void SendDrag(QWidget* widget, QPoint from, QPoint to) {
    QMouseEvent press(QEvent::MouseButtonPress, from, widget->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // Equal points give a plain click: without a move event the header cannot take it for a drag.
    if (to != from) {
        // A move event has no button of its own, but it must name the left button as held, or the
        // header would not treat it as dragging.
        QMouseEvent move(QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, to, widget->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void ClickHeading(QHeaderView* header, int column) {
    // The middle of the section keeps the click away from the dividers, where a press would start
    // a resize instead.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    // The header is a scroll area that gets its mouse events through the viewport, so they are
    // sent there and the point is in viewport coordinates.
    SendDrag(header->viewport(), at, at);
}

// The texts come from the model from row 0 down, so after a sort they show the new order. The
// column has to exist, because the cell pointer is used directly.
std::vector<QString> ColumnTexts(const NxListViewControlBase& list, int column) {
    std::vector<QString> texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts.push_back(list.GetModel()->Cell(row, column)->text);
    return texts;
}

class NxListViewControlTest : public DialogTest {};

TEST_F(NxListViewControlTest, ColumnsSpreadOverTheRectangleAndRowsNeedEveryText) {
    NxListViewControlBase list;
    CheckModel(list.GetModel());
    const QStringList captions{QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Value")};
    ASSERT_TRUE(list.SetColumns(QRect(0, 0, 100, 20), &captions, true));
    EXPECT_EQ(list.GetColumnCount(), 3);
    // 100 pixels over three columns give 33 each, and the last column takes the remaining pixel to
    // reach 34. The stored widths must agree with those of the header.
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(list.GetStoredColumnWidth(column), column == 2 ? 34 : 33);
        EXPECT_EQ(list.header()->sectionSize(column), column == 2 ? 34 : 33);
    }
    const QStringList withEmpty{QStringLiteral("A"), QString(), QStringLiteral("C")};
    EXPECT_FALSE(list.SetColumns(QRect(0, 0, 90, 20), &withEmpty, true));
    // A failed call does not restore the old columns: "A" was added before the empty caption
    // stopped it, so one column is left. The valid call further down brings back all three.
    EXPECT_EQ(list.GetModel()->columnCount(), 1);
    EXPECT_FALSE(list.SetColumns(QRect(0, 0, 0, 20), &captions, true));
    EXPECT_FALSE(list.SetColumns(QRect(0, 0, 90, 20), nullptr, true));
    ASSERT_TRUE(list.SetColumns(QRect(0, 0, 90, 20), &captions, true));

    EXPECT_EQ(list.GetSelectedIndex(), -1);
    EXPECT_FALSE(list.SelectRow(-5));
    // One empty text or one text too few refuses the whole row, and the count stays 0.
    EXPECT_FALSE(list.InsertRow(0, {QStringLiteral("a"), QString(), QStringLiteral("c")}, false, 1, -1));
    EXPECT_FALSE(list.InsertRow(0, {QStringLiteral("a"), QStringLiteral("b")}, false, 1, -1));
    EXPECT_EQ(list.GetItemCount(), 0);
    ASSERT_TRUE(
        list.InsertRow(0, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, true, 11, -1));
    // Index 9 lies past the end, so the row is appended and becomes row 1.
    ASSERT_TRUE(
        list.InsertRow(9, {QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")}, true, 12, -1));
    // Replaces the texts and the parameter of row 0 in place; row 1 keeps "f" and its 12.
    ASSERT_TRUE(
        list.SetRow(0, {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}, false, 13, -1));
    EXPECT_EQ(ColumnTexts(list, 2), (std::vector<QString>{QStringLiteral("z"), QStringLiteral("f")}));
    EXPECT_EQ(list.GetItemParam(0, 0), 13);
    // The parameter belongs to the row, so column 2 gives the same value as column 0 would. A row
    // or column outside the list gives -1.
    EXPECT_EQ(list.GetItemParam(1, 2), 12);
    EXPECT_EQ(list.GetItemParam(2, 0), -1);
    EXPECT_EQ(list.GetItemParam(0, 3), -1);
    EXPECT_EQ(list.GetSelectedIndex(), -1);
    // The same call failed on the empty list; now that there are rows, a negative index selects
    // row 0.
    EXPECT_TRUE(list.SelectRow(-5));
    EXPECT_EQ(list.GetSelectedIndex(), 0);
    EXPECT_TRUE(list.SelectRow(1));
    EXPECT_EQ(list.GetSelectedIndex(), 1);
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(list.GetItemCount(), 1);
}

TEST_F(NxListViewControlTest, HeadingClicksSortAscendingThenDescendingAndMoveTheArrow) {
    // The compare function needs the list to ask for the direction, but it is passed to the
    // constructor before the list exists. The pointer is therefore filled in afterwards, and this
    // must happen before the first sort.
    NxListViewControlBase* self = nullptr;
    std::vector<QString> names{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")};
    std::vector<QString> kinds{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3")};
    NxListViewControlBase list([&](qintptr a, qintptr b, qintptr column) {
        const auto& texts = column == 0 ? names : kinds;
        const int result = QString::compare(texts[a], texts[b]);
        // Here the compare function reverses its own result for descending order; the list must
        // not reverse it again, or both directions would come out ascending.
        return self->IsSortAscending() ? result : -result;
    });
    self = &list;
    CheckModel(list.GetModel());
    const QStringList captions{QStringLiteral("Name"), QStringLiteral("Kind")};
    ASSERT_TRUE(list.SetColumns(QRect(0, 0, 200, 20), &captions, true));
    // The row number is passed as the parameter, and it comes back as a and b in the compare
    // function as the index into names and kinds.
    for (int row = 0; row < 3; ++row)
        ASSERT_TRUE(list.InsertRow(row, {names[row], kinds[row]}, false, row, -1));
    list.resize(240, 160);
    ASSERT_TRUE(ShowActive(&list));
    std::vector<int> clicked;
    QObject::connect(&list, &NxListViewControlBase::ColumnClicked,
                     [&](int column) { clicked.push_back(column); });

    struct Step {
        const char* name;
        int column;
        std::vector<QString> firstColumn;
        Qt::SortOrder order;
    };
    // The kinds 1, 2, 3 belong to c, b, a, which is the ascending order. Kind descending and Name
    // ascending both give a, b, c, so only the sort column and the arrow tell the last two steps
    // apart.
    const Step steps[] = {
        {"first click on Kind ascending", 1, {"c", "b", "a"}, Qt::AscendingOrder},
        {"second click on Kind descending", 1, {"a", "b", "c"}, Qt::DescendingOrder},
        {"click on Name ascending", 0, {"a", "b", "c"}, Qt::AscendingOrder},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ClickHeading(list.header(), step.column);
        EXPECT_EQ(ColumnTexts(list, 0), step.firstColumn);
        EXPECT_EQ(list.GetSortColumn(), step.column);
        EXPECT_EQ(list.header()->sortIndicatorSection(), step.column);
        EXPECT_EQ(list.header()->sortIndicatorOrder(), step.order);
    }
    // One signal per click, including the repeated click on the same heading.
    EXPECT_EQ(clicked, (std::vector<int>{1, 1, 0}));
    WriteSnapshot(&list, "NxListViewControlBase-sorted");
}

TEST_F(NxListViewControlTest, ColouredCellsDrawTheirColourAndDraggedDividersAreStored) {
    NxListViewControl list;
    CheckModel(list.GetModel());
    const QStringList captions{QStringLiteral("Point"), QStringLiteral("State")};
    ASSERT_TRUE(list.SetColumns(QRect(0, 0, 200, 20), &captions, true));
    // Large bold letters have strokes thick enough to hold pixels of the full text colour; thin
    // ones could be all blended edges and fail the red test below.
    QFont big = list.font();
    big.setPointSize(16);
    big.setBold(true);
    list.setFont(big);
    // Red sits in the lowest byte of the colour, so 0x0000FF is red and 0 is black.
    const std::vector<NxCellColour> colours{0x0000FF, 0};
    ASSERT_TRUE(
        list.InsertRowWithColors(0, {QStringLiteral("MMMM"), QStringLiteral("Off")}, false, 1, &colours, -1));
    const std::vector<NxCellColour> tooFew{0};
    EXPECT_FALSE(
        list.InsertRowWithColors(1, {QStringLiteral("Pump"), QStringLiteral("On")}, false, 2, &tooFew, -1));
    // The call with too few colours returned false, yet its row is in the list, so false does not
    // mean that nothing was inserted. The next row therefore goes to index 2.
    EXPECT_EQ(list.GetItemCount(), 2);
    ASSERT_TRUE(
        list.InsertRowWithColors(2, {QStringLiteral("Valve"), QStringLiteral("On")}, false, 3, nullptr, -1));
    // An empty text changes the colour alone and leaves "On" in place.
    EXPECT_TRUE(list.SetCellText(2, 1, QString(), 0x00FF00));
    EXPECT_EQ(list.GetModel()->Cell(2, 1)->text, QStringLiteral("On"));
    EXPECT_EQ(list.GetModel()->Cell(2, 1)->textColour, 0x00FF00);
    EXPECT_FALSE(list.SetCellText(2, 2, QStringLiteral("x"), 0));
    list.resize(260, 160);
    ASSERT_TRUE(ShowActive(&list));

    // The first cell's text is red, the second's not.
    const QImage picture = list.viewport()->grab().toImage();
    const QRect first = list.visualRect(list.GetModel()->index(0, 0));
    const QRect second = list.visualRect(list.GetModel()->index(0, 1));
    auto hasRed = [&picture](const QRect& rect) {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                // The limits accept only nearly pure red, so black text, the background and
                // blended edges do not count.
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(hasRed(first));
    EXPECT_FALSE(hasRed(second));
    WriteSnapshot(&list, "NxListViewControl-colours");

    // Dragging the first divider 30 px to the right stores the new width once the drag ends.
    QHeaderView* header = list.header();
    // The last pixel of section 0 is inside the header's grip area: 200 pixels over two columns
    // put it at 99, and 30 more make the width 130.
    const int divider = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    const int y = header->height() / 2;
    SendDrag(header->viewport(), QPoint(divider, y), QPoint(divider + 30, y));
    // Pending events run first, so a width that is stored only after the release is also seen.
    QApplication::processEvents();
    EXPECT_EQ(header->sectionSize(0), 130);
    EXPECT_EQ(list.GetStoredColumnWidth(0), 130);

    std::vector<int> rows;
    list.SelectRow(2);
    // The return value is the number of selected rows, and the vector receives their indexes.
    EXPECT_EQ(list.GetSelectedIndices(rows), 1);
    EXPECT_EQ(rows, (std::vector<int>{2}));
    list.DeleteAllRows();
    EXPECT_EQ(list.GetSelectedIndices(rows), 0);
}

} // namespace
