// The strategy document's status-bar panes of Debug mode.

#include "application/NxLumenApp.h"
#include "fakes/StatusWordEngine.h"
#include "platform/docview/NxCommandTarget.h"
#include "strategy/CStrategyDoc.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// What an update handler did to a pane: "" when it left the pane untouched, else the text it
// set on the enabled pane.
std::string Updated(const NxCmdUI& pane) {
    if (!pane.m_bTextChanged)
        return pane.m_bEnabled ? "" : "disabled";
    // The quotes tell a text that was set to empty, "''", from a text that was never set, which
    // gives "".
    return (pane.m_bEnabled ? "'" : "disabled '") + pane.m_strText + "'";
}

// Nothing here copies a handler's text into m_panes, so a test must put in by hand what the status
// bar is to show. A pane never filled reads as empty, because operator[] inserts an empty text.
class StatusBarHooks : public DebugUiHooks {
public:
    bool HasMainWindow() override { return m_bMainWindow; }
    NxLumenString GetStatusPaneText(int paneId) override { return m_panes[paneId]; }
    void InvalidateStatusBar() override { ++m_nRepaints; }
    bool m_bMainWindow = false;
    std::map<int, NxLumenString> m_panes;
    int m_nRepaints = 0;
};

constexpr int kControllerPane = 33182;
constexpr int kStatePane = 33183;

TEST(CStrategyDocDebug, TheMessagePanesAreEnabledByTheirFlagOfTheEngineStatusWord) {
    NxLumenApp app;
    CStrategyDoc strategy;
    // The three panes' states through the document's command table, each asked first enabled
    // and then disabled: "+" enabled, "-" disabled.
    const auto panes = [&strategy] {
        std::string states;
        for (uint32_t id : {CStrategyDoc::kErrorPane, CStrategyDoc::kInfoPane, CStrategyDoc::kWarningPane})
            for (bool before : {true, false}) {
                NxCmdUI pane(id);
                // Both starting states are needed: a handler that leaves the pane alone gives
                // "+-", while one that decides gives "++" or "--" whatever the state was before.
                pane.Enable(before);
                EXPECT_TRUE(strategy.OnUpdateCommand(pane)) << id;
                EXPECT_FALSE(pane.m_bTextChanged) << id;
                states += pane.m_bEnabled ? "+" : "-";
            }
        return states;
    };
    EXPECT_EQ(panes(), "+-+-+-") << "no engine: every pane as it was";
    auto engine = std::make_unique<StatusWordEngine>();
    // The strategy takes over the engine, so a plain pointer is kept to change its answers. It is
    // good only while the strategy holds this engine.
    StatusWordEngine* fake = engine.get();
    strategy.SetDebugDude(std::move(engine));
    struct Row {
        const char* name;
        uint32_t status;
        const char* states; // error, information, warning
    };
    // Each flag is one bit, and 0x98000000 is the three together. The last row is its complement,
    // 0x67FFFFFF, which shows that no other bit enables a pane.
    const Row rows[] = {
        {"clear", 0, "------"},
        {"error", 0x80000000, "++----"},
        {"information", 0x10000000, "--++--"},
        {"warning", 0x08000000, "----++"},
        {"all three", 0x98000000, "++++++"},
        {"every other bit", 0x67FFFFFF, "------"},
    };
    for (const Row& row : rows) {
        fake->m_dwStatus = row.status;
        EXPECT_EQ(panes(), row.states) << row.name;
    }
}

