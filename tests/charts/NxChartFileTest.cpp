/*
 * Checks how a chart gets from memory into its file and back. The tests build graphics in the
 * chart's data scope, save them into a temporary strategy folder, drop the scope and open the file
 * with a second document, so that whatever is found afterwards must have come from disk. Others
 * alter or cut the saved bytes, make the strategy's commit fail, or read just the head. A save
 * runs through the strategy in a fixed order, fold, commit, then drop or unfold, and the recording
 * strategy lets the tests check that order.
 */
#include "charts/CSubroutineDoc.h"
#include "charts/ChartEditingSupport.h"
#include "charts/NxChart.h"
#include "charts/NxCheckpointBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxConnection.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxGraphicText.h"
#include "charts/NxOpenToCompileScope.h"
#include "charts/NxScriptBlock.h"
#include "core/NxItemListsManager.h"
#include "core/NxNumericLiteral.h"
#include "fakes/NxGoldenFile.h"
#include "fakes/NxTestFileBytes.h"
#include "items/NxStringLiteral.h"
#include "platform/archive/NxArchive.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <ctime>

namespace {

// A strategy in a folder of its own whose chart commit can be made to fail.
class FileStrategyDoc : public ChartsStrategyDoc {
public:
    NxFileName path;
    // Set to 0, it makes the save fail at its commit step, after the reference counts have been
    // folded.
    int commitAnswer = 1;
    NxFileName GetStrategyPath() const override { return path; }
    // Both directions arrive here: a nonzero add records "fold", zero records "unfold", the
    // undoing that follows a failed commit.
    void FoldChartReferenceCounts(int chartId, int add) override {
        calls.push_back((add ? "fold " : "unfold ") + std::to_string(chartId));
    }
    void DropChartReferences(int chartId) override { calls.push_back("drop " + std::to_string(chartId)); }
    int CommitChartChanges(int chartId, const std::string&) override {
        calls.push_back("commit " + std::to_string(chartId));
        return commitAnswer;
    }
};

// Adds to the editing fixture what saving needs: a strategy with a folder on disk, a chart item in
// its scope and a path for the document.
class ChartFileTest : public ChartEditingTest {
protected:
    ChartFileTest() {
        db().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        NxChart chart;
        chart.SetName("Main");
        chart.SetId(kChartId);
        // With the flag at 0 a save keeps the document's timestamp. Tests that compare whole files
        // depend on this, since the current time would change the bytes.
        chart.m_bNeedsCompile = 0;
        db().AddItem(chart, nullptr, 0, NxScopeStrategy, -1, 0);
        strategy.path = NxFileName(Path("Plant.idb"));
        app.strategy = &strategy;
        doc.SetPathName(Path("Main.cht"));
    }
    std::string Path(const char* name) const { return QDir(m_dir.path()).filePath(name).toStdString(); }
    // Writes the flag into the stored item, where the save looks it up; changing the fetched item
    // alone would not be enough. The item must exist, as the result of the lookup is used
    // unchecked.
    void SetNeedsCompile(int flag) {
        std::unique_ptr<NxLumenItem> item;
        db().FindItemById(item, kChartId, NxTypeMask(0, NxChart::kChartKind, 0, 0, 0), NxScopeStrategy, -1);
        static_cast<NxChart&>(*item).m_bNeedsCompile = flag;
        db().UpdateItem(*item, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    }
    // One block of each kind plus a connection, with ids 0 to 5. A new kind of graphic belongs
    // here too, so that the round trip and the golden file cover it.
    void AddEveryKind() {
        Add(*MakeBlock<NxActionBlock>(0, {0, 0, 96, 48}));
        Add(*MakeBlock<NxConditionBlock>(1, {0, 100, 96, 148}));
        auto jump = MakeBlock<NxContinueBlock>(2, {0, 200, 96, 248});
        // The target is the id of the action block added first; the round-trip test reads this 0
        // back.
        jump->SetTarget(0);
        Add(*jump);
        Add(*MakeBlock<NxCheckpointBlock>(3, {200, 0, 296, 48}));
        auto script = MakeBlock<NxScriptBlock>(4, {200, 100, 296, 148});
        script->SetCode("x = 1;");
        Add(*script);
        // The arguments are id, exit, source, destination and vertices. The line runs from the
        // middle of block 0's bottom edge, (48, 48), to the middle of block 1's top edge, (48,
        // 100).
        Add(MakeConnection(5, 1, 0, 1, {{48, 48}, {48, 100}}));
        // Ids 0 to 5 are taken, so 6 is the next free one; it is stored in the file and expected
        // back after the open.
        doc.SetNextGraphicId(6);
    }

    QTemporaryDir m_dir;
    FileStrategyDoc strategy;
};

TEST_F(ChartFileTest, SavedChartOpensWithEveryGraphicInOrderAndItsHead) {
    AddEveryKind();
    doc.SetModificationTimestamp(1234567);
    ASSERT_EQ(doc.OnSaveDocument(NxFileName()), 1);
    // The counts are folded before the commit, and the chart's own references are dropped only
    // once the commit has succeeded.
    EXPECT_EQ(strategy.calls, (std::vector<std::string>{"fold 3", "commit 3", "drop 3"}));
    // The chart is first written to this sibling, which must not remain after a successful save.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("Main.$cht"))));
    // The first 15 bytes are 2 of tag, 2 of schema, 2 of name length and 9 of name. Numbers are
    // stored low byte first, so 3 is 03 00 and the length 9 is 09 00.
    const std::string bytes = ReadBytes(Path("Main.cht"));
    // Class record of the head: new-class tag, schema 3, the name.
    EXPECT_EQ(bytes.substr(0, 15), std::string("\xFF\xFF\x03\x00\x09\x00"
                                               "CChartDoc",
                                               15));

    const std::vector<int> order = Order();
    // Both documents use the same chart id. Without this the second would meet the first one's
    // graphics, and the comparison would say nothing about the file.
    db().RemoveScope(kChart, kChartId);
    CChartDoc opened(kChartId);
    opened.SetPathName(Path("Main.cht"));
    ASSERT_EQ(opened.OnOpenDocument(Path("Main.cht")), 1);
    EXPECT_EQ(Order(), order);
    EXPECT_EQ(opened.GetModificationTimestamp(), 1234567) << "kept while the chart needs no compile";
    EXPECT_EQ(opened.GetNextGraphicId(), 6);
    // -99 stands for a graphic that was not found, so a lost block fails the comparison instead of
    // crashing the test.
    EXPECT_EQ(Stored(2) ? dynamic_cast<NxContinueBlock*>(Stored(2).get())->GetTarget() : -99, 0);
    EXPECT_EQ(dynamic_cast<NxScriptBlock*>(Stored(4).get())->GetCode(), "x = 1;");

    // Saved again, the bytes are the same.
    ASSERT_EQ(opened.OnSaveDocument(NxFileName()), 1);
    EXPECT_EQ(ReadBytes(Path("Main.cht")), bytes);
}

// A chart file holding blocks without a size (an earlier placement stored them so) opens with
// each given its kind's default size where it stood; the user is told once and the chart is
// marked changed, so the save writes the mended file.
TEST_F(ChartFileTest, SizelessBlocksOpenWithTheirDefaultSizeAndTheUserIsToldOnce) {
    Add(*MakeBlock<NxActionBlock>(0, {0, 0, 96, 48}));
    // Two ways of having no size: a rectangle of zeros, and one with a position but equal edges.
    // Each must keep its top left corner, so the condition block grows from (40, 80).
    Add(*MakeBlock<NxActionBlock>(1, {0, 0, 0, 0}));
    Add(*MakeBlock<NxConditionBlock>(2, {40, 80, 40, 80}));
    Add(MakeConnection(3, 1, 0, 2, {{48, 48}, {48, 80}}));
    doc.SetNextGraphicId(4);
    ASSERT_EQ(doc.OnSaveDocument(NxFileName()), 1);
    db().RemoveScope(kChart, kChartId);

    CChartDoc opened(kChartId);
    opened.SetPathName(Path("Main.cht"));
    ASSERT_EQ(opened.OnOpenDocument(Path("Main.cht")), 1);
    // The expected sizes are read from the opened document's own defaults, so the test holds when
    // those numbers change.
    const NxLumenDefaults& sizes = opened.GetDefaults();
    const struct {
        const char* name;
        int id;
        NxRect rect;
    } cases[] = {
        {"sized block kept", 0, {0, 0, 96, 48}},
        {"action block", 1, {0, 0, sizes.m_szActionBlock.cx, sizes.m_szActionBlock.cy}},
        {"condition block", 2, {40, 80, 40 + sizes.m_szConditionBlock.cx, 80 + sizes.m_szConditionBlock.cy}},
    };
    for (const auto& c : cases) {
        const auto stored = Stored(c.id);
        ASSERT_NE(stored, nullptr) << c.name;
        const NxRect r = stored->GetRectBounding();
        EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
                  (std::vector<int>{c.rect.left, c.rect.top, c.rect.right, c.rect.bottom}))
            << c.name;
    }
    // One message carries the count of both mended blocks; the block that already had a size is
    // not counted.
    ASSERT_EQ(app.messages->Texts().size(), 1u);
    EXPECT_NE(app.messages->Texts().front().find("2 block(s) of Main"), std::string::npos)
        << app.messages->Texts().front();
    EXPECT_TRUE(opened.IsModified());
}

// A chart file holding connections without a vertex (the connect tool once stored them so)
// opens with each drawn straight between its blocks; one whose block is gone is left to the
// compiler's report. The user is told once and the chart is marked changed.
TEST_F(ChartFileTest, ConnectionsWithoutVerticesOpenWithALineBetweenTheirBlocks) {
    Add(*MakeBlock<NxConditionBlock>(0, {0, 0, 96, 48}));
    Add(*MakeBlock<NxActionBlock>(1, {200, 0, 296, 48}));
    Add(*MakeBlock<NxActionBlock>(2, {0, 200, 96, 248}));
    // The second argument picks the exit: 2 is the true exit and 3 the false one of the condition
    // block, 1 the plain exit of an action block.
    Add(MakeConnection(3, 2, 0, 1, {}));
    Add(MakeConnection(4, 3, 0, 2, {}));
    // Destination 9 does not exist, so there is no end point to draw to. The connection stays
    // without vertices and is left out of the count in the message.
    Add(MakeConnection(5, 1, 1, 9, {}));
    Add(MakeConnection(6, 1, 2, 1, {{96, 224}, {248, 48}}));
    doc.SetNextGraphicId(7);
    ASSERT_EQ(doc.OnSaveDocument(NxFileName()), 1);
    db().RemoveScope(kChart, kChartId);

    CChartDoc opened(kChartId);
    opened.SetPathName(Path("Main.cht"));
    ASSERT_EQ(opened.OnOpenDocument(Path("Main.cht")), 1);
    // The true exit leaves block 0 in the middle of its right edge, (96, 24), and meets block 1's
    // left edge at (200, 24). The false exit leaves the middle of the bottom, (48, 48), and meets
    // block 2's top at (48, 200). The connection that had vertices keeps its slanted line
    // unchanged.
    const struct {
        const char* name;
        int id;
        std::vector<NxPoint> points;
    } cases[] = {
        {"true exit to the right", 3, {{96, 24}, {200, 24}}},
        {"false exit downwards", 4, {{48, 48}, {48, 200}}},
        {"destination gone", 5, {}},
        {"drawn connection kept", 6, {{96, 224}, {248, 48}}},
    };
    for (const auto& c : cases) {
        const auto stored = Stored(c.id);
        const auto* connection = dynamic_cast<const NxConnection*>(stored.get());
        ASSERT_NE(connection, nullptr) << c.name;
        std::vector<NxPoint> points;
        for (size_t i = 0; i < connection->GetVertexList().GetCount(); ++i)
            points.push_back(connection->GetVertexList().PointAt(i));
        EXPECT_EQ(points, c.points) << c.name;
    }
    // Three connections came without vertices but only two could be drawn, hence the 2.
    ASSERT_EQ(app.messages->Texts().size(), 1u);
    EXPECT_NE(app.messages->Texts().front().find("2 connection(s) of Main"), std::string::npos)
        << app.messages->Texts().front();
    EXPECT_TRUE(opened.IsModified());
}

// A chart opened only to be compiled (and closed unsaved) keeps such connections as read: the
// compile reads no vertex, and a line nobody sees or saves is not worth drawing or telling.
TEST_F(ChartFileTest, ConnectionsWithoutVerticesStayAsReadInAnOpenToCompile) {
    Add(*MakeBlock<NxConditionBlock>(0, {0, 0, 96, 48}));
    Add(*MakeBlock<NxActionBlock>(1, {200, 0, 296, 48}));
    Add(MakeConnection(2, 2, 0, 1, {}));
    doc.SetNextGraphicId(3);
    ASSERT_EQ(doc.OnSaveDocument(NxFileName()), 1);
    db().RemoveScope(kChart, kChartId);

    CChartDoc opened(kChartId);
    opened.SetPathName(Path("Main.cht"));
    {
        // Active only until the closing brace, so the open has to happen inside this block; the
        // check after it makes sure the state does not leak into later opens.
        const NxOpenToCompileScope toCompile;
        ASSERT_EQ(opened.OnOpenDocument(Path("Main.cht")), 1);
    }
    EXPECT_FALSE(NxOpenToCompileScope::IsActive());
    const auto stored = Stored(2);
    const auto* connection = dynamic_cast<const NxConnection*>(stored.get());
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->GetVertexList().GetCount(), 0u);
    // The untouched connection, the missing message and the unmodified document belong together:
    // marking the chart changed would ask for a save that this kind of open does not want.
    EXPECT_TRUE(app.messages->Texts().empty());
    EXPECT_FALSE(opened.IsModified());
}

