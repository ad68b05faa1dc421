// The block instructions list's lines: their markup, kinds, rows and the clipboard text, then
// how the delegate sizes and colours them.

#include "ui/blocks/InstructionListTestSupport.h"
#include "ui/blocks/NxInstructionDelegate.h"
#include "ui/blocks/NxInstructionLines.h"

namespace block_test {
namespace {

using namespace NxInstructionLines;

// Checks how an instruction becomes a line of the list and how that line is drawn. BuildLine turns
// an instruction into one marked-up string, SplitLine and CountSegments take it apart, and RowsOf
// gives its height in text rows, one more than its segments. The model holds the string with its
// line kind, and the delegate uses both for size and colour. The clipboard text is built
// separately from the same instructions and differs in order and in quoting.
class InstructionLinesTest : public InstructionListTest {
protected:
    std::string Line(const NxInstruction& instruction, int blockKind = actionBlock) {
        return BuildLine(instruction, blockKind, NxScopeChart, kMixer);
    }
};

// An empty comment gives no segment at all, leaving the name alone: 1 segment, 2 rows.
TEST_F(InstructionLinesTest, AnInstructionWithoutOperandsOrCommentIsOneSegmentTwoRowsHigh) {
    const std::string line = Line(*Plain(""));
    EXPECT_EQ(line, "{{NxINST:No Operands");
    EXPECT_EQ(CountSegments(line), 1);
    EXPECT_EQ(RowsOf(CountSegments(line)), 2);
}

// A condition reads like a sentence: "Is Count", "Equal?", "Equal to Level". The first operand
// moves above the name, and the others follow it. With the comment that makes 5 segments and 6
// rows.
TEST_F(InstructionLinesTest, AConditionShowsItsFirstOperandAboveItsName) {
    auto condition =
        Condition(kEqualId, {{kInt, m_nCount, 1}, {kFloat, m_nLevel, 1}, {kInt, m_nTotal, 1}}, "Check");
    const std::string line = Line(*condition, conditionBlock);
    // The definition has two operand descriptions: the third operand has no prompt.
    EXPECT_EQ(line,
              "{{NxCOMM:Check{{NxOPER:Is\tCount{{NxINST:Equal?{{NxOPER:Equal to\tLevel{{NxOPER:\tTotal");
    EXPECT_EQ(CountSegments(line), 5);
    EXPECT_EQ(RowsOf(CountSegments(line)), 6);
    const std::vector<Segment> segments = SplitLine(line);
    ASSERT_EQ(segments.size(), 5u);
    EXPECT_EQ(segments[0].tag, Segment::comment);
    EXPECT_EQ(segments[1].tag, Segment::operand);
    EXPECT_EQ(segments[2].tag, Segment::instruction);
    // A missing prompt leaves the tab in place, so the value still belongs to the second column.
    EXPECT_EQ(segments[4].text, "\tTotal");
}

TEST_F(InstructionLinesTest, OperandValuesQuoteStringLiteralsAndNameMissingItems) {
    EXPECT_EQ(Line(*MakeInstruction(kMoveId, {{kStrLit, m_nGreeting, 0}, {kInt, m_nCount, 1}})),
              "{{NxINST:Move{{NxOPER:From\t\"Hi\"{{NxOPER:To\tCount");
    // An operand whose item cannot be found still gets its row, with the id and type that were
    // looked for.
    EXPECT_EQ(
        Line(*MakeInstruction(kMoveId, {{kInt, 999, 1}, {kInt, m_nCount, 1}})),
        "{{NxINST:Move{{NxOPER:From\tOPERAND NOT FOUND (id=999, type=Integer 32 Variable){{NxOPER:To\tCount");
    // Without a definition: no name, no prompts.
    EXPECT_EQ(Line(*MakeInstruction(555, {{kInt, m_nCount, 1}})), "{{NxINST:{{NxOPER:\tCount");
}

// Two opening braces start a segment even inside a comment. The comment here breaks after "a ",
// the piece from the braces on is tagged other, and the name follows: 3 segments, 4 rows.
TEST_F(InstructionLinesTest, UnknownTagsStillTakeARow) {
    const std::string line = "{{NxCOMM:a {{b}} c{{NxINST:Name";
    const std::vector<Segment> segments = SplitLine(line);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].text, "a ");
    EXPECT_EQ(segments[1].tag, Segment::other);
    EXPECT_EQ(segments[2].text, "Name");
    EXPECT_EQ(RowsOf(CountSegments(line)), 4);
}

