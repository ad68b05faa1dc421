// Chart documents in Debug mode: step positions posted as the debugger thread posts them, the
// debug commands in their order against a scripted engine, the commands' enabling, and the
// subroutine document's mode and stepping role.

#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/ChartsTestSupport.h"
#include "charts/NxFlowchartViewSeam.h"
#include "charts/NxFlowchartWndSeam.h"
#include "core/NxCommandIds.h"
#include "debugger/engine/NxDebugEvent.h"
#include "instructions/NxSubroutineInfo.h"
#include "items/NxFloatVariable.h"
#include "items/NxPointerVariable.h"
#include "platform/docview/NxFrame.h"
#include "platform/docview/NxView.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "strategy/NxDebugDudeSeam.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

#include <optional>

namespace {

// Runs chart and subroutine documents in Debug mode without a controller. A status record is
// posted as a Qt event to the view, which hands the position text and the status bits to the
// document; the document then marks the block in the database, updates the window and calls the
// engine. The scripted engine, window and frame record what reaches them, and the tests compare
// those records in order. The database hands out copies of blocks, so a change has to be written
// back and a check has to fetch the block again. Both fixtures register their documents with the
// app by id before a test starts.
constexpr int kChart = 1;
constexpr int kChartId = 3;
// Short names for the status bits, so that a table row can read R | M | P for a chart that is
// running, in step mode and paused.
constexpr uint32_t R = NxFlowchartDocument::kChartRunning;
constexpr uint32_t S = NxFlowchartDocument::kChartSuspended;
constexpr uint32_t M = NxFlowchartDocument::kChartStepMode;
constexpr uint32_t B = NxFlowchartDocument::kChartBreakpointsOn;
constexpr uint32_t P = NxFlowchartDocument::kChartPaused;
constexpr uint32_t W = NxFlowchartDocument::kChartPending;

// The engine as the documents see it: every call is recorded.
class ScriptedEngine : public NxDebugDudeSeam {
public:
    int GetPickedController() const override { return 0; }
    int GetRedundancyState() const override { return -1; }
    bool RegisterChartDoc(NxFlowchartDocument*) override { return Note("register"); }
    bool UnregisterChartDoc(NxFlowchartDocument*) override { return Note("unregister"); }
    void SetChartCommandFlag(int on) override { Note("command flag " + std::to_string(on)); }
    bool SetChartStepping(int chartId, int on, int) override {
        return Note("step mode " + std::to_string(chartId) + (on ? " on" : " off"));
    }
    bool StepOver(int chartId, int) override { return Note("step over " + std::to_string(chartId)); }
    bool StepInto(int chartId, int) override { return Note("step into " + std::to_string(chartId)); }
    bool StepOut(int chartId, int) override { return Note("step out " + std::to_string(chartId)); }
    bool LeaveSubroutineStepping(int chartId, int) override {
        return Note("leave subroutines " + std::to_string(chartId));
    }
    bool ReadTimeSince(int chartId, float* seconds, int) override {
        *seconds = 1.25f;
        return Note("time since " + std::to_string(chartId));
    }
    // The text is filled in even when the read is reported as failed, so a test can tell whether
    // the caller looks at the return value before it uses the text.
    bool ReadSubroutineParameter(int chartId, int argument, NxLumenString& text, int) override {
        Note("argument " + std::to_string(argument) + " of " + std::to_string(chartId));
        text = parameterText;
        return parameterRead;
    }
    // Every call recorded through here counts as successful, because the result is always true.
    bool Note(const std::string& call) {
        calls.push_back(call);
        return true;
    }
    std::vector<std::string> calls;
    NxLumenString parameterText;
    bool parameterRead = true;
};

// Control and time calls go into the list in order, but of the status only the latest position and
// bits are kept, so ShowDebugStatus never appears in calls.
class RecordingWnd : public NxFlowchartWndSeam {
public:
    void ShowDebugControls(int show) override {
        calls.push_back(show ? "controls shown" : "controls hidden");
    }
    void ShowDebugStatus(const NxLumenString& position, uint32_t status, NxFlowchartDocument*) override {
        shownPosition = position;
        shownStatus = status;
    }
    void ShowTimeSincePause(float seconds) override {
        calls.push_back("time " + FormatTimeSincePause(seconds));
    }
    void ClearTimeSincePause() override { calls.push_back("time cleared"); }
    std::vector<std::string> calls;
    NxLumenString shownPosition;
    uint32_t shownStatus = 0;
};

class RecordingFrame : public NxFrame {
public:
    void EnableSystemClose(int enable) override { closeEnabled = enable; }
    // -1 means that the document has not touched the Close command yet.
    int closeEnabled = -1;
};

// The chart view: its window hands each posted step position to the document, as the view of
// the user interface does.
class DebugView : public QObject, public NxView, public NxFlowchartViewSeam {
public:
    DebugView(NxFlowchartDocument& document, NxFrame& frame) : m_document(document), m_frame(frame) {}
    NxFrame* GetParentFrame() const override { return &m_frame; }
    void OnUpdate(NxView*, int64_t, const NxRegion*) override { ++repaints; }
    QObject* GetWindow() override { return this; }
    int IsBlockVisible(int) override { return visible; }
    void CenterOnBlock(int blockId) override { centered.push_back(blockId); }
    // Events of other types go to the base class. TakeRecord moves the record out of the event,
    // and it is freed when this function returns, so the document may use the text only during the
    // call. A message without a record reaches the document as a null position together with its
    // status bits. m_bStatusWanted is set last, after the position has been dealt with.
    bool event(QEvent* event) override {
        if (event->type() != static_cast<QEvent::Type>(WM_DEBUG_CHART_STATUS))
            return QObject::event(event);
        auto* message = static_cast<NxDebugEvent*>(event);
        std::unique_ptr<NxDebugRecord> record = message->TakeRecord();
        const auto* position = dynamic_cast<NxBlockPositionRecord*>(record.get());
        m_document.OnDebugPosition(position ? &position->m_strPosition : nullptr,
                                   static_cast<uint32_t>(message->LParam()));
        m_bStatusWanted = 1;
        return true;
    }
    int visible = 1;
    int repaints = 0;
    std::vector<int> centered;

private:
    NxFlowchartDocument& m_document;
    NxFrame& m_frame;
};

class FlowchartDebuggingTest : public ::testing::Test {
protected:
    FlowchartDebuggingTest() {
        app.strategy = &strategy;
        auto scripted = std::make_unique<ScriptedEngine>();
        // The raw pointer is taken before ownership moves to the strategy; it stays usable until
        // the strategy's engine is replaced.
        engine = scripted.get();
        strategy.SetDebugDude(std::move(scripted));
        app.GetStartupParameters().debuggerAutocenter = 1;
        app.SetMode(NxAppCore::modeDebug);
        db().AddScope("Main", kChart, kChartId, nullptr);
        // Block 1 lies at x 10 to 18, block 2 at 20 to 28 and block 3 at 30 to 38, so the blocks
        // do not overlap.
        for (int id : {1, 2, 3})
            db().AddGraphic(*MakeBlock<NxActionBlock>(id, {10 * id, 10, 10 * id + 8, 18}), kChart, kChartId);
        app.charts[kChartId] = &doc;
        doc.OnNewDocument();
        doc.AddView(&view);
        doc.SetFlowchartWnd(&wnd);
        doc.SetMode(NxFlowchartDocument::modeDebug);
        // Drops whatever the setup itself recorded, so each test sees only its own calls.
        engine->calls.clear();
    }
    ~FlowchartDebuggingTest() override {
        // The view is destroyed before the document, because members go in reverse order of
        // declaration. It therefore loses its pending events and leaves the document here. Once
        // the strategy lets go of the engine, the engine pointer must not be used.
        QCoreApplication::removePostedEvents(&view);
        doc.RemoveView(&view);
        strategy.SetDebugDude(nullptr);
    }
    NxDataDude& db() { return app.GetDataDude(); }
    // Posts the record as the debugger thread does and lets the view handle it.
    void Post(std::optional<NxLumenString> position, uint32_t status) {
        // No position means no record at all, which differs from a record with an empty text. The
        // event takes over the record, and sendPostedEvents delivers it at once, so the document
        // has finished with it when Post returns.
        NxPostDebugEvent(&view, WM_DEBUG_CHART_STATUS,
                         position ? std::make_unique<NxBlockPositionRecord>(*position) : nullptr, status);
        QCoreApplication::sendPostedEvents(&view, WM_DEBUG_CHART_STATUS);
    }
    // The ids of the blocks marked as the current one.
    std::vector<int> Marked() {
        // The marks are read from the database, not from the document, so this shows what a later
        // fetch of a block would see.
        std::vector<int> marked;
        for (int id : {1, 2, 3}) {
            NxDataDude::GraphicCopy copy;
            db().FindGraphicById(copy, id, kChart, kChartId);
            if (auto* block = dynamic_cast<NxInstructionBlock*>(copy.get()); block && block->IsCurrentBlock())
                marked.push_back(id);
        }
        return marked;
    }
    void SetBlockBreakpoint(int id) {
        // The flag is set on a copy and takes effect only through UpdateGraphic.
        NxDataDude::GraphicCopy copy;
        db().FindGraphicById(copy, id, kChart, kChartId);
        static_cast<NxInstructionBlock&>(*copy).SetBreakpointFlags(NxInstructionBlock::kBlockBreakpoint);
        db().UpdateGraphic(*copy, kChart, kChartId);
    }

