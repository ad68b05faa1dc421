// The flowchart document base: titles and the modified mark, working copies written back, the
// update region, the save question, new and opened documents, closing, frames and views, and
// the display filters a flowchart needs.

#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/ChartsTestSupport.h"
#include "core/NxPlainTextReport.h"
#include "definitions/NxActionDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "items/NxDeletedItemList.h"
#include "platform/docview/NxFrame.h"
#include "platform/docview/NxView.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// AddScope registers a chart under this pair, and graphic calls have to pass both values to reach
// the same chart. The document itself is built from the second value alone.
constexpr int kChart = 1;
constexpr int kChartId = 3;

// Keeps a copy of each region it is handed, because the document gives up its update region after
// a flush. A null region is stored as an empty optional, so a repaint without a region still
// counts as one entry.
class RecordingView : public NxView {
public:
    explicit RecordingView(NxFrame* frame = nullptr) : m_frame(frame) {}
    NxFrame* GetParentFrame() const override { return m_frame; }
    void OnUpdate(NxView*, int64_t, const NxRegion* region) override {
        updates.push_back(region ? std::optional<NxRegion>(*region) : std::nullopt);
    }
    // The zoom and the scroll origin differ from what a document has before it sees a view (its
    // zoom is 100), so a test can tell that SaveViewState really copied them.
    int GetZoomPercent() const override { return 150; }
    NxPoint GetScrollOrigin() const override { return {40, -8}; }

    std::vector<std::optional<NxRegion>> updates;

private:
    // Not owned. The frame must outlive the view, and null stands for a view without a frame.
    NxFrame* m_frame;
};

// Writes each window call into one list in the order it arrives, so a test can check the sequence
// as well as the calls. Tests set the visible and iconic fields first to choose which state
// ShowFrame finds.
class RecordingFrame : public NxFrame {
public:
    bool visible = true;
    bool iconic = false;
    std::vector<std::string> calls;
    NxWindowPlacement GetWindowPlacement() const override {
        NxWindowPlacement placement;
        placement.showCmd = SW_SHOWMAXIMIZED;
        placement.rcNormalPosition = {10, 20, 300, 400};
        return placement;
    }
    bool IsWindowVisible() const override { return visible; }
    bool IsIconic() const override { return iconic; }
    void ShowWindow(uint32_t command) override { calls.push_back("show " + std::to_string(command)); }
    void ActivateFrame() override { calls.push_back("activate"); }
    void BringToTop() override { calls.push_back("top"); }
};

// A chart document that records its saves.
class SavingChartDoc : public CChartDoc {
public:
    using CChartDoc::CChartDoc;
    std::vector<std::string> saves;
    // Reports success without writing a file or touching the modified mark. The save question test
    // depends on this: after a Yes the document still counts as modified, so the next SaveModified
    // asks again.
    int OnSaveDocument(const NxFileName& path) override {
        saves.push_back(path);
        return 1;
    }
};

class FlowchartDocumentTest : public ::testing::Test {
protected:
    // The scope is registered and the chart entered in the app before OnNewDocument runs, so the
    // new document starts with both in place. Tests can then add graphics under the pair without
    // further setup.
    FlowchartDocumentTest() {
        db().AddScope("Main", kChart, kChartId, nullptr);
        app.charts[kChartId] = &doc;
        doc.OnNewDocument();
    }
    NxDataDude& db() { return app.GetDataDude(); }
    // Reads the graphic from the database again and hands the caller its own copy. Expectations
    // made on it therefore see what was written back, not what a selected working copy holds.
    std::unique_ptr<NxLumenGraphic> Stored(int id) {
        NxDataDude::GraphicCopy graphic;
        db().FindGraphicById(graphic, id, kChart, kChartId);
        return graphic;
    }

    // Declared before the document, so it is constructed first and destroyed last. The document is
    // given only its id and no pointer to the app, so this order has to be kept.
    ChartsApp app;
    SavingChartDoc doc{kChartId};
};

} // namespace

