// Included instructions: relinking the calls of a chart as it opens, and propagating a changed
// subroutine into the open charts.

#include "IncludesTestSupport.h"

#include "charts/NxActionBlock.h"
#include "charts/NxConditionBlock.h"
#include "core/NxLumenDefaults.h"
#include "core/NxPlainTextReport.h"
#include "instructions/NxOperandSpecifier.h"
#include "instructions/NxSubroutineAction.h"
#include "platform/strings/NxStrings.h"

#include <gtest/gtest.h>

namespace {

using namespace includes_test;
using II = NxIncludedInstructions;

// The blocks' owner, the scope and the lookups use this one id; they must agree or the stored
// blocks can't be found.
constexpr int kChartId = 5;

template <class Block> std::unique_ptr<Block> MakeBlock(int id) {
    auto block =
        std::make_unique<Block>(NxRect{0, 0, 96, 48}, NxLumenDefaults::FactoryFont(), 0, 1, 0xFFC080);
    block->SetId(id);
    block->SetOwnerId(kChartId);
    block->SetOwnerKind(NxInstructionBlock::ownerChart);
    return block;
}

// A call of the class to the named instruction with one operand per kind bits.
template <class Call>
std::unique_ptr<Call> MakeCall(const char* name, std::vector<uint32_t> kinds, const char* description = "") {
    // The call carries no definition id, because relinking finds its definition by name and sets
    // the id. The stated operand number is kept equal to the length of the list built below, and
    // the cast limits it to 255.
    auto call = std::make_unique<Call>();
    call->SetExternalInstructionName(name);
    call->SetNumberOfOperands(static_cast<uint8_t>(kinds.size()));
    call->SetDescription(description);
    for (uint32_t kind : kinds)
        call->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(Word3(kind), 0, 1));
    return call;
}

class IncludedRelinkTest : public ::testing::Test, public IncludesFixture {
protected:
    NxDataDude& db() { return app.GetDataDude(); }
    std::string ChartPath() const { return Path("Main.cht"); }

    // Writes the chart file with the blocks and the subroutines its usage list names.
    void WriteChart(std::vector<std::unique_ptr<NxLumenGraphic>> blocks, std::vector<const char*> used = {}) {
        // The scope must exist before blocks are added to it and is removed at the end, so a later
        // Open gets the blocks from the file and not from this leftover scope. The inner braces
        // destroy the writer before its scope goes.
        db().AddScope("", NxScopeChart, kChartId, nullptr);
        {
            CChartDoc writer(kChartId);
            writer.OnNewDocument();
            writer.SetPathName(NxFileName(ChartPath()));
            for (auto& block : blocks)
                db().AddGraphic(*block, NxScopeChart, kChartId);
            for (const char* name : used) {
                auto element = std::make_unique<NxLumenObject>();
                element->SetName(name);
                element->SetRefCount(1);
                writer.GetUsedSubroutines().Add(std::move(element));
            }
            // ASSERT_EQ leaves the function with a plain return, which is why this helper returns
            // void.
            ASSERT_EQ(writer.OnSaveDocument(NxFileName()), 1);
        }
        db().RemoveScope(NxScopeChart, kChartId);
    }
    // Opens the chart through the template; the report's lines after its head.
    CChartDoc* Open(std::string* lines) {
        // A failed open gives null and leaves lines untouched. A chart without a report gives
        // "(closed)", and callers that don't need the report pass null.
        auto* chart = dynamic_cast<CChartDoc*>(app.GetChartTemplate()->OpenDocumentFile(ChartPath(), false));
        if (chart && lines) {
            auto* report = dynamic_cast<NxPlainTextReport*>(chart->GetInvalidRefReport());
            *lines = report ? Body(report->GetText()) : std::string("(closed)");
        }
        return chart;
    }
    static std::string Body(const std::string& text) {
        // The head ends with a row of 80 underscores. The last such row counts, and line breaks
        // after it are skipped; without one the body starts at the beginning.
        size_t at = text.rfind(std::string(80, '_'));
        at = at == std::string::npos ? 0 : at + 80;
        while (at < text.size() && (text[at] == '\r' || text[at] == '\n'))
            ++at;
        return text.substr(at);
    }
    NxSubroutineAction& CallAt(CChartDoc&, int blockId, size_t index) {
        // The block is fetched into the m_Stored member so that the returned reference outlives
        // this function. The next CallAt fetches into it again, so a reference is to be used
        // before that. The cast throws if the instruction is of another class; external actions
        // pass because NxExternalDefAction derives from NxSubroutineAction.
        db().FindGraphicById(m_Stored, blockId, NxScopeChart, kChartId);
        return dynamic_cast<NxSubroutineAction&>(
            *static_cast<NxInstructionBlock&>(*m_Stored).GetInstructionList().GetAt(index));
    }
    NxDataDude::GraphicCopy m_Stored;
};