    ChartsApp app;
    ChartsStrategyDoc strategy;
    ScriptedEngine* engine = nullptr;
    CChartDoc doc{kChartId};
    RecordingFrame frame;
    DebugView view{doc, frame};
    RecordingWnd wnd;
};

using Calls = std::vector<std::string>;

} // namespace

// Each row posts its records in turn and then checks the marked block, the position text and all
// engine calls. A step made by auto-step is wrapped: flag on, unregister, step, register, flag
// off. The step at the end of a subroutine call goes to the engine without that wrapping. The end
// markers are texts of one character and mark no block.
TEST_F(FlowchartDebuggingTest, StepPositionsMarkTheBlockAndDriveTheEngine) {
    struct Record {
        std::optional<NxLumenString> position;
        uint32_t status;
    };
    struct Case {
        const char* what;
        int autoStep;
        std::vector<Record> records;
        std::vector<int> marked;
        const char* position;
        Calls calls;
    } cases[] = {
        {"a pause shows the block and the time since", 0, {{"3_1 0", R | P}}, {1}, "3_1 0", {"time since 3"}},
        {"the next block takes the mark; an unchanged record changes nothing",
         0,
         {{"3_1 0", R | P}, {"3_2 4", R | P}, {"3_2 4", R | P}},
         {2},
         "3_2 4",
         {"time since 3"}},
        {"auto-step steps over at each pause",
         1,
         {{"3_1 0", R | M | P}, {"3_2 0", R | M | P}},
         {2},
         "3_2 0",
         {"time since 3", "command flag 1", "unregister", "step over 3", "register", "command flag 0",
          "time since 3", "command flag 1", "unregister", "step over 3", "register", "command flag 0"}},
        {"a record without text after the chart stopped clears the position",
         0,
         {{"3_1 0", R | P}, {std::nullopt, 0}},
         {},
         "",
         {"time since 3"}},
        {"the end-of-stepping marker steps over and clears running and paused",
         0,
         {{"3_1 0", R | M | P}, {NxLumenString(1, NxFlowchartDocument::kStepEndMarker), R | M | P}},
         {},
         "\x1b",
         {"time since 3", "command flag 1", "unregister", "step over 3", "register", "command flag 0"}},
        {"the end of a call the chart did not step into is stepped over once",
         0,
         {{"3_1 0", R | M | P}, {NxLumenString(1, NxFlowchartDocument::kSubroutineEndMarker), R | M | P}},
         {},
         "\x1a",
         {"time since 3", "step over 3"}},
        {"a pending chart shows no position", 0, {{std::nullopt, R | W}}, {}, "", {}},
    };
    for (const Case& c : cases) {
        // Leaving Debug mode clears the position and the mark of the row before. The auto-step
        // settings follow the mode change, and the call list is emptied last, so registering again
        // does not count.
        doc.SetMode(NxFlowchartDocument::modeConfigure);
        doc.SetChartStatus(0);
        doc.SetMode(NxFlowchartDocument::modeDebug);
        doc.SetAutoStep(c.autoStep);
        doc.SetStepRequest(c.autoStep);
        engine->calls.clear();
        for (const Record& record : c.records)
            Post(record.position, record.status);
        EXPECT_EQ(Marked(), c.marked) << c.what;
        EXPECT_EQ(doc.GetDebugPosition(), c.position) << c.what;
        EXPECT_EQ(engine->calls, c.calls) << c.what;
    }
    // This relies on the pending row being the last one in the table.
    EXPECT_EQ(doc.GetChartStatus(), R | W) << "the status is kept as it came";
    EXPECT_EQ(wnd.shownStatus, R | W);
}

