/*
 * Checks how instruction definitions are read from comma-separated text records. Table rows pair a
 * record with the definition it should give, or with a refusal; one loop parses each row into a
 * fresh definition and passes it to a shared comparison of header fields and operands. A second
 * table feeds whole file contents through a reader and notes each outcome up to the end or a
 * refusal, which tests how records are cut apart before parsing. The remaining tests cover records
 * without the requirement field, the option bits an instruction asks for, and copying by clone and
 * by assignment.
 */
#include "definitions/NxActionDefinition.h"
#include "definitions/NxConditionDefinition.h"
#include "definitions/NxInstructionDefinition.h"
#include "platform/text/NxTextFileReader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Prefix and suffix default to empty, so a row that leaves them out also checks that the parser
// stored none.
struct ExpectedOperand {
    NxTypeMask mask;
    int conversion;
    std::string prompt;
    std::string prefix = "";
    std::string suffix = "";
};

// The first nine members follow the order of the header fields, so a row reads like its record.
// The defaults after them are what a definition must hold when its record has too few commas for
// the optional fields, such as a unit filter with all 64 bits set and a selector of -1.
struct Expected {
    std::string name;
    int id;
    int group;
    uint32_t flags;
    std::string word0;
    std::string word2;
    int operandCount;
    int helpId;
    int wordPosition;
    std::string word1 = "";
    uint64_t unitFilter = ~uint64_t(0);
    std::string scriptName = "";
    uint32_t optionWord = 0;
    int selector = -1;
    std::vector<ExpectedOperand> operands = {};
};

// The requirement flag must match the layout of the record: with 1 the fourth field is read as the
// flags, with 0 it is already word 0.
struct RecordCase {
    const char* what;
    std::string record;
    int hasRequirementField;
    std::optional<Expected> expected; // nullopt: the record is refused
};

// The trace adds the case name to every failure below, since the line number alone is the same for
// all rows of the table.
void ExpectDefinition(const NxInstructionDefinition& d, const Expected& e, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(d.GetName(), e.name);
    EXPECT_EQ(d.GetId(), e.id);
    EXPECT_EQ(d.GetGroup(), e.group);
    EXPECT_EQ(d.GetFlags(), e.flags);
    EXPECT_EQ(d.GetForthWord0(), e.word0);
    EXPECT_EQ(d.GetForthWord2(), e.word2);
    EXPECT_EQ(d.GetOperandCount(), e.operandCount);
    EXPECT_EQ(d.GetHelpId(), e.helpId);
    EXPECT_EQ(d.GetWordPosition(), e.wordPosition);
    EXPECT_EQ(d.GetForthWord1(), e.word1);
    EXPECT_EQ(d.GetUnitTypeFilter(), e.unitFilter);
    EXPECT_EQ(d.GetScriptName(), e.scriptName);
    EXPECT_EQ(d.GetOptionWord(), e.optionWord);
    EXPECT_EQ(d.GetSelectorOperand(), e.selector);
    // This must be an ASSERT: it leaves the function when the counts differ, so the loop cannot
    // ask for an operand that the definition does not have.
    ASSERT_EQ(d.GetOperands().GetCount(), e.operands.size());
    for (size_t i = 0; i < e.operands.size(); ++i) {
        SCOPED_TRACE("operand " + std::to_string(i));
        const NxOperandDescription& o = *d.GetOperands().GetAt(i);
        EXPECT_EQ(o.GetTypeMask(), e.operands[i].mask);
        EXPECT_EQ(o.GetConversionType(), e.operands[i].conversion);
        EXPECT_EQ(o.GetPrompt(), e.operands[i].prompt);
        EXPECT_EQ(o.GetForthPrefix(), e.operands[i].prefix);
        EXPECT_EQ(o.GetForthSuffix(), e.operands[i].suffix);
    }
}

// Builds a mask with only word 3 set, the fourth field on an operand line.
NxTypeMask W3(uint32_t v) {
    return NxTypeMask(0, 0, 0, v, 0);
}

// Operands are the last member, so naming them inside the braces would mean spelling out all the
// optional fields before them. Setting them afterwards lets a row keep those defaults.
Expected WithOperands(Expected e, std::vector<ExpectedOperand> operands) {
    e.operands = std::move(operands);
    return e;
}

} // namespace

