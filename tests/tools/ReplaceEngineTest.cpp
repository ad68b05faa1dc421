// The replace engine over the find strategy: the walk from hit to hit with its questions, the
// replacement of operands and script names with their reference counts, Replace All over open
// and closed charts, and tag renames.

#include "tools/FindTestSupport.h"

#include "core/NxLumenItem.h"
#include "strategy/NxReferenceCounting.h"
#include "tools/find/NxReplaceEngine.h"

namespace find_test {
namespace {

// Drives the replace engine against a small strategy with a Main and a Pump chart and checks the
// hits, the stored charts, the reference counts and the messages shown. The engine keeps its last
// hit in public fields, and the next search goes on from there, so the order of SearchNext calls
// within a test matters. Replacements work on that hit or, with Replace All, over a chart or the
// whole strategy. Answers to message boxes are queued before the call that asks, and the helpers
// fetch charts and items from the database for each check.
constexpr int kSpeedPointer = 46;

// Stands in for the find window and logs what the engine asks of it, so a test can check that the
// window gives way and comes back in the right order.
class RecordingClient : public NxReplaceEngine::Client {
public:
    bool IsActionChecked() const override { return action; }
    void LowerWindow() override { calls.push_back("lower"); }
    void RaiseWindow() override { calls.push_back("raise"); }
    // Leaves no trace in the calls, so the expected lists below cannot show whether the engine
    // asked for it.
    void CloseScriptEditor() override {}
    void HideWindow() override { calls.push_back("hide"); }
    void ShowWindow() override { calls.push_back("show"); }
    bool action = true;
    std::vector<std::string> calls;
};

class ReplaceEngineTest : public ::testing::Test {
protected:
    // A second pointer to float, so that a pointer can be replaced by another of exactly its kind.
    ReplaceEngineTest() { strategy.AddItem("pSpeed", kSpeedPointer, kPointerToFloat); }

    // Find Next until it answers 0; the hits as scope/block/position.
    std::vector<std::string> Walk(int scopeId, int targetId, const NxTypeMask& mask, size_t limit = 12) {
        std::vector<std::string> hits;
        // The limit is tested before the search, so a walk that wraps round for ever ends after 12
        // hits without asking for another. Each hit must be written down at once because the next
        // search overwrites the fields.
        while (hits.size() < limit && engine.SearchNext(scopeId, targetId, mask, /*askWrap=*/true))
            hits.push_back(std::to_string(engine.m_IdOfHitScope) + "/" + std::to_string(engine.m_IdOfHitBlock) + "/" +
                           std::to_string(engine.m_nHitPosition));
        return hits;
    }
    std::unique_ptr<NxLumenGraphic> Graphic(int chart, int id) {
        NxDataDude::GraphicCopy graphic;
        strategy.db.FindGraphicById(graphic, id, NxScopeChart, chart);
        return graphic;
    }
    // A graphic that is missing or is no script block gives "(none)", which no expected code
    // equals.
    NxLumenString Code(int chart, int id) {
        auto graphic = Graphic(chart, id);
        auto* script = dynamic_cast<NxScriptBlock*>(graphic.get());
        return script ? script->GetCode() : NxLumenString("(none)");
    }
    // One string for each instruction, its operand ids joined by commas: "41,40" is an instruction
    // with operands 41 and 40. A graphic that is no action block gives an empty list.
    std::vector<std::string> Operands(int chart, int id) {
        std::vector<std::string> operands;
        auto graphic = Graphic(chart, id);
        auto* block = dynamic_cast<NxInstructionBlock*>(graphic.get());
        if (!block)
            return operands;
        for (size_t i = 0; i < block->GetInstructionList().GetCount(); ++i) {
            std::string text;
            const auto& list = block->GetInstructionList().GetAt(i)->GetOperandList();
            for (size_t n = 0; n < list.GetCount(); ++n)
                text += (n ? "," : "") + std::to_string(list.GetAt(n)->GetOperandId());
            operands.push_back(text);
        }
        return operands;
    }
    // -1 stands for an item that was not found, so it cannot be mistaken for an item with no
    // references.
    int References(int id, const NxTypeMask& mask) {
        std::unique_ptr<NxLumenItem> item;
        strategy.db.FindItemById(item, id, mask, NxScopeStrategy, -1);
        return item ? item->GetReferenceCount() : -1;
    }
    std::vector<std::string> Messages() { return strategy.app.messages.Texts(); }