TEST_F(FlowchartDebuggingTest, TheStepEndMarkerLeavesTheChartNeitherRunningNorPaused) {
    Post(NxLumenString("3_1 0"), R | M | P);
    Post(NxLumenString(1, NxFlowchartDocument::kStepEndMarker), R | M | P);
    // The record brought R, M and P; stepping past the marker removes R and P, so M alone remains.
    EXPECT_EQ(doc.GetChartStatus(), M);
    EXPECT_EQ(frame.closeEnabled, 0) << "the Close command stays off while the chart is in step mode";
}

TEST_F(FlowchartDebuggingTest, TheTimeSincePauseIsShownInSeconds) {
    Post(NxLumenString("3_1 0"), R | P);
    // The engine reports 1.25 seconds, and the window shows it with three decimals.
    EXPECT_EQ(wnd.calls, Calls{"time 1.250 Sec."});
    EXPECT_EQ(wnd.shownPosition, "3_1 0");
}

// A breakpoint met in free running switches step mode on, once; met while auto-stepping, it ends
// the auto-stepping instead, since step mode is already on. The same record sent again asks for
// the time but does not switch step mode on a second time.
TEST_F(FlowchartDebuggingTest, ABreakpointStopsTheChartOrEndsAutoStepping) {
    SetBlockBreakpoint(2);
    Post(NxLumenString("3_2 0"), R | B | P);
    EXPECT_EQ(engine->calls, (Calls{"time since 3", "step mode 3 on"}));
    EXPECT_EQ(doc.GetBreakpointStop(), 1);
    engine->calls.clear();
    Post(NxLumenString("3_2 0"), R | B | P);
    EXPECT_EQ(engine->calls, Calls{"time since 3"}) << "a stop is made once";

    doc.SetMode(NxFlowchartDocument::modeConfigure);
    doc.SetChartStatus(0);
    doc.SetMode(NxFlowchartDocument::modeDebug);
    doc.OnDebugStepOver(); // clears the stop
    // Set after the step command and before the call list is cleared, so the list holds only what
    // the next record causes.
    doc.SetAutoStep(1);
    engine->calls.clear();
    Post(NxLumenString("3_2 0"), R | M | B | P);
    EXPECT_EQ(doc.GetAutoStep(), 0) << "auto-stepping ends at the breakpoint";
    EXPECT_EQ(engine->calls, Calls{"time since 3"}) << "no step mode and no further step";
    doc.OnDebugStepOver();
    engine->calls.clear();
    Post(NxLumenString("3_2 3"), R | B | P);
    EXPECT_EQ(engine->calls, Calls{"time since 3"}) << "the block breakpoint holds at line 0 only";
    EXPECT_EQ(doc.GetBreakpointStop(), 0);
}

