// The controller model of the fake control engine: the replies its commands give after a
// download, in the forms the debugger's reads parse.

#include "engine/FakeEngineModel.h"
#include "fakes/NxTestRowName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Every kind of value the debugger reads and writes, and a chart: block 0_1 counts, block 0_2
// loops back to it until the count reaches 20.
constexpr const char* kStrategy = R"(\ ********************** CRN File **********************
_END NEW $$$.RUN
: FILENAME  ." Tank Farm " ;
: CRCSTAMP  ." 00112233445566778899AABBCCDDEEFF " ;
1073741824 IVAR ^Count
1073741824 2IVAR ^Big
1073741824 FVAR ^Level
0 TVAR ^Delay
16 1073741824 $VAR *Message
3 1073741824 ITABLE }Recipe
2 1073741824 FTABLE }Limits
2 1073741824 2ITABLE }Totals
2 8 1073741824 $TABLE {Names
nullIVAR 1073741824 POINTER PTR_Which
2 1073741824 PTABLE PTBL_Many
0 TASK &Main
: 0_1

1 LINE.NUM
  ^Count @@ 1 + ^Count @!

2 LINE.NUM
  ^Level @@ 0.5 + ^Level @!
0 JUMP ;
: 0_2
TRUE
1 LINE.NUM
  ^Count @@ 20 <
LAND
IF -2 ELSE 0 THEN JUMP ;
T: T0
DUMMY
0_1
0_2
T;
&Main ' T0 SETTASK
\ ********************** INC File **********************
7 ^Count @!
1.5000000 ^Level @!
12345678901.. ^Big @!
*Message $INN
hello
: _TABLEINIT
" none"
 0 -1 {Names Init$Table ;
_TABLEINIT
FORGET _TABLEINIT
^Count MoveToPointer PTR_Which
MAKECHECK
)";

// One command and the answer it must give. The reply is compared byte for byte, so the space after
// a printed number counts, and for a refused command (a negative status) the reply is the error's
// text.
struct Exchange {
    std::string command;
    int16_t status;
    std::string reply;
};

// The exchanges of a case run in order on one model, so a row may rest on what an earlier row
// wrote: in integerTable the 42 stored in element 1 turns up in the range reads that follow.
struct Case {
    const char* what;
    std::vector<Exchange> exchanges;
};

// The fixture serves the table of cases and the single tests below. GetParam() is valid only in
// the TEST_P; a TEST_F that called it would fail, as it has no parameter.
class FakeEngineModelTest : public ::testing::TestWithParam<Case> {
protected:
    // Loads the strategy as connection 1 into the active program. Tests that call Load again on
    // m_model add to it, which is why subroutines loaded later can use ^Count and find it at 7.
    void SetUp() override { m_model.Load({1, false}, kStrategy); }

    // The session's second field stays false here, so commands go to the active program. A test
    // that needs the pending one has to call Execute with a session of its own, as the background
    // download does.
    std::pair<int16_t, std::string> Send(const std::string& command, int connection = 1) {
        const FakeEngineModel::Answer answer = m_model.Execute({connection, false}, command);
        return {answer.status, answer.bytes};
    }

    FakeEngineModel m_model;
};

// Copies the value in the machine's own byte order, so the result is little-endian on a
// little-endian host: 5 gives 05 00 00 00. It serves both as a table element in a range reply and
// as the length in front of a text sent with $#IN.
std::string Le32(int32_t value) {
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// A 64-bit table's range reply takes eight bytes an element, so a range of two is 16 bytes. The
// string is made at its full size first, which keeps zero bytes that a C string would cut off.
std::string Le64(int64_t value) {
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &value, 8);
    return bytes;
}

// The raw bytes of the float, not its text: 0.5 is 00 00 00 3F. TRange. answers in this form,
// while F. prints the digits and a space.
std::string Float(float value) {
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// A mismatch does not end the loop, so one wrong write can make later rows of the case fail too;
// the first command named in the trace is the one to look at.
TEST_P(FakeEngineModelTest, AnswersAsTheDebuggerReadsIt) {
    for (const Exchange& exchange : GetParam().exchanges) {
        SCOPED_TRACE(exchange.command);
        EXPECT_EQ(Send(exchange.command), std::make_pair(exchange.status, exchange.reply));
    }
}

// Each case starts from the freshly loaded strategy: ^Count 7, ^Level 1.5, *Message "hello" with
// room for 16 characters. The stack prints from the top, so values come out in reverse: "12 10 AND
// ... 0 NOT . . . ." begins with the -1 of NOT, and -1 is true. TRange. takes the last index, then
// the first, and clips the last to the table: "49 1" on three elements gives elements 1 and 2. A
// negative SHIFT goes right and fills with zeros: -1 by -28 is 15.
const Case kCases[] = {
    {"stampWordsAndIdentity",
     {{"FILENAME", 0, "Tank Farm "},
      {"CRCSTAMP", 0, "00112233445566778899AABBCCDDEEFF "},
      {"DATESTAMP", -1, "DATESTAMP ?"},
      {"Rev", 0, "R10.5a"},
      {"F", 0, std::string(4, '\0')},
      {"MAKECHECK", 0, ""},
      {"\\ DEBUGGER HEARTBEAT", 0, ""}}},
    {"integerVariable",
     {{"^Count @@ .", 0, "7 "},
      {"-12 ^Count @!", 0, ""},
      {"^Count @@ .", 0, "-12 "},
      {"0x1F ^Count @!", 0, ""},
      {"^Count @@ .", 0, "31 "},
      {"^Count 1+@! ^Count 1+@! ^Count 1-@!", 0, ""},
      {"^Count @@ .", 0, "32 "},
      {"^Level F1+@! ^Level @@ F.", 0, "2.5 "}}},
    {"integer64Variable",
     {{"^Big @@ D.", 0, "12345678901 "}, {"-5.. ^Big @!", 0, ""}, {"^Big @@ D.", 0, "-5 "}}},
    {"floatAndTimer",
     {{"^Level @@ F.", 0, "1.5 "},
      {"2.25 ^Level @!", 0, ""},
      {"^Level @@ F.", 0, "2.25 "},
      {"3.0 ^Delay @!", 0, ""},
      {"^Delay @@ F.", 0, "3 "}}},
    {"stringVariable",
     {{"*Message PRINT$", 0, "hello"},
      {"*Message $#IN\r" + Le32(5) + "world", 0, ""},
      {"*Message PRINT$", 0, "world"},
      {"*Message $#IN\r" + Le32(23) + "a text too long to keep", 0, ""},
      {"*Message PRINT$", 0, "a text too long "}}},
    {"integerTable",
     {{"1 }Recipe TABLE@ .", 0, "0 "},
      {"42 1 }Recipe TABLE!", 0, ""},
      {"1 }Recipe TABLE@ .", 0, "42 "},
      {"2 0 }Recipe TRange.", 0, Le32(0) + Le32(42) + Le32(0)},
      {"49 1 }Recipe TRange.", 0, Le32(42) + Le32(0)},
      {"3 }Recipe TABLE@ .", -12, "}Recipe has no element 3"},
      {"}Recipe TableSize@ .", 0, "3 "},
      {"5 0 -1 }Recipe InitTable", 0, ""},
      {"2 0 }Recipe TRange.", 0, Le32(5) + Le32(5) + Le32(5)}}},
    {"floatAndInteger64Tables",
     {{"0.5 1 }Limits TABLE!", 0, ""},
      {"1 }Limits TABLE@ F.", 0, "0.5 "},
      {"1 0 }Limits TRange.", 0, Float(0) + Float(0.5f)},
      {"9000000000.. 0 }Totals 2TABLE!", 0, ""},
      {"0 }Totals TABLE@ D.", 0, "9000000000 "},
      {"1 0 }Totals TRange.", 0, Le64(9000000000LL) + Le64(0)}}},
    {"stringTable",
     {{"1 {Names $TABLE@ PRINT$", 0, "none"},
      {"0 {Names $TABLE@ $#IN\r" + Le32(3) + "abc", 0, ""},
      {"0 {Names $TABLE@ PRINT$", 0, "abc"},
      {"{Names DUP TableSize@ SWAP TableWidth@ . . ", 0, "8 2 "},
      {"2 {Names $TABLE@ PRINT$", -12, "{Names has no element 2"}}},
    {"pointers",
     {{"WhatsThePoint PTR_Which", 0, "Count"},
      {"^Level MoveToPointer PTR_Which", 0, ""},
      {"WhatsThePoint PTR_Which", 0, "Level"},
      {"^Count 1 PTBL_Many TABLE!", 0, ""},
      {"1 PTBL_Many TABLE@ Obj>Name .NAME", 0, "Count"},
      {"0 PTBL_Many TABLE@ Obj>Name .NAME", 0, ""}}},
    {"failures",
     {{"^Nothing @@ .", -1, "^Nothing ?"},
      {"*Message @@ .", -29, "*Message is no numeric variable"},
      {"^Count TABLE!", -69, "the stack is empty"},
      {"PAUSE 0 &Main LOCAL ^x @@ . CONTINUE", -28, "LOCAL ?"}}},
    {"dictionary",
     {{" : ONLINE? 1 . ;", 0, ""},
      {"ONLINE? . ", 0, "1 "},
      {" REVEAL FORGET ONLINE? ", 0, ""},
      {"ONLINE? . ", -1, "ONLINE? ?"},
      {": _InitPorts2 ", 0, ""},
      {" ; ", 0, ""},
      {"?EXISTS _InitPorts2 SWAP DROP .", 0, "-1 "},
      {"?EXISTS DL.STAT SWAP DROP .IF 0 DL.STAT .THEN", 0, ""},
      {"NEW $$$.RUN FORGET $$$.RUN ", 0, ""},
      {"FILENAME", -1, "FILENAME ?"}}},
    {"emptyForgetsEverything",
     {{"EMPTY ", 0, ""}, {"^Count @@ .", -1, "^Count ?"}, {"MAKECHECK", -28, "CRCSTAMP ?"}}},
    // The typed words a script block's code is written with (floats, 64-bit numbers, bits).
    {"scriptWords",
     {{"^Level @@ 2.00000000e+000 F* ^Level @! ^Level @@ F.", 0, "3 "},
      {"^Count @@F 2 I>F F/ F.", 0, "3.5 "},
      {"^Level @@I .", 0, "3 "},
      {"4.0 ^Count F@! ^Count @@ .", 0, "4 "},
      {"9 ^Level I@! ^Level @@ F.", 0, "9 "},
      {"^Big @@ 2.. D* 5.. D- D. ^Big @@ 4.. DMOD D.", 0, "24691357797 1 "},
      {"1.5 2.5 F< 2.5 1.5 F<= 3.. 3.. D= 3.. 4.. D> . . . .", 0, "0 -1 0 -1 "},
      {"12 10 AND 12 10 OR 12 10 XOR 0 NOT . . . .", 0, "-1 6 14 8 "},
      {"1 4 SHIFT 256 -4 SHIFT -1 -28 SHIFT 1 40 2SHIFT D. . . .", 0, "1099511627776 15 16 16 "},
      {"-1 0 LXOR 0 DLNOT -3 ABS -2.5 ABS F. . . .", 0, "2.5 3 -1 -1 "},
      {"3.0 1 }Limits TABLE! 1 }Limits TABLE@I . 42 1 }Recipe TABLE! 1 }Recipe TABLE@F F.", 0, "3 42 "},
      {"1 5.. 2DROP .", 0, "1 "}}},
    {"engineLockByConnection",
     {{"5.0 AcquireLC .", 0, "1 "}, {"5.0 AcquireLC .", 0, "1 "}, {"ReleaseLC", 0, ""}}},
};

INSTANTIATE_TEST_SUITE_P(Commands, FakeEngineModelTest, ::testing::ValuesIn(kCases), NxTestRowName());

// The memory setting is changed after SetUp has loaded the strategy, so the first reading is
// already below the 100000 given.
TEST_F(FakeEngineModelTest, AvailableMemoryShrinksAsTheDownloadGrows) {
    m_model.GetSettings().memoryBytes = 100000;
    const int64_t before = std::stoll(Send("AVAIL . ").second);
    EXPECT_LT(before, 100000);
    EXPECT_EQ(Send("1000 0 ITABLE }More").first, 0);
    // 1000 integers of four bytes take at least 4000; the comparison leaves room for what the
    // model counts for the table besides its elements.
    EXPECT_LE(std::stoll(Send("AVAIL . ").second), before - 4000);
    // With less memory than the program already takes, the answer stops at 0 and does not go
    // negative.
    m_model.GetSettings().memoryBytes = 10;
    EXPECT_EQ(Send("AVAIL . ").second, "0 ");
}

// AcquireLC prints 1 when the connection has the lock and 0 when another holds it. In both cases
// the command itself succeeds, so the reply has to be read, not the status.
TEST_F(FakeEngineModelTest, TheLockHeldByOneConnectionIsRefusedToAnotherUntilReleasedOrGone) {
    EXPECT_EQ(Send("5.0 AcquireLC .", 1).second, "1 ");
    EXPECT_EQ(Send("5.0 AcquireLC .", 2).second, "0 ");
    // A release from a connection that does not hold the lock is answered with status 0 but
    // changes nothing, which the next check shows.
    EXPECT_EQ(Send("ReleaseLC", 2).first, 0);
    EXPECT_EQ(m_model.LockHolder(), 1) << "only the holder releases";
    // Ending the session gives up the lock without a ReleaseLC, so a connection that goes away
    // does not shut the others out.
    m_model.EndSession(1);
    EXPECT_EQ(Send("5.0 AcquireLC .", 2).second, "1 ");
}

// A chart's task: run by ticks, paused by step mode and breakpoints, moved by the steps.
TEST_F(FakeEngineModelTest, AChartRunsStepsAndStopsAtItsBreakpoint) {
    // These read the model afresh at each call. The status is compared as a whole word, so a bit
    // left over from an earlier step fails the check as much as a missing one.
    auto status = [&] { return m_model.TaskStatus("Main"); };
    auto position = [&] { return m_model.TaskPosition("Main"); };
    auto count = [&] { return Send("^Count @@ .").second; };
    constexpr uint32_t running = FakeEngineModel::kRunning;
    // Both masks contain kPaused: what tells a pause of step mode from one at a breakpoint is the
    // bit beside it.
    constexpr uint32_t stepping = FakeEngineModel::kStepMode | FakeEngineModel::kPaused;
    constexpr uint32_t atBreakpoint = FakeEngineModel::kBreakpointsOn | FakeEngineModel::kPaused;

    EXPECT_EQ(Send("&Main ?BITSTAT .").second, "0 ");
    EXPECT_EQ(Send("ANY.TASKS?").second, "0 ");
    EXPECT_EQ(Send("&Main START.T DROP").first, 0);
    EXPECT_EQ(status(), running);
    EXPECT_EQ(position(), "0_1 0") << "DUMMY is passed through";
    EXPECT_EQ(Send("ANY.TASKS?").second, "1 ");
    EXPECT_EQ(Send(" ?STRATSTAT .").second, "1 ");
    m_model.Tick();
    EXPECT_EQ(count(), "8 ");
    EXPECT_EQ(position(), "0_2 0");
    // Block 0_2 finds 8 < 20 and jumps by -2. A jump counts from the block after the current one:
    // 0 goes on to the next, -1 repeats the current block and -2 goes to the one before, here 0_1.
    m_model.Tick();
    EXPECT_EQ(position(), "0_1 0") << "the condition looped back";

    // Step mode: paused at the block; steps by line and by block.
    EXPECT_EQ(Send("&Main STEPON").first, 0);
    EXPECT_EQ(status(), running | stepping);
    m_model.Tick(5);
    EXPECT_EQ(position(), "0_1 0") << "a paused task does not move";
    EXPECT_EQ(Send("&Main BLOCK?").second, "0_1 0");
    EXPECT_EQ(Send("&Main STEP.IN").first, 0);
    EXPECT_EQ(position(), "0_1 1");
    EXPECT_EQ(count(), "8 ");
    Send("&Main STEP.IN");
    EXPECT_EQ(position(), "0_1 2");
    EXPECT_EQ(count(), "9 ");
    Send("&Main STEP.IN");
    EXPECT_EQ(position(), "0_2 0");
    EXPECT_EQ(status(), running | stepping);
    // From a block's start a step over runs the block to its end: the condition finds 9 < 20 and
    // goes back to 0_1.
    Send("&Main STEP.OVER");
    EXPECT_EQ(position(), "0_1 0");
    EXPECT_EQ(Send("0 &Main CUR.BLOCK?").second, "0_1 0");
    EXPECT_EQ(Send("&Main SINCE F.").second, "0 ");

    // Out of step mode the task runs on.
    EXPECT_EQ(Send("&Main STEPOFF &Main STEP").first, 0);
    EXPECT_EQ(status(), running);
    m_model.Tick();
    EXPECT_EQ(position(), "0_2 0");

    // A breakpoint on block 0_2 stops the task there once its breakpoints are on.
    EXPECT_EQ(Send("3 ' 0_2 -1 BP!").first, 0);
    // BP@ gives the block and the value stored with it, both taken from slot 3. A slot that holds
    // no breakpoint, such as 4, reads as 0 0.
    EXPECT_EQ(Send("3 BP@ >NAME .NAME SPACE . ").second, "0_2 -1 ");
    EXPECT_EQ(Send("4 BP@ >NAME .NAME SPACE . ").second, "0 0 ");
    // Two ticks take the task from 0_2 through 0_1 and back to 0_2. The breakpoint is in its slot,
    // but the task has not had its BREAKON yet.
    m_model.Tick(2);
    EXPECT_EQ(position(), "0_2 0") << "breakpoints off: passed";
    EXPECT_EQ(Send("&Main BREAKON").first, 0);
    m_model.Tick(2);
    EXPECT_EQ(position(), "0_2 0");
    EXPECT_EQ(status(), running | atBreakpoint);
    m_model.Tick(3);
    EXPECT_EQ(position(), "0_2 0");
    // The time at the block goes on while the task is paused: the three ticks just given read as
    // 0.3, a tenth for each.
    EXPECT_EQ(Send("&Main SINCE F.").second, "0.3 ");
    // Outside step mode a STEP lets the task run on. It leaves the block it was stopped at without
    // being caught there again, and stops on the next arrival, one round or two ticks later.
    Send("&Main STEP");
    EXPECT_EQ(status(), running | FakeEngineModel::kBreakpointsOn);
    m_model.Tick();
    EXPECT_EQ(position(), "0_1 0");
    m_model.Tick();
    EXPECT_EQ(status(), running | atBreakpoint) << "and stops there again";
    // Two zeros for block and value empty the slot, which then reads like one that was not set.
    // The slot number comes last in this command, but first in the one that set the breakpoint.
    EXPECT_EQ(Send("0 0 3 BP!").first, 0);
    EXPECT_EQ(Send("3 BP@ >NAME .NAME SPACE . ").second, "0 0 ");
    Send("&Main STEP");
    Send("CLEAR.BREAKS ");

    // Suspended, continued, stopped; the loop ends once the count reaches 20.
    EXPECT_EQ(Send("&Main SUSP.T DROP ").first, 0);
    // kBreakpointsOn is still set after CLEAR.BREAKS: it is the task's own switch, apart from the
    // slots, and it also outlasts the task's end below.
    EXPECT_EQ(status(), running | FakeEngineModel::kSuspended | FakeEngineModel::kBreakpointsOn);
    EXPECT_EQ(Send("&Main SUSP.BLOCK?").second, position());
    m_model.Tick(3);
    EXPECT_EQ(Send("&Main CONT.T DROP ").first, 0);
    // A round takes two ticks and the count is already past 10, so 20 ticks are enough to reach
    // 20. There 20 < 20 is false, the jump by 0 goes past the last block and the task ends; ticks
    // left over change nothing.
    m_model.Tick(20);
    EXPECT_EQ(count(), "20 ");
    EXPECT_EQ(status(), FakeEngineModel::kBreakpointsOn) << "ended past its last block";
    EXPECT_EQ(position(), "");
    Send("&Main START.T DROP");
    // _END stops the task just started, with no command naming it.
    EXPECT_EQ(Send("_END").first, 0);
    EXPECT_EQ(status(), FakeEngineModel::kBreakpointsOn);
    EXPECT_EQ(Send("ANY.TASKS?").second, "0 ");
}

// The session's true flag sends the download and the commands of connection 2 to the pending
// program, while connection 1 goes on with the active one. &Other can be asked about there before
// the switch.
TEST_F(FakeEngineModelTest, ABackgroundDownloadWaitsInThePendingAreaUntilSwitchedOver) {
    FakeEngineModel::Session background{2, true};
    m_model.Load(background, ": FILENAME  .\" New Farm \" ;\n0 TASK &Other\n");
    EXPECT_TRUE(m_model.HasPendingProgram());
    EXPECT_EQ(Send("FILENAME").second, "Tank Farm ") << "the active program still runs";
    EXPECT_EQ(m_model.Execute(background, "&Other ?BITSTAT .").bytes, "32 ");
    EXPECT_EQ(Send("0 DICT.SWAP .").second, "0 ");
    EXPECT_EQ(Send("FILENAME").second, "New Farm ");
    // The switch replaces the old program instead of merging the two: ^Count, which the new one
    // does not declare, is now an unknown word.
    EXPECT_EQ(Send("^Count @@ .").first, -1);
    // With nothing pending the swap still ends with status 0; the failure is the 1 it prints.
    EXPECT_EQ(Send("0 DICT.SWAP .").second, "1 ") << "nothing is pending any more";
}

TEST_F(FakeEngineModelTest, ASubroutinesCodeIsKeptNotRunAtTheDownload) {
    // The text between CODE and ENDCODE uses ^p1, which neither this download nor the strategy
    // declares, so it can only be kept for a later call. ^After, declared behind ENDCODE, shows
    // that normal reading resumes there.
    m_model.Load({1, false}, "0 SUBR &Fill\n"
                             ": &Fill.1\n1 LINE.NUM ^Count 1+@!\n0 JUMP ;\n"
                             "CODE\n1 PARAM @@ ^p1 @!\n\nDUMMY\n&Fill.1\nENDCODE\n"
                             "0 IVAR ^After\n");
    EXPECT_EQ(Send("^Count @@ .").second, "7 ") << "the block did not run";
    EXPECT_TRUE(m_model.IsDefined("&Fill.CODE"));
    EXPECT_EQ(Send("^After @@ .").second, "0 ") << "what follows the code is read as before";
}

// The subroutine Fill: it copies its argument into ^Seen, counts ^Count in block &Fill.1 and
// adds 100 to ^Seen in block &Fill.2, its last.
constexpr std::string_view kFillSubroutine = R"(0 SUBR &Fill
: &Fill.1
1 LINE.NUM ^Count 1+@!
0 JUMP ;
: &Fill.2
1 LINE.NUM ^Seen @@ 100 + ^Seen @!
0 JUMP ;
CODE
0 PARAM @@ ^Seen @!

DUMMY
&Fill.1
&Fill.2
ENDCODE
0 IVAR ^Seen
)";

// A chart &Caller with the status variable ^After (starting at after) whose block 1_1 calls Fill
// with ^Count and then jumps by next (0: past its end, -1: back to itself).
std::string CallerOfFill(int after, int next) {
    return std::string(kFillSubroutine) + std::to_string(after) + R"( IVAR ^After
0 TASK &Caller
: 1_1
1 LINE.NUM
  ^Count &Fill CALL.SUB ^After @!
2 LINE.NUM
)" + std::to_string(next) + R"( JUMP ;
T: T1
DUMMY
1_1
T;
&Caller ' T1 SETTASK
)";
}