    FindStrategy strategy;
    RecordingClient client;
    // Declared after the client it is given, so that the client exists first and is destroyed
    // later.
    NxReplaceEngine engine{client, 1, -1};
};

TEST_F(ReplaceEngineTest, FindNextWalksBlocksTopDownOnceAnInstructionThenAsksAtTheEnd) {
    strategy.app.messages.QueueAnswer(IDNO);
    // Main's script (the topmost block): "nCount" twice on line 1, once on line 3 (offsets in the
    // text with LF line ends); then the action block once per instruction.
    EXPECT_EQ(Walk(-1, kCount, kInteger),
              (std::vector<std::string>{"1/14/6", "1/14/15", "1/14/55", "1/10/0", "1/10/1"}));
    EXPECT_EQ(Messages(), std::vector<std::string>{"End of strategy encountered. Start from beginning?"});
    // A single pair, for the single question: the window is lowered before the message and raised
    // after it.
    EXPECT_EQ(client.calls, (std::vector<std::string>{"lower", "raise"}));
    EXPECT_EQ(engine.m_bWalkingCharts, 0);

    strategy.app.messages.Clear();
    // Nothing uses this variable, so the walk has no hit to start again from and reports that
    // instead of asking.
    EXPECT_EQ(Walk(-1, kSpeed, kFloat), std::vector<std::string>{});
    EXPECT_EQ(Messages(), std::vector<std::string>{"Object Not Found."});
}

TEST_F(ReplaceEngineTest, ALocalWalkAsksAtTheEndOfTheChartAndYesStartsAgain) {
    // Yes starts the chart again and No ends the walk, so the same two hits come twice.
    strategy.app.messages.QueueAnswer(IDYES);
    strategy.app.messages.QueueAnswer(IDNO);
    // The target is now an instruction and not an item, which is why the type mask passed below is
    // empty.
    engine.m_nMode = NxReplaceEngine::instructionMode;
    // Move in the script (exact case: "move" is not it), then in the action block; once more after Yes.
    EXPECT_EQ(Walk(kMain, kMove, NxTypeMask()),
              (std::vector<std::string>{"1/10/0", "1/10/1", "1/10/0", "1/10/1"}));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"End of chart encountered. Start from beginning?",
                                                    "End of chart encountered. Start from beginning?"}));
}

TEST_F(ReplaceEngineTest, ReplaceChangesEveryUseInTheInstructionAndMovesTheReferences) {
    // The checks below compare counts before and after, so they need counts that were right to
    // begin with.
    RegenerateReferenceCounts(0, -1, 0);
    const int countBefore = References(kCount, kInteger);
    const int levelBefore = References(kLevel, kInteger);
    // Four names are counted but the walk finds only the three in Main: the count ignores case,
    // while the search wants the exact spelling and passes over Pump's "ncount".
    ASSERT_EQ(countBefore, 7) << "three operands and four script names (\"ncount\" in Pump as well)";
    // The first three hits are the names in the script; the fourth is the first instruction of
    // block 10, which is the hit to be replaced.
    ASSERT_EQ(engine.SearchNext(kMain, kCount, kInteger, true), 1);
    ASSERT_EQ(engine.SearchNext(kMain, kCount, kInteger, true), 1);
    ASSERT_EQ(engine.SearchNext(kMain, kCount, kInteger, true), 1);
    ASSERT_EQ(engine.SearchNext(kMain, kCount, kInteger, true), 1);
    ASSERT_EQ(engine.m_IdOfHitBlock, 10);
    auto graphic = Graphic(kMain, 10);
    auto& block = dynamic_cast<NxInstructionBlock&>(*graphic);
    const auto result = engine.ReplaceOperands(block, engine.m_nHitPosition, kCount, kInteger, kLevel, kInteger,
                                               /*stopAtUnsuitable=*/true);
    EXPECT_EQ(result.replaced, 2);
    // -1 means that no operand was refused; a refusal of the first operand answers 0.
    EXPECT_EQ(result.unsuitable, -1);
    // Read from the database again, so the change was stored and not just made in the local block.
    // The second instruction keeps its 40 because only the hit instruction is replaced.
    EXPECT_EQ(Operands(kMain, 10), (std::vector<std::string>{"41,41", "41,40"}));
    EXPECT_EQ(References(kCount, kInteger), countBefore - 2);
    EXPECT_EQ(References(kLevel, kInteger), levelBefore + 2);
    EXPECT_EQ(strategy.main->IsModified(), 1);
    // The walk goes on in the next instruction.
    ASSERT_EQ(engine.SearchNext(kMain, kCount, kInteger, true), 1);
    EXPECT_EQ(engine.m_nHitPosition, 1);
}