TEST_F(IncludedRelinkTest, ChangedAndMissingDefinitionsAreReportedAndMarkedOnce) {
    const NxFileName fill = WriteSubroutine(Path("Fill.isb"), {0x10, 0x8});
    const NxFileName valves = Write("valves.xid", "Set Rate,0,5,RATE, ,1,0,0,\n0,0,0,10,0,Rate,\n;"
                                                  "Is Open?,0,150,OPEN?, ,0,0,0;");
    ASSERT_EQ(II::LoadInstructionFile(0, -1, fill), 1);
    ASSERT_EQ(II::LoadInstructionFile(0, -1, valves), 1);
    const std::string marker = NxStrings::Get(718);
    std::vector<std::unique_ptr<NxLumenGraphic>> blocks;
    auto first = MakeBlock<NxActionBlock>(1);
    first->GetInstructionList().AddTail(MakeCall<NxSubroutineAction>("fill", {0x10})); // one parameter short
    // This call fails for the same reason as the one before, but the report gives the full text
    // with the file only for the first; the second gets just the reference line.
    first->GetInstructionList().AddTail(MakeCall<NxSubroutineAction>("Fill", {0x10}));
    first->GetInstructionList().AddTail(
        MakeCall<NxExternalDefAction>("Set Rate", {0x20}, "rate")); // wrong kind
    // This description already starts with the marker and would get a second one if relinking
    // added it blindly.
    first->GetInstructionList().AddTail(MakeCall<NxExternalDefAction>("Gone", {}, (marker + "old").c_str()));
    blocks.push_back(std::move(first));
    auto second = MakeBlock<NxConditionBlock>(2);
    // This call fits its definition, so the report has no line about block 2.
    second->GetInstructionList().AddTail(MakeCall<NxExternalDefCondition>("Is Open?", {}));
    blocks.push_back(std::move(second));
    WriteChart(std::move(blocks));

    std::string lines;
    CChartDoc* chart = Open(&lines);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(lines,
              "Cannot patch subroutine parameters.  Block 1: Instruction \"Fill\"\r\nThis instruction is "
              "defined in \"" +
                  fill +
                  "\"\r\n\n"
                  "Cannot patch subroutine reference.  Block 1: Instruction \"Fill\"\r\n\n"
                  "Instruction contains parameter(s) with invalid types.\r\nBlock 1: \"Set Rate\"\r\nThis "
                  "instruction is defined in \"" +
                  valves +
                  "\"\r\n\n"
                  "Cannot patch subroutine reference.  Block 1: Instruction \"Gone\"\r\n\n");
    EXPECT_TRUE(dynamic_cast<NxPlainTextReport*>(chart->GetInvalidRefReport())->IsShown());
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The four calls of block 1 end alike: id -1 and one marker at the front of the
        // description. The second comparison looks right behind the first marker for another.
        NxSubroutineAction& call = CallAt(*chart, 1, i);
        EXPECT_EQ(call.GetIdOfDefinition(), -1);
        EXPECT_EQ(call.GetDescription().compare(0, marker.size(), marker), 0);
        EXPECT_NE(call.GetDescription().compare(marker.size(), marker.size(), marker), 0)
            << "marker not doubled";
    }
    EXPECT_EQ(CallAt(*chart, 1, 0).GetExternalInstructionName(), "Fill") << "takes the entry's letter case";
    // An external action without a definition gets a single space as its file.
    EXPECT_EQ(static_cast<NxExternalDefAction&>(CallAt(*chart, 1, 3)).GetExternalDefFile(), " ");
    EXPECT_EQ(app.strategy.GetIncludedSubroutines().GetAt(0)->GetCheckDefinitions(), 0);
    db().FindGraphicById(m_Stored, 2, NxScopeChart, kChartId);
    const auto& condition = static_cast<const NxExternalDefCondition&>(
        *static_cast<NxInstructionBlock&>(*m_Stored).GetInstructionList().GetAt(0));
    EXPECT_EQ(condition.GetIdOfDefinition(), app.GetDefinitionLists().m_Conditions.GetAt(0)->GetId());
    EXPECT_EQ(condition.GetExternalDefFile(), valves);
}