// Centring needs the setting on and the block hidden. The last row posts blocks 1, 1 and 2 but
// centres only on 1 and 2, because the repeated position is no change.
TEST_F(FlowchartDebuggingTest, TheViewCentresOnlyOnAHiddenBlockAfterAChange) {
    struct Case {
        int autocenter;
        int visible;
        std::vector<int> centered;
    } cases[] = {{0, 0, {}}, {1, 1, {}}, {1, 0, {1, 2}}};
    for (const Case& c : cases) {
        // Going through Configure mode forgets the last position, so the first record of each row
        // counts as a change.
        doc.SetMode(NxFlowchartDocument::modeConfigure);
        doc.SetMode(NxFlowchartDocument::modeDebug);
        app.GetStartupParameters().debuggerAutocenter = c.autocenter;
        view.visible = c.visible;
        view.centered.clear();
        Post(NxLumenString("3_1 0"), R | P);
        Post(NxLumenString("3_1 0"), R | P);
        Post(NxLumenString("3_2 0"), R | P);
        EXPECT_EQ(view.centered, c.centered) << c.autocenter << c.visible;
    }
}

TEST_F(FlowchartDebuggingTest, CommandsRunUnregisteredAndDropQueuedPositions) {
    // Posted but not delivered: the record for block 3 is still in the queue when the command
    // runs. If it survived, it would mark a block from before the step.
    NxPostDebugEvent(&view, WM_DEBUG_CHART_STATUS, std::make_unique<NxBlockPositionRecord>("3_3 0"), R | P);
    view.m_bStatusWanted = 0;
    doc.OnDebugStepInto();
    EXPECT_EQ(engine->calls,
              (Calls{"command flag 1", "unregister", "step into 3", "register", "command flag 0"}));
    QCoreApplication::sendPostedEvents(&view, WM_DEBUG_CHART_STATUS);
    EXPECT_EQ(Marked(), std::vector<int>{}) << "the position queued before the command is gone";
    // It was set to 0 before the command and no event reached the view, so the command itself
    // asked for the next status.
    EXPECT_EQ(view.m_bStatusWanted, 1);
    EXPECT_EQ(doc.GetStepRequest(), 1);
}

