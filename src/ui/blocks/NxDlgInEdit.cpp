/*
 * Edits one instruction of a block, or adds a new one: the user picks a command, fills in its
 * operands and may add a comment. The combo's items carry definition pointers, and the selected
 * definition decides which operand rows the panel shows. SelectInstruction changes the selection
 * without a signal, so code that uses it must record the index and build the rows itself; changes
 * by the user go through OnSelChangeInstruction. OnOK runs its checks and then has the panel build
 * the instruction, closing only if that succeeds.
 */
#include "ui/blocks/NxDlgInEdit.h"

#include "application/NxLumenApp.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxFlowchartDocument.h"
#include "charts/NxInstructionBlock.h"
#include "core/NxShellLaunch.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionLists.h"
#include "instructions/NxOperandForms.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "ui/blocks/NxCommandScope.h"
#include "ui/blocks/NxDlgSelectInstruction.h"
#include "ui/blocks/NxInstructionScroll.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxSortedItemLists.h"
#include "ui/controls/NxTypeMaskCombo.h"
#include "ui/controls/NxUiHelpers.h"
#include "ui_NxDlgInEdit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kPlaceNameString = 169;
constexpr int kAddCaptionString = 170;
constexpr int kEditCaptionString = 171;
constexpr int kInvalidReferenceMarkerString = 718;
constexpr int kNoInstructionString = 2006;

// Null when there is no application object; the callers then leave the list empty or the
// definition unresolved.
NxDefinitionLists* Definitions() {
    NxLumenApp* app = NxGetApp();
    return app ? &app->GetDefinitionLists() : nullptr;
}

} // namespace

NxDlgInEdit::NxDlgInEdit(QWidget* parent, int newInstruction, NxInstructionBlock& block, int instructionIndex,
                         int replaceDefinition, int replacementDefinitionId)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgInEdit>()), m_Block(block),
      m_bNewInstruction(newInstruction), m_nInstructionIndex(instructionIndex),
      m_bReplaceDefinition(replaceDefinition), m_idReplacementDefinition(replacementDefinitionId) {
    m_ui->setupUi(this);
    // The block's class decides which definition list is used later. A block of neither class
    // keeps the member's initial kind.
    if (dynamic_cast<NxConditionBlock*>(&block))
        m_nBlockKind = conditionBlock;
    else if (dynamic_cast<NxContinueBlock*>(&block))
        m_nBlockKind = continueBlock;
    m_pPanel = new NxInstructionScroll(block, m_ui->operandArea);
    m_pPanel->setObjectName(QStringLiteral("operandPanel"));
    m_ui->operandLayout->addWidget(m_pPanel);
    // The panel must exist and be initialised before OnInitDialog, which builds the operand rows
    // through it.
    m_pPanel->Init(this, instructionIndex, newInstruction);
    m_pInstructionEdit = new NxTypeMaskCombo(this, kInstructionComboId, /*option=*/0, kInstructionComboId);
    WireStandardButtons();
    connect(m_ui->commandHelpButton, &QPushButton::clicked, this, &NxDlgInEdit::OnCommandHelp);
    connect(m_ui->selectButton, &QPushButton::clicked, this, &NxDlgInEdit::OnSelect);
    connect(m_ui->instructionCombo, &QComboBox::currentIndexChanged, this,
            &NxDlgInEdit::OnSelChangeInstruction);
}

NxDlgInEdit::~NxDlgInEdit() = default;

void NxDlgInEdit::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    setWindowTitle(
        NxCodePage::ToQString(NxStrings::Get(m_bNewInstruction ? kAddCaptionString : kEditCaptionString)));
    RestoreWindowPosition(NxStrings::Get(kPlaceNameString), false);
    FillInstructionCombo();
    if (m_bNewInstruction)
        SelectInstruction(0);
    else
        LoadEditedInstruction();
    // The selection was made with signals blocked, so its index is recorded and its rows are built
    // by hand.
    m_nLastInstructionSel = m_ui->instructionCombo->currentIndex();
    BuildRowsFor(SelectedDefinition());

    // The replacement is applied after the stored instruction has been loaded, so the panel gets
    // the old command's rows first and then those of the new one. A replacement that is not found
    // falls back to the first command.
    if (m_bReplaceDefinition) {
        NxDefinitionLists* definitions = Definitions();
        NxInstructionDefinition* replacement = nullptr;
        if (definitions)
            replacement = m_nBlockKind == conditionBlock
                              ? static_cast<NxInstructionDefinition*>(
                                    definitions->m_Conditions.FindById(m_idReplacementDefinition))
                              : definitions->m_Actions.FindById(m_idReplacementDefinition);
        SelectInstruction(std::max(FindDefinitionIndex(replacement), 0));
        m_nLastInstructionSel = m_ui->instructionCombo->currentIndex();
        BuildRowsFor(SelectedDefinition());
    }
    // Taller, never wider, never lower than it opened.
    adjustSize();
    setMinimumHeight(height());
    setFixedWidth(width());
    // The dialog opens in the Instruction field with its text selected, so that the letters
    // typed replace it and the type-ahead picks the first command they begin.
    m_ui->instructionCombo->setFocus();
    m_pInstructionEdit->selectAll();
}