// An extension counts only at the very end of the title and only in lower case: "Main.cht" becomes
// "Main", while "Main.CHT" and "Main.cht.bak" stay as they are. SetPathName follows the same rule
// for the title after dropping the folder, but keeps the full path.
TEST(NxFlowchartDocument, TitleDropsTheFileExtensionInExactCaseOnly) {
    struct Case {
        const char* given;
        const char* title;
    } cases[] = {
        {"Main.cht", "Main"},     {"Main.CHT", "Main.CHT"},         {"Pump.isb", "Pump"},
        {"Pump.Isb", "Pump.Isb"}, {"Main.cht.bak", "Main.cht.bak"}, {".cht", ""},
    };
    for (const Case& c : cases) {
        CChartDoc doc(0);
        doc.SetTitle(c.given);
        EXPECT_EQ(doc.GetTitle(), c.title) << c.given;
    }
    CChartDoc doc(0);
    doc.SetPathName("C:\\Plant\\Main.cht");
    EXPECT_EQ(doc.GetTitle(), "Main");
    EXPECT_EQ(doc.GetPathName(), "C:\\Plant\\Main.cht");
}

// Setting the mark twice must not add a second star. Clearing replaces stars with blanks and then
// trims the end, so "Main*" passes through "Main " and ends as "Main".
TEST(NxFlowchartDocument, ModifiedMarkIsOneStarAndClearingTurnsStarsIntoBlanks) {
    CChartDoc doc(0);
    doc.SetModifiedFlag(1);
    EXPECT_EQ(doc.GetTitle(), "") << "an empty title stays empty";
    doc.SetTitle("Main");
    doc.SetModifiedFlag(1);
    doc.SetModifiedFlag(1);
    EXPECT_EQ(doc.GetTitle(), "Main*");
    EXPECT_EQ(doc.IsModified(), 1);
    doc.SetModifiedFlag(0);
    EXPECT_EQ(doc.GetTitle(), "Main");
    EXPECT_EQ(doc.IsModified(), 0);
    // The star inside the name shows that clearing does not look only at the last character:
    // "Tank*Farm " becomes "Tank Farm", with the inner blank kept and the trailing one trimmed.
    doc.SetTitle("Tank*Farm ");
    doc.SetModifiedFlag(0);
    EXPECT_EQ(doc.GetTitle(), "Tank Farm");
}

TEST_F(FlowchartDocumentTest, ClearingTheSelectionWritesEveryWorkingCopyBack) {
    for (int id : {1, 2})
        db().AddGraphic(*MakeBlock<NxActionBlock>(id, {0, 100 * id, 96, 100 * id + 48}), kChart, kChartId);
    for (int id : {1, 2}) {
        // This copy dies at the end of each pass, yet the selection still counts two graphics
        // afterwards. The selection therefore holds working copies of its own, and edits to them
        // reach the database only when they are written back.
        std::unique_ptr<NxLumenGraphic> copy = Stored(id);
        copy->Select(1, &doc);
    }
    ASSERT_EQ(doc.GetSelection()->GetCount(), 2u);
    doc.GetSelection()->GetAt(0)->SetName("first edited");
    doc.GetSelection()->GetAt(1)->Offset(8, 0);
    doc.ClearSelection();
    EXPECT_TRUE(doc.GetSelection()->IsEmpty());
    EXPECT_EQ(Stored(1)->GetName(), "first edited");
    // Block 2 started at {0, 200, 96, 248}, and the offset of 8 to the right gives {8, 200, 104,
    // 248}. Only the working copy was moved, so this value can come from the write-back alone.
    EXPECT_EQ(Stored(2)->GetRectBounding(), (NxRect{8, 200, 104, 248}));
    EXPECT_FALSE(Stored(1)->IsSelected());
}

