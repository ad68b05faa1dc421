// Live values against the fake engine: every read and write in each of its forms with its exact
// bytes and capacity, the status lists of the forms, the two-step reads of parameter tables,
// the replies the reads rework, and value texts that are refused before anything is sent.

#include "EngineTestSupport.h"

#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "io/NxIoPoint.h"
#include "platform/text/NxFormat.h"

#include <cstring>

namespace {

using Match = FakeControlEngine::Match;
using Sent = RecordingLinkwire::Sent;

constexpr int kStrategy = -1;
// The id under which the subroutine is entered in the application's map; reads with this scope
// find its document, and through it the chart, by this number.
constexpr int kFilterScope = -5;

class ValuesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The path must be the one the scope arguments below pass, and chart 0 is what puts
        // "&Main" into the commands.
        m_filter.SetPathName(kFilterPath);
        m_filter.SetDebugChartId(0); // "Main"
        m_app.m_subroutines = {{kFilterScope, &m_filter}};
        // Being open isn't enough: the subroutine also has to be the one last focused, or its
        // items are not sent at all.
        m_app.SetLastActiveSubroutineDoc(&m_filter);
        // Blocks of their full size: a range of 50 values of 4 bytes (25 of 8), a point block.
        m_engine.AddRule(Match::pattern, ".*TRange\\..*", {{0, std::string(200, '\0')}});
        // The first matching rule answers, so these two must stand before the catch-all below.
        m_engine.AddRule(Match::pattern, ".*POINT@P.*", {{0, std::string(kPointBlockSize, '\0')}});
        // An empty prefix fits any command. What has no rule of its own succeeds with an empty
        // reply instead of failing as an unknown word.
        m_engine.AddRule(Match::prefix, "", {{0}});
    }
    void TearDown() override {
        // The application holds pointers to m_filter, a member of this fixture, so they are
        // removed before the fixture is destroyed.
        m_app.SetLastActiveSubroutineDoc(nullptr);
        m_app.m_subroutines.clear();
        EngineTest::TearDown();
    }
    // Answers the command (exactly) with the status and bytes, before the catch-all rule.
    void Answer(const std::string& command, int16_t status, const std::string& bytes = {}) {
        // This also removes the rules for full-size blocks, so a test that needs such a reply must
        // pass its bytes here.
        m_engine.ClearRules();
        m_engine.AddRule(Match::exact, command, {{status, bytes}});
        m_engine.AddRule(Match::prefix, "", {{0}});
    }

    static inline const NxFileName kFilterPath{"C:\\subs\\Filter.isb"};
    CSubroutineDoc m_filter{kFilterScope};
};

// Builds strings that contain zero bytes, which a plain literal would cut off. Bytes({5, 0, 0, 0})
// is the length 5 as four bytes, lowest first, as it stands before the text of a string write.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string text;
    for (int b : bytes)
        text.push_back(static_cast<char>(b));
    return text;
}

// Scope arguments: a strategy item, the second parameter of Filter, a local of Filter.
#define STRATEGY 0, -1, kStrategy, NxFileName()
// Each of these macros fills four arguments: whether the item is a parameter, its index, the scope
// id and the path. In the command the index becomes -3 less the index: index 0 is sent as -3,
// index 1 as -4.
#define PARAM2 1, 1, kFilterScope, kFilterPath
#define PARAM1 1, 0, kFilterScope, kFilterPath
// A local differs from a strategy item in the scope alone: neither is a parameter, and both pass
// -1 as the index.
#define LOCAL 0, -1, kFilterScope, kFilterPath