// While auto-stepping, the first Pause only ends that and sends the engine no step mode call.
// Without auto-step, Pause turns step mode off if M is set and on if it is not. The wrapping calls
// are made in all three cases.
TEST_F(FlowchartDebuggingTest, PauseStopsAutoSteppingFirstThenTogglesStepMode) {
    struct Case {
        int autoStep;
        uint32_t status;
        const char* engineCall;
        int autoStepAfter;
    } cases[] = {{1, R | M, nullptr, 0}, {0, R | M, "step mode 3 off", 0}, {0, R, "step mode 3 on", 0}};
    for (const Case& c : cases) {
        doc.SetAutoStep(c.autoStep);
        doc.SetChartStatus(c.status);
        engine->calls.clear();
        doc.OnDebugPause();
        Calls expected{"command flag 1", "unregister"};
        if (c.engineCall)
            expected.push_back(c.engineCall);
        expected.insert(expected.end(), {"register", "command flag 0"});
        EXPECT_EQ(engine->calls, expected) << c.status;
        EXPECT_EQ(doc.GetAutoStep(), c.autoStepAfter);
    }
}

// The first call starts from a chart that is running but not in step mode, so step mode has to be
// switched on. The second call undoes it and clears the displayed time. Neither call unregisters
// the document.
TEST_F(FlowchartDebuggingTest, AutoStepEntersStepModeAndLeavesIt) {
    doc.SetChartStatus(R);
    doc.OnDebugAutoStep();
    EXPECT_EQ(engine->calls, Calls{"step mode 3 on"});
    EXPECT_EQ(doc.GetAutoStep(), 1);
    EXPECT_EQ(doc.GetStepRequest(), 1);
    engine->calls.clear();
    doc.OnDebugAutoStep();
    EXPECT_EQ(engine->calls, Calls{"step mode 3 off"});
    EXPECT_EQ(doc.GetAutoStep(), 0);
    EXPECT_EQ(wnd.calls, Calls{"time cleared"});
}

// Stepping needs the pause bit together with step mode or breakpoints, so R | P alone leaves only
// pause and auto-step. Auto-stepping blocks the single steps, and the minimal debug level takes
// away Step Into only. A pending chart disables all four commands, and so does app mode 0, even
// with the status bits of the first row.
TEST_F(FlowchartDebuggingTest, DebugCommandsAreEnabledByStatusModeAndDebugLevel) {
    struct Case {
        int mode;
        uint32_t status;
        int autoStep;
        int level;
        const char* enabled; // pause, over, into, auto step
    } cases[] = {
        {1, R | M | P, 0, CStrategyDoc::FullDebug, "1111"},
        {1, R | B | P, 0, CStrategyDoc::FullDebug, "1111"},
        {1, R | M | P, 0, CStrategyDoc::MinimalDebug, "1101"},
        {1, R | M | P | W, 0, CStrategyDoc::FullDebug, "0000"},
        {1, R | M | P, 1, CStrategyDoc::FullDebug, "1001"},
        {1, R | M, 0, CStrategyDoc::FullDebug, "1001"},
        {1, R | P, 0, CStrategyDoc::FullDebug, "1001"},
        {0, R | M | P, 0, CStrategyDoc::FullDebug, "0000"},
    };
    const uint32_t commands[] = {NxCommandId::kPauseChart, NxCommandId::kStepOver, NxCommandId::kStepInto,
                                 NxCommandId::kAutoStepChart};
    for (const Case& c : cases) {
        app.SetMode(c.mode);
        doc.SetChartStatus(c.status);
        doc.SetAutoStep(c.autoStep);
        strategy.SetDebugLevel(c.level);
        std::string enabled;
        for (uint32_t id : commands) {
            NxCmdUI ui(id);
            doc.OnUpdateCommand(ui);
            enabled += ui.m_bEnabled ? '1' : '0';
        }
        EXPECT_EQ(enabled, c.enabled) << c.mode << " " << c.status << " " << c.autoStep << " " << c.level;
    }
    // Checked in the state the last row left behind, where Step Into is disabled as well.
    NxCmdUI stepOut(NxCommandId::kStepOut);
    doc.OnUpdateCommand(stepOut);
    EXPECT_FALSE(stepOut.m_bEnabled) << "as Step Into";
}

