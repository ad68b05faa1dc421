// The workspace tree of a strategy, filled as on open and checked without a view: the nodes as a
// text dump against a golden file, the kinds of a node, the engine folder and the nodes the
// strategy database adds later.

#include "StrategyTreeTestSupport.h"

#include "NxTestPaths.h"
#include "fakes/NxGoldenFile.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace {

using namespace tree_test;

// Fills a strategy tree from a stored test strategy and checks it through the control's own calls,
// with no view attached. The fixture stores the items first, gives the document a pointer to the
// tree, then builds the root and top folders and fills them. Tests find nodes by their text and
// compare kinds, child order and images with expected values. Later tests insert nodes directly,
// through the tree or through the strategy database. GoogleTest makes a new fixture for each test,
// so nodes added in one are not seen by the next.
class StrategyTreeTest : public ::testing::Test {
protected:
    StrategyTreeTest() {
        DialogTestApp();
        StoreStrategy(app);
        app.Document().SetStrategyTree(&tree);
        EXPECT_TRUE(tree.BuildRootAndTopFolders());
        tree.FillOnOpen();
    }
    // The document holds a plain pointer to the tree. The destructor body runs before the members
    // are destroyed, so the pointer is cleared while both objects still exist.
    ~StrategyTreeTest() override { app.Document().SetStrategyTree(nullptr); }

    // Several folders share a text: "Numeric Variables" is found both in the main variables folder
    // and inside the subroutine Filler. Pass a start node whenever the text alone is ambiguous.
    NxTreeHandle Node(const std::string& text, NxTreeHandle below = 0) { return FindNode(tree, text, below); }
    std::vector<std::string> Children(NxTreeHandle node) { return ChildTexts(tree, node); }
    NxTreeHandle Unit(const char* name) { return Node(name, tree.GetUnitsFolder()); }