// A chart that calls Fill once and goes on.
const std::string kCallingStrategy = CallerOfFill(0, 0);

TEST_F(FakeEngineModelTest, ATaskGoesIntoASubroutineStopsAtItsBreakpointAndComesBack) {
    m_model.Load({1, false}, kCallingStrategy);
    // A download passes over words the model does not know without failing, so this check comes
    // first: a word skipped here would make the later results meaningless.
    EXPECT_TRUE(m_model.SkippedWords().empty()) << testing::PrintToString(m_model.SkippedWords());
    EXPECT_EQ(Send("1 &Fill CALL.SUB .").second, "0 ") << "a command's call is not carried out";
    EXPECT_EQ(Send("^Seen @@ .").second, "0 ");

    // The subroutine's breakpoint: set without BREAKON, as the debugger sets it.
    EXPECT_EQ(Send("4 &Fill L.LOOKUP &Fill.1 -1 BP!").first, 0);
    EXPECT_EQ(Send("4 BP@ >NAME .NAME SPACE . ").second, "&Fill.1 -1 ");
    EXPECT_EQ(Send("&Caller START.T DROP").first, 0);
    EXPECT_EQ(m_model.TaskPosition("Caller"), "1_1 0");
    // One tick enters the call. The lines after CODE copy the argument, then the task stops in
    // front of &Fill.1, so ^Seen is already 7 while ^Count has not been counted up.
    m_model.Tick();
    EXPECT_EQ(Send("^Seen @@ .").second, "7 ") << "the argument was copied when the call began";
    EXPECT_EQ(m_model.TaskStatus("Caller"),
              FakeEngineModel::kRunning | FakeEngineModel::kBreakpointsOn | FakeEngineModel::kPaused)
        << "paused at the subroutine's breakpoint, its breakpoints show on without BREAKON";
    EXPECT_EQ(Send("&Caller CALL.DEPTH .").second, "1 ");
    // Level 0 is the chart and level 1 the subroutine it called. BLOCK? takes no level and answers
    // for the innermost one.
    EXPECT_EQ(Send("0 &Caller CUR.BLOCK?").second, "1_1 1") << "the chart stands at the call";
    EXPECT_EQ(Send("1 &Caller CUR.BLOCK?").second, "&Fill.1 0");
    EXPECT_EQ(Send("&Caller BLOCK?").second, "&Fill.1 0") << "where the task stands, inside the call";
    // The debugger's reads of the call's parameter (the object passed) and of a local.
    EXPECT_EQ(Send("PAUSE -3 0 &Caller LOCAL.PARAM @@ . CONTINUE").second, "7 ");
    EXPECT_EQ(Send("PAUSE -3 0 &Caller LOCAL.PARAM OBJ>NAME .NAME CONTINUE").second, "Count");
    EXPECT_EQ(Send("PAUSE 0 &Caller LOCAL ^Seen @@ . CONTINUE").second, "7 ");
    EXPECT_NE(Send("PAUSE -4 0 &Caller LOCAL.PARAM @@ . CONTINUE").first, 0) << "one parameter only";

    // Let go: the subroutine runs its blocks one a tick and comes back with status 0.
    Send("&Caller STEP");
    // One tick runs &Fill.1 (count 7 to 8), the second &Fill.2 (7 + 100 = 107) and leaves the
    // call. The chart needs a third to store the status and run its jump.
    m_model.Tick();
    EXPECT_EQ(Send("^Count @@ .").second, "8 ");
    EXPECT_EQ(Send("1 &Caller CUR.BLOCK?").second, "&Fill.2 0");
    m_model.Tick();
    EXPECT_EQ(Send("^Seen @@ .").second, "107 ");
    EXPECT_EQ(Send("&Caller CALL.DEPTH .").second, "0 ");
    m_model.Tick();
    // ^After starts at 0 in this strategy, so the value alone does not prove the store; the
    // looping caller below starts it at 5 for that.
    EXPECT_EQ(Send("^After @@ .").second, "0 ") << "the call's status";
    EXPECT_EQ(m_model.TaskStatus("Caller"), 0u) << "the chart ended past its block";
    EXPECT_NE(Send("PAUSE 0 &Caller LOCAL ^Seen @@ . CONTINUE").first, 0) << "no call under way";
    EXPECT_NE(Send("PAUSE -3 0 &Caller LOCAL.PARAM @@ . CONTINUE").first, 0) << "no call under way";
}