// A chart that ran freely and stopped at a breakpoint inside a subroutine call: its position
// names the call, and the steps follow the status the record brings.
TEST_F(FlowchartDebuggingTest, AChartStoppedInsideACallCanStep) {
    // The chart runs with breakpoints on and is not paused; the record is there but its text is
    // empty.
    Post(NxLumenString(), R | B);
    // The second status adds step mode to the first. Both must be kept as they came, and both
    // allow all three steps.
    for (const uint32_t status : {R | B | P, R | B | M | P}) {
        Post(NxLumenString("&Fill.1 0"), status);
        EXPECT_EQ(doc.GetChartStatus(), status);
        for (const uint32_t id : {NxCommandId::kStepOver, NxCommandId::kStepInto, NxCommandId::kStepOut}) {
            NxCmdUI ui(id);
            doc.OnUpdateCommand(ui);
            EXPECT_TRUE(ui.m_bEnabled) << "command " << id << " with status " << status;
        }
    }
    // Without the pause bit the step commands go off again, although the breakpoints bit is still
    // set.
    Post(std::nullopt, R | B);
    NxCmdUI stepOver(NxCommandId::kStepOver);
    doc.OnUpdateCommand(stepOver);
    EXPECT_FALSE(stepOver.m_bEnabled) << "running on";
}

// The breakpoint is added while Debug mode is already on, so the mode is left and entered again to
// have block 2 marked from the strategy's list.
TEST_F(FlowchartDebuggingTest, LeavingDebugModeUnmarksTheBlockAndUnregisters) {
    strategy.AddBreakpoint({1, kChartId, 2, -1});
    doc.SetMode(NxFlowchartDocument::modeConfigure);
    doc.SetMode(NxFlowchartDocument::modeDebug);
    NxDataDude::GraphicCopy copy;
    db().FindGraphicById(copy, 2, kChart, kChartId);
    EXPECT_TRUE(static_cast<NxInstructionBlock&>(*copy).HasBlockBreakpoint()) << "marked on entering";
    Post(NxLumenString("3_1 0"), R | P);
    engine->calls.clear();
    doc.SetMode(NxFlowchartDocument::modeConfigure);
    EXPECT_EQ(Marked(), std::vector<int>{});
    EXPECT_EQ(doc.GetDebugPosition(), "");
    EXPECT_EQ(engine->calls, Calls{"unregister"});
    // Fetched again because the earlier copy still carries the old flags.
    db().FindGraphicById(copy, 2, kChart, kChartId);
    EXPECT_FALSE(static_cast<NxInstructionBlock&>(*copy).HasBlockBreakpoint()) << "cleared on leaving";
    // The view still receives the event and passes it on; it is the document that ignores it
    // outside Debug mode.
    Post(NxLumenString("3_2 0"), R | P);
    EXPECT_EQ(Marked(), std::vector<int>{}) << "a record after Debug mode is dropped";
}

// ---- Subroutine documents ----

namespace {

// A subroutine document with one block in its own scope, plus a chart that can act as its caller.
// The subroutine is not in the strategy's list until a test calls Include.
class SubroutineDebugTest : public ::testing::Test {
protected:
    SubroutineDebugTest() {
        app.strategy = &strategy;
        app.SetMode(NxAppCore::modeDebug);
        db().AddScope("Sub1", 2, kSubroutineId, nullptr);
        auto block = MakeBlock<NxActionBlock>(5, {0, 0, 10, 10});
        block->SetOwnerKind(NxInstructionBlock::ownerSubroutine);
        block->SetOwnerId(kSubroutineId);
        db().AddGraphic(*block, 2, kSubroutineId);
        sub.SetPathName("C:\\Subs\\Sub1.isb");
        app.subroutines[kSubroutineId] = &sub;
        chart.SetTitle("Main");
        app.charts[kChartId] = &chart;
    }
    NxDataDude& db() { return app.GetDataDude(); }
    // The entry has the same path as the document but a different id, 41 against -7, so a test can
    // tell which of the two ids owns a breakpoint.
    void Include(int downloaded) {
        auto entry = std::make_unique<NxSubroutineInfo>();
        entry->SetFileName(NxFileName("C:\\Subs\\Sub1.isb"));
        entry->SetName("Sub1");
        entry->SetId(kEntryId);
        entry->SetCodeDownloaded(downloaded);
        strategy.GetIncludedSubroutines().Add(std::move(entry));
    }
    // Fetches a new copy on each call, so the answer reflects the database at that moment.
    int BlockMarked() {
        NxDataDude::GraphicCopy copy;
        db().FindGraphicById(copy, 5, 2, kSubroutineId);
        return static_cast<NxInstructionBlock&>(*copy).HasBlockBreakpoint();
    }

