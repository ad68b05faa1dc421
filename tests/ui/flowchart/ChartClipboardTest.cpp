// Copy, cut and paste of chart graphics through the system clipboard: what a copy takes along,
// its picture, the in-place text editor's own clipboard, and pastes into the same chart, another
// chart, a subroutine and from another strategy with the Paste Report.

#include "FlowchartViewFixture.h"

#include "NxTestPaths.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxChart.h"
#include "charts/NxCheckpointBlock.h"
#include "charts/NxContinueBlock.h"
#include "core/NxPlainTextReport.h"
#include "definitions/NxDefinitionLists.h"
#include "instructions/NxClipboardPackage.h"
#include "items/NxFloatVariable.h"
#include "items/NxIntegerVariable.h"
#include "platform/gdi/NxColor.h"
#include "ui/flowchart/NxChartClipboard.h"
#include "ui/flowchart/QtTextWin.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextEdit>

namespace {

using namespace viewfixture;
using namespace NxCommandId;

// Written into a package as its source chart, so that a paste into the fixture's chart (kChartId)
// counts as coming from another chart of the same strategy.
constexpr int kOtherChartId = 6;

// The tests select graphics, send commands through m_app and read the result from three places:
// the package on the clipboard, the graphics stored in the database, and the selection. To paste
// from another chart or strategy they take a package that a real copy made, change its source
// fields and put it back, so no second chart or strategy has to be built.
class ChartClipboardTest : public FlowchartViewFixture {
protected:
    void SetUp() override {
        // The base fixture comes up first because the lines below use its m_app and database;
        // TearDown runs in the reverse order.
        FlowchartViewFixture::SetUp();
        m_app.GetDefinitionLists().m_TypeMasks.ReadFile(NxFileName(NxDefDir() + "/bitmskid.zel.def"), 1);
        // A copy writes this path into its package. A paste of a package with the same path is not
        // foreign and writes no report; one with another path brings up the Paste Report.
        m_app.m_Strategy.SetPathName("/plant/Tank.idb");
        // The strategy's items: none yet.
        database().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        // The system clipboard is shared by the whole process and outlives a single test, so it is
        // emptied here and again in TearDown. Otherwise a package left by one test could satisfy
        // the checks of the next.
        QApplication::clipboard()->clear();
    }
    void TearDown() override {
        QApplication::clipboard()->clear();
        FlowchartViewFixture::TearDown();
    }
    // The package on the clipboard, read back.
    std::unique_ptr<NxCopyPasteInformation> Clipboard() {
        return NxClipboardPackage::ReadPackage(NxChartClipboard::ClipboardPackage(),
                                               NxClipboardPackage::Content::Graphics);
    }
    // An empty set is returned both when no package can be read and when the package holds no
    // graphics. A test that must tell that nothing was put on the clipboard asks HoldsGraphics
    // instead.
    std::set<int> CopiedIds() {
        std::set<int> ids;
        if (auto package = Clipboard())
            for (size_t i = 0; i < package->m_pGraphics->GetCount(); ++i)
                ids.insert(package->m_pGraphics->GetAt(i)->GetId());
        return ids;
    }
    // Counts what the database stores for the chart, not what the view shows or the selection
    // holds. The tests take the count before a command and compare the difference, so they need
    // not know how many graphics AddPair made.
    int GraphicCount() {
        int count = 0;
        database().GetGraphicCount(count, NxScopeChart, kChartId);
        return count;
    }
    // Puts the package on the clipboard as a copy would.
    void PutOnClipboard(NxCopyPasteInformation& package) {
        // The clipboard takes ownership of the mime data, hence release(). The picture is left
        // empty because a paste of graphics works from the package.
        QApplication::clipboard()->setMimeData(
            NxChartClipboard::MakeMimeData(NxClipboardPackage::WritePackage(package), QImage()).release());
    }
    // A chart with blocks 1 and 2 joined by connection 3 and continue block 4 aiming at block 9.
    void AddPair() {
        AddBlock(1, {0, 0, 96, 48}, "Fill");
        AddBlock(2, {0, 200, 96, 248}, "Drain");
        // Both bends lie at x 48, the middle of the 96 wide blocks; the line ends at y 200, the
        // top edge of block 2.
        AddConnection(3, 1, 1, 2, {{48, 48}, {48, 200}});
        AddBlock<NxContinueBlock>(4, {200, 0, 296, 48}, "Again");
        AddBlock(9, {400, 400, 496, 448}, "Target");
        auto again = Graphic<NxContinueBlock>(4);
        again->SetTarget(9);
        // The target is set on the object that Graphic() returns and then stored with
        // UpdateGraphic, so that the copy and the later checks find it in the database.
        database().UpdateGraphic(*again, NxScopeChart, kChartId);
        auto target = Graphic<NxInstructionBlock>(9);
        // A block counts the continue blocks that aim at it. Block 4 was given its target
        // directly, so the count of block 9 is raised to 1 by hand to match; a paste that keeps
        // the target must bring it to 2.
        target->AddContinueBlockRef();
        database().UpdateGraphic(*target, NxScopeChart, kChartId);
        // Well clear of the ids 1 to 9 used here, so the ids of pasted graphics can be foretold:
        // four of them get 20 to 23.
        chart.SetNextGraphicId(20);
    }
};

// ---- Copy and cut ----

TEST_F(ChartClipboardTest, CopyTakesTheSelectedGraphicsAndOnlyConnectionsWithBothEnds) {
    AddPair();
    AddBlock(5, {600, 0, 696, 48});
    // Runs from block 2 to block 5, so selecting block 2 together with this connection covers just
    // one of its ends.
    AddConnection(6, 1, 2, 5, {{96, 224}, {600, 24}});
    SelectOnly({1, 2, 3});
    m_app.RouteCommand(kCopy);
    EXPECT_EQ(CopiedIds(), (std::set<int>{1, 2, 3}));
    const auto package = Clipboard();
    EXPECT_EQ(package->m_nSourceKind, 1);
    EXPECT_EQ(std::string(package->m_strSourcePath), "/plant/Tank.idb");
    EXPECT_EQ(package->m_IdOfSource, kChartId);

    SelectOnly({2, 6});
    m_app.RouteCommand(kCopy);
    EXPECT_EQ(CopiedIds(), (std::set<int>{2})) << "the connection to an unselected block stays";

    // The earlier copies left a package here; without clearing it the HoldsGraphics check below
    // would find that one.
    QApplication::clipboard()->clear();
    SelectOnly({3, 6});
    EXPECT_FALSE(StateOf(kCopy).m_bEnabled);
    EXPECT_FALSE(StateOf(kCut).m_bEnabled);
    // Calls the handler directly, past the disabled command, to show that it too leaves the
    // clipboard alone when no block is selected.
    view->OnEditCopy();
    EXPECT_FALSE(NxChartClipboard::HoldsGraphics()) << "connections alone copy nothing";
    // A single block could be copied in configure mode, as above, so the mode alone is what
    // disables the command here.
    chart.SetMode(NxFlowchartDocument::modeDebug);
    SelectOnly({1});
    EXPECT_FALSE(StateOf(kCopy).m_bEnabled);
    chart.SetMode(NxFlowchartDocument::modeConfigure);
}

TEST_F(ChartClipboardTest, ThePictureIsTheSelectionAtTheZoomWithoutHandles) {
    AddPair();
    view->SetZoom(50);
    SelectOnly({1, 2, 3});
    const QImage picture = view->RenderSelectionImage();
    // The two blocks span 96 by 248 units, from (0, 0) to (96, 248), and the connection lies
    // within them. At 50 percent that gives 48 by 124 pixels, with no margin added.
    EXPECT_EQ(picture.size(), QSize(48, 124));
    // Handles are filled with the highlight colour: none of it in the picture.
    const NxColorRef highlight = NxGetSysColor(COLOR_HIGHLIGHT);
    // qRgb makes an opaque colour, so a pixel counts as a handle when it has this colour and full
    // alpha.
    const QRgb handle = qRgb(NxRedOf(highlight), NxGreenOf(highlight), NxBlueOf(highlight));
    int handlePixels = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            handlePixels += picture.pixel(x, y) == handle ? 1 : 0;
    EXPECT_EQ(handlePixels, 0);
    m_app.RouteCommand(kCopy);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasImage());
    // The copy offers the same picture beside the package, for programs that take images but do
    // not know the package format.
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), picture.size());
    // The picture is written to disk just when this environment variable names a folder; a normal
    // run leaves no file behind.
    const QByteArray folder = qgetenv("ZEL_UI_SNAPSHOTS");
    if (!folder.isEmpty())
        picture.save(QString::fromLocal8Bit(folder) + "/ChartClipboard_Picture.png");
}

