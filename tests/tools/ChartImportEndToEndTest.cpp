// A chart moves between real strategies in a temporary folder: exported from strategy A by the
// export command's writer, imported back into A (every item matched) and into an empty
// strategy B (every item added under its own name), the blocks' operands naming the strategy's
// items afterwards and the report saying what became of each.

#include "strategy/StrategyLifecycleTestSupport.h"

#include "NxTestPaths.h"

#include "charts/CChartDoc.h"
#include "charts/NxActionBlock.h"
#include "core/NxPlainTextReport.h"
#include "core/uihooks/ChartUiHooks.h"
#include "definitions/NxDefinitionLists.h"
#include "instructions/NxAction.h"
#include "instructions/NxOperandSpecifier.h"
#include "items/NxFloatTable.h"
#include "items/NxFloatVariable.h"
#include "items/NxIntegerVariable.h"
#include "tools/chartxfer/NxChartExport.h"
#include "tools/chartxfer/NxChartImportReader.h"

#include <sstream>

namespace {

using lifecycle_test::kCharts;
const NxTypeMask kInteger(0, 0, 0, 0x8, 0);
const NxTypeMask kFloat(0, 0, 0, 0x10, 0);
const NxTypeMask kFloatTable(0, 0, 0, 0x200, 0);

class NamingHooks : public ChartUiHooks {
public:
    int EditFlowchartName(int, NxLumenString& name, NxLumenString& description) override {
        name = "Main";
        description = "Fills the tank";
        return 1;
    }
};

class ChartRoundTripTest : public lifecycle_test::LifecycleFixture {
protected:
    // Strategy A: Count, Level and Levels, and the chart Main whose block 1 names all three;
    // Main exported to Main.cxf.
    void SetUp() override {
        // The report names each item's kind.
        app.GetDefinitionLists().m_TypeMasks.ReadFile(NxFileName(NxDefDir() + "/bitmskid.zel.def"), 1);
    }
    void MakeSource() {
        ASSERT_NE(CreateStrategy("A"), nullptr);
        // Ids that differ from those an empty strategy hands out first.
        for (int i = 0; i < 3; ++i) {
            int skipped = 0;
            for (const NxTypeMask& mask : {kInteger, kFloat, kFloatTable})
                app.GetDataDude().AllocateItemId(skipped, mask, NxScopeStrategy, -1);
        }
        NxIntegerVariable count(5);
        Add(count, "Count", kInteger);
        NxFloatVariable level(1.5f);
        Add(level, "Level", kFloat);
        NxFloatTable levels;
        levels.SetNumberOfElements(8);
        Add(levels, "Levels", kFloatTable);
        app.GetUiHooks().SetCharts(std::make_unique<NamingHooks>());
        app.OnNewChart();
        const int main = ChartId("Main");
        NxActionBlock block;
        block.SetId(1);
        block.SetName("Fill");
        block.SetOwnerId(main);
        auto action = std::make_unique<NxAction>();
        action->SetIdOfDefinition(1);
        for (const auto& [mask, id] : m_sourceIds)
            action->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(mask, id, 1));
        block.GetInstructionList().AddTail(std::move(action));
        ASSERT_EQ(app.GetDataDude().AddGraphic(block, NxScopeChart, main), 1);
        NxChartExportRequest request;
        request.m_nChartId = main;
        request.m_strPath = Path("Main.cxf");
        request.m_strDescription = "From A";
        NxLumenString error;
        ASSERT_EQ(WriteChartExportFile(request, &error), 1) << error;
    }
    void Add(NxLumenItem& item, const char* name, const NxTypeMask& mask) {
        int id = -1;
        app.GetDataDude().AllocateItemId(id, mask, NxScopeStrategy, -1);
        item.SetName(name);
        item.SetId(id);
        ASSERT_EQ(app.GetDataDude().AddItem(item, app.GetStrategyDoc(), 1, NxScopeStrategy, -1, 0), 1);
        m_sourceIds.emplace_back(mask, id);
    }
    int ChartId(const char* name) {
        std::unique_ptr<NxLumenItem> item;
        app.GetDataDude().FindItemByName(item, name, kCharts, NxScopeStrategy, -1);
        return item ? item->GetId() : -1;
    }
    int ItemId(const char* name, const NxTypeMask& mask) {
        std::unique_ptr<NxLumenItem> item;
        app.GetDataDude().FindItemByName(item, name, mask, NxScopeStrategy, -1);
        return item ? item->GetId() : -1;
    }
    int ImportAs(const char* name) {
        NxChartImportRequest request;
        request.m_strPath = Path("Main.cxf");
        request.m_strTargetName = name;
        return NxChartImportReader().ReadExportFile(request);
    }
    // The operand ids of block 1 of the chart.
    std::vector<int> Operands(const char* chart) {
        std::unique_ptr<NxLumenGraphic> graphic;
        app.GetDataDude().FindGraphicById(graphic, 1, NxScopeChart, ChartId(chart));
        std::vector<int> ids;
        auto* block = dynamic_cast<NxActionBlock*>(graphic.get());
        if (!block)
            return ids;
        auto& operands = block->GetInstructionList().GetAt(0)->GetOperandList();
        for (size_t i = 0; i < operands.GetCount(); ++i)
            ids.push_back(operands.GetAt(i)->GetOperandId());
        return ids;
    }
    std::vector<std::string> ItemLines() {
        std::vector<std::string> lines;
        for (NxRichTextDocument* document : app.GetReportDocuments())
            if (auto* report = dynamic_cast<const NxPlainTextReport*>(document)) {
                std::istringstream text(report->GetText());
                for (std::string line; std::getline(text, line);)
                    if (line.find("] Was ") != std::string::npos)
                        lines.push_back(line.substr(0, line.find_last_not_of('\r') + 1));
            }
        return lines;
    }

    std::vector<std::pair<NxTypeMask, int>> m_sourceIds;
};

TEST_F(ChartRoundTripTest, BackIntoItsOwnStrategyEveryItemIsMatched) {
    MakeSource();
    ASSERT_EQ(ImportAs("Main2"), 1);
    EXPECT_EQ(ItemLines(), (std::vector<std::string>{"Float Table [Levels] Was Matched.",
                                                     "Integer 32 Variable [Count] Was Matched.",
                                                     "Float Variable [Level] Was Matched."}));
    std::vector<int> expected;
    for (const auto& [mask, id] : m_sourceIds)
        expected.push_back(id);
    EXPECT_EQ(Operands("Main2"), expected);
    EXPECT_EQ(Operands("Main"), expected) << "the exported chart is untouched";
}

TEST_F(ChartRoundTripTest, IntoAnEmptyStrategyEveryItemIsAddedUnderItsName) {
    MakeSource();
    app.GetStrategyDoc()->OnFileSaveStrategy();
    app.GetStrategyDoc()->OnCloseDocument();
    // A strategy has a folder of its own.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("B"));
    ASSERT_NE(CreateStrategy("B/B"), nullptr) << ::testing::PrintToString(app.m_Messages.Texts());
    ASSERT_EQ(ImportAs("Main"), 1);
    EXPECT_EQ(ItemLines(), (std::vector<std::string>{"Float Table [Levels] Was Added.",
                                                     "Integer 32 Variable [Count] Was Added.",
                                                     "Float Variable [Level] Was Added."}));
    const std::vector<int> expected = {ItemId("Count", kInteger), ItemId("Level", kFloat),
                                       ItemId("Levels", kFloatTable)};
    EXPECT_EQ(std::count(expected.begin(), expected.end(), -1), 0);
    EXPECT_EQ(Operands("Main"), expected);
}

} // namespace
