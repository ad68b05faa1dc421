// The workspace tree's commands: the popup of each kind and mode, Set Active, what Add,
// Configure, activation and Modify open for each kind and mode (recorded by the hooks), Delete,
// the drag payload and Watch, the tag database files and Find.

#include "StrategyTreeCommandSupport.h"
#include "application/NxStrategyReports.h"

#include "application/NxFindWindowSeam.h"
#include "core/NxCommandIds.h"
#include "fakes/ScriptedFileDialogService.h"
#include "io/NxIoUnitKinds.h"
#include "items/NxDeletedItemList.h"
#include "items/NxPublicAccessRepresentation.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "platform/strings/NxStrings.h"
#include "ui/hooks/QtStrategyUiHooks.h"
#include "ui/iounits/NxDlgConfigureER.h"
#include "ui/tree/NxStrategyTreeMenus.h"
#include "ui/watch/NxStrategyItemPayload.h"

#include <QDialog>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTreeView>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace tree_test;
using namespace NxCommandId;
using namespace NxTreePopupIndex;

// The mode numbers that SetMode and NxChooseTreePopup take. They return in the calls the document
// records: "mode 0" is a change to Configure and "mode 1" a change to Debug.
constexpr int kConfigure = 0;
constexpr int kDebug = 1;
constexpr int kOnline = 2;

// Builds a type mask with bits only in word 3, counting the five words from 0. W3(0x8) is the mask
// of the variable Count and W3(0x80000000) that of Ptr, which the recorded editor calls print in
// hex as kinds=8 and kinds=80000000.
NxTypeMask W3(uint32_t bits) {
    return NxTypeMask(0, 0, 0, bits, 0);
}

// ---- Popups ----

