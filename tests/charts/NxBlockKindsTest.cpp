// The continue, Sync and script blocks: target counting, shapes, texts and reports, the
// script text rules and the four-NULs repair, and how the graphics store selects the kinds.

#include "ChartEditingSupport.h"
#include "charts/NxCheckpointBlock.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxGraphicText.h"
#include "charts/NxScriptBlock.h"
#include "charts/NxScriptScanner.h"
#include "core/NxGoldenBytes.h"
#include "fakes/NxRecordingPainter.h"
#include "platform/archive/NxArchive.h"
#include "platform/system/NxProgramFolders.h"

#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <array>

namespace {

// Adds nothing to the scene; it gives the tests here a suite name of their own.
class BlockKindsTest : public ChartEditingTest {};

// A scanner that records its passes and answers fixed features.
class FakeScanner : public NxScriptScanner {
public:
    // Points to a log that the scanner does not own, so the log has to outlive the scanner.
    std::vector<std::string>* log;
    explicit FakeScanner(std::vector<std::string>* out) : log(out) {}
    // Block 5 with add 0 and the code x is logged as: count 5 add 0 "x". The word unit follows
    // only when an I/O unit was passed.
    void CountReferences(const NxScriptBlock& block, const NxLumenString& code, int add,
                         const NxLumenItem* ioUnit) override {
        log->push_back("count " + std::to_string(block.GetId()) + " add " + std::to_string(add) + " \"" +
                       code + "\"" + (ioUnit ? " unit" : ""));
    }
    int ScanFeatures(const NxScriptBlock&, const NxLumenString& code) override {
        log->push_back("features \"" + code + "\"");
        return 0x20;
    }
    // Replaces the text when it is the old name exactly.
    int ReplaceItemName(const NxScriptBlock&, const NxLumenString& code, const NxLumenString& oldName,
                        const NxLumenString& newName, NxLumenString& renamed) override {
        // Logged before the comparison, so attempts that replace nothing show up too.
        log->push_back("rename \"" + code + "\" " + oldName + " " + newName);
        if (code != oldName)
            return 0;
        renamed = newName;
        return 1;
    }
    int GetLastTokenLine() const override { return 3; }
    int GetLastTokenColumn() const override { return 7; }
};

// Installs the recording scanner for one test. The destructor body removes it before the log
// member is destroyed, so the process-wide scanner is not left with a pointer to a dead log.
class ScannerScope {
public:
    ScannerScope() { NxSetScriptScanner(std::make_unique<FakeScanner>(&log)); }
    ~ScannerScope() { NxSetScriptScanner(nullptr); }
    std::vector<std::string> log;
};

} // namespace

// ---- Continue blocks ----