// The rows form a table of calls, each with the commands it must send and the result it must
// return. A new form is tested by adding a row; the loop at the end runs them all against the same
// records.
TEST_F(ValuesTest, EveryReadAndWriteSendsItsFormWithItsCapacity) {
    NxDebugDude& d = m_dude;
    NxTextValueRecord text;
    NxRangeRecord4 range4{};
    NxRangeRecord8 range8{};
    NxStringValueRecord string{};
    NxStringTableRecord stringTable{};
    NxPointerTableRecord pointerTable;
    NxHandleRecord handle{};
    NxPointRecord point{};
    uint8_t block[400] = {};
    NxLumenString reply;
    uint32_t length = 0;
    // The reads take first, count and index by pointer and may change them, so the loop sets them
    // again before each row. With first 10 and count 5 a range command says "14 10": the last
    // index, 10 + 5 - 1, then the first.
    int32_t first = 10;
    int32_t count = 5;
    int32_t index = 4;
    NxIoPoint heater("Heater", 1, 0, static_cast<const NxIoModuleDefinition*>(nullptr));
    heater.SetTypeMask(NxTypeMask(0x1, 0, 0, 0, 0));
    NxEventReactionBlock reaction{};
    // A visible filling lets the row for this write compare the whole block it sends, 19 times
    // "e".
    std::memset(reaction.bytes, 'e', sizeof reaction.bytes);
    const std::string pid = "PIDBLOCK";
    const uint8_t* pidData = reinterpret_cast<const uint8_t*>(pid.data());
    // The PID input is passed through the same byte pointer as a block, but with length 0 and the
    // block flag off. It is then read as text up to its terminating zero, so the data must be a
    // terminated string in that form.
    const char* inputValue = "1.5 20..";
    const uint8_t* inputData = reinterpret_cast<const uint8_t*>(inputValue);
    // The writes need a text they may change, so each gets a fresh one. The temporary pointer
    // lives until the end of the full expression, which is after the write has returned.
    auto value = [](const char* t) { return std::make_shared<NxLumenString>(t); };

    struct Row {
        const char* name;
        std::function<int32_t()> run;
        // The commands in order, each with the reply capacity passed along. Ranges ask for the
        // full block whatever the count: 50 values give 200 bytes for 4-byte values and 400 for
        // 8-byte ones. An empty list means that nothing may be sent.
        std::vector<Sent> sent;
        // Result 1 with nothing sent marks a form that has no command and counts as done; result 0
        // with nothing sent marks a call that is refused.
        int32_t result = 1;
    };
    // The same item is addressed in three ways: a strategy item by its prefixed name, a parameter
    // by its negative position, a local by its name after LOCAL. The last two are mostly wrapped
    // in PAUSE and CONTINUE, but a PID loop or unit passed as a parameter just loses its prefix,
    // as in "Loop PID@". SET.TARGET.STATE takes three numbers, the targets to enable, to disable
    // and to make active, with 0 for no change: "2 0 0" enables target 2, "0 1 0" disables target
    // 1.
    const Row rows[] = {
        // Variables in their three forms.
        {"float strategy",
         [&] { return d.ReadFloatVariable("Tank", &text, STRATEGY, 0); },
         {{"^Tank @@ F.", 1025}}},
        {"float parameter",
         [&] { return d.ReadFloatVariable("Tank", &text, PARAM2, 0); },
         {{"PAUSE -4 0 &Main LOCAL.PARAM @@ F. CONTINUE", 1025}}},
        {"float local",
         [&] { return d.ReadFloatVariable("Tank", &text, LOCAL, 0); },
         {{"PAUSE 0 &Main LOCAL ^Tank @@ F. CONTINUE", 1025}}},
        {"integer strategy",
         [&] { return d.ReadIntegerVariable("Count", &text, STRATEGY, 0); },
         {{"^Count @@ .", 1025}}},
        {"integer parameter",
         [&] { return d.ReadIntegerVariable("Count", &text, PARAM1, 0); },
         {{"PAUSE -3 0 &Main LOCAL.PARAM @@ . CONTINUE", 1025}}},
        {"integer64 local",
         [&] { return d.ReadInteger64Variable("Count", &text, LOCAL, 0); },
         {{"PAUSE 0 &Main LOCAL ^Count @@ D. CONTINUE", 1025}}},
        {"integer64 strategy",
         [&] { return d.ReadInteger64Variable("Count", &text, STRATEGY, 0); },
         {{"^Count @@ D.", 1025}}},
        {"pointer strategy",
         [&] { return d.ReadPointerTarget("P", &text, STRATEGY, 0); },
         {{"WhatsThePoint PTR_P", 1025}}},
        {"pointer local",
         [&] { return d.ReadPointerTarget("P", &text, LOCAL, 0); },
         {{"PAUSE 0 &Main WhatsTheLOCALPoint PTR_P CONTINUE", 1025}}},
        {"pointer parameter has no command", [&] { return d.ReadPointerTarget("P", &text, PARAM1, 0); }, {}},
        // Table elements (strategy only).
        {"float element",
         [&] { return d.ReadFloatTableElement("T", &reply, 3, 0); },
         {{"3 }T TABLE@ F.", 1025}}},
        {"integer element",
         [&] { return d.ReadIntegerTableElement("T", &reply, 3, 0); },
         {{"3 }T TABLE@ .", 1025}}},
        {"integer64 element",
         [&] { return d.ReadInteger64TableElement("T", &reply, 3, 0); },
         {{"3 }T TABLE@ D.", 1025}}},
        // Ranges, strings, pointer tables.
        {"range strategy",
         [&] { return d.ReadTableRange("T", &range4, &first, &count, STRATEGY, 0); },
         {{"14 10 }T TRange.", 200}}},
        {"range local",
         [&] { return d.ReadTableRange("T", &range4, &first, &count, LOCAL, 0); },
         {{"PAUSE 14 10 0 &Main LOCAL }T TRange. CONTINUE", 200}}},
        {"range64 strategy",
         [&] { return d.ReadInteger64TableRange("T", &range8, &first, &count, STRATEGY, 0); },
         {{"14 10 }T TRange.", 400}}},
        {"string strategy",
         [&] { return d.ReadStringVariable("Msg", &string, &length, STRATEGY, 0); },
         {{"*Msg PRINT$", 1025}}},
        {"string parameter",
         [&] { return d.ReadStringVariable("Msg", &string, &length, PARAM1, 0); },
         {{"PAUSE -3 0 &Main LOCAL.PARAM PRINT$ CONTINUE", 1025}}},
        {"string local",
         [&] { return d.ReadStringVariable("Msg", &string, &length, LOCAL, 0); },
         {{"PAUSE 0 &Main LOCAL *Msg PRINT$ CONTINUE", 1025}}},
        {"string element strategy",
         [&] { return d.ReadStringTableElement("S", &stringTable, &length, &index, STRATEGY, 0); },
         {{"4 {S $TABLE@ PRINT$", 1025}}},
        {"string element local",
         [&] { return d.ReadStringTableElement("S", &stringTable, &length, &index, LOCAL, 0); },
         {{"PAUSE 4 0 &Main LOCAL {S $TABLE@ PRINT$ CONTINUE", 1025}}},
        {"pointer element strategy",
         [&] { return d.ReadPointerTableElement("PT", &pointerTable, &index, STRATEGY, 0); },
         {{"4 PTBL_PT TABLE@ Obj>Name .NAME", 1025}}},
        {"pointer element local has no command",
         [&] { return d.ReadPointerTableElement("PT", &pointerTable, &index, LOCAL, 0); },
         {}},
        // Blocks.
        {"handle strategy",
         [&] { return d.ReadCommunicationHandle("H", &handle, &length, STRATEGY, 0); },
         {{"*H COMVAR@P", 1034}}},
        {"handle local",
         [&] { return d.ReadCommunicationHandle("H", &handle, &length, LOCAL, 0); },
         {{"PAUSE 0 &Main LOCAL *H COMVAR@P CONTINUE", 1034}}},
        {"point strategy",
         [&] { return d.ReadPoint("Heater", &point, STRATEGY, 0); },
         {{"~Heater POINT@P", 55}}},
        {"point parameter",
         [&] { return d.ReadPoint("Heater", &point, PARAM1, 0); },
         {{"PAUSE -3 0 &Main LOCAL.PARAM POINT@P CONTINUE", 55}}},
        {"extended point strategy",
         [&] { return d.ReadPointExtended("Heater", &point, STRATEGY, 0); },
         {{"~Heater 1 XPOINT@P", 55}}},
        {"extended point local",
         [&] { return d.ReadPointExtended("Heater", &point, LOCAL, 0); },
         {{"PAUSE 0 &Main LOCAL ~Heater 1 XPOINT@P CONTINUE", 55}}},
        {"PID loop",
         [&] { return d.ReadPidLoop("Loop", block, 387, &length, 0, 0); },
         {{"|Loop PID@P", 387}}},
        {"PID loop parameter",
         [&] { return d.ReadPidLoop("Loop", block, 387, &length, 1, 0); },
         {{"Loop PID@", 387}}},
        {"unit PID loops",
         [&] { return d.ReadUnitPidLoop("Rack1", block, 0); },
         {{"%Rack1 BOARD.PID@P", 395}}},
        {"event/reaction",
         [&] { return d.ReadEventReaction("Alarm", block, 19, &length, 0, 0); },
         {{"%~Alarm E/R@P", 19}}},
        {"event/reaction parameter fails unsent",
         [&] { return d.ReadEventReaction("Alarm", block, 19, &length, 1, 0); },
         {},
         0},

        // Writes.
        {"write float",
         [&] { return d.WriteFloatVariable("Gain", value("5").get(), STRATEGY, 0); },
         {{"5.0 ^Gain @!", 1025}}},
        {"write float exponent",
         [&] { return d.WriteFloatVariable("Gain", value("1e3").get(), STRATEGY, 0); },
         {{"1.0e3 ^Gain @!", 1025}}},
        {"write timer parameter",
         [&] { return d.WriteTimerVariable("Delay", value("2.5").get(), PARAM1, 0); },
         {{"PAUSE 2.5 -3 0 &Main LOCAL.PARAM @! CONTINUE", 1025}}},
        {"write integer local hexadecimal",
         [&] { return d.WriteIntegerVariable("Count", value("0x1F").get(), LOCAL, 0); },
         {{"PAUSE 0x1F 0 &Main LOCAL ^Count @! CONTINUE", 1025}}},
        {"write integer64",
         [&] { return d.WriteInteger64Variable("Count", value("12").get(), STRATEGY, 0); },
         {{"12.. ^Count @!", 1025}}},
        {"write integer64 parameter",
         [&] { return d.WriteInteger64Variable("Count", value("-12").get(), PARAM2, 0); },
         {{"PAUSE -12.. -4 0 &Main LOCAL.PARAM @! CONTINUE", 1025}}},
        {"write integer64 element",
         [&] { return d.WriteInteger64TableElement("T", value("7").get(), 3, STRATEGY, 0); },
         {{"7.. 3 }T 2TABLE!", 1025}}},
        {"write float element parameter",
         [&] { return d.WriteFloatTableElement("T", value("1.5").get(), 3, PARAM1, 0); },
         {{"PAUSE 1.5 3 -3 0 &Main LOCAL.PARAM TABLE! CONTINUE", 1025}}},
        {"write integer element local",
         [&] { return d.WriteIntegerTableElement("T", value("7").get(), 3, LOCAL, 0); },
         {{"PAUSE 7 3 0 &Main LOCAL }T TABLE! CONTINUE", 1025}}},
        {"write string",
         [&] { return d.WriteStringVariable("Msg", "hello", 5, STRATEGY, 0); },
         {{"*Msg $#IN\r" + Bytes({5, 0, 0, 0}) + "hello", 1025}}},
        {"write string parameter",
         [&] { return d.WriteStringVariable("Msg", "hello", 5, PARAM1, 0); },
         {{"PAUSE -3 0 &Main LOCAL.PARAM $#IN\r" + Bytes({5, 0, 0, 0}) + "hello CONTINUE", 1025}}},
        {"write string local",
         [&] { return d.WriteStringVariable("Msg", "", 0, LOCAL, 0); },
         {{"PAUSE 0 &Main LOCAL *Msg $#IN\r" + Bytes({0, 0, 0, 0}) + " CONTINUE", 1025}}},
        {"write string element",
         [&] { return d.WriteStringTableElement("S", "ab", 2, 2, STRATEGY, 0); },
         {{"2 {S $TABLE@ $#IN\r" + Bytes({2, 0, 0, 0}) + "ab", 1025}}},
        {"write string element parameter",
         [&] { return d.WriteStringTableElement("S", "ab", 2, 2, PARAM1, 0); },
         {{"PAUSE 2 -3 0 &Main LOCAL.PARAM $TABLE@ $#IN\r" + Bytes({2, 0, 0, 0}) + "ab CONTINUE", 1025}}},
        {"write point",
         [&] { return d.WritePoint("Heater", NxPointRecord{}, STRATEGY, 0); },
         {{"~Heater POINT!K \r" + Bytes({0, 0, 51, 0}) + std::string(51, '\0'), 200}}},
        {"write point local fails unsent",
         [&] { return d.WritePoint("Heater", NxPointRecord{}, LOCAL, 0); },
         {},
         0},
        {"clear positive latch",
         [&] { return d.ClearPointFeature(&heater, 0, STRATEGY, 0); },
         {{"~Heater CLR.+LATCH \r", 200}}},
        {"clear counter",
         [&] { return d.ClearPointFeature(&heater, 2, STRATEGY, 0); },
         {{"~Heater CLR.CNTR \r", 200}}},
        {"clear period",
         [&] { return d.ClearPointFeature(&heater, 3, STRATEGY, 0); },
         {{"0 ~Heater F!TPO. \r", 200}}},
        {"clear percentage",
         [&] { return d.ClearPointFeature(&heater, 4, STRATEGY, 0); },
         {{"0 ~Heater F!TPO% \r", 200}}},
        {"clear negative latch parameter",
         [&] { return d.ClearPointFeature(&heater, 1, PARAM1, 0); },
         {{"PAUSE -3 0 &Main LOCAL.PARAM CLR.-LATCH \r CONTINUE", 200}}},
        {"clear percentage parameter fails unsent",
         [&] { return d.ClearPointFeature(&heater, 4, PARAM1, 0); },
         {},
         0},
        {"clear feature 5 fails", [&] { return d.ClearPointFeature(&heater, 5, STRATEGY, 0); }, {}, 0},
        {"write PID block",
         [&] { return d.WritePidLoop("Loop", pidData, static_cast<int>(pid.size()), 1, 0, 0); },
         {{"|Loop PID!K \rPIDBLOCK", 200}}},
        {"write PID input",
         [&] { return d.WritePidLoop("Loop", inputData, 0, 0, 0, 0); },
         {{"1.5 20.. |Loop IN.!PID \r", 200}}},
        {"write PID input parameter",
         [&] { return d.WritePidLoop("Loop", inputData, 0, 0, 1, 0); },
         {{"1.5 20.. Loop IN.!PID \r", 200}}},
        {"write event/reaction",
         [&] { return d.WriteEventReaction("Alarm", reaction, 0, 0); },
         {{"%~Alarm E/R!K \r" + std::string(19, 'e'), 200}}},
        {"write event/reaction parameter fails unsent",
         [&] { return d.WriteEventReaction("Alarm", reaction, 1, 0); },
         {},
         0},
        {"enable secondary target",
         [&] { return d.SetUnitTargetEnabled("Rack1", 1, 2, 0, 0); },
         {{"2 0 0 %Rack1 SET.TARGET.STATE", 1025}}},
        {"disable primary target parameter",
         [&] { return d.SetUnitTargetEnabled("Rack1", 0, 1, 1, 0); },
         {{"0 1 0 Rack1 SET.TARGET.STATE", 1025}}},
        {"secondary target active",
         [&] { return d.SetUnitTargetActive("Rack1", 2, 0, 0); },
         {{"0 0 2 %Rack1 SET.TARGET.STATE", 1025}}},
        {"target 3 fails unsent", [&] { return d.SetUnitTargetActive("Rack1", 3, 0, 0); }, {}, 0},
    };
    for (const Row& row : rows) {
        // The lambdas all run from the same line below, so the name of the row is what tells which
        // one failed.
        SCOPED_TRACE(row.name);
        // The recorder is emptied per row, so a command too many shows up in the row that sent it.
        m_recorder->Clear();
        first = 10;
        count = 5;
        index = 4;
        EXPECT_EQ(row.run(), row.result);
        EXPECT_EQ(m_recorder->SentCommands(), row.sent);
    }
    // None of the rows may show a box, and that includes the refused calls: they answer 0
    // silently.
    EXPECT_EQ(m_messages->Count(), 0u);
}

