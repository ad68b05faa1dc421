// The controller text of single instructions and the errors the emitter reports.

#include "NxInstructionTestSupport.h"

#include "core/NxLumenGraphic.h"
#include "core/ScriptedLoggingProgressWindow.h"
#include "definitions/NxActionDefinition.h"
#include "definitions/NxConditionDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "instructions/NxAction.h"
#include "instructions/NxCondition.h"
#include "instructions/NxInstructionEmitSeam.h"
#include "instructions/NxOperandForms.h"
#include "platform/text/NxTextFileWriter.h"

#include <gtest/gtest.h>

namespace {

constexpr int kBlock = 7;
constexpr int kLine = 2;

// A command of the fixture catalogue, built field by field.
template <class Base> class TestCommand : public Base {
public:
    // The three words are alternatives, of which an instruction gets one at most: the first serves
    // 32-bit integers, the second 64-bit integers and the third floats. wordPosition is the number
    // of operands written before the word, so 0 puts it in front of them all. A selector of -1
    // names no operand, and the word then follows from the classes of the operands themselves.
    TestCommand(int id, const char* name, const char* a, const char* b, const char* c, uint8_t wordPosition,
                int selector = -1) {
        this->SetId(id);
        this->SetName(name);
        this->m_strForthWord0 = a;
        this->m_strForthWord1 = b;
        this->m_strForthWord2 = c;
        this->m_byWordPosition = wordPosition;
        this->m_nSelectorOperand = selector;
    }
    // Appends one operand description and returns the command, so that a definition can be written
    // as a chain of calls. The order of the calls is the order of the operands.
    TestCommand& Operand(const NxTypeMask& kinds, int conversion, const char* prefix = "",
                         const char* suffix = "") {
        auto description = std::make_unique<NxOperandDescription>();
        description->SetTypeMask(kinds);
        description->SetConversionType(conversion);
        description->SetForthPrefix(prefix);
        description->SetForthSuffix(suffix);
        this->GetOperands().AddTail(std::move(description));
        // The base class holds the count in a field of its own, apart from the list, so it is
        // brought up to date after each append. The cast to eight bits limits a command to 255
        // operands.
        this->m_byOperandCount = static_cast<uint8_t>(this->GetOperands().GetCount());
        return *this;
    }
};
using ActionCommand = TestCommand<NxActionDefinition>;
using ConditionCommand = TestCommand<NxConditionDefinition>;

// A call of a subroutine or of an extension-file command (negative definition id).
class CallAction : public NxAction {
public:
    // The name and the flag feed the two overrides below, which the emitter can ask when no
    // definition has the instruction's id. MissingCallDefinitions builds the three combinations it
    // needs from them.
    CallAction(const char* name, bool subroutine) : m_name(name), m_subroutine(subroutine) {}
    NxLumenString GetExternalInstructionName() const override { return m_name; }
    int IsSubroutineCall() const override { return m_subroutine ? 1 : 0; }
    NxLumenString m_name;
    bool m_subroutine;
};

// Stands in for the project settings and documents that the emitter asks about. The answers are
// fixed or come from the public fields, so a test can change a setting between two compiles of the
// same definitions and see the text change.
class TestEmitSeam : public NxInstructionEmitSeam {
public:
    int32_t GetFeatureFlags(int, int) const override { return m_features; }
    int UsesSubroutinePointers() const override { return m_pointers; }
    int IsSubroutineIncluded(const NxLumenString& name) const override { return name == "Included"; }
    // The chart title reaches the file through the assert text, which expects 'Main Chart'. That
    // result therefore also shows that the emitter asked with kind 1 and id 3; any other pair
    // gives "Sub".
    std::string GetDocumentTitle(int kind, int id) const override {
        return kind == 1 && id == 3 ? "Main Chart" : "Sub";
    }
    int IsInstructionAnnotationOn() const override { return m_annotate; }
    // Refuses a single item by its id, whatever its text, so the failure path can be tested
    // without depending on the real rules for string literals.
    bool CheckStringLiteral(const NxLumenItem& item) const override { return item.GetId() != kBadLiteral; }
    static constexpr int kBadLiteral = 19;
    // Stays 0 in these tests, so a command flagged RequiresQaAsserts is refused.
    int32_t m_features = 0;
    int m_pointers = 0;
    int m_annotate = 0;
};

// Three parameters: 0 and 1 by reference, 2 a float by value.
class ThreeParameters : public NxSubroutineParameters {
public:
    int GetParameterCount() const override { return 3; }
    // The position in this list decides how a parameter is written. In
    // OperandTextsOfParametersAndGlobals the item with id -4 is matched with index 0, -3 with
    // index 1 and -2 with index 2.
    NxTypeMask GetParameterMask(int index) const override {
        return index == 0 ? W3(0x8) : index == 1 ? W3(0x100) : W3(0x2);
    }
};

class EmitterTest : public InstructionFixture {
protected:
    // Registers the seam and fills the database for every test of the fixture. The ids matter:
    // IsGlobal sorts 10 to 18 into strategy and chart scope by number alone, so a new item needs
    // an id that fits that rule or a change to it. The block is stored under kBlock because the
    // log prints its name beside its number.
    EmitterTest() {
        NxSetInstructionEmitSeam(&m_seam);
        StoreItem("nInt", 10, W3(0x8), NxScopeStrategy, -1);
        StoreItem("fVal", 11, W3(0x10), NxScopeStrategy, -1);
        StoreItem("dBig", 12, W3(0x4000), NxScopeStrategy, -1);
        StoreNumericLiteral("0x1F", 13, W3(0x1), NxScopeChart, kChart);
        StoreNumericLiteral("2.50", 14, W3(0x2), NxScopeChart, kChart);
        StoreStringLiteral("hello", 15, NxScopeChart, kChart);
        StoreItem("sText", 16, W3(0x40), NxScopeStrategy, -1);
        StoreItem("aiTemp", 17, W1(0x1), NxScopeStrategy, -1);
        StoreItem("nGlobal", 18, W3(0x8), NxScopeStrategy, -1);
        StoreStringLiteral("bad\"", TestEmitSeam::kBadLiteral, NxScopeChart, kChart);
        NxLumenGraphic block(NxRect{0, 0, 10, 10});
        block.SetId(kBlock);
        block.SetName("Block A");
        EXPECT_EQ(Database().AddGraphic(block, NxScopeChart, kChart), 1);
    }
    // The registration is global and points at a member of this fixture. It is withdrawn here
    // because the destructor body runs before m_seam is destroyed, so no pointer to a dead object
    // stays behind.
    ~EmitterTest() override { NxSetInstructionEmitSeam(nullptr); }

