// The engine thread against the fake engine: unregistering while a poll runs, the end of the
// thread, registrations racing the polls, and the records of posted messages.

#include "EngineTestSupport.h"

#include <chrono>

namespace {

using Match = FakeControlEngine::Match;
using Reply = FakeControlEngine::Reply;

// Named "...Threads": the thread tests run also under ThreadSanitizer.
class NxDebugDudeThreads : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Real pauses, the shortest ones: 10 ms after every 2 passes.
        m_dude.SetClock(NxClock::System());
        // Connection 0 was last used now by this clock: no heartbeat during the test.
        m_dude.GetConnectionHelper().SelectRecord(0);
        m_app.SetDebuggerPerformance(0);
        // A poll sends this query even when no chart is registered, so a test can wait for it as
        // the sign that the thread has begun to poll.
        m_engine.AddRule(Match::exact, " ?STRATSTAT .", {{0, "0"}});
    }
    // Waits until the engine received the command; false after 10 s.
    bool WaitForCommand(const std::string& command) {
        // The deadline comes from the steady clock, so setting the system's time can't shorten or
        // stretch the 10 s.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            // One list is taken per turn, so begin and end belong to the same vector while the
            // engine thread goes on sending commands.
            const auto commands = m_engine.Commands();
            if (std::find(commands.begin(), commands.end(), command) != commands.end())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};

TEST_F(NxDebugDudeThreads, UnregisteringDuringAPollReturnsAfterItWhileEventsFlow) {
    TestChart main(0);
    // The first poll gets the slow reply "8", later polls get "0". The 200 keeps the first poll
    // open long enough for the marker to be posted and the chart to be unregistered in the middle
    // of it.
    m_engine.AddRule(Match::exact, "&Main ?BITSTAT .", {Reply(0, "8", 200), Reply(0, "0")});
    m_dude.RegisterChartDoc(&main.document);
    ASSERT_TRUE(m_dude.CreateThread());
    EXPECT_EQ(m_dude.GetExitCode(), NxDebugDude::kStillActive);
    // The engine lists a command before its reply is out, so from here on the poll is known to be
    // waiting for the 8.
    ASSERT_TRUE(WaitForCommand("&Main ?BITSTAT ."));

    // An event for this thread that only the unregistering call can deliver.
    TestWindow marker;
    NxPostDebugEvent(&marker, WM_DEBUG_TASK_STATUS, 0, 5);
    EXPECT_TRUE(m_dude.UnregisterChartDoc(&main.document));
    EXPECT_EQ(marker.m_received.size(), 1u) << "events flowed while it waited";
    // The poll had posted its status before the call returned (the thread polls on meanwhile,
    // so its last status word is no proof).
    DeliverPostedEvents();
    // Exactly one message may arrive: none would mean the call returned before the poll posted,
    // two that the chart was polled again after it was unregistered. The check is fatal because
    // the next line reads element 0.
    ASSERT_EQ(main.view.m_window.m_received.size(), 1u) << "returned only after the poll had its reply";
    EXPECT_EQ(main.view.m_window.m_received[0].lParam, 8);

    m_dude.EndThread();
    EXPECT_EQ(m_dude.GetExitCode(), 0u);
    EXPECT_EQ(CommandsOn(0), std::vector<std::string>{}) << "polls use connection 1 only";
}

TEST_F(NxDebugDudeThreads, TheEndTellsDialogsAndWatchViewsThatNoMoreValuesFollow) {
    TestDialog shown;
    TestDialog closed;
    closed.m_bWindowGone = true;
    TestWatchDoc registered;
    TestWindow openOnly;
    m_dude.RegisterInspectDialog(&shown);
    m_dude.RegisterInspectDialog(&closed);
    m_dude.RegisterWatchDoc(&registered);
    // The first window is reachable twice, through its registered document and through this list.
    // The check below wants exactly one message, so the end must not tell it twice.
    m_hooks->m_watchWindows = {&registered.m_window, &openOnly};

    ASSERT_TRUE(m_dude.CreateThread());
    ASSERT_TRUE(WaitForCommand(" ?STRATSTAT ."));
    m_dude.EndThread();
    EXPECT_EQ(g_bDebuggerQuit, 1);
    EXPECT_EQ(g_bDebuggerPolling, 0);
    EXPECT_EQ(m_dude.GetExitCode(), 0u);
    EXPECT_EQ(m_dude.IsConnectionOpen(0), 0);
    EXPECT_EQ(m_dude.IsConnectionOpen(1), 0);
    DeliverPostedEvents();

    // A message whose wParam is 0 brings no record; together with lParam 0 this is how a window
    // learns that the values have ended.
    auto noMoreValues = [](const TestWindow& window, int message) {
        return window.m_received.size() == 1 && window.m_received[0].message == message &&
               window.m_received[0].wParam == 0 && window.m_received[0].lParam == 0;
    };
    EXPECT_TRUE(noMoreValues(shown.m_window, WM_DEBUG_INSPECT_VALUES));
    EXPECT_TRUE(closed.m_window.m_received.empty()) << "its window is gone";
    EXPECT_EQ(shown.m_bWantsValues, 0);
    EXPECT_FALSE(registered.IsRegistered());
    EXPECT_TRUE(noMoreValues(registered.m_window, WM_DEBUG_WATCH_VALUES));
    EXPECT_TRUE(noMoreValues(openOnly, WM_DEBUG_WATCH_VALUES));
}