TEST_F(BlockKindsTest, ContinueTargetMovesItsCountInTheDatabaseAndTheSelectedWorkingCopy) {
    auto four = MakeBlock<NxActionBlock>(4, {0, 0, 96, 48});
    auto seven = MakeBlock<NxActionBlock>(7, {0, 100, 96, 148});
    auto jump = MakeBlock<NxContinueBlock>(9, {200, 0, 296, 48});
    jump->SetTarget(4);
    jump->SetExitUsed(1);
    // The jump already points to block 4, so that block must be stored with a count of 1 for the
    // move to take away.
    four->AddContinueBlockRef();
    Add(*four);
    Add(*seven);
    Add(*jump);
    // Puts a working copy of block 7 into the selection, so its count now exists twice, in the
    // database and in the copy.
    Select({7});

    app.hooks->continueAnswer = 1;
    app.hooks->chosenTarget = 7;
    // Accepting target 7 lowers the count of block 4 from 1 to 0 and raises that of block 7 from 0
    // to 1.
    EXPECT_EQ(jump->Edit(nullptr, 0), 1);
    EXPECT_EQ(StoredAs<NxInstructionBlock>(4)->GetContinueBlockRefCount(), 0);
    EXPECT_EQ(StoredAs<NxInstructionBlock>(7)->GetContinueBlockRefCount(), 1);
    // The working copy must follow the master; if it kept 0, writing it to the database would put
    // the old count back.
    EXPECT_EQ(dynamic_cast<NxInstructionBlock*>(doc.GetSelection()->FindById(7))->GetContinueBlockRefCount(),
              1);
    EXPECT_EQ(StoredAs<NxContinueBlock>(9)->GetTarget(), 7);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.needsCompileCalls, 1);

    // Away from 7 and back to 4 again: 4's count never goes below 0 on the way.
    jump->SetTarget(4);
    // Block 4 already stands at 0 here, so both removals meet the lower limit.
    jump->UpdateTargetReference(/*remove=*/1);
    jump->UpdateTargetReference(/*remove=*/1);
    EXPECT_EQ(StoredAs<NxInstructionBlock>(4)->GetContinueBlockRefCount(), 0);

    // The same target again: nothing written, nothing marked; only the used flag follows.
    jump->SetTarget(7);
    // Cleared by hand so that the edit below has something to set, while the target stays the
    // same.
    jump->SetExitUsed(0);
    doc.SetModifiedFlag(0);
    app.hooks->chosenTarget = 7;
    EXPECT_EQ(jump->Edit(nullptr, 0), 1);
    EXPECT_EQ(jump->IsExitUsed(), 1);
    EXPECT_EQ(StoredAs<NxInstructionBlock>(7)->GetContinueBlockRefCount(), 1);
    EXPECT_FALSE(doc.IsModified());
    // Still the one call from the first edit.
    EXPECT_EQ(doc.needsCompileCalls, 1);

    // Cancel changes nothing; a block without a target touches nothing.
    app.hooks->continueAnswer = 0;
    EXPECT_EQ(jump->Edit(nullptr, 0), 0);
    // Has an owner but was given no target, so the update has no block to count.
    NxContinueBlock loose;
    loose.SetOwnerId(kChartId);
    loose.UpdateTargetReference(0);
    EXPECT_EQ(StoredAs<NxInstructionBlock>(7)->GetContinueBlockRefCount(), 1);
}

TEST_F(BlockKindsTest, ContinueTextsAndLook) {
    // Both blocks come from MakeBlock with owner 3, the id of the scene's chart, which is where
    // the jump looks up its target's name.
    auto target = MakeBlock<NxActionBlock>(4, {0, 0, 96, 48});
    target->SetName("Fill\r\nTank");
    Add(*target);
    auto jump = MakeBlock<NxContinueBlock>(9, {0, 0, 96, 48}, 0xFFFFFF);
    NxLumenString title, body;
    jump->GetTipText(title, body);
    EXPECT_EQ(body, "This continue block is not connected.\r\n");
    jump->SetTarget(4);
    jump->GetTipText(title, body);
    // The line break in the name turns into a single space, so the tip keeps the name on one line.
    EXPECT_EQ(body, "Continue to Block 4 - \"Fill Tank\"\n");
    EXPECT_EQ(jump->HasFreeExit(), 4);
    jump->SetExitUsed(1);
    EXPECT_EQ(jump->HasFreeExit(), 0);

    NxRecordingPainter painter;
    jump->Draw(painter, 1.0f, 0, 0, 0);
    // Unlike an action block, the ellipse uses the block's rectangle without an extra unit at the
    // right and bottom, and its outline is black, not half the fill colour.
    EXPECT_EQ(painter.Calls().front(), "Ellipse (0,0,96,48) pen 1/0x000000 brush 0xffffff rop 13");
}

// ---- Sync blocks ----