TEST(TreeMenus, PopupAndGrayedEntriesByKindAndMode) {
    struct Row {
        const char* name;
        int kind;
        int mode;
        NxTreeMenuFacts facts;
        int popup;
        std::vector<uint32_t> grayed;
    };
    // Rows written with {} pass default facts. The three objects here change those defaults: one
    // flag for the Powerup chart, two for the filled lists and one for the active engine.
    NxTreeMenuFacts powerup;
    powerup.powerupChart = true;
    NxTreeMenuFacts lists;
    lists.hasVariables = true;
    lists.hasIoUnits = true;
    NxTreeMenuFacts active;
    active.activeEngine = true;
    // The same kind can get another popup in another mode: kind 28 gives kVariableFolder in
    // Configure, kSpecificItems in Online and, like the other folders here, nothing in Debug. The
    // facts mostly change the grayed entries. With lists set, kind 28 loses the gray on the CSV
    // export but keeps it on Add and Delete, while kind 37 has nothing grayed any more. The
    // Powerup chart differs from another chart by having Delete grayed too.
    const Row rows[] = {
        {"engines folder", 1, kConfigure, {}, kControllerFolder, {kTreeConfigure, kTreeDelete}},
        {"engine", 2, kConfigure, {}, kSpecificController, {}},
        {"Powerup chart", 23, kConfigure, powerup, kSpecificChart, {kTreeNewChart, kTreeDeleteChart}},
        {"other chart", 23, kConfigure, {}, kSpecificChart, {kTreeNewChart}},
        {"charts folder", 22, kConfigure, {}, kCharts, {kTreeDeleteChart}},
        {"Variables folder, no lists",
         28,
         kConfigure,
         {},
         kVariableFolder,
         {kTreeAdd, kTreeDelete, kExportVariablesCsv}},
        {"Variables folder, lists", 28, kConfigure, lists, kVariableFolder, {kTreeAdd, kTreeDelete}},
        {"numeric folder", 29, kConfigure, {}, kFolderItems, {kTreeDelete}},
        {"subroutine folder", 8, kConfigure, {}, kFolderItems, {kTreeDelete}},
        {"a variable", 30, kConfigure, {}, kSpecificItems, {}},
        {"units folder, no units", 37, kConfigure, {}, kIoUnitFolder, {kTreeExportTagDatabase}},
        {"units folder, units", 37, kConfigure, lists, kIoUnitFolder, {}},
        {"a unit", 38, kConfigure, {}, kSpecificIoUnit, {}},
        {"included subroutine", 4, kConfigure, {}, kNone, {}},
        {"root", 0, kConfigure, {}, kNone, {}},
        {"no kind", -2, kConfigure, {}, kNone, {}},
        {"Online numeric folder", 29, kOnline, {}, kFolderItems, {kTreeAdd, kTreeDelete}},
        {"Online Variables folder", 28, kOnline, {}, kSpecificItems, {kTreeDelete}},
        {"Online subroutine folder", 8, kOnline, {}, kSpecificItems, {kTreeDelete}},
        {"Online chart",
         23,
         kOnline,
         {},
         kSpecificChart,
         {kTreeNewChart, kTreeDeleteChart, kTreeImportChart, kTreeExportChart}},
        {"Online engine", 2, kOnline, {}, kSpecificController, {}},
        {"Debug active engine", 2, kDebug, active, kControllerDebug, {kTreeSetActive}},
        {"Debug other engine", 2, kDebug, {}, kControllerDebug, {kInspectControlEngine, kEngineMessages}},
        {"Debug chart", 23, kDebug, {}, kChartDebug, {}},
        {"Debug charts folder", 22, kDebug, {}, kNone, {}},
        {"Debug variable", 30, kDebug, {}, kWatch, {}},
        {"Debug point", 40, kDebug, {}, kWatch, {}},
        {"Debug folder", 29, kDebug, {}, kNone, {}},
        {"Debug subroutine variable", 9, kDebug, {}, kNone, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The choice depends on the three arguments alone, so these rows need neither a tree nor a
        // document.
        const NxTreePopupChoice choice = NxChooseTreePopup(row.kind, row.mode, row.facts);
        EXPECT_EQ(choice.popup, row.popup);
        // Vectors compare element by element, so the grayed commands must also come in the order
        // the row lists them.
        EXPECT_EQ(choice.grayed, row.grayed);
    }
}

// ---- The tree's commands ----

class TreeCommandsTest : public ::testing::Test {
protected:
    // The order matters: the strategy's items are stored before the tree is built and filled from
    // them, and the tree is attached to the document before either step. The check uses EXPECT
    // because a fatal ASSERT returns from its function, which gtest does not support in a
    // constructor. Tests start in Configure mode.
    TreeCommandsTest() {
        DialogTestApp();
        StoreStrategy(app);
        app.Document().SetStrategyTree(&tree);
        EXPECT_TRUE(tree.BuildRootAndTopFolders());
        tree.FillOnOpen();
        app.SetMode(kConfigure);
    }
    // The tree is declared after app and therefore destroyed before it. Detaching it here keeps
    // the document from holding a pointer to a tree that is gone.
    ~TreeCommandsTest() override { app.Document().SetStrategyTree(nullptr); }

    // Looks a node up by its text. Texts such as "Modules and Points" or "Numeric Variables" can
    // occur under several parents, so callers pass the parent in below; Unit and Filler do this
    // for the units folder and the subroutines folder.
    NxTreeHandle Node(const std::string& text, NxTreeHandle below = 0) { return FindNode(tree, text, below); }
    NxTreeHandle Unit(const char* name) { return Node(name, tree.GetUnitsFolder()); }
    NxTreeHandle Filler() { return Node("Filler", tree.GetSubroutinesFolder()); }
    std::vector<std::string> Children(NxTreeHandle node) { return ChildTexts(tree, node); }
    // Selects the node and sends the command as a menu would, then returns a copy of what the
    // hooks recorded. The log is cleared after the mode is set, so it holds only what the command
    // did. OnCommand must return true even where a test expects an empty log: a command that does
    // nothing on a node still counts as handled.
    CallLog Run(NxTreeHandle node, uint32_t command, int mode = kConfigure) {
        app.SetMode(mode);
        app.log.clear();
        tree.SelectItem(node);
        EXPECT_TRUE(tree.OnCommand(command));
        return app.log;
    }
    // Hands the node straight to OnActivateItem without selecting it, unlike Run. A test that
    // looks at the selection afterwards has to set a known one first. The return value is dropped
    // here; the test of the charts folder calls OnActivateItem itself to check it.
    CallLog Activate(NxTreeHandle node, int mode = kConfigure) {
        app.SetMode(mode);
        app.log.clear();
        tree.OnActivateItem(node);
        return app.log;
    }
    NxControllerList& Engines() { return *app.Document().GetControllerList(); }
    // Returns an object owned by the caller, or null when no item has this id, mask and scope. The
    // defaults look in the strategy; a subroutine's variable needs the subroutine scope and its
    // id. Changes to the object reach the store only through UpdateItem, and an object fetched
    // earlier does not follow later changes.
    std::unique_ptr<NxLumenItem> Stored(int id, const NxTypeMask& mask, int kind = 0, int scopeId = -1) {
        std::unique_ptr<NxLumenItem> item;
        app.GetDataDude().FindItemById(item, id, mask, kind, scopeId);
        return item;
    }
    // Puts a module code in the module slot of the mixed unit's channel.
    void SetModuleOfChannel(int channel, uint32_t code) {
        std::unique_ptr<NxLumenItem> copy = Stored(kMixedUnit, NxIoUnitKinds::AllUnits());
        auto& unit = dynamic_cast<NxIoUnit&>(*copy);
        // The channel is first translated to the slot of its module, so other channels of that
        // module get the new code too. The cast to int keeps the bit pattern of codes such as
        // 0xF000002B, which are above the largest int.
        unit.SetModuleSlot(unit.GetModuleOfChannel(channel), W1(0x1), static_cast<int>(code));
        app.GetDataDude().UpdateItem(unit, &app.Document(), 0, 0, -1, 0, 0);
    }

    // Must stay declared before tree, which is constructed with a reference to app's document and
    // so has to be destroyed first.
    CommandTestApp app;
    NxStrategyTreeControl tree{app.Document()};
};

// ---- Set Active ----

TEST_F(TreeCommandsTest, SetActiveMovesTheEngineFirstAndNamesItInTheCaption) {
    // With the first engine active, the command has an engine to displace. The order Line1,
    // Office, Pair becomes Office, Line1, Pair: the chosen engine moves to the front and the
    // others keep their order.
    app.Document().SetActiveController(Engines().GetAt(0));
    Run(Node("Office"), kTreeSetActive);
    EXPECT_EQ(Children(tree.GetEnginesFolder()),
              (std::vector<std::string>{"Office", "\\\\10.0.0.5\\Line1", "Pair"}));
    // The document's list is reordered along with the nodes. Positions in the two must agree,
    // because tests here use index 0 for the engine of the first node.
    EXPECT_EQ(std::string(Engines().GetAt(0)->GetName()), "Office");
    EXPECT_EQ(app.Document().GetActiveController(), Engines().GetAt(0));
    EXPECT_EQ(std::string(tree.GetItemText(tree.GetEnginesFolder())), "Control Engines (Office)");
    EXPECT_EQ(tree.GetSelectedItem(), tree.GetChildItem(tree.GetEnginesFolder()));
    EXPECT_TRUE(app.Document().IsModified());
}

TEST_F(TreeCommandsTest, SetActiveOnTheFirstEngineChangesNothingButStillLeavesAndReentersDebug) {
    const std::string caption = tree.GetItemText(tree.GetEnginesFolder());
    for (int mode : {kConfigure, kDebug}) {
        SCOPED_TRACE(mode);
        app.Document().m_Calls.clear();
        Run(tree.GetChildItem(tree.GetEnginesFolder()), kTreeSetActive, mode);
        EXPECT_EQ(Children(tree.GetEnginesFolder()),
                  (std::vector<std::string>{"\\\\10.0.0.5\\Line1", "Office", "Pair"}));
        EXPECT_EQ(std::string(tree.GetItemText(tree.GetEnginesFolder())), caption);
        // What the command does in Debug: it leaves for mode 0 and enters mode 1 again. The
        // SetMode call in Run adds no entry of its own, or the list would start with another "mode
        // 1".
        const std::vector<std::string> leftAndEntered = {"mode 0", "mode 1"};
        EXPECT_EQ(app.Document().m_Calls, mode == kDebug ? leftAndEntered : std::vector<std::string>());
    }
    // Debug mode that cannot be entered again falls back to Configure mode.
    app.Document().m_Calls.clear();
    // From here on the document refuses mode changes. The single "mode 0" entry expected below
    // shows that no return to Debug was recorded, and the empty log that no dialog opened.
    app.Document().m_bRefuseModes = true;
    EXPECT_EQ(Run(Node("Pair"), kTreeSetActive, kDebug), CallLog{});
    EXPECT_EQ(app.Document().m_Calls, std::vector<std::string>{"mode 0"});
}

// What the Compile menu's download-file command asks the tree.
TEST_F(TreeCommandsTest, TheSelectedEngineIsTheEngineOfTheSelectedNodeOnly) {
    tree.SelectItem(Node("Office"));
    EXPECT_EQ(tree.GetSelectedEngine(), Engines().GetAt(1));
    tree.SelectItem(Node("Pair"));
    EXPECT_EQ(tree.GetSelectedEngine(), Engines().GetAt(2));
    // A folder, a variable and a chart. For these the answer is null and not some default engine,
    // so a caller has to handle null.
    for (NxTreeHandle other : {tree.GetEnginesFolder(), Node("Count"), Node("Powerup")}) {
        tree.SelectItem(other);
        EXPECT_EQ(tree.GetSelectedEngine(), nullptr) << std::string(tree.GetItemText(other));
    }
}

// ---- Add, Configure, activation ----

TEST_F(TreeCommandsTest, AddConfigureAndActivationOpenTheDialogOfTheKind) {
    struct Row {
        const char* name;
        std::function<NxTreeHandle()> node;
        // Selects the way in: add and configure go through Run with a tree command, activate goes
        // through Activate.
        enum { add, configure, activate } action;
        int mode;
        CallLog expected;
    };
    // Nodes are looked up when their row runs: a cancelled engine dialog rebuilds the engines.
    const auto numbers = [this] { return tree.GetVariableFolder(NxStrategyTreeControl::numericVariables); };
    const auto channels = [this] { return Node("Modules and Points", Unit("U1")); };
    // The inner lambda copies the pointer to the name, which stays valid because the names passed
    // in are string literals.
    const auto node = [this](const char* name) { return [this, name] { return Node(name); }; };
    const auto unit = [this](const char* name) { return [this, name] { return Unit(name); }; };
    const auto variables = [this] { return tree.GetVariablesFolder(); };
    // How to read the expected calls: -1 means that nothing is preselected or that no id applies,
    // and "-" that no engine or unit was passed. A folder passes the kinds it can hold, an item
    // its own id: configuring the table Names gives selected=10. Scope 0 is the strategy and scope
    // 3 a subroutine. For a subroutine, Add passes the document as doc=7, while activating Local
    // passes doc=-1. An empty list means that nothing may open.
    const Row rows[] = {
        {"Add on Variables", variables, Row::add, kConfigure, {}},
        {"Configure on Variables",
         variables,
         Row::configure,
         kConfigure,
         {"configure variables kinds=6038 selected=-1 scope=0 id=-1"}},
        {"Add on numeric variables",
         numbers,
         Row::add,
         kConfigure,
         {"edit variable add=1 id=-1 kinds=6038 scope=0 doc=-1"}},
        {"Configure on a string table",
         node("Names"),
         Row::configure,
         kConfigure,
         {"configure variables kinds=800 selected=10 scope=0 id=-1"}},
        {"Add on a subroutine folder",
         [this] { return Node("Numeric Variables", Filler()); },
         Row::add,
         kConfigure,
         {"edit variable add=1 id=-1 kinds=6038 scope=3 doc=7"}},
        {"Add on engines",
         [this] { return tree.GetEnginesFolder(); },
         Row::add,
         kConfigure,
         {"configure engines -"}},
        {"Configure on an engine", node("Office"), Row::configure, kConfigure, {"configure engines Office"}},
        {"Add on units",
         [this] { return tree.GetUnitsFolder(); },
         Row::add,
         kConfigure,
         {"edit unit add=1 -"}},
        {"Configure on a unit", unit("A1"), Row::configure, kConfigure, {"configure units selected=3"}},
        {"Configure on an older unit's point",
         node("DO1"),
         Row::configure,
         kConfigure,
         {"configure points unit=1 preselected=1"}},
        {"Add on an older unit's channels",
         channels,
         Row::add,
         kConfigure,
         {"configure points unit=1 preselected=-1"}},
        {"Configure on a module unit's point",
         node("AI2"),
         Row::configure,
         kConfigure,
         {"configure module points unit=2"}},
        {"Add on E/Rs",
         [this] { return Node("E/Rs", Unit("M1")); },
         Row::add,
         kConfigure,
         {"configure ers unit=2 selected=-1"}},
        {"Configure on an E/R", node("ER_C"), Row::configure, kConfigure, {"configure ers unit=2 selected=32"}},
        {"Configure on a PID loop",
         node("PID_Y"),
         Row::configure,
         kConfigure,
         {"configure pids unit=2 selected=41"}},
        {"Subroutines Included Add",
         [this] { return tree.GetSubroutinesFolder(); },
         Row::add,
         kConfigure,
         {}},
        {"activate a variable",
         node("Count"),
         Row::activate,
         kConfigure,
         {"edit variable add=0 id=1 kinds=8 scope=0 doc=-1"}},
        {"activate a variable in Debug", node("Count"), Row::activate, kDebug, {"inspect Count"}},
        {"activate a variable folder in Debug", numbers, Row::activate, kDebug, {}},
        {"activate a unit", unit("M1"), Row::activate, kOnline, {"edit unit add=0 M1"}},
        {"activate a unit in Debug", unit("M1"), Row::activate, kDebug, {"unit display M1 pages=0"}},
        {"activate E/Rs in Debug",
         [this] { return Node("E/Rs", Unit("M1")); },
         Row::activate,
         kDebug,
         {"unit display M1 pages=78"}},
        {"activate a point",
         node("DI0"),
         Row::activate,
         kConfigure,
         {"edit digital point add=0 unit=1 channel=0 id=10"}},
        {"activate an E/R", node("ER_B"), Row::activate, kConfigure, {"edit er unit=2 number=1"}},
        {"activate a PID loop", node("PID_Z"), Row::activate, kConfigure, {"edit pid unit=3 index=0"}},
        {"activate Charts", [this] { return tree.GetChartsFolder(); }, Row::activate, kConfigure, {}},
        {"activate Charts in Debug",
         [this] { return tree.GetChartsFolder(); },
         Row::activate,
         kDebug,
         {"chart status"}},
        {"activate units in Debug",
         [this] { return tree.GetUnitsFolder(); },
         Row::activate,
         kDebug,
         {"view units"}},
        {"activate a non-active engine in Debug", node("Office"), Row::activate, kDebug, {}},
        {"activate an engine", node("Pair"), Row::activate, kOnline, {"configure engines Pair"}},
        {"activate a subroutine variable",
         node("Local"),
         Row::activate,
         kConfigure,
         {"edit variable add=0 id=1 kinds=8 scope=3 doc=-1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Activation rows get kTreeConfigure here as well, but it is not used for them.
        const uint32_t command = row.action == Row::add ? kTreeAdd : kTreeConfigure;
        // Looked up before the row's mode is set, and used at once, so a rebuild by the previous
        // row cannot leave it stale.
        const NxTreeHandle at = row.node();
        EXPECT_EQ(row.action == Row::activate ? Activate(at, row.mode) : Run(at, command, row.mode),
                  row.expected);
    }
}

// The power module dialog refuses to open here (no module definitions are loaded) and says so;
// the mixed-I/O dialog opens with an empty list.
TEST_F(TreeCommandsTest, RemoteFamilyUnitsAndModuleChannelsOpenTheirModuleDialogs) {
    auto& messages = dynamic_cast<ScriptedMessageService&>(app.GetMessageService());
    const std::string refusal =
        "The power-monitoring module cannot be configured: its module definition (0x6000002A) is not loaded.";
    // A unit with id 9 that the sample strategy does not contain. It is stored first and then
    // inserted into the tree, so that a command on its node can find the item behind it.
    auto remote = MakeUnit<NxDigitalAnalogIoUnit>(W2(0, 5), 64, 4, 9, "R1");
    app.Store(*remote);
    tree.InsertStrategyItem(1, *remote, NxScopeStrategy, -1);
    // A handle of 0 means there is no such folder, and the command below would have nothing to act
    // on, so the test stops here.
    ASSERT_NE(tree.GetUnitFolders(9).channels, 0u);
    EXPECT_EQ(Run(tree.GetUnitFolders(9).channels, kTreeConfigure), CallLog{});
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{refusal});
    // The three codes go into the same slot one after the other. The first two end in a message,
    // the last one opens a dialog.
    for (uint32_t code : {0x6000002Au, 0x6000002Du, 0xF000002Bu}) {
        SCOPED_TRACE(code);
        SetModuleOfChannel(2, code);
        // Modify and activation must act alike on a module channel, so both run for each code.
        for (bool activate : {false, true}) {
            const size_t before = messages.Count();
            QString opened;
            // Armed before the command, because the dialog runs its own event loop inside Run or
            // Activate and the test would hang there until something closed it. The callback notes
            // the title and rejects the dialog. It is armed only for the code that opens one; for
            // the others it would be left waiting.
            if (code == 0xF000002Bu)
                WhenModal([&opened](QWidget* modal) {
                    opened = modal->windowTitle();
                    static_cast<QDialog*>(modal)->reject();
                });
            EXPECT_EQ(activate ? Activate(Node("AI2")) : Run(Node("AI2"), kTreeModify), CallLog{});
            if (code == 0xF000002Bu) {
                EXPECT_EQ(opened, "Configure Mixed I/O Module");
                EXPECT_EQ(messages.Count(), before);
            } else {
                EXPECT_EQ(messages.Count(), before + 1);
            }
        }
    }
}

TEST_F(TreeCommandsTest, ActivationOfTheChartsFolderInDebugOpensOneStatusWindowPerActivation) {
    // The return value tells whether the activation was taken: 0 in Configure, where the charts
    // folder opens nothing, and 1 in Debug.
    EXPECT_EQ(tree.OnActivateItem(tree.GetChartsFolder()), 0);
    app.SetMode(kDebug);
    app.log.clear();
    EXPECT_EQ(tree.OnActivateItem(tree.GetChartsFolder()), 1);
    EXPECT_EQ(tree.OnActivateItem(tree.GetChartsFolder()), 1);
    // Two entries for two activations: the tree asks for a new window each time and does not look
    // for one already open.
    EXPECT_EQ(app.log, (CallLog{"chart status", "chart status"}));
}

TEST_F(TreeCommandsTest, UnitsFolderInDebugWithoutUnitsAndClosedSubroutinesDoNothing) {
    // These are the units of the sample strategy. RemoveItem hands each removed item to the local
    // pointer, which frees it at the end of the pass.
    for (int id : {kDigitalUnit, kMixedUnit, kAnalogUnit, kBareUnit}) {
        std::unique_ptr<NxLumenItem> removed;
        app.GetDataDude().RemoveItem(removed, id, NxIoUnitKinds::AllUnits(), &app.Document(), 1, 0, -1);
    }
    // With units present, the same activation records "view units", as the table of activations
    // shows.
    EXPECT_EQ(Activate(tree.GetUnitsFolder(), kDebug), CallLog{});
    // The subroutine's node stays while its document closes.
    const NxTreeHandle local = Node("Local");
    auto& subroutines = *app.GetSubroutineDocTemplate();
    // The handle of Local was taken before this, because the node now has to be activated without
    // a document behind it. The item can no longer be looked up, so the activation must end
    // quietly in all three modes.
    subroutines.RemoveDocument(subroutines.GetDocuments().front());
    for (int mode : {kConfigure, kDebug, kOnline})
        EXPECT_EQ(Activate(local, mode), CallLog{}) << mode;
}

TEST_F(TreeCommandsTest, ARenamedVariableStaysSelectedInConfigureModeOnly) {
    // Makes the recorded variable editor rename the item it is given, as a user would before
    // pressing OK.
    app.variables.m_rename = "Zebra";
    const NxTreeHandle numbers = tree.GetVariableFolder(NxStrategyTreeControl::numericVariables);
    // A selection away from the variable, so that finding Zebra selected afterwards can only come
    // from the activation.
    tree.SelectItem(tree.GetRoot());
    Activate(Node("Count"));
    EXPECT_EQ(std::string(tree.GetItemText(tree.GetSelectedItem())), "Zebra");
    // The renamed node is still in the numeric folder, although its new name may have given it
    // another place there.
    EXPECT_EQ(tree.GetParentItem(tree.GetSelectedItem()), numbers);

    app.variables.m_rename = "Yak";
    tree.SelectItem(tree.GetRoot());
    Activate(Node("Batch"), kOnline);
    // In Online mode the rename leaves the selection alone, so the root chosen two lines earlier
    // is still selected.
    EXPECT_EQ(tree.GetSelectedItem(), tree.GetRoot());
}

TEST_F(TreeCommandsTest, TheRootAsksTheQaQuestionWithTheChordElseOpensTheOptions) {
    struct Row {
        const char* name;
        bool chord;
        // Used only in rows with the chord; the others ask no question.
        int answer;
        int mode;
        std::vector<std::string> calls;
    };
    // The chord is checked before the mode: in Debug the question is still asked, but the answer
    // No then opens nothing, whereas in Configure and Online it leads to the options.
    const Row rows[] = {
        {"no chord", false, IDYES, kConfigure, {"strategy options"}},
        {"chord, Yes", true, IDYES, kConfigure, {"QA report"}},
        {"chord, No", true, IDNO, kOnline, {"strategy options"}},
        {"Debug, no chord", false, IDYES, kDebug, {}},
        {"Debug, chord, No", true, IDNO, kDebug, {}},
    };
    // The QA report is recorded with the strategy's other calls.
    class RecordingReports : public NxStrategyReports {
    public:
        void WriteQaReport(CStrategyDoc& strategy) override {
            // The cast holds because the documents of this test application are TreeTestDoc
            // objects.
            static_cast<TreeTestDoc&>(strategy).m_Calls.push_back("QA report");
        }
    } reports;
    // Installs a pointer to a local object for the whole program, so it has to be taken out again
    // before the function ends. The checks in between use EXPECT, which does not return early, so
    // the last line is reached even when a row fails.
    NxStrategyReports::Install(&reports);
    auto& messages = static_cast<ScriptedMessageService&>(app.GetMessageService());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        app.strategy.m_bChord = row.chord;
        app.Document().m_Calls.clear();
        // Queued only when the question will be asked; an unused answer would be left for a later
        // row.
        if (row.chord)
            messages.QueueAnswer(row.answer);
        const size_t asked = messages.Count();
        Activate(tree.GetRoot(), row.mode);
        EXPECT_EQ(app.Document().m_Calls, row.calls);
        EXPECT_EQ(messages.Count() - asked, row.chord ? 1u : 0u);
    }
    NxStrategyReports::Install(nullptr);
}

// ---- Modify ----

TEST_F(TreeCommandsTest, ModifyEditsItemsByKindAndMode) {
    struct Row {
        const char* name;
        // Handles are taken once for the whole table, unlike in the table for Add and Configure.
        // This works as long as no row makes the tree rebuild its nodes.
        NxTreeHandle node;
        int mode;
        CallLog expected;
    };
    // Units, points, E/Rs and PID loops belong to Configure mode: the unit and the loop give
    // nothing in Online, the point nothing in Debug. Variables can be modified in the other modes
    // too. Modify is stricter here than activation, which opens the unit editor in Online as well.
    const Row rows[] = {
        {"a folder", tree.GetVariablesFolder(), kConfigure, {}},
        {"the root", tree.GetRoot(), kConfigure, {}},
        {"a chart", Node("Mixer"), kConfigure, {}},
        {"a unit", Unit("U1"), kConfigure, {"edit unit add=0 U1"}},
        {"a unit in Online", Unit("U1"), kOnline, {}},
        {"a point", Node("AI2"), kConfigure, {"edit analog point add=0 unit=2 channel=2 id=20"}},
        {"a point in Debug", Node("AI2"), kDebug, {}},
        {"an E/R", Node("ER_D"), kConfigure, {"edit er unit=3 number=0"}},
        {"a PID loop in Online", Node("PID_X"), kOnline, {}},
        {"a variable", Node("Totals"), kConfigure, {"edit variable add=0 id=9 kinds=10700 scope=0 doc=-1"}},
        {"a variable in Debug",
         Node("Ptr"),
         kDebug,
         {"edit variable add=0 id=7 kinds=80000000 scope=0 doc=-1"}},
        {"a subroutine variable",
         Node("LocalPtrs"),
         kOnline,
         {"edit variable add=0 id=2 kinds=80000000 scope=3 doc=7"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Run(row.node, kTreeModify, row.mode), row.expected);
    }
}

TEST_F(TreeCommandsTest, ModifyRenamesTheEngineNodeAndTheCaptionOfTheActiveOneOnly) {
    NxVintraController& line = *Engines().GetAt(0);
    NxVintraController& office = *Engines().GetAt(1);
    app.Document().SetActiveController(&line);
    // Set by hand to the name of the active engine, so the change to Line2 below can be told from
    // a caption that was already right.
    tree.SetItemText(tree.GetEnginesFolder(), "Control Engines (Line1)");
    // The debug hook gives the engine this name when its dialog is accepted. The node keeps the
    // address in front of the new name, while the folder caption shows the name alone.
    app.debug.m_rename = "Line2";
    Run(line.GetTreeItem(), kTreeModify);
    EXPECT_EQ(std::string(tree.GetItemText(line.GetTreeItem())), "\\\\10.0.0.5\\Line2");
    EXPECT_EQ(std::string(tree.GetItemText(tree.GetEnginesFolder())), "Control Engines (Line2)");

    app.debug.m_rename = "Desk";
    Run(office.GetTreeItem(), kTreeModify);
    EXPECT_EQ(std::string(tree.GetItemText(office.GetTreeItem())), "Desk"); // no address
    // Office is not the active engine, so the caption must still name Line2.
    EXPECT_EQ(std::string(tree.GetItemText(tree.GetEnginesFolder())), "Control Engines (Line2)");

    // Accepted without a change: still modified.
    app.Document().SetModifiedFlag(0);
    app.debug.m_rename = "Desk";
    Run(office.GetTreeItem(), kTreeModify);
    EXPECT_TRUE(app.Document().IsModified());
    app.Document().SetModifiedFlag(0);
    // With no new name the hook acts like a cancelled dialog, so the flag stays clear. In the step
    // before, the dialog was accepted with the name the engine already had, and that counted as a
    // change.
    app.debug.m_rename.clear();
    Run(office.GetTreeItem(), kTreeModify);
    EXPECT_FALSE(app.Document().IsModified());
}

// ---- Delete ----

TEST_F(TreeCommandsTest, DeleteChecksReferencesByKindAndOption) {
    struct Row {
        const char* name;
        const char* node;
        int id;
        NxTypeMask mask;
        // 0 looks in the strategy and 2 in the subroutine Filler; the scope id below follows from
        // it.
        int scopeKind;
        int references;
        // Goes into allowDeletingReferencedItems. At 1 it lifts the reference check for some kinds
        // only, as the rows show.
        int option;
        bool removed;
    };
    // The rows build on each other. The first stores two references on Count and is refused; the
    // second adds two more to the same item and, with the option at 1, deletes it all the same.
    // The option also lets a referenced point go, but an E/R and a subroutine variable are refused
    // in spite of it.
    const Row rows[] = {
        {"referenced variable, option 0", "Count", 1, W3(0x8), 0, 2, 0, false},
        {"referenced variable, option 1", "Count", 1, W3(0x8), 0, 2, 1, true},
        {"free string", "Message", 6, W3(0x40), 0, 0, 0, true},
        {"referenced point, option 1", "DI0", 10, DigitalInput(), 0, 1, 1, true},
        {"referenced E/R, option 1", "ER_A", 30, W1(0x78), 0, 1, 1, false},
        {"referenced subroutine variable, option 1", "Local", 1, W3(0x8), 2, 1, 1, false},
    };
    auto& messages = static_cast<ScriptedMessageService&>(app.GetMessageService());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int scopeId = row.scopeKind == 2 ? kFillerScope : -1;
        std::unique_ptr<NxLumenItem> item = Stored(row.id, row.mask, row.scopeKind, scopeId);
        ASSERT_TRUE(item);
        for (int k = 0; k < row.references; ++k)
            item->AddReference(-1);
        // Stores the added references; without this the delete would look at an item that has none
        // of them. It comes before the flags are cleared, so that only the delete can set them
        // again.
        app.GetDataDude().UpdateItem(*item, nullptr, 0, row.scopeKind, scopeId, 0, 0);
        app.GetStartupParameters().allowDeletingReferencedItems = row.option;
        app.Document().SetModifiedFlag(0);
        app.Document().SetNeedsCompile(0);
        const size_t shown = messages.Count();
        // Kept from before the delete, because IsItem below asks whether this very handle is still
        // alive.
        const NxTreeHandle node = Node(row.node);
        Run(node, kTreeDelete);
        EXPECT_EQ(Stored(row.id, row.mask, row.scopeKind, scopeId) == nullptr, row.removed);
        EXPECT_EQ(tree.IsItem(node), !row.removed);
        // A refusal shows exactly one message. A delete that goes through shows none, not even a
        // question.
        EXPECT_EQ(messages.Count() - shown, row.removed ? 0u : 1u);
        if (!row.removed) {
            EXPECT_EQ(messages.Last().text, NxStrings::Get(232));
        }
        // Only a delete in the strategy's own scope marks the strategy: true for Count with option
        // 1, Message and DI0, false for the refused rows.
        const bool strategyChanged = row.removed && row.scopeKind == 0;
        EXPECT_EQ(app.Document().IsModified() != 0, strategyChanged);
        EXPECT_EQ(app.Document().GetNeedsCompile() != 0, strategyChanged);
    }
}

TEST_F(TreeCommandsTest, DeletingASubroutineVariableMarksItsSubroutineAndLeavesTheStrategy) {
    CSubroutineDoc* filler = app.FindSubroutineDoc(kFillerScope);
    ASSERT_NE(filler, nullptr);
    // Both documents start unmarked, so the checks below show which of the two the delete has
    // touched.
    filler->SetModifiedFlag(0);
    filler->ClearNeedsToBeCompiled();
    app.Document().SetModifiedFlag(0);
    app.Document().SetNeedsCompile(0);
    Run(Node("Local"), kTreeDelete);
    EXPECT_EQ(Stored(1, W3(0x8), NxScopeSubroutine, kFillerScope), nullptr);
    EXPECT_NE(filler->IsModified(), 0);
    EXPECT_NE(filler->GetNeedsToBeCompiled(), 0);
    EXPECT_EQ(app.Document().IsModified(), 0);
    // Local and the strategy's Count share the id 1 and the mask W3(0x8). An entry here would
    // therefore read as if Count had been deleted.
    EXPECT_EQ(app.Document().GetDeletedItems().FindDeletedItem(W3(0x8), 1), nullptr);
}

TEST_F(TreeCommandsTest, DeletingAPidLoopReleasesItsUnitAndATableItsRepresentations) {
    std::unique_ptr<NxLumenItem> unitBefore = Stored(kAnalogUnit, NxIoUnitKinds::AllUnits());
    Run(Node("PID_Z"), kTreeDelete);
    EXPECT_EQ(Stored(42, W1(0x204)), nullptr);
    // Read again from the store, because unitBefore is an older object and keeps the old count.
    // The loop held one reference on its unit, and deleting the loop has to give it back.
    EXPECT_EQ(Stored(kAnalogUnit, NxIoUnitKinds::AllUnits())->GetReferenceCount(),
              unitBefore->GetReferenceCount() - 1);

    auto* list = app.Document().GetPublicAccessList();
    ASSERT_NE(list, nullptr);
    auto representation = [](int owner, uint32_t word3) {
        auto entry = std::make_unique<NxPublicAccessRepresentation>();
        entry->m_IdOfOwner = owner;
        entry->m_OwnerTypeMask = W3(word3);
        return entry;
    };
    // Two entries belong to Totals (id 9), one to Ptr (id 7) and one to Count (id 1). Deleting the
    // table must remove both of its entries and not stop at the first. Deleting Ptr leaves its
    // entry in the list, so two of the four remain: owners 7 and 1, in their old order.
    list->AddTail(representation(9, 0x100));
    list->AddTail(representation(9, 0x100));
    list->AddTail(representation(7, 0x80000000u));
    list->AddTail(representation(1, 0x8));
    Run(Node("Totals"), kTreeDelete);
    Run(Node("Ptr"), kTreeDelete);
    // Fatal on a mismatch, because the two lines below read positions 0 and 1.
    ASSERT_EQ(list->GetCount(), 2u);
    EXPECT_EQ(list->GetAt(0)->m_IdOfOwner, 7);
    EXPECT_EQ(list->GetAt(1)->m_IdOfOwner, 1);
}

TEST_F(TreeCommandsTest, DeletingTheActiveEngineRelabelsTheFolder) {
    // The first child of the engines folder belongs to this engine, so the delete hits the active
    // one. Office then moves up to index 0, becomes active and gives the folder its caption.
    app.Document().SetActiveController(Engines().GetAt(0));
    Run(tree.GetChildItem(tree.GetEnginesFolder()), kTreeDelete);
    EXPECT_EQ(Children(tree.GetEnginesFolder()), (std::vector<std::string>{"Office", "Pair"}));
    EXPECT_EQ(std::string(tree.GetItemText(tree.GetEnginesFolder())), "Control Engines (Office)");
    EXPECT_EQ(app.Document().GetActiveController(), Engines().GetAt(0));
    Run(Node("Office"), kTreeDelete);
    Run(Node("Pair"), kTreeDelete);
    // With no engine left the caption loses its brackets as well, instead of keeping the last
    // name.
    EXPECT_EQ(std::string(tree.GetItemText(tree.GetEnginesFolder())), "Control Engines");
    EXPECT_TRUE(app.Document().IsModified());
}

TEST_F(TreeCommandsTest, APowerModuleChannelIsRemovedOnlyInItsDialog) {
    auto& messages = static_cast<ScriptedMessageService&>(app.GetMessageService());
    const std::pair<uint32_t, const char*> cases[] = {
        {0x6000002Au, "This channel can only be removed from the module dialog."},
        {0x6000002Du, "This channel can only be removed from the I/O Unit dialog."}};
    // AI2 has the id 20 and sits on channel 2 of the mixed unit. The module code in its slot
    // decides which dialog the message names. A refusal leaves the point stored, so the second
    // case can use it again.
    for (const auto& [code, text] : cases) {
        SetModuleOfChannel(2, code);
        Run(Node("AI2"), kTreeDelete);
        EXPECT_EQ(messages.Last().text, text);
        EXPECT_NE(Stored(20, AnalogInput()), nullptr);
    }
}

TEST_F(TreeCommandsTest, AReferencedUnitIsRefusedWithAllItsPoints) {
    auto& messages = static_cast<ScriptedMessageService&>(app.GetMessageService());
    std::unique_ptr<NxLumenItem> unit = Stored(kDigitalUnit, NxIoUnitKinds::AllUnits());
    // A reference to the unit itself. Its points get none, so they can only stay because the whole
    // delete is called off.
    unit->AddReference(-1);
    app.GetDataDude().UpdateItem(*unit, nullptr, 0, 0, -1, 0, 0);
    Run(Unit("U1"), kTreeDelete);
    EXPECT_EQ(messages.Last().text, NxStrings::Get(232));
    EXPECT_NE(Stored(kDigitalUnit, NxIoUnitKinds::AllUnits()), nullptr);
    // DI0 is a point of this unit. The check has to come before anything is removed, or a refused
    // delete would leave the unit without some of its points.
    EXPECT_NE(Stored(10, DigitalInput()), nullptr);
    // A unit nothing refers to goes.
    Run(Unit("X1"), kTreeDelete);
    EXPECT_EQ(Stored(kBareUnit, NxIoUnitKinds::AllUnits()), nullptr);
}

// ---- Drag and Watch ----

TEST_F(TreeCommandsTest, OnlyItemsInDebugModeAreDraggedAndResolveToTheirItem) {
    const NxTreeHandle count = Node("Count");
    // mimeData returns an object owned by the caller, or null when nothing may be dragged. The
    // test still runs in Configure mode here, so even a variable gives null.
    std::unique_ptr<QMimeData> none(tree.mimeData({tree.IndexOf(count)}));
    EXPECT_EQ(none, nullptr);
    app.SetMode(kDebug);
    // A folder, an engine, a subroutine's variable and the root stay put even in Debug.
    for (NxTreeHandle node : {tree.GetVariablesFolder(), Node("Office"), Node("Local"), tree.GetRoot()}) {
        std::unique_ptr<QMimeData> data(tree.mimeData({tree.IndexOf(node)}));
        EXPECT_EQ(data, nullptr) << tree.GetItemText(node);
    }
    // One node of each of several kinds, among them a unit and a chart. Each payload must lead
    // back to the item of the same name.
    for (const char* name : {"Count", "Totals", "AI2", "ER_A", "PID_X", "M1", "Mixer"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<QMimeData> data(tree.mimeData({tree.IndexOf(Node(name))}));
        ASSERT_NE(data, nullptr);
        const QByteArray payload = data->data(QString::fromLatin1(kStrategyItemMimeType));
        std::unique_ptr<NxLumenItem> item = NxResolveStrategyItem(payload);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(std::string(item->GetName()), name);
        const std::optional<NxStrategyItemRecord> record = NxDecodeStrategyItem(payload);
        ASSERT_TRUE(record);
        std::vector<NxWatchType> kinds;
        item->GetWatchTypes(kinds);
        // Only the number of watch types is compared, not the types themselves.
        EXPECT_EQ(record->watchTypes.size(), kinds.size());
        // Only a table has elements to compare; the other items skip this check.
        if (const auto* table = dynamic_cast<const NxLumenTable*>(item.get())) {
            EXPECT_EQ(record->elements, static_cast<int>(table->GetNumberOfElements()));
        }
    }
}

TEST_F(TreeCommandsTest, ShortStaleOrForeignPayloadsResolveToNothing) {
    app.SetMode(kDebug);
    std::unique_ptr<QMimeData> data(tree.mimeData({tree.IndexOf(Node("Message"))}));
    const QByteArray payload = data->data(QString::fromLatin1(kStrategyItemMimeType));
    ASSERT_NE(NxResolveStrategyItem(payload), nullptr);
    // Tries every proper prefix, from the empty payload to one byte short. The full length is left
    // out because it does resolve, as the line above asserts.
    for (qsizetype length = 0; length < payload.size(); ++length)
        EXPECT_EQ(NxResolveStrategyItem(payload.left(length)), nullptr) << length;
    // A decoded copy in which only the strategy path changes, so the path alone can cause the
    // refusal.
    NxStrategyItemRecord foreign = *NxDecodeStrategyItem(payload);
    foreign.strategyPath = "C:\\Plants\\Other.ist";
    EXPECT_EQ(NxResolveStrategyItem(NxEncodeStrategyItem(foreign)), nullptr);
    std::unique_ptr<NxLumenItem> removed;
    // Removes Message, whose payload is still intact. The payload only refers to the item, so it
    // has to be looked up again each time and null must be expected.
    app.GetDataDude().RemoveItem(removed, 6, W3(0x40), &app.Document(), 1, 0, -1);
    EXPECT_EQ(NxResolveStrategyItem(payload), nullptr);
}

TEST_F(TreeCommandsTest, WatchOpensAddWatchForItemsOnly) {
    EXPECT_EQ(Run(Node("PID_Y"), kTreeWatch, kDebug), CallLog{"add watch PID_Y at -1"});
    EXPECT_EQ(Run(tree.GetChartsFolder(), kTreeWatch, kDebug), CallLog{});
}

// ---- Tag database files and Find ----

class TagFileTest : public TreeCommandsTest {
protected:
    // The application owns the service. It is a member of the base class and is destroyed after
    // this class's members, so the reference holds for the whole test.
    TagFileTest() : files(app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>())) {}
    std::string Path(const char* name) { return folder.filePath(QString::fromLatin1(name)).toStdString(); }
    ScriptedFileDialogService& files;
    QTemporaryDir folder;
};

TEST_F(TagFileTest, ExportWritesTheVtgFileInPlaceOfTheChosenName) {
    // Export replaces a typed extension, so x.txt becomes x.vtg, and adds one where none was
    // typed, so "one" becomes one.vtg. Import below keeps a typed extension and only adds a
    // missing one.
    files.QueueSaveAnswer(Path("x.txt"));
    Run(tree.GetUnitsFolder(), kTreeExportTagDatabase);
    EXPECT_EQ(files.Requests().back().filter, "Velk Tag Database Files (*.vtg)|*.vtg||");
    EXPECT_EQ(files.Requests().back().title, "Export I/O Units to a Velk Tag Database");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Path("x.vtg"))));
    // No file may be left under the typed name either.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("x.txt"))));

    files.QueueSaveAnswer(Path("one"));
    Run(Unit("A1"), kTreeExportUnitTagDatabase);
    EXPECT_EQ(files.Requests().back().title, "Export specific I/O Unit A1 to a Velk Tag Database");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Path("one.vtg"))));

    auto& messages = static_cast<ScriptedMessageService&>(app.GetMessageService());
    // The folders in this path do not exist, so the file cannot be opened for writing.
    files.QueueSaveAnswer(Path("missing/folder/x.vtg"));
    Run(tree.GetUnitsFolder(), kTreeExportTagDatabase);
    EXPECT_EQ(messages.Last().text,
              "An error occurred while writing to the tag database. Operation aborted.");
}