void NxDlgInEdit::FillInstructionCombo() {
    NxDefinitionLists* definitions = Definitions();
    if (!definitions)
        return;
    NxCommandScope scope(NxCommandScope::DocumentOf(m_Block));
    // Signals stay blocked while the list fills, so that adding the first item does not start a
    // row build before the intended command is selected.
    const QSignalBlocker blocker(m_ui->instructionCombo);
    NxComboItemList box(*m_ui->instructionCombo);
    const auto flags = static_cast<int32_t>(scope.GetFeatureFlags());
    // Only the action list is given the subroutine names, because subroutines are called as
    // actions and not as conditions.
    if (m_nBlockKind == conditionBlock)
        definitions->m_Conditions.FillCommandLists(&box, nullptr, nullptr, flags);
    else
        definitions->m_Actions.FillCommandLists(&box, nullptr, scope.GetSubroutineNames(), flags);
    box.Flush();
    FitComboDropWidth(m_ui->instructionCombo);
}

// An index past the end clears the selection: asking for 0 in an empty list gives -1, since 0 is
// not below a count of 0. A negative index passes through and clears it too.
void NxDlgInEdit::SelectInstruction(int index) {
    const QSignalBlocker blocker(m_ui->instructionCombo);
    m_ui->instructionCombo->setCurrentIndex(index < m_ui->instructionCombo->count() ? index : -1);
}

NxInstructionDefinition* NxDlgInEdit::SelectedDefinition() const {
    const int index = m_ui->instructionCombo->currentIndex();
    if (index < 0)
        return nullptr;
    return static_cast<NxInstructionDefinition*>(NxComboItemList::DataOf(*m_ui->instructionCombo, index));
}

// Compares pointers, not ids, so the definition must be the same object that filled the list.
// Callers clamp the -1 for "not found" to 0, the first command.
int NxDlgInEdit::FindDefinitionIndex(const NxInstructionDefinition* definition) const {
    if (!definition)
        return -1;
    for (int i = 0; i < m_ui->instructionCombo->count(); ++i)
        if (NxComboItemList::DataOf(*m_ui->instructionCombo, i) == definition)
            return i;
    return -1;
}

void NxDlgInEdit::LoadEditedInstruction() {
    const auto& list = m_Block.GetInstructionList();
    // An index outside the block's list selects the first command and leaves the comment field
    // empty.
    if (m_nInstructionIndex < 0 || static_cast<size_t>(m_nInstructionIndex) >= list.GetCount()) {
        SelectInstruction(0);
        return;
    }
    const NxInstruction& instruction = *list.GetAt(static_cast<size_t>(m_nInstructionIndex));
    NxLumenString comment = instruction.GetDescription();
    const std::string& marker = NxStrings::Get(kInvalidReferenceMarkerString);
    // The marker is removed only from the text shown in the field. A comment shorter than the
    // marker never matches and is shown whole.
    if (comment.compare(0, marker.size(), marker) == 0)
        comment.erase(0, marker.size());
    m_ui->commentEdit->setText(NxCodePage::ToQString(comment));

    NxDefinitionLists* definitions = Definitions();
    NxInstructionDefinition* definition = nullptr;
    // A call by name is resolved by name and other actions by id. For a continue block neither
    // branch applies, so the definition stays null and the first command is selected.
    if (definitions && m_nBlockKind == conditionBlock)
        definition = definitions->m_Conditions.FindById(instruction.GetIdOfDefinition());
    else if (definitions && m_nBlockKind == actionBlock)
        definition = instruction.IsCalledByName()
                         ? definitions->m_Actions.FindByName(instruction.GetCommandName())
                         : definitions->m_Actions.FindById(instruction.GetIdOfDefinition());
    SelectInstruction(std::max(FindDefinitionIndex(definition), 0));
}