TEST_F(ReplaceEngineTest, AnUnsuitableReplacementStopsReplaceAndIsReportedOnceByReplaceAll) {
    auto graphic = Graphic(kMain, 10);
    auto& block = dynamic_cast<NxInstructionBlock&>(*graphic);
    const auto stopped =
        engine.ReplaceOperands(block, 0, kCount, kInteger, kPumpOn, kDigitalInput, /*stopAtUnsuitable=*/true);
    EXPECT_EQ(stopped.replaced, 0);
    EXPECT_EQ(stopped.unsuitable, 0);

    // True tells that something could not be replaced; the runs below that replace everything
    // answer false.
    EXPECT_TRUE(engine.ReplaceAll(-1, kCount, kInteger, kPumpOn, kDigitalInput, "nCount", "diPump"));
    // Three operands are refused, two in the first instruction and one in the second, yet the
    // message comes once.
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "Some objects were not replaced because the type of the  \nreplacing object was not "
                              "valid for the instruction.  "});
    EXPECT_EQ(Operands(kMain, 10), (std::vector<std::string>{"40,40", "41,40"}));
    EXPECT_EQ(Code(kMain, 14), "diPump = diPump + 1;\r\n*pLevel = 2.0;\r\nmove(nLevel, diPump);\r\n")
        << "script names are replaced whatever their kind";
}

TEST_F(ReplaceEngineTest, ReplaceAllKeepsTheStarSavesClosedChartsAndMovesCountsAsARebuildWould) {
    RegenerateReferenceCounts(0, -1, 0);
    // A Global Find Next walk under way in Pump: Replace All starts from the first chart all the same.
    ASSERT_EQ(engine.SearchNext(-1, kPointer, kPointerToFloat, true), 1);
    // The first hit is in Main and this one is in Pump, which leaves the engine in the middle of
    // its walk over the charts.
    ASSERT_EQ(engine.SearchNext(-1, kPointer, kPointerToFloat, true), 1);
    ASSERT_EQ(engine.m_IdOfHitScope, kPump);
    ASSERT_EQ(engine.m_bWalkingCharts, 1);
    EXPECT_FALSE(engine.ReplaceAll(-1, kPointer, kPointerToFloat, kSpeedPointer, kPointerToFloat, "pLevel", "pSpeed"));
    EXPECT_TRUE(Messages().empty());
    // Only the name after the star changes; without the star the script would assign to the
    // pointer itself.
    EXPECT_EQ(Code(kMain, 14), "nCount = nCount + 1;\r\n*pSpeed = 2.0;\r\nmove(nLevel, nCount);\r\n");
    EXPECT_EQ(strategy.main->IsModified(), 1) << "an open chart is only marked";
    EXPECT_EQ(strategy.app.FindChartDoc(kPump), nullptr) << "a closed chart is saved and closed";
    const int pointerAfter = References(kPointer, kPointerToFloat);
    const int speedAfter = References(kSpeedPointer, kPointerToFloat);
    EXPECT_EQ(speedAfter, 3) << "an operand and two script names";

    // The closed chart has to be opened again before its blocks can be read.
    CChartDoc* pump = strategy.strategy.OpenChartById(kPump, 0);
    ASSERT_NE(pump, nullptr);
    EXPECT_EQ(Code(kPump, 21), "ncount = 3;\r\nClearPtr(pSpeed);\r\nBeep();\r\n");
    EXPECT_EQ(Operands(kPump, 20), (std::vector<std::string>{"46", "43"})) << "only the exact pointer kind";
    // The counts were moved one by one during the replacement. A rebuild from scratch must give
    // the same numbers, or the two ways of counting have drifted apart.
    RegenerateReferenceCounts(0, -1, 0);
    EXPECT_EQ(References(kPointer, kPointerToFloat), pointerAfter);
    EXPECT_EQ(References(kSpeedPointer, kPointerToFloat), speedAfter);
}