TEST_F(ChartClipboardTest, CutCopiesThenDeletes) {
    AddPair();
    SelectOnly({1, 2, 3});
    // The answer is queued before the command because the question comes up while the command
    // runs, and the test gets no chance to answer in between.
    m_messages->QueueAnswer(IDYES); // the delete question
    m_app.RouteCommand(kCut);
    // The package still holds the graphics after the chart has lost them: the copy is made first
    // and does not depend on the stored graphics.
    EXPECT_EQ(CopiedIds(), (std::set<int>{1, 2, 3}));
    EXPECT_FALSE(Graphic(1));
    EXPECT_FALSE(Graphic(3));
}

TEST_F(ChartClipboardTest, TheClipboardKeysOfTheChartWindow) {
    AddPair();
    struct Key {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int block;         // the one selected
        int graphicsAdded; // by the key: 1 pasted, -1 cut, 0 copied
    };
    // The rows run in this order on one chart and one clipboard, and later rows build on earlier
    // ones. Each paste takes the block copied by the row before it. The first paste creates block
    // 20, which the last row selects and cuts; the second creates block 21. Moving or removing a
    // row changes these ids.
    const Key keys[] = {
        {"Ctrl+C copies", Qt::Key_C, Qt::ControlModifier, 1, 0},
        {"Ctrl+V pastes", Qt::Key_V, Qt::ControlModifier, 1, 1},
        {"Ctrl+Insert copies", Qt::Key_Insert, Qt::ControlModifier, 1, 0},
        {"Shift+Insert pastes", Qt::Key_Insert, Qt::ShiftModifier, 1, 1},
        {"Ctrl+X cuts", Qt::Key_X, Qt::ControlModifier, 4, -1},
        {"Shift+Delete cuts", Qt::Key_Delete, Qt::ShiftModifier, 20, -1},
    };
    for (const Key& key : keys) {
        SCOPED_TRACE(key.what);
        SelectOnly({key.block});
        // A copy row starts from an empty clipboard, so the ids found afterwards must come from
        // this key. A copy asks nothing, so no answer is queued that the next row could pick up by
        // mistake.
        if (key.graphicsAdded == 0)
            QApplication::clipboard()->clear();
        else
            m_messages->QueueAnswer(IDYES); // keep the names; delete
        const int before = GraphicCount();
        QTest::keyClick(view, key.key, key.modifiers);
        EXPECT_EQ(GraphicCount(), before + key.graphicsAdded);
        // After a paste the clipboard still holds what the previous row copied, which says nothing
        // about this key, so it is checked for copy and cut alone.
        if (key.graphicsAdded <= 0) {
            EXPECT_EQ(CopiedIds(), (std::set<int>{key.block}));
        }
    }
}

