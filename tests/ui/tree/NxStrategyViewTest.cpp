// The workspace pane offscreen: its search row (history, F3 keys, the space key), its layout,
// the tree's double click and chart expansion, the caption, Ctrl+R, and the task status the
// debugger posts from its thread.

#include "StrategyTreeTestSupport.h"

#include "core/uihooks/StrategyUiHooks.h"
#include "debugger/engine/NxDebugEvent.h"
#include "platform/strings/NxStrings.h"
#include "ui/controls/NxComboBoxEnter.h"
#include "ui/tree/NxStrategyView.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

#include <thread>

namespace {

using namespace tree_test;

// A string of the program longer than a tip holds.
constexpr int kLongTextId = 2780;

// Runs the strategy pane on a test app that records instead of acting, so results can be read from
// the lists of window titles and commands. TitleHooks takes the place of the app's UI hooks, and
// PaneApp overrides the save and mode commands. StrategyViewTest stores a strategy and a search
// history, then opens the pane on them and drives it with keys, clicks and document changes. Work
// that reaches the pane through the event queue must be delivered with processEvents or
// sendPostedEvents before it is checked. The plain TEST cases check the free functions for
// history, caption and tips without a pane.
class TitleHooks : public StrategyUiHooks {
public:
    void SetMainWindowTitle(const std::string& title) override { m_Titles.push_back(title); }
    std::vector<std::string> m_Titles;
};

class PaneApp : public TreeTestApp {
public:
    // The hooks object is moved into the app's hooks, and m_Hooks is bound to the reference that
    // SetStrategy hands back. It therefore owns nothing and is good only while these hooks stay
    // installed.
    PaneApp() : m_Hooks(GetUiHooks().SetStrategy(std::make_unique<TitleHooks>())) {}
    // The three overrides note a name and do not call the base class, so a test sees which command
    // was asked for without anything being saved or the mode being switched by it.
    void OnFileSaveAll() override { m_Commands.push_back("save all"); }
    void OnModeOnline() override { m_Commands.push_back("online"); }
    void OnModeConfigure() override { m_Commands.push_back("configure"); }
    TitleHooks& m_Hooks;
    std::vector<std::string> m_Commands;
};

class StrategyViewTest : public ::testing::Test {
protected:
    StrategyViewTest() {
        DialogTestApp();
        StoreStrategy(app);
        // Must come before the pane starts, since the pane takes its search history from the
        // document.
        app.Document().SetFindHistory({"Level", "Pump"});
        view = std::make_unique<NxStrategyView>(app.Document(), nullptr);
        view->OnInitialUpdate();
        view->resize(320, 480);
        view->show();
        // hasFocus() is true only in the active window, and the search tests depend on it.
        view->activateWindow();
        QApplication::processEvents();
    }
    // Hides the free function of the same name and supplies the pane. The ids used below are 1009
    // for the tree, 3141 for the search field and 3142 for the tool bar.
    template <class T> T* Control(int id) { return ::Control<T>(*view, id); }
    QTreeView* Tree() { return Control<QTreeView>(1009); }
    NxComboBoxEnter* Combo() { return Control<NxComboBoxEnter>(3141); }
    NxStrategyTreeControl& Model() { return view->GetTree(); }
    std::string Selected() { return Model().GetItemText(Model().GetSelectedItem()); }
    void Select(const char* text) {
        Model().SelectItem(Model().FindText(text, true, true, false, true, Model().GetRoot()));
    }

