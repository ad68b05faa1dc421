// The tooltip preview and the block listing of actions and conditions, as golden texts.

#include "NxInstructionTestSupport.h"

#include "fakes/NxRecordingReport.h"
#include "instructions/NxAction.h"
#include "instructions/NxCondition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ReportRun = NxRecordingReport::Run;

// The id and type here must agree with the operand that Make adds for "missing": id 99, kind 0x8,
// whose name the fixture registers.
const std::string kNotFound = "OPERAND NOT FOUND (id=99, type=Integer 32 Variable)";
// A pointer operand names its kind in the pointer form.
const std::string kPointerNotFound = "OPERAND NOT FOUND (id=98, type=Pointer to Integer 32 Variable)";
// The listing indents by 12 blanks, while the preview texts below use 4.
const std::string kIndent(12, ' ');

std::string Blanks(size_t count) {
    return std::string(count, ' ');
}

class InstructionTexts : public InstructionFixture {
protected:
    // The ids and scopes here must match the operands built in Make. The string is constructed
    // with an explicit length of 5 because a plain C string would end at the zero byte, and the
    // tests need the bytes behind it to show that the texts stop at "On".
    InstructionTexts() {
        StoreItem("Level", 7, W3(0x8), NxScopeStrategy, -1);
        StoreNumericLiteral("25", 2, W3(0x1), NxScopeChart, kChart);
        StoreStringLiteral(std::string("On\0ly", 5), 4, NxScopeChart, kChart);
    }

    // Operands by name: the variable, the two literals, and an item that does not exist.
    enum OperandName { level, number, text, missing, missingPointer };

    // T is the instruction class under test. Operands are appended in the order given, which
    // decides the prompt each one gets from the definition. The definition id may be unknown, as
    // 555 is, to get an instruction without prompts or a command name.
    template <class T>
    std::unique_ptr<T> Make(int definitionId, const char* description,
                            std::initializer_list<OperandName> operands) {
        auto instruction = std::make_unique<T>();
        instruction->SetIdOfDefinition(definitionId);
        instruction->SetDescription(description);
        for (OperandName operand : operands) {
            switch (operand) {
            case level:
                instruction->GetOperandList().AddTail(Operand(W3(0x8), 7, 1));
                break;
            case number:
                instruction->GetOperandList().AddTail(Operand(W3(0x1), 2, 0));
                break;
            case text:
                instruction->GetOperandList().AddTail(Operand(W3(0x4), 4, 0));
                break;
            case missing:
                instruction->GetOperandList().AddTail(Operand(W3(0x8), 99, 1));
                break;
            case missingPointer:
                // This is kind 0x8 with the top bit added. The expected text for it reads "Pointer
                // to Integer 32 Variable" instead of the plain kind name.
                instruction->GetOperandList().AddTail(Operand(W3(0x80000008), 98, 1));
                break;
            }
        }
        return instruction;
    }

    // Uses a new report for each call, so the runs of two instructions never mix.
    template <class T> std::vector<ReportRun> Listing(const T& instruction) {
        NxRecordingReport report;
        instruction.WriteListing(report, NxScopeChart, kChart);
        return report.Runs();
    }
};

// After the 4-blank indent the prompt fills 32 columns: "From" takes 4 and 28 blanks, "To" takes 2
// and 30, so the operand texts line up. The description heading needs at least two characters:
// "ab" gets its bracketed line, while "X" and the empty text get none.
TEST_F(InstructionTexts, ActionPreviews) {
    struct Case {
        int definitionId;
        const char* description;
        std::initializer_list<OperandName> operands;
        std::string preview;
    };
    const Case cases[] = {
        {kMoveId,
         "Fill the tank",
         {level, number},
         "[ Fill the tank ]\n"
         "Move\n"
         "    From" +
             Blanks(28) +
             "Level\n"
             "    To" +
             Blanks(30) + "25\n"},
        // A string literal shows its value up to a zero byte; an operand past the definition's
        // descriptions has an empty prompt; a missing one shows the prompt unpadded.
        {kMoveId,
         "ab",
         {missing, text, level},
         "[ ab ]\n"
         "Move\n"
         "    From" +
             kNotFound +
             "\n"
             "    To" +
             Blanks(30) +
             "\"On\"\n"
             "    " +
             Blanks(32) + "Level\n"},
        // Without a definition: no prompts, an empty command line, 35 blanks before a missing one.
        {555, "X", {level, missing}, "\nLevel\n" + Blanks(35) + kNotFound + "\n"},
        {kMoveId, "", {}, "Move\n"},
        {kMoveId, "", {missingPointer}, "Move\n    From" + kPointerNotFound + "\n"},
    };
    for (const Case& c : cases) {
        auto action = Make<NxAction>(c.definitionId, c.description, c.operands);
        EXPECT_EQ(action->GetCodePreview(NxScopeChart, kChart), c.preview) << c.description;
    }
}

