// The strategy document's two status-bar panes of Debug mode.

#include "application/NxLumenApp.h"
#include "core/NxCommandUpdate.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxDebugDudeSeam.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class FakeEngine : public NxDebugDudeSeam {
public:
    int GetPickedController() const override { return m_nPicked; }
    int GetRedundancyState() const override { return m_nState; }
    int m_nPicked = 0;
    int m_nState = -1;
};

// A pane that records what its update handler did.
class Pane : public NxCommandUpdate {
public:
    explicit Pane(int id) : m_nId(id) {}
    int GetId() const override { return m_nId; }
    void Enable(bool enabled) override { m_calls.push_back(enabled ? "enable" : "disable"); }
    void SetText(const NxLumenString& text) override { m_calls.push_back("text '" + text + "'"); }
    int m_nId;
    std::vector<std::string> m_calls;
};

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

TEST(CStrategyDocDebug, TheControllerPaneNamesThePickedController) {
    NxLumenApp app;
    CStrategyDoc strategy;
    Pane pane(kControllerPane);
    strategy.UpdateControllerPane(pane);
    auto engine = std::make_unique<FakeEngine>();
    FakeEngine* fake = engine.get();
    strategy.SetDebugDude(std::move(engine));
    for (int picked : {0, 1, 2, 3}) {
        fake->m_nPicked = picked;
        strategy.UpdateControllerPane(pane);
    }
    strategy.SetDebugDude(nullptr);
    strategy.UpdateControllerPane(pane);
    EXPECT_EQ(pane.m_calls,
              (std::vector<std::string>{"enable", "text ''", "enable", "text ''", "enable",
                                        "text ' Controller 1 '", "enable", "text ' Controller 2 '", "enable",
                                        "text ''", "enable", "text ''"}));
}

TEST(CStrategyDocDebug, RedundancyStateTexts) {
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
    auto engine = std::make_unique<FakeEngine>();
    engine->m_nState = 10;
    strategy.SetDebugDude(std::move(engine));

    // Without a main window the pane is set every time.
    Pane pane(kStatePane);
    strategy.UpdateRedundancyStatePane(pane);
    strategy.UpdateRedundancyStatePane(pane);
    EXPECT_EQ(pane.m_calls, (std::vector<std::string>{"enable", "text 'Active'", "enable", "text 'Active'"}));
    EXPECT_EQ(hooks.m_nRepaints, 0);

    hooks.m_bMainWindow = true;
    hooks.m_panes[kStatePane] = "Active";
    pane.m_calls.clear();
    strategy.UpdateRedundancyStatePane(pane);
    EXPECT_EQ(pane.m_calls, std::vector<std::string>{}) << "unchanged: not touched";
    EXPECT_EQ(hooks.m_nRepaints, 0);

    static_cast<FakeEngine*>(strategy.GetDebugDude())->m_nState = 12;
    strategy.UpdateRedundancyStatePane(pane);
    EXPECT_EQ(pane.m_calls, (std::vector<std::string>{"enable", "text 'Failed'"}));
    EXPECT_EQ(hooks.m_nRepaints, 1);

    // Without an engine the pane is emptied.
    hooks.m_panes[kStatePane] = "Failed";
    pane.m_calls.clear();
    strategy.SetDebugDude(nullptr);
    strategy.UpdateRedundancyStatePane(pane);
    EXPECT_EQ(pane.m_calls, (std::vector<std::string>{"enable", "text ''"}));
    EXPECT_EQ(hooks.m_nRepaints, 2);
}

} // namespace
