// The idle pass, run on the test's thread against the fake engine: which polls it makes, what
// it posts, the heartbeat, the pause scheme and the registrations.

#include "EngineTestSupport.h"

namespace {

using Match = FakeControlEngine::Match;
using Received = TestWindow::Received;

// Drives whole idle passes, where the choice between charts, strategy, heartbeat and pauses is
// made. The test windows keep what is posted to them, and the fake engine keeps the commands it
// was sent.
class PollTest : public EngineTest {
protected:
    // Default replies for a pass without charts (status word 4) and for the task query (2 tasks).
    // Tests that clear the rules lose these as well.
    void SetUp() override {
        EngineTest::SetUp();
        m_engine.AddRule(Match::exact, " ?STRATSTAT .", {{0, "4"}});
        m_engine.AddRule(Match::exact, "ANY.TASKS?", {{0, "2"}});
    }
    // One idle pass, then the events it posted are delivered.
    void Pass() {
        // OnIdle returns true as long as passes should continue, even when it polls nothing. It
        // returns false after a quit, so the quit test calls it directly.
        EXPECT_TRUE(m_dude.OnIdle(0));
        DeliverPostedEvents();
    }
    // Counts exact matches on all connections since the requests were last cleared.
    size_t CountOf(const std::string& command) const {
        const auto commands = m_engine.Commands();
        return static_cast<size_t>(std::count(commands.begin(), commands.end(), command));
    }
};

// Shows the handshake with a chart view: registration raises m_bStatusWanted, a posted status
// lowers it, and the view has to raise it again before the next exchange.
TEST_F(PollTest, AChartStatusIsPostedOnlyWhileTheViewWantsOne) {
    TestChart main(0);
    m_engine.AddRule(Match::exact, "&Main ?BITSTAT .", {{0, "17"}});
    m_engine.AddRule(Match::exact, "&Main BLOCK?", {{0, "0_5 3"}});
    ASSERT_TRUE(m_dude.RegisterChartDoc(&main.document));
    EXPECT_EQ(main.view.m_bStatusWanted, 1);

    Pass();
    ASSERT_EQ(main.view.m_window.m_received.size(), 1u);
    const Received& status = main.view.m_window.m_received[0];
    EXPECT_EQ(status.message, WM_DEBUG_CHART_STATUS);
    EXPECT_EQ(status.lParam, 17);
    EXPECT_EQ(status.position, "0_5 3");
    // Lowered by the poll itself, so a view that is slow to handle its events cannot pile up
    // statuses.
    EXPECT_EQ(main.view.m_bStatusWanted, 0);
    EXPECT_EQ(m_dude.GetLastStatusWord(), 17u);
    // Polls run on connection 1: the fake's second connection (the background record).
    EXPECT_EQ(CommandsOn(1), (std::vector<std::string>{"&Main ?BITSTAT .", "&Main BLOCK?"}));

    // Until the view has handled it, no exchange is made for the chart and nothing is posted.
    Pass();
    Pass();
    EXPECT_EQ(CountOf("&Main ?BITSTAT ."), 1u);
    EXPECT_EQ(main.view.m_window.m_received.size(), 1u);

    // Plays the part of the view, which has now dealt with the first status.
    main.view.m_bStatusWanted = 1;
    Pass();
    EXPECT_EQ(CountOf("&Main ?BITSTAT ."), 2u);
    EXPECT_EQ(main.view.m_window.m_received.size(), 2u);
}

// Checks which second command a status word leads to, and when a minimized window is still served.
TEST_F(PollTest, ChartStatusWordsAndWindowStates) {
    // The lastStatus field is the word the document already holds before the pass. It matters for
    // minimized windows, where bit 0x04 means that the chart is being stepped.
    struct Case {
        const char* name;
        const char* word;
        bool minimized;
        uint32_t lastStatus;
        bool exchanged;
        std::optional<std::string> position; // of the posted status; nothing posted when not exchanged
        const char* blockQuery;              // null: none made
    };
    // As bits, 17 is 0x11 and 0x10 asks for the current block. 3 is 0x03 and 0x02 asks for the
    // suspended block. 49 is 0x31, where 0x20 suppresses the query despite 0x10. 1 has none of
    // these bits. The suspended position is posted as "12_34 0" although the engine replied "12_34
    // 5": the number after the space is replaced by 0.
    const Case cases[] = {
        {"running at a block", "17", false, 0, true, "0_5 3", "&Main BLOCK?"},
        {"suspended", "3", false, 0, true, "12_34 0", "&Main SUSP.BLOCK?"},
        {"no position while 0x20", "49", false, 0, true, std::nullopt, nullptr},
        {"running elsewhere", "1", false, 0, true, std::nullopt, nullptr},
        {"minimized, not stepping", "17", true, 0x01, false, std::nullopt, nullptr},
        {"minimized while stepping", "21", true, 0x04, true, "0_5 3", "&Main BLOCK?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestChart main(0);
        main.view.m_frame.m_bMinimized = c.minimized;
        // Must be in place before the pass, which decides from the stored word whether a minimized
        // chart is worth an exchange.
        main.document.SetChartStatus(c.lastStatus);
        m_engine.ClearRules();
        m_engine.AddRule(Match::exact, "&Main BLOCK?", {{0, "0_5 3"}});
        m_engine.AddRule(Match::exact, "&Main SUSP.BLOCK?", {{0, "12_34 5"}});
        m_engine.AddRule(Match::exact, "&Main ?BITSTAT .", {{0, c.word}});
        m_engine.ClearRequests();
        m_dude.RegisterChartDoc(&main.document);
        Pass();
        // The chart lives for one iteration only, so it has to be unregistered before it is
        // destroyed.
        m_dude.UnregisterChartDoc(&main.document);

        std::vector<std::string> expected;
        if (c.exchanged)
            expected.push_back("&Main ?BITSTAT .");
        if (c.blockQuery)
            expected.push_back(c.blockQuery);
        // The full list is compared. In the minimized case it is empty, so a registered chart that
        // is skipped does not make the pass fall back to the strategy status.
        EXPECT_EQ(m_engine.Commands(), expected);
        ASSERT_EQ(main.view.m_window.m_received.size(), c.exchanged ? 1u : 0u);
        if (c.exchanged) {
            EXPECT_EQ(main.view.m_window.m_received[0].position, c.position);
            EXPECT_EQ(std::to_string(main.view.m_window.m_received[0].lParam), c.word);
        }
    }
}

// One pass serves one chart, and the turn moves on with each pass. The strategy status is asked
// for only when no chart is registered.
TEST_F(PollTest, ChartsAreServedInTurnAndWithoutChartsTheStrategyStatusIsAsked) {
    Pass();
    EXPECT_EQ(CommandsOn(1), std::vector<std::string>{" ?STRATSTAT ."});
    EXPECT_EQ(m_dude.GetLastStatusWord(), 4u);

    TestChart main(0);
    TestChart pump(1);
    // Status word 0 leads to no position query, so each pass sends a single command and the order
    // is easy to read.
    m_engine.AddRule(Match::prefix, "&", {{0, "0"}});
    m_dude.RegisterChartDoc(&main.document);
    m_dude.RegisterChartDoc(&pump.document);
    m_dude.RegisterChartDoc(&main.document); // once only
    m_engine.ClearRequests();
    // Both views want a status before every pass, so the alternation below comes from the turn and
    // not from the flags. If the repeated registration of Main had counted, Main would appear more
    // often than Pump.
    for (int pass = 0; pass < 4; ++pass) {
        main.view.m_bStatusWanted = 1;
        pump.view.m_bStatusWanted = 1;
        Pass();
    }
    EXPECT_EQ(m_engine.Commands(), (std::vector<std::string>{"&Main ?BITSTAT .", "&Pump ?BITSTAT .",
                                                             "&Main ?BITSTAT .", "&Pump ?BITSTAT ."}));
}

// Both notices use the same message. With wParam 0, lParam is the number of tasks; wParam 1
// reports an abort.
TEST_F(PollTest, TheTaskStatusGoesToTheStrategyViewAndAnAbortToo) {
    TestStrategyView view;
    m_strategy.m_pView = &view;
    Pass(); // the view does not want one yet
    EXPECT_EQ(CountOf("ANY.TASKS?"), 0u);

    view.m_bTaskStatusWanted = 1;
    Pass();
    // The first pass lowered the flag, so this second one must not ask again.
    Pass();
    EXPECT_EQ(CountOf("ANY.TASKS?"), 1u);
    ASSERT_EQ(view.m_window.m_received.size(), 1u);
    EXPECT_EQ(view.m_window.m_received[0].message, WM_DEBUG_TASK_STATUS);
    EXPECT_EQ(view.m_window.m_received[0].wParam, 0);
    EXPECT_EQ(view.m_window.m_received[0].lParam, 2);

    // The qualified name calls the NxDebugDude version directly, bypassing any override in the
    // type of m_dude.
    m_dude.NxDebugDude::NotifyAbort();
    DeliverPostedEvents();
    ASSERT_EQ(view.m_window.m_received.size(), 2u);
    EXPECT_EQ(view.m_window.m_received[1].wParam, 1);
    EXPECT_EQ(view.m_window.m_received[1].lParam, 0);

    g_bDebuggerQuit = 1; // nothing is posted once the engine is ending
    m_dude.NxDebugDude::NotifyAbort();
    DeliverPostedEvents();
    EXPECT_EQ(view.m_window.m_received.size(), 2u);
    // The view is local to this test, so the strategy must not keep pointing to it afterwards.
    m_strategy.m_pView = nullptr;
}

// The idle time of connection 0 is measured on the fake clock, so nothing really waits. Polls on
// connection 1 do not count as use of connection 0.
TEST_F(PollTest, AHeartbeatAfterSixtySecondsWithoutConnectionZero) {
    NxLumenString reply;
    m_dude.Transact("\\ mark", reply, 1025, 0); // uses connection 0 now
    m_engine.ClearRequests();
    m_clock.Advance(60000);
    Pass();
    EXPECT_EQ(CountOf("\\ DEBUGGER HEARTBEAT"), 0u) << "60 s exactly is not yet more than 60 s";
    // Now 60001 ms have passed, the first value above the limit.
    m_clock.Advance(1);
    Pass();
    Pass();
    EXPECT_EQ(CommandsOn(0), std::vector<std::string>{"\\ DEBUGGER HEARTBEAT"}) << "once, on connection 0";
    m_clock.Advance(60000);
    Pass();
    EXPECT_EQ(CountOf("\\ DEBUGGER HEARTBEAT"), 1u) << "the heartbeat's own use restarted the 60 s";
}

// A performance level sets both the length of the pause and how often it comes. A new level takes
// effect only after the pause of the current group of passes.
TEST_F(PollTest, PollTimingPairsApplyAfterTheNextPause) {
    struct Row {
        const char* name;
        int level;
        std::vector<int> pausesOfTwoPasses;
    };
    // The pause is 10 ms doubled once per level, so level 3 gives 10 * 8 = 80. Levels 0 to 4 pause
    // once in two passes, while levels 5 to 7 pause after every pass. Levels outside 0 to 7 are
    // limited to the nearest end.
    const Row rows[] = {
        {"level0", 0, {10}},       {"level1", 1, {20}},         {"level2", 2, {40}},
        {"level3", 3, {80}},       {"level4", 4, {160}},        {"level5", 5, {320, 320}},
        {"level6", 6, {640, 640}}, {"level7", 7, {1280, 1280}}, {"above7 as 7", 12, {1280, 1280}},
        {"below0 as 0", -3, {10}},
    };
    g_bDebuggerPolling = 0; // the pause scheme runs without polls
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_app.SetDebuggerPerformance(row.level);
        // Finish the group of passes under way: its pause applies the new level.
        const size_t before = m_clock.Sleeps().size();
        // Runs until one more pause is recorded, which leaves the next pass at the start of a
        // group whatever the previous row did.
        while (m_clock.Sleeps().size() == before)
            m_dude.OnIdle(0);
        // Marks where this row's own pauses begin; the one before it still has the previous
        // level's length.
        const size_t applied = m_clock.Sleeps().size();
        m_dude.OnIdle(0);
        m_dude.OnIdle(0);
        const std::vector<int> sleeps = m_clock.Sleeps();
        EXPECT_EQ(std::vector<int>(sleeps.begin() + static_cast<long>(applied), sleeps.end()),
                  row.pausesOfTwoPasses);
    }

    // From level 0 to 5 in the middle of a group: the group's pause is still level 0's.
    m_app.SetDebuggerPerformance(0);
    const size_t before = m_clock.Sleeps().size();
    while (m_clock.Sleeps().size() == before)
        m_dude.OnIdle(0);
    m_dude.OnIdle(0);
    // Set between the two passes of a level 0 group. The second pass therefore still pauses 10 ms,
    // and the pass after it is the first with 320.
    m_app.SetDebuggerPerformance(5);
    m_dude.OnIdle(0);
    m_dude.OnIdle(0);
    const std::vector<int> sleeps = m_clock.Sleeps();
    EXPECT_EQ(std::vector<int>(sleeps.end() - 2, sleeps.end()), (std::vector<int>{10, 320}));
}

// Pausing and switching polling off each silence the engine on their own, while passes go on. A
// quit also ends the passes.
TEST_F(PollTest, NothingIsPolledWhilePausedOrWithoutPollingAndQuitEndsThePasses) {
    TestChart main(0);
    m_dude.RegisterChartDoc(&main.document);
    m_dude.m_bPaused = 1;
    Pass();
    m_dude.m_bPaused = 0;
    g_bDebuggerPolling = 0;
    Pass();
    // Covers both passes above: not even the status of the registered chart was asked for.
    EXPECT_EQ(m_engine.Commands(), std::vector<std::string>{});

    g_bDebuggerPolling = 1;
    g_bDebuggerQuit = 1;
    EXPECT_FALSE(m_dude.OnIdle(0));
    // The quitting pass switches polling off itself; it was set to 1 just before.
    EXPECT_EQ(g_bDebuggerPolling, 0);
    EXPECT_EQ(m_engine.Commands(), std::vector<std::string>{});
}

// Registration arms a window's flag and removal disarms it, so a window takes part in polling only
// between the two.
TEST_F(PollTest, RegistrationsSetAndClearTheWindowsFlags) {
    TestDialog dialog(7);
    TestDialog other(8);
    // Lowered first, so the 1 seen below must come from the registration.
    dialog.m_bWantsValues = 0;
    EXPECT_TRUE(m_dude.RegisterInspectDialog(&dialog));
    EXPECT_TRUE(m_dude.RegisterInspectDialog(&other));
    EXPECT_EQ(dialog.m_bWantsValues, 1);

    TestWatchDoc watch;
    EXPECT_TRUE(m_dude.RegisterWatchDoc(&watch));
    EXPECT_TRUE(watch.IsScanReady());
    EXPECT_TRUE(watch.IsRegistered());
    // Reaches the documents registered at this moment; the same call after removal leaves the
    // document at 4.
    m_dude.SetWatchDisplayFormat(4);
    EXPECT_EQ(watch.DisplayFormat(), 4u);
    EXPECT_TRUE(m_dude.UnregisterWatchDoc(&watch));
    EXPECT_FALSE(watch.IsScanReady());
    EXPECT_FALSE(watch.IsRegistered());
    m_dude.SetWatchDisplayFormat(1);
    EXPECT_EQ(watch.DisplayFormat(), 4u) << "no longer registered";

    // Dialogs of the item are unregistered and told that no more values follow.
    m_dude.UnregisterDialogsByKey(7);
    DeliverPostedEvents();
    EXPECT_EQ(dialog.m_bWantsValues, 0);
    ASSERT_EQ(dialog.m_window.m_received.size(), 1u);
    EXPECT_EQ(dialog.m_window.m_received[0].message, WM_DEBUG_INSPECT_VALUES);
    // Both parameters are 0 in this closing message.
    EXPECT_EQ(dialog.m_window.m_received[0].wParam, 0);
    EXPECT_EQ(dialog.m_window.m_received[0].lParam, 0);
    // Key 8 does not match, so the other dialog keeps its flag and receives no message.
    EXPECT_EQ(other.m_bWantsValues, 1);
    EXPECT_TRUE(other.m_window.m_received.empty());
    m_dude.UnregisterInspectDialog(&other);
    EXPECT_EQ(other.m_bWantsValues, 0);
}

} // namespace
