// The block table of a flowchart: the order of its blocks and the relative jumps of their exits.

#include "charts/NxBlockTable.h"
#include "ChartsTestSupport.h"
#include "charts/NxContinueBlock.h"
#include "core/ScriptedLoggingProgressWindow.h"

namespace {

// Fills chart 3 of a test application's graphic store with blocks and connections, runs
// BuildBlockTable on it and compares the rows with hand-computed ones. A BlockTableApp has to
// exist before Build runs, because Build names the chart by scope and id and takes no application.
// An exit is a relative jump: target index minus own index minus 1.
constexpr int kChart = 3;

class BlockTableApp : public NxLumenApp {
public:
    BlockTableApp() {
        GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(1), NxScopeChart, kChart);
    }
    template <class Block> void AddBlock(int id) {
        auto block = MakeBlock<Block>(id, NxRect{0, 0, 10, 10});
        ASSERT_EQ(GetDataDude().AddGraphic(*block, NxScopeChart, kChart), 1);
    }
    // Source kinds 1 and 2 feed the first exit and kind 3 the second, as the expected rows show. A
    // failed ASSERT leaves just this helper, and the test goes on.
    void Connect(int id, int sourceKind, int source, int destination, int destinationKind = 1) {
        NxConnection connection = MakeConnection(id, sourceKind, source, destination, {{0, 0}, {5, 5}});
        connection.SetDestinationKind(destinationKind);
        ASSERT_EQ(GetDataDude().AddGraphic(connection, NxScopeChart, kChart), 1);
    }
};

struct Entry {
    int id;
    int first;
    int second;
    bool operator==(const Entry&) const = default;
};
void PrintTo(const Entry& e, std::ostream* os) {
    *os << "{" << e.id << ", " << e.first << ", " << e.second << "}";
}

std::vector<Entry> Build(const char* name, LoggingProgressWindow* report = nullptr) {
    int count = -1;
    std::unique_ptr<BlockTableEntry[]> table;
    // A failure here does not end the function; if count is still -1, the loop adds nothing and
    // the result is empty.
    EXPECT_EQ(BuildBlockTable(count, table, name, NxScopeChart, kChart, report), 1);
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({table[i].blockId, table[i].firstExit, table[i].secondExit});
    return entries;
}

} // namespace

TEST(BlockTable, ConditionsComeLastAndExitsJump) {
    BlockTableApp app;
    app.AddBlock<NxActionBlock>(7);
    app.AddBlock<NxConditionBlock>(2);
    app.AddBlock<NxActionBlock>(0);
    app.AddBlock<NxActionBlock>(3);
    app.Connect(20, 1, 0, 7); // index 0 to index 2: first exit 1
    app.Connect(21, 3, 2, 0); // a condition's second exit, backward: 0 - 3 - 1
    app.Connect(22, 2, 2, 3); // its first exit: 1 - 3 - 1
    // Open exits aim at index 4, one past the end: row 0 gets 4 - 0 - 1 = 3 and row 1 gets 4 - 1 -
    // 1 = 2.
    EXPECT_EQ(Build("Tank"), (std::vector<Entry>{{0, 1, 3}, {3, 2, 2}, {7, 1, 1}, {2, -3, -4}}))
        << "open exits jump past the last entry";
    // Open exits now aim at index -1, so row 0 gets -1 - 0 - 1 = -2.
    EXPECT_EQ(Build("interrupt"), (std::vector<Entry>{{0, 1, -2}, {3, -3, -3}, {7, -4, -4}, {2, -3, -4}}))
        << "in the Interrupt chart open exits jump before the first entry";
}

TEST(BlockTable, ContinueTargetsAndLooseConnections) {
    BlockTableApp app;
    app.AddBlock<NxActionBlock>(0);
    auto go = MakeBlock<NxContinueBlock>(5, NxRect{0, 0, 10, 10});
    go->SetTarget(0);
    ASSERT_EQ(app.GetDataDude().AddGraphic(*go, NxScopeChart, kChart), 1);
    app.Connect(30, 1, 0, 99, 0); // attached at one end only, to no block of the table
    ScriptedLoggingProgressWindow report;
    // The continue block at index 1 reaches its target by 0 - 1 - 1 = -2. Connection 30 sets no
    // jump, so block 0 keeps the open 2 - 0 - 1 = 1.
    EXPECT_EQ(Build("Tank", &report), (std::vector<Entry>{{0, 1, 1}, {5, -2, 0}}));
    EXPECT_EQ(report.Lines(),
              (std::vector<std::string>{"    WARNING - There is a problem with the connection "
                                        "between block #0 and block #99 "}));
}
