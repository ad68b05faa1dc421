// Every command of the main window as its QAction shows it, in each state of the program with
// the program's own windows installed, against the table in data/commands/enabling.txt; a command
// whose window is not provided; the menu bar of each state and its mnemonics. The time of an
// update pass with many charts open is CommandUpdateBench's.

#include "NxTestPaths.h"
#include "app/NxProgramSetup.h"
#include "strategy/StrategyLifecycleTestSupport.h"
#include "ui/controls/DialogTestSupport.h"

#include "fakes/NxTestDocumentFrame.h"
#include "ui/frame/CMainFrame.h"
#include "ui/frame/NxCommandActions.h"
#include "ui/frame/NxCommandCatalogue.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

namespace {

// The active document window is the one the test names.
class EnablingApp : public lifecycle_test::LifecycleApp {
public:
    // The active frame comes from m_window, so a test switches it by calling Activate and needs no
    // real window focus.
    NxFrame* GetActiveFrame() const override { return m_window.Frame(); }
    void Activate(NxDocument* document) { m_window.Activate(document); }
    NxTestActiveWindow m_window;
};

// "-" disabled, "E" enabled, then "c" for a check mark and "r" for a radio mark.
std::string StateCode(const QAction& action) {
    // The radio property is looked at before the check state and alone adds the "r". An enabled,
    // checked action gives "Ec", the same action with the radio property "Er", and a disabled
    // unchecked one just "-".
    std::string code = action.isEnabled() ? "E" : "-";
    if (action.property(NxCommandActions::kRadioProperty).toBool())
        code += "r";
    else if (action.isCheckable() && action.isChecked())
        code += "c";
    return code;
}

// The order is that of the table's code columns: a state's index here is both the test parameter
// and the index into a row's codes. The names also select the branch in Enter and key the table's
// text lines.
const char* const kStates[] = {"nodoc", "configure", "debug", "online", "chart", "subroutine"};

struct Expected {
    // Position in the vector is the index in kStates.
    std::map<uint32_t, std::vector<std::string>> codes; // id -> a code per state
    // Sparse: holds just the id and state pairs for which the table gives a text.
    std::map<std::pair<uint32_t, std::string>, std::string> texts;
};

// Two kinds of line are told apart by their first word: "text" lines fill texts, the others fill
// codes. A file that cannot be opened gives empty maps, which the caller has to check.
Expected ReadTable() {
    Expected expected;
    std::ifstream file(NxTestDataDir() + "/commands/enabling.txt");
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "text") {
            uint32_t id = 0;
            std::string state;
            fields >> id >> state;
            std::string rest;
            std::getline(fields, rest);
            const size_t open = rest.find('"');
            // Cuts from the first quote to the last, so a text may hold spaces and quotes of its
            // own. With rest = ` "New &Chart"`, open is 1 and the last quote is at 12, so 10
            // characters are taken from position 2.
            expected.texts[{id, state}] = rest.substr(open + 1, rest.rfind('"') - open - 1);
            continue;
        }
        // The first word must be a number here, since std::stoul throws on one it cannot convert.
        // A second line with the same id would append its codes to the first line's and shift
        // nothing before them.
        std::vector<std::string>& codes = expected.codes[static_cast<uint32_t>(std::stoul(first))];
        std::string code;
        while (fields >> code)
            codes.push_back(code);
    }
    return expected;
}

class CommandEnablingTest : public ::testing::Test {
protected:
    // The order matters: Qt needs its application object before the main frame, a widget, is made,
    // and the configuration directory has to point at the test's own temporary one before the
    // setup and the frame are built.
    void SetUp() override {
        DialogTestApp();
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        // The windows the program installs; messages and file dialogs stay scripted.
        m_setup = std::make_unique<NxProgramSetup>(app, NxProgramSetup::windows);
        m_frame = std::make_unique<CMainFrame>();
        for (const NxCommandInfo& info : NxCommandInfos())
            m_frame->GetCommands().Action(info.id);
    }
    // Runs before the fixture's members are destroyed, so no document is still named as active
    // while the frame and the program go.
    void TearDown() override { app.Activate(nullptr); }

