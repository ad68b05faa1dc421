// The program's Find (Ctrl+F) and Replace (Ctrl+H) commands reach the windows the set-up
// installs: one of the two at a time, none in Debug mode for Replace, and the application
// forgets a window once it is closed.

#include "app/NxProgramSetup.h"
#include "ui/controls/DialogTestSupport.h"

#include "application/NxLumenApp.h"
#include "core/NxCommandIds.h"
#include "core/NxItemListsManager.h"
#include "database/NxDataDude.h"
#include "strategy/CStrategyDoc.h"
#include "ui/reports/NxDlgFind.h"
#include "ui/reports/NxDlgReplace.h"

#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class StrategyApp : public NxLumenApp {
public:
    StrategyApp() { GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1); }
    CStrategyDoc* GetStrategyDoc() const override { return open ? &strategy : nullptr; }
    mutable CStrategyDoc strategy;
    bool open = true;
};

TEST(FindWindowsReach, TheCommandsOpenOneWindowAtATime) {
    DialogTestApp();
    QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
    StrategyApp app;
    const NxProgramSetup setup(app, NxProgramSetup::services | NxProgramSetup::windows);
    EXPECT_TRUE(app.CanRun(NxCommandId::kFind));
    EXPECT_TRUE(app.CanRun(NxCommandId::kReplace));

    ASSERT_TRUE(app.OnCommand(NxCommandId::kFind));
    auto* find = dynamic_cast<NxDlgFind*>(app.GetFindWindow());
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    app.OnCommand(NxCommandId::kFind);
    EXPECT_EQ(app.GetFindWindow(), find) << "the open window is brought to the top";
    app.OnCommand(NxCommandId::kReplace);
    EXPECT_EQ(app.GetReplaceWindow(), nullptr) << "not while the Find window is open";

    Control<QPushButton>(*find, NxDlgFind::kCloseId)->click();
    EXPECT_EQ(app.GetFindWindow(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    app.SetMode(NxAppCore::modeDebug);
    app.OnCommand(NxCommandId::kReplace);
    EXPECT_EQ(app.GetReplaceWindow(), nullptr) << "Debug mode opens nothing";
    app.SetMode(NxAppCore::modeConfigure);
    app.OnCommand(NxCommandId::kReplace);
    auto* replace = dynamic_cast<NxDlgReplace*>(app.GetReplaceWindow());
    ASSERT_NE(replace, nullptr);
    app.OnCommand(NxCommandId::kFind);
    EXPECT_EQ(app.GetFindWindow(), nullptr) << "not while the Find and Replace window is open";
    Control<QPushButton>(*replace, NxDlgReplace::kCloseId)->click();
    EXPECT_EQ(app.GetReplaceWindow(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    app.open = false;
    app.OnCommand(NxCommandId::kFind);
    EXPECT_EQ(app.GetFindWindow(), nullptr) << "no strategy, no subroutine: nothing to search";
}

} // namespace
