#pragma once
// "Add Instruction" / "Edit Instruction": the command of one instruction of an action or
// condition block (from the list or the Select Instruction dialog), its comment and its
// operands in the operand panel. OK checks the operands and changes the block's instruction
// list; the block is the caller's copy, which the caller writes back. Cancel removes the
// literals the panel created that nothing uses; items created through their editors stay.
// The window grows in height only.

#include "ui/controls/NxLumenDialog.h"

#include <memory>

namespace Ui {
class NxDlgInEdit;
}

class NxInstructionBlock;
class NxInstructionDefinition;
class NxInstructionScroll;
class NxTypeMaskCombo;

class NxDlgInEdit : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 251;
    static constexpr int kInstructionComboId = 1153;
    static constexpr int kSelectId = 1154;
    static constexpr int kCommentId = 1156;
    static constexpr int kOperandPanelId = 1159;
    static constexpr int kCommandHelpId = 1181;
    static constexpr int kAddInstructionHelpTopic = 2001;
    // Block kinds.
    enum BlockKind { actionBlock = 0, conditionBlock = 1, continueBlock = 2 };

    // Adding: the new instruction goes before the one at the index (-1: at the end). Editing:
    // the index of the edited instruction; with replaceDefinition the command with the
    // replacement id is chosen in place of the instruction's own.
    NxDlgInEdit(QWidget* parent, int newInstruction, NxInstructionBlock& block, int instructionIndex,
                int replaceDefinition = 0, int replacementDefinitionId = -1);
    ~NxDlgInEdit() override;

    void OnInitDialog() override;
    void OnDestroy() override;
    void OnOK() override;
    void reject() override;
    int GetHelpTopicId() const override { return kAddInstructionHelpTopic; }
    // The command reference at the chosen command.
    int OnCommandHelp() override;

    NxInstructionScroll* GetOperandPanel() const { return m_pPanel; }

private:
    void FillInstructionCombo();
    void BuildRowsFor(const NxInstructionDefinition* definition);
    NxInstructionDefinition* SelectedDefinition() const;
    // The combo entry of the definition, or -1.
    int FindDefinitionIndex(const NxInstructionDefinition* definition) const;
    void SelectInstruction(int index);
    void LoadEditedInstruction();
    void OnSelChangeInstruction();
    void OnSelect();

    std::unique_ptr<Ui::NxDlgInEdit> m_ui;
    NxInstructionBlock& m_Block;
    int m_nBlockKind = actionBlock;
    int m_bNewInstruction;
    int m_nInstructionIndex;
    int m_bReplaceDefinition;
    int m_idReplacementDefinition;
    NxInstructionScroll* m_pPanel = nullptr;
    NxTypeMaskCombo* m_pInstructionEdit = nullptr;
    int m_nLastInstructionSel = -1;
};