// Comparing with stored bytes catches a change of the format even when save and open still agree
// with each other, which a round trip alone would miss.
TEST_F(ChartFileTest, ChartWithEveryKindAndItsListsKeepsTheGoldenBytes) {
    AddEveryKind();
    NxGraphicText note({400, 0, 500, 50});
    note.SetId(6);
    note.SetName("Fill slowly");
    Add(note);
    doc.SetNextGraphicId(7);
    // Both literal lists of the chart scope (fourth type-mask word 0x1 a number, 0x4 a string).
    NxNumericLiteral number;
    number.SetName("12");
    // Graphics of this chart already use ids 0 and 1; the literals can have them too because they
    // are kept in lists of their own, chosen by type mask.
    number.SetId(0);
    number.SetTypeMask(NxTypeMask(0, 0, 0, 0x1, 0));
    ASSERT_EQ(db().AddItem(number, nullptr, 0, kChart, kChartId, 0), 1);
    NxStringLiteral text;
    text.SetName("hello");
    text.SetId(1);
    text.SetTypeMask(NxTypeMask(0, 0, 0, 0x4, 0));
    ASSERT_EQ(db().AddItem(text, nullptr, 0, kChart, kChartId, 0), 1);
    // One entry in each usage list of the head.
    const char* const used[] = {"Fill Tank", "Valves", "Levels"};
    NxLumenObjectList<NxLumenObject>* lists[] = {&doc.GetUsedSubroutines(), &doc.GetUsedActionFiles(),
                                                 &doc.GetUsedConditionFiles()};
    // The entries get ids -7, -8, -9 and counts 1, 2, 3. As all differ, two lists written in the
    // wrong order would change the bytes.
    for (int i = 0; i < 3; ++i) {
        auto entry = std::make_unique<NxLumenObject>();
        entry->SetName(used[i]);
        entry->SetId(-7 - i);
        entry->SetRefCount(i + 1);
        lists[i]->Add(std::move(entry));
    }
    // A fixed time is needed for repeatable bytes, and it survives the save because the item needs
    // no compile.
    doc.SetModificationTimestamp(1234567);
    ASSERT_EQ(doc.OnSaveDocument(NxFileName()), 1);
    const std::string bytes = ReadBytes(Path("Main.cht"));
    const std::vector<uint8_t> actual(bytes.begin(), bytes.end());
    EXPECT_EQ(actual, NxGoldenBytes("charts/every-kind.cht", actual));

    db().RemoveScope(kChart, kChartId);
    CChartDoc opened(kChartId);
    opened.SetPathName(Path("Main.cht"));
    ASSERT_EQ(opened.OnOpenDocument(Path("Main.cht")), 1);
    std::unique_ptr<NxLumenItem> literal;
    // The literal is looked up by name and string type in the chart scope, which was removed
    // before the open, so it must have been read from the file.
    db().FindItemByName(literal, "hello", NxTypeMask(0, 0, 0, 0x4, 0), kChart, kChartId);
    EXPECT_TRUE(literal);
    ASSERT_EQ(opened.GetUsedConditionFiles().GetCount(), 1u);
    EXPECT_EQ(opened.GetUsedConditionFiles().GetAt(0)->GetName(), "Levels");
    ASSERT_EQ(opened.OnSaveDocument(NxFileName()), 1);
    EXPECT_EQ(ReadBytes(Path("Main.cht")), bytes);
}