    ActionCommand& Action(int id, const char* name, const char* a, const char* b, const char* c,
                          uint8_t wordPosition, int selector = -1) {
        auto command = std::make_unique<ActionCommand>(id, name, a, b, c, wordPosition, selector);
        // The reference is taken before the pointer is moved into the catalogue. The command stays
        // at its place on the heap while ownership changes, so callers can go on adding operands
        // or flags through the result.
        ActionCommand& result = *command;
        m_app.GetDefinitionLists().m_Actions.Add(std::move(command));
        return result;
    }
    // Conditions here have the first word alone and no selector, so operand classes cannot lead to
    // another word.
    ConditionCommand& Condition(int id, const char* name, const char* a, uint8_t wordPosition) {
        auto command = std::make_unique<ConditionCommand>(id, name, a, "", "", wordPosition);
        ConditionCommand& result = *command;
        m_app.GetDefinitionLists().m_Conditions.Add(std::move(command));
        return result;
    }
    // An instruction of the class naming the definition and the operands.
    template <class T = NxAction>
    std::unique_ptr<T> Make(int definitionId, std::initializer_list<int> operands) {
        auto instruction = std::make_unique<T>();
        Fill(*instruction, definitionId, operands);
        return instruction;
    }
    // Gives each operand the type mask of the stored item, as an editor would, so tests name
    // operands by id alone. An id that is not found gets W3(0x8). Local ids are looked up in the
    // current scope, so m_scopeKind and m_scopeId must be set before the instruction is made.
    void Fill(NxInstruction& instruction, int definitionId, std::initializer_list<int> operands) {
        instruction.SetIdOfDefinition(definitionId);
        for (int id : operands) {
            std::unique_ptr<NxLumenItem> item;
            const bool global = IsGlobal(id);
            item = Find(id, KindOf(id), global ? NxScopeStrategy : m_scopeKind, global ? -1 : m_scopeId);
            instruction.GetOperandList().AddTail(Operand(item ? item->GetTypeMask() : W3(0x8), id, global));
        }
    }
    // The variables live in the strategy scope, the literals in the chart.
    static bool IsGlobal(int id) { return id >= 10 && id <= 18 && id != 13 && id != 14 && id != 15; }
    // Find needs a mask as well as an id, so this tries the masks one after another and returns
    // the first that leads to an item. An item stored under a kind absent from the list would be
    // taken for W3(0x8).
    NxTypeMask KindOf(int id) {
        for (const NxTypeMask& mask :
             {W3(0x8), W3(0x10), W3(0x4000), W3(0x1), W3(0x2), W3(0x4), W3(0x40), W1(0x1), W3(0x100)})
            if (Find(id, mask, IsGlobal(id) ? NxScopeStrategy : m_scopeKind, IsGlobal(id) ? -1 : m_scopeId))
                return mask;
        return W3(0x8);
    }
    // Compiles the instruction; the text goes to m_text, the log to m_log.
    int Compile(const NxInstruction& instruction, bool withLog = true) {
        // The text starts empty on each call, so an empty m_text afterwards means that this
        // compile wrote nothing. The log is not cleared: its lines and error count add up over a
        // whole test, and the expectations count on that.
        m_text.clear();
        NxTextFileWriter file(&m_text);
        return instruction.Compile(file, m_scopeKind, m_scopeId, kBlock, kLine, withLog ? &m_log : nullptr);
    }
    std::string Text() const {
        // The file's CR LF back to the emitter's line breaks.
        std::string text;
        // Drops a CR when an LF follows it and keeps a lone CR. The length test comes first so
        // that a CR at the very end does not read past the text.
        for (size_t i = 0; i < m_text.size(); ++i)
            if (!(m_text[i] == '\r' && i + 1 < m_text.size() && m_text[i + 1] == '\n'))
                text += m_text[i];
        return text;
    }

