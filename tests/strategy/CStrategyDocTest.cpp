// The strategy document's members, its services and its mode and download-state operations.

#include "StrategyTestSupport.h"

#include "charts/NxChart.h"
#include "core/BatchMessageService.h"
#include "database/NxControllerList.h"
#include "platform/text/NxTextFileWriter.h"
#include "strategy/NxDebugDudeSeam.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>

namespace strategy_test {
namespace {

// The document under test is built directly, so these are the values its constructor leaves. Index
// 15 is the last of the sixteen breakpoint slots, and reading it checks that the defaults reach
// the end of the table.
TEST(CStrategyDoc, ANewDocumentHoldsTheDefaults) {
    StrategyTestApp app;
    CStrategyDoc document;
    const CStrategyDocSettings& settings = document.GetSettings();
    EXPECT_EQ(document.GetNeedsCompile(), 1);
    EXPECT_EQ(document.GetVersionText(), "R10.5c");
    EXPECT_EQ(settings.m_nDownloadCompression, 10);
    EXPECT_EQ(settings.m_bSavePermanentAfterDownload, 1);
    EXPECT_EQ(settings.m_bArchiveOnDownload, 1);
    EXPECT_EQ(settings.m_bArchiveOnClose, 0);
    EXPECT_EQ(settings.m_bLayoutPresent, 1);
    EXPECT_EQ(settings.m_PaneLayout.dockBar, 59420);
    EXPECT_EQ(settings.m_PaneLayout.row, 250);
    EXPECT_EQ(settings.m_PaneLayout.proportion, 1.0f);
    EXPECT_EQ(settings.m_PaneLayout.width, 0);
    // 44 is the size of a Win32 WINDOWPLACEMENT: three 4-byte words, two 8-byte points and one
    // 16-byte rectangle.
    EXPECT_EQ(settings.m_WndPlacement.length, 44u);
    EXPECT_EQ(settings.m_WndPlacement.rcNormalPosition.right, -1);
    EXPECT_EQ(document.GetPortBaudRate(15), 230400);
    EXPECT_EQ(document.GetPortMode(15), -1);
    EXPECT_EQ(document.GetBreakpointCount(), 0);
    EXPECT_EQ(document.GetBreakpoint(15), NxBreakpointRecord());
    EXPECT_EQ(document.GetActiveController(), nullptr);
}

// The star is part of the title string itself, so setting the flag twice must not add a second
// one, and clearing the flag must take it off again.
TEST(CStrategyDoc, TheModifiedFlagPutsOneStarAfterTheTitle) {
    StrategyTestApp app;
    CStrategyDoc& document = app.Document();
    document.SetTitle("Tank");
    document.SetModifiedFlag(1);
    document.SetModifiedFlag(1);
    EXPECT_EQ(document.GetTitle(), "Tank*");
    EXPECT_EQ(document.IsModified(), 1);
    document.SetModifiedFlag(0);
    EXPECT_EQ(document.GetTitle(), "Tank");
    EXPECT_EQ(document.IsModified(), 0);
    // Clearing the flag tidies the whole title, not just one star at the end: the inner star comes
    // out as a blank, and the star and blank at the end go.
    document.SetTitle("Tank*Farm* ");
    document.SetModifiedFlag(0);
    EXPECT_EQ(document.GetTitle(), "Tank Farm");
}

// The bits are merged with OR: 0x11 with 0x1 stays 0x11 and changes nothing, then 0x4 makes 0x15.
// Only a call that adds a new bit marks the document modified.
TEST(CStrategyDoc, FeatureBitsOnlyGrow) {
    StrategyTestApp app;
    CStrategyDoc& document = app.Document();
    document.AddFeatureFlags(0x11);
    EXPECT_EQ(document.IsModified(), 1);
    document.SetModifiedFlag(0);
    document.AddFeatureFlags(0x1);
    EXPECT_EQ(document.IsModified(), 0) << "bits already set leave the flag alone";
    document.AddFeatureFlags(0x4);
    EXPECT_EQ(document.GetFeatureFlags(), 0x15u);
    EXPECT_EQ(document.IsModified(), 1);
}

TEST(CStrategyDoc, BackgroundDownloadTakesOnlyZeroAndOne) {
    StrategyTestApp app;
    CStrategyDoc& document = app.Document();
    document.SetBackgroundDownload(1);
    // Neither 2 nor -1 disturbs the 1 stored before them.
    document.SetBackgroundDownload(2);
    document.SetBackgroundDownload(-1);
    EXPECT_EQ(document.GetBackgroundDownload(), 1);
    document.SetBackgroundDownload(0);
    EXPECT_EQ(document.GetBackgroundDownload(), 0);
}

// Addresses are compared, so the document must hand out the hook's own menu object for modes 0 to
// 2. Mode 3 has no menu and gives null.
TEST(CStrategyDoc, TheDefaultMenuIsTheMenuOfTheMode) {
    StrategyTestApp app;
    CStrategyDoc& document = app.Document();
    for (int mode = 0; mode < 3; ++mode) {
        document.SetMode(mode);
        EXPECT_EQ(document.GetDefaultMenu(), &app.Hooks().m_Menus[mode]) << "mode " << mode;
    }
    document.SetMode(3);
    EXPECT_EQ(document.GetDefaultMenu(), nullptr);
}

// The document accepts as active only a controller that its engine list holds, and it answers null
// once that controller is gone.
TEST(CStrategyDoc, TheActiveControllerIsAnEntryOfTheEngineList) {
    StrategyTestApp app;
    CStrategyDoc& document = app.Document();
    NxControllerList& engines = *document.GetControllerList();
    engines.AddTail(std::make_unique<NxVintraController>("C1", "engine"));
    engines.AddTail(std::make_unique<NxVintraController>("C2", "engine"));
    // This one lives on the stack and is never added to the list, so the document must refuse it
    // with 0 and keep having no active controller.
    NxVintraController outside("C3", "engine");
    EXPECT_EQ(document.SetActiveController(&outside), 0);
    EXPECT_EQ(document.GetActiveController(), nullptr);

    ASSERT_EQ(document.SetActiveController(engines.GetAt(1)), 1);
    EXPECT_EQ(document.GetActiveController(), engines.GetAt(1));
    EXPECT_EQ(document.GetActiveEngine(), engines.GetAt(1)) << "one answer for both users";
    EXPECT_TRUE(engines.GetAt(1)->IsActiveEngine());
    EXPECT_FALSE(engines.GetAt(0)->IsActiveEngine());

    // The list owns its controllers, so this destroys the active one. A pointer still handed out
    // afterwards would dangle, hence the null expected below.
    engines.DeleteAll();
    EXPECT_EQ(document.GetActiveController(), nullptr) << "an engine that left the list";
}

// ---- Breakpoint slots ----

NxBreakpointRecord Block(int owner, int block, int line = -1) {
    // Builds a record of kind 1, a breakpoint on a whole block, where line stays -1. Kind 2 is
    // used below for a breakpoint on one line of a block. The fields are kind, owner, block and
    // line, in that order.
    return {1, owner, block, line};
}

// Slots are handed out from the lowest free one, and a full table answers -1. The slot number is
// the breakpoint's handle for reading and freeing it.
TEST(CStrategyDocServices, SixteenBreakpointSlots) {
    StrategyTestApp app;
    CStrategyDoc& document = app.Document();
    // Even slots get owner 100 and odd slots owner 101, and the block id equals the slot number.
    // Slot 5 therefore holds owner 101, block 5, which the searches below rely on.
    for (int slot = 0; slot < kBreakpointSlots; ++slot)
        ASSERT_EQ(document.AddBreakpoint(Block(100 + slot % 2, slot)), slot);
    EXPECT_EQ(document.AddBreakpoint(Block(100, 99)), -1) << "the 17th";
    EXPECT_EQ(document.GetBreakpointCount(), 16);
    // Slot 3 belonged to owner 101. The record that takes it over belongs to owner 100.
    document.FreeBreakpoint(3);
    EXPECT_EQ(document.GetBreakpoint(3), NxBreakpointRecord());
    EXPECT_EQ(document.AddBreakpoint(Block(100, 99)), 3) << "the freed slot";

    // A search must match on every field of the record. The two calls after it differ from slot 5
    // in a single field each and find nothing.
    EXPECT_EQ(document.FindBreakpoint(Block(101, 5)), 5);
    EXPECT_EQ(document.FindBreakpoint(Block(101, 5, 7)), -1) << "the line is compared too";
    EXPECT_EQ(document.FindBreakpoint({2, 101, 5, -1}), -1) << "and the kind";
    EXPECT_TRUE(document.HasBreakpointsIn(101));
    // Frees the eight odd slots, which include each one still held by owner 101. The eight even
    // slots of owner 100 remain, which is the count checked at the end.
    for (int slot = 1; slot < kBreakpointSlots; slot += 2)
        document.FreeBreakpoint(slot);
    EXPECT_FALSE(document.HasBreakpointsIn(101));
    EXPECT_EQ(document.GetBreakpointCount(), 8);
}

TEST(CStrategyDocServices, RemoveBreakpointFreesTheFirstEqualSlotOnly) {
    StrategyTestApp app;
    CStrategyDoc& document = app.Document();
    // This record is stored twice, in slots 1 and 2, behind the block record in slot 0. Both share
    // owner 100 and block 7, so only kind and line tell them apart.
    const NxBreakpointRecord line{2, 100, 7, 3};
    document.AddBreakpoint(Block(100, 7));
    document.AddBreakpoint(line);
    document.AddBreakpoint(line);
    // Cleared after the setup, so that the check in the loop sees only what RemoveBreakpoint does
    // to the flag.
    document.SetModifiedFlag(0);
    struct Case {
        const char* name;
        NxBreakpointRecord record;
        int result;
        std::vector<int16_t> kinds; // of slots 0 to 2 afterwards
    };
    // The cases run in order on one document, each starting from the slots the previous one left,
    // so they can't be reordered or run singly. The two line removals show this: the first empties
    // slot 1, the second slot 2.
    const std::vector<Case> cases = {
        {"notSet", Block(100, 8), 0, {1, 2, 2}},
        {"blockRecordLeavesTheLine", Block(100, 7, 3), 0, {1, 2, 2}},
        {"lineRecordLeavesTheBlock", {2, 100, 7, -1}, 0, {1, 2, 2}},
        {"firstOfTwoEqual", line, 1, {1, 0, 2}},
        {"thenTheSecond", line, 1, {1, 0, 0}},
        {"block", Block(100, 7), 1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(document.RemoveBreakpoint(c.record), c.result);
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(document.GetBreakpoint(slot).kind, c.kinds[slot]) << "slot " << slot;
        // Holds for hits as well as misses: removing a breakpoint doesn't count as an edit of the
        // strategy.
        EXPECT_FALSE(document.IsModified());
    }
    EXPECT_EQ(document.GetBreakpoint(1), NxBreakpointRecord()) << "a freed slot is kind 0, ids -1";
}

// The result is 1 whether or not the chart was listed, so a caller can't learn from it that
// something was removed; IsChartChanged tells that.
TEST(CStrategyDocServices, RemoveChangedChartAnswersOneAndLeavesTheModifiedFlag) {
    StrategyTestApp app;
    CStrategyDoc& document = app.Document();
    document.AddChangedChart(4);
    document.SetModifiedFlag(0);
    EXPECT_EQ(document.RemoveChangedChart(9), 1) << "an unlisted chart";
    EXPECT_TRUE(document.IsChartChanged(4));
    EXPECT_EQ(document.RemoveChangedChart(4), 1);
    EXPECT_FALSE(document.IsChartChanged(4));
    EXPECT_FALSE(document.IsModified());
}

// Stands in for the engine connection and keeps the breakpoint calls in the order they arrive. The
// two getters return fixed values.
class RecordingEngine : public NxDebugDudeSeam {
public:
    int GetPickedController() const override { return 0; }
    int GetRedundancyState() const override { return -1; }
    bool SetChartBreakpointsEnabled(int chartId, int on, int connection) override {
        m_Calls.push_back({chartId, on, connection});
        return true;
    }
    // One entry per call: chart id, on or off, connection.
    std::vector<std::array<int, 3>> m_Calls;
};

// Several breakpoints in one chart need one call. Chart 7 has three and chart 9 has one, which
// makes two calls; chart 4 has none and isn't named.
TEST(CStrategyDocServices, ChartBreakpointsAreSentAgainOncePerChart) {
    StrategyTestApp app;
    CStrategyDoc& document = app.Document();
    for (int id : {4, 7, 9}) {
        NxChart chart;
        chart.SetName("Chart" + std::to_string(id));
        chart.SetId(id);
        ASSERT_EQ(app.GetDataDude().AddItem(chart, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    }
    document.AddBreakpoint(Block(7, 1));
    document.AddBreakpoint(Block(7, 2));
    document.AddBreakpoint({2, 7, 3, 12});
    document.AddBreakpoint(Block(-5, 1)); // an included subroutine: no chart
    document.AddBreakpoint(Block(9, 1));
    // Must simply return while no engine is set. The engine installed below gets its calls from
    // the second ResendChartBreakpoints.
    document.ResendChartBreakpoints(); // no engine: nothing to tell
    auto engine = std::make_unique<RecordingEngine>();
    // Taken before the move, because the unique_ptr is null afterwards. The reference stays good
    // as long as the document keeps the engine.
    RecordingEngine& calls = *engine;
    document.SetDebugDude(std::move(engine));
    document.ResendChartBreakpoints();
    EXPECT_EQ(calls.m_Calls, (std::vector<std::array<int, 3>>{{7, 1, 0}, {9, 1, 0}}));
}

// ---- The build's file append ----

class AppendFile : public testing::Test {
protected:
    // Binary mode puts the bytes on disk exactly as given, line ends included. The unnamed stream
    // is closed at the end of its statement, so the file is complete before its name is returned.
    NxFileName Write(const std::string& name, const std::string& bytes) {
        const std::string path = m_Dir.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary) << bytes;
        return NxFileName(path);
    }
    // Reads back everything written to the stream. A stream that was just written must be flushed
    // or repositioned before it is read, and the rewind also makes the text start at the first
    // byte.
    std::string Appended(FILE* output) {
        std::fflush(output);
        std::rewind(output);
        std::string text;
        // The character is kept as an int until it has been compared with EOF; as a char, a 0xFF
        // byte could pass for the end of the file.
        for (int c; (c = std::fgetc(output)) != EOF;)
            text.push_back(static_cast<char>(c));
        return text;
    }
    // Declared before the application, so it is destroyed after it and the directory outlasts
    // everything that uses files in it.
    QTemporaryDir m_Dir;
    StrategyTestApp m_App;
};

TEST_F(AppendFile, TheWholeFileInBlocks) {
    // An empty file, then sizes just below, at and just above 120, and twice 120, to catch a lost
    // or repeated byte where one block ends and the next begins. The letters repeat every 26, so
    // byte 120 is 'q', not 'a', and a block written twice would show.
    for (size_t size : {0, 119, 120, 121, 240}) {
        std::string bytes;
        for (size_t i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>('a' + i % 26));
        FILE* output = std::tmpfile();
        // Text already in the output must stay in front of what is appended.
        std::fputs("head:", output);
        EXPECT_EQ(m_App.Document().AppendFileToOutput(output, Write("part.txt", bytes)), 1) << size;
        EXPECT_EQ(Appended(output), "head:" + bytes) << size << " bytes";
        std::fclose(output);
    }
    // tmpfile opens in binary mode, so writing changes no line end. The missing carriage returns
    // were therefore dropped while reading the part.
    FILE* output = std::tmpfile();
    EXPECT_EQ(m_App.Document().AppendFileToOutput(output, Write("lines.txt", "a\r\nb\r\n")), 1);
    EXPECT_EQ(Appended(output), "a\nb\n") << "read in text mode";
    std::fclose(output);
    EXPECT_EQ(m_App.Messages().Count(), 0u);
}

TEST_F(AppendFile, IntoTheRunFileLineEndsComeOutAsATextModeCopyGivesThem) {
    std::string sink;
    NxTextFileWriter writer(&sink);
    // Reading turns "\r\n" into "\n", and the writer turns each "\n" into "\r\n". A bare "\n" so
    // gains a "\r", "\r\n" comes out unchanged, "\r\r\n" becomes "\r\n" and then "\r\r\n" again,
    // and a lone "\r" passes through.
    const std::string part = "\nbare\nkept\r\ndouble\r\r\nlone\rend";
    EXPECT_EQ(m_App.Document().AppendFileToOutput(writer, Write("part.txt", part)), 1);
    // The sink is compared only after the writer has closed successfully.
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(sink, "\r\nbare\r\nkept\r\ndouble\r\r\nlone\rend");
}

// Two failures are told apart: a part that can't be opened gives batch code 8, and one that opens
// but can't be written to the output gives 9. Both return 0 and set the last error text.
TEST_F(AppendFile, FailuresAreReportedWithTheBatchCode) {
    const NxFileName missing(m_Dir.filePath("missing.txt").toStdString());
    FILE* output = std::tmpfile();
    EXPECT_EQ(m_App.Document().AppendFileToOutput(output, missing), 0);
    std::fclose(output);
    const std::string cannotOpen = "Compile error: Cannot open file \"" + missing + "\"";
    EXPECT_EQ(m_App.GetLastErrorText(), cannotOpen);
    ASSERT_EQ(m_App.Messages().Count(), 1u);
    EXPECT_EQ(m_App.Messages().Last().text, cannotOpen);
    // Masked so that only the icon is compared and the choice of buttons stays open.
    EXPECT_EQ(m_App.Messages().Last().flags & MB_ICONMASK, MB_ICONSTOP);

    // In batch mode nothing is shown; the result code says which failure it was.
    BatchMessageService& batch = m_App.SetMessageService(std::make_unique<BatchMessageService>());
    m_App.SetBatchMode(1);
    EXPECT_EQ(m_App.Document().AppendFileToOutput(std::tmpfile(), missing), 0);
    EXPECT_EQ(m_App.GetBatchResultCode(), 8);
    // This part exists and has 300 bytes, so opening it succeeds and there is something to write.
    // The failure has to come from the output.
    const NxFileName present = Write("present.txt", std::string(300, 'x'));
    const std::string readOnly = Write("output.txt", "").ToNativePath().toStdString();
    // A valid stream opened for reading only, so each write to it fails.
    FILE* unwritable = std::fopen(readOnly.c_str(), "r");
    EXPECT_EQ(m_App.Document().AppendFileToOutput(unwritable, present), 0);
    std::fclose(unwritable);
    EXPECT_EQ(m_App.GetBatchResultCode(), 9);
    EXPECT_EQ(batch.ErrorNumber(), 9) << "the batch service's own error number";
    EXPECT_EQ(m_App.GetLastErrorText(), "Compile error: Cannot append file \"" + present + "\"");
    EXPECT_EQ(batch.MessageCount(), 0u);
}

// ---- Mode and download state ----

TEST(CStrategyDocDownloadState, TaskStatusCountsOnlyInDebugMode) {
    // Kind 0 reports a run status, which is stored, and kind 1 asks to leave Debug mode, which
    // sends a mode command. Both take effect in mode 1 only.
    struct Case {
        const char* name;
        int mode;
        int kind;
        int pending;
        int running;
        std::vector<std::string> commands;
    };
    // On leaving Debug, pending online changes decide the target: "online" if there are some,
    // otherwise "configure".
    const Case cases[] = {
        {"run status in Debug", 1, 0, 0, 5, {}},
        {"run status in Configure", 0, 0, 0, 0, {}},
        {"run status in Online", 2, 0, 0, 0, {}},
        {"leave Debug with online changes", 1, 1, 1, 0, {"online"}},
        {"leave Debug without", 1, 1, 0, 0, {"configure"}},
        {"leave from Online", 2, 1, 1, 0, {}},
    };
    for (const Case& c : cases) {
        // A fresh application for each case, so no mode command or run status carries over from
        // the one before.
        StrategyTestApp app;
        CStrategyDoc& document = app.Document();
        document.SetMode(c.mode);
        document.SetOnlineChangesPending(c.pending);
        // The value 5 goes in with both kinds; the cases of kind 1 expect 0 running, so there it
        // must not be stored as a run status.
        document.OnTaskStatus(c.kind, 5);
        EXPECT_EQ(document.GetStrategyRunning(), c.running) << c.name;
        EXPECT_EQ(app.m_ModeCommands, c.commands) << c.name;
    }
}

// A result of 1 means the caller may go on, and the pending changes are then dropped. With 0 they
// are kept.
TEST(CStrategyDocDownloadState, LeavingOnlineChangesAsksFirst) {
    StrategyTestApp app;
    CStrategyDoc& document = app.Document();
    document.SetOnlineChangesPending(1);
    // Answering No gives two messages: the question, then the notice that the mode goes to Online.
    app.Messages().QueueAnswer(IDNO);
    EXPECT_EQ(document.ConfirmLeaveOnlineChanges(), 0);
    ASSERT_EQ(app.Messages().Count(), 2u);
    EXPECT_EQ(app.Messages().Messages()[0].flags, MB_YESNO | MB_ICONEXCLAMATION);
    // The first 35 characters are exactly the first line with its line feed; the wording after it
    // is left open.
    EXPECT_EQ(app.Messages().Messages()[0].text.substr(0, 35), "Online changes have been detected.\n");
    EXPECT_EQ(app.Messages().Last().text, "Switching to Online Mode.");
    EXPECT_EQ(document.GetOnlineChangesPending(), 1);

    app.Messages().Clear();
    app.Messages().QueueAnswer(IDYES);
    EXPECT_EQ(document.ConfirmLeaveOnlineChanges(), 1);
    EXPECT_EQ(app.Messages().Count(), 1u);
    EXPECT_EQ(document.GetOnlineChangesPending(), 0);

    app.Messages().Clear();
    document.SetOnlineChangesPending(1);
    // No answer is queued here, because a full download lets the call through without a question
    // and still clears the pending changes.
    document.SetFullDownloadInProgress(1);
    EXPECT_EQ(document.ConfirmLeaveOnlineChanges(), 1);
    EXPECT_EQ(app.Messages().Count(), 0u) << "no question during a full download";
    EXPECT_EQ(document.GetOnlineChangesPending(), 0);
}

// ---- The options sheet ----

TEST(CStrategyDocOptions, TheSheetIsGivenTheDocumentsValues) {
    StrategyTestApp app;
    CStrategyDoc& document = app.Document();
    document.SetPortBaudRate(2, 9600);
    document.SetPortMode(2, 1);
    document.AddFeatureFlags(0x2);
    // 2 is the sheet's Cancel (IDCANCEL) and 1 is OK. The hook records the pages it was given
    // either way, so the values can be checked without any being taken over.
    app.Hooks().m_nAnswer = 2;
    document.EditStrategyOptions();
    const NxStrategyOptionsPages& given = app.Hooks().m_Given.at(0);
    EXPECT_EQ(given.compression, 10);
    EXPECT_EQ(given.archiveOnDownload, 1);
    EXPECT_EQ(given.ports[2].baudRate, 9600);
    EXPECT_EQ(given.ports[2].mode, 1);
    // Port 3 was not touched and shows the defaults, next to port 2 with the values set above.
    EXPECT_EQ(given.ports[3].baudRate, 230400);
    EXPECT_EQ(given.ports[3].mode, -1);
    EXPECT_EQ(given.legacyFlags, 0x2u);
    EXPECT_EQ(given.showQaPage, 0);

    // The QA page appears if bit 0x1 or 0x10 is set, or if stack clean-up is disabled even with no
    // bit set. Bit 0x4 alone doesn't bring it up.
    const std::tuple<const char*, uint32_t, int, int> qaCases[] = {{"legacy bit only", 0x4, 0, 0},
                                                                   {"QA asserts", 0x1, 0, 1},
                                                                   {"same addresses", 0x10, 0, 1},
                                                                   {"stack clean-up switch on", 0x0, 1, 1}};
    for (const auto& [name, flags, stackCleanup, shown] : qaCases) {
        // Each case needs its own document: AddFeatureFlags only adds bits, so those of an earlier
        // case would stay set. The hooks are shared, which is why the last recorded sheet is the
        // one checked.
        CStrategyDoc other;
        other.AddFeatureFlags(flags);
        other.GetSettings().m_bDisableStackCleanup = stackCleanup;
        other.EditStrategyOptions();
        EXPECT_EQ(app.Hooks().m_Given.back().showQaPage, shown) << name;
    }
}

TEST(CStrategyDocOptions, WhatTheChoicesMark) {
    // The edit function plays the user changing the pages before the sheet closes with the given
    // answer.
    struct Case {
        const char* name;
        int answer;
        std::function<void(NxStrategyOptionsPages&)> edit;
        int modified;
        int needsCompile;
    };
    // Only some choices call for a new compile: port settings, archive to engine and stack
    // clean-up. The others mark the document modified and no more, and OK without a change or
    // Cancel marks nothing.
    const Case cases[] = {
        {"cancel", 2, [](NxStrategyOptionsPages& p) { p.compression = 0, p.ports[2].baudRate = 9600; }, 0, 0},
        {"OK unchanged", 1, nullptr, 0, 0},
        {"compression", 1, [](NxStrategyOptionsPages& p) { p.compression = 4; }, 1, 0},
        {"port 2 baud rate", 1, [](NxStrategyOptionsPages& p) { p.ports[2].baudRate = 9600; }, 1, 1},
        {"port 0 mode", 1, [](NxStrategyOptionsPages& p) { p.ports[0].mode = 1; }, 1, 1},
        {"archive to engine", 1, [](NxStrategyOptionsPages& p) { p.archiveToEngine = 1; }, 1, 1},
        {"archive on close", 1, [](NxStrategyOptionsPages& p) { p.archiveOnClose = 1; }, 1, 0},
        {"stack clean-up", 1, [](NxStrategyOptionsPages& p) { p.disableStackCleanup = 1; }, 1, 1},
        {"legacy bit", 1, [](NxStrategyOptionsPages& p) { p.legacyFlags |= 0x4; }, 1, 0},
        {"background download", 1, [](NxStrategyOptionsPages& p) { p.backgroundDownload = 1; }, 1, 0},
    };
    for (const Case& c : cases) {
        StrategyTestApp app;
        // This document starts with the needs-compile flag at 0, unlike a newly constructed one,
        // which holds 1. Without that, the cases expecting 0 could not pass.
        CStrategyDoc& document = app.Document();
        app.Hooks().m_nAnswer = c.answer;
        app.Hooks().m_Edit = c.edit;
        document.EditStrategyOptions();
        EXPECT_EQ(document.IsModified(), c.modified) << c.name;
        EXPECT_EQ(document.GetNeedsCompile(), c.needsCompile) << c.name;
    }
}

TEST(CStrategyDocOptions, OkTakesThePagesValues) {
    StrategyTestApp app;
    CStrategyDoc& document = app.Document();
    document.AddFeatureFlags(0x2);
    // The answer is left at the hook's default, which takes the pages over as OK does.
    app.Hooks().m_Edit = [](NxStrategyOptionsPages& p) {
        p.archiveOnClose = 1;
        p.archiveOnDownload = 0;
        p.compression = 3;
        p.setAutorun = 1;
        p.startAfterDownload = 1;
        // Deliberately out of range: the sheet's 7 must arrive in the document as 1.
        p.backgroundDownload = 7;
        p.ports[1] = {1, 115200};
        // The three words overlap in bit 0x2, which must count once: 0xA, 0x10042 and 0x12 merged
        // with OR give 0x1005A, whereas adding them would not.
        p.legacyFlags = 0x2 | 0x8;
        p.redundancyFlags = 0x2 | 0x40 | 0x10000;
        p.qaFlags = 0x2 | 0x10;
    };
    document.EditStrategyOptions();
    const CStrategyDocSettings& settings = document.GetSettings();
    EXPECT_EQ(settings.m_bArchiveOnClose, 1);
    EXPECT_EQ(settings.m_bArchiveOnDownload, 0);
    EXPECT_EQ(settings.m_nDownloadCompression, 3);
    EXPECT_EQ(settings.m_bSetAutorunAfterDownload, 1);
    EXPECT_EQ(settings.m_bStartAfterDownload, 1);
    EXPECT_EQ(document.GetBackgroundDownload(), 1) << "stored as 0 or 1";
    EXPECT_EQ(document.GetPortMode(1), 1);
    EXPECT_EQ(document.GetPortBaudRate(1), 115200);
    EXPECT_EQ(document.GetFeatureFlags(), 0x1005Au) << "the three pages' words merged";
}

} // namespace
} // namespace strategy_test
