// Next Block and Previous Block of the block instructions dialog and the Choose Block dialog.

#include "charts/NxCheckpointBlock.h"
#include "charts/NxScriptBlock.h"
#include "ui/blocks/InstructionListTestSupport.h"
#include "ui/blocks/NxDlgChooseBlock.h"
#include "ui/controls/NxListViewControl.h"

namespace block_test {
namespace {

// Blocks of the chart: Start (action 1) -> Check (condition 2); Check's False exit (kind 3)
// leads to a continue block 4 that continues at Spill (action 5), its True exit (kind 2) to
// Fill (action 3).
class BlockNavigationTest : public InstructionListTest {
protected:
    void SetUp() override {
        InstructionListTest::SetUp();
        StoreActions(1, {}, "Start");
        NxConditionBlock check;
        Store(check, 2, "Check");
        StoreActions(3, {}, "Fill");
        NxContinueBlock jump;
        jump.SetTarget(5);
        Store(jump, 4, "Jump");
        StoreActions(5, {}, "Spill");
        Connect(10, 1, 2);
        Connect(11, 2, 4, /*exitKind=*/3);
        Connect(12, 2, 3, /*exitKind=*/2);
    }
    static std::vector<int> Next(int id, int kind) {
        return NxDlgDetails::GetNextBlocks(id, kind, NxScopeChart, kMixer);
    }
    static std::vector<int> Previous(int id) {
        return NxDlgDetails::GetPreviousBlocks(id, NxScopeChart, kMixer);
    }
    // The chooser's rows: id, name, type.
    static std::vector<std::string> Rows(const QWidget& chooser) {
        auto* list = Control<NxListViewControlBase>(chooser, NxDlgChooseBlock::kListId);
        std::vector<std::string> rows;
        for (int row = 0; row < list->GetItemCount(); ++row) {
            std::string text;
            for (int column = 0; column < 3; ++column)
                text +=
                    (column ? "|" : "") + list->model()->index(row, column).data().toString().toStdString();
            rows.push_back(text);
        }
        return rows;
    }
};

TEST_F(BlockNavigationTest, CandidatesFollowTheConnections) {
    EXPECT_EQ(Next(1, 0), std::vector<int>{2});
    // The True exit's target first; the continue block stands for its target.
    EXPECT_EQ(Next(2, 1), (std::vector<int>{3, 5}));
    EXPECT_EQ(Previous(5), std::vector<int>{2});
    EXPECT_EQ(Previous(2), std::vector<int>{1});
    EXPECT_TRUE(Previous(1).empty());
    // An action uses its first outgoing connection only.
    Connect(13, 1, 3);
    EXPECT_EQ(Next(1, 0), std::vector<int>{2});
    // A continue block without a target gives no candidate.
    NxContinueBlock nowhere;
    Store(nowhere, 6, "Nowhere");
    StoreActions(7, {}, "Dead End");
    Connect(14, 7, 6);
    EXPECT_TRUE(Next(7, 0).empty());
}

TEST_F(BlockNavigationTest, OneTargetOrTwoEqualOnesNeedNoChooser) {
    Connect(13, 3, 5);
    Connect(14, 1, 5);
    // Previous of Spill: Check (through the continue block), Fill, Start.
    EXPECT_EQ(Previous(5), (std::vector<int>{3, 1, 2}));
    auto dialog = Open(1);
    EXPECT_FALSE(Button(*dialog, NxDlgDetails::kPreviousBlockId)->isEnabled());
    QTest::mouseClick(Button(*dialog, NxDlgDetails::kNextBlockId), Qt::LeftButton);
    EXPECT_EQ(dialog->GetBlockId(), 2);
    EXPECT_EQ(dialog->GetEditedBlockKind(), 1);
    EXPECT_EQ(dialog->windowTitle(), "Instructions - Main - Check - Block 2");
    EXPECT_TRUE(Button(*dialog, NxDlgDetails::kPreviousBlockId)->isEnabled());
    QTest::mouseClick(Button(*dialog, NxDlgDetails::kPreviousBlockId), Qt::LeftButton);
    EXPECT_EQ(dialog->GetBlockId(), 1);

    // Both exits of a condition to one block: straight there.
    NxConditionBlock both;
    Store(both, 8, "Both");
    Connect(15, 8, 3, 2);
    Connect(16, 8, 3, 3);
    auto second = Open(8);
    QTest::mouseClick(Button(*second, NxDlgDetails::kNextBlockId), Qt::LeftButton);
    EXPECT_EQ(second->GetBlockId(), 3);
    // Previous with the first two the same block: no chooser either.
    StoreActions(9, {}, "Drain");
    Connect(18, 8, 9, 2);
    Connect(19, 8, 9, 3);
    Connect(20, 1, 9);
    EXPECT_EQ(Previous(9), (std::vector<int>{8, 8, 1}));
    auto third = Open(9);
    QTest::mouseClick(Button(*third, NxDlgDetails::kPreviousBlockId), Qt::LeftButton);
    EXPECT_EQ(third->GetBlockId(), 8);
}

TEST_F(BlockNavigationTest, TwoTargetsAskTheChooserTrueExitFirst) {
    auto dialog = Open(2);
    std::vector<std::string> rows;
    std::string title;
    WhenModal([&](QWidget* chooser) {
        rows = Rows(*chooser);
        title = chooser->windowTitle().toStdString();
        QTest::keyClick(chooser, Qt::Key_Escape);
    });
    QTest::mouseClick(Button(*dialog, NxDlgDetails::kNextBlockId), Qt::LeftButton);
    EXPECT_EQ(title, "Next Block");
    EXPECT_EQ(rows, (std::vector<std::string>{"3|Fill|Action", "5|Spill|Action"}));
    EXPECT_EQ(dialog->GetBlockId(), 2);

    WhenModal([](QWidget* chooser) {
        auto* list = Control<NxListViewControlBase>(*chooser, NxDlgChooseBlock::kListId);
        list->SelectRow(1);
        QTest::keyClick(list, Qt::Key_Return);
    });
    QTest::mouseClick(Button(*dialog, NxDlgDetails::kNextBlockId), Qt::LeftButton);
    EXPECT_EQ(dialog->GetBlockId(), 5);
    EXPECT_EQ(dialog->windowTitle(), "Instructions - Main - Spill - Block 5");
}

TEST_F(BlockNavigationTest, TheChooserSortsKindsAndRefusesOkWithoutARow) {
    NxCheckpointBlock sync;
    Store(sync, 20, "Wait");
    NxScriptBlock script;
    Store(script, 21, "Calc");
    const std::vector<int> candidates{2, 20, 1, 21, 99};
    NxDlgChooseBlock chooser(nullptr, candidates, NxScopeChart, kMixer, NxDlgChooseBlock::previousBlock);
    ASSERT_TRUE(ShowActive(&chooser));
    EXPECT_EQ(chooser.windowTitle(), "Previous Block");
    EXPECT_EQ(Rows(chooser), (std::vector<std::string>{"2|Check|Condition", "20|Wait|Sync", "1|Start|Action",
                                                       "21|Calc|VelkScript", "99| |Unknown"}));
    auto* list = Control<NxListViewControlBase>(chooser, NxDlgChooseBlock::kListId);
    list->SortByColumn(2);
    // A block that is not found compares equal to any other.
    EXPECT_EQ(Rows(chooser), (std::vector<std::string>{"1|Start|Action", "20|Wait|Sync", "2|Check|Condition",
                                                       "21|Calc|VelkScript", "99| |Unknown"}));
    WriteSnapshot(&chooser, "NxDlgChooseBlock");
    list->selectionModel()->clearSelection();
    QTest::mouseClick(Control<QPushButton>(chooser, 1), Qt::LeftButton);
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(chooser.m_nChosenIndex, -1);
    EXPECT_EQ(chooser.m_nChosenBlockId, -1);
}

} // namespace
} // namespace block_test