    TreeTestApp app;
    // Must stay declared after app, because members are built in declaration order and the tree
    // takes app's document.
    NxStrategyTreeControl tree{app.Document()};
    // Attached while the tree is still empty, so it watches each insertion the fixture and the
    // tests make. In Fatal mode a broken model rule aborts the test program instead of only
    // failing one check.
    QAbstractItemModelTester tester{&tree, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(StrategyTreeTest, FilledTreeMatchesTheGoldenDump) {
    const std::string dump = Dump(tree);
    const std::vector<uint8_t> golden = NxGoldenBytes("tree/strategy-tree.txt", {dump.begin(), dump.end()});
    // Both sides are compared as strings so that a mismatch prints readable text rather than a
    // list of byte values.
    EXPECT_EQ(std::string(golden.begin(), golden.end()), dump);
}

TEST_F(StrategyTreeTest, ItemKinds) {
    struct Case {
        const char* name;
        NxTreeHandle node;
        int kind;
    };
    const NxTreeHandle filler = Node("Filler", tree.GetSubroutinesFolder());
    const NxTreeHandle mixer = Node("Mixer", tree.GetChartsFolder());
    // Relies on "Subroutines Used" being the chart's first child; the table below expects kind 24
    // for it.
    const NxTreeHandle mixerFolder = tree.GetChildItem(mixer);
    const NxTreeHandle subroutineNumbers = Node("Numeric Variables", filler);
    // The handles are all looked up here, before the first node is classified. The last row passes
    // handle 0, which must give -2 and not a kind.
    const Case cases[] = {
        {"root", tree.GetRoot(), 0},
        {"Control Engines", tree.GetEnginesFolder(), 1},
        {"an engine", Node("Office"), 2},
        {"Subroutines Included", tree.GetSubroutinesFolder(), 3},
        {"an included subroutine", filler, 4},
        {"Charts", tree.GetChartsFolder(), 22},
        {"a chart", mixer, 23},
        {"Variables", tree.GetVariablesFolder(), 28},
        {"Numeric Variables", tree.GetVariableFolder(NxStrategyTreeControl::numericVariables), 29},
        {"a numeric variable", Node("Count"), 30},
        {"String Variables", tree.GetVariableFolder(NxStrategyTreeControl::stringVariables), 31},
        {"a string variable", Node("Message"), 32},
        {"Numeric Tables", tree.GetVariableFolder(NxStrategyTreeControl::numericTables), 33},
        {"a numeric table", Node("Totals"), 34},
        {"String Tables", tree.GetVariableFolder(NxStrategyTreeControl::stringTables), 35},
        {"a string table", Node("Names"), 36},
        {"I/O Units", tree.GetUnitsFolder(), 37},
        {"a unit", Unit("M1"), 38},
        {"a channel folder", Node("Modules and Points", Unit("M1")), 39},
        {"a point", Node("AI2"), 40},
        {"an E/Rs folder", Node("E/Rs", Unit("M1")), 41},
        {"an event/reaction", Node("ER_B"), 42},
        {"a PIDs folder", Node("PIDs", Unit("A1")), 43},
        {"a PID loop", Node("PID_Y"), 44},
        {"Pointer Variables", tree.GetVariableFolder(NxStrategyTreeControl::pointerVariables), 45},
        {"a pointer variable", Node("Ptr"), 46},
        {"Pointer Tables", tree.GetVariableFolder(NxStrategyTreeControl::pointerTables), 47},
        {"a pointer table", Node("Ptrs"), 48},
        {"Communication Handles", tree.GetVariableFolder(NxStrategyTreeControl::commHandles), 53},
        {"a communication handle", Node("Link"), 54},
        {"an open chart's Subroutines Used", mixerFolder, 24},
        {"subroutine Passed Parameters", Node("Passed Parameters", filler), 5},
        {"subroutine Variables", Node("Variables", filler), 7},
        {"subroutine Numeric Variables", subroutineNumbers, 8},
        {"a subroutine variable", Node("Local", filler), 9},
        {"subroutine String Variables", Node("String Variables", filler), 10},
        {"subroutine Numeric Tables", Node("Numeric Tables", filler), 12},
        {"subroutine String Tables", Node("String Tables", filler), 14},
        {"subroutine Communication Handles", Node("Communication Handles", filler), 55},
        {"subroutine Pointer Variables", Node("Pointer Variables", filler), 49},
        {"a subroutine pointer table", Node("LocalPtrs", filler), 50},
        {"subroutine Subroutines Used", Node("Subroutines Used", filler), 18},
        {"no node", 0, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, so that no unit id carries over from the row before.
        int unitId = -1;
        EXPECT_EQ(tree.GetItemKind(c.node, unitId), c.kind);
    }
}

TEST_F(StrategyTreeTest, ANodeBelowAPointIsUnknownAndNamesTheLastUnit) {
    // The fourth argument is the parent, so the new node hangs below the point DI0, a level the
    // filled tree does not have.
    const NxTreeHandle below = tree.InsertEntry("Below", 0, 0, Node("DI0"), 0);
    int unitId = -1;
    EXPECT_EQ(tree.GetItemKind(below, unitId), -2);
    // The id is written even though the kind is -2, so a caller has to check the kind before using
    // the unit id.
    EXPECT_EQ(unitId, kBareUnit); // units in name order: A1, M1, U1, X1
}

TEST_F(StrategyTreeTest, AClosedChartIsOpenedAndClosedToClassify) {
    const NxTreeHandle powerup = Node("Powerup", tree.GetChartsFolder());
    const NxTreeHandle folder = tree.GetChildItem(powerup);
    const NxTreeHandle used = tree.InsertEntry("Sub1", 3, 0, folder, 0);
    // The last argument is the sibling to insert after: "Other" becomes a second child of the
    // chart, beside its folder. That gives one node for each of the kinds 24 to 27.
    const NxTreeHandle other = tree.InsertEntry("Other", 0, 0, powerup, folder);
    const NxTreeHandle deeper = tree.InsertEntry("Deeper", 0, 0, other, 0);
    int unitId = -1;
    EXPECT_EQ(tree.GetItemKind(folder, unitId), 24);
    EXPECT_EQ(tree.GetItemKind(used, unitId), 25);
    EXPECT_EQ(tree.GetItemKind(other, unitId), 26);
    EXPECT_EQ(tree.GetItemKind(deeper, unitId), 27);
    // Four classifications give four openings and four closings, one pair per call. The
    // parentheses matter: with braces the vector would hold the two values 4 and kPowerup.
    EXPECT_EQ(app.Document().m_Opened, std::vector<int>(4, kPowerup));
    EXPECT_EQ(app.Document().m_Closed, std::vector<int>(4, kPowerup));
    // The open chart's document is used as it is.
    tree.GetItemKind(tree.GetChildItem(Node("Mixer", tree.GetChartsFolder())), unitId);
    // Mixer's folder was classified just before, and the count stays at 4 because that chart is
    // already open.
    EXPECT_EQ(app.Document().m_Opened.size(), 4U);
}

TEST_F(StrategyTreeTest, SubroutineScopeIdIsSetInsideAnOpenSubroutineOnly) {
    NxSubroutineInfo& other = *app.Document().GetIncludedSubroutines().FindByName("Other");
    tree.BuildIncludedSubroutineNode(other);
    int unitId = -1;
    EXPECT_EQ(tree.GetItemKind(Node("Local"), unitId), 9);
    EXPECT_EQ(tree.GetSubroutineScopeId(), kFillerScope);
    // Other has a node but no open document, so its folder is unknown, and the scope id left by
    // the call before is reset to -1.
    EXPECT_EQ(tree.GetItemKind(Node("Passed Parameters", Node("Other", tree.GetSubroutinesFolder())), unitId),
              -2);
    EXPECT_EQ(tree.GetSubroutineScopeId(), -1);
    // Sets the scope id to Filler's again, so that the next call shows a strategy variable
    // clearing it.
    tree.GetItemKind(Node("Local"), unitId);
    tree.GetItemKind(Node("Count"), unitId);
    EXPECT_EQ(tree.GetSubroutineScopeId(), -1);
}

TEST_F(StrategyTreeTest, EngineFolder) {
    EXPECT_EQ(std::string(tree.GetItemText(tree.GetEnginesFolder())),
              "Control Engines (\\\\10.0.0.5\\Line1)");
    EXPECT_EQ(Children(tree.GetEnginesFolder()),
              (std::vector<std::string>{"\\\\10.0.0.5\\Line1", "Office", "Pair"}));
    std::vector<int> images;
    // Walks the siblings until handle 0, so the images come in the same order as the child texts
    // above.
    for (NxTreeHandle engine = tree.GetChildItem(tree.GetEnginesFolder()); engine;
         engine = tree.GetNextSiblingItem(engine)) {
        int image = 0, selected = 0;
        tree.GetItemImage(engine, image, selected);
        images.push_back(image);
    }
    EXPECT_EQ(images, (std::vector<int>{40, 7, 44}));
    NxControllerList& engines = *app.Document().GetControllerList();
    EXPECT_EQ(engines.GetAt(2)->GetEngineOption(), 0x11);
    // The node's item data is the address of the list's own controller object, not of a copy.
    EXPECT_EQ(reinterpret_cast<NxVintraController*>(tree.GetItemData(Node("Pair"))), engines.GetAt(2));

    NxControllerList none;
    tree.BuildControlEnginesFolder(&none);
    // Building from an empty list removes the engine nodes, while the folder keeps its text.
    EXPECT_FALSE(tree.ItemHasChildren(tree.GetEnginesFolder()));
    EXPECT_EQ(std::string(tree.GetItemText(tree.GetEnginesFolder())),
              "Control Engines (\\\\10.0.0.5\\Line1)");

    engines.AddTail(std::make_unique<NxVintraController>("Spare", ""));
    tree.BuildControlEnginesFolder(nullptr);
    tree.AddLastControlEngineNode(engines);
    // Looks at the last child only, so it says nothing about the nodes before it.
    EXPECT_EQ(Children(tree.GetEnginesFolder()).back(), "Spare");
}

TEST_F(StrategyTreeTest, ItemsTheDatabaseAddsLaterTakeTheirPlace) {
    NxDataDude& database = app.GetDataDude();
    // The lambda owns the item and reads its handle before the item is destroyed on return.
    // Callers get only the handle, where 0 means that no node was made.
    auto added = [&](std::unique_ptr<NxLumenItem> item) {
        database.AddItem(*item, &app.Document(), /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0);
        return item->GetTreeItem();
    };
    // A variable between two others in name order; an event/reaction by its number.
    EXPECT_NE(added(Named(std::make_unique<NxIntegerVariable>(), "Counter", 50)), 0u);
    EXPECT_EQ(Children(tree.GetVariableFolder(NxStrategyTreeControl::numericVariables)),
              (std::vector<std::string>{"Batch", "Count", "Counter", "Delay", "Level", "Temp\xb0"}));
    EXPECT_NE(added(MakeEr(34, "ER_0", kMixedUnit, 0)), 0u);
    EXPECT_NE(added(MakeEr(35, "ER_Z", kMixedUnit, 2)), 0u);
    // ER_0 has number 0 and goes first; ER_Z has number 2 and lands between ER_B and ER_C, which
    // an order by name would not give.
    EXPECT_EQ(Children(Node("E/Rs", Unit("M1"))),
              (std::vector<std::string>{"ER_0", "ER_B", "ER_Z", "ER_C", "ER_A"}));
    // A unit's item whose folder is missing, or whose unit is unknown, gets no node.
    EXPECT_EQ(added(MakeEr(36, "ER_U", kDigitalUnit, 1)), 0u);
    EXPECT_EQ(added(MakeLoop(43, "PID_U", 77, 1)), 0u);
    // A new unit gets its subtree.
    auto unit = MakeUnit<NxDigitalIoUnit>(W2(0x1), 8, 8, 9, "U2");
    EXPECT_NE(added(std::move(unit)), 0u);
    // The unit was moved into the lambda and is gone by now, so its node is found again by name.
    EXPECT_EQ(Children(Unit("U2")), (std::vector<std::string>{"Modules and Points", "E/Rs"}));
}

TEST_F(StrategyTreeTest, SubroutineParametersGoAtTheEndOfPassedParameters) {
    const NxTreeHandle parameters = Node("Passed Parameters", Node("Filler", tree.GetSubroutinesFolder()));
    for (const char* name : {"Zeta", "Alpha"}) {
        // Zeta gets id -3 and Alpha -4.
        auto parameter = Named(std::make_unique<NxFloatVariable>(), name, name[0] == 'Z' ? -3 : -4);
        tree.InsertStrategyItem(1, *parameter, NxScopeSubroutine, kFillerScope);
        EXPECT_EQ(tree.GetParentItem(parameter->GetTreeItem()), parameters);
    }
    // Zeta stays ahead of Alpha: parameters keep the order of insertion, unlike the variables,
    // which are sorted by name.
    EXPECT_EQ(Children(parameters), (std::vector<std::string>{"Zeta", "Alpha"}));
    // Without the subroutine's document a parameter gets no node.
    auto orphan = Named(std::make_unique<NxFloatVariable>(), "Orphan", -5);
    // No subroutine document is open for scope 99, so the handle stays 0.
    tree.InsertStrategyItem(1, *orphan, NxScopeSubroutine, 99);
    EXPECT_EQ(orphan->GetTreeItem(), 0u);
}

} // namespace