TEST(SyncBlock, PentagonPointsRightWhateverItsWidth) {
    // The shoulders lie 16 units left of the tip with no lower limit: 96 - 16 = 80, but 10 - 16 =
    // -6, so in a narrow block they pass beyond the left edge and the outline crosses itself.
    struct Case {
        const char* what;
        NxRect rect;
        std::array<NxPoint, 5> points;
    } cases[] = {
        {"96 x 48", {0, 0, 96, 48}, {{{0, 0}, {80, 0}, {96, 24}, {80, 48}, {0, 48}}}},
        {"narrower than 16", {0, 0, 10, 48}, {{{0, 0}, {-6, 0}, {10, 24}, {-6, 48}, {0, 48}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NxCheckpointBlock::Pentagon(c.rect), c.points) << c.what;

    auto block = MakeBlock<NxCheckpointBlock>(2, {0, 0, 96, 48}, 0x80C0FF);
    NxRecordingPainter painter;
    block->Draw(painter, 1.0f, 0, 0, 0);
    const std::string half = NxRecordingPainter::Hex(AverageColor(0x80C0FF, 0));
    EXPECT_EQ(painter.Calls().front(),
              "Polygon (0,0) (80,0) (96,24) (80,48) (0,48) pen 1/" + half + " brush 0x80c0ff rop 13");
}

TEST_F(BlockKindsTest, SyncNeedsTheRedundancyBitsHasNoEditorAndHatchesWithHalfThePulse) {
    auto sync = MakeBlock<NxCheckpointBlock>(2, {0, 0, 96, 48});
    sync->SetDefaultName();
    EXPECT_EQ(sync->GetNameRef(), "Sync");
    // The answer 0 comes without a call to the user interface, which the empty hook log confirms.
    EXPECT_EQ(sync->Edit(nullptr, 0), 0);
    EXPECT_TRUE(app.hooks->calls.empty());
    EXPECT_EQ(sync->GetRequiredFeatures(1, kChartId), 0x10000040);
    Add(*sync);
    // Asks the document rather than the block, so the block has to be in the database first.
    EXPECT_EQ(doc.GetDisplayFilterNeeded(), 0x10000040);

    // The debugger's look: while stepping the pulse goes 128 -> 144, the hatch is green 72.
    doc.SetChartStatus(0x5);
    sync->SetIsCurrentBlock(1);
    NxRecordingPainter painter;
    sync->Draw(painter, 1.0f, 0, 0, 0);
    EXPECT_EQ(painter.Calls().front(),
              "Polygon (0,0) (80,0) (96,24) (80,48) (0,48) pen 3/0x009000 brush hatch5/0x004800 rop 13");
}

// ---- Script blocks ----

TEST(ScriptBlock, FixNewLinesMakesEveryLineEndCrLf) {
    NxScriptBlock block;
    // Covers the three line ends in one text: a lone LF, a lone CR and a pair that must not be
    // doubled.
    block.SetCode("a\nb\rc\r\nd");
    block.FixNewLines();
    EXPECT_EQ(block.GetCode(), "a\r\nb\r\nc\r\nd");
    // A text that is already right must pass unchanged, so the repair can be run more than once.
    block.SetCode("x\r\ny\r\n");
    block.FixNewLines();
    EXPECT_EQ(block.GetCode(), "x\r\ny\r\n");
}

TEST_F(BlockKindsTest, ReplaceItemNameWritesTheBlockBackAndMarksTheDocument) {
    auto script = MakeBlock<NxScriptBlock>(5, {0, 0, 96, 48});
    script->SetCode("Tank");
    Add(*script);
    ScannerScope scanner;
    // The scanner answers 0 for Pump because the code is Tank; the block must then leave the
    // database and the document alone.
    script->ReplaceItemName("Pump", "Motor");
    EXPECT_FALSE(doc.IsModified()) << "nothing replaced";
    script->ReplaceItemName("Tank", "Vessel");
    EXPECT_EQ(scanner.log,
              (std::vector<std::string>{"rename \"Tank\" Pump Motor", "rename \"Tank\" Tank Vessel"}));
    // Read back from the database, since the change in the test's own object would not show that
    // it was stored.
    EXPECT_EQ(StoredAs<NxScriptBlock>(5)->GetCode(), "Vessel");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.needsCompileCalls, 1);
}

TEST(ScriptBlock, PreviewShowsTwentyLinesAndCountsTheRest) {
    NxScriptBlock block;
    std::string code;
    for (int i = 1; i <= 25; ++i)
        code += "x" + std::to_string(i) + "\r\n\n";
    block.SetCode(code);
    NxLumenString title, body;
    block.GetTipText(title, body);
    std::string expected;
    for (int i = 1; i <= 20; ++i)
        expected += "x" + std::to_string(i) + "\r\n";
    expected += "  .\n  .\n  .\n  [ 5 additional lines ]\n";
    EXPECT_EQ(body, expected);
}

TEST(ScriptBlock, ReadsEverySchema) {
    // Schema 3 written and read back; schemas 1 and 2 get CR LF line ends, schema 1 has no exit flag.
    auto block = MakeBlock<NxScriptBlock>(5, {0, 0, 96, 48});
    block->SetCode("a\r\nb");
    block->SetExit(1);
    NxArchive out;
    out.WriteObject(block.get());
    const std::vector<uint8_t> written = out.GetBuffer();
    // The head is what differs between the schemas: class header, code and exit flag. The expected
    // bytes are built by hand, so the writer is not checked against itself.
    const std::vector<uint8_t> head = NxGoldenBytes().NewClass(3, "NxScriptBlock").Str("a\r\nb").I32(1).Get();
    ASSERT_GT(written.size(), head.size());
    EXPECT_EQ(head, std::vector<uint8_t>(written.begin(), written.begin() + static_cast<long>(head.size())));

    struct Case {
        const char* what;
        uint16_t schema;
        bool hasExit;
        const char* code;
        const char* read;
        int exitUsed;
    } cases[] = {
        {"schema 1", 1, false, "a\nb", "a\r\nb", 0},
        {"schema 2", 2, true, "a\rb", "a\r\nb", 1},
        {"schema 3 as it stands", 3, true, "a\nb", "a\nb", 1},
    };
    // The rest of the written object is reused behind each older head, so the cases vary only in
    // the part under test.
    const std::vector<uint8_t> tail(written.begin() + static_cast<long>(head.size()), written.end());
    for (const Case& c : cases) {
        NxGoldenBytes bytes;
        bytes.NewClass(c.schema, "NxScriptBlock").Str(c.code);
        // Schema 1 goes from the code straight to the tail. A reader that expected a flag there
        // would take it from the tail and misread all that follows.
        if (c.hasExit)
            bytes.I32(1);
        std::vector<uint8_t> data = bytes.Get();
        data.insert(data.end(), tail.begin(), tail.end());
        NxArchive in(data);
        std::unique_ptr<NxScriptBlock> loaded(in.ReadObjectAs<NxScriptBlock>());
        EXPECT_EQ(loaded->GetCode(), c.read) << c.what;
        EXPECT_EQ(loaded->IsExitUsed(), c.exitUsed) << c.what;
        // The id is stored in the tail, so a correct value shows that the reader used up exactly
        // the bytes of the head.
        EXPECT_EQ(loaded->GetId(), 5) << c.what;
    }
}

TEST_F(BlockKindsTest, FourNulsAreReportedOnceAndRepaired) {
    QTemporaryDir home;
    // Points the user's data folder to the temporary directory, so that the report file is written
    // there.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    auto block = MakeBlock<NxScriptBlock>(5, {0, 0, 96, 48});
    const std::string marker = "\r\n\r\nFOUR NULLS\r\n\r\n";

    app.SetEnableFourNullsCheck(0);
    // The length is needed because a plain literal would end at the first NUL: 3 letters, 4 NULs
    // and 1 letter make 8. With the check switched off the code stays as it is, and the next part
    // uses it again.
    block->SetCode(std::string("abc\0\0\0\0d", 8));
    EXPECT_EQ(block->CheckFourNulls("Test", 1), 0);
    EXPECT_EQ(app.messages->Count(), 0u);

    app.SetEnableFourNullsCheck(1);
    doc.SetTitle("Main");
    EXPECT_EQ(block->CheckFourNulls("Test", 1), 1);
    // The four NULs are replaced by the marker, and the text on both sides is kept.
    EXPECT_EQ(block->GetCode(), "abc" + marker + "d");
    const std::string report = "Context:   Test\nChart:   Main\nBLOCK:   5\nERROR:   4 NULLs detected\n\n";
    ASSERT_EQ(app.messages->Count(), 1u);
    EXPECT_EQ(app.messages->Last().text, report);
    EXPECT_EQ(app.messages->Last().flags, MB_OK | MB_ICONINFORMATION);
    QFile file(NxScriptBlock::DiagnosticBasePath() + "." + QString::fromStdString(app.GetStartupTimeStamp()) +
               ".txt");
    EXPECT_TRUE(QFileInfo(file).absolutePath().startsWith(home.path())) << "the user's data folder";
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A text file: its line ends are CR LF.
    std::string written = report + "\n";
    // Each LF becomes two characters, so the search goes on 2 places further; starting at the next
    // place would find the same LF again without end.
    for (size_t at = written.find('\n'); at != std::string::npos; at = written.find('\n', at + 2))
        written.replace(at, 1, "\r\n");
    EXPECT_EQ(file.readAll().toStdString(), written);
    EXPECT_NE(file.fileName().indexOf("DiagFourNulls - NoStrategy.D"), -1);

    // Eight NULs in a row give two markers.
    block->SetCode(std::string(8, '\0'));
    block->CheckFourNulls("Test", 0);
    EXPECT_EQ(block->GetCode(), marker + marker);
    EXPECT_EQ(app.messages->Count(), 1u) << "no message without showMessage";
    // The variable belongs to the whole process and would point later tests to a directory that is
    // deleted with this one.
    qunsetenv("XDG_DATA_HOME");
}

TEST_F(BlockKindsTest, ScriptScannerPassesCountFeaturesAndTheEditorIsRaisedOnce) {
    ScannerScope scanner;
    auto block = MakeBlock<NxScriptBlock>(5, {0, 0, 96, 48});
    block->SetCode("x = Tank");
    // Passes 0 and no I/O unit, so the log shows add 0 and no unit at the end.
    block->UpdateRefCounts(0, nullptr);
    EXPECT_EQ(block->GetRequiredFeatures(1, kChartId), 0x20);
    EXPECT_EQ(scanner.log, (std::vector<std::string>{"count 5 add 0 \"x = Tank\"", "features \"x = Tank\""}));

    EXPECT_EQ(block->Edit(nullptr, 4), 1);
    // The fake is told that an editor for block 5 of chart 3 is open. The second edit then raises
    // that one and returns 0, where the first opened an editor and returned 1.
    app.hooks->openScriptEditors.push_back({5, kChartId});
    EXPECT_EQ(block->Edit(nullptr, 6), 0);
    EXPECT_EQ(app.hooks->calls,
              (std::vector<std::string>{"open script editor mode 0 line 4", "raise script editor 5 line 6"}));

    // Without an exit there is no exit block and the report says so.
    EXPECT_EQ(block->GetExitBlock(), nullptr);
}

// ---- The store ----

TEST_F(BlockKindsTest, SelectorsPickTheirKindAndTheScriptWalkSkipsEveryOtherKind) {
    // One block of each kind plus a text, with script blocks at 2 and 7, so a walk that stops at
    // the first script block or at another kind is noticed.
    Add(*MakeBlock<NxActionBlock>(1, {0, 0, 96, 48}));
    Add(*MakeBlock<NxScriptBlock>(2, {0, 100, 96, 148}));
    Add(*MakeBlock<NxConditionBlock>(3, {0, 200, 96, 248}));
    Add(*MakeBlock<NxContinueBlock>(4, {0, 300, 96, 348}));
    Add(*MakeBlock<NxCheckpointBlock>(5, {0, 400, 96, 448}));
    NxGraphicText text({200, 0, 300, 50});
    text.SetId(6);
    Add(text);
    Add(*MakeBlock<NxScriptBlock>(7, {0, 500, 96, 548}));

    struct Case {
        int selector;
        // Selector 2 stands for script blocks, 4 for continue blocks, 5 for Sync blocks and 6 for
        // texts. That 4, 5 and 6 equal the selected ids comes from the numbering above.
        std::vector<int> selected;
    } cases[] = {{2, {2, 7}}, {4, {4}}, {5, {5}}, {6, {6}}};
    for (const Case& c : cases) {
        // Without this the graphics of the previous selector would still be in the selection.
        doc.ClearSelection();
        db().SelectGraphicsByKind(c.selector, &doc, kChart, kChartId);
        std::vector<int> ids = SelectionIds();
        // The order in which the graphics join the selection is not part of the check.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.selected) << "selector " << c.selector;
    }

    std::vector<int> scripts;
    NxDataDude::GraphicCopy graphic;
    // The script walk moves on from the graphic it is given, so it needs a starting point. That
    // start is not collected itself, which loses nothing here because it is not a script block.
    // The loop ends when the graphic comes back empty.
    db().GetFirstGraphic(graphic, kChart, kChartId);
    for (db().GetNextScriptBlock(graphic, kChart, kChartId); graphic;
         db().GetNextScriptBlock(graphic, kChart, kChartId))
        scripts.push_back(graphic->GetId());
    EXPECT_EQ(scripts, (std::vector<int>{2, 7}));
}