// Header fields: name, id, group, [requirement], word 0, word 2, operand count, help id, word
// position, then word 1 and unit filter (11+ commas), script name (12+), option word (13+),
// selector (14). Each operand on a line of its own: mask words 0, 1, units (64-bit), 3,
// conversion, prompt, [prefix, [suffix]].
TEST(NxInstructionRecord, ParsesTheRecordGrammar) {
    // Each optional case appends fields to this, so its commas add to the 9 here: "W1,FF," makes
    // 11. The operand cases take the first 16 characters, "Cmd,5,1,0,W0,W2,", and append their own
    // operand count, help id and position, as in "1,7,0,".
    const std::string base = "Cmd,5,1,0,W0,W2,0,7,0,"; // 9 commas
    // Comma counts in the operand case names leave out the comma after the first field:
    // "0,0,0,8,0,Value," holds six and counts as 5, too few for a prefix. Units are one 64-bit
    // hexadecimal number whose low half becomes mask word 2 and high half word 4. So 300000001
    // gives 0x1 and 0x3, while 800000001 gives 0x1 and 0, because 8 is above the limit of 7. In
    // the case without a requirement field, 11 commas still do not yield a script name, as the
    // thresholds stay the same though the header is one field shorter.
    const std::vector<RecordCase> cases = {
        {"two operands, no optional fields", "Add,10,3,0,+, ,2,500,1,\n1F,0,0,8,1,Source,\n0,0,0,8,2,Target",
         1,
         WithOperands(Expected{"Add", 10, 3, 0, "+", " ", 2, 500, 1},
                      {{NxTypeMask(0x1F, 0, 0, 8, 0), 1, "Source"}, {W3(8), 2, "Target"}})},
        {"10 commas read no optional field", base + "W1,", 1, Expected{"Cmd", 5, 1, 0, "W0", "W2", 0, 7, 0}},
        {"11 commas read word 1 and the unit filter", base + "W1,FF,", 1,
         Expected{"Cmd", 5, 1, 0, "W0", "W2", 0, 7, 0, "W1", 0xFF}},
        {"12 commas add the script name", base + "W1,FF,Script Name,", 1,
         Expected{"Cmd", 5, 1, 0, "W0", "W2", 0, 7, 0, "W1", 0xFF, "Script Name"}},
        {"13 commas add the option word", base + "W1,FF,S,1A,", 1,
         Expected{"Cmd", 5, 1, 0, "W0", "W2", 0, 7, 0, "W1", 0xFF, "S", 0x1A}},
        {"14 commas add the selector operand", base + "W1,FF,S,1A,2,", 1,
         Expected{"Cmd", 5, 1, 0, "W0", "W2", 0, 7, 0, "W1", 0xFF, "S", 0x1A, 2}},
        {"15 commas refuse the record", base + "W1,FF,S,1A,2,X,", 1, std::nullopt},
        {"the thresholds ignore the requirement field", "Cmd,5,1,W0,W2,0,7,0,W1,FF,S,", 0,
         Expected{"Cmd", 5, 1, 0, "W0", "W2", 0, 7, 0, "W1", 0xFF}},
        {"only the first line with a comma counts", "\n\nCmd,5,1,0,W0,W2,0,7,0,W1,FF,\n,,,,,", 1,
         Expected{"Cmd", 5, 1, 0, "W0", "W2", 0, 7, 0, "W1", 0xFF}},
        {"64-bit unit filter through the scan helper", base + "W1,7FFFFFFFFFFFFFF0,", 1,
         Expected{"Cmd", 5, 1, 0, "W0", "W2", 0, 7, 0, "W1", 0x7FFFFFFFFFFFFFF0}},
        {"filter, option and selector without digits keep their defaults", base + "W1,zz,S,zz,zz,", 1,
         Expected{"Cmd", 5, 1, 0, "W0", "W2", 0, 7, 0, "W1", ~uint64_t(0), "S", 0, -1}},
        {"decimal fields drop signs and stop at a letter digit", "Cmd,-5,1b,0,W0,W2,0,12ab,0,", 1,
         Expected{"Cmd", 5, 1, 0, "W0", "W2", 0, 12, 0}},
        {"requirement word is hexadecimal", "Cmd,5,1,10000,W0,W2,0,7,0,", 1,
         Expected{"Cmd", 5, 1, 0x10000, "W0", "W2", 0, 7, 0}},
        {"two commas in a row give no empty field", "Cmd,,5,1,0,W0,,W2,0,7,0", 1,
         Expected{"Cmd", 5, 1, 0, "W0", "W2", 0, 7, 0}},
        {"text fields keep only printable characters", "\n\tMove It\x81,1,0,0,W\tORD,W2,0,0,0", 1,
         Expected{"Move It", 1, 0, 0, "WORD", "W2", 0, 0, 0}},
        {"name keeps at most 199 characters", std::string(250, 'N') + ",1,0,0,W0,W2,0,0,0", 1,
         Expected{std::string(199, 'N'), 1, 0, 0, "W0", "W2", 0, 0, 0}},
        {"a missing header field refuses the record", "Cmd,5,1,0,W0,W2", 1, std::nullopt},
        {"an operand line with 5 commas has no prefix", base.substr(0, 16) + "1,7,0,\n0,0,0,8,0,Value,", 1,
         WithOperands(Expected{"Cmd", 5, 1, 0, "W0", "W2", 1, 7, 0}, {{W3(8), 0, "Value"}})},
        {"6 commas give a prefix", base.substr(0, 16) + "1,7,0,\n0,0,0,8,0,Value,PRE,", 1,
         WithOperands(Expected{"Cmd", 5, 1, 0, "W0", "W2", 1, 7, 0}, {{W3(8), 0, "Value", "PRE"}})},
        {"7 commas give prefix and suffix", base.substr(0, 16) + "1,7,0,\n0,0,0,8,0,Value,PRE,SUF,", 1,
         WithOperands(Expected{"Cmd", 5, 1, 0, "W0", "W2", 1, 7, 0}, {{W3(8), 0, "Value", "PRE", "SUF"}})},
        {"the comma count skips the digits of the first field",
         base.substr(0, 16) + "1,7,0,\n40000000,0,0,0,0,P,X,", 1,
         WithOperands(Expected{"Cmd", 5, 1, 0, "W0", "W2", 1, 7, 0},
                      {{NxTypeMask(0x40000000, 0, 0, 0, 0), 0, "P", "X"}})},
        {"a prefix that the count asks for must be there", base.substr(0, 16) + "1,7,0,\n0,0,0,8,0,Value,,,,",
         1, std::nullopt},
        {"units split into words 2 and 4, blank separated",
         base.substr(0, 16) + "1,7,0,\n0,0,300000001 8,0,P,", 1,
         WithOperands(Expected{"Cmd", 5, 1, 0, "W0", "W2", 1, 7, 0},
                      {{NxTypeMask(0, 0, 0x1, 8, 0x3), 0, "P"}})},
        {"a mask word with stray bits is stored as 0", base.substr(0, 16) + "1,7,0,\n0,80000000,0,8,0,P,", 1,
         WithOperands(Expected{"Cmd", 5, 1, 0, "W0", "W2", 1, 7, 0},
                      {{NxTypeMask(0, 0, 0, 0x8, 0), 0, "P"}})},
        {"a unit word 4 above 7 is stored as 0", base.substr(0, 16) + "1,7,0,\n0,0,800000001,0,0,P,", 1,
         WithOperands(Expected{"Cmd", 5, 1, 0, "W0", "W2", 1, 7, 0},
                      {{NxTypeMask(0, 0, 0x1, 0, 0), 0, "P"}})},
        {"prompt keeps at most 25 characters",
         base.substr(0, 16) + "1,7,0,\n0,0,0,8,0," + std::string(40, 'p'), 1,
         WithOperands(Expected{"Cmd", 5, 1, 0, "W0", "W2", 1, 7, 0}, {{W3(8), 0, std::string(25, 'p')}})},
        {"fewer operands than the count refuse the record", base.substr(0, 16) + "2,7,0,\n0,0,0,8,0,P", 1,
         std::nullopt},
    };
    // A new definition for each row keeps values of an earlier record from passing for parsed
    // ones.
    for (const RecordCase& c : cases) {
        NxInstructionDefinition definition;
        const int result = definition.ParseRecord(c.record, 0, c.hasRequirementField);
        // An expected value stands for result 1 and nullopt for 0; streaming the case name
        // identifies the row, as no trace is active here.
        EXPECT_EQ(result, c.expected ? 1 : 0) << c.what;
        // Both conditions are needed: an empty optional must not be dereferenced, and after an
        // unexpected refusal the field checks would only repeat the failure.
        if (c.expected && result)
            ExpectDefinition(definition, *c.expected, c.what);
    }
}