TEST_F(ChartFileTest, TimestampIsTheSaveTimeOnlyWhenTheChartNeedsCompiling) {
    doc.SetModificationTimestamp(1000);
    SetNeedsCompile(1);
    // Taken before the save, in whole seconds like the timestamp, so the saved time can be equal
    // but not smaller; the old value 1000 would fail.
    const auto before = static_cast<int64_t>(std::time(nullptr));
    ASSERT_EQ(doc.OnSaveDocument(NxFileName()), 1);
    EXPECT_GE(doc.GetModificationTimestamp(), before);
    int64_t stored = 0;
    ASSERT_EQ(CChartDoc::ReadChartFileHeader(Path("Main.cht"), &stored, nullptr, nullptr, nullptr), 1);
    // The document and the file must agree, so the new time has to be set before the head is
    // written.
    EXPECT_EQ(stored, doc.GetModificationTimestamp());
}

TEST_F(ChartFileTest, SchemaTwoFileHasNoHeadRowsAndSavesAsSchemaThree) {
    Add(*MakeBlock<NxActionBlock>(0, {0, 0, 96, 48}));
    doc.SetModificationTimestamp(777);
    ASSERT_EQ(doc.OnSaveDocument(NxFileName()), 1);
    std::string bytes = ReadBytes(Path("Main.cht"));
    // Schema 2: the same file without the time (8 bytes) and the three empty usage lists
    // (version, sort mode, count: 10 bytes each).
    bytes[2] = 2;
    // Offset 15 is the end of the class record (2 + 2 + 2 + 9 bytes), where the time begins. 8 +
    // 30 = 38 bytes go, which is right only because all three usage lists are empty in this chart.
    bytes.erase(15, 8 + 3 * 10);
    WriteBytes(Path("Main.cht"), bytes);

    db().RemoveScope(kChart, kChartId);
    CChartDoc old(kChartId);
    old.SetPathName(Path("Main.cht"));
    // Set before the open to show that a file without a time leaves the document's own value
    // alone; the 777 written above went with the erased bytes.
    old.SetModificationTimestamp(55);
    ASSERT_EQ(old.OnOpenDocument(Path("Main.cht")), 1);
    EXPECT_EQ(old.GetModificationTimestamp(), 55);
    EXPECT_EQ(Order(), std::vector<int>{0});
    ASSERT_EQ(old.OnSaveDocument(NxFileName()), 1);
    EXPECT_EQ(ReadBytes(Path("Main.cht"))[2], 3);
    // The save puts back the same 38 bytes, for the time and three empty lists, on top of an
    // otherwise equal body.
    EXPECT_EQ(ReadBytes(Path("Main.cht")).size(), bytes.size() + 8 + 3 * 10);
}