// A chart whose block 1_1 calls Fill and comes back to itself, its status variable at 5.
const std::string kLoopingCaller = CallerOfFill(5, -1);

// Step over runs a call through; step into goes into it; step over in the subroutine is one of
// its blocks; step out runs the rest of the call and stops in the caller after it; a breakpoint
// in the subroutine stops a step over that runs the call through.
TEST_F(FakeEngineModelTest, StepsGoIntoOverAndOutOfACall) {
    // Each step builds on the place and the values the one before left, so the ASSERTs on the
    // position stop the test where going on would say nothing.
    m_model.Load({1, false}, kLoopingCaller);
    EXPECT_TRUE(m_model.SkippedWords().empty()) << testing::PrintToString(m_model.SkippedWords());
    const auto at = [&](int level) { return Send(std::to_string(level) + " &Caller CUR.BLOCK?").second; };
    const auto depth = [&] { return Send("&Caller CALL.DEPTH .").second; };
    const auto value = [&](const char* name) { return Send(std::string("^") + name + " @@ .").second; };
    constexpr uint32_t paused = FakeEngineModel::kRunning | FakeEngineModel::kStepMode | FakeEngineModel::kPaused;
    Send("&Caller START.T DROP");
    Send("&Caller STEPON");
    ASSERT_EQ(at(0), "1_1 0");

    // Runs the whole block with the call inside it. The argument 7 is copied before &Fill.1 counts
    // to 8, so ^Seen is 7 + 100 = 107, and ^After goes from 5 to the status 0.
    Send("&Caller STEP.OVER");
    EXPECT_EQ(at(0), "1_1 0") << "back at the block's start, the call run through";
    EXPECT_EQ(depth(), "0 ");
    EXPECT_EQ(value("Count"), "8 ");
    EXPECT_EQ(value("Seen"), "107 ");
    EXPECT_EQ(value("After"), "0 ") << "the call's status";
    EXPECT_EQ(m_model.TaskStatus("Caller"), paused);

    Send("&Caller STEP.IN");
    EXPECT_EQ(at(0), "1_1 1");
    Send("&Caller STEP.IN");
    EXPECT_EQ(depth(), "1 ") << "into the call";
    EXPECT_EQ(at(1), "&Fill.1 0");
    EXPECT_EQ(value("Seen"), "8 ") << "the argument was copied";
    Send("&Caller STEP.OVER");
    EXPECT_EQ(at(1), "&Fill.2 0") << "one block of the subroutine";
    EXPECT_EQ(value("Count"), "9 ");
    Send("&Caller STEP.OUT");
    EXPECT_EQ(depth(), "0 ") << "out of the call";
    EXPECT_EQ(at(0), "1_1 1") << "in the caller, after the call";
    EXPECT_EQ(value("Seen"), "108 ");
    EXPECT_EQ(m_model.TaskStatus("Caller"), paused);
    // ^After is 0 from the first round; setting it to 7 makes the store of the new status visible.
    Send("7 ^After @!");
    Send("&Caller STEP.IN");
    EXPECT_EQ(at(0), "1_1 2");
    EXPECT_EQ(value("After"), "0 ") << "the rest of the caller's line";

    // A breakpoint in the subroutine stops the step over inside the call.
    Send("&Caller STEP.OVER");
    ASSERT_EQ(at(0), "1_1 0");
    EXPECT_EQ(Send("4 &Fill L.LOOKUP &Fill.2 -1 BP!").first, 0);
    // &Fill.1 still runs, which takes the count from 9 to 10; the stop comes before &Fill.2. The
    // breakpoint bit shows although no BREAKON was sent, as with the running task in the test
    // before.
    Send("&Caller STEP.OVER");
    EXPECT_EQ(depth(), "1 ");
    EXPECT_EQ(at(1), "&Fill.2 0");
    EXPECT_EQ(value("Count"), "10 ");
    EXPECT_EQ(m_model.TaskStatus("Caller"), paused | FakeEngineModel::kBreakpointsOn);
    // Out of the outermost level: a step out is a step over.
    Send("&Caller STEP.OUT");
    EXPECT_EQ(depth(), "0 ");
    // At depth 0 there is no call to leave, so the step finishes the rest of block 1_1, whose jump
    // by -1 leads back to its own start.
    Send("&Caller STEP.OUT");
    EXPECT_EQ(at(0), "1_1 0");
}

