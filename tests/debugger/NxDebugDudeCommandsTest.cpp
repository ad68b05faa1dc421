// The command vocabulary against the fake engine: every command and query with its exact text
// and reply capacity, the polling-flag rules, the reply readings and the commands with a frame
// of their own (time-outs, progress window, port set-up, the library's windows).

#include "EngineTestSupport.h"

#include "core/Faultbook.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"

namespace {

using Match = FakeControlEngine::Match;
using Reply = FakeControlEngine::Reply;
using Rule = FakeControlEngine::Rule;
using Sent = RecordingLinkwire::Sent;

// The tests put rules into the fake engine, call m_dude and compare the logs. The first added rule
// that matches wins, and a rule's replies are used in order with the last one repeating, so
// special rules go in before AnswerTheRest.
class CommandsTest : public EngineTest {
protected:
    // The two maps are given addresses of documents that live in a test's body and are gone when
    // TearDown runs. They are emptied first so that the base class finds no dangling pointers in
    // m_app.
    void TearDown() override {
        m_app.m_charts.clear();
        m_app.m_subroutines.clear();
        EngineTest::TearDown();
    }
    // Every command not named in a rule is answered 0 with an empty reply.
    void AnswerTheRest() { m_engine.AddRule(Match::prefix, "", {{0}}); }
    // The engine's feature word: four bytes.
    static Rule FeatureWordRule() { return {Match::exact, "F", {{0, std::string(4, '\0')}}}; }
    // Drops the reply capacity and keeps the order: the recorder sees text and capacity, the
    // engine only the bytes, so the two logs can be compared by text alone.
    std::vector<std::string> Texts(const std::vector<Sent>& sent) {
        std::vector<std::string> texts;
        for (const Sent& s : sent)
            texts.push_back(s.command);
        return texts;
    }
    std::string ErrorText(int16_t status) {
        char text[200];
        FbErrorText(static_cast<uint16_t>(status), text, sizeof text, 0);
        return text;
    }
};

// Each row is checked twice: in the recorder, with the reply capacities, and in the engine's own
// log. Where nothing is sent, the result tells a refusal (false) from a call that counts as done,
// such as stepping a closed chart (true).
TEST_F(CommandsTest, EveryCommandSendsItsTextWithItsCapacity) {
    CChartDoc mainDocument(0);
    CSubroutineDoc filter(-5);
    filter.SetPathName("C:\\subs\\Filter.isb");
    CSubroutineDoc stray(-6);
    stray.SetPathName("C:\\subs\\Stray.isb");
    // The blank and the hyphen are replaced in the compiled name: "My Sub-1.isb" has to appear in
    // the commands as &My_Sub_1, with the extension gone too.
    CSubroutineDoc mySub(-8);
    mySub.SetPathName("C:\\subs\\My Sub-1.isb");
    // A subroutine breakpoint needs a subroutine that is both open and included. Ids -5 and -8 are
    // both, -6 is open but not included, and -7, which a row asks for, is not open; only the first
    // two lead to a command.
    m_app.m_subroutines = {{-5, &filter}, {-6, &stray}, {-8, &mySub}};
    m_strategy.m_included = {filter.GetPathName(), mySub.GetPathName()};
    int number = 0;
    uint32_t word = 0;
    float seconds = 0;
    NxLumenString text;

    // The last three fields have defaults for the common row, a call that succeeds with chart 0
    // closed and empty replies. They are positional, so a row with rules must also give result and
    // chartOpen.
    struct Row {
        const char* name;
        std::function<bool()> run;
        std::vector<Sent> sent;
        bool result = true;
        bool chartOpen = false;
        std::vector<Rule> rules = {};
    };
    NxDebugDude& d = m_dude;
    // The breakpoint rows show two encodings. In a chart the block is written with its chart, so
    // chart 0 and block 12 give 0_12. In a subroutine the argument 3 goes out as -2147483645,
    // which is 3 with the top bit of a 32-bit integer set (-2147483648 + 3), while -1 goes out
    // unchanged.
    const Row rows[] = {
        // Charts by name.
        {"StartChart", [&] { return d.StartChart("Main", 0); }, {{"&Main START.T DROP", 1024}}},
        {"StopChart", [&] { return d.StopChart("Main", 0); }, {{"&Main STOP.T ", 1024}}},
        {"SuspendChart", [&] { return d.SuspendChart("Main", 0); }, {{"&Main SUSP.T DROP ", 1024}}},
        {"ContinueChart", [&] { return d.ContinueChart("Main", 0); }, {{"&Main CONT.T DROP ", 1024}}},
        {"RestartChart",
         [&] { return d.RestartChart("Main", 0); },
         {{" &Main DUP STOP.T 1 DELAY START.T DROP", 1025}}},
        {"SetChartTask",
         [&] { return d.SetChartTask("Main", 3, 0); },
         {{"&Main ' T3 SETTASK", 1025}, {"&Main DUP STEPOFF STEP", 1025}}},
        // Charts by id.
        {"StepInto", [&] { return d.StepInto(0, 0); }, {{"&Main STEP.IN", 1024}}, true, true},
        {"StepOver", [&] { return d.StepOver(0, 0); }, {{"&Main STEP.OVER", 1024}}, true, true},
        {"StepOut", [&] { return d.StepOut(0, 0); }, {{"&Main STEP.OUT", 1024}}, true, true},
        {"StepInto a closed chart", [&] { return d.StepInto(0, 0); }, {}, true},
        {"StepOver a chart not in the strategy", [&] { return d.StepOver(9, 0); }, {}, true},
        {"SetChartStepping on", [&] { return d.SetChartStepping(0, 1, 0); }, {{"&Main STEPON", 25}}},
        {"SetChartStepping off",
         [&] { return d.SetChartStepping(0, 0, 0); },
         {{"&Main STEPOFF &Main STEP", 25}}},
        {"SetChartStepping off while auto-stepping",
         [&] {
             // mainDocument outlives the row, so the flag goes back to 0 before the result is
             // returned. With the flag at 1, switching stepping off sends &Main DUP STEPOFF LSTEP
             // in front of the usual pair.
             mainDocument.SetAutoStep(1);
             const bool result = d.SetChartStepping(0, 0, 0);
             mainDocument.SetAutoStep(0);
             return result;
         },
         {{"&Main DUP STEPOFF LSTEP &Main STEPOFF &Main STEP", 25}},
         true,
         true},
        {"AutoStepChart", [&] { return d.AutoStepChart(0, 0); }, {{"&Main DUP LSTEPOFF LSTEP", 1025}}},
        {"SetAutoStepOn", [&] { return d.SetAutoStepOn(0, 0); }, {{"&Main LSTEPON", 1025}}},
        {"BlitzAutoStep", [&] { return d.BlitzAutoStep(0, 0); }, {{"&Main DUP Blitz LSTEP", 1025}}},
        {"SetChartBreakpointsEnabled on",
         [&] { return d.SetChartBreakpointsEnabled(1, 1, 0); },
         {{"&Pump BREAKON", 4}}},
        {"SetChartBreakpointsEnabled off",
         [&] { return d.SetChartBreakpointsEnabled(1, 0, 0); },
         {{"&Pump BREAKOFF", 4}}},
        {"CopyLocalPointer", [&] { return d.CopyLocalPointer(0, 0); }, {{"&Main CopyLocalPtr", 1025}}},
        // Stepping and breakpoints of the strategy.
        {"StopAllStepping",
         [&] { return d.StopAllStepping(0); },
         {{"LSTEPOFF.ALL STEPOFF.ALL LSTEP.ALL STEP.ALL", 75}}},
        {"ClearBreakpointSlot", [&] { return d.ClearBreakpointSlot(3, 0); }, {{"0 0 3 BP!", 4}}},
        {"ClearAllBreakpoints", [&] { return d.ClearAllBreakpoints(0); }, {{"CLEAR.BREAKS ", 4}}},
        {"SetBlockBreakpoint in a chart",
         [&] { return d.SetBlockBreakpoint(1, 0, 12, -1, 5, 0); },
         {{"5 ' 0_12 -1 BP!", 1025}}},
        {"SetBlockBreakpoint in a subroutine",
         [&] { return d.SetBlockBreakpoint(2, -5, 7, 3, 6, 0); },
         {{"6 &Filter L.LOOKUP &Filter.7 -2147483645 BP!", 1025}}},
        {"SetBlockBreakpoint in a subroutine: the name its code is compiled under",
         [&] { return d.SetBlockBreakpoint(2, -8, 2, -1, 0, 0); },
         {{"0 &My_Sub_1 L.LOOKUP &My_Sub_1.2 -1 BP!", 1025}}},
        {"SetBlockBreakpoint in a subroutine not included",
         [&] { return d.SetBlockBreakpoint(2, -6, 7, 3, 6, 0); },
         {},
         false},
        {"SetBlockBreakpoint in a subroutine not open",
         [&] { return d.SetBlockBreakpoint(2, -7, 7, 3, 6, 0); },
         {},
         false},
        {"SetBlockBreakpoint of no kind", [&] { return d.SetBlockBreakpoint(0, 0, 7, 3, 6, 0); }, {}, false},
        // The strategy.
        {"StopStrategy", [&] { return d.StopStrategy(0); }, {{"_END", 5}}},
        {"ClearEngineMemory", [&] { return d.ClearEngineMemory(0); }, {{"EMPTY ", 4}}},
        {"ForgetRunFile", [&] { return d.ForgetRunFile(0); }, {{"NEW $$$.RUN FORGET $$$.RUN ", 4}}},
        {"MakeCheck", [&] { return d.MakeCheck(0); }, {{"MAKECHECK", 1025}}},
        {"SetAutorun", [&] { return d.SetAutorun(1, 0); }, {{"1 I!AUTORUN", 4}}},
        {"SwapDictionary", [&] { return d.SwapDictionary(1, &number); }, {{"1 DICT.SWAP .", 1025}}},
        {"ClearLocalPointer", [&] { return d.ClearLocalPointer(0); }, {{"ClearLocalPtr", 1025}}},
        {"BurnStrategy", [&] { return d.BurnStrategy(&number, &number, 0); }, {{"BurnIt .", 1025}}},
        {"AcquireEngineLock", [&] { return d.AcquireEngineLock(5, 0); }, {{"5.0 AcquireLC .", 1025}}, false},
        {"AcquireEngineLock of negative seconds", [&] { return d.AcquireEngineLock(-1, 0); }, {}, false},
        {"ReleaseEngineLock", [&] { return d.ReleaseEngineLock(0); }, {{"ReleaseLC", 10}}},
        {"SetIoUnitEnabled with ports first",
         [&] { return d.SetIoUnitEnabled("Rack", 1, 1, 0, 0); },
         {{"CONFIG_PORTS", 1025}, {"%Rack ENABLE", 1025}}},
        {"SetIoUnitEnabled off",
         [&] { return d.SetIoUnitEnabled("Rack", 0, 1, 0, 0); },
         {{"%Rack DISABLE", 1025}}},
        {"SetIoUnitEnabled of a parameter",
         [&] { return d.SetIoUnitEnabled("Rack", 1, 1, 1, 0); },
         {{"Rack ENABLE", 1025}}},
        {"RunStrategy with defaults",
         [&] { return d.RunStrategy(1, 0); },
         {{"SetToDefaults", 10},
          {"_END", 10},
          {"_RUN", 10},
          {"&_INIT_IO ?BITSTAT .", 1025},
          {"*_HSV_INIT_IO PRINT$", 1025}}},
        {"InitPorts",
         [&] { return d.InitPorts(0); },
         {{"F", 4},
          {": _InitPorts2 ", 1025},
          {" ; ", 1025},
          {": _InitPorts UNLOCK _InitPorts2 RELOCK ; ", 1025}},
         true,
         false,
         {FeatureWordRule()}},
        {"DefineCrcStamp under the lock",
         [&] { return d.DefineCrcStamp("ABC123", 0, 1); },
         {{"5.0 AcquireLC .", 1025}, {": CRCSTAMP .\" ABC123 \" ;", 1025}, {"ReleaseLC", 10}},
         true,
         false,
         {{Match::exact, "5.0 AcquireLC .", {{0, "1"}}}}},
        // Status queries.
        {"QueryNumber", [&] { return d.QueryNumber("X", &number, 0); }, {{"X", 1025}}},
        {"ReadStrategyStatus", [&] { return d.ReadStrategyStatus(&number, 1); }, {{" ?STRATSTAT .", 3500}}},
        {"ReadTaskStatus", [&] { return d.ReadTaskStatus(&number, 1); }, {{"ANY.TASKS?", 20}}},
        {"ReadTaskStatus of a redundant pair",
         [&] {
             // Mode 2 makes the same call ask for the redundancy state as well. The helper is
             // shared, so the mode is put back to 0 for the rows that follow.
             d.GetConnectionHelper().SetMode(2);
             const bool result = d.ReadTaskStatus(&number, 1);
             d.GetConnectionHelper().SetMode(0);
             return result;
         },
         {{"ANY.TASKS? 1 SYNC.DATA .", 20}}},
        {"HasRunningTasks", [&] { return d.HasRunningTasks(&number, 0); }, {{"ANY.TASKS?", 20}}},
        {"ReadSyncData", [&] { return d.ReadSyncData(1, &number, 0); }, {{"1 SYNC.DATA .", 1025}}},
        {"ReadCallDepth",
         [&] { return d.ReadCallDepth("Main", &number, 0); },
         {{"&Main CALL.DEPTH .", 1025}}},
        {"ReadFreeMemory", [&] { return d.ReadFreeMemory(&number, 0); }, {{"AVAIL . ", 1025}}},
        {"ReadErrorCount", [&] { return d.ReadErrorCount(&number, 0); }, {{" ERRORCOUNT@ .", 3500}}},
        {"ReadTimeSince", [&] { return d.ReadTimeSince(0, &seconds, 0); }, {{"&Main SINCE F.", 1025}}},
        {"GetChartDatestamp", [&] { return d.GetChartDatestamp("Main", text, 0); }, {{"'Main", 1025}}},
        {"ReadCurrentBlockAtLevel",
         [&] { return d.ReadCurrentBlockAtLevel(2, "Main", text, 0); },
         {{"2 &Main CUR.BLOCK?", 200}}},
        {"ReadCurrentBlock",
         [&] { return d.ReadCurrentBlock("Main", text, 0, 0); },
         {{"0 &Main CUR.BLOCK?", 200}}},
        {"ReadCurrentBlock suspended",
         [&] { return d.ReadCurrentBlock("Main", text, 1, 0); },
         {{"&Main SUSP.BLOCK?", 200}}},
        {"ReadBlockPosition",
         [&] { return d.ReadBlockPosition("Main", text, 0, 0); },
         {{"&Main BLOCK?", 200}}},
        {"ReadBlockPosition suspended",
         [&] { return d.ReadBlockPosition("Main", text, 1, 0); },
         {{"&Main SUSP.BLOCK?", 200}}},
        {"ReadSubroutineNumber",
         [&] { return d.ReadSubroutineNumber(0, &number, 0); },
         {{"&Main SubNumb.", 1025}}},
        {"QueryCrcStamp", [&] { return d.QueryCrcStamp(text, 0); }, {{"CRCSTAMP", 1025}}},
        {"QueryFileName", [&] { return d.QueryFileName(text, 0); }, {{"FILENAME", 1025}}},
        {"QueryDateStamp", [&] { return d.QueryDateStamp(text, 0); }, {{"DATESTAMP", 1025}}},
        {"QueryTimeStamp", [&] { return d.QueryTimeStamp(text, 0); }, {{"TIMESTAMP", 1025}}},
        {"ReadBreakpoint",
         [&] {
             int chart = 0, block = 0, extra = 0;
             return d.ReadBreakpoint(3, &chart, &block, &extra, 0);
         },
         {{"3 BP@ >NAME .NAME SPACE . ", 1025}},
         true,
         false,
         {{Match::exact, "3 BP@ >NAME .NAME SPACE . ", {{0, "0_12 -1"}}}}},
        {"ReadChartStatus",
         [&] { return d.ReadChartStatus("Main", &word, text, 0); },
         {{"&Main ?BITSTAT .", 1025}}},
        {"ReadFirmwareRevision",
         [&] { return d.ReadFirmwareRevision(text, 0); },
         {{"Rev", 10}},
         true,
         false,
         {{Match::exact, "Rev", {{0, "R10.5a"}}}}},
        {"ReadFeatureWord",
         [&] { return d.ReadFeatureWord(&word, 0); },
         {{"F", 4}},
         true,
         false,
         {FeatureWordRule()}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_engine.ClearRules();
        m_engine.ClearRequests();
        m_recorder->Clear();
        // Chart 0 is open only while the row runs. The same StepInto call appears once with the
        // chart open and once without, and the second must send nothing.
        if (row.chartOpen)
            m_app.m_charts[0] = &mainDocument;
        for (const Rule& rule : row.rules)
            m_engine.AddRule(rule);
        AnswerTheRest();
        EXPECT_EQ(row.run(), row.result);
        m_app.m_charts.clear();
        EXPECT_EQ(m_recorder->SentCommands(), row.sent);
        EXPECT_EQ(m_engine.Commands(), Texts(row.sent)) << "the bytes the engine received";
    }
    EXPECT_EQ(m_messages->Count(), 0u);
    // Several rows change this global; clearing the engine's memory, for one, leaves it at 0. It
    // is set to 1 again so that later tests do not inherit the change.
    g_bDebuggerPolling = 1;
}

// Follows two globals through the calls that change them. A lock granted on connection 0 leaves
// g_bDebuggerPolling alone and sets g_bPollingHeldByLock; a release on connection 0 clears the
// hold, one on connection 1 does not. Emptying the engine switches polling off only on success,
// whereas running a strategy switches it on at success and off at failure.
TEST_F(CommandsTest, PollingFlagRules) {
    struct Row {
        const char* name;
        int pollingBefore;
        std::function<bool()> run;
        bool result;
        int pollingAfter;
        int heldAfter;
        // Rules before the usual answers ("1" to the lock, 0 to the rest); each failing
        // exchange shows a box, answered Ignore.
        std::vector<Rule> rules = {};
    };
    NxDebugDude& d = m_dude;
    int done = 0, value = 0;
    // A refusal comes in the reply text, not in the status: the exchange itself succeeds with "0",
    // so the lock call returns false and no box appears.
    const Rule refused{Match::exact, "5.0 AcquireLC .", {{0, "0"}}};
    const Row rows[] = {
        {"lock on connection 1, granted", 1, [&] { return d.AcquireEngineLock(5, 1); }, true, 1, 0},
        {"lock on connection 1, refused",
         1,
         [&] { return d.AcquireEngineLock(5, 1); },
         false,
         1,
         0,
         {refused}},
        {"lock on connection 1 while polling is off", 0, [&] { return d.AcquireEngineLock(5, 1); }, true, 0,
         0},
        {"lock on connection 0, granted", 1, [&] { return d.AcquireEngineLock(5, 0); }, true, 0, 1},
        {"lock on connection 0, answered 0",
         1,
         [&] { return d.AcquireEngineLock(5, 0); },
         false,
         1,
         0,
         {refused}},
        {"lock on connection 0 while polling is off",
         0,
         [&] { return d.AcquireEngineLock(5, 0); },
         false,
         0,
         0,
         {refused}},
        {"lock then release on connection 0", 1,
         [&] { return d.AcquireEngineLock(5, 0) && d.ReleaseEngineLock(0); }, true, 1, 0},
        {"a release on connection 1 keeps connection 0's hold", 1,
         [&] { return d.AcquireEngineLock(5, 0) && d.ReleaseEngineLock(1); }, true, 0, 1},
        {"ClearEngineMemory succeeds", 1, [&] { return d.ClearEngineMemory(0); }, true, 0, 0},
        {"ClearEngineMemory fails",
         1,
         [&] { return d.ClearEngineMemory(0); },
         false,
         1,
         0,
         {{Match::exact, "EMPTY ", {{-28}}}}},
        {"ForgetRunFile succeeds", 1, [&] { return d.ForgetRunFile(0); }, true, 0, 0},
        {"ForgetRunFile fails",
         1,
         [&] { return d.ForgetRunFile(0); },
         false,
         1,
         0,
         {{Match::prefix, "NEW ", {{-28}}}}},
        {"RunStrategy succeeds", 0, [&] { return d.RunStrategy(0, 0); }, true, 1, 0},
        {"RunStrategy fails",
         1,
         [&] { return d.RunStrategy(0, 0); },
         false,
         0,
         0,
         {{Match::exact, "_RUN", {{-28}}}}},
        {"RunStrategy's set-up fails",
         1,
         [&] { return d.RunStrategy(0, 0); },
         false,
         0,
         0,
         {{Match::exact, "*_HSV_INIT_IO PRINT$", {{-28}}}}},
        {"BurnStrategy switches polling on", 0, [&] { return d.BurnStrategy(&done, &value, 0); }, true, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_engine.ClearRules();
        // The row's rules go in before the standard ones because the first match wins: refused,
        // and not the "1" added below, then answers the lock command.
        for (const Rule& rule : row.rules) {
            m_engine.AddRule(rule);
            // Only a non-zero status brings up a box. An answer queued for refused, whose status
            // is 0, would stay unused and fail the PendingAnswers check below.
            if (rule.replies[0].status != 0)
                m_messages->QueueAnswer(IDIGNORE);
        }
        m_engine.AddRule(Match::exact, "5.0 AcquireLC .", {{0, "1"}});
        AnswerTheRest();
        g_bDebuggerPolling = row.pollingBefore;
        g_bPollingHeldByLock = 0;
        EXPECT_EQ(row.run(), row.result);
        EXPECT_EQ(g_bDebuggerPolling, row.pollingAfter);
        EXPECT_EQ(g_bPollingHeldByLock, row.heldAfter);
        EXPECT_EQ(m_messages->PendingAnswers(), 0u);
    }
    g_bPollingHeldByLock = 0;
    g_bDebuggerPolling = 1;
}

TEST_F(CommandsTest, RepliesAreReadAsTheQueriesSay) {
    NxDebugDude& d = m_dude;
    NxLumenString text;
    int number = 0;

    // The suspended form is cut to its position and line 0, whatever the status.
    m_engine.AddRule(Match::exact, "&Main SUSP.BLOCK?", {{0, "12_34 5"}, {0, " 12_34 5"}, {-28, "9_9 9"}});
    EXPECT_TRUE(d.ReadCurrentBlock("Main", text, 1, 0));
    EXPECT_EQ(text, "12_34 0");
    // The cut is at the first blank, so a reply that starts with one has nothing before it: "
    // 12_34 5" ends as " 0", and the call still returns true.
    EXPECT_TRUE(d.ReadBlockPosition("Main", text, 1, 0));
    EXPECT_EQ(text, " 0");
    m_messages->QueueAnswer(IDIGNORE);
    // The text of the failed exchange, "9_9 9", does not reach the caller. What stands in text is
    // the same " 0" as after the call above, so only the result tells the two apart.
    EXPECT_FALSE(d.ReadBlockPosition("Main", text, 1, 0));
    EXPECT_EQ(text, " 0");

    // A redundant pair's task status carries the redundancy state; one number stores none.
    m_engine.AddRule(Match::exact, "ANY.TASKS? 1 SYNC.DATA .", {{0, "3 9"}, {0, "4"}});
    d.GetConnectionHelper().SetMode(2);
    EXPECT_EQ(d.GetRedundancyState(), -1);
    EXPECT_TRUE(d.ReadTaskStatus(&number, 1));
    EXPECT_EQ(number, 3);
    EXPECT_EQ(d.GetRedundancyState(), 9);
    // A reply with a single number sets the task status and leaves the stored state at 9. The
    // state is not set back to -1, so a reader may see the one from an earlier exchange.
    EXPECT_TRUE(d.ReadTaskStatus(&number, 1));
    EXPECT_EQ(number, 4);
    EXPECT_EQ(d.GetRedundancyState(), 9);
    d.GetConnectionHelper().SetMode(0);

    // The chart status reads the position by the status word.
    struct StatusRow {
        const char* word;
        std::vector<std::string> queries;
        const char* position;
    };
    m_engine.AddRule(Match::exact, "&Main BLOCK?", {{0, "0_3 1"}});
    // The words share the lowest bit and differ in the others: 17 is 16 + 1 and leads to BLOCK?, 3
    // is 2 + 1 and leads to SUSP.BLOCK?, and 1 alone leads to no second query and an empty
    // position.
    for (const StatusRow& row : {StatusRow{"17", {"&Main ?BITSTAT .", "&Main BLOCK?"}, "0_3 1"},
                                 StatusRow{"3", {"&Main ?BITSTAT .", "&Main SUSP.BLOCK?"}, "12_34 0"},
                                 StatusRow{"1", {"&Main ?BITSTAT ."}, ""}}) {
        SCOPED_TRACE(row.word);
        m_engine.AddRule(Match::exact, "&Main ?BITSTAT .", {{0, row.word}});
        m_engine.ClearRequests();
        uint32_t word = 0;
        NxLumenString position;
        EXPECT_TRUE(d.ReadChartStatus("Main", &word, position, 0));
        EXPECT_EQ(std::to_string(word), row.word);
        EXPECT_EQ(position, row.position);
        EXPECT_EQ(m_engine.Commands(), row.queries);
        // The status rule has to go, or it would be the first match in the next row too. Clearing
        // also renews SUSP.BLOCK?, whose first rule was used up to its failing reply by the calls
        // above; the fresh one gives "12_34 5" again.
        m_engine.ClearRules();
        m_engine.AddRule(Match::exact, "&Main BLOCK?", {{0, "0_3 1"}});
        m_engine.AddRule(Match::exact, "&Main SUSP.BLOCK?", {{0, "12_34 5"}});
    }
    EXPECT_EQ(m_messages->PendingAnswers(), 0u);
}

TEST_F(CommandsTest, AFailingBreakpointSlotIsFreedAndTheWalkGoesOn) {
    m_engine.AddRule(Match::exact, "1 BP@ >NAME .NAME SPACE . ", {{0, "4_9 2"}});
    m_engine.AddRule(Match::exact, "7 BP@ >NAME .NAME SPACE . ", {{-28}});
    m_engine.AddRule(Match::exact, "8 BP@ >NAME .NAME SPACE . ", {{0, "no location"}});
    // This pattern also matches slots 1, 7 and 8, so it must be added last; the three exact rules
    // above are then found first and it answers the other slots.
    m_engine.AddRule(Match::pattern, "[0-9]+ BP@ >NAME \\.NAME SPACE \\. ", {{0, "0_12 0"}});
    m_messages->QueueAnswer(IDIGNORE);
    NxBreakpointRecord records[kBreakpointSlots];
    // Marks the slot as used beforehand, so that the kind 0 expected below must have been written
    // by the call.
    records[7].kind = 1;
    EXPECT_TRUE(m_dude.ReadBreakpoints(records, 0));
    EXPECT_EQ(m_engine.Commands().size(), 16u);
    auto fields = [](const NxBreakpointRecord& r) {
        return std::vector<int>{r.kind, r.flowchartId, r.blockId, r.extra};
    };
    // The reply "0_12 0" gives chart 0, block 12 and, because its extra number is not positive,
    // kind 1 with -1 stored in place of the 0.
    EXPECT_EQ(fields(records[0]), (std::vector<int>{1, 0, 12, -1}));
    EXPECT_EQ(fields(records[1]), (std::vector<int>{2, 4, 9, 2})) << "a positive extra number: kind 2";
    EXPECT_EQ(fields(records[7]), (std::vector<int>{0, -1, -1, -1})) << "the failed exchange frees the slot";
    EXPECT_EQ(fields(records[8]), (std::vector<int>{0, -1, -1, -1})) << "so does a reply that does not parse";
    EXPECT_EQ(fields(records[15]), (std::vector<int>{1, 0, 12, -1}));
}

// The engine does not know these words at first. No catch-all rule is added, because it would
// answer them with status 0 and hide the difference between the quiet queries and the one that
// shows its error.
TEST_F(CommandsTest, StampsAreAskedQuietlyExceptTheTimeStamp) {
    NxLumenString stamp = "old";
    EXPECT_FALSE(m_dude.QueryCrcStamp(stamp, 0));
    EXPECT_EQ(stamp, "");
    EXPECT_FALSE(m_dude.QueryFileName(stamp, 0));
    EXPECT_FALSE(m_dude.QueryDateStamp(stamp, 0));
    EXPECT_EQ(m_messages->Count(), 0u);
    EXPECT_EQ(m_dude.m_bQuietProbe, 0);
    m_messages->QueueAnswer(IDIGNORE);
    EXPECT_FALSE(m_dude.QueryTimeStamp(stamp, 0));
    EXPECT_EQ(m_messages->Count(), 1u);

    // Learnt words answer their texts.
    NxLumenString reply;
    // Defines the word in the engine through the ordinary transaction call. The blank after the
    // opening ." belongs to the syntax, so the text comes back as "Plant" without it.
    m_dude.Transact(": FILENAME .\" Plant\" ;", reply, 1025, 0);
    EXPECT_TRUE(m_dude.QueryFileName(stamp, 0));
    EXPECT_EQ(stamp, "Plant");

    // A chart the engine does not know has an empty datestamp, and that is no failure.
    EXPECT_TRUE(m_dude.GetChartDatestamp("Main", stamp, 0));
    EXPECT_EQ(stamp, "");
    m_engine.AddRule(Match::exact, "'Main", {{0, "01/02/2024 10:11:12"}, {-28}});
    EXPECT_TRUE(m_dude.GetChartDatestamp("Main", stamp, 0));
    EXPECT_EQ(stamp, "01/02/2024 10:11:12");
    m_messages->QueueAnswer(IDIGNORE);
    EXPECT_FALSE(m_dude.GetChartDatestamp("Main", stamp, 0));
    EXPECT_EQ(m_messages->Count(), 2u);
}

// Several rules hold a good reply and then a failing one, so that the second call to a reader
// shows what it stores on failure. That value differs: 0 for the free memory, -1 for the
// subroutine number.
TEST_F(CommandsTest, NumbersAndTheirFailureValues) {
    m_engine.AddRule(Match::exact, "AVAIL . ", {{0, "  123456 bytes"}, {-28}});
    m_engine.AddRule(Match::exact, "&Main SubNumb.", {{0, "4"}, {-28}});
    m_engine.AddRule(Match::exact, "&Main SINCE F.", {{0, " 2.5"}});
    m_engine.AddRule(Match::exact, "ANY.TASKS?", {{0, "0"}, {0, "3"}});
    m_engine.AddRule(Match::exact, "BurnIt .", {{0, " 12 "}, {-1, "BurnIt ?"}});
    m_engine.AddRule(Match::exact, "1 DICT.SWAP .", {{0, "  -67 "}});
    AnswerTheRest();
    NxDebugDude& d = m_dude;
    int number = -9;
    // Leading blanks are skipped and the text after the number is ignored: "  123456 bytes" gives
    // 123456.
    EXPECT_TRUE(d.ReadFreeMemory(&number, 0));
    EXPECT_EQ(number, 123456);
    m_messages->QueueAnswer(IDIGNORE);
    EXPECT_FALSE(d.ReadFreeMemory(&number, 0));
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(d.ReadSubroutineNumber(0, &number, 0));
    EXPECT_EQ(number, 5) << "the engine's number plus 1";
    m_messages->QueueAnswer(IDIGNORE);
    EXPECT_FALSE(d.ReadSubroutineNumber(0, &number, 0));
    EXPECT_EQ(number, -1);
    float seconds = -1;
    EXPECT_TRUE(d.ReadTimeSince(0, &seconds, 0));
    EXPECT_FLOAT_EQ(seconds, 2.5f);
    EXPECT_TRUE(d.HasRunningTasks(&number, 0));
    EXPECT_EQ(number, 0);
    // The reply "3" comes back as 1: this call tells whether tasks run, while ReadTaskStatus in
    // the test above kept a 3 as 3.
    EXPECT_TRUE(d.HasRunningTasks(&number, 0));
    EXPECT_EQ(number, 1);

    // done tells whether the engine had the word: " 12 " gives done 1 and value 12, while status
    // -1 with "BurnIt ?" gives done 0 and still a true result. Callers must therefore look at done
    // before they use value.
    int done = -1, value = -1;
    EXPECT_TRUE(d.BurnStrategy(&done, &value, 0));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(value, 12);
    const size_t boxes = m_messages->Count();
    EXPECT_TRUE(d.BurnStrategy(&done, &value, 0)) << "an engine without the word is no error";
    EXPECT_EQ(done, 0);
    EXPECT_EQ(m_messages->Count(), boxes) << "and shows no box";

    EXPECT_TRUE(d.SwapDictionary(1, &number));
    EXPECT_EQ(number, -67);
    // Closes what the other calls need, so this part has to stay at the end of the test. Without a
    // handle the call returns false before it sends a command.
    m_dude.CloseConnections();
    m_engine.ClearRequests();
    EXPECT_FALSE(d.SwapDictionary(1, &number)) << "no handle on connection 0";
    EXPECT_EQ(m_engine.Commands(), std::vector<std::string>{});
}

// A call that changes the reply time-out must put it back. The EEPROM commands raise a limit of
// 1000 to 2000 while they run, and a longer one already in force is kept.
TEST_F(CommandsTest, TheReplyTimeOutIsLeftAsFoundAndRaisedForTheEeprom) {
    AnswerTheRest();
    int limit = 0;
    ASSERT_TRUE(m_dude.SetReplyTimeout(1234, 0));
    m_recorder->Clear();
    EXPECT_TRUE(m_dude.GetReplyTimeout(&limit, 0));
    EXPECT_EQ(limit, 1234);
    // Reading the limit takes two settings: 100 goes in first, and the 1234 that was found is then
    // put back. Without the second one the connection would be left with a limit of 100.
    EXPECT_EQ(m_recorder->ReplyTimeouts(), (std::vector<int>{100, 1234}));

    struct Row {
        const char* name;
        int limit;
        bool clear;
        // 0 puts % in front of the unit's name in the command, 1 sends the name as it stands.
        int nameAsGiven;
        std::vector<int> timeouts;
        std::vector<std::string> commands;
        int message;
    };
    // For a limit of 1000 the settings are 100 and 1000 for the read, 2000 for the command and
    // 1000 to restore. For 5000 no raise is needed, so the list is one shorter, but the final
    // restore is sent all the same.
    const Row rows[] = {
        {"store, 5000 kept", 5000, false, 0, {100, 5000, 5000}, {"%Rack WriteEE"}, 245},
        {"store, 1000 raised to 2000 and restored",
         1000,
         false,
         1,
         {100, 1000, 2000, 1000},
         {"Rack WriteEE"},
         245},
        {"clear, then the enable state again",
         1000,
         true,
         0,
         {100, 1000, 2000, 1000},
         {"%Rack ClearIOEE", "%Rack ENABLE"},
         246},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(m_dude.SetReplyTimeout(row.limit, 0));
        m_recorder->Clear();
        m_engine.ClearRequests();
        m_messages->Clear();
        const bool done = row.clear ? m_dude.ClearIoUnitEeprom("Rack", row.nameAsGiven, 0)
                                    : m_dude.WriteIoUnitEeprom("Rack", row.nameAsGiven, 0);
        EXPECT_TRUE(done);
        EXPECT_EQ(m_recorder->ReplyTimeouts(), row.timeouts);
        EXPECT_EQ(m_engine.Commands(), row.commands);
        ASSERT_EQ(m_messages->Count(), 1u);
        EXPECT_EQ(m_messages->Last().text, NxStrings::Get(row.message));
        EXPECT_EQ(m_messages->Last().flags, MB_OK | MB_ICONINFORMATION);
    }
    // The loop compares the box with whatever the string table returns; these two checks fix the
    // wording itself.
    EXPECT_EQ(NxStrings::Get(245), "Configuration stored to permanent storage successfully.");
    EXPECT_EQ(NxStrings::Get(246),
              "Configuration cleared from permanent storage successfully. This will not take "
              "effect until the device has been restarted.");

    // A failed clear still sends the enable state, and shows no success.
    m_engine.ClearRules();
    m_engine.AddRule(Match::exact, "%Rack ClearIOEE", {{-28}});
    AnswerTheRest();
    m_messages->Clear();
    m_messages->QueueAnswer(IDIGNORE);
    m_engine.ClearRequests();
    // The clear fails, the ENABLE after it succeeds, and the result is still false: the later
    // success does not cover the earlier failure.
    EXPECT_FALSE(m_dude.ClearIoUnitEeprom("Rack", 0, 0));
    EXPECT_EQ(m_engine.Commands(), (std::vector<std::string>{"%Rack ClearIOEE", "%Rack ENABLE"}));
    EXPECT_EQ(m_messages->Count(), 1u) << "the error box only";
}

// The call polls the set-up chart: each pass asks for the status and the progress text, shows the
// text and waits 250. The pass that finds status 0 still reads the text, so the replies 1, 1, 0
// give three texts and three waits.
TEST_F(CommandsTest, ConfiguringIoShowsTheUnitsUntilTheSetUpChartEnds) {
    m_engine.AddRule(Match::exact, "&_INIT_IO ?BITSTAT .", {{0, "1"}, {0, "1"}, {0, "0"}});
    m_engine.AddRule(Match::exact, "*_HSV_INIT_IO PRINT$", {{0, "%Rack%1"}, {0, "%%"}, {0, "Done"}});
    AnswerTheRest();
    EXPECT_EQ(m_dude.ConfigureIoAndVariables(0), 0);
    ASSERT_EQ(m_progress->Records().size(), 1u);
    const auto& record = *m_progress->Records()[0];
    EXPECT_EQ(record.title, "Run Strategy");
    EXPECT_EQ(record.layoutKind, 4);
    // Percent signs are taken out of a unit's name: "%Rack%1" is shown as Rack1 and "%%" as an
    // empty name after the same prefix, while "Done" appears as it stands.
    EXPECT_EQ(record.statusTexts,
              (std::vector<std::string>{"Configuring I/O unit: Rack1", "Configuring I/O unit: ", "Done"}));
    EXPECT_TRUE(record.closed);
    EXPECT_EQ(m_clock.Sleeps(), (std::vector<int>{250, 250, 250}));

    // Cancelled while the chart runs: the chart is stopped once, and the strategy ended after.
    m_engine.ClearRules();
    m_engine.ClearRequests();
    m_engine.AddRule(Match::exact, "&_INIT_IO ?BITSTAT .", {{0, "1"}, {0, "1"}, {0, "0"}});
    AnswerTheRest();
    m_progress->CancelAfterPumps(1);
    // A cancelled set-up returns 0 like a completed one, so the return value does not tell them
    // apart.
    EXPECT_EQ(m_dude.ConfigureIoAndVariables(0), 0);
    // The second pass sees the cancel with the chart still at 1 and sends STOP.T, but the loop
    // does not end there: it goes on until the status is 0, and only then is _END sent.
    EXPECT_EQ(m_engine.Commands(),
              (std::vector<std::string>{"&_INIT_IO ?BITSTAT .", "*_HSV_INIT_IO PRINT$",
                                        "&_INIT_IO ?BITSTAT .", "&_INIT_IO STOP.T", "*_HSV_INIT_IO PRINT$",
                                        "&_INIT_IO ?BITSTAT .", "*_HSV_INIT_IO PRINT$", "_END"}));
}

// Option 45 must be on before the definitions go out and off after them, even when one of them
// fails. The test reads the engine's full request log, because Commands() lists texts without
// options and settings.
TEST_F(CommandsTest, InitPortsSwitchesOption45AroundItsDefinitions) {
    m_engine.AddRule(FeatureWordRule());
    AnswerTheRest();
    g_bDebuggerPolling = 0;
    EXPECT_TRUE(m_dude.InitPorts(0));
    EXPECT_EQ(g_bDebuggerPolling, 1);
    EXPECT_EQ(m_clock.Sleeps(), std::vector<int>{500});
    std::vector<std::string> requests;
    for (const auto& request : m_engine.Requests()) {
        // An option request carries its number in byte 0 and its value in byte 4; 45, 0 and 1 each
        // fit in the one byte read.
        if (request.kind == FakeControlEngine::kSetOption)
            requests.push_back(NxFormat("option %d %d", request.bytes[0], request.bytes[4]));
        else if (request.kind == FakeControlEngine::kExchangeSetting)
            requests.push_back("setting");
        else
            requests.push_back(request.bytes);
    }
    EXPECT_EQ(requests,
              (std::vector<std::string>{"setting", "F", "setting", "option 45 1", ": _InitPorts2 ", " ; ",
                                        ": _InitPorts UNLOCK _InitPorts2 RELOCK ; ", "option 45 0"}));

    // A failing probe sends nothing more; a failing definition still switches the option off.
    m_engine.ClearRules();
    // The failing reply serves the first InitPorts. The second reply, "abcd", serves the next
    // InitPorts and, being the last, is repeated for ReadFeatureWord at the end.
    m_engine.AddRule(Match::exact, "F", {{-28}, {0, "abcd"}});
    m_engine.AddRule(Match::exact, " ; ", {{-28}});
    AnswerTheRest();
    m_engine.ClearRequests();
    m_messages->QueueAnswer(IDIGNORE);
    EXPECT_FALSE(m_dude.InitPorts(0));
    EXPECT_EQ(m_engine.Commands(), std::vector<std::string>{"F"});
    m_messages->QueueAnswer(IDIGNORE);
    m_engine.ClearRequests();
    // The sequence stops at the failing " ; ": the third command is not sent, and the last request
    // in the log is an option.
    EXPECT_FALSE(m_dude.InitPorts(0));
    EXPECT_EQ(m_engine.Commands(), (std::vector<std::string>{"F", ": _InitPorts2 ", " ; "}));
    EXPECT_EQ(m_engine.Requests().back().kind, FakeControlEngine::kSetOption);
    EXPECT_EQ(g_bDebuggerPolling, 1);

    uint32_t word = 0;
    EXPECT_TRUE(m_dude.ReadFeatureWord(&word, 0));
    EXPECT_EQ(word, 0x64636261u) << "the four reply bytes as they come";
}

// ShowInspectWindow first tries to raise a window by its title and opens one only if none exists,
// which gives two calls the first time and one the second. The close call finds the window by the
// same title, two blanks included, so both must build the same text.
TEST_F(CommandsTest, TheLibrarysWindowsOfTheEngine) {
    m_dude.ShowInspectWindow();
    m_hooks->m_bWindowExists = true;
    m_dude.ShowInspectWindow();
    m_dude.CloseInspectWindow();
    m_dude.ShowEngineMessages();
    EXPECT_EQ(m_hooks->m_calls,
              (std::vector<std::string>{"raise Inspect Controller:  Plant", "inspect window",
                                        "raise Inspect Controller:  Plant",
                                        "close Inspect Controller:  Plant", "messages Plant"}));
}

} // namespace