TEST_F(FlowchartDocumentTest, InvalidationsCollectIntoOneRepaint) {
    RecordingView view;
    doc.AddView(&view);
    std::unique_ptr<NxActionBlock> a = MakeBlock<NxActionBlock>(1, {0, 0, 96, 48});
    std::unique_ptr<NxActionBlock> b = MakeBlock<NxActionBlock>(2, {200, 200, 296, 248});
    // Additions only collect; the view hears nothing until the flush. Each block contributes its
    // rectangle with a margin of at least 16 units, so {0, 0, 96, 48} has to cover {-16, -16, 112,
    // 64}.
    doc.AddToUpdateRegion(*a);
    doc.AddToUpdateRegion(*b);
    EXPECT_TRUE(view.updates.empty());
    doc.FlushUpdateRegion();
    ASSERT_EQ(view.updates.size(), 1u);
    ASSERT_TRUE(view.updates[0]);
    EXPECT_TRUE(view.updates[0]->Covers({-16, -16, 112, 64}));
    EXPECT_TRUE(view.updates[0]->Covers({184, 184, 312, 264}));
    // The point lies between the two blocks. It must stay outside, which shows that the region
    // keeps separate rectangles and not one rectangle enclosing both.
    EXPECT_FALSE(view.updates[0]->Contains({150, 150}));
    EXPECT_EQ(doc.GetUpdateRegion(), nullptr) << "the next addition starts a new region";

    // A connection brings its own region; a block invalidated alone is one repaint of its own.
    doc.AddToUpdateRegion(MakeConnection(5, 1, 1, 2, {{0, 0}, {100, 0}}));
    // The line from (0, 0) to (100, 0) grows by 2 units on each side, much less than the margin of
    // a block.
    EXPECT_EQ(doc.GetUpdateRegion()->GetRects().front(), (NxRect{-2, -2, 102, 2}));
    doc.FlushUpdateRegion();
    // Invalidate needs no flush from the caller. The two flushes above made two updates, and this
    // call alone makes the third.
    a->Invalidate(&doc);
    EXPECT_EQ(view.updates.size(), 3u);
    // The view is a local object and the fixture's document outlives it, so it has to be taken out
    // before the test returns.
    doc.RemoveView(&view);
}

TEST_F(FlowchartDocumentTest, SaveQuestionSavesDiscardsOrCancels) {
    doc.SetPathName("C:\\Plant\\Main.cht");
    EXPECT_EQ(doc.SaveModified(), 1);
    EXPECT_EQ(app.messages->Count(), 0u) << "not modified: nothing asked";

    ChartsStrategyDoc strategy;
    app.strategy = &strategy;
    strategy.AddChangedChart(kChartId);
    // The strategy scope needs its item lists before the variable can be added to it below.
    db().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    NxLumenItem variable;
    variable.SetId(1);
    variable.SetTypeMask(NxTypeMask(0, 0, 0, 0x8, 0));
    variable.AddReference(kChartId);
    db().AddItem(variable, nullptr, 0, NxScopeStrategy, -1, 0);

    // A deleted item that still refers to the chart. Ownership moves to the strategy's list, so
    // the test reads it back from there at the end.
    auto deleted = std::make_unique<NxLumenItem>();
    deleted->SetName("Gone");
    deleted->SetId(2);
    deleted->AddReference(kChartId);
    strategy.AddDeletedItem(std::move(deleted));

    // The mark puts a star on the title, but the question below must name the chart as "Main"
    // without it.
    doc.SetModifiedFlag(1);
    // Cancel returns 0 and changes nothing, so the caller can tell that it must not go on. Yes and
    // No both return 1.
    app.messages->QueueAnswer(IDCANCEL);
    EXPECT_EQ(doc.SaveModified(), 0);
    EXPECT_EQ(app.messages->Last().text, "Do you want to save changes to Main?");
    EXPECT_EQ(app.messages->Last().flags & MB_BUTTONMASK, MB_YESNOCANCEL);
    EXPECT_EQ(doc.IsModified(), 1);

    app.messages->QueueAnswer(IDYES);
    EXPECT_EQ(doc.SaveModified(), 1);
    EXPECT_EQ(doc.saves, (std::vector<std::string>{"C:\\Plant\\Main.cht"}));
    EXPECT_TRUE(strategy.calls.empty());

    // No discards the changes: the strategy first restores the items deleted for chart 3 and then
    // takes the chart off its changed list. The modified mark goes too, and so do the chart's
    // references in live and deleted items.
    app.messages->QueueAnswer(IDNO);
    EXPECT_EQ(doc.SaveModified(), 1);
    EXPECT_EQ(doc.IsModified(), 0);
    EXPECT_EQ(doc.GetTitle(), "Main");
    EXPECT_EQ(strategy.calls,
              (std::vector<std::string>{"restore deleted items of 3", "remove changed chart 3"}));
    EXPECT_EQ(strategy.IsChartChanged(kChartId), 0);
    std::unique_ptr<NxLumenItem> item;
    db().FindItemById(item, 1, variable.GetTypeMask(), NxScopeStrategy, -1);
    EXPECT_EQ(item->GetDocumentReferences().GetCount(), 0u) << "the chart's references are dropped";
    EXPECT_EQ(strategy.GetDeletedItems().GetAt(0)->GetDocumentReferences().GetCount(), 0u)
        << "also those of the deleted items";
}

