// The Find and Replace window driven through its controls over the find strategy: the mode
// table, Tag mode and the scope, a type without items, Find Next showing hits in the block
// editors, Replace on the shown instruction, Replace All and tag renames.

#include "tools/FindTestSupport.h"
#include "ui/controls/DialogTestSupport.h"

#include "fakes/NxFakeChartUiHooks.h"
#include "ui/blocks/NxDlgDetails.h"
#include "ui/reports/NxDlgFind.h"
#include "ui/reports/NxDlgReplace.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <memory>

namespace find_test {
namespace {

// Runs each test on its own strategy with fake chart hooks. Results are read in three places: the
// controls, the public state of the dialog's engine, and the strategy database by way of Code and
// FirstOperands.
class ReplaceDialogTest : public ::testing::Test {
protected:
    ReplaceDialogTest() {
        DialogTestApp();
        strategy.app.SetSettings(std::make_unique<Settings>());
        hooks = &strategy.app.GetUiHooks().SetCharts(std::make_unique<NxFakeChartUiHooks>());
    }
    // As a failed ASSERT leaves only this helper, the test goes on after it. The printed id tells
    // which button was missing from the expected state.
    static void Click(const QWidget& dialog, int id) {
        auto* button = Control<QAbstractButton>(dialog, id);
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isEnabled()) << id;
        button->click();
    }
    static void Choose(const QWidget& dialog, int comboId, const char* text) {
        auto* combo = Control<QComboBox>(dialog, comboId);
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text;
        combo->setCurrentIndex(index);
    }
    // Packs the state of Find Next, Replace and Replace All, in this order, into three letters.
    // "EED" means that Replace All alone is disabled.
    static std::string Enabled(const QWidget& dialog) {
        std::string states;
        for (int id : {NxDlgReplace::kFindNextId, NxDlgReplace::kReplaceId, NxDlgReplace::kReplaceAllId})
            states += Control<QWidget>(dialog, id)->isEnabled() ? "E" : "D";
        return states;
    }
    // Fetches a copy of the block from the database, so it sees what was stored, not what an
    // editor displays. A block that is not a script gives "(none)", which cannot be confused with
    // an empty script.
    NxLumenString Code(int chart, int id) {
        NxDataDude::GraphicCopy graphic;
        strategy.db.FindGraphicById(graphic, id, NxScopeChart, chart);
        auto* script = dynamic_cast<NxScriptBlock*>(graphic.get());
        return script ? script->GetCode() : NxLumenString("(none)");
    }
    // Lists the operand ids of the block's first instruction, in operand order. The id must belong
    // to an instruction block with at least one instruction, as neither is checked here.
    std::vector<int> FirstOperands(int chart, int id) {
        NxDataDude::GraphicCopy graphic;
        strategy.db.FindGraphicById(graphic, id, NxScopeChart, chart);
        std::vector<int> ids;
        auto* block = dynamic_cast<NxInstructionBlock*>(graphic.get());
        const auto& operands = block->GetInstructionList().GetAt(0)->GetOperandList();
        for (size_t n = 0; n < operands.GetCount(); ++n)
            ids.push_back(operands.GetAt(n)->GetOperandId());
        return ids;
    }