TEST(NxInstructionRecord, OperandFieldAtTheVeryEndStaysInsideTheRecord) {
    // The comma count of an operand starts past its first field; a record that ends there
    // must not be read beyond its end.
    NxInstructionDefinition definition;
    // The header announces one operand, but its line is just "12" with no comma after it, so the
    // other operand fields are missing and the result is 0.
    EXPECT_EQ(definition.ParseRecord("Cmd,5,1,0,W0,W2,1,7,0,\n12", 0, 1), 0);
}

namespace {

// What reading records from a file gives, record by record.
struct Outcome {
    // 1 both for a record that was read and for the end of the file, 0 for a refusal; only the end
    // flag tells the first two apart.
    int result;
    // 1 once the end is reached, 0 after a record or a refusal. A value of -1 means the call left
    // it untouched, which matches no row.
    int endFlag;
    std::string name; // of the definition read
};

// Reads as a loader would, one definition per call from the same reader, and stops after the first
// refusal or end, so that outcome is the last in the list.
std::vector<Outcome> ReadAll(std::string_view content, int hasRequirementField = 1) {
    NxTextFileReader file(content);
    std::vector<Outcome> outcomes;
    // The limit of ten reads ends the test even if the reader stopped advancing; the longest list
    // expected has three outcomes.
    for (int i = 0; i < 10; ++i) {
        NxInstructionDefinition definition;
        int endFlag = -1;
        const int result = definition.ReadDefinitionRecord(file, endFlag, hasRequirementField);
        // The name counts only when a record was really read; at the end or after a refusal it is
        // left empty, so the tables do not depend on what the definition holds then.
        outcomes.push_back({result, endFlag, result && !endFlag ? std::string(definition.GetName()) : ""});
        if (!result || endFlag)
            break;
    }
    return outcomes;
}

// Comparing two vectors of outcomes needs this. It sits in the namespace of Outcome so that
// argument-dependent lookup finds it from inside the library templates.
bool operator==(const Outcome& a, const Outcome& b) {
    return a.result == b.result && a.endFlag == b.endFlag && a.name == b.name;
}

// GoogleTest finds this by the same lookup and prints {1,0,'A'} in a failure instead of the raw
// bytes of the struct.
void PrintTo(const Outcome& o, std::ostream* os) {
    *os << "{" << o.result << "," << o.endFlag << ",'" << o.name << "'}";
}

// The shortest complete record: nine fields, no operands, and a blank as word 2. At 17 characters
// it needs 1006 blanks to reach the longest accepted length of 1023.
const std::string kRecordA = "A,1,0,0,W, ,0,0,0";
const std::string kRecordB = "B,2,0,0,W, ,0,0,0";

} // namespace