TEST_F(ReplaceEngineTest, ALongerNameInAScriptIsPassedByTheNextFindNext) {
    NxLumenString code = "a = 1;\r\nb = 2;\r\nx = nCount;\r\n";
    // "nCount" ends at offset 24 of the LF text, on line 3.
    NxReplaceEngine::ReplaceNameInScript(code, 24, 3, 6, "nCountOfTanks");
    EXPECT_EQ(code, "a = 1;\r\nb = 2;\r\nx = nCountOfTanks;\r\n");

    EXPECT_FALSE(engine.ReplaceAll(kMain, kCount, kInteger, kLevel, kInteger, "nCount", "nLevel"));
    EXPECT_EQ(Code(kMain, 14), "nLevel = nLevel + 1;\r\n*pLevel = 2.0;\r\nmove(nLevel, nLevel);\r\n");
    EXPECT_EQ(Operands(kMain, 10), (std::vector<std::string>{"41,41", "41,41"}));
}

TEST_F(ReplaceEngineTest, TagNamesAreRenamedBySubstringWithRefusalsListed) {
    strategy.AddItem("Tank", 60, kInteger);
    strategy.AddItem("Tank_1", 61, kInteger);
    EXPECT_TRUE(engine.ReplaceTagNames("", "x"));
    std::unique_ptr<NxLumenItem> item;
    EXPECT_EQ(strategy.db.FindItemById(item, 60, kInteger, NxScopeStrategy, -1), 1);
    EXPECT_EQ(item->GetName(), "Tank") << "an empty search renames nothing";
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(client.calls, (std::vector<std::string>{"hide", "show"})) << "the counts are rebuilt all the same";

    // "Tank" would become "Tank_1", a name that is taken, so it is refused and listed. "Tank_1"
    // becomes "Tank_1_1" in the same call: one refusal does not stop the others. True here covers
    // refused names as well.
    EXPECT_TRUE(engine.ReplaceTagNames("Tank", "Tank_1"));
    strategy.db.FindItemById(item, 60, kInteger, NxScopeStrategy, -1);
    EXPECT_EQ(item->GetName(), "Tank");
    strategy.db.FindItemById(item, 61, kInteger, NxScopeStrategy, -1);
    EXPECT_EQ(item->GetName(), "Tank_1_1");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Some tag names could not be changed: \n\nTank\n\nTag names "
                                                   "cannot be changed if they result in an invalid or duplicate name."});

    strategy.app.messages.Clear();
    // A replacement with a blank can never make a valid name, so the call answers false with one
    // message of its own and lists no tags.
    EXPECT_FALSE(engine.ReplaceTagNames("Tank", "Big Tank"));
    strategy.db.FindItemById(item, 60, kInteger, NxScopeStrategy, -1);
    EXPECT_EQ(item->GetName(), "Tank");
    ASSERT_EQ(Messages().size(), 1u);
    // Only the start of the message is compared.
    EXPECT_EQ(Messages()[0].rfind("The replacement text \"Big Tank\" cannot be part of a tag name.", 0), 0u);
}

TEST(TagFailureMessage, ListsTheNamesWithoutTheLastSeparator) {
    EXPECT_EQ(NxReplaceEngine::TagFailureMessage({"A", "B"}),
              "Some tag names could not be changed: \n\nA; B\n\nTag names cannot be changed if they result in an "
              "invalid or duplicate name.");
}

} // namespace
} // namespace find_test
