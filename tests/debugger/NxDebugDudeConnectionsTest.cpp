/*
 * Walks NxDebugDude through its connection requests (connect, open, finish, pick, close) against
 * the fake engine and checks after each one which record serves connection numbers 0 and 1. Case
 * and Step hold the expected course for each mode; the fixture turns a request number into the
 * call, names the serving record and reads the opens from the engine's log. The state lives in the
 * helper and outlasts a case, so each case begins by closing the connections. Further tests cover
 * the maintenance command of a pair, a second connect and opens that fail.
 */
#include "DebugDudeTestSupport.h"

#include "core/Faultbook.h"

#include <set>

namespace {

using Match = FakeControlEngine::Match;
using Helper = NxDebugDude::ControllerConnectionHelper;

class ConnectionsTest : public DebugDudeTest {
protected:
    // Which record's handle serves the connection number: "primary", "secondary",
    // "background", "download", "closed" (a record without handle) or "none".
    std::string Serving(int connection) {
        Helper& helper = m_dude.GetConnectionHelper();
        const NxVintraController* record = helper.SelectRecord(connection);
        if (!record)
            return "none";
        if (!record->m_hConnection)
            return "closed";
        return record == &helper.Primary()        ? "primary"
               : record == &helper.Secondary()    ? "secondary"
               : record == &helper.Background()   ? "background"
               : record == &helper.DownloadLink() ? "download"
                                                  : "?";
    }
    // Whether selecting connection 0 stamps its last-use tick.
    bool Stamps() {
        Helper& helper = m_dude.GetConnectionHelper();
        // The clock moves on first, so the tick equals the present time only if this very
        // SelectRecord call stamped it and not an earlier one.
        m_clock.Advance(10);
        helper.SelectRecord(0);
        return helper.GetLastUseTick(0) == m_clock.GetTickCount();
    }
    // The open flags of the connection records the engine saw opened, in order (not the
    // short connections that read the redundancy status).
    std::vector<uint32_t> OpenedFlags() {
        // Two passes, because a connection's open comes before the redundancy read that marks it
        // as a short one: the connections to leave out must be known before the opens are
        // collected.
        const auto requests = m_engine.Requests();
        std::set<int> statusReads;
        for (const auto& request : requests)
            if (request.kind == FakeControlEngine::kRedundancy)
                statusReads.insert(request.connection);
        std::vector<uint32_t> flags;
        for (const auto& request : requests)
            if (request.kind == FakeControlEngine::kOpen && !statusReads.count(request.connection))
                flags.push_back(static_cast<uint8_t>(request.bytes[0]));
        return flags;
    }
    int Request(int kind) {
        if (kind == 0)
            return Connect(m_mode);
        switch (kind) {
        case 1:
            return m_dude.OpenConnections();
        case 2:
            return m_dude.FinishConnections(0);
        case 3:
            // Goes to the helper itself instead of PickConnection, so the table sees the plain
            // outcome of the request, for instance 0 and an unchanged state when picking straight
            // from state 1.
            return m_dude.GetConnectionHelper().Request(3);
        default:
            return m_dude.CloseConnections();
        }
    }