TEST_F(TagFileTest, ImportAddsTheExtensionAndMarksTheStrategyOnlyAfterSuccess) {
    auto& messages = static_cast<ScriptedMessageService&>(app.GetMessageService());
    // Both flags start clear, so a mark found later comes from an import in this test.
    app.Document().SetModifiedFlag(0);
    app.Document().SetNeedsCompile(0);
    // A typed extension stays: "plant.txt" does not exist.
    files.QueueOpenAnswer({Path("plant.txt")});
    Run(tree.GetUnitsFolder(), kTreeImportTagDatabase);
    EXPECT_EQ(files.Requests().back().title, "Import I/O Units from a Velk Tag Database");
    EXPECT_EQ(messages.Last().text, Path("plant.txt") + " was not found.");
    EXPECT_FALSE(app.Document().IsModified());

    // A file that exists but cannot be read is a failure: nothing is marked.
    QDir().mkpath(QString::fromStdString(Path("folder.vtg")));
    // The path names a directory, which exists but cannot be read as a file. That leads to another
    // message than a missing file does.
    files.QueueOpenAnswer({Path("folder.vtg")});
    Run(tree.GetUnitsFolder(), kTreeImportTagDatabase);
    EXPECT_EQ(messages.Last().text, Path("folder.vtg") + " could not be read.");
    EXPECT_FALSE(app.Document().IsModified());
    EXPECT_FALSE(app.Document().GetNeedsCompile());

    // "plant" reads "plant.vtg".
    QFile empty(QString::fromStdString(Path("plant.vtg")));
    // An empty file is enough: importing it counts as a success, shows no message and marks the
    // strategy, although it holds nothing to add.
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    const size_t shown = messages.Count();
    files.QueueOpenAnswer({Path("plant")});
    Run(tree.GetUnitsFolder(), kTreeImportTagDatabase);
    EXPECT_EQ(messages.Count(), shown);
    EXPECT_TRUE(app.Document().IsModified());
    EXPECT_TRUE(app.Document().GetNeedsCompile());
}