    TestEmitSeam m_seam;
    ScriptedLoggingProgressWindow m_log;
    std::string m_text;
    int m_scopeKind = NxScopeChart;
    int m_scopeId = kChart;
    // The numeric kinds the test commands accept, in both mask words. The string kinds 0x4 and
    // 0x40 are left out.
    const NxTypeMask kNumbers = W3(0x1 | 0x2 | 0x8 | 0x10 | 0x4000 | 0x8000) | W1(0x1);
};

TEST_F(EmitterTest, CommandWordPlacement) {
    Action(300, "Clear All", " CLEAR", "", "", 0);
    Action(302, "Pos Zero", " WA", " WB", " WC", 0).Operand(kNumbers, 1);
    Action(303, "Too Far", " WA", " WB", " WC", 3).Operand(kNumbers, 1);
    // Conversion 1 fetches a value and conversion 4 stores the result, hence "@@" for the first
    // two operands and "@!" for the third. Operands 10, 11, 11 mix an integer with a float: the
    // integer is fetched with "@@F" and the word is F+. With 12, 10, 12 the 32-bit value is
    // widened by I>D and the word is D+. In both cases the word follows the second operand.
    Action(301, "Add", " +", " D+", " F+", 2).Operand(kNumbers, 1).Operand(kNumbers, 1).Operand(kNumbers, 4);

    EXPECT_EQ(Compile(*Make(300, {})), 1);
    EXPECT_EQ(Text(), " CLEAR\n") << "no operands: word A and a line break";
    EXPECT_EQ(Compile(*Make(302, {11})), 1);
    EXPECT_EQ(Text(), " WA  ^fVal @@ \n") << "word position 0 writes word A whatever the operands";
    EXPECT_EQ(Compile(*Make(303, {10})), 1);
    EXPECT_EQ(Text(), "  ^nInt @@ \n") << "a position beyond the count writes no word";
    EXPECT_EQ(Compile(*Make(301, {10, 11, 11})), 1);
    EXPECT_EQ(Text(), "  ^nInt @@F \n  ^fVal @@   F+\n  ^fVal @! \n");
    EXPECT_EQ(Compile(*Make(301, {10, 13, 10})), 1);
    EXPECT_EQ(Text(), "  ^nInt @@ \n  $1F    +\n  ^nInt @! \n") << "hex literal, 32-bit instruction";
    EXPECT_EQ(Compile(*Make(301, {12, 10, 12})), 1);
    EXPECT_EQ(Text(), "  ^dBig @@ \n  ^nInt @@ I>D   D+\n  ^dBig @! \n");
    EXPECT_EQ(m_log.GetErrorCount(), 0);
}

TEST_F(EmitterTest, PreferenceTableAndSelector) {
    Action(304, "Float Pref", " WA", " WB", "", 1).Operand(kNumbers, 1);
    // The second word is a single blank here, not an empty string, and must count as missing too.
    // The two blanks in the result stand where the word would be.
    Action(305, "All Blank", "", " ", "", 1).Operand(kNumbers, 1);
    Action(306, "Int64 Pref", "", " WB", " WC", 1).Operand(kNumbers, 1);
    // Selector 0 names the first operand. With 11 and 10 that is the float, so the third word is
    // taken although the operand just before the word is an integer.
    Action(307, "Select", " SA", " SB", " SC", 2, 0).Operand(kNumbers, 2).Operand(kNumbers, 2);
    Action(308, "Select Empty", " SA", " SB", "", 2, 0).Operand(kNumbers, 2).Operand(kNumbers, 2);

    Compile(*Make(304, {11}));
    EXPECT_EQ(Text(), "  ^fVal @@   WA\n") << "float fetched: word C blank, word A next";
    Compile(*Make(305, {10}));
    EXPECT_EQ(Text(), "  ^nInt @@   \n") << "all words blank: two blanks";
    Compile(*Make(306, {10}));
    EXPECT_EQ(Text(), "  ^nInt @@   WB\n") << "32-bit fetch: word A blank, word B next";
    Compile(*Make(306, {12}));
    EXPECT_EQ(Text(), "  ^dBig @@   WB\n");
    Compile(*Make(307, {11, 10}));
    EXPECT_EQ(Text(), "  ^fVal @@ \n  ^nInt @@   SC\n") << "the selector operand's class chooses";
    Compile(*Make(308, {11, 10}));
    EXPECT_EQ(Text(), "  ^fVal @@ \n  ^nInt @@   SA\n") << "an empty selected word falls back to the rule";
}

TEST_F(EmitterTest, SubroutineCallsInBothNamingSchemes) {
    // Registers one callable definition. Every parameter is a float with prefix "P" and suffix
    // "S", so the results show where the call lands between the operand texts, and an integer
    // argument has to be fetched with "@@F".
    auto sub = [&](int id, uint8_t position, int parameters) -> ActionCommand& {
        ActionCommand& command = Action(id, "Sub", "_s23691", "", "", position);
        command.SetOrigin(NxInstructionDefinition::FromSubroutineFile);
        for (int i = 0; i < parameters; ++i)
            command.Operand(W3(0x2), 1, "P", "S");
        return command;
    };
    sub(-10, 0, 1);
    sub(-11, 2, 3);
    // Position 255 is the largest value of the byte and lies beyond any operand. For an ordinary
    // command a position beyond the count loses the word; a call without parameters must still be
    // written.
    sub(-12, 255, 0);

    Compile(*Make(-10, {10}));
    EXPECT_EQ(Text(), "&_s23691 CALL.SUB P ^nInt @@F S\n")
        << "one parameter: the call first, values as floats";
    Compile(*Make(-11, {10, 14, 11}));
    EXPECT_EQ(Text(), " P ^nInt @@F S\n P 2.50  S &_s23691 CALL.SUB\n P ^fVal @@ S\n");
    Compile(*Make(-12, {}));
    EXPECT_EQ(Text(), "&_s23691 CALL.SUB\n") << "no parameters: called at position 0";

    // The definitions stay as they are and the setting alone changes, so the naming scheme is
    // chosen while compiling. The call name goes from "&_s23691" to "_p_s23691", and the blank
    // before it disappears when it follows an operand.
    m_seam.m_pointers = 1;
    Compile(*Make(-10, {10}));
    EXPECT_EQ(Text(), "_p_s23691 CALL.SUB P ^nInt @@F S\n");
    Compile(*Make(-11, {10, 14, 11}));
    EXPECT_EQ(Text(), " P ^nInt @@F S\n P 2.50  S_p_s23691 CALL.SUB\n P ^fVal @@ S\n");
    EXPECT_EQ(m_log.GetErrorCount(), 0) << "a float parameter accepts integer variables and literals";
}

TEST_F(EmitterTest, StringCommandsLineBreaksAndKindCheck) {
    const NxTypeMask strings = W3(0x4 | 0x40);
    // The ids 465, 467 and condition 100 matter here, not the names: the emitter breaks their
    // lines differently from those of 320, which is defined in the same way.
    Action(465, "Move String", " $MOVE", "", "", 2).Operand(strings, 0).Operand(strings, 0);
    Action(467, "Append String", " $CAT", "", "", 2).Operand(strings, 0).Operand(strings, 0);
    Condition(100, "String Equal?", " $=", 2).Operand(strings, 0).Operand(strings, 0);
    Action(320, "Set String", " $SET", "", "", 2).Operand(strings, 0).Operand(strings, 0);

    EXPECT_EQ(Compile(*Make(467, {15, 16})), 1);
    EXPECT_EQ(Text(), "  \" hello\" \n   *sText \n  $CAT\n");
    EXPECT_EQ(Compile(*Make<NxCondition>(100, {16, 15})), 1);
    EXPECT_EQ(Text(), "  *sText\n   \" hello\" \n \n  $=\n");
    EXPECT_EQ(Compile(*Make(320, {16, 15})), 1);
    EXPECT_EQ(Text(), "  *sText\n \n  \" hello\" \n   $SET\n") << "other commands end every operand's line";
    EXPECT_EQ(m_log.GetErrorCount(), 0);

    EXPECT_EQ(Compile(*Make(465, {15, 16})), 1) << "a type mismatch still writes the text";
    EXPECT_EQ(Text(), "  \" hello\" \n   *sText \n  $MOVE\n");
    // Stops the test if the log is empty, since the next check reads its first line.
    ASSERT_EQ(m_log.Lines().size(), 1u);
    EXPECT_EQ(m_log.Lines()[0],
              "    ERROR - Block #7 'Block A', line 2: Type mismatch in command \"Move String\".");
    // The same two operands go through 467. The count of 1 is still the error left by 465, so this
    // compile added none.
    EXPECT_EQ(Compile(*Make(467, {15, 16})), 1);
    EXPECT_EQ(m_log.GetErrorCount(), 1) << "only 465 checks its two operands against each other";
}

TEST_F(EmitterTest, QualityAssertsAndAnnotation) {
    Action(707, "Assert", " ASSERT", "", "", 0);
    Condition(118, "Assert?", " ASSERT?", 0);
    // The part shared by both kinds of assert. An action closes it with THEN alone, while a
    // condition must leave a value for its caller: 0 on the failing branch and 1 on the other.
    const std::string qa =
        " LNOT IF \" QA_ASSERT - chart='Main Chart', block=7, line=2\" ^nNUMBER_OF_ERRORS @@ "
        "{stERROR_LOG $TABLE@  $MOVE ^nNUMBER_OF_ERRORS 1+@! ";
    Compile(*Make(707, {}));
    EXPECT_EQ(Text(), " ASSERT\n" + qa + "THEN ");
    Compile(*Make<NxCondition>(118, {}));
    EXPECT_EQ(Text(), " ASSERT?\n" + qa + "0 ELSE 1 THEN ");
    // Definition 707 exists, but among the actions. The same number in a condition must not find
    // it.
    Compile(*Make<NxCondition>(707, {}));
    EXPECT_EQ(m_log.Lines().back(),
              "    ERROR - Block #7 'Block A', line 2: Cannot locate instruction definition #707.")
        << "conditions look in the condition catalogue";

    // In Forth a backslash comments out the rest of its line, so the annotation needs its own line
    // break before the command word. Annotated text also ends with a line break.
    m_seam.m_annotate = 1;
    Compile(*Make(707, {}));
    EXPECT_EQ(Text(), " \\ INSTRUCTION: Assert \n ASSERT\n" + qa + "THEN \n");
}

TEST_F(EmitterTest, OperandTextsOfParametersAndGlobals) {
    Action(330, "Three", " T", "", "", 3)
        .Operand(W3(0x8 | 0x100 | 0x10), 2)
        .Operand(W3(0x8 | 0x100 | 0x10), 2)
        .Operand(W3(0x8 | 0x100 | 0x10), 2);
    ThreeParameters parameters;
    StoreItem("first", -4, W3(0x8), NxScopeSubroutine, kSubroutine);
    StoreItem("second", -3, W3(0x100), NxScopeSubroutine, kSubroutine);
    StoreItem("third", -2, W3(0x10), NxScopeSubroutine, kSubroutine);
    // The scope is switched before Make, because Make looks up the types of the negative ids in
    // the current scope.
    m_scopeKind = NxScopeSubroutine;
    m_scopeId = kSubroutine;
    auto call = Make(330, {-4, -3, -2});

    EXPECT_EQ(Compile(*call), 0) << "the subroutine's document is not open";
    EXPECT_EQ(m_text, "");
    // Supplies the parameter list together with the subroutine it belongs to. The same
    // instruction, unchanged, now compiles: the two by-reference parameters become 1 PARAM and 0
    // PARAM, counted back from the last of them, and the third is read by its name.
    m_app.m_pParameters = &parameters;
    m_app.m_nParametersOwner = kSubroutine;
    EXPECT_EQ(Compile(*call), 1);
    EXPECT_EQ(Text(), "  1 PARAM @@ \n  0 PARAM TABLE@ \n  ^third @@   T\n")
        << "by reference: the parameter's place; by value: its name with its sigil";

    m_scopeKind = NxScopeChart;
    m_scopeId = kChart;
    Action(331, "One", " T", "", "", 1).Operand(W3(0x8), 2);
    Compile(*Make(331, {18}));
    EXPECT_EQ(Text(), "  ^nGlobal @@   T\n") << "a global operand is found in the strategy scope";
}

TEST_F(EmitterTest, ErrorsGoToTheLogAndFailuresWriteNothing) {
    Action(340, "Needs QA", " QA", "", "", 0).SetFlags(NxInstructionDefinition::RequiresQaAsserts);
    // The second operand takes the result. Given 10 and 14, the first operand is valid and the
    // second is a literal, so the empty file shows that text is held back until the whole
    // instruction has succeeded.
    Action(341, "Two", " T", "", "", 2).Operand(kNumbers, 1).Operand(kNumbers, 4);
    Action(342, "Lit", " L", "", "", 1).Operand(W3(0x4), 2);
    const std::string at = "    ERROR - Block #7 'Block A', line 2: ";

    EXPECT_EQ(Compile(*Make(999, {})), 0);
    EXPECT_EQ(Compile(*Make(340, {})), 0);
    EXPECT_EQ(Compile(*Make(340, {}), /*withLog=*/false), 0) << "a forbidden command fails without a log too";
    EXPECT_EQ(m_text, "");
    EXPECT_EQ(Compile(*Make(341, {10, 14})), 0) << "a literal cannot take a result";
    EXPECT_EQ(m_text, "") << "nothing of a failing instruction reaches the file";
    EXPECT_EQ(Compile(*Make(342, {TestEmitSeam::kBadLiteral})), 0);
    EXPECT_EQ(m_text, "");

    // Six compiles fail but five lines appear, in order: one for 999, two for 340 with a log, none
    // for 340 without one, and one each for 341 and 342.
    const std::vector<std::string> expected = {
        at + "Cannot locate instruction definition #999.",
        at + "Command \"Needs QA\" requires the QA Asserts option",
        at + "unknown error with \"Needs QA\".",
        at + "unknown error with \"Two\".",
        at + "unknown error with \"Lit\".",
    };
    EXPECT_EQ(m_log.Lines(), expected);
}

TEST_F(EmitterTest, MissingCallDefinitions) {
    const std::string at = "    ERROR - Block #7 'Block A', line 2: ";
    CallAction included("Included", true), missing("Other", true), extension("Ext", false);
    // All three calls carry an id without a definition and fail. What differs is the message: an
    // included subroutine gives SUB2, one that is not included gives SUB1, and the extension
    // command fails silently, so three failures leave two lines.
    for (NxInstruction* call : {static_cast<NxInstruction*>(&included), static_cast<NxInstruction*>(&missing),
                                static_cast<NxInstruction*>(&extension)}) {
        call->SetIdOfDefinition(-20);
        EXPECT_EQ(Compile(*call), 0);
    }
    const std::vector<std::string> expected = {at + "IDS_INSTRCTN_CANT_FIND_SUB2_INSTRUCTION.",
                                               at + "IDS_INSTRCTN_CANT_FIND_SUB1_INSTRUCTION."};
    EXPECT_EQ(m_log.Lines(), expected) << "nothing for an extension-file command";
}

} // namespace

