/*
 * Gives the instruction list tests a chart to work on and short ways to fill and inspect it. Tests
 * build instructions with Plain, Condition or MakeInstruction, put them into the database as
 * blocks with StoreActions, and show a block with Open. What the dialog stored is then read back
 * through Stored, Comments and RefCount rather than from the dialog. Ids tie the steps together:
 * the set-up keeps those of its variables and literals in the fields, and the caller chooses those
 * of the blocks.
 */
#pragma once
// The fixture of the block instructions dialog's tests: the instruction windows' application
// with the chart "Main" (id 5) holding blocks the tests store, three strategy variables and two
// string literals of the chart.

#include "charts/NxConnection.h"
#include "charts/NxContinueBlock.h"
#include "instructions/NxCondition.h"
#include "items/NxStringLiteral.h"
#include "ui/blocks/BlockDialogTestSupport.h"
#include "ui/blocks/NxDlgDetails.h"
#include "ui/blocks/NxInstructionLB.h"
#include "ui/blocks/NxInstructionListModel.h"

#include <QListView>
#include <QPushButton>

namespace block_test {

// A derived fixture with its own SetUp must call this one first, since the fields hold -1 until
// then.
class InstructionListTest : public BlockDialogTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the variables, the literals and the chart's
        // title go into what it prepares.
        BlockDialogTest::SetUp();
        m_nCount = StoreVariable(
            std::make_unique<NxIntegerVariable>(0, true, NxVariableScope::Global, NxInitKind::OnRun),
            "Count");
        m_nLevel = StoreVariable(
            std::make_unique<NxFloatVariable>(0.0f, true, NxVariableScope::Global, NxInitKind::OnRun),
            "Level");
        m_nTotal = StoreVariable(
            std::make_unique<NxIntegerVariable>(0, true, NxVariableScope::Global, NxInitKind::OnRun),
            "Total");
        m_nGreeting = StoreLiteral("Hi");
        m_nTwoLines = StoreLiteral(std::string("a\nb"));
        Chart()->SetTitle("Main");
    }

    int StoreLiteral(const std::string& text) {
        auto literal = std::make_unique<NxStringLiteral>();
        literal->SetTypeMask(W3(kStrLit));
        // The length is passed along with the bytes, and it has 16 bits: a text may have at most
        // 65535 bytes, and one of 65536 would get length 0.
        literal->SetValue(NxVintraString(text.data(), static_cast<uint16_t>(text.size())));
        return StoreVariable(std::move(literal), "", NxScopeChart, kMixer);
    }
    // An instruction of the command with no operands and the comment.
    std::unique_ptr<NxInstruction> Plain(const char* comment, int definitionId = kNoOperandsId) {
        return MakeInstruction(definitionId, {}, comment);
    }
    std::unique_ptr<NxInstruction> Condition(int definitionId,
                                             std::vector<std::tuple<uint32_t, int, int>> operands,
                                             const char* comment = "") {
        auto condition = std::make_unique<NxCondition>();
        condition->SetIdOfDefinition(definitionId);
        condition->SetDescription(comment);
        for (const auto& [kind, id, global] : operands)
            condition->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(W3(kind), id, global));
        // The references are counted after the loop, when the operands are in the list; before it
        // there would be nothing to count.
        condition->UpdateReferenceCounts(NxScopeChart, kMixer, 1);
        return condition;
    }
    // Stores the block as a graphic of the chart under the id.
    int Store(NxInstructionBlock& block, int id, const char* name = "Pump") {
        block.SetId(id);
        block.SetName(name);
        block.SetOwnerKind(NxInstructionBlock::ownerChart);
        block.SetOwnerId(kMixer);
        // The id and the owner are set before the block goes into the database, as Stored later
        // looks it up by that id in the same chart.
        Db().AddGraphic(block, NxScopeChart, kMixer);
        return id;
    }
    // An action block of the instructions, stored under the id.
    int StoreActions(int id, std::vector<std::unique_ptr<NxInstruction>> instructions,
                     const char* name = "Pump") {
        // This block ends with the function. Tests reach the stored one through Stored.
        NxActionBlock block;
        for (auto& instruction : instructions)
            block.GetInstructionList().AddTail(std::move(instruction));
        return Store(block, id, name);
    }
    // Connections are graphics of the same chart as the blocks, so their ids should differ from
    // the blocks' ids.
    void Connect(int id, int from, int to, int exitKind = 1) {
        NxConnection connection;
        connection.SetId(id);
        connection.SetSourceBlockId(from);
        connection.SetDestinationBlockId(to);
        connection.SetSourceKind(exitKind);
        Db().AddGraphic(connection, NxScopeChart, kMixer);
    }
    std::unique_ptr<NxInstructionBlock> Stored(int id) {
        NxDataDude::GraphicCopy graphic;
        Db().FindGraphicById(graphic, id, NxScopeChart, kMixer);
        // Any other kind of graphic gives null here and is still freed by its holder. The holder
        // lets go after the cast has succeeded, so that the block has one owner at any time.
        auto* block = dynamic_cast<NxInstructionBlock*>(graphic.get());
        if (!block)
            return nullptr;
        graphic.release();
        return std::unique_ptr<NxInstructionBlock>(block);
    }
    // The comments of the stored block's instructions, in order.
    std::vector<std::string> Comments(int id) {
        std::vector<std::string> comments;
        // A block that is not found gives an empty list, the same as a block without instructions.
        if (auto block = Stored(id))
            for (size_t i = 0; i < block->GetInstructionList().GetCount(); ++i)
                comments.push_back(block->GetInstructionList().GetAt(i)->GetDescription());
        return comments;
    }
    // The dialog on the stored block, shown.
    std::unique_ptr<NxDlgDetails> Open(int id, int mode = NxDlgDetails::configureMode, int line = 0) {
        std::unique_ptr<NxInstructionBlock> block = Stored(id);
        // This reports a missing block but does not stop, and the block is dereferenced next: the
        // id must be that of a stored instruction block. The block also ends on return, so a
        // dialog that kept a reference to it would be left dangling.
        EXPECT_TRUE(block);
        auto dialog = std::make_unique<NxDlgDetails>(nullptr, *block, mode, line);
        EXPECT_TRUE(ShowActive(dialog.get()));
        return dialog;
    }
    static void Select(NxDlgDetails& dialog, std::vector<int> rows) {
        QItemSelectionModel& selection = *dialog.GetList().selectionModel();
        selection.clearSelection();
        for (int row : rows)
            selection.select(dialog.GetModel().index(row), QItemSelectionModel::Select);
        // The last row given becomes the current one, so {0, 2} leaves the caret on row 2.
        // NoUpdate keeps the move from changing the selection just made. With no rows the caret
        // stays where it was.
        if (!rows.empty())
            selection.setCurrentIndex(dialog.GetModel().index(rows.back()), QItemSelectionModel::NoUpdate);
    }
    static std::vector<int> Selected(const NxDlgDetails& dialog) { return dialog.GetSelectedInstructions(); }
    static QPushButton* Button(const NxDlgDetails& dialog, int id) {
        return Control<QPushButton>(dialog, id);
    }
    int RefCount(int id, uint32_t kind, int scope = NxScopeStrategy, int scopeId = -1) {
        std::unique_ptr<NxLumenItem> item = Find(id, kind, scope, scopeId);
        // An item that is not found gives -1, which tells it apart from one with no references.
        // The default scope fits the strategy variables; a literal needs the chart's scope.
        return item ? item->GetReferenceCount() : -1;
    }

    int m_nCount = -1;
    int m_nLevel = -1;
    int m_nTotal = -1;
    int m_nGreeting = -1;
    int m_nTwoLines = -1;
};

} // namespace block_test