    int m_mode = 0;
};

// One request and what must hold after it. changed is the call's return value, 1 where the state
// moved and 0 where it stayed, as for a second close; stamped tells whether using connection 0 in
// that state renews its last-use tick.
struct Step {
    int request;
    int changed;
    int state;
    const char* connection0;
    bool stamped;
    const char* connection1;
};
struct Case {
    const char* name;
    int mode;
    int redundancyStart; // the block's start value (with kind 2); 0: no start value
    std::vector<Step> steps;
    std::vector<uint32_t> openedFlags;
};

TEST_F(ConnectionsTest, RequestsFollowTheStateTableInEveryMode) {
    // openedFlags shows which records are reused. In singleEngine only two opens happen, the
    // primary at connect and the background at pick. backgroundDownload has three: finishing
    // returns to the primary without a new open, so it stayed open beside the download link. For a
    // pair starting on controller 2, both opens carry the second-controller flag.
    const Case cases[] = {
        {"singleEngine",
         0,
         0,
         {{0, 1, 0, "primary", true, "none"},
          {1, 1, 1, "primary", true, "none"},
          {2, 1, 2, "primary", true, "none"},
          {3, 1, 3, "primary", true, "background"},
          {4, 1, 4, "closed", true, "none"},
          {4, 0, 4, "closed", true, "none"}},
         {0, 0}},
        {"backgroundDownload",
         1,
         0,
         {{0, 1, 0, "primary", true, "none"},
          {1, 1, 1, "download", false, "none"},
          {2, 1, 2, "primary", true, "none"},
          {3, 1, 3, "primary", true, "background"}},
         {0, kLwOpenBackground, 0}},
        {"pairStartingOnController1",
         2,
         4,
         {{0, 1, 0, "primary", true, "none"},
          {1, 1, 1, "primary", false, "none"},
          {2, 1, 2, "primary", true, "none"},
          {3, 1, 3, "primary", true, "background"}},
         {0, 0}},
        {"pairStartingOnController2",
         2,
         5,
         {{0, 1, 0, "secondary", true, "none"},
          {1, 1, 1, "secondary", false, "none"},
          {2, 1, 2, "secondary", true, "none"},
          {3, 1, 3, "secondary", true, "background"}},
         {kLwOpenSecondController, kLwOpenSecondController}},
        {"pairWithoutStartValue",
         2,
         0,
         {{0, 1, 0, "primary", true, "none"}, {3, 1, 3, "primary", true, "background"}},
         {0, 0}},
        {"pickFromOpenedChangesNothing",
         0,
         0,
         {{0, 1, 0, "primary", true, "none"},
          {1, 1, 1, "primary", true, "none"},
          {3, 0, 1, "primary", true, "none"}},
         {0}},
    };
    // With this reply, finishing a pair sends no maintenance command, for which this test has no
    // rule.
    m_engine.AddRule(Match::exact, "1 SYNC.DATA .", {{0, "10"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A connect is turned down while connections are open, so those of the case before have to
        // go first.
        m_dude.CloseConnections();
        m_engine.ClearRequests();
        m_mode = c.mode;
        m_engine.SetRedundancyStart(c.redundancyStart ? 2 : 0, c.redundancyStart);
        for (const Step& step : c.steps) {
            SCOPED_TRACE("request " + std::to_string(step.request));
            EXPECT_EQ(Request(step.request), step.changed);
            EXPECT_EQ(m_dude.GetConnectionHelper().GetState(), step.state);
            EXPECT_EQ(Serving(0), step.connection0);
            EXPECT_EQ(Stamps(), step.stamped);
            EXPECT_EQ(Serving(1), step.connection1);
        }
        EXPECT_EQ(OpenedFlags(), c.openedFlags);
        if (c.steps.back().state == Helper::picked) {
            // Start value 5 means controller 2; 4 and a missing start value both give controller
            // 1.
            EXPECT_EQ(m_dude.GetPickedController(), c.redundancyStart == 5 ? 2 : 1);
        }
    }
    EXPECT_EQ(m_messages->Count(), 0u);
}

// Of the five replies only "3" brings the maintenance command. The states 8, 9 and 10 leave the
// pair alone, and so does a failed read, from which no state is known.
TEST_F(ConnectionsTest, FinishingAPairSendsMaintenanceUnlessTheStateIsActive) {
    struct SyncCase {
        const char* name;
        FakeControlEngine::Reply sync;
        bool maintenance;
    };
    const SyncCase cases[] = {
        {"notActive", {0, "3"}, true}, {"coldStart", {0, "8"}, false}, {"failoverStart", {0, "9"}, false},
        {"active", {0, "10"}, false},  {"readFails", {-28}, false},
    };
    m_mode = 2;
    m_engine.SetRedundancyStart(2, 4);
    for (const SyncCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_dude.CloseConnections();
        m_engine.ClearRules();
        m_engine.AddRule(Match::exact, "1 MAINT 2 MAINT 2 MAINT", {{0}});
        m_engine.AddRule(Match::exact, "ReleaseLC", {{0}});
        m_engine.AddRule(Match::exact, "1 SYNC.DATA .", {c.sync});
        m_messages->QueueAnswer(IDIGNORE);
        ASSERT_EQ(Connect(2), 1);
        EXPECT_EQ(m_dude.GetConnectionHelper().IsMaintenancePending(), 1);
        ASSERT_EQ(m_dude.OpenConnections(), 1);
        m_engine.ClearRequests();
        EXPECT_EQ(m_dude.FinishConnections(1), 1);
        // The lock is released first, then the state is read, and the maintenance command can only
        // follow that reading.
        std::vector<std::string> expected = {"ReleaseLC", "1 SYNC.DATA ."};
        if (c.maintenance)
            expected.push_back("1 MAINT 2 MAINT 2 MAINT");
        EXPECT_EQ(m_engine.Commands(), expected);
        m_messages->Clear();
    }
}

TEST_F(ConnectionsTest, ASecondConnectLeavesOpenConnectionsAlone) {
    ASSERT_EQ(Connect(), 1);
    const LwHandle handle = m_dude.GetConnectionHelper().GetHandle(0);
    const NxVintraController other("Other", "127.0.0.1:1");
    int connected = 0;
    // The request leaves the helper's name and handle as they were, and connected is 0. An attempt
    // that gets as far as a failing open also returns 0 but reports connected as 1.
    EXPECT_EQ(m_dude.ConnectController(&other, 0, &connected), 0);
    EXPECT_EQ(connected, 0);
    EXPECT_EQ(m_dude.GetConnectionHelper().GetHandle(0), handle);
    EXPECT_EQ(m_dude.GetConnectionHelper().GetEngineName(), "Plant");
}

TEST_F(ConnectionsTest, FailedOpensShowTheirTextAndCloseEveryRecord) {
    // The download link refused: the background text, state kept, nothing left open.
    m_engine.RefuseOpens(kLwOpenBackground, -10);
    // Only opens with the background flag are refused, so this connect, whose primary opens with
    // flags 0, still succeeds.
    ASSERT_EQ(Connect(1), 1);
    EXPECT_EQ(m_dude.OpenConnections(), 0);
    EXPECT_EQ(m_dude.GetConnectionHelper().GetState(), Helper::connected);
    EXPECT_FALSE(m_dude.IsConnectionOpen(0));
    ASSERT_EQ(m_messages->Count(), 1u);
    EXPECT_EQ(m_messages->Last().text,
              "Unable to create connection for background downloading.\n\nMake sure the controller has been "
              "configured to allow background downloads.\nThis can be done in Zel Manager (for KORA "
              "Controllers),\nor trelm Manage (for ORIN Controllers) .");
    EXPECT_EQ(m_messages->Last().flags, MB_OK | MB_ICONEXCLAMATION);

    // Any other record: the library's error box.
    m_dude.CloseConnections();
    const NxVintraController nowhere("Nowhere", "127.0.0.1:1");
    int connected = 0;
    EXPECT_EQ(m_dude.ConnectController(&nowhere, 0, &connected), 0);
    EXPECT_EQ(connected, 1);
    char text[200];
    FbErrorText(static_cast<uint16_t>(LwStatus::connectFailed), text, sizeof text, 0);
    EXPECT_EQ(m_messages->Last().text, text);
    EXPECT_EQ(m_messages->Last().flags, MB_OK | MB_ICONERROR);
    EXPECT_EQ(m_dude.GetConnectionHelper().GetState(), Helper::closed);

    // An address the library cannot take: its reason, not the library's "needs a name and an
    // address".
    const NxVintraController tooLong("Plant", "192.168.100.200:22001");
    // The IP part has 15 characters, the colon 1 and the port 5, which makes 21 against a limit of
    // 15; the IP part alone would just fit.
    EXPECT_EQ(m_dude.ConnectController(&tooLong, 0, &connected), 0);
    EXPECT_EQ(m_messages->Last().text,
              "The address \"192.168.100.200:22001\" of the control engine \"Plant\" has 21 characters; the "
              "communication library takes addresses of at most 15 characters: a host name, or an IP address "
              "alone when the engine listens on port 22001.\n\nChoose Configure > Control Engines... to "
              "change it.");
    EXPECT_EQ(m_messages->Last().flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(m_dude.GetConnectionHelper().GetState(), Helper::closed);
}

TEST_F(ConnectionsTest, APickWhoseOpenFailsIsReportedAlthoughItsStateChanges) {
    ASSERT_EQ(Connect(), 1);
    // Set after the connect, so the primary is already open and the refusal meets the pick's own
    // record.
    m_engine.RefuseOpens(0, -10);
    EXPECT_EQ(m_dude.PickConnection(), 0);
    // The state has moved on to picked although the call returned 0, so 0 does not mean unchanged
    // here, as it does for a pick from state 1.
    EXPECT_EQ(m_dude.GetConnectionHelper().GetState(), Helper::picked);
    EXPECT_FALSE(m_dude.IsConnectionOpen(1));
    EXPECT_FALSE(m_dude.IsConnectionOpen(0)); // the failed open closed every record
    EXPECT_EQ(m_messages->Count(), 1u);
}

} // namespace