TEST_F(ChartClipboardTest, AnInPlaceEditTakesCopyCutAndPaste) {
    AddText(6, {400, 200, 500, 240}, "Note");
    SelectOnly({6});
    m_app.RouteCommand(kEditText);
    // The in-place editor is a child widget of the view and exists once the edit command has run,
    // so it is looked up after that.
    QTextEdit* editor = view->findChild<QTextEdit*>();
    ASSERT_TRUE(editor);
    editor->selectAll();
    EXPECT_TRUE(StateOf(kCopy).m_bEnabled);
    m_app.RouteCommand(kCopy);
    EXPECT_EQ(QApplication::clipboard()->text(), "Note");
    // The text graphic is still the selected one, yet the copy took the editor's text: while an
    // edit is open the clipboard commands belong to the editor.
    EXPECT_FALSE(NxChartClipboard::HoldsGraphics());
    // Relies on the text still being selected from selectAll above; copying does not change the
    // selection.
    m_app.RouteCommand(kCut);
    EXPECT_TRUE(editor->toPlainText().isEmpty());
    EXPECT_TRUE(StateOf(kPaste).m_bEnabled);
    m_app.RouteCommand(kPaste);
    // The second paste shows that text goes in at the caret and does not replace what is there,
    // and that the clipboard keeps its text after the first.
    m_app.RouteCommand(kPaste);
    EXPECT_EQ(editor->toPlainText(), "NoteNote");
    view->EndTextEdit();
}

// ---- Paste ----