TEST_F(NxDebugDudeThreads, RegistrationsRaceThePollsSafely) {
    m_engine.AddRule(Match::prefix, "&", {{0, "0"}});
    TestChart main(0);
    TestChart pump(1);
    TestDialog dialog;
    TestWatchDoc watch;
    ASSERT_TRUE(m_dude.CreateThread());
    for (int round = 0; round < 40; ++round) {
        m_dude.RegisterChartDoc(&main.document);
        m_dude.RegisterInspectDialog(&dialog);
        m_dude.RegisterWatchDoc(&watch);
        m_dude.RegisterChartDoc(&pump.document);
        // Pauses of 0, 1 and 2 ms in turn let the unregistering calls meet the polls at different
        // points.
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 3));
        m_dude.SetWatchDisplayFormat(round);
        m_dude.UnregisterChartDoc(&main.document);
        m_dude.UnregisterWatchDoc(&watch);
        m_dude.UnregisterDialogsByKey(-1);
        m_dude.UnregisterChartDoc(&pump.document);
        // Draining comes after the unregistering calls, because these wait for a running poll;
        // drained earlier, a message posted late in that poll would stay behind.
        NxDrainDebugEvents(main.view.GetWindow(), WM_DEBUG_CHART_STATUS);
        NxDrainDebugEvents(pump.view.GetWindow(), WM_DEBUG_CHART_STATUS);
        NxDrainDebugEvents(dialog.GetWindow(), WM_DEBUG_INSPECT_VALUES);
    }
    // The thread ends while the charts, the dialog and the watch document still exist, since they
    // are locals of this test.
    m_dude.EndThread();
    EXPECT_EQ(m_messages->Count(), 0u);
}

TEST(NxDebugEventThreads, RecordsAreFreedWhenDrainedOrNeverDelivered) {
    EnsureCoreApplication();
    {
        TestWindow window;
        for (int count = 0; count < 3; ++count)
            NxPostDebugEvent(&window, WM_DEBUG_INSPECT_VALUES, std::make_unique<CountedRecord>(), 12);
        NxPostDebugEvent(&window, WM_DEBUG_WATCH_VALUES, std::make_unique<CountedRecord>(), 0);
        // Three inspect records and one watch record are alive, all still owned by messages
        // waiting in the queue.
        EXPECT_EQ(CountedRecord::s_live, 4);

        // Draining takes the messages of one kind for one window: 4 records less the 3 for inspect
        // leaves the watch record.
        NxDrainDebugEvents(&window, WM_DEBUG_INSPECT_VALUES);
        EXPECT_EQ(CountedRecord::s_live, 1);
        DeliverPostedEvents();
        ASSERT_EQ(window.m_received.size(), 1u);
        EXPECT_EQ(window.m_received[0].message, WM_DEBUG_WATCH_VALUES);
        EXPECT_EQ(window.m_received[0].wParam, 1) << "a record is the message's wParam";
        EXPECT_EQ(CountedRecord::s_live, 0) << "the receiver freed the one it took";

        // This message is left undelivered on purpose, so that the end of the block destroys the
        // window while a record waits for it.
        NxPostDebugEvent(&window, WM_DEBUG_CHART_STATUS, std::make_unique<CountedRecord>(), 0);
        EXPECT_EQ(CountedRecord::s_live, 1);
    }
    EXPECT_EQ(CountedRecord::s_live, 0) << "a window destroyed with messages waiting frees them";
    // Without a receiver there is no queue to own the record, so the posting call itself has to
    // free it.
    NxPostDebugEvent(nullptr, WM_DEBUG_CHART_STATUS, std::make_unique<CountedRecord>(), 0);
    EXPECT_EQ(CountedRecord::s_live, 0);
}

} // namespace