TEST_F(FakeEngineModelTest, ADownloadSkipsWhatTheModelDoesNotCarryOutAndGoesOn) {
    // A model of its own, without the fixture's strategy, so the list of skipped words holds just
    // what this download adds.
    FakeEngineModel model;
    model.Load({1, false}, "2 1 SOUND.HORN %Horn\n"
                           "0 IVAR ^After\n"
                           "5 ^After @!\n");
    EXPECT_EQ(model.Execute({1, false}, "^After @@ .").bytes, "5 ");
    const std::vector<std::string> skipped = model.SkippedWords();
    // The list keeps the order of the text. %Horn is on it too, because the word that should have
    // declared it was skipped. The numbers in front of them are not listed and do not disturb the
    // store that follows.
    EXPECT_EQ(skipped, (std::vector<std::string>{"SOUND.HORN", "%Horn"}));
}

// A chart as the compiler writes it: Block 0 increments a float, the script block after it
// counts and doubles the float, and goes back to Block 0.
constexpr const char* kScriptChart = R"(1073741824 IVAR ^nCount
1073741824 FVAR ^fLevel
0 TASK &Main
: 0_0

1 LINE.NUM
  ^fLevel F1+@!
0 JUMP ;
: 0_1
1 LINE.NUM ^nCount @@ 1 + ^nCount @! 
2 LINE.NUM ^fLevel @@ 2.00000000e+000 F* ^fLevel @! 
-2 JUMP ;
T: T0
DUMMY
0_0
0_1
T;
&Main ' T0 SETTASK
1.5000000 ^fLevel @!
)";