// The colours tell the sources apart: 0x111111 is the program's and 0x222222 the strategy's.
// Whichever source is copied, the kind is set to that of the new document and not taken over with
// the rest.
TEST(NxFlowchartDocument, NewDocumentsStartFromTheStrategysDefaultsOrTheProgramsOnes) {
    ChartsApp app;
    app.GetDefaults().m_crefGrid = 0x111111;
    app.GetDefaults().m_bDisplayGrid = 0;
    CChartDoc withoutStrategy(0);
    ASSERT_EQ(withoutStrategy.OnNewDocument(), 1);
    EXPECT_EQ(withoutStrategy.GetDefaults().m_crefGrid, 0x111111u);
    EXPECT_EQ(withoutStrategy.GetDefaults().m_DefaultsKind, NxLumenDefaults::chart);
    EXPECT_EQ(withoutStrategy.GetGrid().GetColor(), 0x111111u);
    EXPECT_EQ(withoutStrategy.GetGrid().IsVisible(), 0);
    EXPECT_EQ(withoutStrategy.GetNextGraphicId(), 0);
    // Allocation returns the counter and then advances it, so the first graphic gets 0 and the
    // second 1. Reading the next id beforehand uses nothing up.
    EXPECT_EQ(withoutStrategy.AllocateGraphicId(), 0);
    EXPECT_EQ(withoutStrategy.AllocateGraphicId(), 1);
    ASSERT_NE(withoutStrategy.GetSelection(), nullptr);

    ChartsStrategyDoc strategy;
    EXPECT_EQ(strategy.GetDefaults().m_crefGrid, 0x111111u) << "a new strategy copies the program's";
    EXPECT_EQ(strategy.GetDefaults().m_DefaultsKind, NxLumenDefaults::strategy);
    // Changed only after the strategy has copied the program's defaults, so the two differ and the
    // subroutine's colour shows which one it started from.
    strategy.GetDefaults().m_crefGrid = 0x222222;
    app.strategy = &strategy;
    CSubroutineDoc subroutine(-4);
    // The flowchart part of a new subroutine (the subroutine's own asks for its file first).
    subroutine.NxFlowchartDocument::OnNewDocument();
    EXPECT_EQ(subroutine.GetDefaults().m_crefGrid, 0x222222u);
    EXPECT_EQ(subroutine.GetDefaults().m_DefaultsKind, NxLumenDefaults::subroutine);

    // The selection is destroyed with the contents, so callers have to expect null from
    // GetSelection afterwards.
    subroutine.DeleteContents();
    EXPECT_EQ(subroutine.GetSelection(), nullptr);
}

TEST(NxFlowchartDocument, OpeningWritesTheInvalidReferenceReportHeaderUnlessInBatch) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Main.cht");

    ChartsApp app;
    {
        // An empty chart file.
        app.GetDataDude().AddScope("Main", 1, 3, nullptr);
        CChartDoc writer(3);
        writer.OnNewDocument();
        // A value that a new document, whose counter starts at 0, would not have. Finding it again
        // after opening proves that the counter came from the file.
        writer.SetNextGraphicId(-1);
        ASSERT_EQ(writer.OnSaveDocument(NxFileName(path.toStdString())), 1);
        // Chart 3 is opened again below under the same id, so the writer's scope has to go first.
        app.GetDataDude().RemoveScope(1, 3);
    }
    ChartsStrategyDoc strategy;
    // The star is there to show that the report prints the strategy's title without its modified
    // mark.
    strategy.SetTitle("Plant*");
    strategy.relinkAnswer = 1; // a call no longer fits: the chart keeps its report
    app.strategy = &strategy;
    CChartDoc doc(3);
    ASSERT_EQ(doc.OnOpenDocument(path.toStdString()), 1);
    app.GetDataDude().RemoveScope(1, 3);
    EXPECT_EQ(doc.IsNewDocument(), 0);
    EXPECT_EQ(doc.GetNextGraphicId(), -1) << "an opened flowchart keeps its stored counter";
    ASSERT_NE(doc.GetSelection(), nullptr);
    auto* report = dynamic_cast<NxPlainTextReport*>(doc.GetInvalidRefReport());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->GetTitle(), "Main - Invalid Instruction References");
    EXPECT_EQ(report->GetPrintMargins(), (std::array<int, 4>{100, 100, 100, 100}));
    EXPECT_NE(report->GetText().find("TITLE:    Blocks Contain Invalid Instruction References"),
              std::string::npos);
    EXPECT_NE(report->GetText().find("STRATEGY: Plant\r\n"), std::string::npos);
    EXPECT_NE(report->GetText().find("CHART:    Main\r\n"), std::string::npos);

    // The strategy still answers that a call no longer fits, so only batch mode can be the reason
    // that no report is left. Opening succeeds all the same; a file that does not exist makes it
    // return 0.
    app.SetBatchMode(1);
    CChartDoc batch(4);
    EXPECT_EQ(batch.OnOpenDocument(path.toStdString()), 1);
    EXPECT_EQ(batch.GetInvalidRefReport(), nullptr);
    CChartDoc missing(5);
    EXPECT_EQ(missing.OnOpenDocument(dir.filePath("none.cht").toStdString()), 0);
}