// Only the file name of the given path is used; the folder is always the strategy's. A doubled
// extension is cut to one regardless of case, keeping the inner spelling: Pump.CHT.cht becomes
// Pump.CHT, while the temporary file still ends in $cht.
TEST_F(ChartFileTest, SavePathsGoIntoTheStrategyFolder) {
    const std::string folder = QDir(m_dir.path()).path().toStdString() + "/";
    struct Case {
        const char* name;
        std::string given;
        std::string target;
        std::string temporary;
    };
    const Case cases[] = {
        {"own path", "", folder + "Main.cht", folder + "Main.$cht"},
        {"other folder", "/elsewhere/Pump.cht", folder + "Pump.cht", folder + "Pump.$cht"},
        {"doubled extension", "/elsewhere/Pump.cht.cht", folder + "Pump.cht", folder + "Pump.$cht"},
        {"doubled in other case", "/elsewhere/Pump.CHT.cht", folder + "Pump.CHT", folder + "Pump.$cht"},
    };
    for (const Case& c : cases) {
        NxFileName target;
        NxFileName temporary;
        doc.GetSavePaths(NxFileName(c.given), target, temporary);
        EXPECT_EQ(target.ToNativePath().toStdString(), c.target) << c.name;
        EXPECT_EQ(temporary.ToNativePath().toStdString(), c.temporary) << c.name;
    }
}