    FindStrategy strategy;
    NxFakeChartUiHooks* hooks = nullptr;
};

TEST_F(ReplaceDialogTest, TheHelpButtonOfFindAndOfReplaceOpensItsOwnTopic) {
    std::vector<uint32_t> opened;
    strategy.app.SetHelpHandler([&opened](uint32_t topic, unsigned) { opened.push_back(topic); });
    // The table holds functions that create the dialogs, so each window is built only when its
    // turn comes and is gone before the next one opens.
    const struct {
        const char* name;
        std::function<std::unique_ptr<NxLumenDialog>()> open;
        uint32_t topic;
    } rows[] = {
        {"find", [] { return std::make_unique<NxDlgFind>(nullptr, 1, kMain); }, NxDlgFind::kHelpTopic},
        {"replace", [] { return std::make_unique<NxDlgReplace>(nullptr, 1, kMain); },
         NxDlgReplace::kHelpTopic},
    };
    for (const auto& row : rows) {
        // Without this the topic of the first dialog would still be in the list when the second
        // one is compared.
        opened.clear();
        std::unique_ptr<NxLumenDialog> dialog = row.open();
        ASSERT_TRUE(ShowActive(dialog.get())) << row.name;
        Click(*dialog, NxLumenDialog::kHelpId);
        EXPECT_EQ(opened, std::vector<uint32_t>{row.topic}) << row.name;
        EXPECT_TRUE(dialog->isVisible()) << row.name;
    }
    // The handler refers to the local vector, which ends with this function, while the app lives
    // on in the fixture. It has to be removed before that.
    strategy.app.SetHelpHandler({});
}

TEST_F(ReplaceDialogTest, ModesEnableTheirButtonsAndTagModeNeedsGlobal) {
    NxDlgReplace dialog(nullptr, 1, kMain);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(Enabled(dialog), "EEE") << "Operand";
    EXPECT_TRUE(Control<QComboBox>(dialog, NxDlgReplace::kNameComboId)->isVisible());
    WriteSnapshot(&dialog, "NxDlgReplace");
    Click(dialog, NxDlgReplace::kInstructionId);
    EXPECT_EQ(Enabled(dialog), "EED") << "Instruction: no Replace All";
    EXPECT_TRUE(Control<QComboBox>(dialog, NxDlgReplace::kInstructionComboId)->isVisible());
    EXPECT_FALSE(Control<QComboBox>(dialog, NxDlgReplace::kNameComboId)->isVisible());
    WriteSnapshot(&dialog, "NxDlgReplace-Instruction");
    Click(dialog, NxDlgReplace::kTagId);
    EXPECT_EQ(Enabled(dialog), "DDE") << "Tag: Replace All only";
    EXPECT_TRUE(Control<QLineEdit>(dialog, NxDlgReplace::kSearchEditId)->isVisible());
    WriteSnapshot(&dialog, "NxDlgReplace-Tag");
    // Tag mode exists only with the Global scope, so choosing Local has to move the search kind
    // away from Tag and then disable it.
    Click(dialog, NxDlgReplace::kLocalId);
    EXPECT_TRUE(Control<QRadioButton>(dialog, NxDlgReplace::kOperandId)->isChecked()) << "Local leaves Tag mode";
    EXPECT_FALSE(Control<QRadioButton>(dialog, NxDlgReplace::kTagId)->isEnabled());
    // The radio button and the engine's mode are separate state. Were only the button moved, the
    // next search would still run in Tag mode.
    EXPECT_EQ(dialog.Engine().m_nMode, NxReplaceEngine::operandMode);
    Click(dialog, NxDlgReplace::kGlobalId);
    EXPECT_TRUE(Control<QRadioButton>(dialog, NxDlgReplace::kTagId)->isEnabled());
}

// What to search for (Operand, Instruction, Tag) and the kind of command (Action, Condition)
// are two choices, each with one button checked whatever is clicked, the checked one included.
TEST_F(ReplaceDialogTest, TheSearchKindAndTheCommandKindAreEachOneChoice) {
    NxDlgReplace dialog(nullptr, 1, kMain);
    ASSERT_TRUE(ShowActive(&dialog));
    // Builds one text for both groups, where id 0 stands for the divider and not for a control.
    // "-X-|X-" reads as Instruction with Action.
    const auto checked = [&] {
        std::string states;
        for (int id : {NxDlgReplace::kOperandId, NxDlgReplace::kInstructionId, NxDlgReplace::kTagId, 0,
                       NxDlgReplace::kActionId, NxDlgReplace::kConditionId})
            states += id == 0 ? "|" : Control<QAbstractButton>(dialog, id)->isChecked() ? "X" : "-";
        return states;
    };
    struct Step {
        int click;
        const char* states; // Operand, Instruction, Tag | Action, Condition
    };
    // All steps run on one dialog, so each expected text builds on the step before it, and
    // reordering rows changes their meaning. A click of 0 checks the opening state. The second
    // kConditionId row clicks a button that is already checked, which must not clear it.
    const Step steps[] = {
        {0, "X--|X-"},
        {NxDlgReplace::kOperandId, "X--|X-"},
        {NxDlgReplace::kInstructionId, "-X-|X-"},
        {NxDlgReplace::kConditionId, "-X-|-X"},
        {NxDlgReplace::kConditionId, "-X-|-X"},
        {NxDlgReplace::kActionId, "-X-|X-"},
        {NxDlgReplace::kTagId, "--X|X-"},
        {NxDlgReplace::kOperandId, "X--|X-"},
    };
    for (const Step& step : steps) {
        if (step.click)
            Click(dialog, step.click);
        EXPECT_EQ(checked(), step.states) << "after clicking " << step.click;
    }
}

TEST_F(ReplaceDialogTest, ATypeWithoutItemsLeavesNoNameAndNoFindNext) {
    NxDlgReplace dialog(nullptr, 1, kMain);
    ASSERT_TRUE(ShowActive(&dialog));
    // The strategy has no item of this type, so the name list is empty and its index is -1. Find
    // Next then has nothing to look for and is disabled.
    Choose(dialog, NxDlgReplace::kTypeComboId, "String Variable");
    auto* names = Control<QComboBox>(dialog, NxDlgReplace::kNameComboId);
    EXPECT_EQ(names->count(), 0);
    EXPECT_EQ(names->currentIndex(), -1);
    EXPECT_FALSE(Control<QPushButton>(dialog, NxDlgReplace::kFindNextId)->isEnabled());
}

TEST_F(ReplaceDialogTest, ASubroutineWindowHasNoGlobalScope) {
    NxDlgReplace dialog(nullptr, 2, kSubroutine);
    ASSERT_TRUE(ShowActive(&dialog));
    // The scope is settled by opening the window for a subroutine, without a click: Global is off,
    // Local is checked and the chart list shows "Fill".
    EXPECT_FALSE(Control<QRadioButton>(dialog, NxDlgReplace::kGlobalId)->isEnabled());
    EXPECT_TRUE(Control<QRadioButton>(dialog, NxDlgReplace::kLocalId)->isChecked());
    EXPECT_EQ(Control<QComboBox>(dialog, NxDlgReplace::kChartComboId)->currentText().toStdString(), "Fill");
}

TEST_F(ReplaceDialogTest, FindNextShowsHitsAndReplaceChangesTheShownInstruction) {
    NxDlgReplace dialog(nullptr, 1, kMain);
    ASSERT_TRUE(ShowActive(&dialog));
    // Local keeps the search inside the Main chart, so the order of the hits below depends on that
    // chart alone.
    Click(dialog, NxDlgReplace::kLocalId);
    Choose(dialog, NxDlgReplace::kNameComboId, "nCount");
    Choose(dialog, NxDlgReplace::kReplaceNameComboId, "nLevel");
    // Nothing shown: Replace only looks for the first hit (the script's first name).
    Click(dialog, NxDlgReplace::kReplaceId);
    EXPECT_EQ(dialog.Engine().m_IdOfHitBlock, 14);
    EXPECT_EQ(dialog.Engine().m_nHitLine, 1);
    for (int i = 0; i < 3; ++i)
        Click(dialog, NxDlgReplace::kFindNextId);
    EXPECT_EQ(dialog.Engine().m_IdOfHitBlock, 10);
    // The single entry belongs to block 10. Stepping through the script hits made no call on these
    // hooks.
    EXPECT_EQ(hooks->calls, std::vector<std::string>{"details mode 0 argument 0"});

    // The instruction dialog that shows the hit announces itself; Replace changes both operands.
    NxDataDude::GraphicCopy graphic;
    // The fake hook only notes that an instruction dialog was asked for, so the test builds one
    // itself. The copy is declared before the dialog that refers to its block, and is therefore
    // destroyed after it.
    strategy.db.FindGraphicById(graphic, 10, NxScopeChart, kMain);
    NxDlgDetails details(nullptr, dynamic_cast<NxInstructionBlock&>(*graphic), 0, 0);
    // This is how the replace window gets to know the dialog. Until then nothing counts as shown,
    // and Replace would only search, as it did at the start of this test.
    details.AnnounceOpening();
    EXPECT_EQ(dialog.GetDetailsDialog(), &details);
    Click(dialog, NxDlgReplace::kReplaceId);
    // Read from the database, so the change has been stored. One click replaced both operands of
    // the instruction, not just the first match.
    EXPECT_EQ(FirstOperands(kMain, 10), (std::vector<int>{kLevel, kLevel}));
    EXPECT_EQ(dialog.Engine().m_nHitPosition, 1) << "Find Next went on to the next instruction";
    EXPECT_EQ(details.GetCurrentLine(), 1) << "shown in the open dialog";
    // Still one call: with an instruction dialog open, the next hit moves that dialog and does not
    // ask the hooks for another.
    EXPECT_EQ(hooks->calls.size(), 1u);
}

TEST_F(ReplaceDialogTest, ReplaceAllAndTagRenames) {
    NxDlgReplace dialog(nullptr, 1, kMain);
    ASSERT_TRUE(ShowActive(&dialog));
    Choose(dialog, NxDlgReplace::kNameComboId, "nCount");
    Choose(dialog, NxDlgReplace::kReplaceNameComboId, "nLevel");
    Click(dialog, NxDlgReplace::kReplaceAllId);
    // All three uses of nCount are replaced, two on the first line and one on the last, where the
    // other name was nLevel already. The pointer line stays as it was.
    EXPECT_EQ(Code(kMain, 14), "nLevel = nLevel + 1;\r\n*pLevel = 2.0;\r\nmove(nLevel, nLevel);\r\n");
    EXPECT_TRUE(strategy.app.messages.Texts().empty());

    Click(dialog, NxDlgReplace::kTagId);
    // The search text is a part of the names, not a whole one: "Level" to "Depth" turns nLevel
    // into nDepth and pLevel into pDepth, across two item types.
    Control<QLineEdit>(dialog, NxDlgReplace::kSearchEditId)->setText("Level");
    Control<QLineEdit>(dialog, NxDlgReplace::kReplacementEditId)->setText("Depth");
    Click(dialog, NxDlgReplace::kReplaceAllId);
    std::unique_ptr<NxLumenItem> item;
    // Looked up by id, because a rename changes the name and keeps the id. The result variable is
    // used again for the second item.
    strategy.db.FindItemById(item, kLevel, kInteger, NxScopeStrategy, -1);
    EXPECT_EQ(item->GetName(), "nDepth");
    strategy.db.FindItemById(item, kPointer, kPointerToFloat, NxScopeStrategy, -1);
    EXPECT_EQ(item->GetName(), "pDepth");
    EXPECT_TRUE(dialog.isVisible()) << "shown again after the rebuild";
}

} // namespace
} // namespace find_test
