// Breakpoint slots cleared, charts deleted with their files, and the online-change state.

#include "StrategyBuildTestSupport.h"

using namespace build_test;

namespace {

// Tells Find to look for chart items only, which is what lets ChartItem cast its result.
const NxTypeMask kCharts(0, 0x100, 0, 0, 0);

// Any line from 0 up makes a record of kind 2 that keeps the line in extra; without one it is kind
// 1 with extra -1.
NxBreakpointRecord Slot(int owner, int block, int line = -1) {
    NxBreakpointRecord record;
    record.kind = line < 0 ? 1 : 2;
    record.flowchartId = owner;
    record.blockId = block;
    record.extra = line;
    return record;
}

void StoreChart(BuildApp& app, int id, const char* name, int needsCompile, int onlineChange) {
    NxChart chart;
    chart.SetId(id);
    chart.SetName(name);
    chart.m_bNeedsCompile = needsCompile;
    chart.m_bOnlineChange = onlineChange;
    app.Store(chart);
}

// Returns a copy, since the found item goes out of scope here; an unknown id gives a default chart
// instead of a null access.
NxChart ChartItem(BuildApp& app, int id) {
    auto item = app.Find(id, kCharts);
    return item ? static_cast<NxChart&>(*item) : NxChart();
}

} // namespace

TEST(StrategyCharts, ClearBreakpointsByOwner) {
    BuildApp app;
    CStrategyDoc& document = app.document;
    // Odd slots belong to owner 4 and even ones to -5, eight each; slot 3 is the only one with a
    // line, 12.
    for (int slot = 0; slot < 16; ++slot)
        document.AddBreakpoint(Slot(slot % 2 ? 4 : -5, slot, slot == 3 ? 12 : -1));
    EXPECT_EQ(document.IsBreakpointSet(12, 3, 4), 1);
    // Same line and block but the other owner, so the owner takes part in the match.
    EXPECT_EQ(document.IsBreakpointSet(12, 3, -5), 0);
    document.ClearBreakpoints(4, 0x2);
    EXPECT_EQ(document.GetBreakpointCount(), 16) << "without flag 0x1 nothing is freed";
    document.ClearBreakpoints(4, 0x1);
    EXPECT_EQ(document.GetBreakpointCount(), 8);
    EXPECT_EQ(document.HasBreakpointsIn(4), 0);
    EXPECT_EQ(document.IsBreakpointSet(12, 3, 4), 0);
    // The eight slots left all belong to -5, yet -1 clears them: it stands for every owner.
    document.ClearBreakpoints(-1, 0x1);
    EXPECT_EQ(document.GetBreakpointCount(), 0);
}

TEST(StrategyCharts, DeleteChartRefusalsAndFiles) {
    BuildApp app;
    // The refusal text spells the name "Powerup", not in the capitals stored here.
    StoreChart(app, 0, "POWERUP", 0, 0);
    StoreChart(app, 1, "Tank", 0, 0);
    StoreChart(app, 2, "Used", 0, 0);
    auto used = app.Find(2, kCharts);
    // The raised count has to be written back with UpdateItem before DeleteChart can be expected
    // to see it.
    used->AddReference(-1);
    app.GetDataDude().UpdateItem(*used, nullptr, 0, NxScopeStrategy, -1, 0, 0);

    EXPECT_EQ(app.document.DeleteChart(0), 0);
    EXPECT_EQ(app.Messages().Last().text, "The \"Powerup\" chart cannot be deleted.");
    EXPECT_EQ(app.document.DeleteChart(2), 0);
    EXPECT_EQ(app.Messages().Last().text,
              "You cannot delete an item with a\nreference count greater than zero.\n");
    EXPECT_EQ(app.document.DeleteChart(9), 0);

    WriteFile(app.folder + "Tank.cht", "chart");
    WriteFile(app.folder + "Tank.ccd", "code");
    // Cleared first, so that the 1 checked at the end can only come from the deletion.
    app.document.SetTagsNeedCompiling(0);
    app.Messages().QueueAnswer(IDNO);
    EXPECT_EQ(app.document.DeleteChart(1), 0);
    EXPECT_TRUE(Exists(app.folder + "Tank.cht"));

    app.Messages().QueueAnswer(IDYES);
    EXPECT_EQ(app.document.DeleteChart(1), 1);
    EXPECT_EQ(app.Find(1, kCharts), nullptr);
    EXPECT_FALSE(Exists(app.folder + "Tank.cht"));
    EXPECT_FALSE(Exists(app.folder + "Tank.ccd"));
    EXPECT_EQ(app.document.GetTagsNeedCompiling(), 1) << "the next build runs the tag phase";
    // The count covers the whole test, so the refused and declined calls saved nothing.
    EXPECT_EQ(app.saveAlls, 1);
}

TEST(StrategyCharts, OnlineChangeStateAndConfigureModeChanges) {
    BuildApp app;
    StoreChart(app, 0, "Powerup", 0, 0);
    StoreChart(app, 1, "Online", 0, 1);
    app.document.SetTagsNeedCompiling(0);
    EXPECT_EQ(app.document.HasConfigureModeChanges(), 0) << "a chart changed online is no Configure change";
    app.document.SetTagsNeedCompiling(1);
    EXPECT_EQ(app.document.HasConfigureModeChanges(), 1);
    // The tags flag is still 1 here; pending online changes outweigh it.
    app.document.SetOnlineChangesPending(1);
    EXPECT_EQ(app.document.HasConfigureModeChanges(), 0);

    // Discarding turns the online mark of chart 1 into a need to compile; chart 0 had no mark and
    // stays as it was.
    app.document.DiscardOnlineChanges();
    EXPECT_EQ(app.document.GetOnlineChangesPending(), 0);
    EXPECT_EQ(ChartItem(app, 1).m_bNeedsCompile, 1);
    EXPECT_EQ(ChartItem(app, 1).m_bOnlineChange, 0);
    EXPECT_EQ(ChartItem(app, 0).m_bNeedsCompile, 0);
    // With the tags flag cleared, chart 1's compile flag is the only reason left for a 1.
    app.document.SetTagsNeedCompiling(0);
    EXPECT_EQ(app.document.HasConfigureModeChanges(), 1) << "the chart now needs a normal compile";
}