TEST_F(ChartFileTest, FailingCommitKeepsTheOldFileAndTheSibling) {
    // A first good save provides the old file that the failing one must leave alone.
    ASSERT_EQ(doc.OnSaveDocument(NxFileName()), 1);
    const std::string old = ReadBytes(Path("Main.cht"));
    // Makes the second save differ from the first, so old and new content can be told apart in the
    // checks below.
    Add(*MakeBlock<NxActionBlock>(0, {0, 0, 96, 48}));
    strategy.calls.clear();
    strategy.commitAnswer = 0;
    EXPECT_EQ(doc.OnSaveDocument(NxFileName()), 0);
    // After a failed commit the fold is taken back and no drop follows, so the counts end where
    // they began.
    EXPECT_EQ(strategy.calls, (std::vector<std::string>{"fold 3", "commit 3", "unfold 3"}));
    EXPECT_EQ(ReadBytes(Path("Main.cht")), old);
    // ReadBytes answers "<missing>" when there is no file. The two checks together say that the
    // sibling exists and holds the new content, so the unsaved work is still on disk.
    EXPECT_NE(ReadBytes(Path("Main.$cht")), "<missing>");
    EXPECT_NE(ReadBytes(Path("Main.$cht")), old);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(ChartFileTest, DamagedFileFailsTheOpenNamingItAndLeavesNoScope) {
    AddEveryKind();
    ASSERT_EQ(doc.OnSaveDocument(NxFileName()), 1);
    const std::string whole = ReadBytes(Path("Main.cht"));
    // Half a file still starts with a proper head, so the open fails part way through reading and
    // has something to undo.
    const std::string cut = whole.substr(0, whole.size() / 2);
    WriteBytes(Path("Main.cht"), cut);
    db().RemoveScope(kChart, kChartId);

    CChartDoc opened(kChartId);
    EXPECT_EQ(opened.OnOpenDocument(Path("Main.cht")), 0);
    // The graphics read before the break must not stay behind in a half-filled scope.
    EXPECT_EQ(db().FindScope(kChart, kChartId), nullptr);
    // A failed open must not write to the damaged file either.
    EXPECT_EQ(ReadBytes(Path("Main.cht")), cut);
    ASSERT_FALSE(app.messages->Texts().empty());
    EXPECT_NE(app.messages->Texts().back().find(Path("Main.cht")), std::string::npos);
}

// The caller passes null for what it does not want. The outputs are changed only when the read
// succeeds, and then each given list is replaced, not added to.
TEST_F(ChartFileTest, HeaderPeekFillsOnlyWhatItIsGivenAndFailsUntouched) {
    auto used = std::make_unique<NxLumenObject>();
    used->SetName("Fill Tank");
    used->SetId(-7);
    used->SetRefCount(2);
    doc.GetUsedSubroutines().Add(std::move(used));
    doc.SetModificationTimestamp(99);
    ASSERT_EQ(doc.OnSaveDocument(NxFileName()), 1);

    NxLumenObjectList<NxLumenObject> subroutines(1);
    NxLumenObjectList<NxLumenObject> actions(1);
    // This entry serves both halves of the test: it must survive the failed read and be gone after
    // the good one.
    auto stale = std::make_unique<NxLumenObject>();
    stale->SetName("stale");
    actions.Add(std::move(stale));
    int64_t time = 0;
    // With no file to read, the call returns 0 and leaves the stale entry and the time of 0 as
    // they were.
    EXPECT_EQ(CChartDoc::ReadChartFileHeader(Path("missing.cht"), &time, &subroutines, &actions, nullptr), 0);
    EXPECT_EQ(actions.GetCount(), 1u);
    EXPECT_EQ(time, 0);

    ASSERT_EQ(CChartDoc::ReadChartFileHeader(Path("Main.cht"), &time, &subroutines, &actions, nullptr), 1);
    EXPECT_EQ(time, 99);
    ASSERT_EQ(subroutines.GetCount(), 1u);
    EXPECT_EQ(subroutines.GetAt(0)->GetName(), "Fill Tank");
    EXPECT_EQ(subroutines.GetAt(0)->GetId(), -7);
    EXPECT_EQ(subroutines.GetAt(0)->GetRefCount(), 2);
    EXPECT_EQ(actions.GetCount(), 0u) << "an empty stored list empties the caller's";
}

// The id stored in the body is ignored: each load takes the next external id, counting down, and
// gets a scope of its own under it.
TEST_F(ChartFileTest, SubroutineBodyTakesAFreshIdWhateverItStored) {
    db().AddScope("Fill", 2, -9, nullptr);
    CSubroutineDoc source(-9);
    source.OnNewDocument();
    NxArchive out;
    // Naming the base class bypasses the override, so just the flowchart body is written and read
    // here, without anything CSubroutineDoc may add around it.
    source.NxFlowchartDocument::Serialize(out);
    // Both rounds read the same bytes, stored under id -9, yet get -2 and then -3. Two copies of
    // one subroutine therefore never share a scope.
    for (int expected : {-2, -3}) {
        CSubroutineDoc loaded(-9);
        NxArchive in(out.GetBuffer());
        loaded.NxFlowchartDocument::Serialize(in);
        EXPECT_EQ(loaded.GetId(), expected);
        EXPECT_NE(db().FindScope(2, expected), nullptr);
    }
    // Two loads used up -2 and -3; anything lower than -4 would mean that a load took more than
    // one id.
    EXPECT_EQ(app.GetNextExternalId(), -4);
}

} // namespace
