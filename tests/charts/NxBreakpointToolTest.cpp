// The breakpoint tool of Debug mode on chart and subroutine documents, against a scripted
// engine; and Ctrl+R of the subroutine view.

#include "application/NxBreakpointTool.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/ChartsTestSupport.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/docview/NxDocTemplate.h"
#include "platform/strings/NxStrings.h"
#include "strategy/NxDebugDudeSeam.h"
#include "strategy/NxReferenceCounting.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Clicks points of chart and subroutine documents through NxBreakpointTool::OnClick and compares
// the result code, the calls the engine received, the strategy's breakpoint slots and the marks on
// the stored blocks. The fixture sets up what a click needs: Debug mode, the breakpoint tool, an
// engine in the strategy and a chart document registered under its id. A chart breakpoint also
// switches the chart's breakpoints on or off in the engine; a subroutine breakpoint is recorded
// under the id of its included entry instead. The last test leaves the tool aside and checks when
// regenerating references saves the file.
constexpr int kChartId = 3;
constexpr int kSubroutineId = -7;
constexpr int kEntryId = 41;

// Logs calls as text in order of arrival. Setting answers with accept, and the call is logged even
// when refused; clearing and the chart switch succeed regardless. Block 1 of chart 3 in slot 0
// reads "set 1 3_1 slot 0".
class BreakpointEngine : public NxDebugDudeSeam {
public:
    int GetPickedController() const override { return 0; }
    int GetRedundancyState() const override { return -1; }
    bool SetBlockBreakpoint(int kind, int flowchartId, int blockId, int, int slot, int) override {
        calls.push_back("set " + std::to_string(kind) + " " + std::to_string(flowchartId) + "_" +
                        std::to_string(blockId) + " slot " + std::to_string(slot));
        return accept;
    }
    bool ClearBreakpointSlot(int slot, int) override {
        calls.push_back("clear slot " + std::to_string(slot));
        return true;
    }
    bool SetChartBreakpointsEnabled(int chartId, int on, int) override {
        calls.push_back("chart " + std::to_string(chartId) + (on ? " on" : " off"));
        return true;
    }
    std::vector<std::string> calls;
    bool accept = true;
};

class ToolApp : public ChartsApp {
public:
    NxDocTemplate* GetSubroutineDocTemplate() const override { return &subroutineTemplate; }
    // Mutable because the const getter hands out a non-const pointer to it. The factory yields
    // null, as the tests add finished documents themselves.
    mutable NxDocTemplate subroutineTemplate{"", [] { return std::unique_ptr<NxDocument>(); }};
};

class BreakpointToolTest : public ::testing::Test {
protected:
    BreakpointToolTest() {
        app.strategy = &strategy;
        auto scripted = std::make_unique<BreakpointEngine>();
        // The raw pointer is taken before the move. The strategy owns the engine from then on, so
        // this pointer has to be renewed whenever the strategy's engine is replaced.
        engine = scripted.get();
        strategy.SetDebugDude(std::move(scripted));
        app.SetMode(NxAppCore::modeDebug);
        app.SetCurrentTool(NxLumenApp::toolBreakpoint);
        db().AddScope("Main", 1, kChartId, nullptr);
        // Blocks 1 and 2 side by side; a connection at (100, 100) only.
        for (int id : {1, 2})
            db().AddGraphic(*MakeBlock<NxActionBlock>(id, {40 * id, 0, 40 * id + 30, 30}), 1, kChartId);
        // Block 1 covers x 40 to 70 and block 2 x 80 to 110, so clicks at x 50 and 90 hit one
        // each; (110, 100) lies on the connection and outside both blocks.
        db().AddGraphic(MakeConnection(9, 0, 1, 2, {{100, 100}, {120, 100}}), 1, kChartId);
        app.charts[kChartId] = &chart;
        chart.OnNewDocument();
    }
    // Takes the engine out while app, strategy and chart still exist; members are destroyed after
    // this body.
    ~BreakpointToolTest() override { strategy.SetDebugDude(nullptr); }
    NxDataDude& db() { return app.GetDataDude(); }
    // Reads the mark from the store, not from a working copy. It is 0 or 1, so tests add results
    // to count marked blocks. The id has to name an instruction block in that scope, because the
    // cast is unchecked.
    int Marked(int id, int kind = 1, int scope = kChartId) {
        NxDataDude::GraphicCopy copy;
        db().FindGraphicById(copy, id, kind, scope);
        return static_cast<NxInstructionBlock&>(*copy).HasBlockBreakpoint();
    }
    // A subroutine document of Sub1.isb with block 5 at (0, 0, 30, 30).
    CSubroutineDoc& OpenSubroutine(int id) {
        db().AddScope("Sub1", 2, id, nullptr);
        auto block = MakeBlock<NxActionBlock>(5, {0, 0, 30, 30});
        block->SetOwnerKind(NxInstructionBlock::ownerSubroutine);
        block->SetOwnerId(id);
        db().AddGraphic(*block, 2, id);
        auto* document = static_cast<CSubroutineDoc*>(
            app.subroutineTemplate.AddDocument(std::make_unique<CSubroutineDoc>(id)));
        // Each id gets the same path, so two calls give two documents of one subroutine file.
        document->SetPathName("C:\\Subs\\Sub1.isb");
        app.subroutines[id] = document;
        return *document;
    }
    void Include(int downloaded) {
        auto entry = std::make_unique<NxSubroutineInfo>();
        entry->SetFileName(NxFileName("C:\\Subs\\Sub1.isb"));
        entry->SetName("Sub1");
        entry->SetId(kEntryId);
        entry->SetCodeDownloaded(downloaded);
        strategy.GetIncludedSubroutines().Add(std::move(entry));
    }

