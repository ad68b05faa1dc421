/*
 * Compiles faulty or extreme scripts and compares the exact messages, counters and controller text
 * that come back. Table-driven tests hand their statements to ExpectMessagesAndGoOn, which also
 * proves that the statement after the faulty one still compiles. Other tests cover syntax error
 * recovery, nesting and depth limits, warnings and random input. Within a test, one ScriptEnv
 * serves many compiles in a row, so a compile that leaves state behind would disturb the cases
 * that follow it.
 */
#include "ScriptTestSupport.h"

#include "io/NxIoPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>

#include <string>
#include <vector>

using namespace script_test;

namespace {

class ScriptErrorsTest : public ::testing::Test {
protected:
    ScriptEnv env;
};

// One statement and the messages it must give, in order. An empty list means that the statement
// compiles without any message.
struct ErrorCase {
    const char* name;
    const char* statement;
    std::vector<std::string> messages; // without the "Error on line 1: " and " @1"
};

// Each statement stands on line 1 and "y = 7;" follows on line 2: parsing must go on and
// compile it, with no "parse error" among the messages.
void ExpectMessagesAndGoOn(ScriptEnv& env, const std::vector<ErrorCase>& cases) {
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CompileResult result = env.Compile(std::string(c.statement) + "\ny = 7;");
        std::vector<std::string> expected;
        for (const std::string& message : c.messages)
            expected.push_back("Error on line 1: " + message + " @1");
        EXPECT_EQ(result.messages, expected);
        // Warnings go into the same message list but have their own counter, so this check also
        // rules out a warning among the expected messages.
        EXPECT_EQ(result.errors, static_cast<int>(c.messages.size()));
        // Just the end of the text is compared. What the faulty statement itself wrote before its
        // error was found is left open, as some of them do leave text behind.
        const std::string next = "2 LINE.NUM 7 ^y @! \n";
        EXPECT_TRUE(result.text.size() >= next.size() &&
                    result.text.compare(result.text.size() - next.size(), next.size(), next) == 0)
            << result.text;
    }
}

// Builds the shared wording for operand errors. Bitwise, shift, logical and comparison operators
// use it in every case of the table below, while arithmetic with a number on one side has wordings
// of its own.
std::string Operator(const char* name, const char* op) {
    return std::string("Syntax error - cannot use \"") + name + "\" with the \"" + op + "\" operator.";
}

