// The chart document's graphic edits: what reaches the database, the selection's working copy,
// the update region and the modified flag, with the document open and without it.

#include "charts/ChartEditingSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr int kBlock = 7;

// The scene's block 7, stored under its first name; selected (with a working copy) on request.
void AddBlock(ChartScene& scene, bool selected) {
    // The block's rectangle is the same in every test, so what a store changes shows in the name.
    auto block = MakeBlock<NxActionBlock>(kBlock, {0, 0, 30, 30});
    block->SetName("First");
    scene.Add(*block);
    if (selected)
        scene.Select({kBlock});
    // Adding and selecting may themselves leave an update region or a modified mark. Clearing both
    // here means that whatever a test finds afterwards was caused by its own store.
    scene.doc.FlushUpdateRegion();
    scene.doc.SetModifiedFlag(0);
}

// The master renamed, as an editor hands it over.
std::unique_ptr<NxActionBlock> Renamed(ChartScene& scene) {
    // The edit starts from the stored master, so it differs from it in the name alone and still
    // says selected if the master does. The caller owns the copy, and the database keeps "First"
    // until the copy is stored.
    std::unique_ptr<NxActionBlock> edited = scene.StoredAs<NxActionBlock>(kBlock);
    edited->SetName("Edited");
    return edited;
}

std::string StoredName(ChartScene& scene) {
    return scene.StoredAs<NxActionBlock>(kBlock)->GetNameRef();
}

// The working copy's name; empty when the selection holds none.
std::string WorkingName(ChartScene& scene) {
    // A missing working copy makes FindById's result null, and a dynamic_cast of null stays null,
    // so one check covers both "not found" and "not an instruction block".
    const auto* copy = dynamic_cast<const NxInstructionBlock*>(scene.doc.GetSelection()->FindById(kBlock));
    return copy ? std::string(copy->GetNameRef()) : std::string();
}

} // namespace

TEST(NxFlowchartGraphicEdits, StoreGraphicMirrorsOnlyASelectedGraphicAndMarksByItsFlags) {
    using Doc = NxFlowchartDocument;
    struct Case {
        const char* name;
        bool selected;
        bool flagCleared; // the edited copy no longer says selected; its working copy stays
        unsigned flags;
        const char* working;
        int modified;
        bool redrawn;
    } cases[] = {
        {"unselected", false, false, Doc::editStoreOnly, "", 0, false},
        {"selected, store only", true, false, Doc::editStoreOnly, "Edited", 0, false},
        {"selected, marks modified", true, false, Doc::editMarksModified, "Edited", 1, false},
        {"selected, redraws", true, false, Doc::editRedraws, "Edited", 0, true},
        {"working copy of an unselected edit", true, true, Doc::editStoreOnly, "First", 0, false},
    };
    for (const Case& c : cases) {
        ChartScene scene;
        AddBlock(scene, c.selected);
        std::unique_ptr<NxActionBlock> edited = Renamed(scene);
        // Deselects the edited copy but not the scene's selection, which still holds block 7 as
        // "First". That the name stays "First" shows that the store goes by the flag in the
        // graphic it is handed, not by whether the selection has that id.
        if (c.flagCleared)
            edited->Select(0, nullptr);
        // The result tells whether the master was found and stored, so it is 1 for an unselected
        // block too.
        EXPECT_EQ(scene.doc.StoreGraphic(*edited, c.flags), 1) << c.name;
        EXPECT_EQ(StoredName(scene), "Edited") << c.name;
        EXPECT_EQ(WorkingName(scene), c.working) << c.name;
        EXPECT_EQ(scene.doc.IsModified(), c.modified) << c.name;
        // AddBlock flushed the region, so a non-null one can only come from this store.
        EXPECT_EQ(scene.doc.GetUpdateRegion() != nullptr, c.redrawn) << c.name;
    }
}

TEST(NxFlowchartGraphicEdits, StoreGraphicOfAnUnknownIdChangesNothing) {
    ChartScene scene;
    AddBlock(scene, true);
    std::unique_ptr<NxActionBlock> stranger = Renamed(scene);
    // Block 8 has no master. The copy still says selected, so a store that mirrored before looking
    // up the master would show up as a changed selection or flag.
    stranger->SetId(kBlock + 1);
    EXPECT_EQ(scene.doc.StoreGraphic(*stranger), 0);
    EXPECT_EQ(WorkingName(scene), "First");
    EXPECT_EQ(scene.doc.IsModified(), 0);
}

TEST(NxFlowchartGraphicEdits, StoreGraphicInGoesThroughTheOpenDocumentOrWritesOnlyTheDatabase) {
    // Differs from the open chart's id, while the block id is kept the same, so the chart id alone
    // has to keep the two blocks apart.
    constexpr int kClosedChartId = ChartScene::kChartId + 1;
    ChartScene scene;
    AddBlock(scene, true);
    // A chart nobody opened holds a block with the same id.
    scene.db().AddScope("Closed", ChartScene::kChart, kClosedChartId, nullptr);
    auto closed = MakeBlock<NxActionBlock>(kBlock, {0, 0, 30, 30});
    // Marked as selected so that a store which wrongly consulted the open document would find a
    // working copy with id 7 and overwrite it.
    closed->Select(1, nullptr);
    scene.db().AddGraphic(*closed, ChartScene::kChart, kClosedChartId);
    closed->SetName("Closed edit");

    EXPECT_EQ(NxFlowchartDocument::FindOpen(ChartScene::kChart, kClosedChartId), nullptr);
    // An open document is matched by scope type and id together: the right id under another type
    // finds nothing.
    EXPECT_EQ(NxFlowchartDocument::FindOpen(NxScopeStrategy, ChartScene::kChartId), nullptr);
    EXPECT_EQ(NxFlowchartDocument::FindOpen(ChartScene::kChart, ChartScene::kChartId), &scene.doc);

    EXPECT_EQ(NxFlowchartDocument::StoreGraphicIn(*closed, ChartScene::kChart, kClosedChartId,
                                                  NxFlowchartDocument::editMarksModified),
              1);
    NxDataDude::GraphicCopy stored;
    // With no document to ask, the result is read straight from the database under the closed
    // chart's scope.
    scene.db().FindGraphicById(stored, kBlock, ChartScene::kChart, kClosedChartId);
    EXPECT_EQ(static_cast<NxInstructionBlock&>(*stored).GetNameRef(), "Closed edit");
    EXPECT_EQ(WorkingName(scene), "First") << "another chart's working copy";
    EXPECT_EQ(scene.doc.IsModified(), 0);

    // The temporary edit lives until the call has returned, so passing a reference to it is
    // enough. This time the chart is open, and the same static call must reach the working copy
    // and the modified flag as well.
    EXPECT_EQ(NxFlowchartDocument::StoreGraphicIn(*Renamed(scene), ChartScene::kChart, ChartScene::kChartId,
                                                  NxFlowchartDocument::editMarksModified),
              1);
    EXPECT_EQ(WorkingName(scene), "Edited");
    EXPECT_EQ(scene.doc.IsModified(), 1);
}