TEST(FakeEngineScriptTest, AScriptBlockRunsEveryLineOfItsCode) {
    FakeEngineModel model;
    model.Load({1, false}, kScriptChart);
    // Reads both variables with one command, so the two printed values arrive in one reply, the
    // float first.
    auto values = [&] { return model.Execute({1, false}, "^fLevel @@ F. ^nCount @@ .").bytes; };
    ASSERT_EQ(model.Execute({1, false}, "&Main START.T DROP").status, 0);
    // The values start at 1.5 and 0. Block 0 gives 1.5 + 1 = 2.5; the script block doubles that to
    // 5 and counts 1. The next round gives (5 + 1) * 2 = 12 and counts 2.
    model.Tick();
    EXPECT_EQ(values(), "2.5 0 ") << "Block 0";
    model.Tick();
    EXPECT_EQ(values(), "5 1 ") << "the script block";
    model.Tick(2);
    EXPECT_EQ(values(), "12 2 ") << "once round again";
    EXPECT_TRUE(model.SkippedWords().empty()) << testing::PrintToString(model.SkippedWords());
}

// I/O declared as the compiler writes it: a unit, analog and digital points in both
// directions, a counter, a PID loop between them and an event/reaction.
constexpr const char* kIoStrategy =
    R"(nullM64BOARD $FFFFFFFE $FFFFFFFE 16 32769 1.000000 0.010000 0.000000 2001 $0A00000A 0 11 BOARD.HMX %Rack
