// The find engine over a small strategy on disk: which places each search lists, in which rows,
// and how a stopped walk leaves the chart documents.

#include "tools/FindTestSupport.h"

#include "compiler/script/ScriptTokens.h"
#include "tools/find/NxFindEngine.h"
#include "tools/find/NxScriptFindTokens.h"

#include <functional>

namespace find_test {
namespace {

// Stands in for the Find window: it hands the engine fixed choices, counts the pumps and keeps
// each reported hit as one line of text. Rows and pumps add up over several searches, since
// nothing here resets them.
class RecordingClient : public NxFindEngine::Client {
public:
    NxFindEngine::Choices ReadChoices() const override { return choices; }
    bool IsActionChecked() const override { return choices.action; }
    // The count is raised before the hook runs, so the hook sees 1 at the first pump. Through it a
    // test can act in the middle of a walk.
    void PumpMessages() override {
        ++pumps;
        if (onPump)
            onPump(pumps);
    }
    // Joins the hit as "index chart | block | id | command", so that a whole result can be
    // compared as a list of strings.
    void OnHit(int index, const NxFindEngine::Row& row) override {
        rows.push_back(std::to_string(index) + " " + row.chart + " | " + row.blockName + " | " + row.blockId +
                       " | " + row.command);
    }

    NxFindEngine::Choices choices;
    std::function<void(int)> onPump;
    int pumps = 0;
    std::vector<std::string> rows;
};

// The arguments of one search. targetId is an item id for an operand search and a command id for
// an instruction search; the other searches pass 0 and an empty mask. The global searches pass -1
// as scopeId.
struct Search {
    NxFindEngine::SearchKind kind;
    bool global;
    bool action;
    int scopeId;
    int targetId;
    NxTypeMask mask;
};

class FindEngineTest : public ::testing::Test {
protected:
    // Runs one search on a new engine and turns its hits into "scope/block/line" strings. Returns
    // the engine's result, which is the number of hits or -1 when the walk was stopped.
    int Run(const Search& search, int scopeKind = 1) {
        client.choices = {search.kind, search.global, search.action};
        NxFindEngine engine(client, scopeKind);
        // The stop request is static and outlives an engine, so without this call a stop from an
        // earlier search could end this one.
        NxFindEngine::ClearStop();
        const int result = engine.SearchCharts(search.scopeId, search.targetId, search.mask);
        hits.clear();
        // The three arrays run in parallel: the same index in each belongs to the same hit.
        for (size_t i = 0; i < engine.m_arrHitScopeIds.size(); ++i)
            hits.push_back(std::to_string(engine.m_arrHitScopeIds[i]) + "/" +
                           std::to_string(engine.m_arrHitBlockIds[i]) + "/" + std::to_string(engine.m_arrHitLines[i]));
        return result;
    }