TEST_F(FlowchartDocumentTest, ClosingRemovesTheFlowchartsScope) {
    db().AddGraphic(*MakeBlock<NxActionBlock>(1, {0, 0, 96, 48}), kChart, kChartId);
    // Makes sure that the scope really holds a graphic, so the test covers removing a filled scope
    // and not just an empty one.
    ASSERT_EQ(db().HasGraphics(kChart, kChartId), 1);
    app.charts.clear();
    doc.OnCloseDocument();
    EXPECT_EQ(db().FindScope(kChart, kChartId), nullptr);
}

TEST_F(FlowchartDocumentTest, FrameIsShownAndItsStateKeptThroughTheFirstView) {
    doc.ShowFrame(1);
    doc.SaveViewState();
    EXPECT_EQ(doc.GetZoom(), 100) << "without a view nothing changes";

    RecordingFrame frame;
    // A minimized frame is restored first, recorded as "show 9" (SW_RESTORE), and only then
    // activated and brought to the top. ShowFrame(0) leaves out the restoring and keeps the other
    // two steps in order.
    frame.iconic = true;
    RecordingView view(&frame);
    doc.AddView(&view);
    EXPECT_EQ(doc.GetFrame(), &frame);
    doc.ShowFrame(1);
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"show 9", "activate", "top"}));
    frame.calls.clear();
    doc.ShowFrame(0);
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"activate", "top"}));

    doc.SaveViewState();
    EXPECT_EQ(doc.GetZoom(), 150);
    EXPECT_EQ(doc.GetScrollOrigin(), (NxPoint{40, -8}));
    EXPECT_EQ(doc.GetPlacement().showCmd, NxFrame::SW_SHOWMAXIMIZED);
    EXPECT_EQ(doc.GetPlacement().rcNormalPosition, (NxRect{10, 20, 300, 400}));
    doc.RemoveView(&view);
}

// The bit 0x10000 counts only together with 0x40. Alone it gives 0, with its partner both bits
// stay, and in 0x10002 it is dropped while the unrelated 0x2 remains.
TEST_F(FlowchartDocumentTest, DisplayFilterDropsTheRedundancyBitWithoutItsPartner) {
    struct Case {
        const char* name;
        uint32_t flags;
        int expected;
    } cases[] = {
        {"alone", 0x10000, 0},
        {"withPartner", 0x10040, 0x10040},
        {"others", 0x10002, 0x2},
    };
    for (const Case& c : cases) {
        // The app and the document are shared by all cases, so the definition and the graphics of
        // the previous case are removed first. Otherwise their flags could mix into the next
        // result.
        app.GetDefinitionLists().m_Actions.DeleteAll();
        auto definition = std::make_unique<NxActionDefinition>();
        definition->SetId(500);
        definition->SetFlags(c.flags);
        app.GetDefinitionLists().m_Actions.Add(std::move(definition));
        db().RemoveScope(kChart, kChartId);
        db().AddScope("Main", kChart, kChartId, nullptr);
        std::unique_ptr<NxActionBlock> block = MakeBlock<NxActionBlock>(1, {0, 0, 96, 48});
        // The instruction carries the id of the definition added above; this is how the flags of
        // the case reach the document's filter.
        block->GetInstructionList().AddTail(MakeInstruction<NxAction>(500));
        db().AddGraphic(*block, kChart, kChartId);
        // A graphic without instructions. The filter has to get past it without adding bits of its
        // own.
        db().AddGraphic(MakeConnection(2, 1, 1, 1, {{0, 0}, {1, 1}}), kChart, kChartId);
        EXPECT_EQ(doc.GetDisplayFilterNeeded(), c.expected) << c.name;
    }
}