// Without a definition the panel gets zero rows and a unit filter with all 64 bits set.
void NxDlgInEdit::BuildRowsFor(const NxInstructionDefinition* definition) {
    std::vector<NxLumenString> prompts;
    std::vector<NxTypeMask> allowed;
    uint16_t count = 0;
    uint64_t unitFilter = ~uint64_t(0);
    if (definition) {
        const auto& operands = definition->GetOperands();
        const bool subroutineCall = definition->GetOrigin() == NxInstructionDefinition::FromSubroutineFile;
        for (size_t i = 0; i < operands.GetCount(); ++i) {
            const NxOperandDescription& operand = *operands.GetAt(i);
            prompts.push_back(operand.GetPrompt());
            // For a subroutine call the operand's mask describes the parameter, so it is converted
            // to the mask of the arguments that may be passed to it.
            allowed.push_back(subroutineCall ? GetSubroutineArgumentMask(operand.GetTypeMask())
                                             : operand.GetTypeMask());
        }
        count = definition->GetOperandCount();
        unitFilter = definition->GetUnitTypeFilter();
    }
    // The 64-bit filter is passed as two halves, low first: 0x0000000500000003 becomes 3 and then
    // 5.
    m_pPanel->BuildOperandRows(count, prompts, allowed, static_cast<uint32_t>(unitFilter),
                               static_cast<uint32_t>(unitFilter >> 32));
}

void NxDlgInEdit::OnSelChangeInstruction() {
    const int selection = m_ui->instructionCombo->currentIndex();
    // Keeps the rows from being built twice for one choice, which matters because OnSelect also
    // calls this method directly.
    if (selection == m_nLastInstructionSel)
        return;
    m_nLastInstructionSel = selection;
    BuildRowsFor(SelectedDefinition());
}

void NxDlgInEdit::OnSelect() {
    NxDlgSelectInstruction select(this, m_nBlockKind, 0, NxCommandScope::DocumentOf(m_Block),
                                  SelectedDefinition());
    if (select.exec() != QDialog::Accepted)
        return;
    const NxInstructionDefinition* chosen =
        m_nBlockKind == conditionBlock
            ? static_cast<const NxInstructionDefinition*>(select.m_pConditionDefinition)
            : select.m_pActionDefinition;
    // This change is not blocked. Going from index 4 to 7, the signal builds the rows and records
    // 7, and the direct call below then finds 7 and returns. If the index does not change, neither
    // call rebuilds the rows.
    m_ui->instructionCombo->setCurrentIndex(std::max(FindDefinitionIndex(chosen), 0));
    OnSelChangeInstruction();
    m_ui->commentEdit->setFocus();
}

// Each failed step returns with the dialog still open. The instruction is built last, after the
// literal, the focused name, the command and the comment have been checked.
void NxDlgInEdit::OnOK() {
    if (m_pPanel->IsLiteralInvalid())
        return;
    // Enter in the open command list only closes it.
    QComboBox* combo = m_ui->instructionCombo;
    if (combo->view()->isVisible()) {
        combo->hidePopup();
        return;
    }
    // OK taken with Enter in a name field: the field's text is checked as if it were left.
    if (!m_pPanel->CheckFocusedName())
        return;
    const NxInstructionDefinition* definition = SelectedDefinition();
    // Null when no command is selected, as with an empty list.
    if (!definition) {
        ShowBalloonTextId(combo, kNoInstructionString);
        combo->setFocus();
        return;
    }
    NxLumenString comment;
    if (!ReadControlText(m_ui->commentEdit, comment))
        return;
    if (!m_pPanel->BuildInstruction(comment, *definition))
        return;
    NxLumenDialog::OnOK();
}

void NxDlgInEdit::reject() {
    // No name check while the window goes.
    m_pPanel->SetClosing(1);
    // Cancelling can leave literals of the block's owner that nothing uses, so they are purged
    // here before the dialog closes.
    NxFlowchartDocument::PurgeUnusedLiteralsIn(m_Block.GetOwnerKind(), m_Block.GetOwnerId());
    NxLumenDialog::reject();
}

// With no command selected the help id passed is 0.
int NxDlgInEdit::OnCommandHelp() {
    const NxInstructionDefinition* definition = SelectedDefinition();
    return ShowCommandHelp(definition ? static_cast<uint32_t>(definition->GetHelpId()) : 0u,
                           /*topicRequired=*/1);
}

void NxDlgInEdit::OnDestroy() {
    // Must use the same name string as RestoreWindowPosition in OnInitDialog, or the saved
    // position would not be found at the next opening.
    SaveWindowPosition(NxStrings::Get(kPlaceNameString));
}