// Takes the place of the find window and keeps the item it is given, so a test can look at it
// after the command has returned. A later item replaces the earlier one and frees it.
class RecordingFindWindow : public NxFindWindowSeam {
public:
    void BringToTop() override {}
    void DestroyWindow() override {}
    void SetSearchItem(std::unique_ptr<NxLumenItem> item) override { m_Item = std::move(item); }
    std::unique_ptr<NxLumenItem> m_Item;
};

TEST_F(TreeCommandsTest, FindOpensTheWindowWithTheNodesItemAndScope) {
    std::vector<std::string> opened;
    RecordingFindWindow window;
    // The factory notes the arguments and returns the same local window each time; the test owns
    // that window, not the application. The size of opened thus counts how often a window was
    // asked for.
    app.SetFindWindowFactory(
        [&](NxFindWindowSeam::Kind kind, int scope, int scopeId, int) -> NxFindWindowSeam* {
            opened.push_back(NxFormat("%d %d %d", kind, scope, scopeId));
            return &window;
        });
    Run(tree.GetVariablesFolder(), kFind);
    EXPECT_TRUE(opened.empty());
    Run(Node("Local"), kFind);
    // Kind 0 is Find, scope 2 a subroutine and 7 its id. Replace on Count gives "1 1 -1" below:
    // kind 1, scope 1 for the strategy and no scope id. The strategy is 1 here, while the lookups
    // in Stored use 0 for it.
    EXPECT_EQ(opened, std::vector<std::string>{"0 2 7"});
    ASSERT_NE(window.m_Item, nullptr);
    EXPECT_EQ(std::string(window.m_Item->GetName()), "Local");
    // With the window open nothing more opens; the looked-up copy is freed.
    Run(Node("Count"), kReplace);
    EXPECT_EQ(opened.size(), 1u);
    // Until the application is told that the window has closed, it counts as open and the factory
    // is not called again.
    app.OnFindWindowClosed(&window);
    Run(Node("Count"), kReplace);
    EXPECT_EQ(opened.back(), "1 1 -1");
    EXPECT_EQ(std::string(window.m_Item->GetName()), "Count");
}

} // namespace