TEST_F(InstructionLinesTest, LineKindsFollowOriginsAndCommentBlocks) {
    struct Case {
        const char* name;
        int blockKind;
        std::vector<int> definitions;
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {"origins", actionBlock, {kAddId, kPumpStartId, -10, 555}, {2, 3, 4, 2}},
        {"aPairGreysFourLines", actionBlock, {kAddId, 159, kAddId, kAddId, 159, kAddId}, {2, 5, 5, 5, 5, 2}},
        {"aThirdMarkerGreysTheRest",
         actionBlock,
         {159, 159, kAddId, 159, kAddId, kAddId},
         {5, 5, 2, 5, 5, 5}},
        {"conditionsUse27", conditionBlock, {kEqualId, 27, kEqualId, 159}, {2, 5, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NxInstructionObjectList<NxInstruction> list;
        for (int id : c.definitions)
            list.AddTail(c.blockKind == conditionBlock ? Condition(id, {}) : Plain("", id));
        EXPECT_EQ(LineKinds(list, c.blockKind), c.kinds);
    }
}

// Unlike the list, this text puts a condition's name before its first operand and leaves string
// literals unquoted. An operand beyond the described ones has an empty prompt, while an
// instruction without a definition gets an empty name line and a single blank as prompt.
TEST_F(InstructionLinesTest, TheClipboardTextListsNameThenEveryOperandInOrder) {
    auto condition =
        Condition(kEqualId, {{kInt, m_nCount, 1}, {kFloat, m_nLevel, 1}, {kInt, m_nTotal, 1}}, "Check");
    auto move = MakeInstruction(kMoveId, {{kStrLit, m_nTwoLines, 0}, {kInt, 998, 1}});
    auto unknown = MakeInstruction(555, {{kInt, m_nCount, 1}});
    EXPECT_EQ(InstructionsText({condition.get()}, conditionBlock, NxScopeChart, kMixer),
              "Check\nEqual?\nIs\tCount\nEqual to\tLevel\n\tTotal\n \n");
    EXPECT_EQ(
        InstructionsText({move.get(), unknown.get()}, actionBlock, NxScopeChart, kMixer),
        "Move\nFrom\ta\\0Ab\nTo\tOPERAND NOT FOUND (id=998, type=Integer 32 Variable)\n\n \tCount\n \n");
}

TEST_F(InstructionLinesTest, RowsAreAsTallAsTheirSegmentsWithoutACap) {
    NxInstructionListModel model;
    CheckModel(&model);
    QListView view;
    NxInstructionDelegate delegate(QStringLiteral("Arial"), view.font(), false, nullptr);
    // Sixteen operands and the name make 17 segments, as there is no comment.
    std::vector<std::tuple<uint32_t, int, int>> operands(16, {kInt, m_nCount, 1});
    model.InsertLine(0, Line(*MakeInstruction(kAddId, operands)), 2);
    model.InsertLine(1, Line(*Plain("")), 2);
    model.InsertLine(2, NxInstructionListModel::kBlankLine, 2);
    const int height = delegate.GetLineHeight();
    EXPECT_GE(height, NxInstructionDelegate::kMinimumLineHeight);
    // 17 segments: 18 rows, beyond the 255 pixels a list item could once hold.
    EXPECT_EQ(delegate.sizeHint({}, model.index(0)).height(), 18 * height);
    // Guards the case itself: the line height must be at least 15, as 18 * 14 is 252 and would not
    // pass the old limit.
    EXPECT_GT(18 * height, 255);
    EXPECT_EQ(delegate.sizeHint({}, model.index(1)).height(), 2 * height);
    // The blank line has no segments to count and takes a single row.
    EXPECT_EQ(delegate.sizeHint({}, model.index(2)).height(), height);
    EXPECT_TRUE(model.IsBlankLine(2));
    EXPECT_FALSE(model.IsBlankLine(1));
}

TEST_F(InstructionLinesTest, NamesTakeTheColourOfTheirKind) {
    const std::pair<int, QColor> colours[] = {
        {2, QColor(0, 0, 255)}, {3, QColor(145, 0, 145)}, {4, QColor(255, 0, 0)}, {5, QColor(128, 128, 128)}};
    for (const auto& [kind, colour] : colours)
        EXPECT_EQ(NxInstructionDelegate::KindColor(kind), colour) << kind;
}

// Paints one line and answers the colours found at the left of column 2 and from it on.
TEST_F(InstructionLinesTest, AValueWithoutPromptIsBlackInColumnTwo) {
    NxInstructionListModel model;
    QListView view;
    NxInstructionDelegate delegate(QStringLiteral("Arial"), view.font(), false, nullptr);
    model.InsertLine(0, "{{NxINST:X{{NxOPER:\tWWWW", 2);
    QStyleOptionViewItem option;
    // Two segments need three rows: the name in the first, the operand in the second.
    option.rect = QRect(0, 0, 400, 3 * delegate.GetLineHeight());
    option.palette = view.palette();
    QImage image(option.rect.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    delegate.paint(&painter, option, model.index(0));
    // Painting is finished before the pixels are read.
    painter.end();
    bool darkBeforeColumn2 = false;
    bool blackFromColumn2 = false;
    const int top = delegate.GetLineHeight();
    // Just the second row is scanned, the one with the operand.
    for (int y = top; y < 2 * top; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // A pixel counts as dark when all three channels are below 60. The blue of a name and
            // the pale edges of smoothed letters do not count.
            const bool dark = pixel.red() < 60 && pixel.green() < 60 && pixel.blue() < 60;
            if (dark && x < delegate.GetColumn2())
                darkBeforeColumn2 = true;
            if (dark && x >= delegate.GetColumn2())
                blackFromColumn2 = true;
        }
    EXPECT_FALSE(darkBeforeColumn2);
    EXPECT_TRUE(blackFromColumn2);
}

} // namespace
} // namespace block_test