    PaneApp app;
    std::unique_ptr<NxStrategyView> view;
};

// Compares whole lists, so order, length and spelling are all checked. Entries match regardless of
// case.
TEST(SearchHistory, NewestFirstAtMost22WithoutDuplicates) {
    std::vector<NxLumenString> full;
    for (int number = 0; number < 22; ++number)
        full.push_back("Item" + std::to_string(number));
    struct Case {
        const char* name;
        std::vector<NxLumenString> history;
        const char* text;
        std::vector<NxLumenString> expected;
    };
    // Putting New in front makes 23 entries; dropping the last, Item21, brings the list back to
    // 22.
    std::vector<NxLumenString> fullAfterNew = full;
    fullAfterNew.insert(fullAfterNew.begin(), "New");
    fullAfterNew.pop_back();
    // Item5 leaves its place at index 5 and ITEM5 goes to the front: ITEM5, Item0 to Item4, Item6
    // to Item21. The length stays 22, so nothing is dropped.
    std::vector<NxLumenString> fullAfterOld = full;
    fullAfterOld.erase(fullAfterOld.begin() + 5);
    fullAfterOld.insert(fullAfterOld.begin(), "ITEM5");
    // The last case differs from the move: tank matches the entry that is already first, so the
    // list stays untouched and the old spelling Tank is kept.
    const Case cases[] = {
        {"into an empty list", {}, "Tank", {"Tank"}},
        {"the oldest of 22 drops", full, "New", fullAfterNew},
        {"an entry moves up, in the new spelling", full, "ITEM5", fullAfterOld},
        {"the newest stays", {"Tank", "Pump"}, "tank", {"Tank", "Pump"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NxPushSearchHistory(c.history, c.text), c.expected);
    }
}

// The first flag adds the debug mark and the second the star, in that order, each after one blank.
TEST(Caption, TitleNameDebugAndModified) {
    EXPECT_EQ(NxStrategyCaption("Zel Control Ondel", "Plant", true, true),
              "Zel Control Ondel - Plant [DEBUG] *");
    EXPECT_EQ(NxStrategyCaption("Zel Control Ondel", "Plant", false, false), "Zel Control Ondel - Plant");
}

TEST_F(StrategyViewTest, OpensWithTheTreeFilledAndTheStoredHistory) {
    // Once started, the pane and its tree can be reached through the document.
    EXPECT_EQ(app.Document().GetStrategyTree(), &Model());
    EXPECT_EQ(app.Document().GetStrategyView(), view.get());
    EXPECT_EQ(Selected(), "Plant");
    EXPECT_EQ(view->GetFindHistory(), (std::vector<NxLumenString>{"Level", "Pump"}));
    EXPECT_TRUE(Tree()->isExpanded(Model().IndexOf(Model().GetRoot())));
    auto* toolBar = Control<QToolBar>(3142);
    ASSERT_NE(toolBar, nullptr);
    ASSERT_EQ(toolBar->actions().size(), 2);
    EXPECT_EQ(toolBar->actions()[0]->toolTip(), QStringLiteral("Find Next (F3)"));
    EXPECT_EQ(toolBar->actions()[1]->toolTip(), QStringLiteral("Find Previous (Shift + F3)"));
    // Only for the picture; the checks above have already seen the tree as it opens.
    Tree()->expandAll();
    WriteSnapshot(view.get(), "StrategyView");
}

// A tip is the string of the control's or command's number, cut at 79 characters.
TEST(PaneTips, TheStringOfTheNumberAtMost79Characters) {
    const std::string& longText = NxStrings::Get(kLongTextId);
    // With a string of 79 characters or fewer the cut would never happen and the last case below
    // would prove nothing.
    ASSERT_GT(longText.size(), 79u);
    struct Case {
        const char* name;
        int id;
        QString tip;
    };
    // Both an id of 0 and an id without a string give an empty tip, not an error text or the
    // number itself.
    const Case cases[] = {
        {"no number", 0, QString()},
        {"a number without a string (the tree)", 1009, QString()},
        {"the search field", 3141, QStringLiteral("Search for items within the tree")},
        {"a long string", kLongTextId, QString::fromLatin1(longText.substr(0, 79))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NxStrategyPaneTip(c.id), c.tip);
    }
}

// The same ids as in the tip function, now read from the real widgets: only the search field has a
// string, so the tree and the tool bar stay without a tip.
TEST_F(StrategyViewTest, EachControlShowsTheTipOfItsNumber) {
    EXPECT_EQ(Combo()->toolTip(), QStringLiteral("Search for items within the tree"));
    EXPECT_EQ(Tree()->toolTip(), QString());
    EXPECT_EQ(Control<QToolBar>(3142)->toolTip(), QString());
}

// The document asks for the strategy's nodes once per open: the pane's start fills them and
// clears the request; a start without it builds the folders only.
TEST_F(StrategyViewTest, TheTreeIsFilledOncePerOpen) {
    // Already 0 here, because the fixture's OnInitialUpdate used up the request.
    EXPECT_EQ(app.Document().GetTreeNeedsFilling(), 0);
    EXPECT_NE(Model().GetChildItem(Model().GetChartsFolder()), 0u);
    // A second pane on the same document, with no new request in between, stands for the start
    // without filling: its folders exist but have no children.
    NxStrategyView again(app.Document(), nullptr);
    again.OnInitialUpdate();
    NxStrategyTreeControl& tree = again.GetTree();
    ASSERT_NE(tree.GetChartsFolder(), 0u);
    EXPECT_EQ(tree.GetChildItem(tree.GetChartsFolder()), 0u);
    EXPECT_EQ(tree.GetChildItem(tree.GetVariableFolder(NxStrategyTreeControl::numericVariables)), 0u);
}

TEST_F(StrategyViewTest, SearchKeys) {
    // F3 without a search text goes to the search field.
    Tree()->setFocus();
    QTest::keyClick(Tree(), Qt::Key_F3);
    EXPECT_TRUE(Combo()->hasFocus());

    // Enter searches down and keeps the text first in the history.
    Combo()->setEditText("Pair");
    QTest::keyClick(Combo(), Qt::Key_Return);
    // Enter is checked only after a turn of the event loop, while the F3 presses below are checked
    // straight after the key.
    QApplication::processEvents();
    EXPECT_EQ(Selected(), "Pair");
    EXPECT_TRUE(Tree()->hasFocus());
    EXPECT_EQ(view->GetFindHistory().front(), "Pair");
    // The search text is still Pair and the search goes on from the selected node, so it leaves
    // Pair for the next match, Pair4.
    QTest::keyClick(Tree(), Qt::Key_F3);
    EXPECT_EQ(Selected(), "Pair4");
    // Shift+F3 goes back up.
    QTest::keyClick(Tree(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), "Pair");

    // No match: the selection stays, the tree has the focus.
    Combo()->setEditText("Nowhere");
    Combo()->setFocus();
    QTest::keyClick(Combo(), Qt::Key_F3);
    EXPECT_EQ(Selected(), "Pair");
    EXPECT_TRUE(Tree()->hasFocus());
    // A search without a match still puts its text first. Pair was searched three times but stands
    // there once.
    EXPECT_EQ(view->GetFindHistory(), (std::vector<NxLumenString>{"Nowhere", "Pair", "Level", "Pump"}));
}

// The search field, a pane outside the dialogs, refuses a character outside the code page where
// it is typed, with the balloon; a search text holding one anyway (set by code) is named when the
// search runs, which then finds nothing and keeps the history as it was.
TEST_F(StrategyViewTest, TheSearchFieldKeepsToTheCodePage) {
    using namespace code_page_test;
    Combo()->setFocus();
    Combo()->setEditText(QStringLiteral("Pa"));
    // The refused character leaves the text as it was, so the field still reads Pa.
    TypeText(Combo(), kTypedOutside);
    EXPECT_EQ(Combo()->currentText(), "Pa");
    EXPECT_TRUE(BalloonNames("2264")) << GetBalloonMessage();
    WritePicture(view.get(), "StrategyView_CharacterOutsideTheCodePage", CurrentBalloon());
    // Removes the first balloon, so that the check after the search can only be met by a new one.
    delete CurrentBalloon();

    // A known selection that does not match the search text: if the search ran after all, Plant
    // would no longer be selected.
    Model().SelectItem(Model().GetRoot());
    ASSERT_EQ(Selected(), "Plant");
    // Setting the text from code gets past the check made while typing, which leaves the one made
    // when the search runs.
    Combo()->setEditText(QString::fromUtf8("Pair\u2264"));
    QTest::keyClick(Combo(), Qt::Key_F3);
    EXPECT_TRUE(BalloonNames("2264")) << GetBalloonMessage();
    EXPECT_EQ(Selected(), "Plant");
    // Unlike Nowhere in the test above, which was searched and not found, this text does not enter
    // the history.
    EXPECT_EQ(view->GetFindHistory(), (std::vector<NxLumenString>{"Level", "Pump"}));
}

TEST_F(StrategyViewTest, SpaceTypesAnUnderscoreAndTabReachesTheSearchField) {
    Tree()->setFocus();
    QTest::keyClick(Tree(), Qt::Key_Tab);
    EXPECT_TRUE(Combo()->hasFocus());
    Combo()->setEditText(QString());
    QTest::keyClicks(Combo(), "Tank");
    QTest::keyClick(Combo(), Qt::Key_Space);
    // The events run so that the underscore is in the field before the 1 is typed; the expected
    // Tank_1 depends on that order.
    QApplication::processEvents();
    QTest::keyClicks(Combo(), "1");
    EXPECT_EQ(Combo()->currentText(), QStringLiteral("Tank_1"));
}

TEST_F(StrategyViewTest, SearchRowIsAtMost500PixelsWide) {
    // The search row is the widget that holds the combo box.
    QWidget* row = Combo()->parentWidget();
    view->resize(900, 400);
    QApplication::processEvents();
    // In a pane 900 wide the row stops at 500 and stays aligned with the tree's left edge; at 300
    // it is as wide as the tree.
    EXPECT_EQ(row->width(), 500);
    EXPECT_EQ(row->x(), Tree()->x());
    view->resize(300, 400);
    QApplication::processEvents();
    EXPECT_EQ(row->width(), Tree()->width());
}

TEST_F(StrategyViewTest, DoubleClickNeitherExpandsNorCollapses) {
    const QModelIndex charts = Model().IndexOf(Model().GetChartsFolder());
    Tree()->scrollTo(charts);
    const QRect rect = Tree()->visualRect(charts);
    // An invalid rectangle would send the double click somewhere other than the folder, and the
    // test would pass without testing anything.
    ASSERT_TRUE(rect.isValid());
    // The state is compared with itself, so the test holds whether the folder starts open or
    // closed.
    const bool expanded = Tree()->isExpanded(charts);
    QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(Tree()->isExpanded(charts), expanded);
}

TEST_F(StrategyViewTest, ExpandingAClosedChartOpensAndClosesItsDocument) {
    // The charts folder is opened first, then each chart below it in sibling order; the walk ends
    // at handle 0.
    const NxTreeHandle charts = Model().GetChartsFolder();
    Tree()->expand(Model().IndexOf(charts));
    for (NxTreeHandle chart = Model().GetChildItem(charts); chart; chart = Model().GetNextSiblingItem(chart))
        Tree()->expand(Model().IndexOf(chart));
    // Powerup's document is opened once for the expansion and closed again. Mixer's is neither
    // opened nor closed, since closing it would take away a document that was in use before.
    EXPECT_EQ(app.Document().m_Opened, std::vector<int>{kPowerup}); // Mixer's document is open
    EXPECT_EQ(app.Document().m_Closed, std::vector<int>{kPowerup});
}

TEST_F(StrategyViewTest, CaptionFollowsModeAndModifiedFlag) {
    EXPECT_EQ(view->Caption(), "Zel Control Ondel - Plant");
    app.Document().SetMode(1);
    app.Document().SetModifiedFlag(1);
    // The update is called directly, with no sender and no hint, and must pass the caption on to
    // the main window.
    view->OnUpdate(nullptr, 0, nullptr);
    EXPECT_EQ(app.m_Hooks.m_Titles.back(), "Zel Control Ondel - Plant [DEBUG] *");
}

// A save or a mode change need not repaint the pane: the main window's title follows each at once.
TEST_F(StrategyViewTest, TitleFollowsEachChangeWithoutARepaint) {
    // The steps build on each other, as the document is not reset between them: debug has no star
    // only because saved cleared the flag just before.
    struct Step {
        const char* name;
        std::function<void(CStrategyDoc&)> change;
        const char* title;
    };
    const Step steps[] = {
        {"changed", [](CStrategyDoc& d) { d.SetModifiedFlag(1); }, "Zel Control Ondel - Plant *"},
        {"saved", [](CStrategyDoc& d) { d.SetModifiedFlag(0); }, "Zel Control Ondel - Plant"},
        {"debug", [](CStrategyDoc& d) { d.SetMode(1); }, "Zel Control Ondel - Plant [DEBUG]"},
        {"online", [](CStrategyDoc& d) { d.SetMode(2); }, "Zel Control Ondel - Plant"},
        {"debugAgain", [](CStrategyDoc& d) { d.SetMode(1); }, "Zel Control Ondel - Plant [DEBUG]"},
        {"configure", [](CStrategyDoc& d) { d.SetMode(0); }, "Zel Control Ondel - Plant"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(app.Document());
        // back() on an empty vector is undefined, so a missing title has to end the test here.
        ASSERT_FALSE(app.m_Hooks.m_Titles.empty());
        // Each title differs from the one before it, so a step that sent no new title would fail
        // on the stale one.
        EXPECT_EQ(app.m_Hooks.m_Titles.back(), step.title);
    }
}

TEST_F(StrategyViewTest, CtrlRInConfigureSavesAllAndRegenerates) {
    // In debug the keys must do nothing. Setting the mode itself records no command, so the list
    // stays empty until the second press.
    app.SetMode(1);
    QTest::keyClick(Tree(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(app.m_Commands.empty());
    app.SetMode(0);
    QTest::keyClick(Tree(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(app.m_Commands, std::vector<std::string>{"save all"});
}

TEST_F(StrategyViewTest, TaskStatusFromTheDebuggerThread) {
    // Outside Debug mode only the flag is set again.
    view->m_bTaskStatusWanted = 0;
    // join() guarantees that the event is queued before the next line delivers it, on the test's
    // own thread. A first argument of 1 reports an abort; 0 carries a status in the second
    // argument.
    std::thread([&] { NxPostDebugEvent(view.get(), WM_DEBUG_TASK_STATUS, 1, 0); }).join();
    QApplication::sendPostedEvents(view.get());
    EXPECT_EQ(view->m_bTaskStatusWanted, 1);
    // The status was an abort, but outside debug it must not ask for a change of mode.
    EXPECT_TRUE(app.m_Commands.empty());

    // In Debug mode a status is kept; an abort leaves Debug mode.
    app.Document().SetMode(1);
    view->m_bTaskStatusWanted = 0;
    std::thread([&] { NxPostDebugEvent(view.get(), WM_DEBUG_TASK_STATUS, 0, 5); }).join();
    QApplication::sendPostedEvents(view.get());
    // The 5 posted as the second argument arrives in the document as the running state.
    EXPECT_EQ(app.Document().GetStrategyRunning(), 5);
    EXPECT_EQ(view->m_bTaskStatusWanted, 1);
    std::thread([&] { NxPostDebugEvent(view.get(), WM_DEBUG_TASK_STATUS, 1, 0); }).join();
    QApplication::sendPostedEvents(view.get());
    // The abort asks for configure mode through the app's command, which PaneApp records.
    EXPECT_EQ(app.m_Commands, std::vector<std::string>{"configure"});

    // A pane destroyed with statuses waiting frees them, and the document forgets it.
    std::thread([&] {
        for (int i = 0; i < 3; ++i)
            NxPostDebugEvent(view.get(), WM_DEBUG_TASK_STATUS, 0, i);
    }).join();
    // The three statuses are still queued for the pane when it goes.
    view.reset();
    // Runs whatever is left in the queue: an event still aimed at the destroyed pane would show up
    // here.
    QApplication::sendPostedEvents();
    EXPECT_EQ(app.Document().GetStrategyView(), nullptr);
    EXPECT_EQ(app.Document().GetStrategyTree(), nullptr);
    // Still the single configure from before, so none of the waiting statuses led to a command.
    EXPECT_EQ(app.m_Commands.size(), 1U);
}

} // namespace
