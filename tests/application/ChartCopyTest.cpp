// Chart > Copy on a real strategy in a temporary folder: the new chart is written, closed,
// read back and compared with its source.

#include "core/NxOwnedAs.h"
#include "strategy/StrategyLifecycleTestSupport.h"

#include "application/NxChartCopyDialog.h"
#include "charts/CChartDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxConnection.h"
#include "charts/NxContinueBlock.h"
#include "core/NxNumericLiteral.h"
#include "core/uihooks/ChartUiHooks.h"
#include "items/NxStringLiteral.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>

namespace {

// Covers the literals stored under 0x1 as well as those under 0x8000. The two share one run of
// ids, which is why the copy test expects 10 after ids 4 and 9.
const NxTypeMask kNumeric(0, 0, 0, 0x8003, 0);
const NxTypeMask kStrings(0, 0, 0, 0x4, 0);

// Answers the name prompt when SetUp makes a new chart. The name has to match the source that
// CopyDialog gives and the one the tests look up.
class NamingHooks : public ChartUiHooks {
public:
    int EditFlowchartName(int, NxLumenString& name, NxLumenString& description) override {
        name = "Mixing";
        description = "Mixes the batch";
        return 1;
    }
};

// Accepts at once with fixed answers: "Mixing" is copied to "Blending". Copy() finds the result by
// that second name.
class CopyDialog : public NxChartCopyDialog {
public:
    int Run(NxLumenString& source, NxLumenString& name, NxLumenString& description) override {
        source = "Mixing";
        name = "Blending";
        description = "A copy";
        return 1;
    }
};

// An application whose chart template can be swapped for one that makes no documents.
class CopyApp : public lifecycle_test::LifecycleApp {
public:
    // The template is handed out as a non-const pointer from a const method, so the substitute
    // member has to be mutable.
    NxDocTemplate* GetChartTemplate() const override {
        return m_bNoDocuments ? &m_noDocuments : LifecycleApp::GetChartTemplate();
    }
    bool m_bNoDocuments = false;
    // The factory returns a null document, so asking this template for a new one yields nothing.
    mutable NxDocTemplate m_noDocuments{"", [] { return std::unique_ptr<NxDocument>(); }};
};

// A graphic's kind and owner as one text, with a block's continue references.
std::string Describe(const NxLumenGraphic& graphic) {
    // Gives texts such as "action owner 7 refs 1", so that a whole chart can be compared as one
    // map. A connection returns early with its kind alone. A graphic of some other kind gets no
    // kind word and so cannot match an expected entry.
    std::string text;
    if (dynamic_cast<const NxConnection*>(&graphic))
        return "connection";
    if (dynamic_cast<const NxContinueBlock*>(&graphic))
        text = "continue";
    else if (dynamic_cast<const NxConditionBlock*>(&graphic))
        text = "condition";
    else if (dynamic_cast<const NxActionBlock*>(&graphic))
        text = "action";
    if (auto* block = dynamic_cast<const NxInstructionBlock*>(&graphic))
        text += " owner " + std::to_string(block->GetOwnerId()) + " refs " +
                std::to_string(block->GetContinueBlockRefCount());
    return text;
}

class ChartCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only a pointer to the fixture's own dialog is installed, so TearDown has to take it out
        // again before the fixture is destroyed.
        NxChartCopyDialog::Install(&m_dialog);
        // The answer is queued before the template is asked to open with an empty name, since that
        // call is what uses it up.
        app.m_Dialogs.QueueOpenAnswer({Path("Tank.idb")});
        strategy =
            dynamic_cast<CStrategyDoc*>(app.GetStrategyTemplate().OpenDocumentFile(std::string(), false));
        ASSERT_NE(strategy, nullptr);
        // The strategy is saved before the chart is made, and the naming hooks are set before
        // OnNewChart, which needs their answer.
        strategy->OnFileSaveStrategy();
        app.GetUiHooks().SetCharts(std::make_unique<NamingHooks>());
        app.OnNewChart();
        // The chart just made is the last document of its template.
        source = dynamic_cast<CChartDoc*>(app.GetChartTemplate()->GetDocuments().back());
        ASSERT_NE(source, nullptr);
    }
    void TearDown() override { NxChartCopyDialog::Install(nullptr); }
    std::string Path(const std::string& name) const {
        return QDir(m_dir.path()).filePath(QString::fromStdString(name)).toStdString();
    }
    NxDataDude& database() { return app.GetDataDude(); }

    // Graphics by id: continue 3 jumps to condition 5, which comes after it in the list;
    // continue 6 jumps to action 2, which comes before it. Blocks stand one under another.
    void AddGraphics() {
        // Ids start at 2 here; the new chart already holds its start block under id 0.
        const int id = source->GetId();
        NxActionBlock action;
        action.SetId(2);
        action.SetRect(0, 120, 96, 168);
        database().AddGraphic(action, NxScopeChart, id);
        NxContinueBlock toLater;
        toLater.SetId(3);
        toLater.SetTarget(5);
        toLater.SetRect(0, 180, 96, 228);
        database().AddGraphic(toLater, NxScopeChart, id);
        NxConnection connection;
        connection.SetId(4);
        database().AddGraphic(connection, NxScopeChart, id);
        NxConditionBlock condition;
        condition.SetId(5);
        condition.SetRect(0, 300, 96, 348);
        database().AddGraphic(condition, NxScopeChart, id);
        NxContinueBlock toEarlier;
        toEarlier.SetId(6);
        toEarlier.SetTarget(2);
        toEarlier.SetRect(0, 360, 96, 408);
        database().AddGraphic(toEarlier, NxScopeChart, id);
        // The graphics were given their ids by hand, so the chart's counter is moved by hand as
        // well, to one past the highest id, 6.
        source->SetNextGraphicId(7);
    }
    void AddLiteral(NxLumenItem& literal, const char* name, int id, NxTypeMask mask) {
        literal.SetName(name);
        literal.SetId(id);
        literal.SetTypeMask(mask);
        database().AddItem(literal, nullptr, 0, NxScopeChart, source->GetId(), 0);
    }
    // GetNextGraphic takes the current graphic as its position and replaces it, and the walk ends
    // when the pointer is null. Keys are the ids, so the result does not depend on list order.
    std::map<int, std::string> GraphicsOf(int chartId) {
        std::map<int, std::string> graphics;
        std::unique_ptr<NxLumenGraphic> graphic;
        database().GetFirstGraphic(graphic, NxScopeChart, chartId);
        for (; graphic; database().GetNextGraphic(graphic, NxScopeChart, chartId))
            graphics[graphic->GetId()] = Describe(*graphic);
        return graphics;
    }
    // The next id the new chart's list of that kind hands out.
    int NextLiteralId(int chartId, NxTypeMask mask) {
        // Starting from -1 makes a call that hands out nothing stand out from a real id.
        int id = -1;
        database().AllocateItemId(id, mask, NxScopeChart, chartId);
        return id;
    }
    // Charts are items of the strategy, so the search runs in the strategy scope with -1 as its
    // id. A name that is not there gives null.
    std::unique_ptr<NxChart> ChartItem(const char* name) {
        std::unique_ptr<NxLumenItem> item;
        database().FindItemByName(item, name, lifecycle_test::kCharts, NxScopeStrategy, -1);
        return NxOwnedAs<NxChart>(std::move(item));
    }
    // The open document of the new chart "Blending"; null when there is none.
    CChartDoc* Copy() {
        // The command returns nothing, so the result is reached in two steps: the chart item by
        // its name, then the open document by that item's id.
        app.OnChartCopy();
        const std::unique_ptr<NxChart> item = ChartItem("Blending");
        return item ? app.FindChartDoc(item->GetId()) : nullptr;
    }

    QTemporaryDir m_dir;
    CopyDialog m_dialog;
    CopyApp app;
    CStrategyDoc* strategy = nullptr;
    CChartDoc* source = nullptr;
};