    std::string Path(const std::string& name) const {
        return QDir(m_dir.path()).filePath(QString::fromStdString(name)).toStdString();
    }
    CStrategyDoc* CreateStrategy() {
        // Queued ahead of the open call, which takes its file name from the scripted dialog.
        app.m_Dialogs.QueueOpenAnswer({Path("Tank.idb")});
        auto* document =
            dynamic_cast<CStrategyDoc*>(app.GetStrategyTemplate().OpenDocumentFile(std::string(), false));
        // The cast also gives null when no document was opened; the null is handed on for Enter to
        // assert.
        if (document)
            document->OnFileSaveStrategy();
        return document;
    }
    // Puts the program into a state of the table.
    void Enter(const std::string& state) {
        // SetUp alone already gives this state: a main frame with no strategy.
        if (state == "nodoc")
            return;
        m_strategy = CreateStrategy();
        ASSERT_NE(m_strategy, nullptr);
        // "chart" and "subroutine" fall through to 0, so they are Configure mode with another
        // document active. Program and strategy each keep a mode and are given the same one.
        const int mode = state == "debug" ? 1 : state == "online" ? 2 : 0;
        app.SetMode(mode);
        m_strategy->SetMode(mode);
        if (state == "chart") {
            // A modified chart of a strategy with redundant controllers (the sync tool's feature).
            m_strategy->AddFeatureFlags(0x40);
            // The template takes ownership of the document; the returned pointer only borrows it.
            NxDocument* chart = app.GetChartTemplate()->AddDocument(std::make_unique<CChartDoc>(3));
            chart->SetTitle("Main*");
            app.Activate(chart);
        }
        if (state == "subroutine") {
            NxDocument* subroutine = app.GetSubroutineTemplate().AddDocument(std::make_unique<CSubroutineDoc>(-5));
            subroutine->SetTitle("Sub1");
            app.Activate(subroutine);
        }
    }

    // Members are destroyed in reverse order: the frame and the setup, which was given app, go
    // before app, and the temporary directory goes last.
    QTemporaryDir m_dir;
    EnablingApp app;
    std::unique_ptr<NxProgramSetup> m_setup;
    std::unique_ptr<CMainFrame> m_frame;
    // Not owned; stays null in the "nodoc" state.
    CStrategyDoc* m_strategy = nullptr;
};

// One state per run: each starts from a fresh program, as the table's columns do.
class CommandEnablingStateTest : public CommandEnablingTest, public ::testing::WithParamInterface<int> {};

TEST_P(CommandEnablingStateTest, EveryActionMatchesTheTable) {
    const int column = GetParam();
    const std::string state = kStates[column];
    Enter(state);
    // The menu bar is brought in line with the mode first, then the update pass refreshes the
    // actions; StateCode reads what that pass left in them.
    m_frame->OnUpdateFrameMenu();
    m_frame->GetCommands().UpdateAll();

    const Expected expected = ReadTable();
    // Stops here on an unreadable table instead of reporting a missing row for each command.
    ASSERT_FALSE(expected.codes.empty()) << "the enabling table could not be read";
    std::ostringstream actualColumn;
    for (const auto& [id, action] : m_frame->GetCommands().Actions()) {
        const std::string actual = StateCode(*action);
        actualColumn << id << ' ' << actual << '\n';
        const auto row = expected.codes.find(id);
        // A row that is too short counts as missing: column 4 needs at least five codes.
        if (row == expected.codes.end() || row->second.size() <= static_cast<size_t>(column)) {
            ADD_FAILURE() << "command " << id << " has no row in the table";
            continue;
        }
        EXPECT_EQ(actual, row->second[static_cast<size_t>(column)]) << "command " << id << " in state " << state;
        // Commands without a text line for this state have only their code compared.
        if (const auto text = expected.texts.find({id, state}); text != expected.texts.end()) {
            EXPECT_EQ(action->text().toStdString(), text->second) << "text of " << id << " in state " << state;
        }
    }
    if (HasFailure())
        std::cerr << "Actual states of " << state << ":\n" << actualColumn.str();
    if (state != "nodoc")
        WriteSnapshot(m_frame.get(), ("CMainFrame_commands_" + state).c_str());
}

// The range excludes 6, so it gives the indexes 0 to 5 of kStates; a new state needs a wider range
// and a further code in each row. The state names become test names, where GoogleTest accepts only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(States, CommandEnablingStateTest, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kStates[info.param]); });

// Chart windows whose Name Flowchart dialog exists (the operation New Chart needs).
class NamingChartHooks : public ChartUiHooks {
public:
    bool Provides(ChartUiOperation operation) const override {
        return operation == ChartUiOperation::EditFlowchartName;
    }
    // Needed only as an override: the test asks whether the command is enabled and doesn't run it.
    int EditFlowchartName(int, NxLumenString&, NxLumenString&) override { return 0; }
};

TEST_F(CommandEnablingTest, ACommandIsOfferedByItsRuleOnlyOnceItsWindowIsProvided) {
    constexpr uint32_t kNewChart = 32771;
    Enter("configure");
    // Routes a fresh NxCmdUI for each mode, so no result carries over from the one before. Setting
    // the mode first also makes a second call independent of the mode 2 in which the first one
    // ended.
    const auto enabledInModes = [this] {
        std::vector<bool> enabled;
        for (int mode : {0, 1, 2}) {
            app.SetMode(mode);
            NxCmdUI ui(kNewChart);
            app.RouteUpdate(ui);
            enabled.push_back(ui.m_bEnabled);
        }
        return enabled;
    };
    // Replaces the hooks installed in SetUp with the base class, which doesn't provide the dialog.
    app.GetUiHooks().SetCharts(std::make_unique<ChartUiHooks>());
    EXPECT_EQ(enabledInModes(), (std::vector<bool>{false, false, false})) << "no Name Flowchart dialog";
    app.GetUiHooks().SetCharts(std::make_unique<NamingChartHooks>());
    EXPECT_EQ(enabledInModes(), (std::vector<bool>{true, true, false})) << "the rule: open and not Online";
}