TEST(CStrategyDocDebug, TheControllerPaneNamesThePickedController) {
    NxLumenApp app;
    CStrategyDoc strategy;
    auto update = [&strategy] {
        NxCmdUI pane(kControllerPane);
        // The pane starts disabled, so a result without "disabled" proves that the handler enabled
        // it.
        pane.Enable(false);
        strategy.UpdateControllerPane(pane);
        return Updated(pane);
    };
    EXPECT_EQ(update(), "''") << "no engine";
    auto engine = std::make_unique<StatusWordEngine>();
    StatusWordEngine* fake = engine.get();
    strategy.SetDebugDude(std::move(engine));
    // Only 1 and 2 name a controller, with a blank on either side of the name. Their neighbours 0
    // and 3 set an empty text on a pane that is still enabled.
    const std::pair<int, const char*> cases[] = {
        {0, "''"}, {1, "' Controller 1 '"}, {2, "' Controller 2 '"}, {3, "''"}};
    for (const auto& [picked, text] : cases) {
        fake->m_nPicked = picked;
        EXPECT_EQ(update(), text) << "picked " << picked;
    }
    // From here on the pointer fake must not be used, as the strategy has let go of the engine.
    strategy.SetDebugDude(nullptr);
    EXPECT_EQ(update(), "''") << "engine gone";
}

TEST(CStrategyDocDebug, RedundancyStateTexts) {
    // The answer for -1 is empty, 12 and 13 share one text, and 0 as well as numbers outside the
    // list fall back to "Unknown: " with the number.
    const std::pair<int, const char*> cases[] = {
        {-1, ""},
        {0, "Unknown: 0"},
        {1, "Powerup"},
        {2, "Maintenance"},
        {3, "Online (ONC)"},
        {4, "Backup (BNQ)"},
        {5, "Online (OC)"},
        {6, "Update Complete"},
        {7, "Qualified Backup"},
        {8, "Cold Start"},
        {9, "Failover Start"},
        {10, "Active"},
        {11, "Qualified Backup (disconnected)"},
        {12, "Failed"},
        {13, "Failed"},
        {14, "Unknown: 14"},
        {-2, "Unknown: -2"},
    };
    for (const auto& [state, text] : cases)
        EXPECT_EQ(CStrategyDoc::RedundancyStateText(state), text) << state;
}

TEST(CStrategyDocDebug, TheStatePaneRepaintsOnlyWhenItsTextChanges) {
    NxLumenApp app;
    auto& hooks = app.GetUiHooks().SetDebug(std::make_unique<StatusBarHooks>());
    CStrategyDoc strategy;
    auto engine = std::make_unique<StatusWordEngine>();
    engine->m_nState = 10;
    strategy.SetDebugDude(std::move(engine));
    auto update = [&strategy] {
        NxCmdUI pane(kStatePane);
        pane.Enable(false);
        strategy.UpdateRedundancyStatePane(pane);
        return Updated(pane);
    };

    // Without a main window the pane is set every time.
    EXPECT_EQ(update(), "'Active'");
    // The same text is set a second time because there is no main window whose pane could be
    // compared, and nothing is repainted either.
    EXPECT_EQ(update(), "'Active'");
    EXPECT_EQ(hooks.m_nRepaints, 0);

    hooks.m_bMainWindow = true;
    // This is the shown text that the handler compares with the engine's state 10, "Active". They
    // are equal, so the pane stays disabled as it started.
    hooks.m_panes[kStatePane] = "Active";
    EXPECT_EQ(update(), "disabled") << "unchanged: not touched";
    EXPECT_EQ(hooks.m_nRepaints, 0);

    // State 12 reads "Failed" while the pane still shows "Active", so the text is set and one
    // repaint follows.
    static_cast<StatusWordEngine*>(strategy.GetDebugDude())->m_nState = 12;
    EXPECT_EQ(update(), "'Failed'");
    EXPECT_EQ(hooks.m_nRepaints, 1);

    // Without an engine the pane is emptied.
    hooks.m_panes[kStatePane] = "Failed";
    // The empty text differs from the "Failed" put in above, which brings the second repaint.
    strategy.SetDebugDude(nullptr);
    EXPECT_EQ(update(), "''");
    EXPECT_EQ(hooks.m_nRepaints, 2);
}

} // namespace