    static constexpr int kSubroutineId = -7;
    static constexpr int kEntryId = 41;
    ChartsApp app;
    ChartsStrategyDoc strategy;
    CSubroutineDoc sub{kSubroutineId};
    CChartDoc chart{kChartId};
};

} // namespace

// A breakpoint under the document's own id -7 marks nothing; one under the entry's id 41 marks
// block 5. Setting Debug mode again while it is already on is not a no-op, since it restores the
// marks from the breakpoint list.
TEST_F(SubroutineDebugTest, BreakpointsBelongToTheIncludedEntryAndAreMarkedAgainInDebugMode) {
    strategy.AddBreakpoint({1, kSubroutineId, 5, -1});
    sub.SetMode(NxFlowchartDocument::modeDebug);
    EXPECT_EQ(BlockMarked(), 0) << "not included: the document's own id owns nothing";

    Include(0);
    strategy.FreeBreakpoint(0);
    strategy.AddBreakpoint({1, kEntryId, 5, -1});
    sub.SetMode(NxFlowchartDocument::modeDebug);
    EXPECT_EQ(BlockMarked(), 1);
    // A mark lost elsewhere comes back when Debug mode is entered again.
    NxDataDude::GraphicCopy copy;
    db().FindGraphicById(copy, 5, 2, kSubroutineId);
    static_cast<NxInstructionBlock&>(*copy).ClearBreakpointFlags(NxInstructionBlock::kBlockBreakpoint);
    // Without this write-back only the local copy would lose its mark and the next check would
    // prove nothing.
    db().UpdateGraphic(*copy, 2, kSubroutineId);
    sub.SetMode(NxFlowchartDocument::modeDebug);
    EXPECT_EQ(BlockMarked(), 1);
    sub.SetMode(NxFlowchartDocument::modeConfigure);
    EXPECT_EQ(BlockMarked(), 0);
    EXPECT_EQ(sub.GetMode(), NxFlowchartDocument::modeConfigure);
}

// Asking for Online mode never ends in Online mode here. Downloaded code switches the document to
// Debug mode with one message that names the subroutine; code that is not downloaded leaves it in
// Configure mode without a message.
TEST_F(SubroutineDebugTest, OnlineModeKeepsDownloadedCodeReadOnly) {
    for (int downloaded : {1, 0}) {
        // Empties the list so that the second round does not find the downloaded entry of the
        // first.
        strategy.GetIncludedSubroutines().DeleteAll();
        Include(downloaded);
        app.messages->Clear();
        sub.SetMode(NxFlowchartDocument::modeConfigure);
        sub.SetMode(NxFlowchartDocument::modeOnline);
        EXPECT_EQ(sub.GetMode(),
                  downloaded ? NxFlowchartDocument::modeDebug : NxFlowchartDocument::modeConfigure);
        EXPECT_EQ(app.messages->Texts().size(), static_cast<size_t>(downloaded));
        if (downloaded) {
            EXPECT_EQ(app.messages->Texts().front(), NxFormat(NxStrings::Get(2825).c_str(), "Sub1"));
        }
    }
}

TEST_F(SubroutineDebugTest, TheSteppingTargetIsTitledAfterItsChartUntilReset) {
    NxAction call;
    call.SetIdOfDefinition(77);
    // Attaching a caller sets everything at once: the title, the calling chart, the call, Debug
    // mode and, through the last argument, auto-step. Debug commands then go to the calling chart
    // until ResetStepState cuts the link.
    sub.AttachStepCaller(kChartId, call, 1);
    EXPECT_EQ(sub.GetTitle(), "Main - Subroutine: \"Sub1\"");
    EXPECT_EQ(sub.GetCallerChartId(), kChartId);
    EXPECT_EQ(sub.GetCallAction().GetIdOfDefinition(), 77);
    EXPECT_EQ(sub.GetMode(), NxFlowchartDocument::modeDebug);
    EXPECT_EQ(sub.GetAutoStep(), 1);
    EXPECT_EQ(sub.GetStepRequest(), 1) << "auto-stepping follows the next position at once";
    EXPECT_EQ(sub.GetDebugTarget(), &chart);
    sub.ResetStepState();
    EXPECT_EQ(sub.GetTitle(), "Sub1");
    EXPECT_EQ(sub.GetCallerChartId(), -1);
    EXPECT_EQ(sub.GetAutoStep(), 0);
    EXPECT_EQ(sub.GetDebugTarget(), nullptr) << "commands of a subroutine no chart runs do nothing";
    NxCmdUI pause(NxCommandId::kPauseChart);
    sub.OnUpdateCommand(pause);
    EXPECT_FALSE(pause.m_bEnabled);
}