// When both operands are unusable, the right one is named: "s - t" gives the message for t with
// the "-" operator, whereas "s - 1" says that a number cannot be subtracted from s. Reading
// through a bad index speaks of a "table index" even for a string such as s[t]. The case names are
// plain labels that appear in the failure trace.
TEST_F(ScriptErrorsTest, TypeErrorsOfExpressions) {
    ExpectMessagesAndGoOn(
        env, {
                 {"74", "x = s - 1;", {"Syntax error - cannot subtract a number from \"s\"."}},
                 {"75", "x = s * 2;", {"Syntax error - cannot multiply \"s\" with a number."}},
                 {"76", "x = s / 2;", {"Syntax error - cannot divide \"s\" by a number."}},
                 {"77", "x = s % 2;", {"Syntax error - cannot divide \"s\" by a number."}},
                 {"78", "x = s bitand 1;", {Operator("s", "bitand")}},
                 {"79", "x = s bitor 1;", {Operator("s", "bitor")}},
                 {"80", "x = s bitxor 1;", {Operator("s", "bitxor")}},
                 {"81", "x = s << 1;", {Operator("s", "<<")}},
                 {"82", "x = s >> 1;", {Operator("s", ">>")}},
                 {"83", "x = s and 1;", {Operator("s", "and")}},
                 {"84", "x = s or 1;", {Operator("s", "or")}},
                 {"85", "x = s xor 1;", {Operator("s", "xor")}},
                 {"86", "x = s <> 1;", {Operator("s", "<>")}},
                 {"87", "x = s < 1;", {Operator("s", "<")}},
                 {"88", "x = s <= 1;", {Operator("s", "<=")}},
                 {"89", "x = s > 1;", {Operator("s", ">")}},
                 {"90", "x = s >= 1;", {Operator("s", ">=")}},
                 {"91", "x = 1 + s;", {"Syntax error - cannot add \"s\" with a number."}},
                 {"92", "x = 1 - s;", {"Syntax error - cannot subtract \"s\" from a number."}},
                 {"93", "x = 2 * pid;", {"Syntax error - cannot multiply \"pid\" with a number."}},
                 {"94", "x = 2 / s;", {"Syntax error - cannot divide a number by \"s\"."}},
                 {"95", "x = 2 % tp;", {"Syntax error - cannot divide a number by \"tp\"."}},
                 {"96", "x = 1 bitand er;", {Operator("er", "bitand")}},
                 {"97", "x = 1 bitor s;", {Operator("s", "bitor")}},
                 {"98", "x = 1 bitxor s;", {Operator("s", "bitxor")}},
                 {"99", "x = 1 << s;", {Operator("s", "<<")}},
                 {"100", "x = 1 >> s;", {Operator("s", ">>")}},
                 {"101", "x = 1 and s;", {Operator("s", "and")}},
                 {"102", "x = 1 or s;", {Operator("s", "or")}},
                 {"103", "x = 1 xor s;", {Operator("s", "xor")}},
                 {"104", "x = 1 <> s;", {Operator("s", "<>")}},
                 {"105", "x = 1 < s;", {Operator("s", "<")}},
                 {"106", "x = 1 <= s;", {Operator("s", "<=")}},
                 {"107", "x = 1 > s;", {Operator("s", ">")}},
                 {"108", "x = 1 >= &x;", {Operator("x", ">=")}},
                 {"109", "x = bitnot s;", {Operator("s", "bitnot")}},
                 {"110", "x = s - t;", {Operator("t", "-")}},
                 {"111", "x = s * t;", {Operator("t", "*")}},
                 {"112", "x = s / t;", {Operator("t", "/")}},
                 {"113", "x = s % t;", {Operator("t", "%")}},
                 {"114", "x = s bitand t;", {Operator("t", "bitand")}},
                 {"120", "x = s or Powerup;", {Operator("Powerup", "or")}},
                 {"123", "if (s <> t) then endif", {Operator("t", "<>")}},
                 {"126", "x = s >= t;", {Operator("t", ">=")}},
                 {"127", "x = Chr(s);", {"Syntax error - cannot use a string as a character value."}},
                 {"128", "x = Chr(pid);", {"Syntax error - cannot use an object as a character value."}},
                 {"188", "s += Chr(t);", {"Syntax error - cannot use a string as a character value."}},
                 {"212", "x = ti[s];", {"Syntax error - cannot use a string as a table index."}},
                 {"213", "x = ti[pid];", {"Syntax error - cannot use \"pid\" as a table index."}},
                 {"214", "x = ti[tp];", {"Syntax error - cannot use a pointer table as a table index."}},
                 {"219", "x = s[t];", {"Syntax error - cannot use a string as a table index."}},
                 {"220", "x = s[er];", {"Syntax error - cannot use \"er\" as a table index."}},
                 {"221", "x = s[tp];", {"Syntax error - cannot use a pointer table as a table index."}},
             });
}