// A subroutine item is read in the chart chosen in its subroutine's window while that window had
// the focus last; otherwise nothing is sent and the read is done.
TEST_F(ValuesTest, SubroutineItemsWithoutADebugChartSendNothing) {
    // A second open subroutine is needed for the case in which the focus is on a window other than
    // the item's own.
    CSubroutineDoc other(-6);
    other.SetPathName("C:\\subs\\Other.isb");
    m_app.m_subroutines[-6] = &other;
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    // Each case breaks one condition and leaves the others intact, so it shows that this condition
    // alone stops the sending.
    const Case cases[] = {
        {"no focused subroutine window", [&] { m_app.SetLastActiveSubroutineDoc(nullptr); }},
        {"another subroutine focused", [&] { m_app.SetLastActiveSubroutineDoc(&other); }},
        {"no debug chart chosen", [&] { m_filter.SetDebugChartId(-1); }},
        {"debug chart not in the strategy", [&] { m_filter.SetDebugChartId(7); }},
        {"subroutine not open", [&] { m_app.m_subroutines.erase(kFilterScope); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The full working state is restored before the case changes it; otherwise the erased map
        // entry or the changed chart would carry over into the next case.
        m_app.m_subroutines = {{kFilterScope, &m_filter}, {-6, &other}};
        m_app.SetLastActiveSubroutineDoc(&m_filter);
        m_filter.SetDebugChartId(0);
        c.arrange();
        m_recorder->Clear();

        NxTextValueRecord text;
        // This text must survive, as the result 1 here means "nothing to do" and not "a new value
        // was read".
        text.reply = "old";
        EXPECT_EQ(m_dude.ReadFloatVariable("Tank", &text, LOCAL, 0), 1);
        EXPECT_EQ(text.reply, "old");
        EXPECT_EQ(text.chartId, -1);
        EXPECT_EQ(text.isStrategyItem, 0);
        NxStringValueRecord string{};
        string.text[0] = 'x';
        // Unlike the text record above, string and handle records are cleared even though nothing
        // is sent: the 9 becomes 0, and the marks "x" become zero bytes.
        uint32_t length = 9;
        EXPECT_EQ(m_dude.ReadStringVariable("Msg", &string, &length, PARAM1, 0), 1);
        EXPECT_EQ(length, 0u);
        EXPECT_EQ(string.text[0], '\0');
        NxHandleRecord handle{};
        handle.reply[10] = 'x';
        EXPECT_EQ(m_dude.ReadCommunicationHandle("H", &handle, &length, PARAM1, 0), 1);
        EXPECT_EQ(handle.reply[10], 0);
        NxLumenString value("5");
        // Writes follow the same rule as reads: the call answers 1 although the value was not
        // written.
        EXPECT_EQ(m_dude.WriteFloatVariable("Gain", &value, PARAM1, 0), 1);
        EXPECT_EQ(m_recorder->SentCommands(), std::vector<Sent>{});
    }
}

// Which failures each form expects without a box.
TEST_F(ValuesTest, EachFormReportsOnlyTheStatusesItDoesNotExpect) {
    struct Case {
        const char* name;
        std::string command;
        int16_t status;
        std::function<int32_t()> run;
        // Whether a box must appear. This depends on the form as well as the status: -69 is silent
        // for a parameter read but not for a parameter write, and -12 is silent for a parameter
        // but not for a local.
        bool box;
    };
    NxTextValueRecord text;
    NxLumenString reply;
    // Takes the scope arguments one by one, so that one lambda serves both parameter and strategy
    // writes. The text is new in each call.
    auto write = [&](int isParameter, int parameterIndex, int scopeId) {
        NxLumenString value("5");
        return m_dude.WriteIntegerVariable("Count", &value, isParameter, parameterIndex, scopeId, kFilterPath,
                                           0);
    };
    const Case cases[] = {
        {"parameter read, -69", "PAUSE -3 0 &Main LOCAL.PARAM @@ . CONTINUE", -69,
         [&] { return m_dude.ReadIntegerVariable("Count", &text, PARAM1, 0); }, false},
        {"parameter read, -12", "PAUSE -3 0 &Main LOCAL.PARAM @@ . CONTINUE", -12,
         [&] { return m_dude.ReadIntegerVariable("Count", &text, PARAM1, 0); }, false},
        {"parameter write, -69", "PAUSE 5 -3 0 &Main LOCAL.PARAM @! CONTINUE", -69,
         [&] { return write(1, 0, kFilterScope); }, true},
        {"parameter write, -72", "PAUSE 5 -3 0 &Main LOCAL.PARAM @! CONTINUE", -72,
         [&] { return write(1, 0, kFilterScope); }, false},
        {"local read, -29", "PAUSE 0 &Main LOCAL ^Count @@ . CONTINUE", -29,
         [&] { return m_dude.ReadIntegerVariable("Count", &text, LOCAL, 0); }, false},
        {"local read, -12", "PAUSE 0 &Main LOCAL ^Count @@ . CONTINUE", -12,
         [&] { return m_dude.ReadIntegerVariable("Count", &text, LOCAL, 0); }, true},
        {"strategy read, -28", "^Count @@ .", -28,
         [&] { return m_dude.ReadIntegerVariable("Count", &text, STRATEGY, 0); }, true},
        {"strategy write, -28", "5 ^Count @!", -28, [&] { return write(0, -1, kStrategy); }, true},
        {"element read, -28", "3 }T TABLE@ .", -28,
         [&] { return m_dude.ReadIntegerTableElement("T", &reply, 3, 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer(c.command, c.status);
        m_messages->Clear();
        // An answer is queued in every case, so a box that shouldn't appear is answered with
        // Ignore and then found by the count.
        m_messages->QueueAnswer(IDIGNORE);
        EXPECT_EQ(c.run(), 0);
        EXPECT_EQ(m_messages->Count(), c.box ? 1u : 0u);
        // The next case starts with polling switched on, whatever this one left behind.
        g_bDebuggerPolling = 1;
    }
}

TEST_F(ValuesTest, ParameterTablesAskForTheirSizeAndRestartWhenItChanges) {
    // The query begins with PAUSE but has no CONTINUE; that comes at the end of the reading
    // command. The task thus stays paused between the two, and an answer about the size still
    // holds when the values are read.
    const std::string sizeQuery = "PAUSE -3 0 &Main LOCAL.PARAM TableSize@ . ";
    NxRangeRecord4 range{};
    // The record keeps the size last seen, and the steps below build on it: from 0 to 80 is a
    // change, from 80 to 20 another, and the third step finds 20 again. Their order can't be
    // altered.
    range.tableSize = 0;
    int32_t first = 30;
    int32_t count = -1;
    struct Step {
        const char* name;
        std::string size;
        int32_t first, count; // before the read (count -1: as many as fit)
        std::string read;     // the reading command sent
        int32_t firstAfter, countAfter;
    };
    // A changed size restarts at 0 with as many values as the table and the block of 50 allow. For
    // 80 values that is 50, sent as "49 0"; for 20 it is 20, sent as "19 0". In the third step the
    // size is unchanged, so first 5 and count 10 stay and give "14 5".
    const Step steps[] = {
        {"80 values, as many as fit", "80", 30, -1, "49 0 -3 0 &Main LOCAL.PARAM TRange. CONTINUE", 0, 50},
        {"shrunk to 20", "20", 10, 50, "19 0 -3 0 &Main LOCAL.PARAM TRange. CONTINUE", 0, 20},
        {"unchanged size keeps the window", "20", 5, 10, "14 5 -3 0 &Main LOCAL.PARAM TRange. CONTINUE", 5,
         10},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        m_engine.ClearRules();
        m_engine.AddRule(Match::exact, sizeQuery, {{0, step.size}});
        // All other commands get a full block of 200 bytes, because a range reply with too few
        // bytes would make the read fail.
        m_engine.AddRule(Match::prefix, "", {{0, std::string(200, '\x01')}});
        m_recorder->Clear();
        first = step.first;
        count = step.count;
        EXPECT_EQ(m_dude.ReadTableRange("T", &range, &first, &count, PARAM1, 0), 1);
        EXPECT_EQ(m_recorder->SentCommands(), (std::vector<Sent>{{sizeQuery, 1025}, {step.read, 200}}));
        EXPECT_EQ(first, step.firstAfter);
        EXPECT_EQ(count, step.countAfter);
        // The unary plus passes a copy of the value. EXPECT_EQ takes its arguments by reference,
        // which a member of a packed record does not allow.
        EXPECT_EQ(+range.tableSize, std::stoi(step.size));
    }

    // A failed size query lets the paused task run on.
    Answer(sizeQuery, -12);
    m_recorder->Clear();
    EXPECT_EQ(m_dude.ReadTableRange("T", &range, &first, &count, PARAM1, 0), 0);
    // No range command follows the failed query. CONTINUE goes out by itself, since the command
    // that would have carried it is never sent.
    EXPECT_EQ(m_recorder->SentCommands(), (std::vector<Sent>{{sizeQuery, 1025}, {"CONTINUE", 1025}}));

    // String tables compare the width as well; an unreadable reply counts as 0 and 0.
    const std::string widthQuery = "PAUSE -3 0 &Main LOCAL.PARAM DUP TableSize@ SWAP TableWidth@ . . ";
    NxStringTableRecord strings{};
    // The size already matches the first reply and the width does not, so the restart in the first
    // step is due to the width alone.
    strings.tableSize = 30;
    strings.stringWidth = 8;
    struct StringStep {
        const char* name;
        std::string reply;
        int32_t indexAfter, size, width;
    };
    // These steps build on each other too. The width goes from 8 to 16 and sends index 7 back to
    // 0, the same reply again keeps the 7, and the unreadable one counts as a change to 0 and 0.
    // Even then the element is read, at index 0.
    const StringStep stringSteps[] = {
        {"width changed", "16 30", 0, 30, 16},
        {"nothing changed", "16 30", 7, 30, 16},
        {"unreadable", "none", 0, 0, 0},
    };
    for (const StringStep& step : stringSteps) {
        SCOPED_TRACE(step.name);
        m_engine.ClearRules();
        m_engine.AddRule(Match::exact, widthQuery, {{0, step.reply}});
        m_engine.AddRule(Match::prefix, "", {{0, "abc"}});
        m_recorder->Clear();
        // The index starts at 7 in each step, so a 0 afterwards can only come from the restart.
        int32_t index = 7;
        uint32_t length = 0;
        EXPECT_EQ(m_dude.ReadStringTableElement("S", &strings, &length, &index, PARAM1, 0), 1);
        EXPECT_EQ(index, step.indexAfter);
        EXPECT_EQ(+strings.tableSize, step.size);
        EXPECT_EQ(+strings.stringWidth, step.width);
        // The expected command is built from the index after the call, which was checked just
        // above; it shows that the element sent and the index handed back agree.
        EXPECT_EQ(m_recorder->SentCommands().back(),
                  (Sent{NxFormat("%d -3 0 &Main LOCAL.PARAM $TABLE@ PRINT$ CONTINUE", index), 1025}));
        EXPECT_STREQ(strings.text, "abc");
        EXPECT_EQ(length, 3u);
    }

    // Pointer tables restart at 0 on a new size.
    NxPointerTableRecord pointers;
    // The size grows from 4 to 6, so index 3 would still be inside the table. It goes back to 0
    // all the same: any change restarts, not just one that leaves the index out of range.
    pointers.tableSize = 4;
    m_engine.ClearRules();
    m_engine.AddRule(Match::exact, sizeQuery, {{0, "6"}});
    m_engine.AddRule(Match::prefix, "", {{0, "Pump"}});
    m_recorder->Clear();
    int32_t index = 3;
    EXPECT_EQ(m_dude.ReadPointerTableElement("PT", &pointers, &index, PARAM1, 0), 1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(pointers.tableSize, 6);
    EXPECT_EQ(pointers.reply, "Pump");
    EXPECT_EQ(m_recorder->SentCommands(),
              (std::vector<Sent>{{sizeQuery, 1025},
                                 {"0 -3 0 &Main LOCAL.PARAM TABLE@ Obj>Name .NAME CONTINUE", 1025}}));
}

TEST_F(ValuesTest, RepliesAreReworkedAsTheViewsExpect) {
    // A timer in the watch windows: three decimals, padded to 20.
    Answer("^Delay @@ F.", 0, "3.5");
    NxTextValueRecord text;
    // The reply "3.5" becomes "3.500", five characters, and 15 blanks fill it up to 20.
    EXPECT_EQ(m_dude.ReadFloatVariableFixed("Delay", &text, STRATEGY, 0), 1);
    EXPECT_EQ(text.reply, "3.500               ");
    EXPECT_EQ(text.isStrategyItem, 1);
    EXPECT_EQ(text.chartId, -1);

    // The point's field at 31 is marked unread whatever the engine sent.
    std::string pointReply(55, '\x7f');
    Answer("~Heater POINT@P", 0, pointReply);
    NxPointRecord point{};
    EXPECT_EQ(m_dude.ReadPoint("Heater", &point, STRATEGY, 0), 1);
    // The field begins at an odd offset in the block, so its four bytes are copied out instead of
    // being read through an int32_t pointer, which would be misaligned.
    int32_t field = 0;
    std::memcpy(&field, point.block + 31, 4);
    EXPECT_EQ(field, -1);
    // The byte just before the field keeps what the engine sent, so the marking does not begin too
    // early.
    EXPECT_EQ(point.block[30], 0x7f);
    // The extended read leaves it, and a reply longer than the block fails.
    Answer("~Heater 1 XPOINT@P", 0, pointReply);
    EXPECT_EQ(m_dude.ReadPointExtended("Heater", &point, STRATEGY, 0), 1);
    std::memcpy(&field, point.block + 31, 4);
    EXPECT_EQ(field, 0x7f7f7f7f);
    m_messages->QueueAnswer(IDIGNORE);
    // One byte more than the 55 the read asks for. This status isn't among the expected ones,
    // which is why a box answer was queued.
    Answer("~Heater POINT@P", 0, std::string(56, 'x'));
    EXPECT_EQ(m_dude.ReadPoint("Heater", &point, STRATEGY, 0), 0);
    std::memcpy(&field, point.block + 31, 4);
    // The extended read had left 7f7f7f7f here, so the -1 proves that the mark is set even when
    // the read fails.
    EXPECT_EQ(field, -1);
    g_bDebuggerPolling = 1;

    // Strings are terminated inside the text area, even a reply that fills it.
    NxStringValueRecord string{};
    uint32_t length = 0;
    Answer("*Msg PRINT$", 0, "hello");
    EXPECT_EQ(m_dude.ReadStringVariable("Msg", &string, &length, STRATEGY, 0), 1);
    EXPECT_STREQ(string.text, "hello");
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(+string.length, 5);
    // The reply uses the whole capacity of 1025, which leaves no room for a terminator. The last
    // character gives way to the zero, and both lengths report 1024.
    Answer("*Msg PRINT$", 0, std::string(1025, 'a'));
    EXPECT_EQ(m_dude.ReadStringVariable("Msg", &string, &length, STRATEGY, 0), 1);
    EXPECT_EQ(string.text[1024], '\0');
    EXPECT_EQ(length, 1024u);
    EXPECT_EQ(+string.length, 1024);

    // Ranges copy count values; the rest of the record stays.
    NxRangeRecord4 range{};
    // This mark sits just behind the five values asked for; it must still be there after the read.
    range.values[5] = 0xdeadbeef;
    int32_t first = 10;
    int32_t count = 5;
    std::string values;
    // Counting values make each position recognisable: the value at index i is i + 1. The reply
    // below takes the first 20 bytes, which are the numbers 1 to 5.
    for (uint32_t v = 1; v <= 50; ++v)
        values.append(reinterpret_cast<const char*>(&v), 4);
    Answer("14 10 }T TRange.", 0, values.substr(0, 20));
    EXPECT_EQ(m_dude.ReadTableRange("T", &range, &first, &count, STRATEGY, 0), 1);
    EXPECT_EQ(+range.values[0], 1u);
    EXPECT_EQ(+range.values[4], 5u);
    EXPECT_EQ(+range.values[5], 0xdeadbeefu);
    NxRangeRecord8 range8{};
    std::string values8;
    for (int64_t v = 1; v <= 5; ++v)
        values8.append(reinterpret_cast<const char*>(&v), 8);
    Answer("14 10 }T TRange.", 0, values8);
    // Here first and count still hold 10 and 5, as the reads of a strategy table above left them
    // unchanged.
    EXPECT_EQ(m_dude.ReadInteger64TableRange("T", &range8, &first, &count, STRATEGY, 0), 1);
    EXPECT_EQ(+range8.values[4], 5);

    // A reply shorter than asked copies the values that came and fails the read: the values it
    // lacks keep what the record held, never a 0 the engine did not send.
    range.values[3] = range.values[4] = 0xdeadbeef;
    // Skipping 8 bytes drops the numbers 1 and 2, and 14 bytes hold 3, 4, 5 and half of the 6.
    // Three whole values are copied, so index 2 gets the 5, while the half value is dropped and
    // index 3 keeps its mark.
    Answer("14 10 }T TRange.", 0, values.substr(8, 14));
    EXPECT_EQ(m_dude.ReadTableRange("T", &range, &first, &count, STRATEGY, 0), 0);
    EXPECT_EQ(+range.values[2], 5u);
    EXPECT_EQ(+range.values[3], 0xdeadbeefu);
    range8.values[4] = -7;
    // One byte is missing from the 40: 39 / 8 gives 4 whole values, so index 3 gets its 4 and
    // index 4 keeps the -7.
    Answer("14 10 }T TRange.", 0, values8.substr(0, 39));
    EXPECT_EQ(m_dude.ReadInteger64TableRange("T", &range8, &first, &count, STRATEGY, 0), 0);
    EXPECT_EQ(+range8.values[3], 4);
    EXPECT_EQ(+range8.values[4], -7);
    // So does a point block cut short.
    Answer("~Heater POINT@P", 0, std::string(54, 'x'));
    EXPECT_EQ(m_dude.ReadPoint("Heater", &point, STRATEGY, 0), 0);

    // A failed read leaves an empty reply and answers 0.
    m_messages->QueueAnswer(IDIGNORE);
    Answer("^Tank @@ F.", -28);
    text.reply = "old";
    EXPECT_EQ(m_dude.ReadFloatVariable("Tank", &text, STRATEGY, 0), 0);
    // The old text is emptied here because the command was sent and failed. A read that sends
    // nothing leaves the old text standing, so the two can be told apart.
    EXPECT_EQ(text.reply, "");
}

// Value texts go into the command as they stand: anything but a number of the kind is refused
// before anything is sent, and the caller's text is left alone.
TEST_F(ValuesTest, ValueTextsThatAreNotNumbersAreRefusedUnsent) {
    enum Kind { floating, integer, integer64 };
    struct Case {
        const char* name;
        Kind kind;
        const char* text;
    };
    // The first two texts begin with a valid number, so a check that stops at the first number
    // would let them through, and the rest would run on the engine as a command of its own. "NAN"
    // is a text that the usual library conversions take for a number. "0x123456789" has nine
    // digits, 36 bits, and is refused as a 32-bit value but accepted as a 64-bit one further down.
    const Case cases[] = {
        {"command after a float", floating, "5 ^Other @!"},
        {"line break", floating, "5\r1 ^Other @!"},
        {"empty", integer, ""},
        {"blank", integer, " "},
        {"float for an integer", integer, "1.5"},
        {"exponent for an integer", integer64, "1e3"},
        {"hexadecimal for a float", floating, "0x10"},
        {"hexadecimal too wide for 32 bits", integer, "0x123456789"},
        {"two signs", integer, "--5"},
        {"word", floating, "NAN"},
        {"leading blank", integer, " 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_recorder->Clear();
        NxLumenString value(c.text);
        // The start value is neither of the two answers, so a kind without a branch in the switch
        // would fail the check below.
        int32_t result = -1;
        switch (c.kind) {
        case floating:
            result = m_dude.WriteFloatVariable("Gain", &value, STRATEGY, 0);
            // The variable and the table element are tried with the same text, so both ways of
            // writing have to refuse it.
            EXPECT_EQ(m_dude.WriteFloatTableElement("T", &value, 1, STRATEGY, 0), 0);
            break;
        case integer:
            result = m_dude.WriteIntegerVariable("Count", &value, STRATEGY, 0);
            EXPECT_EQ(m_dude.WriteIntegerTableElement("T", &value, 1, STRATEGY, 0), 0);
            break;
        case integer64:
            result = m_dude.WriteInteger64Variable("Count", &value, STRATEGY, 0);
            EXPECT_EQ(m_dude.WriteInteger64TableElement("T", &value, 1, STRATEGY, 0), 0);
            break;
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(value, c.text);
        EXPECT_EQ(m_recorder->SentCommands(), std::vector<Sent>{});
    }
    // The widest hexadecimal 64-bit value and the PID input text are numbers; words are not.
    NxLumenString wide("0x123456789");
    EXPECT_EQ(m_dude.WriteInteger64Variable("Count", &wide, STRATEGY, 0), 1);
    // The text begins and ends with a number, so only a check of all that lies between finds the
    // command. The block flag is off, which makes this the input form.
    const char* bad = "1 ^Other @! 2";
    EXPECT_EQ(m_dude.WritePidLoop("Loop", reinterpret_cast<const uint8_t*>(bad), 0, 0, 0, 0), 0);
    // The recorder was last cleared for the final refused text, which sent nothing. The single
    // entry is therefore the 64-bit write, with ".." appended to the hexadecimal text as to a
    // decimal one; the PID text added none.
    EXPECT_EQ(m_recorder->SentCommands(), (std::vector<Sent>{{"0x123456789.. ^Count @!", 1025}}));

    // An accepted float text is changed in place.
    NxLumenString five("5");
    EXPECT_EQ(m_dude.WriteFloatVariable("Gain", &five, STRATEGY, 0), 1);
    // The decimal point is added in the caller's own string, so code that shows or reuses the text
    // after the write sees "5.0".
    EXPECT_EQ(five, "5.0");
}

} // namespace