namespace {

TEST(OperandText, LiteralsAreWrittenByTheirNames) {
    struct Case {
        const char* name;
        NxTypeMask mask;
        const char* text;
    };
    // A hex literal changes its prefix from 0x to $, and kind 0x8000 adds two dots. "0x" has no
    // digits and "0x123456789" has nine, one more than 32 bits can hold, so both stay as written.
    // Float literals keep their spelling, and a long variable name is not cut.
    const Case cases[] = {
        {"0x1F", W3(0x1), "$1F"},
        {"31", W3(0x1), "31"},
        {"0x1F", W3(0x8000), "$1F.."},
        {"31", W3(0x8000), "31.."},
        {"0x", W3(0x1), "0x"},
        {"0x123456789", W3(0x1), "0x123456789"},
        {"1.50e3", W3(0x2), "1.50e3"},
        {"nLongNameOfMoreThanFiftyOneCharactersIsWrittenWhole", W3(0x8),
         "nLongNameOfMoreThanFiftyOneCharactersIsWrittenWhole"},
    };
    for (const Case& c : cases) {
        // A fresh state for each case, so no text or parameter reference carries over from the one
        // before.
        NxEmitState state(1);
        ASSERT_TRUE(BuildOperandText(state, InstructionTestItem(c.name, 5, c.mask), 0));
        EXPECT_EQ(state.operandText, c.text) << c.name;
        EXPECT_EQ(state.parameterReference, 0);
    }
}

} // namespace