// The index and the assigned value are checked separately, index first, so "ti[s] = "a"" gives two
// messages while "ti[s] = 1" gives one. The wording differs from reading: here s[t] speaks of a
// "string index", and ti[pid] says "an object" where the reading case names pid.
TEST_F(ScriptErrorsTest, TypeErrorsOfAssignments) {
    // The start of the hint given when a plain variable, string or object is assigned to a pointer
    // or a pointer table element. The cases add the last word. A pointer table on the right side
    // gets a different message, because taking an address is not what is suggested there.
    const std::string pointerUse =
        "Syntax error - incorrect pointer assignment. Use '&' to get the address of the ";
    ExpectMessagesAndGoOn(
        env, {
                 {"149", "x = \"abc\";", {"Syntax error - cannot assign a string to a numeric variable."}},
                 {"150", "x = pid;", {"Syntax error - cannot assign \"pid\" to a numeric variable."}},
                 {"151", "x = tp;", {"Syntax error - cannot assign \"tp\" to a numeric variable."}},
                 {"152",
                  "ti[s] = \"a\";",
                  {"Syntax error - cannot use a string as a table index.",
                   "Syntax error - cannot assign a string to a numeric table."}},
                 {"153",
                  "ti[pid] = er;",
                  {"Syntax error - cannot use an object as a table index.",
                   "Syntax error - cannot assign an object to a numeric table."}},
                 {"154",
                  "ti[tp] = tp;",
                  {"Syntax error - cannot use a pointer table as a table index.",
                   "Syntax error - cannot assign a pointer table to a numeric table."}},
                 {"155", "ti[s] = 1;", {"Syntax error - cannot use a string as a table index."}},
                 {"156", "ti[1] = \"a\";", {"Syntax error - cannot assign a string to a numeric table."}},
                 {"157", "ti[1] = pid;", {"Syntax error - cannot assign an object to a numeric table."}},
                 {"158", "ti[1] = tp;", {"Syntax error - cannot assign a pointer table to a numeric table."}},
                 {"159", "s[1] = \"a\";", {"Syntax error - cannot assign a string to a string character."}},
                 {"160",
                  "s[t] = \"a\";",
                  {"Syntax error - cannot use a string as a string index.",
                   "Syntax error - cannot assign a string to a string character."}},
                 {"161", "s[t] = 1;", {"Syntax error - cannot use a string as a string index."}},
                 {"162", "s = 1;", {"Syntax error - cannot assign a number to a string."}},
                 {"163", "s = pid;", {"Syntax error - cannot assign an object to a string."}},
                 {"164", "s = tp;", {"Syntax error - cannot assign a pointer table to a string."}},
                 {"165", "s += 1;", {"Syntax error - cannot append a number to a string."}},
                 {"170", "pi = x;", {pointerUse + "variable."}},
                 {"171", "pi = s;", {pointerUse + "string."}},
                 {"172", "pi = pid;", {pointerUse + "object."}},
                 {"173", "pi = tp;", {"Syntax error - cannot assign a pointer table to a pointer."}},
                 {"174", "tp[1] = x;", {pointerUse + "variable."}},
                 {"175", "tp[1] = s;", {pointerUse + "string."}},
                 {"176", "tp[1] = pid;", {pointerUse + "object."}},
                 {"177",
                  "tp[1] = tp;",
                  {"Syntax error - cannot assign a pointer table to a pointer table element"}},
                 {"179", "ti[pid] = 1;", {"Syntax error - cannot use an object as a table index."}},
                 {"180", "ti[tp] = 1;", {"Syntax error - cannot use a pointer table as a table index."}},
                 {"182", "s[pid] = 1;", {"Syntax error - cannot use an object as a string index."}},
                 {"183", "s[tp] = 1;", {"Syntax error - cannot use a pointer table as a string index."}},
                 {"pointerMismatch",
                  "pi = &f;",
                  {"Type mismatch - cannot assign \"Float Variable\" to a pointer of type \"Integer 32 "
                   "Variable\"."}},
                 {"nullFitsAnyPointer", "pi = null;", {}},
             });
}