    FindStrategy strategy;
    RecordingClient client;
    std::vector<std::string> hits;
};

TEST_F(FindEngineTest, OperandSearchListsInstructionsOnceAndScriptNamesPerUse) {
    EXPECT_EQ(Run({NxFindEngine::operandSearch, true, true, -1, kCount, kInteger}), 5);
    // Instruction lines count from 0 and script lines from 1. Move(nCount, nCount) names the item
    // twice but gives the single hit 1/10/0, while "nCount = nCount + 1" gives 1/14/1 twice.
    EXPECT_EQ(hits, (std::vector<std::string>{"1/10/0", "1/10/1", "1/14/1", "1/14/1", "1/14/3"}));
    // The block is stored as "Fill" and "Tank" with a line break between them; the row shows a
    // blank instead.
    EXPECT_EQ(client.rows, (std::vector<std::string>{
                               "0 Main | Fill Tank | 10 | Move command",
                               "1 Main | Fill Tank | 10 | Move command",
                               "2 Main | Count | 14 | Line #1",
                               "3 Main | Count | 14 | Line #1",
                               "4 Main | Count | 14 | Line #3",
                           }))
        << "\"ncount\" in Pump differs in case";
    EXPECT_EQ(strategy.app.FindChartDoc(kPump), nullptr) << "the hidden chart is closed again";
    EXPECT_EQ(strategy.app.FindChartDoc(kMain), strategy.main) << "the open chart stays open";
}

// Each case runs on the same strategy and lists its complete hits, so an extra hit fails as much
// as a missing one. For example, block 20 uses pLevel as pointer to float in instruction 0 and as
// pointer to integer in instruction 1, and the search for pointer to float lists 2/20/0 alone.
TEST_F(FindEngineTest, SearchesByKindAndScope) {
    struct Case {
        const char* name;
        Search search;
        // 1 searches charts and 2 searches a subroutine. With 2 the engine looks in the scope
        // named by scopeId, even when Global is chosen.
        int scopeKind;
        std::vector<std::string> hits;
    } cases[] = {
        {"another kind: no operand, but script names stand for every numeric kind",
         {NxFindEngine::operandSearch, true, true, -1, kCount, kFloat},
         1,
         {"1/14/1", "1/14/1", "1/14/3"}},
        {"Local: only the chosen chart", {NxFindEngine::operandSearch, false, true, kPump, kCount, kInteger}, 1, {}},
        {"a pointer needs its exact kind",
         {NxFindEngine::operandSearch, true, true, -1, kPointer, kPointerToFloat},
         1,
         {"1/14/2", "2/20/0", "2/21/2"}},
        {"a pointer's dereference is a name of the pointed kind",
         {NxFindEngine::operandSearch, false, true, kMain, kPointer, kPointerToFloat},
         1,
         {"1/14/2"}},
        {"Action: action blocks and scripts, any letter case in scripts",
         {NxFindEngine::instructionSearch, true, true, -1, kMove, NxTypeMask()},
         1,
         {"1/10/0", "1/10/1", "1/14/3"}},
        {"Condition: condition blocks only",
         {NxFindEngine::instructionSearch, true, false, -1, kIsOn, NxTypeMask()},
         1,
         {"1/11/0"}},
        {"Missing Connections: a condition with only False open, a script without exit",
         {NxFindEngine::missingConnections, true, true, -1, 0, NxTypeMask()},
         1,
         {"1/11/0"}},
        {"Empty Cond. Blocks: never an empty action block",
         {NxFindEngine::emptyConditionBlocks, true, true, -1, 0, NxTypeMask()},
         1,
         {"1/12/0"}},
        {"a chart without blocks", {NxFindEngine::missingConnections, false, true, kSpare, 0, NxTypeMask()}, 1, {}},
        {"a subroutine: Global is not read",
         {NxFindEngine::operandSearch, true, true, kSubroutine, kLocal, kInteger},
         2,
         {"-5/30/0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result has to equal the number of hits, so a walk that ended early with -1 would
        // fail here too.
        EXPECT_EQ(Run(c.search, c.scopeKind), static_cast<int>(c.hits.size()));
        EXPECT_EQ(hits, c.hits);
    }
}

TEST_F(FindEngineTest, SubroutineRowsNameTheSubroutine) {
    Run({NxFindEngine::operandSearch, false, true, kSubroutine, kLocal, kInteger}, 2);
    // The subroutine's title is "Fill*", and the chart column shows it without the star. Both
    // operands of the Move are nLocal, yet there is one row.
    EXPECT_EQ(client.rows, std::vector<std::string>{"0 Fill | Local | 30 | Move command"});
}

TEST_F(FindEngineTest, NoChartsGiveNoHits) {
    for (int id : {kMain, kPump, kSpare}) {
        std::unique_ptr<NxLumenItem> removed;
        strategy.db.RemoveItem(removed, id, W1(0x100), nullptr, 0, NxScopeStrategy, -1);
    }
    // With its charts in place this search would list condition 11 of Main. Main's document is
    // still open here, so the walk has to follow the strategy's chart list and not the open
    // documents.
    EXPECT_EQ(Run({NxFindEngine::missingConnections, true, true, -1, 0, NxTypeMask()}), 0);
    EXPECT_EQ(client.pumps, 0);
}

TEST_F(FindEngineTest, StopEndsTheWalkKeepingTheRowsAndClosingTheHiddenChart) {
    // Main has six graphics; the walk stops at the first graphic of Pump, which it opened.
    client.onPump = [this](int pumps) {
        // Pumps 1 to 6 belong to Main: the text 9 and the blocks 10 to 14. At pump 7 Pump must
        // already be open, which proves that the later check for a closed document tests
        // something.
        if (pumps == 7) {
            EXPECT_NE(strategy.app.FindChartDoc(kPump), nullptr);
            NxFindEngine::RequestStop();
        }
    };
    // All five hits lie in Main, so they were collected before the stop; -1 tells the stopped walk
    // from a finished one with 5 hits.
    EXPECT_EQ(Run({NxFindEngine::operandSearch, true, true, -1, kCount, kInteger}), -1);
    EXPECT_EQ(hits.size(), 5u) << "the rows found stay";
    EXPECT_EQ(strategy.app.FindChartDoc(kPump), nullptr);
    EXPECT_EQ(strategy.app.FindChartDoc(kMain), strategy.main);
}

// Checks the token rules without a strategy. A numeric token may carry a leading star, a pointer
// token may not, and the name must match in full and in letter case.
TEST(ScriptFindTokens, StarredNamesAndKinds) {
    struct Case {
        const char* name;
        int token;
        const char* written;
        NxTypeMask target;
        bool hit;
    } cases[] = {
        {"a numeric variable by name", VAR_NUM, "nCount", kInteger, true},
        {"a numeric variable starred", VAR_NUM, "*nCount", kInteger, true},
        {"another letter case", VAR_NUM, "ncount", kInteger, false},
        {"a pointer by name", VAR_PTR, "nCount", kPointerToFloat, true},
        {"a pointer token starred", VAR_PTR, "*nCount", kPointerToFloat, false},
        {"a kind the token cannot stand for", VAR_STR, "nCount", kInteger, false},
        {"a name that is not an item", BAD_NAME, "nCount", kInteger, false},
        {"a longer name", VAR_NUM, "nCount2", kInteger, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptTokenNamesItem(c.token, c.written, "nCount", c.target), c.hit) << c.name;
    // The first two calls differ in the flag alone, so they show that letter case decides. The
    // third has the right name, but its token is a variable and not a command.
    EXPECT_TRUE(ScriptTokenNamesCommand(COMMAND_FUNCTION, "MOVE", "Move", /*ignoreCase=*/true));
    EXPECT_FALSE(ScriptTokenNamesCommand(COMMAND_FUNCTION, "MOVE", "Move", /*ignoreCase=*/false));
    EXPECT_FALSE(ScriptTokenNamesCommand(VAR_NUM, "Move", "Move", /*ignoreCase=*/true));
}

} // namespace
} // namespace find_test