    ToolApp app;
    ChartsStrategyDoc strategy;
    BreakpointEngine* engine = nullptr;
    CChartDoc chart{kChartId};
};

using Calls = std::vector<std::string>;

} // namespace

TEST_F(BreakpointToolTest, ClickingABlockSetsAndClearsItsBreakpoint) {
    EXPECT_EQ(NxBreakpointTool::OnClick(chart, {50, 10}), NxBreakpointTool::changed);
    EXPECT_EQ(NxBreakpointTool::OnClick(chart, {90, 10}), NxBreakpointTool::changed);
    EXPECT_EQ(engine->calls, (Calls{"set 1 3_1 slot 0", "chart 3 on", "set 1 3_2 slot 1", "chart 3 on"}));
    EXPECT_EQ(Marked(1) + Marked(2), 2);
    EXPECT_EQ(strategy.GetBreakpoint(1), (NxBreakpointRecord{1, kChartId, 2, -1}));

    engine->calls.clear();
    EXPECT_EQ(NxBreakpointTool::OnClick(chart, {50, 10}), NxBreakpointTool::changed);
    EXPECT_EQ(engine->calls, Calls{"clear slot 0"}) << "clearing one of two leaves the chart's on";
    EXPECT_EQ(NxBreakpointTool::OnClick(chart, {90, 10}), NxBreakpointTool::changed);
    // The log was not emptied in between, so it shows both clears; the switch goes off with the
    // chart's last breakpoint.
    EXPECT_EQ(engine->calls, (Calls{"clear slot 0", "clear slot 1", "chart 3 off"}));
    EXPECT_EQ(Marked(1) + Marked(2), 0);
    EXPECT_EQ(strategy.GetBreakpointCount(), 0);
}

TEST_F(BreakpointToolTest, TheMarkReachesAWorkingCopyOnlyOfASelectedBlock) {
    struct Case {
        const char* name;
        bool masterSelected; // else the selection holds a working copy the master disowns
        int workingMarked;
    } cases[] = {
        {"selected block", true, 1},
        {"unselected block", false, 0},
    };
    for (const Case& c : cases) {
        NxDataDude::GraphicCopy copy;
        db().FindGraphicById(copy, 1, 1, kChartId);
        if (c.masterSelected) {
            // Selecting adds a working copy to the chart's selection, and the update stores the
            // selected state on the master, which decides whether the mark is passed on. The other
            // branch adds a clone but leaves the master unselected.
            copy->Select(1, &chart);
            db().UpdateGraphic(*copy, 1, kChartId);
        } else {
            chart.GetSelection()->Add(copy->Clone());
        }
        EXPECT_EQ(NxBreakpointTool::OnClick(chart, {50, 10}), NxBreakpointTool::changed) << c.name;
        EXPECT_EQ(Marked(1), 1) << c.name;
        const auto* working = dynamic_cast<const NxInstructionBlock*>(chart.GetSelection()->FindById(1));
        ASSERT_TRUE(working) << c.name;
        EXPECT_EQ(working->HasBlockBreakpoint(), c.workingMarked) << c.name;
        // Back to an unmarked block and an empty selection.
        EXPECT_EQ(NxBreakpointTool::OnClick(chart, {50, 10}), NxBreakpointTool::changed) << c.name;
        chart.GetSelection()->RemoveById(1);
        // Fetched again because the clicks changed the stored block; updating from the earlier
        // copy would write back its earlier state.
        db().FindGraphicById(copy, 1, 1, kChartId);
        copy->Select(0, nullptr);
        db().UpdateGraphic(*copy, 1, kChartId);
    }
}