// Positions in the messages start at 1, so the wrong second argument of "Move(1, 2)" is "#2". A
// failed type check does not stop the statement: writing the argument can add an internal error,
// as "Delay(Powerup)" shows with two messages. The analog point case gives the internal error
// alone, since its type check passes. In "Add(1, Beep)" the refused procedure does not count as an
// argument, so Add also reports that it has too few.
TEST_F(ScriptErrorsTest, ArgumentChecksCountFromOne) {
    ExpectMessagesAndGoOn(
        env,
        {
            {"oneTooMany", "Delay(1, 2);", {"Too many arguments."}},
            {"tooFew", "x = Add(1);", {"Not enough arguments."}},
            {"pointerObject",
             "PtrFromName(\"a\", x);",
             {"Invalid type for argument #2. Expecting a pointer object."}},
            {"literalForAVariable", "Move(1, 2);", {"Invalid type for parameter #2"}},
            {"expressionForAVariable", "Move(x + 1, y + 1);", {"Invalid type for parameter #2"}},
            {"variableForALiteral", "Delay(x);", {}},
            {"dereferenceNeeded",
             "Move(1, pi);",
             {"Invalid type for argument #2. The pointer may need to be dereferenced with the * operator."}},
            {"dereferenceNotNeeded",
             "ClearPointer(*pi);",
             {"Invalid type for argument #1. The pointer may not need to be dereferenced with the * "
              "operator."}},
            {"chartAsNumber",
             "Delay(Powerup);",
             {"Invalid type for parameter #1", "Internal compiler error. Unknown fetch type for chart."}},
            {"analogPointOfAChartType",
             "TablePlusChart(Powerup, ai);",
             {"Internal compiler error. Unknown fecth type for analog point."}},
            {"unitAsFloat",
             "SetPid(pid, unitA);",
             {"Invalid type for parameter #2", "Internal compiler error. Unknown conversion for board type.",
              "Internal compiler error. Unknown fetch type for I/O unit."}},
            {"int64ByName",
             "Move(1, 5i64);",
             {"Invalid type for parameter #2",
              "Internal compiler error. Unknown conversion type for integer 64 literal."}},
            {"noReturnValue",
             "x = Add(1, Beep);",
             {"Syntax error - procedure \"Beep\" does not have a return value.", "Not enough arguments."}},
        });
}

// A wrong argument count is reported as such and must not be followed by a syntax error at the
// closing parenthesis. The pairs cover a command used as a statement and a command used as a
// value.
TEST_F(ScriptErrorsTest, CountErrorsRecoverWithoutParseError) {
    ExpectMessagesAndGoOn(env, {
                                   {"22", "Delay();", {"Not enough arguments."}},
                                   {"28", "x = Add();", {"Not enough arguments."}},
                                   {"23", "Beep(1);", {"Too many arguments."}},
                                   {"29", "x = GetTime(1);", {"Too many arguments."}},
                               });
    // The call without arguments is written when its name is read.
    EXPECT_EQ(env.Compile("Beep(1);").text, "1 LINE.NUM BEEP \n");
}