TEST_F(ChartClipboardTest, PastingIntoTheSameChartRenumbersAndKeepsAContinueTarget) {
    AddPair();
    SelectOnly({1, 2, 3, 4});
    m_app.RouteCommand(kCopy);
    const NxPoint far{10000, 10000};
    // Scrolls far from the copied blocks near (0, 0), so a paste that kept the old coordinates
    // would fail the placement checks below.
    view->CenterOnPoint(&far);
    m_messages->QueueAnswer(IDYES); // keep the names
    const int before = GraphicCount();
    // Cleared right before the paste, so calls made while the chart was being built do not count.
    chart.needsCompileCalls = 0;
    m_app.RouteCommand(kPaste);
    EXPECT_EQ(GraphicCount(), before + 4);
    // The graphics 1, 2, 3 and 4 become 20, 21, 22 and 23. So 20 is "Fill", 21 is "Drain", 22 is
    // the connection and 23 is the continue block.
    EXPECT_EQ(Selected(), (std::set<int>{20, 21, 22, 23})) << "new ids in list order, selected";
    auto fill = Graphic<NxInstructionBlock>(20);
    EXPECT_EQ(std::string(fill->GetName()), "Fill");
    auto connection = Graphic<NxConnection>(22);
    // The ends follow the new numbers: source 1 became 20 and destination 2 became 21. Left at the
    // old ids, the pasted connection would hang on the original blocks.
    EXPECT_EQ(connection->GetSourceBlockId(), 20);
    EXPECT_EQ(connection->GetDestinationBlockId(), 21);
    EXPECT_EQ(fill->HasFreeExit(), 0) << "the pasted connection uses its exit";
    // Block 9 was not copied, so there is no new id to map to. Its old id is kept because the
    // package came from this very chart, where it still names the same block.
    EXPECT_EQ(Graphic<NxContinueBlock>(23)->GetTarget(), 9) << "same chart: the earlier destination";
    EXPECT_EQ(Graphic<NxContinueBlock>(23)->HasFreeExit(), 0) << "its exit leads there";
    // One reference from block 4, set up in AddPair, and one from the pasted block 23.
    EXPECT_EQ(Graphic<NxInstructionBlock>(9)->GetContinueBlockRefCount(), 2);
    // The group's top-left within 16 of the view's top-left, the grid kept.
    const NxPoint origin = view->GetOrigin();
    const NxRect placed = fill->GetRectBounding();
    // Block 20 is the top-left of the group, so its corner stands for the whole group. Keeping to
    // the grid of 16 can shift it from the view's corner by up to one step.
    EXPECT_LE(std::abs(placed.left - origin.x), 16);
    EXPECT_LE(std::abs(placed.top - origin.y), 16);
    EXPECT_EQ(placed.left % 16, 0);
    EXPECT_GT(chart.needsCompileCalls, 0);
    EXPECT_TRUE(chart.IsModified());
    EXPECT_EQ(m_app.GetReportDocuments().size(), 0u) << "not foreign: no report";
}