// The source is saved and closed before the copy, so the command must open it itself. The copy is
// checked once while open and again after being closed and read from its file, which catches
// anything held only in memory.
TEST_F(ChartCopyTest, ClosedChartIsOpenedCopiedWrittenAndReadsBackWithRecountedReferences) {
    AddGraphics();
    NxNumericLiteral seven;
    AddLiteral(seven, "7", 4, NxTypeMask(0, 0, 0, 0x1, 0));
    NxNumericLiteral big;
    AddLiteral(big, "99999999999", 9, NxTypeMask(0, 0, 0, 0x8000, 0));
    NxStringLiteral hello;
    AddLiteral(hello, "\"hello\"", 3, kStrings);
    ASSERT_TRUE(source->OnSaveDocument(NxFileName()));
    source->OnCloseDocument();
    ASSERT_EQ(ChartItem("Mixing")->m_bOpen, 0);
    // Saving and closing the source may have touched these flags. Clearing them here makes the
    // values checked later the work of the copy alone.
    strategy->SetNeedsCompile(0);
    strategy->SetModifiedFlag(0);

    CChartDoc* copy = Copy();
    ASSERT_NE(copy, nullptr);
    // Kept as a number because the document is closed further down while its id is still needed.
    const int copyId = copy->GetId();
    const std::unique_ptr<NxChart> original = ChartItem("Mixing");
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->m_bOpen, 1) << "the closed source was opened first";
    EXPECT_NE(copyId, original->GetId());
    EXPECT_EQ(copy->GetNextGraphicId(), 7);
    // The highest numeric id is 9, held by the 0x8000 literal, so the next is 10. The string
    // literals end at 3 and go on with 4.
    EXPECT_EQ(NextLiteralId(copyId, kNumeric), 10);
    EXPECT_EQ(NextLiteralId(copyId, kStrings), 4);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Path("Blending.cht"))));
    EXPECT_EQ(strategy->GetNeedsCompile(), 1);
    EXPECT_EQ(strategy->IsModified(), 0) << "the strategy was saved";

    // Read back from the file the copy wrote.
    copy->OnCloseDocument();
    CChartDoc* reread = strategy->OpenChart("Blending", 0);
    ASSERT_NE(reread, nullptr);
    const std::string owner = " owner " + std::to_string(copyId);
    // Ids stay as they were in the source, while the owner becomes the new chart. Action 2 was
    // already copied when continue 6, which targets it, was added, so its count is 1.
    const std::map<int, std::string> expected = {
        {0, "action" + owner + " refs 0"},    {2, "action" + owner + " refs 1"},
        {3, "continue" + owner + " refs 0"},  {4, "connection"},
        {5, "condition" + owner + " refs 0"}, // its continue block was copied before it
        {6, "continue" + owner + " refs 0"},
    };
    EXPECT_EQ(GraphicsOf(copyId), expected);
    std::unique_ptr<NxLumenItem> literal;
    database().FindItemById(literal, 9, kNumeric, NxScopeChart, copyId);
    ASSERT_NE(literal, nullptr);
    EXPECT_EQ(literal->GetName(), "99999999999");
    // The pointer of the search before is used again, so the name check below also tells a new
    // result from a leftover one.
    database().FindItemById(literal, 3, kStrings, NxScopeChart, copyId);
    ASSERT_NE(literal, nullptr);
    EXPECT_EQ(literal->GetName(), "\"hello\"");
    const std::unique_ptr<NxChart> item = ChartItem("Blending");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetDescription(), "A copy");
    EXPECT_EQ(item->GetRefCount(), 0);
    EXPECT_EQ(item->m_bNeedsCompile, 1);
    // The modified flag is cleared first so that the close meets no unsaved changes.
    strategy->SetModifiedFlag(0);
    strategy->OnCloseDocument();
}