TEST_F(IncludedRelinkTest, AFixedSubroutineLosesTheMarkerAndAChartWithoutCallsReportsNothing) {
    const NxFileName fill = WriteSubroutine(Path("Fill.isb"), {0x10, 0x8});
    ASSERT_EQ(II::LoadInstructionFile(0, -1, fill), 1);
    const std::string marker = NxStrings::Get(718);
    std::vector<std::unique_ptr<NxLumenGraphic>> blocks;
    auto block = MakeBlock<NxActionBlock>(1);
    // The operands match the subroutine here, so relinking removes the marker left by an earlier
    // failure and keeps the "x" behind it.
    block->GetInstructionList().AddTail(
        MakeCall<NxSubroutineAction>("Fill", {0x10, 0x8}, (marker + "x").c_str()));
    blocks.push_back(std::move(block));
    WriteChart(std::move(blocks));

    std::string lines;
    CChartDoc* chart = Open(&lines);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(lines, "(closed)");
    EXPECT_EQ(CallAt(*chart, 1, 0).GetDescription(), "x");
    EXPECT_EQ(CallAt(*chart, 1, 0).GetIdOfDefinition(), app.GetDefinitionLists().m_Actions.GetAt(0)->GetId());
    EXPECT_EQ(II::RelinkExternalInstructions(1, 77), 0) << "no such chart";
}

TEST_F(IncludedRelinkTest, PropagationFollowsTheSubroutineIntoOpenCharts) {
    const NxFileName fill = WriteSubroutine(Path("Fill.isb"), {0x10});
    ASSERT_EQ(II::LoadInstructionFile(0, -1, fill), 1);
    std::vector<std::unique_ptr<NxLumenGraphic>> blocks;
    auto block = MakeBlock<NxActionBlock>(1);
    block->GetInstructionList().AddTail(MakeCall<NxSubroutineAction>("FILL", {0x10}, "keep"));
    blocks.push_back(std::move(block));
    // The usage list must name "Fill" too, as the test later follows that entry to the new id.
    WriteChart(std::move(blocks), {"Fill"});
    CChartDoc* chart = Open(nullptr);
    ASSERT_NE(chart, nullptr);
    // Cleared so that the later check can show that propagation itself marks the chart as
    // modified.
    chart->SetModifiedFlag(0);
    ASSERT_NE(chart->GetUsedSubroutines().FindByName("Fill"), nullptr);
    const std::string marker = NxStrings::Get(718);

    // The subroutine gains a parameter: the call no longer fits.
    NxSubroutineInfo changed = *app.strategy.GetIncludedSubroutines().GetAt(0);
    // Removal is forced because the chart still uses the subroutine. After the file is rewritten
    // and loaded again the entry has a new id, so the local copy is filled anew before it is
    // propagated.
    II::RemoveInstructionFile(0, -1, fill, 1);
    WriteSubroutine(Path("Fill.isb"), {0x10, 0x8});
    ASSERT_EQ(II::LoadInstructionFile(0, -1, fill), 1);
    changed = *app.strategy.GetIncludedSubroutines().GetAt(0);
    app.strategy.PropagateSubroutineChange(changed);
    // One operand against two parameters gives id -1 and a marker before "keep", while the chart's
    // usage entry does take the new id.
    EXPECT_EQ(CallAt(*chart, 1, 0).GetIdOfDefinition(), -1);
    EXPECT_EQ(CallAt(*chart, 1, 0).GetDescription(), marker + "keep");
    EXPECT_EQ(CallAt(*chart, 1, 0).GetExternalInstructionName(), "Fill");
    EXPECT_TRUE(chart->IsModified());
    EXPECT_EQ(chart->GetUsedSubroutines().FindByName("Fill")->GetId(), changed.GetId());

    // Fixed again: the marker goes and the call takes the new id.
    II::RemoveInstructionFile(0, -1, fill, 1);
    WriteSubroutine(Path("Fill.isb"), {0x10});
    ASSERT_EQ(II::LoadInstructionFile(0, -1, fill), 1);
    NxSubroutineInfo fixed = *app.strategy.GetIncludedSubroutines().GetAt(0);
    app.strategy.PropagateSubroutineChange(fixed);
    // The call's own id was -1 at this point, so it couldn't have served to find the call.
    EXPECT_EQ(CallAt(*chart, 1, 0).GetIdOfDefinition(), fixed.GetId());
    EXPECT_EQ(CallAt(*chart, 1, 0).GetDescription(), "keep");

    // Removed (id -1): no marker.
    fixed.SetId(-1);
    app.strategy.PropagateSubroutineChange(fixed);
    EXPECT_EQ(CallAt(*chart, 1, 0).GetIdOfDefinition(), -1);
    EXPECT_EQ(CallAt(*chart, 1, 0).GetDescription(), "keep");
}

} // namespace