// The pasted group moves as a whole (blocks, text and the connection's bends by one offset),
// and what the chart stores of each pasted graphic is what the selection holds: selected, with
// its grab squares where it now lies. The graphics that were there stay as they were.
TEST_F(ChartClipboardTest, ThePastedGroupMovesWholeAndIsStoredAsSelected) {
    AddPair();
    AddText(5, {200, 200, 296, 232}, "Note");
    // Set again after the text is added, as the checks below count on the ids 20 to 23. The text
    // has id 5 and is pasted last, as 23.
    chart.SetNextGraphicId(20);
    SelectOnly({1, 2, 3, 5});
    m_app.RouteCommand(kCopy);
    const NxPoint far{5000, 3000};
    view->CenterOnPoint(&far);
    m_messages->QueueAnswer(IDYES);
    m_app.RouteCommand(kPaste);
    // The checks below fetch graphics by these ids, so the test stops here when they are not what
    // was pasted.
    ASSERT_EQ(Selected(), (std::set<int>{20, 21, 22, 23}));

    const NxRect placed = Graphic(20)->GetRectBounding();
    // The corner of block 20 is itself the offset of the group. If it landed at (4800, 2880),
    // block 21, copied from (0, 200), would be expected at (4800, 3080).
    const NxPoint offset{placed.left, placed.top}; // block 1 was at (0, 0)
    // With a zero offset the comparisons below would hold even if nothing had moved.
    ASSERT_NE(offset, (NxPoint{0, 0}));
    // Takes the rectangle by value, so OffsetRect shifts a copy and the result can be compared
    // directly.
    const auto moved = [&offset](NxRect r) {
        r.OffsetRect(offset.x, offset.y);
        return r;
    };
    EXPECT_EQ(Graphic(21)->GetRectBounding(), moved({0, 200, 96, 248}));
    EXPECT_EQ(Graphic(23)->GetRectBounding(), moved({200, 200, 296, 232}));
    const auto connection = Graphic<NxConnection>(22);
    ASSERT_EQ(connection->GetVertexList().GetCount(), 2u);
    EXPECT_EQ(connection->GetVertexList().PointAt(0), (NxPoint{48 + offset.x, 48 + offset.y}));
    EXPECT_EQ(connection->GetVertexList().PointAt(1), (NxPoint{48 + offset.x, 200 + offset.y}));

    auto* selection = chart.GetSelection();
    for (int id : {20, 21, 22, 23}) {
        SCOPED_TRACE(id);
        const auto stored = Graphic(id);
        // The database and the selection are looked up separately for the same id. Moving a
        // graphic in one and not in the other would leave the chart storing an old place.
        const NxLumenGraphic* held = selection->FindById(id);
        ASSERT_TRUE(held);
        EXPECT_TRUE(stored->IsSelected());
        EXPECT_EQ(stored->GetRectBounding(), held->GetRectBounding());
        EXPECT_EQ(stored->GetExtent(), held->GetExtent()) << "the grab squares lie where the graphic does";
        // The extent takes in the grab squares of a selected graphic and so must differ from its
        // plain bounds. Were they equal, the comparison above could pass with the squares missing
        // on both sides.
        EXPECT_NE(stored->GetExtent(), stored->GetRectBounding()) << "grab squares";
    }
    EXPECT_EQ(Graphic<NxConnection>(22)->GetVertexList().PointAt(0),
              dynamic_cast<const NxConnection*>(selection->FindById(22))->GetVertexList().PointAt(0));
    // The originals lose their selection to the pasted group but keep their places; an offset
    // applied to the wrong graphics would show here.
    for (const auto& [id, rect] : std::vector<std::pair<int, NxRect>>{{1, {0, 0, 96, 48}}, {2, {0, 200, 96, 248}}}) {
        EXPECT_FALSE(Graphic(id)->IsSelected()) << id;
        EXPECT_EQ(Graphic(id)->GetRectBounding(), rect) << id;
    }
    EXPECT_EQ(Graphic<NxConnection>(3)->GetVertexList().PointAt(0), (NxPoint{48, 48}));
}

TEST_F(ChartClipboardTest, PastingIntoAnotherChartListsTheContinueBlocksThatLostTheirTarget) {
    AddPair();
    SelectOnly({4});
    m_app.RouteCommand(kCopy);
    // The real package is read back, given another source chart and put on the clipboard again.
    // The change is made in memory, so it has no effect until PutOnClipboard.
    auto package = Clipboard();
    package->m_IdOfSource = kOtherChartId; // copied from another chart of the strategy
    PutOnClipboard(*package);
    // The answers are used in the order queued: No to keeping the names, then OK to the message
    // about the lost destinations.
    m_messages->QueueAnswer(IDNO); // default names
    m_messages->QueueAnswer(IDOK);
    m_app.RouteCommand(kPaste);
    auto pasted = Graphic<NxContinueBlock>(20);
    ASSERT_TRUE(pasted);
    // The chart does have a block 9, but the target was a block of the source chart, so the equal
    // number means nothing here and the target is dropped.
    EXPECT_EQ(pasted->GetTarget(), -1);
    EXPECT_NE(pasted->HasFreeExit(), 0) << "no destination, no used exit";
    EXPECT_EQ(std::string(pasted->GetName()), "Block 20");
    // The message gives the new id and the new name, so the list must be built after the pasted
    // block has been renumbered and renamed.
    EXPECT_EQ(m_messages->Last().text, "The Destination Block(s) for the Continue Blocks:\n"
                                       "   Block Id 20, Block Name \"Block 20\"\n"
                                       "need to be reselected.");
}