// The order is first operand, command, remaining operands, then a closing empty line. Without
// operands the command follows directly. As with actions, "ok" gets a heading and the
// one-character "o" does not. In the 555 case the three line ends close the operand line, the
// empty command line and the text.
TEST_F(InstructionTexts, ConditionPreviewsPutTheCommandAfterTheFirstOperand) {
    struct Case {
        int definitionId;
        const char* description;
        std::initializer_list<OperandName> operands;
        std::string preview;
    };
    const Case cases[] = {
        {kIsGreaterId,
         "",
         {level, number},
         "    Is" + Blanks(30) +
             "Level\n"
             "Greater?\n"
             "    Greater Than" +
             Blanks(20) +
             "25\n"
             "\n"},
        // A missing operand: the prompt padded to 32 without the indent.
        {kIsGreaterId,
         "Check",
         {missing, text},
         "[ Check ]\n"
         "Is" +
             Blanks(30) + kNotFound +
             "\n"
             "Greater?\n"
             "    Greater Than" +
             Blanks(20) +
             "\"On\"\n"
             "\n"},
        {555, "", {missing}, Blanks(32) + kNotFound + "\n\n\n"},
        {kIsGreaterId, "ok", {}, "[ ok ]\nGreater?\n\n"},
        {kIsGreaterId, "o", {}, "Greater?\n\n"},
    };
    for (const Case& c : cases) {
        auto condition = Make<NxCondition>(c.definitionId, c.description, c.operands);
        EXPECT_EQ(condition->GetCodePreview(NxScopeChart, kChart), c.preview) << c.description;
    }
}

// A listing is compared run by run, so the way the text is split matters as well as the text
// itself. The number in a run is 2 for the description line, 1 for the command line and 0 for
// everything else. A prompt is padded to 20 columns after the indent: "From" takes 4 and 16
// blanks. The text operand lies past the definition's two prompts and still gets an empty
// 20-column prompt.
TEST_F(InstructionTexts, ActionListing) {
    auto action = Make<NxAction>(kMoveId, "", {level, missing, text});
    const std::vector<ReportRun> expected = {
        {kIndent + "\r\n", 2}, // the description line, written even when empty
        {kIndent + "Move\r\n", 1},
        {kIndent + "From" + Blanks(16), 0},
        {"Level", 0},
        {"\r\n", 0},
        {kIndent + "To" + Blanks(18), 0},
        {kNotFound, 0},
        {"\r\n", 0},
        {kIndent + Blanks(20), 0},
        {"\"On\"", 0},
        {"\r\n", 0},
        {"\r\n", 0},
    };
    EXPECT_EQ(Listing(*action), expected);

    // Without a definition a found operand has no prompt column, a missing one the indent
    // padded to 32.
    auto unknown = Make<NxAction>(555, "Note", {level, missing});
    // "Level" yields two runs, text and line end, while the operand that cannot be found yields
    // three because of its blank column. The last line end closes the block.
    const std::vector<ReportRun> withoutDefinition = {
        {kIndent + "Note\r\n", 2}, {kIndent + "\r\n", 1}, {"Level", 0}, {"\r\n", 0},
        {Blanks(32), 0},           {kNotFound, 0},        {"\r\n", 0},  {"\r\n", 0},
    };
    EXPECT_EQ(Listing(*unknown), withoutDefinition);
}

// The command line comes after the first operand, as in the preview. "Is" is padded with 18 blanks
// and "Greater Than" with 8, both to 20 columns.
TEST_F(InstructionTexts, ConditionListing) {
    auto condition = Make<NxCondition>(kIsGreaterId, "Full?", {level, number});
    const std::vector<ReportRun> expected = {
        {kIndent + "Full?\r\n", 2},
        {kIndent + "Is" + Blanks(18), 0},
        {"Level", 0},
        {"\r\n", 0},
        {kIndent + "Greater?\r\n", 1},
        {kIndent + "Greater Than" + Blanks(8), 0},
        {"25", 0},
        {"\r\n", 0},
        {"\r\n", 0},
    };
    EXPECT_EQ(Listing(*condition), expected);

    // With no first operand to wait for, the command line follows the description line at once.
    auto bare = Make<NxCondition>(kIsGreaterId, "", {});
    const std::vector<ReportRun> withoutOperands = {
        {kIndent + "\r\n", 2},
        {kIndent + "Greater?\r\n", 1},
        {"\r\n", 0},
    };
    EXPECT_EQ(Listing(*bare), withoutOperands);
}

// The operand refers to a stored item, so the empty report comes from the base class writing
// nothing and not from a failed lookup.
TEST_F(InstructionTexts, ThePlainInstructionWritesNoListing) {
    NxInstruction instruction;
    instruction.GetOperandList().AddTail(Operand(W3(0x8), 7, 1));
    NxRecordingReport report;
    instruction.WriteListing(report, NxScopeChart, kChart);
    EXPECT_TRUE(report.Runs().empty());
}

} // namespace