TEST_F(CommandEnablingTest, TheMenuBarFollowsTheStrategyAndItsMode) {
    // Reads the bar anew at each call, so it follows every change made by OnUpdateFrameMenu.
    const auto titles = [&] {
        std::vector<std::string> result;
        for (QAction* action : m_frame->menuBar()->actions())
            result.push_back(action->text().toStdString());
        return result;
    };
    m_frame->OnUpdateFrameMenu();
    EXPECT_EQ(m_frame->GetMenuBarId(), 128);
    EXPECT_EQ(titles(), (std::vector<std::string>{"&File", "&View", "&Subroutine", "&Configure", "&Tools", "&Help"}));
    Enter("configure");
    // The last row repeats the first to show that the Configure bar comes back after Online.
    const struct {
        int mode;
        int menuId;
        const char* popup; // a popup only this bar has
    } cases[] = {{0, 129, "Co&mpile"}, {1, 137, "&Watch"}, {2, 165, "Co&ntrol Engine"}, {0, 129, "Co&mpile"}};
    for (const auto& c : cases) {
        app.SetMode(c.mode);
        m_frame->OnUpdateFrameMenu();
        EXPECT_EQ(m_frame->GetMenuBarId(), c.menuId);
        const std::vector<std::string> bar = titles();
        EXPECT_NE(std::find(bar.begin(), bar.end(), c.popup), bar.end()) << c.menuId;
        EXPECT_EQ(&m_frame->GetToolsMenu() != nullptr, true);
    }
    // The user tools and the recent strategies stay in their menus.
    EXPECT_EQ(m_frame->GetToolsMenu().actions().front()->text(), "&Customize...");
}

// The mnemonic letter of a menu text ("Co&mpile" m), lower case; 0 when it has none.
char Mnemonic(const QString& text) {
    // Stops one short of the end, so a final lone "&" counts as no mnemonic.
    for (qsizetype at = 0; at + 1 < text.size(); ++at) {
        if (text[at] != QLatin1Char('&'))
            continue;
        if (text[at + 1] != QLatin1Char('&'))
            return static_cast<char>(text[at + 1].toLower().toLatin1());
        // "&&" is how Qt writes a literal ampersand. Both characters are passed over, so "Save &&
        // E&xit" gives x.
        ++at;
    }
    return 0;
}

// Every letter is used once among the items of the menu (and of each of its popups).
void ExpectUniqueMnemonics(const QList<QAction*>& items, const std::string& where) {
    // One map for each menu level: a popup's items may reuse a letter of the bar, but not one of
    // their own neighbours.
    std::map<char, QString> letters;
    for (QAction* item : items) {
        if (item->isSeparator())
            continue;
        if (const char letter = Mnemonic(item->text())) {
            // emplace keeps the first holder when the letter is taken, so the message can name
            // both items.
            const auto [taken, added] = letters.emplace(letter, item->text());
            EXPECT_TRUE(added) << where << ": \"" << item->text().toStdString() << "\" and \""
                               << taken->second.toStdString() << "\" share Alt+" << letter;
        }
        if (QMenu* popup = item->menu())
            ExpectUniqueMnemonics(popup->actions(), where + " > " + item->text().toStdString());
    }
}

// Bar 128 is checked before Enter, because it is the one shown without a strategy.
TEST_F(CommandEnablingTest, EachMenuBarAndMenuUsesAMnemonicOnce) {
    m_frame->OnUpdateFrameMenu();
    ExpectUniqueMnemonics(m_frame->menuBar()->actions(), "menu bar 128");
    Enter("configure");
    for (int mode : {0, 1, 2}) {
        app.SetMode(mode);
        m_frame->OnUpdateFrameMenu();
        ExpectUniqueMnemonics(m_frame->menuBar()->actions(),
                              "menu bar " + std::to_string(m_frame->GetMenuBarId()));
    }
}

TEST_F(CommandEnablingTest, AcceleratorsReachTheirCommands) {
    const std::map<std::string, uint32_t> accelerators = {
        {"Ctrl+N", 57600}, {"Ctrl+O", 57601}, {"Ctrl+S", 32782}, {"Ctrl+F", 32854}, {"Ctrl+H", 32974},
        {"Ctrl+B", 32825}, {"Ctrl+R", 33133}, {"F5", 32817},     {"F3", 32818},     {"F1", 32958},
        {"F7", 32819},     {"F8", 32824},     {"F10", 33094},    {"F11", 33093},    {"Shift+F11", 33095},
    };
    for (const auto& [keys, id] : accelerators) {
        // Collects all actions with the shortcut, so the comparison fails both when none has it
        // and when a second one shares it.
        std::vector<uint32_t> holders;
        for (const auto& [actionId, action] : m_frame->GetCommands().Actions())
            if (action->shortcut() == QKeySequence(QString::fromStdString(keys)))
                holders.push_back(actionId);
        EXPECT_EQ(holders, std::vector<uint32_t>{id}) << keys;
    }
}

} // namespace