TEST(NxInstructionRecord, ReadsRecordsUpToTheTerminatorAndEnd) {
    // The four outcomes a read can have here. END gives a result of 1 with the flag set, so it is
    // not a failure, and a refusal leaves the flag at 0.
    const Outcome a{1, 0, "A"}, b{1, 0, "B"}, end{1, 1, ""}, bad{0, 0, ""};
    const struct {
        const char* what;
        std::string content;
        std::vector<Outcome> outcomes;
    } cases[] = {
        {"records end at ';'", kRecordA + ";" + kRecordB + ";END;", {a, b, end}},
        {"END is found among other characters", kRecordA + "; 1 E\n N-D 2 ;" + kRecordB + ";", {a, end}},
        {"lower-case end is parsed as a record", kRecordA + ";end;", {a, bad}},
        {"END must be alone among the first letters", "ENDX;" + kRecordA + ";", {bad}},
        {"a comment record is skipped whole", "/* a, b, c */;" + kRecordA + ";END;", {a, end}},
        {"a record holding /* anywhere is a comment", kRecordA + " /* ;" + kRecordB + ";END;", {b, end}},
        {"the check word line starts the first comment",
         "1A2B3C4D\n/* checked */;" + kRecordA + ";END;",
         {a, end}},
        {"a file ending without ';' ends there unparsed", kRecordA + ";" + kRecordB, {a, end}},
        {"a byte 0xFF ends the file", kRecordA + ";\xFF" + kRecordB + ";", {a, end}},
        {"an empty file ends at once", "", {end}},
        {"1023 characters are one record",
         kRecordA + std::string(1023 - kRecordA.size(), ' ') + ";END;",
         {a, end}},
        {"1024 characters refuse the file",
         kRecordA + std::string(1024 - kRecordA.size(), ' ') + ";END;",
         {bad}},
        {"a long comment refuses the file too", "/*" + std::string(1100, 'x') + "*/;END;", {bad}},
    };
    // Comparing whole lists also catches a read that goes on too long or stops too early.
    for (const auto& c : cases)
        EXPECT_EQ(ReadAll(c.content), c.outcomes) << c.what;
}