%Rack 5 BRD.TRIES
 4 $40000001 APOINT  -10.0000 $60  0  1 %Rack 0 POINT.TNG ~Temp
 4 $80000001 APOINT    0.0000 $E8  0  0 %Rack 0 POINT.TNG ~Valve
~Temp SET.UNITS Degrees C)"
    "\x16"
    R"(
 4 $80000001 SPOINT 0.0      DOUT  0  2 %Rack 0 POINT.TNG ~Pump
 4 $40000001 SPOINT 0.0   COUNTER  0  3 %Rack 0 POINT.TNG ~Flow
SPOINT 0.0 DIN 13 %Rack
    0 POINT ~Door
1 %Rack ENABLES!
0    0.0000    0.0000    0.0000    0.0000    0.0000    0.0000    0.0000    0.0000
   1.0000    0.0000    0.0000    2.0000    0.5000    0.2500
  40.0000 ~Temp ~Valve
$f0000000 0 %Rack 0 PID |Loop
0 %Rack 0 E/RGroup )Group
0 E/R %~Alarm
%Rack 4 0
0 $00000000 0
0 0 0 0
0 )Group %~Alarm EventReaction
 -1 ~Pump @!
)";

// Copies the bytes because a value may lie at an odd offset, such as 7, where reading through a
// float pointer would not be allowed. The four bytes from offset on must lie inside the block; the
// sizes of the ~Temp and |Loop blocks are asserted first for that reason.
float FloatAt(const std::string& bytes, size_t offset) {
    float value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// A counter's channel is a whole number in the four bytes at offset 11, where an analog point has
// a float, so the reader must choose by the kind of point.
int32_t Int32At(const std::string& bytes, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

TEST(FakeEngineIoTest, PointsLoopsAndReactionsAnswerFromTheirStateAndTakeWrites) {
    FakeEngineModel model;
    // The value is given before the point exists; the model keeps it by name and the point has it
    // once the download declares it. The name works with or without its ~.
    model.SetPointValue("Temp", 21.5);
    model.Load({1, false}, kIoStrategy);
    EXPECT_TRUE(model.SkippedWords().empty()) << testing::PrintToString(model.SkippedWords());
    auto send = [&](const std::string& command) { return model.Execute({1, false}, command); };

    // An analog input holds what its channel was given.
    std::string block = send("~Temp POINT@P").bytes;
    ASSERT_EQ(block.size(), 55u);
    EXPECT_EQ(Int32At(block, 0) & 0xFFFF, 0);
    // The first four bytes are not counted in the length: 55 - 4 = 51. The loop's change packet
    // below follows the same rule.
    EXPECT_EQ(block[2], 51) << "the length of the rest";
    EXPECT_EQ(block[4], 3) << "point and unit enabled";
    EXPECT_FLOAT_EQ(FloatAt(block, 7), 21.5f);
    EXPECT_FLOAT_EQ(FloatAt(block, 11), 21.5f);
    EXPECT_STREQ(block.data() + 35, "Degrees C");
    EXPECT_EQ(send("~Temp @@ F.").bytes, "21.5 ");
    model.SetPointValue("~Temp", 30);
    EXPECT_EQ(send("~Temp @@ F.").bytes, "30 ");

    // A digital output the download switched on; a block written turns it off, and both values
    // follow.
    block = send("~Pump POINT@P").bytes;
    EXPECT_EQ(block[5] & 0x04, 0x04);
    EXPECT_EQ(block[6] & 0x04, 0x04);
    EXPECT_EQ(send("~Pump ON?  .").bytes, "-1 ");
    // Clears the whole byte, the latches with it. The off-latch found set afterwards therefore
    // comes from the model seeing the output go from on to off, not from the block sent.
    block[5] = 0;
    EXPECT_EQ(send("~Pump POINT!K \r" + block).status, 0);
    block = send("~Pump POINT@P").bytes;
    EXPECT_EQ(block[5] & 0x04, 0);
    EXPECT_EQ(block[6] & 0x04, 0) << "the channel follows an output";
    EXPECT_EQ(block[5] & 0x02, 0x02) << "the off-latch caught the edge";
    EXPECT_EQ(send("~Pump CLR.-LATCH ~Pump -LATCH@ .").bytes, "0 ");

    // A counter counts in whole numbers; a point of the older form is known too.
    model.SetPointValue("Flow", 41);
    EXPECT_EQ(Int32At(send("~Flow POINT@P").bytes, 11), 41);
    EXPECT_EQ(send("~Flow CNTR@I .").bytes, "41 ");
    EXPECT_EQ(send("~Door OFF? .").bytes, "-1 ");

    // The loop reads its input point and drives its output point.
    block = send("|Loop PID@P").bytes;
    ASSERT_EQ(block.size(), 387u);
    // The 30 is the value given to ~Temp just above. The fields are four bytes wide from offset 3,
    // and the external part repeats the same layout from 195, so the scan rate is at + 56 in both.
    EXPECT_FLOAT_EQ(FloatAt(block, 3), 30.0f) << "input";
    EXPECT_FLOAT_EQ(FloatAt(block, 3 + 4), 40.0f) << "setpoint";
    EXPECT_FLOAT_EQ(FloatAt(block, 3 + 16), 2.0f) << "gain";
    EXPECT_FLOAT_EQ(FloatAt(block, 3 + 56), 1.0f) << "the declared scan rate";
    EXPECT_FLOAT_EQ(FloatAt(block, 195 + 56), 1.0f) << "the declared scan rate, external part";
    EXPECT_FLOAT_EQ(FloatAt(block, 195 + 4), 40.0f) << "the external part";
    EXPECT_FLOAT_EQ(FloatAt(block, 283), 40.0f);
    EXPECT_EQ(send("55.5 |Loop PID.SP! |Loop PID.SP@ F.").bytes, "55.5 ");
    // The change packet: the output alone (mask 0x8).
    const float output = 12.5f;
    // The length is passed because the bytes hold zeros, at which a plain C string would end. The
    // third byte, 0x0e, is 14: the ten bytes after the first four here plus the four of the float
    // added next.
    std::string packet("\0\0\x0e\0\x02\x01\x08\0\0\0\0\0\0\0", 14);
    packet.append(reinterpret_cast<const char*>(&output), sizeof output);
    EXPECT_EQ(send("|Loop PID!K \r" + packet).status, 0);
    EXPECT_EQ(send("~Valve @@ F.").bytes, "12.5 ");
    // 16 bytes leave two of the float's four, so the packet is refused.
    EXPECT_NE(send("|Loop PID!K \r" + packet.substr(0, 16)).status, 0) << "a value cut short";
    EXPECT_EQ(send("7.0 |Loop IN.!PID \r").status, 0);
    // The values as text, highest bit first, then the mask: integral 0.5 and gain 1.25.
    EXPECT_EQ(send("0.500000 1.250000  48.. |Loop IN.!PID \r").status, 0);
    // The mask 48 is 0x20 + 0x10. The highest bit comes first, so 0.5 belongs to 0x20, the
    // integral, and 1.25 to 0x10, the gain.
    EXPECT_EQ(send("|Loop PID.GAIN@ F.").bytes, "1.25 ");
    EXPECT_EQ(send("|Loop PID.TUNEI@ F.").bytes, "0.5 ");

    // The event/reaction and the unit.
    std::string reaction = send("%~Alarm E/R@P").bytes;
    ASSERT_EQ(reaction.size(), 19u);
    EXPECT_EQ(send("%~Alarm E/R.ENABLE %~Alarm E/R.ENABLED? .").bytes, "-1 ");
    // Byte 3 switches the reaction off and byte 9 marks it as having occurred. The reply "-1 0 "
    // prints the top of the stack first: -1 answers OCCURRED? and 0 answers ENABLED?, which was -1
    // before the write.
    reaction[3] = 0;
    reaction[9] = 1;
    EXPECT_EQ(send("%~Alarm E/R!K \r" + reaction).status, 0);
    EXPECT_EQ(send("%~Alarm E/R.ENABLED? %~Alarm E/R.OCCURRED? . .").bytes, "-1 0 ");
    EXPECT_EQ(send("%Rack BOARD@P").bytes.size(), 15u);
    EXPECT_EQ(send("%Rack 0 SECTION@P").bytes.size(), 9u);
    EXPECT_EQ(send("%Rack DISABLE").status, 0);
    // The byte was 3 with point and unit enabled; without the unit, 1 is left, so 0x02 stands for
    // the unit and 0x01 for the point.
    EXPECT_EQ(send("~Temp POINT@P").bytes[4], 1) << "the unit is off";
    EXPECT_EQ(send("%Rack BOARD.PID@P").bytes.size(), 11u + 12u);
    // Two different failures: an unknown name gives -1, while a known name of the wrong kind, here
    // a unit asked for a point's block, gives -29.
    EXPECT_EQ(send("^Rack POINT@P").status, -1);
    EXPECT_EQ(send("%Rack POINT@P").status, -29);
}

} // namespace
