// The program's Find (Ctrl+F) and Replace (Ctrl+H) commands reach the windows the set-up
// installs: one of the two at a time, none in Debug mode for Replace, and the application
// forgets a window once it is closed.

#include "app/NxProgramSetup.h"
#include "ui/controls/DialogTestSupport.h"

#include "application/NxLumenApp.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxFlowchartMultiDocTemplate.h"
#include "core/NxCommandIds.h"
#include "core/NxItemListsManager.h"
#include "database/NxDataDude.h"
#include "strategy/CStrategyDoc.h"
#include "ui/reports/NxDlgFind.h"
#include "ui/reports/NxDlgReplace.h"

#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Stands in for the running program: the tests choose what the commands find to search by setting
// open and active, with no main window or strategy file needed.
class StrategyApp : public NxLumenApp {
public:
    // The strategy's item lists go in under scope id -1; the subroutine's lists below use their
    // own scope with id -5, so the two sets stay apart.
    StrategyApp() { GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1); }
    CStrategyDoc* GetStrategyDoc() const override { return open ? &strategy : nullptr; }
    NxDocument* GetActiveDocument() const override { return active; }
    // Mutable because the const GetStrategyDoc hands out a non-const pointer to it.
    mutable CStrategyDoc strategy;
    bool open = true;
    // Not owned: it must be cleared before the document it points to closes.
    NxDocument* active = nullptr;
};

TEST(FindWindowsReach, TheCommandsOpenOneWindowAtATime) {
    DialogTestApp();
    QTemporaryDir folder;
    // Set before the application is built, so configuration looked up through this variable lands
    // in the temporary folder and not in the user's own.
    qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
    StrategyApp app;
    const NxProgramSetup setup(app, NxProgramSetup::services | NxProgramSetup::windows);
    EXPECT_TRUE(app.CanRun(NxCommandId::kFind));
    EXPECT_TRUE(app.CanRun(NxCommandId::kReplace));

    ASSERT_TRUE(app.OnCommand(NxCommandId::kFind));
    auto* find = dynamic_cast<NxDlgFind*>(app.GetFindWindow());
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    // A second Find must leave the same pointer in place; a different one would mean that a second
    // window was made.
    app.OnCommand(NxCommandId::kFind);
    EXPECT_EQ(app.GetFindWindow(), find) << "the open window is brought to the top";
    app.OnCommand(NxCommandId::kReplace);
    EXPECT_EQ(app.GetReplaceWindow(), nullptr) << "not while the Find window is open";

    Control<QPushButton>(*find, NxDlgFind::kCloseId)->click();
    EXPECT_EQ(app.GetFindWindow(), nullptr);
    // No event loop runs here, so deletions posted with deleteLater wait until they are sent by
    // hand. The find pointer must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Both windows are closed by now, so only the mode can keep Replace from opening; the same
    // command succeeds once the mode is Configure again.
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

    // With active still null and neither window open, the missing strategy is the only reason left
    // for Find to do nothing.
    app.open = false;
    app.OnCommand(NxCommandId::kFind);
    EXPECT_EQ(app.GetFindWindow(), nullptr) << "no strategy, no subroutine: nothing to search";
}

// Only one search window exists: one left over from a closed subroutine would block the next.
TEST(FindWindowsReach, ClosingASubroutineDestroysTheWindowThatSearchesIt) {
    DialogTestApp();
    QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
    StrategyApp app;
    const NxProgramSetup setup(app, NxProgramSetup::services | NxProgramSetup::windows);
    // The item lists and the document must carry the same id. It can be used again on each pass
    // because closing removes the scope.
    static constexpr int subroutineId = -5;
    const auto openSubroutine = [&app] {
        // Stepping's close removes the subroutine's scope with the document.
        app.GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(2), NxScopeSubroutine,
                                            subroutineId);
        auto document = std::make_unique<CSubroutineDoc>(subroutineId);
        // Taken before the move, which leaves the unique_ptr empty; the template owns the document
        // from then on.
        CSubroutineDoc* opened = document.get();
        app.GetSubroutineTemplate().AddDocument(std::move(document));
        return opened;
    };
    // At most one of the two windows exists, so the order of the check does not matter; with
    // neither open the result is null.
    const auto searchWindow = [&app] {
        return dynamic_cast<QWidget*>(app.GetFindWindow() ? app.GetFindWindow() : app.GetReplaceWindow());
    };
    // The user closes the subroutine's window, or Step Out closes the call that Step Into opened.
    const struct {
        const char* name;
        void (CSubroutineDoc::*close)();
    } closes[] = {
        {"closed by the user", &CSubroutineDoc::OnCloseDocument},
        {"stepped out of", &CSubroutineDoc::CloseStepDocument},
    };
    // Two ways to close times two commands gives four passes, each with a newly opened subroutine.
    for (const auto& way : closes)
        for (uint32_t command : {NxCommandId::kFind, NxCommandId::kReplace}) {
            SCOPED_TRACE(std::string(way.name) + (command == NxCommandId::kFind ? ", Find" : ", Replace"));
            CSubroutineDoc* subroutine = openSubroutine();
            // The strategy is open too, so the active document is what points the command at the
            // subroutine.
            app.active = subroutine;
            ASSERT_TRUE(app.OnCommand(command));
            // A QPointer turns null when its widget is destroyed, which tells a window that is
            // really gone from one the application merely forgot.
            const QPointer<QWidget> window = searchWindow();
            ASSERT_NE(window, nullptr);
            // Cleared first, so that GetActiveDocument cannot return a document that is being
            // closed.
            app.active = nullptr;
            (subroutine->*way.close)();
            EXPECT_EQ(searchWindow(), nullptr);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(window, nullptr);
        }

    // The strategy's search window stays when a subroutine closes.
    CSubroutineDoc* subroutine = openSubroutine();
    // Active is null again, so this Find searches the strategy although a subroutine is open.
    ASSERT_TRUE(app.OnCommand(NxCommandId::kFind));
    ASSERT_NE(app.GetFindWindow(), nullptr);
    subroutine->OnCloseDocument();
    EXPECT_NE(app.GetFindWindow(), nullptr);
    // Closed by hand, and its deletion sent, while the application and its set-up still exist.
    app.GetFindWindow()->DestroyWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