TEST_F(ChartCopyTest, OpenSourceGivesItsSelectedEditsAndEmptyLiteralListsStartAtOne) {
    // The source's start block, selected and renamed in its working copy only.
    std::unique_ptr<NxLumenGraphic> start;
    // Id 0 is the start block that every new chart in these tests has.
    database().FindGraphicById(start, 0, NxScopeChart, source->GetId());
    ASSERT_NE(start, nullptr);
    start->SetName("Edited");
    // The new name is set before the block is marked as selected in the source chart. Finding
    // "Edited" in the copy shows that the selected version was taken.
    start->Select(1, source);

    CChartDoc* copy = Copy();
    ASSERT_NE(copy, nullptr);
    std::unique_ptr<NxLumenGraphic> copied;
    database().FindGraphicById(copied, 0, NxScopeChart, copy->GetId());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetName(), "Edited");
    // Only graphic 0 was copied, so the next id is 1. Literal lists without entries begin at 1
    // too.
    EXPECT_EQ(copy->GetNextGraphicId(), 1);
    EXPECT_EQ(NextLiteralId(copy->GetId(), kNumeric), 1);
    EXPECT_EQ(NextLiteralId(copy->GetId(), kStrings), 1);
    strategy->SetModifiedFlag(0);
    strategy->OnCloseDocument();
}

TEST_F(ChartCopyTest, WithoutANewDocumentTheStrategyIsStillMarkedAndSaved) {
    strategy->SetNeedsCompile(0);
    strategy->SetModifiedFlag(0);
    // Counted on the real template, before the substitute takes its place.
    const size_t before = app.GetChartTemplate()->GetDocuments().size();
    app.m_bNoDocuments = true;
    app.OnChartCopy();
    // The real template has to be back before the next line, which would otherwise count the
    // substitute's documents.
    app.m_bNoDocuments = false;
    EXPECT_EQ(app.GetChartTemplate()->GetDocuments().size(), before);
    EXPECT_EQ(ChartItem("Blending"), nullptr);
    // No chart came out of the command, yet the strategy is marked for compiling and then saved,
    // just as after a successful copy.
    EXPECT_EQ(strategy->GetNeedsCompile(), 1);
    EXPECT_EQ(strategy->IsModified(), 0) << "saved";
    strategy->OnCloseDocument();
}

// The time of such a copy is ChartCopyBench's.
TEST_F(ChartCopyTest, ManyBlocksAndConnectionsCopyWhole) {
    const int id = source->GetId();
    for (int i = 1; i <= 10000; ++i) {
        // Odd ids become action blocks and even ids connections, 5000 of each, besides the start
        // block.
        if (i % 2) {
            NxActionBlock block;
            block.SetId(i);
            database().AddGraphic(block, NxScopeChart, id);
        } else {
            NxConnection connection;
            connection.SetId(i);
            database().AddGraphic(connection, NxScopeChart, id);
        }
    }
    CChartDoc* copy = Copy();
    ASSERT_NE(copy, nullptr);
    // The test never sets the source's counter as AddGraphics does. The value is one past the
    // highest id copied, 10000.
    EXPECT_EQ(copy->GetNextGraphicId(), 10001);
    strategy->SetModifiedFlag(0);
    strategy->OnCloseDocument();
}

} // namespace