TEST(NxInstructionRecord, ExtensionRecordsHaveNoRequirementField) {
    // Only eight fields, with WORD in fourth place. Read with a requirement field, WORD would be
    // taken for the flags and word 0 would be the blank.
    NxTextFileReader file("X,7,2,WORD, ,0,0,0;END;");
    NxInstructionDefinition definition;
    int endFlag = -1;
    ASSERT_EQ(definition.ReadExtensionRecord(file, endFlag), 1);
    EXPECT_EQ(endFlag, 0);
    EXPECT_EQ(definition.GetForthWord0(), "WORD");
    // The origin is not in the text; it has to come from the reading method.
    EXPECT_EQ(definition.GetOrigin(), NxInstructionDefinition::FromExtensionFile);
}

TEST(NxInstructionRecord, CheckRequirementsByOptionBits) {
    // The rows show the rule. One shared bit is enough, so 0x3 passes with option 0x2. With none
    // shared, the highest wanted bit is reported: 0x6 against 0x1 gives 0x4. Bit 0x10000 works the
    // other way round: it refuses when the option is set, even if another bit matches, and allows
    // when the option is clear.
    const struct {
        uint32_t flags;
        int32_t options;
        int allowed;
        int32_t missing; // -1: untouched
    } cases[] = {
        {0x0, 0x0, 1, -1},
        {0x0, 0x1F, 1, -1},
        {0x3, 0x2, 1, -1},
        {0x6, 0x1, 0, 0x4},
        {0xF, 0x0, 0, 0x8},
        {0x10001, 0x0, 1, -1},
        {0x10000, 0x10000, 0, 0x10000},
        {0x10001, 0x10001, 0, 0x10000},
    };
    for (const auto& c : cases) {
        NxInstructionDefinition definition;
        definition.SetFlags(c.flags);
        // The start value shows whether the call wrote to it: an allowed instruction must leave -1
        // in place.
        int32_t missing = -1;
        EXPECT_EQ(definition.CheckRequirements(c.options, &missing), c.allowed) << std::hex << c.flags;
        EXPECT_EQ(missing, c.missing) << std::hex << c.flags;
        // The output pointer is optional, and leaving it out must not change the answer.
        EXPECT_EQ(definition.CheckRequirements(c.options, nullptr), c.allowed);
    }
}

TEST(NxInstructionRecord, CloneKeepsClassHelpIdAndDistinctEqualOperands) {
    NxActionDefinition action;
    // Two operands of different shape: the first has only a prompt, the second also a prefix ">"
    // and a suffix "<", so the copy is tested with the optional texts filled and empty.
    ASSERT_EQ(action.ParseRecord("Move,4,1,0,MOVE, ,2,1234,1,\n0,0,0,8,0,From,\n0,0,0,10,0,To,>,<,", 0, 1),
              1);
    std::unique_ptr<NxInstructionDefinition> copy = action.Clone();
    // The clone is held through the base class, so the downcast shows that its dynamic type is
    // still the action class.
    ASSERT_NE(NxDynamicDowncast<NxActionDefinition>(copy.get()), nullptr);
    EXPECT_EQ(copy->GetHelpId(), 1234);
    ASSERT_EQ(copy->GetOperands().GetCount(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // Different addresses but equal contents: the copy has operand objects of its own, so
        // changing one definition's operands leaves the other's alone.
        EXPECT_NE(copy->GetOperands().GetAt(i), action.GetOperands().GetAt(i));
        EXPECT_EQ(*copy->GetOperands().GetAt(i), *action.GetOperands().GetAt(i));
    }
    EXPECT_EQ(copy->GetOperands().GetAt(1)->GetForthSuffix(), "<");

    // A plain definition from an extension file becomes a condition by assignment.
    NxConditionDefinition condition;
    // The cast hides the action type, so the assignment sees a source of the base class, as it
    // would with a plain definition.
    condition = static_cast<const NxInstructionDefinition&>(action);
    EXPECT_EQ(condition.GetName(), "Move");
    EXPECT_EQ(condition.GetOperands().GetCount(), 2u);
    // The assignment brings over the contents but not the class: a clone of the target is still a
    // condition. The temporary clone lives until the downcast result has been compared.
    EXPECT_NE(NxDynamicDowncast<NxConditionDefinition>(condition.Clone().get()), nullptr);
}