TEST_F(ChartClipboardTest, NoToTheNamesQuestionGivesDefaultNamesAndASyncBlockItsOwn) {
    AddBlock(1, {0, 0, 96, 48}, "Fill");
    AddBlock<NxCheckpointBlock>(2, {200, 0, 296, 48}, "Wait here");
    chart.SetNextGraphicId(30);
    SelectOnly({1, 2});
    m_app.RouteCommand(kCopy);
    m_messages->QueueAnswer(IDNO);
    m_app.RouteCommand(kPaste);
    // The default name is made from the new id, 30, and not from the old id 1.
    EXPECT_EQ(std::string(Graphic(30)->GetName()), "Block 30");
    // The checkpoint block was numbered 31, but its default name is the fixed word without a
    // number.
    EXPECT_EQ(std::string(Graphic(31)->GetName()), "Sync");
}

TEST_F(ChartClipboardTest, AFromElsewherePasteMatchesOrAddsItemsAndWritesThePasteReport) {
    AddBlock(1, {0, 0, 96, 48}, "Fill");
    chart.SetNextGraphicId(40);
    // The target strategy has a float Count: an integer Count is added under another name.
    auto floatCount = std::make_unique<NxFloatVariable>(0.0f);
    floatCount->SetName("Count");
    // Stored in the strategy's scope, which is where the paste looks for an item to match.
    database().AddItem(*floatCount, nullptr, 0, NxScopeStrategy, -1, 0);
    SelectOnly({1});
    m_app.RouteCommand(kCopy);
    auto package = Clipboard();
    package->m_strSourcePath = "/elsewhere/Other.idb";
    // Same name as the float variable but another type, so it cannot match and cannot be added
    // under that name either.
    auto count = std::make_unique<NxIntegerVariable>(3);
    count->SetName("Count");
    count->SetId(1);
    package->m_pItemLists->FindListForType(count->GetTypeMask())->Add(count->Clone());
    // A chart the target strategy does not have. Unlike a variable it is not added by the paste,
    // just reported as not matched.
    NxChart other;
    other.SetName("Mixer");
    other.SetId(2);
    package->m_pItemLists->FindListForType(other.GetTypeMask())->Add(other.Clone());
    PutOnClipboard(*package);
    m_messages->QueueAnswer(IDYES);
    m_app.RouteCommand(kPaste);

    std::unique_ptr<NxLumenItem> added;
    // The prefix frees the name from the clash with the float Count. The report, checked below,
    // still lists the item under the name it had in the package.
    EXPECT_TRUE(database().FindItemByNameAnyKind(added, "imp_Count", NxScopeStrategy, -1));
    const auto reports = m_app.GetReportDocuments();
    // Stops the test when there is no report, since front() must not be called on an empty list.
    ASSERT_EQ(reports.size(), 1u);
    auto* report = dynamic_cast<NxPlainTextReport*>(reports.front());
    ASSERT_TRUE(report);
    EXPECT_EQ(std::string(report->GetTitle()), "Paste Report");
    const std::string text = report->GetText();
    EXPECT_NE(text.find("[Count] Was Added"), std::string::npos) << text;
    EXPECT_NE(text.find("[Mixer] Was NOT Matched"), std::string::npos) << text;
    // A new variable changes the strategy itself, not just the chart that was pasted into.
    EXPECT_TRUE(m_app.m_Strategy.GetNeedsCompile());
}

TEST_F(ChartClipboardTest, ASubroutineTakesNoSyncBlockAndNoPidLoop) {
    constexpr int kSubroutineId = -9;
    AddBlock(1, {0, 0, 96, 48}, "Fill");
    AddBlock<NxCheckpointBlock>(2, {200, 0, 296, 48}, "Wait");
    SelectOnly({1, 2});
    m_app.RouteCommand(kCopy);
    // Gives the subroutine a scope of its own in the database, so its graphics can be counted
    // apart from the chart's.
    database().AddScope("Sub", NxScopeSubroutine, kSubroutineId, nullptr);
    CSubroutineDoc subroutine(kSubroutineId);
    subroutine.OnNewDocument();
    NxFlowchartView* subroutineView = NxMakeFlowchartView(frame, subroutine);
    NxFlowchartWnd window;
    window.SetView(subroutineView);
    subroutine.AddView(subroutineView);
    subroutineView->OnInitialUpdate();
    m_messages->QueueAnswer(IDOK);
    // Called on this view directly, so the paste goes to the subroutine and not to the fixture's
    // chart.
    subroutineView->OnEditPaste();
    EXPECT_EQ(m_messages->Last().text,
              "Charts, I/O units, points, PIDs, pointers, and checkpoint blocks cannot be pasted into a "
              "subroutine.\n\nThe paste operation has been aborted.");
    int count = 0;
    database().GetGraphicCount(count, NxScopeSubroutine, kSubroutineId);
    // Block 1 is of a kind the message does not rule out, yet it is missing too: one refused block
    // stops the whole paste, and before anything is stored.
    EXPECT_EQ(count, 0) << "nothing pasted";
    // The view is taken off the document's list before the window and the document go out of
    // scope.
    subroutine.RemoveView(subroutineView);
}