TEST_F(BreakpointToolTest, RefusalsLeaveTheModelUnchanged) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        NxPoint click;
        NxBreakpointTool::Result result;
    } cases[] = {
        {"another tool", [this] { app.SetCurrentTool(NxLumenApp::toolSelect); }, {50, 10}, NxBreakpointTool::notHandled},
        {"no engine (Configure mode)", [this] { strategy.SetDebugDude(nullptr); }, {50, 10},
         NxBreakpointTool::notHandled},
        {"a pending chart", [this] { chart.SetChartStatus(NxFlowchartDocument::kChartPending); }, {50, 10},
         NxBreakpointTool::exclamation},
        {"a connection only", [] {}, {110, 100}, NxBreakpointTool::exclamation},
        {"the engine refuses", [this] { engine->accept = false; }, {50, 10}, NxBreakpointTool::exclamation},
        {"all 16 slots in use",
         [this] {
             // Owner 99 is not this chart, so the refusal comes from the full table and not from a
             // breakpoint the block already has.
             for (int i = 0; i < kBreakpointSlots; ++i)
                 strategy.AddBreakpoint({1, 99, i, -1});
         },
         {50, 10}, NxBreakpointTool::exclamation},
    };
    for (const Case& c : cases) {
        c.arrange();
        // Counted after arrange, since the full-table case has 16 slots taken at this point.
        const int slotsBefore = strategy.GetBreakpointCount();
        EXPECT_EQ(NxBreakpointTool::OnClick(chart, c.click), c.result) << c.what;
        EXPECT_EQ(Marked(1), 0) << c.what;
        EXPECT_EQ(strategy.GetBreakpointCount(), slotsBefore) << c.what;
        // Back to a clean start for the next case.
        auto scripted = std::make_unique<BreakpointEngine>();
        // A case may have removed the engine or made it refuse, so each pass ends with a new one
        // that accepts.
        engine = scripted.get();
        strategy.SetDebugDude(std::move(scripted));
        strategy.ClearBreakpoints(-1, 0x1);
        chart.SetChartStatus(0);
        app.SetCurrentTool(NxLumenApp::toolBreakpoint);
    }
}

TEST_F(BreakpointToolTest, ASubroutineNeedsItsDownloadedEntryAndMirrorsToItsOtherDocuments) {
    CSubroutineDoc& first = OpenSubroutine(kSubroutineId);
    CSubroutineDoc& second = OpenSubroutine(kSubroutineId - 1);
    EXPECT_EQ(NxBreakpointTool::OnClick(first, {10, 10}), NxBreakpointTool::refused);
    Include(0);
    EXPECT_EQ(NxBreakpointTool::OnClick(first, {10, 10}), NxBreakpointTool::refused);
    EXPECT_EQ(app.messages->Texts(), (std::vector<std::string>{NxStrings::Get(2963), NxStrings::Get(2962)}));
    EXPECT_EQ(Marked(5, 2, kSubroutineId), 0);

    // Without this the entry that is not downloaded would stay beside the new one for the same
    // file.
    strategy.GetIncludedSubroutines().DeleteAll();
    Include(1);
    EXPECT_EQ(NxBreakpointTool::OnClick(first, {10, 10}), NxBreakpointTool::changed);
    EXPECT_EQ(engine->calls, Calls{"set 2 -7_5 slot 0"}) << "no chart switch for a subroutine";
    EXPECT_EQ(strategy.GetBreakpoint(0), (NxBreakpointRecord{1, kEntryId, 5, -1})) << "owned by the entry";
    EXPECT_EQ(Marked(5, 2, kSubroutineId) + Marked(5, 2, kSubroutineId - 1), 2);
    // A click in the other document clears the breakpoint instead of setting a second, since both
    // documents lead to the same entry.
    EXPECT_EQ(NxBreakpointTool::OnClick(second, {10, 10}), NxBreakpointTool::changed);
    EXPECT_EQ(Marked(5, 2, kSubroutineId) + Marked(5, 2, kSubroutineId - 1), 0);
}

TEST_F(BreakpointToolTest, CtrlRRegeneratesOnlyInConfigureModeAfterASave) {
    CSubroutineDoc& subroutine = OpenSubroutine(kSubroutineId);
    EXPECT_EQ(RegenerateSubroutineReferences(subroutine), 0);
    EXPECT_TRUE(app.messages->Texts().empty()) << "nothing saved outside Configure mode";
    app.SetMode(NxAppCore::modeConfigure);
    // The file's folder does not exist: the save fails and says so, and nothing is counted.
    EXPECT_EQ(RegenerateSubroutineReferences(subroutine), 0);
    EXPECT_EQ(app.messages->Texts().size(), 1u);
    const QTemporaryDir folder;
    // QTemporaryDir supplies an existing folder and removes it when the test ends. With nothing
    // but the path changed, the save works and the count goes from 0 to 1.
    subroutine.SetPathName(folder.filePath(QStringLiteral("Sub1.isb")).toStdString());
    EXPECT_EQ(RegenerateSubroutineReferences(subroutine), 1);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("Sub1.isb"))));
}