TEST_F(ScriptErrorsTest, ProcedureValuesAndSyntaxErrors) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> messages;
    } cases[] = {
        {"166",
         "x = Beep;",
         {"Error on line 1: Syntax error - procedure \"Beep\" does not have a return value. @1",
          "Error on line 1: syntax error at or near \";\" @1"}},
        {"169",
         "s = Delay(1);",
         {"Error on line 1: Syntax error - procedure \"Delay\" does not have a return value. @1",
          "Error on line 1: syntax error at or near \"(\" @1"}},
        {"loneSemicolon", "x = 1;\n;", {"Error on line 2: syntax error at or near \";\" @1"}},
        {"doIsNoKeywordOfAnyRule", "do x = 1;", {"Error on line 1: syntax error at or near \"do\" @0"}},
        {"forWithoutStep", "for x = 1 to 10\nnext", {"Error on line 2: syntax error at or near \"next\" @1"}},
        {"emptyStatementEnds", "x = ;\ny = 1;", {"Error on line 1: syntax error at or near \";\" @1"}},
        {"nextErrorWithinThreeTokens",
         "x = = 1;\ny = = 2;",
         {"Error on line 1: syntax error at or near \"=\" @1"}},
        {"nextErrorAfterThreeTokens",
         "x = = 1;\ny = 1;\ny = = 2;",
         {"Error on line 1: syntax error at or near \"=\" @1",
          "Error on line 3: syntax error at or near \"=\" @3"}},
        {"badName", "x = zz + 1;\ny = 2;", {"Error on line 1: Unable to find variable or command \"zz\" @1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(env.Compile(c.script).messages, c.messages);
    }
    EXPECT_EQ(env.Compile("x = ;\ny = 1;").text, "2 LINE.NUM 1 ^y @! \n")
        << "recovery resumes at the statement";
}

TEST_F(ScriptErrorsTest, NestingLimitsReportOnce) {
    std::string ifs;
    for (int i = 0; i < 17; ++i)
        ifs += "if (x) then\n";
    ifs += "y = 1;\n";
    for (int i = 0; i < 17; ++i)
        ifs += "endif\n";
    const CompileResult nestedIfs = env.Compile(ifs);
    const std::string ifMessage =
        "Error on line 17: Too many nested 'if' statements. Only 16 levels allowed @17";
    // Counting this one text leaves room for other messages in the list, but the limit itself must
    // be reported exactly once.
    EXPECT_EQ(std::count(nestedIfs.messages.begin(), nestedIfs.messages.end(), ifMessage), 1);

    // Each turn wraps the previous text in another call: "1", then "Add(1, 1)", then "Add(Add(1,
    // 1), 1)". Seventeen turns go one level past the limit.
    std::string calls = "1";
    for (int i = 0; i < 17; ++i)
        calls = "Add(" + calls + ", 1)";
    const CompileResult nestedCalls = env.Compile("x = " + calls + ";\ny = 1;");
    const std::string callMessage = "Error on line 1: Too many nested commands. Only 16 levels allowed @1";
    EXPECT_EQ(std::count(nestedCalls.messages.begin(), nestedCalls.messages.end(), callMessage), 1);
    EXPECT_NE(nestedCalls.text.find("2 LINE.NUM 1 ^y @! "), std::string::npos);

    // Exactly 16 nested calls compile, which together with the 17 above fixes the limit from both
    // sides.
    std::string sixteen = "1";
    for (int i = 0; i < 16; ++i)
        sixteen = "Add(" + sixteen + ", 1)";
    EXPECT_EQ(env.Compile("x = " + sixteen + ";").errors, 0);
}

TEST_F(ScriptErrorsTest, ParserStackOverflow) {
    // Each open parenthesis stays on the parser's stack until its partner arrives, so 10001 of
    // them exhaust it before the number is reached.
    const std::string deep = "x = " + std::string(10001, '(') + "1" + std::string(10001, ')') + ";";
    const CompileResult result = env.Compile(deep);
    // yyparse gives 2 when its stack cannot grow any further, as opposed to 1 for a syntax error
    // that could not be recovered.
    EXPECT_EQ(result.parseResult, 2);
    EXPECT_EQ(result.messages, std::vector<std::string>{"Error on line 1: parser stack overflow @1"});
    // The same environment compiles again after the overflow. That 4000 parentheses pass although
    // expressions are limited to 1000 levels shows that parentheses add no depth to the tree.
    EXPECT_EQ(env.Compile("x = " + std::string(4000, '(') + "1" + std::string(4000, ')') + ";").errors, 0);
}

// Sources at the limits, as a user could paste them: each compiles or is refused with a message
// naming its line; none brings the compiler down. Each stands on line 2, "y = 7;" follows.
TEST_F(ScriptErrorsTest, SourcesAtTheLimitsCompileOrNameTheirLine) {
    const auto repeat = [](const std::string& text, int count) {
        std::string joined;
        joined.reserve(text.size() * static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            joined += text;
        return joined;
    };
    // The expected text for a tree that is too deep. It is a separate limit from the parser's
    // stack, and the rows below show which of the two a source meets first.
    const std::string tooDeep = "The expression is too long or too deeply nested (more than 1000 levels). "
                                "Split it into several statements.";
    // A chain such as "x + 1 + 1" keeps the parser's stack short but adds a tree level per
    // operator, so 998 additions pass and 1001 are refused. Prefix operators load both: 9000 "not"
    // fit the stack but give too deep a tree, and 100000 overflow the stack. String parts do not
    // add a level each, so 100000 of them compile. A surrounding command uses up some levels
    // itself, hence the 995 in the last row.
    struct Row {
        const char* name;
        std::string statement;
        std::string message; // empty: compiles
    } rows[] = {
        {"leftChainOf100000Terms", "x = x" + repeat(" + 1", 99999) + ";", tooDeep},
        {"leftChainOf100000TermsOverLines", "x = x" + repeat("\n+ 1", 99999) + ";", tooDeep},
        {"leftChainAtTheLimit", "x = x" + repeat(" + 1", 998) + ";", ""},
        {"leftChainPastTheLimit", "x = x" + repeat(" + 1", 1001) + ";", tooDeep},
        {"mixedChainOf100000Terms", "x = x" + repeat(" * 2 - 1", 50000) + ";", tooDeep},
        {"conditionChainOf100000Terms", "if (x" + repeat(" + 1", 99999) + ") then\ny = 1;\nendif", tooDeep},
        {"stringChainOf100000Parts", "s = s" + repeat(" + \"a\"", 99999) + ";", ""},
        {"nested100000Parentheses", "x = " + repeat("(", 100000) + "1" + repeat(")", 100000) + ";",
         "parser stack overflow"},
        {"unaryNotChainOf100000", "x = " + repeat("not ", 100000) + "x;", "parser stack overflow"},
        {"unaryMinusChainOf100000", "x = " + repeat("- ", 100000) + "x;", "parser stack overflow"},
        {"unaryNotChainAtTheLimit", "x = " + repeat("not ", 998) + "x;", ""},
        {"unaryNotChainOf9000", "x = " + repeat("not ", 9000) + "x;", tooDeep},
        {"unaryMinusChainOf9000", "x = " + repeat("- ", 9000) + "x;", tooDeep},
        // A deep chain below each kind of link the parser makes counts in the statement's depth.
        {"chainInACommandArgument", "x = Add(1, x" + repeat(" + 1", 1001) + ");", tooDeep},
        {"chainInATableIndex", "ti[x" + repeat(" + 1", 1001) + "] = 1;", tooDeep},
        {"chainInALaterStringPart", "s = s + \"a\" + ts[x" + repeat(" + 1", 1001) + "];", tooDeep},
        {"chainInALoopLimit", "for x = 1 to y" + repeat(" + 1", 1001) + " step 1 next", tooDeep},
        {"chainInAComparison", "if (x == y" + repeat(" + 1", 1001) + ") then\ny = 1;\nendif", tooDeep},
        {"commandArgumentAtTheLimit", "x = Add(1, x" + repeat(" + 1", 995) + ");", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CompileResult result = env.Compile("y = 1;\n" + row.statement + "\ny = 7;");
        if (row.message.empty()) {
            EXPECT_EQ(result.errors, 0) << ::testing::PrintToString(result.messages);
        } else {
            EXPECT_EQ(result.messages, std::vector<std::string>{"Error on line 2: " + row.message + " @2"});
        }
        // A stack overflow ends the parse, so the last assignment is not looked for in that case.
        // Otherwise it is searched without its line number, because some statements take up more
        // than one line.
        if (row.message != "parser stack overflow") {
            EXPECT_NE(result.text.find("LINE.NUM 7 ^y @! "), std::string::npos) << "the compile goes on";
        }
    }
}

TEST_F(ScriptErrorsTest, WarningsDoNotFailTheCompile) {
    const CompileResult result = env.Compile("x = tDown;\nDelay(tDown);\nx = f bitor 1;");
    EXPECT_EQ(result.errors, 0);
    EXPECT_EQ(result.warnings, 2);
    EXPECT_EQ(result.messages,
              (std::vector<std::string>{
                  "Warning on line 2: The timer has been converted to an integer value, which "
                  "may result in unexpected behavior due to rounding. @2",
                  "Warning on line 3: Using floats with a bitwise operator is not recommended. @3"}));
}

TEST_F(ScriptErrorsTest, PointOnAUnitTheCommandDoesNotSupport) {
    // The command takes points of units of the first kind only.
    TestCommand pointOn("PointOn", 30, "PT.ON", 1, {{W0(0xF0000000), 0}});
    pointOn.unitKinds = 0x1;
    env.AddCommand(pointOn);
    // The two units differ in their type bit: 0x1 matches the command's unitKinds, 0x8 does not.
    env.AddItem(std::make_unique<ScriptTestItem>("unitFirst", 900, W2(0x1)));
    env.AddItem(std::make_unique<ScriptTestItem>("unitOther", 901, W2(0x8)));
    for (auto [name, unitId] : {std::pair{"diFirst", 900}, std::pair{"diOther", 901}}) {
        auto point = std::make_unique<NxIoPoint>(NxLumenString(name), unitId, 0,
                                                 static_cast<const NxIoModuleDefinition*>(nullptr));
        // Adding 100 gives the points the ids 1000 and 1001, apart from the ids 900 and 901 of
        // their units. Id and type are set before the point is moved into the environment, as the
        // local pointer is empty afterwards.
        point->SetId(unitId + 100);
        point->SetTypeMask(W0(0x40000000));
        env.AddItem(std::move(point));
    }
    const CompileResult result = env.Compile("PointOn(diFirst);\nPointOn(diOther);\nPointOn(di);");
    EXPECT_EQ(result.errors, 0);
    EXPECT_EQ(result.messages,
              (std::vector<std::string>{"Warning on line 2: The I/O unit type that argument #1 "
                                        "resides on does not support this command. @2"}))
        << "a point that is no I/O point names no unit";
}

} // namespace

namespace {

// Script text is user input: token soups of every kind of word, including cut statements and
// unbalanced structures, compile without a crash and leave the context closed.
TEST_F(ScriptErrorsTest, RandomTokenSoupsCompile) {
    // The vocabulary mixes items, commands, keywords, operators and literals. The line break and
    // the comment marks are words too, so a script can span lines or have its remainder swallowed
    // by an unclosed comment. Changing the order or the number of entries changes every generated
    // script.
    const char* const words[] = {
        "x",
        "f",
        "n64",
        "s",
        "t",
        "ti",
        "tf",
        "t64",
        "ts",
        "tp",
        "pi",
        "*pi",
        "pti",
        "*pti",
        "di",
        "ai",
        "Powerup",
        "unitA",
        "unitC",
        "er",
        "erg",
        "pid",
        "com",
        "Add",
        "Delay",
        "Beep",
        "GetTime",
        "Show",
        "Move",
        "PtrFromName",
        "Fill",
        "Drain",
        "IsOn",
        "QaTrue",
        "zz",
        "if",
        "then",
        "else",
        "elseif",
        "endif",
        "for",
        "to",
        "step",
        "next",
        "while",
        "wend",
        "repeat",
        "until",
        "switch",
        "case",
        "break",
        "default",
        "endswitch",
        "null",
        "Chr",
        "and",
        "or",
        "not",
        "bitnot",
        "bitand",
        "<<",
        ">>",
        "==",
        "<>",
        "<",
        ">=",
        "+=",
        "=",
        "+",
        "-",
        "*",
        "/",
        "%",
        ";",
        "(",
        ")",
        "[",
        "]",
        ",",
        "&",
        ":",
        "1",
        "2.5",
        "7i64",
        "0x1F",
        "\"text\"",
        "'a'",
        "__velkforth__",
        "__endvelkforth__",
        "\n",
        "/*",
        "*/",
        "//",
    };
    // The fixed seed makes each run compile the same scripts, so a failure can be repeated. The
    // standard defines the output of mt19937 exactly but not that of its distributions, and taking
    // the remainder keeps the choice the same across libraries.
    std::mt19937 random(2024);
    for (int script = 0; script < 400; ++script) {
        std::string text;
        // Gives 1 to 60 words, never an empty script.
        const int count = 1 + static_cast<int>(random() % 60);
        // The blank after each word keeps neighbours apart: two "/" in a row stay two divisions
        // and do not become a line comment.
        for (int i = 0; i < count; ++i)
            text += std::string(words[random() % std::size(words)]) + " ";
        // The result is ignored because random text may or may not compile. What counts is that
        // the call returns and that the context is closed again, even after a failed parse.
        env.Compile(text);
        // Stops at the first script that leaves the context open and prints its text, which is
        // enough to reproduce the case.
        ASSERT_FALSE(GetScriptCompileContext().open) << text;
    }
}

} // namespace