// The controller answers with a name behind a kind sign, "^" for the numeric variable and "PTR_"
// for the pointer, and the item is looked up among the strategy items of that kind. A missing
// sign, an unknown name or the sign of another kind gives no item.
TEST_F(SubroutineDebugTest, AParameterNamesTheStrategyItemTheControllerReportsForItsArgument) {
    auto scripted = std::make_unique<ScriptedEngine>();
    ScriptedEngine& engine = *scripted;
    strategy.SetDebugDude(std::move(scripted));
    db().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    NxFloatVariable level;
    level.SetName("Level");
    level.SetId(1);
    NxPointerVariable pointer(-1, 0, -1, NxTypeMask(0, 0, 0, 0x80000008u, 0)); // to an integer
    pointer.SetName("Ptr1");
    pointer.SetId(2);
    for (NxLumenItem* item : std::initializer_list<NxLumenItem*>{&level, &pointer})
        ASSERT_EQ(db().AddItem(*item, nullptr, 0, NxScopeStrategy, -1, 0), 1);

    // Starts out filled, so the null afterwards shows that a failed lookup also empties the
    // caller's pointer.
    std::unique_ptr<NxLumenItem> found = std::make_unique<NxFloatVariable>();
    EXPECT_EQ(sub.GetParameterItem(found, -2), 0) << "no stepped-into call";
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(engine.calls, std::vector<std::string>{}) << "the controller is not asked";

    const struct {
        const char* name;
        int operands;
        int slot;
        const char* reply;
        bool read;
        // The argument numbers in the table fit the absolute value of operands + slot + 2. Two
        // operands and slot -2 give 2, one operand and slot -4 give -1 and so 1, and one operand
        // and slot -6 give -3 and so 3.
        int argument;     // the call's argument the controller is asked for
        const char* item; // the item found, or null
    } cases[] = {
        {"numeric variable", 2, -2, "^Level", true, 2, "Level"},
        {"pointer", 1, -4, "PTR_Ptr1", true, 1, "Ptr1"},
        {"slot past the operands counts from the other side", 1, -6, "^Level", true, 3, "Level"},
        {"no text (what the engine answers today)", 0, -2, "", true, 0, nullptr},
        {"null pointer", 0, -2, "null (0)", true, 0, nullptr},
        {"name without kind sign", 0, -2, "Level", true, 0, nullptr},
        {"kind holds no such name", 0, -2, "^Missing", true, 0, nullptr},
        {"name of another kind", 0, -2, "}Level", true, 0, nullptr},
        {"controller does not answer", 0, -2, "^Level", false, 0, nullptr},
    };
    for (const auto& c : cases) {
        NxAction call;
        for (int i = 0; i < c.operands; ++i)
            call.GetOperandList().AddTail(
                std::make_unique<NxOperandSpecifier>(NxTypeMask(0, 0, 0, 0x8, 0), i, 1));
        sub.AttachStepCaller(kChartId, std::move(call), 0);
        engine.calls.clear();
        engine.parameterText = c.reply;
        engine.parameterRead = c.read;
        found.reset();
        EXPECT_EQ(sub.GetParameterItem(found, c.slot), c.item ? 1 : 0) << c.name;
        // The controller is asked exactly once in every row, also in those that find no item.
        EXPECT_EQ(engine.calls, std::vector<std::string>{"argument " + std::to_string(c.argument) + " of " +
                                                         std::to_string(kChartId)})
            << c.name;
        if (c.item) {
            ASSERT_NE(found, nullptr) << c.name;
            EXPECT_EQ(found->GetName(), c.item) << c.name;
        } else {
            EXPECT_EQ(found, nullptr) << c.name;
        }
    }
    // Frees the scripted engine, so the reference to it ends here.
    strategy.SetDebugDude(nullptr);
}

// Closing clears the app's last active document only if it is the one being closed. The second
// half puts sub in that place, so the app no longer points to the local document other when the
// test ends.
TEST_F(SubroutineDebugTest, ClosingAStepDocumentForgetsTheFocusOnlyWhenItHadIt) {
    CSubroutineDoc other{-9};
    app.SetLastActiveSubroutineDoc(&other);
    sub.CloseStepDocument();
    EXPECT_EQ(app.GetLastActiveSubroutineDoc(), &other);
    app.SetLastActiveSubroutineDoc(&sub);
    sub.CloseStepDocument();
    EXPECT_EQ(app.GetLastActiveSubroutineDoc(), nullptr);
}