// A hand-made package with enough graphics for the package's list to look ids up through its
// index, and a connection whose end block did not come along: the connection is left out, the
// blocks are renumbered, and every one of them is stored and selected.
TEST_F(ChartClipboardTest, AManyBlockPackageWithADanglingConnectionPastesEveryBlock) {
    constexpr int kBlocks = 40;
    std::unique_ptr<NxCopyPasteInformation> package =
        NxClipboardPackage::MakePackage(NxClipboardPackage::Content::Graphics);
    package->m_nSourceKind = 1;
    package->m_strSourcePath = "/plant/Tank.idb";
    package->m_IdOfSource = kChartId;
    // The blocks get the ids 1 to 40 and sit in one row, 120 apart and 96 wide: block 1 covers x
    // 120 to 216, and block 2 starts at 240.
    for (int id = 1; id <= kBlocks; ++id) {
        auto block = std::make_unique<NxActionBlock>();
        block->SetId(id);
        block->SetName("B" + std::to_string(id));
        // The qualified name calls the base class version of SetRect, whatever the block class
        // itself declares under that name.
        block->NxLumenBaseGraphic::SetRect(id * 120, 0, id * 120 + 96, 48);
        package->m_pGraphics->Add(std::move(block));
    }
    auto dangling = std::make_unique<NxConnection>();
    dangling->SetId(kBlocks + 1);
    dangling->SetSourceKind(1);
    dangling->SetSourceBlockId(1);
    dangling->SetDestinationKind(1);
    // No block in the package has id 999, while the source, block 1, is there: one missing end is
    // enough for the connection to be left out.
    dangling->SetDestinationBlockId(999);
    dangling->AddVertex(48, 48);
    dangling->AddVertex(48, 200);
    package->m_pGraphics->Add(std::move(dangling));
    PutOnClipboard(*package);
    // New ids clear of the package's own.
    chart.SetNextGraphicId(100);

    m_messages->QueueAnswer(IDYES); // keep the names
    const int before = GraphicCount();
    // A lookup of the missing end that throws is reported as a failure here, and the counts below
    // are still checked.
    EXPECT_NO_THROW(view->OnEditPaste());
    EXPECT_EQ(GraphicCount(), before + kBlocks) << "every block, not the connection";
    std::set<int> pasted;
    // Forty blocks take the ids 100 to 139. The connection comes last in the package, so leaving
    // it out cannot open a gap in this range.
    for (int id = 100; id < 100 + kBlocks; ++id)
        pasted.insert(id);
    EXPECT_EQ(Selected(), pasted);
    for (int id : pasted) {
        const auto stored = Graphic<NxActionBlock>(id);
        ASSERT_TRUE(stored) << id;
        EXPECT_TRUE(stored->IsSelected()) << id;
    }
}

TEST_F(ChartClipboardTest, DamagedBytesPasteNothingAndKeepTheSelection) {
    AddPair();
    SelectOnly({1});
    auto* data = new QMimeData;
    // The content has the mime type of a real package, so the paste gets as far as reading it and
    // must fail there. The length is given because the array is made from raw bytes; 17 takes in
    // the closing null.
    data->setData(NxChartClipboard::kMimeType, QByteArray("\x01\x02 not a package", 17));
    QApplication::clipboard()->setMimeData(data);
    const int before = GraphicCount();
    m_app.RouteCommand(kPaste);
    // A damaged package ends in a plain message to the user, and neither the stored graphics nor
    // the selection has been touched by then.
    EXPECT_EQ(m_messages->Last().text, "The clipboard does not hold graphics that can be pasted.");
    EXPECT_EQ(GraphicCount(), before);
    EXPECT_EQ(Selected(), (std::set<int>{1})) << "read whole before anything changes";
}

} // namespace
